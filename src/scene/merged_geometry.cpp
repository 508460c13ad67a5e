/*
 * Builds welded copies of a mesh and leaves the one passed in unchanged. The two-pass functions
 * first clone their input, then replace the working copy at each pass and delete the one before;
 * the caller owns the result.
 */
#include "scene/merged_geometry.h"

#include <algorithm>

#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"

MeshObject* sceneWeldAndSimplifyMesh(MeshObject* mesh)
{
    MeshObject* current = meshClone(mesh);
    for (int pass = 0; pass < 2; ++pass) {
        MeshObject* welded = meshWeldVertices(current, tolFine(), 0.001f);
        meshDelete(current);
        int32_t tags = 0;
        // One more than the highest face tag: tags 0 to 4 give 5, and a mesh without faces gives
        // 0.
        for (int32_t f = 0; f < welded->faceCount; ++f) tags = std::max(tags, welded->faces[f].tag + 1);
        MeshObject* simplified = meshSimplifyCoplanarByTag(welded, tags, 0);
        if (simplified == nullptr) {
            current = welded;
        } else {
            meshDelete(welded);
            current = simplified;
        }
    }
    return current;
}

MeshObject* meshWeld(MeshObject* mesh, float distance, float uvTolerance)
{
    MeshObject* welded = meshWeldVerticesRoots(mesh, distance, uvTolerance);
    // Faces are relinked to the surviving vertices before the normals are computed from them.
    meshRelinkFaceVertices(welded);
    meshCalculateNormals(welded, -1);
    return welded;
}

MeshObject* meshWeldTwice(MeshObject* mesh)
{
    MeshObject* current = meshClone(mesh);
    for (int pass = 0; pass < 2; ++pass) {
        MeshObject* welded = meshWeld(current, tolFine(), 0.001f);
        meshDelete(current);
        current = welded;
    }
    return current;
}
