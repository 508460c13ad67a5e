// The texture and bump-map built-ins: the texture scene, slot queries, raw pixel copies and single
// pixels, replacing, resizing and freeing slots, background loads, device textures and stage
// bindings, the face textures and mapping of the selected object, the noise texture, and the lock of
// an added object's vertex or index buffer. Slot (0 .. 447), device texture (0 .. 4095), stage,
// object, face and vertex numbers are checked; copies move at most what both sides hold.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/texture_scene.h"

#include "device/buffers/effect_storage.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "foundation/streams/file_note.h"
#include "foundation/streams/file_path.h"
#include "gui/images/image_file.h"
#include "mesh/mesh_object.h"
#include "player/startup/builtin_textures.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"
#include "scene/textures/texture_slot.h"
#include "script/script_records.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

// Lets scripts inspect, rewrite, load and free the texture and bump slots of a chosen scene, and
// reach device textures, face textures and mapped object buffers. A typical handler checks its
// number, takes the slot from textureSceneNow(), changes the pixels held in memory and raises a
// flag in slotPendingRequests, index 0 for textures and 1 for bumps. Some rows work on
// currentScene instead, whatever texture scene is set. The chosen scene and the single buffer lock
// outlive a call, so both are kept with enough detail to be checked or released later.
SceneContext* textureScene = &mainScene;
// Where textureScene was found: -1 for the main scene, 0 and up for an entry of
// secondarySceneTable, -2 for a scene in neither place. It must change together with textureScene,
// since textureSceneAlive tests the two as a pair.
int32_t textureSceneSlot = -1;
// One record for vertex and index locks alike, so scripts hold at most one mapped buffer through
// it at a time.
BufferLock bufferLock;

// The table is searched by scene pointer, so the number is the one a script would pass to
// setTextureScene; -2 says that no entry holds the scene.
int32_t sceneSlotOf(const SceneContext* scene) {
    if (scene == &mainScene) return -1;
    for (int32_t k = 0; k < SECONDARY_SCENE_SLOTS; ++k)
        if (secondarySceneTable[k] != nullptr && secondarySceneTable[k]->scene == scene) return k;
    return -2;
}

// Compares pointers and never reads through scene itself, so it can be asked about a scene that
// has since been destroyed. A scene recorded as -2 has no table entry to compare with, so only
// null is refused.
bool textureSceneAlive(SceneContext* scene, int32_t slot) {
    if (scene == &mainScene) return true;
    if (slot == -2) return scene != nullptr;
    return slot >= 0 && slot < SECONDARY_SCENE_SLOTS && secondarySceneTable[slot] != nullptr &&
           secondarySceneTable[slot]->scene == scene;
}

// Handlers take the texture scene from here rather than from the variable. After
// setTextureScene(3), once entry 3 is emptied or holds another scene, the next call goes back to
// the main scene and stays there, even if entry 3 is filled again.
SceneContext* textureSceneNow() {
    if (!textureSceneAlive(textureScene, textureSceneSlot)) {
        textureScene = &mainScene;
        textureSceneSlot = -1;
    }
    return textureScene;
}

// The unmap call has to match the kind of map that lockBuffer made, which is why the record keeps
// the indices flag. Clearing the record makes a second release do nothing.
void bufferLockRelease() {
    if (bufferLock.buffer != nullptr) {
        if (bufferLock.indices)
            devBufferUnmapIndices(*bufferLock.buffer);
        else
            devBufferUnmap(*bufferLock.buffer);
    }
    bufferLock = BufferLock{};
}

// To be called before a buffer is destroyed: the lock holds a plain pointer and would otherwise
// unmap a buffer that is gone. A lock on another buffer is left alone.
void bufferLockForget(const EffectBuffer* buffer) {
    if (buffer != nullptr && bufferLock.buffer == buffer) bufferLockRelease();
}

// At most one of this pair returns a buffer, as a lock is either on vertices or on indices.
EffectBuffer* bufferLockVertices() { return bufferLock.indices ? nullptr : bufferLock.buffer; }
EffectBuffer* bufferLockIndices() { return bufferLock.indices ? bufferLock.buffer : nullptr; }

