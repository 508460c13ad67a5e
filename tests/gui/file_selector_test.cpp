// The file control in a temporary folder: the wildcard text, the listing (order, patterns, odd and
// long names, unreadable folders, the working folder left alone), going up and into folders,
// choosing and marking files, and typed paths.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "gui/file_selector.h"
#include "widget_test_kit.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary and closes at the end of the statement, so the one-byte file is
// complete on return.
void touch(const fs::path& path) { std::ofstream(path) << "x"; }

// Answers an empty string when getcwd fails.
std::string workingFolder() {
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

// Gives a test a folder of its own. The base class is set up first and torn down last, so the
// dialog that holds the control is there for the whole test.
class FileSelecting : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // mkdtemp writes the real name over the X's, so this must be a writable array, and root is
        // taken from it afterwards.
        char pattern[] = "/tmp/file_selector_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // A test may leave a folder without any permissions, which could be neither listed nor
        // emptied, so the owner's rights come back before the removal.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ignored);
        // The iterator enters a folder on the step after yielding it, so rights restored in the
        // body are in place before its contents are read.
        for (const auto& e : fs::recursive_directory_iterator(root, ignored))
            if (e.is_directory(ignored)) fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root, ignored);
        WidgetTest::TearDown();
    }
    // A control at body (10, 10), 280 x 180: rows of 16, 7 rows per column, columns 116 wide.
    FileCtrlItem* control(int32_t multi, const char* wildcard) {
        // The id 4 is what frame() answers when the control reports a choice, as the tests below
        // expect.
        const int32_t handle = bwNewFileCtrlItem(dialog->root, 4, multi, 10, 10, 280, 180);
        EXPECT_GE(handle, 0);
        auto* f = static_cast<FileCtrlItem*>(dialog->root->children[handle]);
        bwFileCtrlSetWildcard(f, wildcard);
        return f;
    }
    // The screen point inside entry k's cell.
    static std::pair<int32_t, int32_t> cell(int32_t k) { return {DX + 10 + (k / 7) * 116 + 30, BODY + 10 + (k % 7) * 16 + 8}; }
    // A whole click, then a second press; the answer comes from the frame that sees that press.
    // The release and one further frame leave the button up for whatever follows.
    int32_t doubleClickEntry(int32_t k) {
        const auto [x, y] = cell(k);
        clickAt(x, y);
        press(x, y);
        const int32_t answer = frame();
        release();
        frame();
        return answer;
    }
    // Here count is the end index, not a length: names(list, 1, 3) takes entries 1 and 2. A set is
    // used because the order within one pattern is not fixed; it also merges duplicates, so the
    // tests check the number separately.
    static std::set<std::string> names(char* const* list, int32_t from, int32_t count) {
        std::set<std::string> out;
        for (int32_t i = from; i < count; ++i) out.insert(list[i]);
        return out;
    }
    fs::path root;
};

TEST(FileWildcard, DescriptionPatternsAndTheirLimits) {
    auto f = std::make_unique<FileCtrlItem>();
    bwFileCtrlSetWildcard(f.get(), "Images|*.png;*.jpg");
    EXPECT_STREQ(f->text, "Images");
    ASSERT_EQ(f->patternCount, 2);
    EXPECT_STREQ(f->patterns[0], "*.png");
    EXPECT_STREQ(f->patterns[1], "*.jpg");
    EXPECT_STREQ(f->wildcardText, "Images|*.png;*.jpg");

    std::string many = "All|";
    // Makes "*.0" to "*.64", one more than fit, so "*.64" is dropped and "*.63" is the last.
    for (int32_t i = 0; i < 65; ++i) many += "*." + std::to_string(i) + ";";
    bwFileCtrlSetWildcard(f.get(), many.c_str());
    EXPECT_EQ(f->patternCount, 64);
    EXPECT_STREQ(f->patterns[63], "*.63");
    // A pattern keeps 7 characters: "*.abcdefg" is cut to "*.abcde". After the description a
    // further bar separates patterns just as a semicolon does.
    bwFileCtrlSetWildcard(f.get(), "Long|*.abcdefg|*.x");
    ASSERT_EQ(f->patternCount, 2);
    EXPECT_STREQ(f->patterns[0], "*.abcde");
    EXPECT_STREQ(f->patterns[1], "*.x");
}

