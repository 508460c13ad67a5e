// The player's full-size shadowed frame against the least work such a frame needs, in the same run.
// Each scene of the lit-scene packs (tests/render_scenes/projects/scene_matrix_pack) is played by the
// real player-d3d11-x64 (SDL's offscreen driver, 1024 x 768, present included) at lighting levels
// 0-3; shadow_frame_reference draws the same triangles, written out here from the loaded scene,
// with one depth-only pass per map of each shadow-casting light and one lit pass into the window.
// A frame's cost is the difference between a run of LONG_RUN and one of SHORT_RUN frames over the
// frames between, so that neither the start nor the first frames' one-off work counts. Each ratio
// comes from runs made one beside the other (the median of up to five pairs for a quick frame), so
// that a busy machine's load falls on both sides alike. Printed, then again in processor time:
//   SCENE level N: ours/reference = R          (every scene, N = 0-3)
//   no caster level N: level N / level 0 = R   (S with shadows on and no object casting, N = 1-3)

#include "player/player_process.h"
#include "projects/scene_matrix.h"
#include "ratio_reporter.h"

#include "device/d3d11/device_d3d11.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/scene_context.h"
#include "scene/objects/object_tables.h"
#include "scene/pack/scene_pack_load.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace scene_matrix;

namespace {

constexpr int SHORT_RUN = 20, LONG_RUN = 80;

struct SceneCase {
    const char* key;      // benchmark names and folders
    const char* label;    // the printed name
    const char* options;  // scene_matrix_pack's
    bool room, clones, scriptLights;
    bool reference;       // timed against shadow_frame_reference
};

const SceneCase SCENES[] = {
    {"S", "S", "--scene S", false, false, false, true},
    {"R", "R", "--scene R", true, false, false, true},
    {"R_clones", "R with 60 clones", "--scene R --clones", true, true, false, true},
    {"R_lit", "R lit by a script point and spot light", "--scene R --lit-loop --spot", true, false, true, true},
    {"S_no_caster", "no caster", "--scene S --casters 0", false, false, false, false},
};

fs::path workFolder() { return fs::path(WORK_FOLDER); }
fs::path packFolder(const SceneCase& c, int level) { return workFolder() / (std::string(c.key) + "_level" + std::to_string(level)); }
fs::path referenceFile(const SceneCase& c) { return workFolder() / (std::string(c.key) + ".frame"); }

bool writePack(const SceneCase& c, int level) {
    const fs::path folder = packFolder(c, level);
    fs::create_directories(folder / "data");
    fs::create_directories(folder / "game");
    std::ofstream(folder / "data" / "player.conf") << "game/main.yub\n\nwindow\n";
    // The program never stops itself: the player's --quit-after ends each run.
    const std::string command = std::string(PACK_PATH) + " '" + (folder / "game" / "main.yub").string() + "' " +
                                c.options + " --level " + std::to_string(level) + " --frames 1000000000";
    return std::system(command.c_str()) == 0;
}

// ---- The reference's scene: triangles in world space, the camera and the lights' maps. ----

struct V3 {
    float x, y, z;
};
V3 operator*(V3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 unit(V3 a) { return a * (1.0f / std::sqrt(dot(a, a))); }

// Column-major, clip = M * (p, 1); depth 0..1 (the reference sets glClipControl so).
using M4 = std::array<float, 16>;

// The view rows (right, up, forward, each with its offset) of an eye looking along `forward`.
std::array<float, 12> viewRows(V3 eye, V3 forward) {
    const V3 f = unit(forward);
    const V3 helper = std::fabs(f.y) > 0.9f ? V3{1, 0, 0} : V3{0, 1, 0};
    const V3 r = unit(cross(helper, f)), u = cross(f, r);
    return {r.x, r.y, r.z, -dot(r, eye), u.x, u.y, u.z, -dot(u, eye), f.x, f.y, f.z, -dot(f, eye)};
}

M4 fromRows(const std::array<float, 16>& rows) {
    M4 m{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[size_t(c * 4 + r)] = rows[size_t(r * 4 + c)];
    return m;
}

M4 perspective(V3 eye, V3 forward, float tanHalf, float nearZ, float farZ) {
    const auto v = viewRows(eye, forward);
    const float s = 1.0f / tanHalf, a = farZ / (farZ - nearZ), b = -nearZ * farZ / (farZ - nearZ);
    return fromRows({s * v[0], s * v[1], s * v[2], s * v[3], s * v[4], s * v[5], s * v[6], s * v[7], a * v[8], a * v[9],
                     a * v[10], a * v[11] + b, v[8], v[9], v[10], v[11]});
}

M4 orthographic(V3 eye, V3 forward, float half, float depth) {
    const auto v = viewRows(eye, forward);
    const float s = 1.0f / half, a = 1.0f / depth;
    return fromRows({s * v[0], s * v[1], s * v[2], s * v[3], s * v[4], s * v[5], s * v[6], s * v[7], a * v[8], a * v[9],
                     a * v[10], a * v[11], 0, 0, 0, 1});
}

// The player's camera: its view (scene_matrix.h), focal 0.4 x the width, y down the screen.
M4 cameraMatrix(const Vec3& eye, const Vec3& target) {
    const Camera c = camera(eye, target);
    const float* m = c.view.m;
    const float sx = 0.8f, sy = -0.4f * FRAME_W / (FRAME_H / 2.0f), nearZ = 0.5f, farZ = 2000.0f;
    const float a = farZ / (farZ - nearZ), b = -nearZ * farZ / (farZ - nearZ);
    return fromRows({sx * m[0], sx * m[4], sx * m[8], sx * m[12], sy * m[1], sy * m[5], sy * m[9], sy * m[13],
                     a * m[2], a * m[6], a * m[10], a * m[14] + b, m[2], m[6], m[10], m[14]});
}

// The four directions a point light's face maps look along, and the half-angle tangent that makes
// each map cover the quarter of the sphere nearest its direction.
constexpr float FACE_TAN_HALF = 2.9f;
const V3 FACES[4] = {{0.57735f, 0.57735f, 0.57735f}, {0.57735f, -0.57735f, -0.57735f},
                     {-0.57735f, 0.57735f, -0.57735f}, {-0.57735f, -0.57735f, 0.57735f}};

struct RefLight {
    int32_t kind;  // 0 the sun, 1 a point light (four maps), 2 a spot light (one map)
    V3 position, direction, colour;
    float attenuation, range;
    int32_t mapSize;
    std::vector<M4> maps;
};

RefLight sunLight() {
    RefLight l{0, {0, 0, 0}, unit({SUN_ALONG.x, SUN_ALONG.y, SUN_ALONG.z}), {SUN_COLOUR.x, SUN_COLOUR.y, SUN_COLOUR.z}, 0, 0,
               2048, {}};
    l.maps.push_back(orthographic(l.direction * -60.0f, l.direction, 30.0f, 120.0f));
    return l;
}

RefLight pointLight() {
    RefLight l{1, {LIGHT.x, LIGHT.y, LIGHT.z}, {0, 0, 0}, {LIGHT_COLOUR, LIGHT_COLOUR, LIGHT_COLOUR}, LIGHT_ATTENUATION,
               LIGHT_RANGE, 1024, {}};
    for (const V3& f : FACES) l.maps.push_back(perspective(l.position, f, FACE_TAN_HALF, 0.1f, LIGHT_RANGE));
    return l;
}

RefLight spotLight() {
    RefLight l{2, {-14, -12, -2}, unit({0.5f, 0.7f, 0.2f}), {LIGHT_COLOUR, LIGHT_COLOUR, LIGHT_COLOUR}, 0.05f, 40.0f, 1024, {}};
    l.maps.push_back(perspective(l.position, l.direction, 1.0f, 0.1f, l.range));
    return l;
}

// Position and normal of each corner, three to a triangle.
void addObject(std::vector<float>& out, const MeshObject* o, V3 at, float scale) {
    if (o == nullptr || o->faces == nullptr) return;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        for (int32_t v : {face.v0, face.v1, face.v2}) {
            if (v < 0 || v >= o->vertexCount) continue;
            const MeshVertex& mv = o->vertices[v];
            out.insert(out.end(), {at.x + mv.position.x * scale, at.y + mv.position.y * scale, at.z + mv.position.z * scale,
                                   mv.normal.x, mv.normal.y, mv.normal.z});
        }
    }
}

// Loads the pack on the recording device as the player loads it and writes what the reference draws.
bool writeReferenceScene(const SceneCase& c, const fs::path& pack) {
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 64, 64) != 1) return false;
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
    std::string refusal;
    scenePackLoad(scene, pack.c_str(), 0, &refusal);
    std::vector<float> vertices;
    const auto placed = [](const MeshObject* o) { return V3{o->position.x, o->position.y, o->position.z}; };
    for (int32_t i = 0; i < scene->worldCount; ++i)
        if (scene->worldObjects[i]) addObject(vertices, scene->worldObjects[i], placed(scene->worldObjects[i]), 1.0f);
    for (int32_t i = 0; i < scene->addedCount; ++i)
        if (scene->addedObjects[i]) addObject(vertices, scene->addedObjects[i], placed(scene->addedObjects[i]), 1.0f);
    if (c.clones && scene->addedCount > 1)
        for (int k = 0; k < CLONE_COUNT; ++k) {
            const Vec3 at = cloneCentre(k);
            addObject(vertices, scene->addedObjects[1], {at.x, at.y, at.z}, CLONE_SCALE);
        }
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    if (!refusal.empty() || vertices.empty()) {
        std::fprintf(stderr, "frame_cost_bench: %s not loaded: %s\n", pack.c_str(), refusal.c_str());
        return false;
    }

