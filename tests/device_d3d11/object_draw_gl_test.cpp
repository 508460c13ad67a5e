// The object draw on the CPU rasteriser (by each back end): the device effect chosen for geometry
// without an effect of its own, one input layout per vertex format, and the admission rules,
// checked by reading the back buffer.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/effects/compiled_effect.h"
#include "device/lights/light_slots.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/draw/object_draw.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/buffers/vertex_formats.h"
#include "pixel_device.h"
#include "effect_kit_texts.h"
#include "device/lights/device_lights.h"
#include "device/buffers/mesh_buffers.h"
#include "foundation/maths/mat4.h"
#include "mesh_fixtures.h"

namespace {

class ObjectDraw : public PixelDevice {
protected:
    void SetUp() override {
        PixelDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        // Depth tested and written, stencil off, default blend: not every back end starts so.
        devSetState(*dev, 9, 20);
        devSetState(*dev, 6, 0);
        devViewportFull(*dev);
        devClearRgba(*dev, 0, 0, 0, 1);
        devClearDepth(*dev);
        // The row as the device compiled it from its script (again where a test before released it).
        devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[ROW_DIFFUSE]);
        std::vector<uint8_t> grey(16 * 4, 128);
        devTextureSet(*dev, 40, 4, 4, grey.data(), 4, 4, 0);
        devBindStage0(*dev, 40);
        mat4InitIdentity(dev->world);
        mat4InitIdentity(dev->view);
        mat4InitIdentity(dev->projection);
    }
    void TearDown() override {
        kitVertexInput = nullptr;
        for (EffectBuffer* row : rows) {
            devBufferFree(*row);
            constructEffectBuffer(row);
        }
        for (LightSlot& l : dev->lights) lightSlotReset(l);
        dev->lightingEnabled = 0;
        dev->keepStates = 0;
        devSetState(*dev, 24, 88);  // stencil method back to 0
        devSetState(*dev, 9, 20);   // depth writes on, stencil off, default blend
        devSetState(*dev, 4, 5);
        devSetGeometry(*dev, nullptr);
        devSetDrawEffect(*dev, nullptr);
        for (EffectBuffer& b : buffers) devBufferFree(b);
        devBufferFree(dev->effectTable.buffers[ROW_DIFFUSE]);
        constructEffectBuffer(&dev->effectTable.buffers[ROW_DIFFUSE]);
        devBindStage0(*dev, 0);
        devTextureRelease(*dev, 40);
        PixelDevice::TearDown();
    }

    // A quad in clip space (as the kit's) with the given format flags, colour (r, g, b).
    // At depth z, facing the viewer (normal (0, 0, -1) where the format has normals).
    EffectBuffer& quad(int32_t flags, float x0, float y0, float x1, float y1, float r, float g, float b,
                       float z = 0.5f) {
        EffectBuffer& q = buffers.emplace_back();
        q.formatFlags = flags;
        devBufferAttach(q, *dev);
        devBufferAllocEx(q, 4, 6, flags & FORMAT_KEYS ? 1 : 0);
        devBufferMap(q);
        const float corners[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
        const float normal[3] = {0, 0, -1};
        for (int32_t v = 0; v < 4; ++v) {
            devBufferSetPosition(q, v, corners[v][0], corners[v][1], z);
            devBufferSetNormal(q, v, normal);
            devBufferSetColour(q, v, r, g, b);
            devBufferSetUv(q, v, corners[v][2], corners[v][3]);
            devBufferSetUv1(q, v, 0, 0);
        }
        devBufferUnmap(q);
        devBufferMapIndices(q);
        devBufferSetTriangle(q, 0, 0, 1, 2);
        devBufferSetTriangle(q, 1, 0, 2, 3);
        devBufferUnmapIndices(q);
        return q;
    }
    std::vector<uint8_t> read() {
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        std::vector<uint8_t> out(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
        return out;
    }
    ::testing::AssertionResult pixel(const std::vector<uint8_t>& image, int32_t x, int32_t y, int r, int g,
                                     int b) const {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        const int expected[3] = {r, g, b};
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - expected[c]) > 2)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << int(p[0]) << ", "
                                                     << int(p[1]) << ", " << int(p[2]) << ")";
        return ::testing::AssertionSuccess();
    }

