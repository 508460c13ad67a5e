// The device's "QUADBUMP" effect: a bump-lit quad.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
TEXTURE Tex;
TEXTURE Bump;
TEXTURE Colors;
TEXTURE Vectors;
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
[MAPPING2]
oTexture2.xy = iTexture2.xy;
[MAPPING3]
oTexture3.xy = iTexture3.xy;
[SHADER]
col = sample(0,Tex0);
bump = sample(1,Tex1);
dir = sample(2,Tex2);
pix = sample(3,Tex3);
tmp = dotbx2(bump,dir);
Out.rgb = 2.0 * pix.rgb * tmp.rgb;
Out.rgb = Out.rgb * col.rgb;
Out.rgb = Out.rgb * Diffuse.rgb;
Out.a = Diffuse.a;
[RENDER_STATE]
Texture[0] Colors
Texture[1] Bump
Texture[2] Vectors
Texture[3] Tex
TextureCoordinate[0] TexCoo0
TextureCoordinate[1] TexCoo1
TextureCoordinate[2] TexCoo2
TextureCoordinate[3] TexCoo3
[END]
