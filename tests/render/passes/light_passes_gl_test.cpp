// The light passes on llvmpipe (128 x 128, after an ambient pass of a box over a plane, y growing
// downwards as in the scenes): a point light at level 2 leaves the plane inside the box's shadow,
// worked out on the CPU, at the ambient value and lights the rest, and darkens nothing; at level 1
// its stencil marks leave the same shadow; a spot map adds its texture's colour inside its cone and
// nothing outside; a light an added object carries brightens only its neighbourhood; a floor mirror
// shows the box's reflection where the CPU puts it and nowhere else; the reflection blur spreads a
// step no further than its rings reach.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "device/draw/draw_selection.h"
#include "device/effects/effect_compile.h"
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
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "../passes_test_support.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "render/passes/broadcasts.h"
#include "render/passes/lights/dynamic_lights.h"
#include "render/passes/reflections/mirror_pass.h"
#include "render/passes/reflections/water_prepass.h"
#include "device/draw/quad_batches.h"
#include "render/passes/lights/light_pass_selections.h"
#include "render/passes/lights/point_light_pass.h"
#include "render/passes/lights/spot_passes.h"
#include "scene/builtin_effects.h"
#include "scene/frame/frame_setup.h"
#include "scene/render_hooks.h"
#include "scene/vec_ops.h"
#include "../shadow_gl_geometry.h"

namespace {

// Side in pixels of the square that is drawn and judged; picture() cuts it out of the back buffer,
// which may be wider.
constexpr int32_t PICTURE = 128;
// A slot's place in this list is its index in the effects array, so compiled() may be asked only
// for slots listed here; another would index past the end.
constexpr int32_t LIT_SLOTS[] = {SHADOWZBUFFER, EFFECT_SCRIPT_AMBIENT, EFFECT_SCRIPT_BUMPWO_BASIC,
                                 EFFECT_SCRIPT_BUMPWO_FOURTY, EFFECT_SCRIPT_BUMPWO_SPM, SHADOWMAPPING4,
                                 EFFECT_SCRIPT_SHADER_DOF};
constexpr int32_t LIGHT_SLOT = 3;
// 0.3 x 255 = 76.5, stored as 77; the comparisons allow 2 either way for rounding.
constexpr uint8_t LIGHT_PASS_AMBIENT = 77;  // 0.3 of the white texture

// Each test builds its geometry with cube() or boxOverPlane(), draws an ambient picture, runs one
// pass over it and compares the pixels with rays cast on the CPU against planeBox and box. The
// device and the compiled effects are shared by the whole suite, so SetUp keeps the device values
// it changes and TearDown puts them back. The meshes and buffers made by cube() are owned by the
// two vectors; the scene only points at them.
class LightPassesGl : public GlDevice {
protected:
    static void SetUpTestSuite()
    {
        GlDevice::SetUpTestSuite();
        // Without a device there is nothing to size, and dev must not be touched.
        if (createResult != 1) return;
        for (int32_t i = 9; i <= 12; ++i) {
            devReleaseSecondary(*dev, i);
            devSetupSecondary(*dev, i, 128, 128);
        }
    }
    static void TearDownTestSuite()
    {
        // The effects are attached to the device, so they go before the base class ends the suite.
        // Nulling the entries lets compiled() build them afresh.
        for (EffectBuffer*& e : effects) {
            devBufferDelete(e);
            e = nullptr;
        }
        GlDevice::TearDownTestSuite();
    }
    // Compiles a slot's effect on first use and hands back the same buffer afterwards, so the cost
    // is paid once for the suite; callers must not delete it.
    static EffectBuffer* compiled(int32_t slot)
    {
        const int32_t k = int32_t(std::find(std::begin(LIT_SLOTS), std::end(LIT_SLOTS), slot) - std::begin(LIT_SLOTS));
        EffectBuffer*& e = effects[k];
        if (e == nullptr) {
            e = new EffectBuffer;
            devBufferAttach(*e, *dev);
            // Null means success; otherwise the text is ours to free. The message is streamed only
            // when the check fails, and freeing null does nothing.
            char* error = devBufferSetEffect(*e, builtinEffectText(slot));
            EXPECT_EQ(error, nullptr) << error;
            std::free(error);
            const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
            // A negative kind and the untouched kind leave the effect's samplers as the
            // compilation set them.
            if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) effectsBindCompiledKind(*e, kind);
        }
        return e;
    }

