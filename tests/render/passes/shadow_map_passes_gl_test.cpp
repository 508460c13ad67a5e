// The shadow-map passes on llvmpipe (128 x 128 maps, read back and decoded on the CPU): the sun map of
// a box over a plane holds the distance from the map's origin times MULTI.x; its level-1 receivers
// mark the stencil where the box's shadow falls, as worked out by casting rays on the CPU; a point
// light's four face maps look along their directions and a caster in face 2's view lands only there.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/draw/draw_selection.h"
#include "device/draw/quad_batches.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "device_test_support.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "../passes_test_support.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "render/passes/shadows/light_shadow_maps.h"
#include "render/passes/shadows/scene_shadow_maps.h"
#include "render/passes/shadows/shadow_pass_support.h"
#include "../shadow_gl_geometry.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/lighting/light_assignment.h"
#include "scene/render_hooks.h"
#include "scene/vec_ops.h"

namespace {

constexpr int32_t MAP_TEXELS = 128;
constexpr int32_t MAP_SLOTS[] = {SHADOWZBUFFER, SHADOWMAPPING1, EFFECT_SCRIPT_FLAT};
constexpr int32_t BACK_BUFFER_CODE = 13;

class ShadowMapPassesGl : public GlDevice {
protected:
    static void SetUpTestSuite()
    {
        GlDevice::SetUpTestSuite();
        if (createResult != 1) return;
        for (int32_t i = 8; i <= 12; ++i) {
            devReleaseSecondary(*dev, i);
            devSetupSecondary(*dev, i, MAP_TEXELS, MAP_TEXELS);
        }
    }
    static EffectBuffer* compiled(int32_t slot)
    {
        const int32_t k = int32_t(std::find(std::begin(MAP_SLOTS), std::end(MAP_SLOTS), slot) - std::begin(MAP_SLOTS));
        EffectBuffer*& e = effects[k];
        if (e == nullptr) {
            e = new EffectBuffer;
            devBufferAttach(*e, *dev);
            char* error = devBufferSetEffect(*e, builtinEffectText(slot));
            EXPECT_EQ(error, nullptr) << error;
            std::free(error);
            const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
            if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) effectsBindCompiledKind(*e, kind);
        }
        return e;
    }
    static void TearDownTestSuite()
    {
        for (EffectBuffer*& e : effects) {
            devBufferDelete(e);
            e = nullptr;
        }
        GlDevice::TearDownTestSuite();
    }

