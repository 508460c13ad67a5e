SamplerState smp
{
  Filter = ANISOTROPIC;
  AddressU = Border;
  MaxAnisotropy = 99999999999;

float4x4 M[0];
Texture2D T;
Texture2D T;
