#include "script/compile/program_completion.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "script/compile/compile_errors.h"
#include "script/compile/parameter_lists.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/owned_text.h"
#include "script/script_program.h"
#include "script/script_records.h"

GenerateFunctionCodeHook generateFunctionCodeHook = nullptr;

// The program's function rows by name: the rows' own texts (they outlive the program), the name
// read from each declaration as its record's would be.
struct BuiltinNameIndex {
    struct Entry {
        std::string_view name;
        int32_t row;  // k: the k-th function row
    };
    std::vector<Entry> byName;  // sorted by name, then row
    std::vector<std::string_view> names;  // by row
    std::vector<const BuiltinRow*> rows;
};

namespace {

constexpr const char* CONSTANT_CONFLICT_MESSAGE = "redefinition of variable (conflict with constants)";

// Bytes a single variable may take; keeps every size far inside int32.
constexpr int64_t MAX_VARIABLE_BYTES = int64_t(1) << 28;

// Line texts get room for the in-place rewrites of later passes.
char* copyLineText(const char* text)
{
    if (text == nullptr) {
        return nullptr;
    }
    const size_t length = std::strlen(text);
    const size_t size = length + 1 > SCRATCH_TEXT_SIZE ? length + 1 : SCRATCH_TEXT_SIZE;
    char* copy = static_cast<char*>(std::calloc(size, 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

ScriptVariable* ensureLocals(CompiledFunction* function)
{
    if (function->locals == nullptr) {
        function->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&function->locals[i]);
        }
    }
    return function->locals;
}

// The next free record of a table, or null (reported with `reported`) when it is full.
ScriptVariable* takeRecord(ScriptVariable* table, int32_t* count, const char* name, const char* reported)
{
    if (*count >= SCRIPT_VARIABLE_LIMIT) {
        reportCompileError(MAX_VARIABLES_MESSAGE, reported);
        return nullptr;
    }
    ScriptVariable* v = &table[*count];
    releaseScriptVariable(v);
    initScriptVariable(v);
    v->name = copyText(name);
    v->declLine = compileErrorLine();
    *count += 1;
    return v;
}

bool arrayShapeFits(int64_t n, int64_t m, int64_t elementBytes, const char* name)
{
    if (n < 1 || m < 1 || n * m > MAX_VARIABLE_BYTES / elementBytes) {
        reportCompileError(ARRAY_TOO_LARGE_MESSAGE, name);
        return false;
    }
    return true;
}

ScriptVariable* makeArray(ScriptVariable* table, int32_t* count, const char* name, int32_t kind, int32_t n, int32_t m)
{
    if (!arrayShapeFits(n, m, 4, name)) {
        return nullptr;
    }
    ScriptVariable* v = takeRecord(table, count, name, name);
    if (v == nullptr) {
        return nullptr;
    }
    v->kind = kind;
    void* data = std::calloc(static_cast<size_t>(n) * static_cast<size_t>(m), 4);
    if (kind == VAR_FLOAT_ARRAY) {
        v->floatData = static_cast<float*>(data);
    } else {
        v->intData = static_cast<int32_t*>(data);
    }
    v->count = n;
    v->count2 = m;
    return v;
}

int32_t findStructType(ScriptProgram* program, const char* typeName)
{
    if (program == nullptr || typeName == nullptr) {
        return -1;
    }
    for (int32_t k = 0; k < program->structTypeCount && k < SCRIPT_STRUCT_TYPE_LIMIT; ++k) {
        if (program->structTypes[k].name != nullptr && std::strcmp(program->structTypes[k].name, typeName) == 0) {
            return k;
        }
    }
    return -1;
}

ScriptVariable* makeStruct(ScriptProgram* program, ScriptVariable* table, int32_t* count, const char* name,
                           const char* typeName, int32_t n, int32_t m)
{
    const int32_t type = findStructType(program, typeName);
    if (type < 0) {
        reportCompileError(UNKNOWN_STRUCT_TYPE_MESSAGE, typeName != nullptr ? typeName : "");
        return nullptr;
    }
    const int64_t size = program->structTypes[type].sizeBytes;
    const int64_t rows = m >= 1 ? m : 1;
    if (!arrayShapeFits(n, rows, size > 0 ? size : 1, name)) {
        return nullptr;
    }
    ScriptVariable* v = takeRecord(table, count, name, name);
    if (v == nullptr) {
        return nullptr;
    }
    v->kind = VAR_STRUCT;
    v->structType = type;
    v->elements = static_cast<int32_t>(n * rows);
    v->count = static_cast<int32_t>(n * rows * size);
    if (m >= 1) {
        v->count2 = m;
    }
    void* data = std::calloc(static_cast<size_t>(v->count > 0 ? v->count : 4), 1);
    v->intData = static_cast<int32_t*>(data);
    v->floatData = static_cast<float*>(data);
    return v;
}

void checkConstantConflicts(BuiltinRow* builtins, ScriptVariable* table, int32_t count, const char* functionName)
{
    if (builtins == nullptr || table == nullptr) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const ScriptVariable& v = table[i];
        if (v.name == nullptr) {
            continue;
        }
        for (const BuiltinRow* row = builtins; row->kind != BUILTIN_END; ++row) {
            if (row->text == nullptr || std::strcmp(row->text, v.name) != 0) {
                continue;
            }
            setCompileErrorLine(v.declLine);
            if (functionName == nullptr) {
                reportCompileError(CONSTANT_CONFLICT_MESSAGE, v.name);
            } else {
                const std::string text = std::string("variable \"") + v.name + "\" in function \"" + functionName + "\"";
                reportCompileError(CONSTANT_CONFLICT_MESSAGE, text.c_str());
            }
            break;
        }
    }
}

// The name a function row's record takes: the word before its declaration's parenthesis.
std::string_view builtinRowName(TextScratch* ctx, const BuiltinRow* row)
{
    const char* declaration = row->text != nullptr ? row->text : "";
    const int32_t start = srcNameBefore(ctx, declaration, '(');
    if (start < 0) {
        return declaration;
    }
    const std::string_view name(declaration + start);
    return name.substr(0, name.find('('));
}

// The record for one function row of the built-in table.
CompiledFunction* addBuiltinFunction(ScriptProgram* program, const BuiltinRow* row, std::string_view rowName)
{
    const char* declaration = row->text != nullptr ? row->text : "";
    TextScratch* ctx = &program->scratch;
    const std::string name(rowName);
    CompiledFunction* function = appendScriptFunction(program, name.c_str());
    borrowScratchBuffers(&function->scratch, &program->scratch);
    function->chainHead = program->functions;
    const char* params = srcInsideParentheses(ctx, declaration);
    if (params != nullptr && std::strcmp(params, "...") == 0) {
        function->variadic = 1;
    } else if (params != nullptr && params[0] != '\0') {
        const std::string copy = params;
        if (!compileParameterList(ctx, function, copy.c_str())) {
            function->paramCount = 0;
        }
    }
    if (row->intHandler != nullptr) {
        function->nativeMode = NATIVE_INT;
        function->intHandler = row->intHandler;
    } else if (row->floatHandler != nullptr) {
        function->nativeMode = NATIVE_FLOAT;
        function->floatHandler = row->floatHandler;
    } else {
        function->nativeMode = NATIVE_CONTEXT;
        function->contextHandler = row->contextHandler;
    }
    return function;
}

BuiltinNameIndex* makeBuiltinNames(ScriptProgram* program, const BuiltinRow* firstBuiltin, int32_t room)
{
    auto* index = new BuiltinNameIndex;
    for (const BuiltinRow* row = firstBuiltin; row->kind != BUILTIN_END; ++row) {
        if (row->kind != BUILTIN_FUNCTION || static_cast<int32_t>(index->rows.size()) >= room) {
            continue;
        }
        const int32_t k = static_cast<int32_t>(index->rows.size());
        index->rows.push_back(row);
        index->names.push_back(builtinRowName(&program->scratch, row));
        index->byName.push_back({index->names.back(), k});
    }
    std::sort(index->byName.begin(), index->byName.end(), [](const BuiltinNameIndex::Entry& a, const BuiltinNameIndex::Entry& b) {
        return a.name != b.name ? a.name < b.name : a.row < b.row;
    });
    return index;
}

void bindEntryFunction(ScriptProgram* program, CompiledFunction* function)
{
    if (function == nullptr) {
        return;
    }
    function->program = program;
    function->builtinRows = program->builtins;
    function->hostTable = program->hostTable;
    function->hostValueCount = static_cast<int16_t>(program->hostValueCount);
    function->globals = program->globals;
    function->globalCount = program->globalCount;
    function->chainHead = program->functions;
    function->functionTable = program->functionIndex;
    function->hostInts = program->hostValues;
    function->hostFloats = program->hostValues2;
}

void copyVariableContents(ScriptVariable* to, const ScriptVariable* from)
{
    to->intValue = from->intValue;
    to->floatValue = from->floatValue;
    const size_t cells = from->count > 0 && from->count2 > 0
                             ? static_cast<size_t>(from->count) * static_cast<size_t>(from->count2)
                             : 0;
    if (from->kind == VAR_INT_ARRAY && from->intData != nullptr && to->intData != nullptr) {
        std::memcpy(to->intData, from->intData, cells * sizeof(int32_t));
    } else if (from->kind == VAR_FLOAT_ARRAY && from->floatData != nullptr && to->floatData != nullptr) {
        std::memcpy(to->floatData, from->floatData, cells * sizeof(float));
    } else if (from->kind == VAR_STRUCT && from->intData != nullptr && to->intData != nullptr && from->count > 0) {
        std::memcpy(to->intData, from->intData, static_cast<size_t>(from->count));
    }
}

}  // namespace

