/*
 * Feeds scene packs to the parser and checks the record it fills, or the refusal it reports. The
 * packs are laid out by hand through PackBytes: small builders return the bytes of one object or
 * entry, and larger ones frame those as blocks behind a header whose fields announce them. A test
 * may patch header fields or body bytes afterwards to damage a pack in one place. The accepted
 * cases mostly compare parsedEnd with the pack's size, which catches a field read at the wrong
 * width even when its value is not checked. The refused cases look for the block's number in the
 * error text. The last tests set or clear the YUB_PACK_MEMORY_MB environment variable, which is
 * shared by the whole process, and so clear it again at their end.
 */
#include "scene/pack/scene_pack_parse.h"
#include "scene/bones/bone_section.h"
#include "../bone_fixtures.h"
#include "scene/pack/scene_pack_writer.h"

#include "foundation/packing/packed_section.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

// Builds packs byte by byte from the format's tables, apart from the parser.
struct PackBytes {
    // A zeroed header announces no blocks, so a test sets just the fields of the blocks it
    // appends. Builders that return a bare body call out.clear() first; without that, 360 zero
    // bytes would precede their content.
    std::vector<uint8_t> out = std::vector<uint8_t>(SCENE_PACK_HEADER_SIZE, 0);
    // Copies four bytes: the three letters and the string's terminating NUL.
    PackBytes() { std::memcpy(out.data(), "YUB", 4); }

    // The header setters overwrite bytes in place at an offset from the start of the file, so they
    // may be called after the body has been appended. They must not be used once out has been
    // cleared, since the offset would then lie outside the vector.
    void headerByte(size_t at, uint8_t v) { out[at] = v; }
    void headerInt16(size_t at, int16_t v) { std::memcpy(out.data() + at, &v, 2); }
    void headerInt32(size_t at, int32_t v) { std::memcpy(out.data() + at, &v, 4); }

    // The argument's type decides how many bytes are stored, in the machine's own byte order and
    // without alignment padding. This is why callers cast: put(int32_t(1)) adds four bytes and
    // put(uint8_t(1)) adds one. A bare double literal would add eight and shift everything behind
    // it.
    template <class T>
    void put(T v) {
        const size_t at = out.size();
        out.resize(at + sizeof(T));
        std::memcpy(out.data() + at, &v, sizeof(T));
    }
    void bytes(const void* p, size_t n) { out.insert(out.end(), (const uint8_t*)p, (const uint8_t*)p + n); }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
    // Stores four bytes, so a three-letter tag brings its NUL along. "ANM" becomes 41 4e 4d 00,
    // which the damaged-block table below writes as the little-endian integer 0x4d4e41.
    void tag(const char* t) { bytes(t, 4); }
    void floats(std::initializer_list<float> values) {
        for (float v : values) put(v);
    }
    // A section: raw (both sizes the raw size) or zlib without its 2-byte stream header.
    void section(const std::vector<uint8_t>& raw, bool compressed) {
        // Both forms begin with two 32-bit sizes, stored then raw. Whether the reader treats the
        // section as raw comes from header byte 350, so a caller's `compressed` must agree with
        // the value it puts there: 0 for zlib, 1 for raw.
        if (!compressed) {
            put(uint32_t(raw.size()));
            put(uint32_t(raw.size()));
            bytes(raw.data(), raw.size());
            return;
        }
        auto packed = packZlibFast(raw.data(), raw.size());
        put(packed->storedSize);
        put(packed->rawSize);
        bytes(packed->data.data(), packed->storedSize);
    }
};

// The name passed here is what the refusal texts are expected to contain;
// DamagedBlocksAreRefusedNamingTheirBlock searches for it.
bool parse(const std::vector<uint8_t>& bytes, ScenePackRecord* out, std::string* error) {
    return scenePackParseMemory(bytes.data(), bytes.size(), "t.yub", out, error);
}

// Animation content with 2 keys, one world row and one added row, in the layout of `variant`.
std::vector<uint8_t> animationContent(int variant) {
    PackBytes b;
    b.out.clear();
    // The fourth value is the index of the last key, not a count: 1 means two keys, which is why
    // the key loops below run twice.
    for (int32_t v : {1, 0, 3, 1, 12}) b.put(v);  // has, current, loop, last key 1, speed
    // Variant 8 has 8192 cut flags and the older ones 2048. Flag 1 is set so that a test can tell
    // the table was read from its first byte.
    std::vector<uint8_t> cuts(variant == 8 ? 8192 : 2048, 0);
    cuts[1] = 1;
    b.bytes(cuts.data(), cuts.size());
    // Up to variant 6 a tag separates the flags from the row counts; in variant 8 the counts
    // follow directly.
    if (variant <= 6) b.tag("XXX");
    b.put(int32_t(1));
    b.put(int32_t(1));
    // Settings 1 to 9 are stored first and setting 0 comes after them. The reader has to rotate
    // them into place: settings[9] reads 9 and settings[0] reads 0.5.
    for (int i = 1; i <= 9; ++i) b.put(float(i));
    b.put(0.5f);  // setting 0
    // Ten floats per camera key, valued 100 * k + i, so a position in the flat array can be
    // checked by its value: index 19 is key 1, item 9, and holds 109.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 10; ++i) b.put(float(100 * k + i));
    b.floats({1, 2, 3, 4, 5, 6});  // world base
    // A world key is six floats and, depending on the variant, one more value: nothing in variant
    // 3, an integer 7 in 4 and 5, a float 7.5 from 6 on. The reader is expected to give seven
    // floats per key in every case, with 0 where nothing was stored.
    for (int k = 0; k < 2; ++k) {
        b.floats({10.f + k, 11, 12, 13, 14, 15});
        if (variant >= 6) b.put(7.5f);
        else if (variant >= 4) b.put(int32_t(7));
    }
    b.floats({-1, -2, -3, -4, -5, -6});  // added base
    // An added-object key has ten floats, the last of them 0.5, followed by its extra value. That
    // value appears one variant later than the world rows' one: absent up to variant 4, an integer
    // 8 in 5, a float 8.5 from 6 on. The record keeps eleven floats per key.
    for (int k = 0; k < 2; ++k) {
        b.floats({20.f + k, 21, 22, 23, 24, 25, 0, 0, 0.5f, 0.5f});
        if (variant >= 6) b.put(8.5f);
        else if (variant >= 5) b.put(int32_t(8));
    }
    return b.out;
}

// A pack with every block 4 to 9 present, in their current written forms.
PackBytes fullPack(bool compressed) {
    PackBytes p;
    // The variant fields of blocks 4 to 9, in file order: 348 the flag table, 351 the links, 337
    // the animation, 292 the settings (16 bits wide), 330 the sun, 329 the plants. The bodies
    // below must follow in block order, because the reader walks through the file from front to
    // back.
    p.headerByte(348, 2);
    p.headerByte(351, 2);
    p.headerByte(337, 8);
    p.headerInt16(292, 3);
    p.headerByte(330, 3);
    p.headerByte(329, 3);
    p.headerByte(350, compressed ? 0 : 1);
    std::vector<uint8_t> flags(8192, 0);
    flags[7] = 1;
    p.bytes(flags.data(), flags.size());
    p.put(int32_t(1));  // one link record
    // The owner is the low half of the word: 0x00050003 must read as 3.
    p.put(int32_t(0x00050003));
    // The number of targets, then the kind, then the targets themselves. Two targets need the six
    // floats below, three for each.
    p.put(int16_t(2));
    p.put(int16_t(1));
    p.put(int16_t(4));
    p.put(int16_t(9));
    p.zeros(4);
    p.floats({1, 2, 3, 4, 5, 6});
    p.tag("ANM");
    p.section(animationContent(8), compressed);
    for (int32_t v : {1, 2, 3, 4, 5}) p.put(v);
    // A byte stands in front of each of the next four values. Here it is 0 or 1 and the values are
    // taken; OldSettingsAndSunFillTheirDefaults writes 0xFF in the same places and expects them to
    // be reported as absent.
    p.put(uint8_t(0));
    p.put(int32_t(-7));
    p.put(uint8_t(0));
    p.put(int32_t(9));
    p.put(uint8_t(0));
    p.put(0.5f);  // a zoom below 1 reads 5
    p.put(uint8_t(1));
    p.put(int32_t(44));
    p.put(int32_t(6));
    p.floats({1, 2, 3, 4});
    p.zeros(4);
    for (int32_t v : {15, 15, 15, 15, 77, 30, 40}) p.put(v);
    // The long form of the sun: 22 floats against the 15 of variant 1. The additional seven are
    // the second colour, 0.5 to 0.8, after the first one, and the vector 3, 4, 5 at the end.
    p.floats({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 1, 1, 0.9f, 0, 0, 0, 0, 0, 0, -1, 0, 3, 4, 5});
    PackBytes plants;
    plants.out.clear();
    plants.put(int32_t(1));
    plants.put(int32_t(6));
    for (int i = 1; i <= 9; ++i) plants.put(float(i));
    plants.put(-3.9f);  // parameter 10, truncated toward zero
    for (int i = 11; i <= 17; ++i) plants.put(float(i));
    // Ten integers read as two groups of five: the value 9, stored last, must arrive in blockB[4].
    for (int i = 0; i < 10; ++i) plants.put(int32_t(i));
    plants.floats({7, 8, 9});
    plants.put(int32_t(99));
    p.section(plants.out, compressed);
    return p;
}

}  // namespace

// With no variant set, the parser should stop right behind the 360-byte header and leave each list
// empty, without calling the missing blocks an error.
TEST(ScenePackParse, EmptyHeaderIsAnEmptyScene) {
    PackBytes p;
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_FALSE(r.hasAnimation || r.hasSettings || r.hasSun);
    EXPECT_TRUE(r.links.empty() && r.plants.empty() && r.worldObjectLocked.empty());
    EXPECT_EQ(r.parsedEnd, 360u);
}

