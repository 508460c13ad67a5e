/*
 * Swaps the script host's main program: the callback pointer goes first, then the old program, and
 * only a successful compile raises the compiled flag again.
 */
#include "player/run/main_program.h"

#include "device/device_log.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"

#include <cstdio>
#include <vector>

namespace {

void reportError(const std::string& line) {
    devLog(line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

bool playerCompileMain(int32_t mode) {
    programSwitchFunction = nullptr;
    // This return comes before the drop, so with an empty text an earlier program and its flag
    // stay as they are.
    if (mainProgramText.empty()) return true;
    scriptHostOps.dropMain();
    mainProgramCompiled = 0;
    if (mode == 0) return true;
    std::vector<std::string> errors;
    if (!scriptHostOps.compileMain(mainProgramText.c_str(), &errors)) {
        // A host that reported its errors itself hands back none.
        if (!errors.empty()) {
            for (const std::string& error : errors) reportError(error);
            reportError(MAIN_PROGRAM_FAILED_MESSAGE);
        }
        return false;
    }
    mainProgramCompiled = 1;
    return true;
}
