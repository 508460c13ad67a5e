#!/usr/bin/env python3
"""The real player, headless, with --capture-audio on a pack whose embedded files this test writes: a
1-second 440 Hz WAV (22,050 Hz, 8-bit) and a four-channel MOD of one square-wave sample whose note
starts on row 20. The script plays the WAV at volume 0.5, looping, starts the music, stops the WAV at
frame 75 and the program at frame 240. The capture must hold the tone (440 +- 2 zero-crossing pairs
in its first second, at the unscaled peak times 10^(-1386/2000) +- 2 %), silence within one block
after the stop, then the music.

    sound_capture.py PLAYER MAKE_PACK
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

BLOCK = 735  # frames the clocked fake mixes per presented frame
RATE = 44100

SCRIPT = """int frames;

void OPEN()
{
    initSound();
    loadSound(0, "tone.wav");
    setVolumeSound(0, 0.5);
    playSound(0, 1);
    loadMusic(0, "song.mod");
    initMusicPlayer();
    playMusic(0);
}

void LOOP()
{
    frames = frames + 1;
    if (frames == 75)
    {
        stopSound(0);
    }
    if (frames == 240)
    {
        stopModule();
    }
}

void CLOSE()
{
}
"""


def tone_wav():
    data = bytes(int(round(128 + 100 * math.sin(2 * math.pi * 440 * i / 22050))) for i in range(22050))
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt "
    header += struct.pack("<IHHIIHH", 16, 1, 1, 22050, 22050, 1, 8) + b"data" + struct.pack("<I", len(data))
    return header + data, max(abs(b - 128) for b in data) * 256


def square_mod():
    out = bytearray(b"sound capture".ljust(20, b"\0"))
    sample = struct.pack(">22sHBBHH", b"square", 16, 0, 64, 0, 16)  # 16 words, looped whole
    out += sample
    out += struct.pack(">22sHBBHH", b"", 0, 0, 0, 0, 1) * 30
    out += bytes([1, 127]) + bytes(128) + b"M.K."
    pattern = bytearray(64 * 4 * 4)
    period, number = 428, 1
    cell = bytes([(number & 0xF0) | (period >> 8), period & 0xFF, ((number & 0x0F) << 4) | 0xC, 64])
    pattern[20 * 16:20 * 16 + 4] = cell  # row 20, channel 0
    out += pattern
    out += bytes((100 if i < 16 else -100) & 0xFF for i in range(32))
    return bytes(out)


def main():
    player, make_pack = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as work:
        os.makedirs(os.path.join(work, "data"))
        os.makedirs(os.path.join(work, "game"))
        with open(os.path.join(work, "data", "player.conf"), "w") as f:
            f.write("game/main.yub\n\nwindow\n")
        wav_bytes, unscaled_peak = tone_wav()
        for name, content in (("tone.wav", wav_bytes), ("song.mod", square_mod()), ("script.txt", SCRIPT.encode())):
            with open(os.path.join(work, name), "wb") as f:
                f.write(content)
        subprocess.run([make_pack, os.path.join(work, "game", "main.yub"), os.path.join(work, "script.txt"),
                        os.path.join(work, "tone.wav"), os.path.join(work, "song.mod")], check=True)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", XDG_DATA_HOME=work, TMPDIR=work)
        run = subprocess.run([player, "--capture-audio", "out.wav"], cwd=work, env=env, timeout=60,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        print(run.stdout.decode(errors="replace"))
        if run.returncode != 0:
            sys.exit("player status %d" % run.returncode)
        with wave.open(os.path.join(work, "out.wav")) as w:
            frames = w.readframes(w.getnframes())
    samples = struct.unpack("<%dh" % (len(frames) // 2), frames)
    left = samples[0::2]
    print("%d frames captured" % len(left))
    onset = next((i for i, s in enumerate(left) if s != 0), None)
    if onset is None:
        sys.exit("the capture is silent")

    second = left[onset:onset + RATE]
    changes, sign = 0, 0
    for s in second:
        now = 1 if s > 0 else (-1 if s < 0 else sign)
        if sign and now != sign:
            changes += 1
        sign = now
    pairs = changes / 2
    peak = max(abs(s) for s in second)
    want_peak = unscaled_peak * 10 ** (-1386 / 2000)
    print("onset %d, %.1f zero-crossing pairs, peak %d (want %.0f)" % (onset, pairs, peak, want_peak))
    failed = False
    if abs(pairs - 440) > 2:
        print("FAIL: not 440 +- 2 zero-crossing pairs")
        failed = True
    if abs(peak - want_peak) > 0.02 * want_peak:
        print("FAIL: the peak is not the volume's share of the sound's")
        failed = True
    # Stopped at frame 75: silent from one block after, until the music's row 20 (2.4 s in).
    quiet = left[onset + 77 * BLOCK:onset + int(2.0 * RATE)]
    loud = [i for i, s in enumerate(quiet) if s != 0]
    if loud:
        print("FAIL: sound %d frames after the stop's block" % loud[0])
        failed = True
    music = left[onset + int(2.1 * RATE):]
    print("music peak %d" % max((abs(s) for s in music), default=0))
    if not any(music):
        print("FAIL: the music's blocks are silent")
        failed = True
    sys.exit(1 if failed else 0)


main()
