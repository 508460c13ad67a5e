/*
 * Turns a script function into a call plan: one PlanLine for each source line, with PlanStep trees
 * for return values and call statements. A finished plan is published in a chunked table of atomic
 * pointers, and the function keeps only its number in callPlan, negative when the entry holds loop
 * code alone. Number handling and publishing happen under registryMutex, while building happens
 * outside it. Plans point into the function's lines and tree nodes without owning them, so a plan
 * has to be released before those go away. The two planned-call functions at the end stand apart:
 * they only recognise assignments around a single call.
 */
#include "script/bytecode/call_plan.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

#include "script/expressions/expr_node.h"
#include "script/run/executor.h"
#include "script/expressions/expr_tree.h"
#include "script/compile/function_body.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/machine/jit_plan.h"
#include "script/script_limits.h"
#include "script/run/tree_eval.h"

// A chunk, once stored, is neither moved nor freed here, so a number keeps leading to the same
// slot while further chunks are added.
std::atomic<std::atomic<const CallPlan*>*> callPlanChunks[CALL_PLAN_CHUNKS];

namespace {

// What a plan owns, behind the CallPlan it hands out.
struct PlanStorage : CallPlan {
    PlanStorage() = default;
    // A copy would release the same machine code twice, and its planLines would still point into
    // the other object's vector.
    PlanStorage(const PlanStorage&) = delete;
    PlanStorage& operator=(const PlanStorage&) = delete;
    // Deleting the storage releases its code too, so the paths that fail after loopCode is set
    // need no release of their own.
    ~PlanStorage()
    {
        releasePlanMachineCode(machineCode);
        releaseLoopMachineCode(loopCode);
    }
    std::vector<PlanLine> lines;
    // Steps are linked by address and references to them are held while children are added. A
    // deque keeps existing elements in place when it grows at the end; a vector would move them.
    std::deque<PlanStep> steps;
    // Also a deque, because arguments() holds a reference to its list while nested calls add
    // theirs.
    std::deque<std::vector<const PlanStep*>> argumentLists;
};

std::mutex registryMutex;
std::vector<int32_t> freeNumbers;
// Starts at 1, as 0 in callPlan means that the function has no plan.
int32_t nextNumber = 1;

// A free number with its chunk in place, or 0 when every number is taken.
int32_t takeNumber()
{
    // Runs with registryMutex held, since the counter and the free list are plain variables. A
    // reused number needs no chunk test: its chunk was put in place when the number was first
    // given out.
    if (!freeNumbers.empty()) {
        const int32_t number = freeNumbers.back();
        freeNumbers.pop_back();
        return number;
    }
    if (nextNumber >= CALL_PLAN_CHUNK * CALL_PLAN_CHUNKS) {
        return 0;
    }
    const int32_t number = nextNumber++;
    auto& chunk = callPlanChunks[number >> CALL_PLAN_CHUNK_BITS];
    if (chunk.load(std::memory_order_relaxed) == nullptr) {
        // The empty parentheses start every slot at null, and the release store makes those nulls
        // visible before the chunk pointer itself.
        chunk.store(new std::atomic<const CallPlan*>[CALL_PLAN_CHUNK](), std::memory_order_release);
    }
    return number;
}

std::atomic<const CallPlan*>& slotOf(int32_t number)
{
    // The high bits choose the chunk and the low bits the slot. If a chunk held 64 entries, number
    // 130 would be slot 2 of chunk 2. The mask needs a power of two as the chunk size.
    return callPlanChunks[number >> CALL_PLAN_CHUNK_BITS].load(std::memory_order_relaxed)[number & (CALL_PLAN_CHUNK - 1)];
}

// Lines a plan cannot run: the loop and switch family keeps block state the plan runner has not.
bool plannableLine(uint8_t type)
{
    switch (type) {
    case TYPE_FOR:
    case TYPE_NEXT:
    case TYPE_SWITCH:
    case TYPE_BREAK:
    case TYPE_CASE:
    case TYPE_ENDSWITCH:
    case TYPE_WHILE:
    case TYPE_ENDWHILE:
    case TYPE_NEXTFAST:
    case TYPE_ENDWHILEQ:
    case TYPE_ENDWHILEQF:
    case TYPE_WHILEQ:
    case TYPE_WHILEQF:
    case TYPE_FORFAST:
    case TYPE_FORFASTFIXED:
    case TYPE_NEXTFASTFIXED:
        return false;
    // Types not named above count as plannable, so a new statement type that keeps block state has
    // to be added to the list.
    default:
        return true;
    }
}

// Walks an expression and adds steps to the storage. Every step starts as the plain tree operation
// with its node and gets a narrower operation only when the shape is recognised, so an unknown
// node still has a valid step that goes through the tree evaluator.
class Builder {
public:
    Builder(PlanStorage& storage, const CompiledFunction* function) : s_(storage), function_(function) {}