    // Compiles a device row from the kit's HLSL: vertex constants (kind 1 matrix, 2 vector), pixel
    // textures in register order, the vertex input members and the two bodies.
    EffectBuffer& row(const char* name, std::initializer_list<std::pair<const char*, int32_t>> constants,
                      std::initializer_list<const char*> textures, const char* input, const char* vertexBody,
                      const char* pixelBody) {
        EffectBuffer& r = *devEffectRow(*dev, name);
        devBufferAttach(r, *dev);
        KitTranslator t = kitTranslator();
        for (const auto& c : constants) kitVertexConstant(*t, c.first, c.second);
        int32_t slot = 0;
        for (const char* texture : textures) kitTexture(*t, slot++, texture);
        kitVertexInput = input;
        EXPECT_EQ(kitAttachEffect(r, std::move(t), vertexBody, pixelBody), 0) << name;
        kitVertexInput = nullptr;
        rows.push_back(&r);
        return r;
    }
    void light(int32_t slot, Vec3 p, float r, float g, float b) {
        LightSlot& l = dev->lights[slot];
        l.inUse = 1;
        l.position = p;
        l.colour[0] = r;
        l.colour[1] = g;
        l.colour[2] = b;
        l.directional = 0;
    }

    std::deque<EffectBuffer> buffers;
    std::vector<EffectBuffer*> rows;
    int32_t width = 0, height = 0;
};


// The eight-light vertex lighting of the vertex-lit rows, with eight LIGHTi and COULi constants.
std::string tnlVertexBody() {
    std::string body =
        "float4 tPos = mul(float4(i.v0.xyz, 1.0), WORLD);\nfloat3 tN = mul(i.v3, (float3x3)WORLD);\n"
        "float4 lighted = float4(0.0, 0.0, 0.0, 0.0);\n";
    for (int k = 1; k <= 8; ++k) {
        const std::string n = std::to_string(k);
        body += "lighted += max(COUL" + n + " * dot(normalize(LIGHT" + n + ".xyz - tPos.xyz), tN), 0.0);\n";
    }
    return body + "o.p0 = mul(tPos, VIEWPROJ);\no.v0 = max(lighted, AMBIENT);\no.t0 = float4(i.v7, 0.0, 0.0);";
}

std::vector<std::pair<const char*, int32_t>> tnlConstants() {
    std::vector<std::pair<const char*, int32_t>> c = {{"WORLD", 1}, {"VIEWPROJ", 1}, {"AMBIENT", 2}};
    static const char* names[] = {"LIGHT1", "LIGHT2", "LIGHT3", "LIGHT4", "LIGHT5", "LIGHT6", "LIGHT7", "LIGHT8",
                                  "COUL1",  "COUL2",  "COUL3",  "COUL4",  "COUL5",  "COUL6",  "COUL7",  "COUL8"};
    for (const char* n : names) c.push_back({n, 2});
    return c;
}

TEST_F(ObjectDraw, AFormatThreeObjectWithoutEffectDrawsWithDiffuseAndItsWorld) {
    EffectBuffer& q = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, -0.5f, 0.5f, 1, 0.5f, 1);
    ASSERT_EQ(q.formatCode, 3);
    // World: one clip unit right; view x projection: halved in y.
    dev->world.m[12] = 1;
    dev->projection.m[5] = 0.5f;  // y 1..0.5 becomes 0.5..0.25: rows 60..90
    devSetGeometry(*dev, &q);
    devDrawBuffer(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 160 + 20, 75, 128, 64, 128));  // texture x colour (0.5 stores 127)
    EXPECT_TRUE(pixel(image, 20, 20, 0, 0, 0));
    EXPECT_TRUE(pixel(image, 160 + 20, 20, 0, 0, 0));
}

TEST_F(ObjectDraw, OneEffectDrawsAFormatThreeAndThenAFormatFourBuffer) {
    EffectBuffer& three = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, -0.5f, 0.5f, 1, 1, 1);
    EffectBuffer& four = quad(FORMAT_COLOUR | FORMAT_UV | 0x40, 0, 1, 0.5f, 0.5f, 1, 1, 1);
    ASSERT_EQ(four.formatCode, 4);
    ASSERT_NE(three.stride, four.stride);
    EffectBuffer& row = dev->effectTable.buffers[ROW_DIFFUSE];
    devBufferSetWorld(row, "WORLD");  // an override draws with the constants its caller set
    devBufferSetViewProj(row, "VIEWPROJ");
    devBufferSetTexture(row, "Tex", 40);
    devSetDrawEffect(*dev, &row);
    devSetGeometry(*dev, &three);
    devDrawBuffer(*dev);
    devSetGeometry(*dev, &four);
    devDrawBuffer(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 40, 30, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 200, 30, 128, 128, 128));
    EXPECT_TRUE(pixel(image, 200, 100, 0, 0, 0));
}

