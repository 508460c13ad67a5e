/*
 * Runs executor code on programs that are put together by hand, without the compiler. SetUp points
 * the global executorHooks at the stub functions, which evaluate trees, bind arguments and save or
 * restore recursion frames; TearDown puts the earlier hooks back. Tests add functions to the
 * program's table, give them locals and lines, and build trees whose nodes the stubs read through
 * leaf pointers or by kind number. The node builders and the stubs must therefore agree on the
 * kind numbers and on which link holds what.
 */
#pragma once

// A program with hand-built functions, lines and trees for the executor, handler, store and
// coded-text tests, and small stand-ins for the tree evaluators and call binding that the
// expression layer provides in the product.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "program_fixture.h"
#include "script/expressions/expr_node.h"
#include "script/run/executor.h"
#include "script/run/runtime_error.h"
#include "script/run/stores.h"
#include "script/run/tree_eval.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace exec_test {

// Copies by length and not up to a terminator, so a zero byte inside the text, as code('T', 0)
// makes, is kept. The block comes from malloc and belongs to the caller.
inline char* heapText(const std::string& text)
{
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// A coded variable code: letter and 128 + index, then `rest`.
inline std::string code(char letter, int32_t index, const std::string& rest = "")
{
    // The letter 'T' takes its index as a plain byte: code('T', 3) ends in byte 3, while code('A',
    // 3) ends in byte 131. Other letters need an index of 0 to 127 to fit the byte.
    std::string text(1, letter);
    text += static_cast<char>(letter == 'T' ? index : 128 + index);
    return text + rest;
}

inline std::string memberCode(int32_t m)
{
    // Member 2 gives '~' followed by byte 130.
    std::string text(1, '~');
    text += static_cast<char>(128 + m);
    return text;
}

// Declared ahead because the two evaluators call each other: the int one hands unknown kinds to
// the float one, which hands element kinds back.
float stubTreeFloat(CompiledFunction* function, ExprNode* node);

// Leaves are looked at before the kind, so constants and plain variables need no case in the
// switch. A null node counts as 0.
inline int32_t stubTreeInt(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr) {
        return 0;
    }
    if (node->intLeaf != nullptr) {
        return *node->intLeaf;
    }
    if (node->floatLeaf != nullptr) {
        return scriptFloatToInt(*node->floatLeaf);
    }
    // Operands are turned into ints before the operation, so a sum of float leaves can differ from
    // the float evaluator's sum converted afterwards.
    switch (node->kind) {
    case 1:
        return scriptWrapAdd(stubTreeInt(function, node->left), stubTreeInt(function, node->right));
    case 3:
        return stubTreeInt(function, node->left) * stubTreeInt(function, node->right);
    case 11: {
        CompiledFunction* callee = functionTableEntry(function, node->index);
        // Arguments must be in the callee's parameters before it runs. They are evaluated in the
        // calling function, whose variables they refer to.
        if (node->next != nullptr && executorHooks.bindCallArguments != nullptr) {
            executorHooks.bindCallArguments(function, callee, node->next);
        }
        return runScriptFunction(callee, function->callerHostValues, node->text);
    }
    case 20:
    case 21:
    case 23: {
        // The index tree hangs on next. A null cell reads as 0 instead of being followed.
        const int32_t* cell = scriptIntElement(scriptNodeVariable(function, node), stubTreeInt(function, node->next));
        return cell != nullptr ? *cell : 0;
    }
    default:
        // Element kinds never get here, which keeps the two evaluators from calling each other
        // without end.
        return scriptFloatToInt(stubTreeFloat(function, node));
    }
}

// Works in float from the leaves up: kind 1 over the constants 2 and 0.5 gives 2.5.
inline float stubTreeFloat(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr) {
        return 0.0f;
    }
    if (node->intLeaf != nullptr) {
        return static_cast<float>(*node->intLeaf);
    }
    if (node->floatLeaf != nullptr) {
        return *node->floatLeaf;
    }
    switch (node->kind) {
    case 1:
        return stubTreeFloat(function, node->left) + stubTreeFloat(function, node->right);
    case 3:
        return stubTreeFloat(function, node->left) * stubTreeFloat(function, node->right);
    // Same steps as the int version, but the callee's result is fetched as a float.
    case 11: {
        CompiledFunction* callee = functionTableEntry(function, node->index);
        if (node->next != nullptr && executorHooks.bindCallArguments != nullptr) {
            executorHooks.bindCallArguments(function, callee, node->next);
        }
        return runScriptFunctionFloat(callee, function->callerHostValues, node->text);
    }
    case 20:
    case 21:
    case 23:
        // Elements are read as int cells and then widened, so this path is meant for int data.
        return static_cast<float>(stubTreeInt(function, node));
    default:
        return 0.0f;
    }
}

