// The skinned, sunlit and glass object draws on llvmpipe: a bent skinned bar drawn through the
// palette (2 bones) and through processor skinning (193 bones, two of them weighted) gives the same
// pixels; an added object in sunlight shows EFFECT_SCRIPT_BUMPWO_D_AMB's ambient and directional term
// worked out on the CPU, and with the sun test failing the ambient alone; a glass box shows its
// uniform environment on its front faces and, through them, on its back faces.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device_test_support.h"
#include "foundation/lists/linked_list.h"
#include "mesh/bsp/bsp_list.h"
#include "device/buffers/mesh_to_buffer.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/frame_drive.h"
#include "../passes_test_support.h"
#include "render/effects/builtin_effect_draw.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/sampler_binding.h"
#include "render/passes/flat_skinned_draw.h"
#include "render/passes/lights/lit_draw.h"
#include "render/passes/own_effect_draw.h"
#include "render/passes/lights/sunlit_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/builtin_effects.h"

namespace {

// The tests draw into a square viewport of this many pixels, with y up in the scene and down in
// the image. Pixel (x, y) has its centre at ((x + 0.5) / 32 - 1, 1 - (y + 0.5) / 32), so pixel
// (54, 18) samples about (0.70, 0.42).
constexpr int32_t SG_SIZE = 64;
const uint8_t SG_TEXEL[3] = {100, 60, 40};
// Multiplied by the texel this gives the ambient pixel the tests expect: 100 x 0.2, 60 x 0.3 and
// 40 x 0.1, that is (20, 18, 4). Each channel stays more than the tolerance of 2 away from black,
// so a missing draw is noticed in all three.
const float SG_AMBIENT[3] = {0.2f, 0.3f, 0.1f};
const float SG_SUN_COLOUR[3] = {0.3f, 0.2f, 0.1f};

// A test fills the scene record made in SetUp, then calls begin, one render function and end, and
// probes the returned image with near. Compiled effects are shared by the whole suite, while the
// device matrices and the light counter are saved and put back around each test, because the
// device outlives it.
class SunlitSkinnedGl : public GlDevice {
protected:
    // Returns the effect of a builtin slot, compiled on the first request and kept in the map for
    // later tests. The map owns it; a scene slot only borrows the pointer.
    static EffectBuffer* compiled(int32_t slot)
    {
        // A reference into the map: a slot not seen before starts as null, and assigning e below
        // fills the entry itself.
        EffectBuffer*& e = effects[slot];
        if (e == nullptr) {
            e = new EffectBuffer;
            devBufferAttach(*e, *dev);
            char* error = devBufferSetEffect(*e, builtinEffectText(slot));
            EXPECT_EQ(error, nullptr) << error;
            // The message is the caller's to free. On success it is null, which free accepts.
            std::free(error);
            const int32_t kind = BUILTIN_EFFECT_TABLE[slot].bindingKind;
            // A negative kind, or the untouched one, leaves the effect's samplers as its text set
            // them.
            if (kind >= 0 && kind != SAMPLER_KIND_UNTOUCHED) effectsBindCompiledKind(*e, kind);
            uniformTexture(*e, "Tex", 210, SG_TEXEL[0], SG_TEXEL[1], SG_TEXEL[2]);
            // (128, 128, 255) is the usual encoding of an unbent normal, about (0, 0, 1), so the
            // bump map leaves the lighting to the surface normal alone.
            uniformTexture(*e, "Bump", 211, 128, 128, 255);
        }
        return e;
    }
    // Fills texture n with one colour and binds it to the named parameter. As every texel is
    // equal, the sampled colour depends on neither coordinates nor filtering, and expected pixels
    // can be worked out by hand.
    static void uniformTexture(EffectBuffer& effect, const char* name, int32_t n, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {r, g, b, 255});
        devTextureSet(*dev, n, 4, 4, rgba.data(), 4, 4, 0);
        devBufferSetTexture(effect, name, n);
    }
    static void TearDownTestSuite()
    {
        // The effects are attached to the device, so they go before the base class's suite
        // teardown. Clearing the map keeps compiled from handing out deleted pointers.
        for (auto& [slot, e] : effects) devBufferDelete(e);
        effects.clear();
        GlDevice::TearDownTestSuite();
    }

