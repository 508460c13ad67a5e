/*
 * Builds, shares and releases the device buffers that draw a scene's world and added objects,
 * together with the edge buffers for their shadows. Mesh faces are prepared first (smoothing,
 * second textures, cleared tags), because the buffers are built from them; each buffer then takes
 * a built-in effect and its sampler slots. Added slots can share a buffer, as a clone holds the
 * same pointers as its source, so releasing has to respect the other holders. Edge buffers can
 * also be created and deleted for a main scene and its registered scenes together, using the main
 * scene's effects.
 */
#include "scene/objects/object_buffers.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_slots.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "shader/text/text_routines.h"

namespace {

constexpr int32_t FLAG_NO_SHADOW = 8;
constexpr int32_t FLAG_SMOOTH_BY_TEXTURE = 16;
// Compared with the whole of renderFlags0, while the constant below is tested as a bit. A value of
// 4 therefore means reflection, and 12 (8 + 4) means an ordinary object with its bump map in slot
// 2.
constexpr int32_t KIND_REFLECTION = 4;
constexpr int32_t KIND_BUMP_IN_SLOT_2 = 4;

using SamplerPairs = std::initializer_list<std::pair<const char*, int32_t>>;

// The names inherited from a shared effect go first.
void bindSamplers(EffectBuffer* buffer, SamplerPairs pairs)
{
    devBufferClearSamplers(*buffer);
    for (const auto& [name, slot] : pairs)
        devBufferSetSampler(*buffer, name, slot);
}

int32_t boneCount(BoneTree* tree) { return tree == nullptr ? 0 : boneTreeBoneCount(tree); }

// Normals smoothed within groups of faces of one texture number.
void smoothPerTexture(MeshObject* m)
{
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = m->faces[f].texture;
    meshCalculateNormalsAll(m);
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = 0;
}

// Every vertex on bone 0 with weight 1.
void bindRigid(EffectBuffer* buffer, int32_t vertexCount)
{
    // The four influences of each vertex become weights 1, 0, 0, 0, all on bone 0. The writes have
    // to lie between map and unmap.
    devBufferMap(*buffer);
    for (int32_t v = 0; v < vertexCount; ++v)
        for (int32_t k = 0; k < 4; ++k) {
            devBufferSetBlendWeight(*buffer, v, k, k == 0 ? 1.0f : 0.0f);
            devBufferSetBlendBone(*buffer, v, k, 0);
        }
    devBufferUnmap(*buffer);
}

// World buffers of slot i from mesh m; o (the slot's object) decides smoothing and binding.
void buildWorld(SceneContext* s, int32_t i, MeshObject* m, const MeshObject* o)
{
    const int32_t bones = boneCount(s->worldBoneTrees[i]);
    if (o->smoothByTexture != 0)
        smoothPerTexture(m);
    for (int32_t f = 0; f < m->faceCount; ++f) {
        // Only the low 16 bits are kept: 70000 would be stored as 4464.
        m->faces[f].texture2 = int16_t(o->secondTexture & 0xffff);
        m->faces[f].tag = 0;
    }
    EffectBuffer* main = devBuildMeshBuffer(*s->device, m, WORLD_MAIN_FORMAT);
    s->worldBuffers[i] = main;
    if (main != nullptr) {
        sceneShareBuiltin(main, s, WORLD_OBJECT_EFFECT);
        bindSamplers(main, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}});
        // A tree with more bones than the palette holds cannot be addressed in full, so the object
        // is bound rigidly to bone 0.
        if (bones > SKIN_PALETTE_BONES)
            bindRigid(main, o->vertexCount);
    }
    if (s->lightingLevel == 0) {
        EffectBuffer* edges = sceneNewAttachedBuffer(s);
        s->worldEdgeBuffers[i] = edges;
        devBufferEdges(*edges, m, WORLD_EDGE_FORMAT);
        sceneShareBuiltin(edges, s, EFFECT_SCRIPT_SHADOWOBJTREE);
    }
}

