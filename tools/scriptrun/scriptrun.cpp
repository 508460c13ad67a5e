// scriptrun: compiles one script program file and runs OPEN(), LOOP() N times and CLOSE().
// Compile errors go to standard error, one per line, and the exit status is 1 (--help: the usage).
// With --pack (which may be repeated) the scene packs are loaded into the main scene first, on a
// recording device, so the scene built-ins act on their objects.

#include "tool_args.h"
#include "host/script_source_lines.h"

#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "apps/player_setup.h"
#include "device/device_log.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "foundation/abi.h"
#include "host/builtin_table.h"
#include "host/include_reader.h"
#include "host/main_program.h"
#include "host/script_threads.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "platform/d3d11/d3d11_device.h"
#include "render/drawing/draw_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "script/builtin_row.h"
#include "script/compile/code_generation.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/run/loop_stats.h"
#include "script/run/parallel_functions.h"
#include "script/compile/program_completion.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/compile/source_stream.h"
#include "script/compile/top_level_compile.h"

namespace {

constexpr std::uintmax_t PROGRAM_SIZE_LIMIT = 16u * 1024u * 1024u;

std::string includeFolderName;

int32_t YUB_MSABI printInt(ScriptVariable* args, int32_t*, const char*)
{
    std::printf("%" PRId32 "\n", args[0].intValue);
    return 0;
}

int32_t YUB_MSABI printFloat(ScriptVariable* args, int32_t*, const char*)
{
    std::printf("%.6g\n", static_cast<double>(args[0].floatValue));
    return 0;
}

int32_t YUB_MSABI printText(ScriptVariable* args, int32_t*, const char*)
{
    const char* text = args[0].text != nullptr ? args[0].text : "";
    if (args[0].count > 0) {
        const void* end = std::memchr(text, '\0', static_cast<size_t>(args[0].count));
        const size_t n = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - text)
                                        : static_cast<size_t>(args[0].count);
        std::fwrite(text, 1, n, stdout);
        std::fputc('\n', stdout);
    } else {
        std::printf("%s\n", text);
    }
    return 0;
}

