// Line buffers, the line wrapper and the function's executable block.

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/abi.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_templates.h"
#include "script/run/runtime_error.h"
#include "script/script_records.h"

namespace {

class JitCodeBlock : public ::testing::Test {
protected:
    void SetUp() override
    {
        function = static_cast<CompiledFunction*>(::operator new(sizeof(CompiledFunction)));
        createCompiledFunction(function);
        function->lines = new SourceLine[3]{};
        function->lineCount = 3;
    }

    void TearDown() override { deleteCompiledFunction(function); }

    // A line buffer holding one template and the final ret.
    void lineCode(SourceLine* line, JitTemplateId id, std::initializer_list<uint64_t> operands, bool second = false)
    {
        const int32_t length = jitTemplateLength(id);
        uint8_t* code = second ? allocLineCode2(function, line, length + 1) : allocLineCode(function, line, length + 1);
        ASSERT_NE(code, nullptr);
        EXPECT_EQ(jitEmitTemplate(function, code, id, operands), length);
        code[length] = JIT_RET;
    }

    CompiledFunction* function = nullptr;
};

using LineCode = int32_t(YUB_MSABI*)();

#if defined(__x86_64__)
TEST_F(JitCodeBlock, CommitWrapsEveryBufferIntoOneSealedBlockInLineOrder)
{
    int32_t a = 5, b = 7, sum = 0, index = 3;
    uint8_t flag = 0;
    function->intTop = 4;
    lineCode(&function->lines[0], JIT_INT_ADD_II, {jitAddress(&a), jitAddress(&b), jitAddress(&sum)});
    EXPECT_EQ(function->intTop, 0);  // allocating a buffer resets the counters
    lineCode(&function->lines[2], JIT_COND_INT_IMM_GT, {jitAddress(&sum), 10, jitAddress(&flag)});
    lineCode(&function->lines[2], JIT_INDEX_TAIL, {jitAddress(&index)}, true);
    const int16_t sizes[3] = {function->lines[0].jitCodeSize, function->lines[2].jitCodeSize,
                              function->lines[2].jitCode2Size};

    ASSERT_TRUE(jitCommitFunctionCode(function));
    EXPECT_EQ(function->codeBlockSize, sizes[0] + sizes[1] + sizes[2] + 3 * JIT_WRAPPER_BYTES);
    EXPECT_EQ(function->codeBlockUsed, function->codeBlockSize);
    EXPECT_EQ(function->lines[0].jitCode, function->codeBlock);
    EXPECT_EQ(function->lines[2].jitCode, function->codeBlock + sizes[0] + JIT_WRAPPER_BYTES);
    EXPECT_EQ(function->lines[2].jitCode2, function->lines[2].jitCode + sizes[1] + JIT_WRAPPER_BYTES);
    EXPECT_EQ(function->lines[1].jitCode, nullptr);

    for (const SourceLine* line : {&function->lines[0], &function->lines[2]}) {
        for (auto [code, size] : {std::pair{line->jitCode, line->jitCodeSize}, std::pair{line->jitCode2, line->jitCode2Size}}) {
            if (code == nullptr) continue;
            // sub rsp, 48; fnstcw [rsp+32] ... fldcw [rsp+32]; add rsp, 48; ret
            EXPECT_EQ(std::vector<uint8_t>(code, code + 8), (std::vector<uint8_t>{0x48, 0x83, 0xEC, 0x30, 0xD9, 0x7C, 0x24, 0x20}));
            EXPECT_EQ(std::vector<uint8_t>(code + size - 9, code + size),
                      (std::vector<uint8_t>{0xD9, 0x6C, 0x24, 0x20, 0x48, 0x83, 0xC4, 0x30, 0xC3}));
        }
    }
    EXPECT_EQ(function->lines[0].jitCodeSize, sizes[0] + JIT_WRAPPER_BYTES);
    EXPECT_EQ(jitTemplateLength(JIT_LINE_ENTER_SINGLE) + jitTemplateLength(JIT_LINE_LEAVE_SINGLE), JIT_WRAPPER_BYTES);

    reinterpret_cast<LineCode>(function->lines[0].jitCode)();
    EXPECT_EQ(sum, 12);
    reinterpret_cast<LineCode>(function->lines[2].jitCode)();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(reinterpret_cast<LineCode>(function->lines[2].jitCode2)(), 3);  // the index in eax
}
#else
// No wrapper: the block is exactly the sum of the line code sizes and each line ends with C3 alone.
TEST_F(JitCodeBlock, CommitCopiesEveryBufferUnwrappedIntoOneSealedBlockInLineOrder)
{
    int32_t a = 5, b = 7, sum = 0, index = 3;
    uint8_t flag = 0;
    lineCode(&function->lines[0], JIT_INT_ADD_II, {jitAddress(&a), jitAddress(&b), jitAddress(&sum)});
    lineCode(&function->lines[2], JIT_COND_INT_IMM_GT, {jitAddress(&sum), 10, jitAddress(&flag)});
    lineCode(&function->lines[2], JIT_INDEX_TAIL, {jitAddress(&index)}, true);
    const int16_t sizes[3] = {function->lines[0].jitCodeSize, function->lines[2].jitCodeSize,
                              function->lines[2].jitCode2Size};
    const std::vector<uint8_t> first(function->lines[0].jitCode, function->lines[0].jitCode + sizes[0]);

    ASSERT_TRUE(jitCommitFunctionCode(function));
    EXPECT_EQ(JIT_WRAPPER_BYTES, 0);
    EXPECT_EQ(function->codeBlockSize, sizes[0] + sizes[1] + sizes[2]);
    EXPECT_EQ(function->codeBlockUsed, function->codeBlockSize);
    EXPECT_EQ(function->lines[0].jitCode, function->codeBlock);
    EXPECT_EQ(function->lines[2].jitCode, function->codeBlock + sizes[0]);
    EXPECT_EQ(function->lines[2].jitCode2, function->lines[2].jitCode + sizes[1]);
    EXPECT_EQ(function->lines[0].jitCodeSize, sizes[0]);
    EXPECT_EQ(std::vector<uint8_t>(function->codeBlock, function->codeBlock + sizes[0]), first);
    EXPECT_EQ(function->lines[2].jitCode2[sizes[2] - 1], JIT_RET);

    const JitSinglePrecisionScope precision(true);
    reinterpret_cast<LineCode>(function->lines[0].jitCode)();
    EXPECT_EQ(sum, 12);
    reinterpret_cast<LineCode>(function->lines[2].jitCode)();
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(reinterpret_cast<LineCode>(function->lines[2].jitCode2)(), 3);  // the index in eax
}
#endif

TEST_F(JitCodeBlock, FunctionWithoutCodeGetsNoBlock)
{
    EXPECT_TRUE(jitCommitFunctionCode(function));
    EXPECT_EQ(function->codeBlock, nullptr);
    EXPECT_EQ(function->codeBlockSize, 0);
}

TEST_F(JitCodeBlock, OversizedLineIsRefusedAndLeavesTheBuffers)
{
    EXPECT_EQ(allocLineCode(function, &function->lines[0], 0), nullptr);
    EXPECT_EQ(allocLineCode(function, &function->lines[0], JIT_LINE_CODE_LIMIT + 1), nullptr);
    EXPECT_EQ(function->lines[0].jitCode, nullptr);

    uint8_t* code = allocLineCode(function, &function->lines[1], JIT_LINE_CODE_LIMIT);
    ASSERT_NE(code, nullptr);
    std::memset(code, 0x90, JIT_LINE_CODE_LIMIT);
#if defined(__x86_64__)
    EXPECT_FALSE(jitCommitFunctionCode(function));  // the wrapper's bytes would not fit the size field
    EXPECT_EQ(function->lines[1].jitCode, code);
    EXPECT_EQ(function->codeBlock, nullptr);
#endif
    jitFreeLineBuffers(function);
    EXPECT_EQ(function->lines[1].jitCode, nullptr);
}

TEST_F(JitCodeBlock, IndexFaultRoutineRecordsTheBoundaryMessage)
{
    clearRuntimeError();
    int32_t data[2] = {1, 2};
    int32_t* cell = data;
    int32_t count = 2, index = 5, source = 9;
    lineCode(&function->lines[0], JIT_STORE_SET_INT_INT_ADDR_CHECKED,
             {jitAddress(&index), jitAddress(&count), jitAddress(&cell), jitAddress(&source),
              jitAddress(reinterpret_cast<void*>(&jitReportIndexFault))});
    ASSERT_TRUE(jitCommitFunctionCode(function));
    reinterpret_cast<LineCode>(function->lines[0].jitCode)();
    ASSERT_NE(runtimeErrorMessage(), nullptr);
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    EXPECT_EQ(data[0], 1);
    EXPECT_EQ(data[1], 2);
    clearRuntimeError();
}

} // namespace
