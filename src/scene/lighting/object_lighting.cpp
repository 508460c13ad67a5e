/*
 * Computes light maps for world objects patch by patch and hands them over as buffers or atlas
 * entries. lightPatch fills eight full-size work maps for one patch; the patch's area then picks a
 * size class, which decides how far the maps are shrunk and how its vertex coordinates are placed.
 * There are two routes: sceneLightPrepareObject, sceneLightObject and sceneUploadObjectLightmaps
 * in that order, with lists of buffers in between, or sceneLightObjectDirect, which does
 * everything in one call. On the first route prepare reserves map numbers from the shared counter,
 * so the lighting job itself touches only the object's own nextLightmap.
 */
#include "scene/lighting/object_lighting.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/mat4.h"
#include "mesh/mapping/planar_charts.h"
#include "mesh/mesh_object.h"
#include "scene/frame/daylight.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"
#include "shader/text/text_routines.h"

namespace {

constexpr int32_t MAPS_PER_PATCH = 8;

// Returns 0 for a zero vector, so the divisions by it below can give infinity or NaN, which toByte
// and colourByte turn into valid bytes.
float length(const Vec3& a) { return std::sqrt(vec3Dot(a, a)); }

Vec3 rotate(const Vec3& v, const Mat4& m)
{
    // Uses only the 3x3 part in row-vector order; the translation sits in elements 12 to 14 and is
    // added by transformPoint alone, so normals pass through here unshifted.
    return {v.x * m.m[0] + v.y * m.m[4] + v.z * m.m[8], v.x * m.m[1] + v.y * m.m[5] + v.z * m.m[9],
            v.x * m.m[2] + v.y * m.m[6] + v.z * m.m[10]};
}

Vec3 transformPoint(const Vec3& v, const Mat4& m) { return sv::add(rotate(v, m), {m.m[12], m.m[13], m.m[14]}); }

// A byte from a value already scaled to 0..255; NaN (a patch without extent) gives 0.
uint8_t toByte(float v)
{
    if (!(v >= 0.0f))
        return 0;
    // The upper test comes before the cast, because converting an out-of-range float to an integer
    // is undefined.
    return v >= 255.0f ? 255 : uint8_t(int32_t(v));
}

uint8_t colourByte(float v)
{
    if (!(v >= 0.0f))
        return 0;
    // Clamps to 1 before scaling, so overlapping lights saturate instead of wrapping: 0.5 gives
    // 127, 1.7 gives 255.
    return toByte((v < 1.0f ? v : 1.0f) * 255.0f);
}

// What stays the same for all patches of an object: rotation alone for normals, world for
// positions, and count as the number of zoneLights slots to evaluate.
struct ObjectFrame {
    Mat4 rotation, world;
    int32_t count;
    bool underwater;
};

// The eight full-size work maps of one object: combinations 1 to 7, then the direction map.
struct WorkMaps {
    int32_t n;
    std::vector<uint8_t> maps[MAPS_PER_PATCH];
    explicit WorkMaps(int32_t size) : n(size)
    {
        for (auto& m : maps)
            m.assign(size_t(size) * size_t(size) * 4, 0);
    }
};

ObjectFrame objectFrame(const SceneContext* s, const MeshObject* o)
{
    ObjectFrame f{};
    // Single-light mode evaluates slot 0 only; the other contributions stay zero, so the seven
    // combinations then differ only by bit 0.
    f.count = s->singleLightMode != 0 ? 1 : 6;
    f.underwater = txtContains(o->name, "UNDERWATER");
    mat4Identity(f.rotation);
    mat4RotateEulerDeg(f.rotation, o->rotation.x, o->rotation.y, o->rotation.z);
    f.world = f.rotation;
    mat4AddTranslation(f.world, o->position.x, o->position.y, o->position.z);
    return f;
}

// Fills one texel position in all eight maps per step. Light directions are expressed in the
// patch's own axes (along U, along V, along the normal), which is the space the direction map
// stores.
void lightPatch(const SceneContext* s, const MeshObject* o, const PlanarChart& chart, const ObjectFrame& f,
                WorkMaps& work)
{
    const int32_t n = work.n;
    Vec3 normal = rotate(chart.normal, f.rotation);
    // Objects with a non-zero renderFlags0 are lit on the inner side of their faces, so the normal
    // is flipped before any facing test.
    if (o->renderFlags0 != 0)
        normal = sv::scale(normal, -1.0f);
    const Vec3 U = sv::sub(chart.cornerU, chart.origin), V = sv::sub(chart.cornerV, chart.origin);
    const Vec3& ea = chart.textureDeltaA;
    const Vec3& eb = chart.textureDeltaB;
    // The sign of the texture-space area tells whether the mapping is mirrored; a mirrored patch
    // gets its U axis reversed so that stored directions agree with the texture.
    const float sign = ea.x * eb.y - ea.y * eb.x > 0.0f ? 1.0f : -1.0f;
    const float tU = sign / length(U), tV = 1.0f / length(V);
    const Vec3 S = s->sunDirection;
    // sunDirection points the way the light travels, so the minus makes K positive where the patch
    // faces the sun.
    const float K = -vec3Dot(S, normal);
    const Vec3 Sn = sv::scale(S, 1.0f / length(S));
    const float sunU = -vec3Dot(Sn, U) * tU, sunV = -vec3Dot(Sn, V) * tV;
    float ambient[3];
    // Objects of kind 2 take sceneColour, or no ambient at all underwater; every other kind takes
    // sceneColour2 in both cases.
    for (int c = 0; c < 3; ++c)
        ambient[c] = o->renderFlags0 == 2 ? (f.underwater ? 0.0f : s->sceneColour[c]) : s->sceneColour2[c];
    const float* sunColour = f.underwater ? s->underwaterColour : s->dayLightColour;
    const float m = s->lightMargin;

    for (int32_t r = 0; r < n; ++r)
        for (int32_t i = 0; i < n; ++i) {
            // Dividing by n - 1 puts the first and last texels exactly on the patch edges: with n
            // = 5 the steps are 0, 0.25, 0.5, 0.75 and 1. It needs n >= 2, which both callers
            // check.
            const Vec3 local = sv::add(chart.origin, sv::add(sv::scale(U, float(i) / float(n - 1)), sv::scale(V, float(r) / float(n - 1))));
            const Vec3 p = transformPoint(local, f.world);
            // Starting from the plain normal means an unlit texel still has a valid direction,
            // stored as 128, 128, 255.
            Vec3 D{0.0f, 0.0f, 1.0f};
            float T[6][3] = {};
            for (int32_t k = 0; k < f.count; ++k) {
                const int32_t e = o->zoneLights[k];
                if (e == SUN_LIGHT) {
                    D = sv::add(D, {sunU, sunV, K});
                    const float kk = K > 0.0f ? K : 0.0f;
                    for (int c = 0; c < 3; ++c)
                        T[k][c] = kk * sunColour[c];
                } else if (e >= 0 && e < LIGHT_SLOT_COUNT && s->device != nullptr) {
                    const LightSlot& light = s->device->lights[e];
                    const Vec3 delta = sv::sub(light.position, p);
                    const float d = length(delta);
                    const Vec3 l = sv::scale(delta, 1.0f / d);
                    const float c = vec3Dot(l, normal);
                    float a = 0.0f;
                    // Falls off with the plain distance, not its square, and only inside the
                    // light's range and on the lit side.
                    if (!(d > light.range) && c > 0.0f)
                        a = 1.0f / (light.attenuation * d);
                    // Fades out over the last 30 percent of the margin m whatever the light's own
                    // range. With m = 10 and d = 7.75 the root is sqrt(0.75 / 3) = 0.5, so the
                    // light is halved; at d = 10 it is gone.
                    if (d >= m)
                        a = 0.0f;
                    else if (d > 0.7f * m)
                        a *= 1.0f - std::sqrt((d - 0.7f * m) * (3.3333333f / m));
                    Vec3 w{vec3Dot(l, U) * tU, vec3Dot(l, V) * tV, c};
                    w = sv::scale(w, 1.0f / length(w));
                    // Lights behind the surface do not bend the direction, and a NaN vector fails
                    // the comparison too, so it cannot spoil D.
                    if (w.z >= 0.0f)
                        D = sv::add(D, w);
                    for (int ch = 0; ch < 3; ++ch)
                        T[k][ch] = a * c * light.colour[ch];
                }
            }
            const size_t at = (size_t(i) + size_t(r) * size_t(n)) * 4;
            // Bits 0, 1 and 2 switch zone lights 0, 1 and 2, while 3 to 5 are in every map.
            // Combination 5, for example, is lights 0 and 2 plus the constant part, stored in map
            // 4. Combination 0 has no map.
            for (int32_t combo = 1; combo <= 7; ++combo) {
                uint8_t* texel = work.maps[combo - 1].data() + at;
                for (int ch = 0; ch < 3; ++ch) {
                    float sum = ambient[ch];
                    if ((combo & 1) != 0)
                        sum += T[0][ch];
                    if (f.count > 1) {
                        if ((combo & 2) != 0)
                            sum += T[1][ch];
                        if ((combo & 4) != 0)
                            sum += T[2][ch];
                        sum += T[3][ch] + T[4][ch] + T[5][ch];
                    }
                    texel[ch] = colourByte(sum);
                }
                texel[3] = 255;
            }
            D = sv::scale(D, 1.0f / length(D));
            uint8_t* dir = work.maps[7].data() + at;
            // Maps -1..1 to bytes 1..255 around 128. X and Y are stored negated, Z is not, so a
            // reader has to undo exactly that.
            dir[0] = toByte(128.0f - 127.0f * D.x);
            dir[1] = toByte(128.0f - 127.0f * D.y);
            dir[2] = toByte(128.0f + 127.0f * D.z);
            dir[3] = 128;
        }
}

// The class is the map's side in quarters of the full size. Edges of 2 by 3 give area 6 and class
// 1, 5 by 7 gives 35 and class 2, 6 by 6 gives 36 and class 4.
int32_t sizeClass(const PlanarChart& chart)
{
    const float area = length(sv::sub(chart.cornerU, chart.origin)) * length(sv::sub(chart.cornerV, chart.origin));
    if (area < 6.25f)
        return 1;
    return area < 36.0f ? 2 : 4;
}

// Vertex marks of patch t, then its vertices' chart coordinates moved onto texel centres.
void placePatchUv(MeshObject* o, int32_t t, int32_t cls, int32_t n)
{
    // Marks from the previous patch must go first, or its vertices would be moved again here.
    for (int32_t v = 0; v < o->vertexCount; ++v)
        o->vertices[v].mark = 0;
    for (int32_t k = 0; k < o->faceCount; ++k) {
        const MeshFace& face = o->faces[k];
        if (face.tag != t)
            continue;
        for (int32_t v : {face.v0, face.v1, face.v2})
            if (v >= 0 && v < o->vertexCount)
                o->vertices[v].mark = 1;
    }
    // Side of the shrunk map: class 1 with n = 64 gives 16. A tiny n can give 0, and the return
    // below then avoids dividing by it.
    const int32_t e = cls * n / 4;
    if (e <= 0)
        return;
    const float fe = float(e);
    for (int32_t v = 0; v < o->vertexCount; ++v) {
        MeshVertex& vertex = o->vertices[v];
        if (vertex.mark != 1)
            continue;
        Vec2 uv = vertexChartUv(vertex);
        // Squeezes 0..1 to run from the centre of the first texel to that of the last, so
        // filtering does not reach over the map's border. For a side of 16, 0 becomes 0.03125 and
        // 1 becomes 0.96875.
        uv.x = uv.x * (fe - 1.0f) / fe + 0.5f / fe;
        uv.y = uv.y * (fe - 1.0f) / fe + 0.5f / fe;
        // The bytes of blendIndices serve as storage for two floats here, hence the copy instead
        // of an assignment.
        std::memcpy(vertex.blendIndices, &uv, sizeof uv);
        // The patch's size class, kept with the vertex for the renderers.
        const float classValue = float(cls);
        std::memcpy(&vertex.aux2, &classValue, sizeof classValue);
    }
}

void tagPatchFaces(MeshObject* o, int32_t t, int32_t first, int32_t direction)
{
    for (int32_t k = 0; k < o->faceCount; ++k)
        if (o->faces[k].tag == t) {
            o->faces[k].origin0 = first;
            o->faces[k].origin1 = direction;
        }
}

// Doubles as the patch count, since patches are numbered by face tag from 1. An object without
// tagged faces gives 0 and the patch loops do nothing.
int32_t largestTag(const MeshObject* o)
{
    int32_t t = 0;
    for (int32_t k = 0; k < o->faceCount; ++k)
        t = o->faces[k].tag > t ? o->faces[k].tag : t;
    return t;
}

// Picks texels without averaging: n = 8 and step = 4 take columns and rows 0 and 4. out must hold
// (n / step) squared times 4 bytes.
uint8_t* shrinkInto(uint8_t* out, const uint8_t* map, int32_t n, int32_t step)
{
    const int32_t e = n / step;
    for (int32_t r = 0; r < e; ++r)
        for (int32_t i = 0; i < e; ++i)
            std::memcpy(out + (size_t(r) * e + i) * 4, map + (size_t(r) * step * n + size_t(i) * step) * 4, 4);
    return out;
}

// The caller owns the result and releases it with std::free; null means no map, a size that
// shrinks to nothing, or no memory.
uint8_t* shrinkNew(const SceneContext* s, const uint8_t* map, int32_t step)
{
    const int32_t e = s->lightmapSize / step;
    if (map == nullptr || e <= 0)
        return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(e) * e * 4));
    return out != nullptr ? shrinkInto(out, map, s->lightmapSize, step) : nullptr;
}

