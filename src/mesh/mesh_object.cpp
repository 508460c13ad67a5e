/*
 * Builds, copies, cuts up and frees mesh records whose destructor is trivial, so each release here
 * is an explicit call. Construction zeroes the record and sets the non-zero defaults; allocation
 * then attaches zero-filled vertex and face arrays. Copies and extractions fill such arrays and
 * rebuild the faces' vertex pointers from their indices, because copied pointers would still lead
 * into the source. Settings are copied after allocation, which resets one of them. Where contents
 * change hands, the giving record is emptied or dropped without freeing, so that no array has two
 * owners.
 */
#include "mesh/mesh_object.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "foundation/lists/pair_list.h"
#include "mesh/mesh_hooks.h"
#include "mesh/mesh_swap.h"

MeshObject::MeshObject() { meshObjectInit(this); }

// Must not be run on a mesh that still owns arrays: the memset drops their pointers without
// freeing them. It also has to come before physicsBodyInit and the other defaults, which it would
// otherwise wipe.
MeshObject* meshObjectInit(MeshObject* mesh)
{
    // Every field the defaults leave out starts at zero, padding included, so no serialised or
    // copied byte depends on earlier memory.
    std::memset(static_cast<void*>(mesh), 0, sizeof(MeshObject));
    mat4Identity(mesh->matrixA);
    mat4Identity(mesh->matrixB);
    mat4Identity(mesh->matrixC);
    mat4Identity(mesh->matrixD);
    // Negative defaults here and below stand for a value not computed or not present, since 0
    // would read as a real radius, index or count.
    mesh->boundingRadius = -1.0f;
    mesh->lightA0 = -1.0f;
    mesh->lightA2 = 1;
    mesh->lightB0 = -1.0f;
    physicsBodyInit(&mesh->physics);
    for (int i = 0; i < 16; ++i) {
        mesh->intTableA[i] = -1;
        mesh->intTableB[i] = -1;
    }
    mesh->renderFlags1 = 2;
    mesh->shadowMode = 1;  // an object takes part in shadows until a script takes it out
    mesh->changed = 1;
    mesh->visibilityWord = -1;
    mesh->sceneMarker = -666.0f;
    mesh->full = 1;
    mesh->impostorSourceIndex = -1;
    mesh->classIndex = -1;
    mesh->lightmapIndex = -1;
    for (int16_t& light : mesh->shaderContextLights)
        light = -1;
    mesh->renderFloat1 = 1.0f;
    mesh->lodFactor = 1.0f;
    mesh->noLodDraw = -1.0f;
    mesh->normalSearchWindow = -1;
    mesh->secondCount = -1;
    mesh->textureUseIndex = -1;
    mesh->sphereRadius = -1.0f;
    mesh->swapIndex = -1;
    mesh->cloneSource = -1;
    mesh->lightmaps.cursorIndex = -1;
    mat4Identity(mesh->worldMatrix);
    mesh->lights[0].attenuation = -1.0f;
    mesh->lights[1].attenuation = -1.0f;
    mesh->detailSlotCount = -1;
    mesh->navObject = -1;
    mesh->objectStatus = 2;
    mesh->nearestWorld = -1;
    return mesh;
}

void meshPhysicsBodyRelease(MeshObject* mesh) { physicsBodyRelease(&mesh->physics); }

// The order matters: meshFree and physicsBodyRelease reach their resources through the record, and
// delete on its own would release neither, the destructor being trivial.
void meshDelete(MeshObject* mesh)
{
    if (mesh == nullptr)
        return;
    meshFree(mesh);
    physicsBodyRelease(&mesh->physics);
    delete mesh;
}

// Backs operator new[] of vertices and faces, so memory from here must go back through
// meshFreeArray, not a plain delete.
void* meshZeroedArray(size_t bytes)
{
    // calloc may return null for zero bytes, so at least one byte is requested; a null result then
    // means that memory ran out.
    if (void* block = std::calloc(bytes > 0 ? bytes : 1, 1))
        return block;
    // A class operator new[] that is not noexcept may not return null, so failure has to leave as
    // an exception.
    throw std::bad_alloc();
}

void meshFreeArray(void* block) noexcept { std::free(block); }

