#pragma once

// The texts built from a translated effect: per pass the vertex and the pixel program (what the HLSL
// compiler gets), and the effect text (all passes in effect-file form, against which compile errors are
// mapped back to script lines). The builders cannot fail; empty lists contribute nothing.

#include "shader/translator.h"

#include <string>

int32_t shtPassCount(const ShaderTranslator& translator);

// The lines of list as one text: two spaces of indentation per brace level, judged by each line's first
// character only ('{' opens after the line, '}' closes before it; the level is never clamped, a level
// below zero indents nothing); every line, empty ones included, ends with a line feed.
std::string shtJoinLines(const LineList& list);

// Both fill effectLines with the text's lines before joining them.
std::string shtBuildVertexProgramText(ShaderTranslator& translator, int32_t pass);
std::string shtBuildPixelProgramText(ShaderTranslator& translator, int32_t pass);

// The effect text. Also records each pass's entry lines and turns the user-function marks into lines of
// this text: call it once per translation (a second call adds the offsets again).
std::string shtBuildEffectText(ShaderTranslator& translator);
