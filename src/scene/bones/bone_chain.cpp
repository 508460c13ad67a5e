/*
 * Walks from a bone up to the root, accumulates matrices down that chain and bends its inner
 * joints towards a goal. Everything goes through one record per thread, so boneChainBuild comes
 * first, then one of the two compute functions, and only then are the joint positions valid. The
 * solver repeats the rigid computation after each turn it makes.
 */
#include "scene/bones/bone_chain.h"

#include <cmath>

#include "foundation/maths/quat.h"
#include "scene/bones/bone_tree.h"
#include "scene/vec_ops.h"

namespace {

// The pivot is taken to the origin before the two rotations and put back after them, so the bone
// turns about its own joint; the offset comes last and is not rotated by this bone.
void reducedLocalMatrix(const BoneNode* bone, Mat4& out)
{
    mat4InitIdentity(out);
    mat4AddTranslation(out, -bone->pivot.x, -bone->pivot.y, -bone->pivot.z);
    mat4RotateEulerVecDeg(out, bone->angles);
    mat4MulQuat(out, bone->orientation);
    mat4AddTranslationVec(out, bone->pivot);
    mat4AddTranslationVec(out, bone->offset);
}

void jointPositions(BoneChain& c)
{
    for (int32_t i = 0; i < c.chainCount; ++i) {
        const Vec3& p = c.chainBones[i]->pivot;
        const float* m = c.chainMatrices[i].m;
        c.jointPositions[i] = Vec3{p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                                   p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                                   p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
    }
}

}  // namespace

// The reference is to the calling thread's one record, so the next build on that thread overwrites
// what an earlier caller still holds.
BoneChain& boneChain()
{
    thread_local BoneChain chain{};
    return chain;
}

bool boneChainBuild(BoneTree* tree, int32_t index)
{
    BoneChain& c = boneChain();
    c.chainCount = 0;
    BoneNode* bone = nullptr;
    boneTreeFindNode(tree, tree->root, &bone, index);
    if (bone == nullptr)
        return false;
    // Parent links that never reach the root stop at the topmost bone; a loop ends at the limit.
    for (BoneNode* b = bone; b != nullptr; b = b->parent) {
        if (c.chainCount == BONE_CHAIN_MAX) {
            c.chainCount = 0;
            return false;
        }
        c.chainBones[c.chainCount++] = b;
        if (b == tree->root)
            break;
    }
    return true;
}

void boneChainComputeJoints()
{
    BoneChain& c = boneChain();
    const int32_t n = c.chainCount;
    mat4InitIdentity(c.chainMatrices[n]);
    // From the top down, because each matrix is the bone's local one times its parent's, which
    // sits at i + 1.
    for (int32_t i = n - 1; i >= 0; --i) {
        Mat4 local;
        boneLocalMatrix(c.chainBones[i], local);
        mat4Multiply(c.chainMatrices[i], local, c.chainMatrices[i + 1]);
    }
    jointPositions(c);
}

void boneChainComputeJointsRigid()
{
    BoneChain& c = boneChain();
    const int32_t n = c.chainCount;
    mat4InitIdentity(c.chainMatrices[n]);
    if (n >= 1)
        mat4InitIdentity(c.chainMatrices[n - 1]);
    for (int32_t i = n - 2; i >= 0; --i) {
        Mat4 local;
        reducedLocalMatrix(c.chainBones[i], local);
        mat4Multiply(c.chainMatrices[i], local, c.chainMatrices[i + 1]);
    }
    jointPositions(c);
}

void boneTreeInverseCinematic(BoneTree* tree, int32_t bone, float depx, float depy, float depz)
{
    if (!boneChainBuild(tree, bone))
        return;
    BoneChain& c = boneChain();
    const int32_t rootSingle = tree->root != nullptr && tree->root->childCount == 1 ? 1 : 0;
    boneChainComputeJointsRigid();
    const Vec3 p0 = c.jointPositions[0];
    const Vec3 goal{p0.x + 8 * depx, p0.y + 8 * depy, p0.z + 8 * depz};
    const int32_t n = c.chainCount;
    if (n < 3)
        return;
    for (int32_t pass = 0; pass < 10; ++pass) {
        // Entry i + 1 is turned, so the selected bone and the root keep their orientation; a root
        // with a single child spares that child too. With n = 5 and rootSingle = 1, only entries 1
        // and 2 turn.
        for (int32_t i = 0; i < n - 2 - rootSingle; ++i) {
            if (vec3Length(sv::sub(goal, c.jointPositions[0])) <= 0.001f)
                continue;
            const Vec3 joint = c.jointPositions[i + 1];
            Vec3 r = sv::sub(c.jointPositions[0], joint);
            Vec3 q = sv::sub(goal, joint);
            Vec3 axis;
            vec3Cross(axis, q, r);
            vec3Normalize(axis);
            vec3Normalize(q);
            vec3Normalize(r);
            const float angle = std::acos(vec3Dot(q, r));
            // Rounding can push the dot product past 1, which makes acos return NaN; such a joint
            // is already aligned and is left alone.
            if (std::fabs(-angle) <= 0.001f || std::isnan(angle))
                continue;
            vec3Normalize(axis);
            const Vec3 s{axis.x * -angle, axis.y * -angle, axis.z * -angle};
            Quat& o = c.chainBones[i + 1]->orientation;
            const Quat old = o;
            // First-order step, old + 0.5 * (0, s) * old. It lengthens the quaternion, hence the
            // normalise, and large turns fall short: 1 radian gives 2 * atan(0.5), about 0.93. The
            // repeated passes make up for it.
            o.w = old.w - 0.5f * (s.x * old.x + s.y * old.y + s.z * old.z);
            o.x = old.x + 0.5f * (s.x * old.w + s.y * old.z - s.z * old.y);
            o.y = old.y + 0.5f * (s.y * old.w + s.z * old.x - s.x * old.z);
            o.z = old.z + 0.5f * (s.z * old.w + s.x * old.y - s.y * old.x);
            quatNormalize(o);
            boneChainComputeJointsRigid();
        }
    }
}
