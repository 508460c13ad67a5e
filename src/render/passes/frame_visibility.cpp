/*
 * Decides which objects a frame shows, which lights reach them and whether the sun pass is needed.
 * renderUpdateVisibility runs this in fixed steps: marks first, then holders and lights for what
 * is still marked, then world matrices, with results left in the objects and in the scene's
 * sunPassNeeded. The nearest-object searches and sphere tests feed those steps, while the frame
 * light list is a separate linked list that owns its nodes.
 */
#include "render/passes/frame_visibility.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// Also the upper limit of the nearest-object searches: nothing at this distance or beyond is
// found.
constexpr float NEAR_SEARCH_START = 1000000.0f;

// Clamps a stored count so that the loops stay inside the fixed object tables.
int32_t count(int32_t n) { return std::clamp(n, 0, SCENE_OBJECTS); }

// An added object's centre: its matrix's translation when placed by it, else its position.
Vec3 addedCentre(const MeshObject* o) { return o->transformMode == 512 ? sv::translation(o->worldMatrix) : o->position; }
// A world object's centre: the middle of its world bounds.
Vec3 worldCentre(const MeshObject* o)
{
    // The bounds hold a pair for each axis in turn: {0, 10, -2, 2, 4, 6} has its middle at (5, 0,
    // 5).
    const float* b = o->worldBounds;
    return {(b[0] + b[1]) * 0.5f, (b[2] + b[3]) * 0.5f, (b[4] + b[5]) * 0.5f};
}

float distance(const Vec3& a, const Vec3& b) { return vec3Length(sv::sub(a, b)); }

bool isStatic(const SceneContext* s, int32_t i) { return s->worldBoneTrees[i] == nullptr; }

// Turns {-666, 3, 5} into {3, 5, -1}. It does not look at the first entry, so callers check that
// it is the sun.
void dropSun(int32_t* lights)
{
    lights[0] = lights[1];
    lights[1] = lights[2];
    lights[2] = -1;
}

void chooseLights(SceneContext* s, MeshObject* o, const Vec3& p, int32_t* out)
{
    sceneSelectObjectLights(s, o, p, -1, &out[0], &out[1], &out[2], s);
}

// An empty holder slot gives -1 three times, which means no lights.
void copyHolderLights(const SceneContext* s, int32_t holder, MeshObject* o)
{
    const MeshObject* h = s->worldObjects[holder];
    for (int32_t k = 0; k < 3; ++k) o->zoneLights[k] = h != nullptr ? h->zoneLights[k] : -1;
}

// The order matters: the object's own rotation and position come first, so the scene's base
// placement then moves the object as a whole.
Mat4 placedMatrix(const SceneContext* s, const MeshObject* o)
{
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerVecDeg(m, o->rotation);
    mat4AddTranslationVec(m, o->position);
    mat4RotateEulerVecDeg(m, s->baseRotation);
    mat4AddTranslationVec(m, s->baseTranslation);
    Mat4 base;
    std::memcpy(base.m, s->baseMatrix, sizeof base.m);
    return sv::multiply(m, base);
}

}  // namespace

// A light has at most one node, found by a linear search. The list keeps ownership, and the
// pointer holds until frameLightListClear.
FrameLight* findOrAddFrameLight(FrameLightList* list, int32_t n)
{
    for (FrameLight* f = list->first; f != nullptr; f = f->next)
        if (f->light == n) return f;
    FrameLight* f = new FrameLight;
    f->light = n;
    f->prev = list->last;
    if (list->last != nullptr) list->last->next = f;
    else list->first = f;
    list->last = f;
    ++list->count;
    return f;
}

void frameLightListClear(FrameLightList* list)
{
    for (FrameLight* f = list->first; f != nullptr;) {
        // The link has to be read before its node is deleted.
        FrameLight* next = f->next;
        listFreeAllNodes(f->objects);
        delete f;
        f = next;
    }
    *list = FrameLightList{};
}

// Tests in view space against a pyramid whose vertical half-angle is 45 degrees; the projection
// matrix and the far distance play no part.
bool renderSphereInView(const SceneContext* s, const Vec3& p, float r)
{
    const RenderDevice* d = s->device != nullptr ? s->device : &renderDevice();
    const float* v = d->view.m;
    const float z = p.x * v[2] + p.y * v[6] + p.z * v[10] + v[14];
    if (z < -r) return false;
    // The sphere reaches the eye plane, so it is accepted here; the divisions below need a depth
    // greater than zero.
    if (z <= r) return true;
    const float a = d->height > 0 ? std::max(float(d->width) / float(d->height), 1.0f) : 1.0f;
    const float x = (p.x * v[0] + p.y * v[4] + p.z * v[8] + v[12]) / z;
    const float y = (p.x * v[1] + p.y * v[5] + p.z * v[9] + v[13]) / z;
    const float m = r / z;
    // At 800 x 600 the side limit is about 1.333. A centre at view (15, 0, 10) projects to x 1.5:
    // radius 1 leaves 1.4, which is out, and radius 2 leaves 1.3, which is in.
    return x + m >= -a && x - m <= a && y + m >= -1.0f && y - m <= 1.0f;
}

