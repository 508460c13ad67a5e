// Clone callbacks and the clone a walk handles: the function setters, a small walk that runs the
// scene pass's callback protocol, the matrices of the actual clone; then the clone queries, banks,
// picking, own spheres, texture detail votes and the clone as the immediate draw target.

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"

#include "builtins/scene/clones/clone_callbacks.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_handlers.h"
#include "device/render_device.h"
#include "host/builtin_table.h"
#include "host/runtime_code.h"
#include "mesh/physics_body.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace clone_callback_tests {

using Args = BuiltinArgs;
// An index in the table of secondary scenes. The tests also use the next number as a slot without
// a record, so that one has to stay empty.
constexpr int32_t SECONDARY_SLOT = 4101;

// The script side of the tests. The counters and the vector are globals that the tests read back
// after a walk; veto hides even clones, while swap and back change what is drawn and how it is
// culled. The empty functions are there to be found by name or to serve as the program's entry
// points.
const char* const PROGRAM =
    "int calls;\nint polled;\nint shaded;\nvector at;\n"
    "void veto()\n{\ncalls = calls + 1;\nif (getActualCloneIndex() % 2 == 0)\n{\nactualCloneDoNotDraw();\n}\n}\n"
    "void poll()\n{\npolled = polled + 1;\n}\n"
    "void shade()\n{\nshaded = shaded + 1;\n}\n"
    "void swap()\n{\nsetTemporaryCloneWO(1);\nactualCloneCullOFF();\ngetActualCloneCoo(at);\n}\n"
    "void back()\n{\nsetTemporaryCloneWO(-1);\nactualCloneCullCCW();\n}\n"
    "void VOIDX()\n{\n}\n"
    "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";

// Compiles the script anew for each test and provides added objects 0 to 3 to bind. Clone slots
// hold plain pointers into the compiled program, so the order of the teardown matters.
class CloneCallbacks : public SceneObjects {
protected:
    void SetUp() override {
        SceneObjects::SetUp();
        mainProgramText = PROGRAM;
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // mainProgram without checking it.
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        setCurrentFunction(mainProgram->openFn);
        for (int32_t i = 0; i < 4; ++i) addAdded(object("a", {{1, 0, 0}}));
    }
    void TearDown() override {
        // The current function belongs to the program, so it is cleared before the program is
        // dropped. The drop is conditional because one test has already done it by then.
        setCurrentFunction(nullptr);
        if (mainProgram != nullptr) dropMainProgram();
        mainProgramText.clear();
        // The banks and clones are emptied while the scene is still there, before the base class
        // teardown.
        cloneBanksFree();
        clonesResetAll(scene.get());
        SceneObjects::TearDown();
    }
    // Skips empty entries of the index and returns null for an unknown name. Tests compare its
    // result with the pointer a setter stored.
    static CompiledFunction* function(const char* name) {
        for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
            if (CompiledFunction* f = mainProgram->functionIndex[i]; f && std::strcmp(f->name, name) == 0) return f;
        return nullptr;
    }
    // A script handle is the base plus the function's place in the program's index; the Ptr rows
    // turn it back into a pointer.
    static int32_t handle(const char* name) { return FUNCTION_HANDLE_BASE + programFunctionIndex(mainProgram, name); }
    // The pointer returned leads into the program's own table of globals, so it must not be used
    // once the program is dropped.
    static ScriptVariable* global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (mainProgram->globals[i].name && std::strcmp(mainProgram->globals[i].name, name) == 0)
                return &mainProgram->globals[i];
        return nullptr;
    }
    CloneSlot& slot(int32_t n) { return scene->cloneSlots[n]; }
    // An ASSERT leaves only this helper, not the test that called it, and needs a function
    // returning void.
    void bindAdded(int32_t clone, int32_t object) {
        ASSERT_EQ(callInt("int setCloneWOAsAdditionnal(int clone,int add)", Args().i(0, clone).i(1, object)), 0);
    }
};

// A row whose argument k is a text.
int32_t named(const char* declaration, Args args, int k, std::string name) {
    // The copy of the name in the parameter gives the row a writable buffer that lives until the
    // call has returned; the length counts the closing zero.
    args.text(k, name.data(), int32_t(name.size() + 1));
    return callInt(declaration, args);
}

// Accepts null, so the walk can hand over a slot's function without asking whether it was set.
void run(void* f) {
    if (f != nullptr) runScriptFunction(static_cast<CompiledFunction*>(f), nullptr, nullptr);
}

// The scene pass's callback protocol over the bound clones below the count, every one taken as
// visible: the block filled, the pre-shader run from the defaults, the drawn byte stored, the
// object drawn and the polling function run for the clones still drawn.
struct Drawn {
    int32_t clone, object, cull;
};
// Keeps the order the callbacks depend on: state first, then the pre-shader, then the drawn byte,
// then polling. What a pre-shader changes is held in the scene, and the walk reads it back from
// there.
std::vector<Drawn> testWalk(SceneContext* s) {
    std::vector<Drawn> drawn;
    for (int32_t i = 0; i < s->cloneCount; ++i) {
        CloneSlot& c = s->cloneSlots[i];
        // The count is an upper bound, not a number of bound clones: slots below it may be empty
        // and are passed over.
        if (c.source < 0) continue;
        // This must come before the pre-shader runs, since getActualCloneIndex and the other rows
        // about the actual clone take the clone from the scene.
        s->currentClone = i;
        std::memcpy(s->clonePosition, c.position, sizeof c.position);
        std::memcpy(s->cloneRotation, c.rotation, sizeof c.rotation);
        // The object, the draw flag and the cull mode are set afresh for each clone; otherwise one
        // pre-shader's swap or veto would carry over to the next clone.
        s->drawObject = c.source;
        s->draw = 1;
        s->cloneCullMode = 0;
        run(c.preShaderFunction);
        // Stored before the hidden clones are skipped, so that a vetoed clone gets its 0 as well.
        c.visible = s->draw;
        // A negative object, as setTemporaryCloneWO(-1) leaves it, means the clone's own source.
        if (s->drawObject < 0) s->drawObject = c.source;
        if (s->draw == 0) continue;
        // -666 in the shader field marks the function as a polling one. With an effect number
        // there the same field holds a custom shader's function, which this walk does not run.
        if (c.shader == -666) run(c.shaderFunction);
        drawn.push_back({i, s->drawObject, s->cloneCullMode});
    }
    // -1 says that no clone is being handled; the rows that alter matrices refuse to work in that
    // state.
    s->currentClone = -1;
    return drawn;
}

