#!/usr/bin/env bash
# Plays the plain frame project (a box at the origin, a box beside it, a light above, no precalculated
# geometry) with the real player on SDL's dummy driver and captures frame 10: the status is 0, the
# frame's centre (the camera follows world object 0) is the box in grey 76..255 and not the backdrop,
# the corners are the backdrop (51, 51, 64) +-1, and the brightest pixels (the light's flare) centre
# within 3 pixels of the light's projection.
#   plain_frame_capture.sh PLAYER PACK_MAKER SCRIPT
set -u
player=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$maker" "$dir/game/main.yub" "$script" 1 1 > /dev/null || { echo "the pack was not written"; exit 1; }
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame 10 frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat out.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *} height=${size#* }
header=$(( 3 + ${#size} + 1 + 4 ))
read -r lx ly < <("$maker" "$dir/again.yub" "$script" "$width" "$height")
echo "frame $width x $height, light at ($lx, $ly)"
pixel() { od -An -tu1 -j $(( header + ($2 * width + $1) * 3 )) -N 3 frame.ppm; }
failed=0
near() {  # x y r g b: within 1 of the colour
  local p; read -r -a p < <(pixel "$1" "$2")
  for c in 0 1 2; do
    local want=$3; [[ $c == 1 ]] && want=$4; [[ $c == 2 ]] && want=$5
    local d=$(( p[c] - want )); d=${d#-}
    (( d <= 1 )) || { echo "($1, $2) is (${p[*]}), expected ($3, $4, $5)"; return 1; }
  done
}
near 0 0 51 51 64 || failed=1
near $(( width - 1 )) 0 51 51 64 || failed=1
near 0 $(( height - 1 )) 51 51 64 || failed=1
near $(( width - 1 )) $(( height - 1 )) 51 51 64 || failed=1
read -r r g b < <(pixel $(( width / 2 )) $(( height / 2 )))
echo "centre ($r, $g, $b)"
if ! (( r == g && g == b && r >= 76 && r <= 255 )); then echo "the centre is not the grey box"; failed=1; fi
# The centre of the brightest pixels (by r + g + b).
read -r bx by < <(tail -c +$(( header + 1 )) frame.ppm | od -An -v -tu1 -w3 | awk -v w="$width" '
  { s = $1 + $2 + $3; i = NR - 1
    if (s > best) { best = s; n = 0; sx = 0; sy = 0 }
    if (s == best) { n++; sx += i % w; sy += int(i / w) } }
  END { printf "%d %d\n", sx / n + 0.5, sy / n + 0.5 }')
echo "brightest at ($bx, $by)"
dx=$(( bx - lx )); dy=$(( by - ly ))
if (( dx * dx + dy * dy > 9 )); then echo "the brightest pixels are not at the light's flare"; failed=1; fi
exit $failed
