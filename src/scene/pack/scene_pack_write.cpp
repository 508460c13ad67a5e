/*
 * Copies a live scene into a ScenePackRecord, hands it to the record writer and then puts the
 * scene back as it was. scenePackWrite drives the save: it fills bump placeholders, moves objects
 * posed by a saved bone tree, gathers, writes, and undoes the moves whether or not the write
 * succeeded. The gather functions each fill their own part of the record, copying plain data but
 * lending meshes and bone trees by pointer. The record's smart pointers would free those lent
 * objects, so scenePackReleaseBorrowed has to run before the record is destroyed.
 */
#include "scene/pack/scene_pack_write.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "device/lights/atlas_grid.h"
#include "device/lights/light_map_atlas.h"
#include "device/render_device.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_swap.h"
#include "player/frame/keyframe_store.h"
#include "scene/bones/bone_tree.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_image_hooks.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_parse.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/textures/slot_uploads.h"

namespace {

// Does nothing when the scene has no callback. During one scenePackWrite the fraction rises
// through 0.2, 0.7, 0.85 and 1.0, and the last value is reported even when the write failed.
void saveProgress(SceneContext* s, float fraction)
{
    if (s->saveProgress != nullptr)
        s->saveProgress("", fraction);
}

void gatherProject(SceneContext* s, ScenePackRecord* r)
{
    ScenePackProjectBlocks& p = r->project;
    // The stored header is only the starting point. The live settings below must be copied after
    // it, or the values from the stored header would win.
    p.header = s->packHeader;
    p.header.spareSetting = uint8_t(s->spareSetting);
    p.header.plantShadowMode = uint8_t(s->plantShadowMode);
    p.header.finePrecision = uint8_t(s->finePrecision);
    p.header.companionTextures = uint8_t(s->companionTextures);
    p.header.vertexFormatExtra = uint8_t(s->vertexFormatExtra);
    p.header.lightingLevel = int16_t(s->lightingLevel);
    // Two settings share one byte: keepTexturePixels in the low four bits and bumpSamplerMode in
    // the high four. With 1 and 2 the byte is 1 + 16 * 2 = 33.
    p.header.textureSettings = uint8_t((s->keepTexturePixels & 15) + 16 * s->bumpSamplerMode);
    p.sceneText = s->sceneText;
    // Without image data p.image stays empty, and refreshHeader then clears hasImage so that no
    // image block is written.
    if (s->projectImage != nullptr && s->projectImageSize > 0)
        p.image.assign(s->projectImage, s->projectImage + s->projectImageSize);
    // A null script text is replaced first, because assigning a null pointer to a std::string is
    // undefined behaviour.
    for (int32_t i = 0; i < SCENE_SCRIPT_TEXT_COUNT; ++i)
        p.scriptTexts[i] = s->scriptTexts[i] != nullptr ? s->scriptTexts[i] : "";
    std::copy(std::begin(s->scriptValues), std::end(s->scriptValues), p.scriptValues);
    r->worldObjectLocked.assign(std::begin(s->worldObjectLocked), std::end(s->worldObjectLocked));
    // Both limits are needed: the live count says how many links are in use, and
    // SCENE_OBJECT_LINKS keeps a larger count from reading past the array.
    for (int32_t l = 0; l < s->objectLinkCount && l < SCENE_OBJECT_LINKS; ++l) {
        const ObjectLink& link = s->objectLinks[l];
        PackObjectLink out;
        out.owner = link.owner;
        out.kind = link.kind;
        // Targets and points grow together, three floats per target, so target k owns points 3k to
        // 3k + 2. PackWriter::links finds the point of a target by that rule.
        for (int32_t k = 0; k < link.count && k < SCENE_LINK_TARGETS; ++k) {
            out.targets.push_back(link.targets[k]);
            out.points.insert(out.points.end(), link.points[k], link.points[k] + 3);
        }
        r->links.push_back(std::move(out));
    }
}

// Leaves the record's animation alone unless the store's active value is exactly 1. refreshHeader
// tests for the same value before it turns the animation block on.
void gatherAnimation(SceneContext* s, ScenePackRecord* r)
{
    if (s->keyframes == nullptr || s->keyframes->active != 1)
        return;
    const KeyframeStore& k = *s->keyframes;
    PackAnimation& a = r->animation;
    r->hasAnimation = true;
    a.hasAnimation = k.active;
    a.currentKey = k.currentKey;
    a.loopCount = k.loopCount;
    // Despite its name, keyCount holds the index of the last key. With lastKey 4 there are five
    // keys, 0 to 4, which is why n adds one here and PackWriter::animation adds one again.
    a.keyCount = k.lastKey;
    a.playSpeed = k.speed;
    a.cutFlags.assign(std::begin(k.cut), std::end(k.cut));
    std::copy(std::begin(s->animSettings), std::end(s->animSettings), a.settings);
    const size_t n = size_t(k.lastKey) + 1;
    for (size_t key = 0; key < n; ++key) {
        // The key arrays may be shorter than n. A missing key takes the fallback, so each key
        // still adds its full set of floats and later keys stay at their expected offset.
        const auto at = [&](const auto& keys, auto fallback) { return key < keys.size() ? keys[key] : fallback; };
        const Vec3 e = at(k.cameraKeys, Vec3{}), t = at(k.targetKeys, Vec3{}),
                   o = at(k.targetOffsetKeys, Vec3{});
        // Ten floats per key: camera, target, target offset and zoom. Key 2 therefore starts at
        // float 20, and the width must match the 10 that PackWriter::animation passes for the
        // camera keys.
        a.cameraKeys.insert(a.cameraKeys.end(), {e.x, e.y, e.z, t.x, t.y, t.z, o.x, o.y, o.z, at(k.zoomKeys, 0.0f)});
    }
    // Rows up to the last object that has keys.
    int32_t worldRows = 0, addedRows = 0;
    // Only position keys decide the row count. With keys on objects 0 and 3 there are four rows;
    // objects 1 and 2 keep their place with base values and zero keys, because a row's index is
    // its object's index.
    for (int32_t i = 0; i < s->worldCount; ++i)
        if (!k.keyArrays.worldPosition[i].empty())
            worldRows = i + 1;
    for (int32_t j = 0; j < s->addedCount; ++j)
        if (!k.keyArrays.addedPosition[j].empty())
            addedRows = j + 1;
    a.world.resize(size_t(worldRows));
    for (int32_t i = 0; i < worldRows; ++i) {
        // The base pose comes from the store, not from the mesh, and is kept apart from the keys
        // as six floats: position, then rotation.
        PackAnimation::Row& row = a.world[size_t(i)];
        const Vec3 p = k.worldBasePosition[i], q = k.worldBaseRotation[i];
        const float base[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
        std::copy(base, base + 6, row.base);
        const std::vector<Vec3>& position = k.keyArrays.worldPosition[i];
        const std::vector<Vec3>& rotation = k.keyArrays.worldRotation[i];
        const std::vector<float>& boneKey = k.keyArrays.worldBoneKey[i];
        for (size_t key = 0; key < n; ++key) {
            // A key is taken only when all three arrays hold it. If one is too short, all seven
            // floats are zero, so a row never mixes real and missing parts of a key.
            const bool has = key < position.size() && key < rotation.size() && key < boneKey.size();
            const Vec3 pos = has ? position[key] : Vec3{}, rot = has ? rotation[key] : Vec3{};
            row.keys.insert(row.keys.end(), {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, has ? boneKey[key] : 0.0f});
        }
    }
    a.added.resize(size_t(addedRows));
    for (int32_t j = 0; j < addedRows; ++j) {
        PackAnimation::Row& row = a.added[size_t(j)];
        const Vec3 p = k.addedBasePosition[j], q = k.addedBaseRotation[j];
        const float base[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
        std::copy(base, base + 6, row.base);
        const std::vector<Vec3>& position = k.keyArrays.addedPosition[j];
        const std::vector<Vec3>& rotation = k.keyArrays.addedRotation[j];
        const std::vector<Quat>& orientation = k.keyArrays.addedOrientation[j];
        const std::vector<float>& morphKey = k.keyArrays.addedMorphKey[j];
        for (size_t key = 0; key < n; ++key) {
            // The same rule as for world rows, with four arrays and eleven floats per key:
            // position, rotation, orientation and morph key.
            const bool has = key < position.size() && key < rotation.size() && key < orientation.size() &&
                             key < morphKey.size();
            const Vec3 pos = has ? position[key] : Vec3{}, rot = has ? rotation[key] : Vec3{};
            // A missing orientation takes this fixed value and not four zeros, unlike the other
            // parts of the key.
            const Quat o = has ? orientation[key] : Quat{1, 0, 0, 0};
            row.keys.insert(row.keys.end(),
                            {pos.x, pos.y, pos.z, rot.x, rot.y, rot.z, o.x, o.y, o.z, o.w, has ? morphKey[key] : 0.0f});
        }
    }
}

// Fills the settings, the sun and the plants. The writer emits the settings and sun blocks in
// every file without testing a header field, so both parts are filled here without a condition.
void gatherSettings(SceneContext* s, ScenePackRecord* r)
{
    PackSettings& p = r->settings;
    r->hasSettings = true;
    p.plantsFlag = s->plantsFlag != 0;
    p.modelSettingA = s->modelSettingA;
    p.modelSettingB = s->modelSettingB;
    p.highQualityMode = s->highQualityMode;
    p.storedSettingA = s->storedSettingA;
    p.modelSettingC = s->modelSettingC;
    // The live scene has a value for each of these, so they are marked as present together.
    p.hasCameraX = p.hasCameraY = p.hasCameraZoom = p.hasStoredSettingB = true;
    p.cameraX = s->cameraX;
    p.cameraY = s->cameraY;
    p.cameraZoom = s->cameraZoom;
    p.storedSettingB = s->storedSettingB;
    p.scriptSetting = s->scriptSetting;
    std::copy(std::begin(s->modelSettingALevels), std::end(s->modelSettingALevels), p.modelSettingALevels);
    std::copy(std::begin(s->scriptSettingLevels), std::end(s->scriptSettingLevels), p.scriptSettingLevels);
    std::copy(std::begin(s->visibilityLevels), std::end(s->visibilityLevels), p.visibilityLevels);
    p.sceneId = s->sceneId;
    p.hasTargetCodes = true;
    p.targetCodeA = s->targetCodeA;
    p.targetCodeB = s->targetCodeB;
    PackSunAndSky& sun = r->sun;
    r->hasSun = true;
    std::copy(std::begin(s->sceneColour), std::end(s->sceneColour), sun.sceneColour);
    std::copy(std::begin(s->sceneColour2), std::end(s->sceneColour2), sun.sceneColour2);
    std::copy(std::begin(s->dayLightColour), std::end(s->dayLightColour), sun.dayLightColour);
    sun.sunSpare = s->sunSpare;
    std::copy(std::begin(s->sunSpareGroup), std::end(s->sunSpareGroup), sun.sunSpareGroup);
    sun.sunDirection[0] = s->sunDirection.x;
    sun.sunDirection[1] = s->sunDirection.y;
    sun.sunDirection[2] = s->sunDirection.z;
    std::copy(std::begin(s->multiVector), std::end(s->multiVector), sun.multiVector);
    sun.hasMultiVector = true;
    for (int32_t i = 0; i < s->plantRecordCount; ++i)
        r->plants.push_back(s->plantRecords[i]);
}

// The precalculated copy the file holds for world object i.
MeshObject* geometryOf(SceneContext* s, int32_t i)
{
    // The extra-format copy is used only while vertexFormatExtra is on and this object has one.
    // Otherwise the choice falls to the other precalculated copy and at last to the plain world
    // object, so an object with no copy still has an entry.
    if (s->vertexFormatExtra != 0 && s->worldObjectsAltB[i] != nullptr)
        return s->worldObjectsAltB[i];
    return s->worldObjectsAltA[i] != nullptr ? s->worldObjectsAltA[i] : s->worldObjects[i];
}

// Copies the device's atlas entries in list order. The edge is recorded before the early return,
// so the record has it even when there is no device or atlas list.
void gatherLightmaps(SceneContext* s, ScenePackRecord* r)
{
    r->lightmapEdge = lightmapSize.load();
    if (s->device == nullptr || s->device->atlasList == nullptr)
        return;
    const int32_t edge = r->lightmapEdge;
    for (ListNode<AtlasEntry>* n = s->device->atlasList->first; n != nullptr; n = n->next) {
        PackLightmap map;
        // The size code counts quarters of the edge, and a cell width other than 1 or 2 becomes 4,
        // the full edge. With an edge of 1024, code 1 gives maps 256 texels wide, code 2 gives 512
        // and code 4 gives 1024.
        map.sizeCode = n->value.cellWidth == 1 || n->value.cellWidth == 2 ? n->value.cellWidth : 4;
        map.rgb = true;
        const size_t side = size_t(map.sizeCode) * size_t(edge) / 4;
        // The zeros stand for an entry without pixels. It is still added, so the maps after it
        // keep their position in the list.
        map.texels.assign(side * side * 3, 0);
        // The atlas holds four bytes per texel and the record three, so the fourth is dropped:
        // texel 5 is read from byte 20 and stored at byte 15.
        if (n->value.pixels != nullptr)
            for (size_t t = 0; t < side * side; ++t)
                std::memcpy(&map.texels[t * 3], n->value.pixels + t * 4, 3);
        r->lightmaps.push_back(std::move(map));
    }
}

// Gathers world objects with their optional extras, then added objects. The extras go into
// separate lists that name their owner by index, so world and added objects must be pushed in
// scene order with none left out.
void gatherObjects(SceneContext* s, const ScenePackSaveRequest& request, ScenePackRecord* r)
{
    // The precalculated copies are lent like the other meshes. There is one per world object, at
    // the same index, and the light maps are gathered only along with them.
    if (request.geometry) {
        for (int32_t i = 0; i < s->worldCount; ++i)
            r->geometry.emplace_back(geometryOf(s, i));
        r->geometryCount = s->worldCount;
        gatherLightmaps(s, r);
    }
    for (int32_t i = 0; i < s->worldCount; ++i) {
        MeshObject* m = s->worldObjects[i];
        PackWorldObject o;
        // This lends the scene's mesh to the record; no copy is made. scenePackReleaseBorrowed
        // takes it back.
        o.mesh.reset(m);
        o.secondTexture = m->secondTexture;
        o.smoothByTexture = m->smoothByTexture;
        o.extraValue = m->extraValue;
        o.hasClippedBuffer = m->hasClippedBuffer;
        o.kind = m->renderFlags0;
        o.hidden = m->hidden;
        std::copy(std::begin(m->reflectionSteps), std::end(m->reflectionSteps), o.reflectionSteps);
        std::copy(std::begin(m->reflectionStepSizes), std::end(m->reflectionStepSizes), o.reflectionStepSizes);
        r->worldObjects.push_back(std::move(o));
        // An object without faces is a point cloud. The world object block writes only position
        // and uv per vertex, so its normals and colours are kept here, seven floats per vertex:
        // ten vertices give 70 values, the count trailingBlocks checks.
        if (m->faceCount == 0) {
            PackPointData points;
            points.worldIndex = i;
            for (int32_t v = 0; v < m->vertexCount; ++v) {
                const MeshVertex& x = m->vertices[v];
                points.values.insert(points.values.end(), {x.normal.x, x.normal.y, x.normal.z, x.colour.x, x.colour.y,
                                                           x.colour.z, x.colour.w});
            }
            r->pointData.push_back(std::move(points));
            r->hasPointData = true;
        }
        // Only positions are kept, flattened to three floats per vertex. PackWriter::morphKeys
        // refuses a key whose length is not three times the vertex count.
        if (m->morphKeyCount > 0) {
            PackMorphKeys keys;
            keys.worldIndex = i;
            for (int32_t k = 0; k < m->morphKeyCount; ++k) {
                std::vector<float> key;
                for (int32_t v = 0; v < m->vertexCount; ++v) {
                    const Vec3& p = m->morphKeys[k][v].position;
                    key.insert(key.end(), {p.x, p.y, p.z});
                }
                keys.keys.push_back(std::move(key));
            }
            r->worldMorphKeys.push_back(std::move(keys));
        }
        BoneTree* tree = s->worldBoneTrees[i];
        // A saved tree that differs from the current one takes its place. scenePackWrite uses the
        // same test to choose the saved position and rotation, so the tree and the pose in the
        // file belong together.
        if (s->savedBoneTrees[i] != nullptr && s->savedBoneTrees[i] != tree)
            tree = s->savedBoneTrees[i];
        const bool hasNodes = s->worldNodeCount[i] > 0 && s->worldNodes[i] != nullptr;
        if (tree != nullptr) {
            PackBoneTree entry;
            entry.worldIndex = i;
            entry.boneSetting1 = m->boneSetting1;
            entry.boneSetting2 = m->boneSetting2;
            entry.enabled = tree->enabled;
            // A tree without a root or beyond the limits still enters the record, but the scene is
            // told that it will be skipped: PackWriter::boneTrees repeats this test and leaves it
            // out.
            if (tree->root == nullptr || !boneTreeCheckLimits(tree))
                s->boneTreeSkipped = 1;
            entry.tree.reset(tree);
            r->boneTrees.push_back(std::move(entry));
        }
        if (hasNodes) {
            PackNodeList list;
            list.worldIndex = i;
            BoneNode** nodes = s->worldNodes[i];
            for (int32_t k = 0; k < s->worldNodeCount[i]; ++k) {
                PackNodeList::Node node;
                const BoneNode* b = nodes[k];
                // A null node still adds an entry with no children. Children are stored as
                // positions in this list, so dropping a node would shift the ones after it.
                if (b != nullptr) {
                    node.pivot[0] = b->pivot.x, node.pivot[1] = b->pivot.y, node.pivot[2] = b->pivot.z;
                    for (int32_t c = 0; c < b->childCount; ++c)
                        if (b->children[c] != nullptr)
                            node.children.push_back(b->children[c]->index);
                }
                list.nodes.push_back(std::move(node));
            }
            r->nodeLists.push_back(std::move(list));
        }
        if (tree != nullptr || hasNodes) {
            // An object posed by a saved tree it no longer carries is written on bone 0 alone.
            const bool defaults = tree != s->worldBoneTrees[i] && !hasNodes;
            PackBoneWeights weights;
            weights.worldIndex = i;
            for (int32_t v = 0; v < m->vertexCount; ++v) {
                const MeshVertex& x = m->vertices[v];
                if (defaults) {
                    weights.indices.insert(weights.indices.end(), {0, 0, 0, 0});
                    weights.weights.insert(weights.weights.end(), {1, 0, 0, 0});
                } else {
                    // For these objects the four blend weights are read from the vertex colour,
                    // and the indices from blendIndices. Both lists hold four values per vertex,
                    // as PackWriter::boneWeights requires.
                    weights.indices.insert(weights.indices.end(), x.blendIndices, x.blendIndices + 4);
                    weights.weights.insert(weights.weights.end(), {x.colour.x, x.colour.y, x.colour.z, x.colour.w});
                }
            }
            r->boneWeights.push_back(std::move(weights));
        }
    }
    for (int32_t j = 0; j < s->addedCount; ++j) {
        MeshObject* m = s->addedObjects[j];
        PackAddedObject o;
        o.mesh.reset(m);
        o.objectStatus = m->objectStatus;
        o.secondTexture = m->secondTexture;
        o.kind = m->renderFlags0;
        o.envMapped = m->envMapped != 0;
        // With no text the string is left alone, since a null pointer cannot be assigned to it.
        if (m->text != nullptr)
            o.text = m->text;
        for (int32_t k = 0; k < 4; ++k) {
            // Each of the four placements is optional. A null one leaves its hasPlacement flag
            // unset, and the writer then skips that number.
            const AddedPlacement* p = s->addedPlacements[j][k];
            if (p == nullptr)
                continue;
            o.hasPlacement[k] = true;
            // Nine floats in the order the file uses: position, rotation, scaling.
            const float f[9] = {p->position.x, p->position.y, p->position.z, p->rotation.x, p->rotation.y,
                                p->rotation.z, p->scaling.x,  p->scaling.y,  p->scaling.z};
            std::copy(f, f + 9, o.placements[k]);
        }
        for (int32_t k = 0; k < m->morphKeyCount; ++k) {
            std::vector<float> key;
            for (int32_t v = 0; v < m->vertexCount; ++v) {
                const Vec3& p = m->morphKeys[k][v].position;
                key.insert(key.end(), {p.x, p.y, p.z});
            }
            o.morphKeys.push_back(std::move(key));
        }
        r->addedObjects.push_back(std::move(o));
        // m is still the scene's own pointer, so it can be used after o was moved into the record.
        // The extra mesh is lent separately and has to be released separately.
        if (m->extraMesh != nullptr) {
            PackExtraMesh extra;
            extra.addedIndex = j;
            extra.mesh.reset(m->extraMesh);
            r->extraMeshes.push_back(std::move(extra));
        }
    }
    r->addedFlags.assign(std::begin(s->addedObjectFlag), std::end(s->addedObjectFlag));
}

// A primary scene with a device takes its lights from the device's slots; a secondary scene, or
// one without a device, uses its own. Falloff and values come from the scene in both cases, by the
// same light number.
void gatherLights(SceneContext* s, ScenePackRecord* r)
{
    const bool device = s->isSecondary == 0 && s->device != nullptr;
    // The count is capped at SCENE_LIGHTS, so a larger counter cannot index past the light tables.
    const int32_t count = std::min(device ? s->device->lightCounter : s->lightCount, SCENE_LIGHTS);
    for (int32_t l = 0; l < count; ++l) {
        const LightSlot& slot = device ? s->device->lights[l] : s->sceneLights[l];
        PackLight light;
        const float f[8] = {slot.position.x, slot.position.y, slot.position.z, slot.colour[0], slot.colour[1],
                            slot.colour[2], slot.attenuation, slot.range};
        std::copy(f, f + 8, light.slot);
        light.sceneSwitch = slot.flag;
        light.falloff = s->lightFalloff[l];
        light.values = s->lightValues[l];
        r->lights.push_back(light);
    }
}

// A fresh JPEG 2000 copy through the image hook; false when there is no encoder or it fails.
bool encodeJ2k(const uint8_t* texels, int32_t w, int32_t h, int32_t channels, int32_t compression,
               std::vector<uint8_t>* out)
{
    // These tests let callers pass whatever the slot holds: null pixels or an empty size simply
    // count as no copy, and the caller tries its next form.
    if (sceneImageHooks.encodeJ2k == nullptr || texels == nullptr || w <= 0 || h <= 0)
        return false;
    int32_t length = 0;
    uint8_t* code = sceneImageHooks.encodeJ2k(texels, w, h, channels, compression, &length);
    if (code == nullptr || length <= 0) {
        // The buffer is released with std::free on both paths. A null pointer is harmless here,
        // and a buffer that came with length 0 is not leaked.
        std::free(code);
        return false;
    }
    out->assign(code, code + length);
    std::free(code);
    return true;
}

void gatherSlots(SceneContext* s, const ScenePackSaveRequest& request, ScenePackRecord* r)
{
    const bool best = (request.flags & SCENE_PACK_SAVE_BEST_COMPRESSION) != 0;
    r->hasSlotColours = true;
    // Each slot starts with the unused colour, and only slots in use replace it below, so the
    // table always has SCENE_TEXTURE_SLOTS entries.
    r->slotColours.assign(SCENE_TEXTURE_SLOTS, SCENE_PACK_UNUSED_SLOT_COLOUR);
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        const TextureSlot& slot = s->textureSlots[i];
        if (slot.inUse == 0)
            continue;
        r->slotColours[size_t(i)] = slot.avgColour;
        PackTexture t;
        t.slot = i;
        t.slotTag = slot.slotTag;
        t.alphaPercent = slot.alphaPercent;
        t.remapMode = slot.remapMode;
        t.remapParam = slot.remapParam;
        // The slot's own pixels come first, then the auxiliary copy. If both are null, encodeJ2k
        // returns false and the choice moves on to the PNG copy.
        const uint8_t* held = slot.pixels != nullptr ? slot.pixels : s->textureSlotAux[i];
        if (slot.encodedJ2k != nullptr) {
            t.form = PackImageForm::J2k;
            t.data.assign(slot.encodedJ2k, slot.encodedJ2k + slot.encodedJ2kLength);
        } else if (request.j2k != 0 && encodeJ2k(held, slot.width, slot.height, 4, best ? 10 : 50, &t.data)) {
            t.form = PackImageForm::J2k;
        } else if (slot.encodedPng != nullptr) {
            t.form = PackImageForm::Png;
            t.data.assign(slot.encodedPng, slot.encodedPng + slot.encodedPngLength);
        } else {
            // Without a copy the pixels themselves go into the file (every texture then raw).
            t.form = PackImageForm::Raw;
            const uint8_t* pixels = slot.pixels != nullptr ? slot.pixels : s->textureSlotAux[i];
            // The product is computed in size_t so that large sides do not overflow int. A 512 x
            // 256 texture takes 512 * 256 * 4 = 524288 bytes.
            if (pixels != nullptr && slot.width > 0 && slot.height > 0) {
                t.width = slot.width;
                t.height = slot.height;
                t.data.assign(pixels, pixels + size_t(slot.width) * size_t(slot.height) * 4);
            } else {
                // Pixels already released to the device: the slot keeps its place as a 16 x 16 image
                // of its average colour (bytes R, G, B, A from the low byte up).
                t.width = t.height = 16;
                // This gives 256 texels of four bytes, 1024 in all. A colour of 0xFF336699 is
                // stored as 0x99, 0x66, 0x33, 0xFF for each texel.
                for (int32_t k = 0; k < 256; ++k)
                    for (int32_t c = 0; c < 4; ++c)
                        t.data.push_back(uint8_t(slot.avgColour >> (8 * c)));
            }
        }
        r->textures.push_back(std::move(t));
    }
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        const TextureSlot& slot = s->bumpSlots[i];
        if (slot.inUse == 0)
            continue;
        PackBump b;
        b.slot = i;
        b.width = slot.width;
        b.height = slot.height;
        // One long side is enough: 64 x 8 counts as large and 16 x 16 does not. PackWriter::bumps
        // leaves out maps below this limit when the file uses JPEG 2000 textures, so encoding them
        // would be wasted.
        const bool large = slot.width >= 32 || slot.height >= 32;
        if (slot.encodedJ2k != nullptr) {
            b.form = PackImageForm::J2k;
            b.data.assign(slot.encodedJ2k, slot.encodedJ2k + slot.encodedJ2kLength);
        } else if (request.j2k != 0 && large && encodeJ2k(slot.pixels, slot.width, slot.height, 1, best ? 10 : 35, &b.data)) {
            b.form = PackImageForm::J2k;
        } else if (slot.pixels != nullptr) {
            // The record holds one plain height byte per texel at this point; packing happens in
            // the writer.
            b.form = PackImageForm::Packed;
            b.data.assign(slot.pixels, slot.pixels + size_t(slot.width) * size_t(slot.height));
        } else {
            // With neither an encoded copy nor pixels there is nothing to store, so the slot gets
            // no entry.
            continue;
        }
        r->bumps.push_back(std::move(b));
    }
}

}  // namespace

