/*
 * Writes scene packs to memory or to a file, reads their project blocks back, and checks either
 * the values or the message of a refusal. helloRecord() supplies the content, packBytes() turns a
 * record into bytes and readBytes() parses them. The refusal tests cut or patch those bytes at
 * computed offsets, so they depend on the block order: header, scene text, image, script text,
 * script values, remaining script texts. Messages are compared by fragment, including the quoted
 * file name.
 */
#include "scene/pack/scene_pack_header.h"
#include "scene/pack/scene_pack_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Fills the scene text, the image, two of the script texts, the script values and an embedded
// file. The values are numbered from 100, so a shift by one index would show up in the round trip.
ScenePackRecord helloRecord() {
    ScenePackRecord r = scenePackProgramRecord("int n;\nint LOOP() { n++; }\n");
    r.project.sceneText = "scene";
    r.project.image = {0x89, 'P', 'N', 'G', 1, 2, 3};
    r.project.scriptTexts[2] = "third";
    for (int i = 0; i < SCENE_SCRIPT_VALUE_COUNT; ++i) r.project.scriptValues[i] = 100 + i;
    r.embeddedFiles.push_back({"dir/inc.h", {'x', '\n'}});
    return r;
}

ScenePackSaveOptions programOptions() {
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    return options;
}

// EXPECT_TRUE is used because the ASSERT macros only work in functions returning void. After a
// failed write the test carries on with whatever bytes there are.
std::vector<uint8_t> packBytes(const ScenePackRecord& record) {
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(scenePackRecordBytes(record, programOptions(), &bytes, &error)) << error;
    return bytes;
}

// The name "t.yub" stands in for a path; the refusal tests look for it in quotes in the error.
bool readBytes(const std::vector<uint8_t>& bytes, ScenePackProjectBlocks* out, std::string* error) {
    return scenePackReadProjectBlocksMemory(bytes.data(), bytes.size(), "t.yub", out, error);
}

// memcpy is used because the offsets need not be aligned for an int. The four bytes have to lie
// within the vector, as nothing checks at.
void putInt(std::vector<uint8_t>& bytes, size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

}  // namespace

TEST(ScenePackHeader, ProgramHeaderCarriesTheWriterValues) {
    const ScenePackHeader h = scenePackRefreshHeader(helloRecord(), programOptions());
    EXPECT_STREQ(h.headerTag, "YUB");
    EXPECT_EQ(std::strncmp(h.banner, "File YUB", 8), 0);
    EXPECT_NE(std::strstr(h.banner, "\r\nversion 6.2\r\n"), nullptr);
    EXPECT_EQ(h.scriptTextsVersion, 5);
    // helloRecord() has a scene text and an image, so both flags have to be set.
    EXPECT_EQ(h.hasSceneText, 1);
    EXPECT_EQ(h.hasImage, 1);
    EXPECT_EQ(h.embeddedFilesVersion, 2);
    EXPECT_EQ(h.settingsVersion, 3);
    EXPECT_EQ(h.sunVersion, 3);
    EXPECT_EQ(h.filterMode, 2);
    EXPECT_EQ(h.objectLinksVersion, 2);
    EXPECT_EQ(h.addedFlagTable, 3);
    EXPECT_EQ(h.worldRecords, 0);
    EXPECT_EQ(h.animationVersion, 0);
}

TEST(ScenePackHeader, HeaderBytesSitAtTheirFileOffsets) {
    ScenePackHeader h{};
    // Two different bytes, so that the byte order is visible: the low byte 0x03 has to come first,
    // at 292. The other fields get distinct values too, which exposes swapped offsets.
    h.settingsVersion = 0x0403;
    h.lightingLevel = 2;
    h.scriptTextsVersion = 5;
    h.textureSettings = 0x21;
    uint8_t bytes[SCENE_PACK_HEADER_SIZE];
    scenePackWriteHeader(h, bytes);
    EXPECT_EQ(bytes[292], 0x03);
    EXPECT_EQ(bytes[293], 0x04);
    EXPECT_EQ(bytes[338], 5);
    EXPECT_EQ(bytes[354], 2);
    EXPECT_EQ(bytes[358], 0x21);
    ScenePackHeader back{};
    ASSERT_TRUE(scenePackParseHeader(bytes, sizeof(bytes), &back));
    // Compares the whole structure, so a field that is written but not read back, or lands in the
    // wrong place, fails here as well.
    EXPECT_EQ(std::memcmp(&back, &h, sizeof(h)), 0);
    EXPECT_FALSE(scenePackParseHeader(bytes, SCENE_PACK_HEADER_SIZE - 1, &back));
}

TEST(ScenePackHeader, ProgramRoundTrip) {
    const ScenePackRecord record = helloRecord();
    const ScenePackProjectBlocks& want = record.project;
    ScenePackProjectBlocks blocks;
    std::string error;
    ASSERT_TRUE(readBytes(packBytes(record), &blocks, &error)) << error;
    EXPECT_EQ(blocks.sceneText, want.sceneText);
    EXPECT_EQ(blocks.image, want.image);
    for (int i = 0; i < SCENE_SCRIPT_TEXT_COUNT; ++i) EXPECT_EQ(blocks.scriptTexts[i], want.scriptTexts[i]) << i;
    EXPECT_EQ(blocks.scriptValues[15], 115);
}

