/*
 * Translates expression trees and assignment lines into bytecode instructions whose operands are
 * raw addresses. Leaves are used where they live; computed subtrees go into the owner function's
 * temporaries, which are taken in stack order and given back once the parent has used them. The
 * int and float builders call each other, so conversions appear where a subtree of one type feeds
 * the other. A tree without a matching instruction marks the block incomplete, and such a block
 * must not be run. buildAssignment handles whole lines: it resets the temporaries, picks the store
 * form and tells whether a handler must finish the line.
 */
#include "script/bytecode/bytecode_builder.h"

#include <cstdlib>
#include <cstring>

#include "script/bytecode/bytecode_optimiser.h"
#include "script/compile/compile_errors.h"
#include "script/compile/name_lookups.h"
#include "script/compile/struct_type.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/call_records.h"
#include "script/run/condition_eval.h"
#include "script/run/tree_eval.h"
#include "script/script_records.h"

namespace {

// ---- operands ----

enum class SideKind { Computed, Int, Float };

// One operand as its parent sees it: an int cell, a float cell, or a subtree that needs code
// first. address() and value() need one of the two leaf kinds, since a computed side has no cell
// and its node may be null.
struct Side {
    SideKind kind;
    bool literal;  // the leaf points at the constant inside its own node
    ExprNode* node;

    bool isInt() const { return kind == SideKind::Int; }
    bool isFloat() const { return kind == SideKind::Float; }
    bool computed() const { return kind == SideKind::Computed; }
    void* address() const
    {
        return kind == SideKind::Int ? static_cast<void*>(node->intLeaf) : static_cast<void*>(node->floatLeaf);
    }
    // Reads the cell while the code is being built, so it fits literals only; a variable would be
    // frozen at its content of that moment.
    BytecodeLiteral value() const
    {
        BytecodeLiteral k{};
        if (kind == SideKind::Int) {
            k.i = *node->intLeaf;
        } else {
            k.f = *node->floatLeaf;
        }
        return k;
    }
};

// An int leaf wins over a float leaf. A leaf is a literal when it points into its own node, at
// index for ints and at floatConst for floats; any other address is a cell whose content is read
// at run time. A null node comes out as computed, so that the value builder it is passed on to
// reports the missing tree.
Side classify(ExprNode* node)
{
    if (node != nullptr && node->intLeaf != nullptr) {
        return Side{SideKind::Int, node->intLeaf == &node->index, node};
    }
    if (node != nullptr && node->floatLeaf != nullptr) {
        return Side{SideKind::Float, node->floatLeaf == &node->floatConst, node};
    }
    return Side{SideKind::Computed, false, node};
}

// Building often carries on after this mark, so later instructions may have null operands; the
// mark is what keeps them from being run.
void markIncomplete(BytecodeBlock* block)
{
    block->incomplete = 1;
}

bool missingTree(BytecodeBlock* block, const ExprNode* node)
{
    if (node != nullptr) {
        return false;
    }
    reportCompileError(BYTECODE_MISSING_TREE_MESSAGE, "");
    markIncomplete(block);
    return true;
}

// ---- temporaries (stack order; a parent restores the counters after using its children) ----

float* reserveFloat(BytecodeBlock* block)
{
    // Takes the owner's next float slot, or marks the block and returns null when the table is
    // absent or full. Callers pass a null slot on untested, which only adds instructions to a
    // block already marked incomplete.
    CompiledFunction* f = block->owner;
    if (f == nullptr || f->floatTemps == nullptr || f->floatTop < 0 || f->floatTop >= FUNCTION_TEMP_COUNT) {
        markIncomplete(block);
        return nullptr;
    }
    return &f->floatTemps[f->floatTop++];
}

int32_t* reserveInt(BytecodeBlock* block)
{
    CompiledFunction* f = block->owner;
    if (f == nullptr || f->intTemps == nullptr || f->intTop < 0 || f->intTop >= FUNCTION_TEMP_COUNT) {
        markIncomplete(block);
        return nullptr;
    }
    return &f->intTemps[f->intTop++];
}

uint8_t* reserveCondition(BytecodeBlock* block)
{
    CompiledFunction* f = block->owner;
    if (f == nullptr || f->conditionTemps == nullptr || f->conditionTop < 0 ||
        f->conditionTop >= FUNCTION_CONDITION_TEMPS) {
        markIncomplete(block);
        return nullptr;
    }
    return &f->conditionTemps[f->conditionTop++];
}

// Remembers the owner's int and float counters so that a parent can release what its children
// took. There is no destructor: restore() has to be called by hand, after the instruction that
// reads the temporaries has been emitted, since a slot released earlier could be handed out again
// and overwritten. The condition counter is not covered, and the block must have an owner.
struct TempMark {
    BytecodeBlock* block;
    int16_t floatTop;
    int16_t intTop;