uint8_t* shrinkShared(SceneContext* s, const uint8_t* map, int32_t step)
{
    // Held in 64 bits so that e * e * 4 cannot overflow before it is compared with the buffer's
    // size.
    const int64_t e = s->lightmapSize / step;
    if (map == nullptr || e <= 0 || s->lightmapWorkBuffer == nullptr || e * e * 4 > SCENE_LIGHTMAP_WORK_BYTES)
        return nullptr;
    // Each call overwrites the previous result, so a map has to be used before the next one is
    // shrunk.
    return shrinkInto(s->lightmapWorkBuffer, map, s->lightmapSize, step);
}

// Does not check the index; callers go through worldObject or a bounded loop first.
bool objectIsLocked(const SceneContext* s, int32_t index) { return s->worldObjectLocked[index] == 1; }

MeshObject* worldObject(SceneContext* s, int32_t index)
{
    return index >= 0 && index < SCENE_OBJECTS && index < s->worldCount ? s->worldObjects[index] : nullptr;
}

// Eight atlas entries for maps of the class; -1 entries when the atlas refuses.
void allocateGroup(RenderDevice& device, int32_t cls, int32_t entries[MAPS_PER_PATCH])
{
    for (int32_t k = 0; k < MAPS_PER_PATCH; ++k)
        entries[k] = cls == 4 ? devAtlasAllocUnit(device) : devAtlasAlloc(device, cls);
}

} // namespace

