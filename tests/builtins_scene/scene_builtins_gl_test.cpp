// The scene built-ins drawn on llvmpipe through compiled scripts, with the device's quad, line and
// alpha-test rows compiled from the test kit's HLSL; what is drawn is read back from the back buffer.

#include "apps/player_setup.h"
#include "builtins/modelling/builtins_modelling.h"
#include "builtins/modelling/forms_state.h"
#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/scene_handlers.h"
#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/buffers/effect_storage.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "host/main_program.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "player/frame/script_frame.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_buffers.h"
#include "scene_fixtures.h"
#include "device_test_support.h"
#include "effect_test_kit.h"
#include "scene_test_support.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* QUAD_VERTEX =
    "o.p0 = mul(float4(i.v0.xyz, 1.0), PROJ);\no.v0 = i.v5;\no.t0 = float4(i.v7, ALPHA.x, 0.0);";
constexpr const char* QUAD_VERTEX_NO_ALPHA =
    "o.p0 = mul(float4(i.v0.xyz, 1.0), PROJ);\no.v0 = i.v5;\no.t0 = float4(i.v7, 0.0, 0.0);";
int32_t frameEnds = 0;
RenderDevice* glDevice = nullptr;
void frameEndOnTestDevice() {
    ++frameEnds;
    devFrameEndFlush(*glDevice);
}

class SceneGl : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        compileRow(ROW_QUADS, false, "o.Out = Tex.Sample(smp, i.t0.xy) * i.v0;");
        compileRow(ROW_QUADS_SECOND, false, "o.Out = Tex.Sample(smp, i.t0.xy) * i.v0;");
        compileRow(ROW_QUADSAT, true, "float4 c = Tex.Sample(smp, i.t0.xy) * i.v0;\nclip(c.a - i.t0.z);\no.Out = c;");
        compileRow(ROW_QUADSBLEND, false, "o.Out = Tex.Sample(smp, i.t0.xy) * i.v0;");
        EffectBuffer& lines = dev->effectTable.buffers[ROW_DIFFUSEONLY];
        devBufferAttach(lines, *dev);
        KitTranslator t = kitTranslator();
        kitVertexConstant(*t, "MODEL", 1);
        kitColourOnlyInput = true;
        const int32_t result =
            kitAttachEffect(lines, std::move(t), "o.p0 = mul(float4(i.v0.xyz, 1.0), MODEL);\no.v0 = i.v5;\no.t0 = 0;");
        kitColourOnlyInput = false;
        ASSERT_EQ(result, 0);

        std::vector<uint8_t> white(16 * 4, 255), dot(16 * 4, 255), checker(8 * 8 * 4, 255);
        for (int32_t i = 0; i < 16; ++i) dot[4 * i] = dot[4 * i + 1] = 0;  // blue
        for (int32_t y = 0; y < 8; ++y)
            for (int32_t x = 0; x < 8; ++x)
                for (int32_t k = 0; k < 3; ++k) checker[(y * 8 + x) * 4 + k] = ((x / 4 + y / 4) & 1) ? 170 : 100;
        devTextureSet(*dev, 1023, 4, 4, white.data(), 4, 4, 0);
        devTextureSet(*dev, 1092, 4, 4, dot.data(), 4, 4, 0);
        devTextureSet(*dev, 1025, 8, 8, checker.data(), 8, 8, 0);

        glDevice = dev;
        drawDeviceUse(dev);
        frameEndHook = frameEndOnTestDevice;
        frameEnds = 0;
        viewWidth = 320;
        viewHeight = 240;
        // renderBEGIN puts the player's view on the device: the tests draw through the start's identity,
        // whatever camera an earlier test in the process left.
        mat4Identity(viewMatrix);
        machineState = 1;
        quadRunStartReset();
        spriteTableReset();
        devSetState(*dev, 6, 0);
    }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        devSetQuadEffect(*dev, nullptr);
        devFlushBatches(*dev);
        drawDeviceUse(nullptr);
        postEffectsRelease();
        postEffectCompile = postEffectCompileWithDevice;
        frameEndHook = frameEndOnProgramDevice;
        runControlResetAll();
        for (int32_t row : {ROW_QUADS, ROW_QUADS_SECOND, ROW_QUADSAT, ROW_QUADSBLEND, ROW_DIFFUSEONLY}) {
            devBufferFree(dev->effectTable.buffers[row]);
            constructEffectBuffer(&dev->effectTable.buffers[row]);
        }
        devBindStage0(*dev, 0);
        for (int32_t slot : {1023, 1025, 1092}) devTextureRelease(*dev, slot);
        dev->alphaTestEnabled = 0;
    }

    void compileRow(int32_t row, bool alpha, const char* pixel) {
        EffectBuffer& b = dev->effectTable.buffers[row];
        devBufferAttach(b, *dev);
        KitTranslator t = kitTranslator();
        kitVertexConstant(*t, "PROJ", 1);
        if (alpha) kitVertexConstant(*t, "ALPHA", 2);
        kitTexture(*t, 0, "Tex");
        ASSERT_EQ(kitAttachEffect(b, std::move(t), alpha ? QUAD_VERTEX : QUAD_VERTEX_NO_ALPHA, pixel), 0);
    }

    // Compiles a program whose OPEN is `open` framed by renderBEGIN / renderEND, runs it and reads the
    // back buffer.
    void draw(const std::string& open, const std::string& globals = "") {
        mainProgramText = globals + "void OPEN()\n{\nrenderBEGIN();\nclearRenderRGBA(0.2,0.4,0.6,1);\n" + open +
                          "renderEND();\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
        uint8_t* pixels = devReadBackBuffer(*dev, &width, &height);
        image.assign(pixels, pixels + size_t(width) * height * 4);
        std::free(pixels);
    }

    bool at(int32_t x, int32_t y, int r, int g, int b, int tolerance = 3) const {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
    }
    std::string pixel(int32_t x, int32_t y) const {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
    int red(int32_t x, int32_t y) const { return image[(size_t(y) * width + x) * 4]; }
    // Within 2 pixels of (x, y), along the column (vertical) or the row.
    bool near(int32_t x, int32_t y, int r, int g, int b, bool vertical) const {
        for (int32_t d = -2; d <= 2; ++d)
            if (at(vertical ? x : x + d, vertical ? y + d : y, r, g, b)) return true;
        return false;
    }

    std::vector<uint8_t> image;
    int32_t width = 0, height = 0;
};

