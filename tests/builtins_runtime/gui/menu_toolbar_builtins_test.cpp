// Menu, menu-bar, fonts-menu and toolbar rows: slots, entries and flags, shared submenus destroyed
// once, the context menu opened at the mouse, the fonts of temporary folders grouped by their first
// character, and the toolbar's tiles, flags and binding rows through the frame pass.

#include "../gui_rows_fixture.h"

#include "device/textures/texture_store.h"
#include "gui/images/png_codec.h"
#include "gui/toolbar.h"
#include "platform/fonts/system_fonts.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A row is looked up by its whole declaration, so these strings must match the registered text to
// the letter, spacing included.
constexpr const char* MENU_APPEND = "int menuAppend(int menu,int id,char * txt,int enable)";
constexpr const char* MENU_APPEND_SUB = "int menuAppendSubMenu(int menu,int sub,char * txt)";
constexpr const char* FREE_MENU = "int freeMenu(int menu)";

// Wraps the two append rows that the menu tests below call most, so a case reads as slot, id, text
// and flag.
class MenuRows : public GuiRows {
protected:
    // The integers are listed without the text: 2 is the text's place among the arguments, so
    // enable, third in the list, lands in argument 3.
    int32_t append(int32_t menu, int32_t id, const char* text, int32_t enable) {
        TextBuffer t(text, 64);
        return callText(MENU_APPEND, {menu, id, enable}, 2, t);
    }
    int32_t appendSub(int32_t menu, int32_t sub, const char* text) {
        TextBuffer t(text, 64);
        return callText(MENU_APPEND_SUB, {menu, sub}, 2, t);
    }
};

TEST_F(MenuRows, SlotsEntriesAndFlags) {
    // Slots are handed out from 0 upwards, and a full table answers -1. Later tests rely on this
    // order when they name slots by number.
    for (int32_t i = 0; i < GUI_TABLE_SIZE; ++i) ASSERT_EQ(call("int newMenu()"), i);
    EXPECT_EQ(call("int newMenu()"), -1);
    EXPECT_EQ(call("int freeAllMenus()"), 0);
    for (const MenuList* slot : menuTable) ASSERT_EQ(slot, nullptr);

    // The table was just emptied, so m is slot 0 and sub is slot 1.
    const int32_t m = call("int newMenu()"), sub = call("int newMenu()");
    EXPECT_EQ(append(m, 5, "On", 1), 0);
    EXPECT_EQ(append(m, 6, "Two", 2), 0);  // enabled only for exactly 1
    EXPECT_EQ(append(sub, 5, "Deep", 0), 0);
    EXPECT_EQ(appendSub(m, sub, "Sub"), 0);
    // Slot 300 holds no menu, yet the call succeeds: the entry is added with a null submenu, as
    // entries[3] shows below.
    EXPECT_EQ(appendSub(m, 300, "Empty"), 0);
    EXPECT_EQ(append(m, 5, "Again", 0), 0);  // every entry 5, the submenu's too, disabled
    // No menu was made in slot 400, so the append is refused. A missing target answers -1, while a
    // missing submenu, as above, does not.
    EXPECT_EQ(append(400, 1, "x", 1), -1);
    EXPECT_EQ(append(-1, 1, "x", 1), -1);
    EXPECT_EQ(appendSub(512, m, "x"), -1);
    const MenuList* list = menuTable[m];
    // On, Two, Sub, Empty and Again make 5; the refused calls added nothing.
    ASSERT_EQ(list->count, 5);
    EXPECT_EQ(list->entries[0].enabled, 0);
    EXPECT_EQ(list->entries[1].enabled, 0);
    // The entry points at the very list held in the slot, not at a copy. That sharing is why
    // freeing has to clear pointers elsewhere.
    EXPECT_EQ(list->entries[2].submenu, menuTable[sub]);
    // A submenu entry has no id of its own and carries -1.
    EXPECT_EQ(list->entries[2].id, -1);
    EXPECT_EQ(list->entries[3].submenu, nullptr);
    EXPECT_EQ(menuTable[sub]->entries[0].enabled, 0);

    // Bars live in a table of their own, so a bar and a menu may have the same slot number without
    // clashing.
    const int32_t bar = call("int newMenuBar()");
    TextBuffer title("File", 8);
    EXPECT_EQ(callText("int menuBarAppend(int menu,int id,char * txt)", {bar, 9}, 2, title), 0);
    EXPECT_EQ(callText("int menuBarAppendSubMenu(int menu,int sub,char* txt)", {bar, m}, 2, title), 0);
    EXPECT_EQ(callText("int menuBarAppend(int menu,int id,char * txt)", {bar + 1, 9}, 2, title), -1);
    // The bar's append row has no enable argument; its entries start enabled.
    EXPECT_EQ(menuBarTable[bar]->entries[0].enabled, 1);
    EXPECT_EQ(menuBarTable[bar]->entries[1].submenu, menuTable[m]);  // a MENU slot's list
    // The flag is set by hand because no frame is drawn here to open the menu.
    menuTable[m]->open = 1;
    EXPECT_EQ(callInts("int hideMenu(int menu)", {m}), m);
    EXPECT_EQ(menuTable[m]->open, 0);
    // The hide rows answer the number they were given, even for 77, where this test made no bar,
    // so the result does not tell whether anything was hidden.
    EXPECT_EQ(callInts("int hideMenuBar(int menu)", {77}), 77);
    // Freeing goes down the whole tree: bar to m, then m to sub. Both menu slots must end up null,
    // or a later call would reach a destroyed list.
    EXPECT_EQ(callInts("int freeMenuBar(int menubar)", {bar}), 0);
    EXPECT_EQ(menuBarTable[bar], nullptr);
    EXPECT_EQ(menuTable[m], nullptr);  // the bar's drop-down went with it, its slot cleared
    EXPECT_EQ(menuTable[sub], nullptr);
}

