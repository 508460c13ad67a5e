/*
 * Turns the nodes, materials and textures held by a ModelLoader into data that can be drawn.
 * model3dLoadTextures creates the device textures first and then resolves faces against them,
 * because a face's material index is replaced by a device texture number. model3dBuildObjects
 * works on the hierarchy instead: it sets up local matrices, places nodes level by level below the
 * roots, then poses skinned meshes from the finished bone matrices. The owner name kept in the
 * loader links loading to model3dFreeTextures, which releases by that name. model3dClear empties
 * the lists but releases no device texture.
 */
#include "scene/objects/model_objects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "device/device_log.h"
#include "device/device_utils.h"
#include "device/render_device.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "foundation/maths/mat4.h"
#include "foundation/maths/quat.h"
#include "mesh/mesh_object.h"
#include "mesh/mesh_record.h"
#include "scene/scene_image_hooks.h"

namespace {

// Edge length in texels. At four bytes per texel, each 32 x 32 buffer takes 4096 bytes.
constexpr int32_t PLACEHOLDER_SIZE = 32;

// The scene's PNG codec over the whole file, until the image library installs its loader.
uint8_t* loadPngThroughCodec(const char* path, int32_t* width, int32_t* height, uint8_t* hasAlpha)
{
    if (!sceneImageHooks.decodePng)
        return nullptr;
    std::FILE* file = std::fopen(path, "rb");
    if (!file)
        return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    size_t n = 0;
    // A block is appended only while the total is below INT32_MAX - 65536, so the final size stays
    // below INT32_MAX and the int32_t cast in the decode call cannot overflow.
    while ((n = std::fread(block, 1, sizeof block, file)) > 0 && bytes.size() < size_t(INT32_MAX) - sizeof block)
        bytes.insert(bytes.end(), block, block + n);
    std::fclose(file);
    return sceneImageHooks.decodePng(bytes.data(), int32_t(bytes.size()), 6, 255, width, height, hasAlpha);
}

// The loader's own device wins; the program's device stands in when the loader has none. Loading
// and freeing both resolve it here, so they work on the same device as long as loader.device is
// unchanged between them.
RenderDevice& deviceOf(const ModelLoader& loader)
{
    return loader.device ? *static_cast<RenderDevice*>(loader.device) : renderDevice();
}

// Device records keep the owner name's pointer, so each distinct name lives as long as the process.
const char* lastingName(const char* name)
{
    // A deque leaves existing elements where they are when one is added at the end, so pointers
    // handed out earlier stay valid. In a vector, growth would move short strings and leave those
    // pointers dangling.
    static std::deque<std::string> names;
    for (const std::string& n : names)
        if (n == name)
            return n.c_str();
    names.emplace_back(name);
    return names.back().c_str();
}

// The part after the last '\' or '/'.
const char* baseName(const std::string& fileName)
{
    // "maps\wood.png" gives "wood.png", a name without separators is returned whole, and "maps/"
    // gives an empty string. The result points into fileName and is valid only while that string
    // is unchanged.
    const size_t cut = fileName.find_last_of("\\/");
    return fileName.c_str() + (cut == std::string::npos ? 0 : cut + 1);
}

bool openableBaseName(const char* name)
{
    // An empty name, "." or ".." appended to the folder would name a directory rather than an
    // image.
    return name[0] != '\0' && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
}

// A texture from a PNG file; the transparent placeholder when the file is missing, its name is not a
// file name, or it does not decode.
void loadTextureImage(RenderDevice& device, ModelTexture& texture, const char* folder, const uint8_t* cleared)
{
    const char* base = baseName(texture.fileName);
    std::string path = std::string(folder ? folder : "") + base;
    devLog(path.c_str());
    if (openableBaseName(base) && devFileExists(path.c_str())) {
        devSetState(device, 7, 9);
        int32_t width = 0, height = 0;
        uint8_t alpha = 0;
        // A null loader counts as a failed decode and ends at the placeholder.
        uint8_t* pixels = modelPngLoad ? modelPngLoad(path.c_str(), &width, &height, &alpha) : nullptr;
        if (pixels && width > 0 && height > 0) {
            // The texture takes width x width texels: a shorter image is padded with transparent rows.
            std::vector<uint8_t> square;
            const uint8_t* source = pixels;
            // A 64 x 16 image fills the first 4096 bytes of a zeroed 16384-byte square, so the
            // remaining 48 rows are transparent. An image at least as tall as it is wide is passed
            // as decoded.
            if (height < width) {
                square.assign(size_t(width) * size_t(width) * 4, 0);
                std::memcpy(square.data(), pixels, size_t(width) * size_t(height) * 4);
                source = square.data();
            }
            // The pixels are freed and the square goes out of scope right after this call, so the
            // device must be done with the source memory when it returns.
            texture.textureNumber = devTextureCreate(device, width, source, width, alpha == 1 ? 1 : 0);
            texture.hasAlpha = alpha == 1 ? 1 : 0;
            std::free(pixels);
            return;
        }
        // Reached with null, which free accepts, or with a buffer whose reported size is not
        // positive.
        std::free(pixels);
    }
    // hasAlpha is left at its earlier value on this path.
    texture.textureNumber = devTextureCreate(device, PLACEHOLDER_SIZE, cleared, PLACEHOLDER_SIZE, 0);
}

// Resolves materials in two steps per mesh: the face loop records a texture index in each corner's
// mark, then the vertex loop transforms the coordinates. A vertex shared by several faces is
// therefore transformed once, by the last face that marked it. On entry face.texture is a material
// index; it may be a device number afterwards and the coordinates change in place, so the step is
// not repeatable on the same meshes.
void assignTextures(ModelLoader& loader, const std::vector<int32_t>& colourTextures)
{
    const bool images = loader.options[0] != 0;
    for (const std::unique_ptr<ModelNode>& node : loader.nodes) {
        MeshObject* mesh = node->mesh;
        if (!mesh)
            continue;
        for (int32_t v = 0; v < mesh->vertexCount; ++v)
            mesh->vertices[v].mark = -1;
        for (int32_t f = 0; f < mesh->faceCount; ++f) {
            MeshFace& face = mesh->faces[f];
            const ModelMaterial* m = modelMaterialAt(loader, face.texture);
            if (!m)
                continue;
            const int32_t corners[3] = {face.v0, face.v1, face.v2};
            // modelMaterialAt returns an element of loader.materials, so the pointer difference is
            // its index, and colourTextures runs parallel to that list.
            const size_t materialIndex = size_t(m - loader.materials.data());
            const int32_t colourTexture = colourTextures.empty() ? -1 : colourTextures[materialIndex];
            // This test has to come first: for a colour-only material m->texture already holds a
            // device number, which the last branch would misread as an index into the model's
            // textures.
            if (colourTexture >= 0) {
                // A colour-only material: its own white texture, nothing to transform.
                face.faceByte = 0;
                for (int32_t c : corners)
                    mesh->vertices[c].mark = -1;
                face.texture = int16_t(colourTexture);
            } else if (m->texture < 0) {
                face.faceByte = 0;
                for (int32_t c : corners)
                    mesh->vertices[c].mark = -1;
                if (images)
                    face.texture = int16_t(loader.placeholderTexture);
            } else if (const ModelTexture* t = modelTextureAt(loader, m->texture)) {
                // With images off the alpha byte and marks are still set, so coordinates are
                // transformed while face.texture keeps the material index.
                face.faceByte = t->hasAlpha;
                for (int32_t c : corners)
                    mesh->vertices[c].mark = m->texture;
                if (images)
                    face.texture = int16_t(t->textureNumber);
            }
            if (m->texture2 >= 0) {
                if (images)
                    if (const ModelTexture* t2 = modelTextureAt(loader, m->texture2))
                        face.texture2 = int16_t(t2->textureNumber);
                // Set whenever the material names a second texture, even if images are off or that
                // texture is not found.
                node->textured = 1;
            }
        }
        for (int32_t v = 0; v < mesh->vertexCount; ++v) {
            MeshVertex& vertex = mesh->vertices[v];
            const ModelTexture* t = vertex.mark >= 0 ? modelTextureAt(loader, vertex.mark) : nullptr;
            if (!t)
                continue;
            const float* m = t->matrix.m;
            // Both coordinates are copied first because uv.x is overwritten before uv.y is
            // computed. With an identity matrix (0.25, 0.25) becomes (0.25, 0.75): v is flipped.
            // The matrix's translation is not read, and unmarked vertices get neither transform
            // nor flip.
            const float u = vertex.uv.x, w = vertex.uv.y;
            vertex.uv.x = m[0] * u + m[4] * w;
            vertex.uv.y = 1.0f - (m[1] * u + m[5] * w);
        }
    }
}

// Treats p as a row vector with the translation in elements 12 to 14. The translation is added for
// normals passed through here as well.
Vec3 pointTimes(const Vec3& p, const Mat4& m)
{
    const float* e = m.m;
    return {p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12], p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13],
            p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]};
}