// Negative counts are treated as 0. The vertex array exists even for 0 vertices, while faces is
// null for 0 faces, so code that copies faces must test the count first.
void meshAllocArrays(MeshObject* mesh, int32_t nv, int32_t nf)
{
    if (nv < 0)
        nv = 0;
    if (nf < 0)
        nf = 0;
    // Zero already (meshZeroedArray): no value-initialisation pass over them.
    mesh->vertices = new MeshVertex[size_t(nv)];
    mesh->faces = nf > 0 ? new MeshFace[size_t(nf)] : nullptr;
    mesh->vertexCount = nv;
    mesh->faceCount = nf;
    // Callers that carry renderFlags0 over must run meshCopySettings after this call, or the value
    // is lost.
    mesh->renderFlags0 = 0;
}

// Needed whenever the vertex array is replaced or v0, v1 or v2 change. Indices are not checked
// here: each must lie in 0..vertexCount - 1.
void meshRelinkFaceVertices(MeshObject* mesh)
{
    MeshVertex* v = mesh->vertices;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        f.p0 = v + f.v0;
        f.p1 = v + f.v1;
        f.p2 = v + f.v2;
    }
}

static void deleteSubMesh(MeshObject*& slot)
{
    meshDelete(slot);
    slot = nullptr;
}

// Without an installed delete hook the pointer is only forgotten. Clearing it in either case keeps
// a second meshFree from deleting the same buffer again.
static void releaseGpuBuffer(EffectBuffer*& buffer)
{
    if (buffer != nullptr && meshHooks.devBufferDelete != nullptr)
        meshHooks.devBufferDelete(buffer);
    buffer = nullptr;
}

void meshFree(MeshObject* mesh)
{
    if (mesh->memoryPack != nullptr) {
        // Asleep in memory: the arrays are already gone.
        std::free(mesh->memoryPack);
        mesh->memoryPack = nullptr;
        mesh->asleep = 0;
    } else {
        // 0 is a valid swap file number, hence >= 0. Unlike the memory pack case, control goes on
        // to release whatever the record still points to.
        if (mesh->swapIndex >= 0) {
            swapFileRemove(mesh->swapIndex);
            mesh->swapIndex = -1;
            mesh->asleep = 0;
        }
        delete[] mesh->extraVertexDataA;
        delete[] mesh->extraVertexDataB;
        mesh->extraVertexDataA = nullptr;
        mesh->extraVertexDataB = nullptr;
        // Each sub-mesh is a full heap mesh, so meshDelete recurses through meshFree and also
        // releases what the sub-mesh itself owns.
        deleteSubMesh(mesh->lightCacheMesh);
        deleteSubMesh(mesh->booleanSource);
        deleteSubMesh(mesh->renderCacheMesh);
        deleteSubMesh(mesh->lodMesh);
        deleteSubMesh(mesh->extraMesh);
        // An array of zero records is still an allocation.
        delete[] mesh->vertices;
        delete[] mesh->faces;
        mesh->vertexCount = 0;
        mesh->faceCount = 0;
        // The second bound keeps the loop inside the pointer array if the count exceeds 1024.
        for (int32_t k = 0; k < mesh->morphKeyCount && k < MESH_MAX_MORPH_KEYS; ++k) {
            delete[] mesh->morphKeys[k];
            mesh->morphKeys[k] = nullptr;
        }
        mesh->morphKeyCount = 0;
        // Two steps, because the list's contents and the list record are separate allocations.
        if (mesh->edgePairs != nullptr) {
            pairListFree(*mesh->edgePairs);
            delete mesh->edgePairs;
            mesh->edgePairs = nullptr;
        }
        // The text comes from calloc (see meshCopyText), so it is released with free, not
        // delete[].
        std::free(mesh->text);
        mesh->text = nullptr;
        mesh->vertices = nullptr;
        mesh->faces = nullptr;
    }
    // Reached from both branches, so a mesh asleep in memory gives up its device buffers too.
    releaseGpuBuffer(mesh->gpuBufferA);
    releaseGpuBuffer(mesh->gpuBufferB);
}

void meshCopyName(MeshObject* destination, const MeshObject* source)
{
    // The search stops at 128 bytes, so an unterminated name is never read past its array. A NUL
    // that is found lies at index 127 at most, which leaves room for the terminator written below.
    const void* end = std::memchr(source->name, 0, MESH_NAME_SIZE);
    if (end == nullptr) {
        std::memset(destination->name, 0, MESH_NAME_SIZE);
        std::memcpy(destination->name, "OBJ", 4);
        return;
    }
    const size_t length = size_t(static_cast<const char*>(end) - source->name);
    // memmove, so that source and destination may be the same record. Bytes after the terminator
    // keep their old values in the destination.
    std::memmove(destination->name, source->name, length);
    destination->name[length] = '\0';
}

