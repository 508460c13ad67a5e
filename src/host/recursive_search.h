#pragma once

// Searches that scripts drive through functions of their own: the recursive loop (a body run at
// depths 0, 1, 2 ... until a termination function says stop) and a negamax search with alpha-beta
// pruning whose game knowledge lies in five script functions. Both talk to the script functions
// through the built-in int variables REC_DEPTH, ALPHABETA_DEPTH, ALPHABETA_COLOR and
// ALPHABETA_NUMBER. The registrations are process-wide; two searches must not run at once.

#include <atomic>
#include <cstdint>

struct ScriptProgram;

inline constexpr int32_t ALPHABETA_WINDOW = 100000;  // the root's window is -100000 to 100000
// Nodes this deep are leaves whatever depth limit the script asked for, so a search cannot
// overflow the stack of the calling thread.
inline constexpr int32_t ALPHABETA_DEPTH_LIMIT = 64;

// Slots in the running program's function index; -1 until registered.
extern std::atomic<int32_t> recursiveBodyIndex;
extern std::atomic<int32_t> recursiveTermIndex;

// Looks both names up in the program. When either names no function (or is null), both slots
// become -1, so the loop runs nothing, and the result is -1; otherwise 0.
int32_t registerRecursivePair(const ScriptProgram* program, const char* term, const char* body);

// Loops started from inside a loop's functions on one thread, nested deeper than this, return at
// once: deeper down the executor's own bound would make every test function answer 0 ("go on")
// and the innermost loop would never end.
inline constexpr int32_t RECURSIVE_LOOP_NESTING_LIMIT = 32;

// With d from `start`: while both slots lie in 0 to 4095, sets REC_DEPTH to d, runs the
// termination function (stops when there is none or it returns non-zero), runs the body (when
// there is one) and goes on with d + 1. The slots are resolved in `program` at every pass.
void runRecursiveLoop(const ScriptProgram* program, int32_t start);

enum AlphaBetaRole : int32_t {
    ALPHABETA_EVAL = 0,       // value of a leaf for side 0
    ALPHABETA_MOVES = 1,      // number of moves at a node
    ALPHABETA_DO_MOVE = 2,    // set up the position after move ALPHABETA_NUMBER
    ALPHABETA_BEST_MOVE = 3,  // move ALPHABETA_NUMBER is the best so far at ALPHABETA_DEPTH
    ALPHABETA_NO_MOVE = 4,    // value of a node where no move was searched
    ALPHABETA_ROLES = 5,
};

// Binds the five functions by name, in AlphaBetaRole order; a name the program does not have (or
// null) binds "fn_void" instead. Returns 0.
int32_t registerAlphaBeta(const ScriptProgram* program, const char* const names[ALPHABETA_ROLES]);

// Forgets the bindings (a new main program has other functions); callAlphaBeta then returns 0.
void clearAlphaBetaBindings();
bool alphaBetaBound();

// The value of the node for the side to move. The bound slots are resolved in `program` at each
// call; a slot that names no function there counts as a function returning 0. 0 without bindings.
int32_t runAlphaBetaSearch(const ScriptProgram* program, int32_t maxDepth, int32_t depth, int32_t colour,
                           int32_t alpha, int32_t beta);
