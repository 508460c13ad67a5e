// The main scene behind the player's per-frame steps.

#include "device/buffers/effect_storage.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "player/frame/frame_refresh.h"
#include "player/frame/scene_objects.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "scene/scene_context.h"
#include "scene/scene_player_objects.h"

#include <gtest/gtest.h>

namespace {

// One-face triangle on the heap, ready for a refresh. The indices are set before the faces are
// relinked, and the normals come last because they depend on both. The changed flag makes the next
// refresh build a buffer. The caller must delete the object.
MeshObject* triangle() {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, 3, 1);
    m->vertices[1].position = Vec3{1, 0, 0};
    m->vertices[2].position = Vec3{0, 1, 0};
    faceSetVertexIndices(m->faces[0], 0, 1, 2);
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    m->changed = 1;
    return m;
}

TEST(ScenePlayerObjects, ClonesGetTheirOwnGeometryBackWithoutReleasingTheSources) {
    SceneContext& s = mainScene;
    EffectBuffer* sourceBuffer = reinterpret_cast<EffectBuffer*>(&s);  // never dereferenced
    MeshObject source, clone, plain;
    meshObjectInit(&source);
    meshObjectInit(&clone);
    meshObjectInit(&plain);
    // Here -1 means no source, while 0 names added slot 0, so the two objects that are not clones
    // need the -1.
    source.cloneSource = plain.cloneSource = -1;
    clone.cloneSource = 0;
    s.addedObjects[0] = &source;
    s.addedObjects[1] = &clone;
    s.addedObjects[2] = &plain;
    s.addedCount = 3;
    // The clone in slot 1 shares both buffers of slot 0. Unlinking must empty the clone's slots
    // without freeing what they point to.
    s.addedBuffers[0] = s.addedBuffers[1] = sourceBuffer;
    s.addedEdgeBuffers[0] = s.addedEdgeBuffers[1] = sourceBuffer;
    sceneUnlinkAddedClones(&s);
    EXPECT_EQ(clone.cloneSource, -1);
    EXPECT_EQ(s.addedBuffers[1], nullptr);
    EXPECT_EQ(s.addedEdgeBuffers[1], nullptr);
    EXPECT_EQ(s.addedBuffers[0], sourceBuffer);
    EXPECT_EQ(s.addedEdgeBuffers[0], sourceBuffer);
    // The slots hold a made-up pointer and stack objects, so they are emptied before anything can
    // release them through mainScene.
    s.addedBuffers[0] = s.addedEdgeBuffers[0] = nullptr;
    for (int i = 0; i < 3; ++i) s.addedObjects[i] = nullptr;
    s.addedCount = 0;
    for (MeshObject* m : {&source, &clone, &plain}) {
        // The objects are on the stack: their contents are released, but meshDelete is left out.
        meshFree(m);
        meshPhysicsBodyRelease(m);
    }
}

// Once installed, the refresh builds into the main scene's slots and the camera reads its clones.
TEST(ScenePlayerObjects, TheRefreshAndTheCameraWorkOnTheMainScene) {
    SceneContext& s = mainScene;
    sceneInstallPlayerObjects();
    s.worldObjects[0] = triangle();
    s.worldCount = 1;
    // An edge slot that shares the plain buffer's record lets go of it when the record is released.
    s.worldBuffers[0] = s.worldEdgeBuffers[0] = new EffectBuffer;
    frameRefreshObjects();
    ASSERT_NE(s.worldBuffers[0], nullptr);
    EXPECT_EQ(s.worldEdgeBuffers[0], nullptr);
    EXPECT_EQ(s.worldBuffers[0]->formatFlags, REFRESH_PLAIN_FORMAT & ~0x800000);
    EXPECT_EQ(s.worldObjects[0]->changed, 0);

    s.cloneSlots[1].active = 1;
    s.cloneSlots[1].position[1] = 6.0f;
    cameraPlacement = cameraPlacementDefaults();
    // With -3 the focus falls on clone slot 1, whose y of 6 must turn up in the camera target.
    cameraPlacement.focusObject = -3;
    frameCameraPlacement();
    EXPECT_EQ(viewCamera.target.y, 6.0f);

    cameraPlacement = cameraPlacementDefaults();
    s.cloneSlots[1].active = 0;
    s.cloneSlots[1].position[1] = 0.0f;
    devBufferDelete(s.worldBuffers[0]);
    s.worldBuffers[0] = nullptr;
    meshDelete(s.worldObjects[0]);
    s.worldObjects[0] = nullptr;
    s.worldCount = 0;
    // Undoes the install, so later code does not reach the main scene through it.
    sceneObjects = sceneObjectsNone();
}

}  // namespace
