/*
 * Holds videos made of separately compressed J2K frames, decodes them on a fixed pool of worker
 * threads and brings the results to texture slots. A loaded video is one block of bytes, a header
 * followed by length-prefixed frames, and a slot is in use while its frameCount is not zero. A
 * request claims a worker flag and starts a thread on a job; the thread decodes, resamples or
 * blends the frame, offers it to the video's cache and clears its flag last. The cache holds
 * frames of one size per video, and its generation number turns away results begun before a flush.
 * Freeing a video waits for the workers first.
 */
#include "gui/images/frame_video.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "device/device_log.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/crt_random.h"
#include "foundation/memory_budget.h"
#include "gui/images/image_file.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/quad_warp.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"
#include "scene/textures/texture_slot.h"

VideoSlot videoSlots[VIDEO_SLOTS];
VideoFrameCache videoFrameCaches[VIDEO_SLOTS];
std::atomic<int32_t> videoWorkerFlags[VIDEO_WORKERS];
std::atomic<int32_t> videoMipmapSwitch{0};

namespace {

// 2^28 pixels, for instance 16384 by 16384, keep a four-byte image at 1 GiB or less.
constexpr int64_t VIDEO_MAX_PIXELS = int64_t{1} << 28;

// Cleared once at the first request after start-up.
std::atomic<uint8_t> workerFlagsToClear{1};
// The total over the caches of all videos. Each cache has its own lock, so the sum has to be
// atomic.
std::atomic<int64_t> cachedBytes{0};
// Workers copying into a texture slot's pixels (and allocating them) take turns.
std::mutex slotPixelsLock;
// The thread of each worker flag. A worker clears its flag as its last act but its thread runs on a
// little after that: the next start on the flag and every finished wait join it, so no worker thread
// outlives the wait that saw it done (nor runs on while the process exits).
struct WorkerThreads {
    std::thread of[VIDEO_WORKERS];
    // Workers always finish: the process waits for them rather than end under a running one.
    ~WorkerThreads()
    {
        for (auto& t : of)
            if (t.joinable())
                t.join();
    }
};
WorkerThreads workerThreads;
std::mutex workerThreadsLock;

int32_t readInt32(const uint8_t* p)
{
    // Little-endian and read byte by byte, because a frame's length can lie at any address. The
    // shifts are unsigned so that the top byte cannot overflow a signed int.
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

bool validVideo(int32_t video) { return video >= 0 && video < VIDEO_SLOTS; }

// The caller holds cache.lock. The sizes given back to the budget come from the old key, so the
// frames must go before the new key is set.
void flushLocked(VideoFrameCache& cache, int32_t keyWidth, int32_t keyHeight)
{
    for (uint8_t*& frame : cache.frames) {
        if (frame != nullptr) {
            cachedBytes.fetch_sub(int64_t(cache.keyWidth) * cache.keyHeight * 4, std::memory_order_relaxed);
            std::free(frame);
            frame = nullptr;
        }
    }
    cache.keyWidth = keyWidth;
    cache.keyHeight = keyHeight;
    // A job remembers the generation it was requested under, so raising it makes
    // imgVideoCacheStore refuse frames still being decoded for the old contents.
    ++cache.generation;
}

bool sizeOk(int32_t width, int32_t height)
{
    return width > 0 && height > 0 && int64_t(width) * height <= VIDEO_MAX_PIXELS;
}

// The band plan of one axis: partner and weight per row or column.
void planBand(int32_t side, int32_t band, std::vector<int32_t>& partner, std::vector<int32_t>& weight)
{
    // Partner 0 with weight 0 means unchanged. Only the near side of a band gets weight, falling
    // from 255 at the edge to 0 at the band's inner end. Side 8 with band 3 gives entries 0, 1 and
    // 2 the partners 7, 6 and 5 and the weights 255, 127 and 0; entries 7, 6 and 5 keep weight 0.
    partner.assign(size_t(side), 0);
    weight.assign(size_t(side), 0);
    band = std::min(band, side);
    for (int32_t i = 0; i < band; ++i) {
        partner[size_t(i)] = side - 1 - i;
        // A band of one entry would divide by zero, so it takes the full weight directly.
        weight[size_t(i)] = band == 1 ? 255 : (255 * (band - 1) - 255 * i) / (band - 1);
        partner[size_t(side - 1 - i)] = i;
        weight[size_t(side - 1 - i)] = 0;
    }
}

// Band widths from the divisor (from the width on both axes); false when nothing blends.
bool bandWidths(int32_t width, int32_t height, int32_t flagX, int32_t flagY, float base, int32_t* bx, int32_t* by)
{
    // Wider images get a smaller divisor and so a relatively wider band. With base 6, an image of
    // 1000 by 500 has d = 5 and bands of 200 and 100; from a width of about 6000 on, d is no
    // longer positive and nothing blends. The minimum caps the band at the whole side once d falls
    // below 1.
    const float d = base - 0.001f * float(width);
    if (!(d > 0.0f))
        return false;
    *bx = flagX != 0 ? int32_t(std::min(float(width), float(width) / d)) : 0;
    *by = flagY != 0 ? int32_t(std::min(float(height), float(height) / d)) : 0;
    return *bx > 0 || *by > 0;
}

uint8_t* frameVideoDecodeBlock(const VideoFrameJob& job, ImageRecord* image)
{
    imgDecodeJ2kBlock(job.block, job.blockAvailable, image, 0);
    // The steps after this one index four bytes per pixel, so a grey or oversized frame is dropped
    // and counts as not decoded.
    if (image->pixels != nullptr && (image->isGrey || !sizeOk(image->width, image->height))) {
        std::free(image->pixels);
        *image = ImageRecord{};
    }
    return image->pixels;
}

void clearFlag(int32_t worker)
{
    // The release store pairs with the acquire load in imgWaitFrameWorkers: whoever sees 0 also
    // sees all that the worker wrote.
    if (worker >= 0 && worker < VIDEO_WORKERS)
        videoWorkerFlags[worker].store(0, std::memory_order_release);
}

}  // namespace

// Walks the chain of four-byte lengths and stops at the first record that is negative or runs past
// the data, so a cut-off last frame is not counted. Records of 10 and 20 bytes start at the header
// size and 14 bytes after it, and the walk ends 38 bytes after it.
int32_t imgVideoCountFrames(const uint8_t* data, size_t length)
{
    if (data == nullptr || length < VIDEO_HEADER_SIZE + 1)
        return 0;
    int32_t count = 0;
    size_t at = VIDEO_HEADER_SIZE;
    while (at + 4 <= length && count < INT32_MAX) {
        const int32_t l = readInt32(data + at);
        // The loop condition guarantees at + 4 <= length, so the subtraction cannot wrap below
        // zero.
        if (l < 0 || size_t(l) > length - at - 4)
            break;
        at += 4 + size_t(l);
        ++count;
    }
    return count;
}

int64_t imgVideoFrameOffset(const uint8_t* data, size_t length, int32_t frame)
{
    if (data == nullptr || frame < 0 || length < VIDEO_HEADER_SIZE + 1)
        return -1;
    size_t at = VIDEO_HEADER_SIZE;
    for (int32_t n = 0;; ++n) {
        if (at + 4 > length)
            return -1;
        const int32_t l = readInt32(data + at);
        if (l < 0 || size_t(l) > length - at - 4)
            return -1;
        // The offset is that of the length field, not of the data behind it. There is no index, so
        // the cost grows with the frame number.
        if (n == frame)
            return int64_t(at);
        at += 4 + size_t(l);
    }
}

bool imgVideoLoadMemory(int32_t video, const uint8_t* data, size_t length)
{
    imageRefusalClear();
    // A slot in use is refused, not replaced; it has to be freed first.
    if (!validVideo(video) || videoSlots[video].frameCount.load(std::memory_order_acquire) != 0)
        return false;
    const int32_t frames = imgVideoCountFrames(data, length);
    if (frames == 0) {
        imageRefuse("holds no frame");
        return false;
    }
    auto* bytes = memoryBudgetHolds(length) ? static_cast<uint8_t*>(std::malloc(length)) : nullptr;
    if (bytes == nullptr) {
        imageRefuse(imageBudgetRefusal(length));
        return false;
    }
    std::memcpy(bytes, data, length);
    lerpProductTableFill();
    VideoSlot& slot = videoSlots[video];
    slot.bytes = bytes;
    slot.length = length;
    slot.firstUse.store(0, std::memory_order_relaxed);
    // Stored last and with release: a reader that sees a non-zero count also sees the bytes and
    // length set above.
    slot.frameCount.store(frames, std::memory_order_release);
    return true;
}

bool imgVideoLoadFile(int32_t video, const char* path)
{
    std::vector<uint8_t> bytes;
    if (path == nullptr || !imageFileRead(path, bytes)) {
        imageRefuse("cannot be opened or read");
        return false;
    }
    // The slot gets its own copy of the bytes, so the vector may end with this call.
    return imgVideoLoadMemory(video, bytes.data(), bytes.size());
}

void imgVideoFree(int32_t video)
{
    if (!validVideo(video))
        return;
    VideoSlot& slot = videoSlots[video];
    // Jobs point straight into the slot's bytes, so these may be freed only when no worker is
    // running. After 5 s the block is given up instead, since freeing it could pull data from
    // under a decoder.
    if (!imgWaitFrameWorkers(5000)) {
        // The bytes stay with the workers still reading them until the process ends.
        devLog("A video worker has not finished: the video's bytes are kept for it.");
    } else {
        std::free(slot.bytes);
    }
    slot.bytes = nullptr;
    slot.length = 0;
    slot.frameCount.store(0, std::memory_order_release);
    slot.firstUse.store(0, std::memory_order_relaxed);
    // No frame can have the size -1 by -1, so the cache takes nothing until a request sets a real
    // size. The flush also raises the generation against late workers.
    imgVideoCacheFlush(video, -1, -1);
}

void imgVideoFreeAll()
{
    for (int32_t v = 0; v < VIDEO_SLOTS; ++v)
        if (videoSlots[v].frameCount.load(std::memory_order_acquire) != 0)
            imgVideoFree(v);
}

void imgVideoCacheFlush(int32_t video, int32_t keyWidth, int32_t keyHeight)
{
    if (!validVideo(video))
        return;
    VideoFrameCache& cache = videoFrameCaches[video];
    std::lock_guard<std::mutex> guard(cache.lock);
    flushLocked(cache, keyWidth, keyHeight);
}

uint32_t imgVideoCacheGeneration(int32_t video)
{
    if (!validVideo(video))
        return 0;
    VideoFrameCache& cache = videoFrameCaches[video];
    std::lock_guard<std::mutex> guard(cache.lock);
    // To be copied into a job when it is requested; imgVideoCacheStore compares it with the
    // generation at the time of storing.
    return cache.generation;
}

bool imgVideoFrameBlock(int32_t video, int32_t frame, const uint8_t** block, size_t* available)
{
    *block = nullptr;
    *available = 0;
    if (!validVideo(video))
        return false;
    const VideoSlot& slot = videoSlots[video];
    if (frame < 0 || frame >= slot.frameCount.load(std::memory_order_acquire))
        return false;
    const int64_t at = imgVideoFrameOffset(slot.bytes, slot.length, frame);
    if (at < 0)
        return false;
    *block = slot.bytes + at;
    *available = slot.length - size_t(at);
    return true;
}

// True means the pixels belong to the cache: they must not be freed and last only until its next
// flush. False with pixels set means the frame was decoded just now, at its own size, and the
// block is the caller's. False with null pixels means there is no such frame or it did not decode.
bool imgGetVideoFrame(int32_t video, int32_t frame, int32_t keyWidth, int32_t keyHeight, ImageRecord* out)
{
    *out = ImageRecord{};
    const uint8_t* block;
    size_t available;
    if (!imgVideoFrameBlock(video, frame, &block, &available))
        return false;
    VideoFrameCache& cache = videoFrameCaches[video];
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        if (cache.keyWidth != keyWidth || cache.keyHeight != keyHeight) {
            // One size per video: asking for another size empties the cache, so callers that
            // alternate between two sizes on one video never get a hit.
            flushLocked(cache, keyWidth, keyHeight);
        } else if (frame < VIDEO_CACHE_FRAMES && cache.frames[frame] != nullptr) {
            out->pixels = cache.frames[frame];
            out->width = keyWidth;
            out->height = keyHeight;
            return true;
        }
    }
    imgDecodeJ2kBlock(block, available, out, 0);
    return false;
}

