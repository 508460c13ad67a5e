#!/usr/bin/env bash
# target_capture.sh, and the program's log must end with the lines of a file (the player logs its
# effect names first).
#   logged_capture.sh EXPECTED_LOG PLAYER MAKE_PACK SCRIPT PROBE...
set -u
expected=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$(bash "$here/target_capture.sh" "$@")
status=$?
echo "$out"
[[ $status == 0 ]] || exit 1
logged=$(sed -n '/^--- log$/,$p' <<< "$out" | tail -n +2 | tail -n "$(wc -l < "$expected")")
[[ "$logged" == "$(cat "$expected")" ]] || { echo "--- expected log"; cat "$expected"; exit 1; }
