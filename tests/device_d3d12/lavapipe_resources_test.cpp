// Device textures and buffers on lavapipe: what the uploads and copies put in GPU memory, read back.

#include <cstring>
#include <memory>
#include <vector>

#include "d3d12_device_fixture.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d12/device_internal.h"
#include "device/textures/texture_pixels.h"
#include "device/textures/texture_store.h"

#include <directx/d3dx12.h>

namespace {

// readLevel and readBuffer only say what to copy; readBack supplies the list, the target buffer
// and the wait. The resources must be in COMMON when a read starts and are in COMMON again after
// it.
class LavapipeResources : public LavapipeD3D12 {
protected:
    // Runs the copy on a list of its own into a readback buffer of `bytes` and answers its bytes.
    std::vector<uint8_t> readBack(uint64_t bytes, const std::function<void(ID3D12GraphicsCommandList*, ID3D12Resource*)>& copy) {
        RenderDeviceBackend& d3d = *dev->backend;
        const D3D12_HEAP_PROPERTIES heap = devHeapProperties(D3D12_HEAP_TYPE_READBACK);
        const D3D12_RESOURCE_DESC desc = devBufferDesc(bytes);
        D3D12Ref<ID3D12Resource> readback;
        // A buffer of the readback heap must be made in COPY_DEST and stay there, so no barrier is
        // recorded for it.
        EXPECT_EQ(d3d.device->CreateCommittedResource(&heap, D3D12_HEAP_FLAG_NONE, &desc, D3D12_RESOURCE_STATE_COPY_DEST,
                                                      nullptr, IID_PPV_ARGS(readback.GetAddressOf())),
                  S_OK);
        // Uploads may still sit on the pending list. They are submitted first so that they run
        // before this copy.
        devSubmitPending(*dev);
        ID3D12GraphicsCommandList* list = devNewList(*dev, nullptr, "a test read-back");
        // Any failure answers an empty vector, which the callers' comparisons then report as a
        // difference.
        if (!readback || !list) return {};
        copy(list, readback.Get());
        devExecuteList(*dev, list);
        // The copy has to be finished before the buffer is mapped, or the CPU would read bytes not
        // yet written.
        EXPECT_TRUE(devWaitForQueue(*dev));
        void* mapped = nullptr;
        if (FAILED(readback->Map(0, nullptr, &mapped))) return {};
        std::vector<uint8_t> out(static_cast<uint8_t*>(mapped), static_cast<uint8_t*>(mapped) + bytes);
        readback->Unmap(0, nullptr);
        return out;
    }
    // Level k of a texture in COMMON, as RGBA rows.
    std::vector<uint8_t> readLevel(ID3D12Resource* texture, uint32_t k) {
        D3D12_PLACED_SUBRESOURCE_FOOTPRINT footprint{};
        UINT rows = 0;
        UINT64 rowBytes = 0, total = 0;
        const D3D12_RESOURCE_DESC desc = texture->GetDesc();
        // Gives both the padded and the tight layout. A 4 x 4 RGBA level has 4 rows of 16 bytes at
        // a pitch of 256, so the total is 3 x 256 + 16 = 784: the last row is not padded.
        dev->backend->device->GetCopyableFootprints(&desc, k, 1, 0, &footprint, &rows, &rowBytes, &total);
        const std::vector<uint8_t> padded = readBack(total, [&](ID3D12GraphicsCommandList* list, ID3D12Resource* to) {
            D3D12_RESOURCE_BARRIER b = devTransition(texture, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_SOURCE);
            list->ResourceBarrier(1, &b);
            const CD3DX12_TEXTURE_COPY_LOCATION into(to, footprint), from(texture, k);
            list->CopyTextureRegion(&into, 0, 0, 0, &from, nullptr);
            b = devTransition(texture, D3D12_RESOURCE_STATE_COPY_SOURCE, D3D12_RESOURCE_STATE_COMMON);
            list->ResourceBarrier(1, &b);
        });
        std::vector<uint8_t> out;
        // The check for empty keeps a failed read-back from being indexed. Each row is found by
        // the padded pitch but copied by its tight size, so the result compares directly with CPU
        // pixels.
        for (UINT y = 0; y < rows && !padded.empty(); ++y) {
            const uint8_t* row = padded.data() + footprint.Offset + size_t(y) * footprint.Footprint.RowPitch;
            out.insert(out.end(), row, row + rowBytes);
        }
        return out;
    }
    std::vector<uint8_t> readBuffer(ID3D12Resource* buffer, uint64_t bytes) {
        return readBack(bytes, [&](ID3D12GraphicsCommandList* list, ID3D12Resource* to) {
            D3D12_RESOURCE_BARRIER b = devTransition(buffer, D3D12_RESOURCE_STATE_COMMON, D3D12_RESOURCE_STATE_COPY_SOURCE);
            list->ResourceBarrier(1, &b);
            // Buffers have no row pitch, so the bytes come back as they lie.
            list->CopyBufferRegion(to, 0, buffer, 0, bytes);
            b = devTransition(buffer, D3D12_RESOURCE_STATE_COPY_SOURCE, D3D12_RESOURCE_STATE_COMMON);
            list->ResourceBarrier(1, &b);
        });
    }
};

TEST_F(LavapipeResources, EveryLevelOfAMipmappedTextureIsTheHalfMipOfTheOneAbove) {
    std::vector<uint8_t> pixels(64 * 64 * 4);
    // A row is 256 bytes, after which i * 37 repeats in its low byte; i >> 5 makes neighbouring
    // rows differ, so a shifted row is noticed. Byte 64 is (2368 ^ 2) & 255 = 66.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i * 37) ^ (i >> 5));
    devStoreSet(*dev->currentStore, 1, 64, 64, pixels.data(), 64, 64, TEXTURE_FLAG_MIPMAP);
    DeviceTexture* record = devTextureGet(*dev->currentStore, 1);
    ASSERT_TRUE(devTextureMade(*record));
    // Sides 64, 32, 16, 8, 4 and 2: the chain stops at 2 x 2, not at 1 x 1.
    ASSERT_EQ(record->mipLevels, 6);
    ID3D12Resource* texture = devViewOf(devTextureView(record))->texture;
    std::vector<uint8_t> expected = pixels;
    // Each expected level is made from the expected one above, never from what was read back, so
    // an error in one level does not hide in the next. No half is made below side 2.
    for (int32_t k = 0, side = 64; k < record->mipLevels; ++k, side /= 2) {
        EXPECT_EQ(readLevel(texture, uint32_t(k)), expected) << "level " << k;
        if (side > 2) expected = devTexHalfMip(expected.data(), side, side, 4);
    }
    // A region update: the pixel reads back with alpha 255, and the level below is made again.
    const uint8_t rgb[3] = {1, 2, 3};
    devStoreUpdateRegion(*dev->currentStore, 1, 5, 6, 1, 1, rgb);
    const std::vector<uint8_t> level0 = readLevel(texture, 0);
    // Pixel (5, 6) of a 64 pixel row: (6 x 64 + 5) x 4 = byte 1556.
    const uint8_t* texel = level0.data() + (6 * 64 + 5) * 4;
    EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4), (std::vector<uint8_t>{1, 2, 3, 255}));
    // The record's CPU pixels already hold the update, so their half mip is what level 1 must have
    // become.
    const std::vector<uint8_t> copy(record->pixels.get(), record->pixels.get() + 64 * 64 * 4);
    EXPECT_EQ(readLevel(texture, 1), devTexHalfMip(copy.data(), 64, 64, 4));
    devStoreRelease(*dev->currentStore, 1);
}

