#!/bin/bash
# rzrun's listing of selection.rz over three boxes against its golden copy; then --in and --obj: the
# triangles written come back unchanged when read again.
set -euo pipefail
rzrun="$1"
data="$2"
pack="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --in "$data/three_boxes.obj" "$data/selection.rz" > "$work/listing.txt"
diff -u "$data/selection.golden" "$work/listing.txt"
"$rzrun" --in "$data/three_boxes.obj" --obj "$work/once.obj" - < /dev/null > /dev/null
"$rzrun" --in "$work/once.obj" --obj "$work/twice.obj" - < /dev/null > /dev/null
test "$(grep -c '^f ' "$work/once.obj")" -eq 36
diff -u <(grep -v '^o ' "$work/once.obj") <(grep -v '^o ' "$work/twice.obj")
# A pack loads into the scene the lines act on.
test "$(echo ALLWORLD | "$rzrun" --pack "$pack" - | grep -c '^world ')" -eq 2
# Unknown operations and a missing command line exit 2, a missing file 1.
set +e
"$rzrun" --op "nosuch 1" - < /dev/null > /dev/null 2>&1; test $? -eq 2 || exit 1
"$rzrun" --in "$work/missing.obj" - < /dev/null > /dev/null 2>&1; test $? -eq 1 || exit 1
"$rzrun" > /dev/null 2>&1; test $? -eq 2 || exit 1
echo "rzrun golden: ok"
