// Building and changing forms: drawing a new outline with the pointer, picking and dragging, the
// lens under the arrow keys, standard shapes (each in a new set), transforms of the current form and
// combinations of the current and the previous one. Rows that need a current (or previous) form
// change nothing without it and answer -1 (-1.0 for the float rows); point and len numbers outside
// 0 .. 4095 likewise, and a point past 4096 is refused.

#include "builtins/modelling/forms_state.h"

#include "builtins/scene/scene_access.h"
#include "device/view_matrices.h"
#include "modelling/forms/form_boolean.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/window/view_camera.h"
#include "render/drawing/draw_device.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

constexpr int32_t KEY_UP = 38, KEY_DOWN = 40;
constexpr float LEN_STEP = 0.1f, LEN_MAX = 5.0f;

// The test is against the array's capacity and not against pointCount, so the rows can also read
// and write slots beyond the points in use.
bool formsEditingValidPoint(int32_t n) { return n >= 0 && n < FORM_MAX_POINTS; }

// The device point under the pointer in form space.
Vec2 formSpace(const Vec3& p) {
    // Pointer positions are scaled about -pan: with panX 2 and zoom 4, x = 1 becomes (1 + 2) * 4 -
    // 2 = 10, while x = -2 stays where it is.
    return {(p.x + formView.panX) * formView.zoom - formView.panX, (p.y + formView.panY) * formView.zoom - formView.panY};
}

Vec2 pointerThroughPickRay() {
    Vec3 p;
    devPickRay(drawDevice(), p, float(inputState.mouseX), float(inputState.mouseY), float(viewWidth), float(viewHeight));
    return formSpace(p);
}

int32_t pick(const Form* only) { return formPickClosestPoint(drawDevice(), only); }

// A full form is left unchanged: at 4095 points the last slot is filled and the count becomes
// 4096, and the next call returns false. The count is tested for negative values too, since it is
// used as the index.
bool appendPoint(Form& f, Vec2 p) {
    if (f.pointCount < 0 || f.pointCount >= FORM_MAX_POINTS) return false;
    f.points[f.pointCount++] = p;
    return true;
}

// Tag 1 leaves the outline open, 0 closes it. All lens go back to 1, so values set while the
// outline was being drawn are lost.
void endEditing(Form& f, int32_t tag) {
    f.formTag = tag;
    formSetLensOne(f);
    formsEditor.editing = 0;
}

// The len the arrow key moves, kept within 0 .. 5.
void arrowStep(int32_t key, float step) {
    if (inputState.keys[key] != 1) return;
    // Clearing the key makes one press one step. It happens before the vertex test, so a press
    // with no vertex chosen is used up as well.
    inputState.keys[key] = 0;
    const int32_t v = formsEditor.shaperVertex;
    if (formSelected == nullptr || !formsEditingValidPoint(v)) return;
    float& len = formSelected->pointLens[v];
    // A len of 4.95 goes up to 5 and not 5.05. A len that is not a number becomes 0, because fmax
    // and fmin return their other argument.
    len = std::fmin(LEN_MAX, std::fmax(0.0f, len + step));
}

// A click chooses the vertex and is used up; the arrows then act on that vertex in the same call.
// pickedVertex gets the same number so that the drawing marks the point being changed.
void shaperStep() {
    FormsEditorState& e = formsEditor;
    if (inputState.leftButton) {
        const int32_t r = pick(formSelected);
        e.shaperVertex = r;
        e.pickedVertex = r;
        inputState.leftButton = 0;
    }
    arrowStep(KEY_UP, LEN_STEP);
    arrowStep(KEY_DOWN, -LEN_STEP);
}

