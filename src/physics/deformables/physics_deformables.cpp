/*
 * Turns a bone tree into a deformable, with one sphere prop and its physics body for each bone and
 * constraints along the parent-child links, and later reads the bodies back into bone matrices.
 * The two makers, one for clones and one for world objects, check for room, create the props,
 * register bodies and links, and only then raise the scene's counts, because the steps between use
 * the old counts as the start of the new range. The recursive walks share one set of working
 * values and the tree's visited marks, so one creation has to finish before another begins.
 */
#include "physics/deformables/physics_deformables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "physics/bodies/physics_motion.h"
#include "physics/bodies/physics_props.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics/physics_world.h"
#include "scene/bones/bone_tree.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"

DeformableSettings deformableSettings;

// Sets these five values only; springStrength, fixedUp, realLinks, relaxLinks and relaxation keep
// what they had.
void physicsResetDeformableSettings()
{
    deformableSettings.normalFriction = 0.9f;
    deformableSettings.fixedFriction = 0.1f;
    deformableSettings.propShape = 0;
    deformableSettings.collision = 0;
    deformableSettings.boneSize = 1.0f;
}

namespace {

constexpr int32_t NODE_TABLE = 2048;
constexpr float ANGLE_LIMIT = 0.19634955f; // pi / 16

// Working values of the creator running on the main thread.
struct Work {
    // Height under which a bone counts as low in the fixed-up mode; makeBoneProps sets it to the
    // lowest bone plus 0.1.
    float fixedLevel = 0;
    uint8_t plainTree = 1;
    // Filled by bone index in indexTree and searched by scanParents. A numbering that bonesOf
    // accepts stays inside it.
    BoneNode* nodeTable[NODE_TABLE] = {};
    int32_t maxNodeIndex = 0;
};
Work work;

float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

Mat4 eulerMatrix(const Vec3& angles)
{
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerVecDeg(m, angles);
    return m;
}

// The bones by index 0 .. n - 1 (every one present and below the node table), else empty.
std::vector<BoneNode*> bonesOf(BoneTree* tree, int32_t& links)
{
    // The sum of the child counts. It has meaning only when the returned list is not empty, since
    // a bad bone found late leaves a partial sum.
    links = 0;
    if (tree == nullptr || tree->root == nullptr)
        return {};
    int32_t n = 0;
    boneTreeCountNodes(tree, tree->root, &n);
    if (n <= 0 || n > NODE_TABLE)
        return {};
    std::vector<BoneNode*> nodes(size_t(n), nullptr);
    for (int32_t i = 0; i < n; ++i) {
        boneTreeFindNode(tree, tree->root, &nodes[size_t(i)], i);
        if (nodes[size_t(i)] == nullptr)
            return {};
    }
    for (BoneNode* b : nodes) {
        // Refused rather than clamped, because the recursive walks below use childCount as it
        // stands.
        if (b->childCount < 0 || b->childCount > BONE_MAX_CHILDREN)
            return {};
        for (int32_t c = 0; c < b->childCount; ++c)
            if (b->children[c] == nullptr || b->children[c]->index < 0 || b->children[c]->index >= n)
                return {};
        links += b->childCount;
    }
    return nodes;
}

// Marks the bone and tells whether this was its first visit, which ends the walks on trees with
// shared children or loops. The index has to lie inside the visited table.
bool visit(BoneTree* tree, const BoneNode* node)
{
    int32_t& mark = tree->visited[node->index];
    if (mark != 0)
        return false;
    mark = 1;
    return true;
}

// The first recorded bone with children that lists child; a different parent clears plainTree.
void scanParents(BoneNode* node, const BoneNode* child)
{
    for (int32_t k = 0; k <= work.maxNodeIndex; ++k) {
        const BoneNode* p = work.nodeTable[k];
        if (p == nullptr || p->childCount <= 0)
            continue;
        if (std::find(p->children, p->children + p->childCount, child) == p->children + p->childCount)
            continue;
        // The scan goes by index, so the lowest-numbered recorded parent is the one compared with
        // node.
        if (p != node)
            work.plainTree = 0;
        return;
    }
}

void indexTree(BoneTree* tree, BoneNode* root, BoneNode* node)
{
    if (node == root) {
        boneTreeClearVisited(tree);
        work.maxNodeIndex = 0;
        std::fill(std::begin(work.nodeTable), std::end(work.nodeTable), nullptr);
    }
    if (!visit(tree, node))
        return;
    work.maxNodeIndex = std::max(work.maxNodeIndex, node->index);
    work.nodeTable[node->index] = node;
    for (int32_t c = 0; c < node->childCount; ++c) {
        scanParents(node, node->children[c]);
        // A link back to the root is not followed: entering with the root clears the marks again,
        // and the walk would never end.
        if (node->children[c] != root)
            indexTree(tree, root, node->children[c]);
    }
}

// Repeats the parent scan with the table complete, because indexTree can miss a parent that is not
// recorded yet. Say root 0 lists 2 then 1, and both list 3: at bone 2 the table still lacks bone
// 1, and at bone 1 the scan meets bone 1 itself first. Here bone 2 finds bone 1 ahead of it, and
// plainTree is cleared.
void checkTree(BoneTree* tree, BoneNode* root, BoneNode* node)
{
    if (node == root)
        boneTreeClearVisited(tree);
    if (!visit(tree, node))
        return;
    for (int32_t c = 0; c < node->childCount; ++c) {
        scanParents(node, node->children[c]);
        if (node->children[c] != root)
            checkTree(tree, root, node->children[c]);
    }
}

// Appends to the chain of `chain`, or starts a new chain and makes it the one to append to.
template <class Append, class Start>
PhysicsConstraint* linkInto(PhysicsConstraint*& chain, Append append, Start start)
{
    // chain refers to the caller's variable, so a chain started for one child is appended to by
    // its later siblings.
    if (chain != nullptr)
        return append(chain);
    PhysicsConstraint* made = start();
    chain = made;
    return made;
}

} // namespace

