/*
 * Draws a set of balls as merged blobs in screen space. With the silhouette setting at 1,
 * renderQuickballs first draws a soft sprite per ball into a density target; it then sorts the
 * balls by depth and puts one quad per ball on the real target, whose shader cuts, bends and
 * lights a picture by the density found there. Balls wait in a table until a reset, and the
 * settings are shared by both passes. Quads collect in one mapped buffer that quickballFlush
 * draws, so a run of quickballAddQuad calls has to end with a flush. The effects and the buffer
 * must exist first, which quickballDrawMode sees to before it renders.
 */
#include "render/features/quickballs.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "render/main_scene_tables.h"
#include "render/pass_shared.h"
#include "render/passes/lights/lit_draw.h"
#include "scene/frame/visibility.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

QuickBall quickballTable[QUICKBALL_CAPACITY];
int32_t quickballCount = 0;
Vec3 quickballBoundsMin{0, 0, 0}, quickballBoundsMax{0, 0, 0};
QuickballSettings quickballSettings;
QuickballDrawObserver quickballDrawObserver = nullptr;

#define BALL_HEAD                                                                                               \
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tTEXTURE Snd;\n\tMATRIX PROJ;\n"           \
    "\tPSVECTOR PARAM;\n\tPSVECTOR CST;\n\tPSCONST half=0.5,0.5,0.5,0.0;\n[TECHNIQUE] Model3\n\t[PASS0]\n"      \
    "\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n"                   \
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t[SHADER]\n"                                        \
    "\t\t\ttc = coord(Tex0);\n\t\t\tdens = sample(1,tc.xy);\n\t\t\tif (dens.r < 0.1) discard;\n"                \
    "\t\t\ttap0 = tc;\n\t\t\ttap0.x = tc.x + CST.x;\n\t\t\tin0 = sample(1,tap0.xy);\n"                          \
    "\t\t\ttap1 = tc;\n\t\t\ttap1.x = tc.x - CST.x;\n\t\t\tin1 = sample(1,tap1.xy);\n"                          \
    "\t\t\ttap2 = tc;\n\t\t\ttap2.y = tc.y + CST.x;\n\t\t\tin2 = sample(1,tap2.xy);\n"                          \
    "\t\t\ttap3 = tc;\n\t\t\ttap3.y = tc.y - CST.x;\n\t\t\tin3 = sample(1,tap3.xy);\n"                          \
    "\t\t\tgrad = half;\n\t\t\tgrad.x = in0.r - in1.r;\n\t\t\tgrad.y = in2.r - in3.r;\n"                         \
    "\t\t\tbent = half;\n\t\t\tbent.x = half.x + CST.y * grad.x;\n\t\t\tbent.y = half.y + CST.y * grad.y;\n"    \
    "\t\t\tbent.xy = frac(bent.xy);\n\t\t\tcol = sample(0,bent.xy);\n\t\t\tnrm = normalise(grad);\n"            \
    "\t\t\tlit = half;\n\t\t\tlit.x = (nrm | PARAM);\n\t\t\tlit.x = max(lit.x,0.1);\n"                          \
    "\t\t\tlit.x = min(lit.x,1.0);\n"

// Ends the effect text, so it has to come last in each variant. Stage 0 is the picture and stage 1
// the density, matching sample(0) and sample(1) in BALL_HEAD.
#define BALL_STATES "\t\t\tTexture[0] Tex\n\t\t\tTexture[1] Snd\n\t\t\tTextureCoordinate[0] TexCoo0\n[END]\n"
#define BALL_BLEND "\t\t\tBlend True\n\t\t\tSrcBlend SrcAlpha\n\t\t\tDstBlend InvSrcAlpha\n"
// The colour is doubled at the end, so with white diffuse a light term of 0.5 shows the picture at
// its own brightness and higher values brighten it.
#define BALL_COLOUR                                                                                   \
    "\t\t\tOut.rgb = col.rgb * lit.xxx;\n\t\t\tOut.rgb = Out.rgb * Diffuse.rgb;\n" \
    "\t\t\tOut.rgb = Out.rgb + Out.rgb;\n"

const char* const QUICKBALL_PLAIN_EFFECT =
    BALL_HEAD BALL_COLOUR "\t\t\tOut.a = Diffuse.a;\n\t\t[RENDER_STATE]\n" BALL_STATES;
const char* const QUICKBALL_SMOKE_EFFECT =
    BALL_HEAD BALL_COLOUR "\t\t\tOut.a = col.a * Diffuse.a;\n\t\t[RENDER_STATE]\n" BALL_BLEND BALL_STATES;
