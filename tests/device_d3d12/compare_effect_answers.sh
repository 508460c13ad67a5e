#!/usr/bin/env bash
# Each effect script through two device demos' --effect answer: both must answer the same line,
# "effect: compiled, ..." with status 0 for a script that compiles and an error line with status 1 for
# one under an "errors" folder.
#   compare_effect_answers.sh REFERENCE_DEMO DEMO SCRIPT...
set -u
reference=$1 demo=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
for script in "$@"; do
  timeout 120 "$reference" --effect "$script" --log "$dir/reference.log" > "$dir/reference.txt" 2>&1
  a=$?
  timeout 120 "$demo" --effect "$script" --log "$dir/demo.log" > "$dir/demo.txt" 2>&1
  b=$?
  answer=$(head -1 "$dir/demo.txt")
  compiled=0
  [[ $answer == "effect: compiled, "* ]] && compiled=1
  expected=1 status=0
  [[ $script == */errors/* ]] && expected=0 status=1
  if [[ $a != "$status" || $b != "$status" ]]; then
    echo "$script: status $a and $b, expected $status"; cat "$dir/demo.txt"; failed=1
  elif ! diff "$dir/reference.txt" "$dir/demo.txt" > "$dir/diff.txt"; then
    echo "$script: the answers differ"; cat "$dir/diff.txt"; failed=1
  elif [[ $compiled != "$expected" ]]; then
    echo "$script: \"$answer\""; failed=1
  else
    echo "$script: $answer"
  fi
done
exit $failed