TEST_F(LavapipeResources, DefaultHeapVerticesAndIndicesReadBackAsTheirCopies) {
    EffectBuffer b;
    constructEffectBuffer(&b);
    devBufferAttach(b, *dev);
    b.formatFlags = FORMAT_NOT_INDEXED | 0x87;
    devBufferAllocEx(b, 4, 6, 0);
    devBufferMap(b);
    for (int32_t i = 0; i < 4; ++i) devBufferSetPosition(b, i, float(i), float(2 * i), 0.5f);
    // The read-back comes after the unmap, when the writes made through the map are complete.
    devBufferUnmap(b);
    devBufferMapIndices(b);
    devBufferSetTriangle(b, 0, 0, 1, 2);
    devBufferSetTriangle(b, 1, 0, 2, 3);
    devBufferUnmapIndices(b);
    const EffectBufferBackend& d3d = *b.backend;
    // The stride follows from the format flags, so the size is taken from the buffer and not
    // written out.
    const uint64_t vertexBytes = uint64_t(4) * uint64_t(b.stride);
    EXPECT_EQ(readBuffer(d3d.vertexResource, vertexBytes), std::vector<uint8_t>(b.cpuVertices, b.cpuVertices + vertexBytes));
    const auto* indices = reinterpret_cast<const uint8_t*>(b.cpuIndices);
    // Two triangles of three 4-byte indices make 24 bytes.
    EXPECT_EQ(readBuffer(d3d.indexResource, 24), std::vector<uint8_t>(indices, indices + 24));
    devBufferFree(b);
}

// Made, drawn into a frame and freed in each of 200 frames: the sanitizer build checks nothing leaks
// or is used after its release.
TEST_F(LavapipeResources, TexturesAndBuffersMadeAndFreedEveryFrame) {
    std::vector<uint8_t> pixels(64 * 64 * 4, 128);
    for (int frame = 0; frame < 200; ++frame) {
        ASSERT_TRUE(devFrameBegin(*dev));
        devClearRgba(*dev, 0, 0, 0, 1);
        devStoreSet(*dev->currentStore, 7, 64, 64, pixels.data(), 64, 64, TEXTURE_FLAG_MIPMAP);
        auto* b = new EffectBuffer();
        constructEffectBuffer(b);
        devBufferAttach(*b, *dev);
        b->formatFlags = FORMAT_NOT_INDEXED | 0x87;
        devBufferAllocEx(*b, 4, 6, 0);
        devBufferMapIndices(*b);
        devBufferSetTriangle(*b, 0, 0, 1, 2);
        devBufferUnmapIndices(*b);
        // The texture is bound to stage 0 and its slot is released later in the same frame, so
        // releasing a texture that is still bound is exercised each time round.
        devSetStageView(*dev, 0, devTextureView(devTextureGet(*dev->currentStore, 7)));
        // Odd frames hand the buffer to devDeferRelease, which takes it over, so it is not deleted
        // here. Even frames free it at once while the frame is still open.
        if (frame % 2) {
            devDeferRelease(b);
        } else {
            devBufferFree(*b);
            delete b;
        }
        devStoreRelease(*dev->currentStore, 7);
        devFrameEndFlush(*dev);
        devPresent(*dev);
    }
    // Stage 0 was last given the view of a texture that has since been released, so it is emptied
    // before the test ends.
    devSetStageView(*dev, 0, nullptr);
    EXPECT_EQ(dev->deviceLost, 0);
}

}  // namespace
