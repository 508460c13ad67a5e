/*
 * Draws one whole frame of the main scene: fog background, environment sphere, objects, clones,
 * then overlays. The scene's high-quality mode sends the objects down one of two paths: lit
 * passes, which may be reduced or mirrored about water, or a plain display that sorts both object
 * tables by distance and draws row by row. Zone marks on the objects carry visibility between the
 * steps and are worked out again by each path. Values borrowed for a pass, such as the shadow
 * mode, far distance and ambient colour, are put back before the next step reads them.
 */
#include "render/frame/whole_frame.h"

#include "device/buffers/effect_buffer.h"
#include "device/effects/effect_params.h"
#include "device/lights/light_geometry.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/lights/device_lights.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "player/frame/scene_objects.h"
#include "player/startup/startup_meshes.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/frame/frame_backdrop.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/frame_overlays.h"
#include "render/features/lightning.h"
#include "render/main_scene_tables.h"
#include "render/frame/plain_display.h"
#include "render/frame/plain_skinned.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "render/scene_view.h"
#include "render/light_settings.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/reflections/water_prepass.h"
#include "player/run/script_host_ops.h"
#include "scene/frame/daylight.h"
#include "scene/frame/frame_setup.h"
#include "scene/frame/shadow_volumes.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/location_queries.h"
#include "scene/scene_context.h"
#include "scene/frame/visibility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Nonzero leaves out the fog background, the environment sphere and the objects; the clone pass
// and the overlays still run.
int32_t renderSkipDraw = 0;
// A frame with a water mirror runs this twice, before the mirrored pass and again before the main
// one. The reduced passes do not run it.
CompiledFunction* preRenderFunction = nullptr;
CompiledFunction* postRenderFunction = nullptr;
// Compared with the scene's count by the plain display. As -1 differs from any count of zero or
// more, the first plain frame prepares the added objects even when there are none.
int32_t lastAddedCount = -1;

namespace {

constexpr int32_t SELECTION_TARGET = 50045;  // SECONDARY8, secondary surface 7
constexpr int32_t SELECTION_SURFACE_TEXTURE = -8;
constexpr int32_t ENVIRONMENT_TEXTURE = 1100;
constexpr int32_t ENVIRONMENT_TEXTURE_REDUCED = 1101;
// Puts the backdrop past the end of the fog: a fogFar of 1000 gives 1900.
constexpr float FOG_BACKGROUND_FACTOR = 1.9f;

// Matches anywhere in the name and minds case: "NAV" is found in "MYNAV01" but not in "nav01".
bool nameContains(const char* name, const char* part) { return std::strstr(name, part) != nullptr; }

}  // namespace

// Callers test fogMode first, since this draws even when it is 0. Mode 2 differs from the others
// by a single extra state.
void drawFogBackground(float w, float h) {
    RenderDevice& d = drawDevice();
    renderState(d, 1, 1);
    if (fogMode == 2) renderState(d, 1, 17);
    renderState(d, 5, 0);
    renderState(d, 14, 0);
    renderState(d, 5, 1);
    renderState(d, 6, 1);
    renderState(d, 4, 5);
    fogLayerDraw(w, h, fogFar * FOG_BACKGROUND_FACTOR);
    renderState(d, 6, 0);
}

// Mode 1 picks the full environment texture and any other value the reduced one. The turned world
// matrix stays on the device, so callers set the identity again before they draw anything else.
void drawEnvironmentSphere(int32_t mode) {
    RenderDevice& d = drawDevice();
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, 0.0f, 0.0f, 180.0f);
    devSetWorld(d, m);
    renderState(d, 1, 0);
    EffectBuffer& dome = environmentDomeBuffer;
    devBufferSetTexture(dome, "Tex", mode == 1 ? ENVIRONMENT_TEXTURE : ENVIRONMENT_TEXTURE_REDUCED);
    devBufferSetWorldViewProj(dome, "MODEL");
    devSetGeometry(d, &dome);
    devDrawBuffer(d);
}

