/*
 * Builds bytecode for one line at a time and keeps the line's block, statement code and jump
 * target in step with the function's open run. Each generator builds into a fresh block with the
 * function's temporary counters back at zero, then hangs the block on the line or destroys it and
 * reports failure. Blocks stay unfinished until finishFunctionBytecode runs after the last line,
 * because a run's head block can still grow while later lines join it.
 */
#include "script/bytecode/bytecode_lines.h"

#include "script/bytecode/bytecode_optimiser.h"
#include "script/compile/compile_errors.h"
#include "script/script_records.h"

namespace {

constexpr uint8_t LINE_OPERATION = 1;

// Each line numbers its temporaries from zero again, so lines of one function share them and none
// may rely on a value left there by an earlier line.
void resetCounters(CompiledFunction* function)
{
    function->floatTop = 0;
    function->intTop = 0;
    function->conditionTop = 0;
}

// The caller's pointer is cleared with the block, so a line never keeps a destroyed one; a line
// without a block passes null on.
void dropBlock(BytecodeBlock*& block)
{
    destroyBytecodeBlock(block);
    block = nullptr;
}

// The line is the whole assignment of local text `i` ("V" and its index byte, nothing after).
bool assignsTextLocal(const SourceLine& line, int32_t i)
{
    const char* op = line.operand;
    // For i = 3 the index byte is 131. Both sides are cast because plain char may be signed, and
    // the byte would then read as -125 and never match.
    return line.type == LINE_OPERATION && op != nullptr && op[0] == 'V' &&
           static_cast<uint8_t>(op[1]) == static_cast<uint8_t>(128 + i) && op[2] == '\0';
}

}  // namespace

BytecodeLineResult generateBytecodeAssignment(CompiledFunction* function, int32_t lineIndex, SourceLine* line,
                                              int32_t targetMode)
{
    if (function == nullptr || line == nullptr) {
        return BYTECODE_LINE_NONE;
    }
    dropBlock(line->bytecode);
    dropBlock(line->bytecode2);
    line->bytecode = createBytecodeBlock(function);
    line->bytecode2 = createBytecodeBlock(function);
    if (line->bytecode == nullptr || line->bytecode2 == nullptr) {
        dropBlock(line->bytecode);
        dropBlock(line->bytecode2);
        return BYTECODE_LINE_NONE;
    }
    resetCounters(function);
    const BytecodeLineResult result = buildAssignment(line->bytecode, line->bytecode2, lineIndex, line, targetMode);
    dropBlock(line->bytecode2);
    // Success with an empty block is normal: a line joined to a run has had its instructions moved
    // to the head line. The result still tells the caller that the line is handled.
    if (result == BYTECODE_LINE_NONE || line->bytecode->nodeCount == 0) {
        dropBlock(line->bytecode);
    }
    return result;
}

bool generateBytecodeCondition(CompiledFunction* function, SourceLine* line)
{
    if (function == nullptr || line == nullptr) {
        return false;
    }
    // Ended before anything can fail, so code after a condition is never merged into a block that
    // runs ahead of it, even when the condition stays with the trees.
    endBytecodeRun(function);
    BytecodeBlock* block = createBytecodeBlock(function);
    if (block == nullptr) {
        return false;
    }
    resetCounters(function);
    buildCondition(block, line->tree);
    if (block->incomplete != 0 || block->nodeCount == 0) {
        destroyBytecodeBlock(block);
        return false;
    }
    // The old block goes only once the new one is complete; a failure above leaves the line's
    // block and type alone.
    dropBlock(line->bytecode);
    line->bytecode = block;
    line->type = BYTECODE_LINE_CONDITIONCODE;
    return true;
}

BytecodeLineResult generateBytecodeCall(CompiledFunction* function, int32_t lineIndex, SourceLine* line,
                                        CompiledFunction* callee, ExprNode* arguments)
{
    if (function == nullptr || line == nullptr) {
        return BYTECODE_LINE_NONE;
    }
    line->jumpTarget = lineIndex + 1;
    const bool builtin = callee != nullptr && (callee->nativeMode == NATIVE_INT || callee->nativeMode == NATIVE_FLOAT);
    const bool script = callee != nullptr && callee->nativeMode == NATIVE_SCRIPT;
    BytecodeBlock* block = builtin || script ? createBytecodeBlock(function) : nullptr;
    if (block == nullptr) {
        endBytecodeRun(function);
        return BYTECODE_LINE_NONE;
    }
    resetCounters(function);
    if (builtin) {
        buildCall(block, callee, arguments);
    } else {
        // For a script callee the block only stores the arguments; the call itself is left to the
        // statement code set below.
        buildCallArguments(block, callee, arguments);
    }
    if (block->incomplete != 0) {
        destroyBytecodeBlock(block);
        endBytecodeRun(function);
        return BYTECODE_LINE_NONE;
    }
    dropBlock(line->bytecode);
    line->bytecode = block;
    if (script) {
        line->type = BYTECODE_LINE_ACTIONCODE;
        endBytecodeRun(function);
        return BYTECODE_LINE_VALUE;
    }
    joinBytecodeRun(function, lineIndex, line);
    if (line->bytecode->nodeCount == 0) {
        dropBlock(line->bytecode);
    }
    return BYTECODE_LINE_PLAIN;
}

void finishFunctionBytecode(CompiledFunction* function)
{
    if (function == nullptr) {
        return;
    }
    for (int32_t i = 0; function->locals != nullptr && i < function->localCount && i < SCRIPT_VARIABLE_LIMIT; ++i) {
        const ScriptVariable& v = function->locals[i];
        if (v.kind != VAR_TEXT || v.text != nullptr) {
            continue;
        }
        // One whole assignment on any line is enough, wherever it stands; the order in which lines
        // run is not considered.
        bool assigned = false;
        for (int32_t k = 0; function->lines != nullptr && k < function->lineCount && !assigned; ++k) {
            assigned = assignsTextLocal(function->lines[k], i);
        }
        if (!assigned) {
            reportCompileError(BYTECODE_TEXT_POINTER_MESSAGE, v.name != nullptr ? v.name : "");
        }
    }
    for (int32_t k = 0; function->lines != nullptr && k < function->lineCount; ++k) {
        finishBytecodeBlock(function->lines[k].bytecode);
    }
    // Register declarations hold within one function: another function's struct access must not
    // take a register this one loaded.
    clearBytecodeOffsetCache();
}