namespace {

// A program pack as make_pack writes it.
std::vector<uint8_t> programPack(const char* embeddedName, std::vector<uint8_t> embedded) {
    // Unlike PackBytes, this goes through the real writer, so the tests that use it check that
    // writer and parser agree on the layout.
    ScenePackRecord record = scenePackProgramRecord("int LOOP() {}");
    record.embeddedFiles.push_back({embeddedName, std::move(embedded)});
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::vector<uint8_t> bytes;
    std::string error;
    // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in a
    // function that returns one.
    EXPECT_TRUE(scenePackRecordBytes(record, options, &bytes, &error)) << error;
    return bytes;
}

}  // namespace

TEST(ScenePackParse, ProgramPackReadsItsSettingsAndSun) {
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(programPack("inc.h", {'x'}), &r, &error)) << error;
    EXPECT_EQ(r.project.scriptTexts[0], "int LOOP() {}");
    EXPECT_TRUE(r.links.empty());
    EXPECT_FLOAT_EQ(r.settings.cameraZoom, 15.0f);
    EXPECT_TRUE(r.settings.hasStoredSettingB);
    EXPECT_EQ(r.settings.visibilityLevels[3], 15);
    EXPECT_FLOAT_EQ(r.sun.sunDirection[1], -1.0f);
    EXPECT_FLOAT_EQ(r.sun.multiVector[1], 10.0f);
}

TEST(ScenePackParse, FullPackRawAndCompressedGiveTheSameRecord) {
    // The two passes differ in how the sections are stored, so any difference in the results would
    // come from unpacking and not from the fields.
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const PackBytes p = fullPack(compressed);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        ASSERT_EQ(r.worldObjectLocked.size(), 8192u);
        EXPECT_EQ(r.worldObjectLocked[7], 1);
        ASSERT_EQ(r.links.size(), 1u);
        EXPECT_EQ(r.links[0].owner, 3);  // the high 16 bits are ignored
        EXPECT_EQ(r.links[0].kind, 1);
        EXPECT_EQ(r.links[0].targets, (std::vector<int16_t>{4, 9}));
        EXPECT_EQ(r.links[0].points, (std::vector<float>{1, 2, 3, 4, 5, 6}));
        const PackAnimation& a = r.animation;
        EXPECT_EQ(a.keyCount, 1);
        EXPECT_EQ(a.playSpeed, 12);
        EXPECT_EQ(a.cutFlags.size(), 8192u);
        EXPECT_EQ(a.cutFlags[1], 1);
        EXPECT_FLOAT_EQ(a.settings[0], 0.5f);
        EXPECT_FLOAT_EQ(a.settings[9], 9.0f);
        EXPECT_FLOAT_EQ(a.cameraKeys[19], 109.0f);
        ASSERT_EQ(a.world.size(), 1u);
        // Two rows of seven floats back to back: six stored floats and the extra value for key 0,
        // then the same for key 1, whose first float is 11 instead of 10.
        EXPECT_EQ(a.world[0].keys, (std::vector<float>{10, 11, 12, 13, 14, 15, 7.5f, 11, 11, 12, 13, 14, 15, 7.5f}));
        ASSERT_EQ(a.added.size(), 1u);
        EXPECT_FLOAT_EQ(a.added[0].base[5], -6.0f);
        EXPECT_FLOAT_EQ(a.added[0].keys[11], 21.0f);
        EXPECT_FLOAT_EQ(a.added[0].keys[21], 8.5f);
        const PackSettings& s = r.settings;
        EXPECT_EQ(s.modelSettingC, 5);
        EXPECT_EQ(s.cameraX, -7);
        EXPECT_FLOAT_EQ(s.cameraZoom, 5.0f);
        EXPECT_EQ(s.storedSettingB, 44);
        EXPECT_EQ(s.sceneId, 77);
        EXPECT_EQ(s.targetCodeB, 40);
        EXPECT_FALSE(s.plantsFlag);
        EXPECT_FLOAT_EQ(r.sun.sceneColour2[3], 0.8f);
        EXPECT_FLOAT_EQ(r.sun.multiVector[2], 5.0f);
        ASSERT_EQ(r.plants.size(), 1u);
        EXPECT_EQ(r.plants[0].parameter10, -3);
        EXPECT_EQ(r.plants[0].blockB[4], 9);
        EXPECT_EQ(r.plants[0].buildValue, 99);
    }
}

TEST(ScenePackParse, OlderAnimationVariantsFillTheRowWidth) {
    struct Case {
        int variant;
        float worldValue, addedValue, orientationW;
    };
    // The expected numbers are what each variant stores, or 0 where it stores nothing. Variant 4
    // shows the difference: its world rows carry the 7, its added rows have no value yet. The
    // orientation's 0.5 must stay at index 9 whatever follows it.
    for (const Case& c : {Case{3, 0, 0, 0.5f}, Case{4, 7, 0, 0.5f}, Case{5, 7, 8, 0.5f}, Case{6, 7.5f, 8.5f, 0.5f}}) {
        SCOPED_TRACE(c.variant);
        PackBytes p;
        p.headerByte(337, uint8_t(c.variant));
        // These older variants are not wrapped in a section: the content lies bare between two
        // tags, with no sizes and no compression.
        p.tag("ANM");
        const std::vector<uint8_t> content = animationContent(c.variant);
        p.bytes(content.data(), content.size());
        p.tag("END");
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        // Both rows are indexed in key 1, past the end of key 0, so a wrong row width shows up.
        // World: 1 * 7 + 6 = 13. Added: 1 * 11 + 10 = 21.
        EXPECT_FLOAT_EQ(r.animation.world[0].keys[13], c.worldValue);
        EXPECT_FLOAT_EQ(r.animation.added[0].keys[9], c.orientationW);
        EXPECT_FLOAT_EQ(r.animation.added[0].keys[21], c.addedValue);
    }
}

TEST(ScenePackParse, OldSettingsAndSunFillTheirDefaults) {
    PackBytes p;
    p.headerInt16(292, 1);
    p.headerByte(330, 1);
    // Variant 1 stores one value, 3, where the record has a list of levels, and the reader must
    // spread it: level 2 is checked below and reads 3 as well.
    for (int32_t v : {3, 0, 0, 0, 0}) p.put(v);
    for (int i = 0; i < 4; ++i) {
        // 0xFF marks the value as absent, yet its four bytes are still in the file. The reader
        // must step over them, or everything behind would be read from the wrong place.
        p.put(uint8_t(0xFF));
        p.put(int32_t(5));
    }
    // Just the low byte becomes the script level: 0x1234 gives 0x34.
    p.put(int32_t(0x1234));
    p.zeros(20);
    // Variant 1 has neither the second colour nor the closing vector. The second colour is then
    // expected to repeat the first (component 2 is 0.3), and the vector to hold its default, 10 in
    // the middle.
    p.floats({0.1f, 0.2f, 0.3f, 0.4f, 1, 1, 1, 0, 0, 0, 0, 0, 0, -1, 0});
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_FALSE(r.settings.hasCameraX || r.settings.hasCameraZoom || r.settings.hasStoredSettingB);
    EXPECT_FLOAT_EQ(r.settings.modelSettingALevels[2], 3.0f);
    EXPECT_EQ(r.settings.scriptSettingLevels[3], 0x34);
    EXPECT_FALSE(r.settings.hasTargetCodes);
    EXPECT_FLOAT_EQ(r.sun.sceneColour2[2], 0.3f);
    EXPECT_FALSE(r.sun.hasMultiVector);
    EXPECT_FLOAT_EQ(r.sun.multiVector[1], 10.0f);
    EXPECT_EQ(r.parsedEnd, p.out.size());
}

TEST(ScenePackParse, EveryTruncationIsRefused) {
    const PackBytes p = fullPack(true);
    // Starts with the bare header, which already announces block 4 and so cannot stand alone, and
    // goes up to one byte short of the full pack. No cut may be accepted, not even one that falls
    // exactly between two blocks.
    for (size_t n = SCENE_PACK_HEADER_SIZE; n < p.out.size(); ++n) {
        const std::vector<uint8_t> cut(p.out.begin(), p.out.begin() + long(n));
        ScenePackRecord r;
        std::string error;
        ASSERT_FALSE(parse(cut, &r, &error)) << n;
        ASSERT_NE(error.find("block "), std::string::npos) << error;
    }
}

