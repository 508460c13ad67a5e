// The 128 script list arrays (int lists walked by position with a cached cursor), and the sorts
// and searches of int and float arrays.

#include "builtins/runtime/memory/list_array_builtins.h"

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "foundation/lists/list_array.h"
#include "foundation/lists/pair_sort.h"
#include "foundation/maths/scalar_math.h"
#include "script/current_function.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The table outlives single built-in calls, so lists filled by one call are there for the next
// until they are freed or scriptListArraysRelease runs.
ListArray listArrays[SCRIPT_LIST_ARRAY_COUNT];

// The list a script names; null for a list-array number or index outside the table.
IntList* scriptList(int32_t list, int32_t index) {
    // The number has to be tested before it indexes the table; the index within the list array is
    // left to listArrayList.
    if (list < 0 || list >= SCRIPT_LIST_ARRAY_COUNT) return nullptr;
    return listArrayList(listArrays[list], index);
}

// Elements of an array variable, where a second dimension of 0 or less counts as 1: 4 by 3 gives
// 12, 5 by 0 gives 5. The product is formed in 64 bits because two large int dimensions can exceed
// 32.
int64_t cellsOf(const ScriptVariable* v) {
    if (!v || v->count <= 0) return 0;
    return int64_t(v->count) * (v->count2 > 0 ? v->count2 : 1);
}

// Accepts null, so the result of a name or handle lookup can be passed straight in, and the caller
// needs one test for missing, wrong kind and no storage.
ScriptVariable* intArray(ScriptVariable* v) {
    return v && v->kind == VAR_INT_ARRAY && v->intData ? v : nullptr;
}

ScriptVariable* floatArray(ScriptVariable* v) {
    return v && v->kind == VAR_FLOAT_ARRAY && v->floatData ? v : nullptr;
}

// Returns 0 whether or not the list number is in range, so the script gets no sign of a refused
// number.
int32_t YUB_MSABI allocateLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    const int32_t list = args[0].intValue;
    if (list < 0 || list >= SCRIPT_LIST_ARRAY_COUNT) return 0;
    listArrayAlloc(listArrays[list], args[1].intValue);
    return 0;
}

int32_t YUB_MSABI freeLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    const int32_t list = args[0].intValue;
    if (list >= 0 && list < SCRIPT_LIST_ARRAY_COUNT) listArrayRelease(listArrays[list]);
    return 0;
}

int32_t YUB_MSABI addLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    if (IntList* l = scriptList(args[0].intValue, args[1].intValue)) intListAppend(*l, args[2].intValue);
    return 0;
}

// The node must belong to this list. Both neighbours, or the list's ends, are relinked while the
// node's pointers can still be read; only then is it deleted.
void unlink(IntList& list, IntListNode* node) {
    if (node->prev) node->prev->next = node->next;
    else list.first = node->next;
    if (node->next) node->next->prev = node->prev;
    else list.last = node->prev;
    delete node;
    --list.count;
    // The cached cursor may point at the deleted node, and later nodes have moved down one
    // position: with position 1 removed, the node at 3 is now at 2. Dropping the cursor avoids
    // both.
    list.cursorIndex = -1;
    list.cursorNode = nullptr;
}

// Removes only the first node holding the value, and returns -1 in every case, found or not.
int32_t YUB_MSABI delLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    IntList* l = scriptList(args[0].intValue, args[1].intValue);
    if (!l) return -1;
    for (IntListNode* n = l->first; n; n = n->next) {
        if (n->value == args[2].intValue) {
            unlink(*l, n);
            // The node has been freed, so the loop must stop before its step reads n->next.
            break;
        }
    }
    return -1;
}

// A negative position removes the first node and one past the end removes nothing: position 5 in a
// list of 3 walks n to null. The result is -1 either way.
int32_t YUB_MSABI delindexLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    IntList* l = scriptList(args[0].intValue, args[1].intValue);
    if (!l) return -1;
    const int32_t pos = args[2].intValue < 0 ? 0 : args[2].intValue;
    IntListNode* n = l->first;
    for (int32_t i = 0; n && i < pos; ++i) n = n->next;
    if (n) unlink(*l, n);
    return -1;
}

// A missing list or position answers 0, which the script cannot tell from a stored 0;
// lengthLinkedListArray gives the bound to check against.
int32_t YUB_MSABI getLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    IntList* l = scriptList(args[0].intValue, args[1].intValue);
    if (!l) return 0;
    const IntListNode* n = listNodeAt(*l, args[2].intValue);
    return n ? n->value : 0;
}

// Positions count from 0 and the first match wins: in 7, 9, 9 the value 9 is at 1. An unknown list
// answers -1, like a value that is absent.
int32_t YUB_MSABI getposLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    IntList* l = scriptList(args[0].intValue, args[1].intValue);
    if (!l) return -1;
    int32_t at = 0;
    for (const IntListNode* n = l->first; n; n = n->next, ++at)
        if (n->value == args[2].intValue) return at;
    return -1;
}

