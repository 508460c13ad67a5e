// Widget-content and file-selector rows: values, texts and list entries of items of the right kind
// only, the marked files of a file control, its directories, and the pictures of bitmap items.

#include "../gui_rows_fixture.h"

#include "gui/file_selector.h"
#include "player/data_folders.h"
#include "scene/scene_context.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// One dialog holding, at positions 0..6: a check box, a slider, a gauge, a text control, a list box,
// a file control and a 2 x 1 bitmap.
class WidgetRows : public GuiRows {
protected:
    // The dialog is built by a script run, so the creation built-ins set up the same items that
    // the rows then work on. GuiRows must be set up first, because runOpen needs its surroundings.
    void SetUp() override {
        GuiRows::SetUp();
        runOpen("int d;\n", "",
                "    d = newDialog(\"w\", 0, 0, 300, 300);\n"
                "    newCheckBox(d, 1, \"c\", 0, 0, 10, 10);\n"
                "    newSlider(d, 2, 5, 0, 10, 0, 0, 10, 10);\n"
                "    newGauge(d, 3, 100, 0, 0, 10, 10);\n"
                "    newTextCtrl(d, 4, \"\", 1, 0, 0, 10, 10);\n"
                "    newListBox(d, 5, 1, 0, 0, 10, 10);\n"
                "    newFileCtrl(d, 6, 1, 0, 0, 10, 10);\n"
                "    newBitmap(d, 0, 0, 2, 1);\n");
        dlg = globalInt("d");
        // item() indexes the children without a check, so all seven creations must have succeeded.
        // A fatal failure here keeps the test body from running.
        ASSERT_EQ(bwDialogAt(dlg)->root->childCount, 7);
    }
    // Takes the position among the root's children, not the id given in the script: the check box
    // has id 1 but position 0. The dialog is looked up again on each call.
    DialogItem* item(int32_t n) { return bwDialogAt(dlg)->root->children[n]; }
    // Calls a row whose parameters are all integers. The dialog and item fill parameters 0 and 1,
    // and the rest follow from 2, so {16383, 0x1FF} puts 16383 at 2 and 0x1FF at 3.
    int32_t ints(const char* declaration, int32_t itemHandle, std::initializer_list<int32_t> more = {}) {
        BuiltinArgs a;
        a.i(0, dlg).i(1, itemHandle);
        int k = 2;
        for (const int32_t v : more) a.i(k++, v);
        return call(declaration, a);
    }
    // A row (dlg, item, [n,] text).
    int32_t withText(const char* declaration, int32_t itemHandle, TextBuffer& text, int32_t n = INT32_MIN) {
        BuiltinArgs a;
        a.i(0, dlg).i(1, itemHandle);
        int k = 2;
        // INT32_MIN means that the row has no n, which leaves -1 free to be passed as a real
        // index. The text is then parameter 2 without n and parameter 3 with it.
        if (n != INT32_MIN) a.i(k++, n);
        a.text(k, text.data(), text.size());
        return call(declaration, a);
    }
    int32_t dlg = -1;
};

// Positions in the order of the creation calls in SetUp's script; moving a call there means
// changing these too. They serve both as item arguments of the rows and as indexes for item().
constexpr int CHECK = 0, SLIDER = 1, GAUGE = 2, TEXT = 3, LIST = 4, FILES = 5, BITMAP = 6;

