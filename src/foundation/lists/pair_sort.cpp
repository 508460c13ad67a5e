#include "foundation/lists/pair_sort.h"

#include <utility>

namespace {

struct Greater {
    bool operator()(float x, float y) const { return x > y; }
};
struct Less {
    bool operator()(float x, float y) const { return x < y; }
};

// Hoare partition around keys[lo]; `before(x, y)` says x belongs before y. The two parts are
// disjoint, so sorting the smaller one first (by recursion) and then the larger one (by the loop)
// gives the same result in any order while keeping the stack depth logarithmic.
template <class Before>
void sortPairs(int32_t* indices, float* keys, int32_t lo, int32_t hi, Before before)
{
    while (lo < hi) {
        const float pivot = keys[lo];
        int32_t i = lo - 1;
        int32_t j = hi + 1;
        for (;;) {
            do
                --j;
            while (before(pivot, keys[j]) && j > lo);
            do
                ++i;
            while (before(keys[i], pivot) && i < hi);
            if (i >= j)
                break;
            std::swap(keys[i], keys[j]);
            std::swap(indices[i], indices[j]);
        }
        if (j - lo < hi - j) {
            sortPairs(indices, keys, lo, j, before);
            lo = j + 1;
        } else {
            sortPairs(indices, keys, j + 1, hi, before);
            hi = j;
        }
    }
}

} // namespace

void sortPairsDescending(int32_t* indices, float* keys, int32_t lo, int32_t hi)
{
    sortPairs(indices, keys, lo, hi, Greater{});
}

void sortPairsAscending(int32_t* indices, float* keys, int32_t lo, int32_t hi)
{
    sortPairs(indices, keys, lo, hi, Less{});
}
