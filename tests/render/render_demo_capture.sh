#!/usr/bin/env bash
# render_demo on the plain frame pack (a box at the origin, a box beside it): through the plain
# display, seen from (0, -3, -10), the centre of the picture is the lit box in grey and the corners
# the cleared colour; the orbit camera's picture is not blank either. Then its refusals: a missing
# pack (status 1) and no pass (status 2).
#   render_demo_capture.sh RENDER_DEMO PACK_MAKER SCRIPT
set -u
demo=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
export LP_NUM_THREADS=0
"$maker" pack.yub "$script" 64 64 > /dev/null || { echo "the pack was not written"; exit 1; }
failed=0
pixel() { od -An -tu1 -j $(( 13 + ($2 * 64 + $1) * 3 )) -N 3 "$3"; }
timeout 60 "$demo" pack.yub --size 64x64 --capture placed.ppm --eye 0,-3,-10 --target 0,0,0 --pass plain
status=$?
[[ $status == 0 && -f placed.ppm ]] || { echo "placed camera: status $status, no picture"; exit 1; }
[[ $(head -c 13 placed.ppm) == $'P6\n64 64\n255' ]] || { echo "not a 64 x 64 picture"; failed=1; }
read -r r g b < <(pixel 32 32 placed.ppm)
echo "centre ($r, $g, $b)"
(( r == g && g == b && r >= 40 )) || { echo "the centre is not the grey box"; failed=1; }
for corner in "0 0" "63 0" "0 63" "63 63"; do
  read -r r g b < <(pixel $corner placed.ppm)
  (( r == 51 && g == 51 && b == 64 )) || { echo "corner ($corner) is ($r, $g, $b), not the cleared colour"; failed=1; }
done
timeout 60 "$demo" pack.yub --size 64x64 --capture orbit.ppm --pass plain || { echo "orbit camera failed"; exit 1; }
tail -c +14 orbit.ppm | od -An -v -tu1 -w3 | grep -qv '^ *51 *51 *64$' || { echo "the orbit picture is blank"; failed=1; }
"$demo" missing.yub --size 64x64 --capture x.ppm --pass plain 2> err.txt
[[ $? == 1 ]] && grep -qF '"missing.yub": no such file' err.txt || { echo "a missing pack is not refused"; failed=1; }
"$demo" pack.yub --capture x.ppm 2> err.txt
[[ $? == 2 ]] && grep -qF -- "--pass is needed" err.txt || { echo "no pass is not a usage error"; failed=1; }
exit $failed
