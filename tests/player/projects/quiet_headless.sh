#!/usr/bin/env bash
# A player without a display, with nothing set for one (no XDG_RUNTIME_DIR, no display variables,
# the Vulkan drivers' device choice left on): it plays a project to its end with status 0 and writes
# nothing to standard error.
#   quiet_headless.sh PLAYER MAKE_PACK SCRIPT
set -u
player=$1 make_pack=$2 script=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
for driver in offscreen dummy; do
  env -u XDG_RUNTIME_DIR -u NODEVICE_SELECT -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy \
    XDG_DATA_HOME="$dir" XDG_CACHE_HOME="$dir/cache" TMPDIR="$dir" timeout 60 "$player" > out.txt 2> err.txt
  status=$?
  echo "$driver: status $status"
  [[ $status == 0 ]] || { cat out.txt err.txt; exit 1; }
  [[ ! -s err.txt ]] || { echo "standard error is not empty:"; cat err.txt; exit 1; }
done
