/*
 * Draws the opaque part of the frame: world objects first, then added objects, registered
 * secondary scenes, clones and skinned objects. renderOpaquePass runs the steps of Opaque in a
 * fixed order and its result tells the caller how the render goes on. Visibility (zoneMark) and
 * addedDrawList must be ready beforehand. The steps leave marks on the objects, lightApplied and
 * drawnSkinned, which record what has had the sun or been drawn. lightPassMode in the scene is set
 * before each draw helper that depends on it, so a new draw has to set it too.
 */
#include "render/renders/opaque_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/pass_shared.h"
#include "render/passes/clone_passes.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/passes/material_hooks.h"
#include "render/passes/reflections/water_prepass.h"
#include "render/renders/scene_render_setup.h"
#include "scene/builtin_effects.h"
#include "scene/frame/point_clouds.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/location_queries.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/vec_ops.h"

namespace {

// A renderFlags0 value that both light-mapped loops leave undrawn.
constexpr int32_t KIND_SKIPPED = 55;
// An added object with a larger bounding radius gets the sun mark without any visibility or
// lighting test.
constexpr float SUN_ALWAYS_RADIUS = 32.0f;

// An index out of range gives null, so a worldUnder of -1 reads as no zone.
MeshObject* worldAt(const SceneContext* s, int32_t i) { return i >= 0 && i < SCENE_OBJECTS ? s->worldObjects[i] : nullptr; }

// A transparent added object takes the sun's mark only when it has no light of its own (v < 0).
uint8_t transparentSunMark(const MeshObject* o, const MeshObject* zone)
{
    // The zone's first light counts when there is a zone, the object's own nearest light
    // otherwise. A first light of -1 gives mark 1, a light of 0 or more gives 0.
    if (objectStatusKind(o) >= 2) return 0;
    const int32_t v = zone != nullptr ? zone->zoneLights[0] : o->nearLights[0];
    return v < 0 ? 1 : 0;
}

// Decides whether an added object counts as sunlit. A deferred sun overrules everything; a
// transparent object has its own rule; an opaque one follows its zone, where renderFlags0 of 2
// means sunlit, or its own status when it stands in no zone.
uint8_t addedSunMark(const SceneContext* s, const MeshObject* o, const MeshObject* zone)
{
    if (s->sunDeferred) return 0;
    if (o->transparent) return transparentSunMark(o, zone);
    if (zone == nullptr) return objectStatusSunLit(o) ? 1 : 0;
    return zone->renderFlags0 == 2 ? 1 : 0;
}

struct Opaque {
    SceneContext* s;
    RenderDevice& d;
    int32_t level;
    bool shadowsOn;

    int32_t worlds() const { return std::min(s->worldCount, SCENE_OBJECTS); }
    int32_t addeds() const { return std::min(s->addedCount, SCENE_OBJECTS); }
    bool reflected() const { return s->reflectionPlaneFlag != 0; }
    // A mirrored view reverses the winding of triangles, so the cull side swaps with it.
    int32_t cullWorld() const { return reflected() ? 4 : 5; }

    // Visible, not skinned; lit per pixel (or light-mapped when perPixel is false).
    const MeshObject* worldDrawn(int32_t i, bool perPixel) const
    {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->zoneMark == 0 || s->worldBoneTrees[i] != nullptr) return nullptr;
        return (s->worldObjectLocked[i] != 0) == perPixel ? o : nullptr;
    }
    void drawBuffer(int32_t i) const
    {
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
    }
    void endEffect() const
    {
        devSetDrawEffect(d, nullptr);
        devSetHookTable(d, nullptr);
    }

