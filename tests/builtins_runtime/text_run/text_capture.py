"""Plays the text project with the real player, headless, DejaVu Sans copied into the project's data
folder, captures frame 20 and checks that the white pixels of "HELLO" lie inside the box from
(100, 100) of the width and height the script logged (lenString, heightFont), and that the green
pixels of text slot 5 are centred, across, within 3 pixels of the point the key formula gives for
the logged clock: t = clock x speed (1) within keys 0..K, x = (-0.5 + t / 100 + 1) x W / 2, and
lie within the text font's line below y = H / 2. A centred text's ink sits off its centre by the
font's trailing spacing and bearings: the blue "H" the script centres at x 300 measures that offset.

    text_capture.py PLAYER MAKE_PACK SCENE SCRIPT
"""
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "player"))
from player_capture import capture, pixel_reader  # noqa: E402


def font_path():
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans"], capture_output=True, text=True).stdout
        if found.endswith("DejaVuSans.ttf"):
            return found
    except OSError:
        pass
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"


def main():
    player, make_pack, scene, script = sys.argv[1:5]
    width, height, pixels, log = capture(player, make_pack, scene, script, 20, [font_path()])
    box = re.findall(r"hello box ([-\d.]+) ([-\d.]+)", log)
    slot = re.findall(r"slot clock ([-\d.]+) keys (\d+) height ([-\d.]+)", log)
    if not box or not slot:
        print(log)
        sys.exit("the script logged no box or clock")
    text_w, text_h = (float(v) for v in box[-1])
    clock, keys, line_h = float(slot[-1][0]), int(slot[-1][1]), float(slot[-1][2])
    failures = []

    at = pixel_reader(width, pixels)

    # "HELLO": every white pixel of the upper left part inside its box, and enough of them.
    white = [(x, y) for y in range(0, height // 3) for x in range(0, width // 2) if min(at(x, y)) > 200]
    outside = [(x, y) for x, y in white if not (100 <= x <= 100 + text_w + 1 and 100 <= y <= 100 + text_h + 1)]
    if len(white) < 100:
        failures.append("only %d white pixels of HELLO" % len(white))
    if outside:
        failures.append("%d white pixels outside the box (100, 100) + (%.1f, %.1f), first %s" %
                        (len(outside), text_w, text_h, outside[:3]))

    # The slot: the key formula at the logged clock.
    t = clock % keys if keys > 0 else 0.0
    pos_x = -0.5 + (0.5 - -0.5) * (t - 0) / (100 - 0)
    want_x = (pos_x + 1) * (width // 2)
    top = height // 2
    def ink(rows, channel):
        found = []
        for y in rows:
            for x in range(width):
                p = at(x, y)
                if p[channel] > 150 and all(p[c] < 80 for c in range(3) if c != channel):
                    found.append((x, y))
        return found

    green = ink(range(height // 3, 2 * height // 3), 1)
    blue = ink(range(2 * height // 3, height), 2)
    if len(green) < 20 or len(blue) < 20:
        failures.append("only %d green pixels of the slot, %d blue of the reference" % (len(green), len(blue)))
    else:
        offset = sum(x for x, _ in blue) / len(blue) + 0.5 - 300
        cx = sum(x for x, _ in green) / len(green) + 0.5 - offset
        cy = sum(y for _, y in green) / len(green) + 0.5
        if abs(cx - want_x) > 3:
            failures.append("slot centred at x %.1f (ink offset %.1f taken off), the key formula gives %.1f (clock %.2f)"
                            % (cx, offset, want_x, clock))
        if not (top <= cy <= top + line_h):
            failures.append("slot centred at y %.1f, outside the line %d .. %.1f" % (cy, top, top + line_h))
    if failures:
        print("\n".join(failures))
        sys.exit("%d failures" % len(failures))
    print("HELLO inside its box; the slot at x %.1f for %.1f" % (cx, want_x))


main()
