/*
 * Scatters copies of one strand mesh over the focused world object and stores the merged result as
 * an added object. A command line first updates the persistent parameters, then makes a strand
 * sized from the object's radius and runs the builder once or four times with it. The builder
 * collects surface points, places one strand at each, and hands the scene a clone of the merged
 * mesh. Both steps draw from the shared random table, so the number and order of draws decide
 * where later strands fall.
 */
#include "modelling/fur.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "modelling/grass_scatter.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shared_ops.h"
#include "scene/scene_context.h"

FurParameters furParameters;

namespace {

// Gives null for an index outside the world table as well as for an empty slot, so callers need a
// single test.
MeshObject* furFocusedWorld(SceneContext* scene) {
    const int32_t f = scene->selectedObject;
    if (f < 0 || f >= scene->worldCount || f >= SCENE_OBJECTS) return nullptr;
    return scene->worldObjects[f];
}

// Rotates the strand's own vertices, so successive calls add up.
void turnStrand(MeshObject* strand, float x, float y, float z) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, x, y, z);
    meshTransformInPlace(strand, m, m);
}

} // namespace

void genBuildFur(SceneContext* scene, MeshObject* strand, Vec3 direction, int32_t, int32_t, int32_t density, int32_t,
                 int32_t texture) {
    if (scene == nullptr || strand == nullptr) return;
    genRefreshAddedBounds(scene);
    // genFacePoint reads world positions and world normals, so these must be current before the
    // sampling below.
    for (int32_t i = 0; i < scene->worldCount && i < SCENE_OBJECTS; ++i)
        if (scene->worldObjects[i] != nullptr) meshUpdateWorldCoords(scene->worldObjects[i]);
    MeshObject* f = furFocusedWorld(scene);
    if (f == nullptr) return;
    std::vector<SurfacePoint> points;
    // Normals are flipped for a nonzero flag here, the opposite of the test in the grass
    // functions.
    const bool negate = f->renderFlags0 != 0;
    // The cap is divided by the larger of the strand's two counts, so neither the merged vertices
    // nor the merged faces can exceed genSizeCap. With 8 vertices and 6 faces, at most genSizeCap
    // / 8 strands are taken. The floor of 1 avoids a division by zero for an empty strand.
    const int64_t per = std::max<int64_t>(std::max(strand->vertexCount, strand->faceCount), 1);
    const int64_t most = genSizeCap / per;
    genForEachFaceCandidates(f, 0.0015 * double(density), [&](int32_t face, int64_t count) {
        for (int64_t c = 0; c < count; ++c) {
            if (int64_t(points.size()) >= most) return false;
            const int32_t r1 = tableRandom(), r2 = tableRandom();
            points.push_back(genFacePoint(f, face, r1, r2, negate));
        }
        return true;
    });
    const int32_t n = int32_t(points.size());
    MeshBuilder builder;
    meshBuilderInit(&builder, n * strand->vertexCount, n * strand->faceCount);
    Vec3 d = direction;
    vec3Normalize(d);
    for (const SurfacePoint& p : points) {
        // Three draws are thrown away for each strand before the tilt draw. Dropping them would
        // change every later tilt and whatever is drawn afterwards.
        for (int k = 0; k < 3; ++k) tableRandom();
        Vec3 normal = p.normal;
        vec3Normalize(normal);
        Mat4 tilt, frame, placement;
        mat4Identity(tilt);
        // The draw gives 0 to 9999, so the tilt runs from 0 to about -0.314 radians, or -18
        // degrees.
        mat4RotateAxisRad(tilt, {1, 0, 0}, float(tableRandom() % 10000) * -3.14159261e-05f);
        Vec3 side;
        vec3Cross(side, d, normal);
        vec3Normalize(side);
        mat4Identity(frame);
        const Vec3 columns[3] = {side, normal, d};
        for (int c = 0; c < 3; ++c) {
            frame.m[0 * 4 + c] = columns[c].x;
            frame.m[1 * 4 + c] = columns[c].y;
            frame.m[2 * 4 + c] = columns[c].z;
        }
        frame.m[12] = p.position.x;
        frame.m[13] = p.position.y;
        frame.m[14] = p.position.z;
        mat4Multiply(placement, tilt, frame);
        meshBuilderAppendTransformed(&builder, strand, placement);
    }
    MeshObject* mesh = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    // The vertices are moved around the centre of their box and the offset becomes the object's
    // position, so the fur stays where it was built.
    mesh->position = meshRecenterOnBounds(mesh);
    mesh->rotation = {0, 0, 0};
    meshCalculateNormals(mesh, -1);
    for (int32_t i = 0; i < mesh->faceCount; ++i) mesh->faces[i].texture = int16_t(texture);
    std::memset(mesh->name, 0, MESH_NAME_SIZE);
    std::memcpy(mesh->name, "FUR", 4);
    mesh->changed = 1;
    // The scene receives the clone; the working mesh stays owned here and is deleted at the end.
    MeshObject* copy = meshClone(mesh);
    meshResetFaceMarks(copy);
    copy->renderFlags1 = 2;
    copy->renderFlags0 = 2;
    copy->sceneId = scene->sceneId;
    copy->changed = 1;
    genAppendAdded(scene, copy);
    meshDelete(mesh);
}

