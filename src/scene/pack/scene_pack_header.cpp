/*
 * Turns a scene pack, held in memory or in a file, into a record of its header and numbered
 * blocks, and refuses a damaged or oversized pack with one message. A byte source feeds a block
 * reader, which checks lengths, charges a shared memory budget and inflates sections; small
 * cursors then let the same field readers run over the file or over an inflated section. Blocks
 * carry no index, so they must be read in number order, and later ones use the object lists that
 * earlier ones filled. Per-object sections are parsed by jobs, each with its own reader and error
 * text, and are waited for before their block ends. The public functions at the end choose the
 * source and how much of the pack is read.
 */
#include "scene/pack/scene_pack_header.h"
#include "scene/pack/scene_pack_parse.h"

#include "foundation/maths/vec.h"
#include "foundation/packing/packed_section.h"
#include "foundation/streams/byte_reader.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "scene/bones/bone_section.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_load_jobs.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The same assumption carries each typed field: get() copies stored bytes straight into floats and
// integers without swapping them.
static_assert(std::endian::native == std::endian::little, "the header record is copied byte for byte");

namespace {

// Bytes of a pack, from memory or from an open file, with the count that remains always known.
class PackSource {
public:
    // The bytes are borrowed, not copied, so they must outlive the source. With a null pointer and
    // size 0 nothing remains, and read() accepts only n = 0, which touches neither memory nor
    // file.
    PackSource(const uint8_t* bytes, size_t size) : memory_(bytes), size_(uint64_t(size)) {}
    // The file must stand at its first byte, since pos_ starts at 0 and is counted here, not asked
    // from the stream. The source does not close it.
    PackSource(std::FILE* file, uint64_t size) : file_(file), size_(size) {}
    // No bytes, standing at `at`: the position a job's messages give for its section.
    explicit PackSource(uint64_t at) : size_(at), pos_(at) {}

    // Cannot wrap below zero: read() is what advances pos_, and it refuses a step larger than this
    // difference.
    uint64_t remaining() const { return size_ - pos_; }
    uint64_t position() const { return pos_; }

    // Callers check remaining() first; a short file read still counts as a failure.
    bool read(void* out, uint64_t n) {
        // A refused read leaves pos_ where it was, so the message that follows can still name the
        // offset at which the field began.
        if (n > remaining()) return false;
        if (memory_) {
            if (n) std::memcpy(out, memory_ + pos_, size_t(n));
        } else if (n && std::fread(out, 1, size_t(n), file_) != size_t(n)) {
            // The stream itself may have moved by then while pos_ has not. After this failure the
            // two disagree, and the parse has to end here.
            return false;
        }
        pos_ += n;
        return true;
    }

private:
    const uint8_t* memory_ = nullptr;
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t pos_ = 0;
};

// What one parse has asked for so far against its budget; shared by the readers of its jobs.
struct PackBudget {
    // The budget is a running total for one parse, not a peak: nothing here gives bytes back when
    // a buffer is freed. A pack that inflates ten sections of 1 MB one after another has used 10
    // MB.
    uint64_t limit = 0;
    std::atomic<uint64_t> used{0};
};

// The checked way to take bytes from a source. Its methods return false after storing a message,
// so a caller passes the refusal on with a plain return and stops reading. It refers to the source
// and the error string without owning them, and both must outlive it.
class BlockReader {
public:
    BlockReader(PackSource& source, const char* name, std::string* error)
        : source_(source), name_(name ? name : "the pack"), error_(error) {}

    // Returning false lets callers write "return reader.fail(...)". A later call replaces an
    // earlier message, and with a null error string the refusal is kept but its text is lost.
    bool fail(const std::string& what) {
        if (error_) *error_ = "The program file \"" + name_ + "\" " + what;
        return false;
    }
    // A message another reader made, whole.
    bool failWith(const std::string& message) {
        if (error_) *error_ = message;
        return false;
    }
    const std::string& name() const { return name_; }
    // Null means that nothing is counted: chargeAt() then accepts any size.
    PackBudget* budget() const { return budget_; }
    void setBudget(PackBudget* budget) { budget_ = budget; }
    // A summary parse drops each object's arrays once it is checked.
    bool summary() const { return summary_; }
    void setSummary(bool summary) { summary_ = summary; }

    // Counts `bytes` the parse is about to allocate for `what` against the budget; a pack past it is
    // refused before the allocation.
    bool charge(uint64_t bytes, const char* what) { return chargeAt(bytes, what, position()); }
    // fetch_add hands back the old total, so two jobs charging at once cannot both claim the same
    // free room. Relaxed order is enough because the counter guards no other data. With a limit of
    // 100 and 70 used, a charge of 40 is refused since 70 > 100 - 40; testing it this way round
    // avoids a sum that could overflow. A refused charge stays counted, which does no harm as the
    // parse ends with it.
    bool chargeAt(uint64_t bytes, const char* what, uint64_t at) {
        if (budget_ == nullptr) return true;
        const uint64_t before = budget_->used.fetch_add(bytes, std::memory_order_relaxed);
        if (bytes <= budget_->limit && before <= budget_->limit - bytes) return true;
        return fail("is refused: " + std::string(what) + " at offset " + std::to_string(at) + " needs " +
                    std::to_string(bytes) + " bytes more, past the memory budget of " +
                    std::to_string(budget_->limit) + " bytes for a pack (YUB_PACK_MEMORY_MB sets it).");
    }

    // Reads n bytes of `what`, refusing a pack that ends earlier.
    bool need(void* out, uint64_t n, const char* what) {
        // Tested here as well as in read(), because this is where the amount left can still be
        // reported and told apart from a failing file.
        if (n > source_.remaining())
            return fail("is truncated: " + std::string(what) + " needs " + std::to_string(n) + " bytes at offset " +
                        std::to_string(source_.position()) + ", " + std::to_string(source_.remaining()) +
                        " remain.");
        if (!source_.read(out, n)) return fail("cannot be read at offset " + std::to_string(source_.position()) + ".");
        return true;
    }

    // Put together from single bytes, lowest first: the bytes 2C 01 00 00 give 300. Each byte is
    // widened to unsigned before it is shifted, so a set top bit does not shift into a sign.
    bool int32(int32_t* out, const char* what) {
        uint8_t b[4];
        if (!need(b, 4, what)) return false;
        *out = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
        return true;
    }

    uint64_t remaining() const { return source_.remaining(); }
    uint64_t position() const { return source_.position(); }
    // Tells the loader how far through the pack the reader is.
    void progress() const {
        // Position plus remainder is the whole size of the source and stays the same for the whole
        // parse, so the fraction grows from 0 to 1.
        const uint64_t total = source_.position() + source_.remaining();
        if (scenePackLoadWatch != nullptr && total != 0)
            scenePackLoadWatch(float(double(source_.position()) / double(total)));
    }

    // A stored section {u32 stored size, u32 raw size, stored bytes}, inflated unless the pack keeps
    // its sections raw (then both sizes must be equal). Sizes are checked before anything is read.
    bool section(ByteReader* out, bool raw, const char* what) {
        PackedSection packed;
        // The && matters: sectionOffset_ is read only after storedSection() has set it, so
        // inflate() gets the offset of this section and not of the one before.
        return storedSection(&packed, raw, what) && inflate(packed, raw, sectionOffset_, what, out);
    }

    // The section as stored, for a job that inflates it: raw bytes, or the packed bytes behind the
    // zlib header the stored form leaves out. Its offset becomes sectionOffset().
    bool storedSection(PackedSection* out, bool raw, const char* what) {
        // Taken before the two size words, so messages point at the start of the section and not
        // at its payload.
        const uint64_t at = source_.position();
        int32_t sizes[2];
        if (!int32(&sizes[0], what) || !int32(&sizes[1], what)) return false;
        const uint32_t stored = uint32_t(sizes[0]), rawSize = uint32_t(sizes[1]);
        // Three cases: a raw section must state the same size twice (500 and 500 passes, 500 and
        // 600 does not); a packed section that is empty once unpacked must store nothing; other
        // packed sizes go to packedSectionSizesValid(). Nothing has been allocated for the section
        // yet.
        const bool valid = raw ? stored == rawSize && rawSize <= PACKED_SECTION_MAX_RAW
                               : rawSize == 0 ? stored == 0 : packedSectionSizesValid(stored, rawSize);
        if (!valid)
            return fail("is corrupt: " + std::string(what) + " has a section of sizes " + std::to_string(stored) + " and " +
                        std::to_string(rawSize) + " at offset " + std::to_string(at) + ".");
        if (stored > source_.remaining()) {
            // The dummy byte is not written: stored exceeds what remains, so need() refuses before
            // reading and only builds the truncation message. The other one-byte dummies below
            // work the same way, each passed together with a length already known to be too large.
            uint8_t dummy;
            return need(&dummy, stored, what);
        }
        out->storedSize = stored;
        out->rawSize = rawSize;
        // A packed section of 100 stored bytes gets a buffer of 118: two header bytes, the stream
        // at 2 to 101, and 16 zero bytes behind it. A raw section gets exactly its own size,
        // because inflate() later hands this buffer on as the section and takes the length from
        // it.
        const size_t head = raw ? 0 : 2;
        out->data.assign(size_t(stored) + (raw ? 0 : 2 + 16), 0);
        if (!raw) {
            // The two bytes that open a zlib stream. Read as one number, 0x78DA is 30938 = 31 x
            // 998, and zlib accepts a header only if it is a multiple of 31.
            out->data[0] = 0x78;
            out->data[1] = 0xDA;
        }
        // Set before the payload is read and kept until the next section, so that later errors
        // inside the inflated bytes can still name the place in the file.
        sectionOffset_ = at;
        return need(out->data.data() + head, stored, what);
    }

    // The raw bytes of a stored section into *out.
    bool inflate(PackedSection& packed, bool raw, uint64_t at, const char* what, ByteReader* out) {
        *out = ByteReader{};
        // Raw bytes are moved, not copied, and packed.data must not be used as the stored form
        // afterwards. They are not charged, since their size was already limited by what the pack
        // holds. A packed section with raw size 0 takes none of the branches and gives an empty
        // reader.
        if (raw) {
            out->data = std::move(packed.data);
        } else if (packed.rawSize && !charge(packed.rawSize, what)) {
            return false;
        } else if (packed.rawSize && !unpackSection(packed, out->data)) {
            return fail("is corrupt: " + std::string(what) + " has a section at offset " + std::to_string(at) +
                        " that does not unpack to " + std::to_string(packed.rawSize) + " bytes.");
        }
        // Taken from the buffer and not from the size word, so that SectionCursor's bounds match
        // the memory that is really there.
        out->size = int32_t(out->data.size());
        // Repeated here because a job's reader did not run storedSection() itself; without this
        // its messages would give offset 0.
        sectionOffset_ = at;
        return true;
    }
    uint64_t sectionOffset() const { return sectionOffset_; }

    // A stored length, then that many bytes; a negative length is corrupt, one above `limit` refused.
    bool lengthBlock(std::vector<uint8_t>* out, const char* what, int32_t limit) {
        // The order of the tests keeps a false length from causing a large allocation: sign, then
        // limit, then the bytes really left, and only then the resize. A length of 0 passes and
        // gives an empty block.
        int32_t n = 0;
        if (!int32(&n, what)) return false;
        if (n < 0) return fail("is corrupt: " + std::string(what) + " has the length " + std::to_string(n) + ".");
        if (n > limit)
            return fail("is refused: " + std::string(what) + " announces " + std::to_string(n) +
                        " bytes, more than the " + std::to_string(limit) + " allowed.");
        if (uint64_t(n) > source_.remaining())
            return fail("is truncated: " + std::string(what) + " needs " + std::to_string(n) + " bytes at offset " +
                        std::to_string(source_.position()) + ", " + std::to_string(source_.remaining()) +
                        " remain.");
        out->resize(size_t(n));
        return need(out->data(), uint64_t(n), what);
    }

    // A text of n stored bytes: up to its first NUL, or all n bytes when it has none.
    bool text(std::string* out, uint64_t n, const char* what) {
        // Checked before the buffer is made, so a short pack is refused without allocating the
        // full text size.
        if (n > source_.remaining()) {
            uint8_t dummy;
            return need(&dummy, n, what);
        }
        std::vector<uint8_t> bytes;
        bytes.resize(size_t(n));
        if (!need(bytes.data(), n, what)) return false;
        assignText(out, bytes);
        return true;
    }

    // The limit counts stored bytes, before the text is cut at its first NUL.
    bool lengthText(std::string* out, const char* what) {
        std::vector<uint8_t> bytes;
        if (!lengthBlock(&bytes, what, SCENE_SCRIPT_TEXT_LIMIT)) return false;
        assignText(out, bytes);
        return true;
    }

private:
    static void assignText(std::string* out, const std::vector<uint8_t>& bytes) {
        // An empty vector may give a null data pointer, which must not reach strnlen or assign.
        if (bytes.empty()) {
            out->clear();
            return;
        }
        const char* text = reinterpret_cast<const char*>(bytes.data());
        // strnlen stops at the end of the buffer, as stored texts need not hold a NUL. The bytes
        // "ab", 0, "cd" give "ab"; a text that fills its field is taken whole.
        out->assign(text, strnlen(text, bytes.size()));
    }

    PackSource& source_;
    std::string name_;
    std::string* error_;
    // Offset of the section read or inflated last, meant for messages only; no read depends on it.
    uint64_t sectionOffset_ = 0;
    PackBudget* budget_ = nullptr;
    bool summary_ = false;
};

// A mesh's vertex and face arrays, charged to the parse's budget first.
bool allocMesh(BlockReader& reader, const char* what, MeshObject* mesh, int32_t vertices, int32_t faces) {
    // The counts are widened before the multiplication so the product is not cut to 32 bits. A
    // negative count would turn into a huge one here, which is why callers pass both through
    // countWithin() first.
    if (!reader.charge(uint64_t(vertices) * sizeof(MeshVertex) + uint64_t(faces) * sizeof(MeshFace), what)) return false;
    meshAllocArrays(mesh, vertices, faces);
    return true;
}

// Variants 1 and 2 hold one text in a field of fixed size. Variant 3 adds the script values, 4
// gives the text a stored length instead of the fixed field, and 5 appends the remaining texts.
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
        // ok is tested in each loop condition, so the first failed read ends the whole chain and
        // its message is not replaced by a later one. In variant 5 the values lie between text 0
        // and the other texts, so the loops cannot be merged.
        bool ok = variant == 3 ? reader.text(&out->scriptTexts[0], 131072, what) : reader.lengthText(&out->scriptTexts[0], what);
        for (int32_t i = 0; ok && i < SCENE_SCRIPT_VALUE_COUNT; ++i) ok = reader.int32(&out->scriptValues[i], "the script values");
        for (int32_t i = 1; ok && variant == 5 && i < SCENE_SCRIPT_TEXT_COUNT; ++i) ok = reader.lengthText(&out->scriptTexts[i], what);
        return ok;
    }
    default:
        return reader.fail("is corrupt: it announces script texts of the unknown variant " + std::to_string(variant) + ".");
    }
}

