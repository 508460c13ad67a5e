// Effect buffer storage, vertex writes and input layouts on the recording double (the stand-in's
// mapped memory is its CPU-side buffer contents, so both copies can be compared byte for byte), and
// the batch buffers the device sets up at creation.

#include <cmath>
#include <cstring>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/d3d11/device_d3d11.h"
#include "device_test_support.h"
#include "mesh/mesh_hooks.h"
#include "shader/translator.h"

namespace {

class EffectStorage : public RecordedDevice {
protected:
    // Goes over all four slots, whether make() handed them out or not, and one test has freed its
    // buffer by hand before. devBufferFree must cope with both.
    void TearDown() override {
        for (EffectBuffer& b : buffers) devBufferFree(b);
        RecordedDevice::TearDown();
    }

    // Takes the next slot of the fixture's array, so one test can call it at most four times.
    EffectBuffer& make(int32_t flags, int32_t vertices, int32_t indices, int32_t keys = 0) {
        EffectBuffer& b = buffers[used++];
        devBufferAttach(b, *dev);
        b.formatFlags = flags;
        devBufferAllocEx(b, vertices, indices, keys);
        return b;
    }

    static uint32_t word(const uint8_t* bytes, int32_t at) { return wordAt(bytes, size_t(at)); }
    static float number(const uint8_t* bytes, int32_t at) { return floatAt(bytes, size_t(at)); }
    // What the GPU buffer holds (the stand-in's copy, uploaded at unmap).
    static const std::vector<uint8_t>& gpu(D3D11Buffer* buffer) { return buffer->data; }

    EffectBuffer buffers[4];
    int used = 0;
};

}  // namespace

TEST_F(EffectStorage, FlagsSelectFormatStrideAndShifts) {
    struct Case {
        // With 0x8000 set, the code is the base format plus 32, colour and uv move by 16, the room
        // of four blend floats, and the stride grows by 20: 24 becomes 44, 60 becomes 80. In
        // format 9 the normal ahead of the colour moves it by 12, so format 41 has 12 + 16 = 28.
        int32_t flags, code, stride, colourUvShift, normalShift;
    } cases[] = {
        {0, 0, 24, 0, 0},          {0x4, 1, 24, 0, 0},        {0x2, 2, 16, 0, 0},
        {0x2 | 0x4, 3, 24, 0, 0},  {0x40 | 0x4, 4, 32, 0, 0}, {0x8 | 0x4, 5, 32, 0, 0},
        {0x200 | 0x8, 6, 32, 0, 0}, {0x400, 7, 40, 0, 0},      {0x400 | 0x40000, 7, 40, 0, 0},
        {0x400 | 0x8, 7, 40, 0, 0}, {0x400 | 0x40000 | 0x8, 9, 60, 12, 0},
        {0x2000000 | 0x400, 10, 48, 0, 0},
        {0x8000, 32, 44, 16, 16},   {0x8000 | 0x4, 33, 44, 16, 16}, {0x8000 | 0x2, 34, 36, 16, 16},
        {0x8000 | 0x6, 35, 44, 16, 16}, {0x8000 | 0x8, 37, 52, 16, 16},
        {0x8000 | 0x400 | 0x40000 | 0x8, 41, 80, 28, 16},
    };
    for (const Case& c : cases) {
        EffectBuffer b;
        devBufferAttach(b, *dev);
        b.formatFlags = c.flags;
        devBufferAlloc(b, 3, 3);
        EXPECT_EQ(b.formatCode, c.code) << std::hex << c.flags;
        EXPECT_EQ(b.baseFormat, c.code % 16) << std::hex << c.flags;
        EXPECT_EQ(b.stride, c.stride) << std::hex << c.flags;
        EXPECT_EQ(b.fieldOffset1, c.colourUvShift) << std::hex << c.flags;
        EXPECT_EQ(b.fieldOffset2, c.normalShift) << std::hex << c.flags;
        EXPECT_EQ(gpu(bufferD3D11(b).vertexBuffer).size(), size_t(3 * c.stride));
        devBufferFree(b);
    }
    EXPECT_EQ(devFormatStride(42), 0);  // four pairs and skinned: no layout in memory
}

