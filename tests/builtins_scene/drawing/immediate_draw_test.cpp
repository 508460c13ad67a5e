// Immediate object draws on the recording double: the selection setters, the transform and its
// matrix, each draw branch's buffer, world matrix and effect, the clone modes with their palette and
// keys, drawAdded through the scene's pass hook, key interpolation on the GPU and the CPU paths; and
// the primitive rows.

#include "../scene_object_fixture.h"

#include "bone_fixtures.h"
#include "builtins/scene/objects/added_objects.h"
#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/effects/script_effects.h"
#include "device/effects/compiled_effect.h"
#include "device/effects/effect_compile.h"
#include "device/render_device.h"
#include "device/buffers/effect_storage.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "gui/fonts/text3d_font.h"
#include "mesh/mesh_bounds.h"
#include "mesh/primitives/primitives.h"
#include "platform/fonts/system_fonts.h"
#include "render/drawing/draw_device.h"
#include "scene/render_hooks.h"
#include "scene/secondary/secondary_scene.h"
#include "device_test_support.h"
#include "effect_test_kit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Args = BuiltinArgs;

// Effects get a four-matrix PALETTE and an Interpolant vector.
char* paletteCompile(EffectBuffer& buffer, const char*, int32_t) {
    // The source text and the other parameters are ignored, so a string such as "x" or "y"
    // compiles to the same small effect. The null returned at the end is taken as success: SetUp
    // expects 1 from compileShaderString with this function in place.
    KitTranslator t = kitTranslator();
    kitVertexConstant(*t, "PALETTE", 1, 4);
    kitVertexConstant(*t, "Interpolant", 2);
    EXPECT_EQ(kitAttachEffect(buffer, std::move(t)), 0);
    return nullptr;
}

// One call of the scene's object pass, with its values copied while the pass runs. drawAdded
// changes onlyShadow and the light modes for the draw and puts them back afterwards, so reading
// them after the row returns would show the wrong state.
struct ImmediateDrawCall {
    int32_t index;
    Mat4 world;
    int16_t onlyShadow;
    int32_t lightPassMode, envLightMode;
};
// The hook in SetUp is a lambda without captures and has to write to something at namespace scope.
// SetUp empties the list, and a test that counts calls over several draws has to empty it in
// between.
std::vector<ImmediateDrawCall> immediateDrawCalls;

// Fixture with one recording device for the whole suite and a fresh scene, draw state and effect
// for each test. Whatever a test leaves on the device is still there for the next, so the helpers
// compare against earlier values rather than against zero.
class ImmediateDraw : public SceneObjects {
protected:
    // The recording creator has to be in place before the device is created, because
    // devCreateOrResize is what asks it for one.
    static void SetUpTestSuite() {
        useRecordingCreator(&log);
        dev = std::make_unique<RenderDevice>();
        devCreateOrResize(*dev, 64, 64);
    }
    // The device goes first, while the creator that made it is still the current one.
    static void TearDownTestSuite() {
        dev.reset();
        useRealCreator();
    }
    // The base SetUp comes first because the effect at the end is compiled into its scene. The
    // hooks are saved before one is replaced, so TearDown can put back the whole set.
    void SetUp() override {
        SceneObjects::SetUp();
        // The device outlives the single test, so the target is set again here and not taken as
        // the last test left it.
        dev->currentTarget = TARGET_BACK_BUFFER;
        drawDeviceUse(dev.get());
        sceneScriptEffectHook = currentSceneScriptEffect;
        scriptEffectCompile = paletteCompile;
        immediateDrawState = ImmediateDrawState();
        immediateDrawCalls.clear();
        savedHooks = sceneRenderHooks;
        sceneRenderHooks.renderObjectOwnEffect = [](SceneContext* s, int32_t index, Vec3*, const Mat4* a, const Mat4*,
                                                    int32_t, int32_t, int32_t, int32_t, int32_t, SceneContext*) {
            immediateDrawCalls.push_back({index, *a, s->addedObjects[index]->onlyShadow, s->lightPassMode, s->envLightMode});
        };
        // This has to follow the change of scriptEffectCompile, or slot 3 would go to the compiler
        // that was set before. Slot 3 is the default of chooseEffect and the slot that effect()
        // reads.
        ASSERT_EQ(compileShaderString(scene.get(), 3, "x", 0), 1);
    }
    // Effects are freed and table slots cleared while the scene still exists, and the base
    // TearDown, which ends the scene, comes last.
    void TearDown() override {
        for (int32_t n = 0; n < 64; ++n) scriptEffectFree(scene.get(), n);
        // The fake buffers are the test's: out of the tables before the scene goes.
        for (EffectBuffer** slot : tableSlots) *slot = nullptr;
        // These two globals may point at fakes owned by the fixture's buffers list. They would
        // dangle in the next test once that list is destroyed.
        text3DBuffer = text3DEdgeBuffer = nullptr;
        sceneRenderHooks = savedHooks;
        scriptEffectCompile = devBufferCompileEffect;
        immediateDrawState = ImmediateDrawState();
        drawDeviceUse(nullptr);
        SceneObjects::TearDown();
    }
    // A buffer that only says how many vertices it draws, put into a table slot.
    EffectBuffer* fake(EffectBuffer** slot, int32_t vertices) {
        // The fixture owns the buffer and the table gets a bare pointer. Holding unique_ptr keeps
        // the address stable when the vector grows. With a null slot nothing is remembered for
        // TearDown, so a caller that stores the result in a table itself must also clear that
        // entry itself.
        buffers.push_back(std::make_unique<EffectBuffer>());
        EffectBuffer* b = buffers.back().get();
        b->vertexCount = vertices;
        b->indexCount = 3;
        if (slot != nullptr) {
            *slot = b;
            tableSlots.push_back(slot);
        }
        return b;
    }
    // Vertices the device drew during one call of the draw row, and the row's result.
    int32_t drawnBy(int32_t* result = nullptr) {
        // drawnVertices keeps counting over the life of the shared device, so the difference
        // around one call is what that call drew. Since the fakes in a test have different vertex
        // counts, the number also tells which buffer was used.
        const int32_t before = dev->drawnVertices;
        const int32_t r = callInt("int drawAddedDraw()");
        if (result) *result = r;
        return dev->drawnVertices - before;
    }
    // Reads matrix i of PALETTE from the constants the effect holds in memory, 16 floats for each
    // matrix: i = 1 starts 16 floats after the parameter's offset. The palette has four matrices,
    // so i must stay in 0 to 3.
    std::vector<float> palette(EffectBuffer* e, int32_t i) {
        EffectParam* p = devFxFindParam(e->compiledEffect, "PALETTE");
        const float* image = e->compiledEffect->vertexConstants + p->desc->offset + 16 * i;
        return {image, image + 16};
    }
    // Looks the slot up anew on each call, so it gives null once a script has freed the effect; a
    // pointer kept from before would dangle.
    EffectBuffer* effect() { return scriptEffectAt(scene.get(), 3); }
    void chooseEffect(int32_t n = 3) { immediateDrawState.effectIndex = n; }

