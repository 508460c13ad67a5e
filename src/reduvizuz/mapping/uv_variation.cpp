/*
 * Varies existing texture coordinates by region or by distance from the marked faces.
 * genDispatchMap builds a new mesh and leaves the replacing to its caller, while genRecursMapping
 * changes the mesh in place, using genGrowFaceRings to number the rings. Both take the face marks
 * as input and use the tags as scratch space.
 */
#include "reduvizuz/mapping/uv_variation.h"

#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"

#include <vector>

MeshObject* genDispatchMap(MeshObject* m, int32_t t)
{
    if (m == nullptr)
        return nullptr;
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = m->faces[f].mark != 0 ? 1 : 0;
    MeshObject* R = meshExtractByTag(m, 1);
    MeshObject* U = meshExtractByTag(m, 0);
    // Without marked faces there is nothing to shift, but the caller still gets a mesh of its own.
    if (R == nullptr) {
        meshDelete(U);
        return meshClone(m);
    }
    // Every face of R is marked, so all of them are labelled.
    const int32_t b = meshTagConnectedPartsWelded(R);
    // Labels run from 1 to b - 1; entry 0 stays without a shift and catches faces with a label out
    // of range.
    std::vector<int32_t> du(static_cast<size_t>(b), 0), dv(static_cast<size_t>(b), 0);
    for (int32_t g = 1; g < b; ++g) {
        du[size_t(g)] = tableRandom() % 1000 > t ? 1 : 0;
        dv[size_t(g)] = tableRandom() % 1000 > t ? 1 : 0;
    }
    for (int32_t i = 0; i < R->vertexCount; ++i)
        R->vertices[i].mark = 0;
    for (int32_t f = 0; f < R->faceCount; ++f) {
        const MeshFace& face = R->faces[f];
        const int32_t g = face.tag > 0 && face.tag < b ? face.tag : 0;
        for (int32_t v : {face.v0, face.v1, face.v2}) {
            MeshVertex& x = R->vertices[v];
            // The mark makes sure a vertex shared by several faces is shifted once, not once per
            // face.
            if (x.mark != 0)
                continue;
            x.mark = 1;
            x.uv = {x.uv.x + float(du[size_t(g)]), x.uv.y + float(dv[size_t(g)])};
        }
    }
    MeshObject* r = R;
    if (U != nullptr) {
        // The unmarked faces come first in the result, so face indices of the input do not carry
        // over.
        meshAppend(U, R);
        meshDelete(R);
        r = U;
    }
    for (int32_t i = 0; i < r->vertexCount; ++i)
        r->vertices[i].mark = r->vertices[i].aux = 0;
    for (int32_t f = 0; f < r->faceCount; ++f)
        r->faces[f].tag = r->faces[f].mark = 0;
    r->changed = 1;
    return r;
}

int32_t genGrowFaceRings(MeshObject* m)
{
    // Three faces in a row tagged 1, 0, 0 become 1, 2, 3; the third pass tags nothing and 4 is
    // returned. Only faces with tag 0 are taken, so the loop ends, and faces out of reach keep 0.
    for (int32_t i = 1;; ++i) {
        bool gave = false;
        for (int32_t f = 0; f < m->faceCount; ++f) {
            if (m->faces[f].tag != i)
                continue;
            for (int k = 0; k < 3; ++k) {
                const int32_t n = faceNeighbour(m->faces[f], k);
                if (n >= 0 && n < m->faceCount && m->faces[n].tag == 0) {
                    m->faces[n].tag = i + 1;
                    gave = true;
                }
            }
        }
        if (!gave)
            return i + 1;
    }
}

void genRecursMapping(MeshObject* m)
{
    if (m == nullptr || m->faceCount <= 0)
        return;
    // Must come before the marks are copied, because the welded search clears the tags.
    meshComputeFaceNeighboursWelded(m);
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].tag = m->faces[f].mark;
    const int32_t n = genGrowFaceRings(m);
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].mark = 0;
    // Rings are written in rising order, so a vertex between two rings ends up with the higher
    // one.
    for (int32_t i = 0; i < n; ++i)
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            if (face.tag == i)
                m->vertices[face.v0].mark = m->vertices[face.v1].mark = m->vertices[face.v2].mark = i;
        }
    // In the row of three, n = 4 and the step is 0.25: vertices used only by the marked face get v
    // = 0.25, those shared with ring 2 get 0.5, and the far end gets 0.75.
    const float step = 1.0f / float(n);
    for (int32_t i = 0; i < m->vertexCount; ++i)
        m->vertices[i].uv.y = float(m->vertices[i].mark) * step;
    for (int32_t f = 0; f < m->faceCount; ++f)
        m->faces[f].mark = 0;
    m->changed = 1;
}
