#pragma once

// The main scene handed to the player's per-frame steps (its object refresh and viewer camera):
// the player's sceneObjects table pointed at the main scene's tables and operations.

struct SceneContext;

// Every added object that borrows another's geometry (clone source 0 or more) gets its own again:
// its two borrowed buffer slots emptied without releasing them, its clone source -1.
void sceneUnlinkAddedClones(SceneContext* scene);

void sceneInstallPlayerObjects();
