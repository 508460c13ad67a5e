// The effect draws: a lit bubble, a waving smoke strip, an expanding shock-wave ring and textured
// ribbons along a script polyline. Each kind builds its geometry and effect on its first call and
// keeps them for the program; a call only sets the constants and draws.

#include "builtins/simulation/volumes/effect_draws.h"

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/scene_access.h"
#include "builtins/scene/textures/image_slots.h"
#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "host/main_program.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/frame_drive.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

// Draws four ready-made effects at the moment a script calls them. A call checks its arguments,
// fetches its entry of the shared kind table, sets the constants of that entry's effect and hands
// it with a world matrix to one common draw routine. Bubble, smoke and shock wave keep fixed
// meshes that their effects reshape from Scale, while the ribbon rewrites its vertices on each
// call and keeps its indices. Releasing the table nulls its pointers, which lets a later call
// build again.
#define FX_HEAD                                                                                            \
    "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n[DEFINES]\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n\tVECTOR Scale;\n" \
    "\tPSVECTOR Color;\n\tPSVECTOR Ambient;\n\tTEXTURE Env;\n"
// Goes after the shader section and leaves the render-state section open, so the smoke and
// shock-wave texts can add ZBufferWrite False behind it.
#define FX_STATES                                                                                       \
    "\t\t[RENDER_STATE]\n\t\t\tShadeMode Smooth\n\t\t\tBlend True\n\t\t\tSrcBlend SrcAlpha\n"          \
    "\t\t\tDstBlend InvSrcAlpha\n\t\t\tZBuffer True\n\t\t\tTexture[0] Env\n\t\t\tTextureCoordinate[0] TexCoo0\n" \
    "\t\t\tMip[0] Linear\n\t\t\tMin[0] Linear\n\t\t\tMag[0] Linear\n"

// The head ends inside [DEFINES], so the bubble's own matrix and constants can follow directly.
// The texture lookup depends on the turned normal alone, as (0.5 - 0.5x, 0.5 + 0.5y): a normal
// along z reads the centre (0.5, 0.5), and x = 1 reads the edge u = 0.
const char* const FX_BUBBLE_EFFECT =
    FX_HEAD "\tMATRIX MATLIGHT;\n\tVECTOR Light;\n\tCONST zero=0.0,0.0,0.0,0.0;\n\tCONST one=1.0,1.0,1.0,1.0;\n"
            "\tCONST med=0.5,0.3,0.0,0.0;\n\tPSCONST psone=0.2,0.2,0.8,1.0;\n"
            "[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
            "\t\t\tsPos = iPos;\n\t\t\tsPos.xyz = iPos.xyz * Scale.xyz;\n\t\t\ttPos = sPos *4 WORLD;\n"
            "\t\t\toPos = tPos *4 VIEWPROJ;\n\t\t\tN = iNorm *3 MATLIGHT;\n\t\t\tN = normalise(N);\n"
            "\t\t[DIFFUSE]\n\t\t\tlit = one;\n\t\t\tlit.x = (N | Light);\n\t\t\tlit.x = zero.x - lit.x;\n"
            "\t\t\tlit.x = max(lit.x,0.0);\n\t\t\tlit.y = lit.x;\n\t\t\tlit.z = lit.x;\n\t\t\toDiffuse = lit;\n"
            "\t\t[MAPPING0]\n\t\t\toTexture0.x = med.x - med.x * N.x;\n\t\t\toTexture0.y = med.x + med.x * N.y;\n"
            "\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n\t\t\tcol = sample(0,map.xy);\n"
            "\t\t\tcol.rgb = col.rgb + Diffuse.rgb;\n\t\t\tcol.rgb = col.rgb * Color.rgb;\n"
            "\t\t\tOut.rgb = max(col.rgb,Ambient.rgb);\n\t\t\tOut.a = Color.a;\n" FX_STATES "[END]\n";

