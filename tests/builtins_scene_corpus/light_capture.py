"""Checks the light capture's frames against the one drawn without a call ("base"):
- drawLight (range 12 at (-20, -4, 16)) brightens the slab under it and no pixel gets darker; every
  pixel it changes lies within the projected circle where its range meets the slab, and a point
  beyond the range keeps its colour;
- setAmbientSecond at half the pack's second ambient colour halves the box's shadow from the pack's
  light (lit by ambient alone), and every other pixel keeps its lit part: base - half the ambient;
- drawRenderShadows before the same light's pass leaves the box's shadow from (-16, -16, 0) as it
  was while the slab beside it brightens; without it the shadow's point brightens too (the pack's
  light dimmed in these frames, "dimbase", so that it does not saturate the slab there);
- with the sun in place of the pack's light, setAmbient at half the pack's first ambient colour
  (which a sunlit object is drawn in) halves the box's shadow from the sun (the sunlit slab beside
  it stays at white);
- a white spot map along (1, 0, 0) from the same point with range 40, without shadows and with them
  (the level's shadow-mapped spot-map effects), lights only in front of the light: every pixel it changes lies on the far side of the plane x = -20 through it, the slab ahead
  brightens and the slab behind keeps its colour."""
import os
import sys

UNDER, BEYOND, SHADOW, BESIDE, AMBIENT = range(5)
SUN_SHADOW = 13
FRONT, BEHIND = (5, 9, 10), (6, 11, 12)
PLANE = (14, 15)


sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player"))
from player_capture import read_ppm  # noqa: E402


def main():
    folder = sys.argv[1]
    frames = {}
    for name in ("base", "dimbase", "light", "ambient", "shadowed", "unshadowed", "spotmap", "spotshadowed",
                 "sunbase",
                 "sunambient"):
        frames[name] = read_ppm("%s/%s.ppm" % (folder, name))
    values = [int(v) for v in open(folder + "/base.points").read().split()]
    points = list(zip(values[0::2], values[1::2]))
    width, height, base = frames["base"]
    failures = []

    def at(name, point):
        i = (point[1] * width + point[0]) * 3
        return tuple(frames[name][2][i:i + 3])

    def report(name, point, base="base"):
        print("%s at %s: %s (%s %s)" % (name, point, at(name, point), base, at(base, point)))

    def changes(name, allowed):
        """The pixels name changes from base, those of them darker and those where allowed(x, y) fails."""
        frame = frames[name][2]
        changed = darker = outside = 0
        row = 3 * width
        for y in range(height):
            # A row the pass left alone is skipped whole: most of the frame is.
            if base[row * y:row * (y + 1)] == frame[row * y:row * (y + 1)]:
                continue
            for x in range(width):
                i = 3 * (y * width + x)
                a, b = base[i:i + 3], frame[i:i + 3]
                if a == b:
                    continue
                changed += 1
                if any(b[k] < a[k] for k in range(3)):
                    darker += 1
                if not allowed(x, y):
                    outside += 1
        return changed, darker, outside

    # The point light.
    circle = points[5:13]
    left, right = min(p[0] for p in circle) - 4, max(p[0] for p in circle) + 4
    top, bottom = min(p[1] for p in circle) - 4, max(p[1] for p in circle) + 4
    changed, darker, outside = changes("light", lambda x, y: left <= x <= right and top <= y <= bottom)
    print("drawLight: %d pixels changed, %d darker, %d outside (%d, %d) to (%d, %d)"
          % (changed, darker, outside, left, top, right, bottom))
    report("light", points[UNDER])
    report("light", points[BEYOND])
    if darker or outside or changed == 0:
        failures.append("drawLight changed pixels it should not have")
    if sum(at("light", points[UNDER])) < sum(at("base", points[UNDER])) + 60:
        failures.append("the slab under the drawn light is not brighter")
    if at("light", points[BEYOND]) != at("base", points[BEYOND]):
        failures.append("the slab beyond the drawn light's range changed")

    # The spot map's cone: the side of the plane's line on the frame that the points ahead lie on.
    (ax, ay), (bx, by) = points[PLANE[0]], points[PLANE[1]]
    length = ((bx - ax) ** 2 + (by - ay) ** 2) ** 0.5

    def ahead(x, y):
        return ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length

    sign = 1 if ahead(*points[FRONT[0]]) > 0 else -1
    for name in ("spotmap", "spotshadowed"):
        changed, darker, behind = changes(name, lambda x, y: sign * ahead(x, y) >= -2)
        print("%s: %d pixels changed, %d darker, %d behind the light" % (name, changed, darker, behind))
        if darker or behind or changed == 0:
            failures.append("%s changed pixels it should not have" % name)
        for i in FRONT:
            report(name, points[i])
            if sum(at(name, points[i])) < sum(at("base", points[i])) + 30:
                failures.append("the slab ahead of %s at %s is not brighter" % (name, points[i]))
        for i in BEHIND:
            report(name, points[i])
            if at(name, points[i]) != at("base", points[i]):
                failures.append("the slab behind %s at %s changed" % (name, points[i]))

    # The ambient colour: texture (255) x the colour, halved.
    report("ambient", points[AMBIENT])
    shadowed = at("base", points[AMBIENT])
    if any(abs(c - 127 * f) > 3 for c, f in zip(shadowed, (1.0, 0.5, 1.5))):
        failures.append("the pack's shadow is not at the pack's ambient colour")
    if any(abs(2 * c - s) > 2 for c, s in zip(at("ambient", points[AMBIENT]), shadowed)):
        failures.append("half the ambient colour did not halve the shadowed slab")
    for point in (points[UNDER], points[BESIDE]):
        report("ambient", point)
        want = [b - s / 2 for b, s in zip(at("base", point), shadowed)]
        if at("base", point)[2] < 255 and any(abs(c - w) > 2 for c, w in zip(at("ambient", point), want)):
            failures.append("the lit slab at %s did not lose half the ambient" % (point,))

    # The first ambient colour, under the sun.
    report("sunambient", points[SUN_SHADOW], "sunbase")
    sun_shadow = at("sunbase", points[SUN_SHADOW])
    if any(abs(c - 127 * f) > 3 for c, f in zip(sun_shadow, (1.0, 0.5, 1.5))):
        failures.append("the sun's shadow is not at the pack's ambient colour")
    if any(abs(2 * c - s) > 2 for c, s in zip(at("sunambient", points[SUN_SHADOW]), sun_shadow)):
        failures.append("half the first ambient colour did not halve the sun's shadow")

    # The shadows drawn for a light before its pass (the pack's light dimmed, as in "dimbase").
    for name in ("shadowed", "unshadowed"):
        report(name, points[SHADOW], "dimbase")
        report(name, points[BESIDE], "dimbase")
    if at("shadowed", points[SHADOW]) != at("dimbase", points[SHADOW]):
        failures.append("the light reached the box's shadow")
    if sum(at("shadowed", points[BESIDE])) < sum(at("dimbase", points[BESIDE])) + 30:
        failures.append("the light did not brighten the slab beside the shadow")
    if sum(at("unshadowed", points[SHADOW])) < sum(at("dimbase", points[SHADOW])) + 30:
        failures.append("without shadows the light did not reach the shadow's point")

    for f in failures:
        print(f)
    sys.exit(1 if failures else 0)


main()
