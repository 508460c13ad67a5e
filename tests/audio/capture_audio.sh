#!/usr/bin/env bash
# The real player with --capture-audio on a test project, headless: status 0, and a WAV of 735 silent
# stereo frames per presented frame.
#   capture_audio.sh PLAYER MAKE_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
SDL_VIDEODRIVER=dummy timeout 60 "$player" --capture-audio out.wav > out.txt 2>&1
status=$?
echo "status $status"; cat out.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ -f out.wav ]] || { echo "no out.wav"; exit 1; }
[[ "$(head -c 4 out.wav)" == RIFF && "$(tail -c +37 out.wav | head -c 4)" == data ]] || { echo "not a WAV"; exit 1; }
bytes=$(( $(stat -c %s out.wav) - 44 ))
frames=$(( bytes / 4 ))
echo "$frames frames"
(( bytes > 0 && bytes % (735 * 4) == 0 )) || { echo "not a whole number of 735-frame presents"; exit 1; }
[[ $(tail -c +45 out.wav | tr -d '\0' | wc -c) == 0 ]] || { echo "the sound is not silent"; exit 1; }
