// Depth output and a pixel user function that reads the interpolated inputs.
[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  MATRIX WORLDVIEWPROJ;
  VECTOR TINT;
  PSVECTOR FOG;
  TEXTURE Base;
[TECHNIQUE]
  DEPTH
[PASS0]
[POSITION]
  oPos = iPos *4 WORLDVIEWPROJ;
[DIFFUSE]
  oDiffuse = TINT;
[MAPPING0]
  oTexture0 = TINT;
  oTexture0.xy = iTexture0.xy;
[SHADER]
  f = FOG;
  c = Shade(f);
  Out = c;
  Depth = Position.z;
[PSFUNCTIONS]
Shade(f)
{
  k = Diffuse * f;
  k = k + Tex0;
  k;
};
[RENDER_STATE]
  Texture[0] Base
[END]