    static inline D3D11CallLog log;
    static inline std::unique_ptr<RenderDevice> dev;
    std::vector<std::unique_ptr<EffectBuffer>> buffers;
    std::vector<EffectBuffer**> tableSlots;
    SceneRenderHooks savedHooks;
};

TEST_F(ImmediateDraw, RowsAreRegisteredAndNameFamiliesShareHandlers) {
    for (const BuiltinRowList& list : {immediateDrawBuiltinRows(), primitiveBuiltinRows()}) {
        for (int32_t i = 0; i < list.intCount; ++i) expectRowsRegistered(list.intRows[i].declaration);
        for (int32_t i = 0; i < list.floatCount; ++i) expectRowsRegistered(list.floatRows[i].declaration);
    }
    // Equal handler pointers mean that the names of the different families run one function, so a
    // change to the handler behind drawAddedDraw changes the tree, world and clone rows too.
    auto handler = [](const char* d) { return builtinRowOf(d)->intHandler; };
    for (const char* d : {"int drawTreeDraw()", "int drawWorldDraw()", "int drawCloneDraw()"})
        EXPECT_EQ(handler(d), handler("int drawAddedDraw()")) << d;
    for (const char* d : {"int drawTreeCalculateMatrix()", "int drawWorldCalculateMatrix()", "int drawCloneCalculateMatrix()"})
        EXPECT_EQ(handler(d), handler("int drawAddedCalculateMatrix()")) << d;
    EXPECT_EQ(handler("int drawWorldSetScaleV(vector v)"), handler("int drawAddedSetScaleV(vector v)"));
    EXPECT_EQ(handler("int drawTreeSetMatrix(matrix m)"), handler("int drawAddedSetMatrix(matrix m)"));
}

TEST_F(ImmediateDraw, SelectionSettersResetTheEffectAndTheModes) {
    addAdded(object("a"));
    addWorld(object("w"));
    mainScene.addedObjects[0] = object("main");
    mainScene.addedCount = 1;
    // mode is the one flag the row should leave at 1; null means that all seven flags must end at
    // 0. object is the expected objectIndex, negative for the text codes, and selector the
    // expected sceneSelector.
    struct Case {
        const char* row;
        int32_t arg, object, selector;
        uint8_t ImmediateDrawState::*mode;
    };
    for (const Case& c : {Case{"int drawAddedSetWO(int wo)", 0, 0, -1, nullptr},
                          {"int drawAddedSetDiffuseWO(int n)", 0, 0, -1, &ImmediateDrawState::diffuseMode},
                          {"int drawAddedSetWOEdges(int wo)", 0, 0, -1, &ImmediateDrawState::edgesMode},
                          {"int drawAddedSetWOEdgesSimple(int wo)", 0, 0, -1, &ImmediateDrawState::edgesSimpleMode},
                          {"int drawWorldSetWO(int wo)", 0, 0, -1, &ImmediateDrawState::worldMode},
                          {"int drawMainSceneAddedSetWO(int n)", 0, 0, -666, nullptr},
                          {"int drawAddedSet3DTextEdges(int full)", 1, -779, -1, nullptr},
                          {"int drawAddedSet3DTextEdges(int full)", 0, -778, -1, nullptr}}) {
        // The state is dirtied before each row: effect 5, selector 7 and three modes on. A setter
        // that only wrote its own fields would leave some of these behind and fail the checks
        // below.
        ImmediateDrawState& s = immediateDrawState;
        s = ImmediateDrawState();
        s.effectIndex = 5;
        s.cloneMode = s.treeMode = s.edgesMode = 1;
        s.sceneSelector = 7;
        EXPECT_EQ(callInt(c.row, Args().i(0, c.arg)), 0) << c.row;
        EXPECT_EQ(s.objectIndex, c.object) << c.row;
        EXPECT_EQ(s.sceneSelector, c.selector) << c.row;
        EXPECT_EQ(s.effectIndex, -1) << c.row;
        for (auto m : {&ImmediateDrawState::worldMode, &ImmediateDrawState::treeMode, &ImmediateDrawState::diffuseMode,
                       &ImmediateDrawState::edgesMode, &ImmediateDrawState::edgesSimpleMode,
                       &ImmediateDrawState::cloneMode, &ImmediateDrawState::cloneEdgesMode})
            EXPECT_EQ(s.*m, m == c.mode ? 1 : 0) << c.row;
    }
    EXPECT_EQ(callInt("int drawAddedSet3DText()"), 0);
    EXPECT_EQ(immediateDrawState.objectIndex, -777);
    // Objects that do not exist are refused, the state kept.
    immediateDrawState.objectIndex = 0;
    // Each of the three tables holds a single object at index 0, so 1 is the first index past the
    // end and -1 lies below the range.
    for (const char* row : {"int drawAddedSetWO(int wo)", "int drawWorldSetWO(int wo)", "int drawMainSceneAddedSetWO(int n)"})
        for (int32_t n : {-1, 1, 8192}) {
            EXPECT_EQ(callInt(row, Args().i(0, n)), -1) << row << " " << n;
            EXPECT_EQ(immediateDrawState.objectIndex, 0);
        }
    // This object was put into mainScene by hand, not into the fixture's scene, so it has to be
    // taken out by hand as well.
    sceneDropAdded(&mainScene, 0);
    mainScene.addedCount = 0;
}

TEST_F(ImmediateDraw, CalculateComposesScaleRotationTranslation) {
    // The rows of the Added, Tree, World and Clone families all work on one shared state: three of
    // them set the parts here and the fourth composes the matrix.
    callInt("int drawAddedSetScale(float x,float y,float z)", Args().f(0, 2).f(1, 3).f(2, 4));
    float rot[3] = {0, 90, 0};
    callInt("int drawTreeSetRotationV(vector v)", Args().vec(0, rot));
    callInt("int drawWorldSetPosition(float x,float y,float z)", Args().f(0, 10).f(1, 20).f(2, 30));
    EXPECT_EQ(immediateDrawState.matrix.m[0], 1.0f) << "setting the parts leaves the matrix";
    EXPECT_EQ(callInt("int drawCloneCalculateMatrix()"), 0);
    // The same steps in the same order as expected of the row: scale, then rotation, then
    // translation. The order matters, since a translation added last stays at (10, 20, 30) and is
    // neither scaled nor turned.
    Mat4 want;
    mat4Identity(want);
    mat4Scale(want, 2, 3, 4);
    mat4RotateEulerDeg(want, 0, 90, 0);
    mat4AddTranslation(want, 10, 20, 30);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(immediateDrawState.matrix.m[k], want.m[k]) << k;
    callInt("int drawAddedSetScale(float x,float y,float z)", Args().f(0, 9).f(1, 9).f(2, 9));
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(immediateDrawState.matrix.m[k], want.m[k]) << "scale after calculate";

    // A script matrix holds its translation in 3, 7 and 11.
    float m[16] = {1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1};
    // Rows and columns swap on the way in. The 5 at index 3 arrives at index 12, and the 0 at
    // index 12 arrives at index 3, which the last check confirms; a plain copy would leave the 5
    // at 3.
    EXPECT_EQ(callInt("int drawAddedSetMatrix(matrix m)", Args().vec(0, m)), 0);
    EXPECT_EQ(immediateDrawState.matrix.m[12], 5.0f);
    EXPECT_EQ(immediateDrawState.matrix.m[13], 6.0f);
    EXPECT_EQ(immediateDrawState.matrix.m[14], 7.0f);
    EXPECT_EQ(immediateDrawState.matrix.m[3], 0.0f);
}

