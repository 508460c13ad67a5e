#pragma once

// The second half of the whole frame: the selected object's axis marker, the light flares, the fog
// layers, the post-render function, the particle systems, the lightning, the closing states, the
// metaball preview and the object link display.

#include <cstdint>

struct EffectBuffer;
struct MeshObject;

// Set by project load and the modelling commands: the metaball preview is rebuilt on the next frame.
extern int32_t metaballsDirty;
// The metaball potential and resolution copied from the main scene at project load (50 and 27 before).
extern int32_t metaballPotential;
extern int32_t metaballResolution;

// The selected object's axis arrows (and its box for an added object), with OBJINFOS on.
void drawSelectedObjectMarker();
// Whether an added object named so gets the selection box: not "CAMERA" or "BOT" ending the name or
// followed by a blank, nor exactly "TAG".
bool selectionBoxShown(const char* name);
// One additive flare per device light in front of the camera, with LIGHTS on.
void drawLightFlares();
// The fog layers from far to near over a target of width x height.
void drawFogLayers(float width, float height);
// The particle systems of one kind (0 plain, 1 additive) that are drawn, then the batches flushed;
// and both kinds, the additive ones with depth on and additive blending.
struct Vec3;
void drawParticleKind(int32_t kind, float width, float height, const Vec3& eye, float farDistance);
void drawParticleSystems(float width, float height, const Vec3& eye, float farDistance);
// Everything after the clone pass; W x H the target's size at the frame's entry.
void renderFrameOverlays(int32_t mode, float width, float height);
// The metaball preview: rebuilt when dirty and some world object is a metaball kind, then drawn.
void drawMetaballPreview();
// The metaball links and the attachment links of the scene (plain mode).
void drawObjectLinks();

// The preview's line buffer (null until a rebuild found faces), and its release.
const EffectBuffer* metaballPreviewBuffer();
void metaballPreviewRelease();
