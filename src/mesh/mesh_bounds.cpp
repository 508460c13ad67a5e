/*
 * Measures a mesh (boxes, spheres, volume, edge lengths) and moves, transforms or joins its
 * geometry. Most measures read local positions; the world variants read worldPosition, which
 * meshUpdateWorldCoords derives from the object's rotation and position. Functions that rewrite
 * local geometry set changed and carry the morph keys along, so that keys and base shape stay
 * aligned. Code that goes through the face pointers p0 to p2 needs them linked to the current
 * vertex array.
 */
#include "mesh/mesh_bounds.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"

namespace {

Vec3 meshBoundsSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Points are row vectors, so the translation sits in elements 12 to 14.
Vec3 transformPoint(const Vec3& p, const Mat4& m)
{
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8] + M[12], p.x * M[1] + p.y * M[5] + p.z * M[9] + M[13],
            p.x * M[2] + p.y * M[6] + p.z * M[10] + M[14]};
}

// Leaves out the translation and does not normalise: a unit normal stays unit length under a
// rotation, but not in general under a scaling matrix.
Vec3 transformDirection(const Vec3& p, const Mat4& m)
{
    const float* M = m.m;
    return {p.x * M[0] + p.y * M[4] + p.z * M[8], p.x * M[1] + p.y * M[5] + p.z * M[9],
            p.x * M[2] + p.y * M[6] + p.z * M[10]};
}

Vec3 meshBoundsCentroidOf(const Vec3& a, const Vec3& b, const Vec3& c)
{
    return {(a.x + b.x + c.x) * 0.33333334f, (a.y + b.y + c.y) * 0.33333334f, (a.z + b.z + c.z) * 0.33333334f};
}

bool hasNaN(const Vec3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

// Starts inverted. A mesh without vertices keeps lo above hi, and its centre then works out as (0,
// 0, 0).
struct MeshBoundsBox {
    Vec3 lo{10000000.0f, 10000000.0f, 10000000.0f};
    Vec3 hi{-10000000.0f, -10000000.0f, -10000000.0f};
};

MeshBoundsBox boxOf(const MeshObject* mesh)
{
    MeshBoundsBox b;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

// Morph keys store whole positions, not offsets from the base, so each key needs the same shift.
// World positions and stored bounds are not refreshed here.
void moveBy(MeshObject* mesh, const Vec3& c)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].position = meshBoundsSub(mesh->vertices[i].position, c);
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        for (int32_t i = 0; i < mesh->vertexCount; ++i)
            mesh->morphKeys[k][i].position = meshBoundsSub(mesh->morphKeys[k][i].position, c);
}

// Positions by P and normals by R's 3x3: vertices, morph keys and face normals.
void transformLocal(MeshObject* mesh, const Mat4& P, const Mat4& R)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.position = transformPoint(v.position, P);
        v.normal = transformDirection(v.normal, R);
    }
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k)
        for (int32_t i = 0; i < mesh->vertexCount; ++i) {
            MorphKeyEntry& e = mesh->morphKeys[k][i];
            e.position = transformPoint(e.position, P);
            e.normal = transformDirection(e.normal, R);
        }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].normal = transformDirection(mesh->faces[i].normal, R);
}

// Visits edges per face, so an edge shared by two faces is passed to fn twice.
template <class EdgeFn>
void forEachEdge(const MeshObject* mesh, EdgeFn fn)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        const MeshFace& f = mesh->faces[i];
        const Vec3& a = f.p0->position;
        const Vec3& b = f.p1->position;
        const Vec3& c = f.p2->position;
        fn(meshBoundsSub(a, b));
        fn(meshBoundsSub(b, c));
        fn(meshBoundsSub(c, a));
    }
}

} // namespace

void meshObjectMatrix(const MeshObject* mesh, Mat4& out)
{
    // The rotation is entered before the translation, so the mesh turns about its own origin and
    // is then moved.
    mat4Identity(out);
    mat4RotateEulerDeg(out, mesh->rotation.x, mesh->rotation.y, mesh->rotation.z);
    mat4AddTranslation(out, mesh->position.x, mesh->position.y, mesh->position.z);
}

