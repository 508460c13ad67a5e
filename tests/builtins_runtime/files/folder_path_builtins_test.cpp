/*
 * The folder and path built-ins are called directly with text buffers that they change in place,
 * and the tests compare the buffers, the dataFolders globals and the files on disk. The working
 * folder is a text in dataFolders.currentFolder, so moving through folders edits that text, and
 * the rows that make, import or list files start from it. Tests that touch the disk therefore
 * point it at the fixture's data folder first. The listing alone runs as a script, since it fills
 * a script variable.
 */
#include "../file_slot_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FoldersAndPaths : public ScriptFiles {
protected:
    // Calls a row whose arguments are all texts: each buffer holds its text and 64 bytes more.
    std::vector<std::string> callTexts(const char* row, std::vector<std::string> texts) {
        std::vector<TextBuffer> buffers;
        for (const std::string& t : texts) buffers.emplace_back(t, t.size() + 64);
        BuiltinArgs args;
        // The addresses are taken once all buffers are in the vector. Taken while it still grows,
        // they could be left dangling when it moves its elements.
        for (size_t k = 0; k < buffers.size(); ++k) args.text(int(k), buffers[k].data(), buffers[k].size());
        EXPECT_EQ(callRuntimeInt(row, args), 0) << row;
        std::vector<std::string> out;
        for (const TextBuffer& b : buffers) out.push_back(b.text());
        return out;
    }
    std::string workFolder() const { return dataFolders.currentFolder; }
};

TEST_F(FoldersAndPaths, PathRows) {
    // By the expected values, getDirectoryFromPath yields the part after the last separator and
    // getFileFromPath the part before it, with slashes turned forward: "c.txt" and "a/b" for
    // a\b\c.txt. A separator at position 0 does not split, so "/root.txt" comes back whole.
    // Without a folder part the old text is replaced by an empty one. filenameExtension looks for
    // a dot in the last part alone, so "alpha.b/name" gets ".png", and it leaves an existing
    // extension as it is.
    const struct {
        const char* row;
        std::vector<std::string> in, out;
    } cases[] = {
        {"int getDirectoryFromPath(char *fname,char *dir)", {"a\\b\\c.txt", ""}, {"a\\b\\c.txt", "c.txt"}},
        {"int getFileFromPath(char *fname,char *file)", {"a\\b\\c.txt", "old"}, {"a\\b\\c.txt", "a/b"}},
        {"int getDirectoryFromPath(char *fname,char *dir)", {"c.txt", ""}, {"c.txt", "c.txt"}},
        {"int getFileFromPath(char *fname,char *file)", {"c.txt", "old"}, {"c.txt", ""}},
        {"int getDirectoryFromPath(char *fname,char *dir)", {"/root.txt", ""}, {"/root.txt", "/root.txt"}},
        {"int filenameRelative(char * _fname)", {"dir/sub/x.txt"}, {"x.txt"}},
        {"int filenameRelative(char * _fname)", {"x.txt"}, {"x.txt"}},
        {"int filenameExtension(char * _fname,char * _ext)", {"alpha.b/name", "png"}, {"alpha.b/name.png", "png"}},
        {"int filenameExtension(char * _fname,char * _ext)", {"name.txt", "png"}, {"name.txt", "png"}},
    };
    for (const auto& c : cases) EXPECT_EQ(callTexts(c.row, c.in), c.out) << c.row << " " << c.in[0];
}

TEST_F(FoldersAndPaths, WorkingFolderMovesAsText) {
    // Each step starts from the folder the step before it left, so the order of the table is part
    // of the test. The folders need not exist.
    setFolder(dataFolders.currentFolder, "work");
    const struct {
        const char* to;
        // An absolute path replaces the text, a name is appended after a slash, and ".." drops the
        // part behind the last separator of either kind. So "a\b" is kept as written in "/x/a\b",
        // and ".." then gives "/x/a".
        const char* folder;
    } steps[] = {{".", "work"}, {"..", ""}, {"/x", "/x"}, {"y", "/x/y"}, {".", "/x/y"}, {"..", "/x"}, {"a\\b", "/x/a\\b"}, {"..", "/x/a"}};
    for (const auto& s : steps) {
        callTexts("int chdir(char *str)", {s.to});
        EXPECT_EQ(workFolder(), s.folder) << "after " << s.to;
    }
    setFolder(dataFolders.executableFolder, "/opt/player");
    EXPECT_EQ(callTexts("int getdir(char *str)", {""})[0], "/x/a");
    EXPECT_EQ(callTexts("int getQuenmarlDir(char *dir)", {""})[0], "/opt/player");
    callTexts("int setCurrentPath(char * dir)", {"/new/place"});
    EXPECT_EQ(workFolder(), "/new/place");
    // setCurrentPath moves the data folder together with the working folder.
    EXPECT_STREQ(dataFolders.dataFolder, "/new/place");
}

