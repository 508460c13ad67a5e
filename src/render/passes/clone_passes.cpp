/*
 * Draws a scene's clones, slots that show a world or added object again under a transform of their
 * own, in the scene pass and in the light, shadow-map, shadow-receiver and shadow-volume passes.
 * renderClonesPass settles each used slot's placement and its two visibility flags; the other
 * walks rely on what it last stored and compute none of it again. A clone to be drawn first has
 * its data copied into the scene's current-clone block, then its pre-shader script may veto it or
 * swap its object, and last the source kind picks the draw call. Lights may come from a second
 * scene, which Walk resolves while it also switches the current scene and puts it back.
 */
#include "render/passes/clone_passes.h"

#include <algorithm>
#include <cstring>

#include "device/buffers/effect_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/lights/device_lights.h"
#include "device/lights/light_geometry.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "host/running_program.h"
#include "mesh/mesh_record.h"
#include "render/object_status.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/lights/sunlit_draw.h"
#include "render/passes/shadows/shadow_map_draws.h"
#include "scene/bones/bone_tree.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/frame/visibility.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/zone_links.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "script/run/executor.h"
#include "script/script_program.h"

// Null is accepted because most slots' functions are passed on unchecked; nothing runs then. With
// no running program the function still runs, but with null host values.
void renderRunScriptFunction(CompiledFunction* function)
{
    if (function == nullptr) return;
    runScriptFunction(function, runningProgram ? runningProgram->hostValues : nullptr, nullptr);
}

