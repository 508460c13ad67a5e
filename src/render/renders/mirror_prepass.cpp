/*
 * Draws the scene reflected about each collected plane and confines the result to the stencil
 * marks of that plane's objects. In mode 0 renderMirrorPrepass draws straight into the frame; in
 * mode 1 it draws into a separate target and leaves a PendingCover in file-level state, which
 * renderMirrorCovers consumes later in the frame. The scene's mirrorPlanes and their object lists
 * must survive between the two calls, because the cover marks the same objects again. Whichever
 * call finishes with a plane empties its list. The pre-pass ends by sending view, reflection and
 * water constants to the effects, even when no plane was drawn.
 */
#include "render/renders/mirror_prepass.h"

#include <algorithm>
#include <iterator>

#include "device/device_options.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/pass_shared.h"
#include "render/passes/material_hooks.h"
#include "render/passes/reflections/mirror_pass.h"
#include "render/passes/reflections/water_prepass.h"
#include "render/renders/scene_render_setup.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/visibility.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// The OPTION_TARGET value for which intoTarget sets its camera back by the device's size instead
// of the target's.
constexpr int32_t BACK_BUFFER = 13;

// Effects that cameraFor sends a new VIEWPROJ when the mirrored drawing moves to the reflection
// target and back.
constexpr int32_t REFLECTION_LIST[] = {
    EFFECT_SCRIPT_AMBIENT,       ROLE_LIGHT_PASS_EFFECT,        ROLE_ENV_MAP_EFFECT,
    ROLE_ENV_MAP_MORPH_EFFECT,   EFFECT_SCRIPT_BUMP_ENVMAP_AMB, EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
    ROLE_LIGHT_PASS_MORPH_EFFECT, ROLE_LIGHT_PASS_EFFECT_A,     EFFECT_SCRIPT_AMBIENT_MORPH,
    ROLE_LIGHT_PASS_MORPH_EFFECT_A,
};
// Wider than REFLECTION_LIST: these get both the view and the reflection matrix once the planes
// are finished.
constexpr int32_t REBROADCAST[] = {
    EFFECT_SCRIPT_AMBIENT,          ROLE_LIGHT_PASS_EFFECT,            ROLE_ENV_MAP_EFFECT,
    ROLE_ENV_MAP_MORPH_EFFECT,      EFFECT_SCRIPT_BUMP_ENVMAP_AMB,     EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB,
    ROLE_LIGHT_PASS_MORPH_EFFECT,   ROLE_LIGHT_PASS_EFFECT_A,          ROLE_LIGHT_PASS_EFFECT_D,
    ROLE_LIGHT_PASS_EFFECT_D_MIX,   EFFECT_SCRIPT_BUMPWO_D_AMB,        EFFECT_SCRIPT_AMBIENT_MORPH,
    ROLE_LIGHT_PASS_MORPH_EFFECT_A, ROLE_LIGHT_PASS_MORPH_EFFECT_D,    ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX,
    EFFECT_SCRIPT_BUMPWO_D_AMB_MORPH,
};
constexpr int32_t WATER_LIST[] = {
    EFFECT_SCRIPT_WATER_AMB_BASIC,      EFFECT_SCRIPT_WATER_BASIC, EFFECT_SCRIPT_WATER_ONE_BASIC,
    EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC, EFFECT_SCRIPT_WATER_AMB_BUMP, EFFECT_SCRIPT_WATER_BUMP,
    EFFECT_SCRIPT_WATER_ONE_BUMP,       EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP,
};
constexpr int32_t WATER_AMBIENT_LIST[] = {EFFECT_SCRIPT_WATER_ONE_BASIC, EFFECT_SCRIPT_WATER_ONE_BUMP,
                                          EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC, EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP};

