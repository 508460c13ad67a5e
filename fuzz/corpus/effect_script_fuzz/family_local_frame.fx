// Vectors in a frame built from a normal, a reflection and parallax offsets.
[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  MATRIX WORLD;
  MATRIX VIEWPROJ;
  VECTOR LIGHT;
  VECTOR EYE;
  PSVECTOR view;
  TEXTURE Height;
[TECHNIQUE]
[PASS0]
[POSITION]
  tPos = iPos *4 WORLD;
  N = iNorm *3 WORLD;
  u = LIGHT - tPos;
  u = normalise(u);
  w = RelativeToNormal(u,N);
  e = EyePositionRelative(tPos,EYE,N);
  r = NormalReflection(tPos,EYE,N);
  oPos = tPos *4 VIEWPROJ;
[DIFFUSE]
  oDiffuse = w + e + r;
[MAPPING0]
  oTexture0.xy = iTexture0.xy;
[SHADER]
  h = sample(0,Tex0);
  o = Tex0;
  o = DisplacementOffset(h,view);
  p = Tex0;
  p = AddDisplacementOffset(h,view);
  Out = sample(0,o.xy) + sample(0,p.xy) + Diffuse;
[RENDER_STATE]
  Texture[0] Height
  TextureCoordinate[0] TexCoo0
[END]