namespace {

// The order matters: worldSource treats everything up to KIND_WORLD as an index into the world
// tables and the higher kinds as an index into the added tables, so a new or renumbered kind must
// stay on its side.
constexpr int32_t KIND_SKINNED = 0, KIND_WORLD = 1, KIND_OWN_EFFECT = 2, KIND_ADDED = 3;
// Compared with a squared distance. A clone that moved 0.03 units gives 0.0009 and keeps its tag;
// one that moved 0.04 gives 0.0016 and is looked up again.
constexpr float RETAG_DISTANCE_SQ = 0.001f;

void runFunction(void* function) { renderRunScriptFunction(static_cast<CompiledFunction*>(function)); }

// Copies a whole matrix without a check, so the pointer must lead to as many floats as Mat4 holds.
Mat4 toMat4(const float* m)
{
    Mat4 out;
    std::memcpy(out.m, m, sizeof out.m);
    return out;
}

// What every walk keeps and puts back.
struct Walk {
    SceneContext* scene;
    // The scene that supplies lights and tags. It falls back to the clones' own scene, so the
    // walks use it without a null check.
    SceneContext* light;
    SceneContext* keptCurrent;
    uint8_t keptEnviro;
    // The scene must not be null, which the entry points check before they build a Walk. The
    // current scene is remembered in the initialiser list, before the body replaces it.
    Walk(SceneContext* s, SceneContext* l) : scene(s), light(l != nullptr ? l : s), keptCurrent(currentScene)
    {
        keptEnviro = s->enviroEachDraw;
        if (currentScene != s) currentScene = s;
    }
    // Undoes the switch on whatever path the walk ends, and sets currentClone to -1 so that code
    // running after the walk finds no clone selected.
    ~Walk()
    {
        scene->enviroEachDraw = keptEnviro;
        currentScene = keptCurrent;
        scene->currentClone = -1;
    }
};

bool worldSource(const CloneSlot& c) { return c.sourceKind <= KIND_WORLD; }

// Returns null for an index outside the table the clone's kind selects, as well as for an empty
// entry. The limit is the smaller of the scene's count and the array size, so an oversized count
// can't read past the array.
MeshObject* sourceObject(const SceneContext* s, const CloneSlot& c, int32_t index)
{
    if (index < 0) return nullptr;
    if (worldSource(c)) return index < std::min(s->worldCount, SCENE_OBJECTS) ? s->worldObjects[index] : nullptr;
    return index < std::min(s->addedCount, SCENE_OBJECTS) ? s->addedObjects[index] : nullptr;
}

Vec3 translationOf(const float* m) { return {m[12], m[13], m[14]}; }

// The current-clone block for the script functions.
void fillBlock(SceneContext* s, int32_t i, const CloneSlot& c)
{
    // Has to be filled before any of the clone's script functions run, since they find the clone
    // through it. The values are copies; nothing in these walks writes the block back to the slot.
    s->currentClone = i;
    std::copy_n(c.position, 3, s->clonePosition);
    std::copy_n(c.rotation, 3, s->cloneRotation);
    std::copy_n(c.vsParam, 4, s->cloneVSParams);
    std::copy_n(c.psParam, 4, s->clonePSParams);
}

// The pre-shader: the clone's object to draw, or -1 when the clone is skipped (vetoed, or an object
// outside the source's table).
int32_t runPreShader(SceneContext* s, CloneSlot& c, void* function)
{
    // The script runs with the clone's world matrix already on the device, and the draws that take
    // no matrix of their own depend on it afterwards.
    devSetWorld(*s->device, toMat4(c.worldMatrix));
    // These defaults are set again for each clone, so a veto or a swapped object from the previous
    // clone can't carry over.
    s->drawObject = c.source;
    s->draw = 1;
    s->cloneCullMode = 0;
    runFunction(function);
    c.visible = s->draw;
    // A script that leaves a negative object number gets the clone's own source back. A swap stays
    // within the table of the clone's kind: a world clone with source 4 whose script sets 9 draws
    // worldObjects[9].
    if (s->drawObject < 0) s->drawObject = c.source;
    // Since an empty or out-of-range entry also ends in -1, a caller that gets a result of 0 or
    // more may index the source table and use the object without checking again.
    if (s->draw == 0 || sourceObject(s, c, s->drawObject) == nullptr) return -1;
    return s->drawObject;
}

// The bone tree of a kind-0 clone's object posed from its keys or given its own matrices; false when
// the object has no tree.
bool poseTree(SceneContext* s, int32_t i, CloneSlot& c, int32_t index)
{
    // The tree belongs to the world object, not to the clone. Clones of one object overwrite each
    // other's pose in it, so the pose has to be set directly before each draw.
    BoneTree* tree = s->worldBoneTrees[index];
    if (tree == nullptr || tree->root == nullptr) return false;
    if (c.pivotFlags == 0) {
        clonesPoseBones(s, i, index);
        return true;
    }
    // A negative cache means the nodes were not counted yet. The count is taken once and kept in
    // the tree for later clones and passes.
    if (tree->boneCountCache < 0) {
        int32_t n = 0;
        boneTreeCountNodes(tree, tree->root, &n);
        tree->boneCountCache = n;
    }
    if (c.pivots != nullptr && tree->matrices != nullptr) {
        // As many matrices as the clone holds, and no more than the tree has.
        const int32_t held = clonePivotCount(&c);
        // With 40 bones, room for 60 matrices and 25 held by the clone, 25 are copied and the rest
        // of the tree's matrices keep their earlier values. A negative minimum is raised to 0
        // before it becomes a byte count.
        const int32_t n = std::min({tree->boneCountCache, tree->matrixCount, held});
        std::memcpy(static_cast<void*>(tree->matrices), c.pivots, sizeof(Mat4) * size_t(std::max(n, 0)));
    }
    return true;
}

// Uses the slot's own source, because the radius is needed before the pre-shader can swap the
// object. A source that names no object gives 0, which reduces the sphere tests to a point.
float sourceRadius(const SceneContext* s, const CloneSlot& c)
{
    const MeshObject* o = sourceObject(s, c, c.source);
    return o != nullptr ? o->boundingRadius : 0.0f;
}

// A physics body, when the hook to read it is installed, replaces the slot's scale, rotation and
// position altogether. Otherwise the matrix is built as scale, rotation, translation; another
// order would shear the clone or swing it around the origin. The result is combined with the
// scene's base transform and stored for the later passes.
void computeMatrix(CloneSlot& c, const Mat4& base)
{
    Mat4 m;
    if (c.body != nullptr && devBodyMatrixHooks.composeBodyMatrix != nullptr) {
        devBodyMatrixHooks.composeBodyMatrix(c.body, m);
    } else {
        mat4Identity(m);
        mat4Scale(m, c.scale[0], c.scale[1], c.scale[2]);
        mat4RotateEulerDeg(m, c.rotation[0], c.rotation[1], c.rotation[2]);
        mat4AddTranslation(m, c.position[0], c.position[1], c.position[2]);
    }
    const Mat4 w = sv::multiply(m, base);
    std::memcpy(c.worldMatrix, w.m, sizeof c.worldMatrix);
}

// The sphere test of the scene pass: the clone's own offset sphere when it has one and no body.
bool cloneSphereVisible(SceneContext* s, const CloneSlot& c, float r)
{
    // Reads the stored world matrix, so computeMatrix must have run for this clone first. The
    // offset is given in the clone's own space and goes through the same matrix.
    Vec3 centre = translationOf(c.worldMatrix);
    if (c.occlusion != 0.0f && c.body == nullptr)
        centre = sv::point(toMat4(c.worldMatrix), {c.occlusionVector[0], c.occlusionVector[1], c.occlusionVector[2]});
    return sceneTestSphereVisible(s, centre, r);
}

// Whether an own-effect clone stands in the sun.
bool cloneInSun(SceneContext* s, SceneContext* l, const CloneSlot& c, const MeshObject* o, const Vec3& position)
{
    // The tag is the number of the world object the clone was found at, in the light scene's
    // table. When it names one, that object's zone lights alone decide, and both of the first two
    // must be the sun.
    const MeshObject* owner = c.tag >= 0 && c.tag < SCENE_OBJECTS ? l->worldObjects[c.tag] : nullptr;
    if (owner != nullptr)
        return owner->zoneLights[0] == LIGHT_SUN && owner->zoneLights[1] == LIGHT_SUN && owner->renderFlags0 <= 1;
    // Without such an object a direct test of the point comes first; if that fails, the ordinary
    // light selection runs and the sun has to be its first choice.
    if (objectStatusSunLit(o) && sceneTestPointLit(l, position) != 0) return true;
    int32_t first = -1, second = -1, third = -1;
    sceneSelectObjectLights(s, o, position, -1, &first, &second, &third, l);
    return first == LIGHT_SUN;
}

void cullForOwnEffect(SceneContext* s) { devSetState(*s->device, 4, s->reflectionPlaneFlag != 0 ? 4 : 5); }

// The sun of a kind-2 clone that stands in it, as a device light: the slot past the scene's lights,
// 100 units back along the sun's direction (not normalised); -1 when the clone is not in the sun or
// no slot is left.
int32_t placeOwnEffectCloneSun(SceneContext* s, SceneContext* l, const CloneSlot& c, const MeshObject* o,
                               const Vec3& position)
{
    RenderDevice& d = *s->device;
    // The counter is read but not advanced, so the slot is borrowed: the next sunlit clone
    // overwrites it. The draw that uses the light must therefore come before the next clone is
    // handled.
    const int32_t slot = d.lightCounter;
    if (!objectStatusSunLit(o) || !cloneInSun(s, l, c, o, position) || slot < 0 || slot >= LIGHT_SLOT_COUNT)
        return -1;
    // For a sun direction of (0, -1, 0) and a clone at (5, 2, 0) the light lands at (5, 102, 0).
    const Vec3 at = sv::sub(position, sv::scale(l->sunDirection, 100.0f));
    devSetLight(d, slot, at, l->dayLightColour[0], l->dayLightColour[1], l->dayLightColour[2], 0.1f, 50.0f);
    return slot;
}

// Kind 2 of the scene pass.
void drawOwnEffectClone(SceneContext* s, SceneContext* l, CloneSlot& c, int32_t index, const Vec3& position)
{
    RenderDevice& d = *s->device;
    MeshObject* o = s->addedObjects[index];
    cullForOwnEffect(s);
    const int32_t sunSlot = placeOwnEffectCloneSun(s, l, c, o, position);
    const bool sunlit = sunSlot >= 0;
    const Mat4 world = toMat4(c.worldMatrix), reflection = d.reflection;
    // A slot number of 0 or more selects a script effect, while negative values use the built-in
    // drawing below. A number past the table or an empty entry draws nothing and does not fall
    // back to the built-in effects.
    if (c.shader >= 0) {
        // Only a script effect that exists.
        EffectBuffer* e = c.shader < SCENE_REGISTERED_EFFECTS ? s->registeredEffects[c.shader] : nullptr;
        if (e == nullptr || s->addedBuffers[index] == nullptr) return;
        // The slot's function runs before the draw so that what it sets is in place when the
        // buffer is drawn.
        runFunction(c.shaderFunction);
        devSetDrawEffect(d, e);
        devSetGeometry(d, s->addedBuffers[index]);
        devDrawBuffer(d);
        // The effect is cleared again so that it doesn't stay selected for the next object.
        devSetDrawEffect(d, nullptr);
    } else if (sunlit) {
        renderAddedObjectMultiLight(s, index, sunSlot, position, world, reflection, -1, 0, 0, 0, l);
    } else {
        sceneDrawObjectWithMatrices(s, index, &position, &world, &reflection, -1, -1, 0, 0, l);
    }
}

// The walks other than the scene pass: one clone, after its own checks, through the pre-shader; the
// object drawn or -1.
int32_t enterClone(SceneContext* s, int32_t i, CloneSlot& c, void* function)
{
    fillBlock(s, i, c);
    return runPreShader(s, c, function);
}

}  // namespace

