// A shader pass with an alpha test, then a combiner pass over the same geometry.
[VERTEXFORMAT]
  XYZ NORMAL DIFFUSE TEX0
[DEFINES]
  MATRIX WORLDVIEWPROJ;
  PSVECTOR GLOW;
  TEXTURE Base;
  TEXTURE Detail;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos *4 WORLDVIEWPROJ;
[DIFFUSE]
  oDiffuse = iDiffuse;
[SHADER]
  c = Diffuse * GLOW;
  Out = c;
[RENDER_STATE]
  AlphaTest True
  AlphaRef 0x80
  AlphaFunc Greater
[PASS1]
[POSITION]
  oPos = iPos *4 WORLDVIEWPROJ;
[DIFFUSE]
  oDiffuse = iDiffuse;
[MAPPING0]
  oTexture0 = iPos;
  oTexture0.xy = iTexture0.xy;
[MAPPING1]
  oTexture1 = iPos;
  oTexture1.xy = iTexture0.xy;
[RENDER_STATE]
  Texture[0] Base
  Texture[1] Detail
  ColorOp[0] Modulate
  ColorArg1[0] Texture
  ColorArg2[0] Diffuse
  AlphaOp[0] SelectArg1
  ColorOp[1] AddSigned
  ColorArg1[1] Current
  ColorArg2[1] Texture
  AlphaTest True
  AlphaFunc Less
[END]