TEST_F(ImmediateDraw, EachBranchDrawsItsBufferWithTheMatrixAndTheEffect) {
    // The one morph key, zeroed by the trailing parentheses, is what makes the draw pass the
    // buffer's interpolant on to the effect further down.
    MeshObject* keyed = object("keyed", {{0, 0, 0}});
    keyed->morphKeyCount = 1;
    keyed->morphKeys[0] = new MorphKeyEntry[1]();
    const int32_t a = addAdded(keyed);
    const int32_t w = addWorld(object("w"));
    // Each buffer gets a vertex count of its own, 11 to 17, so the drawn total names the table it
    // came from.
    fake(&scene->addedBuffers[a], 11)->interpolant = 0.75f;
    fake(&scene->addedDiffuseBuffers[a], 12);
    EffectBuffer* edges = fake(&scene->addedEdgeBuffers[a], 13);
    // Differs from the 3 indices that fake() gives. If an edge draw swapped the index count and
    // did not restore it, the check after the loop would find 5 in place of 3.
    edges->edgeCount = 5;
    fake(&scene->worldBuffers[w], 14);
    fake(&scene->worldShadowBuffers[w], 15);
    text3DBuffer = fake(nullptr, 16);
    text3DEdgeBuffer = fake(nullptr, 17);
    text3DEdgeBuffer->edgeCount = 2;

    // No effect chosen: nothing, 0.
    callInt("int drawAddedSetWO(int wo)", Args().i(0, a));
    int32_t result = 7;
    // The setter has just put effectIndex to -1, and drawing without an effect counts as nothing
    // to do: result 0. An index whose slot is empty is a failure instead and gives -1, as slot 9
    // shows below.
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, 0);

    // Set once for all the cases below. It reaches the device's world matrix each time, so the
    // selection setters must leave the state's matrix alone.
    immediateDrawState.matrix.m[12] = 42;
    // locked matters for the world object: 1 draws its main buffer with 14 vertices, 0 its shadow
    // buffer with 15. The remaining rows do not depend on it.
    struct Case {
        const char* row;
        int32_t arg;
        uint8_t locked;
        int32_t vertices;
    };
    for (const Case& c : {Case{"int drawAddedSetWO(int wo)", a, 1, 11}, {"int drawAddedSetDiffuseWO(int n)", a, 1, 12},
                          {"int drawAddedSetWOEdges(int wo)", a, 1, 13}, {"int drawAddedSetWOEdgesSimple(int wo)", a, 1, 13},
                          {"int drawWorldSetWO(int wo)", w, 1, 14}, {"int drawWorldSetWO(int wo)", w, 0, 15},
                          {"int drawAddedSet3DText()", 0, 1, 16}, {"int drawAddedSet3DTextEdges(int full)", 0, 1, 17},
                          {"int drawAddedSet3DTextEdges(int full)", 1, 1, 17}}) {
        scene->worldObjectLocked[w] = c.locked;
        callInt(c.row, Args().i(0, c.arg));
        // Has to come after the row, because each selection setter resets effectIndex to -1 and
        // the draw would then do nothing.
        chooseEffect();
        dev->drawEffect = nullptr;
        // Clears the 42 left by the previous case, so the check after the draw cannot pass on an
        // old value.
        dev->world.m[12] = 0;
        EXPECT_EQ(drawnBy(&result), c.vertices) << c.row << " " << c.arg;
        EXPECT_EQ(result, 0);
        EXPECT_EQ(dev->world.m[12], 42.0f) << "the state's matrix is the world";
        EXPECT_EQ(dev->drawEffect, nullptr) << "the effect is unbound after the draw";
        EXPECT_EQ(dev->drawHookTable, nullptr);
    }
    EXPECT_EQ(edges->indexCount, 3) << "the whole-edges count is put back";
    EXPECT_EQ(text3DEdgeBuffer->indexCount, 3);
    EXPECT_FLOAT_EQ(callFloat("float drawAddedGetInterpolant()"), 0.0f) << "3D text codes are negative";

    // An object with morph keys hands its buffer's interpolant to the effect.
    callInt("int drawAddedSetWO(int wo)", Args().i(0, a));
    chooseEffect();
    EXPECT_FLOAT_EQ(callFloat("float drawAddedGetInterpolant()"), 0.75f);
    // Drawn for its side effect alone: the draw writes 0.75 into the effect's constants, which are
    // read back through the parameter's offset.
    drawnBy();
    EffectParam* p = devFxFindParam(effect()->compiledEffect, "Interpolant");
    EXPECT_FLOAT_EQ(effect()->compiledEffect->vertexConstants[p->desc->offset], 0.75f);

    // An effect slot emptied since, and an object removed since, draw nothing.
    immediateDrawState.effectIndex = 9;
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, -1);
    chooseEffect();
    // The object is deleted and its slot nulled while objectIndex still names it. The effect was
    // chosen again just before, so the missing object alone accounts for the -1.
    meshDelete(scene->addedObjects[a]);
    scene->addedObjects[a] = nullptr;
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, -1);

    // Tree mode draws only a tree whose state word is 1.
    TreePtr tree = makeTree({-1});
    // The bare pointer is taken before release() hands the tree to the scene, and is used below to
    // switch the tree off and on.
    BoneTree* t = tree.get();
    scene->worldBoneTrees[w] = tree.release();
    immediateDrawState = ImmediateDrawState();
    immediateDrawState.objectIndex = w;
    immediateDrawState.treeMode = 1;
    chooseEffect();
    fake(&scene->worldEdgeBuffers[w], 1);
    t->enabled = 0;
    EXPECT_EQ(drawnBy(), 0);
    t->enabled = 1;
    // The loop's last case left the lock at 1, so the main buffer with 14 vertices is drawn and
    // not the shadow buffer with 15. The edge buffer's single vertex does not appear in the total
    // either.
    EXPECT_EQ(drawnBy(), 14);
}

