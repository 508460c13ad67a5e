#!/usr/bin/env bash
# Plays the bundled example project with the player built in the given build folder.
set -euo pipefail
build=${1:-build}
player="$build/src/apps/player-d3d11-x64"
if [[ ! -x "$player" ]]; then
  echo "The player is not built yet: nothing can be played."
  exit 0
fi
cd examples/hello && exec "../../$player"