// The header and blocks 1 to 3, for project load and for the whole-pack parser.
bool readHeadBlocks(PackSource& source, BlockReader& reader, ScenePackProjectBlocks* out,
                    std::vector<PackBlockSpan>* spans = nullptr) {
    *out = ScenePackProjectBlocks{};
    // The header goes into a byte buffer first, because the tag has to be checked before any of
    // its fields mean anything.
    uint8_t headerBytes[SCENE_PACK_HEADER_SIZE];
    // A file of another kind (or of zeros) is no pack, whatever its length; a pack cut inside its
    // header is truncated.
    const uint64_t have = std::min<uint64_t>(source.remaining(), SCENE_PACK_HEADER_SIZE);
    // The literal's closing NUL is not part of the stored tag.
    const size_t tagSize = sizeof(SCENE_PACK_TAG) - 1;
    if (!source.read(headerBytes, have)) return reader.fail("cannot be read at offset 0.");
    if (have < tagSize || std::memcmp(headerBytes, SCENE_PACK_TAG, tagSize) != 0)
        return reader.fail("is not a scene pack: it does not start with \"" + std::string(SCENE_PACK_TAG) + "\".");
    if (have < uint64_t(SCENE_PACK_HEADER_SIZE))
        return reader.fail("is truncated: the header needs " + std::to_string(SCENE_PACK_HEADER_SIZE) +
                           " bytes at offset 0, " + std::to_string(have) + " remain.");
    // The result needs no test: the function fails only for fewer bytes than a header, and the
    // buffer has exactly that size.
    scenePackParseHeader(headerBytes, sizeof(headerBytes), &out->header);
    const ScenePackHeader& header = out->header;
    // Runs one block if the header announces it. The flags passed in are mostly version numbers,
    // so any value but 0 counts as present, and the block's reader then judges whether it knows
    // the variant. A span is noted only after the block has been read to its end.
    auto block = [&](int32_t number, bool present, auto read) {
        const uint64_t at = reader.position();
        if (!present) return true;
        if (!read()) return false;
        if (spans) spans->push_back({number, at, reader.position() - at});
        return true;
    };
    // The && chain fixes the order. A block begins where the one before it ended, so running these
    // out of turn, or going on after a failure, would read one block's bytes as another's.
    return block(1, header.hasSceneText, [&] { return reader.text(&out->sceneText, SCENE_TEXT_SIZE, "the scene text"); }) &&
           block(2, header.hasImage,
                 [&] { return reader.lengthBlock(&out->image, "the project image", SCENE_IMAGE_LIMIT); }) &&
           block(3, header.scriptTextsVersion, [&] { return readScriptTexts(reader, header.scriptTextsVersion, out); });
}

// Stops after block 3, so a project can start without its scene being read. No budget is set, as
// these blocks are bounded by fixed field sizes and by limits.
bool readProjectBlocks(PackSource& source, const char* name, ScenePackProjectBlocks* out, std::string* error) {
    BlockReader reader(source, name, error);
    if (!readHeadBlocks(source, reader, out)) return false;
    return scenePackCheckProject(*out, name, error);
}

// Fields read straight from the pack.
struct PlainCursor {
    BlockReader& reader;
    const char* what;
    bool bytes(void* out, uint64_t n) { return reader.need(out, n, what); }
    uint64_t remaining() const { return reader.remaining(); }
};

// Fields read from a loaded section; running past its end refuses the pack.
struct SectionCursor {
    BlockReader& reader;
    ByteReader& section;
    const char* what;
    bool bytes(void* out, uint64_t n) {
        if (n > remaining())
            return reader.fail("is corrupt: " + std::string(what) + " needs " + std::to_string(n) + " bytes at byte " +
                               std::to_string(section.pos) + " of its section at offset " +
                               std::to_string(reader.sectionOffset()) + ", " + std::to_string(remaining()) + " remain.");
        // With n = 0 the section may be empty and its data pointer null, so the copy is skipped.
        if (n) std::memcpy(out, section.data.data() + section.pos, size_t(n));
        // The narrowing loses nothing: n is at most remaining(), which comes from a 32-bit size.
        section.pos += uint32_t(n);
        return true;
    }
    uint64_t remaining() const { return uint64_t(section.size) - section.pos; }
};

// n values of T, little-endian as the host (asserted above).
template <class Cursor, class T>
bool get(Cursor& c, T* out, uint64_t n = 1) {
    // n counts values, not bytes: get(c, base, 6) on floats takes 24 bytes. When it fails the
    // target is left as it was.
    return c.bytes(out, sizeof(T) * n);
}

std::string blockAt(const char* what, uint64_t offset) {
    return std::string(what) + " at offset " + std::to_string(offset);
}

// The offset is the reader's present place in the file. When a section is being parsed on the
// reading thread, that place is already behind the section, not at the faulty field; in a job it
// is the start of the section.
bool unknownVariant(BlockReader& reader, const char* what, int32_t variant) {
    return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has the unknown variant " +
                       std::to_string(variant) + ".");
}

// A count outside 0..limit refuses the pack (nothing is clamped).
bool countWithin(BlockReader& reader, const char* what, const char* counted, int64_t n, int64_t limit) {
    // 64-bit parameters let int32 counts and larger limits be compared without narrowing. Both 0
    // and the limit itself are accepted.
    if (n >= 0 && n <= limit) return true;
    return reader.fail("is refused: " + blockAt(what, reader.position()) + " holds " + std::to_string(n) + " " + counted +
                       ", not 0 to " + std::to_string(limit) + ".");
}

// The table has 8192 bytes in either variant. Variant 1 stores the first 2048 and the rest stay 0,
// so users of the table need not know the variant.
bool readFlagTable(BlockReader& reader, uint8_t variant, std::vector<uint8_t>* out) {
    const char* what = "block 4 (world-object flag table)";
    if (variant != 1 && variant != 2) return unknownVariant(reader, what, variant);
    out->assign(8192, 0);
    PlainCursor c{reader, what};
    return c.bytes(out->data(), variant == 1 ? 2048 : 8192);
}

bool readLinks(BlockReader& reader, uint8_t variant, std::vector<PackObjectLink>* out) {
    const char* what = "block 5 (object links)";
    if (variant != 1 && variant != 2) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    int32_t count = 0;
    if (!get(c, &count) || !countWithin(reader, what, "records", count, SCENE_PACK_MAX_LINK_RECORDS)) return false;
    out->resize(size_t(count));
    for (PackObjectLink& link : *out) {
        int32_t owner = 0, n = 0;
        if (!get(c, &owner)) return false;
        // Only the low 16 bits name the owner; the upper half of the stored word is dropped.
        link.owner = owner & 0xffff;
        if (variant == 2) {
            // Variant 2 splits the count word into a 16-bit count and a kind. This count is
            // signed, so a stored 0xFFFF becomes -1 and is refused below, whereas variant 1 masks
            // its word and would see 65535.
            int16_t n16 = 0, kind = 0;
            if (!get(c, &n16) || !get(c, &kind)) return false;
            n = n16;
            link.kind = kind;
        } else {
            if (!get(c, &n)) return false;
            n &= 0xffff;
        }
        if (!countWithin(reader, what, "links in a record", n, SCENE_PACK_MAX_LINKS)) return false;
        // 4n target bytes are stored; the first 2n hold the int16 targets.
        std::vector<int16_t> stored(size_t(n) * 2);
        if (!get(c, stored.data(), stored.size())) return false;
        link.targets.assign(stored.begin(), stored.begin() + n);
        // Three floats per target. Variant 1 stores none and leaves them 0, so targets and points
        // match in length in both variants.
        link.points.assign(size_t(n) * 3, 0.0f);
        if (variant == 2 && !get(c, link.points.data(), link.points.size())) return false;
    }
    return true;
}

// One row of animation keys: the base placement, then per key the stored floats expanded to the
// row's width (absent floats 0, an identity orientation where none is stored, int32 key values
// converted).
template <class Cursor>
bool readAnimationRow(Cursor& c, uint64_t keys, int variant, bool added, PackAnimation::Row* row) {
    // The base placement comes before the keys and is present in each variant, even for a row that
    // will hold a single key.
    if (!get(c, row->base, 6)) return false;
    // Only added rows store an orientation, from variant 3 on. The key value arrives at variant 4
    // for world rows and at variant 5 for added rows, hence the two different tests.
    const bool orientation = added && variant >= 3;
    const bool keyValue = added ? variant >= 5 : variant >= 4;
    // Stored and kept widths differ. A variant 1 world row stores 6 floats per key (24 bytes) and
    // keeps 7; a variant 5 added row stores 6 + 4 + 1 = 11 and keeps 11.
    const uint64_t storedFloats = 6 + (orientation ? 4 : 0) + (keyValue ? 1 : 0);
    const uint64_t width = added ? 11 : 7;
    // Checked before the assign below, so that a large key count with few bytes behind it does not
    // cost memory.
    if (keys * storedFloats * 4 > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, keys * storedFloats * 4);
    }
    row->keys.assign(size_t(keys * width), 0.0f);
    for (uint64_t k = 0; k < keys; ++k) {
        float* key = row->keys.data() + k * width;
        if (!get(c, key, 6)) return false;
        if (added) {
            if (orientation) {
                if (!get(c, key + 6, 4)) return false;
            } else {
                // Floats 6 to 8 are already 0 from the assign, so this one value completes the
                // identity orientation 0, 0, 0, 1.
                key[9] = 1.0f;
            }
        }
        // The key value is the last float of the row's width: index 6 in a world row, index 10 in
        // an added row. It stays 0 where the variant stores none.
        float* value = key + width - 1;
        if (keyValue) {
            // Variants before 6 store this value as an integer. Copying those bits into the float
            // would turn 1 into a tiny fraction, so it is converted.
            if (variant >= 6) {
                if (!get(c, value)) return false;
            } else {
                int32_t v = 0;
                if (!get(c, &v)) return false;
                *value = float(v);
            }
        }
    }
    return true;
}

template <class Cursor>
bool readAnimationContent(Cursor& c, BlockReader& reader, const char* what, int variant, PackAnimation* a) {
    // The layout is the same in the plain and the sectioned variants. The cursor decides where the
    // bytes come from, and reader is needed only for messages.
    int32_t head[5];
    if (!get(c, head, 5)) return false;
    a->hasAnimation = head[0];
    a->currentKey = head[1];
    a->loopCount = head[2];
    a->keyCount = head[3];
    a->playSpeed = head[4];
    if (!countWithin(reader, what, "as its last key", a->keyCount, SCENE_PACK_MAX_LAST_KEY)) return false;
    // Variant 8 stores 8192 flag bytes, the others 2048. The vector has exactly the stored size,
    // so its users must look at its length.
    a->cutFlags.assign(variant == 8 ? 8192 : 2048, 0);
    if (!c.bytes(a->cutFlags.data(), a->cutFlags.size())) return false;
    char tag[4];
    // Variants up to 6 frame the content with 4-byte tags, here and at the end. Their value is not
    // looked at, but they must be consumed or the counts would be read from the wrong place.
    if (variant <= 6 && !c.bytes(tag, 4)) return false;
    int32_t counts[2];
    if (!get(c, counts, 2) || !countWithin(reader, what, "world rows", counts[0], SCENE_PACK_MAX_OBJECTS) ||
        !countWithin(reader, what, "added rows", counts[1], SCENE_PACK_MAX_OBJECTS))
        return false;
    // The stored number is the index of the last key, not a count: a value of 0 still means one
    // key, and 99 means 100.
    const uint64_t keys = uint64_t(a->keyCount) + 1;
    if (variant >= 2) {
        // The ten settings are stored out of order: elements 1 to 9 come first, then element 0.
        if (!get(c, a->settings + 1, 9) || !get(c, a->settings)) return false;
        // Ten values of 4 bytes per key. Variant 1 has neither settings nor camera keys and leaves
        // them at their defaults.
        if (keys * 40 > c.remaining()) {
            uint8_t dummy;
            return c.bytes(&dummy, keys * 40);
        }
        a->cameraKeys.resize(size_t(keys * 10));
        if (!get(c, a->cameraKeys.data(), a->cameraKeys.size())) return false;
    }
    // Each row needs at least its 24 base bytes: a count the bytes cannot hold is refused before
    // the rows are made.
    if (uint64_t(counts[0]) * 24 + uint64_t(counts[1]) * 24 > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, uint64_t(counts[0] + counts[1]) * 24);
    }
    a->world.resize(size_t(counts[0]));
    // All world rows come before the first added row, and both kinds share one key count.
    for (PackAnimation::Row& row : a->world)
        if (!readAnimationRow(c, keys, variant, false, &row)) return false;
    a->added.resize(size_t(counts[1]));
    for (PackAnimation::Row& row : a->added)
        if (!readAnimationRow(c, keys, variant, true, &row)) return false;
    // The closing tag has to be taken as well, or the next block would start four bytes early.
    if (variant <= 6 && !c.bytes(tag, 4)) return false;
    return true;
}

bool readAnimation(BlockReader& reader, uint8_t variant, bool rawSections, PackAnimation* out) {
    const char* what = "block 6 (animation)";
    if (variant < 1 || variant > 8) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    char tag[4];
    // These four bytes lie in the file ahead of the content in every variant, also in 7 and 8,
    // where the rest is one section.
    if (!c.bytes(tag, 4)) return false;
    if (variant <= 6) return readAnimationContent(c, reader, what, variant, out);
    ByteReader section;
    if (!reader.section(&section, rawSections, what)) return false;
    SectionCursor sc{reader, section, what};
    return readAnimationContent(sc, reader, what, variant, out);
}

bool readSettings(BlockReader& reader, int16_t variant, PackSettings* s) {
    const char* what = "block 7 (settings)";
    if (variant < 1 || variant > 4) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    // Variant 4 differs from 3 by this flag alone; its bytes are laid out in the same way.
    s->plantsFlag = variant == 4;
    int32_t first[5];
    if (!get(c, first, 5)) return false;
    s->modelSettingA = first[0];
    s->modelSettingB = first[1];
    s->highQualityMode = first[2];
    s->storedSettingA = first[3];
    s->modelSettingC = first[4];
    uint8_t tags[4];
    int32_t values[4];
    // Each of the four values is preceded by a tag byte. The value is stored even when the tag
    // says it does not count, so all 20 bytes are read first and judged afterwards.
    for (int i = 0; i < 4; ++i)
        if (!get(c, &tags[i]) || !get(c, &values[i])) return false;
    // The first three values count unless their tag is 0xFF, but the fourth counts only when its
    // tag is exactly 1. A tag of 0 therefore enables the camera values and disables the last one.
    s->hasCameraX = tags[0] != 0xFF;
    s->hasCameraY = tags[1] != 0xFF;
    s->hasCameraZoom = tags[2] != 0xFF;
    s->hasStoredSettingB = tags[3] == 1;
    if (s->hasCameraX) s->cameraX = values[0];
    if (s->hasCameraY) s->cameraY = values[1];
    if (s->hasCameraZoom) {
        // The zoom is a float kept in an integer slot, so its bits are copied and not converted. A
        // zoom below 1, such as 0.5 or a plain 0, is replaced by 5.
        std::memcpy(&s->cameraZoom, &values[2], 4);
        if (s->cameraZoom < 1.0f) s->cameraZoom = 5.0f;
    }
    if (s->hasStoredSettingB) s->storedSettingB = values[3];
    if (!get(c, &s->scriptSetting) || !get(c, s->modelSettingALevels, 4) || !get(c, s->scriptSettingLevels, 4))
        return false;
    // Variant 1 stores the two groups of levels too, and they have just been read to keep the
    // position right, but the single settings replace them. A negative script setting leaves its
    // stored levels alone; 300 gives 300 & 0xff = 44 in all four.
    if (variant == 1) {
        for (float& level : s->modelSettingALevels) level = float(s->modelSettingA);
        if (s->scriptSetting >= 0)
            for (uint8_t& level : s->scriptSettingLevels) level = uint8_t(s->scriptSetting & 0xff);
        return true;
    }
    if (!get(c, s->visibilityLevels, 4) || !get(c, &s->sceneId)) return false;
    // The flag tells users that the two target codes come from the pack and are not defaults.
    if (variant >= 3) {
        s->hasTargetCodes = true;
        if (!get(c, &s->targetCodeA) || !get(c, &s->targetCodeB)) return false;
    }
    return true;
}

