// Driving a loaded secondary scene: its OPEN, LOOP and CLOSE; drawing it and lighting it with the
// immediate passes (its stores selected only for the work); its switches, registration in the
// current scene and base placement; which scene is current and the stack of running programs; and
// the sleep, wake and pack jobs of its objects.

#include "builtins/scene/lights/light_shadow.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/secondary/secondary_rows.h"

#include "device/textures/render_targets.h"
#include "foundation/lists/linked_list.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_record.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "render/light_settings.h"
#include "render/scene_view.h"
#include "scene/frame/frame_setup.h"
#include "scene/objects/object_jobs.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "scene/textures/slot_uploads.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

// Binds script calls to the secondary scenes already held in the slot table. Rows that take a
// scene number first turn it into a record and return 0 without acting when the slot is empty, so
// 0 does not tell success from a missing scene. Drawing works on shared device state: the record's
// texture stores are selected, the pass runs, then the main scene's are selected again. Other rows
// write fields that later calls read, such as the isSecondary mark that registration sets and LOOP
// tests. The pointer below carries the current scene from secondarySceneSwitchParent to
// secondarySceneSwitchBack, and null means nothing is remembered.
SceneContext* parentSwitchScene = nullptr;

namespace {

using Args = ScriptVariable*;

// --- running

int32_t YUB_MSABI secondarySceneOPEN(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) secondarySceneRunOpen(r);
    return 0;
}

// The three LOOP rows differ only in the flags handed to secondarySceneRunLoop. For a scene with
// isSecondary set, WithCamera passes true, true, true; NoCamera passes false, false, true;
// NoCameraNoAnim passes false, false, false.
enum class Loop { WithCamera, NoCamera, NoCameraNoAnim };

template <Loop L>
int32_t YUB_MSABI secondarySceneLoopRow(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    SecondaryScene* r = secondarySceneRecordAt(scn);
    if (r == nullptr) return 0;
    // A scene registered as main has isSecondary 0, so even the WithCamera form passes false here
    // while the next flag stays true.
    const bool sceneCamera = L == Loop::WithCamera && r->scene->isSecondary != 0;
    // The loop's own result goes back to the script, unlike OPEN and CLOSE, which return 0
    // whatever happens.
    return secondarySceneRunLoop(scn, sceneCamera, L == Loop::WithCamera, L != Loop::NoCameraNoAnim);
}

int32_t YUB_MSABI secondarySceneCLOSE(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) secondarySceneRunClose(r);
    return 0;
}

// --- drawing

int32_t YUB_MSABI secondarySceneDraw(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    // Held to the end of the function, so the main scene's stores come back only after the frame
    // work below has finished with this scene's.
    const SecondaryStoresSelected stores(r);
    SceneContext* s = r->scene;
    setReflectionPlaneFlag(s, 0);
    const RenderDevice& d = drawDevice();
    const int32_t shadows = shadowMode;
    // The view comes from the player's camera, not from the scene's own cameraEye and
    // cameraTarget, and the size from the current render target. A scene drawn into a smaller
    // surface therefore gets that surface's width and height.
    scenePrepareFrame(s, viewCamera.eye, viewCamera.target, float(devTargetWidth(d)), float(devTargetHeight(d)), 0, 0, 1,
                      shadows != 0 ? 1 : 0, 1, shadows != 0 ? shadows : 0, 0);
    return 0;
}

// (scn, position, colour, [dir], att, [range], [texture], shadows).
template <ImmediateLightPass Kind, bool WithRange>
int32_t YUB_MSABI secondarySceneLightRow(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    ImmediateLight l;
    // An argument that is not a vector ends the call with 0 before any store is selected, so these
    // early returns have nothing to restore.
    if (!argVec3(a[1], l.position) || !argVec3(a[2], l.colour)) return 0;
    // Position and colour have fixed places; from here k walks over the optional arguments in
    // signature order. The spot map with range reads direction 3, attenuation 4, range 5, texture
    // 6 and shadows 7, while the plain point light reads attenuation 3 and shadows 4. A new
    // optional argument must be read at the same place as in its row's signature.
    int32_t k = 3;
    if (Kind != ImmediateLightPass::Point && !argVec3(a[k++], l.direction)) return 0;
    l.attenuation = a[k++].floatValue;
    if (WithRange) l.range = a[k++].floatValue;
    if (Kind == ImmediateLightPass::SpotMap) l.texture = a[k++].intValue;
    l.shadows = a[k].intValue != 0;
    const SecondaryStoresSelected stores(r);
    return immediateLightPass(r->scene, Kind, l);
}

