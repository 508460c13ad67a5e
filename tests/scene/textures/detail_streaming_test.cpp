#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "../slot_fixtures.h"
#include "scene/textures/detail_streaming.h"
#include "scene/textures/texture_images.h"

namespace {

class DetailTest : public SlotTest {
protected:
    // A streamed colour slot of 8 x 8 texels of `full` with a 512 x 512 copy of `low`, and a streamed
    // bump of 8 x 8 heights; both on the device at reduced detail, full pixels released.
    void makeStreamedSlot(int32_t i, uint8_t full, uint8_t low)
    {
        loadEncodedSlot(i, 8, 8, full);
        TextureSlot& slot = scene->textureSlots[i];
        slot.width = slot.height = 8;
        slot.stateFlags = 1 | 2;
        slot.fullDetail = 0;
        slot.lowDetail = static_cast<uint8_t*>(std::malloc(512 * 512 * 4));
        std::memset(slot.lowDetail, low, 512 * 512 * 4);
        TextureSlot& bump = scene->bumpSlots[i];
        bump.inUse = 1;
        bump.width = bump.height = 8;
        bump.stateFlags = 1 | 2;
        bump.fullDetail = 0;
        const auto bytes = fakeEncode(8, 8, 0, std::vector<uint8_t>(64, 77));
        bump.encodedJ2k = mallocCopy(bytes);
        bump.encodedJ2kLength = int32_t(bytes.size());
        bump.lowDetail = static_cast<uint8_t*>(std::calloc(512 * 512, 1));
    }
    void waitDecoded(std::atomic<int16_t>& state)
    {
        for (int k = 0; k < 10000 && state.load() != DETAIL_DECODED; ++k)  // 10 s at least
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_EQ(state.load(), DETAIL_DECODED);
    }
};

TEST_F(DetailTest, RaiseAndLowerFollowTheStates)
{
    makeStreamedSlot(5, 200, 20);
    sceneUploadSlotDetail(scene.get(), 5, 666);  // refresh at the reduced level
    ASSERT_NE(texels(5), nullptr);
    EXPECT_EQ(texture(5)->width, 512);
    EXPECT_EQ(texels(5)[0], 20);

    // A slot that is not streamed starts nothing.
    loadEncodedSlot(6, 8, 8, 1);
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 6, 1, 1, 1), 0);
    EXPECT_EQ(scene->slotCountersA[6].load(), DETAIL_IDLE);

    // Bump only: the bump thread alone starts.
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 5, 1, 0, 1), 1);
    EXPECT_EQ(scene->slotCountersA[5].load(), DETAIL_IDLE);
    EXPECT_NE(scene->slotCountersB[5].load(), DETAIL_IDLE);
    waitDecoded(scene->slotCountersB[5]);
    ASSERT_NE(scene->bumpSlots[5].pixels, nullptr);
    EXPECT_EQ(scene->bumpSlots[5].pixels[0], 77);
    // The bump switch: full heights up (then released, flag bit 1), back to the 512 x 512 copy.
    sceneSetBumpDetail(scene.get(), 5, 1);
    EXPECT_EQ(texture(5 + SLOT_BUMP_NORMALS)->width, 8);
    EXPECT_EQ(texels(5 + SLOT_BUMP_NORMALS)[0], 77);
    EXPECT_EQ(scene->bumpSlots[5].fullDetail, 1);
    EXPECT_EQ(scene->bumpSlots[5].pixels, nullptr);
    sceneSetBumpDetail(scene.get(), 5, 0);
    EXPECT_EQ(texture(5 + SLOT_BUMP_NORMALS)->width, 512);
    EXPECT_EQ(scene->bumpSlots[5].fullDetail, 0);
    // Its full heights are gone: a raise without them leaves the 512 x 512 copy and full detail off.
    sceneSetBumpDetail(scene.get(), 5, 1);
    EXPECT_EQ(texture(5 + SLOT_BUMP_NORMALS)->width, 512);
    EXPECT_EQ(scene->bumpSlots[5].fullDetail, 0);

    // The colour raise decodes; a second raise meanwhile starts nothing.
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 5, 1, 1, 0), 1);
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 5, 1, 1, 1), 0);
    waitDecoded(scene->slotCountersA[5]);
    // Completing the raise as the frame poll does: full detail, then the pixels go (flag bit 1).
    sceneUploadSlotDetail(scene.get(), 5, 1);
    scene->slotCountersA[5].store(DETAIL_IDLE);
    EXPECT_EQ(texture(5)->width, 8);
    EXPECT_EQ(texels(5)[0], 200);
    EXPECT_EQ(scene->textureSlots[5].fullDetail, 1);
    EXPECT_EQ(scene->textureSlots[5].pixels, nullptr);

    // A lower goes back to the copy; the next raise decodes again.
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 5, 0, 1, 1), 1);
    EXPECT_EQ(texels(5)[0], 20);
    EXPECT_EQ(sceneStreamTextureDetail(scene.get(), 5, 1, 1, 0), 1);
    EXPECT_EQ(scene->slotCountersA[5].load() != DETAIL_IDLE, true);
    waitDecoded(scene->slotCountersA[5]);
}

TEST_F(DetailTest, ObjectListsAreDistinctAscendingStreamedSlots)
{
    makeStreamedSlot(3, 1, 2);
    makeStreamedSlot(7, 1, 2);
    loadEncodedSlot(4, 8, 8, 1);  // used but not streamed
    MeshObject* o = new MeshObject;
    meshAllocArrays(o, 3, 5);
    const int16_t slots[] = {7, 7, 3, 500, 4};
    for (int32_t k = 0; k < 5; ++k)
        o->faces[k].texture = slots[k];
    scene->addedObjects[0] = o;
    scene->addedCount = 1;
    scene->slotCountersC[9].store(4);
    sceneCollectAddedTextureUse(scene.get());
    ASSERT_EQ(o->detailSlotCount, 2);
    EXPECT_EQ(o->detailSlots[0], 3);
    EXPECT_EQ(o->detailSlots[1], 7);
    EXPECT_EQ(scene->slotCountersC[9].load(), 0);
    // Raising the object starts both slots' decodes.
    EXPECT_EQ(sceneStreamObjectTextures(scene.get(), o, 1), 1);
    for (int32_t i : {3, 7}) {
        waitDecoded(scene->slotCountersA[i]);
        waitDecoded(scene->slotCountersB[i]);
    }
}

TEST(DetailImages, SmoothingAndNearestReduction)
{
    std::vector<uint8_t> map(6 * 5, 64);
    imgSmooth3x3(map.data(), 6, 5);
    EXPECT_EQ(map[0], 36);        // corners keep 9 of 16 weights
    EXPECT_EQ(map[2], 48);        // edges 12 of 16
    EXPECT_EQ(map[2 * 6 + 2], 64);
    // Nearest sampling: output x takes source x w / 512.
    std::vector<uint8_t> gray(1024 * 3);
    for (int32_t x = 0; x < 1024; ++x)
        for (int32_t y = 0; y < 3; ++y)
            gray[size_t(y) * 1024 + x] = uint8_t(x / 4 + y);
    uint8_t* out = imgReduceTo512Gray(gray.data(), 1024, 3);
    EXPECT_EQ(out[5], 2);                    // source column 10
    EXPECT_EQ(out[511 * 512 + 511], uint8_t(1022 / 4 + 2));  // row 511 x 3 / 512 = 2, column 1022
    std::free(out);
}

} // namespace
