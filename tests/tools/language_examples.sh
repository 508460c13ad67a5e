#!/usr/bin/env bash
# Every fenced example of docs/language.md marked "script" is a whole program: each is compiled and
# run for one frame by scriptrun, and must end with status 0 and write nothing to standard error
# (no compile error, no run-time error).
#   language_examples.sh SCRIPTRUN LANGUAGE.md
set -u
scriptrun=$1 doc=$2
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
awk -v dir="$dir" '
  /^```script$/ { n++; file = sprintf("%s/example%02d.txt", dir, n); inside = 1; next }
  /^```/ { inside = 0; next }
  inside { print > file }
' "$doc"
count=0 failures=0
for example in "$dir"/example*.txt; do
  [[ -f $example ]] || continue
  count=$((count + 1))
  (cd "$dir" && "$scriptrun" "$example" --frames 1 --quiet > "$dir/out" 2> "$dir/err")
  status=$?
  if [[ $status != 0 || -s $dir/err ]]; then
    echo "FAIL: $(basename "$example") (status $status):"
    cat -n "$example"
    cat "$dir/err"
    failures=$((failures + 1))
  fi
done
[[ $count -gt 0 ]] || { echo "no script examples in $doc"; exit 1; }
echo "$count examples, $failures failed"
[[ $failures == 0 ]]
