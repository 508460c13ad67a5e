/*
 * Converts a bone tree to and from one binary section. Data lies table by table, not bone by bone:
 * header, pose tables, links, key tables, names block, saved matrices. The version selects a
 * Layout, which gives both the expected size and which tables the reader takes; the writer
 * produces only the BONE_SECTION_VERSION form. Reader, writer and sizeOf must therefore agree on
 * the same order and widths. Reading checks the size and all links first, and only then changes
 * the tree.
 */
#include "scene/bones/bone_section.h"

#include <bit>
#include <cstring>
#include <memory>

#include "scene/bones/bone_tree.h"

static_assert(std::endian::native == std::endian::little, "sections are copied as little-endian values");

namespace {

struct Layout {
    int32_t keys;          // keys stored per bone
    bool offsetsScales;    // pose offsets and scales and their keys present
    // Child count, parent index, then the child slots: 18 leaves 16 slots and 130 leaves 128.
    int32_t linkInts;      // int32 of one link record
    int32_t namesSize;     // bytes of the names block, 0 none
};

Layout layoutOf(int32_t version)
{
    switch (version) {
    case 1001: return {128, false, 18, 0};
    case 1002: return {128, true, 18, 0};
    case 1004: return {256, true, 18, 4096};
    case 1005: return {1024, true, 18, 4096};
    case 1006: return {1024, true, 18, 6144};
    case 1007: return {1024, true, 130, BONE_SECTION_NAMES_SIZE};
    // Any unlisted version also lands here, including the 0 that boneSectionVersionForPackValue
    // returns for an unknown pack value.
    default: return {256, true, 18, 0};  // 1003, and the oldest form
    }
}

// Per bone: pivot and angles (24 bytes), offset and scale (24, if present), orientation (16),
// links, keys, and one matrix (64). Version 1001 gives 24 + 16 + 72 + 128 * 28 + 64 = 3760 bytes
// and version 1007 gives 53896. The sum is 64-bit because at that size about 40000 bones would
// pass the int32 range.
int64_t sizeOf(const Layout& l, int64_t n)
{
    const int64_t os = l.offsetsScales ? 24 : 0;
    const int64_t perBone = 24 + os + 16 + 4 * int64_t(l.linkInts) + int64_t(l.keys) * (12 + os + 16) + 64;
    return BONE_SECTION_HEADER_SIZE + n * perBone + l.namesSize;
}

// A forward cursor over a section whose whole size was checked first.
struct Cursor {
    const uint8_t* p;
    template <class T>
    void take(T* out, size_t count)
    {
        if (count == 0)
            return;  // an empty table may have no storage
        // Copied bytewise, since a table may start at an address not aligned for T.
        std::memcpy(static_cast<void*>(out), p, sizeof(T) * count);
        p += sizeof(T) * count;
    }
    int32_t int32()
    {
        int32_t v;
        take(&v, 1);
        return v;
    }
};

// Puts carry no bounds check: the buffer must have been sized for everything that is written to
// it.
struct Sink {
    uint8_t* p;
    template <class T>
    void put(const T* in, size_t count)
    {
        if (count == 0)
            return;
        std::memcpy(p, static_cast<const void*>(in), sizeof(T) * count);
        p += sizeof(T) * count;
    }
};

// Returns -1 for a refused section, otherwise 1 if the stored enabled value is 1 and 0 if it is
// anything else; 0 is thus a successful read. With rootIsBone0 the first bone becomes the root
// whatever the links say.
int32_t readSection(BoneTree* tree, const uint8_t* bytes, size_t size, int32_t version, bool rootIsBone0,
                    size_t* consumed)
{
    if (size < size_t(BONE_SECTION_HEADER_SIZE))
        return -1;
    int32_t n;
    std::memcpy(&n, bytes, 4);
    // The count is limited before it enters any size computation or allocation.
    if (n < 0 || n > BONE_TREE_MAX_BONES)
        return -1;
    const Layout l = layoutOf(version);
    const int64_t total = sizeOf(l, n);
    // This one comparison covers every later read through the cursor, which has no checks of its
    // own.
    if (uint64_t(total) > size)
        return -1;

    Cursor c{bytes + 4};
    int32_t enabled = c.int32();
    Vec3 extraA, extraB;
    c.take(&extraA, 1);
    c.take(&extraB, 1);
    const size_t count = size_t(n);
    // Versions without offsets and scales keep these defaults, no shift and unit scale.
    std::vector<Vec3> pivots(count), angles(count), offsets(count, Vec3{0, 0, 0}), scales(count, Vec3{1, 1, 1});
    std::vector<Quat> orientations(count);
    c.take(pivots.data(), size_t(n));
    c.take(angles.data(), size_t(n));
    if (l.offsetsScales) {
        c.take(offsets.data(), size_t(n));
        c.take(scales.data(), size_t(n));
    }
    c.take(orientations.data(), size_t(n));
    std::vector<int32_t> links(size_t(n) * size_t(l.linkInts));
    c.take(links.data(), links.size());
    // Every index is checked before a bone exists, so a refused section leaves nothing behind.
    const int32_t slots = l.linkInts - 2;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* record = &links[size_t(i) * size_t(l.linkInts)];
        // The child count must fit the record's slots, and -1 is accepted only as a parent, where
        // it means none.
        if (record[0] < 0 || record[0] > slots || record[1] < -1 || record[1] >= n)
            return -1;
        for (int32_t j = 0; j < record[0]; ++j)
            if (record[2 + j] < 0 || record[2 + j] >= n)
                return -1;
    }
    const size_t keyCount = size_t(n) * size_t(l.keys);
    std::vector<Vec3> keyAngles(keyCount), keyOffsets, keyScales;
    std::vector<Quat> keyOrientations(keyCount);
    c.take(keyAngles.data(), keyCount);
    if (l.offsetsScales) {
        keyOffsets.resize(keyCount);
        keyScales.resize(keyCount);
        c.take(keyOffsets.data(), keyCount);
        c.take(keyScales.data(), keyCount);
    }
    c.take(keyOrientations.data(), keyCount);
    // The names are only remembered here, since the bones to receive them do not exist yet; the
    // cursor moves over the whole block to reach the matrices.
    const uint8_t* names = c.p;
    c.p += l.namesSize;

