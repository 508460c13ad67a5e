/*
 * Turns expression trees into machine code by laying templates one after another into a buffer.
 * Three forms cover values: floats through memory slots, floats on the x87 register stack, and
 * ints through int slots; conditions, call arguments and assignments are built from them. The
 * emitters pass the write position from one to the next and share the JitEmitter, whose failed
 * flag turns later writes off while it is set. Slots are handed out by counters on the
 * CompiledFunction, so its temporary arrays must exist before code that needs a slot. The
 * qualification functions run the same emitters into a scratch buffer and look only at the failed
 * flag.
 */
#include "script/machine/jit_expr.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_operands.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_templates.h"
#include "script/run/call_records.h"
#include "script/run/condition_eval.h"
#include "script/script_records.h"

namespace {

constexpr int32_t X87_REGISTERS = 8;
// Size of the trial buffer in qualifies: a tree whose code needs more than 16384 bytes counts as
// not qualified.
constexpr int32_t QUALIFY_BUFFER = 16384;

int32_t put(JitEmitter& e, int32_t pos, JitTemplateId id, std::initializer_list<uint64_t> operands)
{
    if (e.failed) {
        return pos;
    }
    const int32_t length = jitTemplateLength(id);
    if (length < 0 || pos < 0 || pos + length > e.capacity) {
        e.failed = true;
        return pos;
    }
    return pos + jitEmitTemplate(e.function, e.out + pos, id, operands);
}

int32_t fail(JitEmitter& e, int32_t pos)
{
    e.failed = true;
    return pos;
}

// Bump allocation at generation time: the slot's address is built into the code, and floatTop
// alone says which slots are free. The taker gives the slot back by lowering floatTop; a released
// slot may be reused by code emitted later, so the template that reads it must be emitted first.
float* takeFloat(JitEmitter& e)
{
    CompiledFunction* f = e.function;
    if (f->floatTemps == nullptr || f->floatTop < 0 || f->floatTop >= FUNCTION_TEMP_COUNT) {
        e.failed = true;
        return nullptr;
    }
    return &f->floatTemps[f->floatTop++];
}

int32_t* takeInt(JitEmitter& e)
{
    CompiledFunction* f = e.function;
    if (f->intTemps == nullptr || f->intTop < 0 || f->intTop >= FUNCTION_TEMP_COUNT) {
        e.failed = true;
        return nullptr;
    }
    return &f->intTemps[f->intTop++];
}

// A leaf pointer aimed at the node's own index marks a literal, whose value can be built into the
// code. Any other int leaf is a cell outside that field and is read when the code runs.
bool ownIntConstant(const ExprNode* node)
{
    return node->intLeaf == &node->index;
}

bool ownFloatConstant(const ExprNode* node)
{
    return node->floatLeaf == &node->floatConst;
}


// Stack bookkeeping of the register-stack form; no tree may need more than the eight registers.
bool push(JitEmitter& e)
{
    // This is generation-time counting; the load itself is the template emitted next. At depth 8
    // the sum is 9 and the tree fails, since a ninth load would overflow the x87 stack at run
    // time.
    if (e.stackDepth + 1 > X87_REGISTERS) {
        e.failed = true;
        return false;
    }
    e.stackDepth += 1;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Elements and members

// Element access of a node, or family ELEMENT_NONE when generated code has no checked form for it:
// built-in rows and two-dimensional arrays have no count cell, borrowed texts (count -1) end at their
// terminator, parameter structs and nested fields have no fixed layout here.
}  // namespace

// Collects the addresses an element template needs: the data or the cell pointing to it, the cell
// with the element count, and for struct members the stride. They are fixed while generating, yet
// the count is passed by address, so the index check compares with the count of the moment. Each
// rejected case returns with family still ELEMENT_NONE, which makes the emitters fail the tree.
ElementAccess jitElementAccess(CompiledFunction* function, const ExprNode* node)
{
    ElementAccess a{};
    a.family = ELEMENT_NONE;
    if (node->next == nullptr) {
        return a;
    }
    switch (node->kind) {
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_PARAM:
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_PARAM: {
        // Works because the enum places the int element kinds below the float ones; it holds for
        // the six kinds handled in this case.
        const bool isInt = node->kind <= EXPR_INT_ELEMENT_PARAM;
        const char letter = isInt ? jitVariableLetter(node->kind, EXPR_INT_ELEMENT_LOCAL, EXPR_INT_ELEMENT_GLOBAL)
                                  : jitVariableLetter(node->kind, EXPR_FLOAT_ELEMENT_LOCAL, EXPR_FLOAT_ELEMENT_GLOBAL);
        ScriptVariable* v = operandVariable(function, letter, node->index);
        if (v == nullptr) {
            return a;
        }
        // For a parameter, base is the address of the data pointer rather than of the data,
        // because the pointer is bound by the call and read when the code runs. That is also why
        // it is not tested for null here, while a variable's storage must already exist and have a
        // count.
        a.parameter = letter == 'P';
        if (!a.parameter) {
            const void* data = isInt ? static_cast<const void*>(v->intData) : static_cast<const void*>(v->floatData);
            if (data == nullptr || v->count <= 0 || v->count2 > 1) {
                return a;
            }
            a.base = jitAddress(data);
        } else {
            a.base = isInt ? jitAddress(&v->intData) : jitAddress(&v->floatData);
        }
        a.variable = v;
        a.count = &v->count;
        a.family = isInt ? ELEMENT_INT : ELEMENT_FLOAT;
        return a;
    }
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL: {
        ScriptVariable* v = operandVariable(function, jitVariableLetter(node->kind, EXPR_CHAR_LOCAL, EXPR_CHAR_GLOBAL), node->index);
        // A count of 0 or less is turned away here, which covers the borrowed texts with -1. The
        // base below is again the address of the pointer, so a text whose storage is replaced is
        // still found.
        if (v == nullptr || v->text == nullptr || v->count <= 0) {
            return a;
        }
        a.variable = v;
        a.parameter = true;
        a.count = &v->count;
        a.base = jitAddress(&v->text);
        a.family = ELEMENT_CHAR;
        return a;
    }
    case EXPR_INT_FIELD_LOCAL:
    case EXPR_INT_FIELD_GLOBAL:
    case EXPR_FLOAT_FIELD_LOCAL:
    case EXPR_FLOAT_FIELD_GLOBAL: {
        const bool isFloat = node->kind == EXPR_FLOAT_FIELD_LOCAL || node->kind == EXPR_FLOAT_FIELD_GLOBAL;
        const char letter = node->kind == EXPR_INT_FIELD_LOCAL || node->kind == EXPR_FLOAT_FIELD_LOCAL ? 'V' : 'G';
        ScriptVariable* v = operandVariable(function, letter, node->index);
        const StructType* type = v != nullptr ? operandStructType(function, v) : nullptr;
        // The member must exist, have the field kind the node expects and lie in storage present
        // now. A sizeBytes below 4 would make a record of zero words, so no stride could be
        // formed.
        if (type == nullptr || v->intData == nullptr || node->member < 0 || node->member >= type->count ||
            type->fieldKind[node->member] != (isFloat ? FIELD_FLOAT : FIELD_INT) || v->elements <= 0 ||
            type->sizeBytes < 4) {
            return a;
        }
        // count is in bytes here, so 10 records of 12 bytes need 30 words and a count of at least
        // 120. The 64-bit product cannot wrap for large element counts.
        const int64_t words = static_cast<int64_t>(v->elements) * (type->sizeBytes / 4);
        const int32_t offset = type->offsetWords[node->member];
        if (offset < 0 || offset >= type->sizeBytes / 4 || words > v->count / 4) {
            return a;
        }
        a.variable = v;
        a.count = &v->elements;
        a.floatMember = isFloat;
        // Rounded down to whole words to match the word offsets: 14 bytes give a stride of 12.
        // memberAddress is the member in record 0, so the member of record i lies at memberAddress
        // + i * recordBytes.
        a.recordBytes = type->sizeBytes / 4 * 4;
        a.memberAddress = jitAddress(v->intData + offset);
        a.family = ELEMENT_MEMBER;
        return a;
    }
    default:
        return a;
    }
}

namespace {

// The address of an int holding the index: the index node's int leaf, or an int slot the integer
// form computes it into (released with `release`).
int32_t indexAddress(JitEmitter& e, int32_t pos, const ExprNode* index, uint64_t& address)
{
    if (index->intLeaf != nullptr) {
        address = jitAddress(index->intLeaf);
        return pos;
    }
    // The slot stays taken on return; the calling emitter gives it back when it restores intTop,
    // after its element template has read the index. If the index tree fails before a slot is
    // taken, the address becomes 0, but e.failed keeps it from being written into code.
    int32_t* slot = nullptr;
    pos = emitIntTree(e, pos, index, nullptr, &slot);
    address = jitAddress(slot);
    return pos;
}

// ---------------------------------------------------------------------------------------------
// Maths

bool isApproximation(char letter)
{
    return letter == 'Q' || letter == 'R' || letter == 'Z' || letter == 'W';
}

// Cells of the spare area used by the maths code: the float an int argument is rounded into, and
// the argument cell of a routine call.
float* spareFloat(CompiledFunction* f, int32_t i)
{
    // The byte area is viewed as floats: cell 0 is bytes 0 to 3, where pushArgument rounds an int,
    // and cell 1 is bytes 4 to 7, where routineCall puts the argument it passes by address.
    return reinterpret_cast<float*>(f->spareTemps) + i;
}

// This and the wrappers after it give the routines one shape that the float handler call can use:
// a fixed calling convention and a single pointer, here to the argument cell instead of argument
// records. The routine is looked up by letter on each call.
float YUB_MSABI jitMathsCosine(const float* x)
{
    return mathsRoutineOfLetter('q')(*x);
}

float YUB_MSABI jitMathsQuickCosine(const float* x)
{
    return mathsRoutineOfLetter('Q')(*x);
}

float YUB_MSABI jitMathsQuickSine(const float* x)
{
    return mathsRoutineOfLetter('R')(*x);
}

float YUB_MSABI jitMathsFastCosine(const float* x)
{
    return mathsRoutineOfLetter('Z')(*x);
}

float YUB_MSABI jitMathsFastSine(const float* x)
{
    return mathsRoutineOfLetter('W')(*x);
}

float YUB_MSABI jitMathsSine(const float* x)
{
    return mathsRoutineOfLetter('r')(*x);
}

float YUB_MSABI jitMathsTangent(const float* x)
{
    return mathsRoutineOfLetter('S')(*x);
}

// Sines, cosines and the tangent call the tree evaluator's routines: the x87 instructions reduce
// large arguments differently, and the approximations' integer step cannot follow an argument
// beyond the int range or an infinite one. Argument on st0, which must be the only register in use;
// result on st0.
int32_t routineCall(JitEmitter& e, int32_t pos, char letter)
{
    CompiledFunction* f = e.function;
    // The argument is popped into memory before the call, so with a depth of exactly 1 the routine
    // starts with an empty register stack. With more, live values would sit under the call, and
    // the form is refused. The result comes back on st0, which is why the depth count is not
    // touched.
    if (f->spareTemps == nullptr || e.stackDepth != 1) {
        return fail(e, pos);
    }
    const void* routine = nullptr;
    switch (letter) {
    case 'q':
        routine = reinterpret_cast<const void*>(&jitMathsCosine);
        break;
    case 'r':
        routine = reinterpret_cast<const void*>(&jitMathsSine);
        break;
    case 'Q':
        routine = reinterpret_cast<const void*>(&jitMathsQuickCosine);
        break;
    case 'R':
        routine = reinterpret_cast<const void*>(&jitMathsQuickSine);
        break;
    case 'Z':
        routine = reinterpret_cast<const void*>(&jitMathsFastCosine);
        break;
    case 'W':
        routine = reinterpret_cast<const void*>(&jitMathsFastSine);
        break;
    // Reached with S: maths lets no other unlisted letter through and handles U and Y itself, and
    // emitStackTree rejects S.
    default:
        routine = reinterpret_cast<const void*>(&jitMathsTangent);
        break;
    }
    const uint64_t cell = jitAddress(spareFloat(f, 1));
    pos = put(e, pos, JIT_FLOAT_POP, {cell});
    return emitFloatHandlerCall(e, pos, routine, spareFloat(f, 1));
}

// Pushes a maths argument as the tree evaluator sees it: an int leaf rounded to float first.
int32_t pushArgument(JitEmitter& e, int32_t pos, const ExprNode* arg);

// ---------------------------------------------------------------------------------------------
// Calls

CompiledFunction* handlerCallee(JitEmitter& e, const ExprNode* node)
{
    // A handler may use the x87 unit itself: calls only with the register stack empty, also from an
    // index or argument computed while a register-stack value is live.
    if (!e.allowCalls || node->kind != EXPR_CALL || e.stackDepth != 0) {
        return nullptr;
    }
    CompiledFunction* callee = functionAt(e.function, node->index);
    // Variadic functions, those that copy strings back and parallel ones are left out: the
    // sequence built here just stores the arguments, calls and takes one result. A null return
    // makes the calling emitter fail the tree.
    if (callee == nullptr || callee->variadic || callee->copyBackStrings || callee->parallel) {
        return nullptr;
    }
    if (callee->nativeMode == NATIVE_INT && callee->intHandler != nullptr) {
        return callee;
    }
    if (callee->nativeMode == NATIVE_FLOAT && callee->floatHandler != nullptr) {
        return callee;
    }
    return nullptr;
}

// Arguments, then the handler call; an int result in eax, a float result on st0.
int32_t callHandler(JitEmitter& e, int32_t pos, CompiledFunction* callee, const ExprNode* node)
{
    pos = emitCallArguments(e, pos, callee, node->next);
    // Must be the same records emitCallArguments has just filled, hence the lookup with the same
    // list and callee; their address is what the handler receives.
    ScriptVariable* records = callArgumentRecords(e.function, node->next, callee);
    if (callee->nativeMode == NATIVE_INT) {
        return emitIntHandlerCall(e, pos, reinterpret_cast<const void*>(callee->intHandler), records);
    }
    return emitFloatHandlerCall(e, pos, reinterpret_cast<const void*>(callee->floatHandler), records);
}

JitTemplateId memBinary(uint8_t kind, bool leftInt, bool rightInt)
{
    // The four operand forms of an operation lie side by side in the template enum. A product of a
    // float and an int adds 2 + 0 and gets the FI form, JIT_MEM_MUL_II + 2. Any kind other than
    // EXPR_ADD and EXPR_MUL is taken as a division, so callers pass just those three.
    const int32_t base = kind == EXPR_ADD ? JIT_MEM_ADD_II : kind == EXPR_MUL ? JIT_MEM_MUL_II : JIT_MEM_DIV_II;
    // II, IF, FI, FF
    return static_cast<JitTemplateId>(base + (leftInt ? 0 : 2) + (rightInt ? 0 : 1));
}

int32_t maths(JitEmitter& e, int32_t pos, const ExprNode* node, float* D);

}  // namespace

bool jitAllocateTemps(CompiledFunction* function)
{
    if (function == nullptr) {
        return false;
    }
    // An array already present is kept, because code emitted earlier has its addresses built in.
    // After a partial failure the arrays that were obtained stay, and a later call tries again
    // just for the missing ones.
    if (function->conditionTemps == nullptr) {
        function->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
    }
    if (function->intTemps == nullptr) {
        function->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
    }
    if (function->floatTemps == nullptr) {
        function->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
    }
    if (function->spareTemps == nullptr) {
        function->spareTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_SPARE_TEMPS, 1));
    }
    return function->conditionTemps != nullptr && function->intTemps != nullptr && function->floatTemps != nullptr &&
           function->spareTemps != nullptr;
}

