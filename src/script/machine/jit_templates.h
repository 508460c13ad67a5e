#pragma once

// Pre-assembled machine-code templates of the code generator and the emitter that copies them.
//
// A template is its body followed by 0xC3. Emitting copies the body and then writes its operands
// over the placeholders inside it, strictly in the order the placeholders stand (the dword at offset
// 4 of an unfilled 64-bit placeholder reads as the 32-bit marker). The build's own set is there:
// the x64 templates with 64-bit addresses, or the x86 ones, whose every placeholder is 4 bytes.

#include <cstdint>
#include <initializer_list>

struct CompiledFunction;

// x64: a 64-bit address, a 32-bit immediate.
inline constexpr uint64_t JIT_ADDRESS_PLACEHOLDER = 0x1122334455667788ull;
inline constexpr uint32_t JIT_IMMEDIATE_PLACEHOLDER = 0x11223344u;
// x86: addresses and immediates alike; the handler calls; a character load's pointer cell and index.
inline constexpr uint32_t JIT_X86_PLACEHOLDER = 0xFFFFFFFFu;
inline constexpr uint32_t JIT_X86_CALL_PLACEHOLDER = 0xCCCCCCCCu;
inline constexpr uint32_t JIT_X86_TEXT_PLACEHOLDER = 0x55555555u;
inline constexpr uint32_t JIT_X86_INDEX_PLACEHOLDER = 0x66666666u;
inline constexpr uint8_t JIT_RET = 0xC3;

enum JitTemplateId : int32_t {
#define JIT_TEMPLATE(id, symbol, terminators, x64, x86) id,
#include "script/machine/jit_template_list.h"
#undef JIT_TEMPLATE
    JIT_TEMPLATE_COUNT
};

#if defined(__x86_64__) || defined(__i386__)
#define JIT_TEMPLATE(id, symbol, terminators, x64, x86)                                            \
    extern "C" const uint8_t jitTpl##symbol[];                                                     \
    extern "C" const uint8_t jitTpl##symbol##End[];
#include "script/machine/jit_template_list.h"
#undef JIT_TEMPLATE

// Float constants addressed by the sine and cosine templates.
extern "C" const float jitConstPi;           // 3.14159274
extern "C" const float jitConstMinusHalfPi;  // -1.57079637
extern "C" const float jitConstSineRefine;   // 0.225
#endif

#if defined(__i386__)
// The gate generated code calls every routine through (jit_templates_x86.S): the routine in edx,
// its first argument in ecx; the routine runs with the default x87 precision.
extern "C" void jitHandlerGate();
extern "C" const char jitHandlerGateEnd[];  // just past its last instruction
#endif

struct JitTemplate {
    const char* name;      // the assembler symbol
    const uint8_t* code;   // body and terminator
    const uint8_t* end;    // just past the terminator that ends the copied part
    int32_t terminators;   // 0xC3 bytes up to and including the terminator (2 for imul eax, ebx)
    const char* operands;  // placeholders in fill order: x64 '8' address, '4' immediate; x86 the
                           // marker of each ('F', 'C', '5', '6': 0xFFFFFFFF, 0xCCCCCCCC, ...)
};

// The template of an id; ids outside the table give null.
const JitTemplate* jitTemplate(JitTemplateId id);

// Length of a template's body: the bytes before its terminating 0xC3, found by scanning (the
// templates holding imul eax, ebx are measured to their second 0xC3). -1 for an unknown id.
int32_t jitTemplateLength(JitTemplateId id);

// Scans `code` to its `terminators`-th 0xC3 and returns the bytes before it.
int32_t jitMeasureTemplate(const uint8_t* code, int32_t terminators);

// Writes `value` over the first address placeholder at or after the function's patchCursor within
// `length` bytes and moves the cursor past it (x64: 8 bytes at the marker's low half; x86: the 4
// bytes of 0xFFFFFFFF, the value's low half). Nothing changes when there is none.
void jitPatchOperand(CompiledFunction* function, uint8_t* code, int32_t length, uint64_t value);

// The same for the 32-bit immediate placeholder (x86: the same 0xFFFFFFFF).
void jitPatchImmediate(CompiledFunction* function, uint8_t* code, int32_t length, uint32_t value);

// The same for the 4-byte `marker`.
void jitPatchMarker(CompiledFunction* function, uint8_t* code, int32_t length, uint32_t marker, uint32_t value);

// Copies template `id` to `out` and fills its placeholders with `operands` in order (x64 addresses
// as 64 bits, immediates and every x86 placeholder from the low 32 bits). Returns the bytes written (the body, no terminator).
// `out` must have room for jitTemplateLength(id) bytes. Operands beyond the template's placeholders
// are ignored; placeholders without an operand keep their marker bytes.
int32_t jitEmitTemplate(CompiledFunction* function, uint8_t* out, JitTemplateId id,
                        std::initializer_list<uint64_t> operands);

// An address operand from a pointer.
inline uint64_t jitAddress(const void* pointer)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(pointer));
}

// An immediate operand holding a float's bits.
uint64_t jitFloatBits(float value);
