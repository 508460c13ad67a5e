#!/usr/bin/env python3
"""imgcat against another decoder: JPEG 2000 files and GIF animations written by Pillow (over its own
OpenJPEG and GIF code) must decode in imgcat to what Pillow decodes them to; blocks written by imgcat
must open in Pillow. Run with a Python that has Pillow (Debian's python3-pil)."""

import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

from PIL import Image

IMGCAT = sys.argv[1]
failures = []
tmp = tempfile.mkdtemp(prefix="imgcat_other_")


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def path(name):
    return os.path.join(tmp, name)


def run(*args):
    p = subprocess.run([IMGCAT, *args], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def read_pam(name):
    blob = open(name, "rb").read()
    end = blob.index(b"ENDHDR\n") + 7
    fields = dict(line.split(" ", 1) for line in blob[:end].decode().splitlines()[1:-1])
    return int(fields["WIDTH"]), int(fields["HEIGHT"]), fields["TUPLTYPE"], blob[end:]


def pam(image):
    tuple_type, depth = {"RGBA": ("RGB_ALPHA", 4), "RGB": ("RGB", 3), "L": ("GRAYSCALE", 1)}[image.mode]
    header = f"P7\nWIDTH {image.width}\nHEIGHT {image.height}\nDEPTH {depth}\nMAXVAL 255\nTUPLTYPE {tuple_type}\nENDHDR\n"
    return header.encode() + image.tobytes()


def picture(mode, w, h, seed):
    rnd = random.Random(seed)
    bands = len(mode)
    data = bytes((x * 9 + y * 5 + b * 70 + rnd.randrange(12)) & 255
                 for y in range(h) for x in range(w) for b in range(bands))
    return Image.frombytes(mode, (w, h), data)


def with_alpha(rgb_bytes, alpha):
    out = bytearray()
    for i in range(0, len(rgb_bytes), 3):
        out += rgb_bytes[i:i + 3] + bytes([alpha(rgb_bytes[i:i + 3])])
    return bytes(out)


def jpeg2000():
    W, H = 37, 23
    rgb, grey, rgba = picture("RGB", W, H, 1), picture("L", W, H, 2), picture("RGBA", W, H, 3)
    # A few dark pixels for the alpha modes.
    for x in range(5):
        rgb.putpixel((x, 0), (x, 1, 2))
    rgb.save(path("rgb.jp2"))
    grey.save(path("grey.j2k"))
    rgba.save(path("rgba.jp2"))
    theirs = {name: Image.open(path(name)) for name in ("rgb.jp2", "grey.j2k", "rgba.jp2")}
    rgb_bytes = theirs["rgb.jp2"].convert("RGB").tobytes()
    cases = [
        ("rgb.jp2", [], "37 23 0 0", "RGB_ALPHA", with_alpha(rgb_bytes, lambda p: 255)),
        ("rgb.jp2", ["--alpha", "1"], "37 23 0 0", "RGB_ALPHA", with_alpha(rgb_bytes, lambda p: 0 if sum(p) < 10 else 255)),
        ("rgb.jp2", ["--alpha", "7", "--memory"], "37 23 0 0", "RGB_ALPHA",
         with_alpha(rgb_bytes, lambda p: 0 if p == b"\0\0\0" else 255)),
        ("rgb.jp2", ["--fixed", "77"], "37 23 0 0", "RGB_ALPHA", with_alpha(rgb_bytes, lambda p: 77)),
        ("grey.j2k", [], "37 23 0 1", "GRAYSCALE", theirs["grey.j2k"].tobytes()),
        ("rgba.jp2", ["--alpha", "3"], "37 23 1 0", "RGB_ALPHA", theirs["rgba.jp2"].tobytes()),
    ]
    for name, options, line, tuple_type, pixels in cases:
        status, out, err = run(path(name), path("out.pam"), *options)
        check(status == 0 and out.strip() == line, f"{name} {options}: status {status} {out.strip()!r} {err.strip()}")
        if status == 0:
            w, h, t, data = read_pam(path("out.pam"))
            check((w, h, t) == (W, H, tuple_type), f"{name} {options}: header {w} {h} {t}")
            check(data == pixels, f"{name} {options}: pixels differ from Pillow's")

    # A block written by imgcat: Pillow opens its data; imgcat reads it back as a block.
    open(path("rgba.pam"), "wb").write(pam(rgba))
    status, _, err = run("--j2k", "100", path("rgba.pam"), path("rgba.blk"))
    check(status == 0, f"--j2k: status {status} {err.strip()}")
    blob = open(path("rgba.blk"), "rb").read()
    check(struct.unpack("<i", blob[:4])[0] == len(blob) - 4 and blob[8:12] == b"jP  ", "--j2k: block layout")
    open(path("data.jp2"), "wb").write(blob[4:])
    back = Image.open(path("data.jp2"))
    check(back.mode == "RGBA" and back.size == (W, H), f"--j2k: Pillow sees {back.mode} {back.size}")
    check(max(abs(a - b) for a, b in zip(back.tobytes(), rgba.tobytes())) <= 2, "--j2k: Pillow's pixels")
    status, out, _ = run("--block", path("rgba.blk"), path("blk.pam"))
    check(status == 0 and read_pam(path("blk.pam"))[3] == back.tobytes(), "--block: imgcat's pixels are Pillow's")

    # A tiled container of four quarters Pillow encoded: imgcat joins them into the whole picture.
    quarters = b""
    for q in range(4):
        oy, ox = q & 1, q >> 1
        part = Image.new("RGB", ((W - ox + 1) // 2, (H - oy + 1) // 2))
        part.putdata([rgb.getpixel((x, y)) for y in range(oy, H, 2) for x in range(ox, W, 2)])
        part.save(path(f"q{q}.jp2"))
        data = open(path(f"q{q}.jp2"), "rb").read()
        quarters += struct.pack("<i", len(data)) + data
    open(path("tiles.bin"), "wb").write(b"MBTTILES\0" + quarters)
    status, out, err = run("--tiled", "--fixed", "9", path("tiles.bin"), path("tiles.pam"))
    check(status == 0 and out.strip() == "37 23 0 0", f"--tiled: status {status} {out.strip()!r} {err.strip()}")
    if status == 0:
        check(read_pam(path("tiles.pam"))[3] == with_alpha(rgb.tobytes(), lambda p: 9), "--tiled: pixels")


def gif():
    W, H = 9, 7
    frames = []
    for i in range(4):
        frame = Image.new("RGB", (W, H), (200, 30, 30))
        for y in range(H):
            for x in range(W):
                if (x + y + i) % 3 == 0 or x < i:
                    frame.putpixel((x, y), ((40 * i) & 255, 180, (60 * x) & 255))
        frames.append(frame)
    frames[0].save(path("anim.gif"), save_all=True, append_images=frames[1:], duration=[50, 120, 0, 30], loop=0)
    os.makedirs(path("frames"), exist_ok=True)
    status, out, err = run("--frames", path("frames"), path("anim.gif"))
    check(status == 0, f"gif: status {status} {err.strip()}")
    if status != 0:
        return
    lines = out.splitlines()
    check(lines[0] == "9 7 4 20 12", f"gif: line {lines[0]!r}")
    check(lines[1] == "5 12 0 3", f"gif: delays {lines[1]!r}")
    theirs = Image.open(path("anim.gif"))
    for i in range(4):
        theirs.seek(i)
        w, h, t, data = read_pam(path("frames") + f"/frame_{i:04d}.pam")
        check((w, h, t) == (W, H, "RGB_ALPHA"), f"gif frame {i}: header")
        check(data == theirs.convert("RGBA").tobytes(), f"gif frame {i}: pixels differ from Pillow's")


def statuses():
    open(path("junk.jp2"), "wb").write(b"\0\0\0\0jP  " + b"\1" * 40)
    open(path("junk.gif"), "wb").write(b"GIF89a\1")
    for args, expected in (
            ([path("junk.jp2"), path("o.pam")], 1), ([path("missing.j2k"), path("o.pam")], 1),
            (["--block", path("junk.jp2"), path("o.pam")], 1), (["--frames", path("frames"), path("junk.gif")], 1),
            (["--alpha", "10", path("rgb.jp2"), path("o.pam")], 2), (["--fixed", "3", path("rgb.png"), path("o.pam")], 2),
            (["--tiled", "--block", path("rgb.jp2"), path("o.pam")], 2), (["--j2k", "0", path("rgba.pam"), path("o")], 2),
            (["--j2k", "50", "--tga", path("rgba.pam"), path("o")], 2), (["--frames", path("frames")], 2)):
        status, out, err = run(*args)
        check(status == expected and err.strip() != "" and out == "", f"{args}: status {status}, stderr {err.strip()!r}")


def main():
    jpeg2000()
    gif()
    statuses()
    shutil.rmtree(tmp, ignore_errors=True)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
