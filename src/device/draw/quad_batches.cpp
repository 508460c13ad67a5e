/*
 * Collects 2D quads in two mapped vertex batches and draws each batch with one call, and also
 * draws single quads and triangles at once from small buffers of their own. The queueing functions
 * cull, pack colours and write four corners; devFlushBatches unmaps the batch, picks an effect,
 * draws through devDrawBuffer and maps the batch again. Queueing into one batch first flushes the
 * other, which keeps the draw order. While linesDrawing is set, devFlushBatches returns at once,
 * so a draw in progress cannot start another flush.
 */
#include "device/draw/quad_batches.h"

#include <cmath>
#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "mesh/mesh_record.h"

namespace {

constexpr float FIXED_DEPTH = 0.999f;
constexpr int32_t BATCH_VERTEX_BYTES = 24;

// trunc(c x 255), low 8 bits: values outside 0..1 wrap; a value with no integer part (NaN, huge)
// stores 0 instead of being undefined.
uint32_t channel(float c) {
    // Worked values: 0.5 gives 127.5 and stores 127; 1.5 gives 382.5 and stores 382 & 255 = 126;
    // -0.1 gives -25.5, truncates to -25 and stores 231.
    const double v = std::trunc(double(c) * 255.0);
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return uint32_t(int64_t(v)) & 0xFF;
}

// Red is the low byte and alpha the high one: (1, 0.5, 0, 1) packs to 0xFF007FFF.
uint32_t packColour(float r, float g, float b, float a) {
    return channel(r) | channel(g) << 8 | channel(b) << 16 | channel(a) << 24;
}

struct Corner {
    float x, y, u, v;
    uint32_t colour;
};

// Queue only when x + w >= left, y + h >= top, x <= right, y <= bottom: NaN fails every compare.
bool inClip(const RenderDevice& device, float x, float y, float w, float h) {
    // Edges count as inside: with the left edge at 0, a quad at x = -10 and 10 wide is still
    // queued. A quad that overlaps in part is queued whole, not trimmed.
    return x + w >= float(device.clipRect[0]) && y + h >= float(device.clipRect[1]) &&
           x <= float(device.clipRect[2]) && y <= float(device.clipRect[3]);
}

void writeQuad(RenderDevice& device, const Corner* corners, float z) {
    uint8_t* out = device.quadCursor;
    if (!out) return;
    // A quad takes 4 x 24 = 96 bytes, so with ten quads queued the next one starts at byte 960.
    // The caller raises quadCount after the write, not before it.
    out += size_t(device.quadCount) * 4 * BATCH_VERTEX_BYTES;
    for (int k = 0; k < 4; ++k) {
        const float xyz[3] = {corners[k].x, corners[k].y, z};
        const float uv[2] = {corners[k].u, corners[k].v};
        // The record layout is position at byte 0, packed colour at 12 and texture coordinates at
        // 16. memcpy writes the mapped bytes without needing them aligned for float.
        std::memcpy(out, xyz, 12);
        std::memcpy(out + 12, &corners[k].colour, 4);
        std::memcpy(out + 16, uv, 8);
        out += BATCH_VERTEX_BYTES;
    }
}

// Corners 0..3: (x, y), (x + w, y), (x + w, y + h), (x, y + h), relative to the viewport centre.
void rectangle(const RenderDevice& device, Corner* c, float x, float y, float w, float h, const float* uv,
               const uint32_t* colours) {
    // With the centre at (400, 300), a 200 x 100 quad at (100, 50) runs from (-300, -250) to
    // (-100, -150).
    const float X = x - device.screenMap.m[12], Y = y - device.screenMap.m[13];
    const float px[4] = {X, X + w, X + w, X}, py[4] = {Y, Y, Y + h, Y + h};
    for (int k = 0; k < 4; ++k) c[k] = {px[k], py[k], uv[2 * k], uv[2 * k + 1], colours[k]};
}

void rectUv(float* uv, float u1, float v1, float u2, float v2) {
    // The same corner order as rectangle: top left, top right, bottom right, bottom left. A change
    // to one order must be made in the other too, or the texture is twisted.
    const float out[8] = {u1, v1, u2, v1, u2, v2, u1, v2};
    std::memcpy(uv, out, sizeof out);
}

enum class Kind { Plain, Rotated, RotatedDepth, Depth };

// The shared queueing steps after the cull and size checks.
void queue(RenderDevice& device, Kind kind, const Corner* corners, float z) {
    // The two batches must not hold quads together: devFlushBatches draws the second one only
    // while the first is empty, so extended quads have to leave before this quad is counted.
    if (device.quadCount2 > 0) devFlushBatches(device);
    if (kind == Kind::Plain) devFlushLines(device);
    // One depth flag covers the whole batch. Plain quads need it clear and RotatedDepth quads need
    // it set, so each flushes a batch of the other sort. Rotated quads join either sort and leave
    // the flag alone. Depth quads join and set it: three Plain quads followed by one Depth quad
    // are drawn together with depth on, and the next Plain quad flushes those four first. A batch
    // of 1024 is flushed before the 1025th quad is written.
    switch (kind) {
    case Kind::Plain:
        if (device.quadUseDepth != 0 || device.quadCount > QUAD_BATCH_QUADS - 1) devFlushBatches(device);
        break;
    case Kind::RotatedDepth:
        if (device.quadUseDepth == 0 || device.quadCount > QUAD_BATCH_QUADS - 1) devFlushBatches(device);
        break;
    case Kind::Rotated:
    case Kind::Depth:
        if (device.quadCount > QUAD_BATCH_QUADS - 1) devFlushBatches(device);
        break;
    }
    writeQuad(device, corners, z);
    // Both the count and the flag are changed after the possible flush, because a flush sets them
    // to zero.
    device.quadCount += 1;
    if (kind == Kind::Plain) device.quadUseDepth = 0;
    if (kind == Kind::RotatedDepth || kind == Kind::Depth) device.quadUseDepth = 1;
}

void queueRect(RenderDevice& device, Kind kind, float x, float y, float w, float h, const float* uv,
               const uint32_t* colours, float z) {
    Corner c[4];
    rectangle(device, c, x, y, w, h, uv, colours);
    queue(device, kind, c, z);
}

void rotated(RenderDevice& device, Kind kind, float z, float x, float y, float hw, float hh, float ang, float u1,
             float v1, float u2, float v2, uint32_t colour) {
    if (!device.drawingEnabled) return;
    // The factor turns degrees into radians. At 90 degrees s is 1 and c about 0, so with hw = 20
    // and hh = 10 the top left corner (-20, -10) moves to (-10, 20), the bottom left on a screen
    // whose y runs down.
    const float t = ang * 0.017453294f, s = std::sin(t), c = std::cos(t);
    const float X = x - device.screenMap.m[12], Y = y - device.screenMap.m[13];
    const float ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    Corner corners[4];
    for (int k = 0; k < 4; ++k)
        corners[k] = {X + c * ox[k] + s * oy[k], Y - s * ox[k] + c * oy[k], uv[2 * k], uv[2 * k + 1], colour};
    queue(device, kind, corners, z);
}

// Tex, ALPHA and PROJ on a quad effect or row (ALPHA only where the effect declares it).
void setQuadConstants(RenderDevice& device, EffectBuffer& effect, bool alpha) {
    // These values are read at flush time, not when a quad is queued. Whoever changes the texture,
    // the alpha reference or the 2D projection must therefore flush first, or quads already queued
    // take the new value.
    devBufferSetTexture(effect, "Tex", device.stageSlots[0]);
    if (alpha) devBufferSetFloat(effect, "ALPHA", device.alphaReference);
    devBufferSetMatrix(effect, "PROJ", device.projection2d.m);
}

EffectBuffer* lodOf(const RenderDevice& device, EffectBuffer& buffer) {
    return device.lodEnabled && buffer.lodAlternate ? buffer.lodAlternate : &buffer;
}

// Draws the extended quads. Without a quad effect they are dropped: the draw is skipped, but the
// batch is still mapped again and its count cleared.
void flushSecond(RenderDevice& device) {
    EffectBuffer& batch = device.quadBatch2;
    // Four vertices and six indices a quad: three quads give 12 and 18, which devDrawBuffer counts
    // as six triangles.
    batch.vertexCount = 4 * device.quadCount2;
    batch.indexCount = 6 * device.quadCount2;
    device.pipelineStale = 1;  // geometry and effect change under the back end's pipeline key
    devBufferUnmap(batch);
    EffectBuffer* savedGeometry = device.geometryBuffer;
    EffectBuffer* savedEffect = device.drawEffect;
    device.linesDrawing = 1;
    if (device.quadEffect) {
        setQuadConstants(device, *device.quadEffect, true);
        device.drawEffect = device.quadEffect;
        if (!device.lineFlushGuard) devFlushLines(device);
        device.geometryBuffer = lodOf(device, batch);
        devDrawBuffer(device);
    }
    device.geometryBuffer = savedGeometry;
    device.drawEffect = savedEffect;
    // The batch has to be mapped again before the next devQuadExtended, which writes into it
    // without mapping it.
    devBufferMap(batch);
    device.pipelineStale = 1;
    device.quadCount2 = 0;
    device.linesDrawing = 0;
}

// Runs an immediate primitive's draw with the effect, leaving geometry and draw effect as found.
void drawAtOnce(RenderDevice& device, EffectBuffer& buffer, EffectBuffer& effect) {
    EffectBuffer* savedGeometry = device.geometryBuffer;
    EffectBuffer* savedEffect = device.drawEffect;
    // Set before the effect and geometry are chosen, so that a call to devFlushBatches from any of
    // the steps below does nothing.
    device.linesDrawing = 1;
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, &buffer);
    devDrawBuffer(device);
    // Put back by plain assignment. devSetGeometry could draw lines or swap in a level of detail
    // alternate, and the saved pointer would not return as it was.
    device.geometryBuffer = savedGeometry;
    device.drawEffect = savedEffect;
    device.linesDrawing = 0;
}

}  // namespace

