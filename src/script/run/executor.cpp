#include "script/run/executor.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/maths/mat4.h"
#include "script/bytecode/bytecode.h"
#include "script/bytecode/bytecode_interp.h"
#include "script/bytecode/call_plan.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"
#include "script/current_function.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_plan.h"
#include "script/run/call_binding.h"
#include "script/run/call_records.h"
#include "script/run/coded_eval.h"
#include "script/run/condition_eval.h"
#include "script/run/loop_stats.h"
#include "script/run/run_stop.h"
#include "script/run/stores.h"
#include "script/run/string_functions.h"
#include "script/run/tree_eval.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace {

int32_t treeIntEntry(CompiledFunction* function, ExprNode* node)
{
    return evalTreeInt(function, node);
}

float treeFloatEntry(CompiledFunction* function, ExprNode* node)
{
    return evalTreeFloat(function, node);
}

bool conditionEntry(CompiledFunction* function, ExprNode* node)
{
    return evalCondition(function, node);
}

}  // namespace

std::atomic<uint8_t> scriptStopRequest{0};
std::atomic<uint8_t> scriptRunStopped{0};
std::atomic<ScriptRunWatchHook> scriptRunWatchHook{nullptr};
std::atomic<int32_t> scriptWatchAfterMs{1000};
std::atomic<int32_t> scriptWatchEveryMs{250};

ExecutorHooks executorHooks{
    .evalTreeInt = treeIntEntry,
    .evalTreeFloat = treeFloatEntry,
    .evalCondition = conditionEntry,
    .pushLocalsFrame = pushLocalsFrame,
    .popLocalsFrame = popLocalsFrame,
    .runBytecode = runBytecode,
    .runBytecodeCondition = runBytecodeCondition,
};

namespace {

constexpr int32_t VARIADIC_TEXT_SIZE = 1024;
constexpr int32_t MATRIX_ARGUMENTS = 16;

thread_local int32_t runNesting = 0;

using WatchClock = std::chrono::steady_clock;

// Lines between looks at the clock of the watch over long runs.
constexpr int32_t WATCH_LINES = 4096;
thread_local int32_t watchCountdown = WATCH_LINES;
thread_local WatchClock::time_point outerRunStart;
thread_local WatchClock::time_point lastWatch;

// The slow half of the per-line check: calls the watch hook once the outermost run is old enough.
bool watchLongRun()
{
    watchCountdown = WATCH_LINES;
    const ScriptRunWatchHook hook = scriptRunWatchHook.load(std::memory_order_relaxed);
    if (hook == nullptr) {
        return false;
    }
    const WatchClock::time_point now = WatchClock::now();
    if (now - outerRunStart < std::chrono::milliseconds(scriptWatchAfterMs.load(std::memory_order_relaxed)) ||
        now - lastWatch < std::chrono::milliseconds(scriptWatchEveryMs.load(std::memory_order_relaxed))) {
        return false;
    }
    lastWatch = now;
    hook();
    return scriptStopRequested();
}

// The check of every line: one load and branch, and a countdown to the next look at the clock.
[[gnu::always_inline]] inline bool runMustStop()
{
    if (scriptStopRequest.load(std::memory_order_relaxed) != 0 || (--watchCountdown <= 0 && watchLongRun()))
        [[unlikely]] {
        // Only the user's quit is reported; the waits of a restart end their runs as a matter of course.
        if (scriptQuitRequested()) {
            scriptRunStopped.store(1, std::memory_order_relaxed);
        }
        return true;
    }
    return false;
}

// The check of a line that a loop runner or a plan runs after another line of the same run: the
// request only. The watch's countdown is kept where a run can go on for long: at each loop end
// (every round passes one), at each run's first line and on every line of the line loop.
[[gnu::always_inline]] inline bool lineMustStop()
{
    if (scriptStopRequest.load(std::memory_order_relaxed) != 0) [[unlikely]] {
        if (scriptQuitRequested()) {
            scriptRunStopped.store(1, std::memory_order_relaxed);
        }
        return true;
    }
    return false;
}

// The per-line check without the request itself, for a line whose run checked it a moment before.
[[gnu::always_inline]] inline bool watchMustStop()
{
    if (--watchCountdown <= 0 && watchLongRun()) [[unlikely]] {
        if (scriptQuitRequested()) {
            scriptRunStopped.store(1, std::memory_order_relaxed);
        }
        return true;
    }
    return false;
}

// One open for loop of a run.
struct ForEntry {
    int32_t forLine;
    int32_t bodyStart;
    int32_t* counter;  // the int loop counter, null when the loop variable is not a plain int
    int32_t* end;      // the int end value of a quick loop
    int32_t step;
    int32_t fixedEnd;  // end value read once, for loops with a constant bound
    int8_t codeBody;   // the body is only lines of generated code: 1 yes, 0 no, -1 not yet looked at
};

enum class Block : uint8_t { For, While, Switch };

// Loop and switch bookkeeping of one run.
struct RunState {
    ForEntry fors[EXECUTOR_BLOCK_LIMIT];
    int32_t forDepth = 0;
    int32_t whiles[EXECUTOR_BLOCK_LIMIT];
    int8_t whileCodeBody[EXECUTOR_BLOCK_LIMIT];  // as ForEntry::codeBody
    int32_t whileDepth = 0;
    Block blocks[3 * EXECUTOR_BLOCK_LIMIT];
    int32_t blockDepth = 0;

    bool pushBlock(Block kind)
    {
        if (blockDepth >= 3 * EXECUTOR_BLOCK_LIMIT) {
            return false;
        }
        blocks[blockDepth++] = kind;
        return true;
    }
    void popBlock(Block kind)
    {
        if (blockDepth > 0 && blocks[blockDepth - 1] == kind) {
            --blockDepth;
        }
    }
};

// Marks `function` as the running one, on this thread and in its program.
[[gnu::always_inline]] inline void markRunning(CompiledFunction** slot, CompiledFunction* function)
{
    *slot = function;
    if (function->program != nullptr) {
        std::atomic_ref<CompiledFunction*>(function->program->runningFn).store(function, std::memory_order_relaxed);
    }
}

// Generated code marks the lines of a run of code lines through the thread pointer; a thread whose
// slot lies elsewhere would have those stores land beside it, so such a thread runs no script.
inline void checkLineMarks()
{
    static thread_local bool checked = false;
    if (!checked) [[unlikely]] {
        if (!jitLineMarksReachThisThread()) {
            std::fputs("script runs: the thread's source-line slot is out of reach of generated code\n", stderr);
            std::abort();
        }
        checked = true;
    }
}

// Restores the thread's running function and nesting count when a run ends. A run nested in
// another marks its caller running again, so the caller's lines need not mark themselves.
// The start of an outermost run: the watch's clock set.
[[gnu::noinline, gnu::cold]] void startOuterRun()
{
    outerRunStart = WatchClock::now();
    lastWatch = outerRunStart;
    checkLineMarks();
}

// The caller's statement line comes back too: a fault later in the statement that made the call is
// the caller's, not on the callee's last line.
class RunScope {
public:
    [[gnu::always_inline]] RunScope()
        : slot_(currentFunctionSlot()), previous_(*slot_), previousLine_(*currentSourceLineSlot()),
          ok_(++runNesting <= EXECUTOR_NESTING_LIMIT)
    {
        if (runNesting == 1) [[unlikely]] {
            startOuterRun();
        }
    }
    [[gnu::always_inline]] ~RunScope()
    {
        *currentSourceLineSlot() = previousLine_;
        if (--runNesting > 0 && previous_ != nullptr) {
            markRunning(slot_, previous_);
        } else {
            *slot_ = previous_;
        }
    }
    CompiledFunction** slot() const { return slot_; }
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;
    bool ok() const { return ok_; }

private:
    CompiledFunction** slot_;
    CompiledFunction* previous_;
    int32_t previousLine_;
    bool ok_;
};

// The nesting count of a run that marks nothing: a planned self call, whose function already is
// the one marked running on this thread and in its program. The caller's line comes back as above.
class NestedRunScope {
public:
    NestedRunScope() : previousLine_(*currentSourceLineSlot()), ok_(++runNesting <= EXECUTOR_NESTING_LIMIT) {}
    ~NestedRunScope()
    {
        *currentSourceLineSlot() = previousLine_;
        --runNesting;
    }
    NestedRunScope(const NestedRunScope&) = delete;
    NestedRunScope& operator=(const NestedRunScope&) = delete;
    bool ok() const { return ok_; }

private:
    int32_t previousLine_;
    bool ok_;
};

struct RunResult {
    int32_t i = 0;
    float f = 0.0f;
};

RunResult runNative(CompiledFunction* function, int32_t* hostValues, const char* callText)
{
    RunResult r;
    switch (function->nativeMode) {
    case NATIVE_INT:
        if (function->intHandler != nullptr) {
            r.i = function->intHandler(function->params, hostValues, callText);
        }
        r.f = static_cast<float>(r.i);
        break;
    case NATIVE_FLOAT:
        if (function->floatHandler != nullptr) {
            r.f = function->floatHandler(function->params, hostValues, callText);
        }
        r.i = scriptFloatToInt(r.f);
        break;
    default:
        if (function->contextHandler != nullptr) {
            r.i = function->contextHandler(function->params, function->program, callText);
        }
        r.f = static_cast<float>(r.i);
        break;
    }
    return r;
}

[[gnu::always_inline]] inline void copyHostValuesBack(CompiledFunction* function, int32_t* hostValues)
{
    if (hostValues != nullptr && function->hostInts != nullptr && function->hostValueCount > 0 &&
        hostValues != function->hostInts) {
        std::memmove(hostValues, function->hostInts, static_cast<size_t>(function->hostValueCount) * sizeof(int32_t));
    }
}

bool lineTest(CompiledFunction* function, const SourceLine& line)
{
    return executorCondition(function, line.tree);
}

template <typename T>
[[gnu::always_inline]] inline bool compareLeaves(uint8_t kind, T l, T r)
{
    switch (kind) {
    case COND_EQUAL: return l == r;
    case COND_GREATER_EQUAL: return l >= r;
    case COND_LESS_EQUAL: return l <= r;
    case COND_GREATER: return l > r;
    case COND_LESS: return l < r;
    case COND_NOT_EQUAL: return l != r;
    default: return true;
    }
}

// The quick test of a comparison of two leaves; a tree without them takes the general test.
[[gnu::always_inline]] inline bool quickTest(CompiledFunction* function, ExprNode* node, bool floats)
{
    const ExprNode* left = node != nullptr ? node->left : nullptr;
    const ExprNode* right = node != nullptr ? node->right : nullptr;
    if (left != nullptr && right != nullptr) {
        if (floats) {
            if (left->floatLeaf != nullptr && right->floatLeaf != nullptr) {
                return compareLeaves(node->kind, *left->floatLeaf, *right->floatLeaf);
            }
        } else if (left->intLeaf != nullptr && right->intLeaf != nullptr) {
            return compareLeaves(node->kind, *left->intLeaf, *right->intLeaf);
        }
    }
    return executorCondition(function, node);
}

// An assignment line whose trees read a text or array member of a struct: `=`, `+=` and `-=` as on
// other lines (a character target takes a byte operation); an int target computes an int-valued
// tree in int arithmetic.
void runMemberFieldAssignment(CompiledFunction* function, const SourceLine& line)
{
    if (line.tree == nullptr) {
        return;
    }
    if (treeIsIntValued(line.tree) || (treeIsIntValued(line.tree3) && treeIsIntArithmetic(line.tree))) {
        applyIntByteOpToTarget(function, executorTreeInt(function, line.tree), line.expression, line.tree3);
    } else {
        applyByteOpToTarget(function, executorTreeFloat(function, line.tree), line.expression, line.tree3);
    }
}

inline bool quickWhileTest(CompiledFunction* function, const SourceLine& whileLine)
{
    switch (whileLine.type) {
    case TYPE_WHILEQ:
        return quickTest(function, whileLine.tree, false);
    case TYPE_WHILEQF:
        return quickTest(function, whileLine.tree, true);
    default:
        return executorCondition(function, whileLine.tree);
    }
}

// The text inside the first parentheses of a call text, honouring double quotes; false when there
// is none or it does not fit.
bool insideParentheses(const char* text, char* out, int32_t size)
{
    const char* open = text != nullptr ? std::strchr(text, '(') : nullptr;
    if (open == nullptr) {
        return false;
    }
    int32_t depth = 0;
    bool quoted = false;
    for (const char* p = open; *p != '\0'; ++p) {
        if (*p == '"') {
            quoted = !quoted;
        } else if (!quoted && *p == '(') {
            ++depth;
        } else if (!quoted && *p == ')' && --depth == 0) {
            const auto n = static_cast<int32_t>(p - open - 1);
            if (n >= size) {
                return false;
            }
            std::memcpy(out, open + 1, static_cast<size_t>(n));
            out[n] = '\0';
            return true;
        }
    }
    return false;
}

// Builds the argument list of a variadic call statement from the text inside its parentheses.
[[gnu::noinline]] ExprNode* buildVariadicList(CompiledFunction* function, CompiledFunction* callee, const char* expression)
{
    char inside[VARIADIC_TEXT_SIZE];
    if (!insideParentheses(expression, inside, VARIADIC_TEXT_SIZE)) {
        return nullptr;
    }
    return executorHooks.buildVariadicArguments(function, function, callee, inside);
}

// Calls whose bound parameters are all ints or floats, with the standard binding and locals
// services installed, take the short way: the argument values are read and stored here, and a self
// call of a function without locals saves only its parameters' values (an int or float parameter
// record changes in nothing else).
struct ScalarValue {
    int32_t i;
    float f;
};

// What the callee's declaration allows for a call's arguments (CALL_SHAPE_*).
[[gnu::noinline]] uint8_t declaredCallShape(const CompiledFunction* callee, const ExprNode* arguments)
{
    if (callee->variadic || callee->copyBackStrings || callee->nativeMode != NATIVE_SCRIPT) {
        return CALL_SHAPE_GENERAL;
    }
    int32_t k = 0;
    for (const ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        const int32_t kind = callee->params[k].kind;
        if (kind != VAR_INT && kind != VAR_FLOAT) {
            return CALL_SHAPE_GENERAL;
        }
    }
    if (callee->localCount != 0) {
        return CALL_SHAPE_SCALAR;
    }
    for (k = 0; k < callee->paramCount; ++k) {
        if (callee->params[k].kind != VAR_INT && callee->params[k].kind != VAR_FLOAT) {
            return CALL_SHAPE_SCALAR;
        }
    }
    return CALL_SHAPE_VALUE_FRAME;
}

enum class ScalarBinding : uint8_t { None, Values, ValueFrame };

// How a call binds. The declaration's part is found once and kept in the call node (a callee's
// parameter kinds and locals do not change once compiled; threads that race here store the same
// value); the services are checked on every call, as tests install stand-ins.
inline ScalarBinding scalarBinding(ExprNode* call, const CompiledFunction* callee, bool self)
{
    std::atomic_ref<uint8_t> cached(call->callShape);
    uint8_t shape = cached.load(std::memory_order_relaxed);
    if (shape == CALL_SHAPE_UNKNOWN) [[unlikely]] {
        shape = declaredCallShape(callee, call->next);
        cached.store(shape, std::memory_order_relaxed);
    }
    if (shape == CALL_SHAPE_GENERAL || (self ? executorHooks.bindSelfCallArguments != bindSelfCallArguments
                                             : executorHooks.bindCallArguments != bindCallArguments)) {
        return ScalarBinding::None;
    }
    if (self && shape == CALL_SHAPE_VALUE_FRAME && executorHooks.pushLocalsFrame == pushLocalsFrame &&
        executorHooks.popLocalsFrame == popLocalsFrame) {
        return ScalarBinding::ValueFrame;
    }
    return ScalarBinding::Values;
}

// The argument values of a call node's trees, for the callee's parameter kinds; their count.
inline int32_t treeArgumentValues(CompiledFunction* caller, const CompiledFunction* callee, const ExprNode* arguments,
                                  ScalarValue* values)
{
    int32_t k = 0;
    for (const ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        const ExprNode* value = a->right;
        if (callee->params[k].kind == VAR_INT) {
            values[k].i = value != nullptr && value->intLeaf != nullptr ? *value->intLeaf
                                                                         : executorTreeInt(caller, a->right);
        } else {
            values[k].f = value != nullptr && value->floatLeaf != nullptr ? *value->floatLeaf
                                                                           : executorTreeFloat(caller, a->right);
        }
    }
    return k;
}

// Runs a script function as runScriptFunction does (its plan when it has one), with the entry asked for.
RunResult runFunctionEntry(CompiledFunction* function, int32_t* hostValues, const char* callText, bool floatEntry);

inline RunResult runPlan(CompiledFunction* function, const CallPlan* plan, int32_t* hostValues, bool floatEntry);
RunResult runPlanEntry(CompiledFunction* function, const CallPlan* plan, int32_t* hostValues, bool floatEntry);

// A planned callee of a loop runner's step, as the body's tables find it: the callee's declaration,
// plan and code do not change during the caller's run, so whether its run needs the precision scope,
// its plan's machine code or a reset of locals is known from then on. `direct`: none of them.
struct StepCallee {
    CompiledFunction* callee;
    const CallPlan* plan;
    bool direct;
};
StepCallee stepCalleeOf(CompiledFunction* callee, const CallPlan* plan);
inline RunResult runStepPlan(const StepCallee& c, int32_t* hostValues, bool floatEntry);
RunResult runStepPlanEntry(const StepCallee& c, int32_t* hostValues, bool floatEntry);
inline RunResult runSelfPlan(CompiledFunction* function, const CallPlan* plan, int32_t* hostValues, bool floatEntry);

// `evaluate` fills the argument values and gives their count. All values are read before any is
// stored: a self call's parameters are the records its arguments read. FromPlan: the caller runs a
// plan, and a planned callee runs its plan without the entry's checks; `ownPlan` is that plan, the
// one a call of the running function runs again.
template <bool FromPlan = false, typename Evaluate>
[[gnu::always_inline]] inline RunResult runScalarCall(CompiledFunction* function, CompiledFunction* callee,
                                                      const char* callText, bool self, bool floatEntry,
                                                      ScalarBinding binding, const CallPlan* ownPlan,
                                                      Evaluate evaluate)
{
    RunResult r;
    const bool valueFrame = binding == ScalarBinding::ValueFrame;
    ScriptVariable* saved = nullptr;
    if (valueFrame) {
        saved = callee->recursionParams + static_cast<ptrdiff_t>(callee->paramCount) * callee->recursionDepth;
        for (int32_t k = 0; k < callee->paramCount; ++k) {
            saved[k].kind = callee->params[k].kind;
            saved[k].intValue = callee->params[k].intValue;
            saved[k].floatValue = callee->params[k].floatValue;
        }
        ++callee->recursionDepth;
    } else if (self && !executorHooks.pushLocalsFrame(callee)) {
        return r;
    }
    ScalarValue values[SCRIPT_PARAM_COUNT];
    const int32_t count = evaluate(values);
    for (int32_t j = 0; j < count; ++j) {
        ScriptVariable& p = callee->params[j];
        if (p.kind == VAR_INT) {
            p.intValue = values[j].i;
        } else {
            p.floatValue = values[j].f;
        }
    }
    if (FromPlan && callee == function) {
        r = runSelfPlan(callee, ownPlan, function->callerHostValues, floatEntry);
    } else if (const CallPlan* plan = FromPlan ? callPlanOf(callee) : nullptr; plan != nullptr) {
        r = runPlan(callee, plan, function->callerHostValues, floatEntry);
    } else {
        r = runFunctionEntry(callee, function->callerHostValues, callText, floatEntry);
    }
    if (valueFrame) {
        --callee->recursionDepth;
        for (int32_t k = 0; k < callee->paramCount; ++k) {
            callee->params[k].kind = saved[k].kind;
            callee->params[k].intValue = saved[k].intValue;
            callee->params[k].floatValue = saved[k].floatValue;
        }
    } else if (self) {
        executorHooks.popLocalsFrame(callee);
    }
    return r;
}

[[gnu::always_inline]] inline RunResult runTreeScalarCall(CompiledFunction* function, CompiledFunction* callee, const ExprNode* arguments,
                                   const char* callText, bool self, bool floatEntry, ScalarBinding binding)
{
    return runScalarCall(function, callee, callText, self, floatEntry, binding, nullptr, [&](ScalarValue* values) {
        return treeArgumentValues(function, callee, arguments, values);
    });
}

// A self call runs only while a saved frame is free and the frame services are there.
inline bool selfCallRefused(const CompiledFunction* callee)
{
    return callee->recursionDepth < 0 || callee->recursionDepth >= SCRIPT_RECURSION_LIMIT ||
           (callee->localCount > 0 && callee->recursionLocals == nullptr) ||
           (callee->paramCount > 0 && callee->recursionParams == nullptr) || executorHooks.pushLocalsFrame == nullptr ||
           executorHooks.popLocalsFrame == nullptr;
}

// Runs a callee of a call statement with the float entry; the result is dropped.
[[gnu::always_inline]] inline void runCallStatementOf(CompiledFunction* function, SourceLine& line,
                                                      CompiledFunction* callee)
{
    ExprNode* call = line.tree;
    if (callee == nullptr) {
        return;
    }
    if (const ScalarBinding binding = scalarBinding(call, callee, false); binding != ScalarBinding::None) {
        runTreeScalarCall(function, callee, call->next, nullptr, false, true, binding);
        return;
    }
    if (callee->variadic) {
        if (call->next == nullptr && executorHooks.buildVariadicArguments != nullptr) {
            call->next = buildVariadicList(function, callee, line.expression);
        }
        const ScriptVariable* records = call->next != nullptr ? call->next->argRecords : nullptr;
        for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
            callee->params[k].kind = records != nullptr ? records[k].kind : VAR_NONE;
            callee->params[k].byReference = 1;
        }
    }
    ExprNode* arguments = call->next;
    if (arguments != nullptr && executorHooks.bindCallArguments != nullptr) {
        executorHooks.bindCallArguments(function, callee, arguments);
    }
    runScriptFunctionFloat(callee, function->callerHostValues, nullptr);
    if (arguments != nullptr && callee->copyBackStrings && executorHooks.adoptStringArguments != nullptr) {
        executorHooks.adoptStringArguments(function, callee, arguments);
    }
}