// Who frees a shared list first makes no difference: each list is destroyed once and nothing keeps
// pointing at it (LeakSanitizer and AddressSanitizer check the rest).
TEST_F(MenuRows, SharedSubmenusAreDestroyedOnce) {
    // One row per order of freeing; the same menus are built again for each.
    struct Case {
        const char* name;
        std::vector<int32_t> freeOrder;  // positions 0 parent, 1 child; -1 freeAllMenus
    };
    const Case cases[] = {{"child first", {1, 0}}, {"parent first", {0, 1}}, {"all", {-1}}};
    for (const Case& c : cases) {
        // The child ends up referenced four times: by three different menus, and twice by parent.
        // Freeing must cope with a duplicate inside one list as well as with references from
        // others.
        const int32_t parent = call("int newMenu()"), child = call("int newMenu()");
        const int32_t other = call("int newMenu()"), third = call("int newMenu()");
        append(child, 1, "leaf", 1);
        appendSub(parent, child, "c");
        appendSub(other, child, "c");
        appendSub(third, child, "c");
        appendSub(parent, child, "again");
        const int32_t slots[2] = {parent, child};
        // In the order {0, 1} the second call names a slot that the first may already have
        // cleared, so freeing an empty slot has to be harmless.
        for (const int32_t k : c.freeOrder)
            if (k < 0)
                call("int freeAllMenus()");
            else
                callInts(FREE_MENU, {slots[k]});
        EXPECT_EQ(menuTable[parent], nullptr) << c.name;
        EXPECT_EQ(menuTable[child], nullptr) << c.name;
        // After freeAllMenus both survivors are null and the check is skipped; in the other two
        // cases they still exist, and their entry for the child must have been set to null.
        for (const int32_t survivor : {other, third})
            if (MenuList* list = menuTable[survivor]) {
                EXPECT_EQ(list->entries[0].submenu, nullptr) << c.name;
            }
        // Empties the table so the next case starts from the same state.
        call("int freeAllMenus()");
    }
}