JitEmitter jitMakeEmitter(CompiledFunction* function, uint8_t* out, int32_t capacity)
{
    JitEmitter e{};
    e.function = function;
    e.out = out;
    e.capacity = capacity;
    // Starting out failed turns a missing function or buffer into an ordinary failure: put and the
    // three tree forms check the flag before they use either pointer.
    e.failed = function == nullptr || out == nullptr;
    e.stackDepth = 0;
    e.allowCalls = true;
    return e;
}

bool jitIsIntLeaf(const ExprNode* node)
{
    return node != nullptr && node->intLeaf != nullptr;
}

bool jitIsFloatLeaf(const ExprNode* node)
{
    // An int leaf takes precedence when both pointers are set, so no node counts as both kinds.
    return node != nullptr && node->intLeaf == nullptr && node->floatLeaf != nullptr;
}

// Prepares division by a literal as a multiplication and a shift. For 7, bits is 3, shift 34 and
// the multiplier floor(2^34 / 7) + 1 = 2454267027; dividing 20 then gives 20 * 2454267027 >> 34 =
// 2. For -7 the same numbers are returned with negative set. The multiplier stays below 2^32,
// since 2^bits is less than twice the magnitude.
JitConstantDivisor jitConstantDivisor(const ExprNode* r)
{
    // 0, -1 and INT32_MIN stay with the general division template; INT32_MIN also has no positive
    // counterpart, so the negation below would overflow.
    if (!jitIsIntLeaf(r) || r->intLeaf != &r->index || r->index == 0 || r->index == -1 || r->index == INT32_MIN) {
        return {false, false, 0, 0, 0};
    }
    const uint32_t magnitude = static_cast<uint32_t>(r->index < 0 ? -r->index : r->index);
    uint32_t bits = 0;
    while ((uint64_t{1} << bits) < magnitude) {
        ++bits;
    }
    const uint32_t shift = 31 + bits;  // at most 61
    return {true, r->index < 0, magnitude, ((uint64_t{1} << shift) / magnitude) + 1, shift};
}

