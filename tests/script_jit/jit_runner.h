#pragma once

// Runs templates as a line of generated code: emitted in order, wrapped like a line (x64), copied
// into a sealed executable block and called without arguments (x86: under single precision where
// asked, as the executor calls code).

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/abi.h"
#include "platform/exec/exec_memory.h"
#include "script/machine/jit_code_block.h"
#include "script/machine/jit_templates.h"
#include "script/script_records.h"

// x87 stack depth from the status word's TOP field (0 when empty after balanced pushes and pops).
inline int x87StackTop()
{
    uint16_t status = 0;
    asm volatile("fnstsw %0" : "=m"(status));
    return (status >> 11) & 7;
}

class JitRunner {
public:
    JitRunner() : function_(std::make_unique<CompiledFunction>()) {}

    CompiledFunction* function() { return function_.get(); }

    JitRunner& emit(JitTemplateId id, std::initializer_list<uint64_t> operands)
    {
        const int32_t length = jitTemplateLength(id);
        const size_t at = code_.size();
        code_.resize(at + static_cast<size_t>(length));
        const int32_t written = jitEmitTemplate(function_.get(), code_.data() + at, id, operands);
        EXPECT_EQ(written, length);
        return *this;
    }

    // A handler call with this build's operands: x64 names the float return cell, x86 the gate
    // every routine is called through.
    JitRunner& call(JitTemplateId id, const void* handler, const void* records)
    {
#if defined(__i386__)
        return emit(id, {jitAddress(handler), jitAddress(records), jitAddress(reinterpret_cast<const void*>(&jitHandlerGate))});
#else
        return emit(id, {jitAddress(handler), jitAddress(records), jitAddress(&function_->floatReturnCell)});
#endif
    }

    // Appends bytes already patched by the caller.
    JitRunner& appendRaw(const std::vector<uint8_t>& bytes)
    {
        code_.insert(code_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    const std::vector<uint8_t>& body() const { return code_; }

    // The block of the line that is running, for routines it calls.
    static inline const uint8_t* running = nullptr;

    // Wraps the body as the generator does, runs it once and returns eax. Fails the test when the
    // x87 stack is not left as found.
    int32_t run(bool singlePrecision = false)
    {
        std::vector<uint8_t> line;
#if defined(__x86_64__)
        appendBody(line, singlePrecision ? JIT_LINE_ENTER_SINGLE : JIT_LINE_ENTER);
#endif
        line.insert(line.end(), code_.begin(), code_.end());
#if defined(__x86_64__)
        appendBody(line, singlePrecision ? JIT_LINE_LEAVE_SINGLE : JIT_LINE_LEAVE);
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
        const JitSinglePrecisionScope precision(!JIT_PRECISION_PER_FUNCTION && singlePrecision);
        running = block;
        const int32_t result = reinterpret_cast<LineCode>(block)();
        running = nullptr;
        EXPECT_EQ(x87StackTop(), topBefore) << "x87 stack not balanced";
        execMemoryFree(block, line.size());
        return result;
    }

private:
    static void appendBody(std::vector<uint8_t>& out, JitTemplateId id)
    {
        const JitTemplate* tpl = jitTemplate(id);
        out.insert(out.end(), tpl->code, tpl->code + jitTemplateLength(id));
    }

    std::unique_ptr<CompiledFunction> function_;
    std::vector<uint8_t> code_;
};

inline uint64_t A(const void* pointer)
{
    return jitAddress(pointer);
}
