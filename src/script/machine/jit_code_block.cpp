/*
 * Carries generated line code from heap buffers into one executable block per function. While
 * lines are generated, allocBuffer fills a line's pointer and size pair and resets the temporary
 * counters; jitCommitFunctionCode then measures, allocates, wraps, frees and seals, in that order.
 * After a commit the same line fields point into the block, so insideBlock tells which pointers
 * may still go to free. The line marks depend on one distance between thread pointer and
 * source-line slot, found by the first thread that asks and compared on later ones.
 */
#include "script/machine/jit_code_block.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/exec/exec_memory.h"
#include "script/current_function.h"
#include "script/machine/jit_templates.h"
#include "script/run/runtime_error.h"
#include "script/script_records.h"

namespace {

// The fields are written only after malloc succeeds, which is why a failure leaves the line as it
// was.
uint8_t* allocBuffer(CompiledFunction* function, uint8_t** field, int16_t* sizeField, int32_t size)
{
    // The size is narrowed to int16_t below: 32767 still fits, while 32768 would turn into -32768.
    if (size < 1 || size > JIT_LINE_CODE_LIMIT) {
        return nullptr;
    }
    auto* buffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size)));
    if (buffer == nullptr) {
        return nullptr;
    }
    *field = buffer;
    *sizeField = static_cast<int16_t>(size);
    resetTemps(function);
    return buffer;
}

// Half-open test: codeBlock + codeBlockSize is already outside. Copies inside the block belong to
// the block and must not reach free.
bool insideBlock(const CompiledFunction* function, const uint8_t* code)
{
    return function->codeBlock != nullptr && code >= function->codeBlock &&
           code < function->codeBlock + function->codeBlockSize;
}

#if defined(__x86_64__) || defined(__i386__)
// The word at offset 0 of the thread segment holds the thread pointer itself, so subtracting it
// from the slot's address gives the signed displacement a segment-relative store needs.
intptr_t slotDistance()
{
    intptr_t threadPointer = 0;
#if defined(__x86_64__)
    asm("mov %%fs:0, %0" : "=r"(threadPointer));
#else
    asm("mov %%gs:0, %0" : "=r"(threadPointer));
#endif
    return reinterpret_cast<intptr_t>(currentSourceLineSlot()) - threadPointer;
}

// The distance of the slot from the thread pointer as the first thread that asked found it.
intptr_t markDistance()
{
    // Initialised once, by whichever thread comes first; slotDistance is computed afresh for the
    // comparison in jitLineMarksReachThisThread.
    static const intptr_t distance = slotDistance();
    return distance;
}
#endif

} // namespace

int32_t jitLineMarkCode(int32_t sourceLine, uint8_t* out)
{
#if defined(__x86_64__)
    const intptr_t distance = markDistance();
    // The x64 instruction takes a signed 32-bit displacement, so a farther slot cannot be
    // addressed and 0 is returned before a byte is written.
    if (distance < INT32_MIN || distance > INT32_MAX || !jitLineMarksReachThisThread()) {
        return 0;
    }
    const auto disp = static_cast<int32_t>(distance);
    const uint8_t head[4] = {0x64, 0xC7, 0x04, 0x25};  // mov dword fs:[disp32], imm32
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + 4, &disp, 4);
    std::memcpy(out + 8, &sourceLine, 4);
    return JIT_LINE_MARK_BYTES;
#elif defined(__i386__)
    const intptr_t distance = markDistance();
    if (!jitLineMarksReachThisThread()) {
        return 0;
    }
    const auto disp = static_cast<int32_t>(distance);
    const uint8_t head[3] = {0x65, 0xC7, 0x05};  // mov dword gs:[disp32], imm32
    std::memcpy(out, head, sizeof head);
    std::memcpy(out + 3, &disp, 4);
    std::memcpy(out + 7, &sourceLine, 4);
    return JIT_LINE_MARK_BYTES;
#else
    (void)sourceLine;
    (void)out;
    return 0;
#endif
}

bool jitLineMarksReachThisThread()
{
#if defined(__x86_64__) || defined(__i386__)
    return slotDistance() == markDistance();
#else
    return true;
#endif
}

void resetTemps(CompiledFunction* function)
{
    function->conditionTop = 0;
    function->intTop = 0;
    function->floatTop = 0;
}

uint8_t* allocLineCode(CompiledFunction* function, SourceLine* line, int32_t size)
{
    return allocBuffer(function, &line->jitCode, &line->jitCodeSize, size);
}

uint8_t* allocLineCode2(CompiledFunction* function, SourceLine* line, int32_t size)
{
    return allocBuffer(function, &line->jitCode2, &line->jitCode2Size, size);
}

void jitFreeLineBuffers(CompiledFunction* function)
{
    for (int32_t i = 0; i < function->lineCount; ++i) {
        SourceLine& line = function->lines[i];
        for (uint8_t** field : {&line.jitCode, &line.jitCode2}) {
            // A pointer into the block is merely cleared, since the block is released as a whole.
            if (*field != nullptr && !insideBlock(function, *field)) {
                std::free(*field);
            }
            *field = nullptr;
        }
        line.jitCodeSize = 0;
        line.jitCode2Size = 0;
    }
}

