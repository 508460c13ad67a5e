/*
 * Checks the device's transform state and its light slots on a plain RenderDevice, with expected
 * values worked out by hand. Projection calls fill several matrices together, the view is stored
 * with and without a vertical flip, and the world is combined with the reflection when it is set.
 * Unprojection then reads that state, so the projection and view have to be set before it. The
 * light cases set slots, switch them on or off and search them by distance, where being set and
 * being in use are separate.
 */
#include <cmath>
#include <cstdint>
#include <memory>

#include "device/device_matrices.h"
#include "device/lights/device_lights.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "device_test_support.h"

namespace {

Mat4 translation(float x, float y, float z) {
    Mat4 m;
    mat4Identity(m);
    // Points are row vectors, so the translation sits in the fourth row, elements 12 to 14.
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

}  // namespace

TEST(DeviceMatrices, ProjectionFromTheFocalDistance) {
    auto dev = std::make_unique<RenderDevice>();  // 1024 x 768, focal 768, near 0.1, far 3000
    devProjectionFromFocal(*dev);
    const float* p = dev->mainProjection.m;
    // 2 * focal / width = 1536 / 1024 = 1.5, and over the height 1536 / 768 = 2.
    EXPECT_FLOAT_EQ(p[0], 1.5f);
    EXPECT_FLOAT_EQ(p[5], 2.0f);
    EXPECT_FLOAT_EQ(p[10], 3000.0f / 2999.9f);
    EXPECT_FLOAT_EQ(p[11], 1.0f);
    // This is -near * far / (far - near). With element 10 it maps depth 0.1 to 0 and 3000 to 1
    // after the division by w, which is the view depth because element 11 is 1.
    EXPECT_FLOAT_EQ(p[14], -300.0f / 2999.9f);
    EXPECT_EQ(p[15], 0.0f);
    EXPECT_EQ(dev->projection.m[0], p[0]);
    EXPECT_EQ(dev->projectionCopy.m[14], p[14]);
    EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 1024.0f);

    // A spoiled view shows that devSetProjection puts the identity back.
    dev->view.m[0] = 5.0f;
    devSetProjection(*dev, 512, 512);  // also resets world and view, records the size on the back buffer
    // A 512-row target at focal 768: tan(fov / 2) = 256 / 768.
    EXPECT_FLOAT_EQ(dev->mainProjection.m[5], 3.0f);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], 3.0f);
    EXPECT_EQ(dev->view.m[0], 1.0f);
    EXPECT_EQ(dev->projectionWidth, 512);
    devResetProjection(*dev);
    // -1 stands for no recorded size, and the vertical scale returns to that of the 768 rows.
    EXPECT_EQ(dev->projectionWidth, -1);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[5], 2.0f);
}

TEST(DeviceMatrices, SquareProjectionOnASurfaceWithOption77Off) {
    auto dev = std::make_unique<RenderDevice>();
    devSetState(*dev, 9, 50038);
    devProjectionFromFocal(*dev);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], 1.5f);  // option 77 is 1: the device aspect
    // State 8 at 37 switches option 77 off. The horizontal scale then takes the vertical one, 2.0,
    // and the vertical scale is unchanged.
    devSetState(*dev, 8, 37);
    devProjectionFromFocal(*dev);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], dev->mainProjection.m[5]);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[5], 2.0f);
    devSetState(*dev, 9, 13);
    devProjectionFromFocal(*dev);
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], 1.5f);  // the back buffer keeps its aspect
}

TEST(DeviceMatrices, FieldOfView) {
    auto dev = std::make_unique<RenderDevice>();
    devSetFov(*dev, 90.0f);
    EXPECT_NEAR(dev->mainProjection.m[5], 1.0f, 1e-6);
    // The angle is vertical: 1 / tan(45 degrees) = 1, and across it is 1 * 768 / 1024 = 0.75.
    EXPECT_NEAR(dev->mainProjection.m[0], 0.75f, 1e-6);
    devSetFovAspect(*dev, 90.0f, 2.0f);
    EXPECT_NEAR(dev->mainProjection.m[0], 0.5f, 1e-6);
    EXPECT_NEAR(dev->projectionCopy.m[5], 1.0f, 1e-6);
}

