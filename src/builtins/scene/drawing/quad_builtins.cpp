// Screen quads. Each quad built-in binds its texture (render-target ids mapped) and queues one quad in
// the device's batch; in machine state 1 it also sets the render states of its family around the quad
// and draws the batch at once. Twins (Quad / quad ...) share one handler.

#include "builtins/scene/scene_handlers.h"

#include "builtins/scene/arg_objects.h"
#include "device/draw/draw_selection.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "player/frame/script_frame.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/drawing/render_states.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

// Turns script calls for screen quads into calls on the shared drawing device. A handler picks its
// arguments by position; the ordinary textured quads go through drawQuad, which binds, queues and,
// in machine state 1, wraps the quad in a pair of state runs and flushes. The post effects go
// through postQuad, while quadBase and quadMerge8x16y set their states themselves, whatever the
// machine state. Colours left by earlier calls live in quadColorState and are read when a quad is
// issued. quadBuiltinRows hands out the table that ties script signatures to handlers.
ScriptEffectLookupFn sceneScriptEffectHook = nullptr;

float mergeKoef(float t) { return t - std::floor(t); }

namespace {

using Args = ScriptVariable*;

// The arguments of one renderState call, passed on unchanged. A run may hold the same kind several
// times; each pair is then a call of its own.
struct StatePair {
    int32_t kind, value;
};
// Does not own its pairs: it points into the constant arrays below, which live as long as the
// program.
struct StateRun {
    const StatePair* pairs;
    int32_t count;
};

// Alpha test on with reference 16, then the family's depth and blend states; the tails undo them.
constexpr StatePair QUAD_BEFORE[] = {{21, 264}, {21, 16}, {21, 257}, {1, 0}};
// Must put back what QUAD_BEFORE changed, since the next quad or script call starts from these
// values and not from a saved copy.
constexpr StatePair QUAD_AFTER[] = {{1, 1}, {21, 265}, {21, 258}};
// QUAD_BEFORE with blending switched on as the last step; its tail therefore starts by switching
// blending off again.
constexpr StatePair BLEND_BEFORE[] = {{21, 264}, {21, 16}, {21, 257}, {1, 0}, {6, 1}};
constexpr StatePair BLEND_AFTER[] = {{6, 0}, {1, 1}, {21, 265}, {21, 258}};
// Unlike BLEND_BEFORE this sets kind 1 to 1, so depth stays on while blending.
constexpr StatePair BLENDZ_BEFORE[] = {{1, 1}, {6, 1}, {21, 264}, {21, 16}, {21, 257}};
// Needs no pair for kind 1: the head already set it to 1, the value with which the other families'
// tails leave it.
constexpr StatePair BLENDZ_AFTER[] = {{6, 0}, {21, 265}, {21, 258}};
constexpr StatePair Z_BEFORE[] = {{21, 264}, {21, 16}, {21, 257}, {1, 1}};
constexpr StatePair Z_AFTER[] = {{21, 265}};
// Leaves alpha test and depth off and does not touch blending, so a NOALPHA quad takes the blend
// state already in force.
constexpr StatePair NA_BEFORE[] = {{21, 265}, {1, 0}};
constexpr StatePair NA_AFTER[] = {{1, 1}, {21, 265}, {21, 258}};
constexpr StatePair POST_BEFORE[] = {{21, 265}, {1, 0}, {4, 1}, {4, 5}};
constexpr StatePair POST_AFTER[] = {{1, 1}, {21, 265}, {21, 258}};
constexpr StatePair MERGE_STATES[] = {{4, 5}, {6, 0}, {1, 0}};
constexpr StatePair BASE_BEFORE[] = {{21, 265}, {1, 0}};
constexpr StatePair BASE_AFTER[] = {{1, 1}, {21, 265}, {21, 258}};

// Takes the array by reference so that the length comes from its type: QUAD_BEFORE gives a count
// of 4, and adding a pair needs no second edit. A plain pointer would not compile here.
template <size_t N>
constexpr StateRun run(const StatePair (&p)[N]) {
    return {p, int32_t(N)};
}

// The states to set ahead of a quad and those to set behind it. The two belong together: a kind
// changed in one usually needs a matching pair in the other.
struct Family {
    StateRun before, after;
};
constexpr Family QUAD{run(QUAD_BEFORE), run(QUAD_AFTER)};
constexpr Family BLEND{run(BLEND_BEFORE), run(BLEND_AFTER)};
constexpr Family BLENDZ{run(BLENDZ_BEFORE), run(BLENDZ_AFTER)};
constexpr Family ZQUAD{run(Z_BEFORE), run(Z_AFTER)};
constexpr Family NOALPHA{run(NA_BEFORE), run(NA_AFTER)};

// Sends the pairs strictly in array order, which matters where a kind occurs more than once. A
// count of 0 sends nothing.
void apply(RenderDevice& device, StateRun states) {
    for (int32_t i = 0; i < states.count; ++i) renderState(device, states.pairs[i].kind, states.pairs[i].value);
}

// Points at the shared current colour, not at a copy. The handlers read it while queueing and pass
// the four numbers by value, so a later setColorQuad affects only quads issued after it.
const float* colour() { return quadColorState.colour; }

// Binds the texture and queues through `queue`, wrapped in the family's states in machine state 1.
template <class Queue>
int32_t drawQuad(const Family& family, int32_t nt, Queue queue) {
    // The handler's lambda runs inside this call, before the script's arguments can go away, so
    // capturing the bare argument pointer is enough.
    RenderDevice& device = drawDevice();
    // Read once, so that the head and the tail are applied together or not at all. In other
    // machine states the quad stays queued and uses whatever states the script has set.
    const bool wrap = machineState == 1;
    if (wrap) apply(device, family.before);
    // The binding comes before the queueing, so the quad is issued with its own texture on stage
    // 0. The id is mapped on each call, so a change in the mapping shows up in the next quad.
    devBindStage0(device, mapSecondaryTextureId(nt));
    queue(device);
    if (wrap) {
        apply(device, family.after);
        renderFlush(device);
    }
    return 0;
}

// Integer parameters are read with argIntAsFloat and float ones with argFloat. Index and reader
// must both follow the signature in quadIntRows: x, y, w, h are arguments 1 to 4, the texture
// rectangle 5 to 8.
int32_t YUB_MSABI quadPlain(Args a, int32_t*, const char*) {
    return drawQuad(QUAD, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        devQuad(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), c[0], c[1], c[2], c[3]);
    });
}

