// The metaball built-ins: positive and negative balls and tubes inside a clip sphere in the field
// reserved for scripts, its polygonisation into the mesh "Metaballs", the potential and gradient,
// and the result drawn, uploaded as an added object or selected for the drawAdded family.

#include "builtins/simulation/volumes/metaball_clip.h"

#include "builtins/simulation/simulation_handlers.h"

#include "builtins/scene/effects/script_effects.h"
#include "builtins/scene/scene_access.h"
#include "device/draw/object_draw.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "modelling/metaball_field.h"
#include "modelling/modelling_install.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "scene/scene_hooks.h"
#include "script/script_records.h"

#include <iterator>

// Builds a blobby surface from script calls and shows it. A reset empties the ball list and places
// the clip sphere, adds and subs then fill the field, and metaballCalculate turns it into a mesh
// that the draw, upload and drawAdded calls use. Everything works on the one field returned by
// field(), which is created on first use. A script therefore has to keep the order reset, add,
// calculate, draw; balls added after a calculation show only after the next one.
Vec3 metaballClipCentre{0.0f, 0.0f, 0.0f};
float metaballClipRadiusSq = 0.0f;

namespace {

using Args = ScriptVariable*;

// Radii and the threshold are both multiplied by this on their way to the field, which keeps them
// in proportion: radius 0.5 goes in as 500 and pot 1.5 as 1500. Scaling only one of them would
// move the surface.
constexpr float STRENGTH = 1000.0f;
constexpr float CELL_STEP = 0.099999994f;
constexpr float THRESHOLD_TOLERANCE = 1e-4f;
constexpr int32_t METABALL_SHAPE = -999;

// The scripts' field; the first use gives it this family's defaults (use-buffer and
// environment-map flags on).
MetaballField* field() {
    // The defaults are applied once, not on each call, so that an environment flag changed by
    // metaballCalculate is not put back by the next built-in that asks for the field.
    static bool defaults = false;
    if (metaballFieldMain == nullptr) modellingStaticSetup();
    if (!defaults) {
        metaballFieldMain->vertexBuffer = 1;
        metaballFieldMain->environmentMapped = 1;
        defaults = true;
    }
    return metaballFieldMain;
}

bool inClip(const Vec3& p) {
    const Vec3 d{p.x - metaballClipCentre.x, p.y - metaballClipCentre.y, p.z - metaballClipCentre.z};
    // Squares are compared, which saves the root. The test is strict: with radius 2 the stored
    // value is 4, and a point exactly 2 away gives 4 < 4 and counts as outside. A radius of 0 lets
    // nothing in.
    return vec3LengthSq(d) < metaballClipRadiusSq;
}

int32_t YUB_MSABI metaballBuiltinsReset(Args a, int32_t*, const char*) {
    // Only the ball count and the clip sphere change here; the mesh of the last calculation stays
    // and can still be drawn.
    field()->ballCount = 0;
    metaballClipCentre = {a[0].floatValue, a[1].floatValue, a[2].floatValue};
    metaballClipRadiusSq = a[3].floatValue * a[3].floatValue;
    return 0;
}

template <bool Negative>
void ball(const Vec3& p, float r) {
    // The centre alone decides, not the radius. A ball that is dropped here is not reported, since
    // the callers answer 0 either way.
    if (inClip(p)) (Negative ? metaballsSubBall : metaballsAddBall)(field(), p, r * STRENGTH);
}

template <bool Negative>
int32_t YUB_MSABI ballAt(Args a, int32_t*, const char*) {
    ball<Negative>({a[0].floatValue, a[1].floatValue, a[2].floatValue}, a[3].floatValue);
    return 0;
}

template <bool Negative>
int32_t YUB_MSABI ballAtV(Args a, int32_t*, const char*) {
    Vec3 p;
    if (argVec3(a[0], p)) ball<Negative>(p, a[1].floatValue);
    return 0;
}

template <bool Negative>
int32_t YUB_MSABI tube(Args a, int32_t*, const char*) {
    Vec3 p, q;
    // One end inside the clip sphere is enough for the whole tube to be added, uncut. The vectors
    // are read first, so inClip never sees an unset point.
    if (!argVec3(a[0], p) || !argVec3(a[1], q) || !(inClip(p) || inClip(q))) return 0;
    (Negative ? metaballsSubTube : metaballsAddTube)(field(), p, q, a[2].floatValue * STRENGTH, a[3].floatValue * STRENGTH);
    return 0;
}

int32_t YUB_MSABI metaballBuiltinsCalculate(Args a, int32_t*, const char*) {
    MetaballField* f = field();
    f->vertexBuffer = 1;
    const int32_t envmap = a[2].intValue;
    // Switching between 0 and 1 frees the old mesh before the flag flips, so that the
    // polygonisation below starts afresh with the new setting. When the flag already matches, the
    // mesh is kept.
    if ((envmap == 1 && f->environmentMapped == 0) || (envmap == 0 && f->environmentMapped == 1)) {
        metaballsFreeMesh(f);
        f->environmentMapped = uint8_t(envmap);
    } else if (envmap != 0 && envmap != 1) {
        f->environmentMapped = 0;
    }
    // Threshold and cell size have to be set before the grid is prepared, and the grid before the
    // polygonisation. A percent of 5 gives a cell size of about 0.5.
    metaballsSetThreshold(f, a[0].floatValue * STRENGTH, THRESHOLD_TOLERANCE);
    f->cellSize = a[1].floatValue * CELL_STEP;
    metaballsPrepareGrid(f);
    metaballsPolygonize(f);
    return 0;
}

int32_t YUB_MSABI freeResult(Args, int32_t*, const char*) {
    metaballsFreeMesh(field());
    return 0;
}

// Stage 0 takes the first texture, stage 1 the second when there is one.
int32_t metaballBuiltinsDraw(int32_t stage0, int32_t stage1) {
    MetaballField* f = field();
    RenderDevice& d = drawDevice();
    // This comes before the empty test, so the state is set even when there are no faces to draw.
    devSetState(d, 1, 1);
    if (f->mesh.faceCount <= 0) return 0;
    Mat4 m;
    mat4Identity(m);
    // The world matrix is a pure translation to the mesh position.
    mat4AddTranslationVec(m, f->mesh.position);
    devSetWorld(d, m);
    devBindStage0(d, stage0);
    if (stage1 >= 0) devBindStage(d, 1, stage1);
    devSetGeometry(d, &f->buffer);
    devDrawBuffer(d);
    return 0;
}

int32_t YUB_MSABI drawResult(Args a, int32_t*, const char*) { return metaballBuiltinsDraw(a[0].intValue, -1); }
// The arguments are swapped on purpose of the signature: nt2 goes to stage 0 and nt to stage 1.
int32_t YUB_MSABI drawEnvmap(Args a, int32_t*, const char*) { return metaballBuiltinsDraw(a[1].intValue, a[0].intValue); }

float YUB_MSABI potential(Args a, int32_t*, const char*) {
    Vec3 p;
    // The value is returned as the field gives it, with no division by STRENGTH.
    return argVec3(a[0], p) ? metaballsPotential(field(), p) : 0.0f;
}

int32_t YUB_MSABI gradient(Args a, int32_t*, const char*) {
    Vec3 p;
    if (argVec3(a[0], p)) setArgVec3(a[1], metaballsNormal(field(), p));
    return 0;
}

// A clone of the result as the next added object; -1 when the table is full.
int32_t YUB_MSABI uploadAdded(Args a, int32_t*, const char*) {
    SceneContext* s = currentScene;
    MetaballField* f = field();
    // The count doubles as the index of the next free entry, so it is checked at both ends before
    // it is used on the table.
    if (s == nullptr || s->addedCount < 0 || s->addedCount >= SCENE_OBJECTS) return -1;
    const int32_t n = s->addedCount;
    MeshObject* o = meshClone(&f->mesh);
    o->changed = 1;
    o->position = f->mesh.position;
    o->rotation = {0.0f, 0.0f, 0.0f};
    for (int32_t i = 0; i < o->faceCount; ++i) {
        o->faces[i].texture = int16_t(a[0].intValue);
        o->faces[i].texture2 = int16_t(a[1].intValue);
        o->faces[i].tag = 0;
    }
    // An entry past the count can still hold an older mesh; it is released before the pointer is
    // overwritten, or it would leak. The count goes up last, once the entry is filled.
    if (s->addedObjects[n] != nullptr) sceneReleaseMesh(s->addedObjects[n]);
    s->addedObjects[n] = o;
    s->addedCount = n + 1;
    return n;
}

int32_t YUB_MSABI metaballDrawSet(Args, int32_t*, const char*) {
    immediateDrawSelectShape(METABALL_SHAPE, -1);
    return 0;
}

const BuiltinIntRow metaballIntRows[] = {
    {"int metaballReset(float x,float y,float z,float R)", metaballBuiltinsReset},
    {"int metaballAdd(float x,float y,float z,float R)", ballAt<false>},
    {"int metaballAddV(vector pos,float R)", ballAtV<false>},
    {"int metaballSub(float x,float y,float z,float R)", ballAt<true>},
    {"int metaballSubV(vector pos,float R)", ballAtV<true>},
    {"int metaballAddTube(vector A,vector B,float Ra,float Rb)", tube<false>},
    {"int metaballSubTube(vector A,vector B,float Ra,float Rb)", tube<true>},
    {"int metaballCalculate(float pot,float percent,int envmap)", metaballBuiltinsCalculate},
    {"int metaballFree()", freeResult},
    {"int metaballDraw(int nt)", drawResult},
    {"int metaballDrawEnvmap(int nt,int nt2)", drawEnvmap},
    {"int metaballGradiant(vector p,vector grad)", gradient},
    {"int metaballUploadAdded(int nt,int env)", uploadAdded},
    {"int drawAddedSetMetaball()", metaballDrawSet},
};

const BuiltinFloatRow metaballFloatRows[] = {
    {"float metaballPotential(vector p)", potential},
};

}  // namespace

EffectBuffer* metaballShapeBuffer() {
    // Reads the pointer directly instead of calling field(), so asking for the buffer never
    // creates the field. The buffer still belongs to the field, and callers must accept null while
    // there are no faces.
    MetaballField* f = metaballFieldMain;
    return f != nullptr && f->mesh.faceCount > 0 ? &f->buffer : nullptr;
}

BuiltinRowList metaballBuiltinRows() {
    return {metaballIntRows, int32_t(std::size(metaballIntRows)), metaballFloatRows, int32_t(std::size(metaballFloatRows))};
}