// Multiplies the factors in list order onto an identity, so an empty list gives the identity. out
// is both operand and destination, which mat4Multiply has to allow.
Mat4 product(std::initializer_list<const Mat4*> factors)
{
    Mat4 out;
    mat4InitIdentity(out);
    for (const Mat4* f : factors)
        mat4Multiply(out, out, *f);
    return out;
}

Mat4 inverse(const Mat4& m)
{
    Mat4 out;
    mat4Inverse(out, m);
    return out;
}

// Poses each vertex as the weighted mean of its offsets carried through layers[9] of their bones,
// and its normal through layers[10]. The bones' layers must be final before this runs. Vertices
// beyond the end of the skin list are not touched.
void skinVertices(ModelLoader& loader, ModelNode& node)
{
    MeshObject* mesh = node.mesh;
    for (int32_t v = 0; v < mesh->vertexCount && size_t(v) < node.skin.size(); ++v) {
        const ModelSkinRecord& s = node.skin[size_t(v)];
        MeshVertex& vertex = mesh->vertices[v];
        Vec3 position{0, 0, 0}, normal{0, 0, 0};
        float total = 0.0f;
        for (int32_t k = 0; k < s.count && k < MODEL_MAX_INFLUENCES; ++k) {
            const float w = s.weights[k];
            const Vec3 p = pointTimes(s.offsets[k], modelNodeFindOrAdd(loader, s.positionBones[k])->layers[9]);
            const Vec3 n = pointTimes(vertex.normal, modelNodeFindOrAdd(loader, s.normalBones[k])->layers[10]);
            position = {position.x + w * p.x, position.y + w * p.y, position.z + w * p.z};
            normal = {normal.x + w * n.x, normal.y + w * n.y, normal.z + w * n.z};
            total += w;
        }
        // Without influences or weight the vertex stays where the mesh has it.
        if (s.count <= 0 || total == 0.0f) {
            vertex.worldPosition = vertex.position;
            vertex.worldNormal = vertex.normal;
            continue;
        }
        // Dividing by the total makes weights that do not add up to 1 harmless: 0.5 and 0.3 act as
        // 0.625 and 0.375. The normal is averaged the same way and not brought back to unit
        // length.
        vertex.worldPosition = {position.x / total, position.y / total, position.z / total};
        vertex.worldNormal = {normal.x / total, normal.y / total, normal.z / total};
    }
}

}  // namespace

