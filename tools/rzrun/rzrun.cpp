// rzrun [--pack PACK] [--in IN.obj] [--op "NAME ARGS"]... [--obj OUT.obj]
//       [--clipboard world|added N FILE] [--queue TEXT.txt [--queue-twice]] COMMANDS|-
// (COMMANDS may be left out when operations or a queue text are given.)
// Makes a scene on the recording device (loaded from PACK when given), adds each `o` group of a
// Wavefront OBJ (v, vt, f) as a world object at the origin, focused as a created object is, runs the
// named operations on the focused object in the order given, then every line of COMMANDS (a file, or
// standard input for -) through the interpreter. Prints, one fact a line (%g numbers):
//   line <n> handled|unhandled
//   state added <a> selection <s> focus <f> focus2 <g> faces <m> vertices <v>
//   world|added <i> "<name>" vertices <V> faces <F> kind <k> attributes <b> position <x y z>
//     rotation <x y z> volume <v>
//   selected <indices of the addressed table>
// --obj writes every object in world coordinates (an `o` group each, `vt` from the texture
// coordinates). --clipboard writes the text that copying world or added object N to the clipboard
// would give into FILE, after the lines (status 1 when the copy is abandoned: nothing is written).
// --queue hands the file's bytes (up to a NUL) to the command queue as one text after the lines and
// runs the queue once (twice with --queue-twice) against the scene, printing "queue lines <count>".
// Operations: markall, markface F, markvertex V, weld (the standard weld), sanitize,
// double (marked faces get a reversed twin), fixuv (wrapped texture coordinates), join (the second
// object joins the focused one and leaves its table), nurbs and nurbslow (subdivision smoothing into
// nine or four), simplify PERCENT (the quadric simplifier down to PERCENT of the faces), splitplane
// PX PY PZ NX NY NZ (two closed pieces along the plane; the second becomes a new world object),
// complete AXIS (X, Y or Z: closed into a cushion along the axis), ground and top (the lowest or highest
// point to the object's origin), displace AXIS AMOUNT (the ALTER body: each connected part moved, or
// scaled for SCALE..., by its own random step), nudge D E F (the CTRL step on the selected vertices;
// with faces marked, their corners are selected first), boolean add|sub|waza (A the focus, B the
// second focused object), reduce faces|aggressive|edges|lod PERCENT, optimize, oef N; the replication
// patterns with the focused object as source (it leaves the scene): grid A B C S, fractal DEPTH
// CHILDREN SPREAD SKIP [WIDE], populated N SPACING FILL SKIP, shaped S T over the points given with
// shape X Y Z, each printing a line "placed <slot> position <x y z> rotation <x y z> scale <s>" per copy
// (s its radius over the source's); replicate PLAIN|ORIENTED (the selected face regions replaced by the
// replicate bank's box); extrude (the marked faces' cap and walls, its vertices selected for nudge),
// orientplane, planeapprox, snapgrid (SET TO CALC; it finds its own step), unseen [EX EY EZ TX TY TZ]
// (QUICK UNSEEN along the camera, eye and target given or as they stand); paradize, paradizeatlas,
// spherical X|Y|Z [ORGANIC], recurs (RECURS MAPPING from the marked faces), dispatchmap [N] (every face,
// or the faces of texture N, shifted by regions). Exit 0; 2 for a wrong command line, an unknown operation or a file that cannot
// be read or written.

