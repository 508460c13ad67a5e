// The lit object draw on llvmpipe: a quad facing the viewer lit by one point light through
// renderObjectLit with the per-vertex light effect, compared at five pixels with the effect's formula
// worked out on the CPU; the ambient draw and the additive light of lightPassMode -1; a sun draw with
// no light slot left.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "../passes_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device_test_support.h"
#include "mesh/mesh_record.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/builtin_effects.h"
#include "scene/lighting/light_assignment.h"

namespace {

constexpr int32_t QUAD_SIZE = 64;
// Texel, light colour and ambient differ in every channel, so a swapped channel shows up as a
// wrong colour.
const uint8_t TEXEL[3] = {200, 100, 50};
// The quad lies at depth 0.5, so the light stands 1.5 in front of it and over its upper right
// part.
const Vec3 LIGHT{0.5f, 0.5f, -1.0f};
const float COLOUR[3] = {1.0f, 0.8f, 0.6f};
constexpr float ATTENUATION = 1.0f / 1.5f;  // sent as 1 / attenuation
const float AMBIENT[3] = {0.2f, 0.3f, 0.1f};

// Draws one quad through the real effect and reads the pixels back. The compiled effects are
// static and shared by the tests of the suite, while scene, quad and textures are made anew for
// each test. Changes to the device's matrices and light counter are undone in TearDown, since the
// device carries over to the next test.
class LitDrawGl : public GlDevice {
protected:
    static EffectBuffer* compiled(int32_t slot)
    {
        // There are two entries: the ambient effect has one and any other slot falls into the
        // first. A further slot asked for here would get the effect compiled earlier, so a new one
        // needs its own entry.
        EffectBuffer*& e = effects[slot == EFFECT_SCRIPT_MORPH_AMB ? 1 : 0];
        if (e == nullptr) {
            e = new EffectBuffer;
            devBufferAttach(*e, *dev);
            // A null result means success; otherwise it is a text the caller must free, and
            // freeing null does nothing.
            char* error = devBufferSetEffect(*e, builtinEffectText(slot));
            EXPECT_EQ(error, nullptr) << error;
            std::free(error);
            const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
            if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) effectsBindCompiledKind(*e, kind);
        }
        return e;
    }
    static void TearDownTestSuite()
    {
        // The effects are attached to the device and have to go before the base class ends the
        // suite. Nulling the entries makes a repeated run compile them again.
        for (EffectBuffer*& e : effects) {
            devBufferDelete(e);
            e = nullptr;
        }
        GlDevice::TearDownTestSuite();
    }

