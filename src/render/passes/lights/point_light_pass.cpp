/*
 * Draws one light's contribution over the lit scene: world objects first, then added objects, the
 * linked secondary scenes' objects, clones and bone-tree objects. A Pass value is built per call
 * and its run method drives everything. It fixes the light's position, range and level, lets a
 * shadow or reflection stage mark the objects in reach and select the effects, sends the
 * constants, then draws. The stages talk through cells on the scene and its objects, above all
 * neighbourMark, stencilCleared and the selected light column, so their order matters. The
 * ordinary form may cast shadows by stencil volumes or by maps, while the reflection form skips
 * that work.
 */
#include "render/passes/lights/point_light_pass.h"

#include <algorithm>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/broadcasts.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/light_pass_steps.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/shadows/light_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

using namespace shadowpass;
using namespace lightpass;

namespace {

// State of a single pass. The entry points fill the first members by position, so their order must
// match those initialisers, and run computes lp, range, attenuation and level before any stage
// reads them. A nonzero result means that the shadow stage drew something, and shadowedStage picks
// its device states by it.
struct Pass {
    SceneContext* s;
    RenderDevice& d;
    int32_t light;
    bool shadows;
    LightPassKind kind;
    Vec3 direction;
    int32_t texture;
    Vec3 lp;
    float range = 0, attenuation = 0;
    int32_t level = 0;
    int32_t result = 0;
    // The reflection form: no shadows, REFLEC the device's reflection, secondary scenes and clones
    // only when asked.
    bool reflection = false;
    bool secondaries = true;
    bool clones = true;

    bool point() const { return kind == LightPassKind::Point; }
    bool spotMap() const { return kind == LightPassKind::SpotMap; }
    EffectBuffer* slot(int32_t k) const { return sceneBuiltinEffect(s, k); }

