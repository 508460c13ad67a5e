#pragma once

// Drawing into a 320 x 240 RGBA8 target with a D24S8 depth buffer: the programs and records the back
// end draws with (the 24-byte batch vertex, a row-major matrix at b0), root signatures of descriptor
// tables, pipeline states from the back end's default description, and reading the target back.

#include <vector>

#include "batch_quads.h"
#include "d3d12_fixture.h"
#include "platform/d3d12/d3d_compiler.h"

extern const D3D12_INPUT_ELEMENT_DESC BATCH_ELEMENTS[3];
inline const char* const MATRIX_VS = BATCH_MATRIX_VS;
extern const char* const COLOUR_PS;  // the vertex colour
inline const char* const TEXTURED_PS = BATCH_TEXTURED_PS;

// A quad of two clockwise triangles over x0..x1, y0..y1 (clip space, y up), coordinates 0..1 from the
// top left, one colour.
std::vector<BatchVertex> quad(float x0, float y0, float x1, float y1, float z, uint32_t colour);

struct RootTable {
    D3D12_DESCRIPTOR_RANGE_TYPE type;
    UINT reg;
    D3D12_SHADER_VISIBILITY visibility;
};

class DrawFixture : public D3D12Fixture {
protected:
    static constexpr UINT WIDTH = 320, HEIGHT = 240;
    static constexpr uint32_t CLEAR = 0xFF996633u;  // (0.2, 0.4, 0.6, 1) as bytes

    void SetUp() override;
    void TearDown() override;

    ComPtr<ID3DBlob> compile(const char* text, const char* entry, const char* target);
    // Serialised as version 1.0; a static sampler at s0 (visibility all) when `filter` is not -1.
    ComPtr<ID3D12RootSignature> rootSignature(const std::vector<RootTable>& tables, int filter = -1);
    // The description the back end starts from: solid, no culling, no blending, depth off.
    D3D12_GRAPHICS_PIPELINE_STATE_DESC pipelineDesc(ID3D12RootSignature* signature, ID3DBlob* vs, ID3DBlob* ps);
    ComPtr<ID3D12PipelineState> pipeline(const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc);

    // Bytes in an upload buffer kept until the test ends; its GPU address.
    D3D12_GPU_VIRTUAL_ADDRESS upload(const void* data, size_t bytes);
    // A constant-buffer view of the bytes (256 at least) at slot `slot` of the shader-visible heap.
    D3D12_GPU_DESCRIPTOR_HANDLE constants(uint32_t slot, const void* data, size_t bytes);
    // A w x h RGBA8 texture of the texels, with its view at slot `slot`.
    D3D12_GPU_DESCRIPTOR_HANDLE texture(uint32_t slot, uint32_t w, uint32_t h, const std::vector<uint32_t>& texels);
    // The identity WORLD matrix's table.
    D3D12_GPU_DESCRIPTOR_HANDLE identity(uint32_t slot);

    // A list with the target and depth cleared (depth 1, stencil 0), the heap, targets, full viewport
    // and scissor, the pipeline state and root signature set, triangle lists.
    ComPtr<ID3D12GraphicsCommandList> beginDraw(ID3D12PipelineState* state, ID3D12RootSignature* signature);
    void drawTriangles(ID3D12GraphicsCommandList* list, const std::vector<BatchVertex>& vertices);
    // Runs the list and reads the target back.
    void finish(ID3D12GraphicsCommandList* list);
    uint32_t pixel(uint32_t x, uint32_t y) const { return pixels[size_t(y) * WIDTH + x]; }

    ComPtr<ID3D12Resource> target, depth;
    ComPtr<ID3D12DescriptorHeap> rtvs, dsvs, shaderHeap;
    std::vector<uint32_t> pixels;
    std::vector<ComPtr<ID3D12Resource>> kept;
};

// "r g b a" of a texel, for messages.
std::string texelText(uint32_t texel);
// Each channel within `tolerance` of the expected one.
::testing::AssertionResult texelNear(uint32_t actual, uint32_t expected, int tolerance = 1);
