/*
 * Builds encoded shader blobs, packs vertices into bytes and implements a fixture that gives a
 * test a device with colour and depth targets already bound. SetUp leaves the colour program
 * unbound, so a test binds it, or shaders of its own, before drawTriangles. Draws land in the back
 * buffer, and readBack copies that through a staging texture into plain words for comparison. The
 * device, context and views are shared by the methods as members, and the vertex buffers of a
 * test's draws collect in keep until TearDown.
 */
#include "d3d11_test_support.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

// Mesa and LLVM keep a few process-wide allocations until exit.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer matches each newline-ended pattern against the names in a leak's stack, so
    // leaks that touch none of these libraries are still reported.
    return "leak:libEGL_mesa\nleak:swrast_dri\nleak:libLLVM\nleak:libgallium\nleak:libglapi\nleak:libGLX_mesa\n";
}

// Appending puts COLOR at byte 12 and TEXCOORD at 16, where TestVertex has colour and u; the order
// here must follow the struct.
const D3D11_INPUT_ELEMENT_DESC VERTEX_24[3] = {
    {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"COLOR", 0, DXGI_FORMAT_R8G8B8A8_UNORM, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
    {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 0, D3D11_APPEND_ALIGNED_ELEMENT, D3D11_INPUT_PER_VERTEX_DATA, 0},
};

// The lists are hand-written reflection and nothing here compares them with the GLSL, so a
// location or binding changed in one must be changed in the other.
std::vector<uint8_t> blobOf(ShaderStage stage, const std::string& glsl, std::vector<ShaderInput> inputs,
                            std::vector<ShaderTexture> textures, std::vector<ShaderConstantBuffer> buffers) {
    ShaderBlob blob;
    blob.stage = stage;
    blob.glsl = glsl;
    blob.inputs = std::move(inputs);
    blob.textures = std::move(textures);
    blob.constantBuffers = std::move(buffers);
    return shaderBlobEncode(blob);
}

// Constant register 0 is paired with uniform binding 16, as the GLSL declares it. The position is
// a row vector multiplied from the left, so a translation sits in floats 12 to 14 of the matrix.
std::vector<uint8_t> matrixVertexBlob() {
    return blobOf(SHADER_STAGE_VERTEX, R"(#version 450
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec4 a_col;
layout(location = 2) in vec2 a_uv;
layout(std140, binding = 16) uniform vs_constants { layout(row_major) mat4 WORLD; };
layout(location = 0) out vec4 v_col;
layout(location = 1) out vec2 v_uv;
void main() { gl_Position = vec4(a_pos, 1.0) * WORLD; v_col = a_col; v_uv = a_uv; }
)",
                  {{"POSITION", 0, 0}, {"COLOR", 0, 1}, {"TEXCOORD", 0, 2}}, {}, {{0, 16}});
}

std::vector<uint8_t> colourPixelBlob() {
    return blobOf(SHADER_STAGE_PIXEL, R"(#version 450
layout(location = 0) in vec4 v_col;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 o_col;
void main() { o_col = v_col; }
)",
                  {}, {}, {});
}

// Expects a view and a sampler bound at pixel slot 0 before the draw; a white vertex colour passes
// the texel through unchanged.
std::vector<uint8_t> texturedPixelBlob() {
    return blobOf(SHADER_STAGE_PIXEL, R"(#version 450
layout(location = 0) in vec4 v_col;
layout(location = 1) in vec2 v_uv;
layout(binding = 0) uniform sampler2D tex;
layout(location = 0) out vec4 o_col;
void main() { o_col = texture(tex, v_uv) * v_col; }
)",
                  {}, {{0, 0, 0}}, {});
}

// A plain byte copy works because TestVertex has no padding: six vertices give 144 bytes.
std::vector<uint8_t> vertexBytes(const std::vector<TestVertex>& v) {
    std::vector<uint8_t> bytes(v.size() * sizeof(TestVertex));
    std::memcpy(bytes.data(), v.data(), bytes.size());
    return bytes;
}

// Only the variable's presence counts, so even an empty value turns the window on.
bool GlDeviceTest::inWindow() const { return std::getenv("YUB_TEST_WINDOW") != nullptr; }

