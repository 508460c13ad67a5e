// Screen texts animated over the key-frame time line, and playAnim, which also plays the bone and
// morph slots the scene built-ins set up; with the camera path's key zoom and two operations on
// the selected object. Slot numbers outside 0..127 and part numbers outside 0..63 do nothing.

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/scene_access.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "gui/fonts/bitmap_font.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "player/frame/keyframe_store.h"
#include "player/run/run_control.h"
#include "render/drawing/draw_device.h"
#include "render/drawing/render_states.h"
#include "scene/anim_slots.h"
#include "scene/bones/bone_tree.h"
#include "scene/objects/object_buffers.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace {

using Args = ScriptVariable*;

// Fills animation slots from script calls and plays them against playbackTime. The setters store
// key ranges with their end values and raise flags; playAnim reads the flags, wraps the time into
// the key count of the store chosen here, then poses bones, blends morph vertices, or moves and
// draws a text. Bones and morphs reuse the part arrays: partKey1 and partKey2 bound the time,
// partZoomKey1 and partZoomKey2 the keys played over it. addText overwrites the flags, so the
// animation setters for a text must come after it.
KeyframeStore& keyStore() { return currentScene && currentScene->keyframes ? *currentScene->keyframes : mainKeyframeStore; }

// The key count of the current key-frame animation (NBFRAMES).
int32_t keyCount() { return std::max(keyStore().lastKey, 0); }

// -100 key 0, -101 the key count, -102 half of it; other negatives keep the stored key.
void setKey(int32_t& stored, int32_t argument) {
    // With lastKey 250, the arguments -100, -101 and -102 store 0, 250 and 125, and -1 changes
    // nothing. The codes are resolved during the call, so a stored key does not follow a later
    // change in the animation's length.
    if (argument == -100) stored = 0;
    else if (argument == -101) stored = keyCount();
    else if (argument == -102) stored = keyCount() / 2;
    else if (argument >= 0) stored = argument;
}

// A text that can't be read is replaced by a literal, so strncpy in addText is not handed an
// unreadable pointer.
const char* textAnimTextArg(ScriptVariable& a) {
    const RuntimeText t = runtimeText(&a);
    return t.readable() ? t.text : "";
}

int32_t YUB_MSABI addText(Args a, int32_t*, const char*) {
    AnimSlot* s = animSlotAt(a[0].intValue);
    if (!s) return 0;
    // The buffer is zeroed and the copy stops one byte short of its size, so the text stays
    // terminated even when a long one is cut.
    std::memset(s->text, 0, sizeof s->text);
    std::strncpy(s->text, textAnimTextArg(a[1]), sizeof s->text - 1);
    // Copied from the current defaults: a later setColor changes the slots filled after it, not
    // this one.
    s->r = animTextColour[0];
    s->g = animTextColour[1];
    s->b = animTextColour[2];
    s->zoom = animTextDefaultSize;
    // Assigned rather than or-ed, so position, zoom, bone and morph flags of an earlier use are
    // dropped and the slot is a plain text until a setter raises them again.
    s->flags = ANIM_TEXT;
    s->speed = 1.0f;
    for (int32_t i = 0; i < ANIM_SLOT_PARTS; ++i) {
        // A negative first key ends the part list in the play loops, so the slot starts with no
        // parts.
        s->partKey1[i] = s->partKey2[i] = -1;
        s->partX1[i] = s->partY1[i] = s->partX2[i] = s->partY2[i] = 0.0f;
        s->partZoomKey1[i] = s->partZoomKey2[i] = -1;
    }
    return 0;
}

int32_t YUB_MSABI setColor(Args a, int32_t*, const char*) {
    animTextColour[0] = a[0].floatValue;
    animTextColour[1] = a[1].floatValue;
    animTextColour[2] = a[2].floatValue;
    return 0;
}

// A setter on slot a[0]; nothing outside the table.
template <class Set>
int32_t onSlot(Args a, Set set) {
    if (AnimSlot* s = animSlotAt(a[0].intValue)) set(*s);
    return 0;
}