void devQuad(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
             float r, float g, float b, float a) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h)) return;
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    const uint32_t c = packColour(r, g, b, a), colours[4] = {c, c, c, c};
    queueRect(device, Kind::Plain, x, y, w, h, uv, colours, devPlainQuadDepth());
}

void devQuadRgb(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2, float v2,
                float r, float g, float b) {
    devQuad(device, x, y, w, h, u1, v1, u2, v2, r, g, b, 1.0f);
}

void devQuadFour(RenderDevice& device, float x, float y, float w, float h, float ax, float ay, float bx, float by,
                 float cx, float cy, float dx, float dy, float r, float g, float b, float a) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h)) return;
    // The four pairs follow the corner order: a is top left, b top right, c bottom right and d
    // bottom left, so any part of a texture can be turned or mirrored.
    const float uv[8] = {ax, ay, bx, by, cx, cy, dx, dy};
    const uint32_t c = packColour(r, g, b, a), colours[4] = {c, c, c, c};
    queueRect(device, Kind::Plain, x, y, w, h, uv, colours, devPlainQuadDepth());
}

void devQuadGradient(RenderDevice& device, float x, float y, float w, float h, float u1, float v1, float u2,
                     float v2, float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2,
                     int32_t hv) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h)) return;
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    const uint32_t one = packColour(r1, g1, b1, a1), two = packColour(r2, g2, b2, a2);
    // Colours are given by corner from the top left clockwise, so the top edge is entries 0 and 1
    // and the left edge entries 0 and 3.
    const uint32_t topDown[4] = {one, one, two, two}, leftRight[4] = {one, two, two, one};
    queueRect(device, Kind::Plain, x, y, w, h, uv, hv == 0 ? topDown : leftRight, devPlainQuadDepth());
}

