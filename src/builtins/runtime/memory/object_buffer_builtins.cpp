// Object buffers: an added or world object of the current scene packed into a text variable's new
// storage, and such a buffer read back into the scene as a new or replacing object.

#include "builtins/runtime/memory/object_buffers.h"

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"
#include "builtins/runtime/text/shared_text_storage.h"

#include "builtins/scene/scene_access.h"
#include "foundation/streams/byte_reader.h"
#include "foundation/streams/chunk_stream.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/mesh_serialize.h"
#include "mesh/mesh_swap.h"
#include "physics/bodies/physics_props.h"
#include "physics/physics_environment.h"
#include "player/frame/selection_state.h"
#include "scene/bones/bone_section.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_buffers.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>

// Packs one scene object into bytes that become a text variable's storage, and turns such bytes
// back into an object. The script handlers resolve the variable and check the byte range, then
// hand over to objectBufferWrite and objectBufferRead, which know nothing of script variables. A
// read parses the whole record into owning pointers first and touches the scene tables last, so a
// refused buffer leaves the scene as it was. The offset declared here is shared between calls: one
// handler sets it and later reads add it to the face textures, while writing ignores it.
int32_t objectBufferTextureOffset = 0;

namespace {

using Args = ScriptVariable*;

// Lets an early return in objectBufferRead free a partly read mesh through meshDelete, the call
// releaseObject uses for scene objects.
struct MeshDeleter {
    void operator()(MeshObject* m) const { meshDelete(m); }
};
using MeshPtr = std::unique_ptr<MeshObject, MeshDeleter>;

struct TreeDeleter {
    void operator()(BoneTree* t) const { boneTreeDelete(t); }
};
using TreePtr = std::unique_ptr<BoneTree, TreeDeleter>;

// A null answer is how objectBufferWrite and objectBufferRead learn that n names no object, so
// neither checks the number itself.
MeshObject* objectAt(SceneContext* scene, bool world, int32_t n) {
    return world ? worldAt(scene, n) : addedAt(scene, n);
}

// A new mesh holding the next record; null when the record is refused.
MeshPtr readMesh(ByteReader& reader) {
    MeshPtr mesh(new MeshObject);
    if (!meshDeserialize(mesh.get(), reader)) return nullptr;
    return mesh;
}

// Null is accepted because an object without a sub-mesh passes one. The sum is formed in unsigned
// arithmetic and cut to 16 bits, so it wraps instead of overflowing: slot 3 with offset 10 becomes
// 13, and 32767 with offset 1 becomes -32768.
void raiseTextureSlots(MeshObject* mesh, int32_t offset) {
    if (!mesh || !mesh->faces) return;
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        mesh->faces[f].texture = int16_t(uint16_t(uint32_t(mesh->faces[f].texture) + uint32_t(offset)));
}

// What a replaced object leaves: its device buffers, then the object with its arrays and physics
// body (an added object's prop body first leaves every environment; a world object's collision
// copies are freed, or kept by the environment whose world still lists them), and the selection
// naming it.
void releaseObject(SceneContext* scene, bool world, int32_t n) {
    MeshObject*& slot = world ? scene->worldObjects[n] : scene->addedObjects[n];
    if (world) {
        sceneFreeWorldBuffers(scene, n);
        physicsReleaseStaticEntry(scene, scene->worldObjPhysics[n]);
        physicsReleaseStaticEntry(scene, scene->worldEnvPhysics[n]);
    } else {
        sceneFreeAddedBuffers(scene, n);
        if (PhysicsBody* body = scene->propBodies[n]) {
            physicsForgetSceneBody(scene, body);
            physicsReleasePropBody(body);
            scene->propBodies[n] = nullptr;
        }
    }
    // Compared while the pointer still names a live object; after meshDelete the selection would
    // point at freed memory.
    if (selectedObject == slot) {
        selectedObject = nullptr;
        selectedAddedIndex = -1;
        selectedWorldIndex = -1;
    }
    meshDelete(slot);
    slot = nullptr;
    if (world) sceneReleaseWorldBones(scene, n);
}

// Built now while the player builds objects at once, else flagged for the next refresh.
void buildOrFlag(SceneContext* scene, bool world, int32_t n) {
    MeshObject* o = world ? scene->worldObjects[n] : scene->addedObjects[n];
    // Building needs a device, so without one even mode 0 falls back to the flag. The object was
    // stored in its slot just before, so o is not null.
    if (objectBufferReadMode == 0 && scene->device) {
        if (world) sceneBuildWorldObjectBuffers(scene, n);
        else sceneBuildAddedBuffers(scene, n);
        o->changed = 0;
    } else {
        o->changed = 1;
    }
}

RuntimeText objectBufferTextOf(ScriptVariable* v) { return v && v->kind == VAR_TEXT ? runtimeText(v) : RuntimeText{}; }

// bufferStoreObjectAdded / bufferStoreObjectWorld: n, then the name of the text.
template <bool World>
int32_t YUB_MSABI storeObject(Args a, int32_t*, const char*) {
    ScriptVariable* v = runtimeNamedVariable(a[1]);
    if (!v || v->kind != VAR_TEXT) return -1;
    std::vector<uint8_t> bytes = objectBufferWrite(currentScene, World, a[0].intValue);
    // An empty result means that no object has this number. The size must fit the int32 answer,
    // and a refusal up to here leaves the variable's old text in place.
    if (bytes.empty() || bytes.size() > size_t(INT32_MAX)) return -1;
    // The block is not freed here: it goes over to the variable with runtimeReplaceTextStorage.
    // Its size travels along because the bytes contain zeros and cannot be measured as a string.
    char* block = static_cast<char*>(std::malloc(bytes.size()));
    if (!block) return -1;
    std::memcpy(block, bytes.data(), bytes.size());
    runtimeReplaceTextStorage(v, block, int32_t(bytes.size()));
    return int32_t(bytes.size());
}

// The four read rows: the text's bytes ofs .. ofs + len - 1, appended or replacing `replace`.
int32_t readObject(ScriptVariable& name, int32_t ofs, int32_t len, bool world, int32_t replace, int32_t done) {
    ScriptVariable* v = runtimeNamedVariable(name);
    if (!v) return -1;
    if (v->kind != VAR_TEXT) return 0;
    const RuntimeText t = objectBufferTextOf(v);
    // Checked against the capacity and not the string length: a buffer with flag 0 begins with
    // four zero bytes, so as a string it would look empty.
    if (!t.present() || !runtimeRangeInside(ofs, len, 1, t.capacity)) return -1;
    const int32_t index = objectBufferRead(currentScene, world, reinterpret_cast<const uint8_t*>(t.text) + ofs,
                                           size_t(len), replace);
    if (index < 0) return -1;
    return done < 0 ? index : done;
}

// The first -1 asks objectBufferRead to append, the second makes the new object's index the
// answer.
template <bool World>
int32_t YUB_MSABI readAppended(Args a, int32_t*, const char*) {
    return readObject(a[0], a[1].intValue, a[2].intValue, World, -1, -1);
}

// Replacing: added objects answer 1, world objects their number.
template <bool World>
int32_t YUB_MSABI readReplacing(Args a, int32_t*, const char*) {
    const int32_t wo = a[0].intValue;
    // A negative number would mean append further down, so it must be stopped here.
    if (wo < 0) return -1;
    return readObject(a[1], a[2].intValue, a[3].intValue, World, wo, World ? wo : 1);
}

// Takes effect on reads that follow and stays until set again; objects already in the scene keep
// their slots.
int32_t YUB_MSABI setTextureOffset(Args a, int32_t*, const char*) {
    objectBufferTextureOffset = a[0].intValue;
    return 0;
}

// The handlers take their arguments by position in these prototypes, so wo is a[0] and svar a[1]
// in the two Num rows. The template argument picks the table: false for added objects, true for
// world objects.
const RuntimeIntRow objectBufferIntRows[] = {
    {"int bufferStoreObjectAdded(int add,char *svar)", storeObject<false>},
    {"int bufferStoreObjectWorld(int wo,char *svar)", storeObject<true>},
    {"int bufferReadObjectAdded(char *svar,int ofs,int len)", readAppended<false>},
    {"int bufferReadObjectWorld(char *svar,int ofs,int len)", readAppended<true>},
    {"int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", readReplacing<false>},
    {"int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)", readReplacing<true>},
    {"int bufferSetObjectTextureOffset(int ofs)", setTextureOffset},
};

}  // namespace

