/*
 * Holds the state that compiles and running programs share process-wide.
 */
#include "host/running_program.h"

ScriptProgram* runningProgram = nullptr;
std::atomic<uint8_t> threadedCompileSwitch{0};

std::mutex& scriptCompileLock()
{
    static std::mutex lock;
    return lock;
}
