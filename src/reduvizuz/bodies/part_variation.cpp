/*
 * Varies a mesh by moving or stretching its connected parts at random, shifts its origin
 * vertically and evens out the heights of opposite borders. genAlter turns its two words into a
 * direction and an amount and hands them to genDisplaceParts or genScaleParts. Both label the
 * parts through face tags, overwriting earlier tags, and draw one random step per part in label
 * order, so the outcome depends on face order and on the state of the random table.
 */
#include "reduvizuz/bodies/part_variation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/maths/mat4.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/topology/face_adjacency.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/words.h"

namespace {

// Labels 1 .. L in face tags; per label the vertices its faces use (each once, in first-use order).
std::vector<std::vector<int32_t>> labelParts(MeshObject* mesh)
{
    std::vector<std::vector<int32_t>> parts;
    if (mesh->faceCount <= 0 || mesh->vertices == nullptr)
        return parts;
    meshComputeFaceNeighboursWelded(mesh);
    for (int32_t f = 0; f < mesh->faceCount; ++f)
        mesh->faces[f].tag = 0;
    // The search for the next untagged face never goes back, as earlier faces are already tagged.
    // It relies on the flood tagging at least the face it starts from; otherwise the loop would
    // not end.
    int32_t label = 1;
    for (int32_t next = 0;; ++label) {
        while (next < mesh->faceCount && mesh->faces[next].tag != 0)
            ++next;
        if (next == mesh->faceCount)
            break;
        genFloodTagRecursive(mesh, next, label);
    }
    // The label has moved one past the last part by now: two parts leave it at 3, giving entries 0
    // to 2.
    parts.resize(size_t(label));  // entry 0 unused
    std::vector<int32_t> seen(size_t(mesh->vertexCount), 0);
    std::vector<std::vector<int32_t>> faces(static_cast<size_t>(label));
    for (int32_t f = 0; f < mesh->faceCount; ++f) {
        const int32_t t = mesh->faces[f].tag;
        if (t >= 1 && t < label)
            faces[size_t(t)].push_back(f);
    }
    for (int32_t j = 1; j < label; ++j)
        for (const int32_t f : faces[size_t(j)])
            for (const int32_t c : {mesh->faces[f].v0, mesh->faces[f].v1, mesh->faces[f].v2})
                if (c >= 0 && c < mesh->vertexCount && seen[size_t(c)] != j) {
                    // Stamping the label avoids clearing the array between parts. A vertex used by
                    // two parts is listed under both and takes both changes.
                    seen[size_t(c)] = j;
                    parts[size_t(j)].push_back(c);
                }
    return parts;
}

// For r from 0 up this gives whole steps from -10 to 9; r = 37 gives 17 - 10 = 7.
float step(int32_t r) { return float(r % 20 - 10); }

// Moves the height origin to the largest y when lowest is set, otherwise to the smallest. With
// heights 2 to 5 and lowest set, m is 5, the vertices end at -3 to 0 and the object's position
// rises by 5 to make up for it.
void alignY(MeshObject* mesh, bool lowest)
{
    mesh->changed = 1;
    if (mesh->vertexCount <= 0 || mesh->vertices == nullptr)
        return;
    float m = lowest ? -10000000.0f : 10000000.0f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        const float y = mesh->vertices[i].position.y;
        m = lowest ? std::max(m, y) : std::min(m, y);
    }
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].position.y -= m;
    const int32_t keys = std::clamp(mesh->morphKeyCount, 0, MESH_MAX_MORPH_KEYS);
    // The morph keys hold positions of their own and must shift by the same amount, or morphing
    // would undo the alignment.
    for (int32_t k = 0; k < keys; ++k)
        if (mesh->morphKeys[k] != nullptr)
            for (int32_t i = 0; i < mesh->vertexCount; ++i)
                mesh->morphKeys[k][i].position.y -= m;
    mesh->position.y += m;
}

float& axisOf(Vec3& p, bool alongX) { return alongX ? p.x : p.z; }

// Vertex k's height joins up to four vertices of the opposite border (`onBorder`), nearest along the
// border first (`across` reads the coordinate along it).
template <class OnBorder>
void matchBorder(MeshObject* mesh, int32_t k, float y, float along, bool acrossX, OnBorder onBorder)
{
    MeshVertex* v = mesh->vertices;
    int32_t found[4];
    int32_t count = 0;
    for (int32_t round = 0; round < 4; ++round) {
        float best = 100000.0f;
        int32_t pick = -1;
        for (int32_t w = 0; w < mesh->vertexCount; ++w) {
            if (!onBorder(v[w].position) || std::find(found, found + count, w) != found + count)
                continue;
            const float d = std::fabs(along - axisOf(v[w].position, acrossX));
            if (d < best) {
                best = d;
                pick = w;
            }
        }
        if (pick < 0)
            break;
        found[count++] = pick;
    }
    // The vertex's own height counts twice. Height 4 with neighbours at 1 and 3 gives (8 + 4) / 4
    // = 3; with no neighbour found the height stays as it was.
    float sum = 2.0f * y;
    for (int32_t i = 0; i < count; ++i)
        sum += v[found[i]].position.y;
    const float height = sum / float(2 + count);
    v[k].position.y = height;
    for (int32_t i = 0; i < count; ++i)
        v[found[i]].position.y = height;
}

} // namespace

void genDisplaceParts(MeshObject* mesh, float amount, const Vec3& direction)
{
    mesh->changed = 1;
    const auto parts = labelParts(mesh);
    for (size_t j = 1; j < parts.size(); ++j) {
        const float move = step(tableRandom()) * amount;
        for (const int32_t c : parts[j]) {
            Vec3& p = mesh->vertices[c].position;
            p.x += move * direction.x;
            p.y += move * direction.y;
            p.z += move * direction.z;
        }
    }
}

