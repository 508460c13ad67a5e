/*
 * Gives tests a scene they can fill by hand and that the player code sees through the global
 * sceneObjects table. install() points that table at the members of one TestScene and at small
 * hooks, so a test changes the scene by writing to the members and reads back requests from
 * events. The destructor detaches the table if it still refers to this scene, then frees the
 * buffers and mesh objects left in the slots. Because the table holds addresses of members, an
 * installed scene must stay where it is in memory.
 */
#pragma once

// A small scene of the test's own behind the player's sceneObjects table: object and buffer tables,
// counts, the current-object pair, and hooks that note what the refresh asked of the scene.

#include "device/buffers/effect_storage.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "player/frame/scene_objects.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct TestScene {
    int32_t worldCount = 0;
    int32_t addedCount = 0;
    MeshObject* world[SCENE_OBJECT_SLOTS] = {};
    MeshObject* added[SCENE_OBJECT_SLOTS] = {};
    EffectBuffer* plain[SCENE_OBJECT_SLOTS] = {};
    EffectBuffer* second[SCENE_OBJECT_SLOTS] = {};
    EffectBuffer* skinned[SCENE_OBJECT_SLOTS] = {};
    EffectBuffer* previousSkinned[SCENE_OBJECT_SLOTS] = {};
    EffectBuffer* addedBuffers[SCENE_OBJECT_SLOTS] = {};
    // Not released by the destructor, unlike the buffers and mesh objects; whoever puts a tree
    // here keeps ownership.
    BoneTree* trees[SCENE_OBJECT_SLOTS] = {};
    int16_t nodeCounts[SCENE_OBJECT_SLOTS] = {};
    int32_t highQualityMode = 0;
    Vec3 sun = {0, 0, 1};
    int32_t currentObject = -1;
    int32_t currentObjectSecond = -1;
    Vec3 cameraEye = {0, 0, 0};
    Vec3 cameraTarget = {0, 0, 0};
    Mat4 viewAdjustment = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    int32_t plantCount = 0;

    // What the hooks were asked, in order ("unlink", "parse 2").
    static inline std::vector<std::string> events;
    // The hooks are lambdas without captures and cannot reach an instance, so the data they use is
    // static. install() clears events but not treeNodes, plants or clones, whose values carry over
    // to the next scene in the same process.
    static inline int32_t treeNodes = 0;          // what every bone tree counts
    static inline std::vector<Vec3> plants;
    static inline std::vector<Vec3> clones;

    void install() {
        events.clear();
        // Starting from the empty table leaves the entries not set below at their defaults instead
        // of those of an earlier scene.
        SceneObjects t = sceneObjectsNone();
        t.worldCount = &worldCount;
        t.addedCount = &addedCount;
        t.worldObjects = world;
        t.addedObjects = added;
        t.worldPlainBuffers = plain;
        t.worldSecondBuffers = second;
        t.worldSkinnedBuffers = skinned;
        t.worldPreviousSkinnedBuffers = previousSkinned;
        t.addedBuffers = addedBuffers;
        t.worldBoneTrees = trees;
        t.worldNodeCounts = nodeCounts;
        t.highQualityMode = &highQualityMode;
        t.sunDirection = &sun;
        t.currentObject = &currentObject;
        t.currentObjectSecond = &currentObjectSecond;
        t.cameraEye = &cameraEye;
        t.cameraTarget = &cameraTarget;
        t.viewAdjustment = &viewAdjustment;
        t.plantCount = &plantCount;
        t.plantPosition = [](int32_t i, Vec3* out) {
            // The negative test comes first because the cast would turn -1 into a huge index. Out
            // of range, the hook returns false and leaves *out as it was.
            if (i < 0 || size_t(i) >= plants.size()) return false;
            *out = plants[size_t(i)];
            return true;
        };
        t.clonePosition = [](int32_t i, Vec3* out) {
            if (i < 0 || size_t(i) >= clones.size()) return false;
            *out = clones[size_t(i)];
            return true;
        };
        t.unlinkAddedClones = [] { events.push_back("unlink"); };
        // The tree pointer is ignored, so a slot needs no real tree behind it for this count.
        t.boneTreeNodeCount = [](BoneTree*) { return treeNodes; };
        t.parseAddedObjectProperties = [](int32_t n) { events.push_back("parse " + std::to_string(n)); };
        sceneObjects = t;
    }

    ~TestScene() {
        // If another scene was installed later, the table belongs to that one and is left alone.
        if (sceneObjects.worldCount == &worldCount) sceneObjects = sceneObjectsNone();
        for (EffectBuffer** table : {plain, second, skinned, previousSkinned, addedBuffers})
            for (int32_t i = 0; i < SCENE_OBJECT_SLOTS; ++i) {
                // A record held by several slots is released once.
                EffectBuffer* b = table[i];
                if (b == nullptr) continue;
                // Clears the record from all five tables before it is deleted, its own slot
                // included. A buffer in plain[2] and skinned[5] is freed at plain[2], and the
                // later pass finds null at skinned[5].
                for (EffectBuffer** t : {plain, second, skinned, previousSkinned, addedBuffers})
                    for (int32_t j = 0; j < SCENE_OBJECT_SLOTS; ++j)
                        if (t[j] == b) t[j] = nullptr;
                devBufferDelete(b);
            }
        for (MeshObject** table : {world, added})
            for (int32_t i = 0; i < SCENE_OBJECT_SLOTS; ++i) meshDelete(table[i]);
    }

    // One triangle in the xy plane named `name`, its normals by index; its changed byte is set.
    static MeshObject* triangle(const char* name) {
        // The caller owns the result until it is put in a table. Positions and indices are filled
        // in before the relink and the normals, which depend on them.
        MeshObject* m = meshObjectInit(new MeshObject);
        meshAllocArrays(m, 3, 1);
        m->vertices[0].position = Vec3{0, 0, 0};
        m->vertices[1].position = Vec3{1, 0, 0};
        m->vertices[2].position = Vec3{0, 1, 0};
        faceSetVertexIndices(m->faces[0], 0, 1, 2);
        meshRelinkFaceVertices(m);
        meshCalculateNormals(m, -1);
        // A name longer than the field is cut off and still ends in a null character.
        std::snprintf(m->name, sizeof m->name, "%s", name);
        m->changed = 1;
        return m;
    }
    int32_t addWorld(const char* name) {
        // There is no bounds check: worldCount must be below SCENE_OBJECT_SLOTS. The return value
        // is the slot used, so the first call returns 0 and leaves the count at 1.
        world[worldCount] = triangle(name);
        return worldCount++;
    }
    int32_t addAdded(const char* name) {
        added[addedCount] = triangle(name);
        return addedCount++;
    }
};

// A scene on the heap (its tables are large), installed.
inline std::unique_ptr<TestScene> installTestScene() {
    auto scene = std::make_unique<TestScene>();
    scene->install();
    return scene;
}
