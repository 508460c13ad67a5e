// The light and shadow built-ins on the recording double, with the passes that have not landed faked:
// the light table and its daylight readings, the immediate passes borrowing the slot past the lights,
// the dynamic lights of added objects, the settings' tables, the lighting levels and the shadow
// passes for one light.

#include "../scene_object_fixture.h"

#include "builtins/scene/textures/image_slots.h"
#include "builtins/scene/lights/light_shadow.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/effects/compiled_effect.h"
#include "device/lights/device_lights.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "host/builtin_table.h"
#include "player/frame/frame_drive.h"
#include "player/frame/frame_hooks.h"
#include "player/run/run_control.h"
#include "device/device_options.h"
#include "player/run/run_start.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/probes/probe_capture.h"
#include "device/textures/texture_slots.h"
#include "device/d3d11/device_d3d11.h"
#include "render/drawing/draw_device.h"
#include "render/editing_state.h"
#include "render/effects/builtin_effect_table.h"
#include "render/effects/builtin_effect_texts.h"
#include "render/effects/effect_creation.h"
#include "render/effects/effect_registry.h"
#include "render/frame/frame_helpers.h"
#include "render/light_settings.h"
#include "foundation/maths/mat4.h"
#include "scene/builtin_effects.h"
#include "scene/render_hooks.h"
#include "scene/scene_player_hooks.h"
#include "scene/secondary/secondary_scene.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Args = BuiltinArgs;

// What the faked passes were given.
struct PassCall {
    // Name the fake wrote: "point", "spot", "spotmap", "shadows" or "directional". Tests use it to
    // tell which pass a row chose.
    std::string pass;
    int32_t light;
    Vec3 position;
    // Range of the light slot at the moment of the pass. The directional fake has no slot and puts
    // multiVector.y here instead, which is how the daylight test sees the value in force during
    // the pass.
    float range;
    Vec3 direction;
    // The shadow argument as an integer. The directional fake leaves it 0 whatever it was given.
    int32_t flag;
    // For "spotmap" the texture slot handed to the pass, for "shadows" the details argument. The
    // point, spot and directional fakes leave it 0.
    int32_t texture;
};
// Calls in the order they were made. It sits at namespace scope because the fakes are lambdas
// without captures. SetUp empties it, and tests that check several stages empty it again in
// between.
std::vector<PassCall> passes;
// The device the capture-free fakes read their slots from. SetUp points it at the suite's device
// before installing them.
RenderDevice* fakeDevice = nullptr;

// Copies the slot while the pass runs. The rows under test borrow a slot and may change it
// afterwards, so reading the table after the row returns could show other values. The index must
// lie inside the light table, which is why the directional fake, whose light is -1, builds its
// record by hand.
PassCall callOf(const char* pass, int32_t light) {
    const LightSlot& s = fakeDevice->lights[light];
    return {pass, light, s.position, s.range, {}, 0, 0};
}

// A script effect with the four dynamic-light constants and FALLOFF.
char* lightConstantsCompile(EffectBuffer& buffer, const char*, int32_t) {
    // Installed as scriptEffectCompile. It ignores the source text it is given, so the constants
    // an effect has are decided here and not by the string a test passes.
    KitTranslator t = kitTranslator();
    // The first four names are the ones setDynamicLightParams writes, "L2" to "R2" are passed by
    // name to setDynamicLightParamsNames, "FALLOFF" belongs to setFallOffDynamicLight and "LP" to
    // setReflection.
    for (const char* name : {"Light", "Color", "Attenuation", "Range", "L2", "C2", "A2", "R2", "FALLOFF", "LP"})
        kitVertexConstant(*t, name, 2);
    kitTexture(*t, 0, "ShadowMap");
    EXPECT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    return nullptr;
}

// Fixture joining the scene of SceneObjects to one recording device shared by the whole suite.
// Since the device and many settings are global to the process, a test that changes one beyond
// what TearDown restores has to put it back itself, or later tests start from the wrong state.
class LightsShadows : public SceneObjects {
protected:
    // The recording creator must be in place before devCreateOrResize, so that the device is
    // created on the double and not on real hardware.
    static void SetUpTestSuite() {
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        devCreateOrResize(*dev, 640, 480);
    }
    // The device goes first, while the creator it was made with is still installed.
    static void TearDownTestSuite() {
        dev.reset();
        useRealCreator();
    }
    // The base set-up comes first because the objects and camera below are placed in the scene it
    // makes. The light table is emptied as well, since the device outlives the single test.
    void SetUp() override {
        SceneObjects::SetUp();
        drawDeviceUse(dev.get());
        fakeDevice = dev.get();
        for (LightSlot& s : dev->lights) lightSlotReset(s);
        dev->lightCounter = 0;
        passes.clear();
        // Both hook tables are copied before the fakes overwrite entries in them, so TearDown can
        // restore them whole, including entries that a test replaces later.
        keptRenderHooks = sceneRenderHooks;
        keptLightHooks = lightPassHooks;
        // This fake moves the light count on purpose: drawing light 5 leaves it at 6, so a row
        // that did not put the count back would fail the check for 5.
        sceneRenderHooks.renderPointLightPass = [](SceneContext*, int32_t light, int32_t flag) {
            PassCall c = callOf("point", light);
            c.flag = flag;
            passes.push_back(c);
            fakeDevice->lightCounter = light + 1;  // a pass may count the light it drew
        };
        lightPassHooks.renderSpotLightPass = [](SceneContext*, int32_t light, const Vec3& d, bool shadows) {
            PassCall c = callOf("spot", light);
            c.direction = d;
            c.flag = shadows;
            passes.push_back(c);
        };
        lightPassHooks.renderSpotMapPass = [](SceneContext*, int32_t light, const Vec3& d, bool shadows, int32_t t) {
            PassCall c = callOf("spotmap", light);
            c.direction = d;
            c.flag = shadows;
            c.texture = t;
            passes.push_back(c);
        };
        lightPassHooks.renderShadowsForLight = [](SceneContext*, int32_t light, bool shadows, int32_t details) {
            PassCall c = callOf("shadows", light);
            c.flag = shadows;
            c.texture = details;
            passes.push_back(c);
            // Differs from the 5 of the directional fake, so the row's answer alone shows which of
            // the two shadow passes ran.
            return 7;
        };
        // Takes no light index. It records the direction and the current multiVector.y, which the
        // daylight row changes for the length of the pass.
        lightPassHooks.renderShadowsDirectional = [](SceneContext*, const Vec3& d, const Vec3&, bool, int32_t) {
            passes.push_back({"directional", -1, {}, multiVector.y, d, 0, 0});
            return 5;
        };
        immediateDrawState = ImmediateDrawState();
        // Two world objects and three added ones, so world index 2 and added index 3 are the first
        // ones out of range. The refusal checks in the tests rely on these counts.
        for (int i = 0; i < 2; ++i) addWorld(object("w"));
        for (int i = 0; i < 3; ++i) addAdded(object("a"));
        // The eye looks along +z at the origin from 10 units away.
        scene->cameraEye = {0, 0, -10};
        scene->cameraTarget = {0, 0, 0};
    }
    // The script effects are freed first, while the scene and device they belong to are still in
    // place. Then the compile function and both hook tables go back, and the base tears the scene
    // down last.
    void TearDown() override {
        callInt("int freeAllShaders()");
        // effectWithConstants leaves its fake compile function installed, so this is where the
        // real one returns.
        scriptEffectCompile = devBufferCompileEffect;
        sceneRenderHooks = keptRenderHooks;
        lightPassHooks = keptLightHooks;
        for (LightSlot& s : dev->lights) lightSlotReset(s);
        dev->lightCounter = 0;
        shadowMode = 0;
        drawDeviceUse(nullptr);
        SceneObjects::TearDown();
    }

    // Creates a script effect in slot n through the built-in row and returns the row's answer,
    // which is 1 when the effect was made. The fake compile function stays installed until
    // TearDown.
    int32_t effectWithConstants(int32_t n) {
        scriptEffectCompile = lightConstantsCompile;
        char text[] = "light constants";
        return callInt("int createShaderFromString(int n,char *_script)", Args().i(0, n).text(1, text, sizeof text));
    }
    // Reads four floats of a constant from the effect's vertex or pixel image, whichever side its
    // description names. The offset counts floats. The slot must hold a compiled effect and the
    // name must be one it declares, because the results of both lookups are used without a check.
    std::vector<float> value(int32_t n, const char* name) {
        EffectBuffer* e = scriptEffectAt(scene.get(), n);
        EffectParam* p = devFxFindParam(e->compiledEffect, name);
        const EffectParamDesc& d = *p->desc;
        const float* image = d.pixelSide ? e->compiledEffect->pixelConstants : e->compiledEffect->vertexConstants;
        return {image + d.offset, image + d.offset + 4};
    }

    static inline D3D11CallLog log;
    // One device for the suite, made in SetUpTestSuite. Textures, bound stages and view matrices
    // therefore carry over from test to test unless they are put back.
    static inline std::unique_ptr<RenderDevice> dev;
    // The passes the set-up installed, put back after each test.
    SceneRenderHooks keptRenderHooks{};
    // Copy of the whole table, so a test may replace a further entry, as the scene-draw test does
    // with renderCurrentScene, without restoring it.
    LightPassHooks keptLightHooks{};
};

