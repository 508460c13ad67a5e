/*
 * Takes colour and bump slots from encoded images to device textures, whose numbers are the slot
 * number plus a fixed offset per kind. A deferred load starts with placeholders in
 * sceneBeginDeferredTextures; each sceneUploadPendingTextures call then uploads what decode
 * threads have finished and starts more, until the load copies can be dropped. Each job's state is
 * the handover: 0 waiting, 1 running, DECODE_STATE_DONE decoded, -1 nothing to do. Threads write
 * only memory, and texture calls stay with the polling thread. Later pixel changes set
 * slotPendingRequests, which refreshRequests uploads and clears.
 */
#include "scene/textures/slot_uploads.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "foundation/packing/packed_section.h"
#include "host/texture_pixels.h"
#include "player/frame/frame_hooks.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/lighting/object_lighting.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/texture_images.h"
#include "shader/text/text_routines.h"
#include "mesh/mesh_object.h"

// The codecs and the normal map maker are reached through these pointers. Each may be null, and
// the callers here test a pointer before using it.
SceneImageHooks sceneImageHooks;
SceneTextureHooks sceneTextureHooks;
// True from a step in which the main scene still had deferred work until the start of the next
// step.
std::atomic<bool> textureUploadBusy{false};
// A single pending request: -1 is none, -666 compacts the main scene's slots, and 0 or more merges
// duplicates of that slot. applyPendingTextureSlots takes it and puts -1 back.
std::atomic<int32_t> textureSlotToolRequest{-1};

// Takes a device texture number, so companions are passed as slot plus offset. A missing device or
// texture is ignored, which lets callers release without checking first.
void sceneReleaseTexture(SceneContext* s, int32_t n)
{
    if (s->device != nullptr && devTextureExists(*s->device, n))
        devTextureRelease(*s->device, n);
}

namespace {

// The number of indices, from 0 up, that are put to the secondaryScene hook in each pass.
constexpr int32_t SECONDARY_TABLE_SIZE = 8192;

// A null or empty image uploads nothing, so callers can pass on a failed conversion; whatever the
// number held before the call then stays.
void setTexture(SceneContext* s, int32_t n, const uint8_t* pixels, int32_t w, int32_t h, bool alpha)
{
    if (s->device != nullptr && pixels != nullptr && w > 0 && h > 0)
        devTextureSet(*s->device, n, w, h, pixels, w, h, alpha ? 1 : 0);
}

void aliasTexture(SceneContext* s, int32_t a, int32_t b)
{
    if (s->device != nullptr)
        devTextureAlias(*s->device, a, b);
}

// Rounded down: 100 percent gives 255, 50 gives 127.
uint8_t alphaByte(const TextureSlot& slot) { return uint8_t(slot.alphaPercent * 255 / 100); }

void fillAlpha(uint8_t* rgba, int32_t w, int32_t h, uint8_t value)
{
    if (rgba == nullptr)
        return;
    // The count is 64-bit so that width times height can't overflow before the loop.
    const int64_t n = int64_t(w) * h;
    for (int64_t i = 0; i < n; ++i)
        rgba[i * 4 + 3] = value;
}

// Takes the pointer by reference and nulls it, so releasing the same field twice does nothing the
// second time.
void freePtr(uint8_t*& p)
{
    std::free(p);
    p = nullptr;
}

// Lengths are zeroed along with the pointers, because encodedSize and the decoders read them as
// the size of what is there.
void freeEncoded(TextureSlot& slot)
{
    freePtr(slot.encodedPng);
    freePtr(slot.encodedJ2k);
    slot.encodedPngLength = 0;
    slot.encodedJ2kLength = 0;
}

// Returns a malloc buffer that the caller owns and releases with free; null for no source, no
// bytes or no memory.
uint8_t* copyBytes(const uint8_t* src, int64_t n)
{
    if (src == nullptr || n <= 0)
        return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(n)));
    if (out != nullptr)
        std::memcpy(out, src, size_t(n));
    return out;
}

// 16 x 16 of one colour; the average colour word holds A R G B from the high byte down.
uint8_t* solidImage(uint32_t argb)
{
    auto* out = static_cast<uint8_t*>(std::malloc(16 * 16 * 4));
    // The loop also tests out, so a failed allocation writes nothing and null is returned. As an
    // example, 0x80FF4000 gives the bytes 255, 64, 0, 128 in R, G, B, A order.
    for (int32_t i = 0; out != nullptr && i < 256; ++i) {
        out[i * 4 + 0] = uint8_t(argb >> 16);
        out[i * 4 + 1] = uint8_t(argb >> 8);
        out[i * 4 + 2] = uint8_t(argb);
        out[i * 4 + 3] = uint8_t(argb >> 24);
    }
    return out;
}

// The companion texture i + 2048: the remap of the image, or texture i itself.
void makeCompanion(SceneContext* s, int32_t i, const uint8_t* pixels, int32_t w, int32_t h)
{
    const TextureSlot& slot = s->textureSlots[i];
    uint8_t* remapped = imageRemapColours(pixels, w, h, slot.remapParam, slot.remapMode);
    // Both callers set texture i first, since the fallback is an alias to it.
    if (remapped != nullptr)
        setTexture(s, i + SLOT_COMPANION, remapped, w, h, true);
    else
        aliasTexture(s, i + SLOT_COMPANION, i);
    std::free(remapped);
}

// Pixels released "as after an upload": bit 1 set, the buffer freed, the aux pointer cleared.
void releaseUploadedPixels(SceneContext* s, TextureSlot& slot, uint8_t*& aux)
{
    // With keepTexturePixels set and bit 1 clear, nothing is released. The aux reference must be
    // the entry belonging to this slot, as it may point at the buffer freed here.
    if (s->keepTexturePixels == 0 || (slot.stateFlags & 2) != 0) {
        slot.stateFlags = int16_t(slot.stateFlags | 2);
        freePtr(slot.pixels);
        aux = nullptr;
    }
}

