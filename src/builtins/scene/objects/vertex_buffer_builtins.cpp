// Object vertex buffers after a script changed an object: rebuilt plainly or with blend weights,
// rewritten in place, rebuilt with flat normals, drawn over part of their faces, and the diffuse
// buffer of camera-facing cards. Buffers are device objects: in a scene drawn by no device the
// rebuilds only free what there was.

#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/face_group.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/adaptive_tessellate.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/scene_housekeeping.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

// The sampler is null until other code sets it, and sampleCornerColours then leaves corners white.
// It gets a four-float result array, a texture number and the two texture coordinates, and its
// answer tells whether that array holds a colour.
SampleImageTexelFn cardTexelSampler = nullptr;

namespace {

using Args = ScriptVariable*;

constexpr int32_t SECONDARY_STATUS_BIT = 8;
constexpr int32_t DIFFUSE_FORMAT = 2097287;
constexpr int32_t NORMAL_FIELD_FLAG = 0x8;

// Callers check n through addedAt first, since it indexes the scene's tables here without a test.
// Mode 0 is the plain rebuild.
void rebuild(SceneContext* s, int32_t n, int32_t mode) {
    sceneFreeAddedBuffers(s, n);
    if (s->device != nullptr) sceneBuildAddedBuffersEx(s, n, mode);
}

// One body serves two script rows, with Mode 0 and ADDED_BUFFERS_BLEND. A number without an object
// answers -1 before anything is touched.
template <int32_t Mode>
int32_t YUB_MSABI vertexBuffer(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    o->renderFlags1 &= ~SECONDARY_STATUS_BIT;
    rebuild(s, n, Mode);
    assignLightsWithSceneLights(s);
    return 0;
}

// The way taken depends on the scene: active buffers are freed and built again, the main scene
// without them marks the object changed and refreshes it, and another scene only measures the
// radius again. An object without vertices or faces answers 0 and stays as it is.
int32_t YUB_MSABI updateVertexBuffer(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    if (o->vertexCount <= 0 || o->faceCount <= 0) return 0;
    if (s->buffersActive) {
        rebuild(s, n, 0);
    } else if (s == &mainScene) {
        // The refresh call takes an object number but no scene, so this branch is kept to the main
        // scene.
        o->changed = 1;
        sceneRefreshAddedObject(n);
    } else {
        o->boundingRadius = meshGetRadius(o);
    }
    o->transformMode = 0;
    o->sphereCentre = {};
    // The sphere copies boundingRadius, so this has to follow the branches above, one of which
    // recomputes it.
    o->sphereRadius = o->boundingRadius;
    assignLightsWithSceneLights(s);
    return 0;
}

// The main buffer rewritten in place (its vertices are the mesh's, in order); the edge buffer made
// again from the object turned inside out, as the shadow volumes need it.
int32_t YUB_MSABI updateVertexBufferBlend(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    if (EffectBuffer* b = s->addedBuffers[n]; b != nullptr && s->buffersActive) {
        devBufferMap(*b);
        // The mesh may have another vertex count than the buffer was made for. With 500 vertices
        // and a capacity of 400 the first 400 are written; with 300 vertices the entries from 300
        // on keep their old contents.
        const int32_t count = std::min(o->vertexCount, b->vertexCapacity);
        for (int32_t i = 0; i < count; ++i) {
            const MeshVertex& v = o->vertices[i];
            devBufferSetPosition(*b, i, v.position.x, v.position.y, v.position.z);
            // Normals are written only when the buffer's own format has a field for them.
            if (b->formatFlags & NORMAL_FIELD_FLAG) devBufferSetNormal(*b, i, &v.normal.x);
            devBufferSetUv(*b, i, v.uv.x, v.uv.y);
            devBufferSetBlendFrom(*b, i, v);
        }
        devBufferUnmap(*b);
        if (EffectBuffer* edges = s->addedEdgeBuffers[n]) {
            // The mesh itself is turned, not a copy, so the second call must follow on every path;
            // a return between the two would leave the object inside out.
            meshInvertOrientation(o);
            devBufferEdges(*edges, o, ADDED_EDGE_FORMAT);
            meshInvertOrientation(o);
        }
    }
    assignLightsWithSceneLights(s);
    return 0;
}

// Unlike vertexBuffer, this neither clears the status bit nor assigns lights again.
int32_t YUB_MSABI createVertexBufferAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    if (addedAt(s, a[0].intValue) == nullptr) return -1;
    rebuild(s, a[0].intValue, 0);
    return 0;
}

