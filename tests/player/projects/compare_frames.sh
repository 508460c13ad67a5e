#!/usr/bin/env bash
# Plays an example project with two players on SDL's dummy driver, captures the same frame of each
# and compares them pixel by pixel.
#   compare_frames.sh [--with FILE] [--quit-after N] [--mask X0,Y0,X1,Y1] PLAYER REFERENCE PROJECT_FOLDER
#                     FRAME SHARE MAXDIFF [PROBE...]
# Both must end with status 0. At least SHARE (a fraction, 1 for all) of the pixels must be within 3
# per channel of the reference's, and none more than MAXDIFF off. A PROBE "x,y,r,g,b" is a pixel of
# the player's frame that must be within 3 of (r, g, b).
# --with copies FILE into each run's project folder (a key script); --quit-after ends a project after
# frame N (one that never ends itself, or one that would run on past the frame compared); --mask
# leaves the pixels X0 <= x < X1, Y0 <= y < Y1 out of the comparison (text that shows the frame rate).
# A capturing player waits for the environment image's decode before its first frame, so the frames
# are the same on a busy machine as on an idle one.
set -u
with="" quit=() mask=""
while [[ $# -gt 0 && $1 == --* ]]; do
  case $1 in
    --with) with=$2 ;;
    --quit-after) quit=(--quit-after "$2") ;;
    --mask) mask=$2 ;;
    *) echo "unknown option $1"; exit 2 ;;
  esac
  shift 2
done
player=$1 reference=$2 project=$3 frame=$4 share=$5 maxdiff=$6
shift 6
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

capture() {
  local program=$1 run=$dir/$2
  mkdir -p "$run"
  cp -r "$project"/. "$run"
  [[ -z $with ]] || cp "$with" "$run"/
  (
    cd "$run"
    export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$run TMPDIR=$run
    timeout 90 "$program" --capture-frame "$frame" frame.ppm "${quit[@]}" > out.txt 2>&1
    status=$?
    echo "$program: status $status"
    cat out.txt
    [[ $status == 0 && -f frame.ppm ]]
  )
}

compare() {
python3 - "$@" <<'EOF'
import sys

def read_ppm(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    assert fields[0] == b'P6' and fields[3] == b'255', path
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + width * height * 3]

w, h, mine = read_ppm(sys.argv[1])
rw, rh, ref = read_ppm(sys.argv[2])
share, maxdiff = float(sys.argv[3]), int(sys.argv[4])
x0, y0, x1, y1 = map(int, sys.argv[5].split(',')) if sys.argv[5] else (0, 0, 0, 0)
if (w, h) != (rw, rh):
    sys.exit(f"frames differ in size: {w}x{h} against {rw}x{rh}")
pixels, close, worst = 0, 0, 0
for y in range(h):
    masked = range(max(x0, 0), min(x1, w)) if y0 <= y < y1 else range(0)
    row = slice(3 * w * y, 3 * w * (y + 1))
    if mine[row] == ref[row]:
        # A row equal at every pixel is all close: most rows are.
        pixels += w - len(masked)
        close += w - len(masked)
        continue
    for x in range(w):
        if x in masked:
            continue
        i = y * w + x
        d = max(abs(mine[3 * i + c] - ref[3 * i + c]) for c in range(3))
        worst = max(worst, d)
        close += d <= 3
        pixels += 1
print(f"{close} of {pixels} pixels within 3, largest difference {worst}")
failed = close < share * pixels or worst > maxdiff
for probe in sys.argv[6:]:
    x, y, r, g, b = map(int, probe.split(','))
    got = mine[3 * (y * w + x):3 * (y * w + x) + 3]
    if any(abs(a - e) > 3 for a, e in zip(got, (r, g, b))):
        print(f"({x}, {y}) is {tuple(got)}, expected ({r}, {g}, {b})")
        failed = True
sys.exit(1 if failed else 0)
EOF
}

capture "$player" player || { echo "the player did not capture frame $frame"; exit 1; }
capture "$reference" reference || { echo "the reference did not capture frame $frame"; exit 1; }
compare "$dir/player/frame.ppm" "$dir/reference/frame.ppm" "$share" "$maxdiff" "$mask" "$@"