// ---------------------------------------------------------------------------------------------
// Float memory form

int32_t emitFloatTree(JitEmitter& e, int32_t pos, const ExprNode* node, float* destination, float** where)
{
    // With a destination the result goes there; without one a slot is taken and reported through
    // where. That slot is still taken on return, so the caller must read it and then lower
    // floatTop.
    if (node == nullptr || e.failed) {
        return fail(e, pos);
    }
    CompiledFunction* f = e.function;
    float* D = destination != nullptr ? destination : takeFloat(e);
    if (D == nullptr) {
        return pos;
    }
    if (where != nullptr) {
        *where = D;
    }
    // Marked after the result slot was taken. Restoring these at the end frees what the operands
    // used but keeps the result's own slot.
    const int16_t after = f->floatTop;
    const int16_t intTop = f->intTop;
    const uint64_t d = jitAddress(D);

    if (jitIsIntLeaf(node)) {
        // A literal is converted now and stored as bits: 3 becomes the bits of 3.0f. A variable
        // has to be converted when the code runs.
        pos = ownIntConstant(node) ? put(e, pos, JIT_STORE_IMM, {d, jitFloatBits(static_cast<float>(node->index))})
                                   : put(e, pos, JIT_INT_TO_FLOAT, {jitAddress(node->intLeaf), d});
    } else if (jitIsFloatLeaf(node)) {
        pos = ownFloatConstant(node) ? put(e, pos, JIT_STORE_IMM, {d, jitFloatBits(node->floatConst)})
                                     : put(e, pos, JIT_FLOAT_COPY, {jitAddress(node->floatLeaf), d});
    } else {
        switch (node->kind) {
        case EXPR_ADD:
        case EXPR_MUL:
        case EXPR_DIV: {
            const ExprNode* l = node->left;
            const ExprNode* r = node->right;
            if (l == nullptr || r == nullptr) {
                return fail(e, pos);
            }
            if (jitIsIntLeaf(l) || jitIsFloatLeaf(l)) {
                const void* R = nullptr;
                bool rightInt = false;
                if (jitIsIntLeaf(r)) {
                    R = r->intLeaf;
                    rightInt = true;
                } else if (jitIsFloatLeaf(r)) {
                    R = r->floatLeaf;
                } else {
                    float* slot = nullptr;
                    pos = emitFloatTree(e, pos, r, nullptr, &slot);
                    --f->floatTop;  // read by the template below, released at once
                    R = slot;
                }
                const void* L = jitIsIntLeaf(l) ? static_cast<const void*>(l->intLeaf) : l->floatLeaf;
                pos = put(e, pos, memBinary(node->kind, jitIsIntLeaf(l), rightInt), {jitAddress(L), jitAddress(R), d});
            } else {
                // A computed left side is held in a slot while the right one is evaluated. A right
                // leaf is copied to a slot too, an int converted on the way, which is why the FF
                // form fits whatever the leaf types were.
                float* L = nullptr;
                float* R = nullptr;
                pos = emitFloatTree(e, pos, l, nullptr, &L);
                pos = emitFloatTree(e, pos, r, nullptr, &R);
                pos = put(e, pos, memBinary(node->kind, false, false), {jitAddress(L), jitAddress(R), d});
            }
            break;
        }
        // A chain of terms: the node's left starts the sum, each link's left is subtracted, and
        // the last link's right is added or subtracted by that link's kind. 8 - 3 - 2 + 4 puts 8
        // into A, subtracts 3 and 2 from two links, and adds 4 because the last link is EXPR_ADD,
        // leaving 7. Without links the node itself is the last, so its right is subtracted.
        case EXPR_SUB: {
            // The chain accumulates in a slot of its own: the destination may be read by a later link.
            float* A = destination != nullptr ? takeFloat(e) : D;
            if (A == nullptr || node->left == nullptr) {
                return fail(e, pos);
            }
            const uint64_t a = jitAddress(A);
            pos = emitFloatTree(e, pos, node->left, A, nullptr);
            const ExprNode* last = node;
            auto apply = [&](const ExprNode* x, bool add) {
                if (x == nullptr) {
                    e.failed = true;
                    return;
                }
                if (jitIsIntLeaf(x)) {
                    pos = put(e, pos, add ? JIT_MEM_ADD_FI : JIT_MEM_SUB_I, {a, jitAddress(x->intLeaf), a});
                } else if (jitIsFloatLeaf(x)) {
                    pos = put(e, pos, add ? JIT_MEM_ADD_FF : JIT_MEM_SUB_F, {a, jitAddress(x->floatLeaf), a});
                } else {
                    float* slot = nullptr;
                    pos = emitFloatTree(e, pos, x, nullptr, &slot);
                    // Released before the template that reads it is emitted, which works because
                    // put takes no slots; a long chain thus reuses the same slot.
                    --f->floatTop;
                    pos = put(e, pos, add ? JIT_MEM_ADD_FF : JIT_MEM_SUB_F, {a, jitAddress(slot), a});
                }
            };
            for (const ExprNode* link = node->next; link != nullptr && !e.failed; link = link->next) {
                apply(link->left, false);
                last = link;
            }
            apply(last->right, last->kind == EXPR_ADD);
            // With x at 2, x = 5 - x accumulated in x itself would store 5 and then subtract 5,
            // giving 0; in A it gives 3 and x is written once.
            if (A != D) {
                pos = put(e, pos, JIT_FLOAT_COPY, {a, d});
            }
            break;
        }
        case EXPR_REM: {
            if (f->intTop + 3 > FUNCTION_TEMP_COUNT || f->intTemps == nullptr) {
                return fail(e, pos);
            }
            // Three int slots in a row: k for the result, k + 1 and k + 2 for the operands. 7.9
            // and 3.2 become 7 and 3, and the remainder 1 is stored back as 1.0.
            int32_t* k = &f->intTemps[f->intTop];
            f->intTop = static_cast<int16_t>(f->intTop + 3);
            float* L = nullptr;
            float* R = nullptr;
            pos = emitFloatTree(e, pos, node->left, nullptr, &L);
            pos = emitFloatTree(e, pos, node->right, nullptr, &R);
            pos = put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(L), jitAddress(k + 1)});
            pos = put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(R), jitAddress(k + 2)});
            pos = put(e, pos, JIT_INT_REMAINDER, {jitAddress(k + 1), jitAddress(k + 2), jitAddress(k)});
            pos = put(e, pos, JIT_INT_TO_FLOAT, {jitAddress(k), d});
            break;
        }
        case EXPR_CALL: {
            CompiledFunction* callee = handlerCallee(e, node);
            if (callee == nullptr) {
                return fail(e, pos);
            }
            pos = callHandler(e, pos, callee, node);
            pos = callee->nativeMode == NATIVE_INT ? put(e, pos, JIT_MEM_INT_RESULT, {d})
                                                   : put(e, pos, JIT_FLOAT_POP, {d});
            break;
        }
        case EXPR_MATHS:
            pos = maths(e, pos, node, D);
            break;
        default: {
            const ElementAccess a = jitElementAccess(f, node);
            if (a.family == ELEMENT_NONE) {
                return fail(e, pos);
            }
            uint64_t I = 0;
            pos = indexAddress(e, pos, node->next, I);
            const uint64_t N = jitAddress(a.count);
            switch (a.family) {
            case ELEMENT_INT:
                pos = put(e, pos, a.parameter ? JIT_MEM_INT_PARAM_ELEMENT_CHECKED : JIT_MEM_INT_ELEMENT_CHECKED,
                          {I, N, a.base, d});
                break;
            case ELEMENT_FLOAT:
                pos = put(e, pos, a.parameter ? JIT_PARAM_ELEMENT_COPY_CHECKED : JIT_ELEMENT_COPY_CHECKED,
                          {I, N, a.base, d});
                break;
            case ELEMENT_CHAR:
                pos = put(e, pos, JIT_MEM_CHAR_ELEMENT_CHECKED, {I, N, a.base, d});
                break;
            default:
                pos = put(e, pos, a.floatMember ? JIT_MEM_FLOAT_MEMBER_INDEXED_CHECKED : JIT_MEM_INT_MEMBER_INDEXED_CHECKED,
                          {I, N, static_cast<uint64_t>(a.recordBytes), a.memberAddress, d});
                break;
            }
            break;
        }
        }
    }
    f->floatTop = after;
    f->intTop = intTop;
    return pos;
}