    // The step that gives the int value the int tree evaluator gives for `node`.
    const PlanStep* intStep(ExprNode* node)
    {
        PlanStep& step = add(PLAN_I_TREE, node);
        if (node == nullptr) {
            return &step;
        }
        // Leaves are tested before the node's kind, the int leaf first, and floatStep keeps the
        // same order.
        if (node->intLeaf != nullptr) {
            step.op = PLAN_I_LEAF;
            step.intLeaf = node->intLeaf;
            return &step;
        }
        if (node->floatLeaf != nullptr) {
            step.op = PLAN_I_FLOAT_LEAF;
            step.floatLeaf = node->floatLeaf;
            return &step;
        }
        const bool arithmetic =
            node->kind == EXPR_ADD || node->kind == EXPR_SUB || node->kind == EXPR_MUL || node->kind == EXPR_DIV;
        // Such a node is computed in float and converted once at the end. Converting the operands
        // first would change the result: 1.5 + 1.5 gives 3, but 1 + 1 gives 2.
        if (arithmetic && node->valueKind == EXPR_VALUE_FLOAT_PARTS) {
            step.op = PLAN_I_OF_FLOAT;
            step.left = floatStep(node);
            return &step;
        }
        // Two int leaves need no child steps: the step holds both addresses itself. This has to
        // come before the switch, which would plan each side as a step of its own.
        if ((node->kind == EXPR_ADD || (node->kind == EXPR_SUB && node->next == nullptr)) && node->left != nullptr &&
            node->right != nullptr && node->left->intLeaf != nullptr && node->right->intLeaf != nullptr) {
            step.op = node->kind == EXPR_ADD ? PLAN_I_ADD_LEAVES : PLAN_I_SUB_LEAVES;
            step.intLeaf = node->left->intLeaf;
            step.rightLeaf = node->right->intLeaf;
            return &step;
        }
        switch (node->kind) {
        case EXPR_ADD: return binary(step, PLAN_I_ADD, node, true);
        // A subtraction that has a `next` node is not planned as a plain difference; it keeps the
        // tree operation.
        case EXPR_SUB: return node->next == nullptr ? binary(step, PLAN_I_SUB, node, true) : &step;
        case EXPR_MUL: return binary(step, PLAN_I_MUL, node, true);
        case EXPR_DIV: return binary(step, PLAN_I_DIV, node, true);
        case EXPR_REM: return binary(step, PLAN_I_REM, node, true);
        case EXPR_CALL:
        case EXPR_SELF_CALL:
            step.op = PLAN_I_CALL;
            arguments(step, node);
            return &step;
        default:
            return &step;
        }
    }