// Adds one light to an added object under a given matrix, with one draw for each of the buffer's
// effect groups. It works from the scene's tables rather than the clone slot, so the caller passes
// the object number left by the pre-shader.
void renderCloneAddedForLight(SceneContext* s, int32_t index, const Mat4& matrix, int32_t light)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS) return;
    MeshObject* o = s->addedObjects[index];
    EffectBuffer* buffer = s->addedBuffers[index];
    if (o == nullptr || buffer == nullptr) return;
    RenderDevice& d = *s->device;
    const uint8_t keptLod = d.lodEnabled;
    const float distance = vec3Length(sv::sub(s->cameraEye, sv::translation(matrix)));
    // Level of detail is only ever switched on here, for objects farther from the eye than
    // lodDistance. A negative lodDistance or a noLodDraw of 0 or more leaves the setting alone,
    // and the kept value is restored at the end.
    if (s->lodDistance >= 0.0f && o->noLodDraw < 0.0f && distance > s->lodDistance) devEnableLod(d, 1);
    devSetState(d, 1, 1);
    devSetState(d, 1, 17);
    devSetState(d, 21, 264);
    devSetState(d, 21, 16);
    devSetState(d, 21, 257);
    // The range check on the light protects the read of the device's light table below.
    // Environment-mapped objects take part only when the scene allows them in light passes.
    if ((o->renderFlags0 & 7) != 4 && (o->envMapped == 0 || s->envMappingInLight != 0) && light >= 0 &&
        light < LIGHT_SLOT_COUNT) {
        const bool morph = countObjectMorphKeys(s, index) > 0;
        const Vec3 range = lightRangeVector(d.lights[light].range);
        const EffectGroupNumbers groups(s, buffer);
        for (int32_t k = 0; k < groups.count; ++k) {
            // The first entry is the object itself, drawn with filter -1. Later ones draw group k
            // with the object that stands for that group's texture, which supplies the effect and
            // constants while the geometry stays the same buffer.
            const MeshObject* r = k == 0 ? o : sceneEffectForTexture(s, o, groups.entries[k]);
            EffectBuffer* e = renderLightPassEffect(s, r, morph);
            // A group without a light-pass effect is skipped alone; the remaining groups are still
            // drawn.
            if (e == nullptr) continue;
            devSetGroupFilter(d, k == 0 ? -1 : k);
            devSetDrawEffect(d, e);
            renderLightConstants(s, *e, matrix, r, light, range, morph ? buffer->interpolant : 0.0f);
            devSetGeometry(d, buffer);
            devDrawBuffer(d);
            devSetDrawEffect(d, nullptr);
        }
        // The last group's filter would otherwise limit the next buffer drawn on this device.
        devSetGroupFilter(d, -1);
        sceneClearEffectGroupMarks(s, buffer);
    }
    devEnableLod(d, keptLod);
}

