/*
 * Copies pre-assembled code templates into a caller's buffer and fills in their operands.
 * jitEmitTemplate looks the template up, measures its body, copies it and hands each operand to
 * the patch routine its kind letter names. The patch routines search forward from the function's
 * patchCursor and move it past what they wrote, so operands land in the order the placeholders
 * stand. On a build that is neither x64 nor x86 there is no table: lookups give null and emitting
 * writes nothing.
 */
#include "script/machine/jit_templates.h"

#include <cstring>

#include "script/script_records.h"

namespace {

#if defined(__x86_64__)
const JitTemplate TEMPLATE_TABLE[JIT_TEMPLATE_COUNT] = {
#define JIT_TEMPLATE(id, symbol, terminators, x64, x86)                                            \
    {"jitTpl" #symbol, jitTpl##symbol, jitTpl##symbol##End, terminators, x64},
#include "script/machine/jit_template_list.h"
#undef JIT_TEMPLATE
};
#elif defined(__i386__)
const JitTemplate TEMPLATE_TABLE[JIT_TEMPLATE_COUNT] = {
#define JIT_TEMPLATE(id, symbol, terminators, x64, x86)                                            \
    {"jitTpl" #symbol, jitTpl##symbol, jitTpl##symbol##End, terminators, x86},
#include "script/machine/jit_template_list.h"
#undef JIT_TEMPLATE
};
#endif

// First position p >= start with p + 4 <= length whose dword equals `marker`, or -1.
int32_t findMarker(const uint8_t* code, int32_t start, int32_t length, uint32_t marker)
{
    // A placeholder inside an instruction has no alignment, so each byte offset is tried and
    // memcpy keeps the unaligned read defined. With length 10 the last offset tried is 6.
    for (int32_t p = start < 0 ? 0 : start; p + 4 <= length; ++p) {
        uint32_t word;
        std::memcpy(&word, code + p, 4);
        if (word == marker) {
            return p;
        }
    }
    return -1;
}

} // namespace

const JitTemplate* jitTemplate(JitTemplateId id)
{
#if defined(__x86_64__) || defined(__i386__)
    if (id >= 0 && id < JIT_TEMPLATE_COUNT) {
        return &TEMPLATE_TABLE[id];
    }
#else
    (void)id;
#endif
    return nullptr;
}

int32_t jitMeasureTemplate(const uint8_t* code, int32_t terminators)
{
    int32_t seen = 0;
    for (int32_t p = 0;; ++p) {
        // A 0xC3 byte counts wherever it stands, also inside an instruction: imul eax, ebx is 0F
        // AF C3, so with terminators 2 that byte is passed over. The scan has no length limit; the
        // code must hold that many.
        if (code[p] == JIT_RET && ++seen >= terminators) {
            return p;
        }
    }
}

int32_t jitTemplateLength(JitTemplateId id)
{
    const JitTemplate* tpl = jitTemplate(id);
    return tpl ? jitMeasureTemplate(tpl->code, tpl->terminators) : -1;
}

void jitPatchMarker(CompiledFunction* function, uint8_t* code, int32_t length, uint32_t marker, uint32_t value)
{
    const int32_t p = findMarker(code, function->patchCursor, length, marker);
    if (p < 0) {
        return;
    }
    std::memcpy(code + p, &value, 4);
    // The next search starts behind the written value, so an operand that equals the marker itself
    // (an x86 immediate of -1) is not taken for an open placeholder.
    function->patchCursor = p + 4;
}

void jitPatchOperand(CompiledFunction* function, uint8_t* code, int32_t length, uint64_t value)
{
#if defined(__i386__)
    jitPatchMarker(function, code, length, JIT_X86_PLACEHOLDER, static_cast<uint32_t>(value));
#else
    const int32_t p = findMarker(code, function->patchCursor, length,
                                 static_cast<uint32_t>(JIT_ADDRESS_PLACEHOLDER));
    if (p < 0) {
        return;
    }
    // An 8-byte write at the low half of the marker; the templates always hold the whole placeholder.
    const int32_t count = p + 8 <= length ? 8 : length - p;
    std::memcpy(code + p, &value, static_cast<size_t>(count));
    function->patchCursor = p + 8;
#endif
}

void jitPatchImmediate(CompiledFunction* function, uint8_t* code, int32_t length, uint32_t value)
{
#if defined(__i386__)
    jitPatchMarker(function, code, length, JIT_X86_PLACEHOLDER, value);
#else
    // An address standing before the immediate must be filled first: the upper half of its
    // placeholder equals this marker and would take the immediate instead.
    jitPatchMarker(function, code, length, JIT_IMMEDIATE_PLACEHOLDER, value);
#endif
}

int32_t jitEmitTemplate(CompiledFunction* function, uint8_t* out, JitTemplateId id,
                        std::initializer_list<uint64_t> operands)
{
    const JitTemplate* tpl = jitTemplate(id);
    if (tpl == nullptr) {
        return 0;
    }
    const int32_t length = jitMeasureTemplate(tpl->code, tpl->terminators);
    std::memcpy(out, tpl->code, static_cast<size_t>(length));
    // The cursor is an offset into `out`, so each emit starts again at 0.
    function->patchCursor = 0;
    const char* kind = tpl->operands;
    for (uint64_t value : operands) {
        const auto low = static_cast<uint32_t>(value);
        switch (*kind) {
        case '8':
            jitPatchOperand(function, out, length, value);
            break;
        case '4':
            jitPatchImmediate(function, out, length, low);
            break;
        case 'F':
            jitPatchMarker(function, out, length, JIT_X86_PLACEHOLDER, low);
            break;
        case 'C':
            jitPatchMarker(function, out, length, JIT_X86_CALL_PLACEHOLDER, low);
            break;
        case '5':
            jitPatchMarker(function, out, length, JIT_X86_TEXT_PLACEHOLDER, low);
            break;
        case '6':
            jitPatchMarker(function, out, length, JIT_X86_INDEX_PLACEHOLDER, low);
            break;
        default:
            // Also reached at the zero that ends the kind string, which keeps surplus operands
            // from moving `kind` past it.
            return length;
        }
        ++kind;
    }
    return length;
}

uint64_t jitFloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}
