// The effect framework of the stand-in: an effect file read, compiled per pass, its variables set by
// name and uploaded when a pass is applied.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d10/d3dx10_effect.h"

namespace {

// The effect file shape the translator writes: globals, a texture, a sampler block, two passes.
const char* const EFFECT = R"(Texture2D Tex;
float4x4 WORLD;
float4 tint = { 0.5f, 0.25f, 1.0f, 0.0f };
float4 lights[3];

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 t0 : TEXCOORD0;
};

SamplerState smp
{
  Filter = MIN_MAG_MIP_POINT;
  AddressU = Clamp;
  AddressV = Wrap;
};

struct VS_INPUT
{
  float4 v0 : POSITION;
  float2 v7 : TEXCOORD0;
};

float4 tint;

VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  o.p0 = mul(i.v0, WORLD) + lights[2];
  o.t0 = float4(i.v7, 0.0f, 1.0f);
  return o;
}

float4 RenderPassPS0(VS_OUTPUT0 i) : SV_Target
{
  return Tex.Sample(smp, i.t0.xy) * tint;
}

technique10 T0
{
  pass P0
  {
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
    SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));
    SetGeometryShader(NULL);
  }
  pass P1
  {
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
    SetGeometryShader(NULL);
  }
}
)";

// Counts newline characters, so text after the last newline would not add to the count.
int lineCount(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// Skips n - 1 newlines and returns the text up to the next one, without it. On a last line with no
// newline the length runs past the end and substr cuts it there. The line must exist: a find that
// fails gives npos, and npos + 1 wraps to 0, which starts again from the top.
std::string lineOf(const std::string& s, int n) {  // 1-based
    size_t at = 0;
    for (int i = 1; i < n; ++i) at = s.find('\n', at) + 1;
    return s.substr(at, s.find('\n', at) - at);
}

// Gives each test its own recording device and call log. A fatal failure in SetUp makes gtest skip
// the test body, so the tests use the device without checking it.
class EffectFramework : public ::testing::Test {
protected:
    void SetUp() override {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {64, 32, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        ASSERT_EQ(d3d10CreateRecordingDevice(&desc, &log, nullptr, device.put()), S_OK);
    }

    // Compiles the text as fx_4_0 on the fixture's device. On success the caller's reference owns
    // the effect. The messages string is written only when the call hands back an error blob,
    // otherwise it keeps its earlier content.
    HRESULT create(const std::string& text, D3D11Ref<D3D10Effect>* effect, std::string* messages = nullptr) {
        D3D10Blob* errors = nullptr;
        HRESULT hr = D3DX10CreateEffectFromMemory(text.data(), text.size(), nullptr, nullptr, nullptr, "fx_4_0",
                                                  D3D10_SHADER_ENABLE_STRICTNESS, 0, device.get(), nullptr, nullptr,
                                                  effect->put(), &errors, nullptr);
        if (errors) {
            // The blob is read as a C string and copied here, because the pointer is no longer
            // ours to read after the Release below.
            if (messages) *messages = static_cast<const char*>(errors->GetBufferPointer());
            errors->Release();
        }
        return hr;
    }

    // The device is created with a pointer to this log. Members are destroyed in reverse order, so
    // declaring the log first keeps it alive until the device reference is gone.
    D3D11CallLog log;
    D3D11Ref<D3D10Device1> device;
};

TEST(EffectText, PreparedTextKeepsEveryLine) {
    const std::string text = EFFECT;
    const std::string prepared = d3dx10PreparedEffectText(text);
    // Text that is removed or moved leaves an empty line behind, so a line number in a compiler
    // message is also the line number in the effect text.
    EXPECT_EQ(lineCount(prepared), lineCount(text));
    EXPECT_EQ(lineOf(prepared, 1), "Texture2D Tex : register(t0);");
    EXPECT_EQ(lineOf(prepared, 2),
              "cbuffer fx_globals : register(b0) { float4x4 WORLD; float4 tint; float4 lights[3]; }");
    EXPECT_EQ(lineOf(prepared, 3), "");
    EXPECT_EQ(lineOf(prepared, 12), "SamplerState smp : register(s0);");
    EXPECT_EQ(lineOf(prepared, 14), "");  // the block's settings
    EXPECT_EQ(lineOf(prepared, 25), "");  // tint again: one variable
    EXPECT_EQ(lineOf(prepared, 35), "float4 RenderPassPS0(VS_OUTPUT0 i) : SV_Target");
    EXPECT_EQ(prepared.find("technique10"), std::string::npos);
    EXPECT_EQ(prepared.find("SetVertexShader"), std::string::npos);
    // The loop counter the device puts in front of the first line stays in front of it.
    const std::string guarded = d3dx10PreparedEffectText("static int yubLoopGuard = 0; float4 a;\nfloat4 b;\n");
    // b moves up from the second line to join a, which leaves that line empty. The static counter
    // is no effect variable and stays out of the cbuffer.
    EXPECT_EQ(lineOf(guarded, 1), "static int yubLoopGuard = 0; cbuffer fx_globals : register(b0) { float4 a; float4 b; }");
    EXPECT_EQ(lineOf(guarded, 2), "");
}

TEST_F(EffectFramework, TechniquePassesAndVariables) {
    D3D11Ref<D3D10Effect> effect;
    std::string messages;
    ASSERT_EQ(create(EFFECT, &effect, &messages), S_OK) << messages;
    D3D10EffectTechnique* technique = effect->GetTechniqueByName("T0");
    ASSERT_TRUE(technique->IsValid());
    // The lookup hands back an object even for an unknown name, so callers test IsValid() and not
    // the pointer.
    EXPECT_FALSE(effect->GetTechniqueByName("T1")->IsValid());
    D3D10_TECHNIQUE_DESC desc{};
    ASSERT_EQ(technique->GetDesc(&desc), S_OK);
    EXPECT_EQ(desc.Passes, 2u);
    // Passes are numbered from 0, so with two of them index 2 is the first one out of range.
    EXPECT_FALSE(technique->GetPassByIndex(2)->IsValid());
    D3D10_PASS_DESC pass{};
    ASSERT_EQ(technique->GetPassByIndex(0)->GetDesc(&pass), S_OK);
    ASSERT_NE(pass.pIAInputSignature, nullptr);
    // POSITION supplies three floats for the float4 v0; Direct3D fills the missing w with 1. Those
    // three floats take 12 bytes, which is where TEXCOORD starts.
    const D3D10_INPUT_ELEMENT_DESC elements[2] = {
        {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, 0, 0},
        {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 12, 0, 0},
    };
    D3D11Ref<D3D10InputLayout> layout;
    EXPECT_EQ(device->CreateInputLayout(elements, 2, pass.pIAInputSignature, pass.IAInputSignatureSize, layout.put()),
              S_OK);

    // The initialiser is the first value; a name declared twice is one variable.
    D3D10EffectVariable* tint = effect->GetVariableByName("tint")->AsVector();
    ASSERT_TRUE(tint->IsValid());
    float v[4] = {};
    ASSERT_EQ(tint->GetFloatVectorArray(v, 0, 1), S_OK);
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(v[1], 0.25f);
    // The sampler smp is not among the variables, and the second declaration of tint adds none.
    EXPECT_EQ(effect->variables().size(), 4u);  // WORLD, tint, lights, Tex
    // Unknown names and other kinds give invalid variables whose setters fail.
    const float m[16] = {1};
    EXPECT_FALSE(effect->GetVariableByName("nothing")->IsValid());
    // The whole chain runs on invalid objects without a null check: the failed lookup, the cast
    // and the setter can each be called, and the setter reports E_FAIL.
    EXPECT_EQ(effect->GetVariableByName("nothing")->AsMatrix()->SetMatrix(m), E_FAIL);
    EXPECT_EQ(effect->GetVariableByName("tint")->AsMatrix()->SetMatrix(m), E_FAIL);
    EXPECT_EQ(effect->GetVariableByName("WORLD")->AsVector()->SetFloatVector(m), E_FAIL);
    EXPECT_EQ(effect->GetVariableByName("WORLD")->AsMatrix()->SetMatrix(m), S_OK);
    D3D10EffectVariable* lights = effect->GetVariableByName("lights")->AsVector();
    // The arguments are data, first element and count. Element 2 is the last of lights[3], so this
    // write just fits.
    EXPECT_EQ(lights->SetFloatVectorArray(m, 2, 1), S_OK);
    EXPECT_EQ(lights->SetFloatVectorArray(m, 3, 1), E_INVALIDARG);
    // The start is in range but the end is not: 1 + 3 = 4 elements against 3 declared. A range
    // that does not fit is refused with E_INVALIDARG, a variable of the wrong kind with E_FAIL.
    EXPECT_EQ(lights->SetFloatVectorArray(m, 1, 3), E_INVALIDARG);
}

// Applying a pass uploads each variable at the offset its stage's program reads it from.
TEST_F(EffectFramework, ApplyUploadsTheVariables) {
    D3D11Ref<D3D10Effect> effect;
    std::string messages;
    ASSERT_EQ(create(EFFECT, &effect, &messages), S_OK) << messages;
    float world[16];
    // Sixteen different values, so a transposed or shifted matrix would fail the byte comparison
    // below.
    for (int i = 0; i < 16; ++i) world[i] = float(i + 1);
    effect->GetVariableByName("WORLD")->AsMatrix()->SetMatrix(world);
    const float light[4] = {7, 8, 9, 10};
    effect->GetVariableByName("lights")->AsVector()->SetFloatVectorArray(light, 2, 1);
    log.clear();
    D3D10EffectPass* pass = effect->GetTechniqueByName("T0")->GetPassByIndex(0);
    ASSERT_EQ(pass->Apply(0), S_OK);
    // This reference has to follow the context's current state: the last check of the test reads
    // the second Apply through it.
    const D3D11PipelineState& bound = device->context11()->pipeline();
    ASSERT_TRUE(bound.vs.shader);
    ASSERT_TRUE(bound.ps.shader);
    ASSERT_TRUE(bound.vs.constantBuffers[0]);
    const std::vector<uint8_t>& vertex = bound.vs.constantBuffers[0]->data;
    ASSERT_GE(vertex.size(), 64u + 48u);
    EXPECT_EQ(std::memcmp(vertex.data(), world, 64), 0);  // WORLD first
    // 64 bytes of WORLD, 16 of tint and 32 for lights[0] and lights[1] put lights[2] at byte 112.
    EXPECT_EQ(std::memcmp(vertex.data() + 64 + 16 + 32, light, 16), 0);  // lights[2] after tint
    const std::vector<uint8_t>& pixel = bound.ps.constantBuffers[0]->data;
    float tint[4];
    // The pixel program reads tint alone, yet tint keeps its offset behind WORLD because both
    // stages share one cbuffer layout. Nothing has set it here, so the third value is the 1.0f of
    // the initialiser.
    std::memcpy(tint, pixel.data() + 64, 16);
    EXPECT_EQ(tint[2], 1.0f);
    ASSERT_TRUE(bound.ps.samplers[0]);
    // The sampler block's settings are blanked out of the prepared text, so they must reach the
    // device through the effect's own sampler state.
    EXPECT_EQ(bound.ps.samplers[0]->desc.Filter, D3D10_FILTER_MIN_MAG_MIP_POINT);
    EXPECT_EQ(bound.ps.samplers[0]->desc.AddressU, D3D10_TEXTURE_ADDRESS_CLAMP);
    EXPECT_EQ(bound.ps.samplers[0]->desc.AddressV, D3D10_TEXTURE_ADDRESS_WRAP);
    // A pass without a pixel shader binds none.
    ASSERT_EQ(effect->GetTechniqueByName("T0")->GetPassByIndex(1)->Apply(0), S_OK);
    EXPECT_FALSE(bound.ps.shader);
}

// A stage's constants go up again only after a variable was written: applying the same pass twice
// uploads once; a write, or a failed one that changes nothing, decides the next apply.
TEST_F(EffectFramework, ApplyUploadsOnlyWhatChanged) {
    D3D11Ref<D3D10Effect> effect;
    std::string messages;
    ASSERT_EQ(create(EFFECT, &effect, &messages), S_OK) << messages;
    D3D10EffectPass* pass = effect->GetTechniqueByName("T0")->GetPassByIndex(0);
    D3D10EffectVariable* tint = effect->GetVariableByName("tint")->AsVector();
    // Clears the log first, so the count covers this one Apply. It returns a value, which rules
    // out ASSERT_EQ inside it.
    auto uploadsOfApply = [&](D3D10EffectPass* p) {
        log.clear();
        EXPECT_EQ(p->Apply(0), S_OK);
        int n = 0;
        // rfind with position 0 can match only at the start of the line, and the comparison adds 1
        // or 0.
        for (const std::string& line : log.lines()) n += line.rfind("UpdateSubresource", 0) == 0;
        return n;
    };
    EXPECT_EQ(uploadsOfApply(pass), 2);  // vertex and pixel constants
    EXPECT_EQ(uploadsOfApply(pass), 0);
    const float m[16] = {1};
    EXPECT_EQ(tint->AsMatrix()->SetMatrix(m), E_FAIL);
    EXPECT_EQ(effect->GetVariableByName("lights")->AsVector()->SetFloatVectorArray(m, 3, 1), E_INVALIDARG);
    EXPECT_EQ(uploadsOfApply(pass), 0);
    const float red[4] = {1, 0, 0, 1};
    ASSERT_EQ(tint->SetFloatVector(red), S_OK);
    // Two uploads although only the pixel program reads tint: a write to one variable makes both
    // stages of the pass upload again.
    EXPECT_EQ(uploadsOfApply(pass), 2);
    const D3D11PipelineState& bound = device->context11()->pipeline();
    ASSERT_TRUE(bound.ps.constantBuffers[0]);
    EXPECT_EQ(std::memcmp(bound.ps.constantBuffers[0]->data.data() + 64, red, 16), 0);
    // The other pass's stage has its own buffer, never filled yet.
    EXPECT_EQ(uploadsOfApply(effect->GetTechniqueByName("T0")->GetPassByIndex(1)), 1);
    // Applying P1 in between does not make P0's buffers stale, since no variable was written.
    EXPECT_EQ(uploadsOfApply(pass), 0);
    EXPECT_TRUE(bound.vs.constantBuffers[0]);  // still bound after an apply that uploads nothing
}

TEST_F(EffectFramework, MessagesNameLinesOfTheEffectText) {
    std::string text = EFFECT;
    const std::string good = "  return Tex.Sample(smp, i.t0.xy) * tint;";
    text.replace(text.find(good), good.size(), "  return Tex.Sample(smp, i.t0.xy) * undeclared;");
    D3D11Ref<D3D10Effect> effect;
    std::string messages;
    EXPECT_EQ(create(text, &effect, &messages), E_FAIL);
    EXPECT_FALSE(effect);
    EXPECT_NE(messages.find("(37,"), std::string::npos) << messages;
    EXPECT_EQ(create("float4 a;", &effect, &messages), E_FAIL);  // no technique
    // A non-null start value that is never dereferenced. It proves that the failing call itself
    // resets the output to null.
    D3D10Effect* out = reinterpret_cast<D3D10Effect*>(1);
    EXPECT_EQ(D3DX10CreateEffectFromMemory(EFFECT, std::strlen(EFFECT), nullptr, nullptr, nullptr, "fx_5_0", 0, 0,
                                           device.get(), nullptr, nullptr, &out, nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(out, nullptr);
}

TEST_F(EffectFramework, SeventeenCompilesAtOnce) {
    // Both vectors get their full size before a thread starts, so no element moves and each thread
    // writes its own slot without a lock. The threads share the fixture's device.
    std::vector<D3D11Ref<D3D10Effect>> effects(17);
    // Starting from E_FAIL, a slot that was never written shows up as a failure.
    std::vector<HRESULT> results(17, E_FAIL);
    std::vector<std::thread> threads;
    // The index is captured by copy, because the loop changes i while the threads are running.
    for (size_t i = 0; i < effects.size(); ++i)
        threads.emplace_back([&, i] { results[i] = create(EFFECT, &effects[i]); });
    // The results may be read only after all threads are joined.
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < effects.size(); ++i) {
        EXPECT_EQ(results[i], S_OK) << i;
        EXPECT_TRUE(effects[i]) << i;
    }
}

}  // namespace