// Smoothing per texture number switched on or off as the object's flags ask.
void applyMaterialSmoothing(MeshObject* m, int32_t flags)
{
    if ((flags & FLAG_SMOOTH_BY_TEXTURE) != 0) {
        if (m->smoothedByTexture == 0)
            smoothPerTexture(m);
        m->smoothedByTexture = 1;
    } else if (m->smoothedByTexture == 1) {
        meshCalculateNormals(m, -1);
        m->smoothedByTexture = 0;
    }
}

// Accepts a null mesh, so callers can pass extraMesh unchecked.
void setSecondTextures(MeshObject* m, int32_t value)
{
    for (int32_t f = 0; m != nullptr && f < m->faceCount; ++f)
        m->faces[f].texture2 = int16_t(value);
}

bool hasFlaggedFace(const MeshObject* o)
{
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].faceByte != 0)
            return true;
    return false;
}

// A rebuilt added object's new buffer takes its slot; the buffer it replaces is released unless
// another added slot still holds it (a clone draws with its source's).
void replaceAddedBuffer(SceneContext* s, EffectBuffer** table, int32_t i, EffectBuffer* fresh)
{
    EffectBuffer* old = table[i];
    // The new buffer is stored before the scan; otherwise slot i itself would still hold the old
    // one and it would never be released.
    table[i] = fresh;
    if (old == nullptr || old == fresh)
        return;
    const int32_t n = s->addedCount < SCENE_OBJECTS ? s->addedCount : SCENE_OBJECTS;
    for (int32_t j = 0; j < n; ++j)
        if (table[j] == old)
            return;
    sceneReleaseBuffer(old);
}

// Picks format, effect and samplers by kind: reflection first, then environment mapped, then plain
// bump. The shading class becomes -1 for the first two and 1 for a bump object with a flagged
// face; otherwise the 0 set by sceneBuildAddedBuffersEx stays. A morphing object gets no alternate
// buffer.
void buildAddedMain(SceneContext* s, int32_t i, MeshObject* o, int32_t mode)
{
    const bool morph = o->morphKeyCount > 0;
    if (o->renderFlags0 == KIND_REFLECTION) {
        s->addedShadingClass[i] = -1;
        EffectBuffer* main = devBuildMeshBuffer(*s->device, o, morph ? ADDED_REF_MORPH_FORMAT : ADDED_REF_FORMAT);
        replaceAddedBuffer(s, s->addedBuffers, i, main);
        if (main != nullptr) {
            sceneShareBuiltin(main, s, morph ? EFFECT_SCRIPT_REF_MORPH : EFFECT_SCRIPT_REF);
            bindSamplers(main, {{"Tex", 1}, {"Phong", 6}});
        }
        return;
    }
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].tag = 0;
        o->faces[f].mark = 0;
    }
    EffectBuffer* main = nullptr;
    EffectBuffer* alternate = nullptr;
    if (morph) {
        main = devBuildMeshBuffer(*s->device, o, ADDED_MORPH_FORMAT);
    } else {
        // The blend mode affects only this buffer; the alternate uses the main format in either
        // mode.
        main = devBuildMeshBuffer(*s->device, o, mode == ADDED_BUFFERS_BLEND ? ADDED_BLEND_FORMAT : ADDED_MAIN_FORMAT);
        if (o->extraMesh != nullptr) {
            alternate = devBuildMeshBuffer(*s->device, o->extraMesh, ADDED_MAIN_FORMAT);
            if (main != nullptr)
                main->lodAlternate = alternate;
            else
                devBufferDelete(alternate);  // nothing would hold it
        }
    }
    replaceAddedBuffer(s, s->addedBuffers, i, main);
    // The alternate was deleted above when there was no main buffer, so the pointer is dropped
    // before the code below could use it.
    if (main == nullptr)
        alternate = nullptr;
    if (o->envMapped != 0) {
        s->addedShadingClass[i] = -1;
        const int32_t effect = morph ? EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_BASIC : EFFECT_SCRIPT_BUMP_ENVMAP_BASIC;
        for (EffectBuffer* b : {main, alternate})
            if (b != nullptr) {
                sceneShareBuiltin(b, s, effect);
                bindSamplers(b, {{"Tex", 1}, {"Bump", 5}, {"Env", 2}});
            }
        return;
    }
    if (hasFlaggedFace(o))
        s->addedShadingClass[i] = 1;
    if (main != nullptr) {
        sceneShareBuiltin(main, s, EFFECT_SCRIPT_BUMP);
        // A value of exactly 4 returned earlier as a reflection, so slot 2 is chosen when bit 4
        // comes with other bits, as in 5 or 12. The alternate keeps slot 5.
        bindSamplers(main, {{"Tex", 1}, {"Bump", (o->renderFlags0 & KIND_BUMP_IN_SLOT_2) != 0 ? 2 : 5}});
    }
    if (alternate != nullptr) {
        sceneShareBuiltin(alternate, s, EFFECT_SCRIPT_BUMP);
        bindSamplers(alternate, {{"Tex", 1}, {"Bump", 5}});
    }
}

