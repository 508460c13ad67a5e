// IMPORT3D and LOADBANK: meshes brought in from a model file node by node, as world or added objects,
// merged into one object, or into a bank slot. An import is OPEN, optional SET lines, GET lines and
// CLOSE; between OPEN and CLOSE the model loader holds the nodes and genImportBuilder collects merged
// meshes. A model that did not load makes no object and changes no bank slot.

#include "reduvizuz/families.h"

#include "device/device_log.h"
#include "foundation/streams/file_note.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/commands/import.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/words.h"
#include "scene/objects/model_objects.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

// Runs an import as a small state machine spread over several script lines. OPEN fills the shared
// model loader and creates an empty builder, GET looks up a node and places its mesh, and CLOSE
// turns the builder into an object or bank mesh before it empties the loader. Both commands use
// the same loader, builder and loaded flag, so an OPEN of either one replaces what the other had
// collected. GET without merging adds its object at once and leaves CLOSE only the clearing up.
MeshBuilder* genImportBuilder = nullptr;
int32_t genImportMerge = 0, genImportToAdded = 0;
int32_t genBankSlot = 0, genBankOnGround = 0;
void (*genModelLoadFile)(ModelLoader& loader, const char* path) = model3dLoadFile;
void (*genImportLog)(const char* line) = devLog;

namespace {

// Whether the model of the current import loaded.
bool importLoaded = false;

// Clearing the pointer lets this run again without a second delete, as happens when OPEN follows
// CLOSE.
void freeBuilder()
{
    if (genImportBuilder == nullptr)
        return;
    meshBuilderRelease(genImportBuilder);
    delete genImportBuilder;
    genImportBuilder = nullptr;
}

void open(SceneContext* s, const std::string& path, const char* command)
{
    ModelLoader& loader = modelLoader();
    loader.device = s->device;
    genModelLoadFile(loader, path.c_str());
    // A failed load does not stop the steps below: a builder is still made, and this flag is what
    // keeps CLOSE from turning it into an object.
    importLoaded = loader.format != ModelFormat::None;
    if (!importLoaded) {
        char line[1024];
        std::snprintf(line, sizeof line, "RedUvizuz: cannot load model \"%s\": %s", path.c_str(), loader.message.c_str());
        genImportLog(line);
        noteUnreadableFile(command, path.c_str(), loader.message);
    }
    model3dSetOption(loader, 2, 0);
    model3dSetOption(loader, 0, 0);
    model3dLoadTexturesAsGroup(loader, 0, nullptr);
    model3dBuildObjects(loader, -1, 0.0f);
    // An OPEN that follows another without a CLOSE discards the meshes collected so far.
    freeBuilder();
    genImportBuilder = meshBuilderInitDefault(new MeshBuilder{});
}

// The builder goes too, so CLOSE has to take its mesh out first. importLoaded keeps its value; it
// is the null builder that makes a second CLOSE produce nothing.
void closeLoader()
{
    ModelLoader& loader = modelLoader();
    model3dFreeTextures(loader);
    model3dClear(loader);
    freeBuilder();
}

// The node's mesh placed by its node matrix, normals recomputed; null when it has none.
MeshObject* placedNodeMesh(const char* word)
{
    std::string name;
    if (!genParenthesised(word, name))
        return nullptr;
    ModelNode* node = model3dFindNode(modelLoader(), name.c_str());
    if (node == nullptr || node->mesh == nullptr)
        return nullptr;
    // This is the loader's own mesh, edited in place. Callers append or clone it and must not
    // delete it.
    MeshObject* m = node->mesh;
    Mat4 identity;
    mat4Identity(identity);
    meshTransformInPlace(m, node->layers[2], identity);
    meshCalculateNormals(m, -1);
    return m;
}

Vec3 focusedWorldPosition(const SceneContext* s)
{
    return genValidWorld(s, s->selectedObject) ? s->worldObjects[s->selectedObject]->position : Vec3{0, 0, 0};
}

void getNode(SceneContext* s, const char* word)
{
    std::string name;
    // The result can be ignored because placedNodeMesh parses the same word and returns null when
    // it has no name.
    genParenthesised(word, name);
    MeshObject* m = placedNodeMesh(word);
    if (m == nullptr)
        return;
    // Texture numbers are cleared ahead of the branches, so merged, added and world objects alike
    // start with 0.
    for (int32_t f = 0; f < m->faceCount; ++f) {
        m->faces[f].texture = 0;
        m->faces[f].texture2 = 0;
    }
    // Merging is tested first: with both switches set, nodes are collected here and the merged
    // mesh becomes one added object at CLOSE.
    if (genImportMerge == 1) {
        if (genImportBuilder != nullptr)
            meshBuilderAppendLocal(genImportBuilder, m);
        return;
    }
    if (genImportToAdded == 1) {
        if (s->addedCount >= GEN_OBJECT_SLOTS)
            return;
        MeshObject* a = meshClone(m);
        // The count before appending serves as the number in the name: with five added objects the
        // next is "WOA 5".
        const int32_t slot = s->addedCount;
        std::memset(a->name, 0, MESH_NAME_SIZE);
        std::snprintf(a->name, MESH_NAME_SIZE, "WOA %d", slot);
        genDropMorphKeys(a);
        genResetMarksAndBounds(a);
        a->envMapped = m->envMapped;
        a->rotation = Vec3{0, 0, 0};
        // The vertices are not recentred, so the node keeps its offset from the model's origin,
        // now measured from the focused world object.
        a->position = focusedWorldPosition(s);
        a->renderFlags0 = 0;
        genAppendAdded(s, a);
        return;
    }
    if (s->worldCount >= GEN_OBJECT_SLOTS)
        return;
    const int32_t earlier = s->worldCount;
    MeshObject* w = meshClone(m);
    genResetMarksAndBounds(w);
    std::memset(w->name, 0, MESH_NAME_SIZE);
    std::snprintf(w->name, MESH_NAME_SIZE, "%s", name.c_str());
    w->envMapped = m->envMapped;
    w->rotation = Vec3{0, 0, 0};
    Vec3 offset{0, 0, 0};
    // The new object is placed relative to a focused one that already exists. In an empty scene,
    // or with a negative focus, the offset stays zero and slot 0 becomes the focus.
    if (earlier > 0 && s->selectedObject >= 0 && s->selectedObject < earlier) {
        offset = focusedWorldPosition(s);
    } else if (s->selectedObject < 0 || earlier == 0) {
        s->selectedObject = 0;
    }
    // The centroid must be read before recentring removes it from the vertices. With a centroid x
    // of 2 and an offset of 10, a vertex at 3 becomes 1 and the position 12, which still gives 13
    // = 3 + 10.
    const Vec3 c = meshGetCentroid(w);
    meshRecenterOnCentroid(w);
    w->position = Vec3{c.x + offset.x, c.y + offset.y, c.z + offset.z};
    w->renderFlags0 = 0;
    genAppendWorld(s, w);
}

void closeImport(SceneContext* s)
{
    if (genImportMerge == 1 && genImportBuilder != nullptr && importLoaded) {
        MeshObject* m = meshBuilderToMesh(genImportBuilder);
        genResetMarksAndBounds(m);
        m->rotation = Vec3{0, 0, 0};
        m->renderFlags0 = 0;
        if (genImportToAdded == 1) {
            genDropMorphKeys(m);
            m->position = focusedWorldPosition(s);
            genAppendAdded(s, m);
        } else {
            m->position = Vec3{0, 0, 0};
            const int32_t slot = genAppendWorld(s, m);
            // A negative slot means the object was not appended, and the focus then stays where it
            // was.
            if (slot >= 0)
                genFocusNew(s, slot);
        }
    }
    closeLoader();
}

void closeBank()
{
    // OPEN stores the slot number unchecked, so its range is tested here before it indexes the
    // bank.
    if (genImportBuilder != nullptr && importLoaded && genBankSlot >= 0 && genBankSlot < GEN_BANK_SLOTS) {
        MeshObject* m = meshBuilderToMesh(genImportBuilder);
        // Recentring comes first, as it would otherwise undo the shift below. That shift brings
        // the least y to 0: heights from -1 to 3 become 0 to 4.
        meshRecenterOnCentroid(m);
        if (genBankOnGround == 1) {
            float low = 10000.0f;
            for (int32_t i = 0; i < m->vertexCount; ++i)
                low = std::min(low, m->vertices[i].position.y);
            for (int32_t i = 0; i < m->vertexCount; ++i)
                m->vertices[i].position.y -= low;
        }
        // The bank owns its meshes, so the previous one is deleted before its pointer is
        // overwritten.
        meshDelete(objectBank[genBankSlot]);
        objectBank[genBankSlot] = m;
    }
    closeLoader();
}

} // namespace

