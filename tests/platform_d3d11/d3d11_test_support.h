#pragma once

// Shared pieces of the device tests: hand-written GLSL stages with their reflection, a headless
// device drawing into a 64 x 64 back buffer with depth and stencil, and read-back through staging.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d11/d3d11_device.h"

// The engine's 24-byte vertex: position, colour bytes R, G, B, A (red lowest), one coordinate pair.
struct TestVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(TestVertex) == 24);

inline constexpr uint32_t RED = 0xFF0000FFu;  // bytes FF 00 00 FF
inline constexpr uint32_t GREEN = 0xFF00FF00u;
inline constexpr uint32_t BLUE = 0xFFFF0000u;
inline constexpr uint32_t WHITE = 0xFFFFFFFFu;
inline constexpr uint32_t BLACK = 0xFF000000u;

// Vertex stage: POSITION0, COLOR0, TEXCOORD0; a row-major matrix at vertex constant register b0.
std::vector<uint8_t> matrixVertexBlob();
// Pixel stage: the vertex colour.
std::vector<uint8_t> colourPixelBlob();
// Pixel stage: texture t0 through sampler s0 times the vertex colour.
std::vector<uint8_t> texturedPixelBlob();
std::vector<uint8_t> blobOf(ShaderStage stage, const std::string& glsl, std::vector<ShaderInput> inputs,
                            std::vector<ShaderTexture> textures, std::vector<ShaderConstantBuffer> buffers);

extern const D3D11_INPUT_ELEMENT_DESC VERTEX_24[3];

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t SIZE = 64;

    void SetUp() override;
    void TearDown() override;
    // A headless device, or with YUB_TEST_WINDOW set one presenting to an off-screen SDL window of
    // the back buffer's size, whose buffers the device can draw in.
    virtual bool inWindow() const;
    static void* testWindow();

    // Colour of every pixel of the back buffer, row 0 first, as RGBA words (red lowest).
    std::vector<uint32_t> readBack(D3D11Texture2D* texture = nullptr);
    uint32_t pixel(const std::vector<uint32_t>& image, uint32_t x, uint32_t y) { return image[y * SIZE + x]; }

    void clear(uint32_t rgba = BLACK);
    // Binds the colour program with the identity matrix and draws the triangles as given.
    void drawTriangles(const std::vector<TestVertex>& vertices);
    // Two triangles covering the pixel rectangle [x0, x1) x [y0, y1) at depth z.
    static std::vector<TestVertex> quad(float x0, float y0, float x1, float y1, float z, uint32_t colour);
    void useColourProgram();
    void setMatrix(const float m[16]);

    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11SwapChain> swapChain;
    D3D11Ref<D3D11Texture2D> backBuffer;
    D3D11Ref<D3D11RenderTargetView> backView;
    D3D11Ref<D3D11Texture2D> depthTexture;
    D3D11Ref<D3D11DepthStencilView> depthView;
    D3D11Ref<D3D11VertexShader> vertexShader;
    D3D11Ref<D3D11PixelShader> colourShader;
    D3D11Ref<D3D11InputLayout> layout;
    D3D11Ref<D3D11Buffer> matrixBuffer;
    std::vector<D3D11Ref<D3D11Buffer>> keep;  // vertex buffers of this test's draws
};

std::vector<uint8_t> vertexBytes(const std::vector<TestVertex>& v);
