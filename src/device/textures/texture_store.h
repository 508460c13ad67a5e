#pragma once

// Texture stores: tables of 4096 numbered slots, each holding a DeviceTexture with its GPU texture
// (the back end's) and a CPU copy of level 0. Scene textures, script images, fonts and the
// light-map atlas pages all live in stores and are named by slot number. Slot numbers outside 0-4095
// are ignored: nothing is written and look-ups give null.

#include <cstdint>
#include <memory>

#include "device/device_backend.h"
#include "foundation/lists/linked_list.h"

struct RenderDevice;
struct DeviceTextureBackend;  // the back end's members

inline constexpr int32_t TEXTURE_SLOT_COUNT = 4096;
inline bool devValidTextureSlot(int32_t slot) { return slot >= 0 && slot < TEXTURE_SLOT_COUNT; }

// Creation flags: bit 0 the alpha hint (no effect), bit 2 the store flag, bit 4 build a mip chain.
inline constexpr uint8_t TEXTURE_FLAG_STORE = 0x04;
inline constexpr uint8_t TEXTURE_FLAG_MIPMAP = 0x10;

struct TextureMaterial {
    float colour1[4];
    float colour2[4];
    float colour3[4];
    int32_t power;
};

struct DeviceTexture {
    int32_t index = 0;  // slot number
    int32_t storeFlag = 0;
    int32_t size = 0;  // the larger of width and height
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipmapped = 0;
    int32_t mipLevels = 0;
    const char* ownerName = nullptr;  // the store's owner name at creation
    // Material, pixels, texture and view are shared with aliases by reference count, so releasing the
    // source of an alias never frees what the alias still uses.
    std::shared_ptr<TextureMaterial> material;  // null until asked for
    std::shared_ptr<uint8_t[]> pixels;          // level 0, RGBA rows top to bottom
    uint8_t alias = 0;
    // The texture and its view, shared with aliases like the pixels; null while the record has none.
    std::shared_ptr<DeviceTextureBackend> backend;
    ListNode<DeviceTexture*>* node = nullptr;  // its place in the store's record list
};

// The record's texture members for writing: made when it has none, copied when an alias shares
// them. A template so that each back end instantiates it with its own complete DeviceTextureBackend.
template <class Backend = DeviceTextureBackend>
Backend& devTexOwnBackend(DeviceTexture& record) {
    if (!record.backend)
        record.backend = std::make_shared<Backend>();
    else if (record.backend.use_count() > 1)
        record.backend = std::make_shared<Backend>(*record.backend);
    return *record.backend;
}

struct TextureStore {
    TextureStore() = default;
    ~TextureStore();  // releases everything, as devTextureStoreClear
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    LinkedList<DeviceTexture*> records;  // every record the store has made and not deleted
    std::unique_ptr<DeviceTexture*[]> slots;  // made (all null) on the first slot operation
    // Stamped on records made next and the filter of release-all: the caller's pointer, not a copy.
    const char* ownerName = nullptr;
    RenderDevice* device = nullptr;
};

void devStoreAttach(TextureStore& store, RenderDevice* device);

// Slot n's old resources are released (its record stays listed until the store is cleared) and a
// fresh record takes the slot. Null for a number outside the table.
DeviceTexture* devStoreSlot(TextureStore& store, int32_t n);
// A fresh record in the first empty slot; null when all 4096 are taken.
DeviceTexture* devStoreFreeSlot(TextureStore& store);
// Makes the texture in the first empty slot and returns the slot number; -1 when none is empty.
int32_t devStoreCreateFree(TextureStore& store, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                           int32_t srcH, uint8_t flags);
// Makes (or replaces) the texture of slot n.
void devStoreSet(TextureStore& store, int32_t n, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                 int32_t srcH, uint8_t flags);
// The same with w x h RGBA pixels from malloc that the record keeps as its level 0 (no copy); they are
// freed on every path.
void devStoreAdopt(TextureStore& store, int32_t n, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags);
// Slot a shares slot b's texture, view, pixels and material; an empty b gives a an empty record.
void devStoreAlias(TextureStore& store, int32_t a, int32_t b);
// Empties slot n and deletes its record.
void devStoreRelease(TextureStore& store, int32_t n);
// Empties every slot, or with an owner name set only the slots stamped with an equal name.
void devStoreReleaseAll(TextureStore& store);
// Releases everything, frees the slot table and every record.
void devTextureStoreClear(TextureStore& store);
DeviceTexture* devTextureGet(const TextureStore& store, int32_t n);
void devStoreUpdateRegion(TextureStore& store, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h,
                          const uint8_t* rgb);

// The CPU side of a record that every back end does alike. The size and mip settings of a new
// texture from its creation flags (the mip count from devTexLevelCount when mipmapped); whether a size
// is one a texture can have (1 to 16384 on each side).
void devTexSetShape(DeviceTexture& record, int32_t w, int32_t h, uint8_t flags);
bool devTexValidSize(int32_t w, int32_t h);
// Writes w x h RGB pixels as (R, G, B, 255) at (x, y) of the record's pixel copy, only the part inside
// the texture; false when the record has no copy or there is nothing to write.
bool devTexWriteRgb(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb);
