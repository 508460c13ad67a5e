"""Plays a scene and script with the real player, headless, in a temporary project folder, and reads
back one captured frame: capture(player, make_pack, scene, script, frame) gives width, height and
the RGB bytes, rows from the top. Exits the test when the player fails."""
import os
import subprocess
import sys
import tempfile


def capture(player, make_pack, scene, script, frame):
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "data"))
        os.makedirs(os.path.join(folder, "game"))
        with open(os.path.join(folder, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        subprocess.run([make_pack, scene, os.path.join(folder, "game", "main.yub"), script], check=True,
                       capture_output=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=folder, TMPDIR=folder)
        run = subprocess.run([player, "--capture-frame", str(frame), "frame.ppm"], cwd=folder, env=env,
                             timeout=60, capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout, run.stderr)
            sys.exit("the player ended with status %d" % run.returncode)
        with open(os.path.join(folder, "frame.ppm"), "rb") as f:
            parts = f.read().split(b"\n", 3)
    width, height = (int(v) for v in parts[1].split())
    return width, height, parts[3]
