// The keywords no family fixture uses: the constructors, the plain vertex sampling forms and the
// aliases of the arithmetic and length keywords.
[DEFINES]
  MATRIX WORLD;
  VECTOR k;
  PSVECTOR uv;
  TEXTURE Tex;
  TEXTUREVS Height;
[TECHNIQUE]
[PASS0]
[RENDER_STATE]
  Texture[0] Tex
  TextureVS[0] Height
[POSITION]
  a = sampleVS(0,iPos.xy);
  b = sampleVShalf(0,iPos.xy);
  c = sampleVSOffset(0,iPos.xy,k.xy);
  m = mat4(k.x,k.y,k.z,k.w);
  n = matrix(k.x);
  q = matrix4(k.y);
  p = vec4(a.x,b.y,c.z,1.0);
  p = p *4 m;
  p = p *4 n;
  p = p *4 q;
  p = mul(p,k);
  oPos = p *4 WORLD;
[SHADER]
  s = float(uv.x);
  t.xy = vec2(s,uv.y);
  u.xy = vector2(uv.x,s);
  v.xyz = vec3(uv.x,uv.y,s);
  w.xyz = vector3(s,s,uv.z);
  x = vector4(uv.x,uv.y,uv.z,s);
  y = samplesecondary(0,uv);
  f = frac(uv);
  l = lerp(x,y,uv.x);
  d.x = norm(uv);
  Out = f + l + x + y + d.xxxx;
  Out.xy = Out.xy + t.xy + u.xy;
  Out.xyz = Out.xyz + v.xyz + w.xyz;
[END]
