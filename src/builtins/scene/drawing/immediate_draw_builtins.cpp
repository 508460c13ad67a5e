// Immediate object drawing: the script picks an object (added, world, a world object with its bone
// tree, a clone, the 3D text or a special code), a transform and a script effect, and drawAddedDraw
// draws the object's prepared vertex buffer with them at once; drawAdded and drawAddedExt push one
// added object through the scene's own object passes. Object and clone numbers are checked at the
// selection and again at the draw (an object removed since draws nothing, -1).

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/clones/clone_access.h"
#include "builtins/scene/drawing/immediate_draw.h"
#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "device/draw/draw_selection.h"
#include "device/effects/effect_params.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_record.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/passes/lights/sunlit_draw.h"
#include "scene/bones/bone_tree.h"
#include "scene/frame/shadow_volumes.h"
#include "script/run/executor.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <iterator>

EffectBuffer* text3DBuffer = nullptr;
EffectBuffer* (*immediateVoxelShapeBuffer)() = nullptr;
EffectBuffer* (*immediateMetaballBuffer)() = nullptr;
EffectBuffer* text3DEdgeBuffer = nullptr;

namespace {

using Args = ScriptVariable*;

constexpr int32_t CURRENT_SCENE = -1;
// The value -666 is also the voxel shape's object number below. The two do not clash, because one
// is compared with sceneSelector and the other with objectIndex.
constexpr int32_t DRAW_MAIN_SCENE = -666;
constexpr int32_t TEXT_3D = -777;
constexpr int32_t TEXT_3D_EDGES = -778;
constexpr int32_t TEXT_3D_EDGES_WHOLE = -779;
constexpr int32_t VOXEL_SHAPE = -666;
constexpr int32_t METABALL_SHAPE = -999;
constexpr int32_t SCENE_VOXEL_OBJECT = 123456;
// Effect numbers from here up mean the clone's own scene in drawClone: 1027 is effect 3 of that
// scene, while 3 is effect 3 of the current scene.
constexpr int32_t SECONDARY_EFFECT_BASE = 1024;
constexpr int32_t TREE_BUFFER_FLAGS = 32909;
constexpr int32_t TREE_EDGE_FLAGS = 36877;
constexpr int32_t VOXEL_BUFFER_FLAGS = 2097293;
constexpr int32_t NO_OBJECT_LIGHT = -666;
constexpr int32_t GLASS_STATUS = 4;

// Selection, transform, effect and callback share this one process-wide record and last from call
// to call. A script selects first, then sets the effect and the transform, then draws.
ImmediateDrawState& state() { return immediateDrawState; }

// The scene the non-clone draws take objects from: the current one for selector -1, else the main one.
SceneContext* objectScene() { return state().sceneSelector == CURRENT_SCENE ? currentScene : &mainScene; }

// --- selection

enum Mode : uint8_t { NONE, WORLD, DIFFUSE, EDGES, EDGES_SIMPLE };

// Starts a new selection by dropping the old effect and every mode flag, including the tree and
// clone flags that no Mode value sets. The effect must therefore be chosen after the selection, or
// drawAddedDraw returns 0 without drawing. The transform is kept.
void select(int32_t object, Mode mode, int32_t selector = CURRENT_SCENE) {
    ImmediateDrawState& s = state();
    s.objectIndex = object;
    s.sceneSelector = selector;
    s.effectIndex = -1;
    s.worldMode = s.treeMode = s.diffuseMode = 0;
    s.edgesMode = s.edgesSimpleMode = s.cloneMode = s.cloneEdgesMode = 0;
    // At most one of these four flags ends up set, and none for NONE, where the object number
    // alone decides what is drawn.
    s.worldMode = mode == WORLD;
    s.diffuseMode = mode == DIFFUSE;
    s.edgesMode = mode == EDGES;
    s.edgesSimpleMode = mode == EDGES_SIMPLE;
}

// The number is looked up before anything is written, so a bad one leaves the earlier selection in
// force. The lookup uses the current scene, which is also the default selector stored by select.
template <Mode M>
int32_t YUB_MSABI selectObject(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    MeshObject* o = M == WORLD ? worldAt(currentScene, n) : addedAt(currentScene, n);
    if (o == nullptr) return -1;
    select(n, M);
    return 0;
}

// Checks the main scene and stores its selector, so the draw finds the object there even if
// another scene is current by then.
int32_t YUB_MSABI drawMainSceneAddedSetWO(Args a, int32_t*, const char*) {
    if (addedAt(&mainScene, a[0].intValue) == nullptr) return -1;
    select(a[0].intValue, NONE, DRAW_MAIN_SCENE);
    return 0;
}

// Needs no text to exist yet: the buffer is looked up at the draw, which returns 0 while it is
// null.
int32_t YUB_MSABI drawAddedSet3DText(Args, int32_t*, const char*) {
    select(TEXT_3D, NONE);
    return 0;
}

// A non-zero argument picks the form drawn by drawEdgesWhole; zero draws the edge buffer with the
// index count it already has.
int32_t YUB_MSABI drawAddedSet3DTextEdges(Args a, int32_t*, const char*) {
    select(a[0].intValue != 0 ? TEXT_3D_EDGES_WHOLE : TEXT_3D_EDGES, NONE);
    return 0;
}

// --- transform

template <Vec3 ImmediateDrawState::*Field>
int32_t YUB_MSABI setFloats(Args a, int32_t*, const char*) {
    // Stored but not applied: draws use state().matrix, which stays as it is until calculateMatrix
    // or setMatrix runs.
    state().*Field = argFloats3(a);
    return 0;
}

// The vector goes through a local, so a bad argument leaves the stored value untouched.
template <Vec3 ImmediateDrawState::*Field>
int32_t YUB_MSABI setVector(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    state().*Field = v;
    return 0;
}

// Identity x scale x Euler rotation, the translation added.
int32_t YUB_MSABI calculateMatrix(Args, int32_t*, const char*) {
    ImmediateDrawState& s = state();
    // Starting from identity keeps repeated calls from piling up. The translation comes last and
    // is not scaled: with scale 2, no rotation and position (10, 0, 0), the point (1, 0, 0) lands
    // at (12, 0, 0).
    mat4Identity(s.matrix);
    mat4ScaleVec(s.matrix, s.scale);
    mat4RotateEulerVecDeg(s.matrix, s.rotation);
    mat4AddTranslationVec(s.matrix, s.position);
    return 0;
}

// A script matrix is the transpose of the engine's: the script's translation (3, 7, 11) places it.
int32_t YUB_MSABI setMatrix(Args a, int32_t*, const char*) {
    // Replaces the whole matrix, so the stored position, rotation and scale have no effect until
    // calculateMatrix is called, which in turn overwrites this one.
    Mat4 m;
    if (!argScriptMatrix(a[0], m)) return -1;
    state().matrix = m;
    return 0;
}

// --- drawing

// One draw: the world matrix, the callback, the effect, the geometry, the draw, the effect unbound.
// The effect is looked up after the callback, which may have freed or replaced it.
template <class EffectOf>
int32_t drawOne(EffectBuffer* geometry, EffectOf effectOf) {
    RenderDevice& d = drawDevice();
    ImmediateDrawState& s = state();
    devSetWorld(d, s.matrix);
    // The callback can call the same script setters, and s refers to the live record, so an effect
    // number it sets is the one effectOf sees below.
    if (s.effectCallback != nullptr) runScriptFunction(s.effectCallback, nullptr, nullptr);
    EffectBuffer* effect = effectOf();
    // Without an effect nothing is drawn; the callback has already run and the world matrix is
    // already set.
    if (effect == nullptr) return -1;
    devSetDrawEffect(d, effect);
    devSetGeometry(d, geometry);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
    return 0;
}

// Reads the effect number at the time of the call and looks it up in the current scene, even when
// the object comes from the main one.
EffectBuffer* currentEffect() { return scriptEffectAt(currentScene, state().effectIndex); }

// An edge buffer drawn whole: three indices per edge for this draw only.
int32_t drawEdgesWhole(EffectBuffer* edges) {
    // A missing buffer is not an error here; -1 is left for a missing object or effect.
    if (edges == nullptr) return 0;
    const int32_t kept = edges->indexCount;
    // The count is changed on the shared buffer itself: 100 edges give 300 indices for this draw.
    // It is put back whether or not the draw found an effect, so later draws see their usual
    // range.
    edges->indexCount = edges->edgeCount * 3;
    const int32_t result = drawOne(edges, currentEffect);
    edges->indexCount = kept;
    return result;
}

// Separates nothing to draw (0) from a draw that found no effect (-1, from drawOne).
int32_t drawIfAny(EffectBuffer* geometry) { return geometry != nullptr ? drawOne(geometry, currentEffect) : 0; }

// The main stores selected again however the clone draw of a secondary scene ends.
struct MainStoresBack {
    // Idle until drawClone arms it after selecting the secondary stores. From then on the
    // destructor covers each return path, so a new early return needs no clean-up of its own.
    bool active = false;
    ~MainStoresBack() {
        if (active) mainSceneStoresSelect();
    }
};

// A clone record of the chosen scene drawn from its source's buffers.
int32_t drawClone() {
    ImmediateDrawState& st = state();
    SceneContext* s = nullptr;
    MainStoresBack storesBack;
    if (st.sceneSelector == CURRENT_SCENE) {
        s = currentScene;
    } else if (st.sceneSelector == DRAW_MAIN_SCENE) {
        s = &mainScene;
    } else {
        SecondaryScene* r = nullptr;
        // Any other selector is the number of a secondary scene, whose view and stores must be in
        // place before its buffers are drawn.
        if (secondaryClonesScene(st.sceneSelector, r) != SecondaryLookup::Found) return -1;
        secondarySceneApplyView(r);
        secondarySceneSelectStores(r);
        storesBack.active = true;
        s = r->scene;
    }
    CloneSlot* c = cloneAt(s, st.objectIndex);
    // A negative source means the record stands for no object. The source is then looked up as
    // well, since it may have been removed while the clone record stayed.
    if (c == nullptr || c->source < 0) return -1;
    // Kinds 2 and 3 take their source from the added objects, the others from the world objects.
    // Below, kind 0 poses a bone tree, kinds 1 and 3 blend morph keys, and kind 2 draws its buffer
    // as it stands.
    const bool added = c->sourceKind == 2 || c->sourceKind == 3;
    const int32_t n = c->source;
    if ((added ? addedAt(s, n) : worldAt(s, n)) == nullptr) return -1;
    // Passed as a callable so that the lookup happens when it is called; drawOne calls it after
    // the script callback.
    auto effectOf = [s] {
        const int32_t e = state().effectIndex;
        return e >= SECONDARY_EFFECT_BASE ? scriptEffectAt(s, e - SECONDARY_EFFECT_BASE) : currentEffect();
    };
    if (st.cloneEdgesMode) {
        EffectBuffer* edges = added ? s->addedEdgeBuffers[n] : s->worldEdgeBuffers[n];
        return edges != nullptr ? drawOne(edges, effectOf) : 0;
    }
    EffectBuffer* buffer = added ? s->addedBuffers[n] : s->worldBuffers[n];
    if (buffer == nullptr) return 0;
    if (c->sourceKind == 0) {
        BoneTree* tree = s->worldBoneTrees[n];
        if (tree != nullptr && tree->root != nullptr) {
            // The tree belongs to the source and is shared by its clones. Each draw poses it again
            // with this clone's keys and blend value, so the pose left in the tree is that of the
            // last one drawn.
            boneTreePoseBetweenKeys(tree, c->keyA, c->keyB, c->t);
            boneTreeComputeMatrices(tree);
            // The palette has to be on the effect before drawOne draws, so the effect is looked up
            // here, ahead of the callback, and again inside drawOne.
            if (EffectBuffer* e = effectOf()) {
                int32_t bones = 0;
                boneTreeCountNodes(tree, tree->root, &bones);
                // Counts the nodes but stays within the allocated matrices: 40 bones with 32
                // matrices send 32, and a tree without matrices sends none.
                const int32_t count = tree->matrices != nullptr ? std::min(bones, tree->matrixCount) : 0;
                for (int32_t i = 0; i < count; ++i) {
                    Mat4 m;
                    // Bone matrix first, then the draw's world matrix, so each palette entry
                    // already includes the placement of this draw.
                    mat4Multiply(m, tree->matrices[i], st.matrix);
                    devBufferSetMatrixArray(*e, "PALETTE", i, m.m);
                }
            }
        }
    } else if (c->sourceKind == 1 || c->sourceKind == 3) {
        // The keys and blend value are written into the source's own buffer and stay there after
        // the draw, where drawAddedGetInterpolant can read them back for an added object.
        buffer->keyFrom = c->keyA;
        buffer->keyTo = c->keyB;
        buffer->interpolant = c->t;
    }
    return drawOne(buffer, effectOf);
}

// A world object drawn with its bone tree; its two buffers are made on first use and kept.
int32_t drawTree() {
    SceneContext* s = objectScene();
    const int32_t n = state().objectIndex;
    MeshObject* o = worldAt(s, n);
    if (o == nullptr) return -1;
    BoneTree* tree = s->worldBoneTrees[n];
    // Only the value 1 counts as enabled. A missing or disabled tree returns 0, unlike a missing
    // object, which returns -1.
    if (tree == nullptr || tree->enabled != 1) return 0;
    RenderDevice& d = drawDevice();
    // Both buffers go into the scene's slots, where drawClone also looks for them. They are built
    // once, so a mesh changed later does not show through this path while the slot is filled.
    if (s->worldBuffers[n] == nullptr) s->worldBuffers[n] = devBuildMeshBuffer(d, o, TREE_BUFFER_FLAGS);
    if (s->worldEdgeBuffers[n] == nullptr) s->worldEdgeBuffers[n] = devBuildMeshBuffer(d, o, TREE_EDGE_FLAGS);
    return drawIfAny(s->worldBuffers[n]);
}

int32_t drawVoxelObject() {
    SceneContext* s = objectScene();
    if (s->voxelMesh == nullptr) return 0;
    // The normals must be ready before the buffer is built from the mesh. Both steps run once, and
    // a new voxelMesh is picked up here when voxelBuffer is null again.
    if (s->voxelBuffer == nullptr) {
        meshCalculateNormalsAll(s->voxelMesh);
        s->voxelBuffer = devBuildMeshBuffer(drawDevice(), s->voxelMesh, VOXEL_BUFFER_FLAGS);
    }
    return drawIfAny(s->voxelBuffer);
}

// Handles every object number that is not one of the special codes, which includes numbers that
// have become invalid since the selection; those return -1.
int32_t drawAddedObject() {
    ImmediateDrawState& st = state();
    SceneContext* s = objectScene();
    const int32_t n = st.objectIndex;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    EffectBuffer* main = s->addedBuffers[n];
    // A morphing object's effect needs the blend value that drawAddedInterpolateKeys left in the
    // main buffer. It is read from there even when the diffuse buffer is the one drawn.
    if (o->morphKeyCount > 0 && main != nullptr)
        if (EffectBuffer* e = currentEffect()) devBufferSetFloat(*e, "Interpolant", main->interpolant);
    return drawIfAny(st.diffuseMode ? s->addedDiffuseBuffers[n] : main);
}

// Sends the selection to one drawing function. Mode flags are tested before the object number
// because the same number means different things: 5 can be a clone, a world object or an added
// object. The special codes are reached when no flag is set.
int32_t YUB_MSABI drawAddedDraw(Args, int32_t*, const char*) {
    ImmediateDrawState& st = state();
    // select sets the effect to -1, so drawing straight after a selection does nothing and returns
    // 0.
    if (st.effectIndex < 0) return 0;
    devSetHookTable(drawDevice(), nullptr);
    if (st.cloneMode || st.cloneEdgesMode) return drawClone();
    // This mode draws three indices per edge, while edgesMode below uses the buffer's own index
    // count.
    if (st.edgesSimpleMode) {
        MeshObject* o = addedAt(currentScene, st.objectIndex);
        return o != nullptr ? drawEdgesWhole(currentScene->addedEdgeBuffers[st.objectIndex]) : -1;
    }
    if (st.edgesMode) {
        MeshObject* o = addedAt(currentScene, st.objectIndex);
        return o != nullptr ? drawIfAny(currentScene->addedEdgeBuffers[st.objectIndex]) : -1;
    }
    if (st.worldMode) {
        SceneContext* s = objectScene();
        const int32_t n = st.objectIndex;
        if (worldAt(s, n) == nullptr) return -1;
        // A locked world object draws from its main buffer, an unlocked one from its shadow
        // buffer.
        return drawIfAny(s->worldObjectLocked[n] != 0 ? s->worldBuffers[n] : s->worldShadowBuffers[n]);
    }
    if (st.treeMode) return drawTree();
    switch (st.objectIndex) {
    case SCENE_VOXEL_OBJECT: return drawVoxelObject();
    // The getter is asked at every draw and its answer is not kept, so the owner may replace the
    // buffer between draws.
    case METABALL_SHAPE: return drawIfAny(immediateMetaballBuffer ? immediateMetaballBuffer() : nullptr);
    case VOXEL_SHAPE: return drawIfAny(immediateVoxelShapeBuffer ? immediateVoxelShapeBuffer() : nullptr);
    case TEXT_3D: return drawIfAny(text3DBuffer);
    case TEXT_3D_EDGES: return drawIfAny(text3DEdgeBuffer);
    case TEXT_3D_EDGES_WHOLE: return drawEdgesWhole(text3DEdgeBuffer);
    default: return drawAddedObject();
    }
}

// drawAdded and drawAddedExt: the object drawn whole (its only-shadows mark cleared for the draw),
// lit by light nlight, at its placement within the scene's own.
template <bool MultiLight>
int32_t YUB_MSABI drawAddedThroughPass(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const int32_t n = a[0].intValue, light = a[1].intValue;
    MeshObject* o = addedAt(s, n);
    if (o == nullptr) return -1;
    // The mark is changed on the object itself, so the old value is kept here and written back at
    // the end.
    const int16_t onlyShadow = o->onlyShadow;
    o->onlyShadow = 0;
    s->lightPassMode = light;
    // For an environment-mapped object, light 1 selects mode 1 and any higher light mode 2; light
    // 0 or below leaves the mode alone.
    if (o->envMapped != 0 && light >= 1) s->envLightMode = light == 1 ? 1 : 2;
    // An object with an explicit matrix keeps it. For the others worldMatrix is rebuilt in a fixed
    // order: own rotation, own position, then the scene's base rotation, base translation and base
    // matrix. Changing the order would make the object turn about a different point.
    if (o->transformMode != EXPLICIT_MATRIX) {
        Mat4& w = o->worldMatrix;
        mat4Identity(w);
        mat4RotateEulerVecDeg(w, o->rotation);
        mat4AddTranslationVec(w, o->position);
        mat4RotateEulerVecDeg(w, s->baseRotation);
        mat4AddTranslationVec(w, s->baseTranslation);
        Mat4 base;
        std::copy(std::begin(s->baseMatrix), std::end(s->baseMatrix), base.m);
        mat4PostMultiply(w, base);
    }
    // Local copies, so the matrices handed to the draw do not live inside an object that may go
    // away during it.
    const Mat4 world = o->worldMatrix;
    const Mat4 reflection = drawDevice().reflection;
    Vec3 position;
    mat4GetTranslation(world, position);
    if (MultiLight)
        renderAddedObjectMultiLight(s, n, NO_OBJECT_LIGHT, position, world, reflection, -1, 0, 0, 0, s);
    else
        sceneDrawObjectWithMatrices(s, n, &position, &world, &reflection, -1, -1, 0, 0, s);
    // Both go back to fixed values, not to those they had before the call.
    s->lightPassMode = -1;
    s->envLightMode = 0;
    // Looked up again because the object may have been removed during the draw; the earlier
    // pointer could then be stale.
    if (MeshObject* still = addedAt(s, n)) still->onlyShadow = onlyShadow;
    return 0;
}

// Grey of a lit vertex from its world normal.
float grey(const Vec3& n) { return std::clamp(0.3f * n.y + n.x + 0.5f * n.z, 0.3f, 1.0f); }

// Blends two morph keys in one of two ways. With scene buffers active it records the keys and t on
// the object's buffers; otherwise it blends the mesh vertices here and copies them to the morph
// buffer if there is one.
int32_t YUB_MSABI drawAddedInterpolateKeys(Args a, int32_t*, const char*) {
    SceneContext* s = objectScene();
    const int32_t n = state().objectIndex;
    MeshObject* o = addedAt(s, n);
    const int32_t k1 = a[0].intValue, k2 = a[1].intValue;
    const float t = a[2].floatValue;
    // Both keys are checked for range and presence before anything is written, so -1 means the
    // object is unchanged.
    if (o == nullptr || k1 < 0 || k2 < 0 || k1 >= o->morphKeyCount || k2 >= o->morphKeyCount ||
        o->morphKeys[k1] == nullptr || o->morphKeys[k2] == nullptr)
        return -1;
    if (s->buffersActive) {
        for (EffectBuffer* b : {s->addedBuffers[n], s->addedEdgeBuffers[n]})
            if (b != nullptr) {
                b->interpolant = t;
                b->keyFrom = k1;
                b->keyTo = k2;
            }
        return 0;
    }
    const MorphKeyEntry* from = o->morphKeys[k1];
    const MorphKeyEntry* to = o->morphKeys[k2];
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        const Vec3 &p1 = from[i].position, &p2 = to[i].position, &n1 = from[i].normal, &n2 = to[i].normal;
        // Straight blend: from 2 to 6 with t 0.25 gives 3. t is not limited, so 1.5 goes past the
        // second key to 8.
        v.position = {p1.x + (p2.x - p1.x) * t, p1.y + (p2.y - p1.y) * t, p1.z + (p2.z - p1.z) * t};
        v.normal = {n1.x + (n2.x - n1.x) * t, n1.y + (n2.y - n1.y) * t, n1.z + (n2.z - n1.z) * t};
        // A blend of two unit normals is shorter than 1 unless they are equal, so the length is
        // restored.
        vec3Normalize(v.normal);
        // Uses the world normal, which this loop does not change, and not the blended one. (1, 0,
        // 0) gives 1.0, (0, 0, 1) gives 0.5, and (0, -1, 0) is raised to the floor of 0.3.
        const float c = grey(v.worldNormal);
        v.colour = {c, c, c, 1.0f};
    }
    if (EffectBuffer* b = s->addedMorphBuffers[n]) {
        // The writes must lie between the map and the unmap. Colour and position are sent; the
        // blended normals stay in the mesh.
        devBufferMap(*b);
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            const MeshVertex& v = o->vertices[i];
            devBufferSetColourA(*b, i, v.colour.x, v.colour.y, v.colour.z, v.colour.w);
            devBufferSetPosition(*b, i, v.position.x, v.position.y, v.position.z);
        }
        devBufferUnmap(*b);
    }
    return 0;
}

