/*
 * Gathers the planes the frame will mirror, works out the draw order of the added objects and
 * draws the plain light-mapped world objects. renderMirrorPlanesStage runs these steps in turn,
 * and their results stay in the scene: mirrorPlanes with its object lists, and addedDrawList with
 * its count. The visibility marks in zoneMark must be set beforehand, since collecting and drawing
 * both read them. The object lists are filled here by appending and emptied by the mirror pre-pass
 * or its covers, so they have to be empty again before the next collection.
 */
#include "render/renders/mirror_planes.h"

#include <algorithm>
#include <cmath>

#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/view_matrices.h"
#include "mesh/mesh_record.h"
#include "render/passes/material_hooks.h"
#include "scene/frame/visibility.h"
#include "scene/scene_context.h"
#include "scene/vec_ops.h"

namespace {

// Both normals must have unit length for the 0.999 bound to mean nearly parallel. Opposite normals
// describe the same plane when the d values cancel: (0, 1, 0, -2) and (0, -1, 0, 2) give a dot of
// -1 and a d sum of 0, a match.
bool samePlane(const Plane& p, const Plane& k)
{
    const float dot = p.a * k.a + p.b * k.b + p.c * k.c;
    return (dot > 0.999f && std::fabs(p.d - k.d) < 0.001f) || (dot < -0.999f && std::fabs(p.d + k.d) < 0.001f);
}

}  // namespace

void renderCollectMirrorPlanes(SceneContext* s, const Vec3& eye, const Vec3& target, bool withMirrors)
{
    s->mirrorPlaneCount = 0;
    if (!withMirrors) return;
    static bool logged = false;
    const Vec3 view = sv::unit(sv::sub(target, eye));
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->renderFlags0 != 0 || o->planeCount <= 0 || o->zoneMark == 0) continue;
        for (int32_t j = 0; j < std::min(o->planeCount, 6); ++j) {
            const Plane& p = o->planes[j];
            int32_t match = -1;
            for (int32_t k = 0; k < s->mirrorPlaneCount; ++k)
                if (samePlane(p, s->mirrorPlanes[k].plane)) match = k;
            if (match >= 0) {
                // An object with two of its planes on the same record is listed twice. The blur
                // values stay those of the plane that opened the record.
                listAppend(s->mirrorPlanes[match].objects, i);
                continue;
            }
            const Vec3 n = sv::unit({p.a, p.b, p.c});
            if (n.x * view.x + n.y * view.y + n.z * view.z >= 0.7f) continue;
            if (s->mirrorPlaneCount >= SCENE_MIRROR_PLANES) {
                if (!logged) devLog("mirror planes: more than 128 in a frame; further planes are not mirrored");
                logged = true;
                continue;
            }
            MirrorPlane& m = s->mirrorPlanes[s->mirrorPlaneCount++];
            m.plane = p;
            // Normalised so that later samePlane calls compare against a unit normal.
            planeNormalize(m.plane);
            m.blurCount = o->reflectionSteps[j];
            m.blurStep = o->reflectionStepSizes[j];
            listAppend(m.objects, i);
        }
    }
}

void renderOrderAddedObjects(SceneContext* s)
{
    const int32_t n = std::min(s->addedCount, SCENE_OBJECTS);
    int32_t count = 0, first = 0;
    for (int32_t order = -1; order <= 1; ++order) {
        if (order == 0) first = count;
        for (int32_t j = 0; j < n; ++j) {
            const MeshObject* o = s->addedObjects[j];
            if (o == nullptr || o->drawOrder != order) continue;
            // A clone shares its source's key and so sorts beside it: source 2 and its clone at
            // index 9 both get 18, while a plain object 3 gets 19 and comes before them.
            const float key = order == 0 ? float((o->cloneSource >= 0 ? o->cloneSource : j) + 16) : 0.0f;
            s->addedDrawList[count++] = {key, j};
        }
        if (order == 0) sceneSortDrawList(s, s->addedDrawList, first, count - 1);
    }
    s->addedDrawCount = count;
}

void renderLightMappedPass(SceneContext* s, bool layerPerObject)
{
    RenderDevice& d = *s->device;
    devSetState(d, 6, 0);
    devSetState(d, 11, 0);
    devSetDrawCallback(d, 0, nullptr);
    if (!layerPerObject) devSetState(d, 18, 66);
    // The states set above stay in force even when the pass ends here.
    if (s->renderOptionWord2 != 0 || s->reflectionPlaneFlag != 0) return;
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i) {
        const MeshObject* o = s->worldObjects[i];
        if (o == nullptr || o->zoneMark == 0 || s->worldObjectLocked[i] != 0 || s->worldBoneTrees[i] != nullptr) continue;
        devSetWorld(d, o->worldMatrix);
        if (o->renderFlags0 != 0) continue;
        devSetState(d, 4, 1);
        devSetState(d, 4, 5);
        if (layerPerObject) devSetState(d, 18, 66);
        for (auto [kind, value] : {std::pair{10, 0}, {1, 1}, {1, 259}}) devSetState(d, kind, value);
        devSetGeometry(d, s->worldBuffers[i]);
        devDrawBuffer(d);
    }
}

void renderMirrorPlanesStage(SceneContext* s, const Vec3& eye, const Vec3& target, bool withMirrors, int32_t glowShift,
                             bool layerPerObject)
{
    renderCollectMirrorPlanes(s, eye, target, withMirrors);
    s->device->sceneTextureBase = glowShift;
    hookTextureBase = glowShift;
    // Clears neighbourMark, not zoneMark, which the light-mapped pass below still reads.
    for (int32_t i = 0; i < std::min(s->worldCount, SCENE_OBJECTS); ++i)
        if (MeshObject* o = s->worldObjects[i]) o->neighbourMark = 0;
    renderOrderAddedObjects(s);
    renderLightMappedPass(s, layerPerObject);
}
