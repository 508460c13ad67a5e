#include "script/machine/jit_tier_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exec/exec_memory.h"
#include "script/compile/code_generation.h"
#include "script/compile/compile_errors.h"
#include "script/compile/handler_select.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_expr.h"
#include "script/machine/jit_line.h"
#include "script/machine/jit_templates.h"
#include "script/run/executor.h"
#include "script/script_records.h"

namespace {

void endRun(CompiledFunction* f)
{
    f->lastCodeLine = CODE_RUN_NONE;
    f->mergeHead = CODE_RUN_NONE;
}


// A line whose whole work is its code: joined to the run when it directly follows the run's last
// line, else the head of a new run. Only the very next line joins, so no jump lands inside a run.
void plainCodeLine(CompiledFunction* f, int32_t i, SourceLine* line)
{
    const int32_t head = f->mergeHead;
    if (f->lastCodeLine >= 0 && i == f->lastCodeLine + 1 && head >= 0 && head < i) {
        SourceLine& first = f->lines[head];
        // The joined line starts with its mark: the run's caller marked the head line only.
        uint8_t mark[JIT_LINE_MARK_BYTES];
        const int32_t markBytes = jitLineMarkCode(line->sourceLine, mark);
        const int32_t size = first.jitCodeSize - 1 + markBytes + line->jitCodeSize;
        if (first.jitCode != nullptr && markBytes > 0 && size <= JIT_LINE_CODE_LIMIT - JIT_WRAPPER_BYTES) {
            auto* joined = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
            if (joined != nullptr) {
                uint8_t* at = joined;
                std::memcpy(at, first.jitCode, static_cast<size_t>(first.jitCodeSize - 1));
                at += first.jitCodeSize - 1;
                std::memcpy(at, mark, static_cast<size_t>(markBytes));
                at += markBytes;
                std::memcpy(at, line->jitCode, static_cast<size_t>(line->jitCodeSize));
                std::free(first.jitCode);
                std::free(line->jitCode);
                first.jitCode = joined;
                first.jitCodeSize = static_cast<int16_t>(size);
                first.jumpTarget = i + 1;
                line->jitCode = nullptr;
                line->jitCodeSize = 0;
                line->type = TYPE_MERGED;
                line->jumpTarget = i + 1;
                f->lastCodeLine = static_cast<int16_t>(i);
                return;
            }
        }
    }
    line->type = TYPE_OPGENERATED;
    line->jumpTarget = i + 1;
    f->lastCodeLine = static_cast<int16_t>(i);
    f->mergeHead = static_cast<int16_t>(i);
}

bool assignmentHook(CompiledFunction* f, int32_t i, SourceLine* line, int32_t, int32_t)
{
    // The value's hints from its preparation: code only for a tree the fast path takes.
    if (f->fastMode <= 0 || line->tree == nullptr || line->tree3 == nullptr) {
        return false;
    }
    const int32_t op = jitAssignOperator(line->expression);
    if (op < 0 || !generateLineAssignmentCode(f, line, op, f->shallowTree != 0)) {
        return false;
    }
    plainCodeLine(f, i, line);
    return true;
}

bool conditionHook(CompiledFunction* f, int32_t, SourceLine* line)
{
    if (line->tree == nullptr || !generateConditionCode(f, line, line->tree)) {
        return false;
    }
    line->type = TYPE_CONDITIONCODE;
    return true;
}

// Argument stores of a script function call; the executor then runs the callee.
bool scriptCallArgumentCode(CompiledFunction* f, SourceLine* line, CompiledFunction* callee, const ExprNode* arguments)
{
    if (!jitAllocateTemps(f)) {
        return false;
    }
    static thread_local uint8_t work[JIT_WORK_BUFFER];
    JitEmitter e = jitMakeEmitter(f, work, JIT_WORK_BUFFER - 1);
    resetTemps(f);
    int32_t pos = emitCallArguments(e, 0, callee, arguments);
    if (e.failed || e.stackDepth != 0 || pos <= 0 || pos + 1 > JIT_LINE_CODE_LIMIT - JIT_WRAPPER_BYTES) {
        return false;
    }
    work[pos++] = JIT_RET;
    uint8_t* buffer = allocLineCode(f, line, pos);
    if (buffer == nullptr) {
        return false;
    }
    std::memcpy(buffer, work, static_cast<size_t>(pos));
    return true;
}

bool callHook(CompiledFunction* f, int32_t i, SourceLine* line)
{
    ExprNode* node = line->tree;
    if (node == nullptr || node->kind != EXPR_CALL) {
        return false;
    }
    CompiledFunction* callee = functionTableEntry(f, node->index);
    // A function calling itself would overwrite the parameters its own arguments read.
    if (callee == nullptr || callee == f || callee->parallel || callee->variadic) {
        return false;
    }
    ExprNode* arguments = node->next;
    if (arguments == nullptr) {
        if (callee->paramCount > 0) {
            return false;
        }
        line->type = TYPE_ACTIONCODEVOID;
        endRun(f);
        return true;
    }
    if (!argumentsAllowFastCall(f, callee, arguments)) {
        return false;
    }
    if (callee->nativeMode == NATIVE_INT || callee->nativeMode == NATIVE_FLOAT) {
        if (!generateCallCode(f, line, callee, arguments)) {
            return false;
        }
        plainCodeLine(f, i, line);
        return true;
    }
    if (callee->nativeMode != NATIVE_SCRIPT || !scriptCallArgumentCode(f, line, callee, arguments)) {
        return false;
    }
    line->type = TYPE_ACTIONCODE;
    endRun(f);
    return true;
}

void finishHook(CompiledFunction* f)
{
    if (jitCommitFunctionCode(f)) {
        return;
    }
    // The lines' code types stay, so the function must not run without its code.
    jitFreeLineBuffers(f);
    reportCompileError(JIT_NO_EXEC_MEMORY_MESSAGE, f->name != nullptr ? f->name : "");
}

}  // namespace

bool jitInstallTierHooks()
{
    static const bool installed = [] {
        if (!execCpuHasSse3()) {
            std::fprintf(stderr, "%s\n", JIT_NO_SSE3_MESSAGE);
            return false;
        }
        machineTierHooks.assignment = assignmentHook;
        machineTierHooks.condition = conditionHook;
        machineTierHooks.call = callHook;
        machineTierHooks.finish = finishHook;
        return true;
    }();
    return installed;
}