// The per-slot option word with the stream bit kept only for images over 1024 on both sides.
int16_t streamFlags(int32_t option, const TextureSlot& slot)
{
    int32_t t = option;
    // Both sides must exceed 1024: 2048 x 2048 keeps the stream bit, 2048 x 1024 loses it and is
    // uploaded whole.
    if (slot.width <= 1024 || slot.height <= 1024)
        t &= ~TEXTURE_OPTION_STREAM;
    return int16_t(t);
}

void uploadDecodedBump(SceneContext* s, int32_t i);

void uploadDecodedSlot(SceneContext* s, int32_t i, int32_t jobOption)
{
    TextureSlot& slot = s->textureSlots[i];
    // Clears away the 16 x 16 placeholders before the real image takes their numbers.
    sceneReleaseTexture(s, i);
    sceneReleaseTexture(s, i + SLOT_COMPANION);
    // The flags are worked out again here because the true size is known only after the decode;
    // until then the slot carries the placeholder's 16 x 16.
    slot.stateFlags = streamFlags(s->textureSlotOptions[i], slot);
    slot.fullDetail = 1;
    const bool companionAllowed = (jobOption & TEXTURE_OPTION_NO_COMPANION) == 0 && s->companionTextures != 0;
    if ((slot.stateFlags & TEXTURE_OPTION_STREAM) != 0) {
        // A streamed slot starts at the reduced level, and its full pixels wait for a raise.
        slot.fullDetail = 0;
        // Done before the reduction so that the 512 x 512 copy carries the slot's alpha too.
        if (slot.hasAlpha == 0)
            fillAlpha(slot.pixels, slot.width, slot.height, alphaByte(slot));
        freePtr(slot.lowDetail);
        slot.lowDetail = imgReduceTo512(slot.pixels, slot.width, slot.height);
        s->textureSlotAux[i] = slot.pixels;
        setTexture(s, i, slot.lowDetail, 512, 512, slot.alphaPercent != 100 || slot.hasAlpha != 0);
        if (companionAllowed)
            makeCompanion(s, i, slot.lowDetail, 512, 512);
        // The thread's full-size companion is of no use to a streamed slot.
        freePtr(slot.remapped);
    } else {
        bool alpha;
        // In this mode the texture is always uploaded with alpha. An override of 0 or more
        // replaces the image's alpha bytes, and a negative one leaves them as decoded.
        if (s->forceAlphaMode == 1) {
            if (s->slotAlphaOverride[i] >= 0)
                fillAlpha(slot.pixels, slot.width, slot.height, uint8_t(s->slotAlphaOverride[i]));
            alpha = true;
        } else {
            if (slot.hasAlpha == 0)
                fillAlpha(slot.pixels, slot.width, slot.height, alphaByte(slot));
            alpha = slot.hasAlpha != 0 || slot.alphaPercent != 100;
        }
        setTexture(s, i, slot.pixels, slot.width, slot.height, alpha);
        // The thread has already made the remap at full size, so it is only uploaded here; with
        // none, the companion is an alias of texture i.
        if (companionAllowed && slot.remapped != nullptr)
            setTexture(s, i + SLOT_COMPANION, slot.remapped, slot.width, slot.height, true);
        else
            aliasTexture(s, i + SLOT_COMPANION, i);
        freePtr(slot.remapped);
    }
    releaseUploadedPixels(s, slot, s->textureSlotAux[i]);
    uploadDecodedBump(s, i);
    // When pixels are kept, sceneUploadPendingTextures skips its final clean-up, so this slot's
    // load copies are dropped right after its upload.
    if (s->keepTexturePixels != 0)
        sceneReleaseSlotCopies(s, i);
}

void uploadDecodedBump(SceneContext* s, int32_t i)
{
    TextureSlot& bump = s->bumpSlots[i];
    // A bump that is out of use or has no heights keeps what the device already shows.
    if (bump.inUse != 0 && bump.pixels != nullptr) {
        bump.stateFlags = streamFlags(s->bumpSlotOptions[i], bump);
        bump.fullDetail = 1;
        if ((bump.stateFlags & TEXTURE_OPTION_STREAM) != 0) {
            bump.fullDetail = 0;
            freePtr(bump.lowDetail);
            bump.lowDetail = imgReduceTo512Gray(bump.pixels, bump.width, bump.height);
            s->bumpSlotAux[i] = bump.pixels;
            // The thread's normal map is of the full heights: the 512 x 512 upload makes its own.
            freePtr(bump.preparedNormals);
            sceneUploadBumpSlot(s, i, bump.lowDetail, 512, 512);
        } else {
            sceneUploadBumpSlot(s, i, bump.pixels, bump.width, bump.height);
        }
        // A streamed bump without a J2K copy keeps its full heights in memory; the others go
        // through the usual release after upload.
        if (bump.encodedJ2k != nullptr || (bump.stateFlags & TEXTURE_OPTION_STREAM) == 0)
            releaseUploadedPixels(s, bump, s->bumpSlotAux[i]);
        // sceneUploadBumpSlot returns before taking the normal map when bump maps are off, so any
        // map left over is freed here.
        freePtr(bump.preparedNormals);
    }
}

// The job lies in the scene's own table and is not freed by the thread, so the scene has to
// outlive it. After the fallback the job is already DECODE_STATE_DONE on return.
void startDecodeThread(TextureDecodeJob* job)
{
    try {
        std::thread(sceneSlotDecodeThread, job).detach();
    } catch (const std::system_error&) {
        sceneSlotDecodeThread(job);  // no thread: decode here, nothing is lost
    }
}

int32_t encodedSize(const TextureSlot& slot)
{
    // The J2K length is preferred because the decode also takes the J2K copy when there is one.
    return slot.encodedJ2k != nullptr ? slot.encodedJ2kLength : slot.encodedPngLength;
}

