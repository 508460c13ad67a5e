#pragma once

// A program pack with one world object, two added objects (the second named "TAG") and an animation
// of four keys, for the playback tests and the animated-pack tool.
//   world 0:  position (0,0,0) (10,0,0) (20,4,0) (30,0,0), rotation y 0, 30, 90, 0; base (1,2,3)
//   added 0:  position (0,0,0) (0,4,0) (0,8,0) (0,0,0), orientation identity except key 2: 90
//             degrees about y; base (-1,-2,-3)
//   added 1 ("TAG"): position x 0, 1, 2, 3

#include "../scene/pack_fixtures.h"
#include "scene/pack/scene_pack_writer.h"

#include <cmath>
#include <string>

inline constexpr int32_t ANIMATED_PACK_LAST_KEY = 3;

inline ScenePackRecord animatedPackRecord(const std::string& script, int32_t speed) {
    ScenePackRecord r = scenePackProgramRecord(script);
    r.worldObjects.resize(1);
    r.worldObjects[0].mesh = makeMesh("ground", 4, 2);
    r.addedObjects.resize(2);
    r.addedObjects[0].mesh = makeMesh("crate", 4, 2);
    r.addedObjects[1].mesh = makeMesh("TAG", 3, 1);
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);

    r.hasAnimation = true;
    PackAnimation& a = r.animation;
    a.hasAnimation = 1;
    a.keyCount = ANIMATED_PACK_LAST_KEY;
    a.playSpeed = speed;
    a.cutFlags.assign(8192, 0);
    const int32_t keys = ANIMATED_PACK_LAST_KEY + 1;
    a.cameraKeys.assign(size_t(keys) * 10, 0.0f);
    a.world.resize(1);
    PackAnimation::Row& world = a.world[0];
    const float worldBase[6] = {1, 2, 3, 0, 0, 0};
    std::copy(worldBase, worldBase + 6, world.base);
    const float worldX[4] = {0, 10, 20, 30}, worldY[4] = {0, 0, 4, 0}, worldTurn[4] = {0, 30, 90, 0};
    for (int32_t k = 0; k < keys; ++k) world.keys.insert(world.keys.end(), {worldX[k], worldY[k], 0, 0, worldTurn[k], 0, 0});
    a.added.resize(2);
    PackAnimation::Row& crate = a.added[0];
    const float crateBase[6] = {-1, -2, -3, 0, 0, 0};
    std::copy(crateBase, crateBase + 6, crate.base);
    const float crateY[4] = {0, 4, 8, 0};
    const float half = std::sqrt(0.5f);
    for (int32_t k = 0; k < keys; ++k) {
        // Orientation as stored: x, y, z, w.
        const float qy = k == 2 ? half : 0.0f, qw = k == 2 ? half : 1.0f;
        crate.keys.insert(crate.keys.end(), {0, crateY[k], 0, 0, 0, 0, 0, qy, 0, qw, 0});
    }
    PackAnimation::Row& tag = a.added[1];
    for (int32_t k = 0; k < keys; ++k) tag.keys.insert(tag.keys.end(), {float(k), 0, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    return r;
}

// Objects and the animation block; no precalculated geometry.
inline bool writeAnimatedPack(const std::string& script, int32_t speed, const char* path, std::string* error) {
    ScenePackSaveOptions options;
    return scenePackWriteRecord(animatedPackRecord(script, speed), path, options, error);
}
