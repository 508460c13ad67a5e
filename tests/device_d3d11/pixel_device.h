#pragma once

// The device of the pixel checks, on whichever back end the test program links: one device on the
// CPU rasteriser for the whole suite, off screen, on a 320 x 240 back buffer with surfaces 0-20
// (surface 0 is 256 x 128, surface 2 is 512 x 512). Tests draw between SetUp and TearDown and read
// the back buffer; the same test sources run against every back end.

#include <gtest/gtest.h>

#include <cstdint>

#include "device/render_device.h"

class PixelDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    // A fixture that overrides these calls them first (SetUp) and last (TearDown).
    void SetUp() override;
    void TearDown() override;

    // Every pixel of an RGBA image equals the colour.
    static bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]);

    static RenderDevice* dev;
    static int32_t createResult;
};

// What differs between the back ends, defined by each back end's test support.
namespace pixel_backend {
// Device creation goes to the real graphics device (a test before may have pointed it elsewhere).
void useRealDevice();
// Around each test: a back end that records into frames begins one first and ends it after.
void testBegins(RenderDevice& device);
void testEnds(RenderDevice& device);
}  // namespace pixel_backend
