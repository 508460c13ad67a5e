/*
 * Steps a bone tree by solving one linear system for the angular and linear velocities of its
 * bones, and ties one-bone props to a bone of another tree. A step reads the previous velocities
 * and orientations from one key, builds a matrix with six rows a bone and four a link, solves it,
 * then turns the pose key and writes the velocities back for the next step. Both binders pass the
 * same sharing check, rewrite the prop's vertex bindings and renew its buffers when there is a
 * device. Bone numbers set both the matrix layout and the vertex blend indices.
 */
#include "physics/deformables/physics_bones_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/maths/mat_n.h"
#include "foundation/maths/quat.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "physics/physics_math.h"
#include "scene/bones/bone_tree.h"
#include "mesh/mesh_bounds.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

uint8_t bonesRootReset = 1;

void physicsSetBonesRootFixed(int32_t toggle) { bonesRootReset = toggle == 1 ? 0 : 1; }

namespace {

bool validKey(int32_t k) { return k >= 0 && k < BONE_KEY_COUNT; }

// Clamping keeps the loops inside the fixed children array when the stored count is out of range;
// a negative count reads as a leaf.
int32_t childrenOf(const BoneNode* b) { return std::clamp(b->childCount, 0, BONE_MAX_CHILDREN); }

// The bones by index, 0 .. n - 1; empty when the numbering has a hole or a child lies outside it.
std::vector<BoneNode*> numberedBones(BoneTree* tree)
{
    int32_t n = 0;
    if (tree == nullptr || tree->root == nullptr)
        return {};
    boneTreeCountNodes(tree, tree->root, &n);
    std::vector<BoneNode*> nodes(size_t(std::max(n, 0)), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        boneTreeFindNode(tree, tree->root, &nodes[size_t(i)], i);
        if (nodes[size_t(i)] == nullptr)
            return {};
    }
    // A child's index later selects matrix columns, so a number outside 0 .. n - 1 would write
    // beyond the matrix.
    for (BoneNode* b : nodes)
        for (int32_t c = 0; c < childrenOf(b); ++c)
            if (b->children[c] == nullptr || b->children[c]->index < 0 || b->children[c]->index >= n)
                return {};
    return nodes;
}

Quat product(const Quat& a, const Quat& b)
{
    return Quat{a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

Vec3 slice(const MatN& x, int32_t row) { return Vec3{x.data[row], x.data[row + 1], x.data[row + 2]}; }

void put(MatN& b, int32_t row, const Vec3& v)
{
    b.data[row] = v.x;
    b.data[row + 1] = v.y;
    b.data[row + 2] = v.z;
}

} // namespace

int32_t physicsSolveBonesTreePose(SceneContext* scene, int32_t wo, int32_t key, int32_t vit, const BonesTreeStep& s)
{
    if (scene == nullptr || wo < 0 || wo >= SCENE_OBJECTS || !validKey(key) || !validKey(vit))
        return -1;
    BoneTree* tree = scene->worldBoneTrees[wo];
    const std::vector<BoneNode*> node = numberedBones(tree);
    if (node.empty())
        return -1;
    const int32_t n = static_cast<int32_t>(node.size());
    int32_t c = 0;
    for (BoneNode* b : node)
        c += childrenOf(b);
    // Summed in 64 bits before the limit test. An unbranched chain of 410 bones gives 2460 + 1636
    // = 4096 and is accepted; 411 bones give 4106 and are refused.
    const int64_t h = 6 * int64_t(n) + 4 * int64_t(c);
    if (h > BONES_TREE_MAX_UNKNOWNS)
        return -1;
    boneTreePoseBetweenKeys(tree, key, key, 0.0f);

    MatN a, rhs;
    matNResize(a, int32_t(h), int32_t(h));
    matNResize(rhs, int32_t(h), 1);
    // The diagonal weighs a bone's angular rows (0 to 2) by momentum and its linear rows (3 to 5)
    // by velocity.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t r = 0; r < 6; ++r)
            a.data[(6 * i + r) * h + 6 * i + r] = r < 3 ? s.momentum : s.velocity;
    put(rhs, 0, s.rootDrive);
    put(rhs, 3, s.gravity);
    // These bones start from the velocities the last step left in the velocity key, angular in
    // keyAngles and linear in keyOffsets. Bone 0 takes rootDrive and gravity alone, so its stored
    // velocities do not enter.
    for (int32_t i = 1; i < n; ++i) {
        put(rhs, 6 * i, node[size_t(i)]->keyAngles[vit]);
        put(rhs, 6 * i + 3, s.gravity + node[size_t(i)]->keyOffsets[vit]);
    }

    MatN jp, jc;
    int32_t link = 0;
    for (int32_t i = 0; i < n; ++i) {
        BoneNode* p = node[size_t(i)];
        for (int32_t k = 0; k < childrenOf(p); ++k, ++link) {
            BoneNode* child = p->children[k];
            Mat4 m;
            mat4InitIdentity(m);
            mat4MulQuat(m, p->keyOrientations[vit]);
            Vec3 lever = transformPoint(child->pivot, m) - transformPoint(p->pivot, m);
            // For links of the root with base set, the lever keeps its length but lies along the
            // turned y axis: a pivot offset of (3, 4, 0) becomes (0, 5, 0) before turning.
            if (i == 0 && s.base != 0) {
                const Vec3 d = child->pivot - p->pivot;
                lever = transformPoint(Vec3{0, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 0}, m);
            }
            matNSetPointJacobian(jp, lever, 1.0f);
            matNSetPointJacobian(jc, Vec3{0, 0, 0}, -1.0f);
            // Link rows follow all the bone rows in visiting order. With 3 bones and 2 links they
            // start at 18 and 22, and h is 26.
            const int32_t row = 6 * n + 4 * link;
            matNSetBlock(a, row, 6 * p->index, jp);
            matNSetBlock(a, row, 6 * child->index, jc);
            // The transposed blocks mirror the constraint into the bone rows, which keeps the
            // matrix symmetric and lets the link unknowns act on both bones.
            matNSetBlock(a, 6 * p->index, row, *matNTransposed(jp));
            matNSetBlock(a, 6 * child->index, row, *matNTransposed(jc));
        }
    }
    const std::unique_ptr<MatN> x = matNSolveLinear(a, rhs);
    if (!x || x->rows != h)
        return -1;

    const float t = 0.5f * s.dt;
    for (int32_t k = 0; k < n; ++k) {
        BoneNode* b = node[size_t(k)];
        // A bone with several children keeps both its pose key and its velocity key as they were,
        // except the root in root mode.
        if (childrenOf(b) > 1 && !(k == 0 && s.rootMode != 0))
            continue;
        const Vec3 w = slice(*x, 6 * k);
        const Vec3 v = slice(*x, 6 * k + 3);
        const Quat q = b->keyOrientations[key];
        // First-order step q + t * (0, w) * q, with w multiplied on the left. From the identity, w
        // = (0, 0, 2) and dt = 0.1 give t = 0.05 and (1, 0, 0, 0.1). That is longer than 1, hence
        // the normalising below; the turn comes to about 0.199 radians instead of 0.2.
        Quat turned{q.w - t * (q.x * w.x + q.y * w.y + q.z * w.z), q.x + t * (q.w * w.x + q.z * w.y - q.y * w.z),
                    q.y + t * (q.w * w.y + q.x * w.z - q.z * w.x), q.z + t * (q.w * w.z + q.y * w.x - q.x * w.y)};
        quatNormalize(turned);
        if (b->parent != nullptr) {
            b->keyOrientations[key] = turned;
            b->keyAngles[key] = Vec3{0, 0, 0};
        } else if (s.rootMode != 0) {
            b->keyOrientations[key] = turned;
            b->keyOffsets[key] += v * 0.3f;
            // The cap works from above only: with ymax 0, a y of 0.5 becomes 0 and a y of -2
            // stays.
            b->keyOffsets[key].y = std::min(b->keyOffsets[key].y, s.ymax);
        } else if (bonesRootReset == 1) {
            if (s.base >= 2)
                quatIdentity(b->keyOrientations[key]);
            else
                b->keyOrientations[key] = turned;
            b->keyAngles[key] = Vec3{0, 0, 0};
        }
        // Also written for a root whose pose key was left alone, because the next step takes its
        // levers from this orientation.
        b->keyOrientations[vit] = turned;
        b->keyAngles[vit] = w;
        b->keyOffsets[vit] = v;
    }
    return 0;
}

int32_t physicsAddBonesTreeKey(BoneTree* tree, int32_t key, int32_t from)
{
    if (tree == nullptr || !validKey(key) || !validKey(from))
        return -1;
    for (BoneNode* b : boneTreeBonesByIndex(tree)) {
        if (b == nullptr)
            continue;
        Quat q = product(b->keyOrientations[key], b->keyOrientations[from]);
        quatNormalize(q);
        b->keyOrientations[key] = q;
        b->keyAngles[key] += b->keyAngles[from];
        b->keyOffsets[key] += b->keyOffsets[from];
    }
    return 0;
}

namespace {

// The prop and the tree object, checked; then the prop shares the tree (its own one-bone tree is
// dropped unless the saved placements still hold it).
MeshObject* shareTree(SceneContext* scene, int32_t prop, int32_t wo, int32_t bone)
{
    // A prop bound to itself is refused, because its tree could be deleted and then shared.
    if (scene == nullptr || prop < 0 || prop >= SCENE_OBJECTS || wo < 0 || wo >= SCENE_OBJECTS || prop == wo)
        return nullptr;
    MeshObject* o = scene->worldObjects[prop];
    BoneTree* own = scene->worldBoneTrees[prop];
    BoneTree* shared = scene->worldBoneTrees[wo];
    if (o == nullptr || own == nullptr || shared == nullptr || shared->root == nullptr ||
        scene->worldObjects[wo] == nullptr)
        return nullptr;
    int32_t bones = 0;
    boneTreeCountNodes(own, own->root, &bones);
    if (bones != 1)
        return nullptr;
    if (bone >= 0) {
        BoneNode* found = nullptr;
        boneTreeFindNode(shared, shared->root, &found, bone);
        if (found == nullptr)
            return nullptr;
    }
    // A tree borrowed by an earlier bind belongs to another object, so it is let go of without
    // being deleted.
    if (!scene->worldBoneTreeBorrowed[prop] && own != scene->savedBoneTrees[prop])
        boneTreeDelete(own);
    scene->worldBoneTrees[prop] = shared;
    scene->worldBoneTreeBorrowed[prop] = 1;
    return o;
}

// The first bone whose pivot (placed by m) is nearest g, below 100000 squared; -1 when none.
int32_t nearestBone(BoneTree* tree, const Vec3& g, const Mat4& m)
{
    // A squared distance, so the reach is about 316 units. The strict test below lets the lowest
    // index win a tie.
    float best = 100000.0f;
    int32_t chosen = -1;
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] == nullptr)
            continue;
        const Vec3 d = transformPoint(bones[i]->pivot, m) - g;
        const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
        if (squared < best) {
            best = squared;
            chosen = static_cast<int32_t>(i);
        }
    }
    return chosen;
}

