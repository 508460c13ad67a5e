// Every built-in row called with hostile arguments through a generated program, as a script would
// call it: ints INT_MAX and INT_MIN, floats (and vector, matrix and pixel components) NaN and both
// infinities, texts empty (in a one-byte buffer) and 100 KB long, each class in turn with the other
// arguments neutral (0, 0.5, "127.0.0.1"). A row without arguments is called once. Each call must
// come back (a long one is stopped through the run's stop request, which every long call honours)
// and the run goes on with the next; the sanitizer build checks that each stays inside its storage.
//
// The rows are split into HOSTILE_SHARDS shards by position; HOSTILE_SHARD picks one.

#include "audio/audio_player_hooks.h"
#include "builtins/modelling/builtins_modelling.h"
#include "builtins/runtime/builtins_runtime.h"
#include "builtins/scene/builtins_scene.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/simulation/builtins_simulation.h"
#include "device/d3d11/device_d3d11.h"
#include "device/render_device.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/gui_install.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "modelling/modelling_install.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_props.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/data_folders.h"
#include "player/run/run_control.h"
#include "player/run/run_start.h"
#include "reduvizuz/reduvizuz_install.h"
#include "render/drawing/draw_device.h"
#include "render/render_install.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_player_hooks.h"
#include "scene/pack/scene_project_reader.h"
#include "scene/textures/slot_uploads.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"
#include "script/run/executor.h"
#include "script/compile/name_lookups.h"
#include "script/run/run_stop.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int32_t BIG_TEXT = 100 * 1024;
constexpr const char* NEUTRAL_TEXT = "127.0.0.1";
// A call that runs longer is asked to stop; one that then does not return within the second bound
// fails the run.
constexpr auto STOP_AFTER = std::chrono::milliseconds(1500);
constexpr auto MUST_END_WITHIN = std::chrono::seconds(20);
constexpr auto HANG = std::chrono::seconds(120);

enum class Param { Int, Float, Vector, Matrix, Pixel, Text, Rest };

struct RowCall {
    std::string name;
    std::string declaration;
    std::vector<Param> params;
};

// The first row of each name: a script reaches a name's rows through one call text.
std::vector<RowCall> rowCalls() {
    std::vector<RowCall> out;
    std::set<std::string> names;
    for (int32_t r = 0; r < BUILTIN_FUNCTION_ROWS; ++r) {
        const BuiltinRow* row = builtinFunctionRow(r);
        if (row == nullptr || row->text == nullptr) continue;
        const std::string d = row->text;
        const size_t open = d.find('('), close = d.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        size_t nameEnd = open;
        while (nameEnd > 0 && d[nameEnd - 1] == ' ') --nameEnd;
        size_t nameStart = nameEnd;
        while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(d[nameStart - 1])) || d[nameStart - 1] == '_'))
            --nameStart;
        RowCall call{d.substr(nameStart, nameEnd - nameStart), d, {}};
        // sizeof(name) is replaced by a number when the program compiles: it is never called.
        if (call.name == "sizeof" || !names.insert(call.name).second) continue;
        const std::string list = d.substr(open + 1, close - open - 1);
        size_t at = 0;
        while (at < list.size()) {
            size_t comma = list.find(',', at);
            if (comma == std::string::npos) comma = list.size();
            std::string p = list.substr(at, comma - at);
            at = comma + 1;
            const size_t first = p.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            p = p.substr(first);
            if (p == "void") continue;
            if (p.find("...") != std::string::npos) call.params.push_back(Param::Rest);
            else if (p.find('*') != std::string::npos) call.params.push_back(Param::Text);
            else if (p.rfind("float", 0) == 0) call.params.push_back(Param::Float);
            else if (p.rfind("vector", 0) == 0) call.params.push_back(Param::Vector);
            else if (p.rfind("matrix", 0) == 0) call.params.push_back(Param::Matrix);
            else if (p.rfind("pixel", 0) == 0) call.params.push_back(Param::Pixel);
            else call.params.push_back(Param::Int);
        }
        out.push_back(call);
    }
    return out;
}

// What one call gives its arguments.
struct ArgClass {
    const char* label;
    int32_t intValue;
    float floatValue;
    int32_t textLength;  // -1: the one-byte empty buffer
    bool (*applies)(const RowCall&);
};

