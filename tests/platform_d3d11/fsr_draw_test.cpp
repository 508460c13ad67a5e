// The upscaling and sharpening effects as the translator writes them, library text included, drawn
// through the device on llvmpipe: flat colours survive, a step edge is sharpened by the sharpener and
// stays within the source's range through the upscaler.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "d3d11_test_support.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/program_texts.h"
#include "shader/translator_lists.h"

namespace {

// Both scripts below are built from this string during static initialization, which follows the
// order of definition within a file, so it has to stay above them.
const std::string HEAD = "[VERTEXFORMAT]\nXYZ DIFFUSE TEX0\n[DEFINES]\nTEXTURE Tex;\nPSVECTOR SIZETEX;\nPSVECTOR SIZEDEST;\n"
                         "PSVECTOR RCAS;\n[TECHNIQUE]\n[PASS0]\n[POSITION]\noPos = iPos;\n[MAPPING0]\n"
                         "oTexture0.xy = iTexture0.xy;\n[RENDER_STATE]\nTexture[0] Tex\n";
// The gathers read texture 0, the slot that the shared head assigns to Tex and that draw binds the
// source to.
const std::string UPSCALER = HEAD +
                             "[PSFUNCTIONS]\n"
                             "float4 FSRGatherRed(float2 m)\n{\n c=gatherRed(0,m.xy);\n c;\n};\n"
                             "float4 FSRGatherGreen(float2 m)\n{\n c=gatherGreen(0,m.xy);\n c;\n};\n"
                             "float4 FSRGatherBlue(float2 m)\n{\n c=gatherBlue(0,m.xy);\n c;\n};\n"
                             "[SHADER]\nOut = fsrEASU(Tex0);\n[END]\n";
// The sharpness comes from the constant RCAS.x, which draw fills with 0.
const std::string SHARPENER = HEAD + "[PSFUNCTIONS]\nfloat4 FSRSample(float2 m)\n{\n c=sample(0,m.xy);\n c;\n};\n"
                                     "[SHADER]\nOut = fsrRCAS(RCAS.x,Tex0);\n[END]\n";

struct Programs {
    std::string vertex, pixel;
    std::vector<std::string> pixelVectors; // the pixel constant buffer's members in order
};

// Turns an effect script into the HLSL text of its pass 0. A failed translation is reported with
// the translator's message, but the function carries on and returns whatever text it gets.
Programs translated(const std::string& script) {
    // What the translator holds is freed before the object itself. As the deleter of the
    // unique_ptr this runs on every way out of the function.
    auto release = [](ShaderTranslator* t) {
        shtFreeTranslator(*t);
        delete t;
    };
    std::unique_ptr<ShaderTranslator, decltype(release)> t(new ShaderTranslator(), release);
    shtInitTranslator(*t, EFFECT_BUILT_IN);
    Programs programs;
    EXPECT_TRUE(shtTranslateEffectScript(*t, script.c_str())) << t->errorText;
    programs.vertex = shtBuildVertexProgramText(*t, 0);
    programs.pixel = shtBuildPixelProgramText(*t, 0);
    // The names are copied into strings because the translator is freed on return. Their order
    // must be kept, since draw lays out the constant buffer by it.
    for (int32_t k = 0; k < t->pixelVectorCount; ++k)
        programs.pixelVectors.emplace_back(t->pixelVectorNames[k]);
    return programs;
}

// On failure the compiler's messages and the full source are printed and the test goes on, so the
// caller has to check the blob before using it.
HlslBlobPtr compiled(const std::string& text, const char* entry, const char* target) {
    HlslBlobPtr code, errors;
    const int32_t hr = hlslCompile(text.data(), text.size(), nullptr, entry, target,
                                   HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0, &code, &errors);
    EXPECT_EQ(hr, HLSL_OK) << hlslBlobText(errors.get()) << text;
    return code;
}

// Packs with red lowest and full alpha: rgb(200, 100, 50) is 0xFF3264C8, and channel 0 of that
// gives 200 again. Arguments above 255 would spill into the next channel.
uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | (b << 16) | (g << 8) | r; }
int channel(uint32_t rgba, int c) { return int((rgba >> (8 * c)) & 0xFF); }

