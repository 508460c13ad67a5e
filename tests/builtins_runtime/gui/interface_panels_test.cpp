// The interface panels: the rules of the operation codes (refused panel and entry numbers, state
// kept per panel, creation formats), the listings of a folder and of a text file, the draw code
// acting on injected pointer and key input, and panels drawn on llvmpipe and read back.

#include "../runtime_scene_fixture.h"
#include "../runtime_test_support.h"
#include "apps/player_setup.h"

#include "builtins/runtime/gui/interface_panels.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "host/builtin_table.h"
#include "player/data_folders.h"
#include "player/window/input_state.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

const char* const WITH_TEXT = "int interface(int n,int value,int do,char * s)";
const char* const WITHOUT_TEXT = "int interface(int n,int value,int do)";

int32_t ui(int32_t n, int32_t value, int32_t op, const std::string& s = "") {
    TextBuffer t(s, s.size() + 1);
    return callRuntimeInt(WITH_TEXT, BuiltinArgs().i(0, n).i(1, value).i(2, op).text(3, t.data(), t.size()));
}

int32_t uiNoText(int32_t n, int32_t value, int32_t op) {
    return callRuntimeInt(WITHOUT_TEXT, BuiltinArgs().i(0, n).i(1, value).i(2, op));
}

// Entry value of panel n read back through do 22 into a buffer of `size` bytes.
std::string entry(int32_t n, int32_t value, size_t size = 1024) {
    TextBuffer t("", size);
    callRuntimeInt(WITH_TEXT, BuiltinArgs().i(0, n).i(1, value).i(2, 22).text(3, t.data(), t.size()));
    return t.text();
}

void resetPanels() {
    for (InterfacePanel& p : interfacePanels) {
        bwPanelDestroy(p);  // all the destructor does
        new (&p) InterfacePanel();
    }
}

class InterfacePanels : public RuntimeSceneOnDevice {
protected:
    void SetUp() override {
        RuntimeSceneOnDevice::SetUp();
        resetPanels();
        inputState = InputState{};
        dataFoldersReset();
    }
    void TearDown() override {
        resetPanels();
        inputState = InputState{};
        dataFoldersReset();
        RuntimeSceneOnDevice::TearDown();
    }
    void draw() { EXPECT_EQ(ui(0, 0, 18), -1); }
    void clickAt(int32_t x, int32_t y) {
        inputState.mouseX = x;
        inputState.mouseY = y;
        inputState.leftButton = 1;
        draw();
    }
};

TEST_F(InterfacePanels, CreationReadsOneThreeOrSixSeparators) {
    for (const char* d : {WITH_TEXT, WITHOUT_TEXT}) {
        const BuiltinRow* row = builtinRowOf(d);
        ASSERT_NE(row, nullptr) << d;
        EXPECT_FALSE(builtinRowPending(int32_t(row - builtinFunctionRow(0)))) << d;
    }
    struct Case {
        const char* s;
        int32_t x, y, w, h, r, g, b;
    };
    const Case cases[] = {
        {"10:20", 10, 20, 128, 16, 180, 180, 180},
        {"10:20:30", 0, 0, 128, 16, 180, 180, 180},  // two colons: defaults
        {"1:2:300:40", 1, 2, 300, 40, 180, 180, 180},
        {"1:2:3:4:5:6:7", 1, 2, 3, 4, 5, 6, 7},
        {"", 0, 0, 128, 16, 180, 180, 180},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ui(0, PANEL_LIST, 1, c.s), -1);
        const InterfacePanel& p = interfacePanels[0];
        EXPECT_EQ(p.kind, PANEL_LIST) << c.s;
        EXPECT_EQ((std::vector<int32_t>{p.x, p.y, p.w, p.h, p.red, p.green, p.blue}),
                  (std::vector<int32_t>{c.x, c.y, c.w, c.h, c.r, c.g, c.b}))
            << c.s;
        EXPECT_STREQ(p.caption, "Basic");
    }
    // The row without s keeps the defaults.
    ui(1, PANEL_BUTTON, 1, "5:6:7:8");
    EXPECT_EQ(uiNoText(1, PANEL_BUTTON, 1), -1);
    EXPECT_EQ(interfacePanels[1].x, 0);
    EXPECT_EQ(interfacePanels[1].w, 128);
}

