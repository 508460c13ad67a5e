#include "host/main_program.h"

// In a file of its own: linked only where the reset is called.
void resetScriptHost()
{
    // The old program is freed here, not only forgotten: nothing else would free it.
    dropMainProgram();
    mainProgramStatus = MAIN_PROGRAM_NONE;
    mainProgramErrors.clear();
    const char* text = scriptHostHooks.startupProgramText != nullptr ? scriptHostHooks.startupProgramText() : nullptr;
    mainProgramText = text != nullptr ? text : "";
    if (scriptHostHooks.restoreScenePlacement != nullptr) {
        scriptHostHooks.restoreScenePlacement();
    }
    if (scriptHostHooks.resetFrameTimer != nullptr) {
        scriptHostHooks.resetFrameTimer();
    }
}
