/*
 * Builds scene packs in memory, writes them to temporary files and provides a scene to load them
 * into. Meshes and textures computed from a seed or a slot number go into a pack record, which the
 * pack writer turns into bytes; a benchmark can parse those bytes directly or write them out and
 * load them by path. The scene helper ties a recording device to a scene and tears the two down in
 * order.
 */
#pragma once

// The generated pack of the scene pack benchmarks: about 64 MB of 300 added objects (31 x 31 grids
// in sections of their own) and 40 raw 512 x 512 textures, optionally with world objects and their
// precalculated copies.

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "platform/d3d11/d3d11_device.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_writer.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

inline PackMesh grid(int32_t cells, float seed) {
    PackMesh m(meshObjectInit(new MeshObject));
    std::snprintf(m->name, sizeof(m->name), "object%g", double(seed));
    const int32_t n = cells + 1;
    meshAllocArrays(m.get(), n * n, 2 * cells * cells);
    for (int32_t z = 0; z < n; ++z)
        for (int32_t x = 0; x < n; ++x) {
            MeshVertex& v = m->vertices[z * n + x];
            v.position = Vec3{float(x), std::sin(float(x) * 0.3f + seed) * std::cos(float(z) * 0.7f), float(z)};
            // Divided by the vertex count, not the cell count, so the last column of a 31-cell
            // grid gets 31 / 32 and stays below 1.
            v.uv = Vec2{float(x) / float(n), float(z) / float(n)};
        }
    int32_t f = 0;
    for (int32_t z = 0; z < cells; ++z)
        for (int32_t x = 0; x < cells; ++x) {
            // First corner of the cell in row order. With 31 cells (n = 32), x 2 and z 1 give a =
            // 34 and the faces 34, 35, 67 and 34, 67, 66, which share the diagonal 34 to 67.
            const int32_t a = z * n + x;
            faceSetVertexIndices(m->faces[f++], a, a + 1, a + n + 1);
            faceSetVertexIndices(m->faces[f++], a, a + n + 1, a + n);
            m->faces[f - 1].texture = int16_t(x % 40);
        }
    meshRelinkFaceVertices(m.get());
    return m;
}

inline std::vector<uint8_t> makePack(bool rawSections, int32_t worldObjects = 0) {
    ScenePackRecord r = scenePackProgramRecord("int LOOP() { return 0; }");
    r.addedObjects.resize(300);
    for (size_t i = 0; i < r.addedObjects.size(); ++i) r.addedObjects[i].mesh = grid(31, float(i));
    // World objects, each with its precalculated copy, for a pack the loader builds buffers of.
    r.worldObjects.resize(size_t(worldObjects));
    for (int32_t i = 0; i < worldObjects; ++i) {
        // Seeds from 1000 keep these apart from the added objects' 0 to 299; the precalculated
        // copy takes the same seed and so has the same shape.
        r.worldObjects[size_t(i)].mesh = grid(31, float(1000 + i));
        r.geometry.push_back(grid(31, float(1000 + i)));
    }
    r.geometryCount = worldObjects;
    for (int32_t slot = 0; slot < 40; ++slot) {
        PackTexture t;
        t.slot = slot;
        t.form = PackImageForm::Raw;
        t.width = t.height = 512;
        t.data.resize(size_t(512) * 512 * 4);
        // A row is 2,048 bytes, and 2,048 * 7 is a multiple of 256, so without the i >> 11 term,
        // which adds 1 per row, the rows would be identical. Slot 1 at i = 2,048 gives 14,336 + 13
        // + 1, which is 14 in the low byte.
        for (size_t i = 0; i < t.data.size(); ++i) t.data[i] = uint8_t((i * 7 + size_t(slot) * 13 + (i >> 11)) & 0xff);
        r.textures.push_back(std::move(t));
    }
    ScenePackSaveOptions options;
    options.flags = rawSections ? SCENE_PACK_SAVE_RAW_SECTIONS : 0;
    options.geometry = worldObjects > 0;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!scenePackRecordBytes(r, options, &bytes, &error)) std::fprintf(stderr, "%s\n", error.c_str());
    return bytes;
}


// The process id keeps runs side by side from sharing a file, and `what` separates the files of
// one run. The caller removes the file.
inline std::string writeFile(const char* what, const std::vector<uint8_t>& bytes) {
    const std::string name = "/tmp/pack_load_bench_" + std::to_string(::getpid()) + "_" + what + ".yub";
    std::FILE* f = std::fopen(name.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return name;
}

// A scene on a recording device of its own.
struct BenchScene {
    std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
    SceneContext* scene = sceneConstruct(sceneAllocate());
    BenchScene() {
        // Has to be set before devCreateOrResize, which creates the device.
        devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
        devCreateOrResize(*device, 64, 64);
        scene->device = device.get();
    }
    // Runs before the members are destroyed, so the device is still alive while the scene is
    // cleared and deleted.
    ~BenchScene() {
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
    }
};