TEST_F(WidgetRows, ValuesOfTheirOwnKindOnly) {
    struct Case {
        const char* declaration;
        int32_t item;
        std::vector<int32_t> more;
        int32_t expected;
    };
    // The cases run in order on one dialog, so a get reads what an earlier set left behind. Moving
    // or removing a set changes the expected value of the gets after it.
    const Case cases[] = {
        {"int setCheckBoxState(int dlg,int item,int value)", CHECK, {2}, 0},
        {"int getCheckBoxState(int dlg,int item)", CHECK, {}, 0},  // 2 leaves it unchecked
        {"int setCheckBoxState(int dlg,int item,int value)", CHECK, {1}, 0},
        {"int getCheckBoxState(int dlg,int item)", CHECK, {}, 1},
        {"int getCheckBoxState(int dlg,int item)", SLIDER, {}, -1},  // another kind
        {"int setSliderValue(int dlg,int item,int value)", SLIDER, {99}, 0},
        {"int getSliderValue(int dlg,int item)", SLIDER, {}, 99},  // not clamped to 0..10
        {"int getSliderValue(int dlg,int item)", GAUGE, {}, -1},
        {"int setGaugeValue(int dlg,int item,int value)", GAUGE, {-40}, 0},
        {"int getGaugeValue(int dlg,int item)", GAUGE, {}, -40},
        {"int getGaugeRange(int dlg,int item)", GAUGE, {}, 100},
        {"int getGaugeRange(int dlg,int item)", 7, {}, -1},  // past the item count
        {"int setGaugeValue(int dlg,int item,int value)", CHECK, {3}, -1},
        {"int resetTextCtrl(int dlg,int item)", LIST, {}, -1},
        {"int getListItemNumber(int dlg,int item)", TEXT, {}, -1},
        {"int getFileCtrlNumber(int dlg,int item)", LIST, {}, -1},
        {"int setBitmapTexture(int dlg,int item,int nt)", FILES, {0}, -1},
        {"int clearList(int dlg,int item)", CHECK, {}, -1},
    };
    for (const Case& c : cases) {
        BuiltinArgs a;
        a.i(0, dlg).i(1, c.item);
        // Extra arguments start at parameter 2, after the dialog and the item.
        for (size_t k = 0; k < c.more.size(); ++k) a.i(int(k) + 2, c.more[k]);
        EXPECT_EQ(call(c.declaration, a), c.expected) << c.declaration << " item " << c.item;
    }
    EXPECT_EQ(item(GAUGE)->dirty, 0);  // the gauge's dirty flag untouched
    // The check box ends up marked while the gauge, which the table also set with success, does
    // not.
    EXPECT_EQ(item(CHECK)->dirty, 1);
    BuiltinArgs none;
    // Item 0 is a valid position in the fixture's dialog, so the -1 comes from the dialog handle,
    // one past the one that was opened.
    none.i(0, dlg + 1).i(1, 0);
    EXPECT_EQ(call("int getCheckBoxState(int dlg,int item)", none), -1);
}

TEST_F(WidgetRows, TextControlRoundTripAndItsLimit) {
    TextBuffer in("first line\nsecond", 64);
    EXPECT_EQ(withText("int setTextCtrlString(int dlg,int item,char *str)", TEXT, in), 0);
    TextBuffer out("", 64);
    EXPECT_EQ(withText("int getTextCtrlString(int dlg,int item,char *str)", TEXT, out), 0);
    EXPECT_EQ(out.text(), "first line\nsecond");
    TextBuffer more("!", 4);
    withText("int addTextCtrlString(int dlg,int item,char *str)", TEXT, more);
    // The pointer is taken once and read again after the later set and reset, so the item has to
    // stay in place through those calls.
    const auto* text = static_cast<TextCtrlItem*>(item(TEXT));
    EXPECT_STREQ(text->edit, "first line\nsecond!");
    // The cursor stands after the appended text: 10 characters, a newline, 6 characters and the
    // "!" make 18.
    EXPECT_EQ(text->cursor, 18);
    // 5,000 characters keep 4,095; the read-back is cut to its destination.
    TextBuffer big(std::string(5000, 'x'), 5001);
    withText("int setTextCtrlString(int dlg,int item,char *str)", TEXT, big);
    // The destination is larger than the 5,000 characters sent, so the size read back shows the
    // control's own limit and not a cut made by the buffer.
    TextBuffer back("", 6000);
    withText("int getTextCtrlString(int dlg,int item,char *str)", TEXT, back);
    EXPECT_EQ(back.text().size(), 4095u);
    // Eight bytes hold seven characters and the terminator.
    TextBuffer small("", 8);
    withText("int getTextCtrlString(int dlg,int item,char *str)", TEXT, small);
    EXPECT_EQ(small.text(), "xxxxxxx");
    EXPECT_EQ(ints("int resetTextCtrl(int dlg,int item)", TEXT), 0);
    EXPECT_EQ(text->edit[0], 0);
    EXPECT_EQ(text->dirty, 1);
}

