// A device presenting to a window draws its back buffer, and the depth buffer drawn beside it, in the
// window's own buffers; anything else that uses those textures gets their texels, rows turned over.
// (The whole drawing suite also runs this way: the platform_d3d11_tests_in_window test.)

#include <SDL.h>

#include "d3d11_test_support.h"

namespace {

class GlWindowTest : public GlDeviceTest {
protected:
    bool inWindow() const override { return true; }

    // A colour target of the back buffer's size.
    void makeSurface() {
        D3D11_TEXTURE2D_DESC d{SIZE, SIZE, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                               D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
        ASSERT_EQ(device->CreateTexture2D(&d, nullptr, surface.put()), S_OK);
        ASSERT_EQ(device->CreateRenderTargetView(surface.get(), nullptr, surfaceView.put()), S_OK);
    }
    void target(D3D11RenderTargetView* view, D3D11DepthStencilView* depth) {
        D3D11RenderTargetView* views[] = {view};
        context->OMSetRenderTargets(1, views, depth);
    }
    D3D11Ref<D3D11PixelShader> pixelShader(const char* body) {
        const std::string text = std::string(R"(#version 450
layout(location = 0) in vec4 v_col;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 o_col;
void main() { )") + body + " }\n";
        std::vector<uint8_t> blob = blobOf(SHADER_STAGE_PIXEL, text, {}, {}, {});
        D3D11Ref<D3D11PixelShader> shader;
        EXPECT_EQ(device->CreatePixelShader(blob.data(), blob.size(), nullptr, shader.put()), S_OK);
        return shader;
    }

    // The back buffer copied into a texture of its own (a use of the texture itself).
    D3D11Ref<D3D11Texture2D> copyOfBackBuffer() {
        D3D11_TEXTURE2D_DESC d;
        backBuffer->GetDesc(&d);
        d.BindFlags = D3D11_BIND_SHADER_RESOURCE;
        D3D11Ref<D3D11Texture2D> copy;
        EXPECT_EQ(device->CreateTexture2D(&d, nullptr, copy.put()), S_OK);
        context->CopyResource(copy.get(), backBuffer.get());
        return copy;
    }

    D3D11Ref<D3D11Texture2D> surface;
    D3D11Ref<D3D11RenderTargetView> surfaceView;
};

TEST_F(GlWindowTest, BackBufferDrawnInTheWindowReadsBackCopiesAndTakesMoreDraws) {
    clear(BLUE);
    useColourProgram();
    drawTriangles(quad(0, 0, 32, 16, 0.5f, RED));
    EXPECT_TRUE(backBuffer->inWindow);
    std::vector<uint32_t> image = readBack();  // read from the window, where the texels stay
    EXPECT_TRUE(backBuffer->inWindow);
    EXPECT_EQ(pixel(image, 4, 4), RED);
    EXPECT_EQ(pixel(image, 4, 40), BLUE);
    EXPECT_EQ(pixel(image, 40, 4), BLUE);

    D3D11Ref<D3D11Texture2D> copy = copyOfBackBuffer();  // takes the texels out of the window
    EXPECT_FALSE(backBuffer->inWindow);
    EXPECT_TRUE(readBack(copy.get()) == image);

    // Drawn on without a clear: the texels go into the window again.
    drawTriangles(quad(0, 48, 16, 64, 0.5f, GREEN));
    EXPECT_TRUE(backBuffer->inWindow);
    image = readBack();
    EXPECT_EQ(pixel(image, 4, 4), RED);
    EXPECT_EQ(pixel(image, 4, 56), GREEN);
    EXPECT_EQ(pixel(image, 40, 40), BLUE);
}

TEST_F(GlWindowTest, DepthDrawnInTheWindowIsTheTexturesWhereverItIsUsed) {
    makeSurface();
    clear(BLACK);  // depth 1
    useColourProgram();
    drawTriangles(quad(0, 0, 64, 16, 0.25f, RED));  // depth 0.25 in the top rows
    EXPECT_TRUE(depthTexture->inWindow);
    // Read from the window, then from the texture once a copy has taken the texels out.
    const std::vector<uint32_t> inWindow = readBack(depthTexture.get());
    EXPECT_NE(pixel(inWindow, 4, 4), pixel(inWindow, 4, 40));
    D3D11_TEXTURE2D_DESC dd;
    depthTexture->GetDesc(&dd);
    D3D11Ref<D3D11Texture2D> depthCopy;
    ASSERT_EQ(device->CreateTexture2D(&dd, nullptr, depthCopy.put()), S_OK);
    context->CopyResource(depthCopy.get(), depthTexture.get());
    EXPECT_FALSE(depthTexture->inWindow);
    EXPECT_TRUE(readBack(depthTexture.get()) == inWindow);

    // Beside another colour target the depth texture itself is drawn with.
    target(surfaceView.get(), depthView.get());
    const float black[4] = {0, 0, 0, 1};
    context->ClearRenderTargetView(surfaceView.get(), black);
    drawTriangles(quad(0, 0, 64, 64, 0.5f, GREEN));  // passes LESS below the top rows only
    EXPECT_FALSE(depthTexture->inWindow);
    std::vector<uint32_t> image = readBack(surface.get());
    EXPECT_EQ(pixel(image, 4, 4), BLACK);
    EXPECT_EQ(pixel(image, 4, 40), GREEN);

    // And back in the window with what that draw wrote: 0.25 above, 0.5 below; 0.75 passes nowhere.
    target(backView.get(), depthView.get());
    drawTriangles(quad(0, 0, 64, 64, 0.75f, WHITE));
    EXPECT_TRUE(depthTexture->inWindow);
    image = readBack();
    EXPECT_EQ(pixel(image, 4, 4), RED);
    EXPECT_EQ(pixel(image, 4, 40), BLACK);
}

// A pixel's position counts rows from the top in the window too; a shader taking derivatives down the
// rows is drawn in the back buffer's texture, where they keep their sign.
TEST_F(GlWindowTest, PixelPositionAndRowDerivativesAsInATexture) {
    makeSurface();
    struct Case {
        const char* body;
        uint32_t top, bottom;
        bool inWindow;
    };
    const Case cases[] = {
        {"o_col = gl_FragCoord.y < 16.0 ? vec4(1, 0, 0, 1) : vec4(0, gl_FragCoord.x < 8.0 ? 1.0 : 0.0, 1, 1);",
         RED, BLUE, true},
        {"o_col = dFdy(v_uv.y) > 0.0 ? vec4(0, 1, 0, 1) : vec4(1, 0, 0, 1);", GREEN, GREEN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        D3D11Ref<D3D11PixelShader> shader = pixelShader(c.body);
        std::vector<uint32_t> drawn[2];
        for (int t = 0; t < 2; ++t) {
            D3D11RenderTargetView* view = t == 0 ? backView.get() : surfaceView.get();
            target(view, nullptr);
            const float black[4] = {0, 0, 0, 1};
            context->ClearRenderTargetView(view, black);
            useColourProgram();
            context->PSSetShader(shader.get(), nullptr, 0);
            drawTriangles(quad(0, 0, 64, 64, 0.5f, WHITE));
            if (t == 0) {
                EXPECT_EQ(backBuffer->inWindow, c.inWindow);
            }
            drawn[t] = readBack(t == 0 ? backBuffer.get() : surface.get());
        }
        EXPECT_EQ(pixel(drawn[0], 20, 4), c.top);
        EXPECT_EQ(pixel(drawn[0], 20, 40), c.bottom);
        EXPECT_TRUE(drawn[0] == drawn[1]) << "the window and a texture disagree";
    }
}

// Each move out of the window is a copy: a back buffer copied at every frame stays in its texture.
TEST_F(GlWindowTest, BackBufferCopiedEveryFrameStaysInItsTexture) {
    useColourProgram();
    for (int frame = 0; frame < 10; ++frame) {
        clear(BLUE);
        drawTriangles(quad(0, 0, 16, 16, 0.5f, RED));
        std::vector<uint32_t> image = readBack(copyOfBackBuffer().get());
        ASSERT_EQ(pixel(image, 4, 4), RED);
        ASSERT_EQ(pixel(image, 40, 40), BLUE);
        ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    }
    clear(BLUE);
    drawTriangles(quad(0, 0, 16, 16, 0.5f, RED));
    EXPECT_FALSE(backBuffer->inWindow);
    EXPECT_EQ(pixel(readBack(), 4, 4), RED);
}

// An off-screen window made larger keeps the buffers it was made with: a back buffer of its new size
// does not fit them and is drawn in its texture.
TEST_F(GlWindowTest, BackBufferOfAResizedOffScreenWindowIsDrawnWhole) {
    auto* window = static_cast<SDL_Window*>(testWindow());
    SDL_SetWindowSize(window, 2 * SIZE, SIZE + 32);
    ASSERT_EQ(swapChain->Present(0, 0), S_OK);
    backView.reset();
    backBuffer.reset();
    context->ClearState();
    ASSERT_EQ(swapChain->ResizeBuffers(1, 2 * SIZE, SIZE + 32, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    ASSERT_EQ(swapChain->GetBuffer(0, backBuffer.put()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(backBuffer.get(), nullptr, backView.put()), S_OK);
    target(backView.get(), nullptr);
    D3D11_VIEWPORT viewport{0, 0, float(2 * SIZE), float(SIZE + 32), 0, 1};
    context->RSSetViewports(1, &viewport);
    const float blue[4] = {0, 0, 1, 1};
    context->ClearRenderTargetView(backView.get(), blue);
    useColourProgram();
    // The bottom-right corner, beyond the window's buffers.
    const float s = 2.0f * SIZE, t = SIZE + 32.0f;
    TestVertex tl{0.5f, -0.5f, 0.5f, RED, 0, 0}, tr{1.0f, -0.5f, 0.5f, RED, 1, 0};
    TestVertex br{1.0f, -1.0f, 0.5f, RED, 1, 1}, bl{0.5f, -1.0f, 0.5f, RED, 0, 1};
    drawTriangles({tl, tr, br, tl, br, bl});
    SDL_SetWindowSize(window, SIZE, SIZE);
    EXPECT_FALSE(backBuffer->inWindow);
    D3D11_TEXTURE2D_DESC d;
    backBuffer->GetDesc(&d);
    d.Usage = D3D11_USAGE_STAGING;
    d.BindFlags = 0;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    D3D11Ref<D3D11Texture2D> staging;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, staging.put()), S_OK);
    context->CopyResource(staging.get(), backBuffer.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    auto at = [&](float x, float y) {
        return static_cast<const uint32_t*>(mapped.pData)[size_t(y) * mapped.RowPitch / 4 + size_t(x)];
    };
    EXPECT_EQ(at(s - 4, t - 4), RED);
    EXPECT_EQ(at(4, 4), BLUE);
    EXPECT_EQ(at(s - 4, 4), BLUE);
    context->Unmap(staging.get(), 0);
}

}  // namespace
