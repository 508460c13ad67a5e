/*
 * Small scripts are compiled and run through the file built-ins, then judged by the globals and
 * files they leave behind. A test first places its files on disk with writeData or in the pack
 * with embed, runs a script with runOpen, and reads the results with globalInt, globalText or
 * readData. Scripts name a transfer's variable by a quoted text, so the globals declared in the
 * first argument of runOpen must match the names in the calls. Handles come from one table of
 * sixteen slots whose numbering runs on between opens, which is why several expected handles
 * depend on the opens before them.
 */
#include "../file_slot_fixture.h"

#include "foundation/note_once.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

// Where a file's bytes come from. The readers must give the same results for both, so tests loop
// over the two values with one set of expectations.
enum class Source { Disk, Pack };

const char* sourceName(Source s) { return s == Source::Disk ? "disk" : "pack"; }

class FileSlots : public ScriptFiles {
protected:
    // "data.bin" holding bytes, on disk or as an embedded file under a folder of the pack (a disk
    // file of the same name holds other bytes then, so a read of it would show).
    void place(Source s, const std::string& bytes) {
        if (s == Source::Disk) {
            writeData("data.bin", bytes);
        } else {
            writeData("data.bin", "disk copy");
            embed("packed/data.bin", bytes);
        }
    }
    // Three reads of the file by one row into the texts a, b and c.
    std::vector<std::string> threeReads(Source s, const std::string& bytes, const char* row) {
        place(s, bytes);
        // Builds the call up to the opening quote, so that adding a name completes it:
        // `fileGetS(h, "` and `a");`. The texts hold 600 characters, more than the 511 a line read
        // delivers, so a cut seen in the results is the row's and not the variable's.
        const std::string call = std::string("    ") + row + "(h, \"";
        runOpen("int h;\nchar a[600];\nchar b[600];\nchar c[600];\n", "",
                "    h = fileOpen(\"data.bin\", READ);\n" + call + "a\");\n" + call + "b\");\n" + call +
                    "c\");\n    fileClose(h);\n");
        return {globalText("a"), globalText("b"), globalText("c")};
    }
};

TEST_F(FileSlots, ReadersOnDiskAndPackAlike) {
    const std::string longLine(600, 'q');
    struct Case {
        const char* row;
        std::string bytes;
        std::vector<std::string> expected;
    } cases[] = {
        {"fileGetS", "ab\r\n\r\ncd", {"ab", "cd", ""}},
        {"fileGetS", "ab", {"ab", "", ""}},
        {"fileGetS", "\r\nx\n\n\ny\rz", {"", "x", "y"}},
        {"fileGetS", longLine + "\nz", {std::string(511, 'q'), "z", ""}},
        {"fileScan", "  x y", {"", "x", "y"}},
        {"fileScan", "one\t\r\n two\nthree", {"one", "two", "three"}},
        {"fileRead", std::string("hi\0there\0", 9), {"hi", "there", ""}},
        {"fileRead", "tail", {"tail", "", ""}},
    };
    for (Source s : {Source::Disk, Source::Pack}) {
        for (const Case& c : cases) {
            EXPECT_EQ(threeReads(s, c.bytes, c.row), c.expected) << c.row << " " << sourceName(s) << " " << c.bytes;
            // Each case gets a freshly set up fixture. Tearing down first keeps the pairs matched
            // with the SetUp and TearDown that gtest itself runs around the test.
            TearDown();
            SetUp();
        }
    }
}

