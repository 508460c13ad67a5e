#include "host/runtime_code.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "host/compile_error_text.h"
#include "script/compile/compile_errors.h"
#include "script/compile/function_body.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/source_substitution.h"
#include "script/compile/text_scanners.h"
#include "script/run/call_records.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/text_scratch.h"

namespace {

// Compiles into a running program are serialised: script threads, parallel functions and the main
// run may all compile, and a compile changes the program's line table, function list and index.
// Look-ups by name or slot take it too, so none sees a function whose body is still compiling. It is
// the lock of the program chains, which a built-in's first look-up also takes to add its record.
std::recursive_mutex& compileLock = programChainLock();

int32_t usedSlots(const ScriptProgram* program)
{
    const int32_t used = program->functionTableUsed;
    return used < 0 ? 0 : (used > SCRIPT_FUNCTION_LIMIT ? SCRIPT_FUNCTION_LIMIT : used);
}

bool namedAs(const CompiledFunction* function, const char* name)
{
    return function != nullptr && function->name != nullptr && std::strcmp(function->name, name) == 0;
}

void unlinkFunction(ScriptProgram* program, CompiledFunction* function)
{
    CompiledFunction** link = &program->functions;
    CompiledFunction* previous = nullptr;
    while (*link != nullptr && *link != function) {
        previous = *link;
        link = &(*link)->next;
    }
    if (*link != nullptr) {
        *link = function->next;
        if (program->lastFunction == function) {
            program->lastFunction = previous;
        }
    }
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        f->chainHead = program->functions;
    }
}

// A new function record bound to the program's tables, as the main compile binds its functions.
CompiledFunction* appendBoundFunction(ScriptProgram* program, const char* name, int32_t slot)
{
    CompiledFunction* function = appendScriptFunction(program, name);
    function->returnType = RETURN_INT;
    function->structTypes = program->structTypes;
    function->structTypeCount = &program->structTypeCount;
    function->program = program;
    borrowScratchBuffers(&function->scratch, &program->scratch);
    bindFunctionsToProgram(program, program->builtins, program->hostTable, function);
    function->functionTable = program->functionIndex;
    function->hostInts = program->hostValues;
    function->hostFloats = program->hostValues2;
    // In the index before its body compiles, so the body can call itself by name.
    program->functionIndex[slot] = function;
    return function;
}

// The compile proper; errors are in the calling thread's list.
int32_t runtimeCodeCompileInto(ScriptProgram* program, const char* name, const char* params, const char* code)
{
    std::string source;
    // The closing brace goes on a line of its own: a last statement without its line end would
    // otherwise share the brace's line, which the body compiler does not take.
    source.reserve(std::strlen(code) + 6);
    source += "{\n";
    source += code;
    source += "\n}\n";
    SourceStream stream{};
    if (!sourceStreamFromText(&stream, source.c_str())) {
        reportProgramError(TEXT_TOO_LONG_MESSAGE);
        return -1;
    }
    applyDefineEntries(program, &stream);
    const bool ownLineTable = program->lineTable == nullptr;
    if (ownLineTable) {
        program->lineTable = makeLineTable();
    } else {
        clearLineTable(program);
    }

    const int32_t slot = usedSlots(program);
    CompiledFunction* function = appendBoundFunction(program, name, slot);
    // The compiler writes scratch buffers of its own: other threads' running lines keep the
    // program's, and nothing the compile frees is theirs.
    TextScratch own;
    initTextScratch(&own);
    allocProgramScratch(&own);
    const TextScratch* outerBuffers = scratchBuffers(nullptr);
    setThreadScratchBuffers(&own);
    borrowScratchBuffers(&function->scratch, &own);
    stream.readPos = 0;
    stream.lineStartPos = 0;
    stream.lineStartLine = stream.lineCounter;
    bool ok = compileFunctionBody(function, &stream, params != nullptr ? params : "");
    ok = ok && compileErrorList().messages.empty();
    if (ok && generateFunctionCodeHook != nullptr) {
        generateFunctionCodeHook(function);
        function->program = program;
        ok = compileErrorList().messages.empty();
    }
    if (!ok && compileErrorList().messages.empty()) {
        reportProgramError("error defining function...");  // a refusal without its own message
    }

    freeScratchTexts(&function->scratch);
    borrowScratchBuffers(&function->scratch, &program->scratch);
    setThreadScratchBuffers(outerBuffers);
    freeProgramScratch(&own);

    clearLineTable(program);
    if (ownLineTable) {
        releaseLineTable(program->lineTable);
        program->lineTable = nullptr;
    }
    releaseSourceStream(&stream);
    if (!ok) {
        program->functionIndex[slot] = nullptr;
        unlinkFunction(program, function);
        deleteCompiledFunction(function);
        return -1;
    }
    program->functionTableUsed = slot + 1;
    return slot;
}

