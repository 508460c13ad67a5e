/*
 * Draws world objects deformed by a bone tree, and clones of them, in one of two ways chosen by
 * the number of bones. Trees within PALETTE_LIMIT send their matrices to a shader, while larger
 * ones are skinned on the processor and written into the buffer before each draw. Buffers are made
 * when first needed and kept in sceneObjects, where an object and its clones share one slot. The
 * matrices in a tree are overwritten by each computation, so they must be computed for the right
 * placement just before they are read. The processor skinning also runs for small trees, since it
 * refreshes the mesh's world positions and normals.
 */
#include "render/frame/plain_skinned.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/buffers/mesh_to_buffer.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_compile.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_record.h"
#include "player/frame/scene_objects.h"
#include "player/frame/selection_state.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "render/editing_state.h"
#include "render/frame/plain_display.h"
#include "scene/bones/bone_markers.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Multiplies a row vector by the matrix, with the translation in elements 12 to 14. Under a pure
// translation by (10, 0, 0) the point (1, 2, 3) becomes (11, 2, 3).
Vec3 pointTimes(const Vec3& p, const Mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14]};
}
// Leaves the translation out, so moving an object does not change its normals.
Vec3 directionTimes(const Vec3& p, const Mat4& m) {
    return {p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8], p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9],
            p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10]};
}
// The weight belongs to the first argument and the rest goes to the second: 4 and 8 with a weight
// of 0.25 give 1 + 6 = 7.
Vec3 blend(const Vec3& a, const Vec3& b, float w) {
    return {w * a.x + (1 - w) * b.x, w * a.y + (1 - w) * b.y, w * a.z + (1 - w) * b.z};
}

}  // namespace

// Writes the posed mesh into the vertices' world positions and normals and leaves the local ones
// untouched. If the index is out of range, or the object, tree, root or matrices are absent, the
// earlier world values stay.
void skinWorldObjectOnCpu(int32_t index) {
    if (index < 0 || index >= std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS)) return;
    MeshObject* o = mainScene.worldObjects[index];
    BoneTree* tree = mainScene.worldBoneTrees[index];
    if (!o || !tree || !tree->root || !tree->matrices) return;
    int32_t count = 0;
    boneTreeCountNodes(tree, tree->root, &count);
    // The node count may exceed the matrices the tree has room for; 70 nodes with 64 matrices use
    // 64.
    count = std::min(count, tree->matrixCount);
    if (count <= 0) return;
    // The bone matrices are built down from the object's own placement, so the skinned vertices
    // come out in world space without a further transform.
    Mat4 root;
    mat4Identity(root);
    mat4RotateEulerDeg(root, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslationVec(root, o->position);
    boneNodeComputeMatrices(tree, root, tree->root);
    skinVerticesByTree(tree, count, o);
    // Face normals come last, once the vertices have been moved.
    for (int32_t f = 0; f < o->faceCount; ++f) faceComputeWorldNormal(o->faces[f], o);
}

// Uses the first two bone indices of each vertex. The caller must have computed the tree's
// matrices already, with the object's placement included if the result is to be in world space.
void skinVerticesByTree(const BoneTree* tree, int32_t count, MeshObject* o) {
    if (tree == nullptr || tree->matrices == nullptr || o == nullptr) return;
    count = std::min(count, tree->matrixCount);
    if (count <= 0) return;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        MeshVertex& v = o->vertices[i];
        // The cast turns a negative index into a large one, -1 into 65535, so that the single
        // comparison below sends every index out of range to matrix 0. That matrix exists because
        // count is above zero here.
        const int32_t ia = uint16_t(v.blendIndices[0]), ib = uint16_t(v.blendIndices[1]);
        const Mat4& a = tree->matrices[ia < count ? ia : 0];
        const Mat4& b = tree->matrices[ib < count ? ib : 0];
        // The red channel of the vertex colour holds the first bone's weight.
        const float w = v.colour.x;
        v.worldPosition = blend(pointTimes(v.position, a), pointTimes(v.position, b), w);
        Vec3 n = blend(directionTimes(v.normal, a), directionTimes(v.normal, b), w);
        // Blending shortens normals: two unit normals at right angles, mixed half and half, have a
        // length of about 0.71. A zero result is left as it is, to avoid dividing by zero.
        const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        if (len > 0.0f) n = Vec3{n.x / len, n.y / len, n.z / len};
        v.worldNormal = n;
    }
}

