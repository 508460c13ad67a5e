/*
 * Tests the label search, the line count and the next-code-line built-ins by calling their
 * handlers directly, with no script compiled. The fixture puts a MeshObject of its own in slot 0
 * of the main scene; setText gives it a text and points the global objectScriptCursor at it. The
 * label search leaves its result in that cursor, where the tests look for it. Scene, slot and
 * cursor are shared by the whole process, so TearDown puts them back.
 */
#include "runtime_test_support.h"

#include "mesh/mesh_record.h"
#include "scene/object_script_cursor.h"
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
        objectScriptCursor = ObjectScriptCursor{};
    }
    void TearDown() override {
        // The text comes from strdup, so it goes back through free, and the slot gets its old
        // object again before the fixture's own is destroyed.
        std::free(object->text);
        object->text = nullptr;
        mainScene.addedObjects[0] = savedObject;
        currentScene = previousScene;
        objectScriptCursor = ObjectScriptCursor{};
        RuntimeScript::TearDown();
    }
    // Changes just the cursor's object number. Line and line text from an earlier search stay, so
    // the tests also show that gotoLabel resets them itself.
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
    EXPECT_EQ(gotoLabel("start"), 0);
    EXPECT_EQ(objectScriptCursor.line, 0);
    ASSERT_NE(objectScriptCursor.lineText, nullptr);
    EXPECT_STREQ(objectScriptCursor.lineText, "[start]");

    setText("a\nb\nc\nd\ne\n");
    // Without a match the answer is the number of lines read, here 5, and a cursor line of -1
    // tells it from a match.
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
    EXPECT_EQ(gotoLabel("end"), 1);
    EXPECT_EQ(objectScriptCursor.line, -1);
    EXPECT_EQ(getNbLine(), 1);
}

TEST_F(ScriptTexts, NoObjectChosen) {
    EXPECT_EQ(getNbLine(), -1);
    // The same 0 as a match on the first line, while the line count answers -1.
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
    // The search starts after the given line: from 1 it passes the empty element 2 and stops at 3.
    // A negative line starts at element 0, so -5 finds 1.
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

}  // namespace