    // Draws light-mapped objects other than kind 0, which is left to renderLightMappedPass. Their
    // cull side is the opposite of cullWorld.
    void lightMappedOthers() const
    {
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = worldDrawn(i, false);
            if (o == nullptr) continue;
            devSetWorld(d, o->worldMatrix);
            if (o->renderFlags0 == 0 || o->renderFlags0 == KIND_SKIPPED) continue;
            setDeviceStates(d, {{4, reflected() ? 5 : 4}, {18, 66}, {10, 0}, {1, 1}});
            drawBuffer(i);
        }
    }
    // Goes over the light-mapped objects a second time, now with kind 0 included.
    void lightMappedAgain() const
    {
        setDeviceStates(d, {{18, shadowsOn ? 67 : 65}, {10, 0}, {1, 1}});
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = worldDrawn(i, false);
            if (o == nullptr) continue;
            devSetWorld(d, o->worldMatrix);
            if (o->renderFlags0 == KIND_SKIPPED) continue;
            // In a reflected view the sunlit surfaces that carry mirror planes are left out.
            if (reflected() && o->renderFlags0 == 2 && o->planeCount > 0) continue;
            const bool plain = o->renderFlags0 == 0;
            // Kind 0 gets 5 in the normal view and 4 in a reflected one; other kinds get the
            // reverse, which matches lightMappedOthers.
            devSetState(d, 4, plain != reflected() ? 5 : 4);
            drawBuffer(i);
        }
    }

    // The ambient draw of a per-pixel object: its own ambient context or the built-in effect.
    void ambientDraw(int32_t i, const MeshObject* o, const float* ambient, bool cullFirst) const
    {
        // The object's own effect wins over the built-in one. If neither exists the geometry is
        // still drawn, but no constants are sent.
        EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_AMBIENT);
        if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_AMBIENT);
        if (cullFirst) devSetState(d, 4, cullWorld());
        devSetDrawEffect(d, e);
        devSetHookTable(d, s->drawHookTables[HOOKS_MATERIAL_ALT]);
        if (!cullFirst) devSetState(d, 4, cullWorld());
        if (e != nullptr) renderAmbientConstants(s, *e, o, o->worldMatrix, d.reflection, colourOf(ambient));
        drawBuffer(i);
        endEffect();
    }
    // Covers kinds below 2, lit by the second ambient colour. Kind 2 belongs to perPixelSunlit; a
    // per-pixel object of a higher kind is drawn by neither.
    void perPixelLow(bool repeat) const
    {
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = worldDrawn(i, true);
            if (o == nullptr || o->renderFlags0 >= 2) continue;
            devSetWorld(d, o->worldMatrix);
            if (!repeat) devSetState(d, 1, 1);
            ambientDraw(i, o, s->sceneColour2, repeat);
        }
    }
    void perPixelSunlit(bool repeat) const
    {
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = worldDrawn(i, true);
            if (o == nullptr || o->renderFlags0 != 2) continue;
            // In the repeat round, surfaces with planes are left out while the water effect is on.
            // waterSurfaces draws these at levels 0 and 1 in the unreflected view.
            if (repeat && o->planeCount > 0 && s->waterEffect[0] != 0) continue;
            devSetWorld(d, o->worldMatrix);
            devSetState(d, 4, cullWorld());
            if (!repeat) devSetState(d, 1, 1);
            // Such objects get ambient light alone. The rest take ambient and sun in one draw, and
            // marks records the same choice in lightApplied[0].
            if (s->sunDeferred || o->planeCount > 0) {
                ambientDraw(i, o, s->sceneColour, false);
                continue;
            }
            EffectBuffer* e = objectEffect(o, OBJECT_EFFECT_LIGHT_AND_AMBIENT);
            if (e == nullptr) e = sceneBuiltinEffect(s, EFFECT_SCRIPT_BUMPWO_D_AMB);
            devSetDrawEffect(d, e);
            devSetHookTable(d, s->drawHookTables[HOOKS_MATERIAL]);
            if (e != nullptr) {
                renderAmbientConstants(s, *e, o, o->worldMatrix, d.reflection, colourOf(s->sceneColour));
                // Sent reversed, so that the effect receives the direction towards the sun.
                devBufferSetVector(*e, "LightDir", sv::scale(s->sunDirection, -1.0f));
                devBufferSetVector(*e, "Color", colourOf(s->dayLightColour));
            }
            drawBuffer(i);
            endEffect();
        }
    }

    // Draws the world in two rounds: light-mapped and per-pixel objects first, then the same again
    // under a different state 18. The repeat flag marks the second round and must match it, since
    // it changes which surfaces are skipped.
    void worldPasses() const
    {
        setDeviceStates(d, {{10, 0}, {1, 1}, {1, 259}});
        renderTargetPreset(s);
        devSetState(d, 11, 0);
        lightMappedOthers();
        devSetState(d, 18, 66);
        perPixelLow(false);
        perPixelSunlit(false);
        lightMappedAgain();
        setDeviceStates(d, {{1, 1}, {21, 264}, {21, 16}, {18, 67}});
        perPixelLow(true);
        perPixelSunlit(true);
        setDeviceStates(d, {{6, 0}, {21, 265}});
        // Cleared for the light passes that may follow, so no light counts as drawn from an
        // earlier frame.
        std::fill(std::begin(s->lightDrawn), std::end(s->lightDrawn), 0);
    }

    // Slot 0 of lightApplied says the sun is already in the object's draw; the other two slots
    // start empty. For per-pixel world objects the condition repeats the choice in perPixelSunlit,
    // so the two have to change together.
    void marks() const
    {
        for (int32_t i = 0; i < worlds(); ++i)
            if (MeshObject* o = s->worldObjects[i]) {
                o->lightApplied[0] = !s->sunDeferred && o->planeCount <= 0 && o->renderFlags0 == 2 ? 1 : 0;
                o->lightApplied[1] = o->lightApplied[2] = 0;
            }
        for (int32_t j = 0; j < addeds(); ++j)
            if (MeshObject* o = s->addedObjects[j]) {
                o->lightApplied[0] = addedSunMark(s, o, worldAt(s, o->worldUnder));
                o->lightApplied[1] = o->lightApplied[2] = 0;
            }
    }

    bool addedDrawable(int32_t j) const
    {
        const MeshObject* o = s->addedObjects[j];
        return o != nullptr && (o->renderFlags0 & 4) == 0 && s->objectFlagsA[j] != 0 && o->zoneMark != 0;
    }
    // Transparency adds 2 and morph keys add 1: a transparent object without morph keys is in
    // group 2, a morphing one in group 3.
    int32_t group(int32_t j) const
    {
        return (s->addedObjects[j]->transparent ? 2 : 0) + (countObjectMorphKeys(s, j) > 0 ? 1 : 0);
    }
    // The added objects in their frame order, group by group: opaque, opaque morphing, transparent,
    // transparent morphing.
    template <class Fn>
    void inGroups(Fn fn) const
    {
        // Walks the whole draw list once per group, which keeps the list's order inside a group.
        // An object missing from addedDrawList is not drawn.
        for (int32_t g = 0; g < 4; ++g)
            for (int32_t k = 0; k < s->addedDrawCount; ++k) {
                const int32_t j = s->addedDrawList[k].index;
                if (j >= 0 && j < SCENE_OBJECTS && addedDrawable(j) && group(j) == g) fn(j);
            }
    }
    void addedWithSun() const
    {
        inGroups([&](int32_t j) {
            if (!renderZonePasses(s, s->addedObjects[j]->worldUnder)) return;
            // The shift keeps what lies above the low 15 bits: values from 0 to 32767 give mode 0.
            s->lightPassMode = s->addedSpecialDraw[j] >> 15;
            renderAddedObjectWithSun(s, j, s);
        });
    }

    // The sun's shadow is wanted when there is no world at all, when some world object is of the
    // sunlit kind, or when some added object is larger than the radius limit. The loops stop at
    // the first hit.
    void sunShadowWish() const
    {
        bool wanted = s->worldCount <= 0;
        for (int32_t i = 0; i < worlds() && !wanted; ++i)
            if (const MeshObject* o = s->worldObjects[i]; o != nullptr && o->renderFlags0 == 2) wanted = true;
        for (int32_t j = 0; j < addeds() && !wanted; ++j)
            if (const MeshObject* o = s->addedObjects[j]; o != nullptr && o->boundingRadius > SUN_ALWAYS_RADIUS)
                wanted = true;
        s->sunShadowWanted = wanted ? 1 : 0;
    }
    // For added objects drawnSkinned carries the sun mark. sunShadowWish must have run first,
    // because the mark depends on sunShadowWanted.
    void sunMarks() const
    {
        for (int32_t j = 0; j < addeds(); ++j) {
            MeshObject* o = s->addedObjects[j];
            if (o == nullptr) continue;
            if (o->boundingRadius > SUN_ALWAYS_RADIUS) {
                o->drawnSkinned = 1;
                continue;
            }
            const MeshObject* zone = worldAt(s, o->worldUnder);
            // Visible, with the sun's shadow wanted, and standing in a sunlit zone or in none.
            bool mark = o->zoneMark != 0 && s->sunShadowWanted == 1 && (zone == nullptr || zone->renderFlags0 == 2);
            if (mark) {
                // Tests a point half a unit below the centre of the bounding sphere: position y 2
                // and centre y 1 give a test at 2.5. The lookup runs only for objects that passed
                // the checks above. A clone needs no sunlit status of its own.
                const Vec3 c = sv::add(o->position, o->sphereCentre);
                mark = sceneTestPointLit(s, {c.x, c.y - 0.5f, c.z}) != 0 && (objectStatusSunLit(o) || o->cloneSource >= 0);
            }
            o->drawnSkinned = mark ? 1 : 0;
        }
    }

    // Draws the mirror-bearing surfaces that the repeat round of perPixelSunlit left out, with
    // waterDetailPair[0] as their texture.
    void waterSurfaces() const
    {
        for (int32_t i = 0; i < worlds(); ++i) {
            const MeshObject* o = worldDrawn(i, true);
            if (o == nullptr || o->renderFlags0 != 2) continue;
            devSetWorld(d, o->worldMatrix);
            devSetState(d, 4, cullWorld());
            if (s->waterEffect[0] == 0 || o->planeCount <= 0 || reflected()) continue;
            devBindStage0(d, s->waterDetailPair[0]);
            EffectBuffer* e = s->builtinEffects[ROLE_WATER_AMBIENT_EFFECT];
            devSetDrawEffect(d, e);
            // Color is sent after the ambient constants, so that its value is the one that holds
            // for the draw.
            if (e != nullptr) renderAmbientConstants(s, *e, o, o->worldMatrix, d.reflection, colourOf(s->sceneColour));
            if (e != nullptr) devBufferSetVector(*e, "Color", colourOf(s->sceneColour));
            drawBuffer(i);
            endEffect();
        }
    }

    void addedObjects() const
    {
        setDeviceStates(d, {{6, 0}, {18, 65}, {4, 5}, {11, 0}});
        // Runs even when added objects are switched off, so sunShadowWanted is up to date for
        // later stages.
        sunShadowWish();
        if (s->renderOptionWord != 0 && !reflected()) {
            setDeviceStates(d, {{4, 5}, {18, 66}});
            sunMarks();
            // The added objects go through twice, like the world, with state 18 changed between
            // the rounds. The marks above are made once and serve both.
            addedWithSun();
            devSetState(d, 18, 67);
            addedWithSun();
            devSetState(d, 18, 65);
        }
        if (level >= 3) devSetState(d, 6, 1);
        else if (level <= 1) waterSurfaces();
        renderTargetPreset(s);
        devSetState(d, 4, cullWorld());
    }

    // Under a reflection view: what stands clear of the water (its box below the reflected level).
    void reflectionViewAdded() const
    {
        if (s->renderOptionWord == 0 || !reflected()) return;
        devSetState(d, 18, 65);
        const float d0 = s->reflectionPlane[3];
        inGroups([&](int32_t j) {
            const MeshObject* o = s->addedObjects[j];
            const MeshObject* zone = worldAt(s, o->worldUnder);
            // Stricter than renderZonePasses: a zone that is not visible rules the object out
            // whatever its kind.
            if (zone != nullptr && zone->zoneMark == 0) return;
            s->lightPassMode = -1;
            // Skips an object whose bound reaches the limit. With a plane value of -10 and a water
            // level of 2 the limit is 10 - 2 = 8, so a bound of 8 is skipped and 7.9 is drawn. A
            // water level of 0 or less turns the test off.
            if (s->waterLevel > 0 && o->worldBounds[2] >= -d0 - s->waterLevel) return;
            renderAddedObjectWithSun(s, j, s);
        });
    }

    void clonesAndSkinned() const
    {
        s->lightPassMode = 0;
        renderClonesPass(s, s);
        devSetState(d, 11, 0);
        for (int32_t i = 0; i < worlds(); ++i) {
            MeshObject* o = s->worldObjects[i];
            if (o == nullptr) continue;
            // Reset for every world object first, so that afterwards a 1 means it was drawn as
            // skinned in this pass.
            o->drawnSkinned = 0;
            if (s->worldBoneTrees[i] == nullptr || s->objectFlagsB[i] == 0 || !renderZonePasses(s, o->worldUnder))
                continue;
            o->drawnSkinned = 1;
            devSetWorld(d, o->worldMatrix);
            s->lightPassMode = 0;
            renderSkinnedObject(s, -1, i, o->worldUnder, sv::translation(o->worldMatrix), 0, 0, s);
        }
    }

    // An object without faces is a point cloud. It is drawn here with the ambient light code.
    void ambientPointClouds() const
    {
        for (int32_t i = 0; i < worlds(); ++i)
            if (const MeshObject* o = s->worldObjects[i];
                o != nullptr && o->faceCount == 0 && s->objectFlagsB[i] != 0 && o->zoneMark != 0)
                sceneDrawObjectPointsLit(s, i, LIGHT_CODE_AMBIENT, 0);
    }
};

