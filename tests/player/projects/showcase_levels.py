"""Compares the showcase's frame 120 at lighting levels 0 to 3 (showcase_levels.sh). The scene has no
exterior world object, so the sun lights nothing and every level draws the ambient pass and the point
light with its shadows:
- levels 1 and 2 read the same four face maps with the same hard test (stencil marks at level 1, the
  shadowed light effects at level 2): their frames agree within 2 per channel outside the frame-rate
  line at the bottom;
- level 0's shadow volumes and level 1-3's maps put the shadows in the same places: at most 1.5 % of
  the pixels (3 % for level 3, whose soft tests widen the penumbrae) differ from level 0 by more than
  48 in a channel;
- each level has its shadows: the floor pixels as dark as the ambient colour alone (the point light's
  shadow) number at least 20,000 and within 15 % of level 0's count (25 % at level 3, whose
  penumbrae take from the full shadow)."""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from player_capture import read_ppm  # noqa: E402

TEXT_TOP = 730  # the frame-rate line's band


def main():
    folder = sys.argv[1]
    frames = {}
    for level in range(4):
        width, height, pixels = read_ppm(os.path.join(folder, "level%d.ppm" % level))
        frames[level] = pixels
    failures = []
    top = TEXT_TOP * width * 3

    def differing(a, b, limit, end=None):
        n = 0
        end = len(a) if end is None else end
        for i in range(0, end, 3):
            if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > limit:
                n += 1
        return n

    same = differing(frames[1], frames[2], 2, top)
    if same != 0:
        failures.append("levels 1 and 2: %d pixels above the text differ by more than 2" % same)
    for level in (1, 2, 3):
        share = differing(frames[0], frames[level], 48) / float(width * height)
        if share > (0.03 if level == 3 else 0.015):
            failures.append("level %d: %.2f %% of the pixels differ from level 0 by more than 48" % (level, 100 * share))

    # The floor in the point light's shadow shows the ambient pass alone: grey-blue pixels of
    # (0.25, 0.26, 0.32) x the floor texture (210, 205, 190 and a quarter darker), about (46, 47, 53)
    # and (35, 36, 40), above the text; the cleared background (51, 51, 64) is left out.
    def shadowed(p):
        n = 0
        for i in range(0, top, 3):
            r, g, b = p[i], p[i + 1], p[i + 2]
            if 30 <= r <= 49 and abs(g - r) <= 3 and r + 3 <= b <= r + 12:
                n += 1
        return n

    counts = {level: shadowed(frames[level]) for level in range(4)}
    for level in range(4):
        spread = 0.25 if level == 3 else 0.15
        if counts[level] < 20000 or abs(counts[level] - counts[0]) > spread * counts[0]:
            failures.append("level %d: %d shadowed floor pixels (level 0: %d)" % (level, counts[level], counts[0]))
    for f in failures:
        print(f)
    print("shadowed floor pixels per level: %s" % counts)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
