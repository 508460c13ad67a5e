// Step transforms: one fixed step along one axis, translating, turning or scaling the focused
// object's tagged vertices (vertex mode), every selected object (selection mode) or the focused
// object. The step code 0..5 gives the axis (X 4-5, Y 2-3, Z 0-1) and the sign (odd +1, even -1).

#include "reduvizuz/bodies/transforms.h"
#include "reduvizuz/families.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/bookkeeping.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int32_t OP_TRANSLATE_FIRST = 59;  // TPOSX; TNEGZ is 64
constexpr int32_t OP_ROTATE_FIRST = 65;     // RPOSX; RNEGZ is 70
// Objects whose renderFlags0 is at or above this value take the uniform-factor branch of
// genScaleObjectAboutCentre.
constexpr int32_t METABALL_KIND = 666;
// Radians per degree, needed because mat4RotateAxisRad takes radians while the steps are counted
// in degrees.
constexpr float DEGREE = 0.017453294f;

float signOf(int32_t code) { return (code & 1) != 0 ? 1.0f : -1.0f; }

// Does not check the range: anything from 4 up gives X and anything below 2 gives Z. stepOperation
// and genScaleStep keep the code within 0..5 before it gets here.
Vec3 axisOf(int32_t code)
{
    if (code >= 4)
        return {1.0f, 0.0f, 0.0f};
    if (code >= 2)
        return {0.0f, 1.0f, 0.0f};
    return {0.0f, 0.0f, 1.0f};
}

bool vertexTarget(const SceneContext* s) { return s->genVertexSelectMode != 0; }

// Runs fn with each selected index of the addressed table as the focus, in ascending order; the
// focus is put back afterwards.
template <class Fn>
void eachSelectedAsFocus(SceneContext* s, Fn&& fn)
{
    const int32_t focus = s->selectedObject;
    genForEachSelected(s, [&](int32_t i, MeshObject*) {
        // The functions run through here find their object by the focus, so the loop has to
        // redirect it for each index.
        s->selectedObject = i;
        fn();
    });
    s->selectedObject = focus;
}

// (e + delta) / e per axis where the extent is above the threshold, else 1.
Vec3 factors(const Vec3& delta, const Vec3& extents)
{
    // The threshold keeps a flat axis from being divided by an extent near zero. On an axis of
    // extent 2, a delta of 0.1 gives (2 + 0.1) / 2 = 1.05; an axis with delta 0 gets 1.
    const float threshold = tolMedium();
    Vec3 f{1.0f, 1.0f, 1.0f};
    for (int32_t k = 0; k < 3; ++k)
        if (rzComponent(extents, k) > threshold)
            rzComponent(f, k) = (rzComponent(extents, k) + rzComponent(delta, k)) / rzComponent(extents, k);
    return f;
}

// The largest absolute local coordinate per axis, widened from extents.
void widenExtents(const MeshObject* o, Vec3& extents)
{
    // Starts from the caller's values, so calling it for several objects in turn collects one
    // shared extent. Distances are taken from the local origin, not from the box centre: a mesh
    // spanning 1 to 3 on X gives 3, not 1.
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const Vec3& p = o->vertices[i].position;
        extents = {std::max(extents.x, std::fabs(p.x)), std::max(extents.y, std::fabs(p.y)),
                   std::max(extents.z, std::fabs(p.z))};
    }
}

void scaleMesh(MeshObject* o, const Vec3& f)
{
    Mat4 m = rzIdentity();
    mat4Scale(m, f.x, f.y, f.z);
    meshTransformInPlace(o, m, rzIdentity());
}

// Any value other than 1 addresses the world table.
bool isWorld() { return addedSelectionMode != 1; }

void translateStep(RzLine& line, int32_t code)
{
    SceneContext* s = line.scene;
    const float amount = line.stepFactor == 10.0f ? 1.0f : 0.05f;
    // The sign is negated here, so code 5 gives a step of -0.05 or -1 on X. Scaling uses signOf
    // without the negation.
    const Vec3 t = rzScale(axisOf(code), -signOf(code) * amount);
    if (vertexTarget(s)) {
        MeshObject* o = genFocused(s);
        if (o == nullptr)
            return;
        // Vertex positions are local to the object, so the step is turned by the inverse of the
        // object's rotation. Without that, a rotated object's vertices would move along its own
        // axes instead of the world's.
        Mat4 r = rzIdentity();
        mat4RotateEulerVecDeg(r, o->rotation);
        Mat4 inverse;
        mat4Inverse(inverse, r);
        const Vec3 v = rzDirectionTimes(t, inverse);
        if (line.control)
            genNudgeSelectedVertices(o, v, line.leftShift);
        else
            genMoveTaggedVertices(o, v);
        return;
    }
    if (selectionMode == 1) {
        eachSelectedAsFocus(s, [&] { genTranslateFocused(s, t); });
        return;
    }
    genTranslateFocused(s, t);
}

