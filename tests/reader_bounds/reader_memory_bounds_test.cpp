// Files whose headers claim gigabytes while their bytes hold almost nothing: each reader refuses
// them without committing the claim (the process's peak resident memory grows by less than 256 MB),
// and a built-in that meets one notes it once on standard error with the reader's reason.

#include "file_slot_fixture.h"

#include "audio/sound_file.h"
#include "audio/sound_objects.h"
#include "builtins/scene/builtins_scene.h"
#include "builtins/scene/textures/image_slots.h"
#include "foundation/note_once.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/png_codec.h"
#include "platform/sound/sound_device.h"
#include "scene/objects/model_file.h"
#include "script/current_function.h"

#include <zlib.h>

#include <fstream>
#include <functional>
#include <random>

namespace {

constexpr int64_t PEAK_LIMIT_KB = 256 * 1024;

int64_t statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0) return std::stoll(line.substr(n));
    return -1;
}

// The peak resident memory `run` adds: the kernel's peak is reset to the current size first.
int64_t peakGrowthKb(const std::function<void()>& run) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = statusKb("VmRSS:");
    run();
    return statusKb("VmHWM:") - before;
}

void be32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char(v >> shift));
}
void le32(std::string& out, uint32_t v) {
    for (int shift = 0; shift <= 24; shift += 8) out.push_back(char(v >> shift));
}
void le16(std::string& out, uint16_t v) {
    out.push_back(char(v));
    out.push_back(char(v >> 8));
}

