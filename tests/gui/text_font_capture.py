"""The real player draws drawCar("H") of the text font at (100, 100) in white on black: the captured
frame's lit pixels lie inside that character's cell, and there are some.

    text_font_capture.py PLAYER MAKE_PACK TEXT_FONT_CELL SCRIPT
"""
import os
import subprocess
import sys
import tempfile


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    assert parts[0] == b"P6", "not a PPM"
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def main():
    player, make_pack, cell_tool, script = sys.argv[1:5]
    cell_w, cell_h = (int(v) for v in subprocess.run([cell_tool, "H"], check=True, capture_output=True,
                                                     text=True).stdout.split())
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "data"))
        os.makedirs(os.path.join(folder, "game"))
        with open(os.path.join(folder, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        subprocess.run([make_pack, os.path.join(folder, "game", "main.yub"), script], check=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=folder, TMPDIR=folder)
        run = subprocess.run([player, "--capture-frame", "5", "out.ppm"], cwd=folder, env=env, timeout=60,
                             capture_output=True, text=True)
        print(run.stdout, run.stderr)
        if run.returncode != 0:
            sys.exit("the player ended with status %d" % run.returncode)
        width, height, pixels = read_ppm(os.path.join(folder, "out.ppm"))
    left, top = 100, 100
    lit = white = 0
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            r, g, b = row[x * 3:x * 3 + 3]
            if max(r, g, b) <= 24:
                continue
            lit += 1
            white += min(r, g, b) > 200
            if not (left <= x < left + cell_w and top <= y < top + cell_h):
                sys.exit("lit pixel (%d, %d) outside the cell %d x %d at (%d, %d)" % (x, y, cell_w, cell_h, left, top))
    print("cell %d x %d: %d lit pixels, %d white" % (cell_w, cell_h, lit, white))
    if white == 0:
        sys.exit("no white pixel in the cell")


main()
