#!/usr/bin/env bash
# Plays the bundled example project with the player built in the given build folder.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
player="$build/src/apps/player-d3d11-x64"
project=examples/hello
if [[ ! -x "$player" || ! -f "$project/data/player.conf" ]]; then
  echo "The player cannot play a project yet: nothing to play."
  exit 0
fi
cd "$project" && exec "$player"