    void SetUp() override
    {
        GlDevice::SetUp();
        kept = {dev->world, dev->view, dev->projection, dev->reflection};
        // With all four matrices identity, vertex positions are already clip coordinates, which is
        // what lets the tests name pixels directly.
        for (Mat4* m : {&dev->world, &dev->view, &dev->projection, &dev->reflection}) mat4Identity(*m);
        keptCounter = dev->lightCounter;
        dev->lightCounter = 8;
        scene = makeSceneRecord(*dev);
        scene->currentClone = -1;
        scene->zfarDistance = 1000;
        scene->lodDistance = -1;
        std::copy_n(SG_AMBIENT, 3, scene->sceneColour);
        // A sunlit object takes its ambient from sceneColour and others from sceneColour2. Equal
        // values make the expected ambient the same on both paths.
        std::copy_n(SG_AMBIENT, 3, scene->sceneColour2);
        std::copy_n(SG_SUN_COLOUR, 3, scene->dayLightColour);
    }
    void TearDown() override
    {
        scene.reset();
        // The indices follow the order in which SetUp filled the array: world, view, projection,
        // reflection.
        dev->world = kept[0];
        dev->view = kept[1];
        dev->projection = kept[2];
        dev->reflection = kept[3];
        dev->lightCounter = keptCounter;
        devViewportFull(*dev);
    }

    // Starts a picture on opaque black, so an undrawn pixel reads 0 and an additive draw shows
    // exactly what it added.
    void begin()
    {
        devSetViewport(*dev, 0, 0, SG_SIZE, SG_SIZE);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        devSetState(*dev, 4, 5);  // the frame's back-face culling
    }
    // Finishes the frame and copies the whole back buffer, four bytes a pixel, which may be larger
    // than the viewport. The width is remembered because at needs it to step from row to row, so
    // call end before at or near.
    std::vector<uint8_t> end()
    {
        devFrameEndFlush(*dev);
        int32_t w = 0, h = 0;
        uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
        width = w;
        std::vector<uint8_t> image(pixels, pixels + size_t(w) * size_t(h) * 4);
        std::free(pixels);
        return image;
    }
    const uint8_t* at(const std::vector<uint8_t>& image, int32_t x, int32_t y) const
    {
        return &image[(size_t(y) * size_t(width) + size_t(x)) * 4];
    }
    ::testing::AssertionResult near(const std::vector<uint8_t>& image, int32_t x, int32_t y,
                                    const double expected[3]) const
    {
        // Compares red, green and blue only; a difference of up to 2 levels is allowed for
        // rounding in the shader and the target.
        const uint8_t* p = at(image, x, y);
        for (int c = 0; c < 3; ++c)
            if (std::fabs(p[c] - expected[c]) > 2.0)
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << "; expected " << expected[0]
                                                     << ", " << expected[1] << ", " << expected[2];
        return ::testing::AssertionSuccess();
    }

    static std::map<int32_t, EffectBuffer*> effects;
    std::array<Mat4, 4> kept;
    int32_t keptCounter = 0;
    SceneRecord scene;
    int32_t width = 0;
};

std::map<int32_t, EffectBuffer*> SunlitSkinnedGl::effects;

// A tree of `count` bones: root 0 with children, then children of bone 1; bone 1 lifted by 0.4.
struct GlBoneTree {
    // Needs a count of at least 2, since bone 1 is always moved. With 193 bones, 1 to 127 hang
    // from the root and 128 to 192 from bone 1.
    explicit GlBoneTree(int32_t count)
    {
        boneTreeInit(&tree);
        for (int32_t i = 0; i < count; ++i) {
            // Each node has its own allocation, so the parent and child pointers stay valid while
            // the vector grows.
            bones.push_back(std::make_unique<BoneNode>());
            BoneNode* parent = i == 0 ? nullptr : i < 128 ? bones[0].get() : bones[1].get();
            boneNodeInit(bones[i].get(), parent, i);
            if (parent != nullptr) parent->children[parent->childCount++] = bones[i].get();
        }
        tree.root = bones[0].get();
        matrices.resize(size_t(count));
        for (Mat4& m : matrices) mat4Identity(m);
        matrices[1].m[13] = 0.4f;
        // The tree borrows this storage, so the matrices must not be resized afterwards and the
        // struct must outlive each draw that uses the tree.
        tree.matrices = matrices.data();
        tree.matrixCount = count;
        tree.enabled = 1;
    }
    BoneTree tree;
    std::vector<std::unique_ptr<BoneNode>> bones;
    std::vector<Mat4> matrices;
};

