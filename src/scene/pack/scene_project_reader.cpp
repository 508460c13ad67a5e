/*
 * Turns a program's pack into the main scene and the texts the player compiles. A load parses the
 * pack into a record, checks its project blocks, copies the texts out, applies the scene and then
 * prepares lighting and objects; sceneProjectFinish completes the objects after the compile. The
 * texts-only reader shares the parse, the check and the copy but leaves the scene alone. Work goes
 * to the global mainScene, so one program is held at a time. The last function plugs these
 * routines into the player's and the host's hooks.
 */
#include "scene/pack/scene_project_reader.h"

#include "host/include_reader.h"
#include "player/load/project_texts.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "scene/pack/embedded_files.h"
#include "scene/lighting/light_assignment.h"
#include "scene/objects/property_text.h"
#include "scene/pack/scene_load_steps.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/textures/slot_uploads.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_parse.h"

#include <algorithm>
#include <utility>

namespace {

// The program's files replace the previous program's in the main scene.
void takeProjectFiles(std::vector<ProjectEmbeddedFile>* files) {
    // The old files go first, so a name shared by both programs cannot find the earlier program's
    // bytes.
    sceneClearEmbeddedFiles(mainScene.embeddedFiles);
    for (const ProjectEmbeddedFile& file : *files)
        sceneAddEmbeddedFile(&mainScene, file.name.c_str(), file.bytes.data(), int32_t(file.bytes.size()));
    // Emptied last, because the loop above reads names and bytes straight from this list.
    files->clear();
}

}  // namespace

namespace {

// Copies rather than moves, because sceneProjectLoadRecord applies the same record to the scene
// afterwards.
void takeTexts(ScenePackRecord& record, MainSceneTexts* out) {
    ScenePackProjectBlocks& blocks = record.project;
    for (int32_t i = 0; i < MAIN_SCRIPT_TEXT_COUNT; ++i) out->scriptTexts[i] = blocks.scriptTexts[i];
    for (int32_t i = 0; i < SCENE_SCRIPT_VALUE_COUNT; ++i) out->scriptValues[i] = blocks.scriptValues[i];
    out->sceneText = blocks.sceneText;
    out->image = blocks.image;
    out->animationFormat = blocks.header.animationVersion;
    // Cleared first so that an `out` used for an earlier program does not collect both programs'
    // files.
    out->embeddedFiles.clear();
    for (const PackEmbeddedFile& file : record.embeddedFiles) out->embeddedFiles.push_back({file.name, file.bytes});
}

// True for a world object that is unlocked and has neither a bone tree nor morph keys, with
// renderFlags0 exactly 2. The null test comes first because the later ones read through the
// pointer.
bool isSunGround(SceneContext* s, int32_t i) {
    const MeshObject* m = s->worldObjects[i];
    return m != nullptr && s->worldBoneTrees[i] == nullptr && s->worldObjectLocked[i] == 0 && m->morphKeyCount == 0 &&
           m->renderFlags0 == 2;
}

// The precalculation the pack did not carry, or the light volumes of one that it did.
void prepareLighting(SceneContext* s, bool precalculated) {
    // Without carried lighting, only mode 1 with at least one world object is precalculated; an
    // empty world or another mode value ends up at mode 0.
    if (!precalculated) {
        if (s->worldCount == 0) {
            s->highQualityMode = 0;
        } else if (s->highQualityMode == 1) {
            // The previous atlas is freed before the default light maps allocate new units.
            if (s->device != nullptr) devAtlasFree(*s->device);
            sceneCreateDefaultLightmaps(s);
            sceneFillBumpPlaceholders(s);
            sceneResetLighting(s);
            // Each call does one step and returns non-zero at the end, so this call blocks until
            // the whole precalculation is done.
            while (!scenePrecalcStep(s)) {
            }
            for (int32_t j = 0; j < s->addedCount; ++j) sceneBuildAddedBuffersEx(s, j, 0);
            if (s->device != nullptr) s->buffersActive = 1;
        } else {
            s->highQualityMode = 0;
        }
        return;
    }
    if (s->highQualityMode == 0) return;
    // One qualifying object is enough: the occluders are built for the scene as a whole, so the
    // search stops at the first match.
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (isSunGround(s, i)) {
            sceneBuildOccluders(s);
            break;
        }
    // Lights from SCENE_LIGHT_OCCLUDERS on get no volume, however many the scene has.
    for (int32_t l = 0; l < s->lightCount && l < SCENE_LIGHT_OCCLUDERS; ++l) sceneBuildLightOccluders(s, l, 1.0f, 0.5f);
}

// Visits world objects first, then added ones, and skips empty slots, so callbacks need no null
// test.
template <class Fn>
void eachObject(SceneContext* s, Fn fn) {
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (s->worldObjects[i]) fn(s->worldObjects[i]);
    for (int32_t j = 0; j < s->addedCount; ++j)
        if (s->addedObjects[j]) fn(s->addedObjects[j]);
}

// The steps between the load and the compile: marks cleared, the texture check, light assignment,
// property texts and the placement matrices.
void prepareObjects(SceneContext* s) {
    eachObject(s, [](MeshObject* m) {
        for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].mark = m->faces[f].mark2 = 0;
        for (int32_t v = 0; v < m->vertexCount; ++v) m->vertices[v].mark = m->vertices[v].aux = 0;
    });
    // High quality needs every texture a face names.
    bool missing = false;
    // Once a texture is found missing, the loop condition skips the remaining faces of this and
    // later objects. Without a device any face counts as missing, and a negative index is caught
    // before the lookup.
    eachObject(s, [&](MeshObject* m) {
        for (int32_t f = 0; f < m->faceCount && !missing; ++f) {
            const int32_t t = m->faces[f].texture;
            missing = t < 0 || s->device == nullptr || !devTextureExists(*s->device, t);
        }
    });
    // Done before the light assignment, so a scene that drops out of high quality here skips it.
    if (missing) s->highQualityMode = 0;
    if (s->highQualityMode == 1) sceneAssignAllLights(s);
    for (int32_t j = 0; j < s->addedCount; ++j) parseAddedObjectProperties(s, j);
    // The matrix is rebuilt from identity, rotated in degrees and only then given the position, so
    // the rotation does not swing the object about the world origin.
    eachObject(s, [](MeshObject* m) {
        mat4Identity(m->worldMatrix);
        mat4RotateEulerDeg(m->worldMatrix, m->rotation.x, m->rotation.y, m->rotation.z);
        mat4AddTranslation(m->worldMatrix, m->position.x, m->position.y, m->position.z);
    });
}

}  // namespace

