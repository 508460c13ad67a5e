/*
 * Turns a picture into a mesh and places it in the scene's table of added objects. marchingTrace
 * runs the chain of tracing, outline offset, weld and post-pass, reading marchingFx and
 * marchingOption as it goes, so both must be set before the call. marchingNew appends its result
 * and marchingUpdate swaps it for an existing object. Both touch the table after the trace has
 * succeeded, so a failed trace leaves the scene as it was.
 */
#include "reduvizuz/surfaces/marching_builtins.h"

#include "foundation/maths/crt_random.h"
#include "foundation/maths/mat4.h"
#include "mesh/mesh_normals.h"
#include "mesh/mesh_object.h"
#include "mesh/tolerances.h"
#include "mesh/topology/face_adjacency.h"
#include "mesh/topology/vertex_weld.h"
#include "physics/physics2d/marching_squares.h"
#include "reduvizuz/passes/regions.h"
#include "reduvizuz/reduvizuz_install.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/rz_vec.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <vector>

float marchingFx = 0.0f;
// 0 or less skips the post-pass in marchingTrace; a value above 3 still enters marchingApplyOption
// but there only renews the normals.
int32_t marchingOption = 0;

namespace {

// Works on a private copy of the first channel, so the caller's picture is not blurred.
void relief(MeshObject* mesh, const uint8_t* image, int32_t w, int32_t h)
{
    const size_t pixels = size_t(w) * size_t(h);
    std::vector<uint8_t> bytes(pixels);
    for (size_t p = 0; p < pixels; ++p)
        bytes[p] = image[4 * p];
    // The blur grows with the longer side and the product is truncated: 256 pixels give 21 passes,
    // 13 give one, and 12 or fewer give none, leaving the relief as sharp as the picture.
    const int32_t passes = int32_t(float(std::max(w, h)) * 0.08203125f);
    for (int32_t k = 0; k < passes; ++k)
        marchingBlurBytes(bytes.data(), w, h);
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
        MeshVertex& v = mesh->vertices[i];
        // The tracer's coordinates lie in 0 .. 1; the clamp only keeps the look-up inside.
        const int32_t x = std::clamp(int32_t(float(w - 1) * v.uv.x), 0, w - 1);
        const int32_t y = std::clamp(int32_t(float(h - 1) * v.uv.y), 0, h - 1);
        // The lift is added to the height the vertex already has: byte 255 raises y by 1, byte 51
        // by 0.2.
        v.position.y += float(bytes[size_t(x) + size_t(w) * size_t(y)]) / 255.0f;
    }
}

// Labels the connected pieces, lists the faces of each with a counting sort, then gathers the
// vertices of one piece at a time and moves them by one matrix. Face tags and vertex marks are
// overwritten as work space.
void turnPieces(MeshObject* mesh, int32_t option)
{
    meshComputeFaceNeighboursWelded(mesh);
    const int32_t nf = mesh->faceCount;
    for (int32_t f = 0; f < nf; ++f)
        mesh->faces[f].tag = 0;
    // Labels start at 1 because tag 0 means not yet reached.
    int32_t labels = 0;
    for (int32_t f = 0; f < nf; ++f)
        if (mesh->faces[f].tag == 0)
            genFloodTagRecursive(mesh, f, ++labels);
    // The faces of each label, in face order.
    std::vector<int32_t> first(size_t(labels) + 2, 0);
    std::vector<int32_t> faces(size_t(nf), 0);
    // Counts go one place past their label, so the running sum leaves each label's start in
    // first[label]. Tags 1, 2, 1 give counts 0 0 2 1 and sums 0 0 2 3: label 1 owns places 0 and
    // 1, label 2 owns place 2.
    for (int32_t f = 0; f < nf; ++f)
        ++first[size_t(mesh->faces[f].tag) + 1];
    for (size_t k = 1; k < first.size(); ++k)
        first[k] += first[k - 1];
    // A second copy advances while the faces are placed; first must stay intact, as it bounds the
    // loop over each piece below.
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (int32_t f = 0; f < nf; ++f)
        faces[size_t(fill[size_t(mesh->faces[f].tag)]++)] = f;
    for (int32_t i = 0; i < mesh->vertexCount; ++i)
        mesh->vertices[i].mark = 0;

    std::vector<int32_t> members;
    for (int32_t k = 1; k <= labels; ++k) {
        members.clear();
        for (int32_t at = first[size_t(k)]; at < first[size_t(k) + 1]; ++at) {
            const MeshFace& face = mesh->faces[faces[size_t(at)]];
            for (int32_t v : {face.v0, face.v1, face.v2}) {
                // A vertex shared by several faces of the piece must be gathered once, or it would
                // be turned repeatedly and weigh more in the centre.
                if (mesh->vertices[v].mark == k)
                    continue;
                mesh->vertices[v].mark = k;
                members.push_back(v);
            }
        }
        Mat4 r;
        mat4Identity(r);
        if (option == 3) {
            mat4RotateEulerDeg(r, 0.0f, 0.0f, float(crtRand() % 360));
        } else {
            // Leaving before the draws keeps the division below from meeting a count of 0.
            if (members.empty())
                continue;
            Vec3 c{0, 0, 0};
            for (int32_t v : members)
                c = rzAdd(c, mesh->vertices[v].position);
            c = rzScale(c, 1.0f / float(members.size()));
            // Two statements fix the order of the draws; as arguments of one call their order
            // would be unspecified and the same seed could give other angles.
            const int32_t r1 = crtRand();
            const int32_t r2 = crtRand();
            // The centre goes to the origin, the piece turns there, and the second translation
            // brings it back.
            mat4AddTranslation(r, -c.x, -c.y, -c.z);
            mat4RotateEulerDeg(r, float(r2 % 360), 0.0f, float(r1 % 360));
            mat4AddTranslation(r, c.x, c.y, c.z);
        }
        for (int32_t v : members)
            mesh->vertices[v].position = rzPointTimes(mesh->vertices[v].position, r);
    }
}

} // namespace

