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
#include "tool_args.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* USAGE =
    "usage: audio_demo --sound FILE [--loop] [--volume V] [--pan P] --seconds N --capture OUT.wav\n"
    "       audio_demo --music FILE [--music FILE...] [--module N] [--loop] [--fade] [--request N AT_SECONDS]\n"
    "                  --seconds N --capture OUT.wav\n"
    "       audio_demo --music FILE --render SECONDS --capture OUT.wav\n"
    "       audio_demo --ogg FILE [--loop] --seconds N --capture OUT.wav\n";

// Presented-frame steps, as the player advances the fake.
constexpr int32_t STEP_FRAMES = 735;

bool writeCapture(const std::string& capture, const std::vector<int16_t>& mixed) {
    if (!soundWriteWav(capture.c_str(), mixed.data(), mixed.size())) {
        std::fprintf(stderr, "audio_demo: \"%s\" could not be written\n", capture.c_str());
        return false;
    }
    std::printf("%s: %zu frames\n", capture.c_str(), mixed.size() / 2);
    return true;
}

int renderMusic(const std::string& path, double seconds, const std::string& capture) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "audio_demo: \"%s\" could not be read\n", path.c_str());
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
        std::fprintf(stderr, "audio_demo: \"%s\" could not be rendered as a module\n", path.c_str());
        return 1;
    }
    out.resize(size_t(frames) * 2);
    return writeCapture(capture, out) ? 0 : 1;
}

// A decimal option value within [low, high]; false, with a usage error reported, when it is not one.
bool number(ToolArgs& args, const char* name, const char* text, double low, double high, double* out) {
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(v >= low && v <= high)) {
        args.usageError(std::string(name) + " takes a number from " + std::to_string(int(low)) + " to " +
                        std::to_string(int(high)) + ", not \"" + text + "\"");
        return false;
    }
    *out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("audio_demo", USAGE,
                  {{"--sound", 1}, {"--music", 1}, {"--ogg", 1}, {"--loop", 0}, {"--fade", 0}, {"--module", 1},
                   {"--render", 1}, {"--request", 2}, {"--capture", 1}, {"--volume", 1}, {"--pan", 1},
                   {"--seconds", 1}});
    if (!args.read(argc, argv, 0, 0)) return args.status();
    const std::string sound = args.value("--sound") ? args.value("--sound") : "";
    const std::string ogg = args.value("--ogg") ? args.value("--ogg") : "";
    const std::string capture = args.value("--capture") ? args.value("--capture") : "";
    std::vector<std::string> music;
    for (const char* path : args.values("--music")) music.push_back(path);
    const bool loop = args.has("--loop"), hasVolume = args.has("--volume"), hasPan = args.has("--pan");
    bool fade = args.has("--fade");
    double volume = 1.0, pan = 0.5, seconds = -1.0, render = -1.0, module = 0.0, request = -1.0, requestAt = 0.0;
    const struct {
        const char* name;
        double low, high;
        double* out;
    } decimals[] = {{"--module", 0, 31, &module},   {"--render", 0, 3600, &render}, {"--volume", 0, 1, &volume},
                    {"--pan", 0, 1, &pan},          {"--seconds", 0, 3600, &seconds}};
    for (const auto& d : decimals) {
        if (const char* text = args.value(d.name); text && !number(args, d.name, text, d.low, d.high, d.out))
            return TOOL_USAGE;
    }
    if (const std::vector<const char*> r = args.values("--request"); r.size() >= 2) {
        if (!number(args, "--request", r[r.size() - 2], 0, 31, &request) ||
            !number(args, "--request", r[r.size() - 1], 0, 3600, &requestAt))
            return TOOL_USAGE;
    }
    const int sources = int(!sound.empty()) + int(!music.empty()) + int(!ogg.empty());
    if (sources != 1) return args.usageError("give one of --sound, --music and --ogg");
    if (capture.empty()) return args.usageError("--capture is needed");
    if (render < 0.0 && seconds < 0.0) return args.usageError("--seconds or --render is needed");
    if (render >= 0.0 && music.empty()) return args.usageError("--render needs --music");
    if (render >= 0.0) return renderMusic(music[0], render, capture);
    SoundFakeOutput* output = soundUseFakeOutput();
    if (sndOpenDevice(nullptr) != 1) {
        std::fprintf(stderr, "audio_demo: the sound device could not be opened\n");
        return 1;
    }
    const int64_t total = int64_t(seconds * SOUND_OUTPUT_RATE + 0.5);
    if (!music.empty() || !ogg.empty()) {
        if (!ogg.empty()) {
            if (const char* answer = sndOpenOggFile(ogg.c_str(), loop ? 1 : 0)) {
                std::fprintf(stderr, "audio_demo: \"%s\": %s\n", ogg.c_str(), answer);
                sndCloseDevice();
                return 1;
            }
        } else {
            for (const std::string& path : music) {
                if (sndLoadModuleFile(path.c_str()) < 0) {
                    std::fprintf(stderr, "audio_demo: \"%s\" could not be loaded as a module\n", path.c_str());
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
    std::string why;
    SoundObject* s = sndLoadSoundFile(sound.c_str(), &why);
    if (!s) {
        std::fprintf(stderr, "audio_demo: \"%s\" could not be loaded as a sound: %s\n", sound.c_str(), why.c_str());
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
