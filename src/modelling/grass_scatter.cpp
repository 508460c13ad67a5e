/*
 * Covers the focused world object with textured cards or with copies of a given mesh, and stores
 * the result as added objects. Both entry points rewind the random table, refresh the boxes of the
 * added objects, collect surface points face by face, and then build geometry at the points in a
 * second pass. The merged mesh is cut into quadrants in x and z down to a requested depth, and the
 * leaves are cloned into the scene; impostor mode appends separate objects instead. The draws are
 * a shared sequence, so adding, removing or reordering one changes the placement that follows.
 */
#include "modelling/grass_scatter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/tolerances.h"
#include "player/window/view_camera.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/shape_random.h"
#include "render/editing_state.h"
#include "scene/scene_context.h"

namespace {

constexpr int32_t IMPOSTOR_MODE = 666;

Vec3 grassScatterAdd(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 grassScatterSub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 grassScatterScale(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// Moves the shared random position on by count draws without reading them.
void skipDraws(int64_t count) {
    if (count <= 0) return;
    tableRandomSetPosition(int32_t((int64_t(tableRandomPosition()) + count % 65536) % 65536));
}

MeshObject* grassScatterFocusedWorld(SceneContext* scene) {
    const int32_t f = scene->selectedObject;
    if (f < 0 || f >= scene->worldCount || f >= SCENE_OBJECTS) return nullptr;
    return scene->worldObjects[f];
}

// The first added object not named "TAG..." or "NAV..." whose world box holds p strictly in x and z.
bool underAdded(const SceneContext* scene, Vec3 p) {
    for (int32_t i = 0; i < scene->addedCount && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = scene->addedObjects[i];
        if (o == nullptr || std::strncmp(o->name, "TAG", 3) == 0 || std::strncmp(o->name, "NAV", 3) == 0) continue;
        const float* b = o->worldBounds;
        if (b[0] < p.x && p.x < b[1] && b[4] < p.z && p.z < b[5]) return true;
    }
    return false;
}

// Uses world positions, so the mesh needs meshUpdateWorldCoords first.
Vec3 faceCentroid(const MeshObject* m, const MeshFace& f) {
    const Vec3 a = m->vertices[f.v0].worldPosition, b = m->vertices[f.v1].worldPosition,
               c = m->vertices[f.v2].worldPosition;
    return {(a.x + b.x + c.x) / 3.0f, (a.y + b.y + c.y) / 3.0f, (a.z + b.z + c.z) / 3.0f};
}

// Stores a piece as an added object of the scene (a full table takes nothing).
void storePiece(SceneContext* scene, const MeshObject* mesh, const char* name, int32_t attributes) {
    MeshObject* copy = meshClone(mesh);
    std::snprintf(copy->name, MESH_NAME_SIZE, "%s", name);
    meshResetFaceMarks(copy);
    copy->renderFlags1 = attributes;
    copy->renderFlags0 = 2; // exterior
    meshCalculateNormals(copy, -1);
    copy->sceneId = scene->sceneId;
    copy->changed = 1;
    genAppendAdded(scene, copy);
}

// Must run before the pieces are appended: addedCount is then the index the first new piece will
// take. With 7 added objects the focus becomes 7, and the old focus is kept in selectedObject2.
void focusOnNewAdded(SceneContext* scene) {
    scene->selectedObject2 = scene->selectedObject;
    scene->selectedObject = scene->addedCount;
    viewCamera.zoom = 10.0f;
    addedSelectionMode = 1;
}

// Recentres the mesh in place, then either stores it as a leaf or tags its faces by quadrant and
// recurses on each extracted piece. A depth limit of 2 gives at most 16 leaves. The mesh remains
// the caller's to delete. The group is the number of consecutive faces that must stay together.
int32_t split(SceneContext* scene, int32_t depth, int32_t maxDepth, MeshObject* mesh, int32_t group) {
    const Vec3 offset = meshRecenterOnBounds(mesh);
    // The offset is added, not assigned, because the mesh arrives with a position that its
    // vertices are relative to.
    mesh->position = grassScatterAdd(mesh->position, offset);
    mesh->rotation = {0, 0, 0};
    if (depth >= maxDepth) {
        // A mesh without faces leaves no object behind.
        if (mesh->faceCount > 0) storePiece(scene, mesh, "GRASS", 10);
        return 0;
    }
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        MeshFace& face = mesh->faces[f];
        const Vec3 a = mesh->vertices[face.v0].position, b = mesh->vertices[face.v1].position,
                   c = mesh->vertices[face.v2].position;
        // The vertices were just recentred, so the signs of x and z tell on which side of the box
        // centre the face lies. A centroid at x = -2, z = 5 gets tag 3. One exactly on an axis
        // gets no new tag here, but can still take one from its group below.
        const float x = (a.x + b.x + c.x) / 3.0f, z = (a.z + b.z + c.z) / 3.0f;
        if (x == 0.0f || z == 0.0f) continue;
        face.tag = x < 0 ? (z < 0 ? 1 : 3) : (z < 0 ? 2 : 4);
    }
    // A group of 0 would never advance the loop below, hence the floor of 1.
    const int32_t g = std::max(group, 1);
    // Gives a whole group one tag, so a card or copy lying across a quadrant border is not cut.
    // The lowest tag present wins: with 3, 3, 4, 4 the pass for 3 turns all four to 3, and the
    // pass for 4 finds nothing. Groups are found purely by position in the face list, so the faces
    // of one card or copy must be consecutive.
    for (int32_t t = 1; t <= 4; ++t)
        for (int32_t start = 0; start < mesh->faceCount; start += g) {
            const int32_t end = std::min(start + g, mesh->faceCount);
            bool holds = false;
            for (int32_t f = start; f < end && !holds; ++f) holds = mesh->faces[f].tag == t;
            if (holds)
                for (int32_t f = start; f < end; ++f) mesh->faces[f].tag = t;
        }
    for (int32_t t = 1; t <= 4; ++t) {
        MeshObject* piece = meshExtractByTag(mesh, t);
        if (piece == nullptr) continue;
        if (piece->faceCount > 0) {
            // A piece holding every face would only recurse unchanged down to maxDepth: store it now.
            if (piece->faceCount == mesh->faceCount)
                split(scene, maxDepth, maxDepth, piece, group);
            else
                split(scene, depth + 1, maxDepth, piece, group);
        }
        meshDelete(piece);
    }
    return 0;
}

// Rewind, skip, refresh the boxes and bring the focused object's world coordinates up to date.
MeshObject* startSampling(SceneContext* scene, int32_t skip) {
    genRandomRewind();
    skipDraws(skip);
    genRefreshAddedBounds(scene);
    MeshObject* f = grassScatterFocusedWorld(scene);
    if (f != nullptr) meshUpdateWorldCoords(f);
    return f;
}

} // namespace

SurfacePoint genFacePoint(const MeshObject* m, int32_t f, int32_t r1, int32_t r2, bool negate) {
    const MeshFace& face = m->faces[f];
    const MeshVertex &v0 = m->vertices[face.v0], &v1 = m->vertices[face.v1], &v2 = m->vertices[face.v2];
    // The weights b and c never add up to more than 1, so the point stays within the triangle.
    // With r1 = 12500 and r2 = 5000, b is 0.25 and c is 0.5 * 0.75 = 0.375, leaving 0.375 for v0.
    const float b = float(r1 % 10000) * 1e-4f;
    const float c = float(r2 % 10000) * 1e-4f * (1.0f - b);
    SurfacePoint p;
    p.position = grassScatterAdd(v0.worldPosition,
                     grassScatterAdd(grassScatterScale(grassScatterSub(v1.worldPosition, v0.worldPosition), b), grassScatterScale(grassScatterSub(v2.worldPosition, v0.worldPosition), c)));
    // The normal is blended with the same weights as the position; blending shortens it, so it is
    // normalised again.
    p.normal = grassScatterAdd(v0.worldNormal,
                   grassScatterAdd(grassScatterScale(grassScatterSub(v1.worldNormal, v0.worldNormal), b), grassScatterScale(grassScatterSub(v2.worldNormal, v0.worldNormal), c)));
    vec3Normalize(p.normal);
    if (negate) p.normal = grassScatterScale(p.normal, -1.0f);
    return p;
}

void genRefreshAddedBounds(SceneContext* scene) {
    for (int32_t i = 0; i < scene->addedCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = scene->addedObjects[i];
        if (o == nullptr) continue;
        float* b = o->worldBounds;
        // Starts inside out, so the first vertex sets all six limits. A box that receives no
        // vertex stays inverted, and underAdded can then never find a point in it.
        b[0] = b[2] = b[4] = 10000000.0f;
        b[1] = b[3] = b[5] = -10000000.0f;
        auto take = [b](Vec3 p) {
            b[0] = std::min(b[0], p.x);
            b[1] = std::max(b[1], p.x);
            b[2] = std::min(b[2], p.y);
            b[3] = std::max(b[3], p.y);
            b[4] = std::min(b[4], p.z);
            b[5] = std::max(b[5], p.z);
        };
        const int32_t s = o->cloneSource;
        // A clone is measured from its source's vertices, moved by the clone's own matrix. If the
        // source is out of range or missing, the box stays inverted.
        if (s >= 0) {
            if (s >= scene->addedCount || s >= SCENE_OBJECTS || scene->addedObjects[s] == nullptr) continue;
            const MeshObject* source = scene->addedObjects[s];
            Mat4 m;
            meshObjectMatrix(o, m);
            for (int32_t v = 0; v < source->vertexCount; ++v) {
                const Vec3 p = source->vertices[v].position;
                take({p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12],
                      p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
                      p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]});
            }
        } else {
            meshUpdateWorldCoords(o);
            for (int32_t v = 0; v < o->vertexCount; ++v) take(o->vertices[v].worldPosition);
        }
    }
}

