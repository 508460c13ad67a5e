// Normal unpacking, lengths, the falloff statements and the range keywords.
[DEFINES]
PSVECTOR Range;
PSVECTOR ldir;
TEXTURE Tex;
[TECHNIQUE]
[PASS0]
[RENDER_STATE]
Texture[0] Tex
[SHADER]
  n = HalfScaleNorm(sample(0,ldir));
  h = HalfScale(n);
  g = HalfScaleNormalize(sample(0,Range));
  e = normalize(g);
  u = normalise(ldir);
  d.x = norme( ldir.xyz );
  d.y = normecarree(ldir);
  d.z = inv(ldir);
  val = u;
  val = FallOffRangeNorm(Range);
  val = FallOffRange(Range);
  val = FallOffRangeValue(d.x,Range);
  val = CompleteFallOffRangeValue(d.x,Range,u.x);
  val = CompleteFallOffRange(Range,u.y);
  lighted = max(h,n) + min(u,val);
  lighted.x = pow(lighted.x,Range.x);
  lighted.rgb = pow(lighted.rgb , 177.0);
  s = sge((u|n),d) + clamp(d*n, 0.0, 1.0) + saturate(u) + equation(n,u) + plane(u+n,n);
  s = borderize(s);
  Out = lighted + s + e;
[END]
