#pragma once

// The fixed objects: one builder into which the scene built-ins and the impostor feed append objects
// in world coordinates, and from which an environment's own collision mesh is made. Creating an
// environment never empties it; resetting the fixed objects does.

struct MeshBuilder;

extern MeshBuilder fixedObjectsBuilder;

// The builder, given its default capacities on first use.
MeshBuilder* physicsFixedObjects();
// Empties it (the capacities stay).
void physicsResetFixedObjects();
