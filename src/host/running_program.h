#pragma once

// The program whose code is running (the main program, or a secondary scene's while it runs): the
// built-ins look functions and globals up by name in it. Also the switch that lets secondary
// programs compile on a thread, and the lock every compile holds from start to end, since the
// compiler's error mode, error list and line counter are shared.

#include <atomic>
#include <cstdint>
#include <mutex>

struct ScriptProgram;

extern ScriptProgram* runningProgram;
// 0 at start; MultithreadCompileScripts sets it.
extern std::atomic<uint8_t> threadedCompileSwitch;
std::mutex& scriptCompileLock();
