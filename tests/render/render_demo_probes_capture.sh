#!/usr/bin/env bash
# render_demo's captures on the plain frame pack (a box at the origin, the added box beside it at
# x = 3), each view drawn by the plain display: --pass probe:0,0,-5 writes the new 2048 x 2048 probe
# texture, whose pixel (2047, 1023) looks along +z at the world box (the map's longitude 0 turned by
# 180 degrees); --pass cubeprobe:0,0,-5 the 512 x 256 panorama, whose centre looks along -z and whose
# left and right edges along +z, at the box;
# --pass snapshot:0 the added box alone on black, 256 x 256, framed by the bound camera; --pass
# balls:200 a frame with ball pixels over the cleared colour. Malformed passes are usage errors and
# an added object the pack lacks is refused.
#   render_demo_probes_capture.sh RENDER_DEMO PACK_MAKER SCRIPT
set -u
demo=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export LP_NUM_THREADS=0
"$maker" pack.yub "$script" 64 64 > /dev/null || { echo "the pack was not written"; exit 1; }
failed=0
# The RGB of pixel (x, y) of a picture of width w (a header of "P6\nW H\n255\n").
pixel() {  # picture w x y
  local header; header=$(head -n 3 "$1" | wc -c)
  od -An -tu1 -j $(( header + ($4 * $2 + $3) * 3 )) -N 3 "$1" | tr -s ' ' | sed 's/^ //'
}
size() { head -n 2 "$1" | tail -n 1; }
for pass in probe:0,0,-5 cubeprobe:0,0,-5 snapshot:0 balls:200; do
  name=${pass%%:*}
  timeout 60 "$demo" pack.yub --size 64x64 --capture $name.ppm --pass $pass
  status=$?
  [[ $status == 0 && -f $name.ppm ]] || { echo "--pass $pass: status $status, no picture"; failed=1; }
done
[[ $(size probe.ppm) == "2048 2048" ]] || { echo "probe: not 2048 x 2048"; failed=1; }
[[ $(pixel probe.ppm 2048 2047 1023) != "0 0 0" ]] || { echo "probe: the box is not along +z"; failed=1; }
[[ $(pixel probe.ppm 2048 1023 1023) == "0 0 0" ]] || { echo "probe: something behind the probe"; failed=1; }
[[ $(size cubeprobe.ppm) == "512 256" ]] || { echo "cubeprobe: not 512 x 256"; failed=1; }
[[ $(pixel cubeprobe.ppm 512 0 128) != "0 0 0" ]] || { echo "cubeprobe: the box is not at the left edge"; failed=1; }
[[ $(pixel cubeprobe.ppm 512 511 128) != "0 0 0" ]] || { echo "cubeprobe: the box is not at the right edge"; failed=1; }
[[ $(pixel cubeprobe.ppm 512 256 128) == "0 0 0" ]] || { echo "cubeprobe: something behind the probe"; failed=1; }
[[ $(size snapshot.ppm) == "256 256" ]] || { echo "snapshot: not 256 x 256"; failed=1; }
[[ $(pixel snapshot.ppm 256 128 128) != "0 0 0" ]] || { echo "snapshot: the box is missing"; failed=1; }
balls=$(tail -c +14 balls.ppm | od -An -v -tu1 -w3 | awk '!($1 == 51 && $2 == 51 && $3 == 64) { n++ } END { print n + 0 }')
echo "--pass balls:200: $balls ball pixels"
(( balls >= 20 )) || { echo "balls: no balls drawn"; failed=1; }
"$demo" pack.yub --capture x.ppm --pass snapshot:7 2> err.txt
[[ $? == 1 ]] && grep -qF "no added object 7" err.txt || { echo "a missing added object is not refused"; failed=1; }
for pass in probe:1,2 cubeprobe: snapshot:-1 balls:0 balls:65537; do
  "$demo" pack.yub --capture x.ppm --pass $pass 2> /dev/null
  [[ $? == 2 ]] || { echo "--pass $pass is not refused"; failed=1; }
done
exit $failed
