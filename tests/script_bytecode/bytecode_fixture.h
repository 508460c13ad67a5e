#pragma once

// A function record with its temporaries and locals, hand-built trees and blocks for the bytecode
// tests; everything is released after each test.

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "script/bytecode/bytecode.h"
#include "script/bytecode/bytecode_builder.h"
#include "script/bytecode/bytecode_interp.h"
#include "script/bytecode/bytecode_optimiser.h"
#include "script/expressions/expr_node.h"
#include "script/expressions/expr_tree.h"
#include "script/run/runtime_error.h"
#include "script/script_records.h"

class BytecodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fn_ = std::make_unique<CompiledFunction>();
        createCompiledFunction(fn_.get());
        fn_->floatTemps = static_cast<float*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(float)));
        fn_->intTemps = static_cast<int32_t*>(std::calloc(FUNCTION_TEMP_COUNT, sizeof(int32_t)));
        fn_->conditionTemps = static_cast<uint8_t*>(std::calloc(FUNCTION_CONDITION_TEMPS, 1));
        locals_ = std::make_unique<ScriptVariable[]>(SCRIPT_VARIABLE_LIMIT);
        for (int32_t i = 0; i < SCRIPT_VARIABLE_LIMIT; ++i) {
            initScriptVariable(&locals_[i]);
        }
        fn_->locals = locals_.get();
        fn_->localCount = 0;
        clearRuntimeError();
        clearBytecodeOffsetCache();
        for (int32_t& r : offsetRegisters) {
            r = 0;
        }
    }

    void TearDown() override
    {
        for (ExprNode* n : trees_) {
            freeExprTree(n);
        }
        for (BytecodeBlock* b : blocks_) {
            destroyBytecodeBlock(b);
        }
        std::free(fn_->floatTemps);
        std::free(fn_->intTemps);
        std::free(fn_->conditionTemps);
        clearRuntimeError();
    }

    CompiledFunction* fn() { return fn_.get(); }

    // A new local of the given kind; element storage is owned by the fixture.
    ScriptVariable* local(int32_t kind, int32_t count = 0)
    {
        ScriptVariable* v = &locals_[fn_->localCount++];
        v->kind = kind;
        v->ownsData = 0;
        if (kind == VAR_INT_ARRAY || kind == VAR_FLOAT_ARRAY || kind == VAR_STRUCT) {
            storage_.emplace_back(static_cast<size_t>(count), 0);
            v->intData = storage_.back().data();
            v->floatData = reinterpret_cast<float*>(v->intData);
            v->count = kind == VAR_STRUCT ? count * 4 : count;
            v->count2 = 1;
        } else if (kind == VAR_TEXT) {
            texts_.emplace_back(static_cast<size_t>(count), '\0');
            v->text = texts_.back().data();
            v->count = count;
        }
        return v;
    }

    int32_t localIndex(const ScriptVariable* v) const { return static_cast<int32_t>(v - locals_.get()); }

    BytecodeBlock* block()
    {
        blocks_.push_back(createBytecodeBlock(fn_.get()));
        return blocks_.back();
    }

    // Keeps a root for release after the test.
    ExprNode* keep(ExprNode* n)
    {
        trees_.push_back(n);
        return n;
    }

    static ExprNode* node(uint8_t kind, ExprNode* left = nullptr, ExprNode* right = nullptr)
    {
        ExprNode* n = createExprNode();
        n->kind = kind;
        n->left = left;
        n->right = right;
        return n;
    }

    ExprNode* intVar(ScriptVariable* v)
    {
        ExprNode* n = node(EXPR_INT_LOCAL);
        n->index = localIndex(v);
        n->intLeaf = &v->intValue;
        return n;
    }

    ExprNode* floatVar(ScriptVariable* v)
    {
        ExprNode* n = node(EXPR_FLOAT_LOCAL);
        n->index = localIndex(v);
        n->floatLeaf = &v->floatValue;
        return n;
    }

    static ExprNode* intConst(int32_t value)
    {
        ExprNode* n = node(EXPR_INT_CONST);
        n->index = value;
        n->intLeaf = &n->index;
        return n;
    }

    static ExprNode* floatConst(float value)
    {
        ExprNode* n = node(EXPR_FLOAT_CONST);
        n->floatConst = value;
        n->floatLeaf = &n->floatConst;
        return n;
    }

    // first - terms[0] - ... ; the last term is added when lastAdds.
    static ExprNode* chain(ExprNode* first, std::initializer_list<ExprNode*> terms, bool lastAdds = false)
    {
        ExprNode* head = node(EXPR_SUB, first);
        std::vector<ExprNode*> t(terms);
        ExprNode* at = head;
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            ExprNode* link = node(EXPR_SUB, t[i]);
            at->next = link;
            at = link;
        }
        if (!t.empty()) {
            at->right = t.back();
            if (lastAdds && at != head) {
                at->kind = EXPR_ADD;
            }
        }
        return head;
    }

    static std::vector<int32_t> opcodes(const BytecodeBlock* b)
    {
        std::vector<int32_t> out;
        if (b->run != nullptr) {
            for (int32_t i = 0; i < b->runCount; ++i) {
                out.push_back(b->run[i].opcode);
            }
        } else {
            for (const BytecodeNode* n = b->first; n != nullptr; n = n->next) {
                out.push_back(n->instruction.opcode);
            }
        }
        return out;
    }

    static const BytecodeInstruction& at(const BytecodeBlock* b, int32_t i)
    {
        const BytecodeNode* n = b->first;
        for (int32_t k = 0; k < i && n != nullptr; ++k) {
            n = n->next;
        }
        return n->instruction;
    }

    // A finished block of the given instructions.
    BytecodeBlock* blockOf(std::initializer_list<BytecodeInstruction> instructions)
    {
        BytecodeBlock* b = block();
        for (const BytecodeInstruction& in : instructions) {
            appendInstruction(b)->instruction = in;
        }
        finishBytecodeBlock(b);
        return b;
    }

    static BytecodeInstruction op(int32_t opcode, void* destination, void* source = nullptr, void* source2 = nullptr)
    {
        BytecodeInstruction in{};
        in.opcode = opcode;
        in.destination = destination;
        in.source = source;
        in.source2 = source2;
        return in;
    }

    static BytecodeInstruction literalInt(int32_t opcode, void* destination, void* source, int32_t k)
    {
        BytecodeInstruction in = op(opcode, destination, source);
        in.literal.i = k;
        return in;
    }

    static BytecodeInstruction literalFloat(int32_t opcode, void* destination, void* source, float k)
    {
        BytecodeInstruction in = op(opcode, destination, source);
        in.literal.f = k;
        return in;
    }

    void runOne(const BytecodeInstruction& in) { runBytecode(blockOf({in})); }
    uint8_t conditionOf(const BytecodeInstruction& in) { return runBytecodeCondition(blockOf({in})); }

private:
    std::unique_ptr<CompiledFunction> fn_;
    std::unique_ptr<ScriptVariable[]> locals_;
    std::vector<std::vector<int32_t>> storage_;
    std::vector<std::vector<char>> texts_;
    std::vector<ExprNode*> trees_;
    std::vector<BytecodeBlock*> blocks_;
};