// The callback runs before each draw, and the effect is looked up after it: a callback that frees
// the effect leaves nothing to draw with.
// The voxel shape (-666) and the metaball shape (-999) draw the buffers their families give; with
// no family registered, or none built yet, nothing is drawn.
TEST_F(ImmediateDraw, ShapeCodesDrawTheirFamiliesBuffers) {
    // The getters in the table are plain function pointers, so their lambdas cannot capture;
    // static variables are what they can still reach.
    static EffectBuffer* voxel = nullptr;
    static EffectBuffer* metaball = nullptr;
    voxel = fake(nullptr, 21);
    metaball = fake(nullptr, 22);
    // The getters are globals shared with other tests, so the current ones are kept and put back
    // at the end.
    const auto keptVoxel = immediateVoxelShapeBuffer;
    const auto keptMetaball = immediateMetaballBuffer;
    struct Case {
        int32_t shape;
        EffectBuffer* (*getter)();
        bool isVoxel;
        int32_t vertices;
    };
    const Case cases[] = {
        {-666, nullptr, true, 0},
        {-999, nullptr, false, 0},
        {-666, [] { return voxel; }, true, 21},
        {-999, [] { return metaball; }, false, 22},
        {-666, [] { return static_cast<EffectBuffer*>(nullptr); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shape);
        // Only the getter under test is set and the other is null, so a shape code that asked the
        // wrong family would draw 0 vertices and not 21 or 22.
        immediateVoxelShapeBuffer = c.isVoxel ? c.getter : nullptr;
        immediateMetaballBuffer = c.isVoxel ? nullptr : c.getter;
        immediateDrawSelectShape(c.shape, -1);
        chooseEffect();
        int32_t result = 7;
        EXPECT_EQ(drawnBy(&result), c.vertices);
        // The result stays 0 even where no buffer exists. A shape that is not built yet is not an
        // error, unlike an added object that is gone.
        EXPECT_EQ(result, 0);
    }
    immediateVoxelShapeBuffer = keptVoxel;
    immediateMetaballBuffer = keptMetaball;
}

TEST_F(ImmediateDraw, TheCallbackRunsBeforeTheEffectIsTaken) {
    const int32_t a = addAdded(object("a"));
    fake(&scene->addedBuffers[a], 5);
    // The callback counts its runs and, once dropEffect is 1, frees shader 3, the very slot
    // chooseEffect selects. Both globals are reached from the test by name.
    mainProgramText = "int runs;\nint dropEffect;\nvoid cb()\n{\nruns = runs + 1;\nif (dropEffect == 1)\n{\nfreeShader(3);\n}\n}\n"
                      "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    CompiledFunction* cb = nullptr;
    // Entries of the function index can be null, hence the check before the name is read.
    for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
        if (CompiledFunction* f = mainProgram->functionIndex[i]; f && std::strcmp(f->name, "cb") == 0) cb = f;
    ASSERT_NE(cb, nullptr);
    // Returns a reference so that the test can set a global as well as read it. An unknown name
    // gives a dummy: it reads 0 at first, which the count of runs below would reveal, and a write
    // to it never reaches the script.
    auto global = [](const char* name) -> int32_t& {
        for (int32_t i = 0; i < mainProgram->globalCount; ++i)
            if (mainProgram->globals[i].name && std::strcmp(mainProgram->globals[i].name, name) == 0)
                return mainProgram->globals[i].intValue;
        static int32_t none = 0;
        return none;
    };
    callInt("int drawAddedSetWO(int wo)", Args().i(0, a));
    chooseEffect();
    immediateDrawState.effectCallback = cb;
    EXPECT_EQ(drawnBy(), 5);
    EXPECT_EQ(drawnBy(), 5);
    EXPECT_EQ(global("runs"), 2);
    global("dropEffect") = 1;
    int32_t result = 0;
    // The callback frees the effect before it is looked up, so the draw finds an empty slot: no
    // vertices and -1, although the callback itself did run a third time.
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(global("runs"), 3);
    EXPECT_EQ(effect(), nullptr);
    // The state still holds a pointer to cb, a function of the program about to be dropped, so it
    // is cleared first.
    immediateDrawState = ImmediateDrawState();
    dropMainProgram();
    mainProgramText.clear();
}

// Clone modes: a kind-0 clone poses its source's tree and hands PALETTE[i] = bone i x the matrix; kinds
// 1 and 3 write their keys into the source's buffer; a secondary scene chosen by number.
TEST_F(ImmediateDraw, CloneModesPoseOrKeyTheirSource) {
    TreePtr tree = makeTree({-1, 0}, {{0, 0, 0}, {1, 0, 0}});
    // Bone 1 rises by 8 at key 1. Clone slot 0 blends from key 0 to key 1 at t = 0.5, so the pose
    // must put the bone's offset at y = 0 + 0.5 x 8 = 4.
    tree->ownedBones[1]->keyOffsets[1] = {0, 8, 0};
    BoneTree* t = tree.get();
    const int32_t w = addWorld(object("boned", {{1, 0, 0}}));
    scene->worldBoneTrees[w] = tree.release();
    MeshObject* keyedAdded = object("ka", {{0, 0, 0}});
    const int32_t a = addAdded(keyedAdded);
    fake(&scene->worldBuffers[w], 21);
    fake(&scene->worldEdgeBuffers[w], 22);
    EffectBuffer* addedMain = fake(&scene->addedBuffers[a], 23);
    fake(&scene->addedEdgeBuffers[a], 24);
    // sourceKind decides which table source points into: kind 0 here names a world object, kind 3
    // in the next slot an added object. The same index could mean either.
    CloneSlot& c0 = scene->cloneSlots[0];
    c0.source = int16_t(w);
    c0.sourceKind = 0;
    c0.keyA = 0;
    c0.keyB = 1;
    c0.t = 0.5f;
    CloneSlot& c1 = scene->cloneSlots[1];
    c1.source = int16_t(a);
    c1.sourceKind = 3;
    c1.keyA = 2;
    c1.keyB = 5;
    c1.t = 0.25f;

    ImmediateDrawState& st = immediateDrawState;
    // The modes are set directly and not through a selection row, so the chosen effect stays valid
    // through all the draws that follow.
    st.cloneMode = 1;
    st.objectIndex = 0;
    chooseEffect();
    mat4Identity(st.matrix);
    mat4AddTranslation(st.matrix, 100, 0, 0);
    EXPECT_EQ(drawnBy(), 21);
    EXPECT_FLOAT_EQ(t->ownedBones[1]->offset.y, 4.0f) << "posed at the clone's blend";
    for (int32_t i = 0; i < 2; ++i) {
        Mat4 want;
        // The bone's matrix comes first and the state's second, so the pose is applied in the
        // object's own space and the move by 100 in x afterwards. Only the pose contributes to y,
        // which is why element 13 of bone 1 is exactly 4.
        mat4Multiply(want, t->matrices[i], st.matrix);
        const std::vector<float> got = palette(effect(), i);
        for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(got[size_t(k)], want.m[k]) << i << " " << k;
    }
    EXPECT_FLOAT_EQ(palette(effect(), 1)[13], 4.0f) << "bone 1 moved by the pose";

    st.objectIndex = 1;
    EXPECT_EQ(drawnBy(), 23);
    EXPECT_EQ(addedMain->keyFrom, 2);
    EXPECT_EQ(addedMain->keyTo, 5);
    EXPECT_FLOAT_EQ(addedMain->interpolant, 0.25f);
    // Switching from the clone mode to its edges mode keeps the same clone slots and takes the
    // edge buffers instead: 24 for the added source, 22 for the world one.
    st.cloneMode = 0;
    st.cloneEdgesMode = 1;
    EXPECT_EQ(drawnBy(), 24);
    st.objectIndex = 0;
    EXPECT_EQ(drawnBy(), 22);
    int32_t result = 0;
    st.objectIndex = 2;  // an empty clone slot
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, -1);

    // A secondary scene: empty slot -1; an occupied one draws its own clone with its own effect 1024 + n.
    st.sceneSelector = 321;
    EXPECT_EQ(drawnBy(&result), 0);
    EXPECT_EQ(result, -1);
    ScenePtr other = makeScene();
    SecondaryScene* r = secondarySceneInit(new SecondaryScene);
    // A borrowed pointer: the local variable other keeps ownership of this scene, which the
    // cleanup at the end has to respect.
    r->scene = other.get();
    secondarySceneTable[321] = r;
    ASSERT_EQ(compileShaderString(other.get(), 2, "y", 0), 1);
    other->addedObjects[0] = object("o");
    other->addedCount = 1;
    // Made with a null slot because this table belongs to the second scene, so TearDown will not
    // clear it and the test does so below.
    other->addedBuffers[0] = fake(nullptr, 31);
    other->cloneSlots[4].source = 0;
    other->cloneSlots[4].sourceKind = 2;
    st.cloneEdgesMode = 0;
    st.cloneMode = 1;
    st.objectIndex = 4;
    // Indices from 1024 on address the effects of the selected secondary scene: 1024 + 2 is its
    // slot 2, filled above. 1024 + 5 leads to a slot of that scene which was never filled, and
    // nothing is drawn.
    st.effectIndex = 1024 + 2;
    EXPECT_EQ(drawnBy(&result), 31);
    EXPECT_EQ(result, 0);
    st.effectIndex = 1024 + 5;
    EXPECT_EQ(drawnBy(&result), 0) << "an empty effect slot of that scene";
    scriptEffectFree(other.get(), 2);
    // The buffer belongs to the fixture, so the second scene must let go of it before it is
    // destroyed.
    other->addedBuffers[0] = nullptr;
    secondarySceneTable[321] = nullptr;
    // Cut before the destroy call, so that the scene, still owned by other, is not reached through
    // r as well and ended twice.
    r->scene = nullptr;
    secondarySceneDestroy(r, 1);
    other.reset();
}

