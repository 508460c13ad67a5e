#!/bin/bash
# rzrun's MERGE and CUT LOCAL on 2-unit exterior cubes, checked apart from the code: MERGE of two
# disjoint cubes gives one "MERGED" object holding both volumes; CUT LOCAL of a welded cube by a welded
# cube overlapping one corner keeps only faces whose centroids lie outside the cutter's box (the cutter
# spans -1 .. 1 on every axis, the cut cube -2 .. 0), and an unwelded cutter leaves the cube whole.
set -euo pipefail
rzrun="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'ADD CUBE 2 2 2\nSETEXTERIOR\nADD CUBE 2 2 2\nSETEXTERIOR\nTPOSX ++\nTPOSX ++\nTPOSX ++\nTPOSX ++\nTPOSX ++\nMERGE\n' > "$work/merge.rz"
"$rzrun" "$work/merge.rz" > "$work/merge.txt"
grep -q '^world 0 "MERGED" vertices 48 faces 24 kind 2 .* volume 16$' "$work/merge.txt"
! grep -q '^world 1 ' "$work/merge.txt"

cube='ADD CUBE 2 2 2\nSETEXTERIOR\n'
printf "${cube}LINEARMESH\n${cube}LINEARMESH\nTPOSX ++\nTPOSY ++\nTPOSZ ++\nCUT LOCAL\n" > "$work/cut.rz"
"$rzrun" --obj "$work/cut.obj" "$work/cut.rz" > "$work/cut.txt"
grep -q '^world 1 "OBJ" vertices [0-9]* faces [0-9]* kind 2 .* position -1 -1 -1 ' "$work/cut.txt"
! grep -q '^world 1 "OBJ" vertices 8 faces 12 ' "$work/cut.txt"
# Faces of the cut object (the second group): none with its centroid inside the cutter's box.
awk '/^o /{g++} /^v /{n++; x[n]=$2; y[n]=$3; z[n]=$4}
     /^f / && g == 2 {split($2,a,"/"); split($3,b,"/"); split($4,c,"/"); f++;
       cx=(x[a[1]]+x[b[1]]+x[c[1]])/3; cy=(y[a[1]]+y[b[1]]+y[c[1]])/3; cz=(z[a[1]]+z[b[1]]+z[c[1]])/3;
       if (cx > -0.999 && cx < 0.999 && cy > -0.999 && cy < 0.999 && cz > -0.999 && cz < 0.999) bad++}
     END{if (f < 12 || bad > 0) exit 1}' "$work/cut.obj"

printf "${cube}${cube}TPOSX ++\nTPOSY ++\nTPOSZ ++\nCUT LOCAL\n" > "$work/open.rz"
"$rzrun" "$work/open.rz" | grep -q '^world 1 "OBJ" vertices 24 faces 12 kind 2 .* volume 8$'
echo "rzrun merge and cut: ok"
