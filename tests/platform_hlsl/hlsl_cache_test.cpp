/*
 * Drives the on-disk compile cache through hlslCompile and through the cache's own path, load and
 * store calls. The fixture compiles a reference with the cache off, then points the cache at a
 * private folder, and tests compare later results with those bytes. Folder and driver text are set
 * by free functions rather than handed to a compile, so they carry over between calls until
 * teardown clears them.
 */
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "hlsl_test_programs.h"
#include "platform/hlsl/hlsl_cache.h"
#include "platform/hlsl/hlsl_compiler.h"

namespace {

std::string fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Skipping names that start with a dot drops "." and "..", but hidden files too. A folder that
// cannot be opened gives an empty list, the same as one with no entries.
std::vector<std::string> entries(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  return names;
}

struct Compiled {
  int32_t hr = 0;
  std::vector<unsigned char> code;
  std::string messages;
};

Compiled compileBytes(const std::string& text, const char* entry, const char* target, uint32_t flags) {
  Compiled c;
  HlslBlobPtr code, errors;
  c.hr = hlslCompile(text.data(), text.size(), nullptr, entry, target, flags, 0, &code, &errors);
  if (code) c.code = code->bytes;
  c.messages = hlslBlobText(errors.get());
  return c;
}

// Has to describe the same compile as compilePixel in text, entry point, target and flags.
// Otherwise its path names a file that compile does not touch.
HlslCacheInput pixelInput() { return {PIXEL_PROGRAM, "", "RenderPassPS0", "ps_5_0", PS_FLAGS}; }

// Each test gets a folder of its own, and the cache is off again afterwards.
class HlslCache : public ::testing::Test {
 protected:
  // mkdtemp fills in the X's in place, so the pattern is a writable array. Only root is made here;
  // the folder inside it comes from hlslCacheSetFolder, and a later test's chmod relies on it
  // being there.
  void SetUp() override {
    char pattern[] = "/tmp/hlsl_cache_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    folder = root + "/YUB";
    hlslCacheSetDriverText("test driver\n");
    hlslCacheSetFolder(folder);
    // The reference: what the bridge makes with no cache in the way.
    hlslCacheSetFolder("");
    reference = compileBytes(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS);
    ASSERT_EQ(reference.hr, HLSL_OK) << reference.messages;
    hlslCacheSetFolder(folder);
  }
  void TearDown() override {
    hlslCacheSetFolder("");
    hlslCacheSetDriverText("");
    // rmdir removes only empty directories, so the entries go first, then the folder, then its
    // parent.
    for (const std::string& name : entries(folder)) std::remove((folder + "/" + name).c_str());
    rmdir(folder.c_str());
    rmdir(root.c_str());
  }
  Compiled compilePixel() { return compileBytes(PIXEL_PROGRAM, "RenderPassPS0", "ps_5_0", PS_FLAGS); }

  std::string root, folder;
  Compiled reference;
};

}  // namespace

TEST_F(HlslCache, FirstCompileWritesOneEntryTheSecondReadsIt) {
  const Compiled cold = compilePixel();
  ASSERT_EQ(cold.hr, HLSL_OK);
  EXPECT_EQ(cold.code, reference.code);
  EXPECT_EQ(entries(folder).size(), 1u);
  const std::string path = hlslCacheEntryPath(pixelInput());
  ASSERT_FALSE(path.empty());
  const std::string good = fileBytes(path);
  ASSERT_FALSE(good.empty());

  // Served from the entry: another program's valid entry put in its place comes back.
  const std::string vertex = VERTEX_PROGRAM;
  const Compiled other = compileBytes(vertex, "RenderPassVS0", "vs_5_0", VS_FLAGS);
  ASSERT_EQ(other.hr, HLSL_OK);
  HlslBlob otherBlob{other.code};
  // Files the vertex code under the pixel input. A compile that ignored the cache would return
  // pixel code and fail the next check.
  hlslCacheStore(pixelInput(), otherBlob, nullptr);
  EXPECT_EQ(compilePixel().code, other.code);

  writeBytes(path, good);
  const Compiled warm = compilePixel();
  EXPECT_EQ(warm.hr, HLSL_OK);
  EXPECT_EQ(warm.code, reference.code);
  EXPECT_EQ(warm.messages, reference.messages);
  EXPECT_EQ(entries(folder).size(), 2u);  // the pixel entry and the vertex one, no partial files
}