int32_t meshTextSize(const MeshObject* mesh)
{
    if (mesh->text == nullptr)
        return 0;
    if (mesh->morphKeyCount <= 0)
        return int32_t(std::strlen(mesh->text));
    // Walks the strings back to back. With two keys and "ab", NUL, "cde": at goes 0, 2, then 3
    // past the NUL, then 6. The final NUL is not counted, as with the single string above.
    size_t at = 0;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        if (k > 0)
            ++at; // the NUL between two strings
        at += std::strlen(mesh->text + at);
    }
    return int32_t(at);
}

char* meshCopyText(const MeshObject* mesh)
{
    if (mesh->text == nullptr)
        return nullptr;
    // One extra byte from calloc supplies the last terminator; the NULs between key strings lie
    // inside the counted length and are copied with it.
    const size_t length = size_t(meshTextSize(mesh));
    char* copy = static_cast<char*>(std::calloc(length + 1, 1));
    std::memcpy(copy, mesh->text, length);
    return copy;
}

// Plain values only, nothing owned, so it can be applied to a mesh that already has geometry.
void meshCopySettings(MeshObject* to, const MeshObject* from)
{
    to->rotation = from->rotation;
    to->position = from->position;
    std::memcpy(to->planes, from->planes, sizeof(to->planes));
    to->planeCount = from->planeCount;
    std::memcpy(to->intTableA, from->intTableA, sizeof(to->intTableA));
    to->renderFlags0 = from->renderFlags0;
    to->renderFlags1 = from->renderFlags1;
    to->renderFlags2 = from->renderFlags2;
    to->renderFlags3 = from->renderFlags3;
    to->packWordA = from->packWordA;
    to->packWordB = from->packWordB;
    to->renderFlagByte = from->renderFlagByte;
}

// Expects a target without keys, since existing key pointers are overwritten unfreed. Entries are
// sized by the source's vertex count, so the target must have the same number of vertices.
static void copyMorphKeys(MeshObject* to, const MeshObject* from)
{
    to->morphKeyCount = from->morphKeyCount;
    for (int32_t k = 0; k < from->morphKeyCount; ++k) {
        to->morphKeys[k] = new MorphKeyEntry[size_t(from->vertexCount)];
        std::memcpy(to->morphKeys[k], from->morphKeys[k], sizeof(MorphKeyEntry) * size_t(from->vertexCount));
    }
}

// The faces are copied byte for byte, so p0, p1 and p2 still point into the source's vertices.
// Callers must run meshRelinkFaceVertices before the copy is used.
static MeshObject* cloneWhole(const MeshObject* source)
{
    MeshObject* copy = new MeshObject;
    meshCopyName(copy, source);
    meshAllocArrays(copy, source->vertexCount, source->faceCount);
    if (source->vertexCount > 0)
        std::memcpy(static_cast<void*>(copy->vertices), source->vertices, sizeof(MeshVertex) * size_t(source->vertexCount));
    // The count is tested because both face pointers are null when there are no faces.
    if (source->faceCount > 0)
        std::memcpy(static_cast<void*>(copy->faces), source->faces, sizeof(MeshFace) * size_t(source->faceCount));
    copyMorphKeys(copy, source);
    copy->text = meshCopyText(source);
    return copy;
}

MeshObject* meshClone(const MeshObject* source)
{
    MeshObject* copy = cloneWhole(source);
    meshRelinkFaceVertices(copy);
    meshCopySettings(copy, source);
    copy->impostorSourceIndex = source->impostorSourceIndex;
    return copy;
}

// Unlike meshClone, impostorSourceIndex is left at its default of -1.
MeshObject* meshCloneInverted(const MeshObject* source)
{
    MeshObject* copy = cloneWhole(source);
    for (int32_t i = 0; i < copy->vertexCount; ++i)
        vec3Negate(copy->vertices[i].normal);
    for (int32_t i = 0; i < copy->faceCount; ++i) {
        MeshFace& f = copy->faces[i];
        std::swap(f.v1, f.v2);
        // Exchanging the UVs together with v1 and v2 keeps each UV with its vertex. This reads
        // bytes 8 to 23 of the corner block as UVs, so the block must hold that view.
        const Vec2 uv1 = faceCornerUv(f, 1);
        faceSetCornerUv(f, 1, faceCornerUv(f, 2));
        faceSetCornerUv(f, 2, uv1);
        vec3Negate(f.normal);
    }
    meshRelinkFaceVertices(copy);
    meshCopySettings(copy, source);
    return copy;
}

