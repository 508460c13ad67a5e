// The projected lines, pick circles, glow lines, selection box and node gizmo on the recording double,
// checked through the 2D line batch's CPU copy: what each queues, in which order, with which colours
// and depths, and what a pick answers.

#include "device/effects/device_effect_table.h"
#include "device/buffers/effect_buffer.h"
#include "device/draw/line_batches.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/overlay_gizmos.h"
#include "render/drawing/projected_lines.h"
#include "render/drawing/render_states.h"
#include "scene/bones/bone_tree.h"
#include "device_test_support.h"
#include "../render_test_support.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct QueuedLine {
    float x1, y1, z1, x2, y2, z2;
    uint8_t r, g, b;
};

std::vector<std::pair<int32_t, int32_t>> statesSeen;
int32_t linesAtStateFive = -1;
RenderDevice* watched = nullptr;
void watchState(int32_t kind, int32_t value) {
    statesSeen.emplace_back(kind, value);
    if (kind == 5 && value == 1) linesAtStateFive = watched->lineCount2d / 2;
}

class Overlays : public RecordedDevice {
protected:
    void SetUp() override {
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        drawDeviceUse(dev.get());
        devViewportFull(*dev);
        dev->focal = 100.0f;               // one unit at depth 10 spans 10 pixels
        devSetProjection(*dev, 640, 480);  // world and view identity: view space is world space
        keptMouse = {inputState.mouseX, inputState.mouseY};
        inputState.mouseX = 320;
        inputState.mouseY = 240;
        statesSeen.clear();
        watched = dev.get();
        renderStateObserver = watchState;
    }
    void TearDown() override {
        renderStateObserver = nullptr;
        inputState.mouseX = keptMouse.first;
        inputState.mouseY = keptMouse.second;
        drawDeviceUse(nullptr);
        RecordedDevice::TearDown();
    }

    // The first n lines of the 2D batch's CPU copy, in target pixels (the batch keeps them relative
    // to the viewport centre). The copy outlives a flush, which only resets the count.
    std::vector<QueuedLine> lines(int32_t n) const {
        const EffectBuffer& batch = dev->lineBatch2d;
        EXPECT_EQ(batch.stride, 16);
        const float cx = dev->screenMap.m[12], cy = dev->screenMap.m[13];
        std::vector<QueuedLine> out;
        for (int32_t i = 0; i < n; ++i) {
            const uint8_t* a = batch.cpuVertices + size_t(2 * i) * 16;
            const uint8_t* b = a + 16;
            float pa[3], pb[3];
            std::memcpy(pa, a, 12);
            std::memcpy(pb, b, 12);
            out.push_back({pa[0] + cx, pa[1] + cy, pa[2], pb[0] + cx, pb[1] + cy, pb[2], a[12], a[13], a[14]});
        }
        return out;
    }
    int32_t queuedLines() const { return dev->lineCount2d / 2; }

