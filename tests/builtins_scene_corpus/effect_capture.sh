#!/usr/bin/env bash
# Packs a script as a project's program, checks pixels of its third frame with capture_probes.sh and
# then that the project folder holds shader_debug.log with an effect error naming its string and line.
#   effect_capture.sh PLAYER MAKE_PACK SCRIPT PROBE...
# The project's game folder lies outside the copy capture_probes.sh plays, so the log outlives it.
set -u
player=$1 make_pack=$2 script=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/project/data" "$dir/game"
ln -s "$dir/game" "$dir/project/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/project/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
bash "$here/../player/projects/capture_probes.sh" "$player" "$dir/project" 3 "$@" || exit 1
log="$dir/game/shader_debug.log"
[[ -f $log ]] || { echo "no shader_debug.log"; exit 1; }
echo "--- shader_debug.log"; cat "$log"
# The broken string's line 13 (from 1) is its max(col,foo,bar) line, line 14 of the text the
# translator read after the two [VERTEXFORMAT] lines (from 0).
[[ $(head -n 1 "$log") == 'ShaderString1:13: Problem with parameters in line : 14 : '* ]] ||
  { echo "the log does not name the string and its line"; exit 1; }
