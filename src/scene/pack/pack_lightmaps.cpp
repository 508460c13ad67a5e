/*
 * Moves a pack's light maps into the device's atlas and adjusts the light-map numbers of the
 * precalculated faces. The light-map version in the scene's header copy picks the path: versions 1
 * and 2 upload each map as one unit cell, the others reset the atlas first and allocate cells by
 * size code. For version 5 with many maps, the faces are scanned so that only used maps are
 * uploaded. Atlas entries are claimed in map order, with map 0 on entry 0.
 */
#include "scene/pack/pack_lightmaps.h"

#include <cstring>

#include "device/device_utils.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"

void sceneResetLightmapAtlas(SceneContext* scene)
{
    if (scene->device == nullptr)
        return;
    RenderDevice& device = *scene->device;
    const char* owner = devTextureOwner(device);
    devAtlasFree(device);
    devSetState(device, 35, 8);
    // The global edge is set before the reset and is at least 1, even when the scene has no size
    // yet.
    lightmapSizeSet(scene->lightmapSize > 0 ? scene->lightmapSize : 1);
    const float* c = scene->sceneColour;
    const float* c2 = scene->sceneColour2;
    const float* u = scene->underwaterColour;
    devAtlasReset(device, c[0], c[1], c[2], c[0] * u[0], c[1] * u[1], c[2] * u[2], c2[0], c2[1], c2[2]);
    devSetTextureOwner(device, owner);
}

std::vector<uint8_t> scenePackUsedLightmaps(MeshObject* const* geometry, int32_t objects, int32_t count)
{
    std::vector<uint8_t> used(size_t(count > 0 ? count : 0), 0);
    auto mark = [&](int32_t m) {
        if (m >= 0 && m < count)
            used[size_t(m)] = 1;
    };
    for (int32_t m = 0; m < 8; ++m)
        mark(m);
    for (int32_t o = 0; o < objects; ++o) {
        MeshObject* mesh = geometry[o];
        if (mesh == nullptr)
            continue;
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            MeshFace& face = mesh->faces[f];
            const int32_t b = face.origin1;
            // Faces on map 0 or outside the range are skipped whole, so their negative origin0 is
            // left alone.
            if (b < 1 || b > count - 1)
                continue;
            mark(b);
            // The patch layouts: the difference says which neighbouring maps the face's patch spans.
            switch (face.origin0 - b) {
            case -1: mark(b - 1); break;
            case 1: mark(b + 1); break;
            case 2: mark(b - 1), mark(b + 1), mark(b + 2); break;
            case 3: mark(b + 3); break;
            case 4: mark(b + 3), mark(b + 4); break;
            case 5: mark(b + 1), mark(b + 3), mark(b + 5); break;
            // With b = 10 and origin0 = 16, this marks 9 and 11 to 16, next to 10 itself.
            case 6:
                mark(b - 1);
                for (int32_t k = 1; k <= 6; ++k)
                    mark(b + k);
                break;
            default: break;
            }
            if (face.origin0 < 0)
                face.origin0 = 0;
        }
    }
    return used;
}

namespace {

// The texels the atlas reads for a cell of this code at the current unit, in `channels` per texel;
// a map stored for another edge is cut or padded with zeros so the upload never reads past it.
const uint8_t* cellTexels(const PackLightmap& map, int32_t channels, std::vector<uint8_t>& scratch)
{
    // The size code counts quarters of the global edge: edge 64 and code 2 give 32 texels a side,
    // so 4 channels need 4096 bytes.
    const size_t side = size_t(lightmapSize.load()) * size_t(map.sizeCode) / 4;
    const size_t need = side * side * size_t(channels);
    if (map.texels.size() >= need)
        return map.texels.data();
    // The returned pointer then refers to scratch, so it holds only until scratch is next changed.
    scratch.assign(need, 0);
    std::memcpy(scratch.data(), map.texels.data(), map.texels.size());
    return scratch.data();
}

// RGB texels widened to RGBA (alpha 255).
const uint8_t* expandRgb(const PackLightmap& map, std::vector<uint8_t>& out)
{
    std::vector<uint8_t> scratch;
    const uint8_t* rgb = cellTexels(map, 3, scratch);
    const size_t side = size_t(lightmapSize.load()) * size_t(map.sizeCode) / 4;
    out.resize(side * side * 4);
    for (size_t t = 0; t < side * side; ++t) {
        std::memcpy(&out[4 * t], rgb + 3 * t, 3);
        out[4 * t + 3] = 255;
    }
    return out.data();
}

}  // namespace

bool scenePackApplyLightmaps(SceneContext* scene, const ScenePackRecord& record, MeshObject* const* geometry,
                             int32_t objects)
{
    if (record.lightmapEdge == 0)
        return true;
    ScenePackHeader& header = scene->packHeader;
    if (record.lightmaps.empty()) {
        header.geometryVersion = 0;
        header.lightmapsVersion = 0;
        return false;
    }
    const int32_t variant = header.lightmapsVersion;
    const int32_t count = int32_t(record.lightmaps.size());
    // Must come before sceneResetLightmapAtlas, which copies this size into the global edge.
    if (variant == 2 || variant == 3 || variant == 5)
        scene->lightmapSize = record.lightmapEdge;
    RenderDevice* device = scene->device;
    std::vector<uint8_t> scratch;
    if (variant == 1 || variant == 2) {
        if (device == nullptr)
            return true;
        devAtlasFree(*device);
        for (int32_t m = 0; m < count; ++m) {
            // Entry 0 is not allocated; devAtlasResetSingle runs for it before the first upload.
            const int32_t entry = m == 0 ? 0 : devAtlasAllocUnit(*device);
            if (m == 0) {
                const float* c = scene->sceneColour;
                devAtlasResetSingle(*device, c[0], c[1], c[2]);
            }
            devAtlasUpload(*device, entry, cellTexels(record.lightmaps[size_t(m)], 4, scratch));
        }
        return true;
    }
    sceneResetLightmapAtlas(scene);
    if (device == nullptr)
        return true;
    std::vector<uint8_t> used;
    if (variant == 5 && header.geometryVersion != 1) {
        // Few maps: the defaults serve. Many: only the maps the faces use are worth a page's room.
        if (count <= 8)
            return true;
        // Besides marking maps, this call changes negative origin0 values in the faces.
        used = scenePackUsedLightmaps(geometry, objects, count);
    }
    std::vector<uint8_t> rgba;
    for (int32_t m = 0; m < count; ++m) {
        const PackLightmap& map = record.lightmaps[size_t(m)];
        // Allocated before the check for use, so an unused map still takes its entry and the maps
        // after it do not shift against the numbers held by the faces.
        const int32_t entry = m == 0 ? 0 : devAtlasAlloc(*device, map.sizeCode);
        if (!used.empty() && used[size_t(m)] == 0)
            continue;
        if (variant == 5)
            devAtlasUploadRecord(*device, entry, cellTexels(map, 3, scratch));
        else
            devAtlasUpload(*device, entry, map.rgb ? expandRgb(map, rgba) : cellTexels(map, 4, scratch));
    }
    return true;
}

// The order against scenePackUsedLightmaps matters: a negative origin0 that it has already turned
// into 0 moves to 1 here, while one still negative stays.
void scenePackMarkUnderwater(const char* name, MeshObject* geometry)
{
    if (name == nullptr || geometry == nullptr || std::strstr(name, "UNDERWATER") == nullptr)
        return;
    for (int32_t f = 0; f < geometry->faceCount; ++f)
        if (geometry->faces[f].origin0 == 0)
            geometry->faces[f].origin0 = 1;
}