namespace {

// The plain display's first step, whenever the added count changes.
void prepareAddedObjects(SceneContext& s) {
    const int32_t added = sceneTableCount(s.addedCount);
    for (int32_t i = 0; i < added; ++i) {
        // Set before the null test, so each row below the count becomes drawable again, empty ones
        // included. The plain display skips added objects whose flag is 0.
        s.objectFlagsA[i] = 1;
        MeshObject* p = s.addedObjects[i];
        if (!p) continue;
        // The two tests differ: "TAG" must be the whole name, while "NAV" may stand anywhere in
        // it. Such helper objects get plain white faces on both texture layers.
        if (std::strcmp(p->name, "TAG") == 0 || nameContains(p->name, "NAV")) {
            for (int32_t f = 0; f < p->faceCount; ++f) {
                p->faces[f].texture = int16_t(WHITE_TEXTURE);
                p->faces[f].texture2 = int16_t(WHITE_TEXTURE);
            }
            // Set only when the faces were edited, so objects with other names keep the value they
            // had.
            p->changed = 1;
        }
        p->navObject = mainSceneFindNavAddedObject(i);
        p->transformMode = 0;
    }
    // An object that holds a prop body keeps its environment: props a script made before this frame
    // (in OPEN, say) would otherwise never be moved by their steps again.
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
        if (s.propBodies[i] == nullptr) s.addedPhysicsEnv[i] = -666;
    // The environments' key-frame links and key phases, which the environment step reads.
    std::fill(std::begin(s.envFollowObject), std::end(s.envFollowObject), -1);
    std::fill(std::begin(s.envKeyTime), std::end(s.envKeyTime), 0.0f);
}

// Keys |eye - position| + radius of every object of a table, sorted largest first.
void buildDrawList(std::vector<DrawListEntry>& list, MeshObject* const* objects, int32_t count) {
    // The caller's lists are static, so clearing them keeps their memory and a steady scene
    // allocates nothing here from frame to frame.
    list.clear();
    const Vec3 eye = viewCamera.eye;
    for (int32_t i = 0; i < count; ++i) {
        const MeshObject* o = objects[i];
        if (!o) continue;
        const float dx = eye.x - o->position.x, dy = eye.y - o->position.y, dz = eye.z - o->position.z;
        // Adding the radius measures to the far side of the bounding sphere: an object 10 away
        // with radius 3 gets key 13 and is drawn before one 12 away with radius 0. The row index
        // travels along because the draw loops need the tables, not only the mesh.
        list.push_back({std::sqrt(dx * dx + dy * dy + dz * dz) + o->boundingRadius, i});
    }
    // The sort takes the last index inclusively, so an empty list would pass -1; lists of one
    // entry need no sorting either.
    if (list.size() > 1) sceneSortDrawList(&mainScene, list.data(), 0, int32_t(list.size()) - 1);
}

// The multi-selection target cleared, then the states its marks are drawn with; nothing is drawn.
void selectionTargetPass(RenderDevice& d) {
    renderState(d, 9, SELECTION_TARGET);
    renderState(d, 8, 36);
    devClearAll(d);
    renderState(d, 9, 13);
    devBindStage0(d, SELECTION_SURFACE_TEXTURE);
    renderState(d, 6, 1);
    renderState(d, 1, 0);
    // Viewport, projection and view go back to the device's own size and the frame's camera, which
    // the object draws after this pass depend on.
    devSetViewport(d, 0, 0, d.width, d.height);
    devSetProjection(d, d.width, d.height);
    devSetView(d, viewMatrix);
    renderState(d, 21, 264);
    renderState(d, 21, 16);
    renderState(d, 21, 257);
    renderState(d, 21, 265);
    renderState(d, 6, 0);
    renderState(d, 1, 1);
}

void constraintPivotSquare(const Vec3& pivot) {
    RenderDevice& d = drawDevice();
    // The pivot is a world position, so it is projected first and the square is then laid out in
    // pixels. Taking off half of the side of 5 centres it: a pivot at x 100 covers 97.5 to 102.5.
    const Vec3 s = projectToScreen(d, pivot);
    devBindStage0(d, WHITE_TEXTURE);
    devQuadRgb(d, s.x - 2.5f, s.y - 2.5f, 5.0f, 5.0f, 0, 0, 1, 1, 0.0f, 0.0f, 1.0f);
}

void wholeFrameObjectsStage(int32_t mode) {
    SceneContext& s = mainScene;
    const int32_t worlds = sceneTableCount(s.worldCount);
    // Trees are deformed before the paths part, so both displays draw the same deformed shape.
    for (int32_t i = 0; i < worlds; ++i)
        if (BoneTree* tree = s.worldBoneTrees[i]; tree && tree->deformableIndex >= 0) worldBoneTreeDeform(i);
    if (s.highQualityMode == 1) renderHighQualityPath(mode);
    else renderPlainDisplay();
    if (mode == 1) drawSelectedObjectMarker();
}

}  // namespace