    tree->enabled = enabled;
    tree->extraVectorA = extraA;
    tree->extraVectorB = extraB;
    // The tree becomes the owner of these arrays and bones. Its pointers are simply replaced, so
    // it must hold none of its own on entry. An empty section still gets one-element arrays.
    tree->ownedBones = new BoneNode*[size_t(n > 0 ? n : 1)];
    tree->ownedBoneCount = n;
    // All bones are created before any is linked, because a record may name a bone that comes
    // later.
    for (int32_t i = 0; i < n; ++i) {
        tree->ownedBones[i] = new BoneNode;
        boneNodeInit(tree->ownedBones[i], nullptr, i);
    }
    BoneNode** bones = tree->ownedBones;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t* record = &links[size_t(i) * size_t(l.linkInts)];
        BoneNode* b = bones[i];
        // If several bones have no parent, the last of them becomes the root, unless rootIsBone0
        // overrides it below.
        if (record[1] == -1)
            tree->root = b;
        else
            b->parent = bones[record[1]];
        for (int32_t j = 0; j < record[0]; ++j) {
            BoneNode* child = bones[record[2 + j]];
            bool listed = false;
            for (int32_t k = 0; k < b->childCount; ++k)
                listed = listed || b->children[k] == child;
            // A repeated child is entered once, so slots 5, 5, 7 give the children 5 and 7;
            // children beyond BONE_MAX_CHILDREN are dropped.
            if (!listed && b->childCount < BONE_MAX_CHILDREN)
                b->children[b->childCount++] = child;
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        BoneNode* b = bones[i];
        b->pivot = pivots[size_t(i)];
        b->angles = angles[size_t(i)];
        b->offset = offsets[size_t(i)];
        b->scale = scales[size_t(i)];
        b->orientation = orientations[size_t(i)];
        const size_t first = size_t(i) * size_t(l.keys);
        // Older layouts fill only the first 128 or 256 keys; the later ones keep what boneNodeInit
        // gave them.
        std::memcpy(b->keyAngles, &keyAngles[first], sizeof(Vec3) * size_t(l.keys));
        std::memcpy(b->keyOrientations, &keyOrientations[first], sizeof(Quat) * size_t(l.keys));
        if (l.offsetsScales) {
            std::memcpy(b->keyOffsets, &keyOffsets[first], sizeof(Vec3) * size_t(l.keys));
            std::memcpy(b->keyScales, &keyScales[first], sizeof(Vec3) * size_t(l.keys));
        }
    }
    // Names one after the other, each cut at 31 characters; bones past the block keep "node%d".
    size_t at = 0;
    for (int32_t i = 0; i < n && l.namesSize > 0 && at < size_t(l.namesSize); ++i) {
        const size_t left = size_t(l.namesSize) - at;
        // Bounded by what is left of the block, so a last name without a terminator does not run
        // into the matrices.
        const size_t length = strnlen(reinterpret_cast<const char*>(names + at), left);
        const size_t kept = length < size_t(BONE_NAME_SIZE - 1) ? length : size_t(BONE_NAME_SIZE - 1);
        std::memcpy(bones[i]->name, names + at, kept);
        bones[i]->name[kept] = 0;
        // Advances by the stored length, not the kept one: a name of 40 characters keeps 31, but
        // the next name starts 41 bytes on.
        at += length + 1;
    }
    tree->matrixCount = n;
    tree->matrices = new Mat4[size_t(n > 0 ? n : 1)];
    tree->savedMatrices = new Mat4[size_t(n > 0 ? n : 1)];
    // The working matrices are not stored in the section and start as identity; only the saved
    // ones are read.
    for (int32_t i = 0; i < n; ++i)
        mat4InitIdentity(tree->matrices[i]);
    c.take(tree->savedMatrices, size_t(n));
    if (rootIsBone0 && n > 0)
        tree->root = bones[0];
    if (consumed != nullptr)
        *consumed = size_t(total);
    return enabled == 1 ? 1 : 0;
}

}  // namespace