// Blends four bones per vertex, unlike the two of skinVerticesByTree. The palette matrices already
// contain the object's placement, so only VIEWPROJ follows them. Light is held between 0.2 and 1,
// so a face turned away still shows a fifth of its colour. The names under DEFINES are the strings
// used by drawSkinned and skinnedPaletteEffect to set values, and must change together with them.
const char* const SKINNED_PALETTE_SCRIPT =
    "[VERTEXFORMAT]\n"
    "XYZ NORMAL BLEND TEX0\n"
    "[DEFINES]\n"
    "TEXTURE Tex;\n"
    "MATRIX VIEWPROJ;\n"
    "MATRIX PALETTE[192];\n"
    "VECTOR Light;\n"
    "VECTOR Color;\n"
    "[TECHNIQUE] Model3\n"
    "[PASS0]\n"
    "[POSITION]\n"
    "tmp = iWeights.xxxx*iPos*4PALETTE[iWIndices.x] + iWeights.yyyy*iPos*4PALETTE[iWIndices.y];\n"
    "tmp2 = iWeights.zzzz*iPos*4PALETTE[iWIndices.z] + iWeights.wwww*iPos*4PALETTE[iWIndices.w];\n"
    "tmp+=tmp2;\n"
    "N = iWeights.xxxx*iNorm*3PALETTE[iWIndices.x]  + iWeights.yyyy*iNorm*3PALETTE[iWIndices.y];\n"
    "N2 = iWeights.zzzz*iNorm*3PALETTE[iWIndices.z]  + iWeights.wwww*iNorm*3PALETTE[iWIndices.w];\n"
    "N+=N2;\n"
    "N = normalise(N);\n"
    "oPos = tmp *4 VIEWPROJ;\n"
    "[DIFFUSE]\n"
    "u.x = (Light | N);\n"
    "u.x = max( u.x , 0.2 );\n"
    "u.x = min( u.x , 1.0 );\n"
    "oDiffuse.rgb = u.xxx * Color.rgb;\n"
    "oDiffuse.w = 1.0;\n"
    "[MAPPING0]\n"
    "oTexture0.xy = iTexture0.xy;\n"
    "[SHADER]\n"
    "Out = sample(0,Tex0);\n"
    "Out.rgb = Out.rgb * Diffuse.rgb;\n"
    "[RENDER_STATE]\n"
    "Blend False\n"
    "Texture[0] Tex\n"
    "ZBuffer True\n"
    "ZBufferWrite True\n"
    "Mip[0] Linear\n"
    "Min[0] Linear\n"
    "Mag[0] Linear\n"
    "TextureCoordinate[0] TexCoo0\n"
    "AlphaTest True\n"
    "AlphaRef 0x0F\n"
    "AlphaFunc Greater\n"
    "[END]\n";

// Identity until the first skinned draw writes it. It is shared by all trees, so it holds the
// values of whichever was drawn last.
Mat4 treeMatrix = [] {
    Mat4 m;
    mat4Identity(m);
    return m;
}();
int32_t lastHighQualityMode = 0;

