// The device's "QUADSPEC" effect: a reflection read at bump-offset coordinates.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0 TEX1
[DEFINES]
TEXTURE Bump;
TEXTURE Vectors;
MATRIX PROJ;
PSCONST psm=0.15,0.15;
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
pix = sample(0,Tex0);
coo = coord(Tex1);
pix = bx2(pix);
coo.xy = coo.xy + psm.xy * pix.xy;
Out = sample(1,coo.xy);
Out.a = Diffuse.a;
[RENDER_STATE]
Texture[0] Bump
Texture[1] Vectors
TextureCoordinate[0] TexCoo0
TextureCoordinate[1] TexCoo1
[END]
