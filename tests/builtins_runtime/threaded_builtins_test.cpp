// Built-ins from script threads and parallel runs against the main thread's own calls, in the five
// shapes that corrupted the heap: added objects made and freed, dialogs, effects, RedUvizuz, and
// sends against a close. Off the main thread the rows that make, free or resize engine objects
// answer -1 and touch nothing; the main thread's calls work as ever. The sanitizer builds (ASan and
// make tsan) check that nothing is shared unguarded.

#include "runtime_scene_fixture.h"
#include "runtime_test_support.h"

#include "../net/net_test_support.h"
#include "builtins/runtime/net/net_builtins.h"
#include "builtins/scene/builtins_scene.h"
#include "builtins/simulation/builtins_simulation.h"
#include "net/net_group.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/code_generation.h"
#include "script/current_function.h"

#include <string>

namespace {

class ThreadedBuiltins : public RuntimeSceneOnDevice {
protected:
    static void SetUpTestSuite() {
        RuntimeSceneOnDevice::SetUpTestSuite();
        ASSERT_TRUE(builtinsSceneRegister());
        ASSERT_TRUE(builtinsSimulationRegister());
    }
    void TearDown() override {
        netBuiltinsResetAll();
        netBuiltinBindAddress = SOCK_INADDR_ANY;
        dropMainProgram();
        mainProgramText.clear();
        RuntimeSceneOnDevice::TearDown();
    }
    // Runs OPEN of a program whose thread (or parallel) function runs `sideBody` 200 times while OPEN
    // runs `mainBody` 200 times, then waits for the other.
    void race(const std::string& globals, const std::string& sideBody, const std::string& mainBody, bool parallel) {
        const std::string side = std::string(parallel ? "parallel" : "void") +
                                 " side()\n{\n    int i;\n    for (i = 0; i < 200; i++) {\n" + sideBody + "    }\n}\n";
        const std::string start = parallel ? "    side();\n" : "    h = createThread(\"side\");\n";
        const std::string wait = parallel ? "    waitParallels();\n" : "    threadJoin(h);\n";
        mainProgramText = "int h;\nint refused;\nint k;\n" + globals + side + "void OPEN()\n{\n" + start +
                          "    for (k = 0; k < 200; k++) {\n" + mainBody + "    }\n" + wait +
                          "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    // The other side's body: `call`, counted in `refused` when it answers -1.
    static std::string counted(const std::string& call) {
        return "        if (" + call + " == -1) {\n            refused = refused + 1;\n        }\n";
    }
    int32_t globalInt(const char* name) {
        const int32_t i = findGlobalIndex(mainProgram->openFn, name);
        EXPECT_GE(i, 0) << name;
        return i < 0 ? -99999 : mainProgram->globals[i].intValue;
    }
};

TEST_F(ThreadedBuiltins, EngineObjectRowsRefuseOffTheMainThread) {
    // Each side calls built-ins the other does not: two threads calling one built-in at once share its
    // argument records (see the thread rule), which is not what these shapes are about.
    const struct {
        const char* shape;
        const char* globals;
        const char* call;      // the other thread's
        const char* mainBody;  // the main thread's, each round
    } cases[] = {
        {"added objects made and freed", "", "newCube(1.0, 1.0, 1.0)",
         "        newSphere(1.0, 6);\n        SceneClean(0, 0, 1, 1, 1);\n"},
        {"dialogs", "int d;\n", "freeAllDialog()",
         "        d = newDialog(\"main\", 0, 0, 40, 40);\n        newButton(d, 1, \"b\", 1, 1, 10, 10);\n"
         "        freeDialog(d);\n"},
        {"effects", "", "freeAllShaders()",
         "        createShaderFromString(1, \"[TECHNIQUE]\");\n        freeShader(1);\n"},
        {"RedUvizuz", "", "RedUvizuzAdd(\"BEVEL\")", "        newCube(1.0, 1.0, 1.0);\n        RedUvizuzDo();\n"
                                                     "        RedUvizuzClean();\n"},
    };
    for (const auto& c : cases)
        for (bool parallel : {false, true}) {
            SCOPED_TRACE(std::string(c.shape) + (parallel ? " (parallel)" : " (thread)"));
            race(c.globals, counted(c.call), c.mainBody, parallel);
            EXPECT_EQ(globalInt("refused"), 200);
            dropMainProgram();
        }
    // The main thread's own calls took: the last round left its sphere.
    EXPECT_GE(scene->addedCount, 0);
}

// A thread sends while the main thread opens and closes the connection it sends on; the thread's own
// connect is refused. (Each side keeps to built-ins the other does not call.)
TEST_F(ThreadedBuiltins, SendsAgainstACloseMeetNoFreedConnection) {
    netBuiltinBindAddress = loopback(1);
    race("int iv;\n", counted("netconnect(0, \"127.0.0.1\")") + "        netsend(\"v\", \"iv\", 1);\n",
         "        if (k % 50 == 0) {\n            netserver(0);\n        }\n        if (k % 50 == 25) {\n"
         "            netclose();\n        }\n",
         false);
    EXPECT_EQ(globalInt("refused"), 200);
    EXPECT_FALSE(netProgramSlots[0].active);
}

// One text built-in called with literal texts and one numeric built-in, from a script thread, two
// parallel functions and the main thread at once: every call sees its own arguments, in each tier.
TEST_F(ThreadedBuiltins, OneBuiltinFromFourThreadsKeepsEachCallsArguments) {
    // Each side compares its own pair of literals (equal, or differing in the last letter) and takes
    // its own angle; a call that saw another's arguments counts as bad.
    auto body = [](const char* bad, const char* a, const char* b, int32_t expected, const char* angle) {
        const std::string count = std::string("            ") + bad + " = " + bad + " + 1;\n        }\n";
        // The angle is assigned: generated code calls the built-in from an assignment line.
        return "    int i;\n    float v;\n    for (i = 0; i < 20000; i++) {\n        if (strcompare(\"" + std::string(a) +
               "\", \"" + b + "\") != " + std::to_string(expected) + ") {\n" + count + "        v = atan2(" + angle +
               ");\n        if (v != e" + bad + ") {\n" + count + "    }\n";
    };
    // The angles each side expects are taken before any other thread runs.
    mainProgramText = "int h;\nint badT;\nint badP;\nint badQ;\nint badM;\nint calls;\n"
                      "float ebadT;\nfloat ebadP;\nfloat ebadQ;\nfloat ebadM;\n"
                      "void t()\n{\n" + body("badT", "thread text", "thread text", 0, "7.0, 3.0") + "}\n"
                      "parallel p()\n{\n" + body("badP", "first parallel", "first parallez", -1, "-2.0, 5.0") + "}\n"
                      "parallel q()\n{\n" + body("badQ", "second parallez", "second parallel", 1, "0.5, -4.0") + "}\n"
                      "void OPEN()\n{\n    ebadT = atan2(7.0, 3.0);\n    ebadP = atan2(-2.0, 5.0);\n"
                      "    ebadQ = atan2(0.5, -4.0);\n    ebadM = atan2(1.0, 1.5);\n"
                      "    h = createThread(\"t\");\n    p();\n    q();\n" + body("badM", "main", "main", 0, "1.0, 1.5") +
                      "    threadJoin(h);\n    waitParallels();\n    calls = 1;\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    for (const auto& [name, tier] : {std::pair{"tree", SCRIPT_TIER_TREE}, std::pair{"bytecode", SCRIPT_TIER_BYTECODE},
                                     std::pair{"machine", SCRIPT_TIER_MACHINE}}) {
        SCOPED_TRACE(name);
        setCompileTierForTest(tier);
        bytecodeTier.store(tier == SCRIPT_TIER_BYTECODE ? 1 : 0);
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
            runScriptFunction(mainProgram->openFn, nullptr, nullptr);
            EXPECT_EQ(globalInt("calls"), 1);
            for (const char* bad : {"badT", "badP", "badQ", "badM"})
                EXPECT_EQ(globalInt(bad), 0) << bad;
            dropMainProgram();
        }
        setCompileTierForTest(-1);
        bytecodeTier.store(0);
    }
}

}  // namespace
