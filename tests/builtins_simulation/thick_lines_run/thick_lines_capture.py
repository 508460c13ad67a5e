"""Plays the thick-line project with the real player, headless, captures frame 3 and checks the six
bands: the red band of half-width 6 and the blue one widening from 3 to 9 carry their colours, and
the four textured bands carry the checker texture 1025 (128 texels, cells of 32 of grey 100 and
170) at the texel their texture coordinates name: along the band u = 0 at the start and 1 at the
end, v = 0 on the A side (below a left-to-right band) and 1 on the B side; across (CW) the two
swapped; the extended bands reach 16 past both ends. Pixels 2 beyond the half-width stay white.

    thick_lines_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, _ = capture(player, make_pack, scene, script, 3)
    at = pixel_reader(width, pixels)

    failures = []

    def expect(what, x, y, want, slack=2):
        got = at(x, y)
        if any(abs(g - w) > slack for g, w in zip(got, want)):
            failures.append("%s at (%d, %d): %s, expected %s" % (what, x, y, got, want))

    white = (255, 255, 255)
    for x in (50, 160, 270):
        expect("red band", x, 40, (255, 0, 0))
        expect("red band edge", x, 45, (255, 0, 0))
        expect("beside the red band", x, 40 + 8, white)
        expect("beside the red band", x, 40 - 8, white)
    expect("blue band near its end", 270, 80 + 8, (0, 0, 255))
    expect("beside the blue band's start", 50, 80 + 6, white)

    def checker(u, v):
        c = 100 + 70 * ((int(u * 128) // 32 + int(v * 128) // 32) & 1)
        return (c, c, c)

    # Cell centres: texture coordinates 1/8, 3/8, 5/8 and 7/8 of each band.
    for name, y, start, across in (("along", 130, 40, False), ("across", 180, 40, True),
                                   ("along, extended", 230, 40, False), ("across, extended", 280, 40, True)):
        for i in range(4):
            for j in range(4):
                along, side = (2 * i + 1) / 8, (2 * j + 1) / 8
                x = int(start + along * 256)
                yy = int(y + 16 - side * 32)  # side 0 on the A side, below the line
                u, v = (side, along) if across else (along, side)
                expect("%s band" % name, x, yy, checker(u, v), 3)
        expect("beside the %s band" % name, 160, y + 16 + 2, white)
        expect("beside the %s band" % name, 160, y - 16 - 2, white)
        expect("before the %s band" % name, start - 3, y, white)
    if failures:
        print("\n".join(failures))
        sys.exit("%d wrong pixels" % len(failures))
    print("six bands as drawn")


main()
