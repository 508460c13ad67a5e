// audio_demo --sound FILE [--loop] [--volume V] [--pan P] --seconds N --capture OUT.wav
// Loads FILE as the player loads a sound effect, plays it (looping with --loop) at volume V (0..1)
// and pan P (0 left, 0.5 centre, 1 right) for N seconds on the clocked fake output, and writes the
// 44,100 Hz 16-bit stereo that was mixed as a WAV file.

#include "audio/sound_file.h"
#include "audio/sound_objects.h"
#include "platform/sound/sound_device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "Usage: audio_demo --sound FILE [--loop] [--volume V] [--pan P] --seconds N --capture OUT.wav";

bool number(const char* text, double low, double high, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sound, capture;
    bool loop = false, hasVolume = false, hasPan = false;
    double volume = 1.0, pan = 0.5, seconds = -1.0;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "--sound") == 0 && more) {
            sound = argv[++i];
        } else if (std::strcmp(argv[i], "--capture") == 0 && more) {
            capture = argv[++i];
        } else if (std::strcmp(argv[i], "--volume") == 0 && more && number(argv[i + 1], 0.0, 1.0, &volume)) {
            hasVolume = true;
            ++i;
        } else if (std::strcmp(argv[i], "--pan") == 0 && more && number(argv[i + 1], 0.0, 1.0, &pan)) {
            hasPan = true;
            ++i;
        } else if (std::strcmp(argv[i], "--seconds") == 0 && more && number(argv[i + 1], 0.0, 3600.0, &seconds)) {
            ++i;
        } else {
            std::fprintf(stderr, "%s\n", USAGE);
            return 2;
        }
    }
    if (sound.empty() || capture.empty() || seconds < 0.0) {
        std::fprintf(stderr, "%s\n", USAGE);
        return 2;
    }
    SoundFakeOutput* output = soundUseFakeOutput();
    if (sndOpenDevice(nullptr) != 1) {
        std::fprintf(stderr, "The sound device could not be opened.\n");
        return 1;
    }
    SoundObject* s = sndLoadSoundFile(sound.c_str());
    if (!s) {
        std::fprintf(stderr, "%s could not be loaded as a sound.\n", sound.c_str());
        sndCloseDevice();
        return 1;
    }
    if (hasVolume) sndSetVolume(s, float(volume));
    if (hasPan) sndSetPan(s, float(pan));
    sndPlay(s, loop ? 1 : 0);
    output->advance(int32_t(seconds * SOUND_OUTPUT_RATE + 0.5));
    sndStop(s);
    sndCloseDevice();
    const std::vector<int16_t> mixed = output->recorded();
    if (!soundWriteWav(capture.c_str(), mixed.data(), mixed.size())) {
        std::fprintf(stderr, "%s could not be written.\n", capture.c_str());
        return 1;
    }
    std::printf("%s: %zu frames\n", capture.c_str(), mixed.size() / 2);
    return 0;
}