TEST_F(EffectStorage, AllocationFillsColourOrBlendDataAsTheFormatSays) {
    EffectBuffer& white = make(0x2 | 0x4, 5, 3);
    EXPECT_EQ(white.vertexCount, 5);
    EXPECT_EQ(white.indexCount, 3);
    EXPECT_EQ(white.allocated, 1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(word(white.cpuVertices, i * 24 + 12), 0xFFFFFFFFu) << i;
        EXPECT_EQ(word(gpu(bufferD3D11(white).vertexBuffer).data(), i * 24 + 12), 0xFFFFFFFFu) << i;
    }
    // The white fill must not leave the stream mapped: after allocation a test has to map before
    // it can write.
    EXPECT_EQ(white.vertexCursor, nullptr);

    // Format 5 has no colour: nothing filled, and the colour setters write nothing.
    EffectBuffer& plain = make(0x8 | 0x4, 2, 3);
    devBufferMap(plain);
    // Format 5 has its normal at 12, where format 3 keeps the colour, so a colour write that
    // ignored the format would spoil the normal.
    devBufferSetColour(plain, 0, 1, 1, 1);
    devBufferUnmap(plain);
    EXPECT_EQ(std::vector<uint8_t>(plain.cpuVertices, plain.cpuVertices + 64), std::vector<uint8_t>(64, 0));

    // Format 9 keeps its colour at 24.
    EffectBuffer& nine = make(0x400 | 0x40000 | 0x8, 2, 3);
    EXPECT_EQ(word(nine.cpuVertices, 60 + 24), 0xFFFFFFFFu);
    // Offset 12 is the normal here; a fill that missed the shift of 12 would have turned it white.
    EXPECT_EQ(word(nine.cpuVertices, 60 + 12), 0u);

    log.clear();
    make(0x2000000, 4, 6);
    EXPECT_EQ(count("Map("), 0);  // four pairs: no initial data
}

TEST_F(EffectStorage, ColourBytesAreTruncatedLowBitsWithoutUndefinedConversions) {
    EffectBuffer& b = make(0x2 | 0x4, 3, 3);
    devBufferMap(b);
    devBufferSetColour(b, 0, 1.0f, 0.5f, 0.0f);
    devBufferSetColourA(b, 1, 2.0f, -1.0f / 255.0f, 0.999f, 0.25f);
    devBufferSetColourA(b, 2, NAN, 1e30f, -1e30f, INFINITY);
    devBufferUnmap(b);
    // In the second row 2.0 * 255 = 510 has the low byte 254, -1 gives 255, 254.745 is cut to 254
    // and 63.75 to 63. The third row pins inputs that no int can hold: NaN gives 0, and the huge
    // ones give the low byte of the largest or smallest 32-bit int, 255 or 0.
    const uint8_t expected[3][4] = {{255, 127, 0, 255}, {254, 255, 254, 63}, {0, 255, 0, 255}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(std::memcmp(b.cpuVertices + i * 24 + 12, expected[i], 4), 0) << i;
        EXPECT_EQ(std::memcmp(gpu(bufferD3D11(b).vertexBuffer).data() + i * 24 + 12, expected[i], 4), 0) << i;
    }
}

TEST_F(EffectStorage, BoneAndWeightShareTheBlendFloatInEitherOrder) {
    EffectBuffer& b = make(0x8000 | 0x6, 2, 3);
    devBufferMap(b);
    // Bone and weight share one float as 2 * bone + weight: 2 * 7 + 0.25 = 14.25. Vertex 0 gets
    // its bone first, vertex 1 its weight first, so a setter must keep the part the other wrote.
    devBufferSetBlendBone(b, 0, 0, 7);
    devBufferSetBlendWeight(b, 0, 0, 0.25f);
    devBufferSetBlendWeight(b, 1, 3, 0.25f);
    devBufferSetBlendBone(b, 1, 3, 7);
    // 300 - 256 = 44, and 2 * 44 + 0.25 = 88.25: the new bone replaces the old 7 and the weight
    // stays.
    devBufferSetBlendBone(b, 1, 3, 300);  // bone numbers keep their low 8 bits: 44
    devBufferSetBlendWeight(b, 1, 4, 1.0f);  // there is no fifth float
    devBufferUnmap(b);
    EXPECT_FLOAT_EQ(number(b.cpuVertices, 12), 14.25f);
    EXPECT_FLOAT_EQ(number(b.cpuVertices, 44 + 24), 88.25f);
    EXPECT_FLOAT_EQ(number(gpu(bufferD3D11(b).vertexBuffer).data(), 44 + 24), 88.25f);
    // Also shows that the fifth weight was refused: it would have started at 12 + 4 * 4 = 28, on
    // the colour.
    EXPECT_EQ(word(b.cpuVertices, 44 + 28), 0u);  // skinned: no white fill
}

