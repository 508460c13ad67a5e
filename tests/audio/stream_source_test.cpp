/*
 * Checks that a stream source reads the same way from a memory block and from a file. Reads and
 * seeks move one shared offset, and running past the end sets a fault in the source while the read
 * still answers the size asked for. A caller therefore has to look at the fault, not at the
 * returned count, to notice missing data.
 */
#include "audio/stream_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

const uint8_t BLOCK[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST(StreamSourceTest, MemoryReadsAdvanceAndFieldsAreLittleEndian) {
    StreamSource s = sndStreamFromMemory(BLOCK, 10);
    uint16_t items[4];
    EXPECT_EQ(sndStreamRead(items, 2, 4, &s), 8);
    EXPECT_EQ(s.offset, 8);
    EXPECT_EQ(s.fault, 0);
    // From offset 1 the reads take 2, 4, 1 and 2 bytes and end exactly at 10, which must not count
    // as a fault.
    sndStreamSeek(&s, 1);
    EXPECT_EQ(sndStreamReadU16(&s), 0x0302);
    EXPECT_EQ(sndStreamReadU32(&s), 0x07060504u);
    EXPECT_EQ(sndStreamReadByte(&s), 8);
    // Two characters and the terminator.
    char text[3];
    sndStreamReadText(&s, text, 2);
    EXPECT_EQ(std::string(text), "\x09\x0a");
    EXPECT_EQ(s.fault, 0);
    sndStreamClose(&s);
    EXPECT_EQ(s.offset, 0);
}

// A short read answers the full count, keeps the tail of the buffer and sets the fault, from memory
// and from a file alike.
TEST(StreamSourceTest, ShortReadsKeepTheTailAndSetTheFault) {
    // The process id keeps test runs going on at the same time from sharing the file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("stream_source_" + std::to_string(::getpid()))).string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(BLOCK, 1, 10, f);
    std::fclose(f);

    StreamSource memory = sndStreamFromMemory(BLOCK, 10);
    StreamSource file{};
    ASSERT_TRUE(sndStreamOpenFile(&file, path.c_str()));
    EXPECT_EQ(file.size, 10);
    for (StreamSource* s : {&memory, &file}) {
        // Four bytes remain after offset 6, so half of the eight asked for arrive and the 0xEE
        // fill shows which half was left alone.
        sndStreamSeek(s, 6);
        uint8_t buffer[8] = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(sndStreamRead(buffer, 4, 2, s), 8);
        EXPECT_EQ(buffer[0], 7);
        EXPECT_EQ(buffer[3], 10);
        EXPECT_EQ(buffer[4], 0xEE);
        EXPECT_EQ(buffer[7], 0xEE);
        EXPECT_EQ(s->fault, 1);
        EXPECT_EQ(sndStreamReadU32(s), 0u);  // nothing left
    }
    EXPECT_EQ(memory.offset, 10);
    sndStreamClose(&file);
    EXPECT_EQ(file.file, nullptr);
    std::remove(path.c_str());

    StreamSource seeking = sndStreamFromMemory(BLOCK, 10);
    // A seek past the end stops at the end, 10, and sets the fault.
    sndStreamSeek(&seeking, 11);
    EXPECT_EQ(seeking.fault, 1);
    EXPECT_EQ(seeking.offset, 10);
    StreamSource missing{};
    EXPECT_FALSE(sndStreamOpenFile(&missing, "/no/such/file"));
}

}  // namespace
