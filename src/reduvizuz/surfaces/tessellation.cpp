// Tessellation and surface commands: splitting the marked faces (or all) of the focused object or of
// every selected object, the curved patch, the bump relief, the split with faces apart, pushing the
// vertices onto a sphere and turning faces over. Every split is measured against the size cap before
// it allocates; past it the object stays as it was.

#include "reduvizuz/surfaces/tessellation.h"

#include "device/device_log.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "mesh/refine/adaptive_tessellate.h"
#include "mesh/refine/curved_patch.h"
#include "mesh/refine/tessellate.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/spatial_sort.h"
#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/marks.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/rz_vec.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"
#include "script/run/run_stop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr float COOMAP_LENGTH = 2.0f;
// Tied to the factor 64 in genTesselateCooMap: three passes of up to four faces each give 4 x 4 x
// 4.
constexpr int32_t COOMAP_PASSES = 3;
// A share of the mesh radius. Being negative, it moves vertices against their normals unless the
// strength is negative too.
constexpr float BUMP_HEIGHT = -0.2f;
constexpr float BYTE_SCALE = 0.003921569f;

// Texel column or row of coordinate c on a side of n texels: trunc(n c), wrapped into 0 .. n - 1.
int32_t texel(float c, int32_t n)
{
    // The remainder is taken in floating point before the cast, so a huge coordinate cannot
    // overflow the integer, and a non-finite one becomes 0. On 256 texels 1.25 gives 320 and wraps
    // to 64; -0.25 gives -64 and wraps to 192.
    double t = std::trunc(double(n) * double(c));
    if (!std::isfinite(t))
        t = 0.0;
    int64_t i = int64_t(std::fmod(t, double(n)));
    i %= n;
    return int32_t(i < 0 ? i + n : i);
}

// Expects the bump slot number in the vertex mark. A number out of range, an unused slot or one
// without pixels leaves the vertex where it is.
void displace(MeshVertex& v, float x, float b)
{
    const int32_t t = v.mark;
    if (t < 0 || t >= SCENE_TEXTURE_SLOTS)
        return;
    const TextureSlot& slot = mainScene.bumpSlots[t];
    if (slot.inUse != 1 || slot.width <= 0 || slot.height <= 0 || slot.pixels == nullptr)
        return;
    const int32_t i = texel(v.uv.x, slot.width), j = texel(v.uv.y, slot.height);
    const float s = float(slot.pixels[int64_t(i) + int64_t(slot.width) * j]) * BYTE_SCALE;
    // With a radius of 10, b is -2; strength 1 and a full byte then move the vertex 2 units
    // against its normal.
    v.position = rzAdd(v.position, rzScale(v.normal, x * b * s));
}

int32_t countTagged(const MeshObject* o, int32_t tag)
{
    int32_t n = 0;
    for (int32_t f = 0; f < o->faceCount; ++f)
        n += o->faces[f].tag == tag ? 1 : 0;
    return n;
}

// Replaces slot i of the addressed table by r (nothing when r is null).
void replaceAt(SceneContext* s, int32_t i, MeshObject* r)
{
    if (r != nullptr)
        genReplaceObject(genAddressedArray(s), i, r);
}

// The focused forms that keep the object's place and kind and clear the result's tags and marks.
void replaceFocusedKept(SceneContext* s, MeshObject* o, MeshObject* r)
{
    if (r == nullptr)
        return;
    // Everything needed from o is read before the slot is replaced.
    genKeepPlacement(r, o);
    rzClearTagsAndMarks(r);
    replaceAt(s, s->selectedObject, r);
}

// TESSELATE and TESSELATEROUND: kind 0 for an added object, else the replaced object's.
void replaceKind(SceneContext* s, MeshObject* o, MeshObject* r)
{
    if (r == nullptr)
        return;
    r->renderFlags0 = addedSelectionMode == 1 ? 0 : o->renderFlags0;
    replaceAt(s, s->selectedObject, r);
}

// Null when the size check refuses the split; the replace helpers ignore null, so the object then
// stays as it was.
MeshObject* lengthSplit(MeshObject* o, bool tagged, float length)
{
    if (!genSplitFits(o, tagged ? countTagged(o, 1) : o->faceCount, "TESSELATELENGTH"))
        return nullptr;
    return tagged ? meshTesselateByLengthTagged(o, 1, length) : meshTesselateByLength(o, length);
}

