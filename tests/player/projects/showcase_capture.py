"""Checks the showcase's captured frames and sound (showcase_capture.sh):
- frame 30: the dialog's body is drawn in the colour colorWindowing gives it (0.9 of it over 0.1 of
  what lies under), and the slider's knob stands at 80 % of the slider's width, its value;
- the top box of the stack covers its point in frame 30 and has fallen away by frame 210, where the
  background shows;
- the open floor, beyond the point light's reach, has the colour the ambient colour gives it, and
  under the point light it is brighter than its texture (the plain display never is);
- the tower (a world object) stands at its place in its texture's colour times the ambient colour;
- the sound: music while it plays, silence once M stopped it, then the ball's tone alone, whose
  frequency by zero crossings is 660 Hz within 2 %, and music again after the second M."""
import os
import struct
import sys

sys.dont_write_bytecode = True  # keeps the source tree clean
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from player_capture import read_ppm  # noqa: E402

TONE = 660.0
RATE = 44100
FRAME_SAMPLES = 735  # per presented frame


def main():
    folder = sys.argv[1]
    failures = []
    width, height, before = read_ppm(os.path.join(folder, "before.ppm"))
    _, _, after = read_ppm(os.path.join(folder, "after.ppm"))

    def at(frame, x, y):
        i = (y * width + x) * 3
        return tuple(frame[i:i + 3])

    # The dialog: at (20, 20), 260 x 130, title bar first. Its body colour (0.15, 0.2, 0.3).
    sky = at(before, width - 10, 10)
    body = at(before, 20 + 250, 20 + 125)
    expected = tuple(0.9 * c * 255 + 0.1 * s for c, s in zip((0.15, 0.2, 0.3), sky))
    print("dialog body", body, "expected", expected)
    if any(abs(b - e) > 3 for b, e in zip(body, expected)):
        failures.append("the dialog's body is not drawn in its colour")
    # The slider: items are placed below the title bar, whose height is where the left edge stops
    # being the title's colour. Slider item at (10, 34), 240 x 24, value 80 of 0..100.
    title = at(before, 22, 22)
    y = 22
    while y < 150 and at(before, 22, y) == title:
        y += 1
    row = y + 34 + 12
    track = at(before, 20 + 10 + 30, row)
    knob = [x for x in range(20 + 10, 20 + 10 + 240) if at(before, x, row) != track and at(before, x, row) != body]
    print("slider row", row, "track", track, "knob pixels", knob[:3], "..", knob[-3:] if knob else None)
    want = 20 + 10 + 0.8 * 240
    if not knob or abs((knob[0] + knob[-1]) / 2 - want) > 10:
        failures.append("the slider's knob does not stand at its value")

    # The stack's top box (texture 14, yellow tones) seen from the start camera (35, 30, 26): its
    # pixels in the window where it stands in frame 30, and none left there by frame 210. The window
    # ends above the third box from the top, which is yellow too and may still stand.
    def yellow(frame):
        return sum(1 for x in range(540, 620) for y in range(225, 280)
                   if min(abs(a - b) for a, b in zip(at(frame, x, y), (230, 190, 70))) < 40 and at(frame, x, y)[0] > 100
                   and at(frame, x, y)[2] < 110)
    print("top box pixels", yellow(before), "->", yellow(after))
    if yellow(before) < 50:
        failures.append("no box at the top of the stack in frame 30")
    if yellow(after) > 10:
        failures.append("the top box has not fallen by frame 210")

    # The open floor at level 2, on the right, beyond the point light's range: its texture (210, 205,
    # 190, squares of three quarters that, which the mip chain averages to 0.875 of it) times the
    # second ambient colour, which the lighting renders give added objects the sun does not reach (a
    # scene without an exterior world object has no sun there). The plain display shades it by the
    # sun's direction instead, at least 0.3 of the texture.
    floor = [sum(at(before, x, y)[c] for x in range(880, 920) for y in range(420, 445)) / 1000 for c in range(3)]
    texture, ambient = (210, 205, 190), (0.25, 0.26, 0.32)
    lit = [0.875 * t * a for t, a in zip(texture, ambient)]
    print("open floor", [round(v) for v in floor], "ambient", [round(v) for v in lit])
    if any(abs(f - e) > 8 for f, e in zip(floor, lit)):
        failures.append("the open floor is not lit by the ambient colour")
    # The tower, a world object the modelling lines made and the script placed at (-6, -2.5, -5), in
    # front of the ring from the start camera: the face turned to the camera, which the point light
    # behind it does not reach, in texture 12 (220, 90, 60, averaged by the mip chain as the floor's)
    # times the ambient colour. Had the script moved the ring in its place, the face here would be
    # the ring's yellow, and the tower a room's inside at the origin.
    face = [sum(at(before, x, y)[c] for x in range(512, 524) for y in range(364, 404)) / 480 for c in range(3)]
    tower = [0.875 * t * a for t, a in zip((220, 90, 60), ambient)]
    print("tower face", [round(v) for v in face], "expected", [round(v) for v in tower])
    if any(abs(f - e) > 4 for f, e in zip(face, tower)):
        failures.append("the tower is not at its place in its colour")
    # Under the point light (over the ring) the floor is brighter than its texture, which only the
    # lights' terms can make it: the plain display draws the texture at most.
    # The spot lies beside the ring, right of the tower and its shadow.
    under = [sum(at(before, x, y)[c] for x in range(540, 560) for y in range(370, 390)) / 400 for c in range(3)]
    print("floor under the point light", [round(v) for v in under])
    if under[0] < 0.875 * texture[0] + 30:
        failures.append("the point light does not light the floor")

    failures += sound(os.path.join(folder, "sound.wav"))
    for f in failures:
        print("FAILED:", f)
    sys.exit(1 if failures else 0)


def sound(path):
    data = open(path, "rb").read()
    channels, rate, bits = struct.unpack("<HIxxxxxxH", data[22:36])
    assert (channels, rate, bits) == (2, RATE, 16), (channels, rate, bits)
    samples = struct.unpack("<%dh" % ((len(data) - 44) // 2), data[44:])
    left = samples[0::2]

    def loudness(frame_from, frame_to):
        part = left[frame_from * FRAME_SAMPLES:frame_to * FRAME_SAMPLES]
        return max(abs(v) for v in part) if part else 0

    failures = []
    music = loudness(45, 80)
    # The quiet between M and K, found rather than assumed: the mixer's lead and the presents before
    # LOOP's first frame shift the script's frame numbers.
    quiet = [f for f in range(80, 115) if loudness(f, f + 1) < 50]
    print("music peak", music, "quiet frames", quiet[:1], "..", quiet[-1:])
    if music < 500:
        failures.append("no music before M")
    if not quiet:
        return failures + ["no silence after M stopped the music"]
    start = (quiet[-1] + 1) * FRAME_SAMPLES
    while start < len(left) and abs(left[start]) < 50:
        start += 1
    tone = left[start + 441:start + 441 + 4410]  # 0.1 s from 10 ms after its start
    crossings = sum(1 for a, b in zip(tone, tone[1:]) if (a < 0) != (b < 0))
    frequency = crossings / 2 / (len(tone) / RATE)
    print("tone from sample", start, "frequency", frequency)
    if abs(frequency - TONE) > 0.02 * TONE:
        failures.append("the tone is %.1f Hz, not %.0f Hz" % (frequency, TONE))
    if loudness(185, 215) < 500:
        failures.append("no music after the second M")
    return failures


main()