#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/d3d11/device_d3d11.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "platform/d3d11/d3d11_device.h"
#include "player/frame/selection_state.h"
#include "mesh/topology/vertex_weld.h"
#include "reduvizuz/booleans/boolean_drivers.h"
#include "reduvizuz/bodies/inflate.h"
#include "reduvizuz/bodies/reduce.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/bodies/part_variation.h"
#include "reduvizuz/bodies/extrude.h"
#include "reduvizuz/mapping/mapping_bodies.h"
#include "reduvizuz/mapping/uv_variation.h"
#include "reduvizuz/replication/patterns.h"
#include "reduvizuz/bodies/plane_fit.h"
#include "reduvizuz/surfaces/raster_surface.h"
#include "player/window/view_camera.h"
#include "reduvizuz/replication/replicate_regions.h"
#include "reduvizuz/shape_random.h"
#include "reduvizuz/bodies/vertex_bodies.h"
#include "reduvizuz/bodies/join_split.h"
#include "reduvizuz/passes/plane_split.h"
#include "reduvizuz/passes/simplify.h"
#include "reduvizuz/passes/subdivide.h"
#include "mesh/mapping/texture_projection.h"
#include "modelling/clipboard_copy.h"
#include "modelling/modelling_install.h"
#include "reduvizuz/queue.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/reduvizuz_state.h"
#include "render/editing_state.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/secondary/secondary_scene.h"
#include "tool_args.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const USAGE =
    "usage: rzrun [--pack PACK] [--in IN.obj]... [--op \"NAME ARGS\"]... [--obj OUT.obj]\n"
    "             [--clipboard world|added N FILE] [--queue TEXT.txt [--queue-twice]] [COMMANDS|-]\n"
    "Runs modelling command lines (from the file COMMANDS, or standard input for -) against a scene\n"
    "loaded from PACK and the OBJ files given with --in, after the --op operations, and prints a line\n"
    "for each command and then the scene's state. --obj writes the scene's objects as OBJ;\n"
    "--clipboard writes the clipboard text of a copy of world or added object N into FILE.\n"
    "--queue appends TEXT.txt to the command queue as one text and runs it (twice with --queue-twice).\n"
    "Status 1 when an input is refused, 2 for a wrong command line.\n";

std::string quoted(const char* name, size_t size)
{
    std::string out = "\"";
    for (size_t i = 0; i < size && name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

// Signed volume of the closed surface (positive when its faces point outwards).
double volume(const MeshObject* o)
{
    double v = 0.0;
    for (int32_t f = 0; f < o->faceCount && o->faces != nullptr; ++f) {
        const MeshFace& face = o->faces[f];
        if (face.v0 < 0 || face.v1 < 0 || face.v2 < 0 || face.v0 >= o->vertexCount || face.v1 >= o->vertexCount ||
            face.v2 >= o->vertexCount)
            continue;
        const Vec3& a = o->vertices[face.v0].position;
        const Vec3& b = o->vertices[face.v1].position;
        const Vec3& c = o->vertices[face.v2].position;
        v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
              double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) / 6.0;
    }
    return v;
}

// ---- Wavefront OBJ in and out ----

struct ObjGroup {
    std::string name;
    std::vector<std::pair<int, int>> corners;  // (position index, uv index or -1), three per face
};

// Index of an OBJ reference (1-based, or negative from the end); -1 when out of range.
int reference(const std::string& text, size_t count)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str())
        return -1;
    const long index = v > 0 ? v - 1 : long(count) + v;
    return index >= 0 && index < long(count) ? int(index) : -1;
}

bool readObj(const char* path, SceneContext* scene)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    std::vector<ObjGroup> groups;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "v") {
            Vec3 p{0, 0, 0};
            s >> p.x >> p.y >> p.z;
            positions.push_back(p);
        } else if (kind == "vt") {
            Vec2 t{0, 0};
            s >> t.x >> t.y;
            uvs.push_back(t);
        } else if (kind == "o") {
            std::string name;
            std::getline(s >> std::ws, name);
            groups.push_back({name, {}});
        } else if (kind == "f") {
            if (groups.empty())
                groups.push_back({"OBJ", {}});
            std::vector<std::pair<int, int>> face;
            std::string ref;
            while (s >> ref) {
                const size_t slash = ref.find('/');
                const int p = reference(ref.substr(0, slash), positions.size());
                int t = -1;
                if (slash != std::string::npos) {
                    const size_t second = ref.find('/', slash + 1);
                    t = reference(ref.substr(slash + 1, second == std::string::npos ? std::string::npos : second - slash - 1),
                                  uvs.size());
                }
                if (p < 0)
                    return false;
                face.push_back({p, t});
            }
            for (size_t k = 2; k < face.size(); ++k) {  // a polygon as a fan of triangles
                groups.back().corners.push_back(face[0]);
                groups.back().corners.push_back(face[k - 1]);
                groups.back().corners.push_back(face[k]);
            }
        }
    }
    for (const ObjGroup& g : groups) {
        if (scene->worldCount >= GEN_OBJECT_SLOTS)
            break;
        std::map<std::pair<int, int>, int> index;
        std::vector<std::pair<int, int>> order;
        for (const auto& c : g.corners)
            if (index.emplace(c, int(order.size())).second)
                order.push_back(c);
        MeshObject* o = new MeshObject;
        meshAllocArrays(o, int32_t(order.size()), int32_t(g.corners.size() / 3));
        for (size_t i = 0; i < order.size(); ++i) {
            o->vertices[i].position = positions[size_t(order[i].first)];
            if (order[i].second >= 0)
                o->vertices[i].uv = uvs[size_t(order[i].second)];
        }
        for (size_t f = 0; f < g.corners.size() / 3; ++f)
            faceSetVertexIndices(o->faces[f], index[g.corners[3 * f]], index[g.corners[3 * f + 1]],
                                 index[g.corners[3 * f + 2]]);
        meshRelinkFaceVertices(o);
        meshCalculateNormals(o, -1);
        std::snprintf(o->name, MESH_NAME_SIZE, "%s", g.name.c_str());
        const int32_t slot = scene->worldCount++;
        scene->worldObjects[slot] = o;
        genFocusNew(scene, slot);
    }
    return true;
}