namespace {

int32_t maths(JitEmitter& e, int32_t pos, const ExprNode* node, float* D)
{
    if (node->text == nullptr || node->next == nullptr) {
        return fail(e, pos);
    }
    const char letter = node->text[0];
    if (!isApproximation(letter) && letter != 'q' && letter != 'r' && letter != 'S' && letter != 'U' && letter != 'Y') {
        return fail(e, pos);
    }
    // The argument on st0, the operation, the store.
    const int32_t depth = e.stackDepth;
    pos = pushArgument(e, pos, node->next);
    if (letter == 'U') {
        pos = put(e, pos, JIT_STK_ABS, {});
    } else if (letter == 'Y') {
        pos = put(e, pos, JIT_STK_SQRT, {});
    } else {
        // If a register was live when maths began, the argument makes the depth at least 2 and
        // routineCall fails, while the absolute value and the square root go on because they work
        // on st0 alone.
        pos = routineCall(e, pos, letter);
    }
    pos = put(e, pos, JIT_FLOAT_POP, {jitAddress(D)});
    e.stackDepth = depth;
    return pos;
}

int32_t pushArgument(JitEmitter& e, int32_t pos, const ExprNode* arg)
{
    CompiledFunction* f = e.function;
    if (arg == nullptr || f->spareTemps == nullptr) {
        return fail(e, pos);
    }
    if (jitIsIntLeaf(arg)) {
        // Loaded as an int the value would keep precision a float lacks: 16777217 has to enter as
        // 16777216, so it passes through a float cell first.
        const uint64_t cell = jitAddress(spareFloat(f, 0));
        pos = put(e, pos, JIT_INT_TO_FLOAT, {jitAddress(arg->intLeaf), cell});
        if (push(e)) {
            pos = put(e, pos, JIT_STK_FLOAT_LEAF, {cell});
        }
        return pos;
    }
    if (e.stackDepth == 0 && !jitIsFloatLeaf(arg)) {
        // Memory form: the argument through a slot, so that no register is live inside it.
        float* slot = nullptr;
        pos = emitFloatTree(e, pos, arg, nullptr, &slot);
        --f->floatTop;
        if (push(e)) {
            pos = put(e, pos, JIT_STK_FLOAT_LEAF, {jitAddress(slot)});
        }
        return pos;
    }
    return emitStackTree(e, pos, arg);
}

JitTemplateId stackOp(uint8_t kind, int32_t form)
{
    // form 0 int leaf, 1 float leaf, 2 popping
    switch (kind) {
    case EXPR_ADD:
        return form == 0 ? JIT_STK_ADD_I : form == 1 ? JIT_STK_ADD_F : JIT_STK_ADD_POP;
    case EXPR_SUB:
        return form == 0 ? JIT_STK_SUB_I : form == 1 ? JIT_STK_SUB_F : JIT_STK_SUB_POP;
    case EXPR_MUL:
        return form == 0 ? JIT_STK_MUL_I : form == 1 ? JIT_STK_MUL_F : JIT_STK_MUL_POP;
    default:
        return form == 0 ? JIT_STK_DIV_I : form == 1 ? JIT_STK_DIV_F : JIT_STK_DIV_POP;
    }
}

// Applies `kind` with the right operand x to st0.
int32_t stackApply(JitEmitter& e, int32_t pos, uint8_t kind, const ExprNode* x)
{
    if (x == nullptr) {
        return fail(e, pos);
    }
    if (jitIsIntLeaf(x)) {
        return put(e, pos, stackOp(kind, 0), {jitAddress(x->intLeaf)});
    }
    if (jitIsFloatLeaf(x)) {
        return put(e, pos, stackOp(kind, 1), {jitAddress(x->floatLeaf)});
    }
    // The operand ends on st0 with the left value beneath it; the popping form combines the two
    // into one, hence the depth goes down by one.
    pos = emitStackTree(e, pos, x);
    pos = put(e, pos, stackOp(kind, 2), {});
    --e.stackDepth;
    return pos;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Register-stack form

int32_t emitStackTree(JitEmitter& e, int32_t pos, const ExprNode* node)
{
    // On success the emitted code leaves one more value on st0 and stackDepth has grown by one.
    // For (a + b) * (c + d), a is loaded (depth 1), b added from memory, c loaded (depth 2), d
    // added, and the popping product returns to depth 1. After a failure stackDepth may have
    // stopped partway, so a caller that wants to go on must put it back.
    if (node == nullptr || e.failed) {
        return fail(e, pos);
    }
    CompiledFunction* f = e.function;
    const int16_t intTop = f->intTop;
    if (jitIsIntLeaf(node)) {
        if (push(e)) {
            pos = put(e, pos, JIT_STK_INT_LEAF, {jitAddress(node->intLeaf)});
        }
        return pos;
    }
    if (jitIsFloatLeaf(node)) {
        if (push(e)) {
            pos = put(e, pos, JIT_STK_FLOAT_LEAF, {jitAddress(node->floatLeaf)});
        }
        return pos;
    }
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_MUL:
    case EXPR_DIV:
        pos = emitStackTree(e, pos, node->left);
        pos = stackApply(e, pos, node->kind, node->right);
        break;
    case EXPR_SUB: {
        pos = emitStackTree(e, pos, node->left);
        const ExprNode* last = node;
        for (const ExprNode* link = node->next; link != nullptr && !e.failed; link = link->next) {
            pos = stackApply(e, pos, EXPR_SUB, link->left);
            last = link;
        }
        pos = stackApply(e, pos, last->kind == EXPR_ADD ? EXPR_ADD : EXPR_SUB, last->right);
        break;
    }
    case EXPR_REM: {
        if (f->intTemps == nullptr || f->intTop + 3 > FUNCTION_TEMP_COUNT) {
            return fail(e, pos);
        }
        int32_t* k = &f->intTemps[f->intTop];
        f->intTop = static_cast<int16_t>(f->intTop + 3);
        // The right side goes first so that the left one ends on st0: the first pop then fills k +
        // 1 with the left operand and the second k + 2 with the right, the order the remainder
        // template takes them in.
        pos = emitStackTree(e, pos, node->right);
        pos = emitStackTree(e, pos, node->left);
        pos = put(e, pos, JIT_INT_POP, {jitAddress(k + 1)});
        pos = put(e, pos, JIT_INT_POP, {jitAddress(k + 2)});
        e.stackDepth -= 2;
        pos = put(e, pos, JIT_INT_REMAINDER, {jitAddress(k + 1), jitAddress(k + 2), jitAddress(k)});
        if (push(e)) {
            pos = put(e, pos, JIT_STK_INT_LEAF, {jitAddress(k)});
        }
        break;
    }
    case EXPR_CALL: {
        // A handler may use the x87 unit itself: calls only with the register stack empty.
        CompiledFunction* callee = handlerCallee(e, node);
        if (callee == nullptr || e.stackDepth != 0 || f->intTemps == nullptr) {
            return fail(e, pos);
        }
        pos = callHandler(e, pos, callee, node);
        if (!push(e)) {
            return pos;
        }
        if (callee->nativeMode == NATIVE_INT) {
            // An int result in eax reaches the register stack through memory; the last int slot
            // serves as a fixed cell and is not taken. A float result is on st0 already and needs
            // no code, just the count above.
            pos = put(e, pos, JIT_STK_INT_RESULT, {jitAddress(&f->intTemps[FUNCTION_TEMP_COUNT - 1])});
        }
        break;
    }
    case EXPR_MATHS: {
        if (node->text == nullptr || node->next == nullptr) {
            return fail(e, pos);
        }
        const char letter = node->text[0];
        if (!isApproximation(letter) && letter != 'q' && letter != 'r' && letter != 'U' && letter != 'Y') {
            return fail(e, pos);  // the tangent has no register-stack form
        }
        const int32_t depth = e.stackDepth;
        // A routine letter needs the stack empty before its argument: sin(x) * 2 works, but in 2 *
        // sin(x) the 2 is already loaded, the depth reaches 2 and routineCall fails the tree. The
        // absolute value and the square root have no such condition.
        if (jitIsIntLeaf(node->next) || depth > 0) {
            pos = pushArgument(e, pos, node->next);
        } else {
            pos = emitStackTree(e, pos, node->next);
        }
        if (letter == 'U') {
            pos = put(e, pos, JIT_STK_ABS, {});
        } else if (letter == 'Y') {
            pos = put(e, pos, JIT_STK_SQRT, {});
        } else {
            pos = routineCall(e, pos, letter);
        }
        break;
    }
    default: {
        const ElementAccess a = jitElementAccess(f, node);
        if (a.family == ELEMENT_NONE) {
            return fail(e, pos);
        }
        uint64_t I = 0;
        // The index comes before the push, as its code may contain a handler call, which
        // handlerCallee accepts only at depth 0.
        pos = indexAddress(e, pos, node->next, I);
        if (!push(e)) {
            return pos;
        }
        const uint64_t N = jitAddress(a.count);
        switch (a.family) {
        case ELEMENT_INT:
            pos = put(e, pos, a.parameter ? JIT_STK_INT_PARAM_ELEMENT_CHECKED : JIT_STK_INT_ELEMENT_CHECKED, {I, N, a.base});
            break;
        case ELEMENT_FLOAT:
            pos = put(e, pos, a.parameter ? JIT_STK_FLOAT_PARAM_ELEMENT_CHECKED : JIT_STK_FLOAT_ELEMENT_CHECKED,
                      {I, N, a.base});
            break;
        case ELEMENT_CHAR: {
            // The float slot at floatTop serves as the conversion cell without being taken.
            if (f->floatTemps == nullptr || f->floatTop >= FUNCTION_TEMP_COUNT) {
                return fail(e, pos);
            }
            pos = put(e, pos, JIT_STK_CHAR_ELEMENT_CHECKED, {I, N, a.base, jitAddress(&f->floatTemps[f->floatTop])});
            break;
        }
        default:
            pos = put(e, pos, a.floatMember ? JIT_STK_FLOAT_MEMBER_INDEXED_CHECKED : JIT_STK_INT_MEMBER_INDEXED_CHECKED,
                      {I, N, static_cast<uint64_t>(a.recordBytes), a.memberAddress});
            break;
        }
        break;
    }
    }
    f->intTop = intTop;
    return pos;
}

// ---------------------------------------------------------------------------------------------
// Integer form

int32_t emitIntTree(JitEmitter& e, int32_t pos, const ExprNode* node, int32_t* destination, int32_t** where)
{
    // Follows the contract of emitFloatTree with int slots: the result slot outlives the call, the
    // operands' slots do not.
    if (node == nullptr || e.failed) {
        return fail(e, pos);
    }
    CompiledFunction* f = e.function;
    int32_t* D = destination != nullptr ? destination : takeInt(e);
    if (D == nullptr) {
        return pos;
    }
    if (where != nullptr) {
        *where = D;
    }
    const int16_t after = f->intTop;
    const int16_t floatTop = f->floatTop;
    const uint64_t d = jitAddress(D);

    // The address of an int holding x: its int leaf in place, or a slot it is computed into.
    auto operand = [&](const ExprNode* x) -> uint64_t {
        if (jitIsIntLeaf(x)) {
            return jitAddress(x->intLeaf);
        }
        // Stays taken until intTop is restored, so a first operand survives while the second is
        // computed.
        int32_t* slot = nullptr;
        pos = emitIntTree(e, pos, x, nullptr, &slot);
        return jitAddress(slot);
    };

    if (jitIsIntLeaf(node)) {
        pos = ownIntConstant(node) ? put(e, pos, JIT_STORE_IMM, {d, static_cast<uint32_t>(node->index)})
                                   : put(e, pos, JIT_INT_COPY, {jitAddress(node->intLeaf), d});
    } else if (jitIsFloatLeaf(node)) {
        pos = ownFloatConstant(node)
                  ? put(e, pos, JIT_STORE_IMM, {d, static_cast<uint32_t>(scriptFloatToInt(node->floatConst))})
                  : put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(node->floatLeaf), d});
    } else if (node->valueKind == EXPR_VALUE_FLOAT_PARTS && (node->kind == EXPR_ADD || node->kind == EXPR_SUB ||
                                                             node->kind == EXPR_MUL || node->kind == EXPR_DIV)) {
        // Float parts: computed as a float and truncated once, as the int tree evaluator does.
        float* slot = nullptr;
        // For 1.5 + 1.5 this gives 3, where truncating each part first would give 2.
        pos = emitFloatTree(e, pos, node, nullptr, &slot);
        pos = put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(slot), d});
    } else {
        switch (node->kind) {
        case EXPR_ADD:
        case EXPR_MUL: {
            const ExprNode* l = node->left;
            const ExprNode* r = node->right;
            if (l == nullptr || r == nullptr) {
                return fail(e, pos);
            }
            const bool add = node->kind == EXPR_ADD;
            const bool lLeaf = jitIsIntLeaf(l) || jitIsFloatLeaf(l);
            const bool rLeaf = jitIsIntLeaf(r) || jitIsFloatLeaf(r);
            if (lLeaf && rLeaf) {
                const bool li = jitIsIntLeaf(l);
                const bool ri = jitIsIntLeaf(r);
                JitTemplateId id = li && ri    ? (add ? JIT_INT_ADD_II : JIT_INT_MUL_II)
                                   : li        ? (add ? JIT_INT_ADD_IF : JIT_INT_MUL_IF)
                                   : ri        ? (add ? JIT_INT_ADD_FI : JIT_INT_MUL_FI)
                                               : (add ? JIT_INT_ADD_FF : JIT_INT_MUL_FF);
                const void* L = li ? static_cast<const void*>(l->intLeaf) : l->floatLeaf;
                const void* R = ri ? static_cast<const void*>(r->intLeaf) : r->floatLeaf;
                pos = put(e, pos, id, {jitAddress(L), jitAddress(R), d});
            } else if (jitIsIntLeaf(l) && treeIsIntArithmetic(r)) {
                // The other side writes no variable: the leaf is read in place.
                const uint64_t R = operand(r);
                pos = put(e, pos, add ? JIT_INT_ADD_II : JIT_INT_MUL_II, {jitAddress(l->intLeaf), R, d});
            } else {
                // The left value is copied before the right side runs, because the right side may
                // change the variable it came from. A right leaf can be read in place: no code
                // runs between the copy and the operation.
                int32_t* L = nullptr;
                int32_t* R = nullptr;
                pos = emitIntTree(e, pos, l, nullptr, &L);
                pos = jitIsIntLeaf(r) ? pos : emitIntTree(e, pos, r, nullptr, &R);
                const uint64_t right = R != nullptr ? jitAddress(R) : jitAddress(r->intLeaf);
                pos = put(e, pos, add ? JIT_INT_ADD_II : JIT_INT_MUL_II, {jitAddress(L), right, d});
            }
            break;
        }
        case EXPR_SUB: {
            // Accumulates in D: the integer form never writes a line's variable directly.
            int32_t* A = destination != nullptr ? takeInt(e) : D;
            if (A == nullptr) {
                return pos;
            }
            const uint64_t a = jitAddress(A);
            pos = emitIntTree(e, pos, node->left, A, nullptr);
            const ExprNode* last = node;
            for (const ExprNode* link = node->next; link != nullptr && !e.failed; link = link->next) {
                // The slot of each link is released once subtracted, so the chain's length does
                // not use up int slots.
                const int16_t top = f->intTop;
                const uint64_t x = link->left != nullptr ? operand(link->left) : (e.failed = true, 0);
                pos = put(e, pos, JIT_INT_SUB, {a, x, a});
                f->intTop = top;
                last = link;
            }
            if (last->right == nullptr) {
                return fail(e, pos);
            }
            const uint64_t x = operand(last->right);
            pos = put(e, pos, last->kind == EXPR_ADD ? JIT_INT_ADD_II : JIT_INT_SUB,
                      {a, x, a});
            if (A != D) {
                pos = put(e, pos, JIT_INT_COPY, {a, d});
            }
            break;
        }
        case EXPR_DIV:
        case EXPR_REM: {
            if (node->left == nullptr || node->right == nullptr) {
                return fail(e, pos);
            }
            const uint64_t L = operand(node->left);
            const JitConstantDivisor c = jitConstantDivisor(node->right);
            if (c.taken) {
                const bool divide = node->kind == EXPR_DIV;
                // A quotient needs the divisor's sign, a remainder its magnitude to multiply back:
                // 17 % 5 is 17 - 3 * 5 = 2. The sign is dropped for a remainder since the result
                // follows the dividend, so 17 % -5 is 2 as well.
                const uint32_t factor = divide ? static_cast<uint32_t>(c.negative ? -1 : 1) : c.magnitude;
                pos = put(e, pos, divide ? JIT_INT_DIV_CONST : JIT_INT_REMAINDER_CONST,
                          {L, c.multiplier, c.shift, factor, d});
                break;
            }
            const uint64_t R = operand(node->right);
            pos = put(e, pos, node->kind == EXPR_DIV ? JIT_INT_DIV : JIT_INT_REMAINDER, {L, R, d});
            break;
        }
        case EXPR_CALL: {
            CompiledFunction* callee = handlerCallee(e, node);
            if (callee == nullptr) {
                return fail(e, pos);
            }
            pos = callHandler(e, pos, callee, node);
            pos = callee->nativeMode == NATIVE_INT ? put(e, pos, JIT_INT_RESULT, {d}) : put(e, pos, JIT_INT_POP, {d});
            break;
        }
        default: {
            const ElementAccess a = jitElementAccess(f, node);
            if (a.family == ELEMENT_NONE) {
                return fail(e, pos);
            }
            uint64_t I = 0;
            pos = indexAddress(e, pos, node->next, I);
            const uint64_t N = jitAddress(a.count);
            switch (a.family) {
            case ELEMENT_INT:
                // These are the templates the float form uses for float elements: source and
                // destination have the same type, so four bytes are moved without conversion.
                pos = put(e, pos, a.parameter ? JIT_PARAM_ELEMENT_COPY_CHECKED : JIT_ELEMENT_COPY_CHECKED, {I, N, a.base, d});
                break;
            case ELEMENT_FLOAT:
                pos = put(e, pos, a.parameter ? JIT_INT_FLOAT_PARAM_ELEMENT_CHECKED : JIT_INT_FLOAT_ELEMENT_CHECKED,
                          {I, N, a.base, d});
                break;
            case ELEMENT_CHAR:
                pos = put(e, pos, JIT_INT_CHAR_ELEMENT_CHECKED, {I, N, a.base, d});
                break;
            default:
                pos = put(e, pos, a.floatMember ? JIT_INT_FLOAT_MEMBER_INDEXED_CHECKED : JIT_INT_INT_MEMBER_INDEXED_CHECKED,
                          {I, N, static_cast<uint64_t>(a.recordBytes), a.memberAddress, d});
                break;
            }
            break;
        }
        }
    }
    f->intTop = after;
    f->floatTop = floatTop;
    return pos;
}

