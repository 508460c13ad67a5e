// Effects compiled from HLSL and drawn on llvmpipe through devFxApplyPass, checked by reading the
// back buffer: constants and textures set by name, the bound on shader loops, and effects compiled on
// 17 threads at once.

#include <cstdlib>
#include <cstring>
#include <deque>
#include <thread>
#include <vector>

#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

namespace {

// Draws quads with compiled effects into a 320x240 back buffer and compares the pixels read back.
// SetUp clears to opaque black, so a pixel that no quad touched reads 0, 0, 0, 255. A test takes
// its effect and quad buffers from attached(), sets parameters by name, draws, then calls read(),
// which also stores the width that at() needs to find a pixel. TearDown frees each buffer handed
// out, so tests do not free them for good themselves.
class EffectDraws : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        devSetState(*dev, 9, 13);
        devSetState(*dev, 6, 0);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
    }
    void TearDown() override {
        for (EffectBuffer& b : buffers) devBufferFree(b);
        devViewportFull(*dev);
    }

    // The returned reference stays valid while more buffers are added, because emplace_back on a
    // deque does not move the elements already there. The tests keep such references, and pointers
    // to them, across later calls.
    EffectBuffer& attached() {
        EffectBuffer& b = buffers.emplace_back();
        devBufferAttach(b, *dev);
        return b;
    }

    // The back buffer as RGBA rows; pixel (x, y) at 4 * (y * width + x).
    std::vector<uint8_t> read() {
        // The pixel block belongs to the caller, so it is copied into the vector and then freed.
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
        return out;
    }
    const uint8_t* at(const std::vector<uint8_t>& image, int32_t x, int32_t y) const {
        return &image[(size_t(y) * width + x) * 4];
    }

    std::deque<EffectBuffer> buffers;
    int32_t width = 0, height = 0;
};

// The pixel within 1 of (r, g, b, a) in every channel.
::testing::AssertionResult Rgba(const uint8_t* p, int r, int g, int b, int a) {
    const int expected[4] = {r, g, b, a};
    for (int c = 0; c < 4; ++c)
        if (std::abs(p[c] - expected[c]) > 1)
            return ::testing::AssertionFailure() << "pixel (" << int(p[0]) << ", " << int(p[1]) << ", " << int(p[2])
                                                 << ", " << int(p[3]) << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST_F(EffectDraws, AQuadShowsTheConstantsAndTextureSetByName) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitPixelVector(*t, "Tint");
    kitTexture(*t, 0, "Tex");
    EffectBuffer& fx = attached();
    ASSERT_EQ(kitAttachEffect(fx, std::move(t), "o.p0 = mul(float4(i.v0.xyz, 1.0), WORLD);\no.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);",
                              "o.Out = Tex.Sample(smp, i.t0.xy) * Tint;"),
              0);
    // All four channels are 128, alpha included. Multiplied by the tint this gives 0.4 * 128 =
    // 51.2, 0.8 * 128 = 102.4, then 128 and 128, which are the values expected below.
    std::vector<uint8_t> grey(16 * 4, 128);
    devTextureSet(*dev, 40, 4, 4, grey.data(), 4, 4, 0);

    const float tint[4] = {0.4f, 0.8f, 1.0f, 1.0f};
    devBufferSetVector4(fx, "Tint", tint);
    devBufferSetTexture(fx, "Tex", 40);
    // One clip unit to the right: the 128-pixel square moves by half the 320-pixel width.
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    devBufferSetMatrix(fx, "WORLD", shift);
    EffectBuffer& quad = attached();
    // The right edge at clip x -0.2 is pixel (-0.2 + 1) / 2 * 320 = 128, and the bottom edge falls
    // on row 128 of 240 in the same way.
    kitQuadBuffer(*dev, quad, -1, 1, -1 + 256.0f / 320, 1 - 256.0f / 240);
    ASSERT_TRUE(kitDrawQuad(*dev, quad, *fx.compiledEffect));

    std::vector<uint8_t> image = read();
    ASSERT_EQ(width, 320);
    // The first two samples are inside the moved square, the second being its last pixel. The
    // other two must stay black: the place it would cover without WORLD, and the first column past
    // its right edge.
    EXPECT_TRUE(Rgba(at(image, 160 + 64, 64), 51, 102, 128, 128));
    EXPECT_TRUE(Rgba(at(image, 160 + 127, 127), 51, 102, 128, 128));
    EXPECT_TRUE(Rgba(at(image, 64, 64), 0, 0, 0, 255));
    EXPECT_TRUE(Rgba(at(image, 160 + 128, 64), 0, 0, 0, 255));
    devTextureRelease(*dev, 40);
}

