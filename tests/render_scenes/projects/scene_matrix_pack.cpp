// Writes one pack of the lit scenes (scene_matrix.h) with its program: scene S (the sun) or R (the
// room and its light), at a lighting level, shadows on or off, with the extras the options name. The
// pack carries no precalculated block: the player precalculates it at load. With --resave the pack
// is then loaded on the recording device, precalculated as project load does, and written again
// through the scene writer (precalculated geometry and light maps included); with --resave-through
// PACKINFO the pack is written again by `PACKINFO --load OUT --save OUT` instead.
//   scene_matrix_pack OUT.yub --scene S|R [--level N] [--shadows 0|1] [--resave | --resave-through PACKINFO]
//                     [--clones] [--bar] [--skinned] [--morph-clones] [--morph-source] [--light-mapped] [--cube] [--slab] [--water] [--glow G] [--spot] [--fog] [--no-light]
//                     [--scripted [--painted] [--toggle-later] [--no-ambient]] [--merged-floor] [--lit-loop] [--frames N] [--casters 0|1]
// Extras: 60 clones of the sphere at a quarter of its size; a 1.5 x 10 x 1.5 world bar at WORLD_BAR;
// a white 1.5 x 6 x 1.5 world bar at SKINNED_BAR on a two-bone tree at rest (scene_matrix.h); a white
// world box without morph keys behind the eye (--morph-source) and its clones bound as a morphing world
// object's (setCloneWOAsMorph) at MORPH_CLONE_AT (--morph-clones; scene_matrix.h); the floor or room
// light-mapped instead of lit per pixel (--light-mapped);
// a 3^3 cube made by newCube in OPEN at (0, -1.5, -8); a 16 x 0.2 x 12 world slab at (0, -0.1, -8)
// with the mirror plane (0, -1, 0, -0.2) (its top, facing up); the water effect; setGlow(G, 8); in LOOP a spot light at
// (-14, -12, -2) along (0.5, 0.7, 0.2) (range 40), or the pack's light drawn again with its range; blue
// fog layers of the white texture from FOG_NEAR to FOG_FAR (scene_matrix.h); R without its pack light;
// S built by its script in a program-only pack (the --level and --shadows options only), with a cube
// made by newCube at PAINTED_CUBE and given a texture the script paints in OPEN (--painted), the lighting
// renders switched on on the second frame instead of in OPEN (--toggle-later), no ambient set (--no-ambient).
// The program stops itself after 12 frames unless --frames says otherwise; --casters 0 marks no
// object as a shadow caster (shadows stay on).

#include "projects/scene_matrix.h"

#include "device/d3d11/device_d3d11.h"
#include "platform/d3d11/d3d11_device.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "mesh/primitives/primitives.h"
#include "scene/bones/bone_tree.h"
#include "scene/scene_context.h"
#include "scene/pack/scene_pack_load.h"
#include "scene/pack/scene_pack_write.h"
#include "scene/pack/scene_pack_writer.h"
#include "scene/pack/scene_project_reader.h"
#include "scene/objects/object_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include "tool_args.h"

using namespace scene_matrix;

