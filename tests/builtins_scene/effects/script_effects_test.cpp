// Script-created effects, their constants and references, the shader contexts of objects and
// materials and the script hooks, on a scene of objects and a device on the recording double. The
// compile is a stand-in that records the text it is handed and gives the effect a few constants.

#include "../scene_object_fixture.h"
#include "host/main_thread_rows.h"

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_error_lines.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "host/builtin_table.h"
#include "host/runtime_code.h"
#include "player/data_folders.h"
#include "player/frame/frame_drive.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/effects/effect_creation.h"
#include "render/frame/whole_frame.h"
#include "scene/pack/embedded_files.h"
#include "scene/objects/object_effects.h"
#include "scene/scene_run_steps.h"
#include "scene/secondary/secondary_program.h"
#include "script/current_function.h"
#include "shader/effect_script.h"
#include "shader/shader_literals.h"
#include "shader/translator.h"
#include "shader/translator_lists.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Args = BuiltinArgs;

struct Compile {
    std::string text;
    int32_t kind;
};
// Shared by the tests of this file: the fixture empties it before each test, and a test that
// counts compiles per step empties it again itself.
std::vector<Compile> compiles;

// Texts holding "BAD" fail with an error on line 2 naming their length, "LOST" with one tied to no
// line; the others get the constants MAT,
// VIEW (matrices), VEC (vector) and the pixel vector PSV.
char* standInCompile(EffectBuffer& buffer, const char* text, int32_t kind) {
    // The call is recorded before the failure checks, so a compile that fails is counted as well.
    compiles.push_back({text, kind});
    // The result follows the contract of the real compile: null for success, otherwise a malloc'd
    // message, hence strdup. The length is that of the text as handed over, so it also shows
    // whether a vertex format was put in front.
    if (std::strstr(text, "BAD")) return strdup(("Error in line (owner script) : 2\nlength " + std::to_string(std::strlen(text))).c_str());
    if (std::strstr(text, "LOST")) return strdup("Error in line (owner script) : -1\nno technique or pass\n");
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "MAT", 1);
    kitVertexConstant(*t, "VIEW", 1);
    kitVertexConstant(*t, "VEC", 2);
    kitPixelVector(*t, "PSV");
    // The translator's ownership moves into the buffer here, so t must not be used after this
    // line.
    EXPECT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    return nullptr;
}

