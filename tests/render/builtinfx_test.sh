#!/bin/bash
# Checks builtinfx's listing, printing, drawing and refusals: builtinfx_test.sh PATH_TO_BUILTINFX
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
export LP_NUM_THREADS=0
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

"$tool" --list >"$work/names" || fail "--list status"
[ "$(wc -l <"$work/names")" = 128 ] || fail "--list: $(wc -l <"$work/names") names"
[ "$(head -1 "$work/names")" = EFFECT_SCRIPT_SHADER_POINTCLOUD_SHADOWS ] || fail "--list: first name"
[ "$(tail -1 "$work/names")" = EFFECT_SCRIPT_AMBIENT_MORPH_FOURTY ] || fail "--list: last name"

"$tool" --print EFFECT_SCRIPT_FLAT >"$work/flat.fx" || fail "--print status"
head -2 "$work/flat.fx" | tr '\t' ' ' | tr '\n' '|' | grep -qx '\[VERTEXFORMAT\]| XYZ NORMAL TEX0|' || fail "--print text"
[ "$(tail -1 "$work/flat.fx")" = "[END]" ] || fail "--print end"
"$tool" --print NO_SUCH_EFFECT >/dev/null 2>&1; [ $? = 1 ] || fail "unknown name not refused"
"$tool" >/dev/null 2>&1; [ $? = 2 ] || fail "no action not a usage error"

# A 4 x 4 texture of (200, 100, 50) on the flat effect fills an 8 x 6 picture with that colour.
printf 'P6\n4 4\n255\n' >"$work/tex.ppm"
for _ in $(seq 16); do printf '\310\144\062' >>"$work/tex.ppm"; done
"$tool" --draw EFFECT_SCRIPT_FLAT --size 8x6 --texture "Tex=$work/tex.ppm" --capture "$work/out.ppm" \
    || fail "--draw status"
expected="$work/expected.ppm"
printf 'P6\n8 6\n255\n' >"$expected"
for _ in $(seq 48); do printf '\310\144\062' >>"$expected"; done
cmp -s "$work/out.ppm" "$expected" || fail "--draw picture"
"$tool" --draw EFFECT_SCRIPT_FLAT --size 8x6 --texture "Tex=$work/flat.fx" --capture "$work/x.ppm" >/dev/null 2>&1
[ $? = 1 ] || fail "a texture that is no PPM not refused"
"$tool" --draw EFFECT_SCRIPT_FLAT --set Color=1,2 --capture "$work/x.ppm" >/dev/null 2>&1
[ $? = 2 ] || fail "a short --set not a usage error"

[ $failures = 0 ] && echo "builtinfx: all checks passed"
exit $failures