TEST_F(HlslCache, DamagedEntriesAreIgnoredAndWrittenAnew) {
  ASSERT_EQ(compilePixel().hr, HLSL_OK);
  const std::string path = hlslCacheEntryPath(pixelInput());
  const std::string good = fileBytes(path);
  // Keeps the indices 9 and 24 used below inside the entry, and makes its first 48 bytes a real
  // truncation.
  ASSERT_GT(good.size(), 64u);
  struct Damage {
    const char* what;
    std::string bytes;
  };
  // Each XOR flips a single bit, so the byte is sure to change while the file keeps its length;
  // comparing sizes would not notice these.
  std::string flippedBody = good, flippedKey = good, flippedLength = good, wrongMagic = good;
  flippedBody[good.size() / 2] ^= 0x10;
  flippedKey[9] ^= 0x01;
  flippedLength[24] ^= 0x01;
  wrongMagic[0] = 'X';
  const Damage cases[] = {
      {"empty", ""},
      {"header only", good.substr(0, 48)},
      {"cut short", good.substr(0, good.size() - 1)},
      {"one byte too many", good + "x"},
      {"a payload byte changed", flippedBody},
      {"another input's key", flippedKey},
      {"a wrong length", flippedLength},
      {"not an entry", wrongMagic},
  };
  // The last check wants the rewritten file equal to the first one byte for byte, so an entry must
  // not hold anything that varies between writes, such as a time.
  for (const Damage& d : cases) {
    writeBytes(path, d.bytes);
    const Compiled c = compilePixel();
    EXPECT_EQ(c.hr, HLSL_OK) << d.what;
    EXPECT_EQ(c.code, reference.code) << d.what;
    EXPECT_EQ(fileBytes(path), good) << d.what;
  }
}

TEST_F(HlslCache, WarningsTravelWithTheEntryAndFailuresAreNotKept) {
  const std::string warnings = "(3,1): warning: something odd\n";
  HlslBlob code{reference.code};
  HlslBlob text;
  text.bytes.assign(warnings.begin(), warnings.end());
  // hlslBlobText hands back a C string, so the message blob carries its own terminating zero.
  text.bytes.push_back(0);
  hlslCacheStore(pixelInput(), code, &text);
  HlslBlobPtr loaded, errors;
  ASSERT_TRUE(hlslCacheLoad(pixelInput(), &loaded, &errors));
  EXPECT_EQ(loaded->bytes, reference.code);
  EXPECT_EQ(hlslBlobText(errors.get()), warnings);

  const std::string broken = PIXEL_PROGRAM + "\nthis is not hlsl;\n";
  const Compiled failed = compileBytes(broken, "RenderPassPS0", "ps_5_0", PS_FLAGS);
  EXPECT_NE(failed.hr, HLSL_OK);
  EXPECT_EQ(entries(folder).size(), 1u);
}

// The input is rebuilt before each change, so every comparison differs from the base in one part
// only. Only paths are computed; nothing is compiled. Restoring the driver text must bring the
// first path back.
TEST_F(HlslCache, EveryPartOfTheInputAndTheDriverNameTheEntry) {
  const std::string base = hlslCacheEntryPath(pixelInput());
  HlslCacheInput input = pixelInput();
  input.entryPoint = "Other";
  EXPECT_NE(hlslCacheEntryPath(input), base);
  input = pixelInput();
  input.flags1 ^= HLSL_COMPILE_SKIP_OPTIMIZATION;
  EXPECT_NE(hlslCacheEntryPath(input), base);
  input = pixelInput();
  input.sourceName = "effect.fx";
  EXPECT_NE(hlslCacheEntryPath(input), base);
  input = pixelInput();
  input.target = "vs_5_0";
  EXPECT_NE(hlslCacheEntryPath(input), base);
  input = pixelInput();
  input.output = HlslOutput::SPIRV;
  EXPECT_NE(hlslCacheEntryPath(input), base);
  hlslCacheSetDriverText("another driver\n");
  EXPECT_NE(hlslCacheEntryPath(pixelInput()), base);
  hlslCacheSetDriverText("test driver\n");
  EXPECT_EQ(hlslCacheEntryPath(pixelInput()), base);
}