// Takes over the pixels only when it answers true; otherwise they stay with the caller, who must
// free or go on using them.
bool imgVideoCacheStore(int32_t video, int32_t frame, int32_t width, int32_t height, uint32_t generation,
                        uint8_t* pixels)
{
    if (!validVideo(video) || frame < 0 || frame >= VIDEO_CACHE_FRAMES || pixels == nullptr || !sizeOk(width, height))
        return false;
    VideoFrameCache& cache = videoFrameCaches[video];
    std::lock_guard<std::mutex> guard(cache.lock);
    const int64_t bytes = int64_t(width) * height * 4;
    // A frame begun under generation 4 is refused once a flush has made it 5, even if the size
    // matches again. A frame already held is kept, since its pointer may have been handed out.
    if (cache.keyWidth != width || cache.keyHeight != height || cache.generation != generation ||
        cache.frames[frame] != nullptr || cachedBytes.load(std::memory_order_relaxed) + bytes > VIDEO_CACHE_BUDGET)
        return false;
    cachedBytes.fetch_add(bytes, std::memory_order_relaxed);
    cache.frames[frame] = pixels;
    return true;
}

uint8_t* imgResampleFrame(const ImageRecord& frame, int32_t width, int32_t height)
{
    if (frame.pixels == nullptr || frame.isGrey || !sizeOk(frame.width, frame.height) || !sizeOk(width, height))
        return nullptr;
    auto* out = static_cast<uint8_t*>(std::malloc(size_t(width) * size_t(height) * 4));
    if (out == nullptr)
        return nullptr;
    lerpProductTableFill();
    const int32_t w = frame.width, h = frame.height;
    // Dividing by the target size, not by one less, keeps the last sample short of the last
    // column. From 5 columns to 8 the step is 0.5, so x = 7 reads at 3.5, between columns 3 and 4
    // with weight 127.
    const float stepX = float(w - 1) / float(width), stepY = float(h - 1) / float(height);
    const uint8_t* src = frame.pixels;
    uint8_t* o = out;
    float sy = 0.0f;
    for (int32_t y = 0; y < height; ++y, sy += stepY) {
        // The position is a running sum of floats; the clamps keep a rounding drift inside the
        // image and let a one-row image blend with itself.
        const int32_t y0 = std::min(int32_t(sy), h - 1), y1 = std::min(y0 + 1, h - 1);
        const int32_t ty = int32_t((sy - std::floor(sy)) * 255.0f);
        const uint8_t* top = src + size_t(y0) * size_t(w) * 4;
        const uint8_t* bottom = src + size_t(y1) * size_t(w) * 4;
        float sx = 0.0f;
        for (int32_t x = 0; x < width; ++x, sx += stepX, o += 4) {
            const int32_t x0 = std::min(int32_t(sx), w - 1), x1 = std::min(x0 + 1, w - 1);
            const int32_t tx = int32_t((sx - std::floor(sx)) * 255.0f);
            for (int k = 0; k < 4; ++k) {
                // Blends vertically in both neighbouring columns first, then horizontally between
                // the two results.
                const int32_t left = lerpProductBlend(top[x0 * 4 + k], bottom[x0 * 4 + k], ty);
                const int32_t right = lerpProductBlend(top[x1 * 4 + k], bottom[x1 * 4 + k], ty);
                o[k] = uint8_t(lerpProductBlend(left, right, tx));
            }
        }
    }
    return out;
}

