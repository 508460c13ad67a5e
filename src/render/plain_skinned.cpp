/*
 * Skins one main-scene object on the processor. The bone tree is posed from the object's rotation
 * and position, each vertex's world position and normal is blended from two of the resulting
 * matrices, and the face normals are computed last. Points are row vectors, so a matrix keeps its
 * translation in elements 12 to 14.
 */
#include "render/plain_skinned.h"

#include "foundation/mat4.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_record.h"
#include "scene/bone_tree.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>

namespace {

Vec3 pointTimes(const Vec3& p, const Mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}
// Leaves out the translation row, so moving a bone turns a normal but never shifts it.
Vec3 directionTimes(const Vec3& p, const Mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10]};
}
Vec3 blend(const Vec3& a, const Vec3& b, float w) {
    return {w * a.x + (1 - w) * b.x, w * a.y + (1 - w) * b.y, w * a.z + (1 - w) * b.z};
}

}  // namespace

void skinWorldObjectOnCpu(int32_t index) {
    if (index < 0 || index >= std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS)) return;
    MeshObject* o = mainScene.worldObjects[index];
    BoneTree* tree = mainScene.worldBoneTrees[index];
    if (!o || !tree || !tree->root || !tree->matrices) return;
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    // The node count may exceed the matrices the tree holds; the smaller number bounds the reads
    // below.
    count = std::min(count, tree->matrixCount);
    if (count <= 0) return;
    Mat4 root;
    mat4Identity(root);
    mat4RotateEulerDeg(root, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslationVec(root, o->position);
    boneNodeComputeMatrices(tree, root, tree->root);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        // The cast turns a negative index into a large one, -1 into 65535, so it falls back to
        // bone 0.
        const int32_t ia = uint16_t(v.blendIndices[0]), ib = uint16_t(v.blendIndices[1]);
        const Mat4& a = tree->matrices[ia < count ? ia : 0];
        const Mat4& b = tree->matrices[ib < count ? ib : 0];
        const float w = v.colour.x;
        v.worldPosition = blend(pointTimes(v.position, a), pointTimes(v.position, b), w);
        Vec3 n = blend(directionTimes(v.normal, a), directionTimes(v.normal, b), w);
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        // Opposed bone normals can cancel to zero length; such a normal is stored undivided.
        if (len > 0.0f) n = Vec3{n.x / len, n.y / len, n.z / len};
        v.worldNormal = n;
    }
    for (int32_t f = 0; f < o->faceCount; ++f) faceComputeWorldNormal(o->faces[f], o);
}
