// Program text from effect scripts reaches the compiler: any text must end in a blob, never a fault.
// The first byte picks the stage.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/hlsl/hlsl_compiler.h"
#include "platform/hlsl/hlsl_reflection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool vertex = (data[0] & 1) == 0;
  const char* text = reinterpret_cast<const char*>(data + 1);
  HlslBlobPtr code, errors;
  int32_t hr = hlslCompile(text, size - 1, nullptr, vertex ? "RenderPassVS0" : "RenderPassPS0", vertex ? "vs_5_0" : "ps_5_0",
                           HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR, 0, &code, &errors);
  if (hr == HLSL_OK) {
    HlslReflection r;
    if (code == nullptr || !hlslReflectionRead(code->bytes.data(), code->bytes.size(), r)) std::abort();
  } else if (code != nullptr || errors == nullptr || *hlslBlobText(errors.get()) == 0) {
    std::abort();
  }
  return 0;
}