    void SetUp() override
    {
        GlDevice::SetUp();
        // TearDown picks these by index, so the order here and the indices there must change
        // together.
        kept = {dev->world, dev->view, dev->projection, dev->mainProjection, dev->cameraView};
        keptSize[0] = dev->projectionWidth;
        keptSize[1] = dev->projectionHeight;
        // The multi vector is a global rather than part of the device or the scene, so it has to
        // be kept separately.
        keptMulti = multiVector;
        scene = makeSceneRecord(*dev);
        SceneContext& s = *scene;
        s.currentClone = -1;
        s.lodDistance = -1;
        // The level and its two copies are set together, here and in shadowMask, so that they
        // never disagree during a pass.
        s.lightingLevel = s.lightingLevelCopyA = s.lightingLevelCopyB = 2;
        s.zfarShadowDistance = 100;
        s.fourtyAngle = 135;
        s.fourtyAspect = 1;
        s.shadowOnlyObject = -1;
        s.lightingLevelOverride = -1;
        s.lightDrawThreshold = 4.9f;
        for (int32_t& f : s.lightFaceMapDirty) f = 1;
        s.multiOverride = 1;
        s.multiOverrideX = 0.02f;
        s.multiOverrideZ = 0.004f;
        // With y growing downwards, -18 is above the plane, and the view looks down on the origin.
        s.cameraEye = {0, -18, -8};
        s.cameraTarget = {0, 0, 0};
        for (int32_t slot : LIT_SLOTS) s.builtinEffects[slot] = compiled(slot);
        mat4Identity(s.viewTransform);
        // Texture 0 white, its bump map (texture 1) flat.
        texture(0, 255, 255, 255);
        // A normal map stores -1 to 1 as 0 to 255, so (128, 128, 255) is as near as bytes come to
        // (0, 0, 1), the unbent surface normal.
        texture(1, 128, 128, 255);
        for (int32_t slot : LIT_SLOTS) {
            devBufferSetTexture(*compiled(slot), "Tex", 0);
            devBufferSetTexture(*compiled(slot), "Bump", 1);
        }
        dev->projectionWidth = dev->projectionHeight = PICTURE;
        keptFocal = dev->focal;
        // Half the picture over the focal length is 64 / 64 = 1, the tangent of 45 degrees on
        // either side.
        dev->focal = 0.5f * PICTURE;  // 90 degrees across
        // The function takes a direction, not a target, hence the subtraction: (0, 18, 8) here.
        mat4ViewFromDir(cameraView, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
        sceneSetRenderTarget(&s, 13);
        devSetView(*dev, cameraView);
        s.sceneView = cameraView;
        // Above the plane and to the left of the box, so the shadow of a box of side 3 falls to
        // the right, from about x = -1 to x = 8 on the plane, well inside its 15 units.
        dev->lights[LIGHT_SLOT].position = {-5, -8, 0};
        dev->lights[LIGHT_SLOT].range = 40;
        dev->lights[LIGHT_SLOT].attenuation = 0.05f;
        dev->lights[LIGHT_SLOT].colour[0] = dev->lights[LIGHT_SLOT].colour[1] = dev->lights[LIGHT_SLOT].colour[2] = 1;
    }
    void TearDown() override
    {
        for (MeshObject*& m : meshes) meshDelete(m);
        for (EffectBuffer*& b : buffers) devBufferDelete(b);
        meshes.clear();
        buffers.clear();
        scene.reset();
        // From here on the shared state goes back to what SetUp found, or the next test would
        // inherit this one's camera and projection.
        multiVector = keptMulti;
        devSetState(*dev, 12, 258);
        devSetState(*dev, 9, 20);
        devSetState(*dev, 9, 13);
        devSetState(*dev, 11, 0);
        devViewportFull(*dev);
        dev->world = kept[0];
        devSetView(*dev, kept[4]);
        dev->projection = kept[2];
        dev->mainProjection = kept[3];
        dev->focal = keptFocal;
        dev->projectionWidth = keptSize[0];
        dev->projectionHeight = keptSize[1];
    }
    // Fills texture n with one opaque colour, so sampling it gives the same value at whatever
    // coordinate and the expected pixels can be worked out by hand.
    void texture(int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        devTextureSet(*dev, n, 4, 4, rgba.data(), 4, 4, 0);
    }
    // Builds a box of the given sides centred at `at`, with its vertex buffer returned through
    // `buffer`. Both are entered in the fixture's vectors, which free them in TearDown, so a
    // caller must not delete either.
    MeshObject* cube(float x, float y, float z, const Vec3& at, EffectBuffer** buffer)
    {
        MeshObject* m = meshObjectInit(new MeshObject);
        meshBuildInwardCube(m, x, y, z);
        *buffer = devBuildMeshBuffer(*dev, m,
                                     builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_BUMPWO_BASIC].vertexFormat));
        EXPECT_NE(*buffer, nullptr);
        mat4Identity(m->worldMatrix);
        m->worldMatrix.m[12] = at.x;
        m->worldMatrix.m[13] = at.y;
        m->worldMatrix.m[14] = at.z;
        m->position = at;
        // Half the diagonal, the smallest sphere round the box: about 2.6 for a cube of side 3.
        m->boundingRadius = 0.5f * std::sqrt(x * x + y * y + z * z);
        m->noLodDraw = -1;
        m->worldUnder = -1;
        // These tests do not run the visibility update, so the object is marked visible by hand.
        m->zoneMark = 1;
        meshes.push_back(m);
        buffers.push_back(*buffer);
        return m;
    }
    // The plane (world object 0, its face towards the light at y = 0) and, when side > 0, a box
    // above it (added object 0).
    void boxOverPlane(float side)
    {
        // Half the thickness of 0.2 below zero level, which puts the upper face exactly at y = 0.
        const Vec3 planeAt{0, 0.1f, 0};
        MeshObject* p = cube(30, 0.2f, 30, planeAt, &scene->worldBuffers[0]);
        scene->worldObjects[0] = p;
        scene->objectFlagsB[0] = 1;
        scene->worldObjectLocked[0] = 1;
        scene->worldCount = 1;
        // The CPU copy of the drawn box, against which planePoint casts its rays.
        planeBox = boundsOf(p, planeAt);
        // The light's zone: the level-1 marks take the world receivers the light stands in.
        const float bounds[6] = {planeBox.lo.x, planeBox.hi.x, planeBox.lo.y, planeBox.hi.y, planeBox.lo.z, planeBox.hi.z};
        std::copy_n(bounds, 6, p->worldBounds);
        // The member box then stays empty, with equal low and high corners, and planePoint takes
        // that as no box.
        if (side <= 0) return;
        // Keeps the underside one unit above the plane whatever the side: a side of 3 gives a
        // centre at -2.5 and a box from -4 to -1.
        const Vec3 boxAt{0, -side * 0.5f - 1.0f, 0};
        MeshObject* b = cube(side, side, side, boxAt, &scene->addedBuffers[0]);
        b->shadowMode = 1;
        b->nearView = 1;
        scene->addedObjects[0] = b;
        scene->objectFlagsA[0] = 1;
        scene->addedCount = 1;
        box = boundsOf(b, boxAt);
    }
    // The ambient pass: texture x 0.3 with depth.
    void ambientPass()
    {
        // Starts from black with fresh depth and stencil, so a test may call this again and get a
        // baseline free of light added earlier.
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        devClearStencil(*dev);
        EffectBuffer& a = *compiled(EFFECT_SCRIPT_AMBIENT);
        builtinQuadParameters(a);
        devBufferSetViewProj(a, "VIEWPROJ");
        devBufferSetVector4f(a, "Ambient", 0.3f, 0.3f, 0.3f, 1);
        devSetState(*dev, 9, 20);
        devSetState(*dev, 4, 5);
        // The constants go in before the effect is made current, and the effect is taken off after
        // the draw so that none is left set for the pass that follows.
        auto draw = [&](MeshObject* m, EffectBuffer* b) {
            devBufferSetMatrix(a, "WORLD", m->worldMatrix.m);
            devSetDrawEffect(*dev, &a);
            devSetGeometry(*dev, b);
            devDrawBuffer(*dev);
            devSetDrawEffect(*dev, nullptr);
        };
        for (int32_t i = 0; i < scene->worldCount; ++i) draw(scene->worldObjects[i], scene->worldBuffers[i]);
        for (int32_t j = 0; j < scene->addedCount; ++j) draw(scene->addedObjects[j], scene->addedBuffers[j]);
    }
    // Returns the top left PICTURE x PICTURE pixels as tightly packed RGBA. The back buffer's rows
    // are w pixels long, so each row is cut to 128 pixels before it is appended; the buffer must
    // be at least that large both ways.
    std::vector<uint8_t> picture()
    {
        // Pending draws must reach the back buffer before it is read.
        devFrameEndFlush(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        std::vector<uint8_t> image;
        for (int32_t y = 0; y < PICTURE; ++y)
            image.insert(image.end(), pixels + size_t(y) * size_t(w) * 4, pixels + (size_t(y) * size_t(w) + PICTURE) * 4);
        std::free(pixels);
        return image;
    }
    // Writes a picture for viewing only when LIGHT_PASS_PICTURES names a directory; a file that
    // cannot be opened is passed over, so the results never depend on it. The format has three
    // channels, so alpha is dropped.
    static void save(const std::vector<uint8_t>& image, const char* name)
    {
        const char* dir = std::getenv("LIGHT_PASS_PICTURES");
        if (dir == nullptr) return;
        if (FILE* f = std::fopen((std::string(dir) + "/" + name + ".ppm").c_str(), "wb")) {
            std::fprintf(f, "P6 %d %d 255\n", PICTURE, PICTURE);
            for (size_t i = 0; i < image.size(); i += 4) std::fwrite(&image[i], 1, 3, f);
            std::fclose(f);
        }
    }
    // The pointer leads into the image and lasts only as long as it does; x and y are not checked.
    static const uint8_t* at(const std::vector<uint8_t>& image, int32_t x, int32_t y)
    {
        return &image[(size_t(y) * PICTURE + size_t(x)) * 4];
    }
    // The point of the plane's top a pixel shows, when it shows the plane.
    bool planePoint(const Mat4& viewProj, int32_t x, int32_t y, Vec3* hit) const
    {
        Vec3 o, d;
        pixelRay(viewProj, x, y, PICTURE, PICTURE, &o, &d);
        const double tPlane = hitBox(planeBox, o, d);
        // An empty box is never asked; -1 stands for a miss, as hitBox's negative results do.
        const double tBox = box.hi.x > box.lo.x ? hitBox(box, o, d) : -1;
        // A pixel counts only when its ray meets the plane and the box is not in front of it.
        if (tPlane < 0 || (tBox >= 0 && tBox < tPlane)) return false;
        *hit = sv::add(o, sv::scale(d, float(tPlane)));
        // As y grows downwards, lo.y is the upper face; hits on the thin sides are refused.
        return std::fabs(hit->y - planeBox.lo.y) < 1e-3;
    }
    std::vector<uint8_t> shadowMask(int32_t level);
    // Call this after the light has been placed, as the spot test does when it moves the light
    // first.
    void prepareLight()
    {
        effectsUpdateMulti(scene.get(), LIGHT_SLOT);
        effectsPrepareLightPass(scene.get());
    }

    static EffectBuffer* effects[std::size(LIT_SLOTS)];
    std::array<Mat4, 5> kept;
    int32_t keptSize[2] = {};
    float keptFocal = 0;
    Vec3 keptMulti;
    SceneRecord scene;
    Mat4 cameraView;
    CpuBox planeBox{}, box{};
    std::vector<MeshObject*> meshes;
    std::vector<EffectBuffer*> buffers;
};

