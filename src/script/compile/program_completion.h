#pragma once

// Completing a compiled program (built-in function records, binding, the function index, code
// generation, initial globals), the variable and line tables the compilers add to, and the saved
// locals of a function that calls itself.

#include <cstdint>
#include <mutex>
#include <string_view>

#include "script/builtin_row.h"

struct CompiledFunction;
struct ScriptProgram;
struct ScriptVariable;

inline constexpr const char* MAX_VARIABLES_MESSAGE = "Maximum number of variables.";
inline constexpr const char* MAX_LINES_MESSAGE = "Maximum number of lines in a function reached.";
inline constexpr const char* UNKNOWN_STRUCT_TYPE_MESSAGE = "unknown structure type...";
inline constexpr const char* ARRAY_TOO_LARGE_MESSAGE = "array too large...";
inline constexpr const char* MAX_FUNCTIONS_MESSAGE = "Maximum number of functions reached.";

// Generates the run form of one script function. Filled by the code generator; while empty,
// functions keep their statement lines as compiled.
using GenerateFunctionCodeHook = void (*)(CompiledFunction* function);
extern GenerateFunctionCodeHook generateFunctionCodeHook;

// Checks names against the constant rows, demands OPEN, LOOP and CLOSE, gives every function row
// its index slot (after the script's own functions), binds and indexes every function, generates
// code and sets the globals. True when the program has a LOOP function.
bool compileScriptUnit(ScriptProgram* program, BuiltinRow* builtins, HostValueRow* hosts);

// The index slot of the first function row of that name (the last with `last`), its record made
// and bound now if no look-up made it before; -1 when no row of the program has the name or its
// slot lies past the index. A program makes the records of the built-ins it calls only: all 2,955
// of them cost each compile 6 MB and most of its time.
int32_t builtinRecordSlot(ScriptProgram* program, const char* name, bool last = false);

// The names of the program's function rows, in table order (for suggestions); count 0 before the
// program is compiled.
int32_t builtinNameCount(const ScriptProgram* program);
std::string_view builtinNameAt(const ScriptProgram* program, int32_t row);

// Releases the program's row names (its clear does).
void releaseBuiltinNames(ScriptProgram* program);

// Held while a record joins a compiled program's chain and index: a built-in's record made by a
// look-up on any thread, a function compiled at run time.
std::recursive_mutex& programChainLock();

// Int and float globals back to their declared initial values.
void resetProgramGlobals(ScriptProgram* program);

// An n x m array of elementBytes elements stays within the byte cap of a variable; reports the
// array error for `name` when it does not.
bool scriptArrayFits(int64_t n, int64_t m, int64_t elementBytes, const char* name);

// Variable tables. Each returns the new record, or null when refused (reported).
ScriptVariable* addLocalScalar(CompiledFunction* function, const char* name, int32_t kind);
ScriptVariable* addGlobalScalar(ScriptProgram* program, const char* name, int32_t kind);
ScriptVariable* addLocalArray(CompiledFunction* function, const char* name, int32_t kind, int32_t n, int32_t m);
ScriptVariable* addGlobalArray(ScriptProgram* program, const char* name, int32_t kind, int32_t n, int32_t m);
ScriptVariable* addLocalStructVariable(CompiledFunction* function, const char* name, const char* typeName, int32_t n);
ScriptVariable* addLocalStructArray2D(CompiledFunction* function, const char* name, const char* typeName, int32_t n,
                                      int32_t m);
ScriptVariable* addGlobalStructVariable(ScriptProgram* program, const char* name, const char* typeName, int32_t n);
ScriptVariable* addGlobalStructArray2D(ScriptProgram* program, const char* name, const char* typeName, int32_t n,
                                       int32_t m);

// Appends a row to the program's shared line table (texts are copied; null stays null).
// Returns the row index, or -1 when the function already has the maximum number of lines.
int32_t addSourceLine(CompiledFunction* function, int32_t type, const char* operand, const char* expression,
                      const char* value);
int32_t addSourceLineWithValue(CompiledFunction* function, int32_t type, const char* operand, const char* expression,
                               const char* value, const char* extra);

// Frees the texts of every row of the program's line table and clears the rows.
void clearLineTable(ScriptProgram* program);

// Saves or restores the locals and parameters of a function around a call of itself.
// False when the saved levels are full (push) or none is saved (pop); nothing changes then.
bool pushLocalsFrame(CompiledFunction* function);
bool popLocalsFrame(CompiledFunction* function);

// Makes the saved-level copies of a function that calls itself (once its locals are final).
void prepareRecursionCopies(CompiledFunction* function);
