/*
 * Runs the assignment statements of scripts: set, add and subtract on variables, elements and
 * members. Most table rows are instances of one template, assign, fixed by value source, target
 * form and operator. assign takes the value first, then looks for the target's cell and writes it
 * through applyToPlace; where there is no cell, applyGeneral hands the target node to the general
 * store routines. statementHandlerForRow picks a row from the half of the table that belongs to
 * the current tier.
 */
#include "script/run/assign_handlers.h"

#include <cstdlib>
#include <cstring>

#include "script/expressions/expr_node.h"
#include "script/run/coded_eval.h"
#include "script/run/condition_eval.h"
#include "script/run/executor.h"
#include "script/run/runtime_error.h"
#include "script/run/stores.h"

namespace {

// Where a row takes its value from.
enum class Src { Tree, Bytecode, Code, LeafInt, LeafFloat, One };
// What a row writes.
enum class Dst { IntVar, FloatVar, General, ElementByCode, ElementByLeaf, MemberByCode };
enum class AssignHandlerOp { Set, Add, Sub };

// A value together with its type. With isInt set, `i` is exact and `f` is its float conversion,
// which may be rounded: 16777217 becomes 16777216. Without it only `f` counts and `i` is 0. Code
// writing an int cell must therefore test isInt before it reads either.
struct AssignHandlerValue {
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

// Takes the line's value in the form its source gives. Only the tree case looks at the target form
// D, because the same tree may be computed as ints for an int target and as floats for a float
// one.
template <Src S, Dst D>
AssignHandlerValue valueOf(SourceLine* line)
{
    CompiledFunction* function = line->ownerFunction;
    const ExprNode* tree = line->tree;
    switch (S) {
    case Src::Tree:
        // An int-valued tree keeps its exact int value (no rounding of ints beyond 2^24); for an int
        // target so does a tree with int quotients, which a float target computes as fractions.
        if (treeIsIntValued(tree) || (isIntTarget<D>(line->tree3) && treeIsIntArithmetic(tree))) {
            const int32_t v = executorTreeInt(function, line->tree);
            return AssignHandlerValue{true, v, static_cast<float>(v)};
        }
        return AssignHandlerValue{false, 0, executorTreeFloat(function, line->tree)};
    case Src::Bytecode:
    case Src::Code:
        // Both kinds of line code hand back a float, so an int cell is later set through
        // scriptFloatToInt and added to through scriptIntAddFloat, even when the value is whole.
        return AssignHandlerValue{false, 0, runLineValueCode(line)};
    case Src::LeafInt: {
        // The leaf's cell is read directly and no tree is run; a missing tree or leaf counts as 0.
        const int32_t v = tree != nullptr && tree->intLeaf != nullptr ? *tree->intLeaf : 0;
        return AssignHandlerValue{true, v, static_cast<float>(v)};
    }
    case Src::LeafFloat:
        return AssignHandlerValue{false, 0, tree != nullptr && tree->floatLeaf != nullptr ? *tree->floatLeaf : 0.0f};
    case Src::One:
        return AssignHandlerValue{true, 1, 1.0f};
    }
    // Each Src has its case above; this return only gives the function a value on every path.
    return AssignHandlerValue{true, 0, 0.0f};
}

// The int to store in an int or byte cell. A float goes through the script's own conversion and
// not a plain cast, which C++ leaves undefined for values outside the int range.
int32_t asInt(const AssignHandlerValue& v)
{
    return v.isInt ? v.i : scriptFloatToInt(v.f);
}

// Writes the value to the cell the place names, trying int, float and byte in that order. A place
// marked outside is tested first: it reports the error and leaves memory as it was.
template <AssignHandlerOp O>
void applyToPlace(const ScriptPlace& place, const AssignHandlerValue& v)
{
    if (place.outside) {
        reportIndexOutOfBounds();
        return;
    }
    if (place.intCell != nullptr) {
        int32_t& cell = *place.intCell;
        if (O == AssignHandlerOp::Set) {
            cell = asInt(v);
        } else if (v.isInt) {
            // Subtracting adds the negated value: cell 5 and value 3 give 5 + -3 = 2. The negation
            // is done unsigned because the lowest int has no positive counterpart; -2147483648
            // stays itself there, where a signed negation would overflow.
            cell = scriptWrapAdd(cell, O == AssignHandlerOp::Add ? v.i : static_cast<int32_t>(0u - static_cast<uint32_t>(v.i)));
        } else {
            // The float operand is passed on with its fraction and not turned into an int first,
            // as Set does; how the sum becomes an int is left to the routine.
            cell = scriptIntAddFloat(cell, O == AssignHandlerOp::Add ? v.f : -v.f);
        }
    } else if (place.floatCell != nullptr) {
        float& cell = *place.floatCell;
        const float f = v.isInt ? static_cast<float>(v.i) : v.f;
        if (O == AssignHandlerOp::Set) {
            cell = f;
        } else if (O == AssignHandlerOp::Add) {
            cell = f + cell;
        } else {
            cell = cell - f;
        }
    } else if (place.byte != nullptr) {
        uint8_t& cell = *place.byte;
        int32_t result;
        if (O == AssignHandlerOp::Set) {
            result = asInt(v);
        } else if (v.isInt) {
            result = scriptWrapAdd(cell, O == AssignHandlerOp::Add ? v.i : static_cast<int32_t>(0u - static_cast<uint32_t>(v.i)));
        } else {
            result = scriptIntAddFloat(cell, O == AssignHandlerOp::Add ? v.f : -v.f);
        }
        // The sum is formed as an int from the cell's 0 to 255 and only its low 8 bits are kept:
        // 250 plus 10 gives 260, stored as 4.
        cell = static_cast<uint8_t>(result);
    }
}

// The way for a target without a direct cell: the store routines get the node itself and work out
// where to write. The value keeps its type up to them, so an exact int is not rounded through a
// float on the way.
template <AssignHandlerOp O>
void applyGeneral(CompiledFunction* function, ExprNode* target, const AssignHandlerValue& v)
{
    if (O == AssignHandlerOp::Set) {
        if (v.isInt) {
            storeIntToTarget(function, v.i, target);
        } else {
            storeFloatToTarget(function, v.f, target);
        }
    } else if (v.isInt) {
        if (O == AssignHandlerOp::Add) {
            addIntToTarget(function, v.i, target);
        } else {
            subtractIntFromTarget(function, v.i, target);
        }
    } else {
        // Negating a float only flips its sign, so subtraction can share the add routine. Ints
        // take a subtract routine of their own, as the lowest int has no negative to add.
        addFloatToTarget(function, O == AssignHandlerOp::Add ? v.f : -v.f, target);
    }
}

// The index of an element or member target. It comes from the line's second piece of code when
// there is one, else from the expression linked behind the target node through `next`.
int32_t indexByCode(SourceLine* line)
{
    if (line->jitCode2 != nullptr) {
        return jitRunCode(reinterpret_cast<LineCode>(line->jitCode2));
    }
    // Without index code the index expression is evaluated as a tree.
    return line->tree3 != nullptr ? executorTreeInt(line->ownerFunction, line->tree3->next) : 0;
}

// Reads an index that is a plain int cell without running a tree. A row chosen for a leaf still
// works when the index node has none, as the expression is then evaluated; without an index node
// the result is 0.
int32_t indexByLeaf(SourceLine* line)
{
    const ExprNode* index = line->tree3 != nullptr ? line->tree3->next : nullptr;
    if (index != nullptr && index->intLeaf != nullptr) {
        return *index->intLeaf;
    }
    return index != nullptr ? executorTreeInt(line->ownerFunction, line->tree3->next) : 0;
}

// The body of the rows other than the struct, text and whole-code ones. A line without an owner
// function or a target node does nothing, and its value is not evaluated either.
template <Src S, Dst D, AssignHandlerOp O>
void assign(SourceLine* line)
{
    CompiledFunction* function = line->ownerFunction;
    ExprNode* target = line->tree3;
    if (function == nullptr || target == nullptr) {
        return;
    }
    // The value is taken before the index and the target cell are read. If evaluating it changes
    // `i`, then `a[i] = value` writes the element the new `i` selects, and an add or subtract
    // works on the cell's content as the evaluation left it.
    const AssignHandlerValue v = valueOf<S, D>(line);
    ScriptPlace place;
    switch (D) {
    case Dst::IntVar:
        // A node without an int leaf leaves the cell null, which sends the line to applyGeneral
        // below instead of through a null pointer. The float case works the same way.
        place.intCell = target->intLeaf;
        break;
    case Dst::FloatVar:
        place.floatCell = target->floatLeaf;
        break;
    case Dst::General:
        break;
    case Dst::ElementByCode:
    case Dst::MemberByCode:
        // The place carries the type of the cell, so byte, int and float targets share this code
        // and the row number does not have to tell them apart.
        place = scriptElementPlace(function, target, indexByCode(line));
        break;
    case Dst::ElementByLeaf:
        place = scriptElementPlace(function, target, indexByLeaf(line));
        break;
    }
    // General rows set nothing in the switch and rely on a new ScriptPlace having null cells and
    // `outside` false. An outside place has no cell to write either, but must go on to
    // applyToPlace, which reports it.
    if (place.intCell == nullptr && place.floatCell == nullptr && place.byte == nullptr && !place.outside) {
        applyGeneral<O>(function, target, v);  // a target of another form than the row expects
        return;
    }
    applyToPlace<O>(place, v);
}

// Row 9: a whole struct value.
void assignStruct(SourceLine* line)
{
    // The copy itself is done by a hook; while none is installed the line leaves its target
    // unchanged.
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
    // The length test makes sure that six characters are there to compare. What follows the word
    // is the coded size expression: a text of 10 characters passes start 6 and length 4 to the
    // evaluator.
    if (length > 5 && std::strncmp(value, "malloc", 6) == 0) {
        const int32_t size = evalCodedText(function, value, 6, length - 6);
        // A size of 0 or less, one above the limit and a failed allocation all end at the last
        // call, which sets a null buffer of size 0.
        if (size > 0 && size <= TEXT_ASSIGN_SIZE_LIMIT) {
            // calloc fills the buffer with zeros, so the variable reads as an empty text until
            // something is written to it.
            char* buffer = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
            if (buffer != nullptr) {
                // The buffer is handed over here and this function does not free it.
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
    // The code stores its result itself, so unlike the Src::Code rows this takes no value back and
    // needs neither target node nor place.
    runLineCode(line);
}

}  // namespace

// Rows are found by position alone, so adding or removing an entry shifts the meaning of those
// behind it. The bytecode half starts right after the 80 rows of the code half and counts from 0
// again: its row 17 is entry 97. Neighbouring entries can be the same instance, as in rows 20 to
// 22, because the place settles the cell type; each still has to keep its own number.
const StatementHandler statementHandlerTable[CODE_HANDLER_ROWS + BYTECODE_HANDLER_ROWS] = {
    // Rows 0 to 16, value as tree.
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Sub>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Sub>,
    assignStruct,
    assignText,
    assign<Src::One, Dst::IntVar, AssignHandlerOp::Add>,
    assign<Src::One, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::One, Dst::General, AssignHandlerOp::Add>,
    assign<Src::One, Dst::IntVar, AssignHandlerOp::Sub>,
    assign<Src::One, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::One, Dst::General, AssignHandlerOp::Sub>,
    // Rows 17 to 79, generated code present.
    runWholeCode,
    runWholeCode,
    assign<Src::Code, Dst::General, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Set>,  // 20 byte, 21 int, 22 float: the place decides
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::ElementByLeaf, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::IntVar, AssignHandlerOp::Add>,  // 38
    assign<Src::Code, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::Code, Dst::General, AssignHandlerOp::Add>,
    assign<Src::Code, Dst::IntVar, AssignHandlerOp::Sub>,  // 41
    assign<Src::Code, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::Code, Dst::General, AssignHandlerOp::Sub>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Add>,  // 44
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Sub>,  // 47
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::Code, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Add>,  // 50
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Sub>,  // 53
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafInt, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Add>,  // 56
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Add>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Sub>,  // 59
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafFloat, Dst::ElementByCode, AssignHandlerOp::Sub>,
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Set>,  // 62 int, 63 float
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Set>,
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Add>,  // 64
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Add>,
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Sub>,  // 66
    assign<Src::Code, Dst::MemberByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Set>,  // 68
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Set>,
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Add>,  // 70
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Add>,
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Sub>,  // 72
    assign<Src::LeafInt, Dst::MemberByCode, AssignHandlerOp::Sub>,
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Set>,  // 74
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Set>,
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Add>,  // 76
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Add>,
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Sub>,  // 78
    assign<Src::LeafFloat, Dst::MemberByCode, AssignHandlerOp::Sub>,
    // The bytecode table: rows 0 to 16 as above, 17 to 25 with the bytecode value.
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Set>,
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Add>,
    assign<Src::Tree, Dst::IntVar, AssignHandlerOp::Sub>,
    assign<Src::Tree, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::Tree, Dst::General, AssignHandlerOp::Sub>,
    assignStruct,
    assignText,
    assign<Src::One, Dst::IntVar, AssignHandlerOp::Add>,
    assign<Src::One, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::One, Dst::General, AssignHandlerOp::Add>,
    assign<Src::One, Dst::IntVar, AssignHandlerOp::Sub>,
    assign<Src::One, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::One, Dst::General, AssignHandlerOp::Sub>,
    assign<Src::Bytecode, Dst::IntVar, AssignHandlerOp::Set>,
    assign<Src::Bytecode, Dst::FloatVar, AssignHandlerOp::Set>,
    assign<Src::Bytecode, Dst::General, AssignHandlerOp::Set>,
    assign<Src::Bytecode, Dst::IntVar, AssignHandlerOp::Add>,
    assign<Src::Bytecode, Dst::FloatVar, AssignHandlerOp::Add>,
    assign<Src::Bytecode, Dst::General, AssignHandlerOp::Add>,
    assign<Src::Bytecode, Dst::IntVar, AssignHandlerOp::Sub>,
    assign<Src::Bytecode, Dst::FloatVar, AssignHandlerOp::Sub>,
    assign<Src::Bytecode, Dst::General, AssignHandlerOp::Sub>,
};

// Gives the handler of a row in the current tier, or null for a row outside that tier's half. Rows
// 0 to 16 mean the same in both halves, but row 17 is a whole-code assignment in one and a
// bytecode set of an int variable in the other. A row number must therefore be looked up under the
// tier it was chosen for.
StatementHandler statementHandlerForRow(int32_t row)
{
    // The flag only selects a half of a constant table, so the load needs no ordering with other
    // memory.
    if (bytecodeTier.load(std::memory_order_relaxed) != 0) {
        return row >= 0 && row < BYTECODE_HANDLER_ROWS ? statementHandlerTable[CODE_HANDLER_ROWS + row] : nullptr;
    }
    return row >= 0 && row < CODE_HANDLER_ROWS ? statementHandlerTable[row] : nullptr;
}
