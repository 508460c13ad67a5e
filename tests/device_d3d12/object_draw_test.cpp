// The object draw and the batches on the recording double: what each draw records on the pending list.

#include <memory>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/effect_storage.h"
#include "device/line_batches.h"
#include "device/object_draw.h"
#include "device/quad_batches.h"
#include "device/state_switcher.h"
#include "device/vertex_formats.h"
#include "effect_kit.h"

namespace {

class Draws : public RecordedD3D12 {
protected:
    void SetUp() override {
        RecordedD3D12::SetUp();
        ASSERT_TRUE(devFrameBegin(*dev));
        devClearDepth(*dev);
    }
    void TearDown() override {
        devSetGeometry(*dev, nullptr);
        devFrameEndFlush(*dev);
        devPresent(*dev);
        RecordedD3D12::TearDown();
    }
    // A quad of the kit's one-pass effect, drawn with its own effect.
    KitEffect quad(const std::string& script = kitScript(), int32_t flags = 0x87) {
        KitEffect e(*dev, script, flags);
        EXPECT_EQ(e.error, "");
        devBufferAllocEx(*e, 4, 6, 0);
        devBufferMapIndices(*e);
        devBufferSetTriangle(*e, 0, 0, 1, 2);
        devBufferSetTriangle(*e, 1, 0, 2, 3);
        devBufferUnmapIndices(*e);
        return e;
    }
    void draw(EffectBuffer& buffer) {
        devSetGeometry(*dev, &buffer);
        devDrawBuffer(*dev);
    }
};

TEST_F(Draws, The257thDrawSinceASubmissionSubmitsTheListAndThe258thStartsANewOne) {
    KitEffect e = quad();
    draw(*e);  // the first draw makes the state
    const int drawn = d3d().drawsSinceSubmit;
    for (int i = drawn; i < 256; ++i) draw(*e);
    log.clear();
    ASSERT_EQ(d3d().drawsSinceSubmit, 256);
    ASSERT_NE(d3d().pendingList, nullptr);
    draw(*e);
    EXPECT_EQ(count("ExecuteCommandLists("), 1);
    EXPECT_EQ(d3d().pendingList, nullptr);
    EXPECT_EQ(d3d().lastDrawnBuffer, nullptr);
    EXPECT_EQ(d3d().drawsSinceSubmit, 0);
    log.clear();
    draw(*e);
    EXPECT_EQ(count("CreateCommandList("), 1);
    EXPECT_EQ(count("SetGraphicsRootSignature("), 1);
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
    EXPECT_EQ(count("ExecuteCommandLists("), 0);
}

TEST_F(Draws, ABufferDrawnAgainKeepsItsStateAndAfterASubmissionOpensAListWhereItWas) {
    KitEffect e = quad();
    draw(*e);
    log.clear();
    draw(*e);
    EXPECT_EQ(count("CreateGraphicsPipelineState("), 0);
    EXPECT_EQ(count("SetPipelineState("), 0);
    EXPECT_EQ(count("SetGraphicsRootSignature("), 0);
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
    devSubmitPending(*dev);
    log.clear();
    draw(*e);
    for (const char* call : {"CreateCommandList(", "SetDescriptorHeaps(", "SetGraphicsRootSignature(",
                             "OMSetRenderTargets(", "OMSetStencilRef(", "RSSetViewports(", "RSSetScissorRects(",
                             "IASetPrimitiveTopology(4)", "IASetIndexBuffer(", "DrawIndexedInstanced(6, 1, 0, 0, 0)"})
        EXPECT_EQ(count(call), 1) << call;
    EXPECT_EQ(count("SetPipelineState("), 1);  // the state the list is made with
    // A state change in between sends the draw to the cache again.
    devSetState(*dev, 4, 4);
    log.clear();
    draw(*e);
    EXPECT_EQ(count("SetPipelineState("), 1);
}

TEST_F(Draws, AfterATwoPassDrawTheFirstPassSetsItsStateAgain) {
    KitEffect e = quad(kitScript("", "Out = Diffuse;", "", 2));
    draw(*e);
    log.clear();
    draw(*e);
    // The list holds pass 1's state: pass 0 cannot take it over.
    EXPECT_EQ(count("SetPipelineState("), 2);
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 2);
}

TEST_F(Draws, MorphBuffersBindTheirKeysOrTheVerticesForANegativeKey) {
    KitEffect e(*dev, kitScript(), FORMAT_KEYS | 0x1000000 | 0x87);
    devBufferAllocEx(*e, 4, 6, 2);
    devBufferMapIndices(*e);
    devBufferUnmapIndices(*e);
    for (int32_t k = 0; k < 2; ++k) {
        devBufferMapKey(*e, k);
        devBufferUnmapKey(*e);
    }
    const EffectBufferBackend& b = *e->backend;
    auto streamsOf = [&](int32_t from, int32_t to) {
        e->keyFrom = from;
        e->keyTo = to;
        log.clear();
        draw(*e);
        const int at = find("IASetVertexBuffers(");
        return at < 0 ? std::string() : calls()[size_t(at)];
    };
    const std::string both = streamsOf(-1, -1);
    const std::string keys = streamsOf(0, 1);
    EXPECT_NE(both, keys);
    // Both negative: the vertex buffer twice.
    const std::string vertexBuffer = both.substr(both.find("; ") + 2, both.find(" + ") - both.find("; ") - 2);
    EXPECT_NE(both.find(vertexBuffer, both.find(vertexBuffer) + 1), std::string::npos) << both;
    EXPECT_EQ(keys.find(vertexBuffer), std::string::npos) << keys;
    EXPECT_NE(b.keyViews[0].BufferLocation, b.vertexView.BufferLocation);
}

