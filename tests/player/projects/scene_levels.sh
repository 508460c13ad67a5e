#!/usr/bin/env bash
# Captures the built showcase at its four lighting levels (the key script presses L at frames 40, 60
# and 80: level 2 at start, then 3, 0 and 1) and checks each frame with scene_levels.py. With
# UPDATE=1 the frames become the pictures of docs/scenes.md (docs/pictures/level-N.png).
#   scene_levels.sh PLAYER BUILT_SHOWCASE_FOLDER IMGCAT DOCS_PICTURES_FOLDER
set -u
player=$1 built=$2 imgcat=$3 pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$built"/. "$dir"/
rm -f "$dir"/red3a_log.txt
printf '40 L\n60 L\n80 L\n' > "$dir"/showcase_keys.txt
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 120 "$player" --capture-frame 30 level-2.ppm --capture-frame 50 level-3.ppm --capture-frame 70 level-0.ppm \
  --capture-frame 90 level-1.ppm --quit-after 92 > out.txt 2>&1
status=$?
[[ $status == 0 ]] || { cat out.txt red3a_log.txt; echo "the player ended with status $status"; exit 1; }
python3 "$here/scene_levels.py" "$dir" || exit 1
if [[ "${UPDATE:-0}" == 1 ]]; then
  for level in 0 1 2 3; do
    python3 "$here/scene_levels.py" --pam "$dir/level-$level.ppm" "$dir/level-$level.pam" &&
      "$imgcat" --png 0 "$dir/level-$level.pam" "$pictures/level-$level.png" > /dev/null || exit 1
  done
  echo "pictures written to $pictures"
fi
