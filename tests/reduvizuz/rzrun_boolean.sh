#!/bin/bash
# rzrun's booleans on two overlapping unit boxes (the second moved by 0.5, 0.25, 0.25): ADD, SUB and
# WAZABOOL against their golden listing (objects, counts, signed volumes: ADD's two halves sum to the
# union's 1.71875, SUB's to the intersection's 0.28125, WAZABOOL's two parts of A to A's 1).
set -euo pipefail
rzrun="$1"
data="$2"
for op in "boolean add" "boolean sub" "boolean waza"; do
    echo "# $op"
    "$rzrun" --in "$data/two_boxes.obj" --op "$op" - < /dev/null
done | diff -u "$data/boolean.golden" -
echo "rzrun boolean: ok"
