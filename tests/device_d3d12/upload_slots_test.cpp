// Descriptor slots and upload pools on the recording double.

#include <cstring>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"

namespace {

using UploadSlots = RecordedD3D12;

ConstantUpload uploadRecord(RenderDevice& dev) {
    ConstantUpload upload;
    upload.device = dev.backend->device.Get();
    upload.heap = &dev.backend->shaderHeap;
    return upload;
}

uint64_t widthOf(ID3D12Resource* resource) { return resource ? resource->GetDesc().Width : 0; }

TEST_F(UploadSlots, CreationTakesTheReservedSlotThenThePoolEntriesInOrder) {
    // Slot 0 is reserved; frame index 0's 608 entries take 1..608 (class 1, class 2, ..., then classes
    // 3, 49 and 50 in turn), frame index 1's 609..1216.
    // (Entries made by uploads before the first frame, such as the batches' first unmaps, follow them.)
    const UploadPool& first1 = d3d().uploadPools[0][1];
    ASSERT_GE(first1.slots.count, 256);
    EXPECT_EQ(first1.slots.first->value.index, 1);
    EXPECT_EQ(listNodeAt(d3d().uploadPools[0][1].slots, 255)->value.index, 511);
    EXPECT_EQ(d3d().uploadPools[0][2].slots.first->value.index, 2);
    EXPECT_EQ(d3d().uploadPools[0][3].slots.first->value.index, 513);
    EXPECT_EQ(d3d().uploadPools[0][49].slots.first->value.index, 514);
    EXPECT_EQ(d3d().uploadPools[0][50].slots.last->value.index, 608);
    EXPECT_EQ(d3d().uploadPools[1][1].slots.first->value.index, 609);
    EXPECT_EQ(d3d().uploadPools[1][50].slots.last->value.index, 1216);
    for (int32_t k : {1, 2, 3, 49, 50}) {
        EXPECT_EQ(d3d().uploadPools[1][k].resources.count, k <= 2 ? 256 : 32) << k;  // no upload before its frame
        EXPECT_EQ(widthOf(d3d().uploadPools[1][k].resources.first->value), uint64_t(k) * 256) << k;
    }
    // The next slot is the default texture view's; the at-start effects' constants follow.
    EXPECT_EQ(d3d().defaultView.index, 1217);
}

TEST_F(UploadSlots, LengthsTakeTheirSizeClass) {
    frame();  // frame index 0 has begun once: its cursors are at the first entries
    ASSERT_TRUE(devFrameBegin(*dev));
    const struct {
        int32_t length;
        uint64_t bytes;
    } cases[] = {{256, 256}, {257, 512}, {1, 256}, {0, 256}, {12544, 12544}, {12545, 12800}};
    const uint32_t f = d3d().frameIndex;
    for (const auto& c : cases) {
        ConstantUpload upload = uploadRecord(*dev);
        const uint8_t data[12545] = {7};
        uint8_t* mapped = devUploadConstants(upload, data, c.length);
        ASSERT_NE(mapped, nullptr) << c.length;
        EXPECT_EQ(widthOf(upload.resource), c.bytes) << c.length;
        EXPECT_EQ(mapped[0], c.length > 0 ? 7 : 0) << c.length;
        // An entry of the frame's own pool, with its view written into the entry's slot.
        bool pooled = false;
        for (const ListNode<ID3D12Resource*>* n = d3d().uploadPools[f][c.bytes / 256].resources.first; n; n = n->next)
            pooled = pooled || n->value == upload.resource;
        EXPECT_TRUE(pooled) << c.length;
    }
    EXPECT_EQ(count("CreateCommittedResource"), 0);
    EXPECT_EQ(count("CreateConstantBufferView"), 6);
}

TEST_F(UploadSlots, The257thUploadOfAFrameMakesAnEntryThatTheNextUseOfTheIndexHandsOut) {
    frame();
    frame();  // both indices have begun
    const uint8_t block[256] = {};
    int32_t entries = 0;  // the pool's entries when the first round begins
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(devFrameBegin(*dev));
        const uint32_t f = d3d().frameIndex;
        if (round == 0) entries = d3d().uploadPools[f][1].resources.count;
        log.clear();
        ConstantUpload upload = uploadRecord(*dev);
        for (int i = 0; i < entries; ++i) devUploadConstants(upload, block, 256);
        EXPECT_EQ(count("CreateCommittedResource"), 0) << round;
        devUploadConstants(upload, block, 256);
        // The first round grows the pool; in the next frame of the index all its entries are handed
        // out before another is made.
        EXPECT_EQ(count("CreateCommittedResource"), round == 0 ? 1 : 0) << round;
        EXPECT_EQ(d3d().uploadPools[f][1].resources.count, entries + 1);
        devFrameEndFlush(*dev);
        devPresent(*dev);
        if (round == 0) {
            ASSERT_TRUE(devFrameBegin(*dev));  // the other index's frame
            devFrameEndFlush(*dev);
            devPresent(*dev);
        }
    }
}