// Separate matrices let positions take a translation or scale that the normals should not follow.
void meshUpdateWorldCoordsFromMatrix(MeshObject* mesh, const Mat4& P, const Mat4& N)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        v.worldPosition = transformPoint(v.position, P);
        v.worldNormal = transformDirection(v.normal, N);
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        mesh->faces[i].worldNormal = transformDirection(mesh->faces[i].normal, N);
}

void meshUpdateWorldCoords(MeshObject* mesh)
{
    Mat4 m;
    meshObjectMatrix(mesh, m);
    // One matrix serves for both, because transformDirection ignores its translation.
    meshUpdateWorldCoordsFromMatrix(mesh, m, m);
}

void meshTransformInPlace(MeshObject* mesh, const Mat4& P, const Mat4& N)
{
    transformLocal(mesh, P, N);
    mesh->changed = 1;
}

void meshBakeTransform(MeshObject* mesh)
{
    // Set before the NaN test, so the mesh counts as changed even when the bake is skipped.
    mesh->changed = 1;
    if (hasNaN(mesh->position))
        return;
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, mesh->rotation.x, mesh->rotation.y, mesh->rotation.z);
    Mat4 m = r;
    mat4AddTranslation(m, mesh->position.x, mesh->position.y, mesh->position.z);
    // The rotation and position fields keep their values, so using meshObjectMatrix on the baked
    // mesh would turn and move it a second time.
    transformLocal(mesh, m, r);
}

void meshAppend(MeshObject* mesh, const MeshObject* other)
{
    if (other == nullptr)
        return;
    // Summed in 64 bits so that the total cannot overflow before it is tested. If either count
    // exceeds the 32-bit range the mesh is left untouched.
    const int64_t nv64 = int64_t(mesh->vertexCount) + other->vertexCount;
    const int64_t nf64 = int64_t(mesh->faceCount) + other->faceCount;
    if (nv64 > INT32_MAX || nf64 > INT32_MAX)
        return;
    const int32_t oldVertices = mesh->vertexCount;
    const int32_t addedVertices = other->vertexCount;
    const int32_t nv = int32_t(nv64), nf = int32_t(nf64);
    // Copies first: other may be mesh itself.
    MeshVertex* vertices = new MeshVertex[size_t(nv)]();
    std::copy(mesh->vertices, mesh->vertices + oldVertices, vertices);
    std::copy(other->vertices, other->vertices + addedVertices, vertices + oldVertices);
    MeshFace* faces = nf > 0 ? new MeshFace[size_t(nf)]() : nullptr;
    std::copy(mesh->faces, mesh->faces + mesh->faceCount, faces);
    for (int32_t i = 0; i < other->faceCount; ++i) {
        MeshFace& f = faces[mesh->faceCount + i];
        f = other->faces[i];
        // Appended faces still index other's vertices, so they are shifted past the old ones: with
        // 8 old vertices, face (0, 1, 2) becomes (8, 9, 10).
        faceSetVertexIndices(f, f.v0 + oldVertices, f.v1 + oldVertices, f.v2 + oldVertices);
    }
    // Every key keeps one entry per vertex: the appended vertices join each key in their base pose.
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        MorphKeyEntry* key = new MorphKeyEntry[size_t(nv)];
        std::copy(mesh->morphKeys[k], mesh->morphKeys[k] + oldVertices, key);
        // Taken from the new vertex array; morph keys that other may have are not carried over.
        for (int32_t i = 0; i < addedVertices; ++i)
            key[oldVertices + i] = MorphKeyEntry{vertices[oldVertices + i].position, vertices[oldVertices + i].normal};
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = key;
    }
    delete[] mesh->vertices;
    delete[] mesh->faces;
    mesh->vertices = vertices;
    mesh->faces = faces;
    // The counts change only after the loops above, which read other's counts; those are the same
    // fields when a mesh is appended to itself.
    mesh->vertexCount = nv;
    mesh->faceCount = nf;
    // The copied faces still point into the former vertex arrays, one of which has just been
    // deleted, so relinking must come before anything follows those pointers.
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    mesh->changed = 1;
}

