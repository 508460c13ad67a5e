/*
 * Script globals are saved to a state, changed or declared anew by a second program, and restored,
 * in the plain, zlib, exception-list and in-memory forms. A state is an int32 count followed by
 * one record per global: a 128-byte name field, an int32 kind, an int32 size and the data, or just
 * the name and -1 when there is nothing to store. Reading goes through the records in file order
 * and looks each one up by name and kind in the current program. The result is 0, 666 for a record
 * with no matching global, or -1 for a size that differs or data that cannot be read. The damage
 * tests change bytes at offsets worked out from this layout.
 */
#include "../file_slot_fixture.h"

#include "script/compile/name_lookups.h"
#include "script/current_function.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The state rows called straight from the test, in a program compiled with the globals given, so
// the globals a test names are the only ones saved.
class MachineState : public ScriptFiles {
protected:
    // The current function is set anew after each compile because it belongs to the program just
    // built. The ASSERT ends this helper alone; the calling test runs on.
    void program(const std::string& globals) {
        ASSERT_TRUE(compile(globals, "", ""));
        setCurrentFunction(mainProgram->openFn);
    }
    void TearDown() override {
        // Cleared before the base class takes down the program that the function belongs to.
        setCurrentFunction(nullptr);
        ScriptFiles::TearDown();
    }
    int32_t withSlot(const char* row, const std::string& name, int32_t rw) {
        // The name goes in twice, as a disk path and as the name looked up in the pack, so one
        // helper serves loose and embedded states.
        const int32_t h = fileSlotOpen(data(name).c_str(), name.c_str(), rw);
        EXPECT_GE(h, 0) << name;
        BuiltinArgs args;
        args.i(0, h);
        const int32_t result = callRuntimeInt(row, args);
        // Closed before returning, so that a state just saved can be read back from disk at once.
        fileSlotClose(h);
        return result;
    }
    int32_t save(const char* row, const std::string& name = "state.bin") {
        return withSlot(row, name, fileModeWrite());
    }
    int32_t restore(const char* row, const std::string& name = "state.bin") {
        return withSlot(row, name, fileModeRead());
    }
    static std::string int32s(std::initializer_list<int32_t> values) {
        std::string out;
        // Copies the ints in the machine's own byte order, the order in which the state rows store
        // them.
        for (int32_t v : values) out.append(reinterpret_cast<const char*>(&v), 4);
        return out;
    }
    static std::string nameField(const std::string& name) {
        // The field starts as 128 zeros and at most 127 are replaced by as many characters, so its
        // length holds and a closing zero remains.
        std::string field(128, '\0');
        field.replace(0, std::min<size_t>(name.size(), 127), name.substr(0, 127));
        return field;
    }
};

constexpr const char* PLAIN_WRITE = "int fileWriteMachineState(int file)";
constexpr const char* PLAIN_READ = "int fileReadMachineState(int file)";
constexpr const char* ZLIB_WRITE = "int fileWriteMachineStateZlib(int file)";
constexpr const char* ZLIB_READ = "int fileReadMachineStateZlib(int file)";
constexpr const char* EXCEPT_WRITE = "int fileWriteMachineStateExcept(int file,char *list,int size,int nb)";
constexpr const char* EXCEPT_READ = "int fileReadMachineStateExcept(int file,char *list,int size,int nb)";