TEST_F(CloneCallbacks, EveryRowIsRegistered) {
    for (const BuiltinRowList& list : {cloneCallbackBuiltinRows(), cloneQueryBuiltinRows(), cloneBoneBuiltinRows()})
        for (int32_t f = 0; f < 2; ++f)
            for (int32_t i = 0; i < (f ? list.floatCount : list.intCount); ++i)
                expectRowsRegistered(f ? list.floatRows[i].declaration : list.intRows[i].declaration);
    expectRowsRegistered("int functionCloneFBX(char *sfn)");
    // Both declarations lead to the same handler, so what is checked below for the FBX name holds
    // for the other one too.
    EXPECT_EQ(builtinRowOf("int setCloneGenerate(int clone,char * _func)")->intHandler,
              builtinRowOf("int setCloneGenerateFBX(int clone,char * _func)")->intHandler);
}

TEST_F(CloneCallbacks, SettersFindFunctionsByNameAndHandle) {
    bindAdded(0, 0);
    CloneSlot& c = slot(0);
    const char* shader = "int setCloneShader(int wo,int ns,char *_func)";
    // An unknown name still returns 0; the null function and the -1 show that effect number 7 was
    // not taken over without a function.
    EXPECT_EQ(named(shader, Args().i(0, 0).i(1, 7), 2, "nothing"), 0);
    EXPECT_EQ(c.shaderFunction, nullptr);
    EXPECT_EQ(c.shader, -1);
    EXPECT_EQ(named(shader, Args().i(0, 0).i(1, 7), 2, "shade"), 0);
    EXPECT_EQ(c.shaderFunction, function("shade"));
    EXPECT_EQ(c.shader, 7);
    // "VOID" exactly turns polling off and clears the custom shader function too; "VOIDX" is a name.
    const char* polling = "int setClonePolling(int wo,char *_func)";
    EXPECT_EQ(named(polling, Args().i(0, 0), 1, "VOID"), 0);
    EXPECT_EQ(c.shaderFunction, nullptr);
    EXPECT_EQ(c.shader, -1);
    // The name is compared as a whole: "VOIDX" is looked up as a function and stored with the
    // polling mark -666.
    EXPECT_EQ(named(polling, Args().i(0, 0), 1, "VOIDX"), 0);
    EXPECT_EQ(c.shaderFunction, function("VOIDX"));
    EXPECT_EQ(c.shader, -666);
    const char* pollingPtr = "int setClonePollingPtr(int wo,int pfunc)";
    EXPECT_EQ(callInt(pollingPtr, Args().i(0, 0).i(1, 100)), 0);
    EXPECT_EQ(c.shaderFunction, function("VOIDX")) << "a handle below 65536 changes nothing";
    EXPECT_EQ(callInt(pollingPtr, Args().i(0, 0).i(1, handle("poll"))), 0);
    EXPECT_EQ(c.shaderFunction, function("poll"));
    // -1 is the handle that clears, whereas 100 above was ignored and left the function in place.
    EXPECT_EQ(callInt(pollingPtr, Args().i(0, 0).i(1, -1)), 0);
    EXPECT_EQ(c.shaderFunction, nullptr);
    EXPECT_EQ(c.shader, -1);

    struct Handle {
        const char* declaration;
        // Pointers to members let one loop check the plain and the shadowed row, which differ only
        // in the two fields they fill.
        void* CloneSlot::*field;
        int16_t CloneSlot::*slot;
    };
    for (const Handle& h : {Handle{"int setCloneShaderPtr(int wo,int ns,int pfunc)", &CloneSlot::shaderFunction, &CloneSlot::shader},
                            {"int setCloneShaderShadowedPtr(int wo,int ns,int pfunc)", &CloneSlot::shadowShaderFunction,
                             &CloneSlot::shadowShader}}) {
        // 65535 is the highest number below the handles, so neither row may store a function for
        // it.
        EXPECT_EQ(callInt(h.declaration, Args().i(0, 0).i(1, 3).i(2, 65535)), 0);
        EXPECT_EQ(c.*h.field, nullptr) << h.declaration;
        EXPECT_EQ(callInt(h.declaration, Args().i(0, 0).i(1, 3).i(2, handle("shade"))), 0);
        EXPECT_EQ(c.*h.field, function("shade")) << h.declaration;
        EXPECT_EQ(c.*h.slot, 3) << h.declaration;
    }
    EXPECT_EQ(named("int setCloneShaderShadowed(int wo,int ns,char *_func)", Args().i(0, 0).i(1, 9), 2, "poll"), 0);
    EXPECT_EQ(c.shadowShaderFunction, function("poll"));
    EXPECT_EQ(c.shadowShader, 9);

    struct Named {
        const char* declaration;
        void* CloneSlot::*field;
    };
    for (const Named& n : {Named{"int setClonePreShader(int clone,char *_func)", &CloneSlot::preShaderFunction},
                           {"int setClonePreShaderShadows(int clone,char *_func)", &CloneSlot::preShaderShadowFunction},
                           {"int setCloneGenerateFBX(int clone,char * _func)", &CloneSlot::generateFunction},
                           {"int registerCloneMethod(int clone,char * _sfn)", &CloneSlot::registeredMethod}}) {
        EXPECT_EQ(named(n.declaration, Args().i(0, 0), 1, "veto"), 0);
        EXPECT_EQ(c.*n.field, function("veto")) << n.declaration;
        // An unknown name returns 0 and keeps the function set just before; it does not clear it.
        EXPECT_EQ(named(n.declaration, Args().i(0, 0), 1, "unknown"), 0);
        EXPECT_EQ(c.*n.field, function("veto")) << n.declaration;
    }
    // For a registered method the lower-case word "null" clears, where an unknown name would have
    // kept the old function.
    EXPECT_EQ(named("int registerCloneMethod(int clone,char * _sfn)", Args().i(0, 0), 1, "null"), 0);
    EXPECT_EQ(c.registeredMethod, nullptr);
    for (const Named& n : {Named{"int setClonePreShaderPtr(int clone,int pfunc)", &CloneSlot::preShaderFunction},
                           {"int setClonePreShaderShadowsPtr(int clone,int pfunc)", &CloneSlot::preShaderShadowFunction}}) {
        EXPECT_EQ(callInt(n.declaration, Args().i(0, 0).i(1, handle("swap"))), 0);
        EXPECT_EQ(c.*n.field, function("swap")) << n.declaration;
    }
    // The parameter is stored whatever the handle.
    const char* withParam = "int setClonePreShaderPtrParam(int clone,int pfunc,int param)";
    // 12 is no handle, so the pre-shader stays "swap" from the loop above, yet the 44 is stored.
    EXPECT_EQ(callInt(withParam, Args().i(0, 0).i(1, 12).i(2, 44)), 0);
    EXPECT_EQ(c.param, 44);
    EXPECT_EQ(c.preShaderFunction, function("swap"));
    EXPECT_EQ(callInt(withParam, Args().i(0, 0).i(1, handle("back")).i(2, 45)), 0);
    EXPECT_EQ(c.param, 45);
    EXPECT_EQ(c.preShaderFunction, function("back"));

    // Clone numbers outside the table.
    for (int32_t n : {-1, 16384}) {
        // -1 and 16384 lie just outside the two ends of the clone table. All three sorts of row,
        // by name, by handle and running one, return -1 for them.
        EXPECT_EQ(named(polling, Args().i(0, n), 1, "poll"), -1);
        EXPECT_EQ(callInt(withParam, Args().i(0, n).i(1, 0).i(2, 1)), -1);
        EXPECT_EQ(callInt("int execCloneShaderFn(int clone)", Args().i(0, n)), -1);
    }

    // The scene's functions and switches.
    EXPECT_EQ(named("int setPreShaderAfterClones(char *_sfn)", Args(), 0, "poll"), 0);
    EXPECT_EQ(scene->afterClonesFunction, function("poll"));
    // A name that is not found keeps the function set before, as with the clones' pre-shaders.
    EXPECT_EQ(named("int setPreShaderAfterClones(char *_sfn)", Args(), 0, "none"), 0);
    EXPECT_EQ(scene->afterClonesFunction, function("poll"));
    EXPECT_EQ(callInt("int toggleCloneMethods(int clones)", Args().i(0, 5)), 0);
    // The value is kept as given, 5 and not 1, unlike the switch below.
    EXPECT_EQ(scene->cloneMethodsOn, 5);
    // Only 1 turns the switch on; 2 turns it off just as 0 does. The second 1 puts it on again, so
    // that the last case has something to turn off.
    for (auto [onoff, want] : {std::pair{1, 1}, {2, 0}, {1, 1}, {0, 0}}) {
        EXPECT_EQ(callInt("int AutomaticallyCloneShaders(int onoff)", Args().i(0, onoff)), 0);
        EXPECT_EQ(cloneShadersAutomatic(), want) << onoff;
    }
    const char* vertexFn = "int functionCloneFBX(char *sfn)";
    // Here an unknown name clears the function, as "NULL" does. "shade" stands between them so
    // that "missing" has a function to remove.
    for (auto [name, want] : {std::pair{"poll", "poll"}, {"NULL", ""}, {"shade", "shade"}, {"missing", ""}}) {
        EXPECT_EQ(named(vertexFn, Args(), 0, name), 0);
        EXPECT_EQ(vertexFilterFunction, *want ? function(want) : nullptr) << name;
    }

    // Run now, when set.
    EXPECT_EQ(callInt("int execCloneShaderFn(int clone)", Args().i(0, 0)), 0);
    // The custom function is "shade" and the shadow function "poll" from the setters above, so
    // each counter goes to exactly 1.
    EXPECT_EQ(callInt("int execCloneShaderShadowFn(int clone)", Args().i(0, 0)), 0);
    EXPECT_EQ(global("shaded")->intValue, 1);
    EXPECT_EQ(global("polled")->intValue, 1);
    // Without a function the row still returns 0 and runs nothing: the counter stays at 1.
    c.shaderFunction = nullptr;
    EXPECT_EQ(callInt("int execCloneShaderFn(int clone)", Args().i(0, 0)), 0);
    EXPECT_EQ(global("shaded")->intValue, 1);
}

