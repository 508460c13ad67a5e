// The Direct3D 10.1 device on llvmpipe: clears reach the pixels read back, effect passes draw, and
// held frame layers under a full clear are never drawn.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "d3d10_test_support.h"
#include "device/device_backend.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/buffers/vertex_formats.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "platform/d3d10/d3dx10_effect.h"

namespace {

bool allPixels(const uint8_t* pixels, int32_t w, int32_t h, const uint8_t rgba[4]) {
    for (int32_t i = 0; i < w * h; ++i)
        if (std::memcmp(pixels + size_t(i) * 4, rgba, 4) != 0) return false;
    return true;
}

TEST_F(Gl10, ClearedSurfaceReadsBackItsColour) {
    ASSERT_TRUE(devSetupSecondary(*dev, 4, 100, 37));
    devSetState(*dev, 9, 50042);
    devClearRgba(*dev, 1.0f, 0.5f, 0.0f, 1.0f);
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50042, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(size_t(w) * size_t(h) * 4, 14800u);
    const uint8_t orange[4] = {255, 128, 0, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, orange));
    std::free(pixels);
    devReleaseSecondary(*dev, 4);
}

TEST_F(Gl10, BackBufferClearReadsBack) {
    devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    const uint8_t colour[4] = {51, 102, 153, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, colour));
    std::free(pixels);
}

}  // namespace

namespace {

// The two stages read different globals: each keeps its own constant buffer, and the pass draws.
const char* const TWO_STAGE_EFFECT = R"(float4x4 WORLD;
float4 colour;

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
};

VS_OUTPUT0 RenderPassVS0(float4 v0 : POSITION)
{
  VS_OUTPUT0 o;
  o.p0 = mul(v0, WORLD);
  return o;
}

float4 RenderPassPS0(VS_OUTPUT0 i) : SV_Target
{
  return colour;
}

technique10 T0
{
  pass P0
  {
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
    SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));
  }
}
)";

// The effect above with its variables set, an input layout from its pass and one triangle over the
// whole target, drawn with draw().
class GreenTriangle {
public:
    explicit GreenTriangle(D3D10Device1* device) : device_(device) {
        D3D10Blob* errors = nullptr;
        ok_ = D3DX10CreateEffectFromMemory(TWO_STAGE_EFFECT, std::strlen(TWO_STAGE_EFFECT), nullptr, nullptr, nullptr,
                                           "fx_4_0", 0, 0, device, nullptr, nullptr, effect_.put(), &errors,
                                           nullptr) == S_OK;
        if (errors) errors->Release();
        if (!ok_) return;
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        effect_->GetVariableByName("WORLD")->AsMatrix()->SetMatrix(identity);
        effect_->GetVariableByName("colour")->AsVector()->SetFloatVector(green);
        pass_ = effect_->GetTechniqueByName("T0")->GetPassByIndex(0);
        D3D10_PASS_DESC desc{};
        const D3D10_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, 0, 0};
        const float corners[9] = {-1, -1, 0.5f, -1, 3, 0.5f, 3, -1, 0.5f};
        const D3D10_BUFFER_DESC bufferDesc{sizeof corners, D3D10_USAGE_DEFAULT, D3D10_BIND_VERTEX_BUFFER, 0, 0};
        const D3D10_SUBRESOURCE_DATA initial{corners, 0, 0};
        ok_ = pass_->GetDesc(&desc) == S_OK &&
              device->CreateInputLayout(&element, 1, desc.pIAInputSignature, desc.IAInputSignatureSize,
                                        layout_.put()) == S_OK &&
              device->CreateBuffer(&bufferDesc, &initial, vertices_.put()) == S_OK;
    }
    bool ok() const { return ok_; }
    // With no culling and no depth test; both are back on after it.
    bool draw(RenderDevice& dev) {
        devSetState(dev, 4, 0);
        devSetState(dev, 1, 0);
        device_->IASetInputLayout(layout_.get());
        D3D10Buffer* stream = vertices_.get();
        const uint32_t stride = 12, offset = 0;
        device_->IASetVertexBuffers(0, 1, &stream, &stride, &offset);
        device_->IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
        const bool applied = pass_->Apply(0) == S_OK;
        device_->Draw(3, 0);
        devSetState(dev, 1, 1);
        devSetState(dev, 4, 1);
        return applied;
    }

private:
    D3D10Device1* device_;
    D3D11Ref<D3D10Effect> effect_;
    D3D10EffectPass* pass_ = nullptr;
    D3D11Ref<D3D10InputLayout> layout_;
    D3D11Ref<D3D10Buffer> vertices_;
    bool ok_ = false;
};

TEST_F(Gl10, AnEffectPassDrawsWithTheVariablesSet) {
    GreenTriangle triangle(dev->backend->device.get());
    ASSERT_TRUE(triangle.ok());
    ASSERT_TRUE(devSetupSecondary(*dev, 5, 16, 8));
    devSetState(*dev, 9, 50043);
    devClearRgba(*dev, 0, 0, 0, 1);
    ASSERT_TRUE(triangle.draw(*dev));
    devSetState(*dev, 9, TARGET_BACK_BUFFER);
    uint8_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50043, &pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    const uint8_t expected[4] = {0, 255, 0, 255};
    EXPECT_TRUE(allPixels(pixels, w, h, expected));
    std::free(pixels);
    devReleaseSecondary(*dev, 5);
}

