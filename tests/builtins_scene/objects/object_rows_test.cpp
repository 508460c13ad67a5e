// Every object-taking row of the placement, name/tag, bounds, query, vertex-read and world-coordinate
// families refuses a number outside its table or an empty slot, and leaves its output arguments as
// they were.

#include "../scene_object_fixture.h"

#include "builtins/scene/scene_handlers.h"
#include "host/builtin_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Collects the declarations of either the float rows or the int rows of the six families. They are
// kept apart because a float row is called through callFloat and an int row through callInt. The
// pointers refer to the rows' own text; nothing is copied.
std::vector<const char*> declarations(bool floats) {
    std::vector<const char*> out;
    for (const BuiltinRowList& list : {placementBuiltinRows(), nameTagBuiltinRows(), boundsBuiltinRows(),
                                       queryBuiltinRows(), vertexBuiltinRows(), worldCoordBuiltinRows()}) {
        if (floats)
            for (int32_t i = 0; i < list.floatCount; ++i) out.push_back(list.floatRows[i].declaration);
        else
            for (int32_t i = 0; i < list.intCount; ++i) out.push_back(list.intRows[i].declaration);
    }
    return out;
}

// The parameter kinds of a declaration ('i', 'f', 'v' vector or matrix, 't' text) and whether its
// first parameter is an object number.
std::string kinds(const char* declaration, bool& objectFirst) {
    // Expects an opening parenthesis in the text and a closing one as its last character. For "int
    // resetTags()" nothing is left between them, so the loop doesn't run and the result is empty.
    std::string params(std::strchr(declaration, '(') + 1);
    params.resize(params.size() - 1);
    std::string out;
    objectFirst = false;
    size_t at = 0;
    while (at < params.size()) {
        size_t end = params.find(',', at);
        if (end == std::string::npos) end = params.size();
        const std::string p = params.substr(at, end - at);
        // rfind with position 0 asks whether the text starts with the word. "char" is tested
        // without a space, and whatever is not int, float or char counts as a vector or matrix.
        // "(int nwod,char *str)" becomes "it".
        const char kind = p.rfind("int ", 0) == 0 ? 'i' : p.rfind("float ", 0) == 0 ? 'f' : p.rfind("char", 0) == 0 ? 't' : 'v';
        if (out.empty() && kind == 'i') {
            const std::string name = p.substr(4);
            // Only the parameter's name tells an object number from another integer. A first
            // parameter called group or tag, for instance, is not taken for one.
            objectFirst = name == "n" || name == "wo" || name == "add" || name == "nwo" || name == "nwod" || name == "nobj";
        }
        out += kind;
        // Steps over the comma only, so the declarations must not have a space after it.
        at = end + 1;
    }
    return out;
}

using ObjectRows = SceneObjects;

TEST_F(ObjectRows, EveryRowIsRegisteredAndSharedGroupsShareOneFunction) {
    for (bool floats : {false, true})
        for (const char* d : declarations(floats)) expectRowsRegistered(d);
    // Rows listed as the same function must share one handler, so that a change to one can't leave
    // its twin behind.
    EXPECT_EQ(builtinRowOf("int getAddedRXYZ(int n,vector v)")->intHandler,
              builtinRowOf("int getRotationAnimAdded(int add,vector v)")->intHandler);
    EXPECT_EQ(builtinRowOf("float getWorldMaxY(int n)")->floatHandler,
              builtinRowOf("float getWorldDistanceToGround(int wo)")->floatHandler);
    for (auto [a, b] : {std::pair{"int getObjectNormalCalcWAddn(int n,int nv,vector v)", "int getAddedNormalCalc(int n,int nv,vector v)"},
                        {"int getAddednv(int n)", "int getObjectAnv(int n)"},
                        {"int getWFaceIndices2(int n,int nf)", "int getWorldFaceIndices2(int n,int nf)"}})
        EXPECT_EQ(builtinRowOf(a)->intHandler, builtinRowOf(b)->intHandler) << a;
    // These two differ only in the parameter's name and still lead to different handlers, so a
    // declaration can't be shortened to its function name.
    EXPECT_NE(builtinRowOf("int getWorldMatrix(int n,matrix m)")->intHandler,
              builtinRowOf("int getWorldMatrix(int wo,matrix m)")->intHandler);
}

