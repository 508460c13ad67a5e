// Face and vertex marking commands: the texture-coordinate and position markers, clearing marks,
// handing the selection between faces and vertices, tags by index, the tag flood across neighbours,
// and the per-object mapping and normal passes of the first group of the chain.

#include "reduvizuz/marks.h"

#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/spatial_sort.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/bodies/inflate.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/families.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "reduvizuz/mapping/uv_variation.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_mesh.h"
#include "reduvizuz/rz_vec.h"
#include "reduvizuz/surfaces/raster_surface.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Compared with a remainder of 0 to 999, so 501 to 999 shift a region: 499 of the 1000 values.
constexpr int32_t DISPATCH_THRESHOLD = 500;
// Multiplies the square of the mean distance, so the reach grows by the square root of 2, about
// 1.41.
constexpr float CLOSE_FACES_FACTOR = 2.0f;

const MeshVertex& corner(const MeshObject* o, const MeshFace& f, int k)
{
    return o->vertices[k == 0 ? f.v0 : k == 1 ? f.v1 : f.v2];
}

// The focused object when selection mode is off, else null.
MeshObject* focusNoSelection(RzLine& line) { return selectionMode == 1 ? nullptr : genFocused(line.scene); }

// A marker: faces with a corner passing test get mark 1; face mode on. The line goes on.
template <class Test>
bool markFaces(RzLine& line, Test test)
{
    MeshObject* o = focusNoSelection(line);
    if (o == nullptr)
        return false;
    // Marks are only added, so several markers run one after the other select the union of their
    // faces.
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        // The test reads the corner vertices, so a face with a bad index has to be left out first.
        if (!rzValidCorners(o, face))
            continue;
        for (int k = 0; k < 3; ++k)
            if (test(corner(o, face, k)))
                face.mark = 1;
    }
    // Switched on even if no face passed, so that index tagging afterwards works on faces. The
    // vertex mode is left alone, and both modes can therefore be on together.
    line.scene->genFacesMarked = 1;
    return false;
}

// "X", "Y" or "Z" alone: 0, 1, 2; else -1.
int32_t axisWord(const char* w)
{
    if (std::strcmp(w, "X") == 0)
        return 0;
    if (std::strcmp(w, "Y") == 0)
        return 1;
    if (std::strcmp(w, "Z") == 0)
        return 2;
    return -1;
}

// Unlike rzIntWord this reports whether the word was a number, which the tagging commands need in
// order to skip words that are not.
bool intWord(const RzLine& line, int32_t w, int32_t& value) { return genReadInt(line.word(w), value); }

// Reads the three corners unchecked; callers test rzValidCorners first.
Vec3 marksCentroid(const MeshObject* o, const MeshFace& f)
{
    const Vec3 s = rzAdd(rzAdd(corner(o, f, 0).position, corner(o, f, 1).position), corner(o, f, 2).position);
    return rzScale(s, 1.0f / 3.0f);
}

} // namespace

// Besides counting, this overwrites each tag with the face's mark: marks 1, 0, 1 give tags 1, 0, 1
// and the result 2.
int32_t genCountTaggedFaces(MeshObject* o)
{
    int32_t n = 0;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        o->faces[f].tag = o->faces[f].mark;
        n += o->faces[f].mark != 0 ? 1 : 0;
    }
    return n;
}

// Floods tag 1 from face s across neighbours. Faces already tagged 1 spread as well, while a face
// with some other non-zero tag is neither changed nor crossed and so acts as a border. The return
// value is the face count, not the number of faces reached.
int32_t genTagClose(MeshObject* o, int32_t s, bool plain)
{
    const int32_t count = o->faceCount;
    for (int32_t f = 0; f < count; ++f)
        o->faces[f].savedTag = 0;
    // With s out of range no start face is set, and only faces already tagged 1 spread.
    if (s >= 0 && s < count)
        o->faces[s].savedTag = 1;
    if (plain) {
        meshComputeFaceNeighbours(o);
    } else {
        // The welded neighbour search clears the tags: the flood keeps the ones the faces had.
        std::vector<int32_t> tags(static_cast<size_t>(count));
        for (int32_t f = 0; f < count; ++f)
            tags[size_t(f)] = o->faces[f].tag;
        meshComputeFaceNeighboursWelded(o);
        for (int32_t f = 0; f < count; ++f)
            o->faces[f].tag = tags[size_t(f)];
    }
    for (int32_t f = 0; f < count; ++f)
        if (o->faces[f].savedTag == 1) {
            o->faces[f].tag = 1;
            break;
        }
    // The spread on a work stack: the same faces as passes until nothing changes.
    std::vector<int32_t> stack;
    for (int32_t f = 0; f < count; ++f)
        if (o->faces[f].tag == 1)
            stack.push_back(f);
    while (!stack.empty()) {
        const int32_t f = stack.back();
        stack.pop_back();
        for (int k = 0; k < 3; ++k) {
            const int32_t n = faceNeighbour(o->faces[f], k);
            // A face is tagged as it is pushed, so it enters the stack at most once and the flood
            // ends even on closed surfaces.
            if (n >= 0 && n < count && o->faces[n].tag == 0) {
                o->faces[n].tag = 1;
                stack.push_back(n);
            }
        }
    }
    return count;
}

