#pragma once

// The bone-tree section of scene packs and script memory blocks. Version 1007 is written; 1001 to
// 1007 and the unnumbered oldest form (version 0, read with the 1003 layout) are read. Sections are
// outside input: the readers check the bone count, the size of the whole section against the bytes
// given, every parent and child index and every child count before they make a bone, and cut names
// at 31 characters. A refused section leaves the tree as boneTreeInit made it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct BoneTree;

inline constexpr int32_t BONE_SECTION_VERSION = 1007;
inline constexpr int32_t BONE_SECTION_HEADER_SIZE = 32;
inline constexpr int32_t BONE_SECTION_NAMES_SIZE = 49152;

// Bytes of a current-layout section of n bones: 49184 + 53896 n.
int64_t boneSectionSize(int32_t n);
// Bytes of a section of that version and bone count; -1 for a negative n.
int64_t boneSectionSizeOfVersion(int32_t version, int32_t n);
// The section version that a pack's bone-tree value announces (1 and values the table lacks: 0).
int32_t boneSectionVersionForPackValue(int32_t packValue);

// The current layout of the tree (boneTreeCountNodes from the root, bones by index). The tree must
// have a root and pass boneTreeCheckLimits.
std::vector<uint8_t> boneTreeSectionBytes(BoneTree* tree);
// Plain write of the section; false when a write fails.
bool boneTreeWriteSection(BoneTree* tree, FILE* file);
// The same bytes into a block large enough; returns the bytes written.
int64_t boneTreeStoreToBuffer(BoneTree* tree, uint8_t* block);

// Reads a section of `version` from the `size` bytes at `bytes` into a tree fresh from
// boneTreeInit. Returns 1 when the section's `enabled` is 1, 0 when it is not, -1 when the section is
// refused; *consumed (when given) receives the section's size on success.
int32_t boneTreeReadFile(BoneTree* tree, const uint8_t* bytes, size_t size, int32_t version, size_t* consumed);
// A current-layout section from a block of `size` bytes; bone 0 becomes the root. Same results.
int32_t boneTreeReadBuffer(BoneTree* tree, const uint8_t* block, size_t size);