// The body for a frame shown in a texture slot: decoded, resampled to the slot's size, copied into
// the slot's pixels and offered to the cache.
void imgResampleFrameThread(VideoFrameJob* job)
{
    // Copied out because the job is deleted at the end of the inner block, before the flag is
    // cleared. That order lets a waiter that sees the flag at 0 rely on the worker having finished
    // with the job and its image.
    const int32_t worker = job->worker;
    {
        std::unique_ptr<VideoFrameJob> own(job);
        ImageRecord image;
        SceneContext* scene = job->scene;
        const int32_t slot = job->slot;
        if (scene != nullptr && slot >= 0 && slot < SCENE_TEXTURE_SLOTS && frameVideoDecodeBlock(*job, &image) != nullptr) {
            TextureSlot& target = scene->textureSlots[slot];
            const int32_t w = target.width, h = target.height;
            uint8_t* pixels = imgResampleFrame(image, w, h);
            if (pixels != nullptr) {
                {
                    std::lock_guard<std::mutex> guard(slotPixelsLock);
                    if (target.pixels == nullptr)
                        target.pixels = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 4));
                    // The slot gets a copy, so the resampled block itself can go to the cache or
                    // be freed.
                    if (target.pixels != nullptr)
                        std::memcpy(target.pixels, pixels, size_t(w) * size_t(h) * 4);
                }
                if (!imgVideoCacheStore(job->video, job->frame, w, h, job->generation, pixels))
                    std::free(pixels);
                // The pixels are written before the request is seen.
                std::atomic_ref<int32_t>(scene->slotPendingRequests[slot][0]).store(1, std::memory_order_release);
            }
        }
        std::free(image.pixels);
    }
    clearFlag(worker);
}