    void SetUp() override
    {
        GlDevice::SetUp();
        kept = {dev->world, dev->view, dev->projection, dev->reflection};
        // With identity matrices the quad's coordinates are already clip coordinates, so a pixel
        // can be turned back into a position on the quad by simple scaling.
        for (Mat4* m : {&dev->world, &dev->view, &dev->projection, &dev->reflection}) mat4Identity(*m);
        keptCounter = dev->lightCounter;
        // Leaves slots free above 8 for the sun, clear of the point light in slot 3.
        dev->lightCounter = 8;
        ASSERT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_MORPH_EMPTY_BASIC].vertexFormat));
        scene = makeSceneRecord(*dev);
        scene->builtinEffects[ROLE_LIT_EFFECT] = compiled(EFFECT_SCRIPT_MORPH_EMPTY_BASIC);
        scene->builtinEffects[EFFECT_SCRIPT_MORPH_AMB] = compiled(EFFECT_SCRIPT_MORPH_AMB);
        std::copy_n(AMBIENT, 3, scene->sceneColour);
        // Points into the screen, straight at a quad whose normal is (0, 0, -1).
        scene->sunDirection = {0, 0, 1};
        // Light 3 is the only light in the zone's list. The draw that names no light has to find
        // it there.
        holder.zoneLights[0] = 3;
        holder.zoneLights[1] = holder.zoneLights[2] = -1;
        scene->worldObjects[0] = &holder;
        scene->worldCount = 1;
        devSetLight(*dev, 3, LIGHT, COLOUR[0], COLOUR[1], COLOUR[2], ATTENUATION, 1000);
        for (int32_t slot : {EFFECT_SCRIPT_MORPH_EMPTY_BASIC, EFFECT_SCRIPT_MORPH_AMB}) {
            uniformTexture(*compiled(slot), "Tex", 200, TEXEL[0], TEXEL[1], TEXEL[2]);
            uniformTexture(*compiled(slot), "Bump", 201, 128, 128, 255);
        }
    }
    void TearDown() override
    {
        devBufferFree(quad);
        dev->world = kept[0];
        dev->view = kept[1];
        dev->projection = kept[2];
        dev->reflection = kept[3];
        dev->lightCounter = keptCounter;
        devViewportFull(*dev);
    }

    // All 16 texels are the same, so texture coordinates and filtering have no effect on the
    // result and the expected values can leave them out.
    void uniformTexture(EffectBuffer& effect, const char* name, int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        devTextureSet(*dev, n, 4, 4, rgba.data(), 4, 4, 0);
        devBufferSetTexture(effect, name, n);
    }

    // One call drawn into a cleared 64 x 64 viewport; the pixels read back.
    void draw(int32_t light)
    {
        devSetViewport(*dev, 0, 0, QUAD_SIZE, QUAD_SIZE);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        renderObjectLit(scene.get(), light, 0, 0, {0, 0, 0}, 0, 0, 0.0f, LIT_DRAW, &quad, nullptr, &object,
                        scene.get());
        // The queued drawing has to be finished before the back buffer is read.
        devFrameEndFlush(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        image.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
        // The buffer read back may be wider than the 64-pixel viewport, so rows are stepped by its
        // own width and not by QUAD_SIZE.
        width = w;
        std::free(pixels);
    }
    const uint8_t* pixel(int32_t x, int32_t y) const { return &image[(size_t(y) * size_t(width) + size_t(x)) * 4]; }

    ::testing::AssertionResult near(int32_t x, int32_t y, const double expected[3]) const
    {
        // Two steps out of 255 are allowed per channel, for rounding to 8 bits and for
        // interpolation.
        const uint8_t* p = pixel(x, y);
        for (int c = 0; c < 3; ++c)
            if (std::fabs(p[c] - expected[c]) > 2.0)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << "; expected " << expected[0]
                                                     << ", " << expected[1] << ", " << expected[2];
        return ::testing::AssertionSuccess();
    }

    static EffectBuffer* effects[2];
    std::array<Mat4, 4> kept;
    int32_t keptCounter = 0;
    EffectBuffer quad;
    SceneRecord scene;
    MeshObject holder, object;
    std::vector<uint8_t> image;
    int32_t width = 0;
};

EffectBuffer* LitDrawGl::effects[2] = {};

// The per-vertex light at a corner of the quad (normal (0, 0, -1), depth 0.5): the cosine towards the
// light and the attenuated intensity (the range is far beyond).
struct Corner {
    double cosine, intensity;
};
// At corner (1, 1) the vector to the light is (-0.5, -0.5, -1.5), its length 1.658, the cosine
// 0.905 and the intensity 0.905 x 1.5 / 1.658 = 0.818. At (-1, -1) the length is 2.598 and the
// intensity 0.333.
Corner cornerLight(double x, double y)
{
    const double u[3] = {LIGHT.x - x, LIGHT.y - y, LIGHT.z - 0.5};
    const double d = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double cosine = -u[2] / d;
    return {cosine, std::clamp(cosine * (1.0 / ATTENUATION) / d, 0.0, 1.0)};
}

