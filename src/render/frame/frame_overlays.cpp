/*
 * Draws what goes over the rendered scene: light flares, plants, fog layers, particles, lightning,
 * the metaball preview and the object links, with the selected object's marker as a separate
 * entry. renderFrameOverlays fixes the order. The draws share the device's render states and world
 * matrix and leave them changed, so it sets them again between steps, and a step that is moved
 * needs its states checked. The metaball preview is cached: its line buffer is rebuilt only when
 * metaballsDirty is set and is otherwise drawn again as it stands.
 */
#include "render/frame/frame_overlays.h"

#include "device/effects/device_effect_table.h"
#include "device/lights/device_lights.h"
#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/run/script_host_ops.h"
#include "player/startup/startup_meshes.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/edge_lines.h"
#include "render/editing_state.h"
#include "render/frame/frame_helpers.h"
#include "render/features/lightning.h"
#include "render/main_scene_tables.h"
#include "render/drawing/overlay_gizmos.h"
#include "render/pass_shared.h"
#include "render/frame/plain_display.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "render/frame/whole_frame.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Starts at 1 so that the first preview gets built. drawMetaballPreview clears it, so code that
// changes a metaball object, a link or the two settings below must set it again for the change to
// show.
int32_t metaballsDirty = 1;
int32_t metaballPotential = 50;
int32_t metaballResolution = 27;

