#pragma once

// Flat objects traced from pictures in script char arrays: marching squares over the first byte of
// each 4-byte pixel, the outline offset by the effect value, coincident vertices welded, then the
// post-pass the option names (a relief lifted from a blurred copy of the picture, or each separate
// piece turned by C runtime random angles). The built-ins add the result or replace an added object.

#include <cstdint>

struct MeshObject;
struct SceneContext;

// The two settings of the next traces; program-wide, 0 at start and kept across restarts.
extern float marchingFx;
extern int32_t marchingOption;

// The traced, offset, welded and post-passed mesh of an image of imageSize bytes; null when w or h is
// below 1, the image is shorter than w x h pixels or the trace makes no face. The caller owns it.
MeshObject* marchingTrace(const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid, int32_t nt,
                          int32_t xy);
// The trace appended to the added table, changed: its index, or -1 (nothing traced, or a full table).
int32_t marchingNew(SceneContext* scene, const uint8_t* image, int64_t imageSize, int32_t w, int32_t h, int32_t grid,
                    int32_t nt, int32_t xy);
// The trace in place of added object selected, changed: its index; -666 when selected names no added
// object, -1 when nothing is traced (the object stays). release frees the old object and empties its
// slot (null: the mesh alone is deleted).
int32_t marchingUpdate(SceneContext* scene, int32_t selected, const uint8_t* image, int64_t imageSize, int32_t w,
                       int32_t h, int32_t grid, int32_t nt, int32_t xy,
                       void (*release)(SceneContext* scene, int32_t index) = nullptr);

// Option 1: relief from the blurred first bytes; 2: each piece turned about its centre; 3: each piece
// turned about z about the origin. Then normals of all faces and the changed flag, whatever the option.
// The image holds at least w x h pixels.
void marchingApplyOption(MeshObject* mesh, const uint8_t* image, int32_t w, int32_t h, int32_t option);
// One pass of the 11 x 11 mean (the window clipped to the image, integer division) over w x h bytes.
void marchingBlurBytes(uint8_t* bytes, int32_t w, int32_t h);