void releaseBumpTextures(SceneContext* s, int32_t i)
{
    sceneReleaseTexture(s, i + SLOT_BUMP_NORMALS);
    sceneReleaseTexture(s, i + SLOT_BUMP_HEIGHT);
    sceneReleaseTexture(s, i + SLOT_BUMP_HORIZON);
}

void releaseColourTextures(SceneContext* s, int32_t i)
{
    sceneReleaseTexture(s, i);
    sceneReleaseTexture(s, i + SLOT_COMPANION);
    if (s->emittanceEnabled != 0)
        sceneReleaseTexture(s, i + SLOT_EMITTANCE);
}

// What a used slot keeps of its load copies (sceneReleaseLoadCopies and sceneReleaseSlotCopies share
// the bump rule).
void releaseBumpLoadCopies(SceneContext* s, int32_t i)
{
    TextureSlot& bump = s->bumpSlots[i];
    if ((bump.stateFlags & TEXTURE_OPTION_STREAM) != 0) {
        // Full heights of a streamed bump are freed only when the J2K copy can give them again.
        // Its encoded data stays in either case.
        if (s->textureSwapMode == 0 && bump.encodedJ2k != nullptr) {
            freePtr(bump.pixels);
            s->bumpSlotAux[i] = nullptr;
        }
        return;
    }
    freeEncoded(bump);
    // Swap modes 0 and 555 both drop the heights, and 555 also takes the bump slot out of use;
    // other modes keep the heights for later uploads.
    if (s->textureSwapMode == 0 || s->textureSwapMode == 555) {
        freePtr(bump.pixels);
        s->bumpSlotAux[i] = nullptr;
    }
    if (s->textureSwapMode == 555)
        bump.inUse = 0;
}

void markUnderwater(SceneContext* s)
{
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = s->worldObjects[i];
        if (o != nullptr)
            o->underwater = txtContains(o->name, "UNDERWATER") ? 1 : 0;
    }
}

// Index 0 of a request pair is the colour image and 1 the bump heights. The bump is uploaded after
// the colour, whose pixels its emittance map may read.
void refreshRequests(SceneContext* s)
{
    bool refreshed[SCENE_TEXTURE_SLOTS] = {};
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        if (s->slotPendingRequests[i][0] == 1) {
            imgRefreshTexture(s, i);
            refreshed[i] = true;
        }
        if (s->slotPendingRequests[i][1] == 1) {
            TextureSlot& bump = s->bumpSlots[i];
            sceneUploadBumpSlot(s, i, bump.pixels, bump.width, bump.height);
            // Heights can be changed in place through the plane view, after which the encoded copy
            // no longer matches them.
            freeEncoded(bump);
        }
        // Cleared whether or not there was anything to upload, so a slot without pixels is not
        // tried again on each call.
        s->slotPendingRequests[i][0] = s->slotPendingRequests[i][1] = 0;
    }
    // A main-scene slot that has just received new pixels takes the place of every other slot that
    // holds the same picture; after the uploads, as a merge frees slots and uploads again.
    if (s != &mainScene || sceneTextureHooks.mergeDuplicates == nullptr)
        return;
    // inUse is tested again inside the loop because merging an earlier slot may have freed this
    // one.
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
        if (refreshed[i] && s->textureSlots[i].inUse != 0)
            sceneTextureHooks.mergeDuplicates(s, i);
}

// Runs fn with the device switched to a secondary scene's stores, then back to the main ones.
template <class Fn>
void withSecondaryStores(const SecondaryTextureScene& entry, Fn fn)
{
    // The main stores are noted before the switch so that they can be put back after fn. An entry
    // with a null store keeps using the main one for that kind, and without a device fn still runs
    // for its work in memory.
    RenderDevice* device = mainScene.device;
    TextureStore* mainTextures = device != nullptr ? device->mainStore : nullptr;
    TextureStore* mainAtlas = device != nullptr ? device->atlasStore : nullptr;
    if (device != nullptr) {
        if (entry.textureStore != nullptr)
            devUseTextureStore(*device, entry.textureStore);
        if (entry.atlasStore != nullptr)
            devUseAtlasStore(*device, entry.atlasStore);
    }
    fn(entry.scene);
    if (device != nullptr) {
        if (mainTextures != nullptr)
            devUseTextureStore(*device, mainTextures);
        if (mainAtlas != nullptr)
            devUseAtlasStore(*device, mainAtlas);
    }
}

// Plane 0 is the colour image with four bytes per pixel, plane 1 the bump heights with one. The
// view points into the slot's own buffer, so writes change the slot directly, and the pointer is
// good only until those pixels are freed or replaced. On false the view is left untouched.
bool texturePlane(int32_t slot, int32_t plane, TexturePlaneView* view)
{
    SceneContext* s = currentScene;
    if (s == nullptr || slot < 0 || slot >= SCENE_TEXTURE_SLOTS || (plane != 0 && plane != 1))
        return false;
    TextureSlot& t = plane == 0 ? s->textureSlots[slot] : s->bumpSlots[slot];
    if (t.inUse == 0 || t.pixels == nullptr)
        return false;
    view->pixels = t.pixels;
    view->width = t.width;
    view->height = t.height;
    return true;
}

// Only marks the plane; the device sees the change when refreshRequests next runs for that scene.
void requestPlaneUpload(int32_t slot, int32_t plane)
{
    SceneContext* s = currentScene;
    if (s != nullptr && slot >= 0 && slot < SCENE_TEXTURE_SLOTS && (plane == 0 || plane == 1))
        s->slotPendingRequests[slot][plane] = 1;
}

} // namespace

void sceneUploadDecodedSlot(SceneContext* s, int32_t i, int32_t option) { uploadDecodedSlot(s, i, option); }

void sceneUploadDecodedBump(SceneContext* s, int32_t i) { uploadDecodedBump(s, i); }

