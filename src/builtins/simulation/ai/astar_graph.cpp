// The point graph, its banks, subdivision and route search, and the Astar built-ins over them.
// Point, link and bank numbers from scripts are checked: outside the graph they answer -1 and
// change nothing.

#include "builtins/simulation/ai/astar_graph.h"

#include "builtins/scene/scene_access.h"
#include "builtins/simulation/simulation_handlers.h"
#include "host/script_host_log.h"
#include "script/run/run_stop.h"
#include "script/script_records.h"

#include <cmath>
#include <cstring>
#include <iterator>

// Scripts build one working graph of points and links, may split its links into shorter ones, and
// ask for the next point on the way between two positions. The search tries chains of links depth
// first and keeps the shortest total length. It answers only the first point of that chain, which
// the top level of the recursion leaves in astarFirstStep. Banks are full copies of the graph, and
// editing and searching touch the working graph alone.
AstarGraph astarGraph{};
int32_t astarFirstStep = -1;

namespace {

// The starting value for every minimum here, so a distance or route of this length or more counts
// as not found.
constexpr float ASTAR_GRAPH_FAR_BOUND = 1000000.0f;
constexpr int32_t ASTAR_GRAPH_REFUSED = -1;
// A piece count above this always passes the capacities.
constexpr float PIECES_BOUND = float(ASTAR_LINKS) + 2.0f;

AstarGraph banks[ASTAR_BANKS]{};

Vec3 astarGraphSub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

float linkLength(const AstarGraph& g, const AstarLink& link) {
    return vec3Length(astarGraphSub(g.points[link.a], g.points[link.b]));
}

// The solver's list of links still free: a count and byte indices, kept on the stack per level.
struct LinkList {
    uint8_t count;
    uint8_t entries[ASTAR_SEARCH_LINKS];
};
// One count byte and 128 entries, so every link index and the count itself fit in a byte.
static_assert(sizeof(LinkList) == 129);

// Shared by all levels of one solve, so the call budget, the best length so far and the two
// reasons to stop apply to the search as a whole.
struct Search {
    const AstarGraph& graph;
    int32_t goal;
    bool prune;
    int64_t callLimit;
    float bestComplete = ASTAR_GRAPH_FAR_BOUND;  // the shortest chain that reached the goal so far
    int64_t calls = 0;
    bool gaveUp = false;
    bool stopped = false;  // the stop request ended the search
};

// The length of the best chain from `current` to the goal using links of the list, -1 for none;
// at depth 0 its first point goes to astarFirstStep.
float solveCore(Search& s, int32_t depth, int32_t current, const LinkList& list, float length) {
    if (depth == 0) astarFirstStep = -1;
    if (s.gaveUp || s.stopped) return -1.0f;
    if (++s.calls > s.callLimit) {
        s.gaveUp = true;
        return -1.0f;
    }
    // The stop request is polled once every 4096 calls to keep its cost out of the recursion.
    if ((s.calls & 4095) == 0 && scriptWorkMustStop()) {
        s.stopped = true;
        return -1.0f;
    }
    // Tested before the goal, so a chain of ASTAR_DEPTH links is refused even when it ends on the
    // goal.
    if (depth >= ASTAR_DEPTH) return -1.0f;
    // When the start is already the goal this returns at depth 0 with astarFirstStep still -1, so
    // the caller gets the same answer as for no route.
    if (current == s.goal) {
        if (length < s.bestComplete) s.bestComplete = length;
        return length;
    }
    if (list.count == 0) return -1.0f;
    // Every chain on from here is at least as long as one already complete: none can win.
    if (s.prune && !(length < s.bestComplete)) return -1.0f;
    float best = ASTAR_GRAPH_FAR_BOUND;
    int32_t bestNext = -1;
    LinkList rest;
    // The empty list has returned above, so the count cannot wrap below zero.
    rest.count = uint8_t(list.count - 1);
    for (int32_t i = 0; i < list.count; ++i) {
        const AstarLink& link = s.graph.links[list.entries[i]];
        int32_t next;
        // A link can be walked from either end.
        if (link.b == current)
            next = link.a;
        else if (link.a == current)
            next = link.b;
        else
            continue;
        // Copies the list without entry i, so a chain uses each link at most once and the
        // recursion must end. From entries 3, 5, 7 with i = 1 the rest is 3, 7.
        std::memcpy(rest.entries, list.entries, size_t(i));
        std::memcpy(rest.entries + i, list.entries + i + 1, size_t(list.count - i - 1));
        const float r = solveCore(s, depth + 1, next, rest, length + linkLength(s.graph, link));
        // Only a strictly shorter chain replaces the best, so of equal ones the first link in the
        // list wins.
        if (r >= 0.0f && r < best) {
            best = r;
            bestNext = next;
        }
    }
    if (depth == 0) astarFirstStep = bestNext;
    return bestNext >= 0 ? best : -1.0f;
}

}  // namespace

