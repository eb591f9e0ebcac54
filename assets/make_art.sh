#!/usr/bin/env bash
# Makes Vistrel's nine background textures, the settings window's artwork and the program icon.
# The outputs are committed, so a build never runs this; run it only to remake them:
#   assets/make_art.sh
# Everything is drawn from fixed seeds on one thread, so a rerun gives the same pixels.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
fonts=/usr/share/fonts/truetype/dejavu
if ! command -v convert >/dev/null || ! [ -f "$fonts/DejaVuSans-Bold.ttf" ]; then
  apt-get install -y imagemagick fonts-dejavu-core
fi

# Seeded noise comes out the same only when one thread draws it.
export MAGICK_THREAD_LIMIT=1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$here/textures" "$here/art"

# No dates, text or colour chunks in the outputs: they would change on every run.
# Both take convert's arguments with the output file last.
jpeg() { convert "${@:1:$#-1}" -strip -sampling-factor 2x2 -quality 85 "${@: -1}"; }
png24() { convert "${@:1:$#-1}" -strip -define png:exclude-chunks=all "${@: -1}"; }

# monitor W H SCREEN_RECT OUT: the monitor drawn at 724 x 648 and reduced to W x H, then its
# screen, a flat rectangle, painted exactly.
monitor() {
  png24 -size 724x648 xc:white \
    -fill "#e9ecef" -draw "ellipse 362,630 190,14 0,360" \
    -fill "#aeb4bb" -draw "polygon 316,560 408,560 420,608 304,608" \
    -fill "#8f969e" -draw "rectangle 316,560 408,572" \
    -fill "#c9ced4" -draw "roundrectangle 196,600 528,632 14,14" -fill "#9aa1a9" -draw "roundrectangle 196,620 528,634 8,8" \
    \( -size 700x552 "gradient:#48505b-#20252c" \
       \( -size 700x552 xc:black -fill white -draw "roundrectangle 0,0 699,551 30,30" \) \
       -alpha off -compose CopyOpacity -composite \) -geometry +12+16 -compose over -composite \
    -fill none -stroke "rgba(255,255,255,0.18)" -strokewidth 3 -draw "roundrectangle 15,19 708,564 28,28" -stroke none \
    -fill "#11151a" -draw "rectangle 44,56 679,519" \
    -fill "#5fd08a" -draw "circle 648,548 648,554" \
    -filter Box -resize "$1x$2!" -alpha off \
    -fill "$SCREEN" -draw "rectangle $3" PNG24:"$4"
}

# clouds W H SEED OUT [largest_cell] [roughness%]: smooth fractal noise in grey, the sum of octaves
# of small random grids enlarged with a cubic filter, each octave weighted by roughness% of the last.
clouds() {
  local w=$1 h=$2 seed=$3 out=$4 cell=${5:-160} rough=${6:-50}
  local args=() c=$cell s=$seed wt=1000 total=0 ws=() poly="" x
  while [ "$c" -ge 4 ]; do
    local gw=$((w / c + 3)) gh=$((h / c + 3))
    args+=(\( -size "${gw}x${gh}" xc:gray50 -seed "$s" +noise Random -colorspace Gray
      -filter Cubic -resize "$((gw * c))x$((gh * c))!" -crop "${w}x${h}+$c+$c" +repage \))
    ws+=("$wt")
    total=$((total + wt))
    c=$((c / 2)) s=$((s + 1)) wt=$((wt * rough / 100))
  done
  for x in "${ws[@]}"; do poly="$poly $(awk -v a="$x" -v t="$total" 'BEGIN{printf "%.5f", a/t}'),1"; done
  convert "${args[@]}" -poly "${poly# }" -auto-level "$out"
}

# grain W H SEED OUT [extra operators...]: fine random grey noise, wrapped at the edges.
grain() {
  local w=$1 h=$2 seed=$3 out=$4
  shift 4
  convert -size "${w}x${h}" xc:gray50 -virtual-pixel tile -seed "$seed" +noise Random -colorspace Gray "$@" "$out"
}

# A colour ramp for -clut, from the first colour (dark input) to the last (light input).
ramp() { echo "( -size 1x256 gradient:$1-$2 -rotate -90 )"; }

T=$here/textures

