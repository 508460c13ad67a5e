// Every sampling keyword with an HLSL form, pixel and vertex textures.
[DEFINES]
PSVECTOR uv;
VECTOR k;
TEXTURE Tex;
TEXTURE Bump;
TEXTUREVS Height;
[TECHNIQUE]
[PASS0]
[POSITION]
  v = sampleVShalf.x(0,iPos);
  w = sampleVSOffsetClamp(0,iPos.xy,iPos.zw);
  p = sampleVShalf16(0,iPos) + samplesecondaryVS(0,iPos) + samplesecondaryVShalf(0,iPos);
  q = samplesecondaryVShalf16(0,iPos.xy);
  oPos = iPos + v + w + p + q;
[RENDER_STATE]
Texture[0] Tex
Texture[1] Bump
TextureVS[0] Height
Mip[1] Point
[SHADER]
  c = sample(0,uv);
  n = samplehalf(1,uv.zw);
  h = samplehalf16(0,uv*2);
  x = samplehalf.xy(1,uv);
  y = sample.xy(0,uv) * c.xy;
  l = sampleLOD(1,uv);
  s = samplesecondaryhalf(0,uv);
  t = samplesecondaryhalf16(1,uv);
  rep(2);
    c = c + sample(1,uv);
  endrep;
  Out = c + n + h + x + y.xyxy + l + s + t;
[END]
