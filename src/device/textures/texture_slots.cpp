/*
 * Applies the device's texture options and size limit to requests, passes them to the current
 * store, and binds textures or secondary surfaces to stages by slot number. Without a current
 * store, creation gives -1, look-ups give null and changes do nothing, so devUseTextureStore has
 * to come first. A bind checks the slot, draws queued geometry where the stage requires it, picks
 * the view and then records the number in stageSlots. That order matters: the old number decides
 * whether to flush, and queued geometry must be drawn before the view changes.
 */
#include "device/textures/texture_slots.h"

#include <cstdlib>
#include <cstring>

#include "device/render_device.h"
#include "device/textures/texture_store.h"

namespace {

// The caller's flags with the device's texture options: an unset option reads -666 and so counts as
// set.
uint8_t optionFlags(const RenderDevice& device, uint8_t flags) {
    // Options can add a flag but never clear one the caller passed.
    if (devOption(device, OPTION_MIP_CHAIN) != 0) flags |= TEXTURE_FLAG_MIPMAP;
    if (devOption(device, OPTION_STORE_TEXTURES) != 0) flags |= TEXTURE_FLAG_STORE;
    return flags;
}

// A limit below 1, which includes the unset value -666, means no limit. Callers clamp each side
// separately, so with a limit of 2048 a 4096 x 1024 request becomes 2048 x 1024 and its
// proportions change.
int32_t clampSize(const RenderDevice& device, int32_t size) {
    int32_t most = devOption(device, OPTION_MAX_TEXTURE_SIZE);
    return most >= 1 && size > most ? most : size;
}

void setColour(float* colour, float r, float g, float b, float a) {
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    colour[3] = a;
}

// Slot -1 is surface 0 and slot -3 is surface 2; the complement undoes what devSecondaryIndex
// does.
bool validSurfaceSlot(int32_t slot) { return slot < 0 && ~slot < SECONDARY_SURFACE_COUNT; }
bool validSlotOrSurface(int32_t slot) { return validSurfaceSlot(slot) || devValidTextureSlot(slot); }

// The view slot names for a stage: a surface's, or the slot's texture's. An empty slot keeps the
// stage's view.
void chooseView(RenderDevice& device, int32_t stage, int32_t slot) {
    if (slot < 0) {
        devSetStageView(device, stage, devSurfaceView(device, ~slot));
        return;
    }
    // With an empty slot the bind functions still record the new number, so stageSlots can name a
    // slot whose texture is not the one bound.
    const DeviceTexture* record = device.currentStore ? devTextureGet(*device.currentStore, slot) : nullptr;
    if (record) devSetStageView(device, stage, devTextureView(record));
}

}  // namespace

int32_t devTextureCreate(RenderDevice& device, int32_t size, const uint8_t* pixels, int32_t srcSize, uint8_t flags) {
    if (!device.currentStore) return -1;
    // The source size is left unclamped, because it describes the caller's buffer; the difference
    // between the two sizes is what makes the store resample.
    size = clampSize(device, size);
    return devStoreCreateFree(*device.currentStore, size, size, pixels, srcSize, srcSize, optionFlags(device, flags));
}

void devTextureSet(RenderDevice& device, int32_t slot, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                   int32_t srcH, uint8_t flags) {
    if (!device.currentStore) return;
    devStoreSet(*device.currentStore, slot, clampSize(device, w), clampSize(device, h), pixels, srcW, srcH,
                optionFlags(device, flags));
}

void devTextureSetSquare(RenderDevice& device, int32_t slot, int32_t size, const uint8_t* pixels, int32_t srcSize,
                         uint8_t flags) {
    devTextureSet(device, slot, size, size, pixels, srcSize, srcSize, flags);
}

// Ownership of the pixels passes to this call whatever happens, so the caller must not use or free
// them afterwards. They can be kept as they are only when both sides are within the limit;
// otherwise devTextureSet reads them into a resampled texture and they are freed here.
void devTextureAdopt(RenderDevice& device, int32_t slot, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags) {
    if (!device.currentStore || clampSize(device, w) != w || clampSize(device, h) != h) {
        devTextureSet(device, slot, w, h, pixels, w, h, flags);
        std::free(pixels);
        return;
    }
    devStoreAdopt(*device.currentStore, slot, w, h, pixels, optionFlags(device, flags));
}

void devTextureAdoptSquare(RenderDevice& device, int32_t slot, int32_t size, uint8_t* pixels, uint8_t flags) {
    devTextureAdopt(device, slot, size, size, pixels, flags);
}

void devTextureAlias(RenderDevice& device, int32_t a, int32_t b) {
    if (device.currentStore) devStoreAlias(*device.currentStore, a, b);
}

void devTextureRelease(RenderDevice& device, int32_t slot) {
    if (device.currentStore) devStoreRelease(*device.currentStore, slot);
}

