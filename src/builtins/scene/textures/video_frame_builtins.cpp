// The video frame built-ins: frame videos loaded into 32 slots and their frames copied, uploaded,
// blended or warped into texture slots of the texture scene. A frame not yet cached is decoded on a
// worker (the first of a load on the calling thread) and arrives through the slot's upload request.
// Video slots (0 .. 31) and texture slots (0 .. 447, a size above 0, device texture present) are
// checked; a frame that does not decode leaves the slot's pixels.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/frame_rows.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/textures/texture_scene.h"

#include "builtins/runtime/maths/script_matrix.h"
#include "device/textures/texture_slots.h"
#include "gui/images/frame_video.h"
#include "gui/images/gif_codec.h"
#include "foundation/streams/file_note.h"
#include "gui/images/image_file.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/quad_warp.h"
#include "player/data_folders.h"
#include "player/frame/frame_present.h"
#include "render/drawing/draw_device.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"
#include "scene/textures/texture_slot.h"
#include "script/script_records.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

// Script calls check the video and texture slot, then take a frame from the video's cache or have
// it decoded, and write it into the slot's pixels. A cache holds frames of one size only, so
// asking for another size flushes it. Workers are tracked by a running flag and a record of what
// they were started for; the code waits on matching workers before it re-keys a cache or writes a
// slot. The pixels then go out through the upload hook at once or through the slot's pending
// request. The helpers at the end serve slots, files and corner arguments in general.
GifAnimation* gifSlots[GIF_SLOTS] = {};
int64_t videoFrameWorkersStarted = 0;

namespace {

using Args = ScriptVariable*;

// What each worker flag was last started for (written on the requesting thread only).
struct WorkerUse {
    // An entry is not cleared when its worker ends, so it means something only while the worker's
    // flag reads running. Workers that only fill the cache keep slot -1 and a null scene.
    int32_t video = -1, frame = -1, slot = -1;
    SceneContext* scene = nullptr;
};
WorkerUse workerUses[VIDEO_WORKERS];

bool workerRunning(int32_t w) { return videoWorkerFlags[w].load(std::memory_order_acquire) == 1; }

// Polls every 100 microseconds until no running worker matches, and returns after five seconds at
// the latest.
template <typename Match>
void waitWorkers(Match match) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
        bool busy = false;
        for (int32_t w = 0; w < VIDEO_WORKERS && !busy; ++w) busy = workerRunning(w) && match(workerUses[w]);
        if (!busy || std::chrono::steady_clock::now() > deadline) return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// The slot is not compared: a frame already being decoded for one slot starts no second worker for
// another.
bool frameInFlight(int32_t video, int32_t frame) {
    for (int32_t w = 0; w < VIDEO_WORKERS; ++w)
        if (workerRunning(w) && workerUses[w].video == video && workerUses[w].frame == frame) return true;
    return false;
}

bool videoLoaded(int32_t nv) {
    // A frame count of 0 marks an empty video slot, so a loaded video always gives a divisor above
    // 0 for the frame arithmetic below.
    return nv >= 0 && nv < VIDEO_SLOTS && videoSlots[nv].frameCount.load(std::memory_order_acquire) > 0;
}

// (n + 100 f) mod f wherever that is defined, floored in 64 bits below it.
int32_t wrapFrame(int64_t n, int32_t f) { return int32_t(((n % f) + f) % f); }
// n mod f with the sign of n; frame 0 for a negative remainder.
int32_t mapFrame(int32_t n, int32_t f) { return std::max(n % f, 0); }

enum class Probe { Hit, Miss };

// Looks frame k up under the key (w, h), flushing and re-keying the cache (after the video's workers
// finish) when the key differs. On a hit *pixels points at the cached frame.
Probe probeCache(int32_t nv, int32_t k, int32_t w, int32_t h, const uint8_t** pixels) {
    VideoFrameCache& cache = videoFrameCaches[nv];
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        if (cache.keyWidth == w && cache.keyHeight == h) {
            *pixels = k < VIDEO_CACHE_FRAMES ? cache.frames[k] : nullptr;
            // Frames numbered VIDEO_CACHE_FRAMES or above have no cache entry, so they miss on
            // every call and are decoded again.
            return *pixels != nullptr ? Probe::Hit : Probe::Miss;
        }
    }
    // The cache lock is released by now, so workers still storing a frame can take it and finish.
    // The flush must follow the wait, and it drops every frame of the old size: two slots of
    // different sizes that play one video in turn flush its cache on each change.
    frameVideoWorkersWait(nv);
    imgVideoCacheFlush(nv, w, h);
    *pixels = nullptr;
    return Probe::Miss;
}