namespace {

// Light ids, unrelated to the equal numbers used below as renderFlags0 kinds.
constexpr int32_t MARKER_LIGHT_A = 666;
constexpr int32_t MARKER_LIGHT_B = 667;
constexpr int32_t ARROW_TEXTURES[3] = {1090, 1091, 1092};
constexpr float ARROW_TURNS[3][3] = {{0, 90, 0}, {90, 0, 0}, {0, 180, 0}};
constexpr int32_t PARTICLE_SYSTEMS = 128;
constexpr int32_t METABALL_ADD_KIND = 666;
constexpr int32_t METABALL_SUB_KIND = 667;
constexpr int32_t CIRCLE_SEGMENTS = 16;
constexpr int32_t CAP_STEPS = 8;

EffectBuffer* previewBuffer = nullptr;
// Where the polygonised mesh stood when previewBuffer was built; the buffer's vertices are
// relative to it.
Vec3 previewPosition{0, 0, 0};

// The screen depth of a view-space point.
float viewDepthOnScreen(const RenderDevice& d, const Vec3& v) {
    float q[4] = {v.x, v.y, v.z, 1.0f};
    projectStage(q, d.mainProjection);
    projectStage(q, d.screenMap);
    return q[2];
}

// Partners of a link, never past its table (kind 0 links hold at most 32 attachment points).
int32_t partnerCount(const ObjectLink& link) {
    return std::clamp<int32_t>(link.count, 0, SCENE_LINK_TARGETS);
}

// The radius is in screen units, so the circle keeps its size however far away the centre lies.
// Sixteen chords of pi/8 each close the ring.
void screenCircle(RenderDevice& d, const Vec3& centre, float radius, float r, float g, float b) {
    const Vec3 c = projectToScreen(d, centre);
    for (int32_t k = 0; k < CIRCLE_SEGMENTS; ++k) {
        const double a0 = k * PI / 8, a1 = (k + 1) * PI / 8;
        devLine2d(d, c.x + radius * float(std::cos(a0)), c.y + radius * float(std::sin(a0)),
                  c.x + radius * float(std::cos(a1)), c.y + radius * float(std::sin(a1)), r, g, b);
    }
}

void line3d(RenderDevice& d, const Vec3& a, const Vec3& b, float r, float g, float bl) { devLine3dProjected(d, &a, &b, r, g, bl); }

// The outline of a metaball tube between a (radius ra) and b (radius rb), with a half-sphere cap at
// each end.
void tubeOutline(RenderDevice& d, const Vec3& a, float ra, const Vec3& b, float rb) {
    Vec3 dir = vecSub(b, a);
    vec3Normalize(dir);
    Vec3 u, v;
    vec3OrthoAxisFromDir(u, dir, 0);
    vec3OrthoAxisFromDir(v, dir, 1);
    // A unit vector across the tube at k sixteenths of a turn; k = 16 lands on k = 0 again, which
    // closes the rings.
    auto around = [&](int32_t k) {
        const double t = k * PI / 8;
        return vecAdd(vecScale(u, float(std::cos(t))), vecScale(v, float(std::sin(t))));
    };
    for (int32_t k = 0; k < CIRCLE_SEGMENTS; ++k) {
        const Vec3 o0 = around(k), o1 = around(k + 1);
        line3d(d, vecAdd(a, vecScale(o0, ra)), vecAdd(b, vecScale(o0, rb)), 1, 0, 0);
        line3d(d, vecAdd(a, vecScale(o0, ra)), vecAdd(a, vecScale(o1, ra)), 1, 0, 0);
        line3d(d, vecAdd(b, vecScale(o0, rb)), vecAdd(b, vecScale(o1, rb)), 1, 0, 0);
    }
    auto capPoint = [&](const Vec3& end, float r, float sign, float t, int32_t k) {
        // At t = 0 the ring has the full radius r and meets the tube's end, at t = 0.5 it is
        // sqrt(sin(pi/4)) = 0.84 r, and at t = 1 it shrinks to a point r beyond the end.
        const float ring = r * std::sqrt(float(std::sin((1.0 - t) * PI / 2)));
        return vecAdd(vecAdd(end, vecScale(dir, sign * r * t)), vecScale(around(k), ring));
    };
    for (int32_t i = 0; i < CAP_STEPS; ++i) {
        const float t0 = float(i) / CAP_STEPS, t1 = float(i + 1) / CAP_STEPS;
        for (int32_t k = 0; k < CIRCLE_SEGMENTS; ++k) {
            // dir points from a to b, so the sign is -1 at a and 1 at b to make both caps bulge
            // outwards.
            line3d(d, capPoint(a, ra, -1, t0, k), capPoint(a, ra, -1, t1, k), 1, 0, 0);
            line3d(d, capPoint(b, rb, 1, t0, k), capPoint(b, rb, 1, t1, k), 1, 0, 0);
        }
    }
}

// Feeds the main scene's links and flagged world objects into the metaball field, polygonises it
// and turns the edges of the result into the blue line buffer that drawMetaballPreview draws.
void rebuildMetaballField() {
    SceneContext& s = mainScene;
    const int32_t worlds = sceneTableCount(s.worldCount);
    // Marks the objects already in the field through a tube, so that the ball loop does not add
    // them a second time. Being static it keeps its contents between calls and has to be cleared
    // each time.
    static uint8_t used[SCENE_OBJECTS];
    std::memset(used, 0, sizeof used);
    renderLaterHooks.metaballsReset();
    const int32_t links = std::clamp(s.objectLinkCount, 0, SCENE_OBJECT_LINKS);
    for (int32_t l = 0; l < links; ++l) {
        const ObjectLink& link = s.objectLinks[l];
        // Kind 0 links are attachments between added objects and take no part in the field; of the
        // others, a negative kind subtracts its tube.
        if (link.kind == 0) continue;
        MeshObject* a = mainWorldObject(link.owner);
        for (int32_t p = 0; p < partnerCount(link); ++p) {
            MeshObject* b = mainWorldObject(link.targets[p]);
            if (!a || !b) continue;
            used[link.owner] = used[link.targets[p]] = 1;
            renderLaterHooks.metaballsAddTube(a->position, meshGetRadius(a), b->position, meshGetRadius(b), link.kind < 0);
        }
    }
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* o = s.worldObjects[i];
        if (!o || used[i]) continue;
        if (o->renderFlags0 == METABALL_ADD_KIND || o->renderFlags0 == METABALL_SUB_KIND)
            renderLaterHooks.metaballsAddBall(o->position, meshGetRadius(o), o->renderFlags0 == METABALL_SUB_KIND);
    }
    // The default settings give a threshold of 50 / 70, about 0.714, and a grid step of 27 *
    // 0.0995 + 0.5 = 3.1865. A higher metaballResolution therefore means a coarser grid.
    MeshObject* result = renderLaterHooks.metaballsPolygonize(float(metaballPotential) / 70.0f, 0.0001f,
                                                              float(metaballResolution) * 0.0995f + 0.5f, 4);
    if (!result || result->faceCount <= 0 || !result->faces || !result->vertices) return;
    metaballPreviewRelease();
    RenderDevice& d = drawDevice();
    const int32_t n = 6 * result->faceCount;
    EffectBuffer* buffer = edgeLineBuffer(d, *result, 3, n, [](int32_t) { return Vec4{0.0f, 0.0f, 1.0f, 1.0f}; });
    previewBuffer = buffer;
    // Copied so that later draws need only the buffer and not the result mesh.
    previewPosition = result->position;
}

}  // namespace

