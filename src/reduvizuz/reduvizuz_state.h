#pragma once

// The modelling interpreter's state that outlives a line, and the addressing every command family
// shares. The addressing flags and marks are the editing state the renders read: selectionMode (all
// marked objects or the focus alone), addedSelectionMode (added or world objects) and the player's
// selectionMarks; the focus pair and the edit modes are fields of the scene.

#include <cstdint>

#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

struct MeshObject;
struct SceneContext;

inline constexpr int32_t GEN_OBJECT_SLOTS = 8192;
inline constexpr int32_t GEN_BANK_SLOTS = 5;        // banks 1 to 4, then the replicate object
inline constexpr int32_t GEN_REPLICATE_SLOT = 4;
inline constexpr int32_t GEN_SHAPE_BACKUP_SIZE = 8192;

// A scene's world or added count as the object tables can hold it: 0 .. GEN_OBJECT_SLOTS.
inline int32_t genClampedCount(int32_t count) { return count < 0 ? 0 : count > GEN_OBJECT_SLOTS ? GEN_OBJECT_SLOTS : count; }

extern int32_t genAddStyle;          // 0 plain primitives, 1 bevelled; one batch long
extern float genFullSceneScale;      // 1
extern int32_t ghostCopies;          // 1
extern int32_t metaballObjectsChanged;
// Each slot null or owning one mesh placed at the origin. genBanksInit puts the 2 x 2 x 2 box into the
// replicate slot when it is empty.
extern MeshObject* objectBank[GEN_BANK_SLOTS];
void genBanksInit();
void genBanksFree();

extern LinkedList<Vec3> genShapePoints;
extern Vec3 genShapeBackup[GEN_SHAPE_BACKUP_SIZE];
extern int32_t genShapeBackupCount;

// Results, work meshes and builders of more vertices or faces than this are refused (tests and fuzz
// targets lower it).
extern int64_t genSizeCap;

// The addressed table (added objects while addedSelectionMode is 1, else world objects) and its count
// (clamped to the table).
MeshObject** genAddressedArray(SceneContext* scene);
int32_t genAddressedCount(SceneContext* scene);
// True when index names a filled slot below the count of that table.
bool genValidWorld(const SceneContext* scene, int32_t index);
bool genValidAdded(const SceneContext* scene, int32_t index);
bool genValidAddressed(SceneContext* scene, int32_t index);
// The focused object of the addressed table, or null.
MeshObject* genFocused(SceneContext* scene);

// Calls fn(index, object) for every filled slot of the addressed table whose selection mark is set, in
// index order, whatever the selection mode.
template <class Fn>
void genForEachSelected(SceneContext* scene, Fn&& fn);
// Calls fn(index, object) for the addressed objects: in selection mode every filled slot whose mark
// is set, in index order; otherwise the focused object when it exists.
template <class Fn>
void genForEachAddressed(SceneContext* scene, Fn&& fn);

// A created object becomes the focus; the previous focus becomes the second object.
void genFocusNew(SceneContext* scene, int32_t index);

#include "reduvizuz/reduvizuz_state_inl.h"