    // The same for the float tree evaluator.
    const PlanStep* floatStep(ExprNode* node)
    {
        PlanStep& step = add(PLAN_F_TREE, node);
        if (node == nullptr) {
            return &step;
        }
        if (node->intLeaf != nullptr) {
            step.op = PLAN_F_INT_LEAF;
            step.intLeaf = node->intLeaf;
            return &step;
        }
        if (node->floatLeaf != nullptr) {
            step.op = PLAN_F_LEAF;
            step.floatLeaf = node->floatLeaf;
            return &step;
        }
        switch (node->kind) {
        case EXPR_ADD: return binary(step, PLAN_F_ADD, node, false);
        case EXPR_SUB: return node->next == nullptr ? binary(step, PLAN_F_SUB, node, false) : &step;
        case EXPR_MUL: return binary(step, PLAN_F_MUL, node, false);
        case EXPR_DIV: return binary(step, PLAN_F_DIV, node, false);
        case EXPR_CALL:
        case EXPR_SELF_CALL:
            // An int function's value is its int result wherever it is used.
            if (node->valueKind == EXPR_VALUE_INT) {
                step.op = PLAN_F_OF_INT;
                // The two functions cannot send one node back and forth for ever: intStep passes
                // on only arithmetic nodes, and floatStep only calls.
                step.left = intStep(node);
                return &step;
            }
            step.op = PLAN_F_CALL;
            arguments(step, node);
            return &step;
        default:
            return &step;
        }
    }

private:
    PlanStep& add(uint8_t op, ExprNode* node)
    {
        PlanStep& step = s_.steps.emplace_back();
        step.op = op;
        step.node = node;
        step.ownerPlan = &s_;
        return step;
    }

    const PlanStep* binary(PlanStep& step, uint8_t op, ExprNode* node, bool ints)
    {
        // Replaces the tree operation set by add(). `step` remains valid through the recursion
        // because the deque does not move it.
        step.op = op;
        step.left = ints ? intStep(node->left) : floatStep(node->left);
        step.right = ints ? intStep(node->right) : floatStep(node->right);
        return &step;
    }

    // Each argument's value both ways; the list is the call node's, as the binding walks it.
    void arguments(PlanStep& step, ExprNode* call)
    {
        std::vector<const PlanStep*>& list = s_.argumentLists.emplace_back();
        int32_t count = 0;
        for (ExprNode* a = call->next; a != nullptr && count < SCRIPT_PARAM_COUNT; a = a->next, ++count) {
            list.push_back(intStep(a->right));
        }
        // A float parameter takes a float leaf as it stands, as the binding reads it.
        count = 0;
        // Walks the same nodes under the same limit as the loop above, so both halves of the list
        // have equal length.
        for (ExprNode* a = call->next; a != nullptr && count < SCRIPT_PARAM_COUNT; a = a->next, ++count) {
            // floatStep would take the int leaf first if a node had both, hence the separate test
            // here.
            if (a->right != nullptr && a->right->floatLeaf != nullptr) {
                PlanStep& leaf = add(PLAN_F_LEAF, a->right);
                leaf.floatLeaf = a->right->floatLeaf;
                list.push_back(&leaf);
            } else {
                list.push_back(floatStep(a->right));
            }
        }
        step.argCount = count;
        // Taken only after the last push_back, which may move the list's memory. With two
        // arguments, entries 0 and 1 are the int steps and entries 2 and 3 the float steps.
        step.intArguments = list.data();
        step.floatArguments = list.data() + count;
        // Only for a self call are function_'s parameters also the callee's, so only there are the
        // kinds known from this function.
        if (call->kind == EXPR_SELF_CALL) {
            kindArguments(step, call);
        }
    }

    // A self call's argument steps for its own parameters' kinds; none when a kind is neither.
    void kindArguments(PlanStep& step, const ExprNode* call)
    {
        if (call->index < 0 || call->index >= SCRIPT_FUNCTION_LIMIT) {
            return;
        }
        std::vector<const PlanStep*>& list = s_.argumentLists.emplace_back();
        list.reserve(static_cast<size_t>(step.argCount) + 1);  // never null, even without arguments
        uint32_t floats = 0;
        for (int32_t k = 0; k < step.argCount; ++k) {
            const int32_t kind = function_->params[k].kind;
            if (kind != VAR_INT && kind != VAR_FLOAT) {
                // Leaves step.kindArguments unset; the partly filled list stays unused in the
                // storage and goes with the plan.
                return;
            }
            // Bit k stands for parameter k: the kinds int, float, float give binary 110, which is
            // 6.
            floats |= kind == VAR_FLOAT ? 1u << k : 0u;
            list.push_back(kind == VAR_FLOAT ? step.floatArguments[k] : step.intArguments[k]);
        }
        step.kindArguments = list.data();
        step.floatParameters = floats;
    }

