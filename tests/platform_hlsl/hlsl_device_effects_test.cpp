// The device's own effects through the bridge: the GLSL programs are the ones a golden list of
// digests records (regenerate only after a deliberate change: YUB_REGENERATE_GOLDEN=1
// platform_hlsl_tests --gtest_filter='HlslDeviceEffects.*').

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "device_effect_programs.h"
#include "hlsl_test_programs.h"

namespace {

uint64_t fnv1a(const std::vector<unsigned char>& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

std::string programLabel(const DeviceEffectProgram& p) {
  return p.effect + " " + std::to_string(p.pass) + (p.vertex ? " vs" : " ps");
}

TEST(HlslDeviceEffects, GlslBlobsAreTheRecordedOnes) {
  const std::vector<DeviceEffectProgram> programs = deviceEffectPrograms();
  ASSERT_GE(programs.size(), 90u);  // 45 effects, two programs a pass
  std::ostringstream digests;
  for (const DeviceEffectProgram& p : programs) {
    HlslBlobPtr code, errors;
    ASSERT_EQ(hlslCompile(p.text.data(), p.text.size(), nullptr, p.entry.c_str(), p.vertex ? "vs_5_0" : "ps_5_0",
                          deviceEffectFlags(p), 0, &code, &errors),
              HLSL_OK)
        << programLabel(p) << ": " << hlslBlobText(errors.get());
    char line[64];
    std::snprintf(line, sizeof line, " %zu %016llx\n", code->bytes.size(), static_cast<unsigned long long>(fnv1a(code->bytes)));
    digests << programLabel(p) << line;
  }
  const std::string golden = std::string(YUB_TEST_DATA) + "/hlsl/device_effect_glsl.golden";
  if (std::getenv("YUB_REGENERATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << digests.str();
  EXPECT_EQ(digests.str(), readTestData("hlsl/device_effect_glsl.golden"));
}

}  // namespace
