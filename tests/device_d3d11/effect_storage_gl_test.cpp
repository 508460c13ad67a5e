// Effect buffers on llvmpipe: what a map, the setters and the unmap upload is what the CPU copy holds.

#include <cstring>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"

namespace {

// The buffer's contents read back through the GPU: copied into a default buffer, then into a staging
// one that is mapped.
std::vector<uint8_t> readBuffer(RenderDevice& dev, D3D11Buffer* buffer) {
    // Both copies start from the source's own description, so the sizes match, as CopyResource
    // requires. A failed step returns an empty vector, which the caller's size check reports.
    D3D11_BUFFER_DESC desc{};
    buffer->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_DEFAULT;
    desc.CPUAccessFlags = 0;
    D3D11Ref<D3D11Buffer> onGpu, staging;
    if (FAILED(dev.backend->device->CreateBuffer(&desc, nullptr, onGpu.put()))) return {};
    dev.backend->context->CopyResource(onGpu.get(), buffer);
    desc.Usage = D3D11_USAGE_STAGING;
    // A staging buffer may carry no bind flags; CreateBuffer would fail with them left in.
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    if (FAILED(dev.backend->device->CreateBuffer(&desc, nullptr, staging.put()))) return {};
    dev.backend->context->CopyResource(staging.get(), onGpu.get());
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (FAILED(dev.backend->context->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped))) return {};
    const uint8_t* bytes = static_cast<const uint8_t*>(mapped.pData);
    // The bytes are copied out before Unmap, which invalidates the mapped pointer.
    std::vector<uint8_t> out(bytes, bytes + desc.ByteWidth);
    dev.backend->context->Unmap(staging.get(), 0);
    return out;
}

}  // namespace

TEST_F(GlDevice, WrittenBufferReadsBackAsItsCpuCopy) {
    EffectBuffer b;
    devBufferAttach(b, *dev);
    // Selects format 3: colour at 12, uv at 16, 24 bytes a vertex, hence 72 bytes for three.
    b.formatFlags = 0x2 | 0x4;
    devBufferAlloc(b, 3, 3);
    devBufferMap(b);
    devBufferMapIndices(b);
    for (int i = 0; i < 3; ++i) {
        devBufferSetPosition(b, i, float(i), 2.0f, 3.0f);
        devBufferSetUv(b, i, 0.25f, float(i));
    }
    devBufferSetColour(b, 1, 1.0f, 0.5f, 0.0f);
    devBufferSetTriangle(b, 0, 0, 2, 1);
    // The unmaps do the uploading, so both streams are closed before anything is read back.
    devBufferUnmapIndices(b);
    devBufferUnmap(b);
    std::vector<uint8_t> vertices = readBuffer(*dev, bufferD3D11(b).vertexBuffer);
    ASSERT_EQ(vertices.size(), 72u);
    EXPECT_EQ(std::memcmp(vertices.data(), b.cpuVertices, 72), 0);
    // 0.5 * 255 = 127.5 is cut to 127, and the alpha, which devBufferSetColour does not take,
    // becomes 255.
    const uint8_t colour[4] = {255, 127, 0, 255};
    EXPECT_EQ(std::memcmp(vertices.data() + 24 + 12, colour, 4), 0);
    std::vector<uint8_t> indices = readBuffer(*dev, bufferD3D11(b).indexBuffer);
    const int32_t expected[3] = {0, 2, 1};
    ASSERT_EQ(indices.size(), 12u);
    EXPECT_EQ(std::memcmp(indices.data(), expected, 12), 0);
    devBufferFree(b);
}