TEST_F(ImmediateDraw, DrawAddedGoesThroughTheSceneDrawWholeAndPutsBack) {
    MeshObject* o = object("o", {{0, 0, 0}});
    o->onlyShadow = 1;
    o->envMapped = 1;
    o->position = {1, 2, 3};
    const int32_t n = addAdded(o);
    scene->baseTranslation = {10, 0, 0};
    // With envMapped set, light 1 must give the environment mode 1 and light 3 the mode 2. The
    // hook sees these values during the draw; afterwards both scene fields are back at -1 and 0.
    for (auto [light, env] : {std::pair{1, 1}, {3, 2}}) {
        immediateDrawCalls.clear();
        EXPECT_EQ(callInt("int drawAdded(int n,int nlight)", Args().i(0, n).i(1, light)), 0);
        ASSERT_EQ(immediateDrawCalls.size(), 1u);
        EXPECT_EQ(immediateDrawCalls[0].index, n);
        EXPECT_EQ(immediateDrawCalls[0].onlyShadow, 0) << "drawn whole";
        EXPECT_EQ(immediateDrawCalls[0].lightPassMode, light);
        EXPECT_EQ(immediateDrawCalls[0].envLightMode, env);
        // The base translation's 10 and the position's 1 add up to 11 in x; in z the base adds
        // nothing and 3 remains.
        EXPECT_FLOAT_EQ(immediateDrawCalls[0].world.m[12], 11.0f) << "placed within the scene's placement";
        EXPECT_FLOAT_EQ(immediateDrawCalls[0].world.m[14], 3.0f);
        EXPECT_EQ(o->onlyShadow, 1) << "the mark kept";
        EXPECT_EQ(scene->lightPassMode, -1);
        EXPECT_EQ(scene->envLightMode, 0);
    }
    // An explicit matrix stays as it is.
    o->transformMode = 512;
    // In this mode the object's own matrix is used as given. Identity must reach the hook with 0
    // in x, although the position and the base translation would add up to 11.
    mat4Identity(o->worldMatrix);
    immediateDrawCalls.clear();
    callInt("int drawAdded(int n,int nlight)", Args().i(0, n).i(1, 1));
    EXPECT_EQ(immediateDrawCalls[0].world.m[12], 0.0f);
    EXPECT_EQ(callInt("int drawAddedExt(int n,int nlight)", Args().i(0, n).i(1, 2)), 0);
    EXPECT_EQ(o->onlyShadow, 1);
    EXPECT_EQ(callInt("int drawAdded(int n,int nlight)", Args().i(0, 5).i(1, 1)), -1);
}

