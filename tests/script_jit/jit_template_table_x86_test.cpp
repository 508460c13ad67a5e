// The x86 template table: every x64 template but the line wrappers, with 4-byte placeholders in the
// x64 operands' order, absolute memory operands, and the handler calls through the gate.

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "script/machine/jit_templates.h"
#include "script/script_records.h"

#if defined(__i386__)

namespace {

struct Marker {
    char kind;
    uint32_t value;
};
const Marker MARKERS[] = {{'F', JIT_X86_PLACEHOLDER},
                          {'C', JIT_X86_CALL_PLACEHOLDER},
                          {'5', JIT_X86_TEXT_PLACEHOLDER},
                          {'6', JIT_X86_INDEX_PLACEHOLDER}};

// Placeholders found in a body left to right, by marker.
std::string scanPlaceholders(const uint8_t* body, int32_t length, std::vector<int32_t>* offsets = nullptr)
{
    std::string kinds;
    for (int32_t p = 0; p < length;) {
        bool found = false;
        if (p + 4 <= length) {
            uint32_t word;
            std::memcpy(&word, body + p, 4);
            for (const Marker& m : MARKERS) {
                if (word == m.value) {
                    kinds += m.kind;
                    if (offsets) offsets->push_back(p);
                    p += 4;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            ++p;
        }
    }
    return kinds;
}

std::vector<uint8_t> bodyOf(JitTemplateId id)
{
    const JitTemplate* tpl = jitTemplate(id);
    return std::vector<uint8_t>(tpl->code, tpl->code + jitTemplateLength(id));
}

bool contains(const std::vector<uint8_t>& body, std::initializer_list<uint8_t> bytes)
{
    const std::vector<uint8_t> needle(bytes);
    return std::search(body.begin(), body.end(), needle.begin(), needle.end()) != body.end();
}

// The x64 operand lists, to compare counts with.
const char* const X64_OPERANDS[] = {
#define JIT_TEMPLATE(id, symbol, terminators, x64, x86) x64,
#include "script/machine/jit_template_list.h"
#undef JIT_TEMPLATE
};

TEST(JitTemplateTableX86, EveryTemplateEndsAtItsOwnTerminatorWithTheX64OperandsIn4Bytes)
{
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const JitTemplate* tpl = jitTemplate(id);
        ASSERT_NE(tpl, nullptr);
        SCOPED_TRACE(tpl->name);
        // What the assembler produced ends exactly where the scan stops: no 0xC3 cuts a body short.
        const int32_t length = jitTemplateLength(id);
        EXPECT_EQ(length, static_cast<int32_t>(tpl->end - tpl->code) - 1);
        EXPECT_EQ(tpl->code[length], JIT_RET);
        // The same operands in the same order; only the handler calls take the gate for x64's cell.
        EXPECT_EQ(scanPlaceholders(tpl->code, length), tpl->operands);
        const size_t x64Count = std::strlen(X64_OPERANDS[i]);
        EXPECT_EQ(std::strlen(tpl->operands), id == JIT_CALL_INT_HANDLER ? x64Count + 1 : x64Count);
    }
    EXPECT_EQ(jitTemplate(JIT_TEMPLATE_COUNT), nullptr);
}

TEST(JitTemplateTableX86, OnlyTheFourIndexedIntegerMemberLoadsHoldImulEaxEbx)
{
    std::vector<std::string> withInnerRet;
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const std::vector<uint8_t> body = bodyOf(id);
        if (std::count(body.begin(), body.end(), JIT_RET) > 0) {
            withInnerRet.push_back(jitTemplate(id)->name);
            EXPECT_TRUE(contains(body, {0x0F, 0xAF, 0xC3})) << jitTemplate(id)->name;
            EXPECT_EQ(jitTemplate(id)->terminators, 2);
        }
    }
    EXPECT_EQ(withInnerRet, (std::vector<std::string>{"jitTplIntIntMemberIndexed", "jitTplIntFloatMemberIndexed",
                                                      "jitTplIntIntParamMemberIndexed",
                                                      "jitTplIntFloatParamMemberIndexed"}));
}

// Every placeholder is a 32-bit absolute address (a ModRM of mod 00 and r/m 101, a SIB without base,
// or the moffs of A0-A3) or the imm32 that ends a mov r32, a mov to memory, a cmp/add or an imul.
TEST(JitTemplateTableX86, PlaceholdersSitInTheirInstructionsOperandFields)
{
    for (int32_t i = 0; i < JIT_TEMPLATE_COUNT; ++i) {
        const auto id = static_cast<JitTemplateId>(i);
        const std::vector<uint8_t> body = bodyOf(id);
        std::vector<int32_t> offsets;
        scanPlaceholders(body.data(), static_cast<int32_t>(body.size()), &offsets);
        SCOPED_TRACE(jitTemplate(id)->name);
        for (size_t k = 0; k < offsets.size(); ++k) {
            const int32_t p = offsets[k];
            ASSERT_GE(p, 1);
            const uint8_t op = body[static_cast<size_t>(p - 1)];
            const bool absolute = (op & 0xC7) == 0x05 && p >= 2;                        // [disp32]
            const bool noBase = (op & 0x07) == 0x05 && p >= 3 && (body[p - 2] & 0xC7) == 0x04;  // [disp32+r*s]
            const bool moffs = op >= 0xA0 && op <= 0xA3;
            const bool movImm = op >= 0xB8 && op <= 0xBB;
            const bool afterDisp = k > 0 && offsets[k - 1] == p - 4;                     // mov [disp32], imm32
            const bool aluEaxImm = op == 0x3D || op == 0x05;                             // cmp/add eax, imm32
            const bool twoByte = p >= 2 && ((body[p - 2] == 0x69 && (op == 0xC0 || op == 0xD2)) ||
                                            (body[p - 2] == 0x81 && op == 0xC2));       // imul r, r, n; add edx, n
            EXPECT_TRUE(absolute || noBase || moffs || movImm || afterDisp || aluEaxImm || twoByte) << "at " << p;
        }
    }
}

TEST(JitTemplateTableX86, SineAndCosinePlaceholderCountsAsOnX64)
{
    struct Row {
        JitTemplateId id;
        int32_t placeholders;
    };
    const Row rows[] = {
        {JIT_MEM_COS_QUICK, 14}, {JIT_STK_COS_QUICK, 12}, {JIT_MEM_SIN_QUICK, 13}, {JIT_STK_SIN_QUICK, 11},
        {JIT_MEM_COS_APPROX, 19}, {JIT_STK_COS_APPROX, 17}, {JIT_MEM_SIN_APPROX, 18}, {JIT_STK_SIN_APPROX, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        const std::vector<uint8_t> body = bodyOf(row.id);
        EXPECT_EQ(scanPlaceholders(body.data(), static_cast<int32_t>(body.size())),
                  std::string(static_cast<size_t>(row.placeholders), 'F'));
        // and dword [sineTurns], 1; je over fchs; fchs
        EXPECT_TRUE(contains(body, {0x83, 0x25, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x74, 0x02, 0xD9, 0xE0}));
        EXPECT_TRUE(contains(body, {0xDE, 0xC1}));
    }
}

TEST(JitTemplateTableX86, HandlerCallsLoadRoutineRecordsAndGateThenCallTheGate)
{
    // mov edx, handler; mov ecx, records; mov eax, gate; call eax.
    const std::vector<uint8_t> expected = {0xBA, 0xCC, 0xCC, 0xCC, 0xCC, 0xB9, 0xCC, 0xCC, 0xCC,
                                           0xCC, 0xB8, 0xCC, 0xCC, 0xCC, 0xCC, 0xFF, 0xD0};
    EXPECT_EQ(bodyOf(JIT_CALL_INT_HANDLER), expected);
    EXPECT_EQ(bodyOf(JIT_CALL_FLOAT_HANDLER), expected);  // the result is on st0 already
    EXPECT_EQ(bodyOf(JIT_INDEX_TAIL), (std::vector<uint8_t>{0xA1, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(bodyOf(JIT_STK_ADD_POP), (std::vector<uint8_t>{0xDE, 0xC1}));
    EXPECT_EQ(bodyOf(JIT_STK_SQRT), (std::vector<uint8_t>{0xD9, 0xFA}));
    EXPECT_TRUE(contains(bodyOf(JIT_MEM_TAN), {0xD9, 0xFE, 0xDE, 0xF1}));  // fsin; sine over cosine
}

// Fills go in placeholder order, 4 bytes each, whatever marker each has.
TEST(JitTemplateTableX86, EmitFillsEachPlaceholderInOrderAndMovesTheCursorBy4)
{
    auto function = std::make_unique<CompiledFunction>();
    for (JitTemplateId id : {JIT_MEM_INT_PARAM_MEMBER_INDEXED, JIT_INT_CHAR_ELEMENT_CHECKED, JIT_CALL_INT_HANDLER,
                             JIT_INT_REMAINDER_CONST, JIT_STORE_IMM}) {
        SCOPED_TRACE(jitTemplate(id)->name);
        const std::vector<uint8_t> body = bodyOf(id);
        std::vector<int32_t> offsets;
        scanPlaceholders(body.data(), static_cast<int32_t>(body.size()), &offsets);
        std::vector<uint8_t> out(body.size() + 1, 0xEE);
        // Operands past a template's placeholders are ignored.
        EXPECT_EQ(jitEmitTemplate(function.get(), out.data(), id,
                                  {0x01020300, 0x01020301, 0x01020302, 0x01020303, 0x01020304, 0x01020305}),
                  static_cast<int32_t>(body.size()));
        for (size_t k = 0; k < offsets.size(); ++k) {
            uint32_t word;
            std::memcpy(&word, out.data() + offsets[k], 4);
            EXPECT_EQ(word, 0x01020300u + k) << "placeholder " << k;
        }
        EXPECT_EQ(function->patchCursor, offsets.back() + 4);
        EXPECT_EQ(out.back(), 0xEE);  // the terminator is not copied
    }
}

TEST(JitTemplateTableX86, PatchingSearchesFromTheCursorWithinTheLength)
{
    auto function = std::make_unique<CompiledFunction>();
    // mov dword [D], n: C7 05 <D> <n>, both 0xFFFFFFFF.
    std::vector<uint8_t> code = bodyOf(JIT_STORE_IMM);
    ASSERT_EQ(code.size(), 10u);
    const auto length = static_cast<int32_t>(code.size());
    function->patchCursor = 0;
    jitPatchOperand(function.get(), code.data(), length, 0x1122334455667788ull);
    EXPECT_EQ(function->patchCursor, 6);
    jitPatchImmediate(function.get(), code.data(), length, 0xAABBCCDDu);
    EXPECT_EQ(function->patchCursor, 10);
    uint32_t address, immediate;
    std::memcpy(&address, code.data() + 2, 4);
    std::memcpy(&immediate, code.data() + 6, 4);
    EXPECT_EQ(address, 0x55667788u);  // the low half of a wider value
    EXPECT_EQ(immediate, 0xAABBCCDDu);

    // None left after the cursor, or none inside the length given: nothing changes.
    const std::vector<uint8_t> filled = code;
    jitPatchOperand(function.get(), code.data(), length, 1);
    EXPECT_EQ(code, filled);
    EXPECT_EQ(function->patchCursor, 10);
    code = bodyOf(JIT_FLOAT_POP);  // D9 1D <D>
    function->patchCursor = 0;
    jitPatchOperand(function.get(), code.data(), 5, 1);
    EXPECT_EQ(code, bodyOf(JIT_FLOAT_POP));
    EXPECT_EQ(function->patchCursor, 0);

    // A character load's index marker is not an address placeholder.
    code = bodyOf(JIT_INT_CHAR_ELEMENT);
    function->patchCursor = 0;
    jitPatchOperand(function.get(), code.data(), static_cast<int32_t>(code.size()), 7);
    std::vector<int32_t> offsets;
    EXPECT_EQ(scanPlaceholders(code.data(), static_cast<int32_t>(code.size()), &offsets), "56");
}

} // namespace

#endif
