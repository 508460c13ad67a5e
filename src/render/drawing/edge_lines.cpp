/*
 * Expands a mesh's triangles into separate line pairs in a new buffer and draws such a buffer with
 * one of the device's own effects. The caller of edgeLineBuffer has to release the result, while
 * drawEdgeLines only borrows it as the device's geometry. renderObjectWireframes joins the two,
 * with a fresh buffer for each object on every call.
 */
#include "render/drawing/edge_lines.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "render/main_scene_tables.h"

#include <cstdint>

namespace {

constexpr int32_t WIREFRAME_FLAGS = 0x200003;
const Vec4 WIREFRAME_COLOUR{1.0f, 1.0f, 1.0f, 1.0f};

Vec3 cornerPosition(const MeshObject& o, int32_t v) {
    return v >= 0 && v < o.vertexCount ? o.vertices[v].position : Vec3{0, 0, 0};
}

}  // namespace

EffectBuffer* edgeLineBuffer(RenderDevice& d, const MeshObject& o, int32_t flags, int32_t indexCount,
                             const std::function<Vec4(int32_t face)>& colour) {
    EffectBuffer* b = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*b, d);
    b->formatFlags = flags;
    // No vertex is shared: two triangles with a common edge take 12 vertices, and that edge is
    // stored twice.
    devBufferAlloc(*b, 6 * o.faceCount, indexCount);
    devBufferMap(*b);
    for (int32_t f = 0; f < o.faceCount; ++f) {
        const MeshFace& face = o.faces[f];
        const Vec4 c = colour(f);
        const int32_t ends[6] = {face.v0, face.v1, face.v1, face.v2, face.v2, face.v0};
        for (int32_t k = 0; k < 6; ++k) {
            const Vec3 p = cornerPosition(o, ends[k]);
            // Face f owns vertices 6f to 6f + 5, so face 2 fills 12 to 17, and each pair from ends
            // makes one line.
            devBufferSetPosition(*b, 6 * f + k, p.x, p.y, p.z);
            devBufferSetColourA(*b, 6 * f + k, c.x, c.y, c.z, c.w);
        }
    }
    b->vertexCount = 6 * o.faceCount;
    devBufferUnmap(*b);
    return b;
}

void drawEdgeLines(RenderDevice& d, EffectBuffer& b) {
    EffectBuffer& lines = d.effectTable.buffers[ROW_DIFFUSEONLY];
    devBufferSetWorldViewProj(lines, "MODEL");
    // The device's line-list switches around the draw, as its 3D line batch sets them.
    EffectBuffer* keptGeometry = d.geometryBuffer;
    EffectBuffer* keptEffect = d.drawEffect;
    const uint8_t keptGuard = d.lineFlushGuard, keptDrawing = d.linesDrawing;
    devSetDrawEffect(d, &lines);
    d.linesDrawing = 1;
    d.lineFlushGuard = 1;
    d.geometryBuffer = &b;
    devDrawBuffer(d);
    // Put back to the kept values, not cleared, so a call made while the switches were already on
    // leaves them on.
    d.lineFlushGuard = keptGuard;
    d.linesDrawing = keptDrawing;
    d.geometryBuffer = keptGeometry;
    d.drawEffect = keptEffect;
}

void renderObjectWireframes() {
    RenderDevice& d = drawDevice();
    for (int32_t i = 0; i < sceneTableCount(mainScene.worldCount); ++i) {
        const MeshObject* o = mainWorldObject(i);
        // The last test keeps 6 * faceCount within int32_t when the buffer is sized; the largest
        // count let through is 357913941.
        if (!o || o->faceCount <= 0 || !o->faces || o->faceCount > INT32_MAX / 6) continue;
        EffectBuffer* lines = edgeLineBuffer(d, *o, WIREFRAME_FLAGS, 3, [](int32_t) { return WIREFRAME_COLOUR; });
        // The buffer holds object coordinates, so the placement has to be set before the draw
        // takes its world x view x projection.
        devSetWorld(d, placementMatrix(o->rotation, o->position));
        drawEdgeLines(d, *lines);
        devDeferRelease(lines);
    }
}