bool readSun(BlockReader& reader, uint8_t variant, PackSunAndSky* s) {
    const char* what = "block 8 (sun and sky)";
    if (variant < 1 || variant > 3) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    if (!get(c, s->sceneColour, 4)) return false;
    if (variant >= 2) {
        // Variant 1 knows one scene colour. It is copied into the second, so users can read both
        // without asking for the variant.
        if (!get(c, s->sceneColour2, 4)) return false;
    } else {
        std::memcpy(s->sceneColour2, s->sceneColour, sizeof(s->sceneColour));
    }
    if (!get(c, s->dayLightColour, 3) || !get(c, &s->sunSpare) || !get(c, s->sunSpareGroup, 4) ||
        !get(c, s->sunDirection, 3))
        return false;
    s->hasMultiVector = variant == 3;
    // For variants 1 and 2 this is true without another read; only variant 3 has three more
    // floats.
    return variant != 3 || get(c, s->multiVector, 3);
}

bool readVegetation(BlockReader& reader, uint8_t variant, bool rawSections, std::vector<PackPlant>* out) {
    const char* what = "block 9 (vegetation)";
    if (variant < 1 || variant > 3) return unknownVariant(reader, what, variant);
    ByteReader section;
    if (!reader.section(&section, rawSections, what)) return false;
    SectionCursor c{reader, section, what};
    int32_t count = 0;
    if (!get(c, &count) || !countWithin(reader, what, "plants", count, SCENE_PACK_MAX_PLANTS)) return false;
    // Sums of the fields read below: 4 + 36 for kind and parameters, 20 + 20 for the two blocks
    // and 12 for the position make 92. Variant 2 adds the 4-byte build value for 96, and variant 3
    // another 4 + 28 for 128. A changed field needs a changed sum.
    const uint64_t recordBytes = variant == 1 ? 92 : variant == 2 ? 96 : 128;
    if (uint64_t(count) * recordBytes > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, uint64_t(count) * recordBytes);
    }
    out->resize(size_t(count));
    for (PackPlant& p : *out) {
        if (!get(c, &p.kind) || !get(c, p.parameters, 9)) return false;
        // The kind doubles as parameter 10 in variants 1 and 2. Variant 3 stores a value of its
        // own and overwrites it.
        p.parameter10 = p.kind;
        // The range test comes first because converting a float outside int32 is undefined in C++.
        // 7.9 becomes 7, -7.9 becomes -7, and 3e9 becomes 0; a NaN fails both comparisons and
        // becomes 0 as well.
        if (variant == 3) {
            float value = 0;
            if (!get(c, &value) || !get(c, p.parameters11to17, 7)) return false;
            // Truncated toward zero; a value no int32 holds becomes 0 rather than undefined.
            p.parameter10 = value > -2147483648.0f && value < 2147483648.0f ? int32_t(value) : 0;
        }
        if (!get(c, p.blockA, 5) || !get(c, p.blockB, 5) || !get(c, p.position, 3)) return false;
        if (variant >= 2 && !get(c, &p.buildValue)) return false;
    }
    return true;
}

// Reads a u24 (the packed face words).
template <class Cursor>
bool getU24(Cursor& c, uint32_t* out) {
    uint8_t b[3];
    if (!c.bytes(b, 3)) return false;
    *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16;
    return true;
}

// A face's three vertex indices: u16 in the packed forms of pack modes up to 3, else i32.
template <class Cursor>
bool getFaceIndices(Cursor& c, bool small, int32_t idx[3]) {
    if (!small) return get(c, idx, 3);
    // Unsigned, so a stored 0xFFFF becomes index 65535 and not -1.
    uint16_t narrow[3];
    if (!get(c, narrow, 3)) return false;
    for (int k = 0; k < 3; ++k) idx[k] = narrow[k];
    return true;
}

// Multiplying a 16-bit value by this maps 0 to 0 and 65535 to about 1.
inline constexpr float QUANT_STEP = 1.5259022e-05f;  // the float nearest 1/65535

// Light-map numbers of geometry version 1 are 5 lower than today's.
int32_t renumberLightmap(int32_t value, int32_t geometryVersion) {
    // 0 is left alone in version 1 too, while 3 becomes 8.
    return geometryVersion == 1 && value != 0 ? value + 5 : value;
}

// One precalculated object. `packMode` 0 is the plain layout.
template <class Cursor>
bool readGeometryObject(Cursor& c, BlockReader& reader, const char* what, int packMode, int32_t geometryVersion,
                        MeshObject* mesh) {
    // Counts are two int32 in modes 0 and 4 and two u16 in modes 1 to 3, which limits an object of
    // those modes to 65535 vertices and as many faces.
    int32_t counts[2] = {};
    if (packMode == 0 || packMode == 4) {
        if (!get(c, counts, 2)) return false;
    } else {
        uint16_t small[2];
        if (!get(c, small, 2)) return false;
        counts[0] = small[0];
        counts[1] = small[1];
    }
    if (!countWithin(reader, what, "vertices", counts[0], SCENE_PACK_MAX_ELEMENTS) ||
        !countWithin(reader, what, "faces", counts[1], SCENE_PACK_MAX_ELEMENTS))
        return false;
    float placement[6];
    if (!get(c, placement, 6)) return false;
    // Modes other than 0 store positions as 16-bit fractions of a box: three minima, then three
    // maxima. Mode 0 has no box in the file.
    float bounds[6] = {};
    if (packMode != 0 && !get(c, bounds, 6)) return false;
    // Position, uv and chart per vertex: 12 + 8 + 8 = 28 in mode 0, 6 + 8 + 4 = 18 in mode 1, and
    // 6 + 8 + 8 = 22 in the others.
    const uint64_t vertexBytes = packMode == 0 ? 28 : packMode == 1 ? 18 : 22;
    // Mode 0 has 12 index bytes, 4 texture, 8 light-map, 2 face bytes, 2 skipped and 4 tag: 32.
    // Mode 1 has 8 + 8 + 2 + 1 = 19, and mode 2 has a wider tag: 20. Modes 3 and 4 have three
    // packed words of 3 bytes behind their indices: 6 + 9 = 15 and 12 + 9 = 21.
    const uint64_t faceBytes = packMode == 0 ? 32 : packMode == 1 ? 19 : packMode == 2 ? 20 : packMode == 3 ? 15 : 21;
    const uint64_t need = uint64_t(counts[0]) * vertexBytes + uint64_t(counts[1]) * faceBytes;
    if (need > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, need);
    }
    // Comes after the byte check, so counts that the data cannot back allocate nothing.
    if (!allocMesh(reader, what, mesh, counts[0], counts[1])) return false;
    vec3Set(mesh->position, placement[0], placement[1], placement[2]);
    vec3Set(mesh->rotation, placement[3], placement[4], placement[5]);
    for (int32_t i = 0; i < counts[0]; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (packMode == 0) {
            if (!get(c, &v.position.x, 3)) return false;
        } else {
            uint16_t q[3];
            if (!get(c, q, 3)) return false;
            float* p = &v.position.x;
            // For an axis from -10 to 10, q = 0 gives -10, q = 65535 gives about 10 and q = 32768
            // lands close to 0.
            for (int axis = 0; axis < 3; ++axis)
                p[axis] = (bounds[3 + axis] - bounds[axis]) * float(q[axis]) * QUANT_STEP + bounds[axis];
        }
        if (!get(c, &v.uv.x, 2)) return false;
        float chart[2];
        if (packMode == 1) {
            uint16_t q[2];
            if (!get(c, q, 2)) return false;
            chart[0] = float(q[0]) * QUANT_STEP;
            chart[1] = float(q[1]) * QUANT_STEP;
        } else if (!get(c, chart, 2)) {
            return false;
        }
        // The two chart floats are stored bit for bit in the blendIndices field. Code that uses a
        // geometry vertex has to read that field as two floats and not as indices.
        std::memcpy(v.blendIndices, chart, sizeof(chart));
    }
    MeshFace* faces = mesh->faces;
    const int32_t nf = counts[1];
    if (packMode >= 3) {
        // Column-wise: all indices, then the face words, then both light-map columns.
        for (int32_t f = 0; f < nf; ++f) {
            int32_t idx[3];
            if (packMode == 4) {
                if (!get(c, idx, 3)) return false;
            } else {
                uint16_t small[3];
                if (!get(c, small, 3)) return false;
                for (int k = 0; k < 3; ++k) idx[k] = small[k];
            }
            faceSetVertexIndices(faces[f], idx[0], idx[1], idx[2]);
        }
        for (int32_t f = 0; f < nf; ++f) {
            // Bits 0 to 10 are the texture, 11 to 13 the tag, 14 and 15 the first face byte, 16 to
            // 19 the second; the top four bits are ignored. The word 0x35005 gives texture 5, tag
            // 2, face byte 1 and second face byte 3.
            uint32_t word;
            if (!getU24(c, &word)) return false;
            faces[f].texture = int16_t(word & 0x7ff);
            faces[f].tag = int32_t(word >> 11 & 7);
            faces[f].faceByte = uint8_t(word >> 14 & 3);
            faces[f].faceByte2 = uint8_t(word >> 16 & 0xf);
        }
        for (int32_t f = 0; f < nf; ++f) {
            uint32_t lm;
            if (!getU24(c, &lm)) return false;
            // Unlike in the row-wise modes below, the 24-bit numbers are taken as stored, whatever
            // the geometry version.
            faces[f].origin0 = int32_t(lm);
        }
        for (int32_t f = 0; f < nf; ++f) {
            uint32_t lm;
            if (!getU24(c, &lm)) return false;
            faces[f].origin1 = int32_t(lm);
        }
    } else {
        for (int32_t f = 0; f < nf; ++f) {
            MeshFace& face = faces[f];
            int32_t idx[3], lm[2];
            if (packMode == 0) {
                int32_t texture;
                if (!get(c, idx, 3) || !get(c, &texture) || !get(c, lm, 2)) return false;
                // The texture is stored in 32 bits here but kept in 16, so only the low half
                // survives.
                face.texture = int16_t(texture);
            } else {
                uint16_t small[4];
                if (!get(c, small, 4) || !get(c, lm, 2)) return false;
                for (int k = 0; k < 3; ++k) idx[k] = small[k];
                face.texture = int16_t(small[3]);
            }
            faceSetVertexIndices(face, idx[0], idx[1], idx[2]);
            // Both numbers pass through the renumbering, so the rest of the program sees one
            // numbering for all geometry versions.
            face.origin0 = renumberLightmap(lm[0], geometryVersion);
            face.origin1 = renumberLightmap(lm[1], geometryVersion);
            if (!get(c, &face.faceByte) || !get(c, &face.faceByte2)) return false;
            if (packMode == 0) {
                // Two bytes ahead of the tag carry nothing that is kept, but they belong to the
                // 32-byte record and must be stepped over.
                uint8_t unused[2];
                if (!get(c, unused, 2) || !get(c, &face.tag)) return false;
            } else if (packMode == 1) {
                uint8_t tag;
                if (!get(c, &tag)) return false;
                face.tag = tag;
            } else {
                uint16_t tag;
                if (!get(c, &tag)) return false;
                face.tag = tag;
            }
        }
    }
    for (int32_t f = 0; f < nf; ++f) {
        MeshFace& face = faces[f];
        face.mark = 0;
        // One unsigned comparison catches both ends: an index of -1 turns into 4294967295 and
        // fails like one that is too large. An object without vertices can therefore have no
        // faces.
        if (uint32_t(face.v0) >= uint32_t(counts[0]) || uint32_t(face.v1) >= uint32_t(counts[0]) ||
            uint32_t(face.v2) >= uint32_t(counts[0]))
            return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has face " + std::to_string(f) +
                               " with a vertex index outside the object's " + std::to_string(counts[0]) + " vertices.");
    }
    // Placed after the index check on purpose: relinking relies on the faces naming existing
    // vertices.
    meshRelinkFaceVertices(mesh);
    return true;
}

bool readGeometry(BlockReader& reader, const ScenePackHeader& h, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 10 (precalculated geometry)";
    if (h.geometryVersion < 1 || h.geometryVersion > 3) return unknownVariant(reader, what, h.geometryVersion);
    const int packMode = h.packMode;
    if (packMode > 4) return unknownVariant(reader, what, packMode);
    // The world-object variant in the header decides the layout of this block too: value 3 means
    // one section per object.
    const bool perObject = h.worldRecords == 3;
    auto readObject = [&](auto& cursor, bool keep) {
        // Owned from the first moment, so a refusal in the middle of the object frees the mesh.
        // With keep false it is freed once it has been read, though its arrays remain counted in
        // the budget.
        std::unique_ptr<MeshObject, PackMeshDeleter> mesh(meshObjectInit(new MeshObject));
        if (!readGeometryObject(cursor, reader, what, packMode, h.geometryVersion, mesh.get())) return false;
        if (keep) out->geometry.push_back(std::move(mesh));
        return true;
    };
    int32_t count = 0;
    // The objects are parsed completely even though none is kept, because their sizes are known
    // only from their own counts, and the next block begins behind the last of them.
    if (packMode == 0 && h.filterMode == 0) {
        // The old raw form: read and discarded, the tables stay empty.
        PlainCursor c{reader, what};
        if (!get(c, &count) || !countWithin(reader, what, "objects", count, SCENE_PACK_MAX_OBJECTS)) return false;
        for (int32_t i = 0; i < count; ++i)
            if (!readObject(c, false)) return false;
    } else if (perObject) {
        PlainCursor c{reader, what};
        // The count stands in the file itself in this layout. Inside a shared section it is an
        // int32 for pack mode 0 and a u16 for the others.
        if (!get(c, &count) || !countWithin(reader, what, "objects", count, SCENE_PACK_MAX_OBJECTS)) return false;
        for (int32_t i = 0; i < count; ++i) {
            ByteReader section;
            if (!reader.section(&section, rawSections, what)) return false;
            SectionCursor sc{reader, section, what};
            // Each object has its own section, so one that reads too far fails at its own end and
            // cannot eat into the next.
            if (!readObject(sc, true)) return false;
        }
    } else {
        ByteReader section;
        if (!reader.section(&section, rawSections, what)) return false;
        SectionCursor sc{reader, section, what};
        if (packMode == 0) {
            if (!get(sc, &count)) return false;
        } else {
            uint16_t small = 0;
            if (!get(sc, &small)) return false;
            count = small;
        }
        if (!countWithin(reader, what, "objects", count, SCENE_PACK_MAX_OBJECTS)) return false;
        for (int32_t i = 0; i < count; ++i)
            if (!readObject(sc, true)) return false;
    }
    // Kept apart from the vector's size: for the discarded raw form the count is stored while the
    // vector stays empty.
    out->geometryCount = count;
    return true;
}

