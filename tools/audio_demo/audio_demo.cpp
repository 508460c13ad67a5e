// audio_demo --sound FILE [--loop] [--volume V] [--pan P] --seconds N --capture OUT.wav
// audio_demo --music FILE [--music FILE...] [--module N] [--loop] [--fade] [--request N AT_SECONDS]
//            --seconds N --capture OUT.wav
// audio_demo --music FILE --render SECONDS --capture OUT.wav
// audio_demo --ogg FILE [--loop] --seconds N --capture OUT.wav
// --sound loads FILE as the player loads a sound effect and plays it (looping with --loop) at volume
// V (0..1) and pan P (0 left, 0.5 centre, 1 right). --music loads tracker modules into the playlist
// and plays them on the music thread, from module N; --loop replays the current module, --fade
// fades the music out halfway through, --request switches to module N at AT_SECONDS. --ogg streams
// an OGG file (looping with --loop). Everything plays for N seconds on the clocked fake output and
// the 44,100 Hz 16-bit stereo that was mixed is written as a WAV file. --render renders the first
// --music file offline (up to the end of its first pattern that runs to its last row, at most
// SECONDS) and writes that instead.

#include "audio/ogg_stream.h"
#include "audio/sound_file.h"
#include "audio/sound_objects.h"
#include "audio/tracker/music_player.h"
#include "platform/sound/sound_device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "Usage: audio_demo --sound FILE [--loop] [--volume V] [--pan P] --seconds N --capture OUT.wav\n"
    "       audio_demo --music FILE [--music FILE...] [--module N] [--loop] [--fade] [--request N AT_SECONDS]\n"
    "                  --seconds N --capture OUT.wav\n"
    "       audio_demo --music FILE --render SECONDS --capture OUT.wav\n"
    "       audio_demo --ogg FILE [--loop] --seconds N --capture OUT.wav";

// Presented-frame steps, as the player advances the fake.
constexpr int32_t STEP_FRAMES = 735;

bool writeCapture(const std::string& capture, const std::vector<int16_t>& mixed) {
    if (!soundWriteWav(capture.c_str(), mixed.data(), mixed.size())) {
        std::fprintf(stderr, "%s could not be written.\n", capture.c_str());
        return false;
    }
    std::printf("%s: %zu frames\n", capture.c_str(), mixed.size() / 2);
    return true;
}

int renderMusic(const std::string& path, double seconds, const std::string& capture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "%s could not be read.\n", path.c_str());
        return 1;
    }
    std::vector<uint8_t> data;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0 && data.size() < (size_t(1) << 30))
        data.insert(data.end(), buffer, buffer + got);
    std::fclose(file);
    const int32_t whole = int32_t(seconds);
    std::vector<int16_t> out(size_t(whole) * SOUND_OUTPUT_RATE * 2);
    const int32_t frames = sndRenderModuleToPcm(data.data(), int32_t(data.size()), 0, out.data(), whole, 0);
    if (frames <= 0 && whole > 0) {
        std::fprintf(stderr, "%s could not be rendered as a module.\n", path.c_str());
        return 1;
    }
    out.resize(size_t(frames) * 2);
    return writeCapture(capture, out) ? 0 : 1;
}

bool number(const char* text, double low, double high, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= low && v <= high)) return false;
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sound, capture, ogg;
    std::vector<std::string> music;
    bool loop = false, hasVolume = false, hasPan = false, fade = false;
    double volume = 1.0, pan = 0.5, seconds = -1.0, render = -1.0, module = 0.0, request = -1.0, requestAt = 0.0;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (std::strcmp(argv[i], "--loop") == 0) {
            loop = true;
        } else if (std::strcmp(argv[i], "--sound") == 0 && more) {
            sound = argv[++i];
        } else if (std::strcmp(argv[i], "--music") == 0 && more) {
            music.push_back(argv[++i]);
        } else if (std::strcmp(argv[i], "--ogg") == 0 && more) {
            ogg = argv[++i];
        } else if (std::strcmp(argv[i], "--fade") == 0) {
            fade = true;
        } else if (std::strcmp(argv[i], "--module") == 0 && more && number(argv[i + 1], 0.0, 31.0, &module)) {
            ++i;
        } else if (std::strcmp(argv[i], "--render") == 0 && more && number(argv[i + 1], 0.0, 3600.0, &render)) {
            ++i;
        } else if (std::strcmp(argv[i], "--request") == 0 && i + 2 < argc && number(argv[i + 1], 0.0, 31.0, &request) &&
                   number(argv[i + 2], 0.0, 3600.0, &requestAt)) {
            i += 2;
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
    const int sources = int(!sound.empty()) + int(!music.empty()) + int(!ogg.empty());
    if (capture.empty() || sources != 1 || (render < 0.0 && seconds < 0.0) || (render >= 0.0 && music.empty())) {
        std::fprintf(stderr, "%s\n", USAGE);
        return 2;
    }
    if (render >= 0.0) return renderMusic(music[0], render, capture);
    SoundFakeOutput* output = soundUseFakeOutput();
    if (sndOpenDevice(nullptr) != 1) {
        std::fprintf(stderr, "The sound device could not be opened.\n");
        return 1;
    }
    const int64_t total = int64_t(seconds * SOUND_OUTPUT_RATE + 0.5);
    if (!music.empty() || !ogg.empty()) {
        if (!ogg.empty()) {
            if (const char* answer = sndOpenOggFile(ogg.c_str(), loop ? 1 : 0)) {
                std::fprintf(stderr, "%s\n", answer);
                sndCloseDevice();
                return 1;
            }
        } else {
            for (const std::string& path : music) {
                if (sndLoadModuleFile(path.c_str()) < 0) {
                    std::fprintf(stderr, "%s could not be loaded as a module.\n", path.c_str());
                    sndStopMusicPlayer();
                    sndCloseDevice();
                    return 1;
                }
            }
            sndSetModuleLoop(loop ? 1 : 0);
            sndStartMusicPlayer();
            sndRequestModule(int32_t(module));
        }
        const int64_t requestFrame = int64_t(requestAt * SOUND_OUTPUT_RATE + 0.5);
        for (int64_t done = 0; done < total;) {
            if (request >= 0.0 && done >= requestFrame) {
                sndRequestModule(int32_t(request));
                request = -1.0;
            }
            if (fade && done >= total / 2) {
                sndSetMusicFadeMode(1);
                fade = false;
            }
            const int32_t n = int32_t(total - done < STEP_FRAMES ? total - done : STEP_FRAMES);
            output->advance(n);
            done += n;
        }
        sndCloseOggStream();
        sndStopMusicPlayer();
        sndCloseDevice();
        return writeCapture(capture, output->recorded()) ? 0 : 1;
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
    output->advance(int32_t(total));
    sndStop(s);
    sndCloseDevice();
    return writeCapture(capture, output->recorded()) ? 0 : 1;
}
