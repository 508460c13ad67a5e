cbuffer ps_constants : register(b0)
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

static const float4x4  Sw[p = { 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f };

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
[  r1 = mul(r0t3 : TEXCOORD3;
  float4 t4 : TE, Swap);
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

