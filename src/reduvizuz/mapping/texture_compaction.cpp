/*
 * Packs the used texture slots to the front and renumbers everything that refers to them through
 * one old-to-new table. The table is filled first, then the slots move in rising order while their
 * device textures are released, the device textures are rebuilt, and last the faces of world and
 * added objects are translated. Texture and bump slots share a number and therefore move together.
 */
#include "reduvizuz/mapping/texture_compaction.h"

#include "device/textures/texture_slots.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"

#include <cstdint>

namespace {

constexpr int32_t TABLE_SIZE = 4096;

// Keeps the object loops inside the arrays whatever the stored count says.
int32_t compactionClamped(int32_t count) { return count < 0 ? 0 : count > SCENE_OBJECTS ? SCENE_OBJECTS : count; }

// The slot's pictures now belong to the slot it moved to: only forgotten here.
void clearMoved(TextureSlot& slot)
{
    slot.inUse = 0;
    slot.pixels = nullptr;
    slot.lowDetail = nullptr;
    slot.width = slot.height = 0;
    slot.encodedPng = nullptr;
    slot.encodedJ2k = nullptr;
    slot.encodedPngLength = slot.encodedJ2kLength = 0;
    slot.remapped = nullptr;
    slot.preparedNormals = nullptr;
}

int16_t renumbered(const int32_t* table, int16_t word)
{
    // Read as unsigned, a word of -1 becomes 65535, lies beyond the table and stays -1.
    const uint16_t value = uint16_t(word);
    return value < TABLE_SIZE ? int16_t(table[value]) : word;
}

void renumberFaces(MeshObject* o, const int32_t* table, bool second)
{
    for (int32_t f = 0; f < o->faceCount && o->faces != nullptr; ++f) {
        MeshFace& face = o->faces[f];
        face.texture = renumbered(table, face.texture);
        if (second)
            face.texture2 = renumbered(table, face.texture2);
    }
}

} // namespace

void sceneCompactTextureSlots(SceneContext* s)
{
    if (s == nullptr)
        return;
    // Static, so one table serves all calls and two of them may not run at the same time.
    static int32_t table[TABLE_SIZE];
    int32_t next = 0;
    // Used slots 0, 2 and 5 become 0, 1 and 2; unused ones get -1, which is also what a face still
    // naming such a slot receives.
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
        table[i] = s->textureSlots[i].inUse != 0 ? next++ : -1;
    // Values past the real slots map to themselves, so a lookup leaves them unchanged.
    for (int32_t i = SCENE_TEXTURE_SLOTS; i < TABLE_SIZE; ++i)
        table[i] = i;

    for (int32_t b = 0; b < SCENE_TEXTURE_SLOTS; ++b) {
        const int32_t c = table[b];
        if (c < 0)
            continue;
        // The new number is at most the old one, and rising order means slot c is free or already
        // moved away, so nothing in use is overwritten. The copy takes over the picture pointers,
        // and clearing the old slot leaves them with a single holder.
        if (c < b) {
            s->textureSlots[c] = s->textureSlots[b];
            s->bumpSlots[c] = s->bumpSlots[b];
            clearMoved(s->textureSlots[b]);
            clearMoved(s->bumpSlots[b]);
        }
        if (s->device != nullptr) {
            RenderDevice& d = *s->device;
            // Released under the old number even for a slot that stays put, since the rebuild
            // below loads textures again from the packed slots.
            devTextureRelease(d, b);
            devTextureRelease(d, b + SLOT_COMPANION);
            if (s->emittanceEnabled != 0)
                devTextureRelease(d, b + SLOT_EMITTANCE);
            devTextureRelease(d, b + SLOT_BUMP_NORMALS);
            devTextureRelease(d, b + SLOT_BUMP_HEIGHT);
            devTextureRelease(d, b + SLOT_BUMP_HORIZON);
        }
    }
    if (s->device != nullptr)
        sceneRebuildSlotTextures(s);

    for (int32_t k = 0; k < compactionClamped(s->worldCount); ++k) {
        MeshObject* o = s->worldObjects[k];
        if (o == nullptr)
            continue;
        o->changed = 1;
        // Objects without light maps take their second texture from the slots.
        if (s->worldObjectLocked[k] != 0 && o->secondTexture >= 0 && o->secondTexture < TABLE_SIZE)
            o->secondTexture = table[o->secondTexture];
        // World objects have only texture renumbered; texture2 is translated for added objects.
        renumberFaces(o, table, false);
    }
    for (int32_t k = 0; k < compactionClamped(s->addedCount); ++k) {
        MeshObject* o = s->addedObjects[k];
        if (o == nullptr)
            continue;
        o->changed = 1;
        renumberFaces(o, table, true);
        // The lodMesh has faces of its own, which would otherwise keep the old numbers.
        if (o->lodMesh != nullptr)
            renumberFaces(o->lodMesh, table, true);
    }
}