// One step of the pointer mode, driven by editing and dragging. While editing is 1, a press adds a
// point or closes the outline. Otherwise the first call with the button down picks and starts a
// drag, later calls move the form, and a call with the button up ends the drag.
void pointStep() {
    FormsEditorState& e = formsEditor;
    // Leaving no shaper vertex here means the arrow keys change nothing after a return to shaper
    // mode until a point is clicked again.
    e.shaperVertex = -1;
    if (!inputState.leftButton) {
        if (e.dragging == 1) e.dragging = 0;
        return;
    }
    bool closed = false;
    if (e.dragging == 0 && e.editing == 1) {
        // The eye is the negative of the translation viewSetUp puts in the view matrix, so it
        // matches the view the forms are drawn with. It is set before the pick ray is asked for.
        viewCamera.eye = {-formView.panX, -formView.panY, -formView.zoom};
        const Vec2 q = pointerThroughPickRay();
        Form* f = formSelected;
        // The closing distance grows with the zoom: at zoom 5 a click within 0.05 form units of
        // the first point, on both axes, closes the outline.
        const float near = 0.01f * formView.zoom;
        // Three points must exist before a click can close the outline; with fewer, a click near
        // the first point just adds another.
        if (f != nullptr && f->pointCount > 2 && std::fabs(f->points[0].x - q.x) < near &&
            std::fabs(f->points[0].y - q.y) < near) {
            endEditing(*f, 0);  // closed; the button stays down for the drag step
            // This keeps the drag from starting in the same call. If the button is still down at
            // the next call, editing is 0 by then and the drag starts there.
            closed = true;
        } else {
            // A full form refuses the point but the click is still used up. Without clearing the
            // button, holding it would add a point on every call.
            if (f != nullptr) appendPoint(*f, q);
            inputState.leftButton = 0;
            return;
        }
    }
    if (!closed && e.dragging == 0 && e.editing == 0) {
        // Taken before the pick, so that previousForm is the form that was current up to this
        // press.
        e.previousForm = formSelected;
        e.pickedVertex = pick(nullptr);
        e.dragging = 1;
    }
    if (e.dragging == 1 && e.editing == 0) {
        // The pick is repeated on every call of the drag, and the offset then places the picked
        // point under the pointer: with formPointer (5, 3) and formPickedPoint (1, 1) the offset
        // is (4, 2), so a point stored at (1, 1) is drawn at (5, 3).
        e.pickedVertex = pick(formSelected);
        if (formSelected != nullptr)
            formSelected->offset = {formPointer.x - formPickedPoint.x, formPointer.y - formPickedPoint.y};
    }
}

// A shape built in the zeroed scratch form, copied into a new set; the current form stays.
template <class Build>
int32_t newShape(Build build) {
    // The scratch form is shared by all the shape rows. Only the count, tag and offsets are reset;
    // points and lens keep what the last use left, so a build function has to write every entry it
    // counts.
    Form& s = formScratch;
    s.pointCount = 0;
    s.formTag = 0;
    s.offset = {0.0f, 0.0f};
    s.offsetExtra = 0.0f;
    build(s);
    FormSet* set = formsAddSet();
    return formSetAppendCopy(set, s) != nullptr ? 0 : -1;
}

// The result in formScratch, copied into a new set; nothing unless both forms are set and differ.
template <class Combine>
int32_t combine(Combine c) {
    const Form* a = formSelected;
    const Form* b = formsEditor.previousForm;
    // Missing or equal operands answer 0 here and not -1, so a script cannot tell from the result
    // that nothing was combined.
    if (a == nullptr || b == nullptr || a == b) return 0;
    // The current form is always the first operand and the previous one the second, an order that
    // counts when subtracting.
    c(*a, *b);
    return formSetAppendCopy(formsAddSet(), formScratch) != nullptr ? 0 : -1;
}

// The new form is made before the editor is touched, so a failure leaves the current and previous
// forms as they were. The outline starts open, with every len at 1, and takes its points from
// formShaperEdit or formsEditAdd.
int32_t YUB_MSABI startEdit(Args, int32_t*, const char*) {
    Form* f = formSetAddEmpty(formsAddSet());
    if (f == nullptr) return -1;
    formsEditor.previousForm = formSelected;
    f->formTag = 1;
    formSetLensOne(*f);
    formSelected = f;
    formsEditor.editing = 1;
    return 0;
}

// The point goes to the current form whether or not an outline is being drawn, and its coordinates
// are stored unchanged, without the view's pan or zoom.
int32_t YUB_MSABI editAdd(Args a, int32_t*, const char*) {
    if (formSelected == nullptr) return -1;
    return appendPoint(*formSelected, {a[0].floatValue, a[1].floatValue}) ? 0 : -1;
}

template <int32_t Tag>
int32_t YUB_MSABI endEdit(Args, int32_t*, const char*) {
    // Outside editing the row succeeds without touching the current form, so a second call does
    // not reset its lens or tag.
    if (!formsEditor.editing) return 0;
    if (formSelected == nullptr) return -1;
    endEditing(*formSelected, Tag);
    return 0;
}

// Each call handles the input state once, so dragging and drawing need the script to call this
// repeatedly.
int32_t YUB_MSABI shaperEdit(Args, int32_t*, const char*) {
    if (formsEditor.shaperMode != 0)
        shaperStep();
    else
        pointStep();
    return 0;
}

// Any nonzero value sends formShaperEdit to the len editing of shaperStep, and 0 sends it to the
// point and drag handling of pointStep.
int32_t YUB_MSABI toggleNormals(Args a, int32_t*, const char*) {
    formsEditor.shaperMode = a[0].intValue;
    return 0;
}

// The form stays in its set and stays current. Only the count, tag and offset change; the stored
// points and lens remain in their slots beyond the new count.
int32_t YUB_MSABI clear(Args, int32_t*, const char*) {
    Form* f = formSelected;
    if (f == nullptr) return -1;
    f->pointCount = 0;
    f->formTag = 1;
    f->offset = {0.0f, 0.0f};
    return 0;
}