    std::pair<int32_t, int32_t> keptMouse;
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST_F(Overlays, ProjectedLineHaloAndEndsBehindTheCamera) {
    for (const Vec3& behind : {Vec3{0, 0, -1}, Vec3{0, 0, 0}, Vec3{NaN, 0, 5}}) {
        drawProjectedLine({0, 0, 10}, behind, 1, 1, 1);
        drawProjectedLine(behind, {0, 0, 10}, 1, 1, 1);
    }
    EXPECT_EQ(queuedLines(), 0);  // one end on or behind the camera plane: nothing, no clipping

    drawProjectedLine({0, 0, 10}, {1, 0, 10}, 1, 0.5f, 0);
    ASSERT_EQ(queuedLines(), 5);
    const std::vector<QueuedLine> l = lines(5);
    const QueuedLine& main = l[4];
    EXPECT_NEAR(main.x1, 320.0f, 1e-3f);
    EXPECT_NEAR(main.x2, 330.0f, 1e-3f);
    EXPECT_EQ(main.r, 255);
    EXPECT_EQ(main.g, 127);
    const float shift[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(l[k].x1, main.x1 + shift[k][0]);
        EXPECT_FLOAT_EQ(l[k].y1, main.y1 + shift[k][1]);
        EXPECT_FLOAT_EQ(l[k].x2, main.x2 + shift[k][0]);
        EXPECT_FLOAT_EQ(l[k].y2, main.y2 + shift[k][1]);
        EXPECT_NEAR(l[k].z1 - main.z1, 1e-5f, 2e-7f);  // a hair behind the main line
        EXPECT_NEAR(l[k].z2 - main.z2, 1e-5f, 2e-7f);
        EXPECT_EQ(l[k].r, 127);
        EXPECT_EQ(l[k].g, 63);
        EXPECT_EQ(l[k].b, 0);
    }
}

// Segment counts by screen radius (16 + trunc(32 sqrt(rs / 640)), at most 32, none for a negative
// radius) with the mouse on the centre, and what each queues: the black outline copies first (first
// end a hair behind), then the circle.
TEST_F(Overlays, PickCircleSegmentsOutlineAndPick) {
    const struct {
        float radius;  // at depth 10: screen radius 10 x radius
        int32_t segments;
        float pick;
    } rows[] = {
        {0, 16, PICK_MISSED},   // zero-length segments, never picked (0 is not below 0)
        {4, 24, 10},            // rs 40: t = 8
        {16, 32, 10},           // rs a quarter of the width: 16 + 16
        {64, 32, 10},           // rs the width: 48, clamped
        {-1, 0, PICK_MISSED},   // no circle, never picked
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.radius);
        dev->lineCount2d = 0;
        EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, 10}, row.radius, 0, 1, 0, 0), row.pick);
        const int32_t n = row.segments;
        ASSERT_EQ(queuedLines(), 5 * n);
        if (n == 0) continue;
        const std::vector<QueuedLine> l = lines(5 * n);
        const float rs = 10 * row.radius;
        const QueuedLine& first = l[4 * n];
        EXPECT_NEAR(first.x1, 320 + rs, 1e-3f);
        EXPECT_NEAR(first.y1, 240, 1e-3f);
        EXPECT_NEAR(l[5 * n - 1].x2, 320 + rs, 1e-3f);  // closed
        for (int32_t k = 0; k < 5 * n; ++k) {
            const bool outline = k < 4 * n;
            EXPECT_EQ(l[k].g, outline ? 0 : 255) << k;
            EXPECT_NEAR(l[k].z1 - l[k].z2, outline ? 1e-5f : 0.0f, 2e-7f) << k;
        }
        EXPECT_NEAR(l[0].x1, first.x1 + 1, 1e-3f);  // the first copy one pixel right
    }

    // The rim: a distance equal to the screen radius misses, one pixel inside picks the view depth.
    dev->lineCount2d = 0;
    inputState.mouseX = 330;
    EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, 10}, 1, 1, 1, 1, 0), PICK_MISSED);
    inputState.mouseX = 329;
    EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, 10}, 1, 1, 1, 1, 0), 10.0f);
    // Behind the camera: -666 and nothing queued.
    dev->lineCount2d = 0;
    EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, -10}, 1, 1, 1, 1, 0), PICK_MISSED);
    EXPECT_EQ(queuedLines(), 0);

    // The depth pull moves the drawing depth toward the camera; pulled past the camera the circle is
    // still queued (the depth test decides).
    drawScreenPickCircle({0, 0, 10}, 1, 1, 1, 1, 0);
    const float plain = lines(1)[0].z2;
    dev->lineCount2d = 0;
    EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, 10}, 1, 1, 1, 1, 0.3f), 10.0f);
    EXPECT_LT(lines(1)[0].z2, plain);
    dev->lineCount2d = 0;
    EXPECT_FLOAT_EQ(drawScreenPickCircle({0, 0, 10}, 1, 1, 1, 1, 20.0f), 10.0f);
    EXPECT_EQ(queuedLines(), 5 * 20);  // rs 10: 16 + trunc(32 sqrt(10 / 640))
}