// Tells whether a slot takes part at a level. Level 3 takes every slot, level 2 leaves out the two
// soft water slots, and level 1 also drops the other two WATER_ONE slots and the two D_MIX slots.
// EFFECT_SCRIPT_WATER_ONE_BASIC, for instance, passes at 3 and 2 and fails at 1.
bool inLevel(int32_t level, int32_t slot)
{
    if (level >= 3) return true;
    const bool soft = slot == EFFECT_SCRIPT_WATER_ONE_SOFT_BASIC || slot == EFFECT_SCRIPT_WATER_ONE_SOFT_BUMP;
    if (level == 2) return !soft;
    return !soft && slot != EFFECT_SCRIPT_WATER_ONE_BASIC && slot != EFFECT_SCRIPT_WATER_ONE_BUMP &&
           slot != ROLE_LIGHT_PASS_EFFECT_D_MIX && slot != ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX;
}

// Mode 1's images wait for the frame's opaque and light passes, which draw the planes' objects
// again and would cover them: the sampling size of each plane's image, laid over the frame by
// renderMirrorCovers.
struct PendingCover {
    bool waiting = false;
    float sw = 0, sh = 0;
};
PendingCover pendingCovers[SCENE_MIRROR_PLANES];
// One past the highest waiting plane, not a tally. It is shared by whichever scenes are drawn, so
// the covers of one pre-pass must be laid before the next pre-pass sets it to 0.
int32_t pendingCoverCount = 0;

struct Prepass {
    SceneContext* s;
    RenderDevice& d;
    int32_t level;
    float width, height;
    // Left out of the brace initialisers where a Prepass is made, so this default applies. It
    // stands for no reflection when the reflection plane is reset.
    Mat4 identity = sv::identity();

    void drawWorld(int32_t i) const
    {
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
    }
    // The plane's visible, unskinned objects write 1 into the stencil where they pass the depth test.
    void markPlane(const MirrorPlane& m) const
    {
        for (const IntListNode* n = m.objects.first; n != nullptr; n = n->next) {
            const int32_t i = n->value;
            const MeshObject* o = i >= 0 && i < SCENE_OBJECTS ? s->worldObjects[i] : nullptr;
            if (o == nullptr || o->zoneMark == 0 || s->worldBoneTrees[i] != nullptr) continue;
            devSetWorld(d, o->worldMatrix);
            setDeviceStates(d, {{4, 5}, {10, 0}, {18, 67}, {9, 19}, {12, 24}, {1, 1}, {1, 17}});
            // Light-mapped objects are marked with their bare geometry. Per-pixel ones go through
            // the ambient effect and its hook table, with identity as the reflection so that the
            // mark falls where the object itself stands.
            if (s->worldObjectLocked[i] == 0) {
                drawWorld(i);
                continue;
            }
            EffectBuffer* e = sceneBuiltinEffect(s, EFFECT_SCRIPT_AMBIENT);
            devSetDrawEffect(d, e);
            devSetHookTable(d, s->drawHookTables[HOOKS_MATERIAL_ALT]);
            devSetState(d, 4, 5);
            if (e != nullptr)
                renderAmbientConstants(s, *e, o, o->worldMatrix, identity,
                                       {s->sceneColour2[0], s->sceneColour2[1], s->sceneColour2[2]});
            drawWorld(i);
            // Unbound at once, because the next object in the list may be light-mapped and must be
            // drawn without this effect.
            devSetDrawEffect(d, nullptr);
            devSetHookTable(d, nullptr);
        }
    }
    void sendView(const int32_t* first, const int32_t* last, bool reflec) const
    {
        for (const int32_t* k = first; k != last; ++k)
            if (inLevel(level, *k))
                if (EffectBuffer* e = sceneBuiltinEffect(s, *k)) {
                    devBufferSetViewProj(*e, "VIEWPROJ");
                    if (reflec) devBufferSetMatrix(*e, "REFLEC", d.reflection.m);
                }
    }
    void viewOnReflectionList() const { sendView(std::begin(REFLECTION_LIST), std::end(REFLECTION_LIST), false); }
    void cameraFor(int32_t vw, int32_t vh) const
    {
        // The viewport follows the target while the projection keeps the device's size, so the
        // image has the frame's proportions. The effects come last, since their VIEWPROJ has to
        // reflect the view and projection set just before.
        devSetViewport(d, 0, 0, vw, vh);
        devSetProjection(d, d.width, d.height);
        devSetView(d, s->sceneView);
        viewOnReflectionList();
    }

