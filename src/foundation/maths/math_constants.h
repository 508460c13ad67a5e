#pragma once

// Float constants shared by the vector, matrix and quaternion code. The values are the exact floats
// the stored data and the script language were made with, so they are spelled out rather than derived.
inline constexpr float DEG_TO_RAD = 0.017453294f;
inline constexpr float RAD_TO_DEG = 57.295776f;
inline constexpr float HALF_PI = 1.5707964f;

// Two directions count as parallel when the cosine between them is within this of 1.
inline constexpr float NEAR_PARALLEL_EPSILON = 1e-5f;
// The direction-frame builders switch to another reference axis above this cosine.
inline constexpr float FRAME_PARALLEL_THRESHOLD = 0.9999f;
// Euler extraction treats the middle angle as +-90 degrees above this sine.
inline constexpr float EULER_GIMBAL_THRESHOLD = 0.9995f;