// The caller's record takes over the copy's contents; the emptied heap record is released.
static MeshObject* moveInto(MeshObject* copy, MeshObject* destination)
{
    // The destination's old contents are overwritten, not freed, so it must own nothing
    // beforehand. Face pointers stay valid because they lead into the heap vertex array, which
    // does not move.
    std::memcpy(static_cast<void*>(destination), copy, sizeof(MeshObject));
    delete copy; // trivial destructor: only the record goes
    return destination;
}

MeshObject* meshCloneInto(const MeshObject* source, MeshObject* destination)
{
    return moveInto(meshClone(source), destination);
}

MeshObject* meshCloneInvertedInto(const MeshObject* source, MeshObject* destination)
{
    return moveInto(meshCloneInverted(source), destination);
}

void meshFlipWinding(MeshObject* mesh, int32_t negate)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        std::swap(mesh->faces[i].v1, mesh->faces[i].v2);
    // Only the indices were exchanged above; without this p1 and p2 would still show the old
    // winding.
    meshRelinkFaceVertices(mesh);
    if (negate == 0)
        return;
    for (int32_t i = 0; i < mesh->faceCount; ++i)
        vec3Negate(mesh->faces[i].normal);
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        vec3Negate(mesh->vertices[i].normal);
}

void meshInvertOrientation(MeshObject* mesh) { meshFlipWinding(mesh, 1); }

namespace {

// Marks the vertices of the selected faces and numbers them in source order.
struct Selection {
    std::vector<int32_t> newIndex; // per source vertex; -1 unselected
    int32_t vertexCount = 0;
    int32_t faceCount = 0;
};

// First pass of an extraction: it marks and counts. With five vertices and one picked face (4, 1,
// 2), newIndex becomes -1, 0, 1, -1, 2, so the face is later written as (2, 0, 1). Vertices used
// by no picked face are dropped.
template <class Pick>
Selection selectFaces(MeshObject* source, Pick pick)
{
    Selection s;
    for (int32_t i = 0; i < source->vertexCount; ++i)
        source->vertices[i].mark = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        if (!pick(f))
            continue;
        source->vertices[f.v0].mark = 1;
        source->vertices[f.v1].mark = 1;
        source->vertices[f.v2].mark = 1;
        ++s.faceCount;
    }
    s.newIndex.assign(size_t(source->vertexCount), -1);
    for (int32_t i = 0; i < source->vertexCount; ++i)
        if (source->vertices[i].mark == 1)
            s.newIndex[size_t(i)] = s.vertexCount++;
    return s;
}

// Second pass. pick must give the same answers as in selectFaces: the output arrays were sized
// from that pass, and a face not counted there could bring in an index of -1.
template <class Pick, class CopyVertex, class CopyFace>
void fillSelection(MeshObject* out, const MeshObject* source, const Selection& s, Pick pick, CopyVertex copyVertex,
                   CopyFace copyFace)
{
    for (int32_t i = 0; i < source->vertexCount; ++i) {
        const int32_t n = s.newIndex[size_t(i)];
        if (n >= 0)
            copyVertex(out->vertices[n], source->vertices[i], i, n);
    }
    int32_t at = 0;
    for (int32_t i = 0; i < source->faceCount; ++i) {
        const MeshFace& f = source->faces[i];
        if (!pick(f))
            continue;
        MeshFace& g = out->faces[at++];
        faceSetVertexIndices(g, s.newIndex[size_t(f.v0)], s.newIndex[size_t(f.v1)], s.newIndex[size_t(f.v2)]);
        g.normal = f.normal;
        g.tag = f.tag;
        g.texture = f.texture;
        g.texture2 = f.texture2;
        g.ref = f.ref;
        g.origin0 = f.origin0;
        g.origin1 = f.origin1;
        // The whole block is copied, so whichever view it holds survives. Neighbour numbers held
        // there would still refer to the source's faces.
        std::memcpy(g.corner, f.corner, sizeof(g.corner));
        copyFace(g, f);
    }
    meshRelinkFaceVertices(out);
}

} // namespace

