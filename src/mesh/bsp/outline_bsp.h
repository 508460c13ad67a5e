#pragma once

// Whether a closed contour holds any vertex of another, through a two-dimensional BSP of the first
// contour whose split planes contain the extrusion axis. Used by the glyph builder of the fonts.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/plane.h"
#include "foundation/maths/vec.h"
#include "mesh/mesh_record.h"

struct OutlineSegment {
    Vec3 p0, p1;
};

inline constexpr uint8_t OUTLINE_SPLIT = 1;
inline constexpr uint8_t OUTLINE_INSIDE = 2;
inline constexpr uint8_t OUTLINE_OUTSIDE = 3;

struct OutlineBspNode {
    uint8_t kind;
    Plane plane;
    OutlineBspNode* front;
    OutlineBspNode* back;
};

struct OutlineBsp {
    OutlineBspNode* root = nullptr; // null for a contour without segments
    Vec3 axis{0, 0, 0};
};

// Segments within toleranceCoarse of a splitter go behind it.
void outlineBspBuild(OutlineBsp* bsp, IntList& contour, const MeshVertex* vertices, const Vec3& axis);
OutlineBspNode* outlineBspBuildNode(OutlineBsp* bsp, const LinkedList<OutlineSegment>& segments);
// Strictly in front goes front; true when the point ends in an inside leaf. A null root holds nothing.
bool outlineBspContainsPoint(const OutlineBspNode* root, const Vec3& point);
void outlineBspFree(OutlineBsp* bsp);
void outlineBspFreeNode(OutlineBspNode* node);
// 1 when no vertex of contourB lies inside contourA, else 0.
int32_t outlineContainsNoVertexOf(IntList& contourA, const MeshVertex* vertices, const Vec3& axis, IntList& contourB);