bool compileScriptUnit(ScriptProgram* program, BuiltinRow* builtins, HostValueRow* hosts)
{
    int32_t hostCount = 0;
    while (hosts != nullptr && hosts[hostCount].kind != -1) {
        ++hostCount;
    }
    program->hostValueCount = hostCount;
    if (hostCount > 0) {
        if (program->hostValues == nullptr) {
            program->hostValues = new int32_t[hostCount]();
        }
        if (program->hostValues2 == nullptr) {
            program->hostValues2 = reinterpret_cast<float*>(program->hostValues);
        }
    }

    setCompileErrorFunction(nullptr);
    checkConstantConflicts(builtins, program->globals, program->globalCount, nullptr);
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        checkConstantConflicts(builtins, f->locals, f->localCount, f->name);
    }
    static const char* const missing[3] = {"Missing OPEN() definition.", "Missing LOOP() definition.",
                                           "Missing CLOSE() definition."};
    CompiledFunction* entries[3] = {program->openFn, program->loopFn, program->closeFn};
    for (int32_t k = 0; k < 3; ++k) {
        if (entries[k] != nullptr) {
            checkConstantConflicts(builtins, entries[k]->locals, entries[k]->localCount, entries[k]->name);
        } else {
            reportProgramError(missing[k]);
        }
    }

    int32_t ownCount = 0;
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        ++ownCount;
    }
    int32_t builtinCount = 0;
    const BuiltinRow* firstBuiltin = nullptr;
    if (builtins != nullptr) {
        firstBuiltin = builtins;
        while (firstBuiltin->kind != BUILTIN_END) {
            ++firstBuiltin;
        }
        ++firstBuiltin;
        for (const BuiltinRow* row = firstBuiltin; row->kind != BUILTIN_END; ++row) {
            builtinCount += row->kind == BUILTIN_FUNCTION ? 1 : 0;
        }
    }
    // Every built-in row takes a slot of the index too: the script's function that does not fit is
    // the one reported, at its header's line.
    const int32_t room = SCRIPT_FUNCTION_LIMIT - builtinCount > 0 ? SCRIPT_FUNCTION_LIMIT - builtinCount : 0;
    const bool overfull = ownCount > room;
    if (overfull) {
        CompiledFunction* first = program->functions;
        for (int32_t k = 0; k < room && first != nullptr; ++k) {
            first = first->next;
        }
        if (first != nullptr) {
            setCompileErrorLine(first->headerLine);
            reportLineError(MAX_FUNCTIONS_MESSAGE, first->name != nullptr ? first->name : "");
        } else {
            reportProgramError(MAX_FUNCTIONS_MESSAGE);
        }
    }
    // Function row k takes slot ownCount + k while the index has room; its record waits for the
    // first look-up of its name.
    releaseBuiltinNames(program);
    program->builtinFirstSlot = ownCount;
    if (firstBuiltin != nullptr) {
        program->builtinNames = makeBuiltinNames(program, firstBuiltin, SCRIPT_FUNCTION_LIMIT - ownCount);
    }

    program->builtins = builtins;
    program->hostTable = hosts;
    bindFunctionsToProgram(program, builtins, hosts, program->functions);

    int32_t index = 0;
    for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
        if (index >= SCRIPT_FUNCTION_LIMIT) {
            // More own functions than the index holds (reported above): the rest stay unreachable.
            break;
        }
        program->functionIndex[index++] = f;
        f->program = program;
        f->hostInts = program->hostValues;
        f->hostFloats = program->hostValues2;
        f->functionTable = program->functionIndex;
    }
    for (int32_t i = index; i < SCRIPT_FUNCTION_LIMIT; ++i) {
        program->functionIndex[i] = nullptr;
    }
    program->functionIndexCount = ownCount < SCRIPT_FUNCTION_LIMIT ? ownCount : SCRIPT_FUNCTION_LIMIT;
    program->functionTableUsed = index + builtinNameCount(program);
    for (CompiledFunction* f : entries) {
        bindEntryFunction(program, f);
    }

    if (generateFunctionCodeHook != nullptr) {
        for (CompiledFunction* f : entries) {
            if (f != nullptr) {
                generateFunctionCodeHook(f);
                f->program = program;
            }
        }
        for (CompiledFunction* f = program->functions; f != nullptr; f = f->next) {
            if (f->nativeMode == NATIVE_SCRIPT) {
                generateFunctionCodeHook(f);
            }
            f->program = program;
        }
    }
    resetProgramGlobals(program);
    return program->loopFn != nullptr;
}

