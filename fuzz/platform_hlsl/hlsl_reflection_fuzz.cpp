// Compiled blobs come back to the device as {pointer, size}; reading any bytes must be safe, and a
// record that reads must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/hlsl/hlsl_reflection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HlslReflection r;
  if (hlslReflectionRead(data, size, r)) {
    std::vector<unsigned char> again = hlslReflectionWrite(r);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
  }
  return 0;
}