// Does not compare the cache key, so the caller must have set the wanted size through probeCache
// first.
bool cached(int32_t nv, int32_t k) {
    VideoFrameCache& cache = videoFrameCaches[nv];
    std::lock_guard<std::mutex> guard(cache.lock);
    return k < VIDEO_CACHE_FRAMES && cache.frames[k] != nullptr;
}

// Frame k decoded now at the video's own size (no pixels when it does not decode).
ImageRecord decodeFrame(int32_t nv, int32_t k) {
    ImageRecord image;
    const uint8_t* block;
    size_t available;
    if (imgVideoFrameBlock(nv, k, &block, &available)) imgDecodeJ2kBlock(block, available, &image, 0);
    // Grey or empty images are turned into an empty record here, so callers need to test only the
    // pixels. They own the block and must free it.
    if (image.pixels != nullptr && (image.isGrey || image.width <= 0 || image.height <= 0)) {
        std::free(image.pixels);
        image = ImageRecord{};
    }
    return image;
}

// Frame k resampled to w x h (a new block) or null.
uint8_t* decodeFitted(int32_t nv, int32_t k, int32_t w, int32_t h) {
    ImageRecord image = decodeFrame(nv, k);
    uint8_t* fitted = imgResampleFrame(image, w, h);
    // The fitted frame is a block of its own, so the decoded one is freed whether or not
    // resampling worked.
    std::free(image.pixels);
    return fitted;
}

// Copies a w x h frame into the slot's pixels; false when they cannot be had.
bool showFrame(SceneContext* scene, int32_t ntex, TextureSlot& slot, const uint8_t* frame) {
    // Workers started for this slot are waited for first, so that an earlier request does not land
    // on top of the newer frame.
    frameSlotWorkersWait(scene, ntex);
    uint8_t* pixels = frameSlotPixels(slot);
    if (pixels == nullptr) return false;
    // The frame must already have the slot's size, since the byte count comes from the slot and
    // not from the frame.
    std::memcpy(pixels, frame, size_t(slot.width) * size_t(slot.height) * 4);
    return true;
}

// Keeps the w x h frame as cached frame k, or frees it when the cache does not take it.
void keepOrFree(int32_t nv, int32_t k, int32_t w, int32_t h, uint32_t generation, uint8_t* frame) {
    if (!imgVideoCacheStore(nv, k, w, h, generation, frame)) std::free(frame);
}

// One worker for frame k at a time.
void dispatch(void (*body)(VideoFrameJob*), int32_t nv, int32_t k, SceneContext* scene, int32_t ntex,
              int32_t filterKind, int32_t bandX, int32_t bandY) {
    if (frameInFlight(nv, k)) return;
    VideoFrameJob job{};
    // A frame without a data block ends here, before a worker is asked for.
    if (!imgVideoFrameBlock(nv, k, &job.block, &job.blockAvailable)) return;
    job.filterKind = filterKind;
    job.video = nv;
    job.frame = k;
    job.slot = ntex;
    job.worker = -1;
    job.bandX = bandX;
    job.bandY = bandY;
    job.scene = scene;
    // Read before the decode begins, as in the decodes done on the calling thread, so the store is
    // given the generation that held when the frame was requested.
    job.generation = imgVideoCacheGeneration(nv);
    const int32_t w = imgRequestFrameWorker(body, job);
    // No worker could be had. The request is dropped without a record, and the frame is decoded
    // only if a later call asks for it again.
    if (w < 0) return;
    workerUses[w] = WorkerUse{nv, k, ntex, scene};
    ++videoFrameWorkersStarted;
}

// The common checks: a loaded video and a usable texture slot of the texture scene.
struct VideoTarget {
    SceneContext* scene = nullptr;
    TextureSlot* slot = nullptr;
    int32_t frames = 0;
};
// On success the slot is not null and frames is above 0, so callers divide by it unchecked. On
// failure t may be partly filled and must not be used.
bool target(int32_t nv, int32_t ntex, VideoTarget& t) {
    if (!videoLoaded(nv)) return false;
    t.scene = textureSceneNow();
    t.slot = frameTextureSlot(t.scene, ntex);
    t.frames = videoSlots[nv].frameCount.load(std::memory_order_acquire);
    return t.slot != nullptr;
}

