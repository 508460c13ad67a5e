#include "modelling/modelling_install.h"

#include "host/builtin_registration.h"
#include "modelling/border_morph.h"
#include "modelling/formula_natives.h"
#include "modelling/fur.h"
#include "modelling/grass_scatter.h"
#include "modelling/forms/form_picking.h"
#include "modelling/metaball_field.h"
#include "modelling/plants/vegetal_scene.h"
#include "modelling/point_in_mesh.h"
#include "modelling/script_surface.h"
#include "modelling/voxel_volume.h"
#include "player/frame/frame_hooks.h"
#include "render/frame/frame_helpers.h"
#include "reduvizuz/reduvizuz_install.h"
#include "scene/keyframe_anim.h"

namespace {
MetaballField fieldMain;
MetaballField fieldScene;
VoxelVolume volumeMain;
ScriptSurfaceBuilder scriptSurface;
bool handlersRegistered = false;
} // namespace

MetaballField* metaballFieldMain = nullptr;
MetaballField* metaballFieldScene = nullptr;
VoxelVolume* voxelVolumeMain = nullptr;

void modellingStaticSetup() {
    metaballsConstruct(&fieldMain);
    volumeConstruct(&volumeMain);
    metaballsConstruct(&fieldScene);
    metaballFieldMain = &fieldMain;
    metaballFieldScene = &fieldScene;
    voxelVolumeMain = &volumeMain;
    scriptSurfaceConstruct(&scriptSurface);
    scriptSurfaceMain = &scriptSurface;
    vec2Set(formPointer, 0.0f, 0.0f);
}

void modellingInstall() {
    if (metaballFieldMain == nullptr) modellingStaticSetup();
    // Start-up computes the first field's grid.
    frameHooks.metaballsPrepareGrid = [] { metaballsPrepareGrid(metaballFieldMain); };
    // The whole-scene render rebuilds the second field from the metaball objects and their links.
    renderLaterHooks.metaballsReset = [] {
        metaballFieldScene->ballCount = 0;
        metaballFieldScene->tubeCount = 0;
    };
    renderLaterHooks.metaballsAddTube = [](const Vec3& a, float radiusA, const Vec3& b, float radiusB, bool subtract) {
        (subtract ? metaballsSubTube : metaballsAddTube)(metaballFieldScene, a, b, radiusA, radiusB);
    };
    renderLaterHooks.metaballsAddBall = [](const Vec3& centre, float radius, bool subtract) {
        (subtract ? metaballsSubBall : metaballsAddBall)(metaballFieldScene, centre, radius);
    };
    renderLaterHooks.metaballsPolygonize = [](float threshold, float minimum, float gridStep,
                                              int32_t subdivision) -> MeshObject* {
        MetaballField* field = metaballFieldScene;
        metaballsSetThreshold(field, threshold, minimum);
        field->cellSize = gridStep;
        field->refineIterations = subdivision; // the buffered path takes one step whatever it is
        // A refused grid (-1) gives no result, so the render keeps its previous preview.
        return metaballsPolygonize(field) >= 0 ? &field->mesh : nullptr;
    };
    // The scene's plants: their models, shadow views and the frame's plant draw.
    vegetalInstall();
    // Morph keys of added objects: the built-in and the key-frame animation blend through it.
    addedApplyMorph = addedMorphBlend;
    // The vegetation and fur generators of the modelling commands.
    modellingToolHooks.grass = genGrassCards;
    modellingToolHooks.scatter = genScatterCopies;
    modellingToolHooks.fur = genFurCommand;
    // The outline offset of the marching-squares built-ins.
    modellingToolHooks.offsetOutline = meshOffsetBorderVertices;
    // The shared maths handlers and the point-in-mesh natives serve the main table too.
    if (!handlersRegistered) handlersRegistered = registerBuiltinRowLists({formulaSharedMathRows(), pointInMeshBuiltinRows()});
}
