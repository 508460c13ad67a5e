#!/bin/bash
# rzrun's EXTRUSION on a 2 x 2 x 2 cube (box.obj): the two faces of the z = -1 side marked, extruded and
# pulled out by h = 0.5 with the CTRL step (a quarter of its middle value along the vertex normal, which
# points into the solid in this mesh's convention, hence -4h), give an OBJ that is closed (by position,
# every directed edge met once and its reverse once) and whose signed volume is 8 + 4h = 10.
set -euo pipefail
rzrun="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --in "$data/box.obj" --op "markface 0" --op "markface 1" --op extrude --op "nudge 0 -2 0" \
    --obj "$work/out.obj" > "$work/out.txt"
grep -q '^world 0 "box" .* volume 10$' "$work/out.txt"
awk '/^v /{n++; key[n]=$2" "$3" "$4; x[n]=$2; y[n]=$3; z[n]=$4}
     /^f /{split($2,a,"/"); split($3,b,"/"); split($4,c,"/");
           A=key[a[1]]; B=key[b[1]]; C=key[c[1]];
           e[A"|"B]++; e[B"|"C]++; e[C"|"A]++;
           i=a[1]; j=b[1]; k=c[1];
           vol += (x[i]*(y[j]*z[k]-z[j]*y[k]) - y[i]*(x[j]*z[k]-z[j]*x[k]) + z[i]*(x[j]*y[k]-y[j]*x[k])) / 6}
     END{for (d in e) {split(d,p,"|"); if (e[d] != 1 || e[p[2]"|"p[1]] != 1) {print "open edge " d; exit 1}}
         if (vol < 9.999 || vol > 10.001) {print "volume " vol; exit 1}}' "$work/out.obj"
echo "rzrun extrude: ok"