// Prepares a frame for the cache alone, at its decoded size, so it is kept only if the cache's key
// is exactly that size. Filter kind -1 blends the seams as colours and -2 as normals; other kinds
// leave the frame as decoded.
void imgPrecalcFrameThread(VideoFrameJob* job)
{
    const int32_t worker = job->worker;
    {
        std::unique_ptr<VideoFrameJob> own(job);
        ImageRecord image;
        if (frameVideoDecodeBlock(*job, &image) != nullptr) {
            if (job->bandX != 0 || job->bandY != 0) {
                if (job->filterKind == -1)
                    imgSeamBlendRgb(image.pixels, image.width, image.height, job->bandX, job->bandY);
                else if (job->filterKind == -2)
                    imgSeamBlendNormals(image.pixels, image.width, image.height, job->bandX, job->bandY);
            }
            if (imgVideoCacheStore(job->video, job->frame, image.width, image.height, job->generation, image.pixels))
                image.pixels = nullptr;
        }
        std::free(image.pixels);
    }
    clearFlag(worker);
}

bool imgStartFrameWorker(void (*body)(VideoFrameJob*), const VideoFrameJob& request)
{
    return imgRequestFrameWorker(body, request) >= 0;
}

int32_t imgRequestFrameWorker(void (*body)(VideoFrameJob*), const VideoFrameJob& request)
{
    // Slot -1 is accepted for jobs without a target texture.
    if (body == nullptr || !validVideo(request.video) || request.frame < 0 || request.slot < -1 ||
        request.slot >= SCENE_TEXTURE_SLOTS)
        return -1;
    if (workerFlagsToClear.exchange(0) != 0)
        for (auto& flag : videoWorkerFlags)
            flag.store(0, std::memory_order_relaxed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int32_t worker = -1;
    while (worker < 0) {
        for (int32_t w = VIDEO_WORKERS - 1; w >= 0 && worker < 0; --w) {
            int32_t expected = 0;
            // Claims the flag in one step, so two threads asking at once cannot get the same
            // worker.
            if (videoWorkerFlags[w].compare_exchange_strong(expected, 1, std::memory_order_acq_rel))
                worker = w;
        }
        if (worker < 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                devLog("No video worker became free within 5 s: the frame request is dropped.");
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
    // The thread works on its own copy, so the request may go out of scope at once. The body must
    // delete the job and clear the worker's flag as its last act, or that worker is never free
    // again.
    auto* job = new VideoFrameJob(request);
    job->worker = worker;
    try {
        std::lock_guard<std::mutex> guard(workerThreadsLock);
        // Assigning to a std::thread that is still joinable ends the process. The flag was 0 when
        // claimed, so the old thread has at most its last few instructions left.
        if (workerThreads.of[worker].joinable())
            workerThreads.of[worker].join();
        workerThreads.of[worker] = std::thread(body, job);
    } catch (...) {
        // The thread did not start, so the body will neither delete the job nor clear the flag.
        delete job;
        clearFlag(worker);
        return -1;
    }
    return worker;
}

// Looks at the flags before the clock, so a wait of 0 ms still answers true when all workers are
// idle.
bool imgWaitFrameWorkers(int32_t milliseconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        bool busy = false;
        for (const auto& flag : videoWorkerFlags)
            busy = busy || flag.load(std::memory_order_acquire) == 1;
        if (!busy) {
            std::lock_guard<std::mutex> guard(workerThreadsLock);
            // The flags are read again because a new request may have claimed one since the scan;
            // joining that thread would wait for a whole decode.
            for (int32_t w = 0; w < VIDEO_WORKERS; ++w)
                if (videoWorkerFlags[w].load(std::memory_order_acquire) == 0 && workerThreads.of[w].joinable())
                    workerThreads.of[w].join();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Makes the image tile by fading its left and top bands into the mirrored pixels of the opposite
// side. The first pass reads only the original and blends with the row partner, then with the
// column partner.
void imgSeamBlendRgb(uint8_t* pixels, int32_t width, int32_t height, int32_t flagX, int32_t flagY)
{
    int32_t bx = 0, by = 0;
    if (pixels == nullptr || !sizeOk(width, height) || !bandWidths(width, height, flagX, flagY, 6.0f, &bx, &by))
        return;
    std::vector<int32_t> rowPartner, rowWeight, colPartner, colWeight;
    planBand(height, by, rowPartner, rowWeight);
    planBand(width, bx, colPartner, colWeight);
    const size_t w = size_t(width), n = w * size_t(height) * 4;
    std::vector<uint8_t> r(n);
    const uint8_t* o = pixels;
    for (size_t y = 0; y < size_t(height); ++y) {
        const int32_t wy = rowWeight[y];
        const size_t py = size_t(rowPartner[y]);
        for (size_t x = 0; x < w; ++x) {
            const int32_t wx = colWeight[x];
            const size_t px = size_t(colPartner[x]);
            for (size_t k = 0; k < 4; ++k) {
                const int32_t self = o[(y * w + x) * 4 + k];
                const int32_t c = self + (o[(py * w + x) * 4 + k] - self) * wy / 255;
                r[(y * w + x) * 4 + k] = uint8_t(c + (o[(y * w + px) * 4 + k] - c) * wx / 255);
            }
        }
    }
    // The first pass took column partners from the original, before their row blend. This second
    // pass takes them from the blended copy: at weight 255, column 0 becomes exactly the last
    // column, so the two edges meet while the band is under half the width.
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < w; ++x) {
            const int32_t wx = colWeight[x];
            const size_t px = size_t(colPartner[x]);
            for (size_t k = 0; k < 4; ++k) {
                const int32_t self = r[(y * w + x) * 4 + k];
                pixels[(y * w + x) * 4 + k] = uint8_t(self + (r[(y * w + px) * 4 + k] - self) * wx / 255);
            }
        }
}

void seamBlendNormalPixel(const uint8_t a[3], const uint8_t p[3], int32_t weight, uint8_t out[3])
{
    constexpr float PI = 3.14159265358979f;
    float t = float(weight + crtRand() % 20) / 255.0f;
    // Steepens the fade around its middle: 0.25 becomes 0.10, 0.5 stays and 0.75 becomes 0.90. The
    // random 0 to 19 added to the weight breaks up visible steps, and each call draws one number,
    // so the order of pixels affects the result.
    t = t + 0.15f * std::sin(2.0f * PI * t - PI);
    t = std::max(std::min(t, 1.0f), 0.0f);
    const float a0 = float(a[0]) / 127.5f - 1.0f, p0 = float(p[0]) / 127.5f - 1.0f;
    out[0] = uint8_t(std::clamp(int32_t((a0 + (p0 - a0) * t + 1.0f) * 127.5f), 0, 255));
    // The second component is spread over two bytes, the whole part in byte 2 and the fraction in
    // byte 1: 100 and 51 stand for 100.2. It fades linearly with the plain weight, without the
    // curve or the random part.
    const float av = (float(a[2]) + float(a[1]) / 255.0f) / 127.5f - 1.0f;
    const float pv = (float(p[2]) + float(p[1]) / 255.0f) / 127.5f - 1.0f;
    const float v = (av + (pv - av) * float(weight) / 255.0f + 1.0f) * 127.5f;
    // With both bytes at 255 the value reaches 256, which would wrap to 0 in a byte.
    if (v >= 256.0f) {
        out[1] = out[2] = 255;
        return;
    }
    const int32_t whole = std::max(int32_t(v), 0);
    out[2] = uint8_t(whole);
    out[1] = uint8_t(std::clamp(int32_t((v - float(whole)) * 255.0f), 0, 255));
}

void imgSeamBlendNormals(uint8_t* pixels, int32_t width, int32_t height, int32_t flagX, int32_t flagY)
{
    int32_t bx = 0, by = 0;
    // Base 12 gives about half the band of the colour blend: a width of 1000 gives 90 columns
    // instead of 200.
    if (pixels == nullptr || !sizeOk(width, height) || !bandWidths(width, height, flagX, flagY, 12.0f, &bx, &by))
        return;
    std::vector<int32_t> rowPartner, rowWeight, colPartner, colWeight;
    planBand(height, by, rowPartner, rowWeight);
    planBand(width, bx, colPartner, colWeight);
    const size_t w = size_t(width), n = w * size_t(height) * 4;
    // Partners must be read unblended, so the input is copied before the pixels are overwritten.
    // The fourth byte of each pixel is never written and keeps its value.
    const std::vector<uint8_t> in(pixels, pixels + n);
    for (size_t y = 0; y < size_t(height); ++y)
        for (size_t x = 0; x < w; ++x) {
            const uint8_t* self = &in[(y * w + x) * 4];
            uint8_t mid[3];
            seamBlendNormalPixel(self, &in[(size_t(rowPartner[y]) * w + x) * 4], rowWeight[y], mid);
            seamBlendNormalPixel(mid, &in[(y * w + size_t(colPartner[x])) * 4], colWeight[x], &pixels[(y * w + x) * 4]);
        }
}

namespace {

void uploadAtOnce(SceneContext* scene, int32_t slot, bool refresh)
{
    if (refresh)
        imgRefreshTexture(scene, slot);
    else
        imgUploadFrameTexture(scene, slot);
}

}  // namespace

// The default uploads within the call; another function can be put here to carry out the upload
// differently.
FrameUploadHook frameUploadHook = uploadAtOnce;

void imgUploadFrameTexture(int32_t slot) { imgUploadFrameTexture(&mainScene, slot); }

void imgUploadFrameTexture(SceneContext* scene, int32_t slot)
{
    if (scene == nullptr || slot < 0 || slot >= SCENE_TEXTURE_SLOTS)
        return;
    // With the switch on, every upload takes the refresh path instead of the plain one below.
    if (videoMipmapSwitch.load(std::memory_order_relaxed) != 0) {
        imgRefreshTexture(scene, slot);
        return;
    }
    const TextureSlot& t = scene->textureSlots[slot];
    if (scene->device == nullptr || t.pixels == nullptr || t.width <= 0 || t.height <= 0)
        return;
    RenderDevice& device = *scene->device;
    // An existing texture is released first, so the new one can take the slot's present size.
    if (devTextureExists(device, slot))
        devTextureRelease(device, slot);
    // State 7 is 16 only during the upload and is left at 15, whatever it held before.
    devSetState(device, 7, 16);
    devTextureSet(device, slot, t.width, t.height, t.pixels, t.width, t.height, 1);
    devSetState(device, 7, 15);
}