// "NULL" for gen clears the generate function of exactly the kind-2 clones with that pre-shader.
TEST_F(CloneCallbacks, PreGenerateFollowsThePreShader) {
    const int32_t w = addWorld(object("w", {{1, 0, 0}}));
    // Clones 0 to 3 come from added objects, which is kind 2, and clone 4 from a world object.
    // Clone 4 gets the same pre-shader to show that the kind is looked at too.
    for (int32_t i = 0; i < 4; ++i) bindAdded(i, 0);
    ASSERT_EQ(callInt("int setCloneWO(int clone,int wo)", Args().i(0, 4).i(1, w)), 0);
    for (int32_t i : {0, 1, 3, 4}) slot(i).preShaderFunction = function("veto");
    slot(2).preShaderFunction = function("swap");
    // Every clone starts with a generate function, so a null afterwards means the row cleared it.
    for (int32_t i = 0; i < 5; ++i) slot(i).generateFunction = function("poll");
    auto preGenerate = [](std::string pre, std::string gen) {
        return callInt("int functionClonePreGenerateFBX(char * preshader,char * gen)",
                       Args().text(0, pre.data(), int32_t(pre.size() + 1)).text(1, gen.data(), int32_t(gen.size() + 1)));
    };
    EXPECT_EQ(preGenerate("veto", "NULL"), 0);
    // Clone 2 keeps "poll" because its pre-shader is "swap", and clone 4 because it is of another
    // kind; 0, 1 and 3 are cleared.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(slot(i).generateFunction, i == 2 || i == 4 ? function("poll") : nullptr) << i;
    EXPECT_EQ(preGenerate("swap", "shade"), 0);
    EXPECT_EQ(slot(2).generateFunction, function("shade"));
    // An unknown or "NULL" pre-shader changes nothing.
    EXPECT_EQ(preGenerate("NULL", "shade"), 0);
    EXPECT_EQ(preGenerate("missing", "shade"), 0);
    EXPECT_EQ(slot(0).generateFunction, nullptr);
    // An unknown generate name clears like "NULL", while an unknown pre-shader, just above,
    // matches no clone.
    EXPECT_EQ(preGenerate("swap", "missing"), 0);
    EXPECT_EQ(slot(2).generateFunction, nullptr);
}