TEST_F(ObjectDraw, AdmissionCountsRefusedDrawsAndDrawsNothingWithoutAnEffect) {
    EffectBuffer& lit = quad(FORMAT_NORMAL | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    ASSERT_EQ(lit.formatCode, 5);
    dev->lightingEnabled = 0;
    const int32_t calls = dev->drawCalls, vertices = dev->drawnVertices;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);  // vertex lighting off: counted, nothing drawn
    EXPECT_EQ(dev->drawCalls, calls + 1);
    EXPECT_EQ(dev->drawnVertices, vertices + 4);

    EffectBuffer& plain = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    dev->drawingEnabled = 0;
    devSetGeometry(*dev, &plain);
    devDrawBuffer(*dev);
    dev->drawingEnabled = 1;
    EXPECT_EQ(dev->drawCalls, calls + 1);
    devSetGeometry(*dev, nullptr);
    devDrawBuffer(*dev);
    EXPECT_EQ(dev->drawCalls, calls + 1);
    const uint8_t black[4] = {0, 0, 0, 255};
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(allPixels(image.data(), width, height, black));
}

// The four floats of a vertex constant of the row's effect.
std::vector<float> constant(EffectBuffer& row, const char* name) {
    const EffectParam* p = devFxFindParam(row.compiledEffect, name);
    if (!p || !p->desc) return {};
    const float* v = row.compiledEffect->vertexConstants + p->desc->offset;
    return {v[0], v[1], v[2], v[3]};
}

TEST_F(ObjectDraw, VertexLitGeometryTakesTheNearestLightsInSlotOrder) {
    EffectBuffer& row = *devEffectRow(*dev, "TNL");  // compiled from its script by the first draw

    EffectBuffer& lit = quad(FORMAT_NORMAL | FORMAT_UV, -1, 1, 1, -1, 1, 1, 1);
    mat4InitIdentity(dev->objectMatrix);
    dev->objectMatrix.m[12] = 10;
    auto place = [&](int32_t slot, Vec3 p, float red, bool directional) {
        LightSlot& l = dev->lights[slot];
        l.inUse = 1;
        l.position = p;
        l.colour[0] = red;
        l.colour[1] = l.colour[2] = 0;
        l.directional = directional;
    };
    place(2, {15, 0, 0}, 0.2f, false);   // distance 5
    place(5, {11, 0, 0}, 0.5f, false);   // distance 1
    place(9, {10, 5, 0}, 0.9f, false);   // distance 5, after slot 2
    place(12, {0, 0, 1}, 0.7f, true);    // directional: distance |position| = 1, after slot 5
    dev->lightingEnabled = 1;
    dev->specularEnabled = 0;
    dev->alphaTestEnabled = 0;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);

    EXPECT_EQ(constant(row, "LIGHT1"), (std::vector<float>{11, 0, 0, 0}));
    EXPECT_EQ(constant(row, "LIGHT2"), (std::vector<float>{10, 0, -100, 0}));  // o - 100 x direction
    EXPECT_EQ(constant(row, "LIGHT3"), (std::vector<float>{15, 0, 0, 0}));
    EXPECT_EQ(constant(row, "LIGHT4"), (std::vector<float>{10, 5, 0, 0}));
    EXPECT_EQ(constant(row, "COUL2"), (std::vector<float>{0.7f, 0, 0, 1}));
    EXPECT_EQ(constant(row, "LIGHT5"), (std::vector<float>{10, 0, 0, 0}));  // unused: at the object
    EXPECT_EQ(constant(row, "COUL8"), (std::vector<float>{0, 0, 0, 0}));

    // Only the first 64 in-use slots take part: a nearer 65th is left out.
    for (int32_t i = 0; i < 64; ++i) place(100 + i, {10, 50.0f + float(i), 0}, 0.1f, false);
    for (int32_t slot : {2, 5, 9, 12}) dev->lights[slot].inUse = 0;
    place(200, {10, 0.5f, 0}, 1.0f, false);
    devDrawBuffer(*dev);
    EXPECT_EQ(constant(row, "LIGHT1"), (std::vector<float>{10, 50, 0, 0}));
    for (int32_t i = 0; i < 64; ++i) lightSlotReset(dev->lights[100 + i]);
    for (int32_t slot : {2, 5, 9, 12, 200}) lightSlotReset(dev->lights[slot]);
    dev->lightingEnabled = 0;
    devBufferFree(row);
    constructEffectBuffer(&row);
}

