/*
 * Drives builtin GUI rows either through a script compiled from text fragments or by a direct call
 * that names the row's declaration. SetUp and TearDown reset the same shared state (guiDevice,
 * windowManager, inputState, displayState), so a test starts from known values and leaves none of
 * its own behind. A script test goes through runOpen first and then reads its results with
 * globalInt, which needs the compiled mainProgram. The direct helpers pack their values into
 * BuiltinArgs by position and return the row's int.
 */
#pragma once

// The GUI rows' tests: the recording device as the GUI's, a text font 16 pixels high (glyphs
// advancing 7), a 640 x 480 screen, and a compiled main program whose functions the rows bind.

#include "apps/player_setup.h"
#include "runtime_test_support.h"

#include "../gui/widget_test_kit.h"

#include "builtins/runtime/gui/gui_row_lookups.h"
#include "host/builtin_constant_rows.h"
#include "player/window/display_state.h"

#include <initializer_list>
#include <string>

class GuiRows : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        RecordedDevice::SetUp();
        deviceLogEnabled = false;
        ASSERT_EQ(devCreateOrResize(*dev, 640, 480), 1);
        devViewportFull(*dev);
        // Borrowed from dev, so TearDown clears it before the base class tears down.
        guiDevice = dev.get();
        guiTablesReset();
        bwInitWindowManager(windowManager);
        windowManager.screenWidth = 640;
        windowManager.screenHeight = 480;
        widgetTestMetrics(windowManager.textFont, dev.get());
        inputState = InputState{};
        messageBoxRunStart();
        // Saved before it is pinned to 1, since the scale outlives the test and TearDown has to
        // put it back.
        savedUiScale = displayState.uiScale;
        displayState.uiScale = 1.0f;
    }
    void TearDown() override {
        dropMainProgram();
        mainProgramText.clear();
        guiTablesReset();
        messageBoxRunStart();
        bwInitWindowManager(windowManager);
        guiDevice = nullptr;
        inputState = InputState{};
        displayState.uiScale = savedUiScale;
        deviceLogEnabled = true;
        RecordedDevice::TearDown();
    }

    bool compile(const std::string& globals, const std::string& functions, const std::string& open) {
        // With globals "int n;\n", no functions and open "n = 3;\n", the text declares n, then has
        // OPEN setting it, then an empty LOOP and CLOSE. The fragments are joined as they stand,
        // so each brings its own line ends.
        mainProgramText = globals + functions + "void OPEN()\n{\n" + open + "}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        const bool ok = compileMainProgram(1);
        EXPECT_TRUE(ok) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        return ok;
    }
    void runOpen(const std::string& globals, const std::string& functions, const std::string& open) {
        if (compile(globals, functions, open)) runScriptFunction(mainProgram->openFn, nullptr, nullptr);
    }
    int32_t globalInt(const char* name) {
        const int32_t i = findGlobalIndex(mainProgram->openFn, name);
        EXPECT_GE(i, 0) << name;
        // A name that is not found has already failed the test; the odd number only avoids
        // indexing globals with a negative index.
        return i < 0 ? -12345 : mainProgram->globals[i].intValue;
    }
    int32_t call(const char* declaration, BuiltinArgs args) { return callRuntimeInt(declaration, args); }
    int32_t call(const char* declaration) { return call(declaration, BuiltinArgs{}); }
    // A row taking ints only.
    int32_t callInts(const char* declaration, std::initializer_list<int32_t> ints) {
        BuiltinArgs a;
        int k = 0;
        for (const int32_t v : ints) a.i(k++, v);
        return call(declaration, a);
    }
    // A row taking ints and one text argument at position `at`.
    int32_t callText(const char* declaration, std::initializer_list<int32_t> ints, int at, TextBuffer& text) {
        BuiltinArgs a;
        int k = 0;
        for (const int32_t v : ints) {
            // Leaves the text's slot free: with at = 1 and ints {5, 6}, 5 goes to slot 0, k skips
            // 1, and 6 goes to slot 2.
            if (k == at) ++k;
            a.i(k++, v);
        }
        a.text(at, text.data(), text.size());
        return call(declaration, a);
    }
    int32_t newDialog(const char* title, int32_t x, int32_t y, int32_t w, int32_t h) {
        // A writable copy, alive until the call returns; the size passed below counts the
        // terminating zero too.
        std::string t = title;
        BuiltinArgs a;
        a.text(0, t.data(), int32_t(t.size() + 1)).i(1, x).i(2, y).i(3, w).i(4, h);
        return call("int newDialog(char * name,int x,int y,int w,int h)", a);
    }
    int32_t newButton(int32_t dlg, int32_t id, int32_t x, int32_t y, int32_t w, int32_t h) {
        static char text[] = "Go";
        BuiltinArgs a;
        a.i(0, dlg).i(1, id).text(2, text, 3).i(3, x).i(4, y).i(5, w).i(6, h);
        return call("int newButton(int dlg,int id,char * txt,int x,int y,int w,int h)", a);
    }
    int32_t drawSingle(int32_t dlg, int32_t active) {
        BuiltinArgs a;
        a.i(0, dlg).i(1, active);
        return call("int drawSingleDialog(int dlg,int active)", a);
    }
    static int32_t messageId() { return *builtinIntCell(BUILTIN_CONST_MESSAGE_ID); }

    float savedUiScale = 1.0f;
};

