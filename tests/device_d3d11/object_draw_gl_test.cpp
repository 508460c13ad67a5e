// The object draw on llvmpipe: the device effect chosen for geometry without an effect of its own,
// one input layout per vertex format, and the admission rules, checked by reading the back buffer.

#include <cstdlib>
#include <deque>
#include <vector>

#include "device/d3d11/device_effect_table.h"
#include "device/d3d11/draw_selection.h"
#include "device/d3d11/compiled_effect.h"
#include "device/d3d11/light_slots.h"
#include "device/d3d11/effect_compile.h"
#include "device/d3d11/effect_params.h"
#include "device/d3d11/effect_storage.h"
#include "device/d3d11/object_draw.h"
#include "device/d3d11/state_switcher.h"
#include "device/d3d11/texture_slots.h"
#include "device/d3d11/vertex_formats.h"
#include "device_test_support.h"
#include "foundation/mat4.h"

namespace {

class ObjectDraw : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        devSetState(*dev, 6, 0);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        // The row as the device compiled it from its script (again where a test before released it).
        devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_DIFFUSE]);
        std::vector<uint8_t> grey(16 * 4, 128);
        devTextureSet(*dev, 40, 4, 4, grey.data(), 4, 4, 0);
        devBindStage0(*dev, 40);
        mat4InitIdentity(dev->world);
        mat4InitIdentity(dev->view);
        mat4InitIdentity(dev->projection);
    }
    void TearDown() override {
        devSetGeometry(*dev, nullptr);
        devSetDrawEffect(*dev, nullptr);
        for (EffectBuffer& b : buffers) devBufferFree(b);
        devBindStage0(*dev, 0);
        devTextureRelease(*dev, 40);
    }

    // A quad in clip space (as the kit's) with the given format flags, colour (r, g, b).
    EffectBuffer& quad(int32_t flags, float x0, float y0, float x1, float y1, float r, float g, float b) {
        EffectBuffer& q = buffers.emplace_back();
        q.formatFlags = flags;
        devBufferAttach(q, *dev);
        devBufferAlloc(q, 4, 6);
        devBufferMap(q);
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        for (int32_t v = 0; v < 4; ++v) {
            devBufferSetPosition(q, v, corners[v][0], corners[v][1], 0.5f);
            devBufferSetColour(q, v, r, g, b);
            devBufferSetUv(q, v, corners[v][2], corners[v][3]);
            devBufferSetUv1(q, v, 0, 0);
        }
        devBufferUnmap(q);
        devBufferMapIndices(q);
        devBufferSetTriangle(q, 0, 0, 1, 2);
        devBufferSetTriangle(q, 1, 0, 2, 3);
        devBufferUnmapIndices(q);
        return q;
    }
    std::vector<uint8_t> read() {
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
        return out;
    }
    ::testing::AssertionResult pixel(const std::vector<uint8_t>& image, int32_t x, int32_t y, int r, int g,
                                     int b) const {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        const int expected[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - expected[c]) > 2)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << ")";
        return ::testing::AssertionSuccess();
    }

    std::deque<EffectBuffer> buffers;
    int32_t width = 0, height = 0;
};

TEST_F(ObjectDraw, AFormatThreeObjectWithoutEffectDrawsWithDiffuseAndItsWorld) {
    EffectBuffer& q = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, -0.5f, 0.5f, 1, 0.5f, 1);
    ASSERT_EQ(q.formatCode, 3);
    // World: one clip unit right; view x projection: halved in y.
    dev->world.m[12] = 1;
    dev->projection.m[5] = 0.5f;  // y 1..0.5 becomes 0.5..0.25: rows 60..90
    devSetGeometry(*dev, &q);
    devDrawBuffer(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 160 + 20, 75, 128, 64, 128));  // texture x colour (0.5 stores 127)
    EXPECT_TRUE(pixel(image, 20, 20, 0, 0, 0));
    EXPECT_TRUE(pixel(image, 160 + 20, 20, 0, 0, 0));
}

TEST_F(ObjectDraw, OneEffectDrawsAFormatThreeAndThenAFormatFourBuffer) {
    EffectBuffer& three = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, -0.5f, 0.5f, 1, 1, 1);
    EffectBuffer& four = quad(FORMAT_COLOUR | FORMAT_UV | 0x40, 0, 1, 0.5f, 0.5f, 1, 1, 1);
    ASSERT_EQ(four.formatCode, 4);
    ASSERT_NE(three.stride, four.stride);
    EffectBuffer& row = dev->effectTable.buffers[ROW_DIFFUSE];
    devBufferSetWorld(row, "WORLD");  // an override draws with the constants its caller set
    devBufferSetViewProj(row, "VIEWPROJ");
    devBufferSetTexture(row, "Tex", 40);
    devSetDrawEffect(*dev, &row);
    devSetGeometry(*dev, &three);
    devDrawBuffer(*dev);
    devSetGeometry(*dev, &four);
    devDrawBuffer(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 40, 30, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 200, 30, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 200, 100, 0, 0, 0));
}

