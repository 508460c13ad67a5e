#!/usr/bin/env python3
"""Runs d3d12_demo off screen and checks each capture pixel by pixel.
Usage: demo_capture_test.py DEMO OUTDIR clear WxH...   every pixel the clear colour (51, 102, 153)
       demo_capture_test.py DEMO OUTDIR quad           at 320 x 240 and angle 0: the quarters of
                                                       80..239 x 60..179 red, green, blue, white
                                                       (reading order), the clear colour outside"""

import os
import subprocess
import sys

CLEAR = (51, 102, 153)
QUARTERS = ((255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    if parts[0] != b"P6" or parts[2] != b"255":
        raise SystemExit(f"{path}: not a binary PPM of maxval 255")
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def capture(demo, outdir, name, size, extra):
    out = os.path.join(outdir, f"d3d12_demo_{name}_{size}.ppm")
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run([demo, "--size", size, "--frames", "3", "--capture", out] + extra,
                         capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"d3d12_demo {' '.join(extra)} --size {size} exited with {run.returncode}: {run.stderr}")
    if not run.stdout.startswith("adapter: ") or len(run.stdout.strip()) <= len("adapter:"):
        raise SystemExit(f"no adapter line: {run.stdout!r}")
    width, height, pixels = read_ppm(out)
    if f"{width}x{height}" != size or len(pixels) != width * height * 3:
        raise SystemExit(f"{out}: {width} x {height} with {len(pixels)} bytes, not {size}")
    return out, width, height, pixels


def check(out, width, height, pixels, expected):
    for y in range(height):
        for x in range(width):
            i = (y * width + x) * 3
            if tuple(pixels[i:i + 3]) != expected(x, y):
                raise SystemExit(f"{out}: pixel ({x}, {y}) is {tuple(pixels[i:i + 3])}, not {expected(x, y)}")


def quad_colour(x, y):
    if 80 <= x < 240 and 60 <= y < 180:
        return QUARTERS[(x >= 160) + 2 * (y >= 120)]
    return CLEAR


def main():
    demo, outdir, mode, sizes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    if mode == "clear":
        for size in sizes:
            check(*capture(demo, outdir, "clear", size, []), lambda x, y: CLEAR)
            print(f"{size}: every pixel {CLEAR}")
    elif mode == "quad":
        check(*capture(demo, outdir, "quad", "320x240", ["--picture", "quad", "--angle", "0"]), quad_colour)
        print("320x240: the quad's quarters and the clear colour around them")
    else:
        raise SystemExit(f"unknown mode {mode}")


main()
