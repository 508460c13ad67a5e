// Object buffers on the recording device: added and world objects stored into a script text and
// read back (appended or replacing), the texture offset, damaged buffers that change nothing, and
// shared storage that outlives its owner's new buffer.

#include "apps/player_setup.h"
#include "../../device_d3d11/device_test_support.h"
#include "bone_fixtures.h"
#include "builtins/runtime/memory/object_buffers.h"
#include "builtins/runtime/text/shared_text_storage.h"
#include "builtins/scene/scene_access.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "player/frame/selection_state.h"
#include "../runtime_test_support.h"
#include "scene/bones/bone_section.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/secondary/secondary_scene.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/run/stores.h"
#include "script/run/string_functions.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A triangle fan of `faces` faces on texture slot `texture`.
MeshObject* fan(const char* name, int32_t faces, int16_t texture) {
    MeshObject* o = meshObjectInit(new MeshObject);
    std::snprintf(o->name, sizeof o->name, "%s", name);
    meshAllocArrays(o, faces + 2, faces);
    for (int32_t v = 0; v < faces + 2; ++v) {
        o->vertices[v].position = Vec3{float(v), float(v * v % 7), 1.0f};
        o->vertices[v].uv = Vec2{0.1f * float(v), 0.5f};
        o->vertices[v].blendIndices[1] = int16_t(4 * v);
    }
    for (int32_t f = 0; f < faces; ++f) {
        o->faces[f].v0 = 0;
        o->faces[f].v1 = f + 1;
        o->faces[f].v2 = f + 2;
        o->faces[f].texture = texture;
        o->faces[f].ref = uint8_t(f);
    }
    meshRelinkFaceVertices(o);
    meshCalculateNormals(o, -1);  // a read recomputes them
    o->position = Vec3{1, 2, 3};
    return o;
}

class ObjectBufferBuiltins : public RecordedDevice {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(playerStaticSetup()); }
    void SetUp() override {
        RecordedDevice::SetUp();
        scene = sceneConstruct(sceneAllocate());
        scene->device = dev.get();
        currentScene = scene;
        MeshObject* added = fan("ADDED", 3, 2);
        added->extraMesh = fan("SUB", 2, 5);
        scene->addedObjects[0] = added;
        scene->addedCount = 1;
        scene->worldObjects[0] = fan("WORLD", 4, 1);
        scene->worldBoneTrees[0] = makeTree({-1, 0, 1}, {Vec3{0, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 2, 0}}).release();
        scene->worldCount = 1;
        // Buffers are compared before any build changes the objects; tests that build say so.
        objectBufferReadMode = 1;
        mainProgramText = "char buf[4];\nchar other[8];\nint n;\nint r;\nvoid OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
        ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
        setCurrentFunction(mainProgram->openFn);
    }
    void TearDown() override {
        setCurrentFunction(nullptr);
        bufferPointerTableResetMain();
        dropMainProgram();
        mainProgramText.clear();
        objectBufferReadMode = 0;
        objectBufferTextureOffset = 0;
        selectedObject = nullptr;
        currentScene = &mainScene;
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        RecordedDevice::TearDown();
    }

    ScriptVariable& var(const char* name) { return mainProgram->globals[findGlobalIndex(mainProgram->openFn, name)]; }
    std::vector<uint8_t> text(const char* name) {
        const ScriptVariable& v = var(name);
        return v.text ? std::vector<uint8_t>(v.text, v.text + v.count) : std::vector<uint8_t>();
    }
    // A row taking ints and one name, in the order given: ints before the name at nameAt.
    int32_t call(const char* declaration, std::vector<int32_t> ints, int nameAt, const char* name = "buf") {
        std::string n = name;
        BuiltinArgs a;
        int k = 0;
        for (size_t i = 0; i <= ints.size(); ++i, ++k) {
            if (k == nameAt) a.text(k++, n.data(), int32_t(n.size() + 1));
            if (i < ints.size()) a.i(k, ints[i]);
        }
        return callRuntimeInt(declaration, a);
    }
    int32_t storeAdded(int32_t add, const char* name = "buf") {
        return call("int bufferStoreObjectAdded(int add,char *svar)", {add}, 1, name);
    }
    int32_t storeWorld(int32_t wo) { return call("int bufferStoreObjectWorld(int wo,char *svar)", {wo}, 1); }
    int32_t readAdded(int32_t ofs, int32_t len) {
        return call("int bufferReadObjectAdded(char *svar,int ofs,int len)", {ofs, len}, 0);
    }
    int32_t readWorld(int32_t ofs, int32_t len) {
        return call("int bufferReadObjectWorld(char *svar,int ofs,int len)", {ofs, len}, 0);
    }
    // Replaces var("buf")'s bytes (its recorded size follows).
    void setBuffer(const std::vector<uint8_t>& bytes) {
        char* block = static_cast<char*>(std::malloc(bytes.size() + 1));
        if (!bytes.empty()) std::memcpy(block, bytes.data(), bytes.size());
        runtimeReplaceTextStorage(&var("buf"), block, int32_t(bytes.size()));
    }

    SceneContext* scene = nullptr;
};

