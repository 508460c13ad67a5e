/*
 * Draws one world object or one added object at a time from buffers built beforehand, together
 * with the editing aids around it. An object is looked up in mainScene by index, filtered by scene
 * id and placed from its rotation and position. Its buffer, if it has one, is then drawn between
 * changes of render state. The vertex markers and the world-space face highlight read the
 * vertices' world positions, so those must be current before the calls. Render states and the
 * world matrix are shared device state: much of what a function sets stays in force for the next
 * draw.
 */
#include "render/frame/plain_display.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/line_batches.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/lights/device_lights.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/scene_objects.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/overlay_gizmos.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "render/editing_state.h"
#include "render/frame/bone_wire.h"
#include "render/frame/plain_skinned.h"
#include "render/main_scene_tables.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>

int32_t hoveredNode = -1;

namespace {

constexpr int32_t RIGHT_SHIFT_KEY = 161;


Mat4 placement(const MeshObject& o) { return placementMatrix(o.rotation, o.position); }

bool vertexMode() { return mainScene.genVertexSelectMode != 0; }

// Both values in the second branch go to the same state, one after the other. The callers send 265
// again once the mesh is drawn, so that this choice does not carry over to the next object.
void alphaTest(RenderDevice& d, int32_t bumpInAlpha) {
    if (bumpInAlpha) {
        renderState(d, 21, 265);
    } else {
        renderState(d, 21, 264);
        renderState(d, 21, 16);
    }
}

void drawPlainBuffer(RenderDevice& d, EffectBuffer* buffer) {
    // The buffer lives across frames while the camera moves, so the eye is written into it again
    // at each draw.
    buffer->cameraVector = viewCamera.eye;
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
}

// Point clouds: built on first sight, then drawn as point sprites of the white disc.
void drawPointCloud(RenderDevice& d, int32_t index, MeshObject& r) {
    // A reference to the scene's slot, so the assignment below keeps the cloud for later frames.
    // The call that builds it returns at once, and the points appear from the next call on.
    EffectBuffer*& cloud = mainScene.worldPointBuffers[index];
    if (!cloud) {
        meshUpdateWorldCoords(&r);
        cloud = devBufferFromPoints(d, &r);
        return;
    }
    renderState(d, 1, 1);
    renderState(d, 4, 0);
    const float h = float(devTargetHeight(d)), w = float(devTargetWidth(d));
    // The width is scaled by height over width so that the sprite comes out square on screen. On a
    // 1920 x 1080 target x is 0.046656 and y is 0.082944, and both come to about 89.6 when
    // multiplied by their side of the target.
    const Vec3 size{0.082944f * h / w, 0.082944f, 0.0f};
    devPointSpriteConstants(d, WHITE_DISC_TEXTURE, size);
    devSetGeometry(d, cloud);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
    // While the key is held, every sixteenth vertex gets a line along its normal, as long as the
    // normal itself. A cloud of 40 points shows lines at vertices 0, 16 and 32.
    if (inputState.keys[RIGHT_SHIFT_KEY]) {
        for (int32_t v = 0; v < r.vertexCount; v += 16) {
            const Vec3 a = r.vertices[v].position;
            const Vec3 b{a.x + r.vertices[v].normal.x, a.y + r.vertices[v].normal.y, a.z + r.vertices[v].normal.z};
            devLine3d(d, &a, &b, 0.0f, 0.6f, 0.6f);
        }
    }
}

// The red screen marker of a render-kind-55 object: one unit from its origin against its mean face
// normal, projected with no test that it lies in front.
void drawKind55Marker(RenderDevice& d, const MeshObject& r, const Mat4& m) {
    // Sums the negated face normals: two faces with normal (0, 1, 0) give (0, -2, 0), which is
    // scaled to (0, -1, 0). When the normals cancel out, the sum stays zero and the marker falls
    // on the object's origin.
    Vec3 n{0, 0, 0};
    for (int32_t f = 0; f < r.faceCount; ++f) {
        n.x -= r.faces[f].normal.x;
        n.y -= r.faces[f].normal.y;
        n.z -= r.faces[f].normal.z;
    }
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (len > 0.0f) n = Vec3{n.x / len, n.y / len, n.z / len};
    // The offset is in the object's own space, so the object matrix must come first, then view,
    // projection and screen map.
    float q[4] = {n.x, n.y, n.z, 1.0f};
    projectStage(q, m);
    projectStage(q, d.cameraView);
    projectStage(q, d.mainProjection);
    projectStage(q, d.screenMap);
    renderState(d, 4, 5);
    renderState(d, 6, 1);
    renderState(d, 1, 0);
    devBindStage0(d, SOFT_SPOT_TEXTURE);
    devQuadDepthRgb(d, q[2], 1.0f, q[0] - 15.0f, q[1] - 15.0f, 30.0f, 30.0f, 0, 0, 1, 1, 1, 0, 0);
    renderState(d, 6, 0);
    renderState(d, 1, 1);
}

// The smallest positive value returned by drawNodeGizmo wins: 5, 3, 4 picks the second node, and
// zero or less counts as a miss. The gizmos are drawn in the same pass, so a newly found node is
// passed as hovered only from the next call. If nothing is hit, hoveredNode keeps its old value.
void nodePick(RenderDevice& d, const MeshObject& r, const Mat4& m, int32_t selected) {
    BoneNode** nodes = mainScene.worldNodes[selected];
    const int32_t count = std::min<int32_t>(mainScene.worldNodeCount[selected], 1024);
    if (!nodes || count <= 0) return;
    renderState(d, 10, 0);
    renderState(d, 1, 0);
    devSetWorld(d, m);
    float best = 1000000.0f;
    for (int32_t i = 0; i < count; ++i) {
        if (!nodes[i]) continue;
        const float v = drawNodeGizmo(nodes[i], r.boundingRadius, i == hoveredNode);
        if (v > 0.0f && v < best) {
            best = v;
            hoveredNode = i;
        }
    }
    renderState(d, 1, 1);
    renderState(d, 6, 1);
}

// Where a highlight's triangles lie: the vertices' positions under the world matrix in force or under
// the object's placement, or their world positions under the identity with front faces culled.
enum class Under { CurrentWorld, Placement, Identity };

// The faces `shown` picks as translucent triangles of one colour; nothing is made (nor any state set)
// when no face is picked.
template <typename Shown>
void drawFaceHighlight(MeshObject& object, Under under, const Vec4& colour, Shown shown) {
    const bool world = under == Under::Identity;
    int32_t n = 0;
    // The first pass only counts, to size the buffer. The second pass must pick the same faces, so
    // the predicate has to give the same answer both times.
    for (int32_t f = 0; f < object.faceCount; ++f) n += shown(object.faces[f]);
    if (n == 0) return;
    RenderDevice& d = drawDevice();
    EffectBuffer* buffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*buffer, d);
    buffer->formatFlags = 0x200003;
    // Corners are not shared between faces. Two picked faces take six vertices and six indices, as
    // triangles 0 1 2 and 3 4 5.
    devBufferAlloc(*buffer, 3 * n, 3 * n);
    devBufferMap(*buffer);
    devBufferMapIndices(*buffer);
    int32_t k = 0;
    for (int32_t f = 0; f < object.faceCount; ++f) {
        const MeshFace& face = object.faces[f];
        if (!shown(face)) continue;
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t v = corners[c];
            // A corner index outside the vertex array is placed at the origin instead of being
            // skipped, which keeps the written vertices in step with the count.
            const Vec3 p = v >= 0 && v < object.vertexCount
                               ? (world ? object.vertices[v].worldPosition : object.vertices[v].position)
                               : Vec3{0, 0, 0};
            devBufferSetPosition(*buffer, 3 * k + c, p.x, p.y, p.z);
            devBufferSetColourA(*buffer, 3 * k + c, colour.x, colour.y, colour.z, colour.w);
        }
        devBufferSetTriangle(*buffer, k, 3 * k, 3 * k + 1, 3 * k + 2);
        ++k;
    }
    buffer->vertexCount = 3 * n;
    buffer->indexCount = 3 * n;
    devBufferUnmapIndices(*buffer);
    devBufferUnmap(*buffer);
    // World positions already contain the object's placement, so they need the identity; local
    // positions need the placement itself. CurrentWorld takes neither branch and relies on the
    // matrix set by the caller. A matrix set here is not put back afterwards.
    if (world) {
        devSetWorldIdentity(d);
        renderState(d, 4, 4);
    } else if (under == Under::Placement) {
        devSetWorld(d, placement(object));
    }
    renderState(d, 6, 1);
    devBindStage0(d, WHITE_TEXTURE);
    renderState(d, 11, 8);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    renderState(d, 11, 0);
    renderState(d, 6, 0);
    if (world) renderState(d, 4, 5);
    // The buffer serves this one draw and is then handed to the deferred release, so it is built
    // again on each call.
    devDeferRelease(buffer);
}

}  // namespace

