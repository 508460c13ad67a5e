// Effect-buffer geometry on the recording double.

#include <cstring>
#include <memory>

#include "d3d12_device_fixture.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d12/device_internal.h"

namespace {

// Fixture that builds effect buffers on the recording D3D12 device and reads back what their
// upload memory holds. The buffers are not released by the fixture: each test calls devBufferFree
// itself, since when that happens relative to a frame is part of what is tested.
class Buffers : public RecordedD3D12 {
protected:
    std::unique_ptr<EffectBuffer> make(int32_t flags, int32_t vertices, int32_t indices, int32_t keys = 0) {
        auto b = std::make_unique<EffectBuffer>();
        constructEffectBuffer(b.get());
        devBufferAttach(*b, *dev);
        // The flags have to be in place before the allocation, which takes the vertex stride from
        // them. The device is attached first because the allocation creates resources on it.
        b->formatFlags = flags;
        devBufferAllocEx(*b, vertices, indices, keys);
        return b;
    }
    // The bytes an upload buffer holds (the double's memory, as mapped).
    static const uint8_t* bytesOf(ID3D12Resource* resource) {
        void* memory = nullptr;
        if (!resource || FAILED(resource->Map(0, nullptr, &memory))) return nullptr;
        // The pointer is used after Unmap, which relies on the double's memory staying in place.
        resource->Unmap(0, nullptr);
        return static_cast<const uint8_t*>(memory);
    }
};

TEST_F(Buffers, NewBuffersHoldOpaqueWhiteOrZeroedBlendWeights) {
    auto white = make(0x87, 3, 3);  // position, colour, uv: colour at 12
    // The skinned format has its 16 bytes of blend weights at offset 12, where the plain one has
    // its colour. The fill therefore has to depend on the format.
    auto skinned = make(FORMAT_SKINNED | 0x87, 3, 3);
    for (EffectBuffer* b : {white.get(), skinned.get()}) {
        const uint8_t* drawn = bytesOf(b->backend->vertexUpload);
        ASSERT_NE(drawn, nullptr);
        for (int32_t i = 0; i < 3; ++i) {
            const size_t at = size_t(i) * size_t(b->stride);
            if (b == white.get()) {
                uint32_t colour;
                std::memcpy(&colour, drawn + at + 12, 4);
                EXPECT_EQ(colour, 0xFFFFFFFFu);
                // The CPU copy and the upload buffer have to agree from the start, because later
                // maps are refilled from the CPU copy.
                EXPECT_EQ(std::memcmp(drawn + at, b->cpuVertices + at, size_t(b->stride)), 0);
            } else {
                const uint8_t zero[16] = {};
                EXPECT_EQ(std::memcmp(drawn + at + 12, zero, 16), 0);
                EXPECT_EQ(std::memcmp(b->cpuVertices + at + 12, zero, 16), 0);
            }
        }
        devBufferFree(*b);
    }
}

TEST_F(Buffers, WithoutInitialContentsThereIsNoUploadBufferBeforeTheFirstMap) {
    auto b = make(FORMAT_FOUR_PAIRS | 0x87, 4, 6);
    ASSERT_NE(b->backend, nullptr);
    EXPECT_NE(b->backend->vertexResource, nullptr);
    EXPECT_NE(b->backend->indexResource, nullptr);
    EXPECT_EQ(b->backend->vertexUpload, nullptr);
    // Creation made the vertex and index resources but nothing on the upload heap; the first map
    // adds that buffer.
    EXPECT_EQ(count("CreateCommittedResource(upload"), 0);
    devBufferMap(*b);
    EXPECT_NE(b->backend->vertexUpload, nullptr);
    devBufferUnmap(*b);
    devBufferFree(*b);
}

TEST_F(Buffers, TwoWritesInAFrameKeepBothUploadBuffersUntilTheIndexComesRound) {
    auto b = make(0x87, 4, 6);
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    devBufferMap(*b);
    devBufferSetPosition(*b, 0, 1, 2, 3);
    devBufferUnmap(*b);
    ID3D12Resource* first = b->backend->vertexUpload;
    EXPECT_EQ(b->backend->vertexView.BufferLocation, first->GetGPUVirtualAddress());
    // Keeps the object alive for the test, so that its references can still be counted after the
    // buffer has let go of it.
    first->AddRef();
    devBufferMap(*b);
    devBufferUnmap(*b);
    // A second map in the same frame must not overwrite memory the GPU may read for draws already
    // recorded, so it moves to a new buffer.
    EXPECT_NE(b->backend->vertexUpload, first);
    EXPECT_EQ(references(first), 1u);  // the draws recorded between the two may read it
    float xyz[3];
    std::memcpy(xyz, bytesOf(b->backend->vertexUpload), 12);  // the second starts from the CPU copy
    // Nothing was written in the second map, so the 3 can only have come over from the CPU copy of
    // the first.
    EXPECT_EQ(xyz[2], 3.0f);
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();
    EXPECT_EQ(references(first), 1u);
    ASSERT_TRUE(devFrameBegin(*dev));
    // The old buffer is dropped by devFrameBegin when the same frame index returns, not by the
    // present or by the frame in between.
    EXPECT_EQ(references(first), 0u);
    first->Release();
    devFrameEndFlush(*dev);
    devPresent(*dev);
    devBufferFree(*b);
}

TEST_F(Buffers, BatchesTakeAPoolEntryOfTheirDrawnSize) {
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    // Format 9: 60 bytes a vertex; 5 drawn make 300 bytes: a 512-byte entry of the frame's pool.
    const struct {
        // The view covers exactly the drawn bytes, while the entry is rounded up to 256-byte
        // steps. 4500 * 60 = 270000 needs 1055 steps, or 270080 bytes. Zero vertices still take
        // the smallest entry, with a view of size 0.
        int32_t drawn;
        uint32_t view;
        uint64_t entry;
    } cases[] = {{5, 300, 512}, {0, 0, 256}, {4500, 270000, 1055u * 256}};
    auto b = make(0x4000000 | FORMAT_VECTORS | FORMAT_ORIENTATION | FORMAT_NORMAL, 4500, 3);
    ASSERT_EQ(b->stride, 60);
    for (const auto& c : cases) {
        devBufferMap(*b);
        EXPECT_EQ(b->vertexCursor, b->cpuVertices);
        // Set before the unmap, which sizes the pool entry and the view by this count and not by
        // the 4500 vertices allocated.
        b->vertexCount = c.drawn;
        devBufferUnmap(*b);
        EXPECT_EQ(b->backend->vertexView.SizeInBytes, c.view) << c.drawn;
        EXPECT_EQ(b->backend->vertexView.StrideInBytes, 60u);
        bool found = false;
        // Only the pools of the current frame index are searched. Address and width both have to
        // match, so an entry of the wrong size does not count.
        for (const auto& pool : d3d().uploadPools[d3d().frameIndex])
            for (const ListNode<ID3D12Resource*>* n = pool.resources.first; n && !found; n = n->next)
                found = n->value->GetGPUVirtualAddress() == b->backend->vertexView.BufferLocation &&
                        n->value->GetDesc().Width == c.entry;
        // Above the pool classes the entry is a buffer of the frame's own.
        EXPECT_EQ(found, c.entry < 1024 * 256) << c.drawn;
    }
    devFrameEndFlush(*dev);
    devPresent(*dev);
    devBufferFree(*b);
}

TEST_F(Buffers, IndicesAndDefaultHeapVerticesAreCopiedAndViewedAtTheirDrawnCounts) {
    auto b = make(FORMAT_NOT_INDEXED | 0x87, 4, 12);
    ASSERT_TRUE(devFrameBegin(*dev));
    // Puts some work on the open command list, so the first write has something to submit ahead of
    // its copy. The log is cleared next, to count just what the writes cause.
    devClearDepth(*dev);
    log.clear();
    devBufferMapIndices(*b);
    devBufferSetTriangle(*b, 0, 0, 1, 2);
    b->indexCount = 3;
    devBufferUnmapIndices(*b);
    // Three indices of 4 bytes, though 12 were allocated: the view follows the drawn count.
    EXPECT_EQ(b->backend->indexView.SizeInBytes, 12u);
    EXPECT_EQ(b->backend->indexView.Format, DXGI_FORMAT_R32_UINT);
    EXPECT_EQ(b->backend->indexView.BufferLocation, b->backend->indexResource->GetGPUVirtualAddress());
    // The staging memory is not kept on the buffer; the view points at the default-heap resource
    // instead.
    EXPECT_EQ(b->backend->indexUpload, nullptr);
    devBufferMap(*b);
    devBufferUnmap(*b);
    EXPECT_EQ(b->backend->vertexView.BufferLocation, b->backend->vertexResource->GetGPUVirtualAddress());
    EXPECT_EQ(b->backend->vertexUpload, nullptr);
    // Each write: the pending list submitted first, then a list of its own with the copy.
    EXPECT_EQ(count("ExecuteCommandLists("), 3);
    EXPECT_EQ(count("CopyResource("), 2);
    // Work recorded earlier has to run before the copy replaces the data it reads. The three
    // submissions are the depth clear's list and one list for each of the two copies.
    EXPECT_LT(find("ExecuteCommandLists("), find("CopyResource("));
    devFrameEndFlush(*dev);
    devPresent(*dev);
    devBufferFree(*b);
}

TEST_F(Buffers, FreedOutsideAFrameGoesAtOnceInsideItWaitsForItsIndex) {
    for (bool inFrame : {false, true}) {
        SCOPED_TRACE(inFrame);
        auto b = make(0x87, 4, 6);
        frame();
        ID3D12Resource* vertices = b->backend->vertexUpload;
        // The test's reference makes the count readable after the buffer is freed, and is given
        // back at the end of the pass.
        vertices->AddRef();
        if (inFrame) {
            ASSERT_TRUE(devFrameBegin(*dev));
        }
        const uint32_t f = d3d().frameIndex;
        devBufferFree(*b);
        // Inside a frame the device still holds one reference, because recorded commands may use
        // the vertices. Outside a frame nothing is waiting and the resource goes at once.
        EXPECT_EQ(references(vertices), inFrame ? 1u : 0u);
        if (inFrame) {
            devFrameEndFlush(*dev);
            EXPECT_EQ(references(vertices), 1u);  // after the frame-end flush too
            devPresent(*dev);
            frame();
            ASSERT_TRUE(devFrameBegin(*dev));
            // Confirms that the index really is the one the buffer was freed under; otherwise the
            // next check would prove nothing about waiting for it.
            EXPECT_EQ(d3d().frameIndex, f);
            EXPECT_EQ(references(vertices), 0u);
            devFrameEndFlush(*dev);
            devPresent(*dev);
        }
        vertices->Release();
    }
}

TEST_F(Buffers, AFormatWithoutAStrideAllocatesNothing) {
    auto b = make(FORMAT_FOUR_PAIRS | FORMAT_SKINNED, 4, 6);  // code 42
    EXPECT_EQ(b->stride, 0);
    EXPECT_EQ(b->allocated, 0);
    EXPECT_EQ(count("CreateCommittedResource("), 0);
    // Freeing has to work on a buffer that never got any resources, too.
    devBufferFree(*b);
}

}  // namespace
