/*
 * Keeps textures in a fixed-size table of numbered slots, pairing a CPU copy of the pixels with a
 * Direct3D texture and view. Filling a slot makes a fresh record, converts the given pixels into
 * level 0 and uploads them. The records also hang on a linked list, through which they are deleted
 * when the store is cleared; the table holds bare pointers to them. Textures with mip levels are
 * rebuilt when a region changes, while those without are rewritten in place.
 */
#include "device/texture_store.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "device/render_device.h"
#include "device/texture_pixels.h"

namespace {

bool validSlot(int32_t n) { return n >= 0 && n < TEXTURE_SLOT_COUNT; }

// The table is made on first use. The trailing parentheses set its entries to null, which is how a
// free slot is recognised. Returns false when memory runs out.
bool makeTable(TextureStore& store) {
    if (!store.slots) store.slots.reset(new (std::nothrow) DeviceTexture*[TEXTURE_SLOT_COUNT]());
    return bool(store.slots);
}

D3D11_TEXTURE2D_DESC textureDesc(const DeviceTexture& record) {
    D3D11_TEXTURE2D_DESC d{};
    d.Width = uint32_t(record.width);
    d.Height = uint32_t(record.height);
    d.MipLevels = uint32_t(record.mipLevels);
    d.ArraySize = 1;
    d.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
    d.SampleDesc = {1, 0};
    d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
    // The discarding map in writeDynamic needs dynamic usage with CPU write access. A mipmapped
    // texture has neither, so a change to it goes through a rebuild.
    if (record.mipmapped) {
        d.Usage = D3D11_USAGE_DEFAULT;
    } else {
        d.Usage = D3D11_USAGE_DYNAMIC;
        d.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
    }
    return d;
}

void makeView(DeviceTexture& record) {
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D,
                                         {0, uint32_t(record.mipLevels)}};
    record.device->CreateShaderResourceView(record.texture.get(), &desc, record.view.put());
}

// A mipmapped texture is immutable to the CPU: it is made with every level given, each level the
// half-size filter of the one above.
void buildMipmapped(DeviceTexture& record) {
    // This owns the smaller levels and initial only points into them, so both have to live until
    // CreateTexture2D has returned.
    std::vector<std::vector<uint8_t>> below;
    std::vector<D3D11_SUBRESOURCE_DATA> initial;
    try {
        below.reserve(size_t(record.mipLevels));
        initial.push_back({record.pixels.get(), uint32_t(record.width) * 4, 0});
        const uint8_t* above = record.pixels.get();
        int32_t w = record.width, h = record.height;
        for (int32_t level = 1; level < record.mipLevels; ++level) {
            // The filter takes the size of the level above, so w and h are halved only after the
            // call. For a 256 by 64 texture, level 1 is 128 by 32 with a row pitch of 128 * 4 =
            // 512 bytes.
            below.push_back(devTexHalfMip(above, w, h, 4));
            w /= 2;
            h /= 2;
            above = below.back().data();
            initial.push_back({above, uint32_t(w) * 4, 0});
        }
    } catch (const std::bad_alloc&) {
        return;  // no texture: draws as none
    }
    D3D11_TEXTURE2D_DESC desc = textureDesc(record);
    if (FAILED(record.device->CreateTexture2D(&desc, initial.data(), record.texture.put()))) return;
    makeView(record);
}

