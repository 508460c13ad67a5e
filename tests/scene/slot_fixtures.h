#pragma once

// Texture-slot fixtures: fake image codecs whose "encoded" copies are a small header and the raw
// texels, a scene on the recording device, and reads of the texels the device store keeps.

#include <chrono>
#include <cstdint>
#include <thread>
#include <cstring>
#include <mutex>
#include <vector>

#include "device/device_log.h"
#include "device/textures/texture_store.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/slot_uploads.h"
#include "scene_fixtures.h"

// Header: width, height (int32 each), hasAlpha byte; then the texels.
inline std::vector<uint8_t> fakeEncode(int32_t w, int32_t h, uint8_t hasAlpha, const std::vector<uint8_t>& texels)
{
    std::vector<uint8_t> out(9 + texels.size());
    std::memcpy(out.data(), &w, 4);
    std::memcpy(out.data() + 4, &h, 4);
    out[8] = hasAlpha;
    std::memcpy(out.data() + 9, texels.data(), texels.size());
    return out;
}

inline uint8_t* mallocCopy(const std::vector<uint8_t>& bytes)
{
    auto* p = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(p, bytes.data(), bytes.size());
    return p;
}

struct FakeCodecs {
    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }
    // The encoded lengths in the order they were decoded.
    static std::vector<int32_t>& order()
    {
        static std::vector<int32_t> o;
        return o;
    }
    static uint8_t* decode(const uint8_t* data, int32_t length, int32_t, int32_t alphaValue, int32_t* w, int32_t* h,
                           uint8_t* hasAlpha)
    {
        {
            std::lock_guard<std::mutex> guard(lock());
            order().push_back(length);
        }
        if (length < 9)
            return nullptr;
        std::memcpy(w, data, 4);
        std::memcpy(h, data + 4, 4);
        *hasAlpha = data[8];
        const size_t n = size_t(*w) * size_t(*h) * 4;
        auto* out = static_cast<uint8_t*>(std::malloc(n));
        std::memcpy(out, data + 9, n);
        if (*hasAlpha == 0)
            for (size_t i = 0; i < n; i += 4)
                out[i + 3] = uint8_t(alphaValue);
        return out;
    }
    static uint8_t* decodeGray(const uint8_t* data, int32_t length, int32_t* w, int32_t* h)
    {
        if (length < 9)
            return nullptr;
        std::memcpy(w, data, 4);
        std::memcpy(h, data + 4, 4);
        const size_t n = size_t(*w) * size_t(*h);
        auto* out = static_cast<uint8_t*>(std::malloc(n));
        std::memcpy(out, data + 9, n);
        return out;
    }
    // Normal (h, h, 255 - h, 255) per height h, enough to tell which heights a map came from.
    static uint8_t* normals(const uint8_t* heights, int32_t w, int32_t h)
    {
        auto* out = static_cast<uint8_t*>(std::malloc(size_t(w) * size_t(h) * 4));
        for (int64_t i = 0; i < int64_t(w) * h; ++i) {
            out[i * 4 + 0] = heights[i];
            out[i * 4 + 1] = heights[i];
            out[i * 4 + 2] = uint8_t(255 - heights[i]);
            out[i * 4 + 3] = 255;
        }
        return out;
    }
    static void install()
    {
        order().clear();
        sceneImageHooks.decodePng = decode;
        sceneImageHooks.decodeJ2k = decode;
        sceneImageHooks.decodeJ2kGray = decodeGray;
        sceneImageHooks.normalMapFromHeights = normals;
        sceneImageHooks.encodePng = nullptr;
    }
};

class SlotTest : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        deviceLogEnabled = false;
        FakeCodecs::install();
    }
    void TearDown() override
    {
        sceneImageHooks = {};
        deviceLogEnabled = true;
        DeviceSceneTest::TearDown();
    }
    const DeviceTexture* texture(int32_t n) const { return devTextureGet(*device->currentStore, n); }
    // The texel copy the store keeps of texture n, or null.
    const uint8_t* texels(int32_t n) const
    {
        const DeviceTexture* t = texture(n);
        return t != nullptr ? t->pixels.get() : nullptr;
    }
    // Colour slot i holding a PNG copy of w x h RGBA texels of one colour.
    void loadEncodedSlot(int32_t i, int32_t w, int32_t h, uint8_t value, uint8_t hasAlpha = 1)
    {
        TextureSlot& slot = scene->textureSlots[i];
        slot.inUse = 1;
        const std::vector<uint8_t> bytes = fakeEncode(w, h, hasAlpha, std::vector<uint8_t>(size_t(w) * h * 4, value));
        slot.encodedPng = mallocCopy(bytes);
        slot.encodedPngLength = int32_t(bytes.size());
        slot.encodedKind = 1;
    }
    // Runs the deferred machine to its end.
    void stepUntilDone()
    {
        for (int k = 0; k < 5000 && scene->deferredTextures != 0; ++k) {
            sceneUploadPendingTextures(scene.get());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(scene->deferredTextures, 0);
    }
};