// True when neither pass finds a child under two parents. The caller must pass a tree with a root
// whose bone indices fit the node table and the visited marks.
bool physicsDeformableTreeIsPlain(BoneTree* tree)
{
    work.plainTree = 1;
    indexTree(tree, tree->root, tree->root);
    checkTree(tree, tree->root, tree->root);
    return work.plainTree == 1;
}

void physicsMakeDeformableBoneProps(SceneContext* scene, int32_t wo, int32_t n, const Mat4& placement,
                                    const Mat4& turn)
{
    BoneTree* tree = scene->worldBoneTrees[wo];
    const DeformableSettings& s = deformableSettings;
    MeshObject* sphere = new MeshObject;
    meshBuildSphereClosed(sphere, 0.7f * s.boneSize, 4); // 14 vertices, no seam copies

    std::vector<BoneNode*> nodes(size_t(n), nullptr);
    // The start values give way to the first link shorter than 10000. Links of 2 and 4 lead to a
    // size of 0.7 + 0.6 = 1.3, so the shortest link counts more than the longest.
    float shortest = 10000.0f, longest = 0.0f;
    for (int32_t i = 0; i < n; ++i) {
        boneTreeFindNode(tree, tree->root, &nodes[size_t(i)], i);
        const BoneNode* b = nodes[size_t(i)];
        for (int32_t c = 0; c < b->childCount; ++c) {
            const float l = length(b->children[c]->pivot - b->pivot);
            shortest = std::min(shortest, l);
            longest = std::max(longest, l);
        }
    }
    // A tree without links keeps the template's size rather than one scaled by the 10000 start value.
    const float size = longest > 0.0f || shortest < 10000.0f ? 0.35f * shortest + 0.15f * longest : 1.0f;
    // The factor below is 180 / pi, so a quarter turn of 1.5708 becomes 90 for the matrix calls
    // that take degrees.
    Vec3 e;
    mat4ToEulerRad(turn, e.x, e.y, e.z);
    e = e * (180.0f * 0.3183099f);
    Mat4 scale;
    mat4InitIdentity(scale);
    mat4Scale(scale, size, size, size);
    const Mat4 turnE = eulerMatrix(e);

    for (int32_t i = 0; i < n; ++i) {
        BoneNode* b = nodes[size_t(i)];
        // The bone's current matrix puts the pivot where the pose shows it; a bone beyond the
        // matrix table uses its unposed pivot.
        const Vec3 posed = i < tree->matrixCount && tree->matrices != nullptr ? transformPoint(b->pivot, tree->matrices[i])
                                                                              : b->pivot;
        const Vec3 p = transformPoint(posed, placement);
        MeshObject* k = meshClone(sphere);
        meshTransformInPlace(k, scale, scale);
        k->rotation = e;
        k->position = p;
        // A running minimum, so fixedLevel has to be set high before this loop, as makeBoneProps
        // does.
        if (s.fixedUp != 0 && p.y < work.fixedLevel)
            work.fixedLevel = p.y;
        // Lets the link builder find a bone's prop at first + propIndex.
        b->propIndex = i;
        k->meshFlags = 2;
        meshCalculateNormals(k, -1);
        k->savedRotation = e;
        k->savedPosition = p;
        // Stored unrotated, its vertices already turned.
        meshTransformInPlace(k, turnE, turnE);
        k->rotation = Vec3{0, 0, 0};
        meshUpdateWorldCoords(k);
        // addedCount is not raised here; the caller does that after the bodies and links have been
        // made from the same start.
        scene->addedObjects[scene->addedCount + i] = k;
    }
    meshDelete(sphere);
}

