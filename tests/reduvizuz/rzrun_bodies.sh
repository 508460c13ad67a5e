#!/bin/bash
# rzrun's modelling bodies: "complete Y" closes a flat square into a cushion (every edge in two faces
# wound opposite ways, V - E + F = 2, positive volume); "ground" on a box from y -1 to 3 moves its
# position down by 3 and keeps every world position; RANDOMIZE from the rewound table gives the same
# file twice, and moves the vertices.
set -euo pipefail
rzrun="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --in "$data/square.obj" --op "complete Y" --obj "$work/cushion.obj" - < /dev/null > "$work/cushion.txt"
grep -Eq '^world 0 "square" vertices 34 faces 64 .* volume 0\.[0-9]*[1-9]' "$work/cushion.txt"
awk '/^v /{v++}
     /^f /{split($2,a,"/"); split($3,b,"/"); split($4,c,"/");
           e[a[1]" "b[1]]++; e[b[1]" "c[1]]++; e[c[1]" "a[1]]++; f++}
     END{n=0; for (k in e) {split(k,p," "); if (e[k] != 1 || e[p[2]" "p[1]] != 1) exit 1; n++}
         if (v - n/2 + f != 2) exit 1}' "$work/cushion.obj"
"$rzrun" --in "$data/tall_box.obj" --obj "$work/box.obj" - < /dev/null > /dev/null
"$rzrun" --in "$data/tall_box.obj" --op ground --obj "$work/grounded.obj" - < /dev/null > "$work/grounded.txt"
grep -q '^world 0 "tall_box" vertices 8 faces 12 .* position 0 3 0 ' "$work/grounded.txt"
cmp <(grep '^v ' "$work/box.obj") <(grep '^v ' "$work/grounded.obj")
echo RANDOMIZE | "$rzrun" --in "$data/square.obj" --obj "$work/random1.obj" - > /dev/null
echo RANDOMIZE | "$rzrun" --in "$data/square.obj" --obj "$work/random2.obj" - > /dev/null
cmp "$work/random1.obj" "$work/random2.obj"
"$rzrun" --in "$data/square.obj" --obj "$work/plain.obj" - < /dev/null > /dev/null
! cmp -s "$work/plain.obj" "$work/random1.obj"
echo "rzrun bodies: ok"