namespace {

using Args = ScriptVariable*;

// One range serves both kinds, because a scene's texture and bump slots are numbered alike.
bool slotNumber(int32_t nt) { return nt >= 0 && nt < SCENE_TEXTURE_SLOTS; }
bool deviceTexture(int32_t nt) { return nt >= 0 && nt < TEXTURE_SLOT_COUNT; }

TextureSlot* textureSlot(SceneContext* s, int32_t nt) { return slotNumber(nt) ? &s->textureSlots[nt] : nullptr; }
TextureSlot* bumpSlot(SceneContext* s, int32_t nt) { return slotNumber(nt) ? &s->bumpSlots[nt] : nullptr; }
TextureSlot* slotOf(bool bump, SceneContext* s, int32_t nt) { return bump ? bumpSlot(s, nt) : textureSlot(s, nt); }

// Four bytes a texel for textures, one for bumps: 512 x 256 gives 524288 or 131072. The first
// factor is widened to 64 bits so the product is not formed in an int, and a side of 0 or less
// counts as no bytes.
int64_t slotBytes(const TextureSlot& slot, bool bump) {
    return slot.width > 0 && slot.height > 0 ? int64_t(slot.width) * slot.height * (bump ? 1 : 4) : 0;
}

// Takes the pointer by reference so the slot's field becomes null, which makes freeing it again
// harmless.
void freeBytes(uint8_t*& p) {
    std::free(p);
    p = nullptr;
}

// The encoded forms describe the pixels they were made from, so whoever replaces or drops a slot's
// pixels calls this too. Lengths and kind go back to 0 along with the pointers.
void freeEncodedCopies(TextureSlot& slot) {
    freeBytes(slot.encodedPng);
    freeBytes(slot.encodedJ2k);
    slot.encodedPngLength = slot.encodedJ2kLength = 0;
    slot.encodedKind = 0;
}

// --- texture scene and queries

int32_t YUB_MSABI setTextureScene(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    if (scn == -1) {
        // The scene that is current now is stored, not a rule to follow it: a later change of
        // currentScene does not move the texture scene.
        textureScene = currentScene;
        textureSceneSlot = sceneSlotOf(currentScene);
        return 0;
    }
    if (scn == -666) {
        textureScene = &mainScene;
        textureSceneSlot = -1;
        return 0;
    }
    // A refused number returns before either variable is written, so the earlier choice stays in
    // force.
    if (scn < 0 || scn >= SECONDARY_SCENE_SLOTS || secondarySceneTable[scn] == nullptr ||
        secondarySceneTable[scn]->scene == nullptr)
        return -1;
    textureScene = secondarySceneTable[scn]->scene;
    textureSceneSlot = scn;
    return 0;
}

template <bool Bump>
int32_t YUB_MSABI isSlotUsed(Args a, int32_t*, const char*) {
    const TextureSlot* slot = slotOf(Bump, textureSceneNow(), a[0].intValue);
    if (slot == nullptr) return -1;
    return slot->inUse != 0 ? 1 : 0;
}

// Width or height; the texture scene, or the current scene for the Width/Height rows.
template <bool Bump, bool Width, bool Current>
int32_t YUB_MSABI slotSide(Args a, int32_t*, const char*) {
    // A number out of range gives -1 and an unused slot 0, so a script can tell the two apart.
    const TextureSlot* slot = slotOf(Bump, Current ? currentScene : textureSceneNow(), a[0].intValue);
    if (slot == nullptr) return -1;
    if (slot->inUse == 0) return 0;
    return Width ? slot->width : slot->height;
}

template <bool Bump>
int32_t YUB_MSABI slotDetails(Args a, int32_t*, const char*) {
    const TextureSlot* slot = slotOf(Bump, currentScene, a[0].intValue);
    // Here an unused slot gives -1 as well, since 0 already means that the slot is not at full
    // detail.
    if (slot == nullptr || slot->inUse == 0) return -1;
    return slot->fullDetail != 0 ? 1 : 0;
}

// --- pixels

// The slot's pixels as a script would address them: w x h a side of 1 .. 8192.
template <bool Bump, bool Into>
int32_t YUB_MSABI copySlotData(Args a, int32_t*, const char*) {
    TextureSlot* slot = slotOf(Bump, textureSceneNow(), a[0].intValue);
    const int32_t w = a[2].intValue, h = a[3].intValue;
    const ScriptBytes array = scriptBytesOf(a[1]);
    if (slot == nullptr || !scriptSideValid(w) || !scriptSideValid(h) || !array.present()) return -1;
    // A slot without pixels is no error: the answer is 0 and neither side is written.
    if (slot->pixels == nullptr) return 0;
    // The sides only set a byte count. Bytes move as one run, so a w that differs from the slot's
    // width does not realign the rows.
    const int64_t count = int64_t(w) * h * (Bump ? 1 : 4);
    const int64_t held = slotBytes(*slot, Bump);
    // Take a 4 x 4 texture holding 64 bytes and a call with 8 x 8, which asks for 256. Writing is
    // cut to the slot's 64. Reading keeps the 256, so the array gets the 64 bytes and then zeros
    // as far as it reaches. Writing raises no request; that is left to updateSlotWith.
    if (Into)
        copyBoundedBytes(slot->pixels, held, array.data, array.size, std::min(count, held));
    else
        copyBoundedBytes(array.data, array.size, slot->pixels, held, count);
    return 0;
}

template <int Which>
int32_t YUB_MSABI updateSlotWith(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!slotNumber(nt)) return -1;
    // Only the flag is raised, whether or not the slot is in use. Which is 0 for the texture and 1
    // for the bump map.
    textureSceneNow()->slotPendingRequests[nt][Which] = 1;
    return 0;
}

