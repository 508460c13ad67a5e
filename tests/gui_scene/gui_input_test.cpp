// Input a user gives, injected through the window layer into the whole player: a click on a check box,
// a slider pressed and dragged over 100 pixels, a key typed into a text field, a list row and a
// file-selector folder double-clicked, a menu-bar title and a drop-down entry chosen. Each changes
// the dialog as the toolkit's rules say, runs its bound function once, and shows in the frame.

#include "gui_scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gui/fonts/bitmap_font.h"
#include "gui/menu_draw.h"

namespace {

const char* const INPUT_SCRIPT = R"(int d;
void onCheck()
{
    logs("check");
    logi(MESSAGE_ID);
}
void onList()
{
    logs("list");
    logi(MESSAGE_ID);
}
void onFiles()
{
    logs("files");
    logi(MESSAGE_OPTION);
}
void onMenu()
{
    logs("menu");
    logi(MESSAGE_ID);
}
void OPEN()
{
    int bar;
    int drop;
    int sub;
    int lb;
    int fc;
    initWindowing(1023, 1.0, "DejaVuSans.ttf");
    colorWindowing(2, 0.0, 0.0, 0.0);
    bar = newMenuBar();
    drop = newMenu();
    sub = newMenu();
    menuAppend(sub, 41, "Deeper", 1);
    menuAppend(drop, 31, "Open a file", 1);
    menuAppend(drop, 32, "Disabled entry", 0);
    menuAppendSubMenu(drop, sub, "More");
    menuBarAppendSubMenu(bar, drop, "File");
    menuBarAppend(bar, 33, "Edit");
    menuBarAppend(bar, 34, "View");
    menuBarAppend(bar, 35, "Help");
    setEventMenu(bar, 31, "onMenu");
    setEventMenu(bar, 33, "onMenu");
    setEventMenu(bar, 34, "onMenu");
    d = newDialog("Input", 200, 60, 700, 560);
    newCheckBox(d, 5, "Check me", 20, 20, 200, 24);
    newSlider(d, 10, 0, 0, 99, 20, 60, 400, 30);
    newTextCtrl(d, 8, "abc", 0, 20, 110, 300, 30);
    lb = newListBox(d, 12, 0, 20, 160, 300, 120);
    setListItem(d, lb, "One");
    setListItem(d, lb, "Two");
    setListItem(d, lb, "Three");
    fc = newFileCtrl(d, 13, 0, 340, 160, 340, 300);
    setWildCard(d, fc, "Texts|*.txt");
    setDirectory(d, fc, "files");
    setEvent(d, 5, "onCheck");
    setEvent(d, 12, "onList");
    setEvent(d, 13, "onFiles");
}
void beforeFrame()
{
}
)";

enum InputItem { IN_CHECK, IN_SLIDER, IN_FIELD, IN_LIST, IN_FILES };

