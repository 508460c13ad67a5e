#pragma once

// The high-quality precalculation of merged geometry (plant shadow maps and textures, merged ground
// buffers with plant shadows), the welds it uses, the scene mode commands and precision sets, and the
// release of what it builds.

#include <cstdint>

#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

// A welded and per-tag simplified copy of the mesh, both steps done twice; a failed simplification
// keeps the welded copy. The mesh is not changed. Never null.
MeshObject* sceneWeldAndSimplifyMesh(MeshObject* mesh);
// The copy (taken and freed) in world space through the builder, welded by `weld`, normals made,
// placed at the origin by its position and rotation.
struct MeshBuilder;
MeshObject* sceneMergeInWorld(MeshBuilder& builder, MeshObject* copy, MeshObject* (*weld)(MeshObject*));
// Every vertex merged into the first earlier surviving one within distance and uv tolerance.
MeshObject* meshWeld(MeshObject* mesh, float distance, float uvTolerance);
// A copy welded twice with the scene weld distance and 0.001.
MeshObject* meshWeldTwice(MeshObject* mesh);

// Sets one scene mode word; other numbers do nothing.
void sceneApplyModeCommand(SceneContext* scene, int32_t command);
// Normal precision, finePrecision 0.
void sceneSetDefaultPrecision(SceneContext* scene);
void sceneSetEnvPrecalcTexture(SceneContext* scene, int32_t slot);
void sceneSetLightMargin(SceneContext* scene, float margin);
// Every object's draw radius := its radius (computed once when not cached); an added object standing
// for an impostor source takes the source's.
void sceneSaveObjectRadii(SceneContext* scene);

// Plant shadow maps and textures, then the merged ground buffers of the zone objects with the plants'
// shadows projected onto them.
void sceneBuildMergedGeometry(SceneContext* scene);
// Uploads the stored plant shadow maps again (and the emittance textures).
void sceneUploadPlantShadowTextures(SceneContext* scene);
// Frees every plant shadow map with its texture and every merged ground buffer.
void sceneFreeVegetationBuffers(SceneContext* scene);

// Whether plant p's box stands between the point and the sun; the shadow test also asks the plant's
// shadow map where the sun ray crosses the plant. Used when the plants give no tests of their own.
int32_t scenePlantBoxBlocksSunBuiltIn(SceneContext* scene, int32_t plant, const Vec3& point);
int32_t scenePlantShadowAtBuiltIn(SceneContext* scene, int32_t plant, const Vec3& point, float size);