    void blackOut() const
    {
        // Marks the objects of all planes in one go and paints black through the marks, so that
        // each mirror starts from black before any mirrored scene is drawn.
        devClearStencil(d);
        devSetReflectionPlane(d, identity);
        for (int32_t k = 0; k < s->mirrorPlaneCount; ++k) markPlane(s->mirrorPlanes[k]);
        setDeviceStates(d, {{6, 0}, {4, 5}, {9, 21}, {12, 26}, {1, 0}});
        devBindStage0(d, WHITE_TEXTURE);
        devQuadRgb(d, 0, 0, width, height, 0, 0, 1, 1, 0, 0, 0);
        // The queued quad must go out before state 9 changes, or it would be drawn under the new
        // value.
        devFlushBatches(d);
        devSetState(d, 9, 20);
    }

    void intoFrame(const MirrorPlane& m, const Mat4& r) const
    {
        setDeviceStates(d, {{6, 0}, {4, 5}, {1, 1}, {9, 70}, {12, 26}, {1, 257}});
        if (level < 3) devSetState(d, 5, 0);
        devSetState(d, 27, 103);
        devBindStage0(d, WHITE_TEXTURE);
        // Drawn at once instead of queued, because the states change straight after it. The
        // reflection plane is still identity here; r is set only for the objects that follow.
        devQuadNow(d, 0, 0, width, height, 0, 0, 1, 1, 0, 0, 0);
        setDeviceStates(d, {{27, 103}, {9, 21}, {12, 26}, {4, 5}, {18, 65}, {10, 0}, {1, 0}, {1, 1}, {1, 259}, {11, 0}});
        devSetReflectionPlane(d, r);
        renderObjectsFrontOfPlane(s, m.plane, r, width, height);
    }

    void intoTarget(int32_t k, const MirrorPlane& m, const Mat4& r) const
    {
        const int32_t t = devOption(d, OPTION_TARGET);
        // Element 1 of the pair is the target drawn into; cover binds element 0 as the texture to
        // sample.
        sceneSetRenderTarget(s, s->waterDetailPair[1]);
        setDeviceStates(d, {{1, 1}, {12, 258}});
        const bool device = s->waterScaling == 0 && t == BACK_BUFFER;
        // The size the image is sampled by later: the device's when it was drawn unscaled for the
        // back buffer, the frame's otherwise.
        const float sw = device ? float(d.width) : width, sh = device ? float(d.height) : height;
        setDeviceStates(d, {{8, 36}, {21, 265}});
        cameraFor(devTargetWidth(d), devTargetHeight(d));
        devSetState(d, 9, 20);
        // The planes share one target, so only the first clears it; clearing for a later plane
        // would wipe images whose covers still wait.
        if (k == 0) devClearAll(d);
        setDeviceStates(d, {{4, 5}, {18, 65}, {10, 0}, {1, 1}, {1, 259}, {11, 0}});
        devSetReflectionPlane(d, r);
        renderObjectsFrontOfPlane(s, m.plane, r, width, height);
        sceneSetRenderTarget(s, t);
        if (t != BACK_BUFFER) cameraFor(devTargetWidth(d), devTargetHeight(d));
        else cameraFor(d.width, d.height);
        // The index check keeps pendingCovers in bounds. A mode other than 0 and 1 draws the image
        // but queues no cover.
        if (s->reflectionEffectMode == 1 && k < SCENE_MIRROR_PLANES) {
            pendingCovers[k] = {true, sw, sh};
            pendingCoverCount = std::max(pendingCoverCount, k + 1);
        }
        if (level < 3) devSetState(d, 27, 103);
        setDeviceStates(d, {{9, 20}, {4, 5}, {18, 65}, {10, 0}, {1, 0}, {1, 1}, {1, 259}, {6, 0}});
    }

