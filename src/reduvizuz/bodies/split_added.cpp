/*
 * Cuts an added object in two along a plane and appends the halves as new added objects, leaving
 * the source in its slot. A simplified copy is brought to world coordinates and squeezed into a
 * unit box, the cut is made there, and each half is simplified again and stretched back. The
 * result is the number of halves appended, from 0 to 2.
 */
#include "reduvizuz/bodies/split_added.h"

#include <algorithm>

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/passes/plane_split.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "scene/scene_context.h"

namespace {

// An axis without extent normalises with 1.
float extentOf(float lo, float hi) { return hi - lo > 0.0f ? hi - lo : 1.0f; }

} // namespace

int32_t genSplitAddedByPlane(SceneContext* scene, int32_t index, const Vec3& point, const Vec3& normal, float sign)
{
    if (scene == nullptr || !genValidAdded(scene, index))
        return 0;
    const MeshObject* source = scene->addedObjects[index];
    // The plane cut keeps no counters of its own between calls, so there is nothing to reset here.
    MeshObject* copy = meshClone(source);
    meshLabelConnectedParts(copy);
    MeshObject* s = meshSimplifyRepeated(copy);
    meshDelete(copy);
    if (s == nullptr)
        return 0;
    s->position = source->position;
    s->rotation = source->rotation;

    Mat4 placement, turn;
    mat4InitIdentity(placement);
    mat4RotateEulerDeg(placement, s->rotation.x, s->rotation.y, s->rotation.z);
    // Taken before the translation is added, so normals are turned but not shifted.
    turn = placement;
    mat4AddTranslation(placement, s->position.x, s->position.y, s->position.z);
    meshTransformInPlace(s, placement, turn);
    // The vertices now hold the pose; leaving it set would apply it a second time when world
    // coordinates are computed.
    s->position = Vec3{0, 0, 0};
    s->rotation = Vec3{0, 0, 0};

    Vec3 lo, hi;
    meshGetBounds(s, lo, hi);
    const Vec3 c{(lo.x + hi.x) / 2.0f, (lo.y + hi.y) / 2.0f, (lo.z + hi.z) / 2.0f};
    const Vec3 e{extentOf(lo.x, hi.x), extentOf(lo.y, hi.y), extentOf(lo.z, hi.z)};
    // Maps the bounds to -0.5 to 0.5 per axis: x from 2 to 6 has centre 4 and extent 4, so 6
    // becomes 0.5. The plane's point goes through the same mapping to stay in place relative to
    // the mesh.
    auto normalise = [&](const Vec3& p) { return Vec3{(p.x - c.x) / e.x, (p.y - c.y) / e.y, (p.z - c.z) / e.z}; };
    for (int32_t i = 0; i < s->vertexCount; ++i)
        s->vertices[i].position = normalise(s->vertices[i].position);

    MeshObject* first = nullptr;
    MeshObject* second = nullptr;
    genSplitByPlane(s, normalise(point), normal, sign, &first, &second);
    meshDelete(s);

    int32_t appended = 0;
    // The second half is appended first, which settles the order of the new objects.
    for (MeshObject* half : {second, first}) {
        if (half == nullptr)
            continue;
        meshCalculateNormals(half, -1);
        MeshObject* h = meshSimplifyRepeatedKeepParts(half);
        if (h != nullptr) {
            // The simplified mesh needs the half's pose, since the world coordinates computed
            // below depend on it.
            h->position = half->position;
            h->rotation = half->rotation;
        }
        meshDelete(half);
        if (h == nullptr)
            continue;
        meshUpdateWorldCoords(h);
        for (int32_t i = 0; i < h->vertexCount; ++i) {
            const Vec3& w = h->vertices[i].worldPosition;
            // Undoes the normalisation: 0.5 x 4 + 4 gives 6 again.
            h->vertices[i].position = Vec3{e.x * w.x + c.x, e.y * w.y + c.y, e.z * w.z + c.z};
        }
        h->rotation = Vec3{0, 0, 0};
        // The pose is already in the vertices, so the rotation is zero and the position is what
        // recentring returns.
        h->position = meshRecenterOnCentroid(h);
        h->renderFlags0 = 0;
        h->renderFlags1 = 2;
        meshCopyName(h, source);
        // A half that finds no place is not counted.
        if (genAppendAdded(scene, h) >= 0)
            ++appended;
    }
    return appended;
}
