#pragma once

// Line code buffers while a function is generated, the line wrapper (x64), and the function's
// executable block. Line buffers live on the heap until jitCommitFunctionCode moves them into the
// block.

#include <cstdint>

#include "foundation/abi.h"

struct CompiledFunction;
struct SourceLine;

inline constexpr int32_t JIT_LINE_CODE_LIMIT = 32767;  // the int16 size fields of a line
#if defined(__x86_64__)
// The single-precision line wrapper: 48 bytes of stack (home area and the caller's x87 control word)
// and precision control set to single in front (30 bytes), the control word restored and the stack
// released at the end (15 bytes). Both loads are skipped when the precision is single already.
inline constexpr int32_t JIT_WRAPPER_BYTES = 45;
// x64 keeps single precision for a whole run of a function with code (the lines' wrappers then find
// it set and load nothing); the C library computes in SSE there, unaffected.
inline constexpr bool JIT_PRECISION_PER_FUNCTION = true;
#else
// x86 code has no wrapper: a line's code is its templates and 0xC3.
inline constexpr int32_t JIT_WRAPPER_BYTES = 0;
// The C library computes double maths on the x87 unit here, so single precision is set only around
// each call into generated code (jitRunCode), and generated code hands the routines it calls the
// default precision (jitHandlerGate): every tier calls the C library under the same control word.
inline constexpr bool JIT_PRECISION_PER_FUNCTION = false;
#endif

// Keeps the x87 precision control at single while it lives. Inactive scopes do nothing. Inline:
// every script call enters one.
class JitSinglePrecisionScope {
public:
    explicit JitSinglePrecisionScope(bool active)
    {
#if defined(__x86_64__) || defined(__i386__)
        if (!active) {
            return;
        }
        asm volatile("fnstcw %0" : "=m"(saved_));
        constexpr uint16_t PRECISION_BITS = 0x0300;
        if ((saved_ & PRECISION_BITS) != 0) {
            const auto single = static_cast<uint16_t>(saved_ & ~PRECISION_BITS);
            asm volatile("fldcw %0" : : "m"(single));
            changed_ = true;
        }
#else
        (void)active;
#endif
    }
    ~JitSinglePrecisionScope()
    {
#if defined(__x86_64__) || defined(__i386__)
        if (changed_) {
            asm volatile("fldcw %0" : : "m"(saved_));
        }
#endif
    }
    JitSinglePrecisionScope(const JitSinglePrecisionScope&) = delete;
    JitSinglePrecisionScope& operator=(const JitSinglePrecisionScope&) = delete;

private:
    uint16_t saved_ = 0;
    bool changed_ = false;
};

// A line mark: the store of a source line number into the running thread's source-line slot
// (current_function.h), addressed through the thread pointer (fs on x64, gs on x86). A line joined
// to a run of code lines starts with one, so a run-time error on it reports its own line.
#if defined(__i386__)
inline constexpr int32_t JIT_LINE_MARK_BYTES = 11;
#else
inline constexpr int32_t JIT_LINE_MARK_BYTES = 12;
#endif
// Writes the mark of `sourceLine` to `out` (JIT_LINE_MARK_BYTES bytes); returns the bytes written,
// or 0 when the slot is not at a fixed distance from the thread pointer (then no mark can be made).
int32_t jitLineMarkCode(int32_t sourceLine, uint8_t* out);
// Whether the marks reach the calling thread's slot. The executor asks on each thread before that
// thread's first run: the slot lies in the program's static thread storage, so this always holds
// unless the script library were loaded at run time.
bool jitLineMarksReachThisThread();

// Sets conditionTop, intTop and floatTop to 0; called before the code of each top-level expression.
void resetTemps(CompiledFunction* function);

// Allocates `size` bytes on the heap for the line's jitCode (jitCode2), sets its size and resets
// the temporary counters. Returns the buffer; null (and the line unchanged) when size is outside
// 1..JIT_LINE_CODE_LIMIT or memory runs out. A buffer the field held before is not freed.
uint8_t* allocLineCode(CompiledFunction* function, SourceLine* line, int32_t size);
uint8_t* allocLineCode2(CompiledFunction* function, SourceLine* line, int32_t size);

// Frees the heap buffers of a function whose generation is abandoned before the commit.
void jitFreeLineBuffers(CompiledFunction* function);

// Writes `code` (size bytes ending in its 0xC3) wrapped as a line: the single-precision line entry,
// the code without its 0xC3, the line exit, C3 (x86: the code as it is). Returns size +
// JIT_WRAPPER_BYTES; `out` must hold that many bytes.
int32_t jitWrapLineCode(const uint8_t* code, int32_t size, uint8_t* out);

// Copies every line's heap buffers wrapped, in line order (jitCode, then jitCode2), into one new
// block, frees the buffers, points the lines at their copies (sizes grown by JIT_WRAPPER_BYTES; on
// x86 the block is exactly the sum of the line code sizes) and makes the block
// read-execute. A function without code gets no block (true). Returns false, with the lines and any
// earlier block unchanged, when a wrapped line would pass JIT_LINE_CODE_LIMIT or no block can be
// made. A block the function already had is released once the new one exists. Should the system
// refuse to make the block read-execute, it is freed and the lines lose their code (false).
bool jitCommitFunctionCode(CompiledFunction* function);

// The routine the index-checked store templates call for an index outside the storage: records
// "Indices are overpassing array boundary." in the run-time error record.
void YUB_MSABI jitReportIndexFault();
