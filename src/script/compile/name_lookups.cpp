/*
 * Finds functions, variables, host values and struct fields by name, and decodes coded references
 * back to the variables they stand for. Name searches give an index or pointer, with -1 or null
 * for no match. A reference goes through parseReference, which splits the text, then variableOf,
 * which picks the array and slot, and, where a member matters, structTypeOf, which checks the
 * type. On top of these sit tests of what a reference denotes, a reader that copies raw words out
 * of a struct variable, and the binding of a line's target to a direct pointer. Shared state is
 * the replaceable index evaluator and one buffer per thread.
 */
#include "script/compile/name_lookups.h"

#include <atomic>
#include <cstring>

#include "script/compile/compile_errors.h"
#include "script/compile/const_expr.h"
#include "script/compile/struct_type.h"
#include "script/compile/text_scanners.h"
#include "script/expressions/expr_node.h"
#include "script/run/runtime_error.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

int32_t evalConstantIndex(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    return evalConstIntExpr(function != nullptr ? &function->scratch : nullptr, text, start, length);
}

// Null matches nothing, not even another null, so unnamed slots are passed over. Comparing the
// first characters skips most strcmp calls.
bool sameName(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && a[0] == b[0] && std::strcmp(a, b) == 0;
}

// The parts of a coded reference.
struct ReferenceParts {
    // Example: 'G', byte 131, ":(2)", '~', byte 129 gives letter G, variable 3, indexStart 4,
    // indexLength 1, markerPos 6, member 1 and length 8.
    char letter = 0;
    int32_t variable = -1;     // index of the variable
    int32_t indexStart = -1;   // element index span, -1 without
    int32_t indexLength = 0;
    int32_t markerPos = -1;    // position of `~` or `@`, -1 without
    // After `~` the byte carries 128 plus the member, after `@` the member itself, so the two
    // markers cover 0 to 127 and 128 to 255.
    int32_t member = -1;
    int32_t subStart = -1;     // sub-index span after the member, -1 without
    int32_t subLength = 0;
    int32_t length = 0;
};

// Reads ":(" span ")" at `pos`; the position after it, or pos when there is none.
int32_t readIndexSpan(const char* text, int32_t pos, int32_t length, int32_t* start, int32_t* spanLength)
{
    // On a missing or unclosed span the outputs keep their values, so the -1 start set by
    // ReferenceParts still means "no index".
    if (pos + 1 >= length || text[pos] != ':' || text[pos + 1] != '(') {
        return pos;
    }
    const int32_t close = srcFindClosingParen(nullptr, text, pos + 1, length - pos - 1);
    if (close < 0) {
        return pos;
    }
    *start = pos + 2;
    *spanLength = close - pos - 2;
    return close + 1;
}

// Succeeds once the letter and index byte are valid; the index, member and sub-index are optional.
// The length is that of the whole text, so callers can recognise a bare variable by length 2.
bool parseReference(const char* reference, ReferenceParts* parts)
{
    const int32_t length = static_cast<int32_t>(std::strlen(reference));
    parts->length = length;
    if (length < 2) {
        return false;
    }
    parts->letter = reference[0];
    // Plain char may be signed, in which case bytes from 128 up would compare as negative without
    // the cast.
    const auto indexByte = static_cast<uint8_t>(reference[1]);
    if (indexByte < 128) {
        return false;
    }
    parts->variable = indexByte - 128;
    int32_t pos = readIndexSpan(reference, 2, length, &parts->indexStart, &parts->indexLength);
    if (pos < length && (reference[pos] == '~' || reference[pos] == '@') && pos + 1 < length) {
        parts->markerPos = pos;
        const auto memberByte = static_cast<uint8_t>(reference[pos + 1]);
        parts->member = reference[pos] == '~' ? memberByte - 128 : memberByte;
        pos = readIndexSpan(reference, pos + 2, length, &parts->subStart, &parts->subLength);
    }
    return true;
}

