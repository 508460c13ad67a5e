// Compiled effects from HLSL compiled through the bridge, on the recording double: the parameter
// layout against the translator's declarations and the compiler's own reflection, pass application,
// look-ups, the setters' bounds, refusals, and the loop bound of the program texts.

#include <cstring>
#include <string>
#include <vector>

#include "device/d3d11/device_d3d11.h"
#include "device/effects/compiled_effect.h"
#include "device_test_support.h"
#include "effect_test_kit.h"
#include "platform/hlsl/hlsl_reflection.h"

namespace {

// Compiles effects from translator declarations on the recording double and checks their
// parameters, constant images, bindings and refusals. A test declares constants and textures on a
// kit translator, passes it to compile(), then finds parameters by name, sets them and applies a
// pass. Setters write to the effect's CPU images and mark them dirty; devFxApplyPass uploads the
// dirty images and binds shaders, buffers, samplers and views, which the tests read back through
// bound() and the log. The fixture owns the effects made by compile() and destroys them before the
// base class takes the device down.
class CompiledEffects : public RecordedDevice {
protected:
    void TearDown() override {
        for (CompiledEffect* fx : made) {
            devFxDestroy(*fx);
            delete fx;
        }
        RecordedDevice::TearDown();
    }

    // A failure is recorded here without ending the test, and null is returned, so callers assert
    // on the result before using it. The compiler's message is added to the failure.
    CompiledEffect* compile(ShaderTranslator& t, const char* vertexBody = nullptr, const char* pixelBody = nullptr) {
        CompiledEffect* fx = nullptr;
        HlslBlobPtr errors;
        EXPECT_EQ(kitCompile(t, dev->backend->device.get(), &fx, &errors, vertexBody, pixelBody), 0)
            << hlslBlobText(errors.get());
        if (fx) made.push_back(fx);
        return fx;
    }

    // Gives null for an unknown name, so a test can assert on the description itself.
    const EffectParamDesc* desc(CompiledEffect* fx, const char* name) {
        EffectParam* p = devFxFindParam(fx, name);
        return p ? p->desc : nullptr;
    }

    // Owning pointers: each effect is taken apart with devFxDestroy and then deleted in TearDown.
    std::vector<CompiledEffect*> made;
};

// Declarations of every kind; the DWORD and the default constant take no parameter.
KitTranslator mixedDeclarations() {
    // Offsets count floats, four to a register. Ambient takes 0 to 3, Flags 4 to 7, the two Bones
    // matrices 8 to 39, Counts 40 to 51, Lights 52 to 63 and WORLD 64 to 79. The DWORDs use up
    // registers although they have no parameter, while trigo_mod uses none.
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "Ambient", 2);
    kitVertexConstant(*t, "Flags", 3);
    kitVertexConstant(*t, "Bones", 1, 2);
    kitVertexConstant(*t, "trigo_mod", 2, 0, "3.14159274f,0.15915494f,6.28318548f,4.71238899f");
    kitVertexConstant(*t, "Counts", 3, 3);
    kitVertexConstant(*t, "Lights", 2, 3);
    kitVertexConstant(*t, "WORLD", 1);
    kitPixelVector(*t, "Tint");
    kitPixelVector(*t, "Fog");
    kitTexture(*t, 0, "Tex");
    kitTexture(*t, 3, "Bump");
    kitVertexTexture(*t, 1, "Height");
    return t;
}

}  // namespace