TEST_F(WidgetRows, ListBoxEntriesSelectionAndMarks) {
    TextBuffer s("unchanged", 32);
    EXPECT_EQ(withText("int getListItemSel(int dlg,int item,char *str)", LIST, s), -1);
    for (const char* entry : {"alpha", "beta", "gamma"}) {
        TextBuffer e(entry, 16);
        EXPECT_EQ(withText("int setListItem(int dlg,int item,char *str)", LIST, e), 0);
    }
    EXPECT_EQ(ints("int getListItemNumber(int dlg,int item)", LIST), 3);
    // Entries count from 0, so n = 2 is the third one added.
    EXPECT_EQ(withText("int getListItem(int dlg,int item,int n,char *str)", LIST, s, 2), 0);
    EXPECT_EQ(s.text(), "gamma");
    // With three entries, 3 is the first index past the end; -1 and 16384 lie further out. A
    // failed read must leave the destination as it was.
    for (const int32_t n : {3, -1, 16384}) {
        TextBuffer keep("kept", 16);
        EXPECT_EQ(withText("int getListItem(int dlg,int item,int n,char *str)", LIST, keep, n), -1) << n;
        EXPECT_EQ(keep.text(), "kept");
    }
    EXPECT_EQ(ints("int setListItemSelected(int dlg,int item,int sel)", LIST, {1}), 0);
    EXPECT_EQ(ints("int getListItemSelected(int dlg,int item)", LIST), 1);
    EXPECT_EQ(withText("int getListItemSel(int dlg,int item,char *str)", LIST, s), 0);
    EXPECT_EQ(s.text(), "beta");
    // The setter does not compare the value with the entry count. The mismatch shows only when
    // getListItemSel looks for entry 50 among three, fails and leaves the text alone.
    ints("int setListItemSelected(int dlg,int item,int sel)", LIST, {50});  // any value is stored
    EXPECT_EQ(ints("int getListItemSelected(int dlg,int item)", LIST), 50);
    TextBuffer keep("kept", 16);
    EXPECT_EQ(withText("int getListItemSel(int dlg,int item,char *str)", LIST, keep), -1);
    EXPECT_EQ(keep.text(), "kept");

    // Marks are kept apart from the entries: index 16383 takes one although the list holds three.
    // Only the low byte of the value survives, so 0x1FF reads back as 0xFF.
    ints("int setListSelection(int dlg,int item,int n,int value)", LIST, {16383, 0x1FF});
    EXPECT_EQ(ints("int getListSelection(int dlg,int item,int n)", LIST, {16383}), 0xFF);
    // Index 16384 is one past the last mark. Here the set still returns 0, and the get gives 0
    // rather than the -1 that getListItem returns for a bad index.
    EXPECT_EQ(ints("int setListSelection(int dlg,int item,int n,int value)", LIST, {16384, 1}), 0);
    EXPECT_EQ(ints("int getListSelection(int dlg,int item,int n)", LIST, {16384}), 0);
    EXPECT_EQ(ints("int getListSelection(int dlg,int item,int n)", LIST, {-1}), 0);

    auto* list = static_cast<ListBoxItem*>(item(LIST));
    // Zeroed by hand so that the 1 checked below can only come from clearList, not from the calls
    // before it.
    list->dirty = 0;
    EXPECT_EQ(ints("int clearList(int dlg,int item)", LIST), 0);
    EXPECT_EQ(list->entryCount, 0);
    EXPECT_EQ(list->entries[0], nullptr);
    // The mark set above at the last index must go too, though it lay far beyond the entry count.
    EXPECT_EQ(list->selected[16383], 0);
    EXPECT_EQ(list->dirty, 1);
}

TEST_F(WidgetRows, AFullListBoxTakesNoMore) {
    auto* list = static_cast<ListBoxItem*>(item(LIST));
    TextBuffer e("e", 4);
    // Tries three more than fit. The same text is added each time, so the full count also shows
    // that duplicates each take an entry of their own.
    for (int32_t i = 0; i < LIST_BOX_MAX_ENTRIES + 3; ++i) withText("int setListItem(int dlg,int item,char *str)", LIST, e);
    EXPECT_EQ(list->entryCount, LIST_BOX_MAX_ENTRIES);
}

