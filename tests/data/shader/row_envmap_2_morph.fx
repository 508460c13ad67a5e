// The device's second environment-mapping row, morphing.
[VERTEXFORMAT]
  MORPH
[DEFINES]
  TEXTURE Tex;
  TEXTURE Env;
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  MATRIX MATLIGHT;
  VECTOR CAMERA;
  VECTOR VECLIGHT;
  VECTOR VECLIGHT2;
  VECTOR AMBIENT;
  VECTOR Interpolant;
  VECTOR FactorMap;
  CONST zero;
  CONST one=1.0,1.0,1.0,1.0;
[TECHNIQUE]
[PASS0]
[POSITION]
  tPos = interpolate(iPos,iPos2,Interpolant,WORLD);
  N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
  N = -N;
  tmp.x = (N | VECLIGHT);
  tmp.y = (N | VECLIGHT2);
  v = tPos - CAMERA;
  v = normalize( v );
  v += 2.0 * N;
  v = normalize( v );
  v = -v;
  v = v *3 MATLIGHT;
  u.x = 0.5 + v.x * 0.5;
  u.y = 0.5 + FactorMap.y * v.y * 0.5;
  u.zw = zero.xx;
  col1 = tmp.xxxx;
  col2 = tmp.yyyy;
  tmp = min( col1+col2, one );
  tmp = max( tmp, AMBIENT );
  oPos = tPos *4 VIEWPROJ;
[DIFFUSE]
  oDiffuse.xyz = tmp.xyz;
  oDiffuse.w = 1.0;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[MAPPING1]
  oTexture1 = u;
[SHADER]
  col1 = sample(0,Tex0);
  if (col1.a<0.0313) discard;
  col2 = sample(1,Tex1);
  col2 = col2 * Diffuse;
  Out.rgb = col1.rgb + col2.rgb;
  Out.a = col1.a;
[RENDER_STATE]
  Texture[0] Tex
  Texture[1] Env
  TextureCoordinate[0] TexCoo0
[END]