TEST_F(EffectStorage, AMapKeepsEveryVertexNotWrittenAfterIt) {
    EffectBuffer& b = make(0x4, 4, 3);
    devBufferMap(b);
    for (int i = 0; i < 4; ++i) {
        devBufferSetPosition(b, i, float(i), 1, 2);
        devBufferSetUv(b, i, 0.5f, float(i));
    }
    devBufferUnmap(b);
    // A copy rather than a reference, because the next unmap changes the data behind it.
    std::vector<uint8_t> before = gpu(bufferD3D11(b).vertexBuffer);
    devBufferMap(b);
    // Vertex 2 starts at 2 * 24 = 48 and its position takes 12 bytes, so bytes 48 to 59 may
    // change. The bytes around them, that vertex's own uv included, have to survive the second
    // map.
    devBufferSetPosition(b, 2, 9, 9, 9);
    devBufferUnmap(b);
    const std::vector<uint8_t>& after = gpu(bufferD3D11(b).vertexBuffer);
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 48), std::vector<uint8_t>(before.begin(), before.begin() + 48));
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 60, after.end()), std::vector<uint8_t>(before.begin() + 60, before.end()));
    EXPECT_FLOAT_EQ(number(after.data(), 48), 9.0f);
    EXPECT_EQ(std::memcmp(after.data(), b.cpuVertices, after.size()), 0);
}

TEST_F(EffectStorage, SettersWriteAtTheirPositionsOrNothing) {
    // Format 7: uv0 16, uv1 24, uv2 32; format 9 moves them by 12 and adds uv3; format 5's one pair
    // is uv0 and uv1 alike; format 3 has no room for uv1.
    struct Case {
        // Byte offsets within a vertex; -1 means that the setter must change nothing. In format 35
        // a second pair would need bytes 40 to 47 of a 44-byte vertex.
        int32_t flags;
        int32_t uv0, uv1, uv2, uv3;
    } cases[] = {
        {0x400, 16, 24, 32, -1},
        {0x400 | 0x40000 | 0x8, 28, 36, 44, 52},
        {0x8 | 0x4, 24, 24, -1, -1},
        {0x2 | 0x4, 16, -1, -1, -1},
        {0x2, -1, -1, -1, -1},
        {0x8000 | 0x6, 32, -1, -1, -1},
    };
    for (const Case& c : cases) {
        EffectBuffer b;
        devBufferAttach(b, *dev);
        b.formatFlags = c.flags;
        devBufferAlloc(b, 2, 3);
        std::vector<uint8_t> start(b.cpuVertices, b.cpuVertices + 2 * b.stride);
        devBufferMap(b);
        const float value[2] = {3.0f, 4.0f};
        int32_t at[4] = {c.uv0, c.uv1, c.uv2, c.uv3};
        for (int k = 0; k < 4; ++k) {
            std::vector<uint8_t> expected(start);
            // The write goes to vertex 1, hence stride plus offset. Both vertices are compared
            // whole, so a stray write to vertex 0 shows too.
            if (at[k] >= 0) std::memcpy(&expected[size_t(b.stride + at[k])], value, 8);
            if (k == 0) devBufferSetUvFrom(b, 1, value);
            if (k == 1) devBufferSetUv1From(b, 1, value);
            if (k == 2) devBufferSetUv2(b, 1, value[0], value[1]);
            if (k == 3) devBufferSetUv3(b, 1, value[0], value[1]);
            EXPECT_EQ(std::vector<uint8_t>(b.cpuVertices, b.cpuVertices + 2 * b.stride), expected)
                << std::hex << c.flags << " uv" << k;
            // Puts both copies back, so that the next setter is judged alone. This relies on
            // vertexCursor staying at the start of the mapped stream while setters run.
            std::memcpy(b.vertexCursor, start.data(), start.size());
            std::memcpy(b.cpuVertices, start.data(), start.size());
        }
        devBufferUnmap(b);
        devBufferFree(b);
    }
}

