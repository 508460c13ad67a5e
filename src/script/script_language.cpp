/*
 * Joins the script layers by filling the function pointers through which they call one another.
 * One set-up routine assigns the hooks, and scriptLanguageInit lets it run once per process. The
 * small functions ahead of it adapt the coded-text evaluators and stores to the signatures the
 * hooks expect.
 */
#include "script/script_language.h"

#include <cstring>
#include <mutex>
#include <string>

#include "script/bytecode/bytecode_tier_hooks.h"
#include "script/compile/code_generation.h"
#include "script/compile/handler_select.h"
#include "script/compile/name_lookups.h"
#include "script/compile/program_completion.h"
#include "script/expressions/call_translate.h"
#include "script/expressions/expr_tree.h"
#include "script/expressions/struct_trees.h"
#include "script/machine/jit_tier_hooks.h"
#include "script/run/call_binding.h"
#include "script/run/coded_eval.h"
#include "script/run/executor.h"
#include "script/run/parallel_functions.h"
#include "script/run/stores.h"
#include "script/run/string_functions.h"
#include "script/run/tree_eval.h"

namespace {

// The evaluator works on a range, so the whole text is passed as start 0 and its measured length:
// "a+1" gives 0 and 3. Null gives 0 and is caught before strlen would read it.
int32_t codedInt(CompiledFunction* function, const char* coded)
{
    return coded != nullptr ? evalCodedText(function, coded, 0, static_cast<int32_t>(std::strlen(coded))) : 0;
}

float codedFloat(CompiledFunction* function, const char* coded)
{
    return coded != nullptr ? evalCodedTextFloat(function, coded, 0, static_cast<int32_t>(std::strlen(coded))) : 0.0f;
}

void codedStoreInt(CompiledFunction* function, const char* coded, int32_t value)
{
    storeIntToCodedRef(function, coded, value);
}

void codedStoreFloat(CompiledFunction* function, const char* coded, float value)
{
    storeFloatToCodedRef(function, coded, value);
}

// Hands the caller's range on unchanged, so an index can be evaluated in place inside a longer
// text.
int32_t codedIndex(CompiledFunction* function, const char* text, int32_t start, int32_t length)
{
    return evalCodedText(function, text, start, length);
}

// Callers hand over the argument text with or without its enclosing parentheses.
int32_t stringFunctionEntry(CompiledFunction* function, int32_t code, const char* arguments)
{
    if (arguments == nullptr) {
        return 0;
    }
    const size_t length = std::strlen(arguments);
    // Parentheses at both ends need not be a pair. In "(a)+(b)" the first one closes at position
    // 2, not at 6, so the text stays whole; "(a,b)" closes at 4, its last position, and becomes
    // "a,b".
    if (length >= 2 && arguments[0] == '(' && arguments[length - 1] == ')' &&
        codedClosingParen(arguments, 0, static_cast<int32_t>(length)) == static_cast<int32_t>(length) - 1) {
        // The inner text needs its own terminating zero and the argument is const, hence a copy
        // that lives until the call returns.
        const std::string inside(arguments + 1, length - 2);
        return runStringFunction(function, code, inside.c_str());
    }
    return runStringFunction(function, code, arguments);
}

void install()
{
    generateFunctionCodeHook = generateFunctionCode;
    installBytecodeTierHooks(&bytecodeTierHooks);

    executorHooks.bindCallArguments = bindCallArguments;
    executorHooks.bindSelfCallArguments = bindSelfCallArguments;
    executorHooks.adoptStringArguments = adoptStringArguments;
    executorHooks.bindCallArgumentsFromText = bindCallArgumentsFromText;
    executorHooks.returnStringArgumentsFromText = returnStringArgumentsFromText;
    executorHooks.buildVariadicArguments = buildVariadicArguments;
    executorHooks.pushLocalsFrame = pushLocalsFrame;
    executorHooks.popLocalsFrame = popLocalsFrame;
    executorHooks.runParallel = runParallel;
    executorHooks.assignStructValue = runStructAssignment;

    // Evaluating a call node while these are null records a failure, so they must be set before a
    // tree with calls runs.
    treeCallIntHook = runTreeCallInt;
    treeCallFloatHook = runTreeCallFloat;
    treeStringFunctionHook = stringFunctionEntry;
    exprFastCallTest = argumentsAllowFastCall;
    codedFloatEvaluator = evalCodedTextFloat;
    codedIndexEvaluator = codedIndex;

    stringFunctionServices.evalInt = codedInt;
    stringFunctionServices.evalFloat = codedFloat;
    stringFunctionServices.storeInt = codedStoreInt;
    stringFunctionServices.storeFloat = codedStoreFloat;

    jitInstallTierHooks();
}

}  // namespace

void scriptLanguageInit()
{
    // A thread arriving while another is installing waits in call_once, so it does not go on with
    // half the hooks set.
    static std::once_flag once;
    std::call_once(once, install);
}
