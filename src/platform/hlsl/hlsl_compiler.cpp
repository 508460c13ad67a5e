#include "platform/hlsl/hlsl_compiler.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>

#include <pthread.h>

#include <cstring>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/hlsl/hlsl_cache.h"
#include "platform/hlsl/hlsl_glsl_output.h"
#include "platform/hlsl/hlsl_messages.h"
#include "platform/hlsl/hlsl_reflection.h"
#include "platform/hlsl/hlsl_source_check.h"
#include "platform/hlsl/hlsl_spirv_output.h"

namespace {

// HLSL's fmod keeps the sign of the dividend: x - y * trunc(x / y). The front end would map the
// intrinsic to GLSL's mod (sign of the divisor) and fold constant calls with that rule too, so the
// name is routed to these functions, which spell the HLSL rule out.
const std::string& fmodPrelude() {
  static const std::string prelude = [] {
    const std::string f(HLSL_FMOD_FUNCTION);
    std::string text;
    for (const char* type : {"float", "float2", "float3", "float4"})
      text += std::string(type) + " " + f + "(" + type + " x, " + type + " y) { return x - y * trunc(x / y); }\n";
    return text + "#define fmod " + f + "\n";
  }();
  return prelude;
}

// The front end keeps one process-wide symbol table; it is set up once and lives until exit.
void initialiseFrontEnd() {
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
}

std::string compiledSourceText(std::string_view source, uint32_t flags1) {
  std::string text;
  text.reserve(source.size() + 512);
  if ((flags1 & HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR) != 0) text += "#pragma pack_matrix(row_major)\n";
  text += fmodPrelude();
  // Lines of messages count from the caller's first line.
  text += "#line 1\n";
  text += source;
  text += "\n";
  return text;
}

HlslBlobPtr textBlob(const std::string& text) {
  auto blob = std::make_unique<HlslBlob>();
  blob->bytes.assign(text.begin(), text.end());
  blob->bytes.push_back(0);
  return blob;
}

int32_t fail(HlslBlobPtr* errors, const std::string& text) {
  if (errors != nullptr) *errors = textBlob(text);
  return HLSL_E_FAIL;
}

int32_t compileChecked(const char* source, size_t sourceSize, std::string_view name, const char* entryPoint,
                       const char* target, uint32_t flags1, HlslOutput output, HlslBlobPtr* code,
                       HlslBlobPtr* errors) {
  HlslStage stage;
  EShLanguage language;
  if (std::strcmp(target, "vs_5_0") == 0) {
    stage = HlslStage::VERTEX;
    language = EShLangVertex;
  } else if (std::strcmp(target, "ps_5_0") == 0) {
    stage = HlslStage::PIXEL;
    language = EShLangFragment;
  } else {
    return fail(errors, hlslUnlocatedError(name, "unsupported target '" + std::string(target) + "'"));
  }
  if (sourceSize > HLSL_MAX_SOURCE_BYTES)
    return fail(errors, hlslUnlocatedError(name, "source text is larger than " + std::to_string(HLSL_MAX_SOURCE_BYTES) + " bytes"));
  const std::string_view userSource(source != nullptr ? source : "", sourceSize);
  if (userSource.find('\0') != std::string_view::npos)
    return fail(errors, hlslUnlocatedError(name, "source text contains a zero byte"));

  const std::string refused = hlslCheckSource(userSource, name);
  if (!refused.empty()) return fail(errors, refused);

  initialiseFrontEnd();
  const std::string text = compiledSourceText(userSource, flags1);
  const char* strings[] = {text.c_str()};
  const int lengths[] = {static_cast<int>(text.size())};

  const bool vulkan = output == HlslOutput::SPIRV;
  glslang::TShader shader(language);
  shader.setStringsWithLengths(strings, lengths, 1);
  shader.setEntryPoint(entryPoint);
  if (vulkan) {
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientVulkan, 100);
    shader.setEnvClient(glslang::EShClientVulkan, glslang::EShTargetVulkan_1_0);
    // Each kind of register of each stage has bindings of its own (hlsl_spirv_output.h).
    shader.setShiftBinding(glslang::EResUbo, hlslSpirvBinding(stage, HlslRegisterKind::CONSTANT_BUFFER, 0));
    shader.setShiftBinding(glslang::EResTexture, hlslSpirvBinding(stage, HlslRegisterKind::TEXTURE, 0));
    shader.setShiftBinding(glslang::EResSampler, hlslSpirvBinding(stage, HlslRegisterKind::SAMPLER, 0));
  } else {
    shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 450);
    shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
  }
  shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
  // Semantics travel into the SPIR-V as decorations, where the reflection reads them.
  shader.setEnvTargetHlslFunctionality1();
  // Registers become bindings (t3 -> binding 3); inputs and outputs get locations in order.
  shader.setHlslIoMapping(true);
  shader.setAutoMapBindings(true);
  shader.setAutoMapLocations(true);
  // SV_Position.w in a pixel program is w as Direct3D gives it, not GL's 1/w.
  shader.setDxPositionW(true);
  const EShMessages messages = static_cast<EShMessages>(EShMsgReadHlsl | EShMsgSpvRules | EShMsgHlslOffsets |
                                                       (vulkan ? EShMsgVulkanRules : EShMsgDefault));

  const bool parsed = shader.parse(GetDefaultResources(), 100, false, messages);
  HlslMessages log = hlslFormatMessages(shader.getInfoLog(), userSource, name);
  if (!parsed) {
    if (log.errorCount == 0) log.text += hlslUnlocatedError(name, "the HLSL front end failed without a message");
    return fail(errors, log.text);
  }

  glslang::TProgram program;
  program.addShader(&shader);
  if (!program.link(messages) || !program.mapIO()) {
    HlslMessages linkLog = hlslFormatMessages(program.getInfoLog(), userSource, name);
    std::string all = log.text + linkLog.text;
    if (linkLog.errorCount == 0)
      all += hlslUnlocatedError(name, "linking the " + std::string(target) + " program for entry point '" + entryPoint + "' failed");
    return fail(errors, all);
  }

  std::vector<uint32_t> spirv;
  spv::SpvBuildLogger spvLog;
  glslang::SpvOptions spvOptions;
  spvOptions.disableOptimizer = true;
  glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &spvLog, &spvOptions);
  if (spirv.empty()) return fail(errors, log.text + hlslUnlocatedError(name, "no SPIR-V was generated"));
  hlslSpirvUseHlslRemainder(spirv);

  HlslReflection reflection;
  std::string crossError;
  const bool reflected = vulkan ? hlslSpirvReflect(spirv, stage, reflection, crossError)
                                : hlslSpirvToGlsl(spirv, stage, reflection, crossError);
  if (!reflected) return fail(errors, log.text + hlslUnlocatedError(name, crossError));

  auto blob = std::make_unique<HlslBlob>();
  blob->bytes = hlslReflectionWrite(reflection);
  *code = std::move(blob);
  if (errors != nullptr && !log.text.empty()) *errors = textBlob(log.text);
  return HLSL_OK;
}

