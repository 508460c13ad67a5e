#pragma once

// The bytecode runners: a finished block is a straight list of typed instructions run in order.
// Int arithmetic wraps; an int division or remainder by zero gives 999999 and INT_MIN / -1 gives
// INT_MIN; float division follows IEEE; a float becomes an int by truncation, NaN and values
// outside the int range giving INT_MIN. Element, character and member accesses test their index
// against the accessed variable (an instruction without one accesses nothing; a built-in row's
// element reads carry the row's element count instead): a read outside gives 0, a store outside
// is skipped and recorded in the run-time error record.

#include <array>
#include <cstdint>

#include "script/bytecode.h"

inline constexpr int32_t BYTECODE_OFFSET_REGISTERS = 4;

// Word offsets loaded by BYTECODE_OFFSET0..3, one set per thread (parallel runs interpret beside
// the main thread); 0 at start.
extern thread_local int32_t offsetRegisters[BYTECODE_OFFSET_REGISTERS];

// Runs a finished block and returns the owner's first float temporary. The comparison family
// does nothing here. A null or incomplete block runs nothing and gives 0.
float runBytecode(BytecodeBlock* block);

// Runs a finished block as runBytecode does, for a statement: no value is read back.
void runBytecodeStatement(BytecodeBlock* block);

// The routines runBytecodeStatement runs instructions with, by the opcode's low byte.
using BytecodeRoutine = void (*)(const BytecodeInstruction&);
inline constexpr int32_t BYTECODE_ROUTINE_TABLE_SIZE = 256;
extern const std::array<BytecodeRoutine, BYTECODE_ROUTINE_TABLE_SIZE> bytecodeStatementRoutines;

// A block runBytecodeStatement runs: built whole, with the owner whose temporaries it uses.
inline bool bytecodeStatementRunnable(const BytecodeBlock* block)
{
    return block != nullptr && block->incomplete == 0 && block->owner != nullptr;
}

// The same for runBytecodeCondition.
extern const std::array<BytecodeRoutine, BYTECODE_ROUTINE_TABLE_SIZE> bytecodeConditionRoutines;

// The instructions run..end of a runnable block, each by its routine in `routines`.
inline void runBytecodeRoutines(const std::array<BytecodeRoutine, BYTECODE_ROUTINE_TABLE_SIZE>& routines,
                                const BytecodeInstruction* run, const BytecodeInstruction* end)
{
    for (; run != end; ++run) {
        routines[static_cast<uint32_t>(run->opcode) & (BYTECODE_ROUTINE_TABLE_SIZE - 1)](*run);
    }
}

// The same as runBytecodeStatement runs them, for a loop runner that checked the block once (in
// the runner, a call costs it its registers).
inline void runBytecodeInstructions(const BytecodeInstruction* run, const BytecodeInstruction* end)
{
    runBytecodeRoutines(bytecodeStatementRoutines, run, end);
}

// runBytecodeStatement of a block, run in place (for a loop runner's line).
inline void runBytecodeStatementInPlace(BytecodeBlock* block)
{
    if (bytecodeStatementRunnable(block)) {
        runBytecodeInstructions(block->run, block->run + block->runCount);
    }
}

// Runs a finished block and returns the owner's first condition byte. The offset-register loads
// are skipped here. A null or incomplete block runs nothing and gives 0.
uint8_t runBytecodeCondition(BytecodeBlock* block);

// Float to int as every tier converts: truncation; NaN and out-of-range values give INT_MIN.
int32_t bytecodeFloatToInt(float value);
