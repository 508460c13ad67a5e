"""Checks frame 20 of the lit, shadowed scene of docs/scenes.md (scenes_example.sh), from the
scene's own numbers: the floor's texture is (200, 200, 200) in one colour, the ambient colours are
(0.3, 0.3, 0.3), the point light stands at (-3, -6, -2) with range 20 and casts shadows.
- The floor's far right corner, beyond the light's range, is its texture times the ambient colour;
- so is the floor in the box's shadow, which the one light does not reach;
- the floor beside that shadow is lit, and under the light it is brighter than its texture, which
  only a light's term can make it (the plain display draws the texture at most)."""
import os
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from player_capture import read_ppm  # noqa: E402


def main():
    width, _, frame = read_ppm(sys.argv[1])

    def mean(x0, x1, y0, y1):
        n = (x1 - x0) * (y1 - y0)
        return [sum(frame[(y * width + x) * 3 + c] for x in range(x0, x1) for y in range(y0, y1)) / n for c in range(3)]

    ambient = [200 * 0.3] * 3
    corner = mean(995, 1005, 415, 425)
    shadow = mean(552, 560, 356, 364)
    beside = mean(596, 604, 366, 374)
    under = mean(445, 455, 415, 425)
    print("far corner", [round(v) for v in corner], "box's shadow", [round(v) for v in shadow], "beside it",
          [round(v) for v in beside], "under the light", [round(v) for v in under], "ambient", ambient)
    failures = []
    if any(abs(v - e) > 3 for v, e in zip(corner, ambient)):
        failures.append("the floor beyond the light is not its texture times the ambient colour")
    if any(abs(v - e) > 3 for v, e in zip(shadow, ambient)):
        failures.append("the box's shadow is not ambient alone")
    if beside[0] < ambient[0] + 60:
        failures.append("the floor beside the shadow is not lit")
    if under[0] < 230:
        failures.append("the floor under the light is not brighter than its texture")
    for f in failures:
        print("FAILED:", f)
    return 1 if failures else 0


sys.exit(main())