# 1: beige linen, 640 x 451.
grain 640 451 101 "$tmp/n1.png"
clouds 640 451 102 "$tmp/c1.png" 320 40
convert "$tmp/n1.png" -virtual-pixel tile \( +clone -motion-blur 0x7+0 \) \( -clone 0 -motion-blur 0x7+90 \) -delete 0 \
  -evaluate-sequence mean -auto-level \
  "$tmp/c1.png" -compose blend -define compose:args=25 -composite -level 10%,90% "$tmp/g1.png"
jpeg "$tmp/g1.png" -colorspace sRGB -type TrueColor +level-colors "#b3a081,#f1e8d5" "$T/texture1.jpg"

# 2: pale blue-grey handmade paper with a few fibres, 640 x 451.
clouds 640 451 202 "$tmp/c2.png" 160 55
grain 640 451 201 "$tmp/n2.png" -blur 0x0.6 -auto-level
convert -size 640x451 xc:gray50 -virtual-pixel tile \
  \( -clone 0 -seed 203 +noise Random -colorspace Gray -threshold 99.5% -motion-blur 0x9+20 \) \
  \( -clone 0 -seed 204 +noise Random -colorspace Gray -threshold 99.5% -motion-blur 0x11+110 \) \
  \( -clone 0 -seed 205 +noise Random -colorspace Gray -threshold 99.6% -motion-blur 0x7+160 \) \
  -delete 0 -evaluate-sequence max -blur 0x0.5 -auto-level -negate "$tmp/f2.png"
convert "$tmp/c2.png" -level -40%,140% "$tmp/n2.png" -compose blend -define compose:args=25 -composite \
  \( "$tmp/f2.png" -level -80%,100% \) -compose multiply -composite "$tmp/g2.png"
jpeg "$tmp/g2.png" -colorspace sRGB -type TrueColor +level-colors "#b6c2c9,#eef2f3" "$T/texture2.jpg"

# 3: warm wood grain, 800 x 600: growth rings cut through slow, long noise.
clouds 60 600 301 "$tmp/w3.png" 200 50
convert "$tmp/w3.png" -filter Cubic -resize 800x600! "$tmp/w3.png"
clouds 800 600 310 "$tmp/v3.png" 320 45
convert "$tmp/w3.png" "$tmp/v3.png" -compose blend -define compose:args=12 -composite -auto-level \
  -fx 'kk=u*10; ff=kk-floor(kk); 0.5+0.5*cos(2*pi*pow(ff,0.45))' "$tmp/r3.png"
grain 800 600 320 "$tmp/p3.png" -motion-blur 0x40+0 -auto-level
convert "$tmp/r3.png" -blur 0x0.7 -level -20%,120% "$tmp/p3.png" -compose blend -define compose:args=28 -composite \
  "$tmp/v3.png" -compose blend -define compose:args=25 -composite -auto-level -negate "$tmp/g3.png"
# shellcheck disable=SC2046
jpeg "$tmp/g3.png" -colorspace sRGB -type TrueColor $(ramp "#6a4427" "#c19060") -clut "$T/texture3.jpg"

# 4: white marble with grey veins, 800 x 600.
clouds 800 600 401 "$tmp/m1.png" 256 55
clouds 800 600 420 "$tmp/m2.png" 128 60
clouds 800 600 450 "$tmp/m4.png" 256 65
# Veins where a sine across the slab, bent by the noise, passes zero: one bold set, one faint set.
convert "$tmp/m1.png" -fx 'xx=(i*0.85+j*0.5)/w*2.5 + u*0.8; 1-pow(abs(sin(pi*xx)),0.15)' \
  -blur 0x0.6 -level 0,130% -negate -level -60%,100% "$tmp/v4.png"
convert "$tmp/m4.png" -fx 'xx=(i*0.3-j*0.95)/w*1.6 + u*0.9; 1-pow(abs(sin(pi*xx)),0.1)' \
  -blur 0x0.5 -level 0,160% -negate -level -250%,100% "$tmp/u4.png"
convert "$tmp/m2.png" -level -450%,115% "$tmp/v4.png" -compose multiply -composite \
  "$tmp/u4.png" -compose multiply -composite "$tmp/g4.png"
jpeg "$tmp/g4.png" -colorspace sRGB -type TrueColor +level-colors "#5f6670,#f8f6f2" "$T/texture4.jpg"