// Sets mark on the vertices of marked faces and aux on those of unmarked faces whose centre lies
// close to a marked one. It takes its search width from the spatial sort, gathers centres and the
// mean centre-to-corner distance, then searches near each unmarked face. A vertex on the border
// can carry both flags.
void genTagVerticesNearMarkedFaces(MeshObject* o, float factor)
{
    const int32_t w = meshSpatialSortFaces(o);
    const int32_t count = o->faceCount;
    for (int32_t i = 0; i < o->vertexCount; ++i)
        o->vertices[i].mark = o->vertices[i].aux = 0;
    if (count <= 0)
        return;
    // The starting value adds 10000 / (3 * count) to the mean: about 3.33 at 1000 faces, about
    // 0.033 at 100000.
    double sum = 10000.0;
    for (int32_t f = 0; f < count; ++f) {
        MeshFace& face = o->faces[f];
        if (!rzValidCorners(o, face))
            continue;
        if (face.mark != 0)
            for (int k = 0; k < 3; ++k)
                o->vertices[k == 0 ? face.v0 : k == 1 ? face.v1 : face.v2].mark = 1;
        const Vec3 c = marksCentroid(o, face);
        // The searches below read this stored centre, so both of them must leave out the faces
        // skipped here.
        faceSetCollisionCentre(face, c);
        for (int k = 0; k < 3; ++k)
            sum += vec3Length(rzSub(c, corner(o, face, k).position));
    }
    // Divides by the full face count, skipped faces included.
    const double mean = sum / (3.0 * double(count));
    // A squared limit, compared with squared distances to save the root: a mean of 5 and a factor
    // of 2 give 50, a reach of about 7.07.
    const double limit = mean * mean * double(factor);
    // Reaches twice the sort's width to either side in index order; a width of 0 or less leaves
    // the window empty, and no aux is set.
    const int64_t window = 2 * int64_t(std::max(w, 0));
    // Only marked faces can end a search: each search walks the marked faces of its window in index
    // order, which finds the same first face as walking the whole window.
    std::vector<int32_t> marked;
    for (int32_t f = 0; f < count; ++f)
        if (o->faces[f].mark != 0 && rzValidCorners(o, o->faces[f]))
            marked.push_back(f);
    for (int32_t k = 0; k < count; ++k) {
        MeshFace& face = o->faces[k];
        if (face.mark != 0 || !rzValidCorners(o, face))
            continue;
        const Vec3 ck = faceCollisionCentre(face);
        const int64_t first = std::max<int64_t>(0, k - window), end = std::min<int64_t>(count, k + window);
        // The marked list is in rising order by construction, which lower_bound relies on. The
        // upper end of the window is excluded.
        for (auto m = std::lower_bound(marked.begin(), marked.end(), first); m != marked.end() && *m < end; ++m)
            if (double(vec3LengthSq(rzSub(faceCollisionCentre(o->faces[*m]), ck))) < limit) {
                o->vertices[face.v0].aux = o->vertices[face.v1].aux = o->vertices[face.v2].aux = 1;
                break;
            }
    }
}

// The markers of the first group: texture coordinates against 0.5 -+ toleranceFine, object-space
// positions against +-toleranceFine. Each lets the line go on.
bool rzMapXInf05(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.uv.x < 0.5f - tolFine(); }); }
bool rzMapXSup05(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.uv.x > 0.5f + tolFine(); }); }
bool rzMapYInf05(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.uv.y < 0.5f - tolFine(); }); }
bool rzMapYSup05(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.uv.y > 0.5f + tolFine(); }); }
// One corner is enough, so a face lying across the plane is marked by the positive and the
// negative marker alike, while a corner within the tolerance of 0 counts for neither.
bool rzCooXPos(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.x > tolFine(); }); }
bool rzCooYPos(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.y > tolFine(); }); }
bool rzCooZPos(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.z > tolFine(); }); }
bool rzCooXNeg(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.x < -tolFine(); }); }
bool rzCooYNeg(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.y < -tolFine(); }); }
bool rzCooZNeg(RzLine& line) { return markFaces(line, [](const MeshVertex& v) { return v.position.z < -tolFine(); }); }

// Clears the selection kept in mark and leaves tag alone. The line counts as handled even when
// there is no object to work on.
bool rzClearTagFaces(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = 0;
    return true;
}