// The pixel's first byte, or null when the slot is not in use, has no pixels or (x, y) lies outside.
uint8_t* pixelAt(TextureSlot* slot, bool bump, int32_t x, int32_t y) {
    if (slot == nullptr || slot->inUse == 0 || slot->pixels == nullptr || x < 0 || y < 0 || x >= slot->width ||
        y >= slot->height)
        return nullptr;
    // With a width of 8, pixel (3, 2) is number 19: byte 76 of a texture, byte 19 of a bump map.
    return slot->pixels + (int64_t(y) * slot->width + x) * (bump ? 1 : 4);
}

template <int Channel>
int32_t YUB_MSABI peek(Args a, int32_t*, const char*) {
    // A negative Channel selects the bump slot, which has a single byte per pixel. The answer 0
    // can mean a stored zero as well as a pixel that does not exist.
    const bool bump = Channel < 0;
    const uint8_t* p = pixelAt(slotOf(bump, textureSceneNow(), a[0].intValue), bump, a[1].intValue, a[2].intValue);
    if (p == nullptr) return 0;
    return bump ? p[0] : p[Channel];
}

// Channels from First on take the values from argument 3 on. A slot in use without pixels first gets
// a zeroed buffer of its size.
template <int First, int Count>
int32_t YUB_MSABI poke(Args a, int32_t*, const char*) {
    SceneContext* s = textureSceneNow();
    const int32_t nt = a[0].intValue;
    TextureSlot* slot = textureSlot(s, nt);
    if (slot == nullptr) return -1;
    // Has to come before pixelAt, which refuses a slot without pixels. The buffer is made even
    // when (x, y) then turns out to lie outside.
    if (slot->inUse != 0 && slot->pixels == nullptr && slotBytes(*slot, false) > 0)
        slot->pixels = static_cast<uint8_t*>(std::calloc(size_t(slotBytes(*slot, false)), 1));
    // Also covers a failed allocation above, since pixels is still null then.
    uint8_t* p = pixelAt(slot, false, a[1].intValue, a[2].intValue);
    if (p == nullptr) return 0;
    // pokeRGB has First 0 and Count 3, so it stores arguments 3 to 5 and leaves alpha alone. Only
    // the low eight bits count: 256 stores 0 and -1 stores 255.
    for (int k = 0; k < Count; ++k) p[First + k] = uint8_t(a[3 + k].intValue & 0xFF);
    s->slotPendingRequests[nt][0] = 1;
    return 0;
}

int32_t YUB_MSABI pokeBump(Args a, int32_t*, const char*) {
    SceneContext* s = textureSceneNow();
    const int32_t nt = a[0].intValue;
    TextureSlot* slot = bumpSlot(s, nt);
    if (slot == nullptr) return -1;
    // Unlike poke, no buffer is made here: a bump slot without pixels gives 0 and raises no
    // request.
    uint8_t* p = pixelAt(slot, true, a[1].intValue, a[2].intValue);
    if (p == nullptr) return 0;
    *p = uint8_t(a[3].intValue & 0xFF);
    s->slotPendingRequests[nt][1] = 1;
    return 0;
}

// --- replacing, resizing and freeing