// Looks up the declaration of each row in the five lists in the built-in table and requires that
// it is found and no longer pending. The two loops share one counter, so integer and float rows
// are tallied together.
TEST(LightShadowRegistration, EveryLightShadowFogGlowReflectionAndProbeRowIsTaken) {
    int32_t rows = 0;
    for (const BuiltinRowList& list :
         {lightBuiltinRows(), shadowBuiltinRows(), fogGlowBuiltinRows(), reflectionBuiltinRows(),
          probeEnvironmentBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i, ++rows) {
            // The lookup is by the full declaration text, so a difference in a parameter name or a
            // space is enough to miss.
            const BuiltinRow* r = builtinRowOf(list.intRows[i].declaration);
            ASSERT_NE(r, nullptr) << list.intRows[i].declaration;
            // builtinRowPending wants an index, which is the distance of the found row from row 0
            // of the table.
            EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << list.intRows[i].declaration;
        }
        for (int32_t i = 0; i < list.floatCount; ++i, ++rows) {
            const BuiltinRow* r = builtinRowOf(list.floatRows[i].declaration);
            ASSERT_NE(r, nullptr) << list.floatRows[i].declaration;
            EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << list.floatRows[i].declaration;
        }
    }
    // The lists must hold 202 rows in total. Adding or dropping a row in one of them means
    // changing this sum.
    EXPECT_EQ(rows, 120 + 18 + 37 + 27);
    // The frame's shadow switch is what the render's shadow setting answers.
    shadowMode = 3;
    // Asked through the hook and not read from the variable, which shows that the renderer's query
    // is wired to shadowMode. The 3 is arbitrary but differs from the resting value 0.
    EXPECT_EQ(renderLaterHooks.shadowSetting(), 3);
    shadowMode = 0;
}

// setLight keeps the integer part of att and range 100; the attenuation setter the whole float; a
// negative number reads the daylight; 1024 is refused without writing.
TEST_F(LightsShadows, TheLightTableAndItsDaylightReadings) {
    Floats p(0), c(0);
    p.f[0] = 1, p.f[1] = 2, p.f[2] = 3;
    c.f[0] = 0.5f, c.f[1] = 0.25f, c.f[2] = 1;
    // The fraction is cut toward zero and not rounded down: 0.5 becomes 0, 2.7 becomes 2, and -1.5
    // becomes -1, where a floor would give -2.
    for (auto [att, stored] : {std::pair{0.5f, 0.0f}, {2.7f, 2.0f}, {-1.5f, -1.0f}}) {
        EXPECT_EQ(callInt("int setLight(int nl,vector position,vector color,float att)",
                          Args().i(0, 4).vec(1, p.f).vec(2, c.f).f(3, att)),
                  0);
        EXPECT_EQ(callFloat("float getLightAttenuation(int nl)", Args().i(0, 4)), stored) << att;
    }
    EXPECT_EQ(callFloat("float getLightRange(int nl)", Args().i(0, 4)), 100.0f);
    EXPECT_EQ(dev->lights[4].inUse, 1);
    // The same 0.5 that setLight stored as 0 survives whole through this setter.
    callInt("int setLightAttenuation(int nl,float att)", Args().i(0, 4).f(1, 0.5f));
    EXPECT_EQ(callFloat("float getLightAttenuation(int nl)", Args().i(0, 4)), 0.5f);

    scene->dayLightColour[0] = 0.9f;
    scene->sunDirection = {0, -1, 0};
    Floats out(0);
    // Index -1 returns the scene's daylight colour. Below, -5 returns the sun direction, so a
    // negative index need not be exactly -1.
    EXPECT_EQ(callInt("int getLightColor(int nl,vector color)", Args().i(0, -1).vec(1, out.f)), 0);
    EXPECT_EQ(out.f[0], 0.9f);
    EXPECT_EQ(callInt("int getLightPosition(int nl,vector position)", Args().i(0, -5).vec(1, out.f)), 0);
    EXPECT_EQ(out.f[1], -1.0f);
    EXPECT_EQ(callInt("int getLightPosition(int nl,vector position)", Args().i(0, 4).vec(1, out.f)), 0);
    EXPECT_EQ(out.f[2], 3.0f);

    // A marker value: if the refused call wrote to the vector, 42 would be gone.
    out.f[0] = 42;
    EXPECT_EQ(callInt("int getLightColor(int nl,vector color)", Args().i(0, 1024).vec(1, out.f)), -1);
    EXPECT_EQ(out.f[0], 42.0f);
    // The daylight can be read through a negative index, but its range cannot be set that way.
    EXPECT_EQ(callInt("int setLightRange(int nl,float range)", Args().i(0, -1).f(1, 5)), -1);
    EXPECT_EQ(callFloat("float getLightRange(int nl)", Args().i(0, 1024)), -1.0f);

    // Nearest lights among slots 0 .. 63.
    devSetLight(*dev, 70, {0, 0, 0}, 1, 1, 1, 1, 10);
    devLightEnable(*dev, 70);
    devSetLight(*dev, 9, {10, 0, 0}, 1, 1, 1, 1, 10);
    devLightEnable(*dev, 9);
    Floats v(0);
    // From (9, 0, 0), slot 9 at (10, 0, 0) is 1 away, slot 4 at (1, 2, 3) is about 8.77 away (the
    // root of 64 + 4 + 9), and slot 70 at the origin is 9 away. The nearest is therefore 9 and the
    // second nearest 4.
    v.f[0] = 9;
    EXPECT_EQ(callInt("int getLightCloser(vector v)", Args().vec(0, v.f)), 9);
    EXPECT_EQ(callInt("int getSecondLightCloser(vector v)", Args().vec(0, v.f)), 4);
}

TEST_F(LightsShadows, LightListsVolumesAndTheExteriorLight) {
    // An added object has no light list of its own in these rows. Object 0 stands on world object
    // 1 through worldUnder, so asking it for entry 2 gives the same 17.
    scene->worldObjects[1]->zoneLights[2] = 17;
    scene->addedObjects[0]->worldUnder = 1;
    scene->addedObjects[1]->worldUnder = -1;
    EXPECT_EQ(callInt("int getLightWorld(int wld,int nl)", Args().i(0, 1).i(1, 2)), 17);
    EXPECT_EQ(callInt("int getLightAdded(int add,int nl)", Args().i(0, 0).i(1, 2)), 17);
    // Having no world object underneath is answered with -666, which keeps it apart from the -1 of
    // an index out of range.
    EXPECT_EQ(callInt("int getLightAdded(int add,int nl)", Args().i(0, 1).i(1, 2)), -666);
    // One bad index per case: list entry 16, world object 2, list entry -1 and added object 3.
    for (auto [row, a, b] : {std::tuple{"int getLightWorld(int wld,int nl)", 1, 16}, {"int getLightWorld(int wld,int nl)", 2, 0},
                             {"int getLightAdded(int add,int nl)", 0, -1}, {"int getLightAdded(int add,int nl)", 3, 0}})
        EXPECT_EQ(callInt(row, Args().i(0, a).i(1, b)), -1) << row << " " << a << " " << b;

    Floats p(0);
    // With a count of 3, index 2 is the last one accepted; 3 and -1 are refused. An accepted light
    // still answers 0 here.
    dev->lightCounter = 3;
    EXPECT_EQ(callInt("int getBSPLight(int nl,vector position)", Args().i(0, 3).vec(1, p.f)), -1);
    EXPECT_EQ(callInt("int getBSPLight(int nl,vector position)", Args().i(0, -1).vec(1, p.f)), -1);
    EXPECT_EQ(callInt("int getBSPLight(int nl,vector position)", Args().i(0, 2).vec(1, p.f)), 0);  // no volume list
    EXPECT_EQ(callInt("int getBSPDayLight(vector position)", Args().vec(0, p.f)), 0);

    // The exterior light stands daylightDistance away from the camera target, against the sun's
    // direction. With target (1, 2, 3) and direction (0, -1, 0), y is 2 + 160 = 162 while x stays
    // 1.
    daylightDistance = 160;
    scene->cameraTarget = {1, 2, 3};
    scene->sunDirection = {0, -1, 0};
    EXPECT_EQ(callInt("int getLightExterior(vector light)", Args().vec(0, p.f)), 0);
    EXPECT_EQ(p.f[1], 162.0f);
    EXPECT_EQ(p.f[0], 1.0f);
}