TEST_F(MenuRows, TheContextMenuOpensAtTheMouseAndTakesTheClick) {
    const int32_t m = call("int newMenu()");
    append(m, 1, "One", 1);
    inputState.mouseX = 50;
    inputState.mouseY = 60;
    inputState.leftButton = inputState.rightButton = 1;
    EXPECT_EQ(call("int isActivatedContextMenu()"), 1);
    // The answer is 0 here and also on success further down, so the test has to read
    // openContextMenu and the buttons to tell the two apart.
    EXPECT_EQ(callInts("int refreshContextual(int menu)", {m + 1}), 0);  // empty slot: nothing
    EXPECT_EQ(openContextMenu, -1);
    EXPECT_EQ(inputState.rightButton, 1);
    EXPECT_EQ(call("int isContextMenuDrawn()"), 0);
    EXPECT_EQ(callInts("int refreshContextual(int menu)", {m}), 0);
    EXPECT_EQ(openContextMenu, m);
    EXPECT_EQ(call("int isContextMenuDrawn()"), 1);
    // Opening consumes both buttons, so the press that opened the menu is not seen again by
    // whatever reads the input next; isActivatedContextMenu then answers 0.
    EXPECT_EQ(inputState.leftButton, 0);
    EXPECT_EQ(inputState.rightButton, 0);
    EXPECT_EQ(windowManager.contextX, 50);
    EXPECT_EQ(call("int isActivatedContextMenu()"), 0);
    // Activation wants the right button at exactly 1; another non-zero state does not count.
    inputState.rightButton = 2;
    EXPECT_EQ(call("int isActivatedContextMenu()"), 0);
}

TEST_F(MenuRows, MenuBindingsByName) {
    // The three strings are the script's globals, its functions and the body of OPEN. The test
    // makes no menus: a binding is stored by numbers and needs no menu in the slot.
    runOpen("", "void f()\n{\n}\n",
            "    setEventMenu(1, 10, \"f\");\n    setEventMenu(1, 11, \"missing\");\n"
            "    setEventMenuContextual(2, 12, \"f\");\n    setEventMenuContextual(2, 13, \"f\");\n");
    // The name "missing" resolves to no function, so its call adds no row and only the one for
    // item 10 remains.
    EXPECT_EQ(menuBarBindings.count, 1);
    EXPECT_EQ(menuBarBindings.rows[0].item, 10);
    EXPECT_EQ(menuBarBindings.rows[0].function, guiRowFunction(mainProgram->openFn, "f"));
    EXPECT_EQ(contextMenuBindings.count, 2);
    // Each reset row clears its own table: the contextual rows survive the first call and go with
    // the second.
    EXPECT_EQ(call("int resetEventsMenus()"), 0);
    EXPECT_EQ(menuBarBindings.count, 0);
    EXPECT_EQ(contextMenuBindings.count, 2);
    EXPECT_EQ(call("int resetEventsMenusContextuals()"), 0);
    EXPECT_EQ(contextMenuBindings.count, 0);
}

