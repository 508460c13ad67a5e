// The clone slots and the list arrays to and from script files: the clone record's layout, round
// trips, and damaged files that must change nothing.

#include "../file_slot_fixture.h"

#include "bone_fixtures.h"

#include "builtins/runtime/memory/list_array_builtins.h"
#include "foundation/lists/linked_list.h"
#include "foundation/lists/list_array.h"
#include "script/current_function.h"
#include "scene/objects/clone_slots.h"

#include <malloc.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Works on a heap-allocated scene of its own instead of mainScene, with a small compiled script
// whose two empty functions give the clones something to refer to. The list arrays are reached
// without a scene, so they are released at both ends of a test to keep one test's lists out of the
// next.
class CloneAndListFiles : public ScriptFiles {
protected:
    void SetUp() override {
        ScriptFiles::SetUp();
        scene = sceneConstruct(sceneAllocate());
        currentScene = scene;
        ASSERT_TRUE(compile("", "void shadeA()\n{\n}\nvoid shadeB()\n{\n}\n", ""));
        setCurrentFunction(mainProgram->openFn);
        shadeA = functionNamed("shadeA");
        shadeB = functionNamed("shadeB");
        scriptListArraysRelease();
    }
    // The clones and the bone tree go first, while the scene is still current; currentScene then
    // moves back to mainScene before the scene is deleted, so it never points at freed memory. The
    // base TearDown runs last.
    void TearDown() override {
        scriptListArraysRelease();
        setCurrentFunction(nullptr);
        clonesResetAll(scene);
        boneTreeDelete(scene->worldBoneTrees[0]);
        scene->worldBoneTrees[0] = nullptr;
        currentScene = &mainScene;
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        ScriptFiles::TearDown();
    }
    CompiledFunction* functionNamed(const char* name) {
        const int32_t k = findFunctionIndex(mainProgram->openFn, name);
        EXPECT_GE(k, 0) << name;
        return mainProgram->openFn->functionTable[k];
    }
    // Opens the named file in the data folder, hands its slot handle to the built-in as argument 0
    // and returns the built-in's result. The slot is closed before returning, so a test can read
    // the written file from disk straight away.
    int32_t callOnFile(const char* row, const std::string& name, bool write) {
        const int32_t handle = fileSlotOpen(data(name).c_str(), nullptr, write ? fileModeWrite() : fileModeRead());
        EXPECT_GE(handle, 0) << name;
        BuiltinArgs args;
        args.i(0, handle);
        const int32_t result = callRuntimeInt(row, args);
        fileSlotClose(handle);
        return result;
    }
    int32_t writeClones(const std::string& name) { return callOnFile("int fileWriteClonesData(int file)", name, true); }
    int32_t readClones(const std::string& name) { return callOnFile("int fileReadClonesData(int file)", name, false); }
    int32_t writeLists(const std::string& name) { return callOnFile("int fileWriteLinkedLists(int file)", name, true); }
    int32_t readLists(const std::string& name) { return callOnFile("int fileReadLinkedLists(int file)", name, false); }

    // Three clones: 0 with pivots on a 3-bone world source and two function references, 1 plain,
    // 2 with values in the tail fields.
    void fillThreeClones() {
        // release() hands the tree to the scene as a raw pointer; TearDown deletes it. Its three
        // bones set how many pivots clone 0 may carry.
        scene->worldBoneTrees[0] = makeTree({-1, 0, 1}).release();
        scene->cloneCount = 3;
        for (int32_t k = 0; k < 3; ++k) {
            CloneSlot& c = scene->cloneSlots[k];
            for (int i = 0; i < 3; ++i) {
                // Values differ by clone and by axis, so swapped records or components show up:
                // clone 2 gets 20, 21, 22.
                c.position[i] = float(k * 10 + i);
                c.rotation[i] = float(i) * 0.5f;
                c.scale[i] = 1.0f + float(k);
                c.offset[i] = -float(i);
            }
            c.active = 1;
            c.castsShadow = 1;
            c.shader = c.shadowShader = -1;
            c.occlusionSecond = -1;
            // Clone 0 gets source 0 of kind 0, the bone tree above. Clones 1 and 2 get sources 8
            // and 9 of kind 2 and have no tree.
            c.source = int16_t(k == 0 ? 0 : 7 + k);
            c.sourceKind = uint8_t(k == 0 ? 0 : 2);
            c.keyA = int16_t(3 + k);
            c.keyB = int16_t(4 + k);
            c.t = 0.25f;
            for (int i = 0; i < 16; ++i) c.worldMatrix[i] = float(i + k);
        }
        CloneSlot& a = scene->cloneSlots[0];
        a.shaderFunction = shadeB;
        a.registeredMethod = shadeA;
        a.pivotFlags = 1;
        a.shader = 4;
        // The block has to come from malloc, because view() measures it with malloc_usable_size.
        // The slot holds the pointer from here on.
        Mat4* pivots = static_cast<Mat4*>(std::malloc(3 * sizeof(Mat4)));
        for (int32_t b = 0; b < 3; ++b) {
            mat4InitIdentity(pivots[b]);
            // Element 12 marks which pivot is which: 1, 2 and 3. The golden test finds it 48 bytes
            // into a matrix.
            pivots[b].m[12] = float(b + 1);
        }
        a.pivots = pivots;
        CloneSlot& c = scene->cloneSlots[2];
        c.tag = 5;
        c.deformableNumber = 9;
        c.onlyShadow = 1;
        c.inEnviroPass = 0;
        c.forceDraw = 2;
        c.values[3] = -4;
        c.floatValues[1] = 1.5f;
        c.param = 77;
        c.occlusion = 1;
        c.occlusionVector[2] = 3;
        c.height = 2.5f;
    }

