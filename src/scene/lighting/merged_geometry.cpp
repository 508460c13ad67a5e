/*
 * Computes plant shadow maps, uploads them as textures and projects them onto merged ground
 * meshes, with one buffer for each zone object that receives a shadow. Plants are reached through
 * a hook that fills a PlantView; without the hook they count as absent. A map is stored as a
 * square of bytes in mergedData, with its side in mergedFlags. The maps must exist before the
 * ground pass, which binds their textures, and the built-in shadow test reads the same bytes
 * later. The scene's mode words, precision and draw radii are set here too.
 */
#include "scene/lighting/merged_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "device/buffers/effect_storage.h"
#include "device/lights/device_lights.h"
#include "device/lights/light_geometry.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/triangle.h"
#include "mesh/bsp/bsp_environment.h"
#include "mesh/collision/collision_object.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_builder.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/coplanar_simplify.h"
#include "mesh/topology/vertex_weld.h"
#include "scene/lighting/emittance.h"
#include "scene/lighting/raster_grid.h"
#include "scene/lighting/zone_links.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "scene/vec_ops.h"

MeshObject* sceneWeldAndSimplifyMesh(MeshObject* mesh)
{
    MeshObject* current = meshClone(mesh);
    for (int pass = 0; pass < 2; ++pass) {
        MeshObject* welded = meshWeldVertices(current, tolFine(), 0.001f);
        meshDelete(current);
        // One more than the highest tag: tags 0, 2 and 5 give 6, and a mesh without faces gives 0.
        int32_t tags = 0;
        for (int32_t f = 0; f < welded->faceCount; ++f) tags = std::max(tags, welded->faces[f].tag + 1);
        MeshObject* simplified = meshSimplifyCoplanarByTag(welded, tags, 0);
        // Exactly one of the two meshes survives a pass, and the next pass or the caller takes it
        // over.
        if (simplified == nullptr) {
            current = welded;
        } else {
            meshDelete(welded);
            current = simplified;
        }
    }
    return current;
}

// The builder is reused from call to call, so its counts are reset first. weld has to return a
// mesh of its own, because its input is deleted right after.
MeshObject* sceneMergeInWorld(MeshBuilder& builder, MeshObject* copy, MeshObject* (*weld)(MeshObject*))
{
    meshUpdateWorldCoords(copy);
    builder.vertexCount = builder.faceCount = 0;
    meshBuilderAppendWorld(&builder, copy);
    meshDelete(copy);
    MeshObject* built = meshBuilderToMesh(&builder);
    MeshObject* g = weld(built);
    meshDelete(built);
    meshCalculateNormals(g, -1);
    // The vertices already hold world coordinates; keeping the old position or rotation would
    // apply the placement twice.
    g->position = g->rotation = {0, 0, 0};
    g->transformMode = 0;
    return g;
}

// Leaves the input alone and hands the caller a new mesh. Vertices are relinked to the welded
// faces before normals are made.
MeshObject* meshWeld(MeshObject* mesh, float distance, float uvTolerance)
{
    MeshObject* welded = meshWeldVerticesRoots(mesh, distance, uvTolerance);
    meshRelinkFaceVertices(welded);
    meshCalculateNormals(welded, -1);
    return welded;
}

MeshObject* meshWeldTwice(MeshObject* mesh)
{
    // The starting clone lets each pass free its input without touching the caller's mesh.
    MeshObject* current = meshClone(mesh);
    for (int pass = 0; pass < 2; ++pass) {
        MeshObject* welded = meshWeld(current, tolFine(), 0.001f);
        meshDelete(current);
        current = welded;
    }
    return current;
}

// --- Mode commands and precision ------------------------------------------------------------------

