// Values packed into and unpacked from 8-bit colour channels.
[DEFINES]
  TEXTURE Depth;
  PSVECTOR uv;
  PSVECTOR v;
[TECHNIQUE]
[PASS0]
[RENDER_STATE]
  Texture[0] Depth
[SHADER]
  tmp = sample(0,uv);
  tmp = RGBToValue(tmp);
  i.x = RGBToIntensity(tmp);
  a = SignedValue16ToRGB(v.x);
  b = RGBToSignedValue16(a);
  c = RGBToTwoValue16(tmp);
  d = TwoValue16ToRGB(v.x,v.y);
  e = halfValue16ToRGB(-1.0,tmp.x);
  f = Value16ToRGB(v.z);
  f = Value16ToRGB.zw(v.w);
  g = RGBToValue16(f);
  g = RGBToValue16.ba(f);
  h = SignedValueToRGB(v.x);
  k = RGBToSignedValue(h);
  l = ValueToRGB(tmp.z);
  m = ConvertClipZ(v.z);
  Out = tmp + i.xxxx + b + c + d + e + g + k + l + m;
[END]
