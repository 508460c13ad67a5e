// The material hooks on the recording double: which light masks each table draws, the textures bound
// by material number and base (none for an empty slot, the group still drawn), the light-map index
// hooks' table, and the install order of the six tables.

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "device/effects/compiled_effect.h"
#include "device/draw/draw_selection.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "../passes_test_support.h"
#include "render/passes/material_hooks.h"

namespace {

class MaterialHooks : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        probes = std::make_unique<ProbeEffects>(*dev);
        effect = probes->make();
        // Two parameters stand behind the colour and bump sampler slots.
        effect->samplerVariables[1] = devFxFindParam(effect->compiledEffect, "REF1");
        effect->samplerVariables[5] = devFxFindParam(effect->compiledEffect, "REF2");
        const uint8_t rgba[16] = {};
        for (int32_t n : {5, 453, 2053}) devTextureSet(*dev, n, 2, 2, rgba, 2, 2, 0);
        hookTextureBase = 0;
    }
    void TearDown() override
    {
        hookTextureBase = 0;
        effect = nullptr;
        probes.reset();
        RecordedDevice::TearDown();
    }
    D3D11ShaderResourceView* view(int32_t n) const { return d3d11View(devTextureView(devTextureGet(*dev->currentStore, n))); }
    D3D11ShaderResourceView* bound(int32_t slot) const { return paramTextureView(effect->samplerVariables[slot]); }

    std::unique_ptr<ProbeEffects> probes;
    EffectBuffer* effect = nullptr;
};

TEST_F(MaterialHooks, EachLightTableDrawsTheGroupsOfItsBit)
{
    using Hook = bool (*)(EffectBuffer*, int32_t, int32_t, int32_t);
    const Hook hooks[5] = {bindMaterialTexturesFlag1, bindMaterialTexturesFlag2, bindMaterialTexturesFlag4,
                           bindMaterialTextures, bindMaterialTextureOnly};
    // Per mask: drawn by light 1, 2, 3, the material table, the texture-only table.
    const std::array<bool, 5> expected[8] = {
        {false, false, false, true, true}, {true, false, false, true, true}, {false, true, false, true, true},
        {true, true, false, true, true},   {false, false, true, true, true}, {true, false, true, true, true},
        {false, true, true, true, true},   {true, true, true, true, true},
    };
    for (int32_t mask = 0; mask < 8; ++mask)
        for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(hooks[k](effect, 5, 0, mask), expected[mask][k]) << mask << " " << k;
}

TEST_F(MaterialHooks, TexturesByMaterialAndBase)
{
    hookTextureBase = 2048;
    EXPECT_TRUE(bindMaterialTextures(effect, 5, 0, 0));
    EXPECT_EQ(bound(1), view(2053));
    EXPECT_EQ(bound(5), view(453));
    ASSERT_NE(bound(1), nullptr);
    // The texture-only hook leaves the bump slot; an empty slot binds no view and still draws.
    hookTextureBase = 0;
    EXPECT_TRUE(bindMaterialTextureOnly(effect, 5, 0, 0));
    EXPECT_EQ(bound(1), view(5));
    EXPECT_EQ(bound(5), view(453));
    EXPECT_TRUE(bindMaterialTexturesFlag1(effect, 9, 0, 1));
    EXPECT_EQ(bound(1), nullptr);
    EXPECT_EQ(bound(5), nullptr);
    EXPECT_TRUE(bindMaterialTextures(effect, 5000, 0, 0));  // past the store's slots
    // A flag hook that skips the group binds nothing.
    EXPECT_TRUE(bindMaterialTextures(effect, 5, 0, 0));
    EXPECT_FALSE(bindMaterialTexturesFlag2(effect, 9, 0, 1));
    EXPECT_EQ(bound(1), view(5));
}

TEST_F(MaterialHooks, LightMapIndexHooks)
{
    struct Case {
        int32_t mask, first, second;
    };
    for (const Case c : {Case{1, 0, 9}, {2, 9, 0}, {3, 8, 6}, {5, 8, 9}, {6, 9, 7}, {7, 8, 7}, {0, 9, 9}}) {
        EXPECT_EQ(lightMapIndexFlag1(0, 0, 9, 0, c.mask), c.first) << c.mask;
        EXPECT_EQ(lightMapIndexFlag2(0, 0, 9, 0, c.mask), c.second) << c.mask;
        EXPECT_EQ(lightMapIndexFlag1(0, 0, 0, 0, c.mask), 0);
        EXPECT_EQ(lightMapIndexFlag2(0, 0, 0, 0, c.mask), 0);
    }
}

TEST_F(MaterialHooks, InstallGivesTablesOneToSixTheirHooks)
{
    SceneRecord scene = makeSceneRecord(*dev);
    std::array<DrawHookTable, 7> tables{};
    for (int32_t k = 0; k < 7; ++k) {
        tables[size_t(k)].itemCount = 3;
        scene->drawHookTables[k] = &tables[size_t(k)];
    }
    renderInstallHookTables(scene.get());
    EXPECT_EQ(tables[0].drawCallback, nullptr);
    EXPECT_EQ(tables[0].itemCount, 3);
    const HookDrawCallback hooks[7] = {nullptr,
                                       bindMaterialTexturesFlag1,
                                       bindMaterialTexturesFlag2,
                                       bindMaterialTexturesFlag4,
                                       bindMaterialTextures,
                                       bindMaterialTextureOnly,
                                       bindMaterialTextures};
    for (int32_t k = 1; k < 7; ++k) {
        EXPECT_EQ(tables[size_t(k)].drawCallback, hooks[k]) << k;
        EXPECT_EQ(tables[size_t(k)].itemCount, 0) << k;
    }
    for (DrawHookTable*& t : scene->drawHookTables) t = nullptr;
}

}  // namespace
