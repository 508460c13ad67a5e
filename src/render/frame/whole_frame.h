#pragma once

// The whole frame of the main scene: background fog, the environment sphere, the objects (the
// high-quality path or the plain display), the clone pass, then the overlays and closing passes of
// frame_overlays. Always the main scene's own fields; only the deformable update reads the current
// scene.

#include <cstdint>

struct CompiledFunction;

// Script settings the frame reads: renderSkipDraw's switch (no background, sphere, objects or
// overlays), and the pre- and post-render functions (null: none).
extern int32_t renderSkipDraw;
extern CompiledFunction* preRenderFunction;
extern CompiledFunction* postRenderFunction;

// The added-object count the plain display last saw (-1 at start: the first frame prepares the
// added objects).
extern int32_t lastAddedCount;

// One frame of the main scene into the current target; mode 1 the visible frame, 0 the reduced one
// (glow source, render to texture).
void renderWholeFrame(int32_t mode);

// The objects drawn one by one while the scene's high-quality mode is off (its eight steps).
void renderPlainDisplay();
// The high-quality path's own steps around the scene passes (clones-draw byte, visibility, view,
// viewport, texture, bias and the visibility the later passes read).
void renderHighQualityPath(int32_t mode);
// Every clone slot with a source drawn with the plain draws, shadows off meanwhile (plain mode only).
void renderClonePass();

// The visibility the passes after the objects read: a world object shows when it has no node
// records, tree or morph keys and its shown byte is set; an added object takes the world object
// that holds it (zone), a clone hidden unless `showClones`.
void wholeFrameVisibility(bool hideClones);
// The same over any scene (the scene draw's current scene).
struct SceneContext;
void sceneObjectsVisibility(SceneContext& scene, bool hideClones);

// The fog background at fogFar x 1.9 over a W x H target, and the environment sphere (texture 1100
// for mode 1, 1101 otherwise), as the frame's first stages draw them.
void drawFogBackground(float width, float height);
void drawEnvironmentSphere(int32_t mode);

// Run-start state of the whole frame (the added count seen, the lightning banks).
void wholeFrameRunStartReset();