// ---------------------------------------------------------------------------------------------
// Conditions and calls

int32_t emitCondition(JitEmitter& e, int32_t pos, const ExprNode* node, bool top)
{
    if (node == nullptr || e.failed) {
        return fail(e, pos);
    }
    CompiledFunction* f = e.function;
    const int16_t c = f->conditionTop;
    // Cell c takes this node's result; c + 1 and c + 2 belong to its two sides. The left side,
    // nested at c + 1, may use the cells above it, since the right side writes c + 2 after the
    // left result in c + 1 is final. A comparison is held to the same room check though it uses
    // just c.
    if (f->conditionTemps == nullptr || c < 0 || c + 3 > FUNCTION_CONDITION_TEMPS) {
        return fail(e, pos);
    }
    // Both sides are always evaluated: a built-in call with effects would run where the tree
    // evaluator skips it.
    const bool allowCalls = e.allowCalls;
    // While this is off handlerCallee turns calls away, so a condition containing one fails; the
    // caller's setting is put back at the end.
    e.allowCalls = false;
    const uint64_t R = jitAddress(&f->conditionTemps[c]);
    const int16_t intTop = f->intTop;
    switch (node->kind) {
    case EXPR_AND:
    case EXPR_OR:
        f->conditionTop = static_cast<int16_t>(c + 1);
        pos = emitCondition(e, pos, node->left, false);
        f->conditionTop = static_cast<int16_t>(c + 2);
        pos = emitCondition(e, pos, node->right, false);
        pos = put(e, pos, node->kind == EXPR_AND ? JIT_COND_AND : JIT_COND_OR,
                  {jitAddress(&f->conditionTemps[c + 1]), jitAddress(&f->conditionTemps[c + 2]), R});
        f->conditionTop = c;
        break;
    case EXPR_EQUAL:
    case EXPR_GREATER_EQUAL:
    case EXPR_LESS_EQUAL:
    case EXPR_GREATER:
    case EXPR_LESS:
    case EXPR_NOT_EQUAL: {
        const ExprNode* l = node->left;
        const ExprNode* r = node->right;
        if (l == nullptr || r == nullptr) {
            pos = fail(e, pos);
            break;
        }
        // Template order of the six: ==, >=, <=, >, <, != as the kinds 32 to 37.
        const int32_t which = node->kind - EXPR_EQUAL;
        // Two int-valued sides are compared as ints: as single-precision floats 16777217 and
        // 16777216 would count as equal.
        if (treeIsIntValued(l) && treeIsIntValued(r)) {
            // A literal on the right is built into the template. For x > 5 the offset is 35 - 32 =
            // 3, which picks the fourth of the six forms.
            if (jitIsIntLeaf(l) && jitIsIntLeaf(r) && ownIntConstant(r)) {
                pos = put(e, pos, static_cast<JitTemplateId>(JIT_COND_INT_IMM_EQ + which),
                          {jitAddress(l->intLeaf), static_cast<uint32_t>(r->index), R});
            } else {
                int32_t* L = nullptr;
                int32_t* Q = nullptr;
                uint64_t la = 0;
                uint64_t qa = 0;
                if (jitIsIntLeaf(l)) {
                    la = jitAddress(l->intLeaf);
                } else {
                    pos = emitIntTree(e, pos, l, nullptr, &L);
                    la = jitAddress(L);
                }
                if (jitIsIntLeaf(r)) {
                    qa = jitAddress(r->intLeaf);
                } else {
                    pos = emitIntTree(e, pos, r, nullptr, &Q);
                    qa = jitAddress(Q);
                }
                pos = put(e, pos, static_cast<JitTemplateId>(JIT_COND_INT_EQ + which), {la, qa, R});
            }
        } else {
            const int32_t depth = e.stackDepth;
            // Kept for the second attempt, which is emitted from start and so overwrites what the
            // failed one left in the buffer.
            const int32_t start = pos;
            const int16_t floatTop = f->floatTop;
            pos = emitStackTree(e, pos, l);
            pos = emitStackTree(e, pos, r);
            // Clearing the flag hides no older error, since this function returned at the top if
            // one was set. The depth and both counters go back as well, because the failed attempt
            // may have stopped halfway.
            if (e.failed) {
                // Sides without a register-stack form (a routine call under a live value, too deep):
                // through float slots, then both loaded.
                e.failed = false;
                e.stackDepth = depth;
                f->intTop = intTop;
                f->floatTop = floatTop;
                float* L = nullptr;
                float* Q = nullptr;
                pos = emitFloatTree(e, start, l, nullptr, &L);
                pos = emitFloatTree(e, pos, r, nullptr, &Q);
                f->floatTop = floatTop;
                if (push(e) && push(e)) {
                    pos = put(e, pos, JIT_STK_FLOAT_LEAF, {jitAddress(L)});
                    pos = put(e, pos, JIT_STK_FLOAT_LEAF, {jitAddress(Q)});
                }
            }
            static constexpr JitTemplateId floatForms[] = {JIT_COND_FLOAT_EQ, JIT_COND_FLOAT_GE, JIT_COND_FLOAT_LE,
                                                           JIT_COND_FLOAT_GT, JIT_COND_FLOAT_LT, JIT_COND_FLOAT_NE};
            pos = put(e, pos, floatForms[which], {R});
            e.stackDepth = depth;
        }
        break;
    }
    default:
        pos = fail(e, pos);
        break;
    }
    f->intTop = intTop;
    e.allowCalls = allowCalls;
    if (top) {
        // Reads cell 0, so a top-level condition has to start with conditionTop at 0, as
        // resetTemps leaves it; otherwise its result would be in another cell.
        pos = put(e, pos, JIT_COND_RESULT, {jitAddress(&f->conditionTemps[0])});
    }
    return pos;
}

