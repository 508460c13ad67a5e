#!/usr/bin/env bash
# make_pack with #include lines and --check: included files found beside the script are packed (and
# theirs), one that is not there is refused with its line, and --check refuses a script that does not
# compile, each error shown as FILE:LINE: with the line counted from 1 in the file that holds it.
#   make_pack_check.sh MAKE_PACK PACKINFO
set -u
make_pack=$1 packinfo=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# run NAME STATUS COMMAND...
run() {
  local name=$1 status=$2
  shift 2
  "$@" > out.txt 2> err.txt
  local got=$?
  [[ $got == "$status" ]] || { fail "$name: status $got, expected $status"; cat err.txt; }
}
err_is() { [[ "$(cat err.txt)" == "$1" ]] || { fail "standard error is not \"$1\" but:"; cat err.txt; }; }

ends='void LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n'
printf "int a;\n\nvoid OPEN()\n{\n    a = b;\n}\n$ends" > broken.txt
run "broken" 1 "$make_pack" --check out.yub broken.txt
err_is "broken.txt:5: In function OPEN, \"b\" -> [unknown operand or variable not defined..., did you mean 'a' ?]"
[[ -e out.yub ]] && fail "a script that does not compile left a pack"
run "broken without --check" 0 "$make_pack" out.yub broken.txt
rm -f out.yub

# Errors inside an included file, and after it in the script, each on its own file's line; the
# nested include is packed too.
mkdir -p lib
printf 'int x;\n#include "deeper.txt"\nvoid f()\n{\n    x = q;\n}\n' > lib/inc.txt
printf 'int deep;\n' > lib/deeper.txt
printf "int a;\n#include \"inc.txt\"\nvoid OPEN()\n{\n    a = y;\n}\n$ends" > lib/main.txt
run "errors in two files" 1 "$make_pack" --check out.yub lib/main.txt
err_is "lib/main.txt:5: In function OPEN, \"y\" -> [unknown operand or variable not defined..., did you mean 'deep' ?]
lib/inc.txt:5: In function f, \"q\" -> [unknown operand or variable not defined..., did you mean 'deep' ?]"

printf 'int x;\n#include "deeper.txt"\nvoid f()\n{\n    x = deep;\n}\n' > lib/inc.txt
printf "int a;\n#include \"inc.txt\"\nvoid OPEN()\n{\n    a = x;\n    f();\n}\n$ends" > lib/main.txt
run "includes packed" 0 "$make_pack" --check out.yub lib/main.txt
"$packinfo" out.yub > info.txt
grep -qF 'embedded "inc.txt"' info.txt && grep -qF 'embedded "deeper.txt"' info.txt ||
  { fail "the included files are not packed:"; cat info.txt; }
# Listed by hand the file is packed once, from where it was given.
cp lib/inc.txt other_inc.txt
mkdir -p given && cp lib/inc.txt given/inc.txt
run "listed by hand" 0 "$make_pack" --check out.yub lib/main.txt given/inc.txt
[[ $("$packinfo" out.yub | grep -c 'embedded "inc.txt"') == 1 ]] || fail "a file listed by hand is packed twice"

printf '// #include "commented.txt"\n#include "absent.txt"\n' > missing.txt
run "missing include" 1 "$make_pack" out.yub missing.txt
err_is 'make_pack: missing.txt:2: the included file "absent.txt" is neither beside the script nor given'

printf 'void OPEN()\n{\n}\n' > partial.txt
run "no line" 1 "$make_pack" --check out.yub partial.txt
grep -qxF "partial.txt: Missing LOOP() definition." err.txt || { fail "a program error without a line:"; cat err.txt; }

[[ $failures == 0 ]] && echo "make_pack: all checks passed"
exit "$failures"