TEST(ScenePackHeader, ScriptOnlyPackAndLargeScript) {
    // 3145728 characters, well below the limit of 16777216 that the corrupt length test steps
    // over.
    const ScenePackRecord record = scenePackProgramRecord(std::string(3 * 1024 * 1024, 'a'));  // beyond any fixed buffer
    ScenePackProjectBlocks blocks;
    std::string error;
    ASSERT_TRUE(readBytes(packBytes(record), &blocks, &error)) << error;
    EXPECT_EQ(blocks.scriptTexts[0].size(), record.project.scriptTexts[0].size());
    EXPECT_TRUE(blocks.sceneText.empty());
    EXPECT_TRUE(blocks.image.empty());
}

TEST(ScenePackHeader, FilesThatAreNoPackOrHoldNothingAreRefused) {
    std::vector<uint8_t> tagged(SCENE_PACK_HEADER_SIZE, 0);
    // Copies the terminator too, so the buffer holds a complete tag followed by nothing but zeros.
    std::memcpy(tagged.data(), "YUB", 4);
    std::vector<uint8_t> zip(SCENE_PACK_HEADER_SIZE + 100, 0);
    std::memcpy(zip.data(), "PK\3\4", 4);
    // The tag is judged first: an empty file is reported as no pack and not as truncated. The
    // tagged header gets past that point and is refused because it announces neither a script text
    // nor a scene.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect;
    } cases[] = {
        {"empty", {}, "is not a scene pack"},
        {"zeros", std::vector<uint8_t>(SCENE_PACK_HEADER_SIZE + 64, 0), "is not a scene pack"},
        {"zip", zip, "is not a scene pack"},
        {"header only", tagged, "holds no script text and no scene"},
    };
    for (const auto& c : cases) {
        ScenePackProjectBlocks blocks;
        std::string error;
        EXPECT_FALSE(readBytes(c.bytes, &blocks, &error)) << c.name;
        EXPECT_NE(error.find(std::string("\"t.yub\" ") + c.expect), std::string::npos) << c.name << ": " << error;
    }
    // A scene alone is something to show.
    ScenePackRecord record = scenePackProgramRecord("");
    record.project.sceneText = "scene";
    ScenePackProjectBlocks blocks;
    std::string error;
    EXPECT_TRUE(readBytes(packBytes(record), &blocks, &error)) << error;
}

TEST(ScenePackHeader, EveryTruncationIsRefusedWithAMessage) {
    // In the sum below, 28 is the 27 characters of the LOOP text plus terminator, and 64 is
    // sixteen 4-byte values. The closing 4 + 10 + 4 are the three other texts: an empty one is
    // just its length, and "third" takes 4 + 6.
    const std::vector<uint8_t> full = packBytes(helloRecord());
    // Header, scene text, image (length and bytes), then the script text, values and three texts.
    const size_t projectEnd = SCENE_PACK_HEADER_SIZE + SCENE_TEXT_SIZE + 4 + 7 + 4 + 28 + 64 + 4 + 10 + 4;
    for (size_t size : {size_t(10), size_t(359), size_t(360), size_t(4455), size_t(4460), size_t(4463),
                        projectEnd - 1}) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + std::min(size, full.size()));
        ScenePackProjectBlocks blocks;
        std::string error;
        EXPECT_FALSE(readBytes(cut, &blocks, &error)) << size;
        EXPECT_NE(error.find("\"t.yub\" is truncated"), std::string::npos) << size << ": " << error;
    }
    // Cut exactly behind the last script text. The embedded file that follows is lost, yet the
    // project blocks still read, as they need nothing beyond this point.
    std::vector<uint8_t> cut(full.begin(), full.begin() + projectEnd);
    ScenePackProjectBlocks blocks;
    std::string error;
    EXPECT_TRUE(readBytes(cut, &blocks, &error)) << error;
}

