#pragma once

// The HLSL compile call of the device layer: shader-model 5 source text in, a compiled blob or a
// message blob out. The compiled blob holds GLSL 4.50 for an OpenGL 4.5 device, or SPIR-V for a
// Vulkan device (hlsl_spirv_output.h), together with the reflection the device binds by (see
// hlsl_reflection.h). Safe to call from many threads at once.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Results, numerically the HRESULTs the device layer compares with.
inline constexpr int32_t HLSL_OK = 0;
inline constexpr int32_t HLSL_E_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t HLSL_E_INVALIDARG = static_cast<int32_t>(0x80070057u);

// Flags1 bits the device layer passes. Other bits are accepted and have no effect here.
inline constexpr uint32_t HLSL_COMPILE_SKIP_OPTIMIZATION = 1u << 2;
inline constexpr uint32_t HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR = 1u << 3;

// What the compiled blob holds. Both come from the same front end, prefix, source check, messages
// and reflection.
enum class HlslOutput : uint32_t { GLSL = 0, SPIRV = 1 };

// Source texts above this size are refused rather than handed to the front end.
inline constexpr size_t HLSL_MAX_SOURCE_BYTES = 16u << 20;

// The stack of the thread each compile runs on: the libraries recurse once per condition or loop and
// per nested bracket, and the source bounds (hlsl_source_check.h) keep that within this size with
// room for sanitizer builds. Only the pages a compile touches are used.
inline constexpr size_t HLSL_COMPILE_STACK_BYTES = size_t(256) << 20;

// A compiled shader (the byte form of an HlslReflection, read with hlslReflectionRead) or a message
// text. A message blob's bytes end with a zero, which its size counts, so the bytes are a C string.
struct HlslBlob {
  std::vector<unsigned char> bytes;
};
using HlslBlobPtr = std::unique_ptr<HlslBlob>;

// Compiles source (sourceSize bytes, no terminating zero needed) for entryPoint and target
// ("vs_5_0" or "ps_5_0"). sourceName, when given, starts every message line as a file name does.
// On success returns HLSL_OK and sets *code; *errors gets the warnings, or null when there are none.
// On failure returns HLSL_E_FAIL, leaves *code null and sets *errors to lines of the form
// "(line,col): error: text", lines counted in source as given. errors may be null.
// HLSL_E_INVALIDARG for a null code, entry point or target, or a null source with a size.
// Before the front end sees the text, a few forms it faults on are refused with a message of the
// same shape (hlsl_source_check.h): unpaired brackets, variables outside a constant buffer,
// textures and samplers not in the form "Type name : register(x#);", one-component vector types,
// "++" and "--" inside larger expressions. The generated programs never contain them. Texts past the
// bounds on conditions, loops and nesting (hlsl_source_check.h) are refused the same way. The compile
// itself runs on a thread with a stack of HLSL_COMPILE_STACK_BYTES, so a caller's small stack cannot
// overflow inside the libraries.
int32_t hlslCompile(const char* source, size_t sourceSize, const char* sourceName, const char* entryPoint,
                    const char* target, uint32_t flags1, uint32_t flags2, HlslBlobPtr* code, HlslBlobPtr* errors,
                    HlslOutput output = HlslOutput::GLSL);

// The message blob's text (empty for a null blob).
const char* hlslBlobText(const HlslBlob* blob);