void rotateStep(RzLine& line, int32_t code)
{
    SceneContext* s = line.scene;
    const float amount = line.stepFactor == 10.0f ? 10.0f : 1.0f;
    const Vec3 axis = axisOf(code);
    const float sign = signOf(code);
    if (vertexTarget(s)) {
        MeshObject* o = genFocused(s);
        Vec3 c;
        // The null test must come first because genTaggedMean reads the object. With no tagged
        // vertex, c is never set, so the step ends here.
        if (o == nullptr || !genTaggedMean(o, c))
            return;
        // Carries the tagged mean to the origin, turns there and carries it back, so the mean
        // stays fixed. Another order would swing the vertices around the object's origin.
        Mat4 m = rzIdentity();
        mat4AddTranslation(m, -c.x, -c.y, -c.z);
        mat4RotateAxisRad(m, axis, sign * amount * DEGREE);
        mat4AddTranslationVec(m, c);
        for (int32_t i = 0; i < o->vertexCount; ++i)
            if (o->vertices[i].aux != 0)
                o->vertices[i].position = rzPointTimes(o->vertices[i].position, m);
        return;
    }
    // Object turns take the negated sign, while the vertex turn above uses it as it stands.
    const Vec3 angles = rzScale(axis, -sign * amount);
    if (selectionMode == 1) {
        genRotateSelection(s, angles.x, angles.y, angles.z);
        return;
    }
    // Vertex mode is 0 at this point, so genRotateFocused adds to the object's angles. The steps
    // are whole degrees (1 or 10), so the casts to int lose nothing.
    genRotateFocused(s, int32_t(angles.x), int32_t(angles.y), int32_t(angles.z));
}

bool stepOperation(RzLine& line)
{
    const int32_t op = line.opIndex;
    // Operations run from positive X to negative Z while step codes run the other way, hence the
    // subtraction from 5. Operation 59 gives code 5 (X, +1) and operation 64 gives code 0 (Z, -1).
    if (op >= OP_TRANSLATE_FIRST && op < OP_TRANSLATE_FIRST + 6)
        translateStep(line, 5 - (op - OP_TRANSLATE_FIRST));
    else if (op >= OP_ROTATE_FIRST && op < OP_ROTATE_FIRST + 6)
        rotateStep(line, 5 - (op - OP_ROTATE_FIRST));
    return true;
}

bool scaleWord(RzLine& line, int32_t code)
{
    const char* w1 = line.word(1);
    const char* w2 = line.word(2);
    // "++" asks for both the large step and keepSize, the same as "SPACE" followed by "RETURN".
    // "RETURN" counts in either word; with neither word matching, the step is small and sizes
    // change.
    const bool plusPlus = std::strcmp(w1, "++") == 0;
    const bool big = plusPlus || std::strcmp(w1, "SPACE") == 0;
    const bool keepSize = plusPlus || std::strcmp(w1, "RETURN") == 0 || std::strcmp(w2, "RETURN") == 0;
    genScaleStep(line.scene, code, big, keepSize, line.leftShift);
    return true;
}

} // namespace

void genTranslateFocused(SceneContext* s, const Vec3& t)
{
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return;
    o->position = rzAdd(o->position, t);
    o->changed = 1;
}

