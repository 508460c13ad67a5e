/*
 * Cuts a placed copy of a mesh with one big triangle and returns the two closed parts. The copy is
 * moved into its world placement and scaled to a unit box, and the cutter is oriented in that box.
 * A first boolean operation takes the cross-section out of the cutter, and a second one splits the
 * copy into halves. The tree in the shared context is freed after each operation, and its failure
 * flag is read once both are done. finishPiece then closes each half with the same cap, turned
 * over for one of them, and undoes the scaling.
 */
#include "reduvizuz/passes/plane_split.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/maths/mat4.h"
#include "mesh/bsp/bsp_cut.h"
#include "mesh/bsp/mesh_boolean.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/rz_mesh.h"

namespace {

// Sums a . (b x c) over the faces, six times the signed volume of the tetrahedra they form with
// the origin. For a closed mesh a positive result means outward winding. The face (1,0,0),
// (0,1,0), (0,0,1) adds 1, which is a volume of 1/6.
double signedVolume(const MeshObject* m)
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

// One closed piece: the cap (turned over when `reverse`) joined with the half, simplified, taken back
// out of the unit box and centred on its vertex mean; null when nothing with faces is left.
MeshObject* finishPiece(const MeshObject* source, MeshObject* cap, const MeshObject* half, bool reverse,
                        const Vec3& centre, const Vec3& size)
{
    RzOwnedMesh joined;
    // Without a half the piece is built from the cap alone.
    if (half != nullptr)
        joined.reset(reverse ? meshJoinReversed(cap, half) : meshJoin(cap, half));
    else
        joined.reset(reverse ? meshCloneInverted(cap) : meshClone(cap));
    if (joined == nullptr)
        return nullptr;
    RzOwnedMesh piece(meshSimplifyRepeated(joined.get()));
    if (piece == nullptr || piece->faceCount == 0)
        return nullptr;
    // The joined piece is placed at the origin unturned, so its local positions are its placed ones.
    for (int32_t i = 0; i < piece->vertexCount; ++i) {
        MeshVertex& v = piece->vertices[i];
        const Vec3 q = v.position;
        // Inverse of the scaling in genSplitByPlane: with size 4 and centre 10, a coordinate of
        // 0.5 becomes 12.
        v.position = Vec3{size.x * q.x + centre.x, size.y * q.y + centre.y, size.z * q.z + centre.z};
        v.mark = 0;
    }
    // The mean becomes the position, so position plus local vertex gives the placed point again.
    // The rotation stays zero because the source's turn is already in the vertices.
    const Vec3 mean = meshRecenterOnCentroid(piece.get());
    piece->envMapped = source->envMapped;
    std::memcpy(piece->name, source->name, sizeof(piece->name));
    piece->position = mean;
    piece->rotation = Vec3{0, 0, 0};
    return piece.release();
}

} // namespace

void genSplitByPlane(const MeshObject* source, const Vec3& p, const Vec3& n, float s, MeshObject** first,
                     MeshObject** second)
{
    *first = nullptr;
    *second = nullptr;
    RzOwnedMesh w(meshClone(source));
    Mat4 placement, turn;
    mat4InitIdentity(placement);
    mat4RotateEulerDeg(placement, source->rotation.x, source->rotation.y, source->rotation.z);
    // Copied before the translation is added, so turn holds the rotation alone.
    turn = placement;
    mat4AddTranslation(placement, source->position.x, source->position.y, source->position.z);
    meshTransformInPlace(w.get(), placement, turn);

    // Into the unit box; an axis without extent counts 1.
    Vec3 lo{0, 0, 0}, hi{0, 0, 0};
    for (int32_t i = 0; i < w->vertexCount; ++i) {
        const Vec3& q = w->vertices[i].position;
        // The first vertex seeds both bounds; otherwise the starting zeros would stretch the box
        // to the origin. Without vertices both stay 0 and every extent becomes 1.
        lo = i == 0 ? q : Vec3{std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = i == 0 ? q : Vec3{std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    const Vec3 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    auto extent = [](float e) { return e > 0 ? e : 1.0f; };
    const Vec3 size{extent(hi.x - lo.x), extent(hi.y - lo.y), extent(hi.z - lo.z)};
    for (int32_t i = 0; i < w->vertexCount; ++i) {
        Vec3& q = w->vertices[i].position;
        // Coordinates end up within -0.5 to 0.5 on each axis: for x from 2 to 6 the centre is 4
        // and the size 4, so 6 maps to 0.5.
        q = Vec3{(q.x - centre.x) / size.x, (q.y - centre.y) / size.y, (q.z - centre.z) / size.z};
    }

    int16_t texture = 0, texture2 = 0;
    uint8_t ref = 0;
    int32_t origin = 0;
    for (int32_t i = 0; i < w->faceCount; ++i) {
        MeshFace& f = w->faces[i];
        f.tag = 0;
        // The cap will look like the last face visited: texture and ref come from it, and texture2
        // from the last face whose value is below 448.
        texture = f.texture;
        ref = f.ref;
        if (f.texture2 < 448)
            texture2 = f.texture2;
        origin = std::max(origin, f.origin0);
    }
    // The placement is already in the vertices, so it is cleared here to keep it from counting
    // twice.
    w->position = Vec3{0, 0, 0};
    w->rotation = Vec3{0, 0, 0};

    Vec3 normal{s * n.x, s * n.y, s * n.z};
    vec3Normalize(normal);
    Mat4 orient;
    mat4InitIdentity(orient);
    mat4OrientYToDir(orient, Vec3{(p.x - centre.x) / size.x, (p.y - centre.y) / size.y, (p.z - centre.z) / size.z},
                     normal);
    RzOwnedMesh cutter(meshObjectInit(new MeshObject));
    meshBuildTriangle(cutter.get(), 1.732f);
    meshTransformInPlace(cutter.get(), orient, orient);
    for (int32_t i = 0; i < cutter->faceCount; ++i) {
        cutter->faces[i].texture = texture;
        cutter->faces[i].texture2 = texture2;
        cutter->faces[i].ref = ref;
        // One more than the largest origin0 in the mesh, so no face of the mesh shares the
        // cutter's value.
        cutter->faces[i].origin0 = origin + 1;
    }
    cutter->position = Vec3{0, 0, 0};
    cutter->rotation = Vec3{0, 0, 0};

    // An outward mesh's faces point inwards, so the part of the cutter inside it lies in front of
    // them: the cap takes the other keep rule and the halves take it the other way round.
    const bool outward = signedVolume(w.get()) > 0;
    BspContext context;
    bspContextInit(&context);
    context.regionMode = 1;
    RzOwnedMesh cap(meshBooleanOp(&context, cutter.get(), w.get(), outward ? 2 : 1, 1.0f, -0.1f, 1));
    bspTreeFree(&context);
    MeshObject* a = nullptr;
    MeshObject* b = nullptr;
    // Without a cap there is nothing to close the halves with, so the split is skipped and a and b
    // stay null.
    if (cap != nullptr) {
        context.regionMode = 1;
        meshBooleanSplit(&context, w.get(), cutter.get(), 1, 1.0f, 0.0f, &a, &b);
        bspTreeFree(&context);
    }
    // The owners take the halves before the failure test, so the early return releases them too.
    RzOwnedMesh halfA(a), halfB(b);
    w.reset();
    if (cap == nullptr || context.failed != 0) {
        *first = meshClone(source);
        return;
    }
    *first = finishPiece(source, cap.get(), halfA.get(), outward, centre, size);
    *second = finishPiece(source, cap.get(), halfB.get(), !outward, centre, size);
}