// The array's w x h x perPixel bytes, zeros where it is shorter; null for a bad size or no array.
uint8_t* arrayPixels(const ScriptVariable& arg, int32_t w, int32_t h, int32_t perPixel) {
    // Returns a malloc block that the caller owns: initTexture and libTexture free it, initBump
    // hands it to the slot.
    const ScriptBytes array = scriptBytesOf(arg);
    if (!array.present() || !scriptSideValid(w) || !scriptSideValid(h)) return nullptr;
    // At the largest sides and four bytes a texel this is 8192 * 8192 * 4 = 268435456 bytes.
    const int64_t count = int64_t(w) * h * perPixel;
    uint8_t* pixels = static_cast<uint8_t*>(std::malloc(size_t(count)));
    if (pixels != nullptr) copyBoundedBytes(pixels, count, array.data, array.size, count);
    return pixels;
}

int32_t YUB_MSABI initTexture(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    // The slot number is tested first, so a bad one costs no allocation. A null result then stands
    // for a bad number, bad sides, a missing array or no memory.
    uint8_t* pixels = slotNumber(nt) ? arrayPixels(a[1], a[2].intValue, a[3].intValue, 4) : nullptr;
    if (pixels == nullptr) return -1;
    sceneSetTexturePixels(textureSceneNow(), nt, pixels, a[2].intValue, a[3].intValue);
    // The block is still ours after the call, so sceneSetTexturePixels must not keep the pointer.
    std::free(pixels);
    return 0;
}

int32_t YUB_MSABI initBump(Args a, int32_t*, const char*) {
    SceneContext* s = textureSceneNow();
    const int32_t nt = a[0].intValue;
    TextureSlot* slot = bumpSlot(s, nt);
    // The new map is built before the old one is freed, so a failure leaves the slot as it was.
    uint8_t* pixels = slot != nullptr ? arrayPixels(a[1], a[2].intValue, a[3].intValue, 1) : nullptr;
    if (pixels == nullptr) return -1;
    freeBytes(slot->pixels);
    freeEncodedCopies(*slot);
    slot->inUse = 1;
    // The slot takes ownership of the block, so it is not freed here as in initTexture.
    slot->pixels = pixels;
    slot->width = a[2].intValue;
    slot->height = a[3].intValue;
    s->slotPendingRequests[nt][1] = 1;
    return 0;
}

// The new pixels are zero until written.
int32_t YUB_MSABI resizeTexture(Args a, int32_t*, const char*) {
    SceneContext* s = textureSceneNow();
    const int32_t nt = a[0].intValue, w = a[1].intValue, h = a[2].intValue;
    TextureSlot* slot = textureSlot(s, nt);
    if (slot == nullptr || !scriptSideValid(w) || !scriptSideValid(h)) return -1;
    if (slot->inUse == 0) return 0;
    // Allocated before anything is freed, so running out of memory keeps the old picture and its
    // size.
    uint8_t* pixels = static_cast<uint8_t*>(std::calloc(size_t(int64_t(w) * h * 4), 1));
    if (pixels == nullptr) return -1;
    freeBytes(slot->pixels);
    // The reduced copy and the encoded ones belong to the old picture and go with its pixels.
    freeBytes(slot->lowDetail);
    freeEncodedCopies(*slot);
    slot->pixels = pixels;
    slot->width = w;
    slot->height = h;
    // Comes last, when the pixels and both sides agree.
    imgRefreshTexture(s, nt);
    return 0;
}

template <bool Bump>
int32_t YUB_MSABI freeSlot(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!slotNumber(nt)) return -1;
    if (Bump)
        sceneFreeBumpSlot(textureSceneNow(), nt);
    else
        sceneFreeTextureSlot(textureSceneNow(), nt);
    return 0;
}

int32_t YUB_MSABI freeRessourceTexture(Args a, int32_t*, const char*) {
    SceneContext* s = textureSceneNow();
    const int32_t nt = a[0].intValue;
    TextureSlot* slot = textureSlot(s, nt);
    if (slot == nullptr) return -1;
    if (slot->inUse == 0) return 0;
    // Drops the memory copies but leaves inUse and the sides, so size queries still answer and a
    // later poke starts from a zeroed buffer. The bump map of the same number loses its pixels
    // too.
    freeBytes(slot->pixels);
    freeEncodedCopies(*slot);
    freeBytes(s->bumpSlots[nt].pixels);
    s->textureSlotAux[nt] = nullptr;
    // Here 1 means the data was dropped and 0 that the slot was not in use.
    return 1;
}

int32_t YUB_MSABI freeObsoleteDataTexture(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!slotNumber(nt)) return -1;
    // Works on the current scene, not on the one chosen with setTextureScene.
    sceneFreeSlotData(currentScene, nt);
    return 0;
}