class FileControlRows : public WidgetRows {
protected:
    void SetUp() override {
        WidgetRows::SetUp();
        // The process id keeps test processes running at the same time out of each other's folder;
        // remove_all then clears what an earlier run with the same id may have left.
        folder = fs::temp_directory_path() / ("file_control_rows_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) std::ofstream(folder / name) << name;
        // The current folder is global state that the test redirects, so its text is copied here
        // for TearDown to put back.
        std::snprintf(savedCurrent, sizeof savedCurrent, "%s", dataFolders.currentFolder);
    }
    void TearDown() override {
        folderTextSet(dataFolders.currentFolder, savedCurrent);
        fs::remove_all(folder);
        WidgetRows::TearDown();
    }
    fs::path folder;
    char savedCurrent[FOLDER_TEXT_SIZE] = {};
};

TEST_F(FileControlRows, MarkedFilesDirectoriesAndTheChosenPath) {
    auto* files = static_cast<FileCtrlItem*>(item(FILES));
    // The wildcard is set before the directory so that the listing is made with it. The folder
    // also holds "sub", which is not among the three files counted.
    bwFileCtrlSetWildcard(files, "Texts|*.txt");
    TextBuffer dir(folder.string(), 512);
    EXPECT_EQ(withText("int setDirectory(int dlg,int item,char * str)", FILES, dir), 0);
    ASSERT_EQ(files->fileCount, 3);
    // This row counts marked files, not listed ones: three are listed and none is marked yet.
    EXPECT_EQ(ints("int getFileCtrlNumber(int dlg,int item)", FILES), 0);
    files->marked[1] = 1;
    EXPECT_EQ(ints("int getFileCtrlNumber(int dlg,int item)", FILES), 1);
    TextBuffer s("unchanged", 512);
    // Here n counts among the marked files only, so 0 yields files[1]. The expected name is taken
    // from the list itself, which avoids relying on the order in which the directory was read.
    EXPECT_EQ(withText("int getFileCtrlItem(int dlg,int item,int n,char * str)", FILES, s, 0), 0);
    EXPECT_EQ(s.text(), std::string(files->directory) + "/" + files->files[1]);
    EXPECT_EQ(s.text(), folder.string() + "/" + files->files[1]);
    TextBuffer keep("kept", 16);
    EXPECT_EQ(withText("int getFileCtrlItem(int dlg,int item,int n,char * str)", FILES, keep, 1), -1);
    EXPECT_EQ(withText("int getFileCtrlItem(int dlg,int item,int n,char * str)", FILES, keep, -1), -1);
    EXPECT_EQ(keep.text(), "kept");

    TextBuffer out("", 512);
    EXPECT_EQ(withText("int getDirectory(int dlg,int item,char * str)", FILES, out), 0);
    EXPECT_EQ(out.text(), folder.string());
    const std::string chosen = std::string(files->directory) + "/b.txt";
    // The extra byte copies the terminator along with the path.
    std::memcpy(files->chosenPath, chosen.c_str(), chosen.size() + 1);
    EXPECT_EQ(withText("int getFilename(int dlg,int item,char * str)", FILES, out), 0);
    EXPECT_EQ(out.text(), folder.string() + "/b.txt");
    EXPECT_EQ(withText("int getDirectory(int dlg,int item,char * str)", LIST, out), -1);

    // "sub" is empty and differs from the directory shown so far, so both the path and the count
    // of 0 prove the move.
    folderTextSet(dataFolders.currentFolder, (folder / "sub").string().c_str());
    EXPECT_EQ(ints("int setDirectoryModels(int dlg,int item)", FILES), 0);
    EXPECT_EQ(std::string(files->directory), (folder / "sub").string());
    EXPECT_EQ(files->fileCount, 0);
    // The loaded pack's folder (here the one with the three files), not the configured project's.
    char keptProject[sizeof dataFolders.projectFolder], keptProgram[sizeof dataFolders.programFilesFolder];
    std::memcpy(keptProject, dataFolders.projectFolder, sizeof keptProject);
    std::memcpy(keptProgram, dataFolders.programFilesFolder, sizeof keptProgram);
    folderTextSet(dataFolders.projectFolder, (folder / "sub").string().c_str());
    // The two folders are given different contents: the project folder would list no files, the
    // other one lists three.
    folderTextSet(dataFolders.programFilesFolder, folder.string().c_str());
    EXPECT_EQ(ints("int setDirectoryYUB(int dlg,int item)", FILES), 0);
    EXPECT_EQ(std::string(files->directory), folder.string());
    EXPECT_EQ(files->fileCount, 3);
    // Restored here because TearDown only puts back the current folder. The checks since the
    // change are EXPECTs, which carry on after a failure, so these lines still run.
    std::memcpy(dataFolders.projectFolder, keptProject, sizeof keptProject);
    std::memcpy(dataFolders.programFilesFolder, keptProgram, sizeof keptProgram);
    EXPECT_EQ(ints("int setDirectoryTextures(int dlg,int item)", FILES), 0);
    EXPECT_EQ(files->fileCount, 0);
    EXPECT_EQ(ints("int setDirectoryModels(int dlg,int item)", CHECK), -1);
}

TEST_F(WidgetRows, BitmapPicturesFromVariablesSlotsAndSecondarySurfaces) {
    auto* bitmap = static_cast<BitmapItem*>(item(BITMAP));
    // This pointer is used to the end of the test, so each picture must be written into the same
    // buffer, which has to outlive the script runs below. Every pixel takes four bytes, eight in
    // all.
    const uint8_t* pixels = bitmap->image->pixels;
    // A bump slot of 2 x 1 bytes 10 and 200.
    TextureSlot& bump = currentScene->bumpSlots[5];
    // The slot belongs to the shared scene, so its whole content is kept and put back after use.
    const TextureSlot saved = bump;
    bump.inUse = 1;
    bump.width = 2;
    bump.height = 1;
    bump.pixels = static_cast<uint8_t*>(std::malloc(2));
    bump.pixels[0] = 10;
    bump.pixels[1] = 200;
    EXPECT_EQ(ints("int setBitmapBump(int dlg,int item,int nt)", BITMAP, {5}), 0);
    // Each bump byte is repeated as red, green and blue with an alpha of 255: 10 becomes 10, 10,
    // 10, 255.
    const uint8_t expected[8] = {10, 10, 10, 255, 200, 200, 200, 255};
    EXPECT_EQ(std::memcmp(pixels, expected, 8), 0);
    EXPECT_EQ(bitmap->dirty, 1);
    bump.inUse = 0;
    // The byte is changed so that a copy made in spite of inUse being 0 would show as 77 instead
    // of 10.
    bump.pixels[0] = 77;
    EXPECT_EQ(ints("int setBitmapBump(int dlg,int item,int nt)", BITMAP, {5}), 0);  // not in use: nothing
    EXPECT_EQ(pixels[0], 10);
    // Must come before the slot is restored, since that overwrites the only pointer to this
    // allocation.
    std::free(bump.pixels);
    bump = saved;
    EXPECT_EQ(ints("int setBitmapTexture(int dlg,int item,int nt)", BITMAP, {448}), 0);
    EXPECT_EQ(ints("int setBitmapBump(int dlg,int item,int nt)", BITMAP, {-1}), 0);
    EXPECT_EQ(pixels[0], 10);

    // A text variable of 2 x 1 x 4 bytes, then one a byte short.
    dropMainProgram();
    runOpen("char px[8];\nchar shortPx[7];\nint d;\n", "",
            "    px[0] = 1;\n    px[4] = 2;\n    shortPx[0] = 9;\n"
            "    d = 0;\n    setBitmapImage(d, 6, \"shortPx\", 2, 1);\n    setBitmapImage(d, 6, \"nothing\", 2, 1);\n");
    // The picture needs 2 x 1 x 4 = 8 bytes and shortPx has 7, while "nothing" names no variable.
    // Had the short one been copied, the first byte would be 9.
    EXPECT_EQ(pixels[0], 10);
    runOpen("char px[8];\nint d;\n", "", "    px[0] = 1;\n    px[4] = 2;\n    d = setBitmapImage(0, 6, \"px\", 2, 1);\n");
    EXPECT_EQ(globalInt("d"), 0);
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[4], 2);

    const int32_t texture = bitmap->texture;
    // Makes sure that flag 0 is the one this bitmap holds, which the check of bitmapTextureUsed[0]
    // relies on.
    ASSERT_EQ(texture, BITMAP_TEXTURE_FIRST);
    EXPECT_EQ(ints("int setBitmapSecondary(int dlg,int item,int nt)", BITMAP, {50038}), 0);
    EXPECT_EQ(bitmap->texture, -1);
    EXPECT_EQ(bitmapTextureUsed[0], 1);  // the flag it held stays marked
    // Unlike 50038, which became -1, this number is stored as given.
    ints("int setBitmapSecondary(int dlg,int item,int nt)", BITMAP, {1234});
    EXPECT_EQ(bitmap->texture, 1234);
}

}  // namespace