// The cases are tried in order: lighting level, clone, no-shadow flag, stencil. A clone therefore
// follows its source's entry even when its own no-shadow flag is set.
void buildAddedEdges(SceneContext* s, int32_t i, MeshObject* o)
{
    const auto set = [&](EffectBuffer* fresh) { replaceAddedBuffer(s, s->addedEdgeBuffers, i, fresh); };
    // Edge buffers belong to lighting level 0; at other levels the slot is emptied.
    if (s->lightingLevel != 0) {
        set(nullptr);
        return;
    }
    // A clone shares whatever its source holds at this moment, so the source should be built
    // first. It casts no shadow of its own.
    if (o->cloneSource >= 0) {
        o->shadowCaster = nullptr;
        set(o->cloneSource < SCENE_OBJECTS ? s->addedEdgeBuffers[o->cloneSource] : nullptr);
        return;
    }
    if ((o->flags & FLAG_NO_SHADOW) != 0) {
        o->shadowCaster = nullptr;
        set(nullptr);
        return;
    }
    // Without a stencil buffer both the existing entry and shadowCaster are left as they are.
    if (s->device->stencilEnabled == 0)
        return;
    o->shadowCaster = o;
    if (o->morphKeyCount > 0) {
        set(sceneInvertedEdgeBuffer(s, o, MORPH_EDGE_FORMAT));
        sceneShareBuiltin(s->addedEdgeBuffers[i], s, EFFECT_SCRIPT_SHADOW_MORPH);
    } else {
        set(sceneInvertedEdgeBuffer(s, o, ADDED_EDGE_FORMAT));
    }
}

// Effect slots the secondary scenes do not take from the main scene: two duplicate role references,
// the shadow-map tests without the behind-the-light rejection and the ambient environment effects,
// which each scene keeps for itself.
bool sharedWithSecondaries(int32_t slot)
{
    switch (slot) {
    case ROLE_LIGHT_PASS_EFFECT_D_MIX:
    case ROLE_LIGHT_PASS_MORPH_EFFECT_D_MIX:
    case SHADOWMAPPINGS:
    case SHADOWMAPPINGS_MORPH:
    case SHADOWMAPPINGS_TREE:
    case EFFECT_SCRIPT_BUMP_ENVMAP_AMB:
    case EFFECT_SCRIPT_BUMP_ENVMAP_MORPH_AMB:
        return false;
    default:
        // Slots at or beyond this sum are not handed over either.
        return slot < BUILTIN_OWNED_SLOTS + BUILTIN_ROLE_SLOTS;
    }
}

}  // namespace