bool writeObj(const char* path, SceneContext* scene)
{
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr)
        return false;
    int base = 1;
    auto write = [&](MeshObject* o, const char* table, int32_t i) {
        meshUpdateWorldCoords(o);
        std::fprintf(out, "o %s%d_%.*s\n", table, i, MESH_NAME_SIZE, o->name);
        for (int32_t v = 0; v < o->vertexCount; ++v)
            std::fprintf(out, "v %g %g %g\n", o->vertices[v].worldPosition.x, o->vertices[v].worldPosition.y,
                         o->vertices[v].worldPosition.z);
        for (int32_t v = 0; v < o->vertexCount; ++v)
            std::fprintf(out, "vt %g %g\n", o->vertices[v].uv.x, o->vertices[v].uv.y);
        for (int32_t f = 0; f < o->faceCount; ++f) {
            const MeshFace& face = o->faces[f];
            std::fprintf(out, "f %d/%d %d/%d %d/%d\n", base + face.v0, base + face.v0, base + face.v1, base + face.v1,
                         base + face.v2, base + face.v2);
        }
        base += o->vertexCount;
    };
    for (int32_t i = 0; i < scene->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        if (scene->worldObjects[i] != nullptr)
            write(scene->worldObjects[i], "world", i);
    for (int32_t i = 0; i < scene->addedCount && i < GEN_OBJECT_SLOTS; ++i)
        if (scene->addedObjects[i] != nullptr)
            write(scene->addedObjects[i], "added", i);
    return std::fclose(out) == 0;
}

// ---- Operations on the focused object ----

using Operation = bool (*)(SceneContext* scene, MeshObject* o, const std::string& args);

// The focused object's slot takes fresh (the old object is released); a null result changes nothing.
void replaceFocused(SceneContext* scene, MeshObject* fresh)
{
    if (fresh != nullptr)
        genReplaceObject(genAddressedArray(scene), scene->selectedObject, fresh);
}

// Runs a pattern with the focused object as source and lists the copies it appended.
bool pattern(SceneContext* s, MeshObject* o, int32_t (*body)(SceneContext*, const std::vector<int32_t>&),
             const std::string& args)
{
    std::vector<int32_t> words;
    std::istringstream in(args);
    for (std::string w; in >> w;) {
        int32_t v = 0;
        if (genReadInt(w.c_str(), v))
            words.push_back(v);
    }
    const float radius = meshGetRadius(o);
    genPatternSourceIndex = -1;
    const int32_t before = s->worldCount - 1;  // the source leaves the table first
    body(s, words);
    for (int32_t i = before < 0 ? 0 : before; i < s->worldCount; ++i) {
        const MeshObject* c = s->worldObjects[i];
        if (c == nullptr)
            continue;
        std::printf("placed %d position %g %g %g rotation %g %g %g scale %g\n", i, c->position.x, c->position.y,
                    c->position.z, c->rotation.x, c->rotation.y, c->rotation.z, meshGetRadius(c) / radius);
    }
    return true;
}

int32_t word(const std::vector<int32_t>& w, size_t i) { return i < w.size() ? w[i] : 0; }