void physicsBuildDeformableLinks(SceneContext* scene, int32_t env, BoneTree* tree, BoneNode* root, BoneNode* node,
                                 PhysicsConstraint* chain, int32_t first)
{
    PhysicsWorld* world = scene->physicsWorlds[env];
    const DeformableSettings& s = deformableSettings;
    // The root call prepares the walk. It settles plainTree, then clears the marks the check has
    // left set, or the visit below would stop at once.
    if (node == root) {
        work.plainTree = 1;
        indexTree(tree, root, root);
        checkTree(tree, root, root);
        boneTreeClearVisited(tree);
    }
    if (!visit(tree, node))
        return;
    const float k = s.springStrength;
    const bool chainMode = s.realLinks != 0 && work.plainTree == 1;
    for (int32_t i = 0; i < node->childCount; ++i) {
        BoneNode* child = node->children[i];
        const MeshObject* oc = scene->addedObjects[first + child->propIndex];
        const MeshObject* op = scene->addedObjects[first + node->propIndex];
        PhysicsBody* bc = scene->propBodies[first + child->propIndex];
        PhysicsBody* bp = scene->propBodies[first + node->propIndex];
        PhysicsConstraint* made = nullptr;
        // A pair with a missing object or body gets no link, yet the child's own links are still
        // walked.
        if (oc != nullptr && op != nullptr && bc != nullptr && bp != nullptr) {
            const Vec3 pc = oc->position, pp = op->position;
            // Springs meet halfway, while joints sit nearer the parent. With the child at y 0 and
            // the parent at y 10, the joint is at 5 for a spring and at 7 otherwise.
            const Vec3 joint = k > 0 ? (pc + pp) * 0.5f : pc * 0.3f + pp * 0.7f;
            Mat4 invC, invP;
            mat4Inverse(invC, eulerMatrix(oc->rotation));
            mat4Inverse(invP, eulerMatrix(op->rotation));
            // Each anchor is the joint's offset from the prop, turned back into that prop's own
            // frame.
            const Vec3 ac = transformDirection(joint - pc, invC);
            const Vec3 ap = transformDirection(joint - pp, invP);
            const Vec3 d = pp - pc;
            auto spring = [&](PhysicsConstraint* c) { return physicsConstraintAppendDynamicSpring(c, bc, bp, ac, ap, k); };
            auto newSpring = [&] { return physicsConstraintNewDynamicSpring(world, bc, bp, ac, ap, k); };
            auto joint2 = [&](PhysicsConstraint* c) { return physicsConstraintAppendDynamicLink(c, bc, bp, ac, ap); };
            auto newJoint = [&] { return physicsConstraintNewDynamicLink(world, bc, bp, ac, ap); };
            // The child held in the world by its point at the parent bone's position.
            auto held = [&](PhysicsConstraint* c) { return physicsConstraintAppendStaticLink(c, pp, bc, d); };
            auto newHeld = [&] { return physicsConstraintNewStaticLink(world, pp, bc, d); };
            // With fixedUp set there are three cases. At a level of 2.1, a parent at 2.5 gets an
            // ordinary link; a parent at 2.05 with a child at 3 leaves the child held to the world
            // at the parent's place; two bones below the level get no link. Without fixedUp the
            // first case takes every pair.
            const bool parentHigh = s.fixedUp == 0 || pp.y >= work.fixedLevel;
            const bool childHigh = pc.y > work.fixedLevel;
            if (parentHigh) {
                // Springs also share a chain under fixedUp. Outside the sharing modes each link
                // starts a chain of its own, which is why roomFor reserves one for each link.
                if (k > 0)
                    made = chainMode || s.fixedUp != 0 ? linkInto(chain, spring, newSpring) : newSpring();
                else
                    made = chainMode ? linkInto(chain, joint2, newJoint) : newJoint();
            } else if (childHigh) {
                made = chainMode || k > 0 ? linkInto(chain, held, newHeld) : newHeld();
            }
            if (made != nullptr) {
                // Links in chain mode are pooled. The limit of 11.25 degrees goes to links made
                // with realLinks off, and among those to springs only under fixedUp. With
                // realLinks on and a tree that is not plain, a link gets neither.
                if (chainMode)
                    made->pooled = 1;
                else if (s.realLinks == 0 && (k <= 0 || s.fixedUp != 0))
                    made->angleLimit = ANGLE_LIMIT;
                if (s.relaxLinks != 0)
                    made->freeIntegration = 1;
            }
        }
        // Stored by child slot, null included, so childLinks runs parallel to children.
        node->childLinks[i] = made;
        // made goes down as the child's chain, so in chain mode a branch extends the chain of its
        // parent. After a pair without a link it is null, and the child's links start a new chain.
        // A child visited before still gets its link here but is not walked again.
        if (child != root)
            physicsBuildDeformableLinks(scene, env, tree, root, child, made, first);
    }
}

