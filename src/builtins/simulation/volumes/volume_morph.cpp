// Morphing two volumes of the common side into the work grid (at once at a time t, or a fixed step
// per call), the polygonised result placed in the box between the two volumes' boxes and written to
// the volume's draw buffer, and that mesh drawn, uploaded as an added object.

#include "builtins/simulation/simulation_handlers.h"
#include "builtins/simulation/volumes/effect_draws.h"
#include "builtins/simulation/volumes/volume_state.h"

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/objects/added_objects.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "modelling/modelling_install.h"
#include "modelling/voxel_volume.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "scene/builtin_effects.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t VOLUME_MORPH_REFUSED = -1;
constexpr int32_t INTERPOLATED_FLAGS = 0xA1008D;
constexpr int32_t STEPPED_FLAGS = 0x81008D;
constexpr int32_t BUMP_OFFSET = 448;
constexpr float BYTE_UNIT = 0.003921569f;  // 1 / 255

VoxelVolume* polygoniser() {
    if (voxelVolumeMain == nullptr) modellingStaticSetup();
    return voxelVolumeMain;
}

// The grids of slots k1 and k2 when both hold one of the common side; null otherwise.
bool operands(int32_t k1, int32_t k2, const VolumeSlot** a, const VolumeSlot** b) {
    if (k1 < 0 || k1 >= VOLUME_SLOTS || k2 < 0 || k2 >= VOLUME_SLOTS) return false;
    const int32_t n = volumeFamily.commonSide;
    *a = &volumeFamily.slots[k1];
    *b = &volumeFamily.slots[k2];
    return n >= 1 && (*a)->voxels && (*b)->voxels && (*a)->side == n && (*b)->side == n;
}

Vec3 lerp(const Vec3& a, const Vec3& b, float s) {
    return {a.x + (b.x - a.x) * s, a.y + (b.y - a.y) * s, a.z + (b.z - a.z) * s};
}

// Polygonises the work grid and writes the mesh, placed in the box at s between the two boxes, into a
// new draw buffer. False (nothing changed) when the polygoniser refuses the grid.
bool rebuild(const VolumeSlot& a, const VolumeSlot& b, float s, float division, int32_t nt, int32_t flags) {
    VoxelVolume* vv = polygoniser();
    const int32_t n = volumeFamily.commonSide;
    volumeSetData(vv, volumeFamily.work.get(), n);
    volumeSetLevels(vv, volumeFamily.isoLevel, 1e-4f);
    vv->step = division;
    volumePrepareGrid(vv);
    volumePolygonize(vv);
    if (vv->capacity == 0 && vv->gridEnd[0] > 0) return false;  // over the size cap: the last mesh stays
    MeshObject* m = &vv->mesh;
    const int32_t V = vv->meshMade ? m->vertexCount : 0, F = vv->meshMade ? m->faceCount : 0;

    volumeBufferRelease();
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, drawDevice());
    buffer->formatFlags = flags;
    devBufferAlloc(*buffer, V, 3 * F);
    const FaceGroup group{0, 3 * F, int16_t(nt), int16_t(nt + BUMP_OFFSET), -1, -1, 0, 0, -1};
    ListRecord48 record{};
    faceGroupWrite(record, group);
    recordListAppend48(buffer->groups, record.bytes);
    buffer->grouped = 1;
    buffer->layered = 0;
    devBufferMapIndices(*buffer);
    for (int32_t f = 0; f < F; ++f) devBufferSetTriangle(*buffer, f, m->faces[f].v0, m->faces[f].v1, m->faces[f].v2);
    devBufferUnmapIndices(*buffer);
    buffer->indexCount = 3 * F;
    volumeFamily.buffer = buffer;

    // Voxel coordinate 0 lands on the box's min and n on its max.
    const Vec3 lo = lerp(a.min, b.min, s), hi = lerp(a.max, b.max, s);
    const Vec3 cell{(hi.x - lo.x) / float(n), (hi.y - lo.y) / float(n), (hi.z - lo.z) / float(n)};
    for (int32_t i = 0; i < V; ++i) {
        Vec3& p = m->vertices[i].position;
        p = {p.x * cell.x + lo.x, p.y * cell.y + lo.y, p.z * cell.z + lo.z};
    }
    for (int32_t f = 0; f < F; ++f) m->faces[f].mark = 0;
    if (V > 0) {  // an empty mesh has no centroid: the placement stays
        volumeFamily.position = meshGetCentroid(m);
        meshRecenterOnCentroid(m);
        meshMappingSpherical(m);
    }
    const Vec3 scale = volumeFamily.scale;
    devBufferMap(*buffer);
    for (int32_t i = 0; i < V; ++i) {
        MeshVertex& v = m->vertices[i];
        v.position = {v.position.x * scale.x, v.position.y * scale.y, v.position.z * scale.z};
        devBufferSetPosition(*buffer, i, v.position.x, v.position.y, v.position.z);
        devBufferSetNormal(*buffer, i, &v.normal.x);
        devBufferSetUv(*buffer, i, v.uv.x, v.uv.y);
    }
    devBufferUnmap(*buffer);
    buffer->vertexCount = V;
    return true;
}

