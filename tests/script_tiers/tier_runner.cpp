/*
 * Compiles a script text for one chosen tier, runs its open, loop and close functions, and returns
 * what it printed together with its errors and counts of generated code. The script prints through
 * the built-ins in the table here, which append to the string capture points to. That pointer, the
 * error capture and the maps report are plain globals, so two runs must not overlap in one
 * process. The tier is selected before compiling and reset after the program is destroyed.
 */
#include "tier_runner.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

#include "foundation/abi.h"
#include "script/builtin_row.h"
#include "script/bytecode/call_plan.h"
#include "script/machine/jit_templates.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/machine/jit_plan.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/compile/program_completion.h"
#include "script/run/run_stop.h"
#include "script/run/runtime_error.h"
#include "script/script_program.h"
#include "script/script_language.h"
#include "script/script_records.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"

namespace {

// Both point into the TierRun of the current run and are null outside it. The print built-ins and
// the error hook test for null, so output outside a run is dropped.
std::string* capture = nullptr;
std::string* errorCapture = nullptr;

// Kept in the executor's own terms (its line count, the detail) so the tiers are compared on them.
void captureErrorReport(int32_t line, const char* detail)
{
    if (errorCapture != nullptr) {
        errorCapture->append("In line " + std::to_string(line) + ", " + detail).push_back('\n');
    }
}

void emit(const char* text)
{
    if (capture != nullptr) {
        capture->append(text).push_back('\n');
    }
}

int32_t YUB_MSABI printInt(ScriptVariable* args, int32_t*, const char*)
{
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId32, args[0].intValue);
    emit(text);
    return 0;
}

int32_t YUB_MSABI printFloat(ScriptVariable* args, int32_t*, const char*)
{
    char text[64];
    // Nine significant digits are enough to tell any two different finite floats apart, so a
    // difference in the last bit between tiers shows in the text.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(args[0].floatValue));
    emit(text);
    return 0;
}

// A char buffer prints up to its first zero byte.
int32_t YUB_MSABI printText(ScriptVariable* args, int32_t*, const char*)
{
    const char* text = args[0].text != nullptr ? args[0].text : "";
    // With a known count the scan stops at the end of the buffer, even if it holds no zero byte.
    // Without one the text has to be terminated.
    const size_t n = args[0].count > 0 ? strnlen(text, static_cast<size_t>(args[0].count)) : std::strlen(text);
    if (capture != nullptr) {
        capture->append(text, n).push_back('\n');
    }
    return 0;
}

// A float built-in and an int built-in for calls inside expressions.
float YUB_MSABI halfOf(ScriptVariable* args, int32_t*, const char*)
{
    return args[0].floatValue * 0.5f;
}

int32_t YUB_MSABI tenth(ScriptVariable* args, int32_t*, const char*)
{
    // Truncates toward zero: -19 gives -1.
    return args[0].intValue / 10;
}

// Maths built-ins as the runtime library's: the C library's float routines, which compute in x87
// double arithmetic on a 32-bit build.
float YUB_MSABI sinOf(ScriptVariable* args, int32_t*, const char*)
{
    return std::sin(args[0].floatValue);
}

float YUB_MSABI powOf(ScriptVariable* args, int32_t*, const char*)
{
    return std::pow(args[0].floatValue, args[1].floatValue);
}

float YUB_MSABI logOf(ScriptVariable* args, int32_t*, const char*)
{
    return std::log(args[0].floatValue);
}

// Asks every run to stop, as the player does before it waits; the runner clears it after the program.
int32_t YUB_MSABI stopRuns(ScriptVariable*, int32_t*, const char*)
{
    scriptRequestStop(STOP_FOR_WAIT);
    return 0;
}

// Adds up over calls of checkMaps until takeMapsReport() reads and resets it.
MapsReport mapsReport;

bool hasPermission(const std::string& perms, size_t at, char c)
{
    return perms.size() > at && perms[at] == c;
}

// Called from a script line: scans the process's mappings while generated code runs.
int32_t YUB_MSABI checkMaps(ScriptVariable*, int32_t*, const char*)
{
    // The address the handler returns to tells which code called it; the scan below looks for the
    // mapping that contains it.
    auto caller = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
#if defined(__i386__)
    // Generated code calls through the gate, which keeps a standard frame: the code is its caller.
    if (caller >= reinterpret_cast<uintptr_t>(&jitHandlerGate) && caller < reinterpret_cast<uintptr_t>(&jitHandlerGateEnd)) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wframe-address"
        caller = reinterpret_cast<uintptr_t>(__builtin_return_address(1));
#pragma GCC diagnostic pop
    }