TEST_F(CloneCallbacks, SecondaryShaderSettersNeedTheEffectAndTheFunction) {
    ScenePtr second = makeScene();
    SecondaryScene* record = secondarySceneInit(new SecondaryScene);
    // The record only borrows the scene, which belongs to second; this is why the pointer is taken
    // out again before the record is destroyed.
    record->scene = second.get();
    secondarySceneTable[SECONDARY_SLOT] = record;
    static char effectStandIn;
    // The setters need something other than null in effect slot 3. The entry points at a single
    // byte and not at an effect, so it is removed before the scene is released.
    second->registeredEffects[3] = reinterpret_cast<EffectBuffer*>(&effectStandIn);
    CloneSlot& c = second->cloneSlots[2];
    struct Case {
        int32_t ns;
        const char* function;
        int32_t result;
        bool sets;
    };
    for (const char* declaration : {"int setSecondaryCloneShader(int scn,int wo,int ns,char *_function_name)",
                                    "int setSecondaryCloneShaderShadowed(int scn,int wo,int ns,char *_function_name)"}) {
        const bool shadowed = std::strstr(declaration, "Shadowed") != nullptr;
        // 64 and -1 are outside the effect numbers and return -1. Number 4 has no effect and
        // "missing" no function: both return 0 and store nothing. The last case has both and is
        // stored.
        for (const Case& k : {Case{64, "shade", -1, false}, {-1, "shade", -1, false}, {4, "shade", 0, false},
                              {3, "missing", 0, false}, {3, "shade", 0, true}}) {
            // The slot is emptied before every case, so a value left by an earlier one cannot pass
            // for a result.
            clonesResetSlot(second.get(), 2);
            EXPECT_EQ(named(declaration, Args().i(0, SECONDARY_SLOT).i(1, 2).i(2, k.ns), 3, k.function), k.result)
                << declaration << " " << k.ns;
            EXPECT_EQ(shadowed ? c.shadowShaderFunction : c.shaderFunction, k.sets ? function("shade") : nullptr)
                << declaration << " " << k.ns << " " << k.function;
            EXPECT_EQ(shadowed ? c.shadowShader : c.shader, k.sets ? 3 : -1);
        }
        EXPECT_EQ(named(declaration, Args().i(0, 8192).i(1, 2).i(2, 3), 3, "shade"), -1);
        // A number outside the table returns -1, as 8192 does above; a valid number with no scene
        // behind it returns 0.
        EXPECT_EQ(named(declaration, Args().i(0, SECONDARY_SLOT + 1).i(1, 2).i(2, 3), 3, "shade"), 0);
    }
    // Everything pointing to borrowed things is cleared first: the false effect, the table entry
    // and the record's scene. Only then is the record destroyed, and second releases its own scene
    // at the end of the test.
    second->registeredEffects[3] = nullptr;
    clonesResetAll(second.get());
    secondarySceneTable[SECONDARY_SLOT] = nullptr;
    record->scene = nullptr;
    secondarySceneDestroy(record, 1);
}

// Ten clones whose pre-shader hides the even ones; polling counts the clones still drawn.
TEST_F(CloneCallbacks, TheWalkRunsPreShadersAndPolling) {
    for (int32_t i = 0; i < 10; ++i) {
        bindAdded(i, 0);
        slot(i).preShaderFunction = function("veto");
        named("int setClonePolling(int wo,char *_func)", Args().i(0, i), 1, "poll");
    }
    const std::vector<Drawn> drawn = testWalk(scene.get());
    // An ASSERT, since the checks below depend on the walk having drawn the right number: the odd
    // clones 1, 3, 5, 7 and 9, at places 0 to 4.
    ASSERT_EQ(drawn.size(), 5u);
    for (size_t k = 0; k < drawn.size(); ++k) EXPECT_EQ(drawn[k].clone, int32_t(2 * k + 1));
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(slot(i).visible, i % 2) << i;
    // The pre-shader runs for all ten clones, the hidden ones included, but polling only for the
    // five still drawn.
    EXPECT_EQ(global("calls")->intValue, 10);
    EXPECT_EQ(global("polled")->intValue, 5);
    EXPECT_EQ(callInt("int getActualCloneIndex()"), -1) << "after the walk";
}

TEST_F(CloneCallbacks, PreShadersSwapTheObjectAndTheCullMode) {
    // Clone 0 is bound to object 2 and its pre-shader asks for object 1, so the two numbers cannot
    // be confused.
    bindAdded(0, 2);
    bindAdded(1, 3);
    bindAdded(2, 3);
    slot(0).preShaderFunction = function("swap");
    slot(1).preShaderFunction = function("back");
    const float p[3] = {4, 5, 6};
    std::memcpy(slot(0).position, p, sizeof p);
    const std::vector<Drawn> drawn = testWalk(scene.get());
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].object, 1) << "another object at the clone's place";
    // The cull rows store 3 for off, 2 for counter-clockwise and 1 for clockwise; 0 is the value
    // the walk sets before each pre-shader.
    EXPECT_EQ(drawn[0].cull, 3);
    EXPECT_EQ(drawn[1].object, 3) << "-1 draws the source";
    EXPECT_EQ(drawn[1].cull, 2);
    EXPECT_EQ(drawn[2].cull, 0) << "no pre-shader: the pass default";
    // The script vector was filled during clone 0's pre-shader, from the position the walk had
    // copied out of the slot. The later clones do not run that function, so it still holds (4, 5,
    // 6).
    const float* at = global("at")->floatData;
    EXPECT_EQ(at[0], 4.0f);
    EXPECT_EQ(at[1], 5.0f);
    EXPECT_EQ(at[2], 6.0f);
    EXPECT_EQ(callInt("int actualCloneCullCW()"), 0);
    EXPECT_EQ(scene->cloneCullMode, 1);

    EXPECT_EQ(callInt("int isDrawingCloneShadows()"), 0);
    scene->cloneShadowsDrawing = 1;
    EXPECT_EQ(callInt("int isDrawingCloneShadows()"), 1);
    EXPECT_EQ(callInt("int mapDrawingCloneShadows(int wo)", Args().i(0, 3)), 0);
    EXPECT_EQ(scene->shadowMapObject, 3);
    Floats rot;
    // The rotation is written straight into the scene, because the row reads the scene's copy and
    // not the slot.
    std::memcpy(scene->cloneRotation, p, sizeof p);
    EXPECT_EQ(callInt("int getActualCloneRot(vector res)", Args().vec(0, rot.f)), 0);
    EXPECT_EQ(rot.f[2], 6.0f);
}

// Script matrices are the engine's transposed.
void toScript(const Mat4& m, float* out) {
    // Script element 4r + c is engine element 4c + r, so the translation moves from elements 12,
    // 13 and 14 to 3, 7 and 11.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[4 * r + c] = m.m[4 * c + r];
}
Vec3 scriptTranslation(const float* s) { return {s[3], s[7], s[11]}; }

