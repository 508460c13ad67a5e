"""Plays the drawn-"7" project with the real player, headless, captures frame 3 (the first
frame the script's clear and lines show) and checks the two bands patternDrawlines draws: the working
copy normalised per axis (the top bar (0, 0)-(1, 0), the stroke (1, 0)-(0.4, 1)) scaled by the
integer halves of the frame's size, half-width 5, in black; pixels 8 off each band stay white.

    pattern_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, _ = capture(player, make_pack, scene, script, 3)
    w, h = width // 2, height // 2

    at = pixel_reader(width, pixels)

    failures = []

    def expect(what, x, y, want):
        got = at(x, y)
        if any(abs(g - v) > 2 for g, v in zip(got, want)):
            failures.append("%s at (%.1f, %.1f): %s, expected %s" % (what, x, y, got, want))

    black, white = (0, 0, 0), (255, 255, 255)
    bands = (("top bar", (0.0, 0.0), (1.0, 0.0)), ("stroke", (1.0, 0.0), (0.4, 1.0)))
    for name, (x1, y1), (x2, y2) in bands:
        ax, ay, bx, by = x1 * w, y1 * h, x2 * w, y2 * h
        length = math.hypot(bx - ax, by - ay)
        nx, ny = (ay - by) / length, (bx - ax) / length
        for t in (0.2, 0.4, 0.6, 0.8):
            cx, cy = ax + t * (bx - ax), ay + t * (by - ay)
            if name == "top bar":
                cy = 2  # the bar lies on the frame's top edge: only its lower half shows
            expect(name, cx, cy, black)
            for side in (1, -1):
                ox, oy = cx + side * 8 * nx, cy + side * 8 * ny
                if 0 <= ox < width and 0 <= oy < height and (name != "top bar" or oy > cy):
                    expect("beside the " + name, ox, oy if name != "top bar" else 8, white)
    expect("away from the 7", w * 0.2, h * 0.8, white)
    expect("outside the drawing's quarter", w * 1.5, h * 1.5, white)
    if failures:
        print("\n".join(failures))
        sys.exit("%d wrong pixels" % len(failures))
    print("the 7 as drawn: %d x %d" % (width, height))


main()
