// Shadow volumes: whole volume or sides by the camera's place, the near plane, clone parameters, the
// bone palette, the extrusion range without an effect, and the material groups.

#include <gtest/gtest.h>

#include <cmath>

#include "device/buffers/face_group.h"
#include "device/view_matrices.h"
#include "../pass_fixtures.h"
#include "scene/objects/object_effects.h"
#include "scene/render_hooks.h"
#include "scene/frame/shadow_volumes.h"
#include "../bone_fixtures.h"

namespace {

// The fixture places a light at the origin and one object at z = 10, with a hand-filled edge
// buffer whose counts tell the two kinds of draw apart: 30 indices make 10 triangles for the whole
// volume, while 4 edges make 8 triangles for the sides alone. The tests read the outcome from the
// device's triangle counter, the effect parameters and the render hooks.
class ShadowVolumes : public PassTest {
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        devSetView(*device, sv_identity());
        edges = own(constructEffectBuffer(new EffectBuffer));
        edges->indexCapacity = edges->indexCount = 30;
        edges->edgeCount = 4;
        object = new MeshObject;
        object->sphereCentre = {0, 0, 10};
        object->sphereRadius = 1.0f;
        object->boundingRadius = 2.0f;
        scene->addedObjects[0] = object;
        scene->addedCount = 1;
        scene->addedEdgeBuffers[0] = edges;
        device->lights[0].position = {0, 0, 0};
        world = sv_identity();
    }
    void TearDown() override
    {
        // The edge buffer was handed to own(), so the scene's slot lets go of it before the base
        // class tears down.
        scene->addedEdgeBuffers[0] = nullptr;
        PassTest::TearDown();
    }
    static Mat4 sv_identity()
    {
        Mat4 m;
        mat4Identity(m);
        return m;
    }
    // Triangles the volume draw sent for a camera position.
    int drawn(const Vec3& camera)
    {
        scene->cameraEye = camera;
        // The device counter keeps adding up, so the result is the difference around one draw.
        const int before = device->drawnTriangles;
        sceneDrawObjectLight(scene.get(), 0, 0, object, &world, scene.get());
        // A sides-only draw sends fewer indices than the buffer holds, but the buffer's own count
        // must be back at 30 afterwards or the next whole-volume draw would come up short.
        EXPECT_EQ(edges->indexCount, 30);
        return device->drawnTriangles - before;
    }
    EffectBuffer* edges = nullptr;
    MeshObject* object = nullptr;
    Mat4 world;
};

TEST_F(ShadowVolumes, CameraPlaceChoosesSidesOrWholeVolume)
{
    struct Case {
        Vec3 camera;
        int triangles;
    };
    // Sides only: two triangles for each of the 4 edges.
    const Case cases[] = {{{0, 0, 5}, 8},  {{5, 0, 5}, 8},    {{0, 0, 9.5f}, 10},
                          {{0, 0, 20}, 10}, {{5, 0, 12}, 10}, {{0, 0, -5}, 8}};
    for (const Case& c : cases) EXPECT_EQ(drawn(c.camera), c.triangles) << c.camera.x << " " << c.camera.z;
    // With the mode at 0 the camera's place no longer matters and each draw sends all 10
    // triangles.
    scene->stencilShadowMode = 0;
    for (const Case& c : cases) EXPECT_EQ(drawn(c.camera), 10);
}

TEST_F(ShadowVolumes, WithoutAnEffectTheBufferTakesTheExtrusionRange)
{
    scene->lightDrawMargin = 4.0f;
    drawn({0, 0, 20});
    // The bounding radius of 2 is used here, not the sphere radius of 1: 2 * 1.4 + 4 = 6.8.
    EXPECT_FLOAT_EQ(edges->varValue, 2.0f * 1.4f + 4.0f);
    EXPECT_EQ(edges->lightNumber, 0);
}

TEST_F(ShadowVolumes, NearPlaneProjectionFacesTheLight)
{
    EffectBuffer* e = own(makeTestEffect(*device, {"VIEWPROJ", "PROJNEARPLANE", "VIEW", "WORLD"},
                                         {"VAR", "Light", "VSParams", "PSParams"}));
    objectSetEffect(object, OBJECT_EFFECT_EDGES, e);
    object->vsParams = {1, 2, 3, 4};
    // Differs from the object's own first value of 1, so the checks below can tell which set was
    // sent.
    scene->cloneVSParams[0] = 9;
    // Near plane at 0.1 + 0.1 in front of the camera at the origin looking along +z.
    for (float z : {5.0f, -5.0f}) {
        device->lights[0].position = {0, 0, z};
        sceneDrawAddedObjectLight(scene.get(), 0, 0, &world);
        const std::vector<float> m = effectValue(e, "PROJNEARPLANE");
        // The plane is z = 0.2, so the light at 5 gives 4.8 and the light at -5 gives 5.2. The
        // plane is turned to face the light in the second case, which keeps the value positive.
        EXPECT_NEAR(m[0], std::fabs(z - 0.2f), 1e-5) << z;  // P . L, positive on the light's side
        EXPECT_NEAR(effectValue(e, "VAR")[2], 0.2f, 1e-6);
        EXPECT_EQ(effectValue(e, "Light"), v4(0, 0, z, 1));
    }
    EXPECT_EQ(effectValue(e, "VSParams")[0], 1.0f);
    // Selecting clone 0 makes its parameters replace the object's; until here no clone was chosen
    // and the 1 went through.
    scene->currentClone = 0;
    sceneDrawAddedObjectLight(scene.get(), 0, 0, &world);
    EXPECT_EQ(effectValue(e, "VSParams")[0], 9.0f);
    objectSetEffect(object, OBJECT_EFFECT_EDGES, nullptr);
}