#endif
    std::ifstream maps("/proc/self/maps");
    std::string line;
    ++mapsReport.checks;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range;
        std::string perms;
        std::string offset;
        std::string device;
        std::string inode;
        std::string path;
        // An anonymous mapping has no sixth field, so path stays empty, as for "f7a00000-f7a01000
        // r-xp 00000000 00:00 0".
        fields >> range >> perms >> offset >> device >> inode >> path;
        const size_t dash = range.find('-');
        if (dash == std::string::npos) {
            continue;
        }
        const uintptr_t low = std::stoull(range.substr(0, dash), nullptr, 16);
        const uintptr_t high = std::stoull(range.substr(dash + 1), nullptr, 16);
        const bool writable = hasPermission(perms, 1, 'w');
        const bool executable = hasPermission(perms, 2, 'x');
        // Looks at every mapping of the process, not just the caller's, and counts again on each
        // check: one such mapping seen by two checks adds 2.
        if (writable && executable) {
            ++mapsReport.writableExecutable;
        }
        // Generated code lives in anonymous mappings; the program's own code is mapped from its file.
        if (caller >= low && caller < high && executable && !writable && path.empty()) {
            // Only ever set here, so one matching call is enough until the report is taken. The
            // upper end of a range is exclusive.
            mapsReport.callerSealed = true;
        }
    }
    return 0;
}

// Two sections, each closed by a BUILTIN_END row. A handler stands in the column of its return
// type, int handlers in the fifth and float handlers in the sixth, and has to agree with the
// signature text of its row.
BuiltinRow builtins[] = {
    {BUILTIN_INT, "", nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printInt(int v)", nullptr, nullptr, printInt, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printFloat(float v)", nullptr, nullptr, printFloat, nullptr, nullptr},
    {BUILTIN_FUNCTION, "float halfOf(float v)", nullptr, nullptr, nullptr, halfOf, nullptr},
    {BUILTIN_FUNCTION, "int tenth(int v)", nullptr, nullptr, tenth, nullptr, nullptr},
    {BUILTIN_FUNCTION, "float sinOf(float v)", nullptr, nullptr, nullptr, sinOf, nullptr},
    {BUILTIN_FUNCTION, "float powOf(float v,float e)", nullptr, nullptr, nullptr, powOf, nullptr},
    {BUILTIN_FUNCTION, "float logOf(float v)", nullptr, nullptr, nullptr, logOf, nullptr},
    {BUILTIN_FUNCTION, "int checkMaps(int v)", nullptr, nullptr, checkMaps, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int stopRuns(int v)", nullptr, nullptr, stopRuns, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printText(char* t)", nullptr, nullptr, printText, nullptr, nullptr},
    {BUILTIN_END, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
};

HostValueRow hostTable[] = {
    {-1, nullptr},
};

bool isCodeLine(const SourceLine& line)
{
    // A line counts as generated code by its type or, for other types, by a machine code or
    // bytecode pointer attached to it.
    switch (line.type) {
    case TYPE_OPGENERATED:
    case TYPE_MERGED:
    case TYPE_CONDITIONCODE:
    case TYPE_ACTIONCODE:
        return true;
    default:
        return line.jitCode != nullptr || line.bytecode != nullptr;
    }
}

int32_t countCodeLines(const CompiledFunction* f)
{
    int32_t n = 0;
    if (f != nullptr && f->nativeMode == NATIVE_SCRIPT && f->lines != nullptr) {
        for (int32_t i = 0; i < f->lineCount; ++i) {
            n += isCodeLine(f->lines[i]) ? 1 : 0;
        }
    }
    return n;
}

int32_t countCodeLoops(const CompiledFunction* f)
{
    const LoopMachineCode* loops = f != nullptr ? loopCodeOf(f) : nullptr;
    int32_t n = 0;
    // One entry per line of the loop; lines without machine code have a null entry and are not
    // counted. A function without loop code gives 0.
    for (int32_t i = 0; loops != nullptr && i < loops->lineCount; ++i) {
        n += loops->entries[i] != nullptr ? 1 : 0;
    }
    return n;
}

}  // namespace

const std::vector<TierEntry>& scriptTiers()
{
    // The differential test looks tiers up by these names and aborts on one it does not find, so a
    // renamed tier has to be renamed there too.
    static const std::vector<TierEntry> tiers = {
        {"tree", SCRIPT_TIER_TREE},
        {"bytecode", SCRIPT_TIER_BYTECODE},
        {"machine", SCRIPT_TIER_MACHINE},
    };
    return tiers;
}

