/*
 * Replaces the marked faces of an object, or all its faces when none is marked, with copies of a
 * shape, one for each region label visited. The object is split by tag into the part to replace
 * and the part to keep. The copies are collected in a builder, joined to the kept part and moved
 * into the object at the very end. Until that move the object's geometry is untouched, so an early
 * exit has just its tags and vertex marks to put back.
 */
#include "reduvizuz/replication/replicate_regions.h"

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"
#include "physics/collision/obb_tree.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/surfaces/tessellation.h"

#include <cstring>
#include <vector>

namespace {

// The skinning values a copy takes over from its region. The defaults, full weight on index 0,
// remain when no face carries the label.
struct Blend {
    Vec4 weights{1, 0, 0, 0};
    int16_t indices[4] = {0, 0, 0, 0};
};

// The first corner of the last face tagged k.
Blend regionBlend(const MeshObject* r, int32_t k)
{
    Blend b;
    for (int32_t f = r->faceCount - 1; f >= 0; --f)
        if (r->faces[f].tag == k) {
            const MeshVertex& v = r->vertices[r->faces[f].v0];
            b.weights = v.colour;
            std::memcpy(b.indices, v.blendIndices, sizeof b.indices);
            break;
        }
    return b;
}

// From the region's bottom rim towards its top rim; false when either rim has no vertex.
bool plainPlacement(MeshObject* r, int32_t k, Mat4& P, Mat4& N)
{
    // Marks left by the previous region have to go first, or its rim vertices would be averaged
    // into this one.
    for (int32_t i = 0; i < r->vertexCount; ++i)
        r->vertices[i].mark = 0;
    for (int32_t f = 0; f < r->faceCount; ++f)
        if (r->faces[f].tag == k)
            r->vertices[r->faces[f].v0].mark = r->vertices[r->faces[f].v1].mark = r->vertices[r->faces[f].v2].mark = 1;
    Vec3 bottom{0, 0, 0}, top{0, 0, 0};
    int32_t nb = 0, nt = 0;
    for (int32_t i = 0; i < r->vertexCount; ++i) {
        const MeshVertex& v = r->vertices[i];
        if (v.mark != 1)
            continue;
        // The rims are found by texture coordinate: v below 0.05 is the bottom, above 0.95 the
        // top, and vertices between them are ignored. Averaging the rims gives the base point and
        // the direction of the Y axis.
        if (v.uv.y < 0.05f) {
            bottom = {bottom.x + v.position.x, bottom.y + v.position.y, bottom.z + v.position.z};
            ++nb;
        } else if (v.uv.y > 0.95f) {
            top = {top.x + v.position.x, top.y + v.position.y, top.z + v.position.z};
            ++nt;
        }
    }
    if (nb == 0 || nt == 0)
        return false;
    const Vec3 base{bottom.x / float(nb), bottom.y / float(nb), bottom.z / float(nb)};
    Vec3 direction{top.x / float(nt) - base.x, top.y / float(nt) - base.y, top.z / float(nt) - base.z};
    vec3Normalize(direction);
    mat4InitIdentity(P);
    // P turns and moves the shape to the base; N has the same turn from the origin, without the
    // move.
    mat4OrientYToDir(P, base, direction);
    mat4InitIdentity(N);
    mat4OrientYToDir(N, Vec3{0, 0, 0}, direction);
    return true;
}

void orientedPlacement(MeshObject* r, int32_t k, Mat4& P, Mat4& N)
{
    int32_t counters[2] = {0, 0};
    ObbTreeNode* box = physicsBuildObbTree(counters, r, k, 0);
    mat4InitIdentity(N);
    // The box axes fill the first three rows. P is copied from N before the centre goes into
    // elements 12 to 14, so N stays a pure turn.
    for (int row = 0; row < 3; ++row) {
        N.m[4 * row] = box->axis[row].x;
        N.m[4 * row + 1] = box->axis[row].y;
        N.m[4 * row + 2] = box->axis[row].z;
    }
    P = N;
    P.m[12] = box->centre.x;
    P.m[13] = box->centre.y;
    P.m[14] = box->centre.z;
    physicsFreeObbTree(box);
}

} // namespace

