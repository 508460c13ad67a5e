#include "mesh/bsp/mesh_boolean.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "foundation/mat4.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"

namespace {

struct MeshDeleter {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

// The tree and the work arrays go on every path out of an operation.
struct WorkRelease {
    BspContext* context;
    ~WorkRelease()
    {
        bspTreeFree(context);
        bspContextReleaseArrays(context);
    }
};

void prepare(MeshObject* m)
{
    meshCalculateNormals(m, -1);
    meshUpdateWorldCoords(m);
}

bool meshBooleanFinite3(const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// Operands the work can take: counts within the cap and finite world coordinates.
bool usable(const MeshObject* m)
{
    if (m->vertexCount > bspWorkCap || m->faceCount > bspWorkCap)
        return false;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (!meshBooleanFinite3(m->vertices[i].worldPosition))
            return false;
    return true;
}

// Checked before the weld, which could otherwise drop the bad vertices quietly.
bool finiteOperand(const MeshObject* m)
{
    if (!meshBooleanFinite3(m->position) || !meshBooleanFinite3(m->rotation))
        return false;
    for (int32_t i = 0; i < m->vertexCount; ++i)
        if (!meshBooleanFinite3(m->vertices[i].position))
            return false;
    return true;
}

bool anyTouched(const MeshObject* m)
{
    for (int32_t i = 0; i < m->faceCount; ++i)
        if (m->faces[i].tag == 0)
            return true;
    return false;
}

// Work vertex i is q's vertex i; the work polygons are q's touched faces.
bool fillWork(BspContext* c, const MeshObject* q)
{
    int64_t touched = 0;
    for (int32_t i = 0; i < q->faceCount; ++i)
        touched += q->faces[i].tag == 0 ? 1 : 0;
    c->vertexCount = c->polygonCount = 0;
    if (!bspContextReserve(c, q->vertexCount, touched))
        return false;
    for (int32_t i = 0; i < q->vertexCount; ++i) {
        const MeshVertex& v = q->vertices[i];
        c->vertices[i] = BspWorkVertex{v.position, v.worldPosition, v.uv, 0, 0.0f, i};
    }
    c->vertexCount = q->vertexCount;
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag == 0)
            c->polygons[c->polygonCount++] = BspWorkPolygon{f.v0, f.v1, f.v2, f.texture, f.texture2, f.origin0, 0, 0, f.ref};
    }
    return true;
}

void cutWork(BspContext* c, float bias)
{
    if (c->planeListMode == 0) {
        bspCutByTree(c, 0, 0, c->root, bias);
        return;
    }
    bspCollectCutPlanes(c, c->root);
    c->polygonCount = bspCutByPlaneList(c, 0, c->polygonCount, bias);
    listFreeAllNodes(c->cutPlanes);
}

// Every work vertex, colour and blend indices from its source vertex of q, and room for the work
// polygons and q's faces.
MeshPtr newResult(const BspContext* c, const MeshObject* q)
{
    MeshPtr r(new MeshObject);
    meshAllocArrays(r.get(), c->vertexCount, c->polygonCount + q->faceCount);
    for (int32_t i = 0; i < c->vertexCount; ++i) {
        const BspWorkVertex& w = c->vertices[i];
        MeshVertex& v = r->vertices[i];
        v.position = w.position;
        v.worldPosition = w.worldPosition;
        v.uv = w.uv;
        const MeshVertex& s = q->vertices[w.sourceVertex];
        v.colour = s.colour;
        std::memcpy(v.blendIndices, s.blendIndices, sizeof v.blendIndices);
    }
    return r;
}

// The results' faces in order, the work polygons then q's untouched faces; sort(v0, v1, v2) names
// the mesh (0, 1) whose next face slot takes the face, or -1 to drop it.
template <class Sort>
void meshBooleanWriteFaces(const BspContext* c, const MeshObject* q, MeshObject* const* meshes, int32_t* counts, Sort sort)
{
    auto write = [&](int32_t v0, int32_t v1, int32_t v2, const auto& src) {
        const int k = sort(v0, v1, v2);
        if (k < 0)
            return;
        MeshObject* m = meshes[k];
        MeshFace& f = m->faces[counts[k]++];
        f.v0 = v0;
        f.v1 = v1;
        f.v2 = v2;
        f.p0 = &m->vertices[v0];
        f.p1 = &m->vertices[v1];
        f.p2 = &m->vertices[v2];
        f.texture = src.texture;
        f.texture2 = src.texture2;
        f.origin0 = src.origin0;
        f.ref = src.ref;
        f.tag = 0;
    };
    for (int32_t i = 0; i < c->polygonCount; ++i) {
        const BspWorkPolygon& p = c->polygons[i];
        write(p.v0, p.v1, p.v2, p);
    }
    for (int32_t i = 0; i < q->faceCount; ++i) {
        const MeshFace& f = q->faces[i];
        if (f.tag == -1)
            write(f.v0, f.v1, f.v2, f);
    }
}

// True when the triangle of work vertices ends in a back leaf of the context's tree.
bool meshBooleanClassify(BspContext* c, int32_t v0, int32_t v1, int32_t v2, float bias)
{
    return bspClassifyPoint(c, c->root, c->vertices[v0].worldPosition, c->vertices[v1].worldPosition,
                            c->vertices[v2].worldPosition, bias);
}

void finishResult(MeshObject* r, int32_t faces, const MeshObject* q)
{
    r->faceCount = faces;
    if (faces == 0) {
        delete[] r->faces;
        r->faces = nullptr;
    }
    meshRelinkFaceVertices(r);
    meshCalculateNormals(r, -1);
    r->rotation = q->rotation;
    r->position = q->position;
    std::memcpy(r->planes, q->planes, sizeof r->planes);
    r->planeCount = q->planeCount;
    std::memcpy(r->intTableA, q->intTableA, sizeof r->intTableA);
    r->renderFlags0 = q->renderFlags0;
    r->renderFlags2 = q->renderFlags2;
    r->renderFlagByte = q->renderFlagByte;
    r->renderFlags3 = q->renderFlags3;
}

// Rebuilds the tree from every face of the cutting mesh.
void rebuildFromAllFaces(BspContext* c, MeshObject* cutter, float sign)
{
    bspTreeFree(c);
    for (int32_t i = 0; i < cutter->faceCount; ++i)
        cutter->faces[i].tag = 0;
    bspBuildFromMesh(c, cutter, sign, c->buildToleranceScale);
}

MeshObject* booleanOp(BspContext* c, MeshObject* first, MeshObject* second, int32_t keepRule, float sign, float bias,
                      uint8_t exact)
{
    WorkRelease release{c};
    MeshObject* cutter = second->booleanSource != nullptr ? second->booleanSource : second;
    if (!finiteOperand(first) || !finiteOperand(cutter)) {
        c->failed = 1;
        return nullptr;
    }
    MeshPtr q(meshClone(first));
    MeshPtr r(meshWeldAndSimplify(cutter));
    prepare(q.get());
    prepare(r.get());
    // A run that must stop fails the operation here, as an operand that cannot be used does.
    if (!usable(q.get()) || !usable(r.get()) || meshWorkMustStop()) {
        c->failed = 1;
        return nullptr;
    }
    meshComputeFaceNeighboursWelded(r.get());
    bspDetectTouchedFaces(q.get(), r.get(), exact);
    if (!anyTouched(r.get()))
        return nullptr;
    if (!fillWork(c, q.get()))
        return nullptr;
    c->regionMode = 1;
    bspBuildFromMesh(c, r.get(), sign, c->buildToleranceScale);
    if (c->failed)
        return nullptr;
    cutWork(c, bias);
    if (c->failed)
        return nullptr;
    if (exact) {
        // Untouched faces and pieces are sorted by the whole cutting mesh, not by planes of the pierced
        // faces that reach past it.
        rebuildFromAllFaces(c, r.get(), sign);
        if (c->failed)
            return nullptr;
    }
    MeshPtr result = newResult(c, q.get());
    MeshObject* meshes[1] = {result.get()};
    int32_t kept = 0;
    meshBooleanWriteFaces(c, q.get(), meshes, &kept,
               [&](int32_t a, int32_t b, int32_t d) { return meshBooleanClassify(c, a, b, d, bias) == (keepRule == 1) ? 0 : -1; });
    if (kept == 0)
        return nullptr;
    finishResult(result.get(), kept, q.get());
    bspTreeFree(c);
    return meshClone(result.get());
}

void booleanSplit(BspContext* c, MeshObject* first, MeshObject* second, int32_t keepRule, float sign, float bias,
                  MeshObject** keptOut, MeshObject** restOut)
{
    WorkRelease release{c};
    const MeshObject* cutter = second->booleanSource != nullptr ? second->booleanSource : second;
    if (!finiteOperand(first) || !finiteOperand(cutter)) {
        c->failed = 1;
        return;
    }
    MeshPtr q(meshClone(first));
    MeshPtr p(meshClone(cutter));
    prepare(q.get());
    prepare(p.get());
    if (!usable(q.get()) || !usable(p.get()) || meshWorkMustStop()) {
        c->failed = 1;
        return;
    }
    bspDetectTouchedFaces(q.get(), p.get(), 1);
    if (!anyTouched(p.get()))
        return;
    if (!fillWork(c, q.get()))
        return;
    bspBuildFromMesh(c, p.get(), sign, c->buildToleranceScale);
    if (c->root == nullptr)
        return;
    cutWork(c, bias);
    if (c->failed)
        return;
    MeshPtr kept = newResult(c, q.get()), rest = newResult(c, q.get());
    listFreeAllNodes(c->cutPlanes);
    rebuildFromAllFaces(c, p.get(), sign);
    if (c->root == nullptr)
        return;
    MeshObject* meshes[2] = {kept.get(), rest.get()};
    int32_t counts[2] = {0, 0};
    meshBooleanWriteFaces(c, q.get(), meshes, counts,
               [&](int32_t a, int32_t b, int32_t d) { return meshBooleanClassify(c, a, b, d, bias) == (keepRule == 1) ? 0 : 1; });
    if (counts[0] == 0)
        return;
    finishResult(kept.get(), counts[0], q.get());
    finishResult(rest.get(), counts[1], q.get());
    bspTreeFree(c);
    *keptOut = meshClone(kept.get());
    *restOut = meshClone(rest.get());
}

// One closed half: the cap and the pieces merged, simplified, recentred, named after the source.
MeshObject* buildHalf(const MeshObject* source, const MeshObject* cap, const MeshObject* pieces, int16_t texture2)
{
    MeshBuilder builder;
    const int64_t nv = int64_t(cap->vertexCount) + (pieces != nullptr ? pieces->vertexCount : 0);
    const int64_t nf = int64_t(cap->faceCount) + (pieces != nullptr ? pieces->faceCount : 0);
    if (nv > INT32_MAX || nf > INT32_MAX)
        return nullptr;
    meshBuilderInit(&builder, int32_t(nv), int32_t(nf));
    struct Release {
        MeshBuilder* b;
        ~Release() { meshBuilderRelease(b); }
    } releaseBuilder{&builder};
    meshBuilderAppendLocal(&builder, cap);
    if (pieces != nullptr)
        meshBuilderAppendLocal(&builder, pieces);
    MeshPtr h(meshBuilderToMesh(&builder));
    if (h->faceCount == 0)
        return nullptr;
    MeshPtr s(meshSimplifyRepeatedKeepParts(h.get()));
    if (s->faceCount == 0)
        return nullptr;
    for (int32_t i = 0; i < s->vertexCount; ++i)
        s->vertices[i].mark = 0;
    for (int32_t i = 0; i < s->faceCount; ++i)
        s->faces[i].texture2 = texture2;
    s->renderFlagByte = source->renderFlagByte;
    const Vec3 c = meshGetCentroid(s.get());
    s->position = {source->position.x + c.x, source->position.y + c.y, source->position.z + c.z};
    meshRecenterOnCentroid(s.get());
    s->rotation = source->rotation;
    meshCopyName(s.get(), source);
    s->renderFlags0 = source->renderFlags0;
    s->renderFlags1 = source->renderFlags1;
    return s.release();
}

} // namespace