namespace {

// rebuildPaletteLayoutForProcessor also compares against this value to recognise a palette buffer,
// so the two uses have to agree.
constexpr int32_t PALETTE_FLAGS = 0x20808d;
constexpr int32_t PROCESSOR_FLAGS = 0x2087;

EffectBuffer* paletteEffect = nullptr;
std::string paletteError;

Mat4 plainSkinnedPlacement(const Vec3& rotation, const Vec3& position) {
    Mat4 m;
    mat4Identity(m);
    mat4RotateEulerDeg(m, rotation.x, rotation.y, rotation.z);
    mat4AddTranslationVec(m, position);
    return m;
}

// The tree and its root must not be null; both render functions test this before coming here.
int32_t boneCount(BoneTree* tree) {
    int32_t n = 0;
    boneTreeCountNodes(tree, tree->root, &n);
    return n;
}

// Returns the slot itself so that callers can fill or clear it. Without a table they get a static
// null, reset at each call, and can read it without a test of their own.
EffectBuffer*& skinnedSlot(int32_t index) {
    static EffectBuffer* none = nullptr;
    if (!sceneObjects.worldSkinnedBuffers) return none = nullptr;
    return sceneObjects.worldSkinnedBuffers[index];
}

void buildSkinnedBuffer(RenderDevice& d, int32_t index, MeshObject* o, BoneTree* tree) {
    sceneComputeBoneVolumes(&mainScene, tree, &treeMatrix, o, 1.0f);
    const int32_t n = boneCount(tree);
    boneTreeComputeMatrices(tree);
    EffectBuffer*& slot = skinnedSlot(index);
    // Nothing is built without the table, as no slot would be there to own the buffer.
    if (sceneObjects.worldSkinnedBuffers)
        slot = devBuildMeshBuffer(d, o, n <= PALETTE_LIMIT ? PALETTE_FLAGS : PROCESSOR_FLAGS);
}

// The frame refresh lays a tree of up to 256 bones out for the palette, which holds 192: a larger
// tree is skinned on the processor, into a buffer of the processor's layout.
void rebuildPaletteLayoutForProcessor(RenderDevice& d, int32_t index, MeshObject* o, BoneTree* tree) {
    EffectBuffer*& slot = skinnedSlot(index);
    // The mask drops the top byte and bit 0x4000 before comparing, so flags of 0x20C08D still
    // count as the palette layout. After the rebuild the flags no longer match, and later frames
    // return here.
    if (!slot || boneCount(tree) <= PALETTE_LIMIT || (slot->formatFlags & 0xFFFFFF & ~0x4000) != PALETTE_FLAGS) return;
    EffectBuffer** previous = sceneObjects.worldPreviousSkinnedBuffers;
    // The previous-buffer table may name the same buffer, and would be left pointing at a released
    // one.
    if (previous && previous[index] == slot) previous[index] = nullptr;
    devDeferRelease(slot);
    slot = nullptr;
    buildSkinnedBuffer(d, index, o, tree);
}

// The draw shared by world objects and clones: palette or processor path, alpha test around it.
void drawSkinned(RenderDevice& d, int32_t index, MeshObject* o, BoneTree* tree, EffectBuffer* buffer, bool tintGpu,
                 bool tintCpu) {
    const int32_t n = std::min(boneCount(tree), tree->matrixCount);
    const Mat4 objectMatrix = plainSkinnedPlacement(o->rotation, o->position);
    EffectBuffer* effect = skinnedPaletteEffect();
    if (boneCount(tree) <= PALETTE_LIMIT) {
        // The picture on this path comes from the shader, but renderSkinnedWorldPlain draws vertex
        // markers afterwards from the world positions refreshed here.
        skinWorldObjectOnCpu(index);
        // The palette is uploaded from the tree's matrices, so they are computed for this object's
        // placement right before the loop.
        boneNodeComputeMatrices(tree, objectMatrix, tree->root);
        if (effect) {
            for (int32_t i = 0; i < n; ++i) devBufferSetMatrixArray(*effect, "PALETTE", i, tree->matrices[i].m);
            devBufferSetViewProj(*effect, "VIEWPROJ");
            devBufferSetVector(*effect, "Light", mainScene.sunDirection);
            if (tintGpu) devBufferSetVector3f(*effect, "Color", 0.1f, 0.7f, 1.0f);
            else devBufferSetVector3f(*effect, "Color", 1.0f, 1.0f, 1.0f);
        }
        devSetDrawEffect(d, effect);
    } else {
        boneTreeComputeMatrices(tree);
        skinWorldObjectOnCpu(index);
        devBufferMap(*buffer);
        const Vec3 sun = mainScene.sunDirection;
        // The buffer's vertex map (kept when it was built) names the mesh vertex of each buffer vertex.
        const int32_t* map = buffer->adjacency;
        for (int32_t v = 0; v < buffer->vertexCount; ++v) {
            const int32_t source = map && v < buffer->vertexCapacity ? map[v] : v;
            // A buffer vertex with no valid mesh vertex behind it keeps its former contents.
            if (source < 0 || source >= o->vertexCount) continue;
            const MeshVertex& m = o->vertices[source];
            devBufferSetPosition(*buffer, v, m.worldPosition.x, m.worldPosition.y, m.worldPosition.z);
            // Lighting is worked out here and stored as vertex colour, with the same floor of 0.2
            // as in the shader. A light of 0.5 gives (0.15, 0.4, 0.5) with the selection tint and
            // plain grey without it.
            const float l =
                std::max(0.2f, sun.x * m.worldNormal.x + sun.y * m.worldNormal.y + sun.z * m.worldNormal.z);
            if (tintCpu) devBufferSetColour(*buffer, v, 0.3f * l, 0.8f * l, l);
            else devBufferSetColour(*buffer, v, l, l, l);
        }
        devBufferUnmap(*buffer);
        // The vertices were written in world space, so the object's matrix must not be applied a
        // second time.
        devSetWorldIdentity(d);
    }
    renderState(d, 21, 264);
    renderState(d, 21, 16);
    devSetGeometry(d, buffer);
    devDrawBuffer(d);
    devSetDrawEffect(d, nullptr);
    renderState(d, 21, 265);
    // Only the processor path replaced the world matrix with the identity, so only it puts the
    // object's placement in force again.
    if (boneCount(tree) > PALETTE_LIMIT) devSetWorld(d, objectMatrix);
}

}  // namespace

void skinnedPaletteEffectRelease() {
    devDeferRelease(paletteEffect);
    // Cleared so that the next request compiles the effect again.
    paletteEffect = nullptr;
}