void resetProgramGlobals(ScriptProgram* program)
{
    if (program->globals == nullptr) {
        return;
    }
    for (int32_t i = 0; i < program->globalCount && i < SCRIPT_GLOBAL_LIMIT; ++i) {
        ScriptVariable& v = program->globals[i];
        if (v.kind == VAR_INT) {
            v.intValue = v.intInit;
        } else if (v.kind == VAR_FLOAT) {
            v.floatValue = v.floatInit;
        }
    }
}

bool scriptArrayFits(int64_t n, int64_t m, int64_t elementBytes, const char* name)
{
    return arrayShapeFits(n, m, elementBytes, name);
}

ScriptVariable* addLocalScalar(CompiledFunction* function, const char* name, int32_t kind)
{
    ScriptVariable* v = takeRecord(ensureLocals(function), &function->localCount, name,
                                   function->name != nullptr ? function->name : "");
    if (v != nullptr) {
        v->kind = kind;
    }
    return v;
}

ScriptVariable* addGlobalScalar(ScriptProgram* program, const char* name, int32_t kind)
{
    ScriptVariable* v = takeRecord(program->globals, &program->globalCount, name, name);
    if (v != nullptr) {
        v->kind = kind;
    }
    return v;
}

ScriptVariable* addLocalArray(CompiledFunction* function, const char* name, int32_t kind, int32_t n, int32_t m)
{
    return makeArray(ensureLocals(function), &function->localCount, name, kind, n, m);
}