    // The clone fields a file carries, as bytes (the slot record without pointers, body and the last
    // occlusion value), and the pivot matrices.
    struct CloneView {
        std::vector<uint8_t> fields;
        std::vector<float> pivots;
        bool operator==(const CloneView&) const = default;
    };
    // The slot keeps no pivot count that this could read, so the count comes from the heap block.
    // Dividing by the matrix size first drops any slack: a block reported as 200 bytes gives 200 /
    // 64 = 3 matrices, or 48 floats. Function references go in as pointer bytes, so they match
    // only when a read finds the same compiled function again.
    CloneView view(int32_t k) const {
        const CloneSlot& c = scene->cloneSlots[k];
        CloneView v;
        if (c.pivots)
            v.pivots.assign(static_cast<const float*>(c.pivots),
                            static_cast<const float*>(c.pivots) + malloc_usable_size(c.pivots) / sizeof(Mat4) * 16);
        // Copying member by member leaves out the padding between members, whose bytes carry no
        // meaning. Floats are compared by their bits, so 0 and -0 count as different.
        const auto add = [&v](const auto& member) {
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&member);
            v.fields.insert(v.fields.end(), bytes, bytes + sizeof member);
        };
#define ADD(...) (add(c.__VA_ARGS__))
        ADD(position), ADD(rotation), ADD(scale), ADD(offset), ADD(active), ADD(visible), ADD(source);
        ADD(sourceKind), ADD(castsShadow), ADD(keyA), ADD(keyB), ADD(tPair), ADD(keyC), ADD(keyD), ADD(t2);
        ADD(t), ADD(blended), ADD(pivotFlags), ADD(onGround), ADD(shader), ADD(shadowShader), ADD(shaderFunction);
        ADD(shadowShaderFunction), ADD(preShaderFunction), ADD(preShaderShadowFunction), ADD(generateFunction);
        ADD(registeredMethod), ADD(worldMatrix), ADD(tag), ADD(firstBoneProp), ADD(deformableNumber);
        ADD(deformable), ADD(visibleFlag), ADD(inEnviroPass), ADD(onlyShadow), ADD(shadowVisible), ADD(forceDraw);
        ADD(vsParam), ADD(psParam), ADD(values), ADD(floatValues), ADD(param), ADD(occlusion);
        ADD(occlusionSecond), ADD(occlusionVector), ADD(height);
#undef ADD
        return v;
    }
    // Takes in slot 3, one past the three clones in use, so a stray write behind the count is
    // noticed too.
    std::vector<CloneView> allClones() const {
        std::vector<CloneView> all;
        for (int32_t k = 0; k < 4; ++k) all.push_back(view(k));
        return all;
    }

    SceneContext* scene = nullptr;
    CompiledFunction* shadeA = nullptr;
    CompiledFunction* shadeB = nullptr;
};

