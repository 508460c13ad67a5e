#!/usr/bin/env bash
# Plays a main pack that runs secondary scenes (inner.txt's embedded in it when the case has one,
# outer.txt's a file beside it) and checks the order of the lines the programs log.
#   secondary_run.sh PLAYER PACKER CASE_FOLDER THREADED
set -u
player=$1 packer=$2 case=$3 threaded=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$packer" "$case/scene.txt" "$dir/game/outer.yub" "$case/outer.txt" || exit 1
cp "$case/scene.txt" "$dir/main_scene.txt"
if [[ -f $case/inner.txt ]]; then
  "$packer" "$case/scene.txt" "$dir/inner.yub" "$case/inner.txt" || exit 1
  echo "embed inner.yub $dir/inner.yub" >> "$dir/main_scene.txt"
fi
sed "s/@THREADED@/$threaded/" "$case/main.txt" > "$dir/main.txt"
"$packer" "$dir/main_scene.txt" "$dir/game/main.yub" "$dir/main.txt" || exit 1
cd "$dir"
export XDG_DATA_HOME=$dir TMPDIR=$dir
SDL_VIDEODRIVER=dummy timeout 60 "$player" > out.txt 2>&1
status=$?
steps=$(grep -E '^(main|inner|outer) ' red3a_log.txt 2>/dev/null)
echo "status $status"; echo "--- output"; cat out.txt; echo "--- log"; cat red3a_log.txt 2>/dev/null
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ "$steps" == "$(cat "$case/expected.txt")" ]] || { echo "--- steps"; echo "$steps"; echo "--- expected"; cat "$case/expected.txt"; exit 1; }