void genMoveTaggedVertices(MeshObject* o, const Vec3& v)
{
    // Vertices move by a quarter of the given step: 0.05 becomes 0.0125.
    const Vec3 d = rzScale(v, 0.25f);
    // Clamped because the count is used to index morphKeys, which may also hold null entries that
    // the loop below skips.
    const int32_t keys = std::clamp(o->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& vertex = o->vertices[i];
        if (vertex.aux == 0)
            continue;
        vertex.position = rzAdd(vertex.position, d);
        if (keys == 0)
            continue;
        // The step in the vertex's own frame (two side axes and the normal) ...
        Vec3 n = vertex.normal, a, b;
        vec3OrthoAxisFromDir(a, n, 0);
        vec3OrthoAxisFromDir(b, n, 1);
        vec3Normalize(a);
        vec3Normalize(n);
        vec3Normalize(b);
        // These three components describe the step relative to the surface. If the normal is +Z
        // here and +X in a key, a step of 0.1 along the normal moves that key's vertex 0.1 along
        // +X.
        const float q = vec3Dot(a, d), r = vec3Dot(b, d), t = vec3Dot(n, d);
        // ... carried into each key's frame.
        for (int32_t k = 0; k < keys; ++k) {
            if (o->morphKeys[k] == nullptr)
                continue;
            MorphKeyEntry& e = o->morphKeys[k][i];
            Vec3 nk = e.normal, ak, bk;
            // Built with the same calls and selectors as the base frame, so q, r and t match up
            // axis for axis.
            vec3OrthoAxisFromDir(ak, nk, 0);
            vec3OrthoAxisFromDir(bk, nk, 1);
            vec3Normalize(ak);
            vec3Normalize(nk);
            vec3Normalize(bk);
            e.position = rzAdd(e.position, rzAdd(rzAdd(rzScale(ak, q), rzScale(bk, r)), rzScale(nk, t)));
        }
    }
}

void genRotateSelection(SceneContext* s, float ax, float ay, float az)
{
    // Starts inverted so that the first vertex replaces both corners; this holds for coordinates
    // within ±100000.
    Vec3 lo{100000.0f, 100000.0f, 100000.0f}, hi{-100000.0f, -100000.0f, -100000.0f};
    bool any = false;
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        any = true;
        // Also prepares the second pass, which reads worldPosition again. All bounds must be
        // gathered before any object is changed, since the centre is shared.
        meshUpdateWorldCoords(o);
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const Vec3& w = o->vertices[i].worldPosition;
            lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
            hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
    });
    if (!any)
        return;
    const Vec3 c = rzScale(rzAdd(lo, hi), 0.5f);
    Mat4 m = rzIdentity();
    mat4AddTranslation(m, -c.x, -c.y, -c.z);
    mat4RotateEulerDeg(m, ax, ay, az);
    mat4AddTranslationVec(m, c);
    genForEachSelected(s, [&](int32_t, MeshObject* o) {
        o->changed = 1;
        // The old rotation is already contained in worldPosition, so it is zeroed and the whole
        // turn is baked into the vertices.
        o->rotation = {0.0f, 0.0f, 0.0f};
        // Must precede the vertex loop, which subtracts the new position to get back to local
        // coordinates.
        o->position = rzPointTimes(o->position, m);
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].position = rzSub(rzPointTimes(o->vertices[i].worldPosition, m), o->position);
        meshCalculateNormals(o, -1);
    });
}

void genScaleFocusedExtent(SceneContext* s, const Vec3& delta)
{
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return;
    o->changed = 1;
    // Extents are measured afresh, so the step is a distance at the farthest coordinate: with
    // extent 4, a delta of 0.1 gives factor 1.025 and moves that coordinate to 4.1.
    Vec3 extents{0.0f, 0.0f, 0.0f};
    widenExtents(o, extents);
    scaleMesh(o, factors(delta, extents));
}

void genScaleObjectAboutCentre(SceneContext* s, const Vec3& delta, const Vec3& extents, const Vec3& centre,
                               bool keepSize)
{
    MeshObject* o = genFocused(s);
    // A world object with a bone tree is left untouched, in both size and position.
    if (o == nullptr || (isWorld() && s->worldBoneTrees[s->selectedObject] != nullptr))
        return;
    o->changed = 1;
    // The extents come from the caller, so every object of a selection gets the same factors
    // whatever its own size.
    Vec3 f = factors(delta, extents);
    if (o->renderFlags0 >= METABALL_KIND) {
        // One uniform factor: the last axis, X, Y, Z in turn, whose extent passes the threshold.
        float uniform = 1.0f;
        int32_t chosen = -1;
        for (int32_t k = 0; k < 3; ++k)
            if (rzComponent(extents, k) > tolMedium()) {
                uniform = rzComponent(f, k);
                chosen = k;
            }
        scaleMesh(o, {uniform, uniform, uniform});
        metaballObjectsChanged = 1;
        // From here f serves only the node pivots: the factor stays on the chosen axis and the
        // others are 1. The object's position is not moved in this branch.
        f = {1.0f, 1.0f, 1.0f};
        if (chosen >= 0)
            rzComponent(f, chosen) = uniform;
    } else {
        if (!keepSize)
            scaleMesh(o, f);
        // Scales the distance from the shared centre: with centre 2, position 4 and factor 1.05 on
        // X, the object goes to 4.1. With keepSize only this spacing changes, not the mesh.
        o->position = rzAdd(centre, rzMul(rzSub(o->position, centre), f));
    }
    // Only world objects have node pivots here. The 0 leaves the nodes' key offsets as they are.
    if (isWorld())
        genScaleNodePivots(s, s->selectedObject, f, 0);
}