void marchingBlurBytes(uint8_t* bytes, int32_t w, int32_t h)
{
    if (bytes == nullptr || w < 1 || h < 1)
        return;
    // The window sum is separable: sliding row sums of 11 pixels, then sliding sums of 11 of those
    // down each column; the same integer means as summing each window afresh.
    const size_t W = size_t(w), H = size_t(h);
    // A row sum is at most 11 x 255 = 2805, so 16 bits hold it.
    std::vector<uint16_t> rows(W * H);
    for (size_t y = 0; y < H; ++y) {
        const uint8_t* in = bytes + y * W;
        uint16_t* out = rows.data() + y * W;
        uint32_t sum = 0;
        // Primed with pixels 0 to 4; the loop adds pixel x + 5 before it stores, so x = 0 sums
        // pixels 0 to 5 and x = 6, having dropped pixel 0, sums 1 to 11.
        for (size_t x = 0; x < W && x < 5; ++x)
            sum += in[x];
        for (size_t x = 0; x < W; ++x) {
            if (x + 5 < W)
                sum += in[x + 5];
            if (x >= 6)
                sum -= in[x - 6];
            out[x] = uint16_t(sum);
        }
    }
    std::vector<uint32_t> columns(W, 0);
    for (size_t y = 0; y < H && y < 5; ++y)
        for (size_t x = 0; x < W; ++x)
            columns[x] += rows[y * W + x];
    std::vector<uint8_t> scratch(W * H);
    for (size_t y = 0; y < H; ++y) {
        if (y + 5 < H)
            for (size_t x = 0; x < W; ++x)
                columns[x] += rows[(y + 5) * W + x];
        // The row leaving the window was added earlier, so the unsigned sums cannot fall below
        // zero.
        if (y >= 6)
            for (size_t x = 0; x < W; ++x)
                columns[x] -= rows[(y - 6) * W + x];
        // The divisor counts the rows really inside the image: 6 at the top row of a tall image,
        // 11 in the middle. A corner pixel is thus divided by 36 and not 121, which keeps the
        // borders from darkening.
        const uint32_t high = uint32_t(std::min(H, y + 6) - (y >= 5 ? y - 5 : 0));
        for (size_t x = 0; x < W; ++x) {
            const uint32_t wide = uint32_t(std::min(W, x + 6) - (x >= 5 ? x - 5 : 0));
            scratch[y * W + x] = uint8_t(columns[x] / (wide * high));
        }
    }
    std::copy(scratch.begin(), scratch.end(), bytes);
}

void marchingApplyOption(MeshObject* mesh, const uint8_t* image, int32_t w, int32_t h, int32_t option)
{
    if (mesh == nullptr)
        return;
    if (option == 1 && image != nullptr && w >= 1 && h >= 1)
        relief(mesh, image, w, h);
    else if ((option == 2 || option == 3) && mesh->faceCount > 0)
        turnPieces(mesh, option);
    meshCalculateNormals(mesh, -1);
    mesh->changed = 1;
}

MeshObject* marchingTrace(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid, int32_t nt,
                          int32_t xy)
{
    if (image == nullptr || w < 1 || h < 1)
        return nullptr;
    MeshObject* traced = physicsBuildReliefMesh(image, imageSize, w, h, grid, nt, xy);
    if (traced == nullptr)
        return nullptr;
    // The hook is optional; without one the traced outline goes to the weld unchanged.
    if (modellingToolHooks.offsetOutline != nullptr)
        modellingToolHooks.offsetOutline(traced, marchingFx);
    MeshObject* welded = meshWeldVertices(traced, tolFine(), tolMedium());
    // The weld returns a separate mesh, so the traced one is freed here whether or not the weld
    // succeeded.
    meshDelete(traced);
    if (welded == nullptr)
        return nullptr;
    if (marchingOption > 0)
        marchingApplyOption(welded, image, w, h, marchingOption);
    return welded;
}

int32_t marchingNew(SceneContext* scene, const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid,
                    int32_t nt, int32_t xy)
{
    // Checked before tracing, so no mesh is built that would have no slot to go to.
    if (scene == nullptr || scene->addedCount < 0 || scene->addedCount >= GEN_OBJECT_SLOTS)
        return -1;
    MeshObject* traced = marchingTrace(image, imageSize, w, h, grid, nt, xy);
    if (traced == nullptr)
        return -1;
    traced->changed = 1;
    return genAppendAdded(scene, traced);
}

int32_t marchingUpdate(SceneContext* scene, int32_t selected, const uint8_t* image, int64_t imageSize, int32_t w,
                       int32_t h, int32_t grid, int32_t nt, int32_t xy, void (*release)(SceneContext*, int32_t))
{
    if (scene == nullptr || !genValidAdded(scene, selected))
        return -666;
    // The new mesh is made before the old one is released; a failed trace therefore leaves the
    // selected object in place.
    MeshObject* traced = marchingTrace(image, imageSize, w, h, grid, nt, xy);
    if (traced == nullptr)
        return -1;
    traced->changed = 1;
    if (release != nullptr)
        release(scene, selected);
    else
        meshDelete(scene->addedObjects[selected]);
    // Written after the release, which would otherwise empty the slot of the new mesh.
    scene->addedObjects[selected] = traced;
    return selected;
}
