// The device's "QUADSAT" effect: a quad whose alpha threshold comes with the coordinates.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0
[DEFINES]
TEXTURE Tex;
MATRIX PROJ;
VECTOR ALPHA;
[TECHNIQUE]
[PASS0]
[POSITION]
oPos = iPos *4 PROJ;
[DIFFUSE]
oDiffuse = iDiffuse;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
oTexture0.z = ALPHA.x;
[SHADER]
tmp = coord(Tex0);
Out = sample(0,tmp.xy);
Out = Out * Diffuse;
if (Out.a<tmp.z) discard;
[RENDER_STATE]
Texture[0] Tex
TextureCoordinate[0] TexCoo0
[END]