namespace {

// Whether the tables can take a deformable of n bones (links parent-child pairs) in world.
bool roomFor(const SceneContext* scene, const PhysicsWorld* world, int32_t n, int32_t links)
{
    // Reckons with the worst case of one chain for each link, and at least one. An empty tree
    // takes no slots and passes.
    return n <= 0 || (scene->deformableCount < SCENE_DEFORMABLES && scene->addedCount + n <= SCENE_OBJECTS &&
                      world->constraintChainCount + std::max(links, 1) <= PHYSICS_MAX_CHAINS);
}

// The bones of the tree by index when its numbering fits the tables; false for one that does not (a
// tree without a root has no bones and fits).
bool bonesFit(BoneTree* tree, int32_t& n, int32_t& links)
{
    // The list is empty both for a tree without a root and for a refused numbering; the root test
    // below tells them apart.
    n = static_cast<int32_t>(bonesOf(tree, links).size());
    return tree->root == nullptr || n > 0;
}

// Runs refresh with the scene's own lights in the device's light table when the scene is not the
// main one (the table is put back afterwards).
template <class Refresh>
void withSceneLights(SceneContext* scene, Refresh refresh)
{
    const bool secondary = scene != &mainScene;
    if (secondary)
        sceneLightTableToBackup(scene);
    refresh();
    if (secondary)
        sceneLightTableFromBackup();
}

// The bone props (made at addedCount on, not yet counted) as bodies of env, the deformable's table
// entry and its links; addedCount and deformableCount stay. The new deformable number.
int32_t registerDeformable(SceneContext* scene, int32_t env, int32_t wo, BoneTree* tree, int32_t n, uint8_t visible)
{
    const DeformableSettings& s = deformableSettings;
    PhysicsWorld* world = scene->physicsWorlds[env];
    // Both numbers are read before anything is counted, so they name the free slots this
    // deformable fills.
    const int32_t d = scene->deformableCount;
    const int32_t first = scene->addedCount;
    scene->deformableProps[d].first = first;
    for (int32_t j = first; j < first + n; ++j) {
        scene->objectFlagsA[j] = visible; // the added object's visible byte
        // Moved by its body, not by the key-frame playback.
        scene->addedAnimMode[j] = 0;
        scene->propShapes[j] = static_cast<uint8_t>(s.propShape);
        if (scene->buffersActive != 0)
            sceneBuildAddedBuffers(scene, j);
        // A prop without a body stays in the range; the link builder and poseBones pass over it.
        if (!physicsCreatePropBody(scene, env, j))
            continue;
        PhysicsBody* body = scene->propBodies[j];
        body->linkFriction = s.fixedUp != 0 ? s.fixedFriction : s.normalFriction;
        body->addedIndex = first;
        body->linked = 1;
        body->deformableCollision = s.collision;
    }
    scene->deformableProps[d].end = first + n;
    scene->worldObjectDeformable[wo] = d;
    scene->deformableEnvironment[d] = env;
    scene->deformableWorldObject[d] = wo;
    // The two readings around the link walk bracket the chains it adds, with end one past the
    // last. The walk comes after the loop above because links need the bodies of both props.
    scene->deformableChains[d].first = world->constraintChainCount;
    physicsBuildDeformableLinks(scene, env, tree, tree->root, tree->root, nullptr, first);
    scene->deformableChains[d].end = world->constraintChainCount;
    return d;
}

// The bone props of n bones placed by placement (turned by turn), with the lowest-bone level of the
// fixed-up rule.
void makeBoneProps(SceneContext* scene, int32_t wo, int32_t n, const Mat4& placement, const Mat4& turn)
{
    // Starts high so that the first bone replaces it. The 0.1 added afterwards makes a band: with
    // the lowest bone at 2.0, bones under 2.1 count as low.
    work.fixedLevel = 100000.0f;
    physicsMakeDeformableBoneProps(scene, wo, n, placement, turn);
    work.fixedLevel += 0.1f;
}

} // namespace

