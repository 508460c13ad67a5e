#!/usr/bin/env bash
# Plays the lit frame project (high-quality mode, a per-pixel slab on a white texture with a box
# standing on it, the second ambient colour (0.5, 0.25, 0.75), one shadow-casting light above and
# beside the box, shadows on) with the real player on SDL's dummy driver at lighting levels 2, 3, 1
# and 0 (stencil shadow volumes), and captures frame 10 each time: the status is 0; a point of the slab inside the box's shadow
# (worked out from the light, the box and the camera by the pack maker) stays at the texture times
# the second ambient colour, (127, 63, 191) +-3, and a point of the slab outside the shadow, farther
# from the light, is at least 20 levels brighter in each channel; the unlit pixels (+-3: the shadow
# and the faces turned away from the light) of the two hard-shadowed frames, levels 2 and 1, agree
# (IoU 0.9 or more; level 3's soft shadow fades over its edges). The same with the sun in place of
# the light (the slab lit by the sun, its shadow cast along the sun's direction) at levels 2, 3 and 1. With
# RENDER_DEMO, its whole frame
# (--pass frame) at the pack's level and at --level 3 shows the box at the centre, at least the
# ambient colour, and the cleared colour in the corner, and on the sun's pack, from the program's
# camera, the slab lit by the sun as the player lights it.
# RUNS is "light" (the pack's light at the four levels, and the IoU of levels 2 and 1) or "sun" (the
# sun's three levels, and RENDER_DEMO's frames): a test each, so that neither holds a core for long.
#   lit_frame_capture.sh PLAYER PACK_MAKER SCRIPT IOU RUNS [RENDER_DEMO]
set -u
player=$1 maker=$2 script=$3 iou=$4 runs=$5 demo=${6:-}
case $runs in
  light) levels=("2" "3" "1" "0") ;;
  sun) levels=("2 --sun" "3 --sun" "1 --sun") ;;
  *) echo "RUNS is light or sun, not $runs"; exit 2 ;;
esac
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
p=()
pixel() {  # FILE X Y WIDTH HEADER: the pixel's r g b into p
  read -r -a p < <(od -An -tu1 -j $(( $5 + ($3 * $4 + $2) * 3 )) -N 3 "$1")
}
near() {  # what r g b tolerance
  local what=$1; shift
  local want=($1 $2 $3)
  for c in 0 1 2; do
    local d=$(( p[c] - want[c] )); d=${d#-}
    (( d <= $4 )) || { echo "$what (${p[*]}) is not (${want[*]})"; return 1; }
  done
}
failed=0
for run in "${levels[@]}"; do
  read -r level sun <<< "$run"
  # shellcheck disable=SC2086
  "$maker" $sun game/main.yub "$script" $level > /dev/null || { echo "the pack was not written"; exit 1; }
  rm -f frame.ppm
  timeout 60 "$player" --capture-frame 10 frame.ppm > out.txt 2>&1
  status=$?
  echo "level $level${sun:+ $sun}: status $status"; echo "--- output"; cat out.txt
  [[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
  [[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
  size=$(head -c 32 frame.ppm | sed -n 2p)
  width=${size% *} height=${size#* }
  header=$(( 3 + ${#size} + 1 + 4 ))
  # shellcheck disable=SC2086
  { read -r sx sy; read -r ox oy; } < <("$maker" $sun again.yub "$script" $level "$width" "$height")
  pixel frame.ppm "$sx" "$sy" "$width" "$header"
  shadow=("${p[@]}")
  echo "frame $width x $height, in the shadow at ($sx, $sy): (${shadow[*]})"
  near "level $level: the shadowed slab" 127 63 191 3 || failed=1
  pixel frame.ppm "$ox" "$oy" "$width" "$header"
  echo "outside it at ($ox, $oy): (${p[*]})"
  for c in 0 1 2; do
    (( p[c] >= shadow[c] + 20 )) || { echo "level $level: the lit slab (${p[*]}) is not 20 above (${shadow[*]})"; failed=1; break; }
  done
  [[ -z $sun ]] && mv frame.ppm "level$level.ppm"
done
if [[ $runs == light ]]; then
  echo -n "levels 2 and 1: "
  "$iou" level2.ppm level1.ppm 127 63 191 3 0.9 || { echo "the unlit pixels of levels 2 and 1 differ"; failed=1; }
fi
(( failed == 0 )) || exit 1
[[ -z $demo ]] && exit 0
"$maker" game/main.yub "$script" > /dev/null || { echo "the pack was not written"; exit 1; }
export LP_NUM_THREADS=0
for level in "" "--level 3"; do
  # shellcheck disable=SC2086
  timeout 60 "$demo" game/main.yub --size 64x64 --capture demo.ppm --pass frame $level || { echo "render_demo $level failed"; exit 1; }
  # The box at the centre, drawn over the ambient colour (the light adds to it).
  pixel demo.ppm 32 32 64 13
  for c in 0 1 2; do
    want=(127 63 191)
    (( p[c] >= want[c] - 3 )) || { echo "render_demo $level: the centre (${p[*]}) is below the ambient colour"; failed=1; break; }
  done
  pixel demo.ppm 0 0 64 13
  near "render_demo $level: the corner" 51 51 64 1 || failed=1
done
# The sunlit slab from the program's camera: the per-pixel sun effect gives the texture times the
# ambient plus the sun's colour times twice the bump normal's cosine with the sun, (0.5, 0.25, 0.75)
# + 0.5 x 2 x 0.894, white once clamped; with an empty bump map it would be the ambient alone.
"$maker" --sun game/main.yub "$script" > /dev/null || { echo "the pack was not written"; exit 1; }
{ read -r sx sy; read -r ox oy; } < <("$maker" --sun again.yub "$script" 2 96 72)
timeout 60 "$demo" game/main.yub --size 96x72 --capture demo.ppm --eye 0,-40,-40 --target 0,0,0 --pass frame ||
  { echo "render_demo --pass frame on the sunlit pack failed"; exit 1; }
pixel demo.ppm "$ox" "$oy" 96 13
near "render_demo: the sunlit slab at ($ox, $oy)" 255 255 255 1 || failed=1
exit $failed
