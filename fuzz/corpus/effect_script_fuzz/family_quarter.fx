// Grid look-ups and interpolations over four rows of four values.
[DEFINES]
  PSVECTOR t;
  PSVECTOR q0;
  PSVECTOR q1;
  PSVECTOR q2;
  PSVECTOR q3;
[TECHNIQUE]
[PASS0]
[SHADER]
  h = t;
  h.x = Quarter(t.x,t.y,q0,q1,q2,q3);
  h.y = QuarterInterpolate(t.x,t.y,q0,q1,q2,q3);
  h.z = QuarterInterpolateSin(t.x,t.y,t.z,q0,q1,q2,q3);
  Out = h;
[END]
