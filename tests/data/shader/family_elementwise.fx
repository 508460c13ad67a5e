// Elementwise and trigonometry keywords, iter inside a loop.
[DEFINES]
VECTOR a;
VECTOR b;
[TECHNIQUE]
[PASS0]
[POSITION]
  t = log2(a) + log(a) + exp2(a) + exp(a) + abs(a-b) + floor(a) + trunc(a) + round(a);
  u = degrees(a) + radians(a) + rsqrt(a);
  s = sqrt(a.xy);
  m = mirror(a.xyz);
  u = u + s.xyxy + m.xyzz + sqrt(a.zw).yxyx + mirror(a.xyz).zzyx;
  v = a * rsq(a|a) + tangent(a,b) + tgt(b,a) + reflect(a+b,b) + mod(a,b);
  rep(2);
    v.x = v.x + iter(0);
  endrep;
  w.y = sin(a.x+b.x*a.z) + cos(a.y) + tan(a.z) + asin(a.w) + acos(a.x) + atan(a.y) + atan2(a.x,b.x);
  oPos = t + u + v + w;
[END]
