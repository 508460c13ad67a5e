#!/bin/bash
# formsrun on the two overlapping squares: the union's eight points and the subtraction's six, the
# thirds and the clean-up of one file; a file that does not read gives status 1.
set -u
run=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

printf -- '-1 -1\n1 -1\n1 1\n-1 1\n' > "$out/a.txt"
printf '0 0\n2 0\n\n2 2\n0 2\n' > "$out/b.txt"
printf '0 0\n1 0\n2 0\n2 1\n' > "$out/line.txt"

[ "$("$run" union "$out/a.txt" "$out/b.txt" | tr '\n' ' ')" = "-1 -1 1 -1 1 0 2 0 2 2 0 2 0 1 -1 1 " ] || fail "union"
[ "$("$run" sub "$out/a.txt" "$out/b.txt" | tr '\n' ' ')" = "-1 -1 1 -1 1 0 0 0 0 1 -1 1 " ] || fail "sub"
[ "$("$run" clean "$out/line.txt" | tr '\n' ' ')" = "0 0 2 0 2 1 " ] || fail "clean"
[ "$("$run" thirds "$out/a.txt" | wc -l)" -eq 8 ] || fail "thirds"

printf '1 2\nnot a point\n' > "$out/bad.txt"
"$run" union "$out/a.txt" "$out/bad.txt" > /dev/null 2> "$out/err"
[ $? -eq 1 ] || fail "a bad line must end with status 1"
grep -q "line 2" "$out/err" || fail "error text: $(cat "$out/err")"
"$run" clean "$out/missing.txt" > /dev/null 2>&1
[ $? -eq 1 ] || fail "a missing file must end with status 1"
echo OK