// A packed blob: u32 length L, then L bytes of the own encoder's stream over the filtered bytes. The
// block fixes the raw size and the filter.
bool readBlob(BlockReader& reader, const char* what, uint32_t filter, uint64_t rawSize, std::vector<uint8_t>* out) {
    PlainCursor c{reader, what};
    // Messages and the budget refusal name the start of the blob, not the place reached after its
    // bytes were read.
    const uint64_t at = reader.position();
    uint32_t stored = 0;
    if (!get(c, &stored)) return false;
    // The upper limit is tested first, and || stops there, so the cast to 32 bits runs only on a
    // size that fits.
    if (rawSize > PACKED_SECTION_MAX_RAW || !packedSectionSizesValid(stored, uint32_t(rawSize)))
        return reader.fail("is corrupt: " + blockAt(what, at) + " has a packed blob of " + std::to_string(stored) +
                           " bytes that cannot give " + std::to_string(rawSize) + " bytes.");
    PackedSection packed;
    packed.filter = filter;
    packed.storedSize = stored;
    packed.rawSize = uint32_t(rawSize);
    if (stored > reader.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, stored);
    }
    // Sixteen spare zero bytes follow the stream, as in storedSection(), but no zlib header goes
    // in front, since this data goes to unpackFiltered().
    packed.data.resize(size_t(stored) + 16);
    if (!c.bytes(packed.data.data(), stored)) return false;
    // The stored bytes are in memory by now; what is charged is the unpacked size, just before
    // unpackFiltered() makes that buffer.
    if (!reader.chargeAt(rawSize, what, at)) return false;
    if (!unpackFiltered(packed, *out))
        return reader.fail("is corrupt: " + blockAt(what, at) + " has a packed blob that does not unpack to " +
                           std::to_string(rawSize) + " bytes.");
    return true;
}

bool readLightmaps(BlockReader& reader, const ScenePackHeader& h, ScenePackRecord* out) {
    const char* what = "block 11 (light maps)";
    const int32_t variant = h.lightmapsVersion;
    if (variant != 1 && variant != 2 && variant != 3 && variant != 5) return unknownVariant(reader, what, variant);
    // The cell forms belong to the precalculated geometry: without it nothing is stored for them.
    if ((variant == 3 || variant == 5) && h.geometryVersion == 0) return true;
    PlainCursor c{reader, what};
    // One edge length serves all maps of the block. The single maps scale it down by their size
    // code.
    int32_t edge = 0, count = 0;
    if (!get(c, &edge) || !get(c, &count)) return false;
    if (edge < SCENE_PACK_MIN_LIGHTMAP_EDGE || edge > SCENE_PACK_MAX_LIGHTMAP_EDGE)
        return reader.fail("is refused: " + blockAt(what, reader.position()) + " has the light-map edge " +
                           std::to_string(edge) + ", not " + std::to_string(SCENE_PACK_MIN_LIGHTMAP_EDGE) + " to " +
                           std::to_string(SCENE_PACK_MAX_LIGHTMAP_EDGE) + ".");
    if (!countWithin(reader, what, "light maps", count, INT32_MAX)) return false;
    out->lightmapEdge = edge;
    // Tells a block that holds no maps from a pack that has no such block: in the second case this
    // line is not reached.
    out->lightmapsCleared = count == 0;
    // Three bytes per texel in variant 5, and in variant 3 when the header asks for it; four bytes
    // otherwise.
    const bool rgb = variant == 5 || (variant == 3 && h.lightmapsRgb == 1);
    // The filter is not stored with a blob and has to be worked out from the header. Apart from
    // modes 0 and 1 the stride equals the bytes per texel, so rgb must be settled first.
    const uint32_t filter = h.filterMode == 0   ? PACK_FILTER_NONE
                            : h.filterMode == 1 ? PACK_FILTER_STRIDE1
                            : rgb               ? PACK_FILTER_STRIDE3
                                                : PACK_FILTER_STRIDE4;
    // Every map takes at least 4 stored bytes: a count the bytes cannot hold is refused up front.
    if (uint64_t(count) * 4 > reader.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, uint64_t(count) * 4);
    }
    out->lightmaps.resize(size_t(count));
    for (PackLightmap& map : out->lightmaps) {
        // Variants 1 and 2 store no code, and 4 means the full edge.
        map.sizeCode = 4;
        if (variant >= 3) {
            if (!get(c, &map.sizeCode)) return false;
            if (map.sizeCode != 1 && map.sizeCode != 2 && map.sizeCode != 4)
                return reader.fail("is refused: " + blockAt(what, reader.position()) + " has the light-map code " +
                                   std::to_string(map.sizeCode) + ", not 1, 2 or 4.");
        }
        map.rgb = rgb;
        // With an edge of 1024, code 1 gives a side of 256, code 2 gives 512 and code 4 gives
        // 1024. An RGB map of code 1 then takes 256 x 256 x 3 = 196608 bytes.
        const uint64_t side = uint64_t(map.sizeCode) * uint64_t(edge) / 4;
        const uint64_t bytes = side * side * (rgb ? 3 : 4);
        // Variants 2 and 3 pack each map as a blob; variants 1 and 5 store the texels as they are,
        // so the pack must hold their full size.
        if (variant == 2 || variant == 3) {
            if (!readBlob(reader, what, filter, bytes, &map.texels)) return false;
        } else {
            if (bytes > reader.remaining()) {
                uint8_t dummy;
                return c.bytes(&dummy, bytes);
            }
            map.texels.resize(size_t(bytes));
            if (!c.bytes(map.texels.data(), bytes)) return false;
        }
    }
    return true;
}

// Quantised coordinates back to positions: (max - min) * q * k + min per axis.
void dequantise(const float bounds[6], const uint16_t q[3], Vec3* out) {
    // bounds holds the three minima first and then the three maxima. Writing through p relies on
    // x, y and z lying next to each other in Vec3.
    float* p = &out->x;
    for (int axis = 0; axis < 3; ++axis) p[axis] = (bounds[3 + axis] - bounds[axis]) * float(q[axis]) * QUANT_STEP + bounds[axis];
}

// Callers run this after the last face is read and before meshRelinkFaceVertices(). The casts to
// unsigned let one comparison refuse negative indices too.
bool checkFaceIndices(BlockReader& reader, const char* what, const MeshObject& mesh) {
    const uint32_t n = uint32_t(mesh.vertexCount);
    for (int32_t f = 0; f < mesh.faceCount; ++f) {
        const MeshFace& face = mesh.faces[f];
        if (uint32_t(face.v0) >= n || uint32_t(face.v1) >= n || uint32_t(face.v2) >= n)
            return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has face " + std::to_string(f) +
                               " with a vertex index outside the object's " + std::to_string(n) + " vertices.");
    }
    return true;
}

// Vertex and face counts, checked against the capacity and against the bytes that hold them.
template <class Cursor>
bool readCounts(Cursor& c, BlockReader& reader, const char* what, bool wide, uint64_t vertexBytes, uint64_t faceBytes,
                int32_t counts[2]) {
    if (wide) {
        if (!get(c, counts, 2)) return false;
    } else {
        uint16_t small[2];
        if (!get(c, small, 2)) return false;
        counts[0] = small[0];
        counts[1] = small[1];
    }
    if (!countWithin(reader, what, "vertices", counts[0], SCENE_PACK_MAX_ELEMENTS) ||
        !countWithin(reader, what, "faces", counts[1], SCENE_PACK_MAX_ELEMENTS))
        return false;
    // A caller that passes 0 for both sizes gets a need of 0 and passes here. It then has to
    // compare the bytes itself before it allocates, as the object readers do once the fields
    // between counts and arrays are known.
    const uint64_t need = uint64_t(counts[0]) * vertexBytes + uint64_t(counts[1]) * faceBytes;
    if (need > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, need);
    }
    return true;
}

// One world-object record: form 2 PACK, 1 plain sectioned, 0 the raw form of save flag 0x20.
template <class Cursor>
bool readWorldObject(Cursor& c, BlockReader& reader, const ScenePackHeader& h, int form, PackWorldObject* o) {
    const char* what = "block 12 (world objects)";
    const bool pack = form == 2;
    o->mesh.reset(meshObjectInit(new MeshObject));
    MeshObject* mesh = o->mesh.get();
    // The PACK form fills 64 bytes and leaves the zeros behind them as the terminator. The other
    // forms store 128, so the last byte of the field is forced to 0 after the read.
    std::memset(mesh->name, 0, sizeof(mesh->name));
    if (!c.bytes(mesh->name, pack ? 64 : 128)) return false;
    mesh->name[sizeof(mesh->name) - 1] = 0;
    // A vertex is position and uv: 6 + 8 = 14 bytes quantised, 12 + 8 = 20 as floats. A PACK face
    // is three indices of 2 or 4 bytes plus 6 bytes, giving 12 or 18. Both other forms come to 24,
    // although they divide those bytes differently.
    const uint64_t vertexBytes = pack ? 14 : 20;
    const uint64_t faceBytes = pack ? (h.packMode > 3 ? 18 : 12) : 24;
    int32_t counts[2];
    // u16 counts occur only in PACK modes 1 to 3. The position of the counts right behind the name
    // is also known to readWorldObjects(), which peeks at them.
    if (!readCounts(c, reader, what, !pack || h.packMode == 4, 0, 0, counts)) return false;
    if (form != 0 && h.settingsVersion >= 2) {
        int32_t word = 0;
        if (!get(c, &word)) return false;
        // One word carries two things: bit 0x400 is the smoothing flag and the rest is the second
        // texture. 0x405 gives flag 1 and texture 5.
        o->smoothByTexture = (word & 0x400) ? 1 : 0;
        o->secondTexture = word & ~0x400;
    }
    if (form != 0 && h.worldExtraValues == 1 && !get(c, &o->extraValue)) return false;
    if (!get(c, &mesh->position.x, 3) || !get(c, &mesh->rotation.x, 3)) return false;
    if (pack) {
        // The flag is one byte in PACK and a whole field in the other forms, so it goes through a
        // local byte.
        uint8_t clipped = 0;
        if (!get(c, &clipped)) return false;
        o->hasClippedBuffer = clipped;
    } else if (!get(c, &o->hasClippedBuffer)) {
        return false;
    }
    // All six planes are stored however many are in use; planeCount, read further down, tells how
    // many count.
    if (!get(c, mesh->planes, 6)) return false;
    if (form == 0) {
        // The raw form has 32 bytes in this place that are stepped over. The sectioned forms have
        // the reflection pairs here instead, and only if the header says so.
        uint8_t unused[32];
        if (!c.bytes(unused, 32)) return false;
    } else if (h.reflectionParams == 1) {
        // Step and step size alternate in the file, so the two arrays cannot be read in one go
        // each.
        for (int k = 0; k < 6; ++k)
            if (!get(c, &o->reflectionSteps[k]) || !get(c, &o->reflectionStepSizes[k])) return false;
    }
    // The zeros matter: world-object variant 1 stores only two words, and the third then leaves
    // the object not hidden.
    int32_t words[3] = {};
    const int wordCount = h.worldRecords > 1 ? 3 : 2;
    if (pack) {
        uint16_t small[3] = {};
        if (!get(c, small, uint64_t(wordCount))) return false;
        for (int i = 0; i < 3; ++i) words[i] = small[i];
    } else if (!get(c, words, uint64_t(wordCount))) {
        return false;
    }
    // Checked before it becomes planeCount, because the mesh has room for the six planes read
    // above.
    if (words[0] < 0 || words[0] > 6)
        return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has " + std::to_string(words[0]) +
                           " planes, not 0 to 6.");
    mesh->planeCount = words[0];
    o->kind = words[1];
    o->hidden = words[2];
    float bounds[6] = {};
    if (pack && !get(c, bounds, 6)) return false;
    // This is the check that readCounts() could not make. The variable fields are behind the
    // cursor now, so what remains has to cover the arrays.
    const uint64_t need = uint64_t(counts[0]) * vertexBytes + uint64_t(counts[1]) * faceBytes;
    if (need > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, need);
    }
    if (!allocMesh(reader, what, mesh, counts[0], counts[1])) return false;
    mesh->renderFlags0 = o->kind;
    for (int32_t i = 0; i < counts[0]; ++i) {
        MeshVertex& v = mesh->vertices[i];
        if (pack) {
            uint16_t q[3];
            if (!get(c, q, 3)) return false;
            dequantise(bounds, q, &v.position);
        } else if (!get(c, &v.position.x, 3)) {
            return false;
        }
        if (!get(c, &v.uv.x, 2)) return false;
    }
    for (int32_t f = 0; f < counts[1]; ++f) {
        MeshFace& face = mesh->faces[f];
        int32_t idx[3];
        // Indices are 16 bits wide only in PACK modes 1 to 3; mode 4 and the two other forms use
        // 32.
        if (!getFaceIndices(c, pack && h.packMode <= 3, idx)) return false;
        faceSetVertexIndices(face, idx[0], idx[1], idx[2]);
        if (pack) {
            uint16_t texture, tag;
            if (!get(c, &texture) || !get(c, &face.faceByte) || !get(c, &face.faceByte2) || !get(c, &tag)) return false;
            face.texture = int16_t(texture);
            face.tag = tag;
        } else if (form == 1) {
            int32_t texture;
            uint8_t unused[2];
            if (!get(c, &texture) || !get(c, &face.faceByte) || !get(c, &face.faceByte2) || !c.bytes(unused, 2) ||
                !get(c, &face.tag))
                return false;
            // Stored in 32 bits, kept in 16. The two unused bytes before the tag are read only to
            // stay in step.
            face.texture = int16_t(texture);
        } else {
            uint8_t unused[2];
            int32_t tag;
            // The raw form splits the texture word into two 16-bit textures. Its tag is read and
            // then replaced by 0, and a face byte above 1 is set to 0.
            if (!get(c, &face.texture) || !get(c, &face.texture2) || !get(c, &face.faceByte) ||
                !get(c, &face.faceByte2) || !c.bytes(unused, 2) || !get(c, &tag))
                return false;
            face.tag = 0;
            if (face.faceByte > 1) face.faceByte = 0;
        }
        face.mark = 0;
    }
    if (!checkFaceIndices(reader, what, *mesh)) return false;
    meshRelinkFaceVertices(mesh);
    return true;
}

// Sections each parsed by an object-load job while the reader goes on through the file. The first
// refusal in the order the sections were met becomes the pack's.
class SectionJobs {
public:
    SectionJobs(BlockReader& reader, const char* what, bool raw)
        : reader_(reader), what_(what), raw_(raw), table_(std::make_unique<ObjectJobTable>()) {}
    // Leaving a block early must not abandon running jobs, since they still write to the objects
    // and to errors_.
    ~SectionJobs() { objectJobsWait(*table_); }

    // Reads the next stored section and starts its job; the job charges the budget as it goes.
    template <class Parse>
    bool start(Parse parse) {
        // Shared ownership keeps the stored bytes alive for the job after this function has
        // returned.
        auto packed = std::make_shared<PackedSection>();
        if (!reader_.storedSection(packed.get(), raw_, what_)) return false;
        // The offset must be fetched now: the next storedSection() on this reader replaces it.
        start(std::move(packed), reader_.sectionOffset(), false, parse);
        reader_.progress();
        // Asked after each section, so a long block can be stopped in the middle. The destructor
        // then waits for the jobs already started.
        return !scenePackLoadStopped() || reader_.fail(SCENE_PACK_STOPPED);
    }

