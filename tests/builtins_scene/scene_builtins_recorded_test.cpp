// The scene built-ins on the recording double: registration, the render states each family hands the
// device around its quad, the state built-ins, the sprite table and the handling of bad arguments.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/device_effect_table.h"
#include "device/draw/draw_selection.h"
#include "device/buffers/effect_storage.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "host/builtin_table.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "player/frame/script_frame.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/quad_textures.h"
#include "render/drawing/triangle_batch.h"
#include "scene/scene_context.h"
#include "device_test_support.h"
#include "effect_test_kit.h"
#include "scene_test_support.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

using Args = BuiltinArgs;
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Fixture for tests that call the built-ins by declaration. The built-ins work on globals
// (machineState, the sprite table, the quad colours, the hooks), so each test starts from reset
// values, and TearDown puts back the ones that would outlive the device.
class SceneRecorded : public RecordedDevice {
protected:
    void SetUp() override {
        // The base set-up comes first because the steps below use dev.
        RecordedDevice::SetUp();
        devConstructEffectTable(*dev);
        devViewportFull(*dev);
        drawDeviceUse(dev.get());
        // With 1 the quad built-ins set their own states around the quad; with 0 a quad is only
        // queued. Tests of the second kind switch it themselves.
        machineState = 1;
        quadRunStartReset();
        spriteTableReset();
        // Recording starts last, so that state changes made by the steps above do not count
        // towards a test's first takeStates().
        watchStates(true);
    }
    void TearDown() override {
        watchStates(false);
        // By now the locals of the test body are gone, among them any EffectBuffer a test
        // selected, so the device's pointer is dropped before anything else can use it.
        devSetQuadEffect(*dev, nullptr);
        // The global draw device must let go of dev before the base class tears the device down.
        drawDeviceUse(nullptr);
        sceneScriptEffectHook = currentSceneScriptEffect;  // as registration installs it
        sceneFontHooks = FontHooks();
        postEffectCompile = nullptr;
        machineState = 1;
        RecordedDevice::TearDown();
    }
};

// Joins the int rows of the quad, sprite and render lists into one copy. Float rows are not
// included; the registration test walks those of the sprites separately.
std::vector<BuiltinIntRow> allIntRows() {
    std::vector<BuiltinIntRow> rows;
    for (const BuiltinRowList& list : {quadBuiltinRows(), spriteBuiltinRows(), renderBuiltinRows()})
        rows.insert(rows.end(), list.intRows, list.intRows + list.intCount);
    return rows;
}

// A twin's declaration: the same text with the first letter of the name in the other case.
std::string twinOf(const char* declaration) {
    std::string d = declaration;
    // The name starts after the first space, which works because the return type is a single word:
    // in "int Quad(int nt" it is index 4, and the result is "int quad(int nt".
    const size_t name = d.find(' ') + 1;
    // The casts keep the argument in the range the ctype functions accept; a negative char would
    // be undefined behaviour.
    d[name] = char(std::isupper(uint8_t(d[name])) ? std::tolower(uint8_t(d[name])) : std::toupper(uint8_t(d[name])));
    return d;
}

}  // namespace

TEST(SceneBuiltinsRegistration, EveryRowIsTakenAndTwinsShareAHandler) {
    int32_t twins = 0;
    // Each declaration must find its row in the host's table, and that row must be filled with
    // exactly the handler that the scene lists.
    for (const BuiltinIntRow& row : allIntRows()) {
        const BuiltinRow* r = builtinRowOf(row.declaration);
        ASSERT_NE(r, nullptr) << row.declaration;
        // The row number comes from the distance to row 0, which relies on the table being one
        // contiguous array.
        EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << row.declaration;
        EXPECT_EQ(r->intHandler, row.handler) << row.declaration;
        // A name without a twin gives null here and is passed over. The total after the loop
        // catches a twin that was lost or gained.
        if (const BuiltinRow* twin = builtinRowOf(twinOf(row.declaration).c_str())) {
            EXPECT_EQ(twin->intHandler, r->intHandler) << row.declaration;
            ++twins;
        }
    }
    EXPECT_EQ(twins, 2 * 17);  // the 17 quad built-ins with a twin, each seen from both sides
    const BuiltinRowList sprites = spriteBuiltinRows();
    for (int32_t i = 0; i < sprites.floatCount; ++i) {
        const BuiltinRow* r = builtinRowOf(sprites.floatRows[i].declaration);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->floatHandler, sprites.floatRows[i].handler);
    }
    // The five- and six-argument forms read w and h from different places.
    EXPECT_NE(builtinRowOf("int QuadBlendZNoMapNoTex(int x,int y,float z,int w,int h)")->intHandler,
              builtinRowOf("int quadBlendZNoMapNoTex(int x,int y,float z,float rhw,int w,int h)")->intHandler);
    const BuiltinRow* machine = builtinRowOf("int setMachineState(int onoff)");
    ASSERT_NE(machine, nullptr);
    EXPECT_FALSE(builtinRowPending(int32_t(machine - builtinFunctionRow(0))));
}

