/*
 * Turns a world object into its split, drawable form: face tags are cleared, three cuts each add a
 * light bit to them, and the bits then pick the light map before the builder makes the mesh anew.
 * Clones replace one another along the way, and the last ones end up in the scene's entries.
 * Locked objects take their own branch, where part labels kept in origin0 are packed into the tags
 * while vertices are welded and normals made. Each stage reads the tags the one before it left, so
 * the order matters. Morph objects leave early, with buffers made straight from the uncut mesh.
 */
#include "scene/lighting/light_split.h"

#include <cmath>
#include <cstring>

#include "device/buffers/mesh_to_buffer.h"
#include "device/render_device.h"
#include "mesh/bsp/bsp_clip.h"
#include "mesh/bsp/bsp_list.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "scene/builtin_slots.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t SUN = -666;
constexpr int32_t SPLIT_LIGHTS = 3;
constexpr int32_t FULL_FLAGS = 10;  // light-list entries 10 to 12: the lighting's per-light flags
// Light-map number of each light mask, as an offset within the patch's eight maps (mask 0: none).
constexpr int32_t MASK_OFFSET[8] = {0, 0, 2, 3, 4, 5, 6, 7};

// Decides whether a light is close enough for a real cut: under 2.5 margins away in space and
// under 0.7 margins in height. With a margin of 10, a light 20 away and 6 higher passes, while one
// 8 higher does not. The sun and empty entries are negative, so they fail before the lights array
// is indexed.
bool nearLight(const SceneContext* s, const MeshObject* o, int32_t light)
{
    if (light < 0 || light >= LIGHT_SLOT_COUNT || s->device == nullptr)
        return false;
    const Vec3& p = s->device->lights[light].position;
    const float dx = o->position.x - p.x, dy = o->position.y - p.y, dz = o->position.z - p.z;
    const float R = s->lightMargin;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < 2.5f * R && std::fabs(dy) < 0.7f * R;
}

// The clone cut by each of the three lights in turn; every face's tag ends as its light mask.
MeshObject* cutByLights(SceneContext* s, const MeshObject* o, BspList* const* lightLists, BspList* sunList)
{
    BspList none;  // a light without volumes reaches every face turned to it
    MeshObject* c = meshClone(o);
    for (int32_t e = 0; e < SPLIT_LIGHTS; ++e) {
        const int32_t bit = 1 << e;
        const int32_t light = o->zoneLights[e];
        MeshObject* next = nullptr;
        if (nearLight(s, o, light)) {
            BspList* list = lightLists != nullptr && lightLists[light] != nullptr ? lightLists[light] : &none;
            next = bspClipMesh(list, c, bit, s->device->lights[light].position);
        } else if (e == 0 && light == SUN) {
            // The sun is cut for only in the first place; as second or third light it is left to
            // the flag below.
            next = bspClipMeshDirectional(sunList != nullptr ? sunList : &none, c, bit, s->sunDirection);
        }
        // No cut was made, or it gave no mesh, so the per-light flag decides for the object as a
        // whole: 1 adds the bit to every face, another value leaves the tags alone. With no cuts
        // and flags 1, 0, 1 every tag ends as 1 + 4 = 5.
        if (next == nullptr) {
            next = meshClone(c);
            if (o->zoneLights[FULL_FLAGS + e] == 1)
                for (int32_t f = 0; f < next->faceCount; ++f)
                    next->faces[f].tag += bit;
        }
        // Frees the loop's previous mesh, never o, because c began as a clone. The caller owns the
        // last one.
        meshDelete(c);
        c = next;
    }
    bspListFree(&none);
    return c;
}

// What the copies keep of the cut object.
void takeSettings(MeshObject* to, const MeshObject* from)
{
    // Placement and planes have to follow the geometry, since the clip-plane test later works on
    // the copy's own world positions.
    to->rotation = from->rotation;
    to->position = from->position;
    std::memcpy(to->planes, from->planes, sizeof to->planes);
    to->planeCount = from->planeCount;
    std::memcpy(to->zoneLights, from->zoneLights, sizeof to->zoneLights);
    to->renderFlags0 = from->renderFlags0;
    to->hasClippedBuffer = from->hasClippedBuffer;
    to->worldUnder = from->worldUnder;
    for (int32_t v = 0; v < to->vertexCount; ++v)
        to->vertices[v].colour = Vec4{1, 1, 1, 1};
}

// Part labels (in the light-map numbers) kept apart from each other while normals are made.
void normalsByPart(MeshObject* m)
{
    // Pack values: wrapping sums (only the low three bits survive keepMaskBits).
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = int32_t(uint32_t(m->faces[f].tag) + 8u * uint32_t(m->faces[f].origin0));
}

