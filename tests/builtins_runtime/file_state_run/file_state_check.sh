#!/usr/bin/env bash
# Plays a pack carrying data.txt with the real player, headless. Its script copies the file line by
# line (fileGetS, filePutS) into out.txt, saves its globals packed, changes and restores them and
# logs them. out.txt must hold the lines the reading rules give (a run of CR and LF is one break, a
# leading break an empty first line, the last line whole, reads past the end empty), each ended by
# CR LF, and the log the script's constants.
#   file_state_check.sh PLAYER MAKE_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
printf '\r\nfirst\r\n\r\nsecond\r\r\rthird\n\n\r\n  fourth  ' > "$dir/data.txt"
"$make_pack" "$dir/game/main.yub" "$script" "$dir/data.txt" || exit 1
# The lines by the reading rules, then empty lines for the reads past the end: seven in all.
mapfile -t lines < <(tr '\r' '\n' < "$dir/data.txt" | tr -s '\n')
while (( ${#lines[@]} < 7 )); do lines+=(""); done
expected=$(printf '%s\r\n' "${lines[@]:0:7}" | od -An -tx1)
rm "$dir/data.txt"
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" > run.txt 2>&1
status=$?
echo "status $status"; echo "--- output"; cat run.txt; echo "--- log"; tail -3 red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
out=$(find "$dir" -name out.txt | head -1)
[[ -n $out ]] || { echo "no out.txt written"; exit 1; }
got=$(od -An -tx1 "$out")
[[ $got == "$expected" ]] || { echo "out.txt:"; od -c "$out"; echo "expected:"; echo "$expected"; exit 1; }
grep -qx "state 0 7 2.500000 runner 4 5 6" red3a_log.txt || { echo "the restored globals were not logged"; exit 1; }
echo "out.txt and the restored globals as expected"