float meshComputeBounds(MeshObject* mesh)
{
    const MeshBoundsBox b = boxOf(mesh);
    mesh->boundsMin = b.lo;
    mesh->boundsMax = b.hi;
    mesh->boundsCentre = {(b.lo.x + b.hi.x) / 2, (b.lo.y + b.hi.y) / 2, (b.lo.z + b.hi.z) / 2};
    // Returns half the box diagonal: a box of 2 by 4 by 4 has half extents 1, 2, 2 and gives 3.
    return vec3Length(meshBoundsSub(mesh->boundsMax, mesh->boundsCentre));
}

// Measures afresh and stores nothing, so it neither needs nor updates the bounds fields.
Vec3 meshGetBoundsCenter(const MeshObject* mesh)
{
    const MeshBoundsBox b = boxOf(mesh);
    return {(b.lo.x + b.hi.x) / 2, (b.lo.y + b.hi.y) / 2, (b.lo.z + b.hi.z) / 2};
}

Vec3 meshRecenterOnBounds(MeshObject* mesh)
{
    mesh->changed = 1;
    const Vec3 c = meshGetBoundsCenter(mesh);
    // On NaN nothing is moved, and the zero offset tells the caller so. Otherwise the returned
    // vector is what was subtracted; adding it to the position of an unrotated mesh keeps it in
    // place.
    if (hasNaN(c))
        return {0, 0, 0};
    moveBy(mesh, c);
    return c;
}

// Adds a . (b x c) / 6 per face, the signed volume of the tetrahedron between the face and the
// origin. For a closed, consistently wound mesh the parts outside cancel, and reversing the
// winding flips the sign. The unit points on x, y and z give 1/6. Doubles limit the rounding loss
// in that cancellation.
double meshSignedVolume(const MeshObject* m)
{
    double sum = 0;
    for (int32_t i = 0; i < m->faceCount; ++i) {
        const MeshFace& f = m->faces[i];
        const Vec3 &a = m->vertices[f.v0].position, &b = m->vertices[f.v1].position, &c = m->vertices[f.v2].position;
        sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) + double(a.y) * (double(b.z) * c.x - double(b.x) * c.z) +
               double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
    }
    return sum / 6.0;
}

float meshBoundsVolume(const MeshObject* mesh)
{
    const MeshBoundsBox b = boxOf(mesh);
    return (b.hi.x - b.lo.x) * (b.hi.y - b.lo.y) * (b.hi.z - b.lo.z);
}

// The distance is taken from the local origin, not from the centre of the mesh. Squares are
// compared, so a single root is enough.
float meshGetRadius(const MeshObject* mesh)
{
    float best = 0.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        best = std::max(best, vec3LengthSq(mesh->vertices[i].position));
    return std::sqrt(best);
}

// A plain mean of the vertices, not weighted by area: dense parts and duplicate vertices pull it
// towards them. At least one vertex is needed for a finite result.
Vec3 meshGetCentroid(const MeshObject* mesh)
{
    Vec3 s = {0, 0, 0};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        s.x += mesh->vertices[i].position.x;
        s.y += mesh->vertices[i].position.y;
        s.z += mesh->vertices[i].position.z;
    }
    const float n = float(mesh->vertexCount);
    return {s.x / n, s.y / n, s.z / n};
}

Vec3 meshRecenterOnCentroid(MeshObject* mesh)
{
    mesh->changed = 1;
    Vec3 s = {0, 0, 0};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        s.x += mesh->vertices[i].position.x;
        s.y += mesh->vertices[i].position.y;
        s.z += mesh->vertices[i].position.z;
    }
    const float r = 1.0f / float(mesh->vertexCount);
    const Vec3 c = {s.x * r, s.y * r, s.z * r};
    // Without vertices r is infinite and 0 times infinity is NaN, so an empty mesh ends here
    // unmoved.
    if (hasNaN(c))
        return {0, 0, 0};
    moveBy(mesh, c);
    return c;
}

