"""Checks the forms frame: the cyan pixels lie on a square centred on the frame whose half-size is
4 x 400 / 12 pixels, the white ones on a diamond |x| + |y| = 4 sqrt(2) x 400 / 12 about the centre
with its corners on the axes, and nothing else is cyan."""
import math
import os
import sys


sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player"))
from player_capture import read_ppm  # noqa: E402


def main():
    width, height, pixels = read_ppm(sys.argv[1])
    cx, cy = width / 2, height / 2
    cyan, white = [], []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            if r <= 8 and g >= 247 and b >= 247:
                cyan.append((x, y))
            elif r >= 247 and g >= 247 and b >= 247:
                white.append((x, y))
    failures = []
    half = 4 * 400 / 12
    if len(cyan) < 4 * half:
        failures.append("only %d cyan pixels" % len(cyan))
    else:
        xs = [p[0] for p in cyan]
        ys = [p[1] for p in cyan]
        left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
        print("cyan box", left, top, right, bottom)
        for name, value, expected in (("left", left, cx - half), ("right", right, cx + half),
                                      ("top", top, cy - half), ("bottom", bottom, cy + half)):
            if abs(value - expected) > 2.5:
                failures.append("cyan %s at %d, expected %.1f" % (name, value, expected))
        if abs((left + right) - (top + bottom) - (width - height)) > 2:
            failures.append("the square is not centred alike in x and y")
        off = [p for p in cyan if min(abs(p[0] - left), abs(p[0] - right), abs(p[1] - top), abs(p[1] - bottom)) > 1]
        if off:
            failures.append("%d cyan pixels off the square, first %s" % (len(off), off[0]))
        for side in ((left, None), (right, None), (None, top), (None, bottom)):
            on = [p for p in cyan if (side[0] is not None and abs(p[0] - side[0]) <= 1) or
                  (side[1] is not None and abs(p[1] - side[1]) <= 1)]
            if len(on) < half:
                failures.append("a side of the square has only %d pixels" % len(on))
    reach = 4 * math.sqrt(2) * 400 / 12
    if len(white) < 4 * reach:
        failures.append("only %d white pixels" % len(white))
    else:
        off = [p for p in white if abs(abs(p[0] + 0.5 - cx) + abs(p[1] + 0.5 - cy) - reach) > 3]
        if off:
            failures.append("%d white pixels off the diamond, first %s" % (len(off), off[0]))
        corners = (max(white, key=lambda p: p[0]), min(white, key=lambda p: p[0]),
                   max(white, key=lambda p: p[1]), min(white, key=lambda p: p[1]))
        print("white corners", corners)
        for x, y in corners[:2]:
            if abs(y + 0.5 - cy) > 3:
                failures.append("a left or right corner at y %d" % y)
        for x, y in corners[2:]:
            if abs(x + 0.5 - cx) > 3:
                failures.append("a top or bottom corner at x %d" % x)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
