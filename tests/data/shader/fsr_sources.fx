// A tiled effect reading both its textures, sharpened when they are upscaling sources.
[VERTEXFORMAT]
  XYZ TEX0
[DEFINES]
  MATRIX PROJ;
  TEXTURE Tex;
  TEXTURE Other;
[TECHNIQUE]
  TILED
[PASS0]
[POSITION]
  oPos = iPos *4 PROJ;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[SHADER]
  a = sample(0,Tex0);
  b = sample(1,Tex0);
  Out = a * b;
[RENDER_STATE]
  Texture[0] Tex
  Texture[1] Other
  TextureCoordinate[0] TexCoo0
[END]