#define EXPECT_PIXEL(x, y, r, g, b) EXPECT_TRUE(at(x, y, r, g, b)) << "(" << (x) << ", " << (y) << ") is " << pixel(x, y)

TEST_F(SceneGl, QuadsRotatedQuadsGradientsAndTheCheckerAtOneToOne) {
    draw("setColorQuad(1,0,0);\nQuad(1023,10,10,40,30,0,0,1,1);\n"
         "QuadRotBlendColor(1023,100,50,10,5,0,0,1,0,1);\n"
         "setColorQuad2(0,0,1);\nQuadGradient(1023,150,10,40,100,0,0,1,1,0);\n"
         "QuadGradient(1023,200,10,100,40,0,0,1,1,1);\n"
         "setColorQuad(1,1,1);\nQuad(1025,10,100,8,8,0,0,1,1);\n");
    EXPECT_EQ(frameEnds, 1);
    EXPECT_EQ(renderEndPresented, 1);
    EXPECT_PIXEL(5, 5, 51, 102, 153);  // the clear
    EXPECT_PIXEL(30, 25, 255, 0, 0);
    EXPECT_PIXEL(49, 39, 255, 0, 0);
    EXPECT_PIXEL(51, 41, 51, 102, 153);
    // Centre (100, 50), half sizes 10 x 5: (90, 45) to (110, 55).
    EXPECT_PIXEL(90, 45, 0, 255, 0);
    EXPECT_PIXEL(109, 54, 0, 255, 0);
    for (auto [x, y] : {std::pair{88, 50}, {111, 50}, {100, 43}, {100, 56}}) EXPECT_PIXEL(x, y, 51, 102, 153);
    // Top to bottom and left to right, red to blue.
    EXPECT_TRUE(at(170, 10, 255, 0, 0, 6)) << pixel(170, 10);
    EXPECT_TRUE(at(170, 109, 0, 0, 255, 6)) << pixel(170, 109);
    EXPECT_TRUE(at(170, 60, 128, 0, 128, 6)) << pixel(170, 60);
    EXPECT_TRUE(at(200, 30, 255, 0, 0, 6)) << pixel(200, 30);
    EXPECT_TRUE(at(299, 30, 0, 0, 255, 6)) << pixel(299, 30);
    EXPECT_TRUE(at(250, 30, 128, 0, 128, 6)) << pixel(250, 30);
    // Texels at pixel centres.
    EXPECT_PIXEL(11, 101, 100, 100, 100);
    EXPECT_PIXEL(15, 101, 170, 170, 170);
    EXPECT_PIXEL(15, 105, 100, 100, 100);
}

TEST_F(SceneGl, LinesCirclesSpritesAndTriangles) {
    draw("line(10,200,300,200,1,1,0);\n"
         "drawCircleSolid(250,150,20,1,0,1,1);\n"
         "drawCircle(100,150,30,0,1,1);\n"
         "spriteAdd(\"dot\",1092,0,0,1,1);\n"
         "spriteDraw(\"dot\",40,60,10,10,1,1,1,1);\n"
         "spriteDrawRot(\"dot\",40,90,5,5,45,1,1,1,1);\n"
         "drawTriangle(150,180,190,180,150,220,0,0,0,0,0,0,0,1,0,1);\n");
    EXPECT_TRUE(near(150, 200, 255, 255, 0, true)) << pixel(150, 200);
    EXPECT_PIXEL(250, 150, 255, 0, 255);
    EXPECT_PIXEL(265, 150, 255, 0, 255);
    EXPECT_PIXEL(250, 168, 255, 0, 255);
    EXPECT_PIXEL(273, 150, 51, 102, 153);
    // The ring within two pixels of its radius, empty inside.
    EXPECT_TRUE(near(130, 150, 0, 255, 255, false)) << pixel(130, 150);
    EXPECT_TRUE(near(100, 120, 0, 255, 255, true)) << pixel(100, 120);
    EXPECT_TRUE(near(70, 150, 0, 255, 255, false)) << pixel(70, 150);
    EXPECT_PIXEL(100, 150, 51, 102, 153);
    EXPECT_PIXEL(45, 65, 0, 0, 255);
    EXPECT_PIXEL(40, 90, 0, 0, 255);
    EXPECT_PIXEL(40, 96, 0, 0, 255);  // the diagonal of the turned square reaches past its half size
    EXPECT_PIXEL(155, 185, 0, 0, 0);  // green on the blue texture stage 0 still holds
    EXPECT_PIXEL(185, 215, 51, 102, 153);
}