// Flat shading: each corner takes its face's normal.
void faceNormalsToCorners(MeshObject* o) {
    // Later faces overwrite earlier ones: a vertex shared by faces 3 and 7 ends with the normal of
    // face 7. The result is fully flat only where faces with different normals share no vertices.
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        for (int32_t v : {face.v0, face.v1, face.v2})
            if (v >= 0 && v < o->vertexCount) o->vertices[v].normal = face.normal;
    }
}

// A missing object answers 0 here, the same as success. The mesh's own vertex normals are
// replaced, so the smooth ones are gone afterwards, even when no device builds a buffer.
int32_t YUB_MSABI recreateAddedFaceNormals(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return 0;
    sceneFreeAddedBuffers(s, n);
    // This comes before the build so that the new buffers are made from the changed normals.
    faceNormalsToCorners(o);
    if (s->device != nullptr) sceneBuildAddedBuffers(s, n);
    return 0;
}

int32_t YUB_MSABI recreateWorldFaceNormals(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    MeshObject* o = worldAt(s, n);
    if (o == nullptr) return 0;
    // The edge buffer may be the first buffer itself: freed once.
    if (s->worldEdgeBuffers[n] == s->worldBuffers[n]) s->worldEdgeBuffers[n] = nullptr;
    sceneReleaseBuffer(s->worldEdgeBuffers[n]);
    sceneReleaseBuffer(s->worldBuffers[n]);
    faceNormalsToCorners(o);
    if (s->device != nullptr) sceneBuildWorldObjectBuffers(s, n);
    return 0;
}

// --- face ranges

ListRecord48* firstGroup(EffectBuffer* b) {
    // One null answer covers no buffer, an ungrouped buffer and an empty group list. Only the
    // first group is ever offered for a range change.
    return b != nullptr && b->grouped && b->groups.first != nullptr ? &b->groups.first->value : nullptr;
}

// Only a range that covered every face of n when it was first saved is changed.
bool narrowRange(EffectBuffer* b, int32_t n, float f, bool start) {
    ListRecord48* record = firstGroup(b);
    if (record == nullptr) return false;
    FaceGroup g = faceGroupRead(*record);
    // A value of -1 marks an end that was not saved yet. Later calls keep the first saved values,
    // so the test for a whole range is made against the original range and not against one that is
    // already narrowed.
    if (g.savedFirst == -1) g.savedFirst = g.firstIndex;
    if (g.savedEnd == -1) g.savedEnd = g.endIndex;
    // Ends count indices, three to a face, so 100 faces are whole as 0 to 300. The product is
    // taken in 64 bits so that a large n cannot overflow.
    const bool whole = g.savedFirst == 0 && int64_t(g.savedEnd) == 3 * int64_t(n);
    if (whole) {
        // A negative part (or one that is not a number) means all faces.
        const double part = double(n) * double(f);
        // With 100 faces a part of 0.25 gives k = 25 and m = 75, and a part of 2 is cut to 100
        // faces. The cut comes before the cast because a double outside the integer range must not
        // be converted.
        const int32_t k = part >= 0.0 ? int32_t(std::min(part, double(n))) : n;
        const int32_t m = 3 * std::min(n, k);
        if (start) {
            // The start stops at the current end: with an end of 75 and a start part of 0.5 on 100
            // faces, m = 150 becomes 75 and the range is empty.
            g.firstIndex = std::min(g.endIndex, m);
        } else {
            g.endIndex = m;
            // A limit below the start pulls the start down with it, so firstIndex does not pass
            // endIndex. Raising the limit later does not move the start back up.
            if (m < g.firstIndex) g.firstIndex = m;
        }
    }
    // The group is a copy, so it is written back even when the range was refused; that keeps the
    // saved ends.
    faceGroupWrite(*record, g);
    return whole;
}