// The words are stored before the focus is checked, so a line with no focused object still changes
// the parameters for later lines. The result is true in either case.
bool genFurCommand(RzLine& line) {
    FurParameters& fp = furParameters;
    genReadFloat(line.word(1), fp.direction.x);
    genReadFloat(line.word(2), fp.direction.y);
    genReadFloat(line.word(3), fp.direction.z);
    // A local, unlike the other words: an unreadable texture word falls back to 0 and not to the
    // previous line's value.
    int32_t texture = 0;
    genReadInt(line.word(4), texture);
    genReadInt(line.word(5), fp.extraA);
    genReadInt(line.word(6), fp.extraB);
    genReadInt(line.word(7), fp.density);
    genReadInt(line.word(8), fp.width);
    genReadInt(line.word(9), fp.height);
    SceneContext* scene = line.scene;
    // Always the world object in focus, whatever the addressing says.
    const MeshObject* f = scene != nullptr ? furFocusedWorld(scene) : nullptr;
    if (f == nullptr) return true;
    const float radius = meshGetRadius(f);
    // Sizes scale with the object. At the default 100 and a radius of 50, the width argument is 5
    // and the height argument about 3.57. The strand belongs to this function; genBuildFur only
    // reads it.
    MeshObject* strand =
        genFurStrand(float(fp.width) * radius * 0.001f, float(fp.height) * radius * 0.000714285707f);
    const Vec3 dir = fp.direction, back{-dir.x, -dir.y, -dir.z};
    if (std::strcmp(line.word(0), "PLUME4") == 0) {
        Vec3 side;
        vec3OrthoAxisFromDir(side, dir, 1);
        turnStrand(strand, 90, 0, 0);
        genBuildFur(scene, strand, side, fp.extraA, fp.extraB, fp.density, 0, texture);
        genBuildFur(scene, strand, {-side.x, -side.y, -side.z}, fp.extraA, fp.extraB, fp.density, 0, texture);
        // This turn comes on top of the earlier 90 degrees about x, so the second pair of
        // directions uses the strand with both rotations.
        turnStrand(strand, 0, 90, 0);
        genBuildFur(scene, strand, dir, fp.extraA, fp.extraB, fp.density, 0, texture);
        genBuildFur(scene, strand, back, fp.extraA, fp.extraB, fp.density, 0, texture);
    } else {
        genBuildFur(scene, strand, dir, fp.extraA, fp.extraB, fp.density, 0, texture);
    }
    meshDelete(strand);
    return true;
}