// n = the light count: the pass gets slot n with the row's range (12 unless given) and the count is
// put back; a spot map gets its texture mapped; a full table draws nothing.
TEST_F(LightsShadows, ImmediatePassesBorrowTheSlotPastTheLights) {
    // Lights 0 to 4 count as taken, so slot 5 is the one the passes must borrow.
    dev->lightCounter = 5;
    Floats p(0), c(0), d(0);
    p.f[0] = 4;
    c.f[0] = 1;
    d.f[1] = -1;
    // Outside high-quality mode (the plain display's buffers) no pass runs; the passes below run in it.
    scene->highQualityMode = 0;
    EXPECT_EQ(callInt("int drawLight(vector position,vector color,float att,int shadows)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 0.5f).i(3, 2)),
              0);
    // The row still answers 0 when it draws nothing, so the empty list is what shows that the pass
    // was skipped.
    EXPECT_TRUE(passes.empty());
    scene->highQualityMode = 1;
    EXPECT_EQ(callInt("int drawLight(vector position,vector color,float att,int shadows)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 0.5f).i(3, 2)),
              0);
    EXPECT_EQ(callInt("int drawLightWithRange(vector position,vector color,float att,float range,int shadows)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 0.5f).f(3, 40).i(4, 0)),
              0);
    EXPECT_EQ(callInt("int drawSpotLightWithRange(vector pos,vector color,float att,float range,vector dir,int shd)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 1).f(3, 30).vec(4, d.f).i(5, 1)),
              0);
    // The script names its texture 50039, but the pass must receive the device's surface slot, -2.
    EXPECT_EQ(callInt("int drawSpotMap(vector pos,vector color,float att,vector dir,int nt,int shd)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 1).vec(3, d.f).i(4, 50039).i(5, 0)),
              0);
    // An assert and not an expect, because the lines below index the list. The records follow the
    // order of the calls: drawLight, drawLightWithRange, the spot light, the spot map.
    ASSERT_EQ(passes.size(), 4u);
    // Checked after two point passes that each left the count at 6.
    EXPECT_EQ(dev->lightCounter, 5);
    for (const PassCall& call : passes) {
        EXPECT_EQ(call.light, 5) << call.pass;
        EXPECT_EQ(call.position.x, 4.0f) << call.pass;
    }
    EXPECT_EQ(passes[0].range, 12.0f);
    // drawLight was given shadows 2 and the pass receives 1, so the row reduces the argument to a
    // switch before passing it on.
    EXPECT_EQ(passes[0].flag, 1);
    EXPECT_EQ(passes[1].range, 40.0f);
    EXPECT_EQ(passes[1].flag, 0);
    EXPECT_EQ(passes[2].pass, "spot");
    EXPECT_EQ(passes[2].range, 30.0f);
    EXPECT_EQ(passes[2].direction.y, -1.0f);
    EXPECT_EQ(passes[3].pass, "spotmap");
    EXPECT_EQ(passes[3].range, 12.0f);
    EXPECT_EQ(passes[3].texture, -2);  // SECONDARY2's surface

    passes.clear();
    // Slot indices end at 1023, so with a count of 1024 there is no slot left to borrow. The rows
    // refuse differently: drawLight answers 0 while drawRenderShadows answers -1.
    dev->lightCounter = 1024;
    EXPECT_EQ(callInt("int drawLight(vector position,vector color,float att,int shadows)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 0.5f).i(3, 0)),
              0);
    EXPECT_EQ(callInt("int drawRenderShadows(vector p,vector color,float att,float range,int stencil,int details,int "
                      "directionnal)",
                      Args().vec(0, p.f).vec(1, c.f).f(2, 1).f(3, 50).i(4, 1).i(5, 0).i(6, 0)),
              -1);
    EXPECT_EQ(callInt("int drawRenderShadowsBuiltIn(int light,int stencil,int details)", Args().i(0, 2).i(1, 0).i(2, 0)),
              0);
    EXPECT_TRUE(passes.empty());
    EXPECT_EQ(dev->lightCounter, 1024);
}

// Covers the on and off rules of an object's two lights, the setters and getters of the second
// one, and how its world position is found.
TEST_F(LightsShadows, DynamicLightsOfAddedObjects) {
    struct Case {
        float first, second;
        int32_t on, secondOn;
    };
    // The two lights follow different rules. The first is off at 0, -1 and -2 but on at 0.1 and
    // also at -2.5. The second is on here just for the positive values 0.1 and 1, and off at -3, 0
    // and -0.5.
    for (const Case& k : {Case{0, 0.1f, 0, 1}, Case{-1, -3, 0, 0}, Case{-2, 0, 0, 0}, Case{-2.5f, 1, 1, 1},
                          Case{0.1f, -0.5f, 1, 0}}) {
        scene->addedObjects[1]->lights[0].attenuation = k.first;
        scene->addedObjects[1]->lights[1].attenuation = k.second;
        EXPECT_EQ(callInt("int isDynamicLight(int n)", Args().i(0, 1)), k.on) << k.first;
        EXPECT_EQ(callInt("int isSecondDynamicLight(int n)", Args().i(0, 1)), k.secondOn) << k.second;
    }
    // Added object 3 does not exist. The integer rows report that as -1 and the float row as -1.0.
    EXPECT_EQ(callInt("int isDynamicLight(int n)", Args().i(0, 3)), -1);
    EXPECT_EQ(callFloat("float getSecondDynamicLightAttenuation(int n)", Args().i(0, -1)), -1.0f);

    Floats p(0), c(0), out(0);
    // The light sits at (1, 0, 0) in the object's own space. The two world positions below are
    // worked out from this point.
    p.f[0] = 1;
    c.f[1] = 0.5f;
    EXPECT_EQ(callInt("int setSecondDynamicLight(int n,vector pos,vector color,float att)",
                      Args().i(0, 2).vec(1, p.f).vec(2, c.f).f(3, 3)),
              0);
    EXPECT_EQ(callFloat("float getSecondDynamicLightAttenuation(int n)", Args().i(0, 2)), 3.0f);
    callInt("int getSecondDynamicLightColor(int n,vector v)", Args().i(0, 2).vec(1, out.f));
    EXPECT_EQ(out.f[1], 0.5f);

    // Placed by position and rotation: the matrix is rebuilt and stored; mode 512 keeps its own.
    MeshObject* o = scene->addedObjects[2];
    o->position = {10, 0, 0};
    // A quarter turn about y carries (1, 0, 0) onto the z axis, and the object's position adds 10
    // to x, giving (10, 0, 1) or (10, 0, -1). The check takes the absolute value because the sense
    // of the turn is not what it tests.
    o->rotation = {0, 90, 0};
    callInt("int getSecondDynamicLightWorldPosition(int n,vector v)", Args().i(0, 2).vec(1, out.f));
    EXPECT_NEAR(out.f[0], 10.0f, 1e-4f);
    EXPECT_NEAR(std::fabs(out.f[2]), 1.0f, 1e-4f);
    // The getter has a side effect: the matrix it rebuilt is now in the object, with the x
    // translation at element 12.
    EXPECT_EQ(o->worldMatrix.m[12], 10.0f);
    // In this mode the stored matrix is used as it is. An identity with 5 at element 13 moves (1,
    // 0, 0) to (1, 5, 0), the object's position of 10 plays no part, and element 12 stays 0.
    o->transformMode = 512;
    mat4InitIdentity(o->worldMatrix);
    o->worldMatrix.m[13] = 5;
    callInt("int getSecondDynamicLightWorldPosition(int n,vector v)", Args().i(0, 2).vec(1, out.f));
    EXPECT_EQ(out.f[0], 1.0f);
    EXPECT_EQ(out.f[1], 5.0f);
    EXPECT_EQ(o->worldMatrix.m[12], 0.0f);
}

TEST_F(LightsShadows, DynamicLightSettingsAndEffectConstants) {
    callInt("int setVarsLights(int onoff,float x,float z)", Args().i(0, 1).f(1, 0.5f).f(2, 0.25f));
    EXPECT_EQ(scene->multiOverride, 1);
    // A value of 2 switches the override off, and the two 9s are dropped: x and z keep what the
    // call with 1 stored.
    callInt("int setVarsLights(int onoff,float x,float z)", Args().i(0, 2).f(1, 9).f(2, 9));
    EXPECT_EQ(scene->multiOverride, 0);
    EXPECT_EQ(scene->multiOverrideX, 0.5f);
    EXPECT_EQ(scene->multiOverrideZ, 0.25f);

    // Slot 3 gets an effect and slot 4 stays empty for the refusal further down.
    ASSERT_EQ(effectWithConstants(3), 1);
    scriptEffectAt(scene.get(), 3)->receivesLights = 1;  // as the light-pass preparation marks it
    Floats p(0), c(0);
    p.f[0] = 1, p.f[1] = 2, p.f[2] = 3;
    c.f[0] = 0.5f;
    EXPECT_EQ(callInt("int setDynamicLightParams(int ns,vector pos,vector color,float attenuation,float range)",
                      Args().i(0, 3).vec(1, p.f).vec(2, c.f).f(3, 4).f(4, 10)),
              0);
    EXPECT_EQ(value(3, "Light"), (std::vector<float>{1, 2, 3, 0}));
    // The effect receives the reciprocal of the attenuation: 4 arrives as 1 / 4 = 0.25.
    EXPECT_EQ(value(3, "Attenuation")[0], 0.25f);
    // The range is sent with two derived values. For 10 the constant holds 10, 7 and 1/3, the last
    // being 1 / (10 - 7).
    const std::vector<float> range = value(3, "Range");
    EXPECT_EQ(range[0], 10.0f);
    EXPECT_EQ(range[1], 7.0f);
    EXPECT_NEAR(range[2], 1.0f / 3.0f, 1e-5f);
    // Two letters and the terminator each, hence the length 3 passed with them.
    char l[] = "L2", cc[] = "C2", a[] = "A2", r[] = "R2";
    EXPECT_EQ(callInt("int setDynamicLightParamsNames(int ns,char * _slight,vector pos,char * _scol,vector color,char * "
                      "_satt,float att,char * _srange,float range)",
                      Args().i(0, 3).text(1, l, 3).vec(2, p.f).text(3, cc, 3).vec(4, c.f).text(5, a, 3).f(6, 2).text(
                          7, r, 3).f(8, 1)),
              0);
    EXPECT_EQ(value(3, "C2")[0], 0.5f);
    // Same reciprocal as in the fixed-name row: attenuation 2 arrives as 0.5. The colour above is
    // passed through unchanged.
    EXPECT_EQ(value(3, "A2")[0], 0.5f);
    EXPECT_EQ(callInt("int setDynamicLightParams(int ns,vector pos,vector color,float attenuation,float range)",
                      Args().i(0, 4).vec(1, p.f).vec(2, c.f).f(3, 4).f(4, 10)),
              -1);  // an empty slot

    // The falloff reaches the receiving effects only at dynamic level 3.
    scene->lightingLevelCopyB = 2;
    // Called twice with the same 0.3. At level 2 the constant remains 0, so the value read after
    // the second call can come from that call alone.
    callInt("int setFallOffDynamicLight(float fall)", Args().f(0, 0.3f));
    EXPECT_EQ(value(3, "FALLOFF")[0], 0.0f);
    scene->lightingLevelCopyB = 3;
    callInt("int setFallOffDynamicLight(float fall)", Args().f(0, 0.3f));
    EXPECT_EQ(value(3, "FALLOFF")[0], 0.3f);
}

TEST_F(LightsShadows, VisibleLightsDaylightAndAmbient) {
    // The visibility calculation works on the scene's own device pointer, which this fixture does
    // not set. It is cleared again at the end of this part.
    scene->device = dev.get();
    scene->lightCount = 2;
    devSetLight(*dev, 0, {0, 0, 5}, 1, 1, 1, 1, 10);
    devSetLight(*dev, 1, {0, 0, 0}, 1, 1, 1, 1, 10);
    // The exact number of visible lights is not fixed here. What must hold is that the calculation
    // returns the same number the getter then reports.
    const int32_t n = callInt("int visibleLightsCalculate()");
    EXPECT_EQ(n, callInt("int visibleLightsGetNb()"));
    callInt("int visibleLightsReset()");
    EXPECT_EQ(callInt("int visibleLightsGetNb()"), 0);
    // After the reset the list is empty, so even entry 0 is out of range.
    EXPECT_EQ(callInt("int visibleLightsGetIndex(int n)", Args().i(0, 0)), -1);
    scene->device = nullptr;

    Floats v(0);
    v.f[0] = 0.2f, v.f[1] = 0.3f, v.f[2] = 0.4f;
    callInt("int setAmbientSecond(vector ambient)", Args().vec(0, v.f));
    EXPECT_EQ(scene->sceneColour2[1], 0.3f);
    // mainScene is global and outlives the test, so the component compared below is saved and put
    // back.
    const float kept = mainScene.sceneColour[0];
    callInt("int setPrimaryAmbient(vector ambient)", Args().vec(0, v.f));
    EXPECT_EQ(mainScene.sceneColour[0], 0.2f);
    // The primary ambient goes to the main scene. The scene under test is a different object and
    // must not take the colour.
    EXPECT_NE(scene->sceneColour[0], 0.2f);
    mainScene.sceneColour[0] = kept;
    callInt("int setDayLightVector(vector vect)", Args().vec(0, v.f));
    EXPECT_EQ(scene->sunDirection.z, 0.4f);

    // Both rows treat their argument alike: 1 switches on, while 2 and 0 switch off. The pointer
    // to member lets one loop check the two fields.
    for (auto [row, field] : {std::pair{"int renderDrawDaylight(int toggle)", &SceneContext::dayLightEnabled},
                              {"int renderDrawLights(int toggle)", &SceneContext::lightPassEnabled}})
        for (auto [toggle, stored] : {std::pair{2, 0}, {1, 1}, {0, 0}}) {
            callInt(row, Args().i(0, toggle));
            EXPECT_EQ(scene.get()->*field, stored) << row << " " << toggle;
        }
    callInt("int setDaylightDistance(float d)", Args().f(0, 80));
    EXPECT_EQ(callFloat("float getDaylightDistance()"), 80.0f);
    // Back to the distance the exterior-light test also uses. This is a global that TearDown does
    // not restore.
    daylightDistance = 160;

    // Each phase value is recognised by its own query, and in none of the four phases does the
    // general light query answer 1.
    for (auto [phase, row] : {std::pair{0, "int isWhileDrawingAmbient()"}, {-3, "int isWhileDrawingSpotMap()"},
                              {3, "int isWhileDrawingDynamicLightSecondary()"}, {-666, "int isWhileDrawingDayLight()"}}) {
        drawingPhase = phase;
        EXPECT_EQ(callInt(row), 1) << row;
        EXPECT_EQ(callInt("int isWhileDrawingLight()"), 0) << row;
    }
    // TearDown does not touch the phase, so it is set back to -666 here.
    drawingPhase = -666;
}

// The settings' tables: precision, the four-map switch and angle, distances, faces, bindings.
TEST_F(LightsShadows, ShadowSettingsAndQueries) {
    // The stored mode is not the argument: 1 stores 0, 0 stores 1, and the other values tried, -1
    // and 5, store 2.
    for (auto [onoff, mode] : {std::pair{1, 0}, {0, 1}, {-1, 2}, {5, 2}}) {
        callInt("int setShadowMappingPrecision(int onoff)", Args().i(0, onoff));
        EXPECT_EQ(scene->shadowMapPrecision, mode) << onoff;
    }
    callInt("int setFourtyAngle(float ang)", Args().f(0, 100));
    EXPECT_EQ(fourtyFaceAngle, 100.0f);
    // A negative angle does not get stored but selects the 135 degrees instead.
    callInt("int setFourtyAngle(float ang)", Args().f(0, -1));
    EXPECT_EQ(fourtyFaceAngle, 135.0f);

    // Set before the far distance on purpose. After zfar(800) the LOD distance is -1 and not 0.25
    // x 800 = 200, so the fraction is not carried over to a new far distance and has to be set
    // again.
    callInt("int zfarLOD(float pc)", Args().f(0, 0.25f));
    callInt("int zfar(float z)", Args().f(0, 800));
    EXPECT_EQ(scene->lodDistance, -1.0f);
    EXPECT_EQ(scene->zfarShadowDistance, 800.0f);
    // One zfar call feeds the shadow, glow and particle distances together.
    EXPECT_EQ(glowDistance, 800.0f);
    EXPECT_EQ(scene->particleDrawFar, 800.0f);
    callInt("int zfarLOD(float pc)", Args().f(0, 0.5f));
    // 0.5 of the 800 set above. A negative fraction, as in the next call, puts the distance back
    // to -1.
    EXPECT_EQ(scene->lodDistance, 400.0f);
    callInt("int zfarLOD(float pc)", Args().f(0, -0.5f));
    EXPECT_EQ(scene->lodDistance, -1.0f);
    glowDistance = 10000;

    Floats d(0);
    callInt("int getRenderTargetFourty(int fourty,vector dir)", Args().i(0, 3).vec(1, d.f));
    EXPECT_EQ(std::vector<float>(d.f, d.f + 3), (std::vector<float>{0, 1, 0}));
    callInt("int getRenderTargetFourty(int fourty,vector dir)", Args().i(0, 0).vec(1, d.f));
    EXPECT_NEAR(d.f[0] * d.f[0] + d.f[1] * d.f[1] + d.f[2] * d.f[2], 1.0f, 1e-5f);
    // No face has index 7. The direction is overwritten with zeros, so the unit vector left from
    // face 0 does not remain, while the centre row below still gives a y of 0.125.
    callInt("int getRenderTargetFourty(int fourty,vector dir)", Args().i(0, 7).vec(1, d.f));
    EXPECT_EQ(std::vector<float>(d.f, d.f + 3), (std::vector<float>{0, 0, 0}));
    callInt("int getRenderTargetFourtyCenter(int fourty,vector O)", Args().i(0, 7).vec(1, d.f));
    EXPECT_EQ(d.f[1], 0.125f);
    EXPECT_EQ(callInt("int getShadowMapOne()"), -1);

    // Bound stages: the shadow-map surface base minus NS, the four-map surfaces by quality.
    scene->shadowMapSurfaceBase = -9;
    // Base -9 with NS 1 gives slot -10: surfaces are numbered downward from the base.
    EXPECT_EQ(callInt("int setTextureShadowMap(int stage,int NS)", Args().i(0, 2).i(1, 1)), 0);
    EXPECT_EQ(dev->stageSlots[2], -10);
    // For the same NS of 1 each step down in quality lowers the slot by 4: -11, -15, -19.
    for (auto [quality, slot] : {std::pair{2, -11}, {1, -15}, {0, -19}}) {
        callInt("int setTextureFourty(int stage,int NS,int quality)", Args().i(0, 3).i(1, 1).i(2, quality));
        EXPECT_EQ(dev->stageSlots[3], slot) << quality;
    }
    // Stage 8 is past the last texture stage and is refused.
    EXPECT_EQ(callInt("int setTextureShadowMap(int stage,int NS)", Args().i(0, 8).i(1, 0)), -1);

    // 299 letters and a terminator, more than the scene keeps. The stored name must be cut to 127
    // characters and still be terminated, otherwise strlen could not return 127.
    char name[300];
    std::memset(name, 'n', sizeof name - 1);
    name[sizeof name - 1] = 0;
    callInt("int setShadowMapSizeVarName(char * _name)", Args().text(0, name, sizeof name));
    EXPECT_EQ(std::strlen(scene->shadowMapSizeName), 127u);
}

TEST_F(LightsShadows, PerObjectShadowSwitchesAndTags) {
    callInt("int setAddedShadow(int add,int on)", Args().i(0, 1).i(1, 1));
    EXPECT_EQ(scene->addedObjects[1]->shadowMode, 1);  // the field the shadow passes and the light step read
    // World object 2 does not exist, as the set-up adds two.
    EXPECT_EQ(callInt("int setWorldShadowed(int wo,int on)", Args().i(0, 2).i(1, 1)), -1);

    MeshObject* o = scene->addedObjects[0];
    // Bit 1 is set beforehand to show that the tag, bit 8, changes without touching it.
    o->flags = 1;
    // setTagShadow takes no object index. It works on the selected added object, so the selection
    // mode and the index must both be set first.
    addedSelectionMode = 1;
    scene->selectedObject = 0;
    callInt("int setTagShadow(int onoff)", Args().i(0, 1));
    callInt("int setTagShadow(int onoff)", Args().i(0, 1));
    // Called twice, yet the flags are 1 + 8 = 9 and not 17, so the bit is set and not added.
    // Clearing twice further down likewise ends at 1.
    EXPECT_EQ(o->flags, 9);
    callInt("int setTagShadow(int onoff)", Args().i(0, 2));
    // An argument of 2 leaves the tag as it was, unlike the toggles elsewhere that treat 2 as off.
    EXPECT_EQ(o->flags, 9);
    callInt("int setTagShadow(int onoff)", Args().i(0, 0));
    callInt("int setTagShadow(int onoff)", Args().i(0, 0));
    EXPECT_EQ(o->flags, 1);
    addedSelectionMode = 0;
    EXPECT_EQ(callInt("int setAddedTagShadow(int add,int shd)", Args().i(0, 3).i(1, 1)), -1);
    EXPECT_EQ(callInt("int setAddedTagShadow(int add,int shd)", Args().i(0, 2).i(1, 1)), 0);
    EXPECT_EQ(scene->addedObjects[2]->flags & 8, 8);
    EXPECT_EQ(callInt("int vertexBufferNoShadow(int wo)", Args().i(0, -1)), -1);

    // 0x101 is 257, but the object stores 1.
    callInt("int toggleWorldOnlyShadows(int n,int sg)", Args().i(0, 1).i(1, 0x101));
    EXPECT_EQ(scene->worldObjects[1]->onlyShadow, 1);
}

// Follows a light through the visibility test, the borrowed slot and the choice between the point
// and directional shadow passes, then the daylight form of the built-in row.
TEST_F(LightsShadows, ImmediateShadowPassesForOneLight) {
    // The camera's view the rows send is the program's; a capture run by an earlier test leaves it
    // turned as captures do.
    mat4Identity(viewMatrix);
    // Slots 0 and 1 count as taken, so a borrowed slot is number 2.
    dev->lightCounter = 2;
    scene->device = dev.get();  // the visibility test looks through its view (identity: along +z)
    Floats p(0), c(0);
    // Far and outside the view: culled, the table unchanged.
    p.f[2] = -1000;
    // Shared by the calls below, which differ in the light's position and in the last argument,
    // the directional switch.
    const char* row = "int drawRenderShadows(vector p,vector color,float att,float range,int stencil,int details,int "
                      "directionnal)";
    // The view looks along +z and the light is 1000 behind with a range of 10, so nothing it
    // reaches can be seen.
    EXPECT_EQ(callInt(row, Args().vec(0, p.f).vec(1, c.f).f(2, 1).f(3, 10).i(4, 1).i(5, 3).i(6, 0)), -1);
    // Slot 2 still has the range the reset left. The culling therefore comes before the slot is
    // filled.
    EXPECT_EQ(dev->lights[2].range, 0.0f);
    devSetLight(*dev, 1, {0, 0, -1000}, 1, 1, 1, 1, 10);
    EXPECT_EQ(callInt("int drawRenderShadowsBuiltIn(int light,int stencil,int details)", Args().i(0, 1).i(1, 1).i(2, 0)),
              0);
    EXPECT_TRUE(passes.empty());

    // Nearer than its range: slot 2 borrowed, the pass result returned, the count put back.
    p.f[2] = -5;
    // The light is still behind the eye, at z = -5, but its range of 10 reaches past the eye into
    // the view, so it is not culled. The 7 comes from the fake pass and shows that the row hands
    // the result on.
    EXPECT_EQ(callInt(row, Args().vec(0, p.f).vec(1, c.f).f(2, 1).f(3, 10).i(4, 1).i(5, 3).i(6, 0)), 7);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0].light, 2);
    EXPECT_EQ(passes[0].range, 10.0f);
    EXPECT_EQ(passes[0].flag, 1);
    EXPECT_EQ(passes[0].texture, 3);
    EXPECT_EQ(dev->lightCounter, 2);
    // Directional: the light vector, whatever the range.
    EXPECT_EQ(callInt(row, Args().vec(0, p.f).vec(1, c.f).f(2, 1).f(3, 10).i(4, 1).i(5, 3).i(6, 1)), 5);

    // The daylight: MULTI.y x 2048 during the pass, then put back.
    multiVector = {0, 0.5f, 0};
    // Light -1 selects the daylight, which runs the directional pass and so answers 5.
    passes.clear();
    EXPECT_EQ(callInt("int drawRenderShadowsBuiltIn(int light,int stencil,int details)", Args().i(0, -1).i(1, 0).i(2, 0)),
              5);
    ASSERT_EQ(passes.size(), 1u);
    // 0.5 x 2048 = 1024, seen by the fake while the pass ran.
    EXPECT_EQ(passes[0].range, 1024.0f);
    EXPECT_EQ(multiVector.y, 0.5f);
    // The pass leaves traces beside the restored y: x now holds 0.015 divided by the daylight
    // distance, and the third daylightMulti value is that divided by 256.
    EXPECT_FLOAT_EQ(multiVector.x, 0.015f / daylightDistance);
    EXPECT_FLOAT_EQ(scene->daylightMulti[2], 0.015f / daylightDistance / 256.0f);
    // A global that TearDown does not restore, so it is given its value for later tests here.
    multiVector = {0, 10, 0};
    scene->device = nullptr;
}

// The switch is shd for the draw only.
TEST_F(LightsShadows, SceneShadowsDrawKeepsTheFrameSwitch) {
    // Static, because the hook takes no captures and still has to report back to the test.
    static int32_t seen = -1;
    static bool full = false;
    // Notes the shadow switch as it stands inside the draw. Looking at it after the row returns
    // would show the restored value instead.
    lightPassHooks.renderCurrentScene = [](bool f) {
        seen = shadowMode;
        full = f;
    };
    callInt("int setShadows(int on)", Args().i(0, 2));
    callInt("int renderDrawSceneShadows(int on,int shd)", Args().i(0, 1).i(1, 0));
    EXPECT_EQ(seen, 0);
    EXPECT_TRUE(full);
    // The draw ran with 0, and the 2 chosen by setShadows is back afterwards.
    EXPECT_EQ(shadowMode, 2);
    // The first argument decides whether the scene is drawn in full: 1 gave true above and 2 gives
    // false.
    callInt("int renderDrawSceneShadows(int on,int shd)", Args().i(0, 2).i(1, 1));
    EXPECT_FALSE(full);
}

// The plane of the shadow lies 0.1 past the near plane along the view; the light on its far side
// flips it. A point on the plane projects to itself.
TEST_F(LightsShadows, ShadowMatrixProjectsOntoThePlanePastTheNearPlane) {
    // With an identity view and the near plane at 1, the plane of the shadow is z = 1.1.
    mat4InitIdentity(dev->cameraView);
    dev->nearPlane = 1.0f;
    Floats base(0), m(0);
    // The light is behind the plane, at z = -5, and the point projected last lies in front of it,
    // so the ray between them crosses the plane.
    base.f[0] = 0, base.f[1] = 10, base.f[2] = -5;
    ASSERT_EQ(callInt("int shadowMatrixProjection(vector base,matrix result)", Args().vec(0, base.f).vec(1, m.f)), 0);
    // The script's matrix holds M[r][c] at 4c + r: M times the column (x, y, z, 1) lies on z = 1.1.
    auto project = [&](Vec3 q) {
        float out[4];
        for (int r = 0; r < 4; ++r) out[r] = q.x * m.f[r] + q.y * m.f[4 + r] + q.z * m.f[8 + r] + m.f[12 + r];
        // A projection from a point gives a fourth component other than 1, so the result has to be
        // divided by it before it can be compared.
        return Vec3{out[0] / out[3], out[1] / out[3], out[2] / out[3]};
    };
    const Vec3 onPlane = project({3, 4, 1.1f});
    EXPECT_NEAR(onPlane.x, 3.0f, 1e-4f);
    EXPECT_NEAR(onPlane.z, 1.1f, 1e-4f);
    // The ray from the light (0, 10, -5) to (0, 0, 5) meets z = 1.1 after 6.1 of its 10 units in
    // z, at (0, 3.9, 1.1).
    EXPECT_NEAR(project({0, 0, 5}).z, 1.1f, 1e-4f);
}

// The current level changes no level and creates nothing but still shares the main scene's effects.
TEST_F(LightsShadows, TheCurrentLevelStillSharesWithSecondaryScenes) {
    // Declared in this test and registered by raw pointer through the record, so it must be
    // unregistered before it goes out of scope.
    ScenePtr secondary = makeScene();
    secondary->isSecondary = 1;
    SecondaryScene record{};
    record.scene = secondary.get();
    sceneRegisterSecondary(scene.get(), &record);
    // All three levels are 2 already, which makes the request for 2 below a request for the
    // current level.
    scene->lightingLevel = scene->lightingLevelCopyA = scene->lightingLevelCopyB = 2;
    // Its address alone matters: finding the same pointer in the secondary scene proves the
    // sharing.
    EffectBuffer marker;
    scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPM] = &marker;
    EXPECT_EQ(callInt("int renderDrawShadowMapping(int value)", Args().i(0, 2)), 0);
    EXPECT_EQ(secondary->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPM], &marker);
    // Effects are shared but the level is not: the secondary scene stays at 0.
    EXPECT_EQ(secondary->lightingLevel, 0);
    EXPECT_EQ(scene->lightingLevelsBuilt[2], 1);
    // A copy equal to the main level changes nothing.
    callInt("int renderDrawShadowMappingDynamic(int value)", Args().i(0, 2));
    EXPECT_EQ(scene->lightingLevelCopyB, 2);
    // The marker lives on the stack, so both scenes must drop their pointers to it before they are
    // torn down.
    scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPM] = nullptr;
    secondary->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPM] = nullptr;
    sceneUnregisterSecondary(scene.get(), &record);
}