TEST(DeviceMatrices, ViewWorldAndReflection) {
    auto dev = std::make_unique<RenderDevice>();
    Mat4 identity;
    mat4Identity(identity);
    devSetView(*dev, identity);
    // The flip goes into view and flippedView, while cameraView keeps the matrix as given.
    EXPECT_EQ(dev->view.m[5], -1.0f);
    EXPECT_EQ(dev->flippedView.m[5], -1.0f);
    EXPECT_EQ(dev->cameraView.m[5], 1.0f);

    Mat4 object = translation(1, 2, 3), mirror;
    mat4Identity(mirror);
    mirror.m[5] = -1.0f;
    devSetReflectionPlane(*dev, mirror);
    EXPECT_EQ(dev->world.m[13], 0.0f);  // takes effect at the next world
    // The mirror is applied after the object's own transform, so y = 2 becomes -2, while
    // objectMatrix and worldInput keep the plain 2.
    devSetWorld(*dev, object);
    EXPECT_EQ(dev->world.m[13], -2.0f);
    EXPECT_EQ(dev->objectMatrix.m[13], 2.0f);
    EXPECT_EQ(dev->worldInput.m[13], 2.0f);
    devSetReflectionPlane(*dev, identity);
    // Setting the identity plane does not undo the mirrored world; the world has to be set again.
    devSetWorld(*dev, object);
    EXPECT_EQ(dev->world.m[13], 2.0f);

    devProjectionFromFocal(*dev);
    Mat4 viewProj;
    devViewProjection(*dev, viewProj);
    // The flipped view's -1 times the vertical scale 2. devProjectionFromFocal, unlike
    // devSetProjection, leaves the view in place.
    EXPECT_FLOAT_EQ(viewProj.m[5], -2.0f);
    EXPECT_FLOAT_EQ(viewProj.m[0], 1.5f);
}

TEST(DeviceMatrices, ScreenCentreUnprojectsOneUnitAhead) {
    auto dev = std::make_unique<RenderDevice>();
    devProjectionFromFocal(*dev);
    devSetView(*dev, translation(-5, 0, 0));  // eye at x = 5 looking along +z
    Vec3 p;
    devUnprojectPoint(*dev, p, 512.0f, 384.0f);
    EXPECT_NEAR(p.x, 5.0f, 1e-5);
    EXPECT_NEAR(p.y, 0.0f, 1e-5);
    EXPECT_NEAR(p.z, 1.0f, 1e-5);
    // The top-left corner at depth 1: x = -1 / P[0], and up the screen is -y in view space after the flip.
    devUnprojectPoint(*dev, p, 0.0f, 0.0f);
    EXPECT_NEAR(p.x, 5.0f - 1.0f / 1.5f, 1e-5);
    EXPECT_NEAR(p.y, -0.5f, 1e-5);
    // The last two numbers are the size the position is measured in, so (50, 50) of 100 x 100 is
    // the centre again.
    devPickRay(*dev, p, 50.0f, 50.0f, 100.0f, 100.0f);
    EXPECT_NEAR(p.x, 5.0f, 1e-5);
    EXPECT_NEAR(p.z, 1.0f, 1e-5);

    Vec3* corners = devFrustumPoints(*dev);
    // Point 0 is the eye and point 1 the top-left corner one unit ahead, matching the unprojected
    // corner above.
    EXPECT_NEAR(corners[0].x, 5.0f, 1e-5);
    EXPECT_NEAR(corners[1].x, 5.0f - 1.0f / 1.5f, 1e-5);
    EXPECT_NEAR(corners[1].y, -0.5f, 1e-5);
    EXPECT_NEAR(corners[3].x, 5.0f + 1.0f / 1.5f, 1e-5);
    EXPECT_NEAR(corners[3].z, 1.0f, 1e-5);
    // The caller owns the array.
    delete[] corners;
}

