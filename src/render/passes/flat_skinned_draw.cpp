#include "render/passes/flat_skinned_draw.h"

#include <algorithm>

#include "device/d3d11/draw_selection.h"
#include "device/d3d11/effect_buffer.h"
#include "device/d3d11/effect_params.h"
#include "device/d3d11/effect_storage.h"
#include "device/d3d11/object_draw.h"
#include "device/d3d11/render_device.h"
#include "device/d3d11/state_switcher.h"
#include "mesh/mesh_record.h"
#include "render/passes/frame_visibility.h"
#include "render/passes/lit_draw.h"
#include "render/plain_skinned.h"
#include "scene/bone_tree.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

int32_t renderObjectFlat(SceneContext* s, int32_t index, uint8_t drawLast)
{
    if (s == nullptr || s->device == nullptr || index < 0 || index >= SCENE_OBJECTS || s->objectFlagsA[index] == 0)
        return 0;
    MeshObject* o = s->addedObjects[index];
    if (o == nullptr) return 0;
    RenderDevice& d = *s->device;
    const uint8_t keptLod = d.lodEnabled;
    const Vec3 p = o->transformMode == 512 ? sv::translation(o->worldMatrix) : o->position;
    // The flat draw switches by the plain distance: no per-object level-of-detail factor here.
    if (s->lodDistance >= 0.0f && o->noLodDraw < 0.0f && vec3Length(sv::sub(p, s->cameraEye)) > s->lodDistance)
        devEnableLod(d, 1);
    const bool last = o->drawOrder == 1;
    EffectBuffer* buffer = s->addedBuffers[index];
    if (buffer != nullptr && renderSphereInView(s, p, o->boundingRadius) && last == (drawLast != 0)) {
        const bool morphing = countObjectMorphKeys(s, index) >= 1;
        EffectBuffer* e = sceneBuiltinEffect(s, morphing ? EFFECT_SCRIPT_FLAT_MORPH : EFFECT_SCRIPT_FLAT);
        if (e != nullptr) {
            devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
            const bool clone = s->currentClone >= 0;
            devBufferSetVector4(*e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
            devBufferSetVector4(*e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
            if (morphing) devBufferSetFloat(*e, "Interpolant", buffer->interpolant);
            devSetState(d, 6, 1);
            devSetState(d, 11, 0);
            devSetDrawEffect(d, e);
            devSetGeometry(d, buffer);
            devDrawBuffer(d);
            devSetDrawCallback(d, 0, nullptr);
            devSetDrawEffect(d, nullptr);
            devSetState(d, 11, 0);
        }
    }
    devEnableLod(d, keptLod);
    return 0;
}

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
    const int32_t n = std::min(o->vertexCount, buffer->vertexCapacity);
    devBufferMap(*buffer);
    for (int32_t i = 0; i < n; ++i) {
        const MeshVertex& v = o->vertices[i];
        devBufferSetPosition(*buffer, i, v.worldPosition.x, v.worldPosition.y, v.worldPosition.z);
        devBufferSetNormal(*buffer, i, &v.worldNormal.x);
    }
    devBufferUnmap(*buffer);
}