int64_t boneSectionSize(int32_t n) { return sizeOf(layoutOf(BONE_SECTION_VERSION), n); }

int64_t boneSectionSizeOfVersion(int32_t version, int32_t n) { return n < 0 ? -1 : sizeOf(layoutOf(version), n); }

int32_t boneSectionVersionForPackValue(int32_t packValue)
{
    switch (packValue) {
    case 2: case 3: return 1001;
    case 4: return 1002;
    case 5: case 6: return 1003;
    case 7: return 1004;
    case 8: return 1005;
    case 9: return 1006;
    case 10: return 1007;
    default: return 0;
    }
}

// Empty when the tree has no root or fails the limit check, which both writers below treat as
// nothing to write.
std::vector<uint8_t> boneTreeSectionBytes(BoneTree* tree)
{
    if (tree->root == nullptr || !boneTreeCheckLimits(tree))
        return {};
    const std::vector<BoneNode*> found = boneTreeBonesByIndex(tree);
    const int32_t n = int32_t(found.size());
    // An index the links do not reach is written as a new bone, so the layout stays whole.
    std::unique_ptr<BoneNode> blank(new BoneNode);
    std::vector<const BoneNode*> bones(found.size());
    for (int32_t i = 0; i < n; ++i) {
        if (found[size_t(i)] != nullptr) {
            bones[size_t(i)] = found[size_t(i)];
        } else {
            boneNodeInit(blank.get(), nullptr, i);
            bones[size_t(i)] = blank.get();
        }
    }
    // The zero fill matters: it supplies the terminator after each name and the unused rest of the
    // names block.
    std::vector<uint8_t> out(size_t(boneSectionSize(n)), 0);
    Sink s{out.data()};
    s.put(&n, 1);
    s.put(&tree->enabled, 1);
    s.put(&tree->extraVectorA, 1);
    s.put(&tree->extraVectorB, 1);
    for (const BoneNode* b : bones) s.put(&b->pivot, 1);
    for (const BoneNode* b : bones) s.put(&b->angles, 1);
    for (const BoneNode* b : bones) s.put(&b->offset, 1);
    for (const BoneNode* b : bones) s.put(&b->scale, 1);
    for (const BoneNode* b : bones) s.put(&b->orientation, 1);
    // Links name only bones of the section, so what is written always reads back: a parent outside
    // it (a parent pointer the walks never reach) is written as none, and an empty child entry is left out.
    auto written = [&](const BoneNode* b) {
        return b != nullptr && b->index >= 0 && b->index < n && found[size_t(b->index)] == b;
    };
    for (const BoneNode* b : bones) {
        int32_t record[130];
        for (int32_t& v : record) v = -1;
        int32_t count = 0;
        // Children are packed without gaps and unused slots stay -1. A bone with parent 2 and
        // child entries null, 4, 9 is written as 2, 2, 4, 9, -1 and so on.
        for (int32_t k = 0; k < b->childCount && k < BONE_MAX_CHILDREN; ++k)
            if (written(b->children[k]))
                record[2 + count++] = b->children[k]->index;
        record[0] = count;
        record[1] = written(b->parent) ? b->parent->index : -1;
        s.put(record, 130);
    }
    for (const BoneNode* b : bones) s.put(b->keyAngles, BONE_KEY_COUNT);
    for (const BoneNode* b : bones) s.put(b->keyOffsets, BONE_KEY_COUNT);
    for (const BoneNode* b : bones) s.put(b->keyScales, BONE_KEY_COUNT);
    for (const BoneNode* b : bones) s.put(b->keyOrientations, BONE_KEY_COUNT);
    uint8_t* names = s.p;
    for (const BoneNode* b : bones) {
        const size_t length = strnlen(b->name, BONE_NAME_SIZE - 1);
        std::memcpy(names, b->name, length);
        names += length + 1;
    }
    s.p += BONE_SECTION_NAMES_SIZE;
    Mat4 identity;
    mat4InitIdentity(identity);
    // Bones without a saved matrix get the identity, so the table always has n entries.
    for (int32_t i = 0; i < n; ++i)
        s.put(tree->savedMatrices != nullptr && i < tree->matrixCount ? &tree->savedMatrices[i] : &identity, 1);
    return out;
}