# 5: soft teal-to-navy gradient with a glow and two faint bands of light, 800 x 600.
clouds 800 600 501 "$tmp/c5.png" 400 35
convert -size 800x600 -define gradient:center=250,180 -define gradient:radii=760,600 radial-gradient:white-black \
  -fx 'u*u*(3-2*u)' "$tmp/c5.png" -compose blend -define compose:args=15 -composite \
  \( -size 800x600 xc: -fx '0.35*exp(-pow((j/h - 0.58 - 0.16*sin(i/w*3.1+0.6))/0.07,2)) + 0.2*exp(-pow((j/h - 0.70 - 0.12*sin(i/w*2.6+1.2))/0.05,2))' -blur 0x10 \) \
  -compose screen -define compose:args= -composite "$tmp/g5.png"
# A trace of noise keeps the smooth ramp from banding.
# shellcheck disable=SC2046
jpeg "$tmp/g5.png" -colorspace sRGB -type TrueColor $(ramp "#0d2f4f" "#56b0b0") -clut \
  -seed 502 -attenuate 0.25 +noise Uniform "$T/texture5.jpg"

# 6: brushed steel with a diagonal sheen, 640 x 480.
clouds 640 480 601 "$tmp/c6.png" 320 40
grain 640 480 602 "$tmp/n6.png" -motion-blur 0x45+0 -motion-blur 0x45+180 -auto-level -level -50%,150%
convert "$tmp/n6.png" \
  \( -size 640x480 xc: -fx '0.35+0.45*exp(-pow((i/w*0.55 + j/h*0.45 - 0.42)/0.22,2)) + 0.2*exp(-pow((i/w*0.55 + j/h*0.45 - 0.85)/0.12,2))' \) \
  -compose blend -define compose:args=55 -composite \
  \( "$tmp/c6.png" -level -150%,250% \) -compose softlight -define compose:args= -composite "$tmp/g6.png"
jpeg "$tmp/g6.png" -colorspace sRGB -type TrueColor +level-colors "#545b63,#e1e5e9" "$T/texture6.jpg"

# 7: dark green-grey slate, lit from the upper left, 800 x 640.
clouds 800 640 701 "$tmp/s1.png" 256 58
clouds 200 640 720 "$tmp/s2.png" 64 55
convert "$tmp/s2.png" -filter Cubic -resize 800x640! "$tmp/s2.png"
clouds 800 640 740 "$tmp/s3.png" 128 68
grain 800 640 730 "$tmp/n7.png" -blur 0x0.5 -auto-level
convert "$tmp/s1.png" "$tmp/s2.png" -compose blend -define compose:args=40 -composite \
  "$tmp/s3.png" -compose blend -define compose:args=35 -composite -auto-level "$tmp/h7.png"
convert "$tmp/h7.png" -shade 120x60 -auto-level -level -25%,125% "$tmp/l7.png"
convert "$tmp/h7.png" -level -40%,140% "$tmp/l7.png" -compose overlay -composite \
  "$tmp/n7.png" -compose blend -define compose:args=8 -composite "$tmp/g7.png"
jpeg "$tmp/g7.png" -colorspace sRGB -type TrueColor +level-colors "#222c2b,#76857f" "$T/texture7.jpg"

# 8: lavender, rose and peach watercolour wash on grained paper, 640 x 480.
clouds 640 480 801 "$tmp/w1.png" 320 45
clouds 640 480 810 "$tmp/w2.png" 160 55
grain 640 480 820 "$tmp/n8.png" -blur 0x0.7 -auto-level
convert "$tmp/w1.png" -fx 'kk=u*2.5; ff=kk-floor(kk); 0.10*pow(ff,14)' -blur 0x0.8 -negate \
  -colorspace sRGB -type TrueColor +level-colors "#b07080",white "$tmp/e8.png"
convert "$tmp/w1.png" "$tmp/w2.png" -compose blend -define compose:args=30 -composite -auto-level \
  -colorspace sRGB -type TrueColor \
  \( -size 1x128 "gradient:#c4b6de-#f0c6cf" -size 1x128 "gradient:#f0c6cf-#fbe6d3" -append -rotate -90 \) -clut \
  "$tmp/e8.png" -compose multiply -composite \
  \( "$tmp/n8.png" -level -1200%,100% \) -compose multiply -composite "$tmp/g8.png"
jpeg "$tmp/g8.png" "$T/texture8.jpg"