// Offers the quad to renderRcasQuad first, with the texture number unmapped. A true result ends
// the call: no states are set here, nothing is queued, and the texture rectangle and current
// colour go unused.
int32_t YUB_MSABI quadBlend(Args a, int32_t*, const char*) {
    if (renderRcasQuad(a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue)) return 0;
    return drawQuad(BLEND, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        devQuad(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), c[0], c[1], c[2], c[3]);
    });
}

// Same path as quadBlend, including the early exit, but with the NOALPHA states.
int32_t YUB_MSABI quadNA(Args a, int32_t*, const char*) {
    if (renderRcasQuad(a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue)) return 0;
    return drawQuad(NOALPHA, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        devQuad(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), c[0], c[1], c[2], c[3]);
    });
}

// The colour comes from arguments 5 to 8, so quadColorState is not consulted, and the texture
// rectangle is fixed to the whole texture, (0, 0) to (1, 1).
int32_t YUB_MSABI quadBlendColor(Args a, int32_t*, const char*) {
    if (renderRcasQuad(a[0].intValue, a[1].intValue, a[2].intValue, a[3].intValue, a[4].intValue)) return 0;
    return drawQuad(BLEND, a[0].intValue, [a](RenderDevice& d) {
        devQuad(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), 0, 0, 1, 1, argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8));
    });
}

// (nt, x, y, z, rhw, w, h, ...): the depth forms.
int32_t YUB_MSABI quadZ(Args a, int32_t*, const char*) {
    return drawQuad(ZQUAD, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        // devQuadDepth wants z and rhw ahead of the position, while the script gives them after
        // it; hence arguments 3 and 4 come first, then 1 and 2. The size moves up to 5 and 6 and
        // the texture rectangle to 7 to 10.
        devQuadDepth(d, argFloat(a, 3), argFloat(a, 4), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 5), argIntAsFloat(a, 6), argFloat(a, 7), argFloat(a, 8), argFloat(a, 9), argFloat(a, 10),
                     c[0], c[1], c[2], c[3]);
    });
}