// The transform shared by all clones of the scene: rotation in degrees, then translation, then the
// scene's base matrix. It is built anew on each call, so the scene pass computes it once before
// its loop.
Mat4 cloneBaseTransform(const SceneContext* s)
{
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, s->baseRotation.x, s->baseRotation.y, s->baseRotation.z);
    mat4AddTranslation(m, s->baseTranslation.x, s->baseTranslation.y, s->baseTranslation.z);
    return sv::multiply(m, toMat4(s->baseMatrix));
}

void clonesPoseBones(SceneContext* s, int32_t clone, int32_t worldIndex)
{
    // Callers outside the walks may pass any numbers, so both are checked here; a bad one leaves
    // the tree as it was.
    if (s == nullptr || clone < 0 || clone >= SCENE_CLONE_SLOTS || worldIndex < 0 || worldIndex >= SCENE_OBJECTS) return;
    BoneTree* tree = s->worldBoneTrees[worldIndex];
    if (tree == nullptr) return;
    const CloneSlot& c = s->cloneSlots[clone];
    // The role of t depends on the branch. Unblended, it is the position between keys A and B.
    // Blended, tPair belongs to A and B, t2 to C and D, and t is handed over separately from both
    // pairs.
    if (c.blended == 0) boneTreePoseBetweenKeys(tree, c.keyA, c.keyB, c.t);
    else boneTreePoseTwoKeyPairs(tree, c.keyA, c.keyB, c.tPair, c.keyC, c.keyD, c.t2, c.t);
}