[[gnu::noinline, gnu::cold]] void runCallStatementOwn(CompiledFunction* function, SourceLine& line,
                                                     CompiledFunction* callee)
{
    OwnCallRecords own;
    runCallStatementOf(function, line, own.use(callee));
}

void runCallStatement(CompiledFunction* function, SourceLine& line)
{
    CompiledFunction* callee = functionTableEntry(function, line.tree->index);
    if (ownCallRecordsNeeded(callee)) {
        runCallStatementOwn(function, line, callee);
        return;
    }
    runCallStatementOf(function, line, callee);
}

// A self call: the locals and parameters are saved around the run. Levels beyond the saved
// frames are not run.
RunResult runSelfCall(CompiledFunction* function, SourceLine& line, bool floatEntry)
{
    RunResult r;
    ExprNode* call = line.tree;
    CompiledFunction* callee = functionTableEntry(function, call->index);
    if (callee == nullptr) {
        return r;
    }
    if (selfCallRefused(callee)) {
        return r;
    }
    if (const ScalarBinding binding = scalarBinding(call, callee, true); binding != ScalarBinding::None) {
        return runTreeScalarCall(function, callee, call->next, nullptr, true, floatEntry, binding);
    }
    if (!executorHooks.pushLocalsFrame(callee)) {
        return r;
    }
    ExprNode* arguments = call->next;
    if (arguments != nullptr && executorHooks.bindSelfCallArguments != nullptr) {
        executorHooks.bindSelfCallArguments(function, callee, arguments);
    }
    if (floatEntry) {
        r.f = runScriptFunctionFloat(callee, function->callerHostValues, nullptr);
    } else {
        r.i = runScriptFunction(callee, function->callerHostValues, nullptr);
    }
    if (arguments != nullptr && callee->copyBackStrings && executorHooks.adoptStringArguments != nullptr) {
        executorHooks.adoptStringArguments(function, callee, arguments);
    }
    executorHooks.popLocalsFrame(callee);
    return r;
}

// Length of the coded variable reference at `start`: letter, number, optional `:(` index `)`,
// optional member byte pair with optional `:(` index `)`.
int32_t codedRefEnd(const char* text, int32_t start, int32_t end)
{
    int32_t pos = start + 2;
    if (pos > end) {
        return -1;
    }
    auto group = [&](int32_t at) {
        if (at + 1 < end && text[at] == ':' && text[at + 1] == '(') {
            const int32_t close = codedClosingParen(text, at + 1, end);
            return close >= 0 ? close + 1 : -1;
        }
        return at;
    };
    pos = group(pos);
    if (pos < 0) {
        return -1;
    }
    if (pos + 1 < end && (text[pos] == '~' || text[pos] == '@')) {
        pos = group(pos + 2);
    }
    return pos;
}

Mat4 transposed(const float* words)
{
    Mat4 m;
    for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 4; ++c) {
            m.m[4 * r + c] = words[4 * c + r];
        }
    }
    return m;
}

// Builds the matrix of method k from the current matrix and the arguments; false for no method.
bool matrixMethod(int32_t k, const Mat4& current, const float* a, Mat4& out)
{
    mat4Identity(out);
    const Vec3 origin{0.0f, 0.0f, 0.0f};
    switch (k) {
    case 0:
        return true;
    case 1:
        mat4RotateEulerRad(out, a[0], a[1], a[2]);
        return true;
    case 2:
        mat4AddTranslation(out, a[0], a[1], a[2]);
        return true;
    case 3:
        mat4Scale(out, a[0], a[1], a[2]);
        return true;
    case 4:
        mat4OrientXToDir(out, origin, Vec3{a[0], a[1], a[2]});
        return true;
    case 5:
        mat4OrientYToDir(out, origin, Vec3{a[0], a[1], a[2]});
        return true;
    case 6:
        mat4OrientZToDir(out, origin, Vec3{a[0], a[1], a[2]});
        return true;
    case 7:
        mat4RotateEulerDeg(out, a[0], a[1], a[2]);
        return true;
    case 8:
        mat4RotateEulerRad(out, a[0], a[1], a[2]);
        mat4AddTranslation(out, a[3], a[4], a[5]);
        return true;
    case 9:
        mat4RotateEulerDeg(out, a[0], a[1], a[2]);
        mat4AddTranslation(out, a[3], a[4], a[5]);
        return true;
    case 10:
        mat4OrientXToDir(out, Vec3{a[0], a[1], a[2]}, Vec3{a[3], a[4], a[5]});
        return true;
    case 11:
        mat4OrientYToDir(out, Vec3{a[0], a[1], a[2]}, Vec3{a[3], a[4], a[5]});
        return true;
    case 12:
        mat4OrientZToDir(out, Vec3{a[0], a[1], a[2]}, Vec3{a[3], a[4], a[5]});
        return true;
    case 13:
    case 14:
    case 15:
    case 16: {
        Mat4 step;
        mat4Identity(step);
        if (k == 13) {
            mat4RotateEulerRad(step, a[0], a[1], a[2]);
        } else if (k == 14) {
            mat4RotateEulerDeg(step, a[0], a[1], a[2]);
        } else if (k == 15) {
            mat4AddTranslation(step, a[0], a[1], a[2]);
        } else {
            mat4Scale(step, a[0], a[1], a[2]);
        }
        mat4Multiply(out, current, step);
        return true;
    }
    case 17:
        mat4SetReflection(out, a[0], a[1], a[2], a[3]);
        return true;
    case 18:
        mat4PlanarShadow(out, Vec4{a[0], a[1], a[2], a[3]}, Plane{a[4], a[5], a[6], a[7]});
        return true;
    default:
        return false;
    }
}

// A member-call or string line: letter, operation byte, and for M, N, L and H `:`, the coded
// target and `(` arguments `)`.
[[gnu::noinline]] void runMemberLine(CompiledFunction* function, SourceLine& line)
{
    const char* text = line.expression;
    if (text == nullptr || text[0] == '\0' || text[1] == '\0') {
        return;
    }
    const char letter = text[0];
    const int32_t k = static_cast<uint8_t>(text[1]) - 128;
    if (letter == 'X') {
        if (treeStringFunctionHook != nullptr) {
            treeStringFunctionHook(function, k, text + 2);
        }
        return;
    }
    if (letter != 'M' && letter != 'N' && letter != 'L' && letter != 'H') {
        return;
    }
    const auto end = static_cast<int32_t>(std::strlen(text));
    if (end < 5 || text[2] != ':') {
        return;
    }
    const int32_t refEnd = codedRefEnd(text, 3, end);
    if (refEnd < 0 || refEnd >= end || text[refEnd] != '(') {
        return;
    }
    const int32_t close = codedClosingParen(text, refEnd, end);
    if (close < 0) {
        return;
    }
    char reference[SCRATCH_TEXT_A_SIZE];
    const int32_t refLength = refEnd - 3;
    if (refLength + 3 > static_cast<int32_t>(sizeof reference)) {
        return;
    }
    std::memcpy(reference, text + 3, static_cast<size_t>(refLength));
    reference[refLength] = '\0';
    const int32_t argStart = refEnd + 1;
    const int32_t argLength = close - refEnd - 1;

    if (letter == 'H') {
        int32_t a[PIXEL_ARGUMENTS] = {};
        evalCodedArgumentsInt(function, text, argStart, argLength, a, PIXEL_ARGUMENTS);
        const auto number = static_cast<uint8_t>(reference[1]);
        ScriptVariable* pixel = nullptr;
        if (number >= 128) {
            if (reference[0] == 'G' && function->globals != nullptr && number - 128 < SCRIPT_GLOBAL_LIMIT) {
                pixel = &function->globals[number - 128];
            } else if (reference[0] == 'P' && number - 128 < SCRIPT_PARAM_COUNT) {
                pixel = &function->params[number - 128];
            } else if (reference[0] == 'V' && function->locals != nullptr && number - 128 < SCRIPT_VARIABLE_LIMIT) {
                pixel = &function->locals[number - 128];
            }
        }
        if (pixel == nullptr) {
            return;
        }
        if (k == 0) {
            pixel->intInit = a[0];
        } else if (k >= 1 && k <= 4 && treePixelHook != nullptr) {
            treePixelHook(pixel, a, k);
        }
        return;
    }

    float a[MATRIX_ARGUMENTS] = {};
    evalCodedArgumentsFloat(function, text, argStart, argLength, a, MATRIX_ARGUMENTS);
    const char* first = firstElementReference(reference);
    if (first == nullptr) {
        return;
    }
    char firstCopy[SCRATCH_TEXT_A_SIZE];
    std::strncpy(firstCopy, first, sizeof firstCopy - 1);
    firstCopy[sizeof firstCopy - 1] = '\0';
    if (letter == 'N' || letter == 'L') {
        if (k == 0) {
            a[0] = a[1] = a[2] = 0.0f;
        }
        copyWordsToCodedRef(function, firstCopy, a, letter == 'N' ? 3 : 2);
        return;
    }
    // Matrix: a script matrix stores a11, a21, a31, a41, a12, ...: the transpose of Mat4's rows.
    char member0[SCRATCH_TEXT_A_SIZE];
    std::memcpy(member0, reference, static_cast<size_t>(refLength));
    member0[refLength] = '~';
    member0[refLength + 1] = static_cast<char>(128);
    member0[refLength + 2] = '\0';
    float words[16] = {};
    readMemberWords(function, member0, words, 16);
    const Mat4 current = transposed(words);
    Mat4 result;
    if (!matrixMethod(k, current, a, result)) {
        return;
    }
    const Mat4 stored = transposed(result.m);
    copyWordsToCodedRef(function, firstCopy, stored.m, 16);
}

[[gnu::noinline]] int32_t lineBytecode(SourceLine* line)
{
    if (line->bytecode == nullptr) {
        return 0;
    }
    if (line->type == TYPE_CONDITIONCODE) {
        return executorHooks.runBytecodeCondition != nullptr ? executorHooks.runBytecodeCondition(line->bytecode) : 0;
    }
    if (executorHooks.runBytecode != nullptr) {
        executorHooks.runBytecode(line->bytecode);
    }
    return 0;
}

// A quick int loop going round again with its own block on top keeps its entries (the general
// loop end pops and pushes them); false, with nothing changed, for every other case.
inline bool quickForAgain(RunState& s, const SourceLine* lines, int32_t& i)
{
    if (s.forDepth <= 0 || s.blockDepth <= 0 || s.blocks[s.blockDepth - 1] != Block::For) {
        return false;
    }
    ForEntry& top = s.fors[s.forDepth - 1];
    if (top.counter == nullptr || top.end == nullptr) {
        return false;
    }
    const uint8_t forType = lines[top.forLine].type;
    if (forType == TYPE_FOR) {
        return false;
    }
    const int32_t n = scriptWrapAdd(*top.counter, top.step);
    if (n >= (forType == TYPE_FORFASTFIXED ? top.fixedEnd : *top.end)) {
        return false;
    }
    *top.counter = n;
    i = top.bodyStart;
    return true;
}

inline int32_t lineCode(SourceLine* line);

// A line of generated code in a loop body: a bytecode line goes straight to the installed
// interpreter (as lineBytecode would send it there); any other as lineCode runs it.
inline void runCodeLine(SourceLine* line)
{
    if (line->bytecode != nullptr && executorHooks.runBytecode == runBytecode) {
        runBytecodeStatement(line->bytecode);
        return;
    }
    lineCode(line);
}

// runBytecodeCondition run in place (for a loop runner's condition line).
inline uint8_t runBytecodeConditionInPlace(BytecodeBlock* block)
{
    if (!bytecodeStatementRunnable(block) || block->owner->conditionTemps == nullptr) {
        return 0;
    }
    runBytecodeConditionInstructions(bytecodeRunOf(block));
    return block->owner->conditionTemps[0];
}

// The same for a code condition line: its outcome.
inline int32_t runCodeCondition(SourceLine* line)
{
    if (line->bytecode != nullptr && executorHooks.runBytecodeCondition == runBytecodeCondition) {
        return runBytecodeCondition(line->bytecode);
    }
    return lineCode(line);
}

// What a loop body holds (ForEntry::codeBody).
enum CodeBody : int8_t {
    BODY_UNKNOWN = -1,
    BODY_MIXED = 0,    // a line of another kind: the line loop runs it
    BODY_CODE = 1,     // only lines of generated code, each continuing at its jump target
    BODY_MACHINE = 2,  // the same, all with machine code and no bytecode
};

CodeBody codeOnlyBody(const SourceLine* lines, int32_t start, int32_t end)
{
    int32_t k = start;
    bool machine = true;
    while (k < end) {
        const SourceLine& line = lines[k];
        if (line.type != TYPE_OPGENERATED || line.jumpTarget <= k) {
            return BODY_MIXED;
        }
        machine = machine && line.jitCode != nullptr && line.bytecode == nullptr;
        k = line.jumpTarget;
    }
    if (k != end) {
        return BODY_MIXED;
    }
    return machine ? BODY_MACHINE : BODY_CODE;
}

[[gnu::noinline, gnu::cold]] void reportProgressTo(CompiledFunction* function, int32_t i, int32_t lineCount)
{
    const int32_t done = i < 0 ? 0 : i > lineCount ? lineCount : i;
    function->progressHook(static_cast<float>(done) / static_cast<float>(lineCount));
}

[[gnu::always_inline]] inline void reportProgress(CompiledFunction* function, int32_t i, int32_t lineCount)
{
    if (function->progressHook != nullptr) [[unlikely]] {
        reportProgressTo(function, i, lineCount);
    }
}

// The progress report of a loop runner's line. Only a statement handler (a line of the line loop)
// installs a progress hook, and a nested run of the function clears it: so a loop runner entered
// without one (Reports false) has none to report to until it leaves.
template <bool Reports>
inline void reportLoopProgress(CompiledFunction* function, int32_t i, int32_t lineCount)
{
    if constexpr (Reports) {
        reportProgress(function, i, lineCount);
    }
}

// Runs the lines of a code-only loop body from `start` to `end` as the line loop would: the stop
// check, the source line and the progress report of every line. False when the run must stop,
// with `i` at the line that found it.
// Machine: every line has machine code and the tier runs it.
template <bool Machine, bool Reports = true>
inline bool runCodeBody(CompiledFunction* function, SourceLine* lines, int32_t start, int32_t end,
                        int32_t lineCount, int32_t* runningLine, int32_t& i)
{
    for (int32_t k = start; k < end;) {
        if (lineMustStop()) {
            i = k;
            return false;
        }
        SourceLine& line = lines[k];
        *runningLine = line.sourceLine;
        if constexpr (Machine) {
            jitRunCode(reinterpret_cast<LineCode>(line.jitCode));
        } else {
            runCodeLine(&line);
        }
        k = line.jumpTarget;
        reportLoopProgress<Reports>(function, k, lineCount);
    }
    return true;
}

// The loop test of a quick while over two int leaves, its operands found once.
struct QuickIntTest {
    const int32_t* left = nullptr;
    const int32_t* right = nullptr;
    uint8_t kind = 0;
};

enum class LoopExit : uint8_t {
    Done,   // the loop ended: `i` after its loop end, its block popped
    Stop,   // the run must stop: `i` at the line that found it
    Other,  // a line the loop runner does not take: `i` at it, for the line loop
    Return, // a generated loop reached a `return` line (checked and marked): `i` at it
};

// The loop end (line `nextLine`) of a quick int for loop, as the line loop runs it: the stop check,
// the source line, the counter step and the end test. Other means the counter stepped and the body
// runs again.
// What the loop end of a quick for loop reads, found when a loop runner starts (the runner's lines
// do not change the loop's entry).
struct QuickForEnd {
    int32_t* counter;
    const int32_t* end;  // the end value read once for a constant bound
    int32_t step;
    int32_t sourceLine;
};

inline QuickForEnd quickForEndOf(ForEntry& top, const SourceLine* lines, int32_t nextLine)
{
    const bool fixed = lines[top.forLine].type == TYPE_FORFASTFIXED;
    return {top.counter, fixed ? &top.fixedEnd : top.end, top.step, lines[nextLine].sourceLine};
}

[[gnu::always_inline]] inline LoopExit quickForLoopEnd(RunState& s, const QuickForEnd& loop, int32_t* runningLine, int32_t nextLine,
                                int32_t& i)
{
    if (runMustStop()) {
        i = nextLine;
        return LoopExit::Stop;
    }
    *runningLine = loop.sourceLine;
    const int32_t n = scriptWrapAdd(*loop.counter, loop.step);
    if (n >= *loop.end) {
        --s.forDepth;
        s.popBlock(Block::For);
        i = nextLine + 1;
        return LoopExit::Done;
    }
    *loop.counter = n;
    return LoopExit::Other;
}


