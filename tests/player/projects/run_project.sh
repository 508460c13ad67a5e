#!/usr/bin/env bash
# Plays one test project with the real player, headless, in a temporary folder of its own.
#   run_project.sh PLAYER MAKE_PACK SCRIPT MODE STATUS EXPECT [SECONDS]
# MODE: pack (the script packed as the program file), missing (no program file), truncate (the pack
# cut after 370 bytes), signal (the pack, and SIGTERM to the player once OPEN has logged). STATUS: 0 or nonzero. EXPECT: a file whose text the log must equal, or a
# text that the log and standard error must contain. SECONDS (signal mode): the player must have
# ended having spent at most that much processor time after the signal (a decimal, such as 0.5, is
# allowed). Processor time, not wall time: on a loaded machine the player may wait long for a core,
# and that says nothing about how soon it stops. It must also have ended within 15 s of wall time.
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
# Processor milliseconds (user + system) a running process has spent; 0 when it is gone.
process_cpu_ms() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d\n", ($12 + $13) * 1000 / tick; f = 1 }
    END { if (!f) print 0 }' "/proc/$1/stat" 2>/dev/null || echo 0
}
# The same for the finished children of this shell, from the second line of `times` ("0m1.250s 0m0.040s").
children_cpu_ms() {
  awk 'NR == 2 { t = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] }
    printf "%d\n", t * 1000 }' "$1"
}
# The player's own folders (swap files among them) in this run's folder: players of tests that run
# at the same time share nothing.
export XDG_DATA_HOME=$dir TMPDIR=$dir
if [[ $mode == signal ]]; then
  # timeout hands the TERM on to the player, and kills a player that does not end. Two rasteriser
  # threads: what the player's ending costs is counted in processor time, and on a loaded machine
  # with many processors a rasteriser thread a processor adds its own waiting to that count.
  SDL_VIDEODRIVER=dummy LP_NUM_THREADS=2 timeout -s KILL 75 "$player" > out.txt 2>&1 &
  pid=$!
  # The signal goes once OPEN is running (its log line), however long start-up takes on a busy
  # machine; a player that ended first is reported below.
  while kill -0 "$pid" 2>/dev/null; do
    grep -qx OPEN red3a_log.txt 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.2
  # What the player has spent so far, and what this shell's finished children have (the player
  # joins them once timeout, its parent, has been waited for).
  player_pid=none
  read -r player_pid _ < "/proc/$pid/task/$pid/children" 2>/dev/null
  spent_before=$(process_cpu_ms "$player_pid")
  times > times_before.txt
  signalled=$(date +%s%N)
  kill -TERM "$pid" 2>/dev/null
  wait "$pid"
  actual=$?
  times > times_after.txt
  took_ms=$(( ($(date +%s%N) - signalled) / 1000000 ))
  cpu_ms=$(( $(children_cpu_ms times_after.txt) - $(children_cpu_ms times_before.txt) - spent_before ))
  echo "ended ${took_ms} ms after SIGTERM, ${cpu_ms} ms of processor time"
  [[ $actual == 137 ]] && actual=124
else
  SDL_VIDEODRIVER=dummy timeout 60 "$player" > out.txt 2>&1
  actual=$?
fi
log=$(cat red3a_log.txt 2>/dev/null)
echo "status $actual"; echo "--- output"; cat out.txt; echo "--- log"; echo "$log"
if [[ $actual == 124 ]]; then echo "the player did not end"; exit 1; fi
if [[ -n $within ]] && (( cpu_ms > $(awk -v s="$within" 'BEGIN { printf "%d", s * 1000 }') )); then
  echo "the player spent more than ${within} s of processor time ending"; exit 1
fi
# Processor time does not see a player that stops working but then waits (a join, a timer) before it
# ends: wall time is bounded too, loosely enough for a loaded machine.
if [[ -n $within ]] && (( took_ms > 15000 )); then
  echo "the player took ${took_ms} ms of wall time to end after the signal"; exit 1
fi
if [[ $status == 0 && $actual != 0 ]] || [[ $status != 0 && $actual == 0 ]]; then
  echo "expected status $status"; exit 1
fi
if [[ -f $expect ]]; then
  [[ "$log" == "$(cat "$expect")" ]] || { echo "--- expected log"; cat "$expect"; exit 1; }
else
  grep -qF -- "$expect" out.txt red3a_log.txt || { echo "expected to see: $expect"; exit 1; }
fi