TEST_F(ObjectRows, BadObjectNumbersAreRefusedWithOutputsUntouched) {
    addWorld(object("w", {{1, 1, 1}}));
    const int32_t emptyWorld = addEmptyWorld();
    addAdded(object("a", {{1, 1, 1}}));
    const int32_t emptyAdded = addEmptyAdded();
    // Both tables get an object at 0 and an empty slot at 1. With equal empty indices, one list of
    // bad numbers serves world and added rows alike.
    ASSERT_EQ(emptyWorld, emptyAdded);
    for (bool floats : {false, true})
        for (const char* d : declarations(floats)) {
            bool objectFirst = false;
            const std::string k = kinds(d, objectFirst);
            // setDepthEnv's n is a depth; the counts and inside tests answer 0 for no object.
            if (!objectFirst || std::strstr(d, "setDepthEnv(")) continue;
            const bool answersZero = std::strstr(d, "nv(int n)") || std::strstr(d, "nf(int n)") || std::strstr(d, "Inside");
            // Below the table, one past the used slots, the empty slot, the smallest int, and one
            // past the last entry, 8191.
            for (int32_t bad : {-1, 2, emptyWorld, INT_MIN, 8192}) {
                // Sized once before any pointer is taken, since growing the vector would move the
                // buffers that the arguments point to.
                std::vector<Floats> buffers(k.size());
                char texts[4][16];
                BuiltinArgs args;
                for (size_t p = 0; p < k.size(); ++p) {
                    std::strcpy(texts[p % 4], "keep");
                    // Only the first integer is bad. The others are 0, so that a refusal comes
                    // from the object number.
                    if (k[p] == 'i') args.i(int(p), p == 0 ? bad : 0);
                    if (k[p] == 'f') args.f(int(p), 1.0f);
                    if (k[p] == 'v') args.vec(int(p), buffers[p].f);
                    if (k[p] == 't') args.text(int(p), texts[p % 4], 16);
                }
                // These two answer 0 even when they refuse, so for them the kept text is the real
                // check.
                const bool keepsZero = std::strstr(d, "getWOName(") || std::strstr(d, "getWOAddedName(");
                if (floats)
                    EXPECT_EQ(callFloat(d, args), -1.0f) << d << " with " << bad;
                else
                    EXPECT_EQ(callInt(d, args), keepsZero || answersZero ? 0 : -1) << d << " with " << bad;
                for (size_t p = 0; p < k.size(); ++p) {
                    if (k[p] == 'v') {
                        EXPECT_TRUE(buffers[p].untouched()) << d << " with " << bad;
                    }
                    if (k[p] == 't') {
                        EXPECT_STREQ(texts[p % 4], "keep") << d << " with " << bad;
                    }
                }
            }
        }
}

TEST_F(ObjectRows, StructsOfAnotherKindAreRefused) {
    const int32_t n = addAdded(object("a"));
    BuiltinArgs args;
    args.i(0, n);
    // Of the struct kind but without data behind it. Reading and writing rows must both refuse it.
    args.v[1].kind = VAR_STRUCT;  // no data buffer
    EXPECT_EQ(callInt("int getAddedXYZ(int n,vector v)", args), -1);
    EXPECT_EQ(callInt("int setAddedMatrix(int wo,matrix m)", args), -1);
    Floats small;
    args.vec(1, small.f);
    // The size is in bytes: three floats of four. The buffer itself is unchanged, so the refusal
    // comes from the declared size.
    args.v[1].count = 12;  // a three-float struct is no matrix
    EXPECT_EQ(callInt("int getAddedMatrix(int n,matrix m)", args), -1);
    EXPECT_TRUE(small.untouched());
    // The same arguments are accepted where a vector is wanted, which shows that the matrix call
    // failed over the size and not over the object number.
    EXPECT_EQ(callInt("int getAddedXYZ(int n,vector v)", args), 0);
}

}  // namespace