// Falling voxels follow row 255 - t, rising ones row t, of the transfer table.
int32_t YUB_MSABI volumInterpol(Args a, int32_t*, const char*) {
    const int32_t t = a[0].intValue;
    const VolumeSlot *sa, *sb;
    if (!operands(a[1].intValue, a[2].intValue, &sa, &sb) || t < 0 || t > 255) return VOLUME_MORPH_REFUSED;
    const int32_t n = volumeFamily.commonSide;
    VoxelGrid work = volumeGridMake(n);
    if (!work) return VOLUME_MORPH_REFUSED;
    const uint8_t *pa = sa->voxels.get(), *pb = sb->voxels.get();
    uint8_t* w = work.get();
    for (int64_t i = 0, size = volumeGridSize(n); i < size; ++i) w[i] = volumeMorphVoxel(pa[i], pb[i], t);
    volumeFamily.work = std::move(work);
    const bool built = rebuild(*sa, *sb, float(t) * BYTE_UNIT, a[3].floatValue, a[4].intValue, INTERPOLATED_FLAGS);
    volumeFamily.work.reset();
    volumeSetData(polygoniser(), nullptr, 0);  // the polygoniser keeps no pointer to the freed grid
    return built ? 0 : VOLUME_MORPH_REFUSED;
}

// Step 0 starts at k1, 255 jumps to k2, any other step moves every voxel that far toward k2.
int32_t YUB_MSABI volumIncrementDecrementOne(Args a, int32_t*, const char*) {
    const int32_t step = a[0].intValue;
    const VolumeSlot *sa, *sb;
    if (!operands(a[1].intValue, a[2].intValue, &sa, &sb) || step < 0 || step > 255) return VOLUME_MORPH_REFUSED;
    const int32_t n = volumeFamily.commonSide;
    const int64_t size = volumeGridSize(n);
    if (step == 0 || !volumeFamily.work) {
        VoxelGrid work = volumeGridMake(n);
        if (!work) return VOLUME_MORPH_REFUSED;
        volumeFamily.work = std::move(work);
    }
    const uint8_t *pa = sa->voxels.get(), *pb = sb->voxels.get();
    uint8_t* w = volumeFamily.work.get();
    int32_t result = 0;
    if (step == 0) {
        std::copy(pa, pa + size, w);
        int32_t range = 0;
        for (int64_t i = 0; i < size; ++i) range = std::max(range, std::abs(int32_t(pb[i]) - int32_t(pa[i])));
        volumeFamily.stepRange = range;
        volumeFamily.stepTotal = 0;
        result = 1;
    } else if (step == 255) {
        std::copy(pb, pb + size, w);
    } else {
        for (int64_t i = 0; i < size; ++i) {
            const uint8_t now = volumeStepVoxel(w[i], pb[i], step);
            result |= now != w[i];
            w[i] = now;
        }
        volumeFamily.stepTotal += step;
    }
    // Identical grids have no range: the box is k1's at the start and k2's after. Totals past the range
    // (the last steps overshoot it) stay in k2's box.
    const int32_t total = volumeFamily.stepTotal, range = volumeFamily.stepRange;
    const float s = range > 0 ? std::min(1.0f, float(total) / float(range)) : (step == 0 ? 0.0f : 1.0f);
    if (!rebuild(*sa, *sb, s, a[3].floatValue, a[4].intValue, STEPPED_FLAGS)) return VOLUME_MORPH_REFUSED;
    return result;
}