TEST_F(FoldersAndPaths, FoldersCopiesAndImports) {
    const std::string work = (folder / "data").string();
    setFolder(dataFolders.currentFolder, work);
    callTexts("int mkdir(char *str)", {"made"});
    // Making a folder that is already there also answers 0, which callTexts checks.
    callTexts("int mkdir(char *str)", {"made"});
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "made"));

    std::filesystem::create_directories(folder / "elsewhere");
    // The zero byte inside the four shows that the copy goes by bytes and does not end like a
    // text.
    std::ofstream(folder / "elsewhere" / "pic.png", std::ios::binary) << std::string("P\0NG", 4);
    callTexts("int importFile(char * _srcfile)", {(folder / "elsewhere" / "pic.png").string()});
    // importFile takes a full path and puts the file into the working folder under its last name.
    EXPECT_EQ(readData("pic.png"), std::string("P\0NG", 4));
    callTexts("int copyFile(char * _srcfile,char * _destfile)", {data("pic.png").string(), data("copy.png").string()});
    EXPECT_EQ(readData("copy.png"), std::string("P\0NG", 4));
    // A source that is missing or a folder copies nothing.
    callTexts("int copyFile(char * _srcfile,char * _destfile)", {data("none.png").string(), data("c2.png").string()});
    callTexts("int copyFile(char * _srcfile,char * _destfile)", {data("made").string(), data("c3.png").string()});
    callTexts("int importFile(char * _srcfile)", {(folder / "none.txt").string()});
    // The rows answer 0 for these sources too, as callTexts expects, so a failed copy shows only
    // in the file that is not there.
    EXPECT_FALSE(std::filesystem::exists(data("c2.png")));
    EXPECT_FALSE(std::filesystem::exists(data("c3.png")));
    EXPECT_FALSE(std::filesystem::exists(data("none.txt")));
}

TEST_F(FoldersAndPaths, ListingTheWorkingFolder) {
    setFolder(dataFolders.currentFolder, (folder / "data").string());
    for (const char* name : {"b.png", "a.png", "long_name_here.png", "c.PNG", "d.txt"}) writeData(name, "x");
    // A folder whose name ends like the files sought; it must not be counted.
    std::filesystem::create_directories(folder / "data" / "dir.png");
    // The names lie in one text at a stride of `size` bytes, so element k is read at k * size.
    // They are sorted before comparing because a folder listing has no fixed order.
    const auto list = [this](const char* extension, int32_t size, int32_t capacity, std::vector<std::string>* names) {
        runOpen("char names[" + std::to_string(capacity) + "];\nint n;\n", "",
                std::string("    n = listdirString(\"") + extension + "\", \"names\", " + std::to_string(size) + ");\n");
        names->clear();
        for (int32_t k = 0; k < globalInt("n"); ++k) names->push_back(globalElement("names", size, k));
        std::sort(names->begin(), names->end());
        return globalInt("n");
    };
    std::vector<std::string> names;
    // The extension has to be given in capitals: "png" finds nothing, while "PNG" finds a.png as
    // well as c.PNG.
    EXPECT_EQ(list("png", 16, 64, &names), 0);
    EXPECT_EQ(list("PNG", 16, 64, &names), 4);
    // An element of 16 holds 15 characters and a zero, which cuts the long name right after its
    // dot.
    EXPECT_EQ(names, (std::vector<std::string>{"a.png", "b.png", "c.PNG", "long_name_here."}));
    // Names stop where the next would pass the variable.
    EXPECT_EQ(list("PNG", 16, 40, &names), 2);
}

}  // namespace