bool selectionBoxShown(const char* name) {
    auto wordIs = [name](const char* word) {
        // A word counts only when the name ends there or a space follows: CAMERA 2 gets no box,
        // CAMERA2 does. TAG has to be the whole name, so TAG 1 still gets one.
        const size_t n = std::strlen(word);
        return std::strncmp(name, word, n) == 0 && (name[n] == '\0' || name[n] == ' ');
    };
    return !wordIs("CAMERA") && !wordIs("BOT") && std::strcmp(name, "TAG") != 0;
}

void drawSelectedObjectMarker() {
    if (playerParam(PARAM_OBJINFOS) != 1) return;
    SceneContext& s = mainScene;
    const bool added = addedSelectionMode != 0;
    // selectedObject is an index into either the added or the world table; addedSelectionMode
    // tells which.
    MeshObject* o = added ? mainAddedObject(s.selectedObject) : mainWorldObject(s.selectedObject);
    if (!o) return;
    RenderDevice& d = drawDevice();
    renderState(d, 5, 1);
    Vec3 da{1, 1, 1}, db{-1, 1, -1};
    vec3Normalize(da);
    vec3Normalize(db);
    devSetLightDirection(d, MARKER_LIGHT_A, da, 1, 1, 1);
    devSetLightDirection(d, MARKER_LIGHT_B, db, 1, 1, 1);
    devLightEnable(d, MARKER_LIGHT_A);
    devLightEnable(d, MARKER_LIGHT_B);
    renderState(d, 10, 1);
    renderState(d, 15, 1);
    renderState(d, 6, 0);
    renderState(d, 1, 1);
    renderState(d, 4, 5);
    for (int32_t k = 0; k < 3; ++k) {
        Mat4 m;
        mat4Identity(m);
        // The arrow's own turn goes in first, then the object's rotation and position, so that the
        // three arrows follow the object's orientation.
        mat4RotateEulerDeg(m, ARROW_TURNS[k][0], ARROW_TURNS[k][1], ARROW_TURNS[k][2]);
        mat4RotateEulerDeg(m, o->rotation.x, o->rotation.y, o->rotation.z);
        mat4AddTranslationVec(m, o->position);
        devSetWorld(d, m);
        devBindStage0(d, ARROW_TEXTURES[k]);
        devSetGeometry(d, &gizmoArrowBuffer);
        devDrawBuffer(d);
    }
    devLightDisable(d, MARKER_LIGHT_A);
    devLightDisable(d, MARKER_LIGHT_B);
    renderState(d, 10, 0);
    if (added && selectionBoxShown(o->name)) {
        // The loop leaves the last arrow's matrix in force, and the box must be drawn without it.
        devSetWorldIdentity(d);
        drawSelectionBox(*o);
    }
}

void drawLightFlares() {
    RenderDevice& d = drawDevice();
    const float focal = devIsBackBufferTarget(d) ? d.focal : 768.0f;
    const int32_t lights = std::clamp(d.lightCounter, 0, LIGHT_SLOT_COUNT);
    for (int32_t i = 0; i < lights; ++i) {
        // Lights are world positions: the view, projection and viewport stages only.
        const Vec3 p = d.lights[i].position;
        float v[4] = {p.x, p.y, p.z, 1.0f};
        projectStage(v, d.cameraView);
        // Lights level with the eye or behind it are skipped. The negated test drops a NaN depth
        // as well, and the division for size below never meets a zero.
        if (!(v[2] > 0.0f)) continue;
        float s[4] = {v[0], v[1], v[2], 1.0f};
        projectStage(s, d.mainProjection);
        projectStage(s, d.screenMap);
        // Half the side of the quad: with focal 768 a light 10 units deep gives 38.4, a square
        // 76.8 wide.
        const float size = focal * 0.5f / v[2];
        // The depth is taken 0.4 units nearer the eye than the light, while place and size come
        // from the light's true position.
        const float depth = viewDepthOnScreen(d, {v[0], v[1], v[2] - 0.4f});
        // These states are set for each light because the end of the loop body changes state 6
        // again.
        renderState(d, 4, 1);
        renderState(d, 4, 5);
        renderState(d, 6, 18);
        renderState(d, 1, 17);
        devBindStage0(d, SOFT_SPOT_TEXTURE);
        devQuadDepthRgb(d, depth, 1.0f, s[0] - size, s[1] - size, 2 * size, 2 * size, 0, 0, 1, 1, 1, 1, 1);
        renderState(d, 5, 0);
        renderState(d, 14, 0);
        renderState(d, 6, 0);
    }
}