TEST_F(ImmediateDraw, InterpolatedKeysOnTheCpuAndTheGpu) {
    MeshObject* o = object("o", {{0, 0, 0}, {0, 0, 0}});
    o->morphKeyCount = 2;
    for (int k = 0; k < 2; ++k) o->morphKeys[k] = new MorphKeyEntry[2]();
    // Vertex 0 goes from the origin to (4, 8, 0), so at t = 0.25 it stands at (1, 2, 0). Its
    // normal blends to (0.75, 0.25, 0), which is shorter than 1 and has to be divided by its
    // length. Vertex 1 has equal keys and does not move.
    o->morphKeys[0][0] = {{0, 0, 0}, {1, 0, 0}};
    o->morphKeys[1][0] = {{4, 8, 0}, {0, 1, 0}};
    o->morphKeys[0][1] = {{2, 2, 2}, {0, 0, 1}};
    o->morphKeys[1][1] = {{2, 2, 2}, {0, 0, 1}};
    // The grey is computed from the world normals, which are set by hand here and do not follow
    // from the keys' normals.
    o->vertices[0].worldNormal = {0, 1, 0};
    o->vertices[1].worldNormal = {1, 0, 1};
    const int32_t n = addAdded(o);
    callInt("int drawAddedSetWO(int wo)", Args().i(0, n));
    const char* row = "int drawAddedInterpolateKeys(int key1,int key2,float t)";
    EXPECT_EQ(callInt(row, Args().i(0, 0).i(1, 1).f(2, 0.25f)), 0);
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(o->vertices[0].position.y, 2.0f);
    const float len = std::sqrt(0.75f * 0.75f + 0.25f * 0.25f);
    EXPECT_FLOAT_EQ(o->vertices[0].normal.x, 0.75f / len) << "normalised";
    EXPECT_FLOAT_EQ(o->vertices[0].normal.y, 0.25f / len);
    EXPECT_FLOAT_EQ(o->vertices[0].colour.x, 0.3f) << "grey 0.3 y, raised to the floor";
    EXPECT_FLOAT_EQ(o->vertices[1].colour.y, 1.0f) << "1 + 0.5, cut to 1";
    EXPECT_FLOAT_EQ(o->vertices[1].colour.w, 1.0f);
    // The grey is x + 0.3 y + 0.5 z of the world normal, here 0.2 + 0.15 + 0.1 = 0.45. That lies
    // between the floor and 1, so neither limit hides the weights.
    o->vertices[1].worldNormal = {0.2f, 0.5f, 0.2f};
    callInt(row, Args().i(0, 1).i(1, 1).f(2, 0));
    EXPECT_FLOAT_EQ(o->vertices[1].colour.z, 0.45f);
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, 4.0f);
    // The object has keys 0 and 1. The pairs test one index below that range and one just past it,
    // once as the first key and once as the second.
    for (auto [k1, k2] : {std::pair{-1, 0}, {0, 2}})
        EXPECT_EQ(callInt(row, Args().i(0, k1).i(1, k2).f(2, 0.5f)), -1);

    // With the scene's buffers the keys go to the main and edge buffers.
    scene->buffersActive = 1;
    EffectBuffer* main = fake(&scene->addedBuffers[n], 2);
    EffectBuffer* edges = fake(&scene->addedEdgeBuffers[n], 2);
    EXPECT_EQ(callInt(row, Args().i(0, 1).i(1, 0).f(2, 0.6f)), 0);
    for (EffectBuffer* b : {main, edges}) {
        EXPECT_EQ(b->keyFrom, 1);
        EXPECT_EQ(b->keyTo, 0);
        EXPECT_FLOAT_EQ(b->interpolant, 0.6f);
    }
    // Blending on the CPU from key 1 to key 0 at 0.6 would have given 4 - 0.6 x 4 = 1.6. The 4 is
    // still the result of the call before the buffers were switched on.
    EXPECT_FLOAT_EQ(o->vertices[0].position.x, 4.0f) << "the mesh stays";
    scene->buffersActive = 0;
}

TEST_F(ImmediateDraw, QueriesAndStates) {
    MeshObject* glass = object("g");
    // The two objects share bit 4, so that bit alone does not make glass; the one that also has
    // bit 8 answers 1.
    glass->flags = 4 | 8;
    MeshObject* plain = object("p");
    plain->flags = 5;
    plain->morphKeyCount = 1;
    plain->morphKeys[0] = new MorphKeyEntry[1]();
    const int32_t g = addAdded(glass), p = addAdded(plain);
    addWorld(object("w"));
    EXPECT_EQ(callInt("int drawAddedIsGlass(int wo)", Args().i(0, g)), 1);
    EXPECT_EQ(callInt("int drawAddedIsGlass(int wo)", Args().i(0, p)), 0);
    EXPECT_EQ(callInt("int drawAddedIsGlass(int wo)", Args().i(0, 9)), -1);
    EXPECT_EQ(callInt("int drawAddedIsMorph(int wo)", Args().i(0, p)), 1);
    EXPECT_EQ(callInt("int drawAddedIsMorph(int wo)", Args().i(0, g)), 0);
    EXPECT_EQ(callInt("int drawWorldIsMorph(int wo)", Args().i(0, 0)), 0);
    EXPECT_EQ(callInt("int drawWorldIsMorph(int wo)", Args().i(0, -1)), -1);
    immediateDrawState.treeMode = 1;
    immediateDrawState.objectIndex = p;
    EXPECT_EQ(callFloat("float drawAddedGetInterpolant()"), 0.0f);
    watchStates(true);
    // The states are compared as one string, so their order counts as well as their values.
    EXPECT_EQ(callInt("int both()"), 0);
    EXPECT_EQ(takeStates(), "9,21 12,29 11,4");
    watchStates(false);
}

// The 3D text rows with the real outline font on the recording device.
class Text3DRows : public ImmediateDraw {
protected:
    // The base comes first. It selects the recording device that the font is then given, and it
    // compiles the effect used to draw the text.
    void SetUp() override {
        ImmediateDraw::SetUp();
        font3dInitFont(text3DFont);
        font3dResetFont(text3DFont);
        text3DFont.device = dev.get();
        ASSERT_TRUE(font3dOpenFace(text3DFont, platformFontPath("DejaVuSans.ttf").c_str()));
    }
    void TearDown() override {
        // Has to run before the base TearDown, which nulls the pointer and would lose the buffer.
        // The edge buffer is not deleted here because it is the font's own and goes with
        // font3dFreeFont.
        devBufferDelete(text3DBuffer);
        font3dFreeFont(text3DFont);
        font3dOpenFace(text3DFont, nullptr);
        devBufferDelete(text3DFont.textEffect);
        devBufferDelete(text3DFont.trailEffect);
        // The font is a global that the next test initialises again, so no pointer to a deleted
        // effect or to the suite's device may stay in it.
        text3DFont.textEffect = text3DFont.trailEffect = nullptr;
        text3DFont.device = nullptr;
        ImmediateDraw::TearDown();
    }
    // gen3DText or gen3DTextToAdded with texture 5, second texture 6, the border given, front 20,
    // border length 100 (half thickness 0.1), strength 800, details 2.
    int32_t text(const char* row, std::string str, int32_t border, float scale) {
        // The row reads a C string, and the size passed on includes this terminator.
        str.push_back('\0');
        return callInt(row, Args().text(0, str.data(), int32_t(str.size())).i(1, 5).i(2, 6).i(3, border).i(4, 20)
                                .i(5, 100).i(6, 800).i(7, 2).f(8, scale));
    }
    static constexpr const char* GEN =
        "int gen3DText(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,float scale)";
    static constexpr const char* GEN_ADDED =
        "int gen3DTextToAdded(char * _str,int nt,int env,int border,int frontlen,int bonderlen,int strength,int details,"
        "float scale)";
};

