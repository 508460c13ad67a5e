/*
 * Draws shadow volumes from edge buffers and numbers the face groups that have their own material
 * context. The entry points for objects resolve the light slot and edge buffer, set the world
 * matrix, and pass on to sceneSetLightParams(), which either lets the edge buffer draw with its
 * own effect or sends all constants to the object's effect. Morphing and skinned volumes have
 * their own routes but share sendVolumeConstants(). Collecting and clearing group marks belong
 * together and must resolve to the same buffer.
 */
#include "scene/frame/shadow_volumes.h"

#include "device/buffers/face_group.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// The constants every form of the volume sends: the extrusion range and near distance, the light,
// the camera matrices and the projection from the light onto the near plane.
void sendVolumeConstants(RenderDevice& d, EffectBuffer& e, const Vec3& light, float range)
{
    // The plane sits 0.1 beyond the near plane, so geometry projected onto it is not clipped away.
    const float nearDistance = d.nearPlane + 0.1f;
    Mat4 inverse;
    mat4Inverse(inverse, d.cameraView);
    // The inverse of the view matrix holds the camera's position in its translation and its
    // forward direction in the third row.
    const Vec3 c = sv::translation(inverse);
    const Vec3 f = sv::unit({inverse.m[8], inverse.m[9], inverse.m[10]});
    const Vec3 p = sv::add(c, sv::scale(f, nearDistance));
    // The plane faces forward through p. With the camera at the origin looking along +z and a
    // distance of 1 it is (0, 0, 1, -1); a light at z = -5 measures -6, so the plane is flipped to
    // (0, 0, -1, 1) and the light measures 6.
    Plane plane{f.x, f.y, f.z, -vec3Dot(p, f)};
    // A light behind the near plane sees the plane from its other side.
    if (planeDistance(plane, light) < 0.0f) plane = {-f.x, -f.y, -f.z, vec3Dot(p, f)};
    Mat4 projection = sv::identity();
    Vec4 l;
    vec4FromPoint(l, light);
    mat4PlanarShadow(projection, l, plane);
    devBufferSetVector(e, "VAR", {range, 0.0f, nearDistance});
    devBufferSetPoint(e, "Light", light);
    devBufferSetViewProj(e, "VIEWPROJ");
    devBufferSetMatrix(e, "PROJNEARPLANE", projection.m);
    devBufferSetMatrix(e, "VIEW", d.cameraView.m);
}

// Swaps in the alternate buffer only while the device has LOD enabled and sameShaderForLod is 1; a
// buffer without an alternate is used itself.
EffectBuffer* groupBuffer(SceneContext* s, EffectBuffer* buffer)
{
    if (buffer != nullptr && s->sameShaderForLod == 1 && s->device != nullptr && s->device->lodEnabled &&
        buffer->lodAlternate != nullptr)
        return buffer->lodAlternate;
    return buffer;
}

// Null for any number outside the slot array, which the callers treat as nothing to draw.
const LightSlot* deviceLight(SceneContext* s, int32_t light)
{
    return s->device != nullptr && light >= 0 && light < LIGHT_SLOT_COUNT ? &s->device->lights[light] : nullptr;
}

// A bounding radius of 10 with a margin of 2 gives a range of 16.
float volumeRange(SceneContext* s, const MeshObject* o) { return o->boundingRadius * 1.4f + s->lightDrawMargin; }

}  // namespace

// No world matrix is passed in, so the device's world must be set before this call, as
// sceneDrawObjectLight() does.
void sceneSendObjectParams(SceneContext* s, EffectBuffer& e, const MeshObject* o)
{
    devBufferSetWorld(e, "WORLD");
    const bool clone = s->currentClone >= 0;
    // While a clone is being drawn, its parameters replace the object's. The address of x is
    // passed for four floats, so the vector's components must stay contiguous.
    devBufferSetVector4(e, "VSParams", clone ? s->cloneVSParams : &o->vsParams.x);
    devBufferSetVector4(e, "PSParams", clone ? s->clonePSParams : &o->psParams.x);
}

void sceneSetLightParams(SceneContext* s, EffectBuffer* edges, MeshObject* object, const Vec3*, const Vec3* light,
                         float range)
{
    if (edges == nullptr || object == nullptr || s->device == nullptr || light == nullptr) return;
    RenderDevice& d = *s->device;
    EffectBuffer* e = objectEffect(object, OBJECT_EFFECT_EDGES);
    if (e == nullptr) {
        // Without an effect of its own the object is drawn by the edge buffer alone. The range
        // argument is not used on this path: the value is worked out again from the object, and
        // the light is the one the caller stored in lightNumber.
        edges->varValue = volumeRange(s, object);
        devSetGeometry(d, edges);
        devDrawBuffer(d);
        return;
    }
    sendVolumeConstants(d, *e, *light, range);
    sceneSendObjectParams(s, *e, object);
    devSetDrawEffect(d, e);
    devSetGeometry(d, edges);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
}

