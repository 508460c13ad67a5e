#pragma once

// Built-ins that create, free or resize engine objects (added and world objects, meshes edited in
// place, dialogs and the rest of the toolkit, script effects, RedUvizuz work, secondary scenes) run
// on the main thread only. The main thread's frame holds no lock while LOOP and the renderer use
// those objects, and one built-in's argument records are shared by every caller, so from a script
// thread or a parallel run such a row answers -1 (-1.0 for a float row) and does nothing. The check
// costs the main thread one thread-local read per guarded call and nothing on any other row.

#include "script/builtin_row.h"

// True on a script thread or in a parallel run: where guarded rows refuse.
bool builtinCallOffMainThread();

// A handler that runs `handler` on the main thread and refuses elsewhere; null when every guard is
// taken (registration reports it) or for a null handler.
IntHandler builtinMainThreadGuard(IntHandler handler);
FloatHandler builtinMainThreadGuard(FloatHandler handler);
ContextHandler builtinMainThreadGuard(ContextHandler handler);
// The handler a row's handler runs: for a guard, the handler it guards; otherwise itself.
IntHandler builtinGuardTarget(IntHandler handler);
FloatHandler builtinGuardTarget(FloatHandler handler);
ContextHandler builtinGuardTarget(ContextHandler handler);
