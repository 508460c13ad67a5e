#pragma once

// The added objects' status word (`renderFlags1`, which setAddedSecondary and the no-shadow vertex
// buffer built-ins write; 2 by default): its low two bits 2 mark an object the sun lights, bit 8
// keeps it out of shadows. The scene's own light assignment reads the object flag word instead.

#include "mesh/mesh_record.h"

inline constexpr int32_t OBJECT_STATUS_NO_SHADOW = 8;

inline int32_t objectStatusKind(const MeshObject* o) { return o->renderFlags1 & 3; }
inline bool objectStatusSunLit(const MeshObject* o) { return objectStatusKind(o) == 2; }
inline bool objectStatusNoShadow(const MeshObject* o) { return (o->renderFlags1 & OBJECT_STATUS_NO_SHADOW) != 0; }
