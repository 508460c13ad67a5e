/*
 * Compiles the script of a secondary scene and runs its open, loop and close functions, along with
 * the scene's key-frame step and the methods set on its objects. A compile may run on a detached
 * thread; the program's compileState tells when it is done, opening and closing wait for it, and a
 * call made while it runs is skipped. Open, loop and close work inside a visit that makes the
 * scene the current one. The running program and the playback time are globals shared with the
 * main scene, so they are swapped for the call and put back.
 */
#include "scene/secondary/secondary_program.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "device/device_log.h"
#include "device/draw/draw_selection.h"
#include "device/buffers/effect_buffer.h"
#include "foundation/maths/mat4.h"
#include "host/builtin_table.h"
#include "host/main_program.h"
#include "host/running_program.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/frame_drive.h"
#include "player/window/input_state.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "player/window/view_camera.h"
#include "player/window/view_input.h"
#include "scene/bones/bone_tree.h"
#include "scene/frame/camera_placement.h"
#include "scene/objects/clone_slots.h"
#include "scene/textures/detail_streaming.h"
#include "scene/keyframe_anim.h"
#include "scene/lighting/light_assignment.h"
#include "scene/lighting/merged_geometry.h"
#include "scene/objects/object_jobs.h"
#include "scene/objects/property_text.h"
#include "scene/render_hooks.h"
#include "scene/scene_context.h"
#include "scene/scene_housekeeping.h"
#include "scene/scene_run_state.h"
#include "scene/objects/object_buffers.h"
#include "scene/secondary/secondary_build.h"
#include "scene/secondary/secondary_scene.h"
#include "script/bytecode/bytecode.h"
#include "script/compile/compile_errors.h"
#include "script/run/executor.h"
#include "script/run/parallel_functions.h"
#include "script/compile/program_completion.h"
#include "script/script_program.h"
#include "script/script_records.h"
#include "script/compile/source_stream.h"
#include "script/compile/struct_type.h"
#include "script/compile/top_level_compile.h"

// Tells a method what it is being called for, set by sceneRunObjectMethods before each group: 1
// for an added object, -1 for a world object, 666 for a clone's own method, 2 and -2 for a clone
// running the method of its added or world source. It keeps the last value afterwards.
int32_t methodKind = 0;