int32_t physicsMakeCloneDeformable(SceneContext* scene, int32_t clone, int32_t wo, int32_t env, int32_t mode)
{
    if (scene == nullptr || clone < 0 || clone >= SCENE_CLONE_SLOTS || env < 0 || env >= SCENE_OBJECTS || wo < 0 ||
        wo >= SCENE_OBJECTS)
        return -1;
    CloneSlot& slot = scene->cloneSlots[clone];
    PhysicsWorld* world = scene->physicsWorlds[env];
    const MeshObject* object = scene->worldObjects[wo];
    BoneTree* tree = scene->worldBoneTrees[wo];
    if (world == nullptr || object == nullptr || tree == nullptr)
        return -1;
    if (object->morphKeyCount != 0 || slot.deformable == 1)
        return -1;
    int32_t n = 0, links = 0;
    if (!bonesFit(tree, n, links) || !roomFor(scene, world, n, links))
        return -1;
    // The refusals all lie above, so a call they turn away leaves the slot as it was.
    slot.deformable = 1;
    slot.shader = -1;
    slot.shadowShader = -1;

    Mat4 placement;
    mat4InitIdentity(placement);
    mat4Scale(placement, slot.scale[0], slot.scale[1], slot.scale[2]);
    mat4RotateEulerDeg(placement, slot.rotation[0], slot.rotation[1], slot.rotation[2]);
    // Copied before the translation goes in, since the props take their rotation from it without
    // the position.
    const Mat4 turn = placement;
    mat4AddTranslation(placement, slot.position[0], slot.position[1], slot.position[2]);

    // The pose the clone shows now, from its source's keys.
    BoneTree* posed = slot.source >= 0 && slot.source < SCENE_OBJECTS && scene->worldBoneTrees[slot.source] != nullptr
                          ? scene->worldBoneTrees[slot.source]
                          : tree;
    boneTreePoseBetweenKeys(posed, slot.keyA, slot.keyB, slot.t);
    boneTreeComputeMatrices(posed);
    // The clone's own bone matrices, replacing any it held.
    std::free(slot.pivots);
    slot.pivots = nullptr;
    // The slot owns this block through pivots, and the free above releases it on replacement.
    // Bones beyond the tree's matrix table get the identity, so each entry is defined.
    Mat4* matrices = n > 0 ? static_cast<Mat4*>(std::malloc(sizeof(Mat4) * size_t(n))) : nullptr;
    for (int32_t i = 0; i < n; ++i) {
        if (tree->matrices != nullptr && i < tree->matrixCount)
            matrices[i] = tree->matrices[i];
        else
            mat4InitIdentity(matrices[i]);
    }
    slot.pivots = matrices;
    if (n <= 0)
        return scene->deformableCount - 1;

    makeBoneProps(scene, wo, n, placement, turn);
    const int32_t first = scene->addedCount;
    slot.firstBoneProp = static_cast<int16_t>(first);
    const int32_t chainsBefore = world->constraintChainCount;
    const int32_t d = registerDeformable(scene, env, wo, tree, n, 1);
    // The last chain is this deformable's only if the count grew; otherwise the index would reach
    // another's chain or fall to -1.
    if (world->constraintChainCount > chainsBefore)
        world->constraintChains[world->constraintChainCount - 1]->relaxation = deformableSettings.relaxation;
    scene->deformableMode[d] = mode;
    slot.deformableNumber = static_cast<int16_t>(d);
    scene->deformableCount += 1;
    // Keeps the count from before the new props, so the refresh starts at the first of them.
    const int32_t old = scene->addedCount;
    scene->addedCount = first + n;
    withSceneLights(scene, [&] { sceneRefreshAddedFrom(scene, old); });

    const DeformableCloneBones bones{matrices, n, {slot.rotation[0], slot.rotation[1], slot.rotation[2]}, first};
    Mat4 identity;
    // Fills the slot's matrices from the new bodies at once, so they already match the props on
    // return.
    physicsPoseCloneBonesFromProps(scene, bones, tree, tree->root, mat4InitIdentity(identity));
    return scene->deformableCount - 1;
}