namespace {

struct Options {
    char scene = 'S';
    int level = 2;
    int shadows = 1;
    bool resave = false;
    std::string resaveTool;
    bool clones = false, bar = false, skinned = false, cube = false, slab = false, water = false, spot = false, fog = false;
    bool noLight = false, scripted = false, mergedFloor = false, morphClones = false, morphSource = false, lightMapped = false;
    bool litLoop = false;
    bool painted = false, toggleLater = false, noAmbient = false;
    int glow = -1;
    int frames = 12;
    int casters = 1;
};

// The object sits at its position with its vertices around it, as modelled objects do: the
// precalculation finds the lights near a world object from its position.
void placeMesh(MeshObject* m, const Vec3& c, int32_t texture) {
    m->position = c;
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = texture;
}

PackMesh named(MeshObject* m, const char* name) {
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    return PackMesh(m);
}

// The builders' shapes are seen from within (their faces wind outward, their normals point in): the
// room as built; a kind-2 world object, which the precalculation turns inside out, from outside as
// built too. An added object or a kind-0 world object seen from outside is turned inside out, as
// newCube does.
enum class Seen { AsBuilt, TurnedOut };

PackMesh finished(MeshObject* m, const Vec3& c, int32_t texture, Seen seen, const char* name) {
    if (seen == Seen::TurnedOut) meshInvertOrientation(m);
    placeMesh(m, c, texture);
    return named(m, name);
}

PackMesh box(const char* name, float w, float h, float d, const Vec3& c, int32_t texture, Seen seen) {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshBuildCube(m, w, h, d);
    return finished(m, c, texture, seen, name);
}

// The room: the six sides of meshBuildCube's box, wound as it winds them (seen from within), each cut
// into cells of ROOM_CELL units so that the light's per-vertex direction follows the surface closely.
// Texture coordinates run with the world, one checker cell to 5 units from the room's corners.
PackMesh roomMesh() {
    static constexpr float SIGN[6][4][3] = {
        {{1, -1, -1}, {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}}, {{-1, 1, -1}, {1, 1, -1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {1, -1, 1}, {1, 1, 1}, {1, 1, -1}},     {{1, -1, 1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}},
        {{-1, -1, 1}, {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1}}, {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}},
    };
    const float half[3] = {ROOM_W / 2, ROOM_H / 2, ROOM_W / 2};
    const Vec3 centre{0, -ROOM_H / 2, 0};
    struct Side {
        int nu, nv;
    } sides[6];
    int32_t vertices = 0, faces = 0;
    for (int k = 0; k < 6; ++k) {
        const auto length = [&](int a, int b) {
            float d = 0;
            for (int c = 0; c < 3; ++c) d += std::fabs(SIGN[k][a][c] - SIGN[k][b][c]) * half[c];
            return d;
        };
        sides[k] = {int(length(0, 1) / ROOM_CELL + 0.5f), int(length(0, 3) / ROOM_CELL + 0.5f)};
        vertices += (sides[k].nu + 1) * (sides[k].nv + 1);
        faces += 2 * sides[k].nu * sides[k].nv;
    }
    MeshObject* m = meshObjectInit(new MeshObject);
    meshAllocArrays(m, vertices, faces);
    int32_t v = 0, f = 0;
    for (int k = 0; k < 6; ++k) {
        const int nu = sides[k].nu, nv = sides[k].nv, first = v;
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                const float a = float(i) / nu, b = float(j) / nv;
                float p[3];
                for (int c = 0; c < 3; ++c)
                    p[c] = half[c] * ((1 - a) * (1 - b) * SIGN[k][0][c] + a * (1 - b) * SIGN[k][1][c] +
                                      a * b * SIGN[k][2][c] + (1 - a) * b * SIGN[k][3][c]);
                MeshVertex& out = m->vertices[v++];
                out = MeshVertex{};
                out.position = {p[0], p[1], p[2]};
                out.colour = {1, 1, 1, 1};
                // The two world coordinates across the side, from the room's low corner and the floor, over 40;
                // u moved on by twice the side's number (the texture wraps: the same picture), so that no two
                // sides meet with equal coordinates and the load's weld keeps them apart, each flat.
                const Vec3 w{p[0] + centre.x, p[1] + centre.y, p[2] + centre.z};
                const float x = (w.x + ROOM_W / 2) / ROOM_W, y = -w.y / ROOM_W, z = (w.z + ROOM_W / 2) / ROOM_W;
                out.uv = k < 2 ? Vec2{x, z} : (k == 2 || k == 4) ? Vec2{z, y} : Vec2{x, y};
                out.uv.x += 2.0f * float(k);
            }
        const auto at = [&](int i, int j) { return first + j * (nu + 1) + i; };
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                const int32_t q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                const int32_t corners[2][3] = {{q[0], q[2], q[1]}, {q[0], q[3], q[2]}},
                              others[2][3] = {{q[3], q[2], q[1]}, {q[3], q[1], q[0]}};
                for (int t = 0; t < 2; ++t) {
                    const int32_t* c = k < 2 ? corners[t] : others[t];
                    MeshFace& face = m->faces[f++];
                    face = MeshFace{};
                    face.v0 = c[0];
                    face.v1 = c[1];
                    face.v2 = c[2];
                    for (int e = 0; e < 3; ++e) faceSetCornerUv(face, e, m->vertices[c[e]].uv);
                }
            }
    }
    meshRelinkFaceVertices(m);
    meshCalculateNormals(m, -1);
    placeMesh(m, centre, 1);
    return named(m, "room");
}

