/*
 * Moves streamed texture slots between their reduced copy and full detail, for one slot or for the
 * slots listed on an object. A raise uploads at once when the full pixels are in memory; otherwise
 * it marks the slot's counter DETAIL_DECODING and hands a job to a detached thread, which fills
 * the pixels and stores DETAIL_DECODED. Colour and bump have separate counters, slotCountersA and
 * slotCountersB. While a counter is not DETAIL_IDLE, the stream calls neither raise nor lower that
 * part, which keeps them off the buffer a thread is writing.
 */
#include "scene/textures/detail_streaming.h"

#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "foundation/packing/packed_section.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/slot_uploads.h"
#include "scene/textures/texture_images.h"

namespace {

bool streamed(const TextureSlot& slot) { return (slot.stateFlags & TEXTURE_OPTION_STREAM) != 0; }

bool validSlot(int32_t i) { return i >= 0 && i < SCENE_TEXTURE_SLOTS; }

// Texture i from the image and its glow copy i + 2048 (the remap, or texture i itself).
void uploadWithGlow(SceneContext* s, int32_t i, const uint8_t* image, int32_t w, int32_t h)
{
    if (s->device == nullptr)
        return;
    sceneReleaseTexture(s, i);
    sceneReleaseTexture(s, i + SLOT_COMPANION);
    // Texture i is set before its companion, because the companion may become an alias of texture
    // i when there is no remap.
    devTextureSet(*s->device, i, w, h, image, w, h, 1);
    const TextureSlot& slot = s->textureSlots[i];
    uint8_t* glow = imageRemapColours(image, w, h, slot.remapParam, slot.remapMode);
    if (glow != nullptr)
        devTextureSet(*s->device, i + SLOT_COMPANION, w, h, glow, w, h, 1);
    else
        devTextureAlias(*s->device, i + SLOT_COMPANION, i);
    std::free(glow);
}

// The aux entry can point at the same buffer as slot.pixels, so both are cleared together;
// otherwise it would point at freed memory.
void releaseFullPixels(SceneContext* s, int32_t i)
{
    TextureSlot& slot = s->textureSlots[i];
    std::free(slot.pixels);
    slot.pixels = nullptr;
    s->textureSlotAux[i] = nullptr;
}

template <class Fn>
void startThread(Fn fn, SceneContext* s, int32_t slot)
{
    // The job is owned by fn, which deletes it. If the thread can't be created, fn runs here on
    // the calling thread instead, so the job is still freed exactly once and the caller waits for
    // the decode.
    auto* job = new DetailDecodeJob{s, slot};
    try {
        std::thread(fn, job).detach();
    } catch (const std::system_error&) {
        fn(job);
    }
}

// Raise the colour part: 1 when it uploaded or started a decode.
int32_t raiseTexture(SceneContext* s, int32_t i)
{
    TextureSlot& slot = s->textureSlots[i];
    // The acquire load pairs with the release store at the end of the decode thread, so whoever
    // reads DETAIL_IDLE or DETAIL_DECODED also sees pixels written before it.
    if (slot.fullDetail != 0 || s->slotCountersA[i].load(std::memory_order_acquire) != DETAIL_IDLE)
        return 0;
    if (slot.pixels != nullptr) {
        sceneUploadSlotDetail(s, i, 1);
    } else {
        // Stored before the thread starts: set afterwards, it could overwrite the DETAIL_DECODED
        // of a fast thread or of a decode done on this thread. Relaxed is enough, as starting a
        // thread already orders earlier writes.
        s->slotCountersA[i].store(DETAIL_DECODING, std::memory_order_relaxed);
        startThread(textureDetailDecodeThread, s, i);
    }
    return 1;
}

// The bump counterpart of raiseTexture, guarded by slotCountersB, so a bump decode can run while
// the colour part is idle or the other way round.
int32_t raiseBump(SceneContext* s, int32_t i)
{
    TextureSlot& bump = s->bumpSlots[i];
    if (bump.fullDetail != 0 || s->slotCountersB[i].load(std::memory_order_acquire) != DETAIL_IDLE)
        return 0;
    if (bump.pixels != nullptr) {
        sceneSetBumpDetail(s, i, 1);
    } else {
        s->slotCountersB[i].store(DETAIL_DECODING, std::memory_order_relaxed);
        startThread(bumpDetailDecodeThread, s, i);
    }
    return 1;
}

} // namespace

