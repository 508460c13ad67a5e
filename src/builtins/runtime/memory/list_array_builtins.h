#pragma once

// The script's list arrays, as the run start and the tests see them.

#include <cstdint>

inline constexpr int32_t SCRIPT_LIST_ARRAY_COUNT = 128;

struct ListArray;

// List array n (0 .. SCRIPT_LIST_ARRAY_COUNT - 1).
ListArray& scriptListArray(int32_t n);
// Releases every node and list of all list arrays (count 0 each); run at every run start and restart.
void scriptListArraysRelease();