    // Starts a job that inflates a stored section (met at `at`) and runs parse(cursor, reader) on it
    // with a reader of its own; `charged`: the section's memory is already counted in the budget.
    template <class Parse>
    void start(std::shared_ptr<PackedSection> packed, uint64_t at, bool charged, Parse parse) {
        // The job keeps a pointer to this string while further sections add more. A deque does not
        // move its elements when it grows at the end; a vector would, and would leave the pointer
        // dangling.
        std::string* error = &errors_.emplace_back();
        // Nearly everything is captured by value, because the job may run after this call has
        // ended. The error string and the budget are pointers, and both outlive the jobs, as the
        // destructor waits for them. With charged set the job gets no budget, so the same memory
        // is not counted twice.
        objectJobsStart(*table_, [packed, at, error, parse, raw = raw_, what = what_, name = reader_.name(),
                                  budget = charged ? nullptr : reader_.budget(), summary = reader_.summary()] {
            // A source without bytes that only has a position, so that charges and messages made
            // by the job name the section's place in the file. The data comes through the cursor.
            PackSource nowhere(at);
            BlockReader jobReader(nowhere, name.c_str(), error);
            jobReader.setBudget(budget);
            jobReader.setSummary(summary);
            ByteReader section;
            if (!jobReader.inflate(*packed, raw, at, what, &section)) return;
            // Frees the stored bytes before parsing, so that a job does not hold the packed and
            // the inflated form together for longer than needed.
            packed->data = {};
            SectionCursor cursor{jobReader, section, what};
            // A parse function may fail without a message; this gives it a general one. An empty
            // string would pass for success in finish().
            if (!parse(cursor, jobReader) && error->empty())
                jobReader.fail("is corrupt: " + blockAt(what, at) + " has a section that does not hold.");
        });
    }

    bool finish() {
        // The strings may be looked at only after the wait. The section met first wins, even if
        // another job failed earlier in time.
        objectJobsWait(*table_);
        for (const std::string& error : errors_)
            if (!error.empty()) return reader_.failWith(error);
        return true;
    }

private:
    BlockReader& reader_;
    const char* what_;
    bool raw_;
    std::deque<std::string> errors_;
    std::unique_ptr<ObjectJobTable> table_;  // after errors_: destroyed (waited for) first
};

// Object records of blocks 12 and 13: the raw form (form 0) straight in the file after an int32
// count; per object one section after an int32 count, parsed by object-load jobs; or one section
// holding the count (u16 in PACK) and every record.
// What a summary parse keeps of a checked object: its name and counts.
template <class Object>
void dropArrays(Object& o, int32_t morphKeys) {
    // The name and counts must be copied before the reset, which frees the mesh they come from.
    o.counts = PackMeshCounts{o.mesh->name, o.mesh->vertexCount, o.mesh->faceCount, morphKeys};
    o.mesh.reset();
}
void dropArrays(PackWorldObject& o) { dropArrays(o, 0); }
void dropArrays(PackAddedObject& o) {
    // The number of keys is taken here, while the keys still exist. Swapping with a temporary then
    // releases their memory, which clear() would not promise to do.
    dropArrays(o, int32_t(o.morphKeys.size()));
    std::vector<std::vector<float>>().swap(o.morphKeys);
}

// Later blocks size their entries by this. In a summary parse the mesh is already gone, and the
// saved counts answer in its place, so both kinds of parse read the same number of bytes.
int32_t vertexCountOf(const PackWorldObject& o) { return o.mesh ? o.mesh->vertexCount : o.counts.vertices; }

// Where an object record's vertex and face counts lie: after `offset` bytes, two int32 (`wide`) or
// two u16.
struct CountsPeek {
    size_t offset;
    bool wide;
};

// What parsing one stored object section will allocate: its inflated bytes and the mesh arrays its
// counts announce (read from the inflated head of the section); 0 when the head cannot be had
// without inflating all of it, and the job then charges as it goes.
uint64_t announcedBytes(const PackedSection& packed, bool raw, CountsPeek peek) {
    // Eight bytes are asked for even when the counts are two u16 and fill only four. A section
    // shorter than that yields 0, meaning unknown, and its job charges for itself.
    const size_t headSize = peek.offset + 8;
    std::vector<uint8_t> head;
    if (raw) {
        if (packed.data.size() < headSize) return 0;
        head.assign(packed.data.begin(), packed.data.begin() + ptrdiff_t(headSize));
    } else if (packed.rawSize < headSize || !unpackSectionHead(packed, headSize, head)) {
        return 0;
    }
    uint32_t counts[2];
    // For a PACK record with u16 counts and an offset of 64, bytes 64 to 67 are used: the vertex
    // count first, then the face count.
    if (peek.wide) {
        std::memcpy(counts, head.data() + peek.offset, 8);
    } else {
        uint16_t small[2];
        std::memcpy(small, head.data() + peek.offset, 4);
        counts[0] = small[0];
        counts[1] = small[1];
    }
    // Counts past the format's limits are refused by the job itself, naming them.
    const uint64_t vertices = std::min<uint64_t>(counts[0], SCENE_PACK_MAX_ELEMENTS);
    // Clamping keeps the estimate in proportion when a count is absurd, so the refusal names the
    // bad count and not the memory budget.
    const uint64_t faces = std::min<uint64_t>(counts[1], SCENE_PACK_MAX_ELEMENTS);
    // A raw section needs no second buffer, so only its mesh arrays count. For a packed one the
    // inflated bytes are added, as both exist together while the job parses.
    return uint64_t(raw ? 0 : packed.rawSize) + vertices * sizeof(MeshVertex) + faces * sizeof(MeshFace);
}

template <class Object, class ReadOne>
bool readObjectRecords(BlockReader& reader, const char* what, int form, bool perObject, bool rawSections,
                       CountsPeek peek, std::vector<Object>* out, ReadOne readOne) {
    int32_t count = 0;
    // Used where all records lie one after another, in the file or in one section. It sees count
    // by reference, so count must be set before the call.
    auto readAll = [&](auto& cursor) {
        if (!countWithin(reader, what, "objects", count, SCENE_PACK_MAX_OBJECTS)) return false;
        out->resize(size_t(count));
        for (Object& o : *out) {
            if (!readOne(cursor, reader, &o)) return false;
            // Done object by object, so a summary keeps the full arrays of only one object at a
            // time.
            if (reader.summary()) dropArrays(o);
        }
        return true;
    };
    PlainCursor c{reader, what};
    // The raw form is tested first and takes no part in the per-object layout, whatever perObject
    // says.
    if (form == 0) return get(c, &count) && readAll(c);
    if (perObject) {
        if (!get(c, &count) || !countWithin(reader, what, "objects", count, SCENE_PACK_MAX_OBJECTS)) return false;
        // Every section of the block is read, and what its counts announce is charged against the
        // budget, before any job inflates one: a block past the budget is refused having allocated
        // no more than its stored bytes.
        struct Stored {
            std::shared_ptr<PackedSection> packed;
            uint64_t at;
            bool charged;
        };
        std::vector<Stored> stored(static_cast<size_t>(count));
        for (Stored& one : stored) {
            one.packed = std::make_shared<PackedSection>();
            if (!reader.storedSection(one.packed.get(), rawSections, what)) return false;
            one.at = reader.sectionOffset();
            const uint64_t need = announcedBytes(*one.packed, rawSections, peek);
            // A need of 0 means that the counts could not be peeked at. The section then goes in
            // uncharged, and its job pays as it inflates and allocates.
            one.charged = need != 0;
            if (one.charged && !reader.chargeAt(need, what, one.at)) return false;
            reader.progress();
            if (scenePackLoadStopped()) return reader.fail(SCENE_PACK_STOPPED);
        }
        // Sized once, before the first job. The jobs hold references to the elements, and any
        // later growth of the vector would move them away.
        out->resize(size_t(count));
        SectionJobs jobs(reader, what, rawSections);
        for (size_t k = 0; k < stored.size(); ++k) {
            Object& o = (*out)[k];
            jobs.start(std::move(stored[k].packed), stored[k].at, stored[k].charged,
                       [&readOne, &o](SectionCursor& cursor, BlockReader& r) {
                           if (!readOne(cursor, r, &o)) return false;
                           if (r.summary()) dropArrays(o);
                           return true;
                       });
            if (scenePackLoadStopped()) return reader.fail(SCENE_PACK_STOPPED);
        }
        return jobs.finish();
    }
    ByteReader section;
    if (!reader.section(&section, rawSections, what)) return false;
    SectionCursor sc{reader, section, what};
    // The count inside a shared section is 16 bits wide in the PACK form and 32 bits in the plain
    // sectioned form.
    if (form == 2) {
        uint16_t small = 0;
        if (!get(sc, &small)) return false;
        count = small;
    } else if (!get(sc, &count)) {
        return false;
    }
    return readAll(sc);
}

// The record form: 2 PACK, 1 plain sectioned, 0 the raw form of save flag 0x20.
int objectRecordForm(const ScenePackHeader& h) { return h.packMode != 0 ? 2 : h.filterMode != 0 ? 1 : 0; }

bool readWorldObjects(BlockReader& reader, const ScenePackHeader& h, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 12 (world objects)";
    if (h.worldRecords < 1 || h.worldRecords > 3) return unknownVariant(reader, what, h.worldRecords);
    if (h.packMode > 4) return unknownVariant(reader, what, h.packMode);
    const int form = objectRecordForm(h);
    const bool pack = form == 2;
    // Must agree with the start of readWorldObject(): the name of 64 or 128 bytes, then the counts
    // directly. If a field is put between them, the offset has to grow too, or the budget is
    // charged from unrelated bytes.
    const CountsPeek peek{size_t(pack ? 64 : 128), !pack || h.packMode == 4};
    return readObjectRecords(reader, what, form, h.worldRecords == 3, rawSections, peek, &out->worldObjects,
                             [&](auto& cursor, BlockReader& r, PackWorldObject* o) { return readWorldObject(cursor, r, h, form, o); });
}

// A NUL-terminated text of at most `limit` characters.
template <class Cursor>
bool readText(Cursor& c, BlockReader& reader, const char* what, size_t limit, std::string* out) {
    out->clear();
    // The terminator is tested before the limit, so a text of exactly limit characters passes.
    // With a limit of 4, "abcd" and its NUL are accepted, and a fifth character is refused.
    for (;;) {
        char ch;
        if (!c.bytes(&ch, 1)) return false;
        if (ch == 0) return true;
        if (out->size() == limit)
            return reader.fail("is refused: " + blockAt(what, reader.position()) + " has a text longer than " +
                               std::to_string(limit) + " characters.");
        out->push_back(ch);
    }
}

// The placement list: {int32 slot, position, rotation, scaling} entries ended by -1. Slots 0 to 3
// are kept, others read and dropped.
template <class Cursor>
bool readPlacements(Cursor& c, PackAddedObject* o) {
    for (;;) {
        int32_t slot = 0;
        if (!get(c, &slot)) return false;
        // Only -1 ends the list; other negative slots have nine values like any entry. A list
        // without its end runs on until the cursor has no bytes left, which refuses the pack.
        if (slot == -1) return true;
        float values[9];
        if (!get(c, values, 9)) return false;
        // A slot that occurs twice keeps the later values.
        if (slot >= 0 && slot < 4) {
            o->hasPlacement[slot] = true;
            std::memcpy(o->placements[slot], values, sizeof(values));
        }
    }
}

// One added-object record: form 2 PACK, 1 plain sectioned, 0 the raw form.
template <class Cursor>
bool readAddedObject(Cursor& c, BlockReader& reader, const ScenePackHeader& h, int form, PackAddedObject* o) {
    const char* what = "block 13 (added objects)";
    const bool pack = form == 2;
    o->mesh.reset(meshObjectInit(new MeshObject));
    MeshObject* mesh = o->mesh.get();
    std::memset(mesh->name, 0, sizeof(mesh->name));
    if (!c.bytes(mesh->name, pack ? 64 : 128)) return false;
    mesh->name[sizeof(mesh->name) - 1] = 0;
    // This optional word lies between name and counts. readAddedObjects() adds the same 4 bytes to
    // its peek offset, and the two have to change together.
    if (h.addedStatus == 1 && !get(c, &o->objectStatus)) return false;
    int32_t counts[2];
    if (!readCounts(c, reader, what, !pack || h.packMode == 4, 0, 0, counts)) return false;
    if (form != 0 && h.settingsVersion >= 2 && !get(c, &o->secondTexture)) return false;
    if (!get(c, &mesh->position.x, 3) || !get(c, &mesh->rotation.x, 3)) return false;
    int32_t kindAndKeys[2];
    if (pack) {
        // Kind and key count are two u16 in the PACK form and two int32 otherwise.
        uint16_t small[2];
        if (!get(c, small, 2)) return false;
        kindAndKeys[0] = small[0];
        kindAndKeys[1] = small[1];
    } else if (!get(c, kindAndKeys, 2)) {
        return false;
    }
    o->kind = kindAndKeys[0];
    const int32_t keys = kindAndKeys[1];
    if (!countWithin(reader, what, "morph keys", keys, SCENE_PACK_MAX_MORPH_KEYS)) return false;
    if (form != 0 && h.addedFaceExtras != 0) {
        // The byte is present for any nonzero addedFaceExtras. It decides further down whether
        // each face has a second texture.
        uint8_t env = 0;
        if (!get(c, &env)) return false;
        o->envMapped = env != 0;
    }
    if (h.addedPropertyTexts == 1) {
        if (!readText(c, reader, what, SCENE_PACK_MAX_PROPERTY_TEXT, &o->text) || !readPlacements(c, o)) return false;
    }
    // Bytes per vertex and face the record must still hold, checked before anything is made.
    const uint64_t keyVertexBytes = pack ? 6 : 12;
    // 8 bytes of uv plus one position per key; an object without keys still has one set of
    // positions. In PACK, three keys need 8 + 6 x 3 = 26 bytes per vertex, and none need 14. This
    // is a lower bound, since bounds and repeated uv values are not in it; the single reads are
    // still checked.
    const uint64_t vertexBytes = 8 + keyVertexBytes * uint64_t(keys > 0 ? keys : 1);
    // The raw form has the second texture in each face. The sectioned forms have it only for
    // env-mapped objects.
    const bool texture2 = form == 0 || (h.addedFaceExtras != 0 && o->envMapped);
    // Indices, texture, optional second texture, optional face byte. PACK mode 2 with both options
    // gives 6 + 2 + 2 + 1 = 11 bytes per face; the plain sectioned form without them gives 12 + 4
    // = 16.
    const uint64_t faceBytes = (pack && h.packMode <= 3 ? 6 : 12) + (pack || form == 0 ? 2 : 4) +
                               (texture2 ? (pack || form == 0 ? 2 : 4) : 0) + (form != 0 && h.addedFaceExtras == 2 ? 1 : 0);
    const uint64_t need = uint64_t(counts[0]) * vertexBytes + uint64_t(counts[1]) * faceBytes;
    if (need > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, need);
    }
    if (!allocMesh(reader, what, mesh, counts[0], counts[1])) return false;
    mesh->renderFlags0 = o->kind;
    MeshVertex* vertices = mesh->vertices;
    const int32_t nv = counts[0];
    // Reads the positions of one key into a flat x, y, z list. In the PACK form each key has its
    // own box in front, so the box of one key must not be used for another.
    auto readKeyPositions = [&](std::vector<float>* key) {
        key->resize(size_t(nv) * 3);
        if (!pack) return get(c, key->data(), key->size());
        float bounds[6];
        if (!get(c, bounds, 6)) return false;
        for (int32_t i = 0; i < nv; ++i) {
            uint16_t q[3];
            Vec3 p;
            if (!get(c, q, 3)) return false;
            dequantise(bounds, q, &p);
            std::memcpy(key->data() + size_t(i) * 3, &p, sizeof(p));
        }
        return true;
    };
    if (keys > 0) {
        o->morphKeys.resize(size_t(keys));
        // The sectioned forms store the uv values once, ahead of all keys.
        if (form != 0)
            for (int32_t i = 0; i < nv; ++i)
                if (!get(c, &vertices[i].uv.x, 2)) return false;
        for (std::vector<float>& key : o->morphKeys) {
            // The raw form stores the uv before every key; the last one read stays.
            if (form == 0)
                for (int32_t i = 0; i < nv; ++i)
                    if (!get(c, &vertices[i].uv.x, 2)) return false;
            if (!readKeyPositions(&key)) return false;
        }
        // The first key also becomes the mesh's resting position, since no separate positions are
        // stored when there are morph keys. The index 0 is valid because keys > 0 here.
        for (int32_t i = 0; i < nv; ++i) std::memcpy(&vertices[i].position, o->morphKeys[0].data() + size_t(i) * 3, 12);
    } else if (pack) {
        // Without keys, position and uv alternate vertex by vertex, in contrast to the separate
        // runs used with keys.
        float bounds[6];
        if (!get(c, bounds, 6)) return false;
        for (int32_t i = 0; i < nv; ++i) {
            uint16_t q[3];
            if (!get(c, q, 3)) return false;
            dequantise(bounds, q, &vertices[i].position);
            if (!get(c, &vertices[i].uv.x, 2)) return false;
        }
    } else {
        for (int32_t i = 0; i < nv; ++i)
            if (!get(c, &vertices[i].position.x, 3) || !get(c, &vertices[i].uv.x, 2)) return false;
    }
    for (int32_t f = 0; f < counts[1]; ++f) {
        MeshFace& face = mesh->faces[f];
        int32_t idx[3];
        if (!getFaceIndices(c, pack && h.packMode <= 3, idx)) return false;
        faceSetVertexIndices(face, idx[0], idx[1], idx[2]);
        if (pack || form == 0) {
            // The fields are 16 bits wide and so are the stored values in these forms, so they can
            // be read in place. The plain sectioned form stores 32 bits and is narrowed below.
            if (!get(c, &face.texture)) return false;
            if (texture2 && !get(c, &face.texture2)) return false;
        } else {
            int32_t texture = 0, second = 0;
            if (!get(c, &texture)) return false;
            if (texture2 && !get(c, &second)) return false;
            face.texture = int16_t(texture);
            face.texture2 = int16_t(second);
        }
        if (form != 0 && h.addedFaceExtras == 2 && !get(c, &face.faceByte)) return false;
        // The records store no tag for these faces. finishAddedObject() borrows the field and sets
        // it back to this 0.
        face.tag = 0;
        face.mark = 0;
    }
    if (!checkFaceIndices(reader, what, *mesh)) return false;
    meshRelinkFaceVertices(mesh);
    return true;
}