// All null until compiled() fills them.
EffectBuffer* LightPassesGl::effects[std::size(LIT_SLOTS)] = {};

// The plane's pixels left at the ambient by a shadowed pass of the light at `level`.
std::vector<uint8_t> LightPassesGl::shadowMask(int32_t level)
{
    scene->lightingLevel = scene->lightingLevelCopyA = scene->lightingLevelCopyB = level;
    renderSelectLightColumn(scene.get(), LIGHT_COLUMN_BASIC);
    // Light is added to what is already there, so each level starts again from the ambient
    // picture.
    ambientPass();
    prepareLight();
    renderPointLightPass(scene.get(), LIGHT_SLOT, true);
    const std::vector<uint8_t> lit = picture();
    save(lit, ("point_level" + std::to_string(level)).c_str());
    std::vector<uint8_t> mask(size_t(PICTURE) * PICTURE, 0);
    // The whole picture is compared, so faces of the box the light does not reach are marked as
    // well as the shadow; the black background is not. The two levels are compared on the same
    // footing.
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = std::abs(int(lit[i * 4]) - int(LIGHT_PASS_AMBIENT)) <= 2;
    return mask;
}

// The CPU decides for each pixel of the plane whether the box stands between it and the light, and
// the picture must agree. Pixels near a shadow edge are left out, as rasterising and ray casting
// may differ there by a pixel.
TEST_F(LightPassesGl, APointLightAtLevel2LeavesTheBoxShadowAtTheAmbientAndLightsTheRest)
{
    boxOverPlane(3);
    ambientPass();
    const std::vector<uint8_t> ambient = picture();
    Mat4 viewProj;
    mat4Multiply(viewProj, dev->view, dev->projection);
    prepareLight();
    renderPointLightPass(scene.get(), LIGHT_SLOT, true);
    const std::vector<uint8_t> lit = picture();
    save(ambient, "point_ambient");
    save(lit, "point_level2");
    int32_t darker = 0, shadowed = 0, shadowWrong = 0, litPlane = 0, litWrong = 0;
    const Vec3 light = dev->lights[LIGHT_SLOT].position;
    // The border of 2 keeps the 5 x 5 neighbourhood below inside the picture.
    for (int32_t y = 2; y < PICTURE - 2; ++y)
        for (int32_t x = 2; x < PICTURE - 2; ++x) {
            // Counts single channels that lost more than 2; a light pass only adds, so there
            // should be none.
            for (int c = 0; c < 3; ++c) darker += lit[(size_t(y) * PICTURE + size_t(x)) * 4 + size_t(c)] + 2 <
                                                 ambient[(size_t(y) * PICTURE + size_t(x)) * 4 + size_t(c)];
            // Plane pixels whose neighbourhood agrees on being in the box's shadow or not.
            int32_t inShadow = 0, onPlane = 0;
            for (int32_t dy = -2; dy <= 2; ++dy)
                for (int32_t dx = -2; dx <= 2; ++dx) {
                    Vec3 p;
                    if (!planePoint(viewProj, x + dx, y + dy, &p)) continue;
                    ++onPlane;
                    // In shadow when a ray from the point towards the light meets the box.
                    inShadow += hitBox(box, p, sv::unit(sv::sub(light, p))) >= 0;
                }
            // All 25 neighbours must lie on the plane and agree: 24 in shadow and 1 lit is
            // skipped, 25 or 0 is judged.
            if (onPlane != 25 || (inShadow != 0 && inShadow != 25)) continue;
            const uint8_t* q = at(lit, x, y);
            if (inShadow == 25) {
                ++shadowed;
                shadowWrong += std::abs(int(q[0]) - int(LIGHT_PASS_AMBIENT)) > 2;
            } else {
                ++litPlane;
                litWrong += q[0] < LIGHT_PASS_AMBIENT + 10;
            }
        }
    EXPECT_EQ(darker, 0);
    // Without enough pixels of both kinds the zero counts below would prove nothing.
    ASSERT_GT(shadowed, 100);
    ASSERT_GT(litPlane, 1000);
    EXPECT_EQ(shadowWrong, 0) << shadowed;
    // The maps are read point-sampled: where a map's texels are widest, at the edges where two maps
    // meet, the plane may shadow itself in a few isolated pixels, never along a seam.
    EXPECT_LE(litWrong, litPlane / 1000) << litPlane;
}

