// The object draw and effect-buffer geometry on Direct3D 10.1, on the recording double.

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "d3d10_test_support.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/draw/draw_selection.h"
#include "device/draw/line_batches.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/state_switcher.h"

namespace {

// One pass per [PASSn] given, each blending SRCALPHA / ONE, sampling Tex.
std::string blendedScript(const char* format, int passes) {
    std::string text = std::string("[VERTEXFORMAT]\n\t") + format +
                       "\n[DEFINES]\n\tTEXTURE Tex;\n\tMATRIX PROJ;\n[TECHNIQUE]\n";
    for (int p = 0; p < passes; ++p)
        text += "\t[PASS" + std::to_string(p) +
                "]\n\t\t[POSITION]\n\t\t\toPos = iPos *4 PROJ;\n\t\t[MAPPING0]\n\t\t\toTexture0.xy = iTexture0.xy;\n"
                "\t\t[SHADER]\n\t\t\tOut = sample(0,Tex0);\n\t\t[RENDER_STATE]\n\t\t\tTexture[0] Tex\n"
                "\t\t\tTextureCoordinate[0] TexCoo0\n\t\t\tBlend True\n\t\t\tSrcBlend SrcAlpha\n\t\t\tDstBlend One\n";
    return text + "[END]\n";
}

class Draw10 : public Recorded10 {
protected:
    void TearDown() override {
        devSetGeometry(*dev, nullptr);
        for (EffectBuffer& b : buffers) devBufferFree(b);
        Recorded10::TearDown();
    }

    // A buffer of the flags with its own effect from the script, 4 vertices and 6 indices.
    EffectBuffer& withEffect(int32_t flags, const std::string& script, int32_t keys = 0) {
        EffectBuffer& b = buffers.emplace_back();
        b.formatFlags = flags;
        devBufferAttach(b, *dev);
        devBufferAllocEx(b, 4, 6, keys);
        char* error = devBufferSetEffect(b, script.c_str());
        EXPECT_EQ(error, nullptr) << error;
        std::free(error);
        return b;
    }

    void draw(EffectBuffer& b) {
        devSetGeometry(*dev, &b);
        log.clear();
        devDrawBuffer(*dev);
    }

    std::deque<EffectBuffer> buffers;
};

TEST_F(Draw10, EveryPassAppliesItsBlendEvenWithTheSameCodes) {
    EffectBuffer& b = withEffect(FORMAT_COLOUR | FORMAT_UV, blendedScript("XYZ DIFFUSE TEX0", 2));
    draw(b);
    EXPECT_EQ(count("CreateBlendState(enable 1, src 5, dest 2"), 2);
    EXPECT_EQ(count("DrawIndexed(6, 0, 0)"), 2);
    EXPECT_EQ(count("IASetPrimitiveTopology(4)"), 2);
    EXPECT_EQ(count("IASetIndexBuffer(buffer, 42, 0)"), 2);
}

TEST_F(Draw10, LineBatchesDrawLineListsWithoutIndices) {
    devLine2d(*dev, 0, 0, 10, 10, 1, 1, 1);
    log.clear();
    devFlushLines(*dev);
    EXPECT_EQ(count("IASetPrimitiveTopology(2)"), 1);
    EXPECT_GE(count("Draw(2, 0)"), 1);
    EXPECT_EQ(count("DrawIndexed"), 0);
    EXPECT_EQ(count("IASetIndexBuffer"), 0);
}

TEST_F(Draw10, MorphKeysBindTwoStreamsAndASixElementLayout) {
    EffectBuffer& b = withEffect(FORMAT_NORMAL | FORMAT_UV | FORMAT_KEYS, blendedScript("XYZ NORMAL TEX0", 1), 2);
    ASSERT_EQ(b.formatCode, 5);
    draw(b);
    EXPECT_EQ(count("CreateInputLayout(6 elements)"), 1);
    EXPECT_GE(count("IASetVertexBuffers(0, 2, stride 32"), 1);
    EXPECT_EQ(count("DrawIndexed(6, 0, 0)"), 1);
}

// One effect draws a format-3 and then a format-4 buffer: a layout for each.
TEST_F(Draw10, OneEffectDrawsBuffersOfTwoFormats) {
    EffectBuffer& effect = withEffect(FORMAT_COLOUR | FORMAT_UV, blendedScript("XYZ DIFFUSE TEX0", 1));
    EffectBuffer& three = buffers.emplace_back();
    three.formatFlags = FORMAT_COLOUR | FORMAT_UV;
    devBufferAttach(three, *dev);
    devBufferAlloc(three, 4, 6);
    EffectBuffer& four = buffers.emplace_back();
    four.formatFlags = 0x40;
    devBufferAttach(four, *dev);
    devBufferAlloc(four, 4, 6);
    ASSERT_EQ(three.formatCode, 3);
    ASSERT_EQ(four.formatCode, 4);
    devSetDrawEffect(*dev, &effect);
    draw(three);
    EXPECT_EQ(count("DrawIndexed(6, 0, 0)"), 1);
    draw(four);
    EXPECT_EQ(count("CreateInputLayout"), 1);
    EXPECT_EQ(count("DrawIndexed(6, 0, 0)"), 1);
    devSetDrawEffect(*dev, nullptr);
}

// Every map discards, so the CPU copy is written back whole: what the setters wrote before shows again.
TEST_F(Draw10, MappingAgainShowsEveryEarlierWrite) {
    EffectBuffer& b = buffers.emplace_back();
    b.formatFlags = FORMAT_COLOUR | FORMAT_UV;
    devBufferAttach(b, *dev);
    devBufferAlloc(b, 4, 6);
    devBufferMap(b);
    devBufferSetPosition(b, 2, 1.0f, 2.0f, 3.0f);
    devBufferUnmap(b);
    devBufferMap(b);
    float position[3];
    std::memcpy(position, b.vertexCursor + 2 * b.stride, sizeof position);
    devBufferUnmap(b);
    EXPECT_EQ(position[0], 1.0f);
    EXPECT_EQ(position[2], 3.0f);
    // A key outside the buffer's maps nothing.
    devBufferMapKey(b, 0);
    EXPECT_EQ(b.vertexCursor, nullptr);
    EXPECT_EQ(b.mappedKey, -1);
}

}  // namespace

namespace {

// The format code and stride each set of flags gives here: skinned vertices are 16 bytes longer than
// their base form, and a code without a stride of its own is its own stride.
TEST_F(Draw10, FormatCodesAndStrides) {
    const struct {
        int32_t flags, code, stride;
    } cases[] = {
        {0x400 | 0x40000 | FORMAT_NORMAL, 9, 60},
        {0x400, 7, 40},
        {0x400 | 0x40000 | FORMAT_NORMAL | 0x8000, 41, 76},
        {0x400 | 0x8000, 39, 56},
        {FORMAT_COLOUR | FORMAT_UV | 0x8000, 35, 40},
    };
    for (const auto& c : cases) {
        EffectBuffer& b = buffers.emplace_back();
        b.formatFlags = c.flags;
        devBufferAttach(b, *dev);
        devBufferAlloc(b, 3, 3);
        EXPECT_EQ(b.formatCode, c.code) << c.flags;
        EXPECT_EQ(b.stride, c.stride) << c.flags;
    }
    EXPECT_EQ(devFormatStride(20), 20);
    EXPECT_EQ(devFormatStride(8), 44);
}

}  // namespace
