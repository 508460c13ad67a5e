#!/usr/bin/env bash
# The plain display marks a constraint pivot: the pivot square project (a prop held by a fixed link at
# the plain frame pack's light point) captured at frame 10 shows the 5 x 5 blue square (0, 0, 255)
# centred on the point's projection; the same project without the link (the control) shows the
# backdrop (51, 51, 64) there.
#   pivot_square_capture.sh PLAYER PACK_MAKER SCRIPT
set -u
player=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# The point's pixel: where the maker puts the light on the frame size the player captures.
capture() {  # SCRIPT: writes $dir/$(basename SCRIPT).ppm
  local run=$dir/run
  rm -rf "$run"; mkdir -p "$run/data" "$run/game"
  printf 'game/main.yub\n\nwindow\n' > "$run/data/player.conf"
  "$maker" "$run/game/main.yub" "$1" 1 1 > /dev/null || { echo "the pack was not written"; return 1; }
  (cd "$run" && SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$run TMPDIR=$run timeout 60 "$player" --capture-frame 10 frame.ppm \
     > out.txt 2>&1) || { echo "the player failed"; cat "$run/out.txt"; return 1; }
  mv "$run/frame.ppm" "$dir/$(basename "$1").ppm"
}
sed '/setLinkFixed/d' "$script" > "$dir/control.txt"
capture "$script" || exit 1
capture "$dir/control.txt" || exit 1
frame=$dir/$(basename "$script").ppm
size=$(head -c 32 "$frame" | sed -n 2p)
width=${size% *} height=${size#* }
header=$(( 3 + ${#size} + 1 + 4 ))
read -r px py < <("$maker" "$dir/again.yub" "$script" "$width" "$height")
echo "frame $width x $height, pivot at ($px, $py)"
pixel() { od -An -tu1 -j $(( header + ($3 * width + $2) * 3 )) -N 3 "$1"; }
failed=0
near() {  # FRAME x y r g b: within 3 of the colour
  local p; read -r -a p < <(pixel "$1" "$2" "$3")
  for c in 0 1 2; do
    local want=$4; [[ $c == 1 ]] && want=$5; [[ $c == 2 ]] && want=$6
    local d=$(( p[c] - want )); d=${d#-}
    (( d <= 3 )) || { echo "($2, $3) of $(basename "$1") is (${p[*]}), expected ($4, $5, $6)"; return 1; }
  done
}
# The square's inner 3 x 3 (the centre may fall half a pixel either way) and the control's backdrop.
for dy in -1 0 1; do
  for dx in -1 0 1; do
    near "$frame" $(( px + dx )) $(( py + dy )) 0 0 255 || failed=1
    near "$dir/control.txt.ppm" $(( px + dx )) $(( py + dy )) 51 51 64 || failed=1
  done
done
# Nothing blue a few pixels beyond the square.
near "$frame" $(( px + 6 )) "$py" 51 51 64 || failed=1
exit $failed