// A texture without a mip chain is dynamic: its contents are rewritten whole through a discarding map.
void writeDynamic(DeviceTexture& record) {
    if (!record.texture || !record.context || !record.pixels) return;
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(record.context->Map(record.texture.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped.pData)
        return;
    size_t row = size_t(record.width) * 4;
    // Copied row by row because RowPitch may be larger than the packed row. The discard leaves the
    // old contents undefined, so the whole height is written.
    for (int32_t y = 0; y < record.height; ++y)
        std::memcpy(static_cast<uint8_t*>(mapped.pData) + size_t(mapped.RowPitch) * size_t(y),
                    record.pixels.get() + row * size_t(y), row);
    record.context->Unmap(record.texture.get(), 0);
}

// Made with its pixels as the initial contents: no cleared texture written over at once.
void buildDynamic(DeviceTexture& record) {
    D3D11_TEXTURE2D_DESC desc = textureDesc(record);
    const D3D11_SUBRESOURCE_DATA initial{record.pixels.get(), uint32_t(record.width) * 4, 0};
    if (FAILED(record.device->CreateTexture2D(&desc, &initial, record.texture.put()))) return;
    makeView(record);
}

// Without a device the record keeps its CPU pixels and simply has no texture.
void buildTexture(DeviceTexture& record) {
    if (!record.device || !record.pixels) return;
    if (record.mipmapped)
        buildMipmapped(record);
    else
        buildDynamic(record);
}

// Two null names count as equal; a null and a string do not.
bool ownerNamesEqual(const char* a, const char* b) {
    if (a == b) return true;
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

TextureStore::~TextureStore() { devTextureStoreClear(*this); }

// Clearing ownerName means that records made from here on carry no owner until a name is set.
void devStoreAttach(TextureStore& store, RenderDevice* device) {
    store.device = device;
    store.ownerName = nullptr;
}

// Gives slot n a new, empty record after releasing the resources of the one it held. The record
// remembers its list node, which lets devStoreRelease unlink it without a search. Null means a
// number out of range or no table.
DeviceTexture* devStoreSlot(TextureStore& store, int32_t n) {
    if (!validSlot(n) || !makeTable(store)) return nullptr;
    DeviceTexture*& slot = store.slots[size_t(n)];
    if (slot) devTexRecordRelease(*slot);
    auto* record = new DeviceTexture;
    devTexRecordInit(*record);
    record->node = listAppend(store.records, record);
    slot = record;
    record->ownerName = store.ownerName;
    record->index = n;
    if (store.device) {
        record->device = store.device->device.get();
        record->context = store.device->context.get();
    }
    return record;
}

DeviceTexture* devStoreFreeSlot(TextureStore& store) {
    if (!makeTable(store)) return nullptr;
    for (int32_t n = 0; n < TEXTURE_SLOT_COUNT; ++n)
        if (!store.slots[size_t(n)]) return devStoreSlot(store, n);
    return nullptr;
}

// Returns the slot number, or -1 when no slot is free or the table cannot be made. Input that
// devTexFromPixels refuses still yields a number, for a record without pixels.
int32_t devStoreCreateFree(TextureStore& store, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                           int32_t srcH, uint8_t flags) {
    DeviceTexture* record = devStoreFreeSlot(store);
    if (!record) return -1;
    devTexFromPixels(*record, w, h, pixels, srcW, srcH, flags);
    return record->index;
}

void devStoreSet(TextureStore& store, int32_t n, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                 int32_t srcH, uint8_t flags) {
    DeviceTexture* record = devStoreSlot(store, n);
    if (record) devTexFromPixels(*record, w, h, pixels, srcW, srcH, flags);
}

void devStoreAlias(TextureStore& store, int32_t a, int32_t b) {
    if (!validSlot(a) || !validSlot(b)) return;
    // Taken before slot a is emptied, so aliasing a slot to itself keeps its texture.
    DeviceTexture* source = devTextureGet(store, b);
    DeviceTexture shared;
    if (source) shared = *source;
    // Slot a is emptied even when b holds nothing, so aliasing to an empty slot leaves a with a
    // blank record.
    DeviceTexture* record = devStoreSlot(store, a);
    if (!record || !source) return;
    // The copy below brings the source's node with it. The record's own node must be put back, or
    // releasing slot a would unlink and delete the node of slot b.
    ListNode<DeviceTexture*>* node = record->node;
    *record = shared;
    record->node = node;
    record->alias = 1;
}

void devStoreRelease(TextureStore& store, int32_t n) {
    DeviceTexture* record = devTextureGet(store, n);
    if (!record) return;
    devTexRecordRelease(*record);
    ListNode<DeviceTexture*>* node = record->node;
    // A missing neighbour means the node is at an end of the list, so first or last is moved
    // instead.
    LinkedList<DeviceTexture*>& list = store.records;
    (node->prev ? node->prev->next : list.first) = node->next;
    (node->next ? node->next->prev : list.last) = node->prev;
    --list.count;
    // The list's cursor may point at the node about to be deleted, so it is dropped.
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
    delete node;
    delete record;
    store.slots[size_t(n)] = nullptr;
}

// With no ownerName set on the store, all occupied slots are released; otherwise only those whose
// record carries the same name.
void devStoreReleaseAll(TextureStore& store) {
    if (!store.slots) return;
    for (int32_t n = 0; n < TEXTURE_SLOT_COUNT; ++n) {
        DeviceTexture* record = store.slots[size_t(n)];
        if (record && (!store.ownerName || ownerNamesEqual(record->ownerName, store.ownerName)))
            devStoreRelease(store, n);
    }
}

// The records go first because the loop reaches them through the nodes, which are freed next. The
// store stays usable: the next devStoreSlot makes a new table.
void devTextureStoreClear(TextureStore& store) {
    for (ListNode<DeviceTexture*>* node = store.records.first; node; node = node->next) delete node->value;
    listFreeAllNodes(store.records);
    store.slots.reset();
}

DeviceTexture* devTextureGet(const TextureStore& store, int32_t n) {
    if (!validSlot(n) || !store.slots) return nullptr;
    return store.slots[size_t(n)];
}

D3D11ShaderResourceView* devTextureView(const DeviceTexture* record) { return record ? record->view.get() : nullptr; }

void devStoreUpdateRegion(TextureStore& store, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h,
                          const uint8_t* rgb) {
    DeviceTexture* record = devTextureGet(store, n);
    if (record) devTexUpdateRegion(*record, x, y, w, h, rgb);
}

void devTexRecordInit(DeviceTexture& record) {
    record.texture.reset();
    record.view.reset();
    record.pixels.reset();
    record.alias = 0;
}

void devTexRecordRelease(DeviceTexture& record) {
    record.view.reset();
    record.texture.reset();
    record.pixels.reset();
    record.material.reset();
}

void devTexFromPixels(DeviceTexture& record, int32_t w, int32_t h, const uint8_t* pixels, int32_t srcW,
                      int32_t srcH, uint8_t flags) {
    // Refused input returns before any field changes, so the record keeps what it had.
    if (w < 1 || h < 1 || srcW < 1 || srcH < 1 || !pixels) return;
    if (w > int32_t(D3D11_REQ_TEXTURE2D_DIMENSION) || h > int32_t(D3D11_REQ_TEXTURE2D_DIMENSION)) return;
    record.storeFlag = (flags & TEXTURE_FLAG_STORE) ? 1 : 0;
    record.mipmapped = (flags & TEXTURE_FLAG_MIPMAP) ? 1 : 0;
    record.size = std::max(w, h);
    record.width = w;
    record.height = h;
    record.mipLevels = record.mipmapped ? devTexLevelCount(w, h) : 1;
    // Level 0 is the record's CPU copy itself: the largest textures are not held twice.
    record.pixels = devTexLevelZero(pixels, srcW, srcH, w, h);
    buildTexture(record);
}

void devTexUpdateRegion(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!record.pixels || !rgb || w < 1 || h < 1) return;
    // Clipped in 64 bits so that x + w cannot overflow. With x = -2 and w = 5, columns 0 to 2 are
    // written and reading starts 2 pixels into the source row, whose stride stays the unclipped w.
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t(x) + w, record.width);
    int64_t bottom = std::min<int64_t>(int64_t(y) + h, record.height);
    for (int64_t row = top; row < bottom; ++row) {
        const uint8_t* source = rgb + (size_t(row - y) * size_t(w) + size_t(left - x)) * 3;
        uint8_t* target = record.pixels.get() + (size_t(row) * size_t(record.width) + size_t(left)) * 4;
        for (int64_t column = left; column < right; ++column, source += 3, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 255;
        }
    }
    if (!record.mipmapped) {
        writeDynamic(record);
        return;
    }
    // The whole mip chain is made again from the changed pixels. A view fetched earlier through
    // devTextureView is then no longer the record's view and has to be fetched anew.
    record.view.reset();
    record.texture.reset();
    buildTexture(record);
}
