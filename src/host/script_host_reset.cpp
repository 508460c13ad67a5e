#include "host/main_program.h"

// Kept apart from the compile so a player that does its own reset links without this one.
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
