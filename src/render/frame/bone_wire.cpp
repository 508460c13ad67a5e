/*
 * Draws a mesh object's edges as lines coloured by bone, from buffers cached by object address.
 * boneWireDraw first drops the buffers of objects gone from the main scene, then asks
 * boneWireBuffer for this object's, which reuses an entry while the face array and count still
 * match and builds one otherwise. The table owns its buffers: each goes to devDeferRelease before
 * its entry is erased or the table cleared.
 */
#include "render/frame/bone_wire.h"

#include "device/buffers/effect_buffer.h"
#include "device/render_device.h"
#include "mesh/mesh_record.h"
#include "render/drawing/edge_lines.h"
#include "render/main_scene_tables.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

const float BONE_COLOUR_TABLE[BONE_COLOUR_COUNT][3] = {
    {0, 0.75f, 0.35f}, {0, 0.9f, 0.65f},  {0.35f, 0, 1},      {0, 0.4f, 0.75f},   {0, 0, 0.5f},      {1, 0.3f, 0},
    {0.75f, 0, 0.4f},  {0.5f, 0, 0.2f},   {1, 0.5f, 0},       {0, 1, 0.3f},       {0, 0.5f, 0.5f},   {0.3f, 0.75f, 0},
    {1, 0, 1},         {1, 0.4f, 0.5f},   {1, 0.7f, 1},       {1, 0.2f, 1},       {0.3f, 1, 0.5f},   {0.8f, 1, 0.5f},
    {1, 0.5f, 0.5f},   {0.7f, 0.5f, 0.5f}, {0.5f, 0.7f, 1},   {0.5f, 1, 0.7f},    {0.5f, 0.7f, 0.5f}, {0.3f, 0.8f, 0.8f},
};

namespace {

struct WireEntry {
    EffectBuffer* buffer;
    const MeshFace* faces;  // the face array it was built from: another array means another mesh
    int32_t faceCount;
};
std::unordered_map<const MeshObject*, WireEntry> wires;

// Compares addresses without following o, so a key whose object has already been freed can still
// be tested.
bool inMainScene(const MeshObject* o) {
    const int32_t n = std::clamp(mainScene.worldCount, 0, SCENE_OBJECTS);
    for (int32_t i = 0; i < n; ++i)
        if (mainScene.worldObjects[i] == o) return true;
    return false;
}

// The unsigned 16-bit read keeps the index from going negative, so the modulo in
// boneWireColourIndex stays inside the colour table.
int32_t firstBone(const MeshObject& o, int32_t v) {
    return v >= 0 && v < o.vertexCount ? int32_t(uint16_t(o.vertices[v].blendIndices[0])) : 0;
}

EffectBuffer* build(RenderDevice& d, const MeshObject& o) {
    return edgeLineBuffer(d, o, 0x200003, 3, [&o](int32_t f) {
        const float* c = BONE_COLOUR_TABLE[boneWireColourIndex(o, f)];
        return Vec4{c[0], c[1], c[2], 1.0f};
    });
}

}  // namespace

int32_t boneWireColourIndex(const MeshObject& o, int32_t face) {
    if (face < 0 || face >= o.faceCount) return 0;
    const MeshFace& f = o.faces[face];
    // First bones 10, 30 and 35 sum to 75, the mean is 25, and 25 % 24 picks colour 1.
    return (firstBone(o, f.v0) + firstBone(o, f.v1) + firstBone(o, f.v2)) / 3 % BONE_COLOUR_COUNT;
}

EffectBuffer* boneWireBuffer(RenderDevice& d, const MeshObject& o) {
    // Six vertices a face must fit an int32_t, hence the upper limit on the face count.
    if (o.faceCount <= 0 || o.faces == nullptr || o.faceCount > INT_MAX / 6) return nullptr;
    auto found = wires.find(&o);
    if (found != wires.end()) {
        if (found->second.faces == o.faces && found->second.faceCount == o.faceCount) return found->second.buffer;
        devDeferRelease(found->second.buffer);  // a new mesh at the old one's address
        wires.erase(found);
    }
    EffectBuffer* b = build(d, o);
    wires[&o] = WireEntry{b, o.faces, o.faceCount};
    return b;
}

void boneWireDraw(RenderDevice& d, const MeshObject& o) {
    for (auto it = wires.begin(); it != wires.end();) {
        // The object being drawn keeps its entry even when it is not in the main scene's world
        // list.
        if (it->first != &o && !inMainScene(it->first)) {
            devDeferRelease(it->second.buffer);
            it = wires.erase(it);
        } else {
            ++it;
        }
    }
    EffectBuffer* b = boneWireBuffer(d, o);
    if (b == nullptr) return;
    drawEdgeLines(d, *b);
}

void boneWireRelease() {
    for (auto& [object, entry] : wires) devDeferRelease(entry.buffer);
    wires.clear();
}