bool sceneIdShown(int32_t objectSceneId) {
    if (objectSceneId < 0 || objectSceneId > 3) return true;
    const int32_t current = mainScene.sceneId;
    if (current < 0 || current > 3) return true;  // no mask to read: nothing is hidden
    // With a mask of 5 for the current id, objects of ids 0 and 2 are drawn and those of 1 and 3
    // are not. The range tests above keep both the array index and the shift within 0 to 3.
    return (mainScene.visibilityLevels[current] & (1 << objectSceneId)) != 0;
}

void drawVertexMarkers(MeshObject& object, float red, float green, float blue) {
    RenderDevice& d = drawDevice();
    const float h = float(devTargetHeight(d));
    for (int32_t i = 0; i < object.vertexCount; ++i) {
        const MeshVertex& v = object.vertices[i];
        if (v.aux == 0) continue;
        float q[4] = {v.worldPosition.x, v.worldPosition.y, v.worldPosition.z, 1.0f};
        projectStage(q, d.cameraView);
        // Written as a negation so that a depth that is not a number is rejected too.
        if (!(q[2] > 0.0f)) continue;
        // This second point, moved towards the camera in view space, supplies only the depth. The
        // quad's screen position comes from the vertex itself, so the marker stays centred on it.
        float near[4] = {q[0], q[1], q[2] - 0.1f, 1.0f};
        projectStage(q, d.mainProjection);
        projectStage(q, d.screenMap);
        projectStage(near, d.mainProjection);
        projectStage(near, d.screenMap);
        devBindStage0(d, WHITE_TEXTURE);
        // Half the width is subtracted to centre the quad: at a height of 1080 it starts 3 pixels
        // before the vertex and is 6 wide.
        devQuadDepthRgb(d, near[2], 1.0f, q[0] - h / 360.0f, q[1] - h / 360.0f, h / 180.0f, h / 180.0f, 0, 0, 1, 1,
                        red, green, blue);
    }
}

