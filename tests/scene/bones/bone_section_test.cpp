/*
 * Tests how a bone tree is stored as a section of bytes and read back, by two routes. Trees from
 * makeTree are written by the real writers and must come back byte for byte; sections of older
 * versions and damaged ones are laid out by buildSection from a SectionSpec, since they need bytes
 * chosen by hand. The file reader is told the version, the buffer reader is not and is given the
 * 1007 layout. Both return the section's enabled value on success and -1 on refusal, so 0 is a
 * success too.
 */
#include "scene/bones/bone_section.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "../bone_fixtures.h"

namespace {

// A section of any version built field by field: bone i has parent parents[i] and the children
// listed for it; key angle k of bone i is (i, k, 0) for every stored key, so misplaced keys show.
struct SectionSpec {
    int32_t version = 1007;
    std::vector<int32_t> parents;
    std::vector<std::vector<int32_t>> children;
    int32_t enabled = 1;
    std::string names;  // raw names block content (NULs included)
    bool forced = false;      // write forceCount in place of the real bone count
    int32_t forceCount = 0;
};

// Sizes that differ between versions. keys is the number stored per bone in each key track,
// linkInts the length of a bone's link record, and namesSize the bytes of the one names block
// shared by all bones. A link record holds the child count, the parent and then child slots, so 18
// ints leave room for 16 children and 130 for 128.
struct VersionShape {
    int32_t keys, linkInts, namesSize;
    bool offsetsScales;
};

VersionShape shapeOf(int32_t version)
{
    switch (version) {
    case 1001: return {128, 18, 0, false};
    case 1002: return {128, 18, 0, true};
    case 1004: return {256, 18, 4096, true};
    case 1005: return {1024, 18, 4096, true};
    case 1006: return {1024, 18, 6144, true};
    case 1007: return {1024, 130, 49152, true};
    // Covers 1003 as well as 0, the value for a section without a known version.
    default: return {256, 18, 0, true};
    }
}

// Appends the value's bytes as they lie in memory, so T must be a plain type without pointers or
// padding.
template <class T>
void put(std::vector<uint8_t>& out, const T& v)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

// The order of the blocks is the format itself: each block holds its data for all bones before the
// next one starts. Values carry the bone or key index where possible, so a reader that steps
// wrongly picks up a visibly wrong number.
std::vector<uint8_t> buildSection(const SectionSpec& spec)
{
    const VersionShape s = shapeOf(spec.version);
    const int32_t n = int32_t(spec.parents.size());
    std::vector<uint8_t> out;
    // A forced count changes this field alone; the data that follows still belongs to the real
    // bones.
    put(out, spec.forced ? spec.forceCount : n);
    put(out, spec.enabled);
    put(out, Vec3{1, 2, 3});
    // Read back as extraVectorB, whose z of 6 the version 1001 test looks for.
    put(out, Vec3{4, 5, 6});
    for (int32_t i = 0; i < n; ++i) put(out, Vec3{float(i), 0, 0});       // pivots
    for (int32_t i = 0; i < n; ++i) put(out, Vec3{0, float(i), 0});       // angles
    if (s.offsetsScales) {
        for (int32_t i = 0; i < n; ++i) put(out, Vec3{0, 0, float(i)});   // offsets
        for (int32_t i = 0; i < n; ++i) put(out, Vec3{2, 2, 2});          // scales
    }
    for (int32_t i = 0; i < n; ++i) put(out, Quat{1, 0, 0, 0});
    for (int32_t i = 0; i < n; ++i) {
        // Unused child slots stay -1, which the writer test also expects.
        std::vector<int32_t> record(size_t(s.linkInts), -1);
        const auto& kids = i < int32_t(spec.children.size()) ? spec.children[size_t(i)] : std::vector<int32_t>{};
        record[0] = int32_t(kids.size());
        record[1] = spec.parents[size_t(i)];
        // record[0] keeps the full count even when the slots run out: 17 children in an 18-int
        // record say 17 but store 16.
        for (size_t k = 0; k < kids.size() && 2 + k < record.size(); ++k) record[2 + k] = kids[k];
        for (int32_t v : record) put(out, v);
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < s.keys; ++k) put(out, Vec3{float(i), float(k), 0});
    if (s.offsetsScales) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < s.keys; ++k) put(out, Vec3{0, 0, float(k)});
        for (int32_t i = 0; i < n; ++i)
            for (int32_t k = 0; k < s.keys; ++k) put(out, Vec3{3, 3, 3});
    }
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < s.keys; ++k) put(out, Quat{1, 0, 0, 0});
    std::vector<uint8_t> names(size_t(s.namesSize), 0);
    // Names beyond the block are cut off, and what they leave free stays zero, so bones without a
    // name of their own read as empty.
    if (!names.empty())
        std::memcpy(names.data(), spec.names.data(), std::min(spec.names.size(), names.size()));
    out.insert(out.end(), names.begin(), names.end());
    for (int32_t i = 0; i < n; ++i) {
        Mat4 m;
        mat4InitIdentity(m);
        // Puts the bone's index in the x translation, to tell the saved matrices apart after
        // reading.
        m.m[12] = float(i);
        put(out, m);
    }
    return out;
}