// Centred on the vertex mean, so the sphere holds every vertex but need not be the smallest.
// Vertices at x = 0, 0, 0 and 4 give centre 1 and radius 3, where 2 would do.
float meshComputeBoundingSphere(MeshObject* mesh)
{
    mesh->sphereCentre = meshGetCentroid(mesh);
    float best = 0.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        best = std::max(best, vec3LengthSq(meshBoundsSub(mesh->vertices[i].position, mesh->sphereCentre)));
    mesh->sphereRadius = std::sqrt(best);
    return mesh->sphereRadius;
}

// Uses the stored world positions, which must be current; meshComputeFaceCentres refreshes them
// first.
void meshComputeWorldFaceCentres(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const Vec3& a = f.p0->worldPosition;
        const Vec3& b = f.p1->worldPosition;
        const Vec3& c = f.p2->worldPosition;
        faceSetCentre(f, meshBoundsCentroidOf(a, b, c));
    }
}

void meshComputeFaceCentres(MeshObject* mesh)
{
    meshUpdateWorldCoords(mesh);
    meshComputeWorldFaceCentres(mesh);
    // The centres are in world space while the radii come from local positions. Both fit together
    // because the object matrix only rotates and moves, which leaves lengths unchanged.
    meshComputeFaceRadii(mesh);
}

void meshComputeFaceRadii(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        const Vec3& a = f.p0->position;
        const Vec3& b = f.p1->position;
        const Vec3& c = f.p2->position;
        const Vec3 mean = meshBoundsCentroidOf(a, b, c);
        // The radius reaches from the mean of the corners to the farthest one, so the sphere
        // around the centre covers the whole face.
        float best = 0.0f;
        for (const Vec3* p : {&a, &b, &c})
            best = std::max(best, vec3LengthSq(meshBoundsSub(*p, mean)));
        f.radius = std::sqrt(best);
    }
}

float meshAverageEdgeLength(const MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return 0.0f;
    float sum = 0.0f;
    forEachEdge(mesh, [&](const Vec3& e) { sum += vec3Length(e); });
    // Divides by three edges per face, so an edge shared by two faces weighs twice as much as an
    // open one.
    return sum / float(3 * mesh->faceCount);
}

float meshLongestEdgeLength(const MeshObject* mesh)
{
    if (mesh->faceCount <= 0)
        return 0.0f;
    float best = 0.0f;
    // Compares squared lengths and takes one root at the end.
    forEachEdge(mesh, [&](const Vec3& e) { best = std::max(best, vec3LengthSq(e)); });
    return std::sqrt(best);
}

namespace {

template <class Pick>
void scanBounds(const MeshObject* mesh, Vec3& mini, Vec3& maxi, Pick pick) {
    constexpr float START = 10000000.0f;
    // With no vertices these values are returned as they are, so mini above maxi marks an empty
    // result. A NaN coordinate fails both comparisons and is skipped.
    mini = {START, START, START};
    maxi = {-START, -START, -START};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = pick(mesh->vertices[i]);
        if (p.x < mini.x) mini.x = p.x;
        if (p.y < mini.y) mini.y = p.y;
        if (p.z < mini.z) mini.z = p.z;
        if (p.x > maxi.x) maxi.x = p.x;
        if (p.y > maxi.y) maxi.y = p.y;
        if (p.z > maxi.z) maxi.z = p.z;
    }
}

}  // namespace

void meshGetBounds(const MeshObject* mesh, Vec3& mini, Vec3& maxi) {
    scanBounds(mesh, mini, maxi, [](const MeshVertex& v) -> const Vec3& { return v.position; });
}

// Reflects the last world update; after a change of position or rotation, call
// meshUpdateWorldCoords first.
void meshGetWorldBounds(const MeshObject* mesh, Vec3& mini, Vec3& maxi) {
    scanBounds(mesh, mini, maxi, [](const MeshVertex& v) -> const Vec3& { return v.worldPosition; });
}

// Only the rotation is written, in degrees as meshObjectMatrix reads it; the mesh's position stays
// as it is.
void mat4ToObjectRotation(const Mat4& m, MeshObject* mesh) { mat4ToEulerDegVec(m, mesh->rotation); }