void sceneApplyModeCommand(SceneContext* s, int32_t command)
{
    // The commands only store values. Shadow maps and buffers that are already built stay as they
    // are until the next build reads the new words.
    switch (command) {
    case 1: s->singleLightMode = 1; break;
    // Also clears the word that command 5 sets, so 5 has to follow 2 to have an effect.
    case 2: s->singleLightMode = 0; s->lightingOptionC = 0; break;
    case 3: s->lightingOptionB = 0; break;
    case 4: s->lightingOptionB = 1; break;
    case 5: s->lightingOptionC = 1; break;
    case 6: s->emittanceEnabled = 1; break;
    case 7: s->renderOptionWord = 0; break;
    case 8: s->renderOptionWord = 1; break;
    // This word picks the map side in shadowMapSize: 1 gives 64 or 128, 0 gives 32 or 64, and -1
    // gives 16 or 32.
    case 9: s->plantShadowDetail = 1; break;
    case 10: s->plantShadowDetail = 0; break;
    case 13: s->plantShadowDetail = -1; break;
    case 11: s->textureSwapMode = 1; break;
    case 12: s->textureSwapMode = 0; break;
    case 29: s->textureSwapMode = 555; break;
    case 14: s->forceAlphaMode = 1; break;
    case 15: s->forceAlphaMode = 0; break;
    // Read when a world object is split; with 0 its flat buffer entry becomes null.
    case 16: s->flatShadowBuffers = 1; break;
    case 26: s->flatShadowBuffers = 0; break;
    case 17: s->plantShadowMode = 0; break;
    // shadePlants only asks whether this word is zero, so 666 and 1332 project plants in the same
    // way there.
    case 18: s->plantShadowMode = 666; break;
    case 21: s->plantShadowMode = 1332; break;
    case 19: s->renderOptionWord2 = 1; break;
    case 20: s->renderOptionWord2 = 0; break;
    case 22: s->plantTestMode = 0; break;
    case 23: s->plantTestMode = 1; break;
    case 24: s->loadBuildsBuffers = 1; break;
    case 25: s->loadBuildsBuffers = 0; break;
    case 27: s->objectLightOption = 1; break;
    case 28: s->objectLightOption = 0; break;
    // Commands 30, 31 and 36 write both words, so no earlier choice is left in the second one.
    case 30: s->waterEffect[0] = 1; s->waterEffect[1] = 0; break;
    case 31: s->waterEffect[0] = 0; s->waterEffect[1] = 0; break;
    case 36: s->waterEffect[0] = 1; s->waterEffect[1] = 1; break;
    case 32: s->dayLightSpot = 1; break;
    case 33: s->dayLightSpot = 0; break;
    case 34: s->deviceOptionByte = 0; break;
    case 35: s->deviceOptionByte = 1; break;
    default: break;
    }
}

void sceneSetDefaultPrecision(SceneContext* s) { sceneSetGeometryPrecision(s, 0); }
void sceneSetEnvPrecalcTexture(SceneContext* s, int32_t slot) { s->envPrecalcTexture = slot; }
// Sets lightDrawMargin, a different field from the lightMargin that the light split measures with.
void sceneSetLightMargin(SceneContext* s, float margin) { s->lightDrawMargin = margin; }

namespace {

// A negative boundingRadius means not computed yet. Once filled it is reused, so code that changes
// the geometry must make it negative again to get a new value.
float cachedRadius(MeshObject* o)
{
    if (o->boundingRadius < 0.0f)
        o->boundingRadius = meshGetRadius(o);
    return o->boundingRadius;
}

}  // namespace

void sceneSaveObjectRadii(SceneContext* s)
{
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (MeshObject* o = s->worldObjects[i])
            o->drawRadius = cachedRadius(o);
    for (int32_t j = 0; j < s->addedCount && j < SCENE_OBJECTS; ++j) {
        MeshObject* o = s->addedObjects[j];
        if (o == nullptr)
            continue;
        // The source counts only if its index is in range and its slot filled; otherwise the
        // object uses its own radius. The source's boundingRadius is read, not its drawRadius, so
        // it does not matter which of the two comes first in the list.
        const int32_t source = o->impostorSourceIndex;
        MeshObject* from = source >= 0 && source < s->addedCount && source < SCENE_OBJECTS && s->addedObjects[source]
                               ? s->addedObjects[source]
                               : o;
        o->drawRadius = cachedRadius(from);
    }
}

// --- Merged geometry ------------------------------------------------------------------------------

