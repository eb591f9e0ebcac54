#include "wallpaper/parallel.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace vistrel {

namespace {

int HardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : int(std::min(n, 64u));
}

int g_threads = HardwareThreads();
int64_t g_workPerPart = int64_t(1) << 24;

}  // namespace

int ParallelThreads() { return g_threads; }
int64_t ParallelWorkPerPart() { return g_workPerPart; }
void SetParallelWorkPerPart(int64_t work) { g_workPerPart = std::max<int64_t>(work, 1); }
void SetParallelThreads(int threads) { g_threads = std::clamp(threads, 1, HardwareThreads()); }

void ParallelRows(int count, int minRowsPerPart, const std::function<void(int, int)>& work) {
  if (count <= 0) return;
  const int parts = std::clamp(count / std::max(minRowsPerPart, 1), 1, g_threads);
  if (parts == 1) {
    work(0, count);
    return;
  }
  auto part = [&](int i) {
    const int begin = int(int64_t(count) * i / parts), end = int(int64_t(count) * (i + 1) / parts);
    if (begin < end) work(begin, end);
  };
  // Only several milliseconds of work are split, so a thread of its own for
  // each part costs little beside it; a thread that cannot be had leaves its
  // part to this one.
  std::vector<std::thread> helpers;
  helpers.reserve(size_t(parts - 1));
  for (int i = 1; i < parts; ++i) {
    try {
      helpers.emplace_back(part, i);
    } catch (const std::system_error&) {
      part(i);
    }
  }
  part(0);
  for (std::thread& t : helpers) t.join();
}

}  // namespace vistrel