// An initialised tree without bones, which is what the readers expect to fill.
TreePtr freshTree()
{
    TreePtr tree(new BoneTree);
    boneTreeInit(tree.get());
    return tree;
}

TEST(BoneSection, OneBoneWritesItsSizeAndReadsBackEqualThroughBothReaders)
{
    TreePtr tree = makeTree({-1}, {{1, 2, 3}});
    BoneNode* b = bone(tree, 0);
    std::strcpy(b->name, "hip");
    // 1023 is the last key of a track, so a track stored one key short would lose it.
    b->keyAngles[1023] = Vec3{7, 8, 9};
    b->keyScales[5] = Vec3{2, 2, 2};
    tree->enabled = 1;
    tree->extraVectorB = Vec3{0, 1, 0};
    tree->savedMatrices[0].m[13] = 4;
    const std::vector<uint8_t> bytes = boneTreeSectionBytes(tree.get());
    // Header 32, vectors and orientation 64, links 130 * 4 = 520, keys 1024 * (3 * 12 + 16) =
    // 53248, names 49152 and matrix 64 add up to 103080.
    ASSERT_EQ(bytes.size(), 103080u);
    EXPECT_EQ(boneSectionSize(1), 103080);
    int32_t link[130];
    // Skips the 32-byte header and the single bone's four vectors and quaternion (4 * 12 + 16 =
    // 64) to reach its link record. A lone root has 0 children, and both its parent and its slots
    // are -1.
    std::memcpy(link, bytes.data() + 32 + 64, sizeof link);
    EXPECT_EQ(link[0], 0);
    for (int i = 1; i < 130; ++i) EXPECT_EQ(link[i], -1) << i;

    for (bool fromBuffer : {false, true}) {
        TreePtr back = freshTree();
        size_t consumed = 0;
        const int32_t result = fromBuffer ? boneTreeReadBuffer(back.get(), bytes.data(), bytes.size())
                                          : boneTreeReadFile(back.get(), bytes.data(), bytes.size(), 1007, &consumed);
        EXPECT_EQ(result, 1);
        ASSERT_NE(back->root, nullptr);
        EXPECT_EQ(back->root->index, 0);
        EXPECT_STREQ(back->root->name, "hip");
        // Writing the tree again and comparing bytes covers every stored field at once, including
        // those not checked by name.
        EXPECT_EQ(boneTreeSectionBytes(back.get()), bytes) << fromBuffer;
        if (!fromBuffer) {
            EXPECT_EQ(consumed, bytes.size());
        }
    }

    // The buffer writer and the file writer give the same bytes.
    std::vector<uint8_t> block(bytes.size());
    EXPECT_EQ(boneTreeStoreToBuffer(tree.get(), block.data()), int64_t(bytes.size()));
    EXPECT_EQ(block, bytes);
    // Takes the third route out, through a FILE; the position afterwards shows how many bytes were
    // written.
    FILE* f = std::tmpfile();
    ASSERT_TRUE(boneTreeWriteSection(tree.get(), f));
    EXPECT_EQ(std::ftell(f), long(bytes.size()));
    std::fclose(f);
}