void devQuadRotated(RenderDevice& device, float x, float y, float hw, float hh, float ang, float u1, float v1,
                    float u2, float v2, float r, float g, float b, float a) {
    rotated(device, Kind::Rotated, devPlainQuadDepth(), x, y, hw, hh, ang, u1, v1, u2, v2, packColour(r, g, b, a));
}

void devQuadRotatedDepth(RenderDevice& device, float z, float, float x, float y, float hw, float hh, float ang,
                         float u1, float v1, float u2, float v2, float r, float g, float b, float a) {
    rotated(device, Kind::RotatedDepth, z, x, y, hw, hh, ang, u1, v1, u2, v2, packColour(r, g, b, a));
}

void devQuadDepth(RenderDevice& device, float z, float, float x, float y, float w, float h, float u1, float v1,
                  float u2, float v2, float r, float g, float b, float a) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h)) return;
    // A size below one pixel truncates to 0 and drops the quad: a width of 0.9 is refused, a width
    // of 1.2 is kept.
    if (std::trunc(w) == 0.0f || std::trunc(h) == 0.0f) return;
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    const uint32_t c = packColour(r, g, b, a), colours[4] = {c, c, c, c};
    queueRect(device, Kind::Depth, x, y, w, h, uv, colours, z);
}

void devQuadDepthRgb(RenderDevice& device, float z, float, float x, float y, float w, float h, float u1, float v1,
                     float u2, float v2, float r, float g, float b) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h)) return;
    // Only a size of exactly zero is dropped here, so a width of 0.9 is queued.
    if (w == 0.0f || h == 0.0f) return;
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    const uint32_t c = packColour(r, g, b, 1.0f), colours[4] = {c, c, c, c};
    queueRect(device, Kind::Depth, x, y, w, h, uv, colours, z);
}

