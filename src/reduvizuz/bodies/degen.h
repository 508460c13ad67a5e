#pragma once

// The degeneracy test of DEGEN for one face, eps the position tolerance: an index out of range or two
// equal indices; all three edges shorter than eps, or any one not longer; collinear corners (both
// normalised edge products above 1 - eps); a normal shorter than 0.5; a searched neighbour whose
// normal points against the face's (a fold).

#include <cstdint>

struct MeshObject;

bool genFaceDegenerate(const MeshObject* mesh, int32_t face, float eps);
