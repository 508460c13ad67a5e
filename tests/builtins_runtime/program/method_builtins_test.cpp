/*
 * Registers script functions as methods of added objects and runs them through the scene's own
 * method pass. Counters in script globals show whether a method ran, and the main scene's method
 * table shows what stays registered. The fixture borrows entry 0 of the main scene and puts the
 * earlier object, count and current scene back afterwards.
 */
#include "../runtime_test_support.h"

#include "mesh/mesh_record.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"

#include <memory>

namespace {

// Added object 0 of the main scene, for the methods to run on.
class MethodBuiltins : public RuntimeScript {
protected:
    void SetUp() override {
        previousScene = currentScene;
        currentScene = &mainScene;
        savedCount = mainScene.addedCount;
        savedObject = mainScene.addedObjects[0];
        mainScene.addedObjects[0] = object.get();
        mainScene.addedCount = 1;
    }
    void TearDown() override {
        BuiltinArgs none;
        // The methods are cleared while the main scene is still current and before the base
        // fixture is torn down, so none registered here stays behind.
        callRuntimeInt("int resetMethods()", none);
        mainScene.addedObjects[0] = savedObject;
        mainScene.addedCount = savedCount;
        currentScene = previousScene;
        RuntimeScript::TearDown();
    }
    std::unique_ptr<MeshObject> object = std::make_unique<MeshObject>();
    MeshObject* savedObject = nullptr;
    int32_t savedCount = 0;
    SceneContext* previousScene = nullptr;
};

TEST_F(MethodBuiltins, RegisteredMethodRunsAsAnAddedObjectsMethod) {
    // One program serves all three stages: OPEN is run again after `step` is changed from outside,
    // while `seen` keeps counting the method's runs.
    ASSERT_TRUE(compile("int kind;\nint seen;\nint step;\n",
                        "void m(int i)\n{\nseen = seen + 1;\nkind = objectTypeMethod();\n}\n",
                        "if (step == 0) {\nregisterMethod(0, \"m\");\ntoggleMethods(258, 0);\n}\n"
                        "if (step == 1) {\nregisterMethod(0, \"nothing\");\n}\n"
                        "if (step == 2) {\nregisterMethod(0, \"null\");\nregisterMethod(8192, \"m\");\n}\n"));
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    sceneRunObjectMethods(&mainScene);
    EXPECT_EQ(globalInt("seen"), 1);
    EXPECT_EQ(globalInt("kind"), 1);

    global("step").intValue = 1;  // an unknown name keeps the method
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    sceneRunObjectMethods(&mainScene);
    EXPECT_EQ(globalInt("seen"), 2);

    // This step also registers "m" at 8192; `seen` staying at 2 shows that object 0 does not run
    // it.
    global("step").intValue = 2;  // "null" clears it
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    sceneRunObjectMethods(&mainScene);
    EXPECT_EQ(globalInt("seen"), 2);
    EXPECT_EQ(mainScene.addedMethods[0], nullptr);
}

TEST_F(MethodBuiltins, ResetMethodsClearsPointersAndSwitches) {
    // Index 3 is accepted although the scene has one added object: registering does not depend on
    // the count. The second argument of toggleMethods ends up in clonesOfAddedMethods.
    runOpen("", "void m(int i)\n{\n}\n", "registerMethod(3, \"m\");\ntoggleMethods(258, 1);\n");
    EXPECT_NE(mainScene.addedMethods[3], nullptr);
    EXPECT_EQ(mainScene.clonesOfAddedMethods, 1);
    BuiltinArgs none;
    EXPECT_EQ(callRuntimeInt("int resetMethods()", none), 0);
    EXPECT_EQ(mainScene.addedMethods[3], nullptr);
    EXPECT_EQ(mainScene.addedMethodsSwitch, 0);
    EXPECT_EQ(mainScene.clonesOfAddedMethods, 0);
}

}  // namespace