    PlanStorage& s_;
    const CompiledFunction* function_;
};

void planLine(Builder& builder, SourceLine& line, PlanLine& out)
{
    out.jumpTarget = line.jumpTarget;
    out.sourceLine = line.sourceLine;
    out.line = &line;
    // Any line that matches no case below keeps this kind, and its source line can still be
    // reached through out.line.
    out.kind = PLAN_LINE_OTHER;
    ExprNode* tree = line.tree;
    switch (line.type) {
    case TYPE_CONDITIONQ:
    case TYPE_CONDITIONQF: {
        const bool floats = line.type == TYPE_CONDITIONQF;
        const ExprNode* l = tree != nullptr ? tree->left : nullptr;
        const ExprNode* r = tree != nullptr ? tree->right : nullptr;
        const void* left = l == nullptr ? nullptr : floats ? static_cast<const void*>(l->floatLeaf) : l->intLeaf;
        const void* right = r == nullptr ? nullptr : floats ? static_cast<const void*>(r->floatLeaf) : r->intLeaf;
        // The quick form needs leaves of the comparison's own type on both sides; anything else is
        // an ordinary condition. A non-null `left` also proves that `tree` is not null. Floats
        // keep the node's kind as the comparison, ints use a mask.
        if (left != nullptr && right != nullptr) {
            out.kind = floats ? PLAN_LINE_QUICK_FLOAT : PLAN_LINE_QUICK_INT;
            out.compare = floats ? tree->kind : intCompareMask(tree->kind);
            out.left = left;
            out.right = right;
        } else {
            out.kind = PLAN_LINE_CONDITION;
        }
        break;
    }
    case TYPE_CONDITION:
        out.kind = PLAN_LINE_CONDITION;
        break;
    case TYPE_OPGENERATED:
        out.kind = PLAN_LINE_CODE;
        break;
    case TYPE_CONDITIONCODE:
        out.kind = PLAN_LINE_CODE_CONDITION;
        break;
    case TYPE_ELSE:
        out.kind = PLAN_LINE_ELSE;
        break;
    case TYPE_RETOUR:
        out.kind = PLAN_LINE_RETURN;
        // Planned both ways, so the value can be taken as int or float. A return without a tree
        // gets tree steps with a null node.
        out.intValue = builder.intStep(tree);
        out.floatValue = builder.floatStep(tree);
        break;
    case TYPE_ACTION:
    case TYPE_ACTIONREC:
        // A call statement binds as a tree call of its kind; any other shape runs as the line loop runs it.
        if (tree != nullptr && tree->kind == (line.type == TYPE_ACTION ? EXPR_CALL : EXPR_SELF_CALL)) {
            out.kind = line.type == TYPE_ACTION ? PLAN_LINE_CALL : PLAN_LINE_SELF_CALL;
            // The call node with its arguments; the statement picks the entry it runs with.
            out.intValue = builder.intStep(tree);
        }
        break;
    default:
        break;
    }
}

}  // namespace

void releaseCallPlan(CompiledFunction* function)
{
    // A negative number keeps loop code only (attachLoopCode).
    const int32_t number = function->callPlan < 0 ? -function->callPlan : function->callPlan;
    if (number <= 0) {
        return;
    }
    function->callPlan = 0;
    const std::lock_guard<std::mutex> lock(registryMutex);
    std::atomic<const CallPlan*>& slot = slotOf(number);
    // The slot is emptied before the memory goes, so a later lookup finds null. The cast back to
    // PlanStorage lets delete run its destructor, which frees the steps and releases the code.
    delete static_cast<const PlanStorage*>(slot.exchange(nullptr, std::memory_order_acq_rel));
    freeNumbers.push_back(number);
}

