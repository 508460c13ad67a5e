#!/usr/bin/env bash
# SDL is opened by a program's first call into it: scriptrun on a program that opens no window never
# loads the library, and the player, which opens its window, does (the control that shows the
# loader's trace names the library when it is loaded).
#   sdl_on_demand.sh SCRIPTRUN PLAYER HELLO_EXAMPLE_FOLDER
set -u
scriptrun=$1
player=$2
hello=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n' > "$dir/empty.txt"
status=0

(cd "$dir" && LD_DEBUG=libs "$scriptrun" --quiet empty.txt) > "$dir/scriptrun.out" 2> "$dir/scriptrun.trace" || {
    echo "FAIL: scriptrun did not run the empty program"; cat "$dir/scriptrun.out" "$dir/scriptrun.trace" | tail -20; status=1; }
if grep -q "libSDL2" "$dir/scriptrun.trace"; then
    echo "FAIL: scriptrun on an empty program loaded SDL"; grep "libSDL2" "$dir/scriptrun.trace" | head -5; status=1
fi

cp -r "$hello" "$dir/hello"
(cd "$dir/hello" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LD_DEBUG=libs "$player" --quit-after 2) \
    > "$dir/player.out" 2> "$dir/player.trace" || {
    echo "FAIL: the player did not play the hello example"; tail -20 "$dir/player.trace"; status=1; }
if ! grep -q "libSDL2" "$dir/player.trace"; then
    echo "FAIL: the player opened its window without loading SDL"; status=1
fi
exit $status