void sceneSetMorphLightParams(SceneContext* s, EffectBuffer* edges, MeshObject* object, const Vec3*,
                              const Vec3* light, float range)
{
    if (edges == nullptr || object == nullptr || s->device == nullptr || light == nullptr) return;
    RenderDevice& d = *s->device;
    EffectBuffer* e = objectEffect(object, OBJECT_EFFECT_EDGES);
    // Unlike sceneSetLightParams(), this falls back to the edge buffer as the effect, so the
    // constants are sent on both paths.
    if (e == nullptr) e = edges;
    sendVolumeConstants(d, *e, *light, range);
    sceneSendObjectParams(s, *e, object);
    // The blend position comes from the edge buffer even when another effect draws it.
    devBufferSetFloat(*e, "Interpolant", edges->interpolant);
    if (e != edges) devSetDrawEffect(d, e);
    devSetGeometry(d, edges);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
}

// The object's own edges effect is not consulted here: constants and bone palette go straight to
// the edge buffer, which must therefore carry the skinning effect.
void sceneDrawSkinnedShadowVolume(SceneContext* s, int32_t index, const void*, const Vec3* light, float range)
{
    if (s->device == nullptr || light == nullptr || index < 0 || index >= SCENE_OBJECTS) return;
    EffectBuffer* b = s->worldEdgeBuffers[index];
    if (b == nullptr) return;
    RenderDevice& d = *s->device;
    sendVolumeConstants(d, *b, *light, range);
    BoneTree* tree = s->worldBoneTrees[index];
    if (tree != nullptr && tree->root != nullptr && tree->matrices != nullptr) {
        int32_t n = 0;
        boneTreeCountNodes(tree, tree->root, &n);
        // A tree driven by a physics deformable already holds world-space matrices.
        const Mat4 base = tree->deformableIndex < 0 ? d.world : sv::identity();
        // Stops at the smaller of the node count and the matrix count: 40 nodes with 32 matrices
        // send 32 palette entries.
        for (int32_t k = 0; k < n && k < tree->matrixCount; ++k) {
            // The bone transform is applied first and the object's world second; swapping the
            // factors would pose the bones in the wrong space.
            const Mat4 m = sv::multiply(tree->matrices[k], base);
            devBufferSetMatrixArray(*b, "PALETTE", k, m.m);
        }
    }
    devSetState(d, 9, 20);
    devSetGeometry(d, b);
    devDrawBuffer(d);
}

void sceneDrawObjectLight(SceneContext* s, int32_t index, int32_t light, MeshObject* object, const Mat4* world,
                          SceneContext*)
{
    if (index < 0 || index >= SCENE_OBJECTS || world == nullptr || s->device == nullptr) return;
    const LightSlot* l = deviceLight(s, light);
    EffectBuffer* b = s->addedEdgeBuffers[index];
    if (l == nullptr || b == nullptr) return;
    const Vec3 position = sv::translation(*world);
    // In mode 0 the range and parameters come from the object passed in, though the edges are
    // still those of the added object at index. The other modes use the added object for both and
    // may leave out the caps.
    if (s->stencilShadowMode == 0) {
        if (object == nullptr) return;
        devSetWorld(*s->device, *world);
        b->lightNumber = light;
        sceneSetLightParams(s, b, object, &position, &l->position, volumeRange(s, object));
        return;
    }
    MeshObject* added = s->addedObjects[index];
    if (added == nullptr) return;
    // Only the translation of the world matrix is applied to the sphere centre; its rotation and
    // scale are not.
    const Vec3 centre = sv::add(position, added->sphereCentre);
    sceneVolumeSidesUnlessInside(b, l->position, centre, added->sphereRadius, s->cameraEye);
    devSetWorld(*s->device, *world);
    b->lightNumber = light;
    sceneSetLightParams(s, b, added, &centre, &l->position, volumeRange(s, added));
    // Restores the full index count, which the call above may have cut, so that the next draw
    // starts from the whole volume.
    b->indexCount = b->indexCapacity;
}