MeshObject* meshExtractByTag(MeshObject* source, int32_t tag)
{
    auto pick = [tag](const MeshFace& f) { return f.tag == tag; };
    const Selection s = selectFaces(source, pick);
    // Tested before anything is allocated, but after the source's vertex marks have been
    // overwritten.
    if (s.vertexCount == 0 || s.faceCount == 0)
        return nullptr;
    MeshObject* out = new MeshObject;
    meshCopyName(out, source);
    meshAllocArrays(out, s.vertexCount, s.faceCount);
    out->morphKeyCount = source->morphKeyCount;
    for (int32_t k = 0; k < source->morphKeyCount; ++k)
        out->morphKeys[k] = new MorphKeyEntry[size_t(s.vertexCount)];
    out->text = meshCopyText(source);
    // Vertex fields not named in the callback, such as position2 and worldPosition, stay zero from
    // the allocation. Morph entries are written through the same renumbering, so they keep
    // matching their vertices.
    fillSelection(
        out, source, s, pick,
        [&](MeshVertex& v, const MeshVertex& w, int32_t from, int32_t to) {
            v.position = w.position;
            v.normal = w.normal;
            v.uv = w.uv;
            v.aux = w.aux;
            std::memcpy(v.blendIndices, w.blendIndices, sizeof(v.blendIndices));
            v.colour = w.colour;
            for (int32_t k = 0; k < source->morphKeyCount; ++k)
                out->morphKeys[k][to] = source->morphKeys[k][from];
        },
        [](MeshFace& g, const MeshFace& f) { g.mark = f.mark; });
    meshCopySettings(out, source);
    return out;
}

// The donor must be a different heap mesh, because the old arrays are freed before its own are
// read. Name, settings and text of the receiving mesh are kept.
void meshTakeGeometry(MeshObject* mesh, MeshObject* donor)
{
    delete[] mesh->vertices;
    delete[] mesh->faces;
    for (int32_t k = 0; k < mesh->morphKeyCount; ++k) {
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = nullptr;
    }
    // No relink is needed: the donor's faces already point into the vertex array that moves along
    // with them.
    mesh->vertices = donor->vertices;
    mesh->faces = donor->faces;
    mesh->vertexCount = donor->vertexCount;
    mesh->faceCount = donor->faceCount;
    mesh->morphKeyCount = donor->morphKeyCount;
    for (int32_t k = 0; k < donor->morphKeyCount; ++k) {
        mesh->morphKeys[k] = donor->morphKeys[k];
        donor->morphKeys[k] = nullptr;
    }
    // Emptying the donor is what keeps meshDelete from freeing the arrays just handed over.
    donor->morphKeyCount = 0;
    donor->vertices = nullptr;
    donor->faces = nullptr;
    donor->vertexCount = 0;
    donor->faceCount = 0;
    meshDelete(donor);
}

MeshObject* meshExtractByTexture(MeshObject* source, int32_t selector)
{
    auto pick = [selector](const MeshFace& f) {
        // Negative selectors exclude one texture: -1 takes faces whose texture is not 0, and -4
        // those whose texture is not 3.
        return selector >= 0 ? f.texture == selector : int32_t(f.texture) != -(int64_t(selector) + 1);
    };
    const Selection s = selectFaces(source, pick);
    MeshObject* out = new MeshObject;
    meshAllocArrays(out, s.vertexCount, s.faceCount);
    // Only position, normal and UV are carried per vertex. Name, text, settings and morph keys are
    // not copied, so those keep the defaults of a new mesh.
    fillSelection(
        out, source, s, pick,
        [](MeshVertex& v, const MeshVertex& w, int32_t, int32_t) {
            v.position = w.position;
            v.normal = w.normal;
            v.uv = w.uv;
        },
        [](MeshFace&, const MeshFace&) {});
    return out;
}

void meshClearFaceAttributes(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        f.ref = 0;
        f.tag = 0;
        f.mark = 0;
        f.texture = 0;
        f.texture2 = 0;
        f.origin0 = 0;
        f.origin1 = 0;
    }
}

void meshResetFaceMarks(MeshObject* mesh)
{
    for (int32_t i = 0; i < mesh->faceCount; ++i) {
        MeshFace& f = mesh->faces[i];
        // Values 0, 1 and 2 survive; anything higher falls back to 0.
        if (f.ref > 2)
            f.ref = 0;
        f.tag = 0;
        f.mark = 0;
    }
}

// Leaves an empty array behind, so a repeated release does nothing.
void intArrayRelease(IntArray& array)
{
    delete[] array.data;
    array.data = nullptr;
    array.count = 0;
}

void modelKeyTablesRelease(ModelKeyTables& tables)
{
    for (auto& group : tables.lists)
        for (auto& list : group) {
            listFreeAllNodes(list);
            // Cleared so that it cannot be left on a node that was just freed.
            list.walk = nullptr;
        }
}
