/*
 * Turns vertex-format flags into one code and looks up the sizes and positions that depend on it.
 * devFormatCode gives a base code of 0 to 10, plus 32 when skinned. devEngineFormatStride takes
 * that full code, while devFieldPosition takes only the base code.
 */
#include "device/vertex_formats.h"

// Later tests overwrite earlier ones, so their order sets the priority: colour with UV gives 2 + 1
// = 3, but a normal as well makes it 5.
int32_t devFormatCode(int32_t flags) {
    int32_t code = 0;
    if (flags & FORMAT_COLOUR) code = 2;
    if (flags & FORMAT_UV) code += 1;
    if (flags & FORMAT_UV_PAIR) code = 4;
    if (flags & FORMAT_NORMAL) code = 5;
    if (flags & FORMAT_LIGHTMAP) code = 6;
    if (flags & FORMAT_VECTORS)
        code = (flags & FORMAT_ORIENTATION) && (flags & FORMAT_NORMAL) ? 9 : 7;
    if (flags & FORMAT_FOUR_PAIRS) code = 10;
    if (flags & FORMAT_SKINNED) code += 32;
    return code;
}

// A skinned stride is the base stride plus 20, so code 3 has 24 and code 35 has 44. A code without
// a case gives 0.
int32_t devEngineFormatStride(int32_t code) {
    switch (code) {
    case 0: case 1: case 3: return 24;
    case 2: return 16;
    case 4: case 5: case 6: return 32;
    case 7: return 40;
    case 9: return 60;
    case 10: return 48;
    case 32: case 33: case 35: return 44;
    case 34: return 36;
    case 36: case 37: case 38: return 52;
    case 39: return 60;
    case 41: return 80;
    default: return 0;
    }
}

int32_t devFieldPosition(int32_t baseFormat, VertexField field) {
    // colour, uv0, uv1, uv2, uv3 per base format; -1: none.
    static const int8_t table[16][FIELD_COUNT] = {
        {12, 16, 24, -1, -1},  // 0
        {12, 16, 24, -1, -1},  // 1
        {12, -1, -1, -1, -1},  // 2
        {12, 16, 24, -1, -1},  // 3
        {12, 16, 24, -1, -1},  // 4
        {-1, 24, 24, -1, -1},  // 5: its one pair is uv0 and uv1 alike
        {12, 16, 24, -1, -1},  // 6
        {12, 16, 24, 32, -1},  // 7
        {-1, -1, -1, -1, -1},  // 8
        {12, 16, 24, 32, 40},  // 9
        {12, 16, 24, -1, -1},  // 10
        {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1}, {-1, -1, -1, -1, -1},
    };
    // A skinned code such as 35 gives -1 here; the caller takes off the 32 first.
    if (baseFormat < 0 || baseFormat > 15 || field < 0 || field >= FIELD_COUNT) return -1;
    return table[baseFormat][field];
}
