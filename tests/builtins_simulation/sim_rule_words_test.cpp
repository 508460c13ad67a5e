/*
 * Tests the built-ins that match an object's rule line, written as conditions, a colon and an
 * action, against words given directly or registered in two lists. currentLine points the global
 * objectScriptCursor at the fixture's buffer, and the built-ins read that line and may cut it in
 * place, so the order of calls on one line matters. Registered words are checked through
 * ruleTestCase, which runs the runtime library's own testCase row on the same line and lists.
 */
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/simulation/builtins_simulation.h"
#include "host/main_program.h"
#include "script/run/executor.h"
#include "script/script_program.h"
#include "scene/objects/object_script_cursor.h"
#include "script/run/runtime_error.h"
#include "sim_probe_fixture.h"

#include <cstring>
#include <string>

namespace {

// The word lists, the line cursor, the runtime error and the main program are global, so the
// fixture clears the lists before each test and all of them after it.
class SimRuleWords : public SimProbeTest {
protected:
    char line[256] = {};

    void SetUp() override {
        SimProbeTest::SetUp();
        words("int resetConditions()", BuiltinArgs());
        words("int resetActions()", BuiltinArgs());
    }
    void TearDown() override {
        // The cursor points into this fixture's line buffer, so it must be cleared before the
        // fixture is destroyed.
        objectScriptCursor.lineText = nullptr;
        words("int resetConditions()", BuiltinArgs());
        words("int resetActions()", BuiltinArgs());
        clearRuntimeError();
        dropMainProgram();
        mainProgramText.clear();
        SimProbeTest::TearDown();
    }

    // Makes `text` the current rule line (a copy the tests may cut).
    void currentLine(const char* text) {
        // The line is copied because the condition and action tests write into it, which a string
        // literal does not allow. Texts beyond 255 characters are cut.
        std::snprintf(line, sizeof line, "%s", text);
        objectScriptCursor.lineText = line;
    }

    static int32_t words(const char* declaration, BuiltinArgs args) { return call(declaration, args); }

    static int32_t test(const char* declaration, const char* word) {
        // Text arguments go in as a writable buffer with its storage size, as a script's char
        // array would, so the literal is copied first.
        char w[128];
        std::snprintf(w, sizeof w, "%s", word);
        return call(declaration, BuiltinArgs().text(0, w, sizeof w));
    }

    static int32_t addAction(int32_t n, const char* word) {
        char w[256];
        std::snprintf(w, sizeof w, "%s", word);
        return call("int addAction(int n,char *action)", BuiltinArgs().i(0, n).text(1, w, sizeof w));
    }
};

// The runtime library's test of the current rule line against the registered words.
int32_t ruleTestCase() {
    const BuiltinRowList rows = ruleLineBuiltinRows();
    for (int32_t i = 0; i < rows.intCount; ++i)
        if (std::strcmp(rows.intRows[i].declaration, "int testCase()") == 0)
            return rows.intRows[i].handler(BuiltinArgs().v, nullptr, nullptr);
    // The function returns a value, so it records the failure and goes on; the odd number matches
    // no result that the tests expect.
    ADD_FAILURE() << "no testCase";
    return -12345;
}

}  // namespace

