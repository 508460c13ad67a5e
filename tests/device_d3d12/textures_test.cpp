// Device textures on the recording double.

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/textures/texture_store.h"

namespace {

// Each test refers to a texture by its number in the device's current store, so using a number
// again acts on the record already held there. What the tests compare is the view behind the
// record: its texture, its upload buffer and its descriptor slot.
class Textures : public RecordedD3D12 {
protected:
    TextureStore& store() { return *dev->currentStore; }
    DeviceTexture* make(int32_t n, int32_t w, int32_t h, int32_t srcW, int32_t srcH, uint8_t flags,
                        const std::vector<uint8_t>* source = nullptr) {
        // At least one pixel of four bytes is allocated even for a zero source size, so the
        // pointer handed over is never null. The value 200 marks bytes that a later update must
        // leave alone.
        std::vector<uint8_t> pixels(size_t(std::max(srcW, 1)) * size_t(std::max(srcH, 1)) * 4, 200);
        devStoreSet(store(), n, w, h, source ? source->data() : pixels.data(), srcW, srcH, flags);
        return devTextureGet(store(), n);
    }
    static TextureView* viewOf(const DeviceTexture* record) { return devViewOf(devTextureView(record)); }
};

TEST_F(Textures, LevelsOfAMipChainAreMadeAndCopiedEach) {
    // 256 x 64 halves through 128 x 32, 64 x 16, 32 x 8 and 16 x 4 to 8 x 2, the sixth and last
    // level expected, although the width alone could be halved further. Without the flag there is
    // one level.
    const struct {
        int32_t w, h;
        uint8_t flags;
        uint16_t levels;
    } cases[] = {{256, 64, TEXTURE_FLAG_MIPMAP, 6}, {1, 1, TEXTURE_FLAG_MIPMAP, 1}, {256, 64, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Cleared so that the counts below belong to this case alone.
        log.clear();
        DeviceTexture* record = make(1, c.w, c.h, c.w, c.h, c.flags);
        ASSERT_TRUE(devTextureMade(*record));
        EXPECT_EQ(record->mipLevels, c.levels);
        const TextureView* view = viewOf(record);
        const D3D12_RESOURCE_DESC desc = view->texture->GetDesc();
        EXPECT_EQ(desc.MipLevels, c.levels);
        EXPECT_EQ(desc.Width, uint64_t(c.w));
        EXPECT_EQ(view->upload->GetDesc().Width, GetRequiredIntermediateSize(view->texture, 0, c.levels));
        EXPECT_EQ(count("CopyTextureRegion("), c.levels);
        // The pending list first, then the copies between COMMON and COPY_DEST on a list of their own.
        EXPECT_EQ(count("ResourceBarrier("), 2);
        EXPECT_EQ(count("ExecuteCommandLists("), 1);
    }
}

TEST_F(Textures, ThePixelCopyIsTheSourceOrItsNearestResample) {
    const std::vector<uint8_t> two{1, 2, 3, 4, 5, 6, 7, 8};
    DeviceTexture* same = make(1, 2, 1, 2, 1, 0, &two);
    EXPECT_EQ(std::vector<uint8_t>(same->pixels.get(), same->pixels.get() + 8), two);
    // Stretching two pixels to four makes columns 0 and 1 take source pixel 0, and columns 2 and 3
    // take pixel 1.
    DeviceTexture* stretched = make(2, 4, 1, 2, 1, 0, &two);
    const std::vector<uint8_t> repeated{1, 2, 3, 4, 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8};
    EXPECT_EQ(std::vector<uint8_t>(stretched->pixels.get(), stretched->pixels.get() + 16), repeated);
    // Adopted pixels are level 0 themselves.
    auto* adopted = static_cast<uint8_t*>(std::malloc(16));
    std::memset(adopted, 9, 16);
    devStoreAdopt(store(), 3, 2, 2, adopted, 0);
    // The pointers are compared, not the bytes: a copy would fail here. The test does not free the
    // block, since the record now holds it.
    EXPECT_EQ(devTextureGet(store(), 3)->pixels.get(), adopted);
}

TEST_F(Textures, NoTextureForEmptySizesOrPixels) {
    // Each row spoils one input and keeps the others valid, so a failure points to a single
    // condition.
    const struct {
        int32_t w, h, srcW, srcH;
        bool pixels;
    } cases[] = {{0, 4, 4, 4, true}, {4, -1, 4, 4, true}, {4, 4, 0, 4, true}, {4, 4, 4, 0, true}, {4, 4, 4, 4, false}};
    for (const auto& c : cases) {
        std::vector<uint8_t> pixels(64, 1);
        devStoreSet(store(), 4, c.w, c.h, c.pixels ? pixels.data() : nullptr, c.srcW, c.srcH, 0);
        EXPECT_FALSE(devTextureMade(*devTextureGet(store(), 4))) << c.w << " " << c.h << " " << c.srcW << " " << c.srcH;
    }
    // Counted once after the loop, so a resource made by any of the cases fails the test.
    EXPECT_EQ(count("CreateCommittedResource("), 0);
}

TEST_F(Textures, ARegionUpdateWritesInsideTheCopyAndUploadsEveryLevelAfresh) {
    DeviceTexture* record = make(1, 8, 8, 8, 8, TEXTURE_FLAG_MIPMAP);
    TextureView* view = viewOf(record);
    ID3D12Resource* first = view->upload;
    // The test's own reference keeps the buffer readable after the device lets go. references()
    // leaves it out, as the expected 0 further down shows while it is still held.
    first->AddRef();
    ASSERT_TRUE(devFrameBegin(*dev));
    log.clear();
    const uint8_t rgb[2 * 3] = {10, 20, 30, 40, 50, 60};
    // The region starts at x = -1, so its first pixel falls off the left edge and the second lands
    // at (0, 7). Three source bytes become four, with alpha 255.
    devStoreUpdateRegion(store(), 1, -1, 7, 2, 1, rgb);  // only its second pixel is inside
    const uint8_t* corner = record->pixels.get() + (7 * 8 + 0) * 4;
    EXPECT_EQ(std::vector<uint8_t>(corner, corner + 4), (std::vector<uint8_t>{40, 50, 60, 255}));
    // This is the pixel at (7, 6), just before the corner in memory, where the clipped pixel would
    // land if x = -1 were written unchecked.
    EXPECT_EQ(corner[-4], 200);  // the row before is untouched
    EXPECT_EQ(count("CopyTextureRegion("), record->mipLevels);
    EXPECT_NE(view->upload, first);  // a fresh upload buffer: an earlier copy may still read the first
    EXPECT_EQ(references(first), 1u);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));  // its index again
    EXPECT_EQ(references(first), 0u);
    first->Release();
}

