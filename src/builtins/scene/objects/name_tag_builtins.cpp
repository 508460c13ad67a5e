// Object names and markers, script tags, scene ids, visibility bytes and view tests, and a few
// per-object status bits. Object numbers are checked; a refused call answers -1 and changes nothing
// (getWOName and getWOAddedName keep their 0).

#include "builtins/scene/arg_objects.h"
#include "builtins/scene/scene_access.h"
#include "builtins/scene/scene_handlers.h"

#include "host/builtin_text.h"
#include "mesh/mesh_record.h"
#include "scene/frame/visibility.h"
#include "scene/scene_context.h"
#include "script/script_records.h"
#include "shader/text/text_routines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// A mask over renderFlags0. setAddedKind sets or clears just this bit, so 1 becomes 5 as glass and
// 5 goes back to 1 as basic, with the other status bits kept.
constexpr int32_t GLASS_BIT = 4;
// Filler that resetTags writes into every propEnvironments entry.
constexpr int32_t NAME_TAG_NO_PROP_ENVIRONMENT = -666;

// Shared by every name: a search for one name continues after another name's match.
int32_t worldNameCursor = -1;
// -1 means no match to continue from. A failed search stores -1 here too, so the following Next
// search begins again at object 0.
int32_t addedNameCursor = -1;

// A text argument's bytes; the empty text when it has none.
const char* textOf(const ScriptVariable& v) { return v.text ? v.text : ""; }

// A view of parallel arrays in which one index means the same object throughout. The pointers lead
// into the scene itself, so writing visible or tags through a Table changes the scene at once.
// Slots below count may still be null, which is why the loops test each object before using it.
struct Table {
    MeshObject** objects;
    int32_t count;
    uint8_t* visible;
    int32_t* tags;
};

// The one place that maps the Added switch to scene arrays. Handlers fetch the table afresh on
// each call, so the count and pointers are those of the current scene.
template <bool Added>
Table table() {
    SceneContext* s = currentScene;
    // Added objects take their visible bytes from objectFlagsA and world objects from
    // objectFlagsB. Swapping the two would make the visibility calls change objects of the other
    // kind.
    if (Added) return {s->addedObjects, s->addedCount, s->objectFlagsA, s->addedTags};
    return {s->worldObjects, s->worldCount, s->objectFlagsB, s->worldTags};
}

// k is the position of the object number in the argument list, not the number itself. Callers take
// null as a refused number and must test it before indexing an array with the raw argument.
template <bool Added>
MeshObject* at(Args a, int k = 0) { return Added ? argAdded(a, k) : argWorld(a, k); }

// --- names

template <bool Added>
int32_t YUB_MSABI nameOf(Args a, int32_t*, const char*) {
    MeshObject* o = at<Added>(a);
    if (!o) return -1;
    runtimeWriteText(&a[1], o->name);
    return 0;
}

// The index-testing readers answer 0 whatever happens.
template <bool Added>
int32_t YUB_MSABI getName(Args a, int32_t*, const char*) {
    // On a refused number the script's text is left as it was, and the answer gives no hint of
    // that.
    if (MeshObject* o = at<Added>(a)) runtimeWriteText(&a[1], o->name);
    return 0;
}

// Whole asks for an exact, case-sensitive match; otherwise txtHasSubstring decides. The answers
// are 1, 0 or -1 for a refused number, so a script that tests for nonzero would take a refusal as
// a match.
template <bool Added, bool Whole>
int32_t YUB_MSABI checkName(Args a, int32_t*, const char*) {
    MeshObject* o = at<Added>(a);
    if (!o) return -1;
    const char* wanted = textOf(a[1]);
    return (Whole ? std::strcmp(o->name, wanted) == 0 : txtHasSubstring(o->name, wanted)) ? 1 : 0;
}

// The first object from `from` on whose name is `name`; -1 when none.
template <bool Added>
int32_t findName(const char* name, int32_t from) {
    const Table t = table<Added>();
    // A negative start is raised to 0, and a start past the end falls straight through to -1. The
    // second bound keeps the index inside the fixed SCENE_OBJECTS arrays whatever the count says.
    for (int32_t i = from < 0 ? 0 : from; i < t.count && i < SCENE_OBJECTS; ++i)
        if (t.objects[i] && std::strcmp(t.objects[i]->name, name) == 0) return i;
    return -1;
}

// With matches at 3 and 7, the plain form answers 3, Next then searches from 4 and answers 7, the
// next one searches from 8 and answers -1, and one more starts over and answers 3.
template <bool Added, bool Next>
int32_t YUB_MSABI byName(Args a, int32_t*, const char*) {
    // Held by reference, so the assignment below moves the shared cursor for the next call. The
    // plain form moves it too, which is how it sets the starting point for Next.
    int32_t& cursor = Added ? addedNameCursor : worldNameCursor;
    cursor = findName<Added>(textOf(a[0]), Next && cursor >= 0 ? cursor + 1 : 0);
    return cursor;
}