TEST_F(SimRuleWords, LineTestsAndTheCutAtTheColon) {
    struct Step {
        const char* declaration;
        const char* word;
        int32_t result;
    };
    const char* const WHOLE = "int testString(char *s)";
    const char* const COND = "int testStringCondition(char *s)";
    const char* const ACT = "int testStringAction(char *s)";
    struct Case {
        const char* what;
        const char* line;  // null: no current line
        std::vector<Step> steps;
    };
    // The condition and action tests end the line at the colon. In the first case the action test
    // finds RUN and cuts the line to \"NEAR FAR\"; with no colon left, both later tests answer 0,
    // even for NEAR, which is still there. testString needs no colon and searches whatever
    // remains.
    const Case cases[] = {
        {"the action after the condition finds no colon", "NEAR FAR:RUN",
         {{ACT, "RUN", 1}, {COND, "NEAR", 0}, {ACT, "RUN", 0}}},
        {"the condition first, then the action", "NEAR FAR:RUN", {{COND, "FAR", 1}, {ACT, "RUN", 0}}},
        {"testString after a cut sees the condition part", "NEAR:RUN",
         {{WHOLE, "RUN", 1}, {COND, "NEAR", 1}, {WHOLE, "RUN", 0}, {WHOLE, "NEAR", 1}}},
        {"parts are tested apart", "NEAR:RUN", {{COND, "RUN", 0}}},
        {"a substring is a word", "NEARBY:X", {{COND, "EARB", 1}}},
        {"no colon", "NEAR RUN", {{COND, "NEAR", 0}, {ACT, "RUN", 0}, {WHOLE, "RUN", 1}}},
        {"no current line", nullptr, {{WHOLE, "", 0}, {COND, "A", 0}, {ACT, "A", 0}}},
    };
    for (const Case& c : cases) {
        // The line is set afresh for each case, since a cut made by one case's steps would
        // otherwise carry over to the next.
        if (c.line)
            currentLine(c.line);
        else
            objectScriptCursor.lineText = nullptr;
        for (const Step& s : c.steps) EXPECT_EQ(test(s.declaration, s.word), s.result) << c.what << ": " << s.word;
    }
}

TEST_F(SimRuleWords, PartsAreWrittenIntoTheVariablesCutAtTheirStorage) {
    char cond[16], act[16];
    auto parts = [&](int32_t condSize) {
        // The dashes show whether a part was written at all; with no current line both must still
        // be there at the end.
        std::strcpy(cond, "-"), std::strcpy(act, "-");
        return call("int getStringsActionCondition(char *cond,char *act)",
                    BuiltinArgs().text(0, cond, condSize).text(1, act, sizeof act));
    };
    currentLine("A B:C");
    EXPECT_EQ(parts(sizeof cond), 0);
    EXPECT_STREQ(cond, "A B");
    EXPECT_STREQ(act, "C");
    EXPECT_STREQ(line, "A B:C");  // the line itself stays whole
    currentLine("A B");
    parts(sizeof cond);
    EXPECT_STREQ(cond, "A B");
    // Without a colon the whole line counts as the condition and the action becomes the word NONE;
    // this is not a runtime error.
    EXPECT_STREQ(act, "NONE");
    EXPECT_EQ(runtimeErrorMessage(), nullptr);
    currentLine("LONG CONDITION:GO");
    // A storage size of 5 holds four characters and the terminator, so \"LONG CONDITION\" becomes
    // \"LONG\". The cut also raises the index error, while the action part is still written.
    parts(5);
    EXPECT_STREQ(cond, "LONG");
    EXPECT_STREQ(act, "GO");
    EXPECT_STREQ(runtimeErrorMessage(), INDEX_OUT_OF_BOUNDS_MESSAGE);
    objectScriptCursor.lineText = nullptr;
    parts(sizeof cond);
    EXPECT_STREQ(cond, "-");
    EXPECT_STREQ(act, "-");
}

TEST_F(SimRuleWords, ScriptTextsLongerThanOneCharacter) {
    added(0, {});
    added(1, {});
    struct Case {
        int32_t object;
        const char* text;  // null: none
        const char* word;
        int32_t result;
    };
    // The text \"X\" contains the word X and still answers 0, because a text of one character is
    // not searched. Object 2 was never added and -1 is out of range; both answer 0 as well.
    const Case cases[] = {
        {0, "DOOR OPEN", "OPEN", 1}, {0, "DOOR OPEN", "SHUT", 0}, {0, "X", "X", 0},
        {0, nullptr, "X", 0},        {2, nullptr, "X", 0},         {-1, nullptr, "X", 0},
    };
    for (const Case& c : cases) {
        if (MeshObject* m = c.object == 0 ? scene->addedObjects[0] : nullptr) {
            // The object owns its text as malloc memory, so the old one is released with free and
            // the new one made with strdup. Freeing a null text does nothing.
            std::free(m->text);
            m->text = c.text ? strdup(c.text) : nullptr;
        }
        char w[32];
        std::snprintf(w, sizeof w, "%s", c.word);
        EXPECT_EQ(call("int testStringScript(int add,char *s)", BuiltinArgs().i(0, c.object).text(1, w, sizeof w)),
                  c.result)
            << c.object << " " << (c.text ? c.text : "(none)") << " " << c.word;
    }
}