// The walk that places the clones. For each used slot it decides from forceDraw and distance
// whether to build the matrix, derives both visibility flags, and then draws what is visible.
// Vetoed clones keep their visible flag, so the later walks run the pre-shader for them again.
void renderClonesPass(SceneContext* s, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->clonesEnabled == 0 || s->sceneReady == 0) return;
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    // Both values live in the light scene, which may serve other scenes too, so they are put back
    // after the loop whatever the draws did to them.
    const int32_t keptMode = l->lightPassMode;
    const float keptZfar = l->zfarDistance;
    // The visibility tests read the frustum from the clones' scene, so it must take over the light
    // scene's view before the first test.
    s->frustumEye = l->frustumEye;
    std::copy_n(l->frustumCorners, 4, s->frustumCorners);
    devSetState(d, 11, 0);
    const Mat4 base = cloneBaseTransform(s);
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        // A negative source marks an empty slot. The check stands before the texture slots are
        // saved, because a continue after the save would skip the matching restore; the other
        // walks keep the same order.
        if (c.source < 0) continue;
        devSaveTextureSlots(d);
        devSetState(d, 1, 1);
        devSetState(d, 4, 5);
        const float sr = sourceRadius(s, c);
        // The clone's own smaller or larger radius counts only under aggressive occlusion; the
        // shadow test below keeps using the source's radius.
        const float r = c.occlusionSecond > 0.0f && s->occlusionAggressive != 0 ? c.occlusionSecond : sr;
        // Squared to spare a square root. With a far distance of 1000 and a radius of 20 the limit
        // is 1030 units, so a clone whose centre is slightly too far can still show its near side.
        const float limit = (s->zfarDistance + 1.5f * r) * (s->zfarDistance + 1.5f * r);
        const Vec3 placed = sv::add({c.position[0], c.position[1], c.position[2]}, s->baseTranslation);
        const Vec3 toEye = sv::sub(placed, s->cameraEye);
        const float distanceSq = vec3Dot(toEye, toEye);
        // The fraction is cut off, so 0.9 counts as 0. Mode 888 draws without any test; 666 and 1
        // skip the distance limit but not the sphere test; 2 to 10 also stretch the far distance;
        // -1 hides the clone; -666 shows it only beyond the limit; 0 obeys the limit and the
        // sphere test.
        const int32_t mode = int32_t(c.forceDraw);
        bool placedNow = false, visible = false, depthOff = false;
        if (mode == 888 || mode == 666 || mode == 1 || (mode >= 2 && mode <= 10)) {
            // Forced clones lose their tag on each run. It is looked up again further down only if
            // the clone moved or is marked active.
            c.tag = -1;
            computeMatrix(c, base);
            placedNow = true;
            if (mode == 888) {
                visible = true;
            } else if (mode >= 2 && mode <= 10) {
                const float kept = s->zfarDistance;
                // Raised for this one test and restored at once: mode 3 with a far distance of
                // 1000 tests against 3000.
                s->zfarDistance = kept * float(mode);
                visible = cloneSphereVisible(s, c, r);
                s->zfarDistance = kept;
            } else {
                visible = cloneSphereVisible(s, c, r);
            }
            depthOff = mode == 888 || mode == 666;
        } else if (mode == -1) {
            c.tag = -1;
        } else if (mode == -666) {
            if (distanceSq > limit) {
                computeMatrix(c, base);
                placedNow = visible = true;
            }
        } else if (distanceSq < limit) {
            computeMatrix(c, base);
            placedNow = true;
        }
        // Cleared before the decision, so a clone that was not placed casts no shadow from its old
        // matrix.
        c.shadowVisible = 0;
        if (placedNow) {
            Vec3 at = translationOf(c.worldMatrix);
            // A skinned clone's pose can lie far from its origin, so the shadow test is centred on
            // the point stored for key A, taken through the clone's matrix. A key outside the
            // table keeps the plain origin.
            BoneTree* tree = c.sourceKind == KIND_SKINNED && c.source < SCENE_OBJECTS ? s->worldBoneTrees[c.source] : nullptr;
            if (tree != nullptr && c.keyA >= 0 && c.keyA < BONE_KEY_COUNT)
                at = sv::point(toMat4(c.worldMatrix), tree->keyExtents[c.keyA]);
            // The wide sphere keeps casters that are just out of view but whose shadow may fall
            // into it: a source radius of 4 is tested as 10.
            c.shadowVisible = sceneTestSphereVisible(s, at, 2.5f * sr) ? 1 : 0;
            if (!visible && mode <= 0) visible = cloneSphereVisible(s, c, r);
        }
        // The light, receiver and volume walks go by this flag, the shadow-map walk by
        // shadowVisible.
        c.visibleFlag = visible ? 1 : 0;
        if (visible) {
            fillBlock(s, i, c);
            // A shadow-only clone still gets its flags and its script block, but neither
            // pre-shader nor draw in this pass.
            if (c.onlyShadow == 0) {
                const int32_t index = runPreShader(s, c, c.preShaderFunction);
                if (index >= 0) {
                    s->enviroEachDraw = c.inEnviroPass;
                    const Vec3 position{c.position[0], c.position[1], c.position[2]};
                    const Vec3 moved = sv::sub(position, {c.offset[0], c.offset[1], c.offset[2]});
                    // offset holds the position of the last lookup. Finding the world object again
                    // is therefore limited to clones that moved noticeably or were marked active,
                    // and the mark is used up here.
                    if (c.active != 0 || vec3Dot(moved, moved) > RETAG_DISTANCE_SQ) {
                        c.tag = int16_t(sceneFindWorldObjectAt(l, position));
                        std::copy_n(c.position, 3, c.offset);
                        c.active = 0;
                    }
                    // This value runs the slot's function but keeps the built-in drawing, since
                    // drawOwnEffectClone treats negative numbers as no script effect.
                    if (c.shader == -666) runFunction(c.shaderFunction);
                    // Set after the pre-shader, so the script can't undo it by accident. The next
                    // clone sets state 1 back at the top of the loop.
                    if (depthOff) devSetState(d, 1, 0);
                    switch (c.sourceKind) {
                    case KIND_SKINNED:
                        if (poseTree(s, i, c, index)) {
                            // Matrices supplied by the clone take the place of its own world
                            // matrix, so the device gets only the scene's base transform. Keeping
                            // the world matrix would place the clone twice.
                            if (c.pivotFlags == 1) devSetWorld(d, base);
                            renderSkinnedObject(s, -1, index, c.tag, position, LIT_DRAW, c.pivotFlags, l);
                        }
                        break;
                    case KIND_WORLD:
                        renderWorldObjectLit(s, -1, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_DRAW, l);
                        break;
                    case KIND_ADDED:
                        renderAddedObjectLit(s, -1, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_DRAW, l);
                        break;
                    case KIND_OWN_EFFECT: drawOwnEffectClone(s, l, c, index, position); break;
                    default: break;
                    }
                }
            }
        }
        devRestoreTextureSlots(d);
    }
    l->lightPassMode = keptMode;
    l->zfarDistance = keptZfar;
}