// Markers are added objects named "TAG" whose property text holds the text s followed by n; the last
// one wins. A text that does not fit the 128-byte search buffer finds nothing.
int32_t YUB_MSABI getAddedTag(Args a, int32_t*, const char*) {
    char wanted[128];
    // "door" and 12 give "door12". snprintf returns the length the whole text needs, so a result
    // of 128 or more means it was cut; 127 characters is the longest that fits with the NUL.
    const int written = std::snprintf(wanted, sizeof wanted, "%s%d", textOf(a[0]), a[1].intValue);
    if (written < 0 || written >= int(sizeof wanted)) return -1;
    const Table t = table<true>();
    int32_t found = -1;
    for (int32_t i = 0; i < t.count && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = t.objects[i];
        // The name must be exactly "TAG", and the property text is tested for null and for empty
        // before it is searched. There is no early exit, so a later match overwrites an earlier
        // one.
        if (o && std::strcmp(o->name, "TAG") == 0 && o->text && o->text[0] && txtContains(o->text, wanted)) found = i;
    }
    return found;
}

// Searches the property text line by line: 1 when a line contains the wanted text, 0 when none
// does or the object has no property text, -1 for a refused number.
int32_t YUB_MSABI getAddedScriptTag(Args a, int32_t*, const char*) {
    const MeshObject* o = argAdded(a);
    if (!o) return -1;
    if (!o->text || !o->text[0]) return 0;
    const char* wanted = textOf(a[1]);
    int32_t cursor = 0;
    for (;;) {
        const int32_t before = cursor;
        const char* line = txtNextLine(o->text, cursor);
        // txtNextLine moves the cursor as it reads. A null line ends the search, and so does a
        // cursor that did not move, since the loop has no other bound and would otherwise repeat
        // the same line for ever.
        if (!line || cursor == before) return 0;
        if (txtContains(line, wanted)) return 1;
    }
}

// --- status

int32_t YUB_MSABI getWOStatus(Args a, int32_t*, const char*) {
    const MeshObject* o = argWorld(a);
    return o ? o->renderFlags0 : -1;
}

// Both kinds share this handler: Glass true sets GLASS_BIT, false clears it. Either way envMapped
// is reset, so turning an object into glass or back also drops its environment mapping flag.
template <bool Glass>
int32_t YUB_MSABI setAddedKind(Args a, int32_t*, const char*) {
    MeshObject* o = argAdded(a);
    if (!o) return -1;
    o->renderFlags0 = Glass ? (o->renderFlags0 | GLASS_BIT) : (o->renderFlags0 & ~GLASS_BIT);
    o->envMapped = 0;
    return 0;
}

// --- tags

template <bool Added>
int32_t YUB_MSABI setTag(Args a, int32_t*, const char*) {
    // The check comes first because the next line indexes the tag array with the raw script
    // number.
    if (!at<Added>(a)) return -1;
    table<Added>().tags[a[0].intValue] = a[1].intValue;
    return 0;
}

template <bool Added>
int32_t YUB_MSABI getTag(Args a, int32_t*, const char*) {
    // setTag stores any int, so a tag of -1 reads back the same as a refused number.
    return at<Added>(a) ? table<Added>().tags[a[0].intValue] : -1;
}

// Every entry, also those past the count.
template <bool Added>
int32_t YUB_MSABI resetTag(Args, int32_t*, const char*) {
    std::fill(table<Added>().tags, table<Added>().tags + SCENE_OBJECTS, 0);
    return 0;
}

// Measured from the world-matrix translation; added objects only when their visible byte is exactly 1.
template <bool Added>
int32_t YUB_MSABI tagCloser(Args a, int32_t*, const char*) {
    Vec3 v;
    // A first argument that yields no vector is refused before any tag is touched.
    if (!argVec3(a[0], v)) return -1;
    const Table t = table<Added>();
    for (int32_t i = 0; i < t.count && i < SCENE_OBJECTS; ++i) {
        const MeshObject* o = t.objects[i];
        // World objects are measured whatever their visible byte holds; the byte matters for added
        // objects alone.
        if (!o || (Added && t.visible[i] != 1)) continue;
        Vec3 p;
        mat4GetTranslation(o->worldMatrix, p);
        const float dx = p.x - v.x, dy = p.y - v.y, dz = p.z - v.z;
        // The limit is the object's own drawRadius, and it is strict: an object at (3, 4, 0) is 5
        // away from the origin, so a radius of 5 leaves it untagged and 6 tags it. Objects out of
        // range keep their old tag, so a script that wants a fresh result resets the tags first.
        if (std::sqrt(dx * dx + dy * dy + dz * dz) < o->drawRadius) t.tags[i] = 1;
    }
    return 0;
}

