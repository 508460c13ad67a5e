/*
 * Builds the small meshes the tests work on and two helpers for comparing results. The shape
 * builders only list positions and index triples, then pass them to makeMesh, which allocates,
 * fills, links and computes normals in that order. The shapes are fixed formulas and tables, so
 * every run gets the same geometry.
 */
#include "mesh_fixtures.h"

#include <cmath>

#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_serialize.h"

MeshPtr makeMesh(const std::vector<Vec3>& positions, const std::vector<int32_t>& indices)
{
    MeshPtr mesh(new MeshObject);
    meshAllocArrays(mesh.get(), int32_t(positions.size()), int32_t(indices.size() / 3));
    for (size_t i = 0; i < positions.size(); ++i)
        mesh->vertices[i].position = positions[i];
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        faceSetVertexIndices(mesh->faces[f], indices[3 * f], indices[3 * f + 1], indices[3 * f + 2]);
    // The corner pointers are derived from the indices, so this must follow the loop above.
    // Indices must lie within positions; nothing here checks them.
    meshRelinkFaceVertices(mesh.get());
    meshCalculateNormals(mesh.get(), -1);
    return mesh;
}

MeshPtr makeTetrahedron()
{
    // All four faces wind counter-clockwise seen from outside. Each vertex serves three faces, so
    // its normal by index blends three sides.
    return makeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3});
}

MeshPtr makeCube24(float s)
{
    std::vector<Vec3> p;
    std::vector<int32_t> idx;
    // Each side: its four corners counter-clockwise seen from outside.
    const float c[6][4][3] = {
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
    };
    for (int side = 0; side < 6; ++side) {
        // No corner is shared between sides, so normals by index stay flat per side. Side 1 starts
        // at 4 and gives (4, 5, 6) and (4, 6, 7).
        const int32_t base = int32_t(p.size());
        for (int k = 0; k < 4; ++k)
            p.push_back({c[side][k][0] * s, c[side][k][1] * s, c[side][k][2] * s});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return makeMesh(p, idx);
}

MeshPtr makeQuad() { return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3}); }

MeshPtr makeBumpyGrid(int32_t cellsX, int32_t cellsZ, bool seam, int32_t dropFaces)
{
    const int32_t nx = cellsX + 1, nz = cellsZ + 1;
    const int32_t seamColumn = cellsX / 2;
    std::vector<Vec3> p;
    auto height = [](float x, float z) { return 0.3f * std::sin(x * 0.7f) * std::cos(z * 0.9f) + 0.05f * x; };
    for (int32_t z = 0; z < nz; ++z)
        for (int32_t x = 0; x < nx; ++x)
            p.push_back({float(x), height(float(x), float(z)), float(z)});
    std::vector<int32_t> copyOf(size_t(nx * nz), -1);
    if (seam)
        for (int32_t z = 0; z < nz; ++z) {
            // The copies follow all grid vertices, one per row. In a 4 x 4 grid (nx = 5, seam
            // column 2) they are 25 to 29, and the cell at x = 2, z = 0 changes from corners 2, 3,
            // 8, 7 to 25, 3, 8, 26.
            copyOf[size_t(z * nx + seamColumn)] = int32_t(p.size());
            p.push_back(p[size_t(z * nx + seamColumn)]);
        }
    std::vector<int32_t> idx;
    for (int32_t z = 0; z < cellsZ; ++z)
        for (int32_t x = 0; x < cellsX; ++x) {
            int32_t corner[4] = {z * nx + x, z * nx + x + 1, (z + 1) * nx + x + 1, (z + 1) * nx + x};
            // Cells right of the seam take the copies of the seam column.
            if (seam && x == seamColumn)
                for (int32_t& c : corner)
                    if (c % nx == seamColumn)
                        c = copyOf[size_t(c)];
            idx.insert(idx.end(), {corner[0], corner[1], corner[2], corner[0], corner[2], corner[3]});
        }
    // Only indices go; the vertices stay, even if no face uses them any more. dropFaces must not
    // exceed 2 * cellsX * cellsZ.
    idx.resize(idx.size() - size_t(3 * dropFaces));
    return makeMesh(p, idx);
}

std::vector<uint8_t> serializeMesh(const MeshObject* m) {
    ChunkStream s;
    meshSerialize(m, s);
    const uint8_t* p = chunkStreamFlatten(s);
    // The bytes are copied out before the local stream is destroyed.
    return std::vector<uint8_t>(p, p + chunkStreamSize(s));
}

double surfaceArea(const MeshObject* m)
{
    double s = 0;
    for (int32_t f = 0; f < m->faceCount; ++f) {
        const MeshFace& face = m->faces[f];
        const Vec3 a = m->vertices[face.v0].position, b = m->vertices[face.v1].position, c = m->vertices[face.v2].position;
        Vec3 n;
        vec3Cross(n, Vec3{b.x - a.x, b.y - a.y, b.z - a.z}, Vec3{c.x - a.x, c.y - a.y, c.z - a.z});
        // Half the cross product's length is the triangle's area, so winding does not matter and a
        // degenerate face adds 0.
        s += vec3Length(n) / 2;
    }
    return s;
}