TEST(FileWildcard, MatchingIsCaseInsensitive) {
    // A question mark stands for exactly one character, so "xy.tga" fails "?.t*". "*.*" takes a
    // name without any dot, and a lone star takes even the empty name.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"*.PNG", "a.png", true}, {"*.png", "A.PNG", true}, {"*.png", "a.png.txt", false},
                 {"?.t*", "x.tga", true},  {"?.t*", "xy.tga", false}, {"*.*", "noextension", true},
                 {"*a*b", "xxaYYb", true}, {"*", "", true},           {"a", "", false}};
    for (const auto& c : cases) EXPECT_EQ(bwWildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(FileIcons, ByUpperCaseExtension) {
    // The case of the extension does not matter, as "p.Png" shows. 968 is the answer both for an
    // extension that is not in the list and for a name without one.
    const std::pair<const char*, int32_t> cases[] = {{"level.yub", 962}, {"a.BANK", 963}, {"x.3d", 964},
                                                     {"m.fbx", 961},     {"p.Png", 965},  {"s.shd", 966},
                                                     {"z.zik", 967},     {"notes.txt", 968}, {"README", 968}};
    for (const auto& [name, icon] : cases) EXPECT_EQ(bwFileIconForExtension(windowManager, name), icon) << name;
}

TEST_F(FileSelecting, ListsFoldersFirstThenFilesInPatternOrder) {
    fs::create_directories(root / "data" / "m");
    fs::create_directories(root / "data" / "n");
    for (const char* name : {"a.jpg", "b.png", "c.txt"}) touch(root / "data" / name);
    FileCtrlItem* f = control(0, "Images|*.png;*.jpg");
    const std::string before = workingFolder();
    std::atomic<bool> scanning{true}, moved{false};
    // Comparing the working folder before and after would overlook a scan that changes it and then
    // changes it back. The second thread keeps looking while 50 scans run; both flags are atomic
    // because the two threads share them.
    std::thread watcher([&] {
        while (scanning.load())
            if (workingFolder() != before) moved = true;
    });
    const std::string given = (root / "data").string();
    std::string backslashed = given;
    // The last slash becomes a backslash, and the scan must turn it back: directory is compared
    // with the path in its plain form.
    backslashed[given.rfind('/')] = '\\';
    for (int32_t i = 0; i < 50; ++i) bwFileSelectorScan(f, backslashed.c_str());
    scanning = false;
    // The thread uses locals by reference, so it has to end before they go; its result is read
    // after that.
    watcher.join();
    EXPECT_FALSE(moved.load());
    EXPECT_EQ(workingFolder(), before);

    EXPECT_STREQ(f->directory, given.c_str());
    EXPECT_STREQ(f->chosenPath, given.c_str());
    EXPECT_STREQ(f->nameField, given.c_str());
    EXPECT_EQ(f->caret, int32_t(given.size()));
    ASSERT_EQ(f->folderCount, 3);
    EXPECT_STREQ(f->folders[0], "..");
    EXPECT_EQ(names(f->folders, 1, 3), (std::set<std::string>{"m", "n"}));
    ASSERT_EQ(f->fileCount, 2);
    // The pattern order decides, not the alphabet: "*.png" comes first in the wildcard, so b.png
    // precedes a.jpg.
    EXPECT_STREQ(f->files[0], "b.png");
    EXPECT_STREQ(f->files[1], "a.jpg");

    // "*.*" takes every file; a file matching two patterns is listed twice.
    bwFileCtrlSetWildcard(f, "All|*.*;*.PNG");
    bwFileSelectorScan(f, given.c_str());
    // "*.*" yields three files and "*.PNG" yields b.png once more, at the end, since each pattern
    // adds its own matches.
    EXPECT_EQ(f->fileCount, 4);
    EXPECT_EQ(names(f->files, 0, 3), (std::set<std::string>{"a.jpg", "b.png", "c.txt"}));
    EXPECT_STREQ(f->files[3], "b.png");
}

TEST_F(FileSelecting, OddLongAndUnreadableFoldersAreListedSafely) {
    // The name holds a control byte and a byte that is not valid UTF-8. The escape \xff ends at
    // the space; a hex digit there would have become part of it.
    const std::string odd = std::string("odd\x01\xff name.png");
    const std::string longName = std::string(240, 'q') + "tail.png";
    touch(root / odd);
    touch(root / longName);
    FileCtrlItem* f = control(0, "Images|*.png");
    bwFileSelectorScan(f, root.c_str());
    ASSERT_EQ(f->fileCount, 2);
    EXPECT_EQ(names(f->files, 0, 2), (std::set<std::string>{odd, longName}));
    idle(2);  // drawn without trouble
    // The long name has 248 characters. It is shortened from the left, so what is shown is "..."
    // followed by the name's own ending.
    const std::string shown = bwFitTextLeft(windowManager.textFont, longName.c_str(), 1, 116 - 16);
    EXPECT_EQ(shown.substr(0, 3), "...");
    EXPECT_EQ(longName.substr(longName.size() - (shown.size() - 3)), shown.substr(3));

    bwFileSelectorScan(f, (root / "missing").c_str());
    // A folder that cannot be opened lists nothing, not even "..".
    EXPECT_EQ(f->folderCount + f->fileCount, 0);
    fs::create_directory(root / "locked");
    touch(root / "locked" / "a.png");
    chmod((root / "locked").c_str(), 0);
    if (geteuid() != 0) {  // the superuser reads every folder
        bwFileSelectorScan(f, (root / "locked").c_str());
        EXPECT_EQ(f->folderCount + f->fileCount, 0);
        // The control still moves to the unreadable folder, although its lists are empty.
        EXPECT_STREQ(f->directory, (root / "locked").c_str());
    }
}

TEST_F(FileSelecting, DotDotGoesUpAndATrailingSlashIsOnlyDropped) {
    fs::create_directories(root / "data" / "models");
    FileCtrlItem* f = control(0, "Models|*.x");
    bwFileSelectorScan(f, (root / "data" / "models").c_str());
    ASSERT_STREQ(f->folders[0], "..");
    EXPECT_EQ(doubleClickEntry(0), 4);
    EXPECT_EQ(windowManager.option, FILE_OPTION_FOLDER);
    EXPECT_STREQ(f->directory, (root / "data").c_str());

    bwFileSelectorScan(f, ((root / "data" / "models").string() + "/").c_str());
    // Longer than the double-click time of 21 frames, so the click before it cannot pair with the
    // next one.
    idle(30);
    EXPECT_EQ(doubleClickEntry(0), 4);
    // With a slash at the end, ".." removes just that slash, so the control stays in models rather
    // than moving up to data.
    EXPECT_STREQ(f->directory, (root / "data" / "models").c_str());

    // Into a folder: the directory and the name joined.
    bwFileSelectorScan(f, root.c_str());
    idle(30);
    ASSERT_EQ(f->folderCount, 2);
    EXPECT_EQ(doubleClickEntry(1), 4);
    EXPECT_STREQ(f->directory, (root / "data").c_str());
}

TEST_F(FileSelecting, ANameWithBackslashesIsEnteredAsItself) {
    // The folder's name is x\..\.. with real backslashes. If they were turned into slashes on
    // entering, the path would lead out to the parent of root, so the name must be joined
    // unchanged.
    const std::string tricky = "x\\..\\..";
    fs::create_directory(root / tricky);
    FileCtrlItem* f = control(0, "All|*.*");
    bwFileSelectorScan(f, root.c_str());
    ASSERT_EQ(f->folderCount, 2);
    doubleClickEntry(1);
    EXPECT_EQ(std::string(f->directory), root.string() + "/" + tricky);
    EXPECT_EQ(f->folderCount, 1);  // only ".."
    EXPECT_EQ(f->fileCount, 0);
    idle(30);
    doubleClickEntry(0);
    EXPECT_EQ(std::string(f->directory), root.string());
}

TEST_F(FileSelecting, MultiModeClicksMarkAndADoubleClickChooses) {
    for (const char* name : {"a.png", "b.png", "c.png"}) touch(root / name);
    FileCtrlItem* f = control(1, "Images|*.png");
    bwFileSelectorScan(f, root.c_str());
    ASSERT_EQ(f->folderCount, 1);
    ASSERT_EQ(f->fileCount, 3);
    // Entry 0 is "..", so entries 1 and 3 are files 0 and 2. In multi mode a single click marks
    // the file and reports nothing, hence -1.
    for (int32_t k : {1, 3}) {
        const auto [x, y] = cell(k);
        EXPECT_EQ(clickAt(x, y), -1);
        idle(30);
    }
    // Must start out as nulls, because the copy frees what the list already holds before filling
    // it.
    char* list[FILE_CTRL_MAX_NAMES] = {};
    EXPECT_EQ(bwFileCtrlCopySelection(f, list), 2);
    EXPECT_EQ((std::set<std::string>{list[0], list[1]}), (std::set<std::string>{f->files[0], f->files[2]}));
    // A second call frees the first list.
    EXPECT_EQ(bwFileCtrlCopySelection(f, list), 2);

    // A press within 21 frames of the release chooses.
    EXPECT_EQ(doubleClickEntry(2), 4);
    EXPECT_EQ(windowManager.option, FILE_OPTION_FILE);
    EXPECT_EQ(std::string(f->chosenPath), root.string() + "/" + f->files[1]);
    EXPECT_STREQ(f->nameField, f->chosenPath);
    bwFileSelectorScan(f, root.c_str());
    EXPECT_EQ(bwFileCtrlCopySelection(f, list), 0);  // marks go with a scan
}

TEST_F(FileSelecting, ATypedFileIsChosenAndATypedFolderOpened) {
    fs::create_directory(root / "sub");
    touch(root / "sub" / "a.png");
    FileCtrlItem* f = control(0, "Images|*.png");
    bwFileSelectorScan(f, root.c_str());
    // The path strip lies at y + N + rh / 3 + 24 = 10 + 113.3 + 5.3 + 24 of the body.
    const int32_t fieldY = BODY + 10 + 153 + 4;
    clickAt(DX + 40, fieldY);
    ASSERT_EQ(windowManager.editedItem, f);

    // Typing at the end: "/sub", then a refused character.
    for (int32_t ch : {'/', 's', 'u', 'b', '@'}) {
        type(ch);
        frame();
    }
    EXPECT_EQ(std::string(f->nameField), root.string() + "/sub");
    inputState.keys[13] = 1;
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(windowManager.option, FILE_OPTION_FOLDER);
    EXPECT_EQ(std::string(f->directory), root.string() + "/sub");
    EXPECT_EQ(f->fileCount, 1);
    // Opening the folder ends the editing, so the field has to be clicked again before more is
    // typed.
    EXPECT_EQ(windowManager.editedItem, nullptr);

    idle(30);
    clickAt(DX + 40, fieldY);
    // The field now holds the path of sub, so these characters complete it to sub/a.png.
    for (int32_t ch : {'/', 'a', '.', 'p', 'n', 'g'}) {
        type(ch);
        frame();
    }
    inputState.keys[13] = 1;
    EXPECT_EQ(frame(), 4);
    EXPECT_EQ(windowManager.option, FILE_OPTION_FILE);
    EXPECT_EQ(std::string(f->chosenPath), root.string() + "/sub/a.png");
    // Choosing a file leaves the listed folder as it was.
    EXPECT_EQ(std::string(f->directory), root.string() + "/sub");
}

}  // namespace
