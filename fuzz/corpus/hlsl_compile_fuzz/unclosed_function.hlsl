cbuffer p{}
struct VS_OUTPUT0
{float OS;
}U RenderPassPS0(VS_OUTPUT0
 ){i