// A call statement whose arguments are generated code (TYPE_ACTIONCODE) or that has none
// (TYPE_ACTIONCODEVOID): the arguments stored, then the callee run.
inline void runCodeCall(CompiledFunction* function, SourceLine& line, bool floatEntry)
{
    if (line.type == TYPE_ACTIONCODE) {
        runCodeLine(&line);
    }
    CompiledFunction* callee = line.tree != nullptr ? functionTableEntry(function, line.tree->index) : nullptr;
    if (callee != nullptr) {
        runFunctionEntry(callee, function->callerHostValues, nullptr, floatEntry);
    }
}

// The end line of the switch at line k, as switchCaseLine finds it (lineCount when it has none).
int32_t switchEndLine(const SourceLine* lines, int32_t lineCount, int32_t k)
{
    int32_t nested = 0;
    for (++k; k < lineCount; ++k) {
        if (lines[k].type == TYPE_SWITCH) {
            ++nested;
        } else if (lines[k].type == TYPE_ENDSWITCH) {
            if (nested == 0) {
                break;
            }
            --nested;
        }
    }
    return k;
}

// A case value that is an int constant: what executorTreeInt gives for it, read without a walk.
inline bool constantCaseValue(const ExprNode* v)
{
    return v != nullptr && v->kind == EXPR_INT_CONST && v->floatLeaf == nullptr &&
           (v->intLeaf == nullptr || v->intLeaf == &v->index);
}

// The own cases of the switches of a mixed loop body whose case values are all int constants, found
// when its runner starts, so a round finds its case without walking the lines or the case trees.
constexpr int32_t MIXED_SWITCHES = 4;
constexpr int32_t MIXED_SWITCH_CASES = 16;

// A switch value that is an int leaf, or int arithmetic of two int leaves, read as evalTreeInt
// reads it without the walk; any other value is evaluated by executorTreeInt.
// Set by find (a body's tables are filled only when it has a switch).
struct QuickIntValue {
    ExprNode* node;
    const int32_t* left;
    const int32_t* right;
    uint8_t kind;  // EXPR_NONE: the leaf `left`; EXPR_KIND_UNSET: the tree walk

    void find(ExprNode* tree)
    {
        node = tree;
        left = nullptr;
        right = nullptr;
        kind = EXPR_KIND_UNSET;
        if (executorHooks.evalTreeInt != treeIntEntry) {
            return;
        }
        if (tree->intLeaf != nullptr) {
            left = tree->intLeaf;
            kind = EXPR_NONE;
            return;
        }
        const bool intArithmetic = tree->kind == EXPR_REM || ((tree->kind == EXPR_ADD || tree->kind == EXPR_MUL ||
                                                               tree->kind == EXPR_DIV ||
                                                               (tree->kind == EXPR_SUB && tree->next == nullptr)) &&
                                                              tree->valueKind != EXPR_VALUE_FLOAT_PARTS);
        if (tree->floatLeaf == nullptr && intArithmetic && tree->left != nullptr && tree->right != nullptr &&
            tree->left->intLeaf != nullptr && tree->right->intLeaf != nullptr) {
            left = tree->left->intLeaf;
            right = tree->right->intLeaf;
            kind = tree->kind;
        }
    }

    [[gnu::always_inline]] int32_t value(CompiledFunction* function) const
    {
        switch (kind) {
        case EXPR_NONE: return *left;
        case EXPR_ADD: return treeWrapAdd(*left, *right);
        case EXPR_SUB: return treeWrapSub(*left, *right);
        case EXPR_MUL: return treeWrapMul(*left, *right);
        case EXPR_DIV: return treeDivideInts(*left, *right);
        case EXPR_REM: return treeRemainderInts(*left, *right);
        default: return executorTreeInt(function, node);
        }
    }
};

struct SwitchCases {
    QuickIntValue value;
    int32_t line;
    int32_t end;
    int32_t count;
    int32_t values[MIXED_SWITCH_CASES];
    int32_t lines[MIXED_SWITCH_CASES];
};
struct BodySwitches {
    SwitchCases switches[MIXED_SWITCHES];
    int32_t count = 0;

    const SwitchCases* find(int32_t line) const
    {
        for (int32_t n = 0; n < count; ++n) {
            if (switches[n].line == line) {
                return &switches[n];
            }
        }
        return nullptr;
    }
};

// The switches of lines start..end-1 that end inside them and fit the tables.
void findBodySwitches(const SourceLine* lines, int32_t lineCount, int32_t start, int32_t end, BodySwitches& out)
{
    for (int32_t k = start; k < end && out.count < MIXED_SWITCHES; ++k) {
        if (lines[k].type != TYPE_SWITCH || lines[k].tree == nullptr) {
            continue;
        }
        SwitchCases& t = out.switches[out.count];
        t.value.find(lines[k].tree);
        t.line = k;
        t.end = switchEndLine(lines, lineCount, k);
        t.count = 0;
        bool fits = t.end < end;
        int32_t nested = 0;
        for (int32_t j = k + 1; fits && j < t.end; ++j) {
            const uint8_t type = lines[j].type;
            nested += type == TYPE_SWITCH ? 1 : type == TYPE_ENDSWITCH ? -1 : 0;
            if (type != TYPE_CASE || nested != 0 || lines[j].tree == nullptr) {
                continue;
            }
            fits = t.count < MIXED_SWITCH_CASES && constantCaseValue(lines[j].tree);
            if (fits) {
                t.values[t.count] = lines[j].tree->index;
                t.lines[t.count++] = j;
            }
        }
        if (fits) {
            ++out.count;
        }
    }
}

RunResult runTreeCall(CompiledFunction* function, const ExprNode* constNode, bool floatEntry);
inline bool planServicesInstalled();

// The int and float assignments of a mixed loop body from calls of planned functions
// (plannedCallAssignment), found when its runner first meets an operation line. A body may have
// none: the count is then 0 and its lines run as before.
// A call of up to MIXED_QUICK_ARGUMENTS arguments has them read from the table: an int
// parameter's as QuickIntValue reads it, a float parameter's from its float leaf or its tree (the
// kinds of a compiled function's int and float parameters do not change).
constexpr int32_t MIXED_ASSIGNMENTS = 8;
constexpr int32_t MIXED_QUICK_ARGUMENTS = 4;
struct QuickArguments {
    int32_t count;      // -1: more than MIXED_QUICK_ARGUMENTS, read as treeArgumentValues reads them
    uint32_t intMask;   // bit k: parameter k is an int one
    QuickIntValue ints[MIXED_QUICK_ARGUMENTS];
    const float* floats[MIXED_QUICK_ARGUMENTS];
    // How the call binds and the callee's plan, found with the table (the declaration, the plan
    // and the installed services do not change during a run).
    ScalarBinding binding;
    StepCallee target;  // its plan null when it has none
    // Planned: the callee's plan runs, its arguments read from the table; Straight: so, and the
    // values go into its parameters as they are read (it is another function, and no argument
    // walks a tree, which could call it).
    enum class Way : uint8_t { General, Planned, Straight } way;
};
struct BodyAssignments {
    int32_t count = -1;  // -1: not looked for yet
    int32_t lines[MIXED_ASSIGNMENTS];
    PlannedCallAssignment shapes[MIXED_ASSIGNMENTS];
    QuickArguments arguments[MIXED_ASSIGNMENTS];

    // The table's place of a line, or -1.
    int32_t find(int32_t line) const
    {
        for (int32_t n = 0; n < count; ++n) {
            if (lines[n] == line) {
                return n;
            }
        }
        return -1;
    }
};

void findBodyAssignments(const CompiledFunction* function, const SourceLine* lines, int32_t start, int32_t end,
                         BodyAssignments& out)
{
    out.count = 0;
    // The planned run stands for the installed evaluators and call services. A body without
    // generated lines is the tree tier's, whose lines keep the trees.
    bool generated = false;
    for (int32_t k = start; k < end && !generated; ++k) {
        generated = lines[k].bytecode != nullptr || lines[k].jitCode != nullptr;
    }
    if (!generated || !planServicesInstalled()) {
        return;
    }
    for (int32_t k = start; k < end && out.count < MIXED_ASSIGNMENTS; ++k) {
        if (lines[k].type == TYPE_OPERATION && lines[k].handler != nullptr &&
            (plannedCallAssignment(function, lines[k], k, out.shapes[out.count]) ||
             plannedCallInIntTree(function, lines[k], k, out.shapes[out.count]))) {
            const PlannedCallAssignment& shape = out.shapes[out.count];
            QuickArguments& quick = out.arguments[out.count];
            quick.count = 0;
            quick.intMask = 0;
            quick.binding = scalarBinding(const_cast<ExprNode*>(shape.call), shape.callee, false);
            quick.target = stepCalleeOf(shape.callee, callPlanOf(shape.callee));
            for (const ExprNode* a = shape.call->next; a != nullptr; a = a->next) {
                const int32_t n = quick.count;
                const int32_t kind = n < SCRIPT_PARAM_COUNT ? shape.callee->params[n].kind : VAR_NONE;
                if (n >= MIXED_QUICK_ARGUMENTS || (kind != VAR_INT && kind != VAR_FLOAT)) {
                    quick.count = -1;
                    break;
                }
                QuickIntValue& value = quick.ints[n];
                value = QuickIntValue{a->right, nullptr, nullptr, EXPR_KIND_UNSET};
                quick.floats[n] = a->right != nullptr ? a->right->floatLeaf : nullptr;
                if (kind == VAR_INT) {
                    quick.intMask |= 1u << n;
                    if (a->right != nullptr) {
                        value.find(a->right);
                    }
                }
                ++quick.count;
            }
            bool straight = shape.callee != function;
            for (int32_t n = 0; n < quick.count; ++n) {
                straight = straight && ((quick.intMask >> n & 1u) != 0 ? quick.ints[n].kind != EXPR_KIND_UNSET
                                                                       : quick.floats[n] != nullptr);
            }
            const bool planned = quick.binding != ScalarBinding::None && quick.target.plan != nullptr && quick.count >= 0;
            quick.way = !planned ? QuickArguments::Way::General
                                 : straight ? QuickArguments::Way::Straight : QuickArguments::Way::Planned;
            out.lines[out.count++] = k;
        }
    }
}

// The table's argument values of such an assignment, in order, as treeArgumentValues reads them.
[[gnu::always_inline]] inline void readQuickArguments(CompiledFunction* function, const QuickArguments& quick,
                                                      ScalarValue* values)
{
    for (int32_t k = 0; k < quick.count; ++k) {
        if ((quick.intMask >> k & 1u) != 0) {
            values[k].i = quick.ints[k].value(function);
        } else {
            values[k].f = quick.floats[k] != nullptr ? *quick.floats[k] : executorTreeFloat(function, quick.ints[k].node);
        }
    }
}

// The call of such an assignment whose callee has no plan or whose arguments are not in the table:
// as runScalarCall or the tree call runs it. Kept out of the planned way's frame.
[[gnu::noinline]] RunResult runAssignmentCall(CompiledFunction* function, const PlannedCallAssignment& a,
                                              const QuickArguments& quick, bool floatEntry)
{
    auto* node = const_cast<ExprNode*>(a.call);
    CompiledFunction* callee = a.callee;
    if (const ScalarBinding binding = quick.binding; binding != ScalarBinding::None) {
        return runScalarCall<true>(function, callee, node->text, false, floatEntry, binding, nullptr,
                                   [&](ScalarValue* values) {
            if (quick.count < 0) {
                return treeArgumentValues(function, callee, node->next, values);
            }
            readQuickArguments(function, quick, values);
            return quick.count;
        });
    }
    return runTreeCall(function, node, floatEntry);
}

// Such an assignment as its handler and the tree evaluator run it: the target read (after the call
// for `+=` and `-=`), then the call
// with its arguments' trees and the entry of the callee's return type, the callee's plan entered
// straight when it has one; the value then stored, added or taken away as the handler does.
[[gnu::noinline]] void runPlannedAssignment(CompiledFunction* function, const PlannedCallAssignment& a,
                                            const QuickArguments& quick)
{
    CompiledFunction* callee = a.callee;
    const bool floatEntry = !a.intCall;
    float floatBefore = a.floatTarget != nullptr ? *a.floatTarget : 0.0f;
    int32_t intBefore = a.intTarget != nullptr ? *a.intTarget : 0;
    // A call inside an int tree: the operand on its left is read before it, as the tree reads it.
    const int32_t treeBefore = a.readBefore >= 0 ? plannedTreeOperand(function, a, a.readBefore) : 0;
    RunResult r;
    if (quick.way != QuickArguments::Way::General) {
        ScriptVariable* const params = callee->params;
        if (quick.way == QuickArguments::Way::Straight) {
            for (int32_t k = 0; k < quick.count; ++k) {
                if ((quick.intMask >> k & 1u) != 0) {
                    params[k].intValue = quick.ints[k].value(function);
                } else {
                    params[k].floatValue = *quick.floats[k];
                }
            }
        } else {
            // As runScalarCall runs a planned callee's call: every value read, then stored, then the plan.
            ScalarValue values[MIXED_QUICK_ARGUMENTS];
            readQuickArguments(function, quick, values);
            for (int32_t k = 0; k < quick.count; ++k) {
                if ((quick.intMask >> k & 1u) != 0) {
                    params[k].intValue = values[k].i;
                } else {
                    params[k].floatValue = values[k].f;
                }
            }
        }
        r = runStepPlan(quick.target, function->callerHostValues, floatEntry);
    } else {
        r = runAssignmentCall(function, a, quick, floatEntry);
    }
    if (a.depth > 0) {
        *a.intTarget = plannedCallTreeValue(function, a, r.i, treeBefore);
        return;
    }
    // The compound form's handler reads its target after the call, which may have changed it
    // (a callee that reaches this function again).
    if (a.compound) {
        floatBefore = a.floatTarget != nullptr ? *a.floatTarget : 0.0f;
        intBefore = a.intTarget != nullptr ? *a.intTarget : 0;
    }
    if (a.floatTarget != nullptr) {
        const float value = a.intCall ? static_cast<float>(r.i) : r.f;
        *a.floatTarget = a.sign == 0 ? value : a.sign > 0 ? floatBefore + value : floatBefore - value;
    } else if (a.intCall) {
        *a.intTarget = a.sign == 0 ? r.i : a.sign > 0 ? treeWrapAdd(intBefore, r.i) : treeWrapSub(intBefore, r.i);
    } else if (a.sign == 0) {
        *a.intTarget = scriptFloatToInt(r.f);
    } else if (a.compound) {
        *a.intTarget = scriptIntAddFloat(intBefore, a.sign > 0 ? r.f : -r.f);
    } else {
        const float before = static_cast<float>(intBefore);
        *a.intTarget = scriptFloatToInt(a.sign > 0 ? before + r.f : before - r.f);
    }
}

// compareLeaves of two floats by the comparison's kind, each a single comparison: an unordered pair
// passes only `!=` and a kind that compares nothing.
enum FloatTest : uint8_t {
    FLOAT_TEST_LESS,
    FLOAT_TEST_LESS_EQUAL,
    FLOAT_TEST_EQUAL,
    FLOAT_TEST_GREATER_EQUAL,
    FLOAT_TEST_GREATER,
    FLOAT_TEST_NOT_EQUAL,
    FLOAT_TEST_ALWAYS,
};

inline uint8_t floatTestOf(uint8_t kind)
{
    switch (kind) {
    case COND_LESS: return FLOAT_TEST_LESS;
    case COND_LESS_EQUAL: return FLOAT_TEST_LESS_EQUAL;
    case COND_EQUAL: return FLOAT_TEST_EQUAL;
    case COND_GREATER_EQUAL: return FLOAT_TEST_GREATER_EQUAL;
    case COND_GREATER: return FLOAT_TEST_GREATER;
    case COND_NOT_EQUAL: return FLOAT_TEST_NOT_EQUAL;
    default: return FLOAT_TEST_ALWAYS;
    }
}

[[gnu::always_inline]] inline bool floatTestPasses(uint8_t test, float l, float r)
{
    switch (test) {
    case FLOAT_TEST_LESS: return l < r;
    case FLOAT_TEST_LESS_EQUAL: return l <= r;
    case FLOAT_TEST_EQUAL: return l == r;
    case FLOAT_TEST_GREATER_EQUAL: return l >= r;
    case FLOAT_TEST_GREATER: return l > r;
    case FLOAT_TEST_NOT_EQUAL: return l != r;
    default: return true;
    }
}

// A quick test of two leaves (a quick condition line or a quick while's test), its operands found
// once: what quickTest gives, without looking at the tree.
struct QuickLeafTest {
    ExprNode* node = nullptr;
    const void* left = nullptr;
    const void* right = nullptr;
    uint8_t compare = 0;  // the comparison's intCompareMask or floatTestOf
    uint8_t form = 0;  // 0: quickTest of the tree, 1: two int leaves, 2: two float leaves, 3: the condition

    void find(ExprNode* tree, bool floatLeaves)
    {
        node = tree;
        floats = floatLeaves;
        form = 0;
        const ExprNode* l = tree != nullptr ? tree->left : nullptr;
        const ExprNode* r = tree != nullptr ? tree->right : nullptr;
        if (l == nullptr || r == nullptr) {
            return;
        }
        if (floatLeaves && l->floatLeaf != nullptr && r->floatLeaf != nullptr) {
            left = l->floatLeaf;
            right = r->floatLeaf;
            compare = floatTestOf(tree->kind);
            form = 2;
        } else if (!floatLeaves && l->intLeaf != nullptr && r->intLeaf != nullptr) {
            left = l->intLeaf;
            right = r->intLeaf;
            compare = intCompareMask(tree->kind);
            form = 1;
        }
    }

    [[gnu::always_inline]] bool pass(CompiledFunction* function) const
    {
        if (form == 1) [[likely]] {
            return (compare & intOutcome(*static_cast<const int32_t*>(left), *static_cast<const int32_t*>(right))) != 0;
        }
        if (form == 2) {
            return floatTestPasses(compare, *static_cast<const float*>(left), *static_cast<const float*>(right));
        }
        return form == 3 ? executorCondition(function, node) : quickTest(function, node, floats);
    }

    // The test of a while line, as quickWhileTest runs it.
    void findWhile(const SourceLine& line)
    {
        if (line.type == TYPE_WHILEQ || line.type == TYPE_WHILEQF) {
            find(line.tree, line.type == TYPE_WHILEQF);
        } else {
            node = line.tree;
            form = 3;
        }
    }

    bool floats = false;
};

// How a mixed runner runs a line of its body, decided once for the body (the lines of a running
// function, the installed interpreter and the tables do not change during a run). Each step has
// the line loop's stop check and source line mark before it; BODY_STEP_LINE leaves the line to the
// runner's general switch, which looks at the line itself.
enum BodyStepKind : uint8_t {
    BODY_STEP_LINE,               // the general switch
    BODY_STEP_MACHINE,            // machine code, on at `next`
    BODY_STEP_BYTECODE,           // the instructions at `run`, on at `next`
    BODY_STEP_CODE,               // runCodeLine, on at `next`
    BODY_STEP_CONDITION_MACHINE,  // a code condition: its machine code, else a jump to `next`
    BODY_STEP_CONDITION_BYTECODE, // its instructions and the condition byte
    BODY_STEP_CONDITION_CODE,     // runCodeCondition
    BODY_STEP_QUICK,              // a quick condition: the tables' test `count`, else a jump to `next`
    BODY_STEP_JUMP,               // on at `next` (an else, or a code condition that never passes)
    BODY_STEP_PASS,               // a condition end or a case line: on past the run of them it starts
    BODY_STEP_SWITCH,             // a switch whose cases are in the tables
    BODY_STEP_END_SWITCH,
    BODY_STEP_BREAK_SWITCH,       // a break to a switch end inside the body, `next` past it
    BODY_STEP_PLANNED,            // the tables' planned call assignment `count`
    BODY_STEP_CALL,               // the tables' call statement `count` of a planned function
    BODY_STEP_END,                // the loop's end line, after the body's
    BODY_STEP_KINDS,
};