void drawFogLayers(float width, float height) {
    RenderDevice& d = drawDevice();
    renderState(d, 1, 1);
    renderState(d, 1, 17);
    renderState(d, 5, 0);
    renderState(d, 14, 0);
    renderState(d, 5, 1);
    renderState(d, 6, 1);
    renderState(d, 4, 5);
    // Farthest first. With the default settings n = 20 lies at fogFar, 50, and n = 1 at 0.95 * 0 +
    // 0.05 * 50 = 2.5, so the nearest layer stays short of fogNear. A layer count of 0 or less
    // skips the loop and with it the division.
    for (int32_t n = fogLayers; n >= 1; --n) {
        const float f = float(n) / float(fogLayers);
        fogLayerDraw(width, height, (1.0f - f) * fogNear + f * fogFar);
    }
}

void drawMetaballPreview() {
    SceneContext& s = mainScene;
    // Links alone do not bring up the preview: some world object must carry a renderFlags0 of 666
    // or more.
    bool any = false;
    for (int32_t i = 0; i < sceneTableCount(s.worldCount) && !any; ++i)
        any = s.worldObjects[i] && s.worldObjects[i]->renderFlags0 >= METABALL_ADD_KIND;
    if (!any) {
        metaballsDirty = 0;
        return;
    }
    if (metaballsDirty) {
        metaballsDirty = 0;
        rebuildMetaballField();
    }
    RenderDevice& d = drawDevice();
    Mat4 m;
    mat4Identity(m);
    mat4AddTranslationVec(m, previewPosition);
    devSetWorld(d, m);
    renderState(d, 5, 0);
    devBindStage0(d, WHITE_TEXTURE);
    // As lines: with the line-drawing switch alone the draw took the buffer for indexed triangles.
    if (previewBuffer && previewBuffer->vertexCount > 0) drawEdgeLines(d, *previewBuffer);
}

void drawObjectLinks() {
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    const int32_t links = std::clamp(s.objectLinkCount, 0, SCENE_OBJECT_LINKS);
    for (int32_t l = 0; l < links; ++l) {
        const ObjectLink& link = s.objectLinks[l];
        for (int32_t p = 0; p < partnerCount(link); ++p) {
            // A nonzero kind joins world objects by a metaball tube; kind 0 ties a point on one
            // added object to another added object.
            if (link.kind != 0) {
                MeshObject* a = mainWorldObject(link.owner);
                MeshObject* b = mainWorldObject(link.targets[p]);
                if (!a || !b) continue;
                screenCircle(d, a->position, 10.0f * a->boundingRadius, 1, 0, 0);
                screenCircle(d, b->position, 10.0f * b->boundingRadius, 1, 0, 0);
                tubeOutline(d, a->position, a->boundingRadius, b->position, b->boundingRadius);
            } else {
                MeshObject* a = mainAddedObject(link.owner);
                MeshObject* b = mainAddedObject(link.targets[p]);
                if (!a || !b) continue;
                Mat4 turn;
                mat4Identity(turn);
                mat4RotateEulerDeg(turn, a->rotation.x, a->rotation.y, a->rotation.z);
                const float* o = link.points[p];
                // Turns the stored point by the owner's rotation alone, as a row vector times the
                // matrix; the owner's position is added afterwards. Without rotation the offset
                // equals the stored point.
                const Vec3 offset{o[0] * turn.m[0] + o[1] * turn.m[4] + o[2] * turn.m[8],
                                  o[0] * turn.m[1] + o[1] * turn.m[5] + o[2] * turn.m[9],
                                  o[0] * turn.m[2] + o[1] * turn.m[6] + o[2] * turn.m[10]};
                const Vec3 point = vecAdd(a->position, offset);
                screenCircle(d, point, 10.0f, 1, 1, 0);
                line3d(d, point, b->position, 1, 0, 0);
            }
        }
    }
}

