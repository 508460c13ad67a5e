// Constants of script-created effects set from the device's matrices and the engine's vectors (names
// matched exactly, as the effect declares them), script effects put in place of built-in ones and
// taken out again, and the rebuild of the built-in set.

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_handlers.h"

#include "device/buffers/effect_buffer.h"
#include "device/effects/compiled_effect.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <iterator>

namespace {

using Args = ScriptVariable*;

// The effect of the slot and the constant's name, or false (the row then answers -1).
struct Target {
    // Null when there is no current scene, the slot number is outside 0 to 63 or the slot is
    // empty, so a row must test the target before it dereferences this.
    EffectBuffer* effect = nullptr;
    const char* name = nullptr;
    // An effect whose compile failed stays in its slot and passes this test; the setters then skip
    // it and the row still answers 0, not -1.
    explicit operator bool() const { return effect && name; }
};

// The name is borrowed from the script variable, not copied, so a Target is only good for the
// length of the call. A name argument that is not text gives null and fails the row.
Target targetOf(const ScriptVariable& slot, const ScriptVariable& name) {
    Target t;
    t.effect = scriptEffectAt(currentScene, slot.intValue);
    t.name = name.kind == VAR_TEXT ? name.text : nullptr;
    return t;
}

// Matrices come from the device the effect is attached to; the draw device stands in only for an
// effect with none.
RenderDevice& deviceOf(const EffectBuffer& effect) { return effect.device ? *effect.device : drawDevice(); }

void setMatrix(const Target& t, const Mat4& m) {
    // Without a compiled form there is no parameter to look up, so the call does nothing.
    if (t.effect->compiledEffect) devFxSetMatrix(devFxFindParam(t.effect->compiledEffect, t.name), m.m);
}

// Constants are set as four floats; w is always 0 here, so an effect must not count on it being 1.
void setVector(const Target& t, float x, float y, float z) {
    const float v[4] = {x, y, z, 0.0f};
    if (t.effect->compiledEffect) devFxSetVector(devFxFindParam(t.effect->compiledEffect, t.name), v);
}

// The argument order is kept, and matrix products do not commute: callers pass the transform
// applied first as a.
Mat4 product(const Mat4& a, const Mat4& b) {
    Mat4 out;
    mat4Multiply(out, a, b);
    return out;
}

Mat4 inverse(const Mat4& m) {
    Mat4 out;
    mat4Inverse(out, m);
    return out;
}

// A row setting a matrix the device gives.
template <Mat4 (*Value)(const RenderDevice&)>
int32_t YUB_MSABI matrixRow(Args a, int32_t*, const char*) {
    // Value is a template argument, so each table entry gets its own plain function with the
    // signature the rows need.
    const Target t = targetOf(a[0], a[1]);
    if (!t) return -1;
    setMatrix(t, Value(deviceOf(*t.effect)));
    return 0;
}

// Reads cameraView, whereas the products below use view. They are separate fields, so this matrix
// matches the view part of a product only while the two are equal.
Mat4 viewOf(const RenderDevice& d) { return d.cameraView; }
Mat4 viewportOf(const RenderDevice& d) { return d.screenMap; }
Mat4 viewProjOf(const RenderDevice& d) { return product(d.view, d.projection); }
Mat4 worldOf(const RenderDevice& d) { return d.world; }
// World, then view, then projection, grouped from the left.
Mat4 worldViewProjOf(const RenderDevice& d) { return product(product(d.world, d.view), d.projection); }
Mat4 inverseViewOf(const RenderDevice& d) { return inverse(d.cameraView); }
// Inverts the finished product, so it undoes exactly what viewProjOf gives for the same device
// state.
Mat4 inverseViewProjOf(const RenderDevice& d) { return inverse(viewProjOf(d)); }
Mat4 orthoOf(const RenderDevice& d) { return d.projection2d; }

// The effect keeps its own copy of the product, as the device's setter does.
int32_t YUB_MSABI setViewProj(Args a, int32_t*, const char*) {
    const Target t = targetOf(a[0], a[1]);
    if (!t) return -1;
    const Mat4 m = viewProjOf(deviceOf(*t.effect));
    // This copy is what sets the row apart from setViewProjTex, which sends the same matrix but
    // leaves effect->viewProj alone. It is made even when the effect has no compiled form.
    std::copy(std::begin(m.m), std::end(m.m), t.effect->viewProj);
    setMatrix(t, m);
    return 0;
}

int32_t YUB_MSABI setAspect(Args a, int32_t*, const char*) {
    const Target t = targetOf(a[0], a[1]);
    if (!t) return -1;
    const RenderDevice& d = deviceOf(*t.effect);
    const int32_t w = devTargetWidth(d), h = devTargetHeight(d);
    // The view's share of the render target, with the effect clock as z. A 960 by 540 view on a
    // 1920 by 1080 target gives 0.5, 0.5; a target size of zero or less gives 0 instead of a
    // division by zero.
    const Vec3 s{w > 0 ? float(viewWidth) / float(w) : 0.0f, h > 0 ? float(viewHeight) / float(h) : 0.0f, effectClock};
    // The effect gets half the share with y negated: 0.5, 0.5 becomes 0.25, -0.25.
    setVector(t, s.x * 0.5f, s.y * -0.5f, s.z);
    // The scene keeps the unhalved, unflipped values, so they differ from what the effect
    // received.
    currentScene->aspectVector = s;
    return 0;
}

int32_t YUB_MSABI drawRenderSetMulti(Args a, int32_t*, const char*) {
    const Target t = targetOf(a[0], a[1]);
    if (!t) return -1;
    setVector(t, multiVector.x, multiVector.y, multiVector.z);
    return 0;
}

int32_t YUB_MSABI drawRenderSetExteriorMulti(Args a, int32_t*, const char*) {
    const Target t = targetOf(a[0], a[1]);
    if (!t) return -1;
    // Taken from the current scene's own vector, unlike drawRenderSetMulti, which reads the one
    // outside the scene.
    const float* m = currentScene->multiVector;
    setVector(t, m[0], m[1], m[2]);
    return 0;
}

int32_t YUB_MSABI drawRenderSetRef(Args a, int32_t*, const char*) {
    // The name is the third argument here; the second picks the matrix.
    const Target t = targetOf(a[0], a[2]);
    if (!t) return -1;
    const int32_t n = a[1].intValue;
    // Any negative number means the shadow matrix and 0 to 3 a face map. Above 3 nothing is set,
    // yet the row answers 0.
    if (n < 0)
        setMatrix(t, currentScene->shadowViewProj);
    else if (n <= 3)
        setMatrix(t, currentScene->faceMapViewProj[n]);
    return 0;
}

// Guards the index into the scene's per-reference arrays, so it must come before any use of ref.
bool refInRange(int32_t ref) { return ref >= 0 && ref < BUILTIN_EFFECT_REFS; }

int32_t YUB_MSABI setShaderReference(Args a, int32_t*, const char*) {
    const int32_t ref = a[0].intValue, shd = a[1].intValue;
    SceneContext* s = currentScene;
    EffectBuffer* effect = scriptEffectAt(s, shd);
    if (!refInRange(ref) || !effect) return -1;
    if (!s->builtinEffectRefs[ref]) return 0;  // a reference the built-in set does not use
    effectsReplaceSlot(s, ref, effect);
    // The slot number is recorded, not the pointer; freeing that slot later finds the number here
    // and turns it back to -1.
    s->effectReplacements[ref] = shd;
    return 0;
}

int32_t YUB_MSABI restoreShaderReference(Args a, int32_t*, const char*) {
    const int32_t ref = a[0].intValue;
    if (!refInRange(ref)) return -1;
    effectsRestoreSlot(currentScene, ref);
    return 0;
}

int32_t YUB_MSABI resetShaders(Args a, int32_t*, const char*) {
    // Acts on the main scene whichever scene is current, unlike the other rows here.
    effectsResetShaders(&mainScene, a[0].intValue);
    return 0;
}

int32_t YUB_MSABI sameShaderForLOD(Args a, int32_t*, const char*) {
    // Any nonzero argument is stored as 1.
    currentScene->sameShaderForLod = a[0].intValue != 0 ? 1 : 0;
    return 0;
}

// Each declaration's parameter order must match the a[] indexes its function reads, since the
// functions take their arguments by position.
const BuiltinIntRow effectConstantIntRows[] = {
    {"int setView(int n,char *_name)", matrixRow<viewOf>},
    {"int setViewport(int n,char *_name)", matrixRow<viewportOf>},
    {"int setViewProj(int n,char *_name)", setViewProj},
    {"int setViewProjTex(int n,char *_name)", matrixRow<viewProjOf>},
    {"int setWorld(int n,char *_name)", matrixRow<worldOf>},
    {"int setWorldViewProj(int n,char *_name)", matrixRow<worldViewProjOf>},
    {"int setInverseView(int n,char *_name)", matrixRow<inverseViewOf>},
    {"int setInverseViewProj(int n,char *_name)", matrixRow<inverseViewProjOf>},
    {"int setOrthoProj(int n,char *_name)", matrixRow<orthoOf>},
    {"int setAspect(int n,char *_name)", setAspect},
    {"int drawRenderSetMulti(int ns,char * str)", drawRenderSetMulti},
    {"int drawRenderSetExteriorMulti(int ns,char * name)", drawRenderSetExteriorMulti},
    {"int drawRenderSetRef(int ns,int n,char * str)", drawRenderSetRef},
    {"int setShaderReference(int ref,int shd)", setShaderReference},
    {"int restoreShaderReference(int ref)", restoreShaderReference},
    {"int resetShaders(int onoff)", resetShaders},
    {"int sameShaderForLOD(int onoff)", sameShaderForLOD},
};

}  // namespace

BuiltinRowList effectConstantBuiltinRows() { return {effectConstantIntRows, int32_t(std::size(effectConstantIntRows)), nullptr, 0}; }