// With level 3, the dynamic copy set to 1 makes the level-1 effects and keeps the main level; 3 again
// equals the main level and changes nothing. The main level set to 1 moves all three copies.
TEST_F(LightsShadows, LevelCopiesKeepTheMainLevel) {
    // The level change really creates effects here, which needs a device. It stays attached until
    // they have been deleted below.
    scene->device = dev.get();
    scene->lightingLevel = scene->lightingLevelCopyA = scene->lightingLevelCopyB = 3;
    // Only which effects exist matters: every batch effect gets the small FLAT text.
    effectsTextOverride = [](int32_t slot) {
        // Slots of BUILTIN_GROUP_S get a null text from the override, the others the FLAT one.
        return BUILTIN_EFFECT_TABLE[slot].group == BUILTIN_GROUP_S ? nullptr : builtinEffectText(EFFECT_SCRIPT_FLAT);
    };
    callInt("int renderDrawShadowMappingDynamic(int value)", Args().i(0, 1));
    EXPECT_EQ(scene->lightingLevel, 3);
    // The dynamic row moves copy B, the interior row further down moves copy A, and neither
    // changes the main level.
    EXPECT_EQ(scene->lightingLevelCopyB, 1);
    EXPECT_EQ(scene->lightingLevelsBuilt[1], 1);
    EXPECT_NE(scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPM], nullptr);  // a shadow-mapping effect of level 1
    EXPECT_EQ(scene->builtinEffects[EFFECT_SCRIPT_BUMPWO_SPOTM], nullptr);  // none of level 2
    callInt("int renderDrawShadowMappingDynamic(int value)", Args().i(0, 3));
    // The request for 3 equals the main level and is ignored, so the copy keeps 1 and does not
    // return to 3.
    EXPECT_EQ(scene->lightingLevelCopyB, 1);
    callInt("int renderDrawShadowMappingInterior(int value)", Args().i(0, 0));
    EXPECT_EQ(scene->lightingLevelCopyA, 0);
    EXPECT_EQ(scene->lightingLevel, 3);
    callInt("int setShadersMethod(int value)", Args().i(0, 1));
    EXPECT_EQ(scene->lightingLevel, 1);
    EXPECT_EQ(scene->lightingLevelCopyA, 1);
    EXPECT_EQ(scene->lightingLevelCopyB, 1);
    // The override is global, so it must not outlast this test.
    effectsTextOverride = nullptr;
    effectsDeleteBuiltIns(scene.get());
    // The probe buffers the creation built: freed for real, not just recorded by the fixture's hook.
    auto* const recordFree = sceneHooks.devBufferFree;
    // With the hook empty the scene's clean-up frees the buffers itself. The recording hook
    // returns right after, before the fixture's own teardown.
    sceneHooks.devBufferFree = nullptr;
    sceneDestroyExtras(scene.get());
    sceneHooks.devBufferFree = recordFree;
    scene->device = nullptr;
}

