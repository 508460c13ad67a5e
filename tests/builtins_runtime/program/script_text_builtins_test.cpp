/*
 * Drives the built-ins that walk an object's property text and test rule lines. They share one
 * global cursor, which holds the chosen object, the line number, the line count and the current
 * line's text. gotoLabel and setLine select a line and fill that text; testCase and testInit then
 * read it, so a line must be selected before a rule is tested.
 */
#include "../runtime_test_support.h"

#include "builtins/runtime/maths/rule_line_builtins.h"
#include "mesh/mesh_record.h"
#include "scene/objects/object_script_cursor.h"
#include "scene/scene_context.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Added object 0 of the main scene carries the property text the cursor reads.
class ScriptTexts : public RuntimeScript {
protected:
    void SetUp() override {
        previousScene = currentScene;
        currentScene = &mainScene;
        savedObject = mainScene.addedObjects[0];
        mainScene.addedObjects[0] = object.get();
        // A fresh cursor has no object chosen; the tests rely on this until setText points it at
        // object 0.
        objectScriptCursor = ObjectScriptCursor{};
    }
    void TearDown() override {
        std::free(object->text);
        object->text = nullptr;
        mainScene.addedObjects[0] = savedObject;
        currentScene = previousScene;
        objectScriptCursor = ObjectScriptCursor{};
        RuntimeScript::TearDown();
    }
    // Replaces the text with a malloc'd copy, which is why std::free releases it. Only the
    // cursor's object is set: line and lineText keep their old values until a line is selected.
    void setText(const char* text) {
        std::free(object->text);
        object->text = strdup(text);
        objectScriptCursor.object = 0;
    }
    int32_t gotoLabel(const char* label) {
        TextBuffer buffer(label, std::strlen(label) + 1);
        BuiltinArgs args;
        args.text(0, buffer.data(), buffer.size());
        return callRuntimeInt("int gotoLabel(char *label)", args);
    }
    int32_t getNbLine() {
        BuiltinArgs args;
        return callRuntimeInt("int getNbLine()", args);
    }
    std::unique_ptr<MeshObject> object = std::make_unique<MeshObject>();
    MeshObject* savedObject = nullptr;
    SceneContext* previousScene = nullptr;
};

TEST_F(ScriptTexts, GotoLabelFindsTheMarkedLine) {
    setText("[start]\nx\n");
    // The result is the zero-based line, so 0 here means found on the first line.
    EXPECT_EQ(gotoLabel("start"), 0);
    EXPECT_EQ(objectScriptCursor.line, 0);
    ASSERT_NE(objectScriptCursor.lineText, nullptr);
    EXPECT_STREQ(objectScriptCursor.lineText, "[start]");

    setText("a\nb\nc\nd\ne\n");
    // When the label is missing, the result is the number of lines read, here 5, and the cursor is
    // left with line -1 and no text.
    EXPECT_EQ(gotoLabel("start"), 5);
    EXPECT_EQ(objectScriptCursor.line, -1);
    EXPECT_EQ(objectScriptCursor.lineText, nullptr);

    // Anywhere in the line; tabs become spaces and the line end goes.
    setText("one\ngo\t[end] now\r\nlast\n");
    EXPECT_EQ(gotoLabel("end"), 1);
    EXPECT_STREQ(objectScriptCursor.lineText, "go [end] now");
    EXPECT_EQ(getNbLine(), 3);
    EXPECT_EQ(objectScriptCursor.lineCount, 3);

    // A line longer than the line reader's 256 bytes ends the reading.
    setText(("a\n" + std::string(300, 'x') + "\n[end]\n").c_str());
    // Only "a" is read before the long line stops the reader, so the label behind it is not found
    // and both calls give 1.
    EXPECT_EQ(gotoLabel("end"), 1);
    EXPECT_EQ(objectScriptCursor.line, -1);
    EXPECT_EQ(getNbLine(), 1);
}

TEST_F(ScriptTexts, NoObjectChosen) {
    // Without an object getNbLine gives -1, but gotoLabel gives 0, the same value as a label on
    // the first line; only the cursor tells them apart.
    EXPECT_EQ(getNbLine(), -1);
    EXPECT_EQ(gotoLabel("start"), 0);
}

TEST_F(ScriptTexts, NextCodeLineSkipsEmptyElements) {
    // Elements of 4 bytes: '', 'a', '', 'b'.
    std::string code(16, '\0');
    code[4] = 'a';
    code[12] = 'b';
    struct Case {
        int32_t line, sizeline, nblinemax, expected;
    };
    // The search starts after `line`: from 1 it passes the empty element 2 and stops at 3, and
    // from 3 nothing follows. Any negative line starts at element 0. Five elements would need 5 x
    // 4 = 20 bytes of the 16.
    const Case cases[] = {
        {1, 4, 4, 3}, {3, 4, 4, -1}, {-1, 4, 4, 1}, {-5, 4, 2, 1},
        {1, 4, 5, -1},  // five elements do not fit the text
        {1, 0, 4, -1},  {1, 4, -1, -1},
    };
    for (const Case& c : cases) {
        BuiltinArgs args;
        args.text(0, code.data(), int32_t(code.size())).i(1, c.line).i(2, c.sizeline).i(3, c.nblinemax);
        EXPECT_EQ(callRuntimeInt("int nextcodeline(char * _code,int line,int sizeline,int nblinemax)", args),
                  c.expected)
            << c.line << " " << c.sizeline << " " << c.nblinemax;
    }
}