uint8_t* sceneShrinkLightmapHalf(SceneContext* scene, const uint8_t* map) { return shrinkNew(scene, map, 2); }
uint8_t* sceneShrinkLightmapQuarter(SceneContext* scene, const uint8_t* map) { return shrinkNew(scene, map, 4); }
uint8_t* sceneShrinkLightmapHalfShared(SceneContext* scene, const uint8_t* map) { return shrinkShared(scene, map, 2); }
uint8_t* sceneShrinkLightmapQuarterShared(SceneContext* scene, const uint8_t* map)
{
    return shrinkShared(scene, map, 4);
}

void sceneLightPrepareObject(SceneContext* s, int32_t index)
{
    MeshObject* o = worldObject(s, index);
    if (o == nullptr || o->faceCount <= 0 || objectIsLocked(s, index))
        return;
    // Drops patches left from an earlier preparation that no lighting job consumed.
    delete[] o->lightmapPatches;
    o->lightmapPatches = meshBuildPlanarCharts(o);
    o->patchCount = largestTag(o);
    o->nextLightmap = s->lightmapCounter;
    // Reserves eight numbers per patch: a counter at 16 and three patches give this object 16 to
    // 39 and leave the counter at 40.
    s->lightmapCounter += MAPS_PER_PATCH * o->patchCount;
}