// Fog and glow values the frame render and driver read.
TEST_F(LightsShadows, FogAndGlowSettings) {
    callInt("int setVolumetricFog(int nt,float zf1,float zf2)", Args().i(0, 7).f(1, 2).f(2, 90));
    callInt("int setColorFog(int R,int G,int B)", Args().i(0, 10).i(1, 20).i(2, 30));
    // Turns the mode to 0 but keeps the texture, distances and colour, as the checks below show,
    // so they need not be given again.
    callInt("int unsetFog()");
    EXPECT_EQ(fogMode, 0);
    EXPECT_EQ(fogTexture, 7);
    EXPECT_EQ(fogFar, 90.0f);
    EXPECT_EQ(fogColour[2], 30);
    callInt("int setVolumetricFogNoErase(int nt,float zf1,float zf2)", Args().i(0, 7).f(1, 2).f(2, 90));
    EXPECT_EQ(fogMode, 2);
    fogGlowRunStartReset();
    EXPECT_EQ(fogMode, 0);
    // These globals are put back by hand for the tests that follow.
    fogTexture = 0, fogNear = 0, fogFar = 50, fogColour[0] = fogColour[1] = fogColour[2] = 100;

    // Each off value comes right after an on, so 2 and 0 are both seen to bring the shift from
    // 2048 back to 0 and not merely to leave it there.
    for (auto [onoff, shift] : {std::pair{1, 2048}, {2, 0}, {1, 2048}, {0, 0}}) {
        callInt("int setGlowTextureShift(int onoff)", Args().i(0, onoff));
        EXPECT_EQ(glowSettings.textureShift, shift) << onoff;
    }
    callInt("int setGlow(int glow,int focus)", Args().i(0, 3).i(1, 4));
    callInt("int setGlowMisc(float aspect,float div)", Args().f(0, 0.5f).f(1, 12));
    EXPECT_EQ(glowSettings.size, 3);
    EXPECT_EQ(glowSettings.divisor, 12.0f);
    // The run-start reset also covers glow: the size returns to -1 and the aspect to 0.1,
    // replacing the 3 and 0.5 set above.
    fogGlowRunStartReset();
    EXPECT_EQ(glowSettings.size, -1);
    EXPECT_EQ(glowSettings.aspect, 0.1f);

    // A name no function has: nothing drawn, 0; a surface glow answers SECONDARY3 and leaves the target.
    char name[] = "noSuchFunction";
    EXPECT_EQ(callInt("int renderDrawGlow(int glow,int focus,char *function_name)",
                      Args().i(0, 1).i(1, 1).text(2, name, sizeof name)),
              0);
    scene->device = dev.get();  // the target is put back through the scene's device, as in the player
    const int32_t target = dev->currentTarget;
    // A known texture in stage 0, so that it shows whether the glow call binds something.
    devBindStage0(*dev, 5);
    EXPECT_EQ(callInt("int renderDrawGlowSurface(int glow,int focus,int surf)", Args().i(0, 1).i(1, 2).i(2, 50047)), 50040);
    EXPECT_EQ(dev->stageSlots[0], 5);  // 50047 (SECONDARY10) binds nothing new
    // Same answer as for 50047, but this surface is bound, as slot -9, in place of the 5.
    EXPECT_EQ(callInt("int renderDrawGlowSurface(int glow,int focus,int surf)", Args().i(0, 1).i(1, 2).i(2, 50046)), 50040);
    EXPECT_EQ(dev->stageSlots[0], -9);
    EXPECT_EQ(dev->currentTarget, target);
    EXPECT_EQ(scene->occlusionAggressive, 1);
    // The device is shared by the suite, so stage 0 is not left pointing at a surface.
    devBindStage0(*dev, 0);
    scene->device = nullptr;
}

