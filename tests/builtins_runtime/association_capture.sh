#!/usr/bin/env bash
# Packs a script as a project's program and checks pixels of several frames of it, one player run
# each, with capture_probes.sh.
#   association_capture.sh PLAYER MAKE_PACK SCRIPT "FRAME PROBE..."...
# A PROBE is capture_probes.sh's "x,y,r,g,b".
set -u
player=$1 make_pack=$2 script=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
failed=0
for group in "$@"; do
  read -r -a probes <<< "$group"
  echo "=== frame ${probes[0]}"
  bash "$here/../player/projects/capture_probes.sh" "$player" "$dir" "${probes[@]}" || failed=1
done
exit $failed