int32_t YUB_MSABI loadVideo(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue;
    // A slot that already holds a video is refused, so a script has to free it before loading
    // another one.
    if (nv < 0 || nv >= VIDEO_SLOTS || videoSlots[nv].frameCount.load(std::memory_order_acquire) != 0) return -1;
    const char* name = scriptTextOf(a[1]);
    std::vector<uint8_t> bytes;
    if (name == nullptr) return -1;
    if (!frameFileBytes(name, bytes)) {
        noteUnreadableFile("loadVideo", name, "no such file, or it cannot be read");
        return -1;
    }
    if (!imgVideoLoadMemory(nv, bytes.data(), bytes.size())) {
        noteUnreadableFile("loadVideo", name, imageRefusal());
        return -1;
    }
    return videoSlots[nv].frameCount.load(std::memory_order_acquire);
}

int32_t YUB_MSABI nbFramesVideo(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue;
    if (nv < 0 || nv >= VIDEO_SLOTS) return -1;
    // An empty slot answers 0, while a number outside the slots answers -1.
    return videoSlots[nv].frameCount.load(std::memory_order_acquire);
}

// Tries the cache first, then decodes: the first miss of the plain form on the calling thread, all
// others on a worker. Direct uploads a cached frame at once, while the plain form leaves that to
// the slot's request. Once the target checks pass the answer is 0, even when no frame could be
// shown.
template <bool Direct>
int32_t YUB_MSABI frameVideo(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue, ntex = a[1].intValue;
    VideoTarget t;
    if (!target(nv, ntex, t)) return -1;
    const int32_t k = wrapFrame(a[2].intValue, t.frames);
    const int32_t w = t.slot->width, h = t.slot->height;
    const uint8_t* hit = nullptr;
    if (probeCache(nv, k, w, h, &hit) == Probe::Hit) {
        if (showFrame(t.scene, ntex, *t.slot, hit)) {
            if (Direct)
                frameUploadHook(t.scene, ntex, false);
            else
                frameRaiseRequest(t.scene, ntex, false);
        }
        return 0;
    }
    VideoSlot& video = videoSlots[nv];
    // The exchange lets just one caller see the first use. It comes after the cache test, so
    // frames served from the cache, such as precalculated ones, do not use it up.
    const bool first = video.firstUse.exchange(1) == 0;
    if (first && !Direct) {
        const uint32_t generation = imgVideoCacheGeneration(nv);
        uint8_t* fitted = decodeFitted(nv, k, w, h);
        if (fitted != nullptr) {
            // Shown before keepOrFree, which may free the block.
            if (showFrame(t.scene, ntex, *t.slot, fitted)) frameRaiseRequest(t.scene, ntex, false);
            keepOrFree(nv, k, w, h, generation, fitted);
        }
        return 0;
    }
    if (first) {
        frameSlotWorkersWait(t.scene, ntex);
        if (uint8_t* pixels = frameSlotPixels(*t.slot)) {
            // The direct form does not wait for its first decode: the slot is cleared to zero and
            // uploaded, and the worker started below brings the frame.
            std::memset(pixels, 0, size_t(w) * size_t(h) * 4);
            frameUploadHook(t.scene, ntex, true);
        }
    }
    dispatch(imgResampleFrameThread, nv, k, t.scene, ntex, 0, 0, 0);
    return 0;
}

// Frame k at the slot's size: the cached one, else decoded (resampled when its size differs) and
// cached when the cache takes it; *owned is the caller's to free when the cache did not.
const uint8_t* slotSizedFrame(int32_t nv, int32_t k, int32_t w, int32_t h, uint8_t** owned) {
    *owned = nullptr;
    const uint8_t* hit = nullptr;
    if (probeCache(nv, k, w, h, &hit) == Probe::Hit) return hit;
    const uint32_t generation = imgVideoCacheGeneration(nv);
    ImageRecord image = decodeFrame(nv, k);
    uint8_t* frame = nullptr;
    // A frame that already has the wanted size is used as decoded, and its block passes on to
    // frame. Otherwise the resampled copy takes its place and the decoded block is freed.
    if (image.width == w && image.height == h) {
        frame = image.pixels;
    } else {
        frame = imgResampleFrame(image, w, h);
        std::free(image.pixels);
    }
    if (frame == nullptr) return nullptr;
    // Either the cache owns the block and *owned stays null, or the caller gets it to free. The
    // returned pointer is readable in both cases.
    if (!imgVideoCacheStore(nv, k, w, h, generation, frame)) *owned = frame;
    return frame;
}