// The plane through the origin with N = (0, 1, 0) negates y; the script matrix reaches a script
// effect, the built-in one stays apart.
TEST_F(LightsShadows, ReflectionMatricesAndThePlane) {
    Floats p(0), n(0);
    n.f[1] = 1;
    callInt("int renderSetReflection(vector P,vector N)", Args().vec(0, p.f).vec(1, n.f));
    // An identity except for -1 at element 5, the y scale.
    const std::vector<float> negateY{1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(std::vector<float>(scriptReflection.m, scriptReflection.m + 16), negateY);
    // Still 1: the script's reflection and the built-in one are separate matrices, and this row
    // changes the first.
    EXPECT_EQ(builtinReflection.m[5], 1.0f);
    ASSERT_EQ(effectWithConstants(2), 1);
    char name[] = "LP";
    EXPECT_EQ(callInt("int setReflection(int n,char *_name)", Args().i(0, 2).text(1, name, 3)), 0);
    // No effect was created in slot 9, so there is nothing to receive the matrix.
    EXPECT_EQ(callInt("int setReflection(int n,char *_name)", Args().i(0, 9).text(1, name, 3)), -1);
    callInt("int renderResetReflection()");
    EXPECT_EQ(scriptReflection.m[5], 1.0f);

    // Cull 0 mirrors the draws but is no reflection; cull 1 is one until reset.
    callInt("int renderSetReflectionPlane(float a,float b,float c,float d,int cull)",
            Args().f(0, 0).f(1, 2).f(2, 0).f(3, -4).i(4, 0));
    EXPECT_NE(dev->reflection.m[5], 1.0f);  // the device plane from the plane as given
    // The scene keeps the plane with a normal of length 1: (0, 2, 0, -4) divided by 2 gives (0, 1,
    // 0, -2).
    EXPECT_EQ(scene->reflectionPlane[1], 1.0f);
    EXPECT_EQ(scene->reflectionPlane[3], -2.0f);
    EXPECT_EQ(callInt("int isReflection()"), 0);
    callInt("int renderSetReflectionPlane(float a,float b,float c,float d,int cull)",
            Args().f(0, 0).f(1, 1).f(2, 0).f(3, 0).i(4, 1));
    EXPECT_EQ(callInt("int isReflection()"), 1);
    EXPECT_EQ(callInt("int isWhileDrawingReflection()"), 1);
    // This time the plane is given with a unit normal, so the device's y scale is exactly -1.
    EXPECT_EQ(dev->reflection.m[5], -1.0f);
    EXPECT_EQ(scene->reflectionPlaneActive, 1);
    callInt("int renderResetReflectionPlane()");
    EXPECT_EQ(callInt("int isReflection()"), 0);
    EXPECT_EQ(dev->reflection.m[5], 1.0f);
    EXPECT_EQ(reflectionPlaneActive, 0);
}

TEST_F(LightsShadows, ReflectionPassAndWaterSettings) {
    struct Case {
        int32_t param, mode, texture, target;
    };
    // The texture and target pair goes with the size of the number: 2 and -2 both take -8 and
    // 50045, the others -6 and 50043. The mode separates them, being 1 for 2 but 2 for -2. Keep
    // the -2 case last, since the stage check after the loop expects its texture.
    for (const Case& k : {Case{2, 1, -8, 50045}, Case{-1, 2, -6, 50043}, Case{3, 2, -6, 50043}, Case{0, 0, -6, 50043},
                          Case{-2, 2, -8, 50045}}) {
        callInt("int setReflectionEffectDetails(int param)", Args().i(0, k.param));
        EXPECT_EQ(scene->reflectionEffectMode, k.mode) << k.param;
        EXPECT_EQ(scene->reflectionDetailPair[0], k.texture) << k.param;
        EXPECT_EQ(scene->reflectionDetailPair[1], k.target) << k.param;
    }
    callInt("int setTextureReflection(int stage)", Args().i(0, 1));
    // Slot -8 is the texture the last case of the loop left in reflectionDetailPair.
    EXPECT_EQ(dev->stageSlots[1], -8);
    EXPECT_EQ(callInt("int setTextureReflection(int stage)", Args().i(0, 8)), -1);

    // 2 switches both parts on, 1 the first alone, and 0 and the unknown 5 switch both off. The 5
    // follows the 2, so it is seen to clear them.
    for (auto [onoff, first, second] : {std::tuple{2, 1, 1}, {5, 0, 0}, {1, 1, 0}, {0, 0, 0}}) {
        callInt("int setWaterEffect(int onoff)", Args().i(0, onoff));
        EXPECT_EQ(scene->waterEffect[0], first) << onoff;
        EXPECT_EQ(scene->waterEffect[1], second) << onoff;
    }
    callInt("int setWaterEffectDetails(int level)", Args().i(0, 3));
    EXPECT_EQ(scene->waterDetailPair[1], 50045);
    callInt("int setWaterEffectSpeedSecond(float x,float y,float z)", Args().f(0, 7).f(1, 8).f(2, 9));
    callInt("int setWaterEffectHypnosisSecond(float acc)", Args().f(0, 4));
    callInt("int setWaterEffectMove(float x,float y)", Args().f(0, 1).f(1, 2));
    callInt("int setWaterEffectReset()");
    // The reset covers the first eight values, which include the movement just set. The last four
    // belong to the second layer and keep 7, 8, 9 from its speed and 4 from its hypnosis setting.
    EXPECT_EQ(std::vector<float>(scene->waterValues, scene->waterValues + 12),
              (std::vector<float>{0.05f, 0.01f, 0.03f, 0.015f, 8, 1, 5, 5, 7, 8, 9, 4}));
    scene->aspectVector = {1, 1, 0.75f};
    callInt("int setWaterEffectAspect(float scx,float scy)", Args().f(0, 2).f(1, 3));
    // The row takes two factors. The third component comes from the scene's aspectVector.
    EXPECT_EQ(scene->waterAspect.z, 0.75f);

    // Entries of a world object; the All form over its plane count.
    MeshObject* o = scene->worldObjects[1];
    // With no planes the All form has nothing to loop over and leaves entry 0 at 0.
    o->planeCount = 0;
    callInt("int setReflectionParameterAll(int wo,int nb,float step)", Args().i(0, 1).i(1, 4).f(2, 0.5f));
    EXPECT_EQ(o->reflectionSteps[0], 0);
    // With two planes entries 0 and 1 are written, and entry 2 staying 0 shows the loop stops at
    // the count.
    o->planeCount = 2;
    callInt("int setReflectionParameterAll(int wo,int nb,float step)", Args().i(0, 1).i(1, 4).f(2, 0.5f));
    EXPECT_EQ(o->reflectionSteps[1], 4);
    EXPECT_EQ(o->reflectionSteps[2], 0);
    // Plane 6 is outside the object's entries and is refused.
    EXPECT_EQ(callInt("int setReflectionParameter(int wo,int p,int nb,float step)", Args().i(0, 1).i(1, 6).i(2, 1).f(3, 1)),
              -1);
    char unknown[] = "noSuchFunction";
    CompiledFunction* kept = scene->interiorReflectionFunction;
    callInt("int setFuncDrawReflectionInterior(char *_fn_name)", Args().text(0, unknown, sizeof unknown));
    // A name that is not found keeps the earlier function and does not clear it.
    EXPECT_EQ(scene->interiorReflectionFunction, kept);
    reflectionRunStartReset();
    EXPECT_EQ(scene->reflectionEffectMode, 1);
}

}  // namespace