void genGrassCards(SceneContext* scene, int32_t textureSlot, int32_t size, int32_t height, int32_t density,
                   int32_t splitDepth, int32_t crossA, int32_t crossB, int32_t skip, int32_t noUnder) {
    if (scene == nullptr || textureSlot < 0 || textureSlot >= SCENE_TEXTURE_SLOTS) return;
    MeshObject* f = startSampling(scene, skip);
    // Each point gets zero, one or two crossed cards. With zero, sampling is skipped, which also
    // keeps the division by 8 * cards below valid.
    const int32_t cards = (crossA != 0 ? 1 : 0) + (crossB != 0 ? 1 : 0);
    std::vector<SurfacePoint> points;
    if (f != nullptr && cards > 0) {
        // Larger cards are spread more thinly: density 100 with size 10 gives 15 / 25 = 0.6, and
        // size 20 gives 0.3.
        const double k = double(density) * 0.15 / (double(size) * 2.5);
        const bool negate = f->renderFlags0 == 0;
        const int64_t most = genSizeCap / (8 * cards);
        genForEachFaceCandidates(f, k, [&](int32_t face, int64_t count) {
            // Tested once per face at its centroid, so the whole face counts as under an object or
            // not. genScatterCopies tests each point instead.
            const bool under = noUnder == 0 && count > 0 && underAdded(scene, faceCentroid(f, f->faces[face]));
            for (int64_t c = 0; c < count; ++c) {
                // All three numbers are drawn before the decision, so a rejected candidate uses up
                // as many draws as a kept one.
                const int32_t r1 = tableRandom(), r2 = tableRandom(), r3 = tableRandom();
                // On a covered face, skip sets how many candidates survive: 0 keeps none, while
                // 100 keeps those with a remainder of 901 to 999.
                if (!under || int64_t(r3 % 1000) > 1000 - int64_t(skip)) {
                    if (int64_t(points.size()) >= most) return false;
                    points.push_back(genFacePoint(f, face, r1, r2, negate));
                }
            }
            return true;
        });
    }
    const TextureSlot& slot = mainScene.textureSlots[textureSlot];
    // A slot with zero height gives aspect 0, which the loop below turns into cards of zero height
    // instead of dividing by it.
    const float aspect = slot.height != 0 ? float(slot.width) / float(slot.height) : 0.0f;
    const float baseX = float(size) * 0.025f, baseY = float(height) * 0.025f;
    const int32_t n = int32_t(points.size());
    MeshObject* mesh = meshObjectInit(new MeshObject);
    meshAllocArrays(mesh, 8 * cards * n, 4 * cards * n);
    const float e = tolCoarse();
    int32_t vertex = 0, face = 0;
    for (const SurfacePoint& p : points) {
        // The scale lies between 0.7 and just under 1. Four draws are made per point in a fixed
        // order: scale, width boost, height boost, turn. A boost of 1.7 applies to remainders 998
        // and 999, two in a thousand.
        const float s = float(tableRandom() % 10000) * 3.0000001e-5f + 0.7f;
        float j = s * baseX;
        if (tableRandom() % 1000 > 997) j *= 1.7f;
        float h = aspect != 0.0f ? s * baseY / aspect : 0.0f;
        if (tableRandom() % 1000 > 997) h *= 1.7f;
        Vec3 axes[2];
        vec3OrthoAxisFromDir(axes[0], p.normal, 0);
        vec3OrthoAxisFromDir(axes[1], p.normal, 1);
        Mat4 turn;
        mat4Identity(turn);
        // The turn about the normal stays just below a quarter turn, at most about 1.5706 radians.
        mat4RotateAxisRad(turn, p.normal, float(tableRandom() % 10000) * 0.00015707963f);
        for (Vec3& a : axes)
            a = {a.x * turn.m[0] + a.y * turn.m[4] + a.z * turn.m[8], a.x * turn.m[1] + a.y * turn.m[5] + a.z * turn.m[9],
                 a.x * turn.m[2] + a.y * turn.m[6] + a.z * turn.m[10]};
        // The card rises against the sampled normal. That normal was already flipped when
        // renderFlags0 is 0, so such cards rise along the mesh's own normal.
        const Vec3 rise = grassScatterScale(p.normal, -h);
        const Vec2 uv[4] = {{1 - e, 1 - e}, {e, 1 - e}, {e, e}, {1 - e, e}};
        for (int32_t card = 0; card < 2; ++card) {
            if ((card == 0 ? crossA : crossB) == 0) continue;
            const Vec3 a = axes[card];
            // Two quads per card, with opposite corner order so that they face opposite ways. The
            // second is wider by e at each end, so its corners do not coincide with those of the
            // first.
            const Vec3 quads[2][4] = {
                {grassScatterAdd(p.position, grassScatterScale(a, j)), grassScatterSub(p.position, grassScatterScale(a, j)), grassScatterAdd(grassScatterSub(p.position, grassScatterScale(a, j)), rise),
                 grassScatterAdd(grassScatterAdd(p.position, grassScatterScale(a, j)), rise)},
                {grassScatterSub(p.position, grassScatterScale(a, j + e)), grassScatterAdd(p.position, grassScatterScale(a, j + e)),
                 grassScatterAdd(grassScatterAdd(p.position, grassScatterScale(a, j + e)), rise), grassScatterAdd(grassScatterSub(p.position, grassScatterScale(a, j + e)), rise)}};
            for (const auto& quad : quads) {
                for (int32_t c = 0; c < 4; ++c) {
                    mesh->vertices[vertex + c].position = quad[c];
                    mesh->vertices[vertex + c].uv = uv[c];
                }
                // Each quad takes 4 vertices and 2 faces, so a card uses 8 and 4. These match the
                // allocation above, and the 4 faces are the group genGrassSplit keeps together.
                meshSetQuadFaces(mesh, face, vertex, vertex + 1, vertex + 2, vertex + 3);
                vertex += 4;
                face += 2;
            }
        }
    }
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        mesh->faces[i].texture = int16_t(textureSlot);
        mesh->faces[i].faceByte = 1;
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    mesh->position = meshRecenterOnBounds(mesh);
    mesh->rotation = {0, 0, 0};
    std::snprintf(mesh->name, MESH_NAME_SIZE, "GRASS");
    mesh->changed = 1;
    focusOnNewAdded(scene);
    if (splitDepth != 0)
        genGrassSplit(scene, 0, splitDepth, mesh);
    else if (mesh->faceCount > 0)
        storePiece(scene, mesh, "GRASS", 10);
    meshDelete(mesh);
}