TEST(ScenePackParse, DamagedBlocksAreRefusedNamingTheirBlock) {
    struct Case {
        const char* name;
        size_t headerAt;
        int headerValue;
        std::vector<int32_t> body;
        const char* block;
    };
    // Each row sets one header field and writes a few integers as the body. The counts are one
    // past what is allowed or negative: 257 link records, 33 links, a last key of 8192. Where a
    // body begins with 0x4d4e41, that is the "ANM" tag, needed to get as far as the damaged value.
    const Case cases[] = {
        {"flag table variant", 348, 3, {}, "block 4"},
        {"257 link records", 351, 2, {257}, "block 5"},
        {"negative link records", 351, 2, {-1}, "block 5"},
        {"33 links", 351, 1, {1, 0, 33}, "block 5"},
        {"animation variant 9", 337, 9, {}, "block 6"},
        {"last key 8192", 337, 3, {0x4d4e41, 1, 0, 0, 8192, 10}, "block 6"},
        {"settings variant 5", 292, 5, {}, "block 7"},
        {"sun variant 4", 330, 4, {}, "block 8"},
        {"section that does not unpack", 329, 3, {4, 100, 0}, "block 9"},
        {"raw section sizes differ", 337, 8, {0x4d4e41, 4, 8}, "block 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackBytes p;
        // The settings variant is a 16-bit field; the other variants in this table are single
        // bytes.
        if (c.headerAt == 292) p.headerInt16(292, int16_t(c.headerValue));
        else p.headerByte(c.headerAt, uint8_t(c.headerValue));
        // Sizes that differ are normal for a zlib section, so this case must also declare the
        // sections raw; stored 4 against raw 8 is then a contradiction.
        if (std::string(c.name) == "raw section sizes differ") p.headerByte(350, 1);
        for (int32_t v : c.body) p.put(v);
        p.zeros(64);
        ScenePackRecord r;
        std::string error;
        EXPECT_FALSE(parse(p.out, &r, &error));
        EXPECT_NE(error.find(c.block), std::string::npos) << error;
        EXPECT_NE(error.find("t.yub"), std::string::npos) << error;
    }
}

TEST(ScenePackParse, RowCountsBeyondTheBytesAreRefusedBeforeAllocating) {
    PackBytes p;
    p.headerByte(337, 6);
    p.tag("ANM");
    for (int32_t v : {1, 0, 0, 8191, 10}) p.put(v);
    p.zeros(2048);
    p.tag("XXX");
    // A last key of 8191 means 8192 keys, and with 8192 rows of both kinds the file announces
    // about 4.8 GB: 8192 * (24 + 8192 * 28) bytes of world rows and 8192 * (24 + 8192 * 44) of
    // added ones. The reader has to compare such products with the bytes that are left, in 64
    // bits, before it sizes an array.
    p.put(int32_t(8192));
    p.put(int32_t(8192));
    // Exactly the ten settings and the 8192 camera keys of ten floats. The file ends there, so the
    // refusal has to come from the rows and not from something in front of them.
    p.zeros(40 + 8192 * 40);
    ScenePackRecord r;
    std::string error;
    EXPECT_FALSE(parse(p.out, &r, &error));
    EXPECT_NE(error.find("block 6"), std::string::npos) << error;
}

TEST(ScenePackParse, FileAndMemoryGiveTheSameRecord) {
    const PackBytes p = fullPack(true);
    // The process id keeps test processes running at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() / ("parse_" + std::to_string(getpid()) + ".yub")).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(p.out.data(), 1, p.out.size(), f);
    std::fclose(f);
    ScenePackRecord fromFile, fromMemory;
    std::string error;
    ASSERT_TRUE(scenePackParse(path.c_str(), &fromFile, &error)) << error;
    ASSERT_TRUE(parse(p.out, &fromMemory, &error)) << error;
    std::remove(path.c_str());
    EXPECT_EQ(fromFile.animation.added[0].keys, fromMemory.animation.added[0].keys);
    EXPECT_EQ(fromFile.plants[0].position[2], fromMemory.plants[0].position[2]);
    EXPECT_EQ(fromFile.parsedEnd, fromMemory.parsedEnd);
    // A directory can be opened for reading on Linux and fails later, at the read, so the parser
    // is expected to test the file type itself and say so.
    EXPECT_FALSE(scenePackParse(std::filesystem::temp_directory_path().c_str(), &fromFile, &error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos);
}

namespace {

// A triangle plus one spare vertex: x spans 0..2, y is flat (extent 0), z spans -1..3.
const float kPositions[4][3] = {{0, 5, -1}, {2, 5, 3}, {1, 5, 0.25f}, {0.5f, 5, 1}};

// One geometry object in the layout of packMode (0 plain, 3 PACK, 4 PACK32).
std::vector<uint8_t> geometryObject(int packMode, std::vector<int32_t> face = {0, 1, 2}) {
    PackBytes b;
    b.out.clear();
    // PACK stores counts and indices in 16 bits. PACK32 keeps them at 32 bits but shares the
    // quantised positions and the packed face word.
    if (packMode == 3) {
        b.put(uint16_t(4));
        b.put(uint16_t(1));
    } else {
        b.put(int32_t(4));
        b.put(int32_t(1));
    }
    b.floats({1, 2, 3, 0, 90, 0});
    float lo[3] = {0, 5, -1}, hi[3] = {2, 5, 3};
    if (packMode) {
        b.floats({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
    }
    for (const auto& p : kPositions) {
        // Each axis is stored as a 16-bit fraction of the object's extent, cut off and not
        // rounded. For z = 0.25 in -1..3 this is 1.25 / 4 * 65535 = 20479, which reads back as
        // about 0.24996, less than one step of 4 / 65535 away. A flat axis has extent 0 and is
        // stored as 0, which avoids a division by zero.
        if (packMode) {
            for (int a = 0; a < 3; ++a)
                b.put(uint16_t(hi[a] == lo[a] ? 0 : int((p[a] - lo[a]) / (hi[a] - lo[a]) * 65535.0)));
        } else {
            b.floats({p[0], p[1], p[2]});
        }
        b.floats({0.25f, 0.75f, 0.5f, 0.125f});  // uv, light-map uv
    }
    if (packMode >= 3) {
        for (int32_t v : face) {
            if (packMode == 4) b.put(v);
            else b.put(uint16_t(v));
        }
        // Four fields in one word: the texture from bit 0, the tag from bit 11, faceByte from bit
        // 14 and faceByte2 from bit 16. Here 300, 5, 2 and 9 give 0x09A92C.
        const uint32_t word = 300 | 5u << 11 | 2u << 14 | 9u << 16;
        // Just the low three bytes of each word are written, which relies on a little-endian
        // machine. A face thus takes nine bytes behind its indices.
        for (uint32_t v : {word, 7u, 0u}) b.bytes(&v, 3);  // face word, lightmap, lightmap2
    } else {
        for (int32_t v : face) b.put(v);
        // The plain form spells the same values out in 20 bytes, with two filler bytes that bring
        // the tag back to a multiple of four.
        for (int32_t v : {300, 7, 0}) b.put(v);  // texture, lightmap, lightmap2
        b.put(uint8_t(2));
        b.put(uint8_t(9));
        b.zeros(2);
        b.put(int32_t(5));
    }
    return b.out;
}

// One world-object record (block 12) in the layout of packMode, with the extra value and the
// reflection pairs.
std::vector<uint8_t> worldObject(int packMode, int worldRecords, std::vector<int32_t> face = {0, 1, 2}) {
    PackBytes b;
    b.out.clear();
    const bool pack = packMode != 0;
    char name[128] = "rock";
    // The name field is 64 bytes when packed and 128 when plain. The later tests that patch vertex
    // and face counts at offset 128 of a plain record depend on this.
    b.bytes(name, pack ? 64 : 128);
    if (packMode == 3) {
        b.put(uint16_t(4));
        b.put(uint16_t(1));
    } else {
        b.put(int32_t(4));
        b.put(int32_t(1));
    }
    b.put(int32_t(-9));  // extra value
    b.floats({1, 2, 3, 0, 90, 0});
    if (pack) b.put(uint8_t(1));
    else b.put(int32_t(1));
    // The planes hold 0 to 23 in order, so planes[5].d must be 23. All six are stored although the
    // plane count below is 2.
    for (int i = 0; i < 24; ++i) b.put(float(i));  // six planes
    for (int k = 0; k < 6; ++k) {
        b.put(int32_t(k + 1));
        b.put(0.5f * float(k));
    }
    for (int v : {2, 17, 1}) {  // plane count, kind, hidden
        // Record variant 1 has no hidden field. The test on v works because the hidden flag is the
        // one value of the three that equals 1; changing the plane count or the kind to 1 would
        // end the loop early.
        if (v == 1 && worldRecords == 1) break;
        if (pack) b.put(uint16_t(v));
        else b.put(int32_t(v));
    }
    float lo[3] = {0, 5, -1}, hi[3] = {2, 5, 3};
    if (pack) b.floats({lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]});
    for (const auto& p : kPositions) {
        if (pack) {
            for (int a = 0; a < 3; ++a)
                b.put(uint16_t(hi[a] == lo[a] ? 0 : int((p[a] - lo[a]) / (hi[a] - lo[a]) * 65535.0)));
        } else {
            b.floats({p[0], p[1], p[2]});
        }
        b.floats({0.25f, 0.75f});
    }
    // The face closes the record, and its size matters to tests that edit from the end: 18 bytes
    // in PACK32 (12 of indices, then 2 + 1 + 1 + 2) and 24 in plain form (12, then 4 + 1 + 1 + 2 +
    // 4).
    for (int32_t v : face) {
        if (packMode == 3) b.put(uint16_t(v));
        else b.put(v);
    }
    if (pack) {
        b.put(uint16_t(300));
        b.put(uint8_t(2));
        b.put(uint8_t(9));
        b.put(uint16_t(5));
    } else {
        b.put(int32_t(300));
        b.put(uint8_t(2));
        b.put(uint8_t(9));
        b.zeros(2);
        b.put(int32_t(5));
    }
    return b.out;
}

// Objects in block 10's or block 12's framing: a section per object, or one section with the count.
void putObjects(PackBytes& p, const std::vector<uint8_t>& object, int packMode, int worldRecords, bool compressed) {
    // Variant 3 puts a 32-bit count in the open and gives each object a section of its own. The
    // older variants have one section for all, with the count inside it, in 16 bits when packed.
    if (worldRecords == 3) {
        p.put(int32_t(1));
        p.section(object, compressed);
        return;
    }
    PackBytes s;
    s.out.clear();
    if (packMode) s.put(uint16_t(1));
    else s.put(int32_t(1));
    s.bytes(object.data(), object.size());
    p.section(s.out, compressed);
}

// Geometry (block 10), then `between` (light maps), then the world objects (block 12).
PackBytes geometryPack(int packMode, int worldRecords, int32_t geometryVersion, bool compressed,
                       std::vector<int32_t> face = {0, 1, 2}, const std::vector<uint8_t>& between = {}) {
    PackBytes p;
    p.headerInt32(300, geometryVersion);
    // The world record variant also decides how the geometry is framed, which is why putObjects
    // gets the same number for both blocks.
    p.headerInt32(260, worldRecords);
    p.headerInt32(320, 2);
    p.headerByte(332, uint8_t(packMode));
    p.headerByte(350, compressed ? 0 : 1);
    p.headerInt16(294, 1);
    p.headerByte(315, 1);
    putObjects(p, geometryObject(packMode, face), packMode, worldRecords, compressed);
    p.bytes(between.data(), between.size());
    // The world object keeps its default face, so a bad `face` argument damages block 10 alone and
    // the refusal can be pinned to it.
    putObjects(p, worldObject(packMode, worldRecords), packMode, worldRecords, compressed);
    return p;
}

}  // namespace

TEST(ScenePackParse, GeometryFormsGiveTheSameObject) {
    struct Case {
        const char* name;
        int packMode, worldRecords;
        int32_t geometryVersion;
        bool compressed;
        int32_t lightmap;
    };
    // The last column is what a stored light-map index of 7 must read as. In the plain form of
    // geometry version 1 it becomes 12; in the other cases, including PACK32 with the same version
    // 1, it stays 7.
    for (const Case& c : {Case{"PACK single raw", 3, 1, 2, false, 7}, Case{"PACK single zlib", 3, 2, 2, true, 7},
                          Case{"PACK32 per object", 4, 3, 1, true, 7},  // the u24 form is never renumbered
                          Case{"plain single", 0, 1, 2, true, 7}, Case{"plain per object v1", 0, 3, 1, false, 12}}) {
        SCOPED_TRACE(c.name);
        const PackBytes p = geometryPack(c.packMode, c.worldRecords, c.geometryVersion, c.compressed);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        ASSERT_EQ(r.geometry.size(), 1u);
        ASSERT_EQ(r.geometryCount, 1);
        const MeshObject& m = *r.geometry[0];
        ASSERT_EQ(m.vertexCount, 4);
        ASSERT_EQ(m.faceCount, 1);
        EXPECT_FLOAT_EQ(m.rotation.y, 90.0f);
        for (int i = 0; i < 4; ++i) {
            // Within one quantisation step (the extent over 65535) per axis; plain is exact.
            EXPECT_NEAR(m.vertices[i].position.x, kPositions[i][0], c.packMode ? 2.0 / 65535 : 0);
            EXPECT_EQ(m.vertices[i].position.y, 5.0f);  // extent 0 reads the minimum
            EXPECT_NEAR(m.vertices[i].position.z, kPositions[i][2], c.packMode ? 4.0 / 65535 : 0);
            float chart[2];
            // The light-map coordinates are kept as two floats in the eight bytes of blendIndices,
            // so they are copied out bytewise and not read as indices.
            std::memcpy(chart, m.vertices[i].blendIndices, 8);
            EXPECT_EQ(chart[1], 0.125f);
        }
        EXPECT_EQ(m.vertices[1].position.x, 2.0f);  // 65535 reads the maximum
        EXPECT_EQ(m.vertices[0].position.z, -1.0f);
        const MeshFace& f = m.faces[0];
        EXPECT_EQ(f.v2, 2);
        // The face's vertex pointers must lead into this object's own vertex array, not into a
        // buffer that the parser used on the way.
        EXPECT_EQ(f.p1, &m.vertices[1]);
        EXPECT_EQ(f.texture, 300);
        EXPECT_EQ(f.tag, 5);
        EXPECT_EQ(f.faceByte, 2);
        EXPECT_EQ(f.faceByte2, 9);
        EXPECT_EQ(f.origin0, c.lightmap);
        EXPECT_EQ(f.origin1, 0);  // zero is never renumbered
    }
}

TEST(ScenePackParse, OldRawGeometryIsReadAndDropped) {
    PackBytes p;
    // Without a world record variant in the header, the geometry has no sections: a bare count and
    // plain objects. The parser must still read it to find its end, and reports the count although
    // it keeps no object.
    p.headerInt32(300, 2);
    p.put(int32_t(1));
    const std::vector<uint8_t> object = geometryObject(0);
    p.bytes(object.data(), object.size());
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_TRUE(r.geometry.empty());
    EXPECT_EQ(r.geometryCount, 1);
    EXPECT_EQ(r.parsedEnd, p.out.size());
}

TEST(ScenePackParse, DamagedGeometryIsRefused) {
    struct Case {
        const char* name;
        PackBytes pack;
    };
    PackBytes countOver = geometryPack(4, 3, 2, false);
    // With one section per object the count is the first field behind the header. The bytes are
    // little-endian: 0x2001 is 8193.
    std::memcpy(countOver.out.data() + SCENE_PACK_HEADER_SIZE, "\x01\x20\x00\x00", 4);  // 8193 objects
    PackBytes verticesOver = geometryPack(4, 3, 2, false);
    // Behind the header come the object count and the section's two sizes, 12 bytes in all, and
    // then the first object's vertex count. This kind of patch needs a raw section; in a zlib one
    // the field would not be at a fixed place.
    std::memcpy(verticesOver.out.data() + SCENE_PACK_HEADER_SIZE + 12, "\x01\x00\x00\x01", 4);  // 2^24 + 1
    const Case cases[] = {
        {"face index V", geometryPack(3, 1, 2, true, {0, 1, 4})},
        {"negative face index", geometryPack(4, 3, 2, false, {0, -1, 2})},
        {"8193 objects", countOver},
        {"2^24 + 1 vertices", verticesOver},
        {"geometry version 4", geometryPack(3, 1, 4, false)},
        {"pack mode 5", geometryPack(5, 1, 2, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenePackRecord r;
        std::string error;
        EXPECT_FALSE(parse(c.pack.out, &r, &error));
        EXPECT_NE(error.find("block 10"), std::string::npos) << error;
    }
}

namespace {

std::vector<uint8_t> texels(size_t n, int seed) {
    std::vector<uint8_t> t(n);
    // The pattern depends on the position and on the seed, so maps that are swapped, shifted or
    // cut do not compare equal. It wraps at 256: with seed 4, byte 40 is 280 + 4 * 2 = 288, stored
    // as 32.
    for (size_t i = 0; i < n; ++i) t[i] = uint8_t(i * 7 + size_t(seed) * (i / 16));
    return t;
}

void putBlob(PackBytes& p, const std::vector<uint8_t>& raw, bool rgb) {
    auto packed = rgb ? packDelta3(raw.data(), raw.size()) : packDelta4(raw.data(), raw.size());
    // Just the stored size precedes a blob. The raw size is not in the file; the reader has to
    // derive it from the map's edge, its size code and its channel count.
    p.put(packed->storedSize);
    p.bytes(packed->data.data(), packed->storedSize);
}

}  // namespace

TEST(ScenePackParse, LightmapVariantsGiveTheirTexels) {
    const int32_t edge = 8;
    struct Case {
        int32_t variant;
        bool rgb;
    };
    // The variants combine two choices. 1 and 2 store full-size maps, raw and packed; 3 and 5 put
    // a size code in front of each map, packed and raw.
    for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{3, false}, Case{5, true}}) {
        SCOPED_TRACE(c.variant * 10 + c.rgb);
        PackBytes p;
        p.out.clear();
        p.put(edge);
        p.put(int32_t(2));
        std::vector<std::vector<uint8_t>> maps;
        for (int32_t code : {4, 2}) {
            // A size code counts quarters of the edge: with edge 8, code 4 gives 8 x 8 and code 2
            // gives 4 x 4, which is 48 bytes in RGB. Variants 1 and 2 have no code, so both maps
            // are 8 x 8 and are expected to report code 4.
            const size_t side = c.variant >= 3 ? size_t(code * edge / 4) : size_t(edge);
            maps.push_back(texels(side * side * (c.rgb ? 3 : 4), code));
            if (c.variant >= 3) p.put(code);
            if (c.variant == 2 || c.variant == 3) putBlob(p, maps.back(), c.rgb);
            else p.bytes(maps.back().data(), maps.back().size());
        }
        const std::vector<uint8_t> block = p.out;
        // The finished maps are handed over as the bytes between the geometry and the world
        // objects, since the coded variants depend on geometry being present and block 12 has to
        // follow them.
        p = geometryPack(3, 1, 2, false, {0, 1, 2}, block);
        // Set after the body was built: geometryPack knows nothing of light maps, and the setters
        // write into the header in place.
        p.headerInt32(304, c.variant);
        p.headerByte(325, c.rgb ? 1 : 0);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        EXPECT_EQ(r.lightmapEdge, edge);
        ASSERT_EQ(r.lightmaps.size(), 2u);
        EXPECT_EQ(r.lightmaps[1].sizeCode, c.variant >= 3 ? 2 : 4);
        EXPECT_EQ(r.lightmaps[0].rgb, c.rgb);
        EXPECT_EQ(r.lightmaps[0].texels, maps[0]);
        EXPECT_EQ(r.lightmaps[1].texels, maps[1]);
    }
}

TEST(ScenePackParse, LightmapCountZeroAndCellFormsWithoutGeometry) {
    PackBytes cleared;
    cleared.headerInt32(304, 1);
    cleared.put(int32_t(16));
    cleared.put(int32_t(0));
    PackBytes noGeometry;  // variant 5 without geometry stores nothing
    noGeometry.headerInt32(304, 5);
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(cleared.out, &r, &error)) << error;
    EXPECT_TRUE(r.lightmapsCleared);
    // The same record is parsed into again, so the parser must also clear what the first pack left
    // there, such as the edge.
    ASSERT_TRUE(parse(noGeometry.out, &r, &error)) << error;
    EXPECT_EQ(r.parsedEnd, 360u);
    EXPECT_EQ(r.lightmapEdge, 0);
}

TEST(ScenePackParse, DamagedLightmapsAreRefused) {
    struct Case {
        const char* name;
        int32_t variant, edge, code;
    };
    // The code is written in every case, but variant 1 has no such field and sees it as texels. In
    // the blob case the 40 that follows is the stored size: 40 zero bytes can't unpack to the 16 *
    // 16 * 3 = 768 that the map needs.
    for (const Case& c : {Case{"code 3", 5, 16, 3}, Case{"edge 129", 5, 129, 4}, Case{"edge 3", 1, 3, 4},
                          Case{"variant 4", 4, 16, 4}, Case{"blob that does not unpack", 3, 16, 4}}) {
        SCOPED_TRACE(c.name);
        PackBytes lm;
        lm.out.clear();
        lm.put(c.edge);
        lm.put(int32_t(1));
        lm.put(c.code);
        lm.put(int32_t(40));
        lm.zeros(4000);
        PackBytes p = geometryPack(3, 1, 2, false, {0, 1, 2}, lm.out);
        p.headerInt32(304, c.variant);
        p.headerByte(325, 1);
        ScenePackRecord r;
        std::string error;
        EXPECT_FALSE(parse(p.out, &r, &error));
        EXPECT_NE(error.find("block 11"), std::string::npos) << error;
    }
}

TEST(ScenePackParse, WorldObjectFormsGiveTheSameObject) {
    struct Case {
        const char* name;
        int packMode, worldRecords;
        bool compressed;
    };
    for (const Case& c : {Case{"PACK single", 3, 1, true}, Case{"PACK32 per object", 4, 3, false},
                          Case{"plain single", 0, 2, false}, Case{"plain per object", 0, 3, true}}) {
        SCOPED_TRACE(c.name);
        const PackBytes p = geometryPack(c.packMode, c.worldRecords, 2, c.compressed);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        ASSERT_EQ(r.worldObjects.size(), 1u);
        const PackWorldObject& o = r.worldObjects[0];
        const MeshObject& m = *o.mesh;
        EXPECT_STREQ(m.name, "rock");
        EXPECT_EQ(o.extraValue, -9);
        EXPECT_EQ(o.hasClippedBuffer, 1);
        EXPECT_EQ(o.reflectionSteps[5], 6);
        EXPECT_FLOAT_EQ(o.reflectionStepSizes[5], 2.5f);
        EXPECT_EQ(m.planeCount, 2);
        EXPECT_FLOAT_EQ(m.planes[5].d, 23.0f);
        EXPECT_EQ(o.kind, 17);
        // Record variant 1 does not store the flag, so it has to read as 0, although the builder
        // was asked for the same object.
        EXPECT_EQ(o.hidden, c.worldRecords > 1 ? 1 : 0);
        ASSERT_EQ(m.vertexCount, 4);
        EXPECT_NEAR(m.vertices[2].position.z, 0.25f, c.packMode ? 4.0 / 65535 : 0);
        EXPECT_EQ(m.vertices[3].position.y, 5.0f);
        EXPECT_FLOAT_EQ(m.vertices[3].uv.y, 0.75f);
        EXPECT_EQ(m.faces[0].v1, 1);
        EXPECT_EQ(m.faces[0].texture, 300);
        EXPECT_EQ(m.faces[0].tag, 5);
        EXPECT_EQ(m.faces[0].faceByte2, 9);
    }
}

TEST(ScenePackParse, WorldObjectFaceIndexVIsRefused) {
    PackBytes p = geometryPack(4, 3, 2, false);  // raw per-object sections: the last face ends the file
    const int32_t v = 4;
    // Steps back over the last face, 18 bytes, and forward over its first two indices. The value 4
    // is the first one outside the four vertices.
    std::memcpy(p.out.data() + p.out.size() - 18 + 8, &v, 4);
    ScenePackRecord r;
    std::string error;
    EXPECT_FALSE(parse(p.out, &r, &error));
    EXPECT_NE(error.find("block 12"), std::string::npos) << error;
}

namespace {

// An added object with status, env mapping, a property text, placements and two morph keys (key k
// moves every vertex by k on x), in the layout of packMode 3 or plain (0); one face.
std::vector<uint8_t> addedObject(int packMode, int32_t keys, int32_t texture2) {
    PackBytes b;
    b.out.clear();
    const bool pack = packMode != 0;
    char name[128] = "crate";
    b.bytes(name, pack ? 64 : 128);
    b.put(int32_t(3));  // status
    if (pack) {
        b.put(uint16_t(3));
        b.put(uint16_t(1));
    } else {
        b.put(int32_t(3));
        b.put(int32_t(1));
    }
    b.floats({4, 5, 6, 0, 0, 45});
    // The number of morph keys is written here, ahead of the data, because it changes how the
    // vertices further down are laid out.
    if (pack) {
        b.put(uint16_t(12));
        b.put(uint16_t(keys));
    } else {
        b.put(int32_t(12));
        b.put(keys);
    }
    b.put(uint8_t(1));  // env mapped
    b.bytes("light 3", 8);
    // Placements are a list of slot numbers with nine floats each, ended by -1. Slots 0 to 3 exist
    // in the record; slot 7 still has its nine floats, which must be consumed for the -1 to be
    // found.
    b.put(int32_t(1));
    for (int i = 0; i < 9; ++i) b.put(float(i));
    b.put(int32_t(7));  // slot 7: read and dropped
    b.zeros(36);
    b.put(int32_t(-1));
    const float tri[3][3] = {{0, 0, 0}, {4, 0, 0}, {0, 2, 8}};
    // When packed, a key's shift lies entirely in its bounds: the 16-bit fractions are the same
    // for each key. Vertex 1 is stored as 65535 on x and reads 4 in key 0, whose bounds are 0..4,
    // and 5 in key 1, whose bounds are 1..5.
    auto positions = [&](float dx) {
        if (pack) {
            b.floats({dx, 0, 0, 4 + dx, 2, 8});
            for (const auto& p : tri)
                for (int a = 0; a < 3; ++a) {
                    const float extent = a == 0 ? 4.0f : a == 1 ? 2.0f : 8.0f;
                    b.put(uint16_t(int(p[a] / extent * 65535.0)));
                }
        } else {
            for (const auto& p : tri) b.floats({p[0] + dx, p[1], p[2]});
        }
    };
    // With keys, all texture coordinates come first and then one full set of positions per key.
    // Without keys, positions and coordinates alternate vertex by vertex. The v coordinate differs
    // between the vertices here, so that reading one layout as the other is noticed.
    if (keys > 0) {
        for (int i = 0; i < 3; ++i) b.floats({0.5f, float(i)});
        for (int k = 0; k < keys; ++k) positions(float(k));
    } else if (pack) {
        b.floats({0, 0, 0, 4, 2, 8});
        for (const auto& p : tri) {
            for (int a = 0; a < 3; ++a) {
                const float extent = a == 0 ? 4.0f : a == 1 ? 2.0f : 8.0f;
                b.put(uint16_t(int(p[a] / extent * 65535.0)));
            }
            b.floats({0.5f, 1});
        }
    } else {
        for (const auto& p : tri) b.floats({p[0], p[1], p[2], 0.5f, 1});
    }
    for (int32_t v : {0, 1, 2}) {
        if (pack) b.put(uint16_t(v));
        else b.put(v);
    }
    if (pack) {
        b.put(uint16_t(33));
        b.put(uint16_t(texture2));
    } else {
        b.put(int32_t(33));
        b.put(texture2);
    }
    b.put(uint8_t(1));  // face flag
    return b.out;
}

PackBytes addedPack(int packMode, int addedRecords, int32_t keys, bool compressed, int32_t texture2 = 34) {
    PackBytes p;
    p.headerInt32(264, addedRecords);
    p.headerInt32(320, 2);
    p.headerByte(332, uint8_t(packMode));
    p.headerByte(350, compressed ? 0 : 1);
    p.headerByte(349, 1);
    p.headerByte(341, 2);
    p.headerByte(327, 1);
    // Added records number their framings differently from world records: their variant 2 is the
    // one with a section per object, which putObjects knows as 3.
    putObjects(p, addedObject(packMode, keys, texture2), packMode, addedRecords == 2 ? 3 : 1, compressed);
    return p;
}

}  // namespace

TEST(ScenePackParse, AddedObjectFormsGiveTheSameObject) {
    struct Case {
        const char* name;
        int packMode, addedRecords;
        int32_t keys;
        bool compressed;
    };
    for (const Case& c : {Case{"PACK single with keys", 3, 1, 2, true}, Case{"PACK per object", 3, 2, 0, false},
                          Case{"plain single", 0, 1, 0, false}, Case{"plain per object with keys", 0, 2, 2, true}}) {
        SCOPED_TRACE(c.name);
        const PackBytes p = addedPack(c.packMode, c.addedRecords, c.keys, c.compressed);
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        ASSERT_EQ(r.addedObjects.size(), 1u);
        const PackAddedObject& o = r.addedObjects[0];
        const MeshObject& m = *o.mesh;
        EXPECT_STREQ(m.name, "crate");
        EXPECT_EQ(o.objectStatus, 3);
        EXPECT_EQ(o.kind, 12);
        EXPECT_TRUE(o.envMapped);
        EXPECT_EQ(o.text, "light 3");
        EXPECT_TRUE(o.hasPlacement[1]);
        EXPECT_FALSE(o.hasPlacement[0] || o.hasPlacement[2] || o.hasPlacement[3]);
        EXPECT_FLOAT_EQ(o.placements[1][8], 8.0f);
        EXPECT_FLOAT_EQ(m.rotation.z, 45.0f);
        ASSERT_EQ(m.vertexCount, 3);
        EXPECT_NEAR(m.vertices[2].position.z, 8.0f, c.packMode ? 8.0 / 65535 : 0);
        EXPECT_NEAR(m.vertices[1].position.x, 4.0f, c.packMode ? 4.0 / 65535 : 0);
        EXPECT_FLOAT_EQ(m.vertices[0].uv.x, 0.5f);
        // The positions of key 0 are also the mesh's own shape, which is why the vertex checks
        // above are the same with and without keys.
        ASSERT_EQ(o.morphKeys.size(), size_t(c.keys));
        if (c.keys) {
            EXPECT_FLOAT_EQ(m.vertices[2].uv.y, 2.0f);
            EXPECT_NEAR(o.morphKeys[1][3], 5.0f, 5.0 / 65535);  // vertex 1 of key 1: x = 4 + 1
        }
        EXPECT_EQ(m.faces[0].texture, 33);
        EXPECT_EQ(m.faces[0].texture2, 34);
        EXPECT_EQ(m.faces[0].faceByte, 1);
        EXPECT_EQ(m.faces[0].tag, 0);
    }
}

TEST(ScenePackParse, DamagedAddedObjectsAreRefused) {
    // All 1025 keys are really in the file, so the refusal must come from the limit on the count
    // and not from missing data.
    PackBytes keys = addedPack(0, 1, 1025, false);
    PackBytes tooManyObjects = addedPack(3, 2, 0, false);
    std::memcpy(tooManyObjects.out.data() + SCENE_PACK_HEADER_SIZE, "\x01\x20\x00\x00", 4);
    PackBytes variant = addedPack(3, 1, 0, false);
    variant.headerInt32(264, 3);
    PackBytes truncated = addedPack(3, 2, 2, false);
    // Drops the final face flag, a single byte, from a raw section.
    truncated.out.resize(truncated.out.size() - 1);
    for (const PackBytes* p : {&keys, &tooManyObjects, &variant, &truncated}) {
        ScenePackRecord r;
        std::string error;
        EXPECT_FALSE(parse(p->out, &r, &error));
        EXPECT_NE(error.find("block 13"), std::string::npos) << error;
    }
}

TEST(ScenePackParse, LightVariantsFillTheirDefaults) {
    struct Case {
        int32_t variant;
        float range, falloff;
        int32_t sceneSwitch, values;
    };
    // The stored light is the same each time; what an older variant lacks must take a default.
    // Variant 1 reads a range of 12 although 7 is in the file. The scene switch defaults to 1, so
    // the stored one is 0, and the falloff and the last value are likewise chosen to differ from
    // their defaults.
    for (const Case& c : {Case{1, 12, 0.042f, 1, 1}, Case{2, 7, 0.042f, 1, 1}, Case{3, 7, 0.042f, 0, 1},
                          Case{4, 7, 0.5f, 0, 1}, Case{5, 7, 0.5f, 0, 3}}) {
        SCOPED_TRACE(c.variant);
        PackBytes p;
        p.headerInt32(268, c.variant);
        p.headerByte(328, 1);
        std::vector<uint8_t> flags(1024, 0);
        // Marks the last entry, which shows that the whole table of 1024 was read.
        flags[1023] = 5;
        p.bytes(flags.data(), flags.size());
        p.put(int32_t(2));
        for (int i = 0; i < 2; ++i) {
            p.floats({1, 2, 3, 0.5f, 0.5f, 0.5f, 1, 7});
            if (c.variant >= 3) p.put(int32_t(0));
            if (c.variant >= 4) p.put(0.5f);
            if (c.variant == 5) p.put(int32_t(3));
        }
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        EXPECT_EQ(r.addedFlags[1023], 5);
        ASSERT_EQ(r.lights.size(), 2u);
        EXPECT_FLOAT_EQ(r.lights[1].slot[7], c.range);
        EXPECT_FLOAT_EQ(r.lights[1].falloff, c.falloff);
        EXPECT_EQ(r.lights[1].sceneSwitch, c.sceneSwitch);
        EXPECT_EQ(r.lights[1].values, c.values);
    }
    PackBytes over;
    over.headerInt32(268, 5);
    over.put(int32_t(1025));
    // Room for all 1025 lights at 44 bytes each, the size in variant 5, so the limit of 1024 is
    // what gets tested.
    over.zeros(1025 * 44);
    ScenePackRecord r;
    std::string error;
    EXPECT_FALSE(parse(over.out, &r, &error));
    EXPECT_NE(error.find("block 15"), std::string::npos) << error;
}

TEST(ScenePackParse, BoneTreesAndNodeRecords) {
    TreePtr tree = makeTree({-1, 0, 0}, {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}});
    const std::vector<uint8_t> section = boneTreeSectionBytes(tree.get());
    PackBytes p;
    p.headerInt32(296, 10);
    p.headerInt32(308, 1);
    // Index 4 is accepted although this pack loads no world objects: the trees and the node lists
    // are checked against the index range, not against what is present.
    p.put(int32_t(4));
    p.put(int32_t(11));
    p.put(int32_t(22));
    p.bytes(section.data(), section.size());
    p.put(int32_t(-1));
    p.put(int32_t(4));
    p.put(int32_t(0x70002));  // high bits ignored: 2 nodes
    p.floats({1, 2, 3});
    // The repeated child is dropped while the order of first appearance stays, giving 1, 0. Child
    // 0 is the node itself and is accepted.
    for (int32_t v : {3, 1, 1, 0}) p.put(v);  // three children, 1 twice: kept once
    p.floats({4, 5, 6});
    p.put(int32_t(0));
    p.put(int32_t(-1));
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_EQ(r.parsedEnd, p.out.size());
    ASSERT_EQ(r.boneTrees.size(), 1u);
    EXPECT_EQ(r.boneTrees[0].worldIndex, 4);
    EXPECT_EQ(r.boneTrees[0].boneSetting2, 22);
    EXPECT_EQ(boneTreeBoneCount(r.boneTrees[0].tree.get()), 3);
    ASSERT_EQ(r.nodeLists.size(), 1u);
    ASSERT_EQ(r.nodeLists[0].nodes.size(), 2u);
    EXPECT_EQ(r.nodeLists[0].nodes[0].children, (std::vector<int32_t>{1, 0}));
    EXPECT_FLOAT_EQ(r.nodeLists[0].nodes[1].pivot[2], 6.0f);

    struct Case {
        const char* name;
        size_t header;
        std::vector<int32_t> body;
        const char* block;
    };
    // The bodies lead up to the bad number with valid fields. For the bones these are the world
    // index and two settings; for the nodes a world index, a count, a pivot and a child count. In
    // the last row the list has one node, so 0 is the sole valid child and 1 is refused.
    const Case cases[] = {
        {"1537 bones", 296, {0, 0, 0, 1537}, "block 16"},
        {"world index 8192", 296, {8192}, "block 16"},
        {"bone variant 11", 296, {0}, "block 16"},
        {"1025 nodes", 308, {0, 1025}, "block 17"},
        {"129 children", 308, {0, 1, 0, 0, 0, 129}, "block 17"},
        {"child outside the list", 308, {0, 1, 0, 0, 0, 1, 1}, "block 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackBytes d;
        d.headerInt32(c.header, std::string(c.name) == "bone variant 11" ? 11 : 10);
        for (int32_t v : c.body) d.put(v);
        d.zeros(64);
        EXPECT_FALSE(parse(d.out, &r, &error));
        EXPECT_NE(error.find(c.block), std::string::npos) << error;
    }
}

namespace {

std::vector<uint8_t> morphEntry(int32_t keys) {
    PackBytes b;
    b.out.clear();
    b.put(int32_t(4));
    b.put(keys);
    for (int k = 0; k < keys; ++k)
        for (int v = 0; v < 4; ++v) b.floats({float(k), float(v), 0});
    return b.out;
}

std::vector<uint8_t> weightEntry() {
    PackBytes b;
    b.out.clear();
    b.put(int32_t(4));
    for (int v = 0; v < 4; ++v) {
        // The indices are chosen to tell the two readings apart. Divided by 4 they give 2, 65, 1,
        // 0; with the low 8 bits kept they give 8, 4, 4, 0, since 260 is 256 + 4.
        for (int32_t i : {8, 260, 4, 0}) b.put(i);
        b.floats({0.5f, 0.25f, 0.25f, float(v)});
    }
    return b.out;
}

}  // namespace

TEST(ScenePackParse, MorphKeysAndBoneWeightsInBothFramings) {
    for (int worldRecords : {1, 3}) {
        SCOPED_TRACE(worldRecords);
        PackBytes p = geometryPack(3, worldRecords, 2, true);
        p.headerByte(344, 1);
        p.headerInt16(312, worldRecords == 3 ? 1 : 2);
        // In the per-object framing the world index and the closing -1 stand outside the sections;
        // in the older one they are packed inside, together with the entry.
        if (worldRecords == 3) {
            p.put(int32_t(0));
            p.section(morphEntry(2), true);
            p.put(int32_t(-1));
            p.put(int32_t(0));
            p.section(weightEntry(), true);
            p.put(int32_t(-1));
        } else {
            for (auto entry : {morphEntry(2), weightEntry()}) {
                PackBytes s;
                s.out.clear();
                s.put(int32_t(0));
                s.bytes(entry.data(), entry.size());
                s.put(int32_t(-1));
                p.section(s.out, true);
            }
        }
        ScenePackRecord r;
        std::string error;
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        EXPECT_EQ(r.parsedEnd, p.out.size());
        ASSERT_EQ(r.worldMorphKeys.size(), 1u);
        ASSERT_EQ(r.worldMorphKeys[0].keys.size(), 2u);
        EXPECT_FLOAT_EQ(r.worldMorphKeys[0].keys[1][10], 3.0f);  // key 1, vertex 3, y
        ASSERT_EQ(r.boneWeights.size(), 1u);
        // Per object, variant 1: indices divided by 4; one section, variant 2: low 8 bits kept.
        const std::vector<int16_t> expected = worldRecords == 3 ? std::vector<int16_t>{2, 65, 1, 0}
                                                                : std::vector<int16_t>{8, 4, 4, 0};
        // Four indices per vertex, so the last four, from 12 on, belong to vertex 3. Its fourth
        // weight, at 15, holds the vertex number.
        EXPECT_EQ(std::vector<int16_t>(r.boneWeights[0].indices.begin() + 12, r.boneWeights[0].indices.end()), expected);
        EXPECT_FLOAT_EQ(r.boneWeights[0].weights[15], 3.0f);
    }
}

TEST(ScenePackParse, ExtraMeshesBelongToLoadedAddedObjects) {
    PackBytes mesh;
    mesh.out.clear();
    // Extra meshes have one layout: 32-bit counts and indices and float positions, even in a pack
    // whose other objects are in PACK form, as here.
    mesh.put(int32_t(3));
    mesh.put(int32_t(1));
    mesh.put(uint8_t(1));
    for (int v = 0; v < 3; ++v) mesh.floats({float(v), 0, 0, 0.5f, 0.5f});
    for (int32_t v : {0, 1, 2, 40, 41}) mesh.put(v);
    mesh.put(uint8_t(1));
    // An owner that is not loaded has nothing to hang the mesh on, so it is refused, unlike the
    // world indices of bone trees, which may name an absent object.
    for (int32_t owner : {0, 1}) {
        SCOPED_TRACE(owner);
        PackBytes p = addedPack(3, 1, 0, false);
        p.headerByte(314, 1);
        p.put(owner);
        p.section(mesh.out, false);
        p.put(int32_t(-1));
        ScenePackRecord r;
        std::string error;
        if (owner == 1) {  // only one added object is loaded
            EXPECT_FALSE(parse(p.out, &r, &error));
            EXPECT_NE(error.find("block 19"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(parse(p.out, &r, &error)) << error;
        ASSERT_EQ(r.extraMeshes.size(), 1u);
        const MeshObject& m = *r.extraMeshes[0].mesh;
        EXPECT_EQ(m.vertexCount, 3);
        EXPECT_EQ(m.faces[0].texture2, 41);
        EXPECT_EQ(m.faces[0].faceByte, 1);
        EXPECT_EQ(m.faces[0].p2, &m.vertices[2]);
    }
}

TEST(ScenePackParse, ProgramPackReadsToItsEnd) {
    // The directory part has to be gone from the name in the file, because the parser refuses
    // embedded names with a slash.
    const std::vector<uint8_t> bytes = programPack("dir/inc.h", {'x', '\n'});
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(bytes, &r, &error)) << error;
    EXPECT_EQ(r.parsedEnd, bytes.size());
    ASSERT_EQ(r.embeddedFiles.size(), 1u);
    EXPECT_EQ(r.embeddedFiles[0].name, "inc.h");
    EXPECT_EQ(r.embeddedFiles[0].bytes, (std::vector<uint8_t>{'x', '\n'}));
    EXPECT_TRUE(r.hasSlotColours && r.hasPointData);
    EXPECT_EQ(r.slotColours[447], 0xff707070u);
}

TEST(ScenePackParse, TexturesBumpsAndEmbeddedFiles) {
    PackBytes p;
    p.headerInt32(276, 2);
    p.headerInt32(288, 2);
    p.headerInt32(320, 2);
    p.headerInt16(356, 2);
    // A texture slot of -2 is an empty record that the reader passes over; -1 ends the list. The
    // bump list below makes no such difference.
    p.put(int32_t(-2));  // empty record
    p.put(int32_t(5));
    // The form is in the high half and the slot's tag in the low half of one word.
    p.put(int32_t(2 << 16 | 9));  // JPEG 2000, tag 9
    p.put(uint8_t(80));
    p.put(uint8_t(1));
    p.put(int16_t(-3));
    p.put(int32_t(3));
    p.bytes("j2k", 3);
    p.put(int32_t(-1));
    const std::vector<uint8_t> heights = texels(40 * 40, 3);
    // 447 is the last valid slot; 448 is refused in the next test.
    p.put(int32_t(447));
    p.put(int32_t(40));
    p.put(int32_t(40));
    p.put(int32_t(1));
    auto packed = packDelta1(heights.data(), heights.size());
    p.put(packed->storedSize);
    p.bytes(packed->data.data(), packed->storedSize);
    p.put(int32_t(-7));  // any negative index ends
    // The blocks from here on are recognised by a marker number in front of them. The size that
    // follows covers the whole entry: 6 bytes of name with its NUL, 4 of length and 2 of content.
    p.put(int32_t(666));
    p.put(int32_t(6 + 4 + 2));
    p.bytes("a.txt", 6);
    p.put(int32_t(2));
    p.bytes("hi", 2);
    p.put(int32_t(-1));
    p.put(int32_t(1994));  // old point data, no objects
    p.put(int32_t(-1));
    p.zeros(3);  // bytes after the last block
    ScenePackRecord r;
    std::string error;
    ASSERT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_EQ(r.parsedEnd, p.out.size() - 3);
    ASSERT_EQ(r.textures.size(), 1u);
    EXPECT_EQ(r.textures[0].slot, 5);
    EXPECT_EQ(r.textures[0].slotTag, 9);
    EXPECT_EQ(r.textures[0].form, PackImageForm::J2k);
    EXPECT_EQ(r.textures[0].remapParam, -3);
    EXPECT_EQ(r.textures[0].data.size(), 3u);
    ASSERT_EQ(r.bumps.size(), 1u);
    EXPECT_EQ(r.bumps[0].form, PackImageForm::Packed);
    EXPECT_EQ(r.bumps[0].data, heights);
    ASSERT_EQ(r.embeddedFiles.size(), 1u);
    EXPECT_EQ(r.embeddedFiles[0].name, "a.txt");
    EXPECT_FALSE(r.hasSlotColours);
    EXPECT_TRUE(r.hasPointData);
}

TEST(ScenePackParse, DamagedTexturesAndFilesAreRefused) {
    struct Case {
        const char* name;
        size_t header;
        std::vector<int32_t> body;
        std::string tail;
        const char* block;
    };
    // The tails are built with an explicit length because they contain NUL bytes, at which a plain
    // literal would end. In "size past its entry" the name takes 2 of the 6 bytes and the size
    // field the other 4, so the 9 bytes it announces cannot be there.
    const Case cases[] = {
        {"texture slot 448", 276, {448}, "", "block 21"},
        {"texture side 0", 276, {1, 0, 0, 4}, "", "block 21"},  // raw form (352 set below)
        {"bump slot 448", 288, {448}, "", "block 22"},
        {"embedded name with a slash", 356, {666, 9}, std::string("a/b\0\0\0\0\0\0", 9), "block 24"},
        {"embedded name ..", 356, {666, 8}, std::string("..\0\0\0\0\0\0", 8), "block 24"},
        {"embedded empty name", 356, {666, 5}, std::string("\0\0\0\0\0", 5), "block 24"},
        {"embedded size past its entry", 356, {666, 6}, std::string("a\0\x09\0\0\0", 6), "block 24"},
        {"slot colours cut short", 0, {1992, 448, 0}, "", "block 25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackBytes p;
        if (c.header == 276 || c.header == 288) p.headerInt32(c.header, 1);
        if (c.header == 356) p.headerInt16(356, 2);
        p.headerByte(352, 1);
        for (int32_t v : c.body) p.put(v);
        p.bytes(c.tail.data(), c.tail.size());
        // The case without a header field must stay short: it announces 448 colours and holds one,
        // and padding would blur where the data ends.
        if (c.header) p.zeros(64);
        ScenePackRecord r;
        std::string error;
        EXPECT_FALSE(parse(p.out, &r, &error));
        EXPECT_NE(error.find(c.block), std::string::npos) << error;
    }
}

// The head of a world-object record (plain sectioned form) announcing `vertices` vertices and no
// faces, followed by zeros for them, packed by zlib a megabyte at a time (the test never holds the
// inflated record). Returns the stored bytes behind the zlib header, and the raw size.
std::vector<uint8_t> zeroWorldObjectSection(int32_t vertices, uint32_t* rawSize) {
    std::vector<uint8_t> head = worldObject(0, 3);
    // Cuts the four 20-byte vertices and the 24-byte face off the plain record. What stays is the
    // 324-byte head, whose counts, behind the 128-byte name, are then replaced.
    head.resize(head.size() - 4 * 20 - 24);
    const int32_t counts[2] = {vertices, 0};
    std::memcpy(head.data() + 128, counts, 8);
    *rawSize = uint32_t(head.size() + size_t(vertices) * 20);
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::vector<uint8_t> out, chunk(1 << 16);
    const std::vector<uint8_t> zeros(1 << 20, 0);
    auto feed = [&](const uint8_t* data, size_t n, int flush) {
        z.next_in = const_cast<uint8_t*>(data);
        z.avail_in = uInt(n);
        // A completely filled output chunk means deflate may have more to give, so it is called
        // again until some room is left over. Stopping earlier would lose compressed bytes.
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(chunk.size());
            deflate(&z, flush);
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(head.data(), head.size(), Z_NO_FLUSH);
    for (uint64_t left = uint64_t(vertices) * 20; left > 0;) {
        const size_t n = size_t(std::min<uint64_t>(left, zeros.size()));
        left -= n;
        // The last piece of zeros carries Z_FINISH, which closes the stream. With a vertex count
        // of 0 there would be no such piece, so callers must pass at least 1.
        feed(zeros.data(), n, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&z);
    // Skips the two bytes of zlib stream header, which the sections of a pack do not store.
    return std::vector<uint8_t>(out.begin() + 2, out.end());
}

// A pack of about 2 MB of world objects of 2,097,152 vertices each (sections of zeros) announcing
// 15 GB, or more than the default budget where memory is larger, is refused under the default
// budget naming the block and the section that crosses it, and the parse's memory peak stays far
// below what the pack announces (measured in a child process of its own).
TEST(ScenePackParse, APackAnnouncingFifteenGigabytesIsRefusedUnderTheDefaultBudget) {
    unsetenv("YUB_PACK_MEMORY_MB");
    const uint64_t budget = scenePackMemoryBudget();
    uint32_t rawSize = 0;
    constexpr int32_t vertices = 1 << 21;
    const std::vector<uint8_t> section = zeroWorldObjectSection(vertices, &rawSize);
    // An object is charged twice over: for its inflated bytes, here 324 + 2,097,152 * 20 =
    // 41,943,364, and for the vertex array built from them.
    const uint64_t perObject = rawSize + uint64_t(vertices) * sizeof(MeshVertex);
    const uint64_t fifteen = uint64_t(15) << 30;
    // Takes enough objects to pass both 15 GB and the budget of this machine, within the object
    // limit. The assertion below stops the test on a machine with so much memory that the limit
    // gets in the way.
    const int32_t objects = int32_t(
        std::min<uint64_t>(std::max(fifteen / perObject + 1, budget / perObject + 2), SCENE_PACK_MAX_OBJECTS));
    ASSERT_GT(uint64_t(objects) * perObject, budget);
    PackBytes p;
    p.headerInt32(260, 3);
    p.headerInt32(320, 2);
    p.headerInt16(294, 1);
    p.headerByte(315, 1);
    p.put(objects);
    std::vector<size_t> offsets;
    for (int32_t k = 0; k < objects; ++k) {
        offsets.push_back(p.out.size());
        p.put(uint32_t(section.size()));
        p.put(rawSize);
        p.bytes(section.data(), section.size());
    }
    EXPECT_GT(uint64_t(objects) * perObject, fifteen);
    EXPECT_LT(p.out.size(), size_t(4) << 20);
    // The division rounds down, which is the index wanted: if the budget held 3.5 objects, objects
    // 0, 1 and 2 would fit and object 3 would cross it.
    const size_t crossing = size_t(budget / perObject);  // the first object the budget cannot hold

    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        // ru_maxrss is a high-water mark that does not fall again, so in the parent it could
        // include the peaks of earlier tests. The child compares its own mark before and after the
        // parse.
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        ScenePackRecord r;
        std::string error;
        const bool parsed = parse(p.out, &r, &error);
        getrusage(RUSAGE_SELF, &after);
        // One line with three parts: 0 or 1 for the result, the growth of the peak in kilobytes,
        // and the error, which comes last because it contains spaces itself.
        const std::string report = std::to_string(parsed) + " " + std::to_string(after.ru_maxrss - before.ru_maxrss) +
                                   " " + error;
        (void)!write(pipeEnds[1], report.data(), report.size());
        // _exit leaves at once, so the child neither runs the rest of the test program nor flushes
        // output buffers it inherited from the parent.
        _exit(0);
    }
    // The parent has to close its copy of the writing end, or the read loop below would never see
    // the end of the data.
    close(pipeEnds[1]);
    std::string report;
    char buffer[512];
    // Reads up to the end before waiting for the child; the other way round, a child blocked on a
    // full pipe and a waiting parent could hold each other up.
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, size_t(n));
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
    // Searches from behind the result digit and its space, so this finds the space after the
    // kilobytes.
    const size_t gap = report.find(' ', 2);
    ASSERT_NE(gap, std::string::npos) << report;
    EXPECT_EQ(report.substr(0, 2), "0 ") << report;
    const long peakKilobytes = std::stol(report.substr(2, gap - 2));
    const std::string error = report.substr(gap + 1);
    EXPECT_LT(peakKilobytes, 1L << 20) << error;  // under 1 GB
    EXPECT_NE(error.find("is refused: block 12 (world objects) at offset " + std::to_string(offsets[crossing]) + " needs " +
                         std::to_string(perObject) + " bytes more, past the memory budget of " + std::to_string(budget)),
              std::string::npos)
        << error;
}

// A JPEG 2000 file's boxes up to its image header, announcing `width` x `height`.
std::vector<uint8_t> jp2Head(uint32_t width, uint32_t height) {
    std::vector<uint8_t> out;
    // JPEG 2000 boxes store their numbers with the high byte first, whereas the pack around them
    // is little-endian.
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
    };
    auto text = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    be32(12), text("jP  "), be32(0x0d0a870a);
    be32(20), text("ftyp"), text("jp2 "), be32(0), text("jp2 ");
    // A box's length includes its own 8 bytes of length and type, so the outer box is 8 plus the
    // 22 of the image header inside it. The height comes before the width. No image data follows:
    // the size must be judged from the header alone.
    be32(8 + 22), text("jp2h");
    be32(22), text("ihdr"), be32(height), be32(width);
    out.insert(out.end(), {0, 3, 7, 7, 0, 0});
    return out;
}

// Encoded textures and bump maps are charged for the pixels their headers announce, whichever
// JPEG 2000 form holds them: a 30,000 x 30,000 image is refused under a 64 MB budget, naming its
// block, and a 64 x 64 one is read.
TEST(ScenePackParse, EncodedImagesAreChargedForTheirDecodedPixels) {
    struct Case {
        const char* name;
        bool bump;
        uint32_t side;
        bool refused;
    };
    // 30,000 x 30,000 is 900 million pixels, far past 64 MB even at one byte each, although the
    // file holds under a hundred bytes of image. The small images make sure that it is the size,
    // and not the missing image data, that gets refused.
    const Case cases[] = {
        {"huge texture", false, 30000, true},
        {"small texture", false, 64, false},
        {"huge bump map", true, 30000, true},
        {"small bump map", true, 64, false},
    };
    setenv("YUB_PACK_MEMORY_MB", "64", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> image = jp2Head(c.side, c.side);
        PackBytes p;
        p.headerInt32(c.bump ? 288 : 276, 2);
        p.headerInt32(320, 2);
        p.put(int32_t(5));
        // A bump map's record repeats the side lengths ahead of the encoded image; a texture's
        // record has none, so there the image's own header is the one place to find them.
        if (c.bump) {
            p.put(int32_t(c.side));
            p.put(int32_t(c.side));
            p.put(int32_t(2));  // JPEG 2000
        } else {
            p.put(int32_t(2 << 16));
            p.put(uint8_t(100));
            p.put(uint8_t(0));
            p.put(int16_t(0));
        }
        p.put(int32_t(image.size()));
        p.bytes(image.data(), image.size());
        p.put(int32_t(-1));
        p.put(int32_t(-1));
        ScenePackRecord r;
        std::string error;
        EXPECT_EQ(parse(p.out, &r, &error), !c.refused) << error;
        if (c.refused) {
            EXPECT_NE(error.find(c.bump ? "is refused: block 22 (bump maps)" : "is refused: block 21 (textures)"),
                      std::string::npos)
                << error;
        } else {
            EXPECT_EQ((c.bump ? r.bumps.size() : r.textures.size()), 1u);
        }
    }
    // The setting belongs to the process, and tests that run later expect the default.
    unsetenv("YUB_PACK_MEMORY_MB");
}

// Announced counts are charged against the memory budget before anything is allocated: of two
// world objects that each take 60% of the budget, the second is refused, naming its block and
// offset; a budget twice as large reads both. The sections are zeros, so the pack stays small.
TEST(ScenePackParse, PacksPastTheMemoryBudgetAreRefusedBeforeAllocating) {
    constexpr uint64_t budgetMb = 64;
    const uint64_t perElement = sizeof(MeshVertex) + sizeof(MeshFace) + 20 + 24;  // arrays and inflated bytes
    // Each of the n vertices and n faces together cost perElement bytes, so an object comes to
    // about 40 of the 64 MB. One fits and two do not, while twice the budget, 128 MB, holds both.
    const int32_t n = int32_t((budgetMb << 20) * 6 / 10 / perElement);
    std::vector<uint8_t> object = worldObject(0, 3);
    object.resize(object.size() - 4 * 20 - 24);  // the record's head: name, counts, placement, planes
    // Overwrites the vertex and face counts, which follow the 128-byte name of the plain form.
    std::memcpy(object.data() + 128, &n, 4);
    std::memcpy(object.data() + 132, &n, 4);
    object.resize(object.size() + size_t(n) * (20 + 24), 0);  // every face names vertex 0
    PackBytes p;
    p.headerInt32(260, 3);
    p.headerInt32(320, 2);
    p.headerInt16(294, 1);
    p.headerByte(315, 1);
    p.put(int32_t(2));
    const size_t firstAt = p.out.size();
    p.section(object, true);
    const size_t secondAt = p.out.size();
    p.section(object, true);
    ASSERT_LT(p.out.size(), size_t(1) << 20);

    ScenePackRecord r;
    std::string error;
    setenv("YUB_PACK_MEMORY_MB", std::to_string(budgetMb).c_str(), 1);
    // The budget must follow the environment at each call and not be remembered from the first, as
    // this test changes it several times in one process.
    EXPECT_EQ(scenePackMemoryBudget(), budgetMb << 20);
    EXPECT_FALSE(parse(p.out, &r, &error));
    const auto refusedAt = [&](size_t at) {
        return error.find("is refused: block 12 (world objects) at offset " + std::to_string(at) + " needs ") !=
               std::string::npos;
    };
    // Both sections are charged in file order before either is inflated: the second is refused.
    EXPECT_TRUE(refusedAt(secondAt)) << error;
    (void)firstAt;
    EXPECT_NE(error.find("past the memory budget of " + std::to_string(budgetMb << 20) + " bytes"), std::string::npos)
        << error;
    setenv("YUB_PACK_MEMORY_MB", std::to_string(2 * budgetMb).c_str(), 1);
    EXPECT_TRUE(parse(p.out, &r, &error)) << error;
    EXPECT_EQ(r.worldObjects.size(), 2u);
    // A value that is not a positive number of megabytes leaves the default, a quarter of memory.
    unsetenv("YUB_PACK_MEMORY_MB");
    const uint64_t quarter = scenePackMemoryBudget();
    EXPECT_EQ(quarter, uint64_t(sysconf(_SC_PHYS_PAGES)) * uint64_t(sysconf(_SC_PAGE_SIZE)) / 4);
    // A number with letters behind it must be rejected as a whole: "12x" may not count as 12.
    for (const char* unusable : {"0", "-5", "12x", ""}) {
        setenv("YUB_PACK_MEMORY_MB", unusable, 1);
        EXPECT_EQ(scenePackMemoryBudget(), quarter) << unusable;
    }
    unsetenv("YUB_PACK_MEMORY_MB");
}
