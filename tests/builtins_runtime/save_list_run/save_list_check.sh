#!/usr/bin/env bash
# Plays save_list_run/script.txt with the real player, headless: it saves a gradient as PNG and TGA,
# writes a compressed text with blockWrite and lists the TXT files of a folder it made. The checker
# reads the files back with libpng and zlib and lists the folder itself.
#   save_list_check.sh PLAYER MAKE_PACK SCRIPT CHECKER
set -u
player=$1 make_pack=$2 script=$3 checker=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" > run.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat run.txt; echo "--- log"; tail -3 red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
line=$(grep -o 'packed [0-9]* listed [0-9]*' red3a_log.txt | tail -1)
[[ -n $line ]] || { echo "the script logged no results"; exit 1; }
"$checker" "$dir/game" "$line"
