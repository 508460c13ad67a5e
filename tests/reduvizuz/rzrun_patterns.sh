#!/bin/bash
# rzrun's replication patterns on a centred 2-unit box (box.obj), the box itself the source:
# POPULATED side 4 lists the copies the shuffle model of the RzPatterns test predicts (populated.golden,
# checked against that model by RzPatterns.PopulatedFollowsTheShuffleModel); GRID 1 0 0 50 places three
# copies at x = -3, 0, 3.
set -euo pipefail
rzrun="$1"
data="$2"
"$rzrun" --in "$data/box.obj" --op "populated 4 66 10 0" | grep '^placed' | diff -u "$data/populated.golden" -
grid=$("$rzrun" --in "$data/box.obj" --op "grid 1 0 0 50" | grep '^placed')
expected="placed 0 position -3 0 0 rotation 0 0 0 scale 1
placed 1 position 0 0 0 rotation 0 0 0 scale 1
placed 2 position 3 0 0 rotation 0 0 0 scale 1"
[ "$grid" = "$expected" ] || { echo "grid: got"; echo "$grid"; exit 1; }
echo "rzrun patterns: ok"