// Scale is not a plain size here: y sizes the strip in both directions, x sets the sway to 0.6 *
// x, and z is the phase, which also scrolls the texture by 0.07 * z. The third texture coordinate
// carries the unscrolled v, so the fade 1 - v stays fixed to the strip and reaches 0 at its y = 0
// end while the image moves.
const char* const FX_SMOKE_EFFECT =
    FX_HEAD "[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
            "\t\t\tsPos = iPos;\n\t\t\tsPos.xy = iPos.xy * Scale.yy;\n"
            "\t\t\tsPos.x = sPos.x + 0.6 * Scale.x * sin(Scale.z + sPos.y);\n"
            "\t\t\ttPos = sPos *4 WORLD;\n\t\t\toPos = tPos *4 VIEWPROJ;\n"
            "\t\t[MAPPING0]\n\t\t\toTexture0.x = iTexture0.x;\n\t\t\toTexture0.y = iTexture0.y + 0.07 * Scale.z;\n"
            "\t\t\toTexture0.z = iTexture0.y;\n"
            "\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n\t\t\tcol = sample(0,map.xy);\n"
            "\t\t\tcol.rgb = col.rgb * Color.rgb;\n\t\t\ts = col;\n\t\t\ts.x = norm(col.rgb);\n"
            "\t\t\ts.x = s.x * (1.0 - map.z);\n\t\t\tOut.rgb = max(col.rgb,Ambient.rgb);\n"
            "\t\t\tOut.a = Color.a * s.x;\n" FX_STATES "\t\t\tZBufferWrite False\n[END]\n";

const char* const FX_SHOCK_WAVE_EFFECT =
    FX_HEAD "[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
            "\t\t\tw = Scale;\n\t\t\tw.x = (1.0 + iTexture0.y) * Scale.y;\n"
            "\t\t\tsPos = iPos;\n\t\t\tsPos.x = iPos.x * Scale.x * w.x;\n\t\t\tsPos.z = iPos.z * Scale.z * w.x;\n"
            "\t\t\ttPos = sPos *4 WORLD;\n\t\t\toPos = tPos *4 VIEWPROJ;\n"
            "\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n"
            "\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n\t\t\tcol = sample(0,map.xy);\n"
            "\t\t\tcol.rgb = col.rgb * Color.rgb;\n\t\t\ts = col;\n\t\t\ts.x = norm(col.rgb);\n"
            "\t\t\tOut.rgb = max(col.rgb,Ambient.rgb);\n\t\t\tOut.a = Color.a * s.x;\n" FX_STATES
            "\t\t\tZBufferWrite False\n[END]\n";

const char* const FX_RIBBON_EFFECT =
    "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n[DEFINES]\n\tMATRIX WORLD;\n\tMATRIX VIEWPROJ;\n\tTEXTURE Tex;\n"
    "[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n\t\t\ttPos = iPos *4 WORLD;\n\t\t\toPos = tPos *4 VIEWPROJ;\n"
    "\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n"
    "\t\t[SHADER]\n\t\t\tmap = coord(Tex0);\n\t\t\tcol = sample(0,map.xy);\n\t\t\tOut = col * Diffuse;\n"
    "\t\t[RENDER_STATE]\n\t\t\tTexture[0] Tex\n\t\t\tTextureCoordinate[0] TexCoo0\n\t\t\tAlphaTest True\n"
    "\t\t\tAlphaRef 0x0F\n\t\t\tAlphaFunc Greater\n[END]\n";

// Indexed by the FX_ kind numbers. A null geometry marks a kind that is not built yet.
FxKind fxKinds[FX_KINDS];

