"""gui_demo's pictures read back from llvmpipe: the loading picture at 0.5 on 320 x 240 pixel by
pixel, and the fonts picture holding both light and dark text on its grey.

    gui_demo_capture_test.py GUI_DEMO
"""
import os
import subprocess
import sys
import tempfile


def capture(demo, directory, *arguments):
    out = os.path.join(directory, "out.ppm")
    subprocess.run([demo, *arguments, "--size", "320x240", "--capture", out], check=True)
    with open(out, "rb") as f:
        data = f.read()
    header = b"P6\n320 240\n255\n"
    assert data.startswith(header), data[:20]
    pixels = data[len(header):]
    assert len(pixels) == 320 * 240 * 3
    return pixels


def main():
    demo = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as directory:
        pixels = capture(demo, directory, "--picture", "progress", "--progress", "0.5")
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

        pixels = capture(demo, directory, "--picture", "fonts", "--frames", "2")
        values = [pixels[i] for i in range(0, len(pixels), 3)]
        light = sum(v >= 230 for v in values)
        dark = sum(v <= 40 for v in values)
        if light < 500 or dark < 500:
            failures.append(f"fonts: {light} light and {dark} dark pixels")
    for failure in failures[:20]:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
