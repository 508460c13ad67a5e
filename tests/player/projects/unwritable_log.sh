#!/usr/bin/env bash
# The player where its log cannot be written (a folder stands in the log's place, which even root
# cannot open as a file): the run goes on and ends with status 0, and standard error says once,
# with the log's path, that it cannot be written.
#   unwritable_log.sh PLAYER MAKE_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/red3a_log.txt"
printf 'main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/main.yub" "$script" > /dev/null || exit 1
cd "$dir"
SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir timeout 60 "$player" > out.txt 2> err.txt
status=$?
echo "status $status"; echo "--- standard error"; cat err.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
said=$(grep -cF "The log \"$dir/red3a_log.txt\" cannot be written" err.txt)
[[ $said == 1 ]] || { echo "expected the log named once on standard error, not $said times"; exit 1; }
