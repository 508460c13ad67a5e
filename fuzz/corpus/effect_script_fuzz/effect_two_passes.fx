[VERTEXFORMAT]
  XYZ NORMAL BLEND TEX0
[DEFINES]
  TEXTURE A;
  TEXTUREVS H;
  MATRIX PALETTE[20];
  PSCONST k = 0.5, 1;
  PSMATRIX m = 1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;
[MACROS]
  twice(a)
  {
    b = a * 2;
    b;
  };
[TECHNIQUE]
  MODEL3 TILED DEPTH
[PASS0]
[FUNCTIONS]
  float3 f(float3 n)
  {
    if (n.x > 0) n *= 2; else n = -n;
    n;
  };
[POSITION]
  GetPositionMatrix(oPos, PALETTE[0]);
[RENDER_STATE]
  Texture[0] A
  TextureVS[0] H
  AlphaRef Var
  AlphaFunc Greater
[PASS1]
[SHADER]
  Out = sample(0, Tex0.xy);
[END]
