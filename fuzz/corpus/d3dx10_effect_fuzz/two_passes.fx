Texture2D Tex;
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