int32_t YUB_MSABI setTextPos(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.posX = a[1].floatValue, s.posY = a[2].floatValue; });
}
int32_t YUB_MSABI setTextOffPos(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.baseX = a[1].floatValue, s.baseY = a[2].floatValue; });
}
int32_t YUB_MSABI setTextOffZoom(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.baseZoom = a[1].floatValue; });
}
int32_t YUB_MSABI setTextState(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.state = a[1].intValue; });
}
int32_t YUB_MSABI setTextAnimSpeed(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.speed = a[1].floatValue; });
}
int32_t YUB_MSABI setTextAnimZoomSpeed(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) { s.zoomSpeed = a[1].floatValue; });
}

int32_t YUB_MSABI setTextAnim(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) {
        setKey(s.key1, a[1].intValue);
        setKey(s.key2, a[2].intValue);
        s.x1 = a[3].floatValue, s.y1 = a[4].floatValue, s.x2 = a[5].floatValue, s.y2 = a[6].floatValue;
        // animateText reads the keys and positions only when this flag is up; storing them is not
        // enough.
        s.flags |= ANIM_POSITION;
    });
}

int32_t YUB_MSABI setTextZoomAnim(Args a, int32_t*, const char*) {
    return onSlot(a, [a](AnimSlot& s) {
        setKey(s.zoomKey1, a[1].intValue);
        setKey(s.zoomKey2, a[2].intValue);
        s.zoom1 = a[3].floatValue, s.zoom2 = a[4].floatValue;
        s.flags |= ANIM_ZOOM;
    });
}

// A setter on part a[1] of slot a[0].
template <class Set>
int32_t onPart(Args a, Set set) {
    // Checked here because the number indexes the slot's fixed part arrays.
    const int32_t nb = a[1].intValue;
    if (nb < 0 || nb >= ANIM_SLOT_PARTS) return 0;
    return onSlot(a, [&set, nb](AnimSlot& s) { set(s, nb); });
}

int32_t YUB_MSABI setTextAnimMulti(Args a, int32_t*, const char*) {
    return onPart(a, [a](AnimSlot& s, int32_t i) {
        // Parts have to be filled from 0 without gaps, since the play loops stop at the first part
        // whose first key is negative. Setting part 2 while part 1 still holds -1 leaves part 2
        // unplayed.
        setKey(s.partKey1[i], a[2].intValue);
        setKey(s.partKey2[i], a[3].intValue);
        s.partX1[i] = a[4].floatValue, s.partY1[i] = a[5].floatValue;
        s.partX2[i] = a[6].floatValue, s.partY2[i] = a[7].floatValue;
        s.flags |= ANIM_PART_POSITIONS;
    });
}

int32_t YUB_MSABI setTextZoomAnimMulti(Args a, int32_t*, const char*) {
    return onPart(a, [a](AnimSlot& s, int32_t i) {
        // For texts the zoom parts form a list of their own, ended by the first negative
        // partZoomKey1, so their number may differ from that of the position parts.
        setKey(s.partZoomKey1[i], a[2].intValue);
        setKey(s.partZoomKey2[i], a[3].intValue);
        s.partZoom1[i] = a[4].floatValue, s.partZoom2[i] = a[5].floatValue;
        s.flags |= ANIM_PART_ZOOMS;
    });
}

// v brought into 0 .. K: its fraction kept, its integer part reduced modulo K.
float wrapKeys(float v, int32_t keys) {
    // With keys = 100, 250.25 becomes 50.25, and -30.5 splits into -30 and -0.5, giving 70 - 0.5 =
    // 69.5. The second addition of keys is needed because % keeps the sign of a negative number.
    // keys must be above 0, which playAnim checks before calling.
    const double whole = std::trunc(double(v));
    // The bound keeps the cast to int64_t defined; beyond it the integer part counts as 0. An
    // infinite or NaN v ends as NaN, which through() then treats as outside the range.
    const int64_t i = std::isfinite(whole) && std::fabs(whole) < 9e18 ? int64_t(whole) : 0;
    return float((double(v) - whole) + double(((i % keys) + keys) % keys));
}

