#pragma once

// Machine code for a whole planned function (call_plan.h) in the machine-code tier. The plan's
// lines become one x86-64 routine per entry (int and float result): each line keeps the stop and
// watch check, the source-line mark and (when foreign code may run in the plan) the progress
// report of the plan runner; int and float steps become register arithmetic with the tree tier's
// rules; a self call is a direct call of the routine, with the value frame saved and restored, the
// self-call depth bound, the stop check and the run-nesting bound in the code. Every step and
// line the code has no form for calls the executor's own routine for it, so results are the plan
// runner's (and so the tree tier's).

#include <cstdint>

#include "foundation/abi.h"

// Whether this build makes plan and loop machine code at all: x64 only. Elsewhere a planned
// function runs through the plan runner with its lines' template code.
#if defined(__x86_64__)
inline constexpr bool JIT_PLAN_MACHINE_CODE = true;
#else
inline constexpr bool JIT_PLAN_MACHINE_CODE = false;
#endif

struct CompiledFunction;
struct ExprNode;
struct PlanLine;
struct PlanStep;
struct SourceLine;

// The calling thread's cells a run of generated plan code counts and marks in.
struct PlanThreadCells {
    int32_t* watchCountdown;  // lines to the next look at the clock of the long-run watch
    int32_t* sourceLine;      // the source line of the running statement
    int32_t* runNesting;      // runs nested on this thread
    CompiledFunction** running;  // the function running on this thread
};

using PlanIntEntry = int32_t(YUB_MSABI*)(int32_t* hostValues, const PlanThreadCells* cells);
using PlanFloatEntry = float(YUB_MSABI*)(int32_t* hostValues, const PlanThreadCells* cells);

// One function's generated plan code: a read-execute block with its two entries. An entry runs the
// plan as the plan runner does once its caller has checked the stop request, counted the run and
// marked the function running: it takes the host values in, re-initialises the locals, runs the
// lines and copies the host values back.
struct PlanMachineCode {
    uint8_t* block;
    int32_t size;
    PlanIntEntry intEntry;
    PlanFloatEntry floatEntry;
    // The runs themselves, as other plans' code calls them (its registers set, rcx the host values).
    const uint8_t* intBody;
    const uint8_t* floatBody;
};

// Gives the plan of a function compiled for the machine-code tier its generated code (nothing when
// it has no plan or no executable memory can be had).
void attachPlanMachineCode(CompiledFunction* function);
// Frees a plan's code; null does nothing.
void releasePlanMachineCode(const PlanMachineCode* code);

// The cells a run of a generated loop reads, set by the line loop or loop runner that enters it:
// the thread's watch countdown, source-line slot, nesting count and running-function slot, where it starts, the end value of a quick
// for loop with a constant start as its runner read it (entered at the body), and whether the run
// took the float entry (for the statements the loop runs).
struct LoopRunCells {
    int32_t* watchCountdown;
    int32_t* sourceLine;
    int32_t* runNesting;
    CompiledFunction** running;
    const int32_t* fixedEnd;
    int32_t atHead;      // 1: at the loop's head line, checked and marked; 0: at its body, going round again
    int32_t floatEntry;
    int32_t plansDirect;  // the plan services are the executor's: planned callees run straight
};

// A loop's rounds as one routine: every line of the loop, nested loops, switches and breaks
// included, runs after the stop check and the source-line mark as the line loop runs it, each loop
// end also with the watch countdown. Gives LOOP_DONE when the loop ended (the run goes on after its
// end), the line at which the run must stop, or for a `return` line reached (checked and marked,
// its value not yet taken: the caller takes it for its entry as that line would) loopReturned(line).
using LoopEntry = int32_t(YUB_MSABI*)(const LoopRunCells* cells);
inline constexpr int32_t LOOP_DONE = -1;
inline constexpr int32_t loopReturned(int32_t line)
{
    return -2 - line;
}
// The return line of an outcome below LOOP_DONE.
inline constexpr int32_t loopReturnLine(int32_t outcome)
{
    return -2 - outcome;
}

// Blocks (loops and switches) a generated loop nests at most inside itself: its line loop or loop
// runner enters the code only with room for them and the loop itself in its block tables (as the
// line loop would push them).
inline constexpr int32_t LOOP_CODE_NESTING = 4;

// The generated loops of a function (kept by its plan, or without one by loopCodeOf's record), found
// by their loop-end line.
struct LoopMachineCode {
    uint8_t* block;
    int32_t size;
    int32_t lineCount;
    LoopEntry* entries;   // by loop-end line; null: that line has no loop code
    int32_t* bodyStarts;  // by loop-end line: the first body line the code was made for
};

// Gives the loops of a function compiled for the machine-code tier, that has no plan, their
// generated code: each quick for and each while loop whose lines (and nested blocks) the routine
// takes, at most 256 body lines; nothing when none can be made. The others keep their runners.
void attachLoopMachineCode(CompiledFunction* function);
// The same code made for a function's plan, or null: every loop the code takes, with progress
// reports at every line where a line before the loop may have set a hook. The caller owns it.
const LoopMachineCode* makeLoopMachineCode(CompiledFunction* function, bool reports);
// The line at which the loop code refuses the loop whose head is line `head` (the head itself for a
// head it never takes, a body longer than it takes, or a build without loop code), or -1 when it
// takes the loop. For the loop statistics.
int32_t loopCodeRefusedLine(CompiledFunction* function, int32_t head);
// Frees a function's loop code; null does nothing.
void releaseLoopMachineCode(const LoopMachineCode* code);

// The executor's routines the generated code calls for what it does not do itself (executor.cpp).
bool YUB_MSABI planCodeStopped();                                      // a stop request found: true
bool YUB_MSABI planCodeWatch();                                        // the watch countdown ran out
void YUB_MSABI planCodeBeginRun(CompiledFunction* function, int32_t* hostValues);
void YUB_MSABI planCodeEndRun(CompiledFunction* function, int32_t* hostValues);
void YUB_MSABI planCodeProgress(CompiledFunction* function, int32_t next);
int32_t YUB_MSABI planCodeCallInt(CompiledFunction* function, const PlanStep* step);
float YUB_MSABI planCodeCallFloat(CompiledFunction* function, const PlanStep* step);
int32_t YUB_MSABI planCodeTreeInt(CompiledFunction* function, const PlanStep* step);
float YUB_MSABI planCodeTreeFloat(CompiledFunction* function, const PlanStep* step);
bool YUB_MSABI planCodeCondition(CompiledFunction* function, SourceLine* line);
int32_t YUB_MSABI planCodeLineCode(SourceLine* line);
// A plan line of this statement runs nothing (the end of an `if`, ...): only its check and mark.
bool planLineRunsNothing(const SourceLine& line);
void YUB_MSABI planCodeStatement(CompiledFunction* function, const PlanLine* line, bool floatEntry);
// The same for the lines of a generated loop: a test line's test (a condition or a loop head),
// a statement line, an int tree, and the line a switch goes on at.
bool YUB_MSABI loopCodeCondition(CompiledFunction* function, const SourceLine* line);
void YUB_MSABI loopCodeStatement(CompiledFunction* function, SourceLine* line, int32_t floatEntry);
int32_t YUB_MSABI loopCodeTreeInt(CompiledFunction* function, const ExprNode* node);
int32_t YUB_MSABI loopCodeSwitch(CompiledFunction* function, int32_t switchLine);
