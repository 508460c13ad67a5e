"""Checks the clone frames. The camera is 60 units before the plane z = 0 (focal distance 0.4 of the
frame's width; the frame's y grows with the world's): clone 5 row + column, at (10 column - 20,
10 row - 20, 0), projects its centre to (W/2 + f (10 column - 20) / 60, H/2 + f (10 row - 20) / 60).
Its 4 x 4 x 4 box covers about 14 pixels each way about that centre. In the first frame each
clone's centre shows the box's colour, texture x the second ambient colour (255, 128, 0), except
clone 7's (never drawn), and the points halfway between neighbours show the blue clear; in the
second frame (clones off) every pixel is the clear colour."""
import os
import sys

BOX, CLEAR = (255, 128, 0), (0, 0, 255)


sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player"))
from player_capture import read_ppm  # noqa: E402


def main():
    width, height, on = read_ppm(sys.argv[1])
    _, _, off = read_ppm(sys.argv[2])
    focal = 0.4 * width
    failures = []

    def project(x, y):
        return round(width / 2 + focal * x / 60), round(height / 2 + focal * y / 60)

    def check(pixels, point, want, what):
        i = (point[1] * width + point[0]) * 3
        got = tuple(pixels[i:i + 3])
        if any(abs(g - w) > 3 for g, w in zip(got, want)):
            failures.append("%s at %s is %s, expected %s" % (what, point, got, want))

    for row in range(5):
        for column in range(5):
            n = 5 * row + column
            x, y = 10 * column - 20, 10 * row - 20
            centre = project(x, y)
            check(on, centre, CLEAR if n == 7 else BOX, "clone %d's centre" % n)
            check(off, centre, CLEAR, "clone %d's centre with clones off" % n)
            if column < 4:
                check(on, project(x + 5, y), CLEAR, "right of clone %d" % n)
            if row < 4:
                check(on, project(x, y + 5), CLEAR, "below clone %d" % n)
    drawn = sum(1 for i in range(width * height) if tuple(off[3 * i:3 * i + 3]) != CLEAR)
    if drawn:
        failures.append("%d pixels are not the clear colour with clones off" % drawn)
    print("frame %d x %d, clone 12's centre at %s" % (width, height, project(0, 0)))
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
