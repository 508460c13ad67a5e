"""device_demo draws the 3D text "AB" with its text effect under a fixed camera. From the mesh it
writes (OBJ) and the world x view x projection matrix it prints, this script rasterises the front caps
and the whole mesh: pixels well inside the caps are lit, pixels well away from every face keep the
clear colour, and among those are enclosed ones (the hole of "A" and the holes of "B").

    text3d_capture_test.py DEVICE_DEMO
"""
import os
import subprocess
import sys
import tempfile

W, H = 320, 240


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    assert parts[0] == b"P6", "not a PPM"
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def rasterise(triangles):
    """Pixel centres covered by any of the screen triangles."""
    cover = bytearray(W * H)
    for (ax, ay), (bx, by), (cx, cy) in triangles:
        area = (bx - ax) * (cy - ay) - (cx - ax) * (by - ay)
        if abs(area) < 1e-9:
            continue
        for y in range(max(0, int(min(ay, by, cy))), min(H, int(max(ay, by, cy)) + 1)):
            for x in range(max(0, int(min(ax, bx, cx))), min(W, int(max(ax, bx, cx)) + 1)):
                px, py = x + 0.5, y + 0.5
                w0 = ((bx - px) * (cy - py) - (cx - px) * (by - py)) / area
                w1 = ((cx - px) * (ay - py) - (ax - px) * (cy - py)) / area
                if w0 >= 0 and w1 >= 0 and w0 + w1 <= 1:
                    cover[y * W + x] = 1
    return cover


def all_around(mask, x, y, value, r=3):
    for yy in range(y - r, y + r + 1):
        for xx in range(x - r, x + r + 1):
            inside = 0 <= xx < W and 0 <= yy < H
            if (mask[yy * W + xx] if inside else 0) != value:
                return False
    return True


def main():
    demo = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        ppm, obj = os.path.join(folder, "text.ppm"), os.path.join(folder, "text.obj")
        run = subprocess.run([demo, "--picture", "text3d", "--text", "AB", "--size", "%dx%d" % (W, H), "--capture",
                              ppm, "--obj", obj], cwd=folder, capture_output=True, text=True, timeout=60,
                             env=dict(os.environ, SDL_VIDEODRIVER="dummy"))
        if run.returncode != 0:
            sys.exit("device_demo ended with status %d: %s" % (run.returncode, run.stderr))
        m = [float(v) for v in run.stdout.split("matrix", 1)[1].split()[:16]]
        width, height, pixels = read_ppm(ppm)
        assert (width, height) == (W, H)
        vertices, faces = [], []
        with open(obj) as f:
            for line in f:
                parts = line.split()
                if parts and parts[0] == "v":
                    vertices.append(tuple(float(v) for v in parts[1:4]))
                elif parts and parts[0] == "f":
                    faces.append(tuple(int(p.split("/")[0]) - 1 for p in parts[1:4]))

    def screen(p):
        # Row vectors: (x, y, z, 1) times the matrix, then the viewport (the engine's y runs down).
        x, y, z = p
        cx = x * m[0] + y * m[4] + z * m[8] + m[12]
        cy = x * m[1] + y * m[5] + z * m[9] + m[13]
        cw = x * m[3] + y * m[7] + z * m[11] + m[15]
        return ((cx / cw * 0.5 + 0.5) * W, (cy / cw * 0.5 + 0.5) * H)

    front = max(v[1] for v in vertices)
    caps = [tuple(screen(vertices[i]) for i in f) for f in faces if all(vertices[i][1] == front for i in f)]
    whole = [tuple(screen(vertices[i]) for i in f) for f in faces]
    cap_mask, mesh_mask = rasterise(caps), rasterise(whole)

    def colour(x, y):
        i = (y * W + x) * 3
        return pixels[i], pixels[i + 1], pixels[i + 2]

    failures, lit, clear = [], 0, 0
    for y in range(H):
        for x in range(W):
            if all_around(cap_mask, x, y, 1, 2):
                lit += 1
                if max(colour(x, y)) < 60:
                    failures.append("(%d, %d) inside the caps is %s" % (x, y, colour(x, y)))
            elif all_around(mesh_mask, x, y, 0):
                clear += 1
                if colour(x, y) != (0, 0, 0):
                    failures.append("(%d, %d) away from the text is %s" % (x, y, colour(x, y)))
    # Uncovered pixels that a walk from the frame's edge cannot reach: the holes.
    reached = bytearray(W * H)
    stack = [(x, y) for x in range(W) for y in (0, H - 1)] + [(x, y) for y in range(H) for x in (0, W - 1)]
    while stack:
        x, y = stack.pop()
        if 0 <= x < W and 0 <= y < H and not reached[y * W + x] and not mesh_mask[y * W + x]:
            reached[y * W + x] = 1
            stack += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
    holes = [(x, y) for y in range(H) for x in range(W) if not mesh_mask[y * W + x] and not reached[y * W + x]]
    left_holes = [p for p in holes if p[0] < W // 2 and all_around(mesh_mask, p[0], p[1], 0, 1)]
    print("%d lit probes, %d clear probes, %d hole pixels (%d in the A)" % (lit, clear, len(holes), len(left_holes)))
    if lit < 100 or clear < 1000 or not left_holes:
        failures.append("too few probes")
    for x, y in left_holes:
        if colour(x, y) != (0, 0, 0):
            failures.append("hole pixel (%d, %d) of the A is %s" % (x, y, colour(x, y)))
    if failures:
        sys.exit("\n".join(failures[:20]))


main()
