"""Plays the lightning project with the real player, headless, captures frame 3 and checks the bolt.
Seen from 40 units with focal distance F = 512 on a W x H back buffer, a point (x, y, 0) lands on
pixel (W / 2 + F x / 40, H / 2 + F y / 40). The bolt from (0, -10, 0) to (0, 10, 0) jags only across
its line (each midpoint moves at most 0.125 of its segment's length: less than 5 units in all), and
its camera-facing ribbon, 20 / 70 units to either side, runs across the screen: every lit pixel lies
between the end points' rows within 6 units of the line, and the back buffer's black is everywhere
else. The ribbon joins the first twelve of the bolt's fourteen points, which reach from a to the
point 7 / 8 of the way to b: every row from a's to that point's holds a lit pixel.

    lightning_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, log = capture(player, make_pack, scene, script, 3)
    at = pixel_reader(width, pixels)
    # thunderNew's bolt 0, then per frame thunderSet's 0, a count of 1 and end point B's y.
    if log.count("(0)\n") < 4 or log.count("(1)\n") < 3 or log.count("(10)\n") < 3:
        sys.exit("the lightning rows did not answer bolt 0, 0, one bolt and B:\n" + log)
    scale = 512.0 / 40.0
    top, bottom = height / 2 - 10 * scale, height / 2 + 10 * scale
    reach = top + 7.0 / 8.0 * (bottom - top)
    band = 6 * scale

    def lit(x, y):
        return max(at(x, y)) > 8

    failures = []
    for y in range(height):
        for x in range(width):
            if lit(x, y) and not (top - 2 <= y <= bottom + 2 and abs(x - width / 2) <= band):
                failures.append("lit away from the bolt at (%d, %d): %s" % (x, y, at(x, y)))
    for y in range(int(top) + 2, int(reach) - 2):
        if not any(lit(x, y) for x in range(int(width / 2 - band), int(width / 2 + band) + 1)):
            failures.append("no bolt in row %d between the end points" % y)
    for line in failures[:20]:
        print(line)
    if failures:
        sys.exit("%d failures\n%s" % (len(failures), log))
    print("the bolt lies between its end points")


main()