TEST_F(CompiledEffects, ParametersFollowTheDeclarationsAndTheCompilersLayout) {
    KitTranslator t = mixedDeclarations();
    // Constant buffers nothing reads are left out of a compiled program.
    CompiledEffect* fx = compile(*t,
                                 "o.p0 = mul(float4(i.v0.xyz, 1.0), WORLD) + Ambient + Lights[2] + Bones[1][0];\n"
                                 "o.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);",
                                 "o.Out = i.v0 * Tint + Fog;");
    ASSERT_TRUE(fx);

    struct Expected {
        const char* name;
        int32_t offset, size, pixelSide;
    } expected[] = {{"Ambient", 0, 4, 0}, {"Bones", 8, 32, 0},  {"Lights", 52, 12, 0},
                    {"WORLD", 64, 16, 0}, {"Tint", 0, 4, 1},    {"Fog", 4, 4, 1}};
    for (const Expected& e : expected) {
        const EffectParamDesc* d = desc(fx, e.name);
        ASSERT_TRUE(d) << e.name;
        EXPECT_EQ(d->offset, e.offset) << e.name;
        EXPECT_EQ(d->size, e.size) << e.name;
        EXPECT_EQ(d->pixelSide, e.pixelSide) << e.name;
    }
    EXPECT_EQ(fx->vertexParamCount, 4);
    EXPECT_EQ(fx->pixelParamCount, 2);
    // Four vertex constants, two pixel vectors and three textures have handles; Flags, Counts and
    // trigo_mod do not.
    EXPECT_EQ(fx->handleCount, 9);
    EXPECT_EQ(devFxFindParam(fx, "Flags"), nullptr);
    EXPECT_EQ(devFxFindParam(fx, "trigo_mod"), nullptr);
    // The buffer ends with the last declared constant, at 80 floats or 320 bytes, and does not
    // span the whole CPU image.
    EXPECT_EQ(fx->backend->vertexConstantBuffer->desc.ByteWidth, 80u * 4);
    EXPECT_EQ(fx->backend->pixelConstantBuffer->desc.ByteWidth, 32u);
    // Both images start out dirty, so the first apply fills the GPU buffers even if no setter has
    // run.
    EXPECT_TRUE(fx->vertexDirty && fx->pixelDirty);

    // Textures sit at their registers; empty registers have no handle.
    EXPECT_EQ(fx->pixelTextureParams[0], devFxFindParam(fx, "Tex"));
    EXPECT_EQ(fx->pixelTextureParams[3], devFxFindParam(fx, "Bump"));
    EXPECT_EQ(fx->vertexTextureParams[1], devFxFindParam(fx, "Height"));
    EXPECT_EQ(fx->pixelTextureParams[1], nullptr);
    // The descriptor table has a place for each texture register, and a handle index of -1 marks
    // one that was not declared.
    EXPECT_EQ(fx->descriptors[FX_FIRST_PIXEL_TEXTURE + 1].handleIndex, -1);
    EXPECT_EQ(fx->descriptors[FX_FIRST_VERTEX_TEXTURE + 0].handleIndex, -1);

    // The offsets are the ones the compiled programs read their constant buffers at.
    HlslReflection vs, ps;
    ASSERT_TRUE(hlslReflectionRead(fx->backend->vertexBytecode[0]->bytes.data(), fx->backend->vertexBytecode[0]->bytes.size(), vs));
    ASSERT_TRUE(hlslReflectionRead(fx->backend->pixelBytecode[0]->bytes.data(), fx->backend->pixelBytecode[0]->bytes.size(), ps));
    // The members are looked up in buffer 0 below, so the programs must have exactly one constant
    // buffer each.
    ASSERT_EQ(vs.constantBuffers.size(), 1u);
    ASSERT_EQ(ps.constantBuffers.size(), 1u);
    EXPECT_EQ(vs.constantBuffers[0].size, fx->backend->vertexConstantBuffer->desc.ByteWidth);
    for (const Expected& e : expected) {
        const HlslConstantMember* member = hlslFindConstantMember((e.pixelSide ? ps : vs).constantBuffers[0], e.name);
        ASSERT_TRUE(member) << e.name;
        // Reflection counts bytes and the descriptions count floats: Lights at 52 must be found at
        // byte 208. If the two layouts drifted apart, a setter would write where the shader does
        // not read.
        EXPECT_EQ(member->offset, uint32_t(4 * e.offset)) << e.name;
    }
}

TEST_F(CompiledEffects, AnEffectWithoutConstantsBindsNoConstantBuffer) {
    KitTranslator t = kitTranslator();
    CompiledEffect* fx = compile(*t);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->backend->vertexConstantBuffer);
    EXPECT_FALSE(fx->backend->pixelConstantBuffer);
    devFxApplyPass(devFxGetPass(devFxTechnique(fx, "T0"), 0), dev->backend->context.get());
    // With no constants there is no buffer to bind or upload, but the pass must still bind its
    // shaders and the two shared samplers.
    EXPECT_FALSE(bound().vs.constantBuffers[0]);
    EXPECT_FALSE(bound().ps.constantBuffers[0]);
    EXPECT_EQ(count("UpdateSubresource"), 0);
    EXPECT_TRUE(bound().vs.shader && bound().ps.shader);
    EXPECT_EQ(bound().ps.samplers[0].get(), effectPixelSampler());
    EXPECT_EQ(bound().vs.samplers[0].get(), effectVertexSampler());
}

