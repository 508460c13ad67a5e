#include "host/main_program.h"

#include <map>
#include <mutex>
#include <new>

#include "host/builtin_table.h"
#include "host/recursive_search.h"
#include "host/running_program.h"
#include "host/script_host_log.h"
#include "host/script_source_lines.h"
#include "host/script_threads.h"
#include "script/compile/compile_errors.h"
#include "script/compile/program_completion.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"
#include "script/current_function.h"
#include "script/run/parallel_functions.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"

ScriptProgram* mainProgram = nullptr;
int32_t mainProgramCompiled = 0;
std::string mainProgramText;
MainProgramStatus mainProgramStatus = MAIN_PROGRAM_NONE;
std::vector<std::string> mainProgramErrors;
std::string mainProgramName = "main program";
ScriptHostHooks scriptHostHooks = {};

namespace {

// Run-time messages come from any script thread while the main thread may compile anew.
std::mutex sourceLinesMutex;
std::shared_ptr<const ScriptSourceLines> sourceLinesOfMain;  // guarded by sourceLinesMutex
std::map<const ScriptProgram*, std::shared_ptr<const ScriptSourceLines>> sourceLinesOfOthers;  // guarded too

// True when `running` is one of the program's own functions (not code the code built-ins compiled
// into it at run time, nor another program's).
bool isOwnFunctionOf(const CompiledFunction* running, const ScriptProgram* program)
{
    if (running == nullptr || program == nullptr) {
        return false;
    }
    if (running == program->openFn || running == program->loopFn || running == program->closeFn) {
        return true;
    }
    for (int32_t i = 0; i < program->functionIndexCount; ++i) {
        if (program->functionIndex[i] == running) {
            return true;
        }
    }
    return false;
}

void callHook(void (*hook)())
{
    if (hook != nullptr) {
        hook();
    }
}

// Compiles `text` into a new mainProgram; the compile errors land in mainProgramErrors.
void mainProgramCompileInto(const std::string& text)
{
    mainProgram = compileProgramText(text, &mainProgramErrors);
}

}  // namespace

ScriptProgram* compileProgramText(const std::string& text, std::vector<std::string>* errors)
{
    // The whole program reads as one block.
    std::string wrapped;
    wrapped.reserve(text.size() + 8);
    wrapped += "{\n";
    wrapped += text;
    wrapped += "\n}\n";

    // Errors are listed for this compile whatever mode a code built-in left, then the mode and an
    // empty list are handed back. No other compile runs meanwhile.
    const std::lock_guard<std::mutex> compiling(scriptCompileLock());
    const int32_t previousMode = compileErrorMode();
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    setCompileErrorFunction(nullptr);

    ScriptProgram* program = nullptr;
    SourceStream stream{};
    if (!sourceStreamFromText(&stream, wrapped.c_str())) {
        appendCompileError(MAIN_PROGRAM_TOO_LONG_MESSAGE);
    } else {
        void* storage = ::operator new(sizeof(ScriptProgram));
        program = createScriptProgram(static_cast<ScriptProgram*>(storage));
        compileTopLevel(program, &stream);
        // The table is shared and never written through the program.
        compileScriptUnit(program, const_cast<BuiltinRow*>(builtinTableRows()),
                          const_cast<HostValueRow*>(mainHostValueTable));
    }
    releaseSourceStream(&stream);

    *errors = compileErrorList().messages;
    clearCompileErrors();
    setCompileErrorFunction(nullptr);
    setCompileErrorMode(previousMode);
    return program;
}

void freeCompiledProgram(ScriptProgram* program)
{
    if (program == nullptr) {
        return;
    }
    destroyScriptProgram(program);  // which clears it first
    ::operator delete(program);
}

void dropMainProgram()
{
    // The player stops the script threads first; should one still run its code, or a parallel
    // function still run, the program is let go without being freed rather than freed under it.
    // The runs are asked to stop, so neither wait lasts longer than a line of script.
    if (mainProgram != nullptr) {
        const ScriptStopForWait stopping;
        if (scriptThreadsBusy() && !scriptThreadSlotsStop(SCRIPT_THREAD_DROP_BOUND_MS)) {
            scriptHostLog("Script threads still run: their program is kept in memory.");
            mainProgram = nullptr;
        } else if (!waitParallelIdleFor(mainProgram, SCRIPT_THREAD_DROP_BOUND_MS)) {
            scriptHostLog("Parallel functions still run: their program is kept in memory.");
            mainProgram = nullptr;
        }
    }
    freeCompiledProgram(mainProgram);
    mainProgram = nullptr;
    mainProgramCompiled = 0;
}