namespace {

using Args = ScriptVariable*;

constexpr int32_t MESH_FLAGS = 0x20008D;
constexpr int32_t RIBBON_FLAGS = 0x4000087;
// Only the ribbon calls return this; the fxDraw handlers answer 0 even when an argument is
// refused.
constexpr int32_t EFFECT_DRAWS_REFUSED = -1;
constexpr float EIGHTH_TURN = 0.3926991f;  // pi / 8

const char* const EFFECT_TEXTS[FX_KINDS] = {FX_BUBBLE_EFFECT, FX_SMOKE_EFFECT, FX_SHOCK_WAVE_EFFECT, FX_RIBBON_EFFECT};

// The smoke strip's 16 quads up from y = -1 and the shock wave's 16 ring sectors between radii 1 and 2.
void stripOrRing(MeshObject* m, bool ring) {
    meshObjectInit(m);
    // Four vertices and two faces for each of the 16 pieces, with no vertex shared. That lets the
    // ring's last sector end at u = 1 on the spot where the first begins at u = 0.
    meshAllocArrays(m, 64, 32);
    for (int32_t a = 0; a < 16; ++a) {
        const float lo = float(a) / 16.0f, hi = float(a + 1) / 16.0f;
        MeshVertex* v = &m->vertices[4 * a];
        if (ring) {
            const float A = float(a) * EIGHTH_TURN, B = float(a + 1) * EIGHTH_TURN;
            v[0].position = {std::cos(A), 0, std::sin(A)}, v[0].uv = {lo, 0};
            v[1].position = {2 * std::cos(A), 0, 2 * std::sin(A)}, v[1].uv = {lo, 1};
            v[2].position = {2 * std::cos(B), 0, 2 * std::sin(B)}, v[2].uv = {hi, 1};
            v[3].position = {std::cos(B), 0, std::sin(B)}, v[3].uv = {hi, 0};
        } else {
            v[0].position = {-0.13f, lo - 1, 0}, v[0].uv = {0, lo};
            v[1].position = {0.13f, lo - 1, 0}, v[1].uv = {1, lo};
            v[2].position = {0.13f, hi - 1, 0}, v[2].uv = {1, hi};
            v[3].position = {-0.13f, hi - 1, 0}, v[3].uv = {0, hi};
        }
        const int32_t b = 4 * a;
        // The ring swaps the last two corners of each face, which makes its right-hand normals
        // point to +y; the strip's point to +z.
        const int32_t faces[2][3] = {{b, ring ? b + 2 : b + 1, ring ? b + 1 : b + 2},
                                     {b, ring ? b + 3 : b + 2, ring ? b + 2 : b + 3}};
        for (int32_t k = 0; k < 2; ++k) {
            MeshFace& f = m->faces[2 * a + k];
            f.v0 = faces[k][0], f.v1 = faces[k][1], f.v2 = faces[k][2];
            f.faceByte = 0;
            f.tag = 0;
        }
    }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
}

// The ribbon strip's indices: both windings of every segment's quad.
void ribbonIndices(EffectBuffer& b) {
    // The vertices of point s are 2s and 2s + 1, so segment 1 joins 2, 3, 4 and 5. The last two
    // triangles repeat the first two in reversed order, which keeps the ribbon visible from both
    // sides under back-face culling.
    devBufferMapIndices(b);
    for (int32_t s = 0; s < FX_RIBBON_POINTS; ++s) {
        const int32_t a = 2 * s, bb = a + 1, c = a + 2, d = a + 3;
        devBufferSetTriangle(b, 4 * s, a, c, d);
        devBufferSetTriangle(b, 4 * s + 1, a, d, bb);
        devBufferSetTriangle(b, 4 * s + 2, a, d, c);
        devBufferSetTriangle(b, 4 * s + 3, a, bb, d);
    }
    devBufferUnmapIndices(b);
}

FxKind& kind(int32_t k) {
    FxKind& f = fxKinds[k];
    if (f.geometry != nullptr) return f;
    RenderDevice& d = drawDevice();
    f.geometry = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*f.geometry, d);
    if (k == FX_RIBBON) {
        f.geometry->formatFlags = RIBBON_FLAGS;
        devBufferAlloc(*f.geometry, 2 * FX_RIBBON_POINTS, 12 * FX_RIBBON_POINTS);
        ribbonIndices(*f.geometry);
    } else {
        MeshObject m;
        if (k == FX_BUBBLE) {
            meshObjectInit(&m);
            meshBuildSphere(&m, 1.0f, 16);
            meshInvertOrientation(&m);
        } else {
            stripOrRing(&m, k == FX_SHOCK_WAVE);
        }
        devBufferFromMesh(*f.geometry, &m, MESH_FLAGS);
        meshFree(&m);
    }
    f.effect = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*f.effect, d);
    devBufferUnitMesh(*f.effect);
    if (char* error = devBufferSetEffect(*f.effect, EFFECT_TEXTS[k])) std::free(error);
    return f;
}

// The draw of one kind with its world matrix; the constants common to all kinds set here.
void drawKind(FxKind& f, const Mat4& world) {
    // Expects the caller to have set the constants special to its kind. The view-projection is
    // read for each draw, since the camera may have moved.
    RenderDevice& d = drawDevice();
    devSetWorld(d, world);
    Mat4 viewProj;
    devViewProjection(d, viewProj);
    devSetDrawEffect(d, f.effect);
    devBufferSetMatrix(*f.effect, "VIEWPROJ", viewProj.m);
    devBufferSetMatrix(*f.effect, "WORLD", world.m);
    devSetState(d, 11, 0);
    devSetState(d, 4, 5);
    devSetGeometry(d, f.geometry);
    devDrawBuffer(d);
    // Taken off the device so that it does not apply to later draws. The geometry stays set, one
    // reason why fxBufferRelease checks the device first.
    devSetDrawEffect(d, nullptr);
}