inline bool stubCondition(CompiledFunction* function, ExprNode* node)
{
    if (node == nullptr) {
        return false;
    }
    // Kinds 30 and 31 stop early like && and ||: when the left side decides, calls in the right
    // tree do not run.
    if (node->kind == 30) {
        return stubCondition(function, node->left) && stubCondition(function, node->right);
    }
    if (node->kind == 31) {
        return stubCondition(function, node->left) || stubCondition(function, node->right);
    }
    // Both sides are compared as floats even when they hold ints, so large neighbours can look
    // equal: 16777217 becomes 16777216.
    const float l = stubTreeFloat(function, node->left);
    const float r = stubTreeFloat(function, node->right);
    switch (node->kind) {
    case 32: return l == r;
    case 33: return l >= r;
    case 34: return l <= r;
    case 35: return l > r;
    case 36: return l < r;
    case 37: return l != r;
    default: return false;
    }
}

// Argument i's value goes to parameter i as its kind asks.
inline void stubBind(CompiledFunction* caller, CompiledFunction* callee, ExprNode* arguments)
{
    // Both fields of the parameter are written whatever its kind, and the int is derived from the
    // float. Arguments past SCRIPT_PARAM_COUNT are dropped, and the callee's paramCount is not
    // touched. The value sits in right and the chain runs through next, as call() builds it.
    int32_t k = 0;
    for (ExprNode* a = arguments; a != nullptr && k < SCRIPT_PARAM_COUNT; a = a->next, ++k) {
        const float v = stubTreeFloat(caller, a->right);
        callee->params[k].floatValue = v;
        callee->params[k].intValue = scriptFloatToInt(v);
    }
}

// Saves the scalar values of the locals and the parameter records of one self-call level.
inline bool stubPush(CompiledFunction* f)
{
    // Frames lie one after another in a flat array. With 16 locals at depth 2, local 3 goes to
    // slot 3 + 16 * 2 = 35. The recursion arrays must already have room for this level, since
    // nothing is allocated here.
    const int32_t d = f->recursionDepth;
    for (int32_t i = 0; i < f->localCount; ++i) {
        f->recursionLocals[i + f->localCount * d].intValue = f->locals[i].intValue;
        f->recursionLocals[i + f->localCount * d].floatValue = f->locals[i].floatValue;
    }
    for (int32_t i = 0; i < f->paramCount; ++i) {
        f->recursionParams[i + f->paramCount * d].intValue = f->params[i].intValue;
        f->recursionParams[i + f->paramCount * d].floatValue = f->params[i].floatValue;
    }
    // Raised after the copy, so the depth is both the number of saved frames and the next free
    // one.
    ++f->recursionDepth;
    return true;
}

inline bool stubPop(CompiledFunction* f)
{
    // With no saved frame the function is left as it is and the caller is told by false.
    if (f->recursionDepth == 0) {
        return false;
    }
    // Lowered first, so d names the frame that stubPush filled last. The local and parameter
    // counts must be the same as at the push, or the offsets would point into another frame.
    const int32_t d = --f->recursionDepth;
    for (int32_t i = 0; i < f->localCount; ++i) {
        f->locals[i].intValue = f->recursionLocals[i + f->localCount * d].intValue;
        f->locals[i].floatValue = f->recursionLocals[i + f->localCount * d].floatValue;
    }
    for (int32_t i = 0; i < f->paramCount; ++i) {
        f->params[i].intValue = f->recursionParams[i + f->paramCount * d].intValue;
        f->params[i].floatValue = f->recursionParams[i + f->paramCount * d].floatValue;
    }
    return true;
}