// Font folders of empty *.ttf files.
class FontMenus : public MenuRows {
protected:
    // The process id keeps parallel runs apart, and remove_all clears what an earlier run with the
    // same id may have left.
    void SetUp() override {
        MenuRows::SetUp();
        root = fs::temp_directory_path() / ("font_menus_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "one");
        fs::create_directories(root / "two");
    }
    // The override goes back to an empty list before the folders it names are deleted.
    void TearDown() override {
        platformFontDirectoriesOverride({});
        fs::remove_all(root);
        MenuRows::TearDown();
    }
    // The file holds a single zero byte, so a font is recognised by its name alone. The folder
    // must exist already, since a stream does not create it.
    void touch(const std::string& folder, const std::string& name) { std::ofstream(root / folder / name).put('\0'); }
    // The order matters: fonts of "one" get lower ids than those of "two".
    void useFolders() { platformFontDirectoriesOverride({(root / "one").string(), (root / "two").string()}); }
    int32_t appendFonts(int32_t menu, int32_t contextual, const char* func) {
        TextBuffer f(func, 32);
        return callText("int menuAppendFonts(int menu,int contextual,char * func)", {menu, contextual}, 2, f);
    }
    fs::path root;
};

TEST_F(FontMenus, FiveFontsGoIntoOneMenu) {
    // Three fonts here and two below give 5. The .otf file, the file without extension, the
    // directory named like a font and the file one level deeper must not be counted, while the
    // upper-case extension must.
    for (const char* name : {"b.ttf", "a.TTF", "c.ttf"}) touch("one", name);
    for (const char* name : {"d.ttf", "e.ttf", "f.otf", "readme"}) touch("two", name);
    fs::create_directories(root / "one" / "folder.ttf");
    fs::create_directories(root / "one" / "deeper");
    touch("one/deeper", "hidden.ttf");
    useFolders();
    // This goes through a script so that "picked" names a real function to bind.
    runOpen("int menu;\nint count;\n", "void picked()\n{\n}\n",
            "    menu = newMenu();\n    count = menuAppendFonts(menu, 3, \"picked\");\n");
    ASSERT_EQ(globalInt("count"), 5);
    const MenuList* menu = menuTable[globalInt("menu")];
    ASSERT_EQ(menu->count, 1);
    EXPECT_STREQ(menu->entries[0].text, "Fonts");
    const MenuList* fonts = menu->entries[0].submenu;
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->count, 5);
    const char* names[] = {"a.TTF", "b.ttf", "c.ttf", "d.ttf", "e.ttf"};  // each folder in listing order
    for (int32_t k = 0; k < 5; ++k) {
        // Ids run on from 10000 across both folders, so an id minus 10000 is the font's place in
        // the combined list.
        EXPECT_EQ(fonts->entries[k].id, 10000 + k);
        EXPECT_STREQ(fonts->entries[k].text, names[k]);
        EXPECT_EQ(fonts->entries[k].enabled, 1);
    }
    // Each font gets a binding row, whose index is the contextual argument 3 and not the slot of
    // the menu.
    ASSERT_EQ(contextMenuBindings.count, 5);
    EXPECT_EQ(contextMenuBindings.rows[4].index, 3);
    EXPECT_EQ(contextMenuBindings.rows[4].item, 10004);

    TextBuffer s("unchanged", 256);
    // Five fonts make 10000 to 10004 valid; 9999 and 10005 are the nearest misses on either side.
    // The answer is 0 either way, so an unchanged buffer is the sign of refusal.
    for (const int32_t id : {9999, 10005, -1}) {
        EXPECT_EQ(callText("int readPathFontSelected(int id,char * filename)", {id}, 1, s), 0);
        EXPECT_EQ(callText("int readNameFontSelected(int id,char * filename)", {id}, 1, s), 0);
        EXPECT_EQ(s.text(), "unchanged") << id;
    }
    callText("int readPathFontSelected(int id,char * filename)", {10003}, 1, s);
    // The expected folder is made canonical because the temporary directory may be reached through
    // a symbolic link. Id 10003 is the fourth font, the first of folder "two".
    EXPECT_EQ(s.text(), fs::weakly_canonical(root / "two").string() + "/d.ttf");
    callText("int readNameFontSelected(int id,char * filename)", {10001}, 1, s);
    EXPECT_EQ(s.text(), "b.ttf");
}