TEST_F(InterfacePanels, ValuesStayPerPanelAndNumbersOutsideTheTablesAreRefused) {
    ui(3, PANEL_SLIDER, 1);
    ui(4, PANEL_CHECK_BOX, 1);
    ui(3, 11, 7);
    ui(4, 22, 7);
    ui(3, 1, 9);
    ui(4, 70, 10);
    EXPECT_EQ(ui(3, 0, 6), 11);
    EXPECT_EQ(ui(4, 0, 6), 22);
    EXPECT_EQ(ui(3, 0, 8), 1);
    EXPECT_EQ(ui(4, 0, 8), 0);
    EXPECT_EQ(ui(3, 0, 11), 50);
    EXPECT_EQ(ui(4, 0, 11), 70);
    EXPECT_EQ(ui(3, 0, 16), -1);  // nothing selected, top 0
    EXPECT_EQ(ui(3, 0, 17), 0);
    EXPECT_EQ(ui(3, 0, 99), -1);

    // Panels outside 0..511 answer -1 and change nothing; so do entries outside 0..4095.
    struct Refused {
        int32_t n, value, op;
    };
    for (const Refused& r : {Refused{-1, 5, 7}, {512, 5, 7}, {511 + 1, 1, 1}, {3, -1, 12}, {3, 4096, 12},
                             {3, 4096, 20}, {3, -1, 20}, {3, 4096, 13}, {3, -1, 14}, {3, 4096, 15}, {-1, 0, 6},
                             {512, 0, 8}}) {
        EXPECT_EQ(ui(r.n, r.value, r.op, "x"), -1) << r.n << " " << r.value << " " << r.op;
    }
    EXPECT_EQ(ui(3, 0, 6), 11);
    EXPECT_EQ(panelEntryCount(interfacePanels[3]), 0);
    for (const InterfacePanel& p : interfacePanels)
        if (&p != &interfacePanels[3] && &p != &interfacePanels[4]) {
            ASSERT_EQ(p.kind, PANEL_FREE);
        }
    EXPECT_EQ(interfacePanels[3].editable[0], 0);
}

TEST_F(InterfacePanels, EntriesAreCopiedCutAndReleased) {
    ui(2, PANEL_LIST, 1);
    ui(2, 0, 12, "first");
    ui(2, 0, 12, "again");  // the old buffer goes
    ui(2, 1, 12, "second");
    ui(2, 1, 20);
    EXPECT_EQ(panelEntryCount(interfacePanels[2]), 2);
    EXPECT_EQ(entry(2, 0), "again");
    EXPECT_EQ(entry(2, 1, 4), "sec");  // cut to the variable
    EXPECT_EQ(interfacePanels[2].editable[1], 1);
    ui(2, 1, 12, "second");
    EXPECT_EQ(interfacePanels[2].editable[1], 0);
    // do 5 writes only into an existing entry and cuts at 1023 characters.
    ui(2, 0, 5, std::string(2000, 'z'));
    EXPECT_EQ(entry(2, 0, 4096), std::string(1023, 'z'));
    ui(2, 7, 5, "none");
    EXPECT_EQ(interfacePanels[2].texts[7], nullptr);
    EXPECT_EQ(entry(2, 7), "");
    // The row without s: entry codes that need it do nothing.
    EXPECT_EQ(uiNoText(2, 3, 12), -1);
    EXPECT_EQ(interfacePanels[2].texts[3], nullptr);
    EXPECT_EQ(uiNoText(2, 3, 15), 3);

    ui(2, 4, 3);
    ui(2, 0, 21);
    EXPECT_EQ(interfacePanels[2].kind, PANEL_FREE);
    EXPECT_EQ(panelEntryCount(interfacePanels[2]), 0);
    EXPECT_EQ(interfacePanels[2].editable[1], 0);
    EXPECT_EQ(interfacePanels[2].rows, 4);  // a freed panel keeps its rows
}

