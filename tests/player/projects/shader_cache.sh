#!/usr/bin/env bash
# Kept compiled programs never change what is drawn: the real player captures the same frame with
# the cache off (YUB_SHADER_CACHE=0), with an empty cache (which it fills) and with the filled
# cache, and the three frames are the same bytes. The run with the cache off writes no cache folder.
#   shader_cache.sh PLAYER MAKE_PACK SCRIPT FRAME
set -u
player=$1 make_pack=$2 script=$3 frame=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game" "$dir/off" "$dir/on"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
play() {  # CACHE_SWITCH CACHE_HOME OUT
  YUB_SHADER_CACHE=$1 XDG_CACHE_HOME=$2 timeout 60 "$player" --capture-frame "$frame" "$3" > out.txt 2>&1
  local status=$?
  echo "--- cache $1 in $2: status $status"; cat out.txt
  [[ $status == 0 && -f $3 ]] || { echo "no frame captured"; exit 1; }
}
play 0 "$dir/off" off.ppm
[[ ! -e "$dir/off/YUB" ]] || { echo "the cache was written while off"; exit 1; }
play 1 "$dir/on" cold.ppm
count=$(ls "$dir/on/YUB" | grep -c '\.hlslc$')
echo "entries: $count"
[[ $count -gt 0 ]] || { echo "no compiled program was kept"; exit 1; }
! ls "$dir/on/YUB" | grep -q '\.part$' || { echo "a partial entry was left"; exit 1; }
play 1 "$dir/on" warm.ppm
[[ $(ls "$dir/on/YUB" | grep -c '\.hlslc$') == "$count" ]] || { echo "the warm run added entries"; exit 1; }
cmp off.ppm cold.ppm || { echo "the frame differs with an empty cache"; exit 1; }
cmp off.ppm warm.ppm || { echo "the frame differs with a filled cache"; exit 1; }
