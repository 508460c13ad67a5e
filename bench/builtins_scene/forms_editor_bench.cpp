// The forms editor: formsRestore of a file of 1,000 forms of 1,000 points (the forms freed between
// runs, untimed) against reading the same file into a buffer; formsUploadObjectExtrudeAll of 100
// circles of 16 points against meshBuilderToMesh of a builder holding the same vertices and faces.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "builtins/modelling/builtins_modelling.h"
#include "builtins/modelling/forms_state.h"
#include "builtins/scene/objects/added_objects.h"
#include "apps/player_setup.h"
#include "host/builtin_table.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "modelling/forms/form_records.h"
#include "player/data_folders.h"
#include "ratio_reporter.h"
#include "recording_device.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

namespace {

// Times two built-ins of the forms editor, each beside a plain baseline. The fixture, made once on
// first use, points the project folder at a temporary folder and saves one large form set there,
// which the restore and the plain read then both load. The extrude benchmarks build their own
// circles instead and work through the main scene's world objects. The editor state and the main
// scene are global, so a benchmark that fills them empties them again before it ends.
constexpr int32_t FORMS = 1000, POINTS = 1000, CIRCLES = 100;

IntHandler handlerOf(const char* declaration) {
    for (int32_t i = 0; i < BUILTIN_FUNCTION_ROWS; ++i) {
        const BuiltinRow* row = builtinFunctionRow(i);
        if (row->text && std::strcmp(row->text, declaration) == 0) return row->intHandler;
    }
    std::abort();
}

// A program folder of its own holding the forms file.
struct Fixture {
    std::string folder;
    ScriptVariable args[1];
    Fixture() {
        RenderDevice& d = recordingRenderDevice();
        drawDeviceUse(&d);
        mainScene.device = &d;
        playerStaticSetup();
        initScriptVariable(&args[0]);
        char pattern[] = "/tmp/forms_bench_XXXXXX";
        // mkdtemp writes the final name into pattern, so the folder is stored and set only after
        // this call has succeeded.
        if (mkdtemp(pattern) == nullptr) std::abort();
        folder = pattern;
        folderTextSet(dataFolders.projectFolder, pattern);
        FormSet* set = formsAddSet();
        for (int32_t k = 0; k < FORMS; ++k) {
            Form* f = formSetAddEmpty(set);
            f->pointCount = POINTS;
            for (int32_t i = 0; i < POINTS; ++i) {
                f->points[i] = {float(i), float(k)};
                f->pointLens[i] = 1.0f;
            }
        }
        handlerOf("int formsBackup()")(args, nullptr, nullptr);
        // Empties the editor once the set is on disk, so the first restore starts from nothing and
        // has to end with exactly one set.
        formsResetEditor();
    }
    ~Fixture() {
        formsResetEditor();
        std::remove((folder + "/forms.dat").c_str());
        // rmdir removes only an empty folder, so the file has to go first.
        rmdir(folder.c_str());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void emptyMainWorld() {
    for (int32_t i = 0; i < mainScene.worldCount; ++i) sceneDropWorld(&mainScene, i);
    mainScene.worldCount = 0;
}

void restoreRow(benchmark::State& state) {
    Fixture& f = fixture();
    const IntHandler restore = handlerOf("int formsRestore()");
    for (auto _ : state) {
        restore(f.args, nullptr, nullptr);
        benchmark::DoNotOptimize(formSets.count);
        state.PauseTiming();
        // The backup held one set, so another count means the restore did not work. The check and
        // the freeing run with the timer paused, and the reset gives the next pass an empty
        // editor.
        if (formSets.count != 1) std::abort();
        formsResetEditor();
        state.ResumeTiming();
    }
}
BENCHMARK(restoreRow)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void readIntoBuffer(benchmark::State& state) {
    Fixture& f = fixture();
    const std::string path = f.folder + "/forms.dat";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        std::vector<uint8_t> bytes;
        uint8_t chunk[65536];
        // Reads up to 65,536 bytes at a time. A short last chunk adds only its n bytes, and a read
        // of 0 ends the loop.
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
        std::fclose(file);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(readIntoBuffer)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void circles() {
    formsResetEditor();
    const IntHandler circle = handlerOf("int formCreateCircle()");
    for (int32_t i = 0; i < CIRCLES; ++i) {
        circle(fixture().args, nullptr, nullptr);
        // Expects circle i to be the first form of set i, which is why the editor is emptied
        // first. The circles stand 10 units apart along x, so circle 3 is moved to 30.
        formsGetSet(i)->forms.first->value.offset = {float(i) * 10.0f, 0.0f};
    }
}

void extrudeAllRow(benchmark::State& state) {
    Fixture& f = fixture();
    circles();
    const IntHandler extrude = handlerOf("int formsUploadObjectExtrudeAll()");
    for (auto _ : state) {
        // Each pass extrudes the same circles. The world objects it leaves are dropped untimed, so
        // they do not pile up over the passes.
        if (extrude(f.args, nullptr, nullptr) != 0) std::abort();
        state.PauseTiming();
        emptyMainWorld();
        state.ResumeTiming();
    }
    formsResetEditor();
}
BENCHMARK(extrudeAllRow)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void builderToMesh(benchmark::State& state) {
    Fixture& f = fixture();
    circles();
    if (handlerOf("int formsUploadObjectExtrudeAll()")(f.args, nullptr, nullptr) != 0) std::abort();
    MeshBuilder builder;
    meshBuilderInitDefault(&builder);
    // Takes the geometry from the object the extrude has just put in world slot 0, so it has to
    // run before the world is emptied.
    meshBuilderAppendLocal(&builder, mainScene.worldObjects[0]);
    emptyMainWorld();
    formsResetEditor();
    for (auto _ : state) {
        MeshObject* o = meshBuilderToMesh(&builder);
        benchmark::DoNotOptimize(o->vertexCount);
        state.PauseTiming();
        meshDelete(o);
        state.ResumeTiming();
    }
    meshBuilderRelease(&builder);
}
BENCHMARK(builderToMesh)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"formsRestore", "1,000 forms of 1,000 points / reading the file into a buffer",
         "restoreRow/process_time", "readIntoBuffer/process_time"},
        {"formsUploadObjectExtrudeAll", "100 circles / meshBuilderToMesh of the same builder",
         "extrudeAllRow/process_time", "builderToMesh/process_time"},
    });
}