// Adds to the device fixture a way to run a whole effect, from script text to the pixels it draws.
class FsrDrawTest : public GlDeviceTest {
protected:
    // Draws the effect over the whole target from a source of width x height texels; the image read back.
    std::vector<uint32_t> draw(const std::string& script, const std::vector<uint32_t>& texels, uint32_t width,
                               uint32_t height) {
        const Programs programs = translated(script);
        HlslBlobPtr vs = compiled(programs.vertex, "RenderPassVS0", "vs_5_0");
        HlslBlobPtr ps = compiled(programs.pixel, "RenderPassPS0", "ps_5_0");
        // The empty image is why the tests assert its size before they index into it.
        if (!vs || !ps)
            return {};
        D3D11Ref<D3D11VertexShader> vertex;
        D3D11Ref<D3D11PixelShader> pixelStage;
        D3D11Ref<D3D11InputLayout> inputs;
        EXPECT_EQ(device->CreateVertexShader(vs->bytes.data(), vs->bytes.size(), nullptr, vertex.put()), S_OK);
        EXPECT_EQ(device->CreatePixelShader(ps->bytes.data(), ps->bytes.size(), nullptr, pixelStage.put()), S_OK);
        // The layout is matched against the translated vertex program, so that program must not
        // read more than position, colour and one coordinate pair.
        EXPECT_EQ(device->CreateInputLayout(VERTEX_24, 3, vs->bytes.data(), vs->bytes.size(), inputs.put()), S_OK);

        D3D11_TEXTURE2D_DESC td{width, height, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                                D3D11_BIND_SHADER_RESOURCE, 0, 0};
        D3D11_SUBRESOURCE_DATA init{texels.data(), width * 4, 0};
        D3D11Ref<D3D11Texture2D> texture;
        D3D11Ref<D3D11ShaderResourceView> view;
        EXPECT_EQ(device->CreateTexture2D(&td, &init, texture.put()), S_OK);
        EXPECT_EQ(device->CreateShaderResourceView(texture.get(), nullptr, view.put()), S_OK);
        // Clamping repeats the border texels for reads outside the source, so a flat colour stays
        // flat right up to the edges.
        D3D11_SAMPLER_DESC sd{D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP,
                              D3D11_TEXTURE_ADDRESS_CLAMP, 0, 1, D3D11_COMPARISON_NEVER, {0, 0, 0, 0}, 0,
                              D3D11_FLOAT32_MAX};
        D3D11Ref<D3D11SamplerState> sampler;
        EXPECT_EQ(device->CreateSamplerState(&sd, sampler.put()), S_OK);

        // SIZETEX and SIZEDEST: sizes and their reciprocals; RCAS.x the sharpness in stops (0: strongest).
        std::vector<float> constants;
        // Values follow the translator's order of names, one four-float vector each, which also
        // keeps the buffer a multiple of 16 bytes. For a 16 x 16 source SIZETEX is {16, 16,
        // 0.0625, 0.0625} and SIZEDEST {64, 64, 0.015625, 0.015625}.
        for (const std::string& name : programs.pixelVectors) {
            const float w = name == "SIZETEX" ? float(width) : float(SIZE);
            const float h = name == "SIZETEX" ? float(height) : float(SIZE);
            if (name == "RCAS")
                constants.insert(constants.end(), {0.0f, 0.0f, 0.0f, 0.0f});
            else
                constants.insert(constants.end(), {w, h, 1.0f / w, 1.0f / h});
        }
        D3D11_BUFFER_DESC cbd{uint32_t(constants.size() * 4), D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        D3D11_SUBRESOURCE_DATA cinit{constants.data(), 0, 0};
        D3D11Ref<D3D11Buffer> pixelConstants;
        EXPECT_EQ(device->CreateBuffer(&cbd, &cinit, pixelConstants.put()), S_OK);

        clear(BLACK);
        // This supplies the triangle list topology; the calls below then replace its layout and
        // both shaders. Called after them, it would bring the plain colour program back.
        useColourProgram();
        context->IASetInputLayout(inputs.get());
        context->VSSetShader(vertex.get(), nullptr, 0);
        context->PSSetShader(pixelStage.get(), nullptr, 0);
        D3D11Buffer* buffers[] = {pixelConstants.get()};
        context->PSSetConstantBuffers(0, 1, buffers);
        D3D11ShaderResourceView* views[] = {view.get()};
        context->PSSetShaderResources(0, 1, views);
        D3D11SamplerState* samplers[] = {sampler.get()};
        context->PSSetSamplers(0, 1, samplers);
        // The quad covers every pixel with coordinates from 0 to 1, and its depth of 0.5 lies in
        // front of the cleared 1.
        drawTriangles(quad(0, 0, float(SIZE), float(SIZE), 0.5f, WHITE));
        return readBack();
    }

    // A source of width x height texels, left of column edge one colour, from it on the other.
    static std::vector<uint32_t> source(uint32_t width, uint32_t height, uint32_t edge, uint32_t left, uint32_t right) {
        // Edge 32 in a 64 wide source gives columns 0 to 31 the left colour; edge 0 makes the
        // whole source the right one.
        std::vector<uint32_t> texels(width * height);
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                texels[y * width + x] = x < edge ? left : right;
        return texels;
    }
};

TEST_F(FsrDrawTest, FlatColoursKeepTheirValue) {
    const uint32_t colour = rgb(200, 100, 50);
    for (const std::string* script : {&UPSCALER, &SHARPENER}) {
        // The upscaler enlarges 16 x 16 four times to fill the target, while the sharpener runs at
        // the target's own size.
        const uint32_t size = script == &UPSCALER ? 16 : SIZE;
        const std::vector<uint32_t> image = draw(*script, source(size, size, 0, colour, colour), size, size);
        ASSERT_EQ(image.size(), size_t(SIZE) * SIZE);
        // Steps of 3 from 0 reach 63 exactly, so the first and last rows and columns are among the
        // pixels checked.
        for (uint32_t y = 0; y < SIZE; y += 3)
            for (uint32_t x = 0; x < SIZE; x += 3)
                for (int c = 0; c < 3; ++c)
                    ASSERT_NEAR(channel(pixel(image, x, y), c), channel(colour, c), 2)
                        << (script == &UPSCALER ? "upscaler" : "sharpener") << " at " << x << "," << y;
    }
}

TEST_F(FsrDrawTest, StepEdgeSharpenedAndUpscaledWithoutRinging) {
    const uint32_t dark = rgb(60, 60, 60), light = rgb(180, 180, 180);
    // Sharpening raises the contrast across the edge between columns 31 and 32.
    const std::vector<uint32_t> sharpened = draw(SHARPENER, source(SIZE, SIZE, 32, dark, light), SIZE, SIZE);
    ASSERT_EQ(sharpened.size(), size_t(SIZE) * SIZE);
    // The column on each side of the edge must overshoot by more than 5: the dark one below 55,
    // the light one above 185. Column 10 is far from the edge and must stay at 60. Green alone is
    // enough because the colours are grey.
    EXPECT_LT(channel(pixel(sharpened, 31, 20), 1), 60 - 5);
    EXPECT_GT(channel(pixel(sharpened, 32, 20), 1), 180 + 5);
    EXPECT_NEAR(channel(pixel(sharpened, 10, 20), 1), 60, 2);

    // Upscaling 16 to 64: every pixel stays within the source's range, with both sides reached.
    const std::vector<uint32_t> upscaled = draw(UPSCALER, source(16, 16, 8, dark, light), 16, 16);
    ASSERT_EQ(upscaled.size(), size_t(SIZE) * SIZE);
    // Starting from the opposite ends lets the first pixel replace both values.
    int low = 255, high = 0;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            low = std::min(low, channel(pixel(upscaled, x, y), 1));
            high = std::max(high, channel(pixel(upscaled, x, y), 1));
        }
    EXPECT_GE(low, 60 - 1);
    EXPECT_LE(high, 180 + 1);
    // At four target pixels per texel, columns 4 and 60 fall in source columns 1 and 15, well away
    // from the edge at 8. A uniform image would pass the range check above but fails here.
    EXPECT_NEAR(channel(pixel(upscaled, 4, 30), 1), 60, 2);
    EXPECT_NEAR(channel(pixel(upscaled, 60, 30), 1), 180, 2);
}

}  // namespace
