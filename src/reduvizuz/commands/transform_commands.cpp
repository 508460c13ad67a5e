// Transform and centring commands: turning, mirroring and scaling objects or their tagged vertices,
// placing the focused object, moving pivots to box centres or to a shared centre, snapping one object
// onto another, and repairing changed objects.

#include "reduvizuz/bodies/transforms.h"
#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t OP_ROT_X = 41, OP_ROT_Y = 42, OP_ROT_Z = 43, OP_SCALE_MUL = 44;
// How many keyOffsets entries genScaleFocused scales in each node.
constexpr int32_t BONE_KEYS_SCALED = 256;

bool tagged(const MeshVertex& v) { return v.aux != 0; }

Mat4 scaling(float sx, float sy, float sz)
{
    Mat4 m;
    mat4Identity(m);
    mat4Scale(m, sx, sy, sz);
    return m;
}

// CENTERSIMILI and BOUNDCENTERSIMILI: every marked object rebased on the centre c of its group.
void rebase(SceneContext* s, const Vec3& c)
{
    // Callers must have refreshed worldPosition for every selected object. With c as position and
    // no rotation, the vertices keep their places in the world while all the objects come to share
    // one pivot.
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].position = rzSub(o->vertices[i].worldPosition, c);
        o->position = c;
        o->rotation = {0.0f, 0.0f, 0.0f};
        o->changed = 1;
    });
}

bool recentreVertices(RzLine& line, bool keepPlace)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    Vec3 c;
    // genTaggedMean stands last so that it runs only on a valid object, and c is set once this
    // test is passed.
    if (selectionMode != 0 || s->genVertexSelectMode != 1 || o == nullptr || !genTaggedMean(o, c))
        return false;
    // Every vertex is shifted, not just the tagged ones; the tags only decide where the new origin
    // lies.
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].position = rzSub(o->vertices[i].position, c);
    // Adding c to the position makes up for the shift on an unrotated object. Without keepPlace
    // the mesh moves so that the tagged mean lands on the object's position.
    if (keepPlace)
        o->position = rzAdd(o->position, c);
    o->changed = 1;
    return false;
}

} // namespace

bool genTaggedMean(const MeshObject* o, Vec3& mean)
{
    double sx = 0, sy = 0, sz = 0;
    int64_t n = 0;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (tagged(o->vertices[i])) {
            const Vec3& p = o->vertices[i].position;
            sx += p.x, sy += p.y, sz += p.z;
            ++n;
        }
    // Returns before dividing by zero and leaves mean unwritten, so callers must test the result
    // before using it.
    if (n == 0)
        return false;
    mean = {float(sx / double(n)), float(sy / double(n)), float(sz / double(n))};
    return true;
}

void genScaleNodePivots(SceneContext* s, int32_t index, const Vec3& f, int32_t keys)
{
    if (s->worldNodes[index] == nullptr)
        return;
    // Clamped so that a stored count outside the table's size cannot lead the loop past it.
    const int32_t nodes = std::clamp<int32_t>(s->worldNodeCount[index], 0, SCENE_NODES_PER_OBJECT);
    for (int32_t n = 0; n < nodes; ++n) {
        BoneNode* node = s->worldNodes[index][n];
        if (node == nullptr)
            continue;
        node->pivot = rzMul(node->pivot, f);
        // keys must not exceed the length of keyOffsets; 0 scales the pivots alone.
        for (int32_t k = 0; k < keys; ++k)
            node->keyOffsets[k] = rzMul(node->keyOffsets[k], f);
    }
}

void genRotateFocused(SceneContext* s, int32_t ax, int32_t ay, int32_t az)
{
    if (s->selectedObject < 0)
        return;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return;
    if (s->genVertexSelectMode == 1) {
        Vec3 c;
        if (!genTaggedMean(o, c))
            return;
        // The turn goes around the tagged mean: to the origin, rotate, and back.
        Mat4 m = rzIdentity();
        mat4AddTranslation(m, -c.x, -c.y, -c.z);
        mat4RotateEulerDeg(m, float(ax), float(ay), float(az));
        mat4AddTranslationVec(m, c);
        for (int32_t i = 0; i < o->vertexCount; ++i)
            if (tagged(o->vertices[i]))
                o->vertices[i].position = rzPointTimes(o->vertices[i].position, m);
        o->changed = 1;
        return;
    }
    // Angles add up and are not wrapped: 350 plus 20 is stored as 370.
    o->rotation = rzAdd(o->rotation, {float(ax), float(ay), float(az)});
    o->changed = 1;
}