TEST_F(FileSlots, BinaryTransfersAndTheirSizes) {
    for (Source s : {Source::Disk, Source::Pack}) {
        // Three ints written are 12 bytes; read back from either kind of slot.
        runOpen("int w[3];\nint r[3];\nint h;\nint size;\nint written;\nint last;\nfloat f;\n", "",
                "    w[0] = 7;\n    w[1] = -1;\n    w[2] = 65536;\n    f = 2.5;\n"
                "    h = fileOpen(\"ints.bin\", WRITE);\n    fileWrite(h, \"w\");\n    fileWrite(h, \"f\");\n"
                "    written = fileSize(h);\n    fileClose(h);\n");
        // The size of a slot open for writing reads 0, although 16 bytes have been handed to it by
        // then.
        EXPECT_EQ(globalInt("written"), 0);
        const std::string bytes = readData("ints.bin");
        // Three ints of 4 bytes and one float of 4, with nothing between them. An ASSERT, because
        // the second script's reads are laid out for exactly these bytes.
        ASSERT_EQ(bytes.size(), 16u);
        // The disk file is emptied after its bytes went into the pack, so a read that took the
        // disk copy would show a size of 0.
        if (s == Source::Pack) {
            embed("ints.bin", bytes);
            writeData("ints.bin", "");
        }
        // A second program with its own globals, so the values checked below can come from the
        // file alone. r and f use up all 16 bytes, which puts the third read exactly at the end.
        runOpen("int r[3];\nint h;\nint size;\nfloat f;\nint last;\n", "",
                "    last = 99;\n    h = fileOpen(\"ints.bin\", READ);\n    size = fileSize(h);\n"
                "    fileRead(h, \"r\");\n    fileRead(h, \"f\");\n    fileRead(h, \"last\");\n    fileClose(h);\n");
        EXPECT_EQ(globalInt("size"), 16) << sourceName(s);
        const ScriptVariable& r = global("r");
        EXPECT_EQ(r.intData[0], 7);
        EXPECT_EQ(r.intData[1], -1);
        EXPECT_EQ(r.intData[2], 65536);
        // 2.5 has an exact binary form, so plain equality holds.
        EXPECT_EQ(globalFloat("f"), 2.5f);
        EXPECT_EQ(globalInt("last"), 99) << "a read at the end leaves the variable as it was";
        TearDown();
        SetUp();
    }
}

TEST_F(FileSlots, WritesAndBlocks) {
    runOpen("char t[8];\nchar blk[8];\nint h;\nint wrong;\nint bad;\n", "",
            "    strcpy(t, \"abc\");\n    h = fileOpen(\"out.txt\", WRITE);\n    filePutS(h, \"t\");\n"
            "    fileWrite(h, \"t\");\n    blockWrite(h, \"t\", 2);\n    blockWrite(h, \"t\", 9);\n"
            "    blockWrite(h, \"t\", -1);\n    wrong = filePutS(h, \"h\");\n    fileClose(h);\n"
            "    h = fileOpen(\"out.txt\", READ);\n    strcpy(blk, \"zzzzzzz\");\n    blockRead(h, \"blk\", 3);\n"
            "    bad = blockRead(h, \"blk\", 9);\n    fileClose(h);\n");
    // filePutS adds \r\n (5 bytes), fileWrite stores the text with its closing zero (4), and
    // blockWrite stores two raw bytes (2): 11 in all. The blocks of 9 and -1 bytes, measured
    // against a text of 8, add nothing, and neither does filePutS on an int.
    EXPECT_EQ(readData("out.txt"), std::string("abc\r\nabc\0ab", 11));
    EXPECT_EQ(globalInt("wrong"), 0);
    EXPECT_EQ(globalInt("bad"), 0);
    // blockRead lays down 3 raw bytes and adds no zero, so the z's behind them remain. The refused
    // read of 9 changes nothing.
    EXPECT_EQ(globalText("blk"), "abczzzz");

    // A memory slot writes nothing.
    embed("packed.txt", "xyz");
    runOpen("char t[8];\nint h;\nint size;\n", "",
            "    strcpy(t, \"abc\");\n    h = fileOpen(\"packed.txt\", READ);\n    filePutS(h, \"t\");\n"
            "    blockWrite(h, \"t\", 3);\n    size = fileSize(h);\n    fileGetS(h, \"t\");\n    fileClose(h);\n");
    EXPECT_EQ(globalInt("size"), 3);
    // The first line is still ahead after the two refused writes, so they did not move the read
    // position either.
    EXPECT_EQ(globalText("t"), "xyz");
}

