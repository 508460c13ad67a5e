/*
 * Checks which descriptions and shader bytes the device accepts, how references keep objects
 * alive, what the recording context logs and stores, and how a swap chain is resized. Most tests
 * run on a recording device whose calls end up as text lines in a shared log, so they can inspect
 * object members and CPU copies directly. Refusals are checked by their exact error code, often
 * along with the output reference staying empty. The closing tests go through the ordinary
 * creation function and through the drawing fixture, where pixels are really cleared and read
 * back.
 */
#include <cstring>

#include "d3d11_test_support.h"

// Creation rules and lifetimes; these use the recording device, which builds the same objects.
class DeviceObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        DXGI_SWAP_CHAIN_DESC desc{};
        desc.BufferDesc = {32, 16, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
        desc.SampleDesc = {1, 0};
        desc.BufferCount = 1;
        ASSERT_EQ(d3d11CreateRecordingDevice(&desc, &log, swapChain.put(), device.put(), context.put()), S_OK);
    }

    // The device is given this log's address. Members are destroyed in reverse order, so declaring
    // the log first lets it outlive the device, context and swap chain.
    D3D11CallLog log;
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    D3D11Ref<D3D11SwapChain> swapChain;
};

TEST_F(DeviceObjectsTest, LastReferenceReleasesTheResource) {
    // Counts are compared with this starting value because the fixture's own objects are already
    // alive.
    uint64_t before = d3d11LiveObjectCount();
    D3D11_TEXTURE2D_DESC d{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Raw pointers are used so that the test controls each Release and can read the count it
    // returns.
    D3D11Texture2D* texture = nullptr;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, &texture), S_OK);
    D3D11ShaderResourceView* view = nullptr;
    ASSERT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    EXPECT_EQ(d3d11LiveObjectCount(), before + 2);

    context->PSSetShaderResources(0, 1, &view);
    // Two references exist here, the test's and the view's, so one is left after this call. The
    // view is then in the same position, held by the test and by the slot.
    EXPECT_EQ(texture->Release(), 1u) << "the view keeps its texture";
    EXPECT_EQ(d3d11LiveObjectCount(), before + 2);
    EXPECT_EQ(view->Release(), 1u);
    EXPECT_EQ(d3d11LiveObjectCount(), before + 2) << "the binding keeps the view";
    // Binding null empties slot 0. That drops the last reference to the view, which in turn drops
    // the last one to the texture, so both objects go at once.
    D3D11ShaderResourceView* none = nullptr;
    context->PSSetShaderResources(0, 1, &none);
    EXPECT_EQ(d3d11LiveObjectCount(), before);
}

TEST_F(DeviceObjectsTest, InputLayoutNeedsEveryInputOfTheVertexProgram) {
    std::vector<uint8_t> vs = matrixVertexBlob();  // reads POSITION0, COLOR0, TEXCOORD0
    D3D11Ref<D3D11InputLayout> layout;
    EXPECT_EQ(device->CreateInputLayout(VERTEX_24, 3, vs.data(), vs.size(), layout.put()), S_OK);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->attributes.size(), 3u);
    // Three floats take 12 bytes, and the four colour bytes then put the coordinates at 16.
    EXPECT_EQ(layout->attributes[1].offset, 12u);  // appended after the position
    EXPECT_EQ(layout->attributes[2].offset, 16u);

    // With two elements TEXCOORD0 has no source. The reference still held the first layout, and a
    // refused call must leave it empty.
    EXPECT_EQ(device->CreateInputLayout(VERTEX_24, 2, vs.data(), vs.size(), layout.put()), E_INVALIDARG);
    EXPECT_FALSE(layout);
    D3D11_INPUT_ELEMENT_DESC wrongIndex[3] = {VERTEX_24[0], VERTEX_24[1], VERTEX_24[2]};
    // The name still matches, but the program reads TEXCOORD0 and not TEXCOORD1, so the index has
    // to be compared as well.
    wrongIndex[2].SemanticIndex = 1;
    EXPECT_EQ(device->CreateInputLayout(wrongIndex, 3, vs.data(), vs.size(), layout.put()), E_INVALIDARG);
    // Semantics match without regard to case; extra elements are allowed.
    D3D11_INPUT_ELEMENT_DESC extra[4] = {VERTEX_24[0], VERTEX_24[1], VERTEX_24[2], VERTEX_24[2]};
    extra[0].SemanticName = "position";
    // The fourth element starts as a copy of TEXCOORD0; the new index makes it an extra that the
    // program does not read.
    extra[3].SemanticIndex = 1;
    EXPECT_EQ(device->CreateInputLayout(extra, 4, vs.data(), vs.size(), layout.put()), S_OK);
    // A pixel program carries no input signature to match.
    std::vector<uint8_t> ps = colourPixelBlob();
    EXPECT_EQ(device->CreateInputLayout(VERTEX_24, 3, ps.data(), ps.size(), layout.put()), E_INVALIDARG);
}

