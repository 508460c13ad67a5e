/*
 * Gathers the lights named in the objects' light slots into one list per rank, then runs the
 * caller's passes over those lists. Each rank scans world objects, then added objects, and can
 * fall back on the sun; a scene of clones alone takes its visible lights at the end. The walk
 * empties each list once its lights are done, so a build must be followed by a walk, or by freeing
 * each rank, before the next build.
 */
#include "render/renders/frame_lights.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "device/lights/light_slots.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "foundation/lists/linked_list.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/passes/broadcasts.h"
#include "render/passes/frame_visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"

namespace {

// Objects this small that are out of view cast no shadow worth a light of their own.
constexpr float SMALL_RADIUS = 32.0f;


bool listHolds(const FrameLightList& list, int32_t light)
{
    for (const FrameLight* f = list.first; f != nullptr; f = f->next)
        if (f->light == light) return true;
    return false;
}

// The membership flags are keyed by entry address, so entries must stay in place during a build,
// and a list that already held objects would look empty to it.
struct Build {
    SceneContext* s;
    int32_t level;
    // Per light entry, which world objects its list holds: the re-scans stay quadratic.
    std::unordered_map<const FrameLight*, std::vector<uint8_t>> members;

    bool holds(const FrameLight* f, int32_t i)
    {
        std::vector<uint8_t>& m = members[f];
        if (m.empty()) m.assign(size_t(SCENE_OBJECTS), 0);
        return m[size_t(i)] != 0;
    }
    void append(FrameLight* f, int32_t i)
    {
        if (holds(f, i)) return;
        members[f][size_t(i)] = 1;
        listAppend(f->objects, i);
    }

    int32_t worlds() const { return std::clamp(s->worldCount, 0, SCENE_OBJECTS); }
    int32_t addeds() const { return std::clamp(s->addedCount, 0, SCENE_OBJECTS); }
    static bool smallOutOfView(const MeshObject* o) { return o->zoneMark == 0 && o->boundingRadius <= SMALL_RADIUS; }

    // World objects starting light L's entry, each followed by every object (not drawn skinned) that
    // has L among its first three lights. Quadratic in the world objects.
    bool worldObjects(int32_t r)
    {
        bool touched = false;
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = s->worldObjects[i];
            // Only an unskinned object with shadowMode 1 can start a light. The inner loop asks
            // less: once a light has started, small out-of-view objects and those of another
            // shadowMode join it too.
            if (o == nullptr || s->worldBoneTrees[i] != nullptr || smallOutOfView(o) || o->shadowMode != 1 ||
                o->drawnSkinned != 0)
                continue;
            const int32_t light = o->zoneLights[r];
            if (!renderFrameLightQualifies(s, light)) continue;
            FrameLight* f = findOrAddFrameLight(&s->frameLights[r], light);
            touched = true;
            append(f, i);
            // At rank 1, an object with lights {2, 7, -1} starts an entry for light 7 in list 1.
            // An object with {7, 3, -1} then joins that entry, although 7 is its first light.
            for (int32_t j = 0; j < worlds(); ++j) {
                const MeshObject* other = s->worldObjects[j];
                if (other == nullptr || other->drawnSkinned != 0) continue;
                if (other->zoneLights[0] == light || other->zoneLights[1] == light || other->zoneLights[2] == light)
                    append(f, j);
            }
        }
        return touched;
    }
    // Added objects bring in their lights only: they are drawn in every pass of one of their lights.
    // Level 0 takes the assignment's near lights of an object without a zone.
    bool addedObjects(int32_t r)
    {
        bool touched = false;
        for (int32_t i = 0; i < addeds(); ++i) {
            const MeshObject* o = s->addedObjects[i];
            // The size test counts only when worldUnder is 0 or more; an object below 0 is
            // considered whatever its radius and zone mark.
            if (o == nullptr || (o->worldUnder >= 0 && smallOutOfView(o))) continue;
            const int32_t light = level == 0 && o->worldUnder < 0 ? o->nearLights[r] : o->zoneLights[r];
            if (!renderFrameLightQualifies(s, light)) continue;
            // No object is appended here, so a light named by added objects alone has an empty
            // world object list.
            findOrAddFrameLight(&s->frameLights[r], light);
            touched = true;
        }
        return touched;
    }
    bool someWorld(bool (*test)(const MeshObject*)) const
    {
        for (int32_t i = 0; i < worlds(); ++i)
            if (s->worldObjects[i] != nullptr && test(s->worldObjects[i])) return true;
        return false;
    }
    // False: the sun was taken for the scene's shadow and the build stops.
    bool sunFallback()
    {
        // One skinned-drawn or faceless world object is enough to put the sun in list 0, whichever
        // rank is being built, and the build goes on.
        if (someWorld([](const MeshObject* o) { return o->drawnSkinned == 1 || o->faceCount == 0; })) {
            findOrAddFrameLight(&s->frameLights[0], LIGHT_SUN);
            return true;
        }
        if (s->sunShadowWanted != 1) return true;
        findOrAddFrameLight(&s->frameLights[0], LIGHT_SUN);
        return false;
    }
    void withoutWorldObjects()
    {
        if (s->dayLightEnabled != 0)
            for (int32_t i = 0; i < addeds(); ++i) {
                const MeshObject* o = s->addedObjects[i];
                if (o != nullptr && objectStatusSunLit(o)) {
                    findOrAddFrameLight(&s->frameLights[0], LIGHT_SUN);
                    break;
                }
            }
        if (s->lightPassEnabled == 0) return;
        for (int32_t i = 0; i < addeds(); ++i) {
            const MeshObject* o = s->addedObjects[i];
            if (o != nullptr && o->nearLights[1] >= 0) findOrAddFrameLight(&s->frameLights[1], o->nearLights[1]);
        }
    }
    // A scene of clones only: its visible lights, the nearest into list 0 while that is empty.
    void clonesOnly()
    {
        if (s->visibleLightCount <= 0 || s->lightPassEnabled == 0 || worlds() > 0 || s->cloneCount <= 0) return;
        const int32_t n = std::min(s->visibleLightCount, SCENE_LIGHTS);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t light = s->visibleLightIndices[k];
            if (listHolds(s->frameLights[2], light) || listHolds(s->frameLights[1], light) ||
                listHolds(s->frameLights[0], light))
                continue;
            // With visible lights 4, 9 and 2 and all lists empty, 4 goes to list 0 and makes its
            // count 1, so 9 and 2 go to list 1. If the sun is already in list 0, all three go to
            // list 1.
            findOrAddFrameLight(&s->frameLights[s->frameLights[0].count == 0 ? 0 : 1], light);
        }
    }
};

}  // namespace

