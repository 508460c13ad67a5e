// Background image loads: decoded on a pool of at most devProcessorCount threads, posted on a locked
// queue and applied by the main thread in the frame's texture step. The threads never touch a scene
// or the device.

#include "builtins/scene/textures/texture_scene.h"

#include "device/device_utils.h"
#include "gui/images/normal_map.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"

#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <mutex>
#include <thread>

namespace {

// Each job passes from textureLoadStart through the waiting queue to a pool thread, which decodes
// it outside the lock, and on to the finished queue that the main thread empties. One mutex guards
// both queues, the busy count and the stop flag. A job belongs to one holder at a time, a queue, a
// pool thread or the main thread, so its own fields need no lock. A result reaches its slot only
// if the scene, the slot's size and the image's kind still match, and it then raises that slot's
// pending request.
struct LoadJob {
    TextureLoadKind kind;
    int32_t slot;
    ImageType type;
    std::vector<uint8_t> bytes;
    SceneContext* scene;
    int32_t sceneSlot;
    int32_t width, height;  // the slot's size when the job started
    ImageRecord image;      // the result
    const char* row;        // the built-in and file of the one-time note; null for script memory
    std::string name;
};

struct LoadPool {
    std::mutex lock;
    std::condition_variable wake, settled;
    std::deque<LoadJob*> waiting, finished;
    std::vector<std::thread> threads;
    // Jobs taken from waiting but not yet in finished; together with waiting it counts the loads
    // still to be decoded.
    int32_t busy = 0;
    bool stopping = false;

    ~LoadPool() {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
        }
        wake.notify_all();
        // Joined after the lock is dropped, because a thread needs it to post its last job and see
        // the stop flag. The queues are freed only then, as a thread may still add to finished.
        for (std::thread& t : threads) t.join();
        for (LoadJob* j : waiting) delete j;
        for (LoadJob* j : finished) {
            imageRecordFree(j->image);
            delete j;
        }
    }

    void work() {
        std::unique_lock<std::mutex> hold(lock);
        for (;;) {
            wake.wait(hold, [this] { return stopping || !waiting.empty(); });
            // Tested before a job is taken, so jobs still queued at shutdown are left for the
            // destructor to delete.
            if (stopping) return;
            LoadJob* job = waiting.front();
            waiting.pop_front();
            ++busy;
            hold.unlock();
            if (!imageDecode(job->type, job->bytes.data(), job->bytes.size(), job->image) && job->row != nullptr)
                imageNoteRefused(job->row, job->name.c_str());
            job->bytes = {};
            hold.lock();
            --busy;
            finished.push_back(job);
            // The result is queued and the count lowered under one hold of the lock, so whoever
            // sees the pool settled also finds every result in finished.
            if (waiting.empty() && busy == 0) settled.notify_all();
        }
    }
};

LoadPool pool;

// A slot freed or resized while its image was being decoded no longer matches, and the result is
// dropped.
bool sameSize(const TextureSlot& slot, const LoadJob& job) {
    return slot.inUse != 0 && slot.width == job.width && slot.height == job.height;
}

void apply(LoadJob& job) {
    if (job.image.pixels == nullptr || !textureSceneAlive(job.scene, job.sceneSlot)) return;
    SceneContext* s = job.scene;
    const ImageRecord& image = job.image;
    if (job.kind == LOAD_TEXTURE) {
        TextureSlot& slot = s->textureSlots[job.slot];
        if (!sameSize(slot, job) || image.isGrey || image.width != slot.width || image.height != slot.height) return;
        const size_t bytes = size_t(int64_t(slot.width) * slot.height * 4);
        if (slot.pixels == nullptr) slot.pixels = static_cast<uint8_t*>(std::malloc(bytes));
        if (slot.pixels == nullptr) return;
        // The pixels are copied here, and the job's own block is freed afterwards by
        // textureLoadsApply.
        std::memcpy(slot.pixels, image.pixels, bytes);
        s->slotPendingRequests[job.slot][0] = 1;
        return;
    }
    TextureSlot& bump = s->bumpSlots[job.slot];
    const bool grey = job.kind == LOAD_BUMP_GREY;
    if (!sameSize(bump, job) || bool(image.isGrey) != grey || image.width != bump.width || image.height != bump.height)
        return;
    // Both make w x h x 4 bytes: the grey map doubled on both sides, or the colour pixels.
    uint8_t* pending = grey ? imgUpscaleByteMap2x(image.pixels, image.width, image.height) : image.pixels;
    if (pending == nullptr) return;
    // The colour block now belongs to the bump slot. Without this the caller's imageRecordFree
    // would free pixels the slot still points at.
    if (!grey) job.image.pixels = nullptr;
    std::free(bump.preparedNormals);
    bump.preparedNormals = pending;
    s->slotPendingRequests[job.slot][1] = 1;
}

}  // namespace

