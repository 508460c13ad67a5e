/*
 * Builds particle systems that are baked once into a fixed buffer of quads: clouds scattered by a
 * density image, and grass scattered over the faces of one world object. Both builders create a
 * system, emit into it, and then call petalsGenerateCore and petalsUseStaticEffect. The bake sorts
 * the records so that quads of one texture and shape class lie together, and writes one draw group
 * per run. The finished buffer belongs to the system through staticGeometry and is given up by
 * deferred release.
 */
#include "builtins/simulation/particles/petals_static.h"

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_system.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/effects/effect_params.h"
#include "foundation/maths/table_random.h"
#include "gui/images/image_by_name.h"
#include "host/script_host_log.h"
#include "mesh/collision/segment_hits.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "scene/lighting/zone_links.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Format: position, colour with alpha, two texture-coordinate pairs.
constexpr int32_t BAKED_FORMAT = 71;
constexpr int32_t CLOUD_COUNT = 4096;
// The number of image bytes used as the density map: 256 rows of 256.
constexpr int32_t CLOUD_MAP_BYTES = 65536;
// Only bytes above this place a cloud, so the accepted values are 231 to 255.
constexpr uint8_t CLOUD_DARKEST = 230;
constexpr float CLOUD_SIZE = 35.0f;
// Samples per unit of floor area for each face: a 64 x 32 box gives 2048 * 0.048828125 = 100.
constexpr float FUR_DENSITY = 0.048828125f;
constexpr int32_t FUR_DRAWS = 5;  // a sample covered this many times drops the face's rest
// The share of the daylight colour left on a sample that is not lit.
constexpr float SHADOWED = 0.15f;

// Shape classes of a baked quad: 1 for kind 4, 2 for kind 5 and 0 for the rest. They select the
// extents, alpha and winding in the bake.
int32_t quadClass(int32_t kind) { return kind == 5 ? 2 : kind == 4 ? 1 : 0; }

// The added 65536 lifts the other kinds above kind 4 for textures within 0 to 65535: kind 3 with
// texture 2 has key 65538, kind 4 with texture 7 has key 7.
int32_t sortKey(const PetalsParticle& p) { return p.kind == 4 ? p.texture : p.texture + 65536; }

void appendGroup(EffectBuffer& buffer, int32_t first, int32_t end, int32_t texture) {
    // Particle numbers become index positions, six per quad, with end exclusive: particles 10 to
    // 24 (end 25) give 60 to 150. The texture is narrowed to 16 bits.
    const FaceGroup group{6 * first, 6 * end, int16_t(texture), 0, -1, -1, 0, 0, -1};
    ListRecord48 record{};
    faceGroupWrite(record, group);
    recordListAppend48(buffer.groups, record.bytes);
}

// Whether some other world object covers P from above with a face not of texture nt.
bool covered(SceneContext* scene, int32_t n, int32_t nt, const Vec3& P) {
    // A vertical probe two units either side of P. Smaller y is higher here, so a hit counts as
    // cover when its y is below P.y.
    const Vec3 start{P.x, P.y - 2.0f, P.z}, end{P.x, P.y + 2.0f, P.z};
    for (int32_t j = 0; j < scene->worldCount; ++j) {
        MeshObject* o = j != n ? worldAt(scene, j) : nullptr;
        if (o == nullptr) continue;
        const float* b = o->worldBounds;
        // A cheap box test on x and z before the costlier segment test; a point exactly on the
        // border counts as outside.
        if (!(P.x > b[0] && P.x < b[1] && P.z > b[4] && P.z < b[5])) continue;
        if (!meshSegmentHitBeyond(o, start, end, start)) continue;
        // The hit fields are read only after a reported hit. Faces with texture nt do not count as
        // cover.
        if (o->lastHitPoint.y < P.y && o->faces[o->lastHitFace].texture != nt) return true;
    }
    return false;
}

}  // namespace

void petalsReleaseStatic(PetalsSystem* system) {
    devDeferRelease(system->staticGeometry);
    // Cleared at once so the system no longer refers to a buffer that is due for release.
    system->staticGeometry = nullptr;
}

void petalsUseStaticEffect(PetalsSystem* system) {
    // The effect is shared rather than owned, so the sampler settings below affect its other users
    // too.
    EffectBuffer* effect = particleSpriteEffect(0);
    system->staticEffect = effect;
    if (effect == nullptr) return;
    devBufferClearSamplers(*effect);
    devBufferSetSampler(*effect, "tex", 1);
}

