#pragma once

// Small draws the whole-frame render and the scene draw make at fixed points of a frame: the
// volumetric fog layer, the morph-key blend of one object, the plants and the deformable bone update.

#include <cstdint>

struct MeshObject;
struct SceneContext;
struct Vec3;

// The volumetric fog settings the fog built-ins write: mode (0 off, 1 with erase, 2 without), the
// texture, the near and far distances, the layer count, the colour in percent and the alpha.
extern int32_t fogMode;
extern int32_t fogTexture;
extern float fogNear;
extern float fogFar;
extern int32_t fogLayers;
extern int32_t fogColour[3];
extern float fogAlpha;

// Calls into subsystems built after the render; each answers "nothing" until filled.
struct RenderLaterHooks {
    // Plant instance k of a scene: false when there is none; else its position.
    bool (*plantPosition)(SceneContext* scene, int32_t k, Vec3* position);
    // Draws plant k's far or near model lit from the eye and the sun.
    void (*plantDraw)(SceneContext* scene, int32_t k, bool farModel, const Vec3& eye, const Vec3& sun);
    // The deformable linked to a bone tree computes its matrices from the tree's root.
    void (*deformableComputeMatrices)(int32_t deformable, SceneContext* scene, int32_t worldIndex);
    // The script's shadow setting.
    int32_t (*shadowSetting)();
    // Every constraint pivot of the scene's physics worlds, in world space.
    void (*forEachConstraintPivot)(SceneContext* scene, void (*visit)(const Vec3& pivot));
    // Particle system k (0..127): -1 when it is not drawn (draw toggle off, absent or not live), else
    // its kind (0 plain, 1 additive); and its draw.
    int32_t (*particleSystemKind)(int32_t k);
    void (*particleRenderSystem)(int32_t k, float width, float height, const Vec3& eye, float farDistance);
    // The whole-scene metaball field: emptied; a tube or a ball added (or subtracted); polygonised
    // with the threshold, its minimum, the grid step and the subdivision into its result mesh (null:
    // none).
    void (*metaballsReset)();
    void (*metaballsAddTube)(const Vec3& a, float radiusA, const Vec3& b, float radiusB, bool subtract);
    void (*metaballsAddBall)(const Vec3& centre, float radius, bool subtract);
    MeshObject* (*metaballsPolygonize)(float threshold, float minimum, float gridStep, int32_t subdivision);
};
extern RenderLaterHooks renderLaterHooks;

// The fog texture's horizontal offset for the camera's view direction: (pi - yaw) / 2 pi, with a
// view straight along z (or a NaN x) taken as a yaw of +-pi/2 and a NaN z as 1.
float fogYawOffset(float dx, float dz);
// One full-target fog layer at view distance `distance`.
void fogLayerDraw(float width, float height, float distance);
// One fog band over width x height at view distance `distance`, facing the camera's view direction:
// the texture and colour given, the depth through `projection`, the scene texture shift cleared for
// the draw.
struct Mat4;
void fogBandDraw(float width, float height, float distance, const Mat4& projection, int32_t texture,
                 const float* rgba);

// World or added object i of the main scene drawn through its plain buffer with positions and
// normals blended between morph keys A and B at t; colours from its stored world normals.
void morphBlendDrawWorld(int32_t i, int32_t keyA, int32_t keyB, float t);
void morphBlendDrawAdded(int32_t i, int32_t keyA, int32_t keyB, float t);

// The plant instances of a scene (or of the main scene), then its world passes in high-quality mode.
void plantsDraw(SceneContext* scene);
void plantsDrawMain();

// World object i of the current scene: its deformable's matrices when its tree is linked to one.
void worldBoneTreeDeform(int32_t i);