// The finish step of an added-object record: normals per texture-slot group when bit 0x10 of the
// object's flags asks for it (the face tags stand in for the slots meanwhile), else over all faces.
bool finishAddedObject(PackAddedObject* o) {
    MeshObject* mesh = o->mesh.get();
    o->smoothBySlot = (o->objectStatus & 0x10) != 0;
    if (!o->smoothBySlot) {
        // The -1 asks for normals over all faces together, as opposed to one group at a time.
        meshCalculateNormals(mesh, -1);
        return true;
    }
    for (int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].tag = mesh->faces[f].texture;
    meshCalculateNormalsAll(mesh);
    // Back to the value that readAddedObject() left, so the borrowed texture slots do not stay
    // behind as tags.
    for (int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].tag = 0;
    return true;
}

bool readAddedObjects(BlockReader& reader, const ScenePackHeader& h, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 13 (added objects)";
    if (h.addedRecords < 1 || h.addedRecords > 2) return unknownVariant(reader, what, h.addedRecords);
    if (h.packMode > 4) return unknownVariant(reader, what, h.packMode);
    const int form = objectRecordForm(h);
    const bool pack = form == 2;
    // Name plus the optional status word: a PACK record with a status has its counts at 64 + 4 =
    // 68.
    const CountsPeek peek{size_t(pack ? 64 : 128) + (h.addedStatus == 1 ? 4 : 0), !pack || h.packMode == 4};
    return readObjectRecords(reader, what, form, h.addedRecords == 2, rawSections, peek, &out->addedObjects,
                             [&](auto& cursor, BlockReader& r, PackAddedObject* o) {
                                 // The normals are part of the record function, so for per-object
                                 // sections they are computed inside the jobs too.
                                 // finishAddedObject() needs the linked mesh and therefore runs
                                 // only after a successful read.
                                 return readAddedObject(cursor, r, h, form, o) && finishAddedObject(o);
                             });
}

bool readAddedFlagTable(BlockReader& reader, uint8_t variant, std::vector<uint8_t>* out) {
    const char* what = "block 14 (added-object flag table)";
    if (variant < 1 || variant > 3) return unknownVariant(reader, what, variant);
    // Variants store 1024, 2048 or 8192 bytes. The rest of the table stays 0, so its size does not
    // depend on the variant.
    out->assign(8192, 0);
    PlainCursor c{reader, what};
    return c.bytes(out->data(), variant == 1 ? 1024 : variant == 2 ? 2048 : 8192);
}

bool readLights(BlockReader& reader, int32_t variant, std::vector<PackLight>* out) {
    const char* what = "block 15 (lights)";
    if (variant < 1 || variant > 5) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    int32_t count = 0;
    if (!get(c, &count) || !countWithin(reader, what, "lights", count, SCENE_PACK_MAX_LIGHTS)) return false;
    out->resize(size_t(count));
    for (PackLight& light : *out) {
        // All eight values are stored in each variant, but in variant 1 the last is replaced by
        // 12. Variants 3, 4 and 5 each add one field to those of the variant before.
        if (!get(c, light.slot, 8)) return false;
        if (variant == 1) light.slot[7] = 12.0f;
        if (variant >= 3 && !get(c, &light.sceneSwitch)) return false;
        if (variant >= 4 && !get(c, &light.falloff)) return false;
        if (variant == 5 && !get(c, &light.values)) return false;
    }
    return true;
}

bool worldIndexWithin(BlockReader& reader, const char* what, int32_t index) {
    // Checks against the format's limit only, not against the objects that were read;
    // loadedWorldObject() does the stricter test where an object's vertex count is needed.
    if (index >= 0 && index < SCENE_PACK_MAX_OBJECTS) return true;
    return reader.fail("is refused: " + blockAt(what, reader.position()) + " names the world object " +
                       std::to_string(index) + ", not 0 to " + std::to_string(SCENE_PACK_MAX_OBJECTS - 1) + ".");
}

bool readBoneTrees(BlockReader& reader, int32_t variant, std::vector<PackBoneTree>* out) {
    const char* what = "block 16 (bone trees)";
    if (variant < 1 || variant > 10) return unknownVariant(reader, what, variant);
    const int32_t version = boneSectionVersionForPackValue(variant);
    PlainCursor c{reader, what};
    for (;;) {
        int32_t index = 0;
        if (!get(c, &index)) return false;
        if (index == -1) return true;
        if (!worldIndexWithin(reader, what, index)) return false;
        // The reference is good until the next emplace_back, which may move the elements, so it is
        // fetched anew for each tree.
        out->emplace_back();
        PackBoneTree& entry = out->back();
        entry.worldIndex = index;
        if (variant >= 6 && (!get(c, &entry.boneSetting1) || !get(c, &entry.boneSetting2))) return false;
        // The section is stored raw; its length follows from its bone count.
        const uint64_t at = reader.position();
        int32_t n = 0;
        if (!get(c, &n)) return false;
        // Worked out before n is judged; the next test covers both, so a bad count is refused
        // whatever size came back.
        const int64_t size = boneSectionSizeOfVersion(version, n);
        if (n < 0 || n > BONE_TREE_MAX_BONES || size < 4)
            return reader.fail("is refused: " + blockAt(what, at) + " has a bone tree of " + std::to_string(n) +
                               " bones, not 0 to " + std::to_string(BONE_TREE_MAX_BONES) + ".");
        // size is at least 4 here, so the subtraction cannot wrap.
        if (uint64_t(size) - 4 > reader.remaining()) {
            uint8_t dummy;
            return c.bytes(&dummy, uint64_t(size) - 4);
        }
        std::vector<uint8_t> section(static_cast<size_t>(size));
        // The count was taken from the file to learn the length. It is put back at the front
        // because boneTreeReadFile() is given the whole section, count included.
        std::memcpy(section.data(), &n, 4);
        if (!c.bytes(section.data() + 4, uint64_t(size) - 4)) return false;
        entry.tree.reset(new BoneTree);
        boneTreeInit(entry.tree.get());
        size_t consumed = 0;
        // One result serves two purposes: negative means that the section is bad, and other values
        // are kept as the tree's enabled state.
        entry.enabled = boneTreeReadFile(entry.tree.get(), section.data(), section.size(), version, &consumed);
        if (entry.enabled < 0)
            return reader.fail("is corrupt: " + blockAt(what, at) + " has a bone-tree section that does not hold.");
    }
}

bool readNodeRecords(BlockReader& reader, std::vector<PackNodeList>* out) {
    const char* what = "block 17 (node records)";
    PlainCursor c{reader, what};
    for (;;) {
        int32_t index = 0;
        if (!get(c, &index)) return false;
        if (index == -1) return true;
        if (!worldIndexWithin(reader, what, index)) return false;
        int32_t word = 0;
        if (!get(c, &word)) return false;
        const int32_t n = word & 0xffff;  // writers store the count alone; readers take the low 16 bits
        // Limits the memory for the nodes; the child indices below are then judged against this
        // same n.
        if (!countWithin(reader, what, "nodes", n, SCENE_PACK_MAX_NODES)) return false;
        out->emplace_back();
        PackNodeList& list = out->back();
        list.worldIndex = index;
        list.nodes.resize(size_t(n));
        for (PackNodeList::Node& node : list.nodes) {
            int32_t children = 0;
            if (!get(c, node.pivot, 3) || !get(c, &children)) return false;
            if (!countWithin(reader, what, "children", children, SCENE_PACK_MAX_NODE_CHILDREN)) return false;
            for (int32_t k = 0; k < children; ++k) {
                int32_t child = 0;
                if (!get(c, &child)) return false;
                // Children may point forward to nodes that are not read yet, as n is already
                // known. The test is only about range; it does not look for cycles.
                if (child < 0 || child >= n)
                    return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has the child node " +
                                       std::to_string(child) + " outside the object's " + std::to_string(n) +
                                       " nodes.");
                // A child listed twice is kept once, at its first place: 3, 5, 3 becomes 3, 5.
                if (std::find(node.children.begin(), node.children.end(), child) == node.children.end())
                    node.children.push_back(child);
            }
        }
    }
}

// The extra-mesh record (block 19): counts, the env-mapped byte, vertices, faces.
template <class Cursor>
bool readExtraMeshRecord(Cursor& c, BlockReader& reader, const char* what, MeshObject* mesh) {
    int32_t counts[2];
    if (!readCounts(c, reader, what, true, 0, 0, counts)) return false;
    uint8_t env = 0;
    if (!get(c, &env)) return false;
    // 12 + 8 = 20 bytes per vertex. A face has 12 index bytes, a 4-byte texture and one face byte,
    // 17 in all, and 4 more for the second texture when the env byte is set.
    const uint64_t need = uint64_t(counts[0]) * 20 + uint64_t(counts[1]) * (env ? 21 : 17);
    if (need > c.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, need);
    }
    if (!allocMesh(reader, what, mesh, counts[0], counts[1])) return false;
    for (int32_t i = 0; i < counts[0]; ++i)
        if (!get(c, &mesh->vertices[i].position.x, 3) || !get(c, &mesh->vertices[i].uv.x, 2)) return false;
    for (int32_t f = 0; f < counts[1]; ++f) {
        MeshFace& face = mesh->faces[f];
        int32_t idx[3], texture = 0, second = 0;
        if (!get(c, idx, 3) || !get(c, &texture)) return false;
        if (env && !get(c, &second)) return false;
        if (!get(c, &face.faceByte)) return false;
        faceSetVertexIndices(face, idx[0], idx[1], idx[2]);
        face.texture = int16_t(texture);
        // Without the env byte, second keeps its initial 0 for each face.
        face.texture2 = int16_t(second);
        face.mark = 0;
    }
    if (!checkFaceIndices(reader, what, *mesh)) return false;
    meshRelinkFaceVertices(mesh);
    return true;
}

// A world object the block refers to must be one of block 12's: its vertex count sizes the entry.
bool loadedWorldObject(BlockReader& reader, const char* what, const ScenePackRecord& record, int32_t index) {
    // This works because block 12 is read before any block that asks. In a pack without world
    // objects the list is empty and any index is refused.
    if (index >= 0 && size_t(index) < record.worldObjects.size()) return true;
    return reader.fail("is refused: " + blockAt(what, reader.position()) + " names the world object " +
                       std::to_string(index) + " of " + std::to_string(record.worldObjects.size()) + " loaded.");
}

// Entries of world-object index and content: one section per entry (`worldRecords` 3), or one
// section holding every entry; -1 ends the list either way.
template <class ReadEntry>
bool readIndexedEntries(BlockReader& reader, const char* what, bool perObject, bool rawSections, ReadEntry readEntry) {
    // In the per-object layout the indices and the closing -1 lie in the file, between the
    // sections. In the other layout they lie inside the one section, and whatever follows the -1
    // there is ignored.
    if (perObject) {
        PlainCursor c{reader, what};
        for (;;) {
            int32_t index = 0;
            if (!get(c, &index)) return false;
            if (index == -1) return true;
            ByteReader section;
            if (!reader.section(&section, rawSections, what)) return false;
            SectionCursor sc{reader, section, what};
            if (!readEntry(sc, index)) return false;
        }
    }
    ByteReader section;
    if (!reader.section(&section, rawSections, what)) return false;
    SectionCursor sc{reader, section, what};
    for (;;) {
        int32_t index = 0;
        if (!get(sc, &index)) return false;
        if (index == -1) return true;
        if (!readEntry(sc, index)) return false;
    }
}

bool readWorldMorphKeys(BlockReader& reader, const ScenePackHeader& h, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 18 (world-object morph keys)";
    return readIndexedEntries(reader, what, h.worldRecords == 3, rawSections, [&](SectionCursor& c, int32_t index) {
        if (!loadedWorldObject(reader, what, *out, index)) return false;
        // The stored vertex count is read to step over it. The size of the keys comes from the
        // loaded object, so they fit that object's vertices.
        int32_t storedVertices = 0, keys = 0;
        if (!get(c, &storedVertices) || !get(c, &keys) ||
            !countWithin(reader, what, "morph keys", keys, SCENE_PACK_MAX_MORPH_KEYS))
            return false;
        const uint64_t nv = uint64_t(vertexCountOf(out->worldObjects[size_t(index)]));
        // Three floats, 12 bytes, per vertex and key. The test precedes the resizes below, so it
        // also limits what they allocate.
        if (uint64_t(keys) * nv * 12 > c.remaining()) {
            uint8_t dummy;
            return c.bytes(&dummy, uint64_t(keys) * nv * 12);
        }
        out->worldMorphKeys.emplace_back();
        PackMorphKeys& entry = out->worldMorphKeys.back();
        entry.worldIndex = index;
        entry.keys.resize(size_t(keys));
        for (std::vector<float>& key : entry.keys) {
            key.resize(size_t(nv) * 3);
            if (!get(c, key.data(), key.size())) return false;
        }
        return true;
    });
}

