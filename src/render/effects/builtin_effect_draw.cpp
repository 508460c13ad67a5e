/*
 * Builds a four-vertex quad for a vertex format, gives an effect neutral matrices and draws the
 * one with the other. builtinQuadBuild has to succeed before builtinQuadDraw can use the quad, and
 * builtinQuadParameters belongs before the draw, because the quad's positions are already clip
 * coordinates and rely on identity transforms.
 */
#include "render/effects/builtin_effect_draw.h"

#include <cstdlib>
#include <cstring>

#include "device/buffers/effect_storage.h"
#include "device/buffers/vertex_formats.h"
#include "device/draw/draw_selection.h"
#include "device/draw/object_draw.h"
#include "device/effects/effect_params.h"
#include "device/render_device.h"
#include "foundation/maths/mat4.h"

// The whole string must match, including word order and single spaces; null gives 0 like an
// unknown format.
int32_t builtinQuadFormatFlags(const char* vertexFormat)
{
    if (vertexFormat == nullptr)
        return 0;
    const struct {
        const char* words;
        int32_t flags;
    } formats[] = {
        {"XYZ DIFFUSE TEX0", FORMAT_COLOUR | FORMAT_UV},
        {"XYZ DIFFUSE TEX0 TEX1", FORMAT_COLOUR | FORMAT_UV | FORMAT_UV_PAIR},
        {"XYZ NORMAL TEX0", FORMAT_NORMAL | FORMAT_UV},
        {"MORPH", FORMAT_NORMAL | FORMAT_UV | FORMAT_KEYS},
        {"XYZ NORMAL BLEND TEX0", FORMAT_NORMAL | FORMAT_UV | FORMAT_SKINNED},
    };
    for (const auto& f : formats)
        if (std::strcmp(vertexFormat, f.words) == 0)
            return f.flags;
    return 0;
}

bool builtinQuadBuild(RenderDevice& device, EffectBuffer& quad, const char* vertexFormat)
{
    const int32_t flags = builtinQuadFormatFlags(vertexFormat);
    // Nothing has been done to the quad yet, so a refused format leaves it as it was.
    if (flags == 0)
        return false;
    devBufferAttach(quad, device);
    quad.formatFlags = flags;
    const bool keys = (flags & FORMAT_KEYS) != 0;
    devBufferAllocEx(quad, 4, 6, keys ? 1 : 0);
    // Clockwise from the top left with y up; uvs follows the same order, its v growing downward.
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const float uvs[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The quad faces the viewer: its normal points to it, but a skinned object's stored normals point
    // into the object, away from the side seen.
    const float normal[3] = {0, 0, (flags & FORMAT_SKINNED) != 0 ? 1.0f : -1.0f};
    // A morph quad gets a second pass that writes the same vertices into key 0, so blending the
    // two keys gives the same quad at any proportion.
    for (int32_t stream = 0; stream < (keys ? 2 : 1); ++stream) {
        if (stream == 0)
            devBufferMap(quad);
        else
            devBufferMapKey(quad, 0);
        for (int32_t v = 0; v < 4; ++v) {
            devBufferSetPosition(quad, v, corners[v][0], corners[v][1], 0.5f);
            if (flags & FORMAT_NORMAL)
                devBufferSetNormal(quad, v, normal);
            if (flags & FORMAT_COLOUR)
                devBufferSetColourA(quad, v, 1, 1, 1, 1);
            devBufferSetUv(quad, v, uvs[v][0], uvs[v][1]);
            if (flags & FORMAT_UV_PAIR)
                devBufferSetUv1(quad, v, uvs[v][0], uvs[v][1]);
            // All the weight is on bone 0, which is why builtinQuadParameters needs to set only
            // the first palette entry.
            if (flags & FORMAT_SKINNED) {
                devBufferSetBlendBone(quad, v, 0, 0);
                devBufferSetBlendWeight(quad, v, 0, 1.0f);
            }
        }
        if (stream == 0)
            devBufferUnmap(quad);
        else
            devBufferUnmapKey(quad);
    }
    devBufferMapIndices(quad);
    // Both triangles share the diagonal from top left to bottom right and wind the same way, so
    // culling treats them alike.
    devBufferSetTriangle(quad, 0, 0, 1, 2);
    devBufferSetTriangle(quad, 1, 0, 2, 3);
    devBufferUnmapIndices(quad);
    return true;
}

void builtinQuadParameters(EffectBuffer& effect)
{
    Mat4 identity;
    mat4Identity(identity);
    for (const char* name : {"WORLD", "REFLEC", "VIEWPROJ", "PROJ", "MODEL", "WORLDVIEW", "VIEW"})
        devBufferSetMatrix(effect, name, identity.m);
    devBufferSetMatrixArray(effect, "PALETTE", 0, identity.m);
}

void builtinQuadDraw(RenderDevice& device, EffectBuffer& effect, EffectBuffer& quad)
{
    devSetDrawEffect(device, &effect);
    devSetGeometry(device, &quad);
    devDrawBuffer(device);
    // Both selections end as null; whatever was selected before the call is not restored.
    devSetGeometry(device, nullptr);
    devSetDrawEffect(device, nullptr);
}
