/*
 * Holds the one hook table, whose entries start null by constant initialisation, before any
 * registration call can run.
 */
#include "mesh/mesh_hooks.h"

MeshHooks meshHooks;