// Argument layout of quadZ. The difference is the family, which adds blending; the RCAS path of
// quadBlend is not tried here.
int32_t YUB_MSABI quadBlendZ(Args a, int32_t*, const char*) {
    return drawQuad(BLENDZ, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        devQuadDepth(d, argFloat(a, 3), argFloat(a, 4), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 5), argIntAsFloat(a, 6), argFloat(a, 7), argFloat(a, 8), argFloat(a, 9), argFloat(a, 10),
                     c[0], c[1], c[2], c[3]);
    });
}

// With no texture rectangle in the signature, the colour takes arguments 7 to 10 and the whole
// texture is used.
int32_t YUB_MSABI quadBlendColorZ(Args a, int32_t*, const char*) {
    return drawQuad(BLENDZ, a[0].intValue, [a](RenderDevice& d) {
        devQuadDepth(d, argFloat(a, 3), argFloat(a, 4), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 5), argIntAsFloat(a, 6), 0, 0, 1, 1, argFloat(a, 7), argFloat(a, 8), argFloat(a, 9),
                     argFloat(a, 10));
    });
}

// No texture bound and no states: whatever stage 0 holds, at depth z.
int32_t queueNoMapNoTex(Args a, int wArg) {
    // The current colour is used here, although the signatures carry neither a colour nor a
    // texture number; x is therefore argument 0.
    const float* c = colour();
    // wArg is the index of w, with h right behind it. rhw is passed as 1 for both forms.
    devQuadDepth(drawDevice(), argFloat(a, 2), 1.0f, argIntAsFloat(a, 0), argIntAsFloat(a, 1), argIntAsFloat(a, wArg), argIntAsFloat(a, wArg + 1), 0, 0, 1, 1, c[0], c[1],
                 c[2], c[3]);
    return 0;
}
// These two names differ in more than their first letter: this form is (x, y, z, w, h), so w is
// argument 3.
int32_t YUB_MSABI quadBlendZNoMapNoTex5(Args a, int32_t*, const char*) { return queueNoMapNoTex(a, 3); }
// This form has rhw at argument 3, which is not read, so w is argument 4. Binding both names to
// one handler would shift the size by one argument.
int32_t YUB_MSABI quadBlendZNoMapNoTex6(Args a, int32_t*, const char*) { return queueNoMapNoTex(a, 4); }

// Rotated: (x, y) the centre, w and h half sizes.
int32_t YUB_MSABI quadRotBlendColor(Args a, int32_t*, const char*) {
    return drawQuad(BLEND, a[0].intValue, [a](RenderDevice& d) {
        // The angle is argument 5, right after the half sizes. An x of 100 with a w of 20 spans 80
        // to 120 before rotation, where quadBlendColor takes w as the full width.
        devQuadRotated(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), 0, 0, 1, 1, argFloat(a, 6), argFloat(a, 7), argFloat(a, 8),
                       argFloat(a, 9));
    });
}

// As quadRotBlendColor, with a texture rectangle of its own at arguments 6 to 9, which pushes the
// colour to 10 to 13.
int32_t YUB_MSABI quadRotBlendColorM(Args a, int32_t*, const char*) {
    return drawQuad(BLEND, a[0].intValue, [a](RenderDevice& d) {
        devQuadRotated(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), argFloat(a, 9),
                       argFloat(a, 10), argFloat(a, 11), argFloat(a, 12), argFloat(a, 13));
    });
}

int32_t YUB_MSABI quadRotBlendColorZ(Args a, int32_t*, const char*) {
    return drawQuad(BLENDZ, a[0].intValue, [a](RenderDevice& d) {
        // z and rhw lead again, as in quadZ. The angle is argument 7 and the colour 8 to 11.
        devQuadRotatedDepth(d, argFloat(a, 3), argFloat(a, 4), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 5), argIntAsFloat(a, 6), argFloat(a, 7), 0, 0, 1, 1, argFloat(a, 8),
                            argFloat(a, 9), argFloat(a, 10), argFloat(a, 11));
    });
}

// The longest list, with 16 arguments: angle 7, texture rectangle 8 to 11, colour 12 to 15.
int32_t YUB_MSABI quadRotBlendColorMZ(Args a, int32_t*, const char*) {
    return drawQuad(BLENDZ, a[0].intValue, [a](RenderDevice& d) {
        devQuadRotatedDepth(d, argFloat(a, 3), argFloat(a, 4), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 5), argIntAsFloat(a, 6), argFloat(a, 7), argFloat(a, 8), argFloat(a, 9),
                            argFloat(a, 10), argFloat(a, 11), argFloat(a, 12), argFloat(a, 13), argFloat(a, 14), argFloat(a, 15));
    });
}

