#!/usr/bin/env bash
# Every fenced example of the given pages (docs/language.md, docs/scenes.md, docs/builtins.md)
# marked "script" is a whole program: each is compiled and run for one frame by scriptrun, and must
# end with status 0 and write nothing to standard error (no compile error, no run-time error). Each
# page must hold at least one.
#   language_examples.sh SCRIPTRUN PAGE.md...
set -u
# No sound device is needed to run an example: sound plays into nothing.
export SDL_AUDIODRIVER=dummy
scriptrun=$1
shift
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
for doc in "$@"; do
  page=$(basename "$doc" .md)
  awk -v dir="$dir" -v page="$page" '
    /^```script$/ { n++; file = sprintf("%s/%s-example%02d.txt", dir, page, n); inside = 1; next }
    /^```/ { inside = 0; next }
    inside { print > file }
  ' "$doc"
  ls "$dir/$page"-example*.txt > /dev/null 2>&1 || { echo "no script examples in $doc"; exit 1; }
done
count=0 failures=0
for example in "$dir"/*-example*.txt; do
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
echo "$count examples, $failures failed"
[[ $failures == 0 ]]