TEST_F(Overlays, GlowLineCopiesAreShortenedNotShifted) {
    drawGlowLine2d(100, 50, 100, 150);
    ASSERT_EQ(queuedLines(), 5);
    const std::vector<QueuedLine> l = lines(5);
    const struct {
        float x1, y1, x2, y2;
        uint8_t r, g, b;
    } expected[] = {
        {102, 48, 98, 148, 0, 0, 255}, {102, 52, 98, 152, 0, 0, 255}, {101, 49, 99, 149, 0, 255, 255},
        {101, 51, 99, 151, 0, 255, 255}, {100, 50, 100, 150, 255, 255, 255},
    };
    for (int32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FLOAT_EQ(l[k].x1, expected[k].x1);
        EXPECT_FLOAT_EQ(l[k].y1, expected[k].y1);
        EXPECT_FLOAT_EQ(l[k].x2, expected[k].x2);
        EXPECT_FLOAT_EQ(l[k].y2, expected[k].y2);
        EXPECT_EQ(l[k].r, expected[k].r);
        EXPECT_EQ(l[k].g, expected[k].g);
        EXPECT_EQ(l[k].b, expected[k].b);
        EXPECT_FLOAT_EQ(l[k].z1, 0.1f);  // the batch's fixed 2D depth
    }
}