// False both when there is nothing to write and when the file takes fewer bytes than given; in the
// second case part of the section may already be in the file.
bool boneTreeWriteSection(BoneTree* tree, FILE* file)
{
    const std::vector<uint8_t> bytes = boneTreeSectionBytes(tree);
    return !bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

// The block must have room for boneSectionSize of the tree's bone count. Returns the bytes stored,
// or 0 with the block untouched when the tree is refused.
int64_t boneTreeStoreToBuffer(BoneTree* tree, uint8_t* block)
{
    const std::vector<uint8_t> bytes = boneTreeSectionBytes(tree);
    if (!bytes.empty())
        std::memcpy(block, bytes.data(), bytes.size());
    return int64_t(bytes.size());
}

// The links decide the root here, and consumed, set only on success, tells the caller where the
// data after the section begins.
int32_t boneTreeReadFile(BoneTree* tree, const uint8_t* bytes, size_t size, int32_t version, size_t* consumed)
{
    return readSection(tree, bytes, size, version, false, consumed);
}

// Expects the layout boneTreeStoreToBuffer writes, and takes bone 0 as the root.
int32_t boneTreeReadBuffer(BoneTree* tree, const uint8_t* block, size_t size)
{
    return readSection(tree, block, size, BONE_SECTION_VERSION, true, nullptr);
}