TEST_F(EffectStorage, NumbersOutsideTheBufferOrAnUnmappedStreamWriteNothing) {
    EffectBuffer& b = make(0x8 | 0x4, 2, 6);
    const float n[3] = {0, 0, 1};
    devBufferSetPosition(b, 0, 1, 2, 3);  // not mapped
    devBufferMap(b);
    devBufferSetPosition(b, 2, 1, 2, 3);
    devBufferSetPosition(b, -1, 1, 2, 3);
    devBufferSetNormal(b, 1, n);
    devBufferUnmap(b);
    std::vector<uint8_t> expected(64, 0);
    // The normal of vertex 1, at 32 + 12, is the one write that is accepted; the other 52 bytes
    // stay zero.
    std::memcpy(&expected[32 + 12], n, 12);
    EXPECT_EQ(std::vector<uint8_t>(b.cpuVertices, b.cpuVertices + 64), expected);

    devBufferSetTriangle(b, 0, 1, 1, 1);  // not mapped
    devBufferMapIndices(b);
    // Triangle 1 covers indices 3 to 5, the last of six, and triangle 2 would start at 6. The
    // range check is on the triangle number: the values 4, 5 and 6 are stored although the buffer
    // has two vertices.
    devBufferSetTriangle(b, 1, 4, 5, 6);
    devBufferSetTriangle(b, 2, 7, 8, 9);
    devBufferSetTriangle(b, -1, 7, 8, 9);
    devBufferUnmapIndices(b);
    const int32_t indices[6] = {0, 0, 0, 4, 5, 6};
    EXPECT_EQ(std::memcmp(b.cpuIndices, indices, sizeof indices), 0);
    EXPECT_EQ(std::memcmp(gpu(bufferD3D11(b).indexBuffer).data(), indices, sizeof indices), 0);

    // Normals only with flag 0x8.
    EffectBuffer& noNormals = make(0x2 | 0x4, 1, 3);
    devBufferMap(noNormals);
    devBufferSetNormal(noNormals, 0, n);
    devBufferUnmap(noNormals);
    // Format 3 has its colour at 12, so the surviving white shows that no normal was written over
    // it.
    EXPECT_EQ(word(noNormals.cpuVertices, 12), 0xFFFFFFFFu);

    // No GPU buffer (nothing to allocate): its map fails and sets no cursor.
    EffectBuffer& none = make(0x6, 0, 0);
    EXPECT_EQ(bufferD3D11(none).vertexBuffer, nullptr);
    devBufferMap(none);
    devBufferMapIndices(none);
    EXPECT_EQ(none.vertexCursor, nullptr);
    EXPECT_EQ(none.indexCursor, nullptr);
    devBufferSetPosition(none, 0, 1, 2, 3);
}

