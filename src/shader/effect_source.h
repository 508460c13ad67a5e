#pragma once

// Effect source preparation (comments out, vertex-transform calls expanded for the effect's vertex
// kind) and the reading of user-function heads.

#include "shader/translator.h"

#include <cstdint>

// Kinds of effect: which vertex data the transform calls expand for.
enum EffectKind : int32_t {
    EFFECT_BUILT_IN = -1,
    EFFECT_RIGID = 0,
    EFFECT_MORPHED = 1,   // two positions and normals blended by Interpolant
    EFFECT_SKINNED = 2,   // two bones of the PALETTE matrices
    EFFECT_COLOURED = 55, // rigid with vertex colours; the calls stay as written
};

// The text without "//" and "#" comments (each to its line end, which stays; a lone "/" stays), with
// GetPositionMatrix(d,m), GetNormalMatrix(d,m), GetPosition(d) and GetNormal(d) and the rest of their
// line replaced by plain statements for kind (other kinds than -1 to 2 keep the line). A new text the
// caller releases with free, or null when a call has no or an empty argument text or a matrix call has
// no ','.
char* shtPrepareEffectSource(const char* text, int32_t effectKind);

// Sets the record's resultType from the type words of head (float 1; vector2, float2, vec2 2; vector3,
// float3, vec3 3; otherwise 4) and leaves the name alone in head (its leading type word removed).
void shtParseReturnType(UserFunction& record, char* head);

// Splits the parameter text at ',', stores each piece's type code (1-4 float..float4 in any spelling,
// 5-8 their inout forms, 0 for no type word) in parameterTypes (never more than four) and leaves the
// names, comma-separated, in parameters. Returns the number of parameters, which the caller refuses
// above four, or -1 when a piece is longer than 256 characters.
int32_t shtParseParameterTypes(UserFunction& record, char* parameters);

// '1'-'9' give 1-9, 'A'-'F' 10-15, anything else (also '0' and lower case) 0.
int32_t shtHexDigitValue(char c);
// A digit or '.'.
bool shtIsNumberChar(char c);