Vec3 effectDrawsSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Arguments pos, scale (float or vector), light or rotation, amb, color, alpha, nt.
template <int32_t Kind, bool ScaleVector>
int32_t YUB_MSABI fxDraw(Args a, int32_t*, const char*) {
    // Kind chooses how the world matrix is made. Size never enters that matrix, since the effects
    // apply Scale to the vertices themselves.
    Vec3 pos, scale, third, amb, color;
    if (!argVec3(a[0], pos) || !argVec3(a[2], third) || !argVec3(a[3], amb) || !argVec3(a[4], color)) return 0;
    if (ScaleVector) {
        if (!argVec3(a[1], scale)) return 0;
    } else {
        scale = {a[1].floatValue, a[1].floatValue, a[1].floatValue};
    }
    FxKind& f = kind(Kind);
    const Vec3 toPos = effectDrawsSub(pos, viewCamera.eye);
    Mat4 world;
    mat4Identity(world);
    if (Kind == FX_BUBBLE) {
        mat4AddTranslationVec(world, pos);
        // Normals are turned into a frame that looks along the line from the eye to the bubble, so
        // the mapped image keeps facing the viewer as the camera circles.
        Mat4 light;
        mat4Identity(light);
        mat4ViewFromDir(light, {0, 0, 0}, toPos, 0.0f);
        devBufferSetMatrix(*f.effect, "MATLIGHT", light.m);
    } else if (Kind == FX_SMOKE) {
        // The quarter turn about z is made before the strip is aimed along the view line. The
        // aiming call takes pos, so no separate translation follows.
        mat4RotateEulerDeg(world, 0, 0, 90);
        Mat4 orient;
        mat4Identity(orient);
        mat4OrientZToDir(orient, pos, toPos);
        mat4Multiply(world, world, orient);
    } else {
        // The rotation, in degrees, comes before the translation so that the ring turns about its
        // own centre.
        mat4RotateEulerVecDeg(world, third);
        mat4AddTranslationVec(world, pos);
    }
    devBufferSetVector4f(*f.effect, "Color", color.x, color.y, color.z, a[5].floatValue);
    devBufferSetVector4f(*f.effect, "Ambient", amb.x, amb.y, amb.z, 0.0f);
    devBufferSetVector4f(*f.effect, "Scale", scale.x, scale.y, scale.z, 0.0f);
    devBufferSetTexture(*f.effect, "Env", a[6].intValue);
    drawKind(f, world);
    return 0;
}

// A main-program vector array by name with at least n values; null otherwise.
const float* vectorArray(const ScriptVariable& name, int32_t n, int32_t* stride) {
    // The stride is counted in floats and comes from the program's own vector type: 12 bytes give
    // 3, 16 give 4. Fewer than 3 cannot hold x, y and z and are refused. A negative n passes the
    // length test, so the caller must check for it.
    const ScriptVariable* v = scriptVariableNamed(name);
    if (v == nullptr || v->kind != VAR_STRUCT || v->structType != STRUCT_VECTOR || v->floatData == nullptr ||
        mainProgram == nullptr)
        return nullptr;
    *stride = mainProgram->structTypes[STRUCT_VECTOR].sizeBytes / int32_t(sizeof(float));
    return *stride >= 3 && v->elements >= n ? v->floatData : nullptr;
}

const float* floatArray(const ScriptVariable& name, int32_t n) {
    const ScriptVariable* v = scriptVariableNamed(name);
    // A count2 of 0 counts as 1. The product is formed in 64 bits so that two large dimensions
    // cannot overflow; 8 by 8 holds 64 values, enough for the longest ribbon.
    if (v == nullptr || v->kind != VAR_FLOAT_ARRAY || v->floatData == nullptr) return nullptr;
    return int64_t(v->count) * (v->count2 > 0 ? v->count2 : 1) >= n ? v->floatData : nullptr;
}