// The fraction is cut off, not rounded, before clamping: 254.9 gives 254, and -3.0 gives 0.
uint8_t byteOf(float v) { return uint8_t(std::clamp(int32_t(v), 0, 255)); }

// Every byte moved from a toward b by t.
void blendBytes(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t n, float t) {
    // With a = 100, b = 200 and t = 0.25 the result is 100 * 0.25 + 100 = 125.
    for (size_t i = 0; i < n; ++i) out[i] = byteOf((float(b[i]) - float(a[i])) * t + float(a[i]));
}

// Pixels holding a signed x in byte 0 and a 16-bit y in bytes 2 (high) and 1 (low).
void blend8x16y(uint8_t* out, const uint8_t* a, const uint8_t* b, size_t pixels, float t) {
    for (size_t i = 0; i < pixels; ++i, a += 4, b += 4, out += 4) {
        const float xa = 2.0f * float(a[0]) / 255.0f - 1.0f, xb = 2.0f * float(b[0]) / 255.0f - 1.0f;
        // Byte 2 counts whole steps and byte 1 parts of 255 of a step. Bytes 127 and 128 give
        // 127.502 / 127.5 - 1, which is just above 0, the middle of the range -1 to 1.
        const float ya = (float(a[2]) + float(a[1]) / 255.0f) / 127.5f - 1.0f;
        const float yb = (float(b[2]) + float(b[1]) / 255.0f) / 127.5f - 1.0f;
        const float x = xa + (xb - xa) * t;
        const float y = (ya + (yb - ya) * t + 1.0f) * 127.5f;
        const float raised = y <= 0.0f ? y + 1.0f : y;
        out[0] = byteOf((x + 1.0f) * 127.5f);
        out[2] = byteOf(y);
        // The low byte holds the fraction left after the high byte: y = 100.5 stores 100 in byte 2
        // and int(0.5 * 255) = 127 in byte 1.
        out[1] = byteOf((raised - float(int32_t(y))) * 255.0f);
        out[3] = 255;
    }
}

// The Normals form joins the two bytes of y before mixing. Blended byte by byte, a step that
// carries from the low byte into the high one would give values far from both frames.
template <bool Normals>
int32_t YUB_MSABI frameVideoInterpolate(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue, ntex = a[1].intValue;
    const float time = a[2].floatValue;
    VideoTarget t;
    if (std::isnan(time) || !target(nv, ntex, t)) return -1;
    // Time is split into a whole frame and a weight, with floor so that negative times run
    // backwards. For 10 frames and time -0.25, whole is -1, m becomes 9, the pair is frames 9 and
    // 0, and the weight is 0.75.
    const double whole = std::floor(double(time));
    double m = std::fmod(whole, double(t.frames));
    if (m < 0) m += t.frames;
    const int32_t k = std::clamp(int32_t(m), 0, t.frames - 1), k2 = (k + 1) % t.frames;
    const float weight = std::clamp(float(double(time) - whole), 0.0f, 1.0f);
    const int32_t w = t.slot->width, h = t.slot->height;
    uint8_t *ownedA, *ownedB;
    const uint8_t* A = slotSizedFrame(nv, k, w, h, &ownedA);
    // Asks for the same size as the call before, so the cache is not re-keyed between the two and
    // a cached A stays valid.
    const uint8_t* B = A != nullptr ? slotSizedFrame(nv, k2, w, h, &ownedB) : nullptr;
    if (A != nullptr && B != nullptr) {
        frameSlotWorkersWait(t.scene, ntex);
        if (uint8_t* pixels = frameSlotPixels(*t.slot)) {
            const size_t n = size_t(w) * size_t(h);
            if (Normals)
                blend8x16y(pixels, A, B, n, weight);
            else
                blendBytes(pixels, A, B, n * 4, weight);
            frameUploadHook(t.scene, ntex, false);
        }
    }
    std::free(ownedA);
    // ownedB is set only by the second call, which runs only when A was found; otherwise it holds
    // no value and must not be freed.
    if (A != nullptr) std::free(ownedB);
    return 0;
}