TEST_F(EffectStorage, KeyStreamsTakeTheKeyAttributesAndLeaveTheRestToTheBase) {
    // Key streams need both the 0x80000 flag and a key count; the buffer further down with a count
    // alone gets none. The layout is format 5: normal at 12, uv at 24, 32 bytes a vertex.
    EffectBuffer& b = make(0x80000 | 0x8 | 0x4, 2, 3, 2);
    ASSERT_EQ(b.keyCount, 2);
    ASSERT_NE(bufferD3D11(b).keyBuffers[1], nullptr);
    // A mapped key uses the same vertexCursor as the base stream, and mappedKey tells which key it
    // belongs to, -1 for none.
    devBufferMapKey(b, 1);
    ASSERT_NE(b.vertexCursor, nullptr);
    EXPECT_EQ(b.mappedKey, 1);
    devBufferSetPosition(b, 0, 5, 6, 7);
    devBufferSetUv(b, 0, 1, 2);
    devBufferSetUv1(b, 1, 8, 9);  // uv1 always goes to the base copy
    devBufferUnmapKey(b);
    EXPECT_EQ(b.mappedKey, -1);
    EXPECT_EQ(b.vertexCursor, nullptr);
    EXPECT_FLOAT_EQ(number(b.keyVertices[1], 0), 5.0f);
    EXPECT_FLOAT_EQ(number(b.keyVertices[1], 24), 1.0f);
    EXPECT_FLOAT_EQ(number(gpu(bufferD3D11(b).keyBuffers[1]).data(), 8), 7.0f);
    // The position went to the key, so the base still has zero there. uv1 of vertex 1 landed in
    // the base at 32 + 24, as format 5 has one pair for uv0 and uv1 alike.
    EXPECT_FLOAT_EQ(number(b.cpuVertices, 0), 0.0f);
    EXPECT_FLOAT_EQ(number(b.cpuVertices, 32 + 24), 8.0f);

    log.clear();
    devBufferMapKey(b, 2);  // no such key
    EffectBuffer& none = make(0x8 | 0x4, 2, 3, 2);  // keys without 0x80000: no streams
    devBufferMapKey(none, 0);
    EXPECT_EQ(bufferD3D11(none).keyBuffers, nullptr);
    EXPECT_EQ(none.vertexCursor, nullptr);
    EXPECT_EQ(b.vertexCursor, nullptr);
}

