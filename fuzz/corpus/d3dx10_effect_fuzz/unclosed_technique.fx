float4 a = { 1, 2
technique10 T0
{
  pass P0
  {
    SetVertexShader(CompileShader(vs_4_0, RenderPassVS0()));