namespace {

constexpr int32_t GROUND_VERTEX_FORMAT = 2162887;
constexpr int32_t PLANT_GRID = 4;  // subdivisions of the projected plant square

bool describePlant(SceneContext* s, int32_t p, PlantView* view)
{
    *view = PlantView{};
    return scenePlantHooks.describe != nullptr && scenePlantHooks.describe(s, p, view);
}

// levels is the index of the last level, not a count: 0 looks at level 0 alone, and a negative
// value looks at none and gives false.
bool plantHasFaces(const PlantView& v)
{
    for (int32_t l = 0; l <= std::min(v.levels, PLANT_LEVELS - 1); ++l)
        if (v.levelMeshes[l] != nullptr && v.levelMeshes[l]->faceCount > 0) return true;
    return false;
}

// Gives the side of the square map. Size classes up to 3 get half the side of larger ones, and a
// detail other than 0 or 1 falls to the smallest pair.
int32_t shadowMapSize(int32_t detail, int32_t sizeClass)
{
    const int32_t small = sizeClass <= 3;
    if (detail == 1) return small ? 64 : 128;
    if (detail == 0) return small ? 32 : 64;
    return small ? 16 : 32;
}

// The map supplies only the alpha; the colour is the same in every texel. A plant without a stored
// map is skipped, so this can be called for all plants.
void uploadPlantTexture(SceneContext* s, int32_t p, const uint8_t colour[3])
{
    const int32_t d = s->mergedFlags[p];
    const uint8_t* map = s->mergedData[p];
    if (map == nullptr || d <= 0 || s->device == nullptr) return;
    std::vector<uint8_t> rgba(size_t(d) * size_t(d) * 4);
    for (size_t i = 0; i < size_t(d) * size_t(d); ++i) {
        for (int c = 0; c < 3; ++c) rgba[i * 4 + size_t(c)] = s->whiteShadows ? 255 : colour[c];
        rgba[i * 4 + 3] = map[i];
    }
    devTextureSet(*s->device, s->plantShadowTextureBase + p, d, d, rgba.data(), d, d, 1);
}

void colourBytes(const SceneContext* s, uint8_t out[3])
{
    // Cut down, not rounded: 0.5 gives 127. The clamp keeps colours above 1 or below 0 from
    // wrapping in the byte.
    for (int c = 0; c < 3; ++c) out[c] = uint8_t(std::clamp(int32_t(s->sceneColour[c] * 255.0f), 0, 255));
}

void rebuildEmittanceTextures(SceneContext* s)
{
    if (s->device == nullptr || s->emittanceEnabled == 0) return;
    for (int32_t i = 0; i < SCENE_TEXTURE_SLOTS; ++i) {
        if (!s->textureSlots[i].inUse) continue;
        // The old emittance texture goes first, since the new one is built for the same scene
        // slot.
        devTextureRelease(*s->device, i + EMITTANCE_TEXTURE_BASE);
        sceneBuildSlotEmittance(s, i, s->bumpSlots[i].pixels, s->bumpSlots[i].width, s->bumpSlots[i].height);
    }
}

void buildPlantMap(SceneContext* s, int32_t p, const PlantView& view, const uint8_t colour[3])
{
    const int32_t d = shadowMapSize(s->plantShadowDetail, view.sizeClass);
    // The alpha of the plant's texture, transposed.
    std::vector<uint8_t> alpha;
    int32_t tw = 0, th = 0;
    if (view.textureSlot >= 0 && view.textureSlot < SCENE_TEXTURE_SLOTS) {
        const TextureSlot& t = s->textureSlots[view.textureSlot];
        if (t.pixels != nullptr && t.width > 0 && t.height > 0) {
            // Width and height change places with the transposition. For a texture 4 wide and 2
            // high, tw is 2 and th is 4, and the pixel at x 3, y 1 goes to 3 * 2 + 1 = 7.
            tw = t.height;
            th = t.width;
            alpha.resize(size_t(tw) * size_t(th));
            for (int32_t y = 0; y < t.height; ++y)
                for (int32_t x = 0; x < t.width; ++x)
                    alpha[size_t(x) * size_t(tw) + size_t(y)] = t.pixels[(size_t(y) * size_t(t.width) + size_t(x)) * 4 + 3];
        }
    }
    // A plant without usable pixels gets a single opaque texel, so its shape alone makes the
    // shadow.
    if (alpha.empty()) {
        alpha.assign(1, 255);
        tw = th = 1;
    }
    uint8_t* map = plantCoverageMap(s, p, d, d, alpha.data(), tw, th);
    // A failed map leaves the earlier one and its texture in place. On success the scene owns the
    // new map and releases it with std::free, so it has to come from malloc.
    if (map == nullptr) return;
    std::free(s->mergedData[p]);
    s->mergedData[p] = map;
    s->mergedFlags[p] = int16_t(d);
    uploadPlantTexture(s, p, colour);
}

// The merged ground of zone object o: its inverted faces without a face byte, in world space, welded.
MeshObject* groundMesh(MeshBuilder& builder, const MeshObject* o)
{
    MeshObject* inverted = meshCloneInverted(o);
    // The tags serve only to pick faces: those with a face byte get 1 and are left out by the
    // extraction of tag 0.
    for (int32_t f = 0; f < inverted->faceCount; ++f) inverted->faces[f].tag = inverted->faces[f].faceByte != 0 ? 1 : 0;
    MeshObject* ground = meshExtractByTag(inverted, 0);
    meshDelete(inverted);
    // The extracted mesh is handed over and freed inside the merge. Null means the zone has no
    // ground to shade.
    return ground != nullptr ? sceneMergeInWorld(builder, ground, meshWeldTwice) : nullptr;
}

void shadePlants(SceneContext* s, CollisionObject& receiver)
{
    RenderDevice& d = *s->device;
    bool first = true;
    for (int32_t p = 0; p < s->plantCount && p < SCENE_OBJECTS; ++p) {
        PlantView view;
        if (!describePlant(s, p, &view) || !plantHasFaces(view)) continue;
        // The next free light slot is borrowed for one plant at a time. The counter is put back to
        // q after each, so any number of plants needs just one slot.
        const int32_t q = d.lightCounter;
        if (q < 0 || q >= LIGHT_SLOT_COUNT) continue;  // no free light slot: not drawn
        devBindStage0(d, s->plantShadowTextureBase + p);
        const Vec3 extent = sv::sub(view.boxMax, view.boxMin);
        Vec3 centre;
        float halfU, halfV;
        int32_t flags;
        if (s->plantShadowMode != 0) {
            centre = view.position;
            // Half sizes come from the plant's box: extents of 3 and 4 across and 6 in height give
            // 0.4 * 5 = 2 and 0.5 * 6 = 3.
            halfU = 0.4f * std::sqrt(extent.x * extent.x + extent.z * extent.z);
            halfV = 0.5f * extent.y;
            // The lowest bit is set just for the first plant that is projected; skipped plants do
            // not use it up.
            flags = first ? 7 : 6;
        } else {
            centre = sv::add(view.position, sv::scale(sv::add(view.boxMin, view.boxMax), 0.5f));
            // In this mode the square is fixed at 3 each way around the middle of the box,
            // whatever the plant's size.
            halfU = halfV = 3.0f;
            flags = first ? 3 : 2;
        }
        // sunDirection is the way the light travels, so going against it puts the light on the
        // sun's side of the plant.
        const Vec3 light = sv::sub(centre, sv::scale(s->sunDirection, 100.0f));
        devSetLight(d, q, light, 1.0f, 1.0f, 1.0f, 0.0f, 50.0f);
        devObjectLightGeometryEx(d, q, centre, halfU, halfV, &receiver, PLANT_GRID, flags);
        d.lightCounter = q;
        first = false;
    }
}

// Bits 1, 2 and 4 choose the maximum in x, y and z. Corner 5 is at maximum x, minimum y and
// maximum z.
Vec3 plantCorner(const PlantView& v, int32_t corner)
{
    return {v.position.x + ((corner & 1) ? v.boxMax.x : v.boxMin.x),
            v.position.y + ((corner & 2) ? v.boxMax.y : v.boxMin.y),
            v.position.z + ((corner & 4) ? v.boxMax.z : v.boxMin.z)};
}

// The first box face the segment from the point towards the sun crosses.
bool boxBlocks(const PlantView& v, const Vec3& point, const Vec3& sun)
{
    // Two triangles for each side of the box, as plantCorner numbers, in the order low z, high z,
    // low y, high y, low x, high x.
    static const int32_t faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    const Vec3 start = sv::sub(point, sv::scale(sun, 1000.0f));
    for (const auto& f : faces) {
        const Vec3 a = plantCorner(v, f[0]), b = plantCorner(v, f[1]), c = plantCorner(v, f[2]);
        Vec3 n, hit;
        vec3Cross(n, sv::sub(c, a), sv::sub(b, a));
        if (segmentHitsTriangle(start, point, a, b, c, n, hit)) return true;
    }
    return false;
}

}  // namespace

