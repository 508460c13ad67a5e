/*
 * Issues the draws that put casters into a shadow map and receivers onto the screen, and measures
 * spheres against the selected view. Object and clone draws both end in drawOne, while skinnedDraw
 * issues its own draw because it must also send a bone palette. On either route an object's own
 * effect goes before the built-in one, and a draw with neither is skipped. Morph keys travel
 * through the vertex buffer: they are written there first and drawOne copies them onto the effect.
 * The world matrix comes from the device, so it must be set before a call.
 */
#include "render/passes/shadows/shadow_map_draws.h"

#include <algorithm>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"
#include "render/frame/plain_skinned.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// Picks which of the object's own effects is looked up, and whether a finished draw marks
// shadowMapDirty[0].
enum class Role { Caster, Receiver };

// What stays the same over all groups of one object. builtin has to suit role and morph, since
// nothing checks that they agree: a morph slot with morph false would draw with whatever keys the
// effect last held.
struct EffectDraw {
    Role role;
    bool morph;
    bool viewProj;   // receivers of objects: VIEWPROJ from the camera's view first
    int32_t builtin;  // the role's effect slot
};

// The record's own effect wins over the built-in slot. The result is null when both are missing,
// and callers must test for it.
EffectBuffer* chooseEffect(const SceneContext* s, const MeshObject* record, const EffectDraw& w)
{
    EffectBuffer* own =
        objectEffect(record, w.role == Role::Caster ? OBJECT_EFFECT_ZBUFFER : OBJECT_EFFECT_ZBUFFER_MAPPING);
    return own != nullptr ? own : sceneBuiltinEffect(s, w.builtin);
}

// While a clone is current (currentClone of 0 or more) its parameters replace those of the object
// it is drawn from.
void sendParams(const SceneContext* s, EffectBuffer& e, const MeshObject* object)
{
    const bool clone = s->currentClone >= 0;
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &object->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &object->psParams.x);
}

// The draw of one effect: the record chooses it, the object gives the parameters.
void drawOne(SceneContext* s, EffectBuffer* buffer, const MeshObject* record, const MeshObject* object,
             const EffectDraw& w)
{
    EffectBuffer* e = chooseEffect(s, record, w);
    // Leaves before shadowMapDirty is touched, so a group without an effect does not make the map
    // count as drawn.
    if (e == nullptr) return;
    RenderDevice& d = *s->device;
    if (w.viewProj) devBufferSetViewProj(*e, "VIEWPROJ");
    if (w.morph) {
        // The effect may be shared by many objects, so the blend state is copied from this buffer
        // for each draw.
        devBufferSetFloat(*e, "Interpolant", buffer->interpolant);
        e->keyFrom = buffer->keyFrom;
        e->keyTo = buffer->keyTo;
    }
    devBufferSetWorld(*e, "WORLD");
    sendParams(s, *e, object);
    devSetDrawEffect(d, e);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
    if (w.role == Role::Caster) s->shadowMapDirty[0] = 1;
}

// Entry 0 with the object's record and filter -1, then each material group with its record.
void drawGroups(SceneContext* s, EffectBuffer* buffer, MeshObject* object, const EffectDraw& w)
{
    RenderDevice& d = *s->device;
    const EffectGroupNumbers groups(s, buffer);
    for (int32_t k = 0; k < groups.count; ++k) {
        // entries[k] only finds the record that supplies the effect; the filter takes the position
        // k itself. With three entries the filters run -1, 1, 2. World matrix and parameters still
        // come from the object.
        const MeshObject* record = k == 0 ? object : sceneEffectForTexture(s, object, groups.entries[k]);
        devSetGroupFilter(d, k == 0 ? -1 : k);
        drawOne(s, buffer, record, object, w);
    }
    // A filter left at the last k would carry over into the next object's draw.
    devSetGroupFilter(d, -1);
    sceneClearEffectGroupMarks(s, buffer);
}

// Checks only that the pointers are there. It runs before any device state is changed, so a
// refused draw needs no clean-up.
bool usable(const SceneContext* s, const EffectBuffer* buffer, const MeshObject* object)
{
    return s != nullptr && s->device != nullptr && buffer != nullptr && object != nullptr;
}