// Adds the part of one light to the clones the scene pass found visible. For world, added and
// skinned clones the light must be among the clone's three; its rank there becomes the light
// scene's lightPassMode during the draw.
void renderClonesLightPass(SceneContext* s, int32_t light, int32_t stencilFlag, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return;
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    const int32_t keptMode = l->lightPassMode;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.source < 0 || c.visibleFlag == 0 || c.onlyShadow != 0) continue;
        devSaveTextureSlots(d);
        devSetState(d, 1, 1);
        devSetState(d, 4, 5);
        devSetState(d, 11, 0);
        const int32_t index = enterClone(s, i, c, c.preShaderFunction);
        if (index >= 0) {
            s->enviroEachDraw = c.inEnviroPass;
            if (stencilFlag != 0) devSetState(d, 12, 25);
            const Vec3 position{c.position[0], c.position[1], c.position[2]};
            if (c.sourceKind == KIND_OWN_EFFECT) {
                // The multi-light draw takes the sun at mode 1 and the object's point light at mode 2:
                // the pass light is drawn at its own mode, when it is one of the two, as on the source.
                const MeshObject* o = s->addedObjects[index];
                const bool sun = light == LIGHT_SUN;
                // The check for a light of 0 or more keeps a light number of -1 from matching an
                // object that has no point light.
                if (sun ? objectStatusSunLit(o) : light >= 0 && light == renderAddedObjectPointLight(s, o)) {
                    cullForOwnEffect(s);
                    l->lightPassMode = sun ? 1 : 2;
                    renderAddedObjectMultiLight(s, index, sun ? d.lightCounter : -1, position, toMat4(c.worldMatrix),
                                                d.reflection, -1, 0, 0, 0, l);
                    l->lightPassMode = keptMode;
                }
            } else {
                int32_t lights[3] = {-1, -1, -1};
                MeshObject* o = sourceObject(s, c, index);
                if (light == LIGHT_SUN)
                    sceneSelectObjectLightOnly(s, o, position, c.tag, &lights[0], &lights[1], &lights[2], l);
                else
                    sceneSelectObjectLights(s, o, position, c.tag, &lights[0], &lights[1], &lights[2], l);
                // The first match counts, starting from 1: with lights 7, 3 and -1, a pass for
                // light 3 runs at mode 2.
                int32_t rank = -1;
                for (int32_t k = 0; k < 3 && rank < 0; ++k)
                    if (light == lights[k]) rank = k + 1;
                l->lightPassMode = rank;
                // A light that is none of the clone's three adds nothing: drawn at mode -1 the clone would
                // take its ambient and all of its lights again, in every such pass.
                if (rank < 0) {
                    // Nothing to draw.
                } else if (c.sourceKind == KIND_SKINNED) {
                    if (poseTree(s, i, c, index)) {
                        if (c.pivotFlags == 1) devSetWorld(d, cloneBaseTransform(s));
                        renderSkinnedObject(s, light, index, c.tag, position, LIT_DRAW, c.pivotFlags, l);
                    }
                } else if (c.sourceKind == KIND_WORLD) {
                    renderWorldObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_DRAW, l);
                } else {
                    renderAddedObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_DRAW, l);
                }
                // Restored for each clone, so the next clone's script and light selection don't
                // run under this clone's rank.
                l->lightPassMode = keptMode;
            }
        }
        devRestoreTextureSlots(d);
    }
}

// Unlike renderClonesLightPass, this hands the light to each visible clone's draw without first
// comparing it with the clone's three lights.
void renderClonesForLight(SceneContext* s, int32_t light, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return;
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    // Clears any rank a ranked light pass may have set. The value stays at -1 after the walk.
    l->lightPassMode = -1;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.source < 0 || c.visibleFlag == 0 || c.onlyShadow != 0) continue;
        devSaveTextureSlots(d);
        devSetState(d, 1, 1);
        devSetState(d, 4, 5);
        const int32_t index = enterClone(s, i, c, c.preShaderFunction);
        if (index >= 0) {
            s->enviroEachDraw = c.inEnviroPass;
            const Vec3 position{c.position[0], c.position[1], c.position[2]};
            switch (c.sourceKind) {
            case KIND_SKINNED:
                if (poseTree(s, i, c, index)) renderSkinnedObject(s, light, index, c.tag, position, LIT_LIGHT_PASS, c.pivotFlags, l);
                break;
            case KIND_WORLD:
                renderWorldObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_LIGHT_PASS, l);
                break;
            case KIND_ADDED:
                renderAddedObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, LIT_LIGHT_PASS, l);
                break;
            case KIND_OWN_EFFECT:
                cullForOwnEffect(s);
                renderCloneAddedForLight(s, index, toMat4(c.worldMatrix), light);
                break;
            default: break;
            }
        }
        devRestoreTextureSlots(d);
    }
}