// Gives each test a fresh program with one function f; more functions come from addFunction and
// addNative.
class ExecTest : public ::testing::Test {
public:
    // The leaf points at the node's own index field, so the evaluators read the constant without
    // knowing kind 12. A node copied by value would still point into the old one.
    static ExprNode* intConst(int32_t v)
    {
        ExprNode* n = createExprNode();
        n->kind = 12;
        n->index = v;
        n->intLeaf = &n->index;
        return n;
    }
    static ExprNode* floatConst(float v)
    {
        ExprNode* n = createExprNode();
        n->kind = 13;
        n->floatConst = v;
        n->floatLeaf = &n->floatConst;
        return n;
    }

protected:
    void SetUp() override
    {
        // All four globals are saved, including the three that SetUp does not replace, so a test
        // may set them freely and TearDown undoes it.
        saved = executorHooks;
        savedStringHook = treeStringFunctionHook;
        savedPixelHook = treePixelHook;
        savedRowElements = builtinRowElements;
        executorHooks.evalTreeInt = stubTreeInt;
        executorHooks.evalTreeFloat = stubTreeFloat;
        executorHooks.evalCondition = stubCondition;
        executorHooks.bindCallArguments = stubBind;
        executorHooks.bindSelfCallArguments = stubBind;
        executorHooks.pushLocalsFrame = stubPush;
        executorHooks.popLocalsFrame = stubPop;
        // Cleared here and again in TearDown, so an error raised in one test is not seen by the
        // next.
        clearRuntimeError();
        f = addFunction("f", 16);
    }
    void TearDown() override
    {
        executorHooks = saved;
        treeStringFunctionHook = savedStringHook;
        treePixelHook = savedPixelHook;
        builtinRowElements = savedRowElements;
        clearRuntimeError();
    }

