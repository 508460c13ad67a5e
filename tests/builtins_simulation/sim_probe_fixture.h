#pragma once

// A scene of its own for the collide probes, with meshes made of explicit triangles: each face is
// given its corners and the way it looks, and is wound so that both the face normal and the
// normal the placed probes compute from the corners point that way.

#include "builtins/scene/collision_results.h"
#include "apps/player_setup.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "physics/physics_probes.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

struct Tri {
    Vec3 a, b, c;
    Vec3 looks;  // the side the face looks to
    int16_t texture = 0;
};

// Two triangles covering the square of half-size h around (x, z) at height y, looking along `looks`.
inline void floorAt(std::vector<Tri>& t, float x, float y, float z, float h, Vec3 looks = {0, -1, 0}) {
    t.push_back({{x - h, y, z - h}, {x + h, y, z - h}, {x + h, y, z + h}, looks});
    t.push_back({{x - h, y, z - h}, {x + h, y, z + h}, {x - h, y, z + h}, looks});
}

class SimProbeTest : public ::testing::Test {
protected:
    SceneContext* scene = nullptr;

    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        scene = sceneConstruct(sceneAllocate());
        currentScene = scene;
        collisionResults = CollisionResults{};
        collisionSettings = CollisionSettings{};
        std::memset(quarterGrid, 0, sizeof(quarterGrid));
    }
    void TearDown() override {
        currentScene = &mainScene;
        clonesResetAll(scene);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        collisionSettings = CollisionSettings{};
        std::memset(quarterGrid, 0, sizeof(quarterGrid));
    }

    // A mesh of the given triangles at position p (world data, face centres and radii made).
    static MeshObject* meshOf(const std::vector<Tri>& tris, Vec3 p = {0, 0, 0}) {
        MeshObject* m = new MeshObject;
        const int32_t n = int32_t(tris.size());
        m->vertexCount = 3 * n;
        m->faceCount = n;
        m->vertices = new MeshVertex[size_t(3 * n)]();
        m->faces = new MeshFace[size_t(n)]();
        for (int32_t i = 0; i < n; ++i) {
            const Tri& t = tris[size_t(i)];
            Vec3 c[3] = {t.a, t.b, t.c};
            // (c2 - c0) x (c1 - c0) must point where the face looks.
            Vec3 e;
            vec3Cross(e, Vec3{c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z},
                      Vec3{c[1].x - c[0].x, c[1].y - c[0].y, c[1].z - c[0].z});
            if (vec3Dot(e, t.looks) < 0) std::swap(c[1], c[2]);
            MeshFace& f = m->faces[i];
            for (int k = 0; k < 3; ++k) m->vertices[3 * i + k].position = c[k];
            f.v0 = 3 * i, f.v1 = 3 * i + 1, f.v2 = 3 * i + 2;
            f.p0 = &m->vertices[3 * i], f.p1 = &m->vertices[3 * i + 1], f.p2 = &m->vertices[3 * i + 2];
            Vec3 nrm = t.looks;
            vec3Normalize(nrm);
            f.normal = nrm;
            f.texture = t.texture;
        }
        m->position = p;
        meshComputeFaceCentres(m);
        m->boundingRadius = meshGetRadius(m);
        return m;
    }
    MeshObject* added(int32_t n, const std::vector<Tri>& tris, Vec3 p = {0, 0, 0}) {
        sceneReleaseMesh(scene->addedObjects[n]);
        scene->addedObjects[n] = meshOf(tris, p);
        scene->addedCount = std::max(scene->addedCount, n + 1);
        return scene->addedObjects[n];
    }
    MeshObject* world(int32_t n, const std::vector<Tri>& tris, Vec3 p = {0, 0, 0}) {
        sceneReleaseMesh(scene->worldObjects[n]);
        scene->worldObjects[n] = meshOf(tris, p);
        scene->worldCount = std::max(scene->worldCount, n + 1);
        return scene->worldObjects[n];
    }

    static int32_t call(const char* declaration, BuiltinArgs args) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
};

// Vectors for the arguments of one call, kept alive beside it.
struct VecArgs {
    float store[12][3];
    BuiltinArgs args;
    VecArgs& i(int k, int32_t v) {
        args.i(k, v);
        return *this;
    }
    VecArgs& f(int k, float v) {
        args.f(k, v);
        return *this;
    }
    VecArgs& v(int k, Vec3 x) {
        store[k][0] = x.x, store[k][1] = x.y, store[k][2] = x.z;
        args.vec(k, store[k]);
        return *this;
    }
};