void genScatterCopies(SceneContext* scene, MeshObject* source, int32_t density, int32_t splitDepth, int32_t skip,
                      int32_t underMode, int32_t mode) {
    if (scene == nullptr || source == nullptr) return;
    // The source is a bank copy, wound as the added objects made of it are: it is placed as it is.
    MeshObject* f = startSampling(scene, skip);
    std::vector<SurfacePoint> points;
    const bool impostors = mode == IMPOSTOR_MODE;
    if (f != nullptr) {
        // The spacing follows the size of the source: density 100 with a radius of 5 gives 0.03,
        // and a radius of 10 gives half that.
        const double k = double(density) * 0.15 * 0.01 / double(meshGetRadius(source));
        const bool negate = f->renderFlags0 == 0;
        const int64_t per = std::max<int64_t>(std::max(source->vertexCount, source->faceCount), 1);
        // Impostors each take a slot in the object table, so the table size limits them; merged
        // copies are limited by their vertices and faces.
        const int64_t most = impostors ? GEN_OBJECT_SLOTS : genSizeCap / per;
        genForEachFaceCandidates(f, k, [&](int32_t face, int64_t count) {
            for (int64_t c = 0; c < count; ++c) {
                const int32_t r1 = tableRandom(), r2 = tableRandom(), r3 = tableRandom();
                const SurfacePoint p = genFacePoint(f, face, r1, r2, negate);
                // A point under an added object is dropped unless underMode is 1 or the third draw
                // hits one chance in a thousand.
                if (!underAdded(scene, p.position) || underMode == 1 || r3 % 1000 == 999) {
                    if (int64_t(points.size()) >= most) return false;
                    points.push_back(p);
                }
                skipDraws(skip);
            }
            return true;
        });
    }
    const int32_t n = int32_t(points.size());
    MeshBuilder builder;
    // The builder is set up only for merged copies, so the impostor branch must not touch it.
    if (!impostors) meshBuilderInit(&builder, n * source->vertexCount, n * source->faceCount);
    int32_t first = -1;
    for (const SurfacePoint& p : points) {
        // Keeps at least three skipped draws per point, even when skip is negative.
        skipDraws(3 + int64_t(std::max(skip, 0)));
        Vec3 normal = p.normal;
        vec3Normalize(normal);
        const float a = float(tableRandom() % 10000) * 0.00015707963f;
        if (impostors) {
            // Checked before the object is created, so nothing is allocated once the table is
            // full.
            if (scene->addedCount >= GEN_OBJECT_SLOTS) break;
            MeshObject* o;
            char name[MESH_NAME_SIZE];
            // The first impostor is a full clone of the source and the later ones are small boxes
            // whose text names it. With 40 added objects beforehand, the clone is BASEIMP40 and
            // the next object is IMP41.
            if (first < 0) {
                o = meshClone(source);
                first = scene->addedCount;
                std::snprintf(name, sizeof name, "BASEIMP%d", first);
            } else {
                o = meshObjectInit(new MeshObject);
                meshBuildBox(o, 0.5f, 0.5f, 0.5f);
                char text[128];
                std::snprintf(text, sizeof text, "IMPOSTORNAME \"BASEIMP%d\"", first);
                // The old text is released before it is replaced, and the new one comes from
                // strdup, so the field holds memory for free and not for delete.
                std::free(o->text);
                o->text = strdup(text);
                std::snprintf(name, sizeof name, "IMP%d", scene->addedCount);
            }
            meshResetFaceMarks(o);
            o->renderFlags1 = 2;
            o->renderFlags0 = 2;
            o->position = p.position;
            o->rotation = {0, a, 0}; // the angle in radians goes into the degrees as it is
            meshCalculateNormals(o, -1);
            o->sceneId = scene->sceneId;
            o->changed = 1;
            std::snprintf(o->name, MESH_NAME_SIZE, "%s", name);
            genAppendAdded(scene, o);
        } else {
            Mat4 r, m, placement;
            mat4Identity(r);
            mat4RotateAxisRad(r, {0, 1, 0}, a);
            mat4Identity(m);
            // Mode 0 orients the copy's y axis to the sampled normal; other modes only move it to
            // the point and keep it upright.
            if (mode == 0)
                mat4OrientYToDir(m, p.position, normal);
            else
                mat4AddTranslationVec(m, p.position);
            mat4Multiply(placement, r, m);
            meshBuilderAppendTransformed(&builder, source, placement);
        }
    }
    // Impostors were appended one by one, so there is nothing to merge, and the focus stays as it
    // was.
    if (impostors) return;
    MeshObject* mesh = meshBuilderToMesh(&builder);
    meshBuilderRelease(&builder);
    mesh->position = meshRecenterOnBounds(mesh);
    mesh->rotation = {0, 0, 0};
    std::snprintf(mesh->name, MESH_NAME_SIZE, "GRASS");
    mesh->changed = 1;
    focusOnNewAdded(scene);
    // Runs even for a split depth of 0, where the first call is already a leaf and stores the mesh
    // whole. Normals are calculated when each piece is stored.
    genScatterSplit(scene, 0, splitDepth, mesh, source);
    meshDelete(mesh);
}

int32_t genGrassSplit(SceneContext* scene, int32_t depth, int32_t maxDepth, MeshObject* mesh) {
    return split(scene, depth, maxDepth, mesh, 4);
}

// The group is the face count of one copy, so copies of 12 faces are handled as faces 0 to 11, 12
// to 23 and so on. Without a copied mesh each face is sorted on its own.
int32_t genScatterSplit(SceneContext* scene, int32_t depth, int32_t maxDepth, MeshObject* mesh, const MeshObject* copied) {
    return split(scene, depth, maxDepth, mesh, copied != nullptr ? copied->faceCount : 1);
}
