/*
 * Folds texture slots with the same picture as slot n into slot n. Each duplicate is freed, then
 * the references in world and added objects are moved over, and the device textures are rebuilt
 * once after the last duplicate. The surviving number is n, not the lowest one: with n = 7 and
 * equal pictures in 2 and 9, faces using 2 or 9 end up on 7.
 */
#include "reduvizuz/mapping/texture_merge.h"

#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"

#include <cstring>

namespace {

int32_t mergeClamped(int32_t count) { return count < 0 ? 0 : count > SCENE_OBJECTS ? SCENE_OBJECTS : count; }

bool samePicture(const TextureSlot& a, const TextureSlot& b)
{
    // The sizes are compared before the pixels, so both buffers hold the same width * height * 4
    // bytes when memcmp reads them.
    return a.inUse != 0 && b.inUse != 0 && a.width == b.width && a.height == b.height && a.pixels != nullptr &&
           b.pixels != nullptr && std::memcmp(a.pixels, b.pixels, size_t(a.width) * size_t(a.height) * 4) == 0;
}

} // namespace

void sceneMergeDuplicateTexture(SceneContext* s, int32_t n)
{
    if (s == nullptr || n < 0 || n >= SCENE_TEXTURE_SLOTS)
        return;
    const TextureSlot& kept = s->textureSlots[n];
    if (kept.inUse == 0 || kept.pixels == nullptr || kept.width <= 0 || kept.height <= 0)
        return;
    bool merged = false;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        // Slot n equals itself, so without the first test it would be freed while kept still
        // refers to it.
        if (i == n || !samePicture(kept, s->textureSlots[i]))
            continue;
        sceneFreeTextureSlot(s, i);
        // Only the pictures are compared; the bump slot of the same number is freed along with its
        // texture.
        sceneFreeBumpSlot(s, i);
        merged = true;
        for (int32_t k = 0; k < mergeClamped(s->worldCount); ++k) {
            MeshObject* o = s->worldObjects[k];
            if (o == nullptr)
                continue;
            o->changed = 1;
            // The object-wide second texture is treated as a slot number only for objects with a
            // bone tree.
            if (s->worldBoneTrees[k] != nullptr && o->secondTexture == i)
                o->secondTexture = n;
            for (int32_t f = 0; f < o->faceCount; ++f)
                if (o->faces[f].texture == i)
                    o->faces[f].texture = int16_t(n);
        }
        for (int32_t k = 0; k < mergeClamped(s->addedCount); ++k) {
            MeshObject* o = s->addedObjects[k];
            if (o == nullptr)
                continue;
            o->changed = 1;
            for (int32_t f = 0; f < o->faceCount; ++f) {
                if (o->faces[f].texture == i)
                    o->faces[f].texture = int16_t(n);
                if (o->faces[f].texture2 == i)
                    o->faces[f].texture2 = int16_t(n);
            }
        }
    }
    if (merged)
        sceneRebuildSlotTextures(s);
}