TEST_F(FontMenus, TwentyFontsGoIntoSixGroupsByTheirFirstCharacter) {
    const std::vector<std::string> names = {"apple.ttf", "Avocado.ttf", "cherry.ttf", "Date.ttf", "grape.ttf",
                                            "Hazel.ttf", "melon.ttf", "nut.ttf", "Pear.ttf", "quince.ttf",
                                            "Tomato.ttf", "ugli.ttf", "Zest.ttf", "9lives.ttf", "_under.ttf",
                                            "lime.ttf", "kiwi.ttf", "orange.ttf", "rose.ttf", "vine.ttf"};
    for (const std::string& name : names) touch("one", name);
    useFolders();
    const int32_t menu = call("int newMenu()");
    // The answer counts the fonts found, including the two that fit no group. An unknown function
    // name does not stop the menus from being made.
    EXPECT_EQ(appendFonts(menu, 0, "none"), 20);
    EXPECT_EQ(contextMenuBindings.count, 0);  // no function of that name
    const MenuList* fonts = menuTable[menu]->entries[0].submenu;
    ASSERT_NE(fonts, nullptr);
    ASSERT_EQ(fonts->count, 6);
    // The trailing blanks are part of the labels and are compared too.
    const char* labels[] = {"A to C          ", "D to G          ", "H to M          ",
                            "N to P          ", "Q to T          ", "U to Z          "};
    std::vector<std::string> listed;
    for (int32_t g = 0; g < 6; ++g) {
        EXPECT_STREQ(fonts->entries[g].text, labels[g]);
        EXPECT_EQ(fonts->entries[g].id, -1);
        const MenuList* group = fonts->entries[g].submenu;
        ASSERT_NE(group, nullptr);
        for (int32_t i = 0; i < group->count; ++i) listed.push_back(group->entries[i].text);
    }
    // The folder lists sorted: "9lives", "Avocado", ..., "_under", "apple", ...
    const MenuList* first = fonts->entries[0].submenu;
    ASSERT_EQ(first->count, 3);
    // Both cases of a letter share a group, but the order inside it is by byte value, where
    // capitals precede small letters: "Avocado" comes before "apple".
    EXPECT_STREQ(first->entries[0].text, "Avocado.ttf");
    EXPECT_STREQ(first->entries[1].text, "apple.ttf");
    EXPECT_STREQ(first->entries[2].text, "cherry.ttf");
    // The groups hold 3 + 2 + 4 + 3 + 3 + 3 = 18 of the 20 names.
    EXPECT_EQ(listed.size(), 18u);  // the digit and the underscore in no group
    for (const std::string& name : listed) EXPECT_TRUE(name != "9lives.ttf" && name != "_under.ttf");
    // Seven menus were made: the target, "Fonts" and six groups.
    int32_t used = 0;
    for (const MenuList* slot : menuTable) used += slot != nullptr ? 1 : 0;
    // One "Fonts" list and six groups take seven slots; with the target menu that makes 8.
    EXPECT_EQ(used, 8);
}

TEST_F(FontMenus, NothingIsMadeUnlessEverySlotItNeedsIsFree) {
    // All twenty names begin with "f" and would fall into one group, yet seven slots are still
    // required: the need does not depend on how many groups get a font.
    for (int32_t i = 0; i < 20; ++i) touch("one", "font" + std::to_string(i) + ".ttf");
    useFolders();
    const int32_t menu = call("int newMenu()");
    // Fills the table until newMenu answers -1.
    while (call("int newMenu()") >= 0) {
    }
    // The target is slot 0, so freeing 1 to 6 leaves it in place.
    for (int32_t slot = 1; slot <= 6; ++slot) callInts(FREE_MENU, {slot});  // six free, seven needed
    EXPECT_EQ(appendFonts(menu, 0, "x"), -1);
    // Refusal must come before anything is built: the target has no "Fonts" entry and the six
    // slots are still free.
    EXPECT_EQ(menuTable[menu]->count, 0);
    int32_t freeSlots = 0;
    for (const MenuList* slot : menuTable) freeSlots += slot == nullptr ? 1 : 0;
    EXPECT_EQ(freeSlots, 6);
    EXPECT_EQ(appendFonts(400000, 0, "x"), -1);
}