TEST_F(UploadSlots, FramesOfTheTwoIndicesNeverShareAnEntryAndUploadsBeforeTheirFirstFrameMakeOne) {
    ConstantUpload upload = uploadRecord(*dev);
    const uint8_t block[16] = {};
    const int32_t entries = d3d().uploadPools[d3d().frameIndex][1].resources.count;
    devUploadConstants(upload, block, 16);
    EXPECT_EQ(count("CreateCommittedResource"), 1);  // no frame of this index has begun
    EXPECT_EQ(d3d().uploadPools[d3d().frameIndex][1].resources.count, entries + 1);
    ID3D12Resource* seen[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(devFrameBegin(*dev));
        devUploadConstants(upload, block, 16);
        seen[d3d().frameIndex] = upload.resource;
        devFrameEndFlush(*dev);
        devPresent(*dev);
    }
    EXPECT_NE(seen[0], nullptr);
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0], d3d().uploadPools[0][1].resources.first->value);
    EXPECT_EQ(seen[1], d3d().uploadPools[1][1].resources.first->value);
}

TEST_F(UploadSlots, AnUploadBeyondTheClassesHasABufferOfItsOwnUntilItsIndexBeginsAgain) {
    frame();
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    log.clear();
    ConstantUpload upload = uploadRecord(*dev);
    std::vector<uint8_t> big(1024 * 256, 5);
    ASSERT_NE(devUploadConstants(upload, big.data(), int32_t(big.size())), nullptr);
    EXPECT_EQ(widthOf(upload.resource), 1024u * 256);
    EXPECT_EQ(count("CreateCommittedResource(upload, buffer 262144"), 1);
    EXPECT_EQ(upload.mapped[big.size() - 1], 5);
    ID3D12Resource* own = upload.resource;
    own->AddRef();
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();  // the other index
    EXPECT_EQ(references(own), 1u);  // still waiting
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(references(own), 0u);  // released when its index began again
    own->Release();
}

TEST_F(UploadSlots, GivenBackSlotsReturnOldestFirstOnceEveryIndexWasHandedOutAndTheirFrameBegan) {
    ShaderDescriptorHeap& heap = d3d().shaderHeap;
    const DescriptorSlot a = devRingAlloc(heap), b = devRingAlloc(heap);
    devFreeDescriptor(heap, DescriptorSlot{});  // a zeroed slot: nothing
    devFreeDescriptor(heap, b);
    devFreeDescriptor(heap, a);
    // Given back outside a frame: they join the free list when the current index begins.
    EXPECT_EQ(heap.freeIndices.size(), 0u);
    frame();
    EXPECT_EQ(heap.freeIndices.size(), 2u);
    // New indices come first, to the last of the 524,288.
    DescriptorSlot slot;
    while (heap.nextUnused < heap.capacity) slot = devRingAlloc(heap);
    EXPECT_EQ(slot.index, int32_t(SHADER_HEAP_CAPACITY) - 1);
    EXPECT_EQ(devRingAlloc(heap).index, b.index);
    EXPECT_EQ(devRingAlloc(heap).index, a.index);
    // None left: the reserved slot, at its handles.
    const DescriptorSlot reserved = devRingAlloc(heap);
    EXPECT_EQ(reserved.index, 0);
    EXPECT_EQ(reserved.cpu, heap.cpuStart);
    EXPECT_EQ(reserved.gpu, heap.gpuStart);
    EXPECT_EQ(reserved.valid, 1);
}

TEST_F(UploadSlots, ASlotGivenBackInAFrameWaitsForThatIndexToBeginAgain) {
    ShaderDescriptorHeap& heap = d3d().shaderHeap;
    frame();
    ASSERT_TRUE(devFrameBegin(*dev));
    const uint32_t f = d3d().frameIndex;
    devFreeDescriptor(heap, devRingAlloc(heap));
    devFrameEndFlush(*dev);
    devPresent(*dev);
    frame();  // the other index: not yet
    EXPECT_EQ(heap.freeIndices.size(), 0u);
    ASSERT_TRUE(devFrameBegin(*dev));
    EXPECT_EQ(d3d().frameIndex, f);
    EXPECT_EQ(heap.freeIndices.size(), 1u);
}

}  // namespace