void sceneBuildMergedGeometry(SceneContext* s)
{
    // Kept because the build runs at normal precision; the last line puts the fine setting back.
    const int32_t fine = s->finePrecision;
    sceneSetGeometryPrecision(s, 0);
    uint8_t colour[3];
    colourBytes(s, colour);
    if (s->device != nullptr) {
        RenderDevice& d = *s->device;
        if (s->plantCount > 0) {
            for (int32_t p = 0; p < s->plantCount && p < SCENE_OBJECTS; ++p) {
                PlantView view;
                if (describePlant(s, p, &view) && view.lightBox != nullptr && !view.lightBox->ready)
                    scenePlantLightBox(s, p);
            }
            // No texture swap file exists, so there are no swapped pixels to read back.
            rebuildEmittanceTextures(s);
        }
        // All maps and textures come before the ground loop, because one zone can receive shadows
        // from every plant.
        for (int32_t p = 0; p < s->plantCount && p < SCENE_OBJECTS; ++p) {
            PlantView view;
            if (describePlant(s, p, &view) && plantHasFaces(view)) buildPlantMap(s, p, view, colour);
        }
        devSetAmbient(d, s->sceneColour[0], s->sceneColour[1], s->sceneColour[2]);
        devSetState(d, 17, 66);
        MeshBuilder builder{};
        meshBuilderInit(&builder, 30000, 30000);
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i) {
            const MeshObject* o = s->worldObjects[i];
            if (o == nullptr || o->renderFlags0 != ZONE_KIND || std::strstr(o->name, "UNDERWATER") != nullptr) continue;
            EffectBuffer*& target = s->mergedBuffers[i];
            sceneReleaseBuffer(target);
            // A fresh buffer is made before it is known whether anything will be drawn; its index
            // count, set to zero here, tells at the end.
            target = constructEffectBuffer(new EffectBuffer);
            devBufferAttach(*target, d);
            target->formatFlags = GROUND_VERTEX_FORMAT;
            devBufferAlloc(*target, 12000, 27000);
            target->vertexCount = target->indexCount = 0;
            MeshObject* g = groundMesh(builder, o);
            if (g != nullptr) {
                CollisionObject receiver;
                collisionObjectInit(&receiver, g, 0.0f, 0.0f, 9);
                collisionObjectSetMatrix(&receiver, sv::identity());
                // The device's dynamic buffer is the zone's own only while the plants are
                // projected, then the usual one is put back so later drawing does not land in it.
                d.dynamicBuffer = target;
                shadePlants(s, receiver);
                d.dynamicBuffer = &d.dynamicBuffers[2];
                // The collision object was built from g, so its environment is released before the
                // mesh is deleted.
                bspEnvReleasePolygonContexts(&receiver.environment);
                bspEnvFree(&receiver.environment);
                meshDelete(g);
            }
            // No shadow reached this ground, so the empty buffer is not kept.
            if (target->indexCount == 0) sceneReleaseBuffer(target);
        }
        meshBuilderRelease(&builder);
    }
    sceneSetGeometryPrecision(s, fine == 1);
}

