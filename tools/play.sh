#!/usr/bin/env bash
# Plays an example project (examples/showcase unless another name is given) with a player built in
# the given build folder: player-d3d11-x64 unless another program is named (player-d3d11-x86 or
# player-d3d10-x86 in the x86 build). The build assembles each example in <build>/examples/<name>:
# its data/player.conf and its program file packed from the script text.
# Without a display (SDL_VIDEODRIVER offscreen or dummy) nobody can quit the project, so the run
# ends after PLAY_FRAMES frames (600 unless set).
#   play.sh [BUILD [EXAMPLE [PROGRAM]]]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
name="${2:-showcase}"
program="${3:-}"
if [[ -z "$program" ]]; then
  program=player-d3d11-x64
  [[ -x "$build/src/apps/$program" || ! -x "$build/src/apps/player-d3d11-x86" ]] || program=player-d3d11-x86
fi
player="$build/src/apps/$program"
project="$build/examples/$name"
if [[ ! -x "$player" ]]; then
  echo "Nothing to play: build first (make run builds and plays)." >&2
  exit 1
fi
if [[ ! -f "$project/data/player.conf" ]]; then
  echo "There is no example \"$name\". The examples:" >&2
  for conf in "$build"/examples/*/data/player.conf; do
    [[ -f $conf ]] && echo "  $(basename "$(dirname "$(dirname "$conf")")")" >&2
  done
  echo "Play one with: make run EXAMPLE=NAME" >&2
  exit 1
fi
cd "$project"
options=()
case "${SDL_VIDEODRIVER:-}" in
  offscreen | dummy)
    options=(--quit-after "${PLAY_FRAMES:-600}")
    echo "No display: the run ends after ${PLAY_FRAMES:-600} frames." >&2
    ;;
esac
status=0
"$player" "${options[@]}" || status=$?
if [[ -f red3a_log.txt ]]; then
  echo "--- $project/red3a_log.txt"
  cat red3a_log.txt
fi
exit "$status"
