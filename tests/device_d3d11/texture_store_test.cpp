/*
 * Checks the way from source pixels to a stored texture in two layers. The TexturePixels tests
 * call the scaling and mip functions directly and compare texels with values worked out by hand or
 * by a second copy of the filter. The store tests then put such pixels into slots of a
 * TextureStore and look at the record, its pixel copy and the texture the recording double holds.
 * Much of it concerns ownership: who holds a texture, pixel block or record after a set, adopt,
 * alias or release. The last test builds its own device, because it needs a store that was filled
 * before device creation.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/device_options.h"
#include "device/render_device.h"
#include "device/textures/texture_pixels.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

// w x h RGBA pixels, every one the colour.
std::vector<uint8_t> solid(int32_t w, int32_t h, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // The factors are widened before multiplying, so large sizes do not overflow 32-bit
    // arithmetic.
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    }
    return pixels;
}

uint32_t pixelAt(const uint8_t* pixels, int32_t w, int32_t x, int32_t y) {
    uint32_t p;
    // Rows are tightly packed, w pixels of 4 bytes. Copying avoids an unaligned read, and on a
    // little-endian machine red ends up in the lowest byte and alpha in the highest, so 0xFF040404
    // is an opaque dark grey.
    std::memcpy(&p, pixels + (size_t(y) * size_t(w) + size_t(x)) * 4, 4);
    return p;
}

// How many references are left on an object once the caller's own is given back.
uint32_t referencesLeft(D3D11Unknown* object) {
    // The pair leaves the count unchanged. Release returns the count after its decrement, which
    // equals the references held before this call.
    object->AddRef();
    return object->Release();
}

}  // namespace

TEST(TexturePixels, LevelCountStopsAtTwoPixelsOnTheSmallerSide) {
    struct Case { int32_t w, h, levels; };
    // Halving goes on while the smaller side stays at 2 or more. 256 x 64 follows the 64: 64, 32,
    // 16, 8, 4, 2 makes 6 levels. 5 x 5 goes 5, 2 and makes 2. A 1 x 1 texture still has its one
    // level.
    for (Case c : {Case{256, 256, 8}, Case{256, 64, 6}, Case{64, 256, 6}, Case{4, 4, 2}, Case{5, 5, 2},
                   Case{2, 2, 1}, Case{1, 1, 1}})
        EXPECT_EQ(devTexLevelCount(c.w, c.h), c.levels) << c.w << "x" << c.h;
}

TEST(TexturePixels, LevelZeroCopiesOrTakesTheNearestSourcePixel) {
    const uint32_t A = 0x11111111, B = 0x22222222, C = 0x33333333, D = 0x44444444;
    const uint32_t twoByTwo[4] = {A, B, C, D};
    const auto* source = reinterpret_cast<const uint8_t*>(twoByTwo);
    // Growing 2 to 4 steps through the source in 8-bit fixed point: 2 * 256 / 4 = 128 a pixel, so
    // x = 0, 1, 2, 3 gives columns 0, 0, 1, 1. Each source pixel becomes a 2 x 2 block.
    auto up = devTexLevelZero(source, 2, 2, 4, 4);
    ASSERT_TRUE(up);
    const uint32_t expected[16] = {A, A, B, B, A, A, B, B, C, C, D, D, C, C, D, D};
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(pixelAt(up.get(), 4, i % 4, i / 4), expected[i]) << i;

    const uint32_t threeByThree[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto down = devTexLevelZero(reinterpret_cast<const uint8_t*>(threeByThree), 3, 3, 2, 2);
    ASSERT_TRUE(down);  // rows 0 and 1, columns (x * 384) >> 8: 0 and 1
    EXPECT_EQ(pixelAt(down.get(), 2, 0, 0), 1u);
    EXPECT_EQ(pixelAt(down.get(), 2, 1, 0), 2u);
    EXPECT_EQ(pixelAt(down.get(), 2, 0, 1), 4u);
    EXPECT_EQ(pixelAt(down.get(), 2, 1, 1), 5u);

    auto same = devTexLevelZero(source, 2, 2, 2, 2);
    // With equal sizes the result is the same 16 bytes, with no resampling.
    EXPECT_EQ(std::memcmp(same.get(), source, 16), 0);
    // A source without width, or without pixels, yields an empty pointer that the caller has to
    // test before use.
    EXPECT_FALSE(devTexLevelZero(source, 0, 2, 4, 4));
    EXPECT_FALSE(devTexLevelZero(nullptr, 2, 2, 4, 4));
}

TEST(TexturePixels, HalfMipWeightsEachPositionAsTheFilterSays) {
    // S(x, y) = 10x + 40y on one channel.
    uint8_t ramp[16];
    // The largest value is 10 * 3 + 40 * 3 = 150, so the ramp fits a byte. The different slopes in
    // x and y make a swapped axis or wrong neighbour show up in the sum.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) ramp[y * 4 + x] = uint8_t(10 * x + 40 * y);
    std::vector<uint8_t> half = devTexHalfMip(ramp, 4, 4, 1);
    ASSERT_EQ(half.size(), 4u);
    struct Case { int32_t i, j, value; const char* where; };
    // In each of the four cases the weights add up to 8, hence the shift by 3. The inner texel
    // reads S(2, 2) = 100 four times, its left and right neighbours 90 and 110, and the two
    // diagonals on the right, 70 and 150: 820 >> 3 = 102. The pixels straight above and below are
    // not read.
    for (Case c : {Case{0, 0, (6 * 0 + 10 + 40) >> 3, "corner"},
                   Case{1, 0, (5 * 20 + 10 + 30 + 60) >> 3, "first row"},
                   Case{0, 1, (5 * 80 + 40 + 120 + 90) >> 3, "first column"},
                   Case{1, 1, (4 * 100 + 90 + 110 + 70 + 150) >> 3, "inner"}})
        EXPECT_EQ(half[size_t(c.j * 2 + c.i)], c.value) << c.where;
}

// Odd sizes and one, three and four channels: every output texel against the filter's weights.
TEST(TexturePixels, HalfMipOfOddSizesAndChannelCounts) {
    struct Size { int32_t w, h, channels; };
    // The sizes halve to 3 x 2, 4 x 3, 1 x 1 and 1 x 4, so the set includes outputs that are a
    // single texel or a single column, where most filter branches never run.
    for (Size s : {Size{7, 5, 3}, Size{9, 6, 4}, Size{3, 2, 1}, Size{2, 9, 4}}) {
        std::vector<uint8_t> src(size_t(s.w) * s.h * s.channels);
        // Neighbouring bytes differ by 37 modulo 251, so reading a wrong pixel or channel is
        // likely to change the sum. The remainder fits a byte.
        for (size_t k = 0; k < src.size(); ++k) src[k] = uint8_t((k * 37 + 11) % 251);
        auto at = [&](int32_t x, int32_t y, int32_t c) { return int32_t(src[(size_t(y) * s.w + x) * s.channels + c]); };
        const std::vector<uint8_t> half = devTexHalfMip(src.data(), s.w, s.h, s.channels);
        // Integer division drops the last column or row of an odd size: width 7 gives 3 texels, at
        // source columns 0, 2 and 4.
        const int32_t ow = s.w / 2, oh = s.h / 2;
        ASSERT_EQ(half.size(), size_t(ow) * oh * s.channels);
        for (int32_t j = 0; j < oh; ++j)
            for (int32_t i = 0; i < ow; ++i)
                for (int32_t c = 0; c < s.channels; ++c) {
                    // The right and lower neighbours need no bounds check: x + 1 is at most 2 * ow
                    // - 1, which is below s.w, and the same holds for y. The left and upper
                    // neighbours are read just where the index is above 0.
                    const int32_t x = 2 * i, y = 2 * j;
                    int32_t sum;
                    if (i == 0 && j == 0) sum = 6 * at(0, 0, c) + at(1, 0, c) + at(0, 1, c);
                    else if (j == 0) sum = 5 * at(x, 0, c) + at(x - 1, 0, c) + at(x + 1, 0, c) + at(x, 1, c);
                    else if (i == 0) sum = 5 * at(0, y, c) + at(0, y - 1, c) + at(0, y + 1, c) + at(1, y, c);
                    else
                        sum = 4 * at(x, y, c) + at(x - 1, y, c) + at(x + 1, y, c) + at(x + 1, y - 1, c) +
                              at(x + 1, y + 1, c);
                    ASSERT_EQ(half[(size_t(j) * ow + i) * s.channels + c], sum >> 3)
                        << s.w << "x" << s.h << "x" << s.channels << " at " << i << "," << j << "," << c;
                }
    }
    // A width of 1 halves to 0, so there is no output texel and the null source must not be read.
    EXPECT_TRUE(devTexHalfMip(nullptr, 1, 8, 4).empty());
}

TEST(TexturePixels, HalfMipOfAUniformImageKeepsEveryChannel) {
    // Since the weights add up to 8, a flat channel keeps its value: 8 * 200 >> 3 = 200, and 255
    // does not overflow. Four different channel values would expose channels mixed together.
    std::vector<uint8_t> pixels = solid(4, 4, 200, 7, 255, 1);
    std::vector<uint8_t> half = devTexHalfMip(pixels.data(), 4, 4, 4);
    EXPECT_EQ(half, solid(2, 2, 200, 7, 255, 1));
}

using TextureStoreTest = RecordedDevice;

TEST_F(TextureStoreTest, RecordsGetTheRequestedSizeLevelsAndUsage) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(2, 2, 1, 2, 3, 4);
    // The record takes the requested 256 x 64, not the 2 x 2 of the source, and the level count
    // follows from it. In an empty store the first free slot is 0.
    int32_t slot = devStoreCreateFree(store, 256, 64, pixels.data(), 2, 2, TEXTURE_FLAG_MIPMAP | TEXTURE_FLAG_STORE);
    ASSERT_EQ(slot, 0);
    DeviceTexture* record = devTextureGet(store, slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->mipLevels, 6);
    EXPECT_EQ(record->storeFlag, 1);
    EXPECT_EQ(record->size, 256);
    D3D11_TEXTURE2D_DESC desc{};
    textureD3D11(*record).texture->GetDesc(&desc);
    EXPECT_EQ(desc.MipLevels, 6u);
    EXPECT_EQ(desc.Usage, D3D11_USAGE_DEFAULT);
    ASSERT_NE(devTextureView(record), nullptr);

    devStoreSet(store, 7, 4, 4, pixels.data(), 2, 2, 0x01);  // the alpha hint changes nothing
    record = devTextureGet(store, 7);
    textureD3D11(*record).texture->GetDesc(&desc);
    EXPECT_EQ(desc.MipLevels, 1u);
    // The single-level texture is dynamic, so its pixels can be written through a map. The
    // mipmapped one above has default usage, since D3D11 allows a dynamic texture just one mip
    // level.
    EXPECT_EQ(desc.Usage, D3D11_USAGE_DYNAMIC);
    EXPECT_EQ(textureD3D11(*record).texture->levels[0], solid(4, 4, 1, 2, 3, 4));  // written through the map
    // Slots 0 and 7 are taken; the search returns the lowest free number, 1, and not the one after
    // the last used.
    EXPECT_EQ(devStoreCreateFree(store, 4, 4, pixels.data(), 2, 2, 0), 1);
}

TEST_F(TextureStoreTest, BadSizesOrMissingPixelsLeaveTheRecordWithoutTexture) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(2, 2, 1, 2, 3, 4);
    struct Case { int32_t w, h, srcW, srcH; const uint8_t* pixels; };
    const Case cases[] = {{0, 4, 2, 2, pixels.data()}, {4, -1, 2, 2, pixels.data()}, {4, 4, 0, 2, pixels.data()},
                          {4, 4, 2, -3, pixels.data()}, {4, 4, 2, 2, nullptr}};
    for (const Case& c : cases) {
        // The slot is reused for the cases in turn. A refused set still leaves a record in it, so
        // a non-null record does not mean there is a texture; callers have to look at the texture
        // or view.
        devStoreSet(store, 3, c.w, c.h, c.pixels, c.srcW, c.srcH, TEXTURE_FLAG_MIPMAP);
        DeviceTexture* record = devTextureGet(store, 3);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(textureD3D11(*record).texture);
        EXPECT_EQ(devTextureView(record), nullptr);
        EXPECT_FALSE(record->pixels);
    }
    // The arguments are rejected before the device is asked to create anything.
    EXPECT_EQ(count("CreateTexture2D"), 0);
}

// Pixels of malloc's handed to the store make the texture a copy of them makes, and are kept as the
// record's level 0; a size the store refuses, or one over the device's maximum, frees or scales them.
TEST_F(TextureStoreTest, AdoptedPixelsMakeTheTextureACopyMakesAndAreKept) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels(8 * 8 * 4);
    // The image is 256 bytes, and because 7 is odd the values i * 7 run through every byte value
    // once. A shifted row or swapped channel therefore cannot pass unnoticed.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7);
    // Every adopt call gets a block of its own, because the call takes ownership. Handing over the
    // vector's memory would free it twice.
    auto owned = [&] {
        auto* copy = static_cast<uint8_t*>(std::malloc(pixels.size()));
        std::memcpy(copy, pixels.data(), pixels.size());
        return copy;
    };
    auto sameTexture = [](const DeviceTexture* a, const DeviceTexture* b) {
        // An ASSERT inside a lambda leaves only the lambda; the rest of the test still runs. It is
        // here to guard the dereferences that follow.
        ASSERT_TRUE(a && b && textureD3D11(*a).texture && textureD3D11(*b).texture);
        EXPECT_EQ(a->mipLevels, b->mipLevels);
        EXPECT_EQ(textureD3D11(*a).texture->desc.Width, textureD3D11(*b).texture->desc.Width);
        EXPECT_EQ(textureD3D11(*a).texture->levels, textureD3D11(*b).texture->levels);
        EXPECT_NE(devTextureView(b), nullptr);
    };
    for (const uint8_t flags : {uint8_t(0), uint8_t(TEXTURE_FLAG_MIPMAP)}) {
        SCOPED_TRACE(int(flags));
        devStoreSet(store, 1, 8, 8, pixels.data(), 8, 8, flags);
        uint8_t* adopted = owned();
        devStoreAdopt(store, 2, 8, 8, adopted, flags);
        sameTexture(devTextureGet(store, 1), devTextureGet(store, 2));
        // Pointer equality shows that at an unchanged size the block itself is kept rather than
        // copied.
        EXPECT_EQ(devTextureGet(store, 2)->pixels.get(), adopted);
    }
    devStoreAdopt(store, 3, 0, 8, owned(), 0);
    EXPECT_FALSE(textureD3D11(*devTextureGet(store, 3)).texture);
    // TEXTURE_SLOT_COUNT is the first number outside the table. Ownership passes even then: the
    // test keeps no pointer with which to free the block.
    devStoreAdopt(store, TEXTURE_SLOT_COUNT, 8, 8, owned(), 0);

    // Not square (the first 8 x 4 of the pixels), through the device as the environment image is.
    devTextureSet(*dev, 6, 8, 4, pixels.data(), 8, 4, 0);
    devTextureAdopt(*dev, 7, 8, 4, owned(), 0);
    sameTexture(devTextureGet(store, 6), devTextureGet(store, 7));

    // From here on sizes above 4 are clamped. The slots filled earlier keep their textures.
    optionWrite(dev->options, OPTION_MAX_TEXTURE_SIZE, 4);
    devTextureSetSquare(*dev, 4, 8, pixels.data(), 8, 0);
    devTextureAdoptSquare(*dev, 5, 8, owned(), 0);
    sameTexture(devTextureGet(store, 4), devTextureGet(store, 5));
    EXPECT_EQ(devTextureGet(store, 5)->width, 4);
    devTextureSet(*dev, 8, 8, 4, pixels.data(), 8, 4, 0);
    devTextureAdopt(*dev, 9, 8, 4, owned(), 0);
    sameTexture(devTextureGet(store, 8), devTextureGet(store, 9));
    // Each side is clamped by itself: 8 x 4 becomes 4 x 4, with the proportions lost, not 4 x 2.
    EXPECT_EQ(devTextureGet(store, 9)->height, 4);
    EXPECT_EQ(devTextureGet(store, 9)->width, 4);
}

TEST_F(TextureStoreTest, SetOnAnOccupiedSlotReleasesTheOldTexture) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(4, 4, 9, 9, 9, 9);
    devStoreSet(store, 5, 4, 4, pixels.data(), 4, 4, 0);
    D3D11Texture2D* old = textureD3D11(*devTextureGet(store, 5)).texture.get();
    // The test's own reference keeps the old object alive after it is replaced, so its address
    // cannot be reused for the new texture and the comparison of pointers means something.
    old->AddRef();
    devStoreSet(store, 5, 4, 4, pixels.data(), 4, 4, 0);
    EXPECT_NE(textureD3D11(*devTextureGet(store, 5)).texture.get(), old);
    EXPECT_EQ(old->Release(), 0u);  // the store kept no reference
    // Replacing a slot takes the texture from the old record but not the record from the list, so
    // the count can exceed the number of occupied slots.
    EXPECT_EQ(store.records.count, 2);  // the old record stays listed until the store is cleared
    devTextureStoreClear(store);
    EXPECT_EQ(store.records.count, 0);
    EXPECT_EQ(devTextureGet(store, 5), nullptr);
}

TEST_F(TextureStoreTest, ReleaseAllWithAnOwnerKeepsOtherOwnersAndUnnamedSlots) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(2, 2, 0, 0, 0, 0);
    // Two arrays with equal text have different addresses for certain, whereas two equal literals
    // might be merged. Slot 3 can therefore be matched only by comparing the text.
    char scene[] = "scene", sceneCopy[] = "scene", gui[] = "gui";
    auto make = [&](int32_t slot, const char* owner) {
        // A record takes the store's owner name at the time it is made, so the name has to be set
        // before the slot.
        store.ownerName = owner;
        devStoreSet(store, slot, 2, 2, pixels.data(), 2, 2, 0);
    };
    make(0, nullptr);
    make(1, scene);
    make(2, gui);
    make(3, sceneCopy);  // an equal name in another buffer
    store.ownerName = scene;
    devStoreReleaseAll(store);
    EXPECT_NE(devTextureGet(store, 0), nullptr);
    EXPECT_EQ(devTextureGet(store, 1), nullptr);
    EXPECT_NE(devTextureGet(store, 2), nullptr);
    EXPECT_EQ(devTextureGet(store, 3), nullptr);
    // Unlike replacing a slot, releasing by owner also takes the records off the list: four become
    // two.
    EXPECT_EQ(store.records.count, 2);
    // Without an owner name the same call releases everything, named slots included.
    store.ownerName = nullptr;
    devStoreReleaseAll(store);
    EXPECT_EQ(devTextureGet(store, 0), nullptr);
    EXPECT_EQ(devTextureGet(store, 2), nullptr);
    EXPECT_EQ(store.records.count, 0);
}

TEST_F(TextureStoreTest, AnAliasOutlivesTheReleaseOfItsSource) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(4, 4, 50, 60, 70, 80);
    devStoreSet(store, 10, 4, 4, pixels.data(), 4, 4, 0);
    // The alias gets a record of its own that refers to the same texture and pixels, so the
    // pointer taken from slot 11 stays valid when slot 10 is released.
    devStoreAlias(store, 11, 10);
    DeviceTexture* alias = devTextureGet(store, 11);
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->alias, 1);
    EXPECT_EQ(textureD3D11(*alias).texture.get(), textureD3D11(*devTextureGet(store, 10)).texture.get());
    devStoreRelease(store, 10);
    ASSERT_TRUE(textureD3D11(*alias).texture);
    // Slot 10 has given its reference back. Had the alias merely copied the pointer, the count
    // would be lower and the texture could vanish under it.
    EXPECT_EQ(referencesLeft(textureD3D11(*alias).texture.get()), 2u);  // the alias's and its view's
    EXPECT_EQ(pixelAt(alias->pixels.get(), 4, 3, 3), pixelAt(pixels.data(), 4, 3, 3));
    const uint8_t rgb[3] = {1, 2, 3};
    devTexUpdateRegion(*alias, 0, 0, 1, 1, rgb);  // writes the shared pixels and texture
    EXPECT_EQ(textureD3D11(*alias).texture->levels[0][0], 1);

    devStoreAlias(store, 12, 99);  // an empty source gives an empty record
    ASSERT_NE(devTextureGet(store, 12), nullptr);
    EXPECT_FALSE(textureD3D11(*devTextureGet(store, 12)).texture);
    // Releasing the destination before reading the source would destroy the very texture to be
    // shared, so equal numbers need care.
    devStoreAlias(store, 11, 11);  // onto itself: the texture stays
    EXPECT_TRUE(textureD3D11(*devTextureGet(store, 11)).texture);
}

TEST_F(TextureStoreTest, NumbersOutsideTheTableAreIgnored) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(2, 2, 0, 0, 0, 0);
    // Just below the table, just past it, and far beyond, where an unchecked index would reach
    // well outside the array.
    for (int32_t n : {-1, 4096, 1 << 30}) {
        EXPECT_EQ(devStoreSlot(store, n), nullptr);
        devStoreSet(store, n, 2, 2, pixels.data(), 2, 2, 0);
        devStoreAlias(store, n, 0);
        // A source outside the table makes no record at all, so slot 0 is still empty at the end.
        // An empty source inside the table differs: it does leave an empty record in the
        // destination.
        devStoreAlias(store, 0, n);
        devStoreRelease(store, n);
        devStoreUpdateRegion(store, n, 0, 0, 1, 1, pixels.data());
        EXPECT_EQ(devTextureGet(store, n), nullptr);
    }
    EXPECT_EQ(store.records.count, 0);
    EXPECT_EQ(devTextureGet(store, 0), nullptr);
}

TEST_F(TextureStoreTest, AFullStoreGivesNoFreeSlot) {
    TextureStore& store = *dev->currentStore;
    // Asking for a slot makes a record in it, even without a texture, and that alone counts as
    // occupied.
    for (int32_t n = 0; n < TEXTURE_SLOT_COUNT; ++n) devStoreSlot(store, n);
    EXPECT_EQ(devStoreFreeSlot(store), nullptr);
    std::vector<uint8_t> pixels = solid(2, 2, 0, 0, 0, 0);
    EXPECT_EQ(devStoreCreateFree(store, 2, 2, pixels.data(), 2, 2, 0), -1);
    // Releasing one number opens the only gap, so the search has to run up to 4000 to find it.
    devStoreRelease(store, 4000);
    EXPECT_EQ(devStoreCreateFree(store, 2, 2, pixels.data(), 2, 2, 0), 4000);
}

TEST_F(TextureStoreTest, RegionWritesOnlyInsideTheTexture) {
    TextureStore& store = *dev->currentStore;
    std::vector<uint8_t> pixels = solid(4, 4, 0, 0, 0, 0);
    devStoreSet(store, 0, 4, 4, pixels.data(), 4, 4, 0);
    // A 3 x 2 rectangle from (2, -1): only its column 0-1, row 1 part lands, at (2, 0) and (3, 0).
    const uint8_t rgb[18] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6};
    // Source pixel (sx, sy) lands at (2 + sx, -1 + sy). Row 0 falls above the texture and column 2
    // would be x = 4, past the right edge. Row 1 starts at byte 9 of the RGB data, with the pixels
    // 4, 4, 4 and 5, 5, 5.
    devStoreUpdateRegion(store, 0, 2, -1, 3, 2, rgb);
    const DeviceTexture& record = *devTextureGet(store, 0);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            // The source has no alpha. Written pixels become opaque, though the texture held alpha
            // 0 before; untouched pixels stay 0.
            uint32_t expected = y == 0 && x == 2 ? 0xFF040404u : y == 0 && x == 3 ? 0xFF050505u : 0u;
            EXPECT_EQ(pixelAt(record.pixels.get(), 4, x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(std::memcmp(textureD3D11(record).texture->levels[0].data(), record.pixels.get(), 64), 0);  // refreshed whole
}

TEST(TextureStoreCreation, DeviceCreationClearsTheCurrentStore) {
    // Declared before the device so that it is destroyed after it: the recording creator is given
    // a pointer to this log.
    D3D11CallLog log;
    // Has to come before devCreateOrResize, which would otherwise not go to the recording double.
    useRecordingCreator(&log);
    auto dev = std::make_unique<RenderDevice>();
    std::vector<uint8_t> pixels = solid(2, 2, 1, 1, 1, 1);
    devStoreSet(*dev->currentStore, 1, 2, 2, pixels.data(), 2, 2, 0);
    ASSERT_NE(devTextureGet(*dev->currentStore, 1), nullptr);
    EXPECT_FALSE(textureD3D11(*devTextureGet(*dev->currentStore, 1)).texture);  // no device yet: pixels only
    ASSERT_EQ(devCreateOrResize(*dev, 64, 64), 1);
    // Records made before creation have no texture, and creation drops them instead of filling
    // them in. Textures have to be loaded again afterwards.
    EXPECT_EQ(devTextureGet(*dev->currentStore, 1), nullptr);
    EXPECT_EQ(dev->currentStore->records.count, 0);
    devStoreSet(*dev->currentStore, 1, 2, 2, pixels.data(), 2, 2, 0);
    EXPECT_TRUE(textureD3D11(*devTextureGet(*dev->currentStore, 1)).texture);
    // The device goes first, while the log still exists, and then the real creator is put back for
    // the tests that follow.
    dev.reset();
    useRealCreator();
}