int32_t YUB_MSABI select(Args a, int32_t*, const char*) {
    FormSet* set = formsGetSet(a[0].intValue);
    if (set == nullptr) return -1;
    // The old selection moves to previousForm even when the form asked for was already current.
    // Both then name the same form, and the combining rows do nothing.
    formsEditor.previousForm = formSelected;
    formSelected = formSetGetForm(set, a[1].intValue);
    return 0;
}

// This runs a new pick on the current form and leaves pickedVertex alone, while formGetVertex
// returns the number stored by the last editing step.
int32_t YUB_MSABI getCloser(Args, int32_t*, const char*) { return pick(formSelected); }
int32_t YUB_MSABI getVertex(Args, int32_t*, const char*) { return formsEditor.pickedVertex; }
int32_t YUB_MSABI selectedNum(Args, int32_t*, const char*) { return formSelectedSetIndex; }

// The pointer is unprojected directly here, where drawing an outline goes through the pick ray;
// both then pass through formSpace, and z is written as 0.
int32_t YUB_MSABI getPointed(Args a, int32_t*, const char*) {
    Vec3 p;
    devUnprojectPoint(drawDevice(), p, float(inputState.mouseX), float(inputState.mouseY));
    const Vec2 q = formSpace(p);
    return setArgVec3(a[0], {q.x, q.y, 0.0f}) ? 0 : -1;
}

int32_t YUB_MSABI getCoo(Args a, int32_t*, const char*) {
    const Form* f = formSelected;
    if (f == nullptr) return -1;
    return setArgVec3(a[0], {f->offset.x, f->offset.y, 0.0f}) ? 0 : -1;
}

// The rows that read or write point n of the current (Old false) or previous form.
template <bool Old>
Form* operand() {
    return Old ? formsEditor.previousForm : formSelected;
}

template <bool Old>
float YUB_MSABI getLen(Args a, int32_t*, const char*) {
    const Form* f = operand<Old>();
    const int32_t n = a[0].intValue;
    // The failure value is a plain -1.0, and formSelectedSetLen stores any float, so a len of -1
    // set by a script looks the same as a failure.
    return f != nullptr && formsEditingValidPoint(n) ? f->pointLens[n] : -1.0f;
}

// The three arguments in the declaration text are not read; the stored count is returned as it is.
template <bool Old>
int32_t YUB_MSABI pointCount(Args, int32_t*, const char*) {
    const Form* f = operand<Old>();
    return f != nullptr ? f->pointCount : -1;
}

template <bool Old>
int32_t YUB_MSABI formsEditingGetPoint(Args a, int32_t*, const char*) {
    const Form* f = operand<Old>();
    const int32_t n = a[0].intValue;
    if (f == nullptr || !formsEditingValidPoint(n)) return -1;
    return setArgVec3(a[1], {f->points[n].x, f->points[n].y, 0.0f}) ? 0 : -1;
}

int32_t YUB_MSABI setLen(Args a, int32_t*, const char*) {
    Form* f = formSelected;
    const int32_t n = a[0].intValue;
    if (f == nullptr || !formsEditingValidPoint(n)) return -1;
    // Unlike the arrow keys, this does not clamp: a len of 9 stays 9 until an arrow step brings it
    // back to 5.
    f->pointLens[n] = a[1].floatValue;
    return 0;
}

int32_t YUB_MSABI formsEditingSetPoint(Args a, int32_t*, const char*) {
    Form* f = formSelected;
    const int32_t n = a[0].intValue;
    if (f == nullptr || !formsEditingValidPoint(n)) return -1;
    f->points[n] = {a[1].floatValue, a[2].floatValue};
    return 0;
}

int32_t YUB_MSABI translateVertex(Args a, int32_t*, const char*) {
    Form* f = formSelected;
    const int32_t n = a[0].intValue;
    if (f == nullptr || !formsEditingValidPoint(n)) return -1;
    f->points[n].x += a[1].floatValue;
    f->points[n].y += a[2].floatValue;
    return 0;
}

int32_t YUB_MSABI rotate(Args a, int32_t*, const char*) {
    if (formSelected == nullptr) return -1;
    formPointsRotate(*formSelected, a[0].floatValue);
    return 0;
}

int32_t YUB_MSABI scale(Args a, int32_t*, const char*) {
    if (formSelected == nullptr) return -1;
    formPointsScale(*formSelected, a[0].floatValue, a[1].floatValue);
    return 0;
}

int32_t YUB_MSABI invert(Args, int32_t*, const char*) {
    if (formSelected == nullptr) return -1;
    formPointsReverse(*formSelected);
    return 0;
}

