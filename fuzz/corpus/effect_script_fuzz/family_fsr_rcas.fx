// Contrast-adaptive sharpening through the user function it reads the source with.
[VERTEXFORMAT]
  XYZ TEX0
[DEFINES]
  MATRIX PROJ;
  TEXTURE Tex;
  PSVECTOR SIZEDEST;
  PSVECTOR RCAS;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos *4 PROJ;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[PSFUNCTIONS]
  float4 FSRSample(float2 m)
  {
    c = sample(0,m.xy);
    c;
  };
[SHADER]
  Out = fsrRCAS(RCAS.x,Tex0);
[RENDER_STATE]
  Texture[0] Tex
  TextureCoordinate[0] TexCoo0
[END]