class ScriptEffects : public SceneObjects {
protected:
    // One device for the suite: making it is most of a test's time.
    static void SetUpTestSuite() {
        // The recording creator has to be in place before the device is made, so that the device
        // is built on the double and its calls land in log.
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        devCreateOrResize(*dev, 640, 480);
    }
    static void TearDownTestSuite() {
        // The device goes first, while the creator it was made with is still installed.
        dev.reset();
        useRealCreator();
    }
    void SetUp() override {
        SceneObjects::SetUp();
        // A fatal failure here skips the test body, which would otherwise work on a device without
        // a backend.
        ASSERT_NE(dev->backend->device.get(), nullptr);
        // The device outlives a single test, so the state an earlier test may have left on it is
        // set back by hand.
        dev->quadEffect = nullptr;
        dev->currentTarget = TARGET_BACK_BUFFER;
        drawDeviceUse(dev.get());
        sceneScriptEffectHook = currentSceneScriptEffect;  // other suites empty it
        compiles.clear();
        // The script rows reach the compile through this pointer, so swapping it is enough to keep
        // the real compile out. TearDown puts devBufferCompileEffect back.
        scriptEffectCompile = standInCompile;
        // The process id keeps test processes running side by side from sharing a folder, and so
        // from overwriting each other's shader_debug.log.
        folder = std::filesystem::temp_directory_path() / ("script_effects_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The old project folder has to be saved before the next line overwrites it; TearDown
        // copies it back byte for byte.
        std::memcpy(savedProject, dataFolders.projectFolder, sizeof savedProject);
        folderTextSet(dataFolders.projectFolder, folder.c_str());
        immediateDrawState = ImmediateDrawState();
        // Three world and three added objects give the valid indices 0 to 2. Tests use 3 or 99
        // when they need an object that does not exist.
        for (int i = 0; i < 3; ++i) addWorld(object("w"));
        for (int i = 0; i < 3; ++i) addAdded(object("a"));
    }
    void TearDown() override {
        // Effects are freed first, while the scene that lists them and the device they may be set
        // on are both still there.
        callInt("int freeAllShaders()");
        scriptEffectCompile = devBufferCompileEffect;
        // The two stages are globals that FSRShader switches on. Left set, they would change the
        // translator options of effects made in later tests.
        fsrStage0 = fsrStage1 = 0;
        std::memcpy(dataFolders.projectFolder, savedProject, sizeof savedProject);
        std::filesystem::remove_all(folder);
        immediateDrawState = ImmediateDrawState();
        drawDeviceUse(nullptr);
        SceneObjects::TearDown();
    }

    // Calls a row with an int and a text argument.
    int32_t callText(const char* declaration, int32_t n, const std::string& text) {
        // The row takes a char pointer it could write through, so it gets a writable copy. The
        // length passed counts the closing zero: "x" is handed over with length 2.
        std::vector<char> storage(text.begin(), text.end());
        storage.push_back(0);
        return callInt(declaration, Args().i(0, n).text(1, storage.data(), int32_t(storage.size())));
    }
    int32_t fromString(int32_t n, const std::string& text) {
        return callText("int createShaderFromString(int n,char *_script)", n, text);
    }
    // Binary mode keeps line ends as they are, so the text the compile receives can be compared
    // exactly.
    void writeFile(const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Returns the whole log as raw bytes. If no log has been written the stream does not open and
    // the result is empty.
    std::string logText() {
        std::ifstream in(folder / "shader_debug.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    EffectBuffer* slot(int32_t n) { return scriptEffectAt(scene.get(), n); }
    // Reads a constant's current floats straight from the effect's constant image, on the pixel or
    // the vertex side as its description says. Offset and size count floats, so MAT gives 16 and
    // VEC gives 4. The slot must hold a compiled effect that has the name.
    std::vector<float> value(int32_t n, const char* name) {
        EffectParam* p = devFxFindParam(slot(n)->compiledEffect, name);
        const EffectParamDesc& d = *p->desc;
        const float* image = d.pixelSide ? slot(n)->compiledEffect->pixelConstants : slot(n)->compiledEffect->vertexConstants;
        return {image + d.offset, image + d.offset + d.size};
    }

    // Shared by the suite, and declared before dev so that at program end it is destroyed after
    // the device that records into it.
    static inline D3D11CallLog log;
    static inline std::unique_ptr<RenderDevice> dev;
    std::filesystem::path folder;
    // Takes its size from the field it saves, so the copies in SetUp and TearDown stay right if
    // that field changes length.
    char savedProject[sizeof dataFolders.projectFolder];
};

// Gives a matrix the same form as value(), so that a mismatch prints the 16 numbers of both sides.
std::vector<float> floats(const Mat4& m) { return {m.m, m.m + 16}; }

TEST(ScriptEffectRegistration, EveryRowOfTheFourFamiliesIsTaken) {
    int32_t rows = 0;
    for (const BuiltinRowList& list :
         {scriptEffectBuiltinRows(), effectConstantBuiltinRows(), shaderContextBuiltinRows(), scriptHookBuiltinRows()})
        for (int32_t i = 0; i < list.intCount; ++i, ++rows) {
            // The row is looked up by its full declaration, since the function name alone can
            // stand for two rows, as resetMaterialShaderContext does below.
            const BuiltinRow* r = builtinRowOf(list.intRows[i].declaration);
            ASSERT_NE(r, nullptr) << list.intRows[i].declaration;
            // The pending check wants a row index, which is the distance of the found row from the
            // first row of the table.
            EXPECT_FALSE(builtinRowPending(int32_t(r - builtinFunctionRow(0)))) << list.intRows[i].declaration;
            // The handler in the table is compared through builtinGuardTarget, which yields the
            // handler behind the guard, not directly with the one in the family's list.
            EXPECT_EQ(builtinGuardTarget(r->intHandler), list.intRows[i].handler) << list.intRows[i].declaration;
        }
    // The loop sees only rows that are in the lists, so a row dropped from one would go unnoticed.
    // The total pins their number; whoever adds or removes a row has to change it here.
    EXPECT_EQ(rows, 104);
    // The two rows of one name keep their own handlers.
    EXPECT_NE(builtinRowOf("int resetMaterialShaderContext(int n)")->intHandler,
              builtinRowOf("int resetMaterialShaderContext(int wo)")->intHandler);
}

TEST_F(ScriptEffects, EachKindPutsItsVertexFormatBeforeTheText) {
    writeFile("fx.txt", "[DEFINES]\n\tMATRIX MAT;\n");
    const struct {
        const char* declaration;
        // True when the text argument names a file to read, false when it is the script itself.
        bool file;
        int32_t kind;
        // What must stand before the script in the text handed to the compile; empty for kind -1,
        // which adds nothing.
        const char* prefix;
    } rows[] = {
        {"int createShader(int n,char *_filename)", true, -1, ""},
        {"int createShaderNormal(int n,char *_filename)", true, 0, "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n"},
        {"int createShaderMorph(int n,char *_filename)", true, 1, "[VERTEXFORMAT]\n\tMORPH\n"},
        {"int createShaderTree(int n,char *_filename)", true, 2, "[VERTEXFORMAT]\n\tXYZ NORMAL BLEND TEX0\n"},
        {"int createShaderQuads(int n,char *_filename)", true, 55, "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n"},
        {"int createShaderFromString(int n,char *_script)", false, -1, ""},
        {"int createShaderFromStringNormal(int n,char *_script)", false, 0, "[VERTEXFORMAT]\n\tXYZ NORMAL TEX0\n"},
        {"int createShaderFromStringMorph(int n,char *_script)", false, 1, "[VERTEXFORMAT]\n\tMORPH\n"},
        {"int createShaderFromStringTree(int n,char *_script)", false, 2, "[VERTEXFORMAT]\n\tXYZ NORMAL BLEND TEX0\n"},
        {"int createShaderFromStringQuads(int n,char *_script)", false, 55, "[VERTEXFORMAT]\n\tXYZ DIFFUSE TEX0\n"},
    };
    // Each row gets a slot of its own: the file rows take 0 to 4, the string rows 5 to 9. The
    // generated names therefore differ, from ShaderString5 to ShaderString9.
    int32_t n = 0;
    for (const auto& row : rows) {
        // Emptied for each row, so that the size check below proves exactly one compile per call.
        compiles.clear();
        EXPECT_EQ(callText(row.declaration, n, row.file ? "fx.txt" : "[DEFINES]\n\tMATRIX MAT;\n"), 1) << row.declaration;
        ASSERT_EQ(compiles.size(), 1u) << row.declaration;
        EXPECT_EQ(compiles[0].text, std::string(row.prefix) + "[DEFINES]\n\tMATRIX MAT;\n") << row.declaration;
        EXPECT_EQ(compiles[0].kind, row.kind) << row.declaration;
        // Two names are kept. The scene's table holds the file name or ShaderString with the slot
        // number, while the effect itself holds the file name or one fixed text for strings.
        EXPECT_STREQ(scene->registeredEffectNames[n], row.file ? "fx.txt" : ("ShaderString" + std::to_string(n)).c_str());
        EXPECT_STREQ(slot(n)->name, row.file ? "fx.txt" : "Shader from String");
        ++n;
    }
}

TEST_F(ScriptEffects, FilesComeFromTheSceneFirstThenTheProjectFolder) {
    // The same file name gets a different text on disk, so the text that reaches the compile tells
    // which source was used.
    writeFile("a.fx", "disk");
    // The embedded entry carries a folder, yet the plain name a.fx must find it. The 8 is the
    // length of "embedded" without its closing zero.
    sceneAddEmbeddedFile(scene.get(), "packed/a.fx", reinterpret_cast<const uint8_t*>("embedded"), 8);
    EXPECT_EQ(callText("int createShader(int n,char *_filename)", 0, "a.fx"), 1);
    writeFile("b.fx", "disk");
    EXPECT_EQ(callText("int createShader(int n,char *_filename)", 1, "b.fx"), 1);
    ASSERT_EQ(compiles.size(), 2u);
    EXPECT_EQ(compiles[0].text, "embedded");
    EXPECT_EQ(compiles[1].text, "disk");
    // A missing file makes nothing and leaves the slot as it was.
    EXPECT_EQ(callText("int createShader(int n,char *_filename)", 1, "missing.fx"), -1);
    // Still two compiles: a file that cannot be found is given up before the compile is called.
    EXPECT_EQ(compiles.size(), 2u);
    EXPECT_STREQ(scene->registeredEffectNames[1], "b.fx");
    // A name of 40 characters: the effect keeps its last 31, the slot all 40.
    const std::string long40 = "abcdefghijklmnopqrstuvwxyz0123456789.txt";
    writeFile(long40, "x");
    EXPECT_EQ(callText("int createShader(int n,char *_filename)", 2, long40), 1);
    EXPECT_STREQ(scene->registeredEffectNames[2], long40.c_str());
    // Dropping the first 9 of 40 characters leaves 31, from "j" on, so the cut falls at the front
    // and the extension survives.
    EXPECT_EQ(std::string(slot(2)->name), long40.substr(9));
    // Slots outside 0 to 63 are refused.
    EXPECT_EQ(fromString(64, "x"), -1);
    EXPECT_EQ(fromString(-1, "x"), -1);
}

// The log names the string by its slot, or the file, and the line from 1 before the compile's own text
// (line 2 from 0 is line 3); a kind's [VERTEXFORMAT] lines are not counted.
TEST_F(ScriptEffects, CompileErrorsReplaceTheLogAndLeaveTheEffectUnnamed) {
    EXPECT_EQ(fromString(3, "BAD one"), -1);
    EXPECT_EQ(logText(), "ShaderString3:3: Error in line (owner script) : 2\nlength 7");
    // A failed compile still leaves an effect object in the slot, but one without a compiled
    // effect and without a name in the scene's table.
    ASSERT_NE(slot(3), nullptr);
    EXPECT_EQ(slot(3)->compiledEffect, nullptr);
    EXPECT_STREQ(scene->registeredEffectNames[3], "");
    EXPECT_EQ(fromString(4, "BAD second one"), -1);
    // The first message is gone: the log is written anew for each failure, not added to. The
    // length is that of the second text, 14.
    EXPECT_EQ(logText(), "ShaderString4:3: Error in line (owner script) : 2\nlength 14");
    // Two [VERTEXFORMAT] lines before a kind-0 text: line 2 from 0 is the text's first line.
    EXPECT_EQ(callText("int createShaderFromStringNormal(int n,char *_script)", 5, "BAD"), -1);
    // The prefix is 15 characters for the section line and 17 for the format line, so 32 plus
    // "BAD" gives 35. The line is 2, plus 1 for counting from 1, minus the 2 prefix lines, which
    // is 1.
    EXPECT_EQ(logText(), "ShaderString5:1: Error in line (owner script) : 2\nlength 35");
    // An error tied to no line names the string alone.
    EXPECT_EQ(fromString(5, "LOST"), -1);
    EXPECT_EQ(logText(), "ShaderString5: Error in line (owner script) : -1\nno technique or pass\n");
    writeFile("bad.fx", "BAD file");
    EXPECT_EQ(callText("int createShader(int n,char *_filename)", 6, "bad.fx"), -1);
    // For an effect from a file the file's own name stands where a string effect has ShaderString
    // and its slot.
    EXPECT_EQ(logText(), "bad.fx:3: Error in line (owner script) : 2\nlength 8");
    // A good text in the same slot replaces the failed effect.
    EXPECT_EQ(fromString(3, "good"), 1);
    EXPECT_STREQ(scene->registeredEffectNames[3], "ShaderString3");
    EXPECT_NE(slot(3)->compiledEffect, nullptr);
}

TEST_F(ScriptEffects, SwitchesAndLiteralsReachLaterTranslations) {
    // Only levels 1 and 2 are switched on at first, so that option 0 can be seen to stay off until
    // level 0 is asked for.
    callInt("int FSRShader(int level,int onoff)", Args().i(0, 1).i(1, 1));
    callInt("int FSRShader(int level,int onoff)", Args().i(0, 2).i(1, 1));
    fromString(0, "x");
    EXPECT_EQ(slot(0)->translatorOptions[0], 0);
    callInt("int FSRShader(int level,int onoff)", Args().i(0, 0).i(1, 1));
    // The switches are taken up when an effect is made: slot 0 was made before level 0 was on and
    // has option 0 clear, slot 1 is made after it and has it set.
    fromString(1, "x");
    EXPECT_EQ(slot(1)->translatorOptions[0], 1);
    EXPECT_EQ(slot(1)->translatorOptions[1], 1);

    char text[32];
    const struct {
        const char* declaration;
        float value;
        // A reference to an array of 32 carries the size in its type, so a reader with another
        // buffer size would not compile.
        void (*read)(char (&)[32]);
        const char* expected;
    } literals[] = {
        {"int FSRShaderSharpness(float shrp)", 0.5f, shtReadSharpnessLiteral, "0.50000000f"},
        {"int FSRShaderSharpness(float shrp)", 1000.0f, shtReadSharpnessLiteral, "0.0025f"},
        {"int ShaderSampleBumpy(float nz)", 0.5f, shtReadBumpyLiteral, "0.50000000"},
        {"int ShaderSampleBumpy(float nz)", 556.0f, shtReadBumpyLiteral, "0.2"},
    };
    // An ordinary value comes back with eight decimals, 0.5 as 0.50000000, with a trailing f for
    // the sharpness only. The values 1000 and 556 do not come back as themselves but as the fixed
    // literals 0.0025f and 0.2.
    for (const auto& l : literals) {
        EXPECT_EQ(callInt(l.declaration, Args().f(0, l.value)), 0);
        l.read(text);
        EXPECT_STREQ(text, l.expected) << l.declaration << " " << l.value;
    }
    scriptEffectsRunStartReset();
    EXPECT_EQ(fsrStage0, 0);
    EXPECT_EQ(fsrStage1, 0);
    // The literals are process-wide too and are reset by a call of their own, so the values set in
    // the loop do not reach later translations.
    shtResetLiterals();
}

TEST_F(ScriptEffects, AFreedEffectLeavesNoHolderBehind) {
    const int32_t w = 1, a = 2;
    // Stands in for a built-in effect. It lives on the test's stack, so the scene's pointers to it
    // have to be cleared before the test returns.
    EffectBuffer builtin;
    // A reference is a pointer to the place where a built-in effect is held. Replacing the effect
    // writes through it, and the saved pointer is what is put back later.
    scene->builtinEffectRefs[7] = &scene->builtinEffects[7];
    scene->builtinEffects[7] = &builtin;
    scene->savedBuiltinEffects[7] = &builtin;
    ASSERT_EQ(fromString(5, "x"), 1);
    EffectBuffer* e = slot(5);
    // From here the one effect is given to a world object, an added object, a material, a built-in
    // reference, the immediate draw state and the device's quad, so that a single free has to find
    // them all.
    EXPECT_EQ(callInt("int setWorldShaderContextLightShadowOne(int wo,int shd)", Args().i(0, w).i(1, 5)), 0);
    EXPECT_EQ(callInt("int setAddedShaderContextZBuffer(int wo,int shd)", Args().i(0, a).i(1, 5)), 0);
    EXPECT_EQ(callInt("int setMaterialShaderContextEdgesDG(int m,int shd)", Args().i(0, 9).i(1, 5)), 0);
    EXPECT_EQ(callInt("int setShaderReference(int ref,int shd)", Args().i(0, 7).i(1, 5)), 0);
    EXPECT_EQ(scene->builtinEffects[7], e);
    EXPECT_EQ(scene->effectReplacements[7], 5);
    // No function is called "none", yet the call returns 0 and the effect slot is taken: the
    // effect does not depend on the callback being found.
    EXPECT_EQ(callText("int drawAddedSetShader(int ns,char *_function)", 5, "none"), 0);
    EXPECT_EQ(immediateDrawState.effectIndex, 5);
    callInt("int setQuadShader(int n)", Args().i(0, 5));
    EXPECT_EQ(dev->quadEffect, e);

    EXPECT_EQ(callInt("int freeShader(int n)", Args().i(0, 5)), 0);
    EXPECT_EQ(slot(5), nullptr);
    EXPECT_STREQ(scene->registeredEffectNames[5], "");
    MeshObject* wo = scene->worldObjects[w];
    EXPECT_EQ(objectEffect(wo, OBJECT_EFFECT_LIGHT_SHADOW_ONE), nullptr);
    // The slot number kept beside the effect pointer goes back to -1, so the object does not go on
    // naming a slot that is now empty.
    EXPECT_EQ(wo->shaderContextLights[OBJECT_EFFECT_LIGHT_SHADOW_ONE], -1);
    EXPECT_EQ(objectEffect(scene->addedObjects[a], OBJECT_EFFECT_ZBUFFER), nullptr);
    EXPECT_EQ(objectEffect(scene->materialContexts[9], OBJECT_EFFECT_EDGES), nullptr);
    // A reference is not left null like the other holders: it gets its saved built-in effect back.
    EXPECT_EQ(scene->builtinEffects[7], &builtin);
    EXPECT_EQ(scene->effectReplacements[7], -1);
    EXPECT_EQ(immediateDrawState.effectIndex, -1);
    EXPECT_EQ(dev->quadEffect, nullptr);

    // Creating into an occupied slot detaches the old effect the same way.
    fromString(6, "x");
    callInt("int setAddedShaderContextLight(int wo,int shd)", Args().i(0, a).i(1, 6));
    // The second text goes into slot 6 while the added object still holds the first effect. The
    // object must end with no effect; it is not passed on to the new one.
    fromString(6, "y");
    EXPECT_EQ(objectEffect(scene->addedObjects[a], OBJECT_EFFECT_LIGHT), nullptr);
    // An empty slot stays empty; a slot outside the table is refused.
    EXPECT_EQ(callInt("int freeShader(int n)", Args().i(0, 40)), 0);
    EXPECT_EQ(slot(40), nullptr);
    EXPECT_EQ(callInt("int freeShader(int n)", Args().i(0, 64)), -1);
    // The builtin buffer ends with this function, but TearDown still works on the scene and frees
    // its effects, so no pointer to the buffer may stay behind.
    scene->builtinEffects[7] = nullptr;
    scene->savedBuiltinEffects[7] = nullptr;
    scene->builtinEffectRefs[7] = nullptr;
}

// The scene's effect table is emptied by its clear, each run start and each load: the effects in it
// are freed then, and let go by their holders as freeShader does (they were lost before).
TEST_F(ScriptEffects, ARunStartFreesTheScenesEffectsFromEveryHolder) {
    const int32_t a = 2;
    ASSERT_EQ(fromString(5, "x"), 1);
    EXPECT_EQ(callInt("int setAddedShaderContextLight(int wo,int shd)", Args().i(0, a).i(1, 5)), 0);
    callInt("int setQuadShader(int n)", Args().i(0, 5));
    // Checked before the run start, because the null checks after it would prove nothing if the
    // quad had never held the effect.
    ASSERT_EQ(dev->quadEffect, slot(5));
    sceneRunStartProgram(scene.get());
    EXPECT_EQ(slot(5), nullptr);
    EXPECT_EQ(objectEffect(scene->addedObjects[a], OBJECT_EFFECT_LIGHT), nullptr);
    EXPECT_EQ(dev->quadEffect, nullptr);
    ASSERT_EQ(fromString(5, "x"), 1);  // the slot takes a new effect
}

TEST_F(ScriptEffects, ConstantsComeFromTheDeviceByExactName) {
    ASSERT_EQ(fromString(2, "x"), 1);
    Mat4 view, projection, world;
    mat4InitIdentity(view);
    mat4AddTranslation(view, 1, 2, 3);
    mat4InitIdentity(projection);
    mat4Scale(projection, 2, 3, 4);
    mat4InitIdentity(world);
    mat4AddTranslation(world, 5, 0, 0);
    dev->cameraView = view;
    dev->view = view;
    // Makes dev->view differ from dev->cameraView, so the expected matrices show which of the two
    // a row reads: setView and setInverseView use the camera's, the combined products use
    // dev->view.
    dev->view.m[13] = -2;
    dev->projection = projection;
    dev->world = world;
    Mat4 viewProj, worldViewProj, worldView, inverseView;
    // The order of the factors matters. View is multiplied with projection, and world with view
    // before projection, just as the rows must do it.
    mat4Multiply(viewProj, dev->view, projection);
    mat4Multiply(worldView, world, dev->view);
    mat4Multiply(worldViewProj, worldView, projection);
    mat4Inverse(inverseView, view);
    const struct {
        const char* declaration;
        Mat4 expected;
    } rows[] = {
        {"int setView(int n,char *_name)", view},
        {"int setViewProjTex(int n,char *_name)", viewProj},
        {"int setWorld(int n,char *_name)", world},
        {"int setWorldViewProj(int n,char *_name)", worldViewProj},
        {"int setInverseView(int n,char *_name)", inverseView},
        {"int setOrthoProj(int n,char *_name)", dev->projection2d},
        {"int setViewport(int n,char *_name)", dev->screenMap},
    };
    // The rows write the same constant in turn, so a row that did nothing would leave the matrix
    // of the row before it and fail.
    for (const auto& row : rows) {
        EXPECT_EQ(callText(row.declaration, 2, "MAT"), 0) << row.declaration;
        // Floats are compared for exact equality. That works because the expected matrices are
        // made with the same matrix functions from the same inputs.
        EXPECT_EQ(value(2, "MAT"), floats(row.expected)) << row.declaration;
    }
    // The Tex form keeps no copy; setViewProj does.
    EXPECT_NE(std::vector<float>(slot(2)->viewProj, slot(2)->viewProj + 16), floats(viewProj));
    callText("int setViewProj(int n,char *_name)", 2, "MAT");
    EXPECT_EQ(std::vector<float>(slot(2)->viewProj, slot(2)->viewProj + 16), floats(viewProj));
    // VIEW is the only constant starting with V but VEC: a near name sets nothing.
    const std::vector<float> before = value(2, "VIEW");
    // VIEWX begins with the whole of VIEW, so a lookup that compared only the length of the
    // constant's name would overwrite VIEW.
    callText("int setView(int n,char *_name)", 2, "VIEWX");
    EXPECT_EQ(value(2, "VIEW"), before);
    // An empty slot is refused.
    EXPECT_EQ(callText("int setView(int n,char *_name)", 9, "MAT"), -1);
}

TEST_F(ScriptEffects, AspectOfTheScreenAgainstTheTarget) {
    ASSERT_EQ(fromString(0, "x"), 1);
    // The screen size and the clock are globals the fixture does not save, so the test keeps them
    // and puts them back at its end.
    const int32_t keptW = viewWidth, keptH = viewHeight;
    const float keptClock = effectClock;
    viewWidth = 1920;
    viewHeight = 1080;
    effectClock = 12.5f;
    // A secondary target is found by its distance from TARGET_SECONDARY_FIRST, so this one takes
    // its size from entry 3 of the width and height arrays.
    dev->currentTarget = TARGET_SECONDARY_FIRST + 3;
    dev->secondaryWidth[3] = dev->secondaryHeight[3] = 512;
    EXPECT_EQ(callText("int setAspect(int n,char *_name)", 0, "VEC"), 0);
    // 1920 / 512 is 3.75, halved to 1.875. 1080 / 512 is 2.109375, halved and negated to
    // -1.0546875. The third value is the clock. These numbers are exact in binary, so plain
    // equality holds.
    EXPECT_EQ(value(0, "VEC"), (std::vector<float>{1.875f, -1.0546875f, 12.5f, 0.0f}));
    // The scene keeps the plain ratios, neither halved nor negated, so the two places must not be
    // taken for copies of each other.
    EXPECT_EQ(scene->aspectVector.x, 3.75f);
    EXPECT_EQ(scene->aspectVector.y, 2.109375f);
    EXPECT_EQ(scene->aspectVector.z, 12.5f);
    viewWidth = keptW;
    viewHeight = keptH;
    effectClock = keptClock;
}

TEST_F(ScriptEffects, ShadowMatricesByCascadeAndTheMultiVectors) {
    ASSERT_EQ(fromString(1, "x"), 1);
    mat4InitIdentity(scene->shadowViewProj);
    // Element 12 serves as a label: -1 for the shadow matrix and 0 to 3 for the face maps. Reading
    // that one element back tells which matrix was copied.
    scene->shadowViewProj.m[12] = -1;
    for (int f = 0; f < 4; ++f) {
        mat4InitIdentity(scene->faceMapViewProj[f]);
        scene->faceMapViewProj[f].m[12] = float(f);
    }
    // A negative number picks the shadow matrix, 0 to 3 the face map of that number, and 4 changes
    // nothing though the call still returns 0. With 4 after 3, the kept matrix is the one labelled
    // 3.
    for (int32_t n : {-5, 0, 1, 2, 3, 4}) {
        std::vector<float> before = value(1, "MAT");
        char name[] = "MAT";
        EXPECT_EQ(callInt("int drawRenderSetRef(int ns,int n,char * str)", Args().i(0, 1).i(1, n).text(2, name, 4)), 0);
        if (n > 3)
            EXPECT_EQ(value(1, "MAT"), before);
        else
            EXPECT_EQ(value(1, "MAT")[12], n < 0 ? -1.0f : float(n)) << n;
    }
    // Three values are stored, but the constant has four floats; the fourth must come out as 0.
    scene->multiVector[0] = 7;
    scene->multiVector[1] = 8;
    scene->multiVector[2] = 9;
    callText("int drawRenderSetExteriorMulti(int ns,char * name)", 1, "VEC");
    EXPECT_EQ(value(1, "VEC"), (std::vector<float>{7, 8, 9, 0}));
}

TEST_F(ScriptEffects, ReferencesGiveTheBuiltInEffectBack) {
    EffectBuffer builtin;
    // Reference 3 leads to built-in 20 on purpose. A setter that used the reference number as an
    // index into builtinEffects would write the wrong entry.
    scene->builtinEffectRefs[3] = &scene->builtinEffects[20];
    scene->builtinEffects[20] = &builtin;
    scene->savedBuiltinEffects[3] = &builtin;
    fromString(1, "x");
    fromString(2, "y");
    EXPECT_EQ(callInt("int setShaderReference(int ref,int shd)", Args().i(0, 3).i(1, 1)), 0);
    // Replacing twice in a row shows that the saved effect is not overwritten by the first
    // replacement: restoring must give builtin back, not the effect of slot 1.
    EXPECT_EQ(callInt("int setShaderReference(int ref,int shd)", Args().i(0, 3).i(1, 2)), 0);
    EXPECT_EQ(scene->builtinEffects[20], slot(2));
    EXPECT_EQ(scene->effectReplacements[3], 2);
    EXPECT_EQ(callInt("int restoreShaderReference(int ref)", Args().i(0, 3)), 0);
    EXPECT_EQ(scene->builtinEffects[20], &builtin);
    // Refused: a reference outside 0 to 127, an empty slot.
    EXPECT_EQ(callInt("int setShaderReference(int ref,int shd)", Args().i(0, 128).i(1, 1)), -1);
    // Slot 30 is within the table but holds no effect. The refusal has to leave the built-in
    // effect in place, which the next check confirms.
    EXPECT_EQ(callInt("int setShaderReference(int ref,int shd)", Args().i(0, 3).i(1, 30)), -1);
    EXPECT_EQ(scene->builtinEffects[20], &builtin);
    // The stored compile switch again changes nothing.
    EffectBuffer* kept = mainScene.builtinEffects[0];
    // Passing the switch value already in force must not rebuild the built-in effects, so the
    // pointer kept from mainScene stays the same.
    EXPECT_EQ(callInt("int resetShaders(int onoff)", Args().i(0, effectsCompileOption())), 0);
    EXPECT_EQ(mainScene.builtinEffects[0], kept);
    callInt("int sameShaderForLOD(int onoff)", Args().i(0, 0));
    EXPECT_EQ(scene->sameShaderForLod, 0);
    // As builtin is a local, the scene lets go of it here, before TearDown works on the scene
    // again.
    scene->builtinEffects[20] = nullptr;
    scene->savedBuiltinEffects[3] = nullptr;
    scene->builtinEffectRefs[3] = nullptr;
}

TEST_F(ScriptEffects, LightContextsStoreSlotAndMarkInEveryColumn) {
    const char* names[9] = {"Ambient", "Light", "LightSpotMapping", "Daylight", "LightAndAmbient",
                            "LightShadowOne", "LightShadowFourty", "LightShadowSpotlight", "LightShadowSpot"};
    // The mark each setter leaves in the effect's builtinId, in the order of the names: 3 for
    // LightAndAmbient, 2 for LightShadowOne, 1 for the rest.
    const int32_t marks[9] = {1, 1, 1, 1, 3, 2, 1, 1, 1};
    for (int32_t n = 0; n < 9; ++n) fromString(n, "x");
    for (const char* column : {"World", "Added", "Material"})
        for (int32_t k = 0; k < 9; ++k) {
            // The declaration is put together as text and has to match the table's spelling. These
            // light rows call their first parameter wo even for materials, while the material
            // depth rows call it m.
            const std::string d = std::string("int set") + column + "ShaderContext" + names[k] + "(int wo,int shd)";
            // The same effect goes through all three columns, so its mark is wiped before each
            // call. Otherwise the mark of the column before would hide a setter that leaves none.
            slot(k)->builtinId = -666;
            EXPECT_EQ(callInt(d.c_str(), Args().i(0, 2).i(1, k)), 0) << d;
            // The holder is looked up after the call, because a material's record is only made
            // when a context is first set on it.
            MeshObject* o = column[0] == 'W' ? scene->worldObjects[2] : column[0] == 'A' ? scene->addedObjects[2] : scene->materialContexts[2];
            ASSERT_NE(o, nullptr) << d;
            // The loop index doubles as the object's effect slot, so the order of names has to
            // follow the enum.
            EXPECT_EQ(objectEffect(o, ObjectEffectSlot(k)), slot(k)) << d;
            EXPECT_EQ(o->shaderContextLights[k], k) << d;
            EXPECT_EQ(slot(k)->builtinId, marks[k]) << d;
            // An empty slot or a missing object changes nothing.
            EXPECT_EQ(callInt(d.c_str(), Args().i(0, 2).i(1, 20)), -1) << d;
            // Objects end at index 2, so 3 is missing. A material record is made on demand, so a
            // missing one needs a number outside the table, 4096.
            EXPECT_EQ(callInt(d.c_str(), Args().i(0, column[0] == 'M' ? 4096 : 3).i(1, k)), -1) << d;
            EXPECT_EQ(objectEffect(o, ObjectEffectSlot(k)), slot(k)) << d;
        }
    // The last mark wins.
    callInt("int setWorldShaderContextLightShadowOne(int wo,int shd)", Args().i(0, 0).i(1, 8));
    // The mark sits in the effect, not in the object, so one effect set in several places has a
    // single mark. Here it goes from 2 to 3 and back to 2.
    callInt("int setAddedShaderContextLightAndAmbient(int wo,int shd)", Args().i(0, 0).i(1, 8));
    EXPECT_EQ(slot(8)->builtinId, 3);
    callInt("int setWorldShaderContextLightShadowOne(int wo,int shd)", Args().i(0, 1).i(1, 8));
    EXPECT_EQ(slot(8)->builtinId, 2);
    // Ambient off leaves 666 until a reset.
    callInt("int setWorldShaderContextAmbientNull(int wo)", Args().i(0, 2));
    EXPECT_EQ(objectEffect(scene->worldObjects[2], OBJECT_EFFECT_AMBIENT), nullptr);
    // The effect pointer is null both after switching off and after a reset, so only this number
    // tells the two apart: 666 for switched off, -1 for nothing set.
    EXPECT_EQ(scene->worldObjects[2]->shaderContextLights[0], 666);
    callInt("int resetWorldShaderContext(int n)", Args().i(0, 2));
    EXPECT_EQ(scene->worldObjects[2]->shaderContextLights[0], -1);
}

TEST_F(ScriptEffects, DepthContextsResetsAndMaterialRecords) {
    fromString(0, "x");
    fromString(1, "y");
    MeshObject* o = scene->addedObjects[1];
    callInt("int setAddedShaderContextZBuffer(int wo,int shd)", Args().i(0, 1).i(1, 0));
    callInt("int setAddedShaderContextZBufferMapping(int wo,int shd)", Args().i(0, 1).i(1, 1));
    callInt("int setAddedShaderContextEdgesDG(int wo,int shd)", Args().i(0, 1).i(1, 1));
    callInt("int setAddedShaderContextLight(int wo,int shd)", Args().i(0, 1).i(1, 0));
    // A new effect starts with -666. Slot 1 was used for depth contexts only, so a mark set by one
    // of them would show here.
    EXPECT_EQ(slot(1)->builtinId, -666);  // objects' depth contexts do not mark
    // A negative slot clears ZBufferMapping alone.
    EXPECT_EQ(callInt("int setAddedShaderContextZBufferMapping(int wo,int shd)", Args().i(0, 1).i(1, -1)), 0);
    EXPECT_EQ(objectEffect(o, OBJECT_EFFECT_ZBUFFER_MAPPING), nullptr);
    EXPECT_EQ(objectEffect(o, OBJECT_EFFECT_ZBUFFER), slot(0));
    // The object reset clears all twelve.
    callInt("int resetAddedShaderContext(int n)", Args().i(0, 1));
    for (int32_t k = 0; k < OBJECT_EFFECT_SLOTS; ++k) EXPECT_EQ(objectEffect(o, ObjectEffectSlot(k)), nullptr) << k;

    // Materials: records on first use, 77 for depth contexts.
    EXPECT_EQ(callInt("int resetMaterialShaderContext(int n)", Args().i(0, 100)), -1);
    // Resetting a material that has no record must not make one.
    EXPECT_EQ(scene->materialContexts[100], nullptr);
    callInt("int setMaterialShaderContextZBuffer(int m,int shd)", Args().i(0, 100).i(1, 1));
    EXPECT_EQ(slot(1)->builtinId, 77);
    callInt("int setMaterialShaderContextDaylight(int wo,int shd)", Args().i(0, 100).i(1, 0));
    // The depth call made the record and the Daylight call used the same one, so both contexts are
    // found in m.
    MeshObject* m = scene->materialContexts[100];
    ASSERT_NE(m, nullptr);
    // The row declared with n clears the light context but keeps the record and its depth context.
    // The row declared with wo, called below, takes the whole record out of the scene, so m is not
    // read after that.
    EXPECT_EQ(callInt("int resetMaterialShaderContext(int n)", Args().i(0, 100)), 0);
    EXPECT_EQ(objectEffect(m, OBJECT_EFFECT_DAYLIGHT), nullptr);
    EXPECT_EQ(objectEffect(m, OBJECT_EFFECT_ZBUFFER), slot(1));
    EXPECT_EQ(callInt("int resetMaterialShaderContext(int wo)", Args().i(0, 100)), 0);
    EXPECT_EQ(scene->materialContexts[100], nullptr);

    // Each component gets a number of its own, so a swapped or shifted argument would show in the
    // component read back.
    callInt("int setWorldPSParam(int wo,float x,float y,float z,float w)", Args().i(0, 0).f(1, 1).f(2, 2).f(3, 3).f(4, 4));
    callInt("int setAddedVSParam(int wo,float x,float y,float z,float w)", Args().i(0, 0).f(1, 5).f(2, 6).f(3, 7).f(4, 8));
    EXPECT_EQ(scene->worldObjects[0]->psParams.w, 4.0f);
    EXPECT_EQ(scene->addedObjects[0]->vsParams.x, 5.0f);
    EXPECT_EQ(callInt("int setWorldVSParam(int wo,float x,float y,float z,float w)", Args().i(0, 99)), -1);
}

// A program with three hook functions whose OPEN runs `body`; it stays compiled until the test drops
// it. Rows called from the test run as if OPEN called them.
class ScriptHooks : public ScriptEffects {
protected:
    void compileAndOpen(const std::string& body) {
        // The hooks get different bodies, and nul is a real function so that its name can be told
        // from the word "null", which clears a method.
        mainProgramText = "int n;\nvoid hookA()\n{\nn = 1;\n}\nvoid hookB()\n{\nn = 2;\n}\nvoid nul()\n{\n}\n"
                          "void OPEN()\n{\n" + body + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        // In a helper a fatal assertion leaves only the helper. Here it keeps OPEN from being run
        // in a program that did not compile.
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
        setCurrentFunction(mainProgram->openFn);
    }
    // Searches the program's function index by exact name, skipping empty entries, and returns
    // null when no function has that name.
    CompiledFunction* function(const char* name) {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
            if (CompiledFunction* f = mainProgram->functionIndex[i]; f && std::strcmp(f->name, name) == 0) return f;
        return nullptr;
    }
    // For rows whose only argument is a name. The name is copied into writable storage, and its
    // length counts the closing zero.
    int32_t named(const char* declaration, const char* name) {
        std::string copy = name;
        return callInt(declaration, Args().text(0, copy.data(), int32_t(copy.size() + 1)));
    }
    int32_t slotAndName(const char* declaration, int32_t n, const char* name) { return callText(declaration, n, name); }
    void TearDown() override {
        // The current function belongs to the program, so it is cleared before the program is
        // dropped and its functions go away.
        setCurrentFunction(nullptr);
        dropMainProgram();
        mainProgramText.clear();
        // These hooks belong to the process, not to the scene, so replacing the scene would not
        // clear them for the next test.
        preRenderFunction = postRenderFunction = vrSingleEyeDrawFunction = glowSettings.function = nullptr;
        ScriptEffects::TearDown();
    }
};

TEST_F(ScriptHooks, UnknownNamesClearProcessHooksAndKeepSceneHooks) {
    compileAndOpen(
        "setPreRenderFunction(\"hookA\");\nsetPostRenderFunction(\"hookB\");\nsetVRSingleEyeDraw(\"hookA\");\n"
        "setPreShaderLighting(\"hookA\");\nsetPreShaderExterior(\"hookB\");\nsetAfterShaderDynamic(\"hookA\");\n"
        "setAfterShaderLighting(\"hookB\");\n");
    // If the function were not found, the comparisons below would set null against null and pass
    // for hooks that were never set.
    ASSERT_NE(function("hookA"), nullptr);
    EXPECT_EQ(preRenderFunction, function("hookA"));
    EXPECT_EQ(postRenderFunction, function("hookB"));
    EXPECT_EQ(vrSingleEyeDrawFunction, function("hookA"));
    EXPECT_EQ(scene->scriptPreShaderLighting, function("hookA"));
    EXPECT_EQ(scene->scriptAfterShaderDynamic, function("hookA"));
    // Names of built-in rows are no hooks.
    named("int setPreShaderAfterTime(char *_sfn)", "resetPreShader");
    EXPECT_EQ(scene->scriptPreShaderAfterTime, nullptr);

    named("int setPreRenderFunction(char *_function_name)", "missing");
    named("int setPreShaderLighting(char *_sfn)", "missing");
    EXPECT_EQ(preRenderFunction, nullptr);
    EXPECT_EQ(scene->scriptPreShaderLighting, function("hookA"));

    // resetPreShader keeps the dynamic after-shader; resetAfterShader clears it.
    scene->afterClonesFunction = function("hookB");
    callInt("int resetPreShader()");
    EXPECT_EQ(scene->scriptPreShaderExterior, nullptr);
    EXPECT_EQ(scene->scriptPreShaderLighting, nullptr);
    // The reset reaches past the pre-shader hooks its name speaks of: the after-clones function
    // and the after-shader lighting hook are cleared too.
    EXPECT_EQ(scene->afterClonesFunction, nullptr);
    EXPECT_EQ(scene->scriptAfterShaderLighting, nullptr);
    EXPECT_EQ(scene->scriptAfterShaderDynamic, function("hookA"));
    callInt("int resetAfterShader()");
    EXPECT_EQ(scene->scriptAfterShaderDynamic, nullptr);

    glowSettings.function = function("hookB");
    scene->interiorReflectionFunction = function("hookA");
    callInt("int resetDrawFunctions()");
    EXPECT_EQ(postRenderFunction, nullptr);
    EXPECT_EQ(glowSettings.function, nullptr);
    EXPECT_EQ(scene->interiorReflectionFunction, nullptr);
    // The single-eye hook set by OPEN is not among the functions this reset clears. It is still
    // set when the program is released further down.
    EXPECT_EQ(vrSingleEyeDrawFunction, function("hookA"));

    // Four different values, so a getter that reads a neighbouring field returns the wrong number.
    scene->preShaderLightIndex = -666;
    scene->preShaderShadowing = 1;
    scene->preShaderDetails = 2;
    scene->preShaderLightType = 3;
    EXPECT_EQ(callInt("int getPreShaderLightIndex()"), -666);
    EXPECT_EQ(callInt("int getPreShaderShadowing()"), 1);
    EXPECT_EQ(callInt("int getPreShaderDetails()"), 2);
    EXPECT_EQ(callInt("int getPreShaderLightType()"), 3);

    // Releasing the program clears every hook and method into it.
    scene->scriptPreShaderLighting = function("hookA");
    // The resets above emptied most hooks, so some are set again. Releasing the program has real
    // pointers to clear that way, not fields that are null already.
    preRenderFunction = function("hookB");
    immediateDrawState.effectCallback = function("hookA");
    scene->addedMethods[0] = methodRefOf(function("hookA"));
    // One method goes into mainScene, so the test also shows that the release is not limited to
    // the current scene.
    mainScene.worldMethods[3] = methodRefOf(function("hookB"));
    setCurrentFunction(nullptr);
    dropMainProgram();
    EXPECT_EQ(preRenderFunction, nullptr);
    EXPECT_EQ(vrSingleEyeDrawFunction, nullptr);
    EXPECT_EQ(immediateDrawState.effectCallback, nullptr);
    EXPECT_EQ(scene->scriptPreShaderLighting, nullptr);
    EXPECT_EQ(scene->addedMethods[0], nullptr);
    EXPECT_EQ(mainScene.worldMethods[3], nullptr);
}

TEST_F(ScriptHooks, DrawSettersAndMethods) {
    fromString(4, "x");
    compileAndOpen("");
    // A slot outside the table, an empty slot, then one with an effect.
    EXPECT_EQ(slotAndName("int drawAddedSetShader(int ns,char *_function)", 64, "hookA"), -1);
    EXPECT_EQ(slotAndName("int drawAddedSetShader(int ns,char *_function)", 5, "hookA"), 0);
    // Slot 5 lies within the table but is empty. The call returns 0, yet the draw state has effect
    // 0 and no callback, although hookA exists.
    EXPECT_EQ(immediateDrawState.effectIndex, 0);
    EXPECT_EQ(immediateDrawState.effectCallback, nullptr);
    // The clone, world and tree rows are checked against the same immediateDrawState as the added
    // row.
    EXPECT_EQ(slotAndName("int drawCloneSetShader(int ns,char *_function)", 4, "hookB"), 0);
    EXPECT_EQ(immediateDrawState.effectIndex, 4);
    EXPECT_EQ(immediateDrawState.effectCallback, function("hookB"));
    // The Ptr forms take handles from 65536 on.
    const int32_t handleA = FUNCTION_HANDLE_BASE + programFunctionIndex(mainProgram, "hookA");
    // 100 is below the first handle, 65536, so it stands for no function: the call still returns 0
    // and hookB stays the callback.
    EXPECT_EQ(callInt("int drawAddedSetShaderPtr(int ns,int fn)", Args().i(0, 4).i(1, 100)), 0);
    EXPECT_EQ(immediateDrawState.effectCallback, function("hookB"));
    // The effect slot decides here: 64 is refused although the handle is a valid one.
    EXPECT_EQ(callInt("int drawWorldSetShaderPtr(int ns,int fn)", Args().i(0, 64).i(1, handleA)), -1);
    EXPECT_EQ(callInt("int drawTreeSetShaderPtr(int ns,int fn)", Args().i(0, 4).i(1, handleA)), 0);
    EXPECT_EQ(immediateDrawState.effectCallback, function("hookA"));

    // "null" clears; "nul" names a function.
    slotAndName("int registerAddedMethod(int add,char * _sfn)", 1, "hookA");
    slotAndName("int registerAddedMethod(int add,char * _sfn)", 2, "hookA");
    slotAndName("int registerWorldMethod(int wo,char * _sfn)", 0, "hookB");
    EXPECT_EQ(scene->addedMethods[1]->function, function("hookA"));
    EXPECT_EQ(scene->worldMethods[0]->function, function("hookB"));
    slotAndName("int registerAddedMethod(int add,char * _sfn)", 1, "null");
    slotAndName("int registerAddedMethod(int add,char * _sfn)", 2, "nul");
    EXPECT_EQ(scene->addedMethods[1], nullptr);
    EXPECT_EQ(scene->addedMethods[2]->function, function("nul"));
    // A name that is neither "null" nor a function of the program leaves the registered method as
    // it was.
    slotAndName("int registerAddedMethod(int add,char * _sfn)", 2, "nothing");
    EXPECT_EQ(scene->addedMethods[2]->function, function("nul"));
    EXPECT_EQ(slotAndName("int registerWorldMethod(int wo,char * _sfn)", 8192, "hookA"), -1);
    callInt("int toggleWorldMethods(int scene,int clones)", Args().i(0, 258).i(1, 1));
    // 258 has to come back whole. Kept in a single byte it would have become 2.
    EXPECT_EQ(scene->worldMethodsSwitch, 258);
    EXPECT_EQ(scene->clonesOfWorldMethods, 1);
}

}  // namespace

namespace {

// The particle systems' two sprite effects translate, and differ only in the colour line.
TEST(ParticleSpriteEffects, BothTextsTranslate) {
    for (int32_t which : {0, 1}) {
        const char* text = particleSpriteEffectText(which);
        ASSERT_NE(text, nullptr);
        ShaderTranslator* t = new ShaderTranslator();
        // Kind -1, so the text is translated as it stands, with its own vertex format if it has
        // one.
        shtInitTranslator(*t, -1);
        // The error text is only built when the translation fails, because the streamed part of
        // the check is not evaluated otherwise.
        EXPECT_TRUE(shtTranslateEffectScript(*t, text)) << devEffectErrorText(*t, text);
        // What the translator holds is released first, and the object itself is deleted after
        // that.
        shtFreeTranslator(*t);
        delete t;
    }
    EXPECT_NE(std::strstr(particleSpriteEffectText(1), "oDiffuse = iDiffuse * med.x;"), nullptr);
    // There are two sprite effects, numbered 0 and 1; the first number past them gives null.
    EXPECT_EQ(particleSpriteEffectText(2), nullptr);
}

}  // namespace

namespace {

// A quad effect whose colour is (ASPECT.x, -ASPECT.y, 0, 1).
constexpr const char* ASPECT_QUAD =
    "[DEFINES]\n\tMATRIX PROJ;\n\tPSVECTOR ASPECT;\n[TECHNIQUE] Model3\n\t[PASS0]\n\t\t[POSITION]\n"
    "\t\t\toPos = iPos *4 PROJ;\n\t\t[DIFFUSE]\n\t\t\toDiffuse = iDiffuse;\n\t\t[SHADER]\n\t\t\tcol = ASPECT;\n"
    "\t\t\tcol.y = 0.0 - ASPECT.y;\n\t\t\tcol.z = 0.0;\n\t\t\tcol.w = 1.0;\n\t\t\tOut = col;\n"
    "\t\t[RENDER_STATE]\n\t\t\tZBuffer FALSE\n[END]\n";

// The device's own compile on llvmpipe: a quad effect from a string, a syntax error into the log, and
// the particle sprite effects.
class ScriptEffectsGl : public GlDevice {
protected:
    void SetUp() override {
        GlDevice::SetUp();
        drawDeviceUse(dev);
        scene = makeScene();
        // The scene made here becomes the current one for the length of the test, and TearDown
        // points currentScene back at mainScene.
        currentScene = scene.get();
        folder = std::filesystem::temp_directory_path() / ("script_effects_gl_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::memcpy(savedProject, dataFolders.projectFolder, sizeof savedProject);
        folderTextSet(dataFolders.projectFolder, folder.c_str());
    }
    void TearDown() override {
        // Effects are freed over the whole table, 0 to 63, and the sprite effects after them,
        // while the device is still in use for drawing.
        for (int32_t n = 0; n < 64; ++n) scriptEffectFree(scene.get(), n);
        particleSpriteEffectsRelease();
        // Moved away before the scene is destroyed, so that currentScene does not point at freed
        // memory.
        currentScene = &mainScene;
        scene.reset();
        std::memcpy(dataFolders.projectFolder, savedProject, sizeof savedProject);
        std::filesystem::remove_all(folder);
        drawDeviceUse(nullptr);
    }
    ScenePtr scene;
    std::filesystem::path folder;
    char savedProject[sizeof dataFolders.projectFolder];
};

TEST_F(ScriptEffectsGl, StringEffectsCompileAndErrorsReachTheLog) {
    EXPECT_EQ(compileShaderString(scene.get(), 0, ASPECT_QUAD, 55), 1);
    ASSERT_NE(scene->registeredEffects[0], nullptr);
    EXPECT_NE(scene->registeredEffects[0]->compiledEffect, nullptr);
    EXPECT_NE(devFxFindParam(scene->registeredEffects[0]->compiledEffect, "ASPECT"), nullptr);

    // The 12 is the length of "col.z = 0.0;". The faulty call takes its place on the same line, so
    // the line count of the script is unchanged.
    const std::string broken = std::string(ASPECT_QUAD).replace(std::string(ASPECT_QUAD).find("col.z = 0.0;"), 12, "col.z = max(col,foo,bar);");
    EXPECT_EQ(compileShaderString(scene.get(), 1, broken.c_str(), 55), -1);
    std::ifstream in(folder / "shader_debug.log", std::ios::binary);
    std::stringstream log;
    log << in.rdbuf();
    // A separate buffer outside the scene compiles the same text to get the message to expect, so
    // the test does not depend on the compiler's exact wording.
    EffectBuffer probe;
    devBufferAttach(probe, *dev);
    // scriptEffectText puts the vertex format of the kind in front, so this compile sees the same
    // text as the one started by compileShaderString.
    char* expected = devBufferCompileEffect(probe, scriptEffectText(broken.c_str(), 55).c_str(), 55);
    ASSERT_NE(expected, nullptr);
    // The error's place first: the slot's string and the broken line counted from 1 in it.
    const int32_t brokenLine = int32_t(std::count(broken.begin(), broken.begin() + ptrdiff_t(broken.find("max(")), '\n')) + 1;
    EXPECT_EQ(log.str(), "ShaderString1:" + std::to_string(brokenLine) + ": " + expected);
    // The message is malloc'd and belongs to the caller of the compile.
    std::free(expected);
    devBufferFree(probe);

    for (int32_t which : {0, 1}) {
        EffectBuffer* sprite = particleSpriteEffect(which);
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->compiledEffect, nullptr) << which;
        // The second call must return the same buffer: a sprite effect is made once and kept until
        // particleSpriteEffectsRelease in TearDown.
        EXPECT_EQ(particleSpriteEffect(which), sprite);
    }
}

}  // namespace
