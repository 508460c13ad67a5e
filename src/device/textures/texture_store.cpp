/*
 * Keeps numbered texture records in two structures: a slot table for look-up and a linked list
 * that owns every record until it is deleted. Creating, replacing and aliasing all go through
 * devStoreSlot, which puts a fresh record in the slot and in the list, and the pixels are filled
 * in afterwards. Replacing a slot leaves the old record in the list without its resources, so the
 * list can be longer than the number of filled slots. The last functions handle a record's shape
 * and its CPU pixels.
 */
#include "device/textures/texture_store.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "device/render_device.h"
#include "device/textures/texture_pixels.h"

namespace {

bool makeTable(TextureStore& store) {
    // The trailing parentheses set every entry to null, which is how an empty slot is recognised.
    // A failed allocation leaves the table null, and callers then report that no slot is
    // available.
    if (!store.slots) store.slots.reset(new (std::nothrow) DeviceTexture*[TEXTURE_SLOT_COUNT]());
    return bool(store.slots);
}

// Names are compared by text, so equal strings at different addresses match; null matches only
// null.
bool ownerNamesEqual(const char* a, const char* b) {
    if (a == b) return true;
    return a && b && std::strcmp(a, b) == 0;
}

}  // namespace

TextureStore::~TextureStore() { devTextureStoreClear(*this); }

void devStoreAttach(TextureStore& store, RenderDevice* device) {
    store.device = device;
    store.ownerName = nullptr;
}

DeviceTexture* devStoreSlot(TextureStore& store, int32_t n) {
    if (!devValidTextureSlot(n) || !makeTable(store)) return nullptr;
    DeviceTexture*& slot = store.slots[size_t(n)];
    if (slot) devTexRecordRelease(*slot);
    auto* record = new DeviceTexture;
    devTexRecordInit(*record);
    // The record remembers its list node so that devStoreRelease can unlink it without searching.
    record->node = listAppend(store.records, record);
    slot = record;
    record->ownerName = store.ownerName;
    record->index = n;
    if (store.device) devTexRecordAttach(*record, *store.device);
    return record;
}

// Takes the lowest empty number: with 0, 1 and 3 filled, the new record goes to 2.
DeviceTexture* devStoreFreeSlot(TextureStore& store) {
    if (!makeTable(store)) return nullptr;
    for (int32_t n = 0; n < TEXTURE_SLOT_COUNT; ++n)
        if (!store.slots[size_t(n)]) return devStoreSlot(store, n);
    return nullptr;
}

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

void devStoreAdopt(TextureStore& store, int32_t n, int32_t w, int32_t h, uint8_t* pixels, uint8_t flags) {
    DeviceTexture* record = devStoreSlot(store, n);
    if (record)
        devTexAdoptPixels(*record, w, h, pixels, flags);
    else
        std::free(pixels);
}

void devStoreAlias(TextureStore& store, int32_t a, int32_t b) {
    // Both numbers are checked first, so a bad b does not cost slot a its texture.
    if (!devValidTextureSlot(a) || !devValidTextureSlot(b)) return;
    // Taken before slot a is emptied, so aliasing a slot to itself keeps its texture.
    DeviceTexture* source = devTextureGet(store, b);
    // This local copy holds its own references, which keep the shared resources alive while
    // devStoreSlot releases slot a.
    DeviceTexture shared;
    if (source) shared = *source;
    DeviceTexture* record = devStoreSlot(store, a);
    if (!record || !source) return;
    // The assignment below overwrites the whole record, so the node is put back afterwards; with
    // b's node, releasing a would unlink b's record from the list. The owner name does come from
    // b, so a filtered release-all treats the alias as belonging to b's owner.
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
    LinkedList<DeviceTexture*>& list = store.records;
    (node->prev ? node->prev->next : list.first) = node->next;
    (node->next ? node->next->prev : list.last) = node->prev;
    --list.count;
    // The list's cursor may point at the node about to be deleted, so it is reset before the node
    // goes.
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
    delete node;
    delete record;
    store.slots[size_t(n)] = nullptr;
}

void devStoreReleaseAll(TextureStore& store) {
    if (!store.slots) return;
    for (int32_t n = 0; n < TEXTURE_SLOT_COUNT; ++n) {
        DeviceTexture* record = store.slots[size_t(n)];
        // With a filter set, records stamped with no owner stay.
        if (record && (!store.ownerName || ownerNamesEqual(record->ownerName, store.ownerName)))
            devStoreRelease(store, n);
    }
}

// Walking the list rather than the table also reaches records whose slots were since replaced. The
// values go first because the walk still needs the nodes. The store can be used again, as the next
// slot operation makes a new table.
void devTextureStoreClear(TextureStore& store) {
    for (ListNode<DeviceTexture*>* node = store.records.first; node; node = node->next) delete node->value;
    listFreeAllNodes(store.records);
    store.slots.reset();
}

// A look-up never creates the table, and the record it returns still belongs to the store.
DeviceTexture* devTextureGet(const TextureStore& store, int32_t n) {
    if (!devValidTextureSlot(n) || !store.slots) return nullptr;
    return store.slots[size_t(n)];
}

void devStoreUpdateRegion(TextureStore& store, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h,
                          const uint8_t* rgb) {
    DeviceTexture* record = devTextureGet(store, n);
    if (record) devTexUpdateRegion(*record, x, y, w, h, rgb);
}

// With the mip flag, 256 x 64 gives size 256 and 6 levels. The size is not checked here;
// devTexValidSize does that.
void devTexSetShape(DeviceTexture& record, int32_t w, int32_t h, uint8_t flags) {
    record.storeFlag = (flags & TEXTURE_FLAG_STORE) ? 1 : 0;
    record.mipmapped = (flags & TEXTURE_FLAG_MIPMAP) ? 1 : 0;
    record.size = std::max(w, h);
    record.width = w;
    record.height = h;
    record.mipLevels = record.mipmapped ? devTexLevelCount(w, h) : 1;
}

bool devTexValidSize(int32_t w, int32_t h) {
    constexpr int32_t LARGEST = 16384;
    return w >= 1 && h >= 1 && w <= LARGEST && h <= LARGEST;
}

bool devTexWriteRgb(DeviceTexture& record, int32_t x, int32_t y, int32_t w, int32_t h, const uint8_t* rgb) {
    if (!record.pixels || !rgb || w < 1 || h < 1) return false;
    // Clipping is done in 64 bits so that x + w cannot overflow. With x = -2, w = 5 and a texture
    // 8 wide, columns 0 to 2 are written from source pixels 2 to 4. A region wholly outside writes
    // nothing and still returns true.
    int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    int64_t right = std::min<int64_t>(int64_t(x) + w, record.width);
    int64_t bottom = std::min<int64_t>(int64_t(y) + h, record.height);
    for (int64_t row = top; row < bottom; ++row) {
        const uint8_t* source = rgb + (size_t(row - y) * size_t(w) + size_t(left - x)) * 3;
        // Aliases share this buffer, so they see the change too.
        uint8_t* target = record.pixels.get() + (size_t(row) * size_t(record.width) + size_t(left)) * 4;
        for (int64_t column = left; column < right; ++column, source += 3, target += 4) {
            target[0] = source[0];
            target[1] = source[1];
            target[2] = source[2];
            target[3] = 255;
        }
    }
    return true;
}