MeshObject* patch(MeshObject* o, bool tagged)
{
    if (!genSplitFits(o, tagged ? countTagged(o, 1) : o->faceCount, "PATCH"))
        return nullptr;
    return tagged ? meshRtPatchTagged(o, 1, -1.0f) : meshRtPatch(o, -1.0f);
}

} // namespace

// Reckons the worst case of three new vertices and three more faces for each split face: 100
// vertices and 50 faces, all split, count as 250 and 200. The memory check stands last because it
// reports its refusal, while passing genSizeCap is refused without a message.
bool genSplitFits(const MeshObject* o, int64_t splitFaces, const char* command)
{
    const int64_t vertices = int64_t(o->vertexCount) + 3 * splitFaces;
    const int64_t faces = int64_t(o->faceCount) + 3 * splitFaces;
    return vertices <= genSizeCap && faces <= genSizeCap && genFitsMemoryBudget(vertices, faces, command);
}

// Negative counts are raised to 0 first, as the conversion to unsigned would turn them into
// enormous sizes.
bool genFitsMemoryBudget(int64_t vertices, int64_t faces, const char* command)
{
    // The result is built beside its source, so both are held at once.
    const uint64_t bytes =
        2 * (uint64_t(std::max<int64_t>(vertices, 0)) * sizeof(MeshVertex) + uint64_t(std::max<int64_t>(faces, 0)) * sizeof(MeshFace));
    if (bytes <= scenePackMemoryBudget())
        return true;
    char text[192];
    std::snprintf(text, sizeof text,
                  "RedUvizuz: %s refused: %lld faces would pass the memory budget (YUB_PACK_MEMORY_MB sets it)",
                  command, static_cast<long long>(faces));
    devLog(text);
    std::fprintf(stderr, "%s\n", text);
    return false;
}

// Makes levels - 1 splits of the faces tagged 1 and then displaces the vertices, so 1 or less
// displaces without splitting. Returns a new mesh that the caller owns, or null when refused or
// stopped. The source keeps its shape, but its normals are smoothed.
MeshObject* genTesselateBump(int32_t levels, float x, MeshObject* o, int32_t keepBorders)
{
    // Every level counted before anything is made: tagged faces become four tagged faces each.
    {
        int64_t v = o->vertexCount, f = o->faceCount, t = countTagged(o, 1);
        // A mesh of 10 vertices and 12 tagged faces at levels 3 goes to 46 and 48, then to 190 and
        // 192. Testing inside the loop ends it at the cap, long before the fourfold growth could
        // overflow.
        for (int32_t level = 1; level < levels; ++level) {
            v += 3 * t;
            f += 3 * t;
            t *= 4;
            if (v > genSizeCap || f > genSizeCap || !genFitsMemoryBudget(v, f, "TESSELATEBUMP"))
                return nullptr;
        }
    }
    // Measured on the source, so the height of the relief does not depend on the number of levels.
    const float radius = meshGetRadius(o);
    // Smoothed before the clone, so that the splitting starts from the normals the displacement is
    // to follow.
    meshSmoothNormals(o);
    MeshObject* p = meshClone(o);
    for (int32_t level = 1; level < levels; ++level) {
        if (scriptWorkMustStop()) {  // the object stays as it was
            meshDelete(p);
            return nullptr;
        }
        MeshObject* next = meshTesselateTagged(p, 1);
        meshDelete(p);
        p = next;
    }
    MeshObject* r = meshClone(p);
    meshDelete(p);
    const float b = BUMP_HEIGHT * radius;
    // Hands each corner of a tagged face the texture number that displace looks up. Where tagged
    // faces with different textures share a vertex, the last in face order wins.
    auto textureIntoMarks = [&] {
        for (int32_t f = 0; f < r->faceCount; ++f) {
            const MeshFace& face = r->faces[f];
            if (face.tag == 0)
                continue;
            for (int32_t v : {face.v0, face.v1, face.v2})
                if (v >= 0 && v < r->vertexCount)
                    r->vertices[v].mark = face.texture;
        }
    };
    if (keepBorders != 0) {
        // Sorted before the neighbours and the aux flags are worked out, because both belong to
        // the final vertex order.
        meshSpatialSortVertices(r);
        meshComputeFaceNeighbours(r);
        for (int32_t i = 0; i < r->vertexCount; ++i)
            r->vertices[i].mark = r->vertices[i].aux = 0;
        for (int32_t f = 0; f < r->faceCount; ++f) {
            const MeshFace& face = r->faces[f];
            const int32_t corners[3] = {face.v0, face.v1, face.v2};
            // Both ends of an edge without neighbour get aux 1 and are left out of the
            // displacement, so the open borders keep their outline.
            for (int k = 0; k < 3; ++k)
                if (faceNeighbour(face, k) < 0)
                    for (int32_t v : {corners[k], corners[(k + 1) % 3]})
                        if (v >= 0 && v < r->vertexCount)
                            r->vertices[v].aux = 1;
        }
        textureIntoMarks();
        for (int32_t i = 0; i < r->vertexCount; ++i)
            if (r->vertices[i].aux == 0)
                displace(r->vertices[i], x, b);
    } else {
        // -1 is no valid slot, so vertices that no tagged face uses stay still.
        for (int32_t i = 0; i < r->vertexCount; ++i)
            r->vertices[i].mark = -1;
        textureIntoMarks();
        for (int32_t i = 0; i < r->vertexCount; ++i)
            displace(r->vertices[i], x, b);
    }
    // The displacement has changed the surface, so the smoothed normals that guided it are
    // replaced.
    meshCalculateNormals(r, -1);
    return r;
}