const std::map<std::string, Operation>& operations()
{
    static const std::map<std::string, Operation> table = {
        {"markall",
         [](SceneContext*, MeshObject* o, const std::string&) {
             for (int32_t f = 0; f < o->faceCount; ++f) o->faces[f].mark = 1;
             return true;
         }},
        {"markface",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             const int f = std::atoi(args.c_str());
             if (f >= 0 && f < o->faceCount) o->faces[f].mark = 1;
             return true;
         }},
        {"markvertex",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             const int v = std::atoi(args.c_str());
             if (v >= 0 && v < o->vertexCount) o->vertices[v].aux = 1;
             return true;
         }},
        {"weld", [](SceneContext* s, MeshObject* o, const std::string&) { replaceFocused(s, meshWeldDefault(o)); return true; }},
        {"sanitize", [](SceneContext*, MeshObject* o, const std::string&) { meshSanitize(o); return true; }},
        {"double", [](SceneContext* s, MeshObject* o, const std::string&) { replaceFocused(s, genDoubleMarkedFaces(o)); return true; }},
        {"fixuv", [](SceneContext*, MeshObject* o, const std::string&) { meshFixWrappedUV(o); return true; }},
        {"join",
         [](SceneContext* s, MeshObject* o, const std::string&) {
             // The second object's faces join the focused object's; the second leaves its table.
             const int32_t second = s->selectedObject2;
             if (second == s->selectedObject || !genValidAddressed(s, second))
                 return true;
             MeshObject** table = genAddressedArray(s);
             MeshObject* joined = meshJoin(o, table[second]);
             if (joined == nullptr)
                 return true;
             meshCopySettings(joined, o);
             meshCopyName(joined, o);
             meshCalculateNormals(joined, -1);
             replaceFocused(s, joined);
             int32_t& count = addedSelectionMode == 1 ? s->addedCount : s->worldCount;
             meshDelete(table[second]);
             for (int32_t i = second; i + 1 < count; ++i)
                 table[i] = table[i + 1];
             table[--count] = nullptr;
             if (s->selectedObject > second)
                 --s->selectedObject;
             s->selectedObject2 = -1;
             return true;
         }},
        // A subdivision that leaves no face keeps the object.
        {"nurbs", [](SceneContext* s, MeshObject* o, const std::string&) { replaceFocused(s, genSubdivideNurbs(o)); return true; }},
        {"nurbslow", [](SceneContext* s, MeshObject* o, const std::string&) { replaceFocused(s, genSubdivideNurbsLow(o)); return true; }},
        {"simplify",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             const double percent = std::atof(args.c_str());
             meshStoreCornerUVs(o);
             SimplifyMesh simplified;
             if (!genSimplifyLoad(&simplified, o, 0))
                 return true;
             genSimplifyRun(&simplified, int32_t(double(o->faceCount) * percent / 100.0), 7.0f);
             MeshObject* r = genSimplifyToMesh(&simplified);
             genSimplifyFree(&simplified);
             meshCarryHeader(r, o);
             meshCopyName(r, o);
             replaceFocused(s, r);
             return true;
         }},
        {"splitplane",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             Vec3 p{0, 0, 0}, n{0, 1, 0};
             std::sscanf(args.c_str(), "%f %f %f %f %f %f", &p.x, &p.y, &p.z, &n.x, &n.y, &n.z);
             MeshObject *first = nullptr, *second = nullptr;
             genSplitByPlane(o, p, n, 1.0f, &first, &second);
             replaceFocused(s, first);
             if (second == nullptr)
                 return true;
             if (s->worldCount >= GEN_OBJECT_SLOTS) {
                 meshDelete(second);
                 return true;
             }
             const int32_t slot = s->worldCount++;
             s->worldObjects[slot] = second;
             return true;
         }},
        {"complete",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             const int32_t axis = args == "X" ? 0 : args == "Y" ? 1 : args == "Z" ? 2 : -1;
             genComplete(o, axis);
             return true;
         }},
        {"ground", [](SceneContext*, MeshObject* o, const std::string&) { genAlignGround(o); meshResetFaceMarks(o); return true; }},
        {"top", [](SceneContext*, MeshObject* o, const std::string&) { genAlignTop(o); meshResetFaceMarks(o); return true; }},
        {"displace",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             std::istringstream in(args);
             std::string mode, amount;
             in >> mode >> amount;
             genAlter(o, mode.c_str(), amount.c_str());
             return true;
         }},
        {"boolean",
         [](SceneContext* s, MeshObject*, const std::string& args) {
             if (args == "add")
                 genBooleanAdd(s, false);
             else if (args == "sub")
                 genBooleanSub(s, false);
             else if (args == "waza")
                 genBooleanSplit(s, false);
             return true;
         }},
        {"reduce",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             std::istringstream in(args);
             std::string form;
             int32_t percent = 0;
             in >> form >> percent;
             MeshObject* (*body)(MeshObject*, int32_t, bool) = form == "faces"        ? genReduceFaces
                                                              : form == "aggressive" ? genReduceAggressive
                                                              : form == "edges"      ? genReduceEdges
                                                              : form == "lod"        ? genReduceForLod
                                                                                     : nullptr;
             if (body != nullptr)
                 replaceFocused(s, body(o, percent, false));
             return true;
         }},
        {"optimize",
         [](SceneContext* s, MeshObject* o, const std::string&) {
             MeshObject* r = genOptimize(o);
             if (r != nullptr) {
                 meshCopyName(r, o);
                 meshResetFaceMarks(r);
             }
             replaceFocused(s, r);
             return true;
         }},
        {"oef",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             replaceFocused(s, genSimplifyScaled(o, float(std::atoi(args.c_str()))));
             return true;
         }},
        {"grid",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             return pattern(s, o, [](SceneContext* sc, const std::vector<int32_t>& w) {
                 return genPatternGrid(sc, word(w, 0), word(w, 1), word(w, 2), word(w, 3), false);
             }, args);
         }},
        {"fractal",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             return pattern(s, o, [](SceneContext* sc, const std::vector<int32_t>& w) {
                 int32_t* targets[] = {&genFractalDepth, &genFractalChildren, &genFractalSpread, &genFractalSkip};
                 for (size_t i = 0; i < 4 && i < w.size(); ++i) *targets[i] = w[i];
                 return genPatternFractal(sc, word(w, 4) != 0, false);
             }, args);
         }},
        {"populated",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             return pattern(s, o, [](SceneContext* sc, const std::vector<int32_t>& w) {
                 int32_t* targets[] = {&genPopulatedSide, &genPopulatedSpacing, &genPopulatedFill, &genPopulatedSkip};
                 for (size_t i = 0; i < 4 && i < w.size(); ++i) *targets[i] = w[i];
                 return genPatternPopulated(sc, false);
             }, args);
         }},
        {"shaped",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             return pattern(s, o, [](SceneContext* sc, const std::vector<int32_t>& w) {
                 return genPatternShaped(sc, word(w, 1), word(w, 0), false);
             }, args);
         }},
        {"shape",
         [](SceneContext*, MeshObject*, const std::string& args) {
             Vec3 p{0, 0, 0};
             std::sscanf(args.c_str(), "%f %f %f", &p.x, &p.y, &p.z);
             genShapeAppend(p);
             return true;
         }},
        {"replicate",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             if (args == "PLAIN" || args == "ORIENTED")
                 genReplicateOnRegions(o, objectBank[GEN_REPLICATE_SLOT], args == "PLAIN");
             return true;
         }},
        {"extrude",
         [](SceneContext* s, MeshObject* o, const std::string&) {
             replaceFocused(s, genExtrudeSelectedFaces(o));
             return true;
         }},
        {"orientplane", [](SceneContext*, MeshObject* o, const std::string&) { genOrientToPlane(o); return true; }},
        {"planeapprox", [](SceneContext* s, MeshObject* o, const std::string&) { genAddApproxPlane(s, o); return true; }},
        {"snapgrid", [](SceneContext*, MeshObject* o, const std::string&) { genSnapToGrid(o); return true; }},
        {"unseen",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             Vec3 eye = viewCamera.eye, target = viewCamera.target;
             std::sscanf(args.c_str(), "%f %f %f %f %f %f", &eye.x, &eye.y, &eye.z, &target.x, &target.y, &target.z);
             viewCamera.eye = eye;
             viewCamera.target = target;
             genRemoveUnseen(o, addedSelectionMode == 1 || o->renderFlags0 == 0 ? 1.0f : -1.0f);
             return true;
         }},
        {"paradize", [](SceneContext*, MeshObject* o, const std::string&) { genMapParadize(o); return true; }},
        {"paradizeatlas", [](SceneContext*, MeshObject* o, const std::string&) { genMapParadizeAtlas(o); return true; }},
        {"spherical",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             std::istringstream in(args);
             std::string axis, organic;
             in >> axis >> organic;
             const int32_t a = axis == "X" ? 0 : axis == "Y" ? 1 : axis == "Z" ? 2 : -1;
             genMapSpherical(o, a, organic == "ORGANIC");
             return true;
         }},
        {"recurs", [](SceneContext*, MeshObject* o, const std::string&) { genRecursMapping(o); return true; }},
        {"dispatchmap",
         [](SceneContext* s, MeshObject* o, const std::string& args) {
             // No word: every face; a number: the faces of that texture; any other word: none.
             int32_t texture = 0;
             const bool all = args.empty(), numbered = !all && genReadInt(args.c_str(), texture);
             bool any = false;
             for (int32_t f = 0; f < o->faceCount; ++f) {
                 o->faces[f].mark = all || (numbered && o->faces[f].texture == texture) ? 1 : 0;
                 any = any || o->faces[f].mark != 0;
             }
             if (any)
                 replaceFocused(s, genDispatchMap(o, 500));
             return true;
         }},
        {"nudge",
         [](SceneContext*, MeshObject* o, const std::string& args) {
             Vec3 step{0, 0, 0};
             std::sscanf(args.c_str(), "%f %f %f", &step.x, &step.y, &step.z);
             for (int32_t f = 0; f < o->faceCount; ++f)
                 if (o->faces[f].mark != 0)
                     for (const int32_t c : {o->faces[f].v0, o->faces[f].v1, o->faces[f].v2})
                         o->vertices[c].aux = 1;
             genNudgeSelectedVertices(o, step, false);
             return true;
         }},
    };
    return table;
}