// Takes over `code` in every case: it is either kept by the new entry or released, so the caller
// must not release it. A function that already has an entry keeps that one.
void attachLoopCode(CompiledFunction* function, const LoopMachineCode* code)
{
    if (function->callPlan != 0) {
        releaseLoopMachineCode(code);
        return;
    }
    auto* storage = new PlanStorage;
    storage->planLines = nullptr;
    storage->lineCount = 0;
    storage->runsCode = true;
    storage->loopCode = code;
    const std::lock_guard<std::mutex> lock(registryMutex);
    const int32_t number = takeNumber();
    if (number == 0) {
        // Deleting the storage releases the loop code with it.
        delete storage;
        return;
    }
    slotOf(number).store(storage, std::memory_order_release);
    function->callPlan = -number;
}

namespace {

// The loops of a function as plan lines: each outermost loop's head becomes one line that runs the
// loop's routine. Null when a loop or switch line lies outside a loop with generated code.
const LoopMachineCode* planLoops(CompiledFunction* function)
{
    const SourceLine* lines = function->lines;
    bool any = false;
    for (int32_t i = 0; i < function->lineCount; ++i) {
        any = any || !plannableLine(lines[i].type);
    }
    if (!any) {
        return nullptr;
    }
    const LoopMachineCode* loops = makeLoopMachineCode(function, true);
    if (loops == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < function->lineCount;) {
        if (plannableLine(lines[i].type)) {
            ++i;
            continue;
        }
        // An outermost head jumps to the line after its end. A head at 3 with jump target 10 gives
        // end 9, whose recorded body must start at 4, and the scan goes on at 10. Inner loops are
        // thus skipped along with their outer one. A switch, or a loop without a routine, fails
        // the test.
        const int32_t end = lines[i].jumpTarget - 1;
        if (end <= i || end >= loops->lineCount || loops->entries[end] == nullptr || loops->bodyStarts[end] != i + 1) {
            releaseLoopMachineCode(loops);
            return nullptr;
        }
        i = end + 1;
    }
    return loops;
}

}  // namespace

void buildCallPlan(CompiledFunction* function, bool withLoops)
{
    // Done first, so a function that is refused further down is left without a plan rather than
    // with an outdated one.
    releaseCallPlan(function);
    if (function->nativeMode != NATIVE_SCRIPT || function->lines == nullptr || function->lineCount <= 0) {
        return;
    }
    const LoopMachineCode* loops = nullptr;
    for (int32_t i = 0; i < function->lineCount; ++i) {
        if (!plannableLine(function->lines[i].type)) {
            loops = withLoops ? planLoops(function) : nullptr;
            if (loops == nullptr) {
                return;
            }
            // One call is enough, as planLoops has checked every loop and switch line of the
            // function, not just this one.
            break;
        }
    }
    auto* storage = new PlanStorage;
    // From here the storage owns the loop code.
    storage->loopCode = loops;
    Builder builder(*storage, function);
    // Sized once before filling, so the references into it and the planLines pointer taken later
    // stay valid.
    storage->lines.resize(static_cast<size_t>(function->lineCount));
    for (int32_t i = 0; i < function->lineCount;) {
        SourceLine& line = function->lines[i];
        PlanLine& out = storage->lines[static_cast<size_t>(i)];
        if (plannableLine(line.type)) {
            planLine(builder, line, out);
            ++i;
            continue;
        }
        // The loop's own lines are run by its routine only.
        const int32_t next = line.jumpTarget;
        for (int32_t k = i; k < next; ++k) {
            PlanLine& inner = storage->lines[static_cast<size_t>(k)];
            inner.kind = PLAN_LINE_OTHER;
            inner.jumpTarget = function->lines[k].jumpTarget;
            inner.sourceLine = function->lines[k].sourceLine;
            inner.line = &function->lines[k];
            if (function->lines[k].type == TYPE_RETOUR) {
                // The routine gives a return line back; the plan takes its value as the line would.
                inner.intValue = builder.intStep(function->lines[k].tree);
                inner.floatValue = builder.floatStep(function->lines[k].tree);
            }
        }
        // Set after the loop above, which also covers the head line and gave it the kind
        // PLAN_LINE_OTHER. `next` is greater than i, as planLoops required, so the scan always
        // moves forward.
        out.kind = PLAN_LINE_LOOP;
        out.jumpTarget = next;
        i = next;
    }
    // Generated code is reached through a line's code pointers only (handlers run the second one).
    storage->runsCode = false;
    for (const PlanLine& line : storage->lines) {
        storage->runsCode = storage->runsCode || line.kind == PLAN_LINE_CODE || line.kind == PLAN_LINE_CODE_CONDITION ||
                            line.kind == PLAN_LINE_LOOP ||
                            line.line->jitCode != nullptr || line.line->jitCode2 != nullptr;
    }
    storage->planLines = storage->lines.data();
    storage->lineCount = function->lineCount;
    // The lock is taken only now, when the plan is complete, so other threads can build theirs
    // meanwhile.
    const std::lock_guard<std::mutex> lock(registryMutex);
    const int32_t number = takeNumber();
    if (number == 0) {
        delete storage;
        return;
    }
    slotOf(number).store(storage, std::memory_order_release);
    // Stored after the slot is filled, so the number never leads to an empty slot.
    function->callPlan = number;
}

