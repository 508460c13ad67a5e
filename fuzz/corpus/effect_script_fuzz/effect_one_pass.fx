[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  TEXTURE Tex;
  MATRIX WORLD;
  VECTOR LIGHTPOS;
  CONST one = 1.0, 1.0, 1.0, 1.0;
[TECHNIQUE]
  Model3
[PASS0]
[POSITION]
  tPos = iPos *4 WORLD; // transform
  oPos = tPos;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[SHADER]
  col = sample(0, Tex0.xy);
  if (col.a > 0.5) col.rgb *= 2;
  Out = col;
[RENDER_STATE]
  Texture[0] Tex
  ZBuffer True
  Blend True
[END]
