/*
 * Covers scene geometry with fire particles by walking its meshes and sampling their triangles.
 * petalsGenerateScene visits world objects, then added objects, then clone slots, and picks a fill
 * helper for each. Each helper first writes the mesh's position2 and face tags and then calls
 * petalsFillFaces, which reads both and emits. Those fields are scratch space on the source mesh,
 * shared by everything that copies it, so each placement must be sampled before the next is
 * written. Clones may also run script functions that choose whether, and on which faces, particles
 * appear.
 */
#include "builtins/simulation/particles/petals_generate.h"

#include "builtins/simulation/particles/petals_emitters.h"
#include "builtins/simulation/particles/petals_system.h"
#include "foundation/maths/mat4.h"
#include "host/runtime_code.h"
#include "mesh/mesh_record.h"
#include "scene/objects/clone_slots.h"
#include "scene/scene_context.h"
#include "scene/textures/texture_slot.h"
#include "script/compile/struct_type.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Null until installed; fillClone checks the pointer before calling it and accepts a null result
// as well.
CompiledFunction* (*petalsVertexFunctionSource)() = nullptr;

namespace {

// The dt given to the lapse and blend fires, which makes their life 200 * 1.5 = 300.
constexpr float FIRE_LAPSE_DT = 1.5f;
// Added before truncation so that coordinates down to -256 become positive and wrap the same way
// as the others.
constexpr float TEXEL_WRAP_OFFSET = 256.0f;

Vec3 petalsGenerateSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The point at fraction t from a along d: a at t = 0, a + d at t = 1. t is not clamped.
Vec3 along(const Vec3& a, const Vec3& d, float t) { return {a.x + d.x * t, a.y + d.y * t, a.z + d.z * t}; }

// The texel index of a coordinate wrapped into 0..size-1 (size > 0); -1 for a coordinate no int holds.
int32_t texelIndex(float coordinate, int32_t size) {
    // With size 64, a coordinate of 1.25 gives 257.25 * 64 = 16464, which wraps to 16; -0.25 gives
    // 16368, which wraps to 48.
    const double scaled = (double(coordinate) + TEXEL_WRAP_OFFSET) * double(size);
    // Tested before the cast, because converting an out-of-range or non-finite value to int is
    // undefined.
    if (!std::isfinite(scaled) || std::fabs(scaled) > 2147483647.0) return -1;
    int32_t index = int32_t(scaled) % size;
    // The remainder takes the sign of its operand, so coordinates below -256 need size added to
    // land in range.
    return index < 0 ? index + size : index;
}

// Whole steps along an edge: trunc(length x density), 0 for anything an int does not hold.
int32_t edgeSteps(float length, float density) {
    // A length of 2.5 at density 2 gives 5 steps; a product of 0.9 gives none. A NaN fails both
    // comparisons and gives 0 too.
    const float q = length * density;
    return q >= 1.0f && q < 2147483520.0f ? int32_t(q) : 0;
}

// The slot a face of options 1 to 3 reads, or null when it holds no pixels.
const TextureSlot* faceTexture(const SceneContext* scene, const MeshFace& face) {
    if (face.texture < 0 || face.texture >= SCENE_TEXTURE_SLOTS) return nullptr;
    const TextureSlot& slot = scene->textureSlots[face.texture];
    // Requiring a positive width and height here keeps texelIndex from taking a remainder by zero.
    return slot.inUse && slot.pixels != nullptr && slot.width > 0 && slot.height > 0 ? &slot : nullptr;
}

// The sign of option makes no difference here: 2 and -2 emit the same kind. It matters in
// petalsFillFaces, where only 1 to 3 tint the colour from the face's texture.
void emit(PetalsSystem* system, int32_t option, const Vec3& at, const Vec3& colour, int32_t texture) {
    switch (option) {
    case 1:
    case 0:
    case -1:
        petalsEmitFire(system, at, colour, texture);
        break;
    case 2:
    case -2:
        petalsEmitFireBlend(system, at, colour, FIRE_LAPSE_DT, texture);
        break;
    case 3:
    case -3:
        petalsEmitFireLapse(system, at, colour, FIRE_LAPSE_DT, texture);
        break;
    default:
        break;
    }
}

// identity, then the Euler rotation (degrees), then the translation.
Mat4 petalsGeneratePlacement(const Vec3& position, const Vec3& rotation) {
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerVecDeg(m, rotation);
    mat4AddTranslationVec(m, position);
    return m;
}

Vec3 placed(const Mat4& m, const Vec3& p) {
    // The translation sits in elements 12 to 14, and each axis is a run of four elements, so the
    // point is multiplied as a row vector.
    const float* e = m.m;
    return {p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
            p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

// petalsFillFaces skips faces with tag 0, and an earlier per-vertex pass may have left some, so
// whole-mesh fills set them all again.
void tagAll(MeshObject* mesh) {
    for (int32_t f = 0; f < mesh->faceCount; ++f) mesh->faces[f].tag = 1;
}

bool sampled(const MeshObject* mesh) {
    // The prefix test is case-sensitive and looks at the first three characters only. Null arrays
    // are ruled out here because the fill helpers index them unchecked.
    return mesh != nullptr && mesh->faces != nullptr && mesh->vertices != nullptr && std::strncmp(mesh->name, "NAV", 3) != 0;
}

void fillWorldMesh(PetalsSystem* system, SceneContext* scene, MeshObject* mesh, float density,
                   const PetalsGenerateSettings& settings) {
    tagAll(mesh);
    // Takes the world positions as they stand; they are not recomputed here.
    for (int32_t v = 0; v < mesh->vertexCount; ++v) mesh->vertices[v].position2 = mesh->vertices[v].worldPosition;
    petalsFillFaces(system, scene, mesh, density, settings);
}

void fillPlacedMesh(PetalsSystem* system, SceneContext* scene, MeshObject* mesh, float density,
                    const PetalsGenerateSettings& settings, const Vec3& position, const Vec3& rotation) {
    tagAll(mesh);
    const Mat4 m = petalsGeneratePlacement(position, rotation);
    // Starts from the mesh's own positions, not from position2, so one source can be placed many
    // times without the placements adding up.
    for (int32_t v = 0; v < mesh->vertexCount; ++v) mesh->vertices[v].position2 = placed(m, mesh->vertices[v].position);
    petalsFillFaces(system, scene, mesh, density, settings);
}

void fillMorphedMesh(PetalsSystem* system, SceneContext* scene, MeshObject* mesh, float density,
                     const PetalsGenerateSettings& settings, const CloneSlot& clone) {
    const int32_t a = clone.keyA, b = clone.keyB;
    // Both keys must exist before anything is changed; otherwise the clone is skipped and the mesh
    // keeps its tags and positions.
    if (a < 0 || b < 0 || a >= mesh->morphKeyCount || b >= mesh->morphKeyCount || mesh->morphKeys[a] == nullptr ||
        mesh->morphKeys[b] == nullptr)
        return;
    tagAll(mesh);
    const Mat4 m = petalsGeneratePlacement({clone.position[0], clone.position[1], clone.position[2]},
                             {clone.rotation[0], clone.rotation[1], clone.rotation[2]});
    // Blends the two keys in the mesh's own space and then places the result: t = 0 gives key a, 1
    // gives key b, 0.25 a quarter of the way. Both key arrays are indexed by mesh vertex, so each
    // needs at least vertexCount entries.
    for (int32_t v = 0; v < mesh->vertexCount; ++v) {
        const Vec3& p = mesh->morphKeys[a][v].position;
        const Vec3& q = mesh->morphKeys[b][v].position;
        mesh->vertices[v].position2 = placed(m, along(p, petalsGenerateSub(q, p), clone.t));
    }
    petalsFillFaces(system, scene, mesh, density, settings);
}

ScriptVariable intArgument(int32_t value) {
    ScriptVariable v{};
    v.kind = VAR_INT;
    v.intValue = value;
    return v;
}

// Marks from the per-vertex function, tags from the marks, then the placed working positions.
void fillByVertexFunction(PetalsSystem* system, SceneContext* scene, MeshObject* mesh, float density,
                          const PetalsGenerateSettings& settings, const CloneSlot& clone, CompiledFunction* function) {
    // Works in three passes: a face's tag needs the marks of all its corners, and position2 is set
    // to placed coordinates only after the script has been given the unplaced ones.
    const Mat4 m = petalsGeneratePlacement({clone.position[0], clone.position[1], clone.position[2]},
                             {clone.rotation[0], clone.rotation[1], clone.rotation[2]});
    for (int32_t l = 0; l < mesh->vertexCount; ++l) {
        MeshVertex& vertex = mesh->vertices[l];
        vertex.position2 = vertex.position;
        vertex.worldPosition = placed(m, vertex.position);
        // Room for a whole vector value (the script's vectors may be wider than three floats).
        float copies[2][16] = {{vertex.position2.x, vertex.position2.y, vertex.position2.z},
                               {vertex.worldPosition.x, vertex.worldPosition.y, vertex.worldPosition.z}};
        // The function receives the vertex index, the position in the mesh's space and the placed
        // position, in that order.
        ScriptVariable args[3] = {intArgument(l), {}, {}};
        for (int32_t k = 0; k < 2; ++k) {
            args[k + 1].kind = VAR_STRUCT;
            args[k + 1].structType = STRUCT_VECTOR;
            // The three pointers are views of the same buffer. It lives only for this iteration,
            // so the script must not keep them.
            args[k + 1].floatData = copies[k];
            args[k + 1].intData = reinterpret_cast<int32_t*>(copies[k]);
            args[k + 1].text = reinterpret_cast<char*>(copies[k]);
        }
        vertex.mark = runWithArguments(function, args, 3);
    }
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        MeshFace& face = mesh->faces[f];
        // One marked corner is enough to select a face, so the selection reaches past the marked
        // vertices to all the faces around them.
        face.tag = face.p0->mark != 0 || face.p1->mark != 0 || face.p2->mark != 0 ? 1 : 0;
    }
    for (int32_t l = 0; l < mesh->vertexCount; ++l) mesh->vertices[l].position2 = placed(m, mesh->vertices[l].position);
    petalsFillFaces(system, scene, mesh, density, settings);
}

void fillClone(PetalsSystem* system, SceneContext* scene, int32_t index, float density,
               const PetalsGenerateSettings& settings) {
    const CloneSlot& clone = scene->cloneSlots[index];
    // Guards the object tables below; a slot with a bad source index adds nothing.
    if (clone.source < 0 || clone.source >= SCENE_OBJECTS) return;
    const Vec3 position{clone.position[0], clone.position[1], clone.position[2]};
    const Vec3 rotation{clone.rotation[0], clone.rotation[1], clone.rotation[2]};
    // Kinds 1 and 3 differ only in the table the source comes from, and need morph keys. Kind 2 is
    // placed rigidly and is the only one that consults script functions.
    switch (clone.sourceKind) {
    case 1:
    case 3: {
        MeshObject* source = clone.sourceKind == 1 ? scene->worldObjects[clone.source] : scene->addedObjects[clone.source];
        if (sampled(source) && source->morphKeyCount > 0) fillMorphedMesh(system, scene, source, density, settings, clone);
        break;
    }
    case 2: {
        MeshObject* source = scene->addedObjects[clone.source];
        if (!sampled(source)) break;
        CompiledFunction* selection = static_cast<CompiledFunction*>(clone.generateFunction);
        if (selection == nullptr) {
            fillPlacedMesh(system, scene, source, density, settings, position, rotation);
            break;
        }
        const ScriptVariable args[1] = {intArgument(index)};
        // The function is given the clone's index; a result of 0 leaves this clone out.
        if (runWithArguments(selection, args, 1) == 0) break;
        // Asked for only when the clone has a selection function and that function accepted it;
        // clones without one are filled whole.
        CompiledFunction* perVertex = petalsVertexFunctionSource != nullptr ? petalsVertexFunctionSource() : nullptr;
        if (perVertex == nullptr)
            fillPlacedMesh(system, scene, source, density, settings, position, rotation);
        else
            fillByVertexFunction(system, scene, source, density, settings, clone, perVertex);
        break;
    }
    default:
        break;
    }
}

}  // namespace

void petalsFillFaces(PetalsSystem* system, SceneContext* scene, const MeshObject* mesh, float density,
                     const PetalsGenerateSettings& settings) {
    // Options 1 to 3 multiply the colour by the face's texture; the others use the set colour
    // unchanged.
    const bool textured = settings.option >= 1 && settings.option <= 3;
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const MeshFace& face = mesh->faces[f];
        if (face.tag == 0) continue;
        // Corners are read through the face's own pointers, so the positions written by the
        // helpers count only if these lead into the same vertex array.
        const Vec3& a = face.p0->position2;
        const Vec3& b = face.p1->position2;
        const Vec3& c = face.p2->position2;
        const int32_t n = edgeSteps(vec3Length(petalsGenerateSub(b, a)), density);
        if (n <= 0) continue;
        // A second edge too short for one step has no samples (its reciprocal step is infinite).
        const int32_t across = edgeSteps(vec3Length(petalsGenerateSub(c, a)), density);
        if (across <= 0) continue;
        const TextureSlot* slot = textured ? faceTexture(scene, face) : nullptr;
        // A textured option emits nothing on a face without readable pixels; it does not fall back
        // to the plain colour.
        if (textured && slot == nullptr) continue;
        const float e = 1.0f / float(across);
        const Vec3 ab = petalsGenerateSub(b, a), ac = petalsGenerateSub(c, a);
        const Vec2 uvA = face.p0->uv, uvB = face.p1->uv, uvC = face.p2->uv;
        for (int32_t j = 0; j < n; ++j) {
            // t stops short of 1: with n = 4 it takes 0, 0.25, 0.5 and 0.75, so corner b itself is
            // not sampled.
            const float t = float(j) / float(n);
            const Vec3 p = along(a, ab, t);
            const float u = uvA.x + (uvB.x - uvA.x) * t;
            const float v = uvA.y + (uvB.y - uvA.y) * t;
            // Offsets along ac shrink as the triangle narrows towards b; at t = 0.5 they are
            // halved.
            const float remaining = 1.0f - t;
            for (int32_t k = 0; k < n; ++k) {
                const float o = float(k) * e * remaining;
                const Vec3 q = along(p, ac, o);
                Vec3 colour = settings.colour;
                if (slot != nullptr) {
                    const int32_t column = texelIndex(u + (uvC.x - uvA.x) * o, slot->width);
                    const int32_t row = texelIndex(v + (uvC.y - uvA.y) * o, slot->height);
                    if (column < 0 || row < 0) continue;
                    const uint8_t* texel = slot->pixels + (size_t(row) * size_t(slot->width) + size_t(column)) * 4;
                    // The texel scales the set colour: a setting of 0.5 with a texel byte of 255
                    // stays 0.5, and with 0 becomes black.
                    colour = {settings.colour.x * float(texel[0]) / 255.0f, settings.colour.y * float(texel[1]) / 255.0f,
                              settings.colour.z * float(texel[2]) / 255.0f};
                }
                // The texture passed on is the particle's own, from the settings, not the one the
                // colour was read from.
                emit(system, settings.option, q, colour, settings.texture);
            }
        }
    }
}

