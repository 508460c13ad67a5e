#pragma once

// Quads of the back end's batch vertex through the program pair the Direct3D 12 stand-in's demo,
// tests and benchmark draw them with: a row-major matrix WORLD at b0 (points are rows times WORLD),
// and a texture at t0 read through s0, times the vertex colour.

#include <cstdint>
#include <vector>

inline constexpr int QUAD_DRAWS = 100;

// 24 bytes: the colour's bytes red first, read normalised.
struct BatchVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(BatchVertex) == 24);

inline const char* const BATCH_MATRIX_VS = R"(cbuffer vs_constants : register(b0)
{
  float4x4 WORLD;
};
struct VS_INPUT { float3 p : POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
VS_OUTPUT RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT o;
  o.p = mul(float4(i.p, 1.0f), WORLD);
  o.c = i.c;
  o.t = i.t;
  return o;
}
)";

inline const char* const BATCH_TEXTURED_PS = R"(Texture2D Tex : register(t0);
SamplerState smp : register(s0);
struct VS_OUTPUT { float4 p : SV_POSITION; float4 c : COLOR0; float2 t : TEXCOORD0; };
float4 RenderPassPS0(VS_OUTPUT i) : SV_Target
{
  return Tex.Sample(smp, i.t) * i.c;
}
)";

inline const uint32_t QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};
inline const float QUAD_IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
inline const uint32_t QUAD_TEXELS[2][4] = {{0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu},
                                           {0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u}};

// The benchmarks' QUAD_DRAWS quads of four vertices each on a 16-column grid, each an eighth of the width.
inline std::vector<BatchVertex> benchQuads() {
    std::vector<BatchVertex> vertices;
    for (int i = 0; i < QUAD_DRAWS; ++i) {
        const float x = -1.0f + float(i % 16) * 0.125f, y = 1.0f - float(i / 16 % 16) * 0.125f, s = 0.1f;
        const uint32_t c = 0xC0FFFFFFu;
        vertices.push_back({x, y, 0.5f, c, 0, 0});
        vertices.push_back({x + s, y, 0.5f, c, 1, 0});
        vertices.push_back({x + s, y - s, 0.5f, c, 1, 1});
        vertices.push_back({x, y - s, 0.5f, c, 0, 1});
    }
    return vertices;
}
