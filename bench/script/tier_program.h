// What the script benchmarks share to run one whole program in a chosen tier: a printInt
// built-in that keeps the last value printed, and a compiled program whose OPEN is run.

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/abi.h"
#include "script/builtin_row.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/compile/compile_errors.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "script/script_records.h"

namespace tier_bench {

// Shared by all programs and not reset by run(), so a program has to call printInt for its result
// to be its own.
inline int32_t lastPrinted = 0;

inline int32_t YUB_MSABI printInt(ScriptVariable* args, int32_t*, const char*)
{
    lastPrinted = args[0].intValue;
    return 0;
}

// The signature text and the C++ function must agree: printInt reads its argument as intValue
// because the text declares an int.
inline BuiltinRow builtins[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printInt(int v)", nullptr, nullptr, printInt, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

inline HostValueRow hostTable[] = {
    {-1, nullptr},
};

struct Tier {
    const char* name;
    int32_t tier;
};
// The tree tier stays first: script_tier_bench registers in this order and divides the later
// tiers' times by the tree time already recorded.
inline const Tier TIERS[] = {
    {"tree", SCRIPT_TIER_TREE},
    {"bytecode", SCRIPT_TIER_BYTECODE},
    {"machine", SCRIPT_TIER_MACHINE},
};

// A compiled program of one tier; OPEN runs it.
class TierProgram {
public:
    TierProgram(const char* source, int32_t tier)
        : storage_(std::make_unique<unsigned char[]>(sizeof(ScriptProgram))),
          program_(createScriptProgram(reinterpret_cast<ScriptProgram*>(storage_.get()))), tier_(tier)
    {
        setCompileTierForTest(tier_);
        // A global flag, raised only for the bytecode tier and lowered again after compiling;
        // run() does the same around each execution, so one program's tier does not carry over to
        // the next.
        bytecodeTier.store(tier_ == SCRIPT_TIER_BYTECODE ? 1 : 0);
        setCompileErrorMode(COMPILE_ERRORS_LISTED);
        // The error list is global too; messages left by an earlier program would make this one
        // fail.
        clearCompileErrors();
        setCompileErrorFunction(nullptr);
        SourceStream stream{};
        // The source brings its globals and OPEN; the empty LOOP and CLOSE are added here, so it
        // should not define them.
        const std::string wrapped = std::string("{\n") + source + "\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n}\n";
        sourceStreamFromText(&stream, wrapped.c_str());
        compileTopLevel(program_, &stream);
        releaseSourceStream(&stream);
        // The second stage runs only if the first reported nothing.
        if (compileErrorList().messages.empty()) {
            compileScriptUnit(program_, builtins, hostTable);
        }
        ok_ = compileErrorList().messages.empty() && program_->openFn != nullptr;
        setCompileTierForTest(-1);
        bytecodeTier.store(0);
    }
    ~TierProgram()
    {
        // Both calls need the bytes of storage_, which is freed only after this body ends.
        clearScriptProgram(program_);
        destroyScriptProgram(program_);
    }
    TierProgram(const TierProgram&) = delete;
    TierProgram& operator=(const TierProgram&) = delete;

    bool ok() const { return ok_; }

    // Call only when ok() is true, and one program at a time, since the flag and the result are
    // global.
    int32_t run()
    {
        bytecodeTier.store(tier_ == SCRIPT_TIER_BYTECODE ? 1 : 0);
        runScriptFunction(program_->openFn, program_->hostValues, nullptr);
        bytecodeTier.store(0);
        return lastPrinted;
    }

private:
    // Declared before program_ because members are initialised in declaration order and the
    // program is created inside these bytes.
    std::unique_ptr<unsigned char[]> storage_;
    ScriptProgram* program_;
    int32_t tier_;
    bool ok_ = false;
};

}  // namespace tier_bench
