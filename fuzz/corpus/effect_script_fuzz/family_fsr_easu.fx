// Edge-adaptive upscaling: the statement and the three channel gathers its library reads.
[VERTEXFORMAT]
  XYZ TEX0
[DEFINES]
  MATRIX PROJ;
  TEXTURE Tex;
  PSVECTOR SIZETEX;
  PSVECTOR SIZEDEST;
[TECHNIQUE]
[PASS0]
[POSITION]
  oPos = iPos *4 PROJ;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[PSFUNCTIONS]
  float4 FSRGatherRed(float2 m)
  {
    c = gatherRed(0,m.xy);
    c;
  };
  float4 FSRGatherGreen(float2 m)
  {
    c = gatherGreen(0,m.xy);
    c;
  };
  float4 FSRGatherBlue(float2 m)
  {
    c = gatherBlue(0,m.xy);
    c;
  };
[SHADER]
  Out = fsrEASU(Tex0);
[RENDER_STATE]
  Texture[0] Tex
  TextureCoordinate[0] TexCoo0
[END]
