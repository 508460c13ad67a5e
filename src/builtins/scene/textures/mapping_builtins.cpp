// The texture mapping built-ins: mapping operations on added objects (the whole object, whatever it
// had selected; the unfolding is the modelling language's MAPPER PARADIZE) and the texture coordinate
// and texel under an object's last hit point.

#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/textures/mapping_info.h"
#include "builtins/scene/textures/texture_scene.h"

#include "mesh/mapping/region_mapping.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "mesh/tolerances.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

// Runs one mapping operation over a whole added object, or works out the texture coordinate and
// texel under an object's last hit point. The mapping handlers share one path: unselectedAdded
// finds the object and clears its face tags and marks, the operation runs, and the object is
// flagged as changed. The hit readers go through mappingInfoFromHit, which leaves its answer in
// the shared mappingInfo, so a later successful call replaces the coordinate of an earlier one.
MappingInfo mappingInfo;

namespace {

using Args = ScriptVariable*;

// Tags and marks cleared first, so the operation's selection is the whole object.
MeshObject* unselectedAdded(int32_t n) {
    // Looked up in the current scene, whatever texture scene is set; an unknown number returns
    // before any face is touched.
    MeshObject* o = addedAt(currentScene, n);
    if (o == nullptr) return nullptr;
    for (int32_t i = 0; i < o->faceCount; ++i) o->faces[i].tag = 0, o->faces[i].mark = 0;
    return o;
}

// Op is a template argument, so this one body gives each plain mapping row a handler of its own
// with the signature the table needs.
template <void (*Op)(MeshObject*)>
int32_t YUB_MSABI mapWhole(Args a, int32_t*, const char*) {
    MeshObject* o = unselectedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    Op(o);
    o->changed = 1;
    return 0;
}

int32_t YUB_MSABI mappingPlanarBoundsXYZ(Args a, int32_t*, const char*) {
    Vec3 mini, maxi;
    // Both vectors are read before the object is looked up, so a bad one returns -1 with the
    // object's tags and marks still in place.
    if (!argVec3(a[1], mini) || !argVec3(a[2], maxi)) return -1;
    MeshObject* o = unselectedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    meshUpdateWorldCoords(o);
    meshMappingPlanarBoundsXYZ(o, mini, maxi);
    o->changed = 1;
    return 0;
}

int32_t YUB_MSABI mappingScale(Args a, int32_t*, const char*) {
    MeshObject* o = unselectedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    meshMappingScale(o, a[1].floatValue, a[2].floatValue);
    o->changed = 1;
    return 0;
}

int32_t YUB_MSABI mappingInvert(Args a, int32_t*, const char*) {
    MeshObject* o = unselectedAdded(a[0].intValue);
    if (o == nullptr) return -1;
    // Only the value 1 flips an axis. The object is flagged as changed even when neither axis was
    // flipped.
    if (a[1].intValue == 1) meshMappingInvertU(o);
    if (a[2].intValue == 1) meshMappingInvertV(o);
    o->changed = 1;
    return 0;
}

// Texel index along one axis of size n: wraps, negative coordinates counting from the far end.
int32_t wrapTexel(float t, int32_t n) {
    // NaN and infinity leave no usable remainder to convert to an int, so they take texel 0. For n
    // = 4, a coordinate of 1.25 gives 5 mod 4 = texel 1, and -0.25 gives 3 - 1 = texel 2.
    if (!std::isfinite(t)) return 0;
    // fmod first: the product may not fit an int.
    if (t > 0) return int32_t(std::fmod(double(n) * t, double(n)));
    return n - 1 - int32_t(std::fmod(-double(n) * t, double(n)));
}

template <MeshObject* (*At)(SceneContext*, int32_t)>
int32_t YUB_MSABI getMappingInfos(Args a, int32_t*, const char*) {
    // A missing object gives 0, the same answer as an object without a usable hit, where the
    // mapping rows give -1.
    const MeshObject* o = At(currentScene, a[0].intValue);
    if (o == nullptr) return 0;
    return mappingInfoFromHit(o, textureSceneNow());
}

const BuiltinIntRow mappingIntRows[] = {
    {"int mappingPlanar(int wo)", mapWhole<meshMappingPlanar>},
    {"int mappingPlanarBounds(int wo)", mapWhole<meshMappingPlanarBounds>},
    {"int mappingPlanarBoundsOrtho(int wo)", mapWhole<meshMappingPlanarBoundsOrtho>},
    {"int mappingPlanarBoundsXYZ(int wo,vector mini,vector maxi)", mappingPlanarBoundsXYZ},
    {"int mappingCylindrical(int wo)", mapWhole<meshMappingCylindrical>},
    {"int mappingSpherical(int wo)", mapWhole<meshMappingSpherical>},
    {"int mappingRotateLeft(int wo)", mapWhole<meshMappingRotateLeft>},
    {"int mappingRotateRight(int wo)", mapWhole<meshMappingRotateRight>},
    {"int mappingScale(int wo,float sx,float sy)", mappingScale},
    {"int mappingInvert(int wo,int x,int y)", mappingInvert},
    {"int mappingParadize(int add)", mapWhole<genMapParadize>},
    {"int getMappingInfos(int wo)", getMappingInfos<worldAt>},
    {"int getMappingInfosAdded(int add)", getMappingInfos<addedAt>},
};

}  // namespace