TEST_F(MachineState, LayoutOfTheRecords) {
    program("");
    for (const char* row : {PLAIN_WRITE, ZLIB_WRITE}) {
        // With no globals the state is the count alone, 4 bytes of zero.
        EXPECT_EQ(save(row), 4) << row;
        EXPECT_EQ(readData("state.bin"), int32s({0})) << row;
    }
    TextBuffer list("", 8);
    BuiltinArgs args;
    args.i(0, fileSlotOpen(data("state.bin").c_str(), nullptr, fileModeWrite())).text(1, list.data(), 8).i(2, 8).i(3, 0);
    EXPECT_EQ(callRuntimeInt(EXCEPT_WRITE, args), 4);
    fileSlotsCloseAll();
    EXPECT_EQ(readData("state.bin"), int32s({0}));

    program("int score;\n");
    global("score").intValue = 7;
    // 4 for the count, 128 for the name, 4 each for kind and size, and 4 for the int: 144. The
    // bytes are compared with a stored file, so a change of layout fails even if writer and reader
    // still agree.
    EXPECT_EQ(save(PLAIN_WRITE), 144);
    EXPECT_EQ(readData("state.bin"), readPath(std::string(YUB_TEST_DATA) + "/builtins_runtime/score_state.bin"));

    // A text stores its whole storage; an empty array is an empty record; a name of 128
    // characters or more is cut to 127.
    const std::string longName(200, 'n');
    program("char t[32];\nint none[1];\nint " + longName + ";\n");
    std::strcpy(global("t").text, "ab");
    // The array is declared with one element and emptied by hand, to reach the record that has no
    // data.
    global("none").count = 0;
    // The sum follows the declarations: the count, the text's 136-byte head and its 32 bytes, the
    // empty array's name with -1 (132), and an int record (140), 444 in all. The substr offsets
    // below are the running totals 4, 140, 172 and 304.
    EXPECT_EQ(save(PLAIN_WRITE), 4 + 136 + 32 + 132 + 140);
    const std::string bytes = readData("state.bin");
    ASSERT_EQ(bytes.size(), 444u);
    EXPECT_EQ(bytes.substr(4, 128), nameField("t"));
    EXPECT_EQ(bytes.substr(132, 8), int32s({3, 32}));
    // The 30 zeros belong to the record: the size is the text's storage, not its length.
    EXPECT_EQ(bytes.substr(140, 32), std::string("ab") + std::string(30, '\0'));
    EXPECT_EQ(bytes.substr(172, 132), nameField("none") + int32s({-1}));
    EXPECT_EQ(bytes.substr(304, 128), nameField(longName));
}

TEST_F(MachineState, RestoreMatchesByNameAndKind) {
    // A global that vanished: 666, the others restored.
    program("int score;\nint gone;\nfloat speed;\n");
    global("score").intValue = 7;
    global("speed").floatValue = 1.5f;
    save(PLAIN_WRITE);
    program("int score;\nfloat speed;\n");
    EXPECT_EQ(restore(PLAIN_READ), 666);
    EXPECT_EQ(globalInt("score"), 7);
    EXPECT_EQ(globalFloat("speed"), 1.5f);

    // An array that grew from 4 to 8 elements: -1, the first 4 filled.
    program("int a[4];\n");
    for (int32_t k = 0; k < 4; ++k) global("a").intData[k] = k + 1;
    save(PLAIN_WRITE);
    program("int a[8];\n");
    // Filled with 9 beforehand, so elements the restore did not reach can be told from restored
    // ones.
    for (int32_t k = 0; k < 8; ++k) global("a").intData[k] = 9;
    EXPECT_EQ(restore(PLAIN_READ), -1);
    EXPECT_EQ(std::vector<int32_t>(global("a").intData, global("a").intData + 8),
              (std::vector<int32_t>{1, 2, 3, 4, 9, 9, 9, 9}));

    // The same name with another kind counts as unknown.
    program("int x;\n");
    global("x").intValue = 5;
    save(PLAIN_WRITE);
    program("float x;\n");
    global("x").floatValue = 0.25f;
    EXPECT_EQ(restore(PLAIN_READ), 666);
    EXPECT_EQ(globalFloat("x"), 0.25f);

    // The result is the last of -1 and 666 in record order.
    program("int a[2];\nint b;\n");
    save(PLAIN_WRITE);
    program("int a[3];\n");
    // The file holds a and then b. a has another size (-1), then b has no global (666), and the
    // later result stands.
    EXPECT_EQ(restore(PLAIN_READ), 666);
    program("int b;\nint a[3];\n");
    // Here a gives -1 and b is restored, and that success does not wipe out the -1. The new
    // declaration order, b before a, plays no part.
    EXPECT_EQ(restore(PLAIN_READ), -1);
}

TEST_F(MachineState, AStateInsideThePackRestoresIntsFloatsAndTexts) {
    program("int i;\nfloat f;\nchar t[8];\n");
    global("i").intValue = -3;
    global("f").floatValue = 4.5f;
    std::strcpy(global("t").text, "packed");
    save(PLAIN_WRITE);
    embed("saves/state.bin", readData("state.bin"));
    // The disk copy is emptied, so the values can come from the embedded state alone.
    writeData("state.bin", "");
    program("int i;\nfloat f;\nchar t[8];\n");
    EXPECT_EQ(restore(PLAIN_READ), 0);
    EXPECT_EQ(globalInt("i"), -3);
    EXPECT_EQ(globalFloat("f"), 4.5f);
    EXPECT_EQ(globalText("t"), "packed");
}