// Density scales both colour and alpha here, so the blobs thin out towards their edges, where the
// smoke variant takes its alpha from the picture instead.
const char* const QUICKBALL_CLOUD_EFFECT =
    BALL_HEAD BALL_COLOUR "\t\t\tOut.rgb = Out.rgb * dens.rrr;\n\t\t\tOut.a = dens.r * Diffuse.a;\n"
                          "\t\t[RENDER_STATE]\n" BALL_BLEND BALL_STATES;

// Shared by both black effects, which differ only in how they place the vertex. Texels with alpha
// under 0.1 are dropped, so cut-out textures keep their holes in the black shape.
#define BLACK_TAIL                                                                                            \
    "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n"             \
    "\t\t\tcol = sample(0,map.xy);\n\t\t\tif (col.a < 0.1) discard;\n\t\t\tOut = black;\n\t\t[RENDER_STATE]\n" \
    "\t\t\tTexture[0] Tex\n\t\t\tTextureCoordinate[0] TexCoo0\n[END]\n"

const char* const QUICKBALL_BLACK_EFFECT =
    "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n"
    "\tPSCONST black=0.0,0.0,0.0,1.0;\n[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
    "\t\t\ttPos = iPos *4 WORLD;\n\t\t\toPos = tPos *4 VIEWPROJ;\n" BLACK_TAIL;
// Blends the positions of two morph keys by Interpolant, which blackObjects copies from the
// object's buffer, so the black shape follows the animated one.
const char* const QUICKBALL_BLACK_MORPH_EFFECT =
    "[VERTEXFORMAT]\n\tMORPH\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n"
    "\tVECTOR Interpolant;\n\tPSCONST black=0.0,0.0,0.0,1.0;\n[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
    "\t\t\ttPos = interpolate(iPos,iPos2,Interpolant,WORLD);\n\t\t\toPos = tPos *4 VIEWPROJ;\n" BLACK_TAIL;

