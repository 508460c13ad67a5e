// A shadow receiver: the projected coordinate, both shadow wMappingIntegrate(posi,tmp.z,0);
  if (d.x<0.5) discard;
  d.y = CalculateShadowMapping(posi,tmp.z,0);
  d.z = BoundsViewIntegrate(posi);
  d.w = BoundsViewAffect(posi);
  b = BoundsView(posi);
  posi.xy = ScaleToSecondary(posi.xy);
  s.xy = SecondarySign;
  Out = d * b;
  Out.xy = Out.xy + posi.xy * s.xy;
[RENDER_STATE]
  Texture[0] ShadowMap
  TextureCoordinate[0] TexCoo0
[END]
