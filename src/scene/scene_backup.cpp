/*
 * Defines the process-wide snapshot, zero-initialised so that `valid` starts at 0.
 */
#include "scene/scene_backup.h"

SceneBackup sceneBackup{};
