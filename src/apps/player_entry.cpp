#include "apps/player_entry.h"

#include "apps/player_setup.h"
#include "device/render_device.h"
#include "platform/hlsl/hlsl_cache.h"
#include "platform/timer/startup_trace.h"
#include "platform/window/window_system.h"
#include "player/frame/frame_present.h"
#include "player/program_entry.h"
#include "player/static_setup.h"

#include "tool_args.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

const char* const USAGE_TEXT =
    "usage: %1$s [--capture-frame N FILE]... [--capture-audio FILE] [--quit-after N] [FOLDER]\n"
    "Plays the project that data/player.conf names, read from the working folder or, when FOLDER is\n"
    "given, from FOLDER: the player then runs as if started there.\n"
    "  --capture-frame N FILE  write the N-th presented frame (from 1) as a binary PPM; may be given\n"
    "                          again for other frames; also --capture-frame=N FILE\n"
    "  --capture-audio FILE    play sound on a clocked stand-in and write what it played as a WAV at exit\n"
    "  --quit-after N          end the run after N presented frames, as stopYUB() does (CLOSE() runs)\n"
    "  --version               print the version; --help prints this text\n"
    "Status: 0 after a normal end; 1 when the project cannot be played, or a frame asked for is not\n"
    "reached or cannot be written; 2 for a wrong command line.\n"
    "Environment:\n"
    "  SDL_VIDEODRIVER      the window system's driver (dummy or offscreen: no display needed)\n"
    "  XDG_DATA_HOME, HOME  the user data folder: $XDG_DATA_HOME/YUB, else $HOME/.local/share/YUB\n"
    "  TMPDIR               the temporary folder's parent (/tmp when unset)\n"
    "  XDG_CACHE_HOME       compiled effect programs: $XDG_CACHE_HOME/YUB, else $HOME/.cache/YUB\n"
    "  YUB_SHADER_CACHE     0 keeps no compiled effect programs between starts\n"
    "  YUB_STARTUP_TRACE    set (not 0) to print the time of each start-up step\n"
    "  YUB_PACK_MEMORY_MB   the memory a scene pack may take (a quarter of the machine's when unset)\n"
    "  YUB_HOLD_LAYERS      0 draws every layer of a frame at once\n"
    "  YUB_PARTY_HOST       the host of the online party service (none is contacted when unset)\n";

// A path given on the command line, made absolute before the player changes into FOLDER.
std::string fromHere(const char* path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? std::string(path) : absolute.string();
}

// The options into frameCapture and the working folder into FOLDER. False after --help, --version
// or a refusal (reported): *status is then the program's status.
bool readCommandLine(int argc, char** argv, int* status) {
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "player";
    char usage[4096];
    std::snprintf(usage, sizeof usage, USAGE_TEXT, name.c_str());
    ToolArgs args(name.c_str(), usage, {{"--capture-frame", 2}, {"--capture-audio", 1}, {"--quit-after", 1}});
    if (!args.read(argc, argv, 0, 1)) {
        *status = args.status();
        return false;
    }
    frameCapture = FrameCapture{};
    const std::vector<const char*> captures = args.values("--capture-frame");
    for (size_t i = 0; i + 1 < captures.size(); i += 2) {
        char* end = nullptr;
        errno = 0;
        const long n = std::strtol(captures[i], &end, 10);
        if (errno != 0 || end == captures[i] || *end != '\0' || n < 1 || n > 1000000000L) {
            *status = args.usageError(std::string("--capture-frame needs a frame number of 1 or more, not \"") +
                                      captures[i] + "\"");
            return false;
        }
        frameCapture.frames.push_back({int32_t(n), fromHere(captures[i + 1])});
    }
    long quitAfter = 0;
    if (!args.number("--quit-after", 1, 1000000000L, &quitAfter)) {
        *status = TOOL_USAGE;
        return false;
    }
    frameCapture.quitAfter = int32_t(quitAfter);
    if (const char* audio = args.value("--capture-audio")) frameCapture.audioPath = fromHere(audio);
    if (const char* folder = args.file(0)) {
        std::error_code error;
        std::filesystem::current_path(folder, error);
        if (error) {
            *status = args.refuse(std::string("cannot play in \"") + folder + "\": " + error.message());
            return false;
        }
    }
    return true;
}

}  // namespace

int playerMain(int argc, char** argv, const PlayerProgramHooks& hooks) {
    startupTraceStep("process started");
    // The command line first: the sound install takes its capture output from it.
    int status = 0;
    if (!readCommandLine(argc, argv, &status)) return status;
    if (hooks.started) hooks.started();
    playerStaticSetup();
    // The device record lives to the end of the process, which clears its option cells last; a run
    // that ends leaves them to the next run of the same process.
    static const bool optionsClearedAtExit = std::atexit([] { devOptionsClear(renderDevice()); }) == 0;
    (void)optionsClearedAtExit;
    // Compiled effect programs are kept between starts unless YUB_SHADER_CACHE=0.
    hlslCacheSetFolder(hlslCacheFolderFromEnvironment(std::getenv("YUB_SHADER_CACHE"), std::getenv("XDG_CACHE_HOME"),
                                                      std::getenv("HOME")));
    if (hooks.install) hooks.install();
    status = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
    // A capture asked for and not made fails the run, whatever the project did.
    if (!frameCapturesComplete() && status == 0) status = 1;
    winPlatformShutdown();
    staticRelease();
    return status;
}