TEST_F(ObjectBufferBuiltins, AddedObjectRoundTrip) {
    const int32_t size = storeAdded(0);
    ASSERT_GT(size, 0);
    EXPECT_EQ(var("buf").count, size);  // the recorded size is the new storage's
    EXPECT_EQ(text("buf"), objectBufferWrite(scene, false, 0));

    EXPECT_EQ(readAdded(0, size), 1);
    ASSERT_EQ(scene->addedCount, 2);
    ASSERT_NE(scene->addedObjects[1]->extraMesh, nullptr);
    EXPECT_EQ(objectBufferWrite(scene, false, 1), objectBufferWrite(scene, false, 0));
    EXPECT_EQ(scene->addedObjects[1]->changed, 1);  // flagged for a later build

    // With a texture offset every face of the object and its sub-mesh moves up.
    EXPECT_EQ(call("int bufferSetObjectTextureOffset(int ofs)", {3}, 9), 0);
    EXPECT_EQ(readAdded(0, size), 2);
    const MeshObject* o = scene->addedObjects[2];
    for (int32_t f = 0; f < o->faceCount; ++f) EXPECT_EQ(o->faces[f].texture, 5) << f;
    for (int32_t f = 0; f < o->extraMesh->faceCount; ++f) EXPECT_EQ(o->extraMesh->faces[f].texture, 8) << f;

    // A buffer at an offset inside a longer text.
    std::vector<uint8_t> padded(7, 0xEE);
    const std::vector<uint8_t> bytes = text("buf");
    padded.insert(padded.end(), bytes.begin(), bytes.end());
    padded.push_back(0xEE);
    setBuffer(padded);
    EXPECT_EQ(readAdded(7, size), 3);
}

TEST_F(ObjectBufferBuiltins, WorldObjectWithBoneTreeRoundTrip) {
    const int32_t size = storeWorld(0);
    ASSERT_GT(size, int32_t(boneSectionSize(3)));
    EXPECT_EQ(readWorld(0, size), 1);
    ASSERT_EQ(scene->worldCount, 2);
    ASSERT_NE(scene->worldBoneTrees[1], nullptr);
    EXPECT_EQ(boneTreeSectionBytes(scene->worldBoneTrees[1]), boneTreeSectionBytes(scene->worldBoneTrees[0]));
    EXPECT_EQ(objectBufferWrite(scene, true, 1), objectBufferWrite(scene, true, 0));

    // Replacing keeps the count and answers the object's number; the old tree goes with it.
    EXPECT_EQ(call("int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)", {1, 0, size}, 1), 1);
    EXPECT_EQ(scene->worldCount, 2);
    EXPECT_EQ(call("int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)", {2, 0, size}, 1), -1);
}

TEST_F(ObjectBufferBuiltins, ReplacingReadReleasesTheOldObjectAndBuilds) {
    objectBufferReadMode = 0;  // built at once, as while a scene runs
    const int32_t size = storeAdded(0);
    MeshObject* old = scene->addedObjects[0];
    selectedObject = old;
    EXPECT_EQ(call("int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", {0, 0, size}, 1), 1);
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_NE(scene->addedObjects[0], old);  // the old one was freed (ASan checks once)
    EXPECT_EQ(selectedObject, nullptr);
    EXPECT_EQ(scene->addedObjects[0]->changed, 0);
    EXPECT_NE(scene->addedBuffers[0], nullptr);

    // A second replacement frees the buffers built for the first.
    EXPECT_EQ(call("int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", {0, 0, size}, 1), 1);
    EXPECT_EQ(call("int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", {1, 0, size}, 1), -1);
    EXPECT_EQ(call("int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)", {-1, 0, size}, 1), -1);
}

