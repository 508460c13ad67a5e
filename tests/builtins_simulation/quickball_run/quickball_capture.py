"""Plays the volumetric ball project with the real player, headless, captures frame 3 and checks the
ball's disc. Seen from 40 units with focal distance F = 512 on a W x H back buffer, the centre (3, -2,
0) lands on pixel (W / 2 + 3 F / 40, H / 2 - 2 F / 40). The density sprite of a ball of radius 1 has
the half side 7 F / 40, and its falloff (1 - sin(t pi / 2))^3 at brightness 1 reaches the density
the ball effect keeps (0.1) at t = (2 / pi) asin(1 - cbrt(0.1)): the disc's radius is t times the
sprite's half side. Inside, 2 pixels in from the edge, the ball is white (the white texture 1023 lit
head-on, doubled and clamped); 2 pixels beyond the edge the clear colour (black) stays.

    quickball_capture.py PLAYER MAKE_PACK SCENE SCRIPT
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
    if "(0)\n(0)\n(0)\n" not in log:
        sys.exit("the ball was not added in each of the three frames:\n" + log)

    focal, distance = 512.0, 40.0
    cx, cy = width / 2 + 3 * focal / distance, height / 2 - 2 * focal / distance
    t = math.asin(1 - 0.1 ** (1 / 3)) * 2 / math.pi
    radius = t * 7 * focal / distance
    failures = []
    for k in range(16):
        a = k * math.pi / 8
        for r, want, what in ((radius - 2, (255, 255, 255), "inside"), (radius + 2, (0, 0, 0), "beyond")):
            x, y = int(round(cx + r * math.cos(a))), int(round(cy + r * math.sin(a)))
            got = at(x, y)
            if any(abs(g - w) > 2 for g, w in zip(got, want)):
                failures.append("%s the disc at (%d, %d): %s, expected %s" % (what, x, y, got, want))
    if at(int(cx), int(cy)) != (255, 255, 255):
        failures.append("the centre is %s" % (at(int(cx), int(cy)),))
    for line in failures:
        print(line)
    if failures:
        sys.exit(1)
    print("one ball, radius %.1f pixels about (%.1f, %.1f)" % (radius, cx, cy))


main()
