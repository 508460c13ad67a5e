// Face and material attribute commands: REFLECT, the SETTAG markers, the FACES attribute words,
// environment mapping, glass and shadow casting of added objects, and ALPHATESS.

#include "reduvizuz/bodies/face_attributes.h"

#include "device/textures/texture_slots.h"
#include "foundation/maths/table_random.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_object.h"
#include "reduvizuz/families.h"
#include "reduvizuz/interpreter.h"
#include "reduvizuz/reduvizuz_state.h"
#include "reduvizuz/replace_steps.h"
#include "reduvizuz/surfaces/alpha_tess.h"
#include "reduvizuz/tag_markers.h"
#include "reduvizuz/words.h"
#include "scene/scene_context.h"
#include "scene/scene_image_hooks.h"
#include "scene/textures/texture_slot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Limit on the planes facesSetReflect adds to one object; it must not exceed the size of the
// object's planes array.
constexpr int32_t MAX_PLANES = 6;
constexpr int32_t KIND_GLASS = 4;
constexpr int32_t NO_SHADOW_BIT = 8;

// The focused object of the addressed table, outside selection mode only.
MeshObject* focusedNoSelection(SceneContext* s) { return selectionMode == 1 ? nullptr : genFocused(s); }

// Pays no heed to the addressing modes, so the reflection words reach the selected world object
// even while added objects are addressed. rzReflect tests addedSelectionMode for itself.
MeshObject* focusedWorld(SceneContext* s)
{
    return genValidWorld(s, s->selectedObject) ? s->worldObjects[s->selectedObject] : nullptr;
}

// The plane of face f: its world normal through the world position of its first corner.
bool facePlane(const MeshObject* o, int32_t f, Plane& plane)
{
    const MeshFace& face = o->faces[f];
    if (face.v0 < 0 || face.v0 >= o->vertexCount)
        return false;
    const Vec3& n = face.worldNormal;
    const Vec3& q = o->vertices[face.v0].worldPosition;
    // The last coefficient makes the plane equation 0 at q: normal (0, 1, 0) through (3, 2, 5)
    // gives (0, 1, 0, -2). The world position must be current, so callers run
    // meshUpdateWorldCoords first.
    plane = Plane{n.x, n.y, n.z, -vec3Dot(n, q)};
    return true;
}

// The slot update of SETREFLECT and SETWATERREFLECT; false for a slot outside the table.
bool updateSlot(SceneContext* s, int32_t slot, int32_t percent)
{
    if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS)
        return false;
    TextureSlot& t = s->textureSlots[slot];
    percent = std::clamp(percent, 0, 100);
    t.alphaPercent = uint8_t(percent);
    // The device texture is released where it is made again, so a slot without pixels keeps its own.
    const int32_t gains = uint16_t(t.remapParam);
    genSetTextureReflection(s, slot, percent, t.remapMode, gains & 15, (gains >> 4) & 15, (gains >> 8) & 15);
    return true;
}

void facesSetReflect(SceneContext* s, const RzLine& line)
{
    // For a slot outside the table the whole command is dropped, so no face is flagged for a
    // texture that does not exist.
    if (!updateSlot(s, rzIntWord(line, 2, 0), rzIntWord(line, 3, 0)))
        return;
    MeshObject* o = focusedWorld(s);
    if (o == nullptr)
        return;
    meshUpdateWorldCoords(o);
    // All marked faces are flagged, but the object gains one plane at most, that of the marked
    // face with the highest index. Once the planes are full, faces are still flagged and no plane
    // is added.
    int32_t last = -1;
    for (int32_t f = 0; f < o->faceCount; ++f)
        if (o->faces[f].mark == 1) {
            o->faces[f].ref = 1;
            last = f;
        }
    Plane plane;
    if (last >= 0 && o->planeCount >= 0 && o->planeCount < MAX_PLANES && facePlane(o, last, plane))
        o->planes[o->planeCount++] = plane;
    o->changed = 1;
}

// Replaces whatever planes the object had by this single one and flags all its faces, where
// facesSetReflect adds a plane and flags marked faces.
void setWaterPlane(MeshObject* o, const Plane& plane)
{
    o->planes[0] = plane;
    o->planeCount = 1;
    o->changed = 1;
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].ref = 1;
}

