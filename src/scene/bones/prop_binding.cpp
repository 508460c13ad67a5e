/*
 * Gives a prop its skinning by copying, for each prop vertex, the bone indices and blend weights
 * of the nearest candidate vertex on a tree object. Both entry points follow one path:
 * beginBinding checks the pair and swaps the prop's tree, markCandidates writes 0 or 1 into each
 * tree vertex's mark, and bindVertices reads those marks back, so marking has to come first. They
 * differ in the space they compare in: model coordinates for one, world coordinates for the other.
 * When beginBinding refuses, nothing has been changed.
 */
#include "scene/bones/prop_binding.h"

#include <algorithm>
#include <cstring>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/objects/object_buffers.h"
#include "scene/vec_ops.h"

namespace {

struct Binding {
    MeshObject* prop;
    MeshObject* tree;
    float side;  // 1 for a prop of non-zero kind (renderFlags0), -1 for kind 0
};

// A point on a face of the box counts as outside, so a box that is flat along one axis contains
// nothing and gives no candidates unless `full` is set.
bool strictlyInside(const Vec3& p, const Vec3& low, const Vec3& high)
{
    return p.x > low.x && p.x < high.x && p.y > low.y && p.y < high.y && p.z > low.z && p.z < high.z;
}

// The common start: a one-bone prop and a tree object, both present; the prop then shares the tree.
bool beginBinding(SceneContext* scene, int32_t prop, int32_t treeObject, Binding* out)
{
    // The two numbers must differ, because the prop's own tree may be deleted below and the other
    // object's tree must outlive that.
    if (!scene || prop < 0 || prop >= SCENE_OBJECTS || treeObject < 0 || treeObject >= SCENE_OBJECTS ||
        prop == treeObject)
        return false;
    MeshObject* p = scene->worldObjects[prop];
    MeshObject* t = scene->worldObjects[treeObject];
    BoneTree* own = scene->worldBoneTrees[prop];
    BoneTree* shared = scene->worldBoneTrees[treeObject];
    if (!p || !t || !own || !shared)
        return false;
    int32_t bones = 0;
    boneTreeCountNodes(own, own->root, &bones);
    // A prop that already shares a tree of several bones stops here too, since `own` is then that
    // shared tree.
    if (bones != 1)
        return false;
    // The prop's own tree is dropped unless the saved placements still hold it (released with them).
    if (!scene->worldBoneTreeBorrowed[prop] && own != scene->savedBoneTrees[prop])
        boneTreeDelete(own);
    scene->worldBoneTrees[prop] = shared;
    // From here on the flag keeps a later binding from deleting a tree that belongs to the tree
    // object.
    scene->worldBoneTreeBorrowed[prop] = 1;
    *out = {p, t, p->renderFlags0 != 0 ? 1.0f : -1.0f};
    return true;
}

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Steps 2 to 4: the nearest marked candidate per prop vertex, its skinning copied, the buffers rebuilt.
void bindVertices(SceneContext* scene, int32_t prop, const Binding& b, bool noNorm, bool world)
{
    MeshObject* tree = b.tree;
    for (int32_t i = 0; i < b.prop->vertexCount; ++i) {
        MeshVertex& v = b.prop->vertices[i];
        const Vec3& p = world ? v.worldPosition : v.position;
        const Vec3& n = world ? v.worldNormal : v.normal;
        // This is a squared distance, so a candidate about 316 units away or farther (316 * 316 is
        // roughly 100000) is never taken.
        float best = 100000.0f;
        const MeshVertex* found = nullptr;
        for (int32_t k = 0; k < tree->vertexCount; ++k) {
            const MeshVertex& c = tree->vertices[k];
            if (c.mark != 1)
                continue;
            const Vec3 d = sv::sub(p, world ? c.worldPosition : c.position);
            const float squared = dot(d, d);
            // d runs from the candidate to the prop vertex. For kind 0 the candidate must lie
            // behind the prop's surface: with p = (0,0,1), n = (0,0,1) and c = (0,0,0.9), the dot
            // product is 0.1, times -1 gives -0.1, and c is accepted. Other kinds need it in
            // front. A candidate exactly at p gives 0 and passes only with noNorm. On equal
            // distances the lower index stays.
            if (squared < best && (noNorm || dot(d, n) * b.side < 0.0f)) {
                best = squared;
                found = &c;
            }
        }
        if (found) {
            std::memcpy(v.blendIndices, found->blendIndices, sizeof v.blendIndices);
            v.colour = found->colour;  // the four blend weights
        } else {
            // With no candidate the vertex follows bone 0 alone, at full weight.
            std::memset(v.blendIndices, 0, sizeof v.blendIndices);
            v.colour = {1.0f, 0.0f, 0.0f, 0.0f};
        }
    }
    // The edge buffer can be the same object as the main one; the alias is cleared first so it
    // does not point at a released buffer.
    if (scene->worldEdgeBuffers[prop] == scene->worldBuffers[prop])
        scene->worldEdgeBuffers[prop] = nullptr;
    sceneReleaseBuffer(scene->worldBuffers[prop]);
    sceneBuildWorldObjectBuffers(scene, prop);
}

void markCandidates(MeshObject* tree, bool full, const Vec3& low, const Vec3& high, bool world)
{
    for (int32_t k = 0; k < tree->vertexCount; ++k) {
        MeshVertex& c = tree->vertices[k];
        // Each vertex is written, so marks from an earlier binding cannot leak into this one.
        c.mark = full || strictlyInside(world ? c.worldPosition : c.position, low, high) ? 1 : 0;
    }
}

} // namespace