TEST_F(EffectDraws, ShaderLoopsStopAtTheBound) {
    // With this viewport the full clip-space quad covers pixels 0 to 127 in both directions, so
    // column 128 must keep the clear colour.
    devSetViewport(*dev, 0, 0, 128, 128);
    EffectBuffer& quad = attached();
    kitQuadBuffer(*dev, quad, -1, 1, 1, -1);

    // A loop that never ends runs 1024 times: 1024 / 4096 = 0.25.
    EffectBuffer& endless = attached();
    ASSERT_EQ(kitAttachEffect(endless, kitTranslator(), nullptr,
                              "float4 s = float4(0.0, 0.0, 0.0, 1.0);\n[loop] while (s.w > 0.0)\n{\n"
                              "s.x = s.x + 0.000244140625;\n}\no.Out = s;"),
              0);
    ASSERT_TRUE(kitDrawQuad(*dev, quad, *endless.compiledEffect));
    std::vector<uint8_t> image = read();
    EXPECT_TRUE(Rgba(at(image, 0, 0), 64, 0, 0, 255));
    EXPECT_TRUE(Rgba(at(image, 127, 127), 64, 0, 0, 255));
    EXPECT_TRUE(Rgba(at(image, 128, 64), 0, 0, 0, 255));

    // A loop of 256 draws what the same program draws without the bound.
    const char* counted = "float4 s = float4(0.0, 0.0, 0.0, 1.0);\nfloat n = 0.0;\n[loop] while (n < 256.0)\n{\n"
                          "n = n + 1.0;\ns.y = s.y + 0.001953125;\n}\no.Out = s;";
    EffectBuffer& bounded = attached();
    KitTranslator t = kitTranslator();
    // The text is taken before the translator is moved into the effect below. It holds the same
    // pixel program without the loop bound, for the comparison further down.
    char* text = kitPixelText(*t, 0, counted);
    ASSERT_EQ(kitAttachEffect(bounded, std::move(t), nullptr, counted), 0);
    ASSERT_TRUE(kitDrawQuad(*dev, quad, *bounded.compiledEffect));
    std::vector<uint8_t> withBound = read();
    // 256 steps of 1/512 add up to 0.5, which is 127.5 of 255 and may round either way within the
    // tolerance.
    EXPECT_TRUE(Rgba(at(withBound, 64, 64), 0, 128, 0, 255));

    HlslBlobPtr code, errors;
    ASSERT_EQ(hlslCompile(text, std::strlen(text), nullptr, "RenderPassPS0", "ps_5_0", 12, 0, &code, &errors), 0)
        << hlslBlobText(errors.get());
    std::free(text);
    D3D11Ref<D3D11PixelShader> unbounded;
    ASSERT_EQ(dev->backend->device->CreatePixelShader(code->bytes.data(), code->bytes.size(), nullptr, unbounded.put()), S_OK);
    // Clearing again makes sure the image compared below comes from the unbounded shader and not
    // from the draw before it.
    devClearRgba(*dev, 0, 0, 0, 1);
    // Just the pixel shader is replaced. The vertex shader and the quad's buffers are still bound
    // from the last kitDrawQuad, so six indices draw the same square.
    dev->backend->context->PSSetShader(unbounded.get(), nullptr, 0);
    dev->backend->context->DrawIndexed(6, 0, 0);
    EXPECT_EQ(read(), withBound);
}

TEST_F(EffectDraws, SeventeenEffectsCompiledAtOnceDrawOnTheMainThread) {
    constexpr int32_t N = 17;
    std::vector<EffectBuffer*> effects;
    std::vector<KitTranslator> translators;
    for (int32_t i = 0; i < N; ++i) {
        // The shared containers grow on this thread before a worker starts; afterwards each worker
        // touches its own index alone, so no lock is needed here.
        effects.push_back(&attached());
        KitTranslator t = kitTranslator();
        kitPixelVector(*t, "Tint");
        kitTexture(*t, 0, "Tex");
        translators.push_back(std::move(t));
    }
    std::vector<int32_t> results(N, -1);
    std::vector<std::thread> workers;
    for (int32_t i = 0; i < N; ++i)
        workers.emplace_back([&, i] {
            // The index is captured by value, since the loop variable changes while the workers
            // run. Outcomes go into results and are checked after the join.
            EffectBuffer& b = *effects[size_t(i)];
            results[size_t(i)] = kitAttachEffect(b, std::move(translators[size_t(i)]), nullptr, "o.Out = Tint;");
            devBufferSetSampler(b, "Tex", 1);
            devBufferSetSampler(b, "Bump", 5);
            // Clearing must drop both names set so far, so that slot 2 is the one left holding
            // "Tex" and slot 5 is null.
            devBufferClearSamplers(b);
            devBufferSetSampler(b, "Tex", 2);
        });
    for (std::thread& w : workers) w.join();

    EffectBuffer& quad = attached();
    for (int32_t i = 0; i < N; ++i) {
        ASSERT_EQ(results[size_t(i)], 0) << i;
        EffectBuffer& b = *effects[size_t(i)];
        EXPECT_STREQ(b.samplerNames[2], "Tex");
        EXPECT_EQ(b.samplerNames[5], nullptr);
        EXPECT_EQ(b.samplerVariables[2], devFxFindParam(b.compiledEffect, "Tex"));
        // Red rises and blue falls with i: effect 0 gives 15 and 255, effect 16 gives 255 and 15.
        // A mix-up between two effects therefore changes the colour of a strip.
        devBufferSetVector4f(b, "Tint", float(i + 1) / 17.0f, 0, 1.0f - float(i) / 17.0f, 1);
        // Strip i starts at pixel 16 * i and is 16 pixels wide, since 32 / 320 of clip space is a
        // twentieth of its width of 2. The 17 strips end at pixel 272, inside the 320.
        const float x0 = -1 + 2.0f * float(16 * i) / 320;
        // One quad buffer is emptied and refilled for each strip; freeing it leaves it attached to
        // the device.
        devBufferFree(quad);
        kitQuadBuffer(*dev, quad, x0, 1, x0 + 32.0f / 320, -1);
        ASSERT_TRUE(kitDrawQuad(*dev, quad, *b.compiledEffect));
    }
    std::vector<uint8_t> image = read();
    for (int32_t i = 0; i < N; ++i) {
        const uint8_t* p = at(image, 16 * i + 8, 120);
        EXPECT_NEAR(p[0], (i + 1) * 255 / 17.0, 1.0) << i;
        EXPECT_NEAR(p[2], (17 - i) * 255 / 17.0, 1.0) << i;
    }
}
