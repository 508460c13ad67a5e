/*
 * Turns constraint description text into records of one environment's physics world.
 * physicsParseLinkDescription waits for the world's step to end, fills a Parse and passes each
 * line to runRule once per keyword found in it. runRule finds an anchor point and axis in world
 * terms, turns them into the frames of the two bodies, then appends to an existing chain or starts
 * a new one. That chain comes from the open merge, held in file-level variables between calls, or
 * from the linkChain of a scene object. A merge is opened before the texts it should gather and
 * closed after them, which marks the gathered records.
 */
#include "physics/constraints/physics_link_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "mesh/mesh_record.h"
#include "physics/constraints/physics_constraints.h"
#include "physics/physics_math.h"
#include "physics/physics_threaded_step.h"
#include "physics/physics_world.h"
#include "player/frame/keyframe_store.h"
#include "scene/scene_context.h"
#include "shader/text/text_routines.h"

namespace {

// The open merge: its chain and the world the chain was registered in (compared, never followed,
// until the chain is found in that world again).
int32_t mergeActive = 0;
// Null during an open merge means that no record has joined yet, so the next one may be made in
// whichever world its text belongs to.
PhysicsConstraint* mergeChain = nullptr;
PhysicsWorld* mergeWorld = nullptr;

// One more than the longest piece, for the terminator; the line buffers below rely on that bound.
constexpr int32_t LINE_ROOM = TXT_PIECE_MAX + 1;

// "%d": leading blanks skipped, false when no number starts there or it does not fit an int32.
bool readInt(const char* s, int32_t& out)
{
    char* end = nullptr;
    // strtol sets errno only on failure, so it is cleared first. Where long has 32 bits ERANGE is
    // the only sign of an overflow; where it has 64, the comparisons with the int32 limits catch
    // it.
    errno = 0;
    const long v = std::strtol(s, &end, 10);
    if (end == s || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int32_t>(v);
    return true;
}

// "%f", advancing s past what was read.
bool readFloat(const char*& s, float& out)
{
    char* end = nullptr;
    const float v = std::strtof(s, &end);
    if (end == s)
        return false;
    out = v;
    s = end;
    return true;
}

// "%f %f %f": components the conversion does not reach keep their values.
void readThree(const char* s, Vec3& v)
{
    // The text "4 5" read into (1, 2, 3) gives (4, 5, 3).
    float* c[3] = {&v.x, &v.y, &v.z};
    for (float* f : c)
        if (!readFloat(s, *f))
            return;
}

bool physicsLinkTextFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The record is still one of the world's: a head pointer kept by an object or the merge may outlive
// its chain (a cleared world, a cut chain).
bool chainInWorld(const PhysicsWorld* world, const PhysicsConstraint* record)
{
    if (record == nullptr || world == nullptr)
        return false;
    // Only addresses are compared, so record itself may already be freed. A match anywhere in a
    // chain counts, not just at its head.
    for (int32_t c = 0; c < world->constraintChainCount; ++c)
        for (const PhysicsConstraint* r = world->constraintChains[c]; r != nullptr; r = r->next)
            if (r == record)
                return true;
    return false;
}

Mat4 startRotation(const KeyframeStore& store, int32_t i)
{
    // Rotation only, from the start angles in degrees. vertexAnchor adds the start position itself
    // when it needs a full placement.
    Mat4 m;
    mat4InitIdentity(m);
    mat4RotateEulerVecDeg(m, store.addedBaseRotation[i]);
    return m;
}

// The order matters: ruleKeywords is indexed by these values, and dynamicRule takes DLINK and
// everything after it as rules that join two objects.
enum Rule { SLINK, SPIVOT, SSPRING, DLINK, DPIVOT, DBALL, DSPRING, RULE_COUNT };
const char* const ruleKeywords[RULE_COUNT] = {"SLINK", "SPIVOT", "SSPRING", "DLINK", "DPIVOT", "DBALL", "DSPRING"};

bool dynamicRule(Rule r) { return r >= DLINK; }

// Everything one call reads and the values that carry from line to line.
struct Parse {
    SceneContext* scene;
    PhysicsWorld* world;
    const KeyframeStore* store;
    int32_t added;
    MeshObject* own;
    PhysicsBody* bodyA;
    float friction;
    int32_t mode;
    float springK;
    Vec3 point{0, 0, 0};
    // Object number of the last dynamic line that got an anchor point; a dynamic line with empty
    // brackets uses it again. It is 0 at the start of each call.
    int32_t other = 0;
    // Kept apart from dynamicAxis so that an SPIVOT line does not alter the axis a later DPIVOT
    // line falls back on.
    Vec3 staticAxis{0, 0, 0};
    Vec3 dynamicAxis{0, 0, 0};
    // Each index takes at least one character of the line, so a line cannot hold more indices than
    // this.
    int32_t indices[LINE_ROOM];
};

bool propObject(const SceneContext* scene, int32_t n)
{
    // The range test must come first, as it guards both table reads. runRule uses the mesh object
    // and the body without further null tests, so both must be present.
    return n >= 0 && n < SCENE_OBJECTS && scene->addedObjects[n] != nullptr && scene->propBodies[n] != nullptr;
}

// The mean of the listed vertices of the own object at its start placement; false (nothing changed
// but the marks) for an empty list, a token without a number or an index outside the vertices.
bool vertexAnchor(Parse& ps, const char* group, bool dynamic, Vec3& out)
{
    const int32_t length = static_cast<int32_t>(std::strlen(group));
    int32_t j = 0;
    int32_t at = 0;
    while (at < length) {
        while (group[at] == ' ')
            ++at;
        int32_t end = at;
        while (group[end] != '\0' && group[end] != ' ')
            ++end;
        char token[LINE_ROOM];
        std::memcpy(token, group + at, size_t(end - at));
        token[end - at] = '\0';
        int32_t index = 0;
        // The range is tested here because the index is later used directly on the vertex array.
        if (!readInt(token, index) || index < 0 || index >= ps.own->vertexCount)
            return false;
        ps.indices[j++] = index;
        at = end;
    }
    if (j == 0 || ps.own->vertices == nullptr)
        return false;
    MeshObject* own = ps.own;
    // The marks live in the mesh and outlast this call, so those left by an earlier group must be
    // cleared or their vertices would join this sum.
    for (int32_t v = 0; v < own->vertexCount; ++v)
        own->vertices[v].mark = 0;
    for (int32_t k = 0; k < j; ++k)
        own->vertices[ps.indices[k]].mark = 1;

    Mat4 placement = startRotation(*ps.store, ps.added);
    mat4AddTranslationVec(placement, ps.store->addedBasePosition[ps.added]);
    // j is at least 1 here, so the division is defined.
    const float inverse = 1.0f / static_cast<float>(j);
    Vec3 sum{0, 0, 0};
    for (int32_t v = 0; v < own->vertexCount; ++v)
        if (own->vertices[v].mark == 1)
            sum += dynamic ? own->vertices[v].position : transformPoint(own->vertices[v].position, placement);
    // A dynamic rule averages in object space and places the result; a static one places each
    // vertex before averaging. Both give the same point apart from rounding: with no rotation, a
    // start at x = 10 and vertices at x = 1 and 3, the first places 2 at 12, the second averages
    // 11 and 13 to 12.
    out = dynamic ? transformPoint(sum * inverse, placement) : sum * inverse;
    return true;
}

// Records the new chain head where the chain was taken from.
void keepHead(Parse& ps, PhysicsConstraint* made, bool merging, MeshObject* holder)
{
    // During a merge the object's own linkChain stays as it was. The world is stored too, so that
    // a text for another environment is not joined to this chain.
    if (merging) {
        mergeChain = made;
        mergeWorld = ps.world;
    } else {
        holder->linkChain = made;
    }
}

// Reads and checks the whole line before any creator is called, so each early return leaves the
// chains and bodies untouched.
void runRule(Parse& ps, Rule rule, const char* line)
{
    const bool dynamic = dynamicRule(rule);
    int32_t n = ps.other;
    if (dynamic) {
        const char* inBrackets = txtInsideBrackets(line);
        if (inBrackets == nullptr)
            return;
        readInt(inBrackets, n); // no number keeps the previous object
        if (!propObject(ps.scene, n))
            return;
    }
    const bool fixedAxis = txtContains(line, "DPIVOTX") || txtContains(line, "DPIVOTY") || txtContains(line, "DPIVOTZ");
    // With two groups the first holds the strength or the axis and the second the anchor. A pivot
    // with an X, Y or Z suffix has its axis already and needs only the anchor group.
    const bool twoGroups = rule == SSPRING || rule == DSPRING || (rule == DPIVOT && !fixedAxis) ||
                           (rule == SPIVOT && !fixedAxis && txtContains(line, "DPIVOT"));
    char parameter[LINE_ROOM] = "";
    char anchorGroup[LINE_ROOM];
    if (twoGroups) {
        // The line is split after its first closing parenthesis. In "DPIVOT [3] (0 0 1) (4 5 6)"
        // the parameter becomes "0 0 1" and the anchor group "4 5 6".
        const int32_t close = txtIndexOfChar(line, ')');
        char cut[LINE_ROOM] = "";
        if (close >= 0) {
            std::memcpy(cut, line, size_t(close + 1));
            cut[close + 1] = '\0';
        }
        std::strcpy(parameter, txtInsideParentheses(cut));
        std::strcpy(anchorGroup, txtInsideParentheses(close >= 0 ? line + close + 1 : line));
    } else {
        std::strcpy(anchorGroup, txtInsideParentheses(line));
    }

    // Stays 1 when the strength group does not start with a number.
    float strength = 1.0f;
    if (rule == SSPRING || rule == DSPRING) {
        const char* s = parameter;
        readFloat(s, strength);
    }
    // A skipped line changes none of the values that carry to the next line.
    Vec3& keptAxis = rule == SPIVOT ? ps.staticAxis : ps.dynamicAxis;
    Vec3 axis{0, 0, 0};
    if (rule == SPIVOT || rule == DPIVOT) {
        // Starting from the previous axis lets a group with fewer than three numbers keep the
        // remaining components, and lets an SPIVOT line without a DPIVOT word reuse the whole
        // axis.
        Vec3 kept = keptAxis;
        if (txtContains(line, "DPIVOTX"))
            kept = Vec3{1, 0, 0};
        else if (txtContains(line, "DPIVOTY"))
            kept = Vec3{0, 1, 0};
        else if (txtContains(line, "DPIVOTZ"))
            kept = Vec3{0, 0, 1};
        else if (rule == DPIVOT || txtContains(line, "DPIVOT"))
            readThree(parameter, kept);
        axis = kept;
    }

    const KeyframeStore& store = *ps.store;
    Vec3 p = ps.point;
    // The first match wins: XYZ reads coordinates, missing ones coming from the previous point;
    // MIDDLE takes the point halfway between the two start positions, so x = 2 and x = 6 give 4,
    // or the own start for a static rule; THIS takes the own start. Anything else must be a list
    // of vertex numbers.
    if (txtHasSubstring(line, "XYZ")) {
        readThree(anchorGroup, p);
    } else if (txtHasSubstring(anchorGroup, "MIDDLE")) {
        p = dynamic ? (store.addedBasePosition[ps.added] + store.addedBasePosition[n]) * 0.5f
                    : store.addedBasePosition[ps.added];
    } else if (txtHasSubstring(anchorGroup, "THIS")) {
        p = store.addedBasePosition[ps.added];
    } else if (!vertexAnchor(ps, anchorGroup, dynamic, p)) {
        return;
    }
    ps.point = p;
    ps.other = n;
    if (rule == SPIVOT || rule == DPIVOT)
        keptAxis = axis;
    // strtof accepts "nan" and "inf" as well as numbers; this keeps them out of the constraint
    // records.
    if (!physicsLinkTextFinite(p) || !physicsLinkTextFinite(axis) || !std::isfinite(strength))
        return;

    const Mat4 ra = startRotation(store, ps.added);
    const Mat4 rb = dynamic ? startRotation(store, n) : ra;
    // Each body stores the shared point in its own start frame, so the two anchors coincide when
    // both objects are at their start placement.
    const Vec3 localA = physicsLinkAnchorToLocal(store, ps.added, p, ra);
    const Vec3 localB = dynamic ? physicsLinkAnchorToLocal(store, n, p, rb) : Vec3{0, 0, 0};
    // With REL the axis is turned by each object's own start rotation, so axisA and axisB differ
    // when the objects start turned differently. Without it both take the axis as written.
    const bool rel = txtContains(line, "REL");
    Vec3 axisA = rel ? transformDirection(axis, ra) : axis;
    Vec3 axisB = rel ? transformDirection(axis, rb) : axis;
    // In ball mode a DLINK is built as a pivot, not a ball record, and needs an axis. This comes
    // after the REL step, so REL has no effect on it.
    if (rule == DLINK && ps.mode == PHYSICS_LINK_MODE_BALL)
        axisA = axisB = Vec3{1, 0, 0};
    // Finite input can still overflow in the subtraction and the rotations, so the results are
    // tested again.
    if (!physicsLinkTextFinite(localA) || !physicsLinkTextFinite(localB) || !physicsLinkTextFinite(axisA) || !physicsLinkTextFinite(axisB))
        return;

    // A merge stays in the world of its first record; a text for another environment keeps to the
    // objects' own chains there.
    const bool merging = mergeActive != 0 && (mergeChain == nullptr || mergeWorld == ps.world);
    // For a dynamic rule the chain hangs on the object named in the brackets, for a static one on
    // the own object.
    MeshObject* holder = dynamic ? ps.scene->addedObjects[n] : ps.own;
    PhysicsConstraint* chain = merging ? mergeChain : holder->linkChain;
    // A stale head counts as no chain: a new one is started below and keepHead replaces the old
    // pointer.
    if (!chainInWorld(ps.world, chain))
        chain = nullptr;

    PhysicsBody* a = ps.bodyA;
    PhysicsBody* b = dynamic ? ps.scene->propBodies[n] : nullptr;
    PhysicsWorld* w = ps.world;
    PhysicsConstraint* made = nullptr;
    switch (rule) {
    case SLINK:
        // Spring mode turns a static link into a spring of fixed strength 2.5, not springK. While
        // records are being merged the link stays a plain one.
        if (ps.mode == PHYSICS_LINK_MODE_SPRING && !merging)
            made = chain ? physicsConstraintAppendStaticSpring(chain, p, a, localA, 2.5f)
                         : physicsConstraintNewStaticSpring(w, p, a, localA, 2.5f);
        else
            made = chain ? physicsConstraintAppendStaticLink(chain, p, a, localA)
                         : physicsConstraintNewStaticLink(w, p, a, localA);
        break;
    case SPIVOT:
        made = chain ? physicsConstraintAppendStaticPivot(chain, p, a, localA, axisA)
                     : physicsConstraintNewStaticPivot(w, p, a, localA, axisA);
        break;
    case SSPRING:
        made = chain ? physicsConstraintAppendStaticSpring(chain, p, a, localA, strength)
                     : physicsConstraintNewStaticSpring(w, p, a, localA, strength);
        break;
    case DLINK:
        // The mode changes only the link rules; the pivot, ball and spring keywords give the same
        // kind of record in every mode.
        if (ps.mode == PHYSICS_LINK_MODE_BALL)
            made = chain ? physicsConstraintAppendDynamicPivot(chain, a, b, localA, localB, axisA, axisB)
                         : physicsConstraintNewDynamicPivot(w, a, b, localA, localB, axisA, axisB);
        else if (ps.mode == PHYSICS_LINK_MODE_SPRING)
            made = chain ? physicsConstraintAppendDynamicSpring(chain, a, b, localA, localB, ps.springK)
                         : physicsConstraintNewDynamicSpring(w, a, b, localA, localB, ps.springK);
        else
            made = chain ? physicsConstraintAppendDynamicLink(chain, a, b, localA, localB)
                         : physicsConstraintNewDynamicLink(w, a, b, localA, localB);
        break;
    case DPIVOT:
        made = chain ? physicsConstraintAppendDynamicPivot(chain, a, b, localA, localB, axisA, axisB)
                     : physicsConstraintNewDynamicPivot(w, a, b, localA, localB, axisA, axisB);
        break;
    case DBALL:
        made = chain ? physicsConstraintAppendDynamicBall(chain, a, b, localA, localB)
                     : physicsConstraintNewDynamicBall(w, a, b, localA, localB);
        break;
    case DSPRING:
        made = chain ? physicsConstraintAppendDynamicSpring(chain, a, b, localA, localB, strength)
                     : physicsConstraintNewDynamicSpring(w, a, b, localA, localB, strength);
        break;
    default: break;
    }
    if (made == nullptr)
        return; // a full table or chain: nothing was joined
    // Appending leaves the head where it was, so only a newly started chain has to be recorded.
    if (chain == nullptr)
        keepHead(ps, made, merging, holder);
    // Set only once the record exists. A body joined several times keeps the friction of the
    // latest call.
    a->linkFriction = ps.friction;
    a->addedIndex = ps.added;
    a->linked = 1;
    if (dynamic) {
        b->linkFriction = ps.friction;
        b->addedIndex = n;
        b->linked = 1;
    }
}

} // namespace

Vec3 physicsLinkAnchorToLocal(const KeyframeStore& store, int32_t added, const Vec3& point, const Mat4& rotation)
{
    // With the start at (10, 0, 0), the point (12, 0, 0) and a half turn about y, the offset (2,
    // 0, 0) becomes (-2, 0, 0).
    const Vec3 d = point - store.addedBasePosition[added];
    Mat4 inverse;
    mat4Inverse(inverse, rotation);
    return transformDirection(d, inverse);
}

int32_t physicsParseLinkDescription(SceneContext* scene, int32_t env, int32_t added, const char* text,
                                    float friction, int32_t mode, float springK)
{
    if (scene == nullptr || env < 0 || env >= SCENE_OBJECTS || scene->physicsWorlds[env] == nullptr)
        return -1;
    PhysicsWorld* world = scene->physicsWorlds[env];
    // The chain table and the bodies are read and changed below, so a threaded step must have
    // finished with them first.
    if (!physicsAwaitStepDone(world))
        return -1;
    // New chains go to the end of the table, so this is also the index of the first one this call
    // adds: with 5 chains on entry, two new ones take 5 and 6 and the call returns 5.
    const int32_t result = world->constraintChainCount;
    if (!propObject(scene, added) || text == nullptr)
        return result;

    // Built afresh for each call, so the point, object and axes carry from line to line but not
    // from one text to the next.
    Parse ps{};
    ps.scene = scene;
    ps.world = world;
    // A scene without its own keyframe store takes its start placements from the main one.
    ps.store = scene->keyframes != nullptr ? scene->keyframes : &mainKeyframeStore;
    ps.added = added;
    ps.own = scene->addedObjects[added];
    ps.bodyA = scene->propBodies[added];
    ps.friction = friction;
    ps.mode = mode;
    ps.springK = springK;

    int32_t cursor = 0;
    char line[LINE_ROOM];
    for (const char* piece = txtNextLine(text, cursor); piece != nullptr; piece = txtNextLine(text, cursor)) {
        std::strcpy(line, piece);
        // There is no stop at the first match: a line that contains several keywords runs each of
        // their rules, in the order of the enum.
        for (int32_t r = 0; r < RULE_COUNT; ++r)
            if (txtContains(line, ruleKeywords[r]))
                runRule(ps, static_cast<Rule>(r), line);
    }
    return result;
}

int32_t physicsStartLinksMerge()
{
    // Opening again while a merge is open starts afresh; the earlier chain stays in its world
    // without being marked.
    mergeActive = 1;
    mergeChain = nullptr;
    mergeWorld = nullptr;
    return 0;
}

void physicsLinksMergeHeadMoved(const PhysicsConstraint* old, PhysicsConstraint* now)
{
    // Before the first record mergeChain is null, so a null old must not count as a match. When
    // now is null the merge stays open and the next record starts a new chain.
    if (old != nullptr && mergeChain == old)
        mergeChain = now;
}

int32_t physicsEndLinksMerge(SceneContext* scene, int32_t relax)
{
    // The chain is marked only while its world is still one of the scene's and still holds it.
    if (scene != nullptr && mergeChain != nullptr) {
        for (int32_t e = 0; e < SCENE_OBJECTS; ++e) {
            PhysicsWorld* w = scene->physicsWorlds[e];
            // mergeWorld is only compared; the pointer followed is the scene's own, so a world
            // that has since gone is never touched.
            if (w != mergeWorld || w == nullptr)
                continue;
            // The wait comes first, since a running step could be using the records. If it does
            // not finish, nothing is marked but the merge still closes.
            if (physicsAwaitStepDone(w) && chainInWorld(w, mergeChain))
                for (PhysicsConstraint* r = mergeChain; r != nullptr; r = r->next) {
                    r->pooled = 1;
                    if (relax != 0)
                        r->freeIntegration = 1;
                }
            break;
        }
    }
    // Reached on every path, even with a null scene, so later texts go back to the objects' own
    // chains.
    mergeActive = 0;
    mergeChain = nullptr;
    mergeWorld = nullptr;
    return 0;
}
