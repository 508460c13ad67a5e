// The level-0 shadow volumes on llvmpipe: a box over a plane lit by one point light marks the stencil
// where its shadow falls on the plane, as worked out by casting rays on the CPU, with the camera
// outside the volume (sides only) and inside it (caps drawn); a frame light no object casts for draws
// nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "device/lights/device_lights.h"
#include "device/effects/effect_compile.h"
#include "device/lights/light_slots.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "../passes_test_support.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/renders/scene_render_level0.h"
#include "render/renders/shadow_volumes.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/object_buffers.h"
#include "scene/vec_ops.h"
#include "../shadow_gl_geometry.h"

namespace {

// Checks stencil shadows by geometry instead of stored pictures: the same box, plane and light are
// drawn by the renderer and traced by rays on the CPU, and the two shadows are compared pixel by
// pixel. A test builds the objects, sets the view and lays down their depth, then runs the
// volumes, and only after that turns the stencil into red pixels, because that step clears the
// depth. The view matrix built for the device also makes the CPU rays, so both sides see the same
// picture. Other tests only count drawn triangles, to see which objects cast for which light.
constexpr int32_t VOLUME_LIGHT = 3;
constexpr int32_t VOLUME_TARGET_CODE = 13;
// Above the box, which spans y 3 to 5 and -1 to 1 in x and z. A ray through its top edge x = -1
// meets the plane at x = 1 + 12 / 7 * (-1 - 1), about -2.43, and one through x = 1 lands at x = 1,
// so the shadow leans towards negative x and stays well inside the plane.
const Vec3 VOLUME_LIGHT_AT{1.0f, 12.0f, 0.5f};

// Owns the meshes and buffers that the scene points at, and puts back the device state it changes,
// since the device outlives a single test.
class ShadowVolumesGl : public GlDevice {
protected:
    // The shared effect is deleted while the suite's device still exists, so it goes before the
    // base class's turn.
    static void TearDownTestSuite()
    {
        devBufferDelete(flat);
        flat = nullptr;
        GlDevice::TearDownTestSuite();
    }
    void SetUp() override
    {
        GlDevice::SetUp();
        keptView = dev->cameraView;
        keptWorld = dev->world;
        keptLightCounter = dev->lightCounter;
        // Slots 3 to 5 are the ones these tests write: the box's light, a second light and the
        // temporary sun.
        for (int32_t k = 0; k < 3; ++k) keptLights[k] = dev->lights[VOLUME_LIGHT + k];
        // Compiled by the first test that needs it and then reused by the whole suite.
        if (flat == nullptr) flat = compiledBuiltin(*dev, EFFECT_SCRIPT_FLAT);
        scene = makeSceneRecord(*dev);
        SceneContext& s = *scene;
        s.currentClone = -1;
        s.lodDistance = -1;
        s.highQualityMode = 1;
        s.useAssignedLights = 1;
        s.stencilShadowMode = 1;
        s.lightDrawMargin = 4;
        s.sunDirection = sv::unit({0.3f, -1.0f, 0.2f});
        for (float& c : s.dayLightColour) c = 1;
        devSetLight(*dev, VOLUME_LIGHT, VOLUME_LIGHT_AT, 1, 1, 1, 0, 100);
        // The counter is one past the last light in use, so slot 4 is the first free one.
        dev->lightCounter = VOLUME_LIGHT + 1;
        sceneSetRenderTarget(&s, VOLUME_TARGET_CODE);
    }
    void TearDown() override
    {
        // The volumes go first, while the scene and the meshes they were built from are still
        // there.
        sceneDeleteEdgeBuffers(scene.get());
        for (MeshObject* m : meshes) meshDelete(m);
        for (EffectBuffer* b : buffers) devBufferDelete(b);
        // Emptied because one test calls TearDown by hand and the framework calls it again; a
        // second pass over the old pointers would delete them twice.
        meshes.clear();
        buffers.clear();
        scene.reset();
        // Pairs of state kind and value. marks and the volumes change the stencil and draw states,
        // which would otherwise carry over into the next test.
        for (auto [kind, value] : {std::pair{12, 258}, {9, 20}, {11, 0}, {4, 5}}) devSetState(*dev, kind, value);
        dev->world = keptWorld;
        devSetView(*dev, keptView);
        dev->lightCounter = keptLightCounter;
        for (int32_t k = 0; k < 3; ++k) dev->lights[VOLUME_LIGHT + k] = keptLights[k];
    }

