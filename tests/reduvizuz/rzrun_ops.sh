#!/bin/bash
# rzrun's mesh operations on the focused object: "double" on a two-triangle plane adds a reversed twin
# of each face on four new vertices; "weld" of a cube whose triangles own their corners leaves the 8
# corners of an exact weld.
set -euo pipefail
rzrun="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --in "$data/plane.obj" --op markall --op double --obj "$work/double.obj" > "$work/double.txt"
grep -q '^world 0 "plane" vertices 8 faces 4 ' "$work/double.txt"
# Each face's normal (y of the cross product, the plane lies in y = 0): the twins' are the negation.
awk '/^v /{n++; x[n]=$2; z[n]=$4}
     /^f /{split($2,a,"/"); split($3,b,"/"); split($4,c,"/");
           ny[++f]=(z[b[1]]-z[a[1]])*(x[c[1]]-x[a[1]])-(x[b[1]]-x[a[1]])*(z[c[1]]-z[a[1]])}
     END{if (f != 4) exit 1; for (i = 1; i <= 2; i++) if (ny[i] == 0 || ny[i] != -ny[i+2]) exit 1}' "$work/double.obj"
"$rzrun" --in "$data/split_cube.obj" --op weld - < /dev/null | grep -q '^world 0 "split_cube" vertices 8 faces 12 '
# The mesh passes on the welded cube: nine and four sub-faces per face; the simplifier down to half
# the faces; a plane through the middle gives two closed halves of half the volume each, a plane that
# misses gives the copy alone.
"$rzrun" --in "$data/split_cube.obj" --op weld --op nurbs - < /dev/null | grep -q '^world 0 "split_cube" vertices [0-9]* faces 108 '
"$rzrun" --in "$data/split_cube.obj" --op weld --op nurbslow - < /dev/null | grep -q '^world 0 "split_cube" vertices [0-9]* faces 48 '
"$rzrun" --in "$data/split_cube.obj" --op weld --op nurbs --op "simplify 50" - < /dev/null | grep -q '^world 0 "split_cube" vertices [0-9]* faces 54 '
"$rzrun" --in "$data/split_cube.obj" --op weld --op "splitplane 0.5 0.5 0.5 1 0 0" - < /dev/null > "$work/split.txt"
grep -q '^world 0 "split_cube" .* position 0.25 0.5 0.5 .* volume 0.5$' "$work/split.txt"
grep -q '^world 1 "split_cube" .* position 0.75 0.5 0.5 .* volume 0.5$' "$work/split.txt"
"$rzrun" --in "$data/split_cube.obj" --op "splitplane 5 0.5 0.5 1 0 0" - < /dev/null > "$work/miss.txt"
grep -q '^world 0 "split_cube" vertices 36 faces 12 .* volume 1$' "$work/miss.txt"
! grep -q '^world 1 ' "$work/miss.txt"
echo "rzrun ops: ok"
