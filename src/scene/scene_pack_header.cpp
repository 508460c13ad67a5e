/*
 * Decodes the front of a scene pack, from memory or from a file: the fixed header, then the
 * project blocks its fields announce. Both public readers wrap their input in a PackSource and
 * meet in readProjectBlocks, which draws the blocks through a BlockReader in stored order. The
 * blocks are not tagged, so each must be consumed to its exact length for the next to be found.
 * The first failure ends the read and may leave the output partly filled.
 */
#include "scene/scene_pack_header.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

static_assert(std::endian::native == std::endian::little, "the header record is copied byte for byte");

namespace {

// Bytes of a pack, from memory or from an open file, with the count that remains always known.
class PackSource {
public:
    PackSource(const uint8_t* bytes, size_t size) : memory_(bytes), size_(uint64_t(size)) {}
    PackSource(std::FILE* file, uint64_t size) : file_(file), size_(size) {}

    // Cannot wrap: read() adds n to pos_ only after comparing n with this difference.
    uint64_t remaining() const { return size_ - pos_; }
    uint64_t position() const { return pos_; }

    // Callers check remaining() first; a short file read still counts as a failure.
    bool read(void* out, uint64_t n) {
        if (n > remaining()) return false;
        // Null memory_ selects the file branch. A source made from null bytes also has size 0, so
        // only n = 0 gets this far and fread is not called with the null file_.
        if (memory_) {
            if (n) std::memcpy(out, memory_ + pos_, size_t(n));
        } else if (n && std::fread(out, 1, size_t(n), file_) != size_t(n)) {
            return false;
        }
        // Left alone on failure, so the message names the offset where the failed read began. The
        // stream itself may have moved on, so a source is not read again after a failure.
        pos_ += n;
        return true;
    }

private:
    const uint8_t* memory_ = nullptr;
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

class BlockReader {
public:
    BlockReader(PackSource& source, const char* name, std::string* error)
        : source_(source), name_(name ? name : "the pack"), error_(error) {}

    bool fail(const std::string& what) {
        if (error_) *error_ = "The program file \"" + name_ + "\" " + what;
        return false;
    }

    // Reads n bytes of `what`, refusing a pack that ends earlier.
    bool need(void* out, uint64_t n, const char* what) {
        if (n > source_.remaining())
            return fail("is truncated: " + std::string(what) + " needs " + std::to_string(n) + " bytes at offset " +
                        std::to_string(source_.position()) + ", " + std::to_string(source_.remaining()) +
                        " remain.");
        if (!source_.read(out, n)) return fail("cannot be read at offset " + std::to_string(source_.position()) + ".");
        return true;
    }

    // Puts the value together low byte first: 10 02 00 00 (hex) gives 0x210, which is 528.
    bool int32(int32_t* out, const char* what) {
        uint8_t b[4];
        if (!need(b, 4, what)) return false;
        *out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        return true;
    }

    // A stored length, then that many bytes; a negative length is corrupt, one above `limit` refused.
    bool lengthBlock(std::vector<uint8_t>* out, const char* what, int32_t limit) {
        int32_t n = 0;
        if (!int32(&n, what)) return false;
        // Tested before the cast below: as uint64_t, -1 would be about 1.8e19 and be reported as a
        // truncated pack.
        if (n < 0) return fail("is corrupt: " + std::string(what) + " has the length " + std::to_string(n) + ".");
        if (n > limit)
            return fail("is refused: " + std::string(what) + " announces " + std::to_string(n) +
                        " bytes, more than the " + std::to_string(limit) + " allowed.");
        // Comes before the resize, so a length the pack cannot hold, say 5000 with 100 bytes left,
        // fails without allocating.
        if (uint64_t(n) > source_.remaining())
            return fail("is truncated: " + std::string(what) + " needs " + std::to_string(n) + " bytes at offset " +
                        std::to_string(source_.position()) + ", " + std::to_string(source_.remaining()) +
                        " remain.");
        out->resize(size_t(n));
        return need(out->data(), uint64_t(n), what);
    }

    // A text of n stored bytes: up to its first NUL, or all n bytes when it has none.
    bool text(std::string* out, uint64_t n, const char* what) {
        if (n > source_.remaining()) {
            // need() is bound to fail here before it touches dummy; it is called for its
            // truncation message, ahead of any allocation.
            uint8_t dummy;
            return need(&dummy, n, what);
        }
        std::vector<uint8_t> bytes;
        bytes.resize(size_t(n));
        if (!need(bytes.data(), n, what)) return false;
        // All n bytes are consumed even when the text ends early, which leaves the source at the
        // next block.
        assignText(out, bytes);
        return true;
    }

    bool lengthText(std::string* out, const char* what) {
        std::vector<uint8_t> bytes;
        if (!lengthBlock(&bytes, what, SCENE_SCRIPT_TEXT_LIMIT)) return false;
        assignText(out, bytes);
        return true;
    }

private:
    static void assignText(std::string* out, const std::vector<uint8_t>& bytes) {
        if (bytes.empty()) {
            out->clear();
            return;
        }
        const char* text = reinterpret_cast<const char*>(bytes.data());
        // Bounded by the size, as the bytes need not hold a NUL: ab, NUL, cd gives ab, while abcd
        // without one gives all four.
        out->assign(text, strnlen(text, bytes.size()));
    }