// Undoes normalsByPart: mask 5 with label 3 was packed as 5 + 8 * 3 = 29, and 29 & 7 gives 5
// again.
void keepMaskBits(MeshObject* m)
{
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag &= 7;
}

// o's faces with a corner strictly above its clip plane, null when none.
MeshObject* partAbovePlane(MeshObject* o)
{
    // The plane test below reads worldPosition, which must match the object's current placement.
    meshUpdateWorldCoords(o);
    MeshObject* m = new MeshObject;
    meshAllocArrays(m, o->vertexCount, o->faceCount);
    // Every vertex is copied, even if no kept face uses it, so face indices stay valid without
    // renumbering.
    std::memcpy(m->vertices, o->vertices, sizeof(MeshVertex) * size_t(o->vertexCount));
    int32_t kept = 0;
    const Plane& plane = o->planes[0];
    for (int32_t f = 0; f < o->faceCount; ++f) {
        const MeshFace& face = o->faces[f];
        const int32_t corners[3] = {face.v0, face.v1, face.v2};
        bool above = false;
        for (int32_t v : corners)
            above = above || planeDistance(plane, o->vertices[v].worldPosition) > 0.0f;
        // A face that crosses the plane is kept whole; nothing is cut here.
        if (above)
            m->faces[kept++] = face;
    }
    m->faceCount = kept;
    meshRelinkFaceVertices(m);
    if (kept == 0) {
        meshDelete(m);
        return nullptr;
    }
    return m;
}

// Returns a new buffer or fallback itself, so the main and edge entries of an object can hold the
// same pointer. hasClippedBuffer is 0 whenever fallback is returned, which tells the two cases
// apart.
EffectBuffer* planeClipped(SceneContext* s, MeshObject* o, EffectBuffer* fallback, bool locked)
{
    if (o->planeCount <= 0) {
        o->hasClippedBuffer = 0;
        return fallback;
    }
    o->hasClippedBuffer = 1;
    MeshObject* m = partAbovePlane(o);
    if (m == nullptr) {
        o->hasClippedBuffer = 0;
        return fallback;
    }
    // Normals are made again from the kept faces alone. The labels are added to the tags a second
    // time here, so o's tags must arrive as bare masks.
    if (locked) {
        normalsByPart(m);
        meshCalculateNormals(m, -1);
        keepMaskBits(m);
    }
    EffectBuffer* buffer =
        devBuildMeshBuffer(*s->device, m, locked ? SPLIT_LOCKED_FORMAT : splitMainFormat(s->vertexFormatExtra));
    meshDelete(m);
    return buffer;
}

}  // namespace

EffectBuffer* sceneBuildPlaneClippedBuffer(SceneContext* scene, MeshObject* o, EffectBuffer* fallback)
{
    return planeClipped(scene, o, fallback, false);
}

EffectBuffer* sceneBuildPlaneClippedBufferLocked(SceneContext* scene, MeshObject* o, EffectBuffer* fallback)
{
    return planeClipped(scene, o, fallback, true);
}

// Changes the scene's own object, not a clone: the new texture2 values and the cleared tags stay
// after the call.
void sceneBuildMorphBuffers(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS || scene->worldObjects[i] == nullptr)
        return;
    MeshObject* o = scene->worldObjects[i];
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].texture2 = int16_t(o->faces[f].texture + BUMP_TEXTURE_OFFSET);
        o->faces[f].tag = 0;
    }
    scene->worldBuffers[i] = devBuildMeshBuffer(*scene->device, o, ADDED_MORPH_FORMAT);
    // At other lighting levels the edge entry is not written and keeps what it held.
    if (scene->lightingLevel == 0) {
        scene->worldEdgeBuffers[i] = sceneInvertedEdgeBuffer(scene, o, MORPH_EDGE_FORMAT);
        sceneShareBuiltin(scene->worldEdgeBuffers[i], scene, EFFECT_SCRIPT_SHADOW_MORPH);
    }
}

// Feeds the split with the scene's own occluders and its first light geometry builder. Objects
// without faces are turned away here; the body has no such check.
void sceneSplitWorldObject(SceneContext* scene, int32_t i)
{
    if (i < 0 || i >= SCENE_OBJECTS || scene->worldObjects[i] == nullptr || scene->worldObjects[i]->faceCount <= 0)
        return;
    sceneSplitWorldObjectBody(scene, i, scene->lightOccluders, scene->sunOccluders, &scene->lightGeometry[0]);
}

