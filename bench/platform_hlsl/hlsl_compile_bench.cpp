// Compile time of one effect pass (its vertex and its pixel program), against the smallest pass
// the translator can write as the reference in the same run. "effects" per second is the figure;
// the threaded run shows how the compile scales on the effect workers.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/hlsl/hlsl_compiler.h"

namespace {

std::string readTestData(const char* name) {
  std::ifstream in(std::string(YUB_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

const std::string SMALL_VS = R"(cbuffer vs_constants : register(b0)
{
  float4x4 WORLDVIEWPROJ;
};


struct VS_INPUT
{
  float4 v0 : POSITION;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
};

VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  o.p0 = mul(i.v0, WORLDVIEWPROJ);
  return o;
}
)";

const std::string SMALL_PS = R"(
struct PS_OUTPUT
{
  float4 Out : SV_Target;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
};

PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
{
  PS_OUTPUT o;
  o.Out = float4(1.0f, 1.0f, 1.0f, 1.0f);
  return o;
}
)";

void compilePass(benchmark::State& state, const std::string& vs, const std::string& ps) {
  for (auto _ : state) {
    HlslBlobPtr code, errors;
    int32_t a = hlslCompile(vs.data(), vs.size(), nullptr, "RenderPassVS0", "vs_5_0", HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0,
                            &code, &errors);
    int32_t b = hlslCompile(ps.data(), ps.size(), nullptr, "RenderPassPS0", "ps_5_0",
                            HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION, 0, &code, &errors);
    if (a != HLSL_OK || b != HLSL_OK) {
      state.SkipWithError("compile failed");
      break;
    }
    benchmark::DoNotOptimize(code);
  }
  state.counters["effects"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_CompileSmallPass(benchmark::State& state) { compilePass(state, SMALL_VS, SMALL_PS); }

void BM_CompileSkinnedTexturedPass(benchmark::State& state) {
  static const std::string vs = readTestData("hlsl/skinned_pass0_vs.hlsl");
  static const std::string ps = readTestData("hlsl/textured_pass0_ps.hlsl");
  compilePass(state, vs, ps);
}

}  // namespace

BENCHMARK(BM_CompileSmallPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileSkinnedTexturedPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileSkinnedTexturedPass)->Unit(benchmark::kMillisecond)->Threads(4)->UseRealTime();