    explicit TempMark(BytecodeBlock* b) : block(b), floatTop(b->owner->floatTop), intTop(b->owner->intTop) {}
    void restore() const
    {
        block->owner->floatTop = floatTop;
        block->owner->intTop = intTop;
    }
};

// ---- variables behind tree nodes ----

ScriptVariable* variableAt(CompiledFunction* f, char letter, int32_t i)
{
    // The letter names the table: V for locals, G for globals, P for parameters. An index outside
    // the table gives null, as does an unknown letter.
    if (i < 0) {
        return nullptr;
    }
    switch (letter) {
    case 'V':
        return f->locals != nullptr && i < f->localCount && i < SCRIPT_VARIABLE_LIMIT ? &f->locals[i] : nullptr;
    case 'G':
        return f->globals != nullptr && i < f->globalCount && i < SCRIPT_GLOBAL_LIMIT ? &f->globals[i] : nullptr;
    case 'P':
        return i < SCRIPT_PARAM_COUNT ? &f->params[i] : nullptr;
    default:
        return nullptr;
    }
}

// The constant row `i`, when it lies before the end of the constant rows.
BuiltinRow* constantRow(CompiledFunction* f, int32_t i)
{
    if (f->builtinRows == nullptr || i < 0) {
        return nullptr;
    }
    // Row i counts only if no end row lies at or before it, so the walk starts at 0. Function
    // rows, which follow the first end row, are refused this way.
    for (int32_t r = 0; r <= i; ++r) {
        if (f->builtinRows[r].kind == BUILTIN_END) {
            return nullptr;
        }
    }
    return &f->builtinRows[i];
}

const StructType* structTypeOfVariable(CompiledFunction* f, const ScriptVariable* v)
{
    if (v == nullptr || f->structTypes == nullptr || f->structTypeCount == nullptr || v->structType < 0 ||
        v->structType >= *f->structTypeCount || v->structType >= SCRIPT_STRUCT_TYPE_LIMIT) {
        return nullptr;
    }
    return &f->structTypes[v->structType];
}

// ---- the value builders ----

void floatInto(BytecodeBlock* block, ExprNode* node, float* dest, bool destIsTemp);
// Declared early because the two value builders recurse into each other. destIsTemp says that dest
// is a private temporary that may hold partial results; with false, dest may be a variable that
// the expression itself reads.
void intInto(BytecodeBlock* block, ExprNode* node, int32_t* dest, bool destIsTemp);

// A new float temporary holding the node's value (released by the caller's TempMark).
float* floatTemp(BytecodeBlock* block, ExprNode* node)
{
    // The slot is reserved before the subtree is built, so the subtree's own temporaries lie above
    // it and cannot overlap the result.
    float* t = reserveFloat(block);
    floatInto(block, node, t, true);
    return t;
}

int32_t* intTemp(BytecodeBlock* block, ExprNode* node)
{
    int32_t* t = reserveInt(block);
    intInto(block, node, t, true);
    return t;
}

// An int operand: an int leaf in place, anything else in a new int temporary.
void* intOperand(BytecodeBlock* block, ExprNode* node)
{
    // A float leaf cannot be used in place: it goes through intInto, which converts it into the
    // temporary.
    const Side s = classify(node);
    return s.isInt() ? s.address() : static_cast<void*>(intTemp(block, node));
}

// First opcode of a family of eight, the all-int form, to which callers add typeSuffix. Kinds
// other than the three named fall to subtraction.
int32_t arithmeticBase(uint8_t kind)
{
    switch (kind) {
    case EXPR_MUL: return BYTECODE_MULIII;
    case EXPR_ADD: return BYTECODE_ADDIII;
    case EXPR_DIV: return BYTECODE_DIVIII;
    default: return BYTECODE_SUBIII;
    }
}

// Offset of the suffix within a family of eight: D, L, R each I or F.
int32_t typeSuffix(bool dFloat, bool lFloat, bool rFloat)
{
    // Each operand type is one binary digit, destination first. Float destination, int left and
    // float right give 4 + 0 + 1 = 5, so ADDIII + 5 is ADDFIF. The opcode numbering has to keep
    // this order.
    return (dFloat ? 4 : 0) + (lFloat ? 2 : 0) + (rFloat ? 1 : 0);
}

int32_t literalFloatOpcode(uint8_t kind)
{
    switch (kind) {
    case EXPR_MUL: return BYTECODE_MULLITERALFFF;
    case EXPR_ADD: return BYTECODE_ADDLITERALFFF;
    case EXPR_DIV: return BYTECODE_DIVLITERALFFF;
    default: return BYTECODE_SUBLITERALFFF;
    }
}

int32_t literalIntOpcode(uint8_t kind)
{
    switch (kind) {
    case EXPR_MUL: return BYTECODE_MULLITERALIII;
    case EXPR_ADD: return BYTECODE_ADDLITERALIII;
    case EXPR_DIV: return BYTECODE_DIVLITERALIII;
    default: return BYTECODE_SUBLITERALIII;
    }
}

// "+" and "*" into a float place.
void floatAddMul(BytecodeBlock* block, ExprNode* node, float* dest)
{
    // Three of the eight forms are enough: both operators commute, so an int on the right of a
    // float is swapped to the left. Only the last instruction writes dest, which lets it be a
    // variable that the expression also reads, as in x = x * 2 + 1.
    const int32_t base = arithmeticBase(node->kind);
    const int32_t fii = base + typeSuffix(true, false, false);
    const int32_t fif = base + typeSuffix(true, false, true);
    const int32_t fff = base + typeSuffix(true, true, true);
    const int32_t lit = literalFloatOpcode(node->kind);
    const Side l = classify(node->left);
    const Side r = classify(node->right);
    const TempMark mark(block);
    if (l.isInt() && r.isInt()) {
        emitInstruction(block, fii, dest, l.address(), r.address());
    } else if (l.isInt()) {
        void* right = r.isFloat() ? r.address() : floatTemp(block, r.node);
        emitInstruction(block, fif, dest, l.address(), right);
    } else if (l.isFloat() && r.isInt()) {
        emitInstruction(block, fif, dest, r.address(), l.address());
    } else if (l.isFloat() && r.isFloat()) {
        // The literal form carries its constant inside the instruction, and either operand may
        // supply it: 2.5 * x is emitted as x * 2.5.
        if (r.literal) {
            emitLiteralInstruction(block, lit, dest, l.address(), r.value());
        } else if (l.literal) {
            emitLiteralInstruction(block, lit, dest, r.address(), l.value());
        } else {
            emitInstruction(block, fff, dest, l.address(), r.address());
        }
    } else if (l.isFloat() || r.isFloat()) {
        const Side& leaf = l.isFloat() ? l : r;
        float* t = floatTemp(block, l.isFloat() ? r.node : l.node);
        if (leaf.literal) {
            emitLiteralInstruction(block, lit, dest, t, leaf.value());
        } else {
            emitInstruction(block, fff, dest, leaf.address(), t);
        }
    } else {
        float* tl = floatTemp(block, l.node);
        float* tr = floatTemp(block, r.node);
        emitInstruction(block, fff, dest, tl, tr);
    }
    mark.restore();
}

// "/" into a float place.
void floatDivide(BytecodeBlock* block, ExprNode* node, float* dest)
{
    // Division does not commute, so the operand types keep their sides and only a literal divisor
    // gets the literal form. A literal dividend is read through its address in the node. Two int
    // operands give a fraction here: 7 / 2 in a float place is 3.5.
    const Side l = classify(node->left);
    const Side r = classify(node->right);
    const TempMark mark(block);
    if (l.isInt() && r.isInt()) {
        emitInstruction(block, BYTECODE_DIVFII, dest, l.address(), r.address());
    } else if (l.isInt()) {
        void* right = r.isFloat() ? r.address() : floatTemp(block, r.node);
        emitInstruction(block, BYTECODE_DIVFIF, dest, l.address(), right);
    } else {
        void* left = l.isFloat() ? l.address() : floatTemp(block, l.node);
        if (r.isInt()) {
            emitInstruction(block, BYTECODE_DIVFFI, dest, left, r.address());
        } else if (r.isFloat() && r.literal) {
            emitLiteralInstruction(block, BYTECODE_DIVLITERALFFF, dest, left, r.value());
        } else {
            void* right = r.isFloat() ? r.address() : floatTemp(block, r.node);
            emitInstruction(block, BYTECODE_DIVFFF, dest, left, right);
        }
    }
    mark.restore();
}

// The subtraction chain into a float place: the first operand into a temporary T, every later
// term subtracted from T in place, the last one added or subtracted by its link's kind.
void floatChain(BytecodeBlock* block, ExprNode* head, float* dest, bool destIsTemp)
{
    // A chain a - b - c hangs on one head node: head->left is a, head->next->left is b and the
    // last link's right is c. T starts as a and ends as a - b - c. When dest is not a temporary, T
    // is a separate slot, because dest may be a variable that a later term still reads: x = a - x
    // would otherwise lose x at the first move.
    const TempMark mark(block);
    float* t = destIsTemp ? dest : reserveFloat(block);
    floatInto(block, head->left, t, true);
    auto term = [&](ExprNode* x, bool subtract) {
        if (missingTree(block, x)) {
            return;
        }
        const Side s = classify(x);
        // Each term gives back its temporaries at once, so besides T a long chain needs no more
        // slots than its largest term.
        const TempMark inner(block);
        if (s.isFloat() && s.literal) {
            emitLiteralInstruction(block, subtract ? BYTECODE_SUBLITERALFFF : BYTECODE_ADDLITERALFFF, t, t,
                                   s.value());
        } else if (s.isInt()) {
            emitInstruction(block, subtract ? BYTECODE_SUBFFI : BYTECODE_ADDFFI, t, t, s.address());
        } else {
            void* v = s.isFloat() ? s.address() : floatTemp(block, x);
            emitInstruction(block, subtract ? BYTECODE_SUBFFF : BYTECODE_ADDFFF, t, t, v);
        }
        inner.restore();
    };
    ExprNode* link = head;
    for (int32_t guard = 0; link != nullptr && guard < 4096; ++guard) {
        if (link->next != nullptr) {
            link = link->next;
            term(link->left, true);
        } else {
            // The last link keeps the final term in right, and its kind decides the sign, so a
            // chain such as a - b + c can end with an addition.
            term(link->right, link->kind != EXPR_ADD);
            break;
        }
    }
    if (!destIsTemp) {
        emitInstruction(block, BYTECODE_MOVFF, dest, t, nullptr);
    }
    mark.restore();
}

int32_t mathsOpcode(char letter)
{
    switch (letter) {
    case 'Q': return BYTECODE_COSQ;
    case 'R': return BYTECODE_SINQ;
    case 'S': return BYTECODE_TAN;
    case 'U': return BYTECODE_ABS;
    case 'W': return BYTECODE_SIN;
    case 'Y': return BYTECODE_SQRT;
    case 'Z': return BYTECODE_COS;
    case 'q': return BYTECODE_COSP;
    case 'r': return BYTECODE_SINP;
    default: return -1;  // arc functions and pixel reads have no instruction
    }
}

void mathsInto(BytecodeBlock* block, ExprNode* node, float* dest)
{
    const int32_t opcode = node->text != nullptr ? mathsOpcode(node->text[0]) : -1;
    if (opcode < 0 || missingTree(block, node->next)) {
        markIncomplete(block);
        return;
    }
    const Side a = classify(node->next);
    const TempMark mark(block);
    void* argument = a.isFloat() ? a.address() : floatTemp(block, node->next);
    emitInstruction(block, opcode, dest, argument, nullptr);
    mark.restore();
}

// "%", "<<", ">>": both sides as ints.
void intOperation(BytecodeBlock* block, ExprNode* node, int32_t* dest)
{
    const int32_t opcode = node->kind == EXPR_REM          ? BYTECODE_MODULO
                           : node->kind == EXPR_SHIFT_LEFT ? BYTECODE_SHL
                                                           : BYTECODE_SHR;
    // The left operand is built first and its temporary stays reserved while the right one is
    // built, so the two do not share a slot.
    const TempMark mark(block);
    void* l = intOperand(block, node->left);
    void* r = intOperand(block, node->right);
    emitInstruction(block, opcode, dest, l, r);
    mark.restore();
}

// Calls: the callee's parameter records receive the arguments, then its handler runs.
bool callInto(BytecodeBlock* block, ExprNode* node, void* dest, bool floatResult)
{
    CompiledFunction* callee = bytecodeCallee(block->owner, node->index);
    // Bytecode can call only callees with a fixed argument list and a native int or float handler;
    // a call to another callee makes the block incomplete.
    if (callee == nullptr || callee->variadic != 0 ||
        (callee->nativeMode != NATIVE_INT && callee->nativeMode != NATIVE_FLOAT)) {
        markIncomplete(block);
        return false;
    }
    const TempMark mark(block);
    buildCallArguments(block, callee, node->next);
    const bool intHandler = callee->nativeMode == NATIVE_INT;
    int32_t opcode;
    // The opcode name gives the place first and the handler's type second: an int handler whose
    // result goes to a float place uses FLOATFUNCTIONINT.
    if (floatResult) {
        opcode = intHandler ? BYTECODE_FLOATFUNCTIONINT : BYTECODE_FLOATFUNCTIONFLOAT;
    } else {
        opcode = intHandler ? BYTECODE_INTFUNCTIONINT : BYTECODE_INTFUNCTIONFLOAT;
    }
    BytecodeNode* n = emitInstruction(block, opcode, dest, nullptr, callArgumentRecords(block->owner, node->next, callee));
    if (n != nullptr) {
        n->instruction.handler = intHandler ? reinterpret_cast<void*>(callee->intHandler)
                                            : reinterpret_cast<void*>(callee->floatHandler);
    }
    mark.restore();
    return true;
}

// Element and character reads. Opcode family offsets: 0 FSTR, 1 FINT, 2 FFLOAT, 3 ISTR, 4 IINT,
// 5 IFLOAT; +6 for the forms that read the array pointer from a cell.
bool elementInto(BytecodeBlock* block, ExprNode* node, void* dest, bool floatResult)
{
    // Returns false only when the node is no element read, so that the caller tries a struct field
    // next. Once the kind matches it returns true even on failure, with the block marked
    // incomplete.
    CompiledFunction* f = block->owner;
    int32_t elem;  // 0 text, 1 int, 2 float
    char letter;
    switch (node->kind) {
    case EXPR_INT_ELEMENT_LOCAL: elem = 1; letter = 'V'; break;
    case EXPR_INT_ELEMENT_GLOBAL: elem = 1; letter = 'G'; break;
    case EXPR_INT_ELEMENT_ROW: elem = 1; letter = 'T'; break;
    case EXPR_INT_ELEMENT_PARAM: elem = 1; letter = 'P'; break;
    case EXPR_FLOAT_ELEMENT_LOCAL: elem = 2; letter = 'V'; break;
    case EXPR_FLOAT_ELEMENT_GLOBAL: elem = 2; letter = 'G'; break;
    case EXPR_FLOAT_ELEMENT_ROW: elem = 2; letter = 'T'; break;
    case EXPR_FLOAT_ELEMENT_PARAM: elem = 2; letter = 'P'; break;
    case EXPR_CHAR_LOCAL: elem = 0; letter = 'V'; break;
    case EXPR_CHAR_GLOBAL: elem = 0; letter = 'G'; break;
    case EXPR_CHAR_PARAM: elem = 0; letter = 'P'; break;
    default: return false;
    }
    const TempMark mark(block);
    void* index;
    if (node->next != nullptr) {
        index = intOperand(block, node->next);
    } else if (node->kind == EXPR_CHAR_PARAM) {
        // A text parameter named without index reads its first character.
        int32_t* zero = reserveInt(block);
        emitLiteralInstruction(block, BYTECODE_MOVLITERALII, zero, nullptr, BytecodeLiteral{0});
        index = zero;
    } else {
        markIncomplete(block);
        return true;
    }
    void* base = nullptr;
    ScriptVariable* v = nullptr;
    bool throughCell = false;
    int32_t rowElements = 0;
    if (letter == 'T') {
        BuiltinRow* row = constantRow(f, node->index);
        base = row == nullptr ? nullptr : elem == 1 ? static_cast<void*>(row->intVar) : static_cast<void*>(row->floatVar);
        if (row != nullptr) {
            // A row has no ScriptVariable for the index test, so its element count travels in the
            // instruction; without the hook it counts as one element.
            rowElements = builtinRowElements != nullptr ? builtinRowElements(row) : 1;
        }
    } else {
        v = variableAt(f, letter, node->index);
        if (v != nullptr) {
            // Texts and parameters pass the address of the record's pointer cell, so the pointer
            // is followed at run time and a rebound parameter or a new text buffer is seen. Local
            // and global arrays pass the data address itself, fixed now; if it is null, the block
            // is marked below.
            if (elem == 0) {
                base = &v->text;
                throughCell = true;
            } else if (letter == 'P') {
                base = elem == 1 ? static_cast<void*>(&v->intData) : static_cast<void*>(&v->floatData);
                throughCell = true;
            } else {
                base = elem == 1 ? static_cast<void*>(v->intData) : static_cast<void*>(v->floatData);
            }
        }
    }
    if (base == nullptr) {
        markIncomplete(block);
        mark.restore();
        return true;
    }
    // For an int element of a parameter read into an int place the offset is 6 + 3 + 1 = 10. The
    // twelve read opcodes from FSTR on have to keep this order.
    const int32_t opcode = BYTECODE_FSTR + (throughCell ? 6 : 0) + (floatResult ? 0 : 3) + elem;
    BytecodeNode* read = emitInstruction(block, opcode, dest, base, index, v);
    if (read != nullptr) {
        read->instruction.rowElements = rowElements;
    }
    mark.restore();
    return true;
}

// Reads of an int or float member of a struct variable, with or without element index.
bool fieldInto(BytecodeBlock* block, ExprNode* node, void* dest, bool floatResult)
{
    CompiledFunction* f = block->owner;
    bool intField;
    char letter;
    switch (node->kind) {
    case EXPR_INT_FIELD_GLOBAL: intField = true; letter = 'G'; break;
    case EXPR_FLOAT_FIELD_GLOBAL: intField = false; letter = 'G'; break;
    case EXPR_INT_FIELD_LOCAL: intField = true; letter = 'V'; break;
    case EXPR_FLOAT_FIELD_LOCAL: intField = false; letter = 'V'; break;
    case EXPR_INT_FIELD_PARAM: intField = true; letter = 'P'; break;
    case EXPR_FLOAT_FIELD_PARAM: intField = false; letter = 'P'; break;
    default: return false;
    }
    ScriptVariable* v = variableAt(f, letter, node->index);
    const StructType* type = structTypeOfVariable(f, v);
    if (type == nullptr || node->member < 0 || node->member >= type->count ||
        node->member >= STRUCT_FIELD_CAPACITY || node->secondIndex != nullptr) {
        markIncomplete(block);
        return true;
    }
    const int32_t offset = type->offsetWords[node->member];
    // Offsets and strides count 4-byte words: a struct of 24 bytes has stride 6, so the member at
    // offset 2 of element 3 is word 3 * 6 + 2 = 20.
    const int32_t stride = type->sizeBytes / 4;
    const bool throughCell = letter == 'P';
    void* base = throughCell ? static_cast<void*>(&v->intData) : static_cast<void*>(v->intData);
    if (base == nullptr) {
        markIncomplete(block);
        return true;
    }
    // Name order within each group: FNSINT, FNSFLOAT, INSINT, INSFLOAT, then the PTR four.
    const int32_t form = (throughCell ? 4 : 0) + (floatResult ? 0 : 2) + (intField ? 0 : 1);
    const TempMark mark(block);
    if (node->next == nullptr) {
        // A float member of a struct parameter read into an int place has form 4 + 2 + 1 = 7. The
        // same number serves both families, the one without index (FNSINTZ) and the one with it
        // (FNSINT).
        emitFieldRead(block, BYTECODE_FNSINTZ + form, dest, base, offset, v);
    } else {
        void* index = intOperand(block, node->next);
        emitStructRead(block, BYTECODE_FNSINT + form, dest, base, offset, index, stride, v);
    }
    mark.restore();
    return true;
}

// Appends code that leaves the node's value in dest as a float. Leaves become a single move,
// operators and calls go to their own builders, and kinds not named in the switch are tried as
// element reads and then as field reads.
void floatInto(BytecodeBlock* block, ExprNode* node, float* dest, bool destIsTemp)
{
    if (missingTree(block, node)) {
        return;
    }
    const Side s = classify(node);
    if (s.isInt()) {
        if (s.literal) {
            emitLiteralInstruction(block, BYTECODE_MOVLITERALFI, dest, nullptr, s.value());
        } else {
            emitInstruction(block, BYTECODE_MOVFI, dest, s.address(), nullptr);
        }
        return;
    }
    if (s.isFloat()) {
        if (s.literal) {
            emitLiteralInstruction(block, BYTECODE_MOVLITERALFF, dest, nullptr, s.value());
        } else {
            emitInstruction(block, BYTECODE_MOVFF, dest, s.address(), nullptr);
        }
        return;
    }
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_MUL:
        floatAddMul(block, node, dest);
        return;
    case EXPR_DIV:
        floatDivide(block, node, dest);
        return;
    case EXPR_SUB:
        floatChain(block, node, dest, destIsTemp);
        return;
    case EXPR_REM: {
        // Both sides computed as floats and truncated, then the int remainder.
        const TempMark mark(block);
        float* a = floatTemp(block, node->left);
        float* b = floatTemp(block, node->right);
        int32_t* ia = reserveInt(block);
        int32_t* ib = reserveInt(block);
        emitInstruction(block, BYTECODE_MOVIF, ia, a, nullptr);
        emitInstruction(block, BYTECODE_MOVIF, ib, b, nullptr);
        emitInstruction(block, BYTECODE_MODULO, ia, ia, ib);
        emitInstruction(block, BYTECODE_MOVFI, dest, ia, nullptr);
        mark.restore();
        return;
    }
    case EXPR_SHIFT_LEFT:
    case EXPR_SHIFT_RIGHT: {
        const TempMark mark(block);
        int32_t* t = reserveInt(block);
        intOperation(block, node, t);
        emitInstruction(block, BYTECODE_MOVFI, dest, t, nullptr);
        mark.restore();
        return;
    }
    case EXPR_CALL:
        callInto(block, node, dest, true);
        return;
    case EXPR_MATHS:
        mathsInto(block, node, dest);
        return;
    default:
        break;
    }
    if (!elementInto(block, node, dest, true) && !fieldInto(block, node, dest, true)) {
        markIncomplete(block);
    }
}

