/*
 * Draws what lies beneath the scene: a backdrop quad the size of the target, and an editor grid
 * made of a floor quad, lines and small tetrahedral markers. The markers share one buffer whose
 * indices are written once, when it is made, while its vertices are refilled on each grid draw at
 * the current grid height. Releasing the buffer clears the pointer, so the next grid draw makes it
 * anew. Two separate helpers find an added object by its numbered name and turn a direction into
 * an angle.
 */
#include "render/frame/frame_backdrop.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/draw/line_batches.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/load/project_load.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/pass_shared.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

int32_t backgroundTexture = -1;

namespace {

constexpr float GRID_HALF = 128.0f;

EffectBuffer* gridBuffer = nullptr;

void makeGridBuffer(RenderDevice& device) {
    if (gridBuffer) return;
    gridBuffer = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*gridBuffer, device);
    gridBuffer->formatFlags = EDITOR_GRID_FLAGS;
    devBufferAlloc(*gridBuffer, EDITOR_GRID_VERTICES, EDITOR_GRID_VERTICES);
    devBufferMapIndices(*gridBuffer);
    // Triangle i uses vertices 3i to 3i + 2, so addMarker can append plain vertex triples and
    // leave the indices alone.
    for (int32_t i = 0; i < EDITOR_GRID_VERTICES / 3; ++i) devBufferSetTriangle(*gridBuffer, i, 3 * i, 3 * i + 1, 3 * i + 2);
    devBufferUnmapIndices(*gridBuffer);
}

// The grid's height: 0 while a project loads, else the highest top of the main scene's world objects
// and never below 0.
float gridLevel() {
    if (projectLoading == 1) return 0.0f;
    float h = 0.0f;
    const int32_t n = std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS);
    for (int32_t i = 0; i < n; ++i)
        if (const MeshObject* o = mainScene.worldObjects[i]) h = std::max(h, o->worldBounds[3]);
    return h;
}

void gridLine(RenderDevice& device, float x1, float z1, float x2, float z2, float h, float r, float g, float b) {
    const Vec3 p{x1, h, z1}, q{x2, h, z2};
    devLine3d(device, &p, &q, r, g, b);
}

// One marker: the four triangles of the tetrahedron P0..P3 in one colour, appended to the buffer.
void addMarker(EffectBuffer& buffer, const Vec3 (&p)[4], float r, float g, float b) {
    static constexpr int32_t faces[4][3] = {{0, 3, 2}, {3, 1, 2}, {3, 0, 1}, {2, 1, 0}};
    for (const auto& face : faces) {
        for (int32_t k = 0; k < 3; ++k) {
            // vertexCount is the write position. A marker adds 12 vertices, three for each face
            // with none shared, and the caller must have mapped the buffer and zeroed its counts.
            const int32_t v = buffer.vertexCount + k;
            const Vec3& q = p[face[k]];
            devBufferSetPosition(buffer, v, q.x, q.y, q.z);
            devBufferSetColourA(buffer, v, r, g, b, 1.0f);
        }
        buffer.vertexCount += 3;
        buffer.indexCount += 3;
    }
}

void writeMarkers(EffectBuffer& buffer, float h) {
    constexpr float w = 0.02020726f, u = 0.035f, l = 0.04041452f;
    // Tips sit at 4, 8 and so on up to 60 on the positive half of each axis and point away from
    // the origin, blue on z and red on x like the axis lines. For j = 1 the base is at 3.86 and
    // the tip at 4.
    for (int32_t j = 1; j <= 15; ++j) {
        const float a = 4.0f * float(j) - 0.14f, tip = 4.0f * float(j);
        const Vec3 alongZ[4] = {{-w, h + u, a}, {0, h, tip}, {w, h + u, a}, {0, h - l, a}};
        addMarker(buffer, alongZ, 0, 0, 1);
        const Vec3 alongX[4] = {{a, h + u, -w}, {tip, h, 0}, {a, h + u, w}, {a, h - l, 0}};
        addMarker(buffer, alongX, 1, 0, 0);
    }
}

}  // namespace

void drawFrameBackdrop() {
    RenderDevice& device = drawDevice();
    renderState(device, 1, 0);
    renderState(device, 4, 5);
    renderState(device, 6, 0);
    renderState(device, 5, 0);
    const bool picture = backgroundTexture >= 0;
    devBindStage0(device, picture ? backgroundTexture : WHITE_TEXTURE);
    renderState(device, 27, 103);
    // Over the white texture the quad shows its own colour, 0.2, 0.2, 0.25; a picture is drawn
    // unshaded at 1, 1, 1.
    const float shade = picture ? 1.0f : 0.2f;
    devQuadRgb(device, 0, 0, float(devTargetWidth(device)), float(devTargetHeight(device)), 0, 0, 1, 1, shade, shade,
               picture ? 1.0f : 0.25f);
    renderState(device, 27, 103);
    renderState(device, 1, 1);
}