// Tags every object with exactly this name and leaves other tags alone. The answer is 0 even when
// nothing matched.
template <bool Added>
int32_t YUB_MSABI tagName(Args a, int32_t*, const char*) {
    const Table t = table<Added>();
    const char* wanted = textOf(a[0]);
    for (int32_t i = 0; i < t.count && i < SCENE_OBJECTS; ++i)
        if (t.objects[i] && std::strcmp(t.objects[i]->name, wanted) == 0) t.tags[i] = a[1].intValue;
    return 0;
}

// The two scene tests take different arguments, so the choice is made here once for tagByView and
// testOcclusionOf.
template <bool Added>
bool passesView(int32_t i) {
    return Added ? sceneTestAddedVisible(currentScene, i) : sceneTestWorldVisible(currentScene, i, 1);
}

// Shown objects (visible byte exactly 1) that pass the view test, or hidden ones (exactly 0).
template <bool Added, bool Shown>
int32_t YUB_MSABI tagByView(Args a, int32_t*, const char*) {
    const Table t = table<Added>();
    for (int32_t i = 0; i < t.count && i < SCENE_OBJECTS; ++i) {
        if (!t.objects[i]) continue;
        // The visible byte is tested first, so the view test runs just for shown objects. A shown
        // object that fails the view test is tagged by neither form, and neither is one whose byte
        // is, say, 2.
        if (Shown ? (t.visible[i] == 1 && passesView<Added>(i)) : t.visible[i] == 0) t.tags[i] = a[0].intValue;
    }
    return 0;
}

// The prop creation reads the shape byte; the pack saves the flag byte.
int32_t YUB_MSABI setAddedTag(Args a, int32_t*, const char*) {
    if (!argAdded(a)) return -1;
    // Keeps the low 8 bits: 258 is stored as 2 and -1 as 255.
    const auto byte = uint8_t(a[1].intValue & 0xFF);
    currentScene->addedObjectFlag[a[0].intValue] = byte;
    currentScene->propShapes[a[0].intValue] = byte;
    return 0;
}

// Despite the similar name this leaves the tag arrays of setTag alone; resetTag clears those.
int32_t YUB_MSABI resetTags(Args, int32_t*, const char*) {
    std::fill(std::begin(currentScene->propEnvironments), std::end(currentScene->propEnvironments),
              NAME_TAG_NO_PROP_ENVIRONMENT);
    return 0;
}

// --- scene ids

// Ids wrap in 32 bits like the script's own int arithmetic (INT_MIN gives INT_MAX).
int32_t wrapAdd(int32_t v, int32_t d) { return int32_t(uint32_t(v) + uint32_t(d)); }

// Scripts count scene ids from 1 and the scene stores them from 0: setSceneID(5) stores 4, and
// getSceneID adds the 1 back and answers 5.
int32_t YUB_MSABI setSceneID(Args a, int32_t*, const char*) {
    currentScene->sceneId = wrapAdd(a[0].intValue, -1);
    return 0;
}

int32_t YUB_MSABI getSceneID(Args, int32_t*, const char*) { return wrapAdd(currentScene->sceneId, 1); }

// Answers the stored id without adding 1, so an object stored with id 4 answers 4 here, while
// getSceneID would answer 5 for the same stored value.
template <bool Added>
int32_t YUB_MSABI sceneIdOf(Args a, int32_t*, const char*) {
    const MeshObject* o = at<Added>(a);
    return o ? o->sceneId : -1;
}

// The group is compared with the stored id as it is (no - 1).
template <bool Added>
int32_t YUB_MSABI groupVisible(Args a, int32_t*, const char*) {
    const Table t = table<Added>();
    // Because ids are compared raw, the group set by setSceneID(5) is reached here as 4. The new
    // visible value is cut to a byte, so 256 hides the group just as 0 does.
    for (int32_t i = 0; i < t.count && i < SCENE_OBJECTS; ++i)
        if (t.objects[i] && t.objects[i]->sceneId == a[0].intValue) t.visible[i] = uint8_t(a[1].intValue);
    return 0;
}

// --- visibility and view tests

template <bool Added>
int32_t YUB_MSABI toggleVisible(Args a, int32_t*, const char*) {
    if (!at<Added>(a)) return -1;
    // Values other than 0 and 1 are stored as given, but the tag functions that test for exactly 1
    // or exactly 0 then pass the object by.
    table<Added>().visible[a[0].intValue] = uint8_t(a[1].intValue);
    return 0;
}

template <bool Added>
int32_t YUB_MSABI isVisible(Args a, int32_t*, const char*) {
    // The byte reads back as 0 to 255, so -1 can only mean a refused number.
    return at<Added>(a) ? table<Added>().visible[a[0].intValue] : -1;
}

