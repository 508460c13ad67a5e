Texture2D Tt PS_OUTPUT
{
 };

struct V_PU0{ float4 TR;}

PS_OUTPUT RndP(VS_)
