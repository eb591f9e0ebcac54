// Preloaded into the unit tests' second run so that the process sees one
// processor, as on a single-core machine: std::thread::hardware_concurrency
// asks get_nprocs, other code sysconf.
#include <dlfcn.h>
#include <unistd.h>

extern "C" {

int get_nprocs() { return 1; }
int get_nprocs_conf() { return 1; }

long sysconf(int name) {
  if (name == _SC_NPROCESSORS_ONLN || name == _SC_NPROCESSORS_CONF) return 1;
  using Sysconf = long (*)(int);
  static const Sysconf real = reinterpret_cast<Sysconf>(dlsym(RTLD_NEXT, "sysconf"));
  return real ? real(name) : -1;
}

}  // extern "C"
