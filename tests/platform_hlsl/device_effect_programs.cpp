/*
 * Runs each row of DEVICE_EFFECT_SCRIPTS through the shader translator and collects, pass by pass,
 * the vertex text followed by the pixel text. A script that fails to translate adds no programs,
 * so the result can hold fewer effects than the table.
 */
#include "device_effect_programs.h"

#include <memory>

#include "device/scripts/device_effect_scripts.h"
#include "platform/hlsl/hlsl_compiler.h"
#include "shader/effect_script.h"
#include "shader/effect_source.h"
#include "shader/program_texts.h"
#include "shader/translator_lists.h"

std::vector<DeviceEffectProgram> deviceEffectPrograms() {
  std::vector<DeviceEffectProgram> programs;
  for (const DeviceEffectScript& entry : DEVICE_EFFECT_SCRIPTS) {
    auto deleter = [](ShaderTranslator* t) {
      shtFreeTranslator(*t);
      delete t;
    };
    // The deleter also runs on the continue below. The texts outlive the translator because the
    // result holds them as strings.
    std::unique_ptr<ShaderTranslator, decltype(deleter)> t(new ShaderTranslator(), deleter);
    shtInitTranslator(*t, EFFECT_BUILT_IN);
    if (!shtTranslateEffectScript(*t, entry.script)) continue;  // the translator's own tests say why
    for (int32_t p = 0; p < shtPassCount(*t); ++p) {
      programs.push_back({entry.name, p, true, "RenderPassVS" + std::to_string(p), shtBuildVertexProgramText(*t, p)});
      programs.push_back({entry.name, p, false, "RenderPassPS" + std::to_string(p), shtBuildPixelProgramText(*t, p)});
    }
  }
  return programs;
}

uint32_t deviceEffectFlags(const DeviceEffectProgram& program) {
  return program.vertex ? HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR
                        : HLSL_COMPILE_PACK_MATRIX_ROW_MAJOR | HLSL_COMPILE_SKIP_OPTIMIZATION;
}
