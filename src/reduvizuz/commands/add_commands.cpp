// Primitive creation: ADD builds one of the primitive shapes named by its first two words and appends
// it to the world objects, placed where the focused object of the addressed table stands and made the
// focus; in the bevelled style (STYLE2) most shapes are chamfered first. CREATETAG appends a small
// marker box named "TAG" to the added objects.

#include "reduvizuz/families.h"

#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "mesh/topology/coplanar_simplify.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/surfaces/tessellation.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

constexpr int32_t OP_ADD_FIRST = 1;
constexpr int32_t OP_ADD_LAST = 19;
constexpr int32_t OP_ADD_CUBE = 1, OP_ADD_CYLINDER = 2, OP_ADD_TUNNEL = 3, OP_ADD_STAIRS1 = 4,
                  OP_ADD_STAIRS2 = 5, OP_ADD_SPHERE = 6, OP_ADD_GRID = 7, OP_ADD_DISK = 8, OP_ADD_PRISM = 9,
                  OP_ADD_ARC = 10, OP_ADD_SPHERETRI = 11, OP_ADD_ENVIRO = 12, OP_ADD_HALFPIPE = 13,
                  OP_ADD_CONE = 14, OP_ADD_TORUS = 15, OP_ADD_OBJ1 = 16;
constexpr int16_t TAG_TEXTURE = 1023;

float f(const RzLine& line, int32_t w)
{
    float v = 0.0f;
    genReadFloat(line.word(w), v);
    return v;
}

int32_t d(const RzLine& line, int32_t w)
{
    int32_t v = 0;
    genReadInt(line.word(w), v);
    return v;
}

// What a row of the table asks besides its builder.
struct Row {
    int32_t kind;
    bool bevel;      // chamfered in the bevelled style
    bool resetKind;  // after the chamfer: rotation 0, the placement, kind 0, marks cleared
    bool marks;      // face marks cleared at the end
    bool layer;      // the scene layer given
};

// Replaces mesh by a new one made from it (which may be it).
void take(MeshObject*& mesh, MeshObject* fresh)
{
    if (fresh != mesh)
        meshDelete(mesh);
    mesh = fresh;
}

// The shape of row index into mesh; false when nothing is to be made (an empty bank slot).
bool build(const RzLine& line, int32_t index, MeshObject*& mesh)
{
    switch (index) {
    case OP_ADD_CUBE: meshBuildCube(mesh, f(line, 2), f(line, 3), f(line, 4)); return true;
    case OP_ADD_CYLINDER: meshBuildCylinder(mesh, f(line, 2), f(line, 3), d(line, 4)); return true;
    case OP_ADD_TUNNEL:
        // Style 0 (or absent) is the fine tunnel, any other the fan.
        if (d(line, 6) == 0)
            meshBuildTunnel(mesh, f(line, 2), f(line, 3), f(line, 4), d(line, 5));
        else
            meshBuildTunnelFan(mesh, f(line, 2), f(line, 3), f(line, 4), d(line, 5));
        return true;
    case OP_ADD_STAIRS1:
    case OP_ADD_STAIRS2:
        meshBuildStairs(mesh, f(line, 2), f(line, 3), f(line, 4), f(line, 5), d(line, 6), f(line, 7), f(line, 8));
        return true;
    case OP_ADD_SPHERE: meshBuildUvSphere(mesh, f(line, 2), d(line, 3)); return true;
    case OP_ADD_GRID: meshBuildGrid(mesh, f(line, 2), f(line, 3), d(line, 4)); return true;
    case OP_ADD_DISK:
        meshBuildDisk(mesh, f(line, 2), d(line, 3), d(line, 4));
        meshInvertOrientation(mesh);
        return true;
    case OP_ADD_PRISM: meshBuildPrism(mesh, f(line, 2), f(line, 3)); return true;
    case OP_ADD_ARC: {
        meshBuildArc(mesh, f(line, 2), f(line, 3), d(line, 4));
        MeshObject* inverted = meshCloneInverted(mesh);
        take(mesh, meshWeldAndSimplify(inverted));
        meshDelete(inverted);
        return true;
    }
    case OP_ADD_SPHERETRI: meshBuildSphere(mesh, f(line, 2), d(line, 3)); return true;
    case OP_ADD_ENVIRO:
        meshBuildEnviroSphere(mesh, f(line, 2), 32);
        meshInvertOrientation(mesh);
        meshResetFaceMarks(mesh);
        return true;
    case OP_ADD_HALFPIPE: {
        const float r = f(line, 2);
        meshBuildHalfPipe(mesh, 0.8f * r, r, 2.0f * r, d(line, 3));
        Mat4 flipY;
        mat4Identity(flipY);
        mat4Scale(flipY, 1.0f, -1.0f, 1.0f);
        Mat4 identity;
        mat4Identity(identity);
        meshTransformInPlace(mesh, flipY, identity);
        meshRecenterOnCentroid(mesh);
        MeshObject* inverted = meshCloneInverted(mesh);
        take(mesh, meshWeldAndSimplify(inverted));
        meshClearFaceAttributes(mesh);
        std::memcpy(mesh->name, inverted->name, MESH_NAME_SIZE);
        meshDelete(inverted);
        meshInvertOrientation(mesh);
        return true;
    }
    case OP_ADD_CONE: {
        // Twice n segments; a count past the int range makes the builder's empty mesh.
        const int64_t n = 2 * int64_t(d(line, 4));
        meshBuildCone(mesh, f(line, 2), f(line, 3), n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : int32_t(n));
        meshInvertOrientation(mesh);
        meshClearFaceAttributes(mesh);
        return true;
    }
    case OP_ADD_TORUS:
        meshBuildTorus(mesh, f(line, 2), f(line, 3), d(line, 4));
        meshClearFaceAttributes(mesh);
        return true;
    default: {
        const MeshObject* bank = objectBank[index - OP_ADD_OBJ1];
        if (bank == nullptr)
            return false;
        // Banks hold copies wound as added objects are, world objects the other way round.
        take(mesh, meshCloneInverted(bank));
        meshClearFaceAttributes(mesh);
        return true;
    }
    }
}