namespace {
const Vec4 MARKED_FACE_COLOUR{1.0f, 1.0f, 0.0f, 0.6f};
const Vec4 GROUP_FACE_COLOUR{0.0f, 0.4f, 1.0f, 0.3f};
bool marked(const MeshFace& face) { return face.mark != 0; }
}  // namespace

void drawMarkedFaces(MeshObject& object) { drawFaceHighlight(object, Under::CurrentWorld, MARKED_FACE_COLOUR, marked); }
void drawMarkedFacesWorld(MeshObject& object) { drawFaceHighlight(object, Under::Identity, MARKED_FACE_COLOUR, marked); }

void renderGroupFaces(MeshObject& object, int32_t group) {
    auto touches = [&object, group](const MeshFace& face) {
        // One corner in the group is enough, so faces across the group's border are included.
        // Corners outside the vertex array are ignored.
        for (int32_t v : {face.v0, face.v1, face.v2})
            if (v >= 0 && v < object.vertexCount && object.vertices[v].group == group) return true;
        return false;
    };
    drawFaceHighlight(object, Under::Placement, GROUP_FACE_COLOUR, touches);
}

void renderWorldObjectPlain(int32_t index) {
    MeshObject* r = mainWorldObject(index);
    if (!r) return;
    SceneContext& s = mainScene;
    // Kinds 666 and 667 are drawn whatever scene id is current; the others must pass the
    // visibility mask.
    if (r->renderFlags0 != 666 && r->renderFlags0 != 667 && !sceneIdShown(r->sceneId)) return;
    if (!s.objectFlagsB[index]) return;
    RenderDevice& d = drawDevice();
    renderState(d, 18, 65);
    const Mat4 m = placement(*r);
    devSetWorld(d, m);
    renderState(d, 10, 0);
    renderState(d, 6, 1);

    const int32_t selected = s.selectedObject;
    if (r->faceCount > 0) {
        if (mainWorldObject(selected) && s.worldBoneTrees[selected]) skinWorldObjectOnCpu(selected);
        else meshUpdateWorldCoords(r);
    } else {
        drawPointCloud(d, index, *r);
    }

    // selectedObject and selectedObject2 serve both object lists, and addedSelectionMode tells
    // which one they index. Without this test a world object would show aids when an added object
    // of the same index is selected.
    const bool worldSelection = addedSelectionMode == 0;
    if (index == selected && worldSelection) {
        renderState(d, 5, 0);
        if (s.worldNodeCount[selected] > 0) boneWireDraw(d, *r);
        if (vertexMode()) {
            devBindStage0(d, WHITE_TEXTURE);
            renderState(d, 4, 5);
            drawVertexMarkers(*r, 0, 0, 1);
        }
    }
    // The second selection is marked in magenta and the first in blue. An object that is both
    // keeps only the blue markers.
    if (vertexMode() && index == s.selectedObject2 && index != selected && worldSelection) {
        devBindStage0(d, WHITE_TEXTURE);
        renderState(d, 4, 5);
        drawVertexMarkers(*r, 1, 0, 1);
    }
    if (r->renderFlags0 == 55 && r->faceCount > 0) drawKind55Marker(d, *r, m);

    // Set after the markers, because they leave this state at 5 whatever the object's kind.
    renderState(d, 4, r->renderFlags0 == 0 ? 5 : 4);
    // A missing table or an empty slot skips only the mesh; the node pick below still runs.
    if (EffectBuffer* buffer = sceneObjects.worldPlainBuffers ? sceneObjects.worldPlainBuffers[index] : nullptr) {
        renderState(d, 37, 334);
        renderState(d, 1, 1);
        alphaTest(d, r->bumpInAlpha);
        renderState(d, 11, 0);
        drawPlainBuffer(d, buffer);
        renderState(d, 21, 265);
        renderState(d, 37, 334);
    }
    renderState(d, 11, 0);
    if (index == selected && worldSelection && s.worldNodeCount[index] > 0) nodePick(d, *r, m, index);
    if (r->hidden) {
        renderState(d, 1, 0);
        renderState(d, 6, 0);
    }
}

