#!/usr/bin/env bash
# The field checker on a fixture tree: what each kind of use counts as, a hook that is called and
# never installed, a request word that is never asked for, the allow-list's two failures (an unlisted
# field, a listed one no longer reported), and a listed field passing.
set -euo pipefail
python=$1
tool=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
entry() { printf '{"directory": "%s", "file": "%s/src/%s", "command": "c++ -I%s/src -std=c++20 -c %s/src/%s"}' \
  "$work" "$here" "$1" "$here" "$here" "$1"; }
echo "[$(entry scene/uses.cpp), $(entry player/hooks.cpp)]" > "$work/compile_commands.json"
run() { "$python" "$tool" --build "$work" --source "$here" --no-cache --jobs 1 --allowed "$1" 2>/dev/null; }

: > "$work/none.txt"
status=0
run "$work/none.txt" > "$work/out.txt" || status=$?
expected='FixtureHooks::neverInstalled: called, never installed (not in allowed.txt)
FixtureHooks::nullDefault: called, never installed (not in allowed.txt)
FixtureSlots::idleRequest: used, never requested (not in allowed.txt)
Pair::second: read, never written (not in allowed.txt)
Record::constRefArg: read, never written (not in allowed.txt)
Record::pointee: read, never written (not in allowed.txt)
Record::readByPointer: read, never written (not in allowed.txt)
Record::readOnly: read, never written (not in allowed.txt)
Record::switchByPointer: written, never read (not in allowed.txt)
Record::vectorAssigned: written, never read (not in allowed.txt)
Record::writtenOnly: written, never read (not in allowed.txt)
fixtureResetOnlyRequest: used, never requested (not in allowed.txt)'
if [[ $status -ne 1 || "$(cat "$work/out.txt")" != "$expected" ]]; then
  echo "unlisted fields: status $status, got:"; cat "$work/out.txt"; exit 1
fi

# Every reported field listed with a reason: status 0. A listed field no longer reported: status 1.
sed 's/: .*//; s/$/  kept for the fixture/' "$work/out.txt" > "$work/all.txt"
run "$work/all.txt" > "$work/out.txt" || { echo "all listed: status $?"; cat "$work/out.txt"; exit 1; }
{ cat "$work/all.txt"; echo "Record::compound  no longer reported"; } > "$work/stale.txt"
status=0
run "$work/stale.txt" > "$work/out.txt" || status=$?
if [[ $status -ne 1 ]] || ! grep -q '^Record::compound: listed in allowed.txt but no longer reported$' "$work/out.txt"; then
  echo "stale entry: status $status, got:"; cat "$work/out.txt"; exit 1
fi
# An entry without its reason is refused.
echo "Record::readOnly" > "$work/bare.txt"
status=0
run "$work/bare.txt" > "$work/out.txt" || status=$?
grep -q "gives its reason" "$work/out.txt" && [[ $status -eq 1 ]] || { echo "bare entry accepted"; exit 1; }
echo "fieldcheck fixture: every case as expected"