int32_t astarNearestPoint(const Vec3& p) {
    float best = ASTAR_GRAPH_FAR_BOUND;
    int32_t found = -1;
    for (int32_t i = 0; i < astarGraph.pointCount; ++i) {
        const float d = vec3Length(astarGraphSub(astarGraph.points[i], p));
        // On a tie the point with the lowest index stays. An empty graph gives -1.
        if (d < best) {
            best = d;
            found = i;
        }
    }
    return found;
}

// Answers 0 and not the new index; the point's number is the point count before the call.
int32_t astarAddPoint(const Vec3& p) {
    if (astarGraph.pointCount >= ASTAR_POINTS) return ASTAR_GRAPH_REFUSED;
    astarGraph.points[astarGraph.pointCount++] = p;
    return 0;
}

int32_t astarAddLink(int32_t a, int32_t b) {
    if (astarGraph.linkCount >= ASTAR_LINKS || a < 0 || a >= ASTAR_POINTS || b < 0 || b >= ASTAR_POINTS)
        return ASTAR_GRAPH_REFUSED;
    astarGraph.links[astarGraph.linkCount++] = {a, b};
    return 0;
}

int32_t astarSolve(const Vec3& start, const Vec3& dest, bool prune, int64_t callLimit) {
    astarFirstStep = -1;
    const int32_t a = astarNearestPoint(start);
    const int32_t b = astarNearestPoint(dest);
    // The search list holds at most ASTAR_SEARCH_LINKS entries, so a graph with more links is
    // answered -1 without a search.
    if (a < 0 || b < 0 || astarGraph.linkCount > ASTAR_SEARCH_LINKS) return -1;
    LinkList list;
    list.count = uint8_t(astarGraph.linkCount);
    for (int32_t i = 0; i < astarGraph.linkCount; ++i) list.entries[i] = uint8_t(i);
    Search search{astarGraph, b, prune, callLimit};
    solveCore(search, 0, a, list, 0.0f);
    if (search.stopped) {
        // The unwinding levels may have left the best step found so far; it is cleared so that an
        // unfinished search does not pass for an answer.
        astarFirstStep = -1;
    } else if (search.gaveUp) {
        astarFirstStep = -1;
        scriptHostLog("AstarSolve gave up: the graph has too many routes to try; it answers -1.");
    }
    return astarFirstStep;
}

int32_t astarSubdivide(float factor) {
    AstarGraph& g = astarGraph;
    float minLen = ASTAR_GRAPH_FAR_BOUND;
    for (int32_t i = 0; i < g.linkCount; ++i) {
        const float len = linkLength(g, g.links[i]);
        if (len < minLen) minLen = len;
    }
    // Pieces per link first, so a result that would not fit changes nothing.
    int32_t pieces[ASTAR_LINKS];
    int32_t newPoints = 0;
    int32_t newLinks = 0;
    for (int32_t i = 0; i < g.linkCount; ++i) {
        // The shortest link is cut into factor pieces and longer ones in proportion. With factor
        // 2, a shortest link of 10 gets q = 2 and one of 35 gets q = 7, which adds 1 + 6 points
        // and makes 9 links.
        const float q = linkLength(g, g.links[i]) * factor / minLen;
        pieces[i] = 1;
        if (q >= 2.0f) {  // not NaN, and truncated above 1
            // Refused before the conversion, since a float too large for an int has no defined
            // result. This also catches the infinite q that arises when the shortest link has
            // length zero.
            if (q > PIECES_BOUND) return ASTAR_GRAPH_REFUSED;
            pieces[i] = int32_t(q);
        }
        newPoints += pieces[i] - 1;
        newLinks += pieces[i];
        if (g.pointCount + newPoints > ASTAR_POINTS || newLinks > ASTAR_LINKS) return ASTAR_GRAPH_REFUSED;
    }
    // The new list is built aside because the old one is still being read while each link may
    // become several.
    AstarLink links[ASTAR_LINKS];
    int32_t linkCount = 0;
    for (int32_t i = 0; i < g.linkCount; ++i) {
        const AstarLink link = g.links[i];
        const int32_t u = pieces[i];
        if (u <= 1) {
            links[linkCount++] = link;
            continue;
        }
        const Vec3 pa = g.points[link.a];
        const Vec3 d = astarGraphSub(g.points[link.b], pa);
        // Each piece starts where the last one ended: a link cut in three becomes a to c1, c1 to
        // c2 and c2 to b, which keeps its direction.
        int32_t previous = link.a;
        for (int32_t m = 1; m < u; ++m) {
            const float fm = float(m);
            const float fu = float(u);
            const int32_t c = g.pointCount++;
            g.points[c] = {pa.x + d.x * fm / fu, pa.y + d.y * fm / fu, pa.z + d.z * fm / fu};
            links[linkCount++] = {previous, c};
            previous = c;
        }
        links[linkCount++] = {previous, link.b};
    }
    // The first pass has already proved that the new links fit.
    std::memcpy(g.links, links, sizeof(AstarLink) * size_t(linkCount));
    g.linkCount = linkCount;
    return 0;
}

