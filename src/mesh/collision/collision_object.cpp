/*
 * Ties a mesh to a collision tree and keeps its world-space data current. An init function builds
 * the tree and places the mesh once; collisionObjectUpdate then has to run after each move or
 * morph, as it alone refreshes the extents, the face boxes and the world box. The placement comes
 * from the mesh's own position and rotation until collisionObjectSetMatrix supplies a matrix,
 * which takes over from then on.
 */
#include "mesh/collision/collision_object.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"

namespace {

// Treats p as a row vector, with the translation in elements 12 to 14. A w of 1 applies it to
// positions and 0 leaves it out for directions.
Vec3 rowTimes(const Vec3& p, const Mat4& m, float w)
{
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + w * m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + w * m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + w * m.m[14]};
}

Vec3 blend(const Vec3& a, const Vec3& b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }

bool validKey(const MeshObject* m, int32_t k) { return k >= 0 && k < m->morphKeyCount && m->morphKeys[k] != nullptr; }

void initCommon(CollisionObject* o, MeshObject* mesh, float response, float friction)
{
    o->mesh = mesh;
    o->response = response;
    o->friction = friction;
    o->initialised = 1;
}

void placeByMesh(CollisionObject* o)
{
    meshUpdateWorldCoords(o->mesh);
    meshObjectMatrix(o->mesh, o->worldMatrix);
}

// World positions and normals from the blend of the two morph keys.
void updateMorphed(CollisionObject* o)
{
    MeshObject* m = o->mesh;
    Mat4 r;
    if (o->explicitMatrix) {
        r = o->worldMatrix;
        r.m[12] = r.m[13] = r.m[14] = 0;
    } else {
        mat4Identity(r);
        mat4RotateEulerDeg(r, m->rotation.x, m->rotation.y, m->rotation.z);
        // Copied before the translation is added, so r stays a pure rotation for the normals.
        o->worldMatrix = r;
        mat4AddTranslation(o->worldMatrix, m->position.x, m->position.y, m->position.z);
    }
    // Both keys are used unchecked; the caller must have passed them through validKey.
    const MorphKeyEntry* a = m->morphKeys[m->morphKeyA];
    const MorphKeyEntry* b = m->morphKeys[m->morphKeyB];
    const float t = m->morphBlend;
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        MeshVertex& v = m->vertices[i];
        v.worldPosition = rowTimes(blend(a[i].position, b[i].position, t), o->worldMatrix, 1);
        v.worldNormal = rowTimes(blend(a[i].normal, b[i].normal, t), r, 0);
    }
    for (int32_t i = 0; i < m->faceCount; ++i) {
        MeshFace& f = m->faces[i];
        // The face normal is the normalised sum of its corner normals, so the vertex loop has to
        // finish first.
        Vec3 n{f.p0->worldNormal.x + f.p1->worldNormal.x + f.p2->worldNormal.x,
               f.p0->worldNormal.y + f.p1->worldNormal.y + f.p2->worldNormal.y,
               f.p0->worldNormal.z + f.p1->worldNormal.z + f.p2->worldNormal.z};
        vec3Normalize(n);
        f.worldNormal = n;
    }
}

} // namespace

void collisionObjectInit(CollisionObject* o, MeshObject* mesh, float response, float friction, int32_t depth)
{
    initCommon(o, mesh, response, friction);
    bspEnvBuild(&o->environment, depth, mesh);
    placeByMesh(o);
}

void collisionObjectInitPhysics(CollisionObject* o, MeshObject* mesh, float response, float friction, int32_t depth)
{
    initCommon(o, mesh, response, friction);
    faceTreeBuild(&o->environment, depth, mesh);
    placeByMesh(o);
}

// Only stores the matrix; vertices and boxes keep their old placement until the next
// collisionObjectUpdate.
void collisionObjectSetMatrix(CollisionObject* o, const Mat4& matrix)
{
    o->worldMatrix = matrix;
    o->explicitMatrix = 1;
}

void collisionObjectUpdate(CollisionObject* o)
{
    MeshObject* m = o->mesh;
    if (m == nullptr)
        return;
    // Morphing is tested first because updateMorphed handles an explicit matrix itself. If either
    // key is invalid, the mesh is placed unmorphed by the branches below.
    if (m->morphKeyCount > 0 && validKey(m, m->morphKeyA) && validKey(m, m->morphKeyB)) {
        updateMorphed(o);
    } else if (o->explicitMatrix) {
        Mat4 normals;
        mat4CopyNoTranslation(o->worldMatrix, normals);
        meshUpdateWorldCoordsFromMatrix(m, o->worldMatrix, normals);
    } else {
        placeByMesh(o);
    }
    Vec3 half{-10000000.0f, -10000000.0f, -10000000.0f};
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3& p = m->vertices[i].position;
        // Measured from the local origin, not the middle of the mesh: x running from -3 to 1 gives
        // 3. The stored positions are used, without morph or world placement.
        half = {std::max(half.x, std::fabs(p.x)), std::max(half.y, std::fabs(p.y)), std::max(half.z, std::fabs(p.z))};
    }
    // Taken before the floor is applied, so the minimum thickness given to a flat mesh does not
    // lengthen it.
    o->halfSizeLength = vec3Length(half);
    const float floor = tolMedium();
    o->halfSize = {std::max(half.x, floor), std::max(half.y, floor), std::max(half.z, floor)};
    o->ready = 1;
    // These seeds assume world coordinates within 10000000 of the origin. Without faces, lo stays
    // above hi and the box is inverted.
    Vec3 lo{10000000.0f, 10000000.0f, 10000000.0f}, hi{-10000000.0f, -10000000.0f, -10000000.0f};
    for (int32_t i = 0; i < m->faceCount; ++i) {
        MeshFace& f = m->faces[i];
        const Vec3 p[3] = {f.p0->worldPosition, f.p1->worldPosition, f.p2->worldPosition};
        const Vec3 c{(p[0].x + p[1].x + p[2].x) / 3, (p[0].y + p[1].y + p[2].y) / 3, (p[0].z + p[1].z + p[2].z) / 3};
        Vec3 fmin = p[0], fmax = p[0];
        for (int k = 1; k < 3; ++k) {
            fmin = {std::min(fmin.x, p[k].x), std::min(fmin.y, p[k].y), std::min(fmin.z, p[k].z)};
            fmax = {std::max(fmax.x, p[k].x), std::max(fmax.y, p[k].y), std::max(fmax.z, p[k].z)};
        }
        faceSetCollisionCentre(f, c);
        // The centroid is seldom the middle of the box, so the longer reach is taken on each axis.
        // Corners at x = 0, 0 and 3 have their centre at 1 and need 2, not 1.5, to cover them all.
        faceSetHalfExtent(f, {std::max(c.x - fmin.x, fmax.x - c.x), std::max(c.y - fmin.y, fmax.y - c.y),
                              std::max(c.z - fmin.z, fmax.z - c.z)});
        lo = {std::min(lo.x, fmin.x), std::min(lo.y, fmin.y), std::min(lo.z, fmin.z)};
        hi = {std::max(hi.x, fmax.x), std::max(hi.y, fmax.y), std::max(hi.z, fmax.z)};
    }
    o->worldBoxMin = lo;
    o->worldBoxMax = hi;
}