// The skinned bar's tree: two bones at rest (offset 0, scale 1 in every key), the root pivoting at
// the bar's foot, its child at the bar's middle; the lower half of the bar moves with the root, the
// upper half with the child.
BoneTree* restingTree() {
    BoneTree* tree = new BoneTree;
    boneTreeInit(tree);
    tree->ownedBones = new BoneNode*[2];
    tree->ownedBoneCount = 2;
    for (int32_t i = 0; i < 2; ++i) {
        tree->ownedBones[i] = new BoneNode;
        boneNodeInit(tree->ownedBones[i], i == 0 ? nullptr : tree->ownedBones[0], i);
        tree->ownedBones[i]->pivot = {0, i == 0 ? SKINNED_H / 2 : 0.0f, 0};
    }
    tree->root = tree->ownedBones[0];
    tree->root->children[tree->root->childCount++] = tree->ownedBones[1];
    tree->matrixCount = 2;
    tree->matrices = new Mat4[2];
    tree->savedMatrices = new Mat4[2];
    for (int32_t i = 0; i < 2; ++i) {
        mat4InitIdentity(tree->matrices[i]);
        mat4InitIdentity(tree->savedMatrices[i]);
    }
    tree->enabled = 1;
    return tree;
}

PackMesh sphere(const char* name, float r, const Vec3& c, int32_t texture) {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshBuildSphere(m, r, 24);
    return finished(m, c, texture, Seen::TurnedOut, name);
}

PackMesh cylinder(const char* name, const Vec3& c, int32_t texture) {
    MeshObject* m = meshObjectInit(new MeshObject);
    meshBuildCylinder(m, CYLINDER_H, CYLINDER_R, 24);
    return finished(m, c, texture, Seen::TurnedOut, name);
}

PackTexture texture(int32_t slot, int side, int cells, uint8_t light, uint8_t dark) {
    PackTexture t;
    t.slot = slot;
    t.width = t.height = side;
    t.form = PackImageForm::Raw;
    t.data.resize(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool odd = ((x * cells / side) + (y * cells / side)) % 2 != 0;
            uint8_t* p = &t.data[(size_t(y) * side + x) * 4];
            p[0] = p[1] = p[2] = odd ? dark : light;
            p[3] = 255;
        }
    return t;
}

std::string vec(const char* name, const Vec3& v) {
    char line[160];
    std::snprintf(line, sizeof line, "    %s.x = %g; %s.y = %g; %s.z = %g;\n", name, v.x, name, v.y, name, v.z);
    return line;
}