// Wraps the group draws in the level-of-detail switch. The switch is only ever turned on here, so
// one that was already on stays on.
void casterGroups(SceneContext* s, EffectBuffer* buffer, MeshObject* object, int32_t light, bool morph)
{
    if (!usable(s, buffer, object)) return;
    RenderDevice& d = *s->device;
    const uint8_t kept = d.lodEnabled;
    const float distance = vec3Length(sv::sub(s->cameraEye, sv::translation(d.world)));
    // The distance runs from the camera eye, not from the light. With lodDistance 50 and noLodDraw
    // -1, a caster 60 away gets the switch and one 40 away does not. A negative lodDistance turns
    // the test off, and noLodDraw of 0 or more exempts the object from it, though not from
    // byLight.
    const bool far = s->lodDistance >= 0.0f && object->noLodDraw < 0.0f && distance > s->lodDistance;
    const bool byLight = light == LIGHT_SUN ? s->shadowsLodForSun != 0 : s->shadowsLodForLights != 0;
    if (far || byLight) devEnableLod(d, 1);
    drawGroups(s, buffer, object, {Role::Caster, morph, false, morph ? SHADOWZBUFFER_MORPH : SHADOWZBUFFER});
    devEnableLod(d, kept);
}

// Draws the whole buffer once, without material groups, with source as both record and object. The
// keys stay in the buffer afterwards. The result is 1 even when nothing was drawn.
int32_t cloneDraw(SceneContext* s, EffectBuffer* buffer, MeshObject* source, int32_t key1, int32_t key2, float t,
                  const EffectDraw& w)
{
    if (!usable(s, buffer, source)) return 1;
    buffer->keyFrom = key1;
    buffer->keyTo = key2;
    buffer->interpolant = t;
    drawOne(s, buffer, source, source, w);
    return 1;
}

// All early returns come before the first state change. State 4 is set for this object and put
// back at the end even when no effect was found.
int32_t skinnedDraw(SceneContext* s, int32_t index, int32_t paletteMode, Role role)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return 1;
    MeshObject* o = s->worldObjects[index];
    BoneTree* tree = s->worldBoneTrees[index];
    EffectBuffer* buffer = s->worldBuffers[index];
    if (o == nullptr || tree == nullptr || tree->root == nullptr || buffer == nullptr) return 1;
    RenderDevice& d = *s->device;
    // Room for PALETTE_LIMIT matrices on the stack; renderSkinPalette must not write more than
    // that.
    Mat4 palette[PALETTE_LIMIT];
    const int32_t count = renderSkinPalette(s, index, paletteMode, palette);
    devSetState(d, 4, o->renderFlags0 <= 0 ? 5 : 4);
    EffectBuffer* e = nullptr;
    if (role == Role::Caster) {
        e = chooseEffect(s, o, {role, false, false, SHADOWZBUFFER_TREE});
    } else if ((e = objectEffect(o, OBJECT_EFFECT_ZBUFFER_MAPPING)) != nullptr) {
        // Only an object's own receiver effect gets VIEWPROJ here. The built-in one is drawn with
        // the matrices it already holds.
        devBufferSetViewProj(*e, "VIEWPROJ");
    } else {
        e = sceneBuiltinEffect(s, ROLE_RECEIVER_TREE_EFFECT);
    }
    if (e != nullptr) {
        if (role == Role::Receiver) sendParams(s, *e, o);
        devBufferSetWorld(*e, "WORLD");
        if (role == Role::Caster) sendParams(s, *e, o);
        for (int32_t i = 0; i < count; ++i) devBufferSetMatrixArray(*e, "PALETTE", i, palette[i].m);
        devSetDrawEffect(d, e);
        devSetGeometry(d, buffer);
        devDrawBuffer(d);
        devSetDrawEffect(d, nullptr);
        if (role == Role::Caster) s->shadowMapDirty[0] = 1;
    }
    // The same rule as shadowpass::cullBack, so that later draws do not inherit this object's
    // culling.
    devSetState(d, 4, s->reflectionPlaneFlag == 0 ? 5 : 4);
    return 1;
}

// Row-vector view: column j of the rotation with the translation m[12 + j].
float viewColumn(const Mat4& v, const Vec3& p, int32_t j)
{
    return p.x * v.m[j] + p.y * v.m[4 + j] + p.z * v.m[8 + j] + v.m[12 + j];
}

// hx of one axis: the clipped half-extent, the right edge's rule winning.
float clippedHalf(float x, float s)
{
    float h = s;
    if (x - s < -1.0f) h = x - 1.0f;
    if (x + s > 1.0f) h = 1.0f - x;
    return h;
}

}  // namespace

void renderObjectIntoShadowMap(SceneContext* s, EffectBuffer* buffer, MeshObject* object, int32_t light)
{
    casterGroups(s, buffer, object, light, false);
}