bool renderFrameLightQualifies(const SceneContext* s, int32_t light)
{
    // The sun is tested first because its index is negative and the range test below would turn it
    // away.
    if (light == LIGHT_SUN) return s->dayLightEnabled != 0;
    if (light < 0 || light >= LIGHT_SLOT_COUNT || s->lightPassEnabled == 0 || s->device == nullptr) return false;
    return s->device->lights[light].castsShadows != 0;
}

void renderBuildFrameLights(SceneContext* s, int32_t level, int32_t shadowLevel)
{
    RenderDevice& d = *s->device;
    s->useAssignedLights = d.lightCounter > 0 && shadowLevel > 1 ? 1 : 0;
    if (level == 1) devClearStencil(d);
    // Level 0 clears the stencil for each light's volumes itself.
    if (level != 0) s->stencilCleared = 1;
    Build b{s, level, {}};
    for (int32_t r = 0; r < 3; ++r) {
        // Both scans run before their results are tested; joining the calls with || would skip the
        // added objects' lights whenever a world object had brought one.
        const bool worldTouched = b.worldObjects(r);
        const bool addedTouched = b.addedObjects(r);
        // The sun fallback is tried only with daylight on and a rank where neither scan found a
        // light. The break skips the rest of this rank and the later ones, but clonesOnly still
        // runs.
        if (s->dayLightEnabled != 0 && !worldTouched && !addedTouched && !b.sunFallback()) break;
        if (b.worlds() == 0) b.withoutWorldObjects();
        if (level == 0) devSetState(d, 5, 0);
    }
    b.clonesOnly();
}

void renderFreeFrameLights(SceneContext* s, int32_t rank)
{
    if (rank >= 0 && rank < 3) frameLightListClear(&s->frameLights[rank]);
}

void renderWalkFrameLights(SceneContext* s, int32_t level, const FrameLightPasses& passes)
{
    const Vec3 saved = multiVector;
    const int32_t ranks = level == 1 ? 2 : 3;
    for (int32_t r = 0; r < ranks; ++r) {
        FrameLightList& list = s->frameLights[r];
        // The next link is read after the passes return, so a pass must not free the light being
        // walked.
        for (list.walk = list.first; list.walk != nullptr; list.walk = list.walk->next) {
            for (int32_t i = 0; i < std::clamp(s->worldCount, 0, SCENE_OBJECTS); ++i)
                if (s->worldObjects[i] != nullptr) s->worldObjects[i]->neighbourMark = 0;
            if (passes.shadowMaps != nullptr && !passes.shadowMaps(s, level, r, list.walk, passes.data)) continue;
            if (passes.objectPasses != nullptr) passes.objectPasses(s, level, r, list.walk, passes.data);
        }
        // A light's setup can overwrite the shared vector; it is put back once per rank, not
        // between lights.
        multiVector = saved;
        effectsBroadcastMultiRadius(s);
        renderFreeFrameLights(s, r);
        if (level == 1 && r == 1) renderFreeFrameLights(s, 2);
    }
    devSetState(*s->device, 9, 20);
}