void genReplicateOnRegions(MeshObject* object, const MeshObject* shape, bool plain)
{
    if (object == nullptr || shape == nullptr || object->faceCount <= 0)
        return;
    // Tags and vertex marks come back as they were when the command changes nothing.
    std::vector<int32_t> tags(size_t(object->faceCount)), marks(size_t(object->vertexCount));
    bool any = false;
    for (int32_t f = 0; f < object->faceCount; ++f) {
        tags[size_t(f)] = object->faces[f].tag;
        any = any || object->faces[f].mark != 0;
    }
    for (int32_t i = 0; i < object->vertexCount; ++i)
        marks[size_t(i)] = object->vertices[i].mark;
    // Loops over the object's present counts, so it may run only while these still match the saved
    // vectors, that is, before meshTakeGeometry.
    auto restore = [&] {
        for (int32_t f = 0; f < object->faceCount; ++f)
            object->faces[f].tag = tags[size_t(f)];
        for (int32_t i = 0; i < object->vertexCount; ++i)
            object->vertices[i].mark = marks[size_t(i)];
    };
    for (int32_t f = 0; f < object->faceCount; ++f)
        object->faces[f].tag = !any || object->faces[f].mark != 0 ? 1 : 0;
    MeshObject* r = meshExtractByTag(object, 1);
    MeshObject* s = meshExtractByTag(object, 0);
    if (r == nullptr || s == nullptr) {
        meshDelete(r);
        meshDelete(s);
        restore();
        return;
    }
    const int32_t R = meshLabelFaceRegions(r);
    // Computed in 64 bits and tested against the limits before being narrowed for the builder. For
    // example, R = 11 and a shape of 8 vertices reserve 2 x 11 x 8 = 176 vertices.
    const int64_t vertices = 2 * int64_t(R) * shape->vertexCount, faces = 2 * int64_t(R) * shape->faceCount;
    if (vertices > genSizeCap || faces > genSizeCap || !genFitsMemoryBudget(vertices, faces, "INSIDE REPLICATE")) {
        meshDelete(r);
        meshDelete(s);
        restore();
        return;
    }
    MeshBuilder builder{};
    meshBuilderInit(&builder, int32_t(vertices), int32_t(faces));
    if (R >= 2) {
        MeshObject* copy = meshClone(shape);
        // Labels 1 to R - 1 are visited. One clone serves them all: its world coordinates and
        // blend values are rewritten for each region, and the builder appends the world
        // coordinates.
        for (int32_t k = 1; k < R; ++k) {
            const Blend blend = regionBlend(r, k);
            Mat4 P, N;
            if (plain) {
                // One region without both rims ends the whole command, and the copies collected so
                // far are dropped with the builder.
                if (!plainPlacement(r, k, P, N)) {
                    meshDelete(copy);
                    meshBuilderRelease(&builder);
                    meshDelete(r);
                    meshDelete(s);
                    restore();
                    return;
                }
            } else {
                orientedPlacement(r, k, P, N);
            }
            meshUpdateWorldCoordsFromMatrix(copy, P, N);
            for (int32_t i = 0; i < copy->vertexCount; ++i) {
                copy->vertices[i].colour = blend.weights;
                std::memcpy(copy->vertices[i].blendIndices, blend.indices, sizeof blend.indices);
            }
            meshBuilderAppendWorld(&builder, copy);
        }
        meshDelete(copy);
    }
    MeshObject* q = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    // Set before the append, while the new geometry is still a mesh of its own and can be told
    // apart from the kept faces.
    for (int32_t i = 0; i < q->vertexCount; ++i)
        q->vertices[i].aux = 1;
    for (int32_t f = 0; f < q->faceCount; ++f)
        q->faces[f].mark = 1;
    meshAppend(s, q);
    meshTakeGeometry(object, s);
    meshDelete(r);
    meshDelete(q);
    // The counts are now those of the new geometry. Vertex marks and face tags were working values
    // and are cleared; face marks are left as they are.
    for (int32_t i = 0; i < object->vertexCount; ++i)
        object->vertices[i].mark = 0;
    for (int32_t f = 0; f < object->faceCount; ++f)
        object->faces[f].tag = 0;
    object->changed = 1;
}
