#!/usr/bin/env bash
# Layers held back never change what is drawn: the real player captures the same frame of a project
# that does not clear it with the layers held (the default) and drawn at once (YUB_HOLD_LAYERS=0),
# and the two frames are the same bytes. Probes show the layers are there under the project's quad.
#   held_layers.sh PLAYER PACK_MAKER SCRIPT FRAME
# PACK_MAKER is make_pack, or a maker of a pack with a scene (then the scene's objects show too).
set -u
player=$1 make_pack=$2 script=$3 frame=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir XDG_CACHE_HOME=$dir/cache
play() {  # HOLD_SWITCH OUT
  YUB_HOLD_LAYERS=$1 timeout 60 "$player" --capture-frame "$frame" "$2" > out.txt 2>&1
  local status=$?
  echo "--- held $1: status $status"; cat out.txt
  [[ $status == 0 && -f $2 ]] || { echo "no frame captured"; exit 1; }
}
play 0 at_once.ppm
play 1 held.ppm
cmp at_once.ppm held.ppm || { echo "the frame differs with the layers held back"; exit 1; }
size=$(head -c 32 held.ppm | sed -n 2p)
width=${size% *}
header=$(( 3 + ${#size} + 1 + 4 ))
at() { od -An -tu1 -j $(( header + ($2 * width + $1) * 3 )) -N 3 held.ppm | tr -s ' ' | sed 's/^ //'; }
quad=$(at 40 30) corner=$(at 2 2)
echo "quad ($quad), corner ($corner)"
[[ $quad == "255 0 0" ]] || { echo "the project's quad is missing"; exit 1; }
[[ $corner != "0 0 0" && $corner != "255 0 0" ]] || { echo "the frame's layers are missing"; exit 1; }
