#!/usr/bin/env bash
# Packs the forms script as a project's program, plays it with the real player on SDL's dummy driver
# and checks the captured third frame with forms_capture.py.
#   forms_capture.sh PLAYER MAKE_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
here=$(cd "$(dirname "$0")" && pwd)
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
python3 "$here/forms_capture.py" frame.ppm