void sceneSplitWorldObjectBody(SceneContext* scene, int32_t i, BspList* const* lightLists, BspList* sunList,
                               MeshBuilder** builder)
{
    if (i < 0 || i >= SCENE_OBJECTS || scene->worldObjects[i] == nullptr)
        return;
    MeshObject* o = scene->worldObjects[i];
    if (o->vertexCount > LIGHT_SPLIT_LIMIT || o->faceCount > LIGHT_SPLIT_LIMIT)
        return;
    // The cuts add their bits to the tags, so values left from an earlier run would give wrong
    // masks.
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].tag = 0;
        o->faces[f].mark = 0;
    }
    if (o->morphKeyCount > 0) {
        sceneBuildMorphBuffers(scene, i);
        return;
    }
    const bool locked = scene->worldObjectLocked[i] != 0;
    const int32_t v = scene->vertexFormatExtra;
    // Has to come before the cut, as the labels are read from origin0 of the cut pieces.
    if (locked)
        meshLabelConnectedParts(o);

    MeshObject* r = cutByLights(scene, o, lightLists, sunList);
    if (!locked)
        for (int32_t f = 0; f < r->faceCount; ++f) {
            MeshFace& face = r->faces[f];
            // origin1 is taken from the base before origin0 moves. With base 9, origin1 becomes
            // 10, and origin0 stays 9 for mask 1, becomes 11 for mask 2, 14 for mask 5 and 0 for
            // mask 0. Locked objects skip this because their origin0 holds a part label.
            face.origin1 = face.origin0 + 1;
            const int32_t mask = face.tag & 7;
            face.origin0 = mask == 0 ? 0 : face.origin0 + MASK_OFFSET[mask];
        }
    meshRelinkFaceVertices(r);

    if (*builder == nullptr)
        *builder = meshBuilderInitDefault(new MeshBuilder);
    (*builder)->vertexCount = 0;
    (*builder)->faceCount = 0;
    meshBuilderAppendByPlanes(*builder, r);
    MeshObject* first = meshBuilderToMesh(*builder);
    // Cloned while first is still as the builder made it. Without the extra format, or when
    // locked, worldObjectsAltB is not written.
    MeshObject* second = v != 0 && !locked ? meshClone(first) : nullptr;
    takeSettings(first, r);
    if (second != nullptr) {
        takeSettings(second, r);
        meshRelinkFaceVertices(second);
        meshCalculateNormals(second, -1);
        scene->worldObjectsAltB[i] = second;
    }
    meshDelete(r);
    meshRelinkFaceVertices(first);

    if (!locked) {
        meshCalculateNormals(first, -1);
        // With v at 1 the format is 0x200687 + 8 + 0x40000 = 0x24068f.
        EffectBuffer* main = devBuildMeshBuffer(*scene->device, first, splitMainFormat(v));
        scene->worldBuffers[i] = main;
        scene->worldEdgeBuffers[i] = sceneBuildPlaneClippedBuffer(scene, first, main);
    } else {
        // Labels go into the tags before the weld and come out only after the normals, so both
        // steps see them. The weld gives a new mesh, and two settings are carried over to it by
        // hand.
        normalsByPart(first);
        MeshObject* welded = meshWeldVerticesScaled(first, 1.0f);
        welded->hasClippedBuffer = first->hasClippedBuffer;
        welded->worldUnder = first->worldUnder;
        meshDelete(first);
        first = welded;
        meshCalculateNormals(first, -1);
        keepMaskBits(first);
        // Flipped before either buffer is built, so the main and the clipped one agree.
        if (o->renderFlags0 > 0)
            meshInvertOrientation(first);
        EffectBuffer* main = devBuildMeshBuffer(*scene->device, first, SPLIT_LOCKED_FORMAT);
        scene->worldBuffers[i] = main;
        scene->worldEdgeBuffers[i] = sceneBuildPlaneClippedBufferLocked(scene, first, main);
    }
    scene->worldObjectsAltA[i] = first;

    // Built from the uncut o, not from first, so it has none of the split faces; a nonzero
    // renderFlags0 takes the inverted clone.
    if (scene->flatShadowBuffers != 0 && !locked) {
        MeshObject* flat = o->renderFlags0 == 0 ? meshClone(o) : meshCloneInverted(o);
        for (int32_t k = 0; k < flat->vertexCount; ++k)
            flat->vertices[k].colour = Vec4{1, 1, 1, 1};
        for (int32_t f = 0; f < flat->faceCount; ++f) {
            flat->faces[f].faceByte = 0;
            flat->faces[f].tag = 0;
        }
        scene->worldShadowBuffers[i] = devBuildMeshBuffer(*scene->device, flat, SPLIT_FLAT_FORMAT);
        meshDelete(flat);
    } else {
        scene->worldShadowBuffers[i] = nullptr;
    }
}
