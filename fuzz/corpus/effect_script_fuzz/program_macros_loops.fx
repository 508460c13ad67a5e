// Macros, a loop and conditions in vertex and pixel code.
[VERTEXFORMAT]
  XYZ NORMAL TEX0
[DEFINES]
  MATRIX WORLDVIEWPROJ;
  VECTOR SCALE;
  PSVECTOR LIMIT;
[MACROS]
scaled(v, s)
{
  t = v * s;
  t;
};
[TECHNIQUE]
[PASS0]
[POSITION]
  p = scaled(iPos, SCALE);
  rep(3);
    p = p * 0.5;
  endrep;
  oPos = p *4 WORLDVIEWPROJ;
[DIFFUSE]
  d = SCALE;
  if (d.x < 0.25) d.x = 0.25;
  oDiffuse = d;
[SHADER]
  c = Diffuse;
  if (c.x > LIMIT.x)
  {
    c.x = LIMIT.x;
  }
  else
  {
    c.y = LIMIT.y;
  }
  Out = c;
[END]