template <bool Added>
int32_t YUB_MSABI testOcclusionOf(Args a, int32_t*, const char*) {
    if (!at<Added>(a)) return -1;
    return passesView<Added>(a[0].intValue) ? 1 : 0;
}

int32_t YUB_MSABI testOcclusion(Args a, int32_t*, const char*) {
    Vec3 v;
    if (!argVec3(a[0], v)) return -1;
    return sceneTestSphereVisible(currentScene, v, a[1].floatValue) ? 1 : 0;
}

int32_t YUB_MSABI setOcclusionAgressive(Args a, int32_t*, const char*) {
    // Only exactly 1 switches it on; 2 or -1 switches it off.
    currentScene->occlusionAggressive = a[0].intValue == 1 ? 1 : 0;
    return 0;
}

// Each row pairs a script declaration with its handler. Handlers read their arguments by position,
// so a changed parameter list needs a matching change in the handler. The first template argument
// picks added (true) or world (false) objects; a second one picks Whole, Next or Shown.
const BuiltinIntRow nameTagIntRows[] = {
    {"int nameWorld(int n,char *s)", nameOf<false>},
    {"int nameAdded(int n,char *s)", nameOf<true>},
    {"int getWOName(int wo,char * s)", getName<false>},
    {"int getWOAddedName(int wo,char * s)", getName<true>},
    {"int checkWOName(int wo,char * _name)", checkName<false, true>},
    {"int checkWOAddedName(int wo,char * _name)", checkName<true, true>},
    {"int checkMatchWOName(int wo,char * _name)", checkName<false, false>},
    {"int checkMatchWOAddedName(int wo,char * _name)", checkName<true, false>},
    {"int getWOByName(char * _name)", byName<false, false>},
    {"int getWOByNameNext(char * _name)", byName<false, true>},
    {"int getWOAddedByName(char * _name)", byName<true, false>},
    {"int getWOAddedByNameNext(char * _name)", byName<true, true>},
    {"int getAddedTag(char *s,int n)", getAddedTag},
    {"int getAddedScriptTag(int n,char * stag)", getAddedScriptTag},
    {"int getWOStatus(int wo)", getWOStatus},
    {"int setAddedGlass(int add)", setAddedKind<true>},
    {"int setAddedBasic(int add)", setAddedKind<false>},
    {"int setTagWorld(int n,int tag)", setTag<false>},
    {"int setTagAdded(int n,int tag)", setTag<true>},
    {"int getTagWorld(int wo)", getTag<false>},
    {"int getTagAdded(int add)", getTag<true>},
    {"int resetTagWorld()", resetTag<false>},
    {"int resetTagAdded()", resetTag<true>},
    {"int tagWorldCloser(vector v)", tagCloser<false>},
    {"int tagAddedCloser(vector v)", tagCloser<true>},
    {"int tagWorldName(char * s,int tag)", tagName<false>},
    {"int tagAddedName(char * s,int tag)", tagName<true>},
    {"int setTagWorldVisible(int tag)", tagByView<false, true>},
    {"int setTagWorldOcclusionNonVisible(int tag)", tagByView<false, false>},
    {"int setTagAddedVisible(int tag)", tagByView<true, true>},
    {"int setTagAddedOcclusionNonVisible(int tag)", tagByView<true, false>},
    {"int setAddedTag(int add,int prop)", setAddedTag},
    {"int resetTags()", resetTags},
    {"int setSceneID(int group)", setSceneID},
    {"int getSceneID()", getSceneID},
    {"int sceneIdWorld(int n)", sceneIdOf<false>},
    {"int sceneIdAdded(int n)", sceneIdOf<true>},
    {"int groupWorldVisible(int group,int vs)", groupVisible<false>},
    {"int groupAddedVisible(int group,int vs)", groupVisible<true>},
    {"int toggleWorldVisible(int n,int vs)", toggleVisible<false>},
    {"int toggleAddedVisible(int n,int vs)", toggleVisible<true>},
    {"int isWorldVisible(int wo)", isVisible<false>},
    {"int isAddedVisible(int add)", isVisible<true>},
    {"int testOcclusionWorld(int n)", testOcclusionOf<false>},
    {"int testOcclusionAdded(int n)", testOcclusionOf<true>},
    {"int testOcclusion(vector v,float R)", testOcclusion},
    {"int setOcclusionAgressive(int toggle)", setOcclusionAgressive},
};

}  // namespace

// The rows have static storage, so the returned pointer stays valid for the whole run. There are
// no float rows, hence the null and 0.
BuiltinRowList nameTagBuiltinRows() { return {nameTagIntRows, int32_t(std::size(nameTagIntRows)), nullptr, 0}; }