int32_t emitCallArguments(JitEmitter& e, int32_t pos, CompiledFunction* callee, const ExprNode* arguments)
{
    if (callee == nullptr) {
        return fail(e, pos);
    }
    CompiledFunction* f = e.function;
    ScriptVariable* records = callArgumentRecords(f, arguments, callee);
    int32_t i = 0;
    for (const ExprNode* arg = arguments; arg != nullptr && !e.failed; arg = arg->next, ++i) {
        if (i >= SCRIPT_PARAM_COUNT) {
            return fail(e, pos);
        }
        ScriptVariable* p = &records[i];
        const int16_t intTop = f->intTop;
        const int16_t floatTop = f->floatTop;
        // The callee's records decide the form: the kind of record i, not the type of the
        // argument, picks int, float or struct binding.
        switch (p->kind) {
        case VAR_INT: {
            // The integer form: the tree tier binds int parameters with its int evaluator.
            int32_t* slot = nullptr;
            pos = emitIntTree(e, pos, arg->right, nullptr, &slot);
            pos = put(e, pos, JIT_INT_COPY, {jitAddress(slot), jitAddress(&p->intValue)});
            break;
        }
        case VAR_FLOAT: {
            float* slot = nullptr;
            pos = emitFloatTree(e, pos, arg->right, nullptr, &slot);
            pos = put(e, pos, JIT_FLOAT_COPY, {jitAddress(slot), jitAddress(&p->floatValue)});
            break;
        }
        case VAR_STRUCT: {
            const char* text = arg->text;
            // A struct argument is a bare variable: a letter and one byte holding the index plus
            // 128, so byte 131 means variable 3. Anything longer, such as a member or an
            // expression, fails.
            if (text == nullptr || std::strlen(text) != 2 || (text[0] != 'V' && text[0] != 'G')) {
                return fail(e, pos);
            }
            ScriptVariable* v = operandVariable(f, text[0], static_cast<uint8_t>(text[1]) - 128);
            if (v == nullptr || v->kind != VAR_STRUCT) {
                return fail(e, pos);
            }
            // By reference: the data pointers at generation time.
            pos = put(e, pos, JIT_CALL_STORE_POINTER, {jitAddress(&p->floatData), jitAddress(v->floatData)});
            pos = put(e, pos, JIT_CALL_STORE_POINTER, {jitAddress(&p->intData), jitAddress(v->intData)});
            // The record also takes over the kind and struct type of the argument, because the
            // pointers alone do not tell the layout.
            pos = put(e, pos, JIT_STORE_IMM, {jitAddress(&p->kind), static_cast<uint32_t>(v->kind)});
            pos = put(e, pos, JIT_STORE_IMM, {jitAddress(&p->structType), static_cast<uint32_t>(v->structType)});
            break;
        }
        default:
            // Texts and other kinds need the executor's binding.
            return fail(e, pos);
        }
        // Each value is in its record by now, so its slots are free for the next argument.
        f->intTop = intTop;
        f->floatTop = floatTop;
    }
    return pos;
}

