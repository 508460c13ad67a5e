#pragma once

// The handlers of the simulation library, by family.

#include "host/builtin_registration.h"

BuiltinRowList physics2dBuiltinRows();  // the planar worlds, their bodies, outlines and joints
BuiltinRowList iblissBuiltinRows();     // the eight potential-field slots
BuiltinRowList linkBuiltinRows();       // the link-joint merge of the link texts
BuiltinRowList envBuiltinRows();        // physics environments, their stepping and settings
BuiltinRowList staticBuiltinRows();     // the static contents of environments
BuiltinRowList propBuiltinRows();       // props: bodies of added objects, their state and reports
BuiltinRowList contactBuiltinRows();    // contact queries and collision utilities

// Deletes the fields of all eight slots (run start, iblissReset).
void iblissResetSlots();
