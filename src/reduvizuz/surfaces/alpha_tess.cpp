/*
 * Cuts a mesh along the transparent parts of its texture. One step tests each face's texture
 * triangle texel by texel and stores the answer in the face mark; the tessellation takes those
 * marks as its selection, splits the selected faces repeatedly and rates the small faces by a few
 * samples. Tags carry the state between steps: first selected or not, then 0 unselected, 1
 * transparent, 2 visible. The input mesh is neither freed nor moved, but its tags are overwritten;
 * a result is a separate mesh that the caller must delete.
 */
#include "reduvizuz/surfaces/alpha_tess.h"

#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/tessellate.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "scene/textures/texture_slot.h"

#include <algorithm>
#include <cmath>

namespace {

// Null stands for untextured, which both alpha tests answer with "not transparent". A slot that
// passes has pixels and a width and height above 0, so alphaAt can take remainders by them.
const TextureSlot* slotOf(const SceneContext* scene, int32_t texture)
{
    if (scene == nullptr || texture < 0 || texture >= SCENE_TEXTURE_SLOTS)
        return nullptr;
    const TextureSlot* s = &scene->textureSlots[texture];
    return s->inUse != 0 && s->pixels != nullptr && s->width > 0 && s->height > 0 ? s : nullptr;
}

float fraction(float x)
{
    if (!std::isfinite(x))
        return 0.0f;
    // For a tiny negative x such as -1e-9 the difference rounds to 1.0f, outside [0, 1), so the
    // next line turns it into 0. An ordinary negative wraps: -0.25 gives 0.75.
    const float f = x - std::floor(x);
    return f < 1.0f ? f : 0.0f;
}

uint8_t alphaAt(const TextureSlot* s, int64_t column, int64_t row)
{
    const int64_t W = s->width, H = s->height;
    // The remainder of a negative number is negative in C++, hence the second step: with W = 64,
    // column -1 stays -1, becomes 63 and reads the last column.
    column = ((column % W) + W) % W;
    row = ((row % H) + H) % H;
    return s->pixels[4 * (row * W + column) + 3];
}

// ALPHATESS's texel lookup: trunc((u + 100) W) mod W, trunc((v + 100) H) mod H.
bool transparentAt(const TextureSlot* s, float u, float v)
{
    if (s == nullptr)
        return false;
    // Adding 100 makes trunc act like floor for coordinates down to -100: u = -0.25 with W = 64
    // gives 6384, which alphaAt wraps to column 48. NaN and infinity read column or row 0.
    const double cu = std::isfinite(u) ? std::trunc((double(u) + 100.0) * s->width) : 0.0;
    const double cv = std::isfinite(v) ? std::trunc((double(v) + 100.0) * s->height) : 0.0;
    // Within 9e15 a double holds whole numbers exactly and the casts below are defined;
    // coordinates beyond it count as opaque.
    if (std::fabs(cu) > 9e15 || std::fabs(cv) > 9e15)
        return false;
    return alphaAt(s, int64_t(cu), int64_t(cv)) < GEN_ALPHA_TRANSPARENT;
}

// Twice the signed area of the triangle a, b, p: its sign tells the side of line ab, and 0 means
// on the line. Integer arithmetic keeps that zero exact.
int64_t edge(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t px, int64_t py)
{
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

MeshObject* alphaTesselate(MeshObject* mesh, int32_t passes, const SceneContext* scene)
{
    if (mesh == nullptr)
        return nullptr;
    int64_t marked = 0;
    // This runs before the early returns, so the input's old tags are lost even when the result is
    // null.
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        mesh->faces[f].tag = mesh->faces[f].mark != 0 ? 1 : 0;
        marked += mesh->faces[f].tag;
    }
    if (marked == 0)
        return nullptr;
    // Each pass turns a split face into four and adds at most three vertices for it.
    int64_t faces = mesh->faceCount, vertices = mesh->vertexCount, split = marked;
    // With four passes one marked face becomes 256 and adds at most 3 * (1 + 4 + 16 + 64) = 255
    // vertices. The 64-bit totals are checked before any tessellation starts.
    for (int32_t p = 0; p < passes; ++p) {
        vertices += 3 * split;
        faces += 3 * split;
        split *= 4;
    }
    if (faces > genSizeCap || vertices > genSizeCap ||
        !genFitsMemoryBudget(vertices, faces, passes == 4 ? "ALPHATESS" : "ALPHATESSHIGH"))
        return nullptr;
    // The first pass stands outside the loop because it reads the caller's mesh, which must
    // survive; each later pass frees the mesh it read.
    MeshObject* t = meshTesselateTagged(mesh, 1);
    for (int32_t p = 1; p < passes; ++p) {
        MeshObject* next = meshTesselateTagged(t, 1);
        meshDelete(t);
        t = next;
    }
    for (int32_t f = 0; f < t->faceCount; ++f) {
        MeshFace& face = t->faces[f];
        if (face.tag == 0)
            continue;
        const Vec2 a = t->vertices[face.v0].uv, b = t->vertices[face.v1].uv, c = t->vertices[face.v2].uv;
        const TextureSlot* s = slotOf(scene, face.texture);
        // Three corners and the centroid must all read transparent; one opaque sample keeps the
        // small face, and so does a missing texture.
        const bool clear = transparentAt(s, a.x, a.y) && transparentAt(s, b.x, b.y) && transparentAt(s, c.x, c.y) &&
                           transparentAt(s, (a.x + b.x + c.x) * 0.33333334f, (a.y + b.y + c.y) * 0.33333334f);
        face.tag = clear ? 1 : 2;
    }
    MeshObject* S = meshExtractByTag(t, 0);
    MeshObject* V = meshExtractByTag(t, 2);
    // With every face marked there is nothing to join, so the rated mesh goes back unwelded,
    // transparent faces included.
    if (S == nullptr) {
        meshDelete(V);
        return t;
    }
    if (V == nullptr) {
        // Every subdivided face lies on transparent texels: the unmarked faces are what stays.
        meshDelete(t);
        S->position = mesh->position;
        S->rotation = mesh->rotation;
        S->sceneId = mesh->sceneId;
        for (int32_t f = 0; f < S->faceCount; ++f)
            S->faces[f].tag = S->faces[f].mark = 0;
        return S;
    }
    // Only the visible part is welded and simplified; S keeps its vertices as extracted. Each step
    // hands back another mesh, so V, w1 and w2 are all freed here and only Vw goes on.
    MeshObject* w1 = meshWeldVerticesScaled(V, 1.0f);
    MeshObject* w2 = meshWeldAndSimplify(w1);
    MeshObject* Vw = meshWeldVerticesScaled(w2, 1.0f);
    meshDelete(V);
    meshDelete(w1);
    meshDelete(w2);
    // The default capacities, or more when the two meshes need it (the builder would cut them short).
    MeshBuilder builder{};
    meshBuilderInit(&builder, std::max<int32_t>(MESH_BUILDER_DEFAULT_VERTICES, S->vertexCount + Vw->vertexCount),
                    std::max<int32_t>(MESH_BUILDER_DEFAULT_FACES, S->faceCount + Vw->faceCount));
    meshBuilderAppendLocal(&builder, S);
    meshBuilderAppendLocal(&builder, Vw);
    MeshObject* D = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    meshDelete(S);
    meshDelete(Vw);
    // A face that names one vertex twice has no area. It gets tag 1, and the extraction of tag 0
    // leaves it out.
    for (int32_t f = 0; f < D->faceCount; ++f) {
        MeshFace& face = D->faces[f];
        face.tag = face.v0 == face.v1 || face.v1 == face.v2 || face.v2 == face.v0 ? 1 : 0;
    }
    MeshObject* r = meshExtractByTag(D, 0);
    // Null means no face had three different corners; the clone then gives the steps below a mesh
    // to work on.
    if (r == nullptr)
        r = meshClone(D);
    meshDelete(D);
    meshDelete(t);
    r->position = mesh->position;
    r->rotation = mesh->rotation;
    r->sceneId = mesh->sceneId;
    for (int32_t f = 0; f < r->faceCount; ++f) {
        r->faces[f].tag = 0;
        r->faces[f].mark = 0;
    }
    return r;
}

} // namespace

