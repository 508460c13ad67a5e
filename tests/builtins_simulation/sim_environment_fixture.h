#pragma once

// A scene of its own for the environment built-ins: a floor (32 faces) in the fixed objects and three boxes as
// added objects 0 to 2 above it (y grows downwards). The scene is the current scene while a test
// runs; its environments are destroyed as a released scene's are.

#include "apps/player_setup.h"
#include "host/main_program.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "physics/collision/obb_tree.h"
#include "physics/bodies/physics_fixed_objects.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_settings.h"
#include "physics/physics_world.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_hooks.h"
#include "scene/scene_context.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "../host/builtin_call_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

// Declarations the environment tests call built-ins by.
inline constexpr const char* CREATE = "int createEnvPhysic(int wo)";
inline constexpr const char* CREATE_VOID = "int createEnvPhysicVoid(int wo)";

// The arguments (environment, number) most environment built-ins take.
inline BuiltinArgs envAnd(int32_t env, int32_t n) { return BuiltinArgs().i(0, env).i(1, n); }

class SimEnvironmentTest : public ::testing::Test {
protected:
    SceneContext* scene = nullptr;

    void SetUp() override {
        ASSERT_TRUE(playerStaticSetup());
        physicsRegisterMeshHooks();
        physicsRegisterSceneHooks();
        physicsResetPropSettings();
        physicsResetSettings();
        physicsFullProcessing.store(0);
        scene = sceneConstruct(sceneAllocate());
        currentScene = scene;
        physicsResetFixedObjects();
        MeshObject floor;
        buildFloor(&floor, 40);
        meshUpdateWorldCoords(&floor);
        meshBuilderAppendWorld(physicsFixedObjects(), &floor);
        meshFree(&floor);
        meshPhysicsBodyRelease(&floor);
        for (int32_t i = 0; i < 3; ++i) addedCube(i, {3.0f * float(i) - 3.0f, -2.0f, 0});
    }
    void TearDown() override {
        physicsReleaseSceneWorlds(scene);
        currentScene = &mainScene;
        clonesResetAll(scene);
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        physicsResetFixedObjects();
        physicsResetSettings();
        if (mainProgram != nullptr) dropMainProgram();
        mainProgramText.clear();
    }

    // A size x size grid (4 x 4 cells) wound so its faces look up (-y): the free side of a floor here.
    static void buildFloor(MeshObject* m, float size) {
        meshBuildGrid(m, size, size, 4);
        for (int32_t f = 0; f < m->faceCount; ++f) {
            std::swap(m->faces[f].v1, m->faces[f].v2);
            std::swap(m->faces[f].p1, m->faces[f].p2);
            const Vec3 n = m->faces[f].normal;
            m->faces[f].normal = {-n.x, -n.y, -n.z};
        }
    }
    // A w x h x d cube as added object n at p.
    MeshObject* addedCube(int32_t n, Vec3 p, float w = 1, float h = 1, float d = 1) {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, w, h, d);
        return addedMesh(n, m, p);
    }
    MeshObject* addedMesh(int32_t n, MeshObject* m, Vec3 p) {
        m->position = p;
        meshUpdateWorldCoords(m);
        m->boundingRadius = meshGetRadius(m);
        sceneReleaseMesh(scene->addedObjects[n]);
        scene->addedObjects[n] = m;
        scene->addedCount = std::max(scene->addedCount, n + 1);
        return m;
    }
    MeshObject* worldCube(int32_t n, Vec3 p, float w = 1, float h = 1, float d = 1) {
        MeshObject* m = new MeshObject;
        meshBuildCube(m, w, h, d);
        m->position = p;
        meshUpdateWorldCoords(m);
        scene->worldObjects[n] = m;
        scene->worldCount = std::max(scene->worldCount, n + 1);
        return m;
    }
    // Added object n becomes a prop of env, as the prop built-ins make one.
    void makeProp(int32_t env, int32_t n) {
        ASSERT_TRUE(physicsCreatePropBody(scene, env, n));
        scene->addedPhysicsEnv[n] = env;
    }

    static int32_t call(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->intHandler(args.v, nullptr, nullptr) : -12345;
    }
    static float callF(const char* declaration, BuiltinArgs args = BuiltinArgs()) {
        const BuiltinRow* row = builtinRowOf(declaration);
        EXPECT_NE(row, nullptr) << declaration;
        return row ? row->floatHandler(args.v, nullptr, nullptr) : -12345.0f;
    }
    static int32_t env1(const char* declaration, int32_t env) { return call(declaration, BuiltinArgs().i(0, env)); }
    static int32_t step(int32_t env, float dt) {
        return call("int calculateEnvPhysic(int env,float DT)", BuiltinArgs().i(0, env).f(1, dt));
    }

    // A main program of the given functions (with empty entry points).
    static void compile(const std::string& functions) {
        mainProgramText = functions + "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    }
    static int32_t global(const char* name) {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (std::strcmp(mainProgram->globals[i].name, name) == 0) return mainProgram->globals[i].intValue;
        ADD_FAILURE() << name;
        return -12345;
    }
    static int32_t setCollisionFunction(int32_t env, const char* name) {
        static char storage[64];
        std::snprintf(storage, sizeof storage, "%s", name);
        return call("int setCollisionFunctionEnvPhysic(int env,char * fn)",
                    BuiltinArgs().i(0, env).text(1, storage, int32_t(sizeof storage)));
    }
};