const char* const CONDITIONS[] = {"A", "B"};
// The number beside an action is what a rule line yields when that action is absent: 2 without GO,
// 3 without STOP.
const RuleAction ACTIONS[] = {{"GO", 2}, {"STOP", 3}};

// The lambdas capture nothing and read the constant arrays above, so the view stays usable after
// this function returns.
RuleTablesView ruleTables() {
    RuleTablesView view;
    view.conditionCount = [] { return int32_t(std::size(CONDITIONS)); };
    view.conditionAt = [](int32_t i) { return CONDITIONS[i]; };
    view.actionCount = [] { return int32_t(std::size(ACTIONS)); };
    view.actionAt = [](int32_t i) { return ACTIONS[i]; };
    return view;
}

TEST_F(ScriptTexts, RuleLineTests) {
    ruleTablesInstall(ruleTables());
    struct Case {
        const char* line;
        const char* declaration;
        int32_t expected;
    };
    const char* const CASE = "int testCase()";
    const char* const INIT = "int testInit()";
    const Case cases[] = {
        {"A B:GO", CASE, 3},          // STOP is absent from the action part
        {"A B:GO STOP", CASE, 1},     // every action present: the start value
        {"A B:STOP", CASE, 2},
        {"A C:GO", CASE, 0},
        {":GO", CASE, 3},             // no fields
        {"A  B:GO", CASE, 0},         // the empty field between two blanks is no condition
        {"A B", CASE, -1},
        {"INIT:GO", INIT, 3},
        {"INIT:GO STOP", INIT, -1},
        {"init:GO", INIT, -1},
        {"INIT", INIT, -1},
    };
    for (const Case& c : cases) {
        // The tests write into the line when they cut it at the colon, so each case gets its own
        // writable copy instead of the literal.
        char line[256];
        std::snprintf(line, sizeof line, "%s", c.line);
        objectScriptCursor.lineText = line;
        BuiltinArgs args;
        EXPECT_EQ(callRuntimeInt(c.declaration, args), c.expected) << c.line << " " << c.declaration;
    }
    // lineText still points at the loop's local array, which no longer exists; it is cleared
    // before the next call, which must then report -1 for having no line.
    objectScriptCursor.lineText = nullptr;
    BuiltinArgs args;
    EXPECT_EQ(callRuntimeInt(CASE, args), -1);

    // The first test cuts the line at its colon; selecting the line again brings it back.
    setText("x\nA B:GO [r]\n");
    ASSERT_EQ(gotoLabel("r"), 1);
    // The label "[r]" sits in the action part and matches no action, so STOP still counts as
    // absent and the result is 3.
    EXPECT_EQ(callRuntimeInt(CASE, args), 3);
    EXPECT_EQ(callRuntimeInt(CASE, args), -1);
    ASSERT_EQ(gotoLabel("r"), 1);
    EXPECT_EQ(callRuntimeInt(CASE, args), 3);
    // An empty view takes the test's tables out again, since the installed view outlives the test.
    ruleTablesInstall(RuleTablesView{});
}

}  // namespace

namespace {

int32_t setLineRow(int32_t line) {
    BuiltinArgs args;
    args.i(0, line);
    return callRuntimeInt("int setLine(int line)", args);
}

TEST_F(ScriptTexts, SetLineMovesTheCursorAndFlattensTheLine) {
    EXPECT_EQ(setLineRow(0), 0) << "no text chosen";
    setText("a\tb\r\nsecond\nthird\n");
    EXPECT_EQ(getNbLine(), 3);
    EXPECT_EQ(setLineRow(0), 1);
    ASSERT_NE(objectScriptCursor.lineText, nullptr);
    EXPECT_STREQ(objectScriptCursor.lineText, "a b");
    EXPECT_EQ(setLineRow(2), 3);
    EXPECT_STREQ(objectScriptCursor.lineText, "third");
    EXPECT_EQ(objectScriptCursor.line, 2);
    // Three lines end at index 2. Past the end the cursor's line becomes -1, whereas a negative
    // request such as -4 is kept as it is; both leave no text.
    EXPECT_EQ(setLineRow(3), 0);
    EXPECT_EQ(objectScriptCursor.line, -1);
    EXPECT_EQ(objectScriptCursor.lineText, nullptr);
    EXPECT_EQ(setLineRow(-4), 0);
    EXPECT_EQ(objectScriptCursor.line, -4);
    EXPECT_EQ(objectScriptCursor.lineText, nullptr);
}

}  // namespace