// Takes four coordinate pairs, (ax, ay) to (dx, dy), at arguments 5 to 12 instead of the two that
// describe a rectangle, so the texture area need not be upright.
int32_t YUB_MSABI quadFour(Args a, int32_t*, const char*) {
    return drawQuad(NOALPHA, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        devQuadFour(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), argFloat(a, 9), argFloat(a, 10),
                    argFloat(a, 11), argFloat(a, 12), c[0], c[1], c[2], c[3]);
    });
}

// Passes two colours, the current one and the second one set by setColorQuad2 or
// setColorQuadRGBA2. hv goes through as the script gave it, with no range check here.
int32_t YUB_MSABI quadGradient(Args a, int32_t*, const char*) {
    return drawQuad(NOALPHA, a[0].intValue, [a](RenderDevice& d) {
        const float* c = colour();
        const float* s = quadColorState.second;
        devQuadGradient(d, argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), argFloat(a, 8), c[0], c[1], c[2],
                        c[3], s[0], s[1], s[2], s[3], a[9].intValue);
    });
}

// Always drawn at once, with whatever stage 0 holds, alpha test and depth off.
int32_t YUB_MSABI quadBase(Args a, int32_t*, const char*) {
    // There is no texture number, so the arguments start with x at index 0, one lower than in
    // quadPlain. The machine state is not asked.
    RenderDevice& device = drawDevice();
    apply(device, run(BASE_BEFORE));
    const float* c = colour();
    devQuad(device, argIntAsFloat(a, 0), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argFloat(a, 4), argFloat(a, 5), argFloat(a, 6), argFloat(a, 7), c[0], c[1], c[2], c[3]);
    // The flush stands before the tail so that the quad is drawn while BASE_BEFORE is still in
    // force.
    renderFlush(device);
    apply(device, run(BASE_AFTER));
    return 0;
}

// Writes all four components on each call. Values are stored as given, without clamping to 0..1.
void setColour(float* target, Args a, bool withAlpha) {
    for (int k = 0; k < 3; ++k) target[k] = a[k].floatValue;
    // The forms without alpha reset it to 1 and do not keep the old one: after setColorQuadRGBA(1,
    // 1, 1, 0.5), setColorQuad(1, 0, 0) leaves (1, 0, 0, 1).
    target[3] = withAlpha ? a[3].floatValue : 1.0f;
}

int32_t YUB_MSABI setColorQuad(Args a, int32_t*, const char*) {
    setColour(quadColorState.colour, a, false);
    return 0;
}
int32_t YUB_MSABI setColorQuadRGBA(Args a, int32_t*, const char*) {
    setColour(quadColorState.colour, a, true);
    return 0;
}
// The second colour is separate state: setting it leaves the current colour alone, and among the
// quads here only quadGradient reads it.
int32_t YUB_MSABI setColorQuad2(Args a, int32_t*, const char*) {
    setColour(quadColorState.second, a, false);
    return 0;
}
int32_t YUB_MSABI setColorQuadRGBA2(Args a, int32_t*, const char*) {
    setColour(quadColorState.second, a, true);
    return 0;
}

// The built-in effect is also selected when no hook is installed. The hook is called only with a
// slot number already in range, so it never sees a negative one. The choice lasts until another
// call changes it.
int32_t YUB_MSABI setQuadShader(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // Outside the scene's 64 slots nothing is read: the built-in 2D effect is selected.
    EffectBuffer* effect = n >= 0 && n < SCRIPT_EFFECT_SLOTS && sceneScriptEffectHook ? sceneScriptEffectHook(n) : nullptr;
    devSetQuadEffect(drawDevice(), effect);
    return 0;
}

int32_t YUB_MSABI resetQuadShader(Args, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    // Draws what is queued before the selection changes, so that earlier quads still go out with
    // the effect chosen for them.
    renderFlush(device);
    devSetQuadEffect(device, nullptr);
    return 0;
}

int32_t YUB_MSABI setQuadFlip(Args a, int32_t*, const char*) {
    // Stores the inverse of the argument: setQuadFlip(0) sets flip to 1, and any other number sets
    // it to 0.
    quadColorState.flip = a[0].intValue == 0 ? 1 : 0;
    return 0;
}

