#!/usr/bin/env bash
# compare_frames.sh on a project packed from one script: a folder with its data/player.conf and the
# program file packed by MAKE_PACK.
#   compare_script_frames.sh PLAYER REFERENCE MAKE_PACK SCRIPT FRAME SHARE MAXDIFF [PROBE...]
set -u
player=$1 reference=$2 make_pack=$3 script=$4
shift 4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
bash "$(dirname "$0")/compare_frames.sh" "$player" "$reference" "$dir" "$@"
