// The input elements of each vertex format code (Direct3D 11 and 10.1 alike).

#include "device/d3d11/input_layouts.h"

#include "device/effect_buffer.h"
#include "device/vertex_formats.h"

namespace {

constexpr DXGI_FORMAT F3 = DXGI_FORMAT_R32G32B32_FLOAT;
constexpr DXGI_FORMAT F2 = DXGI_FORMAT_R32G32_FLOAT;
constexpr DXGI_FORMAT F4 = DXGI_FORMAT_R32G32B32A32_FLOAT;
constexpr DXGI_FORMAT RGBA8 = DXGI_FORMAT_R8G8B8A8_UNORM;

struct Element {
    const char* semantic;
    uint32_t index;
    DXGI_FORMAT format;
    uint32_t slot;
};

const Element kColourUv[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0}};
const Element kColour[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}};
const Element kTwoPairs[] = {{"POSITION", 0, F3, 0}, {"COLOR", 0, RGBA8, 0}, {"TEXCOORD", 0, F2, 0},
                             {"TEXCOORD", 1, F2, 0}};
const Element kNormal[] = {{"POSITION", 0, F3, 0}, {"NORMAL", 0, F3, 0}, {"TEXCOORD", 0, F2, 0}};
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

template <int N>
int32_t write(const Element (&list)[N], D3D11_INPUT_ELEMENT_DESC* out) {
    for (int32_t i = 0; i < N; ++i) {
        bool firstOfSlot = i == 0 || list[i - 1].slot != list[i].slot;
        out[i] = D3D11_INPUT_ELEMENT_DESC{list[i].semantic, list[i].index, list[i].format, list[i].slot,
                                          firstOfSlot ? 0u : D3D11_APPEND_ALIGNED_ELEMENT,
                                          D3D11_INPUT_PER_VERTEX_DATA, 0};
    }
    return N;
}

}  // namespace

int32_t devInputLayoutElements(int32_t code, int32_t flags, D3D11_INPUT_ELEMENT_DESC* elements) {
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

int32_t devInputLayout(RenderDevice&, const EffectBuffer& buffer, D3D11_INPUT_ELEMENT_DESC* elements) {
    return devInputLayoutElements(buffer.formatCode, buffer.formatFlags, elements);
}