// While uploads remain the scene's stores stay selected for the next step.
int32_t YUB_MSABI secondarySceneDeferring(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    // Selected by hand rather than through SecondaryStoresSelected, whose destructor would put the
    // main stores back on the path that returns 1. A script repeats the call until it gets 0;
    // stopping earlier leaves this scene's stores selected.
    secondarySceneSelectStores(r);
    if (sceneUploadPendingTextures(r->scene)) return 1;
    mainSceneStoresSelect();
    return 0;
}

// --- switches

template <uint8_t SceneContext::*Field>
int32_t YUB_MSABI sceneSwitch(Args a, int32_t*, const char*) {
    // The field is a template argument, so each switch in the table gets its own function with no
    // lookup at run time. Any nonzero value, negative ones included, is stored as 1.
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) r->scene->*Field = a[1].intValue != 0 ? 1 : 0;
    return 0;
}

// As sceneSwitch, but the flag lives in the slot's record and not in the scene it points to.
template <uint8_t SecondaryScene::*Field>
int32_t YUB_MSABI recordSwitch(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) r->*Field = a[1].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI secondarySceneClipping(Args a, int32_t*, const char*) {
    // The value is stored as given, with no range check.
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) r->scene->clipping = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI secondarySceneDrawTime(Args a, int32_t*, const char*) {
    // Only exactly 1 sets the flag; 2 or -1 clears it, unlike the on/off switches above. The
    // lookup also accepts a record that has no scene, because only the record is written.
    if (SecondaryScene* r = secondaryRecordAt(a[0].intValue)) r->drawAfter = a[1].intValue == 1 ? 1 : 0;
    return 0;
}

// Acts on an added object of the current scene, not on a slot of the secondary table. The status
// is stored unchanged as the object's second flag word, and a missing object gives -1.
int32_t YUB_MSABI setAddedSecondary(Args a, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    o->renderFlags1 = a[1].intValue;
    return 0;
}

// --- registration

// Mark: -1 leaves the scene's secondaryMark alone, else its new value.
template <bool Register, int Mark>
int32_t YUB_MSABI registration(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    // Written before the list call: registering as main stores 0, unregistering as main stores 1.
    // The plain forms pass -1 and keep whatever mark the scene already has.
    if (Mark >= 0) r->scene->isSecondary = uint8_t(Mark);
    if (Register)
        sceneRegisterSecondary(currentScene, r);
    else
        sceneUnregisterSecondary(currentScene, r);
    return 0;
}

int32_t YUB_MSABI secondarySceneUnregisterAll(Args, int32_t*, const char*) {
    LinkedList<SecondaryScene*>& list = currentScene->secondaryScenes;
    // Only the list of the current scene is emptied. The records stay in their slots and their
    // isSecondary marks do not change.
    listFreeAllNodes(list);
    // The header is reset after its nodes are freed; otherwise it would still point at freed nodes
    // for the next registration or walk.
    list = LinkedList<SecondaryScene*>{};
    return 0;
}

// --- placement

template <Vec3 SecondaryScene::*Field>
int32_t YUB_MSABI setBasePlacement(Args a, int32_t*, const char*) {
    // Translation and rotation are replaced whole from three separate floats. Neither this nor the
    // matrix row below updates the other's fields, so a script that wants both forms to agree has
    // to set both.
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue))
        r->*Field = Vec3{a[1].floatValue, a[2].floatValue, a[3].floatValue};
    return 0;
}

// Writes the result into the script's vector argument; for an empty slot that vector keeps its old
// value.
template <Vec3 SecondaryScene::*Field>
int32_t YUB_MSABI getBasePlacement(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) setArgVec3(a[1], r->*Field);
    return 0;
}

// Copies a whole matrix's worth of floats, so the pointer must lead to a complete stored matrix.
Mat4 storedMatrix(const float* stored) {
    Mat4 m;
    std::memcpy(m.m, stored, sizeof m.m);
    return m;
}

