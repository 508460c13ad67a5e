#pragma once

// Reading an effect script into a translator: its sections per technique and pass, the "[DEFINES]"
// declarations and the built-in constants, render states, macros, the register-name tables and the
// vertex input declarations of the chosen (first) technique.

#include "shader/translator.h"

#include <cstdint>

// Statement sections, in the order of their output-mask bits.
enum EffectSection : int32_t {
    SECTION_POSITION = 0,
    SECTION_DIFFUSE,
    SECTION_SPECULAR,
    SECTION_MAPPING0, // .. SECTION_MAPPING0 + 7
    SECTION_SHADER = SECTION_MAPPING0 + 8,
    SECTION_KINDS
};
enum FunctionSection : int32_t { FUNCTIONS_VERTEX = 0, FUNCTIONS_PIXEL, FUNCTION_KINDS };
constexpr int32_t SHT_MAX_TECHNIQUES = 4;
constexpr int32_t SHT_PASSES_PER_TECHNIQUE = 4;
constexpr int32_t SHT_SECTION_SLOTS = SHT_MAX_TECHNIQUES * SHT_PASSES_PER_TECHNIQUE;

// The collected section texts of one script (owned, malloc), by technique t and pass p at slot
// t * 4 + p, and what the reading learnt about techniques and passes.
struct EffectSections {
    char* statements[SECTION_KINDS][SHT_SECTION_SLOTS]{};
    char* functions[FUNCTION_KINDS][SHT_SECTION_SLOTS]{};
    int32_t techniqueCount{};
    int32_t passCounts[SHT_MAX_TECHNIQUES]{};
    int32_t currentPass{};
    int32_t lastPassHeader{-1}; // pass number of the last "[PASSn]" read; -1 when none
    uint8_t formatSeen{};
};
void shtFreeEffectSections(EffectSections& sections);

// Header text of a statement section ("[POSITION]" ...) and its output-mask bit.
const char* shtSectionHeader(int32_t section);
int32_t shtSectionOutputBit(int32_t section);

// Translates the script into the translator (prepared with shtInitTranslator and the FSR sources).
// False when an error flag other than the deprecated one is set; reading errors stop at once. When
// sections is given, the collected texts are handed over to it (the caller frees them) instead of
// being released.
bool shtTranslateEffectScript(ShaderTranslator& translator, const char* text, EffectSections* sections = nullptr);

// The vertex input structure of a vertex format: "struct VS_INPUT", "{", one member per attribute (the
// two key frames with MORPH), "};". The vertex program text repeats it.
void shtAppendVertexInputBlock(LineList& lines, int32_t vertexFormat);

// Vertex-format flags.
constexpr int32_t VF_XYZ = 0x4, VF_NORMAL = 0x8, VF_DIFFUSE = 0x10, VF_SPECULAR = 0x20, VF_TEX0 = 0x40,
                  VF_TEX1 = 0x80, VF_TEX2 = 0x100, VF_TEX3 = 0x200, VF_BLEND = 0x8000, VF_MORPH = 0x20000;
constexpr int32_t VF_DEFAULT = VF_XYZ | VF_NORMAL | VF_TEX0; // a script without "[VERTEXFORMAT]"

// Once per translation, before any statement: vertexFormat, the texture and vertex-constant lines of
// the effect text, the input structure (pass 0) and inputRenames for the format.
void shtWriteVertexFormatDeclarations(ShaderTranslator& translator, int32_t pass, int32_t vertexFormat);
