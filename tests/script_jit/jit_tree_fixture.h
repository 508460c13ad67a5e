#pragma once

// Hand-built prepared trees, a function record with variables, and a runner for line code:
// wrapped with the single-precision line wrapper, sealed in an executable block and called.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/abi.h"
#include "jit_runner.h"
#include "platform/exec/exec_memory.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/machine/jit_templates.h"
#include "script/script_limits.h"
#include "script/script_records.h"

inline constexpr int32_t FIXTURE_LOCALS = 16;

class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        fn = new CompiledFunction;
        createCompiledFunction(fn);
        fn->locals = new ScriptVariable[FIXTURE_LOCALS];
        for (int32_t i = 0; i < FIXTURE_LOCALS; ++i) {
            initScriptVariable(&fn->locals[i]);
        }
        fn->localCount = FIXTURE_LOCALS;
        fn->chainHead = fn;
    }

    void TearDown() override
    {
        for (ExprNode* node : owned_) {
            freeExprTree(node);
        }
        for (int32_t i = 0; i < FIXTURE_LOCALS; ++i) {
            std::free(fn->locals[i].intData);
            std::free(fn->locals[i].text);
        }
        for (ScriptVariable& p : fn->params) {
            p.intData = nullptr;
            p.floatData = nullptr;
        }
        delete[] fn->locals;
        std::free(fn->conditionTemps);
        std::free(fn->intTemps);
        std::free(fn->floatTemps);
        std::free(fn->spareTemps);
        delete fn;
    }

    // Trees handed to `own` are freed at the end of the test (give only roots).
    ExprNode* own(ExprNode* root)
    {
        owned_.push_back(root);
        return root;
    }

    static ExprNode* node(uint8_t kind)
    {
        ExprNode* n = createExprNode();
        n->kind = kind;
        return n;
    }

    static ExprNode* intVar(int32_t* cell)
    {
        ExprNode* n = node(EXPR_INT_LOCAL);
        n->intLeaf = cell;
        return n;
    }

    static ExprNode* floatVar(float* cell)
    {
        ExprNode* n = node(EXPR_FLOAT_LOCAL);
        n->floatLeaf = cell;
        return n;
    }

    static ExprNode* ic(int32_t value)
    {
        ExprNode* n = node(EXPR_INT_CONST);
        n->index = value;
        n->intLeaf = &n->index;
        return n;
    }

    static ExprNode* fc(float value)
    {
        ExprNode* n = node(EXPR_FLOAT_CONST);
        n->floatConst = value;
        n->floatLeaf = &n->floatConst;
        return n;
    }

    static ExprNode* bin(uint8_t kind, ExprNode* l, ExprNode* r)
    {
        ExprNode* n = node(kind);
        n->left = l;
        n->right = r;
        return n;
    }

    // a - b - ... : first, the subtrahends, then the last right operand added (lastAdd) or subtracted.
    static ExprNode* chain(ExprNode* first, std::vector<ExprNode*> middle, ExprNode* last, bool lastAdd)
    {
        ExprNode* head = node(EXPR_SUB);
        head->left = first;
        ExprNode* tail = head;
        for (ExprNode* m : middle) {
            ExprNode* link = node(EXPR_SUB);
            link->left = m;
            tail->next = link;
            tail = link;
        }
        if (tail == head) {
            // a single link: head holds left and right
            head->right = last;
            head->kind = lastAdd ? EXPR_ADD : EXPR_SUB;
            return head;
        }
        tail->kind = lastAdd ? EXPR_ADD : EXPR_SUB;
        tail->right = last;
        return head;
    }

    static ExprNode* maths(char letter, ExprNode* arg)
    {
        ExprNode* n = node(EXPR_MATHS);
        n->text = static_cast<char*>(std::malloc(2));
        n->text[0] = letter;
        n->text[1] = '\0';
        n->next = arg;
        n->mathsRoutine = mathsRoutineOfLetter(letter);
        return n;
    }

    static ExprNode* element(uint8_t kind, int32_t variable, ExprNode* index)
    {
        ExprNode* n = node(kind);
        n->index = variable;
        n->next = index;
        return n;
    }

    ScriptVariable* intArray(int32_t local, std::vector<int32_t> values)
    {
        ScriptVariable* v = &fn->locals[local];
        v->kind = VAR_INT_ARRAY;
        v->count = static_cast<int32_t>(values.size());
        v->count2 = 1;
        v->intData = static_cast<int32_t*>(std::calloc(values.size() + 1, sizeof(int32_t)));
        std::memcpy(v->intData, values.data(), values.size() * sizeof(int32_t));
        return v;
    }

    ScriptVariable* floatArray(int32_t local, std::vector<float> values)
    {
        ScriptVariable* v = &fn->locals[local];
        v->kind = VAR_FLOAT_ARRAY;
        v->count = static_cast<int32_t>(values.size());
        v->count2 = 1;
        v->intData = static_cast<int32_t*>(std::calloc(values.size() + 1, sizeof(float)));
        v->floatData = reinterpret_cast<float*>(v->intData);
        std::memcpy(v->floatData, values.data(), values.size() * sizeof(float));
        return v;
    }

    ScriptVariable* text(int32_t local, const char* content, int32_t count)
    {
        ScriptVariable* v = &fn->locals[local];
        v->kind = VAR_TEXT;
        v->count = count;
        v->text = static_cast<char*>(std::calloc(static_cast<size_t>(count) + 1, 1));
        std::memcpy(v->text, content, std::strlen(content));
        return v;
    }

    // Wraps code (ending with its 0xC3) with the single-precision wrapper (x86: runs it under single
    // precision) and runs it; eax.
    static int32_t run(const uint8_t* code, int32_t size)
    {
        EXPECT_GT(size, 0);
        if (size <= 0) {
            return 0;
        }
        std::vector<uint8_t> line;
#if defined(__x86_64__)
        append(line, JIT_LINE_ENTER_SINGLE);
#endif
        line.insert(line.end(), code, code + size - 1);
#if defined(__x86_64__)
        append(line, JIT_LINE_LEAVE_SINGLE);
#endif
        line.push_back(JIT_RET);
        uint8_t* block = execMemoryAlloc(line.size());
        EXPECT_NE(block, nullptr);
        if (block == nullptr) {
            return 0;
        }
        std::memcpy(block, line.data(), line.size());
        EXPECT_TRUE(execMemorySeal(block, line.size()));
        using LineCode = int32_t(YUB_MSABI*)();
        const int topBefore = x87StackTop();
        const JitSinglePrecisionScope precision(!JIT_PRECISION_PER_FUNCTION);
        const int32_t result = reinterpret_cast<LineCode>(block)();
        EXPECT_EQ(x87StackTop(), topBefore) << "x87 stack not balanced";
        execMemoryFree(block, line.size());
        return result;
    }

    static void append(std::vector<uint8_t>& out, JitTemplateId id)
    {
        const JitTemplate* tpl = jitTemplate(id);
        out.insert(out.end(), tpl->code, tpl->code + jitTemplateLength(id));
    }

    CompiledFunction* fn = nullptr;
    uint8_t buffer[16384];

private:
    std::vector<ExprNode*> owned_;
};

inline uint32_t bitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}