TEST_F(EffectStorage, InputLayoutsGiveTheListedElementsAtTheirOffsets) {
    struct Case {
        int32_t code, flags;
        const char* elements;  // semantic index@offset, stream 1 marked with '+'
    } cases[] = {
        {0, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16"},
        {1, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16"},
        {3, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16"},
        {2, 0, "POSITION0@0 COLOR0@12"},
        {4, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16 TEXCOORD1@24"},
        {6, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16 TEXCOORD1@24"},
        {5, 0, "POSITION0@0 NORMAL0@12 TEXCOORD0@24"},
        {5, 0x1000, "POSITION0@0 NORMAL0@12 TEXCOORD0@24"},
        {5, 0x80000, "POSITION0@0 NORMAL0@12 TEXCOORD0@24 +POSITION1@0 +NORMAL1@12 +TEXCOORD1@24"},
        {7, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16 TEXCOORD1@24 TEXCOORD2@32"},
        {9, 0, "POSITION0@0 NORMAL0@12 COLOR0@24 TEXCOORD0@28 TEXCOORD1@36 TEXCOORD2@44 TEXCOORD3@52"},
        {10, 0, "POSITION0@0 COLOR0@12 TEXCOORD0@16 TEXCOORD1@24 TEXCOORD2@32 TEXCOORD3@40"},
        {32, 0, "POSITION0@0 BLENDWEIGHT0@12 COLOR0@28 TEXCOORD0@32"},
        {33, 0, "POSITION0@0 BLENDWEIGHT0@12 COLOR0@28 TEXCOORD0@32"},
        {35, 0, "POSITION0@0 BLENDWEIGHT0@12 COLOR0@28 TEXCOORD0@32"},
        {37, 0, "POSITION0@0 BLENDWEIGHT0@12 NORMAL0@28 TEXCOORD0@40"},
        {8, 0, ""}, {34, 0, ""}, {36, 0, ""}, {38, 0, ""}, {39, 0, ""}, {41, 0, ""}, {42, 0, ""},
    };
    auto size = [](DXGI_FORMAT f) {
        return f == DXGI_FORMAT_R32G32B32_FLOAT ? 12u : f == DXGI_FORMAT_R32G32_FLOAT ? 8u : f == DXGI_FORMAT_R8G8B8A8_UNORM ? 4u : 16u;
    };
    for (const Case& c : cases) {
        EffectBuffer b;
        // Code and flags are set by hand without allocating, so the table can include codes that
        // have no layout; an empty text expects no elements.
        b.formatCode = c.code;
        b.formatFlags = c.flags;
        D3D11_INPUT_ELEMENT_DESC elements[INPUT_LAYOUT_MAX_ELEMENTS];
        int32_t n = devInputLayout(*dev, b, elements);
        std::string text;
        uint32_t next[2] = {0, 0};
        for (int32_t i = 0; i < n; ++i) {
            const D3D11_INPUT_ELEMENT_DESC& e = elements[i];
            ASSERT_LT(e.InputSlot, 2u);
            // Resolves an append offset as Direct3D does, to the end of the previous element in
            // the same slot: position ends at 12, so colour sits at 12 and uv, 4 bytes later, at
            // 16. A layout may give its offsets in either form and still match.
            uint32_t offset = e.AlignedByteOffset == D3D11_APPEND_ALIGNED_ELEMENT ? next[e.InputSlot] : e.AlignedByteOffset;
            EXPECT_EQ(e.InputSlotClass, uint32_t(D3D11_INPUT_PER_VERTEX_DATA));
            EXPECT_EQ(e.InstanceDataStepRate, 0u);
            next[e.InputSlot] = offset + size(e.Format);
            if (!text.empty()) text += ' ';
            text += (e.InputSlot ? "+" : "") + std::string(e.SemanticName) + std::to_string(e.SemanticIndex) + "@" +
                    std::to_string(offset);
        }
        EXPECT_EQ(text, c.elements) << c.code << " flags " << std::hex << c.flags;
    }
    D3D11_INPUT_ELEMENT_DESC e[INPUT_LAYOUT_MAX_ELEMENTS];
    EXPECT_EQ(devInputLayoutElements(32, 0, e), 4);
    EXPECT_EQ(e[1].Format, DXGI_FORMAT_R32G32B32A32_FLOAT);
    EXPECT_EQ(e[2].Format, DXGI_FORMAT_R8G8B8A8_UNORM);
}

TEST_F(EffectStorage, FreeReleasesStorageSourcesGroupsAndLinkedBuffers) {
    EffectBuffer& b = make(0x80000 | 0x8 | 0x4, 4, 6, 1);
    // Adjacency comes from new[] and the sampler name below from malloc, and the buffer owns both.
    // devBufferFree has to release each in the matching way.
    b.adjacency = new int32_t[4]();
    const unsigned char group[48] = {};
    recordListAppend48(b.groups, group);
    b.samplerNames[3] = static_cast<char*>(std::malloc(8));
    EffectBuffer* lod = new EffectBuffer;
    devBufferAttach(*lod, *dev);
    devBufferAlloc(*lod, 3, 3);
    b.lodAlternate = lod;
    // Read once the setup is complete, so that the difference counts just what the free releases.
    uint64_t live = d3d11LiveObjectCount();
    devBufferFree(b);
    EXPECT_EQ(d3d11LiveObjectCount(), live - 5);  // vertex, index and key buffer, and the alternate's two
    EXPECT_EQ(b.cpuVertices, nullptr);
    EXPECT_EQ(b.keyCount, 0);
    EXPECT_EQ(b.adjacency, nullptr);
    EXPECT_EQ(b.groups.count, 0);
    EXPECT_EQ(b.samplerNames[3], nullptr);
    EXPECT_EQ(b.lodAlternate, nullptr);
    // Freeing b empties the alternate's storage but does not delete the EffectBuffer itself, so
    // lod can still be read here and is deleted by the test.
    EXPECT_EQ(bufferD3D11(*lod).vertexBuffer, nullptr);
    delete lod;
    // Freed buffers can be allocated again.
    devBufferAlloc(b, 2, 3);
    EXPECT_NE(bufferD3D11(b).vertexBuffer, nullptr);
}

TEST_F(EffectStorage, ASharedEffectLivesUntilItsLastHolderIsFreed) {
    EffectBuffer owner, sharer, other;
    owner.translator = new ShaderTranslator();
    shtInitTranslator(*owner.translator, 0);
    owner.formatFlags = 0x4000;
    // Sharing hands over the same translator pointer, not a copy, along with the 0x4000 flag;
    // effectSource remembers where it came from.
    EXPECT_EQ(devBufferShareEffect(sharer, owner), owner.translator);
    EXPECT_EQ(devBufferShareEffect(other, owner), owner.translator);
    EXPECT_EQ(sharer.effectSource, &owner);
    EXPECT_TRUE(sharer.formatFlags & 0x4000);
    ShaderTranslator* shared = owner.translator;
    // The owner goes first on purpose: its pointer is cleared, yet the translator has to outlive
    // it for the two sharers.
    devBufferFree(owner);
    EXPECT_EQ(owner.translator, nullptr);
    devBufferFree(sharer);
    // The holders use one common count: owner, sharer and other make three, and two frees leave
    // one.
    EXPECT_EQ(*other.effectHolders, 1);
    EXPECT_EQ(other.translator, shared);  // still alive: the sanitizer build would see a use after free
    shtInitTranslator(*other.translator, 0);
    devBufferFree(other);  // the last holder frees it (the leak checker sees one left behind)
    EXPECT_EQ(other.effectHolders, nullptr);

    // An effect never shared is freed by its owner.
    EffectBuffer alone;
    alone.translator = new ShaderTranslator();
    shtInitTranslator(*alone.translator, 0);
    devBufferFree(alone);
    EXPECT_EQ(alone.translator, nullptr);
}

TEST_F(EffectStorage, MeshesDeleteTheirBuffersThroughTheDevice) {
    // Compares the function addresses; nothing is deleted here.
    EXPECT_EQ(meshHooks.devBufferDelete, &devBufferDelete);
}

TEST_F(RecordedDevice, CreationSetsUpTheBatchAndDynamicBuffers) {
    const EffectBuffer& quads = dev->quadBatch;
    // Room for 1024 quads: 1024 * 6 = 6144 indices and 1024 * 4 = 4096 vertices. The index
    // capacity is asserted because the loop below reads that whole range.
    ASSERT_EQ(quads.indexCapacity, 6144);
    EXPECT_EQ(quads.vertexCapacity, 4096);
    EXPECT_EQ(quads.formatFlags, 0x4000087);
    bool indicesOk = true;
    for (int q = 0; q < 1024; ++q) {
        // Two triangles that share the diagonal from the first corner to the third: quad 1 is 4,
        // 5, 6 and 4, 6, 7.
        const int32_t expected[6] = {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3};
        indicesOk &= std::memcmp(quads.cpuIndices + 6 * q, expected, sizeof expected) == 0;
        indicesOk &= std::memcmp(dev->quadBatch2.cpuIndices + 6 * q, expected, sizeof expected) == 0;
    }
    EXPECT_TRUE(indicesOk);
    EXPECT_EQ(std::memcmp(bufferD3D11(quads).indexBuffer->data.data(), quads.cpuIndices, 6144 * 4), 0);
    // The batches stay mapped for queuing; the one-quad buffers do not.
    EXPECT_NE(quads.vertexCursor, nullptr);
    // Queuing starts at the head of the mapped stream, in step with the quad count of 0 checked
    // below.
    EXPECT_EQ(dev->quadCursor, quads.vertexCursor);
    EXPECT_NE(dev->quadBatch2.vertexCursor, nullptr);
    EXPECT_NE(dev->lineBatch2d.vertexCursor, nullptr);
    EXPECT_NE(dev->lineBatch3d.vertexCursor, nullptr);
    EXPECT_EQ(dev->oneQuad.vertexCursor, nullptr);
    EXPECT_EQ(dev->quadCount, 0);
    EXPECT_EQ(dev->quadCount2, 0);
    EXPECT_EQ(dev->lineCount2d, 0);
    EXPECT_EQ(dev->lineBatch2d.vertexCapacity, 512);
    EXPECT_EQ(dev->lineBatch2d.cpuIndices[2], 2);
    EXPECT_EQ(dev->oneQuad.formatCode, 10);
    EXPECT_EQ(dev->quadBatch2.formatCode, 7);
    const int32_t oneQuad[6] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(std::memcmp(dev->texturedQuad.cpuIndices, oneQuad, sizeof oneQuad), 0);

    // After creation the third of the four is selected, the one with flags 0x87. They differ in
    // their flags and share the same capacities.
    ASSERT_EQ(dev->dynamicBuffer, &dev->dynamicBuffers[2]);
    const int32_t flags[4] = {3, 0x83, 0x87, 0x687};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(dev->dynamicBuffers[k].formatFlags, flags[k]);
        EXPECT_EQ(dev->dynamicBuffers[k].vertexCapacity, 20000);
        EXPECT_EQ(dev->dynamicBuffers[k].indexCapacity, 20000);
    }
}
