#!/usr/bin/env bash
# Plays examples/hello with the real player on SDL's dummy driver and captures frame 10: the status is
# 0 and, the environment switch being on from the run's start, the whole frame's environment sphere
# covers the backdrop and the grid: every corner shows the sky image (blue above red and green, at
# least 150), none the backdrop (51, 51, 64).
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
failed=0
sky() {  # x y
  local p; read -r -a p < <(pixel "$1" "$2")
  (( p[2] >= 150 && p[2] >= p[0] && p[2] >= p[1] )) || { echo "($1, $2) is (${p[*]}), not the sky"; return 1; }
}
sky 0 0 || failed=1
sky $(( width - 1 )) 0 || failed=1
sky 0 $(( height - 1 )) || failed=1
sky $(( width - 1 )) $(( height - 1 )) || failed=1
exit $failed
