#pragma once

// 2D forms of the forms editor: closed contours or open polylines in a plane, grouped in sets. A
// form lives in a node of its set's list (the node's next and prev are the form's links) and a set
// in a node of `formSets`; sets and forms are addressed by their 0-based position.

#include <cstdint>
#include "foundation/lists/linked_list.h"
#include "foundation/maths/vec.h"

inline constexpr int32_t FORM_MAX_POINTS = 4096;

// The body (every field) is copied as one block.
struct Form {
    Vec2 points[FORM_MAX_POINTS];      // in the form's own frame
    int32_t pointCount;                // used points, 0..FORM_MAX_POINTS
    int32_t formTag;                   // 1 open polyline, 0 closed contour
    Vec2 offset;                       // placement in the editor plane, added by booleans, picking, drawing
    float offsetExtra;                 // kept and saved with the form, read by nothing else
    float pointLens[FORM_MAX_POINTS];  // per-point length factor of the revolution, 1.0 by default
};

struct FormSet {
    LinkedList<Form> forms;
};

using FormNode = ListNode<Form>;
using FormSetNode = ListNode<FormSet>;

extern LinkedList<FormSet> formSets;
// Result of concatenation and booleans; `formSetAppendCopy` empties it again.
extern Form formScratch;

// The number of points an operation may read: pointCount clamped to 0..FORM_MAX_POINTS, so a count
// set from outside never reads past the arrays.
inline int32_t formUsedPoints(const Form& form) {
    return form.pointCount < 0 ? 0 : form.pointCount > FORM_MAX_POINTS ? FORM_MAX_POINTS : form.pointCount;
}

// Appends an empty set to `formSets`; null, changing nothing, when memory runs out.
FormSet* formsAddSet();
// Indexed gets through the lists' cached cursor: null on an empty list, the first node below 0 and
// the last past the end.
FormSet* formsGetSet(int32_t index);
Form* formSetGetForm(FormSet* set, int32_t index);
// Appends a copy of the source's whole body and sets the source's count to 0, also when the append
// fails (memory exhausted: null, the set as it was).
Form* formSetAppendCopy(FormSet* set, Form& source);
// Appends a form with no points, tag 0, offset (0, 0) and offsetExtra 0; null when memory runs out.
Form* formSetAddEmpty(FormSet* set);
// Frees every form of the set and empties it (cursor dropped).
void formSetClear(FormSet* set);
void formResetPoints(Form& form);
int32_t formPointCount(const Form& form);
float* formPointLens(Form& form);