void wholeFrameVisibility(bool hideClones) { sceneObjectsVisibility(mainScene, hideClones); }

// World objects must be marked before added ones, because an added object copies the mark of the
// world object beneath it. Callers that draw with marks of their own run this afterwards to leave
// the common ones behind.
void sceneObjectsVisibility(SceneContext& s, bool hideClones) {
    const int32_t worlds = sceneTableCount(s.worldCount);
    for (int32_t i = 0; i < worlds; ++i) {
        MeshObject* r = s.worldObjects[i];
        if (!r) continue;
        // All four conditions must hold: no nodes, no bone tree, no morph keys and the shown byte
        // set. A skinned object therefore gets 0 here, and the plain display tests its shown byte
        // itself.
        r->zoneMark = s.worldNodeCount[i] <= 0 && !s.worldBoneTrees[i] && r->morphKeyCount <= 0 && s.objectFlagsB[i];
    }
    const int32_t added = sceneTableCount(s.addedCount);
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* p = s.addedObjects[i];
        if (!p) continue;
        // The query gives a row of the world table, or a negative number over no object, in which
        // case the mark set below stands. An added object above a hidden world object is hidden
        // with it.
        p->worldUnder = sceneFindWorldObjectAt(&s, p->position);
        p->zoneMark = 1;
        if (hideClones && p->cloneSource >= 0 && !s.deviceOptionByte) p->zoneMark = 0;
        if (p->worldUnder >= 0 && p->worldUnder < worlds && s.worldObjects[p->worldUnder])
            p->zoneMark = s.worldObjects[p->worldUnder]->zoneMark;
    }
}

