#!/bin/bash
# rzrun's mapping bodies: "paradize" on a UV sphere leaves every texture coordinate in [0, 1] x [0, 1];
# "paradizeatlas" on seven separate boxes (one object; box k at x = 4k) puts each box's coordinates in
# its own cell of the 3 x 3 atlas, (k mod 3, k div 3).
set -euo pipefail
rzrun="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --in "$data/sphere.obj" --op paradize --obj "$work/sphere.obj" > /dev/null
awk '/^vt /{n++; if (!($2 >= 0 && $2 <= 1 && $3 >= 0 && $3 <= 1)) {print "outside: " $0; exit 1}}
     END{if (n == 0) exit 1}' "$work/sphere.obj"
"$rzrun" --in "$data/seven_boxes.obj" --op paradizeatlas --obj "$work/seven.obj" > /dev/null
awk -v eps=0.00001 '/^v /{n++; box[n] = int(($2 + 2) / 4)}
     /^vt /{m++; k = box[m]; c = k % 3; d = int(k / 3);
            if ($2 < c / 3 - eps || $2 > (c + 1) / 3 + eps || $3 < d / 3 - eps || $3 > (d + 1) / 3 + eps) {
                print "box " k " outside its cell: " $0; exit 1}}
     END{if (m != 56) {print "vertices " m; exit 1}}' "$work/seven.obj"
echo "rzrun mapping: ok"