namespace {

// Whether `cell` is the int or float value of one of the function's locals.
bool localCell(const CompiledFunction* function, const void* cell, size_t field)
{
    const auto* first = reinterpret_cast<const char*>(function->locals);
    const auto* last = reinterpret_cast<const char*>(function->locals + function->localCount);
    const auto* at = static_cast<const char*>(cell);
    // The remainder tells which field the address falls on. With 64-byte variables and a field at
    // offset 8, byte 136 is that field of local 2, while byte 140 is refused.
    return at >= first && at < last && static_cast<size_t>((at - first) % static_cast<ptrdiff_t>(sizeof(ScriptVariable))) == field;
}

}  // namespace

// Recognises x = f(), x += f(), x -= f(), x = x + f() and x = x - f() for a local int or float x.
// The form x = f() + x is not taken, because the target has to be the left operand. `out` is
// written only on success.
bool plannedCallAssignment(const CompiledFunction* function, const SourceLine& line, int32_t k,
                           PlannedCallAssignment& out)
{
    const ExprNode* target = line.tree3;
    const ExprNode* value = line.tree;
    const int32_t op = line.expression != nullptr ? jitAssignOperator(line.expression) : -1;
    // The jump target must be the following line, so control simply falls through after the
    // assignment.
    if (line.jumpTarget != k + 1 || op < 0 || target == nullptr || value == nullptr || function->locals == nullptr ||
        function->localCount <= 0) {
        return false;
    }
    const bool floatTarget = jitIsFloatLeaf(target);
    if (floatTarget ? !localCell(function, target->floatLeaf, offsetof(ScriptVariable, floatValue))
                    : !jitIsIntLeaf(target) || target->intLeaf == &target->index ||
                          !localCell(function, target->intLeaf, offsetof(ScriptVariable, intValue))) {
        return false;
    }
    const ExprNode* call = value;
    // The sign says how the result enters the target: 1 adds, -1 subtracts and 0 replaces.
    int8_t sign = op == JIT_ASSIGN_ADD ? 1 : op == JIT_ASSIGN_SUB ? -1 : 0;
    if (value->kind != EXPR_CALL) {
        const bool sameLeaf = floatTarget ? jitIsFloatLeaf(value->left) && value->left->floatLeaf == target->floatLeaf
                                          : jitIsIntLeaf(value->left) && value->left->intLeaf == target->intLeaf;
        // The written-out form is accepted only under a plain assignment; x += x + f() is refused.
        if (op != JIT_ASSIGN_SET || (value->kind != EXPR_ADD && value->kind != EXPR_SUB) || value->next != nullptr ||
            !sameLeaf || value->right == nullptr || value->right->kind != EXPR_CALL) {
            return false;
        }
        call = value->right;
        sign = value->kind == EXPR_ADD ? 1 : -1;
        // An int target's arithmetic is the node's: int only when the call is an int one.
        if (!floatTarget && value->valueKind != call->valueKind) {
            return false;
        }
    }
    CompiledFunction* callee = functionTableEntry(function, call->index);
    // The callee must be another script function, neither variadic nor parallel; a function that
    // calls itself is not taken.
    if (callee == nullptr || callee == function || callee->nativeMode != NATIVE_SCRIPT || callee->variadic != 0 ||
        callee->parallel != 0) {
        return false;
    }
    // The last value separates the two spellings: x += f() gives sign 1 and true, x = x + f()
    // gives sign 1 and false.
    out = PlannedCallAssignment{call,
                                callee,
                                floatTarget ? target->floatLeaf : nullptr,
                                floatTarget ? nullptr : target->intLeaf,
                                sign,
                                call->valueKind == EXPR_VALUE_INT,
                                op != JIT_ASSIGN_SET};
    return true;
}

