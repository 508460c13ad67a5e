"""gui_demo's pictures read back from llvmpipe: the loading picture at 0.5 on 320 x 240 pixel by
pixel, the fonts picture holding both light and dark text on its grey, and the widgets dialog driven
by an input file (a check box, a button and the list box's scroll strip clicked).

    gui_demo_capture_test.py GUI_DEMO
"""
import os
import subprocess
import sys
import tempfile


def capture(demo, directory, *arguments, size=(320, 240)):
    out = os.path.join(directory, "out.ppm")
    run = subprocess.run([demo, *arguments, "--size", f"{size[0]}x{size[1]}", "--capture", out], check=True,
                         stdout=subprocess.PIPE, text=True)
    with open(out, "rb") as f:
        data = f.read()
    header = f"P6\n{size[0]} {size[1]}\n255\n".encode()
    assert data.startswith(header), data[:20]
    pixels = data[len(header):]
    assert len(pixels) == size[0] * size[1] * 3
    return pixels, run.stdout


def widgets(demo, directory, failures):
    folder = os.path.join(directory, "folder")
    os.makedirs(os.path.join(folder, "sub"), exist_ok=True)
    for name in ("a.png", "b.txt"):
        open(os.path.join(folder, name), "w").close()

    def run(events):
        path = os.path.join(directory, "clicks.txt")
        with open(path, "w") as f:
            f.write("".join(f"{frame} {event}\n" for frame, event in events))
        pixels, out = capture(demo, directory, "--picture", "widgets", "--folder", folder, "--input", path,
                              "--frames", "30", size=(640, 480))
        items = {}
        for line in out.splitlines():
            words = line.split()
            if words[0] == "item":
                items[words[2]] = [int(w) for w in [words[1]] + words[3:]]
        activated = [tuple(int(w) for w in line.split()[1::2]) for line in out.splitlines() if line.startswith("frame")]
        return pixels, items, activated

    _, items, _ = run([])
    check, button, listbox = items["checkbox"], items["button"], items["listbox"]
    # id x y w h: the check box's square is its h x h left end; the strip is the list box's right 16.
    events = [(2, f"move {check[1] + check[4] // 2} {check[2] + check[4] // 2}"), (2, "press"), (4, "release"),
              (6, f"move {button[1] + button[3] // 2} {button[2] + button[4] // 2}"), (6, "press"), (8, "release")]
    strip = [(10, f"move {listbox[1] + listbox[3] - 8} {listbox[2] + listbox[4] - 10}"), (10, "press"),
             (12, "release")]
    before, _, _ = run(events)
    pixels, _, activated = run(events + strip)
    if [a for a in activated if a[1] == check[0]] != [(2, check[0])]:
        failures.append(f"widgets: the check box reported {activated}")
    if (6, button[0]) not in activated:
        failures.append(f"widgets: the button did not report: {activated}")

    def rgb(p, x, y):
        return tuple(p[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3])

    # The mark's centre: (1, 0, 0) at 0.5 over the green box at 0.5 over the body (0.13 at 0.9 on black).
    body = 33 * 229 / 255
    box = (body * 128 / 255, 127 * 127 / 255 + body * 128 / 255, body * 128 / 255)
    expected = (255 * 127 / 255 + box[0] * 128 / 255, box[1] * 128 / 255, box[2] * 128 / 255)
    mark = rgb(pixels, check[1] + 9, check[2] + check[4] // 2)
    if any(abs(m - e) > 8 for m, e in zip(mark, expected)):
        failures.append(f"widgets: the mark's centre is {mark}, expected about {expected}")
    # The strip's thumb (black at 0.6) leaves its top once the list scrolled.
    top = (listbox[1] + listbox[3] - 8, listbox[2] + 3)
    if not sum(rgb(pixels, *top)) > sum(rgb(before, *top)) + 60:
        failures.append(f"widgets: the strip's top went from {rgb(before, *top)} to {rgb(pixels, *top)}")


def main():
    demo = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        pixels, _ = capture(demo, directory, "--picture", "progress", "--progress", "0.5")
        # e = 9.6: the grey bar covers rows 109-130, the white one rows 110-129 from x 1 to 159.
        for y in range(240):
            for x in range(320):
                rgb = pixels[(y * 320 + x) * 3:(y * 320 + x) * 3 + 3]
                if 110 <= y <= 129 and 1 <= x <= 159:
                    low, high = 255, 255
                elif 109 <= y <= 130:
                    low, high = 63, 65
                else:
                    low, high = 0, 0
                # Pixels beside an edge of a bar may round either way.
                edge = y in (108, 109, 110, 129, 130, 131) or x in (0, 1, 159, 160)
                if edge:
                    low, high = max(0, low - 2), min(255, high + 2)
                if not all(low <= c <= high for c in rgb):
                    failures.append(f"progress ({x}, {y}) is {tuple(rgb)}, expected {low}..{high}")

        pixels, _ = capture(demo, directory, "--picture", "fonts", "--frames", "2")
        values = [pixels[i] for i in range(0, len(pixels), 3)]
        light = sum(v >= 230 for v in values)
        dark = sum(v <= 40 for v in values)
        if light < 500 or dark < 500:
            failures.append(f"fonts: {light} light and {dark} dark pixels")
        widgets(demo, directory, failures)
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