// A bar of three columns (x -0.8, 0, 0.8) and two rows (y -0.2, 0.2): the left column on bone 0,
// the middle half and half, the right on bone 1.
constexpr float BAR_X[3] = {-0.8f, 0.0f, 0.8f};
constexpr float BAR_Y[2] = {-0.2f, 0.2f};
// Bone 1 gets the rest of the weight, so its lift of 0.4 raises the columns by 0, 0.2 and 0.4, and
// the bar's upper edge runs through y 0.2, 0.4 and 0.6.
constexpr float BAR_WEIGHT[3] = {1.0f, 0.5f, 0.0f};  // of bone 0

// Writes the same bar twice: into the device buffer, which the palette path reads, and into the
// mesh vertices, from which processor skinning works. The two must agree or the paths would draw
// different shapes. The object borrows the vector's storage.
void buildBar(RenderDevice& d, EffectBuffer& bar, MeshObject& o, std::vector<MeshVertex>& vertices)
{
    devBufferAttach(bar, d);
    // The layout follows the vertex format of the effect that draws the bar, so the blend bones
    // and weights land where it reads them.
    bar.formatFlags = builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_BUMP2_AMB].vertexFormat);
    devBufferAllocEx(bar, 6, 12, 0);
    vertices.assign(6, MeshVertex{});
    const float normal[3] = {0, 0, -1};
    devBufferMap(bar);
    for (int32_t v = 0; v < 6; ++v) {
        // Vertices run along the lower row first: vertex 4 is column 1, row 1, at (0, 0.2).
        const int32_t column = v % 3, row = v / 3;
        const float w = BAR_WEIGHT[column];
        devBufferSetPosition(bar, v, BAR_X[column], BAR_Y[row], 0.5f);
        devBufferSetNormal(bar, v, normal);
        devBufferSetUv(bar, v, 0.5f * float(column), float(row));
        devBufferSetBlendBone(bar, v, 0, 0);
        devBufferSetBlendBone(bar, v, 1, 1);
        devBufferSetBlendWeight(bar, v, 0, w);
        devBufferSetBlendWeight(bar, v, 1, 1.0f - w);
        MeshVertex& m = vertices[size_t(v)];
        m.position = {BAR_X[column], BAR_Y[row], 0.5f};
        m.normal = {0, 0, -1};
        m.blendIndices[0] = 0;
        m.blendIndices[1] = 1;
        // The mesh vertex carries the weight of its first bone in colour.x, matching weight 0 in
        // the buffer.
        m.colour.x = w;
    }
    devBufferUnmap(bar);
    devBufferMapIndices(bar);
    // All four triangles run clockwise as seen with y up, so culling treats them alike.
    devBufferSetTriangle(bar, 0, 0, 3, 1);
    devBufferSetTriangle(bar, 1, 1, 3, 4);
    devBufferSetTriangle(bar, 2, 1, 4, 2);
    devBufferSetTriangle(bar, 3, 2, 4, 5);
    devBufferUnmapIndices(bar);
    o.vertices = vertices.data();
    o.vertexCount = 6;
}