TEST_F(CompiledEffects, ApplyUploadsOnlyDirtyImagesWhole) {
    KitTranslator t = mixedDeclarations();
    CompiledEffect* fx = compile(*t);
    ASSERT_TRUE(fx);
    EffectPass* pass = devFxGetPass(devFxTechnique(fx, "T0"), 0);
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1};
    // Tint lies in the pixel image, yet the apply below makes two uploads, because the vertex
    // image is still dirty from creation.
    devFxSetVector(devFxFindParam(fx, "Tint"), tint);
    devFxApplyPass(pass, dev->backend->context.get());
    EXPECT_EQ(count("UpdateSubresource"), 2);
    EXPECT_EQ(bound().vs.constantBuffers[0].get(), fx->backend->vertexConstantBuffer.get());
    EXPECT_EQ(bound().ps.constantBuffers[0].get(), fx->backend->pixelConstantBuffer.get());
    EXPECT_EQ(std::memcmp(fx->backend->pixelConstantBuffer->data.data(), fx->pixelConstants, 32), 0);

    // The first apply cleared both dirty flags, so repeating it uploads nothing. Setting Ambient
    // then marks the vertex image alone, which gives one upload.
    log.clear();
    devFxApplyPass(pass, dev->backend->context.get());
    EXPECT_EQ(count("UpdateSubresource"), 0);
    const float ambient[4] = {1, 2, 3, 4};
    devFxSetVector(devFxFindParam(fx, "Ambient"), ambient);
    devFxApplyPass(pass, dev->backend->context.get());
    EXPECT_EQ(count("UpdateSubresource"), 1);
    // Ambient starts at float 0, so byte 8 of the uploaded buffer is its third component.
    EXPECT_EQ(floatAt(fx->backend->vertexConstantBuffer->data.data(), 8), 3.0f);
}

TEST_F(CompiledEffects, LookUpOrderAndTechnique) {
    KitTranslator t = kitTranslator(2);
    kitVertexConstant(*t, "Tex", 2);     // shadowed by the texture of the same name
    kitVertexConstant(*t, "Shared", 2);  // found before the pixel vector of the same name
    kitPixelVector(*t, "Shared");
    kitTexture(*t, 2, "Tex");
    CompiledEffect* fx = compile(*t);
    ASSERT_TRUE(fx);
    // Textures are searched before vertex constants, and those before pixel vectors. Names are
    // case-sensitive, and a null effect finds nothing.
    EXPECT_EQ(devFxFindParam(fx, "Tex"), fx->pixelTextureParams[2]);
    EXPECT_EQ(desc(fx, "Shared")->pixelSide, 0);
    EXPECT_EQ(devFxFindParam(fx, "shared"), nullptr);
    EXPECT_EQ(devFxFindParam(fx, "Absent"), nullptr);
    EXPECT_EQ(devFxFindParam(nullptr, "Tex"), nullptr);

    EffectTechnique* technique = devFxTechnique(fx, "T0");
    // An effect has a single technique, which is returned whatever name is asked for.
    EXPECT_EQ(devFxTechnique(fx, "anything"), technique);
    int32_t passes = 0;
    devFxPassCount(technique, &passes);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(devFxGetPass(technique, 1)->index, 1);
    // Pass indices run from 0 to the pass count minus 1; an index outside that range gives null on
    // either side.
    EXPECT_EQ(devFxGetPass(technique, 2), nullptr);
    EXPECT_EQ(devFxGetPass(technique, -1), nullptr);
    EffectBytecode code;
    devFxPassBytecode(devFxGetPass(technique, 1), &code);
    // The bytecode handed out is the vertex program's and points into the effect's own blob, so it
    // must not be used after the effect is destroyed.
    EXPECT_EQ(code.pointer, fx->backend->vertexBytecode[1]->bytes.data());
    EXPECT_EQ(code.size, int32_t(fx->backend->vertexBytecode[1]->bytes.size()));
}