TEST(ScenePackHeader, CorruptLengthsAndVariantsAreRefused) {
    ScenePackRecord record = scenePackProgramRecord("x");
    record.project.image = {1, 2, 3};
    const std::vector<uint8_t> good = packBytes(record);
    // Without a scene text the image length comes directly after the header. The script text
    // length then follows the 4 bytes of that length and the 3 image bytes, hence + 4 + 3 in the
    // table.
    const size_t imageLength = SCENE_PACK_HEADER_SIZE;  // no scene text
    struct Case {
        size_t at;
        int32_t value;
        const char* expect;
    } cases[] = {
        {imageLength, -1, "corrupt"},
        {imageLength, 100000, "truncated"},
        {imageLength, SCENE_IMAGE_LIMIT + 1, "refused: the project image announces 67108865 bytes"},
        {imageLength, 0x7fffffff, "refused"},
        {imageLength + 4 + 3, -5, "corrupt"},
        {imageLength + 4 + 3, 100000, "truncated"},
        {imageLength + 4 + 3, SCENE_SCRIPT_TEXT_LIMIT + 1, "refused: the script texts announces 16777217 bytes"},
    };
    // Three outcomes depend on the value: a negative length is corrupt, one above the limit is
    // refused, and one within the limit but longer than the file is truncated. The limit has to be
    // tested before the remaining size, or 67108865 would be reported as truncated.
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        putInt(bytes, c.at, c.value);
        ScenePackProjectBlocks blocks;
        std::string error;
        EXPECT_FALSE(readBytes(bytes, &blocks, &error)) << c.at << " " << c.value;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    std::vector<uint8_t> bytes = good;
    // Byte 338 holds scriptTextsVersion, as the offset test above shows.
    bytes[338] = 9;
    ScenePackProjectBlocks blocks;
    std::string error;
    EXPECT_FALSE(readBytes(bytes, &blocks, &error));
    EXPECT_NE(error.find("unknown variant 9"), std::string::npos) << error;
}

TEST(ScenePackHeader, OldScriptVariantsReadTheirFixedBlocks) {
    for (uint8_t variant : {uint8_t(1), uint8_t(2), uint8_t(3), uint8_t(4)}) {
        ScenePackHeader h{};
        // The header starts zeroed, and without the tag the reader would refuse it before looking
        // at the variant.
        std::memcpy(h.headerTag, SCENE_PACK_TAG, sizeof(SCENE_PACK_TAG));
        h.scriptTextsVersion = variant;
        uint8_t header[SCENE_PACK_HEADER_SIZE];
        scenePackWriteHeader(h, header);
        std::vector<uint8_t> bytes(header, header + sizeof(header));
        // Variant 1 has a fixed text of 8192 bytes, variants 2 and 3 one of 131072, and variant 4
        // a length followed by that many bytes, here 4 for "abc" with its terminator. Variants 3
        // and 4 add 64 bytes of script values.
        const size_t textBytes = variant == 1 ? 8192 : variant == 4 ? 4 + 4 : 131072;
        std::vector<uint8_t> block(textBytes + (variant >= 3 ? 64 : 0), 0);
        if (variant == 4) {
            int32_t n = 4;
            std::memcpy(block.data(), &n, 4);
            std::memcpy(block.data() + 4, "abc", 4);
        } else {
            std::memcpy(block.data(), "abc", 4);
        }
        // Sets only the lowest byte of the first value; the other three are zero, so it reads as
        // 7.
        if (variant >= 3) block[textBytes] = 7;  // first script value
        bytes.insert(bytes.end(), block.begin(), block.end());
        ScenePackProjectBlocks blocks;
        std::string error;
        ASSERT_TRUE(readBytes(bytes, &blocks, &error)) << int(variant) << error;
        EXPECT_EQ(blocks.scriptTexts[0], "abc");
        EXPECT_EQ(blocks.scriptValues[0], variant >= 3 ? 7 : 0);
        // One byte less has to be refused, which shows that the block was sized exactly and is
        // read to its end.
        bytes.pop_back();
        EXPECT_FALSE(readBytes(bytes, &blocks, &error)) << int(variant);
    }
}

TEST(ScenePackHeader, FileReaderNamesThePath) {
    // The process id in the name keeps test runs in parallel from using the same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("pack_test_" + std::to_string(::getpid()) + ".yub");
    std::string error;
    ScenePackProjectBlocks blocks;
    EXPECT_FALSE(scenePackReadProjectBlocks(path.c_str(), &blocks, &error));
    EXPECT_NE(error.find("cannot be opened"), std::string::npos);
    ASSERT_TRUE(scenePackWriteRecord(helloRecord(), path.c_str(), programOptions(), &error)) << error;
    ASSERT_TRUE(scenePackReadProjectBlocks(path.c_str(), &blocks, &error)) << error;
    EXPECT_EQ(blocks.scriptTexts[0], helloRecord().project.scriptTexts[0]);
    std::filesystem::resize_file(path, 500);
    EXPECT_FALSE(scenePackReadProjectBlocks(path.c_str(), &blocks, &error));
    EXPECT_NE(error.find(path.string() + "\" is truncated"), std::string::npos) << error;
    // The regular file has to go first, because mkfifo fails on a path that already exists.
    std::filesystem::remove(path);

    // Only regular files are opened: a FIFO would block the open for ever.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Both paths exist, one as a FIFO and one as a directory, so the refusal has to come from the
    // file type and not from a failed lookup.
    for (const std::filesystem::path& other : {path, std::filesystem::temp_directory_path()}) {
        EXPECT_FALSE(scenePackReadProjectBlocks(other.c_str(), &blocks, &error));
        EXPECT_NE(error.find(other.string() + "\" is not a regular file"), std::string::npos) << error;
    }
    std::filesystem::remove(path);
}
