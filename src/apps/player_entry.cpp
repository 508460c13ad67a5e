#include "apps/player_entry.h"

#include "apps/player_setup.h"
#include "platform/hlsl/hlsl_cache.h"
#include "platform/timer/startup_trace.h"
#include "platform/window/window_system.h"
#include "player/frame_present.h"
#include "player/program_entry.h"
#include "player/static_setup.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int playerMain(int argc, char** argv, const PlayerProgramHooks& hooks) {
    startupTraceStep("process started");
    // The capture switches first: the sound install takes its capture output from them.
    std::string error;
    if (!frameCaptureFromArguments(argc, argv, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    playerStaticSetup();
    // Compiled effect programs are kept between starts unless YUB_SHADER_CACHE=0.
    hlslCacheSetFolder(hlslCacheFolderFromEnvironment(std::getenv("YUB_SHADER_CACHE"), std::getenv("XDG_CACHE_HOME"),
                                                      std::getenv("HOME")));
    if (hooks.install) hooks.install();
    const int status = WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
    winPlatformShutdown();
    staticRelease();
    return status;
}
