// A dialog of every widget kind on the player's 1024 x 768 headless frame, read back: each item's
// text lies in the box its origin, size and margins give and that box in the item; the selected
// list row carries the highlight blended over its row; the file selector lists the folder the test
// made (three files, one sub-folder) and shows its path and description; a bitmap item shows the
// texture the test filled, one without a picture only its background.

#include "gui_scene_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "device/textures/texture_slots.h"
#include "gui/fonts/bitmap_font.h"
#include "gui/images/png_codec.h"
#include "player/image_record.h"

namespace {

// A 16 x 16 PNG of four flat quarters: red, green, blue, yellow (left to right, top to bottom).
constexpr std::array<std::array<int32_t, 3>, 4> QUARTERS = {{{230, 20, 20}, {20, 200, 40}, {30, 40, 220}, {240, 220, 30}}};

PackEmbeddedFile quartersPng() {
    ImageRecord image;
    image.width = image.height = 16;
    image.hasAlpha = 1;
    std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            for (int c = 0; c < 3; ++c) pixels[(size_t(y) * 16 + size_t(x)) * 4 + size_t(c)] = uint8_t(QUARTERS[size_t((y / 8) * 2 + x / 8)][size_t(c)]);
    image.pixels = pixels.data();
    PackEmbeddedFile file;
    file.name = "quarters.png";
    file.bytes.resize(pngRgbaStreamBound(16, 16));
    int32_t size = 0;
    imgEncodePngRgbaMemory(image, 0, file.bytes.data(), file.bytes.size(), &size);
    file.bytes.resize(size_t(std::max(0, size)));
    image.pixels = nullptr;
    return file;
}

const char* const WIDGETS_SCRIPT = R"(int d;
int bm;
int shown;
char pixels[1024];
char back[1024];
void OPEN()
{
    int lb;
    int fc;
    initWindowing(1023, 1.0, "DejaVuSans.ttf");
    colorWindowing(2, 0.0, 0.0, 0.0);
    initTexture(5, pixels, 16, 16);
    loadImageTexture(5, "quarters.png");
    d = newDialog("Widgets", 40, 40, 900, 660);
    newStaticBox(d, "Group box", 10, 20, 300, 200);
    newStaticText(d, "A static text", 20, 40, 280, 20);
    newCheckBox(d, 5, "Unchecked", 20, 80, 200, 24);
    newCheckBox(d, 6, "Checked", 20, 110, 200, 24);
    setCheckBoxState(d, 3, 1);
    newButton(d, 7, "Button", 20, 150, 120, 30);
    newTextCtrl(d, 8, "Single-line text field", 0, 330, 20, 260, 30);
    newTextCtrl(d, 9, "Multi line\nsecond line", 1, 330, 60, 260, 80);
    newSlider(d, 10, 50, 0, 100, 330, 160, 260, 30);
    newGauge(d, 11, 100, 330, 200, 260, 30);
    setGaugeValue(d, 8, 40);
    lb = newListBox(d, 12, 0, 610, 20, 260, 150);
    setListItem(d, lb, "First entry");
    setListItem(d, lb, "Second entry");
    setListItem(d, lb, "Third entry");
    setListItemSelected(d, lb, 1);
    bm = newBitmap(d, 610, 200, 64, 64);
    newBitmap(d, 700, 200, 64, 64);
    fc = newFileCtrl(d, 13, 0, 10, 300, 600, 300);
    setWildCard(d, fc, "Some files|*.png;*.txt;*.wav");
    setDirectory(d, fc, "files");
}
void beforeFrame()
{
    if (shown == 0)
    {
        getDataTexture(5, back, 16, 16);
        if (back[0] != 0)
        {
            setBitmapTexture(d, bm, 5);
            shown = 1;
        }
    }
}
)";

enum Item { GROUP, STATIC_TEXT, UNCHECKED, CHECKED, BUTTON, FIELD, MULTI, SLIDER, GAUGE, LIST, BITMAP, EMPTY_BITMAP, FILES };

