/*
 * Exercises small foundation helpers for paths, pair sorting, text cleaning, zlib data and
 * callbacks, each through plain calls with known results. Most groups walk a table of cases and
 * compare what comes back, including empty and null input. The path helpers return pointers the
 * test does not free, the text and sort helpers rewrite the caller's arrays, and the zlib helper
 * hands over a buffer the caller must free. No test depends on another having run first.
 */
#include "foundation/callback_helpers.h"
#include "foundation/lists/pair_sort.h"
#include "foundation/packing/zlib_uncompress.h"
#include "foundation/streams/file_path.h"
#include "foundation/text_clean.h"

#include <unistd.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <pthread.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(FilePath, SlashCopyAndInPlace)
{
    EXPECT_STREQ(pathSlashCopy("data\\levels\\one.pack"), "data/levels/one.pack");
    EXPECT_STREQ(pathSlashCopy(""), "");
    EXPECT_STREQ(pathSlashCopy(nullptr), "");
    // The result of one call is the input of the next, so the function must cope with a source
    // that may already lie in its own result buffer.
    EXPECT_STREQ(pathSlashCopy(pathSlashCopy("a\\b")), "a/b");
    EXPECT_STREQ(fileExtensionUpper(fileExtensionUpper("x.tar.gz")), "GZ");

    char path[] = "a\\b/c\\";
    pathSlashInPlace(path);
    EXPECT_STREQ(path, "a/b/c/");
    char empty[] = "";
    pathSlashInPlace(empty);
    EXPECT_STREQ(empty, "");
}

TEST(FilePath, LongPathsAreCutToTheBuffer)
{
    const std::string longPath(PATH_BUFFER_SIZE * 2, '\\');
    const char* copy = pathSlashCopy(longPath.c_str());
    // One byte of the buffer is kept for the terminator.
    EXPECT_EQ(std::strlen(copy), static_cast<size_t>(PATH_BUFFER_SIZE - 1));
    EXPECT_EQ(copy[0], '/');
    // A name without a dot counts as all extension, as "readme" does in the ExtensionUpper cases,
    // so this result is cut at the same length.
    EXPECT_EQ(std::strlen(fileExtensionUpper(longPath.c_str())), static_cast<size_t>(PATH_BUFFER_SIZE - 1));
}

