#pragma once

// The function-surface rows (newNurbs, modifyNurbs).

#include "host/builtin_registration.h"

BuiltinRowList surfaceBuiltinRows();
