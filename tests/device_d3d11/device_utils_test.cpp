/*
 * Tests the small device helpers: the log file, the file check, the group list, the processor
 * count and sleep, and the defaults of an effect buffer. The log and file tests run in a temporary
 * working folder, because the names they use are relative to it. The others need no folder and no
 * device.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/buffers/effect_buffer.h"
#include "device/d3d11/device_d3d11.h"

namespace {

// Runs the body in a fresh temporary folder (the log file lives in the working folder).
class InTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/yub_device_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        // Saved before the change of folder, as TearDown needs it to get back.
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(chdir(folder.c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous), 0);
        // rmdir removes only empty folders, so the content goes first. No test makes all of these
        // entries, and a failed removal is ignored.
        std::remove((folder + "/red3a_log.txt").c_str());
        std::remove((folder + "/file.bin").c_str());
        rmdir((folder + "/sub").c_str());
        rmdir(folder.c_str());
    }
    static std::string readAll(const char* path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string folder;
    char previous[4096];
};

}  // namespace

TEST_F(InTempFolder, LogKeepsTheRunsLinesAndTheNextRunTruncates) {
    devLogRestart();  // as at program start
    devLog("first");
    devLog("second");
    EXPECT_EQ(readAll("red3a_log.txt"), "first\nsecond\n");
    // The log's state outlives a single call, so a new run has to be announced: without this the
    // third line would join the first two.
    devLogRestart();
    devLog("next run");
    EXPECT_EQ(readAll("red3a_log.txt"), "next run\n");
}

TEST_F(InTempFolder, FileExistsOnlyForReadableFiles) {
    EXPECT_EQ(devFileExists("file.bin"), 0);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the check.
    std::ofstream("file.bin") << "x";
    EXPECT_EQ(devFileExists("file.bin"), 1);
    ASSERT_EQ(mkdir("sub", 0700), 0);
    // On Linux fopen can open a folder for reading, so a successful open alone wouldn't be enough
    // to get 0 here.
    EXPECT_EQ(devFileExists("sub"), 0);
    EXPECT_EQ(devFileExists(nullptr), 0);
}

TEST(DeviceUtils, GroupListAppendsAtTheEnd) {
    GroupKeyList list;
    GroupBucket* a = devGroupListAppend(list, 5);
    EXPECT_EQ(list.count, 1);
    // Key 3 goes after key 5: the list keeps the order of appending and doesn't sort.
    GroupBucket* b = devGroupListAppend(list, 3);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.first, a);
    EXPECT_EQ(list.last, b);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->prev, a);
    EXPECT_EQ(b->key, 3u);
    EXPECT_EQ(b->tagFaces[8].count, 0);
    EXPECT_EQ(b->tagFaces[8].cursorIndex, -1);
    // The buckets come from the heap, and the test frees them itself.
    delete a;
    delete b;
}

TEST(DeviceUtils, ProcessorsAndSleep) {
    EXPECT_GE(devProcessorCount(), 1);
    devSleep(0);  // yields
    devSleep(1);
}

TEST(EffectBufferRecord, FreshBufferHasItsDefaults) {
    auto buffer = std::make_unique<EffectBuffer>();
    // Two fields are spoiled first, so the checks prove that constructEffectBuffer resets a used
    // buffer. The pointer is merely a value other than null and is not followed.
    buffer->builtinId = 12;
    buffer->vectorIndex[7] = reinterpret_cast<EffectParam*>(buffer.get());
    EXPECT_EQ(constructEffectBuffer(buffer.get()), buffer.get());
    EXPECT_EQ(buffer->builtinId, -666);
    EXPECT_EQ(buffer->lightNumber, -1);
    EXPECT_EQ(buffer->mappedKey, -1);
    EXPECT_EQ(buffer->keyFrom, -1);
    EXPECT_EQ(buffer->keyTo, 0);
    EXPECT_EQ(buffer->groups.cursorIndex, -1);
    EXPECT_EQ(buffer->groups.count, 0);
    EXPECT_EQ(buffer->listIndex, -1);
    EXPECT_EQ(buffer->drawEnable, 1);
    EXPECT_EQ(buffer->layered, 1);
    EXPECT_EQ(buffer->grouped, 0);
    EXPECT_EQ(buffer->formatFlags, 0);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this expects the identity.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(buffer->viewProj[i], i % 5 == 0 ? 1.0f : 0.0f) << i;
    // The tables have one entry for each value a byte can take.
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(buffer->vectorIndex[i], nullptr);
        EXPECT_EQ(buffer->matrixIndex[i], nullptr);
    }
    for (int i = 0; i < EFFECT_SAMPLER_SLOTS; ++i) {
        EXPECT_EQ(buffer->samplerNames[i], nullptr);
        EXPECT_EQ(buffer->samplerVariables[i], nullptr);
    }
    EXPECT_EQ(buffer->compiledEffect, nullptr);
    EXPECT_EQ(buffer->translator, nullptr);
    EXPECT_EQ(bufferD3D11(*buffer).vertexBuffer, nullptr);
}
