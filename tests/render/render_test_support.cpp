/*
 * Builds bare mesh objects for the render tests and lends the main scene to a test.
 * SceneCameraGuard copies the scene fields and globals on construction, then leaves the scene with
 * zero object counts; the two table setters fill it afterwards, and the destructor writes the
 * copies back. The tables hold plain pointers while MeshPtr owns the objects, so a guard declared
 * after the objects is destroyed first and takes their pointers out of the tables before they are
 * freed.
 */
#include "render_test_support.h"

#include "mesh/mesh_object.h"
#include "player/load/project_load.h"
#include "player/run/run_control.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "render/camera.h"
#include "render/editing_state.h"
#include "render/frame/frame_backdrop.h"
#include "scene/scene_context.h"

#include <algorithm>

void MeshDeleter::operator()(MeshObject* o) const { meshDelete(o); }

// Sets only the positions, so a test that depends on bounds, faces or matrices fills them in
// itself. With no vertices the loop writes nothing.
MeshPtr makeObject(const Vec3& position, const std::vector<Vec3>& vertices) {
    MeshPtr o(meshObjectInit(new MeshObject()));
    meshAllocArrays(o.get(), int32_t(vertices.size()), 0);
    for (size_t i = 0; i < vertices.size(); ++i) o->vertices[i].position = vertices[i];
    o->position = position;
    return o;
}

// A field added here also needs a line in both the constructor and the destructor. The tables are
// kept as their first 8 pointers, not as copies of the objects.
struct SceneCameraGuard::Kept {
    int32_t worldCount, addedCount, selected, selected2, reflection;
    MeshObject* world[8];
    MeshObject* added[8];
    Vec3 eye, target;
    Mat4 view, transform;
    CloneSlot clone[8];
    ViewCamera camera;
    CameraPlacement placement;
    float inertia;
    int32_t scroll, running, addedMode, background, loading;
    PlayerParams params;
    uint8_t positionMode;
    float theta, phi, positionZoom;
    SceneContext* current;
    float dt;
};

SceneCameraGuard::SceneCameraGuard() : kept_(new Kept) {
    Kept& k = *kept_;
    SceneContext& s = mainScene;
    k.worldCount = s.worldCount;
    k.addedCount = s.addedCount;
    k.selected = s.selectedObject;
    k.selected2 = s.selectedObject2;
    k.reflection = s.reflectionPlaneFlag;
    std::copy_n(s.worldObjects, 8, k.world);
    std::copy_n(s.addedObjects, 8, k.added);
    std::copy_n(s.cloneSlots.data(), 8, k.clone);
    k.eye = s.cameraEye;
    k.target = s.cameraTarget;
    k.view = s.sceneView;
    k.transform = s.viewTransform;
    k.camera = viewCamera;
    k.placement = cameraPlacement;
    k.inertia = cameraZoomInertia;
    k.scroll = inputState.scroll;
    k.running = runControl.running;
    k.params = playerParams;
    k.addedMode = addedSelectionMode;
    k.background = backgroundTexture;
    k.loading = projectLoading;
    k.positionMode = cameraPositionMode;
    k.theta = cameraTheta;
    k.phi = cameraPhi;
    k.positionZoom = cameraPositionZoom;
    k.current = currentScene;
    k.dt = timeDt();
    // Must follow the copies above, or the emptied state would be what gets restored. Old pointers
    // stay in the tables, hidden by the zero counts.
    s.worldCount = s.addedCount = 0;
    mat4Identity(s.viewTransform);
    currentScene = &mainScene;
}

// Also runs when a failed ASSERT_ returns from the test early.
SceneCameraGuard::~SceneCameraGuard() {
    const Kept& k = *kept_;
    SceneContext& s = mainScene;
    s.worldCount = k.worldCount;
    s.addedCount = k.addedCount;
    s.selectedObject = k.selected;
    s.selectedObject2 = k.selected2;
    s.reflectionPlaneFlag = k.reflection;
    std::copy_n(k.world, 8, s.worldObjects);
    std::copy_n(k.added, 8, s.addedObjects);
    std::copy_n(k.clone, 8, s.cloneSlots.data());
    s.cameraEye = k.eye;
    s.cameraTarget = k.target;
    s.sceneView = k.view;
    s.viewTransform = k.transform;
    viewCamera = k.camera;
    cameraPlacement = k.placement;
    cameraZoomInertia = k.inertia;
    inputState.scroll = k.scroll;
    runControl.running = k.running;
    playerParams = k.params;
    addedSelectionMode = k.addedMode;
    backgroundTexture = k.background;
    projectLoading = k.loading;
    cameraPositionMode = k.positionMode;
    cameraTheta = k.theta;
    cameraPhi = k.phi;
    cameraPositionZoom = k.positionZoom;
    currentScene = k.current;
    timeDt() = k.dt;
}

// Replaces the list rather than adding to it: two objects fill slots 0 and 1 and leave the count
// at 2, and an empty list leaves it at 0. Slots past the count keep their old pointers.
void setWorldObjects(std::initializer_list<MeshObject*> objects) {
    mainScene.worldCount = 0;
    for (MeshObject* o : objects) mainScene.worldObjects[mainScene.worldCount++] = o;
}

void setAddedObjects(std::initializer_list<MeshObject*> objects) {
    mainScene.addedCount = 0;
    for (MeshObject* o : objects) mainScene.addedObjects[mainScene.addedCount++] = o;
}
