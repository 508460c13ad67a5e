#pragma once

// How every object built-in finds its object and reads or writes its struct arguments. Handlers act
// on currentScene, so a secondary program's calls address its own scene. A number outside
// 0 .. count - 1, or a slot without an object, gives null: the handler then changes nothing and
// answers its failure value.

#include "foundation/maths/mat4.h"
#include "foundation/maths/vec.h"

#include <cstdint>

struct MeshObject;
struct SceneContext;
struct ScriptVariable;

// MeshObject::transformMode of an object placed by its worldMatrix.
inline constexpr int32_t EXPLICIT_MATRIX = 512;

MeshObject* worldAt(SceneContext* scene, int32_t n);
MeshObject* addedAt(SceneContext* scene, int32_t n);
// The object whose geometry added object n shows: its impostor source when it has one (checked
// alike), else itself.
MeshObject* addedGeometry(SceneContext* scene, int32_t n);

// The three floats of a `vector` record. False (nothing read or written) for a record without a
// data buffer, that is a struct of another kind or no struct at all.
bool argVec3(const ScriptVariable& arg, Vec3& out);
bool setArgVec3(ScriptVariable& arg, const Vec3& v);
// A `matrix` record holds the engine matrix transposed: script element 4r + c is engine element
// 4c + r, so the script sees the translation in 3, 7 and 11.
bool argScriptMatrix(const ScriptVariable& arg, Mat4& out);
bool setArgScriptMatrix(ScriptVariable& arg, const Mat4& m);

// The object the selected-object built-ins work on (null for none) and the table it came from
// (-1 in the table it is not in). Process-wide; objects that go clear it where they go.
extern MeshObject* selectedObject;
extern int32_t selectedAddedIndex;
extern int32_t selectedWorldIndex;