// Post effects: always their own states, drawn at once, the built-in effect selected afterwards.
template <class Constants>
int32_t postQuad(PostEffect which, int32_t textureNumber, float x, float y, float w, float h, const float* rgba,
                 Constants constants) {
    // Texture numbers arrive here already mapped by the handlers; this function passes them on as
    // they are.
    RenderDevice& device = drawDevice();
    apply(device, run(POST_BEFORE));
    EffectBuffer& effect = *postEffect(which);
    // The handler's constants must be in the effect before drawPostEffectQuad draws with it. The
    // callback runs at once, so it may hold the script's argument pointer.
    constants(effect);
    drawPostEffectQuad(effect, textureNumber, x, y, w, h, rgba);
    apply(device, run(POST_AFTER));
    return 0;
}

// The neutral colour for effects that ignore the script's current quad colour.
constexpr float WHITE[4] = {1, 1, 1, 1};

int32_t YUB_MSABI quadExposure(Args a, int32_t*, const char*) {
    // prm1 and prm2 fill the first two components of PARAM; the other two are always 0.
    return postQuad(POST_EXPOSURE, mapSecondaryTextureId(a[0].intValue), argIntAsFloat(a, 1), argIntAsFloat(a, 2), argIntAsFloat(a, 3), argIntAsFloat(a, 4), WHITE,
                    [a](EffectBuffer& e) { devBufferSetVector4f(e, "PARAM", argFloat(a, 5), argFloat(a, 6), 0, 0); });
}

// (nt, w, h, srcw, srch, rcas [, prm1, prm2]): the source size is not used.
void setSharpening(EffectBuffer& e, Args a) {
    const int32_t w = a[1].intValue, h = a[2].intValue;
    // Size and reciprocal size in one vector: 1920 by 1080 gives (1920, 1080, 0.00052083,
    // 0.00092593). The 1.0 makes the division floating point; with an integer 1 it would yield 0
    // for sizes above 1.
    const float size[4] = {float(w), float(h), float(1.0 / w), float(1.0 / h)};
    devBufferSetVector4(e, "SIZETEX", size);
    // Both constants get the destination size, so the effect is told that source and target are
    // equally large.
    devBufferSetVector4(e, "SIZEDEST", size);
    devBufferSetFloat(e, "RCAS", argFloat(a, 5));
}

// The quad starts at (0, 0) and covers w by h. Unlike quadExposure it is tinted with the current
// quad colour.
int32_t YUB_MSABI quadFSR(Args a, int32_t*, const char*) {
    return postQuad(POST_SHARPEN, mapSecondaryTextureId(a[0].intValue), 0, 0, argIntAsFloat(a, 1), argIntAsFloat(a, 2), colour(),
                    [a](EffectBuffer& e) { setSharpening(e, a); });
}

// A built-in of its own that draws as quadFSR.
int32_t YUB_MSABI quadFSRDim(Args a, int32_t* r, const char* t) { return quadFSR(a, r, t); }

int32_t YUB_MSABI quadFSRExposure(Args a, int32_t*, const char*) {
    return postQuad(POST_SHARPEN_EXPOSURE, mapSecondaryTextureId(a[0].intValue), 0, 0, argIntAsFloat(a, 1), argIntAsFloat(a, 2), colour(),
                    [a](EffectBuffer& e) {
                        setSharpening(e, a);
                        // rcas takes argument 5, so prm1 and prm2 are 6 and 7 here, one further on
                        // than in quadExposure.
                        devBufferSetVector4f(e, "PARAM", argFloat(a, 6), argFloat(a, 7), 0, 0);
                    });
}

// Draws one quad over the whole render target from two textures. Both numbers are used as the
// script gives them, without mapSecondaryTextureId: nt goes to the draw, nt2 to the effect's Next
// texture.
int32_t YUB_MSABI quadMerge8x16y(Args a, int32_t*, const char*) {
    RenderDevice& device = drawDevice();
    apply(device, run(MERGE_STATES));
    EffectBuffer& effect = *postEffect(POST_MERGE);
    devBufferSetTexture(effect, "Next", a[1].intValue);
    // Only the fraction of t counts, so a steadily growing t runs through the range again and
    // again: 3.25 and 7.25 both give 0.25.
    devBufferSetFloat(effect, "koef", mergeKoef(argFloat(a, 2)));
    // The size is asked from the device on each call, so it follows the target in use at that
    // moment.
    drawPostEffectQuad(effect, a[0].intValue, 0, 0, float(devTargetWidth(device)), float(devTargetHeight(device)),
                       WHITE);
    return 0;
}

