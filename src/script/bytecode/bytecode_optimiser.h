#pragma once

// Choices the bytecode builder makes beyond one instruction per operation: struct accesses that
// reuse a word offset already loaded into an offset register, and the joining of consecutive
// plain code lines into one block run by one call.

#include <cstdint>

#include "script/bytecode/bytecode.h"

struct CompiledFunction;
struct SourceLine;

// What each offset register was last declared with: the index variable and the stride in words.
struct BytecodeOffsetCacheEntry {
    const void* index;
    int32_t stride;
};

// Process-wide, empty at start; one generation at a time uses it.
extern BytecodeOffsetCacheEntry bytecodeOffsetCache[4];
void clearBytecodeOffsetCache();

// A constant-offset struct read (BYTECODE_FNSINTZ to BYTECODE_INSFLOATPTRZ).
BytecodeNode* emitFieldRead(BytecodeBlock* block, int32_t opcode, void* destination, void* base, int32_t offset,
                            ScriptVariable* variable);

// Struct reads (BYTECODE_FNSINT to BYTECODE_INSFLOATPTR) and writes (BYTECODE_STOREINTSTRUCTF to
// BYTECODE_SUBFLOATSTRUCTF) with a run-time index. When (index, stride) is what offset register k
// holds (the highest such k), the access takes the register's word offset instead. Offsets and
// strides outside the 16-bit fields give no instruction and mark the block incomplete.
BytecodeNode* emitStructRead(BytecodeBlock* block, int32_t opcode, void* destination, void* base, int32_t offset,
                             void* index, int32_t stride, ScriptVariable* variable);
BytecodeNode* emitStructWrite(BytecodeBlock* block, int32_t opcode, void* destination, void* value, void* index,
                              int32_t stride, ScriptVariable* variable);

// Loads offset register k (0 to 3) with stride x index at run time and records it in the cache.
BytecodeNode* emitOffsetRegisterLoad(BytecodeBlock* block, int32_t k, void* index, int32_t stride);

// A plain code line: joined to the open run when it is the line right after the run's last line
// (its instructions move into the head line's block, the head jumps past it, the line becomes
// merged), otherwise it becomes the head of a new run.
void joinBytecodeRun(CompiledFunction* function, int32_t lineIndex, SourceLine* line);

// Closes the open run (a line that is not a plain code line).
void endBytecodeRun(CompiledFunction* function);

// Statement codes these steps give lines.
inline constexpr uint8_t BYTECODE_LINE_OPGENERATED = 16;
inline constexpr uint8_t BYTECODE_LINE_MERGED = 24;