// Checks against the array capacities, not the counts in use, so a slot past the current count is
// still returned. Any other letter gives null.
ScriptVariable* variableOf(CompiledFunction* function, char letter, int32_t i)
{
    if (function == nullptr || i < 0) {
        return nullptr;
    }
    switch (letter) {
    case 'G':
        return function->globals != nullptr && i < SCRIPT_GLOBAL_LIMIT ? &function->globals[i] : nullptr;
    case 'P':
        return i < SCRIPT_PARAM_COUNT ? &function->params[i] : nullptr;
    case 'V':
        return function->locals != nullptr && i < SCRIPT_VARIABLE_LIMIT ? &function->locals[i] : nullptr;
    default:
        return nullptr;
    }
}

// Null when the variable has no type or its type number is out of range. The count is read through
// a pointer on each call, so types added since the last call are seen.
const StructType* structTypeOf(CompiledFunction* function, const ScriptVariable* v)
{
    if (v == nullptr || v->structType < 0 || function->structTypes == nullptr || function->structTypeCount == nullptr ||
        v->structType >= *function->structTypeCount || v->structType >= SCRIPT_STRUCT_TYPE_LIMIT) {
        return nullptr;
    }
    return &function->structTypes[v->structType];
}

// Field kind of the reference's member, or -1.
int32_t memberKind(CompiledFunction* function, const ScriptVariable* v, int32_t member)
{
    const StructType* type = structTypeOf(function, v);
    if (type == nullptr || member < 0 || member >= type->count) {
        return -1;
    }
    return type->fieldKind[member];
}

}  // namespace

// Both the element index and the sub-index of readMemberWords go through this pointer. An
// evaluator receives the whole reference with a start and length, since the span is not
// terminated.
CodedIndexEvaluator codedIndexEvaluator = evalConstantIndex;

// The result is a table slot when the function has a table and a position in the chain otherwise,
// so the two kinds of index cannot be mixed.
int32_t findFunctionIndex(CompiledFunction* function, const char* name)
{
    if (function == nullptr || name == nullptr) {
        return -1;
    }
    if (function->functionTable != nullptr) {
        // The built-in rows' slots follow the script's own functions; a row not called before has
        // its slot and no record yet, and a look-up on another thread may be making one.
        ScriptProgram* program = function->program;
        const bool rows = program != nullptr && program->functionIndex == function->functionTable &&
                          builtinNameCount(program) > 0;
        // Without built-in rows both ends equal the table limit, so the loop never meets rowsStart
        // and searches every slot.
        const int32_t rowsStart = rows ? program->builtinFirstSlot : SCRIPT_FUNCTION_LIMIT;
        const int32_t rowsEnd = rows ? rowsStart + builtinNameCount(program) : SCRIPT_FUNCTION_LIMIT;
        for (int32_t i = 0; i < SCRIPT_FUNCTION_LIMIT; ++i) {
            // Lower slots have been searched by now, so a script function there wins over a
            // built-in of the same name.
            if (i == rowsStart) {
                const int32_t slot = builtinRecordSlot(program, name);
                if (slot >= 0) {
                    return slot;
                }
                // The loop's increment brings i to rowsEnd: with 10 rows from slot 40, i becomes
                // 49 and the search resumes at 50.
                i = rowsEnd - 1;
                continue;
            }
            // Acquire makes the record's contents, its name included, visible when another thread
            // stored the pointer with release order.
            const CompiledFunction* f =
                std::atomic_ref<CompiledFunction*>(function->functionTable[i]).load(std::memory_order_acquire);
            if (f != nullptr && sameName(f->name, name)) {
                return i;
            }
        }
        return -1;
    }
    int32_t position = 0;
    for (CompiledFunction* f = function->chainHead; f != nullptr; f = f->next, ++position) {
        if (sameName(f->name, name)) {
            return position;
        }
    }
    return -1;
}

