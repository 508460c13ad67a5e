// A pipeline state's programs come as caller's bytes: pointing their shadow-map reads at the point
// sampler must be safe on any words, leave a module it cannot use unchanged, and give back whole
// instructions under a raised bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/d3d12/d3d12_shadow_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint32_t> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  const std::vector<uint32_t> before = words;
  if (!d3d12PointSampleShadowMaps(words)) {
    if (words != before) std::abort();
    return 0;
  }
  if (words.size() <= before.size() || words[3] <= before[3]) std::abort();
  for (size_t i = 5; i < words.size();) {
    const uint32_t count = words[i] >> 16;
    if (count == 0 || i + count > words.size()) std::abort();
    i += count;
  }
  return 0;
}
