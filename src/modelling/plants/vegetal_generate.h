#pragma once

// The plant generator: the level meshes and vertex buffers of a plant model grown from the origin
// towards -y, branch by branch, with cones or a metaball trunk for the bodies and squares for the
// leaves. Every random choice comes from the description's random cursor, so one description, size
// and seed always give the same plant.
//
// Outside input is bounded: a last level outside 0 .. 9 makes no plant; a branch has at most 4096
// children; a branch whose level is full (its builder at capacity, or the trunk field's tube list
// for a metaball body) makes no children; the trunk's loops end once the field is full.

#include <cstdint>

#include "foundation/maths/vec.h"
#include "modelling/plants/vegetal_model.h"

inline constexpr int32_t VEGETAL_BUILDER_CAPACITY = 50000;
inline constexpr int32_t VEGETAL_MAX_CHILDREN = 4096;

void vegetalGenerate(VegetalModel* model, const VegetalDescription* description, float size, int32_t seed,
                     int32_t lowDetail);

// The recursive builders of the full and low-detail cone plants and of the metaball trunk; they
// expect the model's builders (and field) set up by vegetalGenerate.
void vegetalBuildBranchesFull(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length);
void vegetalBuildBranchesLow(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length);
void vegetalBuildOrganic(VegetalModel* model, int32_t level, Vec3 base, Vec3 direction, float length);
