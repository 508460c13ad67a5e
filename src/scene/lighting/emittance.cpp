/*
 * Bakes emitter light into stand-alone lit buffers and shades colour textures by the sun through
 * their bump heights. A build first drops to the coarse tolerances, then, if the world holds an
 * emitter, redoes the slot textures and lights each receiver in turn. One mesh builder and one
 * collision object serve all receivers, and the device's current dynamic buffer is redirected to
 * each receiver's own target, so both must be put back in order before the next use. The plant
 * light box is independent of that build.
 */
#include "scene/lighting/emittance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/lights/device_lights.h"
#include "device/lights/light_geometry.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/collision/collision_object.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/lighting/zone_links.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t EMITTANCE_VERTEX_FORMAT = 2097287;  // 0x200087

bool isEmitter(const MeshObject* o) { return o != nullptr && o->renderFlags0 == EMITTER_KIND; }

bool isReceiver(const MeshObject* o)
{
    return o != nullptr && o->renderFlags0 != EMITTER_KIND && std::strcmp(o->name, "NOEMITANCE") != 0;
}

// The light of an emitter: one unit from its origin against the average of its face normals.
Vec3 emitterLightPosition(MeshObject* m)
{
    Mat4 matrix = sv::identity();
    mat4RotateEulerDeg(matrix, m->rotation.x, m->rotation.y, m->rotation.z);
    mat4AddTranslation(matrix, m->position.x, m->position.y, m->position.z);
    Vec3 v{0, 0, 0};
    // Normals are subtracted, so the light sits opposite to where the faces point: one face with
    // normal (0, 1, 0) gives the local point (0, -1, 0), which the matrix then turns and moves
    // with the object.
    for (int32_t f = 0; f < m->faceCount; ++f) v = sv::sub(v, m->faces[f].normal);
    if (m->faceCount > 0) v = sv::scale(v, 1.0f / float(m->faceCount));
    vec3Normalize(v);
    return sv::point(matrix, v);
}

// The merged copy of receiver o in world space, welded and simplified, placed by the identity.
MeshObject* mergedCopy(MeshBuilder& builder, const MeshObject* o)
{
    // A receiver of nonzero kind is cloned inverted, so its faces are lit from the other side than
    // those of a kind-0 object.
    MeshObject* copy = o->renderFlags0 != 0 ? meshCloneInverted(o) : meshClone(o);
    return sceneMergeInWorld(builder, copy, sceneWeldAndSimplifyMesh);
}

// Fills mergedLitBuffers[i] by running each emitter against one collision object made from the
// merged copy. The copy belongs to this call and is deleted at the end, after the environment
// built from it has been emptied.
void lightReceiver(SceneContext* s, int32_t i, MeshBuilder& builder, CollisionObject& receiver)
{
    RenderDevice& d = *s->device;
    EffectBuffer*& target = s->mergedLitBuffers[i];
    sceneReleaseBuffer(target);  // a build over an earlier one replaces it
    target = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*target, d);
    target->formatFlags = EMITTANCE_VERTEX_FORMAT;
    devBufferAlloc(*target, 12000, 27000);
    target->vertexCount = target->indexCount = 0;

    MeshObject* g = mergedCopy(builder, s->worldObjects[i]);
    collisionObjectInit(&receiver, g, 0.0f, 0.0f, 6);
    collisionObjectSetMatrix(&receiver, sv::identity());
    EffectBuffer* defaultTarget = &d.dynamicBuffers[2];
    // Must precede the emitter loop, since the device's current dynamic buffer is how the target
    // is handed to the geometry calls below.
    d.dynamicBuffer = target != nullptr ? target : defaultTarget;

    bool first = true;
    for (int32_t m = 0; m < s->worldCount && m < SCENE_OBJECTS; ++m) {
        MeshObject* emitter = s->worldObjects[m];
        if (!isEmitter(emitter)) continue;
        emitter->transformMode = 0;
        const Vec3 light = emitterLightPosition(emitter);
        devSetState(d, 4, 5);
        devSetState(d, 6, 1);
        devBindStage0(d, emitter->faceCount > 0 ? emitter->faces[0].texture : 0);
        // A temporary light in the first free slot: the light count is not moved.
        const int32_t q = d.lightCounter;
        // With all light slots taken the emitter adds nothing. Otherwise each emitter reuses the
        // same slot q, and just the first passes the restart flag, so later ones add to what is
        // already gathered.
        if (q >= 0 && q < LIGHT_SLOT_COUNT) {
            devSetLight(d, q, light, 1.0f, 1.0f, 1.0f, 0.0f, 50.0f);
            devObjectLightGeometry(d, q, emitter, &receiver, first ? LIGHT_GEOMETRY_RESTART : 0);
        }
        d.lightCounter = q;
        first = false;
    }
    // A receiver that no emitter reached keeps no buffer.
    if (target->indexCount == 0) sceneReleaseBuffer(target);
    bspEnvReleasePolygonContexts(&receiver.environment);
    bspEnvFree(&receiver.environment);
    meshDelete(g);
}