namespace {

bool validBank(int32_t bank) { return bank >= 0 && bank < ASTAR_BANKS; }

// Copies only the entries in use, so what lies beyond the counts in the target is stale and must
// not be read.
void copyGraph(AstarGraph& to, const AstarGraph& from) {
    to.pointCount = from.pointCount;
    to.linkCount = from.linkCount;
    std::memcpy(to.points, from.points, sizeof(Vec3) * size_t(from.pointCount));
    std::memcpy(to.links, from.links, sizeof(AstarLink) * size_t(from.linkCount));
}

}  // namespace

int32_t astarPushBank(int32_t bank) {
    if (!validBank(bank)) return ASTAR_GRAPH_REFUSED;
    copyGraph(banks[bank], astarGraph);
    return 0;
}

int32_t astarPopBank(int32_t bank) {
    if (!validBank(bank)) return ASTAR_GRAPH_REFUSED;
    // Banks start out zeroed, so popping one that was never pushed empties the working graph.
    copyGraph(astarGraph, banks[bank]);
    return 0;
}

namespace {

using Args = ScriptVariable*;

int32_t YUB_MSABI registerPoint(Args a, int32_t*, const char*) {
    return astarAddPoint({a[0].floatValue, a[1].floatValue, a[2].floatValue});
}

int32_t YUB_MSABI registerPointV(Args a, int32_t*, const char*) {
    Vec3 v;
    return argVec3(a[0], v) ? astarAddPoint(v) : ASTAR_GRAPH_REFUSED;
}

int32_t YUB_MSABI registerLink(Args a, int32_t*, const char*) { return astarAddLink(a[0].intValue, a[1].intValue); }

int32_t YUB_MSABI clearPoints(Args, int32_t*, const char*) {
    astarGraph.pointCount = 0;
    return 0;
}

int32_t YUB_MSABI clearLinks(Args, int32_t*, const char*) {
    astarGraph.linkCount = 0;
    return 0;
}

int32_t YUB_MSABI pointCount(Args, int32_t*, const char*) { return astarGraph.pointCount; }
int32_t YUB_MSABI linkCount(Args, int32_t*, const char*) { return astarGraph.linkCount; }

int32_t YUB_MSABI getPoint(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    if (n < 0 || n >= astarGraph.pointCount) return ASTAR_GRAPH_REFUSED;
    return setArgVec3(a[1], astarGraph.points[n]) ? 0 : ASTAR_GRAPH_REFUSED;
}

// The member pointer picks the end of the link, so one body serves both AstarLinkA and AstarLinkB.
template <int32_t AstarLink::*End>
int32_t YUB_MSABI linkEnd(Args a, int32_t*, const char*) {
    const int32_t n = a[0].intValue;
    return n >= 0 && n < astarGraph.linkCount ? astarGraph.links[n].*End : ASTAR_GRAPH_REFUSED;
}

int32_t YUB_MSABI closest(Args a, int32_t*, const char*) {
    Vec3 p;
    return argVec3(a[0], p) ? astarNearestPoint(p) : -1;
}

int32_t YUB_MSABI normalize(Args, int32_t*, const char*) { return astarSubdivide(2.0f); }

int32_t YUB_MSABI normalizeCoef(Args a, int32_t*, const char*) {
    // A value of 0 does the same as AstarNormalize, and 1 cuts the shortest link into three. At -2
    // or below the factor is not positive, so no link is split.
    return astarSubdivide(float(a[0].intValue) + 2.0f);
}

int32_t YUB_MSABI pushBank(Args a, int32_t*, const char*) { return astarPushBank(a[0].intValue); }
int32_t YUB_MSABI popBank(Args a, int32_t*, const char*) { return astarPopBank(a[0].intValue); }

int32_t YUB_MSABI solve(Args a, int32_t*, const char*) {
    Vec3 start, dest;
    if (!argVec3(a[0], start) || !argVec3(a[1], dest)) return -1;
    return astarSolve(start, dest);
}

const BuiltinIntRow astarGraphIntRows[] = {
    {"int AstarSolve(vector start,vector dest)", solve},
    {"int AstarRegisterPoint(float x,float y,float z)", registerPoint},
    {"int AstarRegisterPointV(vector v)", registerPointV},
    {"int AstarClearPoints()", clearPoints},
    {"int AstarRegisterLink(int a,int b)", registerLink},
    {"int AstarClearLinks()", clearLinks},
    {"int AstarClosest(vector p)", closest},
    {"int AstarLinkA(int n)", linkEnd<&AstarLink::a>},
    {"int AstarLinkB(int n)", linkEnd<&AstarLink::b>},
    {"int AstarGetPoint(int n,vector v)", getPoint},
    {"int AstarNbPoints()", pointCount},
    {"int AstarNbLinks()", linkCount},
    {"int AstarNormalize()", normalize},
    {"int AstarNormalizeCoef(int prm)", normalizeCoef},
    {"int AstarPushBank(int bank)", pushBank},
    {"int AstarPopBank(int bank)", popBank},
};

}  // namespace

BuiltinRowList astarBuiltinRows() { return {astarGraphIntRows, int32_t(std::size(astarGraphIntRows)), nullptr, 0}; }