// "+", "*", "/" of int-valued operands into an int place, in wrapping int arithmetic.
void intArithmetic(BytecodeBlock* block, ExprNode* node, int32_t* dest)
{
    // Two int leaves use the plain form even when one is a literal; the literal form serves a
    // literal paired with a side that is no int leaf. In a division only the divisor can be that
    // literal, so 8 / (x + 1) keeps its order through the plain form.
    const int32_t base = arithmeticBase(node->kind);
    const Side l = classify(node->left);
    const Side r = classify(node->right);
    const bool commutative = node->kind != EXPR_DIV;
    const TempMark mark(block);
    if (r.isInt() && r.literal && !l.isInt()) {
        emitLiteralInstruction(block, literalIntOpcode(node->kind), dest, intOperand(block, l.node), r.value());
    } else if (commutative && l.isInt() && l.literal && !r.isInt()) {
        emitLiteralInstruction(block, literalIntOpcode(node->kind), dest, intOperand(block, r.node), l.value());
    } else {
        void* left = intOperand(block, l.node);
        void* right = intOperand(block, r.node);
        emitInstruction(block, base, dest, left, right);
    }
    mark.restore();
}

// The int twin of floatChain, with the same link layout and the same reason for a separate T. For
// x = 10 - 3 - x with x = 2, T goes 10, 7, 5 before the move into x.
void intChain(BytecodeBlock* block, ExprNode* head, int32_t* dest, bool destIsTemp)
{
    const TempMark mark(block);
    int32_t* t = destIsTemp ? dest : reserveInt(block);
    intInto(block, head->left, t, true);
    auto term = [&](ExprNode* x, bool subtract) {
        if (missingTree(block, x)) {
            return;
        }
        const Side s = classify(x);
        const TempMark inner(block);
        if (s.isInt() && s.literal) {
            emitLiteralInstruction(block, subtract ? BYTECODE_SUBLITERALIII : BYTECODE_ADDLITERALIII, t, t,
                                   s.value());
        } else {
            void* v = s.isInt() ? s.address() : static_cast<void*>(intTemp(block, x));
            emitInstruction(block, subtract ? BYTECODE_SUBIII : BYTECODE_ADDIII, t, t, v);
        }
        inner.restore();
    };
    ExprNode* link = head;
    for (int32_t guard = 0; link != nullptr && guard < 4096; ++guard) {
        if (link->next != nullptr) {
            link = link->next;
            term(link->left, true);
        } else {
            term(link->right, link->kind != EXPR_ADD);
            break;
        }
    }
    if (!destIsTemp) {
        emitInstruction(block, BYTECODE_MOVII, dest, t, nullptr);
    }
    mark.restore();
}