namespace {

// The probe's size limits and face cameras, the environment switches, the per-object switches and
// the restart resets.
TEST_F(LightsShadows, ProbeAndEnvironmentSettings) {
    // The size must be at least 1 and at most 2048. The refused calls must not allocate, as the
    // next check shows.
    for (const int32_t bad : {0, -3, 2049}) EXPECT_EQ(callInt("int initProbe(int basesize)", Args().i(0, bad)), -1) << bad;
    EXPECT_EQ(probeCross.pixels, nullptr);
    ASSERT_EQ(callInt("int initProbe(int basesize)", Args().i(0, 4)), 0);
    ASSERT_NE(probeCross.pixels, nullptr);
    // The probe is a cross of 3 by 4 tiles: a base size of 4 gives 12 by 16 pixels.
    EXPECT_EQ(probeCross.width, 12);
    EXPECT_EQ(probeCross.height, 16);
    EXPECT_EQ(probeTileSize, 4);
    // Four bytes per pixel make 12 x 16 x 4 = 768 bytes, all of them cleared.
    EXPECT_TRUE(std::all_of(probeCross.pixels, probeCross.pixels + 12 * 16 * 4, [](uint8_t b) { return b == 0; }));
    callInt("int freeProbe()");
    EXPECT_EQ(probeCross.pixels, nullptr);
    EXPECT_EQ(probeTileSize, 0);
    // No array of that name (no program): nothing made, nothing drawn.
    char buf[] = "buf";
    EXPECT_EQ(callInt("int createEnvMapFromProbe(int size,char * _buffer)", Args().i(0, 8).text(1, buf, sizeof buf)), 0);
    Floats cam(0), tgt(0);
    tgt.f[2] = 1;
    watchStates(true);
    EXPECT_EQ(callInt("int renderAddedToTexture(int wo,vector cam,vector tgt,char * _buf,int w,int h,int bound)",
                      Args().i(0, 0).vec(1, cam.f).vec(2, tgt.f).text(3, buf, sizeof buf).i(4, 8).i(5, 8).i(6, 0)),
              0);
    // An empty state record proves that no drawing was started, which the answer 0 alone would
    // not.
    EXPECT_EQ(takeStates(), "");
    watchStates(false);

    // The sign, then the axis in either case; anything else face 0.
    const char* const VIEW = "float setViewWithProbe(vector pos,char * orientation,matrix mv,vector cam,vector targ,int set)";
    for (auto [text, face] : {std::pair{"-Y", 5}, {"Y", 0}, {"+x", 2}, {"-z", 1}, {"+Y", 4}, {"-X", 3}, {"*y", 0}}) {
        SCOPED_TRACE(text);
        Floats pos(0), mv(0), eye(0), target(0);
        pos.f[0] = 1, pos.f[1] = 2, pos.f[2] = 3;
        // Room for the sign, the axis letter and the terminator.
        char orientation[4];
        std::snprintf(orientation, sizeof orientation, "%s", text);
        const Mat4 keptView = dev->cameraView;
        EXPECT_EQ(callFloat(VIEW, Args().vec(0, pos.f).text(1, orientation, sizeof orientation).vec(2, mv.f)
                                      .vec(3, eye.f).vec(4, target.f).i(5, 0)),
                  0.0f);
        // The target handed back is the eye plus the face's direction, so it lies near the eye and
        // not at a fixed point of the scene.
        const Vec3 d = probeFaces[face].direction;
        EXPECT_EQ((std::vector<float>{eye.f[0], eye.f[1], eye.f[2]}), (std::vector<float>{1, 2, 3}));
        EXPECT_EQ((std::vector<float>{target.f[0], target.f[1], target.f[2]}),
                  (std::vector<float>{1 + d.x, 2 + d.y, 3 + d.z}));
        const Mat4 view = probeFaceView({1, 2, 3}, face).view;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(mv.f[4 * r + c], view.m[4 * c + r]);  // the script's transpose
        EXPECT_EQ(std::memcmp(&dev->cameraView, &keptView, sizeof keptView), 0);  // set 0: not made current
    }
    {
        // Set: the face's camera becomes the current one (put back after).
        const ViewCamera keptCamera = viewCamera;
        // Making a probe face current changes the view camera, the main scene's eye and target,
        // the roll, and the device's focal length, view and projection. These are shared by the
        // process and are saved before the call.
        const Vec3 keptEye = mainScene.cameraEye, keptTarget = mainScene.cameraTarget;
        const float keptRoll = cameraPlacement.cameraRoll, keptFocal = dev->focal;
        const Mat4 keptDeviceView = dev->cameraView, keptViewMatrix = viewMatrix;
        const int32_t keptWidth = dev->projectionWidth, keptHeight = dev->projectionHeight;
        Floats pos(0), mv(0), eye(0), target(0);
        char orientation[] = "-y";
        callFloat(VIEW, Args().vec(0, pos.f).text(1, orientation, sizeof orientation).vec(2, mv.f).vec(3, eye.f)
                            .vec(4, target.f).i(5, 1));
        // "-y" is face 5, so the device must now hold exactly that face's view.
        const Mat4 view = probeFaceView({0, 0, 0}, 5).view;
        EXPECT_EQ(std::memcmp(&dev->cameraView, &view, sizeof view), 0);
        EXPECT_EQ(viewCamera.target.y, -1.0f);
        viewCamera = keptCamera;
        mainScene.cameraEye = keptEye, mainScene.cameraTarget = keptTarget;
        cameraPlacement.cameraRoll = keptRoll, dev->focal = keptFocal;
        // The device's camera too: a later drawing test in the same process projects through it.
        viewMatrix = keptViewMatrix;
        dev->projectionWidth = keptWidth, dev->projectionHeight = keptHeight;
        // The focal length is already back at this point, so the projection is set again with the
        // kept size and the kept focal length together.
        devSetProjection(*dev, keptWidth, keptHeight);
        devSetView(*dev, keptDeviceView);
    }

    // Here just 1 switches on; 2 counts as off. drawEnvMappingInLight below differs, storing 1 for
    // a 5.
    for (auto [onoff, each] : {std::pair{0, 0}, {2, 0}, {1, 1}}) {
        callInt("int drawEachEnviro(int onoff)", Args().i(0, onoff));
        EXPECT_EQ(scene->enviroEachDraw, each) << onoff;
    }
    scene->enviroTexture = 12;
    EXPECT_EQ(callInt("int setTextureEnviro(int stage)", Args().i(0, 3)), 0);
    EXPECT_EQ(dev->stageSlots[3], 12);
    EXPECT_EQ(callInt("int setTextureEnviro(int stage)", Args().i(0, 8)), -1);
    callInt("int drawEnvMappingInLight(int onoff)", Args().i(0, 5));
    EXPECT_EQ(scene->envMappingInLight, 1);

    // setEnvMap: 0 and 1 set the byte, every value marks the settings changed.
    const MeshObject* keptSelected = selectedObject;
    // The row acts on the selected object and refuses when there is none.
    selectedObject = nullptr;
    EXPECT_EQ(callInt("int setEnvMap(int onoff)", Args().i(0, 1)), -1);
    MeshObject* chosen = scene->addedObjects[0];
    selectedObject = chosen;
    // 2 follows 1 and -1 follows 0, so both are seen to leave the byte as it was.
    for (auto [onoff, mapped] : {std::pair{1, 1}, {2, 1}, {0, 0}, {-1, 0}}) {
        // Cleared in each round, so the 1 found afterwards comes from that round's call.
        chosen->envSettingsChanged = 0;
        EXPECT_EQ(callInt("int setEnvMap(int onoff)", Args().i(0, onoff)), 0);
        EXPECT_EQ(chosen->envMapped, mapped) << onoff;
        EXPECT_EQ(chosen->envSettingsChanged, 1) << onoff;
    }
    selectedObject = const_cast<MeshObject*>(keptSelected);

    MeshObject* a = scene->addedObjects[1];
    // The 4 must be removed by the row and the 1 must survive it.
    a->renderFlags0 = 4 | 1;
    EXPECT_EQ(callInt("int setAddedEnvMapping(int add)", Args().i(0, 1)), 0);
    EXPECT_EQ(a->renderFlags0, 1);
    EXPECT_EQ(a->envMapped, 1);
    EXPECT_EQ(callInt("int setAddedEnvMapping(int add)", Args().i(0, 3)), -1);
    EXPECT_EQ(callInt("int isAddedEnvMapping(int wo)", Args().i(0, 1)), 1);
    EXPECT_EQ(callInt("int drawAddedIsEnvMapping(int wo)", Args().i(0, 2)), 0);
    // An index out of range answers 0 here, the same as an object without environment mapping, so
    // this query cannot tell the two apart.
    EXPECT_EQ(callInt("int drawAddedIsEnvMapping(int wo)", Args().i(0, 3)), 0);
    // Both declarations lead to one handler, so the answers checked above hold for either name.
    EXPECT_EQ(builtinRowOf("int drawAddedIsEnvMapping(int wo)")->intHandler,
              builtinRowOf("int isAddedEnvMapping(int wo)")->intHandler);
    // The object needs faces before a texture can be set on them. The row writes texture2 of both.
    meshAllocArrays(a, 3, 2);
    EXPECT_EQ(callInt("int setAddedEnvTexture(int add,int nt)", Args().i(0, 1).i(1, 17)), 0);
    EXPECT_EQ(a->faces[0].texture2, 17);
    EXPECT_EQ(a->faces[1].texture2, 17);

    // Restart: the reflection image mode, the interior function, the divisors and aspect, and the
    // environment mapping in the light passes go back; what run start alone resets stays.
    SceneContext* keptCurrent = currentScene;
    scene->reflectionEffectMode = 0;
    // Any pointer that is not null will do, as it is compared and never called. The restart has to
    // clear it.
    scene->interiorReflectionFunction = reinterpret_cast<CompiledFunction*>(a);
    // The one value in this group that the restart must leave alone; it is put back by hand at the
    // end.
    scene->waterScaling = 3;
    waterDistanceDivisor = 9;
    glowSettings.aspect = 2, glowSettings.divisor = 3;
    daylightMinDistance = 40;
    runRestartResets();
    // currentScene was saved before the restart and is put back whatever the resets left in it.
    currentScene = keptCurrent;
    EXPECT_EQ(scene->reflectionEffectMode, 1);
    EXPECT_EQ(scene->interiorReflectionFunction, nullptr);
    EXPECT_EQ(scene->envMappingInLight, 0);
    EXPECT_EQ(scene->waterScaling, 3);
    EXPECT_EQ(waterDistanceDivisor, 1.5f);
    EXPECT_EQ(glowSettings.aspect, 0.1f);
    EXPECT_EQ(glowSettings.divisor, 48.0f);
    EXPECT_EQ(daylightMinDistance, 16.0f) << "the daylight's minimum distance";
    scene->waterScaling = 0;
}

// The default pair comes from the program's environment image whatever name restoreEnvironment is
// given; setEnvironmentImage takes an image slot at its own size under the owner "ENVIRO", cleared
// after; loadEnvironment of a name nothing holds installs nothing.
TEST_F(LightsShadows, EnvironmentPairs) {
    // Drops a program image that may have been decoded earlier, since the count of one decode
    // below needs a fresh start.
    probeEnvironmentRelease();
    const FrameHooks kept = frameHooks;
    static int32_t decodes;
    // The counter is static so the capture-free hook can reach it, and it keeps its value between
    // runs of the test, hence the explicit zero.
    decodes = 0;
    frameHooks.environmentImageDecode = [](ImageRecord* out) {
        ++decodes;
        out->width = out->height = 2;
        // 2 x 2 pixels of four bytes make 16. The buffer is handed over through the record and not
        // freed here.
        out->pixels = static_cast<uint8_t*>(std::malloc(16));
        for (int i = 0; i < 16; ++i) out->pixels[i] = uint8_t(i % 4 == 3 ? 255 : 128);
        return true;
    };
    char one[] = "one", other[] = "other.png";
    for (char* name : {one, other}) {
        // Texture 1100 is removed before each name is tried, so finding it afterwards shows that
        // this call made it again.
        devTextureRelease(*dev, 1100);
        EXPECT_EQ(callInt("int restoreEnvironment(char *filename)", Args().text(0, name, int32_t(std::strlen(name) + 1))), 0);
        EXPECT_TRUE(devTextureExists(*dev, 1100)) << name;
        EXPECT_TRUE(devTextureExists(*dev, 1101)) << name;
    }
    EXPECT_EQ(decodes, 1);  // kept after the first
    frameHooks = kept;

    // Both textures are removed so that the failed load below can be seen to install nothing.
    devTextureRelease(*dev, 1100);
    devTextureRelease(*dev, 1101);
    char missing[] = "no_such_environment";
    EXPECT_EQ(callInt("int loadEnvironment(char *filename)", Args().text(0, missing, sizeof missing)), -1);
    EXPECT_FALSE(devTextureExists(*dev, 1100));

    EXPECT_EQ(callInt("int setEnvironmentImage(int img)", Args().i(0, 3)), -1);  // empty slot
    // 64 lies past the image slots, while slot 3 above exists but is empty. Both are refused with
    // -1.
    EXPECT_EQ(callInt("int setEnvironmentImage(int img)", Args().i(0, 64)), -1);
    ImageRecord& image = imageSlots[3];
    // A grey image has one byte per pixel, so 2 x 1 pixels need the two bytes allocated below.
    image.width = 2, image.height = 1, image.isGrey = 1;
    image.pixels = static_cast<uint8_t*>(std::malloc(2));
    image.pixels[0] = 10, image.pixels[1] = 200;
    EXPECT_EQ(callInt("int setEnvironmentImage(int img)", Args().i(0, 3)), 0);
    EXPECT_TRUE(devTextureExists(*dev, 1100));
    EXPECT_TRUE(devTextureExists(*dev, 1101));
    EXPECT_EQ(devTextureOwner(*dev), nullptr);
    // The slot was filled by hand and the textures live on the shared device, so both are cleaned
    // up before the next test.
    imageSlotsReset();
    probeEnvironmentRelease();
    devTextureRelease(*dev, 1100);
    devTextureRelease(*dev, 1101);
}

}  // namespace

