#!/usr/bin/env bash
# The start-up trace of the real player: with YUB_STARTUP_TRACE=1 every step's line is on standard
# error, in the order of the start, each with its times, then one at the frames' end; the log is the
# run's usual one. Without the variable no step line is written.
#   startup_trace.sh PLAYER MAKE_PACK SCRIPT LOG
set -u
player=$1 make_pack=$2 script=$3 expected_log=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
YUB_STARTUP_TRACE=1 timeout 60 "$player" --capture-frame 1 frame.ppm > out.txt 2> err.txt
status=$?
echo "status $status"; echo "--- standard error"; cat err.txt
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
[[ "$(cat red3a_log.txt)" == "$(cat "$expected_log")" ]] || { echo "the log differs from $expected_log"; exit 1; }
steps=("process started" "static tables" "window" "configuration" "GL context and device" "render targets"
       "at-start effects" "graphics device" "built-in textures and fonts" "first frame presented"
       "static set-up" "built-in effects" "project read" "script compiled" "interface fonts" "OPEN()"
       "frames ended")
got=$(grep '^startup: ' err.txt | sed -E 's/^startup: (.*) [0-9]+\.[0-9] ms \(\+[0-9]+\.[0-9] ms\)$/\1/')
want=$(printf '%s\n' "${steps[@]}")
[[ "$got" == "$want" ]] || { echo "--- steps seen"; echo "$got"; echo "--- expected"; echo "$want"; exit 1; }
# The times since the start never go down.
grep '^startup: ' err.txt | sed -E 's/.* ([0-9]+\.[0-9]) ms \(.*/\1/' | sort -c -g || { echo "times out of order"; exit 1; }
[[ -f frame.ppm ]] || { echo "the first frame was not captured"; exit 1; }
YUB_STARTUP_TRACE=0 timeout 60 "$player" > out.txt 2> err.txt || { echo "the run without the trace failed"; exit 1; }
! grep -q '^startup: ' err.txt || { echo "step lines with the trace off"; exit 1; }
