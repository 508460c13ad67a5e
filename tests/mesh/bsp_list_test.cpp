/*
 * Builds trees out of polygon groups and asks whether points lie inside them. A group carries a
 * plane, an attribute and triangles; the builder splits triangles at planes, and a list answers
 * yes for a point unless one of its trees puts the point outside. A list may also borrow the trees
 * of another one, which then has to outlive it. The work cap on a build is a global that the test
 * changing it must put back.
 */
#include "mesh/bsp/bsp_list.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "mesh/tolerances.h"

namespace {

using Groups = LinkedList<BspPolygonGroup>;

// Input for a build. The triangle lists hang off the group nodes, so they are freed in a first
// pass, before the nodes that lead to them.
struct GroupList {
    Groups groups;
    ~GroupList()
    {
        for (ListNode<BspPolygonGroup>* g = groups.first; g != nullptr; g = g->next)
            listFreeAllNodes(g->value.triangles);
        listFreeAllNodes(groups);
    }
    void add(const Vec3& normal, const Vec3& point, const std::vector<BspTriangle>& triangles, int32_t attribute = 0)
    {
        BspPolygonGroup g{{}, normal, point, attribute};
        // The group goes in with no triangles, and they are then added to the list inside the
        // node, which is the one the destructor frees.
        ListNode<BspPolygonGroup>* node = listAppend(groups, g);
        for (const BspTriangle& t : triangles)
            triangleListAppend(node->value.triangles, t);
    }
};

// Tests declare it with {} so that the list starts value-initialised. One test also frees the list
// by hand, so bspListFree has to bear a second call from this destructor.
struct List {
    BspList list;
    ~List() { bspListFree(&list); }
};

// One quad (two triangles) per side of the box [-1, 1]^3, normals outward.
void addBox(GroupList& g)
{
    for (int axis = 0; axis < 3; ++axis)
        for (float s : {1.0f, -1.0f}) {
            // Places (u, v) on the side of the given axis, taking the other two axes in cyclic
            // order: axis 0 gives (s, u, v), axis 1 gives (v, s, u).
            auto at = [&](float u, float v) {
                float c[3];
                c[axis] = s;
                c[(axis + 1) % 3] = u;
                c[(axis + 2) % 3] = v;
                return Vec3{c[0], c[1], c[2]};
            };
            Vec3 n{0, 0, 0};
            (&n.x)[axis] = s * 2.0f; // any length
            // The corner order is the same for both signs of s, so on the negative sides it runs
            // against the normal; which way is outward comes from the group's normal alone.
            g.add(n, at(0, 0), {{{at(-1, -1), at(1, -1), at(1, 1)}}, {{at(-1, -1), at(1, 1), at(-1, 1)}}});
        }
}

// Prism over the triangle (0,0), (2,0), (0,2) in xy, z in [-1, 1].
void addPrism(GroupList& g)
{
    const Vec3 a0{0, 0, -1}, b0{2, 0, -1}, c0{0, 2, -1}, a1{0, 0, 1}, b1{2, 0, 1}, c1{0, 2, 1};
    g.add({0, 0, 1}, a1, {{{a1, b1, c1}}});
    g.add({0, 0, -1}, a0, {{{a0, c0, b0}}});
    g.add({0, -1, 0}, a0, {{{a0, b0, b1}}, {{a0, b1, a1}}});
    g.add({-1, 0, 0}, a0, {{{a0, a1, c1}}, {{a0, c1, c0}}});
    // The slanted side lies on x + y = 2, and its normal has length sqrt(2).
    g.add({1, 1, 0}, b0, {{{b0, c0, c1}}, {{b0, c1, b1}}});
}

std::vector<BspTriangle> collect(const LinkedList<BspTriangle>& l)
{
    std::vector<BspTriangle> v;
    for (auto* n = l.first; n != nullptr; n = n->next)
        v.push_back(n->value);
    return v;
}

struct SplitCase {
    const char* what;
    BspTriangle t;
    size_t front, back;
};

// A cut too close to the ends of both edges leaves the triangle whole. With z of 1 and -5000 the
// cuts fall at 1/5001 of each edge, about 0.0002 from the apex, and it all goes back; with 5000
// and -1 they fall at about 0.9998 and it all goes front. Heights of 1 and -1 cut at 0.5 and give
// three pieces.
TEST(BspSplit, TriangleCases)
{
    // Plane z = 0, front z > 0.
    const SplitCase cases[] = {
        {"in the plane goes front", {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, 1, 0},
        {"corner on the plane, two behind: whole, back", {{{0, 0, 0}, {1, 0, -1}, {0, 1, -1}}}, 0, 1},
        {"both cut points near the apex: whole", {{{0, 0, 1}, {1, 0, -5000}, {0, 1, -5000}}}, 0, 1},
        {"both cut points near the far corners: whole", {{{0, 0, 5000}, {1, 0, -1}, {0, 1, -1}}}, 1, 0},
        {"crossing: three pieces", {{{0, 0, 1}, {1, 0, -1}, {0, 1, -1}}}, 1, 2},
        {"two in front: three pieces", {{{0, 0, -1}, {1, 0, 1}, {0, 1, 1}}}, 2, 1},
    };
    for (const SplitCase& c : cases) {
        LinkedList<BspTriangle> f, b;
        bspSplitTriangle(c.t, 0, 0, 1, 0, f, b);
        EXPECT_EQ(size_t(f.count), c.front) << c.what;
        EXPECT_EQ(size_t(b.count), c.back) << c.what;
        listFreeAllNodes(f);
        listFreeAllNodes(b);
    }
}

TEST(BspSplit, PiecesFromTheApexInOrder)
{
    // P0 alone in front: A = P0, N = P1, M = P2, cut at the edge midpoints.
    const BspTriangle t{{{0, 0, 1}, {1, 0, -1}, {0, 1, -1}}};
    LinkedList<BspTriangle> f, b;
    // Both cuts fall at 1 / (1 + 1) of their edge, so Q1 is (0.5, 0, 0) and Q2 is (0, 0.5, 0). The
    // pieces keep the winding of the input.
    bspSplitTriangle(t, 0, 0, 1, 0, f, b);
    std::vector<BspTriangle> front = collect(f), back = collect(b);
    ASSERT_EQ(front.size(), 1u);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(front[0].p[0].z, 1.0f);
    EXPECT_FLOAT_EQ(front[0].p[1].x, 0.5f); // Q1 on A-N
    EXPECT_FLOAT_EQ(front[0].p[2].y, 0.5f); // Q2 on A-M
    EXPECT_EQ(back[0].p[1].x, 1.0f);        // (Q1, N, M)
    EXPECT_EQ(back[1].p[1].y, 1.0f);        // (Q1, M, Q2)
    listFreeAllNodes(f);
    listFreeAllNodes(b);
}

TEST(BspList, EmptySingleGroupAndStoppingAtFirstFalse)
{
    List empty{};
    // No tree can say no, so an empty list contains any point.
    EXPECT_TRUE(bspListContainsPoint(&empty.list, {1e9f, 0, 0}));

    GroupList g;
    g.add({0, 0, 3}, {0, 0, 1}, {{{{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}}, 0x1234);
    List one{};
    ASSERT_NE(bspListAddTree(&one.list, g.groups), nullptr);
    const BspNode* root = one.list.trees.first->value;
    EXPECT_EQ(root->kind, BSP_SPLIT);
    // The node keeps the low byte of the attribute: 0x1234 becomes 0x34.
    EXPECT_EQ(root->attribute, 0x34);
    EXPECT_EQ(root->front->kind, BSP_LEAF_OUTSIDE);
    EXPECT_EQ(root->back->kind, BSP_LEAF_INSIDE);
    EXPECT_FLOAT_EQ(root->plane.c, 1.0f);
    // Half a tolerance behind the plane still counts as outside, while two tolerances behind it is
    // inside.
    EXPECT_FALSE(bspListContainsPoint(&one.list, {0, 0, 1 - 0.5f * tolFine()})); // the slack counts as front
    EXPECT_TRUE(bspListContainsPoint(&one.list, {0, 0, 1 - 2 * tolFine()}));

    // A null root is skipped; a second tree past a false answer is never walked (it would crash).
    Groups none{};
    // A build without groups still succeeds and adds an entry, whose root is null.
    ASSERT_NE(bspListAddTree(&one.list, none), nullptr);
    BspNode poison{BSP_SPLIT, 0, nullptr, nullptr, {0, 0, 1, 0}};
    bspTreeListAppend(one.list.trees, &poison);
    // z = 5 is in front of the first tree's plane, so the answer is settled before the walk gets
    // to the last tree.
    EXPECT_FALSE(bspListContainsPoint(&one.list, {0, 0, 5}));
    one.list.trees.last->value = nullptr; // not ours to free
}

// A zero normal defines no plane, so the root has to come from the second group. The tree is built
// without a list here, and the test frees it itself.
TEST(BspList, ZeroNormalGroupIsLeftOut)
{
    GroupList g;
    g.add({0, 0, 0}, {0, 0, 0}, {{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}});
    g.add({1, 0, 0}, {0, 0, 0}, {{{{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}}});
    BspNode* root = bspTreeBuild(g.groups);
    ASSERT_NE(root, nullptr);
    EXPECT_FLOAT_EQ(root->plane.a, 1.0f);
    EXPECT_EQ(root->front->kind, BSP_LEAF_OUTSIDE);
    bspNodeFree(root);
}

TEST(BspList, WorkCapAddsNoTree)
{
    GroupList g;
    addBox(g);
    // The cap is global, so it is restored at the end; the checks in between are EXPECTs, which
    // let the test run on to that line.
    const int64_t saved = bspWorkCap;
    bspWorkCap = 4;
    List l{};
    EXPECT_EQ(bspListAddTree(&l.list, g.groups), nullptr);
    EXPECT_EQ(l.list.trees.count, 0);
    bspWorkCap = saved;
}

// Strict bounds are enough in both shapes, as points close to a surface plane are dropped before
// they are asked about.
bool insideBox(const Vec3& p) { return std::fabs(p.x) < 1 && std::fabs(p.y) < 1 && std::fabs(p.z) < 1; }
bool insidePrism(const Vec3& p) { return p.x > 0 && p.y > 0 && p.x + p.y < 2 && std::fabs(p.z) < 1; }
float boxGap(const Vec3& p)
{
    // Distance to the nearest of the six planes, not to the box itself: (0.9995, 3, 0) has a gap
    // of 0.0005 although it is far outside.
    return std::fmin(std::fmin(std::fabs(std::fabs(p.x) - 1), std::fabs(std::fabs(p.y) - 1)), std::fabs(std::fabs(p.z) - 1));
}
float prismGap(const Vec3& p)
{
    // Dividing by sqrt(2), the length of (1, 1, 0), turns x + y - 2 into a true distance.
    return std::fmin(std::fmin(std::fabs(p.x), std::fabs(p.y)),
                     std::fmin(std::fabs(p.x + p.y - 2) / std::sqrt(2.0f), std::fabs(std::fabs(p.z) - 1)));
}

TEST(BspList, BoxAndPrismMatchAnalyticTestAcrossBorrowingThreads)
{
    struct Shape {
        void (*add)(GroupList&);
        bool (*inside)(const Vec3&);
        float (*gap)(const Vec3&);
    };
    for (const Shape& shape : {Shape{addBox, insideBox, boxGap}, Shape{addPrism, insidePrism, prismGap}}) {
        GroupList g;
        shape.add(g);
        List source{};
        ASSERT_NE(bspListAddTree(&source.list, g.groups), nullptr);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-3, 3);
        std::vector<Vec3> points;
        while (points.size() < 1000) {
            Vec3 p{u(rng), u(rng), u(rng)};
            // Near a plane the tolerance decides instead of the exact shape, so such points can't
            // be compared with the analytic answer.
            if (shape.gap(p) >= 1e-3f)
                points.push_back(p);
        }
        std::vector<char> expected;
        for (const Vec3& p : points) {
            expected.push_back(shape.inside(p));
            // The source is checked on this thread first, so a later mismatch points to borrowing
            // or sharing.
            ASSERT_EQ(bspListContainsPoint(&source.list, p), shape.inside(p)) << p.x << " " << p.y << " " << p.z;
        }
        // One vector per thread, all made before the threads start; each thread appends to its
        // own.
        std::vector<std::vector<char>> answers(8);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&, t] {
                // Every thread has a view of its own over the shared trees. The views end with
                // their threads, which are joined before the source goes out of scope.
                List view{};
                bspListBorrowTrees(&view.list, &source.list);
                for (const Vec3& p : points)
                    answers[t].push_back(bspListContainsPoint(&view.list, p));
            });
        for (std::thread& th : threads)
            th.join();
        for (const auto& a : answers)
            EXPECT_EQ(a, expected);
    }
}

TEST(BspList, BorrowedViewFreedBeforeSource)
{
    GroupList g;
    addBox(g);
    List source{};
    bspListAddTree(&source.list, g.groups);
    {
        List view{};
        // Borrowing from null leaves the view as an ordinary, unborrowed list.
        bspListBorrowTrees(&view.list, nullptr);
        EXPECT_EQ(view.list.borrowed, 0);
        bspListBorrowTrees(&view.list, &source.list);
        EXPECT_EQ(view.list.borrowed, 1);
        EXPECT_TRUE(bspListContainsPoint(&view.list, {0, 0, 0}));
    } // the view frees its own nodes only
    EXPECT_FALSE(bspListContainsPoint(&source.list, {2, 0, 0}));
    EXPECT_TRUE(bspListContainsPoint(&source.list, {0.5f, 0, 0}));
    bspListFree(&source.list);
    EXPECT_EQ(source.list.trees.count, 0);
    // The same point was outside two checks earlier; with the trees gone the list is empty and
    // contains it.
    EXPECT_TRUE(bspListContainsPoint(&source.list, {2, 0, 0}));
}

// The chain build is quadratic in its depth; sanitised builds walk a shorter chain, still far deeper
// than a recursive build could on this stack.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kChainGroups = 1500;
#else
constexpr int kChainGroups = 5000;
#endif

// Runs on the small stack as a thread body, so building, walking and freeing the chain all happen
// there.
void* buildChain(void*)
{
    // The sides of a convex prism: every later side lies behind every earlier plane, so the
    // tree is a chain as deep as the sides.
    GroupList g;
    for (int i = 0; i < kChainGroups; ++i) {
        const float a = float(i) * 6.2831853f / float(kChainGroups);
        const Vec3 n{std::cos(a), std::sin(a), 0};
        const Vec3 p{n.x * 1000, n.y * 1000, 0};
        // The triangle must stay behind the neighbouring planes or it would be split. With 5000
        // sides these planes meet about 1000 * tan(pi / 5000) = 0.63 from p, and the step along
        // the side is 0.5.
        g.add(n, p, {{{p, {p.x - 0.5f * n.y, p.y + 0.5f * n.x, 0}, {p.x, p.y, 1}}}});
    }
    List l{};
    bspListAddTree(&l.list, g.groups);
    const bool ok = l.list.trees.count == 1 && bspListContainsPoint(&l.list, {0, 0, 0}) &&
                    !bspListContainsPoint(&l.list, {2000, 0, 0});
    // The result travels through the thread's return pointer, where anything but null means
    // success.
    return ok ? reinterpret_cast<void*>(1) : nullptr;
}

TEST(BspList, DeepChainOnSmallStack)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // 256 KiB over a chain 5000 deep leaves about 52 bytes a level, too little for a call frame on
    // each.
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr, buildChain, nullptr), 0);
    void* result = nullptr;
    pthread_join(thread, &result);
    pthread_attr_destroy(&attr);
    EXPECT_NE(result, nullptr);
}

} // namespace
