#!/usr/bin/env bash
# scriptrun --list-builtins PATTERN prints the matching declarations, functions first, then constants
# with their values; without a pattern every one of the 2,955 functions and 199 named constants.
#   list_builtins.sh SCRIPTRUN
set -u
scriptrun=$1
failures=0
expect() {  # PATTERN EXPECTED-OUTPUT
  local got
  got=$("$scriptrun" --list-builtins ${1:+"$1"})
  [[ $got == "$2" ]] || { echo "FAIL: --list-builtins $1:"; echo "$got" | head -20; failures=$((failures + 1)); }
}
expect setGravity $'int setGravity(float g)\nint setGravityParticles(int wo,int onoff)'
expect pageup 'int PAGEUP = 29'
expect TIME_DT 'float TIME_DT = 1'
expect noSuchBuiltinName ''
count=$("$scriptrun" --list-builtins | wc -l)
[[ $count == 3154 ]] || { echo "FAIL: --list-builtins lists $count lines, not 3154"; failures=$((failures + 1)); }
echo "$failures failed"
[[ $failures == 0 ]]
