#pragma once

// The plants of a scene: fills the scene's plant hooks (build, share, release, position, description)
// and the frame's plant draw with the plant model's operations.

struct PackPlant;
struct VegetalDescription;

// The description a pack's plant record holds: kind is the last level, parameters 1 to 8 the shape
// (6 and 7 as integers), parameter 10 the body depth and parameter 11 the twist; parameter 9 is the
// size, passed beside it. The random cursor is the plant random table's.
void vegetalDescriptionFromRecord(const PackPlant& plant, VegetalDescription* out);

void vegetalInstall();