namespace {

constexpr auto SECONDARY_WAIT_LIMIT = std::chrono::seconds(60);

// Parses and finishes `program` from the wrapped text, holding the compile lock throughout.
void compileInto(ScriptProgram* program, const std::string& wrapped)
{
    // The error mode and error list changed below are shared by all compiles, so two threads must
    // not be in here together.
    const std::lock_guard<std::mutex> compiling(scriptCompileLock());
    // Errors of secondary programs are not reported; the mode the caller had comes back afterwards.
    const int32_t previousMode = compileErrorMode();
    setCompileErrorMode(COMPILE_ERRORS_DROPPED);
    clearCompileErrors();
    SourceStream stream{};
    // When no stream can be made, the program stays as it was created and the caller still marks
    // it finished.
    if (sourceStreamFromText(&stream, wrapped.c_str())) {
        compileTopLevel(program, &stream);
        compileScriptUnit(program, const_cast<BuiltinRow*>(builtinTableRows()),
                          const_cast<HostValueRow*>(secondaryHostValueTable));
    }
    releaseSourceStream(&stream);
    clearCompileErrors();
    setCompileErrorMode(previousMode);
}

// The storage is raw and the program is set up in place, so it has to be taken down the same way:
// destroyScriptProgram, then operator delete, as secondarySceneDropProgram does.
ScriptProgram* newProgram()
{
    void* storage = ::operator new(sizeof(ScriptProgram));
    return createScriptProgram(static_cast<ScriptProgram*>(storage));
}

// Takes the text by value because the thread is detached and outlives the caller's string.
void compileThread(ScriptProgram* program, std::string wrapped)
{
    compileInto(program, wrapped);
    // The release pairs with the acquire in compileRunning: whoever reads the finished state also
    // sees everything the compile wrote.
    program->compileState.store(COMPILE_STATE_FINISHED, std::memory_order_release);
}

// No program counts as not running, so waiting on an empty record returns at once.
bool compileRunning(const ScriptProgram* program)
{
    return program && program->compileState.load(std::memory_order_acquire) == COMPILE_STATE_RUNNING;
}

void rebuildMatrix(MeshObject* o)
{
    mat4Identity(o->worldMatrix);
    mat4RotateEulerDeg(o->worldMatrix, o->rotation.x, o->rotation.y, o->rotation.z);
    mat4AddTranslation(o->worldMatrix, o->position.x, o->position.y, o->position.z);
}

// What open and close both put back: the clipping factor, the run-time objects, the run settings and
// level of detail off.
void resetRunSettings(SceneContext* s)
{
    s->clipping = 1.0f;
    sceneFreeRunObjects(s);
    sceneResetRunSettings(s);
    devEnableLod(sceneOperationsDevice(), 0);
}

// A script may have put another effect on an added object's buffers; the render layer gives each
// back the one it was built with.
void restoreAddedEffects(SceneContext* s)
{
    if (!secondarySceneHooks.restoreBufferEffect)
        return;
    // A buffer is looked at only when its object exists. Its level-of-detail alternate carries an
    // effect of its own and is given back separately.
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
        if (EffectBuffer* b = s->addedObjects[i] ? s->addedBuffers[i] : nullptr) {
            secondarySceneHooks.restoreBufferEffect(b);
            if (b->lodAlternate)
                secondarySceneHooks.restoreBufferEffect(b->lodAlternate);
        }
}

void removeMethods(SceneContext* s)
{
    for (int32_t i = 0; i < SCENE_OBJECTS; ++i) {
        s->worldMethods[i] = nullptr;
        s->addedMethods[i] = nullptr;
    }
    // The clone table is made on demand, so it is asked first whether it exists.
    for (int32_t n = 0; s->cloneSlots.made() && n < SCENE_CLONE_SLOTS; ++n)
        s->cloneSlots[n].registeredMethod = nullptr;
    s->cloneMethodsOn = 0;
}

// A method is called with the records of a prepared frame in its parameters: the index, then
// struct records whose data are copies of the position and rotation.
void callMethod(SecondaryScene* record, CompiledFunction* f, int32_t index, const Vec3& position, const Vec3& rotation)
{
    if (!f)
        return;
    // Room for a whole vector value (the script's vectors may be wider than three floats).
    float copies[2][16] = {{position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z}};
    // Three floats unless the program's own vector type says otherwise. A size that is not
    // positive or exceeds the 64 bytes of one copy falls back to 12, so the script cannot read
    // past the copy.
    int32_t vectorBytes = 12;
    if (f->structTypes && f->structTypeCount && *f->structTypeCount > STRUCT_VECTOR)
        vectorBytes = f->structTypes[STRUCT_VECTOR].sizeBytes;
    if (vectorBytes <= 0 || vectorBytes > int32_t(sizeof copies[0]))
        vectorBytes = 12;
    for (int32_t p = 0; p < f->paramCount && p < 7 && p < SCRIPT_PARAM_COUNT; ++p) {
        ScriptVariable& v = f->params[p];
        char* name = v.name;  // the parameter keeps its name
        // The index parameter keeps its declared kind; the others are passed as structs whatever
        // they were declared as.
        const int32_t kind = p == 0 ? v.kind : VAR_STRUCT;
        // The whole variable is cleared, so no value of an earlier call remains; the name is
        // carried across because the program still refers to it.
        v = ScriptVariable{};
        v.name = name;
        v.kind = kind;
        v.structType = -1;
        v.count = -1;
        v.hasInit = 1;
        if (p == 0)
            v.intValue = index;
        if (p == 1 || p == 2) {
            // Typed as vectors with their size: member reads of this language need both.
            v.structType = STRUCT_VECTOR;
            v.count = vectorBytes;
            // All three pointers lead to the same copy, which lives on this stack frame. A script
            // can change it without moving the object, and must not keep it after the call.
            v.text = reinterpret_cast<char*>(copies[p - 1]);
            v.intData = reinterpret_cast<int32_t*>(copies[p - 1]);
            v.floatData = copies[p - 1];
        }
    }
    // Without a record the scene is not a secondary one, and the method runs with the host values
    // of whichever program is running now.
    if (record)
        secondarySceneCallFunction(record, f);
    else
        runScriptFunctionFloat(f, runningProgram ? runningProgram->hostValues : nullptr, nullptr);
}

} // namespace