TEST_F(Textures, AnAliasKeepsWhatItDrawsWithAndTheSourceReleasesItOnce) {
    DeviceTexture* source = make(1, 4, 4, 4, 4, 0);
    TextureView* view = viewOf(source);
    ID3D12Resource* texture = view->texture;
    texture->AddRef();
    devStoreAlias(store(), 2, 1);
    EXPECT_EQ(devTextureView(devTextureGet(store(), 2)), devTextureView(source));
    ASSERT_TRUE(devFrameBegin(*dev));
    // Released inside a frame, so the view must outlive both the record and any commands already
    // recorded with it.
    devStoreRelease(store(), 1);  // the source first: the alias still draws with its texture
    EXPECT_EQ(devTextureView(devTextureGet(store(), 2)), devViewHandle(view));
    EXPECT_EQ(references(texture), 1u);
    devStoreRelease(store(), 2);
    // Released once: after the next present, which waits for the frame that may still draw it.
    EXPECT_EQ(d3d().presentReleases.count, 2);
    EXPECT_EQ(references(texture), 1u);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    EXPECT_EQ(references(texture), 0u);
    texture->Release();
}

TEST_F(Textures, AReleasedTexturesSlotWaitsForItsFrameIndex) {
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    // Read inside the frame, because a slot given back is filed under the index of the frame being
    // recorded.
    const uint32_t f = d3d().frameIndex;
    const int32_t slot = viewOf(make(1, 4, 4, 4, 4, 0))->slot.index;
    devStoreRelease(store(), 1);
    EXPECT_EQ(d3d().shaderHeap.givenBack[f].back(), slot);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();
    // The frame of the other index has passed, and the slot must still not be free. Only the next
    // begin of index f moves it to the free list.
    EXPECT_EQ(d3d().shaderHeap.freeIndices.size(), 0u);
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(d3d().shaderHeap.freeIndices.front(), slot);
}

TEST_F(Textures, AViewStaysWhileABindingHoldsIt) {
    DeviceTexture* record = make(1, 4, 4, 4, 4, 0);
    ID3D12Resource* texture = viewOf(record)->texture;
    texture->AddRef();
    devSetStageView(*dev, 3, devTextureView(record));
    // No frame is open in this test, so the binding on stage 3 is all that keeps the view alive
    // after the store drops its record.
    devStoreRelease(store(), 1);
    EXPECT_EQ(references(texture), 1u);  // the stage holds it
    devSetStageView(*dev, 3, nullptr);
    EXPECT_EQ(references(texture), 0u);  // idle: at once
    texture->Release();
}

}  // namespace
