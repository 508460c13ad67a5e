// 512 cheap modelling lines (selection, addressing and shape words over a small scene) through
// genRunLine, against a plain blank split of the same lines into a word table in the same run: the
// ratio is what the chain walk, the per-line marking and the commands cost over cutting the text.

#include "ratio_reporter.h"

#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const SAMPLES[] = {"SELECTBYNAMES WALL", "SETSEL WORLD", "TOGGLE ADDED", "TOGGLE ADDED", "WOS 1",
                               "STYLE2", "SHAPE 1 2 3", "ALIGNMX", "INVSELECTION", "UNDO", "POS1", "bevel 3"};

std::vector<std::string> lines()
{
    std::vector<std::string> out;
    for (int i = 0; i < 512; ++i) out.push_back(SAMPLES[i % (sizeof(SAMPLES) / sizeof(SAMPLES[0]))]);
    return out;
}

SceneContext* benchScene()
{
    static SceneContext* scene = [] {
        SceneContext* s = sceneConstruct(sceneAllocate());
        for (int i = 0; i < 16; ++i) {
            MeshObject* o = new MeshObject;
            meshBuildCube(o, 1.0f, 1.0f, 1.0f);
            std::snprintf(o->name, MESH_NAME_SIZE, i % 2 ? "WALL%d" : "DOOR%d", i);
            s->worldObjects[s->worldCount++] = o;
        }
        return s;
    }();
    return scene;
}

void runLines(benchmark::State& state)
{
    SceneContext* scene = benchScene();
    const std::vector<std::string> text = lines();
    std::vector<char> buffer(256);
    for (auto _ : state) {
        for (const std::string& line : text) {
            std::memcpy(buffer.data(), line.c_str(), line.size() + 1);
            benchmark::DoNotOptimize(genRunLine(buffer.data(), scene));
        }
        genShapeClear();
    }
}
BENCHMARK(runLines)->MeasureProcessCPUTime();

// The least any interpreter does: copy each line and cut it at blanks into a word table, clearing the
// words the previous line used.
void plainSplit(benchmark::State& state)
{
    const std::vector<std::string> text = lines();
    static char words[64][128];
    int used = 0;
    for (auto _ : state) {
        for (const std::string& line : text) {
            for (int i = 0; i < used; ++i) words[i][0] = '\0';
            int count = 0, length = 0;
            for (char c : line) {
                if (c == ' ') {
                    words[count][length] = '\0';
                    ++count;
                    length = 0;
                } else if (length < 127) {
                    words[count][length++] = c;
                }
            }
            words[count][length] = '\0';
            used = count + 1;
            benchmark::DoNotOptimize(words);
        }
    }
}
BENCHMARK(plainSplit)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    return runRatioBenchmarks(
        argc, argv, true,
        {{"512 lines through genRunLine", "time / plain split", "runLines/process_time", "plainSplit/process_time"}});
}
