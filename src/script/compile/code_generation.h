#pragma once

// Code generation of one script function: the texts of every statement line become coded text,
// trees are built and prepared, jump targets set, quick statement codes chosen and every
// assignment line gets its statement handler. Lines run as trees here; the machine-code and
// bytecode tiers plug in through codeTierHooks.

#include <cstdint>

struct CompiledFunction;
struct SourceLine;

inline constexpr const char* STRUCT_OTHER_MESSAGE = "vector matrix pixel structures allowed";
inline constexpr const char* STRUCT_NUMERIC_OPERATOR_MESSAGE = "invalid operator...structure used as numerical";
inline constexpr const char* IF_ELSE_MESSAGE = "if and else not matching...";
inline constexpr const char* MALLOC_ARGUMENT_MESSAGE = "invalid pointer assignment...";

enum ScriptTier : int32_t {
    SCRIPT_TIER_TREE = 0,
    SCRIPT_TIER_BYTECODE = 1,
    SCRIPT_TIER_MACHINE = 2,
};

// Emitters of the generated tiers. Each returns true when it gave the line its code (and retyped
// it); false or a null entry leaves the line to the trees.
struct CodeTierHooks {
    bool (*assignment)(CompiledFunction* function, int32_t lineIndex, SourceLine* line, int32_t targetMode,
                       int32_t targetShallow) = nullptr;
    bool (*condition)(CompiledFunction* function, int32_t lineIndex, SourceLine* line) = nullptr;
    bool (*call)(CompiledFunction* function, int32_t lineIndex, SourceLine* line) = nullptr;
    // After all lines: gathering machine code into the function's block, finishing bytecode.
    void (*finish)(CompiledFunction* function) = nullptr;
};
extern CodeTierHooks machineTierHooks;
extern CodeTierHooks bytecodeTierHooks;

// The tier the next compile generates: the test seam's choice when set, else the product's
// (machine code when its emitters are linked, bytecode when the tier switch asks for it, else trees).
ScriptTier selectCompileTier();
// Test seam: forces the tier of every following compile; -1 returns to the product's choice.
void setCompileTierForTest(int32_t tier);

void generateFunctionCode(CompiledFunction* function);