// Draws the casting clones into the current shadow map and returns whether any went in. Clones
// outside the camera's view are included, since it goes by shadowVisible.
bool renderClonesShadowMap(SceneContext* s, int32_t light, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return false;
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    // The culling below reads the shadow view from the clones' scene, so a separate light scene
    // has to hand over its values first.
    if (s != l) {
        s->shadowOrigin = l->shadowOrigin;
        s->shadowRange = l->shadowRange;
        s->shadowViewDirection = l->shadowViewDirection;
        s->frustumEye = l->frustumEye;
        std::copy_n(l->frustumCorners, 4, s->frustumCorners);
    }
    bool drawn = false;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.source < 0 || c.shadowVisible == 0) continue;
        const Vec3 at = translationOf(c.worldMatrix);
        // Only a negative light culls here, by the clone's sphere against the shadow view and
        // against the view along the sun's direction. For other lights the clone goes straight to
        // its pre-shader.
        if (light < 0) {
            const float r = sourceRadius(s, c);
            if (!sphereInShadowView(s, at, r) || !sceneShadowSphereInView(s, s->sunDirection, at, r)) continue;
            if (c.tag >= 0 && c.tag < SCENE_OBJECTS && l->worldObjects[c.tag] != nullptr)
                l->worldObjects[c.tag]->drawnSkinned = 1;
        }
        devSaveTextureSlots(d);
        // Raised only around the pre-shader, so a script function used for both kinds of pass can
        // tell a shadow draw from a visible one.
        s->cloneShadowsDrawing = 1;
        // Reset for each clone, or a caster named by an earlier script would be used for this
        // clone as well.
        s->shadowMapObject = -1;
        const int32_t index = enterClone(s, i, c, c.preShaderShadowFunction != nullptr ? c.preShaderShadowFunction
                                                                                       : c.preShaderFunction);
        s->cloneShadowsDrawing = 0;
        if (index >= 0) {
            s->enviroEachDraw = c.inEnviroPass;
            MeshObject* o = sourceObject(s, c, index);
            switch (c.sourceKind) {
            case KIND_SKINNED:
                // The draw stands on the left of the or, because with drawn first the short
                // circuit would skip all draws after the first success.
                if (poseTree(s, i, c, index)) drawn = renderSkinnedIntoShadowMap(s, index, c.pivotFlags) != 0 || drawn;
                break;
            case KIND_WORLD:
                drawn = renderMorphCloneIntoShadowMap(s, s->worldBuffers[index], o, c.keyA, c.keyB, c.t) != 0 || drawn;
                break;
            case KIND_ADDED:
                drawn = renderMorphCloneIntoShadowMap(s, s->addedBuffers[index], o, c.keyA, c.keyB, c.t) != 0 || drawn;
                break;
            case KIND_OWN_EFFECT:
                // castsShadow is asked only of own-effect clones; the other kinds cast without it.
                if (c.castsShadow == 1) {
                    // The pre-shader may name another added object whose geometry casts instead.
                    const int32_t caster = s->shadowMapObject >= 0 && sourceObject(s, c, s->shadowMapObject) != nullptr
                                               ? s->shadowMapObject
                                               : index;
                    renderObjectIntoShadowMap(s, s->addedBuffers[caster], sourceObject(s, c, caster), light);
                    drawn = true;
                }
                break;
            default: break;
            }
        }
        devRestoreTextureSlots(d);
    }
    devSetState(d, 11, 0);
    return drawn;
}

