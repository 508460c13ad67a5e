#pragma once

// Placing the camera, a world object or an added object between two keys of a scene's key-frame
// store, and recording every object's base placement. A store or object row without key arrays for
// both keys is left alone, as is everything when a key is past the store's last key.

#include <cstdint>

struct SceneContext;
struct KeyframeStore;
struct MeshObject;

// The two keys and the fraction a bone or morph pose is blended at, from the key numbers F and G the
// store holds for keys k1 and k2. Keys numbered next to each other (or equal) are walked through
// continuously; others jump: the fraction is then `apartFraction` (0 for bones, t for morphs).
struct KeyBlend {
    int32_t keyA, keyB;
    float fraction;
};
KeyBlend keyframeBlendKeys(float f, float g, float t, float apartFraction);

// Blends the scene's added object n between two of its morph keys; the morph layer installs it.
// Until then morph keys are not played.
using AddedApplyMorphFn = void (*)(SceneContext* scene, int32_t n, int32_t keyA, int32_t keyB, float t);
extern AddedApplyMorphFn addedApplyMorph;

void sceneAnimCameraAt(SceneContext* scene, KeyframeStore* store, int32_t k1, int32_t k2, float t);
void sceneAnimWorldObjectAt(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t);
void sceneAnimAddedObjectAt(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t);
void sceneStoreAnimationBase(SceneContext* scene);

// The playback's per-object step with its guards: nothing while the scene's animation is disabled; a
// world object plays when its mode byte is set and its slot-kind mark clear; an added object plays
// when its mode byte is set and it has no physics environment (a negative number), and a
// non-animated one without an environment gets its matrix rebuilt from position and rotation. The
// added step also clears the object's morphed-this-frame byte.
void sceneAnimPlayWorld(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t);
void sceneAnimPlayAdded(SceneContext* scene, KeyframeStore* store, int32_t n, int32_t k1, int32_t k2, float t);
// Camera (when asked), every world object and every added object of the scene.
void sceneAnimPlayAll(SceneContext* scene, KeyframeStore* store, int32_t k1, int32_t k2, float t, bool camera);

// Points the player's keyframeObjects at the main scene and its store: counts, placements, and the
// three interpolations for the objects whose animation-mode byte is set.
void sceneInstallKeyframeObjects();
