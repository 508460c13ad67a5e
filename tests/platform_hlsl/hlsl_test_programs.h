#pragma once

// Programs in the shape the shader translator writes them, and a compile helper for the tests.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/hlsl/hlsl_compiler.h"
#include "platform/hlsl/hlsl_reflection.h"

inline constexpr uint32_t VS_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR;
inline constexpr uint32_t PS_FLAGS = HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;

inline std::string readTestData(const std::string& name) {
  std::ifstream in(std::string(YUB_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Skinned vertex program of pass 0: a constant buffer with a matrix palette, a static constant, 16
// vertex textures with their sampler, the skinning statics, every input of the XYZ BLEND NORMAL
// DIFFUSE SPECULAR TEX0-3 format, every interpolant, a user function and a loop.
inline const std::string VERTEX_PROGRAM = readTestData("hlsl/skinned_pass0_vs.hlsl");

// Pixel program of pass 0: a pixel constant buffer, 16 textures sharing one sampler, depth output,
// the input statics read by a user function, loops, discard and clip.
inline const std::string PIXEL_PROGRAM = readTestData("hlsl/textured_pass0_ps.hlsl");

struct CompileResult {
  int32_t hr = 0;
  HlslReflection reflection;
  std::string messages;
};

inline CompileResult compileProgram(const std::string& text, const char* entry, const char* target, uint32_t flags) {
  CompileResult r;
  HlslBlobPtr code, errors;
  r.hr = hlslCompile(text.data(), text.size(), nullptr, entry, target, flags, 0, &code, &errors);
  r.messages = hlslBlobText(errors.get());
  if (r.hr == HLSL_OK) {
    EXPECT_TRUE(code != nullptr);
    if (code != nullptr) {
      EXPECT_TRUE(hlslReflectionRead(code->bytes.data(), code->bytes.size(), r.reflection));
    }
  } else {
    EXPECT_TRUE(code == nullptr);
  }
  return r;
}