    // Builds the mesh's buffer in the vertex format of the flat effect, so depthPrepass can draw
    // it, and stores it through buffer, here always a slot of the scene. The mesh and its buffer
    // then belong to the fixture. World matrix and position get the same place because drawing
    // uses the matrix while the CPU boxes use the position; if they differed, the two shadows
    // would no longer match.
    MeshObject* placed(MeshObject* m, const Vec3& at, EffectBuffer** buffer)
    {
        *buffer = devBuildMeshBuffer(*dev, m, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_FLAT].vertexFormat));
        EXPECT_NE(*buffer, nullptr);
        mat4Identity(m->worldMatrix);
        mat4AddTranslationVec(m->worldMatrix, at);
        m->position = at;
        m->transformMode = 512;  // placed by its world matrix
        m->worldUnder = -1;
        m->cloneSource = -1;
        m->zoneMark = 1;
        meshes.push_back(m);
        buffers.push_back(*buffer);
        return m;
    }
    // The plane (world object 0, a slab with its top at y = 0) and a box of side 2 centred at y = 4
    // (added object 0, lit first by VOLUME_LIGHT), with the box's volume built as the level switch builds it.
    void boxOverPlane(int32_t lowBits)
    {
        MeshObject* plane = meshObjectInit(new MeshObject);
        // A height of 0.2 centred at y = -0.1 puts the top at exactly y = 0.
        meshBuildInwardCube(plane, 30, 0.2f, 30);
        scene->worldObjects[0] = placed(plane, {0, -0.1f, 0}, &scene->worldBuffers[0]);
        scene->objectFlagsB[0] = 1;
        scene->worldCount = 1;
        planeBounds = boundsOf(plane, plane->position);
        box = meshObjectInit(new MeshObject);
        meshBuildBox(box, 2, 2, 2);
        placed(box, {0, 4, 0}, &scene->addedBuffers[0]);
        // The distance from the centre to a corner of a box with half side 1: sqrt(1 + 1 + 1).
        box->boundingRadius = std::sqrt(3.0f);
        box->sphereCentre = {0, 0, 0};
        box->sphereRadius = std::sqrt(3.0f);
        box->shadowMode = 1;
        // Chooses how the volume is capped: 1 lets the camera position decide, 0 always draws the
        // caps.
        box->renderFlags1 = lowBits;
        box->nearLights[0] = VOLUME_LIGHT;
        // Only rank 0 names a light, so a request for rank 1 must find nothing.
        box->nearLights[1] = box->nearLights[2] = -1;
        scene->addedObjects[0] = box;
        scene->objectFlagsA[0] = 1;
        scene->addedCount = 1;
        boxBounds = boundsOf(box, box->position);
        // Comes last, once the box has its place, shadow mode and flags.
        sceneCreateEdgeBuffers(scene.get(), scene.get());
        ASSERT_NE(scene->addedEdgeBuffers[0], nullptr);
    }
    // Keeps the eye in the scene as well as in the device, and multiplies view by projection in
    // that order for pixelRay. Has to run before depthPrepass and before any comparison, as both
    // depend on it.
    void view(const Vec3& eye, const Vec3& target)
    {
        scene->cameraEye = eye;
        Mat4 v;
        mat4ViewFromDir(v, eye, sv::sub(target, eye), 0.0f);
        devSetView(*dev, v);
        mat4Multiply(viewProj, dev->view, dev->projection);
    }
    // Depth of both objects as the opaque pass leaves it.
    void depthPrepass()
    {
        devClearRgba(*dev, 0, 0, 0, 1);
        std::vector<uint8_t> black;
        for (int i = 0; i < 16; ++i) black.insert(black.end(), {0, 0, 0, 255});  // opaque: FLAT tests alpha
        devTextureSet(*dev, 221, 4, 4, black.data(), 4, 4, 0);
        builtinQuadParameters(*flat);
        devBufferSetTexture(*flat, "Tex", 221);
        devBufferSetViewProj(*flat, "VIEWPROJ");
        devSetState(*dev, 9, 20);
        devSetState(*dev, 4, 5);
        for (auto [m, b] : {std::pair{scene->worldObjects[0], scene->worldBuffers[0]},
                            {scene->addedObjects[0], scene->addedBuffers[0]}}) {
            // The matrix differs for each object, so it is set anew before each draw.
            devBufferSetMatrix(*flat, "WORLD", m->worldMatrix.m);
            devSetDrawEffect(*dev, flat);
            devSetGeometry(*dev, b);
            devDrawBuffer(*dev);
            devSetDrawEffect(*dev, nullptr);
        }
    }
    // Red where the stencil is 1 or 255, read back.
    std::vector<uint8_t> marks(int32_t* w, int32_t* h)
    {
        EffectBuffer quad;
        EXPECT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_FLAT].vertexFormat));
        std::vector<uint8_t> red;
        for (int i = 0; i < 16; ++i) red.insert(red.end(), {255, 0, 0, 255});
        devTextureSet(*dev, 220, 4, 4, red.data(), 4, 4, 0);
        builtinQuadParameters(*flat);
        devBufferSetTexture(*flat, "Tex", 220);
        // Otherwise the depth of the plane and the box could reject the quad.
        devClearDepth(*dev);
        devSetState(*dev, 9, 20);
        devSetState(*dev, 4, 5);
        // A single convex caster leaves 1 or -1 inside its volume, by which way its faces wind.
        for (int32_t equal : {2001, 2255}) {
            devSetState(*dev, 12, equal);
            builtinQuadDraw(*dev, *flat, quad);
        }
        // Ends the stencil test so that later drawing is not limited to the marked pixels.
        devSetState(*dev, 12, 258);
        devFrameEndFlush(*dev);
        devBufferFree(quad);
        uint8_t* pixels = devReadBackBuffer(*dev, w, h);
        std::vector<uint8_t> image(pixels, pixels + size_t(*w) * size_t(*h) * 4);
        // The caller owns the returned memory, which is released once the vector has its copy.
        std::free(pixels);
        return image;
    }
    // Over the pixels that see the plane: marked pixels against those whose way to the light crosses
    // the box.
    double planeShadowIoU(const std::vector<uint8_t>& image, int32_t stride, int32_t* expectedCount,
                          const char* name = nullptr)
    {
        std::vector<uint8_t> shown;
        std::vector<uint8_t>* picture = name != nullptr && std::getenv("VOLUME_MARKS_DIR") != nullptr ? &shown : nullptr;
        const int32_t sw = int32_t(dev->viewport.Width), sh = int32_t(dev->viewport.Height);
        int32_t both = 0, either = 0;
        *expectedCount = 0;
        for (int32_t y = 0; y < sh; ++y)
            for (int32_t x = 0; x < sw; ++x) {
                Vec3 o, d;
                pixelRay(viewProj, x, y, sw, sh, &o, &d);
                const double tPlane = hitBox(planeBounds, o, d), tBox = hitBox(boxBounds, o, d);
                // A negative distance is a miss. A pixel where the box is nearer than the plane
                // shows the box, so it counts for neither side.
                if (tPlane < 0 || (tBox >= 0 && tBox < tPlane)) {
                    // A skipped pixel still needs its three bytes, or the rows of the written
                    // picture would shift.
                    if (picture != nullptr) picture->insert(picture->end(), {0, 0, 0});
                    continue;
                }
                const Vec3 hit = sv::add(o, sv::scale(d, float(tPlane)));
                const Vec3 toLight = sv::unit(sv::sub(VOLUME_LIGHT_AT, hit));
                // The ray starts 0.001 along its way to get clear of the surface it leaves. It has
                // no end at the light, which does no harm here: the box lies wholly between the
                // plane and the light's height of 12.
                const bool expected = hitBox(boxBounds, sv::add(hit, sv::scale(toLight, 1e-3f)), toLight) >= 0;
                const uint8_t* p = &image[(size_t(y) * size_t(stride) + size_t(x)) * 4];
                const bool red = p[0] > 200 && p[1] < 50;
                if (picture != nullptr) picture->insert(picture->end(), {uint8_t(red ? 255 : 0), uint8_t(expected ? 255 : 0), 0});
                // Each bool adds 0 or 1, so these are pixel counts.
                both += red && expected;
                either += red || expected;
                *expectedCount += expected;
            }
        if (picture != nullptr)  // red the marks, green the CPU's, yellow both; black: not the plane
            if (FILE* f = std::fopen((std::string(std::getenv("VOLUME_MARKS_DIR")) + "/" + name + ".ppm").c_str(), "wb")) {
                std::fprintf(f, "P6 %d %d 255\n", sw, sh);
                std::fwrite(shown.data(), 1, shown.size(), f);
                std::fclose(f);
            }
        return either == 0 ? 0.0 : double(both) / either;
    }

    // Static so that it outlasts the fixture object, of which each test gets a new one.
    static EffectBuffer* flat;
    SceneRecord scene;
    MeshObject* box = nullptr;
    std::vector<MeshObject*> meshes;
    std::vector<EffectBuffer*> buffers;
    CpuBox boxBounds{}, planeBounds{};
    Mat4 viewProj{}, keptView{}, keptWorld{};
    int32_t keptLightCounter = 0;
    LightSlot keptLights[3]{};
};

