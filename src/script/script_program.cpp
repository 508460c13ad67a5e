/*
 * Builds, empties and tears down a program object in storage that the caller provides. Creation
 * prepares the global records and compiles the predefined struct types from source text. Clearing
 * drops the compiled content but keeps the globals array and those types, so the object can be
 * compiled into again; destruction clears first and then releases the rest. structTypeCount says
 * how many types are valid, while structTypesMade says how many records were ever set up and
 * therefore need releasing.
 */
#include "script/script_program.h"
#include "script/script_language.h"

#include <cstdlib>
#include <new>
#include <type_traits>

#include "script/compile/source_stream.h"
#include "script/run/parallel_functions.h"
#include "script/compile/program_completion.h"
#include "script/script_records.h"

namespace {

struct PredefinedType {
    const char* name;
    const char* text;
};

// The position in this table becomes the struct type index: vector 0, matrix 1, pixel 2,
// quaternion 3. The matrix members run column by column, a11 to a41 first, and that order is the
// declaration order the compiler sees.
constexpr PredefinedType PREDEFINED_TYPES[SCRIPT_PREDEFINED_STRUCT_TYPES] = {
    {"vector", "{\nfloat x;\nfloat y;\nfloat z;\n}\n"},
    {"matrix",
     "{\nfloat a11;\nfloat a21;\nfloat a31;\nfloat a41;\nfloat a12;\nfloat a22;\nfloat a32;\nfloat a42;\n"
     "float a13;\nfloat a23;\nfloat a33;\nfloat a43;\nfloat a14;\nfloat a24;\nfloat a34;\nfloat a44;\n}\n"},
    {"pixel", "{\nfloat x;\nfloat y;\n}\n"},
    {"quaternion", "{\nfloat s;\nfloat x;\nfloat y;\nfloat z;\n}\n"},
};

// Takes the pointer by reference so the owner's field becomes null and a second clear finds
// nothing to delete.
void deleteFunctionIfPresent(CompiledFunction*& function)
{
    if (function != nullptr) {
        deleteCompiledFunction(function);
        function = nullptr;
    }
}

}  // namespace