// Every vertex to the bone with weight 1 (bone 0 when none was found).
void bindVertices(MeshObject* o, int32_t bone)
{
    const int16_t b = static_cast<int16_t>(std::max(bone, 0));
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        v.blendIndices[0] = b;
        v.blendIndices[1] = bone >= 0 ? b : 0;
        v.blendIndices[2] = 0;
        v.blendIndices[3] = 0;
        v.colour = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
    }
}

void releaseBuffers(SceneContext* scene, int32_t prop)
{
    // When both slots name one buffer, the edge slot is cleared first so that it does not keep a
    // pointer to the released one.
    if (scene->worldEdgeBuffers[prop] == scene->worldBuffers[prop])
        scene->worldEdgeBuffers[prop] = nullptr;
    sceneReleaseBuffer(scene->worldBuffers[prop]);
}

Vec3 vertexCentre(const MeshObject* o, bool world)
{
    Vec3 sum{0, 0, 0};
    for (int32_t i = 0; i < o->vertexCount; ++i)
        sum += world ? o->vertices[i].worldPosition : o->vertices[i].position;
    // An object without vertices gives the origin rather than a division by zero.
    return o->vertexCount > 0 ? sum * (1.0f / static_cast<float>(o->vertexCount)) : sum;
}

} // namespace

