// Element stores, struct-member stores and compound assignments run as generated code.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "jit_runner.h"

namespace {

enum class Elem { INT, FLOAT, CHAR };
enum class Op { SET, ADD, SUB };

// Expected element after the store, computed as the tree tier does.
double expectedElement(Op op, Elem elem, double old, bool floatSource, double source)
{
    double value = source;
    if (elem != Elem::FLOAT && floatSource) {
        value = static_cast<int32_t>(source);  // truncated before the int or byte operation
    }
    double result = op == Op::SET ? value : op == Op::ADD ? old + value : old - value;
    if (elem == Elem::CHAR) {
        result = static_cast<uint8_t>(static_cast<int64_t>(result) & 0xFF);
    }
    return result;
}

TEST(JitRunStores, EveryElementStoreTemplate)
{
    const JitTemplateId firstOfOp[3] = {JIT_STORE_SET_INT_INT_ADDR, JIT_STORE_ADD_INT_INT_ADDR,
                                        JIT_STORE_SUB_INT_INT_ADDR};
    const JitTemplateId firstFloatOfOp[3] = {JIT_STORE_SET_FLOAT_FLOAT_ADDR, JIT_STORE_ADD_FLOAT_FLOAT_ADDR,
                                             JIT_STORE_SUB_FLOAT_FLOAT_ADDR};
    const JitTemplateId firstCharOfOp[3] = {JIT_STORE_SET_CHAR_INT_ADDR, JIT_STORE_ADD_CHAR_INT_ADDR,
                                            JIT_STORE_SUB_CHAR_INT_ADDR};
    int tested = 0;
    for (int op = 0; op < 3; ++op) {
        for (Elem elem : {Elem::INT, Elem::FLOAT, Elem::CHAR}) {
            for (bool floatSource : {false, true}) {
                for (bool rax : {false, true}) {
                    // Int rows: int/int, int/float; float rows: float source first; char rows: int first.
                    JitTemplateId id;
                    if (elem == Elem::INT) {
                        id = static_cast<JitTemplateId>(firstOfOp[op] + (floatSource ? 2 : 0) + (rax ? 1 : 0));
                    } else if (elem == Elem::FLOAT) {
                        id = static_cast<JitTemplateId>(firstFloatOfOp[op] + (floatSource ? 0 : 2) + (rax ? 1 : 0));
                    } else {
                        id = static_cast<JitTemplateId>(firstCharOfOp[op] + (floatSource ? 2 : 0) + (rax ? 1 : 0));
                    }
                    SCOPED_TRACE(jitTemplate(id)->name);
                    const char* opNames[3] = {"Set", "Add", "Sub"};
                    const std::string expectedName = std::string("jitTplStore") + opNames[op] +
                                                     (elem == Elem::INT ? "Int" : elem == Elem::FLOAT ? "Float" : "Char") +
                                                     (floatSource ? "Float" : "Int") + (rax ? "Rax" : "Addr");
                    ASSERT_EQ(expectedName, jitTemplate(id)->name);
                    ++tested;

                    int32_t ints[4] = {10, 20, 5, 40};
                    float floats[4] = {0.5f, 1.5f, 0.5f, 3.5f};
                    unsigned char text[4] = {'a', 'b', 'c', 'd'};
                    int32_t* intCell = ints;
                    float* floatCell = floats;
                    unsigned char* textCell = text;
                    int32_t index = 2;
                    int32_t intSource = 300;
                    float floatSource275 = 2.75f;
                    int32_t convert = 0;

                    const void* cell = elem == Elem::INT ? static_cast<const void*>(&intCell)
                                       : elem == Elem::FLOAT ? static_cast<const void*>(&floatCell)
                                                             : static_cast<const void*>(&textCell);
                    const uint64_t source = floatSource ? A(&floatSource275) : A(&intSource);
                    JitRunner runner;
                    if (rax) {
                        runner.emit(JIT_INDEX_TAIL, {A(&index)});
                        if (floatSource && elem != Elem::FLOAT) {
                            runner.emit(id, {A(cell), source, A(&convert), A(&convert)});
                        } else {
                            runner.emit(id, {A(cell), source});
                        }
                    } else if (elem == Elem::CHAR) {
                        if (floatSource) {
                            runner.emit(id, {A(cell), A(&index), source, A(&convert), A(&convert)});
                        } else {
                            runner.emit(id, {A(cell), A(&index), source});
                        }
                    } else if (floatSource && elem == Elem::INT) {
                        runner.emit(id, {A(&index), A(cell), source, A(&convert), A(&convert)});
                    } else {
                        runner.emit(id, {A(&index), A(cell), source});
                    }
                    runner.run();

                    const double sourceValue = floatSource ? 2.75 : 300.0;
                    const Op theOp = static_cast<Op>(op);
                    switch (elem) {
                    case Elem::INT:
                        EXPECT_EQ(ints[2], static_cast<int32_t>(expectedElement(theOp, elem, 5, floatSource, sourceValue)));
                        EXPECT_EQ(ints[1], 20);
                        EXPECT_EQ(ints[3], 40);
                        break;
                    case Elem::FLOAT:
                        EXPECT_EQ(floats[2], static_cast<float>(expectedElement(theOp, elem, 0.5, floatSource, sourceValue)));
                        EXPECT_EQ(floats[1], 1.5f);
                        EXPECT_EQ(floats[3], 3.5f);
                        break;
                    case Elem::CHAR:
                        EXPECT_EQ(text[2], expectedElement(theOp, elem, 'c', floatSource, sourceValue));
                        EXPECT_EQ(text[1], 'b');
                        EXPECT_EQ(text[3], 'd');
                        break;
                    }
                }
            }
        }
    }
    EXPECT_EQ(tested, 36);
}

TEST(JitRunStores, DocumentedStoreCases)
{
    // a[i] -= 1.5 on an int element holding 5 stores 4; f[i] -= 2 on 0.5 stores -1.5;
    // t[i] = 300 stores 44.
    int32_t ints[2] = {0, 5};
    float floats[2] = {0, 0.5f};
    char text[2] = {0, 0};
    int32_t* intCell = ints;
    float* floatCell = floats;
    char* textCell = text;
    int32_t one = 1, two = 2, threeHundred = 300, convert = 0;
    float oneAndHalf = 1.5f;
    JitRunner()
        .emit(JIT_STORE_SUB_INT_FLOAT_ADDR, {A(&one), A(&intCell), A(&oneAndHalf), A(&convert), A(&convert)})
        .emit(JIT_STORE_SUB_FLOAT_INT_ADDR, {A(&one), A(&floatCell), A(&two)})
        .emit(JIT_STORE_SET_CHAR_INT_ADDR, {A(&textCell), A(&one), A(&threeHundred)})
        .run();
    EXPECT_EQ(ints[1], 4);
    EXPECT_EQ(floats[1], -1.5f);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 44);