TEST_F(CompiledEffects, AnUnsetTextureViewLeavesTheEarlierBinding) {
    KitTranslator t = kitTranslator();
    kitTexture(*t, 0, "Tex");
    kitTexture(*t, 1, "Bump");
    kitVertexTexture(*t, 2, "Height");
    CompiledEffect* fx = compile(*t, nullptr, "o.Out = Tex.Sample(smp, i.t0.xy) + Bump.Sample(smp, i.t0.xy);");
    ASSERT_TRUE(fx);
    D3D11_TEXTURE2D_DESC td{1, 1, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_SHADER_RESOURCE, 0, 0};
    D3D11Ref<D3D11Texture2D> texture;
    D3D11Ref<D3D11ShaderResourceView> earlier, set;
    // Two views of one texture are enough, since the test tells bindings apart by the view
    // pointers and not by what they show.
    ASSERT_EQ(dev->backend->device->CreateTexture2D(&td, nullptr, texture.put()), S_OK);
    ASSERT_EQ(dev->backend->device->CreateShaderResourceView(texture.get(), nullptr, earlier.put()), S_OK);
    ASSERT_EQ(dev->backend->device->CreateShaderResourceView(texture.get(), nullptr, set.put()), S_OK);
    D3D11ShaderResourceView* views[2] = {earlier.get(), earlier.get()};
    // Both pixel slots start with the earlier view, so what the pass replaces and what it leaves
    // can be told apart.
    dev->backend->context->PSSetShaderResources(0, 2, views);

    devFxSetTextureView(devFxFindParam(fx, "Bump"), deviceViewOf(set.get()));
    devFxSetTextureView(devFxFindParam(fx, "Height"), deviceViewOf(set.get()));
    set.reset();  // the parameters hold their own references
    devFxApplyPass(devFxGetPass(devFxTechnique(fx, "T0"), 0), dev->backend->context.get());
    // Tex was never given a view, so slot 0 is skipped and not cleared to null. Bump and Height
    // have one and are bound at their own registers, 1 and 2.
    EXPECT_EQ(bound().ps.views[0].get(), earlier.get());
    EXPECT_EQ(bound().ps.views[1].get(), paramTextureView(fx->pixelTextureParams[1]));
    EXPECT_NE(bound().ps.views[1].get(), earlier.get());
    EXPECT_EQ(bound().vs.views[2].get(), paramTextureView(fx->vertexTextureParams[2]));
    EXPECT_FALSE(bound().vs.views[0]);
}

TEST_F(CompiledEffects, SettersWriteTheirImageAndNothingOutsideIt) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "Lights", 2, 3);
    kitVertexConstant(*t, "Palette", 1, 2);
    // Pad fills the space so that Last ends the image: 3 registers for Lights, 8 for Palette, 1012
    // for Pad and 1 for Last make 1024. Last therefore starts at float 1023 * 4 = 4092.
    kitVertexConstant(*t, "Pad", 3, 1012);
    kitVertexConstant(*t, "Last", 2);  // the image's last register
    kitPixelVector(*t, "Tint");
    CompiledEffect* fx = compile(*t);
    ASSERT_TRUE(fx);
    ASSERT_EQ(desc(fx, "Last")->offset, 4092);
    // 32 ascending values hold two matrices, and each value tells which source element was
    // written.
    std::vector<float> m(32);
    for (size_t i = 0; i < m.size(); ++i) m[i] = float(i + 1);

    struct Snapshot {
        std::vector<float> vertex, pixel;
        bool operator==(const Snapshot&) const = default;
    };
    // Copies both images in full as they are at the time of the call, so a stray write anywhere in
    // them is seen, not just one near the parameter.
    auto snapshot = [&] {
        return Snapshot{{fx->vertexConstants, fx->vertexConstants + FX_VERTEX_REGISTERS * 4},
                        {fx->pixelConstants, fx->pixelConstants + FX_PIXEL_REGISTERS * 4}};
    };
    const Snapshot before = snapshot();
    EffectParam* lights = devFxFindParam(fx, "Lights");
    EffectParam* tint = devFxFindParam(fx, "Tint");
    // The last two arguments are the first element and the count. Lights has elements 0 to 2, so
    // 5000, 3 and -1 are all refused. Tint is not an array, a matrix does not go into a pixel
    // vector, and Palette ends at element 1. A null parameter is ignored.
    devFxSetVectorArray(lights, m.data(), 5000, 1);
    devFxSetVectorArray(lights, m.data(), 3, 1);
    devFxSetVectorArray(lights, m.data(), -1, 1);
    devFxSetVectorArray(tint, m.data(), 0, 1);
    devFxSetMatrix(tint, m.data());
    devFxSetMatrixArray(devFxFindParam(fx, "Palette"), m.data(), 2, 1);
    devFxSetVector(nullptr, m.data());
    EXPECT_TRUE(snapshot() == before);

    // In-range elements land at offset + element size x element.
    devFxSetVectorArray(lights, m.data(), 1, 2);
    EXPECT_EQ(fx->vertexConstants[4], 1.0f);
    EXPECT_EQ(fx->vertexConstants[11], 8.0f);
    devFxSetMatrixArray(devFxFindParam(fx, "Palette"), m.data(), 1, 1);
    // Palette starts at float 12 and a matrix has 16 floats, so element 1 covers 28 to 43.
    EXPECT_EQ(fx->vertexConstants[12 + 16], 1.0f);
    EXPECT_EQ(fx->vertexConstants[12 + 31], 16.0f);
    devFxSetVector(tint, m.data());
    EXPECT_EQ(fx->pixelConstants[3], 4.0f);

    // A matrix through the last vector stops at the end of the image.
    const Snapshot pixelsBefore = snapshot();
    // Sixteen floats from 4092 would run to 4107, but the image ends at 4095, so the first four
    // are written and the rest dropped. The pixel image must not change either.
    devFxSetMatrix(devFxFindParam(fx, "Last"), m.data());
    EXPECT_EQ(fx->vertexConstants[4092], 1.0f);
    EXPECT_EQ(fx->vertexConstants[4095], 4.0f);
    EXPECT_EQ(snapshot().pixel, pixelsBefore.pixel);
}