    PackSource& source_;
    std::string name_;
    std::string* error_;
};

// Variants 1 and 2 hold one text in a fixed field; 3 adds the values behind it, 4 stores the text
// with its length instead, and 5 appends the remaining texts. The caller filters out variant 0,
// which means no block.
bool readScriptTexts(BlockReader& reader, uint8_t variant, ScenePackProjectBlocks* out) {
    const char* what = "the script texts";
    switch (variant) {
    case 1:
        return reader.text(&out->scriptTexts[0], 8192, what);
    case 2:
        return reader.text(&out->scriptTexts[0], 131072, what);
    case 3:
    case 4:
    case 5: {
        bool ok = variant == 3 ? reader.text(&out->scriptTexts[0], 131072, what) : reader.lengthText(&out->scriptTexts[0], what);
        // ok ends both loops at the first failure, so a later read cannot replace its message.
        for (int32_t i = 0; ok && i < SCENE_SCRIPT_VALUE_COUNT; ++i) ok = reader.int32(&out->scriptValues[i], "the script values");
        for (int32_t i = 1; ok && variant == 5 && i < SCENE_SCRIPT_TEXT_COUNT; ++i) ok = reader.lengthText(&out->scriptTexts[i], what);
        return ok;
    }
    default:
        return reader.fail("is corrupt: it announces script texts of the unknown variant " + std::to_string(variant) + ".");
    }
}

bool readProjectBlocks(PackSource& source, const char* name, ScenePackProjectBlocks* out, std::string* error) {
    *out = ScenePackProjectBlocks{};
    BlockReader reader(source, name, error);
    uint8_t headerBytes[SCENE_PACK_HEADER_SIZE];
    // A file of another kind (or of zeros) is no pack, whatever its length; a pack cut inside its
    // header is truncated.
    const uint64_t have = std::min<uint64_t>(source.remaining(), SCENE_PACK_HEADER_SIZE);
    const size_t tagSize = sizeof(SCENE_PACK_TAG) - 1;
    // A short input sets only the first have bytes, which is why the length is tested before
    // memcmp: a 2-byte file is reported as no pack without being compared.
    if (!source.read(headerBytes, have)) return reader.fail("cannot be read at offset 0.");
    if (have < tagSize || std::memcmp(headerBytes, SCENE_PACK_TAG, tagSize) != 0)
        return reader.fail("is not a scene pack: it does not start with \"" + std::string(SCENE_PACK_TAG) + "\".");
    if (have < uint64_t(SCENE_PACK_HEADER_SIZE))
        return reader.fail("is truncated: the header needs " + std::to_string(SCENE_PACK_HEADER_SIZE) +
                           " bytes at offset 0, " + std::to_string(have) + " remain.");
    scenePackParseHeader(headerBytes, sizeof(headerBytes), &out->header);
    const ScenePackHeader& header = out->header;
    if (header.hasSceneText && !reader.text(&out->sceneText, SCENE_TEXT_SIZE, "the scene text")) return false;
    if (header.hasImage && !reader.lengthBlock(&out->image, "the project image", SCENE_IMAGE_LIMIT)) return false;
    if (header.scriptTextsVersion && !readScriptTexts(reader, header.scriptTextsVersion, out)) return false;
    // Nothing to run and nothing to show: the player would idle in an empty window.
    if (out->scriptTexts[0].empty() && out->sceneText.empty() && header.worldRecords <= 0 && header.addedRecords <= 0 &&
        header.nodeRecords <= 0)
        return reader.fail("holds no script text and no scene.");
    return true;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Checks the size alone; the tag and field values are the caller's to judge. Surplus bytes are
// ignored, and on false the header is untouched.
bool scenePackParseHeader(const uint8_t* bytes, size_t size, ScenePackHeader* header) {
    if (size < size_t(SCENE_PACK_HEADER_SIZE)) return false;
    // The record mirrors the file byte for byte and the target is little-endian.
    std::memcpy(header, bytes, SCENE_PACK_HEADER_SIZE);
    return true;
}

void scenePackWriteHeader(const ScenePackHeader& header, uint8_t (&out)[SCENE_PACK_HEADER_SIZE]) {
    std::memcpy(out, &header, SCENE_PACK_HEADER_SIZE);
}

bool scenePackReadProjectBlocksMemory(const uint8_t* bytes, size_t size, const char* name,
                                      ScenePackProjectBlocks* out, std::string* error) {
    // Null bytes count as an empty pack, which then fails the tag test.
    PackSource source(bytes, bytes ? size : 0);
    return readProjectBlocks(source, name, out, error);
}

bool scenePackReadProjectBlocks(const char* path, ScenePackProjectBlocks* out, std::string* error) {
    struct stat status {};
    // On Linux fopen can open a directory for reading, and it blocks on a FIFO without a writer,
    // so both are turned away first. If stat itself fails, fopen decides.
    if (::stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        if (error) *error = "The program file \"" + std::string(path) + "\" is not a regular file.";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be opened.";
        return false;
    }
    if (fseeko(file.get(), 0, SEEK_END) != 0) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be read.";
        return false;
    }
    const off_t size = ftello(file.get());
    // ftello reports failure as -1, which must be caught before the cast to uint64_t. The seek
    // back matters because PackSource counts from offset 0.
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be read.";
        return false;
    }
    PackSource source(file.get(), uint64_t(size));
    return readProjectBlocks(source, path, out, error);
}