// Every kind through every form: saved, changed, restored.
TEST_F(MachineState, AllFormsRoundTripEveryKind) {
    // `char* u` has no storage of its own, which brings the record without data into every form.
    const std::string globals = "int i;\nfloat f;\nchar t[16];\nchar* u;\nint a[3];\nfloat b[2];\nvector v;\n";
    const auto fill = [this](int32_t seed) {
        global("i").intValue = seed;
        global("f").floatValue = float(seed) * 0.5f;
        std::snprintf(global("t").text, 16, "text %d", seed);
        for (int32_t k = 0; k < 3; ++k) global("a").intData[k] = seed * 10 + k;
        for (int32_t k = 0; k < 2; ++k) global("b").floatData[k] = float(seed) + 0.25f * float(k);
        for (int32_t k = 0; k < 3; ++k) global("v").floatData[k] = float(seed) * float(k + 1);
    };
    const auto expectFilled = [this](int32_t seed, const char* form) {
        EXPECT_EQ(globalInt("i"), seed) << form;
        EXPECT_EQ(globalFloat("f"), float(seed) * 0.5f) << form;
        EXPECT_EQ(globalText("t"), "text " + std::to_string(seed)) << form;
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(global("a").intData[k], seed * 10 + k) << form;
        for (int32_t k = 0; k < 2; ++k) EXPECT_EQ(global("b").floatData[k], float(seed) + 0.25f * float(k)) << form;
        for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(global("v").floatData[k], float(seed) * float(k + 1)) << form;
    };
    const struct {
        const char* write;
        const char* read;
    } forms[] = {{PLAIN_WRITE, PLAIN_READ}, {ZLIB_WRITE, ZLIB_READ}, {EXCEPT_WRITE, EXCEPT_READ}};
    for (const auto& form : forms) {
        program(globals);
        fill(7);
        // The list names no global, so the exception form leaves nothing out and has to match the
        // others. The plain and zlib rows declare the handle alone and have no use for the further
        // arguments.
        TextBuffer list("nothing", 16);
        BuiltinArgs args;
        args.i(0, fileSlotOpen(data("s.bin").c_str(), nullptr, fileModeWrite())).text(1, list.data(), 16).i(2, 16).i(3, 1);
        const int32_t size = callRuntimeInt(form.write, args);
        fileSlotsCloseAll();
        // All three forms must return this one sum, so the zlib form too counts the data at its
        // unpacked size. The 132 is u, with a name and -1.
        EXPECT_EQ(size, 4 + (136 + 4) * 2 + (136 + 16) + 132 + (136 + 12) + (136 + 8) + (136 + global("v").count))
            << form.write;
        // Other values go in before the restore; without this, a restore that did nothing would
        // pass.
        fill(2);
        // Replaces the handle alone; the list arguments set above stay in place.
        args.i(0, fileSlotOpen(data("s.bin").c_str(), nullptr, fileModeRead()));
        EXPECT_EQ(callRuntimeInt(form.read, args), 0) << form.read;
        fileSlotsCloseAll();
        expectFilled(7, form.read);
    }

    // The memory forms: the state text is a local of the running function, never a global.
    ASSERT_TRUE(compile(globals + "char g[8];\n", "", "    char s[4];\n"));
    setCurrentFunction(mainProgram->openFn);
    ScriptVariable* local = findLocalVariable(mainProgram->openFn, "s");
    ASSERT_NE(local, nullptr);
    fill(7);
    TextBuffer name("s", 2), globalName("g", 2);
    BuiltinArgs args;
    args.text(0, name.data(), name.size());
    const int32_t written = callRuntimeInt("int memWriteMachineStateZlib(char *_svar)", args);
    EXPECT_GT(written, 4);
    // The local was declared with 4 characters, so the row has to enlarge its storage to take the
    // state. The text pointer is therefore read from the variable again after the call.
    EXPECT_GE(local->count, written);
    fill(2);
    EXPECT_EQ(callRuntimeInt("int memReadMachineStateZlib(char *_svar)", args), 0);
    expectFilled(7, "memory");
    args.text(0, globalName.data(), globalName.size());
    // g is a global that exists, and it is refused in both directions because the name is looked
    // up among the running function's locals.
    EXPECT_EQ(callRuntimeInt("int memWriteMachineStateZlib(char *_svar)", args), -1);
    EXPECT_EQ(callRuntimeInt("int memReadMachineStateZlib(char *_svar)", args), -1);
    // A state text that is not one, or cut short: never read past it.
    std::memset(local->text, 0x7f, size_t(local->count));
    args.text(0, name.data(), name.size());
    EXPECT_EQ(callRuntimeInt("int memReadMachineStateZlib(char *_svar)", args), -1);
    std::memset(local->text, 0, size_t(local->count));
    // All zeros read as a state with no records: nothing to do, and no error.
    EXPECT_EQ(callRuntimeInt("int memReadMachineStateZlib(char *_svar)", args), 0);
}

