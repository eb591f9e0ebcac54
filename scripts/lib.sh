# Shared by the README's commands: installing what is missing and the display.

PACKAGES=(cmake g++ g++-mingw-w64-i686 mingw-w64-i686-dev g++-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64 wine32:i386 xvfb xauth
          googletest libgtest-dev libbenchmark-dev locales imagemagick x11-utils)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

ensure_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root dpkg --add-architecture i386
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq "${missing[@]}" >/dev/null
  fi
  # Wine takes its Windows locale from these; the tests run under both.
  local need_gen=0
  for l in en_US pt_BR; do
    locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$" && continue
    as_root sed -i "s/^# *\($l.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen || echo "$l.UTF-8 UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
    need_gen=1
  done
  if [ $need_gen = 1 ]; then as_root locale-gen >/dev/null; fi
}

# Starts Xvfb when there is no display; stop_display ends it.
XVFB_PID=""
start_display() {
  if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ] && xdpyinfo >/dev/null 2>&1; then return; fi
  local n
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
  done
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
}
stop_display() {
  if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; wait "$XVFB_PID" 2>/dev/null || true; fi
  XVFB_PID=""
}

# Ends the Wine server of a build tree's prefix.
stop_wine() {
  local build="$1"
  [ -d "$build/wineprefix" ] && WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
}

# Some kernels run no 32-bit code (ia32 emulation off), and then 32-bit Wine
# cannot start: the Wine tests run on the 64-bit tree of the same sources.
wine_tree() {
  if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo windows; else echo wine64; fi
}
