// Projections and picking through D3DX10 against the engine's own forms and the formulas.

#include <cmath>
#include <functional>

#include "d3d10_test_support.h"
#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"

namespace {

using Projection10 = Recorded10;

// The tolerance is one millionth of the expected entry, but not less than 1e-6: an entry of 3000
// may differ by 0.003, while 2 / 1024 is still held to 1e-6. Only b scales it, so pass the
// reference matrix second.
void expectSameMatrix(const Mat4& a, const Mat4& b, const char* what) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-6f * std::max(1.0f, std::fabs(b.m[i]))) << what << " " << i;
}

// Each operation run through this back end and through the engine's form on the same device state
// gives the same projection, 2D projection and world and view.
TEST_F(Projection10, EveryOperationMatchesTheEngineForm) {
    ASSERT_EQ(devCreateOrResize(*dev, 1024, 768), 1);
    // Surface 0 has to exist before the loop, because the rows with target 14 draw to it.
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 256, 128));
    struct Case {
        const char* name;
        // std::function lets plain functions and lambdas that fix the arguments share one table.
        std::function<void(RenderDevice&)> ours, engine;
        int32_t target;
    };
    const Case cases[] = {
        {"focal", devProjectionFromFocal, devEngineProjectionFromFocal, 13},
        {"focal on a surface", devProjectionFromFocal, devEngineProjectionFromFocal, 14},
        {"size", [](RenderDevice& d) { devSetProjection(d, 800, 450); },
         [](RenderDevice& d) { devEngineSetProjection(d, 800, 450); }, 13},
        {"reset", devResetProjection, devEngineResetProjection, 13},
        {"fov", [](RenderDevice& d) { devSetFov(d, 60.0f); }, [](RenderDevice& d) { devEngineSetFov(d, 60.0f); }, 13},
        {"fov on a surface", [](RenderDevice& d) { devSetFov(d, 75.0f); },
         [](RenderDevice& d) { devEngineSetFov(d, 75.0f); }, 14},
        {"fov and aspect", [](RenderDevice& d) { devSetFovAspect(d, 45.0f, 1.6f); },
         [](RenderDevice& d) { devEngineSetFovAspect(d, 45.0f, 1.6f); }, 13},
        {"ortho", [](RenderDevice& d) { devSetOrtho(d, 40.0f, 30.0f); },
         [](RenderDevice& d) { devEngineSetOrtho(d, 40.0f, 30.0f); }, 13},
    };
    for (const Case& c : cases) {
        // The option is run at both values for back-buffer rows too, so a row for target 13 also
        // shows that the two forms agree there whatever the option holds.
        for (int32_t aspectOption : {0, 1}) {
            devSetState(*dev, 9, c.target);
            optionWrite(dev->options, OPTION_SECONDARY_ASPECT, aspectOption);
            Mat4 view;
            mat4Identity(view);
            // A view that is not the identity makes an operation that replaces the view
            // distinguishable from one that keeps it.
            view.m[12] = 3.0f;
            devSetView(*dev, view);
            c.engine(*dev);
            // These are copies, not references: the second run writes into the same device and
            // would otherwise be compared with itself.
            const Mat4 projection = dev->mainProjection, copy = dev->projectionCopy, flat = dev->projection2d;
            const Mat4 world = dev->world, drawView = dev->view;
            // The first run may have changed the view, as a reset does, so both runs must start
            // from the same one.
            devSetView(*dev, view);
            c.ours(*dev);
            expectSameMatrix(dev->mainProjection, projection, c.name);
            expectSameMatrix(dev->projectionCopy, copy, c.name);
            // Compared with the engine run's main projection, so this also requires the two fields
            // to agree after the call.
            expectSameMatrix(dev->projection, projection, c.name);
            expectSameMatrix(dev->projection2d, flat, c.name);
            expectSameMatrix(dev->world, world, c.name);
            expectSameMatrix(dev->view, drawView, c.name);
        }
    }
}

