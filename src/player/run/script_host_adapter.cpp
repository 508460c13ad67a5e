#include "player/run/script_host_adapter.h"

#include "host/include_reader.h"
#include "host/main_program.h"
#include "host/script_host_log.h"
#include "host/script_threads.h"
#include "player/data_folders.h"
#include "device/device_log.h"
#include "script/current_function.h"
#include "script/run/executor.h"
#include "script/run/parallel_functions.h"
#include "script/compile/program_completion.h"
#include "script/run/runtime_error.h"
#include "script/script_program.h"
#include "script/compile/top_level_compile.h"

namespace {

// The host writes the errors to the log and standard error itself, so none are handed back.
bool compileMain(const char* text, std::vector<std::string>*) {
    if (text != mainProgramText.c_str()) mainProgramText = text ? text : "";
    return compileMainProgram(1) && mainProgram != nullptr;
}

void dropMain() { dropMainProgram(); }

CompiledFunction* entryFunction(ScriptEntry entry) {
    if (!mainProgram) return nullptr;
    switch (entry) {
        case SCRIPT_ENTRY_OPEN: return mainProgram->openFn;
        case SCRIPT_ENTRY_LOOP: return mainProgram->loopFn;
        case SCRIPT_ENTRY_CLOSE: return mainProgram->closeFn;
    }
    return nullptr;
}

bool hasEntry(ScriptEntry entry) { return entryFunction(entry) != nullptr; }

void runFunction(CompiledFunction* function) {
    if (function) runScriptFunction(function, nullptr, nullptr);
}

void runEntry(ScriptEntry entry) { runFunction(entryFunction(entry)); }

void resetGlobals() {
    if (mainProgram) resetProgramGlobals(mainProgram);
}

// A slot still busy is left to its run, which frees it when it ends: forcing it idle would let the
// program be freed under that run.
void resetRunState() {
    if (!mainProgram) return;
    mainProgram->runningFn = nullptr;
    setCurrentFunction(mainProgram->openFn);
}

bool waitParallelIdle(int32_t boundMs) { return !mainProgram || waitParallelIdleFor(mainProgram, boundMs); }

bool stopThreads(int32_t boundMs) { return scriptThreadSlotsStop(boundMs); }
void initThreads() { scriptThreadSlotsReset(); }

const char* currentFolder() { return dataFolders.currentFolder; }

}  // namespace

ScriptHostOps scriptHostOpsCompiled() {
    return ScriptHostOps{compileMain, dropMain,      hasEntry,         runEntry,    runFunction, resetGlobals,
                         resetRunState, waitParallelIdle, stopThreads, initThreads};
}

void scriptHostInstall() {
    scriptHostOps = scriptHostOpsCompiled();
    installIncludeReader();
    includeFolderSource = currentFolder;
    scriptHostLogHook = devLog;
    // A script's run-time faults reach the log and standard error, once each.
    runtimeErrorHook.store(scriptHostRuntimeError);
    parallelLogHook.store(devLog);
}
