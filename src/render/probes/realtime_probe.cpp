/*
 * Draws the surroundings of a point into one secondary surface as a panorama, view by view.
 * panoramaProbe renders a view into the work surface, binds that surface to stage 0 and has
 * cubeFaceDraw or tetraFaceDraw warp it into the destination through a mesh whose vertices sit at
 * panorama positions. The cube meshes come from a table computed once on the CPU, while the
 * tetrahedral ones are taken from the scene. The effects and cube meshes are file-level state,
 * made on the first draw that needs them and dropped by realtimeProbeRelease.
 */
#include "render/probes/realtime_probe.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/pass_shared.h"
#include "render/probes/probe_capture.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <cmath>
#include <cstdlib>

// SCALE stretches the mesh's 0..1 positions to pixels, and MAP with MAPBASE mirrors the view
// coordinate for flipped faces. Blending is off and alpha is written as 1, so a later triangle
// replaces what lies under it.
const char* const FACE_WARP_EFFECT =
    "[VERTEXFORMAT]\n"
    "    XYZ DIFFUSE TEX0\n"
    "[DEFINES]\n"
    "    TEXTURE Tex;\n"
    "    MATRIX PROJ;\n"
    "    VECTOR SCALE;\n"
    "    VECTOR MAP;\n"
    "    VECTOR MAPBASE;\n"
    "    VECTOR DECAL;\n"
    "[TECHNIQUE] Model3\n"
    "[PASS0]\n"
    "    [POSITION]\n"
    "        tPos = (iPos * SCALE) + DECAL;\n"
    "        tPos.w = 1.0;\n"
    "        oPos = tPos *4 PROJ;\n"
    "    [MAPPING0]\n"
    "        oTexture0.xy = MAPBASE.xy + iTexture0.xy * MAP.xy;\n"
    "    [SHADER]\n"
    "        map=coord(Tex0);\n"
    "        col=sample(0,map.xy);\n"
    "        col.w=1.0;\n"
    "        Out = col;\n"
    "    [RENDER_STATE]\n"
    "        Blend                   False\n"
    "        Texture[0]                Tex\n"
    "        TextureCoordinate[0]    TexCoo0\n"
    "[END]\n"
    "\n";

namespace {

constexpr int32_t FACE_MESH_FLAGS = 0x200087;
constexpr float FACE_MESH_DEPTH = 0.9f;
// Half the height over the focal length is 0.5 / 0.28867513 = 1.732, the tangent of 60 degrees,
// hence 120 for the whole view.
constexpr float TETRA_FOCAL_FACTOR = 0.28867513f;  // h / (2 sqrt 3): 120 degrees

struct ProbeView {
    Vec3 direction;
    int32_t flipU, flipV;
};
// The order must match FACE_AXES and cubeMeshes, because panoramaProbe passes a view's index here
// as the face number.
const ProbeView CUBE_VIEWS[6] = {{{0, 0, -1}, 0, 0}, {{1, 0, 0}, 0, 0}, {{0, 0, 1}, 0, 0},
                                 {{-1, 0, 0}, 0, 0}, {{0, 1, 0}, 1, 1}, {{0, -1, 0}, 0, 0}};
// These directions are not unit vectors (the last has length 0.375), so panoramaProbe normalizes
// them before use.
const ProbeView TETRA_VIEWS[4] = {{{-1.0f / 6, -0.125f, 0.28867513f}, 0, 0},
                                  {{-1.0f / 6, -0.125f, -0.28867513f}, 0, 0},
                                  {{1.0f / 3, -0.125f, 0}, 0, 0},
                                  {{0, 0.375f, 0}, 0, 0}};

// The grid axes of each cube face: its direction, then the axes along u and along v.
const double FACE_AXES[6][3][3] = {
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
};

EffectBuffer* cubeMeshes[6] = {};
EffectBuffer* cubeEffect = nullptr;
EffectBuffer* tetraEffect = nullptr;

// Where a grid point lands: its panorama place, and whether it lies on the longitude seam or is a
// pole (the centre of face 4 or 5).
struct GridPoint {
    PanoramaVertex at;
    bool seam, pole;
};

// Turns grid corner (i, j) of face f into a unit direction and then into longitude and latitude.
// The centre of face 1 is (1, 0, 0): atan2(1, 0) is a quarter turn, so x = 0.5 + 0.25 = 0.75, and
// y = 0.5.
GridPoint gridPoint(int32_t f, int32_t i, int32_t j) {
    const double u = i / double(PANORAMA_GRID), v = j / double(PANORAMA_GRID);
    const auto& a = FACE_AXES[f];
    double d[3];
    for (int32_t k = 0; k < 3; ++k) d[k] = a[0][k] + (2 * u - 1) * a[1][k] + (2 * v - 1) * a[2][k];
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& c : d) c /= len;
    GridPoint p{{0.5f, float(0.5 + std::asin(d[1]) / PI), float(u), float(v)}, false, false};
    // The exact comparisons with zero work because PANORAMA_GRID is even: corner 10 of 20 gives 2
    // * u - 1 = 0 without rounding. An odd grid would have no corner on the seam or at a pole. A
    // pole keeps x = 0.5.
    if (d[0] == 0 && d[2] == 0) p.pole = true;
    else if (d[0] == 0 && d[2] > 0) p.seam = true;  // the longitude is +-pi
    else p.at.x = float(0.5 + std::atan2(d[0], -d[2]) / (2 * PI));
    return p;
}