namespace {

// drawEnviro: the precalculated texture becomes the environment texture (returned); the environment
// target cleared with alpha test off, then the alpha states and the target put back.
TEST_F(LightsShadows, DrawEnviroRendersIntoTheEnvironmentTargetAndPutsTheStatesBack) {
    // A global player parameter, kept so that it can be restored after the draw.
    const int32_t keptSphere = playerParam(PARAM_DRAWENV);
    playerParamSet(PARAM_DRAWENV, 0);
    // An arbitrary texture number. It must come back as the row's answer and appear in
    // enviroTexture.
    scene->envPrecalcTexture = 31;
    scene->environmentTarget = 50041;
    Floats pos(0);
    const int32_t target = devOption(*dev, OPTION_TARGET);
    // Watching starts after the target has been read, so the record holds the option changes of
    // the draw itself.
    watchStates(true);
    EXPECT_EQ(callInt("int drawEnviro(int depth,vector pos)", Args().i(0, 1).vec(1, pos.f)), 31);
    const std::string states = takeStates();
    watchStates(false);
    playerParamSet(PARAM_DRAWENV, keptSphere);
    EXPECT_EQ(scene->enviroTexture, 31);
    // The record is text of option,value pairs. Finding the position of each change lets the
    // checks below compare their order.
    const size_t into = states.find("9,50041"), off = states.find("21,265"), on = states.find("21,264 21,16 21,257");
    ASSERT_NE(into, std::string::npos) << states;
    ASSERT_NE(off, std::string::npos) << states;
    ASSERT_NE(on, std::string::npos) << states;
    EXPECT_LT(into, off);
    EXPECT_LT(off, on);
    // The search starts at the restored alpha states, so the return to the earlier target must
    // come after them.
    EXPECT_NE(states.find("9," + std::to_string(target), on), std::string::npos) << states;
    EXPECT_EQ(devOption(*dev, OPTION_TARGET), target);
}

}  // namespace
