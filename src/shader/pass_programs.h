#pragma once

// The per-pass program builders of the translation driver: the vertex main function and the vertex
// user functions of a pass, the pixel declarations in effect-file form, the alpha test, and the pixel
// program of a pass with a "[SHADER]" section. Each builds its function from the middle outwards into
// the translator's line lists; none fails: errors are left in the translator's flags.

#include "shader/translator.h"

// The vertex main function of a pass into vertexMainLines[pass]. sectionTexts holds the pass's
// "[POSITION]", "[DIFFUSE]", "[SPECULAR]" and "[MAPPING0]".."[MAPPING7]" statements (null when absent);
// the pass's "[FUNCTIONS]" text has already been parsed into the bank.
void shtBuildVertexMain(ShaderTranslator& translator, int32_t pass, const char* const* sectionTexts);

// Every vertex user function parsed so far into vertexFunctionLines[pass], with names and line marks,
// when the pass has a "[FUNCTIONS]" section of its own.
void shtBuildVertexFunctions(ShaderTranslator& translator, int32_t pass, bool passHasFunctions);

// "struct VS_OUTPUT%d" of a pass and an empty line: the position and the interpolants of the mask.
void shtAppendOutputStructure(LineList& lines, int32_t pass, int32_t outputMask);
// "static float4 it7;" .. "static float4 iv0;" for the interpolants of the mask, last one first; how
// many were written.
int32_t shtAppendInputStatics(LineList& lines, int32_t outputMask);

// Prepares the translator for a pass's pixel program ("Out" bound, r0 marked) and writes the pixel
// declarations of the pass to effectPixelConstantLines.
void shtWritePixelDeclarations(ShaderTranslator& translator, int32_t pass, int32_t outputMask);

// The alpha-test lines of states (when ALPHATEST is TRUE) and "o.Out = r0;" appended to lines.
// variableReference allows the "REFALPHA.x" form for ALPHAREF VAR ("[SHADER]" passes only).
void shtAppendAlphaTestAndOutput(ShaderTranslator& translator, const RenderStateTable& states, LineList& lines,
                                 bool variableReference);

// The pixel program of a pass with a "[SHADER]" section: main function into pixelMainLines[pass], the
// pixel user functions (when the pass has a "[PSFUNCTIONS]" section) into pixelFunctionLines[pass].
// The pass's "[PSFUNCTIONS]" text has already been parsed into the bank.
void shtBuildShaderPixelProgram(ShaderTranslator& translator, int32_t pass, const char* shaderText,
                                bool passHasFunctions, const RenderStateTable& states);

// The fixed multitexture combiner's lines for stages 0 to 3 of states, through shtEmitLine. A TEXTURE
// argument of a stage without a bound texture raises the syntax flag ("COLORARG1[s]" or "COLORARG2[s]")
// and writes no line for it. True in every case.
bool shtEmitMultitextureCombiner(ShaderTranslator& translator, const RenderStateTable& states, LineList& lines);

// The pixel program of a pass without a "[SHADER]" section: the combiner's main function into
// pixelMainLines[pass].
void shtBuildCombinerPixelProgram(ShaderTranslator& translator, int32_t pass, const RenderStateTable& states);