// Record fields sit at unaligned offsets, such as an int32 at 81, so the value is copied out
// instead of read through a cast pointer. An offset past the end gives zero.
template <class T>
T cloneFileValue(const std::string& bytes, size_t offset) {
    T v{};
    if (offset + sizeof v <= bytes.size()) std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

TEST_F(CloneAndListFiles, NoClonesIsFourZeroBytesAndReadingItResetsEveryClone) {
    EXPECT_EQ(writeClones("none.bin"), 1);
    EXPECT_EQ(readData("none.bin"), std::string(4, '\0'));
    // Filled only after the empty file is written, so the read has something to reset.
    fillThreeClones();
    EXPECT_EQ(readClones("none.bin"), 0);
    EXPECT_EQ(scene->cloneCount, 0);
    EXPECT_EQ(scene->cloneSlots[0].source, -1);
    EXPECT_EQ(scene->cloneSlots[0].pivots, nullptr);
    EXPECT_EQ(scene->cloneSlots[1].position[0], 0.0f);
}

// Offsets worked out by hand from the record's field order and widths.
TEST_F(CloneAndListFiles, GoldenCloneRecord) {
    fillThreeClones();
    // The file holds a function reference as its position in the program, not as an address, and
    // -1 where there is none.
    const int32_t f1 = findFunctionPosition(mainProgram->openFn, shadeB);
    const int32_t f6 = findFunctionPosition(mainProgram->openFn, shadeA);
    ASSERT_GE(f1, 0);
    ASSERT_GE(f6, 0);
    EXPECT_EQ(writeClones("three.bin"), 1);
    const std::string file = readData("three.bin");
    // 4, then 280 + 4 + 3 x 64 for clone 0, 280 for each of the others.
    ASSERT_EQ(file.size(), 4u + 280 + 192 + 280 + 280);
    EXPECT_EQ(cloneFileValue<int32_t>(file, 0), 3);
    // Pivot matrices lie inside the record, right after the pivot count at 169. In clone 0 they
    // start at 173 and push the remaining fields back by 192 bytes; clone 2 has a count of -1 and
    // no matrices, so its tag is at 173. Clone 2 itself starts at 4 + 280 + 192 + 280 = 756.
    const size_t c0 = 4, c2 = 4 + 280 + 192 + 280;
    const struct {
        size_t offset;
        double value;
        char type;  // f float, i int32, s int16, b byte
    } fields[] = {
        {c0 + 0, 0, 'f'},      {c0 + 4, 1, 'f'},      {c0 + 24, 1, 'f'},     {c0 + 40, -1, 'f'},
        {c0 + 48, 1, 'b'},     {c0 + 50, 0, 's'},     {c0 + 52, 0, 'b'},     {c0 + 53, 1, 'b'},
        {c0 + 54, 3, 's'},     {c0 + 56, 4, 's'},     {c0 + 70, 0.25, 'f'},  {c0 + 75, 1, 'b'},
        {c0 + 77, 4, 's'},    {c0 + 79, -1, 's'},    {c0 + 81, double(f1), 'i'},    {c0 + 85, -1, 'i'},
        {c0 + 101, double(f6), 'i'},   {c0 + 105, 0, 'f'},    {c0 + 165, 15, 'f'},   {c0 + 169, 3, 'i'},
        {c0 + 173, 1, 'f'},     {c0 + 173 + 48, 1, 'f'}, {c0 + 173 + 64 + 48, 2, 'f'},
        {c2 + 50, 9, 's'},     {c2 + 52, 2, 'b'},     {c2 + 169, -1, 'i'},   {c2 + 173, 5, 's'},
        {c2 + 177, 9, 's'},    {c2 + 181, 0, 'b'},    {c2 + 183, 1, 'b'},    {c2 + 184, 2, 'i'},
        {c2 + 232, -4, 'i'},   {c2 + 240, 1.5, 'f'},  {c2 + 252, 77, 'i'},   {c2 + 256, 1, 'f'},
        {c2 + 260, -1, 'f'},   {c2 + 272, 3, 'f'},    {c2 + 276, 2.5, 'f'},
    };
    // A double holds each of the four types exactly, so one comparison serves them all.
    for (const auto& f : fields) {
        double got = 0;
        switch (f.type) {
        case 'f': got = cloneFileValue<float>(file, f.offset); break;
        case 'i': got = cloneFileValue<int32_t>(file, f.offset); break;
        case 's': got = cloneFileValue<int16_t>(file, f.offset); break;
        default: got = cloneFileValue<uint8_t>(file, f.offset); break;
        }
        EXPECT_EQ(got, f.value) << "offset " << f.offset;
    }
}

TEST_F(CloneAndListFiles, ThreeClonesReadBackEqualFieldForField) {
    fillThreeClones();
    // Taken before the reset, with slot 3 still unused; the read must bring slot 3 back to that
    // state as well.
    const std::vector<CloneView> before = allClones();
    EXPECT_EQ(writeClones("three.bin"), 1);
    clonesResetAll(scene);
    scene->cloneSlots[3].position[0] = 42;  // past the count: reset by the read
    EXPECT_EQ(readClones("three.bin"), 3);
    EXPECT_EQ(scene->cloneCount, 3);
    const std::vector<CloneView> after = allClones();
    for (int32_t k = 0; k < 4; ++k) EXPECT_TRUE(after[size_t(k)] == before[size_t(k)]) << "clone " << k;
    // The program stays compiled between write and read, so the stored positions must lead back to
    // the very same function objects.
    EXPECT_EQ(scene->cloneSlots[0].shaderFunction, shadeB);
    EXPECT_EQ(scene->cloneSlots[0].registeredMethod, shadeA);
    // view() leaves body out, so it is checked on its own.
    EXPECT_EQ(scene->cloneSlots[0].body, nullptr);
}

// A read must reject the file before it alters a slot: the result is -1, and the count, fields and
// pivots stay as they were. The clones are not refilled between files, so a change made by one bad
// file would also fail those after it.
TEST_F(CloneAndListFiles, DamagedCloneFilesChangeNothing) {
    fillThreeClones();
    EXPECT_EQ(writeClones("three.bin"), 1);
    const std::string good = readData("three.bin");
    const std::vector<CloneView> before = allClones();
    std::vector<std::pair<std::string, std::string>> damaged;
    // A step of 7 shares no factor with the 4-byte fields, so the cuts fall at varying places
    // within them. The first cut is an empty file, which is an error, unlike a file holding a
    // count of zero.
    for (size_t cut = 0; cut < good.size(); cut += 7) damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    // Overwrites four bytes in a copy of the good file. The length stays right, so the value alone
    // has to cause the rejection.
    const auto with = [&good](size_t offset, int32_t v) {
        std::string s = good;
        std::memcpy(s.data() + offset, &v, 4);
        return s;
    };
    damaged.push_back({"count 16385", with(0, 16385)});
    damaged.push_back({"count -1", with(0, -1)});
    damaged.push_back({"pivot count 10^9", with(4 + 169, 1000000000)});
    // Offset 4 + 169 is clone 0's pivot count; 4 is one more than its tree has bones.
    damaged.push_back({"pivots past the tree's bones", with(4 + 169, 4)});
    // The same field in clone 1, whose record starts after clone 0's 280 bytes and 192 bytes of
    // pivots.
    damaged.push_back({"pivots on a clone without a tree", with(4 + 280 + 192 + 169, 1)});
    damaged.push_back({"a function position past the index", with(4 + 81, SCRIPT_FUNCTION_LIMIT)});
    // This position is within the limit, but the small test program has no function there, so a
    // range check alone would let it through.
    damaged.push_back({"a function position naming no function", with(4 + 85, SCRIPT_FUNCTION_LIMIT - 1)});
    for (const auto& [what, bytes] : damaged) {
        writeData("bad.bin", bytes);
        EXPECT_EQ(readClones("bad.bin"), -1) << what;
        EXPECT_EQ(scene->cloneCount, 3) << what;
        EXPECT_TRUE(allClones() == before) << what;
    }
}

TEST_F(CloneAndListFiles, HandlesNamingNoSlotAndMemorySlots) {
    const char* rows[] = {"int fileWriteClonesData(int file)", "int fileReadClonesData(int file)",
                          "int fileWriteLinkedLists(int file)", "int fileReadLinkedLists(int file)"};
    for (const char* row : rows) {
        BuiltinArgs args;
        // No file has been opened in this test, so handle 5 names no open slot.
        args.i(0, 5);
        EXPECT_EQ(callRuntimeInt(row, args), -1) << row;
    }
    // A slot served from the pack writes nothing.
    sceneAddEmbeddedFile(scene, "packed.bin", reinterpret_cast<const uint8_t*>("abcd"), 4);
    // Nothing was written to this path on disk, so the slot is served from the embedded file. That
    // file was added to the fixture's own scene, the current one, and not through embed(), which
    // fills mainScene.
    const int32_t handle = fileSlotOpen(data("packed.bin").c_str(), "packed.bin", fileModeRead());
    BuiltinArgs args;
    args.i(0, handle);
    // The result is still the full size of an empty list file, 129 words of 4 bytes, although
    // nothing is written.
    EXPECT_EQ(callRuntimeInt("int fileWriteLinkedLists(int file)", args), 516);
    fileSlotClose(handle);
}

// Follows the node links directly and leaves the lists' cursors alone. An array without lists
// gives an empty result, while an array holding one empty list gives one empty entry.
std::vector<std::vector<int32_t>> listArrayContents(int32_t k) {
    std::vector<std::vector<int32_t>> out;
    ListArray& array = scriptListArray(k);
    for (int32_t j = 0; j < array.count; ++j) {
        out.emplace_back();
        for (const IntListNode* n = array.lists[j].first; n; n = n->next) out.back().push_back(n->value);
    }
    return out;
}

// List files are plain 32-bit words: the number of arrays, then for each array its number of
// lists, and for each list its number of values followed by the values.
std::string listFileWords(const std::vector<int32_t>& w) {
    return std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4);
}