TEST_F(CompiledEffects, ACompileErrorGivesTheMessageAndNoEffect) {
    KitTranslator t = kitTranslator();
    CompiledEffect* fx = nullptr;
    HlslBlobPtr errors;
    EXPECT_EQ(kitCompile(*t, dev->backend->device.get(), &fx, &errors, nullptr, "o.Out = undefinedName;"), E_FAIL);
    EXPECT_EQ(fx, nullptr);
    ASSERT_TRUE(errors);
    const std::string text = hlslBlobText(errors.get());
    EXPECT_NE(text.find("): error"), std::string::npos) << text;
    // The message opens with the position in parentheses, with no file name in front of it.
    EXPECT_EQ(text.find('('), 0u) << text;
}

TEST_F(CompiledEffects, EffectsOverTheCapacitiesAreRefusedWithTheirLine) {
    // Each case goes one past a limit, on a fresh translator, and must give its own message and no
    // effect. The declare functions capture nothing, so they convert to plain function pointers.
    struct Case {
        const char* what;
        void (*declare)(ShaderTranslator&);
        const char* line;
    } cases[] = {
        {"passes", [](ShaderTranslator& t) { t.passCount = 9; }, "The effect has more than 8 passes."},
        {"vertex registers", [](ShaderTranslator& t) { kitVertexConstant(t, "Pad", 3, 1025); },
         "The vertex constants take more than 1024 registers."},
        {"pixel vectors",
         [](ShaderTranslator& t) {
             for (int i = 0; i < 65; ++i) kitPixelVector(t, ("p" + std::to_string(i)).c_str());
         },
         "The effect has more than 64 pixel vectors."},
        {"vertex constants",
         [](ShaderTranslator& t) {
             // 129 constants also exceed the limit of 128 parameters, so the expected line shows
             // that the vertex count is reported first.
             for (int i = 0; i < 129; ++i) kitVertexConstant(t, ("v" + std::to_string(i)).c_str(), 2);
         },
         "The effect has more than 128 vertex constants."},
        {"parameters",
         [](ShaderTranslator& t) {
             // 100 and 29 stay within the limits for vertex constants and pixel vectors; it is
             // their sum of 129 that is refused.
             for (int i = 0; i < 100; ++i) kitVertexConstant(t, ("v" + std::to_string(i)).c_str(), 2);
             for (int i = 0; i < 29; ++i) kitPixelVector(t, ("p" + std::to_string(i)).c_str());
         },
         "The effect has more than 128 parameters."},
        {"name", [](ShaderTranslator& t) { kitTexture(t, 0, "T234567890123456789012345678901234567890"); },
         "The parameter name \"T23456789012345678901234567890123456789...\" has 40 characters or more."},
    };
    for (const Case& c : cases) {
        KitTranslator t = kitTranslator();
        c.declare(*t);
        CompiledEffect* fx = nullptr;
        HlslBlobPtr errors;
        EXPECT_EQ(kitCompile(*t, dev->backend->device.get(), &fx, &errors), E_FAIL) << c.what;
        EXPECT_EQ(fx, nullptr) << c.what;
        ASSERT_TRUE(errors) << c.what;
        EXPECT_STREQ(hlslBlobText(errors.get()), c.line);
    }

    // 39 characters, 64 pixel vectors and 1024 registers fit.
    KitTranslator t = kitTranslator();
    // A DWORD array fills the registers without taking a parameter, so the 64 vectors and the
    // texture stay well below 128 parameters.
    kitVertexConstant(*t, "Pad", 3, 1024);
    for (int i = 0; i < 64; ++i) kitPixelVector(*t, ("p" + std::to_string(i)).c_str());
    kitTexture(*t, 0, "T23456789012345678901234567890123456789");
    EXPECT_TRUE(compile(*t));

    // A shader object that cannot be made refuses the effect, naming the pass.
    KitTranslator u = kitTranslator();
    CompiledEffect* fx = nullptr;
    HlslBlobPtr errors;
    // The programs compile without a device, so with a null one the failure comes at the first
    // shader object, the vertex shader of pass 0.
    EXPECT_EQ(kitCompile(*u, nullptr, &fx, &errors), E_FAIL);
    EXPECT_EQ(fx, nullptr);
    EXPECT_STREQ(hlslBlobText(errors.get()), "The vertex shader of pass 0 could not be created.");
}