TEST_F(Text3DRows, TextBufferForTheImmediateDraws) {
    EXPECT_EQ(text(GEN, "AB", 0, 2), 0);
    ASSERT_NE(text3DBuffer, nullptr);
    ASSERT_NE(text3DFont.textMesh, nullptr);
    EXPECT_EQ(text3DBuffer->indexCount, 3 * text3DFont.textMesh->faceCount);
    EXPECT_EQ(text3DEdgeBuffer, text3DFont.trailBuffer) << "the font's edge buffer of the text just built";
    EXPECT_NE(text3DEdgeBuffer, nullptr);
    EXPECT_EQ(text3DFont.slotTextures[0], 5);
    // The row's integers are thousandths: front 20 becomes 0.02, border length 100 becomes 0.1 and
    // strength 800 becomes 0.8.
    EXPECT_FLOAT_EQ(text3DFont.bevelWidth, 0.02f);
    EXPECT_FLOAT_EQ(text3DFont.depth, 0.1f);
    EXPECT_FLOAT_EQ(text3DFont.bevelRatio, 0.8f);
    EXPECT_EQ(text3DFont.bevelled, 0);
    MeshObject* cachedA = text3DFont.glyphMeshes['A'];
    ASSERT_NE(cachedA, nullptr);

    // A second text replaces the buffer (the sanitizer run sees the first one go); glyphs stay.
    EXPECT_EQ(text(GEN, "A", 1, 1), 0);
    ASSERT_NE(text3DBuffer, nullptr);
    EXPECT_EQ(text3DBuffer->indexCount, 3 * text3DFont.textMesh->faceCount);
    EXPECT_EQ(text3DFont.glyphMeshes['A'], cachedA) << "cached glyphs are kept";
    EXPECT_EQ(text3DFont.bevelled, 1) << "border 1 turns the bevel on";
    callInt("int drawAddedSet3DText()");
    chooseEffect();
    EXPECT_EQ(drawnBy(), text3DBuffer->vertexCount);

    // A text without faces leaves no buffer, and the draw of -777 then draws nothing.
    EXPECT_EQ(text(GEN, " ", 0, 1), 0);
    EXPECT_EQ(text3DBuffer, nullptr);
    callInt("int drawAddedSet3DText()");
    chooseEffect();
    EXPECT_EQ(drawnBy(), 0);
}

TEST_F(Text3DRows, TextAsANewAddedObject) {
    EXPECT_EQ(text(GEN, "AB", 0, 1), 0);
    ASSERT_NE(text3DEdgeBuffer, nullptr);
    // Marked rather than compared by address: a glyph built again may land where the old one was.
    ASSERT_NE(text3DFont.glyphMeshes['A'], nullptr);
    // A mark on the cached glyph. If it is gone after the next call, the glyph was made anew, even
    // if the allocator returned the same address.
    std::strcpy(text3DFont.glyphMeshes['A']->name, "kept glyph");
    const int32_t n = text(GEN_ADDED, "AB", 0, 2);
    ASSERT_EQ(n, 0);
    EXPECT_EQ(text3DEdgeBuffer, nullptr) << "the font's buffers went with its glyphs";
    ASSERT_NE(text3DFont.glyphMeshes['A'], nullptr);
    EXPECT_STRNE(text3DFont.glyphMeshes['A']->name, "kept glyph") << "every glyph built again";
    const MeshObject* o = scene->addedObjects[n];
    ASSERT_NE(o, nullptr);
    ASSERT_GT(o->faceCount, 0);
    EXPECT_EQ(o->faceCount, text3DFont.textMesh->faceCount);
    for (int32_t f = 0; f < o->faceCount; ++f) {
        ASSERT_EQ(o->faces[f].texture, 5);
        ASSERT_EQ(o->faces[f].texture2, 6);
        ASSERT_EQ(o->faces[f].tag, 0);
    }
    // Centred on its bounds and scaled by 2: the thickness 2 x 0.1 on each side.
    Vec3 lo, hi, fontLo, fontHi;
    meshGetBounds(o, lo, hi);
    meshGetBounds(text3DFont.textMesh, fontLo, fontHi);
    EXPECT_NEAR(lo.x + hi.x, 0, 1e-4);
    EXPECT_NEAR(lo.z + hi.z, 0, 1e-4);
    // The depth of 0.1 to each side makes 0.2, and the scale of 2 makes 0.4. The thickness lies
    // along y, so the text itself lies in the x-z plane.
    EXPECT_NEAR(hi.y - lo.y, 0.4f, 1e-4);
    EXPECT_NEAR(hi.x - lo.x, 2 * (fontHi.x - fontLo.x), 1e-4);
    EXPECT_EQ(o->sceneWord1, 1);
    EXPECT_EQ(o->renderFlags1, 10);
    EXPECT_EQ(o->changed, 1) << "built by the next frame pass while the scene has no buffers";
    EXPECT_EQ(scene->objectFlagsA[n], 1);
    EXPECT_EQ(scene->addedAnimMode[n], 0);
    EXPECT_EQ(scene->addedObjectFlag[n], 5);
    EXPECT_EQ(scene->addedCount, 1);

    // Refused: a text without faces, a missing text, a full table.
    EXPECT_EQ(text(GEN_ADDED, "  ", 0, 1), -1);
    EXPECT_EQ(callInt(GEN_ADDED, Args().i(1, 5).f(8, 1)), -1);
    EXPECT_EQ(scene->addedCount, 1);
    // Only the count is raised, the slots stay empty. It goes back to 1 right after the call, so
    // that the count again matches the one object there is.
    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(text(GEN_ADDED, "AB", 0, 1), -1);
    scene->addedCount = 1;
}

using Primitives = SceneObjects;

int32_t newRow(const char* row, const BuiltinArgs& args) { return callInt(row, args); }

