#pragma once

// Programs in the shape the shader translator writes them, and a compile helper for the tests.

#include <gtest/gtest.h>

#include <string>

#include "platform/hlsl/hlsl_compiler.h"
#include "platform/hlsl/hlsl_reflection.h"

inline constexpr uint32_t VS_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR;
inline constexpr uint32_t PS_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;

// Skinned vertex program of pass 0: a constant buffer with a matrix palette, a static constant, 16
// vertex textures with their sampler, the skinning statics, every input of the XYZ BLEND NORMAL
// DIFFUSE SPECULAR TEX0-3 format, every interpolant, a user function and a loop.
inline const std::string VERTEX_PROGRAM = R"(cbuffer vs_constants : register(b0)
{
  float4x4 A;
  float4x4 B;
  float4x4 PALETTE[192];
  float4x4 C;
  float4 Light;
  float4 Lights[8];
  float4 Flags;
};

static const float4 trigo_cst = { 1.0f, 0.5f, 0.25f, 0.125f };

Texture2D VT0 : register(t0);
Texture2D VT1 : register(t1);
Texture2D VT2 : register(t2);
Texture2D VT3 : register(t3);
Texture2D VT4 : register(t4);
Texture2D VT5 : register(t5);
Texture2D VT6 : register(t6);
Texture2D VT7 : register(t7);
Texture2D VT8 : register(t8);
Texture2D VT9 : register(t9);
Texture2D VT10 : register(t10);
Texture2D VT11 : register(t11);
Texture2D VT12 : register(t12);
Texture2D VT13 : register(t13);
Texture2D VT14 : register(t14);
Texture2D VT15 : register(t15);

SamplerState smpvs : register(s0);


static int4 WInd;
static float4 Weights;

struct VS_INPUT
{
  float4 v0 : POSITION;
  float4 v1 : BLENDWEIGHT;
  float3 v3 : NORMAL;
  float4 v5 : COLOR0;
  float4 v6 : COLOR1;
  float2 v7 : TEXCOORD0;
  float2 v8 : TEXCOORD1;
  float2 v9 : TEXCOORD2;
  float2 v10 : TEXCOORD3;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 v0 : COLOR0;
  float4 v1 : COLOR1;
  float4 t0 : TEXCOORD0;
  float4 t1 : TEXCOORD1;
  float4 t2 : TEXCOORD2;
  float4 t3 : TEXCOORD3;
  float4 t4 : TEXCOORD4;
  float4 t5 : TEXCOORD5;
  float4 t6 : TEXCOORD6;
  float4 t7 : TEXCOORD7;
};

float4 shade(float4 n, float4 l)
{
  float4 r0;
  r0 = dot(n.xyz, l.xyz);
  r0 = max(r0, 0.0f);
  return r0 * trigo_cst;
}

VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  float4 r0;
  float4 r1;
  float4 r2;
  int k;
  WInd = (int4)(i.v1 * 255.0f);
  Weights = i.v1;
  r0 = mul(i.v0, PALETTE[WInd.x]);
  r0 = mul(r0, A);
  r1 = float4(i.v3, 0.0f);
  r2 = 0.0f;
  for (k = 0; k < 8; k++)
  {
    r2 += shade(r1, Lights[k]);
  }
  r2 += VT0.SampleLevel(smpvs, i.v7, 0) + VT1.SampleLevel(smpvs, i.v7, 0) + VT2.SampleLevel(smpvs, i.v7, 0);
  r2 += VT3.SampleLevel(smpvs, i.v7, 0) + VT4.SampleLevel(smpvs, i.v7, 0) + VT5.SampleLevel(smpvs, i.v7, 0);
  r2 += VT6.SampleLevel(smpvs, i.v7, 0) + VT7.SampleLevel(smpvs, i.v7, 0) + VT8.SampleLevel(smpvs, i.v7, 0);
  r2 += VT9.SampleLevel(smpvs, i.v7, 0) + VT10.SampleLevel(smpvs, i.v7, 0) + VT11.SampleLevel(smpvs, i.v7, 0);
  r2 += VT12.SampleLevel(smpvs, i.v7, 0) + VT13.SampleLevel(smpvs, i.v7, 0) + VT14.SampleLevel(smpvs, i.v7, 0);
  r2 += VT15.SampleLevel(smpvs, i.v7, 0);
  o.p0 = mul(mul(r0, B), C);
  o.v0 = i.v5 * r2 + Light;
  o.v1 = i.v6;
  o.t0 = float4(i.v7, 0.0f, 1.0f);
  o.t1 = float4(i.v8, 0.0f, 1.0f);
  o.t2 = float4(i.v9, 0.0f, 1.0f);
  o.t3 = float4(i.v10, 0.0f, 1.0f);
  o.t4 = Weights;
  o.t5 = fmod(r0, Flags);
  o.t6 = r1;
  o.t7 = r2;
  return o;
}

)";