bool compileMainProgram(int32_t mode)
{
    callHook(scriptHostHooks.forgetScriptCallbacks);
    if (mainProgramText.empty()) {
        return true;
    }
    callHook(scriptHostHooks.releaseObjectTexts);
    dropMainProgram();
    // The alpha-beta bindings name functions of the old program.
    clearAlphaBetaBindings();
    mainProgramStatus = MAIN_PROGRAM_NONE;
    mainProgramErrors.clear();
    if (mode == 0) {
        return true;
    }

    mainProgramCompileInto(mainProgramText);
    const std::shared_ptr<const ScriptSourceLines> lines = scriptSourceLinesOf(mainProgramName, mainProgramText);
    setMainProgramSourceLines(lines);
    if (!mainProgramErrors.empty()) {
        // A program with errors would run whatever part of it compiled: it is not kept.
        for (const std::string& error : mainProgramErrors) {
            scriptHostLog(lines->errorLine(error).c_str());
        }
        scriptHostLog(MAIN_PROGRAM_FAILED_MESSAGE);
        dropMainProgram();
        mainProgramStatus = MAIN_PROGRAM_FAILED;
        return false;
    }
    mainProgramCompiled = 1;
    mainProgramStatus = MAIN_PROGRAM_COMPILED;
    callHook(scriptHostHooks.resetScreenTextStates);
    return true;
}

std::shared_ptr<const ScriptSourceLines> mainProgramSourceLines()
{
    const std::lock_guard<std::mutex> lock(sourceLinesMutex);
    return sourceLinesOfMain;
}

void setMainProgramSourceLines(std::shared_ptr<const ScriptSourceLines> lines)
{
    const std::lock_guard<std::mutex> lock(sourceLinesMutex);
    sourceLinesOfMain = std::move(lines);
}

std::shared_ptr<const ScriptSourceLines> scriptSourceLinesOf(const std::string& name, const std::string& text)
{
    // The include reader the compile used, read again: the lines follow the files it put in place.
    const IncludeReaderHook reader = includeReaderHook;
    return std::make_shared<const ScriptSourceLines>(
        name, text, [reader](const std::string& included, std::string* includedText, std::string* shownAs) {
            if (reader == nullptr) {
                return false;
            }
            std::string buffer(static_cast<size_t>(INCLUDE_TEXT_SIZE), '\0');
            if (!reader(included.c_str(), buffer.data(), INCLUDE_TEXT_SIZE)) {
                return false;
            }
            buffer.resize(std::char_traits<char>::length(buffer.c_str()));
            *includedText = std::move(buffer);
            *shownAs = included;
            return true;
        });
}

void setProgramSourceLines(const ScriptProgram* program, std::shared_ptr<const ScriptSourceLines> lines)
{
    const std::lock_guard<std::mutex> lock(sourceLinesMutex);
    if (lines != nullptr) {
        sourceLinesOfOthers[program] = std::move(lines);
    } else {
        sourceLinesOfOthers.erase(program);
    }
}

void scriptHostRuntimeError(int32_t line, const char* detail)
{
    const CompiledFunction* running = currentFunction();
    std::shared_ptr<const ScriptSourceLines> lines;
    if (isOwnFunctionOf(running, mainProgram)) {
        lines = mainProgramSourceLines();
    } else if (running != nullptr && isOwnFunctionOf(running, running->program)) {
        const std::lock_guard<std::mutex> lock(sourceLinesMutex);
        const auto found = sourceLinesOfOthers.find(running->program);
        if (found != sourceLinesOfOthers.end()) {
            lines = found->second;
        }
    }
    const std::string text = lines != nullptr ? lines->runtimeLine(line, detail)
                                              : "In line " + std::to_string(line) + ", " + detail;
    scriptHostLog(text.c_str());
}
