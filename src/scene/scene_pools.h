#pragma once

// The two worker pools a pack load spreads its work over: the lighting pool (one world object per
// job) and the texture pool (one texture or bump slot per job). The main thread and the workers talk
// through atomic job slots and flags, each side polling and yielding between polls; no lock is
// taken. The job bodies are the scene's per-object lighting and slot decoding, reached through the
// hooks below (nothing is done until they are filled).

#include <atomic>
#include <cstdint>
#include <vector>

struct SceneContext;
struct ScenePackHeader;
struct RenderDevice;

inline constexpr int32_t SCENE_POOL_MAX_WORKERS = 32;

// min(processors, 32), at least 1; and processors / 2 within 2 to 32.
int32_t lightingPoolWorkerCount(int32_t processors);
int32_t texturePoolWorkerCount(int32_t processors);

struct LightingPool {
    int32_t count = 0;
    std::atomic<uint8_t> run{0};
    SceneContext* scene = nullptr;
    std::atomic<int32_t> slots[SCENE_POOL_MAX_WORKERS];     // world-object index, or -1 idle
    std::atomic<int32_t> finished[SCENE_POOL_MAX_WORKERS];  // 1 once the worker left its loop
    int32_t threadIndex[SCENE_POOL_MAX_WORKERS] = {};
};
extern LightingPool lightingPool;

struct TexturePoolArgs {
    int32_t workerIndex = 0;
    ScenePackHeader* packHeader = nullptr;
    SceneContext* scene = nullptr;
    RenderDevice* device = nullptr;
    uint32_t options = 0;
    int32_t firstSlot = 0;
};

struct TexturePool {
    int32_t count = 0;
    std::atomic<uint8_t> run{0};
    // Entries 0..31: per worker the slot number to process, or -1; entries 32..63: finished flags.
    std::atomic<int32_t> slots[2 * SCENE_POOL_MAX_WORKERS];
    TexturePoolArgs args[SCENE_POOL_MAX_WORKERS];
};
extern TexturePool texturePool;

// Job bodies: the per-object lighting of world object `object` on worker `worker`, and the colour
// decode, bump decode and bump preparation of one slot.
using LightingJob = void (*)(SceneContext* scene, int32_t object, int32_t worker);
using TextureSlotJob = void (*)(const TexturePoolArgs& args, int32_t slot);
extern LightingJob lightingPoolJob;
extern TextureSlotJob textureDecodeJob, bumpDecodeJob, bumpPrepareJob;

int32_t lightingPoolFindIdle();
void lightingPoolWaitIdle();
void lightingPoolWaitFinished();
int32_t texturePoolFindIdle();
void texturePoolWaitIdle();
void texturePoolWaitFinished();

// Thread procedures.
void sceneLightingWorker(int32_t* workerIndex);
void sceneTextureDecodeWorker(TexturePoolArgs* args);
void sceneBumpDecodeWorker(TexturePoolArgs* args);
void sceneBumpPrepareWorker(TexturePoolArgs* args);

// The loader's runs: the pool is set up, its workers started, each object or slot handed to the
// first idle worker (lighting) or the highest-numbered idle one (textures), then the pool drained
// and its threads joined. `processors` sizes the pool (0: the machine's count).
void lightingPoolRun(SceneContext* scene, const std::vector<int32_t>& objects, int32_t processors = 0);
using TextureWorker = void (*)(TexturePoolArgs* args);
void texturePoolRun(const TexturePoolArgs& common, TextureWorker worker, const std::vector<int32_t>& slots,
                    int32_t processors = 0);
