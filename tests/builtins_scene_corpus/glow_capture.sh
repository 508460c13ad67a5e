#!/usr/bin/env bash
# Plays a pack with the real player, headless, captures frame 3 and checks a halo along one row: from
# x0 to x1 on row y the red channel never rises (by more than 2), starts at least 200 (the glowing
# square), ends at the background's 0 (within 3), and some pixel between lies well inside (20 .. 235):
# the brightness falls off with the distance instead of stopping at the square's edge. The program's
# log must end with the line LOGGED.
#   glow_capture.sh PLAYER MAKE_PACK SCRIPT X0 X1 Y LOGGED
set -u
player=$1 make_pack=$2 script=$3 x0=$4 x1=$5 y=$6 logged=$7
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame 3 frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat out.txt; echo "--- log"; cat red3a_log.txt 2>/dev/null
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
read -r magic < <(head -c 2 frame.ppm)
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *}
header=$(( 3 + ${#size} + 1 + 4 ))
[[ $magic == P6 ]] || { echo "not a PPM"; exit 1; }
reds=()
for (( x = x0; x <= x1; ++x )); do
  read -r r _ < <(od -An -tu1 -j $(( header + (y * width + x) * 3 )) -N 1 frame.ppm)
  reds+=("$r")
done
echo "--- row $y from $x0: ${reds[*]}"
failed=0
[[ $(tail -n 1 red3a_log.txt 2>/dev/null) == "$logged" ]] || { echo "the log does not end with $logged"; failed=1; }
(( reds[0] >= 200 )) || { echo "the square is not bright at $x0"; failed=1; }
(( reds[${#reds[@]} - 1] <= 3 )) || { echo "no background at $x1"; failed=1; }
between=0
for (( i = 1; i < ${#reds[@]}; ++i )); do
  if (( reds[i] > reds[i - 1] + 2 )); then echo "brighter again at $(( x0 + i ))"; failed=1; fi
  if (( reds[i] >= 20 && reds[i] <= 235 )); then between=$(( between + 1 )); fi
done
(( between >= 16 )) || { echo "only $between pixels of halo"; failed=1; }
exit $failed