MapsReport takeMapsReport()
{
    const MapsReport report = mapsReport;
    mapsReport = MapsReport{};
    return report;
}

bool tierLinked(const TierEntry& entry)
{
    scriptLanguageInit();
    // A tier other than the tree counts as linked when its assignment hook is set; the tree needs
    // no hooks.
    switch (entry.tier) {
    case SCRIPT_TIER_BYTECODE: return bytecodeTierHooks.assignment != nullptr;
    case SCRIPT_TIER_MACHINE: return machineTierHooks.assignment != nullptr;
    default: return true;
    }
}

TierRun runProgramInTier(const std::string& source, const TierEntry& tier, int32_t frames)
{
    TierRun run;
    // The program record is large: cleared with one memset rather than element by element, in storage
    // each thread keeps from run to run (a fresh 2 MB block each run costs more in page faults than
    // the whole compile of a small program).
    thread_local const std::unique_ptr<unsigned char[]> storage =
        std::make_unique_for_overwrite<unsigned char[]>(sizeof(ScriptProgram));
    // The storage is allocated without being cleared and still holds the previous run's record, so
    // it is zeroed each time. A thread can have only one program alive in it.
    std::memset(storage.get(), 0, sizeof(ScriptProgram));
    ScriptProgram* program = createScriptProgram(reinterpret_cast<ScriptProgram*>(storage.get()));
    // Has to come before the compile, which produces the code for the tier. Both settings outlast
    // the call unless they are reset, as is done at the end.
    setCompileTierForTest(tier.tier);
    bytecodeTier.store(tier.tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    setCompileErrorFunction(nullptr);
    clearRuntimeError();

    SourceStream stream{};
    const std::string wrapped = "{\n" + source + "\n}\n";
    sourceStreamFromText(&stream, wrapped.c_str());
    compileTopLevel(program, &stream);
    releaseSourceStream(&stream);
    // The second stage runs only on a clean first one, so the errors returned after a failed first
    // stage are that stage's alone.
    if (compileErrorList().messages.empty()) {
        compileScriptUnit(program, builtins, hostTable);
    }
    run.errors = compileErrorList().messages;
    // With compile errors nothing is counted or run, and the output stays empty.
    if (run.errors.empty()) {
        for (CompiledFunction* f : {program->openFn, program->loopFn, program->closeFn}) {
            run.codeLines += countCodeLines(f);
            run.machineCodeLoops += countCodeLoops(f);
        }
        for (int32_t k = 0; k < program->functionIndexCount && k < SCRIPT_FUNCTION_LIMIT; ++k) {
            const CallPlan* plan = program->functionIndex[k] != nullptr ? callPlanOf(program->functionIndex[k]) : nullptr;
            run.plannedFunctions += plan != nullptr;
            run.machineCodePlans += plan != nullptr && plan->machineCode != nullptr;
            run.codeLines += countCodeLines(program->functionIndex[k]);
            // The loops of the open, loop and close functions were added above; skipping them here
            // keeps them from counting twice.
            if (program->functionIndex[k] != program->openFn && program->functionIndex[k] != program->loopFn &&
                program->functionIndex[k] != program->closeFn) {
                run.machineCodeLoops += countCodeLoops(program->functionIndex[k]);
            }
        }
        // run is a local, so these pointers and the hook have to be taken back before returning;
        // left in place, they would lead to a destroyed string.
        capture = &run.output;
        errorCapture = &run.errorReports;
        runtimeErrorHook.store(captureErrorReport);
        if (program->openFn != nullptr) {
            runScriptFunction(program->openFn, program->hostValues, nullptr);
        }
        // Runs the loop function once per frame on the same program, so script globals carry over.
        // Zero frames, or a script without this function, goes straight to the close function.
        for (int32_t frame = 0; frame < frames && program->loopFn != nullptr; ++frame) {
            runScriptFunction(program->loopFn, program->hostValues, nullptr);
        }
        if (program->closeFn != nullptr) {
            runScriptFunction(program->closeFn, program->hostValues, nullptr);
        }
        capture = nullptr;
        errorCapture = nullptr;
        runtimeErrorHook.store(nullptr);
        // A script that called stopRuns() leaves the stop request set; clearing it keeps the next
        // program from being stopped by it.
        scriptClearStop(STOP_FOR_WAIT);
    }
    // Has to be read before clearRuntimeError() below. It is read after a failed compile as well.
    if (const char* message = runtimeErrorMessage()) {
        run.runtimeError = message;
    }
    clearRuntimeError();
    // The destroy clears the program first.
    destroyScriptProgram(program);
    setCompileTierForTest(-1);
    bytecodeTier.store(0);
    return run;
}
