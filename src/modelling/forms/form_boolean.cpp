#include "modelling/forms/form_boolean.h"

#include <algorithm>
#include <cmath>
#include "mesh/tolerances.h"
#include "modelling/forms/form_records.h"
#include "modelling/forms/form_shapes.h"

int32_t formBooleanMode = 0;

namespace {

// The working arrays and piece lists, made on first use and kept for the program's life.
struct BooleanWork {
    std::vector<Vec2> resultPoints, firstPoints, secondPoints;
    std::vector<FormSegment> firstKept, secondKept, walk;
};

BooleanWork& booleanWork() {
    static BooleanWork work = [] {
        BooleanWork w;
        w.resultPoints.reserve(FORM_BOOLEAN_POINTS);
        w.firstPoints.reserve(FORM_BOOLEAN_POINTS);
        w.secondPoints.reserve(FORM_BOOLEAN_POINTS);
        return w;
    }();
    return work;
}

FormBspNode* newLeaf(uint8_t kind) { return new FormBspNode{kind, 0.0f, 0.0f, 0.0f, nullptr, nullptr}; }

// The form's points plus its offset and its closed contour over them.
void contourOf(const Form& form, std::vector<Vec2>& points, std::vector<FormSegment>& segments) {
    const int32_t n = formUsedPoints(form);
    points.clear();
    segments.clear();
    for (int32_t i = 0; i < n; ++i) points.push_back({form.points[i].x + form.offset.x, form.points[i].y + form.offset.y});
    for (int32_t i = 0; i < n; ++i) segments.push_back({i, (i + 1) % n});
}

// Clips one operand's contour through the other's tree; the pieces kept are appended to kept.
void clipOperand(const Form& clipped, const Form& other, bool keepInsideReversed, std::vector<FormSegment>& kept,
                 std::vector<Vec2>& pointsOut) {
    FormClipContext context;
    context.points.reserve(FORM_BOOLEAN_POINTS);
    std::vector<FormSegment> segments;
    contourOf(clipped, context.points, segments);
    FormBspNode* tree = formBspFromForm(other);
    formBspClip(context, tree, segments);
    if (keepInsideReversed) {
        for (const FormSegment& s : context.inside) kept.push_back({s.end, s.start});
    } else {
        kept.insert(kept.end(), context.outside.begin(), context.outside.end());
    }
    pointsOut = context.points;
    formBspFree(tree);
}

void emptyScratch() {
    formScratch.pointCount = 0;
    formScratch.formTag = 0;
    vec2Set(formScratch.offset, 0.0f, 0.0f);
    formScratch.offsetExtra = 0.0f;
}

// For each of B's points: the highest-indexed A point closer than the tolerance, or a new result
// point (-1 once the result array is full). A's finite points are searched in x order.
std::vector<int32_t> weldSecondOntoFirst(BooleanWork& work) {
    const float tol = tolFine();
    const std::vector<Vec2>& first = work.firstPoints;
    std::vector<int32_t> order;
    for (int32_t i = 0; i < int32_t(first.size()); ++i)
        if (std::isfinite(first[size_t(i)].x) && std::isfinite(first[size_t(i)].y)) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](int32_t l, int32_t r) {
        return first[size_t(l)].x < first[size_t(r)].x || (first[size_t(l)].x == first[size_t(r)].x && l < r);
    });
    std::vector<int32_t> map(work.secondPoints.size(), -1);
    for (size_t j = 0; j < work.secondPoints.size(); ++j) {
        const Vec2 p = work.secondPoints[j];
        int32_t best = -1;
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            auto it = std::lower_bound(order.begin(), order.end(), p.x - tol,
                                       [&](int32_t i, float x) { return first[size_t(i)].x < x; });
            for (; it != order.end() && first[size_t(*it)].x <= p.x + tol; ++it) {
                const Vec2 q = first[size_t(*it)];
                const float dx = q.x - p.x, dy = q.y - p.y;
                if (std::sqrt(dx * dx + dy * dy) < tol && *it > best) best = *it;
            }
        }
        if (best < 0 && work.resultPoints.size() < size_t(FORM_BOOLEAN_POINTS)) {
            best = int32_t(work.resultPoints.size());
            work.resultPoints.push_back(p);
        }
        map[j] = best;
    }
    return map;
}

