// The input elements of each vertex format code (Direct3D 11 and 10.1 alike).

#include "device/d3d11/input_layouts.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/vertex_formats.h"

// Translates the shared element list field by field. Formats are cast, not mapped, so the shared
// list has to carry DXGI format numbers. With a count of 0, elements stays untouched.
int32_t devInputLayoutElements(int32_t code, int32_t flags, D3D11_INPUT_ELEMENT_DESC* elements) {
    InputElement shared[INPUT_LAYOUT_MAX_ELEMENTS];
    const int32_t count = devInputElements(code, flags, shared);
    for (int32_t i = 0; i < count; ++i)
        elements[i] = D3D11_INPUT_ELEMENT_DESC{shared[i].semantic, shared[i].index, DXGI_FORMAT(shared[i].format),
                                               shared[i].slot, shared[i].offset, D3D11_INPUT_PER_VERTEX_DATA, 0};
    return count;
}

// The device plays no part; only the format code and flags decide.
int32_t devInputLayout(RenderDevice&, const EffectBuffer& buffer, D3D11_INPUT_ELEMENT_DESC* elements) {
    return devInputLayoutElements(buffer.formatCode, buffer.formatFlags, elements);
}
