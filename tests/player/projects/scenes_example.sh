#!/usr/bin/env bash
# Plays the first program of docs/scenes.md (its lit, shadowed scene) headless and checks frame 20
# with scenes_example.py.
#   scenes_example.sh PLAYER MAKE_PACK SCENES.md
set -u
player=$1 make_pack=$2 doc=$3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
awk '/^```script$/ { n++; if (n == 1) { inside = 1; next } } /^```/ { inside = 0 } inside' "$doc" > "$dir/scene.txt"
mkdir -p "$dir/scene/data"
printf 'scene.yub\n\nwindow\n' > "$dir/scene/data/player.conf"
"$make_pack" "$dir/scene/scene.yub" "$dir/scene.txt" --check || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" scene --capture-frame 20 frame.ppm --quit-after 20 > out.txt 2>&1
status=$?
[[ $status == 0 && ! -s out.txt ]] || { cat out.txt; echo "the player ended with status $status or wrote errors"; exit 1; }
python3 "$here/scenes_example.py" frame.ppm
