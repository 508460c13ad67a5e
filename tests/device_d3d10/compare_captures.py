#!/usr/bin/env python3
"""Runs two device demos with the same picture arguments and compares their captures: every channel of
every pixel within TOLERANCE. Usage: compare_captures.py DEMO OTHER OUT_PREFIX TOLERANCE ARGS..."""
import subprocess
import sys


def capture(demo, path, args):
    subprocess.run([demo, *args, "--capture", path], check=True, stdout=subprocess.DEVNULL)
    data = open(path, "rb").read()
    magic, size, depth, pixels = data.split(b"\n", 3)
    if magic != b"P6" or depth != b"255":
        sys.exit(f"{path}: not a binary PPM")
    return size, pixels


def main():
    demo, other, prefix, tolerance, args = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:]
    size_a, a = capture(demo, f"{prefix}_reference.ppm", args)
    size_b, b = capture(other, f"{prefix}_other.ppm", args)
    if size_a != size_b or len(a) != len(b):
        sys.exit(f"sizes differ: {size_a} and {size_b}")
    worst = max((abs(x - y) for x, y in zip(a, b)), default=0)
    print(f"{' '.join(args)}: largest channel difference {worst}")
    if worst > tolerance:
        sys.exit(f"a channel differs by {worst}, more than {tolerance}")


main()