// The int counterpart of floatInto. Float leaves are converted by the move, while arithmetic nodes
// with float parts are computed wholly in float before the one conversion: 1.5 + 1.5 gives 3,
// where converting each side first would give 2.
void intInto(BytecodeBlock* block, ExprNode* node, int32_t* dest, bool destIsTemp)
{
    if (missingTree(block, node)) {
        return;
    }
    const Side s = classify(node);
    if (s.isInt()) {
        if (s.literal) {
            emitLiteralInstruction(block, BYTECODE_MOVLITERALII, dest, nullptr, s.value());
        } else {
            emitInstruction(block, BYTECODE_MOVII, dest, s.address(), nullptr);
        }
        return;
    }
    if (s.isFloat()) {
        if (s.literal) {
            emitLiteralInstruction(block, BYTECODE_MOVLITERALIF, dest, nullptr, s.value());
        } else {
            emitInstruction(block, BYTECODE_MOVIF, dest, s.address(), nullptr);
        }
        return;
    }
    if (node->valueKind == EXPR_VALUE_FLOAT_PARTS && (node->kind == EXPR_ADD || node->kind == EXPR_SUB ||
                                                      node->kind == EXPR_MUL || node->kind == EXPR_DIV)) {
        // Float parts: computed as a float and truncated once, as the int tree evaluator does.
        const TempMark mark(block);
        emitInstruction(block, BYTECODE_MOVIF, dest, floatTemp(block, node), nullptr);
        mark.restore();
        return;
    }
    switch (node->kind) {
    case EXPR_ADD:
    case EXPR_MUL:
    case EXPR_DIV:
        intArithmetic(block, node, dest);
        return;
    case EXPR_SUB:
        intChain(block, node, dest, destIsTemp);
        return;
    case EXPR_REM:
    case EXPR_SHIFT_LEFT:
    case EXPR_SHIFT_RIGHT:
        intOperation(block, node, dest);
        return;
    case EXPR_CALL:
        callInto(block, node, dest, false);
        return;
    case EXPR_MATHS: {
        const TempMark mark(block);
        float* t = reserveFloat(block);
        mathsInto(block, node, t);
        emitInstruction(block, BYTECODE_MOVIF, dest, t, nullptr);
        mark.restore();
        return;
    }
    default:
        break;
    }
    if (!elementInto(block, node, dest, false) && !fieldInto(block, node, dest, false)) {
        markIncomplete(block);
    }
}

