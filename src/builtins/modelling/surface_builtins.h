#pragma once

// The function-surface rows (newNurbs, modifyNurbs) and the formula surface (createSurfaceAdded).

#include "host/builtin_registration.h"

BuiltinRowList surfaceBuiltinRows();