    void SetUp() override
    {
        GlDevice::SetUp();
        kept = {dev->world, dev->view, dev->projection, dev->mainProjection, dev->cameraView};
        keptMulti = multiVector;
        keptDaylight = daylightDistance;
        keptWide = shadowMapWidthBound;
        keptProjectionSize[0] = dev->projectionWidth;
        keptProjectionSize[1] = dev->projectionHeight;
        scene = makeSceneRecord(*dev);
        SceneContext& s = *scene;
        s.currentClone = -1;
        s.lodDistance = -1;
        s.lightingLevel = 1;
        s.zfarShadowDistance = 30;
        s.fourtyAngle = 135;
        s.fourtyAspect = 1;
        s.shadowOnlyObject = -1;
        s.shadowMapDirty[0] = 1;
        for (int32_t& f : s.lightFaceMapDirty) f = 1;
        s.cameraEye = {0, 12, -14};
        s.cameraTarget = {0, 0, 0};
        s.sunDirection = sv::unit({0.3f, -1.0f, 0.2f});
        s.builtinEffects[SHADOWZBUFFER] = compiled(SHADOWZBUFFER);
        s.builtinEffects[ROLE_RECEIVER_EFFECT] = compiled(SHADOWMAPPING1);
        for (int32_t slot : MAP_SLOTS) uniformTexture(slot, "Tex", 0, 255, 255, 255);
        mat4ViewFromDir(cameraView, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
        sceneSetRenderTarget(&s, BACK_BUFFER_CODE);
        devSetView(*dev, cameraView);
    }
    void TearDown() override
    {
        for (MeshObject*& m : meshes) {
            meshDelete(m);
            m = nullptr;
        }
        for (EffectBuffer*& b : buffers) {
            devBufferDelete(b);
            b = nullptr;
        }
        listFreeAllNodes(casters);
        scene.reset();
        multiVector = keptMulti;
        daylightDistance = keptDaylight;
        devSetState(*dev, 12, 258);
        devSetState(*dev, 9, 20);
        devSetState(*dev, 9, BACK_BUFFER_CODE);
        devSetState(*dev, 11, 0);
        devViewportFull(*dev);
        dev->world = kept[0];
        devSetView(*dev, kept[4]);
        dev->projection = kept[2];
        dev->mainProjection = kept[3];
        dev->projectionWidth = keptProjectionSize[0];
        dev->projectionHeight = keptProjectionSize[1];
        shadowMapWidthBound = keptWide;
    }

    void uniformTexture(int32_t slot, const char* name, int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        devTextureSet(*dev, n, 4, 4, rgba.data(), 4, 4, 0);
        devBufferSetTexture(*compiled(slot), name, n);
    }
    // A cube of the given sides at `at`; its faces take texture 0, white.
    MeshObject* cube(float x, float y, float z, const Vec3& at, EffectBuffer** buffer)
    {
        MeshObject* m = meshObjectInit(new MeshObject);
        meshBuildInwardCube(m, x, y, z);
        *buffer = devBuildMeshBuffer(*dev, m, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[SHADOWZBUFFER].vertexFormat));
        EXPECT_NE(*buffer, nullptr);
        mat4Identity(m->worldMatrix);
        m->worldMatrix.m[12] = at.x;
        m->worldMatrix.m[13] = at.y;
        m->worldMatrix.m[14] = at.z;
        m->position = at;
        m->boundingRadius = 0.5f * std::sqrt(x * x + y * y + z * z);
        m->noLodDraw = -1;
        m->worldUnder = -1;
        meshes.push_back(m);
        buffers.push_back(*buffer);
        return m;
    }
    MeshObject* addedBox(int32_t j, float side, const Vec3& at)
    {
        MeshObject* m = cube(side, side, side, at, &scene->addedBuffers[j]);
        m->shadowMode = 1;
        m->nearView = 1;
        m->zoneLights[0] = LIGHT_SUN;
        m->zoneLights[1] = m->zoneLights[2] = -1;
        scene->addedObjects[j] = m;
        scene->objectFlagsA[j] = 1;
        scene->addedCount = std::max(scene->addedCount, j + 1);
        return m;
    }
    // Depth of the scene's objects as the ambient pass would leave it, drawn unlit.
    void depthPrepass()
    {
        EffectBuffer& flat = *compiled(EFFECT_SCRIPT_FLAT);
        builtinQuadParameters(flat);
        devBufferSetViewProj(flat, "VIEWPROJ");
        devSetState(*dev, 9, 20);
        devSetState(*dev, 4, 5);
        auto draw = [&](MeshObject* m, EffectBuffer* b) {
            devBufferSetMatrix(flat, "WORLD", m->worldMatrix.m);
            devSetDrawEffect(*dev, &flat);
            devSetGeometry(*dev, b);
            devDrawBuffer(*dev);
            devSetDrawEffect(*dev, nullptr);
        };
        for (int32_t i = 0; i < scene->worldCount; ++i) draw(scene->worldObjects[i], scene->worldBuffers[i]);
        for (int32_t j = 0; j < scene->addedCount; ++j) draw(scene->addedObjects[j], scene->addedBuffers[j]);
    }
    // The plane: a thin slab with its top at y = 0, world object 0 and listed; a box of the given
    // side above it, added object 0.
    void boxOverPlane(float side)
    {
        const Vec3 planeAt{0, -0.1f, 0}, boxAt{0, side * 0.5f + 0.5f, 0};
        MeshObject* plane = cube(30, 0.2f, 30, planeAt, &scene->worldBuffers[0]);
        plane->zoneMark = 1;
        scene->worldObjects[0] = plane;
        scene->objectFlagsB[0] = 1;
        scene->worldObjectLocked[0] = 1;
        scene->worldCount = 1;
        listAppend(casters, 0);
        MeshObject* box = addedBox(0, side, boxAt);
        boxBounds = boundsOf(box, boxAt);
        planeBounds = boundsOf(plane, planeAt);
    }
    // The ambient pass's depth, then the sun map and, at level 1, its marks.
    int32_t sunPass()
    {
        devClearRgba(*dev, 0, 0, 0, 1);
        depthPrepass();
        return renderShadowMapPass(scene.get(), 0, cameraView, &casters, LIGHT_SUN, scene->sunDirection, BACK_BUFFER_CODE);
    }
    std::vector<uint8_t> surface(int32_t code)
    {
        devFrameEndFlush(*dev);
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        devReadSecondary(*dev, code, &pixels, &w, &h);
        EXPECT_EQ(w, MAP_TEXELS);
        EXPECT_EQ(h, MAP_TEXELS);
        std::vector<uint8_t> image(pixels, pixels + size_t(w) * size_t(h) * 4);
        std::free(pixels);
        return image;
    }

