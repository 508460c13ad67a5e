#pragma once

// The smoothing words: objects replaced by refined copies (nine faces for each, or four for the low
// form), only the marked faces refined when some but not all are marked.

struct MeshObject;

// The refined copy, sanitized, owned by the caller; null when the pass leaves no mesh (the caller
// keeps the object). With 0 < marked < faces, the unmarked faces stay as they are and the marked ones
// are refined and appended to them (face tags are overwritten from the marks).
MeshObject* genNurbsSmooth(MeshObject* object);
MeshObject* genNurbsLowSmooth(MeshObject* object);