// Compares addresses, not names, and numbers its results as findFunctionIndex does: table slot
// with a table, chain position without.
int32_t findFunctionPosition(CompiledFunction* function, const CompiledFunction* target)
{
    if (function == nullptr || target == nullptr) {
        return -1;
    }
    if (function->functionTable != nullptr) {
        for (int32_t i = 0; i < SCRIPT_FUNCTION_LIMIT; ++i) {
            if (function->functionTable[i] == target) {
                return i;
            }
        }
        return -1;
    }
    int32_t position = 0;
    for (CompiledFunction* f = function->chainHead; f != nullptr; f = f->next, ++position) {
        if (f == target) {
            return position;
        }
    }
    return -1;
}

// With duplicate names the lowest index wins. The capacity test guards the array should the count
// exceed it.
int32_t findLocalIndex(CompiledFunction* function, const char* name)
{
    if (function == nullptr || function->locals == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < function->localCount && i < SCRIPT_VARIABLE_LIMIT; ++i) {
        if (sameName(function->locals[i].name, name)) {
            return i;
        }
    }
    return -1;
}

ScriptVariable* findLocalVariable(CompiledFunction* function, const char* name)
{
    const int32_t i = findLocalIndex(function, name);
    return i >= 0 ? &function->locals[i] : nullptr;
}

int32_t findGlobalIndex(CompiledFunction* function, const char* name)
{
    if (function == nullptr || function->globals == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < function->globalCount && i < SCRIPT_GLOBAL_LIMIT; ++i) {
        if (sameName(function->globals[i].name, name)) {
            return i;
        }
    }
    return -1;
}

// The order decides hiding: a local hides a global and a parameter of the same name, and a global
// hides a parameter.
ScriptVariable* findScriptVariable(CompiledFunction* function, const char* name)
{
    if (ScriptVariable* local = findLocalVariable(function, name)) {
        return local;
    }
    const int32_t global = findGlobalIndex(function, name);
    if (global >= 0) {
        return &function->globals[global];
    }
    if (function == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < function->paramCount && i < SCRIPT_PARAM_COUNT; ++i) {
        if (sameName(function->params[i].name, name)) {
            return &function->params[i];
        }
    }
    return nullptr;
}

int32_t findHostValueIndex(CompiledFunction* function, const char* name)
{
    if (function == nullptr || function->hostTable == nullptr) {
        return -1;
    }
    // The table has no count; a row of kind -1 ends it and must be present.
    for (int32_t i = 0; function->hostTable[i].kind != -1; ++i) {
        if (sameName(function->hostTable[i].name, name)) {
            return i;
        }
    }
    return -1;
}

int32_t findStructFieldIndex(const StructType* type, const char* name)
{
    if (type == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < type->count && i < STRUCT_FIELD_CAPACITY; ++i) {
        if (sameName(type->fieldName[i], name)) {
            return i;
        }
    }
    return -1;
}

ScriptVariable* resolveVariableCode(CompiledFunction* function, const char* reference)
{
    ReferenceParts parts;
    if (reference == nullptr || !parseReference(reference, &parts)) {
        return nullptr;
    }
    return variableOf(function, parts.letter, parts.variable);
}

// True for a quoted literal, a bare text variable or a member of kind FIELD_CHARS. An index
// without a member is not text, even on a text variable.
bool referenceIsText(CompiledFunction* function, const char* reference)
{
    if (reference == nullptr) {
        return false;
    }
    if (reference[0] == '"') {
        return true;
    }
    ReferenceParts parts;
    if (!parseReference(reference, &parts)) {
        return false;
    }
    const ScriptVariable* v = variableOf(function, parts.letter, parts.variable);
    if (v == nullptr) {
        return false;
    }
    if (parts.length == 2) {
        return v->kind == VAR_TEXT;
    }
    if (parts.markerPos >= 0) {
        return memberKind(function, v, parts.member) == FIELD_CHARS;
    }
    return false;
}