TEST_F(ObjectDraw, TwoPointLightsLightAVertexLitObjectAsTheLightingFormulaSays) {
    const std::string body = tnlVertexBody();
    EffectBuffer& tnl = *devEffectRow(*dev, "TNL");
    devBufferAttach(tnl, *dev);
    KitTranslator t = kitTranslator();
    for (const auto& c : tnlConstants()) kitVertexConstant(*t, c.first, c.second);
    kitTexture(*t, 0, "Tex");
    kitVertexInput = NORMAL_INPUT;
    ASSERT_EQ(kitAttachEffect(tnl, std::move(t), body.c_str(), "o.Out = Tex.Sample(smp, i.t0.xy);\no.Out.rgb *= i.v0.rgb;"),
              0);
    kitVertexInput = nullptr;
    rows.push_back(&tnl);

    EffectBuffer& lit = quad(FORMAT_NORMAL | FORMAT_UV, -0.5f, 0.5f, 0.5f, -0.5f, 1, 1, 1);
    ASSERT_EQ(lit.formatCode, 5);
    mat4InitIdentity(dev->objectMatrix);
    light(3, {-0.5f, 0.5f, -0.5f}, 1.0f, 0, 0);  // red, straight above vertex 0
    light(7, {0.5f, -0.5f, -1.0f}, 0, 0.9f, 0);  // green, straight above vertex 2
    devSetAmbient(*dev, 0.2f, 0.2f, 0.2f);        // blue: ambient only
    dev->lightingEnabled = 1;
    dev->specularEnabled = 0;
    devSetGeometry(*dev, &lit);
    devDrawBuffer(*dev);

    // The centre lies on the edge from vertex 0 to vertex 2: the mean of their lighting.
    auto lambert = [](Vec3 l, Vec3 p) {
        Vec3 u{l.x - p.x, l.y - p.y, l.z - p.z};
        vec3Normalize(u);
        return std::max(-u.z, 0.0f);  // normal (0, 0, -1)
    };
    const Vec3 v0{-0.5f, 0.5f, 0.5f}, v2{0.5f, -0.5f, 0.5f};
    const float red = (std::max(lambert({-0.5f, 0.5f, -0.5f}, v0), 0.2f) +
                       std::max(lambert({-0.5f, 0.5f, -0.5f}, v2), 0.2f)) / 2;
    const float green = (std::max(0.9f * lambert({0.5f, -0.5f, -1.0f}, v0), 0.2f) +
                         std::max(0.9f * lambert({0.5f, -0.5f, -1.0f}, v2), 0.2f)) / 2;
    auto times = [](float c) { return int(std::lround(128.0f * c)); };  // the grey texture is 128
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 160, 120, times(red), times(green), times(0.2f)));
    EXPECT_TRUE(pixel(image, 40, 120, 0, 0, 0));
    devSetAmbient(*dev, 0, 0, 0);
}

TEST_F(ObjectDraw, AMorphBufferAtInterpolantOneHalfLiesHalfwayBetweenItsStreams) {
    row("TNL MORPH", {{"WORLD", 1}, {"VIEWPROJ", 1}, {"Interpolant", 2}}, {},
        "float4 v0 : POSITION0;\nfloat3 v3 : NORMAL0;\nfloat2 v7 : TEXCOORD0;\n"
        "float4 v1 : POSITION1;\nfloat3 v4 : NORMAL1;\nfloat2 v8 : TEXCOORD1;\n",
        "float4 p = lerp(float4(i.v0.xyz, 1.0), float4(i.v1.xyz, 1.0), Interpolant.x);\n"
        "o.p0 = mul(mul(p, WORLD), VIEWPROJ);\no.v0 = float4(1.0, 1.0, 1.0, 1.0);\no.t0 = float4(i.v7, 0.0, 0.0);",
        "o.Out = i.v0;");
    EffectBuffer& morph = quad(FORMAT_NORMAL | FORMAT_UV | FORMAT_KEYS, -1, 0.5f, -0.5f, -0.5f, 1, 1, 1);
    ASSERT_EQ(morph.formatCode, 5);
    ASSERT_EQ(morph.keyCount, 1);
    devBufferMapKey(morph, 0);  // the key: the same quad one clip unit to the right
    const float corners[4][2] = {{0, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0, -0.5f}};
    for (int32_t v = 0; v < 4; ++v) devBufferSetPosition(morph, v, corners[v][0], corners[v][1], 0.5f);
    devBufferUnmapKey(morph);
    morph.interpolant = 0.5f;
    dev->lightingEnabled = 1;
    dev->specularEnabled = 0;
    devSetGeometry(*dev, &morph);
    devDrawBuffer(*dev);
    const std::vector<uint8_t> image = read();
    EXPECT_TRUE(pixel(image, 120, 120, 255, 255, 255));  // x -0.5 .. 0
    EXPECT_TRUE(pixel(image, 40, 120, 0, 0, 0));         // the base stream's place
    EXPECT_TRUE(pixel(image, 200, 120, 0, 0, 0));        // the key's place
}