bool hasKind(const RowCall& c, std::initializer_list<Param> kinds) {
    for (Param p : c.params)
        for (Param k : kinds)
            if (p == k) return true;
    return false;
}
bool hasInt(const RowCall& c) { return hasKind(c, {Param::Int}); }
bool hasFloat(const RowCall& c) { return hasKind(c, {Param::Float, Param::Vector, Param::Matrix, Param::Pixel}); }
bool hasText(const RowCall& c) { return hasKind(c, {Param::Text, Param::Rest}); }
bool noArguments(const RowCall& c) { return c.params.empty(); }

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

const ArgClass CLASSES[] = {
    {"INT_MAX", INT_MAX, 0.5f, 1, hasInt},
    {"INT_MIN", INT_MIN, 0.5f, 1, hasInt},
    {"NaN", 0, NaN, 1, hasFloat},
    {"+inf", 0, INF, 1, hasFloat},
    {"-inf", 0, -INF, 1, hasFloat},
    {"empty text", 0, 0.5f, -1, hasText},
    {"100 KB text", 0, 0.5f, BIG_TEXT, hasText},
    {"no arguments", 0, 0.5f, 1, noArguments},
};

std::string callText(const RowCall& c, bool emptyText) {
    std::string s = c.name + "(";
    for (size_t k = 0; k < c.params.size(); ++k) {
        if (k > 0) s += ", ";
        switch (c.params[k]) {
        case Param::Int: s += "hi"; break;
        case Param::Float: s += "hf"; break;
        case Param::Vector: s += "hv"; break;
        case Param::Matrix: s += "hm"; break;
        case Param::Pixel: s += "hp"; break;
        case Param::Text:
        case Param::Rest: s += emptyText ? "es" : "cs"; break;
        }
    }
    return s + ");";
}

// The watch over long runs asks a call that has gone on too long to stop.
std::atomic<int64_t> callStartedNs{0};
// The row being called, for the message of a call that ends the process.
std::atomic<const char*> runningRow{nullptr};
std::atomic<const char*> runningClass{nullptr};

[[noreturn]] void namedTerminate() {
    const char* row = runningRow.load();
    std::fprintf(stderr, "builtin_hostile_args: the process ended inside %s with %s\n", row ? row : "no call",
                 runningClass.load() ? runningClass.load() : "-");
    std::abort();
}
void stopLongCall() {
    const int64_t now = Clock::now().time_since_epoch().count();
    if (now - callStartedNs.load() > std::chrono::duration_cast<Clock::duration>(STOP_AFTER).count())
        scriptRequestStop(STOP_USER_QUIT);
}

class BuiltinHostileArgs : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = fs::temp_directory_path() / ("hostile_args_" + std::to_string(::getpid()));
        fs::create_directories(folder / "data");
        fs::current_path(folder);
        for (char* field : {dataFolders.dataFolder, dataFolders.userFolder, dataFolders.tempFolder, dataFolders.projectFolder})
            std::snprintf(field, sizeof dataFolders.dataFolder, "%s/data/", folder.c_str());
        // The libraries as the player installs them, on the recording device.
        scenePackInstallProjectReader();
        sceneInstallTextureHooks();
        sceneInstallPlayerHooks();
        audioInstallPlayerHooks();
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        guiInstall();
        sceneFontHooks = {currentFontDrawChar, currentFontSpaceWidth, currentFontCharSpacing};
        ASSERT_TRUE(builtinsRuntimeRegister());
        modellingInstall();
        ASSERT_TRUE(builtinsSimulationRegister());
        ASSERT_TRUE(builtinsSceneRegister());
        ASSERT_TRUE(builtinsModellingRegister());
        renderInstall();
        reduvizuzInstall();
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        device = new RenderDevice();
        ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
        sceneConstruct(&mainScene);
        mainScene.device = device;
        currentScene = &mainScene;
        drawDeviceUse(device);
        scriptRunWatchHook = stopLongCall;
        scriptWatchAfterMs = 1000;
        scriptWatchEveryMs = 100;
    }
    static void TearDownTestSuite() {
        scriptRunWatchHook = nullptr;
        dropMainProgram();
        // What the calls made goes as a run's start and teardown let it go.
        runStart();
        runTeardownReleases();
        sceneClear(&mainScene);
        sceneFreeObjects(&mainScene, 1);
        drawDeviceUse(nullptr);
        fs::current_path(fs::temp_directory_path());
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    ScriptVariable& global(const char* name) {
        const int32_t i = findGlobalIndex(mainProgram->openFn, name);
        EXPECT_GE(i, 0) << name;
        return mainProgram->globals[i < 0 ? 0 : i];
    }
    void setArguments(const ArgClass& c) {
        global("hi").intValue = c.intValue;
        global("hf").floatValue = c.floatValue;
        for (const char* name : {"hv", "hm", "hp"}) {
            ScriptVariable& v = global(name);
            if (v.floatData == nullptr) continue;
            for (int32_t k = 0; k < v.count / 4; ++k) v.floatData[k] = c.floatValue == 0.5f ? 0.5f : c.floatValue;
        }
        ScriptVariable& cs = global("cs");
        const int32_t n = c.textLength < 0 ? 0 : c.textLength;
        // The neutral text names this machine, so a row that looks a host up never waits for a name
        // server.
        if (n == 1) {
            std::strcpy(cs.text, NEUTRAL_TEXT);
        } else {
            std::memset(cs.text, 'A', size_t(n));
            cs.text[n] = 0;
        }
        global("es").text[0] = 0;
    }

    static fs::path folder;
    static RenderDevice* device;
};