# 9: indigo denim twill, 500 x 379.
clouds 500 379 901 "$tmp/d1.png" 200 50
convert -size 500x379 xc: -fx '0.5+0.5*sin(2*pi*(i*0.7+j)/4.2)' "$tmp/t9.png"
grain 500 379 910 "$tmp/p9.png" -motion-blur 0x5+90 -motion-blur 0x5+270 -auto-level
grain 500 379 911 "$tmp/q9.png" -motion-blur 0x9+0 -auto-level -level 55%,100%
convert "$tmp/t9.png" "$tmp/p9.png" -compose blend -define compose:args=45 -composite -level -20%,120% \
  "$tmp/q9.png" -compose screen -composite \
  \( "$tmp/d1.png" -level -120%,200% \) -compose softlight -composite "$tmp/g9.png"
jpeg "$tmp/g9.png" -colorspace sRGB -type TrueColor +level-colors "#1b2f55,#7e9cc4" "$T/texture9.jpg"

# ---- The settings window ----
A=$here/art
FRAME="#1d3a5c"     # thin frame round the window
HEAD_L="#0e4a7e"    # header band, left end of its gradient
HEAD_R="#2d7fc0"    # header band, right end
PANEL="#eef3f9"     # menu panel
SEPARATOR="#cdd9e6" # line between the panel and the work area
BAR="#d6e4f3"       # marker bar
ACCENT="#2d7fc0"    # marker bar's left edge
SCREEN="rgb(0,78,152)"

# The mark: a framed picture of a sunny landscape, drawn at 256 px and reduced for each use.
convert -size 256x256 xc:none \
  \( -size 196x196 "gradient:#8fd0ff-#2f7fc8" \
     \( -size 196x196 xc:black -fill white -draw "roundrectangle 0,0 195,195 22,22" \) \
     -alpha off -compose CopyOpacity -composite \) -geometry +30+30 -compose over -composite \
  -fill "#ffd54a" -draw "circle 172,84 172,108" \
  -fill "#5f8fc0" -draw "polygon 30,200 92,112 150,190" \
  -fill "#2f7d4f" -draw "polygon 30,226 30,200 80,168 130,150 175,122 226,172 226,226" \
  "$tmp/inner.png"
convert -size 256x256 xc:none -fill white -stroke "$FRAME" -strokewidth 8 -draw "roundrectangle 6,6 249,249 40,40" \
  \( "$tmp/inner.png" \( -size 256x256 xc:black -fill white -draw "roundrectangle 30,30 225,225 22,22" \) \
     -alpha off -compose CopyOpacity -composite \) -compose over -composite "$tmp/mark.png"
for s in 48 32 16; do
  convert "$tmp/mark.png" -filter Lanczos -resize "${s}x${s}" -unsharp 0x0.6 -strip PNG32:"$tmp/icon$s.png"
done
convert "$tmp/icon16.png" "$tmp/icon32.png" "$tmp/icon48.png" "$here/vistrel.ico"

# Window background, 610 x 400. Only 609 columns show, so the right frame line is doubled.
# Header band: rows 0-87; menu panel: columns 0-159 below it; work area: white, right of column 160.
convert "$tmp/mark.png" -filter Lanczos -resize 50x50 -unsharp 0x0.5 "$tmp/hmark.png"
png24 -size 610x400 xc:white \
  \( -size 88x610 "gradient:$HEAD_L-$HEAD_R" -rotate -90 \) -geometry +0+0 -compose over -composite \
  \( -size 610x88 xc:none -fill "rgba(255,255,255,0.06)" -draw "circle 560,150 560,10" -draw "circle 470,-120 470,60" \) \
  -geometry +0+0 -composite \
  "$tmp/hmark.png" -geometry +20+19 -composite \
  -fill "$PANEL" -draw "rectangle 0,88 159,399" \
  -fill "$SEPARATOR" -draw "rectangle 160,88 160,399" \
  -fill "#0a3a66" -draw "rectangle 0,87 609,87" \
  -fill "#d5e0ec" -draw "rectangle 168,119 595,119" \
  -fill none -stroke "$FRAME" -strokewidth 1 -draw "rectangle 0,0 608,399" -draw "line 609,0 609,399" -stroke none \
  -fill white -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 34 -annotate +82+51 "Vistrel" \
  -fill "#cfe3f5" -font "$fonts/DejaVuSans.ttf" -pointsize 12 -annotate +84+70 "Troca automática de papel de parede" \
  PNG24:"$A/background.png"