    static EffectBuffer* effects[3];
    std::array<Mat4, 5> kept;
    Vec3 keptMulti;
    float keptDaylight = 0, keptWide = 0;
    int32_t keptProjectionSize[2] = {};
    SceneRecord scene;
    Mat4 cameraView;
    IntList casters;
    std::vector<MeshObject*> meshes;
    CpuBox boxBounds{}, planeBounds{};
    std::vector<EffectBuffer*> buffers;
};

EffectBuffer* ShadowMapPassesGl::effects[3] = {};

TEST_F(ShadowMapPassesGl, SunMapHoldsTheDistanceFromItsOriginInsideTheBox)
{
    // daylightDistance 160: the packing rounds its top byte by up to 1/510, so the map values are
    // compared with the packedValue expectation.
    daylightDistance = 160;
    multiVector = {0.005f, 10, 0.003f};
    boxOverPlane(2);
    ASSERT_EQ(sunPass(), 1);
    const std::vector<uint8_t> map = surface(scene->shadowRenderTarget);
    const Mat4 keptProjection = dev->projection, keptMain = dev->mainProjection;
    devSetView(*dev, scene->sunShadowView);
    devSetOrtho(*dev, scene->shadowOrthoSize, scene->shadowOrthoSize);
    Mat4 mapViewProj;
    mat4Multiply(mapViewProj, dev->view, dev->projection);
    devSetView(*dev, cameraView);
    dev->projection = keptProjection;
    dev->mainProjection = keptMain;
    int32_t inside = 0, wrong = 0;
    for (int32_t y = 1; y < MAP_TEXELS - 1; ++y)
        for (int32_t x = 1; x < MAP_TEXELS - 1; ++x) {
            Vec3 o, d;
            bool all = true;
            // Texels whose neighbours too meet the box's top face (the sides are steep in the map).
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    pixelRay(mapViewProj, x + dx, y + dy, MAP_TEXELS, MAP_TEXELS, &o, &d);
                    const double t = hitBox(boxBounds, o, d);
                    all = all && t >= 0 && std::fabs(o.y + d.y * t - boxBounds.hi.y) < 1e-3;
                }
            if (!all) continue;
            pixelRay(mapViewProj, x, y, MAP_TEXELS, MAP_TEXELS, &o, &d);
            const Vec3 hit = sv::add(o, sv::scale(d, float(hitBox(boxBounds, o, d))));
            const double expected = packedValue(vec3Length(sv::sub(hit, scene->shadowOrigin)) * multiVector.x);
            const double got = decodedTexel(&map[(size_t(y) * MAP_TEXELS + size_t(x)) * 4]);
            ++inside;
            if (std::fabs(got - expected) > 1e-3 * expected) {
                if (wrong < 5) ADD_FAILURE() << x << ", " << y << ": " << got << " against " << expected;
                ++wrong;
            }
        }
    EXPECT_GT(inside, 15);
    EXPECT_EQ(wrong, 0);
    // Beside the box and the plane the map keeps its cleared white.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(map[size_t(k)], 255);
}

