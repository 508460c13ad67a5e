"""Plays the console project with the real player, headless, captures frame 5 and checks the
console's three printed rows and the two panels.

Cells: the 16 x 8 console over the whole captured screen, cell (c, r) the rectangle
(c W / 16, r H / 8) of size W / 16 x H / 8. At the centre of every blank cell of rows 0..2 the pixel
has the row's background; every cell holding a letter has pixels of the row's text colour (and none
of them the background at all places). The button (100, 600, 200, 60) shows the panel colour 180 near
its corners; the checked box (500, 600, 80, 80) shows 180 on its rim and the inverse 75 inside.

    console_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402

ROWS = [
    ("H   H   H   H   ", (255, 255, 0), (200, 0, 0)),
    (" M   M   M   M  ", (0, 255, 255), (0, 0, 160)),
    ("  W   W   W   W ", (255, 255, 255), (0, 150, 0)),
]
COLUMNS, LINES = 16, 8


def near(got, want, tolerance=3):
    return all(abs(g - w) <= tolerance for g, w in zip(got, want))


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, log = capture(player, make_pack, scene, script, 5)
    at = pixel_reader(width, pixels)
    cell_w, cell_h = width / COLUMNS, height / LINES
    failures = []
    for r, (text, ink, back) in enumerate(ROWS):
        for c, ch in enumerate(text):
            x0, y0 = c * cell_w, r * cell_h
            if ch == " ":
                centre = at(x0 + cell_w / 2, y0 + cell_h / 2)
                if not near(centre, back):
                    failures.append("cell (%d, %d): centre %s, background %s" % (c, r, centre, back))
                continue
            inside = [at(x, y) for y in range(int(y0) + 1, int(y0 + cell_h) - 1)
                      for x in range(int(x0) + 1, int(x0 + cell_w) - 1)]
            inked = sum(1 for p in inside if near(p, ink, 8))
            if inked < 20:
                failures.append("cell (%d, %d) %r: %d pixels of %s" % (c, r, ch, inked, ink))
    # Row 3 was never printed: its cells are transparent over the black clear.
    if not near(at(cell_w / 2, 3 * cell_h + cell_h / 2), (0, 0, 0)):
        failures.append("row 3 is not the cleared screen: %s" % (at(cell_w / 2, 3.5 * cell_h),))
    for x, y in [(103, 603), (296, 603), (103, 656), (296, 656)]:
        if not near(at(x, y), (180, 180, 180)):
            failures.append("button at (%d, %d): %s" % (x, y, at(x, y)))
    for x, y in [(501, 601), (578, 640)]:
        if not near(at(x, y), (180, 180, 180)):
            failures.append("check box rim at (%d, %d): %s" % (x, y, at(x, y)))
    for x, y in [(505, 605), (540, 640), (575, 675)]:
        if not near(at(x, y), (75, 75, 75)):
            failures.append("check box inside at (%d, %d): %s" % (x, y, at(x, y)))
    if failures:
        print(log)
        print("\n".join(failures))
        sys.exit("%d failures" % len(failures))
    print("console cells and panels as drawn on a %d x %d screen" % (width, height))


main()