TEST_F(MachineState, ExceptFormsLeaveListedGlobalsOut) {
    program("int keep;\nint skip;\nint other;\n");
    global("keep").intValue = 1;
    global("skip").intValue = 2;
    global("other").intValue = 3;
    TextBuffer list("", 32);
    std::strcpy(list.data(), "skip");
    // Names lie 16 bytes apart, the size passed to the row. The save below passes a number of 1,
    // so this second name is not used yet and `other` is saved.
    std::strcpy(list.data() + 16, "other");
    BuiltinArgs args;
    args.i(0, fileSlotOpen(data("s.bin").c_str(), nullptr, fileModeWrite())).text(1, list.data(), 32).i(2, 16).i(3, 1);
    // A listed global is not missing from the state: `skip` keeps a record of name and -1, 132
    // bytes instead of 140.
    EXPECT_EQ(callRuntimeInt(EXCEPT_WRITE, args), 4 + 140 + 132 + 140);
    fileSlotsCloseAll();
    // Saved with only `skip` listed; read back leaving `other` out.
    global("keep").intValue = global("skip").intValue = global("other").intValue = 0;
    std::memset(list.data(), 0, 32);
    std::strcpy(list.data(), "none");
    std::strcpy(list.data() + 16, "other");
    args.i(0, fileSlotOpen(data("s.bin").c_str(), nullptr, fileModeRead())).i(3, 2);
    EXPECT_EQ(callRuntimeInt(EXCEPT_READ, args), 0);
    fileSlotsCloseAll();
    EXPECT_EQ(globalInt("keep"), 1);
    // `skip` is not listed this time, but its record carries no data, so the 0 set above stays and
    // the result is still 0.
    EXPECT_EQ(globalInt("skip"), 0);
    EXPECT_EQ(globalInt("other"), 0);
    // Names whose element would lie past the list's storage are not listed.
    args.i(0, fileSlotOpen(data("s.bin").c_str(), nullptr, fileModeRead())).i(3, 40);
    EXPECT_EQ(callRuntimeInt(EXCEPT_READ, args), 0);
    fileSlotsCloseAll();
    EXPECT_EQ(globalInt("other"), 0);
}

// A three-record state, damaged: nothing is read past the data, and the values before the damage
// stay restored.
TEST_F(MachineState, DamagedStates) {
    program("int first;\nchar t[8];\nint a[2];\n");
    global("first").intValue = 11;
    std::strcpy(global("t").text, "seven");
    global("a").intData[0] = 21;
    global("a").intData[1] = 22;
    save(PLAIN_WRITE);
    const std::string good = readData("state.bin");
    // The records end at 144, 288 and 432, and the limits in the loop below rest on these numbers.
    ASSERT_EQ(good.size(), 4u + 140 + 144 + 144);
    const auto reset = [this] {
        global("first").intValue = 0;
        std::memset(global("t").text, 0, 8);
        global("a").intData[0] = global("a").intData[1] = 0;
    };
    // Runs through each length short of the full state, so a cut falls once on every byte of the
    // count, names, kinds, sizes and data.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        for (bool pack : {false, true}) {
            reset();
            // Without this the embedded state of the round before would be found ahead of the file
            // on disk.
            sceneClearEmbeddedFiles(mainScene.embeddedFiles);
            if (pack) {
                embed("state.bin", good.substr(0, cut));
            } else {
                writeData("state.bin", good.substr(0, cut));
            }
            EXPECT_EQ(restore(PLAIN_READ), -1) << "cut at " << cut;
            // A value counts as restored once its whole record is there: at a cut of 143 the int
            // lacks its last byte and stays 0, at 144 it is 11.
            EXPECT_EQ(globalInt("first"), cut >= 144 ? 11 : 0) << "cut at " << cut;
            EXPECT_EQ(globalText("t"), cut >= 288 ? "seven" : "") << "cut at " << cut;
        }
    }
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);

    std::string sizePastEnd = good;
    // The size field of t: its record starts at 144, and the name and kind take 132 more. No
    // further record can be located behind such a size, so a stays 0.
    sizePastEnd.replace(4 + 140 + 132, 4, int32s({1 << 30}));
    std::string hugeCount = good;
    // The three real records are still restored, and the -1 comes from the fourth, which has no
    // data. So a[0] is 21 in this case.
    hugeCount.replace(0, 4, int32s({INT32_MAX}));
    const struct {
        const char* name;
        std::string bytes;
        int32_t result;
        int32_t first;
    } cases[] = {
        {"a payload size past the end", sizePastEnd, -1, 11},
        {"a count of 2^31 - 1", hugeCount, -1, 11},
    };
    for (const auto& c : cases) {
        reset();
        writeData("state.bin", c.bytes);
        EXPECT_EQ(restore(PLAIN_READ), c.result) << c.name;
        EXPECT_EQ(globalInt("first"), c.first) << c.name;
        EXPECT_EQ(global("a").intData[0], c.name == std::string("a count of 2^31 - 1") ? 21 : 0) << c.name;
    }
}