// The script hands the transpose of the engine matrix; the record keeps the engine's.
int32_t YUB_MSABI secondarySceneSetMatrix(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    Mat4 m;
    // The conversion goes into a local first, so an argument that is not a matrix leaves the
    // record's old base matrix untouched. The call still returns 0 then.
    if (r != nullptr && argScriptMatrix(a[1], m)) std::memcpy(r->baseMatrix, m.m, sizeof r->baseMatrix);
    return 0;
}

int32_t YUB_MSABI secondarySceneGetBaseMatrix(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) setArgScriptMatrix(a[1], storedMatrix(r->baseMatrix));
    return 0;
}

// Reads the placement held in the current scene's own context, not the base fields of a record. It
// needs no scene number, so the vector is argument 0.
template <Vec3 SceneContext::*Field>
int32_t YUB_MSABI getActualPlacement(Args a, int32_t*, const char*) {
    setArgVec3(a[0], currentScene->*Field);
    return 0;
}

int32_t YUB_MSABI secondarySceneGetActualBaseMatrix(Args a, int32_t*, const char*) {
    setArgScriptMatrix(a[0], storedMatrix(currentScene->baseMatrix));
    return 0;
}

// Saves the view into the record of the given slot; secondaryScenePop applies it again. Neither
// row checks that the calls are paired.
int32_t YUB_MSABI secondaryScenePush(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) secondarySceneSaveView(r);
    return 0;
}

int32_t YUB_MSABI secondaryScenePop(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) secondarySceneApplyView(r);
    return 0;
}

// A one-time copy of eye and target: when the player's camera moves, the scene keeps the old view
// until this is called again.
int32_t YUB_MSABI secondarySceneCamera(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondarySceneRecordAt(a[0].intValue)) {
        r->scene->cameraEye = viewCamera.eye;
        r->scene->cameraTarget = viewCamera.target;
    }
    return 0;
}

// --- current scene and stack

int32_t firstSlotOfCurrentScene() {
    // Compares scene pointers, so if more than one record points at the current scene the lowest
    // slot is returned.
    for (int32_t i = 0; i < SECONDARY_SCENE_SLOTS; ++i)
        if (const SecondaryScene* r = secondarySceneTable[i]; r != nullptr && r->scene == currentScene) return i;
    return -1;
}

// Gives -1 whenever no slot holds the current scene, which includes the usual case of the main
// scene being current.
int32_t YUB_MSABI secondarySceneActual(Args, int32_t*, const char*) { return firstSlotOfCurrentScene(); }

int32_t YUB_MSABI secondaryGetSceneIndex(Args, int32_t*, const char*) {
    if (currentScene == &mainScene) return -1;
    const int32_t slot = firstSlotOfCurrentScene();
    // Here -1 is kept for the main scene, so a current scene that is in no slot needs a different
    // value.
    return slot >= 0 ? slot : -666;
}

int32_t YUB_MSABI secondarySceneActualTextures(Args a, int32_t*, const char*) {
    // Any value other than 1 selects the main scene's stores, so 2 does the same as 0.
    if (a[0].intValue != 1) {
        mainSceneStoresSelect();
        return 0;
    }
    // Searches from the top, so with several records on one scene the highest slot supplies the
    // stores, whereas the index rows report the lowest. If none matches, the selection stays as it
    // was. A match stays selected after the call returns.
    for (int32_t i = SECONDARY_SCENE_SLOTS - 1; i >= 0; --i)
        if (SecondaryScene* r = secondarySceneTable[i]; r != nullptr && r->scene == currentScene) {
            secondarySceneSelectStores(r);
            break;
        }
    return 0;
}

int32_t YUB_MSABI nbStackSecondaryScene(Args, int32_t*, const char*) { return secondarySceneStack.depth; }

int32_t YUB_MSABI stackSecondaryScene(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    // Valid entries run from 0 to depth - 1: at depth 3, n = 2 is read and n = 3 gives -1. The
    // second bound keeps the read inside the array even if the depth counter is larger than the
    // array.
    if (n < 0 || n >= secondarySceneStack.depth || n >= SECONDARY_SCENE_STACK) return -1;
    return secondarySceneStack.numbers[n];
}

