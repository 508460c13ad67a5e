"""A three-frame video played into texture slot 5 with frameVideoDirect and drawn on two quads
(projects/video_frames.txt), each presented frame captured, with each video mipmap mode. The clear
colour's red tells which frame of the script (N, from 1) a capture shows.

    video_frames_capture.py PLAYER CONTROL_PLAYER FRAME_PACK SCRIPT

PLAYER hands the frames over at the end of the frame: the frame set in LOOP of frame N shows in
frame N + 1 and not in N (frame 1 shows the pack's black slot), the last of several calls in a frame
is the one shown, and the mipmap mode changes no pixel. CONTROL_PLAYER uploads a cached frame at once,
without its mip chain while the mode is off: its minified quad differs between the modes, which shows
that the check can see the mode.
"""
import os
import subprocess
import sys
import tempfile

FRAMES = 9
COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255)]
CLEAR = (5, 5)
SOLID = (70, 120)   # the centre of the quad of the slot's solid half
DOTTED = (201, 73)  # a pixel of the minified quad of its dotted half


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    parts = data.split(b"\n", 3)
    assert parts[0] == b"P6", "not a PPM"
    width, _ = (int(v) for v in parts[1].split())
    return width, parts[3]


def captures(player, frame_pack, script, mode, folder):
    """The FRAMES captured frames of one run, as (width, pixels)."""
    run_folder = os.path.join(folder, "%s-%d" % (os.path.basename(player), mode))
    os.makedirs(os.path.join(run_folder, "data"))
    os.makedirs(os.path.join(run_folder, "game"))
    with open(os.path.join(run_folder, "data", "player.conf"), "w") as f:
        f.write("game/main.yub\n\nwindow\n")
    with open(script) as f:
        text = f.read().replace("MIPMODE", str(mode))
    script_path = os.path.join(run_folder, "script.txt")
    with open(script_path, "w") as f:
        f.write(text)
    subprocess.run([frame_pack, os.path.join(run_folder, "game", "main.yub"), script_path], check=True,
                   capture_output=True)
    args = [player]
    for n in range(1, FRAMES + 1):
        args += ["--capture-frame", str(n), "frame%d.ppm" % n]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=run_folder, TMPDIR=run_folder)
    run = subprocess.run(args, cwd=run_folder, env=env, timeout=60, capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        sys.exit("%s (mode %d) ended with status %d" % (player, mode, run.returncode))
    return [read_ppm(os.path.join(run_folder, "frame%d.ppm" % n)) for n in range(1, FRAMES + 1)]


def at(frame, xy):
    width, pixels = frame
    i = (xy[1] * width + xy[0]) * 3
    return tuple(pixels[i:i + 3])


def script_frame(frame):
    """The script frame a capture shows (from the clear's red), 0 for one presented before the first:
    those are black, or grey where a slow start shows its load screen."""
    red, green, blue = at(frame, CLEAR)
    return 0 if green or blue else round(red / 25.5)


def near(got, want, slack):
    return all(abs(g - w) <= slack for g, w in zip(got, want))


def main():
    player, control, frame_pack, script = sys.argv[1:5]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        runs = {mode: captures(player, frame_pack, script, mode, folder) for mode in (0, 1)}
        control_runs = {mode: captures(control, frame_pack, script, mode, folder) for mode in (0, 1)}
    shown = []
    for capture, other in zip(runs[0], runs[1]):
        n = script_frame(capture)
        if n < 1:
            continue  # presented before the script's first frame
        if capture != other:
            failures.append("script frame %d differs between the mipmap modes" % n)
        shown.append(n)
        got = at(capture, SOLID)
        want = (0, 0, 0) if n == 1 else COLOURS[(n - 1) % 3]
        print("script frame %d: solid quad %s, want %s (the frame set in it: %s); dotted quad %s" %
              (n, got, want, COLOURS[n % 3], at(capture, DOTTED)))
        if not near(got, want, 8):
            failures.append("script frame %d shows %s" % (n, got))
    if shown[:7] != list(range(1, 8)):
        failures.append("the captures show script frames %s" % shown)
    # The control's fifth script frame: the cached frame uploaded in its LOOP, level 0 only while the
    # mode is off.
    fifth = [next(c for c in control_runs[mode] if script_frame(c) == 5) for mode in (0, 1)]
    off, on = at(fifth[0], DOTTED), at(fifth[1], DOTTED)
    print("control, script frame 5, dotted quad: mode 0 %s, mode 1 %s" % (off, on))
    if max(abs(a - b) for a, b in zip(off, on)) < 64:
        failures.append("the control's minified quad does not show the mipmap mode")
    if failures:
        sys.exit("wrong pixels: " + "; ".join(failures))


main()