// The fraction of t through [from, to); negative when t lies outside.
float through(float t, int32_t from, int32_t to) {
    // Written as a negated test so that a NaN time fails it too. An empty or reversed range also
    // returns here, so the divisor below is positive. From 10 to 20, t = 15 gives 0.5 and t = 20
    // gives -1.
    if (!(float(from) <= t && t < float(to))) return -1.0f;
    return (t - float(from)) / float(to - from);
}

// Each part whose range holds t poses the tree in list order, so with overlapping ranges the later
// part is applied last.
void playBones(const AnimSlot& s, float t) {
    SceneContext* scene = currentScene;
    for (int32_t i = 0; i < ANIM_SLOT_PARTS && s.partKey1[i] >= 0; ++i) {
        const float u = through(t, s.partKey1[i], s.partKey2[i]);
        if (u < 0.0f) continue;
        // Turns the fraction into a key of the bone animation: keys 40 to 60 with u = 0.125 give
        // 42.5, posed between keys 42 and 43 at 0.5.
        const float key = float(s.partZoomKey1[i]) + u * float(s.partZoomKey2[i] - s.partZoomKey1[i]);
        if (!scene || s.object < 0 || s.object >= SCENE_OBJECTS || !scene->worldBoneTrees[s.object]) continue;
        const int32_t k = int32_t(std::floor(key));
        boneTreePoseBetweenKeys(scene->worldBoneTrees[s.object], k, k + 1, key - float(k));
    }
}

void playMorph(const AnimSlot& s, float t) {
    SceneContext* scene = currentScene;
    for (int32_t i = 0; i < ANIM_SLOT_PARTS && s.partKey1[i] >= 0; ++i) {
        const float m = through(t, s.partKey1[i], s.partKey2[i]);
        if (m < 0.0f) continue;
        // The object number comes from the slot, so it is checked before it indexes the scene's
        // arrays.
        if (!scene || s.object < 0 || s.object >= SCENE_OBJECTS) continue;
        MeshObject* mesh = scene->addedObjects[s.object];
        if (!mesh || mesh->morphKeyCount <= 0 || !mesh->vertices) continue;
        // Capped at the array size, so neither key index below can leave morphKeys. With 3 keys
        // last is 2; a computed key of 5 becomes 2 and its neighbour is 2 as well, which leaves
        // the vertices exactly on that key.
        const int32_t last = std::min(mesh->morphKeyCount, MESH_MAX_MORPH_KEYS) - 1;
        const int32_t key = std::clamp(int32_t(float(s.partZoomKey1[i]) + float(s.partZoomKey2[i] - s.partZoomKey1[i]) * m), 0, last);
        const MorphKeyEntry* a = mesh->morphKeys[key];
        const MorphKeyEntry* b = mesh->morphKeys[std::min(key + 1, last)];
        if (!a || !b) continue;
        for (int32_t j = 0; j < mesh->vertexCount; ++j) {
            const Vec3 &p = a[j].position, &q = b[j].position;
            vec3Set(mesh->vertices[j].position, p.x + (q.x - p.x) * m, p.y + (q.y - p.y) * m, p.z + (q.z - p.z) * m);
        }
        // The loop wrote only the mesh's own vertices, so the mesh is marked as changed and the
        // object's buffers, if it has them, are rebuilt from it.
        mesh->changed = 1;
        if (scene->addedBuffers[s.object]) sceneBuildAddedBuffers(scene, s.object);
    }
}