// From the first piece's start, each step takes the first piece in list order that starts at the
// current point, until the start comes back, no piece continues or every piece has given one step.
void walkIntoScratch(const BooleanWork& work) {
    const std::vector<FormSegment>& pieces = work.walk;
    std::vector<int32_t> firstFrom(work.resultPoints.size(), -1);
    for (int32_t k = int32_t(pieces.size()) - 1; k >= 0; --k) firstFrom[size_t(pieces[size_t(k)].start)] = k;
    const int32_t s = pieces[0].start;
    int32_t n = 0;
    formScratch.points[n++] = work.resultPoints[size_t(s)];
    int32_t current = s;
    for (size_t step = 0; step < pieces.size() && n < FORM_MAX_POINTS; ++step) {
        const int32_t k = firstFrom[size_t(current)];
        if (k < 0) break;
        const int32_t next = pieces[size_t(k)].end;
        if (next == s) break;
        formScratch.points[n++] = work.resultPoints[size_t(next)];
        current = next;
    }
    formScratch.pointCount = n;
}

}  // namespace

FormBspNode* formBspBuild(const std::vector<FormBuildSegment>& segments, float sign) {
    if (segments.empty()) return nullptr;
    const float e = tolCoarse();
    // Work items instead of recursion: a convex contour makes a chain as deep as its segment count.
    struct Item {
        std::vector<FormBuildSegment> list;
        FormBspNode** slot;
    };
    FormBspNode* root = nullptr;
    std::vector<Item> stack;
    stack.push_back({segments, &root});
    // Splits beyond this many are not made (the straddling segment is left out), which bounds a
    // tree of crossing contours.
    int32_t splitsLeft = FORM_BOOLEAN_POINTS;
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        const FormBuildSegment& sp = item.list[0];
        Vec2 n{(sp.y2 - sp.y1) * sign, (sp.x1 - sp.x2) * sign};
        vec2Normalize(n);
        FormBspNode* node = new FormBspNode{FORM_BSP_SPLIT, n.x, n.y, -(n.x * sp.x1 + n.y * sp.y1), nullptr, nullptr};
        *item.slot = node;
        // The back list is compacted into the item's own list (each segment leaves at most one piece
        // behind, after the splitter's slot), so a chain of back sides allocates nothing new.
        std::vector<FormBuildSegment> front;
        std::vector<FormBuildSegment>& back = item.list;
        size_t kept = 0;
        for (size_t i = 1; i < item.list.size(); ++i) {
            const FormBuildSegment g = item.list[i];
            const float d1 = node->a * g.x1 + node->b * g.y1 + node->c;
            const float d2 = node->a * g.x2 + node->b * g.y2 + node->c;
            int32_t k = (d1 > e) + (d2 > e);
            if (k == 0) {
                back[kept++] = g;
                continue;
            }
            k += (d1 < e && std::fabs(d1) < e) + (d2 < e && std::fabs(d2) < e);
            if (k >= 2) {
                front.push_back(g);
                continue;
            }
            if (splitsLeft <= 0) continue;
            --splitsLeft;
            const float t = d1 / (d1 - d2);
            const float mx = g.x1 + t * (g.x2 - g.x1), my = g.y1 + t * (g.y2 - g.y1);
            const FormBuildSegment head{g.x1, g.y1, mx, my}, tail{mx, my, g.x2, g.y2};
            front.push_back(d1 >= e ? head : tail);
            back[kept++] = d1 >= e ? tail : head;
        }
        back.resize(kept);
        if (front.empty())
            node->front = newLeaf(FORM_BSP_OUTSIDE);
        else
            stack.push_back({std::move(front), &node->front});
        if (back.empty())
            node->back = newLeaf(FORM_BSP_INSIDE);
        else
            stack.push_back({std::move(back), &node->back});
    }
    return root;
}

FormBspNode* formBspFromForm(const Form& form) {
    const int32_t n = formUsedPoints(form);
    std::vector<FormBuildSegment> segments;
    segments.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        const Vec2 p = form.points[i], q = form.points[(i + 1) % n];
        segments.push_back({p.x + form.offset.x, p.y + form.offset.y, q.x + form.offset.x, q.y + form.offset.y});
    }
    return formBspBuild(segments, 1.0f);
}