// A call statement of a function with a plan (and no machine code for it) in a body: its arguments'
// code, then the plan's run as runFunctionEntry would start it (found once: a compiled function's
// plan and the installed services do not change during a run).
struct BodyCall {
    SourceLine* line;  // the line, whose code stores the arguments (TYPE_ACTIONCODE), or null
    const BytecodeInstruction* run;  // that code's instructions for the installed interpreter, or null
    StepCallee target;
};

// `next` counts from the body's first line.
struct BodyStep {
    BodyStepKind kind;
    int32_t sourceLine;
    int32_t next;
    int32_t count;
    union {
        LineCode code;
        const BytecodeInstruction* run;
        const SwitchCases* cases;
        SourceLine* line;
    };
    const uint8_t* conditionByte;
};
static_assert(sizeof(void*) != 8 || sizeof(BodyStep) == 32, "a step is a shift away from the next");

// The tables a mixed runner makes for its body. The outermost runner keeps them, and with them
// those of the loop nested in its body (one at a time), and so on inward, so a nested loop entered
// every round of its outer loops makes them once a run (a running function's lines do not change).
// `head` is the loop's head line (-1: none yet).
struct BodyTables {
    int32_t head = -1;
    bool switchesFound = false;
    BodySwitches switches;
    BodyAssignments assignments;
    // The body's steps, one a line from the body's first and one for the loop's end, their quick
    // tests, and what they were decided for (-1: not yet).
    std::vector<BodyStep> steps;
    std::vector<QuickLeafTest> tests;
    std::vector<BodyCall> calls;
    int32_t stepsFor = -1;
    std::unique_ptr<BodyTables> inner;

    // The tables of the nested loop whose head is `line`, made afresh for another loop.
    BodyTables& nested(int32_t line)
    {
        if (inner == nullptr) {
            inner = std::make_unique<BodyTables>();
        }
        BodyTables& t = *inner;
        if (t.head != line) {
            t.head = line;
            t.switchesFound = false;
            t.switches.count = 0;
            t.assignments.count = -1;
            t.stepsFor = -1;
            t.inner.reset();
        }
        return t;
    }
};

// The steps of the body lines start..end-1 and of the loop's end line `end`, for a machine-code
// runner or not and with the installed interpreter or not: each line a runner takes the same way
// every round gets its own step, its operands found; a jump out of the body is the general
// switch's, so every step goes on inside the body or at its end.
void decodeBodySteps(const CompiledFunction* function, SourceLine* lines, int32_t lineCount, int32_t start,
                     int32_t end, bool machine, bool interpreter, BodyTables& tables)
{
    if (!tables.switchesFound) {
        findBodySwitches(lines, lineCount, start, end, tables.switches);
        tables.switchesFound = true;
    }
    if (tables.assignments.count < 0) {
        findBodyAssignments(function, lines, start, end, tables.assignments);
    }
    const auto span = static_cast<uint32_t>(end - start);
    tables.steps.assign(static_cast<size_t>(span) + 1, BodyStep{});
    tables.tests.clear();
    tables.calls.clear();
    const bool planned = planServicesInstalled();
    for (int32_t k = start; k <= end; ++k) {
        SourceLine& line = lines[k];
        BodyStep& step = tables.steps[static_cast<size_t>(k - start)];
        step.kind = BODY_STEP_LINE;
        step.sourceLine = line.sourceLine;
        step.next = line.jumpTarget - start;
        if (k == end) {
            step.kind = BODY_STEP_END;
            break;
        }
        const bool inside = static_cast<uint32_t>(line.jumpTarget - start) <= span;
        const bool machineLine = machine && line.bytecode == nullptr && line.jitCode != nullptr;
        const BytecodeBlock* block = !machineLine && interpreter ? line.bytecode : nullptr;
        switch (line.type) {
        case TYPE_OPGENERATED:
            if (!inside) {
                break;
            }
            if (machineLine) {
                step.kind = BODY_STEP_MACHINE;
                step.code = reinterpret_cast<LineCode>(line.jitCode);
            } else if (block != nullptr) {
                // A block that cannot run runs nothing.
                step.kind = BODY_STEP_BYTECODE;
                step.run = bytecodeRunOf(bytecodeStatementRunnable(block) ? block : nullptr);
            } else {
                step.kind = BODY_STEP_CODE;
                step.line = &line;
            }
            break;
        case TYPE_CONDITIONCODE:
            if (!inside) {
                break;
            }
            if (machineLine) {
                step.kind = BODY_STEP_CONDITION_MACHINE;
                step.code = reinterpret_cast<LineCode>(line.jitCode);
            } else if (block != nullptr) {
                // A block that cannot run gives 0: the condition never passes.
                if (bytecodeStatementRunnable(block) && block->owner->conditionTemps != nullptr) {
                    step.kind = BODY_STEP_CONDITION_BYTECODE;
                    step.run = bytecodeRunOf(block);
                    step.conditionByte = block->owner->conditionTemps;
                } else {
                    step.kind = BODY_STEP_JUMP;
                }
            } else {
                step.kind = BODY_STEP_CONDITION_CODE;
                step.line = &line;
            }
            break;
        case TYPE_CONDITIONQ:
        case TYPE_CONDITIONQF:
            if (inside) {
                step.kind = BODY_STEP_QUICK;
                step.count = static_cast<int32_t>(tables.tests.size());
                tables.tests.emplace_back().find(line.tree, line.type == TYPE_CONDITIONQF);
            }
            break;
        case TYPE_ELSE:
            if (inside) {
                step.kind = BODY_STEP_JUMP;
            }
            break;
        case TYPE_FINCONDITION:
        case TYPE_CASE:
            step.kind = BODY_STEP_PASS;
            step.next = k + 1 - start;
            break;
        case TYPE_SWITCH:
            if (const SwitchCases* cases = tables.switches.find(k); cases != nullptr) {
                step.kind = BODY_STEP_SWITCH;
                step.cases = cases;
            }
            break;
        case TYPE_ENDSWITCH:
            step.kind = BODY_STEP_END_SWITCH;
            step.next = k + 1 - start;
            break;
        case TYPE_BREAK:
            if (line.jumpTarget > k && line.jumpTarget < end && lines[line.jumpTarget].type == TYPE_ENDSWITCH) {
                step.kind = BODY_STEP_BREAK_SWITCH;
                step.next = line.jumpTarget + 1 - start;
            }
            break;
        case TYPE_ACTIONCODE:
        case TYPE_ACTIONCODEVOID: {
            // As runCodeCall runs it, the callee's run started as runFunction starts a planned one.
            CompiledFunction* callee =
                planned && line.tree != nullptr ? functionTableEntry(function, line.tree->index) : nullptr;
            const CallPlan* plan = callee != nullptr && callee->nativeMode == NATIVE_SCRIPT ? callPlanOf(callee) : nullptr;
            if (plan == nullptr || plan->machineCode != nullptr) {
                break;
            }
            BodyCall call{line.type == TYPE_ACTIONCODE ? &line : nullptr, nullptr, stepCalleeOf(callee, plan)};
            if (call.line != nullptr && !machineLine && interpreter && line.bytecode != nullptr) {
                // runCodeLine's way for the installed interpreter; a block that cannot run runs nothing.
                call.line = nullptr;
                if (bytecodeStatementRunnable(line.bytecode)) {
                    call.run = bytecodeRunOf(line.bytecode);
                }
            }
            step.kind = BODY_STEP_CALL;
            step.count = static_cast<int32_t>(tables.calls.size());
            step.next = k + 1 - start;
            tables.calls.push_back(call);
            break;
        }
        case TYPE_OPERATION:
            if (const int32_t n = tables.assignments.count > 0 ? tables.assignments.find(k) : -1; n >= 0) {
                step.kind = BODY_STEP_PLANNED;
                step.count = n;
                step.next = k + 1 - start;
            }
            break;
        default:
            break;
        }
    }
    // A pass step goes on past the run of pass steps it starts, `count` the mark of the run's last
    // line (a runner with reports takes them one by one, each on at the next line).
    for (int32_t k = end - 1; k >= start; --k) {
        BodyStep& step = tables.steps[static_cast<size_t>(k - start)];
        if (step.kind != BODY_STEP_PASS) {
            continue;
        }
        const BodyStep& after = tables.steps[static_cast<size_t>(k + 1 - start)];
        step.count = after.kind == BODY_STEP_PASS ? after.count : step.sourceLine;
        step.next = after.kind == BODY_STEP_PASS ? after.next : k + 1 - start;
    }
    tables.stepsFor = (machine ? 2 : 0) | (interpreter ? 1 : 0);
}

// Statements that need no block state and continue at the next line.
[[gnu::always_inline]] inline void runStraightLine(CompiledFunction* function, SourceLine& line, bool floatEntry)
{
    switch (line.type) {
    case TYPE_OPERATION:
        if (line.handler != nullptr) {
            line.handler(&line);
        }
        break;
    case TYPE_ACTION:
        if (line.tree != nullptr) {
            runCallStatement(function, line);
        } else {
            runMemberLine(function, line);
        }
        break;
    case TYPE_ACTIONREC:
        if (line.tree != nullptr) {
            runSelfCall(function, line, floatEntry);
        }
        break;
    case TYPE_ACTIONCODE:
    case TYPE_ACTIONCODEVOID:
        runCodeCall(function, line, floatEntry);
        break;
    case TYPE_ACTIONCODELINK:
        lineCode(&line);
        break;
    case TYPE_RUNNABLE: {
        CompiledFunction* callee = line.tree != nullptr ? functionTableEntry(function, line.tree->index) : nullptr;
        if (callee != nullptr && executorHooks.runParallel != nullptr) {
            executorHooks.runParallel(callee);
        }
        break;
    }
    case TYPE_VECINIT:
        runVectorInitLine(function, &line);
        break;
    case TYPE_OPERATIONCHST:
    case TYPE_OPERATIONTABST:
        runMemberFieldAssignment(function, line);
        break;
    default:
        break;
    }
}

// A loop's end line: a quick for loop's (NEXT lines of every form close one) or a while loop's.
[[gnu::always_inline]] inline bool isLoopEnd(uint8_t type, bool isWhile)
{
    return isWhile ? type == TYPE_ENDWHILE || type == TYPE_ENDWHILEQ || type == TYPE_ENDWHILEQF
                   : type == TYPE_NEXT || type == TYPE_NEXTFAST || type == TYPE_NEXTFASTFIXED;
}

// Loops a mixed runner opens inside its own loop's body, each running in a runner of its own; a
// deeper one leaves its rounds to the line loop.
constexpr int32_t RUNNER_NESTING = 8;

inline int32_t runForHead(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t i);
inline int32_t runWhileHead(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t i);
LoopExit runRounds(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t* runningLine,
                   int32_t endLine, bool isWhile, bool floatEntry, int32_t depth, int32_t& i, LoopPath* path,
                   BodyTables* tables = nullptr);
bool runLoopFromHead(CompiledFunction* function, const RunState& s, const SourceLine* lines, int32_t* runningLine,
                     int32_t head, bool floatEntry, int32_t& i, LoopExit& exit);
[[gnu::always_inline]] inline bool quickForEntered(const RunState& s, const SourceLine* lines);

