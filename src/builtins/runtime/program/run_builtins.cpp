// Run control from scripts: ending the run, the player's parameters, the restart key, switching to
// another program file, and the animation's loop count.

#include "builtins/runtime/runtime_handlers.h"

#include "player/data_folders.h"
#include "device/device_log.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "player/frame/script_frame.h"
#include "player/run/script_host_ops.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstring>

namespace {

// Longest accepted name, counted without its terminator.
constexpr int32_t PROGRAM_NAME_LIMIT = 1023;

// Only records the stop code and returns to the script normally. It reads no arguments, so the
// several script names bound to it below behave alike.
int32_t YUB_MSABI stopRun(ScriptVariable*, int32_t*, const char*) {
    runControl.errorCode = RUN_ERROR_STOP;
    return 0;
}

// Any value other than 1 turns the state off, so 2 gives 0. restartEnable, in contrast, stores its
// argument unchanged.
int32_t YUB_MSABI setMachineState(ScriptVariable* args, int32_t*, const char*) {
    machineState = args[0].intValue == 1 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI setParam(ScriptVariable* args, int32_t*, const char*) {
    playerParamSet(args[0].intValue, args[1].intValue);
    return 0;
}

int32_t YUB_MSABI restartEnable(ScriptVariable* args, int32_t*, const char*) {
    restartEnabled = args[0].intValue;
    return 0;
}

int32_t YUB_MSABI getLoop(ScriptVariable*, int32_t*, const char*) { return mainKeyframeStore.loopCount; }

// A script's own function of that name in the program of the function running on this thread.
CompiledFunction* findOwnFunction(const char* name) {
    CompiledFunction* current = currentFunction();
    if (!name || !current || !current->program) return nullptr;
    ScriptProgram* program = current->program;
    // The entry functions are compared first, so one of them wins over an indexed function of the
    // same name. A program may lack some of them, hence the null test.
    for (CompiledFunction* entry : {program->openFn, program->loopFn, program->closeFn}) {
        if (entry && entry->name && std::strcmp(entry->name, name) == 0) return entry;
    }
    // The walk stops at the smaller of the count and the table limit, and skips empty slots, since
    // a deleted function leaves the index while the others keep their places.
    for (int32_t i = 0; i < program->functionIndexCount && i < SCRIPT_FUNCTION_LIMIT; ++i) {
        CompiledFunction* f = program->functionIndex[i];
        if (f && f->name && std::strcmp(f->name, name) == 0) return f;
    }
    return nullptr;
}

// Switches to another program in one of two ways: a function bound by setExecuteYUB runs at once,
// inside this call; otherwise the path is left in runControl with the reload code. Returns -1 for
// a missing or overlong name or path, else 0.
int32_t YUB_MSABI executeYUB(ScriptVariable* args, int32_t*, const char*) {
    const char* name = args[0].text;
    if (!name) return -1;
    // The scan reads at most 1024 bytes. A result of 1023 is accepted, while 1024 means that no
    // terminator was found within the limit.
    const size_t length = strnlen(name, PROGRAM_NAME_LIMIT + 1);
    if (length > size_t(PROGRAM_NAME_LIMIT)) {
        devLog("executeYUB: the program file name is longer than 1023 characters.");
        return -1;
    }
    // The pointer is loaded once, so the function tested is the one that runs even if the binding
    // changes meanwhile.
    if (CompiledFunction* switchTo = programSwitchFunction.load()) {
        // The old name must be copied before the next line overwrites it. Both names are set
        // before the function runs, so cmpExecuteYUB already matches the new name inside it.
        folderTextSet(dataFolders.previousProgramName, executingProgramName);
        folderTextSet(executingProgramName, name);
        scriptHostOps.runFunction(switchTo);
        return 0;
    }
    char path[RUN_RELOAD_PATH_SIZE];
    const int written = std::snprintf(path, sizeof(path), "%s/%s", dataFolders.projectFolder, name);
    // snprintf returns the length the full path needs, without its terminator, so a result equal
    // to the buffer size already means the path was cut. Building it in a local buffer leaves the
    // earlier reloadPath intact on failure.
    if (written < 0 || written >= int(sizeof(path))) {
        devLog("executeYUB: the program file path is longer than 1023 characters.");
        return -1;
    }
    // The extra byte is the terminator. The path is complete before the reload code is set.
    std::memcpy(runControl.reloadPath, path, size_t(written) + 1);
    runControl.errorCode = RUN_ERROR_RELOAD;
    return 0;
}

// An unknown or null name stores null, which removes the binding and sends executeYUB back to the
// reload path.
int32_t YUB_MSABI setExecuteYUB(ScriptVariable* args, int32_t*, const char*) {
    programSwitchFunction = findOwnFunction(args[0].text);
    return 0;
}

int32_t YUB_MSABI cmpExecuteYUB(ScriptVariable* args, int32_t*, const char*) {
    return args[0].text && std::strcmp(args[0].text, executingProgramName) == 0 ? 1 : 0;
}

// Reads programName, which executeYUB does not change when it runs a bound function; cmpExecuteYUB
// compares with executingProgramName, which it does change.
int32_t YUB_MSABI getNameYUB(ScriptVariable* args, int32_t*, const char*) {
    runtimeWriteText(&args[0], dataFolders.programName);
    return 0;
}

int32_t YUB_MSABI getNamePreviousYUB(ScriptVariable* args, int32_t*, const char*) {
    runtimeWriteText(&args[0], dataFolders.previousProgramName);
    return 0;
}

const RuntimeIntRow runIntRows[] = {
    {"int stopAnim()", stopRun},
    {"int StopAnim()", stopRun},
    {"int stopYUB()", stopRun},
    {"int debugYUB(char *msg)", stopRun},
    {"int setParam(int n,int state)", setParam},
    {"int setMachineState(int onoff)", setMachineState},
    {"int restartEnable(int toggle)", restartEnable},
    {"int getLoop()", getLoop},
    {"int executeYUB(char *fname)", executeYUB},
    {"int setExecuteYUB(char *name)", setExecuteYUB},
    {"int cmpExecuteYUB(char *str)", cmpExecuteYUB},
    {"int getNameYUB(char *s)", getNameYUB},
    {"int getNamePreviousYUB(char *s)", getNamePreviousYUB},
};

}  // namespace

RuntimeRowList runBuiltinRows() { return {runIntRows, int32_t(std::size(runIntRows)), nullptr, 0}; }