MeshObject* genTesselateCooMap(MeshObject* o)
{
    // Each pass splits a face into at most four; the faces apart take three vertices each.
    const int64_t faces = int64_t(o->faceCount) * 64;
    // Tests both the final mesh, with three vertices for each face, and the largest one the passes
    // can leave on the way. 1000 faces are reckoned as 64000 faces and 192000 separate vertices.
    if (3 * faces > genSizeCap || int64_t(o->vertexCount) + 3 * faces > genSizeCap)
        return nullptr;
    MeshObject* p = meshClone(o);
    for (int32_t pass = 0; pass < COOMAP_PASSES; ++pass) {
        MeshObject* next = meshTesselateByLength(p, COOMAP_LENGTH);
        meshDelete(p);
        p = next;
    }
    MeshBuilder builder;
    // At least 1 of each, so an empty mesh does not ask for a builder of capacity 0.
    meshBuilderInit(&builder, std::max(3 * p->faceCount, 1), std::max(p->faceCount, 1));
    meshBuilderAppendFacesApart(&builder, p);
    MeshObject* r = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    meshDelete(p);
    genKeepPlacement(r, o);
    r->sceneId = o->sceneId;
    return r;
}

int32_t genInvertNormals(SceneContext* s)
{
    if (s->selectedObject < 0)
        return 0;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return 0;
    o->changed = 1;
    // Marked faces restrict the command; with none marked the whole object is turned.
    bool any = false;
    for (int32_t f = 0; f < o->faceCount && !any; ++f)
        any = o->faces[f].mark != 0;
    // Exchanging two corners reverses the winding and keeps v0 in place: 0 1 2 becomes 0 2 1.
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (!any || o->faces[f].mark != 0)
            std::swap(o->faces[f].v1, o->faces[f].v2);
    meshRelinkFaceVertices(o);
    // Comes last, since the direction of a normal follows the new corner order.
    meshCalculateNormals(o, -1);
    return 0;
}

bool rzTesselate(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    const int32_t n = genCountTaggedFaces(o);
    // Without tagged faces the whole mesh is split. The size check counts the same faces that the
    // chosen form will split, and a refusal still returns true.
    if (genSplitFits(o, n < 1 ? o->faceCount : countTagged(o, 1), "TESSELATE"))
        replaceKind(s, o, n < 1 ? meshTesselateOrStop(o) : meshTesselateTaggedOrStop(o, 1));
    return true;
}

bool rzTesselateLength(RzLine& line)
{
    SceneContext* s = line.scene;
    const float length = rzFloatWord(line, 1);
    if (selectionMode == 1) {
        // In this mode each selected object is split whole, whatever its tags; the focused form
        // below keeps to the tagged faces if there are any.
        genForEachSelected(s, [&](int32_t i, MeshObject* o) { replaceAt(s, i, lengthSplit(o, false, length)); });
        return true;
    }
    if (MeshObject* o = genFocused(s))
        replaceFocusedKept(s, o, lengthSplit(o, genCountTaggedFaces(o) > 0, length));
    return true;
}