int32_t YUB_MSABI lengthLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    const IntList* l = scriptList(args[0].intValue, args[1].intValue);
    return l ? l->count : 0;
}

// Empties one list only; freeLinkedListArray releases the whole list array.
int32_t YUB_MSABI clearLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    if (IntList* l = scriptList(args[0].intValue, args[1].intValue)) listFreeAllNodes(*l);
    return 0;
}

// Copies the list into the int array from element ofs when all of it fits; the count either way.
int32_t dumpList(int32_t list, int32_t index, ScriptVariable* target, int32_t ofs) {
    const IntList* l = scriptList(list, index);
    if (!l) return 0;
    ScriptVariable* a = intArray(target);
    // A list of 5 going to offset 4 of an 8-element array would need 9 elements, so nothing is
    // written and 5 is still returned. The count therefore tells the script the room it needs, not
    // that a copy took place.
    if (a && runtimeRangeInside(ofs, l->count, 1, cellsOf(a))) {
        int32_t* out = a->intData + ofs;
        for (const IntListNode* n = l->first; n; n = n->next) *out++ = n->value;
    }
    return l->count;
}

int32_t YUB_MSABI dumpLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    return dumpList(args[0].intValue, args[1].intValue, runtimeNamedVariable(args[2]), 0);
}

int32_t YUB_MSABI dumpOffsetLinkedListArray(ScriptVariable* args, int32_t*, const char*) {
    return dumpList(args[0].intValue, args[1].intValue, runtimeNamedVariable(args[2]), args[3].intValue);
}

// A negative handle answers 0 without looking at the list, while a handle that leads to no int
// array still gets the list's count from dumpList.
int32_t dumpByHandle(ScriptVariable* args, int32_t ofs) {
    if (args[2].intValue < 0) return 0;
    return dumpList(args[0].intValue, args[1].intValue, runtimeVariableByHandle(currentFunction(), args[2].intValue),
                    ofs);
}

// The offset is a parameter of dumpByHandle because this row has only three arguments; args[3]
// exists only in the offset form.
int32_t YUB_MSABI dumpLinkedListArrayPtr(ScriptVariable* args, int32_t*, const char*) { return dumpByHandle(args, 0); }

int32_t YUB_MSABI dumpOffsetLinkedListArrayPtr(ScriptVariable* args, int32_t*, const char*) {
    return dumpByHandle(args, args[3].intValue);
}

// The int and float arrays of a sort, when both are of their kind and hold nb elements.
struct SortPair {
    // Both pointers are set or both are null, so the sorts test only ints.
    int32_t* ints = nullptr;
    float* floats = nullptr;
};

// A zero or negative nb passes these tests, so each caller has to cope with it: bubbleSort's loops
// do not run and pairSort skips the sort.
SortPair sortPair(ScriptVariable* ints, ScriptVariable* floats, int32_t nb) {
    ScriptVariable* n = intArray(ints);
    ScriptVariable* z = floatArray(floats);
    if (!n || !z || nb > cellsOf(n) || nb > cellsOf(z)) return {};
    return {n->intData, z->floatData};
}

// Sorts ascending by the floats and returns 0 even when the arrays are refused, where pairSort
// returns -1. Equal floats may change order: floats 2, 2, 1 with ints 10, 11, 12 end as 1, 2, 2
// with 12, 11, 10.
int32_t YUB_MSABI bubbleSort(ScriptVariable* args, ScriptProgram* program, const char*) {
    const int32_t nb = args[2].intValue;
    const SortPair p = sortPair(runtimeNamedVariable(args[0], program), runtimeNamedVariable(args[1], program), nb);
    if (!p.ints) return 0;
    for (int32_t i = 0; i < nb; ++i)
        for (int32_t j = i + 1; j < nb; ++j)
            if (p.floats[j] < p.floats[i]) {
                std::swap(p.floats[i], p.floats[j]);
                // The int moves with its float, so each index stays beside the value it belongs
                // to.
                std::swap(p.ints[i], p.ints[j]);
            }
    return 0;
}

int32_t pairSort(ScriptVariable* args, bool descending) {
    const int32_t nb = args[2].intValue;
    const SortPair p = sortPair(runtimeNamedVariable(args[0]), runtimeNamedVariable(args[1]), nb);
    if (!p.ints) return -1;
    // The sort bounds are inclusive, hence nb - 1. With fewer than two elements there is nothing
    // to order, and the call still counts as a success.
    if (nb > 1) {
        if (descending) sortPairsDescending(p.ints, p.floats, 0, nb - 1);
        else sortPairsAscending(p.ints, p.floats, 0, nb - 1);
    }
    return 0;
}