    // The reflection image laid over the frame inside the plane's marks, blurred by its rings. The
    // marks are made again over the finished frame, so that they hold where the plane's objects are
    // seen, not what stands in front of them.
    void cover(const MirrorPlane& m, float sw, float sh) const
    {
        // Removes the marks of the plane covered before, so this image stays inside its own plane.
        devClearStencil(d);
        devSetReflectionPlane(d, identity);
        devSetState(d, 1, 259);
        markPlane(m);
        devFlushBatches(d);
        setDeviceStates(d, {{11, 0}, {6, 1}, {4, 5}, {1, level >= 3 ? 0 : 1}, {9, 21}, {12, 26}});
        if (level >= 3) {
            devSetState(d, 5, 1);
        } else {
            devSetState(d, 5, 0);
            devSetState(d, 27, 103);
        }
        devBindStage0(d, s->waterDetailPair[0]);
        EffectBuffer* blur = m.blurCount >= 1 ? sceneBuiltinEffect(s, EFFECT_SCRIPT_SHADER_DOF) : nullptr;
        if (blur != nullptr) {
            const int32_t rings = std::min(m.blurCount, MAX_BLUR_RINGS);
            // The last component is the weight of one ring: a blurCount of 4, if under the cap,
            // gives 0.25. A count of 0 leaves blur null and the image sharp.
            devBufferSetVector4f(*blur, "PARAMS", 0.0f, m.blurStep, 1.0f, 1.0f / float(rings));
            devSetQuadEffect(d, blur);
        }
        // The texture range is the part of the image the frame fills: a frame 960 wide over an
        // image 1280 wide samples 0 to 0.75. A size of 0 falls back to the full range instead of
        // dividing by it.
        devQuad(d, 0, 0, width, height, 0, 0, sw > 0 ? width / sw : 1.0f, sh > 0 ? height / sh : 1.0f, 1, 1, 1, 1);
        // Flushed while the blur effect is still set, since the quad is only queued until then.
        devFlushBatches(d);
        if (blur != nullptr) devSetQuadEffect(d, nullptr);
    }

    void planes() const
    {
        // Has to come before the loop: run later, it would black out planes already drawn into the
        // frame.
        if (s->reflectionEffectMode == 0) blackOut();
        for (int32_t k = 0; k < s->mirrorPlaneCount; ++k) {
            const MirrorPlane& m = s->mirrorPlanes[k];
            for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i)
                if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
            // Marks must be this plane's alone, and identity makes markPlane draw its objects
            // unreflected.
            devClearStencil(d);
            devSetReflectionPlane(d, identity);
            // The neighbour marks were cleared just above and start again from the first object on
            // this plane, so those of the previous plane do not add up.
            if (s->worldCount > 0 && m.objects.first != nullptr) sceneMarkNeighbourZones(s, -1, m.objects.first->value, 0, 2);
            markPlane(m);
            devFlushBatches(d);
            Mat4 r = sv::identity();
            mat4SetReflection(r, m.plane.a, m.plane.b, m.plane.c, m.plane.d);
            if (s->reflectionEffectMode == 0) intoFrame(m, r);
            else intoTarget(k, m, r);
            devSetReflectionPlane(d, identity);
            if (level < 3) devSetState(d, 27, 103);
            setDeviceStates(d, {{1, 1}, {11, 0}});
            renderTargetPreset(s);
        }
        devSetReflectionPlane(d, identity);
        devSetState(d, 9, 20);
    }

    void waterConstants() const
    {
        const Vec3 scale = s->waterAspect;
        const float w = float(d.width);
        // Widens the horizontal scale by the viewport's left offset. With w 1280, offset 64 and
        // scale.x 1 this gives (1280 + 128) * 0.5 / 1280 = 0.55; with offset 0 it is 0.5, the same
        // as the other branch. The w check avoids a division by zero.
        const float x = devIsBackBufferTarget(d) && w > 0 ? (w + 2.0f * d.viewport.TopLeftX) * scale.x * 0.5f / w
                                                         : 0.5f * scale.x;
        const Vec3 v{x, -0.5f * scale.y, scale.z};
        for (int32_t k : WATER_LIST)
            if (inLevel(level, k))
                if (EffectBuffer* e = sceneBuiltinEffect(s, k)) {
                    devBufferSetVector4(*e, "PARAMS3", s->waterValues + 8);
                    devBufferSetVector4(*e, "PARAMS2", s->waterValues + 4);
                    devBufferSetVector4(*e, "PARAMS", s->waterValues);
                    devBufferSetVector(*e, "SCALE", v);
                    devBufferSetViewProj(*e, "VIEWPROJ");
                }
        // Level 1 sends no ambient colour, level 2 sends it to two of these effects and level 3 to
        // all four.
        for (int32_t k : WATER_AMBIENT_LIST)
            if (level >= 2 && inLevel(level, k))
                if (EffectBuffer* e = sceneBuiltinEffect(s, k))
                    devBufferSetVector(*e, "Ambient", {s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]});
    }
};

}  // namespace