TEST(FilePath, ExtensionUpper)
{
    struct Case {
        const char* name;
        const char* expected;
    };
    // The text after the last dot decides: a final dot gives an empty result. Only letters change,
    // so "t1_z" becomes "T1_Z".
    const Case cases[] = {
        {"scene.pack.png", "PNG"},
        {"readme", "README"},
        {"photo.JpG", "JPG"},
        {"archive.", ""},
        {"x.t1_z", "T1_Z"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(fileExtensionUpper(c.name), c.expected) << c.name;
}

TEST(FilePath, ResultBuffersArePerThread)
{
    const char* mine = fileExtensionUpper("a.png");
    std::thread other([] { fileExtensionUpper("b.jpg"); });
    // Joining first makes sure the other call has finished. With one buffer shared by the threads,
    // mine would now read "JPG".
    other.join();
    EXPECT_STREQ(mine, "PNG");
}

TEST(FilePath, CanOpen)
{
    // The process id keeps test processes running at the same time from touching each other's
    // file.
    const std::string path = ::testing::TempDir() + std::to_string(getpid()) + "_file_path_can_open.bin";
    // A file left by an earlier run would make the first check fail.
    std::remove(path.c_str());
    EXPECT_FALSE(fileCanOpen(path.c_str()));
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_TRUE(fileCanOpen(path.c_str()));
    std::remove(path.c_str());
    EXPECT_FALSE(fileCanOpen(nullptr));
    EXPECT_FALSE(fileCanOpen(::testing::TempDir().c_str())); // a folder is not a file
}

TEST(PairSort, SortsKeysAndMovesIndices)
{
    struct Case {
        std::vector<float> keys;
        bool descending;
        std::vector<float> sortedKeys;
        // Empty where equal keys leave the index order open, as with 2, 2, 2; such a case relies
        // on the pairing check at the end of the loop.
        std::vector<int32_t> sortedIndices;
    };
    const Case cases[] = {
        {{1, 3, 2}, true, {3, 2, 1}, {1, 2, 0}},
        {{1, 3, 2}, false, {1, 2, 3}, {0, 2, 1}},
        {{1, 5, 3}, true, {5, 3, 1}, {1, 2, 0}},
        {{2, 2, 2}, true, {2, 2, 2}, {}},
        {{4}, true, {4}, {0}},
        {{-1, 0.5f, -7, 9, 0}, false, {-7, -1, 0, 0.5f, 9}, {2, 0, 4, 1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<float> keys = c.keys;
        std::vector<int32_t> indices(keys.size());
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = static_cast<int32_t>(i);
        // The upper bound is inclusive: three keys give 2, and a single key gives the range 0 to
        // 0.
        const int32_t hi = static_cast<int32_t>(keys.size()) - 1;
        if (c.descending)
            sortPairsDescending(indices.data(), keys.data(), 0, hi);
        else
            sortPairsAscending(indices.data(), keys.data(), 0, hi);
        EXPECT_EQ(keys, c.sortedKeys);
        if (!c.sortedIndices.empty()) {
            EXPECT_EQ(indices, c.sortedIndices);
        }
        // Indices always travel with their keys.
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(keys[i], c.keys[indices[i]]);
    }
}

TEST(PairSort, SortsOnlyTheRangeAndSurvivesLargeAndNaNInput)
{
    std::vector<float> keys = {9, 1, 3, 2, 0};
    std::vector<int32_t> indices = {0, 1, 2, 3, 4};
    // Both bounds are inclusive, so positions 1 to 3 are sorted and 1, 3, 2 becomes 3, 2, 1.
    sortPairsDescending(indices.data(), keys.data(), 1, 3);
    EXPECT_EQ(keys, (std::vector<float>{9, 3, 2, 1, 0}));

    // Sorted input makes one part of every partition a single element. Sorting is done on a thread
    // with a 128 KiB stack, as script threads may have: the stack must not grow with the input.
    struct Job {
        std::vector<float> keys;
        std::vector<int32_t> indices;
    } job;
    constexpr int32_t n = 6000;
    for (int32_t i = 0; i < n; ++i) {
        job.keys.push_back(static_cast<float>(i));
        job.indices.push_back(i);
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    // pthread_create takes a plain function pointer, which only a lambda without captures converts
    // to. The job therefore arrives through the void pointer, while n needs no capture because it
    // is a constant expression.
    auto sortBothWays = [](void* p) -> void* {
        Job& j = *static_cast<Job*>(p);
        // Each pass receives input sorted the opposite way. The last one is descending, so
        // position 0 ends with key 5999 and index 5999.
        sortPairsDescending(j.indices.data(), j.keys.data(), 0, n - 1);
        sortPairsAscending(j.indices.data(), j.keys.data(), 0, n - 1);
        sortPairsDescending(j.indices.data(), j.keys.data(), 0, n - 1);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, sortBothWays, &job), 0);
    // The job lives on this stack frame and is read below, so the thread must be done with it
    // first.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(job.keys[i], static_cast<float>(n - 1 - i));
        ASSERT_EQ(job.indices[i], n - 1 - i);
    }

    // NaN keys: stays inside the range and keeps every pair together.
    std::vector<float> withNaN = {3, NAN, 1, NAN, 2};
    std::vector<int32_t> nanIndices = {0, 1, 2, 3, 4};
    sortPairsDescending(nanIndices.data(), withNaN.data(), 0, 4);
    // NaN has no place in an order, so only the pairing is checked: index 0 must still sit beside
    // 3, index 2 beside 1 and index 4 beside 2. NaN never equals itself, hence isnan for indices 1
    // and 3.
    for (int32_t i = 0; i < 5; ++i) {
        const int32_t from = nanIndices[i];
        if (from == 1 || from == 3)
            EXPECT_TRUE(std::isnan(withNaN[i]));
        else
            EXPECT_EQ(withNaN[i], static_cast<float>(from == 0 ? 3 : from == 2 ? 1 : 2));
    }
}

TEST(TextClean, DropCR)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"a\r\nb", "a\nb"},
        {"\r\r\r", ""},
        {"", ""},
        {"no returns", "no returns"},
        {"\rx\ry\r", "xy"},
    };
    for (const Case& c : cases) {
        // The cleaning works in place and literals are not writable, so it gets a copy. The string
        // object keeps its old length afterwards, which is why the comparison goes through c_str
        // and stops at the new terminator.
        std::string text = c.text;
        textDropCR(text.data());
        EXPECT_STREQ(text.c_str(), c.expected);
    }
    textDropCR(nullptr);
}

TEST(TextClean, StripLeadAndControls)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Control bytes go wherever they stand, spaces only at the start. In the third case two spaces
    // are dropped, the tab ends the leading run and is dropped itself, and the next two spaces
    // stay.
    const Case cases[] = {
        {"   \"x\" -> [bad]", "\"x\" -> [bad]"},
        {"a\tb\r\nc", "abc"},
        {"  \t  lead", "  lead"},  // only the spaces before the first other byte are leading
        {"keep  inner  spaces ", "keep  inner  spaces "},
        {"\n\r\t", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        textStripLeadAndControls(text.data());
        EXPECT_STREQ(text.c_str(), c.expected) << c.text;
    }
    textStripLeadAndControls(nullptr);
}