void addTriangle(CubePanoramaTable& t, int32_t f, const GridPoint (&p)[3], bool poleCell) {
    // Seam points go to the side of the triangle's other points.
    bool high = false;
    for (const GridPoint& g : p)
        if (!g.seam && !g.pole) high = g.at.x > 0.5f;
    bool onSeam = false;
    PanoramaVertex v[3];
    for (int32_t k = 0; k < 3; ++k) {
        v[k] = p[k].at;
        if (p[k].seam) v[k].x = high ? 1.0f : 0.0f;
        onSeam = onSeam || p[k].seam;
    }
    // Appends three vertices of its own for each triangle, shared with no other, which keeps the
    // 3t numbering promised in the header.
    auto push = [&](float shift) {
        const int32_t n = int32_t(t.vertices.size());
        for (const PanoramaVertex& q : v) t.vertices.push_back({q.x + shift, q.y, q.u, q.v});
        t.triangles.push_back({n, n + 1, n + 2, f});
    };
    // A triangle with x values 0.98 and 1.0 (seam) is stored as it is and, outside the pole cells,
    // again at -0.02 and 0.0.
    push(0.0f);
    // The copy across the seam; the cells around a pole span half the longitudes and keep to their
    // side.
    if (onSeam && high && !poleCell) push(-1.0f);
}

// Each cell is split along its p00-p11 diagonal, giving 6 * 20 * 20 * 2 = 4800 triangles before
// the seam copies.
CubePanoramaTable buildTable() {
    CubePanoramaTable t;
    for (int32_t f = 0; f < 6; ++f)
        for (int32_t i = 0; i < PANORAMA_GRID; ++i)
            for (int32_t j = 0; j < PANORAMA_GRID; ++j) {
                const GridPoint p00 = gridPoint(f, i, j), p10 = gridPoint(f, i + 1, j);
                const GridPoint p01 = gridPoint(f, i, j + 1), p11 = gridPoint(f, i + 1, j + 1);
                const bool pole = p00.pole || p10.pole || p01.pole || p11.pole;
                addTriangle(t, f, {p00, p11, p10}, pole);
                addTriangle(t, f, {p00, p01, p11}, pole);
            }
    return t;
}

EffectBuffer* makeWarpEffect() {
    EffectBuffer* e = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*e, drawDevice());
    devBufferUnitMesh(*e);
    // A failed compile is logged and its message freed, yet the buffer is still returned; callers
    // then hold a non-null effect and do not compile again on each draw.
    if (char* error = devBufferSetEffect(*e, FACE_WARP_EFFECT)) {
        devLog("face warp effect did not compile");
        std::free(error);
    }
    return e;
}