bool referenceIsStructValue(CompiledFunction* function, const char* reference)
{
    ReferenceParts parts;
    if (reference == nullptr || !parseReference(reference, &parts)) {
        return false;
    }
    const ScriptVariable* v = variableOf(function, parts.letter, parts.variable);
    if (v == nullptr) {
        return false;
    }
    // An index alone still denotes a whole struct element, so the variable's own kind decides.
    // With a member, just the nested vector, matrix and pixel kinds count.
    if (parts.length == 2 || parts.markerPos < 0) {
        return v->kind == VAR_STRUCT;
    }
    const int32_t kind = memberKind(function, v, parts.member);
    return kind == FIELD_NESTED + STRUCT_VECTOR || kind == FIELD_NESTED + STRUCT_MATRIX ||
           kind == FIELD_NESTED + STRUCT_PIXEL;
}

// The destination is written only when every check passes. A reference that does not resolve to a
// struct variable with data returns silently, while a bad index or range is reported, so the
// caller should give the destination a value beforehand.
void readMemberWords(CompiledFunction* function, const char* reference, void* destination, int32_t n)
{
    ReferenceParts parts;
    if (reference == nullptr || !parseReference(reference, &parts)) {
        return;
    }
    const ScriptVariable* v = variableOf(function, parts.letter, parts.variable);
    if (v == nullptr || v->kind != VAR_STRUCT || v->floatData == nullptr) {
        return;
    }
    const int32_t element =
        parts.indexStart >= 0 ? codedIndexEvaluator(function, reference, parts.indexStart, parts.indexLength) : 0;
    if (element < 0 || element >= v->elements) {
        reportIndexOutOfBounds();
        return;
    }
    const StructType* type = structTypeOf(function, v);
    if (type == nullptr) {
        return;
    }
    // A reference without a member reads from the start of the element.
    const int32_t member = parts.markerPos >= 0 ? parts.member : 0;
    const int32_t memberOffset = member >= 0 && member < type->count ? type->offsetWords[member] : 0;
    const int32_t sub =
        parts.subStart >= 0 ? codedIndexEvaluator(function, reference, parts.subStart, parts.subLength) : 0;
    // Offsets count 4-byte words, in 64 bits so the product cannot overflow. Element 2 of a
    // 24-byte struct, member offset 3 and sub-index 1 give 2 * 6 + 3 + 1 = 16; reading 2 words
    // then needs a buffer of at least 18 words, a count of 72 bytes.
    const int64_t offset = static_cast<int64_t>(element) * (type->sizeBytes / 4) + memberOffset + sub;
    // The words must lie inside the variable's value buffer.
    const int64_t totalWords = v->count > 0 ? v->count / 4 : 0;
    if (n <= 0 || offset < 0 || offset + n > totalWords) {
        reportIndexOutOfBounds();
        return;
    }
    std::memcpy(destination, v->floatData + offset, static_cast<size_t>(n) * sizeof(float));
}

// The result lies in a buffer private to the thread and is overwritten by the next successful call
// there, so it must be used or copied before that.
const char* firstElementReference(const char* reference)
{
    thread_local char buffer[SCRATCH_TEXT_A_SIZE];
    ReferenceParts parts;
    if (reference == nullptr || !parseReference(reference, &parts)) {
        return nullptr;
    }
    // Room for the marker, the member byte and the terminator that may be appended.
    if (parts.length + 3 > static_cast<int32_t>(sizeof buffer)) {
        reportCompileError(TEXT_TOO_LONG_MESSAGE, "");
        return nullptr;
    }
    std::memcpy(buffer, reference, static_cast<size_t>(parts.length) + 1);
    // A bare or merely indexed variable gets member 0 appended: `~` and byte 128.
    if (parts.markerPos < 0) {
        buffer[parts.length] = '~';
        buffer[parts.length + 1] = static_cast<char>(128);
        buffer[parts.length + 2] = '\0';
        return buffer;
    }
    const auto b = static_cast<uint8_t>(buffer[parts.markerPos + 1]);
    // Member 127 is the last one `~` can hold; the next, 128, is written as `@` with byte 128.
    // Below that the byte just goes up by one, so `~` 130 becomes `~` 131, member 3.
    if (buffer[parts.markerPos] == '~' && b == 255) {
        buffer[parts.markerPos] = '@';
        buffer[parts.markerPos + 1] = static_cast<char>(128);
    } else if (b < 255) {
        buffer[parts.markerPos + 1] = static_cast<char>(b + 1);
    }
    return buffer;
}

