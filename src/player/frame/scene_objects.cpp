#include "player/frame/scene_objects.h"

namespace {

// What the table points at while no scene has filled it.
struct NoScene {
    int32_t worldCount = 0;
    int32_t addedCount = 0;
    int32_t highQualityMode = 0;
    Vec3 sunDirection = {0, 0, 0};
    int32_t currentObject = -1;
    int32_t currentObjectSecond = -1;
    Vec3 cameraEye = {0, 0, 0};
    Vec3 cameraTarget = {0, 0, 0};
    Mat4 viewAdjustment = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    int32_t plantCount = 0;
};
NoScene noScene;

bool noPosition(int32_t, Vec3*) { return false; }
void sceneObjectsNothing() {}
int32_t noNodes(BoneTree*) { return 0; }
void noProperties(int32_t) {}

}  // namespace

SceneObjects sceneObjects = sceneObjectsNone();

SceneObjects sceneObjectsNone() {
    noScene = NoScene{};
    SceneObjects t{};
    t.worldCount = &noScene.worldCount;
    t.addedCount = &noScene.addedCount;
    t.highQualityMode = &noScene.highQualityMode;
    t.sunDirection = &noScene.sunDirection;
    t.currentObject = &noScene.currentObject;
    t.currentObjectSecond = &noScene.currentObjectSecond;
    t.cameraEye = &noScene.cameraEye;
    t.cameraTarget = &noScene.cameraTarget;
    t.viewAdjustment = &noScene.viewAdjustment;
    t.plantCount = &noScene.plantCount;
    t.plantPosition = noPosition;
    t.clonePosition = noPosition;
    t.unlinkAddedClones = sceneObjectsNothing;
    t.boneTreeNodeCount = noNodes;
    t.parseAddedObjectProperties = noProperties;
    t.buildChangedAddedForScene = sceneObjectsNothing;
    return t;
}