int32_t sceneFindAddedObjectNear(const SceneContext* s, const Vec3& point)
{
    float best = NEAR_SEARCH_START;
    int32_t found = -1;
    for (int32_t i = 0; i < count(s->addedCount); ++i) {
        const MeshObject* o = s->addedObjects[i];
        if (o == nullptr) continue;
        const float d = distance(addedCentre(o), point);
        // Being near means within 1.1 radii, so radius 10 accepts a distance of 10.5. Of several
        // the closest wins, and on a tie the lower index.
        if (d < 1.1f * o->boundingRadius && d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

int32_t sceneFindWorldObjectNear(const SceneContext* s, const Vec3& point)
{
    float best = NEAR_SEARCH_START;
    int32_t found = -1;
    for (int32_t i = 0; i < count(s->worldCount); ++i) {
        const MeshObject* o = s->worldObjects[i];
        // Objects with a bone tree are left out: they are the ones being placed, not the
        // surroundings.
        if (o == nullptr || !isStatic(s, i)) continue;
        const float d = distance(worldCentre(o), point);
        if (d < 1.1f * o->boundingRadius && d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// Tests the sphere's shadow, swept without end along the light, against the view frustum. It errs
// towards true: only a shadow wholly to one side of the frustum is refused.
bool sceneShadowSphereInView(const SceneContext* s, const Vec3& light, const Vec3& c, float r)
{
    // An object on the sun's side of the eye may throw its shadow into view, so it is accepted
    // untested.
    if (vec3Dot(sv::sub(c, s->cameraEye), s->sunDirection) < 0.0f) return true;
    const Vec3 l = sv::unit(light);
    const Vec3 down{0.0f, -1.0f, 0.0f};
    const Vec3 u = sv::unit(sv::sub(down, sv::scale(l, vec3Dot(down, l))));
    Vec3 v;
    vec3Cross(v, l, u);
    v = sv::unit(v);
    const Vec3 points[5] = {s->frustumEye, s->frustumCorners[0], s->frustumCorners[1], s->frustumCorners[2],
                            s->frustumCorners[3]};
    // The four directions are at right angles to the light, so sliding along the light does not
    // change the extent and the shadow's length does not matter.
    for (const Vec3& a : {u, sv::scale(u, -1.0f), v, sv::scale(v, -1.0f)}) {
        const float extent = vec3Dot(c, a) + r;
        if (std::all_of(std::begin(points), std::end(points), [&](const Vec3& p) { return vec3Dot(p, a) > extent; }))
            return false;
    }
    return true;
}

// The step order carries meaning: lights are chosen only for objects the first steps left marked,
// and sunPassNeeded is cleared and raised again along the way, so its value holds only at the end.
void renderUpdateVisibility(SceneContext* s)
{
    const int32_t worlds = count(s->worldCount), addeds = count(s->addedCount);
    // 1. World objects keep their mark only when shown and in view.
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr) continue;
        // This step can only clear a mark, so marks must be set before the call; step 7 later sets
        // those of bone-tree objects anew.
        if (o->zoneMark != 0) o->zoneMark = s->objectFlagsB[i] != 0 && sceneTestWorldVisible(s, i, 1);
        o->nearView = sceneTestWorldVisible(s, i, 0);
    }
    // 2. Added objects.
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr) continue;
        if (s->objectFlagsA[i] != 1 && o->forcedDraw == 0) {
            o->zoneMark = o->nearView = 0;
        } else {
            const Vec3 p = addedCentre(o);
            const float radius = o->boundingRadius;
            // With a far distance of 1000 and radius 20, objects are dropped beyond 1030.
            if (distance(s->cameraEye, p) > s->zfarDistance * 1.0f + 1.5f * radius) {
                o->zoneMark = o->nearView = 0;
            } else if (std::strncmp(o->name, "NAV", 3) == 0) {
                const int32_t kind = std::clamp(o->navigationKind, 0, 3);
                const int32_t index = std::clamp(s->navigationIndex, 0, int32_t(std::size(s->navigationMasks)) - 1);
                // Each mask bit admits one kind: mask 5 shows kinds 0 and 2.
                o->zoneMark = (s->navigationMasks[index] & (1 << kind)) != 0 && sceneTestAddedVisible(s, i);
                o->nearView = 0;
            } else {
                o->nearView = 1;
                if (renderSphereInView(s, p, radius)) {
                    o->zoneMark = sceneTestAddedVisible(s, i);
                    if (!o->zoneMark) o->nearView = 0;
                } else {
                    o->zoneMark = 0;
                }
                // An object just off screen keeps nearView without zoneMark as long as a sphere of
                // twice its radius is in view.
                if (!renderSphereInView(s, p, 2.0f * radius)) o->nearView = 0;
            }
        }
        // An object carrying a light is marked while the eye is near its first light's range, even
        // if culled above. The matrix read here is the one from before this call, as step 8 has
        // yet to run.
        if ((o->lights[0].attenuation >= 0.0f || o->lights[1].attenuation >= 0.0f) &&
            distance(sv::translation(o->worldMatrix), s->cameraEye) < 1.1f * o->lights[0].range)
            o->zoneMark = o->nearView = 1;
        // Comes last so that it overrides the light rule too.
        if (o->hiddenWord != 0) o->zoneMark = o->nearView = 0;
    }
    // 3. The static world objects and whether any of them is lit by the sun with its shadow.
    s->sunPassNeeded = 0;
    bool staticExists = false, sunNoted = false;
    for (int32_t i = 0; i < worlds; ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || !isStatic(s, i)) continue;
        staticExists = true;
        if (o->renderFlags0 == 2) sunNoted = true;
    }
    auto worldMode = [&](int32_t w) { return s->worldObjects[w] != nullptr ? s->worldObjects[w]->renderFlags0 : 0; };
    // 4. Holders and lights of the visible added objects.
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || o->zoneMark == 0) continue;
        const Vec3 p = addedCentre(o);
        const bool sunlit = objectStatusSunLit(o);
        o->worldUnder = sceneFindWorldObjectAt(s, p);
        if (o->worldUnder >= 0) {
            copyHolderLights(s, o->worldUnder, o);
        } else {
            int32_t lights[3];
            chooseLights(s, o, p, lights);
            if (sunlit) {
                // Filled only for sunlit objects without a holder, the same ones for which step 5
                // reads it.
                o->nearestWorld = sceneFindWorldObjectNear(s, p);
                if (o->nearestWorld < 0 || worldMode(o->nearestWorld) >= 2) sunNoted = true;
            } else if (lights[0] == LIGHT_SUN) {
                dropSun(lights);
            }
            std::copy_n(lights, 3, o->zoneLights);
        }
        if (!staticExists && sunlit) s->sunPassNeeded = 1;
    }
    // 5. The sunlit ones without holder keep the sun only when something near needs it.
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || o->zoneMark == 0 || o->worldUnder >= 0 || !objectStatusSunLit(o)) continue;
        if (o->zoneLights[0] == LIGHT_SUN && o->nearestWorld >= 0 && worldMode(o->nearestWorld) < 2 && !sunNoted)
            dropSun(o->zoneLights);
        else if (o->nearestWorld >= 0)
            s->sunPassNeeded = 1;
        if (!staticExists) s->sunPassNeeded = 1;
    }
    // 6.
    if (staticExists && !sunNoted) s->sunPassNeeded = 0;
    // 7. World objects with a bone tree are placed like added objects.
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr) continue;
        if (isStatic(s, i)) {
            if (o->renderFlags0 == 2) s->sunPassNeeded = 1;
            continue;
        }
        const Vec3 c = worldCentre(o);
        o->worldUnder = sceneFindWorldObjectAt(s, c);
        // Replaces the mark from step 1 with a plain sphere test.
        o->zoneMark = s->objectFlagsB[i] != 0 && sceneTestSphereVisible(s, c, o->boundingRadius);
        if (o->worldUnder >= 0) {
            copyHolderLights(s, o->worldUnder, o);
            continue;
        }
        int32_t lights[3];
        chooseLights(s, o, c, lights);
        bool drop = false;
        if (lights[0] == LIGHT_SUN) {
            const int32_t w = sceneFindWorldObjectNear(s, c);
            if (w >= 0 && worldMode(w) < 2) {
                // A nearby static object that is not sunlit takes the sun away; failing that, a
                // nearby added object without sun does.
                drop = true;
            } else {
                const int32_t a = sceneFindAddedObjectNear(s, c);
                drop = a >= 0 && !objectStatusSunLit(s->addedObjects[a]);
            }
        }
        if (drop) dropSun(lights);
        else s->sunPassNeeded = 1;
        std::copy_n(lights, 3, o->zoneLights);
    }
    // 8. World matrices of what the frame may draw or light.
    for (int32_t i = 0; i < addeds; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (o == nullptr || o->transformMode == 512) continue;
        // Hidden or culled objects that carry a light or are forced still need a current matrix,
        // so the mark alone does not decide.
        if (o->zoneMark != 0 || o->lights[0].attenuation > 0.0f || o->hiddenWord != 0 || o->forcedDraw != 0)
            o->worldMatrix = placedMatrix(s, o);
    }
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o != nullptr && o->zoneMark != 0) o->worldMatrix = placedMatrix(s, o);
    }
}