namespace {

// Also searches arguments and indexes, through `next` and `secondIndex`. Self calls are not
// counted.
bool planTreeHoldsCall(const ExprNode* n)
{
    return n != nullptr && (n->kind == EXPR_CALL || planTreeHoldsCall(n->left) || planTreeHoldsCall(n->right) ||
                            planTreeHoldsCall(n->next) || planTreeHoldsCall(n->secondIndex));
}

}  // namespace

// Follows an int tree from its root down to its only call and records the operator and the other
// operand at each level. For x = a * f() - 3, level 0 is the subtraction with operand 3 and level
// 1 the product with operand a, which stands before the call, so readBefore is 1.
bool plannedCallInIntTree(const CompiledFunction* function, const SourceLine& line, int32_t k,
                          PlannedCallAssignment& out)
{
    const ExprNode* target = line.tree3;
    if (line.jumpTarget != k + 1 || line.tree == nullptr || target == nullptr || line.expression == nullptr ||
        jitAssignOperator(line.expression) != JIT_ASSIGN_SET || function->locals == nullptr ||
        function->localCount <= 0 || !jitIsIntLeaf(target) || target->intLeaf == &target->index ||
        !localCell(function, target->intLeaf, offsetof(ScriptVariable, intValue))) {
        return false;
    }
    PlannedCallAssignment shape;
    const ExprNode* n = line.tree;
    while (n->kind != EXPR_CALL) {
        const bool arithmetic = n->kind == EXPR_ADD || n->kind == EXPR_SUB || n->kind == EXPR_MUL ||
                                n->kind == EXPR_DIV || n->kind == EXPR_REM;
        // The depth test keeps the writes below inside the fixed arrays of the shape.
        if (shape.depth >= PlannedCallAssignment::TREE_DEPTH || !arithmetic || n->next != nullptr ||
            n->valueKind != EXPR_VALUE_INT || n->left == nullptr || n->right == nullptr) {
            return false;
        }
        const bool callOnLeft = planTreeHoldsCall(n->left);
        // Equal answers mean a call on both sides or on neither, and there is then no single path
        // to follow.
        if (callOnLeft == planTreeHoldsCall(n->right)) {
            return false;
        }
        if (!callOnLeft) {
            // At most one level may have its operand to the left of the call, so a + b * f() is
            // refused at its second level.
            if (shape.readBefore >= 0) {
                return false;
            }
            shape.readBefore = shape.depth;
        }
        const ExprNode* operand = callOnLeft ? n->right : n->left;
        shape.kinds[shape.depth] = n->kind;
        // Null when the operand is not an int leaf; `path` keeps the node of the same level, from
        // which the operand can still be reached.
        shape.operands[shape.depth] = operand->intLeaf;
        shape.path[shape.depth++] = n;
        n = callOnLeft ? n->left : n->right;
    }
    // Depth 0 is a bare call, a shape plannedCallAssignment recognises.
    if (shape.depth == 0 || n->valueKind != EXPR_VALUE_INT) {
        return false;
    }
    CompiledFunction* callee = functionTableEntry(function, n->index);
    if (callee == nullptr || callee == function || callee->nativeMode != NATIVE_SCRIPT || callee->variadic != 0 ||
        callee->parallel != 0) {
        return false;
    }
    shape.call = n;
    shape.callee = callee;
    shape.intTarget = target->intLeaf;
    shape.intCall = true;
    out = shape;
    return true;
}
