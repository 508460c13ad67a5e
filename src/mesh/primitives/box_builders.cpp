/*
 * Builds boxes, grids, disks and other simple shapes, and offers helpers that write quads, tag
 * faces and measure a mesh. A builder asks begin for exact counts, stops if that fails, fills
 * vertices and then faces, and ends with finish or relinkAndNormals. A quad always takes two
 * consecutive faces, so the face index advances by two. The tagging helper needs a mesh whose
 * normals and face vertex pointers are already set, because its plane grouping reads both.
 */
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitive_common.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"

using namespace primitive;

namespace {

constexpr float UNIT_UV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The 24 corners of the cube family: side s holds vertices 4s .. 4s + 3.
void cubeVertices(MeshObject* mesh, float x, float y, float z)
{
    // Each side has four corners of its own and so can carry the full uv square. The sides come in
    // the order -y, +y, +x, +z, -x, -z.
    static constexpr float SIGN[6][4][3] = {
        {{1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},
        {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
    };
    const float h[3] = {x * 0.5f, y * 0.5f, z * 0.5f};
    for (int s = 0; s < 6; ++s)
        for (int c = 0; c < 4; ++c) {
            MeshVertex& v = mesh->vertices[4 * s + c];
            v.position = {SIGN[s][c][0] * h[0], SIGN[s][c][1] * h[1], SIGN[s][c][2] * h[2]};
            v.uv = {UNIT_UV[c][0], UNIT_UV[c][1]};
        }
}

void clearFaceWords(MeshObject* mesh, bool mark)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        f.tag = 0;
        if (mark)
            f.mark = 0;
        f.origin0 = 0;
        f.texture = 0;
    }
}

bool validQuad(const MeshObject* mesh, int32_t k, std::initializer_list<int32_t> corners)
{
    // Both k and k + 1 must exist; the sum is taken in 64 bits because k may be the largest
    // int32_t.
    if (k < 0 || int64_t(k) + 1 >= mesh->faceCount)
        return false;
    for (int32_t c : corners)
        if (c < 0 || c >= mesh->vertexCount)
            return false;
    return true;
}

// Rows of cells, each cell the quad (i0, i0 + 1, i0 + w + 1, i0 + w), w = cells per row + 1.
void gridFaces(MeshObject* mesh, int32_t cellsPerRow, int32_t rows)
{
    int32_t at = 0;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t k = 0; k < cellsPerRow; ++k) {
            // With 3 cells a row holds 4 vertices, so cell 2 of row 1 starts at 6 and uses 6, 7,
            // 11 and 10.
            const int32_t i0 = j * (cellsPerRow + 1) + k;
            quad(mesh->faces, at, i0, i0 + 1, i0 + cellsPerRow + 2, i0 + cellsPerRow + 1);
            at += 2;
        }
}

} // namespace

void meshBuildCube(MeshObject* mesh, float x, float y, float z)
{
    if (!begin(mesh, true, 24, 12))
        return;
    cubeVertices(mesh, x, y, z);
    for (int32_t s = 0; s < 6; ++s) {
        const int32_t b = 4 * s;
        // Both branches go round the side against the table's order, but the first two sides are
        // cut between corners 0 and 2, the others between 1 and 3.
        if (s < 2) {
            setFace(mesh->faces[2 * s], b, b + 2, b + 1);
            setFace(mesh->faces[2 * s + 1], b, b + 3, b + 2);
        } else {
            setFace(mesh->faces[2 * s], b + 3, b + 2, b + 1);
            setFace(mesh->faces[2 * s + 1], b + 3, b + 1, b);
        }
        standardCornerUvs(mesh->faces, 2 * s);
    }
    relinkAndNormals(mesh);
    clearFaceWords(mesh, true);
    meshClearFaceAttributes(mesh);
    meshMappingInvertU(mesh);
}

