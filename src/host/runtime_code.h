#pragma once

// Functions compiled from text while a program runs, and calls of a program's functions with
// argument records: the services behind the run-time code built-ins.

#include <cstdint>

struct CompiledFunction;
struct ScriptProgram;
struct ScriptVariable;

// A function's handle is this plus its slot in the program's function index.
inline constexpr int32_t FUNCTION_HANDLE_BASE = 65536;
// compileCode's result for code that did not compile.
inline constexpr int32_t COMPILE_CODE_FAILED = 666;
// Code texts are limited as in a work area of this many bytes holding "{\n" + code + "}\n".
inline constexpr int32_t RUNTIME_CODE_AREA = 16384;
inline constexpr int32_t RUNTIME_CODE_LIMIT = RUNTIME_CODE_AREA - 5;

// Slot of the first (or last) function named exactly `name` in the program's function index:
// built-in rows, the script's functions and run-time code alike. -1 when none.
int32_t programFunctionIndex(const ScriptProgram* program, const char* name);
int32_t programLastFunctionIndex(const ScriptProgram* program, const char* name);

// The function at `index`; null outside the index or for a removed function.
CompiledFunction* programFunctionAt(const ScriptProgram* program, int32_t index);

// The function a handle names; null for a handle below FUNCTION_HANDLE_BASE, past the used slots,
// or of a removed function.
CompiledFunction* programFunctionByHandle(const ScriptProgram* program, int32_t handle);

// Compiles `code` (a function body without its braces) with the parameter list `params` (null or
// blank: none) into a new function `name` at the next unused slot of the function index, with the
// program's #define entries applied. Returns the slot; -1 on any compile error, a code text longer
// than RUNTIME_CODE_LIMIT, or a full index. A failure leaves the program as it was and the joined
// errors in compileErrorText (lastCompileError points at it); a success sets lastCompileError to
// null. Compiles and look-ups of the index are serialised, so threads may compile at once.
int32_t compileRuntimeFunction(ScriptProgram* program, const char* name, const char* params, const char* code);

// The slot of the first (or, with `last`, the last) function named `name`, compiled from `params`
// and `code` when there is none; -1 when that compile fails. One step for other threads: two
// threads asking for the same name get the same function.
int32_t runtimeFunctionSlot(ScriptProgram* program, const char* name, const char* params, const char* code,
                            bool last);

// Empties the index slot of the first script function named `name` (built-in rows stay); its record
// stays in the program's chain, as a running call may still use it.
void forgetScriptFunction(ScriptProgram* program, const char* name);

// Gives each parameter of `callee` the value of the argument record of the same position (of
// `count` records): ints and floats by value (an int argument to a float parameter converted), a
// text parameter shares the argument's storage, a struct parameter the data of an argument of its
// own struct type. A missing argument, or one of another kind, leaves the parameter 0 or without
// storage, never pointing at the wrong size of data. A variadic callee takes the records' kinds.
void bindArgumentRecords(CompiledFunction* callee, const ScriptVariable* args, int32_t count);

// Drops what bindArgumentRecords lent the parameters (text and struct storage of the caller), so
// nothing keeps pointing at it after the call.
void releaseArgumentRecords(CompiledFunction* callee);

// Binds the arguments, runs the function (no host values, no call text) and releases them.
int32_t runWithArguments(CompiledFunction* callee, const ScriptVariable* args, int32_t count);
float runWithArgumentsFloat(CompiledFunction* callee, const ScriptVariable* args, int32_t count);
