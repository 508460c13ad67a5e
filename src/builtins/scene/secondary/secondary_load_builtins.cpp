// Secondary scenes into table slots: the twelve loaders (a pack file, the current scene's objects or
// nothing; textures own or the main scene's; the program of the pack, a string or a script text of
// the current scene), the class form that opens and registers the scene at once, release,
// duplicates and the class unload. One table says how each loader differs. A slot whose scene is
// current or whose program is running (a load from its own OPEN) is neither loaded over nor freed: -1.

#include "builtins/scene/scene_handlers.h"
#include "builtins/scene/secondary/secondary_rows.h"
#include "builtins/scene/textures/image_slots.h"

#include "player/frame/frame_timer.h"
#include "scene/objects/clone_slots.h"
#include "scene/objects/object_tables.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_program.h"
#include "scene/secondary/secondary_scene.h"
#include "script/script_records.h"

#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

enum class Source { Pack, String, ScriptText };

// What a loader does with a slot that already holds a scene.
enum class Occupied {
    SamePathRecompiles,  // the same pack: its own script again (-1); another pack: released first
    RenewsProgram,       // the pack is not reloaded: per-object tables reset, the program compiled (-1)
    SharesAgain,         // a sharing scene: clones reset, tables copied again; its own script again (-1)
    SharesAgainOnly,     // not sharing: nothing (-1); sharing: as SharesAgain with the given program
    OpensAgain,          // the class from a pack: its own script again at once, opened and registered (0)
    Rebuilds,            // released, then made as for an empty slot
};

struct Loader {
    bool file;           // content from a pack file (its name is the second argument)
    bool ownTextures;
    bool sharedObjects;  // marked as sharing the current scene's objects
    bool copyObjects;    // the current scene's tables copied in
    Source source;
    bool synchronous;    // compiled at once, never on a thread
    bool deferred;       // passes the deferred-textures bit
    bool scriptNumber;   // scriptNumber = the script-text number given
    bool opensAsClass;
    Occupied occupied;
};

constexpr Loader LOAD{true, true, false, false, Source::Pack, false, true, false, false, Occupied::SamePathRecompiles};
constexpr Loader LOAD_FROM_STRING{true, true, false, false, Source::String, false, true, false, false, Occupied::RenewsProgram};
constexpr Loader LOAD_FROM_SCRIPT{true, true, false, false, Source::ScriptText, false, true, true, false, Occupied::RenewsProgram};
constexpr Loader SHARED_TEXTURES{true, false, false, false, Source::Pack, true, false, false, false, Occupied::SamePathRecompiles};
constexpr Loader SHARED_TEXTURES_AND_OBJECTS{true, false, true, true, Source::Pack, false, false, false, false, Occupied::SharesAgain};
constexpr Loader SHARED_FROM_STRING{true, false, false, false, Source::String, false, false, false, false, Occupied::RenewsProgram};
constexpr Loader SHARED_FROM_SCRIPT{true, false, false, false, Source::ScriptText, false, false, true, false, Occupied::RenewsProgram};
constexpr Loader FROM_STRING{false, false, true, true, Source::String, false, false, false, false, Occupied::SharesAgainOnly};
constexpr Loader FROM_SCRIPT{false, false, true, true, Source::ScriptText, false, false, true, false, Occupied::SharesAgainOnly};
constexpr Loader LOAD_AS_CLASS{true, true, false, false, Source::Pack, true, false, false, true, Occupied::OpensAgain};
constexpr Loader CLASS_FROM_STRING{false, false, true, false, Source::String, true, false, false, true, Occupied::Rebuilds};
constexpr Loader CLASS_FROM_SCRIPT{false, false, true, false, Source::ScriptText, true, false, false, true, Occupied::Rebuilds};

// Script text 1, 2 or 3 of the current scene for those numbers, else its first; a text the scene
// does not hold compiles as an empty program.
const char* currentScriptText(int32_t n) {
    const char* text = currentScene->scriptTexts[n >= 1 && n <= 3 ? n : 0];
    return text != nullptr ? text : "";
}