// Links, objects, lights, images and files are appended to the record's lists, so the record has
// to be empty at the start or entries would appear twice.
void scenePackGatherScene(SceneContext* s, const ScenePackSaveRequest& request, ScenePackRecord* r)
{
    gatherProject(s, r);
    gatherAnimation(s, r);
    gatherSettings(s, r);
    saveProgress(s, 0.2f);
    // Objects and lights are left out together. The header then gets version 0 for both blocks.
    if ((request.flags & SCENE_PACK_SAVE_NO_OBJECTS) == 0) {
        gatherObjects(s, request, r);
        gatherLights(s, r);
    }
    saveProgress(s, 0.7f);
    if ((request.flags & SCENE_PACK_SAVE_NO_TEXTURES) == 0)
        gatherSlots(s, request, r);
    saveProgress(s, 0.85f);
    // The bytes are copied and only the base name is kept, so the record does not depend on the
    // scene's file list afterwards.
    for (ListNode<EmbeddedFile*>* n = s->embeddedFiles.first; n != nullptr; n = n->next) {
        const EmbeddedFile* f = n->value;
        r->embeddedFiles.push_back({embeddedFileBaseName(f), std::vector<uint8_t>(f->data, f->data + f->size)});
    }
    r->pointCloudSize = s->pointCloudSize;
}

