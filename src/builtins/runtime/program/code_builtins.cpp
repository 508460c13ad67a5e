// Run-time code and calls by name or handle: compiling functions from text while the program runs,
// running them with arguments, removing them, the recursive loop and the alpha-beta search.

#include "builtins/runtime/runtime_handlers.h"

#include "host/compile_error_text.h"
#include "host/recursive_search.h"
#include "host/runtime_code.h"
#include "host/texture_pixels.h"
#include "player/frame/frame_timer.h"
#include "player/run/run_control.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

// Records after the leading name, parameter list and code of executeCode.
constexpr int32_t CODE_ARGUMENTS_FIRST = 3;
// Records after the leading handle or name of executeFunc and executeFunction.
constexpr int32_t CALL_ARGUMENTS_FIRST = 1;

// The program whose script made the call.
ScriptProgram* codeCallingProgram() {
    CompiledFunction* current = currentFunction();
    return current ? current->program : nullptr;
}

// A variadic record keeps the fields of earlier calls: only its kind says what this call passed.
const char* codeTextOf(const ScriptVariable& arg) { return arg.kind == VAR_TEXT ? arg.text : nullptr; }
int32_t handleOf(const ScriptVariable& arg) { return arg.kind == VAR_INT || arg.kind == VAR_FLOAT ? arg.intValue : 0; }

int32_t YUB_MSABI compileCode(ScriptVariable* args, int32_t*, const char*) {
    ScriptProgram* program = codeCallingProgram();
    const char* name = args[0].text;
    if (!program || !name) return COMPILE_CODE_FAILED;
    const int32_t slot = runtimeFunctionSlot(program, name, args[1].text, args[2].text, false);
    return slot < 0 ? COMPILE_CODE_FAILED : FUNCTION_HANDLE_BASE + slot;
}

// executeCode's function: the last of that name, else compiled now. Null on a compile error.
CompiledFunction* codeFunction(ScriptProgram* program, const ScriptVariable* args) {
    const char* name = codeTextOf(args[0]);
    if (!program || !name) return nullptr;
    return programFunctionAt(program, runtimeFunctionSlot(program, name, codeTextOf(args[1]), codeTextOf(args[2]), true));
}

int32_t YUB_MSABI executeCode(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = codeFunction(codeCallingProgram(), args);
    if (!function) return -1;
    return runWithArguments(function, args + CODE_ARGUMENTS_FIRST, SCRIPT_PARAM_COUNT - CODE_ARGUMENTS_FIRST);
}

float YUB_MSABI executeCodeFloat(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = codeFunction(codeCallingProgram(), args);
    if (!function) return -1.0f;
    return runWithArgumentsFloat(function, args + CODE_ARGUMENTS_FIRST, SCRIPT_PARAM_COUNT - CODE_ARGUMENTS_FIRST);
}

int32_t YUB_MSABI getCodeError(ScriptVariable* args, int32_t*, const char*) {
    const char* error = lastCompileError;
    runtimeWriteText(&args[0], error ? error : "");
    return error ? 1 : 0;
}

int32_t YUB_MSABI executeFunc(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = programFunctionByHandle(codeCallingProgram(), handleOf(args[0]));
    if (!function) return 0;
    return runWithArguments(function, args + CALL_ARGUMENTS_FIRST, SCRIPT_PARAM_COUNT - CALL_ARGUMENTS_FIRST);
}

float YUB_MSABI executeFuncFloat(ScriptVariable* args, int32_t*, const char*) {
    CompiledFunction* function = programFunctionByHandle(codeCallingProgram(), handleOf(args[0]));
    if (!function) return 0.0f;
    return runWithArgumentsFloat(function, args + CALL_ARGUMENTS_FIRST, SCRIPT_PARAM_COUNT - CALL_ARGUMENTS_FIRST);
}

