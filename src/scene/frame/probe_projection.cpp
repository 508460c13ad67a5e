/*
 * Builds the meshes, buffers and effect that lay the faces of a tetrahedral probe out on a
 * longitude/latitude map. tetrahedron() makes the solid, probeSphere() refines and rounds it, and
 * mapMesh() flattens the sphere with probeMapCoordinates(). sceneBuildProbeProjection() then
 * splits the flat mesh by face number into buffers kept by the scene. That number travels in each
 * face's texture field from the first step to the last, so every step between must preserve it.
 */
#include "scene/frame/probe_projection.h"

#include <cmath>
#include <cstdlib>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/effects/effect_compile.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/refine/tessellate.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"

// The names under DEFINES are the constants a caller sets before drawing. The frac wraps
// coordinates that run past the texture edge: base 0.75, scale 0.5 and input 0.8 give 1.15, which
// samples at 0.15.
const char* const PROBE_PROJECTION_EFFECT =
    "[VERTEXFORMAT]\n"
    "    XYZ DIFFUSE TEX0\n"
    "[DEFINES]\n"
    "    TEXTURE Tex;\n"
    "    MATRIX PROJ;\n"
    "    VECTOR SCALE;\n"
    "    VECTOR MAP;\n"
    "    VECTOR MAPBASE;\n"
    "    VECTOR DECAL;\n"
    "[TECHNIQUE] Model3\n"
    "[PASS0]\n"
    "    [POSITION]\n"
    "        tPos = (iPos * SCALE) + DECAL;\n"
    "        tPos.w = 1.0;\n"
    "        oPos = tPos *4 PROJ;\n"
    "    [MAPPING0]\n"
    "        oTexture0.xy = MAPBASE.xy + iTexture0.xy * MAP.xy;\n"
    "    [SHADER]\n"
    "        map=coord(Tex0);\n"
    "        map.xy=frac(map.xy);\n"
    "        Out = sample(0,map.xy);\n"
    "    [RENDER_STATE]\n"
    "        Blend                   False\n"
    "        Texture[0]                Tex\n"
    "        TextureCoordinate[0]    TexCoo0\n"
    "[END]\n"
    "\n";

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.28318530717959f;
// The fourth face is turned a third of a turn so that its corners fall inside the map.
constexpr float FOURTH_FACE_OFFSET = -2.0943952f;
// Largest u difference along an edge before a face counts as crossing the seam, just under half
// the map.
constexpr float SEAM_SPAN = 0.49f;

struct Corner {
    Vec3 position;
    Vec2 uv;
};

// The tetrahedron, each face with its own three corners.
const Corner TETRAHEDRON[4][3] = {
    {{{0, -1, 0}, {0.5f, 1}}, {{-1, 0.5f, 0}, {1, 0}}, {{0.5f, 0.5f, 0.8660254f}, {0, 0}}},
    {{{0, -1, 0}, {0.5f, 1}}, {{0.5f, 0.5f, 0.8660254f}, {1, 0}}, {{0.5f, 0.5f, -0.8660254f}, {0, 0}}},
    {{{0, -1, 0}, {0.5f, 1}}, {{0.5f, 0.5f, -0.8660254f}, {1, 0}}, {{-1, 0.5f, 0}, {0, 0}}},
    {{{-1, 0.5f, 0}, {0, 0.5f}}, {{0.5f, 0.5f, -0.8660254f}, {1, 1}}, {{0.5f, 0.5f, 0.8660254f}, {1, 0}}},
};

