cbuffer vs_constants : register(b0)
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

