#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "../scene_fixtures.h"
#include "device/buffers/effect_buffer.h"
#include "scene/frame/probe_projection.h"

namespace {

TEST(ProbeMapCoordinates, PolesAxesAndOffset)
{
    struct Case {
        Vec3 d;
        float offset;
        float u, v;  // u < 0: not checked
    } cases[] = {
        {{0, 1, 0}, 0, -1, 1.0f},
        {{0, -1, 0}, 0, -1, 0.0f},
        {{1, 0, 0}, 0, 0.0f, 0.5f},
        {{0, 0, 1}, 0, 0.25f, 0.5f},
        {{-1, 0, 0}, 0, 0.5f, 0.5f},
        {{0, 0, -1}, 0, 0.75f, 0.5f},
        {{1, 0, 0}, -2.0943952f, 2.0f / 3.0f, 0.5f},
        {{3, 0, 3}, 0, 0.125f, 0.5f},  // normalised first
        {{1, 1, 0}, 0, 0.0f, 0.75f},
    };
    for (const Case& c : cases) {
        const Vec2 m = probeMapCoordinates(c.d, c.offset);
        if (c.u >= 0) {
            EXPECT_NEAR(m.x, c.u, 1e-5f) << c.d.x << " " << c.d.y << " " << c.d.z;
        }
        EXPECT_NEAR(m.y, c.v, 1e-5f) << c.d.x << " " << c.d.y << " " << c.d.z;
    }
}

class ProbeProjection : public DeviceSceneTest {
protected:
    void SetUp() override
    {
        DeviceSceneTest::SetUp();
        sceneHooks.devBufferFree = nullptr;
    }
};

// Twice-signed area of a face's map triangle (its winding in the map).
float mapWinding(const MeshObject* m, const MeshFace& f)
{
    const Vec3 a = m->vertices[f.v0].position, b = m->vertices[f.v1].position, c = m->vertices[f.v2].position;
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

TEST_F(ProbeProjection, FourFaceMapsCoverTheMapWithSeamFacesOnBothSides)
{
    sceneBuildProbeProjection(scene.get());
    ASSERT_NE(scene->probeEffect, nullptr);
    int32_t faces = 0, seamLeft = 0, seamRight = 0;
    float area = 0;
    for (int32_t k = 0; k < 4; ++k) {
        const MeshObject* m = scene->probeFaceMeshes[k];
        const EffectBuffer* b = scene->probeFaceBuffers[k];
        ASSERT_NE(m, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->indexCount, 3 * m->faceCount) << k;
        faces += m->faceCount;
        for (int32_t f = 0; f < m->faceCount; ++f) {
            const MeshFace& face = m->faces[f];
            EXPECT_EQ(face.texture, k);
            // Turned inside out after extraction: every map triangle winds the same way (faces at a
            // pole may have no area).
            EXPECT_LE(mapWinding(m, face), 1e-7f) << k << " face " << f;
            area -= mapWinding(m, face) / 2;
            for (int32_t v : {face.v0, face.v1, face.v2}) {
                const MeshVertex& x = m->vertices[v];
                EXPECT_EQ(x.position.z, 0.5f);
                EXPECT_EQ(x.colour.x, 1.0f);
                EXPECT_EQ(x.colour.w, 1.0f);
                EXPECT_GE(x.uv.y, -1e-5f);
                EXPECT_LE(x.uv.y, 1.0f + 1e-5f);
            }
            const float u0 = m->vertices[face.v0].position.x, u1 = m->vertices[face.v1].position.x,
                        u2 = m->vertices[face.v2].position.x;
            seamLeft += std::fmin(u0, std::fmin(u1, u2)) < -1e-4f;
            seamRight += std::fmax(u0, std::fmax(u1, u2)) > 1.0f - 1e-6f;
        }
    }
    // 1024 sphere faces plus one copy of each seam face: the copy moved left of the map, the first
    // one reaching its right edge.
    EXPECT_GT(seamLeft, 0);
    EXPECT_GE(seamRight, seamLeft);
    EXPECT_EQ(faces, 1024 + seamLeft);
    // The faces tile the map [0, 1] x [0, 1] once, plus the seam copies' parts outside it.
    EXPECT_GT(area, 0.97f);
    EXPECT_LT(area, 1.1f);

    // Built once: a second call keeps every resource.
    EffectBuffer* effect = scene->probeEffect;
    EffectBuffer* first = scene->probeFaceBuffers[0];
    sceneBuildProbeProjection(scene.get());
    EXPECT_EQ(scene->probeEffect, effect);
    EXPECT_EQ(scene->probeFaceBuffers[0], first);
}

TEST_F(ProbeProjection, QuadEffectTextIsExact)
{
    const std::string text = PROBE_PROJECTION_EFFECT;
    EXPECT_EQ(text.substr(0, 38), "[VERTEXFORMAT]\n    XYZ DIFFUSE TEX0\n[D");
    EXPECT_NE(text.find("        oTexture0.xy = MAPBASE.xy + iTexture0.xy * MAP.xy;\n"), std::string::npos);
    EXPECT_NE(text.find("        Texture[0]                Tex\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 7), "[END]\n\n");
    sceneBuildProbeProjection(scene.get());
    ASSERT_NE(scene->probeEffect, nullptr);
    EXPECT_GT(scene->probeEffect->vertexCount + scene->probeEffect->vertexCapacity, 0);
    EXPECT_NE(scene->probeEffect->translator, nullptr);
}

}  // namespace
