#pragma once

// The scene's part of the player's start-up and frame: the main scene set up once the device exists,
// its clones reset, the scene cleared at the end of start-up, the key-frame playback pointed at the
// main scene's objects, and the secondary scenes handed to the texture steps.

// The shadow length given to the light margin at start-up (setShadowsLength changes it).
extern float shadowLengthSetting;

// The start-up steps of the main scene, each a frame hook the player calls.
void sceneStartupMainScene();
void sceneStartupClear();
void sceneInstallPlayerHooks();

// The player's loading screen for the main scene's loads (the frame hook sceneSetLoadProgress):
// `screen` is called on this thread with the load's progress, at most every 50 ms (null: none).
using SceneLoadingScreen = void (*)(const char* stage, float progress);
void sceneSetLoadingScreen(SceneLoadingScreen screen);
