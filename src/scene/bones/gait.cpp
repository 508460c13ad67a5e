/*
 * Writes walking, running and jumping motion into a range of key poses, with two helpers that
 * shift and measure keys. boneTreeBuildGait is given the elbows and knees, finds the other limbs
 * from the links around them, takes the swing axis and direction from how the upper arms lie, and
 * scales the angles by step length against skeleton height. Walks and runs fill two successive
 * halves of nbposes keys each, and most end with boneTreeRotateKeys. The jump fills nbposes keys
 * and uses boneTreeBoneHeightAtKey to set the root's height from the left foot.
 */
#include "scene/bones/gait.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scene/bones/bone_tree.h"

namespace {

float& component(Vec3& v, int32_t axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
// Zero counts as positive, so a sign factor never wipes out the angle it multiplies.
float sgn(float t) { return t >= 0 ? 1.0f : -1.0f; }

bool hasChild(const BoneNode* b, int32_t index)
{
    for (int32_t k = 0; k < b->childCount && k < BONE_MAX_CHILDREN; ++k)
        if (b->children[k] != nullptr && b->children[k]->index == index)
            return true;
    return false;
}

// Bone indices by the part each bone plays; -1 means that no bone fits.
struct Roles {
    int32_t thighL = -1, thighR = -1, armL = -1, armR = -1, footL = -1, footR = -1, handL = -1, handR = -1;
    int32_t root = -1, pelvis = -1, spine = -1;
};

// Thighs and upper arms are the bones with the given knee or elbow as a child; feet and hands are
// the bones whose parent it is. The loop climbs the indices and overwrites, so when a knee has
// several children the highest index becomes the foot.
Roles findRoles(const std::vector<BoneNode*>& bones, int32_t elbowL, int32_t elbowR, int32_t kneeL, int32_t kneeR)
{
    Roles r;
    const int32_t n = int32_t(bones.size());
    auto parentIs = [](const BoneNode* b, int32_t index) { return b->parent != nullptr && b->parent->index == index; };
    for (int32_t i = 0; i < n; ++i) {
        const BoneNode* b = bones[size_t(i)];
        if (b == nullptr)
            continue;
        if (hasChild(b, kneeL)) r.thighL = i;
        if (hasChild(b, kneeR)) r.thighR = i;
        if (hasChild(b, elbowL)) r.armL = i;
        if (hasChild(b, elbowR)) r.armR = i;
        if (parentIs(b, kneeL)) r.footL = i;
        if (parentIs(b, kneeR)) r.footR = i;
        if (parentIs(b, elbowL)) r.handL = i;
        if (parentIs(b, elbowR)) r.handR = i;
        if (b->parent == nullptr) r.root = i;
    }
    for (int32_t i = 0; i < n; ++i) {
        const BoneNode* b = bones[size_t(i)];
        if (b == nullptr)
            continue;
        // The pelvis must have both thighs as direct children, which is why this pass waits for
        // the first one's results.
        int32_t matching = 0;
        for (int32_t k = 0; k < b->childCount && k < BONE_MAX_CHILDREN; ++k)
            if (b->children[k] != nullptr && (b->children[k]->index == r.thighL || b->children[k]->index == r.thighR))
                ++matching;
        if (matching == 2) r.pelvis = i;
    }
    // The spine may be the pelvis's parent or one of its other children; the highest index wins.
    // Without a pelvis it stays -1 and its keys are skipped.
    for (int32_t i = 0; i < n && r.pelvis >= 0; ++i) {
        const BoneNode* b = bones[size_t(i)];
        if (b != nullptr && i != r.thighL && i != r.thighR && (hasChild(b, r.pelvis) || parentIs(b, r.pelvis)))
            r.spine = i;
    }
    return r;
}

// Writes one component of a key angle of a role; a role of -1 is skipped.
struct KeyWriter {
    const std::vector<BoneNode*>& bones;
    // The key is not checked here: boneTreeBuildGait tests the whole range before its first write.
    // The other two components keep what the key held.
    void set(int32_t role, int32_t axis, int32_t key, float value)
    {
        if (role >= 0 && bones[size_t(role)] != nullptr)
            component(bones[size_t(role)]->keyAngles[key], axis) = value;
    }
    // Unlike set, this does not accept -1; the role must be a bone known to exist, as the checked
    // elbows are.
    Vec3* angles(int32_t role, int32_t key) { return &bones[size_t(role)]->keyAngles[key]; }
};

}  // namespace

// Moves each key in the range one place earlier and the first to the end: with first 10 and length
// 4, the poses of keys 10, 11, 12, 13 become those of 11, 12, 13, 10.
void boneTreeRotateKeys(BoneTree* tree, int32_t first, int32_t length)
{
    // The sum is taken in 64 bits so that a huge length cannot overflow past the check.
    if (first < 0 || length < 1 || int64_t(first) + length > BONE_KEY_COUNT)
        return;
    for (BoneNode* b : boneTreeBonesByIndex(tree)) {
        if (b == nullptr)
            continue;
        std::rotate(b->keyAngles + first, b->keyAngles + first + 1, b->keyAngles + first + length);
        std::rotate(b->keyOrientations + first, b->keyOrientations + first + 1, b->keyOrientations + first + length);
        std::rotate(b->keyOffsets + first, b->keyOffsets + first + 1, b->keyOffsets + first + length);
    }
}

// Measures by really posing the tree: the key is applied, the matrices are computed and one is
// read, then angles, orientation and offset are put back and the matrices computed again. Each
// call therefore costs two passes over the skeleton. It returns 0 when the key or bone is out of
// range or there are no matrices.
float boneTreeBoneHeightAtKey(BoneTree* tree, int32_t bone, int32_t key)
{
    if (key < 0 || key >= BONE_KEY_COUNT || bone < 0 || bone >= tree->matrixCount || tree->matrices == nullptr)
        return 0;
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    struct Kept { Vec3 angles; Quat orientation; Vec3 offset; };
    std::vector<Kept> kept(bones.size());
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i] != nullptr)
            kept[i] = Kept{bones[i]->angles, bones[i]->orientation, bones[i]->offset};
    boneTreeApplyKey(tree, key);
    boneTreeComputeMatrices(tree);
    const float height = tree->matrices[bone].m[13];
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i] == nullptr)
            continue;
        bones[i]->angles = kept[i].angles;
        bones[i]->orientation = kept[i].orientation;
        bones[i]->offset = kept[i].offset;
    }
    boneTreeComputeMatrices(tree);
    return height;
}

