#pragma once

// Object property texts: the lines of words an added object carries (drawing order and style,
// collision, level of detail, impostor, up to two lights), and the texture words that mark the slots
// its faces use as compressed (detail-streamed) or closed to script pixel access.
// Matching is containment, case as written: a keyword also matches inside a longer word.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// Parses added object n's text into its property fields; the text may be compacted in place.
void parseAddedObjectProperties(SceneContext* scene, int32_t n);
// The object's texture words into the scene's per-slot option tables (an entry already set stays).
void sceneReadTextureFlags(SceneContext* scene, MeshObject* mesh);
