// zlib buffers between script texts, and the switches: the final-pass blend, the camera products
// on demand and the texture-loading option word.

#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include "device/view_matrices.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_step.h"
#include "scene/secondary/secondary_build.h"

#include <cstring>
#include <string>

namespace {

// Both helpers go through the row's signature text, as a script call would, and pass each buffer's
// capacity next to its address. The rows can therefore refuse sizes beyond the storage as well as
// bad data.
class CompressRows : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    int32_t compress(TextBuffer& src, int32_t size, TextBuffer& dest) {
        BuiltinArgs args;
        args.text(0, src.data(), src.size()).i(1, size).text(2, dest.data(), dest.size());
        return callRuntimeInt("int Compress(char *src,int size,char *dest)", args);
    }
    int32_t uncompress(TextBuffer& src, int32_t packed, int32_t size, TextBuffer& dest) {
        BuiltinArgs args;
        args.text(0, src.data(), src.size()).i(1, packed).i(2, size).text(3, dest.data(), dest.size());
        return callRuntimeInt("int Uncompress(char *src,int compressedsize,int size,char *dest)", args);
    }
};

TEST_F(CompressRows, RoundTripAndRefusals) {
    TextBuffer letters(std::string(100, 'k'), 128), packed("", 160), back("", 128);
    // The 160-byte buffer leaves ample room for the stream, and `length` is reused below, since
    // the refusals need a valid stream with one wrong number at a time.
    const int32_t length = compress(letters, 100, packed);
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 40);
    EXPECT_EQ(uncompress(packed, length, 100, back), 1);
    EXPECT_EQ(back.bytes.substr(0, 100), std::string(100, 'k'));

    // One buffer is the destination of all eight refused calls. A single comparison after them
    // shows that none wrote a byte, not even the stream that inflates to 100 bytes when 99 were
    // announced.
    TextBuffer kept("unchanged", 128);
    const struct {
        const char* name;
        int32_t result;
    } refusals[] = {
        {"compressedsize 0", uncompress(packed, 0, 100, kept)},
        {"compressedsize past the source", uncompress(packed, 161, 100, kept)},
        {"size past the destination", uncompress(packed, length, 129, kept)},
        {"a negative size", uncompress(packed, length, -1, kept)},
        {"a stream that does not inflate", uncompress(letters, 100, 100, kept)},
        {"a stream that inflates past size", uncompress(packed, length, 99, kept)},
        {"compress of size 0", compress(letters, 0, kept)},
        {"compress past the source", compress(letters, 129, kept)},
    };
    for (const auto& r : refusals) EXPECT_EQ(r.result, 0) << r.name;
    EXPECT_EQ(kept.text(), "unchanged");

    // A stream longer than the destination is not cut: nothing is written.
    TextBuffer small("unchanged", 10);
    // A zlib stream spends two bytes on its header and four on its checksum, so 10 bytes leave
    // four for the data, too few for this stream.
    EXPECT_EQ(compress(letters, 100, small), 0);
    EXPECT_EQ(small.text(), "unchanged");
}

TEST_F(CompressRows, TextureLoadOptionWord) {
    // The option word is a global that outlives the test, so it is put back at the end. The checks
    // between are EXPECTs, which let the test run on to that line.
    const int32_t saved = textureLoadOptions;
    const struct {
        // The order matters: 7, -1 and 5 are not options and must leave the word of the step
        // before, so each follows an accepted value. After 2 gives 2048, -1 still reads 2048; 0
        // clears the word.
        int32_t prm, word;
    } steps[] = {{1, 0x40000}, {7, 0x40000}, {2, 2048}, {-1, 2048}, {3, 256}, {4, 4096}, {5, 4096}, {0, 0}};
    for (const auto& s : steps) {
        BuiltinArgs args;
        args.i(0, s.prm);
        EXPECT_EQ(callRuntimeInt("int setupTextureLoadYUB(int prm)", args), 0);
        EXPECT_EQ(textureLoadOptions, s.word) << "after " << s.prm;
    }
    textureLoadOptions = saved;

    BuiltinArgs onoff;
    onoff.i(0, 5);
    callRuntimeInt("int setTimeMachine(int onoff)", onoff);
    // The number is stored as given, not reduced to 0 or 1.
    EXPECT_EQ(glowSettings.timeMachine, 5);
    onoff.i(0, 0);
    callRuntimeInt("int setTimeMachine(int onoff)", onoff);
    EXPECT_EQ(glowSettings.timeMachine, 0);
}

class MatricesLoad : public RuntimeSceneOnDevice {
protected:
    void TearDown() override {
        // The products are global and would otherwise carry over into the next test.
        derivedMatrices = DerivedMatrices{};
        RuntimeSceneOnDevice::TearDown();
    }
};

// The products follow the device's matrices at once, not at the next frame.
TEST_F(MatricesLoad, RecomputesTheProductsFromTheDevice) {
    devSetProjection(*dev, 640, 480);
    mat4ViewFromDir(dev->cameraView, {1, 2, -10}, {-1, -2, 10}, 0.0f);
    mat4Identity(dev->world);
    // A world matrix that moves by 3 makes worldView differ from the bare view, so a product that
    // left the world out would fail.
    dev->world.m[12] = 3.0f;
    // Emptied first, so that products left by an earlier frame cannot pass for the row's work.
    derivedMatrices = DerivedMatrices{};
    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int matricesLoad()", none), 0);
    Mat4 wv, wvp, vp, vpv, wvpv;
    // The bytes are compared, not values within a tolerance, so the products must be chained in
    // the same order as the row does it. Float products grouped differently can differ in the last
    // bit.
    mat4Multiply(wv, dev->world, dev->cameraView);
    mat4Multiply(wvp, wv, dev->projection);
    mat4Multiply(wvpv, wvp, dev->screenMap);
    mat4Multiply(vp, dev->cameraView, dev->projection);
    mat4Multiply(vpv, vp, dev->screenMap);
    EXPECT_EQ(std::memcmp(&derivedMatrices.worldView, &wv, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&derivedMatrices.worldViewProjection, &wvp, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&derivedMatrices.worldViewProjectionViewport, &wvpv, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&derivedMatrices.viewProjection, &vp, sizeof(Mat4)), 0);
    EXPECT_EQ(std::memcmp(&derivedMatrices.viewProjectionViewport, &vpv, sizeof(Mat4)), 0);
    // Rules out a match in which the translation was zero on both sides.
    EXPECT_NE(derivedMatrices.worldView.m[12], 0.0f);
}

}  // namespace