// The answer is 1 only when the main buffer's range was set; a missing object, no group or a
// partial original range gives 0.
template <bool Start>
int32_t YUB_MSABI faceRange(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    const MeshObject* o = addedAt(s, n);
    if (o == nullptr) return 0;
    EffectBuffer* main = s->addedBuffers[n];
    if (!narrowRange(main, o->faceCount, a[1].floatValue, Start)) return 0;
    // The same fraction is applied to the alternate buffer with the face count of its own mesh.
    // Its result is not part of the answer.
    if (main->lodAlternate != nullptr && o->extraMesh != nullptr)
        narrowRange(main->lodAlternate, o->extraMesh->faceCount, a[1].floatValue, Start);
    return 1;
}

// The saved ends stay in the record, so the range can be narrowed and restored again. A null
// buffer is accepted, which the reset of lodAlternate relies on.
void restoreRange(EffectBuffer* b) {
    ListRecord48* record = firstGroup(b);
    if (record == nullptr) return;
    FaceGroup g = faceGroupRead(*record);
    if (g.savedFirst != -1) g.firstIndex = g.savedFirst;
    if (g.savedEnd != -1) g.endIndex = g.savedEnd;
    faceGroupWrite(*record, g);
}

int32_t YUB_MSABI limitFacesResetAll(Args, int32_t*, const char*) {
    SceneContext* s = currentScene;
    for (int32_t i = 0; i < std::min(s->addedCount, SCENE_OBJECTS); ++i) {
        if (EffectBuffer* b = s->addedBuffers[i]) {
            restoreRange(b);
            restoreRange(b->lodAlternate);
        }
    }
    return 1;
}

// --- the diffuse buffer

// The object tessellated |step| times with half its longest (step < 0) or average (step > 0) edge;
// a pass that splits nothing ends the passes, as every later one would split nothing either. Null
// when the stop request ended the passes.
MeshObject* diffuseSource(const MeshObject* o, int32_t step) {
    // The passes work on a clone, so the scene's object is unchanged. The caller owns the mesh
    // returned and must delete it.
    MeshObject* mesh = meshClone(o);
    if (step == 0) return mesh;
    // The length is measured once on the original: a longest edge of 10 gives 5 for every pass,
    // however fine the mesh has become.
    const float length = 0.5f * (step < 0 ? meshLongestEdgeLength(o) : meshAverageEdgeLength(o));
    // The step is widened before its absolute value is taken, as the lowest 32-bit integer has no
    // positive counterpart.
    for (int64_t pass = 0; pass < std::llabs(int64_t(step)); ++pass) {
        if (scriptWorkMustStop()) {
            meshDelete(mesh);
            return nullptr;
        }
        MeshObject* finer = meshTesselateByLength(mesh, length);
        if (finer == nullptr) break;
        const bool same = finer->faceCount == mesh->faceCount;
        meshDelete(mesh);
        mesh = finer;
        if (same) break;
    }
    return mesh;
}

// Each corner's colour is its face's texture at the vertex's coordinates; white without an image.
void sampleCornerColours(MeshObject* mesh) {
    // A vertex shared by faces of different textures keeps the colour from the last of them, and a
    // vertex used by no face keeps the colour it had.
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        for (int32_t v : {face.v0, face.v1, face.v2}) {
            if (v < 0 || v >= mesh->vertexCount) continue;
            MeshVertex& x = mesh->vertices[v];
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            // The sampler may have written to the array before it refused, so white is set again.
            if (cardTexelSampler == nullptr || !cardTexelSampler(c, face.texture, x.uv.x, x.uv.y))
                c[0] = c[1] = c[2] = c[3] = 1.0f;
            x.colour = {c[0], c[1], c[2], c[3]};
        }
    }
}

}  // namespace