// A replacement must return memory from malloc, because loadTextureImage releases it with
// std::free.
ModelPngLoadFn modelPngLoad = loadPngThroughCodec;

void model3dLoadTexturesAsGroup(ModelLoader& loader, int32_t group, const char* folder)
{
    char name[128];
    std::snprintf(name, sizeof name, "ZUVED3E_GROUP_%d", group);
    model3dLoadTextures(loader, name, folder);
}

void model3dLoadTextures(ModelLoader& loader, const char* ownerName, const char* folder)
{
    RenderDevice& device = deviceOf(loader);
    // A long name is cut to the size of the loader's array. The cut form is what gets registered,
    // and model3dFreeTextures reads the same array, so the two agree.
    std::snprintf(loader.ownerName, sizeof loader.ownerName, "%s", ownerName ? ownerName : "");
    devSetTextureOwner(device, lastingName(loader.ownerName));
    uint8_t buffer[PLACEHOLDER_SIZE * PLACEHOLDER_SIZE * 4];
    std::memset(buffer, 255, sizeof buffer);
    if (loader.options[0]) {
        devSetState(device, 7, 15);
        loader.placeholderTexture = devTextureCreate(device, PLACEHOLDER_SIZE, buffer, PLACEHOLDER_SIZE, 0);
        uint8_t cleared[sizeof buffer] = {};
        for (ModelTexture& texture : loader.textures)
            loadTextureImage(device, texture, folder, cleared);
    } else {
        loader.placeholderTexture = 0;
    }
    // Colour-only materials get a white texture carrying their colours; the faces of option 1 then use
    // that device texture as it is.
    std::vector<int32_t> colourTextures;
    // Runs before the faces are resolved, since assignTextures needs the finished list. It does
    // not depend on option 0, so these textures are made even when no images are loaded.
    if (loader.options[2]) {
        colourTextures.assign(loader.materials.size(), -1);
        for (size_t i = 0; i < loader.materials.size(); ++i) {
            ModelMaterial& m = loader.materials[i];
            if (m.texture != -1 || m.texture2 != -1)
                continue;
            const int32_t number = devTextureCreate(device, PLACEHOLDER_SIZE, buffer, PLACEHOLDER_SIZE, 0);
            // Without a material record the texture stays plain white.
            if (TextureMaterial* colours = devTextureMaterial(device, number)) {
                devMaterialSetColour1(colours, m.colourA.x, m.colourA.y, m.colourA.z, 1.0f);
                devMaterialSetColour2(colours, m.colourB.x, m.colourB.y, m.colourB.z, 1.0f);
                devMaterialSetColour3(colours, m.colourC.x, m.colourC.y, m.colourC.z, 1.0f);
            }
            m.texture = number;
            colourTextures[i] = number;
        }
    }
    if (loader.options[1])
        assignTextures(loader, colourTextures);
    // Clears the owner so that textures created later are not recorded under this model.
    devSetTextureOwner(device, nullptr);
}