// Both values interpolated over the triangle holding the pixel, then texel x colour x intensity x
// cosine (the flat bump map), as the effect's pixel stage combines them.
void expectedLight(int32_t px, int32_t py, double out[3])
{
    // Samples at the pixel's centre, with row 0 at the top: pixel (32, 20) becomes (0.016, 0.359).
    const double x = (px + 0.5) / (QUAD_SIZE / 2.0) - 1.0, y = 1.0 - (py + 0.5) / (QUAD_SIZE / 2.0);
    // Triangles (-1, 1) (1, 1) (1, -1) above the diagonal x + y = 0, and (-1, 1) (1, -1) (-1, -1).
    const double (*corners)[2];
    static const double upper[3][2] = {{-1, 1}, {1, 1}, {1, -1}}, lower[3][2] = {{-1, 1}, {1, -1}, {-1, -1}};
    // A point exactly on the diagonal goes to the lower triangle. Either would do, since both
    // share the two corners on that edge.
    corners = x + y > 0 ? upper : lower;
    const double* a = corners[0];
    const double* b = corners[1];
    const double* c = corners[2];
    // The weights are ratios of signed areas and add up to 1. Plain linear weights are enough
    // because nothing here is in perspective. Cosine and intensity must be interpolated separately
    // and multiplied afterwards; interpolating their product would give other values.
    const double area = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
    const double wb = ((x - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (y - a[1])) / area;
    const double wc = ((b[0] - a[0]) * (y - a[1]) - (x - a[0]) * (b[1] - a[1])) / area;
    const double wa = 1.0 - wb - wc;
    const Corner ca = cornerLight(a[0], a[1]), cb = cornerLight(b[0], b[1]), cc = cornerLight(c[0], c[1]);
    const double cosine = wa * ca.cosine + wb * cb.cosine + wc * cc.cosine;
    const double intensity = wa * ca.intensity + wb * cb.intensity + wc * cc.intensity;
    for (int k = 0; k < 3; ++k)
        out[k] = std::min(TEXEL[k] / 255.0 * COLOUR[k] * intensity * std::max(cosine, 0.0), 1.0) * 255.0;
}

// Two points lie in each triangle, and (5, 5) falls exactly on the diagonal between them.
constexpr int32_t PROBES[5][2] = {{5, 5}, {50, 10}, {32, 20}, {12, 50}, {55, 58}};

TEST_F(LitDrawGl, OnePointLightMatchesThePerVertexFormula)
{
    scene->lightPassMode = 1;
    draw(3);
    for (const auto& p : PROBES) {
        double expected[3];
        expectedLight(p[0], p[1], expected);
        EXPECT_TRUE(near(p[0], p[1], expected));
    }
    // Nearer the light is brighter.
    EXPECT_GT(pixel(40, 24)[0], pixel(4, 60)[0]);
}

// Mode -1 with light -1 draws ambient and light in a single call. The ambient part is texel times
// ambient colour, 200 x 0.2 = 40 in red, 30 in green and 5 in blue, added to the light and capped
// at 255.
TEST_F(LitDrawGl, AllLightsInOneCallAddTheLightToTheAmbientDraw)
{
    scene->lightPassMode = -1;
    draw(-1);
    for (const auto& p : PROBES) {
        double expected[3];
        expectedLight(p[0], p[1], expected);
        for (int k = 0; k < 3; ++k) expected[k] = std::min(expected[k] + TEXEL[k] * AMBIENT[k], 255.0);
        EXPECT_TRUE(near(p[0], p[1], expected));
    }
}

// With the counter at its limit the sun finds no slot, and the viewport must keep the black it was
// cleared to. The second draw repeats the call with a slot free and a white day colour, which
// shows that the black came from the missing slot.
TEST_F(LitDrawGl, SunWithoutAFreeSlotDrawsNothing)
{
    scene->lightPassMode = 1;
    dev->lightCounter = LIGHT_SLOT_COUNT;
    draw(LIGHT_SUN);
    const double black[3] = {0, 0, 0};
    for (const auto& p : PROBES) EXPECT_TRUE(near(p[0], p[1], black));
    dev->lightCounter = 8;
    std::fill_n(scene->dayLightColour, 3, 1.0f);
    draw(LIGHT_SUN);  // with a slot the sun lights the quad
    EXPECT_GT(pixel(32, 32)[0], 0);
}

}  // namespace
