#pragma once

// Whether a point lies inside a closed mesh: three axis-parallel lines through the point, each
// counting the faces it crosses as entries and exits. Behind the `Scene`, `Added` and `World` natives
// of the formula table and of the main built-in table (the main scene's objects only).

#include <cstdint>
#include <vector>

#include "foundation/maths/vec.h"
#include "host/builtin_registration.h"

struct MeshObject;

// The crossings along one axis: coordinate and sign (+1 an entry, -1 an exit). Grows as needed.
struct CrossingList {
    std::vector<float> coordinate;
    std::vector<int32_t> sign;
    int32_t count() const { return int32_t(coordinate.size()); }
    void clear() {
        coordinate.clear();
        sign.clear();
    }
};

// Appends at most one crossing of face `face` with the segment start..end along `axis` (0, 1, 2);
// writes the mesh's last-hit point and normal on a crossing. Returns the new entry count.
int32_t faceAxisCrossing(MeshObject* mesh, int32_t face, Vec3 start, Vec3 end, CrossingList& list, int32_t flip,
                         int32_t axis);

// Reads the stored world positions and normals; flip 1 serves objects whose faces look inward.
bool meshContainsPoint(MeshObject* mesh, float x, float y, float z, int32_t flip);

// The natives (float rows): 1.0 inside, else 0.0.
float YUB_MSABI nativeAdded(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeScene(ScriptVariable* a, int32_t*, const char*);
float YUB_MSABI nativeWorld(ScriptVariable* a, int32_t*, const char*);

// `Added`, `Scene` and `World` under their declarations.
BuiltinRowList pointInMeshBuiltinRows();
