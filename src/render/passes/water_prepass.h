#pragma once

// The reflecting plane near the camera: before a view's objects are drawn the pre-pass marks the
// plane's pixels in the stencil (or points drawing at the water reflection surface) and installs the
// plane's reflection matrix; after the mirrored view is drawn the blur softens the reflection surface
// with the built-in depth-of-field effect and restores the target the pre-pass saved.

struct SceneContext;

// True when a plane was found and its reflection installed (the caller then draws the mirrored
// scene); false also when the eye is in front of the first qualifying plane (its water objects are
// then drawn plainly) and, changing nothing at all, with exterior reflections off.
bool renderPlaneObjectsPrepass(SceneContext* scene);
// The blur of the water reflection (rings limited to 1-256), the saved target, view and states back,
// the hook tables again; with a reflection plane flagged and no water reflections, depth and stencil
// cleared.
void renderDepthOfFieldPass(SceneContext* scene);
