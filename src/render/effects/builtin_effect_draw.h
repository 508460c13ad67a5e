#pragma once

// One built-in effect drawn on one quad facing the viewer, off screen: the geometry in the effect's
// vertex format and the parameters a pass would otherwise set. Serves the effect checks (every text
// translates, compiles and draws) of the builtinfx tool and of the tests.

#include <cstdint>

struct EffectBuffer;
struct RenderDevice;

// The vertex-format flags of a quad in the format named by [VERTEXFORMAT] words; 0 for another.
int32_t builtinQuadFormatFlags(const char* vertexFormat);

// A quad in that format covering clip space (x, y in -1..1, world = clip with identity matrices) at
// depth 0.5, facing the viewer (normal (0, 0, -1); a skinned quad's (0, 0, 1), since skinned objects
// store their normals pointing into the object), uv (0, 0) top left to (1, 1) bottom right, white,
// every vertex on bone 0 with weight 1 and both morph keys alike. False for an unknown format.
bool builtinQuadBuild(RenderDevice& device, EffectBuffer& quad, const char* vertexFormat);

// Identity into WORLD, REFLEC, VIEWPROJ, PROJ, MODEL, WORLDVIEW, VIEW and PALETTE[0]; everything else
// the effect declares keeps the device's neutral values until the caller sets it.
void builtinQuadParameters(EffectBuffer& effect);

// Draws the quad with the effect and its own render states on the current viewport.
void builtinQuadDraw(RenderDevice& device, EffectBuffer& effect, EffectBuffer& quad);
