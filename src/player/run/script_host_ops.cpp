/*
 * Fills scriptHostOps at start-up with functions that need no script host, so calls through it
 * have a target before scriptHostInstall replaces them.
 */
#include "player/run/script_host_ops.h"

namespace {

bool unavailableCompile(const char*, std::vector<std::string>* errors) {
    if (errors) errors->emplace_back(SCRIPT_HOST_UNAVAILABLE_MESSAGE);
    return false;
}
void scriptHostOpsNothing() {}
bool noEntry(ScriptEntry) { return false; }
void runNothing(ScriptEntry) {}
void runNoFunction(CompiledFunction*) {}
// True means nothing is left running, so scriptRestart does not report a stuck wait.
bool idleAtOnce(int32_t) { return true; }

}  // namespace

ScriptHostOps scriptHostOpsUnavailable() {
    return ScriptHostOps{unavailableCompile, scriptHostOpsNothing, noEntry, runNothing, runNoFunction, scriptHostOpsNothing,
                         scriptHostOpsNothing, idleAtOnce, idleAtOnce, scriptHostOpsNothing};
}

ScriptHostOps scriptHostOps = scriptHostOpsUnavailable();