std::vector<unsigned char> compressed(const std::string& text)
{
    // compressBound gives the worst-case length; compress then overwrites size with the length
    // really used, and the vector is trimmed to it.
    uLongf size = compressBound(text.size());
    std::vector<unsigned char> out(size);
    EXPECT_EQ(compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
    out.resize(size);
    return out;
}

TEST(ZlibUncompress, RoundTripAndZeroPadding)
{
    const std::string text = "abcabcabcabcabcabc hello hello hello";
    const std::vector<unsigned char> packed = compressed(text);

    unsigned char* exact = zlibUncompressNew(packed.data(), packed.size(), static_cast<int64_t>(text.size()));
    ASSERT_NE(exact, nullptr);
    EXPECT_EQ(std::memcmp(exact, text.data(), text.size()), 0);
    std::free(exact);

    // The size is the room to provide, not the exact output length; the 8 bytes past the text must
    // read as zero.
    unsigned char* larger = zlibUncompressNew(packed.data(), packed.size(), static_cast<int64_t>(text.size()) + 8);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(std::memcmp(larger, text.data(), text.size()), 0);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(larger[text.size() + i], 0);
    std::free(larger);

    // Even empty text packs to a non-empty stream. Unpacking it to size 0 must still give a
    // pointer, since null means failure.
    const std::vector<unsigned char> empty = compressed("");
    unsigned char* nothing = zlibUncompressNew(empty.data(), empty.size(), 0);
    EXPECT_NE(nothing, nullptr);
    std::free(nothing);
}

TEST(ZlibUncompress, RefusesFailuresAndBadSizes)
{
    const std::string text(1000, 'q');
    const std::vector<unsigned char> packed = compressed(text);
    const std::vector<unsigned char> garbage(64, 0x5A);
    // The first half keeps a valid start, so the failure can only show once the input runs out.
    const std::vector<unsigned char> truncated(packed.begin(), packed.begin() + packed.size() / 2);

    struct Case {
        const char* what;
        const void* data;
        size_t dataSize;
        int64_t size;
    };
    // The text is 1000 bytes long, so 999 is one too few. The last two rows separate a null
    // pointer with a length from a valid pointer without one.
    const Case cases[] = {
        {"too small for the output", packed.data(), packed.size(), 999},
        {"not a zlib stream", garbage.data(), garbage.size(), 1000},
        {"truncated stream", truncated.data(), truncated.size(), 1000},
        {"negative size", packed.data(), packed.size(), -1},
        {"size above the limit", packed.data(), packed.size(), ZLIB_UNCOMPRESS_MAX_SIZE + 1},
        {"null data", nullptr, 10, 1000},
        {"no data", packed.data(), 0, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zlibUncompressNew(c.data, c.dataSize, c.size), nullptr) << c.what;
}

// Counts callback calls. It sits outside the test because a lambda without captures can reach it
// here.
int constructed = 0;

TEST(CallbackHelpers, ConstructEachCopyWordsIdentity)
{
    emptyStub();

    struct Record {
        int32_t tag;
        // Padding makes a record 16 bytes, so a step of any size other than the one passed would
        // put the tags in the wrong places.
        int32_t pad[3];
    };
    Record records[5] = {};
    constructed = 0;
    // Four of five records are constructed: tags 1 to 4 prove ascending order, and the untouched
    // fifth shows that the count is respected.
    arrayConstructEach(records, sizeof(Record), 4, [](void* p) { static_cast<Record*>(p)->tag = ++constructed; });
    EXPECT_EQ(records[0].tag, 1);
    EXPECT_EQ(records[3].tag, 4);
    EXPECT_EQ(records[4].tag, 0);
    arrayConstructEach(records, sizeof(Record), 0, [](void*) { FAIL(); });

    const int32_t src[3] = {1, 2, 3};
    int32_t dst[3] = {0, 0, 0};
    // The length is in bytes: 11 / 4 gives 2 words, and the 3 bytes left over are not copied, so
    // dst[2] stays 0.
    copyIntWords(dst, src, 11); // two whole words
    EXPECT_EQ(dst[0], 1);
    EXPECT_EQ(dst[1], 2);
    EXPECT_EQ(dst[2], 0);

    int value = 0;
    EXPECT_EQ(identityPtr(&value), &value);
    EXPECT_EQ(identityPtr(nullptr), nullptr);
}

} // namespace
