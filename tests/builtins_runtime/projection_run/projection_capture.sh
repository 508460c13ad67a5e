#!/usr/bin/env bash
# Plays the projection pack with the real player, headless, captures frame 10 and checks that each
# red 4 x 4 quad the script drew on getObject2d of a world box is centred within 1 pixel of the
# point it logged, with the box's own (dark) pixels around it on every side.
#   projection_capture.sh PLAYER PROJECTION_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame 10 frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat out.txt; echo "--- log"; tail -4 red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *} height=${size#* }
header=$(( 3 + ${#size} + 1 + 4 ))
pixel() {  # r g b of (x, y)
  od -An -tu1 -j $(( header + ($2 * width + $1) * 3 )) -N 3 frame.ppm
}
failed=0
for k in 0 1; do
  read -r _ _ _ x y < <(grep "^box $k at " red3a_log.txt | tail -1)
  [[ -n ${x:-} ]] || { echo "box $k: no point logged"; failed=1; continue; }
  px=${x%.*} py=${y%.*}
  (( px >= 12 && py >= 12 && px < width - 12 && py < height - 12 )) || { echo "box $k: ($x, $y) off the frame"; failed=1; continue; }
  # The red pixels near the point, summed in tenths of a pixel.
  count=0 sx=0 sy=0
  for (( j = py - 6; j <= py + 6; j++ )); do
    for (( i = px - 6; i <= px + 6; i++ )); do
      read -r r g b < <(pixel $i $j)
      if (( r > 240 && g < 20 && b < 20 )); then count=$(( count + 1 )); sx=$(( sx + i )); sy=$(( sy + j )); fi
    done
  done
  (( count == 16 )) || { echo "box $k: $count red pixels near ($x, $y), expected 16"; failed=1; continue; }
  # Centre of the 4 x 4 square: mean + 0.5, in tenths, against the logged point in tenths.
  cx=$(( sx * 10 / count + 5 )) cy=$(( sy * 10 / count + 5 ))
  lx=$(awk -v v="$x" 'BEGIN { printf "%d", v * 10 }') ly=$(awk -v v="$y" 'BEGIN { printf "%d", v * 10 }')
  dx=$(( cx - lx )) dy=$(( cy - ly ))
  (( ${dx#-} <= 10 && ${dy#-} <= 10 )) || { echo "box $k: square centred at ($cx, $cy)/10, logged ($x, $y)"; failed=1; }
  for offset in "-9 0" "9 0" "0 -9" "0 9"; do
    read -r ox oy <<< "$offset"
    read -r r g b < <(pixel $(( px + ox )) $(( py + oy )))
    (( r + g + b < 250 )) || { echo "box $k: ($(( px + ox )), $(( py + oy ))) is ($r, $g, $b), not the box"; failed=1; }
  done
done
exit $failed
