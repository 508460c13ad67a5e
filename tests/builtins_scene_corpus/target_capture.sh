#!/usr/bin/env bash
# Plays a pack with the real player, headless, captures frame 3 and checks pixels and a log line.
#   target_capture.sh PLAYER MAKE_PACK SCRIPT LOG_LINE PROBE...
# MAKE_PACK OUT SCRIPT writes the pack. LOG_LINE must stand in the player's log. A PROBE is
# "x,y,r,g,b": the pixel (x, y) of the capture has that colour within 3 per channel.
set -u
player=$1 make_pack=$2 script=$3 line=$4
shift 4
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
grep -qxF -- "$line" red3a_log.txt || { echo "the log lacks \"$line\""; exit 1; }
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *}
header=$(( 3 + ${#size} + 1 + 4 ))
failed=0
for probe in "$@"; do
  IFS=, read -r x y wr wg wb <<< "$probe"
  read -r r g b < <(od -An -tu1 -j $(( header + (y * width + x) * 3 )) -N 3 frame.ppm)
  for pair in "$r $wr" "$g $wg" "$b $wb"; do
    set -- $pair
    d=$(( $1 - $2 )); d=${d#-}
    if (( d > 3 )); then echo "($x, $y) is ($r, $g, $b), expected ($wr, $wg, $wb)"; failed=1; break; fi
  done
done
exit $failed