void drawParticleKind(int32_t kind, float width, float height, const Vec3& eye, float farDistance) {
    for (int32_t k = 0; k < PARTICLE_SYSTEMS; ++k)
        if (renderLaterHooks.particleSystemKind(k) == kind)
            renderLaterHooks.particleRenderSystem(k, width, height, eye, farDistance);
    // Flushed here so that anything still batched for this kind is drawn before the states change;
    // drawParticleSystems alters state 6 right after kind 0.
    renderFlush(drawDevice());
}

void drawParticleSystems(float width, float height, const Vec3& eye, float farDistance) {
    RenderDevice& d = drawDevice();
    drawParticleKind(0, width, height, eye, farDistance);
    renderState(d, 1, 1);
    renderState(d, 6, 18);
    drawParticleKind(1, width, height, eye, farDistance);
}

void renderFrameOverlays(int32_t mode, float width, float height) {
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    // renderSkipDraw leaves out everything down to the lightning; the preview and the link drawing
    // after the block do not depend on it.
    if (!renderSkipDraw) {
        renderState(d, 10, 0);
        renderState(d, 4, 1);
        renderState(d, 4, 5);
        renderState(d, 6, 18);
        renderState(d, 1, 17);
        if (playerParam(PARAM_LIGHTS) == 1) drawLightFlares();
        if (s.highQualityMode != 1) plantsDrawMain();
        if (mode == 1 && fogMode != 0) drawFogLayers(width, height);
        // The plants set world matrices of their own, so identity is restored before the script
        // function runs.
        devSetWorldIdentity(d);
        renderState(d, 1, 1);
        renderState(d, 11, 0);
        renderState(d, 6, 0);
        if (s.highQualityMode != 0 && postRenderFunction && scriptHostOps.runFunction)
            scriptHostOps.runFunction(postRenderFunction);
        const bool back = devIsBackBufferTarget(d);
        // A view size of 0 or less falls back to the arguments. The viewport takes the view size
        // only on the back buffer and the given size on other targets, while the projection uses
        // the view size in both cases.
        const int32_t pw = viewWidth > 0 ? viewWidth : int32_t(width);
        const int32_t ph = viewHeight > 0 ? viewHeight : int32_t(height);
        devSetViewport(d, 0, 0, back ? pw : int32_t(width), back ? ph : int32_t(height));
        devSetProjection(d, pw, ph);
        devSetView(d, viewMatrix);
        devSetWorldIdentity(d);

        renderState(d, 6, 1);
        renderState(d, 1, 1);
        renderState(d, 1, 17);
        renderState(d, 4, 5);
        drawParticleSystems(width, height, s.frustumEye, s.particleDrawFar);
        lightningDraw(lightningCurrentBank());
    }
    // Set in full, because after a skipped block none of the states above have been applied.
    renderState(d, 6, 0);
    renderState(d, 4, 1);
    renderState(d, 4, 5);
    renderState(d, 1, 1);
    renderState(d, 5, 0);
    renderState(d, 5, 1);
    drawMetaballPreview();
    renderState(d, 1, 0);
    renderState(d, 21, 265);
    renderState(d, 4, 1);
    renderState(d, 4, 5);
    renderState(d, 1, 1);
    // Link ends are world positions; the preview above leaves its own placement in force.
    devSetWorldIdentity(d);
    if (s.highQualityMode == 0) drawObjectLinks();
}

const EffectBuffer* metaballPreviewBuffer() { return previewBuffer; }

void metaballPreviewRelease() {
    if (previewBuffer) devDeferRelease(previewBuffer);
    // With the pointer cleared, drawMetaballPreview draws no lines until a rebuild fills it again.
    previewBuffer = nullptr;
}