std::string program(const Options& o) {
    const bool room = o.scene == 'R';
    const Vec3 eye = room ? R_EYE : S_EYE, target = room ? R_TARGET : S_TARGET;
    const std::string frames = std::to_string(o.frames), casters = std::to_string(o.casters);
    std::string s = "// Scene " + std::string(1, o.scene) + ": shadows " + std::to_string(o.shadows) + "; stops after " +
                    frames + " frames.\nint frames;\nint k;\nvector p;\nvector c;\nvector d;\n\nvoid OPEN()\n{\n";
    s += "    setParam(DRAWENV, 0);\n    setParam(SHOWGRID, 0);\n    setParam(OBJINFOS, 0);\n    setParam(CAMERA, 1);\n";
    char line[256];
    // The frame's input step puts the orbit back into the eye each frame: the script sets its camera
    // each frame.
    std::snprintf(line, sizeof line, "    setCamera(%g, %g, %g);\n    setTarget(%g, %g, %g);\n", eye.x, eye.y, eye.z,
                  target.x, target.y, target.z);
    const std::string placement = line;
    s += "    setShadows(" + std::to_string(o.shadows) + ");\n";
    s += "    setWorldShadowed(0, " + casters + ");\n";
    // The skinned bar follows the bar (record's order).
    if (o.skinned) s += "    setWorldShadowed(" + std::to_string(1 + o.bar) + ", " + casters + ");\n";
    for (int k = 0; k < 3; ++k) {
        s += "    setAddedShadow(" + std::to_string(k) + ", " + casters + ");\n";
        if (room) s += "    setAddedSecondary(" + std::to_string(k) + ", 0);\n";
    }
    if (o.clones) {
        // 60 clones of the sphere, a quarter of its size, on a 10 x 6 grid over the floor.
        for (int k = 0; k < CLONE_COUNT; ++k) {
            const Vec3 c = cloneCentre(k);
            std::snprintf(line, sizeof line, "    setCloneWOAsAdditionnal(%d, 1);\n    setClonePosition(%d, %g, %g, %g);\n"
                          "    setCloneScaleS(%d, %g);\n", k, k, c.x, c.y, c.z, k, CLONE_SCALE);
            s += line;
        }
    }
    if (o.morphClones) {
        // The source follows the other extra world objects (record's order).
        const int source = 1 + o.bar + o.skinned;
        for (int k = 0; k < MORPH_CLONE_COUNT; ++k) {
            const Vec3 c = morphCloneAt(k);
            std::snprintf(line, sizeof line, "    setCloneWOAsMorph(%d, %d);\n    setClonePosition(%d, %g, %g, %g);\n", k,
                          source, k, c.x, c.y, c.z);
            s += line;
        }
    }
    if (o.cube) {
        s += "    k = newCube(3, 3, 3);\n    setAddedXYZ(k, 0, -1.5, -8);\n    setAddedShadow(k, 1);\n";
        if (room) s += "    setAddedSecondary(k, 0);\n";
    }
    if (o.water) s += "    setWaterEffect(1);\n";
    if (o.fog) s += "    setVolumetricFog(1023, " + std::to_string(FOG_NEAR) + ", " + std::to_string(FOG_FAR) + ");\n    setColorFog(0, 0, 100);\n";
    if (o.glow >= 0) s += "    setGlow(" + std::to_string(o.glow) + ", 8);\n";
    s += "}\n\nvoid LOOP()\n{\n" + placement;
    if (o.litLoop) {
        s += vec("p", LIGHT) + vec("c", {LIGHT_COLOUR, LIGHT_COLOUR, LIGHT_COLOUR});
        std::snprintf(line, sizeof line, "    drawLightWithRange(p, c, %g, %g, %d);\n", LIGHT_ATTENUATION, LIGHT_RANGE,
                      o.shadows);
        s += line;
    }
    if (o.spot) {
        s += vec("p", SPOT_AT) + vec("c", {LIGHT_COLOUR, LIGHT_COLOUR, LIGHT_COLOUR}) + vec("d", normalised(SPOT_ALONG));
        std::snprintf(line, sizeof line, "    drawSpotLightWithRange(p, c, %g, %g, d, %d);\n", SPOT_ATTENUATION,
                      SPOT_RANGE, o.shadows);
        s += line;
    }
    s += "    frames = frames + 1;\n    if (frames == " + frames + ")\n    {\n        stopYUB();\n    }\n}\n\nvoid CLOSE()\n{\n}\n";
    return s;
}