MeshObject* meshBooleanOp(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule,
                          float cutTreeSign, float onPlaneBias, uint8_t exact)
{
    context->failed = 0;
    try {
        return booleanOp(context, first, second, keepRule, cutTreeSign, onPlaneBias, exact);
    } catch (const std::bad_alloc&) {
        context->failed = 1;
        return nullptr;
    }
}

void meshBooleanSplit(BspContext* context, MeshObject* first, MeshObject* second, int32_t keepRule, float cutTreeSign,
                      float onPlaneBias, MeshObject** kept, MeshObject** rest)
{
    context->failed = 0;
    *kept = nullptr;
    *rest = nullptr;
    try {
        booleanSplit(context, first, second, keepRule, cutTreeSign, onPlaneBias, kept, rest);
    } catch (const std::bad_alloc&) {
        context->failed = 1;
        meshDelete(*kept);
        *kept = nullptr;
        meshDelete(*rest);
        *rest = nullptr;
    }
}

void meshSplitByPlane(MeshObject* mesh, float nx, float ny, float nz, MeshObject** firstHalf, MeshObject** secondHalf)
{
    const float radius = meshGetRadius(mesh) * 1.732f * 1.322f;
    MeshPtr o(meshClone(mesh));
    meshUpdateWorldCoords(o.get());
    meshLabelConnectedParts(o.get());
    int32_t parts = 0;
    int16_t texture = 0, texture2 = 0;
    uint8_t ref = 0;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        o->faces[i].tag = 0;
        parts = std::max(parts, o->faces[i].origin0);
    }
    if (o->faceCount > 0) {
        const MeshFace& last = o->faces[o->faceCount - 1];
        texture = last.texture;
        texture2 = last.texture2;
        ref = last.ref;
    }
    // An outward mesh's faces point inwards, so the part of the cutter inside it lies in front of them.
    const bool outward = meshSignedVolume(o.get()) > 0;
    Vec3 direction{nx, ny, nz};
    vec3Normalize(direction);
    Mat4 m;
    mat4Identity(m);
    mat4OrientYToDir(m, Vec3{0, 0, 0}, direction);
    MeshPtr cutter(new MeshObject);
    meshBuildTriangle(cutter.get(), radius);
    meshTransformInPlace(cutter.get(), m, m);
    if (cutter->faceCount > 0) {
        cutter->faces[0].texture = texture;
        cutter->faces[0].ref = ref;
        cutter->faces[0].origin0 = parts + 1;
    }
    cutter->position = o->position;
    cutter->rotation = o->rotation;

    BspContext context;
    bspContextInit(&context);
    MeshPtr cap(meshBooleanOp(&context, cutter.get(), o.get(), outward ? 2 : 1, +1.0f, -1.0f, 0));
    bspTreeFree(&context);
    MeshObject* kept = nullptr;
    MeshObject* rest = nullptr;
    if (cap != nullptr) {
        context.regionMode = 1;
        context.buildToleranceScale = 1.0f;
        meshBooleanSplit(&context, o.get(), cutter.get(), 1, +1.0f, 0.0f, &kept, &rest);
        bspTreeFree(&context);
    }
    MeshPtr keptPtr(kept), restPtr(rest);
    if (cap == nullptr || context.failed) {
        *firstHalf = meshClone(mesh);
        *secondHalf = nullptr;
        return;
    }
    // Each half is closed with its source's winding: the cap faces the half's outside.
    if (outward)
        meshInvertOrientation(cap.get());
    *firstHalf = buildHalf(mesh, cap.get(), keptPtr.get(), texture2);
    meshInvertOrientation(cap.get());
    *secondHalf = buildHalf(mesh, cap.get(), restPtr.get(), texture2);
}
