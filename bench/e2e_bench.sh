#!/bin/bash
# End-to-end benchmark of the change run under Wine on a 3840 x 2160 screen:
# a 6000 x 4000 JPEG centred over a texture with the inner shadow and
# stretched with kept proportions, against a yardstick that only decodes the
# same file with GDI+ and writes its pixels as a BMP; and an 800 x 600 JPEG
# centred, over a texture with the inner shadow and with no background,
# against a yardstick that writes a screen-sized bitmap and makes it the
# wallpaper (what any change run costs), with Wine starting a program that
# does nothing for scale. The runs interleave, after one warm-up of each.
# Usage: bench/e2e_bench.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/wine64)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/lib.sh
source bench/bench_lib.sh
build="$(cd "${1:-build/wine64}" && pwd)"
runs="${2:-7}"
bench_require "$build" vistrel decode_baseline wallpaper_baseline empty_program

work="$root/build/bench"
docs="$work/home"  # Wine links the user's Documents to HOME
mkdir -p "$docs/grande" "$docs/pequena" "$work/out"
cp "$build/wine-arch" "$work/wine-arch"
big="$docs/grande/grande.jpg"
small="$docs/pequena/pequena.jpg"
[ -f "$big" ] || convert -size 6000x4000 gradient:'#3060a0'-'#e0c080' -attenuate 0.4 +noise Gaussian -quality 90 "$big"
[ -f "$small" ] || convert -size 800x600 gradient:'#a03060'-'#80c0e0' -attenuate 0.4 +noise Gaussian -quality 90 "$small"

bench_start
cases="empty floor base centre fit small plain"
: > "$work/times"
for round in $(seq 0 "$runs"); do
  for what in $cases; do
    case $what in
      empty) r=$(once "$build/empty_program.exe") ;;
      floor) r=$(once "$build/wallpaper_baseline.exe") ;;  # yardstick.bmp in the documents folder
      base) r=$(once "$build/decode_baseline.exe" "$(win_path "$big")" "$(win_path "$work/out/base.bmp")") ;;
      centre) settings grande 1 True True True; r=$(once "$build/vistrel.exe" T) ;;
      fit) settings grande 3 True True False; r=$(once "$build/vistrel.exe" T) ;;
      small) settings pequena 1 True True True; r=$(once "$build/vistrel.exe" T) ;;
      plain) settings pequena 1 False True False; r=$(once "$build/vistrel.exe" T) ;;
    esac
    [ "$round" -gt 0 ] && echo "$what $r" >> "$work/times"
  done
done
[ -f "$docs/VL_temp.bmp" ] || echo "warning: no bitmap was written"
[ -f "$work/out/base.bmp" ] || echo "warning: the decode yardstick wrote no bitmap"
[ -f "$docs/yardstick.bmp" ] || echo "warning: the wallpaper yardstick wrote no bitmap"

declare -A ms mib
for what in $cases; do
  ms[$what]=$(awk -v w="$what" '$1 == w { print $2 }' "$work/times" | median)
  mib[$what]=$(( $(awk -v w="$what" '$1 == w { print $3 }' "$work/times" | sort -n | tail -1) / 1024 ))
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f x", a / b }'; }
over_floor() { printf '%s the wallpaper yardstick, %+d ms' "$(ratio "${ms[$1]}" "${ms[floor]}")" "$(( ${ms[$1]} - ${ms[floor]} ))"; }
line() { printf '| %s | %d ms | %s | %d MiB |\n' "$1" "${ms[$2]}" "$3" "${mib[$2]}"; }
echo "Medians of $runs interleaved runs after a warm-up, $(nproc) cores; peak resident size of the Wine process."
echo
echo "| run | time | against | peak memory |"
echo "|---|---|---|---|"
line "Wine starting a program that does nothing" empty ""
line "yardstick: a 3840 x 2160 bitmap written, flushed, renamed and made the wallpaper" floor "+$(( ${ms[floor]} - ${ms[empty]} )) ms on the empty start"
line "yardstick: GDI+ decode of the 6000 x 4000 JPEG, BMP written" base "1.00 x"
line "\`vistrel T\`, 6000 x 4000 centred over a texture, inner shadow" centre "$(ratio "${ms[centre]}" "${ms[base]}") the GDI+ yardstick"
line "\`vistrel T\`, 6000 x 4000 stretched with kept proportions" fit "$(ratio "${ms[fit]}" "${ms[base]}") the GDI+ yardstick"
line "\`vistrel T\`, 800 x 600 centred over a texture, inner shadow" small "$(over_floor small)"
line "\`vistrel T\`, 800 x 600 centred, no background" plain "$(over_floor plain)"