// The result is an offset, not an opcode. The comparison families starting at EQUALIIN, EQUALII
// and EQUAL share this order, so >= is the family's first opcode + 2. A result of -1 means that
// the node is no comparison.
int32_t comparisonOpcode(uint8_t kind)
{
    switch (kind) {
    case EXPR_EQUAL: return 0;
    case EXPR_NOT_EQUAL: return 1;
    case EXPR_GREATER_EQUAL: return 2;
    case EXPR_LESS_EQUAL: return 3;
    case EXPR_GREATER: return 4;
    case EXPR_LESS: return 5;
    default: return -1;
    }
}

// Leaves the truth value of the node in dest. For AND and OR the code computes both sides every
// time, so a call on the right runs even when the left side already decides.
void conditionInto(BytecodeBlock* block, ExprNode* node, uint8_t* dest)
{
    if (missingTree(block, node)) {
        return;
    }
    CompiledFunction* f = block->owner;
    if (node->kind == EXPR_AND || node->kind == EXPR_OR) {
        const int16_t top = f->conditionTop;
        conditionInto(block, node->left, dest);
        // dest holds the left result while the right side is computed, so the right side needs a
        // slot of its own. Resetting conditionTop afterwards releases it.
        uint8_t* right = reserveCondition(block);
        conditionInto(block, node->right, right);
        emitInstruction(block, node->kind == EXPR_AND ? BYTECODE_AND : BYTECODE_OR, dest, dest, right);
        f->conditionTop = top;
        return;
    }
    const int32_t which = comparisonOpcode(node->kind);
    if (which < 0 || node->left == nullptr || node->right == nullptr) {
        markIncomplete(block);
        return;
    }
    const Side r = classify(node->right);
    const TempMark mark(block);
    // If one side is not int-valued, both go to the float comparison at the end. 16777217 ==
    // 16777216 is false as ints but would be true as floats.
    if (treeIsIntValued(node->left) && treeIsIntValued(node->right)) {
        // Two int sides compare as ints (large ints lose digits as floats).
        void* left = intOperand(block, node->left);
        if (r.isInt() && r.literal) {
            emitLiteralInstruction(block, BYTECODE_EQUALIIN + which, dest, left, r.value());
        } else {
            emitInstruction(block, BYTECODE_EQUALII + which, dest, left, intOperand(block, node->right));
        }
        mark.restore();
        return;
    }
    float* a = floatTemp(block, node->left);
    float* b = floatTemp(block, node->right);
    emitInstruction(block, BYTECODE_EQUAL + which, dest, a, b);
    mark.restore();
}

// The variable a target tree names (arrays, texts, struct members).
ScriptVariable* targetVariable(CompiledFunction* f, const ExprNode* target)
{
    switch (target->kind) {
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_CHAR_LOCAL:
    case EXPR_INT_FIELD_LOCAL:
    case EXPR_FLOAT_FIELD_LOCAL:
        return variableAt(f, 'V', target->index);
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_CHAR_GLOBAL:
    case EXPR_INT_FIELD_GLOBAL:
    case EXPR_FLOAT_FIELD_GLOBAL:
        return variableAt(f, 'G', target->index);
    case EXPR_INT_ELEMENT_PARAM:
    case EXPR_FLOAT_ELEMENT_PARAM:
    case EXPR_CHAR_PARAM:
        return variableAt(f, 'P', target->index);
    default:
        return nullptr;
    }
}

// The index of an element target: an int leaf in place, a float leaf converted into the first int
// temporary, otherwise the index code of the spare block, which leaves it there.
void* storeIndex(BytecodeBlock* block, BytecodeBlock* spare, ExprNode* indexTree, int32_t slot)
{
    // slot must be the int slot that the spare block's code was built to fill, because the copied
    // instructions already carry that address. The copy is made here, behind the value's code, so
    // a computed index is evaluated after the value.
    CompiledFunction* f = block->owner;
    const Side s = classify(indexTree);
    if (s.isInt()) {
        return s.address();
    }
    if (f->intTemps == nullptr || slot < 0 || slot >= FUNCTION_TEMP_COUNT) {
        markIncomplete(block);
        return nullptr;
    }
    if (s.isFloat()) {
        emitInstruction(block, BYTECODE_MOVIF, &f->intTemps[slot], s.address(), nullptr);
    } else if (spare != nullptr) {
        appendBlockCopy(block, spare);
    } else {
        markIncomplete(block);
    }
    return &f->intTemps[slot];
}

// Guards the public builders, because TempMark and the variable lookups read through block->owner
// untested. A null block cannot carry the incomplete mark and is only refused.
bool unusable(BytecodeBlock* block)
{
    if (block == nullptr) {
        return true;
    }
    if (block->owner == nullptr) {
        markIncomplete(block);
        return true;
    }
    return false;
}

// Mode 66 takes the struct member path of buildAssignment, and the other three go to
// buildElementStore. The remaining modes are treated as plain targets.
bool isElementTarget(int32_t targetMode)
{
    return targetMode == 2 || targetMode == 3 || targetMode == 4 || targetMode == 66;
}

}  // namespace

