# Shared by the end-to-end benchmarks: the check for what they need, a
# 3840 x 2160 screen of their own, the Wine prefix of the work folder, the
# settings of a run and one timed run.

# Stops unless the build holds each named exe and GNU time is there.
bench_require() {
  local build="$1" exe
  shift
  for exe in "$@"; do
    [ -x "$build/$exe.exe" ] || { echo "build $build first (missing $exe.exe)"; exit 1; }
  done
  [ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)"; exit 1; }
}

# Starts the screen and the prefix's server; sets wine, WINEPREFIX, HOME and
# the rest that scripts/winerun sets, so that the Wine loader itself is the
# child that GNU time waits for: its peak resident size is the program's,
# not a script's. Needs work, docs and build set, and wine-arch in work.
bench_start() {
  local n
  for n in $(seq 32 39) $(seq 131 160); do [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break; done
  Xvfb ":$n" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
  bench_xvfb=$!
  export DISPLAY=":$n"
  trap 'stop_wine "$work"; kill $bench_xvfb 2>/dev/null' EXIT
  for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
  scripts/winerun "$work" cmd /c exit >/dev/null 2>&1
  WINEPREFIX="$work/wineprefix" wineserver -p

  export WINEPREFIX="$work/wineprefix" HOME="$docs" WINEARCH="$(cat "$work/wine-arch")"
  export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
  wine=/usr/lib/wine/wine64
  if [ "$WINEARCH" != win64 ]; then
    # Times under emulation would measure qemu: a 32-bit tree only where it runs natively.
    /usr/lib/wine/wine --version >/dev/null 2>&1 || { echo "32-bit Wine runs emulated here: use build/wine64"; exit 1; }
    wine=wine
  fi
}

win_path() { echo "Z:${1//\//\\}"; }

# The settings file: folder (in the documents folder) position borda proporcao sombra.
settings() {
  printf '[Config]\r\nPasta=C:\\users\\%s\\Documents\\%s\r\nPosition=%s\r\nTrocar=1\r\nBorda=%s\r\nproporção=%s\r\nCheckSombra=%s\r\nTexturas=,1,2,3,4,5,6,\r\n' \
    "$(id -un)" "$1" "$2" "$3" "$4" "$5" | iconv -f UTF-8 -t CP1252 > "$docs/vistrel.ini"
}

# One timed run: "ms peak-KiB".
once() {
  local t0 t1 rss
  t0=$(date +%s%N)
  rss=$(/usr/bin/time -f %M "$wine" "$@" 2>&1 >/dev/null | tail -1)
  t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 1000000 )) $rss"
}

# The median of the numbers on standard input, one for each of runs rounds.
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }
