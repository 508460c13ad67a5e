#pragma once

// Filling and emptying a world's body list and plane table.

#include <cstdint>

struct PhysicsBody;
struct PhysicsWorld;

// physicsInsertBody with linked 0.
int32_t physicsAddBodyToWorld(PhysicsWorld* world, PhysicsBody* body);
// Appends the body, finds the body it rests on and raises topLevel. Returns 1, or 0 when the list is
// full or body is null (nothing changes then).
int32_t physicsInsertBody(PhysicsWorld* world, PhysicsBody* body, uint8_t linked);
// Moves the last listed body into the hole (its index is not rewritten) and clears every supportBody
// naming the removed one. A body not listed changes nothing.
void physicsRemoveBodyFromWorld(PhysicsWorld* world, PhysicsBody* body);
uint8_t physicsWorldHasBody(const PhysicsWorld* world, const PhysicsBody* body);

// Appends a x + b y + c z + d = 0, normalised; returns its index, or -1 when the table is full or a
// coefficient is not finite.
int32_t physicsAddPlane(PhysicsWorld* world, float a, float b, float c, float d, float response, float friction);
// The same with -visco stored as the response (a water plane).
int32_t physicsAddWaterPlane(PhysicsWorld* world, float a, float b, float c, float d, float visco, float friction);
