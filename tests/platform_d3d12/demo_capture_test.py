#!/usr/bin/env python3
"""Runs d3d12_demo off screen at the sizes given and checks each capture: every pixel is the clear
colour (0.2, 0.4, 0.6) as bytes, (51, 102, 153).
Usage: demo_capture_test.py DEMO OUTDIR WxH..."""

import os
import subprocess
import sys

CLEAR = bytes((51, 102, 153))


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    if parts[0] != b"P6" or parts[2] != b"255":
        raise SystemExit(f"{path}: not a binary PPM of maxval 255")
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def main():
    demo, outdir, sizes = sys.argv[1], sys.argv[2], sys.argv[3:]
    for size in sizes:
        out = os.path.join(outdir, f"d3d12_demo_clear_{size}.ppm")
        if os.path.exists(out):
            os.remove(out)
        run = subprocess.run([demo, "--size", size, "--frames", "3", "--capture", out], capture_output=True, text=True)
        if run.returncode != 0:
            raise SystemExit(f"d3d12_demo --size {size} exited with {run.returncode}: {run.stderr}")
        if not run.stdout.startswith("adapter: ") or len(run.stdout.strip()) <= len("adapter:"):
            raise SystemExit(f"no adapter line: {run.stdout!r}")
        width, height, pixels = read_ppm(out)
        if f"{width}x{height}" != size or len(pixels) != width * height * 3:
            raise SystemExit(f"{out}: {width} x {height} with {len(pixels)} bytes, not {size}")
        for i in range(0, len(pixels), 3):
            if pixels[i:i + 3] != CLEAR:
                y, x = divmod(i // 3, width)
                raise SystemExit(f"{out}: pixel ({x}, {y}) is {tuple(pixels[i:i + 3])}, not (51, 102, 153)")
        print(f"{size}: every pixel (51, 102, 153)")


main()