// The placed matrix of a secondary scene's object, kept in its record once made.
float* placedSlot(float** table, int32_t i)
{
    // Makes the 16 floats on first use and stores them in the table, which holds them for later
    // frames. Without a table nothing is allocated and the caller skips the copy.
    if (table == nullptr) return nullptr;
    if (table[i] == nullptr) table[i] = new float[16];
    return table[i];
}

// Unlike placedSlot this allocates nothing; null means the object was not placed.
const float* opaquePassPlacedMatrix(float* const* table, int32_t i) { return table != nullptr ? table[i] : nullptr; }

Mat4 opaquePassPlacement(const MeshObject* o)
{
    // In this mode the object's matrix is given directly, so rotation and position are not
    // applied.
    if (o->transformMode == 512) return o->worldMatrix;
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslation(m, o->position.x, o->position.y, o->position.z);
    return m;
}

// Each registered secondary scene's objects placed in the drawing scene: the record's placement over
// each object's own, its zone in this scene (none when virtualized) and its visibility.
void placeSecondaryScenes(SceneContext* s, const Vec3& eye, const Vec3& target)
{
    for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next) {
        SecondaryScene* q = n->value;
        if (q == nullptr || q->scene == nullptr) continue;
        SceneContext* t = q->scene;
        // The visibility tests below run on the secondary scene, so it needs this frame's camera
        // first.
        t->cameraEye = eye;
        t->cameraTarget = target;
        t->sceneView = s->sceneView;
        t->lightDrawMargin = s->lightDrawMargin;
        Mat4 p;
        mat4Identity(p);
        mat4RotateEulerDeg(p, q->baseRotation.x, q->baseRotation.y, q->baseRotation.z);
        mat4AddTranslation(p, q->baseTranslation.x, q->baseTranslation.y, q->baseTranslation.z);
        Mat4 base;
        std::memcpy(base.m, q->baseMatrix, sizeof base.m);
        auto place = [&](MeshObject* o, float** table, int32_t i, bool world) {
            o->worldMatrix = opaquePassPlacement(o);
            Mat4 a, b;
            // Combines the object's own matrix, then the record's placement, then its base matrix.
            mat4Multiply(a, o->worldMatrix, p);
            mat4Multiply(b, a, base);
            // The combined matrix is set aside in the record; worldMatrix keeps the object's own
            // placement until drawSecondaryScenes copies the result over it.
            if (float* slot = placedSlot(table, i)) std::memcpy(slot, b.m, sizeof b.m);
            o->zoneMark = (world ? sceneTestWorldVisible(t, i, 1) : sceneTestObjectBoxVisible(t, o)) ? 1 : 0;
            o->worldUnder = t->virtualized ? -1 : sceneFindWorldObjectAt(s, sv::translation(o->worldMatrix));
        };
        for (int32_t i = 0; i < std::min(t->worldCount, SCENE_OBJECTS); ++i)
            if (MeshObject* o = t->worldObjects[i]; o != nullptr && t->worldBoneTrees[i] != nullptr && t->objectFlagsB[i])
                place(o, q->worldObjectMatrices, i, true);
        for (int32_t j = 0; j < std::min(t->addedCount, SCENE_OBJECTS); ++j)
            if (MeshObject* o = t->addedObjects[j]) {
                place(o, q->addedObjectMatrices, j, false);
                // Uses the drawing scene, because worldUnder is an index into its world objects
                // and its sun setting applies.
                o->lightApplied[0] = addedSunMark(s, o, worldAt(s, o->worldUnder));
                o->lightApplied[1] = o->lightApplied[2] = 0;
            }
    }
}