void facesSetWaterReflect(SceneContext* s, const RzLine& line)
{
    if (!updateSlot(s, rzIntWord(line, 2, 0), rzIntWord(line, 3, 0)))
        return;
    MeshObject* o = focusedWorld(s);
    if (o == nullptr || o->faceCount <= 0)
        return;
    meshUpdateWorldCoords(o);
    Plane plane;
    // The last face of the focused object supplies the water plane. Its test comes before any
    // object is written, so a broken index leaves them all unchanged.
    if (!facePlane(o, o->faceCount - 1, plane))
        return;
    setWaterPlane(o, plane);
    // Outside selection mode every world object gets the plane, inside it just the marked ones.
    // The focused object may come up a second time and receives the same plane again.
    const int32_t count = std::min(s->worldCount, GEN_OBJECT_SLOTS);
    for (int32_t i = 0; i < count; ++i)
        if (MeshObject* w = s->worldObjects[i]; w != nullptr && (selectionMode != 1 || selectionMarks[i] != 0))
            setWaterPlane(w, plane);
}

void facesTextureGround(SceneContext* s, int16_t n)
{
    // For a unit normal, y below -0.5 means within 60 degrees of straight down. In selection mode
    // the number goes into the second texture of each selected object, otherwise into the first
    // texture of the focused one.
    auto ground = [&](MeshObject* o, bool second) {
        meshUpdateWorldCoords(o);
        for (int32_t f = 0; f < o->faceCount; ++f)
            if (o->faces[f].normal.y < -0.5f)
                (second ? o->faces[f].texture2 : o->faces[f].texture) = n;
        o->changed = 1;
    };
    if (selectionMode == 1)
        genForEachSelected(s, [&](int32_t, MeshObject* o) { ground(o, true); });
    else if (MeshObject* o = genFocused(s))
        ground(o, false);
}

void facesSetTexRef(SceneContext* s, int32_t n)
{
    // Called for both object tables, whatever is addressed. An object is flagged as changed only
    // if at least one of its faces carries texture n.
    auto mark = [n](MeshObject* o) {
        if (o == nullptr)
            return;
        for (int32_t f = 0; f < o->faceCount; ++f)
            if (o->faces[f].texture == n) {
                o->faces[f].ref = 1;
                o->changed = 1;
            }
    };
    for (int32_t i = 0; i < std::min(s->worldCount, GEN_OBJECT_SLOTS); ++i)
        mark(s->worldObjects[i]);
    for (int32_t i = 0; i < std::min(s->addedCount, GEN_OBJECT_SLOTS); ++i)
        mark(s->addedObjects[i]);
}

// Uses the direction from the object's origin to the face centre as a radius and marks faces whose
// normal lies within about 26 degrees of it. This presumes a shape built around its own origin.
void markFacingAway(MeshObject* o, bool added)
{
    // World objects with renderFlags0 of 1 or more are tested the other way round, so there a
    // normal pointing towards the origin is the one that gets marked.
    const float sign = added || o->renderFlags0 < 1 ? 1.0f : -1.0f;
    for (int32_t f = 0; f < o->faceCount; ++f) {
        MeshFace& face = o->faces[f];
        // Cleared before the index test, so a face with a broken corner ends up unmarked and keeps
        // no older mark.
        face.mark = 0;
        const int32_t v[3] = {face.v0, face.v1, face.v2};
        Vec3 u{0.0f, 0.0f, 0.0f};
        bool inside = true;
        for (int32_t k = 0; k < 3; ++k) {
            if (v[k] < 0 || v[k] >= o->vertexCount) {
                inside = false;
                break;
            }
            const Vec3& p = o->vertices[v[k]].position;
            u = Vec3{u.x + p.x, u.y + p.y, u.z + p.z};
        }
        if (!inside)
            continue;
        u = Vec3{u.x / 3.0f, u.y / 3.0f, u.z / 3.0f};
        vec3Normalize(u);
        // A centre at (0, 2, 0) gives u = (0, 1, 0). With sign 1 the normal (0, 1, 0) scores 1 and
        // is marked; with sign -1 it takes the normal (0, -1, 0) to reach 1.
        if (vec3Dot(u, face.normal) * sign > 0.9f)
            face.mark = 1;
    }
    o->changed = 1;
}

