#pragma once

// The lit frame pack's record: precalculated geometry (so the load puts the scene in high-quality
// mode and the frame is drawn by the lighting-level render), the lighting level given, the second
// ambient colour (0.5, 0.25, 0.75), which per-pixel objects are drawn in without lights, a per-pixel
// world object on a raw white texture (an 80 x 1 x 80 slab whose top is y = 0, y pointing down, with
// a thin pole in a far corner), an 8 x 8 x 8 box as added object 0 standing on it at the origin, and
// one shadow-casting light above and beside the box, at (16, -16, 0). With `sun` there is no light:
// the slab is lit by the sun (render kind 2, the sun its first light), shining along (-1, 2, 0) with
// the colour (0.5, 0.5, 0.5). Written with geometry and without light maps (LIT_FRAME_SAVE).

#include "frame_pack_parts.h"

#include <algorithm>
#include <string>
#include <utility>

inline constexpr Vec3 LIT_FRAME_LIGHT{16.0f, -16.0f, 0.0f};

// The slab, with a thin pole in its far corner that makes its bounds hold the box and the light: the
// box is the slab's added object and lit by the slab's lights.
inline PackMesh litFrameGround(const char* name) {
    PackMesh m = framePackCube(name, 80, 1, {0, 0.5f, 0});
    PackMesh pole = framePackCube("", 1, 30, {39, -15, 39});
    meshAppend(m.get(), pole.get());
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = 0;
    return m;
}

inline ScenePackRecord litFrameRecord(const std::string& script, int32_t level, bool sun) {
    ScenePackRecord r = scenePackProgramRecord(script);
    r.project.header.lightingLevel = level;
    const float second[4] = {0.5f, 0.25f, 0.75f, 1.0f};
    std::copy(second, second + 4, r.sun.sceneColour2);
    r.worldObjects.resize(1);
    r.worldObjects[0].mesh = litFrameGround("ground");
    r.worldObjects[0].kind = sun ? 2 : 0;
    if (sun) {
        const float colour[3] = {0.5f, 0.5f, 0.5f}, direction[3] = {-0.4472136f, 0.8944272f, 0};
        std::copy(colour, colour + 3, r.sun.dayLightColour);
        std::copy(second, second + 4, r.sun.sceneColour);  // a kind-2 object's ambient
        std::copy(direction, direction + 3, r.sun.sunDirection);
    }
    r.geometry.push_back(litFrameGround(""));  // its precalculated copy, which its buffer is built from
    r.geometryCount = 1;
    r.addedObjects.resize(1);
    r.addedObjects[0].mesh = framePackCube("box", 8, 8, {0, -4, 0});
    r.addedObjects[0].objectStatus = 0;
    r.addedFlags.assign(8192, 0);
    r.worldObjectLocked.assign(8192, 0);
    r.worldObjectLocked[0] = 1;  // lit per pixel, not light-mapped
    PackLight light;
    const float slot[8] = {LIT_FRAME_LIGHT.x, LIT_FRAME_LIGHT.y, LIT_FRAME_LIGHT.z, 0.5f, 0.5f, 0.5f, 0.05f, 200};  // colour, attenuation, range
    std::copy(slot, slot + 8, light.slot);
    if (!sun) r.lights.push_back(light);
    PackTexture white;
    white.slot = 0;
    white.width = white.height = 4;
    white.form = PackImageForm::Raw;
    white.data.assign(4 * 4 * 4, 255);
    r.textures.push_back(std::move(white));
    return r;
}

inline ScenePackSaveOptions litFrameSaveOptions() {
    ScenePackSaveOptions options;
    options.geometry = true;
    options.flags = SCENE_PACK_SAVE_NO_LIGHTMAPS;
    return options;
}