TEST_F(SceneGl, Line3dThroughTheViewAxisCrossesTheCentre) {
    draw("a.x = -1; a.y = 0; a.z = 5;\nb.x = 1; b.y = 0; b.z = 5;\nline3d(a,b,1,1,1);\n", "vector a;\nvector b;\n");
    EXPECT_TRUE(near(160, 120, 255, 255, 255, true)) << pixel(160, 120);
    EXPECT_PIXEL(160, 100, 51, 102, 153);
}

// The quad form of half-size 1 seen from 12 units (64 pixels at this focal distance): four cyan
// edges about the centre, as far left as right and up as down, the inside clear.
TEST_F(SceneGl, AFormsQuadIsASquareOfCyanLinesAboutTheCentre) {
    ASSERT_TRUE(playerStaticSetup());
    draw("formsReset();\nformsSetRAYON(1);\nformCreateQuad();\nformsDrawPoints(0);\nformsDrawNormals(0);\n"
         "formsSetView(0,0,12);\nformsDraw(0);\n");
    formsResetEditor();
    auto cyan = [&](int32_t x, int32_t y) { return at(x, y, 0, 255, 255, 8); };
    int32_t left = -1, right = -1, top = -1, bottom = -1;
    for (int32_t x = 0; x < width; ++x)
        if (cyan(x, height / 2)) (left < 0 ? left : right) = x;
    for (int32_t y = 0; y < height; ++y)
        if (cyan(width / 2, y)) (top < 0 ? top : bottom) = y;
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    EXPECT_LT(left, width / 2 - 10);
    EXPECT_GT(right, width / 2 + 10);
    EXPECT_NEAR(left + right, width, 2) << left << " " << right;
    EXPECT_NEAR(top + bottom, height, 2) << top << " " << bottom;
    EXPECT_NEAR(right - left, bottom - top, 2);
    EXPECT_NEAR(right - left, 128, 3);
    EXPECT_PIXEL(width / 2, height / 2, 51, 102, 153);
    EXPECT_TRUE(cyan(left, top + 3) || cyan(left + 1, top + 3) || cyan(left - 1, top + 3)) << "the left edge runs up";
}

TEST_F(SceneGl, AQuadQueuedBeforeTheAlphaTestIsDrawnWithoutIt) {
    draw("setAlphaTest(128);\nsetMachineState(0);\nsetColorQuadRGBA(1,1,1,0);\n"
         "Quad(1023,10,10,20,20,0,0,1,1);\nsetAlphaTest(264);\nQuad(1023,40,10,20,20,0,0,1,1);\n"
         "setAlphaTest(265);\nsetMachineState(1);\n");
    EXPECT_PIXEL(20, 20, 255, 255, 255);
    EXPECT_PIXEL(50, 20, 51, 102, 153);
}

TEST_F(SceneGl, ExposureBrightensByTheLuminance) {
    draw("quadExposure(1025,10,10,8,8,0,1);\nQuad(1023,40,10,8,8,0,0,1,1);\n");
    EXPECT_PIXEL(11, 11, 139, 139, 139);
    EXPECT_PIXEL(15, 11, 255, 255, 255);
    // The built-in quad effect is selected again.
    EXPECT_EQ(dev->quadEffect, nullptr);
    EXPECT_PIXEL(44, 14, 255, 255, 255);
}

// The sharpening copy writes the sharpened texels with alpha 1: the quad colour neither tints nor blends
// it (the ordinary quad of QuadBlend would be red and blended over the clear), and the grey on either side
// of an edge is pushed away from the other side while flat areas keep their value.
TEST_F(SceneGl, TheSharpeningCopySharpensEdgesAndIgnoresTheQuadColour) {
    draw("setRender(50042);\nclearRenderRGBA(0.25,0.25,0.25,1);\nsetColorQuad(0.75,0.75,0.75);\n"
         "Quad(1023,0,0,160,240,0,0,1,1);\nsetRender(13);\nsetColorQuadRGBA(1,0,0,0.5);\nglobalFSR(1,0.5);\n"
         "QuadBlend(50042,0,0,320,240,0,0,1,1);\nglobalFSR(0,0);\n");
    EXPECT_PIXEL(5, 5, 191, 191, 191);
    EXPECT_PIXEL(300, 230, 64, 64, 64);
    // Where the edge falls depends on the secondary surface's size; somewhere along the row it overshoots.
    int brightest = 0, darkest = 255;
    for (int32_t x = 0; x < width; ++x) {
        brightest = std::max(brightest, red(x, 120));
        darkest = std::min(darkest, red(x, 120));
    }
    EXPECT_GT(brightest, 193);
    EXPECT_LT(darkest, 62);
}