void petalsGenerateCore(PetalsSystem* system) {
    const int32_t count = system->count;
    // An empty system returns before the release, so geometry baked earlier stays in place.
    if (count < 1) return;
    petalsReleaseStatic(system);
    PetalsParticle* particles = system->particles;
    // The exchange order the draw groups follow: descending keys, fixed kinds before impostors.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t k = i + 1; k < count; ++k)
            if (sortKey(particles[i]) < sortKey(particles[k])) std::swap(particles[i], particles[k]);

    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, drawDevice());
    buffer->formatFlags = BAKED_FORMAT;
    devBufferAlloc(*buffer, 4 * count, 6 * count);
    devBufferMap(*buffer);
    devBufferMapIndices(*buffer);
    static const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    int32_t groupFirst = 0, groupTexture = particles[0].texture, groupClass = quadClass(particles[0].kind);
    for (int32_t i = 0; i < count; ++i) {
        const PetalsParticle& p = particles[i];
        const int32_t cls = quadClass(p.kind);
        // Set when at least one kind 4 record is baked; this function does not clear it again.
        if (p.kind == 4) system->alphaTest = 1;
        // Class is compared as well as texture, because kinds 3 and 5 with the same texture have
        // equal sort keys but different shapes.
        if (p.texture != groupTexture || cls != groupClass) {
            appendGroup(*buffer, groupFirst, i, groupTexture);
            groupFirst = i;
            groupTexture = p.texture;
            groupClass = cls;
        }
        const float w = p.size;
        // Extents by class and corner. Class 0 gives each corner the same pair; classes 1 and 2
        // give the first two corners -2w and the last two 0, so the quad stands to one side of its
        // point. A class 1 size of 0.68 gives 0.34 with -1.36 or 0.
        const float spread[3][4][2] = {
            {{w, w}, {w, w}, {w, w}, {w, w}},
            {{w / 2, -2 * w}, {w / 2, -2 * w}, {w / 2, 0}, {w / 2, 0}},
            {{2 * w / 3, -2 * w}, {2 * w / 3, -2 * w}, {2 * w / 3, 0}, {2 * w / 3, 0}},
        };
        // The baked alpha depends on the class alone; the particle's own alpha is not used.
        const float alpha = cls == 0 ? 0.3f : 1.0f;
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t v = 4 * i + c;
            // The four vertices share the particle's position, so the quad has no area by itself;
            // the corner signs and extents travel in the two texture-coordinate pairs.
            devBufferSetPositionFrom(*buffer, v, &p.position.x);
            devBufferSetUv(*buffer, v, corners[c][0], corners[c][1]);
            devBufferSetUv1(*buffer, v, spread[cls][c][0], spread[cls][c][1]);
            devBufferSetColourA(*buffer, v, p.colour.x, p.colour.y, p.colour.z, alpha);
        }
        const int32_t v = 4 * i;
        // The two branches wind in opposite directions: for particle 1 the first triangle is 4, 5,
        // 6 in class 0 and 4, 6, 5 in the others.
        if (cls == 0) {
            devBufferSetTriangle(*buffer, 2 * i, v, v + 1, v + 2);
            devBufferSetTriangle(*buffer, 2 * i + 1, v, v + 2, v + 3);
        } else {
            devBufferSetTriangle(*buffer, 2 * i, v, v + 2, v + 1);
            devBufferSetTriangle(*buffer, 2 * i + 1, v, v + 3, v + 2);
        }
    }
    // The loop closes a group only when the next one starts, so the last run has to be closed
    // here.
    appendGroup(*buffer, groupFirst, count, groupTexture);
    buffer->grouped = 1;
    buffer->layered = 0;
    devBufferUnmap(*buffer);
    devBufferUnmapIndices(*buffer);
    // Stored only after both mappings are closed, so the system does not refer to a half-written
    // buffer.
    system->staticGeometry = buffer;
}