// The visit stack is searched first, innermost visit first, because duplicates share one scene.
// With duplicates in slots 2 and 5 and slot 5 being visited, the stack gives 5, where the table
// search alone would give 2.
SecondaryScene* secondarySceneOfCurrent()
{
    for (int32_t d = secondarySceneStack.depth - 1; d >= 0; --d)
        if (SecondaryScene* r = secondarySceneAt(secondarySceneStack.numbers[d]); r && r->scene == currentScene)
            return r;
    for (SecondaryScene* r : secondarySceneTable)
        if (r && r->scene == currentScene)
            return r;
    return nullptr;
}

// A record also counts as in use when another record on the stack shares its scene or program, as
// duplicates do. The null tests keep two records without a scene or program from matching.
bool secondarySceneInUse(const SecondaryScene* r)
{
    if (!r)
        return false;
    if ((r->scene && r->scene == currentScene) || (r->program && r->program == runningProgram))
        return true;
    for (int32_t d = 0; d < secondarySceneStack.depth; ++d) {
        const SecondaryScene* on = secondarySceneAt(secondarySceneStack.numbers[d]);
        if (on == r || (on && ((r->scene && on->scene == r->scene) || (r->program && on->program == r->program))))
            return true;
    }
    return false;
}

std::string wrapProgramText(const char* text)
{
    std::string wrapped;
    wrapped.reserve(std::strlen(text) + 10);
    wrapped += "{\n";
    wrapped += text;
    wrapped += "\n}\n";
    return wrapped;
}