int32_t physicsMakeWorldObjectDeformable(SceneContext* scene, int32_t env, int32_t wo, int32_t mode)
{
    if (scene == nullptr || env < 0 || env >= SCENE_OBJECTS || wo < 0 || wo >= SCENE_OBJECTS)
        return -1;
    PhysicsWorld* world = scene->physicsWorlds[env];
    MeshObject* object = scene->worldObjects[wo];
    BoneTree* tree = scene->worldBoneTrees[wo];
    if (world == nullptr || object == nullptr || tree == nullptr)
        return -1;
    // A tree that is already deformable is left alone and gives 0.
    if (tree->deformableIndex >= 0)
        return 0;
    int32_t n = 0, links = 0;
    if (!bonesFit(tree, n, links) || !roomFor(scene, world, n, links))
        return -1;

    Mat4 placement;
    mat4InitIdentity(placement);
    mat4RotateEulerVecDeg(placement, object->rotation);
    const Mat4 turn = placement;
    mat4AddTranslationVec(placement, object->position);
    if (n > 0)
        boneTreeComputeMatrices(tree);
    // Marks the tree as deformable for the check above and for physicsPoseWorldBonesFromProps;
    // this is done for a tree without bones too.
    tree->deformableIndex = scene->addedCount;
    if (n > 0) {
        makeBoneProps(scene, wo, n, placement, turn);
        const int32_t first = scene->addedCount;
        const int32_t d = registerDeformable(scene, env, wo, tree, n, 0);
        // Kept because the props are stored with zero rotation, and poseBones needs the object's
        // rotation to put it back.
        scene->deformableRotation[d] = object->rotation;
        scene->deformableMode[d] = mode;
        scene->deformableCount += 1;
        scene->addedCount = first + n;
    }
    withSceneLights(scene, [&] { sceneAssignAllLights(scene); });
    return scene->deformableCount - 1;
}

