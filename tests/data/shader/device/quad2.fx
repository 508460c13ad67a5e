// The device's "QUAD2" effect: two textures multiplied.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0 TEX1
[DEFINES]
TEXTURE Tex;
TEXTURE Tex2;
MATRIX PROJ;
[TECHNIQUE]
[PASS0]
[POSITION]
oPos = iPos *4 PROJ;
[DIFFUSE]
oDiffuse = iDiffuse;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[MAPPING1]
oTexture1.xy = iTexture1.xy;
[SHADER]
col1 = sample(0,Tex0);
col2 = sample(1,Tex1);
tmp = col1 * col2;
Out = tmp * Diffuse;
[RENDER_STATE]
Texture[0] Tex
Texture[1] Tex2
TextureCoordinate[0] TexCoo0
TextureCoordinate[1] TexCoo1
[END]