int32_t occurrences(const std::string& text, const std::string& word) {
    int32_t n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// The value a press at mouse x gives a slider from x to x + w: min + (max - min + 1) (mx - x) / w.
int32_t sliderValueAt(float mx, float x, float w, int32_t lo, int32_t hi) {
    return lo + int32_t(float(hi - lo + 1) * (mx - x) / w);
}

TEST_F(GuiScene, InjectedInputChangesTheDialogAsTheRulesSay) {
    std::filesystem::create_directories(folder / "files" / "sub");
    std::ofstream(folder / "files" / "top.txt") << "x";
    std::ofstream(folder / "files" / "sub" / "inner.txt") << "x";
    writePack(std::string(INPUT_SCRIPT) + FRAME_FUNCTIONS);

    constexpr int32_t MENU_SHOT = 85, LAST = 190;
    captureAt(MENU_SHOT);
    captureAt(LAST);
    DialogLayout layout;
    Box check, slider, field, list, files;
    MenuEntry titles[4]{};
    float rowH = 0, mts = 0;
    int32_t menuWidth = 0;
    int32_t valueAfterDrag = -1, valueAfterClick = -1, sliderPress = 0, sliderClick = 0;
    int32_t checkValue = -1, selection = -2, dropOpen = -1;
    std::string edit, directory;
    std::vector<std::string> listed;
    bool editedAfterClick = false, editedAfterEnter = true;
    const int status = run([&](int32_t frame) {
        const bwDialog* d = bwDialogAt(0);
        const MenuList* bar = menuBarTable[0];
        if (d == nullptr || bar == nullptr) return frame < 20;
        if (frame == 5) {
            layout = dialogLayout(d);
            check = layout.item(d->root->children[IN_CHECK]);
            slider = layout.item(d->root->children[IN_SLIDER]);
            field = layout.item(d->root->children[IN_FIELD]);
            list = layout.item(d->root->children[IN_LIST]);
            files = layout.item(d->root->children[IN_FILES]);
            rowH = bwMenuRowHeight(windowManager);
            mts = windowManager.menuTextScale;
            menuWidth = bwMenuWidth(windowManager, bar->entries[0].submenu);
            for (int32_t i = 0; i < 4; ++i) titles[i] = bar->entries[i];
        }
        const auto* l = static_cast<const ListBoxItem*>(d->root->children[IN_LIST]);
        const auto* f = static_cast<const FileCtrlItem*>(d->root->children[IN_FILES]);
        const auto* t = static_cast<const TextCtrlItem*>(d->root->children[IN_FIELD]);
        switch (frame) {
        // A click in the check box's square.
        case 10: press(check.x + check.h / 2, check.y + check.h / 2); break;
        case 12: release(); break;
        case 14: checkValue = d->root->children[IN_CHECK]->value; break;
        // The slider pressed 50 pixels into its track, dragged 100 pixels right, released; then
        // clicked 100 pixels right of the press.
        case 40:
            sliderPress = int32_t(slider.x + 0.70710677f * slider.h + 50);
            press(float(sliderPress), slider.y + slider.h / 2);
            break;
        case 42: winInjectMouseMotion(sliderPress + 50, int(slider.y + slider.h / 2)); break;
        case 44: winInjectMouseMotion(sliderPress + 100, int(slider.y + slider.h / 2)); break;
        case 46: release(); break;
        case 47: valueAfterDrag = d->root->children[IN_SLIDER]->value; break;
        case 60:
            sliderClick = sliderPress + 100;
            press(float(sliderClick), slider.y + slider.h / 2);
            break;
        case 62: release(); break;
        case 63: valueAfterClick = d->root->children[IN_SLIDER]->value; break;
        // The field takes the keyboard; "x" is typed, then Enter.
        case 100: press(field.x + field.w - 10, field.y + field.h / 2); break;
        case 102: release(); break;
        case 103: editedAfterClick = windowManager.editedItem == d->root->children[IN_FIELD]; break;
        case 105: winInjectText("x"); break;
        case 108: winInjectKey("Return", true); break;
        case 110: winInjectKey("Return", false); break;
        case 111:
            edit = t->edit;
            editedAfterEnter = windowManager.editedItem != nullptr;
            break;
        // The menu bar: "File" opens its drop-down; its first entry is chosen; then the right end
        // of the "View" title's box.
        case 80: press(titles[0].x + titles[0].w / 2.0f, rowH / 2); break;
        case 82: release(); break;
        case 84: dropOpen = bar->entries[0].submenu->open; break;
        case 86: press(float(titles[0].x + menuWidth / 2), rowH + (rowH + 4) / 2); break;
        case 88: release(); break;
        case 92: press(float(titles[2].x + titles[2].w - 2), rowH / 2); break;
        case 94: release(); break;
        // A double click on the list's third row: press, release, press within 21 frames.
        case 130: press(list.x + list.w / 2, list.y + 2.5f * layout.fh * layout.dts * layout.s); break;
        case 132: release(); break;
        case 134: press(list.x + list.w / 2, list.y + 2.5f * layout.fh * layout.dts * layout.s); break;
        case 136: release(); break;
        case 137: selection = l->selection; break;
        // A double click on the file selector's "sub" folder (cell 1).
        case 160:
        case 164: press(files.x + 30, files.y + 1.5f * layout.fh * layout.dts * layout.ts); break;
        case 162:
        case 166: release(); break;
        case 168:
            directory = f->directory;
            for (int32_t i = 0; i < f->folderCount; ++i) listed.push_back(f->folders[i]);
            for (int32_t i = 0; i < f->fileCount; ++i) listed.push_back(f->files[i]);
            break;
        default: break;
        }
        return frame < LAST;
    });
    ASSERT_EQ(status, 0);
    ASSERT_GT(rowH, 0);
    const std::string text = log();

    // The check box flipped and ran its function once.
    EXPECT_EQ(checkValue & 1, 1);
    EXPECT_EQ(occurrences(text, "check"), 1) << text;
    // The press set the value under it; holding the button does not drag.
    const float w = slider.w;
    EXPECT_EQ(valueAfterDrag, sliderValueAt(float(sliderPress), slider.x, w, 0, 99));
    EXPECT_EQ(valueAfterClick, sliderValueAt(float(sliderClick), slider.x, w, 0, 99));
    EXPECT_GT(valueAfterClick, valueAfterDrag + 20);
    // The field took the keyboard, took the character at the caret (the end), and Enter let it go.
    EXPECT_TRUE(editedAfterClick);
    EXPECT_EQ(edit, "abcx");
    EXPECT_FALSE(editedAfterEnter);
    // The menu: the drop-down opened, its entry and the View title each reported once, Edit never.
    EXPECT_EQ(dropOpen, 1);
    EXPECT_NE(text.find("menu\n(31)"), std::string::npos) << text;
    EXPECT_NE(text.find("menu\n(34)"), std::string::npos) << text;
    EXPECT_EQ(text.find("(33)"), std::string::npos) << "a click on View's box went to Edit";
    // The list's third row is selected, and its binding ran once.
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(occurrences(text, "list"), 1) << text;
    // The file selector went into "sub" and reported a folder change (option 111).
    EXPECT_EQ(directory, "files/sub");
    EXPECT_EQ(listed, (std::vector<std::string>{"..", "inner.txt"}));
    EXPECT_NE(text.find("files\n(111)"), std::string::npos) << text;

    // The drop-down as drawn: under File's zone, rows of pitch rowH + 4, the disabled entry's label
    // dimmed to 0.4 and the submenu row marked ">" at its right end.
    const Picture menu = captured(MENU_SHOT);
    ASSERT_GT(menu.width, 0);
    const float pitch = rowH + 4, dx = float(titles[0].x);
    auto rowBox = [&](int32_t k) { return Box{dx + 8, rowH + float(k) * pitch + 2, float(menuWidth) - 16, rowH}; };
    auto brightest = [&](const Box& b) {
        int32_t most = 0;
        for (int32_t y = int32_t(b.y); y < int32_t(b.y + b.h); ++y)
            for (int32_t x = int32_t(b.x); x < int32_t(b.x + b.w); ++x) most = std::max(most, menu.at(x, y)[2]);
        return most;
    };
    EXPECT_GT(brightest(rowBox(0)), 200) << "the enabled entry's label";
    const int32_t dim = brightest(rowBox(1));
    EXPECT_GT(dim, 60) << "the disabled entry's label";
    EXPECT_LT(dim, 0.4f * 255 + 12) << "the disabled entry's label";
    const Box marker{dx + float(menuWidth) - rowH + 3, rowH + 2 * pitch + 2, rowH - 3, rowH};
    EXPECT_GT(brightest(marker), 200) << "the submenu marker";
    // Each title's label lies in its own box (File's lit yellow while its drop-down is open).
    for (int32_t i = 0; i < 4; ++i) {
        const Box title{float(titles[i].x), 0, float(titles[i].w), rowH};
        const Ink ink = inkIn(menu, {title.x - 2, 0, title.w + 4, rowH},
                              [](const std::array<int32_t, 3>& c) { return c[0] > 200 && c[1] > 200; });
        ASSERT_TRUE(ink.any()) << i;
        EXPECT_GE(float(ink.left), title.x + 3) << i;
        EXPECT_LE(float(ink.right), title.x + title.w - 3) << i;
    }

    // The last frame: the check box's mark red over its green box, the slider's knob at the value's
    // place, the field showing "abcx", the third row highlighted.
    const Picture last = captured(LAST);
    ASSERT_GT(last.width, 0);
    const float s = layout.s;
    const std::array<int32_t, 3> body = last.at(int32_t(check.x + 250), int32_t(check.y + check.h / 2));
    const std::array<int32_t, 3> mark = last.at(int32_t(check.x + 9 * s), int32_t(check.y + check.h / 2));
    const float boxColour[3] = {0, 127.5f, 0}, markColour[3] = {255, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const float underMark = 0.5f * boxColour[k] + 0.5f * float(body[size_t(k)]);
        EXPECT_NEAR(float(mark[size_t(k)]), 0.5f * markColour[k] + 0.5f * underMark, 3) << "mark channel " << k;
    }
    const float knobX = slider.x + float(2 * valueAfterClick + 1) * w / 200.0f;
    const std::array<int32_t, 3> knob = last.at(int32_t(knobX), int32_t(slider.y + slider.h / 2));
    const std::array<int32_t, 3> old = last.at(int32_t(slider.x + float(2 * valueAfterDrag + 1) * w / 200.0f),
                                               int32_t(slider.y + slider.h / 2));
    EXPECT_GT(knob[1], knob[0] + 40) << "no knob at the value's place";
    EXPECT_LT(old[1], old[0] + 20) << "a knob left at the old value";
    const float size = layout.ts * layout.dts, line = layout.fh * size;
    const Ink typed = inkIn(last, {field.x + 2, field.y + 1, field.w - 20, field.h - 2}, whiteInk);
    ASSERT_TRUE(typed.any());
    EXPECT_NEAR(float(typed.right), field.x + 4 + fontTextWidthScaled(windowManager.textFont, "abcx", size), 0.3f * line);
    const float rh = layout.fh * layout.dts * s;
    const float probeX = list.x + list.w - 16 * s - 8;
    const std::array<int32_t, 3> plain = last.at(int32_t(probeX), int32_t(list.y + 0.5f * rh));
    const std::array<int32_t, 3> lit = last.at(int32_t(probeX), int32_t(list.y + 2.5f * rh));
    const float highlight[3] = {255.0f, 25.5f, 0.0f};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(float(lit[size_t(k)]), 0.35f * highlight[k] + 0.65f * float(plain[size_t(k)]), 3) << "row channel " << k;
}

}  // namespace