// Works in three stages: local matrices for each node, placement from the roots down, then the
// drawing matrices and skinning. Level 0 means not placed yet.
void model3dBuildObjects(ModelLoader& loader, int32_t, float)
{
    for (const std::unique_ptr<ModelNode>& n : loader.nodes) {
        ModelNode& node = *n;
        node.level = 0;
        mat4InitIdentity(node.layers[0]);
        mat4InitIdentity(node.layers[1]);
        mat4InitIdentity(node.layers[6]);
        mat4RotateByQuat(node.layers[6], node.rotation);
        mat4AddTranslationVec(node.layers[6], node.position);
        mat4InitIdentity(node.layers[7]);
        mat4RotateByQuat(node.layers[7], node.rotation);
        mat4InitIdentity(node.layers[4]);
        mat4AddTranslationVec(node.layers[4], node.pivotPosition);
        mat4InitIdentity(node.layers[5]);
        mat4RotateByQuat(node.layers[5], node.pivotRotation);
        mat4InitIdentity(node.layers[9]);
        mat4InitIdentity(node.layers[10]);
    }
    // Pass 0 gives roots level 1, and pass n places the children of level n nodes at level n + 1,
    // so a grandchild is placed in pass 2 wherever it stands in the list. Nodes deeper than level
    // 64 or in a parent cycle stay at level 0.
    for (int32_t pass = 0; pass < 64; ++pass) {
        // By index: a parent id that names no node adds one at the tail, which this pass then visits.
        for (size_t i = 0; i < loader.nodes.size(); ++i) {
            ModelNode& node = *loader.nodes[i];
            if (pass == 0) {
                if (node.parentId == 0 || node.parentId == -1) {
                    node.layers[9] = node.layers[0];
                    node.layers[8] = node.layers[6];
                    node.layers[10] = node.layers[1];
                    node.layers[11] = node.layers[0];
                    node.level = 1;
                }
                continue;
            }
            if (node.level != 0)
                continue;
            // The call may add to the list, but the nodes are held by unique_ptr, so the
            // references node and parent survive its growth.
            const ModelNode& parent = *modelNodeFindOrAdd(loader, node.parentId);
            if (parent.level != pass)
                continue;
            node.layers[11] = parent.layers[11];
            if (node.flags & 2) {
                // With layers[0] as identity, undo and pivot cancel and the node takes its
                // parent's layers[9]. The pivot matters only once layers[0] holds a real
                // transform.
                const Mat4 pivot = product({&node.layers[5], &node.layers[4]});
                const Mat4 undo = inverse(pivot);
                node.layers[9] = product({&undo, &node.layers[0], &pivot, &parent.layers[9]});
            } else {
                // layers[8] has to be computed first because layers[9] starts from it.
                node.layers[8] = product({&node.layers[6], &parent.layers[8]});
                const Mat4 undo = inverse(node.layers[4]);
                node.layers[9] =
                    product({&node.layers[8], &undo, &node.layers[0], &node.layers[4], &parent.layers[9]});
            }
            node.level = pass + 1;
        }
    }
    // A separate loop, because a skinned mesh may use bones that come later in the list.
    for (size_t i = 0; i < loader.nodes.size(); ++i) {
        ModelNode& node = *loader.nodes[i];
        if (!node.mesh)
            continue;
        if (node.flags & 4) {
            skinVertices(loader, node);
            // Skinned vertices already carry their pose in worldPosition, so the node adds only
            // the axis flip.
            Mat4 identity;
            mat4InitIdentity(identity);
            mat4CopyFlipYZ(node.layers[2], identity);
            node.layers[3] = node.layers[2];
        } else {
            mat4CopyFlipYZ(node.layers[2], node.layers[8]);
        }
    }
}

// Nodes without hasName are passed over. The loader owns the returned node, and model3dClear ends
// its life.
ModelNode* model3dFindNode(ModelLoader& loader, const char* name)
{
    if (!name)
        return nullptr;
    for (const std::unique_ptr<ModelNode>& node : loader.nodes)
        if (node->hasName && node->name == name)
            return node.get();
    return nullptr;
}

// Release goes by owner name, so loaders that share a name also share the release. Only the device
// and the name are read, which means this still works after model3dClear.
void model3dFreeTextures(ModelLoader& loader)
{
    RenderDevice& device = deviceOf(loader);
    devSetTextureOwner(device, lastingName(loader.ownerName));
    devTextureReleaseAll(device);
    devSetTextureOwner(device, nullptr);
}

void model3dClear(ModelLoader& loader)
{
    loader.nodes.clear();  // each node frees its mesh
    loader.materials.clear();
    loader.textures.clear();
}