// The volume mesh drawn with effect e; the samplers named back afterwards when restore is set.
int32_t drawVolume(int32_t env, EffectBuffer* e, bool restore) {
    EffectBuffer* buffer = volumeFamily.buffer;
    const SceneContext* s = currentScene;
    if (buffer == nullptr || e == nullptr || s == nullptr) return 0;
    RenderDevice& d = drawDevice();
    devSetState(d, 1, 1);
    Mat4 world;
    mat4Identity(world);
    mat4RotateEulerVecDeg(world, volumeFamily.rotation);
    mat4AddTranslationVec(world, volumeFamily.position);
    devSetWorld(d, world);
    buffer->cameraVector = viewCamera.eye;
    devBindStage0(d, mapSecondaryTextureId(env));
    Mat4 identity;
    mat4Identity(identity);
    devBufferSetMatrix(*e, "REFLEC", identity.m);
    devBufferSetViewProj(*e, "VIEWPROJ");
    devBufferSetMatrix(*e, "WORLD", world.m);
    devBufferSetVector(*e, "CAMERA", viewCamera.eye);
    devBufferSetVector(*e, "VECLIGHT", {-s->sunDirection.x, -s->sunDirection.y, -s->sunDirection.z});
    devSetState(d, 6, 0);
    devBufferSetVector(*e, "Ambient", {s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]});
    devBufferSetVector(*e, "Color", {s->dayLightColour[0], s->dayLightColour[1], s->dayLightColour[2]});
    devBufferClearSamplers(*e);
    devBufferSetSampler(*e, "Tex", 1);
    devBufferSetSampler(*e, "Bump", 5);
    devBufferSetSampler(*e, "Env", 6);
    devSetDrawEffect(d, e);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
    if (restore) {
        devBufferClearSamplers(*e);
        devBufferSetSampler(*e, "Tex", 1);
        devBufferSetSampler(*e, "Bump", 5);
        devBufferSetSampler(*e, "Env", 2);
    }
    return 0;
}

int32_t YUB_MSABI volumDraw(Args a, int32_t*, const char*) {
    EffectBuffer* e = currentScene ? sceneBuiltinEffect(currentScene, EFFECT_SCRIPT_BUMP_ENVMAP_BASIC) : nullptr;
    return drawVolume(a[0].intValue, e, true);
}

int32_t YUB_MSABI volumDrawShader(Args a, int32_t*, const char*) {
    EffectBuffer* e = currentScene ? scriptEffectAt(currentScene, a[1].intValue) : nullptr;
    return drawVolume(a[0].intValue, e, false);
}

// A copy of the volume mesh as the next added object; -1 before any rebuild or with the table full.
int32_t YUB_MSABI volumUploadAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    VoxelVolume* vv = polygoniser();
    if (s == nullptr || volumeFamily.buffer == nullptr || !vv->meshMade || !addedRoomFor(s, 1)) return VOLUME_MORPH_REFUSED;
    MeshObject* o = meshClone(&vv->mesh);
    o->changed = 1;
    o->position = volumeFamily.position;
    o->rotation = volumeFamily.rotation;
    for (int32_t i = 0; i < o->faceCount; ++i) {
        o->faces[i].texture = int16_t(a[0].intValue);
        o->faces[i].texture2 = int16_t(a[1].intValue);
        o->faces[i].tag = 0;
    }
    return sceneAppendAdded(s, o);
}

const BuiltinIntRow volumeMorphIntRows[] = {
    {"int volumInterpol(int t,int k1,int k2,float division,int nt)", volumInterpol},
    {"int volumIncrementDecrementOne(int step,int k1,int k2,float division,int nt)", volumIncrementDecrementOne},
    {"int volumDraw(int env)", volumDraw},
    {"int volumDrawShader(int env,int shd)", volumDrawShader},
    {"int volumUploadAdded(int nt,int env)", volumUploadAdded},
};

}  // namespace

uint8_t volumeMorphVoxel(int32_t a, int32_t b, int32_t t) {
    if (a == b) return uint8_t(a);
    return uint8_t(a < b ? a + volumeFamily.table[t][b - a] : b + volumeFamily.table[255 - t][a - b]);
}

uint8_t volumeStepVoxel(int32_t w, int32_t h, int32_t step) {
    if (w < h) return uint8_t(std::min(w + step, h));
    if (h < w - step) return uint8_t(w - step);
    return uint8_t(h < w ? h : w);
}

void volumeBufferRelease() { fxBufferRelease(volumeFamily.buffer); }

EffectBuffer* volumeShapeBuffer() { return volumeFamily.buffer; }

BuiltinRowList volumeMorphBuiltinRows() { return {volumeMorphIntRows, int32_t(std::size(volumeMorphIntRows)), nullptr, 0}; }
