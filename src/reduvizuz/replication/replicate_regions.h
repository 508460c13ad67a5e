#pragma once

// INSIDE REPLICATE: every connected region of the object's selected faces is replaced by a copy of a
// shape (the replicate bank slot), which keeps the region's bone weights so a skinned object still
// deforms. The plain form stands each copy on the region's bottom rim (texture v < 0.05) with its Y
// axis towards the top rim (v > 0.95); the oriented form puts it in the region's principal box.

struct MeshObject;

// Changes object in place: its unselected faces stay, the copies are appended and selected (vertex aux
// 1, face mark 1), vertex marks and face tags end cleared and changed is set. Nothing changes (tags
// and marks included) without a selected and an unselected face (no selection counts as all faces),
// when a region of the plain form lacks a bottom or a top rim, without a shape, or past the size cap.
void genReplicateOnRegions(MeshObject* object, const MeshObject* shape, bool plain);