// Selected vertices are kept in aux; their mark is working storage of other passes and is not
// touched.
bool rzClearTagVertices(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].aux = 0;
    return true;
}

// Marks the faces to vary, all of them or those with the texture number in word 1, and replaces
// each object concerned by the mesh genDispatchMap returns.
bool rzDispatchMap(RzLine& line)
{
    const char* w1 = line.word(1);
    const bool all = w1[0] == '\0';
    // A word that is not a number matches no face.
    int32_t n = 0;
    const bool number = !all && genReadInt(w1, n);
    MeshObject** table = genAddressedArray(line.scene);
    genForEachAddressed(line.scene, [&](int32_t i, MeshObject* o) {
        if (!all && o->faceCount <= 0)
            return;
        bool any = false;
        for (int32_t f = 0; f < o->faceCount; ++f) {
            MeshFace& face = o->faces[f];
            // The condition covers the whole left side: 1 when all is set or the texture matches,
            // else 0. Earlier marks are overwritten, so an object without a match loses its
            // selection but is not replaced.
            face.mark = all || (number && face.texture == n) ? 1 : 0;
            any = any || face.mark != 0;
        }
        if (all || any)
            genReplaceObject(table, i, genDispatchMap(o, DISPATCH_THRESHOLD));
    });
    return false;
}

// The axis letter is word 2; with anything but X, Y or Z nothing is mapped. The line goes on down
// the chain in either case.
bool rzMapCoordOrganic(RzLine& line)
{
    MeshObject* o = focusNoSelection(line);
    const int32_t axis = axisWord(line.word(2));
    if (o != nullptr && axis >= 0)
        genMapSpherical(o, axis, true);
    return false;
}

bool rzMapCoordSphere(RzLine& line)
{
    MeshObject* o = focusNoSelection(line);
    const int32_t axis = axisWord(line.word(2));
    if (o != nullptr && axis >= 0)
        genMapSpherical(o, axis, false);
    return false;
}

bool rzSetMappingFaces(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        meshStoreCornerUVs(o);
    return true;
}

bool rzSetMappingVertices(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        meshSplitVerticesByCornerUV(o);
    return true;
}

// The marked faces are the start and their marks are gone afterwards, so a second run straight
// after finds no start and sets every v to 0.
bool rzRecursMapping(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        genRecursMapping(o);
    return true;
}

// Here the axis is word 1, not word 2 as in the mapping commands, and the line ends even if the
// word names no axis.
bool rzComplete(RzLine& line)
{
    MeshObject* o = focusNoSelection(line);
    const int32_t axis = axisWord(line.word(1));
    if (o != nullptr && axis >= 0)
        genComplete(o, axis);
    return true;
}

bool rzSelectContours(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        genSelectContours(o);
    return true;
}

// Does two different jobs. In selection mode it writes the transform of each selected object into
// its vertices; otherwise it snaps the focused object to the grid, as rzCloseMerge does.
bool rzSetToCalc(RzLine& line)
{
    if (selectionMode == 1) {
        genForEachSelected(line.scene, [](int32_t, MeshObject* o) {
            // The world coordinates have to be current before they are copied over the
            // object-space ones.
            meshUpdateWorldCoords(o);
            for (int32_t i = 0; i < o->vertexCount; ++i) {
                o->vertices[i].position = o->vertices[i].worldPosition;
                o->vertices[i].normal = o->vertices[i].worldNormal;
            }
            for (int32_t f = 0; f < o->faceCount; ++f)
                o->faces[f].normal = o->faces[f].worldNormal;
            // The vertices now contain the placement, so leaving the transform set would apply it
            // twice.
            o->position = {0.0f, 0.0f, 0.0f};
            o->rotation = {0.0f, 0.0f, 0.0f};
            o->changed = 1;
        });
        return true;
    }
    if (MeshObject* o = genFocused(line.scene))
        genSnapToGrid(o);
    return true;
}

bool rzCloseMerge(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        genSnapToGrid(o);
    return true;
}

bool rzVerticesCloseFaces(RzLine& line)
{
    if (MeshObject* o = focusNoSelection(line))
        genTagVerticesNearMarkedFaces(o, CLOSE_FACES_FACTOR);
    return true;
}

// Works on the addressed objects rather than on the focused one alone, so it also runs in
// selection mode.
bool rzSmoothNormals(RzLine& line)
{
    genForEachAddressed(line.scene, [](int32_t, MeshObject* o) {
        meshSmoothNormals(o);
        o->changed = 1;
    });
    return true;
}

// Vertex and face selection, tags by index.