TEST_F(GuiScene, EveryWidgetKindDrawsInsideItsLayout) {
    std::filesystem::create_directories(folder / "files" / "sub");
    for (const char* name : {"a.png", "b.txt", "c.wav"}) std::ofstream(folder / "files" / name) << "x";
    writePack(std::string(WIDGETS_SCRIPT) + FRAME_FUNCTIONS, {quartersPng()});

    // The frame two after the bitmap's picture reached its texture.
    int32_t shot = 0;
    DialogLayout layout;
    std::vector<Box> boxes;
    std::vector<std::string> folders, files;
    std::string directory, description;
    int32_t selection = -2;
    const int status = run([&](int32_t frame) {
        const bwDialog* d = bwDialogAt(0);
        if (shot == 0 && d != nullptr && d->root->childCount == 13) {
            const auto* bitmap = static_cast<const BitmapItem*>(d->root->children[BITMAP]);
            if (guiDevice != nullptr && devTextureExists(*guiDevice, bitmap->texture)) {
                shot = frame + 2;
                captureAt(shot);
            }
        }
        if (frame == shot) {
            layout = dialogLayout(d);
            for (int32_t i = 0; i < d->root->childCount; ++i) boxes.push_back(layout.item(d->root->children[i]));
            const auto* f = static_cast<const FileCtrlItem*>(d->root->children[FILES]);
            for (int32_t i = 0; i < f->folderCount; ++i) folders.push_back(f->folders[i]);
            for (int32_t i = 0; i < f->fileCount; ++i) files.push_back(f->files[i]);
            directory = f->directory;
            description = f->text;
            selection = static_cast<const ListBoxItem*>(d->root->children[LIST])->selection;
        }
        return frame < shot + 1 || shot == 0;
    });
    ASSERT_EQ(status, 0);
    ASSERT_GT(shot, 0) << "the bitmap never received its picture" << log().substr(0, 3000);
    const Picture p = captured(shot);
    ASSERT_EQ(p.width, 1024);
    ASSERT_EQ(p.height, 768);

    const float fh = layout.fh, dts = layout.dts, ts = layout.ts, s = layout.s;
    const BitmapFont& font = windowManager.textFont;
    auto width = [&](const char* text, float size) { return fontTextWidthScaled(font, text, size); };
    // Where each item's text must lie, from its origin, size and line height. A box is checked to
    // hold its text's ink, and to lie inside its item.
    struct TextBox {
        const char* what;
        Item item;
        Box box;
    };
    const Box& st = boxes[STATIC_TEXT];
    const Box& un = boxes[UNCHECKED];
    const Box& ch = boxes[CHECKED];
    const Box& bu = boxes[BUTTON];
    const Box& fi = boxes[FIELD];
    const Box& mu = boxes[MULTI];
    const Box& ga = boxes[GAUGE];
    const Box& li = boxes[LIST];
    const float line = fh * dts * ts;
    const TextBox texts[] = {
        // Wrapped text: glyphs at 0.9 of the size, one line.
        {"static text", STATIC_TEXT, {st.x, st.y, width("A static text", 0.9f * ts * dts), 0.9f * line}},
        // Check box labels at (x + 24 s, y), 0.9 of the size.
        {"unchecked label", UNCHECKED, {un.x + 24 * s, un.y, width("Unchecked", 0.9f * ts * dts), 0.9f * line}},
        {"checked label", CHECKED, {ch.x + 24 * s, ch.y, width("Checked", 0.9f * ts * dts), 0.9f * line}},
        // Button label centred, vertically at (h - fh x size) / 2.
        {"button label", BUTTON,
         {std::trunc(bu.x + bu.w / 2 - width("Button", dts * ts) / 2), bu.y + (bu.h - line) / 2, width("Button", dts * ts), line}},
        // Text controls from (x + 4, y + 2), reliefSize 0: not scrolled, its first letter shows.
        {"text field", FIELD, {fi.x + 4, fi.y + 2, width("Single-line text field", ts * dts), line}},
        {"multi-line field", MULTI, {mu.x + 4, mu.y + 2, width("second line", ts * dts), 2 * line}},
        // Gauge text centred, "40%".
        {"gauge text", GAUGE,
         {std::trunc(ga.x + ga.w / 2 - width("40%", dts * ts) / 2), ga.y + (ga.h - line) / 2, width("40%", dts * ts), line}},
        // List rows from (x + 1, y), rh = fh x dts x s.
        {"list rows", LIST, {li.x + 1, li.y, width("Second entry", ts * dts), 3 * fh * dts * s}},
    };
    // The ink found in `around` lies in the text's box and reaches near its end.
    auto checkInk = [&](const Box& text, const Box& around) {
        const Ink ink = inkIn(p, around, whiteInk);
        ASSERT_TRUE(ink.any());
        EXPECT_TRUE(text.holds(float(ink.left), float(ink.top), 1.5f)) << ink.left << "," << ink.top;
        EXPECT_TRUE(text.holds(float(ink.right), float(ink.bottom), 1.5f)) << ink.right << "," << ink.bottom;
        EXPECT_GT(float(ink.right), text.x + text.w - 0.3f * line) << "the text's end is missing";
    };
    for (const TextBox& t : texts) {
        SCOPED_TRACE(t.what);
        const Box& item = boxes[t.item];
        EXPECT_GE(t.box.y, item.y);
        EXPECT_LE(t.box.y + t.box.h, item.y + item.h + 0.5f) << "the text is taller than its item";
        EXPECT_LE(t.box.x + t.box.w, item.x + item.w) << "the text is wider than its item";
        // Looked for in the item grown by half a line on each side (inside the list's white frame).
        checkInk(t.box, t.item == LIST ? Box{item.x + 1, item.y + 1, item.w - 2, item.h - 2}
                                       : Box{item.x - line / 2, item.y - line / 2, item.w + line, item.h + line});
    }

    // The group box's caption tab sits on its top edge: the caption's ink lies between the edge's
    // gap (x + 30 ts) and the caption's end, within the tab's height.
    const Box& gr = boxes[GROUP];
    const float c = float(int32_t(fh * 0.8f * ts * dts + 1)), tabTop = gr.y - fh * dts * ts / 3 - 1;
    const Box caption{gr.x + 30 * ts, tabTop, width("Group box", 0.8f * ts * dts), c};
    const Ink captionInk = inkIn(p, {gr.x, gr.y - line, gr.w, line + 2}, whiteInk);
    ASSERT_TRUE(captionInk.any());
    EXPECT_TRUE(caption.holds(float(captionInk.left), float(captionInk.top), 1.5f));
    EXPECT_TRUE(caption.holds(float(captionInk.right), float(captionInk.bottom), 1.5f));
    EXPECT_LT(float(captionInk.bottom), st.y) << "the caption runs into the static text";

    // The selected row (1) is the unselected row's colour under (1, 0.1, 0) at 0.35.
    ASSERT_EQ(selection, 1);
    const float rh = fh * dts * s;
    const float probeX = li.x + li.w - 16 * s - 8;
    for (int32_t row = 0; row < 3; ++row) {
        const std::array<int32_t, 3> plain = p.at(int32_t(probeX), int32_t(li.y + 3.5f * rh));  // below the entries
        const std::array<int32_t, 3> got = p.at(int32_t(probeX), int32_t(li.y + (float(row) + 0.5f) * rh));
        const float highlight[3] = {255.0f, 25.5f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const float want = row == 1 ? 0.35f * highlight[k] + 0.65f * float(plain[k]) : float(plain[k]);
            EXPECT_NEAR(float(got[size_t(k)]), want, 3.0f) << "row " << row << " channel " << k;
        }
    }

    // The file selector: ".." and the sub-folder, then the files in pattern order; the path strip
    // shows the directory, the description strip the text before "|".
    EXPECT_EQ(directory, "files");
    EXPECT_EQ(description, "Some files");
    EXPECT_EQ(folders, (std::vector<std::string>{"..", "sub"}));
    EXPECT_EQ(files, (std::vector<std::string>{"a.png", "b.txt", "c.wav"}));
    const Box& fc = boxes[FILES];
    const float frh = fh * dts * ts;
    const float N = fc.h - 2 * frh - 24 - 2 * (frh / 3);
    const int32_t rows = int32_t(N / frh);
    ASSERT_GE(rows, 5);
    const char* const names[] = {"..", "sub", "a.png", "b.txt", "c.wav"};
    for (int32_t k = 0; k < 6; ++k) {
        // Cell k: its icon (frh square), then the name; the sixth cell is empty.
        const Box name{fc.x + frh, fc.y + float(k) * frh, k < 5 ? width(names[k], frh / fh) : frh, frh};
        // The cells lie on the list's own colour: the dim dots of ".." count too.
        const Ink ink = inkIn(p, {name.x, name.y + 1, fc.w / 2 - 24 - frh, frh - 2},
                              [](const std::array<int32_t, 3>& c) { return std::min({c[0], c[1], c[2]}) > 120; });
        if (k == 5) {
            EXPECT_FALSE(ink.any()) << "a sixth entry";
            continue;
        }
        ASSERT_TRUE(ink.any()) << names[k];
        EXPECT_TRUE(name.holds(float(ink.left), float(ink.top), 1.5f)) << names[k];
        EXPECT_TRUE(name.holds(float(ink.right), float(ink.bottom), 1.5f)) << names[k];
        // The icon is drawn: not the list's own background at the cell's centre.
        const std::array<int32_t, 3> icon = p.at(int32_t(fc.x + frh / 2), int32_t(name.y + frh / 2));
        const std::array<int32_t, 3> bare = p.at(int32_t(fc.x + fc.w - 20), int32_t(name.y + frh / 2));
        EXPECT_NE(icon, bare) << names[k];
    }
    const float pathY = fc.y + N + frh / 3 + 24, descY = fc.y + N + 2 * (frh / 3) + frh + 24;
    {
        SCOPED_TRACE("path strip");
        checkInk({fc.x + 4, pathY, width("files", frh / fh), frh}, {fc.x + 2, pathY + 1, fc.w - 4, frh - 2});
    }
    {
        SCOPED_TRACE("description strip");
        checkInk({fc.x + 4, descY, width("Some files", frh / fh), frh}, {fc.x + 2, descY, fc.w - 4, frh});
    }

    // The bitmap shows the four quarters at 1:1 (64 x 64 from 16 x 16 by nearest sampling); the one
    // without a picture shows its background, not white.
    const Box& bm = boxes[BITMAP];
    for (int32_t q = 0; q < 4; ++q) {
        const std::array<int32_t, 3> got = p.at(int32_t(bm.x + 16 + 32 * (q % 2)), int32_t(bm.y + 16 + 32 * (q / 2)));
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[size_t(k)], QUARTERS[size_t(q)][size_t(k)], 2) << "quarter " << q;
    }
    const Box& eb = boxes[EMPTY_BITMAP];
    const std::array<int32_t, 3> empty = p.at(int32_t(eb.x + eb.w / 2), int32_t(eb.y + eb.h / 2));
    const std::array<int32_t, 3> body = p.at(int32_t(eb.x + eb.w + 20), int32_t(eb.y + eb.h / 2));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(empty[size_t(k)], 0.6f * float(body[size_t(k)]), 3) << k;  // black at 0.4
}

}  // namespace
