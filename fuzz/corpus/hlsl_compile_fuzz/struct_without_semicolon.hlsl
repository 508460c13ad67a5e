

Texture2D T0 : register(t15);

struct PS_OUTPUT
{
float4 Out : Septh;
};

struct {
  float4 ORDr0;
}

PS_OUTPUT PS0(_OU0 i)