TEST_F(DeviceObjectsTest, ShaderBytesAreChecked) {
    std::vector<uint8_t> vs = matrixVertexBlob();
    D3D11Ref<D3D11VertexShader> shader;
    EXPECT_EQ(device->CreateVertexShader(vs.data(), vs.size(), nullptr, shader.put()), S_OK);
    // The cuts run from no bytes at all to a blob missing only its last byte, so a truncated tail
    // must be noticed as well as a damaged start.
    for (size_t cut : {size_t(0), size_t(3), vs.size() / 2, vs.size() - 1})
        EXPECT_EQ(device->CreateVertexShader(vs.data(), cut, nullptr, shader.put()), E_INVALIDARG) << cut;
    std::vector<uint8_t> garbage(vs.size(), 0xAB);
    EXPECT_EQ(device->CreateVertexShader(garbage.data(), garbage.size(), nullptr, shader.put()), E_INVALIDARG);
    EXPECT_EQ(device->CreateVertexShader(nullptr, 10, nullptr, shader.put()), E_INVALIDARG);
    // These bytes are complete and correctly encoded; only the texture entry's 16 is unacceptable.
    // Creation therefore has to check the decoded values and not just the length.
    ShaderBlob outOfRange;
    outOfRange.stage = SHADER_STAGE_PIXEL;
    outOfRange.glsl = "#version 450\nvoid main() {}\n";
    outOfRange.textures = {{16, 0, 0}};
    std::vector<uint8_t> bad = shaderBlobEncode(outOfRange);
    D3D11Ref<D3D11PixelShader> pixelShader;
    EXPECT_EQ(device->CreatePixelShader(bad.data(), bad.size(), nullptr, pixelShader.put()), E_INVALIDARG);
}

// One refused description; what is printed when its expectation fails, to tell the rows apart.
struct BadBuffer {
    const char* what;
    D3D11_BUFFER_DESC desc;
    bool withData;
};