float heightValue(const float* curve, uint8_t v) { return curve[v]; }

}  // namespace

// Any nonzero value selects the fine set. The stored flag is reduced to 0 or 1, which lets
// sceneBuildEmittance restore the setting with a test for 1. The tolerances are shared, so the
// change affects other mesh work too.
void sceneSetGeometryPrecision(SceneContext* s, int32_t fine)
{
    toleranceFine.store(fine ? 1e-6f : 1e-5f);
    toleranceMedium.store(fine ? 1e-5f : 0.001f);
    toleranceCoarse.store(fine ? 0.001f : 0.01f);
    s->finePrecision = fine ? 1 : 0;
}

void sceneBuildEmittance(SceneContext* s)
{
    // Saved before the next call, which overwrites finePrecision with 0.
    const int32_t fine = s->finePrecision;
    sceneSetGeometryPrecision(s, 0);
    bool anyEmitter = false;
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) anyEmitter = anyEmitter || isEmitter(s->worldObjects[i]);
    if (anyEmitter && s->device != nullptr) {
        RenderDevice& d = *s->device;
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            if (!s->textureSlots[i].inUse) continue;
            // Released before the rebuild, because sceneBuildSlotEmittance may return early; such
            // a slot then has no emittance texture instead of an outdated one.
            devTextureRelease(d, i + EMITTANCE_TEXTURE_BASE);
            const TextureSlot& bump = s->bumpSlots[i];
            sceneBuildSlotEmittance(s, i, bump.pixels, bump.width, bump.height);
        }
        devSetAmbient(d, s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]);
        devSetState(d, 17, 66);
        MeshBuilder builder{};
        meshBuilderInit(&builder, 30000, 30000);
        CollisionObject receiver;
        bspEnvInit(&receiver.environment);
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (isReceiver(s->worldObjects[i])) lightReceiver(s, i, builder, receiver);
        meshBuilderRelease(&builder);
        // The pointer may still name the last receiver's target, which could have been released
        // for being empty.
        d.dynamicBuffer = &d.dynamicBuffers[2];
    }
    sceneSetGeometryPrecision(s, fine == 1);
}