TEST_F(CloneCallbacks, AlterRowsPlaceTheMatrixInTheActualClone) {
    bindAdded(0, 0);
    CloneSlot& c = slot(0);
    // A position, a turn and a scale that differ from the defaults make the order in which they
    // are applied visible in the result.
    const float position[3] = {1, 0, 0}, rotation[3] = {0, 90, 0}, scale[3] = {2, 2, 2};
    std::memcpy(c.position, position, sizeof position);
    std::memcpy(c.rotation, rotation, sizeof rotation);
    std::memcpy(c.scale, scale, sizeof scale);
    const char* world = "int alterCloneWorldMatrix(matrix mul,matrix res)";
    const char* palette = "int alterCloneWorldPaletteMatrix(matrix mul,matrix res)";
    const char* partial = "int alterCloneWorldPaletteMatrixInterpole(matrix mul,matrix res,float t)";
    Floats mul, res;
    Mat4 l;
    mat4Identity(l);
    mat4AddTranslation(l, 0, 0, 5);
    toScript(l, mul.f);
    // Outside a callback nothing is written.
    for (const char* d : {world, palette, partial})
        EXPECT_EQ(callInt(d, Args().vec(0, mul.f).vec(1, res.f).f(2, 1)), -1) << d;
    EXPECT_TRUE(res.untouched());

    // Standing in for the walk: these rows need a current clone, and with -1 they returned -1
    // above.
    scene->currentClone = 0;
    // The base of 10 differs from the clone's own 1, so the 11 in the results shows that both were
    // added.
    scene->baseTranslation = {10, 0, 0};
    // The origin: scaled and turned (still the origin), moved by L, by the clone, by the base.
    EXPECT_EQ(callInt(world, Args().vec(0, mul.f).vec(1, res.f)), 0);
    // The origin gets z = 5 from the matrix passed in, then x = 1 from the clone and x = 10 from
    // the base: (11, 0, 5).
    Vec3 t = scriptTranslation(res.f);
    EXPECT_NEAR(t.x, 11, 1e-5);
    EXPECT_NEAR(t.y, 0, 1e-5);
    EXPECT_NEAR(t.z, 5, 1e-5);
    EXPECT_NEAR(res.f[0], 0, 1e-5) << "x goes to 2z: scale, then 90 degrees about y";
    EXPECT_NEAR(res.f[8], 2, 1e-5);

    // A quarter turn about y moved to the clone's frame turns about its placed point (11, 0, 0):
    // the origin goes to (11, 0, -11) fully, and to (11 - 11 cos 45, 0, -11 sin 45) half way.
    Mat4 turn;
    mat4Identity(turn);
    mat4RotateEulerDeg(turn, 0, 90, 0);
    toScript(turn, mul.f);
    struct Case {
        const char* declaration;
        float t;
        Vec3 origin;
    };
    // 11 cos 45 is about 7.78, so the half-way case puts the origin at about (3.22, 0, -7.78).
    const float h = 11.0f * std::sqrt(0.5f);
    // The palette row has no t: it gives the full turn although 0 is passed. The interpolating row
    // agrees with it at t = 1 and leaves the origin in place at t = 0.
    for (const Case& k : {Case{palette, 0, {11, 0, -11}}, {partial, 1, {11, 0, -11}}, {partial, 0.5f, {11 - h, 0, -h}},
                          {partial, 0, {0, 0, 0}}}) {
        EXPECT_EQ(callInt(k.declaration, Args().vec(0, mul.f).vec(1, res.f).f(2, k.t)), 0);
        t = scriptTranslation(res.f);
        EXPECT_NEAR(t.x, k.origin.x, 1e-4) << k.declaration << " " << k.t;
        EXPECT_NEAR(t.y, k.origin.y, 1e-4) << k.declaration << " " << k.t;
        EXPECT_NEAR(t.z, k.origin.z, 1e-4) << k.declaration << " " << k.t;
    }
    scene->currentClone = -1;
}

// A released program's functions leave the clones, the secondary saved records and the banks.
TEST_F(CloneCallbacks, AReleasedProgramLeavesEveryClone) {
    bindAdded(0, 0);
    CloneSlot& c = slot(0);
    // The six fields of a slot that can hold a script function are filled, so that a field missed
    // by the release would show up below.
    c.shaderFunction = c.shadowShaderFunction = c.preShaderFunction = function("veto");
    c.preShaderShadowFunction = c.generateFunction = c.registeredMethod = function("poll");
    // Saved while the functions still exist, so the bank's copy holds the same pointers as the
    // slot and must be cleaned as well.
    ASSERT_EQ(callInt("int bankClonesSet(int bank)", Args().i(0, 7)), 0);
    // The current function goes first, because it belongs to the program about to be dropped.
    setCurrentFunction(nullptr);
    dropMainProgram();
    for (void* f : {c.shaderFunction, c.shadowShaderFunction, c.preShaderFunction, c.preShaderShadowFunction,
                    c.generateFunction, c.registeredMethod})
        EXPECT_EQ(f, nullptr);
    // Emptying the slot makes sure that what is read after the restore comes from the bank; the
    // source of 0 shows that the copy did take place.
    clonesResetSlot(scene.get(), 0);
    ASSERT_EQ(callInt("int bankClonesGet(int bank)", Args().i(0, 7)), 0);
    EXPECT_EQ(c.source, 0);
    EXPECT_EQ(c.preShaderFunction, nullptr);
    EXPECT_EQ(c.registeredMethod, nullptr);
}

// --- queries, banks, picking

class CloneQueries : public SceneObjects {
protected:
    // Banks hold copies of clone slots, so both are emptied before the base class takes down the
    // scene.
    void TearDown() override {
        cloneBanksFree();
        clonesResetAll(scene.get());
        SceneObjects::TearDown();
    }
    CloneSlot& slot(int32_t n) { return scene->cloneSlots[n]; }
    static int32_t bind(const char* declaration, int32_t clone, int32_t object) {
        return callInt(declaration, Args().i(0, clone).i(1, object));
    }
    static void place(CloneSlot& c, Vec3 p) {
        c.position[0] = p.x;
        c.position[1] = p.y;
        c.position[2] = p.z;
    }
};

const char* const BIND_WORLD = "int setCloneWO(int clone,int wo)";
const char* const BIND_ADDED = "int setCloneWOAsAdditionnal(int clone,int add)";

TEST_F(CloneQueries, QueriesReportTheSlot) {
    // The farthest vertex sets the radius: 4 here, 2 for a0 and 3 for a1. The different sizes show
    // which table and which entry an answer came from.
    const int32_t w = addWorld(object("w", {{0, 4, 0}}));
    const int32_t a = addAdded(object("a0", {{2, 0, 0}}));
    addAdded(object("a1", {{0, 0, 3}}));
    scene->worldBoneTrees[w] = nullptr;
    ASSERT_EQ(bind(BIND_WORLD, 0, w), 0);
    ASSERT_EQ(bind(BIND_ADDED, 1, a + 1), 0);
    slot(1).tag = 5;
    slot(1).visibleFlag = 1;
    EXPECT_EQ(callInt("int getCloneWO(int clone)", Args().i(0, 1)), a + 1);
    EXPECT_EQ(callInt("int getCloneType(int clone)", Args().i(0, 1)), 2);
    EXPECT_EQ(callInt("int getCloneTag(int clone)", Args().i(0, 1)), 5);
    EXPECT_EQ(callInt("int getCloneVisible(int clone)", Args().i(0, 1)), 1);
    EXPECT_EQ(callInt("int getCloneVisible(int clone)", Args().i(0, 0)), 0);
    EXPECT_FLOAT_EQ(callFloat("float getCloneRadius(int clone)", Args().i(0, 0)), 4.0f) << "world table";
    EXPECT_FLOAT_EQ(callFloat("float getCloneRadius(int clone)", Args().i(0, 1)), 3.0f) << "added table";
    // An empty slot answers what it holds.
    EXPECT_EQ(callInt("int getCloneWO(int clone)", Args().i(0, 50)), -1);
    // An empty slot reports kind 0, the same as a clone of a world object; the source of -1 is
    // what tells them apart.
    EXPECT_EQ(callInt("int getCloneType(int clone)", Args().i(0, 50)), 0);
    EXPECT_FLOAT_EQ(callFloat("float getCloneRadius(int clone)", Args().i(0, 50)), 0.0f);
    for (int32_t n : {-1, 16384}) {
        EXPECT_EQ(callInt("int getCloneWO(int clone)", Args().i(0, n)), -1);
        // A clone number outside the table gives a radius of -1, while an empty slot gives 0.
        EXPECT_EQ(callFloat("float getCloneRadius(int clone)", Args().i(0, n)), -1.0f);
        EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, n)), -1);
    }

    // Distances: in the x-z plane, and in 3D.
    place(slot(0), {3, 10, 4});
    Floats v, cam(0.0f);
    // From (3, 10, 4) to the origin the plane distance is sqrt(9 + 16) = 5, whatever the height.
    // The row also writes the clone's position into v, as the next line checks.
    EXPECT_FLOAT_EQ(callFloat("float getClonePositionDistance(int clone,vector v,vector cam)", Args().i(0, 0).vec(1, v.f).vec(2, cam.f)), 5.0f);
    EXPECT_EQ(v.f[1], 10.0f);
    // The full distance takes the height in as well: sqrt(9 + 100 + 16).
    EXPECT_FLOAT_EQ(callFloat("float getClonePositionFullDistance(int clone,vector v,vector cam)", Args().i(0, 0).vec(1, v.f).vec(2, cam.f)),
                    std::sqrt(125.0f));
}