// Frees a text the parameter owns (a copy the call binding made); a shared one is only let go.
void dropParameterText(ScriptVariable* p)
{
    if (p->kind == VAR_TEXT && scriptTextOwned(p)) {
        std::free(p->text);
    }
    p->text = nullptr;
    p->count = -1;
    p->textBorrow = TEXT_OWN;
}

}  // namespace

int32_t programFunctionIndex(const ScriptProgram* program, const char* name)
{
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    if (program == nullptr || name == nullptr) {
        return -1;
    }
    // The built-in rows' slots, between the script's own functions and those compiled at run time,
    // hold records only for the rows called before.
    const int32_t rowsStart = program->builtinFirstSlot;
    const int32_t rowsEnd = rowsStart + builtinNameCount(program);
    for (int32_t i = 0; i < SCRIPT_FUNCTION_LIMIT; ++i) {
        if (i == rowsStart && rowsEnd > rowsStart) {
            const int32_t slot = builtinRecordSlot(const_cast<ScriptProgram*>(program), name);
            if (slot >= 0) {
                return slot;
            }
            i = rowsEnd - 1;
            continue;
        }
        if (namedAs(program->functionIndex[i], name)) {
            return i;
        }
    }
    return -1;
}

int32_t programLastFunctionIndex(const ScriptProgram* program, const char* name)
{
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    if (program == nullptr || name == nullptr) {
        return -1;
    }
    const int32_t rowsStart = program->builtinFirstSlot;
    const int32_t rowsEnd = rowsStart + builtinNameCount(program);
    for (int32_t i = SCRIPT_FUNCTION_LIMIT - 1; i >= 0; --i) {
        if (i == rowsEnd - 1 && rowsEnd > rowsStart) {
            const int32_t slot = builtinRecordSlot(const_cast<ScriptProgram*>(program), name, true);
            if (slot >= 0) {
                return slot;
            }
            i = rowsStart;
            continue;
        }
        if (namedAs(program->functionIndex[i], name)) {
            return i;
        }
    }
    return -1;
}

CompiledFunction* programFunctionAt(const ScriptProgram* program, int32_t index)
{
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    if (program == nullptr || index < 0 || index >= SCRIPT_FUNCTION_LIMIT) {
        return nullptr;
    }
    return program->functionIndex[index];
}

CompiledFunction* programFunctionByHandle(const ScriptProgram* program, int32_t handle)
{
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    if (program == nullptr || handle < FUNCTION_HANDLE_BASE) {
        return nullptr;
    }
    const int32_t index = handle - FUNCTION_HANDLE_BASE;
    return index < usedSlots(program) ? programFunctionAt(program, index) : nullptr;
}

int32_t compileRuntimeFunction(ScriptProgram* program, const char* name, const char* params, const char* code)
{
    if (program == nullptr || name == nullptr) {
        return -1;
    }
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    // The compile lists its errors whatever mode the caller was in, and hands the mode back.
    const int32_t previousMode = compileErrorMode();
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    setCompileErrorFunction(name);
    int32_t slot = -1;
    const char* body = code != nullptr ? code : "";
    if (strnlen(body, size_t(RUNTIME_CODE_LIMIT) + 1) > size_t(RUNTIME_CODE_LIMIT)) {
        reportProgramError(TEXT_TOO_LONG_MESSAGE);
    } else if (usedSlots(program) >= SCRIPT_FUNCTION_LIMIT) {
        reportProgramError(MAX_FUNCTIONS_MESSAGE);
    } else {
        slot = runtimeCodeCompileInto(program, name, params, body);
    }
    if (slot < 0) {
        collectCompileErrorText();
    } else {
        lastCompileError = nullptr;
    }
    clearCompileErrors();
    setCompileErrorFunction(nullptr);
    setCompileErrorMode(previousMode);
    return slot;
}

