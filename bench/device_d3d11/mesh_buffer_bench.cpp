// Buffer builders on a 130 x 130 vertex grid (33,282 faces), as ratios to the plain copy of the same
// mesh (devBufferFromMesh) in the same run. The device is the recording double: the builders' own
// work is measured, not the uploads.

#include <benchmark/benchmark.h>

#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "device/d3d11/device_d3d11.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "ratio_reporter.h"

namespace {

constexpr int32_t SIDE = 130;

HRESULT recordingCreator(void*, uint32_t, void*, uint32_t, const D3D_FEATURE_LEVEL*, uint32_t, uint32_t,
                         const DXGI_SWAP_CHAIN_DESC* desc, D3D11SwapChain** swapChain, D3D11Device** device,
                         D3D_FEATURE_LEVEL* level, D3D11DeviceContext** context) {
    if (level) *level = D3D_FEATURE_LEVEL_11_0;
    return d3d11CreateRecordingDevice(desc, nullptr, swapChain, device, context);
}

RenderDevice& benchDevice() {
    static RenderDevice* device = [] {
        devCreateDeviceFn = recordingCreator;
        auto* d = new RenderDevice();
        devCreateOrResize(*d, 64, 64);
        return d;
    }();
    return *device;
}

// The grid with a gentle height; bands > 0 gives the faces that many textures in bands of rows.
MeshObject* grid(int32_t bands) {
    MeshObject* mesh = new MeshObject;
    meshAllocArrays(mesh, SIDE * SIDE, 2 * (SIDE - 1) * (SIDE - 1));
    for (int32_t z = 0; z < SIDE; ++z)
        for (int32_t x = 0; x < SIDE; ++x) {
            MeshVertex& v = mesh->vertices[z * SIDE + x];
            v.position = Vec3{float(x), float((x * 7 + z * 3) % 5) * 0.1f, float(z)};
            v.uv = Vec2{float(x) / SIDE, float(z) / SIDE};
            v.colour = Vec4{1, 1, 1, 1};
        }
    int32_t f = 0;
    for (int32_t z = 0; z + 1 < SIDE; ++z)
        for (int32_t x = 0; x + 1 < SIDE; ++x) {
            int32_t a = z * SIDE + x;
            faceSetVertexIndices(mesh->faces[f++], a, a + SIDE, a + SIDE + 1);
            faceSetVertexIndices(mesh->faces[f++], a, a + SIDE + 1, a + 1);
        }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].texture = int16_t(bands > 0 ? (i / (2 * (SIDE - 1))) * bands / (SIDE - 1) : 0);
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    return mesh;
}

void fromMesh(benchmark::State& state) {
    MeshObject* mesh = grid(0);
    EffectBuffer buffer;
    devBufferAttach(buffer, benchDevice());
    for (auto _ : state) devBufferFromMesh(buffer, mesh, 0x8200087);
    devBufferFree(buffer);
    meshDelete(mesh);
}
BENCHMARK(fromMesh)->Unit(benchmark::kMillisecond);

void edges(benchmark::State& state) {
    MeshObject* mesh = grid(0);
    EffectBuffer buffer;
    devBufferAttach(buffer, benchDevice());
    for (auto _ : state) devBufferEdges(buffer, mesh, 0x300D);
    devBufferFree(buffer);
    meshDelete(mesh);
}
BENCHMARK(edges)->Unit(benchmark::kMillisecond);

// 0: one texture (the single-group shortcut); 9: nine texture bands (buckets and groups).
void buildMeshBuffer(benchmark::State& state) {
    MeshObject* mesh = grid(int32_t(state.range(0)));
    for (auto _ : state) devBufferDelete(devBuildMeshBuffer(benchDevice(), mesh, 0x8A00087));
    meshDelete(mesh);
}
BENCHMARK(buildMeshBuffer)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Processor time: the machine is shared.
    return runRatioBenchmarks(argc, argv, true, {
        {"edge volume, 130 x 130 grid", "devBufferEdges / devBufferFromMesh", "edges", "fromMesh"},
        {"mesh buffer 0x8A00087, one texture", "devBuildMeshBuffer / devBufferFromMesh",
         "buildMeshBuffer/0", "fromMesh"},
        {"mesh buffer 0x8A00087, nine textures", "devBuildMeshBuffer / devBufferFromMesh",
         "buildMeshBuffer/9", "fromMesh"},
    });
}