bool isSecondary(int32_t code) { return code >= 50038 && code < 50038 + SECONDARY_SURFACE_COUNT; }

// Reads the texture from stage 0, so the source must be bound before the call. With a flip, u =
// 0.25 becomes 1 - 0.25 = 0.75.
void setWarpParams(EffectBuffer& e, int32_t width, int32_t height, int32_t flipU, int32_t flipV) {
    const RenderDevice& d = drawDevice();
    devBufferSetTexture(e, "Tex", d.stageSlots[0]);
    devBufferSetVector3f(e, "SCALE", float(width), float(height), 1.0f);
    devBufferSetVector3f(e, "DECAL", -d.screenMap.m[12], -d.screenMap.m[13], 0.0f);
    devBufferSetVector3f(e, "MAP", flipU ? -1.0f : 1.0f, flipV ? -1.0f : 1.0f, 0.0f);
    devBufferSetVector3f(e, "MAPBASE", flipU ? 1.0f : 0.0f, flipV ? 1.0f : 0.0f, 0.0f);
    devBufferSetMatrix(e, "PROJ", d.projection2d.m);
}

template <int32_t N>
void panoramaProbe(const ProbeView (&views)[N], float focalFactor, bool tetra, int32_t surfto, int32_t surf,
                   const Vec3& position, CompiledFunction* owner) {
    // The work surface is sampled while the destination is drawn to, so they cannot be the same
    // one. Returning here leaves the camera and the render states untouched.
    if (surfto == surf || !isSecondary(surfto) || !isSecondary(surf)) return;
    RenderDevice& d = drawDevice();
    const int32_t work = surf - 50038, destination = surfto - 50038;
    const int32_t w = d.secondaryWidth[work], h = d.secondaryHeight[work];
    // The views below overwrite the camera and screen scale; the loop leaves by break, not return,
    // so the restore at the end runs after a stopped script too.
    const CaptureCameraState kept = captureSaveCamera();
    renderState(d, 9, surfto);
    renderState(d, 8, 37);
    renderState(d, 1, 1);
    renderState(d, 6, 0);
    devClearAll(d);
    captureSetScreenScale(1.0f);
    for (const ProbeView& view : views) {
        // Each view of a large work surface takes long: a run that must stop draws no more of them.
        if (scriptWorkMustStop()) break;
        Vec3 dir = view.direction;
        if (tetra) vec3Normalize(dir);
        renderState(d, 9, surf);
        renderState(d, 8, 37);
        devSetViewport(d, 0, 0, w, h);
        renderState(d, 1, 1);
        renderState(d, 6, 0);
        devClearAll(d);
        // For a 90-degree view the focal length is half the height: 256 for h = 512. The
        // tetrahedral view of the same height gets about 147.8.
        captureSetView(w, h, tetra ? float(h) * focalFactor : float(h / 2), position, dir);
        captureDrawView(owner);
        renderState(d, 9, surfto);
        renderState(d, 8, 37);
        // The work surface's index is passed complemented: index 0 goes as -1, index 3 as -4.
        devBindStage0(d, ~work);
        // The index is the distance of view from the start of the array, which needs the loop
        // variable to be a reference and not a copy.
        const int32_t f = int32_t(&view - views);
        const int32_t dw = d.secondaryWidth[destination], dh = d.secondaryHeight[destination];
        if (tetra) tetraFaceDraw(f, dw, dh, view.flipU, view.flipV);
        else cubeFaceDraw(f, dw, dh, view.flipU, view.flipV);
    }
    captureRestoreCamera(kept);
}

void warpDraw(EffectBuffer& effect, EffectBuffer* mesh, bool tetra) {
    RenderDevice& d = drawDevice();
    devSetDrawEffect(d, &effect);
    renderState(d, 1, 0);
    renderState(d, 6, 0);
    renderState(d, 4, 0);
    if (!tetra) renderState(d, 4, 5);
    // A missing mesh skips the draw but not the state changes, so the states after the call are
    // the same either way.
    if (mesh) {
        devSetGeometry(d, mesh);
        devDrawBuffer(d);
    }
    renderState(d, 1, 1);
    if (tetra) {
        renderState(d, 4, 1);
        renderState(d, 4, 5);
    }
    devSetDrawEffect(d, nullptr);
}

}  // namespace