void scenePrepareLoadedLighting(SceneContext* scene, bool precalculated) { prepareLighting(scene, precalculated); }

bool sceneProjectLoad(const char* path, int32_t mode, MainSceneTexts* out, std::string* error) {
    ScenePackRecord record;
    if (!scenePackParse(path, &record, error)) {
        scenePackSetMemorySource(nullptr, 0);
        return false;
    }
    // The memory source is reset on both ways out of the parse, so one set before this call does
    // not outlast it.
    scenePackSetMemorySource(nullptr, 0);
    return sceneProjectLoadRecord(record, path, mode, out, error);
}

bool sceneProjectLoadRecord(ScenePackRecord& record, const char* path, int32_t mode, MainSceneTexts* out,
                            std::string* error) {
    // Checked before anything is taken: a refused record leaves both `out` and the main scene as
    // they were.
    if (!scenePackCheckProject(record.project, path, error)) return false;
    if (out) takeTexts(record, out);
    SceneContext* s = &mainScene;
    if (s->device == nullptr) s->device = &renderDevice();
    const int32_t options = mode == 1 && s->lightingLevel == 1 ? SCENE_LOAD_LIGHTING_LEVEL_2 : 0;
    // The result tells whether the pack brought its own precalculated lighting, which picks the
    // branch in prepareLighting.
    const bool precalculated = scenePackApply(s, record, path, options);
    prepareLighting(s, precalculated);
    prepareObjects(s);
    // The user ended the player during the load: the scene stays unused.
    if (scenePackLoadStopped()) {
        // By now `out` and the main scene are already filled; only the false result tells the
        // caller not to go on.
        if (error) *error = "The program file \"" + std::string(path) + "\" " + SCENE_PACK_STOPPED;
        return false;
    }
    return true;
}

// Runs after the compile. World objects get only a new radius; added objects also get properties,
// world coordinates and bounds.
void sceneProjectFinish() {
    SceneContext* s = &mainScene;
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (s->worldObjects[i]) s->worldObjects[i]->boundingRadius = meshGetRadius(s->worldObjects[i]);
    for (int32_t j = 0; j < s->addedCount; ++j) {
        MeshObject* m = s->addedObjects[j];
        if (!m) continue;
        parseAddedObjectProperties(s, j);
        m->boundingRadius = meshGetRadius(m);
        // The bounds below read worldPosition, so it must be brought up to date first.
        meshUpdateWorldCoords(m);
        // Starts inverted so that the first vertex sets both corners. An object without vertices
        // keeps the inverted box.
        Vec3 lo{1000000, 1000000, 1000000}, hi{-1000000, -1000000, -1000000};
        for (int32_t v = 0; v < m->vertexCount; ++v) {
            const Vec3& p = m->vertices[v].worldPosition;
            lo = Vec3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = Vec3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
        // World corners become offsets from the position: vertices from x 8 to 13 on an object at
        // x 10 give -2 and 3.
        m->boundsMin = Vec3{lo.x - m->position.x, lo.y - m->position.y, lo.z - m->position.z};
        m->boundsMax = Vec3{hi.x - m->position.x, hi.y - m->position.y, hi.z - m->position.z};
    }
    sceneAssignAllLights(s);
}

// `out` must not be null here, unlike in sceneProjectLoad, and the memory source is left set.
bool scenePackReadProjectTexts(const char* path, MainSceneTexts* out, std::string* error) {
    ScenePackRecord record;
    if (!scenePackParse(path, &record, error)) return false;
    if (!scenePackCheckProject(record.project, path, error)) return false;
    takeTexts(record, out);
    return true;
}

bool sceneFindEmbeddedFileBytes(const char* name, std::string* bytes) {
    const EmbeddedFile* file = currentScene ? sceneFindEmbeddedFile(currentScene, name) : nullptr;
    if (!file) return false;
    // Copied with an explicit size, so zero bytes inside the file survive. On a false return
    // `bytes` is untouched.
    bytes->assign(reinterpret_cast<const char*>(file->data), size_t(file->size));
    return true;
}

void scenePackInstallProjectReader() {
    projectFileReader = scenePackReadProjectTexts;
    projectFilesTaker = takeProjectFiles;
    embeddedFileFinder = sceneFindEmbeddedFileBytes;
    projectSceneLoader = sceneProjectLoad;
    projectSceneFinish = sceneProjectFinish;
}