template <bool Fractions>
int32_t YUB_MSABI frameVideoMap(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue, ntex = a[1].intValue;
    VideoTarget t;
    if (!target(nv, ntex, t)) return -1;
    int32_t xy[8];
    // The corners are read before decoding, so a bad corner argument fails early and leaves the
    // slot untouched.
    if (!frameCorners(a + 3, Fractions, t.slot->width, t.slot->height, xy)) return -1;
    // Decoded on the calling thread at the video's own size on every call. The cache is neither
    // read nor filled, as its frames are kept at a single size that slots may set.
    ImageRecord image = decodeFrame(nv, mapFrame(a[2].intValue, t.frames));
    if (image.pixels != nullptr) {
        frameSlotWorkersWait(t.scene, ntex);
        if (uint8_t* pixels = frameSlotPixels(*t.slot)) {
            imgWarpToQuad(xy[0], xy[1], xy[2], xy[3], xy[4], xy[5], xy[6], xy[7], pixels, t.slot->width,
                          t.slot->height, image, false);
            frameRaiseRequest(t.scene, ntex, false);
        }
    }
    std::free(image.pixels);
    return 0;
}

int32_t YUB_MSABI frameVideoPrecalc(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue, flags = a[1].intValue;
    if (!videoLoaded(nv)) return -1;
    int32_t kind = 0, bandX = 0, bandY = 0;
    // Bits 0 and 1 choose the bands and bit 2 the kind: flags 6 is binary 110, so kind is -2,
    // bandX 0 and bandY 1. A value outside 0 to 7 leaves kind 0 and no bands.
    if (flags >= 0 && flags <= 7) {
        kind = flags < 4 ? -1 : -2;
        bandX = flags & 1;
        bandY = (flags >> 1) & 1;
    }
    ImageRecord first = decodeFrame(nv, 0);
    if (first.pixels == nullptr) return 0;
    const uint8_t* unused;
    // Called for its side effect of keying the cache to the video's own size. The generation is
    // read after it, so that it belongs to the cache as re-keyed.
    probeCache(nv, 0, first.width, first.height, &unused);
    const uint32_t generation = imgVideoCacheGeneration(nv);
    if (bandX != 0 || bandY != 0) {
        if (kind == -1)
            imgSeamBlendRgb(first.pixels, first.width, first.height, bandX, bandY);
        else
            imgSeamBlendNormals(first.pixels, first.width, first.height, bandX, bandY);
    }
    keepOrFree(nv, 0, first.width, first.height, generation, first.pixels);
    // Frames past the cache's capacity could not be kept, so they are not requested.
    const int32_t frames = std::min(videoSlots[nv].frameCount.load(std::memory_order_acquire), VIDEO_CACHE_FRAMES);
    // These workers get no scene and slot -1: they only fill the cache, and waits on a texture
    // slot pass them by. A frame for which no worker can be had is skipped and left to be decoded
    // on demand.
    for (int32_t k = 1; k < frames; ++k)
        if (!cached(nv, k)) dispatch(imgPrecalcFrameThread, nv, k, nullptr, -1, kind, bandX, bandY);
    return 0;
}

int32_t YUB_MSABI frameVideoMipMap(Args a, int32_t*, const char*) {
    videoMipmapSwitch.store(a[0].intValue, std::memory_order_relaxed);
    return 0;
}

int32_t YUB_MSABI freeVideo(Args a, int32_t*, const char*) {
    const int32_t nv = a[0].intValue;
    if (nv < 0 || nv >= VIDEO_SLOTS) return -1;
    imgVideoFree(nv);
    return 0;
}

int32_t YUB_MSABI freeAllVideos(Args, int32_t*, const char*) {
    imgVideoFreeAll();
    return 0;
}

// The handlers read their arguments by position, so the parameter order in each signature must
// match the indices used in the code. frameVideoMap, for one, takes its corners from a + 3, after
// nv, ntex and n.
const BuiltinIntRow videoFrameIntRows[] = {
    {"int loadVideo(int nv,char *fname)", loadVideo},
    {"int nbFramesVideo(int nv)", nbFramesVideo},
    {"int frameVideo(int nv,int ntex,int n)", frameVideo<false>},
    {"int frameVideoDirect(int nv,int ntex,int n)", frameVideo<true>},
    {"int frameVideoDirectInterpolate(int nv,int ntex,float time)", frameVideoInterpolate<false>},
    {"int frameVideoDirectInterpolate8x16y(int nv,int ntex,float time)", frameVideoInterpolate<true>},
    {"int frameVideoMap(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)", frameVideoMap<false>},
    {"int frameVideoMapFloats(int nv,int ntex,int n,pixel p1,pixel p2,pixel p3,pixel p4)", frameVideoMap<true>},
    {"int frameVideoPrecalc(int nv,int flags)", frameVideoPrecalc},
    {"int frameVideoMipMap(int prm)", frameVideoMipMap},
    {"int freeVideo(int nv)", freeVideo},
    {"int freeAllVideos()", freeAllVideos},
};

}  // namespace