// The slot indexes the scene's arrays unchecked, so the caller must pass a valid one. The name is
// copied, but row is kept as a pointer and must outlive the job.
void textureLoadStart(TextureLoadKind kind, int32_t slot, ImageType type, std::vector<uint8_t> bytes, const char* row,
                      const char* name) {
    SceneContext* s = textureSceneNow();
    const TextureSlot& target = kind == LOAD_TEXTURE ? s->textureSlots[slot] : s->bumpSlots[slot];
    LoadJob* job = new LoadJob{kind, slot, type, std::move(bytes), s, textureSceneSlot, target.width, target.height, {},
                               row, name != nullptr ? name : ""};
    // textureSceneNow fell back to the main scene, so the recorded slot must be the main scene's
    // -1 and not that of the lost one.
    if (s != textureScene) job->sceneSlot = -1;
    std::lock_guard<std::mutex> hold(pool.lock);
    pool.waiting.push_back(job);
    const size_t limit = size_t(std::max(1, devProcessorCount()));
    // A thread is added only when the jobs waiting or decoding outnumber the threads. With one
    // thread busy and one job just queued, 1 < 1 + 1 starts a second; with two idle threads and
    // one job, 2 < 1 fails and an idle one is woken.
    if (pool.threads.size() < limit && pool.threads.size() < pool.waiting.size() + size_t(pool.busy))
        pool.threads.emplace_back([] { pool.work(); });
    pool.wake.notify_one();
}

void textureLoadsApply() {
    std::deque<LoadJob*> done;
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        // Taking the whole queue at once keeps the lock short, so decoders are not held up while
        // slots are filled.
        done.swap(pool.finished);
    }
    for (LoadJob* job : done) {
        apply(*job);
        imageRecordFree(job->image);
        delete job;
    }
}

bool textureLoadsSettle(double seconds) {
    std::unique_lock<std::mutex> hold(pool.lock);
    const bool ok = pool.settled.wait_for(hold, std::chrono::duration<double>(seconds),
                                          [] { return pool.waiting.empty() && pool.busy == 0; });
    if (!ok) std::fprintf(stderr, "images: background loads still running after %.0f s\n", seconds);
    return ok;
}

void textureLoadsRelease() {
    // The answer is ignored: jobs still decoding after the wait stay with the pool, whose
    // destructor joins the threads and frees them.
    textureLoadsSettle(10.0);
    std::deque<LoadJob*> done;
    {
        std::lock_guard<std::mutex> hold(pool.lock);
        done.swap(pool.finished);
    }
    for (LoadJob* job : done) {
        imageRecordFree(job->image);
        delete job;
    }
}

bool imageSlotTexel(float out[4], int32_t slot, float u, float v) {
    const SceneContext* scene = currentScene;
    if (scene == nullptr || slot < 0 || slot >= SCENE_TEXTURE_SLOTS) return false;
    const TextureSlot& t = scene->textureSlots[slot];
    if (t.inUse == 0 || t.pixels == nullptr || t.width <= 0 || t.height <= 0) return false;
    sampleImageTexel(out, slot, u, v);
    return true;
}
