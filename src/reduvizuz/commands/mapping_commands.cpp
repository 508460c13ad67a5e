// Texture-mapping commands: MAPPER and a sub-keyword naming a projection or an edit of the existing
// coordinates, MAPPING BOUND n and MAPPERFULLSCENESCALING f. Each picks the objects and calls one
// mapping operation; the longer forms (CLOSE RADIAL, PLANAR RADIAL, BOUND ORTHO, PARADIZE HEAVENLY)
// are tested first. ALL, THIS, CLOSE and PLANAR let the line go on.

#include "reduvizuz/families.h"

#include "mesh/mapping/region_mapping.h"
#include "mesh/mapping/texture_projection.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/mapping/auto_mapping.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/words.h"
#include "scene/scene_context.h"

#include <cstring>

namespace {

constexpr float AUTO_MAP_SCALE = 0.5f;

template <class Fn>
void eachAddressed(SceneContext* s, Fn&& fn)
{
    genForEachAddressed(s, [&](int32_t, MeshObject* o) {
        fn(o);
        o->changed = 1;
    });
}

// THIS and AUTOMATIC: the selected world objects (none while added objects are addressed), or the
// focused object of the addressed table.
void autoMapAddressed(SceneContext* s)
{
    if (selectionMode == 1) {
        if (addedSelectionMode == 1)
            return;
        genForEachSelected(s, [&](int32_t i, MeshObject*) { genAutoMapWorldObject(s, i, AUTO_MAP_SCALE); });
        return;
    }
    if (addedSelectionMode == 1)
        genAutoMapAddedObject(s, s->selectedObject, AUTO_MAP_SCALE);
    else
        genAutoMapWorldObject(s, s->selectedObject, AUTO_MAP_SCALE);
}

void scaleYHalfAndShift(MeshObject* o)
{
    meshMappingScale(o, 1.0f, 0.5f);
    for (int32_t i = 0; i < o->vertexCount; ++i)
        if (o->vertices[i].mark != 0)
            o->vertices[i].uv.y += 0.5f;
}

using MeshOp = void (*)(MeshObject*);

struct NamedOp {
    const char* word;
    MeshOp op;
};

// The sub-keywords that run one operation on every addressed object and end the line.
const NamedOp plainOps[] = {
    {"SPHERICAL", meshMappingSpherical},
    {"CYLINDRICAL", meshMappingCylindrical},
    {"CYLINDRICALORTHO", meshMappingCylindricalOrtho},
    {"XY", [](MeshObject* o) { meshMappingAxisPlanar(o, 0); }},
    {"YZ", [](MeshObject* o) { meshMappingAxisPlanar(o, 1); }},
    {"XZ", [](MeshObject* o) { meshMappingAxisPlanar(o, 2); }},
    {"INVERTX", meshMappingInvertU},
    {"INVERTY", meshMappingInvertV},
    {"INVERTLOCALX", meshMappingInvertLocalX},
    {"INVERTLOCALY", meshMappingInvertLocalY},
    {"ROTATELEFT90", meshMappingRotateLeft},
    {"ROTATERIGHT90", meshMappingRotateRight},
    {"ROTATELOCALLEFT90", meshMappingRotateLocalLeft},
    {"ROTATELOCALRIGHT90", meshMappingRotateLocalRight},
    {"ROTATELOCALLEFT45", [](MeshObject* o) { meshMappingRotateDegrees(o, 45.0f); }},
    {"ROTATELOCALRIGHT45", [](MeshObject* o) { meshMappingRotateDegrees(o, -45.0f); }},
    {"SCALE2", [](MeshObject* o) { meshMappingScale(o, 2.0f, 2.0f); }},
    {"SCALE4", [](MeshObject* o) { meshMappingScale(o, 4.0f, 4.0f); }},
    {"SCALE8", [](MeshObject* o) { meshMappingScale(o, 8.0f, 8.0f); }},
    {"SCALEDIV2", [](MeshObject* o) { meshMappingScale(o, 0.5f, 0.5f); }},
    {"SCALEY2", [](MeshObject* o) { meshMappingScale(o, 1.0f, 2.0f); }},
    {"SCALEYDIV2", [](MeshObject* o) { meshMappingScale(o, 1.0f, 0.5f); }},
    {"SCALEYDIV2ANDHALF", scaleYHalfAndShift},
};

} // namespace

bool rzMapper(RzLine& line)
{
    SceneContext* s = line.scene;
    const char* w1 = line.word(1);
    const char* w2 = line.word(2);
    if (rzIs(w1, "ALL")) {
        genAutoMapAll(s, AUTO_MAP_SCALE);
        return false;
    }
    if (rzIs(w1, "THIS") || rzIs(w1, "AUTOMATIC")) {
        autoMapAddressed(s);
        return rzIs(w1, "AUTOMATIC");
    }
    if (rzIs(w1, "CLOSE")) {
        const bool radial = rzIs(w2, "RADIAL");
        eachAddressed(s, radial ? meshMappingRadial : meshMappingPlanarByRegion);
        return radial;
    }
    if (rzIs(w1, "PLANAR")) {
        const bool radial = rzIs(w2, "RADIAL");
        eachAddressed(s, radial ? meshMappingPlanarRadial : meshMappingPlanar);
        return radial;
    }
    if (rzIs(w1, "BOUND")) {
        eachAddressed(s, rzIs(w2, "ORTHO") ? meshMappingPlanarBoundsOrtho : meshMappingPlanarBounds);
        return true;
    }
    if (rzIs(w1, "PARADIZE")) {
        eachAddressed(s, rzIs(w2, "HEAVENLY") ? genMapParadizeAtlas : genMapParadize);
        return true;
    }
    for (const NamedOp& op : plainOps)
        if (rzIs(w1, op.word)) {
            eachAddressed(s, op.op);
            return true;
        }
    return false;
}

bool rzMappingBound(RzLine& line)
{
    if (!rzIs(line.word(1), "BOUND"))
        return false;
    int32_t type = 0;
    genReadInt(line.word(2), type);
    // Another type maps nothing, so it leaves the selection marks as they were too.
    if (type >= 0 && type <= 2)
        eachAddressed(line.scene, [type](MeshObject* o) { meshMappingAxisPlanar(o, type); });
    return true;
}

bool rzMapperFullSceneScaling(RzLine& line)
{
    genReadFloat(line.word(1), genFullSceneScale);
    const float f = genFullSceneScale;
    SceneContext* s = line.scene;
    MeshObject** objects = genAddressedArray(s);
    const int32_t count = genAddressedCount(s);
    for (int32_t i = 0; i < count; ++i) {
        MeshObject* o = objects[i];
        if (o == nullptr || (selectionMode == 1 && selectionMarks[i] == 0))
            continue;
        meshScaleUVs(o, f, f);
        o->changed = 1;
    }
    return true;
}
