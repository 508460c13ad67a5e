#pragma once

// The textures and constants of one face group of a grouped buffer, bound on the effect E that draws
// it: per-group alpha reference and texture sizes, the textures of multi-texture and
// environment-mapped buffers, the named samplers 1 to 17, and the draw callbacks and hook tables that
// choose textures and decide whether a group is drawn.

#include <cstdint>

struct RenderDevice;
struct EffectBuffer;
struct FaceGroup;

// REFALPHA (when E's alpha reference is supplied by the script) and the texture-size vectors the
// effect uses, for the group's textures.
void devSetGroupConstants(RenderDevice& device, EffectBuffer& effect, const FaceGroup& group);
// Tex, Tex1, Tex2 and Env of E for a group of the current geometry buffer (multi-texture or
// environment mapped).
void devBindGroupTextures(RenderDevice& device, const FaceGroup& group, EffectBuffer& effect);

// How the object draw chose E for the current geometry buffer.
struct GroupDrawCase {
    bool deviceEffect;  // E is a device effect chosen by the draw
    bool lit;           // ... and it is one of the vertex-lit rows
};
// Binds the group on E by the current geometry buffer's case; false when a group test or hook table
// says the group is not drawn.
bool devBindGroup(RenderDevice& device, EffectBuffer& effect, const FaceGroup& group, GroupDrawCase drawCase);

// Draws a group's index range (count indices from first) with every pass of E.
using GroupRangeDraw = void (*)(void* data, int32_t count, int32_t first);
// The face groups of the current geometry buffer matching the group filter, layer by layer (layers
// from option 100 when the groups are layered, else layer 0), each bound on E and, when E has an
// effect and the group is drawn, handed to draw. Blending follows the layers while blendAtStart (option
// 78 at the draw's start) is at most 2, and also while it is unset when unsetBlends: the opaque layer
// with blend preset 0 when blendAtStart is not 0, layer 1 alpha (preset 1), layer 2 additive alpha
// (preset 2), the pass blend codes forgotten after each. True when a layer's blend forces the final
// restore.
bool devWalkFaceGroups(RenderDevice& device, EffectBuffer& effect, EffectBuffer& buffer, int32_t blendAtStart,
                       bool unsetBlends, GroupDrawCase drawCase, GroupRangeDraw draw, void* data);

// A material's textures bound by the scene's material hooks: texture n (of the device's current store)
// as the colour texture and, unless bump is negative, texture bump as the bump texture. The shared form
// gives the effect's sampler slots 1 and 5 the views (none for an empty slot); a back end may define
// its own.
void devBindMaterialTextures(EffectBuffer& buffer, int32_t n, int32_t bump);