EffectBuffer* ShadowVolumesGl::flat = nullptr;

TEST_F(ShadowVolumesGl, ABoxVolumeMarksItsShadowOnThePlaneFromOutsideAndInside)
{
    struct Case {
        const char* name;
        Vec3 eye, target;
        int32_t lowBits;
        bool sidesOnly;
    };
    // Far above and beside the volume: the sides suffice. Under the box, inside the volume: the caps
    // are needed. Low bits 0: no camera test, always capped.
    const Case cases[] = {{"outside", {0, 14, -16}, {0, 0, 0}, 1, true},
                          {"inside", {-0.3f, 1.5f, -0.3f}, {1.2f, 0, 0.9f}, 1, false},
                          {"uncapped kind", {0, 14, -16}, {0, 0, 0}, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new scene and volume. The framework's own SetUp comes before the first
        // of these calls and its TearDown after the last, so the two stay paired.
        TearDown();
        SetUp();
        boxOverPlane(c.lowBits);
        view(c.eye, c.target);
        depthPrepass();
        EffectBuffer* volume = scene->addedEdgeBuffers[0];
        // Read after depthPrepass, so the difference holds the volume's triangles alone.
        const int32_t before = dev->drawnTriangles;
        ASSERT_TRUE(renderLightShadowVolumes(scene.get(), VOLUME_LIGHT, 0, c.eye));
        const int32_t drawn = dev->drawnTriangles - before;
        // Each edge is drawn out into a quad of two triangles, so 18 edges would give 36 for the
        // sides. With caps the whole index buffer is drawn, three indices to a triangle.
        EXPECT_EQ(drawn, c.sidesOnly ? 2 * volume->edgeCount : volume->indexCapacity / 3);
        // Drawing the sides alone must not leave the buffer shortened; the full count has to be
        // back for the next draw.
        EXPECT_EQ(volume->indexCount, volume->indexCapacity);
        EXPECT_EQ(volume->lightNumber, VOLUME_LIGHT);
        int32_t w = 0, h = 0, expected = 0;
        const std::vector<uint8_t> image = marks(&w, &h);
        const double iou = planeShadowIoU(image, w, &expected, c.name);
        // Makes sure the camera sees enough of the shadow for the ratio to mean something.
        EXPECT_GT(expected, 200);
        RecordProperty(std::string("iou_") + (c.lowBits == 0 ? "capped" : c.sidesOnly ? "outside" : "inside"),
                       testing::PrintToString(iou));
        // Leaves a tenth of the combined area for pixels on which the rasteriser and the rays
        // disagree.
        EXPECT_GE(iou, 0.9) << expected << " shadowed plane pixels expected";
    }
}

TEST_F(ShadowVolumesGl, ALightNoObjectCastsForDrawsNothing)
{
    boxOverPlane(1);
    view({0, 14, -16}, {0, 0, 0});
    depthPrepass();
    // A real light with a slot of its own, but missing from the box's light list, so the refusal
    // comes from the list and not from an unset light.
    devSetLight(*dev, VOLUME_LIGHT + 1, {5, 9, 5}, 1, 1, 1, 0, 100);
    EXPECT_FALSE(renderLightShadowVolumes(scene.get(), VOLUME_LIGHT + 1, 0, scene->cameraEye));
    // Rank 1 of the box is no light at all.
    EXPECT_FALSE(renderLightShadowVolumes(scene.get(), VOLUME_LIGHT, 1, scene->cameraEye));
    int32_t w = 0, h = 0, expected = 0;
    const std::vector<uint8_t> image = marks(&w, &h);
    planeShadowIoU(image, w, &expected);
    int32_t red = 0;
    // Counts over the whole picture, not just the plane, at four bytes to a pixel.
    for (size_t i = 0; i < image.size(); i += 4) red += image[i] > 200 && image[i + 1] < 50;
    EXPECT_EQ(red, 0);
}

}  // namespace

