// The plants of a scene: the models the pack loader makes from its plant records, their release, what
// the scene's shadow work reads of them, and the frame's plant draw.

#include "modelling/plants/vegetal_scene.h"

#include <algorithm>
#include <cmath>

#include "mesh/mesh_object.h"
#include "modelling/plants/vegetal_generate.h"
#include "modelling/plants/vegetal_model.h"
#include "render/frame/frame_helpers.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"

namespace {

// A record's float as the integer its field holds; NaN reads 0, the rest saturates.
int32_t wholeNumber(float v) {
    // NaN has to be caught first: both range tests below are false for it, and converting it to an
    // integer is undefined.
    if (!(v == v)) return 0;
    // As a float this constant is 2147483648, one past the largest int32, so the test catches
    // exactly the floats that don't fit. The next float down, 2147483520, still converts normally.
    if (v >= 2147483647.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return int32_t(v);
}

// The description has no field for the size, so comparison and generation both take it from the
// record through this function.
float recordSize(const PackPlant& plant) { return plant.parameters[8]; }

// Fills a new model's inputs only; its meshes come later from generate or share. The caller owns
// the result, and release is the matching way to destroy it.
VegetalModel* create(SceneContext* scene, const PackPlant& plant, bool metaballTrunk) {
    VegetalModel* model = new VegetalModel;
    model->device = scene->device;
    vegetalDescriptionFromRecord(plant, &model->ownDescription);
    // The pointer refers to a member of the same model, so a plain copy of the struct would still
    // point at the original's description and dangle once that model is deleted.
    model->description = &model->ownDescription;
    vegetalSetParamBlockA(model, plant.blockA[0], plant.blockA[1], plant.blockA[2], plant.blockA[3], plant.blockA[4]);
    vegetalSetParamBlockB(model, plant.blockB[0], plant.blockB[1], plant.blockB[2], plant.blockB[3], plant.blockB[4]);
    model->position = {plant.position[0], plant.position[1], plant.position[2]};
    model->buildValue = plant.buildValue;
    model->organicTrunk = metaballTrunk ? 1 : 0;
    return model;
}

// A missing model equals nothing, not even another missing one, so sharing is never chosen on the
// strength of two nulls.
bool paramsEqual(VegetalModel* model, const PackPlant& plant, VegetalModel* other, const PackPlant& otherPlant) {
    return model != nullptr && other != nullptr &&
           vegetalParamsEqual(model->description, recordSize(plant), other->description, recordSize(otherPlant)) == 1;
}

void share(VegetalModel* model, const PackPlant&, VegetalModel* other) {
    if (model != nullptr && other != nullptr) vegetalModelShare(model, model->description, other);
}

void generate(VegetalModel* model, const PackPlant& plant, int32_t seed, int32_t lowDetail) {
    if (model != nullptr) vegetalGenerate(model, model->description, recordSize(plant), seed, lowDetail);
}

// The extra mesh is deleted separately from what vegetalModelFree handles, and its pointer is read
// from the model, so the model itself must go last.
void release(VegetalModel* model) {
    if (model == nullptr) return;
    vegetalModelFree(model);
    meshDelete(model->extraMesh);
    delete model;
}

// The index is checked against both the scene's count and the fixed table size, since a count
// above SCENE_OBJECTS would otherwise read past the table. Null can also mean a valid index whose
// first slot is empty.
VegetalModel* firstModel(SceneContext* scene, int32_t plant) {
    if (scene == nullptr || plant < 0 || plant >= scene->plantCount || plant >= SCENE_OBJECTS) return nullptr;
    return scene->plantModels[plant][0];
}

bool position(SceneContext* scene, int32_t plant, Vec3* out) {
    const VegetalModel* model = firstModel(scene, plant);
    if (model == nullptr) return false;
    *out = model->position;
    return true;
}

// On failure the view is left untouched, so the caller must test the result before reading it.
bool describe(SceneContext* scene, int32_t plant, PlantView* out) {
    VegetalModel* model = firstModel(scene, plant);
    if (model == nullptr) return false;
    const int32_t n = model->description != nullptr ? model->description->lastLevel : -1;
    // A last level outside 0 .. VEGETAL_LEVELS - 1 becomes -1, which protects the levelTextures
    // lookup below. A model without a description takes the same path and reports texture slot -1.
    const int32_t last = n < 0 || n >= VEGETAL_LEVELS ? -1 : n;
    out->position = model->position;
    out->levels = last;
    for (int32_t i = 0; i < PLANT_LEVELS; ++i) {
        out->levelMeshes[i] = model->levelMeshes[i];
        out->levelParams[i] = model->levelTextures[i];
    }
    out->boxMin = model->boundsMin;
    out->boxMax = model->boundsMax;
    out->sizeClass = last;
    out->textureSlot = last >= 0 ? model->levelTextures[last] : -1;
    // This is a pointer into the model, not a copy, so the view must not outlive the model.
    out->lightBox = &model->lightBox;
    return true;
}

// Takes the meshes from the plant's second model but the position from its first. Null levels are
// skipped, so the output is packed and the result may be below the level count; the caller's array
// needs room for VEGETAL_LEVELS pointers. On the early return of 0 the position is not written.
int32_t sunOccluderMeshes(SceneContext* scene, int32_t plant, MeshObject** out, Vec3* at) {
    const VegetalModel* first = firstModel(scene, plant);
    const VegetalModel* second = first != nullptr ? scene->plantModels[plant][1] : nullptr;
    if (second == nullptr || first->buildValue != 0 || second->description == nullptr) return 0;
    // A last level of 4 gives a count of 3 and so levels 0, 1 and 2. A last level of 0 or 1 gives
    // -1 or 0, and the loop does not run.
    const int32_t count = std::min(second->description->lastLevel - 1, int32_t(VEGETAL_LEVELS));  // levels 0 .. n - 2
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i)
        if (second->levelMeshes[i] != nullptr) out[n++] = second->levelMeshes[i];
    *at = first->position;
    return n;
}

// Repeats the index checks of firstModel because it may need slot 1, which that helper cannot
// return.
void drawPlant(SceneContext* scene, int32_t k, bool farModel, const Vec3& eye, const Vec3& sun) {
    if (scene == nullptr || k < 0 || k >= scene->plantCount || k >= SCENE_OBJECTS) return;
    vegetalDrawDefault(scene->plantModels[k][farModel ? 1 : 0], eye, sun);
}

} // namespace

