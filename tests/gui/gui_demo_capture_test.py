"""gui_demo's pictures read back from llvmpipe: the loading picture at 0.5 on 320 x 240 pixel by
pixel, the fonts picture holding both light and dark text on its grey, the widgets dialog driven
by an input file (a check box, a button and the list box's scroll strip clicked), and the gui picture's
frame pass running its script's functions for a menu entry, a toolbar button, the front dialog's
button and a context-menu entry, with the open drop-down drawn at its rectangle.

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


def gui(demo, directory, failures):
    def run(events):
        path = os.path.join(directory, "events.txt")
        with open(path, "w") as f:
            f.write("".join(f"{frame} {event}\n" for frame, event in events))
        pixels, out = capture(demo, directory, "--picture", "gui", "--input", path, "--frames", "40",
                              size=(640, 480))
        lines = [line.split() for line in out.splitlines()]
        return pixels, lines

    def rgb(p, x, y):
        return tuple(p[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3])

    def centre(words):
        x, y, w, h = (int(v) for v in words[-4:])
        return x + w // 2, y + h // 2

    closed, lines = run([])
    bar = [w for w in lines if w[0] == "bar" and w[3] == "-1"][0]  # the title with the drop-down
    tool = [w for w in lines if w[0] == "toolbar" and w[1] == "1"][0]
    front = [w for w in lines if w[0] == "button" and w[2] == "82"][0]
    title = centre(bar)
    opened, lines = run([(2, f"move {title[0]} {title[1]}"), (2, "press"), (4, "release")])
    entries = {w[3]: w for w in lines if w[0] == "menu" and w[1] == "0"}
    if "21" not in entries:
        failures.append(f"gui: no open drop-down after a click on its title: {lines}")
        return
    x, y, w, h = (int(v) for v in entries["21"][-4:])
    # The drop-down's row (menu colour 0.13 at 0.75) darkens the toolbar's light band at its right end.
    inside = (x + w - 4, y + h // 2)
    if not sum(rgb(opened, *inside)) + 150 < sum(rgb(closed, *inside)):
        failures.append(f"gui: the drop-down's row at {inside} is {rgb(opened, *inside)}, without it "
                        f"{rgb(closed, *inside)}")
    outside = (x + w + 6, y + h // 2)
    if abs(sum(rgb(opened, *outside)) - sum(rgb(closed, *outside))) > 30:
        failures.append(f"gui: beside the drop-down {outside} changed to {rgb(opened, *outside)}")

    entry = centre(entries["21"])
    toolbar = centre(tool)
    button = centre(front)
    events = [(2, f"move {title[0]} {title[1]}"), (2, "press"), (4, "release"),
              (6, f"move {entry[0]} {entry[1]}"), (6, "press"), (8, "release"),
              (9, "move 600 470"), (9, "press"), (10, "release"),  # away: the drop-down closes
              (11, f"move {toolbar[0]} {toolbar[1]}"), (11, "press"), (12, "release"),
              (14, f"move {button[0]} {button[1]}"), (14, "press"), (16, "release"),
              (18, "move 500 420"), (18, "rpress"), (20, "rrelease")]
    _, lines = run(events)
    context = {w[3]: w for w in lines if w[0] == "menu" and w[1] != "0"}
    if "61" not in context:
        failures.append(f"gui: the right press opened no context menu: {lines}")
        return
    copy = centre(context["61"])
    _, lines = run(events + [(22, f"move {copy[0]} {copy[1]}"), (22, "press"), (24, "release")])
    ran = [int(w[1]) for w in lines if w[0] == "id"]
    if ran != [21, 72, 82, 61]:
        failures.append(f"gui: the functions ran for {ran}, expected [21, 72, 82, 61]")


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
        gui(demo, directory, failures)
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