TEST_F(DeviceObjectsTest, BufferDescriptionsAreChecked) {
    // The raw CPU flags are 0x10000 for write, 0x20000 for read and 0x30000 for both. The size
    // 0x40000001 is one byte more than a gigabyte, and 20 lies between the multiples 16 and 32.
    const BadBuffer cases[] = {
        {"empty", {0, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"dynamic without CPU write", {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"dynamic with CPU read", {16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, 0x30000, 0, 0}, false},
        {"staging with bind flags", {16, D3D11_USAGE_STAGING, D3D11_BIND_VERTEX_BUFFER, 0x20000, 0, 0}, false},
        {"immutable without data", {16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"constant buffer not a multiple of 16", {20, D3D11_USAGE_DEFAULT, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0}, false},
        {"default with CPU access", {16, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0x10000, 0, 0}, false},
        {"beyond a gigabyte", {0x40000001u, D3D11_USAGE_DEFAULT, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
        {"unknown usage", {16, 9, D3D11_BIND_VERTEX_BUFFER, 0, 0, 0}, false},
    };
    for (const BadBuffer& c : cases) {
        D3D11Ref<D3D11Buffer> buffer;
        // No row passes initial data, which is what makes the immutable one invalid.
        EXPECT_EQ(device->CreateBuffer(&c.desc, nullptr, buffer.put()), E_INVALIDARG) << c.what;
        EXPECT_FALSE(buffer) << c.what;
    }
}

TEST_F(DeviceObjectsTest, TextureDescriptionsAreChecked) {
    D3D11_TEXTURE2D_DESC good{4, 4, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                              D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Every call starts from a fresh copy of the good description and changes only what the lambda
    // names, so the cases do not affect each other. The texture is released on return.
    auto with = [&](auto change) {
        D3D11_TEXTURE2D_DESC d = good;
        change(d);
        D3D11Ref<D3D11Texture2D> t;
        return device->CreateTexture2D(&d, nullptr, t.put());
    };
    // The unchanged description must succeed, or the refusals below would prove nothing about the
    // field they change.
    EXPECT_EQ(with([](auto&) {}), S_OK);
    EXPECT_EQ(with([](auto& d) { d.Width = 0; }), E_INVALIDARG);
    // One more than 16384, the largest texture side in Direct3D 11.
    EXPECT_EQ(with([](auto& d) { d.Height = 16385; }), E_INVALIDARG);
    EXPECT_EQ(with([](auto& d) { d.MipLevels = 4; }), E_INVALIDARG);  // 4 x 4 has 3 levels
    EXPECT_EQ(with([](auto& d) { d.ArraySize = 2; }), E_INVALIDARG);
    EXPECT_EQ(with([](auto& d) { d.Format = DXGI_FORMAT_R32G32_FLOAT; }), E_INVALIDARG);
    EXPECT_EQ(with([](auto& d) { d.Format = DXGI_FORMAT_D24_UNORM_S8_UINT; }), E_INVALIDARG);  // depth as a shader resource
    EXPECT_EQ(with([](auto& d) { d.Usage = D3D11_USAGE_DYNAMIC; }), E_INVALIDARG);           // without CPU write
    // CPU write is granted here and two levels would fit a 4 x 4 texture, so the refusal comes
    // from combining dynamic usage with more than one level.
    EXPECT_EQ(with([](auto& d) {
                  d.Usage = D3D11_USAGE_DYNAMIC;
                  d.CPUAccessFlags = D3D11_CPU_ACCESS_WRITE;
                  d.MipLevels = 2;
              }),
              E_INVALIDARG);
    // A row pitch shorter than a row of the initial data is refused, not read past.
    uint32_t pixels[16] = {};
    // A row of four texels needs 16 bytes, and this pitch gives 8.
    D3D11_SUBRESOURCE_DATA shortRows{pixels, 8, 0};
    D3D11Ref<D3D11Texture2D> t;
    EXPECT_EQ(device->CreateTexture2D(&good, &shortRows, t.put()), E_INVALIDARG);
    // Views must match what the texture was made for.
    ASSERT_EQ(device->CreateTexture2D(&good, nullptr, t.put()), S_OK);
    D3D11Ref<D3D11RenderTargetView> rtv;
    // The texture was created with the shader resource flag alone, so it cannot become a render
    // target.
    EXPECT_EQ(device->CreateRenderTargetView(t.get(), nullptr, rtv.put()), E_INVALIDARG);
    // Asks for two levels starting at level 0 of a texture that has one.
    D3D11_SHADER_RESOURCE_VIEW_DESC tooMany{DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_SRV_DIMENSION_TEXTURE2D, {0, 2}};
    D3D11Ref<D3D11ShaderResourceView> srv;
    EXPECT_EQ(device->CreateShaderResourceView(t.get(), &tooMany, srv.put()), E_INVALIDARG);
}

// Initial data is kept row by row whatever its pitch: a padded pitch drops the padding, a tight
// one is taken whole, each level from its own rows.
TEST_F(DeviceObjectsTest, InitialDataRowsKeptWithTheirPitch) {
    D3D11_TEXTURE2D_DESC d{2, 2, 2, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_SHADER_RESOURCE, 0, 0};
    // Each row is 8 bytes of texels followed by 4 of padding.
    uint8_t level0[2 * 12];
    // Numbering the bytes from 1 shows which ones survive: row 0 is 1 to 8, row 1 is 13 to 20, and
    // the padding 9 to 12 and 21 to 24 must be missing from the stored level.
    for (int i = 0; i < 24; ++i) level0[i] = uint8_t(i + 1);
    const uint8_t level1[4] = {101, 102, 103, 104};
    const D3D11_SUBRESOURCE_DATA data[2] = {{level0, 12, 0}, {level1, 4, 0}};
    D3D11Ref<D3D11Texture2D> t;
    ASSERT_EQ(device->CreateTexture2D(&d, data, t.put()), S_OK);
    ASSERT_EQ(t->levels.size(), 2u);
    const std::vector<uint8_t> rows0 = {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20};
    EXPECT_EQ(t->levels[0], rows0);
    EXPECT_EQ(t->levels[1], std::vector<uint8_t>(level1, level1 + 4));
}

TEST_F(DeviceObjectsTest, RecordingContextLogsAndKeepsCpuCopies) {
    // Leaves out whatever was logged during SetUp, so that the comparison at the end can be exact.
    log.clear();
    D3D11_BUFFER_DESC bd{16, D3D11_USAGE_DYNAMIC, D3D11_BIND_VERTEX_BUFFER, D3D11_CPU_ACCESS_WRITE, 0, 0};
    D3D11Ref<D3D11Buffer> buffer;
    ASSERT_EQ(device->CreateBuffer(&bd, nullptr, buffer.put()), S_OK);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(buffer.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
    // Map hands out the buffer's own CPU storage, so the bytes written below appear in data
    // without a copy.
    EXPECT_EQ(mapped.pData, buffer->data.data());
    std::memset(mapped.pData, 7, 16);
    context->Unmap(buffer.get(), 0);
    EXPECT_EQ(buffer->data[15], 7);

    D3D11Buffer* vbs[] = {buffer.get()};
    uint32_t stride = 16, offset = 0;
    context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    // No index buffer or shader is bound; the recording context logs the call all the same.
    context->DrawIndexed(6, 0, 0);
    swapChain->Present(1, 0);
    // Enum arguments are logged as numbers: usage 2 is dynamic, bind 0x1 a vertex buffer, map type
    // 4 write-discard and topology 4 a triangle list. The whole list is compared, so a call that
    // logs one more line or changes its wording breaks this test.
    std::vector<std::string> expected = {"CreateBuffer(16, usage 2, bind 0x1, cpu 0x10000)",
                                         "Map(0, 4) = 0x0",
                                         "Unmap(0)",
                                         "IASetVertexBuffers(0, 1, stride 16, offset 0)",
                                         "IASetPrimitiveTopology(4)",
                                         "DrawIndexed(6, 0, 0)",
                                         "Present(1, 0)"};
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(DeviceObjectsTest, RecordingStagingCopiesAndUpdates) {
    D3D11_TEXTURE2D_DESC d{2, 2, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                           D3D11_BIND_SHADER_RESOURCE, 0, 0};
    D3D11Ref<D3D11Texture2D> texture, staging;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, texture.put()), S_OK);
    const uint32_t texel = 0x11223344u;
    // The order is left, top, front, right, bottom, back, with the last three exclusive. The box
    // therefore covers only texel (1, 1), which is word 1 * 2 + 1 = 3 of the copy, and word 0 must
    // still be zero.
    D3D11_BOX box{1, 1, 0, 2, 2, 1};
    context->UpdateSubresource(texture.get(), 0, &box, &texel, 4, 0);
    d.Usage = D3D11_USAGE_STAGING;
    d.BindFlags = 0;
    d.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ASSERT_EQ(device->CreateTexture2D(&d, nullptr, staging.put()), S_OK);
    context->CopyResource(staging.get(), texture.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    ASSERT_EQ(context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped), S_OK);
    const uint32_t* words = static_cast<const uint32_t*>(mapped.pData);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[3], texel);
    EXPECT_EQ(context->Map(staging.get(), 0, D3D11_MAP_WRITE, 0, &mapped), E_INVALIDARG);  // no CPU write
    context->Unmap(staging.get(), 0);
}

TEST_F(DeviceObjectsTest, ResizeMakesANewBackBuffer) {
    D3D11Ref<D3D11Texture2D> before, after;
    // Holding the old buffer across the resize keeps its address in use, so the later pointer
    // comparison cannot be fooled by a reused allocation.
    ASSERT_EQ(swapChain->GetBuffer(0, before.put()), S_OK);
    ASSERT_EQ(swapChain->ResizeBuffers(2, 100, 50, DXGI_FORMAT_R8G8B8A8_UNORM, 0), S_OK);
    ASSERT_EQ(swapChain->GetBuffer(0, after.put()), S_OK);
    D3D11_TEXTURE2D_DESC d;
    after->GetDesc(&d);
    EXPECT_EQ(d.Width, 100u);
    EXPECT_EQ(d.Height, 50u);
    EXPECT_NE(before.get(), after.get());
    DXGI_SWAP_CHAIN_DESC sd;
    swapChain->GetDesc(&sd);
    EXPECT_EQ(sd.BufferDesc.Width, 100u);
    // Two buffers were requested, yet only index 0 can be fetched.
    EXPECT_EQ(swapChain->GetBuffer(1, after.put()), E_INVALIDARG);
}

TEST(DeviceCreation, RefusesWhatItCannotOffer) {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {32, 32, {60, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, 0, 0};
    desc.SampleDesc = {1, 0};
    D3D11Ref<D3D11Device> device;
    D3D11Ref<D3D11DeviceContext> context;
    // 0xa000 is feature level 10.0, the only one this call accepts, and the device does not offer
    // it.
    D3D_FEATURE_LEVEL level = static_cast<D3D_FEATURE_LEVEL>(0xa000);
    EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, 7, &desc,
                                            nullptr, device.put(), nullptr, context.put()),
              DXGI_ERROR_UNSUPPORTED);
    EXPECT_FALSE(device);
    // No feature level list is passed this time, so the zero width is left as the reason for the
    // refusal.
    desc.BufferDesc.Width = 0;
    EXPECT_EQ(D3D11CreateDeviceAndSwapChain(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, 7, &desc,
                                            nullptr, device.put(), nullptr, context.put()),
              E_INVALIDARG);
}

TEST_F(GlDeviceTest, ResizedBackBufferIsDrawnAndReadBack) {
    // The view, the texture and the context's bindings are let go first, because DXGI wants no
    // outstanding references to the back buffer during a resize. ClearState also unbinds the depth
    // view, which still has the old size.
    backView.reset();
    backBuffer.reset();
    context->ClearState();
    // An unknown format keeps the one the swap chain already has.
    ASSERT_EQ(swapChain->ResizeBuffers(1, 32, 16, DXGI_FORMAT_UNKNOWN, 0), S_OK);
    ASSERT_EQ(swapChain->GetBuffer(0, backBuffer.put()), S_OK);
    ASSERT_EQ(device->CreateRenderTargetView(backBuffer.get(), nullptr, backView.put()), S_OK);
    float green[4] = {0, 1, 0, 1};
    context->ClearRenderTargetView(backView.get(), green);
    // The pixels are read after presenting, so the back buffer has to keep its contents through
    // Present.
    EXPECT_EQ(swapChain->Present(0, 0), S_OK);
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
    // 32 texels of 4 bytes make 128, so rows are tightly packed and word 32 * 16 - 1 is the bottom
    // right pixel.
    EXPECT_EQ(mapped.RowPitch, 128u);
    EXPECT_EQ(static_cast<uint32_t*>(mapped.pData)[32 * 16 - 1], GREEN);
    context->Unmap(staging.get(), 0);
}