// Corners are not shared between faces, because each face needs its own uv at the same position;
// hence 12 vertices for 4 faces.
MeshObject* tetrahedron()
{
    MeshObject* mesh = new MeshObject;
    meshAllocArrays(mesh, 12, 4);
    for (int32_t f = 0; f < 4; ++f) {
        for (int32_t k = 0; k < 3; ++k) {
            mesh->vertices[3 * f + k].position = TETRAHEDRON[f][k].position;
            mesh->vertices[3 * f + k].uv = TETRAHEDRON[f][k].uv;
        }
        faceSetVertexIndices(mesh->faces[f], 3 * f, 3 * f + 1, 3 * f + 2);
        // The face number stored here later selects the longitude offset and the buffer the face
        // goes into.
        mesh->faces[f].texture = int16_t(f);
    }
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    // The corners average (0, 0.125, 0) rather than the origin, while probeSphere() normalises
    // from the origin, so the solid is centred first.
    meshRecenterOnCentroid(mesh);
    return mesh;
}

// The tetrahedron refined four times and pushed onto the unit sphere.
MeshObject* probeSphere()
{
    MeshObject* mesh = tetrahedron();
    for (int32_t pass = 0; pass < 4; ++pass) {
        // Each pass returns a new mesh, so the coarser one is deleted before its pointer is
        // replaced.
        MeshObject* finer = meshTesselate(mesh);
        meshDelete(mesh);
        mesh = finer;
    }
    // Normalising comes after all the refinement, since the new vertices lie on the flat faces and
    // not on the sphere.
    for (int32_t v = 0; v < mesh->vertexCount; ++v)
        vec3Normalize(mesh->vertices[v].position);
    return mesh;
}

// Appends triangles to a mesh whose arrays are already allocated and counts what it has written;
// it does not check their capacity.
struct MapWriter {
    MeshObject* mesh;
    int32_t vertices = 0, faces = 0;

    void face(const Vec2 (&map)[3], const MeshVertex* const (&source)[3], int16_t texture, float shiftBelow,
              float shiftAbove)
    {
        for (int32_t k = 0; k < 3; ++k) {
            // Corners in the left half of the map take shiftBelow, the others shiftAbove, so a
            // seam triangle can be joined up on either side.
            const float u = map[k].x + (map[k].x < 0.5f ? shiftBelow : shiftAbove);
            MeshVertex& v = mesh->vertices[vertices + k];
            v.position = Vec3{u, map[k].y, 0.5f};
            v.uv = source[k]->uv;
        }
        MeshFace& f = mesh->faces[faces++];
        faceSetVertexIndices(f, vertices, vertices + 1, vertices + 2);
        f.texture = texture;
        vertices += 3;
    }
};

// The sphere's faces laid out in map coordinates; a face across the u = 0 / 1 seam twice, once on
// each side, so that the map is covered at both edges.
MeshObject* mapMesh(const MeshObject* sphere)
{
    MeshObject* mesh = new MeshObject;
    meshAllocArrays(mesh, 6 * sphere->vertexCount, 2 * sphere->faceCount);
    MapWriter out{mesh};
    for (int32_t f = 0; f < sphere->faceCount; ++f) {
        const MeshFace& face = sphere->faces[f];
        const MeshVertex* const corners[3] = {&sphere->vertices[face.v0], &sphere->vertices[face.v1],
                                              &sphere->vertices[face.v2]};
        // The offset must be the same for all three corners of a face, or the triangle would tear
        // apart on the map.
        const float offset = face.texture == 3 ? FOURTH_FACE_OFFSET : 0.0f;
        Vec2 map[3];
        for (int32_t k = 0; k < 3; ++k)
            map[k] = probeMapCoordinates(corners[k]->position, offset);
        bool seam = false;
        int32_t below = 0;
        for (int32_t k = 0; k < 3; ++k) {
            seam = seam || std::fabs(map[k].x - map[(k + 1) % 3].x) > SEAM_SPAN;
            below += map[k].x < 0.5f ? 1 : 0;
        }
        // Corners at u 0.95, 0.98 and 0.03 become 0.95, 0.98, 1.03 in the first copy and -0.05,
        // -0.02, 0.03 in the second. The count test demands corners in both halves, since shifting
        // a face that lies wholly in one half would not join anything.
        if (seam && (below == 1 || below == 2)) {
            out.face(map, corners, face.texture, 1.0f, 0.0f);
            out.face(map, corners, face.texture, 0.0f, -1.0f);
        } else {
            out.face(map, corners, face.texture, 0.0f, 0.0f);
        }
    }
    // The arrays were allocated for every face appearing twice, so the counts are cut to what was
    // written.
    mesh->vertexCount = out.vertices;
    mesh->faceCount = out.faces;
    meshRelinkFaceVertices(mesh);
    meshCalculateNormals(mesh, -1);
    return mesh;
}

}  // namespace