int32_t YUB_MSABI secondarySceneSwitchParent(Args, int32_t*, const char*) {
    // One scene is remembered, not a stack of them: a second call before the switch back replaces
    // it with the main scene, which is current by then.
    parentSwitchScene = currentScene;
    currentScene = &mainScene;
    return 0;
}

// A remembered scene that was released since is forgotten rather than made current.
bool sceneStillExists(const SceneContext* s) {
    // The main scene is not found through the slot table, so it is accepted before the search.
    if (s == &mainScene) return true;
    // Only the pointer value is compared; s may belong to a released scene and must not be read
    // through.
    for (const SecondaryScene* r : secondarySceneTable)
        if (r != nullptr && r->scene == s) return true;
    return false;
}

int32_t YUB_MSABI secondarySceneSwitchBack(Args, int32_t*, const char*) {
    // If the remembered scene is gone, the scene that is current now simply stays current.
    if (parentSwitchScene != nullptr && sceneStillExists(parentSwitchScene)) currentScene = parentSwitchScene;
    // Cleared in both cases, so a second switch back without a new switch to the parent changes
    // nothing.
    parentSwitchScene = nullptr;
    return 0;
}

// --- object jobs

template <bool Added, int32_t Operation>
int32_t YUB_MSABI objectJobRow(Args a, int32_t*, const char*) {
    // Added and Operation are chosen together in the table and must name the same kind of object,
    // since Added decides which count and which pointers are tested before the job starts.
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    SceneContext* s = r->scene;
    const int32_t count = Added ? s->addedCount : s->worldCount;
    // The count is capped at the table size, and empty entries inside it are skipped.
    for (int32_t i = 0; i < count && i < SCENE_OBJECTS; ++i)
        if ((Added ? s->addedObjects[i] : s->worldObjects[i]) != nullptr) sceneStartObjectJob(s, i, Operation);
    // All jobs are started before this single wait, and the script goes on only after it, so it
    // does not touch objects that are still being worked on.
    waitObjectWorkers();
    return 0;
}

using LightPass = ImmediateLightPass;

