/*
 * Builds an effect from shader text and draws a quad with one of its passes, setting up the
 * Direct3D 11 input stage by hand. kitCompile must come first, because kitDrawQuad builds its
 * input layout from the bytecode of a compiled pass and then lets devFxApplyPass set the rest.
 */
#include "effect_test_kit.h"

#include "device/buffers/vertex_formats.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"

int32_t kitCompile(ShaderTranslator& t, D3D11Device* device, CompiledEffect** effect, HlslBlobPtr* errors,
                   const char* vertexBody, const char* pixelBody) {
    // Entries that kitTexts doesn't fill stay null.
    char* vertex[FX_MAX_PASSES] = {};
    char* pixel[FX_MAX_PASSES] = {};
    kitTexts(t, vertexBody, pixelBody, vertex, pixel);
    return devFxCompilePrograms(t, device, vertex, pixel, effect, errors);
}

bool kitDrawQuad(RenderDevice& device, EffectBuffer& quad, CompiledEffect& effect, int32_t pass) {
    EffectPass* p = devFxGetPass(devFxTechnique(&effect, "T0"), pass);
    EffectBytecode code;
    devFxPassBytecode(p, &code);
    D3D11_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
    // The layout pairs the quad's vertex fields with the inputs the pass's shader declares, so its
    // creation fails when they don't match.
    const int32_t count = devInputLayout(device, quad, elements);
    D3D11Ref<D3D11InputLayout> layout;
    if (!p || FAILED(device.backend->device->CreateInputLayout(elements, uint32_t(count), code.pointer, size_t(code.size),
                                                      layout.put())))
        return false;
    D3D11DeviceContext* context = device.backend->context.get();
    context->IASetInputLayout(layout.get());
    D3D11Buffer* vertices = bufferD3D11(quad).vertexBuffer;
    const uint32_t stride = uint32_t(quad.stride), offset = 0;
    context->IASetVertexBuffers(0, 1, &vertices, &stride, &offset);
    context->IASetIndexBuffer(bufferD3D11(quad).indexBuffer, DXGI_FORMAT_R32_UINT, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    devFxApplyPass(p, context);
    // Six 32-bit indices make the quad's two triangles.
    context->DrawIndexed(6, 0, 0);
    return true;
}
