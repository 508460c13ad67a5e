// The device's "TNL SPECULAR" effect: eight lights summed per vertex, with a specular term each.
[VERTEXFORMAT]
XYZ NORMAL TEX0
[DEFINES]
TEXTURE Tex;
MATRIX WORLD;
MATRIX VIEWPROJ;
VECTOR LIGHT1;
VECTOR LIGHT2;
VECTOR LIGHT3;
VECTOR LIGHT4;
VECTOR LIGHT5;
VECTOR LIGHT6;
VECTOR LIGHT7;
VECTOR LIGHT8;
VECTOR COUL1;
VECTOR COUL2;
VECTOR COUL3;
VECTOR COUL4;
VECTOR COUL5;
VECTOR COUL6;
VECTOR COUL7;
VECTOR COUL8;
VECTOR AMBIENT;
VECTOR CAMERA;
VECTOR POWER;
CONST zero;
[TECHNIQUE]
[PASS0]
[POSITION]
tPos = iPos *4 WORLD;
tN = iNorm *3 WORLD;
vec = CAMERA - tPos;
vec = normalize( vec );
vec = 2.0*tN + vec;
vec = normalize( vec );
spec.z = 0.0;
v = LIGHT1 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL1 * u.xxxx;
lighted = max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL1.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT2 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL2 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL2.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT3 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL3 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL3.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT4 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL4 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL4.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT5 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL5 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL5.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT6 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL6 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL6.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT7 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL7 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL7.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
v = LIGHT8 - tPos;
v = normalize( v );
u.x = (v | tN);
col = COUL8 * u.xxxx;
lighted += max(col,zero);
u.x = ( vec | v );
spec.x = max(u.x*COUL8.a,0.0);
spec.x = pow(spec.x,POWER.x);
spec.z +=spec.x;
spec = clamp(spec.zzzz , 0.0 , 1.0);
lighted = max(lighted,AMBIENT);
oPos = tPos *4 VIEWPROJ;
[DIFFUSE]
oDiffuse = lighted;
[SPECULAR]
oSpecular = spec;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[SHADER]
Out = sample(0,Tex0);
Out.rgb = Out.rgb * Diffuse.rgb;
Out.rgb = Out.rgb + Specular.rgb;
[RENDER_STATE]
Texture[0] Tex
TextureCoordinate[0] TexCoo0
[END]