// Every used bump slot a flat 16 x 16 map of 127, on the device at once (with the scene's own
// texture store in force).
void flattenBumps(SceneContext* s, TextureStore* store) {
    RenderDevice* device = s->device;
    TextureStore* previous = device != nullptr ? device->currentStore : nullptr;
    // The uploads below need the scene's own store in force on the device. Nothing is switched
    // when the store is null or already current.
    if (device != nullptr && store != nullptr && store != previous) devUseTextureStore(*device, store);
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureSlot& bump = s->bumpSlots[i];
        if (bump.inUse == 0) continue;
        // Each slot gets its own block, because each slot frees its pixels separately. If one
        // cannot be allocated, that slot keeps its old map and the loop goes on.
        uint8_t* flat = static_cast<uint8_t*>(std::malloc(16 * 16));
        if (flat == nullptr) continue;
        std::memset(flat, 127, 16 * 16);
        // Everything derived from the old map goes as well, the prepared normals included, so that
        // nothing left in the slot describes a different surface.
        freeBytes(bump.pixels);
        freeBytes(bump.lowDetail);
        freeEncodedCopies(bump);
        freeBytes(bump.preparedNormals);
        bump.pixels = flat;
        bump.width = bump.height = 16;
        sceneUploadBumpSlot(s, i, flat, 16, 16);
    }
    // The condition mirrors the one above: the earlier store comes back only if it was replaced
    // and there was one.
    if (device != nullptr && store != nullptr && store != previous && previous != nullptr)
        devUseTextureStore(*device, previous);
}

// A scene outside the secondary table, such as the main scene, gives null, which flattenBumps
// takes as leaving the store alone.
TextureStore* storeOf(const SceneContext* s) {
    for (int32_t k = 0; k < SECONDARY_SCENE_SLOTS; ++k)
        if (secondarySceneTable[k] != nullptr && secondarySceneTable[k]->scene == s)
            return secondarySceneTable[k]->textureStore;
    return nullptr;
}

int32_t YUB_MSABI deleteBumpMaps(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    // Any negative number means the current scene, not just -1.
    if (scn < 0) {
        flattenBumps(currentScene, storeOf(currentScene));
        return 0;
    }
    if (scn >= SECONDARY_SCENE_SLOTS || secondarySceneTable[scn] == nullptr || secondarySceneTable[scn]->scene == nullptr)
        return -1;
    flattenBumps(secondarySceneTable[scn]->scene, secondarySceneTable[scn]->textureStore);
    return 0;
}

int32_t YUB_MSABI deleteAllBumpMaps(Args, int32_t*, const char*) {
    flattenBumps(currentScene, storeOf(currentScene));
    for (SecondaryScene* r : secondarySceneTable)
        if (r != nullptr && r->scene != nullptr && r->scene != currentScene) flattenBumps(r->scene, r->textureStore);
    return 0;
}

// --- background loads

template <TextureLoadKind Kind>
bool slotReady(int32_t nt) {
    // Both bump kinds look at the bump slot. A load fills a slot that is already in use; it does
    // not claim an empty one.
    const TextureSlot* slot = slotOf(Kind != LOAD_TEXTURE, textureSceneNow(), nt);
    return slot != nullptr && slot->inUse != 0;
}

// The format a load decodes with: PNG or JPEG 2000 only.
ImageType loadType(const char* type) {
    // Any other type, TGA included, becomes IMAGE_TYPE_NONE. The load is still started with it.
    const ImageType t = imageTypeOf(type);
    return t == IMAGE_TYPE_PNG || t == IMAGE_TYPE_J2K ? t : IMAGE_TYPE_NONE;
}

constexpr const char* loadRowName(TextureLoadKind kind) {
    return kind == LOAD_TEXTURE ? "loadImageTexture" : kind == LOAD_BUMP_GREY ? "loadImageBump" : "loadImageNormals";
}

// A file that cannot be read is noted here, one that does not decode by the loading thread.
template <TextureLoadKind Kind>
int32_t YUB_MSABI loadImageSlot(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!slotNumber(nt)) return -1;
    const char* name = scriptTextOf(a[1]);
    if (!slotReady<Kind>(nt) || name == nullptr) return 0;
    const ImageType type = loadType(fileExtensionUpper(name));
    std::vector<uint8_t> bytes;
    // An embedded file of the current scene wins over the disk and is looked up by base name, so
    // the folder a script gives plays no part in that match.
    if (EmbeddedFile* file = sceneFindEmbeddedFile(currentScene, pathBaseName(name))) {
        // An embedded file without data leaves bytes empty and is noted as empty below; the disk
        // is not tried in its place.
        if (file->data != nullptr && file->size > 0) bytes.assign(file->data, file->data + file->size);
    } else {
        char path[4096];
        if (!imagePath(name, path, sizeof path) || !imageFileRead(path, bytes)) {
            noteUnreadableFile(loadRowName(Kind), name, "no such file, or it cannot be read");
            return 0;
        }
    }
    if (bytes.empty()) {
        noteUnreadableFile(loadRowName(Kind), name, "is empty");
        return 0;
    }
    // The bytes are moved into the load, which then depends on neither the embedded file nor the
    // disk.
    textureLoadStart(Kind, nt, type, std::move(bytes), loadRowName(Kind), name);
    return 0;
}

