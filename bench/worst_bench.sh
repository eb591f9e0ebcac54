#!/bin/bash
# The slowest change runs that the rules still allow: vistrel.exe T under
# Wine on pictures at the size bound (8000 x 6250) that cost a decoder the
# most for what they are let be (bench/worst_pictures.cpp: JPEG scan floods
# of as many passes as the limit allows, a GIF of noise), and on a JPEG of
# noise at the highest quality without subsampling, 53 MB, the largest a
# real picture of that size comes to. For scale, the GDI+ yardstick of
# bench/e2e_bench.sh on its 6000 x 4000 photo in the same rounds. Each
# picture is the only one in its folder, centred over a texture with the
# inner shadow, on a 3840 x 2160 Xvfb screen; the runs interleave after one
# warm-up of each.
# Usage: bench/worst_bench.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to build/wine64)
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
source scripts/lib.sh
source bench/bench_lib.sh
build="$(cd "${1:-build/wine64}" && pwd)"
runs="${2:-3}"
bench_require "$build" vistrel decode_baseline worst_pictures

work="$root/build/bench-worst"
docs="$work/home"  # Wine links the user's Documents to HOME
mkdir -p "$docs/made" "$work/out"
cp "$build/wine-arch" "$work/wine-arch"
photo="$work/photo.jpg"
[ -f "$photo" ] || convert -size 6000x4000 gradient:'#3060a0'-'#e0c080' -attenuate 0.4 +noise Gaussian -quality 90 "$photo"

bench_start

# The pictures, each in a folder of its own.
"$wine" "$build/worst_pictures.exe" "$(win_path "$docs/made")" || { echo "worst_pictures failed"; exit 1; }
[ -f "$docs/made/noise.jpg" ] ||
  convert -size 8000x6250 xc:gray +noise Random -quality 100 -sampling-factor 1x1 "$docs/made/noise.jpg"
pictures=()
for file in "$docs"/made/*; do
  name="$(basename "$file")"
  key="${name%.*}-${name##*.}"
  mkdir -p "$docs/$key"
  ln -f "$file" "$docs/$key/$name"
  pictures+=("$key")
done

: > "$work/times"
for round in $(seq 0 "$runs"); do
  r=$(once "$build/decode_baseline.exe" "$(win_path "$photo")" "$(win_path "$work/out/base.bmp")")
  [ "$round" -gt 0 ] && echo "base $r" >> "$work/times"
  for key in "${pictures[@]}"; do
    settings "$key" 1 True True True
    rm -f "$docs/VL_temp.bmp"
    r=$(once "$build/vistrel.exe" T)
    if [ "$round" -gt 0 ]; then
      echo "$key $r $([ -f "$docs/VL_temp.bmp" ] && echo shown || echo refused)" >> "$work/times"
    fi
  done
done

ms() { awk -v w="$1" '$1 == w { print $2 }' "$work/times" | median; }
mib() { echo $(( $(awk -v w="$1" '$1 == w { print $3 }' "$work/times" | sort -n | tail -1) / 1024 )); }
base=$(ms base)
echo "Medians of $runs interleaved runs after a warm-up, $(nproc) cores; peak resident size of the Wine process."
echo
echo "| run | size | time | against the GDI+ yardstick | peak memory |"
echo "|---|---|---|---|---|"
printf '| yardstick: GDI+ decode of the 6000 x 4000 JPEG, BMP written | | %d ms | 1.00 x | %d MiB |\n' "$base" "$(mib base)"
for key in "${pictures[@]}"; do
  file="$(ls "$docs/$key"/*)"
  t=$(ms "$key")
  shown=$(awk -v w="$key" '$1 == w { print $4 }' "$work/times" | sort -u | tr '\n' ' ')
  printf '| `vistrel T`, %s (%s) | %s | %d ms | %s | %d MiB |\n' "$(basename "$file")" "${shown% }" \
    "$(awk -v n="$(stat -c %s "$file")" 'BEGIN { if (n < 1000) print n " B"; else if (n < 1e6) printf "%.0f KB", n / 1e3; else printf "%.0f MB", n / 1e6 }')" "$t" \
    "$(awk -v a="$t" -v b="$base" 'BEGIN { printf "%.2f x", a / b }')" "$(mib "$key")"
done
