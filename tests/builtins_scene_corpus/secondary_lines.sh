#!/usr/bin/env bash
# A secondary scene's program names its own file in its run-time errors, as the main program does:
# the pack it came with, or "secondary scene N" for a program given as a text, and the line counted
# from 1 in that program.
#   secondary_lines.sh PLAYER PACKER CASE_FOLDER
set -u
player=$1 packer=$2 case=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$packer" "$case/scene.txt" "$dir/game/outer.yub" "$case/outer.txt" || exit 1
"$packer" "$case/scene.txt" "$dir/game/main.yub" "$case/main.txt" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" > out.txt 2> err.txt
status=$?
echo "status $status"; echo "--- standard error"; cat err.txt; echo "--- log"; cat red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
for where in err.txt red3a_log.txt; do
  grep -qF -- "game/outer.yub:7: In function OPEN: Indices are overpassing array boundary." "$where" ||
    { echo "$where does not name outer.yub's line 7"; exit 1; }
  grep -qxF -- "secondary scene 2:3: In function OPEN: Indices are overpassing array boundary." "$where" ||
    { echo "$where does not name the text's line 3"; exit 1; }
done
