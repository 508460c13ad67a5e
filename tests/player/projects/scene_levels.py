"""Checks the showcase's frames at lighting levels 0 to 3 (scene_levels.sh), from the scene's own
numbers: the ambient colour (0.25, 0.26, 0.32), the floor's texture (210, 205, 190, squares of three
quarters of it, which the mip chain averages to 0.875 of it) and the point light over the ring.
- At every level the open floor beyond the point light's reach is its texture times the second
  ambient colour (no exterior world object: the sun lights no added object);
- at every level the floor beside the ring, under the point light, is brighter than its texture;
- at the shadow-map levels 1 to 3 the floor in the tower's shadow, cast from the point light, is
  ambient alone, and the floor beside that shadow is lit.
With --pam PPM PAM it writes the PPM at half size as a PAM, for imgcat's PNG writer."""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from player_capture import read_ppm  # noqa: E402

TEXTURE = (210, 205, 190)
AMBIENT = (0.25, 0.26, 0.32)


def to_pam(ppm, pam):
    """Half the size each way (each pixel the mean of four): pictures for a page."""
    width, height, pixels = read_ppm(ppm)
    half = bytearray()
    for y in range(0, height - 1, 2):
        for x in range(0, width - 1, 2):
            for c in range(3):
                half.append(sum(pixels[((y + dy) * width + x + dx) * 3 + c] for dy in (0, 1) for dx in (0, 1)) // 4)
    with open(pam, "wb") as f:
        f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n" % (width // 2, height // 2))
        f.write(bytes(half))


def main():
    if sys.argv[1] == "--pam":
        to_pam(sys.argv[2], sys.argv[3])
        return 0
    folder = sys.argv[1]
    ambient = [0.875 * t * a for t, a in zip(TEXTURE, AMBIENT)]
    failures = []
    for level in range(4):
        width, _, frame = read_ppm(os.path.join(folder, "level-%d.ppm" % level))

        def mean(x0, x1, y0, y1):
            n = (x1 - x0) * (y1 - y0)
            return [sum(frame[(y * width + x) * 3 + c] for x in range(x0, x1) for y in range(y0, y1)) / n
                    for c in range(3)]

        open_floor = mean(880, 920, 420, 445)
        lit = mean(540, 560, 370, 390)
        shadow = mean(495, 515, 470, 500)
        beside = mean(560, 580, 470, 500)
        print("level", level, "open floor", [round(v) for v in open_floor], "under the light", [round(v) for v in lit],
              "tower's shadow", [round(v) for v in shadow], "beside it", [round(v) for v in beside])
        if any(abs(f - e) > 8 for f, e in zip(open_floor, ambient)):
            failures.append("level %d: the open floor is not its texture times the ambient colour" % level)
        if lit[0] < 0.875 * TEXTURE[0] + 30:
            failures.append("level %d: the point light does not light the floor" % level)
        if level >= 1:
            if any(abs(s - e) > 8 for s, e in zip(shadow, ambient)):
                failures.append("level %d: the tower's shadow is not ambient alone" % level)
            if beside[0] < shadow[0] + 30:
                failures.append("level %d: the floor beside the tower's shadow is not lit" % level)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


sys.exit(main())