void genScaleFocused(SceneContext* s, float sx, float sy, float sz)
{
    if (s->selectedObject < 0)
        return;
    MeshObject* o = genFocused(s);
    const bool world = addedSelectionMode != 1;
    // A world object that has a bone tree is not scaled at all.
    if (o == nullptr || (world && s->worldBoneTrees[s->selectedObject] != nullptr))
        return;
    meshTransformInPlace(o, scaling(sx, sy, sz), rzIdentity());
    o->changed = 1;
    // Pivots and key offsets follow the mesh only for a world object outside vertex mode.
    if (s->genVertexSelectMode == 0 && world)
        genScaleNodePivots(s, s->selectedObject, {sx, sy, sz}, BONE_KEYS_SCALED);
}

void genFlip(SceneContext* s, float fx, float fy, float fz)
{
    const Mat4 m = scaling(fx, fy, fz), n = rzIdentity();
    genForEachAddressed(s, [&](int32_t, MeshObject* o) {
        o->changed = 1;
        meshTransformInPlace(o, m, n);
    });
}

bool rzRot(RzLine& line)
{
    const int32_t index = genOpLookupJoined(line);
    // An angle that genReadInt leaves unwritten stays 0, which turns nothing.
    int32_t a = 0;
    genReadInt(line.word(2), a);
    if (index == OP_ROT_X)
        genRotateFocused(line.scene, a, 0, 0);
    else if (index == OP_ROT_Y)
        genRotateFocused(line.scene, 0, a, 0);
    else if (index == OP_ROT_Z)
        genRotateFocused(line.scene, 0, 0, a);
    return true;
}

bool rzFlip(RzLine& line)
{
    // Only the first character counts, and it must be a capital. An empty word or another letter
    // mirrors nothing.
    switch (line.word(1)[0]) {
    case 'X': genFlip(line.scene, -1.0f, 1.0f, 1.0f); break;
    case 'Y': genFlip(line.scene, 1.0f, -1.0f, 1.0f); break;
    case 'Z': genFlip(line.scene, 1.0f, 1.0f, -1.0f); break;
    default: break;
    }
    return true;
}

bool rzScale(RzLine& line)
{
    if (genOpLookupJoined(line) == OP_SCALE_MUL) {
        const float f = rzFloatWord(line, 2);
        genScaleFocused(line.scene, f, f, f);
    }
    return true;
}

bool rzMoveTo(RzLine& line)
{
    MeshObject* o = genFocused(line.scene);
    if (selectionMode == 0 && o != nullptr)
        o->position = {rzFloatWord(line, 1), rzFloatWord(line, 2), rzFloatWord(line, 3)};
    return true;
}

bool rzEulers(RzLine& line)
{
    MeshObject* o = genFocused(line.scene);
    // Replaces the angles outright, whereas genRotateFocused adds to them.
    if (selectionMode == 0 && o != nullptr)
        o->rotation = {rzFloatWord(line, 1), rzFloatWord(line, 2), rzFloatWord(line, 3)};
    return true;
}

bool rzSelected(RzLine& line)
{
    SceneContext* s = line.scene;
    // The old focus must be saved before it is overwritten. Choosing 3 and then 5 leaves 5 as the
    // focus and 3 as the second object, the pair that rzCloseClose works on.
    s->selectedObject2 = s->selectedObject;
    genReadInt(line.word(1), s->selectedObject);
    return true;
}