TEST(BoneSection, ATreeOfSeveralBonesRoundTrips)
{
    TreePtr tree = makeTree({-1, 0, 0, 2, 2}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {1, 2, 0}});
    for (int i = 0; i < 5; ++i) {
        // Each bone gets its keys at a different place (offsets at 0, 100 to 400, orientations at
        // 900 to 904), so swapped bones or tracks would show in the bytes.
        bone(tree, i)->keyOffsets[i * 100] = Vec3{float(i), 1, 2};
        quatFromEulerDeg(bone(tree, i)->keyOrientations[900 + i], 0, float(i), 0);
    }
    const std::vector<uint8_t> bytes = boneTreeSectionBytes(tree.get());
    ASSERT_EQ(int64_t(bytes.size()), boneSectionSize(5));
    TreePtr back = freshTree();
    EXPECT_EQ(boneTreeReadFile(back.get(), bytes.data(), bytes.size(), 1007, nullptr), 0);  // enabled 0
    ASSERT_NE(back->root, nullptr);
    EXPECT_EQ(back->root->childCount, 2);
    // The links must point into the new tree's own bones, not merely carry the right index.
    EXPECT_EQ(back->ownedBones[4]->parent, back->ownedBones[2]);
    EXPECT_EQ(boneTreeSectionBytes(back.get()), bytes);
}

TEST(BoneSection, Version1001FillsWhatItLacks)
{
    SectionSpec spec;
    spec.version = 1001;
    spec.parents = {-1, 0};
    spec.children = {{1}, {}};
    const std::vector<uint8_t> bytes = buildSection(spec);
    // Without offsets, scales and names a bone takes 40 + 72 + 128 * 28 + 64 = 3760 bytes, so two
    // bones and the header make 7552.
    ASSERT_EQ(int64_t(bytes.size()), boneSectionSizeOfVersion(1001, 2));
    TreePtr tree = freshTree();
    ASSERT_EQ(boneTreeReadFile(tree.get(), bytes.data(), bytes.size(), 1001, nullptr), 1);
    BoneNode* b = tree->ownedBones[1];
    // This version has no names block, so the reader makes the name from the index.
    EXPECT_STREQ(b->name, "node1");
    EXPECT_EQ(b->offset.z, 0);
    EXPECT_EQ(b->scale.x, 1);
    // Key 127 is the last one stored; from 128 on the reader has to fill in defaults: zero angles,
    // scale 1 and the identity orientation.
    EXPECT_EQ(b->keyAngles[127].y, 127);
    EXPECT_EQ(b->keyAngles[127].x, 1);  // bone 1's own keys
    EXPECT_EQ(b->keyAngles[128].y, 0);
    EXPECT_EQ(b->keyScales[500].x, 1);
    EXPECT_EQ(b->keyOrientations[128].w, 1);
    EXPECT_EQ(tree->savedMatrices[1].m[12], 1);
    EXPECT_EQ(tree->extraVectorB.z, 6);
}