// Returns 0 for a negative or NaN step length, -1 when a bone, the key range or the skeleton does
// not fit, and 1 otherwise. An unknown kind also gives 1, with no key written. All these tests
// come before the first write, so a refused call leaves the keys as they were.
int32_t boneTreeBuildGait(BoneTree* tree, int32_t kind, int32_t key, int32_t nbposes, float steplen, float bassin,
                          float gap, int32_t elbowL, int32_t elbowR, int32_t kneeL, int32_t kneeR)
{
    if (!(steplen >= 0))
        return 0;
    const std::vector<BoneNode*> bones = boneTreeBonesByIndex(tree);
    const int32_t count = int32_t(bones.size());
    for (int32_t named : {elbowL, elbowR, kneeL, kneeR})
        if (named < 0 || named >= count || bones[size_t(named)] == nullptr)
            return -1;
    if (kind < 0 || kind > 4)
        return 1;
    const int32_t n = nbposes;
    // The jump needs n keys and the other kinds 2n. From key 1000, a walk with n 12 ends at 1023
    // and fits; n 13 would end at 1025 and is refused.
    const int64_t last = int64_t(key) + (kind == GAIT_JUMP_BIPED ? int64_t(n) : 2 * int64_t(n)) - 1;
    if (n < 1 || key < 0 || last >= BONE_KEY_COUNT)
        return -1;
    const Roles r = findRoles(bones, elbowL, elbowR, kneeL, kneeR);
    // The jump also needs the left foot, because its height is measured at each key.
    if (r.thighL < 0 || r.thighR < 0 || r.armL < 0 || r.armR < 0 || (kind == GAIT_JUMP_BIPED && r.footL < 0))
        return -1;
    float top = -10000000.0f, bottom = 10000000.0f;
    for (const BoneNode* b : bones) {
        if (b == nullptr)
            continue;
        top = std::max(top, b->pivot.y);
        bottom = std::min(bottom, b->pivot.y);
    }
    const float h = top - bottom;
    // The step length is divided by h below, so a skeleton whose pivots all lie at one height is
    // refused.
    if (!(h != 0))
        return -1;

    // The line between the upper arms tells which way the skeleton faces. Arms at x 3 and -3 with
    // equal z give dx 6 and dz 0, so limbs swing about x (E 0), sideways tilt is about z (F 2) and
    // v is 1; swapping the arms makes v -1 and mirrors the motion. Equal distances choose z as the
    // swing axis.
    const float dx = bones[size_t(r.armL)]->pivot.x - bones[size_t(r.armR)]->pivot.x;
    const float dz = bones[size_t(r.armL)]->pivot.z - bones[size_t(r.armR)]->pivot.z;
    const bool swingOnX = std::fabs(dx) > std::fabs(dz);
    const int32_t E = swingOnX ? 0 : 2, F = swingOnX ? 2 : 0;
    const float v = swingOnX ? sgn(dx) : sgn(dz);
    const float c = swingOnX ? sgn(dz) : sgn(dx);
    const float g = gap * c;
    // The step as an angle: a step as long as the skeleton is high gives 45 degrees, held in
    // radians.
    const float B = std::atan(steplen / h);
    const float b = bassin;
    KeyWriter kw{bones};
    const int32_t a = key;

    if (kind == GAIT_JUMP_BIPED) {
        static const float rows[8][6] = {
            {-0.2f, -0.13f, 0, 0, -0.25f, 0},  {0.4f, 0.3f, 0, 0, 0.6f, 0},      {0.4f, 0, 0, -0.05f, 0.6f, 0},
            {-0.5f, -0.4f, 0.1f, 0, -0.65f, 0}, {-0.5f, 0, 0.1f, 0, -0.65f, 0},   {0.4f, 0, -0.4f, -0.4f, 0.4f, 0},
            {-0.45f, 0, 0.5f, 0.9f, 0.3f, 0},  {-0.45f, 0.3f, 0.5f, 0.9f, 0.3f, 0},
        };
        const float J = (steplen / h) * -260.0f * v;
        const int32_t root = tree->root != nullptr ? tree->root->index : -1;
        // Taken before the loop overwrites key a, so it is the foot's height in the pose the jump
        // starts from.
        const float M = boneTreeBoneHeightAtKey(tree, r.footL, a);
        for (int32_t i = 0; i < n; ++i) {
            const float p = float(i) / float(n);
            // Each table row holds six points joined by straight lines. With n 10 and i 3, p is
            // 0.3 and q 1.5, so T(0) lies halfway between -0.13 and 0, at -0.065. As p stays below
            // 1, k is at most 4 and k + 1 stays inside the row.
            const float q = 5 * p;
            const int32_t k = int32_t(std::trunc(q));
            const float f = q - float(k);
            auto T = [&](int32_t row) { return rows[row][k] + (rows[row][k + 1] - rows[row][k]) * f; };
            const int32_t u = a + i;
            kw.set(root, E, u, T(0) * J);
            kw.set(r.thighL, E, u, T(1) * J);
            kw.set(r.thighR, E, u, T(2) * J);
            kw.set(kneeL, E, u, T(3) * J);
            kw.set(kneeR, E, u, T(4) * J);
            kw.set(r.footL, E, u, T(5) * J);
            kw.set(r.footR, E, u, T(5) * J);
            kw.set(r.armL, E, u, T(6) * J);
            kw.set(r.armR, E, u, T(7) * J);
            kw.set(elbowL, E, u, 0.2f * J);
            kw.set(elbowR, E, u, 0.2f * J);
            if (root >= 0) {
                // This must follow the angle writes, since the foot is measured with key u's new
                // pose. The first part cancels the foot's drift from M; the sine takes off up to
                // steplen, reached at p 1/3 and back to about 0 from p 2/3 on. If the foot has no
                // matrix, both heights are 0 and the arc alone remains.
                const float lift = (M - boneTreeBoneHeightAtKey(tree, r.footL, u)) -
                                   std::sin(3.1415927f * std::min(1.5f * p, 1.0f)) * steplen;
                bones[size_t(root)]->keyOffsets[u].y += lift;
            }
        }
        return 1;
    }

    float R = 0;
    switch (kind) {
    case GAIT_WALK_BIPED: R = std::sin(B) * h * 0.125f; break;
    case GAIT_RUN_BIPED: R = std::sin(2 * B) * h * 0.225f; break;
    case GAIT_WALK_QUADRUPED: R = std::sin(0.30000004f * B) * h * 0.075f; break;
    default: R = std::sin(0.7f * B) * h * 0.35f; break;
    }
    for (int32_t i = 0; i < n; ++i) {
        const float p = float(i) / float(n);
        const float s = std::sin(3.1415927f * p);
        // u runs through the first half of the cycle and w through the second: with key 0, n 10
        // and i 3 they are 3 and 13.
        const int32_t u = a + i, w = a + n + i;
        if (r.root >= 0) {
            // The shift is R at the start of each half and fades to 0 at its middle. It is taken
            // from the offset already in the key, whereas the angles are overwritten.
            bones[size_t(r.root)]->keyOffsets[u].y -= (1 - s) * R;
            bones[size_t(r.root)]->keyOffsets[w].y -= (1 - s) * R;
        }
        if (kind == GAIT_RUN_QUADRUPED) {
            kw.set(r.pelvis, F, u, (b * p - b / 2) * v);
            kw.set(r.pelvis, F, w, (b / 2 - b * p) * v);
        } else {
            // Sweeps from -b towards b in the first half and back in the second, so the halves
            // join: with b 10, n 10 and v 1, key u runs -10, -8 up to 8, and w starts at 10.
            kw.set(r.pelvis, F, u, (2 * p * b - b) * v);
            kw.set(r.pelvis, F, w, (b - 2 * p * b) * v);
        }
        const float S = 1.05f * bassin;
        // Turns against the pelvis, starting at S where the pelvis starts at its negative end.
        kw.set(r.spine, F, u, (S - 2 * p * S) * v);
        kw.set(r.spine, F, w, -(S - 2 * p * S) * v);
        // Sideways leg angle, largest at the ends of each half and 0 in the middle. The thighs get
        // opposite signs, except in the quadruped run, where both lean the same way.
        const float side = (s - 1) * g * v;
        const float sideR = kind == GAIT_RUN_QUADRUPED ? side : -side;
        kw.set(r.thighL, F, u, side);
        kw.set(r.thighL, F, w, side);
        kw.set(r.thighR, F, u, sideR);
        kw.set(r.thighR, F, w, sideR);

        if (kind == GAIT_WALK_BIPED || kind == GAIT_RUN_BIPED) {
            const bool walk = kind == GAIT_WALK_BIPED;
            // The swing in degrees, doubled for a run. With a 45 degree step a walk has X 45 and A
            // 27, so the left thigh goes from 45 towards -45 while the right does the reverse.
            const float X = walk ? B * 57.2957763f : B * 114.591552734375f;  // Bd or B2
            const float A = walk ? 0.6f * X : 1.1f * X;                     // L or A
            const float knee = walk ? 1.6f : 2.2f, elbow = walk ? 1.7f : 0.7f;
            kw.set(r.thighL, E, u, (X - 2 * p * X) * v);
            kw.set(r.thighL, E, w, (2 * p * X - X) * v);
            kw.set(r.thighR, E, u, (2 * p * X - X) * v);
            kw.set(r.thighR, E, w, (X - 2 * p * X) * v);
            // Each knee bends in one half, the left in u and the right in w, peaking in the middle
            // at 72 degrees for X 45 in a walk. In its other half the knee's keys are not written.
            kw.set(kneeL, E, u, knee * X * s * v);
            kw.set(kneeR, E, w, knee * X * s * v);
            for (int32_t foot : {r.footL, r.footR}) {
                kw.set(foot, E, u, A * p * v);
                kw.set(foot, E, w, (A - A * p) * v);
            }
            // Each arm swings against the thigh on its own side, so the left arm moves with the
            // right leg.
            kw.set(r.armR, E, u, (A - 2 * p * A) * v);
            kw.set(r.armR, E, w, (2 * p * A - A) * v);
            kw.set(r.armL, E, u, (2 * p * A - A) * v);
            kw.set(r.armL, E, w, (A - 2 * p * A) * v);
            kw.set(elbowR, E, u, -2 * p * A * elbow * v);
            kw.set(elbowR, E, w, (2 * p * A - 2 * A) * elbow * v);
            kw.set(elbowL, E, u, (2 * p * A - 2 * A) * elbow * v);
            kw.set(elbowL, E, w, -2 * p * A * elbow * v);
            if (!walk && E == 0) {
                for (int32_t k : {u, w}) {
                    // Reads the x angles just written, so this has to come after the elbow writes;
                    // y is adjusted from what the key held.
                    Vec3* right = kw.angles(elbowR, k);
                    right->y -= right->x;
                    Vec3* left = kw.angles(elbowL, k);
                    left->y += left->x;
                }
            }
        } else if (kind == GAIT_WALK_QUADRUPED) {
            // H is three tenths of the step angle in degrees, a much smaller swing than the biped
            // walk's.
            const float H = B * 17.188734f, L = 0.6f * H;
            kw.set(r.thighL, E, u, (H - 2 * p * H) * v);
            kw.set(r.thighL, E, w, (2 * p * H - H) * v);
            kw.set(r.thighR, E, u, (2 * p * H - H) * v);
            kw.set(r.thighR, E, w, (H - 2 * p * H) * v);
            kw.set(kneeL, E, u, 1.6f * H * s * v);
            kw.set(kneeR, E, w, 1.6f * H * s * v);
            for (int32_t foot : {r.footL, r.footR}) {
                kw.set(foot, E, u, -H * p * v);
                kw.set(foot, E, w, (H * p - H) * v);
            }
            kw.set(r.armL, E, u, -(L - 2 * p * L) * v);
            kw.set(r.armL, E, w, (L - 2 * p * L) * v);
            kw.set(r.armR, E, u, (L - 2 * p * L) * v);
            kw.set(r.armR, E, w, -(L - 2 * p * L) * v);
            kw.set(elbowL, E, u, 2 * p * L * 1.7f * v);
            // 1.2 H is twice L, so this half starts at the value the first half was heading for
            // and runs back to 0.
            kw.set(elbowL, E, w, (1.2f * H - 2 * p * L) * 1.7f * v);
            kw.set(elbowR, E, u, (1.2f * H - 2 * p * L) * 1.7f * v);
            kw.set(elbowR, E, w, 2 * p * L * 1.7f * v);
            for (int32_t hand : {r.handL, r.handR}) {
                kw.set(hand, E, u, H * p * v);
                kw.set(hand, E, w, (H - H * p) * v);
            }
        } else {
            // Both thighs swing in the same direction here, with both arms against them, but each
            // limb has its own reach. For a 45 degree step the left thigh gets 22.5 and the right
            // 40.5 degrees, the left arm 15.75 and the right 10.8.
            const float Bh = B * 28.647888f, B9 = B * 51.5662f, B4 = B * 22.91831f;
            const float P = 0.7f * Bh, T = 0.6f * B4, t = 3.1415927f * p;
            kw.set(r.root, E, u, -6.383234f * B * t);
            kw.set(r.root, E, w, 6.383234f * B * t);
            kw.set(r.thighL, E, u, (Bh - 2 * p * Bh) * v);
            kw.set(r.thighL, E, w, (2 * p * Bh - Bh) * v);
            kw.set(r.thighR, E, u, (B9 - 2 * p * B9) * v);
            kw.set(r.thighR, E, w, (2 * p * B9 - B9) * v);
            for (int32_t foot : {r.footL, r.footR}) {
                kw.set(foot, E, u, -B9 * p * v);
                kw.set(foot, E, w, (B9 * p - B9) * v);
            }
            kw.set(r.armR, E, u, -(T - 2 * p * T) * v);
            kw.set(r.armR, E, w, (T - 2 * p * T) * v);
            kw.set(elbowR, E, u, 2 * p * T * 1.7f * v);
            kw.set(elbowR, E, w, (2 * T - 2 * p * T) * 1.7f * v);
            kw.set(r.handR, E, u, B4 * p * v);
            kw.set(r.handR, E, w, (B4 - B4 * p) * v);
            kw.set(r.armL, E, u, -(P - 2 * p * P) * v);
            kw.set(r.armL, E, w, (P - 2 * p * P) * v);
            kw.set(elbowL, E, u, 2 * p * P * 1.7f * v);
            kw.set(elbowL, E, w, (2 * P - 2 * p * P) * 1.7f * v);
            kw.set(r.handL, E, u, Bh * p * v);
            kw.set(r.handL, E, w, (Bh - Bh * p) * v);
        }
    }
    // Shifts the finished cycle earlier, by three keys for the biped run. It must come last
    // because u and w above count from the unshifted start, and it moves the keys of every bone
    // found in the tree, including those the gait did not write.
    const int32_t rotations = kind == GAIT_RUN_BIPED ? 3 : kind == GAIT_WALK_QUADRUPED ? 0 : 1;
    for (int32_t k = 0; k < rotations; ++k)
        boneTreeRotateKeys(tree, a, 2 * n);
    return 1;
}