// Each texel packs a signed value in red and a finer one in blue (whole 255ths) and green (the fraction),
// both stored as 0.5 + 0.5 s. With koef 0.25: red 0.75 * 1 + 0.25 * -1 = 0.5, stored 0.75 (191); the fine
// values 100 + 128/255 and 200 (in 255ths) blend to 125 + 96/255: blue 125, green 96.
TEST_F(SceneGl, MergeBlendsThePackedValuesOfTheTwoTexturesOverTheWholeTargetByTheFractionalPart) {
    std::vector<uint8_t> first(16 * 4, 255), second(16 * 4, 255);
    for (int32_t i = 0; i < 16; ++i) {
        first[4 * i + 1] = 128;
        first[4 * i + 2] = 100;
        second[4 * i] = second[4 * i + 1] = 0;
        second[4 * i + 2] = 200;
    }
    devTextureSet(*dev, 1026, 4, 4, first.data(), 4, 4, 0);
    devTextureSet(*dev, 1024, 4, 4, second.data(), 4, 4, 0);
    draw("quadMerge8x16y(1026,1024,2.25);\n");
    devTextureRelease(*dev, 1024);
    devTextureRelease(*dev, 1026);
    EXPECT_PIXEL(0, 0, 191, 96, 125);
    EXPECT_PIXEL(319, 239, 191, 96, 125);
}

// A square of 100 x 100 at height y (its normal up, towards smaller y), centred on the origin.
MeshObject* square(float y) {
    MeshObject* o = meshObjectInit(new MeshObject);
    meshAllocArrays(o, 4, 2);
    const float corners[4][2] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
    for (int32_t i = 0; i < 4; ++i) {
        o->vertices[i].position = {corners[i][0], y, corners[i][1]};
        o->vertices[i].normal = {0, -1, 0};
        o->vertices[i].uv = {corners[i][0] > 0 ? 1.0f : 0.0f, corners[i][1] > 0 ? 1.0f : 0.0f};
    }
    const int32_t faces[2][3] = {{0, 2, 1}, {0, 3, 2}};
    for (int32_t f = 0; f < 2; ++f) {
        o->faces[f].v0 = faces[f][0];
        o->faces[f].v1 = faces[f][1];
        o->faces[f].v2 = faces[f][2];
        o->faces[f].normal = {0, -1, 0};
    }
    meshRelinkFaceVertices(o);
    return o;
}

// The blue channel holds whole 255ths of 0.5 + 0.5 v, green the fraction; red stays 0.
double decodeHeight(const uint8_t* p) { return 2.0 * (p[2] + p[1] / 255.0) / 255.0 - 1.0; }

// A square whose top lies at y = 20 seen from above: (20 - hx) / hy over it, the clear colour around it.
// A hidden object nearer the eye is not drawn; a clone of the square 5 higher is, with drawclones.
TEST_F(SceneGl, HeightMapPacksTheHeightOfTheVisibleAddedObjects) {
    ScenePtr scene = makeScene();
    scene->device = dev;
    scene->addedObjects[0] = square(20);
    scene->objectFlagsA[0] = 1;
    scene->addedObjects[1] = square(10);
    scene->objectFlagsA[1] = 0;
    scene->addedCount = 2;
    for (int32_t i = 0; i < 2; ++i) scene->addedBuffers[i] = devBuildMeshBuffer(*dev, scene->addedObjects[i], ADDED_MAIN_FORMAT);
    ASSERT_NE(scene->addedBuffers[0], nullptr);
    CloneSlot& clone = scene->cloneSlots[0];
    clone.active = 1;
    clone.source = 0;
    clone.sourceKind = 2;
    for (int32_t k = 0; k < 16; ++k) clone.worldMatrix[k] = k % 5 == 0 ? 1.0f : 0.0f;
    clone.worldMatrix[13] = -5.0f;
    scene->cloneCount = 1;
    currentScene = scene.get();
    auto heightAt = [&](int32_t x, int32_t y) {
        const uint8_t* p = &image[(size_t(y) * width + x) * 4];
        EXPECT_EQ(p[0], 0) << pixel(x, y);
        return decodeHeight(p);
    };
    draw("c.x = 0; c.y = 0; c.z = 0;\nheightmapSceneDraw(400, 400, c, 2.5, 35, 0);\n", "vector c;\n");
    for (auto [x, y] : {std::pair{160, 120}, {150, 115}, {170, 126}})
        EXPECT_NEAR(heightAt(x, y), (20.0 - 2.5) / 35.0, 2.0 / 65025.0) << x << "," << y;
    EXPECT_PIXEL(5, 5, 51, 102, 153);
    EXPECT_PIXEL(315, 235, 51, 102, 153);
    EXPECT_PIXEL(160, 10, 51, 102, 153);
    draw("c.x = 0; c.y = 0; c.z = 0;\nheightmapSceneDraw(400, 400, c, 2.5, 35, 1);\n", "vector c;\n");
    EXPECT_NEAR(heightAt(160, 120), (15.0 - 2.5) / 35.0, 2.0 / 65025.0);
    currentScene = &mainScene;
    heightmapEffectRelease();
    for (int32_t i = 0; i < 2; ++i) {
        devBufferDelete(scene->addedBuffers[i]);
        scene->addedBuffers[i] = nullptr;
    }
}