ScriptVariable* addGlobalArray(ScriptProgram* program, const char* name, int32_t kind, int32_t n, int32_t m)
{
    return makeArray(program->globals, &program->globalCount, name, kind, n, m);
}

ScriptVariable* addLocalStructVariable(CompiledFunction* function, const char* name, const char* typeName, int32_t n)
{
    return makeStruct(function->program, ensureLocals(function), &function->localCount, name, typeName, n, 0);
}

ScriptVariable* addLocalStructArray2D(CompiledFunction* function, const char* name, const char* typeName, int32_t n,
                                      int32_t m)
{
    return makeStruct(function->program, ensureLocals(function), &function->localCount, name, typeName, n, m);
}

ScriptVariable* addGlobalStructVariable(ScriptProgram* program, const char* name, const char* typeName, int32_t n)
{
    return makeStruct(program, program->globals, &program->globalCount, name, typeName, n, 0);
}

ScriptVariable* addGlobalStructArray2D(ScriptProgram* program, const char* name, const char* typeName, int32_t n,
                                       int32_t m)
{
    return makeStruct(program, program->globals, &program->globalCount, name, typeName, n, m >= 1 ? m : 0);
}

int32_t addSourceLine(CompiledFunction* function, int32_t type, const char* operand, const char* expression,
                      const char* value)
{
    return addSourceLineWithValue(function, type, operand, expression, value, nullptr);
}