void sceneClearSlotRequests(SceneContext* s)
{
    for (auto& pair : s->slotPendingRequests)
        pair[0] = pair[1] = 0;
}

void textureSlotDecode(SceneContext* s, int32_t i, int32_t options, int32_t makeCompanionCopy)
{
    TextureSlot& slot = s->textureSlots[i];
    int32_t w = 0, h = 0;
    uint8_t hasAlpha = 0;
    uint8_t* pixels = nullptr;
    // A J2K copy takes precedence and the PNG is dropped even if the J2K fails; the slot then
    // falls back to its average colour.
    if (slot.encodedJ2k != nullptr) {
        if (sceneImageHooks.decodeJ2k != nullptr)
            pixels = sceneImageHooks.decodeJ2k(slot.encodedJ2k, slot.encodedJ2kLength, 6, alphaByte(slot), &w, &h,
                                               &hasAlpha);
        freePtr(slot.encodedPng);
        slot.encodedPngLength = 0;
    } else if (slot.encodedPng != nullptr && sceneImageHooks.decodePng != nullptr) {
        pixels = sceneImageHooks.decodePng(slot.encodedPng, slot.encodedPngLength, 6, alphaByte(slot), &w, &h,
                                           &hasAlpha);
    }
    // The slot always ends with an image, so later steps need not handle a failed decode as a
    // special case.
    if (pixels == nullptr || w <= 0 || h <= 0) {
        std::free(pixels);
        char line[96];
        std::snprintf(line, sizeof line, "Texture slot %d does not decode: kept as its average colour", i);
        devLog(line);
        pixels = solidImage(slot.avgColour);
        w = h = 16;
        // Set to 1 so that the alpha byte of the average colour is kept rather than overwritten by
        // fillAlpha.
        hasAlpha = 1;
    }
    imageReduce(pixels, w, h, 4, options);
    freePtr(slot.remapped);
    // The remap is made here on the decode thread to spare the uploading one. A streamed slot
    // skips it, as its companion is made from the 512 x 512 copy.
    if ((slot.stateFlags & TEXTURE_OPTION_STREAM) == 0 && makeCompanionCopy != 0 &&
        (options & TEXTURE_OPTION_NO_COMPANION) == 0)
        slot.remapped = imageRemapColours(pixels, w, h, slot.remapParam, slot.remapMode);
    std::free(slot.pixels);
    slot.pixels = pixels;
    slot.hasAlpha = hasAlpha;
    slot.width = w;
    slot.height = h;
}

void bumpSlotDecode(SceneContext* s, int32_t i, int32_t options)
{
    TextureSlot& bump = s->bumpSlots[i];
    // Takes the bump out of use after a failure, so uploadDecodedBump passes over it.
    auto clear = [&] {
        bump.inUse = 0;
        bump.width = bump.height = 0;
        freePtr(bump.pixels);
        freeEncoded(bump);
        freePtr(bump.preparedNormals);
    };
    // Both sides have to be 32 or less to be dropped: 32 x 32 is, 64 x 32 goes on.
    if (bump.width <= 32 && bump.height <= 32) {
        clear();
        return;
    }
    uint8_t* heights = nullptr;
    // The packed form doesn't carry its size, so the slot's own width and height are the starting
    // values; a J2K decode overwrites them.
    int32_t w = bump.width, h = bump.height;
    if (bump.encodedJ2k != nullptr) {
        if (sceneImageHooks.decodeJ2kGray != nullptr)
            heights = sceneImageHooks.decodeJ2kGray(bump.encodedJ2k, bump.encodedJ2kLength, &w, &h);
        if (heights == nullptr || w <= 0 || h <= 0) {
            std::free(heights);
            clear();
            return;
        }
        // A J2K image with a side of 16 or less is replaced by flat zero heights, 16 x 16 = 256
        // bytes.
        if (w <= 16 || h <= 16) {
            std::free(heights);
            heights = static_cast<uint8_t*>(std::calloc(256, 1));
            w = h = 16;
        } else {
            imageReduce(heights, w, h, 1, options);
        }
        freePtr(bump.encodedPng);
        bump.encodedPngLength = 0;
    } else {
        PackedSection section;
        section.filter = PACK_FILTER_STRIDE1;
        // A negative length counts as 0, which also bounds the range copied into the section
        // below.
        section.storedSize = uint32_t(bump.encodedPngLength > 0 ? bump.encodedPngLength : 0);
        section.rawSize = uint32_t(int64_t(w) * h);
        if (bump.encodedPng != nullptr)
            section.data.assign(bump.encodedPng, bump.encodedPng + section.storedSize);
        std::vector<uint8_t> raw;
        // The unpacked size must equal width times height exactly, since later steps read that
        // many bytes from the heights.
        if (bump.encodedPng == nullptr || !unpackFiltered(section, raw) || raw.size() != size_t(int64_t(w) * h)) {
            clear();
            return;
        }
        // Copied out of the vector because the slot owns its heights as a malloc buffer.
        heights = copyBytes(raw.data(), int64_t(raw.size()));
        imageReduce(heights, w, h, 1, options);
    }
    std::free(bump.pixels);
    bump.pixels = heights;
    bump.width = w;
    bump.height = h;
    freePtr(bump.preparedNormals);
    // Prepared ahead for sceneUploadBumpSlot, which takes it over. A streamed bump gets none,
    // because its first upload is the reduced copy, of another size.
    if ((bump.stateFlags & TEXTURE_OPTION_STREAM) == 0 && sceneImageHooks.normalMapFromHeights != nullptr)
        bump.preparedNormals = sceneImageHooks.normalMapFromHeights(heights, w, h);
}