bool readExtraMeshes(BlockReader& reader, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 19 (added-object extra meshes)";
    PlainCursor c{reader, what};
    // Entries stay where the jobs fill them until every job has ended.
    std::deque<PackExtraMesh> entries;
    // Declared after entries so that it is destroyed first: on an early return its destructor
    // waits while the meshes the jobs write to still exist.
    SectionJobs jobs(reader, what, rawSections);
    for (;;) {
        int32_t index = 0;
        if (!get(c, &index)) return false;
        if (index == -1) break;
        // Compared with block 13's list, which must be complete by now.
        if (index < 0 || size_t(index) >= out->addedObjects.size())
            return reader.fail("is refused: " + blockAt(what, reader.position()) + " names the added object " +
                               std::to_string(index) + " of " + std::to_string(out->addedObjects.size()) + " loaded.");
        PackExtraMesh& entry = entries.emplace_back();
        entry.addedIndex = index;
        entry.mesh.reset(meshObjectInit(new MeshObject));
        // The job gets the mesh's own address, which stays the same even when the owning entry is
        // moved.
        MeshObject* mesh = entry.mesh.get();
        if (!jobs.start([mesh, what](SectionCursor& cursor, BlockReader& r) {
                if (!readExtraMeshRecord(cursor, r, what, mesh)) return false;
                meshCalculateNormals(mesh, -1);
                return true;
            }))
            return false;
    }
    // The jobs must have ended before the entries are moved into the record; moving them earlier
    // would race with the writes.
    if (!jobs.finish()) return false;
    for (PackExtraMesh& entry : entries) out->extraMeshes.push_back(std::move(entry));
    return true;
}

bool readBoneWeights(BlockReader& reader, const ScenePackHeader& h, bool rawSections, ScenePackRecord* out) {
    const char* what = "block 20 (bone weights)";
    const int16_t variant = h.boneWeightsVersion;
    if (variant != 1 && variant != 2) return unknownVariant(reader, what, variant);
    const bool perObject = h.worldRecords == 3;
    return readIndexedEntries(reader, what, perObject, rawSections, [&](SectionCursor& c, int32_t index) {
        if (!loadedWorldObject(reader, what, *out, index)) return false;
        // Read only to pass over it, as in block 18; the loaded object gives the count.
        int32_t storedVertices = 0;
        if (!get(c, &storedVertices)) return false;
        const uint64_t nv = uint64_t(vertexCountOf(out->worldObjects[size_t(index)]));
        // Four int32 indices and four floats: 32 bytes per vertex.
        if (nv * 32 > c.remaining()) {
            uint8_t dummy;
            return c.bytes(&dummy, nv * 32);
        }
        out->boneWeights.emplace_back();
        PackBoneWeights& entry = out->boneWeights.back();
        entry.worldIndex = index;
        entry.indices.resize(size_t(nv) * 4);
        entry.weights.resize(size_t(nv) * 4);
        for (uint64_t v = 0; v < nv; ++v) {
            int32_t indices[4];
            if (!get(c, indices, 4) || !get(c, entry.weights.data() + v * 4, 4)) return false;
            for (int k = 0; k < 4; ++k) {
                // In the shared-section layout only the low byte is the index. Variant 1 also has
                // it shifted up by two bits, and the mask comes first: 0x10C becomes 12 and then
                // bone 3.
                int32_t bone = perObject ? indices[k] : indices[k] & 0xff;
                if (variant == 1) bone >>= 2;
                entry.indices[size_t(v * 4) + size_t(k)] = int16_t(bone);
            }
        }
        return true;
    });
}

bool slotWithin(BlockReader& reader, const char* what, int32_t slot) {
    if (slot >= 0 && slot < SCENE_PACK_SLOT_COUNT) return true;
    return reader.fail("is refused: " + blockAt(what, reader.position()) + " names the slot " + std::to_string(slot) +
                       ", not 0 to " + std::to_string(SCENE_PACK_SLOT_COUNT - 1) + ".");
}

bool sidesWithin(BlockReader& reader, const char* what, int32_t width, int32_t height, int32_t least) {
    // least is 1 for raw textures, which need texels, and 0 for bump maps, which may be empty.
    if (width >= least && width <= SCENE_PACK_MAX_SIDE && height >= least && height <= SCENE_PACK_MAX_SIDE) return true;
    return reader.fail("is refused: " + blockAt(what, reader.position()) + " has an image of " + std::to_string(width) +
                       " x " + std::to_string(height) + ", sides not " + std::to_string(least) + " to " +
                       std::to_string(SCENE_PACK_MAX_SIDE) + ".");
}

// n bytes into a new buffer, refusing a length the pack cannot hold before allocating.
bool readBytes(BlockReader& reader, const char* what, uint64_t n, std::vector<uint8_t>* out) {
    PlainCursor c{reader, what};
    if (n > reader.remaining()) {
        uint8_t dummy;
        return c.bytes(&dummy, n);
    }
    out->resize(size_t(n));
    return c.bytes(out->data(), n);
}

bool readLength(BlockReader& reader, const char* what, std::vector<uint8_t>* out) {
    PlainCursor c{reader, what};
    int32_t n = 0;
    if (!get(c, &n)) return false;
    // Refuses negative and oversized lengths before readBytes() compares them with what the pack
    // still holds.
    if (!countWithin(reader, what, "bytes", n, SCENE_IMAGE_LIMIT)) return false;
    return readBytes(reader, what, uint64_t(n), out);
}

// PNG and JPEG 2000 write their numbers with the highest byte first, unlike the pack itself, so
// get() cannot be used on them.
uint32_t bigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The RGBA bytes an encoded texture announces in its own header (PNG, or a bare JPEG 2000 code
// stream), which its decode will ask for; 0 when the header says nothing.
// The sides a JPEG 2000 file's header box announces: its boxes are walked (the header box's
// children too) until the image header box; 0 when there is none.
uint64_t jp2AnnouncedBytes(const uint8_t* data, uint64_t size, int depth) {
    uint64_t at = 0;
    // at cannot pass size, since a box longer than the rest is refused below; the subtraction
    // therefore does not wrap.
    while (size - at >= 8) {
        uint64_t length = bigEndian32(data + at);
        uint64_t head = 8;
        // A length of 1 means that the real length follows the type as 64 bits, which makes the
        // box header 16 bytes long instead of 8.
        if (length == 1) {
            if (size - at < 16) return 0;
            length = uint64_t(bigEndian32(data + at + 8)) << 32 | bigEndian32(data + at + 12);
            head = 16;
        } else if (length == 0) {
            length = size - at;  // the last box runs to the end
        }
        // A length below its own header would let the loop stand still or step into the header;
        // refusing it makes each turn advance by at least 8 bytes.
        if (length < head || length > size - at) return 0;
        const uint8_t* type = data + at + 4;
        // The two sides are the first eight bytes of the box content. Sides of 100 and 50 give 100
        // x 50 x 4 = 20000 bytes.
        if (std::memcmp(type, "ihdr", 4) == 0 && length - head >= 8)
            return uint64_t(bigEndian32(data + at + head)) * bigEndian32(data + at + head + 4) * 4;
        // depth allows a single descent: a header box inside a header box is stepped over like any
        // other, so nesting in the data cannot deepen the recursion.
        if (std::memcmp(type, "jp2h", 4) == 0 && depth == 0)
            return jp2AnnouncedBytes(data + at + head, length - head, 1);
        at += length;
    }
    return 0;
}

// What decoding an encoded image will allocate, from the sides its own header announces (PNG,
// a JPEG 2000 code stream or file); 0 when the header is not recognised (the decoder refuses it).
uint64_t decodedImageBytes(const std::vector<uint8_t>& data) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // In a PNG the IHDR chunk comes first, with the width at byte 16 and the height at byte 20. A
    // 640 x 480 image gives 1228800. The size test covers both fields before they are read.
    if (data.size() >= 24 && std::memcmp(data.data(), png, 8) == 0 && std::memcmp(data.data() + 12, "IHDR", 4) == 0)
        return uint64_t(bigEndian32(data.data() + 16)) * bigEndian32(data.data() + 20) * 4;
    // The code stream gives the far corner of the image and its offset on a grid, and the picture
    // is the difference: corner 700 with offset 60 is 640 wide. An offset that is not below the
    // corner gives 0 and avoids an unsigned wrap.
    if (data.size() >= 24 && data[0] == 0xff && data[1] == 0x4f && data[2] == 0xff && data[3] == 0x51) {
        const uint32_t x = bigEndian32(data.data() + 8), y = bigEndian32(data.data() + 12);
        const uint32_t x0 = bigEndian32(data.data() + 16), y0 = bigEndian32(data.data() + 20);
        return x > x0 && y > y0 ? uint64_t(x - x0) * uint64_t(y - y0) * 4 : 0;
    }
    if (data.size() >= 12 && std::memcmp(data.data() + 4, "jP  ", 4) == 0)
        return jp2AnnouncedBytes(data.data(), data.size(), 0);
    return 0;
}

bool readTextures(BlockReader& reader, const ScenePackHeader& h, std::vector<PackTexture>* out) {
    const char* what = "block 21 (textures)";
    PlainCursor c{reader, what};
    for (;;) {
        int32_t slot = 0;
        if (!get(c, &slot)) return false;
        // -2 has no fields behind it, so the next slot number follows at once. Any other negative
        // number ends the list.
        if (slot == -2) continue;  // an empty record
        if (slot < 0) return true;
        if (!slotWithin(reader, what, slot)) return false;
        out->emplace_back();
        PackTexture& t = out->back();
        t.slot = slot;
        // Raw textures have their sides in the record and four bytes per texel. Their size is
        // bounded by what the pack holds, so readBytes() checks it without a charge.
        if (h.rawTextures == 1) {
            t.form = PackImageForm::Raw;
            int32_t sides[2];
            if (!get(c, &t.slotTag) || !get(c, &t.alphaPercent) || !get(c, &t.remapMode) || !get(c, &t.remapParam) ||
                !get(c, sides, 2) || !sidesWithin(reader, what, sides[0], sides[1], 1))
                return false;
            t.width = sides[0];
            t.height = sides[1];
            if (!readBytes(reader, what, uint64_t(t.width) * uint64_t(t.height) * 4, &t.data)) return false;
            continue;
        }
        // The default for the whole pack. Only records of textures version 2 can replace it one by
        // one.
        t.form = h.texturesJ2k == 1 ? PackImageForm::J2k : PackImageForm::Png;
        if (h.texturesVersion == 2) {
            int32_t word = 0;
            if (!get(c, &word)) return false;
            // The low half is the slot tag and the high half the image kind: 0x00010007 means tag
            // 7, stored as PNG. The shift is done unsigned so that a set top bit is not dragged
            // along.
            t.slotTag = word & 0xffff;
            const int32_t kind = int32_t(uint32_t(word) >> 16);
            // 0 leaves the copy to `texturesJ2k`, as records without a format word do.
            if (kind < 0 || kind > 2)
                return reader.fail("is corrupt: " + blockAt(what, reader.position()) + " has the image kind " +
                                   std::to_string(kind) + ", not 0, 1 (PNG) or 2 (JPEG 2000).");
            if (kind != 0) t.form = kind == 1 ? PackImageForm::Png : PackImageForm::J2k;
        }
        // Nothing is decoded here, but the size of the decoded image is charged now, so a small
        // file that announces a huge picture is refused before a decoder sees it.
        const uint64_t at = reader.position();
        if (!get(c, &t.alphaPercent) || !get(c, &t.remapMode) || !get(c, &t.remapParam) ||
            !readLength(reader, what, &t.data) || !reader.chargeAt(decodedImageBytes(t.data), what, at))
            return false;
    }
}

bool readBumps(BlockReader& reader, const ScenePackHeader& h, std::vector<PackBump>* out) {
    const char* what = "block 22 (bump maps)";
    if (h.bumpsVersion != 1 && h.bumpsVersion != 2) return unknownVariant(reader, what, h.bumpsVersion);
    PlainCursor c{reader, what};
    for (;;) {
        int32_t slot = 0;
        if (!get(c, &slot)) return false;
        if (slot < 0) return true;  // any negative index ends the list
        if (!slotWithin(reader, what, slot)) return false;
        // Built locally and added at the end, since one kind of entry is read but not kept.
        PackBump b;
        b.slot = slot;
        int32_t sides[2];
        if (!get(c, sides, 2) || !sidesWithin(reader, what, sides[0], sides[1], 0)) return false;
        b.width = sides[0];
        b.height = sides[1];
        // One byte per texel, for the raw forms as well as for the packed one.
        const uint64_t texels = uint64_t(b.width) * uint64_t(b.height);
        if (h.rawTextures == 1) {
            b.form = PackImageForm::Raw;
            if (!readBytes(reader, what, texels, &b.data)) return false;
            out->push_back(std::move(b));
            continue;
        }
        // Version 1 stores no kind and counts as 1. Version 2 reads it before the form is chosen,
        // so it is consumed even if the header settles the form.
        int32_t kind = 1;
        if (h.bumpsVersion == 2 && !get(c, &kind)) return false;
        if (kind != 1 && kind != 2) return unknownVariant(reader, what, kind);
        // Filter mode 0 goes before the kind: the texels are then stored plainly, even for kind 2.
        if (h.filterMode == 0) {
            b.form = PackImageForm::Raw;
            if (!readBytes(reader, what, texels, &b.data)) return false;
        } else if (h.texturesJ2k == 1 || kind == 2) {
            b.form = PackImageForm::J2k;
            const uint64_t at = reader.position();
            if (!readLength(reader, what, &b.data) || !reader.chargeAt(decodedImageBytes(b.data), what, at)) return false;
            // Small maps are never written in this form: one that is met leaves its slot unused.
            if (h.texturesJ2k == 1 && b.width < 32 && b.height < 32) continue;
        } else {
            b.form = PackImageForm::Packed;
            if (!readBlob(reader, what, PACK_FILTER_STRIDE1, texels, &b.data)) return false;
        }
        out->push_back(std::move(b));
    }
}

bool readLegacyBlock(BlockReader& reader, std::vector<uint8_t>* out) {
    const char* what = "block 23 (legacy packed block)";
    PlainCursor c{reader, what};
    int32_t rawSize = 0;
    // The block states its unpacked size itself, and this limit holds it to what one section may
    // give. readBlob() then reads the stored length that follows.
    if (!get(c, &rawSize) || !countWithin(reader, what, "bytes", rawSize, int64_t(PACKED_SECTION_MAX_RAW))) return false;
    return readBlob(reader, what, PACK_FILTER_STRIDE1, uint64_t(rawSize), out);
}