SourceLine* makeLineTable()
{
    // calloc runs no constructors and free runs no destructors, so a SourceLine member that needs
    // either must stop the build here.
    static_assert(std::is_trivially_default_constructible_v<SourceLine> && std::is_trivially_destructible_v<SourceLine>);
    void* table = std::calloc(SCRIPT_LINE_LIMIT, sizeof(SourceLine));
    if (table == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<SourceLine*>(table);
}

void releaseLineTable(SourceLine* table)
{
    std::free(table);
}

ScriptProgram* createScriptProgram(ScriptProgram* storage)
{
    scriptLanguageInit();
    // The storage must be large enough and aligned for a ScriptProgram. Plain members without an
    // initializer hold no defined value after this, which is why the fields are set one by one
    // below; a new field needs the same.
    ScriptProgram* program = new (storage) ScriptProgram;
    initTextScratch(&program->scratch);
    program->structTypesMade = 0;
    allocProgramScratch(&program->scratch);
    program->defineCount = 0;
    for (DefineEntry*& entry : program->defines) {
        entry = nullptr;
    }
    program->functionIndexCount = 0;
    program->functionTableUsed = 0;
    for (CompiledFunction*& entry : program->functionIndex) {
        entry = nullptr;
    }
    program->compileState.store(COMPILE_STATE_CREATED);
    program->netSession = 0;
    for (std::atomic<int32_t>& slot : program->parallelSlots) {
        slot.store(0);
    }
    program->logFlag = 0;
    program->hostValueCount = 0;
    program->hostValues = nullptr;
    program->hostValues2 = nullptr;
    program->lineTable = nullptr;
    program->runningFn = nullptr;
    program->loopFn = nullptr;
    program->openFn = nullptr;
    program->closeFn = nullptr;
    program->functions = nullptr;
    program->lastFunction = nullptr;
    program->builtins = nullptr;
    program->hostTable = nullptr;
    program->variableLimit = SCRIPT_VARIABLE_LIMIT;
    program->globalLimit = SCRIPT_GLOBAL_LIMIT;
    program->lineLimit = SCRIPT_LINE_LIMIT;

    program->globals = new ScriptVariable[SCRIPT_GLOBAL_LIMIT];
    // Every slot is initialised, not just those in use, because clearScriptProgram releases all
    // SCRIPT_GLOBAL_LIMIT of them.
    for (int32_t i = 0; i < SCRIPT_GLOBAL_LIMIT; ++i) {
        initScriptVariable(&program->globals[i]);
    }
    program->globalCount = 0;

    program->structTypeCount = 0;
    for (int32_t k = 0; k < SCRIPT_PREDEFINED_STRUCT_TYPES; ++k) {
        SourceStream stream{};
        sourceStreamFromText(&stream, PREDEFINED_TYPES[k].text);
        compileStructType(nextStructTypeRecord(program), PREDEFINED_TYPES[k].name, &stream, program);
        releaseSourceStream(&stream);
        // Raised only after the type is compiled: nextStructTypeRecord picks the record by this
        // count, so round k fills record k.
        program->structTypeCount = k + 1;
    }
    return program;
}

StructType* nextStructTypeRecord(ScriptProgram* program)
{
    // The count is left to the caller. With count 4 and 4 records made, record 4 is set up and
    // returned; if that declaration fails and the count stays 4, the next call returns the same
    // record without initialising it again.
    const int32_t k = program->structTypeCount;
    while (program->structTypesMade <= k) {
        initStructType(&program->structTypes[program->structTypesMade]);
        program->structTypesMade += 1;
    }
    return &program->structTypes[k];
}

void destroyScriptProgram(ScriptProgram* program)
{
    // Must come first, as the clear still walks the globals array and the struct records released
    // below.
    clearScriptProgram(program);
    delete[] program->globals;
    program->globals = nullptr;
    program->structTypeCount = 0;
    releaseLineTable(program->lineTable);
    program->lineTable = nullptr;
    program->hostValues = nullptr;
    program->hostValues2 = nullptr;
    freeProgramScratch(&program->scratch);
    for (int32_t k = 0; k < program->structTypesMade; ++k) {
        releaseStructType(&program->structTypes[k]);
    }
    program->structTypesMade = 0;
    // Ends the object's lifetime only; the storage stays with the caller, matching the placement
    // new in createScriptProgram.
    program->~ScriptProgram();
}

namespace {

constexpr int32_t CLEAR_LISTENER_LIMIT = 8;
// One list for all programs, called in the order of registration.
ProgramClearListener clearListeners[CLEAR_LISTENER_LIMIT];
int32_t clearListenerCount = 0;

}  // namespace

bool addProgramClearListener(ProgramClearListener listener)
{
    if (listener == nullptr || clearListenerCount >= CLEAR_LISTENER_LIMIT)
        return false;
    for (int32_t i = 0; i < clearListenerCount; ++i)
        if (clearListeners[i] == listener)
            return false;
    clearListeners[clearListenerCount++] = listener;
    return true;
}

void clearScriptProgram(ScriptProgram* program)
{
    // Listeners run while the program's functions still exist, so they can compare or drop their
    // pointers before these dangle.
    for (int32_t i = 0; i < clearListenerCount; ++i)
        clearListeners[i](program);
    // A parallel function may still be executing what is deleted next, so nothing is released
    // before this returns.
    waitParallelIdle(program);
    for (DefineEntry*& entry : program->defines) {
        delete entry;
        entry = nullptr;
    }
    program->defineCount = 0;

    CompiledFunction* function = program->functions;
    while (function != nullptr) {
        CompiledFunction* next = function->next;
        deleteCompiledFunction(function);
        function = next;
    }
    // These three are kept outside the chain walked above and need their own release.
    deleteFunctionIfPresent(program->loopFn);
    deleteFunctionIfPresent(program->openFn);
    deleteFunctionIfPresent(program->closeFn);
    program->functions = nullptr;
    program->lastFunction = nullptr;
    program->builtins = nullptr;
    program->hostTable = nullptr;
    // The index only refers to functions owned by the chain, so its slots are emptied, not
    // deleted.
    for (CompiledFunction*& entry : program->functionIndex) {
        entry = nullptr;
    }
    program->functionIndexCount = 0;
    program->functionTableUsed = 0;
    releaseBuiltinNames(program);
    program->runningFn = nullptr;

    // A failed declaration leaves its fields in the record above the count: every made record goes.
    for (int32_t k = SCRIPT_PREDEFINED_STRUCT_TYPES; k < program->structTypesMade; ++k) {
        releaseStructType(&program->structTypes[k]);
    }
    program->structTypeCount = SCRIPT_PREDEFINED_STRUCT_TYPES;

    if (program->globals != nullptr) {
        for (int32_t i = 0; i < SCRIPT_GLOBAL_LIMIT; ++i) {
            releaseScriptVariable(&program->globals[i]);
        }
    }
    program->globalCount = 0;
    // hostValues2 views the same array as floats, so a single delete[] covers both pointers.
    delete[] program->hostValues;
    program->hostValues = nullptr;
    program->hostValues2 = nullptr;
    program->hostValueCount = 0;
}