template <TextureLoadKind Kind>
int32_t YUB_MSABI loadImageSlotMem(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!slotNumber(nt)) return -1;
    if (!slotReady<Kind>(nt)) return 0;
    // This argument holds the name of a script variable, not the image bytes themselves.
    const ScriptVariable* source = scriptVariableNamed(a[2]);
    if (source == nullptr) return -1;
    const ScriptBytes data = scriptBytesOfVariable(source);
    // With an array of 4096 bytes, a length of 5000 is cut to 4096; a zero or negative one is
    // turned away on the next line.
    const int64_t length = std::min<int64_t>(a[3].intValue, data.size);
    if (!data.present() || length <= 0) return 0;
    // The bytes are copied into a vector of their own, so the script may change the array while
    // the load runs.
    textureLoadStart(Kind, nt, loadType(scriptTextOf(a[1])), std::vector<uint8_t>(data.data, data.data + length), nullptr,
                     nullptr);
    return 0;
}

// --- device textures and binding

// Released when it exists, then made from the array when both sides are above 0.
template <bool NoMipmap>
int32_t YUB_MSABI libTexture(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue, w = a[2].intValue, h = a[3].intValue;
    const ScriptBytes array = scriptBytesOf(a[1]);
    // Only the upper limit is tested here, because a side of 0 or less is a valid call that just
    // releases the texture.
    if (!deviceTexture(nt) || !array.present() || w > SCRIPT_IMAGE_SIDE_MAX || h > SCRIPT_IMAGE_SIDE_MAX) return -1;
    RenderDevice& device = drawDevice();
    if (devTextureExists(device, nt)) devTextureRelease(device, nt);
    if (w <= 0 || h <= 0) return 0;
    uint8_t* pixels = arrayPixels(a[1], w, h, 4);
    // By now the old texture has been released, so this -1 leaves the number without one.
    if (pixels == nullptr) return -1;
    // State 7 is changed before the texture is made and set to 15 right after, so the setting
    // covers this one creation.
    if (NoMipmap) devSetState(device, 7, 16);
    devTextureSet(device, nt, w, h, pixels, w, h, 1);
    if (NoMipmap) devSetState(device, 7, 15);
    std::free(pixels);
    return 0;
}

int32_t YUB_MSABI killLIBTexture(Args a, int32_t*, const char*) {
    const int32_t nt = a[0].intValue;
    if (!deviceTexture(nt)) return -1;
    RenderDevice& device = drawDevice();
    // A texture that does not exist is no error; only a number out of range gives -1.
    if (devTextureExists(device, nt)) devTextureRelease(device, nt);
    return 0;
}

int32_t YUB_MSABI setTexture(Args a, int32_t*, const char*) {
    const int32_t stage = a[0].intValue;
    if (stage < 0 || stage > 7) return -1;
    devBindStage(drawDevice(), stage, mapSecondaryTextureId(a[1].intValue));
    return 0;
}

int32_t YUB_MSABI setTextureOff(Args, int32_t*, const char*) {
    devSetState(drawDevice(), 5, 0);
    return 0;
}

template <bool VertexShader>
int32_t YUB_MSABI setShaderTexture(Args a, int32_t*, const char*) {
    EffectBuffer* effect = scriptEffectAt(currentScene, a[0].intValue);
    const char* name = scriptTextOf(a[1]);
    if (effect == nullptr || name == nullptr) return -1;
    const int32_t nt = mapSecondaryTextureId(a[2].intValue);
    if (VertexShader)
        devBufferSetVsTexture(*effect, name, nt);
    else
        devBufferSetTexture(*effect, name, nt);
    return 0;
}