PetalsSystem* petalsBuildClouds(const char* fileName, int32_t texture, float dim, float high) {
    ImageRecord image;
    if (!imageLoadByBaseNameTry(fileName, &image, 0) || image.pixels == nullptr) {
        std::free(image.pixels);
        return nullptr;
    }
    const int64_t bytes = int64_t(image.width) * int64_t(image.height) * (image.isGrey ? 1 : 4);
    const uint8_t* map = image.pixels;
    // A map that is too short or has no byte above the threshold is refused, since the loop below
    // could not place a single cloud from it. The pixels are freed on this path as on the others.
    if (bytes < CLOUD_MAP_BYTES || std::none_of(map, map + CLOUD_MAP_BYTES, [](uint8_t v) { return v > CLOUD_DARKEST; })) {
        std::free(image.pixels);
        return nullptr;
    }
    PetalsSystem* system = petalsInitSystem(CLOUD_COUNT);
    system->additivePass = 1;
    int64_t draws = 0;
    for (int32_t placed = 0; placed < CLOUD_COUNT;) {
        // Counts rejected draws as well, so a map with very few bright bytes cannot keep the loop
        // running without end.
        if (++draws > PETALS_CLOUD_DRAWS) {
            scriptHostLog("petalsCreateClouds: the density image gave too few bright bytes; the clouds placed are kept.");
            break;
        }
        const float c = float(tableRandom() % 10000) * 0.0001f;
        const float d = float(tableRandom() % 10000) * 0.0001f;
        // c and d stay below 1: at 0.9999 the product is 255.97, which truncates to 255, so the
        // highest index is 255 + 256 * 255 = 65535.
        const uint8_t v = map[int32_t(256.0f * c) + 256 * int32_t(256.0f * d)];
        if (v <= CLOUD_DARKEST) continue;
        const float grey = float(v) / 256.0f;
        // Positions mirror the map: c = 0 lies at x = +8 * dim, c = 0.5 at 0 and c = 0.75 at -4 *
        // dim. The system holds exactly CLOUD_COUNT records, so the emitter, which adds nothing
        // when full, does not run out of room.
        petalsEmitCloud(system, Vec3{dim * 8.0f * (1.0f - 2.0f * c), high, dim * 8.0f * (1.0f - 2.0f * d)},
                        Vec3{grey, grey, grey}, CLOUD_SIZE, texture);
        ++placed;
    }
    std::free(image.pixels);
    petalsGenerateCore(system);
    petalsUseStaticEffect(system);
    return system;
}

PetalsSystem* petalsBuildFurOrGrass(SceneContext* scene, int32_t n, int32_t nt, int32_t grassTexture) {
    MeshObject* o = worldAt(scene, n);
    if (o == nullptr) return nullptr;
    // World coordinates and bounds are refreshed first, because the area and the sampled corners
    // below are read from them.
    meshUpdateWorldCoords(o);
    sceneComputeWorldBounds(o);
    const float* b = o->worldBounds;
    const double area = (double(b[5]) - double(b[4])) * (double(b[1]) - double(b[0])) * double(FUR_DENSITY);
    int64_t faces = 0;
    for (int32_t f = 0; f < o->faceCount; ++f) faces += o->faces[f].texture == nt ? 1 : 0;
    // N samples on each of the F faces; a capacity past the largest system is refused.
    if (!(area >= 0.0 && area < double(PETALS_MAX_CAPACITY) + 1.0)) return nullptr;
    const int32_t N = int32_t(area);
    // Multiplied in 64 bits to avoid overflow. With N = 100 and 10 matching faces the capacity is
    // 1000. N comes from the whole object's box, so each face gets the same number however small
    // it is.
    if (int64_t(N) * faces > PETALS_MAX_CAPACITY) return nullptr;
    PetalsSystem* system = petalsInitSystem(int32_t(int64_t(N) * faces));
    const Vec3 sun{scene->dayLightColour[0], scene->dayLightColour[1], scene->dayLightColour[2]};
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        if (face.texture != nt) continue;
        const Vec3 a = o->vertices[face.v0].worldPosition, bb = o->vertices[face.v1].worldPosition,
                   c = o->vertices[face.v2].worldPosition;
        bool dropped = false;
        for (int32_t k = 0; k < N && !dropped; ++k) {
            for (int32_t tries = 0;;) {
                // Each factor lies between 0.10 and 0.89.
                const float A = float(tableRandom() % 80 + 10) * 0.01f;
                const float v = float(tableRandom() % 80 + 10) * 0.01f;
                const float w = float(tableRandom() % 80 + 10) * 0.01f;
                // Mixes a point on edge a-c with one on edge a-b, weighted by w. With A = 0.5, v =
                // 0.3 and w = 0.2 the weights are 0.24 for c, 0.10 for bb and 0.66 for a. The
                // first two together stay below 1, so P lies inside the triangle.
                const Vec3 P{(a.x + (c.x - a.x) * v) * (1.0f - w) + (a.x + (bb.x - a.x) * A) * w,
                             (a.y + (c.y - a.y) * v) * (1.0f - w) + (a.y + (bb.y - a.y) * A) * w,
                             (a.z + (c.z - a.z) * v) * (1.0f - w) + (a.z + (bb.z - a.z) * A) * w};
                if (!covered(scene, n, nt, P)) {
                    const float lit = sceneTestPointLit(scene, P) == 1 ? 1.0f : SHADOWED;
                    petalsEmitImpostor(system, P, Vec3{sun.x * lit, sun.y * lit, sun.z * lit}, grassTexture);
                    break;
                }
                // Tries are counted per sample. After five covered points in a row the rest of the
                // face is given up, while samples already emitted on it stay, so the system may
                // end up below its capacity.
                if (++tries == FUR_DRAWS) {
                    dropped = true;
                    break;
                }
            }
        }
    }
    petalsGenerateCore(system);
    petalsUseStaticEffect(system);
    return system;
}