TEST_F(CloneQueries, BonesAndLights) {
    MeshObject* zone = object("zone", {{1, 0, 0}});
    const int32_t w = addWorld(zone);
    const int32_t boned = addWorld(object("boned", {{1, 0, 0}}));
    scene->worldBoneTrees[boned] = makeTree({-1}).release();
    MeshObject* sunOnly = object("sun", {{1, 0, 0}});
    // Status 2 marks a source lit by the sun alone, the lamp's 0 one that takes device lights; the
    // last checks depend on the difference.
    sunOnly->objectStatus = 2;
    MeshObject* lamp = object("lamp", {{1, 0, 0}});
    lamp->objectStatus = 0;
    const int32_t a = addAdded(lamp);
    const int32_t s = addAdded(sunOnly);
    ASSERT_EQ(bind(BIND_WORLD, 0, boned), 0);
    ASSERT_EQ(bind("int setCloneWOAsMorph(int clone,int wo)", 1, boned), 0);
    ASSERT_EQ(bind(BIND_ADDED, 2, a), 0);
    EXPECT_EQ(callInt("int getCloneNbPivots(int clone)", Args().i(0, 0)), 1);
    // The morph clone has the same boned source as clone 0, so the 0 is due to its kind.
    EXPECT_EQ(callInt("int getCloneNbPivots(int clone)", Args().i(0, 1)), 0) << "kind 1";
    EXPECT_EQ(callInt("int getCloneNbPivots(int clone)", Args().i(0, 2)), 0);

    // Standing in a world object: its first light, the second when the first is the sun; other
    // kinds the sun.
    zone->zoneLights[0] = 7;
    zone->zoneLights[1] = 9;
    // The tag holds the number of the world object the clone stands in; -1, used further down,
    // means it stands in none.
    slot(0).tag = int16_t(w);
    slot(2).tag = int16_t(w);
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 0)), 7);
    // -666 stands for the sun. With it in the first place, the zone's second light, 9, is the
    // answer.
    zone->zoneLights[0] = -666;
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 0)), 9);
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 2)), -666);
    // Elsewhere: the nearest device light, or the sun for a source lit by the sun alone.
    RenderDevice& d = drawDevice();
    // The device is shared, so the two lights changed here are copied first and put back at the
    // end.
    const LightSlot kept[2] = {d.lights[0], d.lights[1]};
    d.lights[0].inUse = d.lights[1].inUse = 1;
    d.lights[0].position = {100, 0, 0};
    d.lights[1].position = {-5, 0, 0};
    slot(2).tag = -1;
    // From the origin the lights are 100 and 5 away, so light 1 is nearer. At x = 90 the distances
    // become 10 and 95, and light 0 takes over.
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 2)), 1);
    place(slot(2), {90, 0, 0});
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 2)), 0);
    ASSERT_EQ(bind(BIND_ADDED, 2, s), 0);
    // Both lights are still in use, but the source's status of 2 decides before any distance is
    // looked at.
    EXPECT_EQ(callInt("int getCloneLight(int clone)", Args().i(0, 2)), -666);
    d.lights[0] = kept[0];
    d.lights[1] = kept[1];
}

TEST_F(CloneQueries, BanksSaveAndRestoreTheTable) {
    const int32_t a = addAdded(object("a", {{1, 0, 0}}));
    // An empty bank: the count becomes 0 and nothing is copied.
    ASSERT_EQ(callInt("int bankClonesSet(int bank)", Args().i(0, 0)), 0);
    ASSERT_EQ(bind(BIND_ADDED, 0, a), 0);
    EXPECT_EQ(callInt("int bankClonesGet(int bank)", Args().i(0, 0)), 0);
    EXPECT_EQ(scene->cloneCount, 0);
    // The empty bank took the count down to 0 but left slot 0 as it was.
    EXPECT_EQ(slot(0).source, a);

    ASSERT_EQ(bind(BIND_ADDED, 1, a), 0);
    place(slot(0), {1, 2, 3});
    place(slot(1), {4, 5, 6});
    // Allocated with malloc because the rebind further down releases this block; after the save,
    // so the bank must not hand out its old address.
    slot(0).pivots = std::malloc(sizeof(Mat4));
    slot(0).pivotFlags = 2;
    // Bank 63 is the last one, as the refusal of 64 at the end shows.
    ASSERT_EQ(callInt("int bankClonesSet(int bank)", Args().i(0, 63)), 0);
    place(slot(0), {9, 9, 9});
    place(slot(1), {8, 8, 8});
    // Binding clone 5 raises the count past the saved 2, which gives the restore a slot beyond its
    // range to leave alone.
    ASSERT_EQ(bind(BIND_ADDED, 5, a), 0);
    place(slot(5), {7, 7, 7});
    // A rebind frees slot 0's palette; slot 1 gets one of its own after the save.
    ASSERT_EQ(bind(BIND_ADDED, 0, a), 0);
    EXPECT_EQ(slot(0).pivots, nullptr);
    // The palette and the body are both made after the save. A restore that copied the bank's
    // pointers over them would lose the two blocks.
    void* own = std::malloc(sizeof(Mat4));
    slot(1).pivots = own;
    slot(1).body = new PhysicsBody{};
    PhysicsBody* body = slot(1).body;
    ASSERT_EQ(callInt("int bankClonesGet(int bank)", Args().i(0, 63)), 0);
    EXPECT_EQ(scene->cloneCount, 2);
    EXPECT_EQ(slot(0).position[0], 1.0f);
    EXPECT_EQ(slot(1).position[2], 6.0f);
    // The palette slot 0 had when it was saved has been freed since, so a restored pointer would
    // lead to released memory.
    EXPECT_EQ(slot(0).pivots, nullptr) << "the bank keeps no palette";
    EXPECT_EQ(slot(0).pivotFlags, 0) << "a slot left without a palette uses none";
    EXPECT_EQ(slot(1).pivots, own) << "a slot keeps its own";
    EXPECT_EQ(slot(1).body, body);
    EXPECT_EQ(slot(5).position[0], 7.0f) << "past the saved count: kept, hidden by the count";

    EXPECT_EQ(callInt("int bankClonesFree(int bank)", Args().i(0, 63)), 0);
    // This raises the count again, so the 0 after the next restore is the work of the freed bank,
    // which behaves like an empty one.
    ASSERT_EQ(bind(BIND_ADDED, 3, a), 0);
    EXPECT_EQ(callInt("int bankClonesGet(int bank)", Args().i(0, 63)), 0);
    EXPECT_EQ(scene->cloneCount, 0);
    for (int32_t bank : {-1, 64}) {
        EXPECT_EQ(callInt("int bankClonesSet(int bank)", Args().i(0, bank)), -1);
        EXPECT_EQ(callInt("int bankClonesGet(int bank)", Args().i(0, bank)), -1);
        EXPECT_EQ(callInt("int bankClonesFree(int bank)", Args().i(0, bank)), -1);
    }
}