// Each signature must list its arguments in the order its handler indexes them.
// secondarySceneDelete shares the handler of secondarySceneUnregister: it takes the scene off the
// current scene's list but leaves the slot loaded, and secondarySceneFree is the call that
// releases it.
const BuiltinIntRow secondaryRunIntRows[] = {
    {"int secondarySceneOPEN(int scn)", secondarySceneOPEN},
    {"int secondarySceneLOOP(int scn)", secondarySceneLoopRow<Loop::WithCamera>},
    {"int secondarySceneLOOPNoCamera(int scn)", secondarySceneLoopRow<Loop::NoCamera>},
    {"int secondarySceneLOOPNoCameraNoAnim(int scn)", secondarySceneLoopRow<Loop::NoCameraNoAnim>},
    {"int secondarySceneCLOSE(int scn)", secondarySceneCLOSE},
    {"int secondarySceneDraw(int scn)", secondarySceneDraw},
    {"int secondarySceneDrawLight(int scn,vector position,vector color,float att,int shadows)",
     secondarySceneLightRow<LightPass::Point, false>},
    {"int secondarySceneDrawLightRange(int scn,vector position,vector color,float att,float range,int shadows)",
     secondarySceneLightRow<LightPass::Point, true>},
    {"int secondarySceneDrawSpotLight(int scn,vector position,vector color,vector dir,float att,int shadows)",
     secondarySceneLightRow<LightPass::Spot, false>},
    {"int secondarySceneDrawSpotLightRange(int scn,vector position,vector color,vector dir,float att,float range,int shadows)",
     secondarySceneLightRow<LightPass::Spot, true>},
    {"int secondarySceneDrawSpotMap(int scn,vector position,vector color,vector dir,float att,int nt,int shadows)",
     secondarySceneLightRow<LightPass::SpotMap, false>},
    {"int secondarySceneDrawSpotMapRange(int scn,vector position,vector color,vector dir,float att,float range,int nt,int shadows)",
     secondarySceneLightRow<LightPass::SpotMap, true>},
    {"int secondarySceneDeferring(int scn)", secondarySceneDeferring},
    {"int secondarySceneDrawClones(int scn,int onoff)", sceneSwitch<&SceneContext::clonesEnabled>},
    {"int secondarySceneVirtualize(int scn,int onoff)", sceneSwitch<&SceneContext::virtualized>},
    {"int secondarySceneClipping(int scn,float clip)", secondarySceneClipping},
    {"int secondarySceneToggleLights(int scn,int onoff)", recordSwitch<&SecondaryScene::lightsToggle>},
    {"int secondarySceneToggleFixedLights(int scn,int onoff)", recordSwitch<&SecondaryScene::fixedLightsToggle>},
    {"int secondarySceneForceDynamicLights(int scn,int onoff)", recordSwitch<&SecondaryScene::forceDynamicLights>},
    {"int secondarySceneDrawTime(int scn,int after)", secondarySceneDrawTime},
    {"int setAddedSecondary(int add,int status)", setAddedSecondary},
    {"int secondarySceneRegister(int scn)", registration<true, -1>},
    {"int secondarySceneRegisterAsMain(int scn)", registration<true, 0>},
    {"int secondarySceneUnregister(int scn)", registration<false, -1>},
    {"int secondarySceneDelete(int scn)", registration<false, -1>},
    {"int secondarySceneUnregisterAsMain(int scn)", registration<false, 1>},
    {"int secondarySceneUnregisterAll()", secondarySceneUnregisterAll},
    {"int secondarySceneSetTranslation(int scn,float x,float y,float z)", setBasePlacement<&SecondaryScene::baseTranslation>},
    {"int secondarySceneSetRotation(int scn,float rx,float ry,float rz)", setBasePlacement<&SecondaryScene::baseRotation>},
    {"int secondarySceneSetMatrix(int scn,matrix m)", secondarySceneSetMatrix},
    {"int secondarySceneGetBaseTranslation(int scn,vector pos)", getBasePlacement<&SecondaryScene::baseTranslation>},
    {"int secondarySceneGetBaseRotation(int scn,vector rot)", getBasePlacement<&SecondaryScene::baseRotation>},
    {"int secondarySceneGetBaseMatrix(int scn,matrix m)", secondarySceneGetBaseMatrix},
    {"int secondarySceneGetActualBaseTranslation(vector coo)", getActualPlacement<&SceneContext::baseTranslation>},
    {"int secondarySceneGetActualBaseRotation(vector rot)", getActualPlacement<&SceneContext::baseRotation>},
    {"int secondarySceneGetActualBaseMatrix(matrix m)", secondarySceneGetActualBaseMatrix},
    {"int secondaryScenePush(int scn)", secondaryScenePush},
    {"int secondaryScenePop(int scn)", secondaryScenePop},
    {"int secondarySceneCamera(int scn)", secondarySceneCamera},
    {"int secondarySceneActual()", secondarySceneActual},
    {"int secondaryGetSceneIndex()", secondaryGetSceneIndex},
    {"int secondarySceneActualTextures(int onoff)", secondarySceneActualTextures},
    {"int nbStackSecondaryScene()", nbStackSecondaryScene},
    {"int stackSecondaryScene(int n)", stackSecondaryScene},
    {"int secondarySceneSwitchParent()", secondarySceneSwitchParent},
    {"int secondarySceneSwitchBack()", secondarySceneSwitchBack},
    {"int secondarySceneAddedAwake(int scn)", objectJobRow<true, OBJECT_JOB_AWAKE_ADDED>},
    {"int secondarySceneAddedSleep(int scn)", objectJobRow<true, OBJECT_JOB_SLEEP_ADDED>},
    {"int secondarySceneAddedPack(int scn)", objectJobRow<true, OBJECT_JOB_PACK_ADDED>},
    {"int secondarySceneWorldAwake(int scn)", objectJobRow<false, OBJECT_JOB_AWAKE_WORLD>},
    {"int secondarySceneWorldSleep(int scn)", objectJobRow<false, OBJECT_JOB_SLEEP_WORLD>},
    {"int secondarySceneWorldPack(int scn)", objectJobRow<false, OBJECT_JOB_PACK_WORLD>},
};

}  // namespace

// The count is taken from the array itself, so a row added to the table needs no change here.
BuiltinRowList secondaryRunBuiltinRows() { return {secondaryRunIntRows, int32_t(std::size(secondaryRunIntRows)), nullptr, 0}; }