int32_t emitIntHandlerCall(JitEmitter& e, int32_t pos, const void* handler, const void* records)
{
#if defined(__i386__)
    // On x86 the call goes through jitHandlerGate, which gets the handler's address, so that the
    // routine does not run at single precision.
    return put(e, pos, JIT_CALL_INT_HANDLER,
               {jitAddress(handler), jitAddress(records), jitAddress(reinterpret_cast<const void*>(&jitHandlerGate))});
#else
    return put(e, pos, JIT_CALL_INT_HANDLER, {jitAddress(handler), jitAddress(records)});
#endif
}

int32_t emitFloatHandlerCall(JitEmitter& e, int32_t pos, const void* handler, const void* records)
{
#if defined(__i386__)
    // The result comes back on st0 already.
    return put(e, pos, JIT_CALL_FLOAT_HANDLER,
               {jitAddress(handler), jitAddress(records), jitAddress(reinterpret_cast<const void*>(&jitHandlerGate))});
#else
    return put(e, pos, JIT_CALL_FLOAT_HANDLER,
               {jitAddress(handler), jitAddress(records), jitAddress(&e.function->floatReturnCell)});
#endif
}

int32_t emitIntValue(JitEmitter& e, int32_t pos, const ExprNode* node, int32_t** where)
{
    if (node == nullptr) {
        return fail(e, pos);
    }
    // Int arithmetic and float leaves have a direct int form. Any other tree is computed in floats
    // and converted once at the end, so fractions count until then.
    if (treeIsIntArithmetic(node) || jitIsFloatLeaf(node)) {
        return emitIntTree(e, pos, node, nullptr, where);
    }
    CompiledFunction* f = e.function;
    // Taken before the float tree so that the mark read next keeps it while the other int slots
    // are released.
    int32_t* D = takeInt(e);
    if (D == nullptr) {
        return pos;
    }
    const int16_t after = f->intTop;
    const int16_t floatTop = f->floatTop;
    float* slot = nullptr;
    pos = emitFloatTree(e, pos, node, nullptr, &slot);
    pos = put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(slot), jitAddress(D)});
    f->intTop = after;
    f->floatTop = floatTop;
    if (where != nullptr) {
        *where = D;
    }
    return pos;
}