TEST_F(CloneAndListFiles, ListFiles) {
    EXPECT_EQ(writeLists("empty.bin"), 516);
    // One word for the array count and a zero list count for each of the 128 arrays: 129 x 4 = 516
    // bytes.
    std::vector<int32_t> empty(129, 0);
    empty[0] = 128;
    EXPECT_EQ(readData("empty.bin"), listFileWords(empty));

    // One array of two lists (1, 2, 3 and nothing): array 0 gets them, the others are emptied.
    std::vector<int32_t> two = {128, 2, 3, 1, 2, 3, 0};
    // The seven words cover the array count and array 0; the 127 zeros are the list counts of the
    // other arrays. That makes 134 words, or 536 bytes.
    two.resize(7 + 127, 0);
    writeData("two.bin", listFileWords(two));
    // Array 9 gets a value beforehand, to show that a zero list count in the file empties an array
    // that was in use.
    listArrayAlloc(scriptListArray(9), 1);
    intListAppend(scriptListArray(9).lists[0], 5);
    EXPECT_EQ(readLists("two.bin"), 0);
    EXPECT_EQ(listArrayContents(0), (std::vector<std::vector<int32_t>>{{1, 2, 3}, {}}));
    EXPECT_TRUE(listArrayContents(9).empty());
    // The cursor is not part of the file; a list that has been read starts with none set.
    EXPECT_EQ(scriptListArray(0).lists[0].cursorIndex, -1);
    EXPECT_EQ(writeLists("again.bin"), int32_t(two.size() * 4));
    EXPECT_EQ(readData("again.bin"), listFileWords(two));

    // A file of fewer arrays leaves the arrays past it untouched.
    listArrayAlloc(scriptListArray(9), 1);
    intListAppend(scriptListArray(9).lists[0], 5);
    // One array with one list of two values, 8 and 9. It replaces both lists that array 0 held.
    writeData("one.bin", listFileWords({1, 1, 2, 8, 9}));
    EXPECT_EQ(readLists("one.bin"), 0);
    EXPECT_EQ(listArrayContents(0), (std::vector<std::vector<int32_t>>{{8, 9}}));
    EXPECT_EQ(listArrayContents(9), (std::vector<std::vector<int32_t>>{{5}}));
}