void sceneSlotDecodeThread(TextureDecodeJob* job)
{
    SceneContext* s = job->scene;
    const int32_t i = job->slot;
    // Guards against decoding a slot twice in one deferred load; a second run goes straight to
    // marking the job done.
    if (s->slotDecodeStarted[i] == 0) {
        s->slotDecodeStarted[i] = 1;
        TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse != 0) {
            textureSlotDecode(s, i, job->option, s->companionTextures);
            if (slot.hasAlpha == 0)
                fillAlpha(slot.pixels, slot.width, slot.height, alphaByte(slot));
        }
        if (s->bumpSlots[i].inUse != 0)
            bumpSlotDecode(s, i, job->option);
    }
    // The last write of the job: the release store makes the decoded images visible to
    // sceneUploadPendingTextures, which loads the state with acquire.
    job->state.store(DECODE_STATE_DONE, std::memory_order_release);
}

// Resets every job, so no decode thread of an earlier load may still be running on this scene.
// With holdBack the placeholders are in place, but no thread starts until the first call of
// sceneUploadPendingTextures.
void sceneBeginDeferredTextures(SceneContext* s, int32_t option, bool holdBack)
{
    s->deferredTextures = 1;
    s->textureDecodeOption = option;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureDecodeJob& job = s->textureDecodeJobs[i];
        TextureSlot& slot = s->textureSlots[i];
        s->slotDecodeStarted[i] = 0;
        // The colour slot decides: when it is unused no job is queued, not even for a bump in the
        // same slot.
        if (slot.inUse == 0) {
            job.state.store(-1, std::memory_order_relaxed);
            continue;
        }
        // The recorded size follows the placeholder until the decode writes the real one.
        slot.width = slot.height = 16;
        uint8_t* image = solidImage(slot.avgColour);
        setTexture(s, i, image, 16, 16, true);
        setTexture(s, i + SLOT_COMPANION, image, 16, 16, true);
        std::free(image);
        // 16 x 16 equal heights, so the surface stays flat until the real bump arrives.
        uint8_t flat[256];
        std::memset(flat, 255, sizeof flat);
        sceneUploadBumpSlot(s, i, flat, 16, 16);
        job.slot = i;
        job.scene = s;
        job.state.store(0, std::memory_order_relaxed);
    }
    s->runningDecodeThreads = 0;
    const int32_t processors = devProcessorCount();
    // One processor is left for the calling thread, with at least one decode thread: 8 processors
    // give 7, and 1 gives 1.
    s->maxDecodeThreads = processors - 1 < 1 ? 1 : processors - 1;
    if (!holdBack)
        sceneUploadPendingTextures(s);
}

// Returns false only when no deferred load is active; the call that finishes the load still
// returns true.
bool sceneUploadPendingTextures(SceneContext* s)
{
    if (s->deferredTextures == 0)
        return false;
    // Counted afresh from the job states on each call, so threads don't have to report their end
    // to a shared counter.
    s->runningDecodeThreads = 0;
    bool waiting = false;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureDecodeJob& job = s->textureDecodeJobs[i];
        const int32_t state = job.state.load(std::memory_order_acquire);
        if (state == DECODE_STATE_DONE) {
            uploadDecodedSlot(s, i, job.option);
            // Set to -1 so that the slot is uploaded only once.
            job.state.store(-1, std::memory_order_relaxed);
        } else if (state == 1) {
            ++s->runningDecodeThreads;
        } else if (state == 0) {
            waiting = true;
        }
    }
    // Starts the largest encoded images first: sizes 100, 900 and 0 start in the order 900, 100,
    // 0.
    while (waiting && s->runningDecodeThreads < s->maxDecodeThreads) {
        int32_t best = -1, bestSize = 0;
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            if (s->textureDecodeJobs[i].state.load(std::memory_order_relaxed) != 0)
                continue;
            const int32_t size = encodedSize(s->textureSlots[i]);
            // The best < 0 test lets a slot with no encoded data be chosen as well; its job still
            // has to run so that the load can end.
            if (best < 0 || size > bestSize) {
                best = i;
                bestSize = size;
            }
        }
        if (best < 0)
            break;
        TextureDecodeJob& job = s->textureDecodeJobs[best];
        job.slot = best;
        job.scene = s;
        job.option = s->textureDecodeOption;
        // Set before the start, as the thread, or the fallback on this thread, may store
        // DECODE_STATE_DONE at once and a later write would lose it.
        job.state.store(1, std::memory_order_relaxed);
        ++s->runningDecodeThreads;
        startDecodeThread(&job);
    }
    if (s->runningDecodeThreads > 0)
        return true;
    // A thread that could not start decoded on this thread: its slot waits for the next step.
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
        if (s->textureDecodeJobs[i].state.load(std::memory_order_acquire) == DECODE_STATE_DONE)
            return true;
    if (s->keepTexturePixels == 0) {
        sceneReleaseLoadCopies(s);
        for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
            // Bit 1 records that pixels are not kept, so a streamed slot frees them again after
            // each raise.
            if (s->textureSlots[i].inUse != 0)
                s->textureSlots[i].stateFlags = int16_t(s->textureSlots[i].stateFlags | 2);
            if (s->bumpSlots[i].inUse != 0)
                s->bumpSlots[i].stateFlags = int16_t(s->bumpSlots[i].stateFlags | 2);
        }
    }
    s->deferredTextures = 0;
    return true;
}

