#!/usr/bin/env bash
# Plays the built showcase headless with its key script (showcase_keys.txt, which the example reads when
# it is there): M mutes the music at frame 60, K throws the ball at 100 (with its tone), M turns the
# music up again at 140. The music mixer works about 25 frames ahead, so the mute is heard from about
# frame 90 and the music again from about 170. Frames 30 and 210 and the whole run's sound are captured; showcase_capture.py
# checks them.
#   showcase_capture.sh PLAYER BUILT_SHOWCASE_FOLDER
set -u
player=$1 built=$2
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp -r "$built"/. "$dir"/
rm -f "$dir"/red3a_log.txt "$dir"/showcase_keys.txt
cp "$here/showcase_keys.txt" "$dir"/
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 120 "$player" --capture-frame 30 before.ppm --capture-frame 210 after.ppm --capture-audio sound.wav \
  --quit-after 220 > out.txt 2>&1
status=$?
[[ $status == 0 ]] || { cat out.txt red3a_log.txt; echo "the player ended with status $status"; exit 1; }
python3 "$here/showcase_capture.py" "$dir"
