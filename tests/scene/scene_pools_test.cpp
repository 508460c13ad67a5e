/*
 * Checks the lighting and texture worker pools: the worker count for a processor count, the choice
 * of an idle worker, and that a run does each listed item once. The jobs count visits in atomic
 * arrays, because several workers may write at the same time. Those arrays and the pools are
 * global, so each test sets the state it needs first.
 */
#include "scene/scene_pools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

std::vector<std::atomic<int32_t>> lit(200);
std::atomic<int32_t> badWorker{0};
void countLighting(SceneContext*, int32_t object, int32_t worker) {
    // A wrong worker index is counted here and checked on the test's thread after the run.
    if (worker < 0 || worker >= lightingPool.count) ++badWorker;
    ++lit[size_t(object)];
}

std::vector<std::atomic<int32_t>> decoded(448);
void countDecode(const TexturePoolArgs& args, int32_t slot) {
    if (args.firstSlot != 5 || args.workerIndex >= texturePool.count) ++badWorker;
    ++decoded[size_t(slot)];
}

}  // namespace

TEST(ScenePools, WorkerCountsFollowTheProcessors) {
    // Lighting gets one worker per processor up to 32. Textures get half as many, at least 2: 12
    // processors give 6, and 4 give 2.
    const struct {
        int32_t processors, lighting, texture;
    } cases[] = {{1, 1, 2}, {4, 4, 2}, {12, 12, 6}, {64, 32, 32}};
    for (const auto& c : cases) {
        EXPECT_EQ(lightingPoolWorkerCount(c.processors), c.lighting) << c.processors;
        EXPECT_EQ(texturePoolWorkerCount(c.processors), c.texture) << c.processors;
    }
}

TEST(ScenePools, IdleSearchesTakeTheFirstAndTheLastIdleWorker) {
    lightingPool.count = texturePool.count = 4;
    for (int32_t w = 0; w < 4; ++w) {
        lightingPool.slots[w] = w == 0 || w == 3 ? -1 : 9;
        texturePool.slots[w] = w == 0 || w == 3 ? -1 : 9;
    }
    EXPECT_EQ(lightingPoolFindIdle(), 0);
    EXPECT_EQ(texturePoolFindIdle(), 3);
}

TEST(ScenePools, AWorkerStartedAfterTheRunEndsFinishesWithoutAJob) {
    lightingPool.count = 1;
    // The run is already over while item 7 still waits in the slot. The worker must report
    // finished and leave the item undone.
    lightingPool.run = 0;
    lightingPool.slots[0] = 7;
    lightingPool.finished[0] = 0;
    lightingPoolJob = countLighting;
    lit[7] = 0;
    int32_t index = 0;
    sceneLightingWorker(&index);
    EXPECT_EQ(lightingPool.finished[0].load(), 1);
    EXPECT_EQ(lit[7].load(), 0);
    lightingPoolJob = nullptr;
}

TEST(ScenePools, EveryObjectAndSlotIsDoneOnce) {
    lightingPoolJob = countLighting;
    textureDecodeJob = countDecode;
    for (auto& n : lit) n = 0;
    for (auto& n : decoded) n = 0;
    badWorker = 0;
    std::vector<int32_t> objects, slots;
    for (int32_t i = 0; i < 200; ++i) objects.push_back(i);
    for (int32_t i = 5; i < 448; i += 3) slots.push_back(i);
    // Three runs over the same lists, so each listed item must reach a count of 3.
    for (int32_t processors : {1, 3, 64}) {
        lightingPoolRun(nullptr, objects, processors);
        TexturePoolArgs common;
        common.firstSlot = 5;
        texturePoolRun(common, sceneTextureDecodeWorker, slots, processors);
    }
    for (int32_t i = 0; i < 200; ++i) EXPECT_EQ(lit[size_t(i)].load(), 3) << i;
    for (int32_t i = 0; i < 448; ++i) EXPECT_EQ(decoded[size_t(i)].load(), i >= 5 && (i - 5) % 3 == 0 ? 3 : 0) << i;
    EXPECT_EQ(badWorker.load(), 0);
    EXPECT_EQ(lightingPool.count, 32);
    for (int32_t w = 0; w < texturePool.count; ++w) EXPECT_EQ(texturePool.slots[SCENE_POOL_MAX_WORKERS + w].load(), 1);
    lightingPoolJob = nullptr;
    textureDecodeJob = nullptr;
}