// Each row pairs a script signature with its handler. Handlers find arguments by index alone, so
// changing the order or type of parameters in a text means changing the reads in the handler too.
// Rows with both spellings must stay alike unless they name different handlers.
const BuiltinIntRow quadIntRows[] = {
    {"int Quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadPlain},
    {"int quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadPlain},
    {"int QuadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadBlend},
    {"int quadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadBlend},
    {"int QuadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadNA},
    {"int quadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadNA},
    {"int QuadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)", quadBlendColor},
    {"int quadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)", quadBlendColor},
    {"int QuadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", quadZ},
    {"int quadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", quadZ},
    {"int QuadBlendZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", quadBlendZ},
    {"int quadBlendZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", quadBlendZ},
    {"int QuadBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float r,float g,float b,float a)",
     quadBlendColorZ},
    {"int quadBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float r,float g,float b,float a)",
     quadBlendColorZ},
    {"int QuadBlendZNoMapNoTex(int x,int y,float z,int w,int h)", quadBlendZNoMapNoTex5},
    {"int quadBlendZNoMapNoTex(int x,int y,float z,float rhw,int w,int h)", quadBlendZNoMapNoTex6},
    {"int QuadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)",
     quadRotBlendColor},
    {"int quadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)",
     quadRotBlendColor},
    {"int QuadRotBlendColorM(int nt,int x,int y,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,"
     "float g,float b,float a)",
     quadRotBlendColorM},
    {"int quadRotBlendColorM(int nt,int x,int y,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,"
     "float g,float b,float a)",
     quadRotBlendColorM},
    {"int QuadRotBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float r,float g,float b,"
     "float a)",
     quadRotBlendColorZ},
    {"int quadRotBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float r,float g,float b,"
     "float a)",
     quadRotBlendColorZ},
    {"int QuadRotBlendColorMZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float u1,float v1,float u2,"
     "float v2,float r,float g,float b,float a)",
     quadRotBlendColorMZ},
    {"int quadRotBlendColorMZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float u1,float v1,float u2,"
     "float v2,float r,float g,float b,float a)",
     quadRotBlendColorMZ},
    {"int QuadFour(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,float cx,float cy,float dx,"
     "float dy)",
     quadFour},
    {"int quadFour(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,float cx,float cy,float dx,"
     "float dy)",
     quadFour},
    {"int QuadGradient(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,int hv)", quadGradient},
    {"int quadGradient(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,int hv)", quadGradient},
    {"int quadBase(int x,int y,int w,int h,float ax,float ay,float bx,float by)", quadBase},
    {"int setColorQuad(float r,float g,float b)", setColorQuad},
    {"int setColorQuadRGBA(float r,float g,float b,float a)", setColorQuadRGBA},
    {"int setColorQuad2(float r,float g,float b)", setColorQuad2},
    {"int setColorQuadRGBA2(float r,float g,float b,float a)", setColorQuadRGBA2},
    {"int setQuadShader(int n)", setQuadShader},
    {"int resetQuadShader()", resetQuadShader},
    {"int setQuadFlip(int toggle)", setQuadFlip},
    {"int quadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", quadExposure},
    {"int QuadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", quadExposure},
    {"int quadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", quadFSR},
    {"int QuadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", quadFSR},
    {"int quadFSRDim(int nt,int w,int h,int srcw,int srch,float rcas)", quadFSRDim},
    {"int QuadFSRDim(int nt,int w,int h,int srcw,int srch,float rcas)", quadFSRDim},
    {"int quadFSRExposure(int nt,int w,int h,int srcw,int srch,float rcas,float prm1,float prm2)", quadFSRExposure},
    {"int QuadFSRExposure(int nt,int w,int h,int srcw,int srch,float rcas,float prm1,float prm2)", quadFSRExposure},
    {"int quadMerge8x16y(int nt,int nt2,float t)", quadMerge8x16y},
};

}  // namespace

// Points at the static table, so the list stays valid after the return. The null and 0 say that
// there are no float-returning quad calls.
BuiltinRowList quadBuiltinRows() { return {quadIntRows, int32_t(std::size(quadIntRows)), nullptr, 0}; }
