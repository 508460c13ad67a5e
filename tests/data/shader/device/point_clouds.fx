// The device's "POINT CLOUDS" effect: each point's four corners spread by its texture coordinates.
[VERTEXFORMAT]
XYZ DIFFUSE TEX0
[DEFINES]
MATRIX MODEL;
MATRIX WORLDVIEW;
VECTOR PSIZE;
TEXTURE Tex;
[TECHNIQUE]
[PASS0]
[POSITION]
oPos = iPos *4 MODEL;
tmp = iPos *4 WORLDVIEW;
oPos.x = oPos.x / oPos.w;
oPos.y = oPos.y / oPos.w;
d.x = PSIZE.x*(iTexture0.x-0.5)/tmp.z;
d.y = PSIZE.y*(iTexture0.y-0.5)/tmp.z;
oPos.z = oPos.z / oPos.w;
oPos.w = 1.0;
oPos.xy += d.xy;
[DIFFUSE]
oDiffuse = iDiffuse;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[SHADER]
map = coord(Tex0);
if (map.x<0) discard;
if (map.y<0) discard;
if (map.x>1) discard;
if (map.y>1) discard;
col = sample(0,map.xy);
if (col.a<0.5) discard;
Out = Diffuse;
[RENDER_STATE]
Blend False
Texture[0] Tex
TextureCoordinate[0] TexCoo0
[END]
