/*
 * Runs the numbered texture slots of a device through calls that take the device, on the D3D11
 * backend of the RecordedDevice fixture. A texture goes into a slot of the current store, the
 * record is read back with devTextureGet, and binding a stage writes two things: the slot number
 * on the device and the shader view in its backend. The tests check these separately, because some
 * calls change just one of them. Options written through devSetState, the owner name and the
 * choice of store persist on the device, so the order of calls inside a test matters.
 */
#include <vector>

#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

class TextureSlots : public RecordedDevice {
protected:
    // A 4 x 4 RGBA image, 64 bytes of 128. Calls that pass smaller sizes read only the start of
    // it.
    std::vector<uint8_t> pixels = std::vector<uint8_t>(4 * 4 * 4, 128);
};

}  // namespace

TEST_F(TextureSlots, SizesAboveTheMaximumBecomeTheMaximum) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the 8192 x 8192 copies take 512 MiB";
#endif
    devSetState(*dev, 7, 16);  // no mip chain: one level and its copy
    // A 4-pixel source is stretched to the clamped size: the limit applies to the texture
    // requested, not to the pixels given.
    int32_t slot = devTextureCreate(*dev, 10000, pixels.data(), 4, 0);
    ASSERT_GE(slot, 0);
    const DeviceTexture* record = devTextureGet(*dev->currentStore, slot);
    EXPECT_EQ(record->width, 8192);
    EXPECT_EQ(record->height, 8192);
    D3D11_TEXTURE2D_DESC desc{};
    textureD3D11(*record).texture->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 8192u);
    EXPECT_EQ(desc.Height, 8192u);
    devTextureRelease(*dev, slot);
}

TEST_F(TextureSlots, OptionsAddTheMipChainAndStoreFlags) {
    // The calls below pass flags of 0, so a mip chain or store flag on the record can only come
    // from these options. For state 7, values 15 and 8 switch the two on, 16 and 9 switch them
    // off.
    devSetState(*dev, 7, 15);
    devSetState(*dev, 7, 8);
    devTextureSetSquare(*dev, 1, 4, pixels.data(), 4, 0);
    const DeviceTexture* record = devTextureGet(*dev->currentStore, 1);
    EXPECT_EQ(record->mipmapped, 1);
    EXPECT_EQ(record->mipLevels, 2);
    EXPECT_EQ(record->storeFlag, 1);

    devSetState(*dev, 7, 16);
    devSetState(*dev, 7, 9);
    devTextureSet(*dev, 2, 4, 2, pixels.data(), 4, 4, 0);
    record = devTextureGet(*dev->currentStore, 2);
    EXPECT_EQ(record->mipmapped, 0);
    EXPECT_EQ(record->storeFlag, 0);
    EXPECT_EQ(record->height, 2);
    // The option is still off here, so options add to the caller's flags and never mask them.
    devTextureSet(*dev, 2, 4, 4, pixels.data(), 4, 4, TEXTURE_FLAG_MIPMAP);  // the caller's bits stay
    EXPECT_EQ(devTextureGet(*dev->currentStore, 2)->mipmapped, 1);

    devOptionsClear(*dev);  // unset options read -666 and count as set
    devTextureSetSquare(*dev, 3, 4, pixels.data(), 4, 0);
    record = devTextureGet(*dev->currentStore, 3);
    EXPECT_EQ(record->mipmapped, 1);
    EXPECT_EQ(record->storeFlag, 1);
    EXPECT_EQ(record->width, 4);  // an unset maximum clamps nothing
}

TEST_F(TextureSlots, ExistsAliasReleaseAndMaterial) {
    devTextureSetSquare(*dev, 4, 4, pixels.data(), 4, 0);
    EXPECT_TRUE(devTextureExists(*dev, 4));
    EXPECT_FALSE(devTextureExists(*dev, 5));
    EXPECT_FALSE(devTextureExists(*dev, -1));
    // Both ends of the range: -1 lies before the first slot and 4096 just past the last.
    EXPECT_FALSE(devTextureExists(*dev, 4096));

    // An empty slot gets no material, so callers have to expect null, and the setters accept it,
    // as the call with nullptr below shows.
    EXPECT_EQ(devTextureMaterial(*dev, 5), nullptr);
    TextureMaterial* material = devTextureMaterial(*dev, 4);
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->power, 20);
    EXPECT_FLOAT_EQ(material->colour3[3], 1.0f);
    devMaterialSetColour2(material, 0.1f, 0.2f, 0.3f, 0.4f);
    devMaterialSetColour1(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(devTextureMaterial(*dev, 4), material);  // made once
    EXPECT_FLOAT_EQ(material->colour2[2], 0.3f);

    // The alias shares the material object itself. Releasing slot 4 drops one holder, and the
    // colours set before the alias was made are still read through slot 6.
    devTextureAlias(*dev, 6, 4);
    devTextureRelease(*dev, 4);
    EXPECT_FALSE(devTextureExists(*dev, 4));
    EXPECT_EQ(devTextureMaterial(*dev, 6), material);  // the alias still holds it
    EXPECT_FLOAT_EQ(devTextureMaterial(*dev, 6)->colour2[0], 0.1f);
}