void genScaleParts(MeshObject* mesh, float amount, const Vec3& direction)
{
    mesh->changed = 1;
    const auto parts = labelParts(mesh);
    Mat4 frame, inverse;
    mat4InitIdentity(frame);
    mat4OrientZToDir(frame, Vec3{0, 0, 0}, direction);
    mat4Inverse(inverse, frame);
    for (size_t j = 1; j < parts.size(); ++j) {
        Mat4 scale, t;
        mat4InitIdentity(scale);
        // The stretch factor is 1 plus step times amount: step 7 at 0.025 gives 1.175. From an
        // amount of 0.1 up, step -10 brings it to zero or below, which flattens or mirrors the
        // part.
        mat4Scale(scale, 1.0f, 1.0f, step(tableRandom()) * amount + 1.0f);
        mat4Multiply(t, inverse, scale);
        mat4Multiply(t, t, frame);
        for (const int32_t c : parts[j]) {
            Vec3& p = mesh->vertices[c].position;
            // The old point is kept because all three sums need its coordinates after p.x has been
            // overwritten.
            const Vec3 q = p;
            p.x = q.x * t.m[0] + q.y * t.m[4] + q.z * t.m[8] + t.m[12];
            p.y = q.x * t.m[1] + q.y * t.m[5] + q.z * t.m[9] + t.m[13];
            p.z = q.x * t.m[2] + q.y * t.m[6] + q.z * t.m[10] + t.m[14];
        }
    }
}

void genAlter(MeshObject* mesh, const char* mode, const char* amountWord)
{
    const bool scale = std::strcmp(mode, "SCALE") == 0 || std::strcmp(mode, "SCALEX") == 0 ||
                       std::strcmp(mode, "SCALEY") == 0 || std::strcmp(mode, "SCALEZ") == 0;
    Vec3 direction{0, 0, 0};
    if (std::strcmp(mode, "X") == 0 || std::strcmp(mode, "SCALEX") == 0) {
        direction.x = 1.0f;
    } else if (std::strcmp(mode, "Y") == 0 || std::strcmp(mode, "SCALEY") == 0) {
        direction.y = 1.0f;
    } else if (std::strcmp(mode, "Z") == 0 || std::strcmp(mode, "SCALEZ") == 0) {
        direction.z = 1.0f;
    } else {
        // Any other mode, plain SCALE included, goes along the normalised sum of the face normals.
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            direction.x += mesh->faces[f].normal.x;
            direction.y += mesh->faces[f].normal.y;
            direction.z += mesh->faces[f].normal.z;
        }
        vec3Normalize(direction);
    }
    float amount = 0.0f;
    bool keyword = true;
    if (std::strcmp(amountWord, "OBJECT") == 0) {
        amount = 0.025f;
    } else if (std::strcmp(amountWord, "DIV") == 0) {
        amount = 0.01f;
    } else if (std::strcmp(amountWord, "MUL") == 0) {
        amount = 0.05f;
    } else {
        keyword = false;
        genReadFloat(amountWord, amount);
    }
    // Scaling takes the amount as a plain factor, so it leaves before the keyword amounts are tied
    // to the object's size.
    if (scale) {
        genScaleParts(mesh, amount, direction);
        return;
    }
    if (keyword) {
        Vec3 lo, hi;
        meshGetBounds(mesh, lo, hi);
        // For a displacement, a keyword amount is a fraction of the smallest extent. Extents 4, 2,
        // 10 with OBJECT give 0.025 * 2 = 0.05 per step; an object flat along an axis gets 0 and
        // does not move.
        amount *= std::min({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    }
    genDisplaceParts(mesh, amount, direction);
}

void genAlignGround(MeshObject* mesh) { alignY(mesh, true); }
void genAlignTop(MeshObject* mesh) { alignY(mesh, false); }

void genBorderFit(MeshObject* mesh)
{
    mesh->changed = 1;
    if (mesh->vertexCount <= 0 || mesh->vertices == nullptr)
        return;
    constexpr float TOLERANCE = 0.15f;
    Vec3 lo, hi;
    // Taken once: the matching changes heights only, so the x and z limits stay right throughout.
    meshGetBounds(mesh, lo, hi);
    auto nearMinX = [&](const Vec3& p) { return p.x < lo.x + TOLERANCE; };
    auto nearMaxX = [&](const Vec3& p) { return p.x > hi.x - TOLERANCE; };
    auto nearMinZ = [&](const Vec3& p) { return p.z < lo.z + TOLERANCE; };
    auto nearMaxZ = [&](const Vec3& p) { return p.z > hi.z - TOLERANCE; };
    MeshVertex* v = mesh->vertices;
    for (int32_t k = 0; k < mesh->vertexCount; ++k) {
        // A copy, so at a corner of the mesh both calls start from the height the vertex had
        // before either.
        const Vec3 p = v[k].position;
        if (nearMaxX(p))
            matchBorder(mesh, k, p.y, p.z, false, nearMinX);
        if (nearMaxZ(p))
            matchBorder(mesh, k, p.y, p.x, true, nearMinZ);
    }
    // The second pass starts from the opposite sides and reaches border vertices that were not
    // among the nearest four of any vertex in the first. It works on heights the first pass has
    // already changed.
    for (int32_t k = 0; k < mesh->vertexCount; ++k) {
        const Vec3 p = v[k].position;
        if (nearMinX(p))
            matchBorder(mesh, k, p.y, p.z, false, nearMaxX);
        if (nearMinZ(p))
            matchBorder(mesh, k, p.y, p.x, true, nearMaxZ);
    }
}