namespace {

void runRenderFunction(CompiledFunction* f) {
    if (f && scriptHostOps.runFunction) scriptHostOps.runFunction(f);
}

// The scene's per-view set-up, which runs the lighting-level render, over the current target.
void prepareScene(SceneContext& s, bool mirrors, bool shadows, bool reflections, int32_t level, uint8_t degrade) {
    const RenderDevice& d = drawDevice();
    scenePrepareFrame(&s, viewCamera.eye, viewCamera.target, float(devTargetWidth(d)), float(devTargetHeight(d)), 0, 0,
                      mirrors, shadows, reflections, level, degrade);
}

// The main pass: the lit scene, the morphing world objects' sun draw, plants, the frame's dynamic
// lights and the objects flagged to be drawn last.
void mainScenePass(SceneContext& s) {
    const int32_t shadows = shadowMode;
    prepareScene(s, true, shadows != 0, true, shadows != 0 ? shadows : 0, shadowMapDegrade);
    // Objects with morph keys had their zone mark cleared for the lit render, so they get this
    // draw of their own, after it and before the lights are added.
    renderWorldMorphSunPass(&s);
    plantsDrawMain();
    renderFrameDynamicLights(&s, shadows != 0);
    sceneDrawFlaggedObjects(&s);
}

// The reduced frame: the zfar distance, half the ambient, the glow's soft-shadow setting.
void reducedScenePass(SceneContext& s) {
    const float keptFar = s.zfarDistance;
    s.zfarDistance = glowDistance;
    setReflectionPlaneFlag(&s, 0);
    float keptAmbient[3];
    // The scene colour is scaled in place because the set-up reads it from the scene; a part of
    // 0.6 becomes 0.3 for this pass, and the kept copy avoids doubling it back.
    for (int32_t c = 0; c < 3; ++c) {
        keptAmbient[c] = s.sceneColour[c];
        s.sceneColour[c] *= 0.5f;
    }
    // The glow setting works in steps: 0 gives no shadows, 1 gives them to the scene's set-up
    // only, and 2 or more also to the dynamic lights.
    prepareScene(s, true, softShadowsInGlow > 0, true, -1, 1);
    plantsDrawMain();
    renderFrameDynamicLights(&s, softShadowsInGlow > 1);
    sceneDrawFlaggedObjects(&s);
    for (int32_t c = 0; c < 3; ++c) s.sceneColour[c] = keptAmbient[c];
    s.zfarDistance = keptFar;
}

// The water plane in view: the scene mirrored about it (with its fog layers), then the main pass.
void waterMirrorScenePass(SceneContext& s, RenderDevice& d, float w, float h) {
    setReflectionPlaneFlag(&s, 1);
    const uint8_t keptLod = d.lodEnabled;
    // Asks the current scene, not the one being drawn, so with no current scene set the detail
    // level stays as it was.
    if (currentScene != nullptr && currentScene->waterLod) devEnableLod(d, 1);
    renderState(d, 4, 4);
    runRenderFunction(preRenderFunction);
    renderState(d, 4, 5);
    renderState(d, 11, 0);
    prepareScene(s, false, false, false, 0, shadowMapDegrade);
    // The layers belong to the mirrored image and must be drawn while the plane is still set. A
    // scene with a water effect uses the size of the target bound now, others the size passed in.
    if (fogMode != 0) {
        if (s.waterEffect[0]) drawFogLayers(float(devTargetWidth(d)), float(devTargetHeight(d)));
        else drawFogLayers(w, h);
        renderState(d, 6, 0);
    }
    renderState(d, 4, 4);
    runRenderFunction(postRenderFunction);
    renderState(d, 4, 5);
    if (s.dayLightSpot) sceneDrawDaylight(&s);
    // The flag in the scene and the matrix on the device both hold the mirror, so both are cleared
    // before the depth-of-field and main passes.
    setReflectionPlaneFlag(&s, 0);
    Mat4 identity;
    mat4Identity(identity);
    devSetReflectionPlane(d, identity);
    renderDepthOfFieldPass(&s);
    devEnableLod(d, keptLod);
    renderState(d, 4, 5);
    // Second run of the hook in this frame, now for the unmirrored view, so a script function
    // drawn here shows both in the water and in the scene.
    runRenderFunction(preRenderFunction);
    renderState(d, 11, 0);
    mainScenePass(s);
    renderState(d, 9, 20);
}

}  // namespace

void renderHighQualityPath(int32_t mode) {
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    s.clonesDraw = 1;
    const int32_t worlds = sceneTableCount(s.worldCount);
    // Provisional marks for the lit passes, which ignore the shown byte and bone trees; the
    // visibility call at the end of this function puts the usual marks in their place.
    for (int32_t i = 0; i < worlds; ++i)
        if (MeshObject* r = s.worldObjects[i]) r->zoneMark = s.worldNodeCount[i] <= 0 && r->morphKeyCount <= 0;
    setSceneViewMatrices(&s, viewCamera.eye, viewCamera.target);
    // The order of the tests matters: the reduced frame never runs the water prepass, and
    // otherwise the prepass both does its work and tells whether the mirrored pass is needed.
    if (mode == 0) {
        reducedScenePass(s);
    } else if (renderPlaneObjectsPrepass(&s)) {
        waterMirrorScenePass(s, d, float(devTargetWidth(d)), float(devTargetHeight(d)));
    } else {
        setReflectionPlaneFlag(&s, 0);
        renderState(d, 4, 5);
        runRenderFunction(preRenderFunction);
        mainScenePass(s);
    }
    if (mode == 1) devSetViewport(d, 0, 0, viewWidth, viewHeight);
    devBindStage0(d, WHITE_TEXTURE);
    renderState(d, 11, 4);
    renderState(d, 11, 0);
    lastHighQualityMode = s.highQualityMode;
    wholeFrameVisibility(false);
}

