/*
 * Serialises a stub front to back into one byte vector, then writes that vector to disk.
 * scenePackStubHeader sets the presence and version fields from which stub parts are empty, and
 * scenePackStubBytes tests those same fields before each optional block, so header and body agree.
 * The order and width of the writes are the format: adding or dropping one shifts everything
 * behind it.
 */
#include "scene/scene_pack_stub_writer.h"

#include <cstdio>
#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t ADDED_FLAG_TABLE_BYTES = 8192;
constexpr int32_t TEXTURE_SLOT_COUNT = 448;
constexpr uint32_t UNUSED_SLOT_COLOUR = 0xff707070u;
constexpr int32_t EMBEDDED_FILE_MARKER = 666;
constexpr int32_t SLOT_COLOURS_MARKER = 1992;
constexpr int32_t POINT_DATA_MARKER = 1997;

class Output {
public:
    void bytes(const void* data, size_t n) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + n);
    }
    void zeros(size_t n) { out.insert(out.end(), n, 0); }
    void byte(uint8_t v) { out.push_back(v); }
    // Low byte first, on the unsigned bits: 448 goes out as C0 01 00 00 and -1 as four FF.
    void int32(int32_t v) {
        for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(uint32_t(v) >> shift));
    }
    // memcpy carries the bit pattern over: 15.0f is 0x41700000, stored as 00 00 70 41.
    void float32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        int32(int32_t(bits));
    }
    // int32 n and n bytes: the text and its NUL (0 for an empty text).
    void lengthText(const std::string& text) {
        if (text.empty()) {
            int32(0);
            return;
        }
        // The count includes the NUL: abc is stored as 4, then four bytes.
        int32(int32_t(text.size() + 1));
        bytes(text.c_str(), text.size() + 1);
    }

    std::vector<uint8_t> out;
};

std::string baseName(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// Comes to 92 bytes whatever the stub holds. The single bytes sit between wider values without
// alignment padding.
void writeSettings(Output& o) {
    for (int i = 0; i < 5; ++i) o.int32(0);  // model settings A and B, quality mode, stored A, model C
    o.byte(0);
    o.int32(0);  // camera x
    o.byte(0);
    o.int32(0);  // camera y
    o.byte(0);
    o.float32(15.0f);  // camera zoom
    o.byte(1);
    o.int32(0);  // stored setting B
    o.int32(0);  // script setting
    for (int i = 0; i < 4; ++i) o.float32(0.0f);
    o.zeros(4);
    for (int i = 0; i < 4; ++i) o.int32(15);  // visibility levels
    o.int32(0);                               // scene id
    o.int32(0);                               // target codes A and B
    o.int32(0);
}

// 22 floats, 88 bytes, with no marker between the groups.
void writeSunAndSky(Output& o) {
    const float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (float v : colour) o.float32(v);  // scene colour
    for (float v : colour) o.float32(v);  // second colour
    for (int i = 0; i < 3; ++i) o.float32(1.0f);  // daylight colour
    o.float32(0.0f);
    for (int i = 0; i < 4; ++i) o.float32(0.0f);
    o.float32(0.0f);  // sun direction
    o.float32(-1.0f);
    o.float32(0.0f);
    o.float32(0.0f);  // shared shadow vector
    o.float32(10.0f);
    o.float32(0.0f);
}

}  // namespace

ScenePackHeader scenePackStubHeader(const ScenePackStub& stub) {
    ScenePackHeader h{};
    std::memcpy(h.headerTag, "YUB", 4);
    const char banner[] = "File YUB scene pack\r\nversion 6.2\r\n";
    std::memcpy(h.banner, banner, sizeof(banner) - 1);
    h.embeddedFilesVersion = stub.embeddedFiles.empty() ? 0 : 2;
    h.reflectionParams = 1;
    h.settingsVersion = 3;
    h.sunVersion = 3;
    h.addedFlagTable = 3;
    h.addedFaceExtras = 2;
    h.hasSceneText = stub.sceneText.empty() ? 0 : 1;
    h.hasImage = stub.image.empty() ? 0 : 1;
    // Text 0 alone decides: while it is empty, neither the script values nor the further texts are
    // written.
    h.scriptTextsVersion = stub.scriptTexts[0].empty() ? 0 : 5;
    h.addedStatus = 1;
    h.objectLinksVersion = 2;
    h.lightmapsRgb = 1;
    h.filterMode = 2;
    return h;
}

std::vector<uint8_t> scenePackStubBytes(const ScenePackStub& stub) {
    const ScenePackHeader header = scenePackStubHeader(stub);
    Output o;
    uint8_t headerBytes[SCENE_PACK_HEADER_SIZE];
    scenePackWriteHeader(header, headerBytes);
    o.bytes(headerBytes, sizeof(headerBytes));
    if (header.hasSceneText) {
        // The field has a fixed size: zeros fill it, and copying at most SCENE_TEXT_SIZE - 1 bytes
        // keeps a final NUL, so a 5000-character text keeps 4095.
        char text[SCENE_TEXT_SIZE] = {};
        std::memcpy(text, stub.sceneText.data(), std::min<size_t>(stub.sceneText.size(), SCENE_TEXT_SIZE - 1));
        o.bytes(text, sizeof(text));
    }
    if (header.hasImage) {
        o.int32(int32_t(stub.image.size()));
        o.bytes(stub.image.data(), stub.image.size());
    }
    if (header.scriptTextsVersion) {
        // Same order as variant 5 in readScriptTexts: text 0, the values, then the other texts.
        o.lengthText(stub.scriptTexts[0]);
        for (int32_t v : stub.scriptValues) o.int32(v);
        for (int i = 1; i < SCENE_SCRIPT_TEXT_COUNT; ++i) o.lengthText(stub.scriptTexts[i]);
    }
    o.int32(0);  // object links: no records
    writeSettings(o);
    writeSunAndSky(o);
    o.zeros(ADDED_FLAG_TABLE_BYTES);
    if (header.embeddedFilesVersion) {
        for (const ScenePackStubFile& file : stub.embeddedFiles) {
            const std::string name = baseName(file.name);
            o.int32(EMBEDDED_FILE_MARKER);
            // Counts what follows it in the entry: name, NUL, the 4-byte size and the contents, so
            // a.txt with 10 bytes gives 5 + 1 + 4 + 10 = 20.
            o.int32(int32_t(name.size() + 1 + 4 + file.bytes.size()));
            o.bytes(name.c_str(), name.size() + 1);
            o.int32(int32_t(file.bytes.size()));
            o.bytes(file.bytes.data(), file.bytes.size());
        }
        // Stands where the next marker would and ends the list; without embedded files it is left
        // out as well.
        o.int32(-1);
    }
    o.int32(SLOT_COLOURS_MARKER);
    o.int32(TEXTURE_SLOT_COUNT);
    for (int i = 0; i < TEXTURE_SLOT_COUNT; ++i) o.int32(int32_t(UNUSED_SLOT_COLOUR));
    o.int32(POINT_DATA_MARKER);
    o.int32(0);  // point-cloud size
    o.int32(-1);
    // o.out is a member, which a plain return would copy.
    return std::move(o.out);
}

bool scenePackStubWrite(const ScenePackStub& stub, const char* path, std::string* error) {
    const std::vector<uint8_t> bytes = scenePackStubBytes(stub);
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        if (error) *error = "Cannot create \"" + std::string(path) + "\".";
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Runs even after a short write, so the handle is released. Buffered bytes may leave the
    // process only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        if (error) *error = "Cannot write \"" + std::string(path) + "\".";
        return false;
    }
    return true;
}