TEST_F(ShadowVolumes, SkinnedPaletteUsesTheWorldUnlessDeformable)
{
    EffectBuffer* b = own(makeTestEffect(*device, {"VIEWPROJ", "PROJNEARPLANE", "VIEW", "PALETTE[4]"}, {"VAR", "Light"}));
    scene->worldEdgeBuffers[1] = b;
    TreePtr tree = makeTree({-1, 0});
    // A shift along x in the bone and along y in the world keeps the two contributions apart in
    // the palette.
    tree->matrices[1].m[12] = 3.0f;
    scene->worldBoneTrees[1] = tree.get();
    Mat4 moved = sv_identity();
    moved.m[13] = 5.0f;
    devSetWorld(*device, moved);
    const Vec3 light{0, 10, 0};
    for (int32_t deformable : {-1, 3}) {
        tree->deformableIndex = deformable;
        sceneDrawSkinnedShadowVolume(scene.get(), 1, nullptr, &light, 10.0f);
        const std::vector<float> palette = effectValue(b, "PALETTE");
        ASSERT_GE(palette.size(), 32u);
        // The second matrix starts at element 16, so 16 + 12 is bone 1's x shift and 16 + 13 its y
        // shift. The bone part is there in both cases; the world's 5 is multiplied in only while
        // the deformable index is negative.
        EXPECT_EQ(palette[16 + 12], 3.0f);
        EXPECT_EQ(palette[16 + 13], deformable < 0 ? 5.0f : 0.0f) << deformable;
    }
    // The tree is local to this test and the buffer is held by own(), so the scene must not keep
    // pointing at them.
    scene->worldBoneTrees[1] = nullptr;
    scene->worldEdgeBuffers[1] = nullptr;
}

TEST_F(ShadowVolumes, MaterialGroupsAreNumberedByTheirContexts)
{
    EffectBuffer* b = own(constructEffectBuffer(new EffectBuffer));
    int32_t out[4] = {};
    // An ungrouped buffer still yields one entry, -1, which stands for the object's own material.
    EXPECT_EQ(sceneCollectEffectGroups(scene.get(), b, out), 1);
    EXPECT_EQ(out[0], -1);
    b->grouped = 1;
    for (int16_t texture : {5, 7, 5}) {
        FaceGroup g{};
        g.texture = texture;
        ListRecord48 r;
        faceGroupWrite(r, g);
        listAppend(b->groups, r);
    }
    MeshObject context;
    scene->materialContexts[5] = &context;
    // Entry 0 stays the default and each group whose texture has a context adds one more, without
    // merging repeats: texture 5 appears twice and gives 1 and 2, while texture 7 has no context
    // and keeps -1.
    EXPECT_EQ(sceneCollectEffectGroups(scene.get(), b, out), 3);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 5);
    std::vector<int32_t> numbers;
    for (ListNode<ListRecord48>* n = b->groups.first; n != nullptr; n = n->next)
        numbers.push_back(faceGroupRead(n->value).groupNumber);
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, -1, 2}));
    sceneClearEffectGroupMarks(scene.get(), b);
    EXPECT_EQ(faceGroupRead(b->groups.first->value).groupNumber, -1);
    EXPECT_EQ(sceneEffectForTexture(scene.get(), object, -1), object);
    EXPECT_EQ(sceneEffectForTexture(scene.get(), object, 5), &context);
    // A number outside the context table falls back to the object, just as -1 does.
    EXPECT_EQ(sceneEffectForTexture(scene.get(), object, 4096), object);
    // The context lives on the stack, so the table entry is cleared before it goes.
    scene->materialContexts[5] = nullptr;
    listFreeAllNodes(b->groups);
}

TEST_F(ShadowVolumes, FlaggedObjectsAndTwoMatrixDrawsGoThroughTheRenderer)
{
    // The hooks are plain function pointers, so their lambdas cannot capture and record into
    // statics instead. These outlive the test body, hence the clear.
    static std::vector<int32_t> flat;
    static int32_t extra = -1;
    flat.clear();
    sceneRenderHooks.renderObjectFlat = [](SceneContext*, int32_t i, uint8_t, SceneContext*) { flat.push_back(i); };
    sceneRenderHooks.renderObjectOwnEffect = [](SceneContext*, int32_t, Vec3*, const Mat4*, const Mat4*, int32_t,
                                                int32_t, int32_t, int32_t, int32_t e, SceneContext*) { extra = e; };
    object->drawFlat = 1;
    MeshObject* second = new MeshObject;
    scene->addedObjects[1] = second;
    scene->addedCount = 2;
    sceneDrawFlaggedObjects(scene.get());
    EXPECT_EQ(flat, std::vector<int32_t>{0});
    const Vec3 p{1, 2, 3};
    sceneDrawObjectWithMatrices(scene.get(), 0, &p, &world, &world, 1, 2, 3, 4, scene.get());
    // The four numbers passed in fill the parameters before this one; the hook receives 0 here,
    // and the starting value of -1 shows that it really ran.
    EXPECT_EQ(extra, 0);
    // The hooks are global, so the recording lambdas are taken out again for later tests.
    sceneRenderHooks = SceneRenderHooks{};
}

}  // namespace