# Marker bar, 161 x 39, laid over the panel at its left edge: column 0 carries on the window's frame,
# the last column the panel's separator.
png24 -size 161x39 xc:"$BAR" -fill "#bcd1e8" -draw "line 0,0 160,0" -draw "line 0,38 160,38" \
  -fill "$ACCENT" -draw "rectangle 1,0 3,38" -fill "$FRAME" -draw "line 0,0 0,38" \
  -fill "$SEPARATOR" -draw "line 160,1 160,37" PNG24:"$A/marker_bar.png"

# bullet SIZE COLOUR UNDER OUT: a round bullet whose alpha is its coverage and whose colour is already
# blended over the colour it sits on, so it looks right whether or not the alpha is honoured.
bullet() {
  local s=$1 big=$(($1 * 8))
  convert -size ${big}x${big} xc:black -fill white -draw "circle $((big / 2)),$((big / 2)) $((big / 2)),2" \
    -filter Box -resize "${s}x${s}" "$tmp/cover.png"
  png24 -size "${s}x${s}" xc:"$3" \
    \( -size "${s}x${s}" xc:"$2" "$tmp/cover.png" -alpha off -compose CopyOpacity -composite \) -compose over -composite \
    "$tmp/cover.png" -alpha off -compose CopyOpacity -composite PNG32:"$4"
}
bullet 8 "#7f9fc3" "$PANEL" "$A/bullet.png"
bullet 12 "#1f6fb5" "$BAR" "$A/bullet_large.png"

# Monitor, 181 x 162, drawn at four times the size and reduced; then its screen, a flat rectangle
# at 13,16 of 152 x 112, painted exactly.
monitor 181 162 "13,16 164,127" "$A/monitor.png"

# Plain sample, 66 x 82: a small portrait photograph of a tree before mountains, drawn at four
# times the size with a little grain and reduced.
png24 -size 264x328 "gradient:#3f86cf-#e3f1fa" \
  \( -size 264x328 xc:none -fill "rgba(255,240,200,0.9)" -draw "circle 190,72 190,120" -blur 0x22 \) -compose screen -composite -compose over \
  -fill "#fffaf0" -draw "circle 190,72 190,88" \
  \( -size 264x328 xc:none -fill "rgba(255,255,255,0.9)" \
     -draw "ellipse 60,60 40,11 0,360" -draw "ellipse 90,52 26,13 0,360" -draw "ellipse 116,62 32,9 0,360" -blur 0x3 \) \
  -compose over -composite \
  \( -size 264x328 "gradient:#9db2cc-#5d7595" \
     \( -size 264x328 xc:black -fill white -draw "polygon 0,210 40,170 78,188 130,112 170,150 196,134 264,196 264,240 0,240" \) \
     -alpha off -compose CopyOpacity -composite \) -compose over -composite \
  -fill "#f4f7fb" -draw "polygon 112,131 130,112 150,131 141,128 131,136 121,127" \
  -draw "polygon 186,142 196,134 210,146 200,144 194,149" \
  \( -size 264x328 xc:none -fill "rgba(230,240,250,0.55)" -draw "rectangle 0,200 264,236" -blur 0x10 \) -compose over -composite \
  \( -size 264x328 "gradient:#7fae63-#2f6a30" \
     \( -size 264x328 xc:black -fill white -draw "polygon 0,236 60,214 130,226 200,208 264,222 264,328 0,328" \) \
     -alpha off -compose CopyOpacity -composite \) -compose over -composite \
  \( -size 264x328 xc:none -fill "rgba(140,190,100,0.55)" -draw "polygon 0,262 80,242 170,256 264,240 264,328 0,328" -blur 0x2 \) \
  -compose over -composite \
  \( -size 264x328 xc:none -fill "rgba(40,80,30,0.35)" -draw "polygon 0,300 90,282 180,296 264,286 264,328 0,328" -blur 0x2 \) \
  -compose over -composite \
  -fill "#4a3322" -draw "polygon 64,292 76,292 74,236 67,236" \
  -fill "#255a2c" -draw "ellipse 70,214 29,35 0,360" -fill "#357a3c" -draw "ellipse 62,204 18,21 0,360" \
  -fill "#468f46" -draw "ellipse 58,198 8,9 0,360" \
  -fill "rgba(20,50,20,0.35)" -draw "ellipse 78,294 26,5 0,360" \
  -seed 61 -attenuate 0.15 +noise Gaussian "$tmp/sample4.miff"