void sceneBuildSlotEmittance(SceneContext* s, int32_t slot, const uint8_t* heights, int32_t w, int32_t h)
{
    if (s->plantCount == 0 || s->emittanceEnabled == 0 || s->device == nullptr) return;
    if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS) return;
    const TextureSlot& colour = s->textureSlots[slot];
    const int32_t W = colour.width, H = colour.height;
    // Besides missing pixels this rejects zero sizes, which the wrapping and the rescaling below
    // divide by.
    if (heights == nullptr || w <= 0 || h <= 0 || colour.pixels == nullptr || W <= 0 || H <= 0) return;

    float curve[256];
    // The square root steepens low heights: byte 0 gives 0, 64 gives about 25 and 255 gives 50.
    for (int32_t v = 0; v < 256; ++v) curve[v] = std::sqrt(float(v) / 255.0f) * 50.0f;
    auto at = [&](int32_t x, int32_t y) {
        // Wraps at the edges so the bump tiles. The extra + w is needed because % keeps the sign:
        // with w = 256, x = -1 becomes 255.
        x = (x % w + w) % w;
        y = (y % h + h) % h;
        return heightValue(curve, heights[size_t(y) * size_t(w) + size_t(x)]);
    };
    std::vector<uint8_t> normals(size_t(w) * size_t(h) * 3);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const float c = at(x, y);
            const float f = at(x + 1, y) - c, e = c - at(x - 1, y), g = at(x, y + 1) - c, dd = c - at(x, y - 1);
            // These are the inverse lengths of the four facet normals around the texel, one for
            // each pairing of a horizontal with a vertical difference. Each facet has height 0.8,
            // whose square is the constant, so no root is ever taken of zero.
            const float hw = 1.0f / std::sqrt(g * g + f * f + 0.64000005f);
            const float m = 1.0f / std::sqrt(f * f + dd * dd + 0.64000005f);
            const float o = 1.0f / std::sqrt(e * e + dd * dd + 0.64000005f);
            const float r = 1.0f / std::sqrt(g * g + e * e + 0.64000005f);
            const float X = (m + hw) * f + (o + r) * e;
            const float Y = (r + hw) * g + (m + o) * dd;
            const float Z = m + o + r + hw;
            // Z lacks the 0.8 factor, hence 0.64 here and 101.6 = 127 * 0.8 below. On flat bump
            // each inverse length is 1.25, Z is 5 and t is 0.25, giving bytes 128, 128 and about
            // 255.
            const float t = 1.0f / std::sqrt(X * X + Y * Y + 0.64000005f * Z * Z);
            uint8_t* n = &normals[(size_t(y) * size_t(w) + size_t(x)) * 3];
            n[0] = uint8_t(int32_t(127.0f * t * X + 128.0f));
            n[1] = uint8_t(int32_t(127.0f * t * Y + 128.0f));
            n[2] = uint8_t(int32_t(101.6f * t * Z + 128.0f));
        }
    Vec3 light{-s->sunDirection.x, -s->sunDirection.z, 1.0f + s->sunDirection.y};
    vec3Normalize(light);
    std::vector<uint8_t> out(size_t(W) * size_t(H) * 4);
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            // Maps the colour texel to the bump grid when sizes differ: W = 512 and w = 256 take x
            // = 511 to 254. The 64-bit product cannot overflow.
            const int32_t nx = std::min(int32_t(int64_t(x) * (w - 1) / W), w - 1);
            const int32_t ny = std::min(int32_t(int64_t(y) * (h - 1) / H), h - 1);
            const uint8_t* n = &normals[(size_t(ny) * size_t(w) + size_t(nx)) * 3];
            // Decodes with x and y negated relative to the stored bytes, so the light vector above
            // must keep matching signs.
            Vec3 N{(128.0f - n[0]) / 127.0f, (128.0f - n[1]) / 127.0f, (n[2] - 128.0f) / 127.0f};
            vec3Normalize(N);
            const float k = std::clamp(1.1f * vec3Dot(N, light), 0.0f, 1.0f);
            const uint8_t* c = &colour.pixels[(size_t(y) * size_t(W) + size_t(x)) * 4];
            uint8_t* o = &out[(size_t(y) * size_t(W) + size_t(x)) * 4];
            for (int ch = 0; ch < 3; ++ch) {
                // The factor 2 makes k = 0.5 neutral; brighter texels saturate at 1 before the
                // scene colour tints them.
                float v = std::min(float(c[ch]) / 255.0f * k * 2.0f, 1.0f) * s->sceneColour[ch];
                v = std::min(v, 1.0f);
                o[ch] = uint8_t(std::min(int32_t(256.0f * v), 255));
            }
            o[3] = 255;
        }
    RenderDevice& d = *s->device;
    if (devTextureExists(d, slot + EMITTANCE_TEXTURE_BASE)) devTextureRelease(d, slot + EMITTANCE_TEXTURE_BASE);
    devTextureSet(d, slot + EMITTANCE_TEXTURE_BASE, W, H, out.data(), W, H, 1);
}

void scenePlantLightBox(SceneContext* s, int32_t plant)
{
    PlantView view{};
    if (scenePlantHooks.describe == nullptr || !scenePlantHooks.describe(s, plant, &view) || view.lightBox == nullptr)
        return;
    Vec3 lo{10000000.0f, 10000000.0f, 10000000.0f}, hi{-10000000.0f, -10000000.0f, -10000000.0f};
    // The level count is inclusive and capped to the array, and absent levels are skipped, so the
    // box covers all the detail meshes present.
    for (int32_t level = 0; level <= std::min(view.levels, PLANT_LEVELS - 1); ++level) {
        const MeshObject* m = view.levelMeshes[level];
        if (m == nullptr) continue;
        for (int32_t v = 0; v < m->vertexCount; ++v) {
            // Vertices are enlarged by half about the plant's own origin before being placed,
            // leaving a margin around the plant; no rotation is applied.
            const Vec3 q = sv::add(sv::scale(m->vertices[v].position, 1.5f), view.position);
            lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
            hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
        }
    }
    PlantLightBox& box = *view.lightBox;
    box.min = lo;
    box.max = hi;
    box.centre = sv::scale(sv::add(lo, hi), 0.5f);
    box.ready = 1;
}