int32_t YUB_MSABI toggleTag(Args, int32_t*, const char*) {
    if (formSelected == nullptr) return -1;
    // Only the lowest bit counts: 0 becomes 1 and 1 becomes 0, while any other even tag gives 1
    // and any other odd tag 0.
    formSelected->formTag = (~formSelected->formTag) & 1;
    return 0;
}

// The shape rows take their sizes from the editor's values and not from arguments, so a script
// sets rayon, def and misc first. After a reset they are 4, 16 and 4.
int32_t YUB_MSABI createCircle(Args, int32_t*, const char*) {
    return newShape([](Form& s) { formBuildCircle(s, formsEditor.rayon, formsEditor.def); });
}
int32_t YUB_MSABI createQuad(Args, int32_t*, const char*) {
    return newShape([](Form& s) { formBuildQuad(s, formsEditor.rayon, formsEditor.rayon); });
}
int32_t YUB_MSABI createTriangle(Args, int32_t*, const char*) {
    return newShape([](Form& s) { formBuildTriangle(s, formsEditor.rayon); });
}
int32_t YUB_MSABI createSpiral(Args, int32_t*, const char*) {
    return newShape([](Form& s) { formBuildSpiral(s, formsEditor.def, formsEditor.misc, formsEditor.rayon); });
}
int32_t YUB_MSABI createCopy(Args, int32_t*, const char*) {
    const Form* f = formSelected;
    if (f == nullptr) return -1;
    return newShape([f](Form& s) {
        formBuildCopy(s, *f);
        // The copy does not keep the source's lens: they are all set to 1 after the points have
        // been taken over.
        formSetLensOne(s);
    });
}
int32_t YUB_MSABI subdivide(Args, int32_t*, const char*) {
    const Form* f = formSelected;
    if (f == nullptr) return -1;
    return newShape([f](Form& s) { formSubdivideThirds(s, *f); });
}

int32_t YUB_MSABI add(Args, int32_t*, const char*) { return combine(formsConcatenate); }
template <int32_t Mode>
int32_t YUB_MSABI boolean(Args, int32_t*, const char*) {
    return combine([](const Form& a, const Form& b) {
        // The mode is a global, so it is set just before the call that depends on it. When combine
        // refuses the operands, this function does not run and the mode stays as it was.
        formBooleanMode = Mode;
        formsBoolean(a, b);
    });
}

// Handlers read their arguments by position and by type, so a change to the parameters in a text
// needs the same change to the a[] indices and to the intValue or floatValue read there.
const BuiltinIntRow formsEditingIntRows[] = {
    {"int formStartEdit()", startEdit},
    {"int formsEditAdd(float x,float y)", editAdd},
    {"int formEndEdit()", endEdit<1>},
    {"int formEndEditClose()", endEdit<0>},
    {"int formShaperEdit()", shaperEdit},
    {"int formToggleEditNormals(int onoff)", toggleNormals},
    {"int formClear()", clear},
    {"int formSelect(int nf,int cf)", select},
    {"int formGetCloser()", getCloser},
    {"int formGetVertex()", getVertex},
    {"int formSelectedNum()", selectedNum},
    {"int formGetPointed(vector v)", getPointed},
    {"int formGetCoo(vector v)", getCoo},
    {"int formSelectedNB(int n,float x,float y)", pointCount<false>},
    {"int formSelectedGetPoint(int n,vector v)", formsEditingGetPoint<false>},
    {"int formSelectedSetLen(int n,float len)", setLen},
    {"int formSelectedSetPoint(int n,float x,float y)", formsEditingSetPoint},
    {"int formOldNB(int n,float x,float y)", pointCount<true>},
    {"int formOldGetPoint(int n,vector v)", formsEditingGetPoint<true>},
    {"int formRotate(float ang)", rotate},
    {"int formScale(float sx,float sy)", scale},
    {"int formInvert()", invert},
    {"int formTag()", toggleTag},
    {"int formTranslateVertex(int n,float x,float y)", translateVertex},
    {"int formCreateCircle()", createCircle},
    {"int formCreateQuad()", createQuad},
    {"int formCreateTri()", createTriangle},
    {"int formCreateSpiral()", createSpiral},
    {"int formCreateCopy()", createCopy},
    {"int formSubdivise()", subdivide},
    {"int formsAdd()", add},
    {"int formsMerge()", boolean<1>},
    {"int formsSubtract()", boolean<0>},
};

// Handlers returning float have another function type, hence a table of their own.
const BuiltinFloatRow floatRows[] = {
    {"float formSelectedGetLen(int n)", getLen<false>},
    {"float formOldGetLen(int n)", getLen<true>},
};

}  // namespace

BuiltinRowList formsEditingRows() {
    return {formsEditingIntRows, int32_t(std::size(formsEditingIntRows)), floatRows, int32_t(std::size(floatRows))};
}
