#!/usr/bin/env bash
# Plays the built showcase headless once at each lighting level and captures the same frame, 120:
# the key script (showcase_keys.txt, which the example reads when it is there) presses L once, twice
# or three times in the first frames (the showcase starts at level 2 and L cycles 3, 0, 1), so the
# four frames show the same scene. scene_levels.py checks each frame from the scene's own numbers and
# the levels against each other; every run's log must hold no input-layout failure. With UPDATE=1
# the frames become the pictures of docs/scenes.md (docs/pictures/level-N.png).
#   scene_levels.sh PLAYER BUILT_SHOWCASE_FOLDER IMGCAT DOCS_PICTURES_FOLDER
set -u
player=$1 built=$2 imgcat=$3 pictures=$4
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
for level in 2 3 0 1; do
  run="$dir/run$level"
  mkdir -p "$run"
  cp -r "$built"/. "$run"/
  rm -f "$run"/red3a_log.txt
  case $level in
    2) : > "$run"/showcase_keys.txt ;;
    3) printf '5 L\n' > "$run"/showcase_keys.txt ;;
    0) printf '5 L\n7 L\n' > "$run"/showcase_keys.txt ;;
    1) printf '5 L\n7 L\n9 L\n' > "$run"/showcase_keys.txt ;;
  esac
  (cd "$run" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$run TMPDIR=$run timeout 120 "$player" \
     --capture-frame 120 "$dir/level-$level.ppm" --quit-after 121 > out.txt 2>&1)
  status=$?
  [[ $status == 0 && -f "$dir/level-$level.ppm" ]] || { cat "$run"/out.txt; echo "level $level: the player ended with status $status"; failed=1; continue; }
  if grep -q "No input layout" "$run"/red3a_log.txt 2>/dev/null; then
    echo "level $level: the log holds input-layout failures:"; grep "No input layout" "$run"/red3a_log.txt; failed=1
  fi
done
(( failed == 0 )) || exit 1
python3 "$here/scene_levels.py" "$dir" || exit 1
if [[ "${UPDATE:-0}" == 1 ]]; then
  for level in 0 1 2 3; do
    python3 "$here/scene_levels.py" --pam "$dir/level-$level.ppm" "$dir/level-$level.pam" &&
      "$imgcat" --png 0 "$dir/level-$level.pam" "$pictures/level-$level.png" > /dev/null || exit 1
  done
  echo "pictures written to $pictures"
fi