// Measures the agreement of the two masks as shared pixels over pixels in either: 950 shared out
// of 1000 gives 0.95, and 0.9 is enough, which leaves room for differing edges.
TEST_F(LightPassesGl, Level1GivesTheLevel2ShadowMask)
{
    boxOverPlane(3);
    const std::vector<uint8_t> two = shadowMask(2);
    for (int32_t level : {1}) {
        SCOPED_TRACE(level);
        const std::vector<uint8_t> other = shadowMask(level);
        int32_t both = 0, either = 0;
        for (size_t i = 0; i < two.size(); ++i) {
            both += two[i] && other[i];
            either += two[i] || other[i];
        }
        // Also keeps the division below from having a zero divisor, since either is at least both.
        ASSERT_GT(both, 100);
        EXPECT_GE(double(both) / either, 0.9) << both << " of " << either;
        RecordProperty("iou_level" + std::to_string(level), testing::PrintToString(double(both) / either));
    }
}

TEST_F(LightPassesGl, ASpotMapAddsItsTextureInsideItsConeAndNothingOutside)
{
    boxOverPlane(0);
    texture(7, 200, 0, 0);  // the projected texture: red
    ambientPass();
    const std::vector<uint8_t> ambient = picture();
    Mat4 viewProj;
    mat4Multiply(viewProj, dev->view, dev->projection);
    // Three units above the plane, the height the cone's size is worked out from below; it is
    // moved before prepareLight so that the preparation sees the new place.
    dev->lights[LIGHT_SLOT].position = {0, -3, 0};
    prepareLight();
    const Vec3 down{0, 1, 0};
    renderSpotMapPass(scene.get(), LIGHT_SLOT, down, false, 7);
    const std::vector<uint8_t> lit = picture();
    save(lit, "spotmap");
    int32_t inside = 0, insideWrong = 0, outside = 0, outsideWrong = 0, darker = 0;
    const Vec3 light = dev->lights[LIGHT_SLOT].position;
    const float aspect = float(dev->width) / float(dev->height);
    for (int32_t y = 0; y < PICTURE; ++y)
        for (int32_t x = 0; x < PICTURE; ++x) {
            Vec3 p;
            if (!planePoint(viewProj, x, y, &p)) continue;
            const uint8_t *q = at(lit, x, y), *a = at(ambient, x, y);
            for (int c = 0; c < 3; ++c) darker += q[c] + 2 < a[c];
            // The projection of 135 degrees with the device's aspect: at the plane, 3 tan(67.5) = 7.24
            // across z and that times the aspect across x.
            const float ax = std::fabs(p.x - light.x), az = std::fabs(p.z - light.z);
            const float halfZ = 3.0f * std::tan(67.5f * 3.14159265f / 180.0f), halfX = halfZ * aspect;
            // Well within the cone's 7.24 across z. Pixels between this square and one unit past
            // the cone's edge are not judged, so the exact border does not matter.
            if (ax < 5 && az < 5) {
                ++inside;
                // The projected texture is pure red, so red must rise by more than 10 while green
                // and blue stay as they were.
                insideWrong += !(q[0] > a[0] + 10 && std::abs(int(q[1]) - int(a[1])) <= 2 && std::abs(int(q[2]) - int(a[2])) <= 2);
            } else if (ax > halfX + 1 || az > halfZ + 1) {
                ++outside;
                outsideWrong += std::abs(int(q[0]) - int(a[0])) > 2 || std::abs(int(q[1]) - int(a[1])) > 2;
            }
        }
    EXPECT_EQ(darker, 0);
    ASSERT_GT(inside, 200);
    ASSERT_GT(outside, 100);
    EXPECT_EQ(insideWrong, 0) << inside;
    EXPECT_EQ(outsideWrong, 0) << outside;
}