// Four vertices and two faces per source vertex, all at its position with its colour.
MeshObject* diffuseCardMesh(const MeshObject* source) {
    static const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    MeshObject* cards = new MeshObject;
    const int32_t nv = source->vertexCount;
    // The upper bound keeps 4 * nv at 67108864 or less, well inside 32 bits. Outside the bounds
    // the caller gets an empty mesh, not null, and still has to delete it.
    if (nv <= 0 || nv > (1 << 24)) return cards;
    meshAllocArrays(cards, 4 * nv, 2 * nv);
    for (int32_t i = 0; i < nv; ++i) {
        const MeshVertex& v = source->vertices[i];
        // The four corners coincide, so a card has no area in the mesh; only the texture
        // coordinates tell its corners apart.
        for (int32_t k = 0; k < 4; ++k) {
            MeshVertex& c = cards->vertices[4 * i + k];
            c.position = v.position;
            c.colour = v.colour;
            c.uv = corners[k];
        }
        // Source vertex 3 owns vertices 12 to 15 and gets the triangles 12, 13, 14 and 12, 14, 15.
        faceSetVertexIndices(cards->faces[2 * i], 4 * i, 4 * i + 1, 4 * i + 2);
        faceSetVertexIndices(cards->faces[2 * i + 1], 4 * i, 4 * i + 2, 4 * i + 3);
    }
    meshRelinkFaceVertices(cards);
    return cards;
}

namespace {

int32_t YUB_MSABI drawCreateVertexBufferDiffuse(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    const MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    MeshObject* source = diffuseSource(o, a[1].intValue);
    // A stopped tessellation returns before the release below, so the earlier diffuse buffer stays
    // in use.
    if (source == nullptr) return -1;
    sampleCornerColours(source);
    MeshObject* cards = diffuseCardMesh(source);
    meshDelete(source);
    sceneReleaseBuffer(s->addedDiffuseBuffers[n]);
    if (s->device != nullptr) s->addedDiffuseBuffers[n] = devBuildMeshBuffer(*s->device, cards, DIFFUSE_FORMAT);
    meshDelete(cards);
    return 0;
}

int32_t YUB_MSABI drawFreeVertexBufferDiffuse(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue;
    if (addedAt(s, n) == nullptr) return -1;
    sceneReleaseBuffer(s->addedDiffuseBuffers[n]);
    return 0;
}

// The handlers read a[0], a[1] by position, so the parameter order in each declaration must match
// them. For faceRange, false moves the end of the range and true its start.
const BuiltinIntRow vertexBufferIntRows[] = {
    {"int vertexBuffer(int wo)", vertexBuffer<0>},
    {"int vertexBufferBlend(int wo)", vertexBuffer<ADDED_BUFFERS_BLEND>},
    {"int updateVertexBuffer(int wo)", updateVertexBuffer},
    {"int updateVertexBufferBlend(int wo)", updateVertexBufferBlend},
    {"int createVertexBufferAdded(int n)", createVertexBufferAdded},
    {"int recreateVertexBufferAddedFaceNormals(int add)", recreateAddedFaceNormals},
    {"int recreateVertexBufferFaceNormals(int wo)", recreateWorldFaceNormals},
    {"int limitFacesVertexBuffer(int wo,float limit)", faceRange<false>},
    {"int startFacesVertexBuffer(int wo,float start)", faceRange<true>},
    {"int limitFacesVertexBufferResetAll()", limitFacesResetAll},
    {"int drawCreateVertexBufferDiffuse(int n,int step)", drawCreateVertexBufferDiffuse},
    {"int drawFreeVertexBufferDiffuse(int n)", drawFreeVertexBufferDiffuse},
};

}  // namespace

// This group has no float functions, hence the null table with count 0.
BuiltinRowList vertexBufferBuiltinRows() { return {vertexBufferIntRows, int32_t(std::size(vertexBufferIntRows)), nullptr, 0}; }
