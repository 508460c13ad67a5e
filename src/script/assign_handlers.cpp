/*
 * Runs script assignment lines through a table of handlers made from one template by value source,
 * target form and operator. statementHandlerForRow picks the half of the table for the active tier
 * and returns a row's handler. A handler computes the value first, then finds the cell to write
 * and applies the operator there; a target that yields no cell goes through the general target
 * functions instead. A value known to be an int carries its exact int along this path, so int
 * targets need no rounded float copy. Row numbers index the table directly, so the order of its
 * entries is part of the interface.
 */
#include "script/assign_handlers.h"

#include <cstdlib>
#include <cstring>

#include "script/coded_eval.h"
#include "script/condition_eval.h"
#include "script/executor.h"
#include "script/expr_node.h"
#include "script/runtime_error.h"
#include "script/stores.h"

namespace {

// Where a row takes its value from.
enum class Src { Tree, Bytecode, Code, LeafInt, LeafFloat, One };
// What a row writes.
enum class Dst { IntVar, FloatVar, General, ElementByCode, ElementByLeaf, MemberByCode };
enum class Op { Set, Add, Sub };

// A computed value on its way to the target. With isInt set, i is exact and f is its float copy,
// which may be rounded: 16777217 gives f = 16777216. With isInt clear, only f counts and i is 0.
struct Value {
    bool isInt;
    int32_t i;
    float f;
};

// An int target: an int variable, or a general target whose node reads as an int (int and char
// elements, int members).
template <Dst D>
bool isIntTarget(const ExprNode* target)
{
    return D == Dst::IntVar || (D != Dst::FloatVar && treeIsIntValued(target));
}

// Computes the right-hand side for source S. D matters only for trees, where an int target widens
// the set of trees evaluated in int arithmetic. For 7 / 2 an int target takes the int quotient 3,
// while a float target gets 3.5.
template <Src S, Dst D>
Value valueOf(SourceLine* line)
{
    CompiledFunction* function = line->ownerFunction;
    const ExprNode* tree = line->tree;
    switch (S) {
    case Src::Tree:
        // An int-valued tree keeps its exact int value (no rounding of ints beyond 2^24); for an int
        // target so does a tree with int quotients, which a float target computes as fractions.
        if (treeIsIntValued(tree) || (isIntTarget<D>(line->tree3) && treeIsIntArithmetic(tree))) {
            const int32_t v = executorTreeInt(function, line->tree);
            return Value{true, v, static_cast<float>(v)};
        }
        return Value{false, 0, executorTreeFloat(function, line->tree)};
    case Src::Bytecode:
    case Src::Code:
        // Generated code and bytecode both deliver a float here, so an int target converts it
        // later, for instance in asInt.
        return Value{false, 0, runLineValueCode(line)};
    case Src::LeafInt: {
        const int32_t v = tree != nullptr && tree->intLeaf != nullptr ? *tree->intLeaf : 0;
        return Value{true, v, static_cast<float>(v)};
    }
    case Src::LeafFloat:
        return Value{false, 0, tree != nullptr && tree->floatLeaf != nullptr ? *tree->floatLeaf : 0.0f};
    case Src::One:
        return Value{true, 1, 1.0f};
    }
    return Value{true, 0, 0.0f};
}

int32_t asInt(const Value& v)
{
    return v.isInt ? v.i : scriptFloatToInt(v.f);
}

// Applies the operator to the one cell the place names, trying int, float and byte in that order.
// An outside place reports the index error and writes nothing.
template <Op O>
void applyToPlace(const ScriptPlace& place, const Value& v)
{
    if (place.outside) {
        reportIndexOutOfBounds();
        return;
    }
    if (place.intCell != nullptr) {
        int32_t& cell = *place.intCell;
        if (O == Op::Set) {
            cell = asInt(v);
        } else if (v.isInt) {
            // Subtraction adds the two's complement negation, formed in unsigned arithmetic
            // because negating the smallest int as a signed value overflows. For v.i = 3 the
            // addend is 0xfffffffd, that is -3; the smallest int maps to itself and the wrapping
            // sum is still right.
            cell = scriptWrapAdd(cell, O == Op::Add ? v.i : static_cast<int32_t>(0u - static_cast<uint32_t>(v.i)));
        } else {
            cell = scriptIntAddFloat(cell, O == Op::Add ? v.f : -v.f);
        }
    } else if (place.floatCell != nullptr) {
        float& cell = *place.floatCell;
        const float f = v.isInt ? static_cast<float>(v.i) : v.f;
        if (O == Op::Set) {
            cell = f;
        } else if (O == Op::Add) {
            cell = f + cell;
        } else {
            cell = cell - f;
        }
    } else if (place.byte != nullptr) {
        uint8_t& cell = *place.byte;
        int32_t result;
        if (O == Op::Set) {
            result = asInt(v);
        } else if (v.isInt) {
            result = scriptWrapAdd(cell, O == Op::Add ? v.i : static_cast<int32_t>(0u - static_cast<uint32_t>(v.i)));
        } else {
            result = scriptIntAddFloat(cell, O == Op::Add ? v.f : -v.f);
        }
        // Only the low eight bits are kept: 250 + 10 gives 260 and stores 4, and setting -1 stores
        // 255.
        cell = static_cast<uint8_t>(result);
    }
}

// Fallback for targets without a resolved cell: the target tree itself goes to the store
// functions. Int values have separate add and subtract functions, while a float subtraction is
// passed as the addition of -v.f.
template <Op O>
void applyGeneral(CompiledFunction* function, ExprNode* target, const Value& v)
{
    if (O == Op::Set) {
        if (v.isInt) {
            storeIntToTarget(function, v.i, target);
        } else {
            storeFloatToTarget(function, v.f, target);
        }
    } else if (v.isInt) {
        if (O == Op::Add) {
            addIntToTarget(function, v.i, target);
        } else {
            subtractIntFromTarget(function, v.i, target);
        }
    } else {
        addFloatToTarget(function, O == Op::Add ? v.f : -v.f, target);
    }
}

// The index expression hangs on the target tree's next link. Index code in jitCode2 is preferred;
// a line with neither that code nor a target tree gives index 0.
int32_t indexByCode(SourceLine* line)
{
    if (line->jitCode2 != nullptr) {
        return jitRunCode(reinterpret_cast<LineCode>(line->jitCode2));
    }
    // Without index code the index expression is evaluated as a tree.
    return line->tree3 != nullptr ? executorTreeInt(line->ownerFunction, line->tree3->next) : 0;
}

int32_t indexByLeaf(SourceLine* line)
{
    const ExprNode* index = line->tree3 != nullptr ? line->tree3->next : nullptr;
    if (index != nullptr && index->intLeaf != nullptr) {
        return *index->intLeaf;
    }
    return index != nullptr ? executorTreeInt(line->ownerFunction, line->tree3->next) : 0;
}

template <Src S, Dst D, Op O>
void assign(SourceLine* line)
{
    CompiledFunction* function = line->ownerFunction;
    ExprNode* target = line->tree3;
    if (function == nullptr || target == nullptr) {
        return;
    }
    // The value comes before the index and the place, so a function called by the value expression
    // has finished before the target cell is looked up.
    const Value v = valueOf<S, D>(line);
    ScriptPlace place;
    switch (D) {
    case Dst::IntVar:
        place.intCell = target->intLeaf;
        break;
    case Dst::FloatVar:
        place.floatCell = target->floatLeaf;
        break;
    case Dst::General:
        break;
    case Dst::ElementByCode:
    case Dst::MemberByCode:
        // Elements and members share this lookup. The returned place says whether the cell is an
        // int, a float or a byte, which is why rows that differ only in cell type use the same
        // instantiation.
        place = scriptElementPlace(function, target, indexByCode(line));
        break;
    case Dst::ElementByLeaf:
        place = scriptElementPlace(function, target, indexByLeaf(line));
        break;
    }
    // An outside place counts as resolved even without a cell, so that applyToPlace reports the
    // index error instead of applyGeneral trying the store again.
    if (place.intCell == nullptr && place.floatCell == nullptr && place.byte == nullptr && !place.outside) {
        applyGeneral<O>(function, target, v);  // a target of another form than the row expects
        return;
    }
    applyToPlace<O>(place, v);
}

// Row 9: a whole struct value.
void assignStruct(SourceLine* line)
{
    if (executorHooks.assignStructValue != nullptr) {
        executorHooks.assignStructValue(line);
    }
}

// Row 10: a text variable gets a fresh buffer ("malloc" and a size) or none.
void assignText(SourceLine* line)
{
    CompiledFunction* function = line->ownerFunction;
    if (function == nullptr || line->operand == nullptr) {
        return;
    }
    const char* value = line->value;
    const int32_t length = value != nullptr ? static_cast<int32_t>(std::strlen(value)) : 0;
    // The size expression is the text after the six letters: a value of 10 characters has 4
    // evaluated from offset 6. A size of zero or less, one above the limit, or a failed allocation
    // falls through to the call at the end, which passes no buffer and size 0.
    if (length > 5 && std::strncmp(value, "malloc", 6) == 0) {
        const int32_t size = evalCodedText(function, value, 6, length - 6);
        if (size > 0 && size <= TEXT_ASSIGN_SIZE_LIMIT) {
            // Zero-filled memory makes the new text start out empty. The buffer is handed on with
            // its size and not freed here.
            char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
            if (buffer != nullptr) {
                setStringBufferOfCode(function, line->operand, buffer, size);
                return;
            }
        }
    }
    setStringBufferOfCode(function, line->operand, nullptr, 0);
}

// Rows 17 and 18: the generated code does the whole assignment.
void runWholeCode(SourceLine* line)
{
    runLineCode(line);
}

}  // namespace