TEST_F(ObjectBufferBuiltins, NamesAndRanges) {
    EXPECT_EQ(storeAdded(0, "n"), -1);        // not a text
    EXPECT_EQ(storeAdded(0, "nothing"), -1);
    EXPECT_EQ(storeAdded(5), -1);             // no such object
    EXPECT_EQ(call("int bufferReadObjectAdded(char *svar,int ofs,int len)", {0, 4}, 0, "n"), 0);
    EXPECT_EQ(call("int bufferReadObjectAdded(char *svar,int ofs,int len)", {0, 4}, 0, "nothing"), -1);
    const int32_t size = storeAdded(0);
    for (auto [ofs, len] : std::vector<std::pair<int32_t, int32_t>>{{1, size}, {-1, 4}, {0, -1}, {size, 1}})
        EXPECT_EQ(readAdded(ofs, len), -1) << ofs << "," << len;
    EXPECT_EQ(scene->addedCount, 1);
}

// Every damaged buffer is refused whole: -1, no object added, nothing else changed.
TEST_F(ObjectBufferBuiltins, DamagedBuffersChangeNothing) {
    const std::vector<uint8_t> added = objectBufferWrite(scene, false, 0);
    const std::vector<uint8_t> world = objectBufferWrite(scene, true, 0);
    auto patched = [](std::vector<uint8_t> b, size_t at, int32_t value) {
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    const size_t bonesAt = world.size() - size_t(boneSectionSize(3)) - 4;
    struct Case {
        std::vector<uint8_t> bytes;
        bool world;
    };
    std::vector<Case> cases = {
        {patched(added, 0, 2), false},                         // a flag neither 0 nor 1
        {patched(added, 8, 1 << 20), false},                   // vertex count past the end
        {patched(added, 12, 0x7FFFFFFF), false},               // face count past the end
        {patched(added, 16, 1 << 30), false},                  // morph keys past the end
        {patched(world, bonesAt, int32_t(boneSectionSize(3)) + 1), true},  // bone section past the buffer
        {patched(world, bonesAt, -1), true},
    };
    for (size_t cut = 0; cut < added.size(); cut += 97) cases.push_back({{added.begin(), added.begin() + long(cut)}, false});
    for (size_t cut = 0; cut < bonesAt + 8; cut += 97) cases.push_back({{world.begin(), world.begin() + long(cut)}, true});
    for (size_t cut = bonesAt + 8; cut < world.size(); cut += 4999) cases.push_back({{world.begin(), world.begin() + long(cut)}, true});

    MeshObject* const addedBefore = scene->addedObjects[0];
    for (size_t k = 0; k < cases.size(); ++k) {
        setBuffer(cases[k].bytes);
        const int32_t len = int32_t(cases[k].bytes.size());
        EXPECT_EQ(cases[k].world ? readWorld(0, len) : readAdded(0, len), -1) << k;
        EXPECT_EQ(call(cases[k].world ? "int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)"
                                      : "int bufferReadObjectAddedNum(int wo,char *svar,int ofs,int len)",
                       {0, 0, len}, 1),
                  -1)
            << k;
    }
    EXPECT_EQ(scene->addedCount, 1);
    EXPECT_EQ(scene->worldCount, 1);
    EXPECT_EQ(scene->addedObjects[0], addedBefore);
    EXPECT_EQ(objectBufferWrite(scene, false, 0), added);
    EXPECT_EQ(objectBufferWrite(scene, true, 0), world);

    // A full table refuses before reading.
    setBuffer(added);
    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(readAdded(0, int32_t(added.size())), -1);
    scene->addedCount = 1;
}

// The owner is stored over while another variable borrows its old block: the borrower still reads
// it, and the kept block goes at the next run start.
TEST_F(ObjectBufferBuiltins, BorrowedBlockOutlivesItsOwnersNewBuffer) {
    std::strcpy(var("other").text, "old");
    EXPECT_EQ(call("int bufferSetCharPtr(int ndx,char *svar)", {4}, 1, "other"), 1);
    EXPECT_EQ(call("int bufferGetCharPtr(int ndx,char *svar)", {4}, 1, "buf"), 1);
    EXPECT_GT(storeAdded(0, "other"), 0);
    EXPECT_STREQ(var("buf").text, "old");
    EXPECT_EQ(var("buf").count, 8);
    bufferPointerTableResetMain();
    EXPECT_EQ(var("buf").text, nullptr);
}

// The script itself gives the shared owner a new buffer (an assignment of "malloc", alloc, free):
// its old block stays for the borrower (ASan: no use after free) until the run ends (LSan: freed).
TEST_F(ObjectBufferBuiltins, BorrowedBlockOutlivesTheScriptsOwnReallocation) {
    for (const char* how : {"assignment", "alloc", "free"}) {
        SCOPED_TRACE(how);
        runtimeReplaceTextStorage(&var("other"), static_cast<char*>(std::calloc(8, 1)), 8);
        std::strcpy(var("other").text, "old");
        EXPECT_EQ(call("int bufferSetCharPtr(int ndx,char *svar)", {4}, 1, "other"), 1);
        EXPECT_EQ(call("int bufferGetCharPtr(int ndx,char *svar)", {4}, 1, "buf"), 1);
        const std::string code = "G" + std::string(1, char(128 + findGlobalIndex(mainProgram->openFn, "other")));
        char* fresh = std::string(how) == "free" ? nullptr : static_cast<char*>(std::calloc(64, 1));
        if (std::string(how) == "assignment")
            setStringBufferOfCode(mainProgram->openFn, code.c_str(), fresh, 64);
        else
            stringFunctionServices.setBuffer(mainProgram->openFn, code.c_str(), fresh, fresh ? 64 : 0);
        EXPECT_EQ(var("other").text, fresh);
        EXPECT_STREQ(var("buf").text, "old");
        bufferPointerTableResetMain();
        EXPECT_EQ(var("buf").text, nullptr);
    }
}

// A secondary scene's program borrows from the same table: run start leaves its borrowers without
// storage as it does the main program's.
TEST_F(ObjectBufferBuiltins, RunStartClearsSecondaryProgramsBorrowers) {
    std::strcpy(var("other").text, "old");
    EXPECT_EQ(call("int bufferSetCharPtr(int ndx,char *svar)", {6}, 1, "other"), 1);
    auto program = std::make_unique<ScriptProgram>();
    ScriptVariable borrower;
    initScriptVariable(&borrower);
    borrower.kind = VAR_TEXT;
    EXPECT_TRUE(bufferPointerBorrow(6, &borrower));
    EXPECT_EQ(borrower.text, var("other").text);
    program->globals = &borrower;
    program->globalCount = 1;
    SecondaryScene slot{};
    slot.program = program.get();
    secondarySceneTable[9] = &slot;
    bufferPointerTableResetMain();
    secondarySceneTable[9] = nullptr;
    EXPECT_EQ(borrower.text, nullptr);
    EXPECT_EQ(borrower.textBorrow, TEXT_OWN);
    EXPECT_STREQ(var("other").text, "old");  // the owner keeps its own storage
}

// A replacing read of a world object lets go of the object's collision copies.
TEST_F(ObjectBufferBuiltins, ReplacedWorldObjectReleasesItsCollisionCopies) {
    const int32_t size = storeWorld(0);
    scene->worldObjPhysics[0] = fan("COPY", 4, 1);
    scene->worldEnvPhysics[0] = fan("ENVCOPY", 4, 1);
    EXPECT_EQ(call("int bufferReadObjectWorldNum(int wo,char *svar,int ofs,int len)", {0, 0, size}, 1), 0);
    EXPECT_EQ(scene->worldObjPhysics[0], nullptr);  // freed (LSan checks)
    EXPECT_EQ(scene->worldEnvPhysics[0], nullptr);
}

}  // namespace
