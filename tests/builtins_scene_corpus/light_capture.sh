#!/usr/bin/env bash
# Plays the lit frame pack (tests/render's maker, written at level 1: a slab, a box on it, the
# pack's light) with light_run/script.txt, which sets level 2, through the real player on SDL's dummy
# driver, once per variant of the script, and compares each captured frame 5 with the one drawn
# without a call (light_capture.py).
#   light_capture.sh PLAYER LIT_FRAME_PACK SCRIPT
set -u
player=$1 maker=$2 script=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
shadow='p.x = -16.0; p.y = -16.0; p.z = 0.0; c.x = 0.3; c.y = 0.3; c.z = 0.0;'
# The pack's light dimmed (attenuation 0.2) for the shadow variants: at full strength it saturates
# the slab around the box's shadow from (-16, -16, 0), which the drawn light could not brighten.
dim='setLightAttenuation(0, 0.2);'
variants=(
  "base||"
  "dimbase|$dim|"
  "light||p.x = -20.0; p.y = -4.0; p.z = 16.0; c.x = 0.4; c.y = 0.4; c.z = 0.0; drawLight(p, c, 0.05, 0);"
  "ambient|c.x = 0.25; c.y = 0.125; c.z = 0.375; setAmbientSecond(c);|"
  "shadowed|$dim|$shadow drawRenderShadows(p, c, 0.05, 200.0, 1, 0, 0); drawLightWithRange(p, c, 0.05, 200.0, 1);"
  "unshadowed|$dim|$shadow drawLightWithRange(p, c, 0.05, 200.0, 0);"
  "spotmap||p.x = -20.0; p.y = -4.0; p.z = 16.0; c.x = 0.4; c.y = 0.4; c.z = 0.0; d.x = 1.0; d.y = 0.0; d.z = 0.0; drawSpotMapWithRange(p, c, 0.05, 40.0, d, 0, 0);"
  "spotshadowed||p.x = -20.0; p.y = -4.0; p.z = 16.0; c.x = 0.4; c.y = 0.4; c.z = 0.0; d.x = 1.0; d.y = 0.0; d.z = 0.0; drawSpotMapWithRange(p, c, 0.05, 40.0, d, 0, 1);"
  "sunbase||"
  "sunambient|c.x = 0.25; c.y = 0.125; c.z = 0.375; setAmbient(c);|"
)
for variant in "${variants[@]}"; do
  IFS='|' read -r name setup draw <<< "$variant"
  sed -e "s|// SETUP|$setup|" -e "s|// DRAW|$draw|" "$script" > script.txt
  sun=()
  [[ $name == sun* ]] && sun=(--sun)  # the sun in place of the pack's light
  "$maker" "${sun[@]}" game/main.yub script.txt 1 > /dev/null || { echo "the pack was not written"; exit 1; }
  rm -f frame.ppm red3a_log.txt
  # The frames from the third on are the same picture: the fifth, and the run ends there.
  timeout 60 "$player" --capture-frame 5 frame.ppm --quit-after 5 > out.txt 2>&1
  status=$?
  echo "$name: status $status"
  [[ $status == 0 ]] || { echo "--- output"; cat out.txt; echo "expected status 0"; exit 1; }
  [[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
  mv frame.ppm "$name.ppm"
  # The last 32 lines: the 16 points' x and y.
  tail -n 32 red3a_log.txt | tr -d '()' > "$name.points"
done
python3 "$here/light_capture.py" "$dir"
