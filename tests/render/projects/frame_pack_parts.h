#pragma once

// Pieces the frame-capture pack makers share: a box mesh for a pack and where a point of the scene
// lands on the player's frame.

#include "foundation/maths/mat4.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "mesh/primitives/primitives.h"
#include "scene/pack/scene_pack_writer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// A w x h x w box centred at c, its faces on texture 0.
inline PackMesh framePackCube(const char* name, float w, float h, const Vec3& c) {
    PackMesh m(meshObjectInit(new MeshObject));
    meshBuildCube(m.get(), w, h, w);
    Mat4 p, n;
    mat4Identity(p);
    mat4Identity(n);
    p.m[12] = c.x;
    p.m[13] = c.y;
    p.m[14] = c.z;
    meshTransformInPlace(m.get(), p, n);
    std::memset(m->name, 0, sizeof(m->name));
    std::strncpy(m->name, name, sizeof(m->name) - 1);
    for (int32_t f = 0; f < m->faceCount; ++f) m->faces[f].texture = 0;
    return m;
}

// Prints "x y": the pixel of a W x H frame where p lands, seen from eye looking at the origin
// through the player's pinhole projection (focal 0.4 W, view y down the screen).
inline void framePackPrintPixel(const Vec3& eye, const Vec3& p, float w, float h) {
    Mat4 view;
    mat4Identity(view);
    mat4ViewFromDir(view, eye, Vec3{-eye.x, -eye.y, -eye.z}, 0.0f);
    const float* m = view.m;
    const float vx = p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12];
    const float vy = p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13];
    const float vz = p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14];
    const float focal = w * 0.4f;
    std::printf("%d %d\n", int(std::lround(w / 2 + focal * vx / vz)), int(std::lround(h / 2 + focal * vy / vz)));
}
