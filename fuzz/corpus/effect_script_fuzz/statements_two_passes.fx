[DEFINES]
  MATRIX WORLD;
  VECTOR LIGHT;
[TECHNIQUE]
[PASS0]
[FUNCTIONS]
float shade(vec4 n)
{
  s = n | LIGHT;
  s;
};
[POSITION]
  oPos = iPos *4 WORLD;
[DIFFUSE]
  k = shade(iNorm);
  rep(4);
    k = k * 0.5;
  endrep;
  if (k.x < 0.1) k.x = 0.1;
  oDiffuse = k;
[PASS1]
[POSITION]
  oPos = iPos *4 WORLD;
[SHADER]
  Out = Diffuse;
[END]
