#pragma once

// Sleeping meshes: a sleeping mesh gives its geometry and sub-meshes up into a swap file of the
// player's private swap folder (while swap files are on) or into a memory pack, and gets them back
// when woken. A sleep that cannot keep the mesh whole leaves it awake; a wake that cannot read the
// mesh back leaves it asleep and says so.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

struct MeshObject;

// -1 while swap files are off; otherwise the number the next swap file gets.
extern std::atomic<int32_t> swapFileCounter;
// The global light-map size (16 at start).
extern std::atomic<int32_t> lightmapSize;

// Makes a private folder "swap-XXXXXX" inside folder (the player's temporary folder) and uses it for
// swap files; false, with no swap folder, when it cannot be made. A folder held before is released.
bool swapDirectorySet(const std::string& folder);
// Deletes the swap files left and the folder; no swap folder afterwards.
void swapDirectoryRelease();
// The swap folder followed by "/", or "" when there is none.
const std::string& swapDirectory();
// "%sfile_%d.temp" with the swap folder and the number.
std::string swapFilePath(int32_t index);
void swapFileRemove(int32_t index);

bool swapDirectoryAvailable();
void swapFilesEnable();
void swapFilesDisable();
void lightmapSizeSet(int32_t size);

// Type 1 or 2 puts the mesh to sleep (a swap file while swapping is on; otherwise type 1 a compressed
// and type 2 a raw memory pack) and returns the bytes stored, or -1 when the sleep failed and the mesh
// stayed awake. Any other type wakes it from where it sleeps: -1 after a wake, -2 when the wake failed
// and the mesh still sleeps. -1 when there was nothing to do.
int32_t meshSleepOrWake(MeshObject* mesh, int32_t type);
// 0 for a mesh without faces (left awake); else asleep := 1 and a sleep of type 1.
int32_t meshSleep(MeshObject* mesh);
// asleep := 1 and a sleep of type 2.
int32_t meshPack(MeshObject* mesh);
// Reads the stream of a memory pack of size bytes into mesh (geometry and sub-meshes), all or
// nothing; the pack is left as it is. False when the pack is damaged.
bool meshReadPack(MeshObject* mesh, const uint8_t* pack, size_t size);
// Wakes a sleeping mesh; false when it could not be woken (it stays asleep).
bool meshWakeIfSwapped(MeshObject* mesh);