void renderPlainDisplay() {
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    const int32_t worlds = sceneTableCount(s.worldCount);
    const int32_t added = sceneTableCount(s.addedCount);
    if (s.addedCount != lastAddedCount) {
        lastAddedCount = s.addedCount;
        prepareAddedObjects(s);
    }
    // Must come before the loops below, which read the marks. Clones are asked to be hidden here,
    // unlike in the high-quality path.
    wholeFrameVisibility(true);

    static std::vector<DrawListEntry> worldList, addedList;
    buildDrawList(addedList, s.addedObjects, added);
    buildDrawList(worldList, s.worldObjects, worlds);

    // The target is cleared once per frame, just before the table being selected from: here for
    // world objects, or before the second loop for added ones.
    if (selectionMode && !addedSelectionMode) selectionTargetPass(d);
    for (const DrawListEntry& e : worldList) {
        const int32_t i = e.index;
        MeshObject* r = s.worldObjects[i];
        if (!r || r->renderFlags0 == 3) continue;
        // A skinned object is never visible to the later passes, yet the plain display has its own
        // draw for it: it shows while its shown byte is set.
        const bool shown = s.worldBoneTrees[i] ? s.objectFlagsB[i] != 0 : r->zoneMark != 0;
        if (!shown) continue;
        devSetWorld(d, placementMatrix(r->rotation, r->position));
        // Flag 0 takes one state and the other values take the other; flag 3 never reaches this
        // line, as it was skipped above.
        renderState(d, 4, r->renderFlags0 == 0 ? 5 : 4);
        if (BoneTree* tree = s.worldBoneTrees[i]) {
            renderSkinnedWorldPlain(i);
            if (!selectionMode) drawMarkedFacesWorld(*r);
            // An enabled tree has drawn the whole object, so the row ends here. With any other
            // value the ordinary mesh is drawn as well.
            if (tree->enabled == 1) continue;
        }
        renderWorldObjectPlain(i);
        if (i == s.selectedObject && !addedSelectionMode) drawMarkedFaces(*r);
    }
    renderFlush(d);
    renderState(d, 4, 5);

    if (selectionMode && addedSelectionMode) selectionTargetPass(d);
    for (const DrawListEntry& e : addedList) {
        const int32_t i = e.index;
        MeshObject* p = s.addedObjects[i];
        // Both tests are needed: the mark tells whether the place where the object stands is
        // visible, the flag whether the object itself is shown.
        if (!p || !p->zoneMark || !s.objectFlagsA[i]) continue;
        renderAddedObjectPlain(i);
        if (i == s.selectedObject && addedSelectionMode == 1) drawMarkedFaces(*p);
    }
    // The last added object may have left its placement on the device, while the pivots are given
    // in world space.
    devSetWorldIdentity(d);
    renderLaterHooks.forEachConstraintPivot(&s, constraintPivotSquare);
}

