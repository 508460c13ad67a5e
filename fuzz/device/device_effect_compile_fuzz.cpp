// Effect-script text given to an effect buffer as the shader-creating built-ins give it: translated,
// compiled through the HLSL bridge (no Direct3D device, so a program that compiles is refused when its
// shader object is made) and, on failure, worded with the script line; then asked again, as a second
// call on the same buffer does. The script-line searches and the numbering run over the text as well.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_error_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const char* script = text.c_str();  // stops at the first NUL, as a script text does
    EffectBuffer buffer;
    constructEffectBuffer(&buffer);
    std::free(devBufferCompileEffect(buffer, script, -1));
    std::free(devBufferSetEffect(buffer, nullptr));
    devBufferFree(buffer);

    // The first line as a searched statement, the text as a compiler message and as an effect text.
    const std::string first = text.substr(0, text.find('\n'));
    devFindStatementLine(script, first.c_str());
    devFindPassScriptLine(script, first.c_str(), 1);
    devFindLineAfter(script, first.c_str(), 2);
    devErrorLine(script);
    devNumberedText(script, true);
    return 0;
}
