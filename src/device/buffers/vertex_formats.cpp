/*
 * Maps format flags to a small code, and that code to a stride, to attribute positions and to a
 * list of input elements. The flags are first reduced by devFormatCode; the other functions switch
 * on or index by the result. The tables describe the same bytes from different sides, so a change
 * to a layout has to be made in the stride, the positions and the element list together.
 */
#include "device/buffers/vertex_formats.h"

// Later tests overwrite earlier ones, so their order is the priority. Colour gives 2 and uv adds
// 1, so both give 3; a light map on top replaces that with 6. Skinning is added last and keeps the
// base code readable as code modulo 16: 3 becomes 35.
int32_t devFormatCode(int32_t flags) {
    int32_t code = 0;
    if (flags & FORMAT_COLOUR) code = 2;
    if (flags & FORMAT_UV) code += 1;
    if (flags & FORMAT_UV_PAIR) code = 4;
    if (flags & FORMAT_NORMAL) code = 5;
    if (flags & FORMAT_LIGHTMAP) code = 6;
    // Code 9 needs the normal as well as the orientation; vectors with one of them missing stay at
    // 7.
    if (flags & FORMAT_VECTORS)
        code = (flags & FORMAT_ORIENTATION) && (flags & FORMAT_NORMAL) ? 9 : 7;
    if (flags & FORMAT_FOUR_PAIRS) code = 10;
    if (flags & FORMAT_SKINNED) code += 32;
    return code;
}

// The skinned codes listed are 20 bytes longer than their base codes: 35 takes 24 + 20 = 44.
// Callers have to expect 0 for codes not listed.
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
    // Both numbers index the table, so they are checked first and out of range reads as an absent
    // attribute. Row 7 shows the packing: 12 bytes of position, 4 of colour, then pairs of 8 bytes
    // at 16, 24 and 32, ending at the stride of 40.
    if (baseFormat < 0 || baseFormat > 15 || field < 0 || field >= FIELD_COUNT) return -1;
    return table[baseFormat][field];
}

namespace {

// DXGI formats of the elements.
constexpr uint32_t F3 = 6;      // R32G32B32_FLOAT
constexpr uint32_t F2 = 16;     // R32G32_FLOAT
constexpr uint32_t F4 = 2;      // R32G32B32A32_FLOAT
constexpr uint32_t RGBA8 = 28;  // R8G8B8A8_UNORM

// An element without its offset, which write works out from its place in the list. The order of a
// list is therefore the order in memory.
struct Element {
    const char* semantic;
    uint32_t index;
    uint32_t format;
    uint32_t slot;
};

const Element kColourUv[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0}};
const Element kColour[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}};
const Element kTwoPairs[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0},
                             {"TEXCOORD", 1, F2, 0}};
const Element kNormal[] = {{"POSITION", 0, F3, 0}, {"NORMAL", 0, F3, 0}, {"TEXCOORD", 0, F2, 0}};
// Slot 1 repeats position, normal and uv under semantic index 1, so a shader can read a vertex
// from two streams at once, such as two morph keys.
const Element kMorph[] = {{"POSITION", 0, F3, 0}, {"NORMAL", 0, F3, 0}, {"TEXCOORD", 0, F2, 0},
                          {"POSITION", 1, F3, 1}, {"NORMAL", 1, F3, 1}, {"TEXCOORD", 1, F2, 1}};
const Element kThreePairs[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0},
                               {"TEXCOORD", 1, F2, 0}, {"TEXCOORD", 2, F2, 0}};
const Element kVectors[] = {{"POSITION", 0, F3, 0}, {"NORMAL", 0, F3, 0}, {"COLOR", 0, RGBA8, 0},
                            {"TEXCOORD", 0, F2, 0}, {"TEXCOORD", 1, F2, 0}, {"TEXCOORD", 2, F2, 0},
                            {"TEXCOORD", 3, F2, 0}};
const Element kFourPairs[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0},
                              {"TEXCOORD", 1, F2, 0}, {"TEXCOORD", 2, F2, 0}, {"TEXCOORD", 3, F2, 0}};
const Element kSkinned[] = {{"POSITION", 0, F3, 0}, {"BLENDWEIGHT", 0, F4, 0}, {"COLOR", 0, RGBA8, 0},
                            {"TEXCOORD", 0, F2, 0}};
const Element kSkinnedNormal[] = {{"POSITION", 0, F3, 0}, {"BLENDWEIGHT", 0, F4, 0}, {"NORMAL", 0, F3, 0},
                                  {"TEXCOORD", 0, F2, 0}};

// N comes from the array itself, so the count returned matches the list; out needs room for that
// many.
template <int N>
int32_t write(const Element (&list)[N], InputElement* out) {
    for (int32_t i = 0; i < N; ++i) {
        // Looks just at the element before, so the elements of a slot must stand together in a
        // list. In kMorph elements 0 and 3 get offset 0 and the others are appended.
        const bool firstOfSlot = i == 0 || list[i - 1].slot != list[i].slot;
        out[i].semantic = list[i].semantic;
        out[i].index = list[i].index;
        out[i].format = list[i].format;
        out[i].slot = list[i].slot;
        out[i].offset = firstOfSlot ? 0u : INPUT_APPEND_ALIGNED;
    }
    return N;
}

}  // namespace

// flags matters for code 5 alone, where it adds the second stream. Having a stride does not imply
// a list: code 36 is 52 bytes long but returns 0 here, with elements left untouched.
int32_t devInputElements(int32_t code, int32_t flags, InputElement* elements) {
    switch (code) {
    case 0: case 1: case 3: return write(kColourUv, elements);
    case 2: return write(kColour, elements);
    case 4: case 6: return write(kTwoPairs, elements);
    case 5: return flags & FORMAT_KEYS ? write(kMorph, elements) : write(kNormal, elements);
    case 7: return write(kThreePairs, elements);
    case 9: return write(kVectors, elements);
    case 10: return write(kFourPairs, elements);
    case 32: case 33: case 35: return write(kSkinned, elements);
    case 37: return write(kSkinnedNormal, elements);
    default: return 0;
    }
}