TEST_F(Draws, EmptyBuffersAndGroupsDrawNoIndicesAndNothingIsSkipped) {
    KitEffect e = quad();
    e->indexCount = 0;
    log.clear();
    draw(*e);
    EXPECT_EQ(count("DrawIndexedInstanced(0, 1, 0, 0, 0)"), 1);
}

TEST_F(Draws, LineBatchesDrawLineListsWithoutIndicesAndLeaveTheDrawnBufferAlone) {
    KitEffect e = quad();
    draw(*e);
    log.clear();
    for (int i = 0; i < 3; ++i) devLine2d(*dev, 0, float(i), 10, float(i), 1, 1, 1);
    devFlushLines(*dev);
    EXPECT_EQ(count("DrawInstanced(6, 1, 0, 0)"), 1);
    EXPECT_EQ(count("IASetPrimitiveTopology(2)"), 1);
    EXPECT_EQ(count("IASetIndexBuffer("), 0);
    EXPECT_EQ(d3d().lastDrawnBuffer, &*e);
    // The next triangle draw does not draw with the line state the list now holds.
    log.clear();
    draw(*e);
    EXPECT_EQ(count("SetPipelineState("), 1);
    EXPECT_EQ(count("IASetPrimitiveTopology(4)"), 1);
}

TEST_F(Draws, The64thLineFlushesTheBatch) {
    log.clear();
    for (int i = 0; i < 63; ++i) devLine2d(*dev, 0, float(i), 10, float(i), 1, 1, 1);
    EXPECT_EQ(count("DrawInstanced("), 0);
    devLine2d(*dev, 0, 63, 10, 63, 1, 1, 1);
    EXPECT_EQ(count("DrawInstanced(128, 1, 0, 0)"), 1);
    EXPECT_EQ(dev->lineCount2d, 0);
}

TEST_F(Draws, AThousandAndTwentyFourQuadsFlushedTwiceTakeTwoEntriesOf384Units) {
    log.clear();
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 1024; ++i) devQuadRgb(*dev, 1, 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
        devFlushBatches(*dev);
    }
    EXPECT_EQ(count("DrawIndexedInstanced(6144, 1, 0, 0, 0)"), 2);
    std::vector<std::string> streams;
    for (const std::string& call : calls())
        if (call.rfind("IASetVertexBuffers(", 0) == 0) streams.push_back(call);
    ASSERT_EQ(streams.size(), 2u);
    EXPECT_NE(streams[0], streams[1]);  // two pool entries, each of 98,304 bytes
    for (const std::string& call : streams) EXPECT_NE(call.find(", 98304, stride 24"), std::string::npos) << call;
    EXPECT_GE(d3d().uploadPools[d3d().frameIndex][384].resources.count, 2);
}

TEST_F(Draws, BlendModesWriteTheTargetBlend) {
    const struct {
        int32_t mode;
        BOOL enable;
        D3D12_BLEND src, dst;
    } cases[] = {{0, FALSE, D3D12_BLEND_ONE, D3D12_BLEND_ZERO},
                 {1, TRUE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_INV_SRC_ALPHA},
                 {2, TRUE, D3D12_BLEND_SRC_ALPHA, D3D12_BLEND_ONE},
                 {3, TRUE, D3D12_BLEND_DEST_COLOR, D3D12_BLEND_ZERO},
                 {4, TRUE, D3D12_BLEND_INV_SRC_ALPHA, D3D12_BLEND_SRC_ALPHA},
                 {5, TRUE, D3D12_BLEND_ONE, D3D12_BLEND_ONE}};
    const D3D12_RENDER_TARGET_BLEND_DESC& t = d3d().pipelineDesc.BlendState.RenderTarget[0];
    for (const auto& c : cases) {
        devBindBlendPreset(*dev, c.mode);
        EXPECT_EQ(t.BlendEnable, c.enable) << c.mode;
        EXPECT_EQ(t.SrcBlend, c.src) << c.mode;
        EXPECT_EQ(t.DestBlend, c.dst) << c.mode;
    }
    devBindBlendPreset(*dev, 1);
    devBindBlendPreset(*dev, 9);  // no mode: nothing written
    EXPECT_EQ(t.DestBlend, D3D12_BLEND_INV_SRC_ALPHA);
    devBindBlendPreset(*dev, 0);
}

}  // namespace