TEST_F(SceneGl, EveryPostEffectCompilesFromItsScript) {
    for (PostEffect which : {POST_EXPOSURE, POST_SHARPEN, POST_SHARPEN_EXPOSURE, POST_MERGE}) {
        EffectBuffer* buffer = postEffect(which);
        ASSERT_NE(buffer, nullptr);
        EXPECT_NE(buffer->compiledEffect, nullptr) << postEffectText(which);
    }
}

// Script lines that fill char array `name` with a w x h pattern, four bytes a texel, or one for grey:
// texel (x, y) is (40 + 60 x, 40 + 60 y, 220 - 30 (x + y), 255), grey 100 + 20 (x + 2 y).
std::string patternLines(const char* name, int32_t w, int32_t h, bool grey) {
    std::string lines;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t at = (y * w + x) * (grey ? 1 : 4);
            const std::string cell = std::string(name) + "[";
            if (grey) {
                lines += cell + std::to_string(at) + "] = " + std::to_string(100 + 20 * (x + 2 * y)) + ";\n";
                continue;
            }
            const int32_t values[4] = {40 + 60 * x, 40 + 60 * y, 220 - 30 * (x + y), 255};
            for (int32_t k = 0; k < 4; ++k)
                lines += cell + std::to_string(at + k) + "] = " + std::to_string(values[k]) + ";\n";
        }
    return lines;
}

// The device textures the image and texture rows make, drawn as quads at 16 times their size and read
// back texel by texel (at each block's centre).
TEST_F(SceneGl, DeviceTexturesFromImagesAndArraysHoldTheScriptsTexels) {
    draw(patternLines("p", 2, 2, false) + patternLines("g", 2, 2, true) +
             "copyToImage(0, \"p\", 2, 2, 0);\ntextureImage(0, 2000);\n"
             "copyToImage(1, \"g\", 2, 2, 1);\ntextureImage(1, 2001);\n"
             "initLIBTexture(2002, p, 2, 2);\ninitLIBTextureNoMipmap(2003, p, 2, 2);\n"
             "Quad(2000, 10, 10, 32, 32, 0, 0, 1, 1);\nQuad(2001, 50, 10, 32, 32, 0, 0, 1, 1);\n"
             "Quad(2002, 90, 10, 32, 32, 0, 0, 1, 1);\nQuad(2003, 130, 10, 32, 32, 0, 0, 1, 1);\n"
             "updateLIBTexture(2003, p, 0, 0);\n",
         "char p[16];\nchar g[4];\n");
    for (int32_t left : {10, 90, 130})
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 2; ++x)
                EXPECT_PIXEL(left + 16 * x + 8, 10 + 16 * y + 8, 40 + 60 * x, 40 + 60 * y, 220 - 30 * (x + y));
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 2; ++x) {
            const int v = 100 + 20 * (x + 2 * y);
            EXPECT_PIXEL(50 + 16 * x + 8, 10 + 16 * y + 8, v, v, v);  // grey expanded, alpha 255
        }
    EXPECT_PIXEL(45, 45, 51, 102, 153);
    // A width of 0 releases the texture and makes none.
    EXPECT_FALSE(devTextureExists(*dev, 2003));
    draw("killLIBTexture(2002);\ntextureImage(5, 2000);\n");
    EXPECT_FALSE(devTextureExists(*dev, 2002));
    EXPECT_FALSE(devTextureExists(*dev, 2000));  // an empty image releases and makes nothing
    devTextureRelease(*dev, 2001);
    imageSlotsReset();
}

// setTexture binds a secondary surface by its script code: the triangle (which keeps stage 0) takes
// SECONDARY2's yellow where the blue texture 1092 gave blue.
TEST_F(SceneGl, SetTextureBindsTheSecondarySurfaceOfItsCode) {
    draw("setRenderTarget(SECONDARY2, 0);\nclearRenderRGBA(1, 1, 0, 1);\nsetRenderTarget(PRIMARY, 0);\n"
         "setTexture(0, 1092);\n"
         "drawTriangle(10,10,50,10,10,50,0,0,1,0,0,1,1,1,1,1);\n"
         "setTexture(0, SECONDARY2);\n"
         "drawTriangle(100,10,140,10,100,50,0,0,1,0,0,1,1,1,1,1);\n");
    EXPECT_PIXEL(15, 15, 0, 0, 255);
    EXPECT_PIXEL(105, 15, 255, 255, 0);
    EXPECT_EQ(dev->stageSlots[0], mapSecondaryTextureId(50039));
    EXPECT_EQ(dev->stageSlots[0], -2);
}

}  // namespace

namespace {

// The checker of greys 100 and 170 averages 135; the next twelve calls keep it whatever they name,
// the fourteenth measures again (white: 255).
TEST_F(SceneGl, ExposureMeasuresEveryThirteenthCall) {
    exposureCounter = 0;
    draw("first = calculateExposition(1025);\nfor (k = 0; k < 12; k++)\n{\nkept = calculateExposition(1023);\n}\n"
         "last = calculateExposition(1023);\n",
         "float first;\nfloat kept;\nfloat last;\nint k;\n");
    EXPECT_NEAR(exposureValue, 255.0f, 1.0f);
    auto global = [](const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i].floatValue;
        ADD_FAILURE() << name;
        return 0.0f;
    };
    EXPECT_NEAR(global("first"), 135.0f, 1.0f);
    EXPECT_EQ(global("kept"), global("first"));
    EXPECT_EQ(exposureCounter, 1);
    exposureCounter = 0;
}