// The larger of the vertex and face counts the row's builder makes (0 for shapes it refuses), in 64
// bits: a shape past the size cap is the builder's empty mesh, refused before anything is allocated.
int64_t sizeOf(const RzLine& line, int32_t index)
{
    const int64_t a = d(line, 3), b = d(line, 4), c = d(line, 5), steps = d(line, 6);
    switch (index) {
    case OP_ADD_CYLINDER: return 6 * b + 2;
    case OP_ADD_TUNNEL: return d(line, 6) == 0 ? 12 * c + 12 : 6 * c + 6;
    case OP_ADD_STAIRS1:
    case OP_ADD_STAIRS2: return 22 * steps + 2;
    case OP_ADD_SPHERE:
    case OP_ADD_SPHERETRI: return std::max((a + 1) * (a - 1) + 2, (2 * a - 2) * a);
    case OP_ADD_GRID: return std::max((b + 1) * (b + 1), 2 * b * b);
    case OP_ADD_DISK: return std::max((a + 1) * (b + 1), 2 * a * b);
    case OP_ADD_ARC: return 8 * (b + 1) + 8;
    case OP_ADD_HALFPIPE: return 8 * (a + 1) + 8;
    case OP_ADD_CONE: return 4 * b + 2;
    case OP_ADD_TORUS: return 2 * b * ((3 * b) / 2);
    default: return 24;
    }
}

Row rowOf(int32_t index)
{
    switch (index) {
    case OP_ADD_CUBE:
    case OP_ADD_CYLINDER:
    case OP_ADD_STAIRS1:
    case OP_ADD_STAIRS2:
    case OP_ADD_PRISM: return {0, true, false, true, true};
    case OP_ADD_TUNNEL: return {0, false, false, true, false};
    case OP_ADD_SPHERE:
    case OP_ADD_ARC:
    case OP_ADD_SPHERETRI: return {1, true, false, true, true};
    case OP_ADD_GRID:
    case OP_ADD_DISK: return {2, true, false, true, true};
    case OP_ADD_ENVIRO: return {1, false, false, true, true};
    case OP_ADD_HALFPIPE:
    case OP_ADD_CONE:
    case OP_ADD_TORUS: return {1, true, true, true, true};
    default: return {0, false, false, false, false};  // the banks
    }
}

void place(MeshObject* mesh, const Vec3& placement, int32_t kind)
{
    mesh->rotation = {0.0f, 0.0f, 0.0f};
    mesh->position = placement;
    mesh->renderFlags0 = kind;
}

} // namespace

bool rzAdd(RzLine& line)
{
    const int32_t index = genOpLookupJoined(line);
    SceneContext* s = line.scene;
    if (index < OP_ADD_FIRST || index > OP_ADD_LAST || s->worldCount < 0 || s->worldCount >= GEN_OBJECT_SLOTS)
        return true;
    const Vec3 placement = genPlaceNewObject(s);
    MeshObject* mesh = new MeshObject;
    // Past the cap or the memory budget the object comes empty.
    if (const int64_t size = sizeOf(line, index); size > genSizeCap || !genFitsMemoryBudget(size, size, "ADD")) {
        std::memset(mesh->name, 0, MESH_NAME_SIZE);
        std::memcpy(mesh->name, "OBJ", 4);
    } else if (!build(line, index, mesh)) {
        meshDelete(mesh);
        return true;
    }
    const Row row = rowOf(index);
    place(mesh, placement, row.kind);
    if (genAddStyle == 1 && row.bevel) {
        MeshObject* chamfered = genChamfer(mesh);
        meshDelete(mesh);
        mesh = chamfered;
        place(mesh, placement, row.resetKind ? 0 : row.kind);
        if (row.resetKind)
            meshResetFaceMarks(mesh);
    }
    if (row.marks)
        meshResetFaceMarks(mesh);
    if (row.layer)
        mesh->sceneId = s->genCurrentLayer;
    mesh->changed = 1;
    const int32_t slot = genAppendWorld(s, mesh);
    if (slot >= 0)
        genFocusNew(s, slot);
    return true;
}

bool rzCreateTag(RzLine& line)
{
    SceneContext* s = line.scene;
    if (s->addedCount < 0 || s->addedCount >= GEN_OBJECT_SLOTS)
        return true;
    MeshObject* tag = new MeshObject;
    meshBuildBox(tag, 0.5f, 0.5f, 0.5f);
    for (int32_t i = 0; i < tag->faceCount; ++i)
        tag->faces[i].texture = TAG_TEXTURE;
    std::memset(tag->name, 0, MESH_NAME_SIZE);
    std::memcpy(tag->name, "TAG", 4);
    tag->envMapped = 0;
    tag->sceneId = s->genCurrentLayer;
    tag->rotation = {0.0f, 0.0f, 0.0f};
    tag->position = {f(line, 1), f(line, 2), f(line, 3)};
    tag->renderFlags0 = 0;
    tag->changed = 1;
    genAppendAdded(s, tag);
    // Every world and added object shown.
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        s->objectFlagsB[i] = 1;
    for (int32_t i = 0; i < s->addedCount && i < GEN_OBJECT_SLOTS; ++i)
        s->objectFlagsA[i] = 1;
    return true;
}