bool rzTesselateRound(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    const float v = rzFloatWord(line, 1);
    const int32_t n = genCountTaggedFaces(o);
    if (!genSplitFits(o, n > 0 ? n : o->faceCount, "TESSELATEROUND"))
        return true;
    // The word from the line is negated on its way to both forms.
    replaceKind(s, o, n > 0 ? meshTesselateRoundSelected(o, -v) : meshTesselateRound(o, -v));
    return true;
}

bool rzTesselateCooMap(RzLine& line)
{
    SceneContext* s = line.scene;
    if (selectionMode == 1) {
        genForEachSelected(s, [&](int32_t i, MeshObject* o) { replaceAt(s, i, genTesselateCooMap(o)); });
        return true;
    }
    if (MeshObject* o = genFocused(s))
        replaceFocusedKept(s, o, genTesselateCooMap(o));
    return true;
}

bool rzTesselateBump(RzLine& line)
{
    SceneContext* s = line.scene;
    // d has two uses: its hundredth is the strength of the relief, and any value other than 0 also
    // holds the borders. 50 gives strength 0.5 with fixed borders; 0 moves nothing.
    const int32_t levels = rzIntWord(line, 1), d = rzIntWord(line, 2);
    const float x0 = float(d) * 0.01f;
    // The minus cancels that of BUMP_HEIGHT: an added object or one of kind 0 with d = 50 and a
    // radius of 10 rises by up to 1 along its normals, while another kind moves as far against
    // them.
    auto sign = [&](const MeshObject* o) { return addedSelectionMode == 1 || o->renderFlags0 == 0 ? -x0 : x0; };
    if (selectionMode == 1) {
        genForEachSelected(s, [&](int32_t i, MeshObject* o) {
            // genTesselateBump works on tagged faces alone, so all are tagged here to cover the
            // whole object, replacing any tags set before.
            for (int32_t f = 0; f < o->faceCount; ++f)
                o->faces[f].tag = 1;
            replaceAt(s, i, genTesselateBump(levels, sign(o), o, d));
        });
        return true;
    }
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    // Tags already set are respected; with none the whole object takes part.
    if (genCountTaggedFaces(o) == 0)
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].tag = 1;
    replaceFocusedKept(s, o, genTesselateBump(levels, sign(o), o, d));
    return true;
}

bool rzFacesTesselate(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    const bool tagged = o->faceCount > 0 && genCountTaggedFaces(o) > 0;
    if (!genSplitFits(o, tagged ? countTagged(o, 1) : o->faceCount, "FACES TESSELATE"))
        return true;
    MeshObject* r = tagged ? meshTesselateTaggedOrStop(o, 1) : meshTesselateOrStop(o);
    // Tested before the placement is copied, which needs a result to write to.
    if (r == nullptr)
        return true;  // stopped: the object stays as it was
    // Position and kind are kept as in the other focused forms, but the tags and marks of the
    // result are not cleared.
    genKeepPlacement(r, o);
    replaceAt(s, s->selectedObject, r);
    return true;
}

bool rzRtPatch(RzLine& line)
{
    SceneContext* s = line.scene;
    if (selectionMode == 1) {
        // As with the length split, tags matter for the focused object and not for a selection of
        // several.
        genForEachSelected(s, [&](int32_t i, MeshObject* o) { replaceAt(s, i, patch(o, false)); });
        return true;
    }
    if (MeshObject* o = genFocused(s))
        replaceFocusedKept(s, o, patch(o, genCountTaggedFaces(o) > 0));
    return true;
}

bool rzNormalize(RzLine& line)
{
    SceneContext* s = line.scene;
    // Returns false on both paths; the object is replaced only while selectionMode is 0.
    if (selectionMode != 0)
        return false;
    if (MeshObject* o = genFocused(s))
        replaceAt(s, s->selectedObject, meshSpherify(o));
    return false;
}

bool rzInvNormals(RzLine& line)
{
    SceneContext* s = line.scene;
    if (selectionMode == 1) {
        // Each selected object is turned as a whole; the choice by marked faces belongs to
        // genInvertNormals and so to the focused object.
        genForEachSelected(s, [](int32_t, MeshObject* o) {
            meshInvertOrientation(o);
            o->changed = 1;
        });
        return true;
    }
    genInvertNormals(s);
    return true;
}
