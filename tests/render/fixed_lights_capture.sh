#!/usr/bin/env bash
# Plays the fixed-lights project with the real player on SDL's dummy driver and captures frame 10,
# three times: without the secondary scene, with it registered and its fixed lights off, and with
# them on. Under each of the secondary scene's three lights (range 12, 24 apart) the slab shows the
# second ambient colour times its white texture, (127, 63, 191) +-3, in the first two runs; with the
# fixed lights on every one of the three points is at least 20 levels brighter in each channel: each
# light added its own point-light pass.
#   fixed_lights_capture.sh PLAYER PACK_MAKER SCRIPT
set -u
player=$1 maker=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
p=()
pixel() {  # FILE X Y WIDTH HEADER: the pixel's r g b into p
  read -r -a p < <(od -An -tu1 -j $(( $5 + ($3 * $4 + $2) * 3 )) -N 3 "$1")
}
failed=0
declare -A seen
for run in "0 0" "1 0" "1 5"; do
  read -r load fixed <<< "$run"
  sed "s/LOAD == 1/$load == 1/; s/(1, FIXED)/(1, $fixed)/" "$script" > program.txt
  "$maker" game/main.yub game/lights.yub program.txt > /dev/null || { echo "the packs were not written"; exit 1; }
  rm -f frame.ppm
  timeout 60 "$player" --capture-frame 10 frame.ppm > out.txt 2>&1
  status=$?
  echo "load $load, fixed lights $fixed: status $status"; echo "--- output"; cat out.txt
  [[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
  [[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
  size=$(head -c 32 frame.ppm | sed -n 2p)
  width=${size% *} height=${size#* }
  header=$(( 3 + ${#size} + 1 + 4 ))
  k=0
  while read -r x y; do
    pixel frame.ppm "$x" "$y" "$width" "$header"
    echo "  under light $k at ($x, $y): (${p[*]})"
    seen[$run,$k]="${p[*]}"
    k=$((k + 1))
  done < <("$maker" again.yub again-lights.yub program.txt "$width" "$height")
done
for k in 0 1 2; do
  for run in "0 0" "1 0"; do
    read -r -a v <<< "${seen[$run,$k]}"
    want=(127 63 191)
    for c in 0 1 2; do
      d=$(( v[c] - want[c] )); d=${d#-}
      (( d <= 3 )) || { echo "run $run, light $k: (${v[*]}) is not the unlit slab (${want[*]})"; failed=1; break; }
    done
  done
  read -r -a off <<< "${seen[1 0,$k]}"
  read -r -a on <<< "${seen[1 5,$k]}"
  for c in 0 1 2; do
    (( on[c] >= off[c] + 20 )) || { echo "light $k: on (${on[*]}) is not 20 above off (${off[*]})"; failed=1; break; }
  done
done
exit $failed
