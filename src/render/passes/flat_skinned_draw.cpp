/*
 * Draws an added object unlit, and a world object with a bone tree through the effect of the
 * running pass. The skinned path gathers its inputs in one SkinCall on the stack, fills the bone
 * palette, picks up to three lights and an effect, then branches on the draw kind. The helpers
 * take that SkinCall and work on the shared render device, so each effect change is followed by
 * skinConstants before anything is drawn. Callers must have the device's world matrix, lights and
 * lightCounter in place, and the scene's sunPassNeeded worked out.
 */
#include "render/passes/flat_skinned_draw.h"

#include <algorithm>
#include <initializer_list>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"
#include "render/frame/plain_skinned.h"
#include "render/pass_shared.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

// The first tests return before the device is touched. After them there is a single way out,
// through the restore of the level-of-detail switch, so a missing buffer or effect, an object out
// of view or the wrong draw order just skips the draw.
int32_t renderObjectFlat(SceneContext* s, int32_t index, uint8_t drawLast)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS || s->objectFlagsA[index] == 0)
        return 0;
    MeshObject* o = s->addedObjects[index];
    if (o == nullptr) return 0;
    RenderDevice& d = *s->device;
    const uint8_t keptLod = d.lodEnabled;
    // In transform mode 512 the matrix alone places the object, so its centre has to be read from
    // there and not from position.
    const Vec3 p = o->transformMode == 512 ? sv::translation(o->worldMatrix) : o->position;
    // The flat draw switches by the plain distance: no per-object level-of-detail factor here.
    if (s->lodDistance >= 0.0f && o->noLodDraw < 0.0f && vec3Length(sv::sub(p, s->cameraEye)) > s->lodDistance)
        devEnableLod(d, 1);
    // The object's order must agree with drawLast: with drawOrder 1 it is skipped in the call with
    // 0 and drawn in the call with 1, so a pair of calls draws each object once.
    const bool last = o->drawOrder == 1;
    EffectBuffer* buffer = s->addedBuffers[index];
    if (buffer != nullptr && renderSphereInView(s, p, o->boundingRadius) && last == (drawLast != 0)) {
        // A single morph key already selects the morphing effect, which then also needs the
        // buffer's interpolant.
        const bool morphing = countObjectMorphKeys(s, index) >= 1;
        EffectBuffer* e = sceneBuiltinEffect(s, morphing ? EFFECT_SCRIPT_FLAT_MORPH : EFFECT_SCRIPT_FLAT);
        if (e != nullptr) {
            devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
            // While a clone is current the parameters come from the scene's clone vectors, as the
            // mesh object still carries those of its source.
            const bool clone = s->currentClone >= 0;
            devBufferSetVector4(*e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
            devBufferSetVector4(*e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
            if (morphing) devBufferSetFloat(*e, "Interpolant", buffer->interpolant);
            devSetState(d, 6, 1);
            devSetState(d, 11, 0);
            devSetDrawEffect(d, e);
            devSetGeometry(d, buffer);
            devDrawBuffer(d);
            // The callback and effect are cleared so that the next draw on the shared device does
            // not inherit them.
            devSetDrawCallback(d, 0, nullptr);
            devSetDrawEffect(d, nullptr);
            devSetState(d, 11, 0);
        }
    }
    // Reached also when nothing was drawn, because the switch may have been turned on before the
    // view test.
    devEnableLod(d, keptLod);
    return 0;
}

// Works in two stages: the tree's matrices, which must already be posed, give world positions and
// normals in the object's own vertices, and these are then copied to the buffer. When the buffer
// has no processor-side vertices the first stage still runs and only the copy is left out.
void renderUpdateSkinnedVertices(SceneContext* s, int32_t index)
{
    if (s == nullptr || index < 0 || index >= SCENE_OBJECTS) return;
    MeshObject* o = s->worldObjects[index];
    BoneTree* tree = s->worldBoneTrees[index];
    EffectBuffer* buffer = s->worldBuffers[index];
    if (o == nullptr || tree == nullptr || tree->root == nullptr || tree->matrices == nullptr) return;
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    skinVerticesByTree(tree, count, o);
    if (buffer == nullptr || buffer->cpuVertices == nullptr) return;
    // The smaller count keeps the loop inside both arrays: 500 vertices with a capacity of 400
    // copy 400.
    const int32_t n = std::min(o->vertexCount, buffer->vertexCapacity);
    devBufferMap(*buffer);
    for (int32_t i = 0; i < n; ++i) {
        const MeshVertex& v = o->vertices[i];
        devBufferSetPosition(*buffer, i, v.worldPosition.x, v.worldPosition.y, v.worldPosition.z);
        devBufferSetNormal(*buffer, i, &v.worldNormal.x);
    }
    devBufferUnmap(*buffer);
}

// The index, tree and device are used untested, so the caller must have checked them, and palette
// needs room for PALETTE_LIMIT matrices.
int32_t renderSkinPalette(SceneContext* s, int32_t index, int32_t matrixMode, Mat4* palette)
{
    BoneTree* tree = s->worldBoneTrees[index];
    // A negative cache means not yet counted. If the tree's nodes change, the cache must be made
    // negative again or the old count stays in use.
    if (tree->boneCountCache < 0) {
        int32_t n = 0;
        boneTreeCountNodes(tree, tree->root, &n);
        tree->boneCountCache = n;
    }
    const int32_t bones = tree->boneCountCache;
    const RenderDevice& d = *s->device;
    Mat4 base = sv::identity();
    // A tree a physics deformable drives already holds world-space matrices.
    if (matrixMode == 0 && tree->deformableIndex < 0) {
        // Posing comes before the limit test because the processor path below skins with these
        // same matrices.
        boneTreeComputeMatrices(tree);
        base = d.world;
    } else if (matrixMode == 2) {
        base = d.world;
    }
    if (bones > PALETTE_LIMIT) {
        renderUpdateSkinnedVertices(s, index);
        // The vertices already stand in their posed places, so whichever bone a vertex names must
        // lead to the same matrix.
        std::fill_n(palette, SKIN_PALETTE_BASE_ENTRIES, base);
        return SKIN_PALETTE_BASE_ENTRIES;
    }
    // There may be fewer matrices than bones: 60 bones with 40 matrices give 40 entries, and no
    // matrices give 0.
    const int32_t count = tree->matrices != nullptr ? std::min(bones, tree->matrixCount) : 0;
    for (int32_t i = 0; i < count; ++i) palette[i] = sv::multiply(tree->matrices[i], base);
    return count;
}

namespace {

// Sent as the light's range vector for the sun, in place of the one lightRangeVector makes from a
// slot's range.
const Vec3 SKIN_SUN_RANGE{1000.0f, 992.4f, 0.277777f};

// What one skinned call draws with.
struct SkinCall {
    // The scene that holds the object, its tree and buffers; light is the scene whose lighting
    // settings apply, and the two may be the same.
    SceneContext* scene;
    SceneContext* light;
    RenderDevice* device;
    MeshObject* object;
    EffectBuffer* buffer;
    Mat4 reflection;  // the device's, as it was at entry
    // Only the first paletteCount entries are filled for a call, so readers must stop there.
    Mat4 palette[PALETTE_LIMIT];
    int32_t paletteCount;
    int32_t sunSlot;  // the slot past the lights in use, -1 when none is left
};

// Recognises an effect by comparing its pointer with the built-in slots. Null is refused first,
// since it would otherwise match an empty slot.
bool effectIs(const SceneContext* s, const EffectBuffer* e, std::initializer_list<int32_t> slots)
{
    if (e == nullptr) return false;
    for (int32_t k : slots)
        if (sceneBuiltinEffect(s, k) == e) return true;
    return false;
}

// Constants are set on the effect, not the device, so this must run again whenever another effect
// is chosen.
void skinConstants(const SkinCall& c, EffectBuffer& e)
{
    for (int32_t i = 0; i < c.paletteCount; ++i) devBufferSetMatrixArray(e, "PALETTE", i, c.palette[i].m);
    devBufferSetViewProj(e, "VIEWPROJ");
    devBufferSetMatrix(e, "WORLD", c.device->world.m);
    const SceneContext* s = c.scene;
    const bool clone = s->currentClone >= 0;
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &c.object->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &c.object->psParams.x);
    devBufferSetMatrix(e, "REFLEC", c.reflection.m);
}

// Expects the effect and its constants to be set and the buffer to be non-null;
// renderSkinnedObject rules out a null buffer before it branches.
void skinDraw(const SkinCall& c)
{
    devSetGeometry(*c.device, c.buffer);
    devDrawBuffer(*c.device);
}

void skinReset(const SkinCall& c)
{
    devSetDrawEffect(*c.device, nullptr);
    devSetHookTable(*c.device, nullptr);
}

// The device slot of a light for this call: the sun's is the slot past the lights in use.
int32_t skinSlot(const SkinCall& c, int32_t light)
{
    // With lightCounter 3 the sun gives slot 3; with all slots in use it gives -1, which callers
    // take as nothing to light with.
    if (light == LIGHT_SUN) return c.sunSlot;
    return light >= 0 && light < LIGHT_SLOT_COUNT ? light : -1;
}

// The sun as a point light far along its direction from the object, in the slot past the lights.
void placeSun(const SkinCall& c, const Vec3& position, float attenuation)
{
    if (c.sunSlot < 0) return;
    const SceneContext* l = c.light;
    // The sun direction is the way the light travels, so the light is placed by stepping back
    // along it: for an object at the origin and direction (0, -1, 0) it lands at (0, 100, 0).
    const Vec3 at = sv::sub(position, sv::scale(sv::unit(l->sunDirection), 100.0f));
    devSetLight(*c.device, c.sunSlot, at, l->dayLightColour[0], l->dayLightColour[1], l->dayLightColour[2],
                attenuation, 5000.0f);
}

// The object's ambient context decides: NO_AMBIENT_DRAW leaves the pass out, an effect of its own
// is used, and without one the built-in ambient effect takes over. It ends by clearing the
// device's effect, so the caller must set its own again before drawing.
void skinAmbientPass(const SkinCall& c, const Vec3& ambient)
{
    if (c.object->shaderContextLights[OBJECT_EFFECT_AMBIENT] == NO_AMBIENT_DRAW) return;
    EffectBuffer* a = objectEffect(c.object, OBJECT_EFFECT_AMBIENT);
    if (a == nullptr) a = sceneBuiltinEffect(c.scene, EFFECT_SCRIPT_BUMP2_AMB);
    if (a == nullptr) return;
    RenderDevice& d = *c.device;
    devSetState(d, 11, 0);
    devSetDrawEffect(d, a);
    skinConstants(c, *a);
    devBufferSetVector(*a, "Ambient", ambient);
    skinDraw(c);
    devSetState(d, 11, 0);
    skinReset(c);
}

// The shadow volume of the object from device slot `slot`.
void skinVolume(const SkinCall& c, int32_t index, int32_t slot, const Vec3& position)
{
    SceneContext* s = c.scene;
    RenderDevice& d = *c.device;
    // This state is left set on return; renderSkinnedObject puts it back to 1 at its end.
    devSetState(d, 1, 17);
    const Vec3 light = d.lights[slot].position;
    EffectBuffer* edges = s->worldEdgeBuffers[index];
    if (c.light->stencilShadowMode != 0)
        sceneVolumeSidesUnlessInside(edges, light, sv::add(position, c.object->sphereCentre), c.object->sphereRadius,
                                     s->cameraEye);
    sceneDrawSkinnedShadowVolume(s, index, nullptr, &light, s->lightDrawMargin + c.object->boundingRadius);
    // Back to the full index count, so that whatever count this light's volume used does not carry
    // over to the next one.
    if (edges != nullptr) edges->indexCount = edges->indexCapacity;
}

}  // namespace