namespace {

// Which added objects cast for which light: the object tests, the zone's lights, the sun's temporary
// light and the lights with no volume.
TEST_F(ShadowVolumesGl, TheObjectTestsAndTheLightOfEachRank)
{
    boxOverPlane(1);
    view({0, 14, -16}, {0, 0, 0});
    MeshObject* plane = scene->worldObjects[0];
    // change starts from a box that casts for VOLUME_LIGHT and alters only what the case is about;
    // light is the one asked for at rank 0.
    struct Case {
        const char* name;
        void (*change)(SceneContext&, MeshObject& box, MeshObject& plane);
        int32_t light;
        bool drew;
    };
    const Case cases[] = {
        {"casts", [](SceneContext&, MeshObject&, MeshObject&) {}, VOLUME_LIGHT, true},
        {"shadowMode 0", [](SceneContext&, MeshObject& b, MeshObject&) { b.shadowMode = 0; }, VOLUME_LIGHT, false},
        {"no-shadow bit", [](SceneContext&, MeshObject& b, MeshObject&) { b.renderFlags1 |= 8; }, VOLUME_LIGHT, false},
        {"not visible", [](SceneContext&, MeshObject& b, MeshObject&) { b.zoneMark = 0; }, VOLUME_LIGHT, false},
        {"not present", [](SceneContext& s, MeshObject&, MeshObject&) { s.objectFlagsA[0] = 0; }, VOLUME_LIGHT, false},
        {"hidden zone",
         [](SceneContext&, MeshObject& b, MeshObject& p) {
             // World object 0, the plane, becomes the box's zone. Its first light matches the one
             // asked for, so only the zone's zoneMark of 0 can stop the volume.
             b.worldUnder = 0;
             p.zoneMark = 0;
             p.zoneLights[0] = VOLUME_LIGHT;
         },
         VOLUME_LIGHT, false},
        {"the zone's lights",
         [](SceneContext&, MeshObject& b, MeshObject& p) {
             // Inside a zone the plane's list replaces the box's own: light 4 now draws, and the
             // next case shows that light 3, still in the box's nearLights, does not.
             b.worldUnder = 0;
             p.zoneLights[0] = VOLUME_LIGHT + 1;
         },
         VOLUME_LIGHT + 1, true},
        {"the zone's lights, not its own",
         [](SceneContext&, MeshObject& b, MeshObject& p) {
             b.worldUnder = 0;
             p.zoneLights[0] = VOLUME_LIGHT + 1;
         },
         VOLUME_LIGHT, false},
        // Lit like the sun and given the sun in the opaque pass: the sun comes first.
        {"sun first",
         [](SceneContext&, MeshObject& b, MeshObject&) {
             // Both settings are needed: the value 2 makes the object lit like the sun, and
             // drawnSkinned says it was given the sun. The following case leaves the second out
             // and draws nothing.
             b.renderFlags1 = 2;
             b.drawnSkinned = 1;
         },
         LIGHT_SUN, true},
        {"sun not received",
         [](SceneContext&, MeshObject& b, MeshObject&) { b.renderFlags1 = 2; }, LIGHT_SUN, false},
        // The sun as the light of an object not lit like the sun: no volume (no slot -666).
        {"sun, other kind", [](SceneContext&, MeshObject& b, MeshObject&) { b.nearLights[0] = LIGHT_SUN; }, LIGHT_SUN,
         false},
        {"sun, no free slot",
         [](SceneContext& s, MeshObject& b, MeshObject&) {
             b.renderFlags1 = 2;
             b.drawnSkinned = 1;
             // With the counter at the slot limit there is nowhere to put the temporary sun, so
             // the volume is skipped.
             s.device->lightCounter = LIGHT_SLOT_COUNT;
         },
         LIGHT_SUN, false},
        {"no volume", [](SceneContext& s, MeshObject&, MeshObject&) { s.addedEdgeBuffers[0] = nullptr; },
         VOLUME_LIGHT, false},
    };
    EffectBuffer* volume = scene->addedEdgeBuffers[0];
    devSetLight(*dev, VOLUME_LIGHT + 1, {5, 9, 5}, 1, 1, 1, 0, 100);
    // Taken after the box and plane are complete; each case starts again from these copies, so no
    // change reaches the next one.
    const MeshObject keptBox = *box, keptPlane = *plane;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *box = keptBox;
        *plane = keptPlane;
        scene->objectFlagsA[0] = 1;
        // Counts lights 3 and 4, which leaves slot 5 for the temporary sun. Its range is zeroed
        // below so that the 100 checked later must be newly written.
        dev->lightCounter = VOLUME_LIGHT + 2;
        dev->lights[VOLUME_LIGHT + 2].range = 0;
        scene->addedEdgeBuffers[0] = volume;
        c.change(*scene, *box, *plane);
        const int32_t before = dev->drawnTriangles;
        EXPECT_EQ(renderLightShadowVolumes(scene.get(), c.light, 0, scene->cameraEye), c.drew);
        EXPECT_EQ(dev->drawnTriangles > before, c.drew);
        // Holds for refused cases too: the index count ends at full capacity whether or not
        // anything was drawn.
        EXPECT_EQ(volume->indexCount, volume->indexCapacity);
        if (c.light == LIGHT_SUN && c.drew) {
            // The temporary light: 100 up-sun of the object, in the slot past the scene's lights.
            const LightSlot& sun = dev->lights[VOLUME_LIGHT + 2];
            EXPECT_EQ(volume->lightNumber, VOLUME_LIGHT + 2);
            // The direction points away from the sun, so subtracting 100 times the unit vector
            // moves from the box towards it.
            const Vec3 expected = sv::sub(box->position, sv::scale(scene->sunDirection, 100));
            EXPECT_NEAR(vec3Length(sv::sub(sun.position, expected)), 0, 1e-3);
            EXPECT_EQ(sun.range, 100);
            // Back at the value set before the call, so the slot was only borrowed.
            EXPECT_EQ(dev->lightCounter, VOLUME_LIGHT + 2);
        }
    }
    // The last case emptied this slot; the volume has to be back in it for TearDown to find and
    // delete it.
    scene->addedEdgeBuffers[0] = volume;
    *box = keptBox;
    *plane = keptPlane;
}

}  // namespace