// Shortens indexCount and leaves it so; the caller must restore it after drawing. Six indices per
// edge make one quad, so 100 edges draw 600 indices, which requires the sides to come first in the
// index buffer.
void sceneVolumeSidesUnlessInside(EffectBuffer* b, const Vec3& light, const Vec3& centre, float radius, const Vec3& eye)
{
    if (b == nullptr) return;
    Vec3 direction = sv::sub(centre, light);
    // Away from the volume the camera sees only its sides.
    if (!testPointAgainstLightCone(light, &direction, eye, radius)) b->indexCount = 6 * b->edgeCount;
}

// Draws the volume with the index count as it stands, without the camera test that
// sceneDrawObjectLight() makes.
void sceneDrawAddedObjectLight(SceneContext* s, int32_t index, int32_t light, const Mat4* world)
{
    if (index < 0 || index >= SCENE_OBJECTS || world == nullptr || s->device == nullptr) return;
    const LightSlot* l = deviceLight(s, light);
    EffectBuffer* b = s->addedEdgeBuffers[index];
    MeshObject* object = s->addedObjects[index];
    if (l == nullptr || b == nullptr || object == nullptr) return;
    const Vec3 position = sv::translation(*world);
    devSetWorld(*s->device, *world);
    b->lightNumber = light;
    sceneSetLightParams(s, b, object, &position, &l->position, volumeRange(s, object));
}

void sceneDrawObjectWithMatrices(SceneContext* s, int32_t index, const Vec3* position, const Mat4* a, const Mat4* b,
                                 int32_t option1, int32_t option2, int32_t option3, int32_t option4,
                                 SceneContext* other)
{
    if (sceneRenderHooks.renderObjectOwnEffect == nullptr || position == nullptr || a == nullptr || b == nullptr)
        return;
    // The hook gets pointers to local copies, so anything it writes through them does not reach
    // the caller's data.
    Vec3 p = *position;
    const Mat4 ma = *a, mb = *b;
    sceneRenderHooks.renderObjectOwnEffect(s, index, &p, &ma, &mb, option1, option2, option3, option4, 0, other);
}

void sceneDrawFlaggedObjects(SceneContext* s)
{
    if (sceneRenderHooks.renderObjectFlat == nullptr) return;
    // Both the hook and the objects are optional: without the hook the whole pass is skipped, and
    // empty slots are passed over.
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (s->addedObjects[i] != nullptr && s->addedObjects[i]->drawFlat != 0)
            sceneRenderHooks.renderObjectFlat(s, i, 1, s);
}

// An out-of-range texture number and an empty context slot both yield the fallback, which may
// itself be null.
MeshObject* sceneEffectForTexture(SceneContext* s, MeshObject* fallback, int32_t texture)
{
    if (texture >= 0 && texture < SCENE_MATERIAL_CONTEXTS && s->materialContexts[texture] != nullptr)
        return s->materialContexts[texture];
    return fallback;
}

// Entry 0 is always -1 and stands for the groups without a context, so the result is at least 1.
// Groups with textures 5, 9 and 12, where 9 has no context, give out = {-1, 5, 12}, marks 1, -1, 2
// and a result of 3. There is no bound check, so out needs room for one entry more than the buffer
// has groups. A texture used by two groups is listed twice.
int32_t sceneCollectEffectGroups(SceneContext* s, EffectBuffer* buffer, int32_t* out)
{
    out[0] = -1;
    buffer = groupBuffer(s, buffer);
    if (buffer == nullptr || !buffer->grouped) return 1;
    int32_t k = 1;
    for (ListNode<ListRecord48>* n = buffer->groups.first; n != nullptr; n = n->next) {
        // The group is read into a local copy, so a changed mark takes effect only through
        // faceGroupWrite().
        FaceGroup g = faceGroupRead(n->value);
        if (g.texture >= 0 && g.texture < SCENE_MATERIAL_CONTEXTS && s->materialContexts[g.texture] != nullptr) {
            g.groupNumber = k;
            out[k++] = g.texture;
        } else {
            g.groupNumber = -1;
        }
        faceGroupWrite(n->value, g);
    }
    return k;
}

void sceneClearEffectGroupMarks(SceneContext* s, EffectBuffer* buffer)
{
    // The LOD choice is made afresh here. If it changed since the marks were set, the other buffer
    // would be cleared and the old marks would remain.
    buffer = groupBuffer(s, buffer);
    if (buffer == nullptr) return;
    for (ListNode<ListRecord48>* n = buffer->groups.first; n != nullptr; n = n->next) {
        FaceGroup g = faceGroupRead(n->value);
        g.groupNumber = -1;
        faceGroupWrite(n->value, g);
    }
}
