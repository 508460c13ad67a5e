/*
 * Exercises the 2D forms: the lists that hold them, the shape builders and edits, the booleans
 * with their segment tree, the picking under the mouse, the marker and the sampled curves. Shared
 * globals carry much of the state: formSets holds the forms, formScratch receives the results of
 * concatenations and booleans, formBooleanMode picks the operation, and formView with inputState
 * feeds the picking. The fixture clears the sets and the scratch count after each test, while
 * separate operands are heap forms from newForm. Booleans are checked by exact point lists, then
 * by the areas of random polygons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>
#include "device/render_device.h"
#include "device/view_matrices.h"
#include "device/d3d11/device_d3d11.h"
#include "modelling/forms/form_boolean.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "recording_device.h"

namespace {

using Points = std::vector<Vec2>;

// A fresh form on the heap (the record holds two 4096-entry arrays).
std::unique_ptr<Form> newForm(const Points& points = {}, int32_t tag = 0, Vec2 offset = {0, 0}) {
    auto form = std::make_unique<Form>();
    std::memset(form.get(), 0, sizeof(Form));
    for (size_t i = 0; i < points.size(); ++i) {
        // No bounds check here: callers pass at most the 4096 points the arrays hold. Lens entries
        // past the count stay 0.
        form->points[i] = points[i];
        form->pointLens[i] = 1.0f;
    }
    form->pointCount = int32_t(points.size());
    form->formTag = tag;
    form->offset = offset;
    return form;
}

// The length comes from formUsedPoints rather than pointCount, because a count can be larger than
// the arrays; one test sets it to 1 << 30.
Points pointsOf(const Form& form) { return Points(form.points, form.points + formUsedPoints(form)); }

void expectPoints(const Form& form, const Points& expected, float tolerance = 1e-5f) {
    ASSERT_EQ(form.pointCount, int32_t(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(form.points[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(form.points[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Empties formSets after each test so that no form outlives it.
struct FormsTest : ::testing::Test {
    ~FormsTest() override {
        // The forms of each set go first, while the set nodes that lead to them still exist. The
        // scratch form is global too, but only its count is reset, so its tag and offset carry
        // over to the next test.
        for (FormSetNode* node = formSets.first; node != nullptr; node = node->next) formSetClear(&node->value);
        listFreeAllNodes(formSets);
        formScratch.pointCount = 0;
    }
};

const Points kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
const Points kSquareUpRight{{0, 0}, {2, 0}, {2, 2}, {0, 2}};

// ---- Records ----

TEST_F(FormsTest, IndexedGetsClampAndCacheTheCursor) {
    EXPECT_EQ(formsGetSet(0), nullptr);
    EXPECT_EQ(formSets.cursorIndex, -1);
    FormSet* sets[3] = {formsAddSet(), formsAddSet(), formsAddSet()};
    ASSERT_EQ(formSets.count, 3);
    // An index past the end gives the last set and a negative one the first; an empty list gives
    // null, as above. The cursor remembers the clamped index, not the requested one.
    EXPECT_EQ(formsGetSet(5), sets[2]);
    EXPECT_EQ(formSets.cursorIndex, 2);
    EXPECT_EQ(formsGetSet(-2), sets[0]);
    EXPECT_EQ(formSets.cursorIndex, 0);
    EXPECT_EQ(formsGetSet(1), sets[1]);
    formsAddSet();  // a change drops the cursor
    EXPECT_EQ(formSets.cursorIndex, -1);
    EXPECT_EQ(formSetGetForm(sets[0], 0), nullptr);
    EXPECT_EQ(formSetGetForm(nullptr, 0), nullptr);
}

TEST_F(FormsTest, AppendCopyTakesTheWholeBodyAndEmptiesTheSource) {
    FormSet* set = formsAddSet();
    // The spiral builder sets tag 1, and the lens and offset values below are unlike the defaults,
    // so a copy that skipped one of these parts would show.
    formBuildSpiral(formScratch, 5, 1, 2.0f);
    formScratch.pointLens[3] = 7.0f;
    formScratch.offset = {3, -4};
    formScratch.offsetExtra = 0.5f;
    const Points before = pointsOf(formScratch);
    Form* copy = formSetAppendCopy(set, formScratch);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(formScratch.pointCount, 0);
    EXPECT_EQ(copy->pointCount, 5);
    EXPECT_EQ(copy->formTag, 1);
    EXPECT_EQ(copy->offset.x, 3);
    EXPECT_EQ(copy->offset.y, -4);
    EXPECT_EQ(copy->offsetExtra, 0.5f);
    EXPECT_EQ(copy->pointLens[3], 7.0f);
    EXPECT_EQ(std::memcmp(copy->points, before.data(), before.size() * sizeof(Vec2)), 0);
    EXPECT_EQ(formSetGetForm(set, 0), copy);

    // Without a set nothing is appended, but the source is emptied all the same.
    formBuildQuad(formScratch, 1, 1);
    EXPECT_EQ(formSetAppendCopy(nullptr, formScratch), nullptr);
    EXPECT_EQ(formScratch.pointCount, 0);
}

TEST_F(FormsTest, EmptyFormsAndClearing) {
    FormSet* set = formsAddSet();
    formSetClear(set);  // an empty set stays empty
    EXPECT_EQ(set->forms.count, 0);
    EXPECT_EQ(set->forms.cursorIndex, -1);
    EXPECT_EQ(set->forms.first, nullptr);

    Form* form = formSetAddEmpty(set);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pointCount, 0);
    EXPECT_EQ(form->formTag, 0);
    EXPECT_EQ(form->offset.x, 0);
    EXPECT_EQ(form->offsetExtra, 0);
    formSetAddEmpty(set);
    formSetGetForm(set, 1);
    EXPECT_EQ(set->forms.cursorIndex, 1);
    formSetClear(set);
    EXPECT_EQ(set->forms.count, 0);
    EXPECT_EQ(set->forms.last, nullptr);
    EXPECT_EQ(set->forms.cursorIndex, -1);
}

// ---- Shapes and edits ----

struct BuildCase {
    const char* name;
    void (*build)(Form&);
    int32_t tag;
    Points expected;
};

TEST_F(FormsTest, Builders) {
    // The triangle has side 2 and its single point down at y = -1. Its height is 2 x 0.8660254, so
    // the upper edge lies at 1.7320508 - 1, about 0.732.
    const float h = 0.8660254f * 2 - 1;
    // The spiral steps its radius evenly up to the given one: with n = 4 and r = 4 the radii are
    // 1, 2, 3 and 4, a quarter turn apart. Counts of zero or below give an empty form, with the
    // tag still set.
    const BuildCase cases[] = {
        {"circle r 2 n 4", [](Form& f) { formBuildCircle(f, 2, 4); }, 0, {{2, 0}, {0, 2}, {-2, 0}, {0, -2}}},
        {"spiral n 4 t 1 r 4", [](Form& f) { formBuildSpiral(f, 4, 1, 4); }, 1, {{1, 0}, {0, 2}, {-3, 0}, {0, -4}}},
        {"quad", [](Form& f) { formBuildQuad(f, 2, 1); }, 0, {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}},
        {"triangle s 2", [](Form& f) { formBuildTriangle(f, 2); }, 0, {{0, -1}, {1, h}, {-1, h}}},
        {"circle n 0", [](Form& f) { formBuildCircle(f, 2, 0); }, 0, {}},
        {"spiral n -3", [](Form& f) { formBuildSpiral(f, -3, 4, 4); }, 1, {}},
    };
    for (const BuildCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = newForm({}, 1 - c.tag, {5, 6});
        form->offsetExtra = 2;
        c.build(*form);
        expectPoints(*form, c.expected);
        EXPECT_EQ(form->formTag, c.tag);
        EXPECT_EQ(form->offset.x, 5);  // the placement is left alone
        EXPECT_EQ(form->offsetExtra, 2);
        for (int32_t i = 0; i < form->pointCount; ++i) EXPECT_EQ(form->pointLens[i], 1.0f);
    }
}

TEST_F(FormsTest, CopyKeepsTheDestinationsTag) {
    auto source = newForm(kSquare, 1);
    auto destination = newForm({}, 0);
    formBuildCopy(*destination, *source);
    expectPoints(*destination, kSquare);
    EXPECT_EQ(destination->formTag, 0);
}

TEST_F(FormsTest, RotateScaleReverse) {
    auto form = newForm({{1, 0}, {0, 2}});
    form->pointLens[0] = 3;
    formPointsRotate(*form, 90);
    expectPoints(*form, {{0, -1}, {2, 0}});  // clockwise with y up
    EXPECT_EQ(form->pointLens[0], 3);
    formPointsScale(*form, 2, -1);
    expectPoints(*form, {{0, 1}, {4, 0}});
    EXPECT_EQ(form->pointLens[0], 3);
    formPointsReverse(*form);
    expectPoints(*form, {{4, 0}, {0, 1}});
    EXPECT_EQ(form->pointLens[0], 1);
}

TEST_F(FormsTest, DeletePointLeavesTheLensInPlace) {
    auto form = newForm({{0, 0}, {1, 0}, {2, 0}});
    form->pointLens[0] = 2;
    form->pointLens[1] = 3;
    form->pointLens[2] = 4;
    // Points move down one slot but lens values stay with their slot, so the deleted point's 2 now
    // belongs to the old second point.
    formDeletePoint(*form, 0);
    expectPoints(*form, {{1, 0}, {2, 0}});
    EXPECT_EQ(form->pointLens[0], 2);
    EXPECT_EQ(form->pointLens[1], 3);
    // Index 2 was valid before the deletion and is one past the end now. Indices outside the form
    // are ignored, and so is a request to delete the last remaining point.
    for (int32_t bad : {-1, 2, 1000}) formDeletePoint(*form, bad);
    EXPECT_EQ(form->pointCount, 2);
    auto single = newForm({{5, 5}});
    formDeletePoint(*single, 0);
    EXPECT_EQ(single->pointCount, 1);
}

TEST_F(FormsTest, ThirdsOfClosedAndOpenSquares) {
    const Points square{{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    // Each edge gives its points at one and two thirds, and the corners go. A closed square has
    // four edges and 8 points; an open one lacks the edge from (0, 3) to (0, 0), so the last two
    // points are missing.
    const Points thirds{{1, 0}, {2, 0}, {3, 1}, {3, 2}, {2, 3}, {1, 3}, {0, 2}, {0, 1}};
    for (int32_t tag : {0, 1}) {
        SCOPED_TRACE(tag);
        auto source = newForm(square, tag, {7, 7});
        auto destination = newForm({}, 1 - tag, {1, 2});
        formSubdivideThirds(*destination, *source);
        expectPoints(*destination, tag == 0 ? thirds : Points(thirds.begin(), thirds.begin() + 6));
        EXPECT_EQ(destination->formTag, tag);
        EXPECT_EQ(destination->offset.x, 1);  // its own offset, not the source's
        // In place gives the same.
        formSubdivideThirds(*source, *source);
        expectPoints(*source, pointsOf(*destination));
    }
}

TEST_F(FormsTest, LargeResultsStopAtTheCapacity) {
    auto form = newForm();
    formBuildCircle(*form, 10, 5000);
    EXPECT_EQ(form->pointCount, FORM_MAX_POINTS);
    // The circle is cut off, not respaced: the step stays a 5000th of a turn, so 4096 points cover
    // about 0.82 of it.
    EXPECT_NEAR(form->points[4095].x, 10 * std::cos(4095 * 6.2831855f / 5000), 1e-4);

    auto source = newForm();
    formBuildCircle(*source, 10, 3000);
    auto thirds = newForm();
    formSubdivideThirds(*thirds, *source);
    EXPECT_EQ(thirds->pointCount, FORM_MAX_POINTS);

    formsConcatenate(*form, *source);
    EXPECT_LE(formScratch.pointCount, FORM_MAX_POINTS);

    form->pointCount = 1 << 30;  // a count set from outside reads no further than the arrays
    formPointsRotate(*form, 10);
    formSubdivideThirds(*thirds, *form);
    EXPECT_EQ(thirds->pointCount, FORM_MAX_POINTS);
}

TEST_F(FormsTest, CleanUp) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A point goes when it lies in line with its neighbours, also where the path turns back on
    // itself: in the backtrack row (2, 0) is dropped and (1, 0) stays. Two points reduce to one,
    // and a single point is left alone.
    struct Case {
        const char* name;
        Points in, out;
    } cases[] = {
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {2, 0}, {2, 1}}},
        {"repeated", {{0, 0}, {0, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"backtrack", {{0, 0}, {2, 0}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"two points", {{0, 0}, {1, 0}}, {{1, 0}}},
        {"one point", {{3, 3}}, {{3, 3}}},
        {"all equal", {{1, 1}, {1, 1}, {1, 1}}, {{1, 1}}},
        {"triangle", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, 1}}},
        {"nan kept", {{0, 0}, {nan, 1}, {1, 1}}, {{0, 0}, {nan, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = newForm(c.in);
        formCleanUp(*form);
        ASSERT_EQ(form->pointCount, int32_t(c.out.size()));
        for (size_t i = 0; i < c.out.size(); ++i) {
            // NaN is unequal to itself, so an exact comparison would fail here. The other points
            // are compared exactly, because the clean-up takes points out without moving the rest.
            if (std::isnan(c.out[i].x)) {
                EXPECT_TRUE(std::isnan(form->points[i].x));
                continue;
            }
            EXPECT_EQ(form->points[i].x, c.out[i].x);
            EXPECT_EQ(form->points[i].y, c.out[i].y);
        }
    }
}

TEST_F(FormsTest, ConcatenationDropsOffsetsAndCleansUp) {
    // The offsets (10, 10) and (-5, 0) play no part: the raw points are joined as stored. The
    // scratch starts with a tag and an offset to show that the result resets them.
    auto a = newForm({{0, 0}, {1, 0}}, 1, {10, 10});
    auto b = newForm({{2, 0}, {2, 2}, {0, 2}}, 1, {-5, 0});
    formScratch.formTag = 1;
    formScratch.offset = {4, 4};
    formsConcatenate(*a, *b);
    expectPoints(formScratch, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});  // (1, 0) was collinear
    EXPECT_EQ(formScratch.formTag, 0);
    EXPECT_EQ(formScratch.offset.x, 0);
    EXPECT_EQ(formScratch.offset.y, 0);
    // The scratch itself as an operand.
    formsConcatenate(formScratch, *newForm({{1, 3}}));
    expectPoints(formScratch, {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 3}});
}

// ---- Booleans ----

void runBoolean(int32_t mode, const Form& a, const Form& b) {
    // The mode is a global that selects what formsBoolean does: 1 gives the union, 0 gives a
    // without b. It has to be set before the call, and the result lands in formScratch.
    formBooleanMode = mode;
    formsBoolean(a, b);
}

TEST_F(FormsTest, BooleansOfTwoSquares) {
    // The first union starts at a's first point, leaves a for b at the crossing (1, 0) and returns
    // at (0, 1). The subtraction uses the same crossings but runs the stretch of b backwards
    // through (0, 0). The areas are 7 and 3, from two squares of 4 sharing 1.
    struct Case {
        const char* name;
        int32_t mode;
        Points a, b;
        Vec2 offsetB;
        Points expected;
    } cases[] = {
        {"union", 1, kSquare, kSquareUpRight, {0, 0},
         {{-1, -1}, {1, -1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {-1, 1}}},
        {"subtraction", 0, kSquare, kSquareUpRight, {0, 0}, {{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}}},
        {"union, B placed by its offset", 1, kSquare, {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {1, 1},
         {{-1, -1}, {1, -1}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 1}, {-1, 1}}},
        {"shared edge, union stops at the gap", 1, kSquare, {{0, -1}, {2, -1}, {2, 1}, {0, 1}}, {0, 0}, {{-1, -1}}},
        {"shared edge, subtraction", 0, kSquare, {{0, -1}, {2, -1}, {2, 1}, {0, 1}}, {0, 0},
         {{-1, -1}, {0, -1}, {0, 1}, {-1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t tag : {0, 1}) {  // open operands are closed for the boolean
            auto a = newForm(c.a, tag);
            auto b = newForm(c.b, tag, c.offsetB);
            formScratch.offset = {9, 9};
            formScratch.formTag = 1;
            runBoolean(c.mode, *a, *b);
            // A single expected point marks the row where the walk stops at once; there the count
            // is checked but not the position.
            if (c.expected.size() == 1) {
                EXPECT_EQ(formScratch.pointCount, 1);
            } else {
                expectPoints(formScratch, c.expected);
            }
            EXPECT_EQ(formScratch.formTag, 0);
            EXPECT_EQ(formScratch.offset.x, 0);
            for (int32_t i = 0; i < formScratch.pointCount; ++i) EXPECT_EQ(formScratch.pointLens[i], 1.0f);
        }
    }
}

TEST_F(FormsTest, BooleansWithNothingToShow) {
    auto square = newForm(kSquare);
    auto inner = newForm({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}});
    auto empty = newForm();
    // An empty operand gives an empty result for a union too, not the other form.
    struct Case {
        const char* name;
        int32_t mode;
        const Form *a, *b;
    } cases[] = {
        {"empty first", 1, empty.get(), square.get()},
        {"empty second", 0, square.get(), empty.get()},
        {"inside subtracted", 0, inner.get(), square.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        formBuildQuad(formScratch, 1, 1);
        runBoolean(c.mode, *c.a, *c.b);
        EXPECT_EQ(formScratch.pointCount, 0);
    }
    // A union with a form wholly inside is the outer form.
    runBoolean(1, *inner, *square);
    expectPoints(formScratch, kSquare);
}

TEST_F(FormsTest, TreeSendsNearSplitterSegmentsBack) {
    // The splitter runs along +x, so its front is y < 0 (right-hand side, y up).
    const std::vector<FormBuildSegment> segments{{0, 0, 1, 0}, {2, 0.005f, 3, 0.005f}, {0, -0.5f, 1, -0.5f}};
    FormBspNode* root = formBspBuild(segments, 1.0f);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->kind, FORM_BSP_SPLIT);
    // The line's y factor is -1, so points below it score positive and count as front: the segment
    // at y = -0.5 lands there.
    EXPECT_NEAR(root->b, -1.0f, 1e-6);
    ASSERT_NE(root->back, nullptr);
    EXPECT_EQ(root->back->kind, FORM_BSP_SPLIT);  // the segment on the line within 0.01
    EXPECT_EQ(root->back->front->kind, FORM_BSP_OUTSIDE);
    ASSERT_EQ(root->front->kind, FORM_BSP_SPLIT);  // the one in front
    EXPECT_EQ(root->front->back->kind, FORM_BSP_INSIDE);
    formBspFree(root);
    EXPECT_EQ(formBspBuild({}, 1.0f), nullptr);
}

TEST_F(FormsTest, ClipOfASegmentWithOneEndOnTheSplitter) {
    FormBspNode* root = formBspBuild({{0, 0, 1, 0}}, 1.0f);
    FormClipContext context;
    // Segments are pairs of indices into points, and splitting appends points, so the two cuts
    // below get the numbers 4 and 5. With a single splitter the front leaf is outside and the back
    // leaf inside, so what lies below y = 0 ends up outside.
    context.points = {{0.5f, 0}, {0.5f, -1}, {0.2f, 0.3f}, {0.2f, -0.3f}};
    formBspClip(context, root, {{0, 1}, {2, 3}});
    // (0.5, 0)-(0.5, -1) goes whole to the front; its split leaves an empty piece behind.
    ASSERT_EQ(context.outside.size(), 2u);
    EXPECT_EQ(context.outside[0].start, 4);
    EXPECT_EQ(context.outside[0].end, 1);
    EXPECT_EQ(context.outside[1].start, 5);  // the straddling segment's front piece
    EXPECT_EQ(context.outside[1].end, 3);
    ASSERT_EQ(context.inside.size(), 2u);
    EXPECT_EQ(context.inside[0].start, 0);
    EXPECT_EQ(context.inside[0].end, 4);
    EXPECT_EQ(context.points[4].x, 0.5f);
    EXPECT_EQ(context.points[4].y, 0.0f);
    EXPECT_EQ(context.inside[1].start, 2);
    EXPECT_NEAR(context.points[5].y, 0.0f, 1e-7);
    formBspFree(root);
}

TEST_F(FormsTest, BadPointsEndWithinTheCapacity) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto circle = newForm();
    formBuildCircle(*circle, 3, 64);
    auto star = newForm();  // a contour crossing itself everywhere
    for (int32_t i = 0; i < 600; ++i) {
        // A step of about 137.5 degrees puts consecutive points on far sides of the centre, and
        // radii cycling by 7 and 5 keep the shape irregular.
        const float a = float(i) * 2.3999632f;
        star->points[i] = {(1 + i % 7) * std::cos(a), (1 + i % 5) * std::sin(a)};
    }
    star->pointCount = 600;
    auto repeated = newForm(Points(50, Vec2{1, 1}));
    auto broken = newForm({{0, 0}, {nan, 1}, {inf, 0}, {1, -inf}, {2, 2}});
    auto line = newForm({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // Pairs each operand with each, itself included, in both modes: 50 runs. Just the range of the
    // count is checked, since such input has no agreed outline to compare with.
    const Form* operands[] = {circle.get(), star.get(), repeated.get(), broken.get(), line.get()};
    for (const Form* a : operands)
        for (const Form* b : operands)
            for (int32_t mode : {0, 1}) {
                runBoolean(mode, *a, *b);
                EXPECT_LE(formScratch.pointCount, FORM_MAX_POINTS);
                EXPECT_GE(formScratch.pointCount, 0);
            }
    // Full operands: the union of two 4096-point circles stops at the capacity.
    auto big = newForm();
    formBuildCircle(*big, 100, FORM_MAX_POINTS);
    auto shifted = newForm(pointsOf(*big), 0, {1, 0});
    runBoolean(1, *big, *shifted);
    EXPECT_GT(formScratch.pointCount, 0);
    EXPECT_LE(formScratch.pointCount, FORM_MAX_POINTS);
}

// Convex polygons in general position: the shoelace areas of the results against an even-odd
// estimate from sampling.
struct Rng {
    uint32_t state;
    // A 32-bit congruential step that relies on unsigned overflow wrapping round. The upper 24
    // bits divided by 2^24 fit a float exactly, so results run from 0 up to but not including 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    }
};

Points randomConvex(Rng& rng, Vec2 centre, float radius, int n) {
    std::vector<float> angles;
    for (int i = 0; i < n; ++i) angles.push_back(rng.next() * 6.2831853f);
    // Points on one circle taken in rising angle form a convex polygon that runs
    // counter-clockwise; unsorted, its edges could cross.
    std::sort(angles.begin(), angles.end());
    Points p;
    for (float a : angles) p.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    return p;
}

bool insidePolygon(const Points& poly, Vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        // Counts the edges crossed by a ray towards +x. The strict test on both ends counts a
        // corner where the outline passes the ray once, and it skips level edges, so the division
        // by b.y - a.y is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

double shoelace(const Points& poly) {
    double s = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        // Positive for a counter-clockwise outline: kSquare adds 2 for each edge, 8 in all, and
        // gives an area of 4.
        s += double(a.x) * b.y - double(b.x) * a.y;
    }
    return s / 2;
}

// Proper crossings of the two boundaries, or -1 when any pair comes near touching.
int crossings(const Points& p, const Points& q) {
    int count = 0;
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t j = 0; j < q.size(); ++j) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()], c = q[j], d = q[(j + 1) % q.size()];
            auto side = [](Vec2 o, Vec2 u, Vec2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
            // Each value tells on which side of one edge's line an end of the other edge lies, so
            // a true crossing needs opposite signs in both pairs. A value near 0 means an end lies
            // close to that line, and then the whole pair of polygons is rejected.
            const float s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
            if (std::fabs(s1) < 1e-3f || std::fabs(s2) < 1e-3f || std::fabs(s3) < 1e-3f || std::fabs(s4) < 1e-3f)
                return -1;
            if ((s1 > 0) == (s2 > 0) || (s3 > 0) == (s4 > 0)) continue;
            // Crossing at a shallow angle: the clean-up would take the corner for a straight run.
            if (std::fabs(side({0, 0}, {b.x - a.x, b.y - a.y}, {d.x - c.x, d.y - c.y})) <
                0.35f * std::hypot(b.x - a.x, b.y - a.y) * std::hypot(d.x - c.x, d.y - c.y))
                return -1;
            ++count;
        }
    return count;
}

// No corner sharper than about 25 degrees: the clean-up removes spikes whose sides are nearly
// collinear.
bool noSpikes(const Points& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const Vec2 prev = p[(i + p.size() - 1) % p.size()], at = p[i], next = p[(i + 1) % p.size()];
        const float ax = at.x - prev.x, ay = at.y - prev.y, bx = next.x - at.x, by = next.y - at.y;
        if (ax * bx + ay * by < -0.9f * std::hypot(ax, ay) * std::hypot(bx, by)) return false;
    }
    return true;
}

TEST_F(FormsTest, RandomConvexPairsKeepTheirAreas) {
    Rng rng{2024};
    int pairs = 0;
    while (pairs < 200) {
        const Points a = randomConvex(rng, {0, 0}, 1 + rng.next(), 3 + int(rng.next() * 10));
        const float angle = rng.next() * 6.2831853f, distance = 0.5f + rng.next() * 1.5f;
        const Points b = randomConvex(rng, {distance * std::cos(angle), distance * std::sin(angle)},
                                      0.8f + rng.next(), 3 + int(rng.next() * 10));
        // One crossing pair keeps each result a single loop.
        if (!noSpikes(a) || !noSpikes(b) || crossings(a, b) != 2) continue;
        ++pairs;
        auto fa = newForm(a), fb = newForm(b);
        // Even-odd sampling over the operands' bounding box, one sample set for both results.
        Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Points* poly : {&a, &b})
            for (Vec2 p : *poly) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        const double box = double(hi.x - lo.x) * double(hi.y - lo.y);
        // With 20000 samples the standard error of a hit rate is at most about 0.35%, so the 2%
        // bound below leaves more than five of them.
        const int samples = 20000;
        int unionHits = 0, subtractionHits = 0;
        for (int s = 0; s < samples; ++s) {
            const Vec2 p{lo.x + (hi.x - lo.x) * rng.next(), lo.y + (hi.y - lo.y) * rng.next()};
            const bool inA = insidePolygon(a, p), inB = insidePolygon(b, p);
            unionHits += inA || inB;
            subtractionHits += inA && !inB;
        }
        for (int32_t mode : {1, 0}) {
            runBoolean(mode, *fa, *fb);
            const Points result = pointsOf(formScratch);
            ASSERT_GE(result.size(), 3u);
            const double estimate = box * (mode == 1 ? unionHits : subtractionHits) / samples;
            // Signed: the result runs counter-clockwise like the operands. 2% of the sampled box.
            EXPECT_NEAR(shoelace(result), estimate, 0.02 * box) << "pair " << pairs << " mode " << mode;
        }
    }
}

// ---- Picking, marker, curves ----

struct PickTest : FormsTest {
    std::unique_ptr<RenderDevice> device = std::make_unique<RenderDevice>();
    PickTest() {
        devProjectionFromFocal(*device);
        viewWidth = 1024;
        viewHeight = 768;
        inputState.mouseX = 512;  // the centre: the pick ray's point at depth 1 is (0, 0, 1)
        inputState.mouseY = 384;
        formView = FormView{};
        formSelected = nullptr;
        formSelectedSetIndex = -1;
    }
};

TEST_F(PickTest, NoSetsStillUpdateThePointer) {
    formView.panX = 1;
    formView.panY = -2;
    // A preset that shows the pointer is written even when nothing can be picked. With the default
    // zoom of 12 the centre maps to (0 + 1) x 12 - 1 = 11 and (0 - 2) x 12 + 2 = -22.
    formPointer = {99, 99};
    EXPECT_EQ(formPickClosestPoint(*device, nullptr), -1);
    EXPECT_NEAR(formPointer.x, (0 + 1) * 12.0f - 1, 1e-4);
    EXPECT_NEAR(formPointer.y, (0 - 2) * 12.0f + 2, 1e-4);
    EXPECT_EQ(formSelected, nullptr);
    EXPECT_EQ(formSelectedSetIndex, -1);
}

TEST_F(PickTest, ClosestWithOffsetsAndTiesKeepTheFirst) {
    FormSet* first = formsAddSet();
    FormSet* second = formsAddSet();
    Form* a = formSetAddEmpty(first);
    formBuildQuad(*a, 2, 2);  // corners 2.83 from the pointer at (0, 0)
    Form* b = formSetAddEmpty(second);
    formBuildQuad(*b, 1, 1);
    b->offset = {5, 5};  // placed away: its corner (-1, -1) lies at (4, 4)
    Form* c = formSetAddEmpty(second);
    formBuildQuad(*c, 2, 2);  // ties with a's corners

    // The nearest corners of a and c are equally far, about 2.83, and b's is at 5.66, so the form
    // found first wins. The return value is the index of the point within its form, here the
    // corner (-2, -2).
    EXPECT_EQ(formPickClosestPoint(*device, nullptr), 0);
    EXPECT_EQ(formSelected, a);
    EXPECT_EQ(formSelectedSetIndex, 0);
    EXPECT_EQ(formPickedPoint.x, -2);

    // Naming a form limits the search to it, so c is found in spite of the tie; the set index is
    // still reported.
    EXPECT_EQ(formPickClosestPoint(*device, c), 0);
    EXPECT_EQ(formSelected, c);
    EXPECT_EQ(formSelectedSetIndex, 1);

    formView.panX = 4;  // at the centre P = pan x (zoom - 1): (4, 4), b's corner
    formView.panY = 4;
    formView.zoom = 2;
    EXPECT_EQ(formPickClosestPoint(*device, nullptr), 0);
    EXPECT_NEAR(formPointer.x, 4, 1e-4);
    EXPECT_NEAR(formPointer.y, 4, 1e-4);
    EXPECT_EQ(formSelected, b);
    EXPECT_EQ(formPickedPoint.x, -1);  // without the offset

    // The pointer lands at x = 1000, over 990 from the nearest form against a reach of about 316.
    // A miss returns -1 and leaves the earlier selection in place.
    formView.panX = 1000;  // nothing within sqrt(100000)
    EXPECT_EQ(formPickClosestPoint(*device, nullptr), -1);
    EXPECT_EQ(formSelected, b);
}

TEST(FormMarker, BindsTextureThenFourLinesAroundTheSquare) {
    devCreateDeviceFn = recordingCreator;
    auto device = std::make_unique<RenderDevice>();
    ASSERT_EQ(devCreateOrResize(*device, 64, 64), 1);
    device->stageSlots[0] = 0;
    formDrawPointMarker(*device, {1, 2, 3}, 0.5f, 0.25f, 1);
    EXPECT_EQ(device->stageSlots[0], 1023);
    ASSERT_EQ(device->lineVertexCount3d, 8);
    const float expected[8][2] = {{0.9f, 1.9f}, {1.1f, 1.9f}, {1.1f, 1.9f}, {1.1f, 2.1f},
                                  {1.1f, 2.1f}, {0.9f, 2.1f}, {0.9f, 2.1f}, {0.9f, 1.9f}};
    const EffectBuffer& batch = device->lineBatch3d;
    ASSERT_NE(batch.vertexCursor, nullptr);
    for (int i = 0; i < 8; ++i) {
        float xyz[3];
        // The batch holds raw bytes, with the position as the first three floats of a vertex and
        // stride bytes from one vertex to the next.
        std::memcpy(xyz, batch.vertexCursor + size_t(i) * size_t(batch.stride), sizeof xyz);
        EXPECT_NEAR(xyz[0], expected[i][0], 1e-6) << i;
        EXPECT_NEAR(xyz[1], expected[i][1], 1e-6) << i;
        EXPECT_EQ(xyz[2], 3.0f);
    }
}

TEST(FormCurves, SampledCircularly) {
    const FormRevolutionCurves saved = formRevolutionCurves;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(formRevolutionScale(0.3f), 1.0f);  // as the system leaves them
    EXPECT_EQ(formRevolutionHeight(0.3f), 0.0f);
    // The result is 1 plus the sample, so constant samples of 2 give 3 wherever t falls, also for
    // NaN and far outside 0 to 1.
    for (float& s : formRevolutionCurves.scale) s = 2.0f;
    for (float t : {0.0f, 0.25f, 1.0f, -3.5f, 100.0f, nan}) EXPECT_FLOAT_EQ(formRevolutionScale(t), 3.0f) << t;

    // A ramp makes the height show where it was sampled: a = t x 63 x frequency, and the result is
    // twice the interpolated sample. Past the last sample, 63, the curve runs back into sample 0.
    // The 1e30 row compares the function with itself, so it asks just for a repeatable number that
    // is not NaN.
    for (int i = 0; i < FORM_CURVE_SAMPLES; ++i) formRevolutionCurves.height[i] = float(i);
    formRevolutionCurves.heightAmplitude = 2.0f;
    struct Case {
        float t, frequency, height;
    } cases[] = {
        {0.5f / 63, 1, 1.0f},         // a = 0.5: between samples 0 and 1
        {1.0f, 1, 126.0f},            // a = 63: the last sample
        {63.5f / 63, 1, 63.0f},       // a = 63.5: halfway from 63 back to 0
        {1.0f, 65.0f / 63, 2.0f},     // a = 65 wraps to 1
        {-1.0f / 63, 1, 126.0f},      // a = -1 wraps to 63
        {nan, 1, 0.0f},               // reads sample 0
        {1e30f, 1, formRevolutionHeight(1e30f)},
    };
    for (const Case& c : cases) {
        formRevolutionCurves.heightFrequency = c.frequency;
        EXPECT_NEAR(formRevolutionHeight(c.t), c.height, 1e-3) << c.t;
    }
    formRevolutionCurves = saved;
}

}  // namespace