void sceneLightObject(SceneContext* s, int32_t /*worker*/, int32_t index)
{
    MeshObject* o = worldObject(s, index);
    if (o == nullptr)
        return;
    o->zoneLights[10] = o->zoneLights[11] = o->zoneLights[12] = 0;
    if (!objectIsLocked(s, index) && o->lightmapPatches != nullptr && s->lightmapSize >= 2) {
        const int32_t n = s->lightmapSize;
        const ObjectFrame f = objectFrame(s, o);
        // Shared by all patches of the object; lightPatch writes every byte, so nothing carries
        // over from one patch to the next.
        WorkMaps work(n);
        for (int32_t t = 1; t <= o->patchCount; ++t) {
            lightPatch(s, o, o->lightmapPatches[t], f, work);
            const int32_t cls = sizeClass(o->lightmapPatches[t]);
            placePatchUv(o, t, cls, n);
            const int32_t B = o->nextLightmap;
            o->nextLightmap += MAPS_PER_PATCH;
            for (const auto& map : work.maps) {
                uint8_t* out = cls == 1   ? sceneShrinkLightmapQuarter(s, map.data())
                               : cls == 2 ? sceneShrinkLightmapHalf(s, map.data())
                                          : static_cast<uint8_t*>(std::malloc(map.size()));
                if (cls == 4 && out != nullptr)
                    std::memcpy(out, map.data(), map.size());
                // Appended even when out is null, because the upload counts entries in groups of
                // eight and a gap would shift all later maps.
                listAppend(o->lightmaps, LightmapEntry{cls, out});
            }
            tagPatchFaces(o, t, B, B + 1);
        }
    }
    // Runs for locked objects as well. The patches are used up, so another job needs a new
    // sceneLightPrepareObject.
    delete[] o->lightmapPatches;
    o->lightmapPatches = nullptr;
}