TEST_F(SimRuleWords, WordListsCountCopyAndRefuseA33rd) {
    EXPECT_EQ(addAction(4, "GO"), 1);
    EXPECT_EQ(addAction(5, "STOP"), 2);
    EXPECT_EQ(addAction(6, "WAIT"), 3);
    EXPECT_EQ(words("int resetActions()", BuiltinArgs()), 0);
    EXPECT_EQ(addAction(4, "GO"), 1);
    for (int32_t i = 2; i <= 32; ++i) EXPECT_EQ(addAction(i, "MORE"), i);
    // A full list answers with its unchanged count, 32, so the result alone does not tell a
    // refused 33rd word from an accepted 32nd.
    EXPECT_EQ(addAction(33, "TOO MANY"), 32);

    // The words are copies: the runtime's rule test still finds them after the texts they came
    // from are gone (as when the program that passed them is compiled again).
    char near[8] = "NEAR";
    EXPECT_EQ(call("int addCondition(char *cond)", BuiltinArgs().text(0, near, sizeof near)), 1);
    // Had the list kept a pointer to this buffer, the condition would now read GONE and the two
    // rule tests below would swap their answers.
    std::strcpy(near, "GONE");
    words("int resetActions()", BuiltinArgs());
    addAction(7, "RUN");
    currentLine("NEAR:WALK");
    // testCase answers the number registered with the missing action: NEAR is in the condition
    // part, RUN is not in \"WALK\", so the result is 7. A missing condition gives 0 instead.
    EXPECT_EQ(ruleTestCase(), 7);  // every condition registered; RUN missing from the actions
    currentLine("GONE:WALK");
    EXPECT_EQ(ruleTestCase(), 0);

    // Words are cut to 127 characters.
    const std::string longWord(200, 'W');
    // The condition part is exactly 127 characters long, so a stored word of 128 or more could not
    // be found in it and the result would be 0.
    currentLine((std::string(127, 'W') + ":X").c_str());
    words("int resetConditions()", BuiltinArgs());
    words("int resetActions()", BuiltinArgs());
    char text[256];
    std::snprintf(text, sizeof text, "%s", longWord.c_str());
    EXPECT_EQ(call("int addCondition(char *cond)", BuiltinArgs().text(0, text, sizeof text)), 1);
    EXPECT_EQ(ruleTestCase(), 1);  // no actions: the start value
}

TEST_F(SimRuleWords, WordsSurviveARecompileOfTheProgramThatPassedThem) {
    mainProgramText =
        "void OPEN()\n{\n    addCondition(\"NEAR\");\n    addAction(9, \"WALK\");\n}\nvoid LOOP()\n{\n}\n"
        "void CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1));
    ASSERT_NE(mainProgram->openFn, nullptr);
    // OPEN is run by hand, so the words are registered from literal texts that belong to this
    // compiled program.
    runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    // A new program replaces the one whose literal texts the words came from.
    mainProgramText = "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    // The new OPEN is empty and is not run here, so any word found below must have been kept from
    // the first program.
    ASSERT_TRUE(compileMainProgram(1));
    currentLine("NEAR:RUN");
    EXPECT_EQ(ruleTestCase(), 9);  // NEAR registered; WALK missing from the action part
    currentLine("FAR:RUN");
    EXPECT_EQ(ruleTestCase(), 0);
}