void vegetalDescriptionFromRecord(const PackPlant& plant, VegetalDescription* out) {
    out->lastLevel = plant.kind;
    out->extraValue = plant.parameters[0];
    out->childLength = plant.parameters[1];
    out->radiusRatio = plant.parameters[2];
    out->branching = plant.parameters[3];
    out->leafSize = plant.parameters[4];
    // These two are whole numbers stored as floats in the record, so a damaged value is saturated
    // here instead of hitting an undefined conversion.
    out->sides = wholeNumber(plant.parameters[5]);
    out->spread = wholeNumber(plant.parameters[6]);
    out->startFraction = plant.parameters[7];
    out->random = vegetalRandomTable();
    out->bodyDepth = plant.parameter10;
    out->twist = plant.parameters11to17[0];
}

void vegetalInstall() {
    scenePlantBuildHooks.create = create;
    scenePlantBuildHooks.paramsEqual = paramsEqual;
    scenePlantBuildHooks.share = share;
    scenePlantBuildHooks.generate = generate;
    // Each model is released on its own, so a plant with only one of the two is handled as well.
    sceneHooks.vegetalModelFree = [](VegetalModel* first, VegetalModel* second) {
        release(first);
        release(second);
    };
    scenePlantHooks.position = position;
    scenePlantHooks.describe = describe;
    scenePlantHooks.sunOccluderMeshes = sunOccluderMeshes;
    // Moves both models together, because the shadow code pairs the second model's meshes with the
    // first one's position. Nothing moves when the first slot is empty, even if the second is
    // filled.
    scenePlantHooks.setPosition = [](SceneContext* scene, int32_t plant, const Vec3& at) {
        if (firstModel(scene, plant) == nullptr) return;
        for (VegetalModel* model : scene->plantModels[plant])
            if (model != nullptr) model->position = at;
    };
    renderLaterHooks.plantPosition = position;
    renderLaterHooks.plantDraw = drawPlant;
}