TEST_F(SunlitSkinnedGl, ProcessorSkinningPastTheLimitDrawsAsThePalette)
{
    scene->builtinEffects[EFFECT_SCRIPT_BUMP2_AMB] = compiled(EFFECT_SCRIPT_BUMP2_AMB);
    scene->cloneCullMode = 3;
    scene->lightPassMode = 0;  // the ambient draw only
    MeshObject object;
    std::vector<MeshVertex> vertices;
    EffectBuffer bar;
    buildBar(*dev, bar, object, vertices);
    scene->worldObjects[0] = &object;
    scene->worldBuffers[0] = &bar;
    scene->worldCount = 1;
    std::vector<uint8_t> images[2];
    // 193 is the first count past the palette's limit of 192. The bar is weighted to bones 0 and 1
    // only, so the extra bones change the path taken and not the shape.
    const int32_t counts[2] = {2, 193};  // the palette first: processor skinning rewrites the buffer
    for (int32_t k = 0; k < 2; ++k) {
        GlBoneTree tree(counts[k]);
        scene->worldBoneTrees[0] = &tree.tree;
        begin();
        renderSkinnedObject(scene.get(), -1, 0, -1, {0, 0, 0}, LIT_DRAW, 2, scene.get());
        images[k] = end();
        // The tree dies at the end of this pass of the loop, so the scene must not keep its
        // address.
        scene->worldBoneTrees[0] = nullptr;
    }
    // The right end is lifted: lit above the left end's top, which stays dark there.
    const double lit[3] = {SG_TEXEL[0] * SG_AMBIENT[0], SG_TEXEL[1] * SG_AMBIENT[1], SG_TEXEL[2] * SG_AMBIENT[2]};
    const double black[3] = {0, 0, 0};
    for (const std::vector<uint8_t>& image : images) {
        // At x 0.7 the lift is about 0.375, so the bar covers y 0.175 to 0.575 and includes 0.42.
        // At x -0.73 its top is only about 0.22. These probes are needed because two blank images
        // would also match each other.
        EXPECT_TRUE(near(image, 54, 18, lit));    // x 0.7, y 0.42
        EXPECT_TRUE(near(image, 8, 18, black));   // x -0.73, y 0.42
        EXPECT_TRUE(near(image, 8, 32, lit));     // x -0.73, y 0
    }
    int32_t differing = 0;
    // Compares every byte of both back buffers, alpha included, with the same tolerance of 2.
    for (size_t i = 0; i < images[0].size(); ++i)
        if (std::abs(int(images[0][i]) - int(images[1][i])) > 2) ++differing;
    EXPECT_EQ(differing, 0);
    // The vertices belong to the local vector, which is destroyed before the object, so the object
    // lets go of them first.
    object.vertices = nullptr;
    devBufferFree(bar);
}

// The quad faces the viewer (normal (0, 0, -1)); the sun shines along (0, -0.6, 0.8), so the
// direction towards it makes a cosine of 0.8 with the normal.
TEST_F(SunlitSkinnedGl, SunlitAddedObjectShowsAmbientAndDirectionalTerm)
{
    // The view and the reflection come from the frame's broadcasts, not from these draws.
    for (int32_t k : {EFFECT_SCRIPT_BUMPWO_D_AMB, EFFECT_SCRIPT_AMBIENT}) {
        EffectBuffer* e = scene->builtinEffects[k] = compiled(k);
        devBufferSetViewProj(*e, "VIEWPROJ");
        devBufferSetMatrix(*e, "REFLEC", dev->reflection.m);
    }
    scene->sunDirection = {0, -0.6f, 0.8f};
    EffectBuffer quad;
    ASSERT_TRUE(builtinQuadBuild(*dev, quad, BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_BUMPWO_D_AMB].vertexFormat));
    MeshObject object;
    // With no holder below it, the object needs this flag to receive the sun; without it the
    // own-effect draw would be taken.
    object.renderFlags1 = 2;
    object.worldUnder = -1;
    scene->addedObjects[0] = &object;
    scene->addedBuffers[0] = &quad;
    scene->addedCount = 1;
    scene->lightPassMode = -1;
    // Without sun-test data the entry never chooses the sunlit draw.
    scene->sunTestDataPresent = 1;

    begin();
    renderAddedObjectWithSun(scene.get(), 0, scene.get());
    const std::vector<uint8_t> sunlit = end();
    // The entry sets this mark when the sun test passes, which shows the path taken apart from the
    // pixels.
    EXPECT_EQ(object.drawnSkinned, 1);

    // The sun test fails against an occluder set that holds nothing: the own-effect draw.
    BspList occluders;
    BspNode outside{};
    outside.kind = BSP_LEAF_OUTSIDE;
    listAppend(occluders.trees, &outside);
    scene->sunOccluders = &occluders;
    scene->worldCount = 1;
    begin();
    renderAddedObjectWithSun(scene.get(), 0, scene.get());
    const std::vector<uint8_t> shaded = end();
    // The occluder list and its leaf are locals, so the scene drops the pointer before the list's
    // nodes are freed.
    scene->sunOccluders = nullptr;
    listFreeAllNodes(occluders.trees);

    double withSun[3], ambientOnly[3];
    for (int c = 0; c < 3; ++c) {
        // The sun colour counts twice, times the cosine 0.8. Red gives 0.2 + 0.3 x 1.6 = 0.68, so
        // 68 in sunlight against 20 in shade; green gives 37.2 against 18 and blue 10.4 against 4.
        const double light = SG_AMBIENT[c] + SG_SUN_COLOUR[c] * 2.0 * 0.8;
        withSun[c] = std::min(SG_TEXEL[c] / 255.0 * light, 1.0) * 255.0;
        ambientOnly[c] = SG_TEXEL[c] * SG_AMBIENT[c];
    }
    // Both normal and light direction are constant over the quad, so points far apart must show
    // the same colour.
    for (const auto& p : {std::array<int32_t, 2>{5, 5}, {32, 32}, {58, 40}}) {
        EXPECT_TRUE(near(sunlit, p[0], p[1], withSun));
        EXPECT_TRUE(near(shaded, p[0], p[1], ambientOnly));
    }
    devBufferFree(quad);
}

