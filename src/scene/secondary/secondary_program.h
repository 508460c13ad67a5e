#pragma once

// A secondary scene's program: compiled at once or on a thread (one compile at a time, whichever
// thread), and the sequences that run it inside the scene: open (per-run preparation, then OPEN()),
// one frame (LOOP(), the object methods, the key-frame step) and close (CLOSE(), then the scene back
// in its loaded state).

#include <cstdint>
#include <string>

struct CompiledFunction;
struct SceneContext;
struct ScriptProgram;
struct SecondaryScene;

// The kind of object the running method serves: 1 added, -1 world, 666 clone, -2 clone of a world
// object, 2 clone of an added object.
extern int32_t methodKind;

// A method a script registered on an object.
struct MethodRef {
    CompiledFunction* function;
};
// The one method record of a function, kept for the process: scenes hold pointers to it, and it
// only names its function. Null for null.
MethodRef* methodRefOf(CompiledFunction* function);

// "{", LF, text, LF, "}", LF.
std::string wrapProgramText(const char* text);
// The record whose scene is current: the innermost running one first, then any in the table; null
// for a scene no record holds.
SecondaryScene* secondarySceneOfCurrent();
// True while the record cannot be freed or given a new program or scene: its scene is current, its
// program is running, or it or a record sharing its scene or program is on the running stack.
bool secondarySceneInUse(const SecondaryScene* record);

// The same text under the same code-generation mode only resets the program's globals. Otherwise
// the old program goes and, for a non-null text, a new one is compiled: on a thread when the
// threaded-compile switch is on and synchronous is 0 (the program is the record's at once, its
// compile state running until the thread ends), else here.
void secondarySceneCompileScript(SecondaryScene* record, const char* text, int32_t reserved, int32_t synchronous);
// Waits (bounded) for a compile thread on the program, then clears, destroys and deletes it; a program
// whose thread never ends is left behind rather than freed under it.
void secondarySceneDropProgram(SecondaryScene* record);
// Waits, bounded, until no compile thread works on the record's program; false when one still does.
bool secondarySceneWaitProgram(SecondaryScene* record);

// Runs one of the program's functions inside a visit already entered: the running program, the
// number pushed on the stack and popped. A ninth nested call is refused (logged, not called).
void secondarySceneCallFunction(SecondaryScene* record, CompiledFunction* function);

void secondarySceneRunOpen(SecondaryScene* record);
// One frame; 1 when a play-once animation reached its end.
int32_t secondarySceneRunLoop(int32_t number, bool sceneCamera, bool orbitCamera, bool animate);
void secondarySceneRunClose(SecondaryScene* record);
int32_t secondarySceneAnimationStep();
void sceneRunObjectMethods(SceneContext* scene);
int32_t mainSceneFindNavObject(int32_t n);