bool alphaTess(SceneContext* s, bool high)
{
    MeshObject* o = genFocused(s);
    // Without a focused object, or when the tessellation gives no mesh, the line still counts as
    // handled and the object keeps its geometry.
    if (o == nullptr)
        return true;
    for (int32_t f = 0; f < o->faceCount; ++f)
        o->faces[f].tag = o->faces[f].mark;
    MeshObject* r = high ? genAlphaTesselateHigh(o, s) : genAlphaTesselate(o, s);
    if (r == nullptr)
        return true;
    // Everything that r needs from o is read before genReplaceFocused puts r in its place.
    genKeepPlacement(r, o);
    r->renderFlags1 = o->renderFlags1;
    genFinishMarksCleared(r);
    r->changed = 1;
    genReplaceFocused(s, r);
    return true;
}

// The added objects a line addresses, markers skipped.
template <class Fn>
bool addedAttribute(RzLine& line, Fn&& fn)
{
    genForEachAddedNoTag(line.scene, [&](int32_t, MeshObject* o) { fn(o); });
    return true;
}

} // namespace

void genMarkRandomFaces(MeshObject* o, int32_t seed, int32_t divisor)
{
    // The position is set even for an object without faces, so the draws of later commands do not
    // depend on the face count being zero.
    tableRandomSetPosition(seed);
    const int32_t n = o->faceCount;
    if (n <= 0)
        return;
    std::vector<int32_t> left(static_cast<size_t>(n)), order(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        left[size_t(i)] = i;
    // The drawn entry is overwritten by the last live one and the live range shrinks by one. With
    // left = 0 1 2 3 and i = 1, face 1 is taken and 0 3 2 remain.
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = tableRandom() % (n - k);
        order[size_t(k)] = left[size_t(i)];
        left[size_t(i)] = left[size_t(n - 1 - k)];
    }
    // Swaps keep order a permutation, so no face can be marked twice. The loop draws n x n
    // numbers, about 16.8 million at the limit, and a change to the limit or to the number of
    // draws changes which faces a given seed marks.
    if (n <= GEN_RANDOM_MARK_SHUFFLE_LIMIT)
        for (int32_t a = 0; a < n; ++a)
            for (int32_t b = 0; b < n; ++b)
                if ((tableRandom() & 0xff) > 128)
                    std::swap(order[size_t(a)], order[size_t(b)]);
    for (int32_t f = 0; f < n; ++f)
        o->faces[f].mark = 0;
    // Integer division: 12 faces with divisor 5 mark 2, and 4 faces mark none although their old
    // marks are gone. The divisor must not be 0.
    for (int32_t k = 0; k < n / divisor; ++k)
        o->faces[order[size_t(k)]].mark = 1;
    o->changed = 1;
}

void genReflectionMap(const uint8_t* rgba, int32_t texels, int32_t curve, int32_t g1, int32_t g2, int32_t g3,
                      uint8_t* out)
{
    // The curve is worked out once for each channel and byte value, so the cost per pixel is three
    // lookups.
    uint8_t table[3][256];
    const int32_t gains[3] = {g1, g2, g3};
    for (int32_t c = 0; c < 3; ++c)
        for (int32_t x = 0; x < 256; ++x) {
            const float t = float(x) / 255.0f;
            float g = t;
            // A byte of 128 becomes 16, 32 or 64 with curves 0, 1 and 2, while 0 and 255 stay as
            // they are. Curve 3 with a gain of 3 would give 384, which the clamp below turns into
            // 255.
            switch (curve) {
            case 0: g = t * t * t * t; break;
            case 1: g = t * t * t; break;
            case 2: g = t * t; break;
            case 3: g = t * float(gains[c]); break;
            default: break;
            }
            table[c][x] = uint8_t(std::min(int32_t(255.0f * g), 255));
        }
    for (int32_t i = 0; i < texels; ++i) {
        const uint8_t* p = rgba + 4 * size_t(i);
        uint8_t* q = out + 4 * size_t(i);
        q[0] = table[0][p[0]];
        q[1] = table[1][p[1]];
        q[2] = table[2][p[2]];
        q[3] = p[3];
    }
}