// Indexed by row number: the machine code rows come first, and bytecode row r sits at
// CODE_HANDLER_ROWS + r. Bytecode row 20, for example, adds a bytecode value to an int variable.
// Adding or moving an entry shifts the rows after it, and the compiler does not notice as long as
// the total fits; entries left out at the end become null.
const StatementHandler statementHandlerTable[CODE_HANDLER_ROWS + BYTECODE_HANDLER_ROWS] = {
    // Rows 0 to 16, value as tree.
    assign<Src::Tree, Dst::IntVar, Op::Set>,
    assign<Src::Tree, Dst::FloatVar, Op::Set>,
    assign<Src::Tree, Dst::General, Op::Set>,
    assign<Src::Tree, Dst::IntVar, Op::Add>,
    assign<Src::Tree, Dst::FloatVar, Op::Add>,
    assign<Src::Tree, Dst::General, Op::Add>,
    assign<Src::Tree, Dst::IntVar, Op::Sub>,
    assign<Src::Tree, Dst::FloatVar, Op::Sub>,
    assign<Src::Tree, Dst::General, Op::Sub>,
    assignStruct,
    assignText,
    assign<Src::One, Dst::IntVar, Op::Add>,
    assign<Src::One, Dst::FloatVar, Op::Add>,
    assign<Src::One, Dst::General, Op::Add>,
    assign<Src::One, Dst::IntVar, Op::Sub>,
    assign<Src::One, Dst::FloatVar, Op::Sub>,
    assign<Src::One, Dst::General, Op::Sub>,
    // Rows 17 to 79, generated code present.
    runWholeCode,
    runWholeCode,
    assign<Src::Code, Dst::General, Op::Set>,
    assign<Src::Code, Dst::ElementByCode, Op::Set>,  // 20 byte, 21 int, 22 float: the place decides
    assign<Src::Code, Dst::ElementByCode, Op::Set>,
    assign<Src::Code, Dst::ElementByCode, Op::Set>,
    assign<Src::Code, Dst::ElementByLeaf, Op::Set>,
    assign<Src::Code, Dst::ElementByLeaf, Op::Set>,
    assign<Src::Code, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, Op::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, Op::Set>,
    assign<Src::Code, Dst::IntVar, Op::Add>,  // 38
    assign<Src::Code, Dst::FloatVar, Op::Add>,
    assign<Src::Code, Dst::General, Op::Add>,
    assign<Src::Code, Dst::IntVar, Op::Sub>,  // 41
    assign<Src::Code, Dst::FloatVar, Op::Sub>,
    assign<Src::Code, Dst::General, Op::Sub>,
    assign<Src::Code, Dst::ElementByCode, Op::Add>,  // 44
    assign<Src::Code, Dst::ElementByCode, Op::Add>,
    assign<Src::Code, Dst::ElementByCode, Op::Add>,
    assign<Src::Code, Dst::ElementByCode, Op::Sub>,  // 47
    assign<Src::Code, Dst::ElementByCode, Op::Sub>,
    assign<Src::Code, Dst::ElementByCode, Op::Sub>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Add>,  // 50
    assign<Src::LeafInt, Dst::ElementByCode, Op::Add>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Add>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Sub>,  // 53
    assign<Src::LeafInt, Dst::ElementByCode, Op::Sub>,
    assign<Src::LeafInt, Dst::ElementByCode, Op::Sub>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Add>,  // 56
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Add>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Add>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Sub>,  // 59
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Sub>,
    assign<Src::LeafFloat, Dst::ElementByCode, Op::Sub>,
    assign<Src::Code, Dst::MemberByCode, Op::Set>,  // 62 int, 63 float
    assign<Src::Code, Dst::MemberByCode, Op::Set>,
    assign<Src::Code, Dst::MemberByCode, Op::Add>,  // 64
    assign<Src::Code, Dst::MemberByCode, Op::Add>,
    assign<Src::Code, Dst::MemberByCode, Op::Sub>,  // 66
    assign<Src::Code, Dst::MemberByCode, Op::Sub>,
    assign<Src::LeafInt, Dst::MemberByCode, Op::Set>,  // 68
    assign<Src::LeafInt, Dst::MemberByCode, Op::Set>,
    assign<Src::LeafInt, Dst::MemberByCode, Op::Add>,  // 70
    assign<Src::LeafInt, Dst::MemberByCode, Op::Add>,
    assign<Src::LeafInt, Dst::MemberByCode, Op::Sub>,  // 72
    assign<Src::LeafInt, Dst::MemberByCode, Op::Sub>,
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Set>,  // 74
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Set>,
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Add>,  // 76
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Add>,
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Sub>,  // 78
    assign<Src::LeafFloat, Dst::MemberByCode, Op::Sub>,
    // The bytecode table: rows 0 to 16 as above, 17 to 25 with the bytecode value.
    assign<Src::Tree, Dst::IntVar, Op::Set>,
    assign<Src::Tree, Dst::FloatVar, Op::Set>,
    assign<Src::Tree, Dst::General, Op::Set>,
    assign<Src::Tree, Dst::IntVar, Op::Add>,
    assign<Src::Tree, Dst::FloatVar, Op::Add>,
    assign<Src::Tree, Dst::General, Op::Add>,
    assign<Src::Tree, Dst::IntVar, Op::Sub>,
    assign<Src::Tree, Dst::FloatVar, Op::Sub>,
    assign<Src::Tree, Dst::General, Op::Sub>,
    assignStruct,
    assignText,
    assign<Src::One, Dst::IntVar, Op::Add>,
    assign<Src::One, Dst::FloatVar, Op::Add>,
    assign<Src::One, Dst::General, Op::Add>,
    assign<Src::One, Dst::IntVar, Op::Sub>,
    assign<Src::One, Dst::FloatVar, Op::Sub>,
    assign<Src::One, Dst::General, Op::Sub>,
    assign<Src::Bytecode, Dst::IntVar, Op::Set>,
    assign<Src::Bytecode, Dst::FloatVar, Op::Set>,
    assign<Src::Bytecode, Dst::General, Op::Set>,
    assign<Src::Bytecode, Dst::IntVar, Op::Add>,
    assign<Src::Bytecode, Dst::FloatVar, Op::Add>,
    assign<Src::Bytecode, Dst::General, Op::Add>,
    assign<Src::Bytecode, Dst::IntVar, Op::Sub>,
    assign<Src::Bytecode, Dst::FloatVar, Op::Sub>,
    assign<Src::Bytecode, Dst::General, Op::Sub>,
};

// The tier flag selects the half, and the row is checked against that half's own length, so row 30
// has a handler for machine code but gives null in the bytecode tier. Callers must be ready for
// null. A relaxed load is enough because only the flag's own value is used.
StatementHandler statementHandlerForRow(int32_t row)
{
    if (bytecodeTier.load(std::memory_order_relaxed) != 0) {
        return row >= 0 && row < BYTECODE_HANDLER_ROWS ? statementHandlerTable[CODE_HANDLER_ROWS + row] : nullptr;
    }
    return row >= 0 && row < CODE_HANDLER_ROWS ? statementHandlerTable[row] : nullptr;
}
