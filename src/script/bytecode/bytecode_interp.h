#pragma once

// The bytecode runners: a finished block is a straight list of typed instructions run in order.
// Int arithmetic wraps; an int division or remainder by zero gives 999999 and INT_MIN / -1 gives
// INT_MIN; float division follows IEEE; a float becomes an int by truncation, NaN and values
// outside the int range giving INT_MIN. Element, character and member accesses test their index
// against the accessed variable (an instruction without one accesses nothing; a built-in row's
// element reads carry the row's element count instead): a read outside gives 0, a store outside
// is skipped and recorded in the run-time error record.

#include <cstdint>

#include "script/bytecode/bytecode.h"

inline constexpr int32_t BYTECODE_OFFSET_REGISTERS = 4;

// Word offsets loaded by BYTECODE_OFFSET0..3, one set per thread (parallel runs interpret beside
// the main thread); 0 at start.
extern thread_local int32_t offsetRegisters[BYTECODE_OFFSET_REGISTERS];

// Runs a finished block and returns the owner's first float temporary. The comparison family
// does nothing here. A null or incomplete block runs nothing and gives 0.
float runBytecode(BytecodeBlock* block);

// Runs a finished block as runBytecode does, for a statement: no value is read back.
void runBytecodeStatement(BytecodeBlock* block);

// A block runBytecodeStatement runs: built whole, with the owner whose temporaries it uses.
inline bool bytecodeStatementRunnable(const BytecodeBlock* block)
{
    return block != nullptr && block->incomplete == 0 && block->owner != nullptr;
}

// The instructions of a runnable block from `run` (its bytecodeRunOf) up to its end mark, as
// runBytecodeStatement runs them, for a loop runner that checked the block once: dispatched from
// one instruction straight to the next.
void runBytecodeInstructions(const BytecodeInstruction* run);

// The same as runBytecodeCondition runs them (comparisons run, offset-register loads skipped).
void runBytecodeConditionInstructions(const BytecodeInstruction* run);

// runBytecodeStatement of a block, run in place (for a loop runner's line).
inline void runBytecodeStatementInPlace(BytecodeBlock* block)
{
    if (bytecodeStatementRunnable(block)) {
        runBytecodeInstructions(bytecodeRunOf(block));
    }
}

// Runs a finished block and returns the owner's first condition byte. The offset-register loads
// are skipped here. A null or incomplete block runs nothing and gives 0.
uint8_t runBytecodeCondition(BytecodeBlock* block);

// Float to int as every tier converts: truncation; NaN and out-of-range values give INT_MIN.
int32_t bytecodeFloatToInt(float value);