EffectBuffer* skinnedPaletteEffect() {
    // Compiled once and kept. A failed compile also leaves a buffer here, so it is not tried again
    // until the effect has been released.
    if (paletteEffect) return paletteEffect;
    RenderDevice& d = drawDevice();
    paletteEffect = constructEffectBuffer(new EffectBuffer);
    devBufferAttach(*paletteEffect, d);
    devBufferUnitMesh(*paletteEffect);
    char* error = devBufferSetEffect(*paletteEffect, SKINNED_PALETTE_SCRIPT);
    // The message belongs to the caller, so it is copied before being freed; a null means no
    // error.
    paletteError = error ? error : "";
    std::free(error);
    devBufferClearSamplers(*paletteEffect);
    devBufferSetSampler(*paletteEffect, "Tex", 1);
    return paletteEffect;
}

// The text is that of the latest build and survives a release of the effect; null also covers the
// time before the first build.
const char* skinnedPaletteError() { return paletteError.empty() ? nullptr : paletteError.c_str(); }

void renderSkinnedWorldPlain(int32_t index) {
    if (index < 0 || index >= std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS)) return;
    MeshObject* o = mainScene.worldObjects[index];
    BoneTree* tree = mainScene.worldBoneTrees[index];
    if (!o || !tree || !tree->root) return;
    RenderDevice& d = drawDevice();
    skinnedPaletteEffect();
    // The bound is tested first so that a higher index never reads selectionMarks.
    const bool marked = index < 8192 && selectionMarks[index] != 0;
    const bool tintCpu = addedSelectionMode == 0 && selectionMode != 0 && marked;
    renderState(d, 4, 4);
    // When the mode changes, the skinned buffers of all objects with a tree are dropped, not just
    // this one's. This has to come before the slot is read below, so that the buffer is made
    // afresh.
    if (mainScene.highQualityMode != lastHighQualityMode) {
        const int32_t worlds = std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS);
        for (int32_t i = 0; i < worlds && sceneObjects.worldSkinnedBuffers; ++i) {
            if (!mainScene.worldBoneTrees[i]) continue;
            devDeferRelease(sceneObjects.worldSkinnedBuffers[i]);
            sceneObjects.worldSkinnedBuffers[i] = nullptr;
        }
        lastHighQualityMode = mainScene.highQualityMode;
    }
    renderState(d, 37, 334);
    if (tree->enabled == 1) {
        // Must precede the build, which passes treeMatrix on when it computes the bone volumes.
        treeMatrix = plainSkinnedPlacement(tree->extraVectorB, tree->extraVectorA);
        if (!skinnedSlot(index)) buildSkinnedBuffer(d, index, o, tree);
        rebuildPaletteLayoutForProcessor(d, index, o, tree);
        boneTreeComputeMatrices(tree);
        // The slot is read again because the two steps above may have filled or replaced it.
        if (EffectBuffer* buffer = skinnedSlot(index))
            drawSkinned(d, index, o, tree, buffer, selectionMode != 0 && marked, tintCpu);
    }
    renderState(d, 37, 334);
    if (mainScene.genVertexSelectMode != 0 && addedSelectionMode == 0) {
        devBindStage0(d, 1023);
        renderState(d, 4, 5);
        drawVertexMarkers(*o, 0, 0, 1);
    }
}

void renderSkinnedClonePlain(int32_t row) {
    if (row < 0 || row >= SCENE_CLONE_SLOTS) return;
    const CloneSlot& clone = mainScene.cloneSlots[row];
    const int32_t index = clone.source;
    if (index < 0 || index >= std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS)) return;
    MeshObject* o = mainScene.worldObjects[index];
    BoneTree* tree = mainScene.worldBoneTrees[index];
    // A kind-0 clone of an object without a tree has nothing to skin: skipped.
    if (!o || !tree || !tree->root || tree->enabled != 1) return;
    RenderDevice& d = drawDevice();
    skinnedPaletteEffect();
    renderState(d, 4, 4);
    // The clone draws from its source's slot, building it if necessary, and so has no buffer of
    // its own to release.
    if (!skinnedSlot(index)) buildSkinnedBuffer(d, index, o, tree);
    mat4Identity(treeMatrix);
    // With pivots, treeMatrix stays the identity; without them it takes the tree's own rotation
    // and offset, as for the source object.
    if (!clone.pivots) {
        treeMatrix = plainSkinnedPlacement(tree->extraVectorB, tree->extraVectorA);
        boneTreeComputeMatrices(tree);
    }
    // Both tints are off, so a clone does not take on the selection colour of its source.
    if (EffectBuffer* buffer = skinnedSlot(index)) drawSkinned(d, index, o, tree, buffer, false, false);
}