int32_t mappingInfoFromHit(const MeshObject* o, const SceneContext* textures) {
    const int32_t nf = o->lastHitFace;
    if (nf < 0 || nf >= o->faceCount) return 0;
    const MeshFace& f = o->faces[nf];
    const int32_t nv = o->vertexCount;
    // The stored face and its three corners are tested against the object's present counts before
    // they index anything.
    if (f.v0 < 0 || f.v0 >= nv || f.v1 < 0 || f.v1 >= nv || f.v2 < 0 || f.v2 >= nv) return 0;
    const MeshVertex* c[3] = {&o->vertices[f.v0], &o->vertices[f.v1], &o->vertices[f.v2]};
    const Vec3 p0 = c[0]->worldPosition, p1 = c[1]->worldPosition, p2 = c[2]->worldPosition;
    const Vec3 h = o->lastHitPoint;
    // Cramer's rule on the matrix whose columns are the corners.
    auto det3 = [](const Vec3& x, const Vec3& y, const Vec3& z) {
        return x.x * (y.y * z.z - y.z * z.y) - y.x * (x.y * z.z - x.z * z.y) + z.x * (x.y * y.z - x.z * y.y);
    };
    const float det = det3(p0, p1, p2);
    // Written as a negated comparison so that a NaN determinant also returns here, before the
    // divisions below.
    if (!(std::fabs(det) >= tolFine())) return 0;
    // Corners (1,0,0), (0,1,0), (0,0,1) and hit (0.5,0.25,0.25) give det 1 and weights 0.5, 0.25,
    // 0.25.
    float w[3] = {det3(h, p1, p2) / det, det3(p0, h, p2) / det, det3(p0, p1, h) / det};
    const float sum = w[0] + w[1] + w[2];
    // A hit point slightly off the face's plane gives weights that do not add up to 1; scaling
    // them keeps the blended coordinate in proportion.
    if (sum != 0) for (float& x : w) x /= sum;
    mappingInfo.u = w[0] * c[0]->uv.x + w[1] * c[1]->uv.x + w[2] * c[2]->uv.x;
    mappingInfo.v = w[0] * c[0]->uv.y + w[1] * c[1]->uv.y + w[2] * c[2]->uv.y;

    const int32_t s = f.texture;
    if (s < 0 || s >= SCENE_TEXTURE_SLOTS || !textures->textureSlots[s].inUse) return 1;
    const TextureSlot& slot = textures->textureSlots[s];
    if (slot.width <= 0 || slot.height <= 0 || slot.pixels == nullptr) {
        mappingInfo.r = mappingInfo.g = mappingInfo.b = mappingInfo.a = 0;
        return 1;
    }
    const int32_t x = wrapTexel(mappingInfo.u, slot.width), y = wrapTexel(mappingInfo.v, slot.height);
    // Rows follow each other without padding, four bytes a texel: in a slot 8 wide, x = 2 and y =
    // 3 start at byte (2 + 24) * 4 = 104.
    const uint8_t* px = slot.pixels + (size_t(x) + size_t(slot.width) * size_t(y)) * 4;
    mappingInfo.r = px[0], mappingInfo.g = px[1], mappingInfo.b = px[2], mappingInfo.a = px[3];
    return 1;
}

BuiltinRowList mappingBuiltinRows() { return {mappingIntRows, int32_t(std::size(mappingIntRows)), nullptr, 0}; }