TEST_F(MachineState, DamagedPackedStates) {
    program("int first;\nchar t[8];\nint last;\n");
    global("first").intValue = 5;
    std::strcpy(global("t").text, "packed");
    global("last").intValue = 6;
    save(ZLIB_WRITE);
    const std::string good = readData("state.bin");
    // The text's record: name, kind, size at 4 + 140 + 128, then the packed length and the stream.
    const size_t lengthAt = 4 + 140 + 136;
    int32_t packedLength = 0;
    std::memcpy(&packedLength, good.data() + lengthAt, 4);
    ASSERT_GT(packedLength, 0);
    std::string pastEnd = good;
    // The whole file's length, counted from the middle of the file, is bound to pass the end.
    pastEnd.replace(lengthAt, 4, int32s({int32_t(good.size())}));
    std::string notInflating = good;
    // Flips a byte past the stream's two-byte header, so the damage lies in the packed data.
    notInflating[lengthAt + 4 + 3] = char(~notInflating[lengthAt + 4 + 3]);
    std::string wrongSize = good;
    // The stream inflates to the 8 bytes of t, one more than this size announces.
    wrongSize.replace(lengthAt - 4, 4, int32s({7}));
    std::string hugeSize = good;
    hugeSize.replace(lengthAt - 4, 4, int32s({INT32_MAX}));
    const struct {
        const char* name;
        std::string bytes;
        int32_t result;
        const char* text;
        int32_t last;
    } cases[] = {
        {"a packed length past the end", pastEnd, -1, "", 0},
        {"a stream that does not inflate", notInflating, -1, "", 6},
        {"a stream that inflates to another size", wrongSize, -1, "", 6},
        {"an unpacked size no stream of that length reaches", hugeSize, -1, "", 6},
        {"the good state", good, 0, "packed", 6},
    };
    for (const auto& c : cases) {
        global("first").intValue = global("last").intValue = 0;
        std::memset(global("t").text, 0, 8);
        writeData("state.bin", c.bytes);
        EXPECT_EQ(restore(ZLIB_READ), c.result) << c.name;
        EXPECT_EQ(globalInt("first"), 5) << c.name;
        EXPECT_EQ(globalText("t"), c.text) << c.name;
        EXPECT_EQ(globalInt("last"), c.last) << c.name;
    }

    // A 200-byte name field: the record's name is cut at 127, so it matches no global.
    std::string longName = int32s({1}) + std::string(200, 'x');
    writeData("state.bin", longName);
    // After 128 bytes of name the remaining x's are read as kind and size, 0x78787878 each. The
    // size passes the end of the data, so the result is -1 and not the 666 of an unknown name.
    EXPECT_EQ(restore(PLAIN_READ), -1);
}

// A text without a recorded size takes the record's size; one with a size keeps it.
TEST_F(MachineState, RestoredTextsKeepTheirSize) {
    program("char t[8];\nchar u[4];\n");
    std::strcpy(global("t").text, "1234567");
    std::strcpy(global("u").text, "abc");
    save(PLAIN_WRITE);
    // t shrinks from 8 characters to 4, and u changes from a text with storage to one without. The
    // kind is the same, so both records find their globals.
    program("char t[4];\nchar* u;\n");
    std::strcpy(global("t").text, "xyz");
    // The -1 comes from t, whose record holds 8 bytes for a text of 4. u is restored all the same.
    EXPECT_EQ(restore(PLAIN_READ), -1);
    EXPECT_EQ(global("t").count, 4);
    // The four characters fill t with no closing zero, so the comparison gives the length.
    EXPECT_EQ(std::string(global("t").text, 4), "1234");
    ASSERT_NE(global("u").text, nullptr);
    // The record's size is u's old storage of 4, with room for "abc" and its zero.
    EXPECT_EQ(global("u").count, 4);
    EXPECT_EQ(globalText("u"), "abc");
}

}  // namespace
