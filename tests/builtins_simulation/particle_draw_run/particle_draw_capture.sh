#!/usr/bin/env bash
# Plays the particle draw project with the real player, headless, captures frame 3 and checks the two
# 3 x 3 grids of red squares against the draw formulas: seen from 40 units with focal distance F =
# 512 on a W x H back buffer, a point (x, y, 0) lands on pixel (F x / 40 + W / 2, F y / 40 + H / 2).
# The quads of slot 0 have the half side size x S / 40 with size 0.4 and S = F x 1.5 x H / 1080 x
# 1919.9999 / W; the baked squares of slot 1 have the half side 0.625 x 0.4 x F / 40 and draw at the
# baked alpha 0.3. Centres and half sides hold within 2 pixels; the background between two squares
# of a row, and beside the grids, is the clear colour (black).
#   particle_draw_capture.sh PLAYER MAKE_PACK SCENE SCRIPT
set -u
player=$1 make_pack=$2 scene=$3 script=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/data" "$dir/game"
printf 'game/main.yub\n\nwindow\n' > "$dir/data/player.conf"
"$make_pack" "$scene" "$dir/game/main.yub" "$script" || exit 1
cd "$dir"
export SDL_VIDEODRIVER=dummy XDG_DATA_HOME=$dir TMPDIR=$dir
timeout 60 "$player" --capture-frame 3 frame.ppm > out.txt 2>&1
status=$?
echo "status $status"; echo "--- log"; cat red3a_log.txt
[[ $status == 0 ]] || { echo "expected status 0"; cat out.txt; exit 1; }
[[ -f frame.ppm ]] || { echo "no frame captured"; exit 1; }
size=$(head -c 32 frame.ppm | sed -n 2p)
width=${size% *} height=${size#* }
header=$(( 3 + ${#size} + 1 + 4 ))
# The red channel of every pixel, one row per line.
od -An -v -tu1 -w$(( width * 3 )) -j "$header" frame.ppm > rows.txt
awk -v W="$width" -v H="$height" '
  { for (i = 0; i < W; i++) red[NR - 1, i] = $(3 * i + 1); green[NR - 1] = $0 }
  function row(y) { return int(y) }
  # Half extents of the lit run through (cx, cy) along x and along y, lit meaning red > t.
  function measure(cx, cy, t,    x, y, l, r, u, d) {
    x = int(cx); y = int(cy)
    if (red[y, x] <= t) return "unlit"
    for (l = x; l > 0 && red[y, l - 1] > t; l--) ; for (r = x; r < W - 1 && red[y, r + 1] > t; r++) ;
    for (u = y; u > 0 && red[u - 1, x] > t; u--) ; for (d = y; d < H - 1 && red[d + 1, x] > t; d++) ;
    return sprintf("%f %f %f %f", (l + r + 1) / 2, (u + d + 1) / 2, (r - l + 1) / 2, (d - u + 1) / 2)
  }
  function check(name, cx, cy, half, t,    m, f) {
    m = measure(cx, cy, t)
    if (m == "unlit") { printf "%s: (%d, %d) not lit\n", name, cx, cy; bad = 1; return }
    split(m, f, " ")
    if (f[1] - cx > 2 || cx - f[1] > 2 || f[2] - cy > 2 || cy - f[2] > 2 || f[3] - half > 2 || half - f[3] > 2 || f[4] - half > 2 || half - f[4] > 2) {
      printf "%s: centre (%.1f, %.1f) half (%.1f, %.1f), expected (%.1f, %.1f) half %.1f\n", name, f[1], f[2], f[3], f[4], cx, cy, half
      bad = 1
    }
  }
  function dark(name, x, y) {
    if (red[int(y), int(x)] > 8) { printf "%s: (%d, %d) has red %d, not the clear colour\n", name, x, y, red[int(y), int(x)]; bad = 1 }
  }
  END {
    F = 512; Z = 40
    S = F * 1.5 * H / 1080 * 1919.9999 / W
    quad = 0.4 * S / Z; baked = 0.625 * 0.4 * F / Z
    for (i = 0; i < 3; i++) for (j = 0; j < 3; j++) {
      y = H / 2 + F * (2 * j - 2) / Z
      x = W / 2 + F * (2 * i - 6) / Z
      check("quad " i "," j, x, y, quad, 200)
      x = W / 2 + F * (2 * i + 2) / Z
      check("baked " i "," j, x, y, baked, 40)
      if (i < 2) {
        dark("between quads", W / 2 + F * (2 * i - 5) / Z, y)
        dark("between baked", W / 2 + F * (2 * i + 3) / Z, y)
      }
    }
    dark("between the grids", W / 2, H / 2)
    dark("left of the grids", W / 2 - F * 8 / Z, H / 2)
    dark("right of the grids", W / 2 + F * 8 / Z, H / 2)
    if (!bad) print "18 squares where the formulas put them"
    exit bad
  }' rows.txt
