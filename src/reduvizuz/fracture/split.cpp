/*
 * Cuts one piece in two with a plane and closes both halves. A private copy of the piece gets its
 * rotation and position baked in and is scaled to a unit box around the origin, where a triangle
 * is laid as the cutter. Two boolean steps then give the cap, which is the triangle's part inside
 * the piece, and the two open sides. Each side is joined with the cap, simplified and scaled back.
 * The caller's piece is only read, but must last until the end, since the fallback copies and the
 * halves take data from it.
 */
#include "reduvizuz/fracture/split.h"

#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/mesh_boolean.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/rz_vec.h"
#include "scene/textures/texture_slot.h"

#include <algorithm>
#include <memory>

std::atomic<int32_t> fractureDownShift{0};

namespace {

// In box units, where a corner of the box lies about 0.866 from the centre. A cutter too small for
// the box could end inside the piece and leave a half open.
constexpr float CUTTER_RADIUS = 1.732f;
constexpr float DOWN_SHIFT = 0.2f;

struct MeshDeleter {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

Mat4 eulerMatrix(const Vec3& angles)
{
    Mat4 r;
    mat4Identity(r);
    mat4RotateEulerDeg(r, angles.x, angles.y, angles.z);
    return r;
}

// The part's mesh closed by the cap (turned over when reversed), simplified, back out of the box.
MeshObject* closeHalf(const MeshObject* piece, const MeshObject* cap, const MeshObject* side, bool reversed,
                      const Vec3& m, const Vec3& e)
{
    // The split may leave a side null; the join then gets this mesh without faces as its second
    // operand.
    const MeshObject empty;
    const MeshObject* part = side != nullptr ? side : &empty;
    MeshPtr h(reversed ? meshJoinReversed(cap, part) : meshJoin(cap, part));
    if (h == nullptr)
        return nullptr;
    MeshPtr z(meshSimplifyRepeated(h.get()));
    if (z == nullptr || z->faceCount <= 0)
        return nullptr;
    // The loop below reads worldPosition, so it has to be current first. Multiplying by the extent
    // and adding the centre undoes the box scaling: with extent 4 and centre 10, a box x of 0.25
    // becomes 11.
    meshUpdateWorldCoords(z.get());
    Vec3 o{0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < z->vertexCount; ++i) {
        MeshVertex& v = z->vertices[i];
        v.position = rzAdd(rzMul(e, v.worldPosition), m);
        v.mark = 0;
        o = rzAdd(o, v.position);
    }
    if (z->vertexCount > 0)
        o = rzScale(o, 1.0f / float(z->vertexCount));
    // The mean moves out of the vertices into the object position: x values 2 and 6 become -2 and
    // 2 with position 4.
    for (int32_t i = 0; i < z->vertexCount; ++i)
        z->vertices[i].position = rzSub(z->vertices[i].position, o);
    z->envMapped = piece->envMapped;
    z->position = o;
    z->rotation = piece->rotation;
    return z.release();
}

} // namespace

void genFractureBox(const MeshObject* mesh, Vec3& centre, Vec3& extent)
{
    // With no vertices these start values survive: the centre comes out 0 and the extent negative,
    // which the test at the end turns into 1.
    Vec3 lo{10000000.0f, 10000000.0f, 10000000.0f}, hi{-10000000.0f, -10000000.0f, -10000000.0f};
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const Vec3& p = mesh->vertices[i].position;
        lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    centre = rzScale(rzAdd(lo, hi), 0.5f);
    extent = rzSub(hi, lo);
    // An axis without extent (or a box of no vertex) cannot be divided by: it counts 1.
    for (float* v : {&extent.x, &extent.y, &extent.z})
        if (!(*v > 0.0f))
            *v = 1.0f;
}

void genFractureSplitPiece(const MeshObject* piece, int32_t k, float scale, float a, float b, float c,
                           MeshObject** resultA, MeshObject** resultB)
{
    const bool down = fractureDownShift.load(std::memory_order_acquire) == 1;
    if (piece == nullptr || piece->faceCount <= 0)
        return;
    // An anchor outside the piece gives no plane: the piece goes on whole.
    if (k < 0 || k >= piece->faceCount) {
        *resultA = meshClone(piece);
        return;
    }
    MeshPtr p(meshClone(piece));
    const Mat4 R = eulerMatrix(p->rotation);
    Mat4 T = R;
    mat4AddTranslation(T, p->position.x, p->position.y, p->position.z);
    meshTransformInPlace(p.get(), T, R);
    Vec3 m, e;
    genFractureBox(p.get(), m, e);
    // Each axis is divided by its own extent, so a long thin piece is cut as if it were a cube,
    // and the plane's tilt changes when the half is stretched back.
    for (int32_t i = 0; i < p->vertexCount; ++i) {
        const Vec3 q = rzSub(p->vertices[i].position, m);
        p->vertices[i].position = Vec3{q.x / e.x, q.y / e.y, q.z / e.z};
    }
    const Mat4 R2 = eulerMatrix(Vec3{a, b, c});
    int32_t t = k, r = k, s = k, q = 0;
    for (int32_t f = 0; f < p->faceCount; ++f) {
        MeshFace& face = p->faces[f];
        face.tag = 0;
        if (face.texture2 >= 0 && face.texture2 < SCENE_TEXTURE_SLOTS)
            s = face.texture2;
        // Finds the highest part number in the piece; the cap gets the next one, so with parts 0
        // to 4 it becomes part 5 and stays distinct from them.
        q = std::max(q, face.origin0);
    }
    t = p->faces[p->faceCount - 1].texture;
    r = p->faces[p->faceCount - 1].ref;
    // Both are already in the vertices and would otherwise count twice.
    p->position = p->rotation = Vec3{0.0f, 0.0f, 0.0f};

    const MeshFace& anchor = p->faces[k];
    Vec3 g = rzScale(rzAdd(rzAdd(p->vertices[anchor.v0].position, p->vertices[anchor.v1].position),
                           p->vertices[anchor.v2].position),
                     1.0f / 3.0f);
    vec3Normalize(g);
    // The length is normalised away on the next line, so only the sign of scale affects the plane.
    Vec3 d = rzScale(rzPointTimes(g, R2), -scale);
    vec3Normalize(d);

    MeshPtr cutter(new MeshObject);
    Mat4 M;
    mat4Identity(M);
    mat4OrientYToDir(M, Vec3{0.0f, 0.0f, 0.0f}, d);
    meshBuildTriangle(cutter.get(), CUTTER_RADIUS);
    meshTransformInPlace(cutter.get(), M, M);
    for (int32_t f = 0; f < cutter->faceCount; ++f) {
        MeshFace& face = cutter->faces[f];
        face.texture = int16_t(t);
        face.texture2 = int16_t(s);
        face.ref = uint8_t(r);
        face.origin0 = q + 1;
    }
    // The cutter stays at the origin, so the raised piece is also cut lower: its box now spans
    // -0.3 to 0.7, and the centre of the plane lies at 0.3 of its height instead of 0.5.
    if (down)
        for (int32_t i = 0; i < p->vertexCount; ++i)
            p->vertices[i].position.y += DOWN_SHIFT;
    if (cutter->vertexCount <= 0 || cutter->faceCount <= 0 || p->vertexCount <= 0)
        return;

    // An outward piece's faces point inwards: the part of the cutter inside it is kept by rule 2, and
    // the first half then takes the cap turned over.
    const bool outward = meshSignedVolume(p.get()) > 0;
    BspContext context;
    bspContextInit(&context);
    MeshPtr cap(meshBooleanOp(&context, cutter.get(), p.get(), outward ? 2 : 1, 1.0f, -0.1f, 1));
    bspTreeFree(&context);
    if (cap == nullptr || context.failed) {
        *resultA = meshClone(piece);
        return;
    }
    MeshObject *in = nullptr, *out = nullptr;
    meshBooleanSplit(&context, p.get(), cutter.get(), 1, 1.0f, 0.0f, &in, &out);
    bspTreeFree(&context);
    bspContextReleaseArrays(&context);
    MeshPtr inPtr(in), outPtr(out);
    if (context.failed) {
        *resultA = meshClone(piece);
        return;
    }
    // From here on only the original piece, the cap and the two sides are needed, so the working
    // copy is freed before the joins allocate.
    p.reset();
    // The two calls pass opposite flags because the halves see the cap from opposite sides;
    // exactly one of them takes it turned over.
    if (MeshObject* half = closeHalf(piece, cap.get(), in, outward, m, e))
        *resultA = half;
    if (MeshObject* half = closeHalf(piece, cap.get(), out, !outward, m, e))
        *resultB = half;
}