// Makes each smart pointer give up its object without deleting it; the returned pointer is ignored
// because the scene still owns the object. Afterwards the record's mesh pointers are null, so it
// can no longer be written.
void scenePackReleaseBorrowed(ScenePackRecord* r)
{
    for (PackMesh& m : r->geometry)
        (void)m.release();
    for (PackWorldObject& o : r->worldObjects)
        (void)o.mesh.release();
    for (PackAddedObject& o : r->addedObjects)
        (void)o.mesh.release();
    for (PackExtraMesh& e : r->extraMeshes)
        (void)e.mesh.release();
    for (PackBoneTree& t : r->boneTrees)
        (void)t.tree.release();
}

bool scenePackWrite(SceneContext* s, const char* path, const ScenePackSaveRequest& request, std::string* error)
{
    // This must come before the gathering, which reads the bump slots.
    if ((request.flags & SCENE_PACK_SAVE_NO_TEXTURES) == 0)
        sceneFillBumpPlaceholders(s);
    // Objects a saved tree placed are written where that tree put them.
    std::vector<std::pair<int32_t, std::pair<Vec3, Vec3>>> moved;
    for (int32_t i = 0; i < s->worldCount; ++i) {
        MeshObject* m = s->worldObjects[i];
        if (m == nullptr || s->savedBoneTrees[i] == nullptr || s->savedBoneTrees[i] == s->worldBoneTrees[i])
            continue;
        // The current pose is noted before it is overwritten, because this list is the only place
        // it can be restored from.
        moved.push_back({i, {m->position, m->rotation}});
        m->position = s->savedPositions[i];
        m->rotation = s->savedRotations[i];
    }
    ScenePackRecord record;
    scenePackGatherScene(s, request, &record);
    ScenePackSaveOptions options;
    options.flags = request.flags;
    options.geometry = request.geometry;
    options.packLightmaps = request.packLightmaps;
    // The reason is collected locally, so a null error pointer needs no special case and the
    // caller's string changes only on failure.
    std::string why;
    const bool written = scenePackWriteRecord(record, path, options, &why);
    // The scene takes over the new header only after a successful write, so that packHeader keeps
    // matching a file that was really written.
    if (written)
        s->packHeader = scenePackRefreshHeader(record, options);
    // This must run while record is still in scope, and on failure too, or its destructor would
    // free meshes and trees the scene still uses.
    scenePackReleaseBorrowed(&record);
    // The poses go back on both paths; a failed save must not leave objects where the saved tree
    // had put them.
    for (const auto& entry : moved) {
        s->worldObjects[entry.first]->position = entry.second.first;
        s->worldObjects[entry.first]->rotation = entry.second.second;
    }
    saveProgress(s, 1.0f);
    if (!written && error != nullptr)
        *error = why;
    return written;
}