// The rounds of a loop whose block is the innermost open one, entered at its body (after its head
// let it in, or after its end went round again), with lines of any kinds in its body: generated
// code, conditions, else jumps, condition ends, switches with constant cases (their case lines,
// ends and breaks), statements and calls, returns, breaks of the loop itself and nested quick for
// and while loops (each in a runner of its own, `depth` deep) run here as the line loop would run
// them (stop check, source line and progress of every line), and so does the loop end: a quick
// int for loop's step and test, or a while loop's test. At any other line (a general for loop, a
// switch whose cases are not in the tables, a jump out of the body) the line loop takes over, the
// blocks as the line loop would have them. `kept`: the body's tables as the outer runner keeps
// them, or null (the runner makes its own).
template <bool Machine, bool Reports, bool While>
LoopExit mixedRounds(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount,
                     int32_t* runningLine, int32_t endLine, bool floatEntry, int32_t depth, int32_t& i,
                     BodyTables* kept)
{
    const int32_t whileLine = While ? s.whiles[s.whileDepth - 1] : -1;
    const int32_t start = While ? whileLine + 1 : s.fors[s.forDepth - 1].bodyStart;
    const int32_t headLine = While ? whileLine : s.fors[s.forDepth - 1].forLine;
    const auto span = static_cast<uint32_t>(endLine - start);
    // Made only when the caller keeps none: the tables are large, and zeroing them on the stack at
    // every entry of a nested loop cost a twentieth of its runner's time.
    std::unique_ptr<BodyTables> own;
    if (kept == nullptr) {
        own = std::make_unique<BodyTables>();
    }
    BodyTables& tables = kept != nullptr ? *kept : *own;
    BodySwitches& switches = tables.switches;
    bool& switchesFound = tables.switchesFound;
    BodyAssignments& assignments = tables.assignments;
    // Bytecode lines go straight to the installed interpreter, as runCodeLine would send them.
    const bool interpreter =
        executorHooks.runBytecode == runBytecode && executorHooks.runBytecodeCondition == runBytecodeCondition;
    QuickForEnd forEnd{};
    if constexpr (!While) {
        forEnd = quickForEndOf(s.fors[s.forDepth - 1], lines, endLine);
    }
    const int32_t endSourceLine = lines[endLine].sourceLine;
    if (const int32_t stepsFor = (Machine ? 2 : 0) | (interpreter ? 1 : 0); tables.stepsFor != stepsFor) {
        decodeBodySteps(function, lines, lineCount, start, endLine, Machine, interpreter, tables);
    }
    const BodyStep* const steps = tables.steps.data();
    const QuickLeafTest* const tests = tables.tests.data();
    const BodyCall* const calls = tables.calls.data();
    QuickLeafTest whileTest;
    if constexpr (While) {
        whileTest.findWhile(lines[whileLine]);
    }
    // Each step jumps to the next one's label (in the order of BodyStepKind). A step has the line
    // loop's check and mark before it runs (the run must stop: `i` at its line), and its progress
    // report after.
    static const void* const LABELS[] = {
        &&line,          &&machine,       &&bytecode,      &&code,          &&conditionMachine,
        &&conditionBytecode, &&conditionCode, &&quick,     &&jump,          &&pass,
        &&switchCases,   &&endSwitch,     &&breakSwitch,   &&planned,       &&call,
        &&loopEnd,
    };
    static_assert(std::size(LABELS) == BODY_STEP_KINDS);
    const BodyStep* p = steps;
#define BODY_STEP_CHECK()                          \
    if (lineMustStop()) {                          \
        i = start + static_cast<int32_t>(p - steps); \
        return LoopExit::Stop;                     \
    }                                              \
    *runningLine = p->sourceLine
#define BODY_STEP_NEXT()                                                                  \
    if constexpr (Reports) {                                                              \
        reportProgress(function, start + static_cast<int32_t>(p - steps), lineCount);     \
    }                                                                                     \
    goto* LABELS[p->kind]
    goto* LABELS[p->kind];
machine:
    BODY_STEP_CHECK();
    jitRunCode(p->code);
    p = steps + p->next;
    BODY_STEP_NEXT();
bytecode:
    BODY_STEP_CHECK();
    runBytecodeInstructions(p->run);
    p = steps + p->next;
    BODY_STEP_NEXT();
code:
    BODY_STEP_CHECK();
    runCodeLine(p->line);
    p = steps + p->next;
    BODY_STEP_NEXT();
conditionMachine:
    BODY_STEP_CHECK();
    p = jitRunCode(p->code) != 0 ? p + 1 : steps + p->next;
    BODY_STEP_NEXT();
conditionBytecode:
    BODY_STEP_CHECK();
    runBytecodeConditionInstructions(p->run);
    p = *p->conditionByte != 0 ? p + 1 : steps + p->next;
    BODY_STEP_NEXT();
conditionCode:
    BODY_STEP_CHECK();
    p = runCodeCondition(p->line) != 0 ? p + 1 : steps + p->next;
    BODY_STEP_NEXT();
quick:
    BODY_STEP_CHECK();
    p = tests[p->count].pass(function) ? p + 1 : steps + p->next;
    BODY_STEP_NEXT();
jump:
    BODY_STEP_CHECK();
    p = steps + p->next;
    BODY_STEP_NEXT();
pass:
    if constexpr (Reports) {
        BODY_STEP_CHECK();
        p = p + 1;
        BODY_STEP_NEXT();
    } else {
        // The whole run of lines that run nothing at once: one check, the last one's mark.
        if (lineMustStop()) {
            i = start + static_cast<int32_t>(p - steps);
            return LoopExit::Stop;
        }
        *runningLine = p->count;
        p = steps + p->next;
        goto* LABELS[p->kind];
    }
switchCases: {
    // A matching case needs room for its block; else the general switch leaves the line.
    if (s.blockDepth >= 3 * EXECUTOR_BLOCK_LIMIT) {
        goto line;
    }
    BODY_STEP_CHECK();
    // As switchCaseLine and the line loop: the line after the first matching case, its block
    // pushed, else the line after the switch's end.
    const SwitchCases* cases = p->cases;
    const int32_t v = cases->value.value(function);
    int32_t next = cases->end + 1;
    for (int32_t n = 0; n < cases->count; ++n) {
        if (cases->values[n] == v) {
            s.pushBlock(Block::Switch);
            next = cases->lines[n] + 1;
            break;
        }
    }
    p = steps + (next - start);
    BODY_STEP_NEXT();
}
endSwitch:
    BODY_STEP_CHECK();
    s.popBlock(Block::Switch);
    p = steps + p->next;
    BODY_STEP_NEXT();
breakSwitch:
    // The break of the switch on top of the blocks; any other is the general switch's.
    if (s.blockDepth <= 0 || s.blocks[s.blockDepth - 1] != Block::Switch) {
        goto line;
    }
    BODY_STEP_CHECK();
    --s.blockDepth;
    p = steps + p->next;
    BODY_STEP_NEXT();
planned:
    BODY_STEP_CHECK();
    runPlannedAssignment(function, assignments.shapes[p->count], assignments.arguments[p->count]);
    p = steps + p->next;
    if constexpr (!Reports) {
        if (function->progressHook != nullptr) [[unlikely]] {
            // A progress hook set: the line loop, which reports, takes the rounds on.
            loopStatsFallBack(LOOP_FALLBACK_PROGRESS_HOOK, TYPE_OPERATION);
            i = start + static_cast<int32_t>(p - steps);
            reportProgress(function, i, lineCount);
            return LoopExit::Other;
        }
    }
    BODY_STEP_NEXT();
call: {
    BODY_STEP_CHECK();
    const BodyCall& c = calls[p->count];
    if (c.run != nullptr) {
        runBytecodeInstructions(c.run);
    } else if (c.line != nullptr) {
        runCodeLine(c.line);
    }
    runStepPlanEntry(c.target, function->callerHostValues, floatEntry);
    p = steps + p->next;
    if constexpr (!Reports) {
        if (function->progressHook != nullptr) [[unlikely]] {
            i = start + static_cast<int32_t>(p - steps);
            loopStatsFallBack(LOOP_FALLBACK_PROGRESS_HOOK, lines[i - 1].type);
            reportProgress(function, i, lineCount);
            return LoopExit::Other;
        }
    }
    BODY_STEP_NEXT();
}
loopEnd:
    if constexpr (While) {
        if (runMustStop()) {
            i = endLine;
            return LoopExit::Stop;
        }
        *runningLine = endSourceLine;
        if (!whileTest.pass(function)) {
            --s.whileDepth;
            s.popBlock(Block::While);
            i = endLine + 1;
            return LoopExit::Done;
        }
    } else {
        if (const LoopExit exit = quickForLoopEnd(s, forEnd, runningLine, endLine, i); exit != LoopExit::Other) {
            return exit;
        }
    }
    p = steps;
    BODY_STEP_NEXT();
#undef BODY_STEP_CHECK
#undef BODY_STEP_NEXT
line: {
    // Any other line, as the line loop would run it.
    int32_t k = start + static_cast<int32_t>(p - steps);
    {
            SourceLine& line = lines[k];
            // Set where a line goes on at its jump target, the one place the run can leave the
            // body's lines (the next line, a case and a switch's end lie inside them or at its end).
            bool jumped = false;
            // Each line the runner takes has the line loop's check and mark before it runs (true:
            // the run must stop, `i` at the line); any other sends the run back to the line loop,
            // at that line, untouched.
            const auto stops = [&] {
                if (lineMustStop()) {
                    i = k;
                    return true;
                }
                *runningLine = line.sourceLine;
                return false;
            };
            const auto leave = [&] {
                loopStatsFallBack(LOOP_FALLBACK_RUNNER_LINE, line.type);
                i = k;
                return LoopExit::Other;
            };
            // A statement may set a progress hook: a runner without reports then leaves the rounds
            // to the line loop, which reports, once the line's own report is made.
            const auto hookSet = [&] {
                if constexpr (!Reports) {
                    if (function->progressHook != nullptr) [[unlikely]] {
                        loopStatsFallBack(LOOP_FALLBACK_PROGRESS_HOOK, line.type);
                        reportProgress(function, k, lineCount);
                        i = k;
                        return true;
                    }
                }
                return false;
            };
            switch (line.type) {
            case TYPE_OPGENERATED:
                if (stops()) {
                    return LoopExit::Stop;
                }
                if (Machine && line.bytecode == nullptr && line.jitCode != nullptr) {
                    jitRunCode(reinterpret_cast<LineCode>(line.jitCode));
                } else if (interpreter && line.bytecode != nullptr) {
                    runBytecodeStatementInPlace(line.bytecode);
                } else {
                    runCodeLine(&line);
                }
                k = line.jumpTarget;
                jumped = true;
                break;
            case TYPE_CONDITIONCODE: {
                if (stops()) {
                    return LoopExit::Stop;
                }
                const int32_t passed = Machine && line.bytecode == nullptr && line.jitCode != nullptr
                                           ? jitRunCode(reinterpret_cast<LineCode>(line.jitCode))
                                       : interpreter && line.bytecode != nullptr ? runBytecodeConditionInPlace(line.bytecode)
                                                                                 : runCodeCondition(&line);
                jumped = passed == 0;
                k = jumped ? line.jumpTarget : k + 1;
                break;
            }
            case TYPE_CONDITIONQ:
            case TYPE_CONDITIONQF:
                if (stops()) {
                    return LoopExit::Stop;
                }
                jumped = !quickTest(function, line.tree, line.type == TYPE_CONDITIONQF);
                k = jumped ? line.jumpTarget : k + 1;
                break;
            case TYPE_CONDITION:
                if (stops()) {
                    return LoopExit::Stop;
                }
                jumped = !lineTest(function, line);
                k = jumped ? line.jumpTarget : k + 1;
                if (hookSet()) {
                    i = k;
                    return LoopExit::Other;
                }
                break;
            case TYPE_ELSE:
                if (stops()) {
                    return LoopExit::Stop;
                }
                k = line.jumpTarget;
                jumped = true;
                break;
            case TYPE_SWITCH: {
                // Taken when its cases are in the tables and a matching case has room for its block.
                // Then as switchCaseLine and the line loop: the line after the first matching case,
                // its block pushed, else the line after the switch's end.
                if (!switchesFound) {
                    findBodySwitches(lines, lineCount, start, endLine, switches);
                    switchesFound = true;
                }
                const SwitchCases* cases = switches.find(k);
                if (cases == nullptr || s.blockDepth >= 3 * EXECUTOR_BLOCK_LIMIT) {
                    return leave();
                }
                if (stops()) {
                    return LoopExit::Stop;
                }
                const int32_t v = cases->value.value(function);
                k = cases->end + 1;
                for (int32_t n = 0; n < cases->count; ++n) {
                    if (cases->values[n] == v) {
                        s.pushBlock(Block::Switch);
                        k = cases->lines[n] + 1;
                        break;
                    }
                }
                break;
            }
            case TYPE_ENDSWITCH:
                if (stops()) {
                    return LoopExit::Stop;
                }
                s.popBlock(Block::Switch);
                ++k;
                break;
            case TYPE_BREAK: {
                // A break of the innermost open block: a switch goes on past its end line, which the
                // break names; the runner's own loop ends, going on past its end (as the line loop
                // leaves it, without its end line).
                if (s.blockDepth <= 0) {
                    return leave();
                }
                const Block top = s.blocks[s.blockDepth - 1];
                if (top == Block::Switch) {
                    if (line.jumpTarget <= k || line.jumpTarget >= endLine ||
                        lines[line.jumpTarget].type != TYPE_ENDSWITCH) {
                        return leave();
                    }
                    if (stops()) {
                        return LoopExit::Stop;
                    }
                    --s.blockDepth;
                    k = line.jumpTarget + 1;
                    break;
                }
                if (top != (While ? Block::While : Block::For)) {
                    return leave();
                }
                if (stops()) {
                    return LoopExit::Stop;
                }
                --s.blockDepth;
                if constexpr (While) {
                    --s.whileDepth;
                } else {
                    --s.forDepth;
                }
                i = lines[headLine].jumpTarget;
                return LoopExit::Done;
            }
            case TYPE_RETOUR:
                if (stops()) {
                    return LoopExit::Stop;
                }
                i = k;
                return LoopExit::Return;
            case TYPE_ACTIONCODE:
            case TYPE_ACTIONCODEVOID:
                if (stops()) {
                    return LoopExit::Stop;
                }
                runCodeCall(function, line, floatEntry);
                ++k;
                if (hookSet()) {
                    i = k;
                    return LoopExit::Other;
                }
                break;
            case TYPE_OPERATION: {
                if (assignments.count < 0) {
                    findBodyAssignments(function, lines, start, endLine, assignments);
                }
                const int32_t planned = assignments.count > 0 ? assignments.find(k) : -1;
                if (planned < 0) {
                    goto straight;
                }
                if (stops()) {
                    return LoopExit::Stop;
                }
                runPlannedAssignment(function, assignments.shapes[planned], assignments.arguments[planned]);
                ++k;
                if (hookSet()) {
                    i = k;
                    return LoopExit::Other;
                }
                break;
            }
            case TYPE_ACTION:
            case TYPE_ACTIONREC:
            case TYPE_ACTIONCODELINK:
            case TYPE_RUNNABLE:
            case TYPE_VECINIT:
            case TYPE_OPERATIONCHST:
            case TYPE_OPERATIONTABST:
            straight:
                if (stops()) {
                    return LoopExit::Stop;
                }
                runStraightLine(function, line, floatEntry);
                ++k;
                if (hookSet()) {
                    i = k;
                    return LoopExit::Other;
                }
                break;
            case TYPE_FINCONDITION:
            case TYPE_CASE:
                if (stops()) {
                    return LoopExit::Stop;
                }
                ++k;
                break;
            case TYPE_FORFAST:
            case TYPE_FORFASTFIXED:
            case TYPE_WHILE:
            case TYPE_WHILEQ:
            case TYPE_WHILEQF: {
                // A nested loop inside the body, as the line loop enters it: its generated code from
                // the head, else the head's own work and the rounds in a runner of their own.
                const bool isWhile = line.type == TYPE_WHILE || line.type == TYPE_WHILEQ || line.type == TYPE_WHILEQF;
                const int32_t end = line.jumpTarget - 1;
                if (depth >= RUNNER_NESTING || end <= k || end >= endLine || !isLoopEnd(lines[end].type, isWhile) ||
                    (isWhile ? s.whileDepth : s.forDepth) >= EXECUTOR_BLOCK_LIMIT) {
                    return leave();
                }
                if (stops()) {
                    return LoopExit::Stop;
                }
                LoopExit exit = LoopExit::Done;
                if (runLoopFromHead(function, s, lines, runningLine, k, floatEntry, i, exit)) {
                    loopStatsCount(LOOP_PATH_CODE);
                } else {
                    const int32_t depthBefore = isWhile ? s.whileDepth : s.forDepth;
                    const int32_t next = isWhile ? runWhileHead(function, s, lines, lineCount, k)
                                                 : runForHead(function, s, lines, lineCount, k);
                    if ((isWhile ? s.whileDepth : s.forDepth) == depthBefore) {
                        // The loop is not entered: on past it.
                        k = next;
                        jumped = true;
                        break;
                    }
                    reportLoopProgress<Reports>(function, next, lineCount);
                    if (!isWhile && !quickForEntered(s, lines)) {
                        // A for loop of the general form: its rounds are the line loop's.
                        loopStatsCount(LOOP_PATH_LINE_LOOP);
                        loopStatsFallBack(LOOP_FALLBACK_HEAD, line.type);
                        i = next;
                        return LoopExit::Other;
                    }
                    LoopPath path = LOOP_PATH_RUNNER;
                    exit = runRounds(function, s, lines, lineCount, runningLine, end, isWhile, floatEntry, depth + 1, i,
                                     &path, &tables.nested(k));
                    loopStatsCount(path);
                }
                if (exit != LoopExit::Done) {
                    // Stop, a return line, or the line loop's turn at `i` (the nested runner reported).
                    return exit;
                }
                k = i;
                jumped = true;
                break;
            }
            default:
                return leave();
            }
    reportLoopProgress<Reports>(function, k, lineCount);
    if (jumped && static_cast<uint32_t>(k - start) > span) {
        i = k;
        loopStatsFallBack(LOOP_FALLBACK_RUNNER_LINE, line.type);
        return LoopExit::Other;
    }
    }
    p = steps + (k - start);
    goto* LABELS[p->kind];
}
}

template <bool Machine, bool While>
LoopExit runMixed(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t* runningLine,
                  int32_t endLine, bool floatEntry, int32_t depth, int32_t& i, BodyTables* tables)
{
    if (function->progressHook != nullptr) {
        return mixedRounds<Machine, true, While>(function, s, lines, lineCount, runningLine, endLine, floatEntry,
                                                 depth, i, tables);
    }
    return mixedRounds<Machine, false, While>(function, s, lines, lineCount, runningLine, endLine, floatEntry, depth,
                                              i, tables);
}

// The lines of a code-only loop body, read once when its loop runner starts (the lines of a
// running function do not change), so a round reads one small table.
struct BodyLine {
    LineCode code;          // machine code, for the machine runners
    BytecodeBlock* block;   // the bytecode of a line the installed interpreter runs, or null
    // The instructions of `block` when it is runnable (checked once at load), run in the runner.
    const BytecodeInstruction* run;
    SourceLine* line;
    int32_t sourceLine;
    int32_t index;
    int32_t next;
};
constexpr int32_t CODE_BODY_LINES = 8;
struct LoadedBody {
    BodyLine lines[CODE_BODY_LINES];
    int32_t count = -1;  // -1: more lines than the table holds; they are read where they stand
};

inline void loadCodeBody(SourceLine* lines, int32_t start, int32_t end, LoadedBody& body)
{
    const bool interpreter = executorHooks.runBytecode == runBytecode;
    int32_t n = 0;
    for (int32_t k = start; k < end; k = lines[k].jumpTarget) {
        if (n == CODE_BODY_LINES) {
            return;
        }
        SourceLine& line = lines[k];
        BytecodeBlock* block = interpreter ? line.bytecode : nullptr;
        const bool inPlace = bytecodeStatementRunnable(block);
        body.lines[n++] = {reinterpret_cast<LineCode>(line.jitCode),
                           block,
                           inPlace ? bytecodeRunOf(block) : nullptr,
                           &line,
                           line.sourceLine,
                           k,
                           line.jumpTarget};
    }
    body.count = n;
}

// runCodeBody over a loaded body.
template <bool Machine, bool Reports>
inline bool runLoadedBody(CompiledFunction* function, const BodyLine* first, const BodyLine* end, int32_t lineCount,
                          int32_t* runningLine, int32_t& i)
{
    for (const BodyLine* b = first; b != end; ++b) {
        if (lineMustStop()) {
            i = b->index;
            return false;
        }
        *runningLine = b->sourceLine;
        if constexpr (Machine) {
            jitRunCode(b->code);
        } else if (b->run != nullptr) {
            runBytecodeInstructions(b->run);
        } else if (b->block != nullptr) {
            runBytecodeStatement(b->block);
        } else {
            lineCode(b->line);
        }
        reportLoopProgress<Reports>(function, b->next, lineCount);
    }
    return true;
}

// The rounds of runCodeFor; Loaded: the body's lines are in `body`.
template <bool Machine, bool Loaded, bool Reports>
inline LoopExit codeForRounds(CompiledFunction* function, RunState& s, ForEntry& top, const LoadedBody& body,
                              SourceLine* lines, int32_t lineCount, int32_t* runningLine, int32_t nextLine, int32_t& i)
{
    const QuickForEnd loop = quickForEndOf(top, lines, nextLine);
    // The end of the loaded lines, found once (the code the lines call may not be assumed to leave it).
    const BodyLine* const bodyEnd = body.lines + (Loaded ? body.count : 0);
    for (;;) {
        const bool ran = Loaded ? runLoadedBody<Machine, Reports>(function, body.lines, bodyEnd, lineCount,
                                                                  runningLine, i)
                                : runCodeBody<Machine, Reports>(function, lines, top.bodyStart, nextLine,
                                                                lineCount, runningLine, i);
        if (!ran) {
            return LoopExit::Stop;
        }
        if (const LoopExit exit = quickForLoopEnd(s, loop, runningLine, nextLine, i); exit != LoopExit::Other)
            return exit;
        reportLoopProgress<Reports>(function, top.bodyStart, lineCount);
    }
}

// A quick int for loop whose body is only generated code, entered at its body after its loop end
// went round again: runs until the loop ends (leaving `i` after the loop end, its block popped) or
// the run must stop (`i` at the line that found it).
template <bool Machine>
[[gnu::noinline]] LoopExit runCodeFor(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount,
                    int32_t* runningLine, int32_t nextLine, int32_t& i)
{
    ForEntry& top = s.fors[s.forDepth - 1];
    LoadedBody body;
    loadCodeBody(lines, top.bodyStart, nextLine, body);
    if (function->progressHook != nullptr) {
        return codeForRounds<Machine, false, true>(function, s, top, body, lines, lineCount, runningLine,
                                                   nextLine, i);
    }
    if (body.count < 0) {
        return codeForRounds<Machine, false, false>(function, s, top, body, lines, lineCount, runningLine,
                                                    nextLine, i);
    }
    return codeForRounds<Machine, true, false>(function, s, top, body, lines, lineCount, runningLine,
                                               nextLine, i);
}

// The rounds of runCodeWhile; Loaded: the body's lines are in `body`.
template <bool Machine, bool Loaded, bool Reports>
inline LoopExit codeWhileRounds(CompiledFunction* function, RunState& s, const LoadedBody& body, SourceLine* lines,
                                int32_t lineCount, int32_t* runningLine, int32_t whileLine, int32_t endLine,
                                int32_t& i)
{
    const SourceLine& test = lines[whileLine];
    QuickIntTest quick;
    if (test.type == TYPE_WHILEQ && test.tree != nullptr && test.tree->left != nullptr &&
        test.tree->right != nullptr) {
        quick.left = test.tree->left->intLeaf;
        quick.right = test.tree->right->intLeaf;
        quick.kind = test.tree->kind;
    }
    const bool quickInts = quick.left != nullptr && quick.right != nullptr;
    const uint8_t passing = intCompareMask(quick.kind);
    const int32_t endSourceLine = lines[endLine].sourceLine;
    // The end of the loaded lines, found once (the code the lines call may not be assumed to leave it).
    const BodyLine* const bodyEnd = body.lines + (Loaded ? body.count : 0);
    for (;;) {
        const bool ran = Loaded ? runLoadedBody<Machine, Reports>(function, body.lines, bodyEnd, lineCount,
                                                                  runningLine, i)
                                : runCodeBody<Machine, Reports>(function, lines, whileLine + 1, endLine,
                                                                lineCount, runningLine, i);
        if (!ran) {
            return LoopExit::Stop;
        }
        if (runMustStop()) {
            i = endLine;
            return LoopExit::Stop;
        }
        *runningLine = endSourceLine;
        if (!(quickInts ? (passing & intOutcome(*quick.left, *quick.right)) != 0 : quickWhileTest(function, test))) {
            --s.whileDepth;
            s.popBlock(Block::While);
            i = endLine + 1;
            return LoopExit::Done;
        }
        reportLoopProgress<Reports>(function, whileLine + 1, lineCount);
    }
}

// The same for a while loop (its line `whileLine`) entered at its body after its loop end.
template <bool Machine>
[[gnu::noinline]] LoopExit runCodeWhile(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount,
                                        int32_t* runningLine, int32_t whileLine, int32_t endLine, int32_t& i)
{
    LoadedBody body;
    loadCodeBody(lines, whileLine + 1, endLine, body);
    if (function->progressHook != nullptr) {
        return codeWhileRounds<Machine, false, true>(function, s, body, lines, lineCount, runningLine, whileLine,
                                                     endLine, i);
    }
    if (body.count < 0) {
        return codeWhileRounds<Machine, false, false>(function, s, body, lines, lineCount, runningLine, whileLine,
                                                      endLine, i);
    }
    return codeWhileRounds<Machine, true, false>(function, s, body, lines, lineCount, runningLine, whileLine,
                                                 endLine, i);
}

// The generated code of the loop ending at line `end` whose body starts at `start`, or null: the
// machine-code tier made none, a progress hook is set (the code starts without reports), or the
// block tables have no room for the loop and the blocks the code may nest in it.
inline LoopEntry loopEntryOf(const CompiledFunction* function, const RunState& s, int32_t end, int32_t start)
{
    constexpr int32_t ROOM = LOOP_CODE_NESTING + 1;
    if (function->callPlan == 0 || function->progressHook != nullptr || s.whileDepth + ROOM > EXECUTOR_BLOCK_LIMIT ||
        s.forDepth + ROOM > EXECUTOR_BLOCK_LIMIT || s.blockDepth + ROOM > 3 * EXECUTOR_BLOCK_LIMIT) {
        return nullptr;
    }
    const LoopMachineCode* loops = loopCodeOf(function);
    if (loops == nullptr || end >= loops->lineCount || loops->bodyStarts[end] != start) {
        return nullptr;
    }
    return loops->entries[end];
}

// What a loop runner's end does after a generated loop's run: Done with its block popped and `i`
// after the loop end, Stop with `i` at the line that found it, or Return with `i` at the return
// line whose value the run gives.
inline LoopExit generatedLoopExit(int32_t outcome, int32_t endLine, int32_t& i)
{
    if (outcome >= 0) {
        i = outcome;
        return LoopExit::Stop;
    }
    if (outcome != LOOP_DONE) {
        i = loopReturnLine(outcome);
        return LoopExit::Return;
    }
    i = endLine + 1;
    return LoopExit::Done;
}

