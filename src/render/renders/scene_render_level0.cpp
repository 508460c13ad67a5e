/*
 * Draws one whole frame at lighting level 0 by running the shared stages in a fixed order over one
 * SceneContext. The result of the opaque pass decides whether the frame ends early, goes through
 * the reflection branch or walks the frame lights. That walk knows nothing of stencil volumes
 * itself: it calls two function pointers per light, and the small adapters here connect them to
 * the volume and object passes. The eye position reaches the adapters through an untyped data
 * pointer.
 */
#include "render/renders/scene_render_level0.h"

#include <algorithm>

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"
#include "render/renders/closing_passes.h"
#include "render/renders/frame_lights.h"
#include "render/renders/mirror_planes.h"
#include "render/renders/mirror_prepass.h"
#include "render/renders/opaque_pass.h"
#include "render/renders/scene_render_setup.h"
#include "render/renders/shadow_volumes.h"
#include "render/renders/shadowed_light_pass.h"
#include "scene/scene_context.h"

namespace {

// The walk passes its data pointer through unchanged, so it must point to a Vec3 here. The
// returned bool decides whether the light's object passes run.
bool volumesOfLight(SceneContext* s, int32_t, int32_t rank, FrameLight* light, void* eye)
{
    return renderLightShadowVolumes(s, light->light, rank, *static_cast<const Vec3*>(eye));
}

void objectPassesOfLight(SceneContext* s, int32_t, int32_t rank, FrameLight* light, void*)
{
    renderShadowedLightPass(s, 0, rank, light);
}

void clearNeighbourMarks(SceneContext* s)
{
    for (int32_t i = 0; i < std::clamp(s->worldCount, 0, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
}

}  // namespace

void renderWalkFrameLightsLevel0(SceneContext* s, const FrameLightPasses& passes)
{
    for (int32_t r = 2; r >= 0; --r) {
        FrameLightList& list = s->frameLights[r];
        // The cursor lives in the list itself, and next is read only after both passes have run,
        // so a light must stay linked until its rank is finished.
        for (list.walk = list.first; list.walk != nullptr; list.walk = list.walk->next) {
            // A null shadowMaps pointer counts as nothing drawn, which skips objectPasses too.
            const bool drew = passes.shadowMaps != nullptr && passes.shadowMaps(s, 0, r, list.walk, passes.data);
            clearNeighbourMarks(s);
            // A light that cast no volume is left to the unshadowed passes.
            if (drew && passes.objectPasses != nullptr) passes.objectPasses(s, 0, r, list.walk, passes.data);
        }
        renderFreeFrameLights(s, r);
    }
    devSetState(*s->device, 9, 20);
}

void renderSceneLevel0Frame(SceneContext* s, const Vec3& eye, const Vec3& target, float width, float height,
                            bool withMirrors, bool shadowsOn, bool withReflections, int32_t shadowLevel)
{
    if (s == nullptr || s->device == nullptr) return;
    RenderDevice& d = *s->device;
    renderSceneSetup(s, 0, shadowsOn, shadowLevel);
    renderMirrorPlanesStage(s, eye, target, withMirrors, d.sceneTextureBase, true);
    renderMirrorPrepass(s, 0, width, height, withMirrors, withReflections);
    switch (renderOpaquePass(s, 0, shadowsOn, eye, target)) {
    case OpaquePassEnd::RenderDone: renderMirrorCovers(s, 0, width, height); return;
    case OpaquePassEnd::ReflectionView: renderReflectionViewBranch(s, 0); break;
    case OpaquePassEnd::ClosingPasses: break;
    case OpaquePassEnd::FrameLights: {
        renderBuildFrameLights(s, 0, shadowLevel);
        // The data pointer is not const, so it gets a local copy of the eye, which outlives the
        // walk.
        Vec3 at = eye;
        FrameLightPasses passes;
        passes.shadowMaps = volumesOfLight;
        passes.objectPasses = objectPassesOfLight;
        passes.data = &at;
        renderWalkFrameLightsLevel0(s, passes);
        break;
    }
    }
    renderMirrorCovers(s, 0, width, height);
    // No shadow map moved the target or the view: level 0's closing passes make no return.
    renderClosingPasses(s, 0, LightStepView{});
}

void renderSceneLevel0(SceneContext* s, Vec3* eye, Vec3* target, float w, float h, int32_t, uint8_t, uint8_t m,
                       uint8_t sh, uint8_t r, int32_t level)
{
    if (eye == nullptr || target == nullptr) return;
    renderSceneLevel0Frame(s, *eye, *target, w, h, m != 0, sh != 0, r != 0, level);
}