TEST_F(FileSlots, OpensByFolderAndMode) {
    writeData("plain.txt", "P");
    std::filesystem::create_directories(folder / "data" / "sub");
    writeData("sub/deep.txt", "D");
    // The same name in the pack and on disk with different contents: the text read back tells
    // which one was opened, and it is the embedded one.
    embed("packed/both.txt", "embedded");
    writeData("both.txt", "disk");
    const std::string full = data("plain.txt").string();
    // Backslashes after a native folder path, as a script may write them; the open has to turn
    // them.
    const std::string fullBackslashed = (folder / "data").string() + "\\sub\\deep.txt";
    runOpen("int h[8];\nchar t[32];\nchar u[32];\nchar v[32];\nchar w[32];\n", "",
            "    h[0] = fileOpen(\"both.txt\", READ);\n    fileGetS(h[0], \"t\");\n"
            "    h[1] = fileOpen(\"plain.txt\", 0);\n    h[2] = fileOpen(\"plain.txt\", 3);\n"
            "    h[3] = fileOpenPath(\"" + full + "\", READ);\n    fileGetS(h[3], \"u\");\n"
            "    h[4] = fileOpenPath(\"" + fullBackslashed + "\", READ);\n    fileGetS(h[4], \"v\");\n"
            "    h[5] = fileOpen(\"missing.txt\", READ);\n    h[6] = fileOpen(\"sub\", READ);\n"
            "    h[7] = fileOpenTemporary(\"sub\\\\deep.txt\", READ);\n    fileGetS(h[7], \"w\");\n");
    const ScriptVariable& h = global("h");
    // Failed opens use up no number. The successful ones are h[0], h[3], h[4] and h[7], which get
    // 0, 1, 2 and 3.
    EXPECT_EQ(h.intData[0], 0);
    EXPECT_EQ(globalText("t"), "embedded");
    EXPECT_EQ(h.intData[1], -1);
    EXPECT_EQ(h.intData[2], -1);
    EXPECT_EQ(h.intData[3], 1) << "a refused mode gives out no handle";
    EXPECT_EQ(globalText("u"), "P");
    EXPECT_EQ(h.intData[4], 2);
    EXPECT_EQ(globalText("v"), "D");
    EXPECT_EQ(h.intData[5], -1);
    EXPECT_EQ(h.intData[6], -1) << "a folder is no file";
    EXPECT_EQ(h.intData[7], 3) << "the data folder with slashes turned while no temporary folder is set";
    EXPECT_EQ(globalText("w"), "D");
}

TEST_F(FileSlots, TemporaryFolderAndNames) {
    // fileTemporary is called twice so that the second call meets a folder that already exists.
    runOpen("int h;\nint e;\nchar name[256];\nchar t[16];\n", "",
            "    fileTemporary(\"scratch\");\n    fileTemporary(\"scratch\");\n"
            "    h = fileOpenTemporary(\"x.txt\", WRITE);\n    strcpy(t, \"tmp\");\n    filePutS(h, \"t\");\n"
            "    fileClose(h);\n    e = temporaryFileExists(\"x.txt\");\n    temporaryFilename(name, \"n.dat\");\n");
    EXPECT_EQ(readPath(folder / "user" / "scratch" / "x.txt"), "tmp\r\n");
    // The answer is the file's size, not a yes or no: "tmp" with its \r\n is 5 bytes.
    EXPECT_EQ(globalInt("e"), 5);
    // The name is built on the temp folder, not on the scratch folder chosen by fileTemporary, and
    // nothing is opened or made for it.
    EXPECT_EQ(globalText("name"), (folder / "temp").string() + "/n.dat");
}

// Start-up's user folders on a fresh account: the data base folder and those above it are made
// (private), and what a script saves there arrives; a folder that cannot be made is noted once with
// its path, and saving then fails as the built-in's own failure.
using data_folder_parents = ScriptFiles;

