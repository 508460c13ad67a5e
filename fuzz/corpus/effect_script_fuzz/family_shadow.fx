// A shadow receiver: the projected coordinate, both shadow tests, the view bounds and the secondary
// surface mapping.
[VERTEXFORMAT]
  XYZ TEX0
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  MATRIX SHADOWPROJ;
  TEXTURE ShadowMap;
[TECHNIQUE]
[PASS0]
[POSITION]
  tPos = iPos *4 WORLD;
  oPos = tPos *4 VIEWPROJ;
[MAPPING0]
  oTexture0 = tPos *4 SHADOWPROJ;
[SHADER]
  posi = Tex0;
  posi = ProcessShadowCoord(posi);
  tmp = posi;
  d.x = CalculateShadowMappingIntegrate(posi,tmp.z,0);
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