// The three rows the corpus prints with, added after the built-in table's function rows.
const BuiltinRow PRINT_ROWS[] = {
    {BUILTIN_FUNCTION, "int printInt(int v)", nullptr, nullptr, printInt, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printFloat(float v)", nullptr, nullptr, printFloat, nullptr, nullptr},
    {BUILTIN_FUNCTION, "int printText(char* t)", nullptr, nullptr, printText, nullptr, nullptr},
};

HostValueRow hostTable[] = {
    {-1, nullptr},
};

bool readFile(const std::filesystem::path& path, std::string& out, std::uintmax_t limit)
{
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > limit) {
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

// Include files are read relative to the program file's folder.
const char* includeFolderText()
{
    return includeFolderName.c_str();
}

const char* const USAGE =
    "usage: scriptrun [--tier tree|bytecode|machine] [--frames N] [--pack PACK]... [--quiet] [--stats] FILE\n"
    "       scriptrun --list-builtins [PATTERN]\n"
    "Compiles the script program FILE and runs OPEN(), LOOP() N times (1 unless told) and CLOSE().\n"
    "--list-builtins prints the declaration of every built-in function and constant whose name holds\n"
    "PATTERN (any case; all of them without one), one a line, in table order.\n"
    "The files the program names (saved data, forms, patterns, secondary packs) are read and written in\n"
    "FILE's folder, as a pack's program works in the pack's folder.\n"
    "Each --pack loads a scene pack into the main scene first. The lines the program logs go to\n"
    "red3a_log.txt and, as they are written, to standard output (--quiet: to the file only).\n"
    "--stats prints to standard error, once the program has run, how many loop entries ran in generated\n"
    "loop code, in a loop runner and in the line loop, and every fall-back to a slower path by its reason.\n"
    "Compile errors go to standard error, one a line as FILE:LINE: message, status 1; a wrong command\n"
    "line gives status 2.\n";

void echoLogLine(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// An included file as the include reader finds it on disk: under the program file's folder.
bool readIncludedText(const std::string& name, std::string* text, std::string* path)
{
    std::string slashed = name;
    for (char& c : slashed) {
        if (c == '\\') {
            c = '/';
        }
    }
    const std::filesystem::path found =
        includeFolderName.empty() ? std::filesystem::path(slashed) : std::filesystem::path(includeFolderName) / slashed;
    std::error_code error;
    if (!std::filesystem::is_regular_file(found, error) || !readFile(found, *text, PROGRAM_SIZE_LIMIT)) {
        return false;
    }
    *path = found.string();
    return true;
}

// The main scene on a recording device (nothing is drawn), with every pack loaded into it in turn.
bool loadPacks(const ToolArgs& args, const std::vector<const char*>& packs, std::unique_ptr<RenderDevice>& device)
{
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 64, 64) != 1) {
        args.refuse("cannot make the device");
        return false;
    }
    sceneConstruct(&mainScene);
    mainScene.device = device.get();
    // The drawing built-ins draw on it too, with the frame's size the device's.
    drawDeviceUse(device.get());
    viewWidth = device->width;
    viewHeight = device->height;
    for (const char* pack : packs) {
        if (!toolReadableFile(args, pack)) return false;
        std::string refusal;
        scenePackLoad(&mainScene, pack, 0, &refusal);
        if (!refusal.empty()) {
            args.refuse(std::string("\"") + pack + "\": " + refusal);
            return false;
        }
    }
    return true;
}

bool nameHolds(const std::string& name, const std::string& pattern)
{
    auto lower = [](std::string t) {
        for (char& c : t) c = char(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    return lower(name).find(lower(pattern)) != std::string::npos;
}

// The built-ins whose names hold the pattern: functions as their rows declare them, then constants
// as "int NAME = VALUE".
int listBuiltins(const char* pattern)
{
    const std::string wanted = pattern ? pattern : "";
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const std::string text = builtinFunctionRow(i)->text;
        const std::string head = text.substr(0, text.find('('));
        if (nameHolds(head.substr(head.find_last_of(" \t*=") + 1), wanted)) std::printf("%s\n", text.c_str());
    }
    for (const BuiltinRow* row = builtinTableRows() + 1; row->kind != BUILTIN_END; ++row) {
        if (!nameHolds(row->text, wanted)) continue;
        if (row->kind == BUILTIN_FLOAT)
            std::printf("float %s = %g\n", row->text, double(*row->floatVar));
        else
            std::printf("int %s = %d\n", row->text, int(*row->intVar));
    }
    return TOOL_OK;
}

}  // namespace

int main(int argc, char** argv)
{
    ToolArgs args("scriptrun", USAGE,
                  {{"--tier", true}, {"--frames", true}, {"--pack", true}, {"--quiet", false}, {"--list-builtins", false},
                   {"--stats", false}});
    if (!args.read(argc, argv, 0, 1)) return args.status();
    if (args.has("--list-builtins")) return listBuiltins(args.file(0));
    if (args.file(0) == nullptr) return args.usageError("a program FILE is needed");
    int32_t tier = SCRIPT_TIER_TREE;
    if (const char* name = args.value("--tier")) {
        if (std::strcmp(name, "tree") == 0) {
            tier = SCRIPT_TIER_TREE;
        } else if (std::strcmp(name, "bytecode") == 0) {
            tier = SCRIPT_TIER_BYTECODE;
        } else if (std::strcmp(name, "machine") == 0) {
            tier = SCRIPT_TIER_MACHINE;
        } else {
            return args.usageError(std::string("no tier \"") + name + "\"");
        }
    }
    long frames = 1;
    if (!args.number("--frames", 0, 1000000000L, &frames)) return TOOL_USAGE;
    const char* file = args.file(0);
    if (!toolReadableFile(args, file)) return TOOL_REFUSED;
    std::string source;
    if (!readFile(file, source, PROGRAM_SIZE_LIMIT)) {
        return args.refuse(std::string("\"") + file + "\" is larger than a program may be, or could not be read");
    }
    includeFolderName = std::filesystem::path(file).parent_path().string();
    // The files the script names are its project's, beside it, as a pack's are beside the pack.
    std::string folderError;
    if (!dataFoldersForScriptRun(file, &folderError)) return args.refuse(folderError);
    if (!args.has("--quiet")) {
        devLogSetEcho(echoLogLine);
    }
    playerStaticSetup();
    std::unique_ptr<RenderDevice> device;
    const std::vector<const char*> packs = args.values("--pack");
    if (!packs.empty() && !loadPacks(args, packs, device)) {
        return TOOL_REFUSED;
    }
    includeFolderSource = includeFolderText;
    installIncludeReader();

    std::vector<BuiltinRow> builtinTable = builtinTableWithRows(PRINT_ROWS, std::size(PRINT_ROWS));
    // Uninitialised, as the player's: the program's set-up writes what it uses of the 2 MB record.
    auto storage = std::make_unique_for_overwrite<unsigned char[]>(sizeof(ScriptProgram));
    ScriptProgram* program = createScriptProgram(reinterpret_cast<ScriptProgram*>(storage.get()));
    setCompileTierForTest(tier);
    // The tiers not linked yet run as trees.
    if (tier == SCRIPT_TIER_BYTECODE) {
        bytecodeTier.store(1);
    }
    setCompileErrorMode(COMPILE_ERRORS_LISTED);
    clearCompileErrors();
    setCompileErrorFunction(nullptr);
    SourceStream stream{};
    const std::string wrapped = "{\n" + source + "\n}\n";
    sourceStreamFromText(&stream, wrapped.c_str());
    compileTopLevel(program, &stream);
    releaseSourceStream(&stream);
    if (compileErrorList().messages.empty()) {
        compileScriptUnit(program, builtinTable.data(), hostTable);
    }
    int status = 0;
    bool threadsStopped = true;
    // Compile and run-time errors name the file and line they stand on, as the player's do.
    const auto lines = std::make_shared<const ScriptSourceLines>(file, source, readIncludedText);
    setMainProgramSourceLines(lines);
    if (!compileErrorList().messages.empty()) {
        for (const std::string& message : compileErrorList().messages) {
            std::fprintf(stderr, "%s\n", lines->errorLine(message).c_str());
        }
        status = 1;
    } else {
        // As in the player, the built-ins that look names up find them in the main program.
        mainProgram = program;
        mainProgramCompiled = 1;
        if (args.has("--stats")) {
            loopStatsReset();
            loopStatsOn.store(true);
        }
        if (program->openFn != nullptr) {
            runScriptFunction(program->openFn, program->hostValues, nullptr);
        }
        for (long frame = 0; frame < frames && program->loopFn != nullptr; ++frame) {
            runScriptFunction(program->loopFn, program->hostValues, nullptr);
        }
        // As the player's restart does: CLOSE() runs once the parallel functions have ended and
        // the script threads have been stopped.
        waitParallelIdle(program);
        {
            const ScriptStopForWait stopping;  // ends a thread's endless run too
            threadsStopped = scriptThreadSlotsStop(SCRIPT_THREAD_DROP_BOUND_MS);
        }
        if (program->closeFn != nullptr) {
            runScriptFunction(program->closeFn, program->hostValues, nullptr);
        }
        if (args.has("--stats")) {
            loopStatsOn.store(false);
            std::fflush(stdout);
            std::fputs(loopStatsReport().c_str(), stderr);
        }
    }
    std::fflush(stdout);
    if (!threadsStopped) {
        // The program is never freed under a thread that still runs it.
        std::fprintf(stderr, "scriptrun: script threads did not stop; leaving without freeing the program\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    mainProgram = nullptr;
    mainProgramCompiled = 0;
    clearScriptProgram(program);
    destroyScriptProgram(program);
    if (device) {
        drawDeviceUse(nullptr);
        sceneClear(&mainScene);
        sceneFreeObjects(&mainScene, 1);
        sceneDestroyExtras(&mainScene);
    }
    return status;
}