    CompiledFunction* addFunction(const char* name, int32_t localCount)
    {
        CompiledFunction* fn = appendScriptFunction(p, name);
        // The array has the full limit whatever localCount says, so a test can raise the count
        // later without a new allocation, and pointers taken by intVar and floatVar stay valid.
        fn->locals = new ScriptVariable[SCRIPT_VARIABLE_LIMIT];
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&fn->locals[i]);
        }
        fn->localCount = localCount;
        fn->program = p;
        // This is the program's own table and not a copy, so functions added later can be called
        // from earlier ones.
        fn->functionTable = p->functionIndex;
        fn->globals = p->globals;
        fn->structTypes = p->structTypes;
        // Held by address, so struct types added later are counted too.
        fn->structTypeCount = &p->structTypeCount;
        fn->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
        fn->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
        fn->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
        fn->spareTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_SPARE_TEMPS, 1));
        // The position taken here is the number that indexOf finds and call() expects.
        p->functionIndex[p->functionIndexCount++] = fn;
        return fn;
    }

    // A native function row standing in the function table.
    CompiledFunction* addNative(const char* name)
    {
        // Gets no locals, temporaries or lines, and no handler or native mode: the test fills in
        // what its row needs.
        CompiledFunction* fn = appendScriptFunction(p, name);
        fn->program = p;
        fn->functionTable = p->functionIndex;
        p->functionIndex[p->functionIndexCount++] = fn;
        return fn;
    }

    // Searches the whole table and not just the used part; -1 means the function was never
    // entered.
    static int32_t indexOf(const CompiledFunction* fn)
    {
        for (int32_t i = 0; i < SCRIPT_FUNCTION_LIMIT; ++i) {
            if (fn->functionTable[i] == fn) {
                return i;
            }
        }
        return -1;
    }

    static void setLines(CompiledFunction* fn, const std::vector<SourceLine>& lines)
    {
        fn->lines = new SourceLine[lines.size()];
        for (size_t i = 0; i < lines.size(); ++i) {
            fn->lines[i] = lines[i];
            // The owner is set on the stored copy, so line() and assignLine() need not know the
            // function. Trees are shared with the caller's lines, as the copy takes just their
            // pointers.
            fn->lines[i].ownerFunction = fn;
        }
        fn->lineCount = static_cast<int32_t>(lines.size());
    }

    static SourceLine line(uint8_t type, ExprNode* tree = nullptr, int32_t jump = 0)
    {
        SourceLine l{};
        l.type = type;
        l.tree = tree;
        l.jumpTarget = jump;
        return l;
    }

    // An assignment line through a handler row.
    static SourceLine assignLine(StatementHandler handler, ExprNode* target, ExprNode* value)
    {
        // The value goes to tree and the target to tree3, which is where a handler given here has
        // to look for them.
        SourceLine l{};
        l.type = TYPE_OPERATION;
        l.handler = handler;
        l.tree = value;
        l.tree3 = target;
        return l;
    }

    ScriptVariable& local(int32_t i) { return f->locals[i]; }

    void makeIntLocal(CompiledFunction* fn, int32_t i, int32_t value = 0)
    {
        fn->locals[i].kind = VAR_INT;
        fn->locals[i].intValue = value;
        // The initial value is set along with the current one, so copying it back leaves the local
        // unchanged.
        fn->locals[i].intInit = value;
    }
    void makeFloatLocal(CompiledFunction* fn, int32_t i, float value = 0.0f)
    {
        fn->locals[i].kind = VAR_FLOAT;
        fn->locals[i].floatValue = value;
        fn->locals[i].floatInit = value;
    }
    void makeIntArray(CompiledFunction* fn, int32_t i, int32_t n)
    {
        ScriptVariable& v = fn->locals[i];
        v.kind = VAR_INT_ARRAY;
        v.intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(n), sizeof(int32_t)));
        v.count = n;
        // A plain list is stored as n by 1, which keeps the product of both counts equal to the
        // number of cells.
        v.count2 = 1;
    }
    void makeFloatArray(CompiledFunction* fn, int32_t i, int32_t n)
    {
        ScriptVariable& v = fn->locals[i];
        v.kind = VAR_FLOAT_ARRAY;
        v.floatData = static_cast<float*>(std::calloc(static_cast<size_t>(n), sizeof(float)));
        v.count = n;
        v.count2 = 1;
    }
    void makeText(CompiledFunction* fn, int32_t i, int32_t size, const char* content = "")
    {
        ScriptVariable& v = fn->locals[i];
        v.kind = VAR_TEXT;
        v.text = static_cast<char*>(std::calloc(static_cast<size_t>(size), 1));
        const size_t n = std::strlen(content);
        // Cuts the content to leave room for the zero that calloc put at the end: size 4 with
        // "hello" keeps "hel". The size must be at least 1.
        std::memcpy(v.text, content, n < static_cast<size_t>(size) ? n : static_cast<size_t>(size) - 1);
        v.count = size;
    }
    // A struct local of type `type` with n values.
    void makeStruct(CompiledFunction* fn, int32_t i, int32_t type, int32_t n)
    {
        ScriptVariable& v = fn->locals[i];
        v.kind = VAR_STRUCT;
        v.structType = type;
        v.elements = n;
        // Here count is in bytes and elements holds the number of values: 3 values of a 12-byte
        // type give 36. The type's record must be filled in before this call.
        v.count = n * p->structTypes[type].sizeBytes;
        v.intData = static_cast<int32_t*>(std::calloc(static_cast<size_t>(v.count), 1));
        // Both pointers share one block, so int and float members are reached through the same
        // offsets.
        v.floatData = reinterpret_cast<float*>(v.intData);
    }

    // Tree nodes.
    static ExprNode* intVar(CompiledFunction* fn, int32_t i)
    {
        ExprNode* n = createExprNode();
        n->kind = 6;
        n->index = i;
        // Points at the live variable, so the tree gives the value at the time of evaluation and
        // not the one at building time.
        n->intLeaf = &fn->locals[i].intValue;
        return n;
    }
    static ExprNode* floatVar(CompiledFunction* fn, int32_t i)
    {
        ExprNode* n = createExprNode();
        n->kind = 15;
        n->index = i;
        n->floatLeaf = &fn->locals[i].floatValue;
        return n;
    }
    // Serves arithmetic (kinds 1 and 3) as well as conditions (30 to 37), since the stubs read
    // left and right for both.
    static ExprNode* binary(uint8_t kind, ExprNode* l, ExprNode* r)
    {
        ExprNode* n = createExprNode();
        n->kind = kind;
        n->left = l;
        n->right = r;
        return n;
    }
    // A target or value node of kind `kind` on variable i with an index tree.
    static ExprNode* element(uint8_t kind, int32_t i, ExprNode* index)
    {
        ExprNode* n = createExprNode();
        n->kind = kind;
        n->index = i;
        n->next = index;
        return n;
    }
    // A call node of function `index` with argument values.
    static ExprNode* call(int32_t index, const std::vector<ExprNode*>& arguments = {})
    {
        ExprNode* n = createExprNode();
        n->kind = 11;
        n->index = index;
        // Each value is wrapped in an argument node, because an element node already uses its own
        // next for its index and could not be chained directly. The tail pointer starts at the
        // call node's next, so the arguments stay in order and an empty list leaves it untouched.
        ExprNode** tail = &n->next;
        for (ExprNode* a : arguments) {
            ExprNode* argument = createExprNode();
            argument->right = a;
            *tail = argument;
            tail = &argument->next;
        }
        return n;
    }

    // Must stay above p, whose initialiser reads it; members are set up in order of declaration.
    ProgramHolder holder;
    ScriptProgram* p = holder.program;
    CompiledFunction* f = nullptr;
    ExecutorHooks saved{};
    TreeStringFunctionHook savedStringHook = nullptr;
    TreePixelHook savedPixelHook = nullptr;
    BuiltinRowElements savedRowElements = nullptr;
};

}  // namespace exec_test
