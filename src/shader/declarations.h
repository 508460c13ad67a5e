#pragma once

// The "[DEFINES]" declarations of an effect script and the constants the translator adds to every
// effect, filling the translator's constant, vector and texture tables.

#include "shader/translator.h"

#include <cstdint>

// Vertex-constant kinds (low 16 bits of vertexConstantCodes; the array length is in the high 16).
constexpr int32_t CONSTANT_MATRIX = 1, CONSTANT_VECTOR = 2, CONSTANT_DWORD = 3;
// Pixel-constant kinds.
constexpr uint8_t PIXEL_CONSTANT_VECTOR = 1, PIXEL_CONSTANT_MATRIX = 4;
constexpr int32_t SHT_MAX_MATRIX_ARRAY = 192;

// Reads declarations from cursor (just after the header) up to the next word beginning with '[' (the
// cursor is left at its start). False with the syntax error and the word or statement in errorText on
// the first bad one.
bool shtReadDefines(ShaderTranslator& translator, const char* text, int32_t& cursor);

// Declarations made by the driver; false with the syntax error when a table is full.
bool shtDeclarePixelVector(ShaderTranslator& translator, const char* name);
bool shtDeclarePixelConstant(ShaderTranslator& translator, const char* name, uint8_t kind, const char* defaultText);
// The five trigonometric vertex constants with their default texts.
bool shtDeclareTrigonometricConstants(ShaderTranslator& translator);
// True for "trigo_mod" and "trigo_cst" to "trigo_cst4".
bool shtIsTrigonometricConstant(const char* name);
