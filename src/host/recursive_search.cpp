/*
 * Runs two kinds of search whose steps are script functions. Registration turns names into
 * function slots held in process-wide atomics, and a run resolves those slots in the program it is
 * given each time it calls one. Values pass to the script through built-in int cells, set before
 * the call, and answers come back as the function's return value. Both searches go on to no
 * further step once a stop of the run is requested.
 */
#include "host/recursive_search.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "host/runtime_code.h"
#include "script/run/executor.h"
#include "script/run/run_stop.h"
#include "script/script_limits.h"

std::atomic<int32_t> recursiveBodyIndex{-1};
std::atomic<int32_t> recursiveTermIndex{-1};

namespace {

std::atomic<int32_t> alphaBetaSlots[ALPHABETA_ROLES] = {-1, -1, -1, -1, -1};
std::atomic<bool> alphaBetaRegistered{false};

constexpr const char* VOID_FUNCTION = "fn_void";

void setCell(int32_t row, int32_t value)
{
    if (int32_t* cell = builtinIntCell(row)) {
        *cell = value;
    }
}

// Runs a script function by slot with no arguments; a slot naming nothing gives 0.
int32_t runSlot(const ScriptProgram* program, int32_t slot)
{
    CompiledFunction* function = programFunctionAt(program, slot);
    return function != nullptr ? runScriptFunction(function, nullptr, nullptr) : 0;
}

int32_t runRole(const ScriptProgram* program, AlphaBetaRole role)
{
    return runSlot(program, alphaBetaSlots[role].load());
}

void setNode(int32_t depth, int32_t colour)
{
    setCell(BUILTIN_CONST_ALPHABETA_COLOR, colour);
    setCell(BUILTIN_CONST_ALPHABETA_DEPTH, depth);
}

// Script values are any int32: negation wraps instead of overflowing.
int32_t negated(int32_t value) { return static_cast<int32_t>(0u - static_cast<uint32_t>(value)); }

}  // namespace

int32_t registerRecursivePair(const ScriptProgram* program, const char* term, const char* body)
{
    const int32_t termSlot = programFunctionIndex(program, term);
    const int32_t bodySlot = programFunctionIndex(program, body);
    if (termSlot < 0 || bodySlot < 0) {
        // A stand-in test that never says stop would loop for ever: nothing is registered.
        recursiveTermIndex = -1;
        recursiveBodyIndex = -1;
        return -1;
    }
    recursiveTermIndex = termSlot;
    recursiveBodyIndex = bodySlot;
    return 0;
}

void runRecursiveLoop(const ScriptProgram* program, int32_t start)
{
    // Counted per thread, and the destructor of level lowers it on every way out. The outermost
    // loop sees 1, so 32 nested loops run and the 33rd returns.
    static thread_local int32_t nesting = 0;
    struct Level {
        Level() { ++nesting; }
        ~Level() { --nesting; }
    } level;
    if (nesting > RECURSIVE_LOOP_NESTING_LIMIT) {
        return;
    }
    // A stopped run's test function answers 0 at once: the loop ends with it.
    for (int32_t depth = start; !scriptStopRequested(); ++depth) {
        const int32_t bodySlot = recursiveBodyIndex.load();
        const int32_t termSlot = recursiveTermIndex.load();
        if (bodySlot < 0 || bodySlot >= SCRIPT_FUNCTION_LIMIT || termSlot < 0 || termSlot >= SCRIPT_FUNCTION_LIMIT) {
            return;
        }
        CompiledFunction* term = programFunctionAt(program, termSlot);
        // Set before the test so that it can decide by depth. If it says stop at depth 3 from a
        // start of 0, the body has run for 0, 1 and 2.
        setCell(BUILTIN_CONST_REC_DEPTH, depth);
        if (term == nullptr || runScriptFunction(term, nullptr, nullptr) != 0) {
            return;
        }
        if (CompiledFunction* body = programFunctionAt(program, bodySlot)) {
            runScriptFunction(body, nullptr, nullptr);
        }
    }
}

int32_t registerAlphaBeta(const ScriptProgram* program, const char* const names[ALPHABETA_ROLES])
{
    const int32_t voidSlot = programFunctionIndex(program, VOID_FUNCTION);
    for (int32_t role = 0; role < ALPHABETA_ROLES; ++role) {
        const int32_t slot = programFunctionIndex(program, names != nullptr ? names[role] : nullptr);
        // The fallback may itself be missing: voidSlot is then -1, and the role answers 0 through
        // runSlot.
        alphaBetaSlots[role] = slot >= 0 ? slot : voidSlot;
    }
    alphaBetaRegistered = true;
    return 0;
}

void clearAlphaBetaBindings()
{
    alphaBetaRegistered = false;
    for (std::atomic<int32_t>& slot : alphaBetaSlots) {
        slot = -1;
    }
}

bool alphaBetaBound() { return alphaBetaRegistered.load(); }

int32_t runAlphaBetaSearch(const ScriptProgram* program, int32_t maxDepth, int32_t depth, int32_t colour,
                           int32_t alpha, int32_t beta)
{
    if (!alphaBetaBound()) {
        return 0;
    }
    setNode(depth, colour);
    if (depth == maxDepth || depth >= ALPHABETA_DEPTH_LIMIT) {
        const int32_t value = runRole(program, ALPHABETA_EVAL);
        // The eval function scores for side 0, while a node's value is for the side to move: a
        // score of 30 is returned as -30 when colour is 1.
        return colour == 1 ? negated(value) : value;
    }
    const int32_t moves = runRole(program, ALPHABETA_MOVES);
    if (alpha >= beta) {
        return runRole(program, ALPHABETA_NO_MOVE);
    }
    const int32_t other = 1 - (colour & 1);
    for (int32_t move = 0; move < moves && !scriptStopRequested(); ++move) {
        // The child's visit changed the variables: they are set again for this node.
        setNode(depth, colour);
        setCell(BUILTIN_CONST_ALPHABETA_NUMBER, move);
        runRole(program, ALPHABETA_DO_MOVE);
        // The child sees the window from the other side: alpha 5 and beta 20 become -20 and -5,
        // and its value of -8 counts as 8 here, which raises alpha.
        const int32_t value = negated(runAlphaBetaSearch(program, maxDepth, depth + 1, other, negated(beta), negated(alpha)));
        // Strictly greater, so among equal moves the first one stays best.
        if (value > alpha) {
            setNode(depth, colour);
            setCell(BUILTIN_CONST_ALPHABETA_NUMBER, move);
            runRole(program, ALPHABETA_BEST_MOVE);
            alpha = value;
        }
        if (alpha >= beta) {
            return alpha;
        }
    }
    // When moves exist but none raised it, alpha is still the bound the caller passed in, not an
    // exact score.
    return moves > 0 ? alpha : runRole(program, ALPHABETA_NO_MOVE);
}