// A 256 x 32 strip of 32-pixel tiles; pixels of (192, 192, 192) are the key colour.
class ToolbarRows : public GuiRows {
protected:
    void SetUp() override {
        GuiRows::SetUp();
        // The toolbar is a global that outlives a test, so it is reset both here and in TearDown.
        bwToolbarInit(toolbar);
        path = (fs::temp_directory_path() / ("toolbar_rows_" + std::to_string(::getpid()) + ".png")).string();
        std::vector<uint8_t> rgba(256 * 32 * 4, 192);
        // Eight bytes are two pixels: each even pixel becomes (10, 192, 192) and each odd one
        // keeps the key colour, so both kinds occur in every tile.
        for (size_t i = 0; i < rgba.size(); i += 8) rgba[i] = 10;
        ImageRecord strip;
        strip.pixels = rgba.data();
        strip.width = 256;
        strip.height = 32;
        std::vector<uint8_t> png(pngRgbaStreamBound(256, 32));
        int32_t size = 0;
        // The buffer has the size of the upper bound; the encoder reports the real length in size,
        // and only that many bytes are written.
        imgEncodePngRgbaMemory(strip, 0, png.data(), png.size(), &size);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), size);
    }
    void TearDown() override {
        fs::remove(path);
        bwToolbarInit(toolbar);
        GuiRows::TearDown();
    }
    // The tiles are 32 x 32 in the file and drawn at 40 x 30; the different sizes keep the two
    // from being mixed up in the checks.
    int32_t newToolbar(const std::string& file) {
        TextBuffer f(file, 512);
        return callText("int newToolbar(char * pngfile,int w,int h,int drawx,int drawy)", {32, 32, 40, 30}, 0, f);
    }
    // One frame pass with a press on button i (then one without).
    void clickButton(int32_t i) {
        call("int drawAndManageWindowing()");
        const ToolbarGeometry g = bwToolbarGeometry(windowManager, toolbar, 1.0f);
        // The centre of icon i: i pitches to the right plus half an icon, at half the bar's
        // height.
        inputState.mouseX = int32_t(float(i) * g.pitch + g.icon / 2);
        inputState.mouseY = int32_t(g.top + g.bar / 2);
        inputState.leftButton = 1;
        call("int drawAndManageWindowing()");
        // The button is let go for one pass, so the next call begins with a new press.
        inputState.leftButton = 0;
        call("int drawAndManageWindowing()");
    }
    std::string path;
};

TEST_F(ToolbarRows, TilesFlagsAndRowsOfTheButtons) {
    // A file that cannot be read also answers 0; only the untouched texture number shows the
    // failure.
    EXPECT_EQ(newToolbar(path + ".missing"), 0);
    EXPECT_EQ(toolbar.texture, -1);  // left as it was
    EXPECT_EQ(newToolbar(path), 0);
    EXPECT_EQ(toolbar.texture, 2035);
    EXPECT_EQ(toolbar.stripWidth, 256);
    EXPECT_EQ(toolbar.stripHeight, 32);
    EXPECT_EQ(toolbar.drawWidth, 40);
    ASSERT_NE(devTextureGet(*dev->currentStore, 2035), nullptr);
    ASSERT_NE(devTextureGet(*dev->currentStore, 2036), nullptr);

    callInts("int setTool(int id,int style)", {3, 0});
    callInts("int setTool(int id,int style)", {5, 0});
    callInts("int setTool(int id,int style)", {7, 1});
    ASSERT_EQ(toolbar.count, 3);
    const ToolbarButton& plain = toolbar.buttons[1];
    // The tile follows the order of adding, not the id: id 5 is the second button and takes pixels
    // 32 to 64 of 256, that is 0.125 to 0.25.
    EXPECT_FLOAT_EQ(plain.u0, 32.0f / 256);
    EXPECT_FLOAT_EQ(plain.u1, 64.0f / 256);
    EXPECT_EQ(plain.v0, 0.0f);
    EXPECT_EQ(plain.v1, 1.0f);
    const ToolbarButton& toggle = toolbar.buttons[2];
    EXPECT_EQ(toggle.toggle, 1);
    // A toggle's tile is drawn slightly inset: the third tile spans 64 to 96 and is cut to 64.2 to
    // 95.8, with v cut to 0.02 to 0.98. The plain button above uses its full tile.
    EXPECT_FLOAT_EQ(toggle.u0, (64 + 0.2f) / 256);
    EXPECT_FLOAT_EQ(toggle.u1, (96 - 0.2f) / 256);
    EXPECT_FLOAT_EQ(toggle.v0, 0.02f);
    EXPECT_FLOAT_EQ(toggle.v1, 0.98f);
    // The position comes from the drawn width, not the tile width: 2 x 40 = 80.
    EXPECT_EQ(toggle.x, 80);
    EXPECT_EQ(toggle.w, 40);
    ASSERT_EQ(toolbarBindings.count, 3);
    EXPECT_EQ(toolbarBindings.rows[2].index, -666);
    EXPECT_EQ(toolbarBindings.rows[2].item, 7);

    EXPECT_EQ(callInts("int isToolEnabled(int id)", {5}), 1);
    callInts("int enableTool(int id,int value)", {5, 0});
    EXPECT_EQ(callInts("int isToolEnabled(int id)", {5}), 0);
    callInts("int toggleTool(int id,int value)", {7, 9});
    // The value 9 reads back as 1.
    EXPECT_EQ(callInts("int isToolChecked(int id)", {7}), 1);
    EXPECT_EQ(callInts("int isToolChecked(int id)", {99}), 0);
    EXPECT_EQ(callInts("int enableTool(int id,int value)", {99, 1}), 0);

    // Three buttons exist, so the loop asks for five more than fit; the surplus calls must leave
    // the count at the limit.
    for (int32_t i = 3; i < TOOLBAR_MAX_BUTTONS + 5; ++i) callInts("int setTool(int id,int style)", {100 + i, 0});
    EXPECT_EQ(toolbar.count, TOOLBAR_MAX_BUTTONS);
}