// Min puts the smallest float first and Max the largest.
int32_t YUB_MSABI arrayMinSort(ScriptVariable* args, int32_t*, const char*) { return pairSort(args, false); }
int32_t YUB_MSABI arrayMaxSort(ScriptVariable* args, int32_t*, const char*) { return pairSort(args, true); }

// An nb larger than the array answers -1 without searching the part that exists, so -1 can mean a
// refused call as well as an absent value.
int32_t YUB_MSABI inIntArray(ScriptVariable* args, ScriptProgram* program, const char*) {
    const int32_t nb = args[2].intValue;
    const ScriptVariable* a = intArray(runtimeNamedVariable(args[1], program));
    if (!a || nb <= 0 || nb > cellsOf(a)) return -1;
    for (int32_t i = 0; i < nb; ++i)
        if (a->intData[i] == args[0].intValue) return i;
    return -1;
}

// Shared body of the float searches, with the same argument order and refusals as inIntArray. The
// element is passed to match first and the sought value second.
template <class Match>
int32_t floatSearch(ScriptVariable* args, ScriptProgram* program, Match match) {
    const int32_t nb = args[2].intValue;
    const ScriptVariable* a = floatArray(runtimeNamedVariable(args[1], program));
    if (!a || nb <= 0 || nb > cellsOf(a)) return -1;
    for (int32_t i = 0; i < nb; ++i)
        if (match(a->floatData[i], args[0].floatValue)) return i;
    return -1;
}

// Searching for NaN thus answers 0, the first element, and a NaN element matches whatever value is
// sought.
int32_t YUB_MSABI inFloatArray(ScriptVariable* args, ScriptProgram* program, const char*) {
    // Neither less nor greater: equal, or unordered (a NaN on either side).
    return floatSearch(args, program, [](float e, float v) { return !(e < v) && !(e > v); });
}

// The tolerance is absolute and the comparison strict, so a difference equal to it is no match.
// NaN never matches, nor does an infinity match itself, since their difference is NaN.
int32_t YUB_MSABI inFloatApproxArray(ScriptVariable* args, ScriptProgram* program, const char*) {
    return floatSearch(args, program, [](float e, float v) { return std::fabs(e - v) < floatCompareTolerance; });
}

const RuntimeIntRow listArrayIntRows[] = {
    {"int allocateLinkedListArray(int list,int len)", allocateLinkedListArray},
    {"int freeLinkedListArray(int list)", freeLinkedListArray},
    {"int clearLinkedListArray(int list,int index)", clearLinkedListArray},
    {"int addLinkedListArray(int list,int index,int val)", addLinkedListArray},
    {"int getLinkedListArray(int list,int index,int pos)", getLinkedListArray},
    {"int getposLinkedListArray(int list,int index,int val)", getposLinkedListArray},
    {"int delLinkedListArray(int list,int index,int val)", delLinkedListArray},
    {"int delindexLinkedListArray(int list,int index,int pos)", delindexLinkedListArray},
    {"int lengthLinkedListArray(int list,int index)", lengthLinkedListArray},
    {"int dumpLinkedListArray(int list,int index,char *_svar)", dumpLinkedListArray},
    {"int dumpLinkedListArrayPtr(int list,int index,int var)", dumpLinkedListArrayPtr},
    {"int dumpOffsetLinkedListArray(int list,int index,char *_svar,int ofs)", dumpOffsetLinkedListArray},
    {"int dumpOffsetLinkedListArrayPtr(int list,int index,int var,int ofs)", dumpOffsetLinkedListArrayPtr},
    {"int arrayMaxSort(char * _sinds,char * _svals,int nb)", arrayMaxSort},
    {"int arrayMinSort(char * _sinds,char * _svals,int nb)", arrayMinSort},
};

// These handlers take the calling ScriptProgram, which they pass on when resolving array names;
// the sorts and dumps in the plain rows resolve names without it.
const RuntimeContextRow listArrayContextRows[] = {
    {"int bubbleSort(char * _tab_n,char * _tab_z,int nb)", bubbleSort},
    {"int inIntArray(int value,char * svar,int nb)", inIntArray},
    {"int inFloatArray(float value,char * svar,int nb)", inFloatArray},
    {"int inFloatApproxArray(float value,char * svar,int nb)", inFloatApproxArray},
};

}  // namespace

// Indexes without the range test that scriptList makes, so the caller must keep n within the
// table.
ListArray& scriptListArray(int32_t n) { return listArrays[n]; }

void scriptListArraysRelease() {
    for (ListArray& a : listArrays) listArrayRelease(a);
}

// The fields are positional: null and 0 fill the place of the float rows, which this list does not
// have, so that the context rows land in theirs.
RuntimeRowList listArrayBuiltinRows() {
    return {listArrayIntRows, int32_t(std::size(listArrayIntRows)), nullptr, 0, listArrayContextRows, int32_t(std::size(listArrayContextRows))};
}
