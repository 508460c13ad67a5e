#!/usr/bin/env bash
# Plays an example project with the real player on SDL's dummy driver, captures one frame and checks
# pixels of it.
#   capture_probes.sh PLAYER PROJECT_FOLDER FRAME PROBE...
# A PROBE is "x,y,r,g,b": the captured pixel at (x, y) must be within 3 of (r, g, b). The status must
# be 0; the output and the program's log are printed. The project folder (with its data/player.conf) is copied to a temporary folder first.
set -u
player=$1 project=$2 frame=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$project"/. "$dir"
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame "$frame" frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat out.txt; echo "--- log"; cat red3a_log.txt 2>/dev/null
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
read -r magic < <(head -c 2 frame.ppm)
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *}
header=$(( 3 + ${#size} + 1 + 4 ))
[[ $magic == P6 ]] || { echo "not a PPM"; exit 1; }
failed=0
for probe in "$@"; do
  IFS=, read -r x y r g b <<< "$probe"
  read -r pr pg pb < <(od -An -tu1 -j $(( header + (y * width + x) * 3 )) -N 3 frame.ppm)
  for pair in "$pr $r" "$pg $g" "$pb $b"; do
    set -- $pair
    d=$(( $1 - $2 )); d=${d#-}
    if (( d > 3 )); then echo "($x, $y) is ($pr, $pg, $pb), expected ($r, $g, $b)"; failed=1; break; fi
  done
done
exit $failed