// Scene S as a script builds it, in a pack that holds only the program: the floor by RedUvizuz as an
// exterior world object, the sphere by newSphere, the sun, ambient and lighting level set in OPEN and
// the lighting renders switched on with ToggleSuperRendu(1).
ScenePackRecord scriptedRecord(const Options& o) {
    std::string s = "int k;\nint f;\nint x;\nint y;\nint i;\nint frames;\nvector v;\nchar pixels[16384];\n\nvoid OPEN()\n{\n";
    s += "    setParam(DRAWENV, 0);\n    setParam(SHOWGRID, 0);\n    setParam(OBJINFOS, 0);\n    setParam(CAMERA, 1);\n";
    s += "    RedUvizuzClean();\n    RedUvizuzAdd(\"SETSEL WORLD\");\n";
    // The merged floor: a room-kind half and an exterior half side by side, merged into one exterior.
    if (o.mergedFloor)
        s += "    RedUvizuzAdd(\"ADD CUBE 20 1 40\");\n    RedUvizuzAdd(\"MOVETO -10 0 0\");\n"
             "    RedUvizuzAdd(\"ADD CUBE 20 1 40\");\n    RedUvizuzAdd(\"SETEXTERIOR\");\n"
             "    RedUvizuzAdd(\"MOVETO 10 0 0\");\n    RedUvizuzAdd(\"MERGE\");\n    RedUvizuzDo();\n";
    else
        s += "    RedUvizuzAdd(\"ADD CUBE 40 1 40\");\n    RedUvizuzAdd(\"SETEXTERIOR\");\n    RedUvizuzDo();\n";
    char line[256];
    std::snprintf(line, sizeof line, "    k = newSphere(%g, 24);\n    setAddedXYZ(k, %g, %g, %g);\n", SPHERE_R,
                  SCRIPTED_SPHERE.x, SCRIPTED_SPHERE.y, SCRIPTED_SPHERE.z);
    s += line;
    if (o.painted) {
        // 64 x 64 texels in PAINTED_RGB, every face of the cube on slot 11.
        std::snprintf(line, sizeof line,
                      "    k = newCube(%g, %g, %g);\n    setAddedXYZ(k, %g, %g, %g);\n"
                      "    for (y = 0; y < 64; y++) { for (x = 0; x < 64; x++) { i = (y * 64 + x) * 4; pixels[i] = %d; "
                      "pixels[i + 1] = %d; pixels[i + 2] = %d; pixels[i + 3] = 255; } }\n",
                      PAINTED_SIDE, PAINTED_SIDE, PAINTED_SIDE, PAINTED_CUBE.x, PAINTED_CUBE.y, PAINTED_CUBE.z,
                      PAINTED_RGB[0], PAINTED_RGB[1], PAINTED_RGB[2]);
        s += line;
        s += "    initTexture(11, pixels, 64, 64);\n    selectObject(k);\n    f = 0;\n"
             "    while (setFaceTexture(f, 11) == 0) { f = f + 1; }\n";
    }
    s += vec("v", normalised(SUN_ALONG)) + "    setDayLightVector(v);\n" +
         vec("v", {SCRIPTED_SUN, SCRIPTED_SUN, SCRIPTED_SUN}) + "    setDayLightColor(v);\n";
    if (!o.noAmbient)
        s += vec("v", {S_SCENE_COLOUR, S_SCENE_COLOUR, S_SCENE_COLOUR}) + "    setAmbient(v);\n    setAmbientSecond(v);\n";
    // The switch sets the levels to the start-up level: the script's level follows it.
    const std::string toggle = "    ToggleSuperRendu(1);\n    setShadersMethod(" + std::to_string(o.level) + ");\n";
    s += "    setShadows(" + std::to_string(o.shadows) + ");\n" + (o.toggleLater ? "" : toggle) + "}\n\nvoid LOOP()\n{\n";
    if (o.toggleLater) s += "    if (frames == 1)\n    {\n" + toggle + "    }\n";
    std::snprintf(line, sizeof line, "    setCamera(%g, %g, %g);\n    setTarget(%g, %g, %g);\n", S_EYE.x, S_EYE.y,
                  S_EYE.z, S_TARGET.x, S_TARGET.y, S_TARGET.z);
    s += line;
    s += "    frames = frames + 1;\n    if (frames == 12)\n    {\n        stopYUB();\n    }\n}\n\nvoid CLOSE()\n{\n}\n";
    return scenePackProgramRecord(s);
}