TEST_F(Primitives, BuildersTurnedInsideOutAndDuplicates) {
    // The sizes are full edge lengths around the origin: 2, 4 and 6 must give bounds of 1, 2 and 3
    // to each side.
    const int32_t cube = newRow("int newCube(float x,float y,float z)", Args().f(0, 2).f(1, 4).f(2, 6));
    ASSERT_EQ(cube, 0);
    MeshObject* o = scene->addedObjects[cube];
    EXPECT_STREQ(o->name, "OBJ");
    EXPECT_EQ(o->changed, 1);
    Vec3 mini, maxi;
    meshGetBounds(o, mini, maxi);
    EXPECT_FLOAT_EQ(mini.x, -1);
    EXPECT_FLOAT_EQ(maxi.y, 2);
    EXPECT_FLOAT_EQ(maxi.z, 3);
    // The same cube straight from the mesh layer, for comparison: the row turns its result inside
    // out, so its normals must be the exact opposite. This one never enters the scene, so the test
    // deletes it.
    MeshObject* plainCube = meshObjectInit(new MeshObject);
    meshBuildCube(plainCube, 2, 4, 6);
    EXPECT_FLOAT_EQ(o->faces[0].normal.x, -plainCube->faces[0].normal.x);
    EXPECT_FLOAT_EQ(o->faces[0].normal.y, -plainCube->faces[0].normal.y);
    EXPECT_FLOAT_EQ(o->faces[0].normal.z, -plainCube->faces[0].normal.z);
    meshDelete(plainCube);

    // One division gives a single cell of 4 vertices and 2 triangles. The grid lies in the x-z
    // plane, 5 units to each side of the origin.
    const int32_t grid = newRow("int newGrid(float x,float y,int def)", Args().f(0, 10).f(1, 10).i(2, 1));
    EXPECT_EQ(scene->addedObjects[grid]->vertexCount, 4);
    EXPECT_EQ(scene->addedObjects[grid]->faceCount, 2);
    meshGetBounds(scene->addedObjects[grid], mini, maxi);
    EXPECT_FLOAT_EQ(mini.x, -5);
    EXPECT_FLOAT_EQ(maxi.z, 5);
    const int32_t torus = newRow("int newTore(float r1,float r2,int def)", Args().f(0, 4).f(1, 1).i(2, 8));
    EXPECT_EQ(scene->addedObjects[torus]->vertexCount, 96);
    // Two triangles for each of the 96 vertices: the surface closes on itself in both directions
    // and has no border.
    EXPECT_EQ(scene->addedObjects[torus]->faceCount, 192);
    const int32_t sphere = newRow("int newSphere(float r,int def)", Args().f(0, 1).i(1, 6));
    EXPECT_GT(scene->addedObjects[sphere]->faceCount, 0);
    // Remembered to show that a refused shape takes no slot in the table.
    const int32_t count = scene->addedCount;
    EXPECT_EQ(newRow("int newTore(float r1,float r2,int def)", Args().f(0, 4).f(1, 1).i(2, 0)), -1) << "a refused count";
    EXPECT_EQ(scene->addedCount, count);

    MeshObject* keyed = object("keyed", {{1, 0, 0}});
    keyed->morphKeyCount = 1;
    keyed->morphKeys[0] = new MorphKeyEntry[1]();
    keyed->morphKeys[0][0].position = {9, 9, 9};
    const int32_t k = addAdded(keyed);
    const int32_t copy = newRow("int newDuplicate(int add)", Args().i(0, k));
    ASSERT_GT(copy, k);
    MeshObject* c = scene->addedObjects[copy];
    EXPECT_NE(c, keyed);
    EXPECT_EQ(c->morphKeyCount, 1);
    // The copy needs key arrays of its own. With a shared array, deleting one object would leave
    // the other with a dangling pointer.
    EXPECT_NE(c->morphKeys[0], keyed->morphKeys[0]);
    EXPECT_EQ(c->morphKeys[0][0].position.x, 9.0f);
    EXPECT_EQ(newRow("int newDuplicate(int add)", Args().i(0, 999)), -1);

    scene->addedCount = SCENE_OBJECTS;
    EXPECT_EQ(newRow("int newCube(float x,float y,float z)", Args().f(0, 1).f(1, 1).f(2, 1)), -1) << "a full table";
    EXPECT_EQ(newRow("int newDuplicate(int add)", Args().i(0, k)), -1);
    // Back to one past the last object that really exists, since the full count was only
    // pretended.
    scene->addedCount = copy + 1;
}

}  // namespace

namespace {

using BoneScriptMatrices = SceneObjects;

// Needs a compiled main program. Gives null when no function has that name, and skips null entries
// of the index.
CompiledFunction* programFunction(const char* name) {
    for (int32_t i = 0; i < mainProgram->functionIndexCount; ++i)
        if (CompiledFunction* f = mainProgram->functionIndex[i]; f && std::strcmp(f->name, name) == 0) return f;
    return nullptr;
}

// Each bone's script matrix moves it by (10 Num, Iter, 0): with pivots and offsets the translations
// add up along the chain 0 -> 1 -> 2 under a parent at (100, 0, 0).
TEST_F(BoneScriptMatrices, EachBoneFromTheRootWithItsDepthAndIndex) {
    // bones takes the matrix as its third parameter and moves it; plain has no such parameter and
    // must be refused. Had plain run, its 100 would show in calls.
    mainProgramText =
        "int calls;\nvoid bones(int Iter,int Num,matrix Mat)\n{\ncalls = calls + 1;\n"
        "matrixTranslate(Mat,Num * 10.0,Iter * 1.0,0.0);\n}\nvoid plain(int Iter,int Num)\n{\ncalls = calls + 100;\n}\n"
        "void OPEN()\n{\n}\nvoid LOOP()\n{\n}\nvoid CLOSE()\n{\n}\n";
    ASSERT_TRUE(compileMainProgram(1)) << (mainProgramErrors.empty() ? "" : mainProgramErrors[0]);
    TreePtr tree = makeTree({-1, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}});
    bone(tree, 1)->offset = {0, 0, 2};
    // A child list that leads back to the root is not walked again.
    bone(tree, 2)->children[bone(tree, 2)->childCount++] = bone(tree, 0);
    Mat4 parent;
    mat4Identity(parent);
    mat4AddTranslation(parent, 100, 0, 0);
    EXPECT_EQ(boneTreeMatricesFromScript(programFunction("plain"), tree.get(), parent), -1);
    EXPECT_EQ(boneTreeMatricesFromScript(programFunction("bones"), tree.get(), parent), 0);
    int32_t calls = -1;
    for (int32_t i = 0; i < mainProgram->globalCount; ++i)
        if (mainProgram->globals[i].name && std::strcmp(mainProgram->globals[i].name, "calls") == 0) calls = mainProgram->globals[i].intValue;
    // One call for each of the three bones. A fourth would mean that the walk followed the link
    // back to the root, and 103 that plain had run too.
    EXPECT_EQ(calls, 3);
    // Bone 0 adds nothing to the parent's 100. Bone 1 has index 1 and depth 1: (10, 1, 0) plus its
    // offset (0, 0, 2) gives (110, 1, 2). Bone 2 adds (20, 2, 0) to that: (130, 3, 2). The pivot
    // of bone 1 leaves no trace, as a pivot does not alter a pure move.
    const Vec3 want[3] = {{100, 0, 0}, {110, 1, 2}, {130, 3, 2}};
    for (int32_t i = 0; i < 3; ++i) {
        Vec3 t;
        mat4GetTranslation(tree->matrices[i], t);
        EXPECT_FLOAT_EQ(t.x, want[i].x) << i;
        EXPECT_FLOAT_EQ(t.y, want[i].y) << i;
        EXPECT_FLOAT_EQ(t.z, want[i].z) << i;
    }
    // Removes the link back to the root, so that the bones form a proper tree again before it is
    // destroyed.
    bone(tree, 2)->childCount = 0;
    dropMainProgram();
    mainProgramText.clear();
}

}  // namespace