fs::path BuiltinHostileArgs::folder;
RenderDevice* BuiltinHostileArgs::device = nullptr;

TEST_F(BuiltinHostileArgs, EveryRowReturnsAndTheRunGoesOn) {
    const std::vector<RowCall> all = rowCalls();
    ASSERT_GT(all.size(), 2700u);
    const char* shardText = std::getenv("HOSTILE_SHARD");
    const char* shardsText = std::getenv("HOSTILE_SHARDS");
    const size_t shards = shardsText ? size_t(std::max(1, std::atoi(shardsText))) : 1;
    const size_t shard = shardText ? size_t(std::atoi(shardText)) % shards : 0;
    std::vector<const RowCall*> mine;
    for (size_t i = shard; i < all.size(); i += shards) mine.push_back(&all[i]);

    // One function a row and text form: a failed or stopped call leaves the others to run.
    std::string program = "int hi;\nfloat hf;\nvector hv;\nmatrix hm;\npixel hp;\nchar cs[" +
                          std::to_string(BIG_TEXT + 1) + "];\nchar es[1];\n";
    for (size_t i = 0; i < mine.size(); ++i) {
        program += "void s" + std::to_string(i) + "()\n{\n    " + callText(*mine[i], false) + "\n}\n";
        if (hasText(*mine[i])) program += "void e" + std::to_string(i) + "()\n{\n    " + callText(*mine[i], true) + "\n}\n";
    }
    program += "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    mainProgramText = program;
    const bool compiled = compileMainProgram(1);
    for (const std::string& e : mainProgramErrors) ADD_FAILURE() << e;
    ASSERT_TRUE(compiled);
    setCurrentFunction(mainProgram->openFn);

    // A call that never returns, or ends the process, names its row.
    std::atomic<const char*>& running = runningRow;
    std::set_terminate(namedTerminate);
    std::atomic<bool> done{false};
    std::thread hang([&] {
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            const int64_t started = callStartedNs.load();
            const char* row = running.load();
            if (row != nullptr && Clock::now().time_since_epoch().count() - started >
                                      std::chrono::duration_cast<Clock::duration>(HANG).count()) {
                std::fprintf(stderr, "builtin_hostile_args: %s with %s has not returned after %lld s\n", row,
                             runningClass.load(), static_cast<long long>(HANG.count()));
                std::abort();
            }
        }
    });
    int32_t calls = 0;
    for (size_t i = 0; i < mine.size(); ++i) {
        for (const ArgClass& c : CLASSES) {
            if (!c.applies(*mine[i])) continue;
            const std::string fn = (c.textLength < 0 ? "e" : "s") + std::to_string(i);
            CompiledFunction* f = functionTableEntry(mainProgram->openFn, findFunctionIndex(mainProgram->openFn, fn.c_str()));
            ASSERT_NE(f, nullptr) << fn;
            setArguments(c);
            running = mine[i]->declaration.c_str();
            runningClass = c.label;
            callStartedNs = Clock::now().time_since_epoch().count();
            const auto start = Clock::now();
            runScriptFunction(f, nullptr, nullptr);
            const auto took = Clock::now() - start;
            running = nullptr;
            ++calls;
            EXPECT_LT(took, MUST_END_WITHIN) << mine[i]->declaration << " with " << c.label;
            // What a call may leave behind that would change the next one's ground.
            scriptClearStop(STOP_USER_QUIT);
            scriptRunStopped = 0;
            runControl.errorCode = 0;
            currentScene = &mainScene;
            secondarySceneStack.depth = 0;
            setCurrentFunction(mainProgram->openFn);
        }
    }
    done = true;
    hang.join();
    EXPECT_GT(calls, int32_t(mine.size()));
    std::printf("%d calls of %zu rows\n", calls, mine.size());
}

}  // namespace