int32_t genFaceTexelTransparent(const TextureSlot* s, const Vec2& uv0, const Vec2& uv1, const Vec2& uv2)
{
    if (s == nullptr || s->inUse == 0 || s->pixels == nullptr || s->width <= 0 || s->height <= 0)
        return 0;
    const int64_t W = s->width, H = s->height;
    int64_t x[3], y[3];
    const Vec2 uv[3] = {uv0, uv1, uv2};
    for (int k = 0; k < 3; ++k) {
        // With W = 64, u = 0.5 gives column 32 and u = 1.25 wraps to column 16.
        x[k] = int64_t(float(W) * fraction(uv[k].x));
        y[k] = int64_t(float(H) * fraction(uv[k].y));
    }
    const int64_t x0 = std::min({x[0], x[1], x[2]}), x1 = std::max({x[0], x[1], x[2]});
    const int64_t y0 = std::min({y[0], y[1], y[2]}), y1 = std::max({y[0], y[1], y[2]});
    for (int64_t row = y0; row <= y1; ++row)
        for (int64_t col = x0; col <= x1; ++col) {
            const int64_t e0 = edge(x[0], y[0], x[1], y[1], col, row), e1 = edge(x[1], y[1], x[2], y[2], col, row),
                          e2 = edge(x[2], y[2], x[0], y[0], col, row);
            // Accepting either sign makes the winding irrelevant. When all three corners fall on
            // one texel, the edge values are 0 and that texel is still tested.
            const bool inside = (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
            // The added multiples of W and H vanish in alphaAt's remainder, so the texel read is
            // (col, row).
            if (inside && alphaAt(s, col + 32 * W, row + 32 * H) < GEN_ALPHA_TRANSPARENT)
                return 1;
        }
    return 0;
}

// Corner indices are used unchecked and must be valid. An earlier face selection is lost, since
// untextured and opaque faces get mark 0.
void genMarkTransparentFaces(MeshObject* o, const SceneContext* scene)
{
    if (o == nullptr)
        return;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        face.mark = int16_t(genFaceTexelTransparent(slotOf(scene, face.texture), o->vertices[face.v0].uv,
                                                    o->vertices[face.v1].uv, o->vertices[face.v2].uv));
    }
    o->changed = 1;
}

MeshObject* genAlphaTesselate(MeshObject* mesh, const SceneContext* scene) { return alphaTesselate(mesh, 4, scene); }
// Three passes make 64 small faces of each marked one, against 256 with four.
MeshObject* genAlphaTesselateHigh(MeshObject* mesh, const SceneContext* scene) { return alphaTesselate(mesh, 3, scene); }
