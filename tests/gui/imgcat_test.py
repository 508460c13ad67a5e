#!/usr/bin/env python3
"""imgcat against files made and read by this script on its own: PNG files with a different filter on
each row, ancillary chunks and split IDATs, TGA files of every accepted kind; the PAM it writes must
hold the pixels put in. Then the writers through imgcat, read back here, and the exit statuses."""

import os
import shutil
import random
import struct
import subprocess
import sys
import tempfile
import zlib

IMGCAT = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def run(*args):
    p = subprocess.run([IMGCAT, *args], capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


# ---- PNG by hand ----

def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp, filters):
    out = bytearray()
    above = bytes(len(rows[0]))
    for row, f in zip(rows, filters):
        out.append(f)
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = above[i]
            c = above[i - bpp] if i >= bpp else 0
            pred = [0, a, b, (a + b) // 2, paeth(a, b, c)][f]
            out.append((v - pred) & 0xFF)
        above = row
    return bytes(out)


def png(width, height, colour_type, rows, bpp, extra=b"", plte=None, idats=1):
    filters = [y % 5 for y in range(height)]
    data = zlib.compress(filter_rows(rows, bpp, filters), 6)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    out += chunk(b"gAMA", struct.pack(">I", 45455)) + chunk(b"tEXt", b"Comment\x00made by hand")
    if plte is not None:
        out += chunk(b"PLTE", plte) + extra
    step = max(1, -(-len(data) // idats))
    for at in range(0, len(data), step):
        out += chunk(b"IDAT", data[at:at + step])
    return out + chunk(b"IEND", b"")


def unpng(blob):
    """This script's own PNG reader: 8-bit, non-interlaced."""
    pos, idat, ihdr = 8, b"", None
    while pos < len(blob):
        (length,) = struct.unpack(">I", blob[pos:pos + 4])
        kind, data = blob[pos + 4:pos + 8], blob[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", blob[pos + 8 + length:pos + 12 + length])
        check(crc == zlib.crc32(kind + data), "CRC of " + kind.decode())
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", data)
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    width, height, _, colour_type, _, _, _ = ihdr
    bpp = {0: 1, 2: 3, 6: 4}[colour_type]
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, filters, above = [], [], bytearray(stride)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, row = line[0], bytearray(line[1:])
        filters.append(f)
        for i in range(stride):
            a = row[i - bpp] if i >= bpp else 0
            b = above[i]
            c = above[i - bpp] if i >= bpp else 0
            row[i] = (row[i] + [0, a, b, (a + b) // 2, paeth(a, b, c)][f]) & 0xFF
        rows.append(bytes(row))
        above = row
    return width, height, colour_type, filters, b"".join(rows)


# ---- TGA by hand ----

def tga(kind, width, height, depth, descriptor, body, map_type=0, image_id=b""):
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), map_type, kind, 0, 256 if map_type else 0,
                         24 if map_type else 0, 0, 0, width, height, depth, descriptor)
    return header + image_id + body


def rle_packets(pixels, size):
    """Alternating repeat and literal packets over the pixel bytes."""
    out, i, n, toggle = bytearray(), 0, len(pixels) // size, True
    while i < n:
        if toggle:
            run = 1
            while i + run < n and run < 128 and pixels[(i + run) * size:(i + run + 1) * size] == pixels[i * size:(i + 1) * size]:
                run += 1
            out.append(0x80 | (run - 1))
            out += pixels[i * size:(i + 1) * size]
        else:
            run = min(3, n - i)
            out.append(run - 1)
            out += pixels[i * size:(i + run) * size]
        i += run
        toggle = not toggle
    return bytes(out)


def read_pam(path):
    with open(path, "rb") as f:
        blob = f.read()
    end = blob.index(b"ENDHDR\n") + 7
    fields = dict(line.split(b" ", 1) for line in blob[:end].split(b"\n")[1:-2])
    return int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), fields[b"TUPLTYPE"].decode(), blob[end:]


def pam(width, height, tuple_type, depth, data):
    return b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n" % (
        width, height, depth, tuple_type.encode()) + data


def main():
    rng = random.Random(7)
    tmp = tempfile.mkdtemp(prefix="imgcat_test_")

    def path(name):
        return os.path.join(tmp, name)

    def write(name, blob):
        with open(path(name), "wb") as f:
            f.write(blob)
        return path(name)

    W, H = 13, 11
    rgba = bytes(rng.randrange(256) for _ in range(W * H * 4))
    rgb = bytes(b for i, b in enumerate(rgba) if i % 4 != 3)
    grey = bytes(rgba[::4])
    opaque = bytes(b if i % 4 != 3 else 255 for i, b in enumerate(rgba))
    rows = lambda data, bpp: [data[y * W * bpp:(y + 1) * W * bpp] for y in range(H)]
    flip = lambda data, bpp: b"".join(reversed(rows(data, bpp)))
    bgr = lambda data, bpp: b"".join(bytes([data[i + 2], data[i + 1], data[i]]) + data[i + 3:i + bpp]
                                     for i in range(0, len(data), bpp))
    palette = bytes(rng.randrange(256) for _ in range(256 * 3))
    indices = bytes(rng.randrange(256) for _ in range(W * H))
    mapped = b"".join(palette[i * 3:i * 3 + 3] + b"\xff" for i in indices)
    bgr_map = bgr(palette, 3)

    cases = [
        # name, file, expected line, expected PAM tuple type, expected pixels
        ("rgb.png", png(W, H, 2, rows(rgb, 3), 3, idats=5), "13 11 0 0", "RGB_ALPHA", opaque),
        ("rgba.png", png(W, H, 6, rows(rgba, 4), 4), "13 11 1 0", "RGB_ALPHA", rgba),
        ("grey.png", png(W, H, 0, rows(grey, 1), 1, idats=3), "13 11 0 1", "GRAYSCALE", grey),
        ("palette.png", png(W, H, 3, rows(indices, 1), 1, extra=chunk(b"tRNS", b"\x00" * 4), plte=palette),
         "13 11 0 0", "RGB_ALPHA", mapped),
        ("bottom_up.tga", tga(2, W, H, 24, 0, flip(bgr(rgb, 3), 3), image_id=b"id"), "13 11 0 0", "RGB_ALPHA", opaque),
        ("top_down.tga", tga(2, W, H, 32, 0x20, bgr(rgba, 4)), "13 11 1 0", "RGB_ALPHA", rgba),
        ("alpha_bits.tga", tga(2, W, H, 32, 8, flip(bgr(rgba, 4), 4)), "13 11 1 0", "RGB_ALPHA", rgba),
        ("rle.tga", tga(10, W, H, 24, 0, rle_packets(flip(bgr(rgb, 3), 3), 3)), "13 11 0 0", "RGB_ALPHA", opaque),
        ("grey.tga", tga(3, W, H, 8, 0x20, grey), "13 11 0 1", "GRAYSCALE", grey),
        ("mapped.tga", tga(1, W, H, 8, 0, bgr_map + flip(indices, 1), map_type=1), "13 11 0 0", "RGB_ALPHA", mapped),
        ("mapped_rle.tga", tga(9, W, H, 8, 0x20, bgr_map + rle_packets(indices, 1), map_type=1), "13 11 0 0",
         "RGB_ALPHA", mapped),
    ]
    for name, blob, line, tuple_type, pixels in cases:
        source = write(name, blob)
        for memory in ([], ["--memory"]):
            status, out, err = run(source, path("out.pam"), *memory)
            check(status == 0, f"{name} {memory}: status {status} ({err.strip()})")
            check(out.strip() == line, f"{name} {memory}: line {out.strip()!r}")
            if status == 0:
                w, h, t, data = read_pam(path("out.pam"))
                check((w, h, t) == (W, H, tuple_type), f"{name} {memory}: PAM header {w} {h} {t}")
                check(data == pixels, f"{name} {memory}: pixels differ")

    # --alpha for PNG pixels without alpha, options after and before the names.
    rgb_png = path("rgb.png")
    for args in ([rgb_png, path("a.pam"), "--alpha", "60"], ["--memory", "--alpha=60", rgb_png, path("a.pam")]):
        status, _, _ = run(*args)
        check(status == 0 and read_pam(path("a.pam"))[3][3::4] == bytes([60]) * (W * H), f"alpha 60 with {args}")

    # The writers, read back by this script.
    write("rgb.pam", pam(W, H, "RGB", 3, rgb))
    write("rgba.pam", pam(W, H, "RGB_ALPHA", 4, rgba))
    write("grey.pam", pam(W, H, "GRAYSCALE", 1, grey))
    for source, flt, colour_type, filters, pixels in (
            ("rgb.pam", "3", 2, 3, rgb), ("rgb.pam", "1", 2, 1, rgb), ("rgba.pam", "2", 6, 0, rgba),
            ("grey.pam", "2", 0, 0, grey)):
        status, _, err = run("--png", flt, path(source), path("w.png"))
        check(status == 0, f"--png {flt} {source}: status {status} ({err.strip()})")
        if status == 0:
            w, h, ct, fs, data = unpng(open(path("w.png"), "rb").read())
            check((w, h, ct) == (W, H, colour_type), f"--png {flt} {source}: IHDR {w} {h} {ct}")
            check(set(fs) == {filters}, f"--png {flt} {source}: filters {set(fs)}")
            check(data == pixels, f"--png {flt} {source}: pixels differ")
    for source, depth, pixels in (("rgba.pam", 32, flip(bgr(rgba, 4), 4)), ("rgb.pam", 24, flip(bgr(rgb, 3), 3))):
        status, _, err = run(path(source), path("w.tga"), "--tga")
        check(status == 0, f"--tga {source}: status {status} ({err.strip()})")
        blob = open(path("w.tga"), "rb").read()
        check(blob[:18] == struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, W, H, depth, 0),
              f"--tga {source}: header")
        check(blob[18:] == pixels, f"--tga {source}: pixels")

    # Statuses: help on stdout, usage errors 2, refused input 1, messages on stderr.
    status, out, err = run("--help")
    check(status == 0 and "usage: imgcat" in out and err == "", "--help")
    damaged = bytearray(open(rgb_png, "rb").read())
    damaged[29] ^= 0xFF  # the IHDR CRC
    write("damaged.png", bytes(damaged))
    write("b16.tga", tga(2, 2, 2, 16, 0, b"\x00" * 8))
    write("picture.bmp", b"BM")
    for args, expected in (
            ([], 2), ([rgb_png], 2), (["--bogus", rgb_png, path("o.pam")], 2), (["--alpha", "300", rgb_png, path("o.pam")], 2),
            (["--png", "4", path("rgb.pam"), path("o.png")], 2), (["--png", "1", "--tga", path("rgb.pam"), path("o")], 2),
            (["--tga", "--memory", path("rgb.pam"), path("o")], 2), ([path("picture.bmp"), path("o.pam")], 2),
            ([path("damaged.png"), path("o.pam")], 1), ([path("b16.tga"), path("o.pam")], 1),
            ([path("missing.png"), path("o.pam")], 1), ([path("missing.tga"), path("o.pam"), "--memory"], 1),
            (["--tga", path("picture.bmp"), path("o.tga")], 1)):
        status, out, err = run(*args)
        check(status == expected and err.strip() != "" and out == "", f"{args}: status {status}, stderr {err.strip()!r}")
    # The damaged IHDR CRC only matters to the file reader.
    status, out, _ = run(path("damaged.png"), path("o.pam"), "--memory")
    check(status == 0 and out.strip() == "13 11 0 0", "damaged IHDR CRC from memory")

    # A flat height map gives the flat normal (128, 128, 254 or 255) with alpha 100 - 32.
    with open(path("flat.pgm"), "wb") as f:
        f.write(b"P5\n# flat\n5 3\n255\n" + bytes([100]) * 15)
    status, out, _ = run("--normal-map", path("flat.pgm"), path("normals.pam"))
    w, h, kind, data = read_pam(path("normals.pam"))
    check(status == 0 and out.strip() == "5 3 1 0" and (w, h, kind) == (5, 3, "RGB_ALPHA"), f"normal map: {out!r}")
    check(all(data[i:i + 2] == b"\x80\x80" and data[i + 2] >= 254 and data[i + 3] == 68 for i in range(0, 60, 4)),
          "flat normals")
    # A frame video of three JPEG 2000 blocks (written by imgcat), header bytes 5-8 saying 9 frames.
    frame = bytes(v for y in range(6) for x in range(8) for v in (x * 30, y * 40, 200, 255))
    with open(path("frame.pam"), "wb") as f:
        f.write(pam(8, 6, "RGB_ALPHA", 4, frame))
    run("--j2k", "100", path("frame.pam"), path("frame.blk"))
    with open(path("frame.blk"), "rb") as f:
        block = f.read()
    with open(path("clip.vid"), "wb") as f:
        f.write(b"VIDEO" + struct.pack("<i", 9) + block * 3 + block[:-3])
    status, out, err = run("--video", path("clip.vid"), "--frame", "2", "--resample", "4x3", path("small.pam"))
    w, h, kind, data = read_pam(path("small.pam"))
    check(status == 0 and out.strip() == "3 8 6" and (w, h) == (4, 3) and len(data) == 48, f"video: {out!r} {err!r}")
    check(abs(data[0] - frame[0]) <= 3 and abs(data[1] - frame[1]) <= 3, "resampled corner")
    for args in (["--video", path("clip.vid"), "--frame", "3", "--resample", "4x3", path("o.pam")],):
        status, out, err = run(*args)
        check(status == 1 and "3 frames" in err, f"{args}: {status} {err!r}")
    for args in (["--video", path("clip.vid"), "--frame", "0", path("o.pam")],
                 ["--video", path("clip.vid"), "--frame", "0", "--resample", "4y3", path("o.pam")],
                 ["--normal-map", "--tga", path("flat.pgm"), path("o.pam")]):
        status, out, err = run(*args)
        check(status == 2, f"{args}: status {status}")

    shutil.rmtree(tmp, ignore_errors=True)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