// Checks the exact order of states, not only the final values. In the strings each pair is
// state,value as handed to the device, and F marks a flush of the queued quads.
TEST_F(SceneRecorded, EachFamilySetsItsStatesAroundItsQuad) {
    // The state numbers can be read off the setters further down the table: 1 is what setZBuffer
    // sets, 4 belongs to the cull built-ins and 21 is what setAlphaTest sets. State 6 is set by
    // setAlphaBlending. So this family turns 1 off before its quad and back on after it.
    const char* quad = "21,264 21,16 21,257 1,0 1,1 21,265 21,258 F";
    const char* blend = "21,264 21,16 21,257 1,0 6,1 6,0 1,1 21,265 21,258 F";
    // The Z forms set state 1 to 1 at the start and never to 0, unlike the two families above;
    // blending still goes on and off around the quad.
    const char* blendZ = "1,1 6,1 21,264 21,16 21,257 6,0 21,265 21,258 F";
    const char* noAlpha = "21,265 1,0 1,1 21,265 21,258 F";
    // Here the flush falls between 1,0 and 1,1, so the queue is emptied while state 1 is still 0.
    // In the families above F comes at the very end.
    const char* post = "21,265 1,0 4,1 4,5 F 1,1 21,265 21,258";
    const char* overlay = "1,0 6,1 6,0 1,1";
    const struct {
        const char* declaration;
        const char* states;
    } cases[] = {
        {"int Quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", quad},
        {"int QuadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", blend},
        {"int QuadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)", blend},
        {"int QuadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)", blend},
        {"int QuadRotBlendColorM(int nt,int x,int y,int w,int h,float ang,float u1,float v1,float u2,float v2,float r,"
         "float g,float b,float a)",
         blend},
        {"int QuadBlendZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)", blendZ},
        {"int QuadBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float r,float g,float b,float a)",
         blendZ},
        {"int QuadRotBlendColorZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float r,float g,float b,"
         "float a)",
         blendZ},
        {"int QuadRotBlendColorMZ(int nt,int x,int y,float z,float rhw,int w,int h,float ang,float u1,float v1,"
         "float u2,float v2,float r,float g,float b,float a)",
         blendZ},
        {"int QuadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)",
         "21,264 21,16 21,257 1,1 21,265 F"},
        {"int QuadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)", noAlpha},
        {"int QuadFour(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,float cx,float cy,float dx,"
         "float dy)",
         noAlpha},
        {"int QuadGradient(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by,int hv)", noAlpha},
        {"int QuadBlendZNoMapNoTex(int x,int y,float z,int w,int h)", ""},
        {"int quadBase(int x,int y,int w,int h,float ax,float ay,float bx,float by)", "21,265 1,0 F 1,1 21,265 21,258"},
        {"int quadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", post},
        {"int quadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", post},
        {"int quadFSRDim(int nt,int w,int h,int srcw,int srch,float rcas)", post},
        {"int quadFSRExposure(int nt,int w,int h,int srcw,int srch,float rcas,float prm1,float prm2)", post},
        {"int quadMerge8x16y(int nt,int nt2,float t)", "4,5 6,0 1,0 F"},
        {"int drawCircle(float x,float y,float R,float r,float g,float b)", overlay},
        {"int drawCircleSolid(float x,float y,float R,float r,float g,float b,float a)", overlay},
        {"int setCCW()", "F 4,1 4,5"},
        {"int setCW()", "F 4,1 4,4"},
        {"int setCullOFF()", "F 4,0"},
        {"int render()", "F 12,258 9,20 11,0"},
        {"int clearStencil()", "F 12,258 9,20"},
        {"int setZBuffer(int p)", "F 1,1023"},  // any value is handed on; the device ignores what it lacks
        {"int setAlphaTest(int p)", "F 21,1023"},
    };
    for (const auto& c : cases) {
        // Throws away what earlier calls left behind, so each case is compared with its own states
        // only.
        takeStates();
        // The same 1023 goes to every declaration as argument 0. For quads it is the texture id;
        // for setters such as setZBuffer it is the value itself, which is why their expected
        // strings contain 1023.
        EXPECT_EQ(callInt(c.declaration, Args().i(0, 1023)), 0) << c.declaration;
        EXPECT_EQ(takeStates(), c.states) << c.declaration;
    }
    // Sprites take the states in force.
    char name[] = "s";
    // The last number is the size of the name's storage with its closing zero: "s" takes 2 bytes.
    callInt("int spriteAdd(char * _name,int nt,float xm1,float ym1,float xm2,float ym2)", Args().text(0, name, 2));
    takeStates();
    callInt("int spriteDraw(char * _name,int x,int y,int w,int h,float r,float g,float b,float a)",
            Args().text(0, name, 2));
    EXPECT_EQ(takeStates(), "");
}

// Follows one quad through the queue: it is added without touching any state, and the next state
// change flushes it before the new value is set.
TEST_F(SceneRecorded, MachineStateZeroOnlyQueuesUntilTheNextFlush) {
    callInt("int setMachineState(int onoff)", Args().i(0, 0));
    EXPECT_EQ(machineState, 0);
    const char* quad = "int Quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)";
    // A 20 by 20 quad at 10,10 lies inside the full viewport, so it is kept and the queue holds
    // one entry.
    callInt(quad, Args().i(0, 1023).i(1, 10).i(2, 10).i(3, 20).i(4, 20).f(7, 1).f(8, 1));
    EXPECT_EQ(takeStates(), "");
    EXPECT_EQ(dev->quadCount, 1);
    // A quad wholly left of the clip rectangle is dropped.
    callInt(quad, Args().i(0, 1023).i(1, -100).i(2, 10).i(3, 20).i(4, 20));
    EXPECT_EQ(dev->quadCount, 1);
    callInt("int setAlphaBlending(int p)", Args().i(0, 1));
    // The flush has to come before the new state. Otherwise the waiting quad would be drawn with
    // blending it was not queued under.
    EXPECT_EQ(takeStates(), "F 6,1");
    EXPECT_EQ(dev->quadCount, 0);
    // The value is already 0 here, so this shows that 7 does not count as on, although it is
    // nonzero.
    callInt("int setMachineState(int onoff)", Args().i(0, 7));
    EXPECT_EQ(machineState, 0);  // only 1 switches it on
    callInt("int setMachineState(int onoff)", Args().i(0, 1));
    EXPECT_EQ(machineState, 1);
}

