#!/usr/bin/env bash
# Plays an example project (examples/showcase unless another name is given) with the player built in
# the given build folder. The build assembles each example in <build>/examples/<name>: its
# data/player.conf and its program file packed from the script text.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
name="${2:-showcase}"
player="$build/src/apps/player-d3d11-x64"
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
status=0
"$player" || status=$?
if [[ -f red3a_log.txt ]]; then
  echo "--- $project/red3a_log.txt"
  cat red3a_log.txt
fi
exit "$status"
