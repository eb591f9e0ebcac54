# Shared by the README's commands: installing what is missing and the display.

PACKAGES=(cmake g++ g++-mingw-w64-i686 mingw-w64-i686-dev g++-mingw-w64-x86-64 mingw-w64-x86-64-dev wine wine64 wine32:i386 xvfb xauth
          googletest libgtest-dev libbenchmark-dev locales imagemagick x11-utils time)
# The fuzz targets: clang with libFuzzer.
PACKAGES+=(clang libclang-rt-dev)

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
  # Wine takes its Windows locale from these; the tests run under each.
  local need_gen=0
  for l in en_US pt_BR de_DE; do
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

# The tree the end-to-end benchmark measures: the product where 32-bit code
# runs natively; elsewhere the 64-bit build of the same sources, since times
# under emulation would measure qemu.
wine_tree() {
  if [ -z "$(binfmt_i386)" ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then echo windows; else echo wine64; fi
}

# ---- 32-bit Wine on every kernel ----
# The tests always run the 32-bit vistrel.exe. Where the kernel runs no 32-bit
# code (IA-32 emulation switched off) Wine's 32-bit loader runs under qemu-i386
# user-mode emulation. It must be qemu-user 10 of bookworm-backports: bookworm's
# own 7.2 answers Wine's fixed-address reservations with other addresses, and a
# Wine start then takes most of a minute or fails.
# Two ways to hand the loader to qemu:
#   loader  a private copy of Wine's loader folder whose `wine` runs the 32-bit
#           loader under qemu-i386; works on any kernel.
#   binfmt  a binfmt_misc of our own in a user and mount namespace that sends
#           i386 programs to qemu-i386; needs Linux 6.7 or later.
# VISTREL_WINE32_ROAD=loader|binfmt tries only that one.
WINE32_LOADER="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/build/wine32"
WINE32_ROAD=""

# Entries of the binfmt_misc in force that hand i386 programs to an interpreter.
binfmt_i386() {
  local f
  for f in /proc/sys/fs/binfmt_misc/*; do
    grep -qs '^magic 7f454c4601010100000000000000000002000300' "$f" && grep -qsx enabled "$f" && echo "$f"
  done
  return 0
}

# The mirror and keyring of the machine's own bookworm entry in apt's sources.
bookworm_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" {
           i = 2
           if ($2 ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
           if ($(i + 1) == "bookworm") { print $i; exit }
         }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN { RS = ""; FS = "\n" }
         {
           types = uris = suites = key = ""; enabled = "yes"
           for (n = 1; n <= NF; n++) {
             if ($n ~ /^#/ || $n !~ /:/) continue
             name = tolower(substr($n, 1, index($n, ":") - 1))
             value = substr($n, index($n, ":") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
             if (name == "types") types = value
             else if (name == "uris") uris = value
             else if (name == "suites") suites = value
             else if (name == "enabled") enabled = tolower(value)
             else if (name == "signed-by") key = value
           }
           if (enabled != "no" && (" " types " ") ~ / deb / && (" " suites " ") ~ / bookworm /) {
             split(uris, u, /[ \t]+/); print u[1] (key ~ /^\// ? " " key : ""); exit
           }
         }' "$f"
  done
}

# qemu-user 10 from bookworm-backports, the suite added from the mirror the
# machine already uses.
ensure_qemu() {
  local have
  have="$(dpkg-query -W -f='${Version}' qemu-user 2>/dev/null)"
  if [ -n "$have" ] && dpkg --compare-versions "$have" ge 1:10 && command -v qemu-i386 >/dev/null; then
    return 0
  fi
  if ! grep -qsE '^[^#]*[[:space:]]bookworm-backports([[:space:]]|$)' \
      /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; then
    local uri key
    read -r uri key < <(bookworm_mirror | head -1)
    if [ -z "$uri" ]; then
      echo "No bookworm entry in apt's sources to take the backports mirror from." >&2
      return 1
    fi
    echo "Adding bookworm-backports from $uri to apt's sources"
    { echo "Types: deb"; echo "URIs: $uri"; echo "Suites: bookworm-backports"; echo "Components: main"
      [ -n "$key" ] && echo "Signed-By: $key"; } |
      as_root tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
  fi
  as_root apt-get update -qq || return 1
  echo "Installing qemu-user from bookworm-backports"
  # Without its Recommends nothing is registered system-wide.
  DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends \
    -t bookworm-backports qemu-user >/dev/null
}

# The private loader folder. Wine starts every 32-bit process through
# "<folder of the running loader>/wine", takes that folder from /proc/self/exe
# and finds its libraries and data relative to it: so the loaders are copies
# here (a link would lead back to /usr/lib/wine), beside links to the library
# and data folders.
make_wine32_loader() {
  local bin="$WINE32_LOADER/lib/wine"
  if cmp -s /usr/lib/wine/wine "$bin/wine32" && cmp -s /usr/lib/wine/wine64 "$bin/wine64" &&
     [ -x "$bin/wine" ]; then
    return 0
  fi
  rm -rf "$WINE32_LOADER"
  mkdir -p "$bin" || return 1
  cp /usr/lib/wine/wine "$bin/wine32" && cp /usr/lib/wine/wine64 "$bin/wine64" || return 1
  ln -s /usr/lib/wine/wineserver "$bin/wineserver"
  ln -s /usr/lib/i386-linux-gnu "$WINE32_LOADER/lib/i386-linux-gnu"
  ln -s /usr/lib/x86_64-linux-gnu "$WINE32_LOADER/lib/x86_64-linux-gnu"
  ln -s /usr/share "$WINE32_LOADER/share"
  printf '%s\n' '#!/bin/sh' '# Wine'"'"'s 32-bit loader under user-mode emulation.' \
    'bin="$(dirname "$(readlink -f "$0")")"' \
    'exec qemu-i386 -0 "$bin/wine" "$bin/wine32" "$@"' > "$bin/wine.new"
  chmod +x "$bin/wine.new" && mv "$bin/wine.new" "$bin/wine"
}

# Mounts a binfmt_misc of its own (inside a mount namespace) and registers the
# i386 programs there: F opens qemu-i386 now, P keeps the program's argv[0].
register_qemu_i386() {
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc 2>/dev/null &&
    printf ':vistrel-i386:M::%s:%s:%s:FP' "$magic" "$mask" "$(command -v qemu-i386)" \
      > /proc/sys/fs/binfmt_misc/register 2>/dev/null
}

# Runs a command in a user and mount namespace whose binfmt_misc sends i386
# programs to qemu-i386; nothing outside the namespace changes.
in_binfmt_namespace() {
  unshare --user --map-current-user --keep-caps --mount \
    bash -c "$(declare -f register_qemu_i386)"'
             register_qemu_i386 || exit 125; exec "$@"' wine32 "$@"
}

# Chooses the road for 32-bit Wine (WINE32_ROAD: native, loader or binfmt),
# installs and prepares what it needs, and says which it took.
choose_wine32_road() {
  WINE32_ROAD=""
  if [ -z "$(binfmt_i386)" ] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    WINE32_ROAD=native
    echo "32-bit Wine: native (this kernel runs 32-bit code)"
    return 0
  fi
  ensure_qemu || return 1
  local road
  for road in ${VISTREL_WINE32_ROAD:-loader binfmt}; do
    case $road in
      loader) make_wine32_loader && "$WINE32_LOADER/lib/wine/wine" --version 2>/dev/null | grep -q '^wine-' ;;
      binfmt) in_binfmt_namespace /usr/lib/wine/wine --version 2>/dev/null | grep -q '^wine-' ;;
      *) false ;;
    esac && { WINE32_ROAD=$road; break; }
  done
  local how
  case $WINE32_ROAD in
    loader) how="a private loader folder" ;;
    binfmt) how="a private binfmt_misc in a user namespace" ;;
    *) echo "32-bit Wine cannot start here, neither natively nor under qemu-i386." >&2; return 1 ;;
  esac
  echo "32-bit Wine: emulated under $(qemu-i386 --version | head -1) through $how" \
       "(this kernel runs no 32-bit code)"
}

# Runs a command on the road chosen; scripts/winerun finds 32-bit Wine there.
on_wine32_road() {
  if [ "$WINE32_ROAD" = binfmt ]; then in_binfmt_namespace "$@"; else "$@"; fi
}
