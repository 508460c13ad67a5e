#include "script/machine/jit_line.h"

#include <cstdlib>
#include <cstring>

#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_templates.h"
#include "script/run/call_records.h"
#include "script/run/condition_eval.h"
#include "script/script_records.h"

namespace {

int32_t jitLinePut(JitEmitter& e, int32_t pos, JitTemplateId id, std::initializer_list<uint64_t> operands)
{
    if (e.failed) {
        return pos;
    }
    const int32_t length = jitTemplateLength(id);
    if (length < 0 || pos + length > e.capacity) {
        e.failed = true;
        return pos;
    }
    return pos + jitEmitTemplate(e.function, e.out + pos, id, operands);
}

uint64_t reportRoutine()
{
    return jitAddress(reinterpret_cast<const void*>(&jitReportIndexFault));
}

// Ends the code with its 0xC3; the length including it, or 0 after a failure.
int32_t finish(JitEmitter& e, int32_t pos)
{
    if (e.failed || pos + 1 > e.capacity || e.stackDepth != 0) {
        return 0;
    }
    e.out[pos] = JIT_RET;
    return pos + 1;
}

enum StoreElement { STORE_INT = 0, STORE_FLOAT = 1, STORE_CHAR = 2, STORE_NONE = 3 };

struct StoreTarget {
    StoreElement element;
    const int32_t* count;   // the int32 the index is tested against
    uint64_t pointerCell;   // the cell holding the data pointer, read when the code runs
};

StoreTarget storeTarget(CompiledFunction* function, const ExprNode* target)
{
    StoreTarget t{STORE_NONE, nullptr, 0};
    if (target->next == nullptr) {
        return t;
    }
    switch (target->kind) {
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_PARAM:
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_PARAM: {
        const bool isInt = target->kind <= EXPR_INT_ELEMENT_PARAM;
        const char letter = isInt ? jitVariableLetter(target->kind, EXPR_INT_ELEMENT_LOCAL, EXPR_INT_ELEMENT_GLOBAL)
                                  : jitVariableLetter(target->kind, EXPR_FLOAT_ELEMENT_LOCAL, EXPR_FLOAT_ELEMENT_GLOBAL);
        ScriptVariable* v = operandVariable(function, letter, target->index);
        if (v == nullptr) {
            return t;
        }
        // Locals and globals must have their one-dimensional storage now; a parameter's is read
        // when the code runs.
        if (letter != 'P' && ((isInt ? v->intData == nullptr : v->floatData == nullptr) || v->count <= 0 || v->count2 > 1)) {
            return t;
        }
        t.element = isInt ? STORE_INT : STORE_FLOAT;
        t.count = &v->count;
        t.pointerCell = isInt ? jitAddress(&v->intData) : jitAddress(&v->floatData);
        return t;
    }
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL: {
        ScriptVariable* v = operandVariable(function, jitVariableLetter(target->kind, EXPR_CHAR_LOCAL, EXPR_CHAR_GLOBAL), target->index);
        if (v == nullptr || v->text == nullptr || v->count <= 0) {
            return t;
        }
        t.element = STORE_CHAR;
        t.count = &v->count;
        t.pointerCell = jitAddress(&v->text);
        return t;
    }
    default:
        return t;
    }
}

// The checked store template: operator, element, source form (int or float), index form.
JitTemplateId storeTemplate(int32_t op, StoreElement element, bool intSource, bool indexInRax)
{
    // Per operator: IntInt, IntFloat, FloatFloat, FloatInt, CharInt, CharFloat, each Addr then Rax.
    int32_t form = 0;
    switch (element) {
    case STORE_INT:
        form = intSource ? 0 : 1;
        break;
    case STORE_FLOAT:
        form = intSource ? 3 : 2;
        break;
    default:
        form = intSource ? 4 : 5;
        break;
    }
    return static_cast<JitTemplateId>(JIT_STORE_SET_INT_INT_ADDR_CHECKED + op * 12 + form * 2 + (indexInRax ? 1 : 0));
}

// Float value of the source into `cell` (memory or register-stack form).
int32_t floatValueInto(JitEmitter& e, int32_t pos, const ExprNode* value, bool shallow, float* cell)
{
    resetTemps(e.function);
    if (shallow && !jitIsIntLeaf(value) && !jitIsFloatLeaf(value) && jitStackTreeQualifies(e.function, value)) {
        return emitStackAssignment(e, pos, nullptr, cell, value);
    }
    return emitAssignment(e, pos, nullptr, cell, value);
}

// Index code: the index of `index` zero-extended into rax.
int32_t indexIntoRax(JitEmitter& e, int32_t pos, const ExprNode* index)
{
    CompiledFunction* f = e.function;
    resetTemps(f);
    if (jitIsIntLeaf(index)) {
        return jitLinePut(e, pos, JIT_INDEX_TAIL, {jitAddress(index->intLeaf)});
    }
    int32_t* slot = nullptr;
    pos = emitIntTree(e, pos, index, nullptr, &slot);
    return jitLinePut(e, pos, JIT_INDEX_TAIL, {jitAddress(slot)});
}

// Float member of an element of a local or global struct array.
int32_t memberStore(JitEmitter& e, int32_t pos, const ExprNode* target, int32_t op, const ExprNode* value, bool shallow)
{
    CompiledFunction* f = e.function;
    if (target->next == nullptr) {
        e.failed = true;
        return pos;
    }
    const char letter = target->kind == EXPR_FLOAT_FIELD_LOCAL ? 'V' : 'G';
    ScriptVariable* v = operandVariable(f, letter, target->index);
    const StructType* type = v != nullptr ? operandStructType(f, v) : nullptr;
    if (type == nullptr || v->intData == nullptr || target->member < 0 || target->member >= type->count ||
        type->fieldKind[target->member] != FIELD_FLOAT || v->elements <= 0 || type->sizeBytes < 4) {
        e.failed = true;
        return pos;
    }
    const int32_t words = type->sizeBytes / 4;
    const int32_t offset = type->offsetWords[target->member];
    if (offset < 0 || offset >= words || static_cast<int64_t>(v->elements) * words > v->count / 4) {
        e.failed = true;
        return pos;
    }
    const uint64_t V = jitAddress(&f->valueCell);
    const uint64_t M = jitAddress(v->intData + offset);
    const uint64_t N = jitAddress(&v->elements);
    pos = floatValueInto(e, pos, value, shallow, &f->valueCell);
    pos = indexIntoRax(e, pos, target->next);
    const uint64_t n = static_cast<uint32_t>(words);
    switch (op) {
    case JIT_ASSIGN_SET:
        return jitLinePut(e, pos, JIT_STORE_SET_FLOAT_MEMBER_CHECKED, {N, n, V, M, reportRoutine()});
    case JIT_ASSIGN_ADD:
        return jitLinePut(e, pos, JIT_STORE_ADD_FLOAT_MEMBER_CHECKED, {N, n, V, M, reportRoutine()});
    default:
        return jitLinePut(e, pos, JIT_STORE_SUB_FLOAT_MEMBER_CHECKED, {N, n, M, V, reportRoutine()});
    }
}

// Compound assignment to a plain variable.
int32_t compoundAssignment(JitEmitter& e, int32_t pos, const ExprNode* target, int32_t op, const ExprNode* value,
                           bool shallow)
{
    CompiledFunction* f = e.function;
    const bool add = op == JIT_ASSIGN_ADD;
    resetTemps(f);
    if (jitIsIntLeaf(target)) {
        // Int targets in wrapping int arithmetic: the variable plus or minus the value's int value.
        const uint64_t t = jitAddress(target->intLeaf);
        if (jitIsIntLeaf(value)) {
            return jitLinePut(e, pos, add ? JIT_INT_ADD_II : JIT_INT_SUB, {t, jitAddress(value->intLeaf), t});
        }
        if (!treeIsIntArithmetic(value)) {
            // The trees add a float value in float and truncate the sum (x += 0.6 moves -3 to -2);
            // there is no template for that, so the line stays with them.
            e.failed = true;
            return pos;
        }
        int32_t* slot = nullptr;
        pos = emitIntValue(e, pos, value, &slot);
        return jitLinePut(e, pos, add ? JIT_INT_ADD_II : JIT_INT_SUB, {t, jitAddress(slot), t});
    }
    const uint64_t t = jitAddress(target->floatLeaf);
    if (jitIsIntLeaf(value)) {
        return jitLinePut(e, pos, add ? JIT_MEM_ADD_FI : JIT_MEM_SUB_I, {t, jitAddress(value->intLeaf), t});
    }
    if (jitIsFloatLeaf(value)) {
        return jitLinePut(e, pos, add ? JIT_MEM_ADD_FF : JIT_MEM_SUB_F, {t, jitAddress(value->floatLeaf), t});
    }
    if (treeIsIntValued(value)) {
        // The exact int value, converted once as the trees add it.
        int32_t* slot = nullptr;
        pos = emitIntTree(e, pos, value, nullptr, &slot);
        return jitLinePut(e, pos, add ? JIT_MEM_ADD_FI : JIT_MEM_SUB_I, {t, jitAddress(slot), t});
    }
    if (shallow && jitStackTreeQualifies(f, value)) {
        pos = emitStackTree(e, pos, value);
        pos = jitLinePut(e, pos, add ? JIT_ADD_FLOAT_VAR : JIT_SUB_FLOAT_VAR, {t});
        --e.stackDepth;
        return pos;
    }
    float* slot = nullptr;
    pos = emitFloatTree(e, pos, value, nullptr, &slot);
    return jitLinePut(e, pos, add ? JIT_MEM_ADD_FF : JIT_MEM_SUB_F, {t, jitAddress(slot), t});
}

bool giveToLine(CompiledFunction* function, SourceLine* line, const uint8_t* code, int32_t size)
{
    if (size <= 0 || size > JIT_LINE_CODE_LIMIT - JIT_WRAPPER_BYTES) {
        return false;
    }
    uint8_t* buffer = allocLineCode(function, line, size);
    if (buffer == nullptr) {
        return false;
    }
    std::memcpy(buffer, code, static_cast<size_t>(size));
    return true;
}

template <typename Build>
bool generateInto(CompiledFunction* function, SourceLine* line, Build build)
{
    if (function == nullptr || line == nullptr || line->jitCode != nullptr) {
        return false;
    }
    static thread_local uint8_t work[JIT_WORK_BUFFER];
    const int32_t size = build(work);
    return giveToLine(function, line, work, size);
}

}  // namespace