// Compiles the record's program anew; duplicates share the program, so they follow it.
void compileProgram(SecondaryScene* r, const char* text, bool fromText, int32_t scriptNumber, bool synchronous) {
    r->scriptFromText = fromText ? 1 : 0;
    r->scriptNumber = scriptNumber;
    secondarySceneCompileScript(r, text, 0, synchronous ? 1 : 0);
    for (SecondaryScene* d : secondarySceneTable)
        if (d != nullptr && d != r && d->duplicateOf == r->slotNumber) d->program = r->program;
    mainSceneStoresSelect();
}

// The class steps after the scene is ready: the open sequence (which also puts the camera target,
// the scene's camera target and its animation time to zero), registration in the current scene
// and a zero base placement.
void openAsClass(SecondaryScene* r, bool withoutFile) {
    if (withoutFile) sceneClearObjectEffects(r->scene);
    secondarySceneRunOpen(r);
    sceneRegisterSecondary(currentScene, r);
    r->baseTranslation = r->baseRotation = Vec3{};
    frameTimerReset();
}

int32_t freshLoad(const Loader& l, int32_t scn, const char* name, const char* text, int32_t scriptNumber) {
    SecondaryScene* r = secondarySceneBuild(scn, l.ownTextures, l.sharedObjects);
    if (r == nullptr) return -1;
    SceneContext* s = r->scene;
    const SecondaryProgramSource source{text, l.scriptNumber ? scriptNumber : -1, l.synchronous};
    if (l.file) {
        if (!secondarySceneLoadPack(r, name, l.deferred)) return -1;
        if (l.copyObjects) {
            // The pack's own objects give way to the current scene's.
            sceneReleaseObjectTables(s);
            s->worldCount = s->addedCount = 0;
            secondarySceneShareObjects(r);
            secondarySceneFinishProgram(r, source);
        } else {
            secondarySceneFinishLoad(r, source);
        }
    } else {
        s->savedAddedCount = s->addedCount;
        s->runByte = 0;
        s->runWord = 2;
        if (l.copyObjects) secondarySceneShareObjects(r);
        secondarySceneFinishProgram(r, source);
    }
    if (l.opensAsClass) openAsClass(r, !l.file);
    return 0;
}

// Only a slot's own record is renewed in place: a duplicate in the slot is released (that frees its
// record only) and the slot loads as an empty one.
int32_t occupiedLoad(const Loader& l, SecondaryScene* r, const char* name, const char* text, int32_t scriptNumber) {
    SceneContext* s = r->scene;
    const int32_t own = l.scriptNumber ? scriptNumber : -1;
    switch (l.occupied) {
    case Occupied::SamePathRecompiles:
        if (name == nullptr || secondaryScenePackPath(name) != s->scenePath) break;
        compileProgram(r, s->scriptTexts[0], false, -1, l.synchronous);
        return -1;
    case Occupied::RenewsProgram:
        secondarySceneResetObjectTables(s);
        compileProgram(r, text, true, own, l.synchronous);
        return -1;
    case Occupied::SharesAgain:
        if (r->sharedObjects) {
            clonesResetAll(s);
            secondarySceneShareObjects(r);
        }
        compileProgram(r, s->scriptTexts[0], false, -1, l.synchronous);
        return -1;
    case Occupied::SharesAgainOnly:
        if (!r->sharedObjects) return -1;
        clonesResetAll(s);
        secondarySceneResetObjectFlags(s);
        secondarySceneShareObjects(r);
        compileProgram(r, text, true, own, l.synchronous);
        return -1;
    case Occupied::OpensAgain:
        compileProgram(r, s->scriptTexts[0], false, -1, true);
        openAsClass(r, false);
        return 0;
    case Occupied::Rebuilds:
        break;
    }
    return freshLoad(l, r->slotNumber, name, text, scriptNumber);
}