// The function table is used when there is one; otherwise the chain is walked from its head, index
// 2 taking two steps. A chain that is too short or an empty table entry gives null, which callers
// must test.
CompiledFunction* bytecodeCallee(CompiledFunction* function, int32_t index)
{
    if (function == nullptr || index < 0) {
        return nullptr;
    }
    if (function->functionTable != nullptr) {
        return index < SCRIPT_FUNCTION_LIMIT ? function->functionTable[index] : nullptr;
    }
    CompiledFunction* f = function->chainHead;
    for (int32_t i = 0; f != nullptr && i < index; ++i) {
        f = f->next;
    }
    return f;
}

// Returns -1 when the code already writes an int target, and 1 otherwise, also for refused input.
// With 1 the value goes to the float target or, without one, to the float slot that was next free
// on entry; that slot stays reserved for the caller. Passing a null line asks for the slot form.
int32_t buildFloatValue(BytecodeBlock* block, SourceLine* line, ExprNode* tree)
{
    if (unusable(block)) {
        return 1;
    }
    if (missingTree(block, tree)) {
        return 1;
    }
    const ExprNode* target = line != nullptr ? line->tree3 : nullptr;
    if (target != nullptr && target->intLeaf != nullptr &&
        (tree->kind == EXPR_ADD || tree->kind == EXPR_MUL) && tree->intLeaf == nullptr &&
        tree->floatLeaf == nullptr) {
        // The mixed int forms write the int target directly.
        const int32_t base = arithmeticBase(tree->kind);
        const int32_t iii = base;
        const int32_t iif = base + typeSuffix(false, false, true);
        const int32_t iff = base + typeSuffix(false, true, true);
        const Side l = classify(tree->left);
        const Side r = classify(tree->right);
        int32_t* dest = target->intLeaf;
        const TempMark mark(block);
        if (l.isInt() && r.isInt()) {
            emitInstruction(block, iii, dest, l.address(), r.address());
        } else if (l.isInt() && r.isFloat()) {
            emitInstruction(block, iif, dest, l.address(), r.address());
        } else if (l.isFloat() && r.isInt()) {
            emitInstruction(block, iif, dest, r.address(), l.address());
        } else if (l.isFloat() && r.isFloat()) {
            emitInstruction(block, iff, dest, l.address(), r.address());
        } else if (l.isInt()) {
            emitInstruction(block, iif, dest, l.address(), floatTemp(block, r.node));
        } else if (l.isFloat()) {
            emitInstruction(block, iff, dest, l.address(), floatTemp(block, r.node));
        } else {
            float* tl = floatTemp(block, l.node);
            float* tr = floatTemp(block, r.node);
            emitInstruction(block, iff, dest, tl, tr);
        }
        mark.restore();
        return -1;
    }
    if (target != nullptr && target->floatLeaf != nullptr) {
        // false keeps a subtraction chain out of the variable until its last move, since the tree
        // may read the same variable.
        floatInto(block, tree, target->floatLeaf, false);
        return 1;
    }
    float* t = reserveFloat(block);
    floatInto(block, tree, t, true);
    return 1;
}

// The result lands in the int slot that was next free on entry, and that slot stays reserved.
// buildAssignment relies on this to know where the value and the index will be.
void buildIntValue(BytecodeBlock* block, ExprNode* tree)
{
    if (unusable(block)) {
        return;
    }
    if (missingTree(block, tree)) {
        return;
    }
    int32_t* t = reserveInt(block);
    intInto(block, tree, t, true);
}

// The result lands in the condition slot that was next free on entry, which stays reserved after
// the call; float slots are given back.
void buildCondition(BytecodeBlock* block, ExprNode* tree)
{
    if (unusable(block)) {
        return;
    }
    if (missingTree(block, tree)) {
        return;
    }
    CompiledFunction* f = block->owner;
    const int16_t floatTop = f->floatTop;
    uint8_t* slot = reserveCondition(block);
    conditionInto(block, tree, slot);
    f->floatTop = floatTop;
}

// Emits the code that fills the callee's parameter records. The temporaries taken here stay
// reserved on return, so a caller sets a TempMark first and restores it after emitting the call.
void buildCallArguments(BytecodeBlock* block, CompiledFunction* callee, ExprNode* arguments)
{
    if (unusable(block)) {
        return;
    }
    if (callee == nullptr) {
        markIncomplete(block);
        return;
    }
    // First every computed int or float argument into its own temporary, then the stores, so that
    // no argument's code runs after a record of this callee has been written. An int parameter
    // takes its argument in int arithmetic, as the tree evaluators bind it.
    void* computed[SCRIPT_PARAM_COUNT] = {};
    ScriptVariable* records = callArgumentRecords(block->owner, arguments, callee);
    int32_t k = 0;
    // In f(1, f(2, 3)), storing the 1 before the inner call has run would let the inner call's 2
    // replace it in a shared record. Leaves need no first pass, as reading them runs no code.
    for (ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        const int32_t kind = callee->params[k].kind;
        if ((kind == VAR_INT || kind == VAR_FLOAT) && a->right != nullptr && classify(a->right).computed()) {
            computed[k] = kind == VAR_INT ? static_cast<void*>(intTemp(block, a->right))
                                          : static_cast<void*>(floatTemp(block, a->right));
        }
    }
    k = 0;
    for (ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        ScriptVariable* p = &records[k];
        if (p->kind == VAR_INT || p->kind == VAR_FLOAT) {
            if (a->right == nullptr) {
                markIncomplete(block);
                continue;
            }
            const bool toInt = p->kind == VAR_INT;
            void* cell = toInt ? static_cast<void*>(&p->intValue) : static_cast<void*>(&p->floatValue);
            const Side s = classify(a->right);
            if (s.isInt()) {
                if (s.literal) {
                    emitLiteralInstruction(block, toInt ? BYTECODE_MOVLITERALII : BYTECODE_MOVLITERALFI, cell, nullptr,
                                           s.value());
                } else {
                    emitInstruction(block, toInt ? BYTECODE_MOVII : BYTECODE_MOVFI, cell, s.address(), nullptr);
                }
            } else if (s.isFloat()) {
                if (s.literal) {
                    emitLiteralInstruction(block, toInt ? BYTECODE_MOVLITERALIF : BYTECODE_MOVLITERALFF, cell, nullptr,
                                           s.value());
                } else {
                    emitInstruction(block, toInt ? BYTECODE_MOVIF : BYTECODE_MOVFF, cell, s.address(), nullptr);
                }
            } else {
                emitInstruction(block, toInt ? BYTECODE_MOVII : BYTECODE_MOVFF, cell, computed[k], nullptr);
            }
        } else if (p->kind == VAR_STRUCT) {
            const char* code = a->text;
            if (code == nullptr || std::strlen(code) != 2 || (code[0] != 'G' && code[0] != 'V')) {
                continue;
            }
            // The argument text is two characters, the table letter and the variable index plus
            // 128: a second byte of 131 names variable 3.
            ScriptVariable* v = variableAt(block->owner, code[0], static_cast<uint8_t>(code[1]) - 128);
            if (v == nullptr) {
                markIncomplete(block);
                continue;
            }
            // By reference: the variable's storage (also in the text cell, as call binding does),
            // kind, type and size.
            emitInstruction(block, BYTECODE_PTRPTR, &p->intData, &v->intData, nullptr);
            emitInstruction(block, BYTECODE_PTRPTR, &p->floatData, &v->floatData, nullptr);
            emitInstruction(block, BYTECODE_PTRPTR, &p->text, &v->floatData, nullptr);
            emitInstruction(block, BYTECODE_PTRINT, &p->kind, &v->kind, nullptr);
            emitInstruction(block, BYTECODE_PTRINT, &p->structType, &v->structType, nullptr);
            emitInstruction(block, BYTECODE_PTRINT, &p->count, &v->count, nullptr);
            emitInstruction(block, BYTECODE_PTRINT, &p->elements, &v->elements, nullptr);
        }
    }
}