int32_t addSourceLineWithValue(CompiledFunction* function, int32_t type, const char* operand, const char* expression,
                               const char* value, const char* extra)
{
    ScriptProgram* program = function->program;
    if (program == nullptr) {
        return -1;
    }
    if (program->lineTable == nullptr) {
        program->lineTable = makeLineTable();
    }
    if (function->lineCount >= SCRIPT_LINE_LIMIT) {
        reportCompileError(MAX_LINES_MESSAGE, value != nullptr ? value : "");
        return -1;
    }
    const int32_t index = function->lineCount;
    SourceLine& line = program->lineTable[index];
    std::free(line.operand);
    std::free(line.expression);
    std::free(line.value);
    std::free(line.extra);
    std::memset(static_cast<void*>(&line), 0, sizeof(SourceLine));
    line.type = static_cast<uint8_t>(type);
    line.operand = copyLineText(operand);
    line.expression = copyLineText(expression);
    line.value = copyLineText(value);
    line.extra = copyLineText(extra);
    line.jumpTarget = -1;
    line.elseTarget = -1;
    line.sourceLine = compileErrorLine();
    function->lineCount += 1;
    return index;
}

void clearLineTable(ScriptProgram* program)
{
    if (program->lineTable == nullptr) {
        return;
    }
    // Rows are used from 0 up and cleared when handed over, so the first empty row ends the used ones.
    for (int32_t i = 0; i < SCRIPT_LINE_LIMIT; ++i) {
        SourceLine& line = program->lineTable[i];
        if (line.type == 0 && line.operand == nullptr && line.expression == nullptr && line.value == nullptr &&
            line.extra == nullptr) {
            break;
        }
        std::free(line.operand);
        std::free(line.expression);
        std::free(line.value);
        std::free(line.extra);
        std::memset(static_cast<void*>(&line), 0, sizeof(SourceLine));
    }
}

bool pushLocalsFrame(CompiledFunction* function)
{
    const int32_t d = function->recursionDepth;
    if (d >= SCRIPT_RECURSION_LIMIT || (function->recursionLocals == nullptr && function->localCount > 0)) {
        return false;
    }
    for (int32_t i = 0; i < function->localCount; ++i) {
        copyVariableContents(&function->recursionLocals[i + function->localCount * d], &function->locals[i]);
    }
    if (function->recursionParams != nullptr) {
        for (int32_t i = 0; i < function->paramCount; ++i) {
            function->recursionParams[i + function->paramCount * d] = function->params[i];
        }
    }
    function->recursionDepth = d + 1;
    return true;
}

bool popLocalsFrame(CompiledFunction* function)
{
    if (function->recursionDepth <= 0) {
        return false;
    }
    const int32_t d = --function->recursionDepth;
    for (int32_t i = 0; i < function->localCount && function->recursionLocals != nullptr; ++i) {
        copyVariableContents(&function->locals[i], &function->recursionLocals[i + function->localCount * d]);
    }
    if (function->recursionParams != nullptr) {
        for (int32_t i = 0; i < function->paramCount; ++i) {
            function->params[i] = function->recursionParams[i + function->paramCount * d];
        }
    }
    return true;
}

