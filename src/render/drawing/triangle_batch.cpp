/*
 * Collects 2D triangles in one buffer and draws them together. The buffer stays mapped for writing
 * from its creation on, except while batchFlushTriangles draws it, so triangles can be added at
 * any time in between. The vertex count is both the write position and the amount to draw.
 * batchAddThickLine is a complete user: it sets states and texture, creates the batch if needed,
 * adds its triangles and flushes.
 */
#include "render/drawing/triangle_batch.h"

#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/pass_shared.h"
#include "scene/objects/object_buffers.h"

#include <cmath>

namespace {

// Caps of more segments than this would not fit one flush with the body (2 + 2n triangles).
constexpr int32_t MAX_CAP_SEGMENTS = TRIANGLE_BATCH_CAPACITY / 2 - 1;

EffectBuffer* batch = nullptr;

// One segment per 8 pixels of the larger half-width, plus 4: half-widths 8 and 16 give n = 6. The
// upper limit is 4096 / 2 - 1 = 2047, and 2 + 2 * 2047 = 4096 triangles just fill the batch.
int32_t capSegments(float r1, float r2) {
    const float half = r2 > r1 ? r2 : r1;
    const float n = half * 0.125f + 4.0f;
    if (!(n >= 1.0f)) return 0;  // also NaN
    return n >= float(MAX_CAP_SEGMENTS) ? MAX_CAP_SEGMENTS : int32_t(n);
}

}  // namespace

void batchCreateTriangleBuffer() {
    if (batch) return;
    batch = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*batch, drawDevice());
    batch->formatFlags = TRIANGLE_BATCH_FLAGS;
    devBufferAlloc(*batch, 3 * TRIANGLE_BATCH_CAPACITY, 3 * TRIANGLE_BATCH_CAPACITY);
    devBufferMapIndices(*batch);
    // Triangle i always uses vertices 3i to 3i + 2, so the indices are written once here and
    // adding triangles touches vertices only.
    for (int32_t i = 0; i < TRIANGLE_BATCH_CAPACITY; ++i) devBufferSetTriangle(*batch, i, 3 * i, 3 * i + 1, 3 * i + 2);
    devBufferUnmapIndices(*batch);
    devBufferMap(*batch);
    // From here on the counts tell what has been added, not what was allocated.
    batch->vertexCount = batch->indexCount = 0;
}

void batchAddTexturedTriangle(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 t0, Vec2 t1, Vec2 t2, float r, float g, float b,
                              float a) {
    if (!batch) return;
    // The flush sets the count back to 0, so it has to come before n is read below.
    if (batch->vertexCount >= 3 * TRIANGLE_BATCH_CAPACITY) batchFlushTriangles();
    const RenderDevice& device = *batch->device;
    // The x and y translation of the row-vector matrix, taken off every corner before it is
    // stored.
    const float cx = device.screenMap.m[12], cy = device.screenMap.m[13];
    const Vec2 p[3] = {p0, p1, p2}, t[3] = {t0, t1, t2};
    const int32_t n = batch->vertexCount;
    for (int32_t k = 0; k < 3; ++k) {
        devBufferSetColourA(*batch, n + k, r, g, b, a);
        devBufferSetPosition(*batch, n + k, p[k].x - cx, p[k].y - cy, 0.5f);
        devBufferSetUv(*batch, n + k, t[k].x, t[k].y);
    }
    batch->vertexCount += 3;
    batch->indexCount += 3;
}

void batchFlushTriangles() {
    if (!batch) return;
    RenderDevice& device = *batch->device;
    devBufferUnmap(*batch);
    EffectBuffer& effect = device.effectTable.buffers[ROW_QUADSAT];
    // The texture is whatever stage 0 holds at the flush, not when a triangle was added: flush
    // before binding another one.
    devBufferSetTexture(effect, "Tex", device.stageSlots[0]);
    devBufferSetFloat(effect, "ALPHA", device.alphaReference);
    devBufferSetMatrix(effect, "PROJ", device.projection2d.m);
    // The caller's selection is put back after the draw, so a flush forced by a full batch does
    // not disturb it.
    EffectBuffer* savedEffect = device.drawEffect;
    EffectBuffer* savedGeometry = device.geometryBuffer;
    device.linesDrawing = 1;
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, batch);
    if (batch->vertexCount > 0) devDrawBuffer(device);
    device.drawEffect = savedEffect;
    device.geometryBuffer = savedGeometry;
    device.linesDrawing = 0;
    // Mapped again even when nothing was drawn, as the next added triangle writes straight into
    // the buffer.
    devBufferMap(*batch);
    batch->vertexCount = batch->indexCount = 0;
}

void batchAddThickLine(float x1, float y1, float x2, float y2, float r1, float r2, float r, float g, float b,
                       float a) {
    RenderDevice& device = drawDevice();
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    devBindStage0(device, WHITE_TEXTURE);
    batchCreateTriangleBuffer();

    float ux = x2 - x1, uy = y2 - y1;
    const float length = std::sqrt(ux * ux + uy * uy);
    if (length > 0.0f) {
        ux /= length;
        uy /= length;
    } else {
        // Coinciding ends have no direction: any will do, and the two caps make a disc.
        ux = 1.0f;
        uy = 0.0f;
    }
    const Vec2 zero{0.0f, 0.0f};
    auto tri = [&](Vec2 p, Vec2 q, Vec2 s) { batchAddTexturedTriangle(p, q, s, zero, zero, zero, r, g, b, a); };
    // The body's corners lie to either side of the ends along (-uy, ux). From (0, 0) to (10, 0)
    // with r1 = 2 and r2 = 1: A (0, 2), B (0, -2), C (10, 1), D (10, -1).
    const Vec2 A{x1 - uy * r1, y1 + ux * r1}, B{x1 + uy * r1, y1 - ux * r1};
    const Vec2 C{x2 - uy * r2, y2 + ux * r2}, D{x2 + uy * r2, y2 - ux * r2};
    tri(A, D, C);
    tri(A, B, D);
    const int32_t n = capSegments(r1, r2);
    const Vec2 start{x1, y1}, end{x2, y2};
    for (int32_t i = 0; i < n; ++i) {
        // The angles run from -90 to 90 degrees about the line's direction. The end cap adds the
        // turned direction and the start cap subtracts it, so one loop makes both half discs, each
        // facing outward.
        const float th0 = float(i * PI / n - PI / 2);
        const float th1 = float((i + 1) * PI / n - PI / 2);
        const Vec2 d0{ux * std::cos(th0) - uy * std::sin(th0), uy * std::cos(th0) + ux * std::sin(th0)};
        const Vec2 d1{ux * std::cos(th1) - uy * std::sin(th1), uy * std::cos(th1) + ux * std::sin(th1)};
        tri(end, {x2 + r2 * d0.x, y2 + r2 * d0.y}, {x2 + r2 * d1.x, y2 + r2 * d1.y});
        tri(start, {x1 - r1 * d0.x, y1 - r1 * d0.y}, {x1 - r1 * d1.x, y1 - r1 * d1.y});
    }
    // Must come before the states change back, since the triangles are drawn only here.
    batchFlushTriangles();
    renderState(device, 6, 0);
    renderState(device, 1, 0);
}

const EffectBuffer* batchTriangleBuffer() { return batch; }
int32_t batchTriangleCount() { return batch ? batch->vertexCount / 3 : 0; }

// With the pointer cleared, adding and flushing do nothing until the batch is created again.
void batchReleaseTriangleBuffer() {
    devDeferRelease(batch);
    batch = nullptr;
}