// The statement form of a call: the callee rules are those of callInto, but the VOID opcodes get
// no destination, so the handler's result is dropped.
void buildCall(BytecodeBlock* block, CompiledFunction* callee, ExprNode* arguments)
{
    if (unusable(block)) {
        return;
    }
    if (callee == nullptr || callee->variadic != 0 || (callee->nativeMode != NATIVE_INT && callee->nativeMode != NATIVE_FLOAT)) {
        markIncomplete(block);
        return;
    }
    const TempMark mark(block);
    buildCallArguments(block, callee, arguments);
    const bool intHandler = callee->nativeMode == NATIVE_INT;
    BytecodeNode* n = emitInstruction(block, intHandler ? BYTECODE_VOIDFUNCTIONINT : BYTECODE_VOIDFUNCTIONFLOAT,
                                      nullptr, nullptr, callArgumentRecords(block->owner, arguments, callee));
    if (n != nullptr) {
        n->instruction.handler = intHandler ? reinterpret_cast<void*>(callee->intHandler)
                                            : reinterpret_cast<void*>(callee->floatHandler);
    }
    mark.restore();
}

// Emits a whole = line for a variable target. Leaves are moved directly, int values go through int
// arithmetic, and the rest is built as a float. The order of these tests matters, because a large
// int value that fell through to the float path could lose digits.
void buildPlainAssignment(BytecodeBlock* block, SourceLine* line, ExprNode* value)
{
    if (unusable(block)) {
        return;
    }
    if (missingTree(block, value)) {
        return;
    }
    if (line == nullptr || line->tree3 == nullptr) {
        markIncomplete(block);
        return;
    }
    const ExprNode* target = line->tree3;
    const Side s = classify(value);
    if (target->intLeaf != nullptr && !s.computed()) {
        if (s.isInt()) {
            if (s.literal) {
                emitLiteralInstruction(block, BYTECODE_MOVLITERALII, target->intLeaf, nullptr, s.value());
            } else {
                emitInstruction(block, BYTECODE_MOVII, target->intLeaf, s.address(), nullptr);
            }
        } else if (s.literal) {
            emitLiteralInstruction(block, BYTECODE_MOVLITERALIF, target->intLeaf, nullptr, s.value());
        } else {
            emitInstruction(block, BYTECODE_MOVIF, target->intLeaf, s.address(), nullptr);
        }
        return;
    }
    if (target->floatLeaf != nullptr && !s.computed()) {
        floatInto(block, value, target->floatLeaf, false);
        return;
    }
    if ((treeIsIntValued(value) || (target->intLeaf != nullptr && treeIsIntArithmetic(value))) &&
        (target->intLeaf != nullptr || target->floatLeaf != nullptr)) {
        // An int value is computed in int arithmetic, as the tree evaluators compute it.
        if (target->intLeaf != nullptr) {
            intInto(block, value, target->intLeaf, false);
        } else {
            const TempMark mark(block);
            int32_t* t = intTemp(block, value);
            emitInstruction(block, BYTECODE_MOVFI, target->floatLeaf, t, nullptr);
            mark.restore();
        }
        return;
    }
    // buildFloatValue uses this slot when it neither writes the int target itself nor has a float
    // target. The number has to be saved now, because the counter has moved on afterwards.
    const int16_t first = block->owner->floatTop;
    const int32_t stored = buildFloatValue(block, line, value);
    if (target->intLeaf != nullptr && stored != -1 && block->owner->floatTemps != nullptr &&
        first < FUNCTION_TEMP_COUNT) {
        emitInstruction(block, BYTECODE_MOVIF, target->intLeaf, &block->owner->floatTemps[first], nullptr);
    }
}

// Emits the store for a value that is already in place: a leaf is read from its own cell, a
// computed value from int slot 0 or float slot 0, where buildAssignment has put it. Returns 0 when
// no store form fits, and the caller then marks the block.
int32_t buildElementStore(BytecodeBlock* block, BytecodeBlock* spare, SourceLine* line, int32_t operatorKind,
                          ScriptVariable* target, int32_t indexSlot)
{
    if (unusable(block) || line == nullptr) {
        return 0;
    }
    CompiledFunction* f = block->owner;
    const ExprNode* t = line->tree3;
    if (t == nullptr || target == nullptr || line->fastPointer == nullptr || f->floatTemps == nullptr ||
        operatorKind < 0 || operatorKind > 2) {
        return 0;
    }
    int32_t elem;  // 0 character, 1 int, 2 float
    switch (t->kind) {
    case EXPR_CHAR_LOCAL:
    case EXPR_CHAR_GLOBAL:
    case EXPR_CHAR_PARAM:
        elem = 0;
        break;
    case EXPR_INT_ELEMENT_LOCAL:
    case EXPR_INT_ELEMENT_GLOBAL:
    case EXPR_INT_ELEMENT_PARAM:
        elem = 1;
        break;
    case EXPR_FLOAT_ELEMENT_LOCAL:
    case EXPR_FLOAT_ELEMENT_GLOBAL:
    case EXPR_FLOAT_ELEMENT_PARAM:
        elem = 2;
        break;
    default:
        return 0;  // built-in rows carry no size: no store form
    }
    const bool param = t->kind == EXPR_CHAR_PARAM || t->kind == EXPR_INT_ELEMENT_PARAM ||
                       t->kind == EXPR_FLOAT_ELEMENT_PARAM;
    if (t->next == nullptr) {
        return 0;
    }
    void* index = storeIndex(block, spare, t->next, indexSlot);
    const Side v = classify(line->tree);
    // Must come to the same answer as intValue in buildAssignment, which decided whether the
    // computed value went to int slot 0 or float slot 0; a mismatch would store from the wrong
    // slot.
    const bool intComputed =
        v.computed() && (treeIsIntValued(line->tree) || (elem != 2 && treeIsIntArithmetic(line->tree)));
    const bool floatValue = !v.isInt() && !intComputed;
    void* value = !v.computed() ? v.address()
                  : intComputed ? static_cast<void*>(f->intTemps != nullptr ? &f->intTemps[0] : nullptr)
                                : static_cast<void*>(&f->floatTemps[0]);
    if (value == nullptr || index == nullptr) {
        return 0;
    }
    int32_t opcode;
    // Parameters and characters use the stores that keep the address of the pointer cell. Three
    // element types times two value types make 6 opcodes per operator: subtracting a float value
    // from a float parameter element is 2 * 6 + 2 * 2 + 1 = 17.
    if (param || elem == 0) {
        opcode = BYTECODE_STORECHARDIIPTR + operatorKind * 6 + elem * 2 + (floatValue ? 1 : 0);
    } else {
        // The direct stores have no character form, which leaves 4 opcodes per operator: += of an
        // int value on a float element is 4 + 2 + 0 = 6.
        opcode = BYTECODE_STOREINTDII + operatorKind * 4 + (elem == 2 ? 2 : 0) + (floatValue ? 1 : 0);
    }
    emitInstruction(block, opcode, line->fastPointer, index, value, target);
    return 1;
}