// Uses keyFrom, keyTo and interpolant as they stand in the buffer, so they must be current before
// the call.
void renderMorphObjectIntoShadowMap(SceneContext* s, EffectBuffer* buffer, MeshObject* object, int32_t light)
{
    casterGroups(s, buffer, object, light, true);
}

// VIEWPROJ is sent again for each group, because each record may bring a different effect.
void renderObjectShadowReceiver(SceneContext* s, EffectBuffer* buffer, MeshObject* object)
{
    if (usable(s, buffer, object)) drawGroups(s, buffer, object, {Role::Receiver, false, true, ROLE_RECEIVER_EFFECT});
}

void renderMorphObjectShadowReceiver(SceneContext* s, EffectBuffer* buffer, MeshObject* object)
{
    if (usable(s, buffer, object))
        drawGroups(s, buffer, object, {Role::Receiver, true, true, ROLE_RECEIVER_MORPH_EFFECT});
}

int32_t renderMorphCloneIntoShadowMap(SceneContext* s, EffectBuffer* buffer, MeshObject* source, int32_t key1,
                                      int32_t key2, float interpolant)
{
    return cloneDraw(s, buffer, source, key1, key2, interpolant, {Role::Caster, true, false, SHADOWZBUFFER_MORPH});
}

int32_t renderMorphCloneShadowReceiver(SceneContext* s, EffectBuffer* buffer, MeshObject* source, int32_t key1,
                                       int32_t key2, float interpolant)
{
    return cloneDraw(s, buffer, source, key1, key2, interpolant,
                     {Role::Receiver, true, false, ROLE_RECEIVER_MORPH_EFFECT});
}

int32_t renderSkinnedIntoShadowMap(SceneContext* s, int32_t index, int32_t paletteMode)
{
    return skinnedDraw(s, index, paletteMode, Role::Caster);
}

int32_t renderSkinnedShadowReceiver(SceneContext* s, int32_t index, int32_t paletteMode)
{
    return skinnedDraw(s, index, paletteMode, Role::Receiver);
}

// Errs towards keeping: a sphere let in needlessly costs a draw, one wrongly dropped loses its
// shadow. The device's view must already be the map's own.
bool sphereInShadowView(const SceneContext* s, const Vec3& p, float r)
{
    if (s == nullptr || s->device == nullptr) return false;
    // Drops a sphere lying wholly behind the plane through the origin. With r = 2, a centre 3
    // behind it is dropped and one 1 behind it stays.
    if (vec3Dot(sv::sub(p, s->shadowOrigin), s->shadowViewDirection) < -r) return false;
    const Mat4& v = s->device->view;
    const float w = viewColumn(v, p, 2);
    if (w < -r) return false;
    // The centre is at or behind the eye plane but the sphere reaches across it. Dividing by w
    // would fail or mirror the position, so it is kept.
    if (w <= 0.0f) return true;
    const float x = viewColumn(v, p, 0) / w, y = viewColumn(v, p, 1) / w, e = r / w;
    // With w = 10, r = 1 and a centre at x = 1.25, e is 0.1 and the near edge 1.15 lies within
    // 1.2, so the sphere stays.
    return x + e >= -1.2f && x - e <= 1.2f && y + e >= -1.2f && y - e <= 1.2f;
}

// Projects the sphere onto the screen square, takes the larger of the two half-extents and scales
// it back to world units. The offset is relative to the eye, though viewColumn adds the view's
// translation as well.
float sphereViewExtent(const SceneContext* s, const Vec3& d, float r)
{
    if (s == nullptr || s->device == nullptr) return 0.0f;
    const Mat4& v = s->device->view;
    const float f = s->device->focal;
    const float z = viewColumn(v, d, 2);
    // Behind the camera, and a sphere of no size, measure nothing (no infinity reaches the map size).
    if (!(z > 0.0f) || !(r * f > 0.0f)) return 0.0f;
    // Half-size on screen: r = 2, f = 1 and z = 10 give 0.2. Centred in view nothing is cut, and
    // the last line turns 0.2 back into the full radius 2.
    const float e = r * f / z;
    const float x = viewColumn(v, d, 0) / z, y = viewColumn(v, d, 1) / z;
    if (x + e < -1.0f || x - e > 1.0f || y + e < -1.0f || y - e > 1.0f) return 0.0f;
    return std::max(clippedHalf(x, e), clippedHalf(y, e)) * z / (r * f) * r;
}