// Arguments pos, norms, [scales,] nb, coo, scl, rot, size, nt.
template <bool Scaled>
int32_t YUB_MSABI ribbon(Args a, int32_t*, const char*) {
    constexpr int32_t o = Scaled ? 1 : 0;
    const int32_t nb = a[2 + o].intValue;
    int32_t ps = 0, ns = 0;
    const float* pos = vectorArray(a[0], nb, &ps);
    const float* norms = vectorArray(a[1], nb, &ns);
    const float* scales = Scaled ? floatArray(a[2], nb) : nullptr;
    Vec3 coo, scl, rot;
    // A count over FX_RIBBON_POINTS would write past the vertices allocated in kind(). The checks
    // come before the buffer is mapped, so a refusal leaves the previous geometry untouched.
    if (pos == nullptr || norms == nullptr || (Scaled && scales == nullptr) || nb < 0 || nb > FX_RIBBON_POINTS ||
        !argVec3(a[3 + o], coo) || !argVec3(a[4 + o], scl) || !argVec3(a[5 + o], rot))
        return EFFECT_DRAWS_REFUSED;
    const float size = a[6 + o].floatValue;
    FxKind& f = kind(FX_RIBBON);
    EffectBuffer& b = *f.geometry;
    devBufferMap(b);
    // A single point has no segment to take a direction from, so its pair of vertices uses these
    // starting values.
    Vec3 off{1, 0, 0}, p{0, 0, 0};
    for (int32_t i = 0; i < nb; ++i) {
        if (i < nb - 1) {
            const float* here = pos + size_t(i) * size_t(ps);
            const float* next = pos + size_t(i + 1) * size_t(ps);
            Vec3 d{next[0] - here[0], next[1] - here[1], next[2] - here[2]};
            vec3Normalize(d);
            const float* nn = norms + size_t(i) * size_t(ns);
            const Vec3 n{nn[0], nn[1], nn[2]};
            const Vec3 s{n.y * d.z - n.z * d.y, n.z * d.x - n.x * d.z, n.x * d.y - n.y * d.x};
            off = {s.x, n.x, d.x};
            p = {here[0], here[1], here[2]};
        }
        const float w = Scaled ? size * scales[i] : size;
        // v grows along the ribbon and stays below 1: four points get 0, 0.25, 0.5 and 0.75.
        const float v = float(i) / float(nb);
        devBufferSetPosition(b, 2 * i, p.x - w * off.x, p.y - w * off.y, p.z - w * off.z);
        devBufferSetUv(b, 2 * i, 0, v);
        devBufferSetColourA(b, 2 * i, 1, 1, 1, 1);
        devBufferSetPosition(b, 2 * i + 1, p.x + w * off.x, p.y + w * off.y, p.z + w * off.z);
        devBufferSetUv(b, 2 * i + 1, 1, v);
        devBufferSetColourA(b, 2 * i + 1, 1, 1, 1, 1);
    }
    devBufferUnmap(b);
    // Only the filled part is drawn. Each of the nb - 1 segments has 12 indices, so 5 points give
    // 10 vertices and 48 indices, and a single point gives no indices.
    b.vertexCount = 2 * nb;
    b.indexCount = nb > 0 ? 12 * nb - 12 : 0;
    devBufferSetTexture(*f.effect, "Tex", mapSecondaryTextureId(a[7 + o].intValue));
    Mat4 world;
    mat4Identity(world);
    mat4RotateEulerVecDeg(world, rot);
    mat4ScaleVec(world, scl);
    mat4AddTranslationVec(world, coo);
    drawKind(f, world);
    return 0;
}

const BuiltinIntRow effectDrawsIntRows[] = {
    {"int fxDrawBubble(vector pos,float scale,vector veclight,vector amb,vector color,float alpha,int nt)",
     fxDraw<FX_BUBBLE, false>},
    {"int fxDrawBubbleXYZ(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)",
     fxDraw<FX_BUBBLE, true>},
    {"int fxDrawSmoky(vector pos,vector scale,vector veclight,vector amb,vector color,float alpha,int nt)",
     fxDraw<FX_SMOKE, true>},
    {"int fxDrawChocWave(vector pos,vector scale,vector rot,vector amb,vector color,float alpha,int nt)",
     fxDraw<FX_SHOCK_WAVE, true>},
    {"int ribbonDraw(char * pos,char * norms,int nb,vector coo,vector scl,vector rot,float size,int nt)", ribbon<false>},
    {"int ribbonScaleDraw(char * pos,char * norms,char *scales,int nb,vector coo,vector scl,vector rot,float size,int nt)",
     ribbon<true>},
};

}  // namespace

// The device keeps plain pointers to its current effect and geometry, so both are cleared before
// the buffer is given up. The caller's pointer is nulled through the reference, so a second call
// does nothing.
void fxBufferRelease(EffectBuffer*& b) {
    if (b == nullptr) return;
    RenderDevice* owner = b->device;
    if (owner && owner->drawEffect == b) owner->drawEffect = nullptr;
    if (owner && owner->geometryBuffer == b) owner->geometryBuffer = nullptr;
    devDeferRelease(b);
    b = nullptr;
}

// Geometry and effect must go together: kind() tests only the geometry, and would return an entry
// with a null effect as if it were complete.
void fxKindsRelease() {
    for (FxKind& f : fxKinds) {
        fxBufferRelease(f.geometry);
        fxBufferRelease(f.effect);
    }
}

BuiltinRowList effectDrawBuiltinRows() { return {effectDrawsIntRows, int32_t(std::size(effectDrawsIntRows)), nullptr, 0}; }
