"""Checks the showcase's frame 120 at lighting levels 0 to 3 (scene_levels.sh), from the scene's own
numbers (the ambient colour (0.25, 0.26, 0.32), the floor's texture (210, 205, 190, squares of three
quarters of it, which the mip chain averages to 0.875 of it), the point light over the ring) and
the levels against each other. The scene has no exterior world object, so the sun lights nothing
and every level draws the ambient pass and the point light with its shadows:
- at every level the open floor beyond the point light's reach is its texture times the ambient
  colour, and the floor beside the ring, under the point light, is brighter than its texture;
- at the shadow-map levels 1 to 3 the floor in the tower's shadow, cast from the point light, is
  ambient alone, and the floor beside that shadow is lit;
- levels 1 and 2 read the same four face maps with the same hard test (stencil marks at level 1, the
  shadowed light effects at level 2): their frames agree within 2 per channel outside the frame-rate
  line at the bottom;
- at level 0 only the added objects (and clones and skinned world objects) cast the point light's
  volumes, so the tower, a plain world object, casts no shadow there; above the tower's shadow (the
  rows over ADDED_SHADOWS_BOTTOM, where the ball, the ring and the stack cast theirs) level 0's
  volumes and level 1-3's maps put the shadows in the same places: at most 1.5 % of those pixels
  (3 % for level 3, whose soft tests widen the penumbrae) differ from level 0 by more than 48 in a
  channel, and the floor pixels as dark as the ambient colour alone number at least 5,000 and within
  15 % of level 0's count (25 % at level 3, whose penumbrae take from the full shadow);
- each map level has the tower's shadow too: over the whole frame its shadowed floor pixels number at
  least 20,000.
With --pam PPM PAM it writes the PPM at half size as a PAM, for imgcat's PNG writer."""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from player_capture import read_ppm  # noqa: E402

TEXTURE = (210, 205, 190)
AMBIENT = (0.25, 0.26, 0.32)
TEXT_TOP = 730  # the frame-rate line's band
ADDED_SHADOWS_BOTTOM = 415  # the tower's shadow starts below this row
# Boxes (x0, x1, y0, y1) of frame 120: the open floor, the floor under the light, in the tower's
# shadow and beside it.
OPEN_FLOOR = (850, 880, 395, 405)
UNDER_LIGHT = (540, 560, 370, 390)
TOWER_SHADOW = (460, 500, 470, 490)
BESIDE_SHADOW = (560, 600, 470, 500)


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


def mean(frame, width, box):
    x0, x1, y0, y1 = box
    n = (x1 - x0) * (y1 - y0)
    return [sum(frame[(y * width + x) * 3 + c] for x in range(x0, x1) for y in range(y0, y1)) / n for c in range(3)]


def differing(a, b, limit, end=None):
    n = 0
    end = len(a) if end is None else end
    for i in range(0, end, 3):
        if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > limit:
            n += 1
    return n


def shadowed(p, top):
    """The floor in the point light's shadow shows the ambient pass alone: grey-blue pixels of the
    ambient colour times the floor texture (and a quarter darker), about (46, 47, 53) and (35, 36, 40),
    above the text; the cleared background (51, 51, 64) is left out."""
    n = 0
    for i in range(0, top, 3):
        r, g, b = p[i], p[i + 1], p[i + 2]
        if 30 <= r <= 49 and abs(g - r) <= 3 and r + 3 <= b <= r + 12:
            n += 1
    return n


def main():
    if sys.argv[1] == "--pam":
        to_pam(sys.argv[2], sys.argv[3])
        return 0
    folder = sys.argv[1]
    ambient = [0.875 * t * a for t, a in zip(TEXTURE, AMBIENT)]
    failures = []
    frames = {}
    for level in range(4):
        width, height, frame = read_ppm(os.path.join(folder, "level-%d.ppm" % level))
        frames[level] = frame
        open_floor, lit, shadow, beside = (mean(frame, width, box)
                                           for box in (OPEN_FLOOR, UNDER_LIGHT, TOWER_SHADOW, BESIDE_SHADOW))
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
        elif shadow[0] < ambient[0] + 30:
            failures.append("level 0: the tower, a world object, casts a volume")
    top = TEXT_TOP * width * 3
    same = differing(frames[1], frames[2], 2, top)
    if same != 0:
        failures.append("levels 1 and 2: %d pixels above the text differ by more than 2" % same)
    band = ADDED_SHADOWS_BOTTOM * width * 3
    for level in (1, 2, 3):
        share = differing(frames[0], frames[level], 48, band) / float(width * ADDED_SHADOWS_BOTTOM)
        if share > (0.03 if level == 3 else 0.015):
            failures.append("level %d: %.2f %% of the pixels above the tower's shadow differ from level 0 by more than 48"
                            % (level, 100 * share))
    counts = {level: shadowed(frames[level], band) for level in range(4)}
    for level in range(4):
        spread = 0.25 if level == 3 else 0.15
        if counts[level] < 5000 or abs(counts[level] - counts[0]) > spread * counts[0]:
            failures.append("level %d: %d shadowed floor pixels above the tower's shadow (level 0: %d)"
                            % (level, counts[level], counts[0]))
    for level in (1, 2, 3):
        whole = shadowed(frames[level], top)
        if whole < 20000:
            failures.append("level %d: %d shadowed floor pixels in the frame" % (level, whole))
    print("shadowed floor pixels per level: %s" % counts)
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


sys.exit(main())
