#!/usr/bin/env bash
# Plays one test project with the real player, headless, in a temporary folder of its own.
#   run_project.sh PLAYER MAKE_PACK SCRIPT MODE STATUS EXPECT [SECONDS]
# MODE: pack (the script packed as the program file), missing (no program file), truncate (the pack
# cut after 370 bytes), signal (the pack, and SIGTERM to the player once OPEN has logged). STATUS: 0 or nonzero. EXPECT: a file whose text the log must equal, or a
# text that the log and standard error must contain. SECONDS (signal mode): the player must have
# ended within that long of the signal (a decimal, such as 0.5, is allowed).
set -u
player=$1 make_pack=$2 script=$3 mode=$4 status=$5 expect=$6 within=${7:-}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
mkdir -p "$dir/game"
if [[ $mode != missing ]]; then
  "$make_pack" "$dir/game/main.yub" "$script" || exit 1
  if [[ $mode == truncate ]]; then truncate -s 370 "$dir/game/main.yub"; fi
fi
cd "$dir"
# The player's own folders (swap files among them) in this run's folder: players of tests that run
# at the same time share nothing.
export XDG_DATA_HOME=$dir TMPDIR=$dir
if [[ $mode == signal ]]; then
  # timeout hands the TERM on to the player, and kills a player that does not end.
  SDL_VIDEODRIVER=dummy timeout -s KILL 75 "$player" > out.txt 2>&1 &
  pid=$!
  # The signal goes once OPEN is running (its log line), however long start-up takes on a busy
  # machine; a player that ended first is reported below.
  while kill -0 "$pid" 2>/dev/null; do
    grep -qx OPEN red3a_log.txt 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.2
  signalled=$(date +%s%N)
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  actual=$?
  took_ms=$(( ($(date +%s%N) - signalled) / 1000000 ))
  echo "ended ${took_ms} ms after SIGTERM"
  [[ $actual == 137 ]] && actual=124
else
  SDL_VIDEODRIVER=dummy timeout 60 "$player" > out.txt 2>&1
  actual=$?
fi
log=$(cat red3a_log.txt 2>/dev/null)
echo "status $actual"; echo "--- output"; cat out.txt; echo "--- log"; echo "$log"
if [[ $actual == 124 ]]; then echo "the player did not end"; exit 1; fi
if [[ -n $within ]] && (( took_ms > $(awk -v s="$within" 'BEGIN { printf "%d", s * 1000 }') )); then echo "the player took longer than ${within} s to end"; exit 1; fi
if [[ $status == 0 && $actual != 0 ]] || [[ $status != 0 && $actual == 0 ]]; then
  echo "expected status $status"; exit 1
fi
if [[ -f $expect ]]; then
  [[ "$log" == "$(cat "$expect")" ]] || { echo "--- expected log"; cat "$expect"; exit 1; }
else
  grep -qF -- "$expect" out.txt red3a_log.txt || { echo "expected to see: $expect"; exit 1; }
fi