ScriptVariable* lineTargetVariable(CompiledFunction* function, int32_t lineIndex)
{
    if (function == nullptr || function->lines == nullptr || lineIndex < 0 || lineIndex >= function->lineCount) {
        return nullptr;
    }
    const ExprNode* n = function->lines[lineIndex].tree3;
    if (n == nullptr) {
        return nullptr;
    }
    // Only targets in locals and globals are resolved; parameter targets and others give null.
    switch (n->kind) {
    case 20:
    case 25:
    case 38:
    case 48:
    case 49:
        return variableOf(function, 'V', n->index);
    case 21:
    case 26:
    case 39:
    case 44:
    case 45:
        return variableOf(function, 'G', n->index);
    default:
        return nullptr;
    }
}

// The target's kind must fit fastMode; when it does not, the line's pointer stays as it was.
void bindLineFastPointer(CompiledFunction* function, int32_t lineIndex, int32_t fastMode)
{
    if (function == nullptr || function->lines == nullptr || lineIndex < 0 || lineIndex >= function->lineCount) {
        return;
    }
    SourceLine& line = function->lines[lineIndex];
    const ExprNode* n = line.tree3;
    if (n == nullptr) {
        return;
    }
    const int32_t i = n->index;
    auto local = [&] { return variableOf(function, 'V', i); };
    auto global = [&] { return variableOf(function, 'G', i); };
    auto param = [&] { return variableOf(function, 'P', i); };
    ScriptVariable* v = nullptr;
    switch (fastMode) {
    case 2:
        v = n->kind == 25 ? local() : n->kind == 26 ? global() : n->kind == 28 ? param() : nullptr;
        if (v != nullptr) {
            // Stores the address of the variable's field, not the data it points to, so a later
            // change of that field is seen through the pointer. Modes 3 and 4 do the same with
            // intData and floatData.
            line.fastPointer = &v->text;
        }
        return;
    case 3:
        if (n->kind == 22) {
            if (function->builtinRows != nullptr && i >= 0) {
                line.fastPointer = &function->builtinRows[i].intVar;
            }
            return;
        }
        v = n->kind == 20 ? local() : n->kind == 21 ? global() : n->kind == 23 ? param() : nullptr;
        if (v != nullptr) {
            line.fastPointer = &v->intData;
        }
        return;
    case 4:
        if (n->kind == 40) {
            if (function->builtinRows != nullptr && i >= 0) {
                line.fastPointer = &function->builtinRows[i].floatVar;
            }
            return;
        }
        v = n->kind == 38 ? local() : n->kind == 39 ? global() : n->kind == 41 ? param() : nullptr;
        if (v != nullptr) {
            line.fastPointer = &v->floatData;
        }
        return;
    // Unlike the other modes this stores an address inside the value buffer itself, so the line
    // must be bound again if the buffer moves.
    case 66: {
        const bool isGlobal = n->kind == 44 || n->kind == 45;
        const bool isLocal = n->kind == 48 || n->kind == 49;
        if (!isGlobal && !isLocal) {
            return;
        }
        v = isGlobal ? global() : local();
        const StructType* type = structTypeOf(function, v);
        if (type == nullptr) {
            return;
        }
        // The step in words from one element to the next: a 24-byte struct gives 6.
        line.elementWords = type->sizeBytes / 4;
        const bool isInt = n->kind == 44 || n->kind == 48;
        char* base = isInt ? reinterpret_cast<char*>(v->intData) : reinterpret_cast<char*>(v->floatData);
        // The base is a char pointer, so the member's word offset is scaled by 4: member 3 lies 12
        // bytes in. A variable without data clears the pointer.
        line.fastPointer = base != nullptr ? base + 4 * static_cast<int64_t>(n->member) : nullptr;
        return;
    }
    default:
        return;
    }
}