// The stencil count a two-sided volume leaves where the scene lies at depth `scene`, with its front
// cap at nearCap and its back cap at farCap (the sides are edge-on): the front cap adds 1 and the back
// cap takes 1 away where its depth test (LESS_EQUAL) passes, or with the depth-fail method where it
// fails; a cap outside 0..1 is clipped away. Whether the 8-bit count is not zero.
bool volumeMarks(bool depthFail, float nearCap, float farCap, float scene) {
    int count = 0;
    for (const auto& [z, step] : {std::pair{nearCap, 1}, std::pair{farCap, -1}})
        if (z >= 0 && z <= 1 && (z <= scene) != depthFail) count += step;
    return (count & 0xFF) != 0;
}

TEST_F(ObjectDraw, ABoxShadowVolumeMarksTheStencilByTheCountOfItsMethod) {
    // Extrudes away from Light by VAR.x where the face turns from it, as the simple stencil rows do.
    row("STENCIL SIMPLE", {{"Light", 2}, {"VAR", 2}, {"VIEWPROJ", 1}, {"WORLD", 1}}, {}, NORMAL_INPUT,
        "float4 tmp = mul(float4(i.v0.xyz, 1.0), WORLD);\nfloat3 N = mul(i.v3, (float3x3)WORLD);\n"
        "float3 u = normalize(tmp.xyz - Light.xyz);\nfloat s = dot(u, N) < VAR.y ? 1.0 : 0.0;\n"
        "s = s * i.v7.x * VAR.x;\no.p0 = mul(float4(tmp.xyz + s * u, 1.0), VIEWPROJ);\n"
        "o.v0 = float4(1.0, 1.0, 1.0, 1.0);\no.t0 = float4(0.0, 0.0, 0.0, 0.0);",
        "o.Out = i.v0;");
    // Depth-written quads: at 0.5 on the left, at 0.2 top right, at 0.8 bottom right; the band between
    // them on the right has nothing (depth 1).
    EffectBuffer* scene[] = {&quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, 0, -1, 1, 1, 1, 0.5f),
                             &quad(FORMAT_COLOUR | FORMAT_UV, 0, 1, 1, 0.25f, 1, 1, 1, 0.2f),
                             &quad(FORMAT_COLOUR | FORMAT_UV, 0, -0.25f, 1, -1, 1, 1, 1, 0.8f)};
    EffectBuffer& marker = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, 1, -1, 1, 0, 0, 0.0f);
    light(2, {0, 0, -10}, 1, 1, 1);
    // The box x, y -0.5 .. 0.5, its sides wound clockwise seen from outside; whole, and through the
    // near plane (its front cap clipped away, where only the depth-fail count stays right).
    const int sides[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<int32_t> indices;
    for (const auto& f : sides) indices.insert(indices.end(), {f[0], f[1], f[2], f[0], f[2], f[3]});
    struct Case {
        int32_t method;  // kind 24: 76 sets option 70 to 1 (depth fail), 77 to 2 (depth pass)
        float nearCap, farCap;
    };
    for (const Case& c : {Case{76, 0.4f, 0.6f}, Case{77, 0.4f, 0.6f}, Case{76, -0.2f, 0.6f}, Case{77, -0.2f, 0.6f}}) {
        SCOPED_TRACE(::testing::Message() << "method " << c.method << ", caps " << c.nearCap << " .. " << c.farCap);
        devSetState(*dev, 9, 20);  // the volume left depth writes off
        devClearAll(*dev);
        for (EffectBuffer* q : scene) {
            devSetGeometry(*dev, q);
            devDrawBuffer(*dev);
        }
        std::vector<Vec3> corners;
        for (int i = 0; i < 8; ++i)
            corners.push_back({(i & 1) - 0.5f, (i >> 1 & 1) - 0.5f, i >> 2 & 1 ? c.farCap : c.nearCap});
        MeshPtr box = makeMesh(corners, indices);
        EffectBuffer& volume = buffers.emplace_back();
        devBufferAttach(volume, *dev);
        devBufferEdges(volume, box.get(), 0x300D);
        ASSERT_EQ(volume.formatCode, 5);
        volume.lightNumber = 2;
        volume.varValue = 0;  // no extrusion: the volume is the box
        devSetState(*dev, 24, c.method);
        devSetGeometry(*dev, &volume);
        devDrawBuffer(*dev);

        devSetState(*dev, 12, 29);  // draw only where the stencil is not zero
        devSetGeometry(*dev, &marker);
        devDrawBuffer(*dev);
        const std::vector<uint8_t> image = read();
        const bool depthFail = c.method == 76;
        struct Probe {
            int32_t x, y;
            float scene;  // the scene's depth there (1 where nothing was drawn)
            int grey;     // its colour where the stencil stays zero
        };
        for (const Probe& p : {Probe{120, 100, 0.5f, 128}, Probe{200, 70, 0.2f, 128}, Probe{200, 170, 0.8f, 128},
                               Probe{200, 120, 1.0f, 0}}) {
            const bool marks = volumeMarks(depthFail, c.nearCap, c.farCap, p.scene);
            EXPECT_TRUE(marks ? pixel(image, p.x, p.y, 128, 0, 0) : pixel(image, p.x, p.y, p.grey, p.grey, p.grey))
                << p.x << ", " << p.y << (marks ? " marked" : " not marked");
        }
        EXPECT_TRUE(pixel(image, 40, 100, 128, 128, 128));  // the left quad beside the box
    }
}