void printState(SceneContext* s)
{
    std::printf("state added %d selection %d focus %d focus2 %d faces %d vertices %d\n", addedSelectionMode,
                selectionMode, s->selectedObject, s->selectedObject2, s->genFacesMarked, s->genVertexSelectMode);
    auto print = [](const char* table, int32_t i, const MeshObject* o) {
        std::printf("%s %d %s vertices %d faces %d kind %d attributes %d position %g %g %g rotation %g %g %g volume %g\n",
                    table, i, quoted(o->name, MESH_NAME_SIZE).c_str(), o->vertexCount, o->faceCount, o->renderFlags0,
                    o->renderFlags1, o->position.x, o->position.y, o->position.z, o->rotation.x, o->rotation.y,
                    o->rotation.z, volume(o));
    };
    for (int32_t i = 0; i < s->worldCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->worldObjects[i] != nullptr)
            print("world", i, s->worldObjects[i]);
    for (int32_t i = 0; i < s->addedCount && i < GEN_OBJECT_SLOTS; ++i)
        if (s->addedObjects[i] != nullptr)
            print("added", i, s->addedObjects[i]);
    std::printf("selected");
    const int32_t count = genAddressedCount(s);
    for (int32_t i = 0; i < count; ++i)
        if (selectionMarks[i] != 0)
            std::printf(" %d", i);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ToolArgs args("rzrun", USAGE, {{"--pack", 1}, {"--in", 1}, {"--op", 1}, {"--obj", 1}, {"--clipboard", 3}, {"--queue", 1}, {"--queue-twice", 0}});
    if (!args.read(argc, argv, 0, 1))
        return args.status();
    // --clipboard TABLE N FILE: the values of its last use.
    int32_t copyAdded = -1;
    long copyIndex = 0;
    const char* copyFile = nullptr;
    if (args.has("--clipboard")) {
        const std::vector<const char*> copy = args.values("--clipboard");
        const char* table = copy[copy.size() - 3];
        const char* index = copy[copy.size() - 2];
        copyFile = copy[copy.size() - 1];
        copyAdded = std::strcmp(table, "added") == 0 ? 1 : std::strcmp(table, "world") == 0 ? 0 : -1;
        if (copyAdded < 0)
            return args.usageError("--clipboard takes world or added, not \"" + std::string(table) + "\"");
        char* end = nullptr;
        copyIndex = std::strtol(index, &end, 10);
        if (end == index || *end != '\0' || copyIndex < INT32_MIN || copyIndex > INT32_MAX)
            return args.usageError("--clipboard takes an object number, not \"" + std::string(index) + "\"");
    }
    const char* pack = args.value("--pack");
    const char* obj = args.value("--obj");
    const std::vector<const char*> inputs = args.values("--in");
    std::vector<std::string> ops;
    for (const char* op : args.values("--op"))
        ops.push_back(op);
    const char* commands = args.file(0);
    const char* queueText = args.value("--queue");
    if (args.has("--queue-twice") && queueText == nullptr)
        return args.usageError("--queue-twice needs --queue");
    if (queueText != nullptr && !toolReadableFile(args, queueText))
        return TOOL_REFUSED;
    // Operations alone need no command lines.
    if (commands == nullptr && ops.empty() && copyFile == nullptr && queueText == nullptr)
        return args.usageError("no command lines and no operations");
    for (const std::string& op : ops)
        if (operations().count(op.substr(0, op.find(' '))) == 0)
            return args.usageError("unknown operation \"" + op + "\"");
    if (pack != nullptr && !toolReadableFile(args, pack))
        return TOOL_REFUSED;
    for (const char* path : inputs)
        if (!toolReadableFile(args, path))
            return TOOL_REFUSED;
    if (commands != nullptr && std::strcmp(commands, "-") != 0 && !toolReadableFile(args, commands))
        return TOOL_REFUSED;

    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 16, 16) != 1) {
        return args.refuse("no device");
    }
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
    auto finish = [&](int status) {
        sceneClear(scene);
        sceneFreeObjects(scene, 1);
        sceneDestroyExtras(scene);
        delete scene;
        genBanksFree();
        return status;
    };
    genBanksInit();
    // The modelling tools' generators (PLUME, the grass and scatter words) run as in the player.
    modellingInstall();
    if (pack != nullptr) {
        std::string refusal;
        if (!scenePackLoad(scene, pack, 0, &refusal)) {
            args.refuse(std::string(pack) + ": " + refusal);
            return finish(TOOL_REFUSED);
        }
    }
    for (const char* path : inputs)
        if (!readObj(path, scene)) {
            args.refuse(std::string(path) + ": not an OBJ file this tool reads");
            return finish(TOOL_REFUSED);
        }
    for (const std::string& op : ops) {
        const size_t blank = op.find(' ');
        MeshObject* focused = genFocused(scene);
        if (focused != nullptr)
            operations().at(op.substr(0, blank))(scene, focused, blank == std::string::npos ? "" : op.substr(blank + 1));
    }

    std::ifstream file;
    std::istringstream none;
    std::istream* in = commands == nullptr ? &none : &std::cin;
    if (commands != nullptr && std::strcmp(commands, "-") != 0) {
        file.open(commands);
        if (!file) {
            args.refuse(std::string(commands) + ": cannot be read");
            return finish(TOOL_REFUSED);
        }
        in = &file;
    }
    std::string line;
    int n = 0;
    while (std::getline(*in, line)) {
        ++n;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        const bool handled = genRunLine(buffer.data(), scene);
        std::printf("line %d %s\n", n, handled ? "handled" : "unhandled");
    }
    if (queueText != nullptr) {
        std::ifstream queueFile(queueText, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(queueFile)), std::istreambuf_iterator<char>());
        text.resize(std::strlen(text.c_str()));
        // The queue runs against the current scene, with the tool's device as the scenes' device.
        sceneSetOperationsDevice(device.get());
        currentScene = scene;
        genQueueClean();
        genQueueAdd(text.c_str());
        genQueueRun();
        if (args.has("--queue-twice"))
            genQueueRun();
        currentScene = &mainScene;
        sceneSetOperationsDevice(nullptr);
        std::printf("queue lines %d\n", redUvizuzQueue.count);
    }
    printState(scene);
    if (obj != nullptr && !writeObj(obj, scene)) {
        args.refuse(std::string("\"") + obj + "\" cannot be written");
        return finish(TOOL_REFUSED);
    }
    if (copyFile != nullptr) {
        std::string text;
        if (!meshCopyText(scene, copyAdded, int32_t(copyIndex), &text)) {
            args.refuse("the copy is abandoned (a texture slot it uses holds no pixels, or the bone tree is too large)");
            return finish(TOOL_REFUSED);
        }
        std::FILE* out = std::fopen(copyFile, "wb");
        bool written = out != nullptr && std::fwrite(text.data(), 1, text.size(), out) == text.size();
        if (out != nullptr && std::fclose(out) != 0)
            written = false;
        if (!written) {
            args.refuse(std::string("\"") + copyFile + "\" cannot be written");
            return finish(TOOL_REFUSED);
        }
    }
    return finish(0);
}