bool rzTag(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    // Each word is taken by itself: "3 x 7" tags 3 and 7. With both modes on, one index selects a
    // vertex and a face; with both off nothing is tagged.
    for (int32_t w = 1; w < line.wordCount(); ++w) {
        int32_t i = -1;
        if (!intWord(line, w, i))
            continue;
        if (s->genVertexSelectMode == 1 && i >= 0 && i < o->vertexCount)
            o->vertices[i].aux = 1;
        if (s->genFacesMarked == 1 && i >= 0 && i < o->faceCount)
            o->faces[i].mark = 1;
    }
    return true;
}

bool rzTagAll(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr)
        return true;
    if (s->genVertexSelectMode == 1)
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].aux = 1;
    if (s->genFacesMarked == 1)
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].mark = 1;
    return true;
}

// Takes back faces only; vertex selection has no counterpart here, and with face mode off the
// command does nothing.
bool rzUntag(RzLine& line)
{
    SceneContext* s = line.scene;
    MeshObject* o = genFocused(s);
    if (o == nullptr || s->genFacesMarked != 1)
        return true;
    for (int32_t w = 1; w < line.wordCount(); ++w) {
        int32_t i = -1;
        if (intWord(line, w, i) && i >= 0 && i < o->faceCount)
            o->faces[i].mark = 0;
    }
    return true;
}

// Only the word RESET acts, and it covers the world and added objects whatever is focused or
// selected. The select modes themselves stay as they are.
bool rzTags(RzLine& line)
{
    if (std::strcmp(line.word(1), "RESET") != 0)
        return true;
    SceneContext* s = line.scene;
    auto reset = [](MeshObject* o) {
        // Object slots may be empty, so null is let through here instead of being tested in both
        // loops.
        if (o == nullptr)
            return;
        for (int32_t f = 0; f < o->faceCount; ++f)
            o->faces[f].tag = o->faces[f].mark = 0;
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].aux = 0;
    };
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        reset(s->worldObjects[i]);
    for (int32_t i = 0; i < s->addedCount && i < GEN_OBJECT_SLOTS; ++i)
        reset(s->addedObjects[i]);
    return true;
}

namespace {

// Runs the flood on the focused object and turns its result into a face selection.
bool tagClose(RzLine& line, bool plain)
{
    MeshObject* o = genFocused(line.scene);
    if (o == nullptr)
        return true;
    // Without a number in word 1 the flood starts at face 0.
    int32_t start = 0;
    genReadInt(line.word(1), start);
    genTagClose(o, start, plain);
    // Any non-zero tag selects its face, and tags are not cleared beforehand, so regions tagged
    // earlier join the selection.
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].tag != 0)
            o->faces[f].mark = 1;
    return true;
}

} // namespace

// Uses the plain neighbour search, which needs no saving of tags; the full variant below uses the
// welded one.
bool rzTagClose(RzLine& line) { return tagClose(line, true); }
bool rzFullTagClose(RzLine& line) { return tagClose(line, false); }

// VERTICES SELECT and FACES SELECT: each toggles its mode, hands the selection across and switches the
// other mode off.
bool rzVerticesSelect(RzLine& line)
{
    SceneContext* s = line.scene;
    // The toggle expects the mode to hold 0 or 1.
    s->genVertexSelectMode = 1 - s->genVertexSelectMode;
    MeshObject* o = genFocused(s);
    // The hand-over depends on face mode still being on, not on the new vertex mode, so
    // genFacesMarked may be cleared only after this block.
    if (o != nullptr && s->genFacesMarked == 1 && selectionMode == 0) {
        // Emptied first, so the handed-over selection replaces the old one instead of adding to
        // it.
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].aux = 0;
        for (int32_t f = 0; f < o->faceCount; ++f) {
            const MeshFace& face = o->faces[f];
            if (face.mark != 0 && rzValidCorners(o, face))
                o->vertices[face.v0].aux = o->vertices[face.v1].aux = o->vertices[face.v2].aux = 1;
        }
    }
    s->genFacesMarked = 0;
    return true;
}

// One selected corner is enough to select a face, so going from faces to vertices and back can
// grow the selection: a single marked face gives three vertices, and each face touching one of
// them comes back marked.
bool rzFacesSelect(RzLine& line)
{
    SceneContext* s = line.scene;
    s->genFacesMarked = 1 - s->genFacesMarked;
    MeshObject* o = genFocused(s);
    if (o != nullptr && s->genVertexSelectMode == 1 && selectionMode == 0)
        for (int32_t f = 0; f < o->faceCount; ++f) {
            MeshFace& face = o->faces[f];
            // Writes 0 as well as 1, so earlier marks do not survive, and a face with a bad corner
            // index is always unmarked.
            face.mark = rzValidCorners(o, face) &&
                                (o->vertices[face.v0].aux != 0 || o->vertices[face.v1].aux != 0 ||
                                 o->vertices[face.v2].aux != 0)
                            ? 1
                            : 0;
        }
    // Comes last because the condition above reads the old vertex mode.
    s->genVertexSelectMode = 0;
    return true;
}