inline bool planServicesInstalled();

// The cells of a generated loop's run on this thread.
inline LoopRunCells loopRunCells(int32_t* runningLine, const int32_t* fixedEnd, bool atHead, bool floatEntry)
{
    return {&watchCountdown,  runningLine,     &runNesting,          currentFunctionSlot(), fixedEnd,
            atHead ? 1 : 0, floatEntry ? 1 : 0, planServicesInstalled() ? 1 : 0};
}

// runCodeFor or runMixedFor (without progress reports) as generated code.
[[gnu::noinline]] LoopExit runForCode(LoopEntry loop, RunState& s, const SourceLine* lines, int32_t* runningLine,
                                      int32_t nextLine, bool floatEntry, int32_t& i)
{
    ForEntry& top = s.fors[s.forDepth - 1];
    const QuickForEnd end = quickForEndOf(top, lines, nextLine);
    const LoopRunCells cells = loopRunCells(runningLine, end.end, false, floatEntry);
    const LoopExit exit = generatedLoopExit(loop(&cells), nextLine, i);
    if (exit == LoopExit::Done) {
        --s.forDepth;
        s.popBlock(Block::For);
    }
    return exit;
}

// The rounds of a while loop (without progress reports) as generated code.
[[gnu::noinline]] LoopExit runWhileCode(LoopEntry loop, RunState& s, int32_t* runningLine, int32_t endLine,
                                        bool floatEntry, int32_t& i)
{
    const LoopRunCells cells = loopRunCells(runningLine, nullptr, false, floatEntry);
    const LoopExit exit = generatedLoopExit(loop(&cells), endLine, i);
    if (exit == LoopExit::Done) {
        --s.whileDepth;
        s.popBlock(Block::While);
    }
    return exit;
}

// A loop with generated code entered at its head line `head` (checked and marked): the whole loop
// runs as the code, its first round included, with nothing pushed. Whether it ran; `exit` Stop when
// the run must stop (`i` at the line that found it), Return at a return line, else Done with `i`
// after the loop's end.
[[gnu::noinline]] bool runLoopFromHead(CompiledFunction* function, const RunState& s, const SourceLine* lines,
                                       int32_t* runningLine, int32_t head, bool floatEntry, int32_t& i,
                                       LoopExit& exit)
{
    if (bytecodeTier.load(std::memory_order_relaxed) != 0) {
        return false;
    }
    const int32_t end = lines[head].jumpTarget - 1;
    const LoopEntry loop = end > head ? loopEntryOf(function, s, end, head + 1) : nullptr;
    if (loop == nullptr) {
        return false;
    }
    const LoopRunCells cells = loopRunCells(runningLine, nullptr, true, floatEntry);
    exit = generatedLoopExit(loop(&cells), end, i);
    return true;
}

// A for loop's head (line `i`) as the line loop runs it: the counter set and the first test, the
// loop's entry pushed when the body runs. The line the run goes on at: the body's first, the line
// past the loop, or past the function's lines when the tables are full.
inline int32_t runForHead(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t i)
{
    const SourceLine& line = lines[i];
    if (s.forDepth >= EXECUTOR_BLOCK_LIMIT) {
        return lineCount;  // deeper than any compiled function nests
    }
    ForEntry& e = s.fors[s.forDepth];
    e.forLine = i;
    e.codeBody = BODY_UNKNOWN;
    e.bodyStart = i + 1;
    e.counter = nullptr;
    e.end = nullptr;
    e.step = line.step;
    ExprNode* var = line.tree;
    ExprNode* test = line.tree3;
    const bool quick = var != nullptr && var->intLeaf != nullptr && test != nullptr && test->kind == COND_LESS &&
                       test->right != nullptr && test->right->intLeaf != nullptr &&
                       (line.type != TYPE_FOR || (test->left != nullptr && test->left->intLeaf == var->intLeaf));
    bool enter;
    if (quick) {
        e.counter = var->intLeaf;
        e.end = test->right->intLeaf;
        if (line.type == TYPE_FORFASTFIXED && line.tree2 != nullptr) {
            *e.counter = line.tree2->index;
        } else if (line.tree2 != nullptr) {
            *e.counter = executorTreeInt(function, line.tree2);
        }
        e.fixedEnd = *e.end;
        enter = *e.counter < e.fixedEnd;
    } else {
        if (var != nullptr && var->intLeaf != nullptr) {
            e.counter = var->intLeaf;
            if (line.tree2 != nullptr) {
                *e.counter = executorTreeInt(function, line.tree2);
            }
        } else if (line.tree2 != nullptr) {
            storeIntToTarget(function, executorTreeInt(function, line.tree2), var);
        }
        enter = executorCondition(function, test);
    }
    if (enter && s.pushBlock(Block::For)) {
        ++s.forDepth;
        return e.bodyStart;
    }
    return line.jumpTarget;
}

// The same for a while loop's head.
inline int32_t runWhileHead(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t i)
{
    const SourceLine& line = lines[i];
    if (s.whileDepth >= EXECUTOR_BLOCK_LIMIT) {
        return lineCount;
    }
    if (quickWhileTest(function, line) && s.pushBlock(Block::While)) {
        s.whileCodeBody[s.whileDepth] = BODY_UNKNOWN;
        s.whiles[s.whileDepth++] = i;
        return i + 1;
    }
    return line.jumpTarget;
}

// Why a loop of the machine-code tier whose body starts at `start` and ends at line `end` runs no
// generated code (as loopEntryOf refuses it), counted while the loop statistics are on. A build
// that makes no loop code runs every loop in the runners: no fall-back there.
void countMissingLoopCode(CompiledFunction* function, const RunState& s, int32_t end, int32_t start)
{
    if (!JIT_PLAN_MACHINE_CODE || !loopStatsOn.load(std::memory_order_relaxed)) {
        return;
    }
    constexpr int32_t ROOM = LOOP_CODE_NESTING + 1;
    const SourceLine* lines = function->lines;
    if (function->progressHook != nullptr) {
        loopStatsFallBack(LOOP_FALLBACK_PROGRESS_HOOK, lines[start - 1].type);
    } else if (s.whileDepth + ROOM > EXECUTOR_BLOCK_LIMIT || s.forDepth + ROOM > EXECUTOR_BLOCK_LIMIT ||
               s.blockDepth + ROOM > 3 * EXECUTOR_BLOCK_LIMIT) {
        loopStatsFallBack(LOOP_FALLBACK_ROOM, lines[start - 1].type);
    } else {
        const int32_t refused = loopCodeRefusedLine(function, start - 1);
        (void)end;
        loopStatsFallBack(LOOP_FALLBACK_NO_CODE, lines[refused >= 0 ? refused : start - 1].type);
    }
}

// The rounds of the innermost open loop (ending at line `endLine`) from its body's first line on:
// its generated code in the machine-code tier, else a runner for a body of generated code only,
// else the mixed runner. `path` receives where they ran.
LoopExit runRounds(CompiledFunction* function, RunState& s, SourceLine* lines, int32_t lineCount, int32_t* runningLine,
                   int32_t endLine, bool isWhile, bool floatEntry, int32_t depth, int32_t& i, LoopPath* path,
                   BodyTables* tables)
{
    const bool machine = bytecodeTier.load(std::memory_order_relaxed) == 0;
    if (isWhile) {
        const int32_t w = s.whiles[s.whileDepth - 1];
        int8_t& codeBody = s.whileCodeBody[s.whileDepth - 1];
        if (codeBody == BODY_UNKNOWN) {
            codeBody = codeOnlyBody(lines, w + 1, endLine);
        }
        if (const LoopEntry loop = machine ? loopEntryOf(function, s, endLine, w + 1) : nullptr; loop != nullptr) {
            *path = LOOP_PATH_CODE;
            return runWhileCode(loop, s, runningLine, endLine, floatEntry, i);
        }
        *path = LOOP_PATH_RUNNER;
        if (machine) {
            countMissingLoopCode(function, s, endLine, w + 1);
        }
        if (codeBody != BODY_MIXED) {
            return codeBody == BODY_MACHINE && machine
                       ? runCodeWhile<true>(function, s, lines, lineCount, runningLine, w, endLine, i)
                       : runCodeWhile<false>(function, s, lines, lineCount, runningLine, w, endLine, i);
        }
        return machine ? runMixed<true, true>(function, s, lines, lineCount, runningLine, endLine, floatEntry, depth, i,
                                              tables)
                       : runMixed<false, true>(function, s, lines, lineCount, runningLine, endLine, floatEntry, depth, i,
                                               tables);
    }
    ForEntry& top = s.fors[s.forDepth - 1];
    if (top.codeBody == BODY_UNKNOWN) {
        top.codeBody = codeOnlyBody(lines, top.bodyStart, endLine);
    }
    if (const LoopEntry loop = machine ? loopEntryOf(function, s, endLine, top.bodyStart) : nullptr; loop != nullptr) {
        *path = LOOP_PATH_CODE;
        return runForCode(loop, s, lines, runningLine, endLine, floatEntry, i);
    }
    *path = LOOP_PATH_RUNNER;
    if (machine) {
        countMissingLoopCode(function, s, endLine, top.bodyStart);
    }
    if (top.codeBody != BODY_MIXED) {
        return top.codeBody == BODY_MACHINE && machine
                   ? runCodeFor<true>(function, s, lines, lineCount, runningLine, endLine, i)
                   : runCodeFor<false>(function, s, lines, lineCount, runningLine, endLine, i);
    }
    return machine ? runMixed<true, false>(function, s, lines, lineCount, runningLine, endLine, floatEntry, depth, i,
                                           tables)
                   : runMixed<false, false>(function, s, lines, lineCount, runningLine, endLine, floatEntry, depth, i,
                                            tables);
}

// A quick for loop entered by its head: whether its runners can take its rounds (its counter and
// end found, its end line one of a quick loop).
[[gnu::always_inline]] inline bool quickForEntered(const RunState& s, const SourceLine* lines)
{
    const ForEntry& top = s.fors[s.forDepth - 1];
    return top.counter != nullptr && top.end != nullptr && lines[top.forLine].type != TYPE_FOR &&
           s.blockDepth > 0 && s.blocks[s.blockDepth - 1] == Block::For;
}

inline int32_t lineCode(SourceLine* line)
{
    // A line built as bytecode runs as bytecode even when the tier was chosen by the compile seam.
    if (line->bytecode != nullptr || bytecodeTier.load(std::memory_order_relaxed) != 0) {
        return lineBytecode(line);
    }
    if (line->jitCode == nullptr) {
        return 0;
    }
    return jitRunCode(reinterpret_cast<LineCode>(line->jitCode));
}

// The start of every run: the host values taken in, the scalars set to their initial values.
// Locals false: a function known to have none (stepCalleeOf). The values of a run of a function
// of the caller's program are its own (the same cells), so they are not copied onto themselves.
template <bool Mark = true, bool Locals = true>
[[gnu::always_inline]] inline void beginRun(CompiledFunction* function, int32_t* hostValues, CompiledFunction** running)
{
    if (hostValues != nullptr && function->hostInts != nullptr && function->hostValueCount > 0 &&
        hostValues != function->hostInts) {
        std::memmove(function->hostInts, hostValues, static_cast<size_t>(function->hostValueCount) * sizeof(int32_t));
    }
    function->callerHostValues = hostValues;
    // The count first: most called functions have no locals.
    const int32_t localCount = function->localCount < SCRIPT_VARIABLE_LIMIT ? function->localCount : SCRIPT_VARIABLE_LIMIT;
    if (Locals && localCount > 0 && function->locals != nullptr) {
        ScriptVariable* const locals = function->locals;
        for (int32_t k = 0; k < localCount; ++k) {
            locals[k].intValue = locals[k].intInit;
            locals[k].floatValue = locals[k].floatInit;
        }
    }
    function->progressHook = nullptr;
    // Marked once: a run called from a line marks this one running again when it ends.
    if constexpr (Mark) {
        markRunning(running, function);
    }
}

[[gnu::always_inline]] inline void endRun(CompiledFunction* function, int32_t* hostValues)
{
    copyHostValuesBack(function, hostValues);
    function->progressHook = nullptr;
}

// The statement types runStraightLine runs (keep in step with its cases); it passes over the others.
inline bool straightLineRuns(uint8_t type)
{
    switch (type) {
    case TYPE_OPERATION:
    case TYPE_ACTION:
    case TYPE_ACTIONREC:
    case TYPE_ACTIONCODE:
    case TYPE_ACTIONCODEVOID:
    case TYPE_ACTIONCODELINK:
    case TYPE_RUNNABLE:
    case TYPE_VECINIT:
    case TYPE_OPERATIONCHST:
    case TYPE_OPERATIONTABST:
        return true;
    default:
        return false;
    }
}

// The line a switch (line `i`) goes to: the first case line of its own whose value equals the
// switch's (`matched`), else its end line (or the end of the function).
int32_t switchCaseLine(CompiledFunction* function, int32_t i, bool& matched)
{
    const SourceLine* lines = function->lines;
    const int32_t lineCount = function->lineCount;
    const int32_t v = executorTreeInt(function, lines[i].tree);
    int32_t k = i + 1;
    int32_t nested = 0;
    matched = false;
    for (; k < lineCount; ++k) {
        const uint8_t type = lines[k].type;
        if (type == TYPE_SWITCH) {
            ++nested;
        } else if (type == TYPE_ENDSWITCH) {
            if (nested == 0) {
                break;
            }
            --nested;
        } else if (type == TYPE_CASE && nested == 0 && lines[k].tree != nullptr &&
                   executorTreeInt(function, lines[k].tree) == v) {
            matched = true;
            break;
        }
    }
    return k;
}

// The value of a return line for the run's entry.
inline void returnValue(CompiledFunction* function, const SourceLine& line, bool floatEntry, RunResult& result)
{
    if (floatEntry) {
        result.f = executorTreeFloat(function, line.tree);
    } else {
        result.i = executorTreeInt(function, line.tree);
    }
}

RunResult runScript(CompiledFunction* function, int32_t* hostValues, bool floatEntry, CompiledFunction** running)
{
    RunResult result;
    beginRun(function, hostValues, running);
    RunState s;
    SourceLine* lines = function->lines;
    const int32_t lineCount = lines != nullptr ? function->lineCount : 0;
    int32_t* const runningLine = currentSourceLineSlot();
    int32_t i = 0;
    while (i >= 0 && i < lineCount) {
        if (runMustStop()) {
            break;
        }
        SourceLine& line = lines[i];
        *runningLine = line.sourceLine;
        const uint8_t type = line.type;
        bool stopped = false;
        bool runnerLeft = false;
        LoopExit codeExit = LoopExit::Done;  // how a generated loop the line ran ended
        switch (type) {
        case TYPE_OPGENERATED:
            runCodeLine(&line);
            i = line.jumpTarget;
            break;
        case TYPE_ENDWHILE:
        case TYPE_ENDWHILEQ:
        case TYPE_ENDWHILEQF: {
            const int32_t w = s.whileDepth > 0 ? s.whiles[s.whileDepth - 1] : -1;
            if (w >= 0 && quickWhileTest(function, lines[w])) {
                // The rounds go on without the line loop's dispatch.
                i = w + 1;
                reportProgress(function, i, lineCount);
                LoopPath path = LOOP_PATH_RUNNER;
                codeExit = runRounds(function, s, lines, lineCount, runningLine, static_cast<int32_t>(&line - lines),
                                     true, floatEntry, 0, i, &path);
                stopped = codeExit == LoopExit::Stop;
                runnerLeft = codeExit == LoopExit::Other;
            } else {
                if (w >= 0) {
                    --s.whileDepth;
                    s.popBlock(Block::While);
                }
                ++i;
            }
            break;
        }
        case TYPE_OPERATION:
        case TYPE_ACTION:
        case TYPE_ACTIONREC:
        case TYPE_ACTIONCODE:
        case TYPE_ACTIONCODEVOID:
        case TYPE_ACTIONCODELINK:
        case TYPE_RUNNABLE:
        case TYPE_VECINIT:
        case TYPE_OPERATIONCHST:
        case TYPE_OPERATIONTABST:
            runStraightLine(function, line, floatEntry);
            ++i;
            break;
        case TYPE_CONDITION:
            i = lineTest(function, line) ? i + 1 : line.jumpTarget;
            break;
        case TYPE_RETOUR:
            returnValue(function, line, floatEntry, result);
            endRun(function, hostValues);
            return result;
        case TYPE_FOR:
        case TYPE_FORFAST:
        case TYPE_FORFASTFIXED: {
            if (type != TYPE_FOR && runLoopFromHead(function, s, lines, runningLine, i, floatEntry, i, codeExit)) {
                loopStatsCount(LOOP_PATH_CODE);
                stopped = codeExit == LoopExit::Stop;
                break;
            }
            const int32_t depth = s.forDepth;
            const int32_t end = line.jumpTarget - 1;
            i = runForHead(function, s, lines, lineCount, i);
            if (s.forDepth == depth) {
                break;
            }
            if (!quickForEntered(s, lines) || end < i || !isLoopEnd(lines[end].type, false)) {
                loopStatsCount(LOOP_PATH_LINE_LOOP);
                loopStatsFallBack(LOOP_FALLBACK_HEAD, type);
                break;
            }
            // The rounds, the first one included, without the line loop's dispatch.
            reportProgress(function, i, lineCount);
            LoopPath path = LOOP_PATH_RUNNER;
            codeExit = runRounds(function, s, lines, lineCount, runningLine, end, false, floatEntry, 0, i, &path);
            loopStatsCount(path);
            stopped = codeExit == LoopExit::Stop;
            runnerLeft = codeExit == LoopExit::Other;
            break;
        }
        case TYPE_NEXT:
        case TYPE_NEXTFAST:
        case TYPE_NEXTFASTFIXED: {
            if (quickForAgain(s, lines, i)) {
                // The body goes round without the line loop while its lines are ones a loop runner takes.
                reportProgress(function, i, lineCount);
                LoopPath path = LOOP_PATH_RUNNER;
                codeExit = runRounds(function, s, lines, lineCount, runningLine, static_cast<int32_t>(&line - lines),
                                     false, floatEntry, 0, i, &path);
                stopped = codeExit == LoopExit::Stop;
                // Back at a line the runner does not take: the progress of the line before is reported.
                runnerLeft = codeExit == LoopExit::Other;
                break;
            }
            if (s.forDepth <= 0) {
                ++i;
                break;
            }
            --s.forDepth;
            s.popBlock(Block::For);
            ForEntry& e = s.fors[s.forDepth];
            const SourceLine& forLine = lines[e.forLine];
            bool again;
            if (forLine.type == TYPE_FOR || e.counter == nullptr || e.end == nullptr) {
                if (e.counter != nullptr) {
                    *e.counter = scriptWrapAdd(*e.counter, forLine.step);
                } else {
                    addFloatToTarget(function, static_cast<float>(forLine.step), forLine.tree);
                }
                again = executorCondition(function, forLine.tree3);
            } else {
                const int32_t n = scriptWrapAdd(*e.counter, e.step);
                const int32_t end = forLine.type == TYPE_FORFASTFIXED ? e.fixedEnd : *e.end;
                again = n < end;
                if (again) {
                    *e.counter = n;
                }
            }
            if (again && s.pushBlock(Block::For)) {
                ++s.forDepth;
                i = e.bodyStart;
            } else {
                ++i;
            }
            break;
        }
        case TYPE_SWITCH: {
            bool matched = false;
            const int32_t k = switchCaseLine(function, i, matched);
            if (matched && !s.pushBlock(Block::Switch)) {
                i = lineCount;
                break;
            }
            i = k + 1;
            break;
        }
        case TYPE_ENDSWITCH:
            s.popBlock(Block::Switch);
            ++i;
            break;
        case TYPE_BREAK: {
            if (s.blockDepth == 0) {
                ++i;
                break;
            }
            const Block top = s.blocks[--s.blockDepth];
            if (top == Block::Switch) {
                int32_t k = i + 1;
                int32_t nested = 0;
                for (; k < lineCount; ++k) {
                    if (lines[k].type == TYPE_SWITCH) {
                        ++nested;
                    } else if (lines[k].type == TYPE_ENDSWITCH) {
                        if (nested == 0) {
                            break;
                        }
                        --nested;
                    }
                }
                i = k + 1;
            } else if (top == Block::For) {
                --s.forDepth;
                i = lines[s.fors[s.forDepth].forLine].jumpTarget;
            } else {
                --s.whileDepth;
                i = lines[s.whiles[s.whileDepth]].jumpTarget;
            }
            break;
        }
        case TYPE_ELSE:
            i = line.jumpTarget;
            break;
        case TYPE_WHILE:
        case TYPE_WHILEQ:
        case TYPE_WHILEQF: {
            if (runLoopFromHead(function, s, lines, runningLine, i, floatEntry, i, codeExit)) {
                loopStatsCount(LOOP_PATH_CODE);
                stopped = codeExit == LoopExit::Stop;
                break;
            }
            const int32_t depth = s.whileDepth;
            const int32_t end = line.jumpTarget - 1;
            i = runWhileHead(function, s, lines, lineCount, i);
            if (s.whileDepth == depth) {
                break;
            }
            if (end < i || !isLoopEnd(lines[end].type, true)) {
                loopStatsCount(LOOP_PATH_LINE_LOOP);
                loopStatsFallBack(LOOP_FALLBACK_HEAD, type);
                break;
            }
            reportProgress(function, i, lineCount);
            LoopPath path = LOOP_PATH_RUNNER;
            codeExit = runRounds(function, s, lines, lineCount, runningLine, end, true, floatEntry, 0, i, &path);
            loopStatsCount(path);
            stopped = codeExit == LoopExit::Stop;
            runnerLeft = codeExit == LoopExit::Other;
            break;
        }
        case TYPE_CONDITIONQ:
            i = quickTest(function, line.tree, false) ? i + 1 : line.jumpTarget;
            break;
        case TYPE_CONDITIONQF:
            i = quickTest(function, line.tree, true) ? i + 1 : line.jumpTarget;
            break;
        case TYPE_CONDITIONCODE:
            i = runCodeCondition(&line) != 0 ? i + 1 : line.jumpTarget;
            break;
        default:
            ++i;
            break;
        }
        if (stopped) {
            break;
        }
        if (codeExit == LoopExit::Return) {
            // The loop's code checked and marked the return line; its value is the line loop's.
            returnValue(function, lines[i], floatEntry, result);
            endRun(function, hostValues);
            return result;
        }
        if (!runnerLeft) {
            reportProgress(function, i, lineCount);
        }
    }
    endRun(function, hostValues);
    return result;
}