bool rzBounding(RzLine& line)
{
    if (std::strcmp(line.word(1), "CENTER") != 0)
        return false;
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) {
        // The rotation is baked into the mesh before the box is measured, so the centre comes out
        // in unrotated axes and can be added straight to the position.
        Mat4 r = rzIdentity();
        mat4RotateEulerVecDeg(r, o->rotation);
        meshTransformInPlace(o, r, r);
        o->rotation = {0.0f, 0.0f, 0.0f};
        const Vec3 c = meshRecenterOnBounds(o);
        o->position = rzAdd(o->position, c);
    });
    return true;
}

bool rzCenter(RzLine& line)
{
    SceneContext* s = line.scene;
    // Goes through both tables, whichever one is addressed, and repairs only objects whose changed
    // flag is exactly 1.
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->worldObjects[i] != nullptr && s->worldObjects[i]->changed == 1)
            meshSanitize(s->worldObjects[i]);
    for (int32_t i = 0; i < s->addedCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->addedObjects[i] != nullptr && s->addedObjects[i]->changed == 1)
            meshSanitize(s->addedObjects[i]);
    return true;
}

bool rzCenterSimili(RzLine& line)
{
    SceneContext* s = line.scene;
    double sx = 0, sy = 0, sz = 0;
    int64_t n = 0;
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        // Needed for the sum here and again in rebase, which reads the same world positions.
        meshUpdateWorldCoords(o);
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& w = o->vertices[i].worldPosition;
            sx += w.x, sy += w.y, sz += w.z;
            ++n;
        }
    });
    if (n == 0)
        return true;
    // Each vertex weighs the same, so a dense mesh pulls the centre towards itself. Vertices at X
    // 0, 0 and 6 give 2, where rzBoundCenterSimili would give 3.
    rebase(s, {float(sx / double(n)), float(sy / double(n)), float(sz / double(n))});
    return true;
}

bool rzBoundCenterSimili(RzLine& line)
{
    SceneContext* s = line.scene;
    Vec3 lo{100000.0f, 100000.0f, 100000.0f}, hi{-100000.0f, -100000.0f, -100000.0f};
    bool any = false;
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        meshUpdateWorldCoords(o);
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& w = o->vertices[i].worldPosition;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
            any = true;
        }
    });
    // If the selected objects hold no vertices, the centre falls back to the origin, and rebase
    // still resets their position and rotation.
    rebase(s, any ? rzScale(rzAdd(lo, hi), 0.5f) : Vec3{0.0f, 0.0f, 0.0f});
    return true;
}

bool rzRecenterVertices(RzLine& line) { return recentreVertices(line, false); }
bool rzRecenterVerticesClose(RzLine& line) { return recentreVertices(line, true); }

bool rzCloseClose(RzLine& line)
{
    SceneContext* s = line.scene;
    // Both the focus and the second object must be valid world objects, as they index worldObjects
    // directly.
    if (addedSelectionMode != 0 || !genValidWorld(s, s->selectedObject) || !genValidWorld(s, s->selectedObject2))
        return true;
    MeshObject* a = s->worldObjects[s->selectedObject];
    MeshObject* b = s->worldObjects[s->selectedObject2];
    meshUpdateWorldCoords(a);
    meshUpdateWorldCoords(b);
    int32_t last = -1;
    // With several tagged vertices, the one with the highest index is the point to snap.
    for (int32_t i = 0; i < a->vertexCount; ++i)
        if (tagged(a->vertices[i]))
            last = i;
    // Without a tagged vertex there is no point to snap.
    if (last < 0)
        return true;
    const Vec3 p = a->vertices[last].worldPosition;
    float best = 10000000.0f;
    int32_t nearest = -1;
    for (int32_t i = 0; i < b->vertexCount; ++i) {
        const float distance = vec3Length(rzSub(b->vertices[i].worldPosition, p));
        // The strict comparison keeps the lowest index on a tie. A vertex 10000000 or more away is
        // never chosen.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    // Moves the whole object by the gap between the two points: from X 1 to X 4 adds 3. If both
    // indices name the same object, the nearest vertex is at distance 0 and nothing moves.
    if (nearest >= 0)
        a->position = rzAdd(a->position, rzSub(b->vertices[nearest].worldPosition, p));
    return true;
}