    const bool room = c.room;
    std::vector<RefLight> lights;
    if (room) {
        // The pack's light; the script's point light where the pack's stands, and its spot light.
        lights.push_back(pointLight());
        if (c.scriptLights) {
            lights.push_back(pointLight());
            lights.push_back(spotLight());
        }
    } else {
        lights.push_back(sunLight());
    }
    const M4 view = room ? cameraMatrix(R_EYE, R_TARGET) : cameraMatrix(S_EYE, S_TARGET);
    const float ambient = room ? R_SCENE_COLOUR : S_SCENE_COLOUR;

    // The reference's file: "SHFR", width, height, ambient, the camera, the lights, the corners.
    std::ofstream out(referenceFile(c), std::ios::binary);
    const auto put = [&](const void* p, size_t n) { out.write(static_cast<const char*>(p), std::streamsize(n)); };
    const auto putInt = [&](int32_t v) { put(&v, 4); };
    put("SHFR", 4);
    putInt(FRAME_W);
    putInt(FRAME_H);
    put(&ambient, 4);
    put(view.data(), 64);
    putInt(int32_t(lights.size()));
    for (const RefLight& l : lights) {
        putInt(l.kind);
        put(&l.position, 12);
        put(&l.direction, 12);
        put(&l.colour, 12);
        put(&l.attenuation, 4);
        put(&l.range, 4);
        putInt(l.mapSize);
        putInt(int32_t(l.maps.size()));
        for (const M4& m : l.maps) put(m.data(), 64);
    }
    putInt(int32_t(vertices.size() / 6));
    put(vertices.data(), vertices.size() * 4);
    return bool(out);
}