void renderClonePass() {
    SceneContext& s = mainScene;
    // Leaves before the shadow mode is touched, so there is nothing to put back on this path.
    if (s.highQualityMode != 0) return;
    RenderDevice& d = drawDevice();
    const int32_t keptShadows = shadowMode;
    // Held at 0 for the whole loop and restored after it; a return added inside the loop would
    // leave shadows off for later frames.
    shadowMode = 0;
    const int32_t worlds = sceneTableCount(s.worldCount);
    const int32_t added = sceneTableCount(s.addedCount);
    // Every row bound lies below the mark; the rest of the table is never read.
    for (int32_t row = 0; row < s.cloneRowsBound; ++row) {
        CloneSlot& c = s.cloneSlots[row];
        const int32_t source = c.source;
        // A negative source marks a free row, which can lie between rows in use.
        if (source < 0) continue;
        // Kinds 0 and 1 index the world table, the rest the added table, so the bound changes with
        // the kind: with 5 world objects and 8 added, source 6 is valid for kind 3 but skipped for
        // kind 1.
        const bool world = c.sourceKind == 0 || c.sourceKind == 1;
        if (c.sourceKind > 3 || source >= (world ? worlds : added)) continue;
        if (world ? !s.worldObjects[source] : !s.addedObjects[source]) continue;
        BoneTree* tree = c.sourceKind == 0 ? s.worldBoneTrees[source] : nullptr;
        // Posing below needs a tree, so a skinned clone whose source has none is passed over.
        if (c.sourceKind == 0 && !tree) continue;
        Mat4 m;
        // A clone with a body follows the body's matrix when the hook is installed; otherwise the
        // rotation and position stored in its row place it.
        if (c.body && devBodyMatrixHooks.composeBodyMatrix) devBodyMatrixHooks.composeBodyMatrix(c.body, m);
        else m = placementMatrix({c.rotation[0], c.rotation[1], c.rotation[2]}, {c.position[0], c.position[1], c.position[2]});
        devSetWorld(d, m);
        renderState(d, 1, 1);
        switch (c.sourceKind) {
        case 0:
            // Clones share their source's tree, so each is posed right before its own draw. Posing
            // several first would show them all in the last pose, and the tree keeps that pose
            // after the loop.
            boneTreePoseBetweenKeys(tree, c.keyA, c.keyB, c.t);
            renderSkinnedClonePlain(row);
            break;
        case 1: morphBlendDrawWorld(source, c.keyA, c.keyB, c.t); break;
        case 3: morphBlendDrawAdded(source, c.keyA, c.keyB, c.t); break;
        // Reached by kind 2, an added object without morphing, drawn straight from its source's
        // buffer; a source with no buffer yet draws nothing.
        default: {
            EffectBuffer* buffer = sceneObjects.addedBuffers ? sceneObjects.addedBuffers[source] : nullptr;
            if (!buffer) break;
            renderState(d, 37, 334);
            buffer->cameraVector = viewCamera.eye;
            renderState(d, 21, 264);
            renderState(d, 21, 16);
            renderState(d, 21, 257);
            devSetGeometry(d, buffer);
            devDrawBuffer(d);
            renderState(d, 21, 265);
            renderState(d, 37, 334);
            break;
        }
        }
    }
    shadowMode = keptShadows;
}

void renderWholeFrame(int32_t mode) {
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    // Entry.
    if (d.sceneTextureBase > 0 && !s.companionTextures) {
        // A texture shift left by an earlier scene would pick the wrong textures when this one has
        // no companion set, so device and scene are both returned to 0.
        d.sceneTextureBase = 0;
        frameHooks.sceneSetTextureShift(0);
    }
    renderState(d, 5, 0);
    renderState(d, 5, 1);
    renderState(d, 4, 1);
    // The high-quality path sets this to 1 later in the frame; the plain display leaves it at 0.
    s.clonesDraw = 0;
    const float w = float(devTargetWidth(d)), h = float(devTargetHeight(d));
    renderState(d, 11, 0);
    renderState(d, 4, 5);

    if (fogMode != 0 && !renderSkipDraw) drawFogBackground(w, h);

    // Common set-up.
    renderState(d, 4, 1);
    renderState(d, 4, 5);
    renderState(d, 1, 1);
    renderState(d, 23, 75);
    renderState(d, 23, 74);
    renderState(d, 23, 7168);
    renderState(d, 4, 5);
    devSetView(d, viewMatrix);
    // The scene holds the frame's camera whichever display draws it: the light passes a script runs
    // in LOOP hand the device the scene's view back, and the plain display would leave it unset.
    setSceneViewMatrices(&s, viewCamera.eye, viewCamera.target);
    devSetAmbient(d, 0.1f, 0.1f, 0.3f);

    if (playerParam(PARAM_DRAWENV) && !renderSkipDraw) drawEnvironmentSphere(mode);
    devSetWorldIdentity(d);
    renderState(d, 10, 0);

    // Secondary scenes count too, so a main scene with empty tables still gets its objects stage
    // when it has any.
    const bool objects = s.worldCount > 0 || s.addedCount > 0 || s.secondaryScenes.count > 0;
    if (objects && !renderSkipDraw) wholeFrameObjectsStage(mode);

    renderState(d, 10, 0);
    renderState(d, 4, 5);
    renderClonePass();

    renderFrameOverlays(mode, w, h);
}

void wholeFrameRunStartReset() {
    // Forces the preparation of added objects in the new run even if its count equals the last
    // one's; without it the links and key phases of the old run would remain.
    lastAddedCount = -1;
    lightningResetAll();
    metaballsDirty = 1;
}