class InterfaceListings : public InterfacePanels {
protected:
    void SetUp() override {
        InterfacePanels::SetUp();
        folder = std::filesystem::temp_directory_path() / ("panels_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "alpha");
        std::filesystem::create_directories(folder / "beta");
        std::filesystem::create_directories(folder / "files" / "deeper.dat");
        for (const char* name : {"files/one.dat", "files/TWO.DAT", "files/three.txt", "top.dat"})
            std::ofstream(folder / name) << "x";
        const std::string data = (folder.string() + "/");
        folderTextSet(dataFolders.dataFolder, data.c_str());
        ui(0, PANEL_LIST, 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        InterfacePanels::TearDown();
    }
    std::set<std::string> entries(int32_t from, int32_t to) {
        std::set<std::string> names;
        for (int32_t k = from; k < to; ++k) names.insert(entry(0, k));
        return names;
    }
    std::filesystem::path folder;
};

TEST_F(InterfaceListings, SubFoldersAfterTheTwoDotEntries) {
    ui(0, 0, 12, "keep");
    EXPECT_EQ(ui(0, 1, 13), 1 + 2 + 3);
    EXPECT_EQ(entry(0, 0), "keep");
    EXPECT_EQ(entry(0, 1), "[.]");
    EXPECT_EQ(entry(0, 2), "[..]");
    EXPECT_EQ(entries(3, 6), (std::set<std::string>{"[alpha]", "[beta]", "[files]"}));

    // A data folder that does not open adds nothing, not even the two dot entries.
    folderTextSet(dataFolders.dataFolder, (folder / "missing/").string().c_str());
    EXPECT_EQ(ui(0, 20, 13), 20);
    EXPECT_EQ(interfacePanels[0].texts[20], nullptr);
}

TEST_F(InterfaceListings, FilesMatchingAPatternCaseInsensitively) {
    EXPECT_EQ(ui(0, 0, 14, "files/*.dat"), 2);  // the folder named like a match is not a file
    EXPECT_EQ(entries(0, 2), (std::set<std::string>{"one.dat", "TWO.DAT"}));
    EXPECT_EQ(ui(0, 2, 14, "t?p.DAT"), 3);
    EXPECT_EQ(entry(0, 2), "top.dat");
    EXPECT_EQ(ui(0, 3, 14, "nowhere/*.*"), 3);
}

TEST_F(InterfaceListings, LinesOfATextFileKeepTheirLineFeeds) {
    const std::string path = (folder / "lines.txt").string();
    std::ofstream(path) << "one\ntwo\n" << std::string(1500, 'w') << "\n";
    ui(0, 5, 20);
    EXPECT_EQ(ui(0, 4, 15, path), 4 + 4);  // the long line gives 1023 characters, then the rest
    EXPECT_EQ(entry(0, 4), "one\n");
    EXPECT_EQ(entry(0, 5), "two\n");
    EXPECT_EQ(interfacePanels[0].editable[5], 1);  // flags unchanged
    EXPECT_EQ(entry(0, 6), std::string(1023, 'w'));
    EXPECT_EQ(ui(0, 0, 15, (folder / "absent.txt").string()), 0);
}

TEST_F(InterfaceListings, AListingStopsAtTheLastEntry) {
    std::filesystem::create_directories(folder / "many");
    for (int32_t k = 0; k < 4100; ++k) std::ofstream(folder / "many" / (std::to_string(k) + ".e"));
    EXPECT_EQ(ui(0, 0, 14, "many/*.e"), PANEL_ENTRIES);
    EXPECT_EQ(panelEntryCount(interfacePanels[0]), PANEL_ENTRIES);
    EXPECT_EQ(ui(0, 4095, 14, "many/*.e"), PANEL_ENTRIES);
}

TEST_F(InterfacePanels, AClickAtTheScrollBarsEndShowsTheLastEntries) {
    ui(0, PANEL_LIST, 1, "10:20:100:10");
    for (int32_t k = 0; k < 30; ++k) ui(0, k, 12, "row " + std::to_string(k));
    ui(0, 10, 3);
    draw();
    EXPECT_EQ(ui(0, 0, 17), 0);
    clickAt(10 + 100 + 5 + 5, 20 + 10 * 10);  // the bar: x 115..125, y 20..120
    EXPECT_GE(ui(0, 0, 17), 28);
    EXPECT_LE(ui(0, 0, 17), 30);
    EXPECT_EQ(inputState.leftButton, 0);  // consumed
    // Halfway down gives about half the entries.
    clickAt(120, 20 + 2 + 45);
    EXPECT_EQ(ui(0, 0, 17), 15);
    // A click on a row selects it: do 16 answers the entry's index.
    clickAt(50, 20 + 10 * 3 + 5);
    EXPECT_EQ(ui(0, 0, 16), 15 + 3);
    // With every entry shown the list goes back to the top.
    ui(0, 40, 3);
    draw();
    EXPECT_EQ(ui(0, 0, 17), 0);
}

TEST_F(InterfacePanels, ACheckBoxClickedTwiceIsAsBeforeAndItsCaptionDoesNothing) {
    ui(1, PANEL_CHECK_BOX, 1, "50:60:100:20");
    clickAt(60, 70);
    EXPECT_EQ(ui(1, 0, 8), 1);
    clickAt(60, 70);
    EXPECT_EQ(ui(1, 0, 8), 0);
    clickAt(50 + 20 + 30, 70);  // the caption
    EXPECT_EQ(ui(1, 0, 8), 0);
    EXPECT_EQ(inputState.leftButton, 1);
    ui(1, 7, 9);
    clickAt(60, 70);
    EXPECT_EQ(ui(1, 0, 8), 1);  // anything but 1 becomes 1
}

TEST_F(InterfacePanels, AButtonAnswersOneOnlyAfterTheFrameOfItsClick) {
    ui(0, PANEL_BUTTON, 1, "100:100:80:30");
    clickAt(140, 115);
    EXPECT_EQ(ui(0, 0, 4), 1);
    draw();
    EXPECT_EQ(ui(0, 0, 4), 0);
}

TEST_F(InterfacePanels, ASliderTakesTheScaledPointer) {
    ui(0, PANEL_SLIDER, 1, "0:0:120:20");
    clickAt(51, 10);
    EXPECT_EQ(ui(0, 0, 11), 50);  // (51 - 1) / 100 x 100
    clickAt(115, 10);             // on the knob's end zone: outside the click rectangle
    EXPECT_EQ(ui(0, 0, 11), 50);
}

TEST_F(InterfacePanels, TypingIntoAnEditableRow) {
    ui(0, PANEL_LIST, 1, "0:0:200:20");
    ui(0, 0, 12, "abcd");
    ui(0, 0, 20);
    ui(0, 1, 12, "xy");
    ui(0, 2, 3);
    clickAt(190, 10);  // right of the text: the row is selected, the caret at its end
    EXPECT_EQ(ui(0, 0, 16), 0);
    EXPECT_EQ(interfacePanels[0].caret, 4);
    for (int i = 0; i < 2; ++i) {
        inputState.keys[37] = 1;
        draw();
        EXPECT_EQ(inputState.keys[37], 0);
    }
    EXPECT_EQ(interfacePanels[0].caret, 2);
    for (int32_t c : {int32_t('a'), 0xE9, int32_t('#')}) {
        inputState.charCode = c;
        inputState.charPending = 1;
        draw();
        EXPECT_EQ(inputState.charPending, 0) << c;
    }
    EXPECT_EQ(entry(0, 0), "abacd");
    EXPECT_EQ(interfacePanels[0].caret, 3);
    inputState.keys[46] = 1;
    draw();
    EXPECT_EQ(entry(0, 0), "abcd");
    // Down moves to the next row and limits the caret to its length; Enter moves on, the caret at the end.
    inputState.keys[40] = 1;
    draw();
    EXPECT_EQ(ui(0, 0, 16), 1);
    EXPECT_EQ(interfacePanels[0].caret, 2);
    inputState.keys[38] = 1;
    draw();
    inputState.keys[13] = 1;
    draw();
    EXPECT_EQ(ui(0, 0, 16), 1);
    EXPECT_EQ(interfacePanels[0].caret, 2);
}

// Script rectangles at the ends of the int range draw without overflowing anything.
TEST_F(InterfacePanels, RectanglesAtTheEndsOfTheIntRangeDraw) {
    const char* const extremes[] = {"2147483647:2147483647:2147483647:2147483647",
                                    "-2147483648:-2147483648:2147483647:-2147483648"};
    for (int32_t kind = 1; kind <= 4; ++kind) ui(kind, kind, 1, extremes[kind % 2]);
    for (int32_t k = 0; k < 5; ++k) ui(1, k, 12, "entry");
    ui(1, 3, 3);
    ui(3, 2147483647, 10);
    inputState.mouseX = 2147483647;
    inputState.mouseY = 2147483647;
    inputState.leftButton = 1;
    inputState.keys[13] = 1;
    draw();
    ui(1, -5, 3);
    draw();
    EXPECT_EQ(ui(1, 0, 17), 0);
}

// Panels drawn for real: a button in its colour, a checked box with its inverse inner square.
class InterfacePanelsGl : public GlDevice {
protected:
    static void SetUpTestSuite() {
        GlDevice::SetUpTestSuite();
        ASSERT_TRUE(playerStaticSetup());
    }
    void SetUp() override {
        GlDevice::SetUp();
        if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
        devSetState(*dev, 9, 13);
        for (int32_t row : {ROW_QUADS, ROW_QUADS_SECOND, ROW_QUADSBLEND, ROW_DIFFUSEONLY})
            devEnsureBuiltinEffect(*dev, dev->effectTable.buffers[row]);
        std::vector<uint8_t> white(16 * 4, 255);
        devTextureSet(*dev, 1023, 4, 4, white.data(), 4, 4, 0);
        drawDeviceUse(dev);
        resetPanels();
        inputState = InputState{};
    }
    void TearDown() override {
        resetPanels();
        drawDeviceUse(nullptr);
        devTextureRelease(*dev, 1023);
    }
};

TEST_F(InterfacePanelsGl, AButtonAndACheckedBoxReadBack) {
    ui(0, PANEL_BUTTON, 1, "20:30:100:40");
    ui(1, PANEL_CHECK_BOX, 1, "200:30:100:40:0:200:100");
    ui(1, 1, 9);
    ui(2, 0, 1, "0:0:300:300");  // kind 0: skipped
    devViewportFull(*dev);
    devClearRgba(*dev, 0, 0, 0, 1);
    EXPECT_EQ(ui(0, 0, 18), -1);
    int32_t w = 0, h = 0;
    uint8_t* pixels = devReadBackBuffer(*dev, &w, &h);
    ASSERT_NE(pixels, nullptr);
    auto rgb = [&](int32_t x, int32_t y) {
        const uint8_t* p = pixels + (size_t(y) * size_t(w) + size_t(x)) * 4;
        return std::vector<int>{p[0], p[1], p[2]};
    };
    auto near = [](std::vector<int> got, std::vector<int> want) {
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(got[c] - want[c]) > 2) return false;
        return true;
    };
    EXPECT_TRUE(near(rgb(24, 34), {180, 180, 180}));
    EXPECT_TRUE(near(rgb(116, 66), {180, 180, 180}));
    EXPECT_TRUE(near(rgb(201, 31), {0, 200, 100}));    // the box's rim
    EXPECT_TRUE(near(rgb(220, 50), {255, 55, 155}));   // the inner square
    EXPECT_TRUE(near(rgb(220, 80), {0, 0, 0}));        // below the box
    EXPECT_TRUE(near(rgb(150, 150), {0, 0, 0}));
    std::free(pixels);
}

}  // namespace
