// Element and struct-member loads, conditions and handler calls run as generated code.

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <cstdint>
#include <limits>

#include <xmmintrin.h>

#include <gtest/gtest.h>

#include "jit_runner.h"

namespace {

const float NAN32 = std::numeric_limits<float>::quiet_NaN();

// Arrays as the generated code sees them: data, and cells holding the data pointers (parameter
// records read them when the code runs).
struct Arrays {
    int32_t ints[6] = {10, 20, -30, 40, 50, 60};
    float floats[6] = {0.5f, 1.5f, 2.5f, 3.5f, -2.5f, 5.5f};
    char text[6] = {'a', 'b', static_cast<char>(233), 'd', 0, 0};
    int32_t* intCell = ints;
    float* floatCell = floats;
    char* textCell = text;
};

TEST(JitRunElements, LoadsInEachFormReadTheIndexedElement)
{
    Arrays a;
    int32_t two = 2, three = 3;
    float f[8] = {};
    int32_t i[8] = {};
    float conversion = 0;
    JitRunner()
        .emit(JIT_MEM_INT_ELEMENT, {A(&two), A(a.ints), A(&f[0])})
        .emit(JIT_MEM_INT_PARAM_ELEMENT, {A(&a.intCell), A(&three), A(&f[1])})
        .emit(JIT_ELEMENT_COPY, {A(&two), A(a.floats), A(&f[2])})
        .emit(JIT_PARAM_ELEMENT_COPY, {A(&a.floatCell), A(&three), A(&f[3])})
        .emit(JIT_MEM_CHAR_ELEMENT, {A(&a.textCell), A(&two), A(&f[4])})
        .emit(JIT_ELEMENT_COPY, {A(&three), A(a.ints), A(&i[0])})
        .emit(JIT_PARAM_ELEMENT_COPY, {A(&a.intCell), A(&two), A(&i[1])})
        .emit(JIT_INT_FLOAT_ELEMENT, {A(&two), A(a.floats), A(&i[2])})
        .emit(JIT_INT_FLOAT_PARAM_ELEMENT, {A(&a.floatCell), A(&three), A(&i[3])})
        .emit(JIT_INT_CHAR_ELEMENT, {A(&a.textCell), A(&two), A(&i[4])})
        // register-stack form, each popped into a float cell
        .emit(JIT_STK_INT_ELEMENT, {A(&two), A(a.ints)}).emit(JIT_FLOAT_POP, {A(&f[5])})
        .emit(JIT_STK_FLOAT_PARAM_ELEMENT, {A(&three), A(&a.floatCell)}).emit(JIT_FLOAT_POP, {A(&f[6])})
        .emit(JIT_STK_CHAR_ELEMENT, {A(&a.textCell), A(&two), A(&conversion)}).emit(JIT_FLOAT_POP, {A(&f[7])})
        .emit(JIT_STK_INT_PARAM_ELEMENT, {A(&three), A(&a.intCell)}).emit(JIT_INT_POP, {A(&i[5])})
        .emit(JIT_STK_FLOAT_ELEMENT, {A(&three), A(a.floats)}).emit(JIT_INT_POP, {A(&i[6])})
        .run();
    EXPECT_EQ(f[0], -30.0f);
    EXPECT_EQ(f[1], 40.0f);
    EXPECT_EQ(f[2], 2.5f);
    EXPECT_EQ(f[3], 3.5f);
    EXPECT_EQ(f[4], 233.0f);  // a character reads unsigned
    EXPECT_EQ(i[0], 40);
    EXPECT_EQ(i[1], -30);
    EXPECT_EQ(i[2], 2);  // float elements read as ints are truncated, as the tree evaluator does
    EXPECT_EQ(i[3], 3);
    EXPECT_EQ(i[4], 233);
    EXPECT_EQ(f[5], -30.0f);
    EXPECT_EQ(f[6], 3.5f);
    EXPECT_EQ(f[7], 233.0f);
    EXPECT_EQ(i[5], 40);
    EXPECT_EQ(i[6], 3);
}

TEST(JitRunElements, ParameterArraysAreReadThroughTheirCellWhenTheCodeRuns)
{
    Arrays a;
    int32_t one = 1;
    float result = 0;
    JitRunner runner;
    runner.emit(JIT_MEM_INT_PARAM_ELEMENT, {A(&a.intCell), A(&one), A(&result)});
    int32_t later[2] = {7, 8};
    a.intCell = later;  // an array passed in a later call
    runner.run();
    EXPECT_EQ(result, 8.0f);
}

// Records of three words: member 1 of record k is word 3k + 1.
TEST(JitRunMembers, StructMemberLoadsInEachForm)
{
    int32_t ints[9] = {0, 11, 0, 0, 21, 0, 0, 31, 0};
    float floats[9] = {0, 1.25f, 0, 0, 2.75f, 0, 0, -3.5f, 0};
    int32_t* intCell = ints;
    float* floatCell = floats;
    int32_t two = 2;
    const uint64_t recordBytes = 12, recordInts = 3, member = 1;
    float f[8] = {};
    int32_t i[8] = {};
    JitRunner()
        .emit(JIT_MEM_INT_MEMBER_INDEXED, {A(&two), recordBytes, A(&ints[1]), A(&f[0])})
        .emit(JIT_MEM_FLOAT_MEMBER_INDEXED, {A(&two), recordBytes, A(&floats[1]), A(&f[1])})
        .emit(JIT_MEM_INT_PARAM_MEMBER_INDEXED, {A(&two), recordInts, A(&intCell), member, A(&f[2])})
        .emit(JIT_MEM_FLOAT_PARAM_MEMBER_INDEXED, {A(&two), recordInts, A(&floatCell), member, A(&f[3])})
        .emit(JIT_MEM_INT_PARAM_MEMBER, {A(&intCell), 4, A(&f[4])})
        .emit(JIT_MEM_FLOAT_PARAM_MEMBER, {A(&floatCell), 4, A(&f[5])})
        .emit(JIT_STK_INT_MEMBER_INDEXED, {recordBytes, A(&two), A(&ints[1])}).emit(JIT_FLOAT_POP, {A(&f[6])})
        .emit(JIT_STK_FLOAT_PARAM_MEMBER_INDEXED, {recordInts, A(&two), A(&floatCell), member})
        .emit(JIT_FLOAT_POP, {A(&f[7])})
        // The integer form's indexed loads hold imul eax, ebx (0F AF C3): copied whole.
        .emit(JIT_INT_INT_MEMBER_INDEXED, {A(&two), recordBytes, A(&ints[1]), A(&i[0])})
        .emit(JIT_INT_FLOAT_MEMBER_INDEXED, {A(&two), recordBytes, A(&floats[1]), A(&i[1])})
        .emit(JIT_INT_INT_PARAM_MEMBER_INDEXED, {A(&two), recordInts, A(&intCell), member, A(&i[2])})
        .emit(JIT_INT_FLOAT_PARAM_MEMBER_INDEXED, {A(&two), recordInts, A(&floatCell), member, A(&i[3])})
        .emit(JIT_INT_INT_PARAM_MEMBER, {A(&intCell), 4, A(&i[4])})
        .emit(JIT_INT_FLOAT_PARAM_MEMBER, {A(&floatCell), 4, A(&i[5])})
        .emit(JIT_STK_INT_PARAM_MEMBER, {A(&intCell), 7}).emit(JIT_INT_POP, {A(&i[6])})
        .emit(JIT_STK_FLOAT_PARAM_MEMBER, {A(&floatCell), 7}).emit(JIT_INT_POP, {A(&i[7])})
        .run();
    EXPECT_EQ(f[0], 31.0f);
    EXPECT_EQ(f[1], -3.5f);
    EXPECT_EQ(f[2], 31.0f);
    EXPECT_EQ(f[3], -3.5f);
    EXPECT_EQ(f[4], 21.0f);
    EXPECT_EQ(f[5], 2.75f);
    EXPECT_EQ(f[6], 31.0f);
    EXPECT_EQ(f[7], -3.5f);
    EXPECT_EQ(i[0], 31);
    EXPECT_EQ(i[1], -3);
    EXPECT_EQ(i[2], 31);
    EXPECT_EQ(i[3], -3);
    EXPECT_EQ(i[4], 21);
    EXPECT_EQ(i[5], 2);
    EXPECT_EQ(i[6], 31);
    EXPECT_EQ(i[7], -3);
}

enum class Cmp { EQ, GE, LE, GT, LT, NE };

bool compare(Cmp c, double l, double r)
{
    switch (c) {
    case Cmp::EQ: return l == r;
    case Cmp::GE: return l >= r;
    case Cmp::LE: return l <= r;
    case Cmp::GT: return l > r;
    case Cmp::LT: return l < r;
    default: return l != r;
    }
}

TEST(JitRunConditions, IntComparisonsAreSignedAndReturnZeroOrOneInEax)
{
    const JitTemplateId withImmediate[] = {JIT_COND_INT_IMM_EQ, JIT_COND_INT_IMM_GE, JIT_COND_INT_IMM_LE,
                                          JIT_COND_INT_IMM_GT, JIT_COND_INT_IMM_LT, JIT_COND_INT_IMM_NE};
    const JitTemplateId withAddress[] = {JIT_COND_INT_EQ, JIT_COND_INT_GE, JIT_COND_INT_LE,
                                         JIT_COND_INT_GT, JIT_COND_INT_LT, JIT_COND_INT_NE};
    const int32_t pairs[][2] = {{3, 10}, {10, 10}, {11, 10}, {-1, 1}, {std::numeric_limits<int32_t>::min(), 0}};
    for (int c = 0; c < 6; ++c) {
        for (const auto& pair : pairs) {
            int32_t left = pair[0], right = pair[1];
            uint8_t bytes[1] = {0xFF};
            JitRunner imm;
            imm.emit(withImmediate[c], {A(&left), static_cast<uint32_t>(right), A(&bytes[0])})
                .emit(JIT_COND_RESULT, {A(&bytes[0])});
            EXPECT_EQ(imm.run(), compare(static_cast<Cmp>(c), left, right) ? 1 : 0) << c << ": " << left << ", " << right;
            JitRunner addr;
            addr.emit(withAddress[c], {A(&left), A(&right), A(&bytes[0])}).emit(JIT_COND_RESULT, {A(&bytes[0])});
            EXPECT_EQ(addr.run(), compare(static_cast<Cmp>(c), left, right) ? 1 : 0) << c << ": " << left << ", " << right;
        }
    }
}

TEST(JitRunConditions, FloatComparisonsCompareAsFloatsAndNaNIsUnordered)
{
    const JitTemplateId ids[] = {JIT_COND_FLOAT_EQ, JIT_COND_FLOAT_GE, JIT_COND_FLOAT_LE,
                                 JIT_COND_FLOAT_GT, JIT_COND_FLOAT_LT, JIT_COND_FLOAT_NE};
    const float pairs[][2] = {{2.0f, 2.0f}, {1.2f, 1.7f}, {1.7f, 1.2f}, {-0.5f, 0.5f},
                              {0.0f, -0.0f}, {NAN32, 1.0f}, {1.0f, NAN32}, {NAN32, NAN32}};
    for (int c = 0; c < 6; ++c) {
        for (const auto& pair : pairs) {
            float left = pair[0], right = pair[1];
            uint8_t byte = 0xFF;
            JitRunner runner;
            runner.emit(JIT_STK_FLOAT_LEAF, {A(&left)})
                .emit(JIT_STK_FLOAT_LEAF, {A(&right)})
                .emit(ids[c], {A(&byte)})
                .emit(JIT_COND_RESULT, {A(&byte)});
            EXPECT_EQ(runner.run(), compare(static_cast<Cmp>(c), left, right) ? 1 : 0)
                << jitTemplate(ids[c])->name << ": " << left << ", " << right;
        }
    }
}

TEST(JitRunConditions, AndOrCombineBothSidesWithoutBranching)
{
    // (a < b) && (c < d) with the first false still evaluates the second into its byte.
    int32_t a = 5, b = 1, c = 1, d = 2;
    for (const bool useAnd : {true, false}) {
        uint8_t bytes[3] = {0xAA, 0xAA, 0xAA};
        JitRunner runner;
        runner.emit(JIT_COND_INT_LT, {A(&a), A(&b), A(&bytes[1])})
            .emit(JIT_COND_INT_LT, {A(&c), A(&d), A(&bytes[2])})
            .emit(useAnd ? JIT_COND_AND : JIT_COND_OR, {A(&bytes[1]), A(&bytes[2]), A(&bytes[0])})
            .emit(JIT_COND_RESULT, {A(&bytes[0])});
        EXPECT_EQ(runner.run(), useAnd ? 0 : 1);
        EXPECT_EQ(bytes[1], 0);
        EXPECT_EQ(bytes[2], 1);
    }
}

// Handlers read the records generated code passes in rcx (ecx on x86) and check the stack alignment
// their locals get: a 16-byte local lands on a 16-byte boundary only on a stack aligned as the
// convention says (x86 handlers realign the one generated code leaves them).
bool handlerStackAligned = false;
ScriptVariable* handlerRecords = nullptr;

bool localsAligned()
{
    alignas(16) volatile char probe[16] = {};
    return (reinterpret_cast<uintptr_t>(&probe[0]) & 15) == 0;
}

__attribute__((noinline)) int32_t YUB_MSABI sumHandler(ScriptVariable* args, int32_t*, const char*)
{
    handlerStackAligned = localsAligned();
    handlerRecords = args;
    return args[0].intValue * 10 + args[1].intValue;
}

__attribute__((noinline)) float YUB_MSABI halfHandler(ScriptVariable* args, int32_t*, const char*)
{
    handlerStackAligned = localsAligned();
    handlerRecords = args;
    return args[0].floatValue * 0.5f;
}

// Keeps an SSE value on its stack (stored with an aligned move) and returns a lane of it.
__attribute__((noinline)) float YUB_MSABI sseStackHandler(ScriptVariable* args, int32_t*, const char*)
{
    volatile __m128 kept = _mm_set_ps(4.0f, 3.0f, 2.0f, args[0].floatValue);
    const __m128 doubled = _mm_add_ps(kept, kept);
    return _mm_cvtss_f32(doubled) + _mm_cvtss_f32(_mm_shuffle_ps(doubled, doubled, 1));
}

TEST(JitRunCalls, IntHandlerGetsItsArgumentsStoredThroughTheRecords)
{
    JitRunner runner;
    ScriptVariable* records = runner.function()->params;
    float argument0 = 16777217.0f;  // passes through a float slot
    float value = 3.9f;
    float asFloat = 0;
    int32_t asInt = 0;
    handlerStackAligned = false;
    runner.emit(JIT_FLOAT_TO_INT, {A(&value), A(&records[0].intValue)})
        .emit(JIT_STORE_IMM, {A(&records[1].intValue), 7})
        .call(JIT_CALL_INT_HANDLER, reinterpret_cast<void*>(&sumHandler), records)
        .emit(JIT_MEM_INT_RESULT, {A(&asFloat)})
        .call(JIT_CALL_INT_HANDLER, reinterpret_cast<void*>(&sumHandler), records)
        .emit(JIT_INT_RESULT, {A(&asInt)});
    runner.run();
    EXPECT_TRUE(handlerStackAligned);
    EXPECT_EQ(handlerRecords, records);
    EXPECT_EQ(asFloat, 37.0f);
    EXPECT_EQ(asInt, 37);

    int32_t slot127 = 0;
    float pushed = 0;
    JitRunner big;
    ScriptVariable* bigRecords = big.function()->params;
    big.emit(JIT_FLOAT_TO_INT, {A(&argument0), A(&bigRecords[0].intValue)})
        .emit(JIT_STORE_IMM, {A(&bigRecords[1].intValue), 1})
        .call(JIT_CALL_INT_HANDLER, reinterpret_cast<void*>(&sumHandler), bigRecords)
        .emit(JIT_STK_INT_RESULT, {A(&slot127)})
        .emit(JIT_FLOAT_POP, {A(&pushed)});
    big.run();
    EXPECT_EQ(bigRecords[0].intValue, 16777216);
    EXPECT_EQ(pushed, 167772161.0f);
}

TEST(JitRunCalls, FloatHandlerResultArrivesUnchangedThroughTheReturnCell)
{
    JitRunner runner;
    CompiledFunction* fn = runner.function();
    float argument = 3.25f, result = 0;
    int32_t truncated = 0;
    handlerStackAligned = false;
    runner.emit(JIT_FLOAT_COPY, {A(&argument), A(&fn->params[0].floatValue)})
        .call(JIT_CALL_FLOAT_HANDLER, reinterpret_cast<void*>(&halfHandler), fn->params)
        .emit(JIT_FLOAT_POP, {A(&result)})
        .call(JIT_CALL_FLOAT_HANDLER, reinterpret_cast<void*>(&halfHandler), fn->params)
        .emit(JIT_INT_POP, {A(&truncated)});
    runner.run();
    EXPECT_TRUE(handlerStackAligned);
    EXPECT_EQ(result, 1.625f);
#if defined(__x86_64__)
    EXPECT_EQ(fn->floatReturnCell, 1.625f);
#endif
    EXPECT_EQ(truncated, 1);

    // A handler whose locals hold SSE values on its stack returns them right.
    JitRunner sse;
    float kept = 0;
    sse.function()->params[0].floatValue = 1.5f;
    sse.call(JIT_CALL_FLOAT_HANDLER, reinterpret_cast<void*>(&sseStackHandler), sse.function()->params)
        .emit(JIT_FLOAT_POP, {A(&kept)});
    sse.run();
    EXPECT_EQ(kept, 7.0f);
}

// Looks at the process's mappings from inside generated code: the running block must be
// read-execute and no mapping writable and executable.
std::string codeMappingPerms;
bool anyWritableExecutable = true;

__attribute__((noinline)) int32_t YUB_MSABI inspectMappings(ScriptVariable*, int32_t*, const char*)
{
    const auto caller = reinterpret_cast<uintptr_t>(JitRunner::running);
    std::ifstream maps("/proc/self/maps");
    std::string line;
    anyWritableExecutable = false;
    codeMappingPerms.clear();
    while (std::getline(maps, line)) {
        unsigned long start = 0, end = 0;
        char perms[8] = {};
        if (std::sscanf(line.c_str(), "%lx-%lx %4s", &start, &end, perms) != 3) {
            continue;
        }
        if (perms[1] == 'w' && perms[2] == 'x') {
            anyWritableExecutable = true;
        }
        if (caller >= start && caller < end) {
            codeMappingPerms = perms;
        }
    }
    return 0;
}

TEST(JitRunCalls, NoMappingIsWritableAndExecutableWhileGeneratedCodeRuns)
{
    JitRunner runner;
    runner.call(JIT_CALL_INT_HANDLER, reinterpret_cast<void*>(&inspectMappings), runner.function()->params);
    runner.run();
    EXPECT_EQ(codeMappingPerms.substr(0, 3), "r-x");
    EXPECT_FALSE(anyWritableExecutable);
}

TEST(JitRunCalls, StructArgumentIsPassedByReference)
{
    JitRunner runner;
    ScriptVariable* record = &runner.function()->params[0];
    float data[3] = {1, 2, 3};
    runner.emit(JIT_CALL_STORE_POINTER, {A(&record->floatData), A(data)})
        .emit(JIT_CALL_STORE_POINTER, {A(&record->intData), A(data)})
        .emit(JIT_STORE_IMM, {A(&record->kind), 7})
        .emit(JIT_STORE_IMM, {A(&record->structType), 0});
    record->structType = -1;
    runner.run();
    EXPECT_EQ(record->floatData, data);
    EXPECT_EQ(record->intData, reinterpret_cast<int32_t*>(data));
    EXPECT_EQ(record->kind, 7);
    EXPECT_EQ(record->structType, 0);
}

} // namespace
