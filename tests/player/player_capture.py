"""Plays a scene and script with the real player, headless, in a temporary project folder, and reads
back one captured frame: capture(player, make_pack, scene, script, frame, data_files) copies the
data files into the project's data folder and gives width, height, the RGB bytes (rows from the
top) and the text of the log files the run wrote. Exits the test when the player fails."""
import os
import shutil
import subprocess
import sys
import tempfile


def capture(player, make_pack, scene, script, frame, data_files=()):
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "data"))
        os.makedirs(os.path.join(folder, "game"))
        with open(os.path.join(folder, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        for path in data_files:
            shutil.copy(path, os.path.join(folder, "data", os.path.basename(path)))
        subprocess.run([make_pack, scene, os.path.join(folder, "game", "main.yub"), script], check=True,
                       capture_output=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=folder, TMPDIR=folder)
        run = subprocess.run([player, "--capture-frame", str(frame), "frame.ppm"], cwd=folder, env=env,
                             timeout=60, capture_output=True, text=True)
        log = ""
        for name in sorted(os.listdir(folder)):
            if name.endswith("log.txt"):
                with open(os.path.join(folder, name), errors="replace") as f:
                    log += f.read()
        if run.returncode != 0:
            print(run.stdout, run.stderr, log)
            sys.exit("the player ended with status %d" % run.returncode)
        width, height, pixels = read_ppm(os.path.join(folder, "frame.ppm"))
    return width, height, pixels, log


def read_ppm(path):
    """width, height and the RGB bytes (rows from the top) of a frame the player captured."""
    with open(path, "rb") as f:
        parts = f.read().split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]


def pixel_reader(width, pixels):
    """at(x, y): the (r, g, b) of the pixel nearest (x, y) in the captured rows."""
    def at(x, y):
        i = (int(round(y)) * width + int(round(x))) * 3
        return tuple(pixels[i:i + 3])
    return at