// ---------------------------------------------------------------------------------------------
// Call plans (call_plan.h): the lines of a function without loops, their trees flattened.

RunResult runTreeCall(CompiledFunction* function, const ExprNode* constNode, bool floatEntry);

int32_t planInt(CompiledFunction* function, const PlanStep* step);
float planFloat(CompiledFunction* function, const PlanStep* step);
template <bool FloatEntry>
std::conditional_t<FloatEntry, float, int32_t> planSelfCall(CompiledFunction* function, const PlanStep* step);

// Plans stand for the installed evaluators, call hooks, binding and frame services; stand-ins that
// tests install take the line loop and the trees.
inline bool planServicesInstalled()
{
    return executorHooks.evalTreeInt == treeIntEntry && executorHooks.evalTreeFloat == treeFloatEntry &&
           executorHooks.evalCondition == conditionEntry && treeCallIntHook == runTreeCallInt &&
           treeCallFloatHook == runTreeCallFloat && executorHooks.bindCallArguments == bindCallArguments &&
           executorHooks.bindSelfCallArguments == bindSelfCallArguments &&
           executorHooks.pushLocalsFrame == pushLocalsFrame && executorHooks.popLocalsFrame == popLocalsFrame;
}

// A call of a plan step as the tree call of its node would run it, when the callee binds the short
// way; false, with nothing done, when the general path must take it.
[[gnu::always_inline]] inline bool planCallOf(CompiledFunction* function, const PlanStep* step, bool floatEntry,
                                              const char* callText, RunResult& r, CompiledFunction* callee)
{
    const ExprNode* node = step->node;
    if (callee == nullptr) {
        return true;
    }
    const bool self = node->kind == EXPR_SELF_CALL;
    // The services were found installed when the outer plan began (planServicesInstalled).
    if (self && (callee->recursionDepth < 0 || callee->recursionDepth >= SCRIPT_RECURSION_LIMIT ||
                 (callee->localCount > 0 && callee->recursionLocals == nullptr) ||
                 (callee->paramCount > 0 && callee->recursionParams == nullptr))) {
        return true;
    }
    std::atomic_ref<uint8_t> cached(const_cast<ExprNode*>(node)->callShape);
    uint8_t shape = cached.load(std::memory_order_relaxed);
    if (shape == CALL_SHAPE_UNKNOWN) [[unlikely]] {
        shape = declaredCallShape(callee, node->next);
        cached.store(shape, std::memory_order_relaxed);
    }
    if (shape == CALL_SHAPE_GENERAL) {
        return false;
    }
    const ScalarBinding binding =
        self && shape == CALL_SHAPE_VALUE_FRAME ? ScalarBinding::ValueFrame : ScalarBinding::Values;
    // A planned callee is entered straight: the services were checked when the outer plan began.
    r = runScalarCall<true>(function, callee, callText, self, floatEntry, binding, step->ownerPlan,
                            [&](ScalarValue* values) {
        const int32_t count = step->argCount;
        for (int32_t k = 0; k < count; ++k) {
            if (callee->params[k].kind == VAR_INT) {
                values[k].i = planInt(function, step->intArguments[k]);
            } else {
                values[k].f = planFloat(function, step->floatArguments[k]);
            }
        }
        return count;
    });
    return true;
}

[[gnu::noinline, gnu::cold]] bool planCallOwn(CompiledFunction* function, const PlanStep* step, bool floatEntry,
                                              const char* callText, RunResult& r, CompiledFunction* callee)
{
    OwnCallRecords own;
    return planCallOf(function, step, floatEntry, callText, r, own.use(callee));
}

[[gnu::always_inline]] inline bool planCall(CompiledFunction* function, const PlanStep* step, bool floatEntry,
                                            const char* callText, RunResult& r)
{
    CompiledFunction* callee = functionTableEntry(function, step->node->index);
    if (ownCallRecordsNeeded(callee)) {
        return planCallOwn(function, step, floatEntry, callText, r, callee);
    }
    return planCallOf(function, step, floatEntry, callText, r, callee);
}

// A call statement of a plan; false when the general path must take it.
[[gnu::noinline]] bool planStatementCall(CompiledFunction* function, const PlanStep* step, bool floatEntry)
{
    RunResult dropped;
    return planCall(function, step, floatEntry, nullptr, dropped);
}

[[gnu::noinline]] RunResult planTreeCall(CompiledFunction* function, const PlanStep* step, bool floatEntry)
{
    RunResult r;
    if (!planCall(function, step, floatEntry, step->node->text, r)) {
        r = runTreeCall(function, step->node, floatEntry);
    }
    return r;
}

[[gnu::noinline]] int32_t planIntNode(CompiledFunction* function, const PlanStep* step)
{
    switch (step->op) {
    case PLAN_I_FLOAT_LEAF:
        return scriptFloatToInt(*step->floatLeaf);
    case PLAN_I_ADD: {
        const int32_t l = planInt(function, step->left);
        return treeWrapAdd(l, planInt(function, step->right));
    }
    case PLAN_I_SUB: {
        const int32_t l = planInt(function, step->left);
        return treeWrapSub(l, planInt(function, step->right));
    }
    case PLAN_I_MUL: {
        const int32_t l = planInt(function, step->left);
        return treeWrapMul(l, planInt(function, step->right));
    }
    case PLAN_I_DIV: {
        const int32_t l = planInt(function, step->left);
        return treeDivideInts(l, planInt(function, step->right));
    }
    case PLAN_I_REM: {
        const int32_t l = planInt(function, step->left);
        return treeRemainderInts(l, planInt(function, step->right));
    }
    case PLAN_I_OF_FLOAT:
        return scriptFloatToInt(planFloat(function, step->left));
    case PLAN_I_CALL:
        return step->kindArguments != nullptr ? planSelfCall<false>(function, step) : planTreeCall(function, step, false).i;
    default:
        return evalTreeInt(function, step->node);
    }
}

// Leaves, sums of two leaves and calls without a frame of their own.
inline int32_t planInt(CompiledFunction* function, const PlanStep* step)
{
    switch (step->op) {
    case PLAN_I_LEAF:
        return *step->intLeaf;
    case PLAN_I_ADD_LEAVES:
        return treeWrapAdd(*step->intLeaf, *step->rightLeaf);
    case PLAN_I_SUB_LEAVES:
        return treeWrapSub(*step->intLeaf, *step->rightLeaf);
    case PLAN_I_CALL:
        return step->kindArguments != nullptr ? planSelfCall<false>(function, step) : planTreeCall(function, step, false).i;
    default:
        return planIntNode(function, step);
    }
}

[[gnu::noinline]] float planFloatNode(CompiledFunction* function, const PlanStep* step)
{
    switch (step->op) {
    case PLAN_F_INT_LEAF:
        return static_cast<float>(*step->intLeaf);
    case PLAN_F_ADD: {
        const float l = planFloat(function, step->left);
        return l + planFloat(function, step->right);
    }
    case PLAN_F_SUB: {
        const float l = planFloat(function, step->left);
        return l - planFloat(function, step->right);
    }
    case PLAN_F_MUL: {
        const float l = planFloat(function, step->left);
        return l * planFloat(function, step->right);
    }
    case PLAN_F_DIV: {
        const float l = planFloat(function, step->left);
        return l / planFloat(function, step->right);
    }
    case PLAN_F_OF_INT:
        return static_cast<float>(planInt(function, step->left));
    case PLAN_F_CALL:
        return step->kindArguments != nullptr ? planSelfCall<true>(function, step) : planTreeCall(function, step, true).f;
    default:
        return evalTreeFloat(function, step->node);
    }
}

inline float planFloat(CompiledFunction* function, const PlanStep* step)
{
    if (step->op == PLAN_F_LEAF) {
        return *step->floatLeaf;
    }
    return planFloatNode(function, step);
}


// A returned int: a sum or difference of two steps (the shape of a recursion's last line) without
// the node step's call.
[[gnu::always_inline]] inline int32_t planReturnInt(CompiledFunction* function, const PlanStep* step)
{
    if (step->op == PLAN_I_ADD) {
        const int32_t l = planInt(function, step->left);
        return treeWrapAdd(l, planInt(function, step->right));
    }
    if (step->op == PLAN_I_SUB) {
        const int32_t l = planInt(function, step->left);
        return treeWrapSub(l, planInt(function, step->right));
    }
    return planInt(function, step);
}

// The value a run gives for its entry: an int, or a float for the float entry.
template <bool FloatEntry>
using PlanValue = std::conditional_t<FloatEntry, float, int32_t>;

// A plan's loop line at `i`: the loop's routine from its head. Stop when the run must stop, Return
// with `i` at the return line reached (checked and marked); else Done with `i` the line after the loop.
[[gnu::noinline]] LoopExit planLoop(const CallPlan* plan, int32_t* runningLine, bool floatEntry, int32_t& i)
{
    const int32_t end = plan->planLines[i].jumpTarget - 1;
    const LoopRunCells cells = loopRunCells(runningLine, nullptr, true, floatEntry);
    return generatedLoopExit(plan->loopCode->entries[end](&cells), end, i);
}

// Runs a function's plan as runScript runs its lines: the same marks and reports per line, and the
// stop check before every line that follows one which could have asked for a stop (a quick test or
// an else jump runs nothing that could, so the line after it is not checked again).
// ShortSelf: a short self call (planSelfCall), whose function has no locals and whose host values
// pointer is its own caller's, so its start only takes the host values in. Started: the caller
// made the start (runStepPlan) just after it tested the stop request.
template <bool FloatEntry, bool Mark = true, bool ShortSelf = false, bool Started = false>
[[gnu::always_inline]] inline PlanValue<FloatEntry> runPlanLines(CompiledFunction* function, const CallPlan* plan,
                                                                 int32_t* hostValues, CompiledFunction** running)
{
    PlanValue<FloatEntry> result{};
    if constexpr (ShortSelf) {
        if (hostValues != nullptr && function->hostInts != nullptr && function->hostValueCount > 0 &&
            hostValues != function->hostInts) {
            std::memmove(function->hostInts, hostValues,
                         static_cast<size_t>(function->hostValueCount) * sizeof(int32_t));
        }
        function->progressHook = nullptr;
    } else if constexpr (!Started) {
        beginRun<Mark>(function, hostValues, running);
    }
    const PlanLine* lines = plan->planLines;
    const int32_t lineCount = plan->lineCount;
    int32_t* const runningLine = currentSourceLineSlot();
    int32_t i = 0;
    // The short self call and a started run looked at the request just before: the first line
    // keeps the watch only.
    if constexpr (ShortSelf || Started) {
        if (watchMustStop()) {
            endRun(function, hostValues);
            return result;
        }
        goto checked;
    }
    // One unsigned compare: a jump target below 0 ends the run as one past the end does. The end
    // is no line, so a run that reaches it ends without the check (as in the line loop).
    for (;;) {
        if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(lineCount) || runMustStop()) {
            break;
        }
        goto run;
    checked:
        if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(lineCount)) {
            break;
        }
    run:
        const PlanLine& line = lines[i];
        *runningLine = line.sourceLine;
        switch (line.kind) {
        case PLAN_LINE_QUICK_INT: {
            const uint32_t outcome =
                intOutcome(*static_cast<const int32_t*>(line.left), *static_cast<const int32_t*>(line.right));
            i = (line.compare & outcome) != 0 ? i + 1 : line.jumpTarget;
            reportProgress(function, i, lineCount);
            goto checked;
        }
        case PLAN_LINE_QUICK_FLOAT:
            i = compareLeaves(line.compare, *static_cast<const float*>(line.left), *static_cast<const float*>(line.right))
                    ? i + 1
                    : line.jumpTarget;
            reportProgress(function, i, lineCount);
            goto checked;
        case PLAN_LINE_ELSE:
            i = line.jumpTarget;
            reportProgress(function, i, lineCount);
            goto checked;
        case PLAN_LINE_CONDITION:
            i = executorCondition(function, line.line->tree) ? i + 1 : line.jumpTarget;
            break;
        case PLAN_LINE_CODE:
            runCodeLine(line.line);
            i = line.line->jumpTarget;
            break;
        case PLAN_LINE_CODE_CONDITION:
            i = runCodeCondition(line.line) != 0 ? i + 1 : line.jumpTarget;
            break;
        case PLAN_LINE_RETURN:
            if constexpr (FloatEntry) {
                result = planFloat(function, line.floatValue);
            } else {
                result = planReturnInt(function, line.intValue);
            }
            endRun(function, hostValues);
            return result;
        case PLAN_LINE_LOOP:
            // The head is checked and marked: the loop's routine runs it and its rounds, as
            // runLoopFromHead does.
            loopStatsCount(LOOP_PATH_CODE);
            if (const LoopExit exit = planLoop(plan, runningLine, FloatEntry, i); exit != LoopExit::Done) {
                if (exit == LoopExit::Return) {
                    // The return line's steps, as its own line runs them.
                    const PlanLine& back = lines[i];
                    if constexpr (FloatEntry) {
                        result = planFloat(function, back.floatValue);
                    } else {
                        result = planReturnInt(function, back.intValue);
                    }
                }
                endRun(function, hostValues);
                return result;
            }
            break;
        case PLAN_LINE_CALL:
        case PLAN_LINE_SELF_CALL:
            // A call statement takes the float entry; a self-call statement the entry of this run.
            if (!planStatementCall(function, line.intValue, line.kind == PLAN_LINE_CALL || FloatEntry)) {
                runStraightLine(function, *line.line, FloatEntry);
            }
            ++i;
            break;
        default:
            runStraightLine(function, *line.line, FloatEntry);
            ++i;
            break;
        }
        reportProgress(function, i, lineCount);
    }
    endRun(function, hostValues);
    return result;
}

// A plan whose whole function is machine code (jit_plan.h) runs it in place of the line loop; its
// caller checked the stop request and counted the run, and it is marked running here. (Its code
// makes its self calls itself; a self call that reaches runSelfPlan runs the lines.)
[[gnu::noinline]] RunResult runPlanCode(CompiledFunction* function, const PlanMachineCode* code,
                                        int32_t* hostValues, bool floatEntry, CompiledFunction** running)
{
    markRunning(running, function);
    const PlanThreadCells cells{&watchCountdown, currentSourceLineSlot(), &runNesting, currentFunctionSlot()};
    RunResult r;
    if (floatEntry) {
        r.f = code->floatEntry(hostValues, &cells);
    } else {
        r.i = code->intEntry(hostValues, &cells);
    }
    return r;
}

// The lines of a plan run with the entry asked for.
template <bool Mark = true>
[[gnu::always_inline]] inline RunResult runPlanEntryLines(CompiledFunction* function, const CallPlan* plan,
                                                          int32_t* hostValues, bool floatEntry,
                                                          CompiledFunction** running)
{
    RunResult r;
    if (floatEntry) {
        r.f = runPlanLines<true, Mark>(function, plan, hostValues, running);
    } else {
        r.i = runPlanLines<false, Mark>(function, plan, hostValues, running);
    }
    return r;
}

// A run of a planned script function, as runFunction runs it. Generated code runs under the
// precision scope; a plan without code lines needs none.
[[gnu::always_inline]] inline RunResult runPlan(CompiledFunction* function, const CallPlan* plan,
                                                int32_t* hostValues, bool floatEntry)
{
    if (scriptStopRequested()) {
        return RunResult{};
    }
    const RunScope scope;
    if (!scope.ok()) {
        return RunResult{};
    }
    const JitSinglePrecisionScope precision(JIT_PRECISION_PER_FUNCTION && plan->runsCode && function->codeBlock != nullptr);
    if (plan->machineCode != nullptr) [[unlikely]] {
        return runPlanCode(function, plan->machineCode, hostValues, floatEntry, scope.slot());
    }
    return runPlanEntryLines(function, plan, hostValues, floatEntry, scope.slot());
}

StepCallee stepCalleeOf(CompiledFunction* callee, const CallPlan* plan)
{
    const bool precision =
        JIT_PRECISION_PER_FUNCTION && plan != nullptr && plan->runsCode && callee->codeBlock != nullptr;
    const bool locals = callee->localCount > 0 && callee->locals != nullptr;
    return {callee, plan, plan != nullptr && !precision && plan->machineCode == nullptr && !locals};
}

