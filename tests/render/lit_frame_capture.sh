#!/usr/bin/env bash
# Plays the lit frame project (high-quality mode at lighting level 2, one per-pixel box on a white
# texture, the second ambient colour (0.5, 0.25, 0.75), no light) with the real player on SDL's dummy
# driver and captures frame 10: the status is 0 and the frame's centre, the box, is the texture times
# the second ambient colour, (127, 63, 191) +-3. With RENDER_DEMO, its whole frame (--pass frame) at
# the pack's level and at --level 3 shows the same colour at the centre and the cleared colour in the
# corner.
#   lit_frame_capture.sh PLAYER PACK_MAKER SCRIPT [RENDER_DEMO]
set -u
player=$1 maker=$2 script=$3 demo=${4:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$maker" "$dir/game/main.yub" "$script" > /dev/null || { echo "the pack was not written"; exit 1; }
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
read -r -a p < <(od -An -tu1 -j $(( header + (height / 2 * width + width / 2) * 3 )) -N 3 frame.ppm)
echo "frame $width x $height, centre (${p[*]})"
near() {  # what r g b tolerance
  local what=$1; shift
  local want=($1 $2 $3)
  for c in 0 1 2; do
    local d=$(( p[c] - want[c] )); d=${d#-}
    (( d <= $4 )) || { echo "$what (${p[*]}) is not (${want[*]})"; return 1; }
  done
}
near "the centre" 127 63 191 3 || exit 1
[[ -z $demo ]] && exit 0
failed=0
export LP_NUM_THREADS=0
for level in "" "--level 3"; do
  # shellcheck disable=SC2086
  timeout 60 "$demo" game/main.yub --size 64x64 --capture demo.ppm --pass frame $level || { echo "render_demo $level failed"; exit 1; }
  read -r -a p < <(od -An -tu1 -j $(( 13 + (32 * 64 + 32) * 3 )) -N 3 demo.ppm)
  near "render_demo $level: the centre" 127 63 191 3 || failed=1
  read -r -a p < <(od -An -tu1 -j 13 -N 3 demo.ppm)
  near "render_demo $level: the corner" 51 51 64 1 || failed=1
done
exit $failed