struct CompileCall {
  const char* source;
  size_t sourceSize;
  std::string_view name;
  const char* entryPoint;
  const char* target;
  uint32_t flags1;
  HlslOutput output;
  HlslBlobPtr* code;
  HlslBlobPtr* errors;
  int32_t result = HLSL_E_FAIL;
};

void compileGuarded(CompileCall& call) {
  try {
    call.result = compileChecked(call.source, call.sourceSize, call.name, call.entryPoint, call.target, call.flags1,
                                 call.output, call.code, call.errors);
  } catch (const std::exception& e) {
    // Out of memory or a fault the libraries report by throwing: a failed compile, never a crash
    // of the worker that asked.
    call.code->reset();
    try {
      call.result = fail(call.errors, hlslUnlocatedError(call.name, std::string("the compiler stopped: ") + e.what()));
    } catch (...) {
      call.result = HLSL_E_FAIL;
    }
  }
}

void* compileThread(void* argument) {
  compileGuarded(*static_cast<CompileCall*>(argument));
  return nullptr;
}

// The compile runs on a thread of its own whose stack is sized for the deepest recursion the source
// bounds allow, whatever the caller's stack; without such a thread the call runs where it is.
void compileOnLargeStack(CompileCall& call) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    compileGuarded(call);
    return;
  }
  pthread_t thread;
  const bool started = pthread_attr_setstacksize(&attributes, HLSL_COMPILE_STACK_BYTES) == 0 &&
                       pthread_create(&thread, &attributes, compileThread, &call) == 0;
  pthread_attr_destroy(&attributes);
  if (started)
    pthread_join(thread, nullptr);
  else
    compileGuarded(call);
}

}  // namespace

int32_t hlslCompile(const char* source, size_t sourceSize, const char* sourceName, const char* entryPoint,
                    const char* target, uint32_t flags1, uint32_t /*flags2*/, HlslBlobPtr* code, HlslBlobPtr* errors,
                    HlslOutput output) {
  if (errors != nullptr) errors->reset();
  if (code == nullptr || entryPoint == nullptr || target == nullptr || (source == nullptr && sourceSize != 0))
    return HLSL_E_INVALIDARG;
  code->reset();
  const std::string_view name = sourceName != nullptr ? sourceName : "";
  // Warnings are kept with a cached program whether or not this caller reads them.
  HlslBlobPtr ownErrors;
  HlslBlobPtr* messages = errors != nullptr ? errors : &ownErrors;
  const HlslCacheInput input{std::string_view(source != nullptr ? source : "", sourceSize), name, entryPoint, target,
                             flags1, output};
  if (hlslCacheLoad(input, code, messages)) return HLSL_OK;
  CompileCall call{source, sourceSize, name, entryPoint, target, flags1, output, code, messages};
  compileOnLargeStack(call);
  if (call.result == HLSL_OK && *code) hlslCacheStore(input, **code, messages->get());
  return call.result;
}

const char* hlslBlobText(const HlslBlob* blob) {
  if (blob == nullptr || blob->bytes.empty() || blob->bytes.back() != 0) return "";
  return reinterpret_cast<const char*>(blob->bytes.data());
}