TEST(DeviceMatrices, ProjectPointDividesByW) {
    Mat4 m;
    mat4Identity(m);
    // The point's w becomes 1 * 2, so (2, 4, 6) is halved to (1, 2, 3) and w itself ends as 1.
    m.m[15] = 2.0f;
    const float p[4] = {2, 4, 6, 1};
    float out[4];
    devProjectPoint(out, p, m);
    EXPECT_EQ(out[0], 1.0f);
    EXPECT_EQ(out[2], 3.0f);
    EXPECT_EQ(out[3], 1.0f);
}

TEST(DeviceLights, NearestSearchCoversInUseSlotsBelow64) {
    auto dev = std::make_unique<RenderDevice>();
    const Vec3 origin = {0, 0, 0};
    // Slot 70 is in use and closest, yet lies beyond the 64 slots searched.
    devSetLight(*dev, 70, Vec3{1, 0, 0}, 1, 1, 1, 1, 10);
    devLightEnable(*dev, 70);
    devSetLight(*dev, 5, Vec3{0, 0, 1}, 1, 1, 1, 1, 10);  // set but not enabled
    EXPECT_EQ(dev->lightSet[5], 1);
    EXPECT_EQ(devNearestLights(*dev, origin), -1);

    devSetLight(*dev, 9, Vec3{0, 3, 0}, 1, 1, 1, 1, 10);
    devSetLight(*dev, 3, Vec3{0, -3, 0}, 1, 1, 1, 1, 10);
    devSetLight(*dev, 40, Vec3{2, 0, 0}, 1, 1, 1, 1, 10);
    for (int32_t n : {9, 3, 40}) devLightEnable(*dev, n);
    EXPECT_EQ(devNearestLights(*dev, origin), 40);
    EXPECT_EQ(devSecondNearestLight(*dev, 40, origin), 3);  // tie between 3 and 9: the lower slot
    devLightDisable(*dev, 40);
    EXPECT_EQ(devNearestLights(*dev, origin), 3);
    for (int32_t n : {9, 3}) devLightDisable(*dev, n);
    devLightEnable(*dev, 5);
    // Slot 5 is the one candidate left and is excluded, so there is no second light.
    EXPECT_EQ(devSecondNearestLight(*dev, 5, origin), -1);
    // The light is about 173 units away with a range of 10: the search does not look at range.
    EXPECT_EQ(devNearestLights(*dev, Vec3{100, 100, 100}), 5);
}

TEST(DeviceLights, SettersAndColours) {
    auto dev = std::make_unique<RenderDevice>();
    devSetLight(*dev, 2, Vec3{1, 2, 3}, 0.5f, 0.25f, 1.0f, 0.7f, 50.0f);
    LightSlot& slot = dev->lights[2];
    // Setting a light does not switch it on.
    EXPECT_EQ(slot.inUse, 0);
    EXPECT_EQ(slot.directional, 0);
    EXPECT_EQ(slot.range, 50.0f);
    EXPECT_EQ(slot.currentColour[3], 1.0f);
    EXPECT_EQ(slot.factors[2], 1.0f);
    slot.currentColour[0] = 0.0f;  // a pass dims the light
    devLightEnable(*dev, 2);
    devLightDisable(*dev, 2);
    // Switching on and off brings the set colour back over the dimmed one.
    EXPECT_EQ(slot.currentColour[0], 0.5f);

    devSetLightDirection(*dev, 2, Vec3{0, 0, -4}, 1, 1, 1);
    EXPECT_EQ(slot.directional, 1);
    EXPECT_EQ(slot.attenuation, 0.0f);
    EXPECT_EQ(slot.range, 50.0f);  // unchanged
    // The direction is stored normalised in the position field: (0, 0, -4) becomes (0, 0, -1).
    EXPECT_FLOAT_EQ(slot.position.z, -1.0f);

    // Slots outside the table are ignored.
    devSetLight(*dev, 1024, Vec3{0, 0, 0}, 1, 1, 1, 1, 1);
    devSetLightDirection(*dev, -1, Vec3{0, 0, 1}, 1, 1, 1);
    devLightEnable(*dev, 5000);
    devLightDisable(*dev, -7);
    devSetAmbient(*dev, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(dev->ambient[2], 0.3f);
}
