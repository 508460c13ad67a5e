/*
 * Builds the meshes and buffers that exist before any project: a sky dome with its effect, an
 * arrow, the lightning ribbon and the replicate source. startupMeshesConstruct must run first,
 * since the builders fill the records it initialises. The dome and the arrow go through a
 * temporary mesh that is deleted once its buffer is made, while the ribbon's mesh and the
 * replicate source stay in globals. Calling the set-up again in one process is allowed for: built
 * records are kept, and the ribbon and the replicate source are replaced.
 */
#include "player/startup/startup_meshes.h"

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/buffers/mesh_buffers.h"
#include "device/device_log.h"
#include "device/effects/effect_params.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "player/frame/frame_hooks.h"
#include "player/startup/builtin_textures.h"

#include <cstdlib>

EffectBuffer environmentDomeBuffer;
EffectBuffer gizmoArrowBuffer;
EffectBuffer lightningRibbonBuffer;
MeshObject lightningRibbonMesh;
int32_t lightningRandomTable[LIGHTNING_RANDOM_COUNT];
MeshObject* replicateSource = nullptr;

// KOEF.x blends day into night: night is a grey of 0.43 times the brightness to the fourth power,
// so white becomes 0.43 and half grey about 0.03. The same factor brings in bright points, kept
// only where the noise reaches 0.92, the position's y is not negative, and green and blue differ
// by at least 0.15. KOEF.y adds a reddish glow that is strongest where the normal is horizontal,
// because oTexture0.z is 1 minus the size of the normal's y.
const char* const DOME_EFFECT_TEXT =
    "[VERTEXFORMAT]\n"
    "    XYZ NORMAL TEX0\n"
    "[DEFINES]\n"
    "\tTEXTURE Tex;\n"
    "\tTEXTURE Noise;\n"
    "\tMATRIX MODEL;\n"
    "\tPSVECTOR KOEF;\n"
    "[TECHNIQUE] Model3\n"
    "[PASS0]\n"
    "\t[POSITION]\n"
    "\t\toPos = iPos *4 MODEL;\n"
    "\t[MAPPING0]\n"
    "\t\toTexture0.xy = iTexture0.xy;\n"
    "\t\toTexture0.z = 1.0-abs(iNorm.y);\n"
    "\t[MAPPING1]\n"
    "\t\toTexture1.xyz = iPos.xyz;\n"
    "\t[SHADER]\n"
    "\t\tcoo = coord(Tex0);\n"
    "\t\tlight = sample(0,coo.xy);\n"
    "\t\ts.x = 0.3*light.r+0.6*light.g+0.1*light.b;\n"
    "\t\ts.y = 0.43 * pow(s.x,4);\n"
    "\t\tnight.rgb = s.yyy;\n"
    "\t\tcol = mix(light,night,KOEF.x);\n"
    "\t\tOut.rgb = col.rgb;\n"
    "\t\ts.y = mix(0.0,light.b,KOEF.x);\n"
    "\t\ts.y *= coo.z;\n"
    "\t\ts.z = coo.z * KOEF.y;\n"
    "\t\tcoo = coord(Tex1);\n"
    "\t\tif (coo.y<0) s.y=0;\n"
    "\t\tcoo.w = 0;\n"
    "\t\talea.x = random(coo);\n"
    "\t\ts.x = abs(light.g-light.b);\n"
    "\t\tif (s.x<0.15) s.y=0;\n"
    "\t\tif (alea.x<0.92) s.y=0;\n"
    "\t\tOut.rgb += s.yyy;\n"
    "\t\tOut.r += 0.4*s.z;\n"
    "\t\tOut.g += 0.08*s.z;\n"
    "\t\tOut.a = 1.0;\n"
    "[PSFUNCTIONS]\n"
    "\tfloat random(vec4 x)\n"
    "\t{\n"
    "\t\tp = floor(x);\n"
    "\t\tf = fractionnal(x);\n"
    "\t\tf = f*f*(vec4(3.0,3.0,3.0,3.0)-2.0*f);\n"
    "\t\tuv.xy = p.xy + f.xy + vec2(41.0,19.0)*p.zz;\n"
    "\t\tuv.zw = vec2(0,0);\n"
    "\t\tuv.xy = (uv.xy + vec2(20.5,0.5))/256.0;\n"
    "\t\ta = sample(1,uv);\n"
    "\t\ta.xy = 2.0*a.xy - vec2(1.0,1.0);\n"
    "\t\ta.x = mix(a.y, a.x, f.z);\n"
    "\t\ta.x = a.x * 1.12;\n"
    "\t\ta.x;\n"
    "\t};\n"
    "\t[RENDER_STATE]\n"
    "\t\tBlend False\n"
    "\t\tSrcBlend SrcAlpha\n"
    "\t\tDstBlend InvSrcAlpha\n"
    "\t\tTexture[0] Tex\n"
    "\t\tTexture[1] Noise\n"
    "\t\tTextureCoordinate[0] TexCoo0\n"
    "\t\tMip[1] Point\n"
    "[END]\n"
    "\n";

namespace {

// 24 vertices are 12 pairs across the ribbon, which bound 11 segments. Each segment takes two
// triangles per winding, so 11 x 4 = 44 faces; change both numbers together.
constexpr int32_t RIBBON_VERTICES = 24;
constexpr int32_t RIBBON_FACES = 44;

void whiteVertices(MeshObject* mesh) {
    for (int32_t i = 0; i < mesh->vertexCount; ++i) mesh->vertices[i].colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
}

}  // namespace