void genSetTextureReflection(SceneContext* scene, int32_t slot, int32_t percent, int32_t curve, int32_t g1,
                             int32_t g2, int32_t g3)
{
    if (slot < 0 || slot >= SCENE_TEXTURE_SLOTS)
        return;
    TextureSlot& t = scene->textureSlots[slot];
    percent = std::clamp(percent, 0, 100);
    // Scales to a byte with the fraction cut off: 50 percent gives 127, 100 percent gives 255.
    const int32_t alpha = percent * 255 / 100;
    int32_t w = 0, h = 0;
    uint8_t hasAlpha = 0;
    uint8_t* pixels = nullptr;
    // The JPEG 2000 branch is taken when the PNG copy or its decoder is absent, not when decoding
    // the PNG fails.
    if (t.encodedPng != nullptr && sceneImageHooks.decodePng != nullptr)
        pixels = sceneImageHooks.decodePng(t.encodedPng, t.encodedPngLength, 6, alpha, &w, &h, &hasAlpha);
    else if (t.encodedJ2k != nullptr && sceneImageHooks.decodeJ2k != nullptr)
        pixels = sceneImageHooks.decodeJ2k(t.encodedJ2k, t.encodedJ2kLength, 6, alpha, &w, &h, &hasAlpha);
    if (pixels != nullptr && w > 0 && h > 0) {
        // The old pixels go only once the new ones are known to be usable. Both are released with
        // std::free, so the decode hooks must return memory that came from malloc.
        std::free(t.pixels);
        t.pixels = pixels;
        t.width = w;
        t.height = h;
        t.hasAlpha = hasAlpha;
    } else {
        // A decoder may hand back a buffer with no usable size; it is released here, and a null
        // pointer does no harm.
        std::free(pixels);
    }
    t.alphaPercent = uint8_t(percent);
    t.remapMode = uint8_t(curve);
    // Gains 1, 2 and 3 are stored as 1 + 32 + 768 = 801. Each keeps its low four bits, so 15 is
    // the largest gain that survives storing.
    t.remapParam = int16_t((g1 & 15) + 16 * (g2 & 15) + 256 * (g3 & 15));
    if (t.pixels == nullptr || t.width <= 0 || t.height <= 0)
        return;
    const int32_t texels = t.width * t.height;
    // Covers pixels kept from an earlier call as well, which no decoder has just filled with the
    // new alpha. An image with its own alpha is left untouched.
    if (t.hasAlpha == 0)
        for (int32_t i = 0; i < texels; ++i)
            t.pixels[4 * size_t(i) + 3] = uint8_t(alpha);
    // Without a device the slot's pixels and settings are already up to date at this point; only
    // the device textures are left out.
    if (scene->device == nullptr)
        return;
    RenderDevice& d = *scene->device;
    devTextureRelease(d, slot);
    devTextureSet(d, slot, t.width, t.height, t.pixels, t.width, t.height, percent != 100 || t.hasAlpha != 0 ? 1 : 0);
    std::vector<uint8_t> map(4 * size_t(texels));
    // Built from the final pixels, so the map copies the alpha written above. It must follow that
    // step.
    genReflectionMap(t.pixels, texels, curve, g1, g2, g3, map.data());
    devTextureRelease(d, slot + GEN_REFLECTION_MAP_OFFSET);
    devTextureSet(d, slot + GEN_REFLECTION_MAP_OFFSET, t.width, t.height, map.data(), t.width, t.height, 1);
}

bool rzReflect(RzLine& line)
{
    SceneContext* s = line.scene;
    const int32_t i = rzIntWord(line, 1, 0);
    // An index outside 0 to 5 would write past the per-object settings. Such a line counts as
    // handled and changes nothing.
    if (addedSelectionMode != 0 || i < 0 || i > 5)
        return true;
    MeshObject* o = focusedWorld(s);
    if (o == nullptr)
        return true;
    // The result of genReadFloat is not looked at, so the step size has a starting value of 0.01.
    float factor = 0.01f;
    genReadFloat(line.word(3), factor);
    o->reflectionSteps[i] = rzIntWord(line, 2, 0);
    o->reflectionStepSizes[i] = factor;
    return true;
}

// Marks a random fifth of the faces. The result is false whether or not an object was found, as
// with the other SETTAG commands here, while the attribute commands return true.
bool rzSetTag15(RzLine& line)
{
    if (MeshObject* o = focusedNoSelection(line.scene))
        genMarkRandomFaces(o, rzIntWord(line, 1, 0), 5);
    return false;
}