TEST_F(LightPassesGl, ALightCarriedByAnAddedObjectBrightensItsNeighbourhoodAndDarkensNothing)
{
    boxOverPlane(3);
    SceneContext& s = *scene;
    s.dynamicLightsOn = 1;
    s.zonesOff = 1;
    s.zfarDistance = 1000;
    s.clipping = 1;
    MeshObject* carrier = s.addedObjects[0];
    carrier->zoneMark = 1;
    for (ObjectLight& l : carrier->lights) l = {};
    ObjectLight& l = carrier->lights[0];
    l.attenuation = 0.05f;
    // Relative to the carrier: its centre (0, -2.5, 0) plus this offset puts the light at (6, -1,
    // 0) in the world.
    l.position = {6, 1.5f, 0};  // beside the box, 1 above the plane
    l.colour = {1, 1, 1, 1};
    l.range = 8;
    carrier->lights[1].attenuation = -1;
    // An arbitrary count to start from; the check after the pass shows that lights drawn for
    // objects do not change it.
    dev->lightCounter = 4;
    renderSelectLightColumn(&s, LIGHT_COLUMN_BASIC);
    ambientPass();
    const std::vector<uint8_t> ambient = picture();
    Mat4 viewProj;
    mat4Multiply(viewProj, dev->view, dev->projection);
    effectsPrepareLightPass(&s);
    renderFrameDynamicLights(&s, false);
    const std::vector<uint8_t> lit = picture();
    save(lit, "dynamic_light");
    EXPECT_EQ(dev->lightCounter, 4);
    const Vec3 light = sv::point(carrier->worldMatrix, l.position);
    int32_t darker = 0, nearLit = 0, nearCount = 0, farChanged = 0, farCount = 0;
    for (int32_t y = 0; y < PICTURE; ++y)
        for (int32_t x = 0; x < PICTURE; ++x) {
            const uint8_t *q = at(lit, x, y), *a = at(ambient, x, y);
            for (int c = 0; c < 3; ++c) darker += q[c] + 2 < a[c];
            Vec3 p;
            if (!planePoint(viewProj, x, y, &p)) continue;
            const float d = vec3Length(sv::sub(p, light));
            // The light is 1 above the plane, so this is a disc of radius sqrt(9 - 1), about 2.8,
            // beneath it. Points from 3 to 9 away are not judged, because the light fades there.
            if (d < 3) {
                ++nearCount;
                nearLit += q[0] > a[0] + 20;
            } else if (d > l.range + 1) {
                ++farCount;
                farChanged += std::abs(int(q[0]) - int(a[0])) > 2;
            }
        }
    EXPECT_EQ(darker, 0);
    ASSERT_GT(nearCount, 50);
    ASSERT_GT(farCount, 50);
    EXPECT_EQ(nearLit, nearCount);
    EXPECT_EQ(farChanged, 0);
}

