/*
 * Works out on the CPU what a rendered shadow picture should hold, for tests to compare with. A
 * pixel becomes a world ray, a mesh becomes an axis-aligned box, and the ray is cut against the
 * box to give a distance. Packed values go through the same decoder as texels read back, so both
 * carry the same byte rounding. The effect helper stands apart and needs a live device.
 */
#include "shadow_gl_geometry.h"

#include <algorithm>
#include <cmath>

#include <cstdlib>

#include <gtest/gtest.h>

#include "device/buffers/effect_buffer.h"
#include "device/buffers/effect_storage.h"
#include "device/effects/effect_compile.h"
#include "mesh/mesh_record.h"
#include "render/effects/builtin_effect_texts.h"
#include "scene/vec_ops.h"

double hitBox(const CpuBox& b, const Vec3& o, const Vec3& d, bool fromInside)
{
    double enter = -1e30, leave = 1e30;
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z}, lo[3] = {b.lo.x, b.lo.y, b.lo.z},
                hi[3] = {b.hi.x, b.hi.y, b.hi.z};
    for (int k = 0; k < 3; ++k) {
        // A ray parallel to this pair of faces would divide by about zero; it misses unless its
        // origin lies between them.
        if (std::fabs(ds[k]) < 1e-12) {
            if (os[k] < lo[k] || os[k] > hi[k]) return -1;
            continue;
        }
        double t0 = (lo[k] - os[k]) / ds[k], t1 = (hi[k] - os[k]) / ds[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < 0) return -1;
    // A start inside the box leaves enter negative, which counts as a miss unless fromInside is
    // set.
    return enter >= 0 ? enter : fromInside ? leave : -1;
}

void pixelRay(const Mat4& viewProj, int32_t x, int32_t y, int32_t w, int32_t h, Vec3* origin, Vec3* direction)
{
    Mat4 inverse;
    mat4Inverse(inverse, viewProj);
    // Pixel rows run down but clip y runs up, hence the flip: x = 0 with w = 2 gives cx = -0.5.
    const double cx = (x + 0.5) / w * 2 - 1, cy = 1 - (y + 0.5) / h * 2;
    Vec3 p[2];
    // Unprojects clip depths 0 and 1, so the ray starts on the depth 0 plane, not at the eye.
    for (int k = 0; k < 2; ++k) {
        const double in[4] = {cx, cy, double(k), 1};
        double out[4] = {};
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 4; ++i) out[j] += in[i] * inverse.m[i * 4 + j];
        p[k] = {float(out[0] / out[3]), float(out[1] / out[3]), float(out[2] / out[3])};
    }
    *origin = p[0];
    *direction = sv::unit(sv::sub(p[1], p[0]));
}

CpuBox boundsOf(const MeshObject* m, const Vec3& at)
{
    // Starts inverted so the first vertex sets both corners; a mesh without vertices returns it
    // unchanged.
    CpuBox b{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (int32_t i = 0; i < m->vertexCount; ++i) {
        const Vec3 p = sv::add(m->vertices[i].position, at);
        b.lo = {std::min(b.lo.x, p.x), std::min(b.lo.y, p.y), std::min(b.lo.z, p.z)};
        b.hi = {std::max(b.hi.x, p.x), std::max(b.hi.y, p.y), std::max(b.hi.z, p.z)};
    }
    return b;
}

double decodedTexel(const uint8_t* p)
{
    return p[0] / 255.0 / (256.0 * 256.0 * 256.0) + p[1] / 255.0 / (256.0 * 256.0) + p[2] / 255.0 / 256.0 + p[3] / 255.0;
}

double packedValue(double v)
{
    const double scale[4] = {256.0 * 256.0 * 256.0, 256.0 * 256.0, 256.0, 1.0};
    float c[4];
    // Only fractions survive, so 1.0 packs to 0, while 0.5 gives bytes 0, 0, 0, 128 and decodes to
    // about 0.502.
    for (int k = 0; k < 4; ++k) c[k] = float(v * scale[k] - std::floor(v * scale[k]));
    // Runs downwards because each step needs the lower channel's fraction before its own carry is
    // taken off.
    for (int k = 3; k >= 1; --k) c[k] -= c[k - 1] / 256.0f;
    uint8_t bytes[4];
    for (int k = 0; k < 4; ++k) bytes[k] = uint8_t(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255.0f));
    return decodedTexel(bytes);
}

EffectBuffer* compiledBuiltin(RenderDevice& device, int32_t slot)
{
    EffectBuffer* e = new EffectBuffer;
    devBufferAttach(*e, device);
    char* error = devBufferSetEffect(*e, builtinEffectText(slot));
    // Does not stop the test, so the buffer is returned even when compiling failed.
    EXPECT_EQ(error, nullptr) << error;
    std::free(error);
    return e;
}