// False means the compile thread may still be writing the program, so the caller must neither run
// it nor free it.
bool secondarySceneWaitProgram(SecondaryScene* r)
{
    const auto until = std::chrono::steady_clock::now() + SECONDARY_WAIT_LIMIT;
    while (compileRunning(r->program)) {
        if (std::chrono::steady_clock::now() > until) {
            devLog("secondary scene: its program is still compiling after a minute; no longer waiting");
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void secondarySceneDropProgram(SecondaryScene* r)
{
    ScriptProgram* program = r->program;
    // Detached before anything else, so the record never points at a program that is being
    // destroyed.
    r->program = nullptr;
    if (!program)
        return;
    if (compileRunning(program)) {
        // The wait takes a record, and the real one has already let go of the program.
        SecondaryScene probe = {};
        probe.program = program;
        if (!secondarySceneWaitProgram(&probe))
            return;  // the thread still writes it: left behind
    }
    setProgramSourceLines(program, nullptr);
    destroyScriptProgram(program);  // which clears it first
    ::operator delete(program);
}

namespace {

// The name a secondary program's run-time messages give its file: the pack it came with, else (a
// text or a script text of the current scene) the scene's slot.
std::string secondaryProgramName(const SecondaryScene* r)
{
    if (!r->scriptFromText && r->scene && r->scene->scenePath[0] != '\0')
        return r->scene->scenePath;
    return "secondary scene " + std::to_string(r->slotNumber);
}

}  // namespace

// The same text under the same bytecode setting keeps its program and only resets the globals. Any
// other text replaces the program, and a null text leaves the record without one.
void secondarySceneCompileScript(SecondaryScene* r, const char* text, int32_t, int32_t synchronous)
{
    const uint8_t mode = bytecodeTier.load();
    if (r->program && r->compileStamp == mode && r->scriptText && text && std::strcmp(r->scriptText, text) == 0) {
        // After a timeout the globals are left alone, since the compile thread may still be
        // writing them.
        if (secondarySceneWaitProgram(r))
            resetProgramGlobals(r->program);
        return;
    }
    r->compileStamp = mode;
    std::free(r->scriptText);
    // The record keeps its own copy to compare with the next request.
    r->scriptText = text ? strdup(text) : nullptr;
    secondarySceneDropProgram(r);
    if (!text)
        return;
    ScriptProgram* program = newProgram();
    r->program = program;
    // The lines come from the text alone: they are known before a compile thread starts.
    setProgramSourceLines(program, scriptSourceLinesOf(secondaryProgramName(r), text));
    if (threadedCompileSwitch.load() && synchronous == 0) {
        // Set before the thread starts. Set afterwards, it could overwrite the finished state of a
        // quick compile, and every later wait would run to its limit.
        program->compileState.store(COMPILE_STATE_RUNNING, std::memory_order_release);
        // When no thread can be started the exception is caught and control falls through to the
        // compile below, so the program is ready on return.
        try {
            std::thread(compileThread, program, wrapProgramText(text)).detach();
            return;
        } catch (const std::system_error&) {
            // No thread to be had: the compile runs here.
        }
    }
    compileInto(program, wrapProgramText(text));
    program->compileState.store(COMPILE_STATE_FINISHED, std::memory_order_release);
}

// Does nothing without a program or function, during a compile, or when the visit stack takes no
// more. The caller is not told.
void secondarySceneCallFunction(SecondaryScene* r, CompiledFunction* function)
{
    if (!r || !r->program || !function || compileRunning(r->program))
        return;
    if (!secondarySceneStackPush(r->slotNumber))
        return;
    // Calls can nest, so the previous program is kept and put back, and the push is matched by the
    // pop at the end.
    ScriptProgram* previous = runningProgram;
    runningProgram = r->program;
    runScriptFunctionFloat(function, r->program->hostValues, nullptr);
    runningProgram = previous;
    secondarySceneStackPop();
}

// Prepares the objects, saves what the close will put back, and only then calls the script's open
// function. A record without a program gets the object and light preparation alone.
void secondarySceneRunOpen(SecondaryScene* r)
{
    if (!r || !r->scene)
        return;
    SceneContext* s = r->scene;
    s->runByte = 0;
    s->runWord = 2;
    {
        SecondarySceneVisit visit(r);
        sceneStoreAnimationBase(s);
        if (secondarySceneHooks.renderUpdateVisibility)
            secondarySceneHooks.renderUpdateVisibility(s);
        for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
            s->objectFlagsC[i] = s->objectFlagsD[i] = 0;
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (MeshObject* o = s->worldObjects[i]) {
                o->navObject = sceneFindNavObject(i);
                s->objectFlagsB[i] = 1;
                o->boundingRadius = meshGetRadius(o);
                o->changed = 1;
                meshUpdateWorldCoords(o);
            }
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) {
            MeshObject* o = s->addedObjects[i];
            if (!o)
                continue;
            o->navObject = sceneFindNavAddedObject(i);
            parseAddedObjectProperties(s, i);
            o->boundingRadius = meshGetRadius(o);
            o->changed = 1;
            // The tag name must match exactly while NAV may stand anywhere in the name: TAG and
            // FLOOR_NAV2 start hidden, TAG2 starts shown.
            const bool hidden = std::strcmp(o->name, "TAG") == 0 || std::strstr(o->name, "NAV") != nullptr;
            s->objectFlagsA[i] = hidden ? 0 : 1;
            meshUpdateWorldCoords(o);
            // Starts inverted, so the first vertex sets both corners. The world positions read
            // here are those meshUpdateWorldCoords has just computed.
            Vec3 low{1000000, 1000000, 1000000}, high{-1000000, -1000000, -1000000};
            for (int32_t v = 0; v < o->vertexCount; ++v) {
                const Vec3& w = o->vertices[v].worldPosition;
                low = {std::fmin(low.x, w.x), std::fmin(low.y, w.y), std::fmin(low.z, w.z)};
                high = {std::fmax(high.x, w.x), std::fmax(high.y, w.y), std::fmax(high.z, w.z)};
            }
            // Stored relative to the object's position: at x 10 with vertices from 8 to 13, the
            // bounds run from -2 to 3.
            o->boundsMin = {low.x - o->position.x, low.y - o->position.y, low.z - o->position.z};
            o->boundsMax = {high.x - o->position.x, high.y - o->position.y, high.z - o->position.z};
        }
        sceneLightTableToBackup(s);
        sceneAssignAllLights(s);
        sceneLightTableFromBackup();
        sceneClearObjectEffects(s);
        s->savedAddedCount = s->addedCount;
        s->runByte = 0;
        s->runWord = 2;
        if (r->program) {
            for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
                if (MeshObject* o = s->worldObjects[i])
                    meshComputeFaceCentres(o);
            // Navigation meshes are walked, not hit: they keep no face centres.
            for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
                if (MeshObject* o = s->addedObjects[i]; o && o->navObject < 0)
                    meshComputeFaceCentres(o);
            sceneResetOwnMulti(s);
            sceneClearEffectRegistry(s);
            resetRunSettings(s);
            // Must precede the open function, which may register methods of its own.
            removeMethods(s);
            sceneCollectAddedTextureUse(s);
            s->animationPause = 0;
            for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
                if (BoneTree* tree = s->worldBoneTrees[i])
                    boneTreeResetMotion(tree);
            for (MeshObject* const* table : {s->worldObjects, s->addedObjects})
                for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
                    if (table[i])
                        meshComputeBoundingSphere(table[i]);
            // Placements and settings are saved before the script can change them;
            // secondarySceneRunClose restores both.
            sceneSaveWorldPlacements(s);
            std::memcpy(r->settingsSnapshot, s->settingsBlock, sizeof r->settingsSnapshot);

            // The result is not needed here: if the compile is still running after the wait, the
            // call of the open function below skips itself.
            secondarySceneWaitProgram(r);
            sceneComputeBoneKeyExtents(s);
            for (std::atomic<int32_t>& slot : r->program->parallelSlots)
                slot.store(0);
            sceneSaveObjectRadii(s);
            // Counted before the call so that only the new objects are refreshed. With 4 before
            // and 6 after, the refresh starts at index 4.
            const int32_t added = s->addedCount;
            secondarySceneCallFunction(r, r->program->openFn);
            sceneLightTableToBackup(s);
            if (s->addedCount != added)
                sceneRefreshAddedFrom(s, added);
            sceneLightTableFromBackup();
            inputState.virtualMouseX = inputState.virtualMouseY = 0.0f;
        }
    }
    // Done after the visit has ended. The animation time of 0 makes the first loop start at the
    // first key.
    viewCamera.target = Vec3{0, 0, 0};
    s->cameraTarget = Vec3{0, 0, 0};
    s->animationTime = 0.0f;
}

// Returns 0 for an empty slot or without animation, else the result of the key-frame step.
int32_t secondarySceneRunLoop(int32_t number, bool sceneCamera, bool orbitCamera, bool animate)
{
    SecondaryScene* r = secondarySceneAt(number);
    if (!r || !r->scene)
        return 0;
    SceneContext* s = r->scene;
    int32_t result = 0;
    {
        SecondarySceneVisit visit(r);
        if (orbitCamera) {
            if (secondarySceneHooks.cameraComputeDirection)
                secondarySceneHooks.cameraComputeDirection();
            if (secondarySceneHooks.cameraFollowTarget)
                secondarySceneHooks.cameraFollowTarget();
        }
        if (sceneCamera) {
            if (secondarySceneHooks.cameraFollowTarget)
                secondarySceneHooks.cameraFollowTarget();
            // The scene's own camera follows; the view is built for it but not given to the device.
            cameraResetTargetPlacement(s);
            s->cameraEye = viewCamera.eye;
            s->cameraTarget = viewCamera.target;
            // The view is built from a direction, so the eye is subtracted from the target. The
            // roll comes from the shared camera placement.
            const Vec3 direction{viewCamera.target.x - viewCamera.eye.x, viewCamera.target.y - viewCamera.eye.y,
                                 viewCamera.target.z - viewCamera.eye.z};
            mat4Identity(viewMatrix);
            mat4ViewFromDir(viewMatrix, viewCamera.eye, direction, cameraPlacement.cameraRoll);
        }
        for (MeshObject* const* table : {s->worldObjects, s->addedObjects})
            for (int32_t i = 0; i < SCENE_OBJECTS; ++i)
                if (table[i])
                    table[i]->changed = 1;
        // The scene runs on its own clock: its animation time stands in for the global playback
        // time during the step and is stored back after it. With the global time at 120.5 and the
        // scene at 3, script and keys see 3, and the global returns to 120.5.
        const float kept = playbackTime;
        playbackTime = s->animationTime;
        if (r->program) {
            const int32_t added = s->addedCount;
            secondarySceneCallFunction(r, r->program->loopFn);
            sceneRunObjectMethods(s);
            // Checked after both the loop function and the methods, since either can add objects.
            if (s->addedCount != added) {
                sceneLightTableToBackup(s);
                sceneRefreshAddedFrom(s, added);
                sceneLightTableFromBackup();
                sceneSaveObjectRadii(s);
            }
        }
        if (animate)
            result = secondarySceneAnimationStep();
        s->animationTime = playbackTime;
        playbackTime = kept;
    }
    return result;
}

// Advances the playback time and places the camera and objects for it. Returns 1 only when play is
// set to run once and the time has passed the last key; the objects then stay where the previous
// step put them.
int32_t secondarySceneAnimationStep()
{
    SceneContext* s = currentScene;
    animationOffsetPosition = animationOffsetRotation = Vec3{};
    if (secondarySceneHooks.renderUpdateVisibility)
        secondarySceneHooks.renderUpdateVisibility(s);
    KeyframeStore* k = s->keyframes;
    if (!k || !k->active)
        return 0;
    float t = playbackTime;
    // Written as a negated comparison so that a NaN also goes back to 0.
    if (!(t >= 0.0f) || t > float(KEYFRAME_CUT_FLAGS) * 4.0f)
        t = 0.0f;
    const int32_t key = int32_t(t);
    k->currentKey = key;
    // Keys outside the flag table read as not cut, which covers key + 1 at the end of the table.
    auto cutAt = [&](int32_t n) { return n >= 0 && n < KEYFRAME_CUT_FLAGS ? k->cut[n] : uint8_t(0); };
    // At a cut the time jumps to the next key instead of gliding through the gap, unless that key
    // is flagged with 1 too. With a flag on key 5 and none on 6, a time of 5.3 becomes 6.
    if (cutAt(key) != 0 && cutAt(key + 1) != 1)
        t = float(key + 1);
    else
        t += float(k->speed) * (timeDt() * 0.1f) * 0.01f;
    playbackTime = t;
    if (t > float(k->lastKey) && playerParam(PARAM_SINGLE) == 1)
        return 1;
    // The number of keys: a last key of 99 gives 100, and playback wraps there.
    const int32_t n = k->lastKey + 1;
    if (n <= 0)
        return 0;
    // 100.4 becomes 0.4 and counts one loop. A time of exactly 100 is not reduced, but the
    // remainder below still turns it into key 0.
    if (t > float(n)) {
        t -= float(n);
        playbackTime = t;
        ++k->loopCount;
    }
    // A pause stops the placing only; the playback time above has already moved on.
    if (s->animationPause != 0)
        return 0;
    // The last key blends into the first: with 100 keys, a time of 99.25 gives keys 99 and 0 and a
    // fraction of 0.25.
    const int32_t k1 = int32_t(int64_t(t) % n);
    const int32_t k2 = (k1 + 1) % n;
    const float f = t - std::trunc(t);
    if (playerParam(PARAM_CAMERA))
        sceneAnimCameraAt(s, k, k1, k2, f);
    // A world object with a non-zero mark is placed by another owner, and moving it here would
    // fight with that.
    for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
        if (s->worldSlotKindMark[i] == 0 && s->worldAnimMode[i] != 0)
            sceneAnimWorldObjectAt(s, k, i, k1, k2, f);
    for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i) {
        MeshObject* o = s->addedObjects[i];
        if (!o || s->addedTags[i] >= 0)
            continue;
        // Not animated, but its matrix must still follow a position or rotation the script has
        // set.
        if (s->addedAnimMode[i] == 0)
            rebuildMatrix(o);
        else
            sceneAnimAddedObjectAt(s, k, i, k1, k2, f);
    }
    return 0;
}

// One record per function, kept for the life of the process. Map nodes do not move, so the
// returned pointer stays valid as others are added, and the same function gives the same pointer
// again.
MethodRef* methodRefOf(CompiledFunction* function)
{
    if (!function)
        return nullptr;
    static std::mutex lock;
    static std::map<CompiledFunction*, MethodRef> records;
    std::lock_guard<std::mutex> hold(lock);
    return &records.try_emplace(function, MethodRef{function}).first->second;
}

// Runs methods in a fixed order: added objects, world objects, clones with their own method, then
// clones through the method of their source. A clone with both kinds can therefore be called twice
// in one pass.
void sceneRunObjectMethods(SceneContext* s)
{
    if (!s)
        return;
    SecondaryScene* record = secondarySceneOfCurrent();
    // A record is used only when it belongs to the scene being run; otherwise callMethod takes the
    // running program.
    if (record && record->scene != s)
        record = nullptr;
    auto run = [&](MethodRef* m, int32_t index, const Vec3& p, const Vec3& r) {
        if (m)
            callMethod(record, m->function, index, p, r);
    };
    // At 258 hidden objects get their calls too; any other non-zero value limits them to shown
    // ones. The world switch below works the same way.
    if (s->addedMethodsSwitch) {
        methodKind = 1;
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
            if (MeshObject* o = s->addedObjects[i]; o && (s->addedMethodsSwitch == 258 || s->objectFlagsA[i]))
                run(s->addedMethods[i], i, o->position, o->rotation);
    }
    if (s->worldMethodsSwitch) {
        methodKind = -1;
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            if (MeshObject* o = s->worldObjects[i]; o && (s->worldMethodsSwitch == 258 || s->objectFlagsB[i]))
                run(s->worldMethods[i], i, o->position, o->rotation);
    }
    auto place = [](const CloneSlot& c, Vec3* p, Vec3* r) {
        *p = {c.position[0], c.position[1], c.position[2]};
        *r = {c.rotation[0], c.rotation[1], c.rotation[2]};
    };
    const int32_t clones = s->cloneCount < SCENE_CLONE_SLOTS ? s->cloneCount : SCENE_CLONE_SLOTS;
    if (s->cloneMethodsOn) {
        methodKind = 666;
        for (int32_t i = 0; i < clones; ++i)
            if (auto* f = static_cast<CompiledFunction*>(s->cloneSlots[i].registeredMethod)) {
                Vec3 p, r;
                place(s->cloneSlots[i], &p, &r);
                callMethod(record, f, i, p, r);
            }
    }
    if (s->clonesOfWorldMethods || s->clonesOfAddedMethods)
        for (int32_t i = 0; i < clones; ++i) {
            const CloneSlot& c = s->cloneSlots[i];
            if (c.source < 0 || c.source >= SCENE_OBJECTS)
                continue;
            Vec3 p, r;
            place(c, &p, &r);
            // The source's method gets the clone's index and placement, not the source's. Clone 7
            // of world object 3, with source kind 0, calls the method of world slot 3 with index 7
            // and methodKind -2.
            if (s->clonesOfWorldMethods && c.sourceKind < 2) {
                methodKind = -2;
                run(s->worldMethods[c.source], i, p, r);
            } else if (s->clonesOfAddedMethods && (c.sourceKind == 2 || c.sourceKind == 3)) {
                methodKind = 2;
                run(s->addedMethods[c.source], i, p, r);
            }
        }
}

// Lets running work finish, calls the script's close function, then puts back what the open saved.
// The order matters: restored after the call, the placements and settings also lose whatever the
// close function changed.
void secondarySceneRunClose(SecondaryScene* r)
{
    if (!r || !r->scene)
        return;
    SceneContext* s = r->scene;
    {
        SecondarySceneVisit visit(r);
        restoreAddedEffects(s);
        // Object workers may still be using the scene, so they end before the script runs or
        // anything is freed.
        waitObjectWorkers();
        // A program still compiling after the wait is passed over, but the restoring below happens
        // all the same.
        if (r->program && secondarySceneWaitProgram(r)) {
            // Parallel functions the program started are given up to 5000 to become idle before
            // its methods and state are taken away.
            waitParallelIdleFor(r->program, 5000);
            removeMethods(s);
            secondarySceneCallFunction(r, r->program->closeFn);
        }
        sceneRestoreWorldPlacements(s);
        std::memcpy(s->settingsBlock, r->settingsSnapshot, sizeof s->settingsBlock);
        sceneFreeRunExtras(s);
        resetRunSettings(s);
        for (int32_t i = 0; i < s->worldCount && i < SCENE_OBJECTS; ++i)
            sceneStartObjectJob(s, i, OBJECT_JOB_AWAKE_WORLD);
        for (int32_t i = 0; i < s->addedCount && i < SCENE_OBJECTS; ++i)
            sceneStartObjectJob(s, i, OBJECT_JOB_AWAKE_ADDED);
        // The jobs started just above work on this scene, so they have to finish before the clones
        // are reset and the visit ends.
        waitObjectWorkers();
        clonesResetAll(s);
        s->runByte = 0;
        s->runWord = 2;
    }
}

// The search takes no scene argument and works on the current one, so the main scene is made
// current for the call and the previous one put back.
int32_t mainSceneFindNavObject(int32_t n)
{
    SceneContext* kept = currentScene;
    currentScene = &mainScene;
    const int32_t found = sceneFindNavObject(n);
    currentScene = kept;
    return found;
}