template <int Byte>
int32_t YUB_MSABI randomTexture(Args a, int32_t*, const char*) {
    const int32_t x = a[0].intValue, y = a[1].intValue;
    if (x < 0 || y < 0 || x > 255 || y > 255) return -1;
    // The noise is 256 texels wide with four bytes each: x = 10, y = 2 and Byte 1 read index (512
    // + 10) * 4 + 1 = 2089.
    return noisePixels[(size_t(y) * 256 + size_t(x)) * 4 + Byte];
}

// Leaves texture option 16 set, as scripts have always found it.
int32_t YUB_MSABI randomTextureUpdate(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    // The device texture is released and made again from noisePixels; the noise itself is not
    // drawn anew.
    devTextureRelease(device, TEXTURE_NOISE);
    devSetState(device, 7, 16);
    devTextureSetSquare(device, TEXTURE_NOISE, 256, noisePixels, 256, 0);
    return 0;
}

// --- the selected object

int32_t YUB_MSABI getMap(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (selectedObject == nullptr || n < 0 || n >= selectedObject->vertexCount || a[1].floatData == nullptr ||
        a[1].kind != VAR_STRUCT)
        return -1;
    // Only the first two floats of the script's vector are written; the rest keep their values.
    a[1].floatData[0] = selectedObject->vertices[n].uv.x;
    a[1].floatData[1] = selectedObject->vertices[n].uv.y;
    return 0;
}

template <bool Second>
int32_t YUB_MSABI getFaceTexture(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (selectedObject == nullptr || n < 0 || n >= selectedObject->faceCount) return -1;
    return Second ? selectedObject->faces[n].texture2 : selectedObject->faces[n].texture;
}

template <bool Second>
int32_t YUB_MSABI setFaceTexture(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // An index equal to faceCount is already outside, and without a selected object every number
    // is refused.
    if (selectedObject == nullptr || n < 0 || n >= selectedObject->faceCount) return -1;
    (Second ? selectedObject->faces[n].texture2 : selectedObject->faces[n].texture) = int16_t(a[1].intValue);
    return 0;
}

// --- buffer lock

template <bool Indices>
int32_t YUB_MSABI lockBuffer(Args a, int32_t*, const char*) {
    // Released before the new number is checked, so a failed lock still ends the earlier one.
    bufferLockRelease();
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    // addedAt comes first because it vets n, which then indexes addedBuffers.
    if (addedAt(s, n) == nullptr || s->addedBuffers[n] == nullptr) return -1;
    EffectBuffer* b = s->addedBuffers[n];
    if (Indices)
        devBufferMapIndices(*b);
    else
        devBufferMap(*b);
    // Recorded only after the map call, together with the kind, so that bufferLockRelease can pick
    // the matching unmap.
    bufferLock = {s, n, b, Indices};
    return 0;
}

int32_t YUB_MSABI unlockBuffer(Args, int32_t*, const char*) {
    // Serves both unlock rows: either one ends whichever lock is held, and does nothing when there
    // is none.
    bufferLockRelease();
    return 0;
}

