#!/usr/bin/env bash
# Plays a pack with the real player, headless, captures frame 3 (the first of LOOP, after the loading
# screen and OPEN's frame) and checks height-map pixels.
#   heightmap_capture.sh PLAYER MAKE_PACK SCRIPT PROBE...
# MAKE_PACK OUT SCRIPT writes the pack. A PROBE is "c,dx,dy,V" (a pixel dx, dy from the frame's
# centre) or "a,x,y,V" (absolute); V is "clear" (the pixel is (51, 102, 153) within 3) or the packed
# value 255 B + G of the height (red 0, within one 16-bit step).
set -u
player=$1 make_pack=$2 script=$3
shift 3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame 3 frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat out.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
read -r magic < <(head -c 2 frame.ppm)
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *}
height=${size#* }
header=$(( 3 + ${#size} + 1 + 4 ))
[[ $magic == P6 ]] || { echo "not a PPM"; exit 1; }
failed=0
for probe in "$@"; do
  IFS=, read -r kind x y want <<< "$probe"
  if [[ $kind == c ]]; then x=$(( width / 2 + x )); y=$(( height / 2 + y )); fi
  read -r r g b < <(od -An -tu1 -j $(( header + (y * width + x) * 3 )) -N 3 frame.ppm)
  if [[ $want == clear ]]; then
    for pair in "$r 51" "$g 102" "$b 153"; do
      set -- $pair
      d=$(( $1 - $2 )); d=${d#-}
      if (( d > 3 )); then echo "($x, $y) is ($r, $g, $b), expected the clear colour"; failed=1; break; fi
    done
  else
    v=$(( 255 * b + g )); d=$(( v - want )); d=${d#-}
    if (( r != 0 || d > 1 )); then echo "($x, $y) is ($r, $g, $b): value $v, expected $want"; failed=1; fi
  fi
done
exit $failed
