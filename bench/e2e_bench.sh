#!/bin/bash
# End-to-end benchmark: `vistrel.exe T` under Wine on a 3840 x 2160 screen with
# a 6000 x 4000 JPEG, centred over a texture with the inner shadow and
# stretched with kept proportions, against a yardstick that only decodes the
# same file with GDI+ and writes it as a BMP.
# Usage: bench/e2e_bench.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to the Wine test tree)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/lib.sh
tree="$(wine_tree)"
build="$(cd "${1:-build/$tree}" && pwd)"
runs="${2:-5}"
[ -x "$build/vistrel.exe" ] && [ -x "$build/decode_baseline.exe" ] || { echo "build $build first"; exit 1; }

work="$root/build/bench"
mkdir -p "$work/home"
cp "$build/wine-arch" "$work/wine-arch"
docs="$work/home"
pic="$docs/grande.jpg"
[ -f "$pic" ] || convert -size 6000x4000 gradient:'#3060a0'-'#e0c080' -attenuate 0.4 +noise Gaussian -quality 90 "$pic"
mkdir -p "$docs/fotos" && cp "$pic" "$docs/fotos/grande.jpg"

# A screen of its own, 3840 x 2160.
for n in $(seq 131 160); do [ -e "/tmp/.X11-unix/X$n" ] || break; done
Xvfb ":$n" -screen 0 3840x2160x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$n"
trap 'stop_wine "$work"; kill $xvfb 2>/dev/null' EXIT
sleep 1
scripts/winerun "$work" cmd /c exit >/dev/null 2>&1
WINEPREFIX="$work/wineprefix" wineserver -p

user="$(id -un)"
settings() {  # position, proporcao, sombra
  printf '[Config]\r\nPasta=C:\\users\\%s\\Documents\\fotos\r\nPosition=%s\r\nTrocar=1\r\nBorda=True\r\nproporção=%s\r\nCheckSombra=%s\r\nTexturas=,1,2,3,4,5,6,\r\n' \
    "$user" "$1" "$2" "$3" | iconv -f UTF-8 -t CP1252 > "$docs/vistrel.ini"
}
# One timed run: "ms peak-KiB".
once() {
  local t0 t1 rss
  t0=$(date +%s%N)
  rss=$(/usr/bin/time -f %M scripts/winerun "$work" "$@" 2>&1 >/dev/null | tail -1)
  t1=$(date +%s%N)
  echo "$(( (t1 - t0) / 1000000 )) $rss"
}
median() { sort -n | sed -n "$(( (runs + 1) / 2 ))p"; }

pic_win="C:\\users\\$user\\Documents\\grande.jpg"
out_win="C:\\users\\$user\\Documents\\base.bmp"
# The runs interleave, after one warm-up of each, so that a busy moment of the
# machine falls on all of them alike.
: > "$work/times"
for round in $(seq 0 "$runs"); do
  for what in empty base centre fit; do
    case $what in
      empty) r=$(once "$build/decode_baseline.exe") ;;
      base) r=$(once "$build/decode_baseline.exe" "$pic_win" "$out_win") ;;
      centre) settings 1 True True; r=$(once "$build/vistrel.exe" T) ;;
      fit) settings 3 True False; r=$(once "$build/vistrel.exe" T) ;;
    esac
    [ "$round" -gt 0 ] && echo "$what $r" >> "$work/times"
  done
done
stat_of() {  # what -> "median-ms peak-MiB"
  local ms kib
  ms=$(awk -v w="$1" '$1 == w { print $2 }' "$work/times" | median)
  kib=$(awk -v w="$1" '$1 == w { print $3 }' "$work/times" | sort -n | tail -1)
  echo "$ms $(( kib / 1024 ))"
}
read -r empty_ms empty_mib < <(stat_of empty)
read -r base_ms base_mib < <(stat_of base)
read -r centre_ms centre_mib < <(stat_of centre)
read -r fit_ms fit_mib < <(stat_of fit)
[ -f "$docs/VL_temp.bmp" ] || echo "warning: no bitmap was written"

# Budget: the decoded picture plus three screen-sized images, over what an
# empty Wine process already holds.
budget=$(( empty_mib + (6000 * 4000 * 4 + 3 * 3840 * 2160 * 4) / 1048576 ))
printf '%-44s %8s %10s\n' "run (median of $runs)" "ms" "peak MiB"
printf '%-44s %8d %10d\n' "Wine start, nothing done" "$empty_ms" "$empty_mib"
printf '%-44s %8d %10d\n' "yardstick: GDI+ decode + BMP write" "$base_ms" "$base_mib"
printf '%-44s %8d %10d\n' "vistrel T: centred, texture, inner shadow" "$centre_ms" "$centre_mib"
printf '%-44s %8d %10d\n' "vistrel T: stretched, kept proportions" "$fit_ms" "$fit_mib"
awk -v b="$base_ms" -v c="$centre_ms" -v f="$fit_ms" 'BEGIN { printf "time ratio to the yardstick: centred %.2f, stretched %.2f (target 1.30)\n", c / b, f / b }'
echo "memory budget (empty Wine + picture + three screens): $budget MiB"
