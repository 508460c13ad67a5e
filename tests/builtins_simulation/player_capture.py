"""Runs a scene pack project with the real player, headless, and captures one frame.

capture(player, make_pack, scene, script) builds the pack from the scene and script, plays it with
`--capture-frame 3` and returns the frame (width, height, at) and the project's log, where at(x, y) is
the (r, g, b) of a pixel. A failing pack build or player run ends the test.
"""
import os
import subprocess
import sys
import tempfile


def capture(player, make_pack, scene, script):
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "data"))
        os.makedirs(os.path.join(folder, "game"))
        with open(os.path.join(folder, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        subprocess.run([make_pack, scene, os.path.join(folder, "game", "main.yub"), script], check=True,
                       capture_output=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=folder, TMPDIR=folder)
        run = subprocess.run([player, "--capture-frame", "3", "frame.ppm"], cwd=folder, env=env, timeout=60,
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            sys.exit("the player ended with status %d" % run.returncode)
        log_path = os.path.join(folder, "red3a_log.txt")
        log = open(log_path).read() if os.path.exists(log_path) else ""
        with open(os.path.join(folder, "frame.ppm"), "rb") as f:
            parts = f.read().split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    pixels = parts[3]

    def at(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    return width, height, at, log
