#!/bin/bash
# surfacerun on the sphere 25-(x*x+y*y+z*z) at level 0.1 with cells of 0.5: 64^3 cells, a closed mesh
# (every edge run twice) centred near the origin; a formula that does not compile gives status 1.
set -u
run=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$run" "25-(x*x+y*y+z*z)" --level 0.1 --cell 0.5 --obj "$out/sphere.obj" > "$out/listing" || fail "status $?"
grep -qx "compiled 1" "$out/listing" || fail "not compiled: $(cat "$out/listing")"
grep -qx "cells 262144" "$out/listing" || fail "cells: $(cat "$out/listing")"
read -r _ vertices _ faces _ x y z < <(grep "^vertices" "$out/listing")
[ "$faces" -gt 1000 ] || fail "faces $faces"
awk -v x="$x" -v y="$y" -v z="$z" 'BEGIN { exit !(x*x + y*y + z*z < 0.01) }' || fail "position $x $y $z"
[ "$(grep -c '^v ' "$out/sphere.obj")" -eq "$vertices" ] || fail "obj vertices"
[ "$(grep -c '^f ' "$out/sphere.obj")" -eq "$faces" ] || fail "obj faces"
# Closed: every undirected edge belongs to two faces.
awk '/^f / { for (i = 2; i <= 4; ++i) { split($i, a, "/"); v[i] = a[1] }
             for (i = 2; i <= 4; ++i) { p = v[i]; q = v[i == 4 ? 2 : i + 1]; k = p < q ? p "-" q : q "-" p; e[k]++ } }
     END { for (k in e) if (e[k] != 2) exit 1 }' "$out/sphere.obj" || fail "open edges"
# Every vertex within 0.02 of the radius sqrt(24.9).
awk '/^v / { r = sqrt($2*$2 + $3*$3 + $4*$4); if (r < 4.97 || r > 5.01) exit 1 }' "$out/sphere.obj" || fail "radius"

"$run" "nosuch(x)" > "$out/bad" 2> "$out/bad_errors"
[ $? -eq 1 ] || fail "a bad formula must end with status 1"
grep -qx "compiled 0" "$out/bad" || fail "bad formula listing"
[ -s "$out/bad_errors" ] || fail "no error text"
echo OK
