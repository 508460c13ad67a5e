#!/bin/bash
# packinfo on a pack with objects, lights, images and an embedded file (tests/scene/data/objects.yub,
# written by the pack writer) and on make_pack's output: its lines, --write, --extract, --script,
# --check and the statuses.
packinfo=$1 make_pack=$2 pack=$3
dir=$(mktemp -d) || exit 1
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$packinfo" "$pack" > "$dir/a.txt" || fail "status $? on the pack"
for line in 'world 0 "o" vertices 3 faces 1 kind 0' 'world 1 "o" vertices 2 faces 0 kind 0' \
            'added 1 "o" vertices 3 faces 1 kind 0 morphkeys 1' 'light 0 0 0 0 range 0' 'texture 3 raw 2x2' \
            'bump 3 raw 2x2' 'embedded "inc.h" 1' 'script 0 13' 'header worldRecords 3' 'block 26 '; do
  grep -qF "$line" "$dir/a.txt" || fail "no line: $line"
done

# Written back (PACK this time), the pack holds the same things.
"$packinfo" "$pack" --write "$dir/b.yub" --flags 0x40 || fail "--write"
"$packinfo" "$dir/b.yub" > "$dir/b.txt" || fail "status $? on the written pack"
diff <(grep -v '^header\|^block' "$dir/a.txt") <(grep -v '^header\|^block' "$dir/b.txt") || fail "--write changed the pack"
grep -q '^header packMode 3$' "$dir/b.txt" || fail "--flags 0x40 did not write PACK"

# Bytes after the last block are reported.
cp "$pack" "$dir/c.yub" && printf 'extra' >> "$dir/c.yub"
"$packinfo" "$dir/c.yub" | grep -qx 'trailing 5' || fail "no trailing line"

# Embedded files go into the folder, never over a file.
mkdir "$dir/out"
"$packinfo" "$pack" --extract "$dir/out" || fail "--extract"
[ "$(cat "$dir/out/inc.h")" = x ] || fail "extracted bytes"
"$packinfo" "$pack" --extract "$dir/out" 2> "$dir/err" && fail "--extract overwrote"
grep -q 'cannot create' "$dir/err" || fail "no message for an existing file"

[ "$("$packinfo" "$pack" --script 0)" = 'int LOOP() {}' ] || fail "--script 0"

# make_pack's output passes the check.
printf 'int LOOP() { return 0; }\n' > "$dir/main.txt"
"$make_pack" "$dir/p.yub" "$dir/main.txt" "$dir/main.txt" || fail "make_pack"
"$packinfo" "$dir/p.yub" --check > "$dir/out.txt" || fail "--check on make_pack's output"
[ -s "$dir/out.txt" ] && fail "--check printed"

# Statuses: refused and unreadable 1 with the message naming the file, usage 2.
head -c 500 "$pack" > "$dir/cut.yub"
"$packinfo" "$dir/cut.yub" 2> "$dir/err"; [ $? -eq 1 ] || fail "cut pack not refused"
grep -q 'is truncated' "$dir/err" || fail "no message for the cut pack"
grep -qF "$dir/cut.yub" "$dir/err" || fail "the message does not name the cut pack"
"$packinfo" "$dir/missing.yub" 2> /dev/null; [ $? -eq 1 ] || fail "missing file"
"$packinfo" "$pack" --script 9 2> /dev/null; [ $? -eq 2 ] || fail "bad --script"
"$packinfo" 2> /dev/null; [ $? -eq 2 ] || fail "no arguments"
# A model file: format, nodes, materials and textures; a damaged one fails with the loader's message.
model=$(dirname "$pack")/model.3d
"$packinfo" --model "$model" > "$dir/m.txt" || fail "status $? on the model"
for line in 'model 3Dv1.1' 'node 1 "box" parent -1 vertices 3 faces 1 morphkeys 1' 'node 2 "cam" parent 1 vertices 0 faces 0' \
            'material 0 texture 0 texture2 -1' 'texture 1 "a.png"'; do
  grep -qF "$line" "$dir/m.txt" || fail "no model line: $line"
done
printf 'B!\001\000\377\377\377\377' > "$dir/bad.3d"
"$packinfo" --model "$dir/bad.3d" > /dev/null 2> "$dir/m.err"; [ $? -eq 1 ] || fail "damaged model status"
grep -q 'shorter' "$dir/m.err" || fail "no loader message"
# Loads into one scene: a damaged pack is refused and leaves the scene line as it was; --save writes
# the scene, which loads again to the same line.
head -c 9000 "$pack" > "$dir/damaged.yub"
"$packinfo" --load "$pack" --load "$dir/damaged.yub" --save "$dir/saved.yub" > "$dir/l.txt" 2> "$dir/l.err"; [ $? -eq 1 ] || fail "--load status"
grep -F "$dir/damaged.yub" "$dir/l.err" | grep -q 'is truncated' || fail "--load refusal not on standard error"
[ "$(sed -n 1p "$dir/l.txt")" = 'loaded true' ] || fail "first load"
sed -n 3p "$dir/l.txt" | grep -q 'is truncated' || fail "no refusal"
scene_line='scene worlds 2 added 2 lights 1 textures 1 bumps 1 embedded 1 lightmaps 1 buffers 3'
[ "$(sed -n 2p "$dir/l.txt")" = "$scene_line" ] && [ "$(sed -n 4p "$dir/l.txt")" = "$scene_line" ] || fail "scene lines"
"$packinfo" --load "$dir/saved.yub" > "$dir/s.txt" || fail "saved pack does not load"
[ "$(sed -n 2p "$dir/s.txt")" = "$scene_line" ] || fail "saved scene line"
echo ok