void startupMeshesConstruct() {
    // A second set-up in one process keeps what the start-ups since have built into them.
    for (EffectBuffer* buffer : {&environmentDomeBuffer, &gizmoArrowBuffer, &lightningRibbonBuffer})
        if (buffer->cpuVertices == nullptr) constructEffectBuffer(buffer);
    // A vertices pointer that is set marks a mesh lightningStripInit has already filled, so a
    // later call leaves its arrays in place.
    if (lightningRibbonMesh.vertices == nullptr) meshObjectInit(&lightningRibbonMesh);
}

void startupEnvironmentDome() {
    MeshObject* dome = meshObjectInit(new MeshObject);
    meshBuildSkySphere(dome, 500.0f, 32, 0);
    // The effect reads the normal's y for its glow and its points, so the normals have to be in
    // the mesh before the buffer is made from it.
    meshCalculateNormals(dome, -1);
    whiteVertices(dome);
    devBufferFromMesh(environmentDomeBuffer, dome, STARTUP_MESH_FORMAT);
    // A returned string is an error message that this function owns and frees. Start-up goes on
    // after logging it.
    if (char* error = frameHooks.bufferSetEffect(environmentDomeBuffer, DOME_EFFECT_TEXT)) {
        devLog(error);
        std::free(error);
    }
    // KOEF and Noise are names declared in DOME_EFFECT_TEXT; renaming one there needs the same
    // change here. An x of 0 is full day: the mix returns the sampled colour and the points
    // vanish.
    devBufferSetFloat(environmentDomeBuffer, "KOEF", 0.0f);
    devBufferSetTexture(environmentDomeBuffer, "Noise", TEXTURE_NOISE);
    meshDelete(dome);
}

void startupArrow() {
    // The buffer keeps what it needs; the mesh is not kept.
    MeshObject* arrow = meshObjectInit(new MeshObject);
    meshBuildArrow(arrow, 1.5f, 0.025f, 8);
    whiteVertices(arrow);
    devBufferFromMesh(gizmoArrowBuffer, arrow, STARTUP_MESH_FORMAT);
    meshDelete(arrow);
}

void lightningStripInit(RenderDevice& device) {
    // Comes before the table is filled, because the table takes the next 1024 values from the
    // generator.
    frameHooks.genRandomRewind();
    for (int32_t& value : lightningRandomTable) value = tableRandom();

    MeshObject* mesh = &lightningRibbonMesh;
    meshFree(mesh);  // a second start-up in one process builds it afresh
    meshAllocArrays(mesh, RIBBON_VERTICES, RIBBON_FACES);
    // Pair k is vertices 2k and 2k + 1, one on each edge of the ribbon: u is 0 on the even one and
    // 1 on the odd one, with v fixed at a third.
    for (int32_t k = 0; k < RIBBON_VERTICES / 2; ++k) {
        mesh->vertices[2 * k].uv = Vec2{0.0f, 1.0f / 3.0f};
        mesh->vertices[2 * k + 1].uv = Vec2{1.0f, 1.0f / 3.0f};
    }
    // Each segment twice, once in each winding, so the ribbon shows from both sides.
    for (int32_t i = 2, f = 0; i <= 22; i += 2, f += 4) {
        // The first pass (i = 2, f = 0) joins vertices 0, 1, 3, 2 as faces 0 and 1, then 1, 0, 2,
        // 3 as faces 2 and 3. The last (i = 22, f = 40) uses vertices 20 to 23 and faces 40 to 43,
        // which fills both arrays exactly.
        meshSetQuadFaces(mesh, f, i - 2, i - 1, i + 1, i);
        meshSetQuadFaces(mesh, f + 2, i - 1, i - 2, i, i + 1);
    }
    // The colour loop below follows each face's p0, p1 and p2, so the links must be made first.
    meshRelinkFaceVertices(mesh);
    // Faces carry their colour on their vertices.
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        for (MeshVertex* v : {mesh->faces[f].p0, mesh->faces[f].p1, mesh->faces[f].p2})
            v->colour = Vec4{1.0f, 1.0f, 1.0f, 1.0f};

    EffectBuffer& buffer = lightningRibbonBuffer;
    devBufferAttach(buffer, device);
    buffer.formatFlags = LIGHTNING_RIBBON_FORMAT;
    devBufferAlloc(buffer, RIBBON_VERTICES, 3 * RIBBON_FACES);
    // Only the indices are filled here, 3 x 44 = 132 of them, as the triangles stay the same
    // whatever shape the ribbon takes.
    devBufferMapIndices(buffer);
    for (int32_t f = 0; f < RIBBON_FACES; ++f) {
        const MeshFace& face = mesh->faces[f];
        devBufferSetTriangle(buffer, f, face.v0, face.v1, face.v2);
    }
    devBufferUnmapIndices(buffer);
}

// The earlier object is deleted first, so a pointer kept from before this call is no longer valid.
void startupReplicateSource() {
    meshDelete(replicateSource);
    replicateSource = meshObjectInit(new MeshObject);
    meshBuildInwardCube(replicateSource, 2.0f, 2.0f, 2.0f);
    meshClearFaceAttributes(replicateSource);
}
