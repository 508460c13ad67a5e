#pragma once

// FaceGroup: one run of triangles of a buffer drawn with one set of textures, kept as a 48-byte record
// in the buffer's group list (built by the mesh builder, drawn by the object draw).

#include <cstdint>
#include <cstring>

#include "foundation/lists/linked_list.h"

struct FaceGroup {
    int32_t firstIndex;     // first index of the range
    int32_t endIndex;       // end of the range (exclusive)
    int16_t texture;        // texture slot of the faces
    int16_t secondTexture;  // 0 when the flags do not ask for it
    int16_t lightmap;       // light-map atlas page, -1 when the flags do not ask for it
    int16_t vectors;        // atlas page of the vectors map, -1 likewise
    int16_t layer;          // draw layer 0 to 2
    int16_t extra;          // the face tag in per-tag mode, else 0
    int32_t groupNumber;    // -1: drawn under the default group filter
    // The range as it was before a script first narrowed it (-1 each until then).
    int32_t savedFirst = -1;
    int32_t savedEnd = -1;
};
static_assert(sizeof(FaceGroup) <= sizeof(ListRecord48));

inline FaceGroup faceGroupRead(const ListRecord48& record) {
    FaceGroup group;
    std::memcpy(&group, record.bytes, sizeof group);
    return group;
}

inline void faceGroupWrite(ListRecord48& record, const FaceGroup& group) {
    std::memcpy(record.bytes, &group, sizeof group);
}