// The box's bounds as they are written into the object, and the ticks: 24 projected lines from the
// corners in order, each as long as the normalised diagonal's component.
TEST_F(Overlays, SelectionBoxBoundsAndTicks) {
    const float third = 0.57735027f;
    const std::vector<Vec3> unitCube = {{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}},
                            bigCube = {{-5, -5, -5}, {5, 5, 5}, {-5, 5, 5}};
    const struct {
        const char* name;
        Vec3 position, rotation;
        std::vector<Vec3> vertices;
        float bounds[6];  // min x, max x, min y, max y, min z, max z
        Vec3 tick;        // the tick lengths
    } rows[] = {
        {"one vertex at the origin", {1, 2, 30}, {}, {{0, 0, 0}}, {1, 1, 2, 2, 30, 30}, {0, 0, 0}},
        {"turned 90 degrees about y", {0, 0, 30}, {0, 90, 0}, {{-1, 0, -2}, {1, 0, 2}},
         {-2.1f, 2.1f, 0, 0, 28.95f, 31.05f}, {2.1f / 2.3479f, 0, 1.05f / 2.3479f}},
        {"cube of side 1", {0, 0, 30}, {}, unitCube, {-0.525f, 0.525f, -0.525f, 0.525f, 29.475f, 30.525f},
         {third, third, third}},
        {"cube of side 10", {0, 0, 30}, {}, bigCube, {-5.25f, 5.25f, -5.25f, 5.25f, 24.75f, 35.25f},
         {third, third, third}},
    };
    // (x, y, z) as minimum (0) or maximum (1), in the order the corners are drawn.
    const int32_t corners[8][3] = {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 1}, {1, 0, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        MeshPtr o = makeObject(row.position, row.vertices);
        o->rotation = row.rotation;
        dev->lineCount2d = 0;
        linesAtStateFive = -1;
        statesSeen.clear();
        drawSelectionBox(*o);
        for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(o->worldBounds[k], row.bounds[k], 1e-4f) << k;
        ASSERT_EQ(linesAtStateFive, 24 * 5);
        EXPECT_EQ(statesSeen, (std::vector<std::pair<int32_t, int32_t>>{{10, 0}, {5, 0}, {1, 1}, {5, 1}}));
        const std::vector<QueuedLine> l = lines(24 * 5);
        for (int32_t c = 0; c < 8; ++c) {
            const Vec3 corner{row.bounds[corners[c][0]], row.bounds[2 + corners[c][1]], row.bounds[4 + corners[c][2]]};
            const float sign[3] = {corners[c][0] ? -1.0f : 1.0f, corners[c][1] ? -1.0f : 1.0f, corners[c][2] ? -1.0f : 1.0f};
            const Vec3 ends[3] = {{corner.x + sign[0] * row.tick.x, corner.y, corner.z},
                                  {corner.x, corner.y + sign[1] * row.tick.y, corner.z},
                                  {corner.x, corner.y, corner.z + sign[2] * row.tick.z}};
            for (int32_t axis = 0; axis < 3; ++axis) {
                const QueuedLine& main = l[(3 * c + axis) * 5 + 4];
                const Vec3 a = projectToScreen(*dev, corner), b = projectToScreen(*dev, ends[axis]);
                EXPECT_NEAR(main.x1, a.x, 1e-2f) << c << " " << axis;
                EXPECT_NEAR(main.y1, a.y, 1e-2f) << c << " " << axis;
                EXPECT_NEAR(main.x2, b.x, 1e-2f) << c << " " << axis;
                EXPECT_NEAR(main.y2, b.y, 1e-2f) << c << " " << axis;
                EXPECT_EQ(main.r, 255);
                EXPECT_EQ(main.g, 255);
                EXPECT_EQ(main.b, 0);
            }
        }
    }

    // Without vertices the bounds stay at +-100000; the ticks are drawn there (the four corners at the
    // maximum z lie behind the camera and draw nothing).
    MeshPtr empty = makeObject({0, 0, 30});
    linesAtStateFive = -1;
    drawSelectionBox(*empty);
    for (int32_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(empty->worldBounds[k], k % 2 ? -100000.0f : 100000.0f) << k;
    EXPECT_EQ(linesAtStateFive, 12 * 5);
}

TEST_F(Overlays, NodeGizmoCircleColourPickAndChildLinks) {
    BoneNode node{}, left{}, right{};
    node.pivot = {0, 0, 10};
    left.pivot = {1, 0, 10};
    right.pivot = {0, 1, 10};
    node.children[0] = &left;
    node.children[1] = &right;
    node.childCount = 2;
    // size 100: radius 1.875, rs 18.75, 16 + trunc(32 sqrt(18.75 / 640)) = 21 segments.
    const int32_t n = 21;
    for (const auto& [flagged, r, g, b] : {std::tuple{true, 0, 102, 255}, std::tuple{false, 255, 255, 0}}) {
        SCOPED_TRACE(flagged);
        dev->lineCount2d = 0;
        EXPECT_FLOAT_EQ(drawNodeGizmo(&node, 100, flagged), 10.0f);
        ASSERT_EQ(queuedLines(), 5 * n + 10);
        const std::vector<QueuedLine> l = lines(5 * n + 10);
        EXPECT_EQ(l[4 * n].r, r);
        EXPECT_EQ(l[4 * n].g, g);
        EXPECT_EQ(l[4 * n].b, b);
        // The glow lines to the children, from the pivot's screen point (320, 240).
        const Vec3 to = projectToScreen(*dev, left.pivot);
        EXPECT_NEAR(l[5 * n].x1, 322, 1e-3f);
        EXPECT_NEAR(l[5 * n].y1, 238, 1e-3f);
        EXPECT_NEAR(l[5 * n].x2, to.x - 2, 1e-3f);
        EXPECT_NEAR(l[5 * n + 9].x2, projectToScreen(*dev, right.pivot).x, 1e-3f);
    }
    dev->lineCount2d = 0;
    EXPECT_FLOAT_EQ(drawNodeGizmo(nullptr, 100, false), PICK_MISSED);
    EXPECT_EQ(queuedLines(), 0);
    // Behind the camera: no circle, -666, the glow lines still drawn.
    node.pivot = {0, 0, -10};
    EXPECT_FLOAT_EQ(drawNodeGizmo(&node, 100, false), PICK_MISSED);
    EXPECT_EQ(queuedLines(), 10);
}