// Uploads the bump textures of one slot: normals, and where the scene uses them the emittance,
// blurred height and horizon maps. The heights are only read and remain the caller's.
void sceneUploadBumpSlot(SceneContext* s, int32_t i, const uint8_t* heights, int32_t w, int32_t h)
{
    if (s->bumpMapsEnabled == 0 || i < 0 || i >= SCENE_TEXTURE_SLOTS)
        return;
    TextureSlot& bump = s->bumpSlots[i];
    // Ownership moves to this call, which frees the map at its end. A prepared map must match w
    // and h, so a caller that passes another size has to free it first, as uploadDecodedBump does
    // for the reduced copy.
    uint8_t* normals = bump.preparedNormals;
    bump.preparedNormals = nullptr;
    if (normals == nullptr && heights != nullptr && w > 0 && h > 0 && sceneImageHooks.normalMapFromHeights != nullptr)
        normals = sceneImageHooks.normalMapFromHeights(heights, w, h);
    sceneReleaseTexture(s, i + SLOT_BUMP_NORMALS);
    setTexture(s, i + SLOT_BUMP_NORMALS, normals, w, h, true);
    const TextureSlot& colour = s->textureSlots[i];
    // Needs normals and the colour pixels together, and is made only for scenes with plants.
    if (s->emittanceEnabled != 0 && s->plantCount > 0 && normals != nullptr) {
        uint8_t* lit = bumpEmittanceMap(colour.pixels, colour.width, colour.height, normals, w, h, s->sunDirection,
                                        s->sceneColour);
        // With no result, the previous emittance texture stays in place.
        if (lit != nullptr) {
            sceneReleaseTexture(s, i + SLOT_EMITTANCE);
            // The lit map has the size of the colour image, not of the bump.
            setTexture(s, i + SLOT_EMITTANCE, lit, colour.width, colour.height, true);
        }
        std::free(lit);
    }
    // With vertexFormatExtra at 0 the scene keeps no height and horizon textures, so leftovers are
    // released.
    if (s->vertexFormatExtra == 0) {
        sceneReleaseTexture(s, i + SLOT_BUMP_HEIGHT);
        sceneReleaseTexture(s, i + SLOT_BUMP_HORIZON);
    } else if (normals != nullptr && heights != nullptr) {
        uint8_t* flat = bumpBlurredHeightMap(heights, w, h);
        setTexture(s, i + SLOT_BUMP_HEIGHT, flat, w, h, true);
        std::free(flat);
        uint8_t* horizon = bumpHorizonMap(heights, w, h);
        setTexture(s, i + SLOT_BUMP_HORIZON, horizon, w, h, true);
        std::free(horizon);
    }
    std::free(normals);
}

void sceneSetBumpDetail(SceneContext* s, int32_t i, int32_t mode)
{
    if (i < 0 || i >= SCENE_TEXTURE_SLOTS)
        return;
    TextureSlot& bump = s->bumpSlots[i];
    if ((bump.stateFlags & TEXTURE_OPTION_STREAM) == 0)
        return;
    // Without the copy to upload the device keeps what it has.
    if (mode == 0) {
        // The level changes only along with an upload, so fullDetail keeps matching what is shown.
        if (bump.fullDetail == 1 && bump.lowDetail != nullptr) {
            sceneUploadBumpSlot(s, i, bump.lowDetail, 512, 512);
            bump.fullDetail = 0;
        }
        return;
    }
    if (mode == 666 && bump.fullDetail == 0) {
        if (bump.lowDetail != nullptr)
            sceneUploadBumpSlot(s, i, bump.lowDetail, 512, 512);
        return;
    }
    if (mode != 1 && mode != 666)
        return;
    // Without its full heights (a decode that gave none) a bump at the reduced copy stays there, so
    // a later raise decodes again.
    if (bump.fullDetail == 0 && bump.pixels == nullptr)
        return;
    // Mode 1 on a bump already at full detail uploads nothing, while 666 sends the heights again
    // if they are still in memory.
    if (!(mode == 1 && bump.fullDetail == 1) && bump.pixels != nullptr)
        sceneUploadBumpSlot(s, i, bump.pixels, bump.width, bump.height);
    // Bit 1 means the heights are not kept after use; the aux entry may share the buffer and is
    // cleared with it.
    if ((bump.stateFlags & 2) != 0) {
        freePtr(bump.pixels);
        s->bumpSlotAux[i] = nullptr;
    }
    bump.fullDetail = 1;
}

// Frees both the memory and the device textures of a colour slot; its bump is handled separately
// by sceneFreeBumpSlot. Calling it on an unused slot changes nothing.
void sceneFreeTextureSlot(SceneContext* s, int32_t i)
{
    TextureSlot& slot = s->textureSlots[i];
    if (slot.inUse != 0) {
        freeEncoded(slot);
        // Freed whatever the swap mode: a slot out of use has nothing left that would give them back.
        freePtr(slot.pixels);
        freePtr(slot.lowDetail);
        s->textureSlotAux[i] = nullptr;
        slot.remapReady = 0;
        freePtr(slot.remapped);
        releaseColourTextures(s, i);
    }
    slot.inUse = 0;
}

void sceneFreeBumpSlot(SceneContext* s, int32_t i)
{
    TextureSlot& bump = s->bumpSlots[i];
    if (bump.inUse != 0) {
        freePtr(bump.pixels);
        freePtr(bump.lowDetail);
        freeEncoded(bump);
        s->bumpSlotAux[i] = nullptr;
        releaseBumpTextures(s, i);
    }
    bump.inUse = 0;
}

// Empties the memory of a colour slot and its bump, but leaves both inUse marks and the device
// textures, so the slot keeps being drawn. Unlike sceneFreeTextureSlot it also clears the flags,
// which ends streaming for the slot.
void sceneFreeSlotData(SceneContext* s, int32_t i)
{
    TextureSlot& slot = s->textureSlots[i];
    if (slot.inUse == 0)
        return;
    TextureSlot& bump = s->bumpSlots[i];
    slot.stateFlags = 0;
    bump.stateFlags = 0;
    freeEncoded(slot);
    freePtr(slot.pixels);
    freePtr(slot.lowDetail);
    slot.remapReady = 0;
    freePtr(slot.remapped);
    s->textureSlotAux[i] = nullptr;
    freePtr(bump.lowDetail);
    freePtr(bump.pixels);
    freeEncoded(bump);
    s->bumpSlotAux[i] = nullptr;
}