// 1024 x 768 at focal 768: fov 2 atan(0.5), P[0] 1.5, P[5] 2, P[10] 3000 / 2999.9, P[14] -300 / 2999.9.
TEST_F(Projection10, FocalProjectionHasTheDeviceNumbers) {
    ASSERT_EQ(devCreateOrResize(*dev, 1024, 768), 1);
    devProjectionFromFocal(*dev);
    const float* p = dev->mainProjection.m;
    EXPECT_NEAR(p[0], 1.5f, 1e-6f);
    EXPECT_NEAR(p[5], 2.0f, 1e-6f);
    // With near 0.1 and far 3000, P[10] is far / (far - near) and P[14] is -near * far / (far -
    // near), which gives the 300.
    EXPECT_NEAR(p[10], 3000.0f / 2999.9f, 1e-6f);
    EXPECT_NEAR(p[14], -300.0f / 2999.9f, 1e-6f);
    // These two put the view-space z into w, which is what makes the division a perspective one.
    EXPECT_EQ(p[11], 1.0f);
    EXPECT_EQ(p[15], 0.0f);
}

TEST_F(Projection10, NinetyDegreesGivesOneInY) {
    devSetFov(*dev, 90.0f);
    EXPECT_NEAR(dev->mainProjection.m[5], 1.0f, 1e-6f);
    // The fixture's back buffer is 640 x 480: cot(45 degrees) is 1 in y, and dividing by the
    // aspect 4 / 3 gives 0.75 in x.
    EXPECT_NEAR(dev->mainProjection.m[0], 480.0f / 640.0f, 1e-6f);
}

TEST_F(Projection10, SurfaceWithOption77AtZeroIsSquare) {
    ASSERT_TRUE(devSetupSecondary(*dev, 0, 256, 128));
    devSetState(*dev, 9, 50038);
    optionWrite(dev->options, OPTION_SECONDARY_ASPECT, 0);
    devSetProjection(*dev, 256, 128);
    // At 0 the surface's 2 : 1 shape is left out of the aspect, so x and y scale alike.
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], dev->mainProjection.m[5]);
    // Not recorded as the back buffer's size, and the 2D projection stays the surface's.
    EXPECT_EQ(dev->projectionWidth, -1);
    EXPECT_FLOAT_EQ(dev->projection2d.m[0], 2.0f / 256.0f);
    optionWrite(dev->options, OPTION_SECONDARY_ASPECT, 1);
    devSetProjection(*dev, 256, 128);
    // At 1 the aspect is 256 / 128 = 2, so the x scale is half the y scale.
    EXPECT_FLOAT_EQ(dev->mainProjection.m[0], dev->mainProjection.m[5] / 2.0f);
}

TEST_F(Projection10, ScreenCentreUnprojectsOneUnitAhead) {
    devResetProjection(*dev);  // the view becomes the identity
    Vec3 p{};
    // (320, 240) is the middle of 640 x 480, so both clip coordinates are 0 and only the unit step
    // along z remains.
    devUnprojectPoint(*dev, p, 320.0f, 240.0f);
    EXPECT_NEAR(p.x, 0.0f, 1e-6f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f);
    EXPECT_NEAR(p.z, 1.0f, 1e-6f);
    // A corner of a 320 x 200 viewport: (-1 / P[0], 1 / P[5], 1).
    devPickRay(*dev, p, 0.0f, 0.0f, 320.0f, 200.0f);
    EXPECT_NEAR(p.x, -1.0f / dev->projection.m[0], 1e-5f);
    EXPECT_NEAR(p.y, 1.0f / dev->projection.m[5], 1e-5f);
    // Picking through a moved camera lands where the engine's form lands.
    Mat4 view;
    mat4Identity(view);
    // With the identity a forgotten inverse would go unnoticed; a camera moved in x and z shows
    // it.
    view.m[12] = -4.0f;
    view.m[14] = 2.0f;
    devSetView(*dev, view);
    Vec3 engine{};
    devPickRay(*dev, p, 100.0f, 50.0f, 320.0f, 200.0f);
    devEnginePickRay(*dev, engine, 100.0f, 50.0f, 320.0f, 200.0f);
    EXPECT_NEAR(p.x, engine.x, 1e-5f);
    EXPECT_NEAR(p.y, engine.y, 1e-5f);
    EXPECT_NEAR(p.z, engine.z, 1e-5f);
}

TEST_F(Projection10, ViewWithoutInverseGivesAFiniteResult) {
    devResetProjection(*dev);
    // An all-zero matrix has determinant 0, so no inverse can be computed from it.
    Mat4 zero{};
    devSetView(*dev, zero);
    Vec3 p{};
    devUnprojectPoint(*dev, p, 100.0f, 70.0f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_FLOAT_EQ(p.z, 1.0f);  // the identity in its place
    devPickRay(*dev, p, 0.0f, 0.0f, 320.0f, 200.0f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