std::vector<uint8_t> objectBufferWrite(SceneContext* scene, bool world, int32_t n) {
    MeshObject* o = objectAt(scene, world, n);
    if (!o) return {};
    meshWakeIfSwapped(o);
    ChunkStream stream;
    if (world) {
        BoneTree* tree = scene->worldBoneTrees[n];
        // The flag follows the section's bytes and not the tree pointer: a tree that yields an
        // empty section is written as flag 0 with nothing after the mesh.
        const std::vector<uint8_t> bones = tree ? boneTreeSectionBytes(tree) : std::vector<uint8_t>{};
        chunkStreamPutInt(stream, bones.empty() ? 0 : 1);
        meshSerialize(o, stream);
        if (!bones.empty()) {
            chunkStreamPutInt(stream, int32_t(bones.size()));
            chunkStreamPutLargeBlock(stream, bones.data(), bones.size());
        }
    } else {
        MeshObject* sub = o->extraMesh;
        chunkStreamPutInt(stream, sub ? 1 : 0);
        meshSerialize(o, stream);
        if (sub) meshSerialize(sub, stream);
    }
    const uint8_t* flat = chunkStreamFlatten(stream);
    return std::vector<uint8_t>(flat, flat + chunkStreamSize(stream));
}

int32_t objectBufferRead(SceneContext* scene, bool world, const uint8_t* bytes, size_t size, int32_t replace) {
    if (!scene || (!bytes && size > 0) || size > size_t(INT32_MAX)) return -1;
    int32_t& count = world ? scene->worldCount : scene->addedCount;
    // Replacing needs an existing object and no free room; appending needs a count from 0 to
    // SCENE_OBJECTS - 1.
    if (replace >= 0 ? !objectAt(scene, world, replace) : count < 0 || count >= SCENE_OBJECTS) return -1;

    ByteReader reader;
    byteReaderNoCompress(reader);
    reader.data.assign(bytes, bytes + size);
    reader.size = int32_t(size);
    const int32_t flag = byteReaderGetInt(reader);
    if (reader.fault || (flag != 0 && flag != 1)) return -1;
    MeshPtr mesh = readMesh(reader);
    if (!mesh) return -1;
    MeshPtr sub;
    TreePtr tree;
    if (flag == 1 && !world) {
        sub = readMesh(reader);
        if (!sub) return -1;
    } else if (flag == 1) {
        const int32_t n = byteReaderGetInt(reader);
        // Compared in 64 bits with the bytes still unread, before boneTreeReadBuffer gets a
        // pointer and a length: with 100 bytes left, a section of 101 is refused.
        if (reader.fault || n < 0 || int64_t(n) > int64_t(reader.size) - int64_t(reader.pos)) return -1;
        tree.reset(new BoneTree);
        boneTreeInit(tree.get());
        if (boneTreeReadBuffer(tree.get(), reader.data.data() + reader.pos, size_t(n)) < 0) return -1;
    }

    raiseTextureSlots(mesh.get(), objectBufferTextureOffset);
    raiseTextureSlots(sub.get(), objectBufferTextureOffset);
    // From here nothing fails: the old object goes and the new one takes its place.
    int32_t index = replace;
    // Appending to a table with 5 objects gives index 5 and count 6; replacing leaves the count
    // alone.
    if (replace >= 0) releaseObject(scene, world, replace);
    else index = count++;
    if (world) {
        sceneReleaseWorldBones(scene, index);  // nothing left there by an earlier object
        scene->worldObjects[index] = mesh.release();
        scene->worldBoneTrees[index] = tree.release();
    } else {
        mesh->extraMesh = sub.release();
        scene->addedObjects[index] = mesh.release();
    }
    buildOrFlag(scene, world, index);
    return index;
}

RuntimeRowList objectBufferBuiltinRows() {
    return {objectBufferIntRows, int32_t(std::size(objectBufferIntRows)), nullptr, 0};
}