TEST(BoneSection, OlderLayoutsPlaceKeysAndNames)
{
    struct Case {
        int32_t version, keys;
        bool names;
    };
    // 0 stands for an unknown version and is read with the same layout as 1003.
    for (const Case c : {Case{1002, 128, false}, Case{1003, 256, false}, Case{0, 256, false},
                         Case{1004, 256, true}, Case{1005, 1024, true}, Case{1006, 1024, true}}) {
        SectionSpec spec;
        spec.version = c.version;
        spec.parents = {-1, 0, 0};
        spec.children = {{1, 2}};
        // The explicit length keeps the zero bytes inside the string. Two names are given for
        // three bones, so the last bone reads an empty name.
        spec.names = std::string("a\0bb\0", 5);
        const std::vector<uint8_t> bytes = buildSection(spec);
        TreePtr tree = freshTree();
        ASSERT_EQ(boneTreeReadFile(tree.get(), bytes.data(), bytes.size(), c.version, nullptr), 1) << c.version;
        BoneNode* last = tree->ownedBones[2];
        // x is the bone and y the key: for 1002 the last stored key of bone 2 is (2, 127, 0). A
        // reader using another version's key count would land on a different pair.
        EXPECT_EQ(last->keyAngles[c.keys - 1].x, 2) << c.version;
        EXPECT_EQ(last->keyAngles[c.keys - 1].y, float(c.keys - 1)) << c.version;
        EXPECT_EQ(last->keyOffsets[c.keys - 1].z, float(c.keys - 1)) << c.version;
        EXPECT_EQ(last->scale.x, 2) << c.version;
        EXPECT_STREQ(tree->ownedBones[1]->name, c.names ? "bb" : "node1") << c.version;
        // With a names block an empty name is kept as it is; the made-up node2 appears when the
        // version has no block.
        EXPECT_STREQ(last->name, c.names ? "" : "node2") << c.version;
        EXPECT_EQ(tree->savedMatrices[2].m[12], 2) << c.version;
    }
}

TEST(BoneSection, PackValuesMapToVersions)
{
    // Indexed by the pack value: 2 and 3 both give 1001, 10 gives 1007, and the values at either
    // end (0, 1 and 11) give 0.
    const int32_t want[12] = {0, 0, 1001, 1001, 1002, 1003, 1003, 1004, 1005, 1006, 1007, 0};
    for (int32_t value = 0; value < 12; ++value)
        EXPECT_EQ(boneSectionVersionForPackValue(value), want[value]) << value;
}

TEST(BoneSection, BadSectionsAreRefusedBeforeAnyBoneIsMade)
{
    struct Case {
        const char* what;
        SectionSpec spec;
        int64_t cut;  // bytes removed from the end
    };
    // Every case except the last spec is this sound tree with one thing changed; bones 3 and 4
    // have no entry in children and so get none.
    SectionSpec good;
    good.parents = {-1, 0, 0, 1, 1};
    good.children = {{1, 2}, {3, 4}};
    SectionSpec badParent = good;
    badParent.parents[3] = 7;
    SectionSpec badChild = good;
    badChild.children[1] = {3, 5};
    SectionSpec negativeChild = good;
    negativeChild.children[1] = {-1};
    SectionSpec tooManyBones = good;
    tooManyBones.forced = true;
    tooManyBones.forceCount = 1537;
    SectionSpec negativeCount = good;
    negativeCount.forced = true;
    negativeCount.forceCount = -2;
    // Built on its own because it needs an old version: 18 bones with bone 0 as the parent of the
    // other 17, one more than its record can hold.
    SectionSpec oldTooManyChildren;
    oldTooManyChildren.version = 1003;
    oldTooManyChildren.parents = std::vector<int32_t>(18, 0);
    oldTooManyChildren.parents[0] = -1;
    oldTooManyChildren.children = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}};
    // The last case leaves 31 bytes, one short of the 32-byte header.
    const Case cases[] = {
        {"parent 7 of 5 bones", badParent, 0},    {"child index 5 of 5 bones", badChild, 0},
        {"child index -1", negativeChild, 0},     {"1537 bones", tooManyBones, 0},
        {"negative count", negativeCount, 0},     {"17 children in a 16-entry record", oldTooManyChildren, 0},
        {"one byte short", good, 1},              {"header only", good, int64_t(boneSectionSize(5)) - 31},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = buildSection(c.spec);
        bytes.resize(size_t(int64_t(bytes.size()) - c.cut));
        TreePtr file = freshTree(), buffer = freshTree();
        EXPECT_EQ(boneTreeReadFile(file.get(), bytes.data(), bytes.size(), c.spec.version, nullptr), -1) << c.what;
        // A refused section must leave the tree as freshTree made it, without a root or a bone
        // array.
        EXPECT_EQ(file->root, nullptr) << c.what;
        EXPECT_EQ(file->ownedBones, nullptr) << c.what;
        // The buffer reader takes no version, so a section of an older layout cannot be put to it.
        if (c.spec.version == 1007) {
            EXPECT_EQ(boneTreeReadBuffer(buffer.get(), bytes.data(), bytes.size()), -1) << c.what;
        }
    }
    const std::vector<uint8_t> bytes = buildSection(good);
    TreePtr tree = freshTree();
    // The unchanged spec is accepted, which shows that the refusals above come from the changes.
    EXPECT_EQ(boneTreeReadFile(tree.get(), bytes.data(), bytes.size(), 1007, nullptr), 1);
}