TEST_F(ShadowMapPassesGl, SunReceiversMarkTheStencilWhereTheBoxShadowFalls)
{
    // A 128 x 128 picture with the map's texels finer than its pixels (the receivers sample the
    // packedValue map filtered, which shifts a boundary by up to half a texel). The map origin 20 before
    // the target spreads the distances over the packing, the bias (z) covers its rounding.
    daylightDistance = 20;
    multiVector = {0.025f, 10, 0.006f};
    shadowMapWidthBound = 10;  // a narrow map: its texels finer than the picture's pixels
    scene->zfarShadowDistance = 100;
    dev->projectionWidth = dev->projectionHeight = 128;
    scene->cameraEye = {0, 30, -36};
    // The shadow falls beside the box; no lit face of the box is within 15 degrees of the sun, where
    // the point-sampled map would shadow it (acne).
    scene->sunDirection = sv::unit({0.6f, -1.0f, 0.35f});
    mat4ViewFromDir(cameraView, scene->cameraEye, sv::sub(scene->cameraTarget, scene->cameraEye), 0.0f);
    sceneSetRenderTarget(scene.get(), BACK_BUFFER_CODE);
    devSetView(*dev, cameraView);
    boxOverPlane(4);
    ASSERT_EQ(sunPass(), 1);
    EXPECT_FLOAT_EQ(scene->shadowOrthoSize, 10);
    Mat4 cameraViewProj;
    mat4Multiply(cameraViewProj, dev->view, dev->projection);
    const int32_t sw = int32_t(dev->viewport.Width), sh = int32_t(dev->viewport.Height);
    ASSERT_EQ(sw, 128);
    ASSERT_EQ(sh, 128);
    // The marks shown: red where the stencil is 1.
    devClearDepth(*dev);
    EffectBuffer quad;
    ASSERT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_FLAT].vertexFormat));
    EffectBuffer& flat = *compiled(EFFECT_SCRIPT_FLAT);
    builtinQuadParameters(flat);
    uniformTexture(EFFECT_SCRIPT_FLAT, "Tex", 220, 255, 0, 0);
    devSetState(*dev, 9, 20);
    devSetState(*dev, 12, 2001);  // stencil equal 1
    builtinQuadDraw(*dev, flat, quad);
    devSetState(*dev, 12, 258);
    devFrameEndFlush(*dev);
    devBufferFree(quad);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_GE(w, sw);
    // Expected: the visible point (box or plane) from which the way to the sun crosses the box.
    int32_t both = 0, either = 0, marked = 0;
    std::vector<uint8_t> picture;
    for (int32_t y = 0; y < sh; ++y)
        for (int32_t x = 0; x < sw; ++x) {
            const uint8_t* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
            const bool red = p[0] > 200 && p[1] < 50;
            Vec3 o, d;
            pixelRay(cameraViewProj, x, y, sw, sh, &o, &d);
            const double tBox = hitBox(boxBounds, o, d), tPlane = hitBox(planeBounds, o, d);
            bool expected = false;
            const double t = tBox >= 0 && (tPlane < 0 || tBox <= tPlane) ? tBox : tPlane;
            if (t >= 0) {
                const Vec3 hit = sv::add(o, sv::scale(d, float(t)));
                const Vec3 start = sv::sub(hit, sv::scale(scene->sunDirection, 1e-3f));
                expected = hitBox(boxBounds, start, sv::scale(scene->sunDirection, -1), true) >= 0;
            }
            picture.insert(picture.end(), {uint8_t(red ? 255 : 0), uint8_t(expected ? 255 : 0), 0});
            both += red && expected;
            either += red || expected;
            marked += expected;
        }
    std::free(pixels);
    if (const char* out = std::getenv("SHADOW_MARKS_PPM"))
        if (FILE* f = std::fopen(out, "wb")) {  // red the marks, green the CPU's, yellow both
            std::fprintf(f, "P6 %d %d 255\n", sw, sh);
            std::fwrite(picture.data(), 1, picture.size(), f);
            std::fclose(f);
        }
    ASSERT_GT(marked, 300);
    RecordProperty("iou", testing::PrintToString(double(both) / either));
    EXPECT_GE(double(both) / either, 0.95) << both << " of " << either << ", " << marked << " expected";
}

TEST_F(ShadowMapPassesGl, FaceMapsLookAlongTheirDirectionsAndACasterLandsInItsOwn)
{
    constexpr int32_t LIGHT = 3;
    const Vec3 light{0, 6, 0};
    dev->lights[LIGHT].position = light;
    dev->lights[LIGHT].range = 50;
    multiVector = {0.02f, 10, 0.0f};
    const Vec3 towards = sv::unit(FACE_MAP_DIRECTIONS[2]);
    addedBox(0, 0.6f, sv::add(light, sv::scale(towards, 3)));
    for (int32_t face = 0; face < 4; ++face) {
        SCOPED_TRACE(face);
        const Vec3 dir = sv::unit(FACE_MAP_DIRECTIONS[face]);
        EXPECT_EQ(renderPointLightFaceMap(scene.get(), face, cameraView, LIGHT, dir, 0), face == 2 ? 1 : 0);
        EXPECT_NEAR(vec3Dot(scene->shadowViewDirection, dir), 1, 1e-5);
        // The view's depth axis (its third column) is the face direction.
        const Mat4& v = dev->cameraView;
        EXPECT_NEAR(v.m[2] * dir.x + v.m[6] * dir.y + v.m[10] * dir.z, 1, 1e-4);
        EXPECT_EQ(dev->currentTarget, 50047 + face);
    }
    for (int32_t face = 0; face < 4; ++face) {
        SCOPED_TRACE(face);
        const std::vector<uint8_t> map = surface(50047 + face);
        int32_t written = 0;
        for (size_t i = 0; i < map.size(); i += 4) written += decodedTexel(&map[i]) < 0.999;
        if (face == 2) {
            EXPECT_GT(written, 20);
            // Straight along the face direction the ray meets the cube's near x face.
            const double along = 3 - 0.3 / towards.x;
            EXPECT_NEAR(decodedTexel(&map[(size_t(MAP_TEXELS / 2) * MAP_TEXELS + MAP_TEXELS / 2) * 4]), along * 0.02, 0.02 * 0.05 * along);
        } else {
            EXPECT_EQ(written, 0);
        }
    }
}

}  // namespace
