#!/usr/bin/env bash
# Packs secondary_draw_run (a main pack and a class pack, box.yub, beside it) and plays it with the
# real player on SDL's dummy driver, capturing frame 3 (the class's box at base translation 0) and,
# in a second run, frame 6 (after secondarySceneSetTranslation); secondary_draw_capture.py checks
# both. The status must be 0 and the load must log 0.
#   secondary_draw_capture.sh PLAYER CORPUS_PACK CASE_FOLDER
set -u
player=$1 packer=$2 folder=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$packer" "$folder/scene.txt" "$dir/game/box.yub" "$folder/class.txt" || exit 1
"$packer" "$folder/main_scene.txt" "$dir/game/main.yub" "$folder/main.txt" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
for frame in 3 6; do
  rm -f frame.ppm red3a_log.txt
  timeout 60 "$player" --capture-frame $frame frame.ppm > out.txt 2>&1
  status=$?
  echo "frame $frame: status $status"
  [[ $status == 0 ]] || { echo "--- output"; cat out.txt; echo "expected status 0"; exit 1; }
  [[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
  [[ $(tail -n 1 red3a_log.txt) == "(0)" ]] || { echo "--- log"; cat red3a_log.txt; echo "the class did not load"; exit 1; }
  mv frame.ppm "frame$frame.ppm"
done
python3 "$here/secondary_draw_capture.py" frame3.ppm frame6.ppm