    // Visible, near the view, casting, present, not out of shadows.
    static bool candidate(const SceneContext* os, int32_t j, const MeshObject* o)
    {
        // neighbourMark is not looked at here, so the test can be used to compute that mark.
        return o->zoneMark != 0 && o->nearView != 0 && o->shadowMode != 0 && addedPresent(os, j) && !noShadow(o);
    }
    bool reachedAdded(const MeshObject* o) const
    {
        // The bounding sphere counts, not just the centre: with range 10 and radius 2 an object
        // 11.5 away is reached. The second comparison decides the answer only for a negative
        // radius.
        const float dist = distanceTo(o, lp);
        return dist < range + o->boundingRadius || dist < range;
    }
    void markAdded(SceneContext* os) const
    {
        // Overwrites the mark of each object present, so marks left by an earlier light do not
        // survive. For the pass's own scene reach replaces these marks again with a tighter test;
        // for secondary scenes they are the ones that secondaryAdded reads.
        for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j)
            if (MeshObject* o = os->addedObjects[j]) o->neighbourMark = candidate(os, j, o) && reachedAdded(o);
    }
    void forEachRecord(auto fn) const
    {
        // A secondary scene does not walk records of its own, which keeps the passes from nesting.
        // For the others the callback runs between enterRecord and leaveRecord, so a return inside
        // a callback ends only that record's turn and the bracket is still closed.
        if (s->isSecondary) return;
        for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next)
            if (SecondaryScene* q = n->value; q != nullptr && q->scene != nullptr) {
                enterRecord(s, q);
                fn(q, q->scene);
                leaveRecord(s);
            }
    }
    void setLevelCell(int32_t level) const
    {
        // The level is written into the registered scenes as well, so that draws made through
        // another scene during this pass find the same value. run uses this both for the override
        // and for putting the old level back.
        s->lightingLevelCopyB = level;
        if (!s->isSecondary) forEachRegisteredScene(s, [&](SceneContext* o) { o->lightingLevelCopyB = level; });
    }

    // The spot-map pass's projection from the light along its direction, shadows or not.
    void spotMapProjection() const
    {
        // The target and camera matrix are read before anything changes, because both are put back
        // at the end. The light's view and the 135 degree field have to be on the device while
        // effectsSetSpotMapMatrix runs.
        const int32_t target = devOption(d, 74);
        const Mat4 c = cameraMatrix(s);
        Mat4 v;
        mat4Identity(v);
        mat4ViewFromDir(v, lp, direction, 0.0f);
        devSetFov(d, 135.0f);
        devSetView(d, v);
        effectsSetSpotMapMatrix(s, lp);
        sceneSetRenderTarget(s, target);
        devSetView(d, c);
    }

    void mapStage()
    {
        // Runs for levels 1 to 3. Level 1 turns the maps into stencil marks, while 2 and 3 bind
        // the maps as textures for the lit draws, with 3 choosing the soft columns. The target and
        // camera matrix are saved first because drawing the maps changes them.
        const int32_t target = devOption(d, 74);
        devSetState(d, 18, 65);
        devSetState(d, 21, 265);
        const Mat4 c = cameraMatrix(s);
        renderSelectReceivers(s, point() ? RECEIVERS_FOUR : RECEIVERS_SPOT);
        // The probe target replaces the four separate face textures with one composed texture. It
        // is used for a point light above level 1 and only when the scene has such a target; 0
        // means the faces are bound one by one.
        const int32_t probe = point() && level > 1 ? s->fourtyProbeTarget : 0;
        if (point()) {
            // The probe needs its own angle and aspect while the faces are drawn. Both cells are
            // set back after the loop whether or not a probe was used, so later face draws start
            // from fourtyFaceAngle and 1.
            if (probe != 0) {
                s->fourtyAngle = 120.0f;
                s->fourtyAspect = 0.8f;
            }
            // The four faces are drawn regardless of what an earlier one returned, and one nonzero
            // answer is enough to set result.
            for (int32_t k = 0; k < 4; ++k)
                if (renderPointLightFaceMap(s, k, c, light, sv::unit(FACE_MAP_DIRECTIONS[k]), target) != 0) result = 1;
            s->fourtyAngle = fourtyFaceAngle;
            s->fourtyAspect = 1.0f;
            if (probe != 0) composeProbe(s, probe);
        } else {
            result = renderSpotShadowMap(s, c, light, direction, target, spotMap() ? 1 : 0);
        }
        sceneSetRenderTarget(s, target);
        devSetView(d, c);
        if (level == 1) {
            // stencilCleared lets lights share one clear. It is set here and dropped to 0 once a
            // light has produced shadows, so a light that drew nothing spares the next one the
            // clear.
            if (s->stencilCleared == 0) devClearStencil(d);
            s->stencilCleared = 1;
            // With no caster drawn there is nothing to mark, and the marks are skipped. A point
            // light hands over its fourth face direction, since it has no direction of its own.
            if (result != 0)
                renderShadowStencilMarks(s, c, light, point() ? sv::unit(FACE_MAP_DIRECTIONS[3]) : direction, target);
            if (spotMap()) renderSelectLightColumn(s, LIGHT_COLUMN_SPM);
        } else {
            devSetHookTable(d, nullptr);
            if (probe != 0) {
                devBindStage0(d, devSecondaryIndex(probe));
            } else {
                // The point light's four maps lie in consecutive targets counted downwards: if
                // shadowMapTarget is 12, stages 0 to 3 get 12, 11, 10 and 9. A spot light needs
                // stage 0 alone, which leaves stage 1 free for the projected texture.
                devBindStage0(d, s->shadowMapTarget);
                if (point()) {
                    devBindStage1(d, s->shadowMapTarget - 1);
                    devBindStage2(d, s->shadowMapTarget - 2);
                    devBindStage3(d, s->shadowMapTarget - 3);
                }
            }
            const bool soft = level == 3;
            renderSelectLightColumn(s, point()       ? (soft ? LIGHT_COLUMN_FOURTY_SOFT : LIGHT_COLUMN_FOURTY)
                                       : spotMap() ? (soft ? LIGHT_COLUMN_SPOTM_SOFT : LIGHT_COLUMN_SPOTM)
                                                   : (soft ? LIGHT_COLUMN_SPOT_SOFT : LIGHT_COLUMN_SPOT));
        }
        renderSelectReceivers(s, RECEIVERS_ONE);
    }

    // Level 0: the stencil volumes (only shadowOnlyObject's when it is set).
    void volumeStage()
    {
        // The volumes go straight into the stencil buffer, so the buffer must be cleared before
        // the first one unless the flag says that it already is. Marks are rebuilt on the way, and
        // result reports whether shadows were drawn.
        bool drawn = false;
        devSetDrawEffect(d, nullptr);
        if (s->stencilCleared == 0) devClearStencil(d);
        s->stencilCleared = 1;
        for (auto [kind, value] : {std::pair{11, 1}, {1, 1}, {4, 5}}) devSetState(d, kind, value);
        const int32_t only = s->shadowOnlyObject;
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = s->addedObjects[j];
            if (o == nullptr) continue;
            // The mark is zeroed before the tests, so an object that is skipped for any reason
            // below does not keep a mark from an earlier light.
            o->neighbourMark = 0;
            if (!candidate(s, j, o) || (only >= 0 && j != only)) continue;
            // The pose goes into the buffers before the volume is drawn, so that the shadow
            // follows the current morph state.
            renderSetMorphKeys(s, j);
            const float dist = distanceTo(o, lp);
            if (dist >= range + o->boundingRadius && dist >= range) continue;
            o->neighbourMark = 1;
            drawn = true;
            drawAddedVolume(s, s, j, light, false);
        }
        // A secondary scene, or a pass limited to one object, stops at the added objects: clones,
        // linked scenes and bone-tree objects cast no volumes then.
        if (s->isSecondary || only >= 0) {
            result = drawn;
        } else {
            // Both distances must be exceeded, so the limit is the larger of radius + 4 and 6,
            // whatever the light's range. Radius 1 gives max(5, 6) = 6, and radius 5 gives 9.
            auto far = [&](const MeshObject* o) { return distanceTo(o, lp) >= o->boundingRadius + 4.0f && distanceTo(o, lp) >= 6.0f; };
            forEachRecord([&](SecondaryScene* q, SceneContext* os) {
                for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
                    MeshObject* o = os->addedObjects[j];
                    if (o == nullptr || o->zoneMark == 0 || o->shadowMode == 0 || !addedPresent(os, j) || noShadow(o))
                        continue;
                    renderSetMorphKeys(os, j);
                    // The saved placement has to be back on the object before far measures it and
                    // before its volume is drawn.
                    restoreSavedPlacement(q, j, true);
                    if (far(o)) continue;
                    drawn = true;
                    drawAddedVolume(s, os, j, light, true);
                }
            });
            // The clones cast their volumes whatever the added objects drew: no short-circuit.
            const bool clones = renderClonesShadowVolumes(s, light, 12.0f, s);
            result = drawn || clones;
            auto skinned = [&](SceneContext* os, SecondaryScene* q) {
                for (int32_t j = 0; j < os->worldCount && j < SCENE_OBJECTS; ++j) {
                    MeshObject* o = os->worldObjects[j];
                    if (o == nullptr || os->worldBoneTrees[j] == nullptr || !worldPresent(os, j)) continue;
                    if (q != nullptr) restoreSavedPlacement(q, j, false);
                    // worldUnder is looked up in the pass's own scene even when the object belongs
                    // to a linked one. An object standing on a world object that is not near the
                    // view is skipped; a negative index skips this test.
                    const MeshObject* h = o->worldUnder >= 0 ? world(s, o->worldUnder) : nullptr;
                    if ((h != nullptr && h->nearView == 0) || far(o)) continue;
                    devSetWorld(d, o->worldMatrix);
                    renderSkinnedObject(os, light, j, o->worldUnder, position(o), 2, 0, s);
                }
            };
            skinned(s, nullptr);
            forEachRecord([&](SecondaryScene* q, SceneContext* os) {
                // The record's view must be applied before its clones and bone-tree objects are
                // drawn. Clones here can only raise result, never lower what the pass's own scene
                // has set.
                secondarySceneApplyView(q);
                if (renderClonesShadowVolumes(os, light, 12.0f, s)) result = 1;
                skinned(os, q);
            });
        }
        if (result != 0) s->stencilCleared = 0;
        if (spotMap()) renderSelectLightColumn(s, LIGHT_COLUMN_SPM);
    }

    void unshadowed()
    {
        // Sets up the states and the column that the shadow stages would otherwise have left
        // behind. At level 0 the stencil is still cleared if needed, so marks of an earlier light
        // cannot affect this one.
        if (spotMap()) {
            devSetHookTable(d, nullptr);
            for (auto [kind, value] : {std::pair{18, 65}, {21, 265}, {11, 1}, {1, 1}}) devSetState(d, kind, value);
        }
        if (level == 0) {
            if (s->stencilCleared == 0) devClearStencil(d);
            s->stencilCleared = 1;
        }
        devSetState(d, 1, 1);
        devSetState(d, 4, 5);
        markAdded(s);
        renderSelectLightColumn(s, spotMap() ? LIGHT_COLUMN_SPM : LIGHT_COLUMN_BASIC);
        result = 0;
    }

    void reach()
    {
        // Must come after the shadow stages, because they use neighbourMark for casters and this
        // gives it a new meaning: which objects receive the light. Secondary scenes keep the
        // caster test.
        forEachRecord([&](SecondaryScene*, SceneContext* os) { markAdded(os); });
        if (spotMap()) {
            devSetState(d, 4, 1);
            devSetState(d, 4, 5);
        }
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (MeshObject* o = s->worldObjects[i]) {
                o->neighbourMark = 0;
                if (sceneWaterReflections(s) && o->planeCount >= 1) continue;
                // World objects are held to half the range and added ones to 0.8 of it, each plus
                // the radius. With range 10 and radius 1 a world object must be nearer than 6 and
                // an added one nearer than 9. Objects with planes stay unmarked while water
                // reflections are on.
                o->neighbourMark = distanceTo(o, lp) < 0.5f * range + o->boundingRadius;
            }
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
            if (MeshObject* o = s->addedObjects[j])
                o->neighbourMark = o->zoneMark != 0 && s->objectFlagsA[j] == 1 &&
                                   distanceTo(o, lp) < 0.8f * range + o->boundingRadius;
    }

    // Back faces, or front faces in a mirror's reflection.
    int32_t litCull() const { return reflection ? 4 : 5; }

    // The reflection form's stage in place of the zones, shadows and reach: the added objects the
    // light reaches and the light's column; world objects keep the mirror's zone marks.
    void reflectionStage()
    {
        // Replaces shadowedStage for mirrors. The spot-map form marks added objects by 0.8 of the
        // range without asking whether they cast, while the point form uses markAdded with the
        // full range.
        if (spotMap()) {
            spotMapProjection();
            devSetHookTable(d, nullptr);
            for (auto [kind, value] : {std::pair{18, 65}, {21, 265}, {1, 1}, {1, 1}, {4, 5}}) devSetState(d, kind, value);
            renderSelectLightColumn(s, LIGHT_COLUMN_SPM);
            for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j)
                if (MeshObject* o = s->addedObjects[j])
                    o->neighbourMark = o->zoneMark != 0 && distanceTo(o, lp) < 0.8f * range + o->boundingRadius;
        } else {
            markAdded(s);
            renderSelectLightColumn(s, LIGHT_COLUMN_BASIC);
        }
        if (secondaries) forEachRecord([&](SecondaryScene*, SceneContext* os) { markAdded(os); });
        if (spotMap()) {
            // spotMapProjection leaves the camera matrix on the device, so the scene view is set
            // again before the constants are sent.
            devSetView(d, s->sceneView);
            devSetState(d, 4, 1);
            devSetState(d, 4, 4);
        } else {
            devSetState(d, 4, 5);
        }
        devSetState(d, 1, 1);
    }

    void lightConstants() const
    {
        // Despite its name the matrix holds the device's reflection in the reflection form, and
        // the identity otherwise. VIEWPROJ is taken at this moment, so the view and the light
        // column must already be set.
        Mat4 identity;
        mat4Identity(identity);
        if (reflection) identity = d.reflection;
        const int32_t roles[6] = {ROLE_LIGHT_PASS_EFFECT,       point() ? ROLE_LIGHT_PASS_EFFECT_A : -1,
                                  ROLE_LIGHT_PASS_EFFECT_D,     ROLE_LIGHT_PASS_MORPH_EFFECT,
                                  point() ? ROLE_LIGHT_PASS_MORPH_EFFECT_A : -1, ROLE_LIGHT_PASS_MORPH_EFFECT_D};
        for (int32_t role : roles)
            if (EffectBuffer* e = slot(role)) {
                devBufferSetViewProj(*e, "VIEWPROJ");
                devBufferSetMatrix(*e, "REFLEC", identity.m);
            }
        // A range of 10 gives the vector (10, 7, 1/3). It is computed once and shared by the plain
        // effect, its morph twin and the spot contexts.
        const Vec3 rangeVector = lightRangeVector(range);
        for (int32_t role : {ROLE_LIGHT_PASS_EFFECT, ROLE_LIGHT_PASS_MORPH_EFFECT})
            if (EffectBuffer* e = slot(role)) renderSendLightBlock(*e, d.lights[light], rangeVector);
        effectsSetLightConstants(s, light);
        if (spotMap()) markSpotContexts(identity, rangeVector);
    }

    // The script effects that are an object's spot contexts get the light's constants too.
    void markSpotContexts(const Mat4& identity, const Vec3& rangeVector) const
    {
        // Marking first and sending afterwards means that an effect shared by many objects gets
        // its constants once. The old marks are cleared first, since they live on the effects and
        // outlast a pass. A context that is not among registeredEffects is not served here.
        for (EffectBuffer* e : s->registeredEffects)
            if (e != nullptr) e->spotContextMark = 0;
        auto mark = [&](const MeshObject* o) {
            for (ObjectEffectSlot k : {OBJECT_EFFECT_LIGHT_SPOT_MAPPING, OBJECT_EFFECT_LIGHT_SHADOW_SPOT})
                if (EffectBuffer* c = objectEffect(o, k))
                    for (EffectBuffer* e : s->registeredEffects)
                        if (e == c) e->spotContextMark = 1;
        };
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) mark(s->worldObjects[i]);
        for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) mark(s->addedObjects[j]);
        for (EffectBuffer* e : s->registeredEffects)
            if (e != nullptr && e->spotContextMark != 0) {
                devBufferSetViewProj(*e, "VIEWPROJ");
                devBufferSetMatrix(*e, "REFLEC", identity.m);
                devBufferSetVector(*e, "MULTI", multiVector);
                renderSendLightBlock(*e, d.lights[light], rangeVector);
            }
    }

    // The effect of a lit draw: the light-pass selection or the record's context for this pass.
    EffectBuffer* litEffect(const MeshObject* record, bool morph) const
    {
        // The column selected earlier decides which context wins: while the selection is still the
        // base effect the record's plain light context applies, and once a shadow column is
        // selected its shadow context does. The columns therefore have to be chosen before any lit
        // draw.
        const int32_t base = spotMap() ? EFFECT_SCRIPT_BUMPWO_SPM : EFFECT_SCRIPT_BUMPWO_BASIC;
        const int32_t baseContext = spotMap() ? OBJECT_EFFECT_LIGHT_SPOT_MAPPING : OBJECT_EFFECT_LIGHT;
        const int32_t shadowContext = point()     ? OBJECT_EFFECT_LIGHT_SHADOW_FOURTY
                                      : spotMap() ? OBJECT_EFFECT_LIGHT_SHADOW_SPOT
                                                  : OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT;
        return renderLightContextEffect(s, record, morph, base, baseContext, shadowContext);
    }
    void params(EffectBuffer& e, const MeshObject* o) const
    {
        const bool clone = s->currentClone >= 0;
        devBufferSetMatrix(e, "WORLD", o->worldMatrix.m);
        devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
        devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
    }
    void projected() const
    {
        if (spotMap()) devBindStage1(d, texture);
    }

    void litWorld() const
    {
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->worldObjects[i];
            // Objects with a bone tree are left to skinnedLit, otherwise they would be lit twice.
            if (o == nullptr || o->neighbourMark == 0 || s->worldBoneTrees[i] != nullptr) continue;
            EffectBuffer* e = litEffect(o, false);
            // Mirrored spot maps ignore the choice made by litEffect: they take the object's plain
            // light context, or the selection if it has none. State 4 keeps the value
            // reflectionStage gave it.
            if (reflection && spotMap()) {
                e = objectEffect(o, OBJECT_EFFECT_LIGHT);
                if (e == nullptr) e = slot(ROLE_LIGHT_PASS_EFFECT);
            }
            devSetDrawEffect(d, e);
            if (!(reflection && spotMap())) devSetState(d, 4, litCull());
            if (e != nullptr) params(*e, o);
            devSetGeometry(d, s->worldObjectLocked[i] != 0 ? s->worldBuffers[i] : s->worldShadowBuffers[i]);
            projected();
            devDrawBuffer(d);
        }
    }

    // Phase of an added object: 2 environment-mapped, + 1 morphing; -1 an only-shadows object.
    int32_t phaseOf(SceneContext* os, int32_t j, const MeshObject* o, bool onlyShadows) const
    {
        // The -1 equals none of the phases 0 to 3, so such an object is never drawn by the phase
        // loops. An object that is both environment-mapped and morphing gets 2 + 1 = 3.
        if (onlyShadows && s->onlyShadowsHonoured != 0 && o->onlyShadow == 1) return -1;
        return (o->envMapped != 0 ? 2 : 0) + (countObjectMorphKeys(os, j) > 0 ? 1 : 0);
    }
    bool litAddedCandidate(SceneContext* os, int32_t j, const MeshObject* o, int32_t phase, bool onlyShadows) const
    {
        // The light stops mattering where its falloff reaches the threshold, but never beyond its
        // range. With a threshold of 1, an attenuation of 0.25 and range 10 the limit is min(4,
        // 10) = 4 plus the radius. Zero attenuation falls back to the range, which avoids the
        // division.
        const float m = std::min(attenuation != 0.0f ? s->lightDrawThreshold / attenuation : range, range);
        return o->nearView != 0 && o->neighbourMark != 0 && (o->renderFlags0 & 4) == 0 &&
               phaseOf(os, j, o, onlyShadows) == phase &&
               (reflection || vec3Length(sv::sub(o->position, lp)) < m + o->boundingRadius);
    }
    // One added object of `os` drawn per material group.
    void litAdded(SceneContext* os, int32_t j, MeshObject* o, SecondaryScene* q) const
    {
        EffectBuffer* buffer = os->addedBuffers[j];
        if (buffer == nullptr) return;
        // The mirror form leaves before the groups are numbered, so it has no group marks to
        // clear.
        if (reflection) {
            litAddedWhole(os, j, o, q, buffer);
            return;
        }
        const EffectGroupNumbers groups(os, buffer);
        const bool morph = countObjectMorphKeys(os, j) > 0;
        for (int32_t g = 0; g < groups.count; ++g) {
            // The record only supplies the effect contexts of this group. Matrix, parameters and
            // morph blend still come from the object itself.
            const MeshObject* record = sceneEffectForTexture(os, o, groups.entries[g]);
            devSetGroupFilter(d, g == 0 ? -1 : g);
            renderSetMorphKeys(os, j);
            // Restored for each group and ahead of params, which reads the object's world matrix.
            if (q != nullptr) restoreSavedPlacement(q, j, true);
            EffectBuffer* e = litEffect(record, morph);
            devSetDrawEffect(d, e);
            if (e != nullptr) {
                params(*e, o);
                if (morph) devBufferSetFloat(*e, "Interpolant", o->morphBlend);
            }
            devSetGeometry(d, buffer);
            projected();
            devDrawBuffer(d);
            // The morph effect must not stay selected for the next group or object, so the plain
            // light-pass effect goes back on the device.
            if (morph) devSetDrawEffect(d, sceneBuiltinEffect(os, ROLE_LIGHT_PASS_EFFECT));
        }
        // The filter returns to -1 so that later draws are not limited to the last group, and the
        // marks made while numbering the groups are cleared from the buffer.
        devSetGroupFilter(d, -1);
        sceneClearEffectGroupMarks(os, buffer);
    }

    // The reflection form's draw of an added object: one draw with its own context or the selection.
    void litAddedWhole(SceneContext* os, int32_t j, MeshObject* o, SecondaryScene* q, EffectBuffer* buffer) const
    {
        // Keeps the order pose, placement, effect, parameters, so WORLD is sent from the restored
        // placement.
        const bool morph = countObjectMorphKeys(os, j) > 0;
        renderSetMorphKeys(os, j);
        if (q != nullptr) restoreSavedPlacement(q, j, true);
        EffectBuffer* e = litEffect(o, morph);
        devSetDrawEffect(d, e);
        if (e != nullptr) {
            params(*e, o);
            if (morph) devBufferSetFloat(*e, "Interpolant", o->morphBlend);
        }
        devSetGeometry(d, buffer);
        projected();
        devDrawBuffer(d);
    }

    void litAddedObjects()
    {
        // The list is allocated on first use and kept on the scene for later passes. Only draw
        // orders -1, 0 and 1 are collected, in that order, so an object with another value is not
        // lit here.
        if (s->drawList == nullptr) s->drawList = new DrawListEntry[SCENE_DRAW_LIST];
        DrawListEntry* list = s->drawList;
        int32_t n = 0, first = 0;
        for (int32_t cls = -1; cls <= 1; ++cls) {
            if (cls == 0) first = n;
            for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS && n < SCENE_DRAW_LIST; ++j)
                if (const MeshObject* o = s->addedObjects[j]; o != nullptr && o->drawOrder == cls)
                    list[n++] = {cls == 0 ? vec3Length(sv::sub(s->cameraEye, position(o))) : 0.0f, j};
            // Only class 0 is sorted by its distance to the eye, over an inclusive span. With
            // three objects of class -1 and four of class 0, first is 3 and entries 3 to 6 are
            // sorted. An empty class gives an end below its start.
            if (cls == 0) sceneSortDrawList(s, list, first, n - 1);
        }
        s->drawListCount = n;
        // The phase outranks the draw order: a plain object of class 1 is drawn before an
        // environment-mapped one of class -1. Within one phase the list order holds.
        for (int32_t phase = 0; phase < 4; ++phase)
            for (int32_t k = 0; k < n; ++k) {
                const int32_t j = list[k].index;
                MeshObject* o = s->addedObjects[j];
                if (o != nullptr && litAddedCandidate(s, j, o, phase, true)) litAdded(s, j, o, nullptr);
            }
    }

    void secondaryAdded() const
    {
        forEachRecord([&](SecondaryScene* q, SceneContext* os) {
            // The linked scene's own effect is selected for its objects, and this scene's effect
            // goes back afterwards. There is no draw-order list here, and objects flagged as
            // shadow-only are not held back.
            devSetDrawEffect(d, sceneBuiltinEffect(os, ROLE_LIGHT_PASS_EFFECT));
            for (int32_t phase = 0; phase < 4; ++phase)
                for (int32_t j = 0; j < os->addedCount && j < SCENE_OBJECTS; ++j) {
                    MeshObject* o = os->addedObjects[j];
                    if (o == nullptr || os->objectFlagsA[j] != 1 || !litAddedCandidate(os, j, o, phase, false)) continue;
                    litAdded(os, j, o, q);
                }
            devSetDrawEffect(d, slot(ROLE_LIGHT_PASS_EFFECT));
        });
    }

    void clonesFor(SceneContext* os) const
    {
        // The clone draws choose their context by this cell: 1 for a spot, 2 for a spot map and 0
        // for a point light. Both scenes get it, and both are reset, so that later draws do not
        // pick spot contexts.
        s->spotPassKind = kind == LightPassKind::Spot ? 1 : spotMap() ? 2 : 0;
        if (os != s) os->spotPassKind = s->spotPassKind;
        renderClonesForLight(os, light, s);
        s->spotPassKind = 0;
        os->spotPassKind = 0;
    }

    void skinnedLit(SceneContext* os, SecondaryScene* q) const
    {
        for (int32_t j = 0; j < os->worldCount && j < SCENE_OBJECTS; ++j) {
            MeshObject* o = os->worldObjects[j];
            if (o == nullptr || os->worldBoneTrees[j] == nullptr || !worldPresent(os, j)) continue;
            if (q != nullptr) restoreSavedPlacement(q, j, false);
            const MeshObject* h = o->worldUnder >= 0 ? world(s, o->worldUnder) : nullptr;
            // A mirror judges the supporting object by its zone mark, since nearView describes the
            // ordinary view. The support is looked up in the pass's own scene here too.
            if (h != nullptr && (reflection ? h->zoneMark : h->nearView) == 0) continue;
            if (q == nullptr && s->onlyShadowsHonoured != 0 && o->onlyShadow == 1) continue;
            const float dist = distanceTo(o, lp);
            // The larger of radius + 4 and the range is the limit: radius 2 with range 3 still
            // lights up to 6, and with range 10 up to 10.
            if (dist >= o->boundingRadius + 4.0f && dist >= range) continue;
            devSetWorld(d, o->worldMatrix);
            projected();
            renderSkinnedObject(os, light, j, o->worldUnder, position(o), -1, 0, s);
        }
    }

    void run()
    {
        // A point pass leaves drawingPhase as it finds it; only the two spot kinds write it.
        if (kind == LightPassKind::Spot) drawingPhase = -2;
        if (spotMap()) drawingPhase = -3;
        s->frameTextureStore = d.currentStore;
        s->frameAtlasStore = d.currentAtlasStore;
        // The mirror form leaves the shared bias step alone and works with the local value. Both
        // follow lightingLevel, not the override, which changes only the copy.
        if (!reflection) lightDepthBiasStep = s->lightingLevel == 0 ? 4 : 0;
        const int32_t bias = s->lightingLevel == 0 ? 4 : 0;
        // The old level is kept before the override is written, and passLevel is asked afterwards
        // so that the pass runs at the overridden level. The last line of run puts the kept value
        // back.
        const int32_t kept = s->lightingLevelCopyB;
        if (s->lightingLevelOverride >= 0) setLevelCell(s->lightingLevelOverride);
        level = passLevel(s);
        lp = lightPosition(s, light);
        range = lightRange(s, light);
        // A light outside the slot table gets 0, which litAddedCandidate takes as having no
        // threshold distance.
        attenuation = light >= 0 && light < LIGHT_SLOT_COUNT ? d.lights[light].attenuation : 0.0f;

        for (auto [kind, value] : {std::pair{4, 1}, {4, 5}, {1, 1}, {1, 17}}) devSetState(d, kind, value);
        devSetView(d, s->sceneView);
        devSetState(d, 14, 0);
        if (reflection) {
            if (!spotMap())
                for (auto [kind, value] : {std::pair{1, 1}, {1, 259}, {4, 5}}) devSetState(d, kind, value);
            reflectionStage();
            lightConstants();
            devSetState(d, 18, spotMap() ? 65 : 66);
            if (bias != 0) devSetState(d, 11, bias);
        } else {
            for (auto [kind, value] : {std::pair{9, 20}, {1, 1}, {1, 259}}) devSetState(d, kind, value);
            shadowedStage();
        }
        litWorld();
        devSetDrawEffect(d, slot(ROLE_LIGHT_PASS_EFFECT));
        for (auto [kind, value] : {std::pair{21, 264}, {21, 16}, {21, 257}, {4, litCull()}, {1, 1}, {1, 17}})
            devSetState(d, kind, value);
        litAddedObjects();
        // The mirror form drops its bias right after the added objects. The ordinary form keeps it
        // through secondary scenes and clones and drops it in the closing states.
        if (reflection && bias != 0) devSetState(d, 11, 0);
        for (auto [kind, value] :
             {std::pair{1, 1}, {21, 265}, {4, litCull()}, {21, 264}, {21, 16}, {21, 257}, {1, 1}, {1, 17}})
            devSetState(d, kind, value);
        if (secondaries) secondaryAdded();
        for (auto [kind, value] : {std::pair{21, 265}, {1, 1}, {18, 65}}) devSetState(d, kind, value);
        // The effect and hook table of the added objects are released before the clone and
        // bone-tree draws, which choose their own.
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
        if (clones) {
            clonesFor(s);
            skinnedLit(s, nullptr);
            forEachRecord([&](SecondaryScene* q, SceneContext* os) {
                secondarySceneApplyView(q);
                clonesFor(os);
                skinnedLit(os, q);
            });
        }
        if (reflection && point()) {
            if (level == 2) renderSelectLightColumn(s, LIGHT_COLUMN_BASIC);
        } else {
            devSetState(d, 11, 0);
            if (!point() || level == 2) renderSelectLightColumn(s, LIGHT_COLUMN_BASIC);
            for (auto [kind, value] : {std::pair{11, 0}, {9, 20}, {4, 1}, {4, 5}, {14, 0}, {1, 1}, {1, 259}})
                devSetState(d, kind, value);
        }
        setLevelCell(kept);
    }

    // Zones, the light's shadows and its reach, then the constants of the ordinary form.
    void shadowedStage()
    {
        // The zone marks come first because candidate and reach both test zoneMark. The projection
        // is needed with or without shadows, since the spot texture is projected in either case.
        markZones(s, lp);
        if (spotMap()) spotMapProjection();
        if (shadows && level != 0) mapStage();
        else if (shadows) volumeStage();
        if (shadows) {
            devSetState(d, 4, 1);
            devSetState(d, 4, 5);
        } else {
            unshadowed();
        }
        reach();

        // The stages above can leave another view on the device, and lightConstants below sends
        // VIEWPROJ from it.
        devSetView(d, s->sceneView);
        devSetState(d, 4, 5);
        devSetState(d, 1, 1);
        // Shadows were drawn, so the stencil counts as used. Levels 2 and 3 read the maps as
        // textures and need their size in the effects; levels 0 and 1 rely on the stencil and
        // switch to other states instead.
        if (result != 0) {
            s->stencilCleared = 0;
            if (level >= 2) {
                devSetState(d, 9, 20);
                effectsBroadcastShadowMapSize(s, light);
            } else {
                devSetState(d, 9, 21);
                devSetState(d, 12, 25);
            }
        } else {
            devSetState(d, 9, 20);
        }
        devSetState(d, 11, lightDepthBiasStep);
        lightConstants();
        devSetState(d, 18, 65);
        devSetState(d, 11, lightDepthBiasStep);
    }
};

}  // namespace

void renderLightPassOfKind(SceneContext* s, int32_t light, bool shadows, LightPassKind kind, const Vec3& direction,
                           int32_t texture)
{
    // Without a scene or a device the call does nothing, and the check has to precede the
    // dereference in the initialiser.
    if (s == nullptr || s->device == nullptr) return;
    Pass pass{s, *s->device, light, shadows, kind, direction, texture, {}};
    pass.run();
}

void renderReflectionLightPass(SceneContext* s, int32_t light, LightPassKind kind, const Vec3& direction,
                               int32_t texture, bool secondaries, bool clones)
{
    if (s == nullptr || s->device == nullptr) return;
    // The flags are set after construction because the initialiser stops at lp, and before run,
    // which reads reflection almost at once.
    Pass pass{s, *s->device, light, false, kind, direction, texture, {}};
    pass.reflection = true;
    pass.secondaries = secondaries;
    pass.clones = clones;
    pass.run();
}

void renderPointLightPass(SceneContext* s, int32_t light, bool shadows)
{
    // The empty direction and texture 0 are placeholders: a point pass uses the fixed face
    // directions and binds no projected texture.
    renderLightPassOfKind(s, light, shadows, LightPassKind::Point, {}, 0);
}