void devTextureReleaseAll(RenderDevice& device) {
    if (device.currentStore) devStoreReleaseAll(*device.currentStore);
}

bool devTextureExists(const RenderDevice& device, int32_t slot) {
    return device.currentStore && devTextureGet(*device.currentStore, slot) != nullptr;
}

TextureMaterial* devTextureMaterial(RenderDevice& device, int32_t slot) {
    DeviceTexture* record = device.currentStore ? devTextureGet(*device.currentStore, slot) : nullptr;
    if (!record) return nullptr;
    // A material made before devTextureAlias is shared with the alias, while one first requested
    // afterwards belongs to that record alone. The returned pointer is borrowed from the record
    // and must not be deleted.
    if (!record->material) {
        record->material = std::make_shared<TextureMaterial>();
        TextureMaterial& m = *record->material;
        setColour(m.colour1, 1, 1, 1, 1);
        setColour(m.colour2, 1, 1, 1, 1);
        setColour(m.colour3, 1, 1, 1, 1);
        m.power = 20;
    }
    return record->material.get();
}

// Null is accepted, so the result of devTextureMaterial for an empty slot can be passed straight
// in.
void devMaterialSetColour1(TextureMaterial* material, float r, float g, float b, float a) {
    if (material) setColour(material->colour1, r, g, b, a);
}

void devMaterialSetColour2(TextureMaterial* material, float r, float g, float b, float a) {
    if (material) setColour(material->colour2, r, g, b, a);
}

void devMaterialSetColour3(TextureMaterial* material, float r, float g, float b, float a) {
    if (material) setColour(material->colour3, r, g, b, a);
}

const char* devTextureOwner(const RenderDevice& device) {
    return device.currentStore ? device.currentStore->ownerName : nullptr;
}

// Changes the stamp for records made from now on and the filter of devTextureReleaseAll; existing
// records keep their names.
void devSetTextureOwner(RenderDevice& device, const char* name) {
    if (device.currentStore) device.currentStore->ownerName = name;
}

void devUseTextureStore(RenderDevice& device, TextureStore* store) {
    if (!store) return;
    // Queued quads are drawn while the old store is still current. Attaching then clears the new
    // store's owner name, so an owner has to be set after this call, even when the same store is
    // selected again.
    devFlushBatches(device);
    device.currentStore = store;
    devStoreAttach(*store, &device);
}

void devBindStage0(RenderDevice& device, int32_t slot) {
    if (!validSlotOrSurface(slot)) return;
    devFlushLines(device);
    // Binding the same slot again skips this flush but still looks up the view, so a texture
    // replaced in that slot is picked up.
    if (slot != device.stageSlots[0]) devFlushBatches(device);
    device.texture1Override = -666;
    chooseView(device, 0, slot);
    device.stageSlots[0] = slot;
}

void devBindStage1(RenderDevice& device, int32_t slot) {
    if (!validSlotOrSurface(slot)) return;
    if (slot != device.stageSlots[1] && devStageChangeFlushesBatches()) devFlushBatches(device);
    chooseView(device, 1, slot);
    device.texture2Override = -666;
    device.stageSlots[1] = slot;
}

// Unlike devBindStage0 and devBindStage1, this leaves the texture overrides alone, and for stage 0
// it does not draw pending lines.
void devBindStage(RenderDevice& device, int32_t stage, int32_t slot) {
    if (stage < 0 || stage >= 8 || !validSlotOrSurface(slot)) return;
    if (slot != device.stageSlots[stage] && devStageChangeFlushesBatches()) devFlushBatches(device);
    chooseView(device, stage, slot);
    device.stageSlots[stage] = slot;
}

void devBindStage2(RenderDevice& device, int32_t slot) { devBindStage(device, 2, slot); }
void devBindStage3(RenderDevice& device, int32_t slot) { devBindStage(device, 3, slot); }
void devBindStage4(RenderDevice& device, int32_t slot) { devBindStage(device, 4, slot); }
void devBindStage5(RenderDevice& device, int32_t slot) { devBindStage(device, 5, slot); }
void devBindStage6(RenderDevice& device, int32_t slot) { devBindStage(device, 6, slot); }
void devBindStage7(RenderDevice& device, int32_t slot) { devBindStage(device, 7, slot); }

// There is one saved set, so a second save overwrites the first and pairs cannot be nested.
void devSaveTextureSlots(RenderDevice& device) {
    std::memcpy(device.savedStageSlots, device.stageSlots, sizeof device.stageSlots);
}

// To bring the views back as well, bind the restored numbers again: the bind functions choose a
// view even when the number is unchanged.
void devRestoreTextureSlots(RenderDevice& device) {
    std::memcpy(device.stageSlots, device.savedStageSlots, sizeof device.stageSlots);
}

// A weak definition gives way at link time to a back end's ordinary one, without a duplicate
// symbol error.
__attribute__((weak)) bool devStageChangeFlushesBatches() { return false; }