// Pixel program of pass 0: a pixel constant buffer, 16 textures sharing one sampler, depth output,
// the input statics read by a user function, loops, discard and clip.
inline const std::string PIXEL_PROGRAM = R"(cbuffer ps_constants : register(b0)
{
  float4 ALPHA;
  float4 Tint;
};

Texture2D T0 : register(t0);
Texture2D T1 : register(t1);
Texture2D T2 : register(t2);
Texture2D T3 : register(t3);
Texture2D T4 : register(t4);
Texture2D T5 : register(t5);
Texture2D T6 : register(t6);
Texture2D T7 : register(t7);
Texture2D T8 : register(t8);
Texture2D T9 : register(t9);
Texture2D T10 : register(t10);
Texture2D T11 : register(t11);
Texture2D T12 : register(t12);
Texture2D T13 : register(t13);
Texture2D T14 : register(t14);
Texture2D T15 : register(t15);

struct PS_OUTPUT
{
  float4 Out : SV_Target;
  float Depth : SV_Depth;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 v0 : COLOR0;
  float4 v1 : COLOR1;
  float4 t0 : TEXCOORD0;
  float4 t1 : TEXCOORD1;
  float4 t2 : TEXCOORD2;
  float4 t3 : TEXCOORD3;
  float4 t4 : TEXCOORD4;
  float4 t5 : TEXCOORD5;
  float4 t6 : TEXCOORD6;
  float4 t7 : TEXCOORD7;
};

SamplerState smp : register(s0);

static const float4x4  Swap = { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };

static float4 it1;
static float4 it0;
static float4 iv0;
static float4 ip0;

float4 blend(float4 a)
{
  float4 r0;
  r0 = a * iv0 + it0 * it1;
  r0.w = fmod(r0.w, 1.0f);
  return r0;
}

PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
{
  PS_OUTPUT o;
  float4 r0;
  float4 r1;
  int n;
  it1 = i.t1;
  it0 = i.t0;
  iv0 = i.v0;
  ip0 = i.p0;
  r0 = T0.Sample(smp, i.t0.xy) + T1.Sample(smp, i.t1.xy) + T2.Sample(smp, i.t2.xy) + T3.Sample(smp, i.t3.xy);
  r0 += T4.Sample(smp, i.t0.xy) + T5.Sample(smp, i.t1.xy) + T6.Sample(smp, i.t2.xy) + T7.Sample(smp, i.t3.xy);
  r0 += T8.Sample(smp, i.t0.xy) + T9.Sample(smp, i.t1.xy) + T10.Sample(smp, i.t2.xy) + T11.Sample(smp, i.t3.xy);
  r0 += T12.Sample(smp, i.t0.xy) + T13.Sample(smp, i.t1.xy) + T14.Sample(smp, i.t2.xy) + T15.Sample(smp, i.t3.xy);
  r1 = mul(r0, Swap);
  n = 0;
  while (r1.x > 0.5f && n < 4)
  {
    r1.x = r1.x * 0.5f;
    n++;
  }
  [loop] for (n = 0; n < 3; n++)
  {
    r1 = blend(r1) + i.v1 * i.t4 + i.t5 * i.t6 + i.t7;
  }
  if (r1.a<ALPHA.x)
  {
    discard;
  }
  clip(r1.a - 0.0625f);
  o.Out = r1 * Tint;
  o.Depth = ip0.z;
  return o;
}

)";

struct CompileResult {
  int32_t hr = 0;
  HlslReflection reflection;
  std::string messages;
};

inline CompileResult compileProgram(const std::string& text, const char* entry, const char* target, uint32_t flags) {
  CompileResult r;
  HlslBlobPtr code, errors;
  r.hr = hlslCompile(text.data(), text.size(), nullptr, entry, target, flags, 0, &code, &errors);
  r.messages = hlslBlobText(errors.get());
  if (r.hr == HLSL_OK) {
    EXPECT_TRUE(code != nullptr);
    if (code != nullptr) {
      EXPECT_TRUE(hlslReflectionRead(code->bytes.data(), code->bytes.size(), r.reflection));
    }
  } else {
    EXPECT_TRUE(code == nullptr);
  }
  return r;
}
