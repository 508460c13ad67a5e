"""Plays the effect draw project with the real player, headless, captures frame 3 and checks the
bubble and the ribbon. Seen from 40 units with focal distance F = 512 on a W x H back buffer, a point
(x, y, 0) lands on pixel (W / 2 + F x / 40, H / 2 + F y / 40). The bubble of scale 2 about (3, -2, 0)
covers the disc of radius 2 F / 40 there: red 2 pixels inside its edge, the clear colour (black) 2
beyond. The ribbon through (-6, -3, 0), (-6, 0, 0), (-6, 3, 0) with normals (0, 0, -1) and size 1
spans x from -7 to -5 and, its last point keeping the frame of the one before, y from -3 to 0: white
2 pixels inside that band, black 2 outside.

    effect_draw_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, log = capture(player, make_pack, scene, script, 3)
    at = pixel_reader(width, pixels)
    if log.count("(0)\n") < 6:
        sys.exit("the draws did not answer 0 in each frame:\n" + log)
    focal, distance = 512.0, 40.0

    def screen(x, y):
        return width / 2 + focal * x / distance, height / 2 + focal * y / distance

    failures = []

    def expect(what, x, y, want):
        got = at(int(round(x)), int(round(y)))
        if any(abs(g - w) > 2 for g, w in zip(got, want)):
            failures.append("%s at (%d, %d): %s, expected %s" % (what, x, y, got, want))

    red, white, black = (255, 0, 0), (255, 255, 255), (0, 0, 0)
    cx, cy = screen(3, -2)
    radius = 2 * focal / distance
    for k in range(16):
        a = k * math.pi / 8
        expect("inside the bubble", cx + (radius - 2) * math.cos(a), cy + (radius - 2) * math.sin(a), red)
        expect("beyond the bubble", cx + (radius + 2) * math.cos(a), cy + (radius + 2) * math.sin(a), black)
    expect("the bubble's centre", cx, cy, red)
    left, top = screen(-7, -3)
    right, bottom = screen(-5, 0)
    for f in (0.1, 0.5, 0.9):
        y = top + f * (bottom - top)
        x = left + f * (right - left)
        expect("inside the ribbon", left + 2, y, white)
        expect("inside the ribbon", right - 2, y, white)
        expect("left of the ribbon", left - 2, y, black)
        expect("right of the ribbon", right + 2, y, black)
        expect("inside the ribbon", x, top + 2, white)
        expect("inside the ribbon", x, bottom - 2, white)
        expect("above the ribbon", x, top - 2, black)
        expect("below the ribbon", x, bottom + 2, black)
    for line in failures:
        print(line)
    if failures:
        sys.exit(1)
    print("the bubble and the ribbon where their numbers put them")


main()
