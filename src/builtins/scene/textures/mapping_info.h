#pragma once

// The texture coordinate and texel found under an object's last hit point (getMappingInfos); the
// MappingInfo readers hand them out.

#include <cstdint>

struct MappingInfo {
    float u = 0, v = 0;
    int32_t r = 0, g = 0, b = 0, a = 0;
};
extern MappingInfo mappingInfo;

struct MeshObject;
struct SceneContext;
// Fills mappingInfo from o's last hit in world positions, the texel from `textures`' slots: 1 when
// written, 0 for no hit face or a degenerate one (nothing written).
int32_t mappingInfoFromHit(const MeshObject* o, const SceneContext* textures);
