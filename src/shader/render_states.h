#pragma once

// The "[RENDER_STATE]" section of an effect pass: pairs of a state word and a value word read into a
// render-state table, and the declared textures bound to the pixel and vertex sampler stages.

#include "shader/translator.h"

#include <cstdint>

// Cells of the states the translator and the device read by index.
enum RenderStateCell : int32_t {
    RS_ALPHAOP = 0,     // [0..3]
    RS_COLOROP = 12,    // [0..3]
    RS_COLORARG1 = 16,  // [0..3]
    RS_COLORARG2 = 20,  // [0..3]
    RS_MIP = 28,        // [0..15]
    RS_BLEND = 108,
    RS_SRCBLEND = 109,
    RS_DSTBLEND = 110,
    RS_ALPHATEST = 116,
    RS_ALPHAREF = 117,
    RS_ALPHAFUNC = 118,
};
constexpr int32_t SHT_STATE_VARIABLE = -666; // the running script supplies the value

// One state keyword: the cell it sets and the effect state name a technique writer would use.
struct RenderStateKeyword {
    const char* keyword; // upper case, as matched
    int32_t cell;
    const char* effectName; // null: never written
};
// One value keyword and its code.
struct RenderStateValue {
    const char* keyword;
    int32_t code;
    const char* effectName; // null: none
};
// The 123 state keywords and the 73 value keywords, in table order.
const RenderStateKeyword* shtRenderStateKeywords(int32_t& count);
const RenderStateValue* shtRenderStateValues(int32_t& count);

// Reads the section from cursor (just after its header) up to the next header (the cursor is left on
// its '[') into table, which the caller has reset. Stage bindings point at the translator's declared
// texture names. Every word that cannot be read makes the result false; the first one goes to
// renderStateErrorText and reading goes on. A word over 256 characters raises the syntax error and
// ends the reading (false).
bool shtParseRenderState(ShaderTranslator& translator, const char* text, int32_t& cursor, RenderStateTable& table);