// The frame's first layers wait, as on Direct3D 11: covered by a clear of the whole back buffer they
// never reach GL; drawn with holding off, the same triangle is one GL primitive. The frame shows
// the clear either way.
TEST_F(Gl10, HeldFrameLayersUnderAFullClearReachNoGlDraw) {
    GreenTriangle triangle(dev->backend->device.get());
    ASSERT_TRUE(triangle.ok());
    for (const bool hold : {false, true}) {
        SCOPED_TRACE(hold ? "held" : "not held");
        devClearRgba(*dev, 0, 0, 0, 1);  // the GL context is current from here on
        GLuint query = 0;
        glGenQueries(1, &query);
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        devHoldFrameLayers(*dev, hold);
        ASSERT_TRUE(triangle.draw(*dev));
        devHoldFrameLayers(*dev, false);
        devClearRgba(*dev, 0.2f, 0.4f, 0.6f, 1.0f);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        glEndQuery(GL_PRIMITIVES_GENERATED);
        GLuint primitives = 99;
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glDeleteQueries(1, &query);
        ASSERT_NE(pixels, nullptr);
        const uint8_t colour[4] = {51, 102, 153, 255};
        EXPECT_TRUE(allPixels(pixels, w, h, colour));
        std::free(pixels);
        EXPECT_EQ(primitives, hold ? 0u : 1u);
    }
}

const char* const DIFFUSE_SCRIPT =
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE\n[DEFINES]\n\tMATRIX PROJ;\n[TECHNIQUE]\n"
    "\t[PASS0]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"
    "\t\t[SHADER]\n\t\t\tOut = Diffuse;\n[END]\n";

// A quad from x0 to x1 (clip space) over the whole height in one colour, with the effect of
// DIFFUSE_SCRIPT: compiled, or with the effect-text cache on the earlier buffer's.
void diffuseQuad(RenderDevice& dev, EffectBuffer& b, float x0, float x1, float r, float g, float bl) {
    b.formatFlags = FORMAT_COLOUR;
    devBufferAttach(b, dev);
    devBufferAlloc(b, 4, 6);
    devBufferMap(b);
    const float corners[4][2] = {{x0, -1}, {x1, -1}, {x1, 1}, {x0, 1}};
    for (int i = 0; i < 4; ++i) {
        devBufferSetPosition(b, i, corners[i][0], corners[i][1], 0.5f);
        devBufferSetColour(b, i, r, g, bl);
    }
    devBufferUnmap(b);
    devBufferMapIndices(b);
    devBufferSetTriangle(b, 0, 0, 1, 2);
    devBufferSetTriangle(b, 1, 0, 2, 3);
    devBufferUnmapIndices(b);
    char* error = devBufferSetEffect(b, DIFFUSE_SCRIPT);
    EXPECT_EQ(error, nullptr) << error;
    std::free(error);
}

// The colours at the middle of the left and right halves of a frame that draws the buffers given.
std::vector<std::vector<int>> halvesDrawn(RenderDevice& dev, std::initializer_list<EffectBuffer*> buffers) {
    devViewportFull(dev);
    devClearRgba(dev, 0, 0, 0, 1);
    devSetState(dev, 1, 0);  // no depth test
    devSetState(dev, 4, 0);  // no culling
    for (EffectBuffer* b : buffers) {
        devSetGeometry(dev, b);
        devDrawBuffer(dev);
    }
    devSetGeometry(dev, nullptr);
    devSetState(dev, 1, 1);
    devSetState(dev, 4, 1);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(dev, &w, &h);
    std::vector<std::vector<int>> out;
    for (const int32_t x : {w / 4, w * 3 / 4}) {
        const uint8_t* p = pixels ? pixels + (size_t(h / 2) * size_t(w) + size_t(x)) * 4 : nullptr;
        out.push_back(p ? std::vector<int>{p[0], p[1], p[2]} : std::vector<int>{});
    }
    std::free(pixels);
    return out;
}

// With AutomaticallyCloneShaders on, the second buffer draws with the first one's effect. Both draw;
// whichever of the two is then freed, the other goes on drawing its quad with the effect, and after
// both nothing of it is left (the sanitizer build checks the memory).
TEST_F(Gl10, ASharedEffectDrawsForTheBufferLeftWhicheverIsFreedFirst) {
    const std::vector<int> RED{255, 0, 0}, GREEN{0, 255, 0}, BLACK{0, 0, 0};
    for (const bool ownerFirst : {true, false}) {
        SCOPED_TRACE(ownerFirst ? "owner freed first" : "sharer freed first");
        dev->autoCloneShaders = 1;
        EffectBuffer owner, sharer;
        diffuseQuad(*dev, owner, -1.0f, 0.0f, 1, 0, 0);  // left half
        diffuseQuad(*dev, sharer, 0.0f, 1.0f, 0, 1, 0);  // right half
        dev->autoCloneShaders = 0;
        ASSERT_NE(owner.compiledEffect, nullptr);
        ASSERT_EQ(sharer.compiledEffect, owner.compiledEffect);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        devBufferSetMatrix(owner, "PROJ", identity);
        EXPECT_EQ(halvesDrawn(*dev, {&owner, &sharer}), (std::vector<std::vector<int>>{RED, GREEN}));
        devBufferFree(ownerFirst ? owner : sharer);
        EffectBuffer& kept = ownerFirst ? sharer : owner;
        EXPECT_EQ(halvesDrawn(*dev, {&kept}),
                  ownerFirst ? (std::vector<std::vector<int>>{BLACK, GREEN}) : (std::vector<std::vector<int>>{RED, BLACK}));
        devBufferFree(kept);
        EXPECT_EQ(kept.compiledEffect, nullptr);
    }
}

}  // namespace
