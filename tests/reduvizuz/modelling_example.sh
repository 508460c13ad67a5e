#!/bin/bash
# The modelling example: its script queues exactly the lines of scene.rz; the real player plays it
# headless (status 0, the counts its OPEN logs, no run-time error line, the end after 60 frames); and
# rzrun's listing of scene.rz equals the golden one (rzrun_modelling.golden; UPDATE=1 rewrites it).
set -euo pipefail
player="$1"
rzrun="$2"
example="$3"   # the example's source folder
project="$4"   # the example as the build assembled it
golden="$5"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed -n 's/^ *RedUvizuzAdd("\(.*\)");$/\1/p' "$example/modelling.txt" > "$work/queued.rz"
diff "$example/scene.rz" "$work/queued.rz"
cp -r "$project" "$work/project"
cd "$work/project"
export XDG_DATA_HOME=$work TMPDIR=$work
status=0
SDL_VIDEODRIVER=dummy timeout 60 "$player" > out.txt 2>&1 || status=$?
cat red3a_log.txt
test "$status" -eq 0
grep -qx 'modelling: queueing the scene' red3a_log.txt
grep -qx 'modelling: 60 frames' red3a_log.txt
! grep -q ':[0-9]*: In function' red3a_log.txt out.txt
"$rzrun" "$example/scene.rz" > "$work/listing.txt"
if [[ "${UPDATE:-0}" == 1 ]]; then cp "$work/listing.txt" "$golden"; fi
diff "$golden" "$work/listing.txt"
echo "modelling example: ok"