    // A float NaN stored into an int element gives -2147483648, into a text its low byte 0.
    float nan = std::numeric_limits<float>::quiet_NaN();
    text[1] = 'x';
    JitRunner()
        .emit(JIT_STORE_SET_INT_FLOAT_ADDR, {A(&one), A(&intCell), A(&nan), A(&convert), A(&convert)})
        .emit(JIT_STORE_SET_CHAR_FLOAT_ADDR, {A(&textCell), A(&one), A(&nan), A(&convert), A(&convert)})
        .run();
    EXPECT_EQ(ints[1], std::numeric_limits<int32_t>::min());
    EXPECT_EQ(text[1], 0);
}

TEST(JitRunStores, ValueCodeAndIndexCodeThenStoreWithTheIndexInRax)
{
    // f[k] = x * y with k = a + b: value code into slot 0, copied to valueCell, index code, store.
    JitRunner runner;
    CompiledFunction* fn = runner.function();
    float slots[2] = {};
    int32_t intSlots[2] = {};
    float x = 1.5f, y = 4.0f;
    int32_t a = 1, b = 2;
    float data[5] = {};
    float* cell = data;
    runner.emit(JIT_MEM_MUL_FF, {A(&x), A(&y), A(&slots[0])})
        .emit(JIT_FLOAT_COPY, {A(&slots[0]), A(&fn->valueCell)})
        .emit(JIT_INT_ADD_II, {A(&a), A(&b), A(&intSlots[0])})
        .emit(JIT_INDEX_TAIL, {A(&intSlots[0])})
        .emit(JIT_STORE_SET_FLOAT_FLOAT_RAX, {A(&cell), A(&fn->valueCell)});
    runner.run();
    EXPECT_EQ(data[3], 6.0f);
    EXPECT_EQ(data[2], 0.0f);
    EXPECT_EQ(data[4], 0.0f);
}

