#!/usr/bin/env bash
# A program that executeYUB loads is named by its own file in its messages: reload_lines/first.txt
# loads second.yub, whose line 9 indexes outside its array; the log and standard error must name
# second.yub:9, never the first program's file.
#   reload_lines.sh PLAYER MAKE_PACK FOLDER
set -u
player=$1 make_pack=$2 folder=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/first.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/first.yub" "$folder/first.txt" --check || exit 1
"$make_pack" "$dir/game/second.yub" "$folder/second.txt" --check || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" > out.txt 2> err.txt
status=$?
echo "status $status"; echo "--- standard error"; cat err.txt; echo "--- log"; cat red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
expect="game/second.yub:9: In function OPEN: Indices are overpassing array boundary."
for where in err.txt red3a_log.txt; do
  grep -qF -- "$expect" "$where" || { echo "$where does not name second.yub's line 9"; exit 1; }
  ! grep -qF "first.yub:" "$where" || { echo "$where names the first program's file"; exit 1; }
done