// ---------------------------------------------------------------------------------------------
// Plain assignments

namespace {

// Steps shared by both forms: a leaf source. Returns true when it handled the source.
bool leafAssignment(JitEmitter& e, int32_t& pos, int32_t* intCell, float* floatCell, const ExprNode* s)
{
    const uint64_t t = intCell != nullptr ? jitAddress(intCell) : jitAddress(floatCell);
    if (jitIsIntLeaf(s)) {
        if (intCell != nullptr) {
            pos = ownIntConstant(s) ? put(e, pos, JIT_STORE_IMM, {t, static_cast<uint32_t>(s->index)})
                                    : put(e, pos, JIT_INT_COPY, {jitAddress(s->intLeaf), t});
        } else {
            pos = ownIntConstant(s) ? put(e, pos, JIT_STORE_IMM, {t, jitFloatBits(static_cast<float>(s->index))})
                                    : put(e, pos, JIT_INT_TO_FLOAT, {jitAddress(s->intLeaf), t});
        }
        return true;
    }
    if (jitIsFloatLeaf(s)) {
        if (intCell != nullptr) {
            pos = ownFloatConstant(s)
                      ? put(e, pos, JIT_STORE_IMM, {t, static_cast<uint32_t>(scriptFloatToInt(s->floatConst))})
                      : put(e, pos, JIT_FLOAT_TO_INT, {jitAddress(s->floatLeaf), t});
        } else {
            pos = ownFloatConstant(s) ? put(e, pos, JIT_STORE_IMM, {t, jitFloatBits(s->floatConst)})
                                      : put(e, pos, JIT_FLOAT_COPY, {jitAddress(s->floatLeaf), t});
        }
        return true;
    }
    return false;
}

// An int-valued tree for a float target: computed exactly in ints, then converted once, as the
// trees assign it (through floats, ints beyond 2^24 would round at every step).
int32_t intValuedFloatAssignment(JitEmitter& e, int32_t pos, float* floatCell, const ExprNode* source)
{
    // 16777216 + 1 - 1 stays 16777216 in ints; through float slots the sum would round back to
    // 16777216 and the result would be 16777215.
    int32_t* slot = nullptr;
    pos = emitIntTree(e, pos, source, nullptr, &slot);
    return put(e, pos, JIT_INT_TO_FLOAT, {jitAddress(slot), jitAddress(floatCell)});
}

int32_t intAssignment(JitEmitter& e, int32_t pos, int32_t* intCell, const ExprNode* source)
{
    // Int arithmetic whose last step reads its operands before it writes: straight into the
    // variable, no copy (its other steps work in temporaries).
    if ((source->kind == EXPR_ADD || source->kind == EXPR_MUL || source->kind == EXPR_DIV ||
         source->kind == EXPR_REM) &&
        source->valueKind != EXPR_VALUE_FLOAT_PARTS && treeIsIntArithmetic(source)) {
        // For x = x * 2 + x the product goes to a slot and the final addition reads x before it
        // writes it. Differences are missing from the list above: with a destination they would
        // accumulate in a slot and copy it anyway.
        return emitIntTree(e, pos, source, intCell, nullptr);
    }
    int32_t* slot = nullptr;
    pos = emitIntValue(e, pos, source, &slot);
    return put(e, pos, JIT_INT_COPY, {jitAddress(slot), jitAddress(intCell)});
}

}  // namespace

int32_t emitAssignment(JitEmitter& e, int32_t pos, int32_t* intCell, float* floatCell, const ExprNode* source)
{
    // True when both cells are given or neither is: exactly one target is required.
    if (source == nullptr || (intCell == nullptr) == (floatCell == nullptr)) {
        return fail(e, pos);
    }
    if (leafAssignment(e, pos, intCell, floatCell, source)) {
        return pos;
    }
    if (intCell != nullptr) {
        return intAssignment(e, pos, intCell, source);
    }
    if (treeIsIntValued(source)) {
        return intValuedFloatAssignment(e, pos, floatCell, source);
    }
    // The tree may write the variable directly, since the template that stores the result comes
    // last and a chain keeps its sum in a slot of its own.
    return emitFloatTree(e, pos, source, floatCell, nullptr);
}

int32_t emitStackAssignment(JitEmitter& e, int32_t pos, int32_t* intCell, float* floatCell, const ExprNode* source)
{
    if (source == nullptr || (intCell == nullptr) == (floatCell == nullptr)) {
        return fail(e, pos);
    }
    if (leafAssignment(e, pos, intCell, floatCell, source)) {
        return pos;
    }
    if (intCell != nullptr) {
        return intAssignment(e, pos, intCell, source);
    }
    if (treeIsIntValued(source)) {
        return intValuedFloatAssignment(e, pos, floatCell, source);
    }
    pos = emitStackTree(e, pos, source);
    pos = put(e, pos, JIT_FLOAT_POP, {jitAddress(floatCell)});
    --e.stackDepth;
    return pos;
}

// ---------------------------------------------------------------------------------------------
// Qualification

namespace {

template <typename Emit>
bool qualifies(CompiledFunction* function, Emit emit)
{
    if (function == nullptr) {
        return false;
    }
    // The bytes are thrown away. One buffer per thread lets threads test trees at the same time
    // and keeps 16 KB off the call stack.
    static thread_local uint8_t scratch[QUALIFY_BUFFER];
    // The slots must exist for a trial to get past the take functions; they stay with the function
    // afterwards.
    if (!jitAllocateTemps(function)) {
        return false;
    }
    const int16_t c = function->conditionTop;
    const int16_t i = function->intTop;
    const int16_t f = function->floatTop;
    // The trial runs the real emitters, so the answer holds for the same starting point: an empty
    // register stack, calls allowed and the counters as they are now. The counters are then put
    // back as though nothing had been emitted.
    JitEmitter e = jitMakeEmitter(function, scratch, QUALIFY_BUFFER);
    emit(e);
    function->conditionTop = c;
    function->intTop = i;
    function->floatTop = f;
    return !e.failed;
}

}  // namespace

bool jitFloatTreeQualifies(CompiledFunction* function, const ExprNode* node)
{
    return qualifies(function, [&](JitEmitter& e) { emitFloatTree(e, 0, node, nullptr, nullptr); });
}

bool jitStackTreeQualifies(CompiledFunction* function, const ExprNode* node)
{
    return qualifies(function, [&](JitEmitter& e) { emitStackTree(e, 0, node); });
}

bool jitIntTreeQualifies(CompiledFunction* function, const ExprNode* node)
{
    return qualifies(function, [&](JitEmitter& e) { emitIntTree(e, 0, node, nullptr, nullptr); });
}

bool jitConditionQualifies(CompiledFunction* function, const ExprNode* node)
{
    // Tested as a top-level condition, so the closing template is part of the trial as well.
    return qualifies(function, [&](JitEmitter& e) { emitCondition(e, 0, node, true); });
}
