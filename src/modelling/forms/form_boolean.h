#pragma once

// Union and subtraction of two forms' closed contours through 2D BSP trees: each operand's contour
// is cut by the other's tree, the pieces that belong to the result are kept, their end points are
// welded and one contour is walked from piece to piece into formScratch.

#include <cstdint>
#include <vector>
#include "foundation/maths/vec.h"

struct Form;

inline constexpr int32_t FORM_BOOLEAN_POINTS = 10000;  // each working point array, split points included
inline constexpr uint8_t FORM_BSP_SPLIT = 1, FORM_BSP_INSIDE = 2, FORM_BSP_OUTSIDE = 3;

struct FormBspNode {
    uint8_t kind;         // FORM_BSP_SPLIT, _INSIDE or _OUTSIDE
    float a, b, c;        // signed distance a x + b y + c
    FormBspNode* front;   // children of split nodes only
    FormBspNode* back;
};

struct FormBuildSegment {
    float x1, y1, x2, y2;
};

// Indexes into a point array.
struct FormSegment {
    int32_t start, end;
};

// What a clipping collects: the operand's points (split points are appended up to the capacity) and
// the pieces that reach inside and outside leaves, front subtrees before back ones.
struct FormClipContext {
    std::vector<Vec2> points;
    std::vector<FormSegment> inside, outside;
};

// 1 union, anything else subtraction; the caller sets it before formsBoolean.
extern int32_t formBooleanMode;

// Result in formScratch: closed, offset (0, 0), offsetExtra 0, lens 1.0; empty when an operand has no
// points or nothing is retained.
void formsBoolean(const Form& a, const Form& b);

// The tree of the form's closed contour (points plus offset, formTag ignored) with sign +1.
FormBspNode* formBspFromForm(const Form& form);
// Null for an empty list; s = -1 turns the tree inside out.
FormBspNode* formBspBuild(const std::vector<FormBuildSegment>& segments, float sign);
void formBspClip(FormClipContext& context, const FormBspNode* node, const std::vector<FormSegment>& segments);
void formBspFree(FormBspNode* node);

// The two clipping passes of formsBoolean (B against A's tree, then A against B's tree); each adds
// to its operand's retained pieces and point array.
void formBooleanClipSecond(const Form& a, const Form& b);
void formBooleanClipFirst(const Form& a, const Form& b);
