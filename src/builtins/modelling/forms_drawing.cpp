// The forms as 3D lines of the device's line batch, seen through the editor's view: the grid, one
// form, or every form of a set, with point markers, the current form thickened by black shifted
// copies and the per-point len strokes along each edge's right-hand normal.

#include "builtins/modelling/forms_state.h"

#include "device/draw/line_batches.h"
#include "device/state_switcher.h"
#include "device/textures/texture_slots.h"
#include "device/view_matrices.h"
#include "modelling/forms/form_picking.h"
#include "modelling/forms/form_records.h"
#include "render/drawing/draw_device.h"
#include "script/script_records.h"

#include <cmath>
#include <iterator>

namespace {

using Args = ScriptVariable*;

struct Colour {
    float r, g, b;
};

constexpr Colour CURRENT_EDGE{1, 1, 1}, PREVIOUS_EDGE{1, 0, 1}, OTHER_EDGE{0, 1, 1};
constexpr Colour PICKED_MARKER{1, 0, 0}, CURRENT_MARKER{0, 0, 1}, OTHER_MARKER{0, 0, 0};
constexpr Colour BLACK{0, 0, 0}, LEN_STROKE{0, 0.5f, 0}, GRID{0.2f, 0.2f, 0.2f};
constexpr int32_t WHITE_TEXTURE = 1023;

void line(RenderDevice& d, const Vec3& a, const Vec3& b, Colour c) { devLine3d(d, &a, &b, c.r, c.g, c.b); }

// Each drawing handler calls this before its first line. The forms view becomes a translation by
// pan and zoom, and the world matrix goes back to identity, which the grid relies on because
// drawForm leaves the world matrix at its own form's offset.
void viewSetUp(RenderDevice& d) {
    devSetState(d, 4, 1);
    devSetState(d, 4, 5);
    Mat4 m;
    mat4Identity(m);
    mat4AddTranslation(m, formView.panX, formView.panY, formView.zoom);
    devSetView(d, m);
    devSetWorldIdentity(d);
    devSetState(d, 1, 0);
    devBindStage0(d, WHITE_TEXTURE);
}

// The point goes out without the form's offset, because drawForm has already put that offset in
// the world matrix; adding it here would shift the marker twice.
void marker(RenderDevice& d, const Form& f, int32_t i) {
    const Form* current = formSelected;
    // pickedVertex is a bare index with no form attached, so the form is compared first; otherwise
    // the same point number would turn red in every form.
    const Colour c = &f != current ? OTHER_MARKER : i == formsEditor.pickedVertex ? PICKED_MARKER : CURRENT_MARKER;
    formDrawPointMarker(d, {f.points[i].x, f.points[i].y, 0.0f}, c.r, c.g, c.b);
}

void drawForm(RenderDevice& d, const Form& f) {
    const FormsEditorState& e = formsEditor;
    const int32_t n = formUsedPoints(f);
    // Only tag 1 counts as open here; every other tag draws the closing edge.
    const bool open = f.formTag == 1;
    if (n == 0) return;  // an open form without points has no last point to mark
    Mat4 world;
    mat4Identity(world);
    mat4AddTranslation(world, f.offset.x, f.offset.y, 0.0f);
    devSetWorld(d, world);
    const bool current = &f == formSelected;
    const Colour edge = current ? CURRENT_EDGE : &f == e.previousForm ? PREVIOUS_EDGE : OTHER_EDGE;
    // With 4 points an open form has 3 edges and a closed one 4, the last running from point 3
    // back to point 0 through the modulo below.
    const int32_t edges = open ? n - 1 : n;
    for (int32_t i = 0; i < edges; ++i) {
        const Vec2 pa = f.points[i], pb = f.points[(i + 1) % n];
        const Vec3 a{pa.x, pa.y, 0.0f}, b{pb.x, pb.y, 0.0f};
        if (e.drawPoints) marker(d, f, i);
        if (current && e.drawCrosses) {
            for (float s : {0.02f, 0.01f}) {
                // The shift is divided by the zoom: at zoom 2 the copies lie 0.01 and 0.005 form
                // units off the edge.
                const float k = s / formView.zoom;
                for (Vec3 shift : {Vec3{k, 0, 0}, Vec3{0, k, 0}, Vec3{-k, 0, 0}, Vec3{0, -k, 0}})
                    line(d, {a.x + shift.x, a.y + shift.y, 0.0f}, {b.x + shift.x, b.y + shift.y, 0.0f}, BLACK);
            }
            line(d, a, b, BLACK);
        }
        // The coloured edge follows its black copies, so it comes after them in the batch.
        line(d, a, b, edge);
        if (e.drawNormals) {
            // An edge (dx, dy) turns into (dy, -dx). From (0, 0) to (2, 0) that gives (0, -2),
            // then (0, -1) at unit length, so a len of 1 draws from the midpoint (1, 0) to (1,
            // -1). Two equal points keep a zero normal, without a division by zero.
            Vec3 normal{b.y - a.y, a.x - b.x, 0.0f};
            const float l = std::sqrt(normal.x * normal.x + normal.y * normal.y);
            if (l > 0.0f) normal = {normal.x / l, normal.y / l, 0.0f};
            const float len = f.pointLens[i];
            const Vec3 m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.0f};
            line(d, m, {m.x + len * normal.x, m.y + len * normal.y, 0.0f}, LEN_STROKE);
        }
    }
    // The loop marks the start of each edge, which misses the last point of an open form. With a
    // single point there are no edges and this is its only marker.
    if (open && e.drawPoints) marker(d, f, n - 1);
}

