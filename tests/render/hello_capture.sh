#!/usr/bin/env bash
# Plays examples/hello with the real player on SDL's dummy driver and captures frame 10: the status is
# 0, the top corners show the backdrop (51, 51, 64) +-1, the bottom corners the grid's floor over it
# (+51 each channel) +-1, and a pure red pixel of the z = 0 axis lies within 2 pixels of the centre,
# where the default orbit looks at the axes' crossing.
#   hello_capture.sh PLAYER PROJECT_FOLDER
set -u
player=$1 project=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$project"/. "$dir"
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
pixel() { od -An -tu1 -j $(( header + ($2 * width + $1) * 3 )) -N 3 frame.ppm; }
near() {  # x y r g b: within 1 of the colour
  local p; read -r -a p < <(pixel "$1" "$2")
  for c in 0 1 2; do
    local want=$(( $3 + 0 )); [[ $c == 1 ]] && want=$4; [[ $c == 2 ]] && want=$5
    local d=$(( p[c] - want )); d=${d#-}
    (( d <= 1 )) || { echo "($1, $2) is (${p[*]}), expected ($3, $4, $5)"; return 1; }
  done
}
failed=0
near 0 0 51 51 64 || failed=1
near $(( width - 1 )) 0 51 51 64 || failed=1
near 0 $(( height - 1 )) 102 102 115 || failed=1
near $(( width - 1 )) $(( height - 1 )) 102 102 115 || failed=1
red=0
for dy in -2 -1 0 1 2; do
  for dx in -2 -1 0 1 2; do
    read -r r g b < <(pixel $(( width / 2 + dx )) $(( height / 2 + dy )))
    (( r > 200 && g < 60 && b < 60 )) && red=1
  done
done
(( red )) || { echo "no red pixel within 2 pixels of the centre"; failed=1; }
exit $failed