// Position and size of a text slot at time t (positions) and z (sizes).
void animateText(AnimSlot& s, float t, float z) {
    float u = 0.0f;
    // When t lies outside the range, the position is left as it was, which is the base that
    // playAnim has just stored.
    if ((s.flags & ANIM_POSITION) && (u = through(t, s.key1, s.key2)) >= 0.0f) {
        s.posX = s.x1 + (s.x2 - s.x1) * u;
        s.posY = s.y1 + (s.y2 - s.y1) * u;
    }
    if (s.flags & ANIM_PART_POSITIONS)
        for (int32_t i = 0; i < ANIM_SLOT_PARTS && s.partKey1[i] >= 0; ++i)
            if ((u = through(t, s.partKey1[i], s.partKey2[i])) >= 0.0f) {
                // A part in range replaces the position from the whole-slot animation above, and a
                // later part replaces an earlier one; the results are not added up.
                s.posX = s.partX1[i] + (s.partX2[i] - s.partX1[i]) * u;
                s.posY = s.partY1[i] + (s.partY2[i] - s.partY1[i]) * u;
            }
    // Outside its range the zoom keeps its last value, because playAnim resets the position on
    // each call but not the zoom.
    if ((s.flags & ANIM_ZOOM) && (u = through(z, s.zoomKey1, s.zoomKey2)) >= 0.0f) s.zoom = s.zoom1 + u * (s.zoom2 - s.zoom1);
    if (s.flags & ANIM_PART_ZOOMS)
        for (int32_t i = 0; i < ANIM_SLOT_PARTS && s.partZoomKey1[i] >= 0; ++i)
            if ((u = through(z, s.partZoomKey1[i], s.partZoomKey2[i])) >= 0.0f)
                s.zoom = s.partZoom1[i] + u * (s.partZoom2[i] - s.partZoom1[i]);
}

int32_t YUB_MSABI playAnim(Args a, int32_t*, const char*) {
    AnimSlot* s = animSlotAt(a[0].intValue);
    if (!s) return 0;
    const int32_t keys = keyCount();
    if (s->flags & (ANIM_BONES | ANIM_MORPH)) {
        // Without an animation there is nothing to play.
        if (keys <= 0) return 0;
        const float t = wrapKeys(playbackTime * s->speed, keys);
        // Bones win when both flags are set. Either way the function returns without drawing a
        // text.
        if (s->flags & ANIM_BONES) playBones(*s, t);
        else playMorph(*s, t);
        return 0;
    }
    // Restarts from the base on each call, so a text whose ranges don't hold the current time is
    // drawn there and not where the last animation left it.
    s->posX = s->baseX;
    s->posY = s->baseY;
    // An a[1] of 0 draws the text unanimated. The key count must be positive because wrapKeys
    // divides by it.
    if (a[1].intValue != 0 && keys > 0)
        animateText(*s, wrapKeys(playbackTime * s->speed, keys), wrapKeys(playbackTime * s->zoomSpeed, keys));
    RenderDevice& device = drawDevice();
    const int32_t halfW = devTargetWidth(device) / 2, halfH = devTargetHeight(device) / 2;
    // Position -1 is the left edge and 1 the right: on a target 1920 wide, 0 gives 960 and 0.5
    // gives 1440.
    const float x = (s->posX + 1.0f) * float(halfW);
    // Moves the text up by half the height its zoom adds: zoom 3 with a strip height of 20 lifts
    // it by 2 * 20 * 0.5 = 20.
    const float y = float(halfH) * (s->posY + 1.0f) - (s->zoom - 1.0f) * float(textFont.stripHeight) * 0.5f;
    // Both states are changed for the text and set to the opposite values after it, so a return
    // added in between would leave them changed for later drawing.
    renderState(device, 1, 0);
    renderState(device, 6, 1);
    fontDrawStringCentered(textFont, x, y, s->text, s->zoom, s->r, s->g, s->b);
    renderState(device, 6, 0);
    renderState(device, 1, 1);
    return 0;
}

int32_t YUB_MSABI getAnimNb(Args, int32_t*, const char*) { return keyCount(); }

// The zoom of a camera-path key, its companion vector cleared; nothing for a key outside the arrays.
int32_t YUB_MSABI setAnimZoom(Args a, int32_t*, const char*) {
    KeyframeStore& store = keyStore();
    const int32_t key = a[0].intValue;
    // The two arrays are written at the same index but sized separately, so both are checked. The
    // sign test comes first, as a negative key would turn into a huge size_t.
    if (key < 0 || size_t(key) >= store.zoomKeys.size() || size_t(key) >= store.targetOffsetKeys.size()) return 0;
    store.zoomKeys[size_t(key)] = a[1].floatValue;
    store.targetOffsetKeys[size_t(key)] = Vec3{0, 0, 0};
    return 0;
}