bool genParenthesised(const char* word, std::string& out)
{
    out.clear();
    const char* open = std::strchr(word, '(');
    if (open == nullptr)
        return false;
    // Counting depth lets names contain brackets: "(a(b)c)d" gives "a(b)c", while "(a(b)" never
    // returns to 0 and fails. "()" succeeds with an empty text.
    int32_t depth = 0;
    for (const char* p = open; *p != '\0'; ++p) {
        if (*p == '(') {
            ++depth;
        } else if (*p == ')' && --depth == 0) {
            out.assign(open + 1, p);
            return true;
        }
    }
    return false;
}

bool rzImport3D(RzLine& line)
{
    SceneContext* s = line.scene;
    const char* w1 = line.word(1);
    std::string path;
    if (rzIs(w1, "OPEN")) {
        if (genParenthesised(line.word(2), path)) {
            open(s, path, "IMPORT3D");
            // OPEN clears both switches, so SET lines take effect only after it. A word without a
            // bracketed path leaves the current import and its switches alone.
            genImportMerge = genImportToAdded = 0;
        }
    } else if (rzIs(w1, "SET")) {
        if (rzIs(line.word(2), "MERGE"))
            genImportMerge = 1;
        else if (rzIs(line.word(2), "TO"))
            genImportToAdded = 1;
    } else if (rzIs(w1, "GET")) {
        getNode(s, line.word(2));
    } else if (rzIs(w1, "CLOSE")) {
        closeImport(s);
    }
    return true;
}

bool rzLoadBank(RzLine& line)
{
    const char* w1 = line.word(1);
    std::string text;
    if (rzIs(w1, "TOP")) {
        genBankOnGround = 1;
    } else if (rzIs(w1, "GET")) {
        if (MeshObject* m = placedNodeMesh(line.word(2)); m != nullptr && genImportBuilder != nullptr)
            meshBuilderAppendLocal(genImportBuilder, m);
    } else if (rzIs(w1, "CLOSE")) {
        // The slot comes before the keyword, as in LOADBANK (3) OPEN (path), which is why OPEN is
        // looked for in the second word.
        closeBank();
    } else if (rzIs(line.word(2), "OPEN") && genParenthesised(w1, text)) {
        int32_t n = 0;
        genReadInt(text.c_str(), n);
        std::string path;
        if (genParenthesised(line.word(3), path)) {
            // TOP has to follow OPEN, since the flag is cleared here.
            genBankOnGround = 0;
            genBankSlot = n;
            open(line.scene, path, "LOADBANK");
        }
    }
    return true;
}

// The loader's contents and the switches are left as they are; only the builder and the loaded
// flag are reset.
void genImportReset()
{
    freeBuilder();
    importLoaded = false;
}