// The direction need not be of unit length, as a local copy is normalised. For example, (0, 0, 1)
// with no offset has longitude PI / 2 and latitude 0, giving (0.25, 0.5).
Vec2 probeMapCoordinates(Vec3 d, float offset)
{
    vec3Normalize(d);
    float latitude;
    if (d.y > 0.999999f)
        latitude = PI / 2;
    else if (d.y < -0.999999f)
        latitude = -PI / 2;
    else
        latitude = std::asin(d.y);
    const float c = std::cos(latitude);
    float longitude;
    if (std::fabs(d.z) >= 1e-6f) {
        if (std::fabs(d.x) < 1e-6f)
            longitude = d.z > 0 ? PI / 2 : 4.712389f;
        else {
            // Rounding can take the ratio a hair past 1.
            const float ratio = std::fmax(-1.0f, std::fmin(1.0f, d.x / c));
            // x over the cosine of the latitude is the cosine of the longitude. acos covers only
            // half a turn, so the sign of z picks the other half.
            longitude = d.z >= 0 ? std::acos(ratio) : TWO_PI - std::acos(ratio);
        }
    } else {
        // With z near 0 the direction lies along the x axis or at a pole; straight up or down has
        // x = 0 and takes PI, so u = 0.5.
        longitude = d.x > 0 ? 0.0f : PI;
    }
    longitude += offset;
    // One turn is added or removed at most, so the offset must stay within a full turn either way.
    // Longitude 0 with the fourth face's offset becomes 4.189, or u = 0.667.
    if (longitude > TWO_PI)
        longitude -= TWO_PI;
    if (longitude < 0)
        longitude += TWO_PI;
    return Vec2{longitude * 0.15915494f, latitude * 0.31830987f + 0.5f};
}

void sceneBuildProbeProjection(SceneContext* scene)
{
    // The probe effect doubles as the built marker and is therefore created after the face
    // buffers.
    if (scene->probeEffect != nullptr)
        return;
    MeshObject* sphere = probeSphere();
    MeshObject* map = mapMesh(sphere);
    for (int32_t k = 0; k < 4; ++k) {
        // Tags are rewritten for all faces on every round, so the extraction sees only face k and
        // nothing from the round before.
        for (int32_t f = 0; f < map->faceCount; ++f)
            map->faces[f].tag = map->faces[f].texture == k ? 1 : 0;
        MeshObject* face = meshExtractByTag(map, 1);
        if (face == nullptr)
            continue;
        for (int32_t v = 0; v < face->vertexCount; ++v) {
            face->vertices[v].colour = Vec4{1, 1, 1, 1};
            // Flips v, so 0.25 becomes 0.75; this touches only the extracted copy, not the map
            // mesh.
            face->vertices[v].uv.y = 1.0f - face->vertices[v].uv.y;
        }
        meshInvertOrientation(face);
        scene->probeFaceBuffers[k] = sceneNewAttachedBuffer(scene);
        devBufferFromMesh(*scene->probeFaceBuffers[k], face, PROBE_FACE_FORMAT);
        // The scene keeps this mesh along with its buffer, so unlike the sphere and the map it is
        // not deleted here.
        scene->probeFaceMeshes[k] = face;
    }
    scene->probeEffect = sceneNewAttachedBuffer(scene);
    devBufferUnitMesh(*scene->probeEffect);
    // The pointer returned by setting the effect is the caller's to release, with std::free and
    // not delete.
    std::free(devBufferSetEffect(*scene->probeEffect, PROBE_PROJECTION_EFFECT));
    meshDelete(sphere);
    meshDelete(map);
}
