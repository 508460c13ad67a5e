#!/usr/bin/env bash
# The real player on the graphics device, headless, in a temporary folder of its own.
#   device_run.sh PLAYER MAKE_PACK SCRIPT LOG DRIVER MODE
# MODE capture: the run's log must equal LOG, the status be 0, and "--capture-frame 3" give a PPM of
# the back buffer's size (the 1024 x 768 desktop of SDL's headless drivers) whose top-left pixel is the
# frame backdrop's (51, 51, 64) +-1.
# MODE refused: the driver refuses the device (Mesa's GL context too old, no Vulkan driver where one is
# named by a missing file); the page is written, the message printed, status 1.
set -u
player=$1 make_pack=$2 script=$3 expected_log=$4 driver=$5 mode=$6
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=$driver XDG_DATA_HOME=$dir TMPDIR=$dir
if [[ $mode == refused ]]; then
  MESA_GL_VERSION_OVERRIDE=3.3 VK_ICD_FILENAMES=$dir/no_driver.json timeout 60 "$player" > out.txt 2>&1
else
  timeout 60 "$player" --capture-frame 3 frame.ppm > out.txt 2>&1
fi
status=$?
echo "status $status"; echo "--- output"; cat out.txt; echo "--- log"; cat red3a_log.txt 2>/dev/null; echo
if [[ $mode == refused ]]; then
  [[ $status == 1 ]] || { echo "expected status 1"; exit 1; }
  grep -qF "The graphics device could not be created." out.txt || { echo "no message"; exit 1; }
  grep -qF "The graphics device could not be created." red3a_log.txt || { echo "not in the log"; exit 1; }
  grep -qF "Your Computer Graphic Card" troubleshooting.html || { echo "no troubleshooting page"; exit 1; }
  exit 0
fi
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ "$(cat red3a_log.txt)" == "$(cat "$expected_log")" ]] || { echo "--- expected log"; cat "$expected_log"; exit 1; }
header=$(head -c 16 frame.ppm | od -An -c | tr -s ' ')
[[ $header == " P 6 \n 1 0 2 4 7 6 8 \n 2 5 5 \n" ]] || { echo "not a 1024 x 768 PPM: $header"; exit 1; }
[[ $(stat -c %s frame.ppm) == $((16 + 1024 * 768 * 3)) ]] || { echo "the PPM's size is wrong"; exit 1; }
read -r r g b < <(od -An -tu1 -j 16 -N 3 frame.ppm)
(( r >= 50 && r <= 52 && g >= 50 && g <= 52 && b >= 63 && b <= 65 )) || { echo "the top-left pixel is ($r, $g, $b)"; exit 1; }