void devQuadNow(RenderDevice& device, int32_t x, int32_t y, float w, float h, float u1, float v1, float u2,
                float v2, float r, float g, float b) {
    if (!device.drawingEnabled) return;
    if (device.quadCount2 > 0) devFlushBatches(device);
    const bool farPlane = devImmediateQuadAtFarPlane();
    if (!farPlane && !device.secondaryEnabled) return;
    // Empties the batch so that this quad is drawn alone, and so that older quads are drawn before
    // the projection is changed below.
    if (device.quadCount > 0) devFlushBatches(device);
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    const uint32_t c = packColour(r, g, b, 1.0f), colours[4] = {c, c, c, c};
    Corner corners[4];
    rectangle(device, corners, float(x), float(y), w, h, uv, colours);
    writeQuad(device, corners, farPlane ? 1.0f : FIXED_DEPTH);
    device.quadCount += 1;
    // Keeps devFlushBatches from switching state 1 off around this draw.
    device.quadUseDepth = 1;
    if (!farPlane) {
        devFlushBatches(device);
        return;
    }
    // w = z = 1: the depth after the divide is exactly 1.
    const Mat4 kept = device.projection2d;
    // devFlushBatches hands projection2d to the effect, so the change must come before that call
    // and the kept copy can return only after it.
    device.projection2d.m[11] = 1.0f;
    device.projection2d.m[15] = 0.0f;
    devFlushBatches(device);
    device.projection2d = kept;
}

// Weak: a back end with its own batch depths defines its own.
__attribute__((weak)) float devPlainQuadDepth() { return FIXED_DEPTH; }
__attribute__((weak)) bool devImmediateQuadAtFarPlane() { return false; }

