// Alignment commands: the ALIGN axis commands move the vertices of the second world object so that
// its extreme on an axis meets the focused world object's; ALIGNGROUND keeps the lowest point of the
// focused world object in place from morph key to morph key. World objects whatever is addressed.

#include "reduvizuz/families.h"
#include "reduvizuz/reduvizuz_state.h"
#include "mesh/mesh_record.h"
#include "reduvizuz/rz_vec.h"

namespace {

// Matches two world objects along an axis by shifting vertices, and shifts morph keys so that one
// chosen vertex stays put. The six axis commands share one path: the least or greatest local
// coordinate of each object is taken, its position added, and the difference subtracted from the
// second object's vertices. Object positions are read but not written. The ground command works on
// key arrays instead and then refreshes the live vertices from the current key. Both paths set the
// changed flag on what they edit.
float extreme(const MeshObject* o, int axis, bool greatest)
{
    float e = greatest ? -10000.0f : 10000.0f;
    if (o->vertices == nullptr)
        return e;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        const float c = rzComponent(o->vertices[i].position, axis);
        if (greatest ? c > e : c < e)
            e = c;
    }
    return e;
}

bool align(RzLine& line, int axis, bool greatest)
{
    SceneContext* s = line.scene;
    if (selectionMode != 0 || !genValidWorld(s, s->selectedObject) || !genValidWorld(s, s->selectedObject2))
        return true;
    MeshObject* reference = s->worldObjects[s->selectedObject];
    MeshObject* moved = s->worldObjects[s->selectedObject2];
    reference->changed = 1;
    moved->changed = 1;
    const float a = extreme(reference, axis, greatest);
    const float b = extreme(moved, axis, greatest);
    // With a = 2 at position 10 and b = 1 at position 5 the sums are 12 and 6, so shift is -6.
    // Subtracting it takes b to 7, and 7 + 5 meets 12.
    const float shift = (b + rzComponent(moved->position, axis)) - (a + rzComponent(reference->position, axis));
    if (moved->vertices == nullptr)
        return true;
    for (int32_t i = 0; i < moved->vertexCount; ++i)
        rzComponent(moved->vertices[i].position, axis) -= shift;
    return true;
}

} // namespace

bool rzAlignX(RzLine& line) { return align(line, 0, false); }
bool rzAlignY(RzLine& line) { return align(line, 1, false); }
bool rzAlignZ(RzLine& line) { return align(line, 2, false); }
bool rzAlignMX(RzLine& line) { return align(line, 0, true); }
bool rzAlignMY(RzLine& line) { return align(line, 1, true); }
bool rzAlignMZ(RzLine& line) { return align(line, 2, true); }

bool rzAlignGround(RzLine& line)
{
    SceneContext* s = line.scene;
    if (!genValidWorld(s, s->selectedObject))
        return true;
    MeshObject* o = s->worldObjects[s->selectedObject];
    // The clamp keeps k and current inside the morphKeys array.
    const int32_t keys = o->morphKeyCount < MESH_MAX_MORPH_KEYS ? o->morphKeyCount : MESH_MAX_MORPH_KEYS;
    if (keys < 1 || o->vertexCount < 1 || o->vertices == nullptr || o->morphKeys[0] == nullptr)
        return true;
    const MorphKeyEntry* base = o->morphKeys[0];
    int32_t lowest = -1;
    // Y grows downwards here, so the lowest point is the vertex with the greatest y in key 0.
    float greatest = -10000000.0f;
    for (int32_t i = 0; i < o->vertexCount; ++i) {
        if (base[i].position.y > greatest) {
            greatest = base[i].position.y;
            lowest = i;
        }
    }
    if (lowest < 0)
        return true;
    for (int32_t k = 1; k < keys; ++k) {
        MorphKeyEntry* key = o->morphKeys[k];
        if (key == nullptr)
            continue;
        // The offset is taken before the loop because the loop also moves key[lowest]. If that
        // vertex is at y 2 in key 0 and y 3 here, the whole key moves by -1.
        const Vec3 offset = {key[lowest].position.x - base[lowest].position.x,
                             key[lowest].position.y - base[lowest].position.y,
                             key[lowest].position.z - base[lowest].position.z};
        for (int32_t i = 0; i < o->vertexCount; ++i) {
            key[i].position.x -= offset.x;
            key[i].position.y -= offset.y;
            key[i].position.z -= offset.z;
        }
    }
    // The live vertices are a separate copy of the key's positions and would otherwise keep the
    // old ones.
    const int32_t current = o->currentKey;
    if (current >= 0 && current < keys && o->morphKeys[current] != nullptr)
        for (int32_t i = 0; i < o->vertexCount; ++i)
            o->vertices[i].position = o->morphKeys[current][i].position;
    o->changed = 1;
    return true;
}