// Does nothing when the buffer is null or the slot has no effect, so callers may pass a failed
// build straight in. The effects may come from another scene than the buffer's. The slot number is
// not range checked.
void sceneShareBuiltin(EffectBuffer* buffer, SceneContext* effects, int32_t slot)
{
    if (buffer != nullptr && effects->builtinEffects[slot] != nullptr)
        devBufferShareEffect(*buffer, *effects->builtinEffects[slot]);
}

// The caller owns the result and must put it in a table or release it. The scene needs a device.
EffectBuffer* sceneNewAttachedBuffer(SceneContext* scene)
{
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, *scene->device);
    return buffer;
}

EffectBuffer* sceneInvertedEdgeBuffer(SceneContext* scene, MeshObject* o, int32_t format)
{
    EffectBuffer* buffer = sceneNewAttachedBuffer(scene);
    // Edges are taken while the mesh is turned inside out, and the second inversion restores it.
    // An early exit between the two calls would leave the object's faces reversed.
    meshInvertOrientation(o);
    devBufferEdges(*buffer, o, format);
    meshInvertOrientation(o);
    return buffer;
}

// An out-of-range index, an empty slot or an object without faces is ignored, and existing entries
// stay untouched.
void sceneBuildWorldObjectBuffers(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS)
        return;
    MeshObject* o = scene->worldObjects[i];
    if (o == nullptr || o->faceCount <= 0)
        return;
    buildWorld(scene, i, o, o);
}

void sceneRebuildWorldObjectBuffers(SceneContext* scene, int32_t i, MeshObject* mesh)
{
    if (i < 0 || i >= SCENE_OBJECTS || mesh == nullptr || scene->worldObjects[i] == nullptr)
        return;
    // The geometry comes from mesh, but smoothing and second texture come from the object in the
    // slot.
    buildWorld(scene, i, mesh, scene->worldObjects[i]);
}

void sceneBuildAddedBuffers(SceneContext* scene, int32_t i) { sceneBuildAddedBuffersEx(scene, i, 0); }

// Everything that changes the faces happens before buildAddedMain, because the buffers take their
// content from them. An edit placed after it would not show until the next rebuild.
void sceneBuildAddedBuffersEx(SceneContext* scene, int32_t i, int32_t mode)
{
    if (i < 0 || i >= SCENE_OBJECTS || scene->addedObjects[i] == nullptr)
        return;
    MeshObject* o = scene->addedObjects[i];
    o->worldUnder = sceneFindWorldObjectAt(scene, o->position);
    // The property text gives the light again after the rebuild.
    for (ObjectLight& light : o->lights) {
        light.attenuation = -1.0f;
        light.kind = 0;
    }
    if (scene->smoothAddedByMaterial == 1) {
        applyMaterialSmoothing(o, o->flags);
        if (o->extraMesh != nullptr)
            applyMaterialSmoothing(o->extraMesh, o->flags);
    }
    // Reflection objects use the environment texture as second texture. Plain objects use the
    // texture that lies BUMP_TEXTURE_OFFSET after their own, and environment-mapped ones keep the
    // second texture they have.
    if (o->renderFlags0 == KIND_REFLECTION) {
        setSecondTextures(o, scene->enviroTexture);
        setSecondTextures(o->extraMesh, scene->enviroTexture);
    } else if (o->envMapped == 0) {
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].texture2 = int16_t(o->faces[f].texture + BUMP_TEXTURE_OFFSET);
        setSecondTextures(o->extraMesh, WHITE_TEXTURE);
    }
    // Runs after the second textures are set so that white replaces them too. "TAG" must match
    // exactly, while "NAV" may occur anywhere in the name. The extra mesh is not changed.
    if (std::strcmp(o->name, "TAG") == 0 || txtContains(o->name, "NAV"))
        for (int32_t f = 0; f < o->faceCount; ++f) {
            o->faces[f].texture = WHITE_TEXTURE;
            o->faces[f].texture2 = WHITE_TEXTURE;
        }
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = 0;
    // Reset before the device test, so a scene without a device also ends with a defined class.
    scene->addedShadingClass[i] = 0;
    // A scene with no device (a script run without a window) has nothing to build its buffers on.
    if (scene->device == nullptr) return;
    buildAddedMain(scene, i, o, mode);
    buildAddedEdges(scene, i, o);
}