// Neither object's placement is read, so this fits a prop modelled in the same space as the tree
// object's mesh.
void bonesAttachPropToTree(SceneContext* scene, int32_t prop, int32_t treeObject, bool full, bool noNorm)
{
    Binding b;
    if (!beginBinding(scene, prop, treeObject, &b))
        return;
    markCandidates(b.tree, full, b.prop->boundsMin, b.prop->boundsMax, false);
    bindVertices(scene, prop, b, noNorm, false);
}

void bonesAttachPlacedPropToTree(SceneContext* scene, int32_t prop, int32_t treeObject, const Vec3& position,
                                 const Vec3& rotation, bool full, bool noNorm)
{
    Binding b;
    if (!beginBinding(scene, prop, treeObject, &b))
        return;
    Mat4 m, r;
    mat4InitIdentity(r);
    mat4RotateEulerVecDeg(r, rotation);
    m = r;
    mat4AddTranslationVec(m, position);
    // The box starts inside out so that the first vertex sets both corners; a prop with no
    // vertices keeps it that way and nothing tests as inside.
    Vec3 low{100000.0f, 100000.0f, 100000.0f}, high{-100000.0f, -100000.0f, -100000.0f};
    for (int32_t i = 0; i < b.prop->vertexCount; ++i) {
        MeshVertex& v = b.prop->vertices[i];
        const float* e = m.m;
        const Vec3& p = v.position;
        v.worldPosition = {p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
                           p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
        const Vec3& n = v.normal;
        const float* q = r.m;
        v.worldNormal = {n.x * q[0] + n.y * q[4] + n.z * q[8], n.x * q[1] + n.y * q[5] + n.z * q[9],
                         n.x * q[2] + n.y * q[6] + n.z * q[10]};
        const Vec3& w = v.worldPosition;
        low = {std::min(low.x, w.x), std::min(low.y, w.y), std::min(low.z, w.z)};
        high = {std::max(high.x, w.x), std::max(high.y, w.y), std::max(high.z, w.z)};
    }
    // Needed before marking, since markCandidates and bindVertices both read the tree object's
    // worldPosition in this mode.
    meshUpdateWorldCoords(b.tree);
    markCandidates(b.tree, full, low, high, true);
    bindVertices(scene, prop, b, noNorm, true);
}
