// The device's "DIFFUSE" effect: a textured, vertex-coloured object.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0
[DEFINES]
TEXTURE Tex;
MATRIX WORLD;
MATRIX VIEWPROJ;
[TECHNIQUE]
[PASS0]
[POSITION]
pos = iPos *4 WORLD;
oPos = pos *4 VIEWPROJ;
[DIFFUSE]
oDiffuse = iDiffuse;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[SHADER]
Out = sample(0,Tex0);
Out = Out * Diffuse;
[RENDER_STATE]
Texture[0] Tex
TextureCoordinate[0] TexCoo0
[END]