namespace {

constexpr int32_t QUAD_BUFFER_FLAGS = 0x4000087;
constexpr int32_t DENSITY_SURFACE = 6;
constexpr int32_t DENSITY_TEXTURE = -7;  // secondary surface 6
constexpr float BOUNDS_EMPTY = 100000.0f;
// 1/1920 and, below, 1/1080: ball quads are sized relative to a 1920 by 1080 target and grow or
// shrink with the real one.
constexpr float INV_1920 = 0.00052083336f;
constexpr float INV_1080 = 0.0009259259f;

// Null until quickballCreateEffects has run and again after quickballRelease; the drawing methods
// return at once while it is null.
EffectBuffer* quadBuffer = nullptr;
EffectBuffer* quickballEffects[5] = {};  // plain, smoke, cloud, black, black morph
// Nonzero while the buffer and effects still have to be built.
uint8_t effectsPending = 1;
// Quads written to quadBuffer since the last flush; also the slot the next quad takes.
int32_t queued = 0;
// 1 from the first queued quad until quickballFlush unmaps the buffer.
int32_t mapped = 0;
// The alpha held by the vertex colours of quadBuffer; -1 makes the next ordinary alpha count as a
// change.
float lastAlpha = -1.0f;
// Table index and view depth of the balls beyond the near plane. The two arrays run in parallel,
// so the sort must swap both together.
int32_t visibleIndex[QUICKBALL_CAPACITY];
float visibleDepth[QUICKBALL_CAPACITY];
int32_t visibleCount = 0;
// Left, top and side length of the sprites drawn in the first density pass, kept for the second.
float zFightQuads[QUICKBALL_CAPACITY][3];

SceneContext& scene() { return currentScene ? *currentScene : mainScene; }

EffectBuffer* scriptEffect(int32_t k) {
    return k >= 0 && k < SCENE_REGISTERED_EFFECTS ? scene().registeredEffects[k] : nullptr;
}

// Builds the round sprite used for density: brightness is (1 - sin(t * 90 degrees)) cubed, with t
// the distance from texel (255, 255) over 255, capped at 1. The centre gives 255, halfway out
// gives 0.293 cubed * 255, stored as 6, and from the rim outwards it is 0, so the square's corners
// add nothing.
void buildFalloffTexture(RenderDevice& d) {
    const int32_t n = QUICKBALL_FALLOFF_SIZE;
    std::vector<uint8_t> texels(size_t(n) * n * 4);
    for (int32_t y = 0; y < n; ++y)
        for (int32_t x = 0; x < n; ++x) {
            const double t = std::min(std::sqrt(double((x - 255) * (x - 255) + (y - 255) * (y - 255))) / 255.0, 1.0);
            const double f = 1.0 - std::sin(t * PI / 2);
            const uint8_t v = uint8_t(std::clamp(int32_t(255.0 * f * f * f), 0, 255));
            uint8_t* p = &texels[(size_t(y) * n + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    devTextureSet(d, QUICKBALL_FALLOFF_TEXTURE, n, n, texels.data(), n, n, 0);
}

// Makes an effect on a unit mesh. A text that does not compile is logged and its message freed,
// yet the buffer is still returned, so the result is no sign of success. Black effects get their
// samplers cleared and "Tex" set again.
EffectBuffer* quickballMakeEffect(RenderDevice& d, const char* text, bool black) {
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, d);
    devBufferUnitMesh(*e);
    if (char* error = devBufferSetEffect(*e, text)) {
        devLog("volumetric ball effect did not compile");
        std::free(error);
    }
    if (black) {
        devBufferClearSamplers(*e);
        devBufferSetSampler(*e, "Tex", 1);
    }
    return e;
}

// The effect of the draw mode (null for an empty script slot).
EffectBuffer* modeEffect() {
    // Modes 0 to 2 are the built-in plain, smoke and cloud effects; negative modes name script
    // slots, so -1 is slot 0 and -5 is slot 4. Other values give a negative slot and therefore
    // null.
    const int32_t mode = quickballSettings.drawMode;
    if (mode >= 0 && mode <= 2) return quickballEffects[mode];
    return scriptEffect(-1 - mode);
}

// A ball's view point (row vector times V); false when it is not beyond the near distance.
bool quickballInFront(const RenderDevice& d, const Mat4& V, const QuickBall& b, float* vx, float* vy, float* z) {
    // The three outputs are written even when the answer is false.
    const float* m = V.m;
    const float x = b.x * m[0] + b.y * m[4] + b.z * m[8] + m[12];
    const float y = b.x * m[1] + b.y * m[5] + b.z * m[9] + m[13];
    const float zz = b.x * m[2] + b.y * m[6] + b.z * m[10] + m[14];
    const float w = b.x * m[3] + b.y * m[7] + b.z * m[11] + m[15];
    *vx = x / w;
    *vy = y / w;
    *z = zz / w;
    return *z > d.nearPlane;
}

// Takes a view point through the projection and then the screen map, giving pixel x and y plus the
// depth the quads are drawn at.
Vec3 screenOf(const RenderDevice& d, float vx, float vy, float z) {
    float q[4] = {vx, vy, z, 1.0f};
    projectStage(q, d.mainProjection);
    projectStage(q, d.screenMap);
    return {q[0], q[1], q[2]};
}

// Widens the density area by derivate times the map size on each side. The ball shader samples
// that far left, right, up and down, so without the border a pixel at the screen edge would read
// outside the drawn area. With derivate 0.0075 and a map 2000 wide, the border is 15 pixels a
// side.
void densityViewport(RenderDevice& d, const Mat4& V, float dw, float dh, float sw, float sh, float W, float H) {
    const float der = quickballSettings.derivate;
    devSetViewport(d, 0, 0, int32_t(2 * der * dw + sw), int32_t(2 * der * dh + sh));
    devSetProjection(d, int32_t(2 * der * dw + W), int32_t(2 * der * dh + H));
    devSetView(d, V);
}

// The added objects near the balls drawn black into the density map, first those without morph keys
// on the black effect, then those with them on the black morph effect.
void blackObjects(RenderDevice& d, const Mat4& V, float dw, float dh, float sw, float sh, float W, float H) {
    const float der = quickballSettings.derivate;
    // Starts past the border that densityViewport adds, so the objects line up with the balls.
    devSetViewport(d, int32_t(dw * der), int32_t(dh * der), int32_t(dw * der + sw), int32_t(dh * der + sh));
    devSetProjection(d, int32_t(W), int32_t(H));
    devSetView(d, V);
    renderState(d, 1, 1);
    renderState(d, 4, 5);
    renderState(d, 6, 0);
    SceneContext& s = scene();
    Mat4 viewProj;
    devViewProjection(d, viewProj);
    const int32_t added = sceneTableCount(s.addedCount);
    for (const bool morph : {false, true}) {
        EffectBuffer* e = morph ? quickballSettings.blackMorphEffect : quickballSettings.blackEffect;
        if (!e) continue;
        // Shared by the objects of this pass; the world matrix and the parameters below change per
        // object.
        devBufferSetMatrix(*e, "VIEWPROJ", viewProj.m);
        for (int32_t k = 0; k < added; ++k) {
            MeshObject* o = s.addedObjects[k];
            EffectBuffer* buffer = s.addedBuffers[k];
            if (!o || !buffer || s.objectFlagsA[k] != 1 || !o->zoneMark) continue;
            if ((countObjectMorphKeys(&s, k) > 0) != morph) continue;
            if (!sceneTestAddedVisible(&s, k) || !quickballObjectNearBalls(k)) continue;
            devBufferSetMatrix(*e, "WORLD", o->worldMatrix.m);
            devBufferSetVector4(*e, "VSParams", &o->vsParams.x);
            devBufferSetVector4(*e, "PSParams", &o->psParams.x);
            if (morph) devBufferSetFloat(*e, "Interpolant", buffer->interpolant);
            devSetDrawEffect(d, e);
            devSetGeometry(d, buffer);
            devDrawBuffer(d);
            devSetDrawEffect(d, nullptr);
        }
    }
}

void quadBufferAlpha(float alpha) {
    // A NaN alpha counts as the one already written.
    if (alpha == lastAlpha || std::isnan(alpha) || !quadBuffer) return;
    // quickballFlush shrinks the count to the quads it drew, so the full count is put back before
    // every vertex is written.
    quadBuffer->vertexCount = 4 * QUICKBALL_QUADS;
    devBufferMap(*quadBuffer);
    for (int32_t i = 0; i < 4 * QUICKBALL_QUADS; ++i) devBufferSetColourA(*quadBuffer, i, 1, 1, 1, alpha);
    devBufferUnmap(*quadBuffer);
    lastAlpha = alpha;
}

}  // namespace

// Returns 0 when stored, not an index, and -1 when the table is full. The bounds grow around the
// ball's centre only; its radius is not included.
int32_t quickballAdd(float x, float y, float z, float radius) {
    if (quickballCount >= QUICKBALL_CAPACITY) return -1;
    quickballTable[quickballCount++] = {x, y, z, radius};
    Vec3& lo = quickballBoundsMin;
    Vec3& hi = quickballBoundsMax;
    lo = {std::min(lo.x, x), std::min(lo.y, y), std::min(lo.z, z)};
    hi = {std::max(hi.x, x), std::max(hi.y, y), std::max(hi.z, z)};
    return 0;
}

int32_t quickballAddV(const Vec3& p, float radius) { return quickballAdd(p.x, p.y, p.z, radius); }

// Leaves the bounds as they are, so balls added this way have no say in quickballObjectNearBalls.
bool quickballAppendParticle(const Vec3& p, float radius) {
    if (quickballCount >= QUICKBALL_CAPACITY) return false;
    quickballTable[quickballCount++] = {p.x, p.y, p.z, radius};
    return true;
}

void quickballReset() {
    quickballCount = 0;
    quickballSettings.derivate = 0.0075f;
    quickballSettings.mapping = 0.35f;
    quickballSettings.param = 0.0f;
    // The box starts inside out so that the first ball sets both corners: a ball at x = 5 gives
    // min(100000, 5) = 5 and max(-100000, 5) = 5. While no ball has been added,
    // quickballObjectNearBalls finds nothing near.
    quickballBoundsMin = {BOUNDS_EMPTY, BOUNDS_EMPTY, BOUNDS_EMPTY};
    quickballBoundsMax = {-BOUNDS_EMPTY, -BOUNDS_EMPTY, -BOUNDS_EMPTY};
}

// Empties the table like quickballReset but keeps the bounds, and takes param from the caller.
void quickballResetAndMore(float value) {
    quickballCount = 0;
    quickballSettings.derivate = 0.0075f;
    quickballSettings.mapping = 0.35f;
    quickballSettings.param = value;
}

void quickballSetup(float derivate, float mapping) {
    quickballSettings.derivate = derivate;
    quickballSettings.mapping = mapping;
    quickballSettings.param = 0.0f;
}

void quickballSetupAndMore(float derivate, float mapping, float param) {
    quickballSettings.derivate = derivate;
    quickballSettings.mapping = mapping;
    quickballSettings.param = param;
}

// A negative number or an empty script slot selects the built-in black effect.
void quickballSetShaderBlack(int32_t shd) {
    EffectBuffer* e = shd >= 0 ? scriptEffect(shd) : nullptr;
    quickballSettings.blackEffect = e ? e : quickballEffects[3];
}

void quickballSetShaderBlackMorph(int32_t shd) {
    EffectBuffer* e = shd >= 0 ? scriptEffect(shd) : nullptr;
    quickballSettings.blackMorphEffect = e ? e : quickballEffects[4];
}

// Builds everything on the first call and after quickballRelease; otherwise it only rebuilds the
// falloff texture if that has gone, which makes it cheap enough to call before each draw.
void quickballCreateEffects() {
    RenderDevice& d = drawDevice();
    if (effectsPending) {
        // The new buffer has no colours yet, so the next quadBufferAlpha must write them.
        lastAlpha = -1.0f;
        buildFalloffTexture(d);
        queued = 0;
        quadBuffer = constructEffectBuffer(new EffectBuffer);
        devBufferAttach(*quadBuffer, d);
        quadBuffer->formatFlags = QUAD_BUFFER_FLAGS;
        devBufferAlloc(*quadBuffer, 4 * QUICKBALL_QUADS, 6 * QUICKBALL_QUADS);
        devBufferMapIndices(*quadBuffer);
        // Two triangles per quad share corners 0 and 2; quad 3 uses triangles 6 and 7 on vertices
        // 12 to 15. The indices are written just this once, and a flush draws as many of them as
        // it has quads.
        for (int32_t q = 0; q < QUICKBALL_QUADS; ++q) {
            devBufferSetTriangle(*quadBuffer, 2 * q, 4 * q, 4 * q + 1, 4 * q + 2);
            devBufferSetTriangle(*quadBuffer, 2 * q + 1, 4 * q, 4 * q + 2, 4 * q + 3);
        }
        devBufferUnmapIndices(*quadBuffer);
        const char* texts[5] = {QUICKBALL_PLAIN_EFFECT, QUICKBALL_SMOKE_EFFECT, QUICKBALL_CLOUD_EFFECT,
                                QUICKBALL_BLACK_EFFECT, QUICKBALL_BLACK_MORPH_EFFECT};
        for (int32_t i = 0; i < 5; ++i) quickballEffects[i] = quickballMakeEffect(d, texts[i], i >= 3);
        effectsPending = 0;
    } else if (!devTextureExists(d, QUICKBALL_FALLOFF_TEXTURE)) {
        buildFalloffTexture(d);
    }
    quickballSettings.blackEffect = quickballEffects[3];
    quickballSettings.blackMorphEffect = quickballEffects[4];
}

// Tests the box of ball centres against a cube of the object's bounding radius around its world
// position, taken from the matrix translation. Boxes that merely touch count as near; a bad index
// or an empty entry does not.
bool quickballObjectNearBalls(int32_t k) {
    SceneContext& s = scene();
    if (k < 0 || k >= sceneTableCount(s.addedCount) || !s.addedObjects[k]) return false;
    const MeshObject& o = *s.addedObjects[k];
    const Vec3 c{o.worldMatrix.m[12], o.worldMatrix.m[13], o.worldMatrix.m[14]};
    const float r = o.boundingRadius;
    const Vec3& lo = quickballBoundsMin;
    const Vec3& hi = quickballBoundsMax;
    return !(lo.x > c.x + r || lo.y > c.y + r || lo.z > c.z + r || hi.x < c.x - r || hi.y < c.y - r || hi.z < c.z - r);
}

// Sorts the visible balls by rising depth, nearest first, over the inclusive range lo..hi. The
// lower part is handled by recursion and the upper part by the loop. Depths 5, 3, 8 split around
// 5: 5 and 3 swap, j ends at 0, and the loop goes on with 5, 8.
void quickballSortByDepth(int32_t lo, int32_t hi) {
    while (lo < hi) {
        // Hoare partition around the first element's depth.
        const float pivot = visibleDepth[lo];
        // Both start one step outside the range because each scan moves before it compares. The
        // pivot comes from the first element, which keeps j below hi at the end, so each round
        // shrinks the range.
        int32_t i = lo - 1, j = hi + 1;
        for (;;) {
            do ++i; while (visibleDepth[i] < pivot);
            do --j; while (visibleDepth[j] > pivot);
            if (i >= j) break;
            std::swap(visibleDepth[i], visibleDepth[j]);
            std::swap(visibleIndex[i], visibleIndex[j]);
        }
        quickballSortByDepth(lo, j);
        lo = j + 1;
    }
}

const int32_t* quickballVisibleIndices() { return visibleIndex; }
const float* quickballVisibleDepths() { return visibleDepth; }
int32_t quickballVisibleCount() { return visibleCount; }
const EffectBuffer* quickballQuadBuffer() { return quadBuffer; }
float quickballLastAlpha() { return lastAlpha; }

// Queues one ball's quad, given in screen pixels, unless it lies wholly outside the clip rectangle
// or has a negative depth. A full buffer is flushed first, which is why the light is passed in.
void quickballAddQuad(const Vec3& light, float sw, float sh, float dw, float dh, float z, float left, float top,
                      float width, float height) {
    if (!quadBuffer) return;
    RenderDevice& d = drawDevice();
    const int32_t* clip = d.clipRect;
    if (!(left + width >= float(clip[0]) && top + height >= float(clip[1]) && left <= float(clip[2]) &&
          top <= float(clip[3])))
        return;
    if (z < 0) return;
    if (queued == QUICKBALL_QUADS) quickballFlush(light);
    // The buffer is mapped only once a quad really needs it and stays mapped for the following
    // ones.
    if (queued == 0) {
        mapped = 1;
        devBufferMap(*quadBuffer);
    }
    const int32_t q = queued;
    // The translation of the screen map is the screen centre; vertex positions are measured from
    // it, while the texture coordinates use the plain pixel position.
    const float cx = d.screenMap.m[12], cy = d.screenMap.m[13];
    const float x0 = left - cx, y0 = top - cy;
    const float der = quickballSettings.derivate;
    // Maps a screen pixel to the part of the density map that was drawn: the fraction across the
    // screen, times the share of the map in use, plus the border. With cx 960, sw 960, dw 1920 and
    // derivate 0.0075, pixel 960 gives 0.5 * 0.5 + 0.0075 = 0.2575.
    auto u = [&](float x) { return x / (2 * cx) * sw / dw + der; };
    auto v = [&](float y) { return y / (2 * cy) * sh / dh + der; };
    const float corners[4][4] = {{x0, y0, u(left), v(top)},
                                 {x0 + width, y0, u(left + width), v(top)},
                                 {x0 + width, y0 + height, u(left + width), v(top + height)},
                                 {x0, y0 + height, u(left), v(top + height)}};
    // With the diffuse setting on, red and green carry the position within the quad, so an effect
    // can tell where in the ball a pixel lies.
    const float diffuse[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t k = 0; k < 4; ++k) {
        devBufferSetPosition(*quadBuffer, 4 * q + k, corners[k][0], corners[k][1], z);
        devBufferSetUv(*quadBuffer, 4 * q + k, corners[k][2], corners[k][3]);
        if (quickballSettings.diffuse)
            devBufferSetColourA(*quadBuffer, 4 * q + k, diffuse[k][0], diffuse[k][1], 1, lastAlpha);
    }
    ++queued;
}

// Draws the queued quads with the effect of the current mode and empties the queue, even when that
// effect is null and nothing is drawn. The buffer is unmapped before the draw.
void quickballFlush(const Vec3& light) {
    if (!quadBuffer) return;
    RenderDevice& d = drawDevice();
    quadBuffer->vertexCount = 4 * queued;
    quadBuffer->indexCount = 6 * queued;
    if (mapped) devBufferUnmap(*quadBuffer);
    mapped = 0;
    EffectBuffer* e = modeEffect();
    Vec3 param = light;
    // The built-in effects compare the light with a normal in view space, so its direction is
    // turned by the camera's rotation, without the translation. Script effects receive the light
    // as the caller gave it.
    if (quickballSettings.drawMode >= 0 && quickballSettings.drawMode <= 2) {
        const float* m = d.cameraView.m;
        param = {light.x * m[0] + light.y * m[4] + light.z * m[8], light.x * m[1] + light.y * m[5] + light.z * m[9],
                 light.x * m[2] + light.y * m[6] + light.z * m[10]};
    }
    if (quickballDrawObserver) quickballDrawObserver(queued);
    if (e) {
        devBufferSetVector(*e, "PARAM", param);
        devSetDrawEffect(d, e);
        devSetGeometry(d, quadBuffer);
        devDrawBuffer(d);
        devSetDrawEffect(d, nullptr);
    }
    queued = 0;
}

void renderQuickballs(int32_t nt, float alpha, const Vec3& light) {
    if (!quadBuffer) return;
    RenderDevice& d = drawDevice();
    const QuickballSettings& q = quickballSettings;
    // A copy, so the density pass and the final pass place the balls with the same view.
    const Mat4 V = viewMatrix;
    quadBufferAlpha(alpha);

    const bool back = currentTargetCode == TARGET_BACK_BUFFER;
    float W, H, f;
    if (back) {
        W = float(viewWidth);
        H = float(viewHeight);
        // f is the density map's size relative to the view. On a 1920 by 1080 back buffer with
        // scale 2, f is 0.5, the density area is 960 by 540, k is 3.5 and sx and sy are about 3.5
        // too.
        f = 1.0f / q.scale;
    } else if (secondaryTargetActive == 0) {
        W = float(devTargetWidth(d));
        H = float(devTargetHeight(d));
        f = 1.0f;
    } else {
        W = float(viewWidth);
        H = float(viewHeight);
        const int32_t side = d.secondarySize[DENSITY_SURFACE] > 0 ? d.secondarySize[DENSITY_SURFACE]
                                                                  : d.secondaryWidth[DENSITY_SURFACE];
        f = 1.0f / (float(side) * q.scale / float(d.secondaryWidth[DENSITY_SURFACE]));
    }
    const float sw = std::trunc(W * f), sh = std::trunc(H * f), k = 7.0f * f;
    // Read before the density target is selected, since the device reports the size of the current
    // target.
    const float Tw = back ? float(viewWidth) : float(devTargetWidth(d));
    const float Th = back ? float(viewHeight) : float(devTargetHeight(d));
    const float sx = Tw * k * INV_1920, sy = Th * k * INV_1080;

    visibleCount = 0;
    float Dw = float(d.defaultSecondarySize), Dh = float(d.defaultSecondarySize);
    const int32_t balls = std::clamp(quickballCount, 0, QUICKBALL_CAPACITY);
    // Otherwise the density target is not redrawn and only the list of visible balls is gathered.
    if (q.silhouette == 1) {
        renderState(d, 9, DENSITY_TARGET);
        renderState(d, 8, 36);
        Dw = float(devTargetWidth(d));
        Dh = float(devTargetHeight(d));
        densityViewport(d, V, Dw, Dh, sw, sh, W, H);
        renderState(d, 1, 1);
        devClearAll(d);
        devSetWorldIdentity(d);
        if (q.zFight == 1) blackObjects(d, V, Dw, Dh, sw, sh, W, H);
        // Set again because blackObjects moves the viewport and changes the projection.
        densityViewport(d, V, Dw, Dh, sw, sh, W, H);
        renderState(d, 1, 1);
        renderState(d, 1, 17);
        renderState(d, 4, 5);
        renderState(d, 6, 18);
        devBindStage0(d, q.sprite < 0 ? QUICKBALL_FALLOFF_TEXTURE : q.sprite);
        renderState(d, 21, 264);
        renderState(d, 21, 16);
        // Grows at most once per visible ball, so it stays within zFightQuads.
        int32_t remembered = 0;
        for (int32_t i = 0; i < balls; ++i) {
            const QuickBall& b = quickballTable[i];
            float vx, vy, z;
            if (!quickballInFront(d, V, b, &vx, &vy, &z)) continue;
            visibleIndex[visibleCount] = i;
            visibleDepth[visibleCount++] = z;
            const Vec3 s = screenOf(d, vx, vy, z);
            const float r = b.radius * d.focal * k / z;
            // The density goes in twice: here at the ball's own depth into the first colour, and
            // after the loop at the same places into the third. The built-in effects read only
            // red, the first.
            if (q.zFight == 1) {
                devQuadDepth(d, s.z, 1.0f, s.x - r, s.y - r, 2 * r, 2 * r, 0, 0, 1, 1, q.lum, 0, 0, q.addFactor);
                zFightQuads[remembered][0] = s.x - r;
                zFightQuads[remembered][1] = s.y - r;
                zFightQuads[remembered++][2] = 2 * r;
            } else {
                devQuad(d, s.x - r, s.y - r, 2 * r, 2 * r, 0, 0, 1, 1, q.lum, q.lum, q.lum, q.addFactor);
            }
        }
        if (q.zFight == 1) {
            renderState(d, 1, 0);
            for (int32_t i = 0; i < remembered; ++i)
                devQuad(d, zFightQuads[i][0], zFightQuads[i][1], zFightQuads[i][2], zFightQuads[i][2], 0, 0, 1, 1, 0,
                        0, q.lum, q.addFactor);
        }
        // The batched sprites belong to the density target, so they have to go out before the
        // target is switched back.
        devFlushBatches(d);
    } else {
        for (int32_t i = 0; i < balls; ++i) {
            float vx, vy, z;
            if (!quickballInFront(d, V, quickballTable[i], &vx, &vy, &z)) continue;
            visibleIndex[visibleCount] = i;
            visibleDepth[visibleCount++] = z;
        }
    }

    renderState(d, 4, 5);
    renderState(d, 9, currentTargetCode);
    renderState(d, 8, secondaryTargetActive == 1 ? 36 : 37);
    renderState(d, 1, 1);
    if (back) devSetViewport(d, 0, 0, viewWidth, viewHeight);
    else devSetViewport(d, 0, 0, devTargetWidth(d), devTargetHeight(d));
    devSetProjection(d, viewWidth, viewHeight);
    devSetView(d, V);
    renderState(d, 1, 1);
    renderState(d, 6, 1);
    if (visibleCount > 1) quickballSortByDepth(0, visibleCount - 1);
    // Numbers from 0 up are scene textures and get the scene's base added; negative codes are
    // passed on unchanged.
    devBindStage0(d, nt >= 0 ? nt + d.sceneTextureBase : nt);
    devBindStage1(d, DENSITY_TEXTURE);
    // Set before any quad is queued, because quickballAddQuad may flush in the middle of the loop.
    // The textures come from the two stages just bound, and the matrix from the projection set
    // above.
    if (EffectBuffer* e = modeEffect()) {
        devBufferSetVector4f(*e, "CST", q.derivate, q.mapping, q.param, 0.0f);
        devBufferSetTexture(*e, "Tex", d.stageSlots[0]);
        devBufferSetTexture(*e, "Snd", d.stageSlots[1]);
        devBufferSetMatrix(*e, "PROJ", d.projection2d.m);
    }
    for (int32_t i = 0; i < visibleCount; ++i) {
        const QuickBall& b = quickballTable[visibleIndex[i]];
        float vx, vy, z;
        if (!quickballInFront(d, V, b, &vx, &vy, &z)) continue;
        const Vec3 s = screenOf(d, vx, vy, z);
        const float rx = b.radius * d.focal * sx / z, ry = b.radius * d.focal * sy / z;
        quickballAddQuad(light, sw, sh, Dw, Dh, s.z, s.x - rx, s.y - ry, 2 * rx, 2 * ry);
    }
    // Draws what is left and unmaps the buffer.
    quickballFlush(light);
    renderState(d, 6, 0);
    renderState(d, 1, 1);
}

// The mode is stored first because both the parameter setup and the flush look the effect up from
// it; it stays set after the draw.
int32_t quickballDrawMode(int32_t mode, int32_t nt, const Vec3& light, float alpha) {
    quickballSettings.drawMode = mode;
    quickballCreateEffects();
    renderQuickballs(nt, alpha, light);
    return 0;
}

// Answers -1 for a slot number out of range and 0 without drawing for an empty slot. Slot 4
// becomes mode -5, which modeEffect turns back into 4.
int32_t quickballOwnerDraw(int32_t nt, const Vec3& light, float alpha, int32_t shader) {
    if (shader < 0 || shader >= SCENE_REGISTERED_EFFECTS) return -1;
    if (!scriptEffect(shader)) return 0;
    return quickballDrawMode(-1 - shader, nt, light, alpha);
}

void quickballRunStart() {
    quickballSettings.lum = 0.15f;
    quickballSettings.addFactor = 1.0f;
    // Without a device there is nothing to build on yet; the first draw builds.
    if (devGraphicsReady(drawDevice())) quickballCreateEffects();
}

// Clears the device's pointers to the effects and the buffer before handing them to the deferred
// release, so the device does not go on using them. The owner is read first, while quadBuffer
// still exists. Setting effectsPending makes the next quickballCreateEffects build everything
// anew; the balls in the table stay.
void quickballRelease() {
    RenderDevice* owner = quadBuffer ? quadBuffer->device : nullptr;
    for (EffectBuffer*& e : quickballEffects) {
        if (owner && owner->drawEffect == e) owner->drawEffect = nullptr;
        devDeferRelease(e);
        e = nullptr;
    }
    if (owner && owner->geometryBuffer == quadBuffer) owner->geometryBuffer = nullptr;
    devDeferRelease(quadBuffer);
    quadBuffer = nullptr;
    quickballSettings.blackEffect = quickballSettings.blackMorphEffect = nullptr;
    effectsPending = 1;
    queued = mapped = 0;
}
