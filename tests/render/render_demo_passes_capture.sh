#!/usr/bin/env bash
# render_demo's object passes on the plain frame pack (a box at the origin, the added box beside it at
# x = 3, ambient 1 and a white texture), seen from (0, -3, -10): --pass own and --pass sun draw only the
# added object, so the added box's pixels are its texel times the ambient (white; its light adds on
# top) while the world box's place and the corners keep the cleared colour. --pass clones --clones 9
# runs the clone scene pass (status 0); --clones is refused without it and outside 1..16384.
# --pass sunmap writes the 128 x 128 sun map: the two boxes' grey texels (nearer than the cleared
# white) and white corners; --pass facemaps:0 the light's four maps side by side, where only map 3,
# looking down from the light above the boxes, holds them; a light the pack lacks is refused.
# --pass point:0, point:0:shadows, spot:0:0,1,0 and spotmap:0:0,1,0:0 draw the frame lit by light 0
# at level 2 (status 0; their pixels are checked on the lit scenes by render_scene_render_demo); a
# malformed light pass is a usage error. --pass mirror and
# --pass dynamic run at level 2 (status 0).
#   render_demo_passes_capture.sh RENDER_DEMO PACK_MAKER SCRIPT
set -u
demo=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export LP_NUM_THREADS=0
"$maker" pack.yub "$script" 64 64 > /dev/null || { echo "the pack was not written"; exit 1; }
failed=0
pixel() { od -An -tu1 -j $(( 13 + ($2 * 64 + $1) * 3 )) -N 3 "$3"; }
is() {  # picture x y r g b
  local r g b; read -r r g b < <(pixel "$2" "$3" "$1")
  (( r == $4 && g == $5 && b == $6 )) || { echo "$1: ($2, $3) is ($r, $g, $b), expected ($4, $5, $6)"; return 1; }
}
for pass in own sun; do
  timeout 60 "$demo" pack.yub --size 64x64 --capture $pass.ppm --eye 0,-3,-10 --target 0,0,0 --pass $pass
  status=$?
  [[ $status == 0 && -f $pass.ppm ]] || { echo "--pass $pass: status $status, no picture"; failed=1; continue; }
  is $pass.ppm 39 31 255 255 255 || failed=1
  is $pass.ppm 38 33 255 255 255 || failed=1
  is $pass.ppm 31 31 51 51 64 || failed=1  # the world box, not drawn by these passes
  for corner in "0 0" "63 0" "0 63" "63 63"; do is $pass.ppm $corner 51 51 64 || failed=1; done
  # The added box's pixels and nothing else: right of the world box, 20 pixels or more.
  read -r n left < <(tail -c +14 $pass.ppm | od -An -v -tu1 -w3 | awk '
    { i = NR - 1 } !($1 == 51 && $2 == 51 && $3 == 64) { n++; if (i % 64 < 35) left++ }
    END { printf "%d %d\n", n, left }')
  echo "--pass $pass: $n object pixels, $left left of x = 35"
  (( n >= 20 && left == 0 )) || { echo "--pass $pass: not the added box alone"; failed=1; }
done
timeout 60 "$demo" pack.yub --size 64x64 --capture clones.ppm --pass clones --clones 9 > /dev/null 2>&1
[[ $? == 0 && -f clones.ppm ]] || { echo "--pass clones failed"; failed=1; }
"$demo" pack.yub --capture x.ppm --pass own --clones 3 2> err.txt
[[ $? == 2 ]] && grep -qF -- "--clones goes with --pass clones" err.txt || { echo "--clones without clones is not refused"; failed=1; }
"$demo" pack.yub --capture x.ppm --pass clones --clones 16385 2> /dev/null
[[ $? == 2 ]] || { echo "16385 clones are not refused"; failed=1; }
# Texels darker than the cleared white per 128-wide map of a capture.
darker() {  # picture width
  tail -c +$(( $(head -c 20 "$1" | head -n 3 | wc -c) + 1 )) "$1" | od -An -v -tu1 -w3 | awk -v w="$2" '
    { i = NR - 1 } $1 < 255 { n[int((i % w) / 128)]++ }
    END { for (k = 0; k < w / 128; k++) printf "%d ", n[k] + 0; printf "\n" }'
}
timeout 60 "$demo" pack.yub --size 64x64 --capture sunmap.ppm --eye 0,-3,-10 --target 0,0,0 --pass sunmap
[[ $? == 0 && -f sunmap.ppm ]] || { echo "--pass sunmap failed"; failed=1; }
head -c 15 sunmap.ppm | grep -q "128 128" || { echo "--pass sunmap: not a 128 x 128 map"; failed=1; }
read -r n < <(darker sunmap.ppm 128)
echo "--pass sunmap: $n texels nearer than the cleared map"
(( n >= 20 )) || { echo "--pass sunmap: the boxes are not in the map"; failed=1; }
[[ $(od -An -tu1 -j 15 -N 3 sunmap.ppm | tr -s ' ') == " 255 255 255" ]] || { echo "--pass sunmap: a corner is not white"; failed=1; }
timeout 60 "$demo" pack.yub --size 64x64 --capture faces.ppm --eye 0,-3,-10 --target 0,0,0 --pass facemaps:0
[[ $? == 0 && -f faces.ppm ]] || { echo "--pass facemaps:0 failed"; failed=1; }
read -r m0 m1 m2 m3 < <(darker faces.ppm 512)
echo "--pass facemaps:0: $m0 $m1 $m2 $m3 texels written in maps 0 to 3"
(( m0 == 0 && m1 == 0 && m2 == 0 && m3 >= 20 )) || { echo "--pass facemaps:0: the boxes are not in map 3 alone"; failed=1; }
"$demo" pack.yub --capture x.ppm --pass facemaps:5 2> err.txt
[[ $? == 1 ]] && grep -qF "no light 5" err.txt || { echo "facemaps of a missing light is not refused"; failed=1; }
for pass in point:0 point:0:shadows spot:0:0,1,0 spotmap:0:0,1,0:0; do
  timeout 60 "$demo" pack.yub --size 64x64 --capture light.ppm --eye 0,-3,-10 --target 0,0,0 --level 2 --pass $pass
  [[ $? == 0 && -f light.ppm ]] || { echo "--pass $pass failed"; failed=1; }
done
# The mirror and the dynamic lights over the lit pass: the pack has no water plane nor carried lights,
# so the frame is the lit pass's and the run ends well.
for pass in mirror dynamic; do
  timeout 60 "$demo" pack.yub --size 64x64 --capture $pass.ppm --eye 0,-3,-10 --target 0,0,0 --level 2 --pass $pass
  [[ $? == 0 && -f $pass.ppm ]] || { echo "--pass $pass failed"; failed=1; }
done
for pass in point:0:x spot:0 spotmap:0:0,1,0 point:2000; do
  "$demo" pack.yub --capture x.ppm --pass $pass 2> /dev/null
  [[ $? == 2 ]] || { echo "--pass $pass is not refused"; failed=1; }
done
exit $failed