void sceneUploadSlotDetail(SceneContext* s, int32_t i, int32_t mode)
{
    if (!validSlot(i))
        return;
    TextureSlot& slot = s->textureSlots[i];
    if (!streamed(slot))
        return;
    // 666 refreshes the present level, the reduced one included.
    const bool refresh = mode == 666;
    // For example, 666 on a slot with fullDetail 0 becomes mode 0, and refresh then lets it past
    // the test that would skip a slot already reduced.
    if (refresh)
        mode = slot.fullDetail != 0 ? 1 : 0;
    if (mode == 1) {
        // Without full pixels the device keeps its present texture and fullDetail stays unchanged.
        if ((slot.fullDetail != 0 && !refresh) || slot.pixels == nullptr)
            return;
        uploadWithGlow(s, i, slot.pixels, slot.width, slot.height);
        slot.fullDetail = 1;
        // Bit 1 means full pixels are not kept after an upload; the next raise from the reduced
        // level decodes them again from the encoded copy.
        if ((slot.stateFlags & 2) != 0)
            releaseFullPixels(s, i);
    } else if (mode == 0) {
        if ((slot.fullDetail == 0 && !refresh) || slot.lowDetail == nullptr)
            return;
        uploadWithGlow(s, i, slot.lowDetail, 512, 512);
        slot.fullDetail = 0;
    }
}

int32_t sceneStreamTextureDetail(SceneContext* s, int32_t i, int32_t state, int32_t doTexture, int32_t doBump)
{
    if (!validSlot(i) || !streamed(s->textureSlots[i]))
        return 0;
    TextureSlot& slot = s->textureSlots[i];
    if (state == 1) {
        const int32_t result = doTexture != 0 ? raiseTexture(s, i) : 0;
        if (doBump == 0)
            return result;
        // raiseBump is called even when the colour part has already given 1, so one call can start
        // both decodes.
        return raiseBump(s, i) != 0 ? 1 : result;
    }
    int32_t result = 0;
    // A slot whose decode is running or not yet taken up is left alone, as lowering could free the
    // buffer being handed over.
    if (slot.fullDetail != 0 && s->slotCountersA[i].load(std::memory_order_acquire) == DETAIL_IDLE) {
        if (doTexture != 0)
            sceneUploadSlotDetail(s, i, 0);
        if ((slot.stateFlags & 2) != 0 && slot.pixels != nullptr)
            releaseFullPixels(s, i);
        result = 1;
    }
    // The bump has its own level and counter, so it can be lowered even when the colour part was
    // already low or busy.
    const TextureSlot& bump = s->bumpSlots[i];
    if (bump.fullDetail == 0 || s->slotCountersB[i].load(std::memory_order_acquire) != DETAIL_IDLE)
        return result;
    if (doBump != 0)
        sceneSetBumpDetail(s, i, 0);
    return 1;
}

void sceneBuildDetailSlotList(SceneContext* s, MeshObject* o)
{
    // Marking slots in a table removes duplicates and gives ascending order without a sort: faces
    // using 7, 3, 7 and -1 give the list 3, 7 when both slots are streamed.
    bool used[SCENE_TEXTURE_SLOTS] = {};
    for (int32_t k = 0; k < o->faceCount; ++k) {
        const int32_t t = o->faces[k].texture;
        if (validSlot(t) && streamed(s->textureSlots[t]))
            used[t] = true;
    }
    o->detailSlotCount = 0;
    // Once the list is full the scan stops, so the slots dropped are the highest numbered ones.
    for (int32_t t = 0; t < SCENE_TEXTURE_SLOTS && o->detailSlotCount < MESH_DETAIL_SLOTS; ++t)
        if (used[t])
            o->detailSlots[o->detailSlotCount++] = int16_t(t);
}

int32_t sceneStreamObjectTextures(SceneContext* s, MeshObject* o, int32_t state)
{
    if (o == nullptr)
        return 0;
    // A negative count means the list has not been built yet; 0 is a finished, empty list and is
    // not built again.
    if (o->detailSlotCount < 0)
        sceneBuildDetailSlotList(s, o);
    int32_t result = 0;
    for (int32_t k = 0; k < o->detailSlotCount; ++k) {
        const int32_t i = o->detailSlots[k];
        TextureSlot& slot = s->textureSlots[i];
        // The list may be older than the slot's flags, so the stream bit is tested again.
        if (!streamed(slot))
            continue;
        if (state == 1) {
            if (slot.fullDetail != 0)
                continue;
            // The results are joined with |= on separate lines so that the bump is raised whatever
            // the colour part returned.
            result |= raiseTexture(s, i);
            result |= raiseBump(s, i);
        } else if (slot.fullDetail != 0 && s->slotCountersA[i].load(std::memory_order_acquire) == DETAIL_IDLE &&
                   s->slotCountersB[i].load(std::memory_order_acquire) == DETAIL_IDLE) {
            // Both counters were idle at the test above, so colour and bump go down together; if
            // either part is busy, neither is lowered in this call.
            sceneUploadSlotDetail(s, i, 0);
            sceneSetBumpDetail(s, i, 0);
            if ((slot.stateFlags & 2) != 0)
                releaseFullPixels(s, i);
            result = 1;
        }
    }
    return result;
}