void sceneReleaseSlotCopies(SceneContext* s, int32_t i)
{
    TextureSlot& slot = s->textureSlots[i];
    // A streamed slot needs its encoded copy to get full detail back after its pixels are freed.
    if ((slot.stateFlags & TEXTURE_OPTION_STREAM) == 0)
        freeEncoded(slot);
    slot.remapReady = 0;
    freePtr(slot.remapped);
    // Here bit 1 is required as well, unlike in sceneReleaseLoadCopies, so a slot marked to keep
    // its pixels does so.
    if (s->textureSwapMode == 0 && (slot.stateFlags & 2) != 0) {
        freePtr(slot.pixels);
        s->textureSlotAux[i] = nullptr;
    }
    releaseBumpLoadCopies(s, i);
}

// Run at the end of a load, and repeated by later steps for secondary scenes. Streamed slots lose
// their full pixels in swap mode 0 but keep the encoded data for the next raise.
void sceneReleaseLoadCopies(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse == 0)
            continue;
        if ((slot.stateFlags & TEXTURE_OPTION_STREAM) == 0)
            freeEncoded(slot);
        slot.remapReady = 0;
        freePtr(slot.remapped);
        if (s->textureSwapMode == 0) {
            freePtr(slot.pixels);
            s->textureSlotAux[i] = nullptr;
        }
        releaseBumpLoadCopies(s, i);
    }
    markUnderwater(s);
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        sceneReleaseMesh(s->worldObjectsAltA[i]);
}

// Drops encoded data and remaps but leaves the pixels, so the device textures can still be rebuilt
// from memory.
void sceneFreeEncodedTextures(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse != 0 && (slot.stateFlags & TEXTURE_OPTION_STREAM) == 0) {
            freeEncoded(slot);
            slot.remapReady = 0;
            freePtr(slot.remapped);
        }
        TextureSlot& bump = s->bumpSlots[i];
        if (bump.inUse != 0 && (bump.stateFlags & TEXTURE_OPTION_STREAM) == 0)
            freeEncoded(bump);
    }
    markUnderwater(s);
}

// Gives an unused bump slot flat zero heights, 16 x 16 = 256 bytes, and uploads them at once. A
// bump already in use is left alone.
void sceneMakeBumpPlaceholder(SceneContext* s, int32_t i)
{
    TextureSlot& bump = s->bumpSlots[i];
    if (bump.inUse != 0)
        return;
    std::free(bump.pixels);
    bump.pixels = static_cast<uint8_t*>(std::calloc(256, 1));
    bump.width = bump.height = 16;
    freeEncoded(bump);
    bump.inUse = 1;
    sceneUploadBumpSlot(s, i, bump.pixels, 16, 16);
}

void sceneFillBumpPlaceholders(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i)
        if (s->textureSlots[i].inUse != 0 && s->bumpSlots[i].inUse == 0)
            sceneMakeBumpPlaceholder(s, i);
}

// The heights are copied, so the caller keeps its buffer. It must not be the slot's own pixels,
// which are freed before the copy. The upload waits for refreshRequests.
void sceneSetBumpHeights(SceneContext* s, int32_t i, const uint8_t* heights, int32_t w, int32_t h)
{
    if (i < 0 || i >= SCENE_TEXTURE_SLOTS || heights == nullptr || w <= 0 || h <= 0)
        return;
    TextureSlot& bump = s->bumpSlots[i];
    if (bump.inUse != 0) {
        freePtr(bump.pixels);
        freeEncoded(bump);
    }
    bump.inUse = 1;
    bump.pixels = copyBytes(heights, int64_t(w) * h);
    bump.width = w;
    bump.height = h;
    s->slotPendingRequests[i][1] = 1;
}

// Replaces the slot's image with a copy of four bytes per pixel and resets its alpha and remap
// settings. As with bumps, the source must not be the slot's own buffer.
void sceneSetTexturePixels(SceneContext* s, int32_t i, const uint8_t* pixels, int32_t w, int32_t h)
{
    if (i < 0 || i >= SCENE_TEXTURE_SLOTS || pixels == nullptr || w <= 0 || h <= 0)
        return;
    TextureSlot& slot = s->textureSlots[i];
    if (slot.inUse != 0) {
        freePtr(slot.pixels);
        freePtr(slot.lowDetail);
        freeEncoded(slot);
    }
    slot.inUse = 1;
    slot.hasAlpha = 1;
    slot.alphaPercent = 100;
    slot.remapMode = 0;
    slot.remapParam = 0;
    slot.width = w;
    slot.height = h;
    slot.pixels = copyBytes(pixels, int64_t(w) * h * 4);
    // Cleared because it may still point at the pixels just freed.
    s->textureSlotAux[i] = nullptr;
    // The PNG copy only when an encoder exists; the copy is made at its exact size.
    if (sceneImageHooks.encodePng != nullptr) {
        int32_t length = 0;
        uint8_t* png = sceneImageHooks.encodePng(slot.pixels, w, h, 0, &length);
        if (png != nullptr && length > 0) {
            slot.encodedPng = copyBytes(png, length);
            slot.encodedPngLength = slot.encodedPng != nullptr ? length : 0;
            slot.encodedKind = 1;
        }
        std::free(png);
    }
    s->slotPendingRequests[i][0] = 1;
}

void sceneMakeWhiteSlot(SceneContext* s, int32_t i, int32_t size)
{
    if (s == nullptr || i < 0 || i >= SCENE_TEXTURE_SLOTS || size <= 0)
        return;
    const std::vector<uint8_t> white(size_t(size) * size * 4, 255);
    sceneSetTexturePixels(s, i, white.data(), size, size);
    // Set back after sceneSetTexturePixels, which marks each image it takes as having alpha.
    s->textureSlots[i].hasAlpha = 0;
    // The queued upload is cancelled because the slot is uploaded directly below; without a device
    // neither happens.
    s->slotPendingRequests[i][0] = 0;
    if (s->device != nullptr)
        imgRefreshTexture(s, i);
}