TEST_F(ObjectDraw, AdmissionCountsRefusedDrawsAndDrawsNothingWithoutAnEffect) {
    EffectBuffer& lit = quad(FORMAT_NORMAL | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    ASSERT_EQ(lit.formatCode, 5);
    dev->lightingEnabled = 0;
    const int32_t calls = dev->drawCalls, vertices = dev->drawnVertices;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);  // vertex lighting off: counted, nothing drawn
    EXPECT_EQ(dev->drawCalls, calls + 1);
    EXPECT_EQ(dev->drawnVertices, vertices + 4);

    EffectBuffer& plain = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    dev->drawingEnabled = 0;
    devSetGeometry(*dev, &plain);
    devDrawBuffer(*dev);
    dev->drawingEnabled = 1;
    EXPECT_EQ(dev->drawCalls, calls + 1);
    devSetGeometry(*dev, nullptr);
    devDrawBuffer(*dev);
    EXPECT_EQ(dev->drawCalls, calls + 1);
    const uint8_t black[4] = {0, 0, 0, 255};
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(allPixels(image.data(), width, height, black));
}

// The four floats of a vertex constant of the row's effect.
std::vector<float> constant(EffectBuffer& row, const char* name) {
    const EffectParam* p = devFxFindParam(row.compiledEffect, name);
    if (!p || !p->desc) return {};
    const float* v = row.compiledEffect->vertexConstants + p->desc->offset;
    return {v[0], v[1], v[2], v[3]};
}

TEST_F(ObjectDraw, VertexLitGeometryTakesTheNearestLightsInSlotOrder) {
    EffectBuffer& row = *devEffectRow(*dev, "TNL");  // compiled from its script by the first draw

    EffectBuffer& lit = quad(FORMAT_NORMAL | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    mat4InitIdentity(dev->objectMatrix);
    dev->objectMatrix.m[12] = 10;
    auto place = [&](int32_t slot, Vec3 p, float red, bool directional) {
        LightSlot& l = dev->lights[slot];
        l.inUse = 1;
        l.position = p;
        l.colour[0] = red;
        l.colour[1] = l.colour[2] = 0;
        l.directional = directional;
    };
    place(2, {15, 0, 0}, 0.2f, false);   // distance 5
    place(5, {11, 0, 0}, 0.5f, false);   // distance 1
    place(9, {10, 5, 0}, 0.9f, false);   // distance 5, after slot 2
    place(12, {0, 0, 1}, 0.7f, true);    // directional: distance |position| = 1, after slot 5
    dev->lightingEnabled = 1;
    dev->specularEnabled = 0;
    dev->alphaTestEnabled = 0;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);

    EXPECT_EQ(constant(row, "LIGHT1"), (std::vector<float>{11, 0, 0, 0}));
    EXPECT_EQ(constant(row, "LIGHT2"), (std::vector<float>{10, 0, -100, 0}));  // o - 100 x direction
    EXPECT_EQ(constant(row, "LIGHT3"), (std::vector<float>{15, 0, 0, 0}));
    EXPECT_EQ(constant(row, "LIGHT4"), (std::vector<float>{10, 5, 0, 0}));
    EXPECT_EQ(constant(row, "COUL2"), (std::vector<float>{0.7f, 0, 0, 1}));
    EXPECT_EQ(constant(row, "LIGHT5"), (std::vector<float>{10, 0, 0, 0}));  // unused: at the object
    EXPECT_EQ(constant(row, "COUL8"), (std::vector<float>{0, 0, 0, 0}));

    // Only the first 64 in-use slots take part: a nearer 65th is left out.
    for (int32_t i = 0; i < 64; ++i) place(100 + i, {10, 50.0f + float(i), 0}, 0.1f, false);
    for (int32_t slot : {2, 5, 9, 12}) dev->lights[slot].inUse = 0;
    place(200, {10, 0.5f, 0}, 1.0f, false);
    devDrawBuffer(*dev);
    EXPECT_EQ(constant(row, "LIGHT1"), (std::vector<float>{10, 50, 0, 0}));
    for (int32_t i = 0; i < 64; ++i) lightSlotReset(dev->lights[100 + i]);
    for (int32_t slot : {2, 5, 9, 12, 200}) lightSlotReset(dev->lights[slot]);
    dev->lightingEnabled = 0;
}

}  // namespace
