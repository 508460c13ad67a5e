// Every arithmetic, comparison and blend keyword with an HLSL form.
[DEFINES]
VECTOR a;
VECTOR b;
VECTOR c;
[TECHNIQUE]
[PASS0]
[POSITION]
  t = mul_x2(a,b);
  t.w = reciprocal( t );
  u = dot(a+b,c);
  u = u + dotbx2(a,b) + dot_sat(a,b) + dot4(a,b) + mul_sat(a,b) + mul_x4(a,b);
  v = scale(a,b.x);
  v.xy = scale(a+b,c.x) + load(a*b).zw;
  w = cmp(a,b,c) + mix(a,b,c.x) + lerp_sat(a,b,c) + smoothstep(a,b,c) + refract(a,b,c.x);
  x = fractionnal(a.xy);
  y = frc(a) + load(b) + coord(c) + lit(a) + bx2(a*b);
  z = rcp(a) + dotofbx2(a,b) + compare(a,b,c) + mix_sat(a,b,c);
  oPos = t + u + v + w + x + y + z;
[END]