// scene owns the objects and tables, while effectScene supplies the quality mode and the effects.
// Only empty entries are filled, so calling it again builds no duplicates.
void sceneCreateEdgeBuffers(SceneContext* scene, SceneContext* effectScene)
{
    if (effectScene->highQualityMode != 1)
        return;
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = scene->worldObjects[i];
        if (o == nullptr)
            continue;
        // A reference to the table slot, so the assignments below store straight into the scene.
        EffectBuffer*& entry = scene->worldEdgeBuffers[i];
        if (o->morphKeyCount > 0 && entry == nullptr) {
            entry = sceneInvertedEdgeBuffer(scene, o, MORPH_EDGE_FORMAT);
            sceneShareBuiltin(entry, effectScene, EFFECT_SCRIPT_SHADOW_MORPH);
        }
        // The entry is tested again because an object with both morph keys and a bone tree may
        // just have got its morph buffer, which takes precedence.
        if (scene->worldBoneTrees[i] != nullptr && entry == nullptr) {
            entry = sceneNewAttachedBuffer(scene);
            devBufferEdges(*entry, o, WORLD_EDGE_FORMAT);
            sceneShareBuiltin(entry, effectScene, EFFECT_SCRIPT_SHADOWOBJTREE);
        }
    }
    const int32_t added = scene->addedCount < SCENE_OBJECTS ? scene->addedCount : SCENE_OBJECTS;
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* o = scene->addedObjects[i];
        if (o == nullptr || o->cloneSource >= 0)
            continue;
        EffectBuffer*& entry = scene->addedEdgeBuffers[i];
        if ((o->flags & FLAG_NO_SHADOW) != 0) {
            o->shadowCaster = nullptr;
            sceneReleaseBuffer(entry);
        } else if (scene->device->stencilEnabled == 0) {
            sceneReleaseBuffer(entry);  // useless without a stencil buffer; dropping it would lose it
        } else if (entry == nullptr) {
            o->shadowCaster = o;
            if (o->morphKeyCount > 0) {
                entry = sceneInvertedEdgeBuffer(scene, o, MORPH_EDGE_FORMAT);
                sceneShareBuiltin(entry, effectScene, EFFECT_SCRIPT_SHADOW_MORPH);
            } else {
                entry = sceneInvertedEdgeBuffer(scene, o, ADDED_EDGE_PASS_FORMAT);
            }
        }
    }
    // Clones are handled in a loop of their own because a source may have a higher index: a clone
    // in slot 2 of source 5 would otherwise copy the entry before it was built.
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* o = scene->addedObjects[i];
        if (o == nullptr || o->cloneSource < 0 || o->cloneSource >= SCENE_OBJECTS)
            continue;
        scene->addedBuffers[i] = scene->addedBuffers[o->cloneSource];
        scene->addedEdgeBuffers[i] = scene->addedEdgeBuffers[o->cloneSource];
    }
}

void sceneDeleteEdgeBuffers(SceneContext* scene)
{
    if (scene->highQualityMode != 1)
        return;
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = scene->worldObjects[i];
        if (o == nullptr)
            continue;
        // Only morphing and bone-driven objects get edge buffers from sceneCreateEdgeBuffers, so
        // other world entries are left alone.
        if (o->morphKeyCount <= 0 && scene->worldBoneTrees[i] == nullptr)
            continue;
        // An edge entry may be the main buffer itself (the plane-clipped fallback): that one stays.
        if (scene->worldEdgeBuffers[i] == scene->worldBuffers[i])
            scene->worldEdgeBuffers[i] = nullptr;
        else
            sceneReleaseBuffer(scene->worldEdgeBuffers[i]);
    }
    const int32_t added = scene->addedCount < SCENE_OBJECTS ? scene->addedCount : SCENE_OBJECTS;
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* o = scene->addedObjects[i];
        // A clone's entry is a copy of its source's pointer. Only the source releases the buffer;
        // the clone just forgets it, which prevents a double release.
        if (o != nullptr && o->cloneSource < 0)
            sceneReleaseBuffer(scene->addedEdgeBuffers[i]);
        scene->addedEdgeBuffers[i] = nullptr;
    }
}

