#pragma once

// What start-up builds before any project exists, beside the textures: the environment dome with its
// effect, the arrow the frame render draws, the lightning strip with its random table, and the
// replicate source object. The renderer and the built-ins read these records.

#include <cstdint>

struct EffectBuffer;
struct MeshObject;
struct RenderDevice;

inline constexpr int32_t LIGHTNING_RANDOM_COUNT = 1024;
inline constexpr int32_t STARTUP_MESH_FORMAT = 0x20008D;
inline constexpr int32_t LIGHTNING_RIBBON_FORMAT = 0x4000087;

extern EffectBuffer environmentDomeBuffer;  // drawEnviro draws it; setDayNight sets KOEF
extern EffectBuffer gizmoArrowBuffer;
extern EffectBuffer lightningRibbonBuffer;  // only its vertices are rewritten per bolt
extern MeshObject lightningRibbonMesh;
extern int32_t lightningRandomTable[LIGHTNING_RANDOM_COUNT];
extern MeshObject* replicateSource;        // a 2 x 2 x 2 box named "OBJ" at start-up; owned

// The dome's effect script, compiled unchanged.
extern const char* const DOME_EFFECT_TEXT;

// Static set-up: the records in their start state.
void startupMeshesConstruct();

void startupEnvironmentDome();
void startupArrow();
void lightningStripInit(RenderDevice& device);
void startupReplicateSource();