ScenePackRecord record(const Options& o) {
    if (o.scripted) return scriptedRecord(o);
    const bool room = o.scene == 'R';
    ScenePackRecord r = scenePackProgramRecord(program(o));
    r.project.header.lightingLevel = o.level;
    r.hasSettings = true;
    r.settings.highQualityMode = 1;
    const float scene = room ? R_SCENE_COLOUR : S_SCENE_COLOUR;
    const float colours[4] = {scene, scene, scene, 1.0f};
    std::copy(colours, colours + 4, r.sun.sceneColour);
    std::copy(colours, colours + 4, r.sun.sceneColour2);
    const Vec3 along = normalised(SUN_ALONG);
    const float direction[3] = {along.x, along.y, along.z};
    std::copy(direction, direction + 3, r.sun.sunDirection);
    const float sun[3] = {SUN_COLOUR.x, SUN_COLOUR.y, SUN_COLOUR.z}, none[3] = {0, 0, 0};
    std::copy(room ? none : sun, (room ? none : sun) + 3, r.sun.dayLightColour);

    r.worldObjects.resize(1);
    if (room) {
        r.worldObjects[0].mesh = roomMesh();
        r.worldObjects[0].kind = 0;
    } else {
        r.worldObjects[0].mesh = box("floor", 40, 1, 40, {0, 0.5f, 0}, 0, Seen::AsBuilt);
        r.worldObjects[0].kind = 2;
    }
    if (o.bar) {
        PackWorldObject bar;
        bar.mesh = box("bar", WORLD_BAR_W, WORLD_BAR_H, WORLD_BAR_W, WORLD_BAR, 1, Seen::TurnedOut);
        r.worldObjects.push_back(std::move(bar));
    }
    if (o.skinned) {
        PackWorldObject bar;
        bar.mesh = box("skinned bar", SKINNED_W, SKINNED_H, SKINNED_W, SKINNED_BAR, 0, Seen::AsBuilt);
        const int32_t index = int32_t(r.worldObjects.size());
        PackBoneWeights weights;
        weights.worldIndex = index;
        weights.indices.assign(size_t(bar.mesh->vertexCount) * 4, 0);
        weights.weights.assign(size_t(bar.mesh->vertexCount) * 4, 0.0f);
        for (int32_t v = 0; v < bar.mesh->vertexCount; ++v) {
            weights.indices[size_t(v) * 4] = bar.mesh->vertices[v].position.y > 0 ? 0 : 1;  // y down: > 0 is the lower half
            weights.weights[size_t(v) * 4] = 1.0f;
        }
        r.worldObjects.push_back(std::move(bar));
        PackBoneTree tree;
        tree.worldIndex = index;
        tree.enabled = 1;
        tree.tree.reset(restingTree());
        r.boneTrees.push_back(std::move(tree));
        r.boneWeights.push_back(std::move(weights));
    }
    if (o.morphSource) {
        PackWorldObject source;
        source.mesh = box("morph clone source", MORPH_CLONE_SIDE, MORPH_CLONE_SIDE, MORPH_CLONE_SIDE, MORPH_SOURCE, 0,
                          Seen::TurnedOut);
        r.worldObjects.push_back(std::move(source));
    }
    if (o.slab) {
        PackWorldObject slab;
        slab.mesh = box("slab", 16, 0.2f, 12, {0, -0.1f, -8}, 1, Seen::TurnedOut);
        // Its mirror plane: the slab's top, y = -0.2, facing up into the room (y points down: the
        // objects in front of a plane lie on the side its normal points to).
        slab.mesh->planes[0] = Plane{0, -1, 0, -0.2f};
        slab.mesh->planeCount = 1;
        r.worldObjects.push_back(std::move(slab));
    }
    r.addedObjects.resize(3);
    r.addedObjects[0].mesh = box("box", BOX_SIDE, BOX_SIDE, BOX_SIDE, BOX, 0, Seen::TurnedOut);
    r.addedObjects[1].mesh = sphere("sphere", SPHERE_R, SPHERE, 0);
    r.addedObjects[2].mesh = cylinder("cylinder", CYLINDER, 0);
    for (PackAddedObject& a : r.addedObjects) a.objectStatus = room ? 0 : 2;
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    for (size_t i = 0; i < r.worldObjects.size(); ++i) r.worldObjectLocked[i] = 1;  // lit per pixel
    if (o.lightMapped) r.worldObjectLocked[0] = 0;
    if (room && !o.noLight) {
        PackLight light;
        const float slot[8] = {LIGHT.x, LIGHT.y, LIGHT.z, LIGHT_COLOUR, LIGHT_COLOUR, LIGHT_COLOUR,
                               LIGHT_ATTENUATION, LIGHT_RANGE};
        std::copy(slot, slot + 8, light.slot);
        r.lights.push_back(light);
    }
    r.textures.push_back(texture(0, 4, 1, 255, 255));
    r.textures.push_back(texture(1, 64, 8, CHECKER_LIGHT, CHECKER_DARK));
    return r;
}

// Loads the pack as the player does (the precalculation it does not carry included) and writes it
// again with the scene writer.
bool resave(const char* path, std::string* error) {
    devCreateDeviceFn = d3d11CreateRecordingDeviceAndSwapChain;
    auto device = std::make_unique<RenderDevice>();
    if (devCreateOrResize(*device, 64, 64) != 1) {
        *error = "no recording device";
        return false;
    }
    SceneContext* scene = sceneConstruct(sceneAllocate());
    scene->device = device.get();
    std::string refusal;
    const bool precalculated = scenePackLoadToSave(scene, path, 0, &refusal);
    bool ok = refusal.empty();
    if (!ok) *error = refusal;
    if (ok) {
        scenePrepareLoadedLighting(scene, precalculated);
        ScenePackSaveRequest request;
        request.geometry = scene->highQualityMode == 1;
        ok = scenePackWrite(scene, path, request, error);
    }
    sceneClear(scene);
    sceneFreeObjects(scene, 1);
    sceneDestroyExtras(scene);
    delete scene;
    return ok;
}

