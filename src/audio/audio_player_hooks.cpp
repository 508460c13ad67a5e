/*
 * Fills the frame loop's sound hooks and, when a capture file was named, records what the sound
 * output plays. While capturing, the fake output moves on by a fixed number of frames for each
 * presented frame, so the length of the recording follows the frames shown and not the clock. The
 * record is written as a WAV file when the process exits.
 */
#include "audio/audio_player_hooks.h"

#include "audio/sound_3d.h"
#include "audio/sound_numbers.h"
#include "audio/tracker/tracker_module.h"
#include "platform/sound/sound_device.h"
#include "player/frame/frame_hooks.h"
#include "player/frame/frame_present.h"
#include "player/run/run_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

SoundFakeOutput* captureOutput = nullptr;
std::string capturePath;

// The music buffers keep playing when the window loses the focus, and the levels are measured for
// the synchro built-ins.
void soundStartup() {
    musicPlayer.globalFocus = 1;
    musicPlayer.levelMetering = 1;
}

void capturePresented() {
    if (captureOutput) captureOutput->advance(AUDIO_CAPTURE_FRAMES_PER_PRESENT);
}

void writeCaptureAtExit() {
    if (!audioWriteCapture()) std::fprintf(stderr, "The sound could not be captured to %s\n", capturePath.c_str());
}

}  // namespace

bool audioWriteCapture() {
    if (!captureOutput) return false;
    const std::vector<int16_t> samples = captureOutput->recorded();
    return soundWriteWav(capturePath.c_str(), samples.data(), samples.size());
}

void audioInstallPlayerHooks() {
    frameHooks.soundStartup = soundStartup;
    frameHooks.sound3DUpdate = sndUpdate3DSources;
    frameHooks.sound3DListClear = sound3DListClear;
    frameHooks.soundFramePresented = capturePresented;
    runStartAddReset(soundNumbersReset);
    // A later call leaves a running capture alone: its record is not cleared again and the exit
    // handler is registered only once.
    if (!frameCapture.audioPath.empty() && !captureOutput) {
        captureOutput = soundUseFakeOutput();
        captureOutput->clearRecord();
        capturePath = frameCapture.audioPath;
        std::atexit(writeCaptureAtExit);
    }
}