// Each row ties a script prototype to its handler, and a[0], a[1] and so on follow the parameter
// order in the text, so the two must change together. Some names share a handler, such as
// initLIBTexture and updateLIBTexture.
const BuiltinIntRow textureIntRows[] = {
    {"int setTextureScene(int scn)", setTextureScene},
    {"int isTextureUsed(int nt)", isSlotUsed<false>},
    {"int isBumpUsed(int nt)", isSlotUsed<true>},
    {"int getTextureX(int nt)", slotSide<false, true, false>},
    {"int getTextureY(int nt)", slotSide<false, false, false>},
    {"int getBumpX(int nt)", slotSide<true, true, false>},
    {"int getBumpY(int nt)", slotSide<true, false, false>},
    {"int getTextureWidth(int nt)", slotSide<false, true, true>},
    {"int getTextureHeight(int nt)", slotSide<false, false, true>},
    {"int getTextureDetails(int nt)", slotDetails<false>},
    {"int getTexturesDetails(int nt)", slotDetails<false>},
    {"int getBumpDetails(int nt)", slotDetails<true>},
    {"int getDataTexture(int nt,char * ptr,int w,int h)", copySlotData<false, false>},
    {"int getDataBump(int nt,char * ptr,int w,int h)", copySlotData<true, false>},
    {"int setDataTexture(int nt,char * ptr,int w,int h)", copySlotData<false, true>},
    {"int setDataBump(int nt,char * ptr,int w,int h)", copySlotData<true, true>},
    {"int updateTextureWith(int nt)", updateSlotWith<0>},
    {"int updateBumpWith(int nt)", updateSlotWith<1>},
    {"int peekR(int nt,int x,int y)", peek<0>},
    {"int peekG(int nt,int x,int y)", peek<1>},
    {"int peekB(int nt,int x,int y)", peek<2>},
    {"int peekA(int nt,int x,int y)", peek<3>},
    {"int peekBump(int nt,int x,int y)", peek<-1>},
    {"int pokeR(int nt,int x,int y,int value)", poke<0, 1>},
    {"int pokeG(int nt,int x,int y,int value)", poke<1, 1>},
    {"int pokeB(int nt,int x,int y,int value)", poke<2, 1>},
    {"int pokeA(int nt,int x,int y,int value)", poke<3, 1>},
    {"int pokeRGB(int nt,int x,int y,int R,int G,int B)", poke<0, 3>},
    {"int pokeRGBA(int nt,int x,int y,int R,int G,int B,int A)", poke<0, 4>},
    {"int pokeBump(int nt,int x,int y,int value)", pokeBump},
    {"int initTexture(int nt,char * ptr,int w,int h)", initTexture},
    {"int initBump(int nt,char * ptr,int w,int h)", initBump},
    {"int resizeTexture(int nt,int w,int h)", resizeTexture},
    {"int freeTexture(int nt)", freeSlot<false>},
    {"int freeBump(int nt)", freeSlot<true>},
    {"int freeRessourceTexture(int nt)", freeRessourceTexture},
    {"int freeObsoleteDataTexture(int nt)", freeObsoleteDataTexture},
    {"int deleteBumpMaps(int scn)", deleteBumpMaps},
    {"int deleteAllBumpMaps()", deleteAllBumpMaps},
    {"int loadImageTexture(int nt,char *filename)", loadImageSlot<LOAD_TEXTURE>},
    {"int loadImageTextureMem(int nt,char *ext,char *svar,int len)", loadImageSlotMem<LOAD_TEXTURE>},
    {"int loadImageBump(int nt,char *filename)", loadImageSlot<LOAD_BUMP_GREY>},
    {"int loadImageBumpMem(int nt,char *ext,char *svar,int len)", loadImageSlotMem<LOAD_BUMP_GREY>},
    {"int loadImageNormals(int nt,char *filename)", loadImageSlot<LOAD_BUMP_COLOUR>},
    {"int loadImageNormalsMem(int nt,char *ext,char *svar,int len)", loadImageSlotMem<LOAD_BUMP_COLOUR>},
    {"int initLIBTexture(int nt,char * _ptr,int w,int h)", libTexture<false>},
    {"int updateLIBTexture(int nt,char * _ptr,int w,int h)", libTexture<false>},
    {"int initLIBTextureNoMipmap(int nt,char * _ptr,int w,int h)", libTexture<true>},
    {"int killLIBTexture(int nt)", killLIBTexture},
    {"int setTexture(int stage,int nt)", setTexture},
    {"int setTextureOff()", setTextureOff},
    {"int setShaderTexture(int ns,char * _name,int nt)", setShaderTexture<false>},
    {"int setVertexShaderTexture(int ns,char * _name,int nt)", setShaderTexture<true>},
    {"int randomTexture1(int x,int y)", randomTexture<0>},
    {"int randomTexture2(int x,int y)", randomTexture<1>},
    {"int randomTextureUpdate()", randomTextureUpdate},
    {"int getMap(int n,vector m)", getMap},
    {"int getFaceTexture(int n)", getFaceTexture<false>},
    {"int getFaceTexture2(int n)", getFaceTexture<true>},
    {"int setFaceTexture(int n,int nt)", setFaceTexture<false>},
    {"int setFaceTexture2(int n,int nt)", setFaceTexture<true>},
    {"int VBlock(int n)", lockBuffer<false>},
    {"int VIlock(int n)", lockBuffer<true>},
    {"int VBunlock()", unlockBuffer},
    {"int VIunlock()", unlockBuffer},
};

}  // namespace

// Hands out a pointer into the static table with its length; the second list is empty.
BuiltinRowList textureBuiltinRows() { return {textureIntRows, int32_t(std::size(textureIntRows)), nullptr, 0}; }

// Puts back what a script run can leave behind: the chosen texture scene, a mapped buffer and the
// decoded images. A lock still held is unmapped here, so its buffer must still exist at this
// point.
void textureBuiltinsRunStartReset() {
    textureScene = &mainScene;
    textureSceneSlot = -1;
    bufferLockRelease();
    imageSlotsReset();
}