namespace {

// Tells poseBones where to write and which props to read. The matrices are borrowed from the tree
// or the clone, and firstBoneProp is the prop of bone 0.
struct PoseTarget {
    Mat4* matrices;
    int32_t count;
    Vec3 rotation;
    int32_t firstBoneProp;
};

void poseBones(SceneContext* scene, BoneTree* tree, BoneNode* start, const Mat4& parent, const PoseTarget& target)
{
    if (scene == nullptr || tree == nullptr || start == nullptr || target.matrices == nullptr)
        return;
    // Only a start at the root clears the marks; from another bone, bones already marked are
    // skipped.
    if (start == tree->root)
        boneTreeClearVisited(tree);
    const Mat4 r = eulerMatrix(target.rotation);
    // Each entry carries the matrix its bone was reached with; a bone's own matrix does not depend on
    // it, but a bone skipped for want of a body hands it on unchanged.
    std::vector<std::pair<BoneNode*, Mat4>> stack;
    stack.emplace_back(start, parent);
    while (!stack.empty()) {
        // Copied out, because the pop destroys the entry and later pushes may move the stack's
        // storage.
        auto [node, m] = stack.back();
        stack.pop_back();
        // A bone can be pushed twice before it is first popped, so the deciding test is here; the
        // one at the push merely saves entries.
        if (node->index < 0 || node->index >= BONE_VISITED_SIZE || !visit(tree, node))
            continue;
        const int32_t prop = target.firstBoneProp + node->index;
        if (prop >= 0 && prop < SCENE_OBJECTS && scene->propBodies[prop] != nullptr) {
            // Moves the pivot to the origin, applies the object's rotation, then the body's
            // matrix. The pivot therefore lands on the body's origin whatever the rotation. The
            // rotation is needed because the prop's vertices were turned in advance and its own
            // rotation set to zero.
            mat4InitIdentity(m);
            mat4AddTranslation(m, -node->pivot.x, -node->pivot.y, -node->pivot.z);
            Mat4 turned;
            mat4Multiply(turned, m, r);
            Mat4 body;
            physicsComposeBodyMatrix(scene->propBodies[prop], body);
            mat4Multiply(m, turned, body);
            // The table can have fewer entries than the tree has bones; a bone beyond it still
            // hands its matrix on.
            if (node->index < target.count)
                target.matrices[node->index] = m;
        }
        // Pushed last to first, so child 0 is popped first, as in a recursive walk.
        for (int32_t c = std::clamp(node->childCount, 0, BONE_MAX_CHILDREN) - 1; c >= 0; --c) {
            BoneNode* child = node->children[c];
            if (child != nullptr && child->index >= 0 && child->index < BONE_VISITED_SIZE &&
                tree->visited[child->index] == 0)
                stack.emplace_back(child, m);
        }
    }
}

} // namespace

void physicsPoseWorldBonesFromProps(SceneContext* scene, int32_t wo, BoneTree* tree, BoneNode* node, const Mat4& parent)
{
    if (scene == nullptr || tree == nullptr || wo < 0 || wo >= SCENE_OBJECTS || tree->deformableIndex < 0)
        return;
    const int32_t d = scene->worldObjectDeformable[wo];
    if (d < 0 || d >= std::min(scene->deformableCount, SCENE_DEFORMABLES))
        return;
    const PoseTarget target{tree->matrices, tree->matrixCount, scene->deformableRotation[d], scene->deformableProps[d].first};
    poseBones(scene, tree, node, parent, target);
}

void physicsPoseCloneBonesFromProps(SceneContext* scene, const DeformableCloneBones& clone, BoneTree* tree,
                                    BoneNode* node, const Mat4& parent)
{
    // A clone is written to its own matrices, so clones of one tree can hold different poses. The
    // tree lends its links, pivots and visited marks.
    const PoseTarget target{clone.matrices, clone.count, Vec3{clone.rotation[0], clone.rotation[1], clone.rotation[2]},
                            clone.firstBoneProp};
    poseBones(scene, tree, node, parent, target);
}