void formBspClip(FormClipContext& context, const FormBspNode* node, const std::vector<FormSegment>& segments) {
    if (node == nullptr || segments.empty()) return;
    struct Item {
        const FormBspNode* node;
        std::vector<FormSegment> list;
    };
    std::vector<Item> stack;
    stack.push_back({node, segments});
    while (!stack.empty()) {
        Item item = std::move(stack.back());
        stack.pop_back();
        if (item.node->kind == FORM_BSP_INSIDE || item.node->kind == FORM_BSP_OUTSIDE) {
            std::vector<FormSegment>& to = item.node->kind == FORM_BSP_INSIDE ? context.inside : context.outside;
            to.insert(to.end(), item.list.begin(), item.list.end());
            continue;
        }
        // As in the build, the back pieces are compacted into the item's own list.
        std::vector<FormSegment> front;
        std::vector<FormSegment>& back = item.list;
        size_t kept = 0;
        const float a = item.node->a, b = item.node->b, c = item.node->c;
        for (size_t i = 0; i < item.list.size(); ++i) {
            const FormSegment s = item.list[i];
            const Vec2 p = context.points[size_t(s.start)], q = context.points[size_t(s.end)];
            const float d1 = a * p.x + b * p.y + c, d2 = a * q.x + b * q.y + c;
            const bool f1 = d1 > 0.0f, f2 = d2 > 0.0f;
            if (f1 && f2) {
                front.push_back(s);
            } else if (!f1 && !f2) {
                back[kept++] = s;
            } else if (context.points.size() < size_t(FORM_BOOLEAN_POINTS)) {
                // A full point array makes no more splits: the straddling piece is left out.
                const float t = d1 / (d1 - d2);
                const int32_t m = int32_t(context.points.size());
                context.points.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
                front.push_back(f1 ? FormSegment{s.start, m} : FormSegment{m, s.end});
                back[kept++] = f1 ? FormSegment{m, s.end} : FormSegment{s.start, m};
            }
        }
        back.resize(kept);
        // Popped last-in first: the front subtree is finished before the back one starts.
        if (!back.empty() && item.node->back != nullptr) stack.push_back({item.node->back, std::move(back)});
        if (!front.empty() && item.node->front != nullptr) stack.push_back({item.node->front, std::move(front)});
    }
}

void formBspFree(FormBspNode* node) {
    std::vector<FormBspNode*> stack;
    if (node != nullptr) stack.push_back(node);
    while (!stack.empty()) {
        FormBspNode* n = stack.back();
        stack.pop_back();
        if (n->front != nullptr) stack.push_back(n->front);
        if (n->back != nullptr) stack.push_back(n->back);
        delete n;
    }
}

void formBooleanClipSecond(const Form& a, const Form& b) {
    BooleanWork& work = booleanWork();
    clipOperand(b, a, formBooleanMode != 1, work.secondKept, work.secondPoints);
}

void formBooleanClipFirst(const Form& a, const Form& b) {
    BooleanWork& work = booleanWork();
    clipOperand(a, b, false, work.firstKept, work.firstPoints);
}

void formsBoolean(const Form& a, const Form& b) {
    BooleanWork& work = booleanWork();
    work.firstKept.clear();
    work.secondKept.clear();
    work.walk.clear();
    work.firstPoints.clear();
    work.secondPoints.clear();
    work.resultPoints.clear();
    if (formUsedPoints(a) == 0 || formUsedPoints(b) == 0) {
        emptyScratch();
        return;
    }
    formBooleanClipSecond(a, b);
    formBooleanClipFirst(a, b);

    work.resultPoints = work.firstPoints;  // A's retained pieces keep their indexes
    const std::vector<int32_t> map = weldSecondOntoFirst(work);
    work.walk = work.firstKept;
    for (const FormSegment& s : work.secondKept) {
        const int32_t start = map[size_t(s.start)], end = map[size_t(s.end)];
        if (start >= 0 && end >= 0) work.walk.push_back({start, end});
    }
    if (work.walk.empty()) {
        emptyScratch();
        return;
    }
    walkIntoScratch(work);
    formCleanUp(formScratch);
    vec2Set(formScratch.offset, 0.0f, 0.0f);
    formScratch.offsetExtra = 0.0f;
    for (int32_t i = 0; i < formScratch.pointCount; ++i) formScratch.pointLens[i] = 1.0f;
    formScratch.formTag = 0;
}