// One band of texture 1023 in red over the whole target, in front of the cleared depth.
TEST_F(SceneGl, AFogBandCoversTheTarget) {
    draw("drawBrouillard(10, 1, 0, 0, 1, 1023);\n");
    EXPECT_PIXEL(1, 1, 255, 0, 0);
    EXPECT_PIXEL(160, 120, 255, 0, 0);
    EXPECT_PIXEL(318, 238, 255, 0, 0);
}

}  // namespace

#include "device/textures/render_targets.h"
#include "player/run/script_host_ops.h"
#include "render/probes/probe_capture.h"
#include "render/probes/realtime_probe.h"

namespace {

// A surface of the face size into a tile of the cross: (1, 1) flips turn it by 180 degrees, the tile
// beside it stays empty; another size, a code outside the surfaces and a tile outside the cross change
// nothing.
TEST_F(SceneGl, ASurfaceOfTheFaceSizeBecomesATileOfTheCrossTurnedByItsFlips) {
    draw("setRenderTarget(SECONDARY2, 0);\nclearRenderRGBA(1, 0, 0, 1);\nsetTexture(0, 1023);\n"
         "drawTriangle(0,0,120,0,0,90,0,0,1,0,0,1,0,0,1,1);\nsetRenderTarget(PRIMARY, 0);\n");
    uint8_t* surface = nullptr;
    int32_t w = 0, h = 0;
    devReadSecondary(*dev, 50039, &surface, &w, &h);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(w, h);
    const int32_t b = w;
    const uint8_t* first = surface;
    const uint8_t* last = surface + (size_t(b) * b - 1) * 4;
    EXPECT_NE(std::memcmp(first, last, 3), 0) << "the surface should not be one colour";

    std::free(probeCross.pixels);
    probeCross = {};
    probeCross.pixels = static_cast<uint8_t*>(std::calloc(size_t(3 * b) * size_t(4 * b), 4));
    probeCross.width = 3 * b;
    probeCross.height = 4 * b;
    const int32_t keptSize = probeTileSize;
    probeTileSize = b;
    const char* const ROW = "int setDataSecondaryToProbe(int ns,int x,int y,int flipx,int flipy)";
    EXPECT_EQ(callInt(ROW, BuiltinArgs().i(0, 50039).i(1, 2).i(2, 1).i(3, 1).i(4, 1)), 1);
    int32_t wrong = 0;
    for (int32_t i = 0; i < b; ++i)
        for (int32_t j = 0; j < b; ++j) {
            const uint8_t* from = surface + (size_t(i) * b + j) * 4;
            const uint8_t* to = probeCross.pixels + (size_t(b + b - 1 - i) * probeCross.width + 2 * b + b - 1 - j) * 4;
            if (std::memcmp(from, to, 3) != 0 || to[3] != 255) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(probeCross.pixels[(size_t(b) * probeCross.width + b) * 4 + 3], 0);  // tile (1, 1) untouched

    std::vector<uint8_t> kept(probeCross.pixels, probeCross.pixels + size_t(probeCross.width) * probeCross.height * 4);
    for (auto [code, x, y, want] : {std::array{50038, 0, 0, 0}, {50062, 0, 0, 0}, {50039, 3, 0, -1}, {50039, 0, 4, -1},
                                    {50039, -1, 0, -1}})
        EXPECT_EQ(callInt(ROW, BuiltinArgs().i(0, code).i(1, x).i(2, y).i(3, 0).i(4, 0)), want) << code << " " << x << "," << y;
    EXPECT_EQ(std::memcmp(kept.data(), probeCross.pixels, kept.size()), 0);
    std::free(probeCross.pixels);
    probeCross = {};
    // No cross image: nothing to write into.
    EXPECT_EQ(callInt(ROW, BuiltinArgs().i(0, 50039).i(1, 0).i(2, 0).i(3, 0).i(4, 0)), 0);
    probeTileSize = keptSize;
    std::free(surface);
}

// The owner form draws each view with the program's function of that name: a view cleared green
// everywhere gives a green panorama; the same surface twice is refused and leaves it as it was.
TEST_F(SceneGl, TheRealtimeProbeRowsDrawTheOwnersViewsIntoTheSurface) {
    const ScriptHostOps kept = scriptHostOps;
    scriptHostOps.runFunction = [](CompiledFunction* f) { runScriptFunction(f, nullptr, nullptr); };
    draw("setRenderTarget(SECONDARY3, 0);\nclearRenderRGBA(0, 0, 1, 1);\nsetRenderTarget(PRIMARY, 0);\n"
         "realtimeSecondaryProbe(SECONDARY3, SECONDARY3, v);\n"
         "realtimeSecondaryProbeOwner(SECONDARY2, SECONDARY1, v, \"paint\");\nsetRenderTarget(PRIMARY, 0);\n",
         "vector v;\nint views;\nvoid paint()\n{\nviews = views + 1;\nclearRenderRGBA(0, 1, 0, 1);\n}\n");
    scriptHostOps = kept;
    realtimeProbeRelease();
    for (int32_t i = 0; i < mainProgram->globalCount; ++i)
        if (std::strcmp(mainProgram->globals[i].name, "views") == 0) {
            EXPECT_EQ(mainProgram->globals[i].intValue, 6);
        }
    for (auto [code, r, g, b] : {std::array{50040, 0, 0, 255}, {50039, 0, 255, 0}}) {
        uint8_t* pixels = nullptr;
        int32_t w = 0, h = 0;
        devReadSecondary(*dev, code, &pixels, &w, &h);
        ASSERT_NE(pixels, nullptr);
        const uint8_t* p = pixels + (size_t(h / 2) * w + w / 2) * 4;
        EXPECT_EQ((std::array<int, 3>{p[0], p[1], p[2]}), (std::array<int, 3>{r, g, b})) << code;
        std::free(pixels);
    }
}

}  // namespace

#include "player/window/view_camera.h"
#include "render/main_scene_tables.h"
#include "render/probes/snapshot.h"
#include "scene/scene_context.h"
#include "scene/textures/slot_uploads.h"

namespace {

using Rgb = std::array<uint8_t, 3>;

// The room the capture's views see: each view cleared to the colour of the axis it looks along
// (+x, -x, +y, -y, +z, -z).
constexpr Rgb WALLS[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
int32_t axisOf(const Vec3& d) {
    const float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) return d.x >= 0 ? 0 : 1;
    if (ay >= az) return d.y >= 0 ? 2 : 3;
    return d.z >= 0 ? 4 : 5;
}
int32_t roomViews = 0;
void paintRoom(CompiledFunction*) {
    ++roomViews;
    const Rgb c = WALLS[axisOf(vecSub(viewCamera.target, viewCamera.eye))];
    devClearRgba(*glDevice, c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
}
Rgb rgbAt(const uint8_t* pixels, int32_t w, int32_t x, int32_t y) {
    const uint8_t* p = pixels + (size_t(y) * w + x) * 4;
    return {p[0], p[1], p[2]};
}

const ScriptVariable* globalNamed(const char* name) {
    for (int32_t i = 0; i < mainProgram->globalCount; ++i)
        if (std::strcmp(mainProgram->globals[i].name, name) == 0) return &mainProgram->globals[i];
    ADD_FAILURE() << name;
    return nullptr;
}

// The probe rows in the six-colour room, the owner named in the program: a new slot holding the
// latitude-longitude map, whose equator and poles show six different walls, opaque; the one-direction
// capture fills a new slot of the capture surface's size with the wall it looks at, and the modify
// form resamples it into a given slot of the texture scene. An unknown owner name draws the scene.
TEST_F(SceneGl, ProbeAndReflectionCapturesFillTheirSlotsWithTheRoom) {
    const ScriptHostOps kept = scriptHostOps;
    scriptHostOps.runFunction = paintRoom;
    roomViews = 0;
    SceneContext& s = mainScene;
    std::vector<uint8_t> grey(8 * 8 * 4, 7);
    const int32_t given = 0;
    ASSERT_FALSE(s.textureSlots[given].inUse);
    sceneSetTexturePixels(&s, given, grey.data(), 8, 8);
    draw("p.x = 0.0;\np.y = 0.0;\np.z = 0.0;\nn.x = 0.0;\nn.y = -2.0;\nn.z = 0.0;\n"
         "probe = createTextureWithProbeOwner(p, \"paint\");\n"
         "flat = createTextureWithReflectionOwner(p, n, \"paint\");\n"
         "n.y = 0.0;\nn.x = 1.0;\nmodified = modifyTextureWithReflectionOwner(0, p, n, \"paint\");\n",
         "vector p;\nvector n;\nint probe;\nint flat;\nint modified;\nvoid paint()\n{\n}\n");
    scriptHostOps = kept;
    EXPECT_EQ(roomViews, 8);
    const int32_t probe = globalNamed("probe")->intValue, flat = globalNamed("flat")->intValue;
    EXPECT_EQ(globalNamed("modified")->intValue, 0);
    ASSERT_GT(probe, given);
    ASSERT_GT(flat, probe);

    const TextureSlot& map = s.textureSlots[probe];
    ASSERT_EQ(map.width, PROBE_TEXTURE_SIZE);
    ASSERT_EQ(map.height, PROBE_TEXTURE_SIZE);
    const int32_t n = PROBE_TEXTURE_SIZE, e = n / 2;
    std::vector<Rgb> seen;
    for (auto [x, y] : {std::pair{0, e}, {(n - 1) / 4, e}, {(n - 1) / 2, e}, {3 * (n - 1) / 4, e}, {e, 0}, {e, n - 1}})
        seen.push_back(rgbAt(map.pixels, n, x, y));
    std::vector<Rgb> walls(std::begin(WALLS), std::end(WALLS));
    std::sort(seen.begin(), seen.end());
    std::sort(walls.begin(), walls.end());
    EXPECT_EQ(seen, walls);
    EXPECT_EQ(map.pixels[3], 255);

    const TextureSlot& one = s.textureSlots[flat];
    const uint8_t down[4] = {255, 255, 0, 255};
    EXPECT_GT(one.width, 0);
    EXPECT_TRUE(allPixels(one.pixels, one.width, one.height, down));
    const uint8_t right[4] = {255, 0, 0, 255};
    EXPECT_TRUE(allPixels(s.textureSlots[given].pixels, 8, 8, right));
    EXPECT_EQ(s.slotPendingRequests[given][0], 1);

    for (int32_t slot : {given, probe, flat}) sceneFreeTextureSlot(&s, slot);
}

// createEnvMapFromProbe hands over the probe's map (at most the array's bytes); the flip exchanges
// rows and columns with alpha 255 whatever the cross holds; no cross, or no array, writes nothing.
TEST_F(SceneGl, EnvironmentMapsFromTheProbeIntoScriptArrays) {
    ASSERT_EQ(callInt("int initProbe(int basesize)", BuiltinArgs().i(0, 4)), 0);
    for (int32_t i = 0; i < probeCross.width * probeCross.height; ++i) {
        uint8_t* p = probeCross.pixels + size_t(i) * 4;
        p[0] = uint8_t(i), p[1] = uint8_t(i >> 8), p[2] = uint8_t(3 * i), p[3] = 9;
    }
    draw("a = createEnvMapFromProbe(8, \"map\");\nb = createEnvMapFromProbeFlip(8, \"flip\");\n"
         "c = createEnvMapFromProbe(8, \"small\");\nd = createEnvMapFromProbe(8, \"nothing\");\n",
         "char map[256];\nchar flip[256];\nchar small[10];\nint a;\nint b;\nint c;\nint d;\n");
    uint8_t* want = probeEnvMapFromCross(8);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(globalNamed("a")->intValue, 8);
    EXPECT_EQ(globalNamed("b")->intValue, 8);
    EXPECT_EQ(globalNamed("c")->intValue, 8);
    EXPECT_EQ(globalNamed("d")->intValue, 0);
    const ScriptBytes map = scriptBytesOfVariable(globalNamed("map"));
    const ScriptBytes flip = scriptBytesOfVariable(globalNamed("flip"));
    const ScriptBytes small = scriptBytesOfVariable(globalNamed("small"));
    ASSERT_GE(map.size, 256);
    EXPECT_EQ(std::memcmp(map.data, want, 256), 0);
    EXPECT_EQ(std::memcmp(small.data, want, 10), 0);
    int32_t wrong = 0;
    for (int32_t i = 0; i < 8; ++i)
        for (int32_t j = 0; j < 8; ++j) {
            const uint8_t* f = flip.data + (i * 8 + j) * 4;
            if (std::memcmp(f, want + (j * 8 + i) * 4, 3) != 0 || f[3] != 255) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    std::free(want);

    callInt("int freeProbe()");
    std::memset(map.data, 5, 256);
    draw("a = createEnvMapFromProbe(8, \"map\");\n", "char map[256];\nint a;\n");
    EXPECT_EQ(globalNamed("a")->intValue, 0);
    const ScriptBytes after = scriptBytesOfVariable(globalNamed("map"));
    EXPECT_TRUE(std::all_of(after.data, after.data + 256, [](uint8_t b) { return b == 0; }));
}

}  // namespace

#include "mesh/primitives/primitives.h"

namespace {

// A lone white box framed by the bound camera: transparent around it, its colour in the middle; the
// array takes the 8 x 8 resample. A missing array renders nothing and writes nothing.
TEST_F(SceneGl, AnAddedObjectRenderedAloneIntoAScriptArray) {
    SceneContext& s = mainScene;
    MeshObject* box = meshObjectInit(new MeshObject());
    meshBuildCube(box, 2, 2, 2);
    for (int32_t f = 0; f < box->faceCount; ++f) box->faces[f].texture = 1023;
    const int32_t keptCount = s.addedCount;
    MeshObject* const keptObject = s.addedObjects[0];
    s.addedObjects[0] = box;
    s.addedCount = std::max(keptCount, 1);
    draw("c.z = -10.0;\nn = renderAddedToTexture(0, c, t, \"buf\", 8, 8, 1);\n"
         "m = renderAddedToTexture(0, c, t, \"nothing\", 8, 8, 1);\n",
         "vector c;\nvector t;\nchar buf[256];\nint n;\nint m;\n");
    s.addedObjects[0] = keptObject;
    s.addedCount = keptCount;
    meshDelete(box);
    snapshotRelease();
    EXPECT_EQ(globalNamed("n")->intValue, 0);
    EXPECT_EQ(globalNamed("m")->intValue, 0);
    const ScriptBytes buf = scriptBytesOfVariable(globalNamed("buf"));
    ASSERT_GE(buf.size, 256);
    const uint8_t* corner = buf.data;
    const uint8_t* middle = buf.data + (4 * 8 + 4) * 4;
    EXPECT_EQ((std::array<int, 4>{corner[0], corner[1], corner[2], corner[3]}), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ((std::array<int, 4>{middle[0], middle[1], middle[2], middle[3]}), (std::array<int, 4>{255, 255, 255, 255}));
}

}  // namespace
