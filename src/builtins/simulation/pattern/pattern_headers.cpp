/*
 * Turns a drawing into C header text and reads such text back. Saving normalises the segments into
 * the recogniser's shared working copy, formats them, and writes one key file plus a line in each
 * of two index files. Reading walks the text with a cursor that matches the writer's punctuation
 * literally, so a change to the layout on one side has to be made on the other. Numbers are
 * converted without the process's locale in both directions, which keeps the decimal point a
 * point.
 */
#include "builtins/simulation/pattern/pattern_headers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// "%3.3f" in the "C" locale whatever the process's locale.
void appendFixed3(std::string& out, float v) {
    // 64 characters hold any float in this form: the largest takes 39 digits, a sign, a point and
    // 3 decimals, 44 in all.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
    const std::string text(buffer, r.ec == std::errc() ? r.ptr : buffer);
    if (text.size() < 3) out.append(3 - text.size(), ' ');
    out += text;
}

// A cursor over the text that never reads past its end.
struct PatternHeadersReader {
    // The methods move p only on success; after a false the caller gives up on the whole text.
    const char* p;
    const char* end;

    bool literal(const char* s) {
        const size_t n = std::strlen(s);
        // The remaining length is compared first, so memcmp never looks past end.
        if (size_t(end - p) < n || std::memcmp(p, s, n) != 0) return false;
        p += n;
        return true;
    }
    void blanks() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
    }
    bool integer(int32_t& v) {
        blanks();
        const auto r = std::from_chars(p, end, v);
        if (r.ec != std::errc()) return false;
        p = r.ptr;
        return true;
    }
    bool number(float& v) {
        blanks();
        const auto r = std::from_chars(p, end, v, std::chars_format::fixed);
        // from_chars also accepts words such as inf and nan, hence the finite check. An exponent
        // is not read in the fixed form: 1e5 yields 1, and the leftover e5 fails the next literal.
        if (r.ec != std::errc() || !std::isfinite(v)) return false;
        p = r.ptr;
        return true;
    }
};

}  // namespace

// Key 7 with affect 3 and one segment gives "int basedata_7[2]={ 3, 1 };", "float
// vects_7[1][4]={", "{0.000,0.000,1.000,0.500}" and "};", each ended by a bare newline. The last
// row has no comma.
std::string patternKeyFileText(int32_t key, int32_t affect, const PatternSegment* s, int32_t count) {
    std::string out = "int basedata_" + std::to_string(key) + "[2]={ " + std::to_string(affect) + ", " +
                      std::to_string(count) + " };\n";
    out += "float vects_" + std::to_string(key) + "[" + std::to_string(count) + "][4]={\n";
    for (int32_t i = 0; i < count; ++i) {
        out += '{';
        const float v[4] = {s[i].start.x, s[i].start.y, s[i].end.x, s[i].end.y};
        for (int32_t c = 0; c < 4; ++c) {
            if (c > 0) out += ',';
            appendFixed3(out, v[c]);
        }
        out += i + 1 < count ? "},\n" : "}\n";
    }
    out += "};\n";
    return out;
}

int32_t patternSaveShapeFiles(const char* folder, const PatternSegment* segments, int32_t nb, int32_t key,
                              int32_t affect) {
    nb = std::min(nb, PATTERN_SEGMENTS);
    if (folder == nullptr || nb < 1) return -1;
    float w = 0.0f, h = 0.0f;
    // Replaces the shared working copy, so patternDrawlines shows this drawing afterwards.
    patternNormalise(segments, nb, true, &w, &h);
    for (int32_t i = 0; i < nb; ++i)
        for (const Vec3* p : {&patternWorkSegments[i].start, &patternWorkSegments[i].end})
            if (!std::isfinite(p->x) || !std::isfinite(p->y)) return -1;  // no extent: nothing to write
    const std::string base(folder);
    // The index files grow by a line per save while the key file is replaced. Binary mode keeps
    // the bare newlines that the reader insists on.
    std::FILE* index = std::fopen((base + "/fileheader.h").c_str(), "ab");
    std::FILE* proc = std::fopen((base + "/fileheaderproc.h").c_str(), "ab");
    std::FILE* own = std::fopen((base + "/file_" + std::to_string(key) + ".h").c_str(), "wb");
    const bool opened = index != nullptr && proc != nullptr && own != nullptr;
    if (opened) {
        const std::string k = std::to_string(key);
        const std::string include = "\t\t#include \"numbs/file_" + k + ".h\"\n";
        const std::string call = "\t\tregisterkey(" + k + ",basedata_" + k + ",vects_" + k + ");\n";
        const std::string text = patternKeyFileText(key, affect, patternWorkSegments, nb);
        std::fwrite(include.data(), 1, include.size(), index);
        std::fwrite(call.data(), 1, call.size(), proc);
        std::fwrite(text.data(), 1, text.size(), own);
    }
    for (std::FILE* f : {index, proc, own})
        if (f != nullptr) std::fclose(f);
    return opened ? 0 : -1;
}

bool patternReadKeyFile(const char* text, size_t length, PatternHeaderShape& out) {
    if (text == nullptr) return false;
    PatternHeadersReader r{text, text + length};
    int32_t key = 0, key2 = 0, affect = 0, count = 0, rows = 0;
    if (!r.literal("int basedata_") || !r.integer(key) || !r.literal("[2]={") || !r.integer(affect) || !r.literal(",") ||
        !r.integer(count))
        return false;
    // The writer puts a space before the closing brace, which the literal that follows does not
    // include.
    r.blanks();
    // The count is held to 1..256 before any row is read, as the loop below stores straight into
    // out.rows.
    if (!r.literal("};\n") || !r.literal("float vects_") || !r.integer(key2) || key2 != key || !r.literal("[") ||
        !r.integer(rows) || rows != count || count < 1 || count > PATTERN_SEGMENTS || !r.literal("][4]={\n"))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!r.literal("{")) return false;
        for (int32_t c = 0; c < 4; ++c)
            if ((c > 0 && !r.literal(",")) || !r.number(out.rows[i][c])) return false;
        if (!r.literal(i + 1 < count ? "},\n" : "}\n")) return false;
    }
    if (!r.literal("};\n")) return false;
    // Set last: after a failure these three keep their old values, though some rows may already be
    // overwritten.
    out.key = key;
    out.affect = affect;
    out.count = count;
    return true;
}