void pngChunk(std::string& out, const char* type, const std::string& body) {
    be32(out, uint32_t(body.size()));
    const size_t at = out.size();
    out += type;
    out += body;
    be32(out, imgPngChunkCrc(reinterpret_cast<const uint8_t*>(out.data() + at),
                             reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

// 16,384 x 16,384 RGBA rows (a gigabyte) claimed by a few bytes of image data.
std::string hugePng() {
    std::string out("\x89PNG\r\n\x1a\n", 8), ihdr;
    be32(ihdr, 16384);
    be32(ihdr, 16384);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    pngChunk(out, "IHDR", ihdr);
    uint8_t packed[64];
    uLongf packedSize = sizeof packed;
    const uint8_t row[4] = {};
    compress2(packed, &packedSize, row, sizeof row, 9);
    pngChunk(out, "IDAT", std::string(reinterpret_cast<char*>(packed), packedSize));
    pngChunk(out, "IEND", "");
    return out;
}

// A 16,384 x 16,384 screen holding one 1 x 1 frame.
std::string hugeGif() {
    std::string out = "GIF89a";
    le16(out, 16384);
    le16(out, 16384);
    out += std::string("\x00\x00\x00", 3);
    out += '\x2c';
    le16(out, 0);
    le16(out, 0);
    le16(out, 1);
    le16(out, 1);
    out += '\x00';
    out += std::string("\x02\x02\x44\x01\x00\x3b", 6);  // code size 2: clear, 0, end
    return out;
}

// A codestream of 255 x 257 pixels in 65,535 tiles of one pixel, with one tile-part.
std::string manyTilesJ2k() {
    std::string out("\xff\x4f\xff\x51", 4), siz;
    siz += std::string(2, '\0');  // Rsiz
    for (uint32_t v : {255u, 257u, 0u, 0u, 1u, 1u, 0u, 0u}) be32(siz, v);
    siz += std::string("\x00\x01\x07\x01\x01", 5);  // one 8-bit component
    out += char((siz.size() + 2) >> 8);
    out += char(siz.size() + 2);
    out += siz;
    out += std::string("\xff\x52\x00\x0c\x00\x00\x00\x01\x00\x00\x04\x04\x00\x00", 14);  // COD
    out += std::string("\xff\x5c\x00\x04\x40\x40", 6);  // QCD
    out += std::string("\xff\x90\x00\x0a\x00\x00\x00\x00\x00\x0e\x00\x01\xff\x93", 14);  // one tile-part
    out += std::string("\xff\xd9", 2);
    return out;
}

// 6,130 bytes of 16-bit mono samples at 1 Hz: resampled to 44,100 Hz they would be 260 MB.
std::string slowWav() {
    std::string out = "RIFF";
    le32(out, 6122);
    out += "WAVEfmt ";
    le32(out, 16);
    le16(out, 1);
    le16(out, 1);
    le32(out, 1);
    le32(out, 2);
    le16(out, 2);
    le16(out, 16);
    out += "data";
    le32(out, 6086);
    out += std::string(6086, '\x11');
    return out;
}

std::string randomBytes(size_t n) {
    std::mt19937 random(7);
    std::string out(n, '\0');
    for (char& c : out) c = char(random());
    return out;
}

// A 3Dv1.1 model whose first section claims a gigabyte from one megabyte that does not inflate.
std::string inflatedModel() {
    std::string out = "   3Dv1.1";
    out.resize(37, '\0');
    le32(out, 1 << 20);
    le32(out, 1 << 30);
    return out + randomBytes(1 << 20);
}

class ReaderMemoryBounds : public ScriptFiles {
protected:
    static void SetUpTestSuite() {
        ScriptFiles::SetUpTestSuite();
        ASSERT_TRUE(builtinsSceneRegister());
    }
    void SetUp() override {
        ScriptFiles::SetUp();
        noteOnceForget();
    }
    // Runs `call` twice with standard error captured: the first time gives one note naming the file
    // with `reason` in it, the second none.
    void expectOneNote(const std::function<void()>& call, const std::string& name, const std::string& reason) {
        ::testing::internal::CaptureStderr();
        call();
        const std::string first = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(first.find("\"" + name + "\" cannot be read"), std::string::npos) << first;
        EXPECT_NE(first.find(reason), std::string::npos) << first;
        EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 1) << first;
        ::testing::internal::CaptureStderr();
        call();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
};

TEST_F(ReaderMemoryBounds, ImagesThroughTheirBuiltins) {
    const struct {
        const char* file;
        std::string bytes;
        const char* row;
        int32_t refused;  // the row's failure value
        const char* reason;
    } cases[] = {
        {"huge.png", hugePng(), "int loadImage(int n,char *fname)", 0, "more than its"},
        {"tiles.j2k", manyTilesJ2k(), "int loadImage(int n,char *fname)", 0, "65535 tiles"},
        {"huge.gif", hugeGif(), "int loadGIF(int nv,char *fname)", -1, "more than its 29 bytes can fill"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        writeData(c.file, c.bytes);
        TextBuffer name(c.file, 64);
        auto call = [&] {
            BuiltinArgs args;
            args.i(0, 3).text(1, name.data(), name.size());
            EXPECT_EQ(callRuntimeInt(c.row, args), c.refused);
        };
        EXPECT_LT(peakGrowthKb(call), PEAK_LIMIT_KB);
        EXPECT_EQ(imageSlotAt(3)->pixels, nullptr);
        noteOnceForget();
        expectOneNote(call, c.file, c.reason);
    }
}

TEST_F(ReaderMemoryBounds, DecodersRefuseWithoutTheClaimedMemory) {
    const std::string png = hugePng(), j2k = manyTilesJ2k(), wav = slowWav(), model = inflatedModel();
    ImageRecord image;
    EXPECT_LT(peakGrowthKb([&] {
                  EXPECT_FALSE(pngDecodeMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &image, 0, 255));
              }),
              PEAK_LIMIT_KB);
    std::free(image.pixels);
    image = ImageRecord{};
    EXPECT_LT(peakGrowthKb([&] { imgDecodeJ2kMemory(reinterpret_cast<const uint8_t*>(j2k.data()), j2k.size(), &image, 0); }),
              PEAK_LIMIT_KB);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    // On a device, so that a sound would be made of the resampled samples.
    soundUseFakeOutput()->clearRecord();
    ASSERT_EQ(sndOpenDevice(nullptr), 1);
    EXPECT_LT(peakGrowthKb([&] {
                  EXPECT_EQ(sndLoadSoundMemory(reinterpret_cast<const uint8_t*>(wav.data()), int32_t(wav.size())), nullptr);
              }),
              PEAK_LIMIT_KB);
    sndCloseDevice();
    ModelLoader loader;
    EXPECT_LT(peakGrowthKb([&] {
                  EXPECT_EQ(model3dLoadMemory(loader, reinterpret_cast<const uint8_t*>(model.data()), model.size()),
                            ModelFormat::None);
              }),
              PEAK_LIMIT_KB);
    EXPECT_NE(loader.message.find("does not inflate"), std::string::npos) << loader.message;
}

// A packed record of a saved state claiming two gigabytes from two megabytes of stored data.
TEST_F(ReaderMemoryBounds, SavedStateRecordInflatesOnlyWhatItHolds) {
    ASSERT_TRUE(compile("char t[8];\n", "", ""));
    setCurrentFunction(mainProgram->openFn);
    const std::string stored = randomBytes(2 << 20);
    std::string state;
    le32(state, 1);
    std::string name(128, '\0');
    name[0] = 't';
    state += name;
    le32(state, VAR_TEXT);
    le32(state, 2000000000);
    le32(state, uint32_t(stored.size()));
    state += stored;
    writeData("state.bin", state);
    auto call = [&] {
        const int32_t h = fileSlotOpen(data("state.bin").c_str(), "state.bin", fileModeRead());
        ASSERT_GE(h, 0);
        BuiltinArgs args;
        args.i(0, h);
        EXPECT_EQ(callRuntimeInt("int fileReadMachineStateZlib(int file)", args), -1);
        fileSlotClose(h);
    };
    EXPECT_LT(peakGrowthKb(call), PEAK_LIMIT_KB);
    noteOnceForget();
    expectOneNote(call, data("state.bin").string(), "does not inflate to its 2000000000 bytes");
    setCurrentFunction(nullptr);
}

}  // namespace