int32_t YUB_MSABI drawGrid(Args, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    viewSetUp(d);
    for (int32_t i = 0; i <= 64; ++i) {
        // The offsets run from -48 at i = 0 to 48 at i = 64 in steps of 1.5, so the outer lines
        // frame the grid.
        const float o = float(i - 32) * 1.5f;
        line(d, {o, -48, 0}, {o, 48, 0}, GRID);
        line(d, {-48, o, 0}, {48, o, 0}, GRID);
    }
    return 0;
}

int32_t YUB_MSABI drawOne(Args a, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    viewSetUp(d);
    const Form* f = formAt(a[0].intValue, a[1].intValue);
    if (f != nullptr) drawForm(d, *f);
    return 0;
}

int32_t YUB_MSABI drawSet(Args a, int32_t*, const char*) {
    RenderDevice& d = drawDevice();
    viewSetUp(d);
    FormSet* set = formsGetSet(a[0].intValue);
    if (set == nullptr) return 0;
    // Every form sets its own world matrix from identity, so offsets do not add up along the list.
    for (FormNode* node = set->forms.first; node != nullptr; node = node->next) drawForm(d, node->value);
    return 0;
}

// One handler serves all three switches through the member pointer; the value is stored as given
// and any nonzero value turns the switch on.
template <int32_t FormsEditorState::*Switch>
int32_t YUB_MSABI setSwitch(Args a, int32_t*, const char*) {
    formsEditor.*Switch = a[0].intValue;
    return 0;
}

const BuiltinIntRow formsDrawingIntRows[] = {
    {"int formDrawGrid()", drawGrid},
    {"int formDraw(int n,int sub)", drawOne},
    {"int formsDraw(int n)", drawSet},
    {"int formsDrawPoints(int onoff)", setSwitch<&FormsEditorState::drawPoints>},
    {"int formsDrawNormals(int onoff)", setSwitch<&FormsEditorState::drawNormals>},
    {"int formsDrawCrosses(int onoff)", setSwitch<&FormsEditorState::drawCrosses>},
};

}  // namespace

BuiltinRowList formsDrawingRows() { return {formsDrawingIntRows, int32_t(std::size(formsDrawingIntRows)), nullptr, 0}; }
