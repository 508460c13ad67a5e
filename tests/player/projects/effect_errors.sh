#!/usr/bin/env bash
# Plays effect_errors.txt headless with its effect file in the pack: each effect that does not compile
# is named as FILE:LINE (the line counted from 1 in the effect's own text) before the compile's own
# message, in the log and on standard error, and the last one's whole text in shader_debug.log.
#   effect_errors.sh PLAYER MAKE_PACK SCRIPT EFFECT_FILE
set -u
player=$1 make_pack=$2 script=$3 effect=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$dir/game/main.yub" "$script" "$effect" --check || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" > out.txt 2> err.txt
status=$?
echo "status $status"; echo "--- standard error"; cat err.txt; echo "--- log"; cat red3a_log.txt
echo "--- shader_debug.log"; head -n 3 game/shader_debug.log
[[ $status == 0 ]] || { echo "expected status 0"; exit 1; }
file='effect_errors_fx.txt:12: Variable undefined in line : 13 : "col.z=undefinedThing+1.0" unknown "undefinedThing"'
string='ShaderString1:10: Error in line (owner script) : 11 (script effect 1 did not compile'
for where in err.txt red3a_log.txt; do
  grep -qF -- "$file (script effect 0 did not compile" "$where" || { echo "$where does not name the file's line"; exit 1; }
  grep -qF -- "$string" "$where" || { echo "$where does not name the string's line"; exit 1; }
done
[[ $(head -n 1 game/shader_debug.log) == 'ShaderString1:10: Error in line (owner script) : 11' ]] ||
  { echo "shader_debug.log does not start with the string's place"; exit 1; }
grep -qF "invalid subscript 'xyzq'" game/shader_debug.log || { echo "shader_debug.log lacks the compiler's message"; exit 1; }
