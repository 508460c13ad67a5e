/*
 * Collects coloured lines as vertex pairs in two batches, one for screen lines and one for world
 * lines, and draws a batch when it fills or devFlushLines is called. Screen lines are stored
 * relative to the viewport centre and drawn with the 2D projection; world lines are stored as
 * given and transformed when drawn. The batches stay mapped between draws so that lines can be
 * added.
 */
#include "device/draw/line_batches.h"

#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"

namespace {

// count is a reference to the device's own counter for this batch, so the flush at the end resets
// it too.
void queue(RenderDevice& device, EffectBuffer& batch, int32_t& count, const float* a, const float* b,
           const float* rgba) {
    // A line given while drawing is off is dropped, not kept for later.
    if (!device.drawingEnabled) return;
    devBufferSetColourA(batch, count, rgba[0], rgba[1], rgba[2], rgba[3]);
    devBufferSetColourA(batch, count + 1, rgba[0], rgba[1], rgba[2], rgba[3]);
    devBufferSetPosition(batch, count, a[0], a[1], a[2]);
    devBufferSetPosition(batch, count + 1, b[0], b[1], b[2]);
    count += 2;
    // A back end may make its batches smaller; they are drawn when full.
    const int32_t full = batch.vertexCapacity > 0 && batch.vertexCapacity < LINE_BATCH_VERTICES ? batch.vertexCapacity
                                                                                               : LINE_BATCH_VERTICES;
    // With a capacity of 100, if that is below LINE_BATCH_VERTICES, the 50th line brings count to
    // 100 and triggers the flush, which also draws the other batch if it holds lines.
    if (count >= full) devFlushLines(device);
}

void queue2d(RenderDevice& device, float x1, float y1, float z1, float x2, float y2, float z2, float r, float g,
             float b, float a) {
    // Elements 12 and 13 hold the viewport centre, where the 2D projection has its origin. For an
    // 800 x 600 viewport at (0, 0), pixel (0, 0) becomes (-400, -300), which a projection of that
    // size maps to (-1, 1), the top left corner.
    const float cx = device.screenMap.m[12], cy = device.screenMap.m[13];
    const float p[3] = {x1 - cx, y1 - cy, z1}, q[3] = {x2 - cx, y2 - cy, z2}, rgba[4] = {r, g, b, a};
    queue(device, device.lineBatch2d, device.lineCount2d, p, q, rgba);
}

// One homogeneous step: row vector times m, then x, y and z divided by the resulting w.
void project(float* p, const Mat4& m) {
    float out[4];
    for (int c = 0; c < 4; ++c)
        out[c] = p[0] * m.m[c] + p[1] * m.m[4 + c] + p[2] * m.m[8 + c] + p[3] * m.m[12 + c];
    p[0] = out[0] / out[3];
    p[1] = out[1] / out[3];
    p[2] = out[2] / out[3];
    p[3] = 1.0f;
}

void toPixels(const RenderDevice& device, const Vec3& v, float* p) {
    p[0] = v.x;
    p[1] = v.y;
    p[2] = v.z;
    p[3] = 1.0f;
    // The order is object, camera, projection, viewport. Dividing at each step performs the
    // perspective divide before the viewport mapping, which expects w = 1.
    for (const Mat4* m : {&device.objectMatrix, &device.cameraView, &device.mainProjection, &device.screenMap})
        project(p, *m);
}

// Draws one batch in line mode with "DIFFUSEONLY"; the count is reset even when the draw refuses.
void drawBatch(RenderDevice& device, EffectBuffer& batch, int32_t& count, bool screen) {
    // The draw must see only the vertices queued so far, not the whole capacity.
    batch.vertexCount = count;
    devBufferUnmap(batch);
    EffectBuffer* savedGeometry = device.geometryBuffer;
    EffectBuffer* savedEffect = device.drawEffect;
    device.linesDrawing = 1;
    EffectBuffer& effect = device.effectTable.buffers[ROW_DIFFUSEONLY];
    if (screen)
        devBufferSetMatrix(effect, "MODEL", device.projection2d.m);
    else
        devBufferSetWorldViewProj(effect, "MODEL");
    device.drawEffect = &effect;
    // Should the draw reach devFlushLines, the guard makes that call return, so this batch, whose
    // count is not yet reset, is not drawn again inside itself.
    device.lineFlushGuard = 1;
    device.geometryBuffer = &batch;
    devDrawBuffer(device);
    device.lineFlushGuard = 0;
    // The caller may be in the middle of its own object draw setup, so its geometry and effect
    // come back.
    device.geometryBuffer = savedGeometry;
    device.drawEffect = savedEffect;
    device.linesDrawing = 0;
    // Leaves the batch mapped again for queue, which does no mapping itself.
    devBufferMap(batch);
    count = 0;
}

}  // namespace

void devLine2d(RenderDevice& device, float x1, float y1, float x2, float y2, float r, float g, float b) {
    queue2d(device, x1, y1, 0.1f, x2, y2, 0.1f, r, g, b, 1.0f);
}

void devLine2dAlpha(RenderDevice& device, float x1, float y1, float x2, float y2, float r, float g, float b,
                    float a) {
    queue2d(device, x1, y1, 0.1f, x2, y2, 0.1f, r, g, b, a);
}

// The unnamed fourth value of each point is ignored; only z1 and z2 reach the vertices.
void devLine2dDepth(RenderDevice& device, float x1, float y1, float z1, float, float x2, float y2, float z2, float,
                    float r, float g, float b) {
    queue2d(device, x1, y1, z1, x2, y2, z2, r, g, b, 1.0f);
}

void devLine3dProjected(RenderDevice& device, const Vec3* p1, const Vec3* p2, float r, float g, float b) {
    if (!p1 || !p2) return;
    float a[4], c[4];
    toPixels(device, *p1, a);
    toPixels(device, *p2, c);
    // The projected depth is dropped: both ends get 0.5, so the line does not follow the depth of
    // its points.
    queue2d(device, a[0], a[1], 0.5f, c[0], c[1], 0.5f, r, g, b, 1.0f);
}

void devLine3d(RenderDevice& device, const Vec3* p1, const Vec3* p2, float r, float g, float b) {
    if (!p1 || !p2) return;
    const float a[3] = {p1->x, p1->y, p1->z}, c[3] = {p2->x, p2->y, p2->z}, rgba[4] = {r, g, b, 1.0f};
    // The points stay in object space and take the transform set when the batch is drawn, whereas
    // devLine3dProjected applies the matrices at once.
    queue(device, device.lineBatch3d, device.lineVertexCount3d, a, c, rgba);
}

void devFlushLines(RenderDevice& device) {
    // Line mode is part of a back end's pipeline key: marked on entry (also while lines draw) and exit.
    device.pipelineStale = 1;
    if (device.lineFlushGuard) return;
    if (device.lineCount2d > 0) drawBatch(device, device.lineBatch2d, device.lineCount2d, true);
    if (device.lineVertexCount3d > 0) drawBatch(device, device.lineBatch3d, device.lineVertexCount3d, false);
    device.pipelineStale = 1;
}