int32_t YUB_MSABI executeFunction(ScriptVariable* args, int32_t*, const char*) {
    ScriptProgram* program = codeCallingProgram();
    CompiledFunction* function = programFunctionAt(program, programFunctionIndex(program, codeTextOf(args[0])));
    if (!function) return 0;
    return runWithArguments(function, args + CALL_ARGUMENTS_FIRST, SCRIPT_PARAM_COUNT - CALL_ARGUMENTS_FIRST);
}

int32_t YUB_MSABI getFunctionIndex(ScriptVariable* args, int32_t*, const char*) {
    return programFunctionIndex(codeCallingProgram(), args[0].text);
}

int32_t YUB_MSABI getFunctionPtr(ScriptVariable* args, int32_t*, const char*) {
    const int32_t slot = programFunctionIndex(codeCallingProgram(), args[0].text);
    return slot < 0 ? -1 : FUNCTION_HANDLE_BASE + slot;
}

// The function leaves the index, so no name, handle or compiled call reaches it any more, and every
// other function keeps its slot. Its record stays in the program's chain until the program is
// dropped: it may still be running further up this thread's calls, and generated code may hold it.
int32_t YUB_MSABI deleteFunc(ScriptVariable* args, int32_t*, const char*) {
    forgetScriptFunction(codeCallingProgram(), args[0].text);
    return 0;
}

int32_t YUB_MSABI registerRecursive(ScriptVariable* args, int32_t*, const char*) {
    return registerRecursivePair(codeCallingProgram(), args[0].text, args[1].text);
}

int32_t YUB_MSABI callRecursiveFunction(ScriptVariable*, int32_t*, const char*) {
    runRecursiveLoop(codeCallingProgram(), 0);
    return 0;
}

int32_t YUB_MSABI registerAlphaBetaNames(ScriptVariable* args, int32_t*, const char*) {
    const char* names[ALPHABETA_ROLES];
    for (int32_t role = 0; role < ALPHABETA_ROLES; ++role) names[role] = args[role].text;
    return registerAlphaBeta(codeCallingProgram(), names);
}

int32_t YUB_MSABI callAlphaBeta(ScriptVariable* args, int32_t*, const char*) {
    if (!alphaBetaBound()) return 0;
    const int32_t result =
        runAlphaBetaSearch(codeCallingProgram(), args[1].intValue, 0, args[0].intValue, -ALPHABETA_WINDOW, ALPHABETA_WINDOW);
    // The search's time is not a frame step.
    frameTimerReset();
    timeDt() = 1.0f;
    return result;
}

const RuntimeIntRow codeIntRows[] = {
    {"int compileCode(char *name,char *params,char *code)", compileCode},
    {"int executeCode(...)", executeCode},
    {"int getCodeError(char *err)", getCodeError},
    {"int executeFunc(...)", executeFunc},
    {"int executeFunction(...)", executeFunction},
    {"int getFunctionIndex(char *_sfn)", getFunctionIndex},
    {"int getFunctionPtr(char *_sfn)", getFunctionPtr},
    {"int deleteFunc(char *funcname)", deleteFunc},
    {"int registerRecursive(char *_term,char *_function_name)", registerRecursive},
    {"int callRecursiveFunction()", callRecursiveFunction},
    {"int registerAlphaBeta(char *_eval_function_name,char *_moves_function_name,char *_do_move_function_name,"
     "char *_bestmove_function_name,char *_nomove_function_name)",
     registerAlphaBetaNames},
    {"int callAlphaBeta(int co,int max)", callAlphaBeta},
};

const RuntimeFloatRow codeFloatRows[] = {
    {"int executeCodeFloat(...)", executeCodeFloat},
    {"int executeFuncFloat(...)", executeFuncFloat},
};

}  // namespace

RuntimeRowList codeBuiltinRows() {
    // Pixel member calls are no built-in rows, but belong to the same script services.
    installTexturePixelAccess();
    return {codeIntRows, int32_t(std::size(codeIntRows)), codeFloatRows, int32_t(std::size(codeFloatRows))};
}
