/*
 * Picks cheaper opcodes for struct accesses and merges neighbouring plain code lines into one
 * block. emitOffsetRegisterLoad records an (index, stride) pair in the process-wide cache, and
 * later accesses with the same pair get the opcode that reads that register. The open run lives in
 * the function's mergeHead and lastCodeLine, which joinBytecodeRun advances and endBytecodeRun
 * resets. The cache has to be emptied between functions, since it compares index addresses only.
 */
#include "script/bytecode/bytecode_optimiser.h"

#include <cstdint>

#include "script/script_records.h"

BytecodeOffsetCacheEntry bytecodeOffsetCache[4] = {};

void clearBytecodeOffsetCache()
{
    for (BytecodeOffsetCacheEntry& entry : bytecodeOffsetCache) {
        entry = BytecodeOffsetCacheEntry{nullptr, 0};
    }
}

namespace {

bool fitsInt16(int32_t v)
{
    return v >= INT16_MIN && v <= INT16_MAX;
}

// The opcode to use: the register form when the cache names this (index, stride).
int32_t cachedOpcode(int32_t opcode, const void* index, int32_t stride)
{
    // The null test matters for constant-offset reads: an empty cache entry also holds a null
    // index and stride 0, and would otherwise match them.
    if (opcode < BYTECODE_STOREINTSTRUCTF || opcode > BYTECODE_INSFLOATPTR || index == nullptr) {
        return opcode;
    }
    for (int32_t k = 3; k >= 0; --k) {
        if (bytecodeOffsetCache[k].index == index && bytecodeOffsetCache[k].stride == stride) {
            // Each register's forms lie 14 opcodes further on, so a match in register 2 gives
            // opcode + 42. Searching downwards lets the highest matching register win.
            return opcode + 14 * (k + 1);
        }
    }
    return opcode;
}

BytecodeNode* optimiserStructAccess(BytecodeBlock* block, int32_t opcode, void* destination, void* source, void* index,
                           int32_t offset, int32_t stride, ScriptVariable* variable)
{
    // Tested before emitting, as the casts below would silently cut a larger value: 40000 would
    // become -25536. The incomplete mark makes the caller discard the block.
    if (!fitsInt16(offset) || !fitsInt16(stride)) {
        block->incomplete = 1;
        return nullptr;
    }
    BytecodeNode* node = emitInstruction(block, cachedOpcode(opcode, index, stride), destination, source, index,
                                         variable);
    if (node != nullptr) {
        node->instruction.offset = static_cast<int16_t>(offset);
        node->instruction.stride = static_cast<int16_t>(stride);
    }
    return node;
}

}  // namespace

BytecodeNode* emitFieldRead(BytecodeBlock* block, int32_t opcode, void* destination, void* base, int32_t offset,
                            ScriptVariable* variable)
{
    return optimiserStructAccess(block, opcode, destination, base, nullptr, offset, 0, variable);
}

BytecodeNode* emitStructRead(BytecodeBlock* block, int32_t opcode, void* destination, void* base, int32_t offset,
                             void* index, int32_t stride, ScriptVariable* variable)
{
    return optimiserStructAccess(block, opcode, destination, base, index, offset, stride, variable);
}

BytecodeNode* emitStructWrite(BytecodeBlock* block, int32_t opcode, void* destination, void* value, void* index,
                              int32_t stride, ScriptVariable* variable)
{
    return optimiserStructAccess(block, opcode, destination, value, index, 0, stride, variable);
}

BytecodeNode* emitOffsetRegisterLoad(BytecodeBlock* block, int32_t k, void* index, int32_t stride)
{
    if (k < 0 || k > 3 || index == nullptr || !fitsInt16(stride)) {
        block->incomplete = 1;
        return nullptr;
    }
    BytecodeNode* node = emitInstruction(block, BYTECODE_OFFSET0 + k, nullptr, nullptr, index);
    if (node != nullptr) {
        node->instruction.stride = static_cast<int16_t>(stride);
        // Recorded only once the load exists; otherwise later accesses would use a register that
        // nothing has filled.
        bytecodeOffsetCache[k] = BytecodeOffsetCacheEntry{index, stride};
    }
    return node;
}

void joinBytecodeRun(CompiledFunction* function, int32_t lineIndex, SourceLine* line)
{
    const int32_t head = function->mergeHead;
    if (function->lines != nullptr && head >= 0 && head < function->lineCount && head < lineIndex &&
        lineIndex == function->lastCodeLine + 1 && function->lines[head].bytecode != nullptr &&
        line->bytecode != nullptr) {
        SourceLine& headLine = function->lines[head];
        // The run's caller marks the head line only: the joined line marks its own.
        BytecodeLiteral sourceLine;
        sourceLine.i = line->sourceLine;
        emitLiteralInstruction(headLine.bytecode, BYTECODE_MARKLINE, nullptr, nullptr, sourceLine);
        appendBlockCopy(headLine.bytecode, line->bytecode);
        // The line keeps its emptied block; its generator drops that afterwards by the zero node
        // count.
        clearBytecodeList(line->bytecode);
        headLine.jumpTarget = lineIndex + 1;
        line->type = BYTECODE_LINE_MERGED;
        function->lastCodeLine = static_cast<int16_t>(lineIndex);
        return;
    }
    line->type = BYTECODE_LINE_OPGENERATED;
    line->jumpTarget = lineIndex + 1;
    function->lastCodeLine = static_cast<int16_t>(lineIndex);
    function->mergeHead = static_cast<int16_t>(lineIndex);
}

void endBytecodeRun(CompiledFunction* function)
{
    function->lastCodeLine = CODE_RUN_NONE;
    function->mergeHead = CODE_RUN_NONE;
}