TEST_F(ToolbarRows, AfterFreeAndNewTheButtonsShowButTheirClicksReportNothing) {
    runOpen("int hits;\nint last;\n", "void hit()\n{\n    hits = hits + 1;\n    last = MESSAGE_ID;\n}\n",
            "    functionToolbar(\"hit\");\n    functionToolbar(\"missing\");\n");
    // The second functionToolbar call finds no function and must leave the first one bound; the
    // click on id 22 below then runs it.
    ASSERT_NE(toolbarFunction, nullptr);
    newToolbar(path);
    callInts("int setTool(int id,int style)", {21, 0});
    callInts("int setTool(int id,int style)", {22, 0});
    clickButton(1);
    EXPECT_EQ(globalInt("hits"), 1);
    EXPECT_EQ(globalInt("last"), 22);

    // Freeing drops the texture and the binding rows but keeps the buttons, and loading a strip
    // again does not bring the rows back.
    EXPECT_EQ(call("int freeToolbar()"), 0);
    EXPECT_EQ(toolbar.texture, -1);
    EXPECT_EQ(devTextureGet(*dev->currentStore, 2035), nullptr);
    EXPECT_EQ(toolbarBindings.count, 0);
    EXPECT_EQ(toolbar.count, 2);
    newToolbar(path);
    ASSERT_EQ(toolbar.count, 2);
    // Idle passes let any repeat delay from the earlier click run out, so a missing hit can only
    // be due to the missing row.
    for (int32_t i = 0; i < GUI_KEY_REPEAT_FRAMES; ++i) call("int drawAndManageWindowing()");
    clickButton(1);
    EXPECT_EQ(toolbar.buttons[1].press > 0.0f, true);  // drawn and pressed
    EXPECT_EQ(globalInt("hits"), 1);                     // but no row reports it
    callInts("int setTool(int id,int style)", {22, 0});  // a row for id 22 again
    for (int32_t i = 0; i < GUI_KEY_REPEAT_FRAMES; ++i) call("int drawAndManageWindowing()");
    clickButton(1);
    EXPECT_EQ(globalInt("hits"), 2);
    EXPECT_EQ(call("int resetEventsToolbar()"), 0);
    EXPECT_EQ(toolbarBindings.count, 0);
}

}  // namespace