// ---- The timed runs. ----

// A program timed by its frames: a run of SHORT_RUN frames and one of LONG_RUN frames.
struct Timed {
    std::vector<std::string> shortArgs, longArgs;
    std::string folder;  // where it runs; empty: here
};

// Seconds a frame: the long run's frames less the short run's, over the frames between, in wall
// time and in processor time (all the program's threads: a software rasteriser's work, whatever share
// of a busy machine it gets); negative when a run failed. *drawn gains the long run's frame time.
struct FrameCost {
    double wall = -1.0, processor = -1.0;
};

FrameCost perFrame(const Timed& t, double* drawn) {
    const char* folder = t.folder.empty() ? nullptr : t.folder.c_str();
    const PlayerRun shortRun = runPlayerProcess(t.shortArgs, folder, TRACE_OPEN_DONE, false);
    const PlayerRun longRun = runPlayerProcess(t.longArgs, folder, TRACE_OPEN_DONE, false);
    if (!shortRun.ok || !longRun.ok) return {};
    *drawn += longRun.framesSeconds;
    const double frames = LONG_RUN - SHORT_RUN;
    return {std::max(longRun.framesSeconds - shortRun.framesSeconds, 1e-6) / frames,
            std::max(longRun.processorSeconds - shortRun.processorSeconds, 1e-6) / frames};
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The ratios printed at the end, by benchmark name: of wall times and of processor times.
std::map<std::string, std::pair<double, double>> ratios;

// Times `measured` and, run by run beside it (first one, then the other, so that both meet the same
// load on a busy machine), `against`. A frame of a few milliseconds is lost in the noise of one pair
// of runs: pairs are run until the measured long runs have drawn for MIN_SECONDS (at most
// MAX_PAIRS). The medians count: the time a frame, and the ratio of the pairs' frames.
constexpr double MIN_SECONDS = 3.0;
constexpr int MAX_PAIRS = 5;

void timeFrames(benchmark::State& state, const std::string& name, const Timed& measured, const Timed* against) {
    for (auto _ : state) {
        std::vector<double> times, againstTimes, wallRatios, processorRatios;
        double drawn = 0, ignored = 0;
        while (times.size() < size_t(MAX_PAIRS) && (times.empty() || drawn < MIN_SECONDS)) {
            const bool againstFirst = times.size() % 2 == 1;
            FrameCost a{1.0, 1.0};
            if (against && againstFirst) a = perFrame(*against, &ignored);
            const FrameCost m = perFrame(measured, &drawn);
            if (against && !againstFirst) a = perFrame(*against, &ignored);
            if (m.wall < 0 || a.wall < 0) {
                state.SkipWithError("the program did not run to its end (is the offscreen driver there?)");
                return;
            }
            times.push_back(m.wall);
            againstTimes.push_back(a.wall);
            wallRatios.push_back(m.wall / a.wall);
            processorRatios.push_back(m.processor / a.processor);
        }
        state.SetIterationTime(median(times));
        state.counters["pairs"] = double(times.size());
        if (against) {
            state.counters["against_ms"] = median(againstTimes) * 1000.0;
            ratios[name] = {median(wallRatios), median(processorRatios)};
        }
    }
}

Timed playerRuns(const SceneCase& c, int level) {
    const auto args = [](int frames) { return std::vector<std::string>{PLAYER_PATH, "--quit-after", std::to_string(frames)}; };
    return {args(SHORT_RUN), args(LONG_RUN), packFolder(c, level).string()};
}

Timed referenceRuns(const SceneCase& c) {
    const std::string file = referenceFile(c).string();
    return {{REFERENCE_PATH, file, std::to_string(SHORT_RUN)}, {REFERENCE_PATH, file, std::to_string(LONG_RUN)}, ""};
}

std::string oursName(const SceneCase& c, int level) { return std::string("ours/") + c.key + "/level" + std::to_string(level); }
std::string referenceName(const SceneCase& c) { return std::string("reference/") + c.key; }

// Per scene the reference alone, then each level against the reference (S with no caster: each
// level above 0 against level 0).
void registerAll() {
    for (const SceneCase& c : SCENES) {
        if (c.reference) {
            const Timed reference = referenceRuns(c);
            benchmark::RegisterBenchmark(referenceName(c).c_str(), [reference, name = referenceName(c)](benchmark::State& state) {
                timeFrames(state, name, reference, nullptr);
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
        }
        for (int level = 0; level < 4; ++level) {
            if (!c.reference && level == 0) continue;
            const Timed ours = playerRuns(c, level), against = c.reference ? referenceRuns(c) : playerRuns(c, 0);
            benchmark::RegisterBenchmark(oursName(c, level).c_str(), [ours, against, name = oursName(c, level)](benchmark::State& state) {
                timeFrames(state, name, ours, &against);
            })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // First: --help ends here, before any pack is written or player run.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    fs::create_directories(workFolder());
    for (const SceneCase& c : SCENES) {
        for (int level = 0; level < 4; ++level)
            if (!writePack(c, level)) {
                std::fprintf(stderr, "frame_cost_bench: the pack %s level %d was not written\n", c.key, level);
                return 1;
            }
        if (c.reference && !writeReferenceScene(c, packFolder(c, 2) / "game" / "main.yub")) return 1;
    }
    preparePlayerRuns((workFolder() / "cache").string());
    // The player's user folder and temporary files stay in the benchmark's folder.
    setenv("XDG_DATA_HOME", workFolder().c_str(), 1);
    setenv("TMPDIR", workFolder().c_str(), 1);
    // One untimed start: every timed start then finds the compiled effect programs kept.
    runPlayerProcess({PLAYER_PATH, "--quit-after", "2"}, packFolder(SCENES[1], 2).c_str(), TRACE_OPEN_DONE, false);

    registerAll();
    // The reporter keeps each time; the ratios are the runs' own, made side by side.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int processor = 0; processor < 2; ++processor) {
        if (processor) std::printf("The same in processor time (every thread of each program):\n");
        for (const SceneCase& c : SCENES)
            for (int level = c.reference ? 0 : 1; level < 4; ++level) {
                const auto r = ratios.find(oursName(c, level));
                if (r == ratios.end()) continue;
                const std::string label = c.reference ? "ours/reference" : "level " + std::to_string(level) + " / level 0";
                std::printf("%s%s level %d: %s = %.2f\n", processor ? "  " : "", c.label, level, label.c_str(),
                            processor ? r->second.second : r->second.first);
            }
    }
    benchmark::Shutdown();
    return 0;
}
