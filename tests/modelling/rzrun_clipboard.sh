#!/bin/bash
# rzrun --clipboard: the text a copy would put on the clipboard, "VARODIDOZAZU", the hex of the packed
# and raw sizes and of the zlib stream, "END". World object 1 of the pack has no face (so no texture
# record); an index past the count gives the payload of one i32 0; world object 0's face uses slot 0,
# which holds no pixels: the copy is abandoned and nothing is written. A PLUME line makes "FUR".
set -euo pipefail
rzrun="$1"
pack="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Little-endian i32 from 8 hex digits.
word() { local h="$1"; echo $((16#${h:6:2}${h:4:2}${h:2:2}${h:0:2})); }
# Checks the text's frame; prints the raw size.
frame() {
  local text
  text=$(cat "$1")
  test "${text:0:12}" = VARODIDOZAZU
  test "${text: -3}" = END
  local hex="${text:12:${#text}-15}"
  [[ "$hex" =~ ^[0-9A-F]+$ ]]
  local packed
  packed=$(word "${hex:0:8}")
  test $((2 * packed + 16)) -eq ${#hex}
  test "${hex:16:2}" = 78  # a zlib stream
  word "${hex:8:8}"
}

echo "PLUME 0 1 0 0 100 100 100000 100 100" | "$rzrun" --pack "$pack" --clipboard world 1 "$work/world1.txt" - > "$work/listing.txt"
grep -q '^line 1 handled$' "$work/listing.txt"
grep -q '^added 2 "FUR" ' "$work/listing.txt"
raw=$(frame "$work/world1.txt")
test "$raw" -gt 100  # the object part and its mesh record

"$rzrun" --pack "$pack" --clipboard added 9 "$work/past.txt" - < /dev/null > /dev/null
test "$(frame "$work/past.txt")" -eq 4

set +e
"$rzrun" --pack "$pack" --clipboard world 0 "$work/abandoned.txt" - < /dev/null > /dev/null 2>&1
test $? -eq 1 || exit 1
test ! -e "$work/abandoned.txt" || exit 1
"$rzrun" --clipboard table 0 "$work/x.txt" - < /dev/null > /dev/null 2>&1
test $? -eq 2 || exit 1
"$rzrun" --clipboard world 0 > /dev/null 2>&1
test $? -eq 2 || exit 1
echo "rzrun clipboard: ok"
