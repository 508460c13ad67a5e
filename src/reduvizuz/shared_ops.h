#pragma once

// Small operations several command families share: the fur strand, the fracture workers' choice of
// the next face, the subdivision passes' edge list and the descending sort of (key, value) pairs.

#include <cstdint>

struct MeshObject;

// A new mesh "OBJ" of 16 vertices and 12 faces: a strand of length a and width b in two layers
// toleranceCoarse apart, wound opposite ways so it shows from both sides.
MeshObject* genFurStrand(float a, float b);

// The face with the strictly longest shortest edge among those whose centre, turned by the Euler
// angles (degrees) and scaled by -s, is not within 0.9 of the face normal; 0 when none qualifies.
int32_t genPickFractureFace(const MeshObject* mesh, float x, float y, float z, float s);

// One entry of the subdivision edge list.
struct GenEdgeEntry {
    int32_t a, b;
    int32_t flag;
    unsigned char spare[12];
    int32_t key; // a + b
};
static_assert(sizeof(GenEdgeEntry) == 28);

// The edge list the subdivision pass that owns it allocates (three entries per face) and empties.
extern GenEdgeEntry* genEdgeList;
extern int32_t genEdgeCount;
extern int32_t genEdgeCapacity;
// Allocates room for capacity entries (the old list is freed) and sets the count to 0.
void genEdgeListReset(int32_t capacity);
void genEdgeListFree();
// Appends (a, b) unless present; (b, a) is another edge. Nothing is appended past the capacity.
void genEdgeListAddUnique(int32_t a, int32_t b);

struct GenPair {
    float key;
    int32_t value;
};
static_assert(sizeof(GenPair) == 8);

// Sorts pairs[first .. last] (inclusive) by descending key, values with their keys. The order among
// equal keys is the one of the classic recursive partition sort, reached with an explicit stack.
// A range outside 0 .. count - 1 does nothing.
void genSortPairsByKey(GenPair* pairs, int32_t count, int32_t first, int32_t last);
