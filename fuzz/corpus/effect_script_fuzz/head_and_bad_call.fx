float3 f(vec4 pos,float zval,iofloat2 t)
{
 r0 = f(a,(b,c));
}
GetNormalMatrix(n)