void sceneCreateAllEdgeBuffers(SceneContext* scene)
{
    sceneCreateEdgeBuffers(scene, scene);
    // A secondary scene stops at its own buffers; only a main scene goes on to the registered
    // ones.
    if (scene->isSecondary != 0)
        return;
    forEachRegisteredScene(scene, [scene](SceneContext* other) { sceneCreateEdgeBuffers(other, scene); });
    // Copies effect pointers, not effects, so the registered scenes then depend on this scene's
    // effects staying alive. This happens even when the quality mode kept the edge buffers from
    // being built.
    forEachRegisteredScene(scene, [scene](SceneContext* other) {
        for (int32_t slot = 0; slot < BUILTIN_EFFECT_SLOTS; ++slot)
            if (sharedWithSecondaries(slot))
                other->builtinEffects[slot] = scene->builtinEffects[slot];
    });
}

// The given scene's mode decides for the whole group. Effect pointers copied to the other scenes
// are not taken back.
void sceneDeleteAllEdgeBuffers(SceneContext* scene)
{
    if (scene->highQualityMode != 1)
        return;
    sceneDeleteEdgeBuffers(scene);
    if (scene->isSecondary != 0)
        return;
    forEachRegisteredScene(scene, [](SceneContext* other) { sceneDeleteEdgeBuffers(other); });
}

// A non-null savedBoneTrees entry marks a slot with something to restore. It is cleared at the
// end, so a second call changes nothing.
void sceneRestoreWorldPlacements(SceneContext* scene)
{
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        if (scene->savedBoneTrees[i] == nullptr)
            continue;
        MeshObject* o = scene->worldObjects[i];
        if (o != nullptr) {
            o->position = scene->savedPositions[i];
            o->rotation = scene->savedRotations[i];
        }
        // Moving the object needs no new buffers; only a changed bone tree leads to a rebuild.
        if (scene->savedBoneTrees[i] != scene->worldBoneTrees[i]) {
            scene->worldBoneTrees[i] = scene->savedBoneTrees[i];
            if (o != nullptr) {
                for (int32_t v = 0; v < o->vertexCount; ++v) {
                    // Gives the mesh the same pattern bindRigid writes to the buffer: index 0
                    // throughout and 1, 0, 0, 0.
                    std::memset(o->vertices[v].blendIndices, 0, sizeof o->vertices[v].blendIndices);
                    o->vertices[v].colour = Vec4{1.0f, 0.0f, 0.0f, 0.0f};
                }
                if (scene->worldBuffers[i] != nullptr) {
                    // The rebuild makes a new edge buffer at level 0: the old one goes with the main one.
                    if (scene->lightingLevel == 0 && scene->worldEdgeBuffers[i] != scene->worldBuffers[i])
                        sceneReleaseBuffer(scene->worldEdgeBuffers[i]);
                    // When the edge entry is the main buffer itself, this is its single release.
                    // It must come before the rebuild, which overwrites the table entry.
                    sceneReleaseBuffer(scene->worldBuffers[i]);
                    sceneBuildWorldObjectBuffers(scene, i);
                    if (scene->worldBuffers[i] != nullptr)
                        bindRigid(scene->worldBuffers[i], o->vertexCount);
                }
            }
        }
        scene->savedBoneTrees[i] = nullptr;
    }
}
