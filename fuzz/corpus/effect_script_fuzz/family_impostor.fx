// An impostor's centre and radius from its texture coordinate inputs.
[VERTEXFORMAT]
  XYZ IMPOSTOR
[DEFINES]
  MATRIX VIEWPROJ;
  VECTOR Scale;
[TECHNIQUE]
[PASS0]
[POSITION]
  centre = getImpostorPosition();
  radius = getImpostorRadius();
  centre.xy = centre.xy + Scale.xy * radius.xx;
  oPos = centre *4 VIEWPROJ;
[DIFFUSE]
  oDiffuse = Scale;
[SHADER]
  Out = Diffuse;
[END]