BuiltinRowList videoFrameBuiltinRows() { return {videoFrameIntRows, int32_t(std::size(videoFrameIntRows)), nullptr, 0}; }

TextureSlot* frameTextureSlot(SceneContext* scene, int32_t ntex) {
    if (scene == nullptr || ntex < 0 || ntex >= SCENE_TEXTURE_SLOTS) return nullptr;
    TextureSlot& slot = scene->textureSlots[ntex];
    // A scene without a device of its own is checked against the shared draw device.
    const RenderDevice& device = scene->device != nullptr ? *scene->device : drawDevice();
    if (slot.width <= 0 || slot.height <= 0 || !devTextureExists(device, ntex)) return nullptr;
    return &slot;
}

TextureSlot* frameBumpSlot(SceneContext* scene, int32_t ntex) {
    if (scene == nullptr || ntex < 0 || ntex >= SCENE_TEXTURE_SLOTS) return nullptr;
    TextureSlot& slot = scene->bumpSlots[ntex];
    // Bump slots are judged by their in-use mark and size alone. Texture slots, by contrast, must
    // also exist on the device.
    return slot.inUse != 0 && slot.width > 0 && slot.height > 0 ? &slot : nullptr;
}

uint8_t* frameSlotPixels(TextureSlot& slot) {
    // Allocated on first use from the slot's current size, which must already have been checked as
    // above 0. The block belongs to the slot, and null means that memory ran out.
    if (slot.pixels == nullptr) slot.pixels = static_cast<uint8_t*>(std::malloc(size_t(slot.width) * size_t(slot.height) * 4));
    return slot.pixels;
}

void frameRaiseRequest(SceneContext* scene, int32_t ntex, bool bump) {
    // The release store makes the pixels written before it visible to a thread that reads the
    // request with acquire. Entry 0 is the texture's request and entry 1 the bump map's.
    std::atomic_ref<int32_t>(scene->slotPendingRequests[ntex][bump ? 1 : 0]).store(1, std::memory_order_release);
}

bool frameFileBytes(const char* name, std::vector<uint8_t>& out) {
    out.clear();
    if (EmbeddedFile* file = sceneFindEmbeddedFile(currentScene, name)) {
        // An embedded file wins over one in the data folder. When its entry is empty the read
        // fails, with no second try on disk.
        if (file->data == nullptr || file->size <= 0) return false;
        out.assign(file->data, file->data + file->size);
        return true;
    }
    const std::string path = std::string(dataFolders.dataFolder) + name;
    return imageFileRead(path.c_str(), out);
}

bool frameCorners(const ScriptVariable* a, bool fractions, int32_t width, int32_t height, int32_t xy[8]) {
    for (int k = 0; k < 4; ++k) {
        const float* p = scriptStructFloats(a[k], 2);
        if (p == nullptr) return false;
        float x = p[0], y = p[1];
        if (fractions) {
            // Fractions are scaled by the slot's size: x = 0.5 on a slot 256 wide becomes 128.
            x *= float(width);
            y *= float(height);
        }
        // Far corners are clipped by the warp; NaN and huge values stop at a bound it clips.
        xy[2 * k] = std::isnan(x) ? 0 : int32_t(std::clamp(x, -1.0e6f, 1.0e6f));
        xy[2 * k + 1] = std::isnan(y) ? 0 : int32_t(std::clamp(y, -1.0e6f, 1.0e6f));
    }
    return true;
}

void frameVideoWorkersWait(int32_t video) {
    waitWorkers([video](const WorkerUse& u) { return u.video == video; });
}

void frameSlotWorkersWait(SceneContext* scene, int32_t ntex) {
    // Both are compared, because the same slot number exists in every scene.
    waitWorkers([scene, ntex](const WorkerUse& u) { return u.scene == scene && u.slot == ntex; });
}

void frameVideoCaptureSettle() {
    // Returns at once when no frames are queued for capture. Workers that only fill the cache have
    // slot -1 and are not waited for.
    if (!frameCapture.frames.empty()) waitWorkers([](const WorkerUse& u) { return u.slot >= 0; });
}

void frameRowsRelease() {
    imgVideoFreeAll();
    imgWaitFrameWorkers(5000);
    for (GifAnimation*& gif : gifSlots) {
        gifAnimationFree(gif);
        // Cleared so that a second release does not free the same animation again.
        gif = nullptr;
    }
    videoMipmapSwitch.store(0, std::memory_order_relaxed);
}
