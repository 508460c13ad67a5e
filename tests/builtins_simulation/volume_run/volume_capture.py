"""Plays the voxel volume project with the real player, headless, captures frame 3 and checks the
drawn sphere's disc. The sphere of radius R = 20 voxels in a box 64 voxels and 2 units wide has the
radius r = 2 R / 64; seen from D = 10 with focal distance F = 512, its outline has the radius
F r / sqrt(D^2 - r^2) pixels about the centre of the W x H back buffer. The disc's edge is found along
16 directions; their mean radius is within 2 pixels of that. Each direction is within 3: the iso
surface of a voxel sphere lies 19.9 voxels out along the axes and 20.9 along the diagonals (between
a filled voxel at 19.8 and empty ones, the level 15.1 of 255 is crossed three quarters of the way).
Up to the edge no pixel keeps the clear colour (magenta); 4 pixels beyond the expected one every
pixel does.

    volume_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402

CLEAR = (255, 0, 255)


def is_clear(rgb):
    return all(abs(g - w) <= 2 for g, w in zip(rgb, CLEAR))


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, log = capture(player, make_pack, scene, script, 3)
    at = pixel_reader(width, pixels)
    if "(0)\n(0)\n" not in log:
        sys.exit("the volume was not made and rebuilt:\n" + log)

    focal, distance = 512.0, 10.0
    r = 20 * 2 / 64
    radius = focal * r / math.sqrt(distance * distance - r * r)
    cx, cy = width / 2, height / 2
    failures = []
    edges = []
    for k in range(16):
        a = k * math.pi / 8
        d = 0.0
        while d < 2 * radius and not is_clear(at(cx + d * math.cos(a), cy + d * math.sin(a))):
            d += 0.25
        edges.append(d)
        if abs(d - radius) > 3:
            failures.append("the edge at %.1f degrees is %.2f pixels out" % (k * 22.5, d))
        x, y = cx + (radius + 4) * math.cos(a), cy + (radius + 4) * math.sin(a)
        if not is_clear(at(x, y)):
            failures.append("beyond the disc at (%.0f, %.0f): %s" % (x, y, at(x, y)))
    mean = sum(edges) / len(edges)
    if abs(mean - radius) > 2:
        failures.append("the mean edge is %.2f pixels out, expected %.2f" % (mean, radius))
    for line in failures:
        print(line)
    if failures:
        sys.exit(1)
    print("one volume, edge %.2f pixels (expected %.2f) about (%.1f, %.1f)" % (mean, radius, cx, cy))


main()
