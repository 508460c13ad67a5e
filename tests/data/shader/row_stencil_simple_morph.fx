// The device's simple stencil-volume row, morphing.
[VERTEXFORMAT]
  MORPH
[DEFINES]
  VECTOR Light;
  VECTOR VAR;
  MATRIX VIEWPROJ;
  MATRIX WORLD;
  VECTOR Interpolant;
  CONST zero;
[TECHNIQUE]
[PASS0]
[POSITION]
  tmp = interpolate(iPos,iPos2,Interpolant,WORLD);
  N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
  u = tmp - Light;
  u = normalize( u );
  u.w = zero.x;
  s.x = (u | N);
  s.x = slt( s.x , VAR.y );
  s.x = s.x * iTexture0.x * VAR.x;
  p = tmp + s.xxxx * u;
  oPos = p *4 VIEWPROJ;
[RENDER_STATE]
  TextureCoordinate[0]	TexCoo0
[END]