// Trees, clones and the negative special codes have no value to report and give 0.0, as does an
// object without a buffer. An object that is gone gives -1.0.
float YUB_MSABI drawAddedGetInterpolant(Args, int32_t*, const char*) {
    const ImmediateDrawState& st = state();
    if (st.treeMode || st.cloneMode || st.cloneEdgesMode || st.objectIndex < 0) return 0.0f;
    SceneContext* s = objectScene();
    if (addedAt(s, st.objectIndex) == nullptr) return -1.0f;
    const EffectBuffer* b = s->addedBuffers[st.objectIndex];
    return b != nullptr ? b->interpolant : 0.0f;
}

int32_t YUB_MSABI drawAddedIsGlass(Args a, int32_t*, const char*) {
    const MeshObject* o = addedAt(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    // The low three bits hold one number, so they are compared as a whole: flags 12 leaves 4 and
    // answers 1, while flags 5 leaves 5 and answers 0 although bit 4 is set.
    return (o->flags & 7) == GLASS_STATUS ? 1 : 0;
}

// The lookup function is a template argument, so the added and world rows share this body. It
// tests the number it is given, not the current selection.
template <MeshObject* (*At)(SceneContext*, int32_t)>
int32_t YUB_MSABI isMorph(Args a, int32_t*, const char*) {
    const MeshObject* o = At(currentScene, a[0].intValue);
    if (o == nullptr) return -1;
    return o->morphKeyCount > 0 ? 1 : 0;
}

// Sets three device states and does not put them back, so they apply to later draws until
// something changes them.
int32_t YUB_MSABI both(Args, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    renderState(d, 9, 21);
    renderState(d, 12, 29);
    renderState(d, 11, 4);
    return 0;
}

constexpr auto DRAW_POSITION = &ImmediateDrawState::position;
constexpr auto DRAW_ROTATION = &ImmediateDrawState::rotation;
constexpr auto DRAW_SCALE = &ImmediateDrawState::scale;

// The added, tree, world and clone names share handlers and one record: drawTreeSetPosition also
// moves what drawAddedDraw draws next, and the four draw names all run the same function. What is
// drawn depends on the selection, not on the name used.
const BuiltinIntRow immediateDrawIntRows[] = {
    {"int drawAddedSetWO(int wo)", selectObject<NONE>},
    {"int drawAddedSetDiffuseWO(int n)", selectObject<DIFFUSE>},
    {"int drawAddedSetWOEdges(int wo)", selectObject<EDGES>},
    {"int drawAddedSetWOEdgesSimple(int wo)", selectObject<EDGES_SIMPLE>},
    {"int drawWorldSetWO(int wo)", selectObject<WORLD>},
    {"int drawMainSceneAddedSetWO(int n)", drawMainSceneAddedSetWO},
    {"int drawAddedSet3DText()", drawAddedSet3DText},
    {"int drawAddedSet3DTextEdges(int full)", drawAddedSet3DTextEdges},
    {"int drawAddedSetPosition(float x,float y,float z)", setFloats<DRAW_POSITION>},
    {"int drawTreeSetPosition(float x,float y,float z)", setFloats<DRAW_POSITION>},
    {"int drawWorldSetPosition(float x,float y,float z)", setFloats<DRAW_POSITION>},
    {"int drawAddedSetPositionV(vector v)", setVector<DRAW_POSITION>},
    {"int drawTreeSetPositionV(vector v)", setVector<DRAW_POSITION>},
    {"int drawWorldSetPositionV(vector v)", setVector<DRAW_POSITION>},
    {"int drawAddedSetRotation(float x,float y,float z)", setFloats<DRAW_ROTATION>},
    {"int drawTreeSetRotation(float x,float y,float z)", setFloats<DRAW_ROTATION>},
    {"int drawWorldSetRotation(float x,float y,float z)", setFloats<DRAW_ROTATION>},
    {"int drawAddedSetRotationV(vector v)", setVector<DRAW_ROTATION>},
    {"int drawTreeSetRotationV(vector v)", setVector<DRAW_ROTATION>},
    {"int drawWorldSetRotationV(vector v)", setVector<DRAW_ROTATION>},
    {"int drawAddedSetScale(float x,float y,float z)", setFloats<DRAW_SCALE>},
    {"int drawTreeSetScale(float x,float y,float z)", setFloats<DRAW_SCALE>},
    {"int drawWorldSetScale(float x,float y,float z)", setFloats<DRAW_SCALE>},
    {"int drawAddedSetScaleV(vector v)", setVector<DRAW_SCALE>},
    {"int drawTreeSetScaleV(vector v)", setVector<DRAW_SCALE>},
    {"int drawWorldSetScaleV(vector v)", setVector<DRAW_SCALE>},
    {"int drawAddedCalculateMatrix()", calculateMatrix},
    {"int drawTreeCalculateMatrix()", calculateMatrix},
    {"int drawWorldCalculateMatrix()", calculateMatrix},
    {"int drawCloneCalculateMatrix()", calculateMatrix},
    {"int drawAddedSetMatrix(matrix m)", setMatrix},
    {"int drawTreeSetMatrix(matrix m)", setMatrix},
    {"int drawWorldSetMatrix(matrix m)", setMatrix},
    {"int drawAddedDraw()", drawAddedDraw},
    {"int drawTreeDraw()", drawAddedDraw},
    {"int drawWorldDraw()", drawAddedDraw},
    {"int drawCloneDraw()", drawAddedDraw},
    {"int drawAdded(int n,int nlight)", drawAddedThroughPass<false>},
    {"int drawAddedExt(int n,int nlight)", drawAddedThroughPass<true>},
    {"int drawAddedInterpolateKeys(int key1,int key2,float t)", drawAddedInterpolateKeys},
    {"int drawAddedIsGlass(int wo)", drawAddedIsGlass},
    {"int drawAddedIsMorph(int wo)", isMorph<addedAt>},
    {"int drawWorldIsMorph(int wo)", isMorph<worldAt>},
    {"int both()", both},
};

const BuiltinFloatRow immediateDrawFloatRows[] = {
    {"float drawAddedGetInterpolant()", drawAddedGetInterpolant},
};

}  // namespace

// Lets code outside this file select a shape by number. Nothing is checked here, so a bad number
// shows up at the draw, and the effect has to be set afterwards as with any selection.
void immediateDrawSelectShape(int32_t object, int32_t selector) { select(object, NONE, selector); }

BuiltinRowList immediateDrawBuiltinRows() {
    return {immediateDrawIntRows, int32_t(std::size(immediateDrawIntRows)), immediateDrawFloatRows, int32_t(std::size(immediateDrawFloatRows))};
}
