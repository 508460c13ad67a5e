"""Checks the secondary draw frames. The camera is 60 units before the plane z = 0 (focal distance
0.4 of the frame's width; the frame's y grows with the world's). The class's 4 x 4 x 4 box, at its
base translation (0, 0, 0), shows its near face (z = -2, 58 units away) in texture x the second
ambient colour (255, 128, 0) over f 2 / 58 pixels each way about the frame's centre; at (10, 5, 0)
the face's centre moves to (W/2 + f 10 / 58, H/2 + f 5 / 58), and the box's sides toward the centre
show too. Each frame is probed at the face's centre, 3 pixels inside each side of the face, 3
pixels outside the box's outline (its corners projected) along the lines through that centre, and
at the other frame's face centre, which shows the blue clear."""
import os
import sys

BOX, CLEAR = (255, 128, 0), (0, 0, 255)


sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player"))
from player_capture import read_ppm  # noqa: E402


def main():
    frames = [read_ppm(p) for p in sys.argv[1:3]]
    width, height = frames[0][0], frames[0][1]
    focal = 0.4 * width
    half = focal * 2 / 58
    failures = []

    def project(x, y, z):
        return width / 2 + focal * x / (z + 60), height / 2 + focal * y / (z + 60)

    def centre(x, y):
        return project(x, y, -2)

    def outline(x, y):
        corners = [project(x + a, y + b, c) for a in (-2, 2) for b in (-2, 2) for c in (-2, 2)]
        return (min(p[0] for p in corners), max(p[0] for p in corners),
                min(p[1] for p in corners), max(p[1] for p in corners))

    def check(pixels, point, want, what):
        p = (int(round(point[0])), int(round(point[1])))
        i = (p[1] * width + p[0]) * 3
        got = tuple(pixels[i:i + 3])
        print("%s at %s: %s" % (what, p, got))
        if any(abs(g - w) > 3 for g, w in zip(got, want)):
            failures.append("%s at %s is %s, expected %s" % (what, p, got, want))

    translations = [(0, 0), (10, 5)]
    places = [centre(*t) for t in translations]
    for k, (_, _, pixels) in enumerate(frames):
        name = ("at base translation 0", "moved to (10, 5, 0)")[k]
        cx, cy = places[k]
        left, right, top, bottom = outline(*translations[k])
        check(pixels, (cx, cy), BOX, "the box " + name)
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            check(pixels, (cx + dx * (half - 3), cy + dy * (half - 3)), BOX, "inside the face")
        for point in ((left - 3, cy), (right + 3, cy), (cx, top - 3), (cx, bottom + 3)):
            check(pixels, point, CLEAR, "outside the box")
        check(pixels, places[1 - k], CLEAR, "where the box is not")
    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
