// The device's "BUMP MAPPING DISPLACE" effect: parallax-displaced bump mapping with a tangent frame
// built per vertex, three point lights and a horizon test.
[VERTEXFORMAT]
XYZ NORMAL DIFFUSE TEX0 TEX1 TEX2 TEX3
[DEFINES]
VECTOR vecLight1;
VECTOR vecLight2;
VECTOR vecLight3;
VECTOR vecVar1;
VECTOR vecVar2;
VECTOR vecVar3;
TEXTURE tex;
TEXTURE lightmap;
TEXTURE vectors;
TEXTURE bump;
TEXTURE displace;
TEXTURE horizon;
MATRIX WORLD;
MATRIX VIEWPROJ;
VECTOR Eye;
CONST one=1.0,1.0,1.0,1.0;
CONST up=0.0,-1.0,0.0,0.0;
CONST up2=0.0,0.0,-1.0,0.0;
PSCONST c0=0.04,0.04,0.04,0.04;
PSCONST c1=0.5,0.5,0.5,0.5;
PSCONST cc1=0.5,0.5,0.5,0.5;
PSCONST cc2=0.0,0.0,0.0,0.0;
PSCONST cc3=1.0,1.0,1.0,1.0;
[TECHNIQUE]
[PASS0]
[POSITION]
tPos = iPos *4 WORLD;
tN = iNorm *3 WORLD;
r4 = Eye - tPos;
r4 = normalize( r4 );
r6 = vec4(-tN.z,0,tN.x,0);
r7 = vec4(tN.y,-tN.x,0,0);
r9.xy = vec2( -tN.y, tN.y);
if (r9.x<0.0) r9.x = r9.y;
r9.x = 1.0 - r9.x;
if (r9.x<0.025) r6 = r7;
r7 = tN ^ r6;
u.x = ( r4 | tN );
u.y = ( r4 | r6 );
u.z = ( r4 | r7 );
u.w = 0.0;
val1 = vecLight1 - tPos;
val2 = vecLight2 - tPos;
val3 = vecLight3 - tPos;
val1.x = inv( val1 );
val2.x = inv( val2 );
val3.x = inv( val3 );
val1 = vecVar1 * val1.xxxx;
val2 = vecVar2 * val2.xxxx;
val3 = vecVar3 * val3.xxxx;
col = val1 + val2 + val3;
col = one - col;
oPos = tPos *4 VIEWPROJ;
[DIFFUSE]
oDiffuse.xyz = col.xxx;
oDiffuse.w = 1.0;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[MAPPING1]
oTexture1.xy = iTexture1.xy;
[MAPPING2]
oTexture2.xy = iTexture2.xy;
[MAPPING3]
u.x = u.y;
u.y = u.z;
u.xy = u.xy * iTexture3.xy;
oTexture3.xy = u.xy;
[MAPPING4]
oTexture4.xy = iTexture3.xy;
[SHADER]
r8 = sample(3,Tex0);
r4 = coord(Tex3);
r5 = coord(Tex0);
r3 = coord(Tex4);
r1.a = c0.x * bx2(r8.a);
r5.r += r1.a * r4.r;
r5.g -= r1.a * r4.g;
r5.xy = fractionnal( r5.xy );
r7 = sample(0,r5.xy);
r1 = sample(1,Tex1);
r2 = sample(2,Tex2);
r4 = sample(4,r5.xy);
r7 = r7 * r1;
r7 = r7 * Diffuse;
r6.rgb = bx2(r4.rgb) - c1.rgb * bx2( r2.rgb );
r3.x = dot( r3, r6 );
r3 = saturate( r3.xxxx );
r3 = r3 * r3;
r1 = dotbx2( r4, r2 );
r7.rgb = 2.0 * r7.rgb * r1.xxx;
r7.a = (1.0 - r7.a)*r1.r;
r7.rgb += r7.rgb * r3.rgb;
r6 = sample( 2,Tex1 );
r4 = coord( Tex3 );
r1 = bx2(r6);
r1.b = -r1.r;
r6 = sample( 5,r5.xy);
r1.a = - r1.g;
r3 = r1 - r6;
r3 = compare( r3, cc3, cc2 );
r6.a = dot4(cc1,r3);
Out.rgb = mix(r7.rgb, cc2.rgb, r6.aaa);
Out.a = r7.a;
[RENDER_STATE]
Texture[0]	tex
Texture[1]	lightmap
Texture[2]	vectors
Texture[3]	displace
Texture[4]	bump
Texture[5]	horizon
Blend		False
TextureCoordinate[0] TexCoo0
TextureCoordinate[1] TexCoo1
TextureCoordinate[2] TexCoo2
TextureCoordinate[3] TexCoo3
[END]
