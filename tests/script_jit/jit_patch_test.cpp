// Placeholder patching: search from the cursor, bounded by the template length, fills in order.

#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "script/machine/jit_templates.h"
#include "script/script_records.h"

// The x64 layout; jit_template_table_x86_test.cpp holds the x86 one.
#if defined(__x86_64__)

namespace {

uint64_t read64(const uint8_t* p)
{
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

uint32_t read32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

class JitPatch : public ::testing::Test {
protected:
    std::unique_ptr<CompiledFunction> function = std::make_unique<CompiledFunction>();

    std::vector<uint8_t> copyOf(JitTemplateId id)
    {
        const JitTemplate* tpl = jitTemplate(id);
        return std::vector<uint8_t>(tpl->code, tpl->code + jitTemplateLength(id));
    }
};

// mov rax, D; mov dword [rax], n: 48 B8 <8> C7 00 <4>.
TEST_F(JitPatch, ImmediateFilledBeforeTheAddressLandsInsideTheAddressPlaceholder)
{
    std::vector<uint8_t> code = copyOf(JIT_STORE_IMM);
    ASSERT_EQ(code.size(), 16u);
    const auto length = static_cast<int32_t>(code.size());

    function->patchCursor = 0;
    jitPatchImmediate(function.get(), code.data(), length, 0xAABBCCDDu);
    EXPECT_EQ(function->patchCursor, 10);  // hit the upper half of the 8-byte placeholder at 2
    EXPECT_EQ(read32(code.data() + 6), 0xAABBCCDDu);
    EXPECT_EQ(read32(code.data() + 12), JIT_IMMEDIATE_PLACEHOLDER);

    code = copyOf(JIT_STORE_IMM);
    function->patchCursor = 0;
    jitPatchOperand(function.get(), code.data(), length, 0x0102030405060708ull);
    EXPECT_EQ(function->patchCursor, 10);
    jitPatchImmediate(function.get(), code.data(), length, 0xAABBCCDDu);
    EXPECT_EQ(function->patchCursor, 16);
    EXPECT_EQ(read64(code.data() + 2), 0x0102030405060708ull);
    EXPECT_EQ(read32(code.data() + 12), 0xAABBCCDDu);
}

TEST_F(JitPatch, EmitFillsInPlaceholderOrder)
{
    std::vector<uint8_t> out(64, 0xEE);
    const int32_t written = jitEmitTemplate(function.get(), out.data(), JIT_MEM_INT_PARAM_MEMBER_INDEXED,
                                            {0x1111, 7, 0x2222, 3, 0x3333});
    EXPECT_EQ(written, jitTemplateLength(JIT_MEM_INT_PARAM_MEMBER_INDEXED));
    EXPECT_EQ(out[static_cast<size_t>(written)], 0xEE);  // the terminator is not copied
    // The five fields in order, found by their instructions: mov rax, I / mov eax, n / mov rdx, C /
    // add eax, o / mov rdx, D.
    const uint8_t* body = out.data();
    EXPECT_EQ(read64(body + 4), 0x1111u);   // push rdx; push rbx; 48 B8
    EXPECT_EQ(read32(body + 18), 7u);       // mov edx,[rax]; xor rax,rax; B8
    EXPECT_EQ(read64(body + 27), 0x2222u);  // imul eax, edx; 48 BA
    EXPECT_EQ(read32(body + 36), 3u);       // 05
    EXPECT_EQ(read64(body + 45), 0x3333u);  // mov rbx,[rdx]; 48 BA
    EXPECT_EQ(function->patchCursor, 53);
}

TEST_F(JitPatch, MissingPlaceholderLeavesCodeAndCursorAlone)
{
    std::vector<uint8_t> code = copyOf(JIT_FLOAT_POP);  // one address placeholder
    const auto length = static_cast<int32_t>(code.size());
    const std::vector<uint8_t> original = code;

    function->patchCursor = 0;
    jitPatchImmediate(function.get(), code.data(), 2, 5);  // the search stops at the length given
    EXPECT_EQ(code, original);
    EXPECT_EQ(function->patchCursor, 0);

    jitPatchOperand(function.get(), code.data(), length, 0x1234);
    EXPECT_EQ(function->patchCursor, 10);
    jitPatchOperand(function.get(), code.data(), length, 0x5678);  // none left after the cursor
    EXPECT_EQ(read64(code.data() + 2), 0x1234u);
    EXPECT_EQ(function->patchCursor, 10);
}

TEST_F(JitPatch, OperandWriteNeverPassesTheLength)
{
    // The low half of a placeholder at the very end: only the bytes inside the length are written.
    uint8_t code[8] = {0x90, 0x90, 0x88, 0x77, 0x66, 0x55, 0xAB, 0xAB};
    function->patchCursor = 0;
    jitPatchOperand(function.get(), code, 6, 0x0102030405060708ull);
    EXPECT_EQ(code[2], 0x08);
    EXPECT_EQ(code[5], 0x05);
    EXPECT_EQ(code[6], 0xAB);
}

TEST_F(JitPatch, EmitWithFewerOperandsKeepsTheRemainingMarkers)
{
    std::vector<uint8_t> out(32);
    const int32_t written = jitEmitTemplate(function.get(), out.data(), JIT_STORE_IMM, {0x42});
    EXPECT_EQ(read64(out.data() + 2), 0x42u);
    EXPECT_EQ(read32(out.data() + 12), JIT_IMMEDIATE_PLACEHOLDER);
    EXPECT_EQ(written, 16);
    EXPECT_EQ(jitFloatBits(1.0f), 0x3F800000u);
}

} // namespace

#endif