void physicsBindPropToBone(SceneContext* scene, int32_t prop, int32_t wo, int32_t bone)
{
    MeshObject* o = shareTree(scene, prop, wo, bone);
    if (o == nullptr)
        return;
    if (bone < 0) {
        // Pivots and vertices are compared in their unplaced coordinates, hence the identity.
        Mat4 identity;
        mat4InitIdentity(identity);
        bone = nearestBone(scene->worldBoneTrees[wo], vertexCentre(o, false), identity);
    }
    bindVertices(o, bone);
    releaseBuffers(scene, prop);
    if (scene->device != nullptr) // a scene without a device draws nothing
        sceneBuildWorldObjectBuffers(scene, prop);
}

void physicsBindPlacedPropToBone(SceneContext* scene, int32_t prop, int32_t wo, const Vec3& position,
                                 const Vec3& rotation, int32_t bone)
{
    Mat4 m, r;
    mat4InitIdentity(r);
    mat4RotateEulerVecDeg(r, rotation);
    m = r;
    mat4AddTranslationVec(m, position);
    MeshObject* o = shareTree(scene, prop, wo, bone);
    if (o == nullptr)
        return;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        v.worldPosition = transformPoint(v.position, m);
        v.worldNormal = transformDirection(v.normal, r);
    }
    if (bone < 0) {
        // The centre comes from the world positions written above, so the pivots go through the
        // tree object's own matrix to meet it in world space.
        Mat4 w;
        meshObjectMatrix(scene->worldObjects[wo], w);
        bone = nearestBone(scene->worldBoneTrees[wo], vertexCentre(o, true), w);
    }
    bindVertices(o, bone);
    releaseBuffers(scene, prop);
    // The placement is baked into a temporary copy that feeds the buffers; the prop's own vertex
    // positions stay unplaced.
    MeshObject* k = scene->device != nullptr ? meshClone(o) : nullptr;
    if (k != nullptr) {
        meshTransformInPlace(k, m, r);
        sceneRebuildWorldObjectBuffers(scene, prop, k);
        meshDelete(k);
    }
    // The buffers already hold the placement, so keeping it here as well would apply it twice.
    o->position = Vec3{0, 0, 0};
    o->rotation = Vec3{0, 0, 0};
    o->placementBaked = 1;
}
