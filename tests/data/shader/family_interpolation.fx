// Morphing positions and normals (the impostor reads need their own vertex format: family_impostor.fx).
[VERTEXFORMAT]
  MORPH
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  VECTOR Interpolant;
  VECTOR Weights2;
[TECHNIQUE]
[PASS0]
[POSITION]
  pos = interpolate(iPos,iPos2,Interpolant,WORLD);
  N = normal_interpolate(iNorm,iNorm2,Interpolant,WORLD);
  p2 = interpolation(iPos,iPos2,Interpolant,Weights2,WORLD);
  n2 = normal_interpolation(iNorm,iNorm2,Interpolant,Weights2,WORLD);
  p3 = interpolate_base(iPos,iPos2,Interpolant);
  n3 = normal_interpolate_base(iNorm,iNorm2,Interpolant);
  pos = pos + p2 + p3;
  oPos = pos *4 VIEWPROJ;
[DIFFUSE]
  oDiffuse = N + n2 + n3;
[SHADER]
  Out = Diffuse;
[END]