void devQuadExtended(RenderDevice& device, const float* extra, float extraW, float z, float, float x, float y,
                     float w, float h, float u1, float v1, float u2, float v2, float r, float g, float b, float a) {
    if (!device.drawingEnabled || !inClip(device, x, y, w, h) || w == 0.0f || h == 0.0f || !extra) return;
    // Keeps the rule that one batch at most holds quads; quads queued earlier are also drawn
    // earlier.
    if (device.quadCount > 0) devFlushBatches(device);
    if (device.quadCount2 > QUAD_BATCH_QUADS - 1) devFlushBatches(device);
    EffectBuffer& batch = device.quadBatch2;
    const float X = x - device.screenMap.m[12], Y = y - device.screenMap.m[13];
    const float px[4] = {X, X + w, X + w, X}, py[4] = {Y, Y, Y + h, Y + h};
    float uv[8];
    rectUv(uv, u1, v1, u2, v2);
    for (int32_t k = 0; k < 4; ++k) {
        // With two quads queued, the third fills vertices 8 to 11. The extra pointer must lead to
        // at least three floats.
        const int32_t i = 4 * device.quadCount2 + k;
        devBufferSetColourA(batch, i, r, g, b, a);
        devBufferSetPosition(batch, i, px[k], py[k], z);
        devBufferSetUv(batch, i, uv[2 * k], uv[2 * k + 1]);
        devBufferSetUv1(batch, i, extra[0], extra[1]);
        devBufferSetUv2(batch, i, extra[2], extraW);
    }
    device.quadCount2 += 1;
}

void devFlushBatches(RenderDevice& device) {
    if (device.linesDrawing) return;
    // Relies on the first batch being empty whenever the second holds quads; the queueing
    // functions see to that by flushing.
    if (device.quadCount2 > 0 && device.quadCount <= 0) flushSecond(device);
    if (!device.lineFlushGuard) devFlushLines(device);
    if (device.quadCount <= 0) return;
    const int32_t n = device.quadCount;
    EffectBuffer& batch = device.quadBatch;
    batch.vertexCount = 4 * n;
    batch.indexCount = 6 * n;
    device.pipelineStale = 1;
    devBufferUnmap(batch);
    EffectBuffer* savedGeometry = device.geometryBuffer;
    EffectBuffer* savedEffect = device.drawEffect;
    // quadCount keeps its value until the draw is over, so without this guard a state change that
    // flushes would come back here and draw the same quads again.
    device.linesDrawing = 1;

    EffectBuffer* rows = device.effectTable.buffers;
    EffectBuffer* effect;
    bool alpha = false;
    // The first match wins: the quad effect, then the alpha test row, then the row for an empty
    // texture slot 0, and last the choice by option. Only the first two are given ALPHA.
    if (device.quadEffect) {
        effect = device.quadEffect;
        alpha = true;
    } else if (device.alphaTestEnabled) {
        effect = &rows[ROW_QUADSAT];
        alpha = true;
    } else if (device.stageSlots[0] < 0) {
        effect = &rows[ROW_QUADS_SECOND];
    } else if (devOption(device, 105) == 0) {
        effect = &rows[ROW_QUADS];
    } else {
        effect = &rows[ROW_QUADSBLEND];
    }
    setQuadConstants(device, *effect, alpha);
    device.drawEffect = effect;
    // One quad with depth keeps depth on for the whole batch. A quad effect draws with the state
    // as it stands, whatever the flag says.
    const bool depthOff = !device.quadEffect && device.quadUseDepth == 0;
    if (depthOff) devSetState(device, 1, 0);
    if (!device.lineFlushGuard) devFlushLines(device);
    device.geometryBuffer = lodOf(device, batch);
    devDrawBuffer(device);
    if (depthOff) devSetState(device, 1, 1);

    device.geometryBuffer = savedGeometry;
    device.drawEffect = savedEffect;
    devBufferMap(batch);
    device.pipelineStale = 1;
    // Read again after the mapping, since a new mapping may lie at another address and writeQuad
    // writes straight through this pointer.
    device.quadCursor = batch.vertexCursor;
    device.quadCount = 0;
    device.quadUseDepth = 0;
    device.linesDrawing = 0;
}

