#include "script/run/assign_handlers.h"

#include <gtest/gtest.h>

#include "../exec_fixture.h"
#include "script/compile/handler_select.h"
#include "script/compile/struct_type.h"

namespace {

using namespace exec_test;

class Handlers : public ExecTest {
protected:
    // Runs row `row` once on a line with the given target, value and operator text.
    void run(int32_t row, ExprNode* target, ExprNode* value)
    {
        SourceLine l = assignLine(statementHandlerTable[row], target, value);
        l.ownerFunction = f;
        l.handler(&l);
        freeExprTree(l.tree);
        freeExprTree(l.tree3);
    }
};

TEST_F(Handlers, PlainRowsConvertAndComputeIntsInInt)
{
    makeIntLocal(f, 0);
    makeFloatLocal(f, 1);
    run(0, intVar(f, 0), floatConst(2.9f));
    EXPECT_EQ(local(0).intValue, 2);
    run(0, intVar(f, 0), floatConst(-2.9f));
    EXPECT_EQ(local(0).intValue, -2);
    local(0).intValue = 16777217;
    run(3, intVar(f, 0), intConst(1));
    EXPECT_EQ(local(0).intValue, 16777218);
    local(0).intValue = INT32_MAX;
    run(11, intVar(f, 0), nullptr);
    EXPECT_EQ(local(0).intValue, INT32_MIN);
    run(14, intVar(f, 0), nullptr);
    EXPECT_EQ(local(0).intValue, INT32_MAX);
    local(0).intValue = 1;
    run(6, intVar(f, 0), floatConst(0.5f));
    EXPECT_EQ(local(0).intValue, 0);
    local(1).floatValue = 1.0f;
    run(4, floatVar(f, 1), floatConst(0.25f));
    run(7, floatVar(f, 1), floatConst(2.0f));
    run(12, floatVar(f, 1), nullptr);
    EXPECT_FLOAT_EQ(local(1).floatValue, 0.25f);
}

TEST_F(Handlers, ElementTargetsAgreeAcrossValueForms)
{
    // "-= 0.5" on an int element holding 1 gives 0 whether the value comes from a tree, from
    // generated code or from a float leaf: the tree form is the reference.
    makeIntArray(f, 0, 2);
    makeFloatLocal(f, 1, 0.5f);
    local(0).intData[1] = 1;
    run(8, element(20, 0, intConst(1)), floatConst(0.5f));
    EXPECT_EQ(local(0).intData[1], 0);
    local(0).intData[1] = 1;
    run(60, element(20, 0, intConst(1)), floatVar(f, 1));
    EXPECT_EQ(local(0).intData[1], 0);
    makeText(f, 2, 4, "abc");
    run(2, element(25, 2, intConst(0)), intConst(300));
    EXPECT_EQ(static_cast<uint8_t>(local(2).text[0]), 44);
    makeIntLocal(f, 3, 300);
    run(32, element(25, 2, intVar(f, 3)), intVar(f, 3));  // index leaf 300: outside
    EXPECT_STREQ(runtimeErrorMessage(), "Indices are overpassing array boundary.");
    clearRuntimeError();
    local(3).intValue = 1;
    run(33, element(20, 0, intVar(f, 3)), intVar(f, 3));
    EXPECT_EQ(local(0).intData[1], 1);
}

int32_t YUB_MSABI indexTwo()
{
    return 2;
}
CompiledFunction* resultOwner = nullptr;
int32_t YUB_MSABI valueCode()
{
    resultOwner->floatTemps[0] = 4.75f;
    return 0;
}

TEST_F(Handlers, GeneratedValueAndIndexCode)
{
    resultOwner = f;
    makeFloatArray(f, 0, 3);
    makeStruct(f, 1, 0, 3);
    makeIntLocal(f, 2, 3);
    SourceLine l = assignLine(statementHandlerTable[22], element(38, 0, intConst(0)), nullptr);
    l.ownerFunction = f;
    l.jitCode = reinterpret_cast<uint8_t*>(&valueCode);
    l.jitCode2 = reinterpret_cast<uint8_t*>(&indexTwo);
    l.handler(&l);
    EXPECT_FLOAT_EQ(local(0).floatData[2], 4.75f);
    l.handler = statementHandlerTable[46];
    l.handler(&l);
    EXPECT_FLOAT_EQ(local(0).floatData[2], 9.5f);
    freeExprTree(l.tree3);

    // Struct member y of element k from the index code.
    l.tree3 = element(49, 1, nullptr);
    l.tree3->member = 1;
    l.handler = statementHandlerTable[63];
    l.handler(&l);
    EXPECT_FLOAT_EQ(local(1).floatData[2 * 3 + 1], 4.75f);
    l.tree = intVar(f, 2);
    l.handler = statementHandlerTable[71];
    l.handler(&l);
    EXPECT_FLOAT_EQ(local(1).floatData[2 * 3 + 1], 7.75f);
    freeExprTree(l.tree);
    freeExprTree(l.tree3);
}

TEST_F(Handlers, TextAssignmentMakesOrDropsTheBuffer)
{
    makeText(f, 0, 8, "x");
    SourceLine l{};
    l.type = TYPE_OPERATION;
    l.ownerFunction = f;
    l.handler = statementHandlerTable[10];
    const std::string target = code('V', 0);
    l.operand = heapText(target);
    l.value = heapText("malloc(60+4)");
    l.handler(&l);
    ASSERT_NE(local(0).text, nullptr);
    EXPECT_EQ(local(0).count, 64);
    EXPECT_EQ(local(0).text[63], '\0');
    for (const char* value : {"mall", "calloc(5)", "malloc(0)", "malloc(0-3)", "malloc(999999999)"}) {
        std::free(l.value);
        l.value = heapText(value);
        l.handler(&l);
        EXPECT_EQ(local(0).text, nullptr) << value;
        EXPECT_EQ(local(0).count, 0) << value;
    }
    std::free(l.operand);
    std::free(l.value);
}

TEST_F(Handlers, RowsOutsideTheTableHaveNoHandler)
{
    EXPECT_EQ(statementHandlerForRow(80), nullptr);
    EXPECT_EQ(statementHandlerForRow(-1), nullptr);
    EXPECT_EQ(statementHandlerForRow(79), statementHandlerTable[79]);
    bytecodeTier.store(1);
    EXPECT_EQ(statementHandlerForRow(26), nullptr);
    EXPECT_EQ(statementHandlerForRow(17), statementHandlerTable[CODE_HANDLER_ROWS + 17]);
    EXPECT_EQ(statementHandlerForRow(5), statementHandlerTable[5]);
    bytecodeTier.store(0);
}

class Selection : public ExecTest {
protected:
    // Selects the row of a line; the trees are released afterwards.
    int32_t select(const char* op, ExprNode* target, ExprNode* value, bool code = false, bool indexCode = false,
                   bool structFlag = false)
    {
        SourceLine l{};
        l.type = TYPE_OPERATION;
        l.expression = heapText(op);
        l.tree3 = target;
        l.tree = value;
        l.jitCode = code ? reinterpret_cast<uint8_t*>(&indexTwo) : nullptr;
        l.jitCode2 = indexCode ? reinterpret_cast<uint8_t*>(&indexTwo) : nullptr;
        l.codeFlag = structFlag ? 1 : 0;
        l.handlerRow = 99;
        selectAssignmentHandler(f, &l);
        EXPECT_EQ(l.ownerFunction, f);
        std::free(l.expression);
        freeExprTree(l.tree);
        freeExprTree(l.tree3);
        return l.handlerRow;
    }
    ExprNode* member(uint8_t kind)
    {
        ExprNode* n = element(kind, 0, intConst(0));
        return n;
    }
};

TEST_F(Selection, RowsFromOperatorTargetValueAndCode)
{
    makeIntLocal(f, 0);
    makeFloatLocal(f, 1);
    makeIntLocal(f, 2);
    EXPECT_EQ(select("=", intVar(f, 0), binary(1, intVar(f, 0), intConst(1))), 0);
    EXPECT_EQ(select("=", intVar(f, 0), binary(1, intVar(f, 0), intConst(1)), true), 17);
    EXPECT_EQ(select("=", element(20, 0, intVar(f, 2)), floatVar(f, 1), true, true), 36);
    EXPECT_EQ(select("+=", member(49), floatVar(f, 1), false, true), 77);
    EXPECT_EQ(select("++", floatVar(f, 1), nullptr), 12);
    EXPECT_EQ(select("=", intVar(f, 0), intConst(1), false, false, true), 9);
    EXPECT_EQ(select("=", element(20, 0, intConst(1)), nullptr, false, false, true), 9);
    EXPECT_EQ(select("=", element(20, 0, intConst(1)), nullptr), 10);
    EXPECT_EQ(select("=", element(25, 0, intVar(f, 2)), binary(1, intConst(1), intConst(2)), true, false), 23);
    EXPECT_EQ(select("=", element(38, 0, intConst(1)), binary(1, intConst(1), intConst(2)), true, true), 22);
    EXPECT_EQ(select("-=", element(20, 0, intConst(1)), intVar(f, 2), false, true), 54);
    EXPECT_EQ(select("-=", element(20, 0, intConst(1)), intVar(f, 2)), 8);
    EXPECT_EQ(select("-=", intVar(f, 0), intVar(f, 2), true), 41);
    EXPECT_EQ(select("=", member(44), intVar(f, 2), true, true), 62);
    EXPECT_EQ(select("-=", member(48), intVar(f, 2), false, true), 72);
    EXPECT_EQ(select("--", member(48), nullptr, false, true), 16);
    EXPECT_EQ(select("*", intVar(f, 0), intConst(1)), 99);  // no operator: unchanged
    EXPECT_EQ(select("+=", element(20, 0, intConst(1)), binary(1, intConst(1), intConst(2)), false, true), 99);

    bytecodeTier.store(1);
    EXPECT_EQ(select("++", floatVar(f, 1), nullptr), 12);
    EXPECT_EQ(select("-=", intVar(f, 0), intConst(1)), 6);
    bytecodeTier.store(0);
}

TEST_F(Selection, FastCallArguments)
{
    CompiledFunction* callee = addNative("callee");
    callee->nativeMode = NATIVE_INT;
    callee->params[0].kind = VAR_FLOAT;
    callee->params[1].kind = VAR_STRUCT;
    makeFloatLocal(f, 0);
    auto maths = [&](const char* letter) {
        ExprNode* n = createExprNode();
        n->kind = 14;
        n->text = heapText(letter);
        n->next = floatVar(f, 0);
        return n;
    };
    auto arguments = [&](ExprNode* value, const char* structText) {
        ExprNode* head = call(0, {value, nullptr});
        ExprNode* list = head->next;
        head->next = nullptr;
        freeExprTree(head);
        list->next->text = heapText(structText);
        return list;
    };
    const std::string localStruct = code('V', 1);
    const std::string element = code('V', 1, ":(1)");
    const std::string parameter = code('P', 1);
    struct Case {
        const char* letter;
        const std::string* structArgument;
        bool fast;
    };
    for (const Case c : {Case{"S", &localStruct, false}, Case{"W", &localStruct, true}, Case{"U", &localStruct, true},
                         Case{"W", &element, false}, Case{"W", &parameter, false}}) {
        ExprNode* list = arguments(maths(c.letter), c.structArgument->c_str());
        EXPECT_EQ(argumentsAllowFastCall(f, callee, list), c.fast) << c.letter << " " << c.structArgument->size();
        freeExprTree(list);
    }
    callee->variadic = 1;
    EXPECT_FALSE(argumentsAllowFastCall(f, callee, nullptr));
}

TEST_F(Selection, ArgumentTreeScan)
{
    makeIntArray(f, 0, 3);
    ExprNode* tree = binary(1, element(20, 0, binary(3, intConst(1), intConst(2))), intConst(3));
    f->inlinable = 1;
    scanArgumentTree(f, 0, tree);
    EXPECT_EQ(f->inlinable, 1);
    freeExprTree(tree);
    tree = binary(2, intConst(1), nullptr);
    tree->next = binary(1, intConst(2), element(28, 0, intConst(0)));  // a string character at the end
    scanArgumentTree(f, 0, tree);
    EXPECT_EQ(f->inlinable, 0);
    freeExprTree(tree);
}

}  // namespace