bool readEmbeddedFiles(BlockReader& reader, int16_t variant, bool rawSections, std::vector<PackEmbeddedFile>* out) {
    const char* what = "block 24 (embedded files)";
    if (variant != 1 && variant != 2) return unknownVariant(reader, what, variant);
    PlainCursor c{reader, what};
    for (;;) {
        int32_t marker = 0;
        if (!get(c, &marker)) return false;
        // Any value but -1 starts an entry; the marker itself is not kept.
        if (marker == -1) return true;
        const uint64_t at = reader.position();
        ByteReader content;
        if (variant == 1) {
            // Both variants end up in a ByteReader, so the name and the content are parsed by the
            // same code whether the entry was a section or a plain length and bytes.
            if (!reader.section(&content, rawSections, what)) return false;
        } else {
            std::vector<uint8_t> bytes;
            if (!readLength(reader, what, &bytes)) return false;
            content.data = std::move(bytes);
            content.size = int32_t(content.data.size());
        }
        SectionCursor sc{reader, content, what};
        const char* begin = reinterpret_cast<const char*>(content.data.data());
        const size_t nameLength = content.data.empty() ? 0 : strnlen(begin, content.data.size());
        // strnlen returns the full size when it meets no NUL, so equality means that the name does
        // not end. An empty entry gives 0 == 0 and is refused by the same test.
        if (nameLength == content.data.size())
            return reader.fail("is corrupt: " + blockAt(what, at) + " has an entry whose name does not end.");
        PackEmbeddedFile file;
        file.name.assign(begin, nameLength);
        if (!scenePackEmbeddedNameValid(file.name))
            return reader.fail("is refused: " + blockAt(what, at) + " has the name \"" + file.name +
                               "\", which is not a base name.");
        // Steps over the name and its NUL: for "a.txt" the size field starts at byte 6.
        content.pos = uint32_t(nameLength + 1);
        int32_t size = 0;
        // remaining() is evaluated after the size was read, so the limit is what really lies
        // behind it. Bytes left over after the file's content are ignored.
        if (!get(sc, &size) || !countWithin(reader, what, "bytes in a file", size, int64_t(sc.remaining()))) return false;
        file.bytes.resize(size_t(size));
        if (!sc.bytes(file.bytes.data(), uint64_t(size))) return false;
        out->push_back(std::move(file));
    }
}

// The optional trailing blocks: each starts with its marker; a pack that ends before a marker has
// none, other bytes after the last block are left unread.
bool readTrailingBlocks(BlockReader& reader, ScenePackRecord* out) {
    // parsedEnd already holds the end of block 24 from parsePack(), so there is nothing to correct
    // on this return.
    if (reader.remaining() < 4) return true;
    const uint64_t start = reader.position();
    int32_t marker = 0;
    PlainCursor c{reader, "the trailing blocks"};
    if (!get(c, &marker)) return false;
    if (marker == SCENE_PACK_SLOT_COLOURS_MARKER) {
        const char* what = "block 25 (slot colours)";
        // Steps back over the marker, so that the block's span includes it.
        const uint64_t at = reader.position() - 4;
        PlainCursor s{reader, what};
        int32_t count = 0;  // always 448 colours, whatever it says
        out->slotColours.resize(SCENE_PACK_SLOT_COUNT);
        if (!get(s, &count) || !get(s, out->slotColours.data(), out->slotColours.size())) return false;
        out->hasSlotColours = true;
        out->parsedEnd = reader.position();
        out->blocks.push_back({25, at, out->parsedEnd - at});
        if (reader.remaining() < 4) return true;
        // With slot colours present, the marker of the next block is a new read; otherwise the
        // first marker is tested again below.
        if (!get(c, &marker)) return false;
    }
    if (marker != SCENE_PACK_POINT_DATA_MARKER && marker != SCENE_PACK_OLD_POINT_DATA_MARKER) {
        // An unknown marker belongs to no block, so parsedEnd must not cover its four bytes: it
        // goes back to where the marker began, or stays at the end of the slot colours.
        out->parsedEnd = out->hasSlotColours ? out->parsedEnd : start;
        return true;
    }
    const char* what = "block 26 (point data)";
    const uint64_t pointDataAt = reader.position() - 4;
    PlainCursor p{reader, what};
    out->hasPointData = true;
    // The older marker has no cloud size behind it. Reading one there would swallow the first
    // object index.
    if (marker == SCENE_PACK_POINT_DATA_MARKER && !get(p, &out->pointCloudSize)) return false;
    for (;;) {
        int32_t index = 0;
        if (!get(p, &index)) return false;
        if (index == -1) break;
        if (!loadedWorldObject(reader, what, *out, index)) return false;
        const uint64_t nv = uint64_t(vertexCountOf(out->worldObjects[size_t(index)]));
        PackPointData entry;
        entry.worldIndex = index;
        // Seven values of 4 bytes per vertex, with the vertex count taken from the loaded object.
        if (nv * 28 > reader.remaining()) {
            uint8_t dummy;
            return p.bytes(&dummy, nv * 28);
        }
        entry.values.resize(size_t(nv) * 7);
        if (!get(p, entry.values.data(), entry.values.size())) return false;
        out->pointData.push_back(std::move(entry));
    }
    out->parsedEnd = reader.position();
    out->blocks.push_back({26, pointDataAt, out->parsedEnd - pointDataAt});
    return true;
}

bool parsePack(PackSource& source, const char* name, ScenePackRecord* out, std::string* error, bool summary = false) {
    *out = ScenePackRecord{};
    BlockReader reader(source, name, error);
    reader.setSummary(summary);
    // Lives in this frame, and the jobs reach it through a pointer. That holds because each block
    // waits for its own jobs before it returns.
    PackBudget budget;
    budget.limit = scenePackMemoryBudget();
    reader.setBudget(&budget);
    // The check for an empty project is not made here: a pack with neither script nor scene still
    // parses.
    if (!readHeadBlocks(source, reader, &out->project, &out->blocks)) return false;
    const ScenePackHeader& h = out->project.header;
    const bool raw = h.rawSections == 1;
    out->hasAnimation = h.animationVersion != 0;
    out->hasSettings = h.settingsVersion != 0;
    out->hasSun = h.sunVersion != 0;
    // Each present block read in file order, its span noted.
    auto block = [&](int32_t number, bool present, auto read) {
        // In contrast to the helper in readHeadBlocks(), this one also reports progress and asks
        // between blocks whether the load was stopped. After any refusal the record keeps what was
        // read up to then.
        const uint64_t at = reader.position();
        if (!present) return true;
        reader.progress();
        if (scenePackLoadStopped()) return reader.fail(SCENE_PACK_STOPPED);
        if (!read()) return false;
        out->blocks.push_back({number, at, reader.position() - at});
        return true;
    };
    // Numeric order is file order. It also meets the needs between blocks: 18, 20 and 26 size
    // their entries by the world objects of 12, and 19 refers to the added objects of 13.
    const bool read =
        block(4, h.worldFlagTable, [&] { return readFlagTable(reader, h.worldFlagTable, &out->worldObjectLocked); }) &&
        block(5, h.objectLinksVersion, [&] { return readLinks(reader, h.objectLinksVersion, &out->links); }) &&
        block(6, h.animationVersion, [&] { return readAnimation(reader, h.animationVersion, raw, &out->animation); }) &&
        block(7, h.settingsVersion, [&] { return readSettings(reader, h.settingsVersion, &out->settings); }) &&
        block(8, h.sunVersion, [&] { return readSun(reader, h.sunVersion, &out->sun); }) &&
        block(9, h.vegetationVersion, [&] { return readVegetation(reader, h.vegetationVersion, raw, &out->plants); }) &&
        block(10, h.geometryVersion, [&] { return readGeometry(reader, h, raw, out); }) &&
        block(11, h.lightmapsVersion, [&] { return readLightmaps(reader, h, out); }) &&
        block(12, h.worldRecords, [&] { return readWorldObjects(reader, h, raw, out); }) &&
        block(13, h.addedRecords, [&] { return readAddedObjects(reader, h, raw, out); }) &&
        block(14, h.addedFlagTable, [&] { return readAddedFlagTable(reader, h.addedFlagTable, &out->addedFlags); }) &&
        block(15, h.lightsVersion, [&] { return readLights(reader, h.lightsVersion, &out->lights); }) &&
        block(16, h.boneTreesVersion, [&] { return readBoneTrees(reader, h.boneTreesVersion, &out->boneTrees); }) &&
        block(17, h.nodeRecords, [&] { return readNodeRecords(reader, &out->nodeLists); }) &&
        block(18, h.worldMorphKeys, [&] { return readWorldMorphKeys(reader, h, raw, out); }) &&
        block(19, h.addedExtraMeshes, [&] { return readExtraMeshes(reader, raw, out); }) &&
        block(20, h.boneWeightsVersion, [&] { return readBoneWeights(reader, h, raw, out); }) &&
        block(21, h.texturesVersion, [&] { return readTextures(reader, h, &out->textures); }) &&
        block(22, h.bumpsVersion, [&] { return readBumps(reader, h, &out->bumps); }) &&
        block(23, h.legacyBlock == 1, [&] { return readLegacyBlock(reader, &out->legacyBlock); }) &&
        block(24, h.embeddedFilesVersion,
              [&] { return readEmbeddedFiles(reader, h.embeddedFilesVersion, raw, &out->embeddedFiles); });
    if (!read) return false;
    // Set before the trailing blocks are tried; readTrailingBlocks() moves it forward only if it
    // finds one.
    out->parsedEnd = reader.position();
    return readTrailingBlocks(reader, out);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

// Null means that nobody is watching. It is called on the thread that reads the pack, not by the
// section jobs, with the fraction of the pack behind the reader.
void (*scenePackLoadWatch)(float fraction) = nullptr;

// Asked between blocks and between sections, so a stop takes effect at the next of these points
// and becomes an ordinary refusal.
bool scenePackLoadStopped() { return scriptQuitRequested(); }

void PackMeshDeleter::operator()(MeshObject* mesh) const { meshDelete(mesh); }
void PackBoneTreeDeleter::operator()(BoneTree* tree) const { boneTreeDelete(tree); }

bool scenePackCheckProject(const ScenePackProjectBlocks& blocks, const char* name, std::string* error) {
    const ScenePackHeader& header = blocks.header;
    // Nothing to run and nothing to show: the player would idle in an empty window.
    if (!blocks.scriptTexts[0].empty() || !blocks.sceneText.empty() || header.worldRecords > 0 ||
        header.addedRecords > 0 || header.nodeRecords > 0)
        return true;
    if (error) *error = "The program file \"" + std::string(name ? name : "the pack") + "\" holds no script text and no scene.";
    return false;
}

bool scenePackEmbeddedNameValid(const std::string& name) {
    // The name must be a single path component: "a.txt" passes, while "a/b.txt", "..", an empty
    // name and names over 1023 bytes do not. Both kinds of slash are refused on every platform.
    return !name.empty() && name.size() <= 1023 && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

bool scenePackParseHeader(const uint8_t* bytes, size_t size, ScenePackHeader* header) {
    // Fails without touching *header. The tag is not examined here; readHeadBlocks() does that
    // before it calls.
    if (size < size_t(SCENE_PACK_HEADER_SIZE)) return false;
    // The record mirrors the file byte for byte and the target is little-endian.
    std::memcpy(header, bytes, SCENE_PACK_HEADER_SIZE);
    return true;
}

void scenePackWriteHeader(const ScenePackHeader& header, uint8_t (&out)[SCENE_PACK_HEADER_SIZE]) {
    // The exact reverse of scenePackParseHeader(): a header written and parsed again is the same
    // byte for byte.
    std::memcpy(out, &header, SCENE_PACK_HEADER_SIZE);
}

bool scenePackReadProjectBlocksMemory(const uint8_t* bytes, size_t size, const char* name,
                                      ScenePackProjectBlocks* out, std::string* error) {
    // A null pointer is treated as an empty pack, whatever size says, and is then refused because
    // it lacks the tag.
    PackSource source(bytes, bytes ? size : 0);
    return readProjectBlocks(source, name, out, error);
}

namespace {

// Opens a regular file and runs `read` over its bytes (or over the memory image while one is set);
// the messages name the path. A folder, a device or a FIFO is refused before it is opened, so
// nothing blocks.
struct MemorySource {
    // Borrowed bytes: whoever sets them must keep them alive until the reads that use them have
    // ended.
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};
MemorySource memorySource;

template <class Read>
bool withPackFile(const char* path, std::string* error, Read read) {
    // The image takes the place of any path. The path is then not opened and serves only as the
    // name in messages.
    if (memorySource.bytes) {
        PackSource source(memorySource.bytes, memorySource.size);
        return read(source);
    }
    struct stat status {};
    // A failing stat is not reported here: for a path that does not exist, fopen fails next and
    // gives the message.
    if (::stat(path, &status) == 0 && !S_ISREG(status.st_mode)) {
        if (error) *error = "The program file \"" + std::string(path) + "\" is not a regular file.";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be opened.";
        return false;
    }
    // The size is found by seeking to the end. The seek back to the start is needed because
    // PackSource counts its position from 0.
    if (fseeko(file.get(), 0, SEEK_END) != 0) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be read.";
        return false;
    }
    const off_t size = ftello(file.get());
    if (size < 0 || fseeko(file.get(), 0, SEEK_SET) != 0) {
        if (error) *error = "The program file \"" + std::string(path) + "\" cannot be read.";
        return false;
    }
    PackSource source(file.get(), uint64_t(size));
    // The file stays open for the whole call and is closed when this returns, so read must not
    // keep the source.
    return read(source);
}

}  // namespace

bool scenePackReadProjectBlocks(const char* path, ScenePackProjectBlocks* out, std::string* error) {
    return withPackFile(path, error, [&](PackSource& source) { return readProjectBlocks(source, path, out, error); });
}

bool scenePackParseMemory(const uint8_t* bytes, size_t size, const char* name, ScenePackRecord* out,
                          std::string* error) {
    PackSource source(bytes, bytes ? size : 0);
    return parsePack(source, name, out, error);
}

bool scenePackParse(const char* path, ScenePackRecord* out, std::string* error) {
    return withPackFile(path, error, [&](PackSource& source) { return parsePack(source, path, out, error); });
}

// The whole pack is still read and checked, and refused on the same terms. The difference lies in
// what is kept of the world and added objects: their names and counts.
bool scenePackParseSummary(const char* path, ScenePackRecord* out, std::string* error) {
    return withPackFile(path, error, [&](PackSource& source) { return parsePack(source, path, out, error, true); });
}

// Passing null removes the image, and paths are opened as files again.
void scenePackSetMemorySource(const uint8_t* bytes, size_t size) {
    memorySource.bytes = bytes;
    memorySource.size = bytes ? size : 0;
}

bool scenePackParseObjectRecord(const uint8_t* bytes, size_t size, const ScenePackHeader& header, int32_t variant,
                                PackObjectRecord* out, std::string* error) {
    // No field is read from this source: the bytes come through the section cursors below, and
    // messages give offset 0.
    PackSource nowhere(uint64_t(0));
    BlockReader reader(nowhere, "the object record", error);
    PackBudget budget;
    budget.limit = scenePackMemoryBudget();
    reader.setBudget(&budget);
    // Tested first because the size is stored as an int32 a few lines down.
    if (size > PACKED_SECTION_MAX_RAW) return reader.fail("is refused: the object record is larger than a section.");
    ByteReader section;
    // Copied, so the caller's bytes need to last only for this call. The record counts as already
    // inflated.
    section.data.assign(bytes, bytes + size);
    section.size = int32_t(section.data.size());
    switch (variant) {
    case 0:
    // Variant 1 is the PACK form and 0 the plain sectioned one; the raw form cannot be asked for
    // here. The header must be the one the record was written under, as it decides which optional
    // fields are present.
    case 1: {
        const char* what = "block 13 (added objects)";
        SectionCursor cursor{reader, section, what};
        out->added.mesh.reset();
        return readAddedObject(cursor, reader, header, variant == 1 ? 2 : 1, &out->added) && finishAddedObject(&out->added);
    }
    case 22: {
        const char* what = "block 19 (added-object extra meshes)";
        SectionCursor cursor{reader, section, what};
        out->extra.reset(meshObjectInit(new MeshObject));
        if (!readExtraMeshRecord(cursor, reader, what, out->extra.get())) return false;
        // The same step the jobs of block 19 take after reading, so a single record ends up like
        // one from a whole pack.
        meshCalculateNormals(out->extra.get(), -1);
        return true;
    }
    default:
        return reader.fail("is corrupt: the object record has the unknown variant " + std::to_string(variant) + ".");
    }
}
