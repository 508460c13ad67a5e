/*
 * Checks how values are written into script variables through two kinds of target: expression
 * trees and coded reference strings. Each test makes locals or tables on the function f, stores
 * through one or both kinds and reads the storage back directly. The stores convert to the type of
 * the target, and an index outside the storage skips the write and sets the runtime error. That
 * error outlives the call, so tests clear it before they check for a new one or for none. Trees
 * built here are freed by the test that built them.
 */
#include "script/run/stores.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../exec_fixture.h"
#include "script/compile/struct_type.h"

namespace {

using namespace exec_test;

using Stores = ExecTest;

TEST_F(Stores, ConversionsTruncateWrapAndMapBadFloatsToIntMin)
{
    EXPECT_EQ(scriptFloatToInt(2.9f), 2);
    EXPECT_EQ(scriptFloatToInt(-2.9f), -2);
    // NaN and values beyond the int range, such as 3e9, give INT32_MIN. The next line gets the
    // same result as an exact conversion, so the result alone does not tell a bad float from a
    // real minimum.
    EXPECT_EQ(scriptFloatToInt(std::nanf("")), INT32_MIN);
    EXPECT_EQ(scriptFloatToInt(3e9f), INT32_MIN);
    EXPECT_EQ(scriptFloatToInt(-2147483648.0f), INT32_MIN);
    // 16777217 is 2^24 + 1, which a float cannot hold: adding in float would give 16777216. The
    // exact result shows that the int keeps its precision.
    EXPECT_EQ(scriptIntAddFloat(16777217, 1.0f), 16777218);
    EXPECT_EQ(scriptIntAddFloat(INT32_MAX, 1.0f), INT32_MIN);
    // The sum is truncated, not the float operand: 1 - 0.5 is 0.5 and gives 0, and -3 + 0.5 is
    // -2.5 and gives -2. Truncating the operand first would leave 1 and -3.
    EXPECT_EQ(scriptIntAddFloat(1, -0.5f), 0);
    EXPECT_EQ(scriptIntAddFloat(1, 0.5f), 1);
    EXPECT_EQ(scriptIntAddFloat(-3, 0.5f), -2);
}

TEST_F(Stores, TreeTargetsStoreAndAddWithConversions)
{
    makeIntLocal(f, 0, 0);
    makeFloatLocal(f, 1, 0.0f);
    makeText(f, 2, 4, "abc");
    ExprNode* i = intVar(f, 0);
    ExprNode* x = floatVar(f, 1);
    ExprNode* c = element(25, 2, intConst(1));
    storeFloatToTarget(f, 2.9f, i);
    EXPECT_EQ(local(0).intValue, 2);
    storeFloatToTarget(f, -2.9f, i);
    EXPECT_EQ(local(0).intValue, -2);
    storeIntToTarget(f, 7, x);
    EXPECT_FLOAT_EQ(local(1).floatValue, 7.0f);
    storeIntToTarget(f, 1, i);
    // Each addition truncates 1.5 back to 1, so two halves never add up to a whole in an int
    // variable.
    addFloatToTarget(f, 0.5f, i);
    addFloatToTarget(f, 0.5f, i);
    EXPECT_EQ(local(0).intValue, 1);
    // A character keeps the low byte: 300 - 256 is 44. The addition below then makes 44 + 250 =
    // 294, which is stored as 38.
    storeFloatToTarget(f, 300.0f, c);
    EXPECT_EQ(static_cast<uint8_t>(local(2).text[1]), 44);
    addFloatToTarget(f, 250.0f, c);
    EXPECT_EQ(static_cast<uint8_t>(local(2).text[1]), 38);
    for (ExprNode* n : {i, x, c}) {
        freeExprTree(n);
    }
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
}

TEST_F(Stores, StoresOutsideTheStorageAreSkippedAndReported)
{
    makeIntArray(f, 0, 3);
    makeText(f, 1, 4, "abc");
    makeStruct(f, 2, 0, 2);
    // The kinds match the storage they are used on: 20 for the int array, 25 for the text and 49
    // for the struct elements.
    struct Case {
        uint8_t kind;
        int32_t variable;
        int32_t index;
    };
    // The indices are the first one past each end, plus -1. For the text the limit is its 4-byte
    // buffer, not its 3 letters, so 4 is the first bad index.
    for (const Case c : {Case{20, 0, 3}, Case{20, 0, -1}, Case{25, 1, 4}, Case{49, 2, 2}}) {
        // Cleared in each round, so an error left by the previous case cannot satisfy the check.
        clearRuntimeError();
        ExprNode* target = element(c.kind, c.variable, intConst(c.index));
        storeFloatToTarget(f, 9.0f, target);
        EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.") << int(c.kind) << " " << c.index;
        freeExprTree(target);
    }
    EXPECT_EQ(local(0).intData[0] + local(0).intData[1] + local(0).intData[2], 0);
    EXPECT_STREQ(local(1).text, "abc");
    clearRuntimeError();
    // Index 2 is the last valid one. It shows that the check does not refuse the edge itself and
    // that a good store leaves no error.
    ExprNode* inside = element(20, 0, intConst(2));
    addFloatToTarget(f, 4.0f, inside);
    EXPECT_EQ(local(0).intData[2], 4);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    freeExprTree(inside);
}

TEST_F(Stores, StructFieldsThroughTreesAndCodedReferences)
{
    makeStruct(f, 0, 0, 4);  // four vectors
    ExprNode* y = element(49, 0, intConst(3));
    y->member = 1;
    storeFloatToTarget(f, 2.5f, y);
    // An element is three floats, so member 1 of element 3 is word 3 * 3 + 1 = 10.
    EXPECT_FLOAT_EQ(local(0).floatData[3 * 3 + 1], 2.5f);
    freeExprTree(y);

    storeFloatToCodedRef(f, (code('V', 0, ":(3)") + memberCode(2)).c_str(), 6.5f);
    EXPECT_FLOAT_EQ(local(0).floatData[3 * 3 + 2], 6.5f);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    for (const char* index : {":(4)", ":(-1)"}) {
        clearRuntimeError();
        storeFloatToCodedRef(f, (code('V', 0, index) + memberCode(0)).c_str(), 1.0f);
        EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.") << index;
    }
    const float words[3] = {1.0f, 2.0f, 3.0f};
    clearRuntimeError();
    // Element 1 starts at word 3, so the three words fill 3 to 5 and the last of them lands in
    // word 5.
    copyWordsToCodedRef(f, (code('V', 0, ":(1)") + memberCode(0)).c_str(), words, 3);
    EXPECT_FLOAT_EQ(local(0).floatData[5], 3.0f);
    // The copy would cover words 10 to 12, but four vectors end at word 11. Nothing is copied, not
    // even the part that fits: word 10 keeps 2.5 from the first store.
    copyWordsToCodedRef(f, (code('V', 0, ":(3)") + memberCode(1)).c_str(), words, 3);  // runs past the end
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    EXPECT_FLOAT_EQ(local(0).floatData[3 * 3 + 1], 2.5f);
}

TEST_F(Stores, CodedReferenceScalarsElementsAndCharacters)
{
    makeIntLocal(f, 0);
    makeFloatLocal(f, 1);
    makeFloatArray(f, 2, 3);
    makeText(f, 3, 8, "hello");
    storeFloatToCodedRef(f, code('V', 0).c_str(), -7.9f);
    EXPECT_EQ(local(0).intValue, -7);
    storeIntToCodedRef(f, code('V', 1).c_str(), 3);
    EXPECT_FLOAT_EQ(local(1).floatValue, 3.0f);
    // The index inside the reference is an expression worked out at the store: 1+1 selects element
    // 2.
    storeFloatToCodedRef(f, code('V', 2, ":(1+1)").c_str(), 1.25f);
    EXPECT_FLOAT_EQ(local(2).floatData[2], 1.25f);
    // Only the low byte is kept, so the added 256 disappears and 'j' replaces the 'h'.
    storeIntToCodedRef(f, code('V', 3, ":(0)").c_str(), 'j' + 256);
    EXPECT_STREQ(local(3).text, "jello");
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    storeIntToCodedRef(f, code('V', 3, ":(8)").c_str(), 'x');
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    storeIntToCodedRef(f, "Z\x80", 1);  // unknown letter: nothing
}

TEST_F(Stores, ByteOperatorsOnStringFieldCharacters)
{
    // A struct type with one 8-byte string field.
    StructType& type = p->structTypes[p->structTypeCount];
    initStructType(&type);
    type.count = 1;
    type.fieldKind[0] = FIELD_CHARS;
    type.elements[0] = 8;
    type.offsetWords[0] = 0;
    type.sizeBytes = 8;
    // The type is filled in at the current count before the count grows, and the old count is its
    // index. makeStruct comes after this because it is given that index.
    const int32_t typeIndex = p->structTypeCount++;
    makeStruct(f, 0, typeIndex, 1);
    // Read as unsigned bytes so that values above 127 compare the same whether char is signed or
    // not.
    auto* bytes = reinterpret_cast<uint8_t*>(local(0).intData);
    bytes[2] = 10;
    ExprNode* target = element(59, 0, nullptr);
    // The second index picks the character inside the field; the element index is left null, and
    // the writes land in the only element.
    target->secondIndex = intConst(2);
    applyByteOpToTarget(f, 5.0f, "+=", target);
    EXPECT_EQ(bytes[2], 15);
    // 15 - 20 is -5, which wraps to 251 in a byte. The "*=" that follows is not among the
    // operators applied here and leaves the byte alone.
    applyByteOpToTarget(f, 20.0f, "-=", target);
    EXPECT_EQ(bytes[2], 251);
    applyByteOpToTarget(f, 3.0f, "*=", target);
    EXPECT_EQ(bytes[2], 251);
    applyByteOpToTarget(f, 65.0f, "=", target);
    EXPECT_EQ(bytes[2], 65);
    addFloatToTarget(f, 1.0f, target);  // string fields take no additions
    EXPECT_EQ(bytes[2], 65);
    freeExprTree(target);
    // An index after the member code addresses a character, so the result points into the field
    // itself rather than at a copy.
    EXPECT_EQ(reinterpret_cast<uint8_t*>(textOfCodedRef(f, (code('V', 0) + memberCode(0) + ":(2)").c_str())), bytes + 2);
}

TEST_F(Stores, TextBuffersOfCodes)
{
    makeText(f, 0, 8, "old");
    char* fresh = static_cast<char*>(std::calloc(16, 1));
    // The variable takes over fresh itself, not a copy, so the test must not free it afterwards.
    setStringBufferOfCode(f, code('V', 0).c_str(), fresh, 16);  // the old buffer is released
    EXPECT_EQ(local(0).text, fresh);
    EXPECT_EQ(local(0).count, 16);
    EXPECT_EQ(textOfCodedRef(f, code('V', 0).c_str()), fresh);
    // With no built-in or host tables set up, this code leads to no text variable: the call
    // changes nothing, and local 0 keeps its buffer.
    setStringBufferOfCode(f, code('T', 3).c_str(), nullptr, 0);
    EXPECT_EQ(textOfCodedRef(f, code('C', 0).c_str()), nullptr);
    EXPECT_EQ(local(0).text, fresh);
}

TEST_F(Stores, HostValuesAndConstantRows)
{
    HostValueRow hosts[3] = {{1, "a"}, {2, "b"}, {-1, nullptr}};
    int32_t cells[2] = {};
    f->hostTable = hosts;
    f->hostInts = cells;
    // Both views cover the same cells. The first field of a row decides which is used: 1 stores
    // 3.7 as the int 3, and 2 stores it as a float.
    f->hostFloats = reinterpret_cast<float*>(cells);
    f->hostValueCount = 2;
    storeFloatToCodedRef(f, code('C', 0).c_str(), 3.7f);
    storeFloatToCodedRef(f, code('C', 1).c_str(), 3.7f);
    // Index 2 is the closing row, outside the count of 2, so this store must not touch memory
    // behind the cells.
    storeFloatToCodedRef(f, code('C', 2).c_str(), 3.7f);
    EXPECT_EQ(cells[0], 3);
    EXPECT_FLOAT_EQ(reinterpret_cast<float*>(cells)[1], 3.7f);
    ExprNode* hostNode = createExprNode();
    hostNode->kind = 10;
    hostNode->index = 0;
    addFloatToTarget(f, 2.0f, hostNode);
    EXPECT_EQ(cells[0], 5);
    freeExprTree(hostNode);

    int32_t row1 = 0;
    int32_t table[4] = {};
    BuiltinRow rows[4] = {};
    // The number after 'T' is the row index, so row 0 stays empty and the two rows sit at 1 and 2.
    rows[1] = BuiltinRow{BUILTIN_INT, "i", &row1, nullptr, nullptr, nullptr, nullptr};
    rows[2] = BuiltinRow{BUILTIN_INT_ARRAY, "t", table, nullptr, nullptr, nullptr, nullptr};
    rows[3].kind = BUILTIN_END;
    f->builtinRows = rows;
    // The store asks this hook for the length of a row. With 4 for the array, index 3 is the last
    // valid one and 4 is refused.
    builtinRowElements = [](const BuiltinRow* row) { return row->kind == BUILTIN_INT_ARRAY ? 4 : 1; };
    storeFloatToCodedRef(f, code('T', 1).c_str(), 8.8f);
    storeIntToCodedRef(f, code('T', 2, ":(3)").c_str(), 6);
    EXPECT_EQ(row1, 8);
    EXPECT_EQ(table[3], 6);
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    storeIntToCodedRef(f, code('T', 2, ":(4)").c_str(), 6);
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    // The tables are locals of this test while f belongs to the fixture, so the pointers are
    // cleared before they would dangle.
    f->builtinRows = nullptr;
    f->hostTable = nullptr;
    f->hostInts = nullptr;
    f->hostFloats = nullptr;
}

}  // namespace