void petalsGenerateScene(PetalsSystem* system, SceneContext* scene, float density, const PetalsGenerateSettings& settings) {
    // Counts are capped at the table sizes so that the loops stay inside the arrays.
    const int32_t worlds = std::min(scene->worldCount, SCENE_OBJECTS);
    for (int32_t i = 0; i < worlds; ++i)
        if (MeshObject* mesh = scene->worldObjects[i]; sampled(mesh)) fillWorldMesh(system, scene, mesh, density, settings);
    const int32_t added = std::min(scene->addedCount, SCENE_OBJECTS);
    for (int32_t i = 0; i < added; ++i) {
        MeshObject* mesh = scene->addedObjects[i];
        if (!sampled(mesh)) continue;
        // An object that copies another is drawn from its source's vertices, set at its own
        // position and rotation. The name test applies to the copy, not to the source.
        if (mesh->cloneSource < 0) {
            fillWorldMesh(system, scene, mesh, density, settings);
            continue;
        }
        MeshObject* source = mesh->cloneSource < SCENE_OBJECTS ? scene->addedObjects[mesh->cloneSource] : nullptr;
        if (source != nullptr && source->faces != nullptr && source->vertices != nullptr)
            fillPlacedMesh(system, scene, source, density, settings, mesh->position, mesh->rotation);
    }
    // Clones come last because their per-vertex path overwrites the worldPosition of added
    // objects, which the loop above reads.
    const int32_t clones = std::min(scene->cloneCount, SCENE_CLONE_SLOTS);
    for (int32_t i = 0; i < clones; ++i) fillClone(system, scene, i, density, settings);
}