void imgRefreshTexture(SceneContext* s, int32_t i)
{
    if (i < 0 || i >= SCENE_TEXTURE_SLOTS)
        return;
    const TextureSlot& slot = s->textureSlots[i];
    // Tested before the releases, so a slot without pixels keeps its present texture.
    if (slot.pixels == nullptr)
        return;
    sceneReleaseTexture(s, i);
    sceneReleaseTexture(s, i + SLOT_COMPANION);
    setTexture(s, i, slot.pixels, slot.width, slot.height, true);
    makeCompanion(s, i, slot.pixels, slot.width, slot.height);
}

// Slots come first, then lightmaps, then the plant step, which has to follow because the slot
// reload releases the emittance textures.
void sceneRebuildSlotTextures(SceneContext* s)
{
    if (s->device != nullptr)
        devSetState(*s->device, 7, 15);
    sceneReloadDeviceTextures(s);
    if (s->worldDataFlag != 0 && s->device != nullptr) {
        sceneCreateDefaultLightmaps(s);
        sceneUploadObjectLightmaps(s);
    }
    // The plant-lit (emittance) textures went with their slots above; only the plant step makes
    // them again, with the plant shadow textures.
    sceneUploadPlantShadowTextures(s);
}

// Works from the pixels in memory; for a null buffer setTexture uploads nothing. Bumps follow in a
// second pass, after the colour textures are in place.
void sceneReloadDeviceTextures(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        const TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse != 0) {
            releaseColourTextures(s, i);
            setTexture(s, i, slot.pixels, slot.width, slot.height, true);
            if (s->companionTextures != 0)
                makeCompanion(s, i, slot.pixels, slot.width, slot.height);
        }
        if (s->bumpSlots[i].inUse != 0)
            releaseBumpTextures(s, i);
    }
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        TextureSlot& bump = s->bumpSlots[i];
        if (bump.inUse != 0)
            sceneUploadBumpSlot(s, i, bump.pixels, bump.width, bump.height);
    }
}

// Stops at the first unused slot: with 0, 1, 2 and 5 in use the result is 3.
int32_t sceneCountLeadingTextureSlots(SceneContext* s)
{
    int32_t n = 0;
    while (n < SCENE_TEXTURE_SLOTS && s->textureSlots[n].inUse != 0)
        ++n;
    return n;
}

bool stepDeferredTextureUploads()
{
    textureUploadBusy.store(false);
    bool did = false;
    if (sceneUploadPendingTextures(&mainScene)) {
        textureUploadBusy.store(true);
        did = true;
        // A short pause gives the decode threads time to run when the caller steps in a tight
        // loop.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (sceneTextureHooks.secondaryScene == nullptr)
        return did;
    for (int32_t k = 0; k < SECONDARY_TABLE_SIZE; ++k) {
        SecondaryTextureScene entry{};
        if (!sceneTextureHooks.secondaryScene(k, &entry) || entry.scene == nullptr || entry.suspended[0] != 0 ||
            entry.suspended[1] != 0)
            continue;
        // A secondary scene with no deferred load left gets its load copies released instead,
        // unless the scene or its entry asks to keep them.
        withSecondaryStores(entry, [&](SceneContext* scene) {
            if (sceneUploadPendingTextures(scene))
                did = true;
            else if (scene->keepTexturePixels == 0 && entry.keepLoadCopies == 0)
                sceneReleaseLoadCopies(scene);
        });
    }
    return did;
}

void applyPendingTextureSlots()
{
    if (sceneTextureHooks.applyImageLoads != nullptr)
        sceneTextureHooks.applyImageLoads();
    // The exchange reads and clears in one step, so a request set from another thread is handled
    // once and not lost between the two.
    const int32_t request = textureSlotToolRequest.exchange(-1);
    if (request == -666 && sceneTextureHooks.compactSlots != nullptr)
        sceneTextureHooks.compactSlots(&mainScene);
    else if (request >= 0 && sceneTextureHooks.mergeDuplicates != nullptr)
        sceneTextureHooks.mergeDuplicates(&mainScene, request);
    if (sceneTextureHooks.secondaryScene != nullptr) {
        for (int32_t k = 0; k < SECONDARY_TABLE_SIZE; ++k) {
            SecondaryTextureScene entry{};
            if (sceneTextureHooks.secondaryScene(k, &entry) && entry.scene != nullptr)
                withSecondaryStores(entry, refreshRequests);
        }
        // Index -1 asks for the current secondary scene, which is refreshed in addition to the
        // table entries.
        SecondaryTextureScene current{};
        if (sceneTextureHooks.secondaryScene(-1, &current) && current.scene != nullptr)
            withSecondaryStores(current, refreshRequests);
    }
    // The main scene comes last, when the device is back on the main stores.
    refreshRequests(&mainScene);
}

// Applies one scene's requests at once. A secondary scene is handled only when it is the current
// one, because its stores come from that entry; otherwise its requests stay pending.
void sceneApplySlotRequests(SceneContext* s)
{
    if (s == nullptr) return;
    if (s == &mainScene) {
        refreshRequests(s);
        return;
    }
    SecondaryTextureScene current{};
    if (sceneTextureHooks.secondaryScene != nullptr && sceneTextureHooks.secondaryScene(-1, &current) && current.scene == s)
        withSecondaryStores(current, refreshRequests);
}

// Connects the pixel access and the two per-frame steps to their hooks. The lambda is there to
// turn the bool result into the int32_t the hook returns.
void sceneInstallTextureHooks()
{
    texturePixelHooks.plane = texturePlane;
    texturePixelHooks.requestUpload = requestPlaneUpload;
    frameHooks.stepDeferredTextureUploads = [] { return int32_t(stepDeferredTextureUploads()); };
    frameHooks.applyPendingTextureSlots = applyPendingTextureSlots;
}
