/*
 * Sets up, resets and releases clone slots and keeps the scene's count of them. A new record is
 * zeroed and then given its reset values; a used one goes through the slot reset, which also frees
 * the body and matrices it owns. cloneRowsBound is the upper limit of rows that may be bound: it
 * only grows until the whole table is reset.
 */
#include "scene/objects/clone_slots.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <cstring>

#include "mesh/mesh_object.h"
#include "mesh/physics_body.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

void propImpostorInit(CloneSlot* record)
{
    std::memset(static_cast<void*>(record), 0, sizeof *record);
    // Indices 0, 5, 10 and 15 are the diagonal, which gives the identity matrix.
    for (int i = 0; i < 16; ++i)
        record->worldMatrix[i] = i % 5 == 0 ? 1.0f : 0.0f;
    record->visible = 1;
    record->occlusionSecond = -1;
    record->height = 1.5f;
    record->inEnviroPass = 1;
    record->shader = -1;
    record->shadowShader = -1;
}

void cloneBodyRelease(PhysicsBody* body)
{
    if (body == nullptr)
        return;
    // The attached collision copy goes with its own body; physicsBodyRelease then frees the
    // collision tree, the counted index buffer and the scratch lattice.
    meshDelete(body->convexMesh);
    // Cleared before the release so that physicsBodyRelease does not meet a pointer to the deleted
    // mesh.
    body->convexMesh = nullptr;
    physicsBodyRelease(body);
    delete body;
}

void cloneClearSettings(CloneSlot* record)
{
    CloneSlot& c = *record;
    c.castsShadow = 1;
    c.keyA = c.keyB = c.keyC = c.keyD = 0;
    c.tPair = c.t2 = c.t = 0;
    c.blended = 0;
    c.pivotFlags = 0;
    c.onGround = 0;
    c.shader = c.shadowShader = -1;
    c.shaderFunction = c.shadowShaderFunction = c.preShaderFunction = nullptr;
    c.preShaderShadowFunction = c.generateFunction = nullptr;
    c.forceDraw = 0;
    for (int i = 0; i < 4; ++i) {
        c.vsParam[i] = c.psParam[i] = 0;
        c.values[i] = 0;
        c.floatValues[i] = 0;
    }
    c.param = 0;
    c.occlusion = 0;
}

namespace {

// The values a reset slot takes, bodies and palettes aside.
void cloneResetValues(CloneSlot& c)
{
    // The active and visible marks, the world matrix, the tag and the deformable fields are not
    // touched here and survive a slot reset.
    for (int i = 0; i < 3; ++i) {
        c.position[i] = 0;
        c.rotation[i] = 0;
        c.offset[i] = 0;
        c.occlusionVector[i] = 0;
        c.scale[i] = 1;
    }
    c.source = -1;
    c.sourceKind = 0;
    cloneClearSettings(&c);
    c.registeredMethod = nullptr;
    c.inEnviroPass = 1;
    c.onlyShadow = 0;
    c.occlusionSecond = -1;
    c.height = 1.5f;
}

}  // namespace

void cloneSlotFirstState(CloneSlot* record)
{
    // This zeroes the body and matrix pointers without freeing them, so the record must not own
    // anything yet. It also leaves the scale at 0, which the next call sets to 1.
    propImpostorInit(record);
    cloneResetValues(*record);
}

void clonesResetSlot(SceneContext* scene, int32_t n)
{
    if (n < 0 || n >= SCENE_CLONE_SLOTS)
        return;
    CloneSlot& c = scene->cloneSlots[n];
    cloneResetValues(c);
    // Physics has to drop its reference while the body still exists; the release below deletes it.
    if (c.body != nullptr && sceneHooks.physicsForgetBody != nullptr)
        sceneHooks.physicsForgetBody(scene, c.body);
    cloneBodyRelease(c.body);
    // Both owned pointers become null once freed, so resetting the slot again frees nothing twice.
    c.body = nullptr;
    std::free(c.pivots);
    c.pivots = nullptr;
}

void clonesResetAll(SceneContext* scene)
{
    // Slots not made yet are in their first state already.
    for (int32_t n = 0; scene->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n)
        clonesResetSlot(scene, n);
    scene->cloneCount = 0;
    scene->cloneRowsBound = 0;
}

void clonesNoteBound(SceneContext* scene, int32_t rows)
{
    // With a bound of 100, noting 40 rows keeps 100 and noting 20000 gives 16384.
    scene->cloneRowsBound = std::max(scene->cloneRowsBound, std::clamp(rows, 0, SCENE_CLONE_SLOTS));
}

void clonesSetBoundCount(SceneContext* scene, int32_t count)
{
    // The count is stored as given; only the bound is clamped.
    scene->cloneCount = count;
    clonesNoteBound(scene, count);
}

// A matrix takes 64 bytes and the division drops any remainder: a usable size of 136 gives 2. The
// palette must therefore come from malloc.
int32_t clonePivotCount(const CloneSlot* record)
{
    // No count is kept beside the palette: the allocation's size says how many matrices it holds.
    return record->pivots != nullptr ? int32_t(malloc_usable_size(record->pivots) / (16 * sizeof(float))) : 0;
}