TEST_F(CompiledEffects, TheSharedSamplersAreMadeOnce) {
    KitTranslator t = kitTranslator();
    ASSERT_TRUE(compile(*t));
    D3D11SamplerState* pixel = effectPixelSampler();
    D3D11SamplerState* vertex = effectVertexSampler();
    ASSERT_TRUE(pixel && vertex);
    EXPECT_EQ(pixel->desc.Filter, uint32_t(D3D11_FILTER_MIN_MAG_MIP_LINEAR));
    EXPECT_EQ(vertex->desc.Filter, uint32_t(D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT));
    // These settings are common to both samplers; they differ in the filter checked above, where
    // the vertex sampler takes the nearest mip level instead of blending two.
    for (D3D11SamplerState* s : {pixel, vertex}) {
        EXPECT_EQ(s->desc.AddressU, uint32_t(D3D11_TEXTURE_ADDRESS_WRAP));
        EXPECT_EQ(s->desc.AddressW, uint32_t(D3D11_TEXTURE_ADDRESS_WRAP));
        EXPECT_EQ(s->desc.MaxAnisotropy, 1u);
        EXPECT_EQ(s->desc.ComparisonFunc, uint32_t(D3D11_COMPARISON_NEVER));
    }
    // Only the second compile is counted, so the test holds whether or not the samplers existed
    // before the first one.
    log.clear();
    KitTranslator u = kitTranslator();
    ASSERT_TRUE(compile(*u));
    EXPECT_EQ(effectPixelSampler(), pixel);
    EXPECT_EQ(count("CreateSamplerState"), 0);
}

// Checks the text rewriting by itself, without a device. The counter's declaration goes in front
// of the first line, and its increment goes behind the opening brace, so no newline is added and
// compiler messages keep their line numbers. The test guard < 1024 runs before the body, with the
// counter at 0 to 1023, which allows 1024 passes.
TEST(EffectLoopBound, WhileLoopsAreBoundedWithoutMovingALine) {
    struct Case {
        const char* text;
        const char* bounded;
    } cases[] = {
        {"a\n  [loop] while (x.z>0.0)\n  {\n  b;\n  }\n",
         "static int yubLoopGuard = 0; a\n  [loop] while ((x.z>0.0) && yubLoopGuard < 1024)\n"
         "  { yubLoopGuard += 1;\n  b;\n  }\n"},
        // rep loops, a brace not right after the loop line and other while forms are left alone.
        {"[loop] for (int a0=0;a0<16;a0++)\n{\n}", "static int yubLoopGuard = 0; [loop] for (int a0=0;a0<16;a0++)\n{\n}"},
        {"[loop] while ((a<b) || f(c))\nx;\n{\n", "static int yubLoopGuard = 0; [loop] while (((a<b) || f(c)) && "
                                                   "yubLoopGuard < 1024)\nx;\n{\n"},
        {"while (a)\n{\n", "static int yubLoopGuard = 0; while (a)\n{\n"},
        {"", "static int yubLoopGuard = 0; "},
    };
    // The comparison is exact, spaces and newlines included, and an empty text still gets the
    // declaration.
    for (const Case& c : cases) EXPECT_EQ(devFxBoundLoops(c.text), c.bounded) << c.text;
}