namespace {

// The whole level-0 render over the depth the opaque pass would leave: the frame-light list takes
// the box's light and the stencil ends holding that light's shadow.
TEST_F(ShadowVolumesGl, TheLevelZeroRenderLeavesTheLightsShadowInTheStencil)
{
    boxOverPlane(1);
    const Vec3 eye{0, 14, -16}, target{0, 0, 0};
    view(eye, target);
    scene->lightPassEnabled = 1;
    // With daylight off, the box's point light is the one that can leave a shadow.
    scene->dayLightEnabled = 0;
    scene->lightingLevel = 0;
    scene->zfarDistance = 1000;
    // Marks the light as a caster for the frame-light lists, which the tests that call the volumes
    // directly do not go through.
    dev->lights[VOLUME_LIGHT].castsShadows = 1;
    depthPrepass();
    // The render takes both points by address, so it gets copies and the constants stay as the
    // view was built from them.
    Vec3 e = eye, t = target;
    renderSceneLevel0(scene.get(), &e, &t, 320, 240, 0, 0, 0, 1, 0, 2);
    // Empty lists show that the walk ran to its end; the light number on the next line shows which
    // light the volume was last built for.
    for (int32_t r = 0; r < 3; ++r) EXPECT_EQ(scene->frameLights[r].count, 0);
    EXPECT_EQ(scene->addedEdgeBuffers[0]->lightNumber, VOLUME_LIGHT);
    int32_t w = 0, h = 0, expected = 0;
    const std::vector<uint8_t> image = marks(&w, &h);
    const double iou = planeShadowIoU(image, w, &expected, "level0");
    RecordProperty("iou_level0", testing::PrintToString(iou));
    EXPECT_GT(expected, 200);
    EXPECT_GE(iou, 0.9);
}

}  // namespace