TEST_F(SceneRecorded, CullBuiltinsReachTheDeviceWhenTheCacheAgrees) {
    // Puts the cached cull state at the very value setCCW ends with. The built-in goes through 4,1
    // before 4,5, so its last step is a real change and still reaches the device.
    devSetState(*dev, 4, 5);
    log.clear();
    callInt("int setCCW()");
    EXPECT_GE(count("RSSetState"), 1);
    log.clear();
    devSetState(*dev, 4, 4);
    log.clear();
    callInt("int setCW()");
    EXPECT_GE(count("RSSetState"), 1);
    // The depth switch has no entry for NEVER (263): the state stays.
    callInt("int setZBuffer(int p)", Args().i(0, 0));
    log.clear();
    callInt("int setZBuffer(int p)", Args().i(0, 263));
    EXPECT_EQ(count("OMSetDepthStencilState"), 0);
    EXPECT_EQ(boundDepthStencil().DepthEnable, 0);
}

// The depth fields are checked along with the stencil flag, because turning off the flag alone
// could leave the depth rules of the stencil preset in force.
TEST_F(SceneRecorded, ClearStencilLeavesTheStencilOffAndTheDefaultPreset) {
    callInt("int setStencil(int p)", Args().i(0, 25));
    EXPECT_TRUE(boundDepthStencil().StencilEnable);
    callInt("int setAlphaBlending(int p)", Args().i(0, 1));
    callInt("int clearStencil()");
    EXPECT_FALSE(boundDepthStencil().StencilEnable);
    EXPECT_TRUE(boundDepthStencil().DepthEnable);
    EXPECT_EQ(boundDepthStencil().DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
    EXPECT_EQ(boundDepthStencil().DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
}

TEST(SceneTextures, SecondaryIdsMapToSurfaceNumbers) {
    // Ids from 50038 to 50058 become 50037 minus the id: 50044 gives -7 and 50058 gives -21. The
    // neighbours 50037 and 50059 come back unchanged, which pins both ends of the range, and so do
    // small, negative and extreme values.
    const int32_t cases[][2] = {{50038, -1}, {50044, -7}, {50058, -21}, {50037, 50037},
                                {50059, 50059}, {7, 7},   {-3, -3},     {INT_MIN, INT_MIN}};
    for (const auto& c : cases) EXPECT_EQ(mapSecondaryTextureId(c[0]), c[1]) << c[0];
}

// The look-up the text code uses: short names (their zero fill in the key), the first of equal names.
TEST_F(SceneRecorded, FindSpriteByName) {
    const char* add = "int spriteAdd(char * _name,int nt,float xm1,float ym1,float xm2,float ym2)";
    char ab[4] = "ab", abc[4] = "abc", ab2[4] = "ab";
    // The order of adding fixes the ids: "abc" is 0, the first "ab" is 1 and the second "ab" is 2.
    // The look-up below must therefore answer 1.
    callInt(add, Args().text(0, abc, 4));
    callInt(add, Args().text(0, ab, 4));
    callInt(add, Args().text(0, ab2, 4));
    EXPECT_EQ(findSpriteByName("ab"), 1);
    EXPECT_EQ(findSpriteByName("abc"), 0);
    // A stored name that merely begins with the text is no match.
    EXPECT_EQ(findSpriteByName("a"), -1);
    EXPECT_EQ(findSpriteByName(""), -1);
    EXPECT_EQ(findSpriteByName(nullptr), -1);
}

TEST_F(SceneRecorded, SpriteTable) {
    const char* add = "int spriteAdd(char * _name,int nt,float xm1,float ym1,float xm2,float ym2)";
    const char* id = "int spriteId(char * _name)";
    const char* width = "float spriteGetWidth(char *_name)";
    char a[8] = "ship", b[8] = "ship", c[8] = "shop";
    // The two corners give the size that is read back below: 0.75 - 0.25 = 0.5 wide and 0.5 - 0 =
    // 0.5 high. The return value is the id of the new sprite.
    EXPECT_EQ(callInt(add, Args().text(0, a, 8).i(1, 5).f(2, 0.25f).f(3, 0).f(4, 0.75f).f(5, 0.5f)), 0);
    // Adding an equal name does not replace the first entry; it takes a slot and an id of its own.
    EXPECT_EQ(callInt(add, Args().text(0, b, 8).i(1, 6).f(4, 1).f(5, 1)), 1);
    EXPECT_EQ(callInt(id, Args().text(0, b, 8)), 0);  // equal names: the first
    EXPECT_EQ(callInt(id, Args().text(0, c, 8)), -1);
    EXPECT_FLOAT_EQ(callFloat(width, Args().text(0, a, 8)), 0.5f);
    EXPECT_FLOAT_EQ(callFloat("float spriteGetHeightById(int id)", Args().i(0, 0)), 0.5f);
    // A width of 0 is the answer for an unknown name, so a script cannot tell it from a sprite of
    // no width.
    EXPECT_EQ(callFloat(width, Args().text(0, c, 8)), 0.0f);
    EXPECT_EQ(callInt("int spriteReset()"), 0);
    EXPECT_EQ(callInt(id, Args().text(0, a, 8)), -1);
    EXPECT_EQ(callInt(add, Args().text(0, c, 8)), 0);  // id 0 again

    // Long names: cut to 63 characters on add and on look-up; a name without its zero is read only as
    // far as its storage goes.
    std::string longName(200, 'n');
    std::vector<char> stored(longName.begin(), longName.end());
    stored.push_back(0);
    // The size 201 covers the 200 letters and the zero. The name is accepted, but only its first
    // 63 letters are kept.
    EXPECT_EQ(callInt(add, Args().text(0, stored.data(), 201)), 1);
    // This name is 72 characters long and differs from the stored one only after character 63.
    // Both are cut to the same 63 letters, so the look-up finds id 1.
    std::string other = longName.substr(0, 63) + "different";
    std::vector<char> other63(other.begin(), other.end());
    other63.push_back(0);
    EXPECT_EQ(callInt(id, Args().text(0, other63.data(), int32_t(other63.size()))), 1);
    // Four letters and no room for a zero. The size of 4 passed below ends the name, and it equals
    // the "shop" stored as id 0.
    char unterminated[4] = {'s', 'h', 'o', 'p'};
    EXPECT_EQ(callInt(id, Args().text(0, unterminated, 4)), 0);

    // The table holds 1024 sprites.
    for (int32_t i = 2; i < 1024; ++i) ASSERT_EQ(callInt(add, Args().text(0, c, 8)), i);
    EXPECT_EQ(callInt(add, Args().text(0, a, 8)), -1);
    // The refused add must leave no trace: its name cannot be found afterwards.
    EXPECT_EQ(callInt(id, Args().text(0, a, 8)), -1);
}

TEST_F(SceneRecorded, BadArgumentsDrawNothingAndAnswerZero) {
    // Unknown sprites and ids outside the table.
    char unknown[] = "none";
    // The sprite table is empty at this point, so 0 and 5 are as unknown as the negative and
    // extreme ids.
    for (int32_t bad : {-1, 0, 5, INT_MIN, INT_MAX}) {
        EXPECT_EQ(callFloat("float spriteGetWidthById(int id)", Args().i(0, bad)), 0.0f);
        EXPECT_EQ(callInt("int spriteDrawId(int id,int x,int y,int w,int h,float r,float g,float b,float a)",
                          Args().i(0, bad).i(3, 10).i(4, 10)),
                  0);
        EXPECT_EQ(callInt("int spriteDrawRotId(int id,int x,int y,int w,int h,float ang,float r,float g,float b,"
                          "float a)",
                          Args().i(0, bad).i(3, 10).i(4, 10)),
                  0);
    }
    EXPECT_EQ(callInt("int spriteDraw(char * _name,int x,int y,int w,int h,float r,float g,float b,float a)",
                      Args().text(0, unknown, 5).i(3, 10).i(4, 10)),
              0);
    EXPECT_EQ(dev->quadCount, 0);

    // Quads with NaN, INT_MIN, negative and huge numbers: no crash; NaN places are culled.
    callInt("int setMachineState(int onoff)", Args().i(0, 0));
    const char* quad = "int Quad(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)";
    const char* rotated = "int QuadRotBlendColor(int nt,int x,int y,int w,int h,float ang,float r,float g,float b,float a)";
    for (int32_t n : {INT_MIN, -1, 4096, 50060, INT_MAX}) {
        // With y and the height both at INT_MAX, their sum does not fit in 32 bits; the negative
        // width and the NaN texture coordinate come on top.
        callInt(quad, Args().i(0, n).i(1, INT_MIN).i(2, INT_MAX).i(3, -50).i(4, INT_MAX).f(5, NaN));
        callInt(rotated, Args().i(0, n).i(1, 10).i(2, 10).i(3, -5).i(4, INT_MIN).f(5, NaN).f(6, 1e30f).f(9, -1e30f));
    }
    callInt("int setColorQuadRGBA(float r,float g,float b,float a)", Args().f(0, NaN).f(1, 1e30f).f(2, -1e30f).f(3, NaN));
    // An ordinary quad inside the view follows the wild colours, so that there is a visible quad
    // to take them up.
    callInt(quad, Args().i(0, 1023).i(1, 10).i(2, 10).i(3, 5).i(4, 5));
    callInt("int QuadZ(int nt,int x,int y,float z,float rhw,int w,int h,float ax,float ay,float bx,float by)",
            Args().i(0, 1023).f(3, NaN).f(4, NaN).i(5, 5).i(6, 5));
    callInt("int drawCircleSolid(float x,float y,float R,float r,float g,float b,float a)",
            Args().f(0, NaN).f(1, 1e30f).f(2, 1e38f));
    callInt("int drawCircle(float x,float y,float R,float r,float g,float b)", Args().f(2, NaN));
    callInt("int drawTriangle(float x0,float y0,float x1,float y1,float x2,float y2,float u0,float v0,float u1,"
            "float v1,float u2,float v2,float r,float g,float b,float a)",
            Args().f(0, NaN).f(3, 1e38f).f(12, NaN));
    callInt("int line3d(vector a,vector b,float r,float g,float b)");  // no vector storage
    callInt("int globalFSR(int onoff,float rcas)", Args().i(0, 1).f(1, NaN));
    callInt("int quadFSR(int nt,int w,int h,int srcw,int srch,float rcas)", Args().i(0, 50041).f(5, NaN));
    callInt("int quadExposure(int nt,int x,int y,int w,int h,float prm1,float prm2)", Args().i(0, INT_MIN).i(3, -5));
    callInt("int setRender(int p)", Args().i(0, 99999));
    callInt("int setStencil(int p)", Args().i(0, INT_MIN));
    callInt("int setZBias(int zbias)", Args().i(0, INT_MAX));
    // render flushes first, so anything still queued goes through the drawing code before the test
    // ends.
    EXPECT_EQ(callInt("int render()"), 0);
    EXPECT_EQ(callFloat("float drawCar(float x,float y,int ch,float scale,float r,float g,float b)",
                        Args().i(2, 65).f(3, 2)),
              0.0f);  // no font yet
}

namespace {
int32_t lookups = 0;
EffectBuffer* slotEffect = nullptr;
// Stands in for the scene's slot look-up. It ignores the slot number, counts its calls and returns
// whatever slotEffect holds, so a test can tell a slot that was refused from one that was empty.
EffectBuffer* lookUp(int32_t) {
    ++lookups;
    return slotEffect;
}
}  // namespace

TEST_F(SceneRecorded, QuadShaderSlotsOutsideTheTableSelectTheBuiltInEffect) {
    EffectBuffer own;
    slotEffect = &own;
    lookups = 0;
    sceneScriptEffectHook = lookUp;
    const char* set = "int setQuadShader(int n)";
    callInt(set, Args().i(0, 3));
    EXPECT_EQ(dev->quadEffect, &own);
    for (int32_t n : {64, -1, INT_MIN}) {
        // Selects a real effect before each bad slot. Without this the null found afterwards could
        // be left over from the previous round.
        callInt(set, Args().i(0, 3));
        callInt(set, Args().i(0, n));
        EXPECT_EQ(dev->quadEffect, nullptr) << n;
    }
    // One look-up from the first call and one from the valid slot 3 in each of the three rounds
    // make 4.
    EXPECT_EQ(lookups, 4);  // the bad slots were never looked up
    slotEffect = nullptr;
    // 63 is the highest slot inside the table, next to the refused 64. The look-up now answers
    // null, which selects the built-in effect as well.
    callInt(set, Args().i(0, 63));
    EXPECT_EQ(dev->quadEffect, nullptr);  // an empty slot
    callInt(set, Args().i(0, 3));
    sceneScriptEffectHook = nullptr;
    callInt(set, Args().i(0, 3));
    EXPECT_EQ(dev->quadEffect, nullptr);  // no scene yet
}

TEST(SceneQuads, MergeBlendsWithTheFractionalPart) {
    // The fraction is measured from the next lower whole number, not towards zero: -0.25 lies 0.75
    // above -1, and -3 gives 0.
    const float cases[][2] = {{2.25f, 0.25f}, {0.0f, 0.0f}, {-0.25f, 0.75f}, {-3.0f, 0.0f}, {7.5f, 0.5f}};
    for (const auto& c : cases) {
        const float k = mergeKoef(c[0]);
        EXPECT_FLOAT_EQ(k, c[1]) << c[0];
        // The upper bound is strict: a factor of 1 would belong to the next whole step, where it
        // is 0.
        EXPECT_TRUE(k >= 0.0f && k < 1.0f) << c[0];
    }
}

TEST_F(SceneRecorded, QuadColoursFlipAndRunStart) {
    // The three-value form sets alpha to 1, while the RGBA2 form below fills the second colour and
    // takes alpha from the caller.
    callInt("int setColorQuad(float r,float g,float b)", Args().f(0, 0.5f).f(1, 0.25f).f(2, 0));
    EXPECT_EQ(std::vector<float>(quadColorState.colour, quadColorState.colour + 4),
              (std::vector<float>{0.5f, 0.25f, 0, 1}));
    callInt("int setColorQuadRGBA2(float r,float g,float b,float a)", Args().f(0, 0.1f).f(1, 0.2f).f(2, 0.3f).f(3, 0.4f));
    EXPECT_EQ(std::vector<float>(quadColorState.second, quadColorState.second + 4),
              (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    callInt("int setQuadFlip(int toggle)", Args().i(0, 0));
    // The stored flag is the opposite of the argument: 0 stores 1, and any nonzero value such as 5
    // stores 0.
    EXPECT_EQ(quadColorState.flip, 1);
    callInt("int setQuadFlip(int toggle)", Args().i(0, 5));
    EXPECT_EQ(quadColorState.flip, 0);
    callInt("int globalFSR(int onoff,float rcas)", Args().i(0, 1).f(1, 0.3f));
    EXPECT_EQ(fsrEnabled, 1);
    EXPECT_EQ(rcasSharpness, 0.3f);
    // A new run starts with white, opaque quads and the sharpening off, but the sharpness last set
    // stays.
    quadRunStartReset();
    EXPECT_EQ(quadColorState.colour[0], 1.0f);
    EXPECT_EQ(quadColorState.colour[3], 1.0f);
    EXPECT_EQ(fsrEnabled, 0);
    EXPECT_EQ(rcasSharpness, 0.3f);  // kept
    // As with setMachineState, only 1 means on; 2 leaves the sharpening off.
    callInt("int globalFSR(int onoff,float rcas)", Args().i(0, 2).f(1, 0.1f));
    EXPECT_EQ(fsrEnabled, 0);
}

namespace {
std::vector<std::string> fontCalls;
// Notes position, character and scale as whole numbers, so that a call can be compared as text,
// and answers a fixed glyph width of 7.
float fakeChar(float x, float y, int32_t ch, float scale, float, float, float) {
    fontCalls.push_back(std::to_string(int(x)) + "," + std::to_string(int(y)) + "," + std::to_string(ch) + "," +
                        std::to_string(int(scale)));
    return 7.0f;
}
float fakeSpace() { return 5.0f; }
float fakeSpacing() { return 1.5f; }
}  // namespace

TEST_F(SceneRecorded, DrawCarThroughTheCurrentFont) {
    sceneFontHooks = {fakeChar, fakeSpace, fakeSpacing};
    fontCalls.clear();
    const char* car = "float drawCar(float x,float y,int ch,float scale,float r,float g,float b)";
    // Character 32 is the space: it draws no glyph and sets no state, and its advance is the
    // font's space width times the scale, 5 x 2 = 10.
    EXPECT_FLOAT_EQ(callFloat(car, Args().f(0, 10).f(1, 20).i(2, 32).f(3, 2)), 10.0f);
    EXPECT_TRUE(fontCalls.empty());
    EXPECT_EQ(takeStates(), "");
    EXPECT_FLOAT_EQ(callFloat(car, Args().f(0, 10).f(1, 20).i(2, 65).f(3, 2)), 10.0f);  // 1.5 x 2 + 7
    EXPECT_EQ(fontCalls, std::vector<std::string>{"10,20,65,2"});
    // The glyph is drawn inside the same four state changes as the circles: state 1 off, blending
    // on, then both put back.
    EXPECT_EQ(takeStates(), "1,0 6,1 6,0 1,1");
}

TEST_F(SceneRecorded, TriangleBatch) {
    batchCreateTriangleBuffer();
    const EffectBuffer* first = batchTriangleBuffer();
    batchCreateTriangleBuffer();
    EXPECT_EQ(batchTriangleBuffer(), first);  // made once
    EXPECT_EQ(first->formatFlags & 0xFFFF, 0x87);

    // A thick line draws 2 + 2n triangles in one draw: n from the larger half-width.
    struct Case {
        // With 2 + 2n triangles, a half-width of 5 means n = 4 and 10 triangles, and 40 means n =
        // 9 and 20. NaN falls back to n = 0, the bare 2 triangles, and a huge width stops at 4096
        // instead of growing with the number.
        float r1, r2;
        uint32_t triangles;
    } cases[] = {{5, 5, 10}, {2, 40, 20}, {0, 5, 10}, {NaN, NaN, 2}, {1e9f, 1e9f, 4096}};
    // The batch draws with this row of the effect table, so it is given a working effect here; the
    // draw calls can then reach the recorder.
    EffectBuffer& row = dev->effectTable.buffers[ROW_QUADSAT];
    devBufferAttach(row, *dev);
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "PROJ", 1);
    kitVertexConstant(*t, "ALPHA", 2);
    kitTexture(*t, 0, "Tex");
    ASSERT_EQ(kitAttachEffect(row, std::move(t)), 0);
    for (const Case& c : cases) {
        log.clear();
        batchAddThickLine(10, 10, 100, 50, c.r1, c.r2, 1, 1, 1, 1);
        EXPECT_EQ(batchTriangleCount(), 0);  // flushed
        std::vector<std::string> draws;
        for (const std::string& line : calls())
            if (line.rfind("DrawIndexed(", 0) == 0) draws.push_back(line);
        // Three indices per triangle, so 10 triangles must show as DrawIndexed(30, 0, 0).
        // Comparing the whole list also proves that the line was not split over several draws.
        EXPECT_EQ(draws, std::vector<std::string>{"DrawIndexed(" + std::to_string(3 * c.triangles) + ", 0, 0)"})
            << c.r1 << " " << c.r2;
    }
    // After a flush the next triangle is written at vertex 0 again.
    const Vec2 p{1, 2}, z{0, 0};
    batchAddTexturedTriangle(p, p, p, z, z, z, 1, 1, 1, 1);
    EXPECT_EQ(batchTriangleCount(), 1);
    batchFlushTriangles();
    EXPECT_EQ(batchTriangleCount(), 0);
    // Past the capacity the batch is drawn first.
    for (int32_t i = 0; i < TRIANGLE_BATCH_CAPACITY + 3; ++i) batchAddTexturedTriangle(p, p, p, z, z, z, 1, 1, 1, 1);
    EXPECT_EQ(batchTriangleCount(), 3);
    batchFlushTriangles();
}

namespace {

// The sharpening effects get the kit's pass-through programs with their constants declared.
void compileSharpening(EffectBuffer& buffer, const char*) {
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "PROJ", 1);
    // These names must be declared, because the tests read the values back by name through
    // pixelVector.
    for (const char* name : {"SIZETEX", "SIZEDEST", "RCAS", "PARAM"}) kitPixelVector(*t, name);
    kitTexture(*t, 0, "Tex");
    kitAttachEffect(buffer, std::move(t));
}

// Reads four floats of a named pixel constant from the effect's own memory, as the last draw left
// them. An unknown name gives an empty vector, so a caller that indexes the result must ask for a
// name compileSharpening declares.
std::vector<float> pixelVector(EffectBuffer& buffer, const char* name) {
    EffectParam* p = devFxFindParam(buffer.compiledEffect, name);
    if (!p || !p->desc) return {};
    // The offset counts floats, not bytes, since it is added to a float pointer.
    const float* v = buffer.compiledEffect->pixelConstants + p->desc->offset;
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace

TEST_F(SceneRecorded, SharpeningTakesOverFullTargetCopiesOfThreeSurfacesOnly) {
    postEffectCompile = compileSharpening;
    const char* blend = "int QuadBlend(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)";
    const char* na = "int QuadNA(int nt,int x,int y,int w,int h,float ax,float ay,float bx,float by)";
    const char* colour = "int QuadBlendColor(int nt,int x,int y,int w,int h,float r,float g,float b,float a)";
    // The first row meets every condition, and the failing rows each break one: x is not 0, the
    // width is not the target's 640, the id lies outside 50041 to 50043, fsr is 0, or the target
    // is not 13. The id -5 passes because 50042 maps to it (50037 - 50042).
    const struct {
        const char* declaration;
        int32_t id, x, w, h, fsr, target;
        bool sharpened;
    } cases[] = {
        {blend, 50042, 0, 640, 480, 1, 13, true},   {na, 50041, 0, 640, 480, 1, 13, true},
        {colour, 50043, 0, 640, 480, 1, 13, true},  {blend, 50042, 1, 640, 480, 1, 13, false},
        {blend, 50042, 0, 320, 480, 1, 13, false},  {blend, 50040, 0, 640, 480, 1, 13, false},
        {blend, 50044, 0, 640, 480, 1, 13, false},  {blend, 50042, 0, 640, 480, 0, 13, false},
        {blend, -5, 0, 640, 480, 1, 13, true},  // the surface number itself names SECONDARY5 too
        {blend, 50042, 0, 640, 480, 1, 50038, false},
    };
    for (const auto& c : cases) {
        callInt("int globalFSR(int onoff,float rcas)", Args().i(0, c.fsr).f(1, 0.25f));
        callInt("int setRender(int p)", Args().i(0, c.target));
        // Drops the states that switching the target caused, leaving only those of the quad.
        takeStates();
        callInt(c.declaration, Args().i(0, c.id).i(1, c.x).i(3, c.w).i(4, c.h).f(7, 1).f(8, 1));
        const std::string states = takeStates();
        // The states show which path was taken: a sharpened copy leaves only the flush, while an
        // ordinary quad leaves the longer string of its family.
        EXPECT_EQ(states == "F", c.sharpened) << c.declaration << " " << c.id << ": " << states;
        if (c.sharpened) {
            EffectBuffer& e = *postEffect(POST_SHARPEN);
            // The constant holds the target's width and height followed by their reciprocals, the
            // size of one pixel in texture units.
            EXPECT_EQ(pixelVector(e, "SIZEDEST"), (std::vector<float>{640, 480, float(1.0 / 640), float(1.0 / 480)}));
            EXPECT_EQ(pixelVector(e, "RCAS")[0], 0.25f);
        }
        // Sharpening must not leave its effect selected, or the next ordinary quad would be drawn
        // with it.
        EXPECT_EQ(dev->quadEffect, nullptr);
    }
    // The last case left 50038 as the target, so target 13 is selected again.
    callInt("int setRender(int p)", Args().i(0, 13));
}

TEST_F(SceneRecorded, TheSourceSizeOfTheSharpeningQuadsIsNotUsed) {
    postEffectCompile = compileSharpening;
    const char* fsr = "int quadFSR(int nt,int w,int h,int srcw,int srch,float rcas)";
    std::vector<std::vector<std::string>> runs;
    // The effect is made on first use. Doing that before the loop keeps the creation calls out of
    // the logs, which would otherwise make the first run differ from the others.
    callInt(fsr, Args().i(0, 50041).i(1, 320).i(2, 200).f(5, 0.5f));  // makes the effect
    for (int32_t source : {-5, 640, 0}) {
        log.clear();
        callInt(fsr, Args().i(0, 50041).i(1, 320).i(2, 200).i(3, source).i(4, source).f(5, 0.5f));
        runs.push_back(calls());
        EffectBuffer& e = *postEffect(POST_SHARPEN);
        // The size comes from w and h, 320 by 200, whatever the source arguments say: -5, 640 and
        // 0 all give the same constants.
        EXPECT_EQ(pixelVector(e, "SIZETEX"), (std::vector<float>{320, 200, float(1.0 / 320), float(1.0 / 200)}));
        EXPECT_EQ(pixelVector(e, "RCAS")[0], 0.5f);
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_EQ(runs[0], runs[2]);
    // Guards against three logs that are equal only because nothing was drawn. Six indices are the
    // two triangles of one quad.
    EXPECT_GE(std::count_if(runs[0].begin(), runs[0].end(),
                            [](const std::string& l) { return l.rfind("DrawIndexed(6,", 0) == 0; }),
              1);
}

namespace {
int32_t shifts = 0, ends = 0;
// Packs the number of calls and the shift into one number: one call with 0 gives 1, two such calls
// give 2, and one call with a shift of 1 gives 101.
void shiftHook(int32_t shift) { shifts += 1 + shift * 100; }
void endHook() { ++ends; }
}  // namespace

TEST_F(SceneRecorded, FrameBrackets) {
    const FrameHooks foundHooks = frameHooks;
    // The values down to renderEndPresented all differ from what renderBEGIN should leave, so each
    // check below proves a reset and not a value that was already right.
    dev->eyeOffset = 3.0f;
    dev->sceneTextureBase = 9;
    viewWidth = 200;
    viewHeight = 100;
    renderEndPresented = 1;
    shifts = ends = 0;
    frameHooks.sceneSetTextureShift = shiftHook;
    frameEndHook = endHook;
    // Drawing goes to another surface first, so renderBEGIN has to switch back; that shows as 9,13
    // in the recorded states.
    callInt("int setRender(int p)", Args().i(0, 50038));
    takeStates();
    callInt("int renderBEGIN()");
    EXPECT_EQ(takeStates(), "9,13");
    EXPECT_EQ(renderEndPresented, 0);
    EXPECT_EQ(dev->eyeOffset, 0.0f);
    EXPECT_EQ(dev->sceneTextureBase, 0);
    EXPECT_EQ(shifts, 1);  // called once, with 0
    // The clip rectangle and the projection size both follow viewWidth and viewHeight, not the
    // size of the device's target.
    EXPECT_EQ(std::vector<int32_t>(dev->clipRect, dev->clipRect + 4), (std::vector<int32_t>{0, 0, 200, 100}));
    EXPECT_EQ(dev->projectionWidth, 200);
    EXPECT_EQ(dev->projectionHeight, 100);
    callInt("int renderEND()");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(renderEndPresented, 1);
    // The hooks are globals that the fixture does not restore, so the test puts them back itself.
    // The checks above are EXPECTs, which do not end the test early, so these lines are reached
    // even after a failed check.
    frameHooks = foundHooks;
    frameEndHook = frameEndOnProgramDevice;
    runControlResetAll();
}

TEST_F(SceneRecorded, ACircleOfRadiusZeroDrawsItsSixtyFourLines) {
    EffectBuffer& row = dev->effectTable.buffers[ROW_DIFFUSEONLY];
    devBufferAttach(row, *dev);
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "MODEL", 1);
    // A global switch that holds for the attach below. It is turned off again before the result is
    // asserted, so that a failure cannot leave it on for later tests.
    kitColourOnlyInput = true;
    const int32_t result = kitAttachEffect(row, std::move(t), "o.p0 = mul(float4(i.v0.xyz, 1.0), MODEL);\no.v0 = i.v5;");
    kitColourOnlyInput = false;
    ASSERT_EQ(result, 0);
    log.clear();
    // R, argument 2, is not given and stays 0. All the lines then have no length, but they must
    // still be issued: 64 lines with 2 vertices each make the 128.
    callInt("int drawCircle(float x,float y,float R,float r,float g,float b)", Args().f(0, 50).f(1, 50).f(3, 1));
    EXPECT_EQ(count("Draw(128, 0)"), 1);  // one line list of 64 lines, drawn when blending goes off
}

// The voxel object's faces become white 3D lines when a corner lies in front of the camera (clip z > 0
// with an identity view and projection: z > 0) and every corner lies above y = 1000 in value below.
TEST_F(SceneRecorded, VoxelFacesInFrontAndBelowTheLimitBecomeLines) {
    Mat4 identity;
    mat4Identity(identity);
    // With both matrices set to the identity, clip z equals the corner's own z, so the table below
    // decides directly what is in front.
    devSetView(*dev, identity);
    dev->mainProjection = identity;
    MeshObject* voxel = meshObjectInit(new MeshObject);
    meshAllocArrays(voxel, 9, 3);
    const Vec3 corners[9] = {{0, 0, 1}, {1, 0, -1}, {0, 1, -1},     // one corner in front
                             {0, 0, -1}, {1, 0, -1}, {0, 1, -1},    // all behind
                             {0, 0, 1}, {1, 1000, 1}, {0, 1, 1}};   // a corner at the height limit
    for (int32_t i = 0; i < 9; ++i) voxel->vertices[i].position = corners[i];
    for (int32_t f = 0; f < 3; ++f) {
        // Each face has three corners of its own, so the outcome for one triangle cannot depend on
        // another's vertices.
        voxel->faces[f].v0 = 3 * f;
        voxel->faces[f].v1 = 3 * f + 1;
        voxel->faces[f].v2 = 3 * f + 2;
    }
    SceneContext* saved = currentScene;
    // The scene's own mesh is kept aside, because the built-in draws whatever voxelMesh points to.
    MeshObject* savedVoxel = saved->voxelMesh;
    saved->voxelMesh = voxel;
    dev->lineVertexCount3d = 0;
    EXPECT_EQ(callInt("int drawStuffsObjects()"), 0);
    // Only the first face passes: three edges with two end points each make 6 vertices. The second
    // has no corner in front, and the third has one at exactly 1000, which already rules it out.
    EXPECT_EQ(dev->lineVertexCount3d, 6);
    // The scene gets its own mesh back before the test mesh is deleted, so it never holds a
    // pointer to freed memory.
    saved->voxelMesh = savedVoxel;
    meshDelete(voxel);
}