void devQuad3dColour(RenderDevice& device, const Vec3* a, const Vec3* b, const Vec3* c, const Vec3* d, float r,
                     float g, float bl) {
    if (!device.drawingEnabled || !a || !b || !c || !d) return;
    // Queued 2D quads are drawn first so that they stay beneath or before this one in draw order.
    if (device.quadCount > 0) devFlushBatches(device);
    if (device.quadCount2 > 0) devFlushBatches(device);
    EffectBuffer& quad = device.colourQuad3d;
    devBufferMap(quad);
    const Vec3* corners[4] = {a, b, c, d};
    for (int32_t k = 0; k < 4; ++k) {
        devBufferSetPosition(quad, k, corners[k]->x, corners[k]->y, corners[k]->z);
        devBufferSetColourA(quad, k, r, g, bl, 1.0f);
    }
    devBufferUnmap(quad);
    EffectBuffer& effect = device.effectTable.buffers[ROW_DIFFUSEONLY];
    devBufferSetWorldViewProj(effect, "MODEL");
    drawAtOnce(device, quad, effect);
}

void devQuad3d(RenderDevice& device, const MeshVertex* a, const MeshVertex* b, const MeshVertex* c,
               const MeshVertex* d, float r, float g, float bl, float al) {
    if (!device.drawingEnabled || !a || !b || !c || !d) return;
    // This buffer is shared with devTriangle2d. All six indices are drawn here, which relies on
    // that function putting indexCount back.
    EffectBuffer& quad = device.texturedQuad;
    devBufferMap(quad);
    const MeshVertex* corners[4] = {a, b, c, d};
    for (int32_t k = 0; k < 4; ++k) {
        devBufferSetPosition(quad, k, corners[k]->position.x, corners[k]->position.y, corners[k]->position.z);
        devBufferSetColourA(quad, k, r, g, bl, al);
        devBufferSetUv(quad, k, corners[k]->uv.x, corners[k]->uv.y);
    }
    devBufferUnmap(quad);
    EffectBuffer& effect = device.effectTable.buffers[ROW_DIFFUSEMDL];
    devBufferSetTexture(effect, "Tex", device.stageSlots[0]);
    devBufferSetWorldViewProj(effect, "MODEL");
    drawAtOnce(device, quad, effect);
}

void devTriangle2d(RenderDevice& device, float x0, float y0, float x1, float y1, float x2, float y2, float u0,
                   float v0, float u1, float v1, float u2, float v2, float r, float g, float b, float a) {
    if (!device.drawingEnabled) return;
    EffectBuffer& tri = device.texturedQuad;
    devBufferMap(tri);
    const float xs[3] = {x0, x1, x2}, ys[3] = {y0, y1, y2}, us[3] = {u0, u1, u2}, vs[3] = {v0, v1, v2};
    for (int32_t k = 0; k < 3; ++k) {
        devBufferSetColourA(tri, k, r, g, b, a);
        devBufferSetPosition(tri, k, xs[k] - device.screenMap.m[12], ys[k] - device.screenMap.m[13], 0.5f);
        devBufferSetUv(tri, k, us[k], vs[k]);
    }
    devBufferUnmap(tri);
    EffectBuffer& effect = device.effectTable.buffers[ROW_QUADSAT];
    setQuadConstants(device, effect, true);
    // Three indices draw one triangle out of the quad buffer. The count returns to the full
    // capacity afterwards, or the next devQuad3d would draw half a quad.
    tri.indexCount = 3;
    drawAtOnce(device, tri, effect);
    tri.indexCount = tri.indexCapacity;
}

void devEngineSetOrtho(RenderDevice& device, float sx, float sy) {
    Mat4 m{};
    m.m[0] = 2.0f / sx;
    m.m[5] = 2.0f / sy;
    // Depth becomes (z - near) / (far - near): with near 1 and far 101, z = 51 gives 0.5. In x, sx
    // = 800 takes 400 to 1. Both sizes must be nonzero and the two planes must differ.
    m.m[10] = 1.0f / (device.farPlane - device.nearPlane);
    m.m[14] = device.nearPlane / (device.nearPlane - device.farPlane);
    m.m[15] = 1.0f;
    device.mainProjection = m;
    device.projection = m;
    device.projectionCopy = m;
}