// The initializer runs once and its result is kept, a null from a failure included, so every later
// call then fails the expectation too.
void* GlDeviceTest::testWindow() {
    // One window for the whole run; every test's device makes its own context for it.
    static SDL_Window* window = [] {
        // SDL reads the driver name while video starts, so this comes before SDL_InitSubSystem,
        // and it replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
        // These attributes apply to windows created afterwards and would have no effect on this
        // one if set later.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        return SDL_CreateWindow("device test", 0, 0, int(SIZE), int(SIZE), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }();
    EXPECT_NE(window, nullptr) << SDL_GetError();
    return window;
}

// A failed ASSERT returns early; GoogleTest then skips the test body but still runs TearDown. The
// last argument of setenv keeps a thread count that the caller has already set.
void GlDeviceTest::SetUp() {
    // llvmpipe's rasterizer threads idle until exit, where the leak checker's thread stop can trip
    // over them; the tiny targets here draw as fast on the calling thread.
    setenv("LP_NUM_THREADS", "0", 0);
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {SIZE, SIZE, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 1;
    desc.Windowed = 1;
    desc.OutputWindow = inWindow() ? testWindow() : nullptr;
    D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0, got{};
    HRESULT hr = D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1,
                                               D3D11_SDK_VERSION, &desc, swapChain.put(), device.put(), &got,
                                               context.put());
    ASSERT_EQ(hr, S_OK) << "no headless OpenGL 4.5: " << d3d11LastCreateError();
    ASSERT_EQ(got, D3D_FEATURE_LEVEL_11_0);
    ASSERT_EQ(swapChain->GetBuffer(0, backBuffer.put()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(backBuffer.get(), nullptr, backView.put()), S_OK);
    // Colour and depth views bound together must agree in size and sample count, so this repeats
    // the back buffer's.
    D3D11_TEXTURE2D_DESC dd{SIZE, SIZE, 1, 1, DXGI_FORMAT_D24_UNORM_S8_UINT, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_DEPTH_STENCIL, 0, 0};
    ASSERT_EQ(device->CreateTexture2D(&dd, nullptr, depthTexture.put()), S_OK);
    ASSERT_EQ(device->CreateDepthStencilView(depthTexture.get(), nullptr, depthView.put()), S_OK);
    D3D11RenderTargetView* targets[] = {backView.get()};
    context->OMSetRenderTargets(1, targets, depthView.get());
    D3D11_VIEWPORT viewport{0, 0, float(SIZE), float(SIZE), 0, 1};
    context->RSSetViewports(1, &viewport);

    std::vector<uint8_t> vs = matrixVertexBlob(), ps = colourPixelBlob();
    ASSERT_EQ(device->CreateVertexShader(vs.data(), vs.size(), nullptr, vertexShader.put()), S_OK);
    ASSERT_EQ(device->CreatePixelShader(ps.data(), ps.size(), nullptr, colourShader.put()), S_OK);
    ASSERT_EQ(device->CreateInputLayout(VERTEX_24, 3, vs.data(), vs.size(), layout.put()), S_OK);
    // 64 bytes hold one 4 x 4 float matrix; default usage lets setMatrix replace it with
    // UpdateSubresource.
    D3D11_BUFFER_DESC cb{64, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    D3D11_SUBRESOURCE_DATA init{identity, 0, 0};
    ASSERT_EQ(device->CreateBuffer(&cb, &init, matrixBuffer.put()), S_OK);
}

void GlDeviceTest::TearDown() {
    keep.clear();
    // The context is null when SetUp failed at device creation.
    if (context) context->ClearState();
}

// Unpacks from the low byte up: GREEN, 0xFF00FF00, becomes {0, 1, 0, 1}. Depth goes to 1, the far
// end, and stencil to 0.
void GlDeviceTest::clear(uint32_t rgba) {
    float c[4];
    for (int i = 0; i < 4; ++i) c[i] = float((rgba >> (8 * i)) & 0xFF) / 255.0f;
    context->ClearRenderTargetView(backView.get(), c);
    context->ClearDepthStencilView(depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
}

// Works for textures with four bytes per texel, since each one becomes a single word. The staging
// copy takes the source's description but drops the bind flags, which staging usage does not
// permit.
std::vector<uint32_t> GlDeviceTest::readBack(D3D11Texture2D* texture) {
    if (!texture) texture = backBuffer.get();
    D3D11_TEXTURE2D_DESC desc;
    texture->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    D3D11Ref<D3D11Texture2D> staging;
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, staging.put()), S_OK);
    context->CopyResource(staging.get(), texture);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    EXPECT_EQ(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    std::vector<uint32_t> image(desc.Width * desc.Height);
    // Rows are copied one by one because RowPitch may be larger than Width * 4.
    for (uint32_t y = 0; y < desc.Height; ++y)
        std::memcpy(&image[y * desc.Width], static_cast<uint8_t*>(mapped.pData) + y * mapped.RowPitch, desc.Width * 4);
    context->Unmap(staging.get(), 0);
    return image;
}

// Coordinates are pixel edges, not centres: with SIZE 64, x = 16 maps to -0.5 and y = 16 to 0.5,
// as y is flipped.
std::vector<TestVertex> GlDeviceTest::quad(float x0, float y0, float x1, float y1, float z, uint32_t colour) {
    auto nx = [](float x) { return x / SIZE * 2.0f - 1.0f; };
    auto ny = [](float y) { return 1.0f - y / SIZE * 2.0f; };
    // Clockwise on screen (y down): top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left.
    TestVertex tl{nx(x0), ny(y0), z, colour, 0, 0}, tr{nx(x1), ny(y0), z, colour, 1, 0};
    TestVertex br{nx(x1), ny(y1), z, colour, 1, 1}, bl{nx(x0), ny(y1), z, colour, 0, 1};
    return {tl, tr, br, tl, br, bl};
}

// Targets, viewport and pixel resources stay as they were, so a test can call this first and then
// replace single parts.
void GlDeviceTest::useColourProgram() {
    context->IASetInputLayout(layout.get());
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vertexShader.get(), nullptr, 0);
    context->PSSetShader(colourShader.get(), nullptr, 0);
    D3D11Buffer* cbs[] = {matrixBuffer.get()};
    context->VSSetConstantBuffers(0, 1, cbs);
}

void GlDeviceTest::setMatrix(const float m[16]) { context->UpdateSubresource(matrixBuffer.get(), 0, nullptr, m, 0, 0); }

// Sets only vertex buffer slot 0 and draws with whatever program, layout and matrix are bound. A
// failed ASSERT leaves this method but not the calling test.
void GlDeviceTest::drawTriangles(const std::vector<TestVertex>& vertices) {
    std::vector<uint8_t> bytes = vertexBytes(vertices);
    D3D11_BUFFER_DESC bd{uint32_t(bytes.size()), D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0};
    D3D11_SUBRESOURCE_DATA init{bytes.data(), 0, 0};
    D3D11Ref<D3D11Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&bd, &init, buffer.put()), S_OK);
    D3D11Buffer* buffers[] = {buffer.get()};
    uint32_t stride = sizeof(TestVertex), offset = 0;
    context->IASetVertexBuffers(0, 1, buffers, &stride, &offset);
    context->Draw(uint32_t(vertices.size()), 0);
    keep.push_back(buffer);
}