TEST(JitRunStores, StructArrayMemberStoresAddressMemberPlusRecordTimesIndex)
{
    // Records of 3 words; member 1 of record 2 is word 7.
    float floats[9] = {};
    int32_t ints[9] = {};
    floats[7] = 1.0f;
    ints[7] = 10;
    int32_t k = 2;
    float value = 2.75f;
    struct Row {
        JitTemplateId id;
        bool intMember;
        bool memberFirst;  // -= on a float member takes (n, M, V)
        double expected;
    };
    const Row rows[] = {
        {JIT_STORE_SET_FLOAT_MEMBER, false, false, 2.75},  {JIT_STORE_ADD_FLOAT_MEMBER, false, false, 5.5},
        {JIT_STORE_SUB_FLOAT_MEMBER, false, true, 2.75},   {JIT_STORE_SET_INT_MEMBER, true, false, 2},
        {JIT_STORE_ADD_INT_MEMBER, true, false, 4},        {JIT_STORE_SUB_INT_MEMBER, true, false, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(jitTemplate(row.id)->name);
        JitRunner line;
        CompiledFunction* f = line.function();
        f->valueCell = value;
        const uint64_t member = row.intMember ? A(&ints[1]) : A(&floats[1]);
        line.emit(JIT_INDEX_TAIL, {A(&k)});
        if (row.memberFirst) {
            line.emit(row.id, {3, member, A(&f->valueCell)});
        } else if (row.id == JIT_STORE_ADD_INT_MEMBER || row.id == JIT_STORE_SUB_INT_MEMBER) {
            line.emit(row.id, {3, A(&f->valueCell), member, A(&f->intConvertCell)});
        } else {
            line.emit(row.id, {3, A(&f->valueCell), member});
        }
        line.run();
        if (row.intMember) {
            EXPECT_EQ(ints[7], static_cast<int32_t>(row.expected));
        } else {
            EXPECT_EQ(floats[7], static_cast<float>(row.expected));
        }
        EXPECT_EQ(floats[4], 0.0f);
        EXPECT_EQ(ints[4], 0);
    }
}

TEST(JitRunStores, CompoundAssignmentToPlainVariables)
{
    // Float variables add and subtract in float; int variables add the truncated value in wrapping
    // int arithmetic, so an int counter passes 16,777,216.
    struct Row {
        bool intTarget;
        bool add;
        double start;
        float value;
        double expected;
    };
    const Row rows[] = {
        {false, true, 1.5, 0.25f, 1.75},   {false, false, 1.5, 0.25f, 1.25},  {false, false, 3.0, 0.5f, 2.5},
        {true, true, 1, 0.7f, 1},          {true, false, 3, 0.5f, 3},         {true, true, 16777217, 1.0f, 16777218},
        {true, true, 2147483647, 1.0f, -2147483648.0}, {true, false, 10, -2.9f, 12},
    };
    for (const Row& row : rows) {
        JitRunner runner;
        CompiledFunction* fn = runner.function();
        int32_t i = static_cast<int32_t>(row.start);
        float f = static_cast<float>(row.start);
        float value = row.value;
        runner.emit(JIT_STK_FLOAT_LEAF, {A(&value)});
        if (row.intTarget) {
            runner.emit(row.add ? JIT_ADD_INT_VAR : JIT_SUB_INT_VAR, {A(&fn->intConvertCell), A(&i)});
        } else {
            runner.emit(row.add ? JIT_ADD_FLOAT_VAR : JIT_SUB_FLOAT_VAR, {A(&f)});
        }
        runner.run();
        if (row.intTarget) {
            EXPECT_EQ(i, static_cast<int32_t>(row.expected)) << row.start << (row.add ? " += " : " -= ") << row.value;
        } else {
            EXPECT_EQ(f, static_cast<float>(row.expected)) << row.start << (row.add ? " += " : " -= ") << row.value;
        }
    }
}

} // namespace