int32_t addedTextureCallback(int32_t, int32_t, int32_t, int32_t, int32_t) { return SOFT_SPOT_TEXTURE; }

void renderAddedObjectPlain(int32_t index) {
    MeshObject* p = mainAddedObject(index);
    if (!p || !sceneIdShown(p->sceneId)) return;
    SceneContext& s = mainScene;
    RenderDevice& d = drawDevice();
    renderState(d, 18, 65);
    // In mode 512 the object's stored matrix is used as it is, and its rotation and position are
    // not read here.
    devSetWorld(d, p->transformMode == 512 ? p->worldMatrix : placement(*p));
    renderState(d, 10, 0);
    renderState(d, 6, 1);
    renderState(d, 4, 5);
    if (addedSelectionMode == 1 && vertexMode()) {
        if (index == s.selectedObject) drawVertexMarkers(*p, 0, 0, 1);
        else if (index == s.selectedObject2 && p->vertexCount > 0) drawVertexMarkers(*p, 1, 0, 1);
    }
    // The markers above do not depend on the buffer, so an object without one can still show them.
    EffectBuffer* buffer = sceneObjects.addedBuffers ? sceneObjects.addedBuffers[index] : nullptr;
    if (!buffer) return;
    if (p->transparent) {
        devSetAmbient(d, 0, 0, 0);
        devSetDrawCallback(d, 0, addedTextureCallback);
    }
    alphaTest(d, p->bumpInAlpha);
    renderState(d, 37, 334);
    renderState(d, 1, 1);
    renderState(d, 11, 0);
    drawPlainBuffer(d, buffer);
    renderState(d, 21, 265);
    // Taken off even when none was set; otherwise the next object's draw would be given the soft
    // spot texture as well.
    devSetDrawCallback(d, 0, nullptr);
    renderState(d, 37, 334);
}
