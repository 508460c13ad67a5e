#!/bin/bash
# Checks fxtranslate's output and exit status: fxtranslate_test.sh PATH_TO_FXTRANSLATE
set -u
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # name, expected status, expected stdout file or "-", command...
    local name=$1 status=$2 output=$3
    shift 3
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" != "$status" ]; then
        echo "FAIL $name: status $got, expected $status"; cat "$work/err"; failures=$((failures + 1))
    elif [ "$output" != "-" ] && ! cmp -s "$work/out" "$output"; then
        echo "FAIL $name: output differs"; diff "$output" "$work/out"; failures=$((failures + 1))
    fi
}

printf 'a = b; // comment\nGetPosition(p);\n' >"$work/effect.fx"
printf 'a = b; \np.xyz = iPos.xyz;\n\tp.w=1.0;\n\n' >"$work/rigid.txt"
printf 'a = b; \np = interpolate_base(iPos,iPos2,Interpolant);\n\n' >"$work/morphed.txt"
printf 'GetPositionMatrix(p);\n' >"$work/bad.fx"

expect "default kind" 0 "$work/rigid.txt" "$tool" --prepare "$work/effect.fx"
expect "kind 1" 0 "$work/morphed.txt" "$tool" --kind 1 --prepare "$work/effect.fx"
expect "ill-formed call" 1 - "$tool" --prepare "$work/bad.fx"
grep -qx "$work/bad.fx: error: Illegal call of function." "$work/err" || { echo "FAIL message"; failures=$((failures + 1)); }
expect "no arguments" 2 - "$tool"
expect "bad kind" 2 - "$tool" --kind x1 --prepare "$work/effect.fx"
expect "unknown option" 2 - "$tool" --translate "$work/effect.fx"
expect "missing file" 2 - "$tool" --prepare "$work/none.fx"

[ "$failures" = 0 ] && echo "fxtranslate: all checks passed"
exit "$failures"
