#!/usr/bin/env bash
# builtin_docs holds the entries to the rows: an entry for a declaration the table has not, an
# argument its declaration has not, or one declaration given twice is refused with its file and
# line; a good entry is accepted and counted, and with --complete the rows without an entry fail.
#   builtin_docs_refusals.sh BUILTIN_DOCS AREAS.txt SRC_FOLDER
set -u
tool=$1 areas=$2 src=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
run() {  # NAME EXPECTED_STATUS EXPECTED_TEXT ENTRY_TEXT
  mkdir -p "$dir/$1"
  printf '%s\n' "$4" > "$dir/$1/a.txt"
  out=$("$tool" "$dir/out.md" "$areas" "$src" "$dir/$1" 2>&1)
  status=$?
  if [[ $status != "$2" || $out != *"$3"* ]]; then
    echo "FAIL: $1: status $status, output:"; echo "$out"; failures=$((failures + 1))
  fi
}
good=$'area Lights and shadows\n\n@ int setShadows(int on)\nTurns shadows on.\non: 1 for shadows.\n= 0.'
run good 0 "1 of " "$good"
run no_row 1 "a.txt:3: \"int setShadows(int off)\" is no row" $'area Lights and shadows\n\n@ int setShadows(int off)\nTurns shadows on.'
run no_argument 1 "a.txt:6: \"int setShadows(int on)\" has no argument \"onoff\"" \
  $'area Lights and shadows\n\n@ int setShadows(int on)\nTurns shadows on.\non: 1 for shadows.\nonoff: 1 for shadows.'
run twice 1 "has an entry already" "$good"$'\n\n@ int setShadows(int on)\nAgain.'
run no_area 1 "names the area \"Nowhere\"" $'area Nowhere\n\n@ int setShadows(int on)\nTurns shadows on.'
# With --complete a row without an entry fails and the rows are listed.
out=$("$tool" "$dir/out.md" "$areas" "$src" "$dir/good" --missing --complete 2>&1)
status=$?
if [[ $status != 1 || $out != *"rows have no entry"* || $out != *"int setAmbient(vector ambient)"* ]]; then
  echo "FAIL: complete: status $status, output:"; echo "$out" | tail -3; failures=$((failures + 1))
fi
[[ $failures == 0 ]] && echo "builtin_docs refusals: all checks passed"
exit "$failures"