// Draws what placeSecondaryScenes prepared, one scene at a time. The scene's own texture stores
// are selected for its draws and the frame's are put back before the next. Zone and light lookups
// use the drawing scene s; object data comes from the secondary scene.
void drawSecondaryScenes(SceneContext* s, const Vec3& eye)
{
    RenderDevice& d = *s->device;
    for (ListNode<SecondaryScene*>* n = s->secondaryScenes.first; n != nullptr; n = n->next) {
        SecondaryScene* q = n->value;
        if (q == nullptr || q->scene == nullptr) continue;
        SceneContext* t = q->scene;
        s->secondaryDrawCount = 0;
        for (int32_t j = 0; j < std::min(t->addedCount, SCENE_OBJECTS); ++j) {
            MeshObject* o = t->addedObjects[j];
            if (o == nullptr) continue;
            if (const float* m = opaquePassPlacedMatrix(q->addedObjectMatrices, j)) std::memcpy(o->worldMatrix.m, m, sizeof(Mat4));
            const Vec3 at = sv::translation(o->worldMatrix);
            const Vec3 r = sv::sub(at, eye);
            // Keyed by distance from the eye, so the sort puts the farthest object first. The list
            // is shared by the secondary scenes and rebuilt for each.
            s->secondaryDrawList[s->secondaryDrawCount++] = {std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z), j};
            const MeshObject* zone = worldAt(s, o->worldUnder);
            // Takes over the three lights of the zone below. Without a zone the slots become -666,
            // -1 and -1.
            for (int32_t k = 0; k < 3; ++k) o->zoneLights[k] = zone != nullptr ? zone->zoneLights[k] : k == 0 ? -666 : -1;
            o->drawnSkinned = 0;
        }
        if (s->secondaryDrawCount > 1) sceneSortDrawList(s, s->secondaryDrawList, 0, s->secondaryDrawCount - 1);
        if (q->textureStore != nullptr) secondarySceneSelectStores(q);
        devSetState(d, 4, 5);
        if (s->renderOptionWord != 0) {
            auto walk = [&] {
                for (int32_t k = 0; k < s->secondaryDrawCount; ++k) {
                    const int32_t j = s->secondaryDrawList[k].index;
                    // Needs no null check, since null objects were not put on the list.
                    const MeshObject* o = t->addedObjects[j];
                    if ((o->renderFlags0 & 4) != 0 || t->objectFlagsA[j] == 0 || o->zoneMark == 0 ||
                        !renderZonePasses(s, o->worldUnder))
                        continue;
                    s->lightPassMode = t->addedSpecialDraw[j] >> 15;
                    renderAddedObjectWithSun(t, j, s);
                }
            };
            devSetState(d, 18, 66);
            walk();
            devSetState(d, 18, 67);
            walk();
            devSetState(d, 18, 65);
        }
        devSetState(d, 9, 20);
        s->lightPassMode = 0;
        // The clones pass runs between applying and saving the record's view, so the two calls
        // must stay around it.
        secondarySceneApplyView(q);
        renderClonesPass(t, s);
        secondarySceneSaveView(q);
        devSetState(d, 11, 0);
        for (int32_t i = 0; i < std::min(t->worldCount, SCENE_OBJECTS); ++i) {
            MeshObject* o = t->worldObjects[i];
            if (o == nullptr || o->zoneMark == 0) continue;
            // Cleared here and set again only when the object gets past the checks below, so after
            // the loop a mark of 1 means it was drawn.
            o->zoneMark = 0;
            const float* placed = opaquePassPlacedMatrix(q->worldObjectMatrices, i);
            if (t->worldBoneTrees[i] == nullptr || t->objectFlagsB[i] == 0 || placed == nullptr) continue;
            std::memcpy(o->worldMatrix.m, placed, sizeof(Mat4));
            if (!renderZonePasses(s, o->worldUnder)) continue;
            o->zoneMark = 1;
            devSetWorld(d, o->worldMatrix);
            s->lightPassMode = 0;
            renderSkinnedObject(t, -1, i, o->worldUnder, sv::translation(o->worldMatrix), 0, 0, s);
        }
        // Later draws belong to the main scene again and must find its textures.
        if (s->frameTextureStore != nullptr) devUseTextureStore(d, s->frameTextureStore);
        if (s->frameAtlasStore != nullptr) devUseAtlasStore(d, s->frameAtlasStore);
    }
}

}  // namespace

