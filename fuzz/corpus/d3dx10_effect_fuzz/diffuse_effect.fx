Texture2D Tex;
float4x4 WORLD;
float4x4 VIEWPROJ;

float4  zerocinq = { 0.5f,0.5f,0.5f,0.0f };


struct PS_OUTPUT
{
  float4 Out : SV_Target;
};

struct VS_OUTPUT0
{
  float4 p0 : SV_POSITION;
  float4 v0 : COLOR0;
  float4 t0 : TEXCOORD0;
};

SamplerState smp
{
  Filter = MIN_MAG_MIP_LINEAR;
  AddressU = Wrap;
  AddressV = Wrap;
};

SamplerState smpvs
{
  Filter = MIN_MAG_LINEAR_MIP_POINT;
  AddressU = Wrap;
  AddressV = Wrap;
};


struct VS_INPUT
{
  float4 v0 : POSITION;
  float4 v5 : COLOR0;
  float2 v7 : TEXCOORD0;
};


VS_OUTPUT0 RenderPassVS0(VS_INPUT i)
{
  VS_OUTPUT0 o;
  
  float4 r0;
  o.v0 = float4(0.0f,0.0f,0.0f,0.0f);
  o.t0 = float4(0.0f,0.0f,0.0f,0.0f);
  
  
  r0 = mul(i.v0,WORLD);
  o.p0 = mul(r0,VIEWPROJ);
  o.v0 = i.v5;
  o.t0.xy = i.v7.xy;
  
  o.v0 = clamp( o.v0, 0.0f, 1.0f);
  return o;
}


PS_OUTPUT RenderPassPS0(VS_OUTPUT0 i)
{
  PS_OUTPUT o;
  
  float4 r0;
  
  r0 = Tex.Sample(smp, i.t0.xy);
  r0 = r0 * i.v0;
  o.Out = r0;
  return o;
}


technique10 T0
{
  
  pass P0
  {
    
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
    
    SetPixelShader(CompileShader(ps_4_0, RenderPassPS0()));
    
    SetGeometryShader(NULL);
    
    
  }
}