// NONE means that the line keeps its trees, PLAIN that the bytecode does the whole assignment, and
// VALUE that it only computes the value and a handler finishes the line. On NONE the block may
// hold partial code.
BytecodeLineResult buildAssignment(BytecodeBlock* block, BytecodeBlock* spare, int32_t lineIndex, SourceLine* line,
                                   int32_t targetMode)
{
    if (unusable(block)) {
        return BYTECODE_LINE_NONE;
    }
    CompiledFunction* f = block->owner;
    if (line == nullptr || line->tree3 == nullptr) {
        markIncomplete(block);
        return BYTECODE_LINE_NONE;
    }
    // Each line starts from slot 0 by convention: the stores and the VALUE result take computed
    // values from there. spare must have the same owner, so that its code draws on the same
    // counters.
    f->floatTop = 0;
    f->intTop = 0;
    f->conditionTop = 0;
    const char* op = line->expression != nullptr ? line->expression : "";
    ExprNode* target = line->tree3;

    if (op[0] == '~') {
        // Offset register declaration: the target's index must be a local or global int variable.
        const int32_t k = line->value != nullptr ? std::atoi(line->value) : -1;
        ExprNode* index = target->next;
        ScriptVariable* v = targetVariable(f, target);
        const StructType* type = structTypeOfVariable(f, v);
        if (index == nullptr || (index->kind != EXPR_INT_LOCAL && index->kind != EXPR_INT_GLOBAL) ||
            index->intLeaf == nullptr || type == nullptr ||
            emitOffsetRegisterLoad(block, k, index->intLeaf, type->sizeBytes / 4) == nullptr) {
            markIncomplete(block);
            return BYTECODE_LINE_NONE;
        }
        joinBytecodeRun(f, lineIndex, line);
        return BYTECODE_LINE_PLAIN;
    }

    int32_t operatorKind;
    if (std::strcmp(op, "=") == 0) {
        operatorKind = 0;
    } else if (std::strcmp(op, "+=") == 0) {
        operatorKind = 1;
    } else if (std::strcmp(op, "-=") == 0) {
        operatorKind = 2;
    } else {
        markIncomplete(block);
        return BYTECODE_LINE_NONE;
    }

    // An int target (int variable, int or character element, int member) computes int quotients
    // in int arithmetic too, as the tree evaluators do.
    const bool intValue = line->tree != nullptr && (treeIsIntValued(line->tree) ||
                                                    (treeIsIntValued(target) && treeIsIntArithmetic(line->tree)));
    if (!isElementTarget(targetMode)) {
        const bool leafTarget = target->intLeaf != nullptr || target->floatLeaf != nullptr;
        if (intValue && !leafTarget) {
            // The handler would take the value as a float; an int value keeps its trees.
            return BYTECODE_LINE_NONE;
        }
        if (intValue && operatorKind != 0) {
            // "+=" and "-=" of an int value: int arithmetic into an int variable, the exact
            // value added in float to a float variable.
            const Side v = classify(line->tree);
            void* amount = v.isInt() ? v.address() : static_cast<void*>(intTemp(block, line->tree));
            const bool add = operatorKind == 1;
            if (target->intLeaf != nullptr) {
                emitInstruction(block, add ? BYTECODE_ADDIII : BYTECODE_SUBIII, target->intLeaf, target->intLeaf,
                                amount);
            } else if (add) {
                // The int amount can stand on the left of ADDFIF because addition commutes; the
                // subtraction below needs the FFI form to keep the variable on the left.
                emitInstruction(block, BYTECODE_ADDFIF, target->floatLeaf, amount, target->floatLeaf);
            } else {
                emitInstruction(block, BYTECODE_SUBFFI, target->floatLeaf, target->floatLeaf, amount);
            }
            if (block->incomplete != 0) {
                return BYTECODE_LINE_NONE;
            }
            joinBytecodeRun(f, lineIndex, line);
            return BYTECODE_LINE_PLAIN;
        }
        if (operatorKind != 0 || !leafTarget) {
            // The handler completes the line from the value in float slot 0.
            buildFloatValue(block, nullptr, line->tree);
            if (block->incomplete != 0) {
                return BYTECODE_LINE_NONE;
            }
            line->jumpTarget = lineIndex + 1;
            // The run ends here because a handler has to act on the value before the next line's
            // code may follow.
            endBytecodeRun(f);
            return BYTECODE_LINE_VALUE;
        }
        buildPlainAssignment(block, line, line->tree);
        if (block->incomplete != 0) {
            return BYTECODE_LINE_NONE;
        }
        joinBytecodeRun(f, lineIndex, line);
        return BYTECODE_LINE_PLAIN;
    }

    if (targetMode == 66 && intValue) {
        // Member stores take the value as a float; an int value keeps its trees.
        return BYTECODE_LINE_NONE;
    }
    // buildElementStore refuses a line whose fastPointer is null, so the binding comes before it.
    bindLineFastPointer(f, lineIndex, targetMode);
    // For a[i + 1] = j * 2 with ints, the value takes int slot 0, indexSlot becomes 1, and spare
    // computes i + 1 into slot 1. With a leaf value no int slot is taken and the index gets slot
    // 0.
    const bool computedValue = classify(line->tree).computed();
    if (intValue && computedValue) {
        buildIntValue(block, line->tree);  // int slot 0
    } else if (computedValue || targetMode == 66) {
        // Member stores read float slot 0 in every case, so a leaf value is moved there too.
        buildFloatValue(block, nullptr, line->tree);
    }
    // An element store reads a leaf value where it lives (buildElementStore).
    const int16_t indexSlot = f->intTop;
    // The index is built while the value's slot is still reserved, so its temporaries cannot
    // overwrite the value. Int and float leaves need no code in spare; storeIndex deals with them.
    if (target->next != nullptr && spare != nullptr && classify(target->next).computed()) {
        buildIntValue(spare, target->next);
    }
    ScriptVariable* v = targetVariable(f, target);
    if (targetMode == 66) {
        const bool intMember = target->kind == EXPR_INT_FIELD_LOCAL || target->kind == EXPR_INT_FIELD_GLOBAL;
        const bool floatMember =
            target->kind == EXPR_FLOAT_FIELD_LOCAL || target->kind == EXPR_FLOAT_FIELD_GLOBAL;
        if ((!intMember && !floatMember) || target->next == nullptr || f->floatTemps == nullptr) {
            markIncomplete(block);
            return BYTECODE_LINE_NONE;
        }
        // The member's place in element 0 from its word offset in the type (a member after an
        // array member does not sit at its field number).
        const StructType* type = structTypeOfVariable(f, v);
        if (type == nullptr || v->intData == nullptr || target->member < 0 || target->member >= type->count ||
            target->member >= STRUCT_FIELD_CAPACITY) {
            markIncomplete(block);
            return BYTECODE_LINE_NONE;
        }
        // The sum counts 4-byte words, as intData points to ints. In a struct of an int, a
        // float[4] and an int, the last member is field 2 but sits at word 5; at run time the
        // index adds whole strides to this address.
        void* member = v->intData + type->offsetWords[target->member];
        void* index = storeIndex(block, spare, target->next, indexSlot);
        // Two opcodes per operator, int member before float member: -= on a float member is 2 * 2
        // + 1 = 5.
        const int32_t opcode = BYTECODE_STOREINTSTRUCTF + operatorKind * 2 + (floatMember ? 1 : 0);
        emitStructWrite(block, opcode, member, &f->floatTemps[0], index, type->sizeBytes / 4, v);
    } else if (buildElementStore(block, spare, line, operatorKind, v, indexSlot) == 0) {
        markIncomplete(block);
    }
    if (block->incomplete != 0 || (spare != nullptr && spare->incomplete != 0)) {
        block->incomplete = 1;
        return BYTECODE_LINE_NONE;
    }
    joinBytecodeRun(f, lineIndex, line);
    return BYTECODE_LINE_PLAIN;
}
