#pragma once

// Frame video: a file of JPEG 2000 blocks played into texture slots of the main scene. A video is
// held whole in one of 32 slots; frames are decoded on request, resampled to the target slot's size
// and kept in the video's cache of up to 2,048 frames. Decoding runs on short-lived workers, each
// holding one of 128 worker flags from its start until its last act.
//
// File: 5 bytes not read, an int32 frame count that is not used, then blocks (int32 length L, L
// bytes) back to back from byte 9. Only blocks lying wholly inside the file are frames.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "player/image_record.h"

struct SceneContext;

inline constexpr int32_t VIDEO_SLOTS = 32;
inline constexpr int32_t VIDEO_CACHE_FRAMES = 2048;
inline constexpr int32_t VIDEO_WORKERS = 128;
inline constexpr size_t VIDEO_HEADER_SIZE = 9;
// All caches together keep at most this many bytes; frames past it are decoded on every request.
inline constexpr int64_t VIDEO_CACHE_BUDGET = int64_t{1} << 30;

struct VideoSlot {
    uint8_t* bytes = nullptr;  // the whole file (owned)
    size_t length = 0;
    std::atomic<int32_t> frameCount{0};  // 0: no video
    std::atomic<int32_t> firstUse{0};    // the frame built-ins set 1 at their first request
};

// Frames of one video at one size. The lock covers the key and the frame pointers: workers store
// while the requesting thread flushes or reads.
struct VideoFrameCache {
    int32_t keyWidth = -1, keyHeight = -1;
    uint8_t* frames[VIDEO_CACHE_FRAMES] = {};
    uint32_t generation = 0;  // bumped by every flush; a worker's older frame is not stored
    std::mutex lock;
};

struct VideoFrameJob {
    int32_t filterKind;  // precalculation: -1 colour seam blend, -2 normals; texture jobs: the slot
    int32_t video;
    int32_t frame;
    int32_t slot;        // target texture slot; -1 for precalculation
    int32_t worker;
    const uint8_t* block;  // the frame's block inside the video's bytes (not owned)
    int32_t bandX;
    int32_t bandY;
    SceneContext* scene;
    size_t blockAvailable;  // bytes of the video from block on, so the worker reads inside them
    uint32_t generation;    // the cache's generation at the request
};

extern VideoSlot videoSlots[VIDEO_SLOTS];
extern VideoFrameCache videoFrameCaches[VIDEO_SLOTS];
extern std::atomic<int32_t> videoWorkerFlags[VIDEO_WORKERS];
// Set by frameVideoMipMap: uploads refresh the slot with its mip chain and companion.
extern std::atomic<int32_t> videoMipmapSwitch;

// Blocks lying wholly inside the bytes (0 for fewer than 10 bytes).
int32_t imgVideoCountFrames(const uint8_t* data, size_t length);
// Offset of frame n's block, or -1 past the last frame.
int64_t imgVideoFrameOffset(const uint8_t* data, size_t length, int32_t frame);

// Takes a copy of the bytes into slot video; false for a slot outside 0..31, one already holding a
// video, or a file of no frames. Fills the blend table.
bool imgVideoLoadMemory(int32_t video, const uint8_t* data, size_t length);
bool imgVideoLoadFile(int32_t video, const char* path);
// Waits for the workers (at most 5 s, logged; past that the bytes are kept for them), releases the
// bytes, flushes the cache and sets frameCount 0.
void imgVideoFree(int32_t video);
void imgVideoFreeAll();
// Frees every frame of the cache and sets the key (caller on the requesting thread).
void imgVideoCacheFlush(int32_t video, int32_t keyWidth, int32_t keyHeight);
uint32_t imgVideoCacheGeneration(int32_t video);
// Frame n's block and the bytes from it to the end of the video; false for no such frame.
bool imgVideoFrameBlock(int32_t video, int32_t frame, const uint8_t** block, size_t* available);

// Frame n of a video at the key size: true with out pointing at the cached frame (the cache's, key
// size) when the key equals the size and the frame is present; otherwise (after a flush when the key
// differs) false with out holding the frame decoded now at the video's own size with alpha mode 0
// (the caller's, not stored), or no pixels.
bool imgGetVideoFrame(int32_t video, int32_t frame, int32_t keyWidth, int32_t keyHeight, ImageRecord* out);
// Keeps pixels (width x height x 4, malloc'd) as cache frame [video][frame] when the key and
// generation still hold, the frame is below 2,048, no frame is there yet and the budget allows; false
// otherwise (the caller keeps the pixels).
bool imgVideoCacheStore(int32_t video, int32_t frame, int32_t width, int32_t height, uint32_t generation,
                        uint8_t* pixels);

// The frame (RGBA) resampled to W x H through the blend table: a new malloc'd block, null for a grey
// or empty frame or a size below 1.
uint8_t* imgResampleFrame(const ImageRecord& frame, int32_t width, int32_t height);

// Worker bodies: they release the job and clear the job's worker flag as their last act.
void imgResampleFrameThread(VideoFrameJob* job);
void imgPrecalcFrameThread(VideoFrameJob* job);
// Takes the free worker flag with the highest number (waiting while none is free), sets it and starts
// a thread on body with the job (allocated here). False for a video or slot out of range.
bool imgStartFrameWorker(void (*body)(VideoFrameJob*), const VideoFrameJob& job);
// As imgStartFrameWorker, answering the worker flag taken, or -1 when none was started.
int32_t imgRequestFrameWorker(void (*body)(VideoFrameJob*), const VideoFrameJob& job);
// True once no worker flag is set (the finished workers' threads joined); false after waiting
// milliseconds.
bool imgWaitFrameWorkers(int32_t milliseconds);

// Edge blends in place, so the frame repeats without a seam: colour (all four bytes) and normals (a
// direction byte and a 16-bit value; byte 3 kept).
void imgSeamBlendRgb(uint8_t* pixels, int32_t width, int32_t height, int32_t flagX, int32_t flagY);
void imgSeamBlendNormals(uint8_t* pixels, int32_t width, int32_t height, int32_t flagX, int32_t flagY);
// The three bytes a (pixel) blended toward p (partner) with weight 0..255 into out.
void seamBlendNormalPixel(const uint8_t a[3], const uint8_t p[3], int32_t weight, uint8_t out[3]);

// Hands main-scene texture slot's pixels to the device (with the mipmap switch through
// imgRefreshTexture).
void imgUploadFrameTexture(int32_t slot);
// The same for a texture slot of the given scene.
void imgUploadFrameTexture(SceneContext* scene, int32_t slot);

// Where the direct video built-ins hand a slot's new pixels over (refresh: the slot's first use, cleared
// to transparent black): by default at once, imgRefreshTexture for refresh and imgUploadFrameTexture
// otherwise. A program may install its own (one that raises the slot's texture-refresh request, which
// the end-of-frame pass consumes).
using FrameUploadHook = void (*)(SceneContext* scene, int32_t slot, bool refresh);
extern FrameUploadHook frameUploadHook;
