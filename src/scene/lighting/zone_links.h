#pragma once

// Where the world objects are and where the sun reaches: every world object's world box and radius,
// the links between objects that open into or contain one another, the floor test that decides
// whether two touching zones connect, and the sunlight test of a point.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

inline constexpr int32_t PLANT_LEVELS = 10;
// The object kind of a zone.
inline constexpr int32_t ZONE_KIND = 2;

// The light box of a plant, kept in its model (inverted and not ready until computed).
struct PlantLightBox {
    Vec3 min, max, centre;
    uint8_t ready;
};

// What the scene reads of a plant's first model: its placement, its level meshes (levels 0 to
// `levels`, the description's highest level number, -1 for none), the first parameter block's value
// per level, its box relative to the position, size class, texture slot and light box.
struct PlantView {
    Vec3 position;
    int32_t levels;
    MeshObject* levelMeshes[PLANT_LEVELS];
    int32_t levelParams[PLANT_LEVELS];
    Vec3 boxMin, boxMax;
    int32_t sizeClass;
    int32_t textureSlot;
    PlantLightBox* lightBox;
};

// The plant shadow tests, filled by the plants when they are built; empty: no plant shadows.
struct ScenePlantHooks {
    // The position of plant p's first model; false when there is none.
    bool (*position)(SceneContext* scene, int32_t plant, Vec3* out) = nullptr;
    int32_t (*shadowAt)(SceneContext* scene, int32_t plant, const Vec3& point, float size) = nullptr;
    int32_t (*boxBlocksSun)(SceneContext* scene, int32_t plant, const Vec3& point, float size) = nullptr;
    // Plant p's first model; false when there is none.
    bool (*describe)(SceneContext* scene, int32_t plant, PlantView* out) = nullptr;
    // Moves both models of plant p (those it has).
    void (*setPosition)(SceneContext* scene, int32_t plant, const Vec3& position) = nullptr;
    // The meshes plant p casts into the sun's volumes: its second model's levels below the leaf
    // level, with the first model's position; 0 when its build word is not 0 or it has none.
    int32_t (*sunOccluderMeshes)(SceneContext* scene, int32_t plant, MeshObject** out, Vec3* position) = nullptr;
};
extern ScenePlantHooks scenePlantHooks;

int32_t scenePlantShadowAt(SceneContext* scene, int32_t plant, const Vec3& point, float size);
int32_t scenePlantBoxBlocksSun(SceneContext* scene, int32_t plant, const Vec3& point, float size);

// The object's world box from its vertices' world positions, starting from minimum 10000000 and
// maximum -10000000 (an object without vertices keeps those).
void sceneComputeWorldBounds(MeshObject* object);

// Bounds, radius and zone links of every world object. A link is kept in both objects or in
// neither: an object holds at most 64.
void sceneBuildBoundsAndLinks(SceneContext* scene);
bool sceneZonesConnected(SceneContext* scene, int32_t j, int32_t i);
// 1 in sunlight, 0 in shadow.
int32_t sceneTestPointLit(SceneContext* scene, const Vec3& point);
// 1 when the segment P Q crosses the quad V0 V1 V2 V3 of plane normal N; an end on the plane does not
// cross.
int32_t segmentCrossesQuad(SceneContext* scene, const Vec3& P, const Vec3& Q, const Vec3& V0, const Vec3& V1,
                           const Vec3& V2, const Vec3& V3, const Vec3& N);
