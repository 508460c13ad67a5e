// The modelling mesh passes on a mesh made from arbitrary bytes: byte 0 gives 3 .. 64 vertices, byte 1
// gives 1 .. 96 faces, byte 2 the pass parameters; then five raw floats per vertex (x, y, z, u, v; any
// bits) and four bytes per face (three vertex indices taken modulo the vertex count, a tag 0 .. 3).
// Missing bytes read as 0. Every pass runs on the mesh (or a copy of it): both subdivisions, the
// simplifier and its conversion, the rasteriser over a small grid and the grid filter, the region
// passes, the texture relaxation and the plane split. The size cap is lowered to 2^16.
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/passes/plane_split.h"
#include "reduvizuz/passes/raster.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/passes/simplify.h"
#include "reduvizuz/passes/subdivide.h"
#include "reduvizuz/passes/uv_relax.h"
#include "reduvizuz/reduvizuz_state.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t byte() { return at < size ? data[at++] : 0; }
    float real()
    {
        uint8_t b[4] = {byte(), byte(), byte(), byte()};
        float f;
        std::memcpy(&f, b, 4);
        return f;
    }
};

MeshObject* meshFrom(Reader& in, uint8_t& parameters)
{
    const int32_t nv = 3 + in.byte() % 62;
    const int32_t nf = 1 + in.byte() % 96;
    parameters = in.byte();
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, nv, nf);
    for (int32_t i = 0; i < nv; ++i) {
        MeshVertex& v = m->vertices[i];
        v.position = Vec3{in.real(), in.real(), in.real()};
        v.uv = Vec2{in.real(), in.real()};
    }
    for (int32_t f = 0; f < nf; ++f) {
        const int32_t a = in.byte() % nv, b = in.byte() % nv, c = in.byte() % nv;
        faceSetVertexIndices(m->faces[f], a, b, c);
        m->faces[f].tag = in.byte() % 4;
        m->faces[f].normal = m->vertices[a].position;
        m->faces[f].radius = m->vertices[b].uv.x;
    }
    meshRelinkFaceVertices(m);
    return m;
}

void subdivisions(const MeshObject* m)
{
    for (int pass = 0; pass < 2; ++pass) {
        MeshObject* copy = meshClone(m);
        meshDelete(pass == 0 ? genSubdivideNurbs(copy) : genSubdivideNurbsLow(copy));
        meshDelete(copy);
    }
}

void simplifier(MeshObject* m, uint8_t parameters)
{
    SimplifyMesh s;
    if (genSimplifyLoad(&s, m, parameters & 1)) {
        genSimplifyRun(&s, m->faceCount * (parameters % 100) / 100, (parameters & 2) != 0 ? 10.0f : 7.0f);
        meshDelete(genSimplifyToMesh(&s));
    }
    genSimplifyFree(&s);
}

void raster(const MeshObject* m, uint8_t parameters)
{
    const int32_t size = 16;
    std::vector<float> grid(size * size, 1e30f);
    const float cull = (parameters & 4) != 0 ? 1.0f : (parameters & 8) != 0 ? -1.0f : 0.0f;
    for (int mode = 0; mode < 2; ++mode)
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            genRasterTriangle(&m->vertices[face.v0].position, &m->vertices[face.v1].position,
                              &m->vertices[face.v2].position, grid.data(), size, mode, cull);
        }
    genGridFilter(grid.data(), parameters % size, parameters / size, parameters % 5, parameters % 3, size, size);
}

void regions(MeshObject* m)
{
    meshComputeFaceNeighbours(m);
    genFloodTagRecursive(m, 0, 5);
    genFloodTag(m, m->faceCount - 1, 6);
    genFloodTagSmooth(m, m->faceCount / 2, 7);
    float value = 0.0f;
    for (int32_t f = 0; f < m->faceCount; ++f)
        genMarkVerticesNearFace(m, f, value);
    genMarkLargeSmoothRegions(m);
}

void relaxation(MeshObject* m)
{
    UvRelaxMesh r;
    genUvRelaxBuild(&r, m);
    for (int32_t region = 0; region < 4; ++region)
        genUvRelaxRegion(&r, 4, 2, region, 0.0f, 0.0f, 1.0f, 1.0f);
    genUvRelaxApply(&r, m);
}

void planeSplit(const MeshObject* m, uint8_t parameters)
{
    MeshObject *a = nullptr, *b = nullptr;
    genSplitByPlane(m, m->vertices[0].position, m->vertices[1].position, (parameters & 16) != 0 ? -1.0f : 1.0f, &a, &b);
    meshDelete(a);
    meshDelete(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    genSizeCap = int64_t(1) << 16;
    Reader in{data, size};
    uint8_t parameters = 0;
    MeshObject* m = meshFrom(in, parameters);
    subdivisions(m);
    raster(m, parameters);
    planeSplit(m, parameters);
    MeshObject* copy = meshClone(m);
    simplifier(copy, parameters);
    meshDelete(copy);
    relaxation(m);
    regions(m);
    meshDelete(m);
    return 0;
}