// Draws the clones as receivers of one light's shadow map. It goes by visibleFlag, as only a clone
// on screen can show a shadow.
bool renderClonesShadowMapByLight(SceneContext* s, int32_t light, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return false;
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.source < 0 || c.visibleFlag == 0) continue;
        devSaveTextureSlots(d);
        const int32_t index = enterClone(s, i, c, c.preShaderFunction);
        if (index >= 0) {
            s->enviroEachDraw = c.inEnviroPass;
            MeshObject* o = sourceObject(s, c, index);
            const Vec3 position{c.position[0], c.position[1], c.position[2]};
            switch (c.sourceKind) {
            case KIND_SKINNED:
                if (poseTree(s, i, c, index)) renderSkinnedShadowReceiver(s, index, c.pivotFlags);
                break;
            case KIND_WORLD:
                renderMorphCloneShadowReceiver(s, s->worldBuffers[index], o, c.keyA, c.keyB, c.t);
                break;
            case KIND_ADDED:
                renderMorphCloneShadowReceiver(s, s->addedBuffers[index], o, c.keyA, c.keyB, c.t);
                break;
            case KIND_OWN_EFFECT: {
                // Leaves just the switch, so the texture slots saved above are still restored.
                if (c.castsShadow != 1) break;
                int32_t lights[3] = {-1, -1, -1};
                // With one shadowing light the clone's lights are selected afresh. With several
                // they come from the world object the clone stands at, or from the drawn object's
                // own near lights when there is none.
                if (l->multiLightShadows == 0) {
                    sceneSelectObjectLights(s, o, position, c.tag, &lights[0], &lights[1], &lights[2], l);
                } else {
                    const MeshObject* owner = c.tag >= 0 && c.tag < SCENE_OBJECTS ? l->worldObjects[c.tag] : nullptr;
                    std::copy_n(owner != nullptr ? owner->zoneLights : o->nearLights, 3, lights);
                }
                // For lights 4, 7 and 2, light 4 draws in either case, light 7 only when
                // multiLightShadows is above 0, and light 2 not at all.
                if (light == lights[0] || (l->multiLightShadows > 0 && light == lights[1]))
                    renderObjectShadowReceiver(s, s->addedBuffers[index], o);
                break;
            }
            default: break;
            }
        }
        devRestoreTextureSlots(d);
    }
    return false;
}

namespace {

// The volume walks: draw kind 1 (one of the clone's lights) or 2 (the given light).
int32_t volumeWalk(SceneContext* s, int32_t light, int32_t drawKind, SceneContext* lightScene)
{
    Walk walk(s, lightScene);
    SceneContext* const l = walk.light;
    RenderDevice& d = *s->device;
    // Adds up what the draw calls report, plus one for each own-effect clone; the callers return
    // this sum or test it against 0.
    int32_t draws = 0;
    const int32_t count = std::min(s->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < count; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        if (c.source < 0 || c.visibleFlag == 0) continue;
        devSaveTextureSlots(d);
        const int32_t index = enterClone(s, i, c, c.preShaderFunction);
        if (index >= 0) {
            s->enviroEachDraw = c.inEnviroPass;
            const Vec3 position{c.position[0], c.position[1], c.position[2]};
            switch (c.sourceKind) {
            case KIND_SKINNED:
                if (poseTree(s, i, c, index))
                    draws += renderSkinnedObject(s, light, index, c.tag, position, drawKind, c.pivotFlags, l);
                break;
            case KIND_WORLD:
                draws += renderWorldObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, drawKind, l);
                break;
            case KIND_ADDED:
                draws += renderAddedObjectLit(s, light, index, c.tag, position, c.keyA, c.keyB, c.t, drawKind, l);
                break;
            case KIND_OWN_EFFECT: {
                // The basic pass's sun volume needs the sun in a device slot first, as the scene
                // pass puts it there for the same clone.
                MeshObject* o = s->addedObjects[index];
                const int32_t slot = drawKind == LIT_VOLUME_OWN_LIGHT && light == LIGHT_SUN
                                         ? placeOwnEffectCloneSun(s, l, c, o, position)
                                         : light;
                // Reached with -1 when the clone is not in the sun or no light slot is free. It
                // then gets no volume, and the break still leads to the texture restore.
                if (slot == -1) break;
                const Mat4 world = toMat4(c.worldMatrix);
                sceneDrawObjectLight(s, index, slot, o, &world, l);
                ++draws;
                break;
            }
            default: break;
            }
        }
        devRestoreTextureSlots(d);
    }
    return draws;
}

}  // namespace

// Sets the device states once for the whole walk and returns the number of draws; 0 also stands
// for a scene or device that isn't ready.
int32_t renderClonesBasicPass(SceneContext* s, int32_t light, SceneContext* lightScene)
{
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return 0;
    RenderDevice& d = *s->device;
    devSetState(d, 1, 1);
    devSetState(d, 1, 17);
    devSetState(d, 11, 0);
    return volumeWalk(s, light, LIT_VOLUME_OWN_LIGHT, lightScene);
}

bool renderClonesShadowVolumes(SceneContext* s, int32_t light, float range, SceneContext* lightScene)
{
    (void)range;
    if (s == nullptr || s->device == nullptr || s->sceneReady == 0 || !deviceReady) return false;
    RenderDevice& d = *s->device;
    (lightScene != nullptr ? lightScene : s)->lightPassMode = -1;
    // The light scene's mode is already -1 here, so the volumes are not drawn under the rank of an
    // earlier light pass.
    devSetState(d, 1, 1);
    devSetState(d, 11, 0);
    const bool drawn = volumeWalk(s, light, LIT_VOLUME_GIVEN_LIGHT, lightScene) > 0;
    // Set again because the draws or scripts in the walk may have changed it.
    devSetState(d, 11, 0);
    return drawn;
}