// Finds the expected reflection by casting each floor pixel's ray onwards with its y reversed:
// where that meets the box, the pixel should be red. Off the floor, only the box itself may be.
TEST_F(LightPassesGl, AFloorMirrorShowsTheBoxsReflectionInsideTheFloorAndNothingOutside)
{
    SceneContext& s = *scene;
    std::array<DrawHookTable, 7> tables{};
    // The scene points at local tables, so the pointers are cleared again before the test ends.
    for (int32_t k = 0; k < 7; ++k) s.drawHookTables[k] = &tables[size_t(k)];
    EffectBuffer *floorBuffer = nullptr, *boxBuffer = nullptr;
    const Vec3 floorAt{0, 0.1f, 0}, boxAt{0, -4.5f, 0};
    MeshObject* floor = cube(30, 0.2f, 30, floorAt, &floorBuffer);
    MeshObject* b = cube(3, 3, 3, boxAt, &boxBuffer);
    planeBox = boundsOf(floor, floorAt);
    box = boundsOf(b, boxAt);
    for (auto [i, m, cpu] : {std::tuple{0, floor, planeBox}, std::tuple{1, b, box}}) {
        const float bounds[6] = {cpu.lo.x, cpu.hi.x, cpu.lo.y, cpu.hi.y, cpu.lo.z, cpu.hi.z};
        std::copy_n(bounds, 6, m->worldBounds);
        for (int32_t& light : m->zoneLights) light = -1;
        s.worldObjects[i] = m;
        s.worldBuffers[i] = i == 0 ? floorBuffer : boxBuffer;
        s.worldObjectLocked[i] = 1;
        s.objectFlagsB[i] = 1;
    }
    s.worldCount = 2;
    floor->renderFlags0 = 2;  // the water plane, its top y = 0 facing the camera above it
    floor->planeCount = 1;
    // The plane y = 0, matching the floor's upper face; the later draw is given the same plane
    // with its normal reversed.
    floor->planes[0] = {0, 1, 0, 0};
    b->neighbourMark = 1;
    s.zfarDistance = 1000;
    s.clipping = s.reflectionOcclusion = 1;
    // A low eye sees the reflection below the box.
    s.cameraEye = {0, -5, -22};
    // The new eye has to reach both the device and the scene's own copy of the view, or the two
    // would disagree.
    mat4ViewFromDir(cameraView, s.cameraEye, sv::sub(s.cameraTarget, s.cameraEye), 0.0f);
    devSetView(*dev, cameraView);
    s.sceneView = cameraView;
    const float grey[4] = {0.3f, 0.3f, 0.3f, 1}, red[4] = {1, 0, 0, 1};
    std::copy_n(grey, 4, s.sceneColour);
    std::copy_n(red, 4, s.sceneColour2);

    // The frame: the grey floor and the red box.
    devClearRgba(*dev, 0, 0, 0, 1);
    devClearDepth(*dev);
    devClearStencil(*dev);
    EffectBuffer& a = *compiled(EFFECT_SCRIPT_AMBIENT);
    builtinQuadParameters(a);
    devBufferSetViewProj(a, "VIEWPROJ");
    // The frame itself is drawn unreflected.
    devBufferSetMatrix(a, "REFLEC", sv::identity().m);
    devSetState(*dev, 9, 20);
    devSetState(*dev, 4, 5);
    for (auto [m, buffer, colour] : {std::tuple{floor, floorBuffer, grey}, std::tuple{b, boxBuffer, red}}) {
        devBufferSetMatrix(a, "WORLD", m->worldMatrix.m);
        devBufferSetVector4(a, "Ambient", colour);
        devSetDrawEffect(*dev, &a);
        devSetGeometry(*dev, buffer);
        devDrawBuffer(*dev);
        devSetDrawEffect(*dev, nullptr);
    }
    // The prepass comes before the draw in front of the plane, and there is no point in judging
    // the picture if it reports nothing done.
    ASSERT_TRUE(renderPlaneObjectsPrepass(&s));
    renderObjectsFrontOfPlane(&s, {0, -1, 0, 0}, dev->reflection, float(PICTURE), float(PICTURE));
    // Back to no reflection, so that the shared device does not carry the mirror into later tests.
    devSetReflectionPlane(*dev, sv::identity());
    const std::vector<uint8_t> image = picture();
    save(image, "mirror");
    for (DrawHookTable*& t : s.drawHookTables) t = nullptr;

    Mat4 viewProj;
    mat4Multiply(viewProj, dev->view, dev->projection);
    int32_t both = 0, either = 0, outside = 0;
    for (int32_t y = 0; y < PICTURE; ++y)
        for (int32_t x = 0; x < PICTURE; ++x) {
            const uint8_t* q = at(image, x, y);
            // The grey floor is about 77 in each channel and fails the first condition, so only
            // the box's colour passes.
            const bool isRed = q[0] > 150 && q[1] < 60 && q[2] < 60;
            Vec3 p, o, d;
            if (!planePoint(viewProj, x, y, &p)) {
                // Off the floor only the real box may be red.
                pixelRay(viewProj, x, y, PICTURE, PICTURE, &o, &d);
                outside += isRed && hitBox(box, o, d) < 0;
                continue;
            }
            pixelRay(viewProj, x, y, PICTURE, PICTURE, &o, &d);
            // For example, a ray falling with y = 0.3 leaves the floor with y = -0.3, climbing
            // towards the box.
            const bool expected = hitBox(box, p, {d.x, -d.y, d.z}) >= 0;
            both += expected && isRed;
            either += expected || isRed;
        }
    EXPECT_EQ(outside, 0);
    ASSERT_GT(either, 60);
    EXPECT_GE(double(both) / double(either), 0.9) << both << " of " << either;
}

