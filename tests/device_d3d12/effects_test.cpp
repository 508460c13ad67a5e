// Compiled effects, their constants and root signatures on the recording double.

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "effect_kit.h"
#include "shader/translator.h"

namespace {

using Effects = RecordedD3D12;

TEST_F(Effects, AnEffectWithoutPixelConstantsUploadsItsVertexConstantsOnly) {
    KitEffect e(*dev, kitScript());
    ASSERT_EQ(e.error, "");
    CompiledEffect& fx = *e->compiledEffect;
    EXPECT_EQ(fx.backend->pixelConstantUpload, nullptr);
    EXPECT_EQ(fx.backend->pixelConstantBytes, 0);
    EXPECT_EQ(fx.backend->vertexConstantBytes, 64);
    EXPECT_EQ(fx.vertexDirty, 1);
    EXPECT_EQ(fx.pixelDirty, 1);
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    const int32_t compileSlot = fx.backend->vertexConstantUpload->slot.index;
    log.clear();
    devFxUploadConstants(fx);
    EXPECT_EQ(count("CreateConstantBufferView("), 1);
    EXPECT_EQ(fx.pixelDirty, 0);
    EXPECT_EQ(fx.vertexDirty, 0);
    // The upload's slot is a pool entry's now: the one taken at compile time went back.
    EXPECT_NE(fx.backend->vertexConstantUpload->slot.index, compileSlot);
    EXPECT_EQ(d3d().shaderHeap.givenBack[d3d().frameIndex].back(), compileSlot);
    devFxUploadConstants(fx);
    EXPECT_EQ(count("CreateConstantBufferView("), 1);  // nothing dirty
    devFrameEndFlush(*dev);
    devPresent(*dev);
    // Every frame begin marks the effects dirty: their uploads lived in the pools handed out again.
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(fx.vertexDirty, 1);
    EXPECT_EQ(fx.pixelDirty, 1);
}

TEST_F(Effects, APixelVectorSetToItsValueStaysCleanAVertexOneIsAlwaysDirty) {
    KitEffect e(*dev, kitScript("\tVECTOR SCALE;\n\tPSVECTOR TINT;\n", "Out = Diffuse * TINT;"));
    ASSERT_EQ(e.error, "");
    CompiledEffect* fx = e->compiledEffect;
    EffectParam* tint = devFxFindParam(fx, "TINT");
    EffectParam* scale = devFxFindParam(fx, "SCALE");
    ASSERT_TRUE(tint && scale);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float one[4] = {1, 1, 1, 1}, nans[4] = {nan, 1, 1, 1};
    const struct {
        EffectParam* param;
        const float* value;
        bool dirty;
    } cases[] = {
        {tint, one, true},    // a change
        {tint, one, false},   // its value again
        {tint, nans, false},  // a NaN counts as equal
        {scale, one, true},   // vertex side: always
        {scale, one, true},
    };
    for (const auto& c : cases) {
        fx->vertexDirty = fx->pixelDirty = 0;
        devFxSetVector(c.param, c.value);
        EXPECT_EQ((c.param == tint ? fx->pixelDirty : fx->vertexDirty) != 0, c.dirty);
    }
    EXPECT_EQ(fx->backend->pixelConstantBytes, 16);
    ASSERT_NE(fx->backend->pixelConstantUpload, nullptr);
}

TEST_F(Effects, ConstantsAreFoundBeforeATextureOfTheSameName) {
    // "Tex" is both a vertex vector and a pixel texture: this program finds the vector.
    KitEffect e(*dev, kitScript("\tTEXTURE Tex;\n\tVECTOR Tex;\n", "Out = sample(0,Tex0) * Diffuse;",
                                "\t\t\tTexture[0] Tex\n"));
    ASSERT_EQ(e.error, "");
    EffectParam* found = devFxFindParam(e->compiledEffect, "Tex");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->desc->size, 4);
    EXPECT_NE(found, e->compiledEffect->pixelTextureParams[0]);
}

TEST_F(Effects, AFailedPassGivesItsErrorsAndTakesNothing) {
    // Pass 1's pixel program does not compile; pass 0's did.
    std::string text = kitScript("", "Out = Diffuse;", "", 2);
    text.replace(text.find("Out = Out * PASS1;"), 18, "Out = Out * PASS1.xyzq;");
    EffectBuffer buffer;
    constructEffectBuffer(&buffer);
    devBufferAttach(buffer, *dev);
    dev->deferEffectCompile = 1;  // translated only
    ASSERT_EQ(devBufferSetEffect(buffer, text.c_str()), nullptr);
    dev->deferEffectCompile = 0;
    const uint32_t slotsBefore = d3d().shaderHeap.nextUnused;
    const int32_t effectsBefore = d3d().compiledEffects.count;
    CompiledEffect* fx = nullptr;
    HlslBlobPtr errors;
    FxCompileFailure failure;
    EXPECT_EQ(devFxCompile(*buffer.translator, buffer, &fx, &errors, &failure), E_FAIL);
    EXPECT_EQ(fx, nullptr);
    EXPECT_EQ(failure.pass, 1);
    EXPECT_EQ(failure.stage, 1);
    ASSERT_TRUE(errors);
    EXPECT_NE(std::string(hlslBlobText(errors.get())).find("xyzq"), std::string::npos) << hlslBlobText(errors.get());
    EXPECT_EQ(d3d().shaderHeap.nextUnused, slotsBefore);
    EXPECT_EQ(d3d().compiledEffects.count, effectsBefore);
    devBufferFree(buffer);
}

