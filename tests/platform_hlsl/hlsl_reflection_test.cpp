/*
 * Writes a small hand-made reflection to bytes, reads it back, and then feeds the reader
 * shortened, lengthened and altered copies of those bytes. The tests share sampleReflection, which
 * builds a new value on each call, so a test can change its copy freely. The semantic lookup is
 * tested on the same sample without going through bytes.
 */
#include <gtest/gtest.h>

#include <string>

#include "hlsl_test_programs.h"

namespace {

// The values differ where a mix-up of neighbouring fields should show, as with semantic index 3
// and location 2. The second texture has -1 for its sampler register, and the two 16-byte
// constants fill the buffer's 32 bytes.
HlslReflection sampleReflection() {
  HlslReflection r;
  r.stage = HlslStage::PIXEL;
  r.glsl = "#version 450\nvoid main() {}\n";
  r.inputs = {{"TEXCOORD", 3, 2, "i_t3"}};
  r.outputs = {{"SV_TARGET", 0, 0, "_entryPointOutput_Out"}};
  r.textures = {{"Tex", 5, 0, 5, "Tex"}, {"Loaded", 6, -1, 6, "Loaded"}};
  r.samplers = {{"smp", 0}};
  r.constantBuffers = {{"ps_constants", 0, 0, 32, {{"ALPHA", 0, 16, 0, 0}, {"Tints", 16, 16, 1, 16}}}};
  return r;
}

}  // namespace

TEST(HlslReflection, RoundTripKeepsEveryField) {
  const HlslReflection r = sampleReflection();
  const std::vector<unsigned char> bytes = hlslReflectionWrite(r);
  HlslReflection back;
  ASSERT_TRUE(hlslReflectionRead(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.stage, r.stage);
  EXPECT_EQ(back.glsl, r.glsl);
  ASSERT_EQ(back.inputs.size(), 1u);
  EXPECT_EQ(back.inputs[0].semanticName, "TEXCOORD");
  EXPECT_EQ(back.inputs[0].semanticIndex, 3u);
  EXPECT_EQ(back.inputs[0].location, 2u);
  EXPECT_EQ(back.inputs[0].glslName, "i_t3");
  ASSERT_EQ(back.textures.size(), 2u);
  // The negative register must keep its sign through the byte form.
  EXPECT_EQ(back.textures[1].samplerRegister, -1);
  EXPECT_EQ(back.textures[1].textureUnit, 6u);
  ASSERT_EQ(back.constantBuffers.size(), 1u);
  EXPECT_EQ(back.constantBuffers[0].size, 32u);
  ASSERT_EQ(back.constantBuffers[0].members.size(), 2u);
  EXPECT_EQ(back.constantBuffers[0].members[1].name, "Tints");
  EXPECT_EQ(back.constantBuffers[0].members[1].arrayStride, 16u);
  // Writing the result again and comparing bytes also covers written fields that have no check of
  // their own above, such as the samplers.
  EXPECT_EQ(hlslReflectionWrite(back), bytes);
}

TEST(HlslReflection, SpirvWordsFollowAndAreRefusedCutShort) {
  HlslReflection r = sampleReflection();
  r.glsl.clear();
  // Five words in the order of a SPIR-V module header, without instructions; the reader has to
  // carry them, not judge them.
  r.spirv = {0x07230203u, 0x00010000u, 7u, 42u, 0u};
  const std::vector<unsigned char> bytes = hlslReflectionWrite(r);
  HlslReflection back;
  ASSERT_TRUE(hlslReflectionRead(bytes.data(), bytes.size(), back));
  EXPECT_EQ(back.spirv, r.spirv);
  EXPECT_EQ(hlslReflectionWrite(back), bytes);
  // The five words take the last 5 * 4 = 20 bytes, so this tries each cut from no words at all up
  // to one byte short.
  for (size_t n = bytes.size() - 20; n < bytes.size(); ++n) EXPECT_FALSE(hlslReflectionRead(bytes.data(), n, back)) << n;
}

TEST(HlslReflection, RefusesCutOrDamagedBytes) {
  const std::vector<unsigned char> bytes = hlslReflectionWrite(sampleReflection());
  HlslReflection out;
  // Every proper prefix is tried, the empty one included. For the longer ones the text has already
  // gone by when the bytes run out, and even then the output must not keep it.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(hlslReflectionRead(bytes.data(), n, out)) << n;
    EXPECT_TRUE(out.glsl.empty());
  }
  // One extra byte is refused too: the record must end exactly where the data ends.
  std::vector<unsigned char> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(hlslReflectionRead(longer.data(), longer.size(), out));
  std::vector<unsigned char> badTag = bytes;
  badTag[0] ^= 1;
  EXPECT_FALSE(hlslReflectionRead(badTag.data(), badTag.size(), out));
  // A huge text length or record count is refused without allocating for it.
  std::vector<unsigned char> hugeText = bytes;
  // Bytes 12 to 15 hold the length of the GLSL text, which starts at byte 16.
  hugeText[12] = hugeText[13] = hugeText[14] = hugeText[15] = 0xFF;
  EXPECT_FALSE(hlslReflectionRead(hugeText.data(), hugeText.size(), out));
  std::vector<unsigned char> hugeCount = bytes;
  // The input count follows the text without padding: the sample's text has 28 characters, so the
  // count is at bytes 44 to 47.
  size_t inputsCount = 16 + sampleReflection().glsl.size();
  hugeCount[inputsCount] = hugeCount[inputsCount + 1] = hugeCount[inputsCount + 2] = hugeCount[inputsCount + 3] = 0xFF;
  EXPECT_FALSE(hlslReflectionRead(hugeCount.data(), hugeCount.size(), out));
  EXPECT_FALSE(hlslReflectionRead(nullptr, 0, out));
}

// Name and index must both match: the sample has TEXCOORD with index 3, so asking for index 0
// finds nothing.
TEST(HlslReflection, SemanticLookupIgnoresCase) {
  const HlslReflection r = sampleReflection();
  EXPECT_NE(hlslFindSignatureElement(r.inputs, "texcoord", 3), nullptr);
  EXPECT_EQ(hlslFindSignatureElement(r.inputs, "TEXCOORD", 0), nullptr);
  EXPECT_NE(hlslFindSignatureElement(r.outputs, "SV_Target", 0), nullptr);
}