void genScaleTaggedVertices(MeshObject* o, const Vec3& axis, float d, bool leftShift)
{
    const float radius = meshGetRadius(o);
    o->boundingRadius = radius;
    // A mesh of radius 0 has no size to grow from: factor 1.
    const float f = radius != 0.0f ? (radius + d) / radius : 1.0f;
    Vec3 c;
    if (genTaggedMean(o, c)) {
        // Leaves before a NaN centre can spread into the vertices and morph keys.
        if (isNanFloat(c.x) || isNanFloat(c.y) || isNanFloat(c.z))
            return;
        auto scaled = [&](const Vec3& p) {
            // Splits the offset from the mean into a part along the axis and a remainder, and
            // scales only the first. With mean 1, point 3 and factor 1.05 on X the result is 3.1.
            // The split relies on axis having unit length.
            const Vec3 r = rzSub(p, c);
            const float a = vec3Dot(r, axis);
            return rzAdd(rzAdd(c, rzSub(r, rzScale(axis, a))), rzScale(axis, a * f));
        };
        const int32_t keys = std::clamp(o->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
        // With left shift held, only the current morph key follows; the base vertices are scaled
        // either way.
        const bool currentOnly = leftShift && keys > 0;
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            if (o->vertices[i].aux == 0)
                continue;
            o->vertices[i].position = scaled(o->vertices[i].position);
            for (int32_t k = 0; k < keys; ++k) {
                if (o->morphKeys[k] == nullptr || (currentOnly && k != o->currentKey))
                    continue;
                // Keys are scaled about the mean of the base vertices, not about a mean of their
                // own.
                o->morphKeys[k][i].position = scaled(o->morphKeys[k][i].position);
            }
        }
    }
    meshCalculateNormals(o, -1);
    o->changed = 1;
}

void genScaleStep(SceneContext* s, int32_t code, bool big, bool keepSize, bool leftShift)
{
    if (code < 0 || code > 5)
        return;
    const Vec3 axis = axisOf(code);
    const float d = signOf(code) * (big ? 1.0f : 0.1f);
    if (vertexTarget(s)) {
        if (MeshObject* o = genFocused(s))
            genScaleTaggedVertices(o, axis, d, leftShift);
        return;
    }
    if (selectionMode == 1) {
        double sx = 0, sy = 0, sz = 0;
        int64_t n = 0;
        Vec3 extents{0.0f, 0.0f, 0.0f};
        // Centre and extents are collected before anything is scaled, so the result does not
        // depend on the order of the objects. The centre is the mean of the object positions;
        // vertices do not count towards it.
        genForEachSelected(s, [&](int32_t, MeshObject* o) {
            sx += o->position.x, sy += o->position.y, sz += o->position.z;
            ++n;
            widenExtents(o, extents);
        });
        if (n == 0)
            return;
        const Vec3 centre{float(sx / double(n)), float(sy / double(n)), float(sz / double(n))};
        eachSelectedAsFocus(s, [&] { genScaleObjectAboutCentre(s, rzScale(axis, d), extents, centre, keepSize); });
        return;
    }
    // keepSize and leftShift play no part for a single object.
    genScaleFocusedExtent(s, rzScale(axis, d));
}

bool rzStepOperation(RzLine& line) { return stepOperation(line); }
// These six pass their step code directly: 5 is +X, 0 is -Z.
bool rzSPosX(RzLine& line) { return scaleWord(line, 5); }
bool rzSNegX(RzLine& line) { return scaleWord(line, 4); }
bool rzSPosY(RzLine& line) { return scaleWord(line, 3); }
bool rzSNegY(RzLine& line) { return scaleWord(line, 2); }
bool rzSPosZ(RzLine& line) { return scaleWord(line, 1); }
bool rzSNegZ(RzLine& line) { return scaleWord(line, 0); }