int32_t runtimeFunctionSlot(ScriptProgram* program, const char* name, const char* params, const char* code,
                            bool last)
{
    if (program == nullptr || name == nullptr) {
        return -1;
    }
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    const int32_t slot = last ? programLastFunctionIndex(program, name) : programFunctionIndex(program, name);
    return slot >= 0 ? slot : compileRuntimeFunction(program, name, params, code);
}

void forgetScriptFunction(ScriptProgram* program, const char* name)
{
    if (program == nullptr || name == nullptr) {
        return;
    }
    const std::lock_guard<std::recursive_mutex> lock(compileLock);
    for (CompiledFunction*& function : program->functionIndex) {
        if (function != nullptr && function->nativeMode == NATIVE_SCRIPT && namedAs(function, name)) {
            function = nullptr;
            return;
        }
    }
}

void bindArgumentRecords(CompiledFunction* callee, const ScriptVariable* args, int32_t count)
{
    if (callee == nullptr) {
        return;
    }
    static const ScriptVariable none = [] {
        ScriptVariable v;
        initScriptVariable(&v);
        return v;
    }();
    const int32_t limit = callee->variadic ? SCRIPT_PARAM_COUNT : callee->paramCount;
    for (int32_t i = 0; i < limit && i < SCRIPT_PARAM_COUNT; ++i) {
        ScriptVariable& p = callee->params[i];
        const ScriptVariable& a = args != nullptr && i < count ? args[i] : none;
        if (callee->variadic) {
            dropParameterText(&p);
            p.kind = a.kind;
            p.structType = a.structType;
            p.byReference = 1;
        }
        switch (p.kind) {
        case VAR_INT:
            p.intValue = a.kind == VAR_INT || a.kind == VAR_FLOAT ? a.intValue : 0;
            break;
        case VAR_FLOAT:
            p.floatValue = a.kind == VAR_FLOAT ? a.floatValue : (a.kind == VAR_INT ? float(a.intValue) : 0.0f);
            p.intValue = a.kind == VAR_INT || a.kind == VAR_FLOAT ? a.intValue : 0;
            break;
        case VAR_TEXT:
            dropParameterText(&p);
            if (a.kind == VAR_TEXT && a.text != nullptr) {
                // The argument's buffer with its size; one of unknown size holds its text at least.
                p.text = a.text;
                p.count = a.count > 0 ? a.count : static_cast<int32_t>(std::strlen(a.text)) + 1;
                p.textBorrow = a.textBorrow == TEXT_READ_ONLY ? TEXT_READ_ONLY : TEXT_BORROWED;
            }
            break;
        case VAR_STRUCT: {
            const bool fits = a.kind == VAR_STRUCT && a.structType == p.structType && a.floatData != nullptr;
            p.floatData = fits ? a.floatData : nullptr;
            p.intData = fits ? a.intData : nullptr;
            p.text = reinterpret_cast<char*>(p.floatData);
            break;
        }
        default:
            break;
        }
    }
}

void releaseArgumentRecords(CompiledFunction* callee)
{
    if (callee == nullptr) {
        return;
    }
    for (ScriptVariable& p : callee->params) {
        if (p.kind == VAR_TEXT && !scriptTextOwned(&p)) {
            p.text = nullptr;
            p.count = -1;
            p.textBorrow = TEXT_OWN;
        } else if (p.kind == VAR_STRUCT) {
            p.text = nullptr;
            p.intData = nullptr;
            p.floatData = nullptr;
        }
    }
}

int32_t runWithArguments(CompiledFunction* callee, const ScriptVariable* args, int32_t count)
{
    OwnCallRecords own;  // a built-in called off the main thread gets records of its own
    callee = own.use(callee);
    bindArgumentRecords(callee, args, count);
    const int32_t result = runScriptFunction(callee, nullptr, nullptr);
    releaseArgumentRecords(callee);
    return result;
}

float runWithArgumentsFloat(CompiledFunction* callee, const ScriptVariable* args, int32_t count)
{
    OwnCallRecords own;  // a built-in called off the main thread gets records of its own
    callee = own.use(callee);
    bindArgumentRecords(callee, args, count);
    const float result = runScriptFunctionFloat(callee, nullptr, nullptr);
    releaseArgumentRecords(callee);
    return result;
}