TEST_F(data_folder_parents, MadeWithTheirParentsOrNotedOnce) {
    const std::filesystem::path home = folder / "home";
    // The home folder itself must exist beforehand, since the first case expects creation to start
    // at .local below it.
    std::filesystem::create_directories(home);
    const std::string save = "    fileTemporary(\"saves\");\n    h = fileOpenTemporary(\"s.txt\", WRITE);\n"
                             "    strcpy(t, \"kept\");\n    filePutS(h, \"t\");\n    fileClose(h);\n";
    const struct {
        const char* name;
        std::string dataHome;
        std::filesystem::path user;  // the user folder it gives
        // The topmost folder that has to be created. It is checked along with the deepest one,
        // because a parent made with looser rights would not show in the user folder itself.
        std::filesystem::path firstMade;
    } cases[] = {
        {"HOME without .local", "", home / ".local" / "share" / "YUB", home / ".local"},
        {"XDG_DATA_HOME not made yet", (folder / "xdg" / "deep").string() + "/", folder / "xdg" / "deep" / "YUB",
         folder / "xdg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Notes are printed once and then remembered. Forgetting them here means that a note from
        // this case would reach the captured output instead of being held back by an earlier one.
        noteOnceForget();
        testing::internal::CaptureStderr();
        userFoldersMake(c.dataHome.c_str(), home.c_str(), (folder / "temp").c_str());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(std::string(dataFolders.userFolder), c.user.string() + "/");
        for (const auto& made : {c.user, c.firstMade}) {
            struct stat info {};
            ASSERT_EQ(::stat(made.c_str(), &info), 0) << made;
            // The mask drops the file type bits, leaving the permission bits: all rights for the
            // owner and none for others.
            EXPECT_EQ(info.st_mode & 0777, 0700u) << made;
        }
        runOpen("int h;\nchar t[16];\n", "", save);
        EXPECT_EQ(globalInt("h"), 0);
        EXPECT_EQ(readPath(c.user / "saves" / "s.txt"), "kept\r\n");
        // Closing all slots also restarts the numbering, so the next case can expect handle 0
        // again.
        fileSlotsCloseAll();
    }

    // A data home that is a file: noted once, with the path, and the save is refused (-1).
    const std::filesystem::path blocked = folder / "blocked";
    // The unnamed stream is destroyed at the end of the statement, so the file is written and
    // closed before a folder is attempted beneath it.
    std::ofstream(blocked) << "x";
    noteOnceForget();
    testing::internal::CaptureStderr();
    userFoldersMake(blocked.c_str(), home.c_str(), (folder / "temp").c_str());
    // The second call fails in the same way but must add no line, as the comparison below expects
    // the text exactly once.
    userFoldersMake(blocked.c_str(), home.c_str(), (folder / "temp").c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "The user data folder \"" + (blocked / "YUB").string() + "\" cannot be made: Not a directory\n");
    runOpen("int h;\nchar t[16];\n", "", save);
    EXPECT_EQ(globalInt("h"), -1);
}

TEST_F(FileSlots, ExistenceAndWholeFiles) {
    writeData("empty.txt", "");
    writeData("five.txt", "12345");
    embed("pack/inside.txt", "packed bytes");
    std::filesystem::create_directories(folder / "data" / "dir");
    const std::string full = data("five.txt").string();
    // r[7] reads into an int and r[8] into a text of 4, both from a file of 5 bytes, to show that
    // the result does not depend on what fits.
    runOpen("int r[10];\nint n;\nchar t[4];\nchar big[32];\n", "",
            "    r[0] = fileExists(\"missing.txt\");\n    r[1] = fileExists(\"empty.txt\");\n"
            "    r[2] = fileExists(\"inside.txt\");\n    r[3] = fileExists(\"dir\");\n"
            "    r[4] = fullPathFileExist(\"" + full + "\");\n    r[5] = isAFile(\"" + full + "\");\n"
            "    r[6] = isAFile(\"missing.txt\");\n    r[7] = fileReadText(\"five.txt\", \"n\");\n"
            "    strcpy(t, \"abc\");\n    r[8] = fileReadText(\"five.txt\", \"t\");\n"
            "    r[9] = fileReadText(\"inside.txt\", \"big\");\n");
    const ScriptVariable& r = global("r");
    // fileExists answers with the size: 0 for the empty file, 12 for the embedded one, and -1 for
    // a missing file or a folder. A caller testing for more than 0 would miss empty files. isAFile
    // answers 1 or 0. fileReadText returns the file's full size even when the variable takes less.
    const int32_t expected[] = {-1, 0, 12, -1, 5, 1, 0, 5, 5, 12};
    for (int32_t k = 0; k < 10; ++k) EXPECT_EQ(r.intData[k], expected[k]) << "result " << k;
    // The length is given explicitly because the four characters fill the text and no zero follows
    // them.
    EXPECT_EQ(std::string(global("t").text, 4), "1234") << "cut to the text's capacity, no zero added";
    EXPECT_EQ(globalText("big"), "packed bytes");
    runOpen("int n;\n", "", "    n = fileReadText(\"nowhere.txt\", \"n\");\n");
    EXPECT_EQ(globalInt("n"), -1);
}

TEST_F(FileSlots, HandlesStayWithTheirFiles) {
    writeData("a.txt", "A");
    writeData("b.txt", "B");
    writeData("c.txt", "C");
    runOpen("int h[3];\nint again;\nchar x[8];\nchar y[8];\n", "",
            "    h[0] = fileOpen(\"a.txt\", READ);\n    h[1] = fileOpen(\"b.txt\", READ);\n"
            "    h[2] = fileOpen(\"c.txt\", READ);\n    fileClose(h[1]);\n    fileGetS(h[0], \"x\");\n"
            "    fileGetS(h[2], \"y\");\n    again = fileOpen(\"b.txt\", READ);\n");
    EXPECT_EQ(globalText("x"), "A");
    EXPECT_EQ(globalText("y"), "C");
    // The handle numbers the slot itself: after h[1] is closed, h[0] and h[2] still read their own
    // files. Nothing moves up to fill the gap.
    EXPECT_EQ(global("h").intData[1], 1);
    EXPECT_EQ(globalInt("again"), 3) << "the first free entry after the one given last";

    // Sixteen open: the seventeenth open gets none. After 40 open/close pairs, handles are still given.
    fileSlotsCloseAll();
    runOpen("int h[17];\nint k;\nint last;\n", "",
            "    for (k = 0; k < 17; k++)\n    {\n        h[k] = fileOpen(\"a.txt\", READ);\n    }\n"
            "    for (k = 0; k < 16; k++)\n    {\n        fileClose(h[k]);\n    }\n"
            "    for (k = 0; k < 40; k++)\n    {\n        last = fileOpen(\"a.txt\", READ);\n"
            "        fileClose(last);\n    }\n");
    const ScriptVariable& h = global("h");
    for (int32_t k = 0; k < 16; ++k) EXPECT_EQ(h.intData[k], k);
    // The refused open also leaves the numbering where it was, as the value of `last` below
    // depends on 15 being the last handle given.
    EXPECT_EQ(h.intData[16], -1);
    // The search goes on from the handle given last and wraps round. The first of the 40 opens
    // gets 0 and the k-th, counted from 0, gets (16 + k) % 16, so the last gets 55 % 16 = 7.
    EXPECT_EQ(globalInt("last"), (16 + 39) % 16);
}

TEST_F(FileSlots, HandlesNamingNoSlotAnswerMinusOne) {
    writeData("a.txt", "A");
    // The handle is closed before use, so its number lies in range but names no open slot. Two
    // state rows get 16 and -1 instead, the values just outside the table at either end.
    runOpen("int r[14];\nint h;\nint bad;\nchar t[8];\nint v;\n", "",
            "    h = fileOpen(\"a.txt\", READ);\n    fileClose(h);\n    bad = h;\n"
            "    r[0] = fileClose(bad);\n    r[1] = fileSeek(bad, 0);\n"
            "    r[2] = fileSize(bad);\n    r[3] = fileRead(bad, \"v\");\n    r[4] = fileWrite(bad, \"v\");\n"
            "    r[5] = fileGetS(bad, \"t\");\n    r[6] = fileScan(bad, \"t\");\n    r[7] = filePutS(bad, \"t\");\n"
            "    r[8] = blockRead(bad, \"t\", 1);\n    r[9] = blockWrite(bad, \"t\", 1);\n"
            "    r[10] = fileWriteMachineState(16);\n    r[11] = fileReadMachineState(-1);\n"
            "    r[12] = fileWriteMachineStateZlib(bad);\n    r[13] = fileReadMachineStateZlib(bad);\n");
    const ScriptVariable& r = global("r");
    for (int32_t k = 0; k < 14; ++k) EXPECT_EQ(r.intData[k], -1) << "row " << k;
}

TEST_F(FileSlots, SeekingAMemorySlotStaysInsideItsData) {
    embed("seek.txt", "abcdef");
    runOpen("int h;\nchar t[16];\nchar u[16];\nchar w[16];\n", "",
            "    h = fileOpen(\"seek.txt\", READ);\n    fileSeek(h, 4);\n    fileGetS(h, \"t\");\n"
            "    fileSeek(h, -50);\n    fileGetS(h, \"u\");\n    fileSeek(h, 50);\n    strcpy(w, \"kept\");\n"
            "    fileRead(h, \"w\");\n");
    // Offsets count from the start of the data and are held within it: 4 leaves "ef", -50 becomes
    // 0 and gives the whole text again, and 50 stops at the end.
    EXPECT_EQ(globalText("t"), "ef");
    EXPECT_EQ(globalText("u"), "abcdef");
    // A read at the end empties a text, unlike an int, which keeps its value.
    EXPECT_EQ(globalText("w"), "");
}

}  // namespace