int32_t jitWrapLineCode(const uint8_t* code, int32_t size, uint8_t* out)
{
#if !defined(__x86_64__)
    std::memcpy(out, code, static_cast<size_t>(size));
    return size;
#else
    // Single precision while the line runs, so that x87 results round as the tree tier's floats.
    const JitTemplate* enter = jitTemplate(JIT_LINE_ENTER_SINGLE);
    const JitTemplate* leave = jitTemplate(JIT_LINE_LEAVE_SINGLE);
    const int32_t enterSize = jitTemplateLength(JIT_LINE_ENTER_SINGLE);
    const int32_t leaveSize = jitTemplateLength(JIT_LINE_LEAVE_SINGLE);
    std::memcpy(out, enter->code, static_cast<size_t>(enterSize));
    // Dropping the last byte, the return, lets execution run on into the exit part. For a 10-byte
    // line: 30 + 9 + 15 + 1 = 55 bytes, which is 10 + JIT_WRAPPER_BYTES.
    std::memcpy(out + enterSize, code, static_cast<size_t>(size - 1));
    std::memcpy(out + enterSize + size - 1, leave->code, static_cast<size_t>(leaveSize));
    out[enterSize + size - 1 + leaveSize] = JIT_RET;
    return size + JIT_WRAPPER_BYTES;
#endif
}

bool jitCommitFunctionCode(CompiledFunction* function)
{
    if (function->lines == nullptr) {
        return true;
    }
    int64_t total = 0;
    for (int32_t i = 0; i < function->lineCount; ++i) {
        const SourceLine& line = function->lines[i];
        for (const int16_t size : {line.jitCode ? line.jitCodeSize : int16_t{0},
                                   line.jitCode2 ? line.jitCode2Size : int16_t{0}}) {
            if (size <= 0) {
                continue;
            }
            // The wrapped size goes back into an int16_t field, so on x64 the longest line
            // accepted is 32767 - 45 = 32722 bytes. Checked in this first pass, before anything is
            // freed or changed.
            if (size + JIT_WRAPPER_BYTES > JIT_LINE_CODE_LIMIT) {
                return false;
            }
            total += size + JIT_WRAPPER_BYTES;
        }
    }
    if (total > INT32_MAX) {
        return false;
    }
    uint8_t* block = total > 0 ? execMemoryAlloc(static_cast<size_t>(total)) : nullptr;
    if (total > 0 && block == nullptr) {
        return false;
    }
    if (function->codeBlock != nullptr) {
        execMemoryFree(function->codeBlock, static_cast<size_t>(function->codeBlockSize));
    }
    function->codeBlock = block;
    function->codeBlockSize = static_cast<int32_t>(total);
    function->codeBlockUsed = 0;
    if (block == nullptr) {
        return true;
    }
    // Each buffer is wrapped straight into the block at the next free offset.
    for (int32_t i = 0; i < function->lineCount; ++i) {
        SourceLine& line = function->lines[i];
        for (auto [field, sizeField] : {std::pair{&line.jitCode, &line.jitCodeSize},
                                        std::pair{&line.jitCode2, &line.jitCode2Size}}) {
            if (*field == nullptr || *sizeField <= 0) {
                continue;
            }
            // codeBlockUsed is the running offset. Both passes apply the same tests and add the
            // same size per buffer, so it ends equal to total.
            uint8_t* copy = block + function->codeBlockUsed;
            const int32_t size = jitWrapLineCode(*field, *sizeField, copy);
            std::free(*field);
            *field = copy;
            *sizeField = static_cast<int16_t>(size);
            function->codeBlockUsed += size;
        }
    }
    if (!execMemorySeal(block, static_cast<size_t>(total))) {
        // Never run code from a block that stayed writable: the lines lose their code.
        for (int32_t i = 0; i < function->lineCount; ++i) {
            // The heap buffers are gone by now, so the lines have nothing to go back to; their
            // pointers are cleared before the block is freed.
            SourceLine& line = function->lines[i];
            line.jitCode = nullptr;
            line.jitCode2 = nullptr;
            line.jitCodeSize = 0;
            line.jitCode2Size = 0;
        }
        execMemoryFree(block, static_cast<size_t>(total));
        function->codeBlock = nullptr;
        function->codeBlockSize = 0;
        function->codeBlockUsed = 0;
        return false;
    }
    return true;
}

void YUB_MSABI jitReportIndexFault()
{
#if defined(__i386__)
    // Called straight from generated code, at single precision: the rest of the program wants the
    // default word (the gate does the same for every other routine).
    uint16_t line = 0;
    asm volatile("fnstcw %0" : "=m"(line));
    // Bits 8 and 9 are the precision control; setting both selects extended precision and leaves
    // rounding and exception masks as they were.
    const auto standard = static_cast<uint16_t>(line | 0x0300);
    asm volatile("fldcw %0" : : "m"(standard));
    reportIndexOutOfBounds();
    asm volatile("fldcw %0" : : "m"(line));
#else
    reportIndexOutOfBounds();
#endif
}