void sceneLightObjectDirect(SceneContext* s, int32_t index)
{
    MeshObject* o = worldObject(s, index);
    if (o == nullptr || o->faceCount <= 0)
        return;
    o->zoneLights[10] = o->zoneLights[11] = o->zoneLights[12] = 0;
    if (objectIsLocked(s, index) || s->device == nullptr || s->lightmapSize < 2)
        return;
    RenderDevice& device = *s->device;
    PlanarChart* charts = meshBuildPlanarCharts(o);
    const int32_t patches = largestTag(o);
    const int32_t n = s->lightmapSize;
    const ObjectFrame f = objectFrame(s, o);
    WorkMaps work(n);
    // Combination 1 goes to the first entry, the direction map to the second, 2 to 7 after them.
    static const int32_t mapOfEntry[MAPS_PER_PATCH] = {0, 7, 1, 2, 3, 4, 5, 6};
    for (int32_t t = 1; t <= patches; ++t) {
        lightPatch(s, o, charts[t], f, work);
        const int32_t cls = sizeClass(charts[t]);
        placePatchUv(o, t, cls, n);
        const char* owner = devTextureOwner(device);
        // Entries are allocated with no texture owner set; the previous owner is put back once the
        // patch is uploaded.
        devSetTextureOwner(device, nullptr);
        int32_t entries[MAPS_PER_PATCH];
        allocateGroup(device, cls, entries);
        for (int32_t k = 0; k < MAPS_PER_PATCH; ++k) {
            const uint8_t* map = work.maps[mapOfEntry[k]].data();
            // Classes 1 and 2 return the shared work buffer, so each map is uploaded before the
            // next round overwrites it.
            const uint8_t* out = cls == 1   ? sceneShrinkLightmapQuarterShared(s, map)
                                 : cls == 2 ? sceneShrinkLightmapHalfShared(s, map)
                                            : map;
            if (out != nullptr && entries[k] >= 0)
                devAtlasUpload(device, entries[k], out);
        }
        devSetTextureOwner(device, owner);
        // Uses the numbers the atlas really gave, so a refused allocation leaves -1 on the faces.
        tagPatchFaces(o, t, entries[0], entries[1]);
    }
    delete[] charts;
}

void sceneUploadObjectLightmaps(SceneContext* s)
{
    if (s->device == nullptr)
        return;
    RenderDevice& device = *s->device;
    const char* owner = devTextureOwner(device);
    devSetTextureOwner(device, nullptr);
    // The inverse of mapOfEntry, for lists in work-map order: list item 7, the direction map, goes
    // to entry 1, and item 1 (combination 2) to entry 2.
    static const int32_t entryOfMap[MAPS_PER_PATCH] = {0, 2, 3, 4, 5, 6, 7, 1};
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->faceCount <= 0 || objectIsLocked(s, i) || s->worldBoneTrees[i] != nullptr ||
            s->worldNodes[i] != nullptr || o->morphKeyCount != 0)
            continue;
        ListNode<LightmapEntry>* node = o->lightmaps.first;
        while (node != nullptr) {
            ListNode<LightmapEntry>* group[MAPS_PER_PATCH];
            int32_t k = 0;
            for (; k < MAPS_PER_PATCH && node != nullptr; ++k, node = node->next)
                group[k] = node;
            // A group of fewer than eight at the end is not uploaded, but its buffers are still
            // freed below.
            if (k < MAPS_PER_PATCH)
                break;
            int32_t entries[MAPS_PER_PATCH];
            // These numbers are not written back: the faces already carry B and B + 1 from the
            // lighting job, so the atlas has to hand out entries in the order the numbers were
            // reserved.
            allocateGroup(device, group[0]->value.sizeClass, entries);
            for (k = 0; k < MAPS_PER_PATCH; ++k) {
                const int32_t entry = entries[entryOfMap[k]];
                if (entry >= 0 && group[k]->value.pixels != nullptr)
                    devAtlasUpload(device, entry, group[k]->value.pixels);
            }
        }
        for (ListNode<LightmapEntry>* n = o->lightmaps.first; n != nullptr; n = n->next) {
            // The buffers came from malloc and the list nodes do not own them, so they go before
            // the nodes.
            std::free(n->value.pixels);
            n->value.pixels = nullptr;
        }
        listFreeAllNodes(o->lightmaps);
        o->lightmapIndex = -1;
    }
    devSetTextureOwner(device, owner);
}