TEST_F(CloneQueries, PickingWithALineAndThePointer) {
    const int32_t a = addAdded(object("a", {{1, 0, 0}}));
    const Vec3 keptEye = viewCamera.eye;
    // With the eye at the origin a clone's distance is simply the length of its position.
    viewCamera.eye = {0, 0, 0};
    Floats from(0.0f), to(0.0f);
    to.f[2] = 1;
    const char* which = "int witchClonePicked(vector A,vector B)";
    EXPECT_EQ(callInt(which, Args().vec(0, from.f).vec(1, to.f)), -1) << "no clones";
    ASSERT_EQ(bind(BIND_ADDED, 0, a), 0);
    ASSERT_EQ(bind(BIND_ADDED, 1, a), 0);
    ASSERT_EQ(bind(BIND_ADDED, 2, a), 0);
    ASSERT_EQ(bind(BIND_ADDED, 3, a), 0);
    place(slot(0), {0, 0, 317});
    place(slot(1), {0, 0, -400});
    place(slot(2), {5, 0, 20});
    place(slot(3), {0, 0, 316.3f});
    // Three clones lie on the line but beyond the limit: 317, 400 and 316.3. Clone 2 is close
    // enough, but 5 to the side with a radius of 1.
    EXPECT_EQ(callInt(which, Args().vec(0, from.f).vec(1, to.f)), -1) << "all 316.23 or more from the eye";
    place(slot(1), {0, 0, -30});
    EXPECT_EQ(callInt(which, Args().vec(0, from.f).vec(1, to.f)), 1) << "behind the eye counts";
    place(slot(0), {0.5f, 0, 30});
    EXPECT_EQ(callInt(which, Args().vec(0, from.f).vec(1, to.f)), 1) << "the tie: the lower number";
    // At distance 10, clone 3 is now the nearest of those on the line and wins over the lower
    // numbers.
    place(slot(3), {0, 0, 10});
    EXPECT_EQ(callInt(which, Args().vec(0, from.f).vec(1, to.f)), 3);

    // The pointer at the middle of the view looks along +z with identity view and projection.
    RenderDevice& d = drawDevice();
    const Mat4 keptView = d.view, keptProjection = d.projection;
    const int32_t keptW = viewWidth, keptH = viewHeight, keptX = inputState.mouseX, keptY = inputState.mouseY;
    // Identity matrices and a pointer at (100, 50) in a view of 200 by 100 give a ray straight
    // along z, the line used above.
    mat4Identity(d.view);
    mat4Identity(d.projection);
    viewWidth = 200;
    viewHeight = 100;
    inputState.mouseX = 100;
    inputState.mouseY = 50;
    // Each clone is tested by itself: clone 1 is picked at -30 although clone 3 is nearer, and
    // clone 2 is missed, 5 to the side.
    for (auto [clone, want] : {std::pair{3, 1}, {1, 1}, {2, 0}})
        EXPECT_EQ(callInt("int isClonePicked(int clone)", Args().i(0, clone)), want) << clone;
    // The device's matrices, the view's size, the pointer and the eye are all globals, so they are
    // put back for later tests.
    d.view = keptView;
    d.projection = keptProjection;
    viewWidth = keptW;
    viewHeight = keptH;
    inputState.mouseX = keptX;
    inputState.mouseY = keptY;
    viewCamera.eye = keptEye;
}

TEST_F(CloneQueries, OwnSpheresAreCachedPerSource) {
    // The four vertices average to (2, 0, 0), and each is 2 away from there, which gives round
    // numbers to check.
    MeshObject* o = object("box", {{0, 0, 0}, {4, 0, 0}, {2, 2, 0}, {2, -2, 0}});
    const int32_t a = addAdded(o);
    MeshObject* own = object("own", {{9, 9, 9}});
    // The mesh's own sphere is unlike one worked out from its single vertex at (9, 9, 9), so the
    // results show which of the two was used.
    own->sphereCentre = {1, 2, 3};
    own->sphereRadius = 5;
    const int32_t w = addWorld(own);
    const char* oclusion = "int setCloneOptimizedOclusion(int clone,float mul)";
    EXPECT_EQ(callInt(oclusion, Args().i(0, 0).f(1, 2)), 0) << "an empty slot";
    // On an empty slot the row returns 0 but leaves occlusion off, with -1 as the radius.
    EXPECT_EQ(slot(0).occlusion, 0.0f);
    EXPECT_EQ(slot(0).occlusionSecond, -1.0f);
    ASSERT_EQ(bind(BIND_ADDED, 0, a), 0);
    ASSERT_EQ(bind(BIND_WORLD, 1, w), 0);
    EXPECT_EQ(callInt(oclusion, Args().i(0, 0).f(1, 2)), 0);
    EXPECT_EQ(slot(0).occlusion, 1.0f);
    EXPECT_FLOAT_EQ(slot(0).occlusionSecond, 4.0f) << "centroid (2, 0, 0), farthest vertex 2 away, times 2";
    EXPECT_FLOAT_EQ(slot(0).occlusionVector[0], 2.0f);
    EXPECT_EQ(callInt(oclusion, Args().i(0, 0).f(1, 1)), 0);
    // The cache keeps the radius without the factor: 2 times 1 here, where keeping the multiplied
    // 4 would have given 4.
    EXPECT_FLOAT_EQ(slot(0).occlusionSecond, 2.0f) << "not multiplied twice";
    // The cache is one array for both kinds: world objects first, added objects from SCENE_OBJECTS
    // on.
    EXPECT_EQ(scene->objectSphereCache[SCENE_OBJECTS + a].computed, 1);
    // Worked out again, the centre would be at x = 11 and the radius 29. The unchanged 2 shows
    // that moving a vertex does not refresh a cached sphere.
    o->vertices[1].position = {40, 0, 0};
    EXPECT_EQ(callInt(oclusion, Args().i(0, 0).f(1, 1)), 0);
    EXPECT_FLOAT_EQ(slot(0).occlusionSecond, 2.0f) << "from the cache";
    EXPECT_EQ(callInt(oclusion, Args().i(0, 1).f(1, 0.5f)), 0);
    EXPECT_FLOAT_EQ(slot(1).occlusionSecond, 2.5f) << "the mesh's own sphere";
    EXPECT_FLOAT_EQ(slot(1).occlusionVector[2], 3.0f);
    EXPECT_EQ(scene->objectSphereCache[w].computed, 1);
}