// Works from the stored maps without computing coverage again, so a changed detail word has no
// effect here. With no plants it just applies the current precision.
void sceneUploadPlantShadowTextures(SceneContext* s)
{
    if (s->plantCount == 0) {
        sceneSetGeometryPrecision(s, s->finePrecision != 0);
        return;
    }
    rebuildEmittanceTextures(s);
    uint8_t colour[3];
    colourBytes(s, colour);
    for (int32_t p = 0; p < s->plantCount && p < SCENE_OBJECTS; ++p) uploadPlantTexture(s, p, colour);
}

void sceneFreeVegetationBuffers(SceneContext* s)
{
    // Runs over every slot, not just up to plantCount, so maps are freed even if the number of
    // plants has dropped since the build.
    for (int32_t p = 0; p < SCENE_OBJECTS; ++p) {
        if (s->mergedData[p] == nullptr) continue;
        std::free(s->mergedData[p]);
        s->mergedData[p] = nullptr;
        s->mergedFlags[p] = 0;
        if (s->device != nullptr) devTextureRelease(*s->device, s->plantShadowTextureBase + p);
    }
    for (EffectBuffer*& b : s->mergedBuffers) sceneReleaseBuffer(b);
}

int32_t scenePlantBoxBlocksSunBuiltIn(SceneContext* s, int32_t plant, const Vec3& point)
{
    PlantView view;
    if (!describePlant(s, plant, &view) || view.levels < 0) return 0;
    return boxBlocks(view, point, s->sunDirection) ? 1 : 0;
}