template <const Loader& L>
int32_t YUB_MSABI loaderRow(Args a, int32_t*, const char*) {
    const int32_t scn = a[0].intValue;
    if (!secondarySceneNumberValid(scn)) return -1;
    const int32_t programArg = L.file ? 2 : 1;
    const char* text = nullptr;
    int32_t scriptNumber = -1;
    if (L.source == Source::String) {
        text = scriptTextOf(a[programArg]);
        if (text == nullptr) return -1;
    } else if (L.source == Source::ScriptText) {
        scriptNumber = a[programArg].intValue;
        text = currentScriptText(scriptNumber);
    }
    const char* name = L.file ? scriptTextOf(a[1]) : nullptr;
    SecondaryScene* r = secondarySceneAt(scn);
    // A scene whose program called this (or that is current) would be freed or recompiled under it.
    if (secondarySceneInUse(r)) return -1;
    if (r != nullptr && (r->duplicateOf >= 0 || r->scene == nullptr)) {
        secondarySceneRelease(scn);
        r = nullptr;
    }
    if (r != nullptr) {
        // The rows that renew a program in place never read the file name.
        const bool needsName = L.occupied == Occupied::SamePathRecompiles || L.occupied == Occupied::Rebuilds;
        if (needsName && L.file && name == nullptr) return -1;
        return occupiedLoad(L, r, name, text, scriptNumber);
    }
    if (L.file && name == nullptr) return -1;
    return freshLoad(L, scn, name, text, scriptNumber);
}

int32_t YUB_MSABI secondarySceneFree(Args a, int32_t*, const char*) {
    if (secondarySceneInUse(secondarySceneAt(a[0].intValue))) return -1;
    secondarySceneRelease(a[0].intValue);
    return 0;
}

int32_t YUB_MSABI secondarySceneUnloadClass(Args a, int32_t*, const char*) {
    SecondaryScene* r = secondarySceneRecordAt(a[0].intValue);
    if (r == nullptr) return 0;
    secondarySceneRunClose(r);
    sceneUnregisterSecondary(currentScene, r);
    return 0;
}

int32_t YUB_MSABI secondarySceneDuplicateRow(Args a, int32_t*, const char*) {
    return secondarySceneDuplicate(a[0].intValue, a[1].intValue) ? 0 : -1;
}

int32_t YUB_MSABI secondarySceneDuplicateClones(Args a, int32_t*, const char*) {
    if (SecondaryScene* r = secondaryRecordAt(a[0].intValue)) r->perInstanceClones = a[1].intValue != 0 ? 1 : 0;
    return 0;
}

int32_t YUB_MSABI secondarySceneLoadingWithBasicTextures(Args a, int32_t*, const char*) {
    basicTexturesSwitch = a[0].intValue;
    return 0;
}

const BuiltinIntRow secondaryLoadIntRows[] = {
    {"int secondarySceneLoad(int scn,char * name)", loaderRow<LOAD>},
    {"int secondarySceneLoadFromString(int scn,char * fname,char * script)", loaderRow<LOAD_FROM_STRING>},
    {"int secondarySceneLoadFromScript(int scn,char * fname,int script)", loaderRow<LOAD_FROM_SCRIPT>},
    {"int secondarySceneLoadSharedTextures(int scn,char * name)", loaderRow<SHARED_TEXTURES>},
    {"int secondarySceneLoadSharedTexturesAndObjects(int scn,char * name)", loaderRow<SHARED_TEXTURES_AND_OBJECTS>},
    {"int secondarySceneLoadSharedTexturesFromString(int scn,char * fname,char * script)", loaderRow<SHARED_FROM_STRING>},
    {"int secondarySceneLoadSharedTexturesFromScript(int scn,char * fname,int script)", loaderRow<SHARED_FROM_SCRIPT>},
    {"int secondarySceneFromString(int scn,char * script)", loaderRow<FROM_STRING>},
    {"int secondarySceneFromScript(int scn,int script)", loaderRow<FROM_SCRIPT>},
    {"int secondarySceneLoadAsClass(int scn,char *fname)", loaderRow<LOAD_AS_CLASS>},
    {"int secondarySceneClassFromString(int scn,char * script)", loaderRow<CLASS_FROM_STRING>},
    {"int secondarySceneClassFromScript(int scn,int script)", loaderRow<CLASS_FROM_SCRIPT>},
    {"int secondarySceneFree(int scn)", secondarySceneFree},
    {"int secondarySceneUnloadClass(int scn)", secondarySceneUnloadClass},
    {"int secondarySceneDuplicate(int new,int scn)", secondarySceneDuplicateRow},
    {"int secondarySceneDuplicateClones(int scn,int onoff)", secondarySceneDuplicateClones},
    {"int secondarySceneLoadingWithBasicTextures(int onoff)", secondarySceneLoadingWithBasicTextures},
};

}  // namespace

BuiltinRowList secondaryLoadBuiltinRows() { return {secondaryLoadIntRows, int32_t(std::size(secondaryLoadIntRows)), nullptr, 0}; }