TEST_F(TextureSlots, OwnerNamesAndStores) {
    static const char gui[] = "gui";
    devSetTextureOwner(*dev, gui);
    // Compares pointers, not text: the device hands back the very name it was given, so the string
    // has to outlive its use.
    EXPECT_EQ(devTextureOwner(*dev), gui);
    devTextureSetSquare(*dev, 1, 4, pixels.data(), 4, 0);
    devSetTextureOwner(*dev, nullptr);
    devTextureSetSquare(*dev, 2, 4, pixels.data(), 4, 0);
    devSetTextureOwner(*dev, gui);
    // With an owner set, just the slots made under that name go. Slot 2 was made with no owner and
    // survives.
    devTextureReleaseAll(*dev);
    EXPECT_FALSE(devTextureExists(*dev, 1));
    EXPECT_TRUE(devTextureExists(*dev, 2));

    TextureStore own;
    own.ownerName = gui;
    devUseTextureStore(*dev, &own);
    EXPECT_EQ(dev->currentStore, &own);
    EXPECT_EQ(own.device, dev.get());
    // Although the new store came with a name, the owner reads null after the switch. Set the
    // owner after choosing a store, not before.
    EXPECT_EQ(devTextureOwner(*dev), nullptr);
    EXPECT_FALSE(devTextureExists(*dev, 2));
    // The device keeps a pointer to the local store, so it has to be switched back before that
    // store goes out of scope.
    devUseTextureStore(*dev, dev->mainStore);
    EXPECT_TRUE(devTextureExists(*dev, 2));
}

TEST_F(TextureSlots, StagesBindSurfacesAndSlotsAndKeepTheViewOfAnEmptySlot) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 32, 32));
    // Negative numbers name surfaces: surface = -slot - 1, so -1 is surface 0 and -3, used below,
    // is surface 2.
    devBindStage0(*dev, -1);
    EXPECT_EQ(dev->backend->stageViews[0].get(), dev->backend->surfaceShaderView[0].get());
    EXPECT_EQ(dev->stageSlots[0], -1);

    devTextureSetSquare(*dev, 9, 4, pixels.data(), 4, 0);
    D3D11ShaderResourceView* view = d3d11View(devTextureView(devTextureGet(*dev->currentStore, 9)));
    for (int32_t stage = 0; stage < 8; ++stage) {
        devBindStage(*dev, stage, 9);
        EXPECT_EQ(dev->backend->stageViews[stage].get(), view) << stage;
    }
    devBindStage1(*dev, 30);  // empty: the number is recorded, the view stays
    EXPECT_EQ(dev->stageSlots[1], 30);
    EXPECT_EQ(dev->backend->stageViews[1].get(), view);
    devBindStage7(*dev, -3);
    EXPECT_EQ(dev->backend->stageViews[7].get(), nullptr);  // surface 2 was never made
    EXPECT_EQ(dev->stageSlots[7], -3);

    // Numbers that name neither a slot nor a surface, and stages outside 0-7, change nothing.
    for (int32_t slot : {4096, -25}) {
        // 4096 is past the last slot, and -25 would be surface 24. Both entry points have to
        // refuse them, and slot 9 stays recorded.
        devBindStage0(*dev, slot);
        devBindStage(*dev, 3, slot);
        EXPECT_EQ(dev->stageSlots[0], 9);
        EXPECT_EQ(dev->stageSlots[3], 9);
    }
    devBindStage(*dev, 8, 1);
    devBindStage(*dev, -1, 1);

    devTextureRelease(*dev, 9);  // a bound view stays valid while a stage holds it
    D3D11_SHADER_RESOURCE_VIEW_DESC desc{};
    // Stage 2 still has the view of slot 9. Reading its description after the release works
    // because the stage owns a reference.
    dev->backend->stageViews[2]->GetDesc(&desc);
    EXPECT_EQ(desc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
}

TEST_F(TextureSlots, StageZeroFlushesQuadsOnlyWhenTheSlotChanges) {
    devTextureSetSquare(*dev, 1, 4, pixels.data(), 4, 0);
    // Binding stage 0 resets texture1Override to -666, and binding stage 1 does the same for
    // texture2Override. The counts are set by hand to stand for queued work.
    dev->texture1Override = 5;
    dev->quadCount = 3;
    dev->lineCount2d = 2;
    devBindStage0(*dev, 1);
    EXPECT_EQ(dev->quadCount, 0);
    EXPECT_EQ(dev->lineCount2d, 0);
    EXPECT_EQ(dev->texture1Override, -666);
    dev->quadCount = 3;
    dev->lineCount2d = 2;
    devBindStage0(*dev, 1);
    EXPECT_EQ(dev->quadCount, 3);  // the same slot: the quads stay queued
    EXPECT_EQ(dev->lineCount2d, 0);  // lines always go

    dev->texture2Override = 5;
    devBindStage1(*dev, 1);
    EXPECT_EQ(dev->texture2Override, -666);
    EXPECT_EQ(dev->quadCount, 3);  // stage 1 never flushes
    dev->quadCount = 0;
}

TEST_F(TextureSlots, SavedSlotNumbersComeBackWithoutTheirViews) {
    devTextureSetSquare(*dev, 1, 4, pixels.data(), 4, 0);
    devTextureSetSquare(*dev, 2, 4, pixels.data(), 4, 0);
    devBindStage0(*dev, 1);
    devSaveTextureSlots(*dev);
    // Binding slot 2 after the save makes number and view tell different stories: the restore
    // brings back number 1, while the view is still that of slot 2. Code that draws after a
    // restore has to bind again to get the matching view.
    devBindStage0(*dev, 2);
    devRestoreTextureSlots(*dev);
    EXPECT_EQ(dev->stageSlots[0], 1);
    // A stage that nothing has bound carries -555 through the save and restore.
    EXPECT_EQ(dev->stageSlots[5], -555);
    EXPECT_EQ(dev->backend->stageViews[0].get(), d3d11View(devTextureView(devTextureGet(*dev->currentStore, 2))));
}