TEST_F(HlslCache, OffWritesAndReadsNothing) {
  hlslCacheSetFolder("");
  EXPECT_EQ(hlslCacheEntryPath(pixelInput()), "");
  const Compiled c = compilePixel();
  EXPECT_EQ(c.code, reference.code);
  EXPECT_TRUE(entries(folder).empty());
  HlslBlobPtr code;
  EXPECT_FALSE(hlslCacheLoad(pixelInput(), &code, nullptr));
}

TEST_F(HlslCache, AFolderOthersMayWriteToIsNotUsed) {
  ASSERT_EQ(hlslCacheFolder(), folder);
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  // Mode 0777 lets group and others write. Setting the folder again then leaves the cache off, and
  // compiles go on without it instead of failing.
  hlslCacheSetFolder(folder);
  EXPECT_EQ(hlslCacheFolder(), "");
  EXPECT_EQ(compilePixel().code, reference.code);
  EXPECT_TRUE(entries(folder).empty());
  ASSERT_EQ(chmod(folder.c_str(), 0700), 0);
  // With mode 0700 the folder is accepted again, and the trailing slash is dropped from the path
  // that is kept.
  hlslCacheSetFolder(folder + "/");
  EXPECT_EQ(hlslCacheFolder(), folder);
}

// The first argument is a switch, and "0" turns the cache off. The second is a base folder, used
// only when absolute; otherwise the third, a home folder, gets "/.cache/YUB" appended. So "/c"
// wins over "/h", while "relative" falls through to the home. With no usable base the result is
// empty.
TEST(HlslCacheFolder, FromTheEnvironment) {
  EXPECT_EQ(hlslCacheFolderFromEnvironment("0", "/c", "/h"), "");
  EXPECT_EQ(hlslCacheFolderFromEnvironment(nullptr, "/c", "/h"), "/c/YUB");
  EXPECT_EQ(hlslCacheFolderFromEnvironment("1", "/c", "/h"), "/c/YUB");
  EXPECT_EQ(hlslCacheFolderFromEnvironment(nullptr, nullptr, nullptr), "");
  EXPECT_EQ(hlslCacheFolderFromEnvironment(nullptr, "relative", nullptr), "");
  char pattern[] = "/tmp/hlsl_home_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string home = pattern;
  EXPECT_EQ(hlslCacheFolderFromEnvironment(nullptr, "", home.c_str()), home + "/.cache/YUB");
  EXPECT_EQ(hlslCacheFolderFromEnvironment(nullptr, "relative", home.c_str()), home + "/.cache/YUB");
  rmdir((home + "/.cache").c_str());
  rmdir(home.c_str());
}

TEST_F(HlslCache, SpirvAndGlslEntriesNeverStandInForEachOther) {
  ASSERT_EQ(compilePixel().code, reference.code);  // the GLSL entry is written
  HlslBlobPtr code;
  ASSERT_EQ(hlslCompile(PIXEL_PROGRAM.data(), PIXEL_PROGRAM.size(), nullptr, "RenderPassPS0", "ps_5_0", PS_FLAGS, 0,
                        &code, nullptr, HlslOutput::SPIRV),
            HLSL_OK);
  HlslReflection spirv;
  ASSERT_TRUE(hlslReflectionRead(code->bytes.data(), code->bytes.size(), spirv));
  // Text, entry point, target and flags match the GLSL compile above, so only the output kind
  // tells the two entries apart. A blob served from the GLSL entry would fail here.
  EXPECT_FALSE(spirv.spirv.empty());
  EXPECT_TRUE(spirv.glsl.empty());
  EXPECT_EQ(entries(folder).size(), 2u);
  // Both read back from their own entries.
  EXPECT_EQ(compilePixel().code, reference.code);
  HlslBlobPtr again;
  ASSERT_EQ(hlslCompile(PIXEL_PROGRAM.data(), PIXEL_PROGRAM.size(), nullptr, "RenderPassPS0", "ps_5_0", PS_FLAGS, 0,
                        &again, nullptr, HlslOutput::SPIRV),
            HLSL_OK);
  EXPECT_EQ(again->bytes, code->bytes);
}