// Only a zone that is not visible and of kind 2 or more blocks what stands in it. Having no zone
// passes, and so does a hidden zone of kind 0 or 1.
bool renderZonePasses(const SceneContext* s, int32_t zone)
{
    const MeshObject* z = worldAt(s, zone);
    return z == nullptr || z->zoneMark != 0 || z->renderFlags0 < 2;
}

// The marks come after the world draws, and the secondary scenes are placed before the added
// objects. A reflected view ends before secondary scenes, clones and skinned objects. Otherwise
// the result depends on the lights: with day light and light passes both off the render is done,
// without shadows the closing passes follow, and with shadows the frame's lights come next.
OpaquePassEnd renderOpaquePass(SceneContext* s, int32_t level, bool shadowsOn, const Vec3& eye, const Vec3& target)
{
    Opaque p{s, *s->device, level, shadowsOn};
    p.worldPasses();
    p.marks();
    // Only the main scene carries the registered scenes along, so a secondary scene does not place
    // or draw others.
    if (s->isSecondary == 0) placeSecondaryScenes(s, eye, target);
    p.addedObjects();
    p.reflectionViewAdded();
    if (p.reflected()) return OpaquePassEnd::ReflectionView;
    if (s->isSecondary == 0) drawSecondaryScenes(s, eye);
    p.clonesAndSkinned();
    if (s->dayLightEnabled == 0 && s->lightPassEnabled == 0) {
        p.ambientPointClouds();
        return OpaquePassEnd::RenderDone;
    }
    // Point clouds are not drawn on this way out, unlike on the other two after it and before it.
    if (!shadowsOn) return OpaquePassEnd::ClosingPasses;
    p.ambientPointClouds();
    return OpaquePassEnd::FrameLights;
}
