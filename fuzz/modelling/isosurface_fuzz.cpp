// Bytes as a voxel cube (side up to 12, step and level from the input) and a metaball field (up to 16
// balls and tubes, strengths, level and cell size from the input, non-finite values included); both
// are polygonised. Every face must index the mesh's vertices.
#include "modelling/metaball_field.h"
#include "modelling/voxel_volume.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t next() { return at < size ? data[at++] : 0; }
    float number() {
        const uint8_t kind = next();
        if (kind == 255) {
            float f;
            uint8_t raw[4] = {next(), next(), next(), next()};
            std::memcpy(&f, raw, 4);
            return f;
        }
        return (float(kind) - 64.0f) / 4.0f;
    }
};

void checkFaces(const MeshObject& mesh) {
    for (int32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        if (face.v0 < 0 || face.v1 < 0 || face.v2 < 0 || face.v0 >= mesh.vertexCount ||
            face.v1 >= mesh.vertexCount || face.v2 >= mesh.vertexCount)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    modellingGridCap = 1 << 16; // keeps a run short; the refusal path is part of what is fuzzed

    VoxelVolume volume;
    volumeConstruct(&volume);
    const int32_t n = in.next() % 13;
    std::vector<uint8_t> cube(size_t(n) * n * n + 1);
    for (size_t i = 0; i + 1 < cube.size(); ++i) cube[i] = in.next();
    volumeSetData(&volume, cube.data(), n);
    volumeSetLevels(&volume, in.number() * 8.0f, 1e-4f);
    volume.step = in.number();
    volumePolygonize(&volume);
    checkFaces(volume.mesh);
    if (uint8_t* smooth = volumeSmooth(n, cube.data())) std::free(smooth);
    volumeReset(&volume);

    auto field = std::make_unique<MetaballField>();
    metaballsConstruct(field.get());
    field->vertexBuffer = 0; // no device here
    field->environmentMapped = in.next() & 1;
    const int32_t sources = in.next() % 17;
    for (int32_t s = 0; s < sources; ++s) {
        const uint8_t kind = in.next();
        const Vec3 a{in.number(), in.number(), in.number()};
        const float r = in.number() * 50.0f;
        if (kind & 1) {
            const Vec3 b{in.number(), in.number(), in.number()};
            const float rb = in.number() * 50.0f;
            if (kind & 2) metaballsSubTube(field.get(), a, b, r, rb);
            else metaballsAddTube(field.get(), a, b, r, rb);
        } else if (kind & 2) {
            metaballsSubBall(field.get(), a, r);
        } else {
            metaballsAddBall(field.get(), a, r);
        }
    }
    metaballsSetThreshold(field.get(), in.number() * 4.0f, 1.0f);
    field->cellSize = in.number();
    metaballsPolygonize(field.get());
    checkFaces(field->mesh);
    metaballsFreeMesh(field.get());
    return 0;
}
