#!/bin/bash
# rzrun on transforms.rz (ADD CUBE 2 2 2, MOVETO 1 2 3, ROT Y 30, TPOSX ++, SCALE MUL 1.5, SPOSY): every
# vertex written to the OBJ file is one of the eight corners this script computes in double precision
# (corners (+-1.5, +-1.6, +-1.5), turned by 30 degrees about Y as row vectors, moved to (0, 2, 3)), within
# 1e-5, and every corner is met.
set -euo pipefail
rzrun="$1"
data="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$rzrun" --obj "$work/out.obj" "$data/transforms.rz" > "$work/out.txt"
grep -q '^world 0 "OBJ" vertices 24 faces 12 kind 0 .* position 0 2 3 rotation 0 30 0 ' "$work/out.txt"
awk 'BEGIN{a = atan2(0, -1) / 6; c = cos(a); s = sin(a); n = 0
           for (i = 0; i < 8; i++) {x = (i % 2 ? 1.5 : -1.5); y = (int(i / 2) % 2 ? 1.6 : -1.6); z = (int(i / 4) ? 1.5 : -1.5)
             ex[i] = x * c - z * s; ey[i] = y + 2; ez[i] = x * s + z * c + 3; hit[i] = 0}}
     /^v /{found = -1
           for (i = 0; i < 8; i++) {dx = $2 - ex[i]; dy = $3 - ey[i]; dz = $4 - ez[i]
             if (dx < 0) dx = -dx; if (dy < 0) dy = -dy; if (dz < 0) dz = -dz
             if (dx <= 1e-5 && dy <= 1e-5 && dz <= 1e-5) found = i}
           if (found < 0) {print "unexpected vertex " $0; exit 1}
           hit[found]++; n++}
     END{if (n != 24) {print "vertices " n; exit 1}
         for (i = 0; i < 8; i++) if (hit[i] != 3) {print "corner " i " met " hit[i] " times"; exit 1}}' "$work/out.obj"
echo "rzrun transforms: ok"
