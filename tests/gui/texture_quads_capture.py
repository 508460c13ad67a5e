"""The real player draws Quad of texture slots 3 (PNG in the pack), 4 (JPEG 2000 in the pack) and
1100 (the environment image) side by side; the captured frame shows at each quad's centre the texel
the player's readers decode from the same bytes (texture_pack prints them).

    texture_quads_capture.py PLAYER TEXTURE_PACK SCRIPT [FRAME [THIRD_SLACK]]

FRAME is the frame captured (5), THIRD_SLACK how far the third quad may lie from its texel (8). Other
pack writers (frame_pack) print the three expected colours the same way.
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
    player, texture_pack, script = sys.argv[1:4]
    frame = sys.argv[4] if len(sys.argv) > 4 else "5"
    third_slack = int(sys.argv[5]) if len(sys.argv) > 5 else 8
    with tempfile.TemporaryDirectory() as folder:
        os.makedirs(os.path.join(folder, "data"))
        os.makedirs(os.path.join(folder, "game"))
        with open(os.path.join(folder, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        made = subprocess.run([texture_pack, os.path.join(folder, "game", "main.yub"), script], check=True,
                              capture_output=True, text=True)
        expected = [tuple(int(v) for v in line.split()[:3]) for line in made.stdout.splitlines()]
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=folder, TMPDIR=folder)
        run = subprocess.run([player, "--capture-frame", frame, "out.ppm"], cwd=folder, env=env, timeout=60,
                             capture_output=True, text=True)
        print(run.stdout, run.stderr)
        if run.returncode != 0:
            sys.exit("the player ended with status %d" % run.returncode)
        width, height, pixels = read_ppm(os.path.join(folder, "out.ppm"))

    def at(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])

    failures = []
    # The first two quads within 3 of the decoded texel; the sky, minified from 2,048 texels, within 8.
    for name, left, want, slack in (("quad 1", 20, expected[0], 3), ("quad 2", 140, expected[1], 3),
                                    ("quad 3", 260, expected[2], third_slack)):
        got = at(left + 50, 70 + 50)
        print("%s: centre %s, decoded %s" % (name, got, want))
        if any(abs(g - w) > slack for g, w in zip(got, want)):
            failures.append(name)
    # Outside the quads the frame keeps the clear colour.
    if at(5, 5) != (0, 0, 0) or at(130, 120) != (0, 0, 0):
        failures.append("clear colour")
    if failures:
        sys.exit("wrong pixels: " + ", ".join(failures))


main()