TEST_F(CloneAndListFiles, DamagedListFilesChangeNothing) {
    // Array 0 gets the lists (1, 2, 3) and nothing, array 1 the single list (4): ten words, 40
    // bytes.
    writeData("good.bin", listFileWords({2, 2, 3, 1, 2, 3, 0, 1, 1, 4}));
    ASSERT_EQ(readLists("good.bin"), 0);
    const auto before0 = listArrayContents(0), before1 = listArrayContents(1);
    const std::string good = readData("good.bin");
    std::vector<std::pair<std::string, std::string>> damaged;
    // The cut at 28 bytes ends exactly after array 0, so everything present is well formed and
    // only array 1 is absent. That too must be refused as a whole.
    for (size_t cut = 0; cut < good.size(); cut += 7) damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
    // The steps of 7 stop at 35, so this adds a file that lacks just its last byte.
    damaged.push_back({"cut at the end", good.substr(0, good.size() - 1)});
    damaged.push_back({"129 arrays", listFileWords({129})});
    damaged.push_back({"-1 arrays", listFileWords({-1})});
    // The counts here and in the next entry claim far more than the words that follow, and must be
    // turned down with the arrays intact.
    damaged.push_back({"10^9 lists", listFileWords({1, 1000000000, 0})});
    damaged.push_back({"10^9 values", listFileWords({1, 1, 1000000000, 5})});
    damaged.push_back({"a negative value count", listFileWords({1, 1, -2})});
    for (const auto& [what, bytes] : damaged) {
        writeData("bad.bin", bytes);
        EXPECT_EQ(readLists("bad.bin"), -1) << what;
        EXPECT_EQ(listArrayContents(0), before0) << what;
        EXPECT_EQ(listArrayContents(1), before1) << what;
    }
}

}  // namespace
