/*
 * Builds PNG byte streams and holds the small file and record helpers that go with them.
 * `buildPng` turns a `PngParts` into a whole stream: signature, IHDR, the extra chunks, the
 * deflated rows cut into IDAT chunks, and IEND, with the framing left to `appendChunk`. It doesn't
 * check that the parts agree with each other, so a test can ask for sizes and rows that don't
 * match.
 */
#pragma once

// PNG streams put together byte by byte from the format's layout, with zlib's own CRC and deflate,
// so the readers are checked against files their writers did not make.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <cstring>
#include <string>
#include <vector>

#include "player/image_record.h"

using Bytes = std::vector<uint8_t>;

inline void appendBe32(Bytes& out, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(uint8_t(v >> s));
}

// The CRC covers type and data but not the length, hence the joined buffer. The framing adds 12
// bytes, and `type` must have at least four characters.
inline void appendChunk(Bytes& out, const char* type, const Bytes& data)
{
    appendBe32(out, uint32_t(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    appendBe32(out, uint32_t(crc32(0, typed.data(), uInt(typed.size()))));
}

inline Bytes deflateBytes(const Bytes& raw)
{
    // `size` goes in as the room available and comes back as the length used, to which the buffer
    // is then cut.
    uLongf size = compressBound(uLong(raw.size()));
    Bytes out(size);
    compress2(out.data(), &size, raw.data(), uLong(raw.size()), 9);
    out.resize(size);
    return out;
}

inline Bytes ihdrData(uint32_t w, uint32_t h, uint8_t colourType, uint8_t depth = 8, uint8_t interlace = 0)
{
    Bytes d;
    appendBe32(d, w);
    appendBe32(d, h);
    d.insert(d.end(), {depth, colourType, 0, 0, interlace});
    return d;
}

struct PngParts {
    uint32_t width = 1, height = 1;
    uint8_t colourType = 2;
    uint8_t depth = 8;
    Bytes filtered;                      // filter byte + samples per row, as inflated
    std::vector<std::pair<std::string, Bytes>> beforeData;  // chunks between IHDR and IDAT
    int idatCount = 1;                   // the zlib stream cut into this many IDAT chunks
};

inline Bytes buildPng(const PngParts& p)
{
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(out, "IHDR", ihdrData(p.width, p.height, p.colourType, p.depth));
    for (const auto& [type, data] : p.beforeData)
        appendChunk(out, type.c_str(), data);
    const Bytes z = deflateBytes(p.filtered);
    // Rounded up so that no tail is left over: 100 bytes for 17 chunks gives pieces of 6, sixteen
    // full ones and one of 4. A short stream can give fewer chunks than asked, and `idatCount`
    // must be at least 1.
    const size_t piece = (z.size() + size_t(p.idatCount) - 1) / size_t(p.idatCount);
    for (size_t at = 0; at < z.size(); at += piece)
        appendChunk(out, "IDAT", Bytes(z.begin() + long(at), z.begin() + long(std::min(z.size(), at + piece))));
    appendChunk(out, "IEND", {});
    return out;
}

inline Bytes recordBytes(const ImageRecord& r)
{
    if (r.pixels == nullptr)
        return {};
    return Bytes(r.pixels, r.pixels + size_t(r.width) * size_t(r.height) * (r.isGrey ? 1 : 4));
}

inline bool writeFile(const std::string& path, const Bytes& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // `fclose` comes first so that the file is closed even after a failed write; it also reports
    // errors met while flushing.
    return std::fclose(f) == 0 && ok;
}

inline Bytes readFile(const std::string& path)
{
    Bytes out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return out;
    // An int, so that a 0xFF byte stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF)
        out.push_back(uint8_t(c));
    std::fclose(f);
    return out;
}

// A record that frees its pixels.
struct OwnedImage {
    ImageRecord r;
    OwnedImage() = default;
    // A copy would leave two owners freeing the same pixels.
    OwnedImage(const OwnedImage&) = delete;
    ~OwnedImage() { std::free(r.pixels); }
    void reset()
    {
        std::free(r.pixels);
        r = ImageRecord{};
    }
};

// A folder of its own for each test program run, removed at the end.
inline std::string tempPath(const std::string& name)
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / ("gui_tests_" + std::to_string(::getpid()));
        std::filesystem::create_directories(f);
        // Registered while `folder` is still being initialised, so it runs after `folder` is
        // destroyed; the path therefore has to be worked out again and not read from it.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                            ("gui_tests_" + std::to_string(::getpid())),
                                        ignored);
        });
        return f;
    }();
    return (folder / name).string();
}