TEST_F(ObjectDraw, APassBlendsWithItsRenderStatesAndTheDrawRestoresTheBlendPreset) {
    EffectBuffer& diffuse = dev->effectTable.buffers[ROW_DIFFUSE];
    devBufferFree(diffuse);
    constructEffectBuffer(&diffuse);
    devBufferAttach(diffuse, *dev);
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "WORLD", 1);
    kitVertexConstant(*t, "VIEWPROJ", 1);
    RenderStateTable& states = t->passRenderStates[0];
    states.cells[PASS_BLEND] = CODE_TRUE;
    states.cells[PASS_SRCBLEND] = CODE_ONE;
    states.cells[PASS_DSTBLEND] = CODE_ONE;
    ASSERT_EQ(kitAttachEffect(diffuse, std::move(t),
                              "o.p0 = mul(mul(float4(i.v0.xyz, 1.0), WORLD), VIEWPROJ);\no.v0 = i.v5;\no.t0 = 0;",
                              "o.Out = i.v0;"),
              0);
    devClearRgba(*dev, 0.25f, 0.25f, 0.25f, 1);
    EffectBuffer& a = quad(FORMAT_COLOUR | FORMAT_UV, -1, 1, 0, -1, 0.5f, 0, 0);
    devSetGeometry(*dev, &a);
    devDrawBuffer(*dev);  // added: 0.25 + 0.5 in red
    devDrawBuffer(*dev);  // the pass's states are applied again by the next draw
    EXPECT_TRUE(pixel(read(), 80, 120, 255, 64, 64));

    // Without states of its own a pass draws under the preset the draw found (here the default).
    row("DIFFUSEONLY", {{"MODEL", 1}}, {}, "float4 v0 : POSITION;\nfloat4 v5 : COLOR0;\n",
        "o.p0 = mul(float4(i.v0.xyz, 1.0), MODEL);\no.v0 = i.v5;\no.t0 = 0;", "o.Out = i.v0;");
    EffectBuffer& b = quad(FORMAT_COLOUR, 0, 1, 1, -1, 0.5f, 0, 0);
    ASSERT_EQ(b.formatCode, 2);
    devSetGeometry(*dev, &b);
    devDrawBuffer(*dev);
    EXPECT_TRUE(pixel(read(), 240, 120, 128, 0, 0));
}

}  // namespace