int32_t scenePlantShadowAtBuiltIn(SceneContext* s, int32_t plant, const Vec3& point, float size)
{
    PlantView view;
    if (!describePlant(s, plant, &view) || view.levels < 0) return 0;
    const Vec3 sun = s->sunDirection;
    // The box test comes first and settles most of the work cheaply: a ray that misses the box
    // never needs the map.
    if (!boxBlocks(view, point, sun)) return 0;
    const int32_t d = plant >= 0 && plant < SCENE_OBJECTS ? s->mergedFlags[plant] : 0;
    const uint8_t* map = plant >= 0 && plant < SCENE_OBJECTS ? s->mergedData[plant] : nullptr;
    // A plant without a map casts no shadow in this test, and a zero size would divide by zero
    // below.
    if (map == nullptr || d <= 0 || size == 0.0f) return 0;
    // Where the sun ray through the point crosses the plane through the plant's middle facing the sun.
    const Vec3 centre{view.position.x, view.position.y + (view.boxMin.y + view.boxMax.y) * 0.5f, view.position.z};
    const float along = vec3Dot(sun, sun);
    if (along == 0.0f) return 0;
    // Solves for the point where the offset from centre is at right angles to the sun. Dividing by
    // the squared length makes it work for any length: with the point at height 0, the centre at 5
    // and sun (0, -2, 0), t is -10 / 4 = -2.5, and -2.5 * -2 reaches height 5.
    const float t = vec3Dot(sv::sub(centre, point), sun) / along;
    const Vec3 rel = sv::sub(sv::add(point, sv::scale(sun, t)), centre);
    Vec3 axisU, axisV;
    vec3OrthoAxisFromDir(axisU, sun, 0);
    vec3OrthoAxisFromDir(axisV, sun, 1);
    // size is half the width the map covers. An offset of 2 with size 4 gives 0.25 + 0.5 = 0.75,
    // which is column 48 of a map with side 64.
    const float u = vec3Dot(rel, axisU) * 0.5f / size + 0.5f;
    const float v = vec3Dot(rel, axisV) * 0.5f / size + 0.5f;
    const int32_t cu = int32_t(u * float(d)), cv = int32_t(v * float(d));
    // Outside the map there is no shadow, even though the ray met the box.
    if (cu < 0 || cv < 0 || cu >= d || cv >= d) return 0;
    // v picks the row and u the column; a value of exactly 128 still counts as lit.
    return map[size_t(cv) * size_t(d) + size_t(cu)] > 128 ? 1 : 0;
}
