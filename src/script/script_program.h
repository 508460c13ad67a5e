#pragma once

// The program object: the compiler fills it, the script host owns it.

#include <atomic>
#include <cstdint>

#include "script/builtin_row.h"
#include "script/compile/struct_type.h"
#include "script/script_limits.h"
#include "script/text_scratch.h"

struct BuiltinNameIndex;
struct CompiledFunction;
struct ScriptVariable;
struct SourceLine;

inline constexpr int32_t DEFINE_NAME_SIZE = 256;
inline constexpr int32_t DEFINE_VALUE_SIZE = 256;

// One #define: name and value text, both zero-terminated.
struct DefineEntry {
    char name[DEFINE_NAME_SIZE];
    char value[DEFINE_VALUE_SIZE];
};
static_assert(sizeof(DefineEntry) == 512);

enum CompileState : int32_t {
    COMPILE_STATE_CREATED = 1,
    COMPILE_STATE_RUNNING = 0,
    COMPILE_STATE_FINISHED = -1,
};

struct ScriptProgram {
    TextScratch scratch;               // must lead: the text routines take a program or a function
    CompiledFunction* loopFn;          // null when absent
    CompiledFunction* openFn;
    CompiledFunction* closeFn;
    CompiledFunction* functions;       // chain of the other functions, then one per built-in row
    BuiltinRow* builtins;              // not owned
    HostValueRow* hostTable;           // not owned
    DefineEntry* defines[SCRIPT_DEFINE_LIMIT];  // owned (new)
    int32_t defineCount;
    uint8_t defineIsClass[SCRIPT_DEFINE_LIMIT] = {};  // the entry came from #class
    ScriptVariable* globals;           // SCRIPT_GLOBAL_LIMIT records
    int32_t globalCount;
    StructType structTypes[SCRIPT_STRUCT_TYPE_LIMIT];  // 0 to 3 predefined
    int32_t structTypeCount;
    // Records below this have been set up (nextStructTypeRecord): each head sits on a page of its
    // own, so the unused ones stay unwritten.
    int32_t structTypesMade = 0;
    CompiledFunction* functionIndex[SCRIPT_FUNCTION_LIMIT];  // chain order; a removed function
                                                             // leaves its slot null
    int32_t functionIndexCount;        // the script's own functions, which come first
    int32_t functionTableUsed;         // slots of functionIndex ever filled; code compiled at run
                                       // time takes the next one, a removed slot is not reused
    SourceLine* lineTable;             // SCRIPT_LINE_LIMIT lines (makeLineTable) while a compile runs
    std::atomic<int32_t> compileState; // CompileState
    int32_t netSession;
    CompiledFunction* runningFn;
    int32_t* hostValues;               // one per host table row, owned (new[])
    float* hostValues2;                // the same array read as floats
    int32_t hostValueCount;
    std::atomic<int32_t> parallelSlots[SCRIPT_PARALLEL_SLOTS];  // 0 idle, 1 busy
    uint8_t logFlag;
    int32_t variableLimit;             // locals per function
    int32_t globalLimit;
    int32_t lineLimit;                 // lines per function
    CompiledFunction* lastFunction = nullptr;  // end of `functions`: appending a built-in row's
                                               // record does not walk the whole chain
    // The built-in rows by name, once compiled (owned). Function row k has index slot
    // builtinFirstSlot + k; its record is made when a look-up first names it.
    BuiltinNameIndex* builtinNames = nullptr;
    int32_t builtinFirstSlot = 0;
};
static_assert(offsetof(ScriptProgram, scratch) == 0);

// Constructs a program in storage the caller provides: no functions, no globals, the four
// predefined struct types, owned scratch buffers. Returns the program.
ScriptProgram* createScriptProgram(ScriptProgram* storage);

// The record a struct declaration fills next (index structTypeCount, below the limit), set up the
// first time it is used.
StructType* nextStructTypeRecord(ScriptProgram* program);

// The compile's table of SCRIPT_LINE_LIMIT zeroed lines, and its release. Fresh zero pages: a
// compile writes only the rows it uses (a 1.3 MB table cleared by hand cost every start its pages).
SourceLine* makeLineTable();
void releaseLineTable(SourceLine* table);

// Releases what the object itself holds. Compiled content still present is cleared first, so a
// program that was not cleared leaks nothing.
void destroyScriptProgram(ScriptProgram* program);

// Releases everything compiled into the program; the object and the predefined types stay. Waits
// first until its parallel functions have ended, however long that takes.
void clearScriptProgram(ScriptProgram* program);

// Told first by every clear of a program (its release and every recompile go through it), so that
// whoever keeps pointers to the program's functions forgets them. False for null, a listener added
// already, or a full list.
using ProgramClearListener = void (*)(const ScriptProgram* program);
bool addProgramClearListener(ProgramClearListener listener);
