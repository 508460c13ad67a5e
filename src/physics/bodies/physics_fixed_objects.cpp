/*
 * Hands out one shared mesh builder, initialised when its vertex array is still null, and empties
 * it by zeroing its counts.
 */
#include "physics/bodies/physics_fixed_objects.h"

#include "mesh/mesh_builder.h"

MeshBuilder fixedObjectsBuilder{};

MeshBuilder* physicsFixedObjects()
{
    if (fixedObjectsBuilder.vertices == nullptr)
        meshBuilderInitDefault(&fixedObjectsBuilder);
    return &fixedObjectsBuilder;
}

void physicsResetFixedObjects()
{
    fixedObjectsBuilder.vertexCount = 0;
    fixedObjectsBuilder.faceCount = 0;
}