// The function-local static is built on the first call and lives until the program ends;
// realtimeProbeRelease leaves it, so remade meshes skip the computation.
const CubePanoramaTable& cubePanoramaTable() {
    static const CubePanoramaTable table = buildTable();
    return table;
}

// Counts the face's triangles first to size the buffer, then copies their vertices in table order.
// The caller owns the result.
EffectBuffer* cubeFaceMeshBuild(int32_t f) {
    const CubePanoramaTable& t = cubePanoramaTable();
    int32_t kept = 0;
    for (const PanoramaTriangle& tri : t.triangles) kept += tri.face == f;
    EffectBuffer* b = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*b, drawDevice());
    b->formatFlags = FACE_MESH_FLAGS;
    devBufferAlloc(*b, 3 * kept, 3 * kept);
    devBufferMap(*b);
    devBufferMapIndices(*b);
    int32_t n = 0;
    for (const PanoramaTriangle& tri : t.triangles) {
        if (tri.face != f) continue;
        for (const int32_t k : {tri.a, tri.b, tri.c}) {
            const PanoramaVertex& v = t.vertices[size_t(k)];
            devBufferSetPosition(*b, n, v.x, v.y, FACE_MESH_DEPTH);
            devBufferSetUv(*b, n, v.u, v.v);
            devBufferSetColourA(*b, n, 1, 1, 1, 1);
            ++n;
        }
        // n already counts this triangle's three vertices: after the first one n = 3, so triangle
        // 0 takes vertices 0, 1 and 2.
        devBufferSetTriangle(*b, n / 3 - 1, n - 3, n - 2, n - 1);
    }
    devBufferUnmapIndices(*b);
    devBufferUnmap(*b);
    return b;
}

void cubeFaceDraw(int32_t f, int32_t width, int32_t height, int32_t flipU, int32_t flipV) {
    if (f < 0 || f >= 6) return;
    // cubeEffect stands for the six meshes as well: they are made and cleared together, so this
    // one test covers them.
    if (!cubeEffect) {
        for (int32_t k = 0; k < 6; ++k) cubeMeshes[k] = cubeFaceMeshBuild(k);
        cubeEffect = makeWarpEffect();
    }
    setWarpParams(*cubeEffect, width, height, flipU, flipV);
    warpDraw(*cubeEffect, cubeMeshes[f], false);
}

void tetraFaceDraw(int32_t f, int32_t width, int32_t height, int32_t flipU, int32_t flipV) {
    if (f < 0 || f >= 4) return;
    if (!tetraEffect) tetraEffect = makeWarpEffect();
    // The tetrahedral meshes belong to the scene and are not released here; an empty slot draws
    // nothing in warpDraw.
    SceneContext& s = currentScene ? *currentScene : mainScene;
    setWarpParams(*tetraEffect, width, height, flipU, flipV);
    warpDraw(*tetraEffect, s.probeFaceBuffers[f], true);
}

void realtimeCubeProbe(int32_t surfto, int32_t surf, const Vec3& position, CompiledFunction* owner) {
    panoramaProbe(CUBE_VIEWS, 0.5f, false, surfto, surf, position, owner);
}

void realtimeTetraProbe(int32_t surfto, int32_t surf, const Vec3& position, CompiledFunction* owner) {
    panoramaProbe(TETRA_VIEWS, TETRA_FOCAL_FACTOR, true, surfto, surf, position, owner);
}

// The pointers must be cleared after the release, since the draw functions take a non-null effect
// as ready for use.
void realtimeProbeRelease() {
    for (EffectBuffer*& m : cubeMeshes) {
        devDeferRelease(m);
        m = nullptr;
    }
    devDeferRelease(cubeEffect);
    devDeferRelease(tetraEffect);
    cubeEffect = tetraEffect = nullptr;
}
