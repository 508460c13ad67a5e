// The device's vertex-lit row with specular light, morphing and alpha test.
[VERTEXFORMAT]
  MORPH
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
  VECTOR Interpolant;
  VECTOR ALPHA;
  CONST zero;
[TECHNIQUE]
[PASS0]
[POSITION]
  tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
  tN = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
  vec = CAMERA - tPos;
  vec = normalize( vec );
  vec = 2.0*tN + vec;
  vec = normalize( vec );
  v = LIGHT1 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL1 * u.xxxx;
  lighted = max(col,zero);
  u.x = ( vec | v );
  spec.x = max(u.x*COUL1.a,0.0);
  v = LIGHT2 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL2 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL2.a,0.0);
  v = LIGHT3 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL3 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL3.a,0.0);
  v = LIGHT4 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL4 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL4.a,0.0);
  v = LIGHT5 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL5 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL5.a,0.0);
  v = LIGHT6 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL6 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL6.a,0.0);
  v = LIGHT7 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL7 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL7.a,0.0);
  v = LIGHT8 - tPos;
  v = normalize( v );
  u.x = (v | tN);
  col = COUL8 * u.xxxx;
  lighted += max(col,zero);
  u.x = ( vec | v );
  spec.x += max(u.x*COUL8.a,0.0);
  spec.x = pow(spec.x,POWER.x);
  spec = clamp(spec.xxxx , 0.0 , 1.0);
  lighted = max(lighted,AMBIENT);
  oPos = tPos *4 VIEWPROJ;
[DIFFUSE]
  oDiffuse = lighted;
[SPECULAR]
  oSpecular = spec;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
  oTexture0.z = ALPHA.x;
[SHADER]
  tmp = coord(Tex0);
  Out = sample(0,tmp.xy);
  Out.rgb = Out.rgb * Diffuse.rgb;
  Out.rgb = Out.rgb + Specular.rgb;
  if (Out.a<tmp.z) discard;
[RENDER_STATE]
  Texture[0] Tex
  TextureCoordinate[0] TexCoo0
[END]