void prepareRecursionCopies(CompiledFunction* function)
{
    if (function->recursionLocals != nullptr || function->recursionParams != nullptr) {
        return;
    }
    const int32_t n = function->localCount;
    if (n > 0) {
        function->recursionLocals = new ScriptVariable[static_cast<size_t>(SCRIPT_RECURSION_LIMIT) * n];
        for (int32_t level = 0; level < SCRIPT_RECURSION_LIMIT; ++level) {
            for (int32_t i = 0; i < n; ++i) {
                const ScriptVariable& local = function->locals[i];
                ScriptVariable& copy = function->recursionLocals[level * n + i];
                copy = local;
                copy.intData = nullptr;
                copy.floatData = nullptr;
                copy.initData = nullptr;
                copy.ownsData = 1;
                if (local.kind == VAR_TEXT) {
                    // The text stays with the local; the copy only saves the scalar values.
                    copy.text = nullptr;
                    copy.count = -1;
                }
                const size_t cells = local.count > 0 && local.count2 > 0
                                         ? static_cast<size_t>(local.count) * static_cast<size_t>(local.count2)
                                         : 0;
                if (local.kind == VAR_INT_ARRAY) {
                    copy.intData = static_cast<int32_t*>(std::calloc(cells > 0 ? cells : 1, 4));
                } else if (local.kind == VAR_FLOAT_ARRAY) {
                    copy.floatData = static_cast<float*>(std::calloc(cells > 0 ? cells : 1, 4));
                } else if (local.kind == VAR_STRUCT) {
                    void* data = std::calloc(local.count > 0 ? static_cast<size_t>(local.count) : 4, 1);
                    copy.intData = static_cast<int32_t*>(data);
                    copy.floatData = static_cast<float*>(data);
                }
            }
        }
    }
    if (function->paramCount > 0) {
        function->recursionParams = new ScriptVariable[static_cast<size_t>(SCRIPT_RECURSION_LIMIT) * function->paramCount];
        for (int32_t level = 0; level < SCRIPT_RECURSION_LIMIT; ++level) {
            for (int32_t i = 0; i < function->paramCount; ++i) {
                function->recursionParams[level * function->paramCount + i] = function->params[i];
            }
        }
    }
}

std::recursive_mutex& programChainLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int32_t builtinRecordSlot(ScriptProgram* program, const char* name, bool last)
{
    if (program == nullptr || name == nullptr || program->builtinNames == nullptr) {
        return -1;
    }
    const BuiltinNameIndex& index = *program->builtinNames;
    const std::string_view wanted(name);
    const auto byName = [](const BuiltinNameIndex::Entry& e, std::string_view n) { return e.name < n; };
    auto found = std::lower_bound(index.byName.begin(), index.byName.end(), wanted, byName);
    if (found == index.byName.end() || found->name != wanted) {
        return -1;
    }
    if (last) {
        while (found + 1 != index.byName.end() && (found + 1)->name == wanted) {
            ++found;
        }
    }
    const int32_t k = found->row;
    const int32_t slot = program->builtinFirstSlot + k;
    if (slot < 0 || slot >= SCRIPT_FUNCTION_LIMIT) {
        return -1;
    }
    std::atomic_ref<CompiledFunction*> entry(program->functionIndex[slot]);
    if (entry.load(std::memory_order_acquire) != nullptr) {
        return slot;
    }
    const std::lock_guard<std::recursive_mutex> lock(programChainLock());
    if (entry.load(std::memory_order_acquire) != nullptr) {
        return slot;
    }
    CompiledFunction* function = addBuiltinFunction(program, index.rows[static_cast<size_t>(k)], index.names[static_cast<size_t>(k)]);
    bindFunctionsToProgram(program, program->builtins, program->hostTable, function);
    function->program = program;
    function->hostInts = program->hostValues;
    function->hostFloats = program->hostValues2;
    function->functionTable = program->functionIndex;
    entry.store(function, std::memory_order_release);
    return slot;
}

int32_t builtinNameCount(const ScriptProgram* program)
{
    return program != nullptr && program->builtinNames != nullptr
               ? static_cast<int32_t>(program->builtinNames->names.size())
               : 0;
}

std::string_view builtinNameAt(const ScriptProgram* program, int32_t row)
{
    if (row < 0 || row >= builtinNameCount(program)) {
        return {};
    }
    return program->builtinNames->names[static_cast<size_t>(row)];
}

void releaseBuiltinNames(ScriptProgram* program)
{
    delete program->builtinNames;
    program->builtinNames = nullptr;
    program->builtinFirstSlot = 0;
}