void renderMirrorPrepass(SceneContext* s, int32_t level, float width, float height, bool withMirrors,
                         bool withReflections)
{
    if (s == nullptr || s->device == nullptr) return;
    Prepass p{s, *s->device, level, width, height};
    pendingCoverCount = 0;
    // A scene already drawn reflected gets no mirrors of its own, and without a stencil there is
    // nothing to confine them. When this is skipped, the loop below still empties the lists.
    if (withMirrors && withReflections && s->reflectionPlaneFlag == 0 && p.d.stencilEnabled != 0) p.planes();
    // The lists of planes whose image waits for renderMirrorCovers are emptied there.
    for (int32_t k = 0; k < std::min(s->mirrorPlaneCount, SCENE_MIRROR_PLANES); ++k)
        if (k >= pendingCoverCount || !pendingCovers[k].waiting) listFreeAllNodes(s->mirrorPlanes[k].objects);
    p.sendView(std::begin(REBROADCAST), std::end(REBROADCAST), true);
    if (s->waterEffect[0] != 0) p.waterConstants();
}

void renderMirrorCovers(SceneContext* s, int32_t level, float width, float height)
{
    if (s == nullptr || s->device == nullptr) return;
    const int32_t count = std::min(pendingCoverCount, std::min(s->mirrorPlaneCount, SCENE_MIRROR_PLANES));
    Prepass p{s, *s->device, level, width, height};
    bool drew = false;
    for (int32_t k = 0; k < count; ++k) {
        if (!pendingCovers[k].waiting) continue;
        p.cover(s->mirrorPlanes[k], pendingCovers[k].sw, pendingCovers[k].sh);
        drew = true;
    }
    // Runs to pendingCoverCount, not count, so a waiting entry is reset even when the scene now
    // has fewer planes than the pre-pass saw.
    for (int32_t k = 0; k < pendingCoverCount; ++k) {
        if (pendingCovers[k].waiting && k < SCENE_MIRROR_PLANES) listFreeAllNodes(s->mirrorPlanes[k].objects);
        pendingCovers[k] = PendingCover{};
    }
    pendingCoverCount = 0;
    // With no cover laid, no state was touched and there is nothing to put back.
    if (!drew) return;
    setDeviceStates(p.d, {{9, 20}, {4, 5}, {18, 65}, {10, 0}, {1, 0}, {1, 1}, {1, 259}, {6, 0}, {11, 0}});
    renderTargetPreset(s);
}