png24 "$tmp/sample4.miff" -filter Box -resize 66x82! -alpha off PNG24:"$A/sample.png"

# Shadowed sample: the border darkened toward black, to half at the edge, fading out within 4 px.
png24 "$A/sample.png" \
  \( -size 66x82 xc: -fx 'dd=min(min(i,j),min(w-1-i,h-1-j)); dd>=4 ? 1 : 0.5+0.125*dd' \) \
  -compose multiply -composite PNG24:"$A/sample_shadow.png"

# Tiled sample, 155 x 114: the plain sample repeated from the top-left corner.
png24 -size 155x114 tile:"$A/sample.png" PNG24:"$A/sample_tiled.png"

# ---- Masters at twice the size ----
# Screens above 96 DPI show the window larger; it is drawn from these, reduced to its scale (or
# enlarged beyond 200 %), so the artwork stays sharp. The same drawings as above, every length doubled.
A2=$A/2x
mkdir -p "$A2"

# Window background, 1220 x 800.
convert "$tmp/mark.png" -filter Lanczos -resize 100x100 -unsharp 0x0.5 "$tmp/hmark2.png"
png24 -size 1220x800 xc:white \
  \( -size 176x1220 "gradient:$HEAD_L-$HEAD_R" -rotate -90 \) -geometry +0+0 -compose over -composite \
  \( -size 1220x176 xc:none -fill "rgba(255,255,255,0.06)" -draw "circle 1120,300 1120,20" -draw "circle 940,-240 940,120" \) \
  -geometry +0+0 -composite \
  "$tmp/hmark2.png" -geometry +40+38 -composite \
  -fill "$PANEL" -draw "rectangle 0,176 319,799" \
  -fill "$SEPARATOR" -draw "rectangle 320,176 321,799" \
  -fill "#0a3a66" -draw "rectangle 0,174 1219,175" \
  -fill "#d5e0ec" -draw "rectangle 336,238 1191,239" \
  -fill "$FRAME" -draw "rectangle 0,0 1219,1" -draw "rectangle 0,798 1219,799" \
  -draw "rectangle 0,0 1,799" -draw "rectangle 1216,0 1219,799" \
  -fill white -font "$fonts/DejaVuSans-Bold.ttf" -pointsize 68 -annotate +164+102 "Vistrel" \
  -fill "#cfe3f5" -font "$fonts/DejaVuSans.ttf" -pointsize 24 -annotate +168+140 "Troca automática de papel de parede" \
  PNG24:"$A2/background.png"

# Marker bar, 322 x 78.
png24 -size 322x78 xc:"$BAR" -fill "#bcd1e8" -draw "rectangle 0,0 321,1" -draw "rectangle 0,76 321,77" \
  -fill "$ACCENT" -draw "rectangle 2,0 7,77" -fill "$FRAME" -draw "rectangle 0,0 1,77" \
  -fill "$SEPARATOR" -draw "rectangle 320,2 321,75" PNG24:"$A2/marker_bar.png"

bullet 16 "#7f9fc3" "$PANEL" "$A2/bullet.png"
bullet 24 "#1f6fb5" "$BAR" "$A2/bullet_large.png"

# Monitor, 362 x 324, from the same drawing; its screen at 26,32 of 304 x 224.
monitor 362 324 "26,32 329,255" "$A2/monitor.png"

# Samples, 132 x 164, from the same photograph; the shadow fades out within 8 px.
png24 "$tmp/sample4.miff" -filter Box -resize 132x164! -alpha off PNG24:"$A2/sample.png"
png24 "$A2/sample.png" \
  \( -size 132x164 xc: -fx 'dd=min(min(i,j),min(w-1-i,h-1-j)); dd>=8 ? 1 : 0.5+0.0625*dd' \) \
  -compose multiply -composite PNG24:"$A2/sample_shadow.png"
png24 -size 310x228 tile:"$A2/sample.png" PNG24:"$A2/sample_tiled.png"

echo "made: $T/texture1.jpg ... texture9.jpg, $A/*.png, $A2/*.png, $here/vistrel.ico"
