// The surface generators against plain mesh work of the same size: 100,000 grass cards against
// appending a mesh of as many vertices and faces, and one brush step on 50,000 faces against a
// normal computation of that mesh.
#include <benchmark/benchmark.h>

#include <memory>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "modelling/brush.h"
#include "modelling/grass_scatter.h"
#include "ratio_reporter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"

namespace {

// A flat grid of columns x rows unit squares in y = 0 (two triangles each), facing -y.
MeshObject* flatGrid(int32_t columns, int32_t rows, float cell) {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, (columns + 1) * (rows + 1), 2 * columns * rows);
    for (int32_t z = 0; z <= rows; ++z)
        for (int32_t x = 0; x <= columns; ++x)
            m->vertices[z * (columns + 1) + x].position = {(float(x) - 0.5f * float(columns)) * cell, 0.0f,
                                                           (float(z) - 0.5f * float(rows)) * cell};
    int32_t f = 0;
    for (int32_t z = 0; z < rows; ++z)
        for (int32_t x = 0; x < columns; ++x) {
            const int32_t a = z * (columns + 1) + x;
            faceSetVertexIndices(m->faces[f++], a, a + columns + 2, a + columns + 1);
            faceSetVertexIndices(m->faces[f++], a, a + 1, a + columns + 2);
        }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    return m;
}

struct SceneHolder {
    SceneContext* scene = sceneConstruct(sceneAllocate());
    ~SceneHolder() {
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
            meshDelete(scene->worldObjects[i]);
            meshDelete(scene->addedObjects[i]);
            scene->worldObjects[i] = scene->addedObjects[i] = nullptr;
        }
        scene->worldCount = scene->addedCount = 0;
        sceneFreeObjects(scene, 1);
        delete scene;
    }
    void dropAdded() {
        for (int32_t i = 0; i < scene->addedCount; ++i) {
            meshDelete(scene->addedObjects[i]);
            scene->addedObjects[i] = nullptr;
        }
        scene->addedCount = 0;
    }
};

// A 10 x 10 ground: its doubled area 200 times density x 0.15 / (size x 2.5) gives the card count.
constexpr int32_t GRASS_SIZE = 10;
constexpr int32_t GRASS_DENSITY = 83334; // 100,000 cards

void grassCards100k(benchmark::State& state) {
    SceneHolder holder;
    SceneContext* scene = holder.scene;
    MeshObject* ground = flatGrid(1, 1, 10.0f);
    ground->renderFlags0 = 1;
    scene->worldObjects[scene->worldCount++] = ground;
    TextureSlot& slot = mainScene.textureSlots[5];
    slot.width = 64;
    slot.height = 128;
    int64_t vertices = 0;
    for (auto _ : state) {
        scene->selectedObject = 0;
        addedSelectionMode = 0;
        genGrassCards(scene, 5, GRASS_SIZE, 20, GRASS_DENSITY, 0, 1, 0, 0, 1);
        vertices = scene->addedCount > 0 ? scene->addedObjects[0]->vertexCount : 0;
        holder.dropAdded();
    }
    slot.width = slot.height = 0;
    addedSelectionMode = 0;
    state.counters["cards"] = double(vertices / 8);
}
BENCHMARK(grassCards100k)->Unit(benchmark::kMillisecond);

// A mesh of the grass result's size (8 vertices and 4 faces a card) appended to an empty one.
void meshAppend100kCards(benchmark::State& state) {
    MeshObject* cards = meshObjectInit(new MeshObject);
    meshAllocArrays(cards, 8 * 100000, 4 * 100000);
    for (int32_t f = 0; f < cards->faceCount; ++f) {
        const int32_t base = 8 * (f / 4) + 4 * ((f / 2) % 2);
        if (f % 2 == 0) faceSetVertexIndices(cards->faces[f], base, base + 1, base + 2);
        else faceSetVertexIndices(cards->faces[f], base, base + 2, base + 3);
    }
    for (int32_t v = 0; v < cards->vertexCount; ++v) cards->vertices[v].position = {float(v % 4), float(v / 4), 0};
    meshRelinkFaceVertices(cards);
    for (auto _ : state) {
        MeshObject* into = meshObjectInit(new MeshObject);
        meshAppend(into, cards);
        benchmark::DoNotOptimize(into->vertexCount);
        meshDelete(into);
    }
    meshDelete(cards);
}
BENCHMARK(meshAppend100kCards)->Unit(benchmark::kMillisecond);

// 125 x 200 squares: 50,000 faces. The brush pushes in and out in turn, without refinement, so every
// step works on the same mesh.
MeshObject* brushGround() {
    MeshObject* m = flatGrid(125, 200, 0.1f);
    m->boundingRadius = meshGetRadius(m);
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].radius = -1.0f;
    return m;
}

void brushStep50k(benchmark::State& state) {
    SceneHolder holder;
    SceneContext* scene = holder.scene;
    scene->addedObjects[scene->addedCount++] = brushGround();
    brushState = BrushState{};
    brushState.koef = 1e9f;
    float force = 0.02f;
    for (auto _ : state) {
        brushState.force = force;
        force = -force;
        brushApplyToAdded(scene, 0, 0, {0, 0, 0});
    }
    brushState = BrushState{};
}
BENCHMARK(brushStep50k)->Unit(benchmark::kMillisecond);

void calculateNormals50k(benchmark::State& state) {
    MeshObject* m = brushGround();
    for (auto _ : state) {
        meshCalculateNormals(m, -1);
        benchmark::DoNotOptimize(m->faces[0].normal.y);
    }
    meshDelete(m);
}
BENCHMARK(calculateNormals50k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"grass, 100,000 cards", "genGrassCards / meshAppend of a mesh that size", "grassCards100k",
         "meshAppend100kCards"},
        {"brush, 50,000 faces", "brushApplyToAdded / meshCalculateNormals", "brushStep50k", "calculateNormals50k"},
    });
}
