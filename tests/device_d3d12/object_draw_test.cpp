// The object draw and the batches on the recording double: what each draw records on the pending list.

#include <cstring>
#include <functional>
#include <memory>

#include "d3d12_device_fixture.h"
#include "device/d3d12/device_internal.h"
#include "device/effects/device_effect_table.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/group_binding.h"
#include "device/draw/line_batches.h"
#include "device/buffers/mesh_buffers.h"
#include "device/draw/object_draw.h"
#include "device/draw/quad_batches.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/textures/texture_store.h"
#include "device/buffers/vertex_formats.h"
#include "effect_kit.h"
#include "mesh_fixtures.h"
#include "mesh/mesh_object.h"
#include "player/window/input_state.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/edge_lines.h"
#include "render/frame/frame_helpers.h"
#include "render/frame/frame_overlays.h"
#include "render/passes/material_hooks.h"
#include "render/frame/plain_display.h"
#include "render/probes/snapshot.h"
#include "scene/scene_context.h"

namespace {

// Every test runs inside an open frame, which the draws need to have a list to record on. The
// calls land in the fixture's log; tests clear it just before the step they examine, so the counts
// cover that step alone.
class Draws : public RecordedD3D12 {
protected:
    // The base comes first since it makes the device the frame is opened on.
    void SetUp() override {
        RecordedD3D12::SetUp();
        ASSERT_TRUE(devFrameBegin(*dev));
        devClearDepth(*dev);
    }
    // The test's own buffers are already destroyed when this runs, so the geometry is unset before
    // the frame ends. The base comes last because the calls before it still need the device.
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
        // Four vertices and six indices, so a draw of it records DrawIndexedInstanced(6, ...). The
        // vertices are left unwritten: these tests look at calls, not pixels.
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
    // Starts from the count the first draw left, so the total reaches exactly 256 whatever that
    // was; from 1, the loop adds 255.
    for (int i = drawn; i < 256; ++i) draw(*e);
    log.clear();
    ASSERT_EQ(d3d().drawsSinceSubmit, 256);
    ASSERT_NE(d3d().pendingList, nullptr);
    draw(*e);
    EXPECT_EQ(count("ExecuteCommandLists("), 1);
    // No list is open and the count is back at 0, so the 257th draw is not waiting anywhere.
    // Forgetting the last drawn buffer matters too: the next list starts without state, and the
    // buffer must not pass for already bound.
    EXPECT_EQ(d3d().pendingList, nullptr);
    EXPECT_EQ(d3d().lastDrawnBuffer, nullptr);
    EXPECT_EQ(d3d().drawsSinceSubmit, 0);
    log.clear();
    draw(*e);
    EXPECT_EQ(count("CreateCommandList("), 1);
    // A new command list inherits nothing, so the root signature is set again although the same
    // buffer is drawn.
    EXPECT_EQ(count("SetGraphicsRootSignature("), 1);
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
    EXPECT_EQ(count("ExecuteCommandLists("), 0);
}

TEST_F(Draws, ABufferDrawnAgainKeepsItsStateAndAfterASubmissionOpensAListWhereItWas) {
    KitEffect e = quad();
    draw(*e);
    log.clear();
    draw(*e);
    // The buffer, state and list are unchanged, so the second draw records neither a new pipeline
    // state nor a root signature, only the draw itself.
    EXPECT_EQ(count("CreateGraphicsPipelineState("), 0);
    EXPECT_EQ(count("SetPipelineState("), 0);
    EXPECT_EQ(count("SetGraphicsRootSignature("), 0);
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
    devSubmitPending(*dev);
    log.clear();
    draw(*e);
    // After the submission the same buffer needs everything once more: heaps, targets, viewport,
    // topology and index buffer are all state of the list. Exactly once each, so nothing is set
    // twice either.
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
    // The last argument asks the kit for two passes, so one draw of the buffer records two indexed
    // draws.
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
    // Mapping and unmapping both keys prepares them for the draws below, which bind them as vertex
    // streams.
    for (int32_t k = 0; k < 2; ++k) {
        devBufferMapKey(*e, k);
        devBufferUnmapKey(*e);
    }
    const EffectBufferBackend& b = *e->backend;
    // Draws with the given pair of keys and answers the text of the first IASetVertexBuffers call,
    // or an empty string if there was none.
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
    // The second search starts one character past the first match, so it only succeeds if the same
    // buffer appears again as the other stream.
    EXPECT_NE(both.find(vertexBuffer, both.find(vertexBuffer) + 1), std::string::npos) << both;
    EXPECT_EQ(keys.find(vertexBuffer), std::string::npos) << keys;
    EXPECT_NE(b.keyViews[0].BufferLocation, b.vertexView.BufferLocation);
}

TEST_F(Draws, EmptyBuffersAndGroupsDrawNoIndicesAndNothingIsSkipped) {
    KitEffect e = quad();
    // Emptied after the allocation, so the buffers exist and only the count is zero. The draw is
    // still recorded, with 0 indices.
    e->indexCount = 0;
    log.clear();
    draw(*e);
    EXPECT_EQ(count("DrawIndexedInstanced(0, 1, 0, 0, 0)"), 1);
}

TEST_F(Draws, LineBatchesDrawLineListsWithoutIndicesAndLeaveTheDrawnBufferAlone) {
    KitEffect e = quad();
    draw(*e);
    log.clear();
    // Three lines of two vertices each give the 6 vertices of the one draw.
    for (int i = 0; i < 3; ++i) devLine2d(*dev, 0, float(i), 10, float(i), 1, 1, 1);
    devFlushLines(*dev);
    EXPECT_EQ(count("DrawInstanced(6, 1, 0, 0)"), 1);
    // Topology 2 is Direct3D's line list and 4 its triangle list.
    EXPECT_EQ(count("IASetPrimitiveTopology(2)"), 1);
    EXPECT_EQ(count("IASetIndexBuffer("), 0);
    // The line batch goes past the record of the last drawn buffer, so that record alone cannot
    // tell whether the list still holds the buffer's state. The draw below must set state and
    // topology again for the same buffer.
    EXPECT_EQ(d3d().lastDrawnBuffer, &*e);
    // The next triangle draw does not draw with the line state the list now holds.
    log.clear();
    draw(*e);
    EXPECT_EQ(count("SetPipelineState("), 1);
    EXPECT_EQ(count("IASetPrimitiveTopology(4)"), 1);
}

TEST_F(Draws, The64thLineFlushesTheBatch) {
    log.clear();
    // 63 lines stay queued without a draw. The next one fills the batch and draws all 64, which is
    // 128 vertices, and the count starts again from 0.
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
    // 1024 quads x 6 indices = 6144. Each has 4 vertices of 24 bytes, so a round takes 98,304
    // bytes, which is 384 units of 256 bytes.
    EXPECT_EQ(count("DrawIndexedInstanced(6144, 1, 0, 0, 0)"), 2);
    std::vector<std::string> streams;
    for (const std::string& call : calls())
        if (call.rfind("IASetVertexBuffers(", 0) == 0) streams.push_back(call);
    ASSERT_EQ(streams.size(), 2u);
    // Both rounds lie in one frame and the GPU reads the first only later, so the second must not
    // write over its memory.
    EXPECT_NE(streams[0], streams[1]);  // two pool entries, each of 98,304 bytes
    for (const std::string& call : streams) EXPECT_NE(call.find(", 98304, stride 24"), std::string::npos) << call;
    // The pool is indexed by size in units, and both entries belong to the current frame index.
    EXPECT_GE(d3d().uploadPools[d3d().frameIndex][384].resources.count, 2);
}

TEST_F(Draws, TheImmediateQuadDrawsTheQueuedOnesFirstThenItselfAtTheFarPlane) {
    for (int i = 0; i < 10; ++i) devQuadRgb(*dev, float(i), 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
    // A copy, not a reference: the immediate quad must leave the 2D projection as it found it, and
    // that is compared byte for byte below.
    const Mat4 projection = dev->projection2d;
    log.clear();
    devQuadNow(*dev, 5, 6, 8, 8, 0, 0, 1, 1, 0, 1, 0);
    // Ten queued quads make 60 indices and the immediate one makes 6, so the two draws can be told
    // apart and their order compared.
    const int queued = find("DrawIndexedInstanced(60, 1, 0, 0, 0)");
    const int alone = find("DrawIndexedInstanced(6, 1, 0, 0, 0)");
    ASSERT_GE(queued, 0);
    EXPECT_GT(alone, queued);
    EXPECT_EQ(std::memcmp(&dev->projection2d, &projection, sizeof projection), 0);
    // The queued quads lie at 0.5, the immediate one at 1.
    const float* first = reinterpret_cast<const float*>(dev->quadBatch.cpuVertices);
    EXPECT_EQ(first[2], 1.0f);
    EXPECT_EQ(dev->quadCount, 0);
    devQuadRgb(*dev, 1, 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
    EXPECT_EQ(first[2], 0.5f);
}

TEST_F(Draws, MaterialsBindTexAndBumpByNameAndAnEmptySlotKeepsTheLastTexture) {
    const std::string script = kitScript("\tTEXTURE Tex;\n\tTEXTURE Bump;\n",
                                         "Out = sample(0,Tex0) * sample(1,Tex0);",
                                         "\t\t\tTexture[0] Tex\n\t\t\tTexture[1] Bump\n");
    KitEffect e(*dev, script);
    ASSERT_EQ(e.error, "");
    const uint8_t pixels[4 * 4 * 4] = {};
    // The bump map of material slot 3 lies 448 slots higher, in slot 451.
    for (int32_t slot : {3, 3 + 448}) devTextureSet(*dev, slot, 4, 4, pixels, 4, 4, 0);
    CompiledEffect& fx = *e->compiledEffect;
    // A parameter's place in the handles array is also its index in textureViews, so the pointer
    // difference finds the view bound under a name.
    auto viewOf = [&](const char* name) { return fx.backend->textureViews[devFxFindParam(&fx, name) - fx.handles]; };
    auto slotView = [&](int32_t slot) { return devViewOf(devTextureView(devTextureGet(*dev->currentStore, slot))); };
    devBindMaterialTextures(*e, 3, 3 + 448);
    EXPECT_EQ(viewOf("Tex"), slotView(3));
    EXPECT_EQ(viewOf("Bump"), slotView(3 + 448));
    // Neither argument offers a texture: slot 7 holds none and -1 stands for no bump map. Tex
    // therefore stays at the view of slot 3.
    devBindMaterialTextures(*e, 7, -1);  // slot 7 is empty
    EXPECT_EQ(viewOf("Tex"), slotView(3));
    for (int32_t slot : {3, 3 + 448}) devTextureRelease(*dev, slot);
}

// As Direct3D 11 keeps a shader resource in its slot: an effect drawn with nothing bound to a texture
// reads the view drawn last at that texture index, and the default view before any was.
TEST_F(Draws, AnUnboundTextureDrawsWithTheViewLastBoundAtItsIndex) {
    const std::string script = kitScript("\tTEXTURE Tex;\n", "Out = sample(0,Tex0);", "\t\t\tTexture[0] Tex\n");
    // Two buffers with the same script but each with its own effect, so a texture set on the first
    // is not set on the second.
    KitEffect first = quad(script), second = quad(script);
    const std::string heap = std::to_string(heapId("cbv_srv_uav"));
    auto tableOf = [&](int32_t slot) {
        // Root parameter 1 is the table looked for here. The slot is followed by the closing
        // bracket, so slot 1 does not match slot 12.
        return "SetGraphicsRootDescriptorTable(1, cbv_srv_uav " + heap + ":" + std::to_string(slot) + ")";
    };
    log.clear();
    // Drawn before any texture was bound at index 0, so the table must point at the default view.
    draw(*second);
    EXPECT_EQ(count(tableOf(d3d().defaultView.index)), 1);
    const uint8_t pixels[4 * 4 * 4] = {};
    devTextureSet(*dev, 3, 4, 4, pixels, 4, 4, 0);
    devBufferSetTexture(*first, "Tex", 3);
    // The draw, not the binding by name, is what leaves slot 3's view at index 0 for the second
    // effect to pick up.
    draw(*first);
    log.clear();
    draw(*second);
    EXPECT_EQ(count(tableOf(devViewOf(devTextureView(devTextureGet(*dev->currentStore, 3)))->slot.index)), 1);
    devTextureRelease(*dev, 3);
}

// One face over three vertices of vertex group 7, and a mesh of none.
struct OneFace {
    MeshObject object;
    OneFace() {
        meshObjectInit(&object);
        object.vertexCount = 3;
        object.vertices = new MeshVertex[3]();
        object.vertices[1].position = {1, 0, 0};
        object.vertices[2].position = {0, 1, 0};
        object.vertices[2].group = 7;
        object.faceCount = 1;
        // The brackets zero the face, so the corner not set below stays 0 and the face runs over
        // vertices 0, 1 and 2.
        object.faces = new MeshFace[1]();
        object.faces[0].v1 = 1;
        object.faces[0].v2 = 2;
        object.faces[0].mark = 1;
    }
    // The struct owns both arrays. It must not be copied, since each copy would delete them again.
    ~OneFace() {
        delete[] object.vertices;
        delete[] object.faces;
    }
};

// The renders that build a temporary buffer, on the draw device, with the main scene's world table
// and the metaball hooks theirs for the test.
class Renders : public Draws {
protected:
    // The draw device, the hooks and the scene's first world entry are globals. Their values are
    // kept here and put back in TearDown, so that other tests find them unchanged.
    void SetUp() override {
        Draws::SetUp();
        drawDeviceUse(dev.get());
        keptHooks = renderLaterHooks;
        renderLaterHooks.metaballsReset = [] {};
        renderLaterHooks.metaballsAddBall = [](const Vec3&, float, bool) {};
        // Stands in for the surface builder: whatever mesh the test put into polygonized is
        // returned, and the ball hooks do nothing.
        renderLaterHooks.metaballsPolygonize = [](float, float, float, int32_t) { return polygonized; };
        meshObjectInit(&empty);
        keptWorldCount = mainScene.worldCount;
        keptWorld = mainScene.worldObjects[0];
    }
    // The globals go back first; the draw device is unset while the device still exists, before
    // Draws::TearDown ends the frame.
    void TearDown() override {
        mainScene.worldCount = keptWorldCount;
        mainScene.worldObjects[0] = keptWorld;
        renderLaterHooks = keptHooks;
        polygonized = nullptr;
        inputState.keys['W'] = 0;
        drawDeviceUse(nullptr);  // the kept buffers go too
        Draws::TearDown();
    }
    // One list per frame index, chosen by the remainder. The answer is a reference to that list,
    // so a test can hold it while the frame index moves on.
    LinkedList<EffectBuffer*>& deferredNow() const { return d3d().deferredBuffers[d3d().frameIndex % FRAME_COUNT]; }
    // The two texts do not contain one another, so no draw is counted twice.
    int draws() const { return count("DrawIndexedInstanced(") + count("DrawInstanced("); }
    // The geometry is dropped first because the buffer last drawn may be one that is waiting to be
    // freed.
    void nextFrame() {
        devSetGeometry(*dev, nullptr);
        devFrameEndFlush(*dev);
        devPresent(*dev);
        ASSERT_TRUE(devFrameBegin(*dev));
    }
    // A world table of one object and a metaball preview that finds `mesh` (a metaball kind object
    // asks for it).
    void oneWorldObject(MeshObject& object) {
        mainScene.worldCount = 1;
        mainScene.worldObjects[0] = &object;
    }
    void previewOf(MeshObject* mesh) {
        polygonized = mesh;
        // The dirty mark makes the preview build its lines anew; the tests rely on a rebuild at
        // each call.
        metaballsDirty = 1;
        drawMetaballPreview();
    }

    // Static so that the hook's lambda can reach it without a capture.
    static inline MeshObject* polygonized = nullptr;
    RenderLaterHooks keptHooks{};
    MeshObject empty{};
    int32_t keptWorldCount = 0;
    MeshObject* keptWorld = nullptr;
};

// Each render's temporary buffer, drawn in a frame of index f: still allocated while the other index
// is drawn, freed when f begins again.
TEST_F(Renders, TemporaryBuffersWaitForTheirFrameIndexToBeginAgain) {
    OneFace a, b;
    const struct {
        const char* name;
        std::function<void()> draw;
        int drawn;
    } cases[] = {
        {"marked faces", [&] { drawMarkedFaces(a.object); }, 1},
        {"marked faces, world", [&] { drawMarkedFacesWorld(a.object); }, 1},
        {"group faces", [&] { renderGroupFaces(a.object, 7); }, 1},
        {"object wire frames", [&] { oneWorldObject(a.object); renderObjectWireframes(); }, 1},
        // The silhouette pass too, while W is held.
        {"mesh alpha cutout", [&] { inputState.keys['W'] = 1; snapshotDrawObject(a.object, 1, 1.0f); }, 2},
        // The kept edge lines: the second rebuild hands over the first.
        {"metaball preview rebuilt", [&] {
             b.object.renderFlags0 = 666;
             oneWorldObject(b.object);
             previewOf(&a.object);
             previewOf(&a.object);
         }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two frames, so that each of the two frame indices begins once and empties its list; the
        // counts below then start from 0.
        nextFrame();
        nextFrame();  // both lists emptied
        LinkedList<EffectBuffer*>& list = deferredNow();
        ASSERT_EQ(list.count, 0);
        log.clear();
        c.draw();
        EXPECT_EQ(draws(), c.drawn);
        // Exactly one buffer is handed over, even by the cases that draw twice.
        ASSERT_EQ(list.count, 1);
        EXPECT_NE(list.first->value->backend, nullptr);
        nextFrame();  // the other index
        ASSERT_EQ(list.count, 1);
        EXPECT_NE(list.first->value->backend, nullptr);  // still allocated
        nextFrame();
        // Comparing addresses proves the index has come round again; an empty list of the other
        // index would say nothing.
        ASSERT_EQ(&deferredNow(), &list);
        EXPECT_EQ(list.count, 0);
        // The next case must not find this case's object in the world table.
        mainScene.worldCount = 0;
    }
}

TEST_F(Renders, ARenderWithNothingToShowMakesNoBuffer) {
    OneFace a;
    // The group case needs no change to the face: it asks for group 8, which none of the vertices
    // has.
    a.object.faces[0].mark = 0;
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"no marked face", [&] { drawMarkedFaces(a.object); }},
        {"no marked face, world", [&] { drawMarkedFacesWorld(a.object); }},
        {"no face in the group", [&] { renderGroupFaces(a.object, 8); }},
        {"no world object with faces", [&] { oneWorldObject(empty); renderObjectWireframes(); }},
        {"a mesh without faces", [&] { snapshotDrawObject(empty, 1, 1.0f); }},
        {"no metaball surface", [&] {
             a.object.renderFlags0 = 666;
             oneWorldObject(a.object);
             previewOf(&empty);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared with the count before and not with 0, since the lists are not emptied between
        // these cases.
        const int32_t before = deferredNow().count;
        log.clear();
        c.draw();
        EXPECT_EQ(draws(), 0);
        EXPECT_EQ(deferredNow().count, before);
    }
    // The empty surface must not leave a kept preview buffer behind either.
    EXPECT_EQ(metaballPreviewBuffer(), nullptr);
}

TEST_F(Renders, ARebuiltEdgeLineBufferHandsOverTheOneBeforeIt) {
    OneFace a, b;
    b.object.renderFlags0 = 666;
    oneWorldObject(b.object);
    previewOf(&a.object);
    const EffectBuffer* first = metaballPreviewBuffer();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(deferredNow().count, 0);  // kept between frames
    log.clear();
    // The second build hands the first buffer to the release list and does not free it: its
    // backend is still there, because the frame being recorded may have drawn with it.
    previewOf(&a.object);
    const EffectBuffer* second = metaballPreviewBuffer();
    ASSERT_EQ(deferredNow().count, 1);
    EXPECT_EQ(deferredNow().first->value, first);
    EXPECT_NE(second, first);
    EXPECT_NE(first->backend, nullptr);
    EXPECT_EQ(count("DrawInstanced(6, 1, 0, 0)"), 1);  // the new one drawn
    nextFrame();
    previewOf(&a.object);
    // The new frame has the other index, whose list was empty, so the one entry is the second
    // buffer, handed over by this third build.
    EXPECT_EQ(deferredNow().count, 1);
    EXPECT_EQ(deferredNow().first->value, second);
}

// The volume's fields of the pipeline description, by option 70: depth tested (LESS_EQUAL) and not
// written, both faces counted; the blend that kept the colour is mode 0 again after it (and the cull
// the draw found is put back: the pixel checks show both faces counted and the colour kept).
TEST_F(Draws, AShadowVolumeDrawsWithTheStencilCountsOfOption70AndPutsTheBlendBack) {
    // The volume is drawn with a device effect, so the table is filled in if its first row has no
    // name yet.
    if (!dev->effectTable.rows[0].name) devConstructEffectTable(*dev);
    MeshPtr box = makeCube24();
    EffectBuffer volume;
    constructEffectBuffer(&volume);
    devBufferAttach(volume, *dev);
    devBufferEdges(volume, box.get(), 0x300D);
    // The volume path hangs on the 0x1000 bit of the flags, which 0x300D contains; without it the
    // checks below would test an ordinary draw.
    ASSERT_NE(volume.formatFlags & 0x1000, 0);
    // References into the device's live description, not copies: after each draw they show what
    // that draw left there.
    const D3D12_GRAPHICS_PIPELINE_STATE_DESC& desc = d3d().pipelineDesc;
    const D3D12_DEPTH_STENCIL_DESC& ds = desc.DepthStencilState;
    const D3D12_STENCIL_OP KEEP = D3D12_STENCIL_OP_KEEP, INCR = D3D12_STENCIL_OP_INCR, DECR = D3D12_STENCIL_OP_DECR;
    const struct {
        int32_t method;  // kind 24: 76 sets option 70 to 1 (depth fail), 77 to 2 (depth pass)
        D3D12_STENCIL_OP frontFail, frontPass, backFail, backPass;
    } cases[] = {{76, INCR, KEEP, DECR, KEEP}, {77, KEEP, INCR, KEEP, DECR}};
    // With depth fail, a surface in front of both faces gets +1 and -1, which is 0; one between
    // them fails only the farther face and keeps a count. With depth pass, a surface behind both
    // gets 0, and one between them counts only the nearer face.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        // Each round starts from the same state, so whatever the description shows afterwards was
        // set by the draw itself.
        devSetState(*dev, 9, 20);  // depth written, stencil off, blend off
        devSetState(*dev, 24, c.method);
        log.clear();
        draw(volume);
        // Stencil operations are part of a pipeline state in Direct3D 12, so the second method
        // cannot reuse the state of the first.
        EXPECT_EQ(count("CreateGraphicsPipelineState("), 1);  // the fields of each method make a state
        EXPECT_EQ(count("DrawIndexedInstanced("), 1);
        EXPECT_EQ(ds.DepthEnable, TRUE);
        EXPECT_EQ(ds.DepthWriteMask, D3D12_DEPTH_WRITE_MASK_ZERO);
        EXPECT_EQ(ds.DepthFunc, D3D12_COMPARISON_FUNC_LESS_EQUAL);
        EXPECT_EQ(ds.StencilEnable, TRUE);
        EXPECT_EQ(ds.StencilReadMask, 0xFF);
        EXPECT_EQ(ds.StencilWriteMask, 0xFF);
        for (const D3D12_DEPTH_STENCILOP_DESC* face : {&ds.FrontFace, &ds.BackFace}) {
            EXPECT_EQ(face->StencilFailOp, KEEP);
            EXPECT_EQ(face->StencilFunc, D3D12_COMPARISON_FUNC_ALWAYS);
        }
        EXPECT_EQ(ds.FrontFace.StencilDepthFailOp, c.frontFail);
        EXPECT_EQ(ds.FrontFace.StencilPassOp, c.frontPass);
        EXPECT_EQ(ds.BackFace.StencilDepthFailOp, c.backFail);
        EXPECT_EQ(ds.BackFace.StencilPassOp, c.backPass);
        // Read after the draw, so it shows the blend that was put back and not the one the volume
        // was drawn with.
        const D3D12_RENDER_TARGET_BLEND_DESC& t = desc.BlendState.RenderTarget[0];
        EXPECT_EQ(t.BlendEnable, FALSE);
        EXPECT_EQ(t.SrcBlend, D3D12_BLEND_ONE);
        EXPECT_EQ(t.DestBlend, D3D12_BLEND_ZERO);
        EXPECT_EQ(t.BlendOp, D3D12_BLEND_OP_ADD);
        EXPECT_EQ(t.BlendOpAlpha, D3D12_BLEND_OP_ADD);
    }
    devSetState(*dev, 24, 88);
    devSetState(*dev, 9, 20);
    // The volume is a local, so it must be unbound before it is freed and goes out of scope.
    devSetGeometry(*dev, nullptr);
    devBufferFree(volume);
}

// Stages 1 to 7 as stage 0: queued quads are drawn before their stage takes another code.
TEST_F(Draws, AStageTakingAnotherCodeDrawsTheQueuedQuadsFirst) {
    // Stages 1 and 3 are tried here. The first bind comes before the quad is queued, so it has
    // nothing of this round to flush.
    for (void (*bind)(RenderDevice&, int32_t) : {devBindStage1, devBindStage3}) {
        bind(*dev, 5);
        devQuadRgb(*dev, 1, 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
        log.clear();
        bind(*dev, 5);  // the same code
        EXPECT_EQ(count("DrawIndexedInstanced("), 0);
        EXPECT_EQ(dev->quadCount, 1);
        // The queued quad was meant for code 5, so it has to be drawn before 6 takes the stage;
        // afterwards the queue is empty.
        bind(*dev, 6);
        EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
        EXPECT_EQ(dev->quadCount, 0);
        bind(*dev, 0);
    }
}

// A stage holds a code: a texture made in its slot after the bind is the one the next flush draws with.
TEST_F(Draws, ATextureMadeInABoundEmptySlotIsDrawnWithoutANewBind) {
    const std::string heap = std::to_string(heapId("cbv_srv_uav"));
    // Looks for a table call with the given heap slot under any root parameter, since only the
    // view matters here.
    auto tableWith = [&](int32_t index) {
        for (const std::string& call : calls())
            if (call.rfind("SetGraphicsRootDescriptorTable(", 0) == 0 &&
                call.find("cbv_srv_uav " + heap + ":" + std::to_string(index) + ")") != std::string::npos)
                return true;
        return false;
    };
    devBindStage0(*dev, 9);  // nothing in slot 9 yet
    devQuadRgb(*dev, 1, 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
    log.clear();
    devFlushBatches(*dev);
    // An empty slot does not suppress the draw.
    EXPECT_EQ(count("DrawIndexedInstanced(6, 1, 0, 0, 0)"), 1);
    const uint8_t pixels[4 * 4 * 4] = {};
    devTextureSet(*dev, 9, 4, 4, pixels, 4, 4, 0);
    const int32_t made = devViewOf(devTextureView(devTextureGet(*dev->currentStore, 9)))->slot.index;
    // No bind between making the texture and this quad: the flush must look up the code again to
    // find the new view.
    devQuadRgb(*dev, 1, 1, 4, 4, 0, 0, 1, 1, 1, 0, 0);
    log.clear();
    devFlushBatches(*dev);
    EXPECT_TRUE(tableWith(made));
    devBindStage0(*dev, 0);
    devTextureRelease(*dev, 9);
}

// A material hook whose flag bit is clear binds nothing and keeps its group from drawing.
TEST_F(Draws, TheSecondFlagHookBindsTexAndBumpOnlyWithItsBit) {
    const std::string script = kitScript("\tTEXTURE Tex;\n\tTEXTURE Bump;\n",
                                         "Out = sample(0,Tex0) * sample(1,Tex0);",
                                         "\t\t\tTexture[0] Tex\n\t\t\tTexture[1] Bump\n");
    KitEffect e(*dev, script);
    ASSERT_EQ(e.error, "");
    const uint8_t pixels[4 * 4 * 4] = {};
    for (int32_t slot : {3, 3 + 448}) devTextureSet(*dev, slot, 4, 4, pixels, 4, 4, 0);
    CompiledEffect& fx = *e->compiledEffect;
    auto viewOf = [&](const char* name) { return fx.backend->textureViews[devFxFindParam(&fx, name) - fx.handles]; };
    auto slotView = [&](int32_t slot) { return devViewOf(devTextureView(devTextureGet(*dev->currentStore, slot))); };
    // The last argument carries the flags. 5 has bits 1 and 4 but not 2, so the hook answers false
    // and leaves both views null; with 2 it answers true and binds slots 3 and 451.
    EXPECT_FALSE(bindMaterialTexturesFlag2(&*e, 3, 0, 5));
    EXPECT_EQ(viewOf("Tex"), nullptr);
    EXPECT_EQ(viewOf("Bump"), nullptr);
    EXPECT_TRUE(bindMaterialTexturesFlag2(&*e, 3, 0, 2));
    EXPECT_EQ(viewOf("Tex"), slotView(3));
    EXPECT_EQ(viewOf("Bump"), slotView(3 + 448));
    for (int32_t slot : {3, 3 + 448}) devTextureRelease(*dev, slot);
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
    // A reference to the live description: the preset writes it at once, so no draw is needed
    // between the call and the checks.
    const D3D12_RENDER_TARGET_BLEND_DESC& t = d3d().pipelineDesc.BlendState.RenderTarget[0];
    for (const auto& c : cases) {
        devBindBlendPreset(*dev, c.mode);
        EXPECT_EQ(t.BlendEnable, c.enable) << c.mode;
        EXPECT_EQ(t.SrcBlend, c.src) << c.mode;
        EXPECT_EQ(t.DestBlend, c.dst) << c.mode;
    }
    // Mode 1 first, because its INV_SRC_ALPHA differs from the ZERO of mode 0; a fallback to mode
    // 0 for the unknown 9 would be noticed.
    devBindBlendPreset(*dev, 1);
    devBindBlendPreset(*dev, 9);  // no mode: nothing written
    EXPECT_EQ(t.DestBlend, D3D12_BLEND_INV_SRC_ALPHA);
    devBindBlendPreset(*dev, 0);
}

}  // namespace
