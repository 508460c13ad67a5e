// The renders on lavapipe, read back: the highlights' face colours blended over the frame with their
// alpha, as the source-alpha blend gives it, and the wire frames' edges as lines.

#include <cmath>
#include <cstdlib>
#include <functional>

#include "d3d12_device_fixture.h"
#include "device/draw/object_draw.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "scene/scene_context.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/edge_lines.h"
#include "render/frame/plain_display.h"

namespace {

using LavapipeRenders = LavapipeD3D12;

TEST_F(LavapipeRenders, HighlightedFacesBlendTheirColourOverTheFrame) {
    // One triangle 10 units ahead, far wider than the view, its corners in vertex group 7 and marked.
    MeshObject object;
    meshObjectInit(&object);
    object.vertexCount = 3;
    object.vertices = new MeshVertex[3]();
    object.vertices[0].position = {-1000, -1000, 10};
    object.vertices[1].position = {0, 1000, 10};
    object.vertices[2].position = {1000, -1000, 10};
    for (int32_t v = 0; v < 3; ++v) object.vertices[v].group = 7;
    object.faceCount = 1;
    object.faces = new MeshFace[1]();
    object.faces[0].v1 = 1;
    object.faces[0].v2 = 2;
    object.faces[0].mark = 1;
    uint8_t white[4 * 4 * 4];
    for (uint8_t& b : white) b = 255;
    devTextureSet(*dev, WHITE_TEXTURE, 4, 4, white, 4, 4, 0);
    drawDeviceUse(dev);
    // Over red: (1 - a) red + a colour.
    const struct {
        const char* name;
        std::function<void()> draw;
        float colour[3], alpha;
    } cases[] = {
        {"group faces", [&] { renderGroupFaces(object, 7); }, {0.0f, 0.4f, 1.0f}, 0.3f},
        {"marked faces", [&] { drawMarkedFaces(object); }, {1.0f, 1.0f, 0.0f}, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(devFrameBegin(*dev));
        devClearRgba(*dev, 1, 0, 0, 1);
        devSetState(*dev, 1, 0);  // no depth test
        devSetState(*dev, 4, 0);  // no culling
        Mat4 identity;
        mat4Identity(identity);
        devSetView(*dev, identity);
        devSetWorld(*dev, identity);
        devSetProjection(*dev, 320, 240);
        c.draw();
        devSetGeometry(*dev, nullptr);
        devFrameEndFlush(*dev);
        int32_t w = 0, h = 0;
        uint8_t* frame = devReadBackBuffer(*dev, &w, &h);
        ASSERT_NE(frame, nullptr);
        const uint8_t* centre = frame + 4 * (size_t(h / 2) * size_t(w) + size_t(w / 2));
        const float red[3] = {1, 0, 0};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(centre[k], 255.0f * ((1 - c.alpha) * red[k] + c.alpha * c.colour[k]), 2.0f) << "channel " << k;
        std::free(frame);
        devPresent(*dev);
    }
    drawDeviceUse(nullptr);
    devTextureRelease(*dev, WHITE_TEXTURE);
    delete[] object.vertices;
    delete[] object.faces;
}

// A world object's edges: the vertical one through the view's centre is drawn as a line one pixel wide.
TEST_F(LavapipeRenders, AWorldObjectsWireFrameDrawsItsEdgesAsLines) {
    MeshObject object;
    meshObjectInit(&object);
    object.vertexCount = 3;
    object.vertices = new MeshVertex[3]();
    object.vertices[0].position = {0, -1000, 10};
    object.vertices[1].position = {0, 1000, 10};
    object.vertices[2].position = {1000, 0, 10};
    object.faceCount = 1;
    object.faces = new MeshFace[1]();
    object.faces[0].v1 = 1;
    object.faces[0].v2 = 2;
    const int32_t keptCount = mainScene.worldCount;
    MeshObject* const kept = mainScene.worldObjects[0];
    mainScene.worldCount = 1;
    mainScene.worldObjects[0] = &object;
    drawDeviceUse(dev);
    ASSERT_TRUE(devFrameBegin(*dev));
    devClearRgba(*dev, 1, 0, 0, 1);
    devSetState(*dev, 1, 0);
    devSetState(*dev, 4, 0);
    Mat4 identity;
    mat4Identity(identity);
    devSetView(*dev, identity);
    devSetProjection(*dev, 320, 240);
    renderObjectWireframes();
    devFrameEndFlush(*dev);
    int32_t w = 0, h = 0;
    uint8_t* frame = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(frame, nullptr);
    // The row below the centre: white in one of the two middle columns, red at the sides.
    const uint8_t* row = frame + 4 * size_t(h / 2 + 10) * size_t(w);
    int lit = 0;
    for (int32_t x = 0; x < w; ++x) lit += row[4 * x] == 255 && row[4 * x + 1] == 255 && row[4 * x + 2] == 255;
    EXPECT_EQ(lit, 1);
    const bool middle = row[4 * (w / 2 - 1) + 1] == 255 || row[4 * (w / 2) + 1] == 255;
    EXPECT_TRUE(middle);
    std::free(frame);
    devPresent(*dev);
    drawDeviceUse(nullptr);
    mainScene.worldCount = keptCount;
    mainScene.worldObjects[0] = kept;
    delete[] object.vertices;
    delete[] object.faces;
}

}  // namespace
