[VERTEXFORMAT]
XYZ NORMAL BLEND TEX0
[DEFINES]
MATRIX M;
VECTOR a;
VECTOR PALETTE[8];
PSVECTOR P;
[MACROS]
add(p, q)
{
 k = p + q;
 k;
};
[TECHNIQUE]
[PASS0]
[FUNCTIONS]
float3 f(iofloat3 n, float z)
{
 n = n * z;
 while (n.x > 0.0);
 n.x = n.x - 1;
 endwhile;
 n;
};
[POSITION]
t = iPos *3 M;
u = vec4(t.x, a.y*2, 1, 0);
m = matrix(a, a, a, a);
s = 0.5;
s = float(a.x / t.y);
v.xy = slt(a.x*t.x, u.y);
w = f(t, s) ^ a;
x = add(a, PALETTE[iWIndices.x]) | t;
rep(3);
 if (w.x < 0.5 && x.y > s) w.x = 1.0 - x.y;
endrep;
oPos = t*4m + v - w*-x;
[SHADER]
c = P.xy * Tex0.xy;
Out = c;
[END]