int32_t YUB_MSABI centered(Args, int32_t*, const char*) {
    if (!selectedObject) return -1;
    meshRecenterOnCentroid(selectedObject);
    return 0;
}

// nkeys new morph keys of the vertex count each (contents unset); the earlier ones freed.
int32_t YUB_MSABI initKeys(Args a, int32_t*, const char*) {
    MeshObject* mesh = selectedObject;
    const int32_t n = a[0].intValue;
    if (!mesh) return -1;
    // A count out of range returns before anything is freed, so the present keys survive. 0 is
    // accepted and just removes them.
    if (n < 0 || n > MESH_MAX_MORPH_KEYS) return 0;
    // Walks the whole array and not just morphKeyCount entries; delete[] does nothing on a null
    // one. Entries from n upwards stay null, and playMorph skips a null key.
    for (int32_t k = 0; k < MESH_MAX_MORPH_KEYS; ++k) {
        delete[] mesh->morphKeys[k];
        mesh->morphKeys[k] = nullptr;
    }
    // Each key gets one entry per vertex, the number playMorph reads. A negative vertex count is
    // taken as 0, since as size_t it would ask for a huge array.
    for (int32_t k = 0; k < n; ++k) mesh->morphKeys[k] = new MorphKeyEntry[size_t(std::max(mesh->vertexCount, 0))];
    mesh->morphKeyCount = n;
    return 0;
}

// The handlers read their arguments by position, so the order in a signature must match the a[]
// indexes used. playAnim and playTextAnim share one handler, as do setTextAnimZoomSpeed and
// setAnimZoomSpeed.
const RuntimeIntRow textAnimIntRows[] = {
    {"int addText(int n,char *txt)", addText},
    {"int setColor(float r,float g,float b)", setColor},
    {"int setTextPos(int n,float x,float y)", setTextPos},
    {"int setTextOffPos(int n,float x,float y)", setTextOffPos},
    {"int setTextOffZoom(int n,float z)", setTextOffZoom},
    {"int setTextState(int n,int state)", setTextState},
    {"int setTextAnimSpeed(int n,float spd)", setTextAnimSpeed},
    {"int setTextAnimZoomSpeed(int n,float spd)", setTextAnimZoomSpeed},
    {"int setAnimZoomSpeed(int n,float spd)", setTextAnimZoomSpeed},
    {"int setTextAnim(int n,int key1,int key2,float x1,float y1,float x2,float y2)", setTextAnim},
    {"int setTextAnimMulti(int n,int nb,int key1,int key2,float x1,float y1,float x2,float y2)", setTextAnimMulti},
    {"int setTextZoomAnim(int n,int key1,int key2,float zoom1,float zoom2)", setTextZoomAnim},
    {"int setTextZoomAnimMulti(int n,int nb,int key1,int key2,float zoom1,float zoom2)", setTextZoomAnimMulti},
    {"int playAnim(int n,int anim)", playAnim},
    {"int playTextAnim(int n,int anim)", playAnim},
    {"int getAnimNb()", getAnimNb},
    {"int setAnimZoom(int key,float zoom)", setAnimZoom},
    {"int centered()", centered},
    {"int initKeys(int nkeys)", initKeys},
};

}  // namespace

// Only the state is set; texts, keys and flags already in the slots remain.
void animSlotsProgramCompiled() {
    for (AnimSlot& s : animSlots) s.state = 1;
}

// Takes effect at the next addText, because filled slots hold their own copies of colour and size.
void animTextDefaultsReset() {
    animTextColour[0] = animTextColour[1] = animTextColour[2] = 1.0f;
    animTextDefaultSize = 1.0f;
}

RuntimeRowList textAnimBuiltinRows() { return {textAnimIntRows, int32_t(std::size(textAnimIntRows)), nullptr, 0}; }
