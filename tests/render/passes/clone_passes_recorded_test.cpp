// The clone scene pass on the recording double: the visibility by forceDraw (never, always, only
// beyond or within the distance limit), the placement with the base transform, the cast mark of
// only-shadow clones, and the light owner kept while a clone has not moved.

#include <gtest/gtest.h>

#include <memory>

#include "../passes_test_support.h"
#include "device/render_device.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "render/passes/clone_passes.h"
#include "scene/objects/clone_slots.h"

namespace {

class ClonePasses : public RecordedDevice {
protected:
    void SetUp() override
    {
        RecordedDevice::SetUp();
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->clonesEnabled = 1;
        scene->sceneReady = 1;
        scene->zfarDistance = 100;
        mat4Identity(*reinterpret_cast<Mat4*>(scene->baseMatrix));
        source.boundingRadius = 1;
        scene->worldObjects[0] = &source;
        scene->worldCount = 1;
        scene->cloneCount = 1;
        CloneSlot& c = clone();
        propImpostorInit(&c);
        c.source = 0;
        c.sourceKind = 1;  // a world object: no world buffers here, so nothing is drawn
        c.scale[0] = c.scale[1] = c.scale[2] = 1;
        c.occlusionSecond = -1;
    }
    void TearDown() override
    {
        scene.reset();
        RecordedDevice::TearDown();
    }
    CloneSlot& clone() { return scene->cloneSlots[0]; }

    SceneRecord scene;
    MeshObject source;
};

TEST_F(ClonePasses, VisibilityByForceDrawAndTheDistanceLimit)
{
    // The limit: (zfar + 1.5 r)^2 = 101.5^2 from the camera eye at the origin.
    struct Case {
        float forceDraw, z;
        uint8_t visible;
    } const cases[] = {
        {-1, 5, 0},      // never
        {888, 5000, 1},  // always, even far away
        {-666, 50, 0},   // only beyond the limit
        {-666, 200, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "forceDraw " << c.forceDraw << " z " << c.z);
        clone().forceDraw = c.forceDraw;
        clone().position[2] = c.z;
        renderClonesPass(scene.get(), scene.get());
        EXPECT_EQ(clone().visibleFlag, c.visible);
        EXPECT_EQ(scene->currentClone, -1);
    }
    // Placed with the base transform: the base translation moves the clone's matrix.
    clone().forceDraw = 888;
    clone().position[2] = 5;
    scene->baseTranslation = {0, 3, 0};
    renderClonesPass(scene.get(), scene.get());
    EXPECT_FLOAT_EQ(clone().worldMatrix[13], 3.0f);
    EXPECT_FLOAT_EQ(clone().worldMatrix[14], 5.0f);
    // Nothing unless the clones are drawn and the scene is ready.
    clone().visibleFlag = 7;
    scene->sceneReady = 0;
    renderClonesPass(scene.get(), scene.get());
    EXPECT_EQ(clone().visibleFlag, 7);
}

TEST_F(ClonePasses, OnlyShadowClonesStillCastAndUnmovedClonesKeepTheirOwner)
{
    clone().forceDraw = 0;  // within the limit, then the sphere test
    clone().position[2] = 50;
    clone().onlyShadow = 1;
    clone().visible = 9;
    renderClonesPass(scene.get(), scene.get());
    EXPECT_EQ(clone().visible, 9);  // no pre-shader ran: not drawn
    EXPECT_EQ(clone().shadowVisible, clone().visibleFlag);

    clone().onlyShadow = 0;
    clone().tag = 42;
    std::copy_n(clone().position, 3, clone().offset);
    clone().active = 0;
    renderClonesPass(scene.get(), scene.get());
    ASSERT_EQ(clone().visibleFlag, 1);
    EXPECT_EQ(clone().tag, 42);
    clone().position[0] += 0.05f;  // moved more than the square root of 0.001: a new look-up
    renderClonesPass(scene.get(), scene.get());
    EXPECT_NE(clone().tag, 42);
}

}  // namespace