// The glass object's own effect: its environment texture on stage 0, scaled by 0.4 and added to the
// target.
constexpr const char GLASS_SCRIPT[] = R"([VERTEXFORMAT]
XYZ NORMAL TEX0
[DEFINES]
TEXTURE Env;
MATRIX WORLD;
MATRIX VIEWPROJ;
PSCONST part=0.4,0.4,0.4,1.0;
[TECHNIQUE] Model3
[PASS0]
[POSITION]
tmp = iPos *4 WORLD;
oPos = tmp *4 VIEWPROJ;
[MAPPING0]
oTexture0.xy = iTexture0.xy;
[SHADER]
map = coord(Tex0);
map.xy = frac(map.xy);
Out = sample(0,map.xy);
Out.rgb = Out.rgb * part.rgb;
[RENDER_STATE]
Blend True
SrcBlend One
DstBlend One
ZBuffer True
ZBufferWrite False
Texture[0] Env
TextureCoordinate[0] TexCoo0
[END]
)";

TEST_F(SunlitSkinnedGl, GlassBoxShowsTheEnvironmentOnFrontAndBackFaces)
{
    // viewMatrix is a global outside the device, which TearDown does not restore, so this test
    // saves it and puts it back itself.
    const Mat4 keptView = viewMatrix;
    mat4Identity(viewMatrix);
    MeshObject* box = meshObjectInit(new MeshObject);
    meshBuildCube(box, 0.8f, 0.8f, 0.8f);
    EffectBuffer* buffer =
        devBuildMeshBuffer(*dev, box, builtinQuadFormatFlags(BUILTIN_EFFECT_TABLE[EFFECT_SCRIPT_AMBIENT].vertexFormat));
    ASSERT_NE(buffer, nullptr);
    // The script blends One with One and writes no depth, so the faces drawn first do not hide
    // those drawn second, and their order does not change the sum.
    char* error = devBufferSetEffect(*buffer, GLASS_SCRIPT);
    EXPECT_EQ(error, nullptr) << error;
    std::free(error);
    const uint8_t environment[3] = {100, 150, 50};
    uniformTexture(*buffer, "Env", 212, environment[0], environment[1], environment[2]);
    box->renderFlags0 = 4;  // glass
    box->worldUnder = -1;
    mat4Identity(box->worldMatrix);
    box->worldMatrix.m[14] = 0.5f;
    scene->addedObjects[0] = box;
    scene->addedBuffers[0] = buffer;
    scene->addedCount = 1;
    scene->enviroTexture = 212;
    scene->cameraEye = {0, 0, -5};

    begin();
    // The position argument repeats the translation in the world matrix, so both place the box at
    // z 0.5.
    renderObjectOwnEffect(scene.get(), 0, {0, 0, 0.5f}, box->worldMatrix, dev->reflection, -1, 0, 0, scene.get());
    const std::vector<uint8_t> image = end();
    // Both faces add their part: the back one seen through the front one.
    double inside[3], black[3] = {0, 0, 0};
    // Each face is rounded to a whole level when it is blended, hence the rounding before
    // doubling: 40, 60 and 20 a face, (80, 120, 40) together. One face alone would miss by far
    // more than the tolerance.
    for (int c = 0; c < 3; ++c) inside[c] = 2.0 * std::floor(environment[c] * 0.4 + 0.5);
    EXPECT_TRUE(near(image, 32, 32, inside));
    EXPECT_TRUE(near(image, 22, 40, inside));
    EXPECT_TRUE(near(image, 5, 5, black));
    // This buffer came from the heap and is deleted whole, unlike the local buffers of the other
    // tests, whose contents alone are freed.
    devBufferDelete(buffer);
    meshDelete(box);
    viewMatrix = keptView;
}

}  // namespace