void drawEditorGrid() {
    if (playerParam(PARAM_SHOWGRID) == 0) return;
    RenderDevice& device = drawDevice();
    devSetView(device, viewMatrix);
    devSetWorldIdentity(device);
    devBindStage0(device, WHITE_TEXTURE);
    renderState(device, 6, 0);
    renderState(device, 4, 0);
    renderState(device, 1, 1);
    // Must come before gridBuffer is dereferenced below; once the buffer exists the call returns
    // at once.
    makeGridBuffer(device);
    const float h = gridLevel();

    // The floor brightens what lies under it without hiding the scene drawn later.
    renderState(device, 6, 18);
    devBindStage0(device, WHITE_TEXTURE);
    renderState(device, 1, 1);
    renderState(device, 1, 17);
    const Vec3 a{-GRID_HALF, h, -GRID_HALF}, b{GRID_HALF, h, -GRID_HALF}, c{GRID_HALF, h, GRID_HALF},
        d{-GRID_HALF, h, GRID_HALF};
    devQuad3dColour(device, &a, &b, &c, &d, 0.2f, 0.2f, 0.2f);
    renderState(device, 6, 0);

    // Light lines every 4 units between the multiples of 16: i = -8 gives -124, -120 and -116, and
    // i = 7 ends at 124. The multiples themselves are left to the next loop, so no line is drawn
    // twice.
    for (int32_t i = -8; i <= 7; ++i)
        for (int32_t o : {4, 8, 12}) {
            const float e = float(16 * i + o);
            gridLine(device, e, -GRID_HALF, e, GRID_HALF, h, 0.8f, 0.8f, 0.8f);
            gridLine(device, -GRID_HALF, e, GRID_HALF, e, h, 0.8f, 0.8f, 0.8f);
        }
    // The line x = 0 runs along z and is blue, z = 0 runs along x and is red; the other 16-unit
    // lines are black.
    for (int32_t i = -8; i <= 8; ++i) {
        const float e = float(16 * i);
        const bool axis = i == 0;
        gridLine(device, e, -GRID_HALF, e, GRID_HALF, h, 0, 0, axis ? 1.0f : 0.0f);
        gridLine(device, -GRID_HALF, e, GRID_HALF, e, h, axis ? 1.0f : 0.0f, 0, 0);
    }

    EffectBuffer& grid = *gridBuffer;
    devBufferMap(grid);
    // Without this reset each draw would append another 360 vertices (30 markers of 12), and the
    // ninth would run past the 3072 allocated.
    grid.vertexCount = grid.indexCount = 0;
    writeMarkers(grid, h);
    devBufferUnmap(grid);
    // The device's position-colour row with "MODEL": the markers carry no texture coordinates.
    EffectBuffer& effect = device.effectTable.buffers[ROW_DIFFUSEONLY];
    devBufferSetTexture(effect, "Tex", device.stageSlots[0]);
    devBufferSetWorldViewProj(effect, "MODEL");
    device.linesDrawing = 1;
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, &grid);
    devDrawBuffer(device);
    devSetDrawEffect(device, nullptr);
    device.linesDrawing = 0;

    renderState(device, 4, 1);
    renderState(device, 4, 5);
}

const EffectBuffer* editorGridBuffer() { return gridBuffer; }

void editorGridRelease() {
    devDeferRelease(gridBuffer);
    gridBuffer = nullptr;
}

int32_t mainSceneFindNavAddedObject(int32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "NAVADD%d", n);
    const int32_t count = std::clamp(mainScene.addedCount, 0, SCENE_OBJECTS);
    for (int32_t i = 0; i < count; ++i) {
        const MeshObject* o = mainScene.addedObjects[i];
        // The terminator is compared too, so for n = 3 the name NAVADD30 is no match.
        if (o && std::strncmp(o->name, name, MESH_NAME_SIZE) == 0) return i;
    }
    return -1;
}

float directionYaw(const Vec3& from, const Vec3& to) {
    Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    vec3Normalize(d);
    const float z = std::isnan(d.z) ? 1.0f : d.z;
    // The arctangent covers only the half-plane of positive x, so a negative x adds pi and the
    // loops bring the sum back into range: a direction along (-1, 0, -1) gives pi/4 + pi = 5pi/4,
    // which becomes -3pi/4.
    double angle;
    // Two equal points give pi/2 whether normalising leaves zeros or NaNs: a zero or NaN x takes
    // this branch, and a NaN z was replaced by 1.
    if (std::isnan(d.x) || d.x == 0.0f)
        angle = z >= 0.0f ? PI / 2 : -PI / 2;
    else if (d.x > 0.0f)
        angle = std::atan(double(z) / d.x);
    else
        angle = std::atan(double(z) / d.x) + PI;
    while (angle < -PI) angle += 2 * PI;
    while (angle > PI) angle -= 2 * PI;
    return float(angle);
}