// A slot a near clone uses is raised (already full here: nothing to do), one only far clones use is
// lowered (counted), one no clone uses is left alone.
TEST_F(CloneQueries, TextureDetailVotes) {
    // The near source uses slot 5 and the far one slots 5 and 6, so slot 5 gets votes from both
    // sides; slot 7 is used by neither.
    MeshObject* nearSource = object("near", {{1, 0, 0}});
    MeshObject* farSource = object("far", {{1, 0, 0}});
    nearSource->detailSlotCount = 1;
    nearSource->detailSlots[0] = 5;
    farSource->detailSlotCount = 2;
    farSource->detailSlots[0] = 5;
    farSource->detailSlots[1] = 6;
    const int32_t n = addAdded(nearSource), f = addAdded(farSource);
    for (int32_t slotNumber : {5, 6, 7}) {
        scene->textureSlots[slotNumber].stateFlags = 1;
        scene->textureSlots[slotNumber].fullDetail = 1;
        scene->bumpSlots[slotNumber].fullDetail = 1;
    }
    // The near clone stands between two far ones, so its vote for slot 5 has to hold whether the
    // far vote comes before or after it.
    ASSERT_EQ(bind(BIND_ADDED, 0, f), 0);
    ASSERT_EQ(bind(BIND_ADDED, 1, n), 0);
    ASSERT_EQ(bind(BIND_ADDED, 2, f), 0);
    place(slot(0), {10, 0, 0});
    place(slot(2), {0, 0, 20});
    Floats p(0.0f);
    const char* details = "int processClonesTexturesDetails(vector p,float r)";
    // Clone 0 is exactly 10 away and counts as far, because near means strictly below r. Clone 1,
    // at the origin, keeps slot 5 at full detail.
    EXPECT_EQ(callInt(details, Args().vec(0, p.f).f(1, 10)), 1) << "only slot 6 is lowered";
    EXPECT_EQ(callInt(details, Args().vec(0, p.f).f(1, 0)), 2) << "every clone far (distance 0 is not below 0): slots 5 and 6";
}

TEST_F(CloneQueries, CloneAsTheImmediateDrawTarget) {
    const int32_t w = addWorld(object("w", {{1, 0, 0}}));
    ASSERT_EQ(bind(BIND_WORLD, 4, w), 0);
    place(slot(4), {1, 2, 3});
    slot(4).scale[1] = 5;
    const ImmediateDrawState kept = immediateDrawState;
    // Both fields get values that selecting a clone has to reset, so the checks below see an
    // actual change.
    immediateDrawState.effectIndex = 3;
    immediateDrawState.worldMode = 1;
    EXPECT_EQ(callInt("int drawCloneGetType()"), -1) << "no clone selected";
    EXPECT_EQ(callInt("int drawCloneEdgesSetWO(int wo)", Args().i(0, 4)), 0);
    EXPECT_EQ(immediateDrawState.cloneEdgesMode, 1);
    EXPECT_EQ(immediateDrawState.cloneMode, 0);
    EXPECT_EQ(immediateDrawState.worldMode, 0);
    EXPECT_EQ(immediateDrawState.effectIndex, -1);
    // Selecting the clone copies its placement from the slot into the draw state.
    EXPECT_EQ(immediateDrawState.position.z, 3.0f);
    EXPECT_EQ(immediateDrawState.scale.y, 5.0f);
    EXPECT_EQ(callInt("int drawCloneSetWO(int wo)", Args().i(0, 4)), 0);
    // The edge mode and the plain mode exclude each other: selecting one switches the other off.
    EXPECT_EQ(immediateDrawState.cloneMode, 1);
    EXPECT_EQ(immediateDrawState.cloneEdgesMode, 0);
    EXPECT_EQ(callInt("int drawCloneGetType()"), 0);
    // The kind is read from the slot at the time of the call, so a change after the selection
    // shows at once.
    slot(4).sourceKind = 3;
    EXPECT_EQ(callInt("int drawCloneGetType()"), 3);
    EXPECT_EQ(callInt("int drawCloneSetWO(int wo)", Args().i(0, 16384)), -1);

    // A secondary scene's saved record, or -1 when it keeps none.
    ScenePtr second = makeScene();
    SecondaryScene* record = secondarySceneInit(new SecondaryScene);
    record->scene = second.get();
    secondarySceneTable[SECONDARY_SLOT] = record;
    immediateDrawState.sceneSelector = SECONDARY_SLOT;
    // Clone 4 is still selected, but the record has no array of saved clones yet.
    EXPECT_EQ(callInt("int drawCloneGetType()"), -1);
    // The empty brackets set every pointer in the array to null, so the next call finds an array
    // but no record for clone 4.
    record->savedClones = new CloneSlot*[SCENE_CLONE_SLOTS]();
    EXPECT_EQ(callInt("int drawCloneGetType()"), -1);
    record->savedClones[4] = new CloneSlot{};
    // Kind 2 differs from the 3 in the main scene's slot 4, so the answer shows which scene was
    // read.
    record->savedClones[4]->sourceKind = 2;
    EXPECT_EQ(callInt("int drawCloneGetType()"), 2);
    immediateDrawState.sceneSelector = SECONDARY_SLOT + 1;
    EXPECT_EQ(callInt("int drawCloneGetType()"), -1);
    // The draw state is put back first, as its selector still names a secondary scene. The table
    // entry and the borrowed scene pointer are then cleared before the record is destroyed.
    immediateDrawState = kept;
    secondarySceneTable[SECONDARY_SLOT] = nullptr;
    record->scene = nullptr;
    secondarySceneDestroy(record, 1);
}

}  // namespace clone_callback_tests