bool rzSetTag110(RzLine& line)
{
    if (MeshObject* o = focusedNoSelection(line.scene))
        genMarkRandomFaces(o, rzIntWord(line, 1, 0), 10);
    return false;
}

bool rzSetTagNormalRadius(RzLine& line)
{
    // The table in use is passed on because the direction of the test depends on it: added objects
    // are always tested with the positive sign.
    if (MeshObject* o = focusedNoSelection(line.scene))
        markFacingAway(o, addedSelectionMode == 1);
    return false;
}

bool rzSetTagAlpha(RzLine& line)
{
    if (MeshObject* o = focusedNoSelection(line.scene))
        genMarkTransparentFaces(o, line.scene);
    return false;
}

// Tries the words from top to bottom. A known word gives true even if no object could be changed,
// so false tells the caller that the word was not one of these.
bool rzFacesAttributes(RzLine& line)
{
    SceneContext* s = line.scene;
    const char* w1 = line.word(1);
    if (rzIs(w1, "SETTAGTEX")) {
        const int32_t n = rzIntWord(line, 2, 0);
        if (MeshObject* o = genFocused(s)) {
            // Writes 0 or 1 to every face, so an earlier selection is replaced and not extended.
            for (int32_t f = 0; f < o->faceCount; ++f)
                o->faces[f].mark = o->faces[f].texture == n ? 1 : 0;
            o->changed = 1;
        }
        return true;
    }
    if (rzIs(w1, "SETTEXREF")) {
        facesSetTexRef(s, rzIntWord(line, 2, 0));
        return true;
    }
    if (rzIs(w1, "SETREF")) {
        if (MeshObject* o = genFocused(s)) {
            for (int32_t f = 0; f < o->faceCount; ++f)
                if (o->faces[f].mark == 1)
                    o->faces[f].ref = 1;
            o->changed = 1;
        }
        return true;
    }
    if (rzIs(w1, "SETREFLECT")) {
        facesSetReflect(s, line);
        return true;
    }
    if (rzIs(w1, "SETWATERREFLECT")) {
        facesSetWaterReflect(s, line);
        return true;
    }
    // Has to stand before the plain TEXTURE case, which would otherwise catch this line and read
    // GROUND as the texture number.
    if (rzIs(w1, "TEXTURE") && rzIs(line.word(2), "GROUND")) {
        facesTextureGround(s, int16_t(rzIntWord(line, 3, 0)));
        return true;
    }
    if (rzIs(w1, "TEXTURE")) {
        const int16_t n = int16_t(rzIntWord(line, 2, 0));
        // Does nothing in selection mode, unlike the GROUND form above, which handles the selected
        // objects.
        if (MeshObject* o = focusedNoSelection(s)) {
            for (int32_t f = 0; f < o->faceCount; ++f)
                if (o->faces[f].mark != 0)
                    o->faces[f].texture = n;
            o->changed = 1;
        }
        return true;
    }
    return false;
}

bool rzSetEnvMapping(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        o->envMapped = 1;
        o->changed = 1;
    });
}

bool rzSetNonEnvMapping(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        o->envMapped = 0;
        o->changed = 1;
    });
}

// Glass and environment mapping exclude each other here. SETNONGLASS clears the mapping as well,
// so an object mapped before SETGLASS does not get it back.
bool rzSetGlass(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        o->renderFlags0 = KIND_GLASS;
        o->envMapped = 0;
    });
}

bool rzSetNonGlass(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        o->renderFlags0 = 0;
        o->envMapped = 0;
    });
}

bool rzSetCastShadow(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        // Keeps the two low bits and drops all others, the no-shadow bit among them: 11 becomes 3.
        o->renderFlags1 &= 3;
        o->changed = 1;
    });
}

bool rzSetDoNotCastShadow(RzLine& line)
{
    return addedAttribute(line, [](MeshObject* o) {
        // Masking before the addition makes a repeated command harmless: 3 becomes 11, and 11 is
        // cut to 3 and becomes 11 again.
        o->renderFlags1 = (o->renderFlags1 & 3) + NO_SHADOW_BIT;
        o->changed = 1;
    });
}

bool rzAlphaTess(RzLine& line) { return alphaTess(line.scene, false); }
bool rzAlphaTessHigh(RzLine& line) { return alphaTess(line.scene, true); }