// Pixel constants and two textures; with `gap` the second texture's name moves to slot 3 after the
// translation (the effect scripts declare their textures in order, without gaps).
KitEffect twoTextures(RenderDevice& device, bool gap) {
    const std::string script = kitScript("\tPSVECTOR TINT;\n\tTEXTURE Tex;\n\tTEXTURE Bump;\n",
                                         "Out = sample(0,Tex0) * sample(1,Tex0) * TINT;",
                                         "\t\t\tTexture[0] Tex\n\t\t\tTexture[1] Bump\n");
    device.deferEffectCompile = 1;
    KitEffect e(device, script);
    device.deferEffectCompile = 0;
    if (gap) std::swap(e->translator->textureNames[1], e->translator->textureNames[3]);
    if (char* error = devBufferSetEffect(*e, nullptr)) {
        e.error = error;
        std::free(error);
    }
    return e;
}

TEST_F(Effects, RootSignaturesFollowTheConstantsAndTheSetTextureNames) {
    const struct {
        int kind;
        const char* signature;
    } cases[] = {
        {0, "0: b0 vertex)"},
        {1, "0: b0 vertex, 1: b0 pixel, 2: t0 pixel, 3: t1 pixel, sampler s0 all)"},
        // Each range names the register its program declares.
        {2, "0: b0 vertex, 1: b0 pixel, 2: t0 pixel, 3: t3 pixel, sampler s0 all)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signature);
        KitEffect e = c.kind == 0 ? KitEffect(*dev, kitScript()) : twoTextures(*dev, c.kind == 2);
        ASSERT_EQ(e.error, "");
        log.clear();
        ASSERT_TRUE(devRootSignature(*dev, *e));
        EXPECT_EQ(count(std::string("CreateRootSignature(") + c.signature), 1) << calls().at(0);
        ASSERT_TRUE(devRootSignature(*dev, *e));  // made once
        EXPECT_EQ(count("CreateRootSignature("), 1);
        // The programs' registers are the root signature's: the pass makes its pipeline state.
        EXPECT_TRUE(devFxPrepareDraw(*dev, *e));
    }
}

TEST_F(Effects, TablesBindTheUploadsTheBoundViewsAndTheDefaultWhereNothingWasBound) {
    KitEffect e = twoTextures(*dev, true);
    ASSERT_EQ(e.error, "");
    CompiledEffect& fx = *e->compiledEffect;
    ASSERT_TRUE(devFrameBegin(*dev));
    devClearDepth(*dev);
    ID3D12GraphicsCommandList* list = d3d().pendingList;
    ASSERT_TRUE(devRootSignature(*dev, *e));
    D3D12_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t n = devInputLayout(*dev, *e, elements);
    ASSERT_EQ(devPipelineState(*dev, *e, list, 0, elements, uint32_t(n), false), list);
    devFxUploadConstants(fx);
    // Only the second texture has a view: index 3 takes it, index 2 the default view.
    const D3D12_HEAP_PROPERTIES heapType = devHeapProperties(D3D12_HEAP_TYPE_DEFAULT);
    const D3D12_RESOURCE_DESC one = devTexture2dDesc(1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D12_RESOURCE_FLAG_NONE);
    ID3D12Resource* texture = nullptr;
    ASSERT_EQ(d3d().device->CreateCommittedResource(&heapType, D3D12_HEAP_FLAG_NONE, &one, D3D12_RESOURCE_STATE_COMMON,
                                                    nullptr, IID_PPV_ARGS(&texture)),
              S_OK);
    TextureView* view = devViewMake(*dev, texture, nullptr, 1);
    const DescriptorSlot bump = view->slot;
    devFxSetTextureView(fx.pixelTextureParams[3], devViewHandle(view));
    devViewDrop(view);  // the parameter holds it
    const std::string heap = std::to_string(heapId("cbv_srv_uav"));
    auto table = [&](int index, int32_t slot) {
        return "SetGraphicsRootDescriptorTable(" + std::to_string(index) + ", cbv_srv_uav " + heap + ":" +
               std::to_string(slot) + ")";
    };
    log.clear();
    devBindRootTables(*dev, *e, list);
    EXPECT_EQ(count(table(0, fx.backend->vertexConstantUpload->slot.index)), 1);
    EXPECT_EQ(count(table(1, fx.backend->pixelConstantUpload->slot.index)), 1);
    EXPECT_EQ(count(table(2, d3d().defaultView.index)), 1);
    EXPECT_EQ(count(table(3, bump.index)), 1);
    // Again on the same list: the unbound table keeps what the list has.
    log.clear();
    devBindRootTables(*dev, *e, list);
    EXPECT_EQ(count("SetGraphicsRootDescriptorTable(2,"), 0);
    EXPECT_EQ(count("SetGraphicsRootDescriptorTable(3,"), 1);
    devFrameEndFlush(*dev);
    devPresent(*dev);
}

}  // namespace
