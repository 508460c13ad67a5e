/*
 * playerCompileMain replaces the script host's main program in a fixed order: the callback pointer
 * is cleared, then the old program dropped, then the new text compiled, so no callback is left
 * pointing into a dropped program.
 */
#include "player/main_program.h"

#include "player/device_log.h"
#include "player/run_control.h"
#include "player/script_host_ops.h"

#include <cstdio>
#include <vector>

std::string mainProgramText;
int32_t mainProgramCompiled = 0;

namespace {

void reportError(const std::string& line) {
    devLog(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

bool playerCompileMain(int32_t mode) {
    programSwitchFunction = nullptr;
    if (mainProgramText.empty()) return true;
    scriptHostOps.dropMain();
    // Cleared ahead of both the drop's return and the compile, so a failed compile needs no reset.
    mainProgramCompiled = 0;
    if (mode == 0) return true;
    std::vector<std::string> errors;
    if (!scriptHostOps.compileMain(mainProgramText.c_str(), &errors)) {
        for (const std::string& error : errors) reportError(error);
        reportError("The program did not compile.");
        return false;
    }
    mainProgramCompiled = 1;
    return true;
}