void meshBuildInwardCube(MeshObject* mesh, float x, float y, float z)
{
    if (!begin(mesh, true, 24, 12))
        return;
    cubeVertices(mesh, x, y, z);
    for (int32_t s = 0; s < 6; ++s) {
        const int32_t b = 4 * s;
        // Taking the corners in table order winds each side opposite to meshBuildCube, which turns
        // the faces inward.
        quad(mesh->faces, 2 * s, b, b + 1, b + 2, b + 3);
    }
    finish(mesh);
}

void meshBuildBox(MeshObject* mesh, float x, float y, float z)
{
    if (!begin(mesh, true, 8, 12))
        return;
    const float hx = x * 0.5f, hy = y * 0.5f, hz = z * 0.5f;
    static constexpr float SIGN[8][3] = {{-1, 1, 1},  {1, 1, 1},  {1, -1, 1},  {-1, -1, 1},
                                         {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
    for (int i = 0; i < 8; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.position = {SIGN[i][0] * hx, SIGN[i][1] * hy, SIGN[i][2] * hz};
        // A corner shared by three sides has just one uv, so the back four repeat the front four:
        // vertex 6 gets (1, 1) like vertex 2.
        v.uv = {UNIT_UV[i % 4][0], UNIT_UV[i % 4][1]};
    }
    static constexpr int32_t FACES[12][3] = {{0, 1, 2}, {0, 2, 3}, {3, 2, 6}, {3, 6, 7}, {0, 3, 7}, {0, 7, 4},
                                             {1, 0, 4}, {1, 4, 5}, {2, 1, 5}, {2, 5, 6}, {4, 7, 6}, {4, 6, 5}};
    for (int i = 0; i < 12; ++i)
        setFace(mesh->faces[i], FACES[i][0], FACES[i][1], FACES[i][2]);
    for (int i = 0; i < 12; i += 2)
        standardCornerUvs(mesh->faces, i);
    finish(mesh);
}

void meshBuildGrid(MeshObject* mesh, float x, float z, int32_t n)
{
    // n cells need n + 1 vertices each way: n = 2 gives 9 vertices and 8 faces. The products are
    // formed in 64 bits so that a large n does not wrap before begin sees them.
    const int64_t nn = countArg(n), w = nn + 1;
    if (!begin(mesh, n >= 1, w * w, 2 * nn * nn))
        return;
    const float d = 1.0f / float(n);
    for (int32_t j = 0; j <= n; ++j)
        for (int32_t k = 0; k <= n; ++k) {
            MeshVertex& v = mesh->vertices[j * (n + 1) + k];
            v.position = {float(k) * x * d - x * 0.5f, 0.0f, float(j) * z * d - z * 0.5f};
            v.uv = {float(k) * d, float(j) * d};
        }
    gridFaces(mesh, n, n);
    finish(mesh);
}

void meshBuildDisk(MeshObject* mesh, float radius, int32_t segments, int32_t rings)
{
    // Rings are stored as grid rows of segments + 1 vertices; the last repeats the first position
    // so that u can differ across the seam. Row 0 lies wholly at the centre, so one triangle of
    // each innermost cell has no area.
    const int64_t s = countArg(segments), m = countArg(rings);
    if (!begin(mesh, segments >= 1 && rings >= 1, (m + 1) * (s + 1), 2 * m * s))
        return;
    for (int32_t j = 0; j <= rings; ++j) {
        const float rho = float(j) * radius / float(rings);
        for (int32_t k = 0; k <= segments; ++k) {
            const float theta = turn(k, segments);
            MeshVertex& v = mesh->vertices[j * (segments + 1) + k];
            v.position = {rho * std::cos(theta), 0.0f, rho * std::sin(theta)};
            // u over the ring count, as the shape has always carried it.
            v.uv = {float(k) / float(rings), float(j) / float(rings)};
        }
    }
    gridFaces(mesh, segments, rings);
    finish(mesh);
}

void meshBuildQuad(MeshObject* mesh, float half)
{
    if (!begin(mesh, true, 4, 2))
        return;
    const float p[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i) {
        mesh->vertices[i].position = {p[i][0], 0.0f, p[i][1]};
        // Turns 0 and 1 into -10 and 10, so a repeating texture fits 20 times along each side,
        // whatever the size.
        mesh->vertices[i].uv = {(UNIT_UV[i][0] * 2.0f - 1.0f) * 10.0f, (UNIT_UV[i][1] * 2.0f - 1.0f) * 10.0f};
    }
    quad(mesh->faces, 0, 3, 2, 1, 0);
    relinkAndNormals(mesh);
}

void meshBuildQuadFromPoints(MeshObject* mesh, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    if (!begin(mesh, true, 4, 2))
        return;
    std::memcpy(mesh->name, "QUAD", 5);
    // The mean becomes the mesh position and vertices are stored relative to it: x values 0, 2, 2,
    // 0 give 1 and then -1, 1, 1, -1. With zero rotation, adding the position returns the original
    // points.
    const Vec3 m = {(a.x + b.x + c.x + d.x) * 0.25f, (a.y + b.y + c.y + d.y) * 0.25f, (a.z + b.z + c.z + d.z) * 0.25f};
    const Vec3* points[4] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.position = {points[i]->x - m.x, points[i]->y - m.y, points[i]->z - m.z};
        v.worldPosition = *points[i];
        v.uv = {UNIT_UV[i][0], UNIT_UV[i][1]};
        v.colour = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    quad(mesh->faces, 0, 0, 1, 2, 3);
    finish(mesh);
    mesh->position = m;
    mesh->rotation = {0.0f, 0.0f, 0.0f};
}

void meshBuildTriangle(MeshObject* mesh, float radius)
{
    if (!begin(mesh, true, 3, 1))
        return;
    const float r = radius;
    // The factors are the cosine and sine of 90, 210 and 330 degrees in single precision. Each uv
    // is its factor moved from -1..1 to 0..1: 0.8660254 becomes 0.9330127.
    mesh->vertices[0].position = {r * -4.371139e-8f, 0.0f, r};
    mesh->vertices[1].position = {r * -0.86602527f, 0.0f, r * -0.5000002f};
    mesh->vertices[2].position = {r * 0.8660254f, 0.0f, r * -0.5f};
    mesh->vertices[0].uv = {0.49999997f, 1.0f};
    mesh->vertices[1].uv = {0.066987365f, 0.24999991f};
    mesh->vertices[2].uv = {0.9330127f, 0.25f};
    setFace(mesh->faces[0], 0, 1, 2);
    relinkAndNormals(mesh);
}

void meshBuildPrism(MeshObject* mesh, float radius, float height)
{
    if (!begin(mesh, true, 12, 8))
        return;
    // Two rows stand at each height so that caps and sides share no vertices: rows 0 and 3 serve
    // the caps, 1 and 2 the sides.
    static constexpr float ROW[4] = {-1, -1, 1, 1};
    for (int q = 0; q < 4; ++q)
        for (int j = 0; j < 3; ++j) {
            const float theta = float(2 * j) * 1.0471976f;
            MeshVertex& v = mesh->vertices[3 * q + j];
            v.position = {radius * std::cos(theta), ROW[q] * height / 2.0f, radius * std::sin(theta)};
            v.uv = {float(j) * 0.33333334f, (ROW[q] + 1.0f) / 2.0f};
        }
    setFace(mesh->faces[0], 0, 1, 2);
    setFace(mesh->faces[1], 9, 11, 10);
    static constexpr int32_t QUADS[3][4] = {{6, 7, 4, 3}, {7, 8, 5, 4}, {8, 6, 3, 5}};
    for (int q = 0; q < 3; ++q) {
        quad(mesh->faces, 2 + 2 * q, QUADS[q][0], QUADS[q][1], QUADS[q][2], QUADS[q][3]);
    }
    relinkAndNormals(mesh);
    clearFaceWords(mesh, true);
    meshClearFaceAttributes(mesh);
}

void meshSetQuadFacesUv(MeshObject* mesh, int32_t k, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (!validQuad(mesh, k, {a, b, c, d}))
        return;
    setFace(mesh->faces[k], a, b, c);
    setFace(mesh->faces[k + 1], a, c, d);
    const int32_t corners[4] = {a, b, c, d};
    // The uv goes into the vertices, so one shared by two quads keeps the values of the later
    // call.
    for (int i = 0; i < 4; ++i)
        mesh->vertices[corners[i]].uv = {UNIT_UV[i][0], UNIT_UV[i][1]};
}

void meshSetQuadFaces(MeshObject* mesh, int32_t k, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (!validQuad(mesh, k, {a, b, c, d}))
        return;
    quad(mesh->faces, k, a, b, c, d);
}

// High bits choose the actions and the low bits are one value they share: 0x6000123 sets each tag
// to 0x123 and each ref to 0x23. The two grouping actions come last and overwrite the tags; each
// gives the next free number, one more than its groups, and the later one wins. Without them the
// result is 0.
int32_t meshSetAttributesByFlags(MeshObject* mesh, int32_t flags)
{
    MeshFace* faces = mesh->faces;
    const int32_t nf = mesh->faceCount;
    if (flags & 0x2000000)
        for (int32_t i = 0; i < nf; ++i)
            faces[i].tag = flags & 0xFFFFFF;
    if (flags & 0x4000000)
        for (int32_t i = 0; i < nf; ++i)
            faces[i].ref = uint8_t(flags & 0xFF);
    if (flags & 0x8000000)
        for (int32_t i = 0; i < nf; ++i)
            faces[i].mark = int16_t(flags & 0xFFFF);
    if (flags & 0x10000000)
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            mesh->vertices[i].mark = flags & 0xFFFFFF;
    int32_t result = 0;
    if (flags & 0x1000000) {
        // Tag 0 stands for not yet visited, so faces with leftover tags would be skipped.
        for (int32_t i = 0; i < nf; ++i)
            faces[i].tag = 0;
        int32_t region = 1;
        for (int32_t f = 0; f < nf; ++f) {
            if (faces[f].tag != 0)
                continue;
            meshTagCoplanarRegion(mesh, f, f, region);
            faces[f].tag = region;
            ++region;
        }
        result = region;
    }
    // Groups faces by plane, whether or not they touch. Candidates are compared with the base face
    // b and not with the last one added, so tolerances cannot add up. Faces in one plane with
    // opposite normals stay apart, since their dot product is -1.
    if (flags & 0x20000000) {
        for (int32_t i = 0; i < nf; ++i)
            faces[i].tag = 0;
        const float fine = tolFine(), medium = tolMedium();
        int32_t group = 1;
        for (int32_t b = 0; b < nf; ++b) {
            if (faces[b].tag != 0)
                continue;
            const Vec3 nb = faces[b].normal;
            const float db = vec3Dot(nb, faces[b].p0->position);
            for (int32_t k = 0; k < nf; ++k) {
                if (k == b || faces[k].tag != 0)
                    continue;
                const Vec3 nk = faces[k].normal;
                const Vec3& pk = faces[k].p0->position;
                float m;
                // A face with almost no normal has no direction or plane of its own to compare, so
                // the distance of its first corner from b's plane decides alone.
                if (vec3Length(nk) > 0.5f) {
                    if (!(vec3Dot(nk, nb) > 1.0f - fine))
                        continue;
                    m = db - vec3Dot(nk, pk);
                } else {
                    m = db - vec3Dot(nb, pk);
                }
                // For b at y = 2 with normal +y, db is 2; a parallel face at y = 2.5 gives m =
                // -0.5 and joins only if medium is above 0.5.
                if (std::fabs(m) < medium)
                    faces[k].tag = group;
            }
            faces[b].tag = group;
            ++group;
        }
        result = group;
    }
    return result;
}

float meshGetAxisExtent(const MeshObject* mesh, int32_t axis)
{
    if (axis < 0 || axis > 2)
        return -1.0f;
    // With no vertices these start values remain and the result is -20000000, negative like the -1
    // for a bad axis.
    float lo = 10000000.0f, hi = -10000000.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        const float c = axis == 0 ? p.x : (axis == 1 ? p.y : p.z);
        lo = std::fmin(lo, c);
        hi = std::fmax(hi, c);
    }
    return hi - lo;
}