// runPlan for a call from a decoded step of a loop runner, whose function's run is under way: the
// nesting is at least 1, so this is never an outermost run, and only the bound is tested; the run
// then marks the function the slot held running again, as RunScope does for a nested run. A direct
// callee starts as beginRun starts it (it has no locals), and its first line keeps the watch only.
[[gnu::always_inline]] inline RunResult runStepPlan(const StepCallee& c, int32_t* hostValues, bool floatEntry)
{
    if (scriptStopRequested()) {
        return RunResult{};
    }
    CompiledFunction* const function = c.callee;
    const CallPlan* const plan = c.plan;
    CompiledFunction** const slot = currentFunctionSlot();
    CompiledFunction* const previous = *slot;
    RunResult r;
    if (++runNesting <= EXECUTOR_NESTING_LIMIT) [[likely]] {
        if (c.direct) [[likely]] {
            beginRun<true, false>(function, hostValues, slot);
            if (floatEntry) {
                r.f = runPlanLines<true, false, false, true>(function, plan, hostValues, nullptr);
            } else {
                r.i = runPlanLines<false, false, false, true>(function, plan, hostValues, nullptr);
            }
        } else {
            const JitSinglePrecisionScope precision(JIT_PRECISION_PER_FUNCTION && plan->runsCode &&
                                                    function->codeBlock != nullptr);
            if (plan->machineCode != nullptr) {
                r = runPlanCode(function, plan->machineCode, hostValues, floatEntry, slot);
            } else {
                r = runPlanEntryLines(function, plan, hostValues, floatEntry, slot);
            }
        }
    }
    --runNesting;
    if (previous != nullptr) [[likely]] {
        markRunning(slot, previous);
    } else {
        *slot = nullptr;
    }
    return r;
}

// The same, kept out of the loop runner's frame.
[[gnu::noinline]] RunResult runStepPlanEntry(const StepCallee& c, int32_t* hostValues, bool floatEntry)
{
    return runStepPlan(c, hostValues, floatEntry);
}

// A planned self call. Its function is the running one: its outer run set the precision scope
// (the same plan, so the same need) and marked it, and a nested run of another function marks it
// again when it ends. So the call marks nothing and keeps the scope; the stop check and the
// nesting bound are every run's.
[[gnu::always_inline]] inline RunResult runSelfPlan(CompiledFunction* function, const CallPlan* plan,
                                                    int32_t* hostValues, bool floatEntry)
{
    if (scriptStopRequested()) {
        return RunResult{};
    }
    const NestedRunScope scope;
    if (!scope.ok()) {
        return RunResult{};
    }
    return runPlanEntryLines<false>(function, plan, hostValues, floatEntry, nullptr);
}

// Whether a self-call step takes the short way (PLAN_SELF_*): its function has a value frame (int
// and float parameters, no locals) and the parameters have the kinds the plan was built with.
[[gnu::noinline]] uint8_t selfCallForm(const CompiledFunction* function, const CompiledFunction* callee,
                                       const PlanStep* step)
{
    if (callee != function) {
        return PLAN_SELF_GENERAL;  // not kept: the table entry is looked at on every call
    }
    std::atomic_ref<uint8_t> cached(step->node->callShape);
    uint8_t shape = cached.load(std::memory_order_relaxed);
    if (shape == CALL_SHAPE_UNKNOWN) {
        shape = declaredCallShape(callee, step->node->next);
        cached.store(shape, std::memory_order_relaxed);
    }
    bool kinds = step->kindArguments != nullptr;
    for (int32_t k = 0; kinds && k < step->argCount; ++k) {
        kinds = callee->params[k].kind == ((step->floatParameters >> k & 1u) != 0 ? VAR_FLOAT : VAR_INT);
    }
    // The saved frames are there for as long as the function's plan is.
    const bool frames = callee->paramCount == 0 || callee->recursionParams != nullptr;
    const uint8_t form = shape == CALL_SHAPE_VALUE_FRAME && kinds && frames ? PLAN_SELF_SHORT : PLAN_SELF_GENERAL;
    std::atomic_ref<uint8_t>(step->selfCall).store(form, std::memory_order_relaxed);
    return form;
}

// A call step of a self call. The short way does what planTreeCall does for it, in the same order
// (the depth bound, the value frame saved, the arguments read then stored, the run with its stop
// check and nesting bound, the frame restored), with each argument's step chosen when the plan was
// built and only the parameters' values saved (their kinds do not change); every other call takes
// planTreeCall.
template <bool FloatEntry>
[[gnu::noinline]] PlanValue<FloatEntry> planSelfCall(CompiledFunction* function, const PlanStep* step)
{
    CompiledFunction* const* table = function->functionTable;
    CompiledFunction* const callee = table != nullptr ? table[step->node->index] : nullptr;
    // Threads running the plan at once may find the form together; they store the same value.
    const uint8_t form = std::atomic_ref<uint8_t>(step->selfCall).load(std::memory_order_relaxed);
    const bool shortForm = form == PLAN_SELF_SHORT ||
                           (form == PLAN_SELF_UNKNOWN && selfCallForm(function, callee, step) == PLAN_SELF_SHORT);
    const auto depth = static_cast<uint32_t>(function->recursionDepth);
    if (!shortForm || callee != function || depth >= static_cast<uint32_t>(SCRIPT_RECURSION_LIMIT)) [[unlikely]] {
        const RunResult r = planTreeCall(function, step, FloatEntry);
        if constexpr (FloatEntry) {
            return r.f;
        } else {
            return r.i;
        }
    }
    // The values sit next to each other; nothing but this call reads the saved copy, so it stays
    // in this C++ frame (the depth still counts the level and bounds it as the saved frames do).
    static_assert(offsetof(ScriptVariable, floatValue) == offsetof(ScriptVariable, intValue) + 4);
    const int32_t paramCount = function->paramCount;
    ScriptVariable* const params = function->params;
    uint64_t saved[SCRIPT_PARAM_COUNT];
    for (int32_t k = 0; k < paramCount; ++k) {
        std::memcpy(&saved[k], &params[k].intValue, sizeof(uint64_t));
    }
    function->recursionDepth = static_cast<int32_t>(depth + 1);
    const int32_t count = step->argCount;
    const PlanStep* const* arguments = step->kindArguments;
    const uint32_t floats = step->floatParameters;
    if (count == 1) {
        if ((floats & 1u) != 0) {
            params[0].floatValue = planFloat(function, arguments[0]);
        } else {
            params[0].intValue = planInt(function, arguments[0]);
        }
    } else {
        // All values are read before any is stored: the arguments read the parameters.
        ScalarValue values[SCRIPT_PARAM_COUNT];
        for (int32_t k = 0; k < count; ++k) {
            if ((floats >> k & 1u) != 0) {
                values[k].f = planFloat(function, arguments[k]);
            } else {
                values[k].i = planInt(function, arguments[k]);
            }
        }
        for (int32_t k = 0; k < count; ++k) {
            if ((floats >> k & 1u) != 0) {
                params[k].floatValue = values[k].f;
            } else {
                params[k].intValue = values[k].i;
            }
        }
    }
    PlanValue<FloatEntry> r{};
    if (!scriptStopRequested()) {
        const NestedRunScope scope;
        if (scope.ok()) {
            r = runPlanLines<FloatEntry, false, true>(function, step->ownerPlan, function->callerHostValues, nullptr);
        }
    }
    --function->recursionDepth;
    for (int32_t k = 0; k < paramCount; ++k) {
        std::memcpy(&params[k].intValue, &saved[k], sizeof(uint64_t));
    }
    return r;
}

// The entry of a plan from a run without one, kept out of runFunction's frame.
[[gnu::noinline]] RunResult runPlanEntry(CompiledFunction* function, const CallPlan* plan, int32_t* hostValues,
                                         bool floatEntry)
{
    return runPlan(function, plan, hostValues, floatEntry);
}

[[gnu::always_inline]] inline RunResult runFunction(CompiledFunction* function, int32_t* hostValues, const char* callText, bool floatEntry)
{
    // A stopped run calls nothing more, built-ins included.
    if (function == nullptr || scriptStopRequested()) {
        return RunResult{};
    }
    if (function->nativeMode != NATIVE_SCRIPT) {
        return runNative(function, hostValues, callText);
    }
    if (const CallPlan* plan = callPlanOf(function); plan != nullptr && planServicesInstalled()) {
        return runPlanEntry(function, plan, hostValues, floatEntry);
    }
    const RunScope scope;
    if (!scope.ok()) {
        return RunResult{};
    }
    const JitSinglePrecisionScope precision(JIT_PRECISION_PER_FUNCTION && function->codeBlock != nullptr);
    return runScript(function, hostValues, floatEntry, scope.slot());
}

RunResult runFunctionEntry(CompiledFunction* function, int32_t* hostValues, const char* callText, bool floatEntry)
{
    return runFunction(function, hostValues, callText, floatEntry);
}

[[gnu::always_inline]] inline RunResult runTreeCallOf(CompiledFunction* function, ExprNode* node, bool floatEntry,
                                                      CompiledFunction* callee)
{
    RunResult r;
    if (callee == nullptr) {
        return r;
    }
    const bool self = node->kind == 56;
    if (self && selfCallRefused(callee)) {
        return r;
    }
    if (const ScalarBinding binding = scalarBinding(node, callee, self); binding != ScalarBinding::None) {
        return runTreeScalarCall(function, callee, node->next, node->text, self, floatEntry, binding);
    }
    const char* callText = node->text;
    if (!self && callee->variadic) {
        if (node->next == nullptr && executorHooks.buildVariadicArguments != nullptr && node->text != nullptr &&
            std::strlen(node->text) < VARIADIC_TEXT_SIZE) {
            node->next = executorHooks.buildVariadicArguments(function, function, callee, node->text);
        }
        const ScriptVariable* records = node->next != nullptr ? node->next->argRecords : nullptr;
        for (int32_t k = 0; k < SCRIPT_PARAM_COUNT; ++k) {
            callee->params[k].kind = records != nullptr ? records[k].kind : VAR_NONE;
            callee->params[k].byReference = 1;
        }
        callText = nullptr;
    }
    if (self && !executorHooks.pushLocalsFrame(callee)) {
        return r;
    }
    ExprNode* arguments = node->next;
    auto bind = self ? executorHooks.bindSelfCallArguments : executorHooks.bindCallArguments;
    if (arguments != nullptr && bind != nullptr) {
        bind(function, callee, arguments);
    }
    if (floatEntry) {
        r.f = runScriptFunctionFloat(callee, function->callerHostValues, callText);
    } else {
        r.i = runScriptFunction(callee, function->callerHostValues, callText);
    }
    if (arguments != nullptr && callee->copyBackStrings && executorHooks.adoptStringArguments != nullptr) {
        executorHooks.adoptStringArguments(function, callee, arguments);
    }
    if (self) {
        executorHooks.popLocalsFrame(callee);
    }
    return r;
}

[[gnu::noinline, gnu::cold]] RunResult runTreeCallOwn(CompiledFunction* function, ExprNode* node, bool floatEntry,
                                                     CompiledFunction* callee)
{
    OwnCallRecords own;
    return runTreeCallOf(function, node, floatEntry, own.use(callee));
}

RunResult runTreeCall(CompiledFunction* function, const ExprNode* constNode, bool floatEntry)
{
    // Call nodes are built on the heap; the argument list of a variadic call is cached in them.
    auto* node = const_cast<ExprNode*>(constNode);
    CompiledFunction* callee =
        function != nullptr && node != nullptr ? functionTableEntry(function, node->index) : nullptr;
    if (ownCallRecordsNeeded(callee)) {
        return runTreeCallOwn(function, node, floatEntry, callee);
    }
    return runTreeCallOf(function, node, floatEntry, callee);
}

// Calls inside expressions run through the executor.
[[maybe_unused]] const bool installed = [] {
    treeCallIntHook = runTreeCallInt;
    treeCallFloatHook = runTreeCallFloat;
    treeStringFunctionHook = runStringFunction;
    return true;
}();

}  // namespace

// The routines generated plan code calls (jit_plan.h): each does what the plan runner does there.
bool YUB_MSABI planCodeStopped()
{
    if (scriptQuitRequested()) {
        scriptRunStopped.store(1, std::memory_order_relaxed);
    }
    return true;
}

bool YUB_MSABI planCodeWatch()
{
    return watchLongRun() && planCodeStopped();
}

bool scriptWorkMustStop()
{
    // Outside a run there is no watch to keep: the request alone counts.
    return runNesting > 0 ? runMustStop() : lineMustStop();
}

bool scriptWaitMustStop()
{
    if (runNesting > 0)
        watchCountdown = 0;
    return scriptWorkMustStop();
}

void YUB_MSABI planCodeBeginRun(CompiledFunction* function, int32_t* hostValues)
{
    beginRun<false>(function, hostValues, nullptr);
}

void YUB_MSABI planCodeEndRun(CompiledFunction* function, int32_t* hostValues)
{
    endRun(function, hostValues);
}

void YUB_MSABI planCodeProgress(CompiledFunction* function, int32_t next)
{
    reportProgress(function, next, function->lineCount);
}

int32_t YUB_MSABI planCodeCallInt(CompiledFunction* function, const PlanStep* step)
{
    return planTreeCall(function, step, false).i;
}

float YUB_MSABI planCodeCallFloat(CompiledFunction* function, const PlanStep* step)
{
    return planTreeCall(function, step, true).f;
}

int32_t YUB_MSABI planCodeTreeInt(CompiledFunction* function, const PlanStep* step)
{
    return evalTreeInt(function, step->node);
}

float YUB_MSABI planCodeTreeFloat(CompiledFunction* function, const PlanStep* step)
{
    return evalTreeFloat(function, step->node);
}

bool YUB_MSABI planCodeCondition(CompiledFunction* function, SourceLine* line)
{
    return executorCondition(function, line->tree);
}

int32_t YUB_MSABI planCodeLineCode(SourceLine* line)
{
    return lineCode(line);
}

bool YUB_MSABI loopCodeCondition(CompiledFunction* function, const SourceLine* line)
{
    switch (line->type) {
    case TYPE_CONDITIONQ:
        return quickTest(function, line->tree, false);
    case TYPE_CONDITIONQF:
        return quickTest(function, line->tree, true);
    case TYPE_CONDITION:
        return lineTest(function, *line);
    default:
        return quickWhileTest(function, *line);
    }
}

void YUB_MSABI loopCodeStatement(CompiledFunction* function, SourceLine* line, int32_t floatEntry)
{
    runStraightLine(function, *line, floatEntry != 0);
}

int32_t YUB_MSABI loopCodeTreeInt(CompiledFunction* function, const ExprNode* node)
{
    return executorTreeInt(function, const_cast<ExprNode*>(node));
}

int32_t YUB_MSABI loopCodeSwitch(CompiledFunction* function, int32_t switchLine)
{
    bool matched = false;
    return switchCaseLine(function, switchLine, matched) + 1;
}

bool planLineRunsNothing(const SourceLine& line)
{
    return !straightLineRuns(line.type);
}

void YUB_MSABI planCodeStatement(CompiledFunction* function, const PlanLine* line, bool floatEntry)
{
    // A call statement takes the float entry; a self-call statement the entry of this run.
    if ((line->kind == PLAN_LINE_CALL || line->kind == PLAN_LINE_SELF_CALL) &&
        planStatementCall(function, line->intValue, line->kind == PLAN_LINE_CALL || floatEntry)) {
        return;
    }
    runStraightLine(function, *line->line, floatEntry);
}

int32_t runTreeCallInt(CompiledFunction* function, const ExprNode* node)
{
    return runTreeCall(function, node, false).i;
}

float runTreeCallFloat(CompiledFunction* function, const ExprNode* node)
{
    return runTreeCall(function, node, true).f;
}

CompiledFunction* functionTableEntry(const CompiledFunction* function, int32_t index)
{
    if (function == nullptr || function->functionTable == nullptr || index < 0 || index >= SCRIPT_FUNCTION_LIMIT) {
        return nullptr;
    }
    return function->functionTable[index];
}

// The installed evaluators are called straight (their leaves inline); stand-ins through the hooks.
int32_t executorTreeInt(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr || executorHooks.evalTreeInt == nullptr) {
        return 0;
    }
    if (executorHooks.evalTreeInt == treeIntEntry) {
        return evalTreeInt(function, node);
    }
    return executorHooks.evalTreeInt(function, node);
}

float executorTreeFloat(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr || executorHooks.evalTreeFloat == nullptr) {
        return 0.0f;
    }
    if (executorHooks.evalTreeFloat == treeFloatEntry) {
        return evalTreeFloat(function, node);
    }
    return executorHooks.evalTreeFloat(function, node);
}

bool executorCondition(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr || executorHooks.evalCondition == nullptr) {
        return false;
    }
    if (executorHooks.evalCondition == conditionEntry) {
        return evalCondition(function, node);
    }
    return executorHooks.evalCondition(function, node);
}

bool quickIntTest(const ExprNode* node)
{
    if (node == nullptr || node->left == nullptr || node->right == nullptr || node->left->intLeaf == nullptr ||
        node->right->intLeaf == nullptr) {
        return false;
    }
    return compareLeaves(node->kind, *node->left->intLeaf, *node->right->intLeaf);
}

bool quickFloatTest(const ExprNode* node)
{
    if (node == nullptr || node->left == nullptr || node->right == nullptr || node->left->floatLeaf == nullptr ||
        node->right->floatLeaf == nullptr) {
        return false;
    }
    return compareLeaves(node->kind, *node->left->floatLeaf, *node->right->floatLeaf);
}

int32_t runLineCode(SourceLine* line)
{
    return lineCode(line);
}

float runLineValueCode(SourceLine* line)
{
    if (line->bytecode != nullptr || bytecodeTier.load(std::memory_order_relaxed) != 0) {
        return line->bytecode != nullptr && executorHooks.runBytecode != nullptr ? executorHooks.runBytecode(line->bytecode)
                                                                                 : 0.0f;
    }
    CompiledFunction* owner = line->ownerFunction;
    if (line->jitCode == nullptr || owner == nullptr || owner->floatTemps == nullptr) {
        return 0.0f;
    }
    jitRunCode(reinterpret_cast<LineCode>(line->jitCode));
    return owner->floatTemps[0];
}

int32_t runScriptFunction(CompiledFunction* function, int32_t* hostValues, const char* callText)
{
    return runFunction(function, hostValues, callText, false).i;
}

float runScriptFunctionFloat(CompiledFunction* function, int32_t* hostValues, const char* callText)
{
    return runFunction(function, hostValues, callText, true).f;
}

int32_t callScriptFunction(CompiledFunction* function, int32_t* hostValues, const char* callText)
{
    return runScriptFunction(function, hostValues, callText);
}

void runVectorInitLine(CompiledFunction* function, SourceLine* line)
{
    if (function == nullptr || line == nullptr || line->expression == nullptr) {
        return;
    }
    // A stand-in callee with three float parameters receives the arguments.
    auto* temporary = new CompiledFunction;
    createCompiledFunction(temporary);
    temporary->program = function->program;
    temporary->globals = function->globals;
    temporary->globalCount = function->globalCount;
    temporary->structTypes = function->structTypes;
    temporary->structTypeCount = function->structTypeCount;
    temporary->functionTable = function->functionTable;
    for (int32_t k = 0; k < 3; ++k) {
        temporary->params[k].kind = VAR_FLOAT;
    }
    temporary->paramCount = 3;
    if (line->tree != nullptr && executorHooks.bindCallArguments != nullptr) {
        executorHooks.bindCallArguments(function, temporary, line->tree);
    }
    const float values[3] = {temporary->params[0].floatValue, temporary->params[1].floatValue,
                             temporary->params[2].floatValue};
    freeFunctionScratch(temporary);
    delete temporary;
    if (const char* first = firstElementReference(line->expression)) {
        copyWordsToCodedRef(function, first, values, 3);
    }
}