TEST(BoneSection, ChildrenListedTwiceAreKeptOnceAndBufferReadsMakeBoneZeroTheRoot)
{
    SectionSpec spec;
    spec.parents = {1, -1, 1};
    // Bone 1 names bones 0 and 2 twice each; childCount must come out as 2, not 4.
    spec.children = {{}, {0, 2, 0, 2}};
    const std::vector<uint8_t> bytes = buildSection(spec);
    TreePtr file = freshTree();
    ASSERT_EQ(boneTreeReadFile(file.get(), bytes.data(), bytes.size(), 1007, nullptr), 1);
    // The same bytes give two different roots: the file reader takes bone 1, whose parent is -1,
    // while the buffer reader takes bone 0 whatever its parent says.
    EXPECT_EQ(file->root, file->ownedBones[1]);
    EXPECT_EQ(file->root->childCount, 2);
    TreePtr buffer = freshTree();
    ASSERT_EQ(boneTreeReadBuffer(buffer.get(), bytes.data(), bytes.size()), 1);
    EXPECT_EQ(buffer->root, buffer->ownedBones[0]);
}

TEST(BoneSection, NamesAreCutAt31AndAnUnreachableBoneIsStillFreed)
{
    SectionSpec spec;
    spec.parents = {-1, 0};
    spec.children = {{}};  // bone 1 names a parent that does not list it
    // The 40 letters are cut to 31 in the bone, but the next name must still start after the zero
    // byte, not after the 31st letter, or bone 1 would be called by the leftover letters.
    spec.names = std::string(40, 'x') + std::string("\0tail", 5);
    const std::vector<uint8_t> bytes = buildSection(spec);
    TreePtr tree = freshTree();
    ASSERT_EQ(boneTreeReadFile(tree.get(), bytes.data(), bytes.size(), 1007, nullptr), 1);
    EXPECT_EQ(std::string(tree->ownedBones[0]->name), std::string(31, 'x'));
    EXPECT_STREQ(tree->ownedBones[1]->name, "tail");
    // The count follows the child lists from the root, so bone 1 is left out although ownedBones
    // still holds it.
    EXPECT_EQ(boneTreeBoneCount(tree.get()), 1);
}

}  // namespace

namespace {

TEST(BoneSection, WhatIsWrittenAlwaysReadsBack)
{
    // Read from memory, bone 0 is the root but its parent pointer names bone 2, which the walks
    // from it never reach: the written section of one bone must not name bone 2.
    SectionSpec spec;
    // Bone 0 names bone 2 as its parent but lists no children, so a walk from it finds one bone.
    spec.parents = {2, 0, 1};
    spec.children = {{}, {2}, {0}};
    const std::vector<uint8_t> bytes = buildSection(spec);
    TreePtr tree = freshTree();
    ASSERT_EQ(boneTreeReadBuffer(tree.get(), bytes.data(), bytes.size()), 1);
    const std::vector<uint8_t> written = boneTreeSectionBytes(tree.get());
    // If the parent were written as 2, the file reader would refuse the section, because 2 is not
    // an index in a tree of one bone.
    ASSERT_EQ(int64_t(written.size()), boneSectionSize(1));
    TreePtr back = freshTree();
    EXPECT_EQ(boneTreeReadFile(back.get(), written.data(), written.size(), 1007, nullptr), 1);
    EXPECT_EQ(back->root, back->ownedBones[0]);
}

}  // namespace