// Prepares the device states, palette, lights and effect in the same way for all draw kinds, then
// branches. A missing object, or one beyond the light scene's far distance, returns before any
// state is set. One whose tree is absent, disabled or without a root sets the states but draws
// nothing.
int32_t renderSkinnedObject(SceneContext* s, int32_t light, int32_t index, int32_t holder, const Vec3& position,
                            int32_t drawKind, int32_t matrixMode, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return 0;
    MeshObject* o = s->worldObjects[index];
    if (o == nullptr) return 0;
    if (lightScene == nullptr) lightScene = s;
    SceneContext* const l = lightScene;
    RenderDevice& d = *s->device;
    if (vec3Length(sv::sub(position, s->cameraEye)) > l->zfarDistance) return 0;

    // Modes 1 to 3 fix the state whatever the pass; any other mode follows reflectionPlaneFlag,
    // which swaps 4 for 5.
    switch (s->cloneCullMode) {
    case 1: devSetState(d, 4, 1); devSetState(d, 4, 4); break;
    case 2: devSetState(d, 4, 1); devSetState(d, 4, 5); break;
    case 3: devSetState(d, 4, 0); break;
    default:
        devSetState(d, 4, 1);
        devSetState(d, 4, s->reflectionPlaneFlag != 0 ? 5 : 4);
        break;
    }
    devSetState(d, 1, 1);

    const int32_t keptCounter = d.lightCounter;
    // A holder index the light scene's table does not hold is no holder.
    const MeshObject* holding = holder >= 0 && holder < SCENE_OBJECTS ? l->worldObjects[holder] : nullptr;
    if (holding == nullptr) holder = -1;
    // An object without a holder follows the frame-wide sunPassNeeded; a held one is sunlit only
    // if its holder has mode 2.
    const bool sunlit = holder < 0 ? s->sunPassNeeded != 0 : holding->renderFlags0 == 2;
    int32_t result = 0;
    BoneTree* tree = s->worldBoneTrees[index];
    if (tree != nullptr && tree->enabled == 1 && tree->root != nullptr) {
        // On the stack: the draws allocate nothing.
        SkinCall call;
        SkinCall* const c = &call;
        c->scene = s;
        c->light = l;
        c->device = &d;
        c->object = o;
        c->buffer = s->worldBuffers[index];
        c->reflection = d.reflection;
        // Taken from the counter at entry. When the lights in use fill all the slots there is no
        // place for the sun, and draws that need its slot are skipped.
        c->sunSlot = d.lightCounter >= 0 && d.lightCounter < LIGHT_SLOT_COUNT ? d.lightCounter : -1;
        // Runs for the volume kinds too, although they send no palette, because in matrix mode 0
        // this call is what poses the tree.
        c->paletteCount = renderSkinPalette(s, index, matrixMode, c->palette);

        int32_t lights[3] = {-1, -1, -1};
        sceneSelectObjectLights(s, nullptr, position, holder, &lights[0], &lights[1], &lights[2], l);
        // The effect in the role slot tells which pass is running; the object's own effect for
        // that pass is looked up from it.
        EffectBuffer* const b = sceneBuiltinEffect(s, ROLE_BUMP2_EFFECT);
        const bool basic = effectIs(s, b, {EFFECT_SCRIPT_BUMP2_BASIC});
        bool daylight = false;
        EffectBuffer* chosen = nullptr;
        if (basic) {
            // The daylight effect is taken only for a lit draw whose first light is the sun and
            // whose lightPassMode is not 0. Otherwise, or if the object has none, the light effect
            // is used.
            if (drawKind == LIT_DRAW && lights[0] == LIGHT_SUN && l->lightPassMode != 0)
                daylight = (chosen = objectEffect(o, OBJECT_EFFECT_DAYLIGHT)) != nullptr;
            if (chosen == nullptr) chosen = objectEffect(o, OBJECT_EFFECT_LIGHT);
        } else if (effectIs(s, b, {EFFECT_SCRIPT_BUMP2_SPOTM, EFFECT_SCRIPT_BUMP2_SPOTM_SOFT})) {
            chosen = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_SPOT);
        } else {
            chosen = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_SPOTLIGHT);
        }
        // An object without an effect of its own for this pass falls back to the effect in the
        // role slot.
        if (chosen == nullptr) chosen = b;
        // These two overrides come after the general choice, so they win over the spotlight effect
        // picked for any role effect not named there.
        if (EffectBuffer* one = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_ONE);
            one != nullptr && effectIs(s, b, {EFFECT_SCRIPT_BUMP2_ONE_SOFT, EFFECT_SCRIPT_BUMP2_ONE})) {
            chosen = one;
            daylight = false;
        }
        if (EffectBuffer* fourty = objectEffect(o, OBJECT_EFFECT_LIGHT_SHADOW_FOURTY);
            fourty != nullptr && effectIs(s, b, {EFFECT_SCRIPT_BUMP2_FOURTY_SOFT, EFFECT_SCRIPT_BUMP2_FOURTY})) {
            chosen = fourty;
            daylight = false;
        }
        if (chosen != nullptr) {
            devBufferSetVector(*chosen, "Camera", s->cameraEye);
            // Scales a byte-style factor to a fraction: 51 becomes 0.2 and 255 becomes 1.
            devBufferSetFloat(*chosen, "Factor", float(o->environmentFactor) / 255.0f);
            if (daylight) {
                devBufferSetVector(*chosen, "LightDir", l->sunDirection);
                devBufferSetVector(*chosen, "Ambient", {l->sceneColour[0], l->sceneColour[1], l->sceneColour[2]});
            }
        }

        // An only-shadow object skips the light pass and the lit draw but still reaches the volume
        // branch, so it keeps casting.
        const bool hidden = s->onlyShadowsHonoured != 0 && o->onlyShadow == 1;
        const float* ambientColour = sunlit ? l->sceneColour : l->sceneColour2;
        const Vec3 ambient{ambientColour[0], ambientColour[1], ambientColour[2]};
        auto lightBlock = [&](EffectBuffer& e, int32_t slot, const Vec3& range) {
            renderSendLightBlock(e, d.lights[slot], range);
        };
        if (c->buffer == nullptr) {
            // Nothing to draw.
        } else if (drawKind == LIT_LIGHT_PASS) {
            const int32_t slot = skinSlot(*c, light);
            if (!hidden && chosen != nullptr) {
                devSetState(d, 11, 0);
                devSetDrawEffect(d, chosen);
                skinConstants(*c, *chosen);
                if (slot >= 0) {
                    lightBlock(*chosen, slot, light == LIGHT_SUN ? SKIN_SUN_RANGE : lightRangeVector(d.lights[slot].range));
                    skinDraw(*c);
                }
                skinReset(*c);
                devSetState(d, 11, 0);
            }
        } else if (drawKind == LIT_VOLUME_OWN_LIGHT || drawKind == LIT_VOLUME_GIVEN_LIGHT) {
            int32_t slot = -1;
            bool counts = false;
            if (sunlit && light == LIGHT_SUN) {
                placeSun(*c, position, 0.0f);
                slot = c->sunSlot;
                counts = slot >= 0;
            } else if (light >= 0 && light < LIGHT_SLOT_COUNT) {
                slot = light;
                // An own light counts if it is the object's first, or its second or third when
                // multiLightShadows is on. With lights {2, 5, -1}, light 5 counts only with that
                // setting, while as a given light it counts regardless.
                counts = drawKind == LIT_VOLUME_GIVEN_LIGHT || light == lights[0] ||
                         (l->multiLightShadows != 0 && (light == lights[1] || light == lights[2]));
            }
            if (counts) {
                // The light is reported as counting even when the lighting level is not 0 and no
                // volume is drawn.
                result = 1;
                if (l->lightingLevel == 0) skinVolume(*c, index, slot, position);
            }
        } else if (drawKind == LIT_DRAW && !hidden) {
            // Mode -1 draws ambient and all chosen lights in one call, 1 to 3 draw a single light
            // each, and 0 draws ambient alone.
            const int32_t mode = l->lightPassMode;
            if (mode == -1) {
                skinAmbientPass(*c, ambient);
                if (chosen != nullptr) {
                    devSetDrawEffect(d, chosen);
                    skinConstants(*c, *chosen);
                    if (const int32_t slot = skinSlot(*c, lights[0]); slot >= 0) {
                        const bool sunRange = sunlit && light == LIGHT_SUN && lights[0] == LIGHT_SUN;
                        lightBlock(*chosen, slot, sunRange ? SKIN_SUN_RANGE : lightRangeVector(d.lights[slot].range));
                        skinDraw(*c);
                    }
                    EffectBuffer* rest = chosen;
                    // Only the sun takes the daylight context: the other lights the light context.
                    if (basic) {
                        rest = objectEffect(o, OBJECT_EFFECT_LIGHT);
                        if (rest == nullptr) rest = b;
                    }
                    if (rest != nullptr) {
                        devSetDrawEffect(d, rest);
                        skinConstants(*c, *rest);
                        // The sun's index is negative, so this test also keeps it out of the
                        // second and third draws.
                        for (int32_t k = 1; k < 3; ++k)
                            if (lights[k] >= 0 && lights[k] < LIGHT_SLOT_COUNT) {
                                lightBlock(*rest, lights[k], lightRangeVector(d.lights[lights[k]].range));
                                skinDraw(*c);
                            }
                    }
                }
                skinReset(*c);
                devSetState(d, 11, 0);
            } else if (mode >= 1 && mode <= 3) {
                devSetState(d, 11, 0);
                if (chosen != nullptr) {
                    devSetDrawEffect(d, chosen);
                    Vec3 range{};
                    if (sunlit) {
                        placeSun(*c, position, 0.01f);
                        const bool sunRange = (light == LIGHT_SUN && lights[0] == LIGHT_SUN) || light < 0;
                        const int32_t given = skinSlot(*c, light);
                        // For a sunlit object the sun's range applies unless the caller's light is
                        // a valid device slot.
                        range = sunRange || given < 0 ? SKIN_SUN_RANGE : lightRangeVector(d.lights[given].range);
                        devBufferSetVector(*chosen, chosen->usesValueCoef ? "value_coef" : "Range", range);
                    }
                    skinConstants(*c, *chosen);
                    // Draws only when the light at this mode's place is the one the caller asks
                    // for. With lights {-666, 3, -1}, mode 2 draws for light 3 and does nothing
                    // for light 4; an empty place has no slot and draws nothing.
                    const int32_t ofMode = lights[mode - 1];
                    if (const int32_t slot = ofMode == light ? skinSlot(*c, ofMode) : -1; slot >= 0) {
                        lightBlock(*chosen, slot, sunlit ? range : lightRangeVector(d.lights[slot].range));
                        skinDraw(*c);
                    }
                    skinReset(*c);
                }
                devSetState(d, 11, 0);
            } else {
                devSetState(d, 11, 0);
                if (mode == 0) skinAmbientPass(*c, ambient);
            }
        }
    }
    // placeSun runs only for sunlit objects, so only they need the entry count back; the sun's
    // borrowed slot must not stay counted as a light in use.
    if (sunlit) d.lightCounter = keptCounter;
    // Undoes the value skinVolume may have left.
    devSetState(d, 1, 1);
    return result;
}