int32_t generateElementStoreCode(CompiledFunction* function, const ExprNode* target, int32_t op,
                                 const ExprNode* value, bool shallow, uint8_t* out, int32_t capacity)
{
    if (function == nullptr || target == nullptr || value == nullptr || op < JIT_ASSIGN_SET || op > JIT_ASSIGN_SUB) {
        return 0;
    }
    const StoreTarget t = storeTarget(function, target);
    if (t.element == STORE_NONE || !jitAllocateTemps(function)) {
        return 0;
    }
    // A float value added to an int or character element: the trees add in float and truncate the
    // sum, which no template does; the line stays with them.
    if (op != JIT_ASSIGN_SET && t.element != STORE_FLOAT && !jitIsIntLeaf(value) && !treeIsIntArithmetic(value)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    int32_t pos = 0;

    // Source: a leaf by address; a computed value into a cell first. Int and character elements take
    // the value's int value (emitIntValue), float elements its float value.
    bool intSource = false;
    uint64_t source = 0;
    if (jitIsIntLeaf(value)) {
        intSource = true;
        source = jitAddress(value->intLeaf);
    } else if (jitIsFloatLeaf(value)) {
        source = jitAddress(value->floatLeaf);
    } else if (t.element == STORE_FLOAT) {
        pos = floatValueInto(e, pos, value, shallow, &function->valueCell);
        source = jitAddress(&function->valueCell);
    } else {
        resetTemps(function);
        int32_t* slot = nullptr;
        pos = emitIntValue(e, pos, value, &slot);
        pos = jitLinePut(e, pos, JIT_INT_COPY, {jitAddress(slot), jitAddress(&function->intConvertCell)});
        intSource = true;
        source = jitAddress(&function->intConvertCell);
    }

    // Index: an int leaf by address; anything else computed, its value in rax.
    const ExprNode* index = target->next;
    const bool inRax = !jitIsIntLeaf(index);
    if (inRax) {
        pos = indexIntoRax(e, pos, index);
    }
    const JitTemplateId id = storeTemplate(op, t.element, intSource, inRax);
    const uint64_t N = jitAddress(t.count);
    const uint64_t T = jitAddress(&function->intConvertCell);
    const bool converts = t.element != STORE_FLOAT && !intSource;
    if (inRax) {
        pos = converts ? jitLinePut(e, pos, id, {N, t.pointerCell, source, T, reportRoutine()})
                       : jitLinePut(e, pos, id, {N, t.pointerCell, source, reportRoutine()});
    } else {
        const uint64_t I = jitAddress(index->intLeaf);
        pos = converts ? jitLinePut(e, pos, id, {I, N, t.pointerCell, source, T, reportRoutine()})
                       : jitLinePut(e, pos, id, {I, N, t.pointerCell, source, reportRoutine()});
    }
    return e.failed || e.stackDepth != 0 ? 0 : pos;
}

int32_t jitAssignmentCode(CompiledFunction* function, const ExprNode* target, int32_t op, const ExprNode* value,
                          bool shallow, uint8_t* out, int32_t capacity)
{
    if (function == nullptr || target == nullptr || value == nullptr || out == nullptr || op < JIT_ASSIGN_SET ||
        op > JIT_ASSIGN_SUB || !jitAllocateTemps(function)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    int32_t pos = 0;
    if (jitIsIntLeaf(target) || jitIsFloatLeaf(target)) {
        // A constant is no destination.
        if (target->intLeaf == &target->index || target->floatLeaf == &target->floatConst) {
            return 0;
        }
        if (op == JIT_ASSIGN_SET) {
            resetTemps(function);
            int32_t* intCell = jitIsIntLeaf(target) ? target->intLeaf : nullptr;
            float* floatCell = intCell == nullptr ? target->floatLeaf : nullptr;
            const bool stack = shallow && floatCell != nullptr && !jitIsIntLeaf(value) && !jitIsFloatLeaf(value) &&
                               jitStackTreeQualifies(function, value);
            pos = stack ? emitStackAssignment(e, pos, intCell, floatCell, value)
                        : emitAssignment(e, pos, intCell, floatCell, value);
        } else {
            pos = compoundAssignment(e, pos, target, op, value, shallow);
        }
        return finish(e, pos);
    }
    if (target->kind == EXPR_FLOAT_FIELD_LOCAL || target->kind == EXPR_FLOAT_FIELD_GLOBAL) {
        pos = memberStore(e, pos, target, op, value, shallow);
        return finish(e, pos);
    }
    const int32_t written = generateElementStoreCode(function, target, op, value, shallow, out, capacity - 1);
    if (written <= 0) {
        return 0;
    }
    out[written] = JIT_RET;
    return written + 1;
}

int32_t jitAssignOperator(const char* text)
{
    if (text == nullptr || std::strcmp(text, "=") == 0) {
        return JIT_ASSIGN_SET;
    }
    if (std::strcmp(text, "+=") == 0) {
        return JIT_ASSIGN_ADD;
    }
    if (std::strcmp(text, "-=") == 0) {
        return JIT_ASSIGN_SUB;
    }
    return -1;
}

int32_t jitConditionCode(CompiledFunction* function, const ExprNode* condition, uint8_t* out, int32_t capacity)
{
    if (function == nullptr || condition == nullptr || out == nullptr || !jitAllocateTemps(function)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    resetTemps(function);
    const int32_t pos = emitCondition(e, 0, condition, true);
    return finish(e, pos);
}

int32_t jitCallCode(CompiledFunction* function, CompiledFunction* callee, const ExprNode* arguments, uint8_t* out,
                    int32_t capacity)
{
    if (function == nullptr || callee == nullptr || out == nullptr || callee->variadic || callee->copyBackStrings ||
        callee->parallel || !jitAllocateTemps(function)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    resetTemps(function);
    int32_t pos = emitCallArguments(e, 0, callee, arguments);
    ScriptVariable* records = callArgumentRecords(function, arguments, callee);
    if (callee->nativeMode == NATIVE_INT && callee->intHandler != nullptr) {
        pos = emitIntHandlerCall(e, pos, reinterpret_cast<const void*>(callee->intHandler), records);
    } else if (callee->nativeMode == NATIVE_FLOAT && callee->floatHandler != nullptr) {
        // The result is not used: pop it.
        pos = emitFloatHandlerCall(e, pos, reinterpret_cast<const void*>(callee->floatHandler), records);
        pos = jitLinePut(e, pos, JIT_FLOAT_POP, {jitAddress(&function->floatReturnCell)});
    } else {
        return 0;
    }
    return finish(e, pos);
}

int32_t jitValueCode(CompiledFunction* function, const ExprNode* value, bool shallow, uint8_t* out, int32_t capacity)
{
    if (function == nullptr || value == nullptr || out == nullptr || !jitAllocateTemps(function)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    const int32_t pos = floatValueInto(e, 0, value, shallow, &function->floatTemps[0]);
    return finish(e, pos);
}

int32_t jitIndexCode(CompiledFunction* function, const ExprNode* index, uint8_t* out, int32_t capacity)
{
    if (function == nullptr || index == nullptr || out == nullptr || !jitAllocateTemps(function)) {
        return 0;
    }
    JitEmitter e = jitMakeEmitter(function, out, capacity);
    const int32_t pos = indexIntoRax(e, 0, index);
    return finish(e, pos);
}

bool generateIndexCode(CompiledFunction* function, SourceLine* line, const ExprNode* index)
{
    if (function == nullptr || line == nullptr || line->jitCode2 != nullptr) {
        return false;
    }
    static thread_local uint8_t work[JIT_WORK_BUFFER];
    const int32_t size = jitIndexCode(function, index, work, JIT_WORK_BUFFER);
    if (size <= 0 || size > JIT_LINE_CODE_LIMIT - JIT_WRAPPER_BYTES) {
        return false;
    }
    uint8_t* buffer = allocLineCode2(function, line, size);
    if (buffer == nullptr) {
        return false;
    }
    std::memcpy(buffer, work, static_cast<size_t>(size));
    return true;
}

bool generateAssignmentCode(CompiledFunction* function, SourceLine* line, const ExprNode* target, int32_t op,
                            const ExprNode* value, bool shallow)
{
    return generateInto(function, line, [&](uint8_t* work) {
        return jitAssignmentCode(function, target, op, value, shallow, work, JIT_WORK_BUFFER);
    });
}

bool generateConditionCode(CompiledFunction* function, SourceLine* line, const ExprNode* condition)
{
    return generateInto(function, line,
                        [&](uint8_t* work) { return jitConditionCode(function, condition, work, JIT_WORK_BUFFER); });
}

bool generateCallCode(CompiledFunction* function, SourceLine* line, CompiledFunction* callee, const ExprNode* arguments)
{
    return generateInto(function, line, [&](uint8_t* work) {
        return jitCallCode(function, callee, arguments, work, JIT_WORK_BUFFER);
    });
}

bool generateValueCode(CompiledFunction* function, SourceLine* line, const ExprNode* value, bool shallow)
{
    return generateInto(function, line,
                        [&](uint8_t* work) { return jitValueCode(function, value, shallow, work, JIT_WORK_BUFFER); });
}

bool generateLineAssignmentCode(CompiledFunction* function, SourceLine* line, int32_t op, bool shallow)
{
    return line != nullptr && generateAssignmentCode(function, line, line->tree3, op, line->tree, shallow);
}
