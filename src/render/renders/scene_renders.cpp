/*
 * Runs one shadowed scene render as a fixed sequence of stages. The hook functions for levels 1 to
 * 3 turn their byte flags into bools and go through one template into renderSceneShadowed, whose
 * set-up result supplies the shadow level, target and view that later stages use. How the opaque
 * pass ends decides whether the frame lights, a reflection branch or nothing more runs before the
 * mirror covers and closing passes.
 */
#include "render/renders/scene_renders.h"

#include "device/render_device.h"
#include "render/renders/closing_passes.h"
#include "render/renders/frame_lights.h"
#include "render/renders/light_shadow_setup.h"
#include "render/renders/mirror_planes.h"
#include "render/renders/mirror_prepass.h"
#include "render/renders/opaque_pass.h"
#include "render/renders/scene_render_setup.h"
#include "render/renders/shadowed_light_pass.h"
#include "scene/scene_context.h"

void renderSceneShadowed(SceneContext* s, int32_t level, const Vec3& eye, const Vec3& target, float width,
                         float height, bool withMirrors, bool shadowsOn, bool withReflections, int32_t shadowLevel)
{
    if (s == nullptr || s->device == nullptr) return;
    const SceneRenderEntry entry = renderSceneSetup(s, level, shadowsOn, shadowLevel);
    renderMirrorPlanesStage(s, eye, target, withMirrors, s->device->sceneTextureBase);
    renderMirrorPrepass(s, level, width, height, withMirrors, withReflections);
    // The view lives in this stack frame, so the light step and the closing passes can use it only
    // until this function returns.
    LightStepView view{entry.target, entry.view};
    switch (renderOpaquePass(s, level, shadowsOn, eye, target)) {
    // This ending draws the mirror covers but skips the closing passes.
    case OpaquePassEnd::RenderDone: renderMirrorCovers(s, level, width, height); return;
    case OpaquePassEnd::ReflectionView: renderReflectionViewBranch(s, level); break;
    case OpaquePassEnd::ClosingPasses: break;
    // The shadow level used here is the one the set-up returned, not the parameter.
    case OpaquePassEnd::FrameLights: renderSceneLightStep(s, level, entry.shadowLevel, view); break;
    }
    renderMirrorCovers(s, level, width, height);
    renderClosingPasses(s, level, view);
}

void renderSceneLightStep(SceneContext* s, int32_t level, int32_t shadowLevel, const LightStepView& view)
{
    renderBuildFrameLights(s, level, shadowLevel);
    FrameLightPasses passes;
    // The callback data pointer is not const, so the const is cast off here; the shadow-map
    // callback casts it back and the view is not written.
    passes.data = const_cast<LightStepView*>(&view);
    passes.shadowMaps = [](SceneContext* sc, int32_t lv, int32_t rank, FrameLight* f, void* data) {
        return renderLightShadowSetup(sc, lv, rank, f, *static_cast<const LightStepView*>(data));
    };
    passes.objectPasses = [](SceneContext* sc, int32_t lv, int32_t rank, FrameLight* f, void*) {
        renderShadowedLightPass(sc, lv, rank, f);
    };
    renderWalkFrameLights(s, level, passes);
}

namespace {

template <int32_t Level>
void levelRender(SceneContext* s, Vec3* eye, Vec3* target, float width, float height, uint8_t mirrors,
                 uint8_t shadows, uint8_t reflections, int32_t shadowLevel)
{
    // The hook takes pointers but the render takes references, so a null eye or target ends the
    // call before either is dereferenced.
    if (eye == nullptr || target == nullptr) return;
    renderSceneShadowed(s, Level, *eye, *target, width, height, mirrors != 0, shadows != 0, reflections != 0,
                        shadowLevel);
}

}  // namespace

void renderSceneLevel1(SceneContext* s, Vec3* eye, Vec3* target, float w, float h, int32_t, uint8_t, uint8_t m,
                       uint8_t sh, uint8_t r, int32_t level)
{
    levelRender<1>(s, eye, target, w, h, m, sh, r, level);
}
void renderSceneLevel2(SceneContext* s, Vec3* eye, Vec3* target, float w, float h, int32_t, uint8_t, uint8_t m,
                       uint8_t sh, uint8_t r, int32_t level)
{
    levelRender<2>(s, eye, target, w, h, m, sh, r, level);
}
void renderSceneLevel3(SceneContext* s, Vec3* eye, Vec3* target, float w, float h, int32_t, uint8_t, uint8_t m,
                       uint8_t sh, uint8_t r, int32_t level)
{
    levelRender<3>(s, eye, target, w, h, m, sh, r, level);
}