// Blurs a surface that is black on the left and white on the right, then looks along its middle
// row for changed pixels. Some must change near the step, and none further off than the steps
// times their size.
TEST_F(LightPassesGl, TheReflectionBlurSpreadsAStepNoFurtherThanItsRings)
{
    SceneContext& s = *scene;
    std::array<DrawHookTable, 7> tables{};
    for (int32_t k = 0; k < 7; ++k) s.drawHookTables[k] = &tables[size_t(k)];
    MeshObject water;
    water.reflectionSteps[0] = 4;
    water.reflectionStepSizes[0] = 0.01f;
    s.worldObjects[0] = &water;
    s.worldCount = 1;
    s.reflectingObject = 0;
    s.waterEffect[0] = 1;
    s.waterDetailPair[0] = -6;
    s.waterDetailPair[1] = 50043;
    s.savedTarget = 13;
    // The reflection surface: black on the left half, white on the right.
    sceneSetRenderTarget(&s, 50043);
    const float w = float(devTargetWidth(*dev)), h = float(devTargetHeight(*dev));
    devClearRgba(*dev, 0, 0, 0, 1);
    for (auto [kind, value] : {std::pair{1, 0}, {12, 258}, {6, 0}}) devSetState(*dev, kind, value);
    devBindStage0(*dev, 0);
    // Covers only the right half; the left keeps the black of the clear.
    devQuad(*dev, 0.5f * w, 0, 0.5f * w, h, 0, 0, 1, 1, 1, 1, 1, 1);
    // Quads are gathered into batches, so the white half must be sent before the pass uses the
    // surface.
    devFlushBatches(*dev);
    renderDepthOfFieldPass(&s);
    // The value given to savedTarget, so the pass has gone back to the target that was in use.
    EXPECT_EQ(devOption(*dev, 74), 13);
    uint8_t* pixels = nullptr;
    int32_t pw = 0, ph = 0;
    devReadSecondary(*dev, 50043, &pixels, &pw, &ph);
    ASSERT_NE(pixels, nullptr);
    // Four steps of 0.01 of the width, plus one pixel for rounding: a width of 128 would give 5 +
    // 1 = 6.
    const int32_t edge = pw / 2, reach = int32_t(4 * 0.01f * float(pw)) + 1;
    int32_t spread = 0, beyond = 0;
    // The surface's own edges take samples wrapped around from the other side; the step is in the middle.
    for (int32_t x = reach + 1; x < pw - reach - 1; ++x) {
        const int32_t v = pixels[(size_t(ph / 2) * size_t(pw) + size_t(x)) * 4];
        // Left of the step a pixel began at 0 and right of it at 255, so a shift of up to 3 counts
        // as unchanged.
        const bool changed = x < edge ? v > 3 : v < 252;
        if (!changed) continue;
        if (std::abs(x - edge) <= reach) ++spread;
        else ++beyond;
    }
    std::free(pixels);
    for (DrawHookTable*& t : s.drawHookTables) t = nullptr;
    // The water object is a local and must not stay in the scene after it is gone.
    s.worldObjects[0] = nullptr;
    // Shows that the blur ran at all; an untouched surface would pass the check on distance.
    EXPECT_GT(spread, 2);
    EXPECT_EQ(beyond, 0) << reach;
}

}  // namespace