void sceneCollectAddedTextureUse(SceneContext* s)
{
    for (int32_t n = 0; n < s->addedCount && n < SCENE_OBJECTS; ++n)
        if (s->addedObjects[n] != nullptr)
            sceneBuildDetailSlotList(s, s->addedObjects[n]);
    sceneClearSlotStates(s);
}

void textureDetailDecodeThread(DetailDecodeJob* job)
{
    SceneContext* s = job->scene;
    TextureSlot& slot = s->textureSlots[job->slot];
    if (slot.pixels == nullptr) {
        // Percent to byte, rounded down: 100 gives 255 and 50 gives 127.
        const int32_t alpha = slot.alphaPercent * 255 / 100;
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        uint8_t hasAlpha = 0;
        auto take = [&](uint8_t* decoded) {
            // Only an image of the slot's size replaces the full pixels.
            if (decoded != nullptr && w == slot.width && h == slot.height) {
                std::free(pixels);
                pixels = decoded;
            } else {
                std::free(decoded);
            }
        };
        // The PNG is tried first and the J2K second. A J2K image of the right size replaces the
        // PNG one, while a failed or wrongly sized J2K leaves the PNG result in place.
        if (slot.encodedPng != nullptr && sceneImageHooks.decodePng != nullptr)
            take(sceneImageHooks.decodePng(slot.encodedPng, slot.encodedPngLength, 6, alpha, &w, &h, &hasAlpha));
        if (slot.encodedJ2k != nullptr && sceneImageHooks.decodeJ2k != nullptr)
            take(sceneImageHooks.decodeJ2k(slot.encodedJ2k, slot.encodedJ2kLength, 6, alpha, &w, &h, &hasAlpha));
        // May be null when nothing decoded; the state below still becomes DETAIL_DECODED, so the
        // end of the job is reported either way.
        slot.pixels = pixels;
    }
    // The reference is taken before the job is deleted, as the slot number is read from the job.
    std::atomic<int16_t>& state = s->slotCountersA[job->slot];
    delete job;
    // The release store comes last: it publishes slot.pixels to the thread that reads the counter
    // with acquire.
    state.store(DETAIL_DECODED, std::memory_order_release);
}

void bumpDetailDecodeThread(DetailDecodeJob* job)
{
    SceneContext* s = job->scene;
    TextureSlot& bump = s->bumpSlots[job->slot];
    if (bump.pixels == nullptr) {
        const int64_t size = int64_t(bump.width) * bump.height;
        uint8_t* heights = nullptr;
        if (bump.encodedJ2k != nullptr && sceneImageHooks.decodeJ2kGray != nullptr) {
            int32_t w = 0, h = 0;
            heights = sceneImageHooks.decodeJ2kGray(bump.encodedJ2k, bump.encodedJ2kLength, &w, &h);
            if (heights != nullptr && (w != bump.width || h != bump.height)) {
                std::free(heights);
                heights = nullptr;
            }
        } else if (bump.encodedPng != nullptr && size > 0) {
            // For a bump slot, encodedPng holds a packed section of one byte per height, not a PNG
            // file, so it is unpacked here and accepted only at exactly width times height bytes.
            PackedSection section;
            section.filter = PACK_FILTER_STRIDE1;
            section.storedSize = uint32_t(bump.encodedPngLength);
            section.rawSize = uint32_t(size);
            section.data.assign(bump.encodedPng, bump.encodedPng + bump.encodedPngLength);
            std::vector<uint8_t> raw;
            if (unpackFiltered(section, raw) && int64_t(raw.size()) == size) {
                // The heights move from the vector to a malloc buffer because slot pixels are
                // released with free.
                heights = static_cast<uint8_t*>(std::malloc(raw.size()));
                if (heights != nullptr)
                    std::copy(raw.begin(), raw.end(), heights);
            }
        }
        bump.pixels = heights;
    }
    std::atomic<int16_t>& state = s->slotCountersB[job->slot];
    delete job;
    state.store(DETAIL_DECODED, std::memory_order_release);
}

void sceneSetGlowCopies(SceneContext* s, int32_t on)
{
    if (on != 0 && s->device != nullptr)
        devSetState(*s->device, 7, 15);
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        const TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse == 0)
            continue;
        // The old companion goes in both cases; with on set to 0 nothing takes its place.
        sceneReleaseTexture(s, i + SLOT_COMPANION);
        if (on == 0 || s->device == nullptr)
            continue;
        uint8_t* glow = imageRemapColours(slot.pixels, slot.width, slot.height, slot.remapParam, slot.remapMode);
        if (glow != nullptr)
            devTextureSet(*s->device, i + SLOT_COMPANION, slot.width, slot.height, glow, slot.width, slot.height, 1);
        else
            devTextureAlias(*s->device, i + SLOT_COMPANION, i);
        std::free(glow);
    }
    // Later uploads read this flag to decide whether a slot gets a remapped companion.
    s->companionTextures = on != 0 ? 1 : 0;
}