// The tool loads the pack and saves it beside it; the copy then takes the pack's place.
bool resaveThrough(const std::string& tool, const char* path, std::string* error) {
    const std::string copy = std::string(path) + ".saved";
    const std::string command = "'" + tool + "' --load '" + path + "' --save '" + copy + "' > /dev/null";
    if (std::system(command.c_str()) != 0 || std::rename(copy.c_str(), path) != 0) {
        *error = "the pack was not saved again by " + tool;
        return false;
    }
    return true;
}

const char* const USAGE =
    "usage: scene_matrix_pack OUT.yub --scene S|R [--level N] [--shadows 0|1] [--resave | --resave-through PACKINFO]\n"
    "                         [--clones] [--bar] [--skinned] [--morph-clones] [--morph-source] [--light-mapped]\n"
    "                         [--cube] [--slab] [--water] [--glow G] [--spot] [--fog] [--no-light]\n"
    "                         [--scripted [--painted] [--toggle-later] [--no-ambient]] [--merged-floor] [--lit-loop]\n"
    "                         [--frames N] [--casters 0|1]\n"
    "Writes the pack of one lit scene of the matrix: the scene S (static) or R (run-time built) and its\n"
    "features; --resave loads it and saves it again, --resave-through PACKINFO has that tool do it.\n";

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("scene_matrix_pack", USAGE,
                  {{"--scene", 1}, {"--level", 1}, {"--shadows", 1}, {"--frames", 1}, {"--casters", 1}, {"--glow", 1},
                   {"--resave-through", 1}, {"--merged-floor", 0}, {"--painted", 0}, {"--toggle-later", 0}, {"--no-ambient", 0},
                   {"--resave", 0}, {"--clones", 0}, {"--bar", 0}, {"--skinned", 0}, {"--morph-clones", 0},
                   {"--morph-source", 0}, {"--light-mapped", 0}, {"--cube", 0}, {"--slab", 0}, {"--water", 0},
                   {"--spot", 0}, {"--scripted", 0}, {"--no-light", 0}, {"--fog", 0}, {"--lit-loop", 0}});
    if (!args.read(argc, argv, 1, 1)) return args.status();
    Options o;
    if (const char* scene = args.value("--scene")) {
        if ((scene[0] != 'S' && scene[0] != 'R') || scene[1] != '\0') return args.usageError("--scene takes S or R");
        o.scene = scene[0];
    }
    const std::pair<const char*, int*> numbers[] = {
        {"--level", &o.level}, {"--shadows", &o.shadows}, {"--frames", &o.frames}, {"--casters", &o.casters}, {"--glow", &o.glow}};
    for (auto [name, field] : numbers) {
        long n = *field;
        if (!args.number(name, INT32_MIN, INT32_MAX, &n)) return TOOL_USAGE;
        *field = int(n);
    }
    o.resave = args.has("--resave");
    o.clones = args.has("--clones");
    o.bar = args.has("--bar");
    o.skinned = args.has("--skinned");
    o.morphClones = args.has("--morph-clones");
    o.morphSource = o.morphClones || args.has("--morph-source");
    o.lightMapped = args.has("--light-mapped");
    o.cube = args.has("--cube");
    o.slab = args.has("--slab");
    o.water = args.has("--water");
    o.spot = args.has("--spot");
    o.scripted = args.has("--scripted");
    o.noLight = args.has("--no-light");
    o.fog = args.has("--fog");
    o.litLoop = args.has("--lit-loop");
    o.mergedFloor = args.has("--merged-floor");
    o.scripted = o.scripted || o.mergedFloor;
    o.painted = args.has("--painted");
    o.toggleLater = args.has("--toggle-later");
    o.noAmbient = args.has("--no-ambient");
    if (const char* tool = args.value("--resave-through")) o.resaveTool = tool;
    std::string error;
    ScenePackSaveOptions options;
    if (!scenePackWriteRecord(record(o), args.file(0), options, &error) || (o.resave && !resave(args.file(0), &error)) ||
        (!o.resaveTool.empty() && !resaveThrough(o.resaveTool, args.file(0), &error))) {
        std::fprintf(stderr, "scene_matrix_pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
