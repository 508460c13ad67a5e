// Keyboard, mouse and pad readers over the input state, the system cursor's placing, and picking
// under the pointer (a sphere, the clones, an added object's screen rectangle). Every key, button
// and cell index a script passes is checked: outside its table it reads 0 and writes nothing.

#include "builtins/runtime/runtime_handlers.h"

#include "builtins/runtime/maths/script_matrix.h"
#include "builtins/scene/collision_results.h"
#include "builtins/scene/scene_access.h"
#include "device/render_device.h"
#include "device/textures/render_targets.h"
#include "device/view_matrices.h"
#include "mesh/mesh_bounds.h"
#include "mesh/mesh_record.h"
#include "platform/window/cursor_position.h"
#include "platform/window/window_system.h"
#include "player/frame/frame_drive.h"
#include "player/window/display_state.h"
#include "player/window/input_state.h"
#include "player/window/view_input.h"
#include "player/window/window_proc.h"
#include "render/drawing/draw_device.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

// The pointer in render-target pixels: client pixels scaled by the target's size over the client
// area's (unscaled while no window reports its client area).
void runtimePointerInTarget(float& x, float& y) {
    // Set first, so that each early return below leaves the plain client position in x and y.
    x = float(inputState.mouseX);
    y = float(inputState.mouseY);
    WinRect client{};
    WinWindow* window = displayState.renderWindow ? displayState.renderWindow : displayState.windowHandle;
    if (!winGetClientRect(window, &client)) return;
    const int32_t w = client.right - client.left, h = client.bottom - client.top;
    // An empty client area would make the scaling divide by zero.
    if (w <= 0 || h <= 0) return;
    const RenderDevice& d = drawDevice();
    // With a target 1920 wide and a client area 960 wide, a pointer at 100 becomes 1920 / 960 *
    // 100 = 200.
    x = float(devTargetWidth(d)) / float(w) * x;
    y = y * float(devTargetHeight(d)) / float(h);
}

namespace {

// Counted in key cells, not bytes; freeKeyboard multiplies by the cell size.
constexpr int32_t KEYS_FREED = 512;
constexpr int32_t PAD_CODE_COUNT = 34;
// Maps a pad code, the position in this list, to an index into inputState.keys: code 0 reads
// keys[37]. The order is what scripts depend on, and unPad also treats codes by their range, so
// entries can't be moved freely.
constexpr int32_t PAD_KEYS[PAD_CODE_COUNT] = {37, 39, 38, 40, 32, 13, 160, 161, 49, 50, 51, 52,
                                              53, 54, 55, 56, 57, 48, 112, 113, 114, 115, 162, 163,
                                              45, 8, 36, 46, 35, 34, 33, 9, 27, 165};
// Taken from the array itself, so the bound in joystick follows if the number of cells changes.
constexpr int32_t PAD_BUTTON_CELLS = int32_t(std::size(InputState{}.padButtons));

// Direction code 0 A, 1 D, 2 W, 3 S.
int32_t* directionFlag(int32_t code) {
    // Codes beyond 3 give null, which gamerPad reads as not pressed and unPad as nothing to clear.
    switch (code) {
    case 0: return &inputState.keyA;
    case 1: return &inputState.keyD;
    case 2: return &inputState.keyW;
    case 3: return &inputState.keyS;
    default: return nullptr;
    }
}

// Judges one byte at a time, so a character encoded in several bytes passes only if each of its
// bytes is accepted separately.
bool isEditable(uint8_t c) {
    static const char symbols[] = " _$[](){}=@%+-\"'^#/*|&<>.,;:\\!?";
    static const uint8_t accentBytes[] = {0xC3, 0xA9, 0xA0, 0xA7, 0xA8, 0xB9, 0xAF, 0xBC, 0xAA, 0xAE, 0xB4, 0xA2, 0xB6, 0xA4};
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The length leaves out the literal's terminator, so a zero byte can't count as a symbol.
    if (c != 0 && std::memchr(symbols, c, sizeof(symbols) - 1)) return true;
    return std::memchr(accentBytes, c, sizeof(accentBytes)) != nullptr;
}

int32_t YUB_MSABI xMouse(ScriptVariable*, int32_t*, const char*) {
    // The virtual offset is added in float and the sum then truncated toward zero: 100 + 0.75
    // gives 100. testMouse and the picking rows use mouseX and mouseY without this offset.
    return int32_t(float(inputState.mouseX) + inputState.virtualMouseX);
}

int32_t YUB_MSABI yMouse(ScriptVariable*, int32_t*, const char*) {
    return int32_t(float(inputState.mouseY) + inputState.virtualMouseY);
}

// Argument -1 returns the same scroll value as mouseWheel.
int32_t YUB_MSABI mouseButton(ScriptVariable* args, int32_t*, const char*) {
    switch (args[0].intValue) {
    case 0: return inputState.leftButton;
    case 1: return inputState.rightButton;
    case -1: return inputState.scroll;
    default: return 0;
    }
}

// Clears only the stored button, so later reads see it released until the input state is set
// again. Other numbers change nothing; in particular -1 does not reset the scroll.
int32_t YUB_MSABI mouseOff(ScriptVariable* args, int32_t*, const char*) {
    if (args[0].intValue == 0) inputState.leftButton = 0;
    else if (args[0].intValue == 1) inputState.rightButton = 0;
    return 0;
}

int32_t YUB_MSABI mouseWheel(ScriptVariable*, int32_t*, const char*) { return inputState.scroll; }

int32_t YUB_MSABI mouseCursor(ScriptVariable* args, int32_t*, const char*) {
    cursorShow(args[0].intValue);
    return 0;
}

int32_t YUB_MSABI testMouse(ScriptVariable* args, int32_t*, const char*) {
    const float dx = float(args[0].intValue) - float(inputState.mouseX);
    const float dy = float(args[1].intValue) - float(inputState.mouseY);
    // Truncation doesn't alter the result against a whole R: with R = 5 a distance of 4.9 becomes
    // 4 and hits, while 5.0 stays 5 and misses. An R of 0 or less never hits.
    const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy));
    return d < args[2].intValue ? 1 : 0;
}

// Reading doesn't use the double click up, so repeated calls agree as long as the counter is above
// 0.
int32_t YUB_MSABI mouseButtonDoubleClic(ScriptVariable*, int32_t*, const char*) { return doubleClickFrames > 0 ? 1 : 0; }

// The cursor goes to the centre of the window; what it reads back in client coordinates becomes
// the pointer when it lies inside (a desktop that refuses the move leaves the pointer alone).
int32_t YUB_MSABI mouseCenter(ScriptVariable*, int32_t*, const char*) {
    // Marked before the window is queried, so the recentring flag and its age are set even when
    // the rectangle can't be read and the cursor stays put.
    inputState.mouseRecentred = 1;
    inputState.recentreAge = 0;
    WinWindow* window = displayState.windowHandle;
    WinRect r{};
    if (!winGetWindowRect(window, &r)) return 0;
    // The midpoint is in screen coordinates, as winSetCursorPos takes: edges at 100 and 900 give
    // 500.
    winSetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    WinPoint p{};
    if (winGetCursorPos(&p) && winScreenToClient(window, &p) && p.x > 0 && p.y > 0) {
        inputState.mouseX = p.x;
        inputState.mouseY = p.y;
    }
    return 0;
}

// Screen coordinates; the input state follows with the next mouse message.
int32_t YUB_MSABI fixMouse(ScriptVariable* args, int32_t*, const char*) {
    winSetCursorPos(args[0].intValue, args[1].intValue);
    return 0;
}

// ---- Picking ----

struct PickLine {
    Vec3 from, to;  // the camera position and 100 units along the pointer's direction
};

// Builds the line from the camera through the point devPickRay yields for the pointer. It reads
// currentScene without a test, so a scene must be current when a picking row runs.
PickLine pickLine() {
    Vec3 p;
    devPickRay(drawDevice(), p, float(inputState.mouseX), float(inputState.mouseY), float(viewWidth), float(viewHeight));
    const Vec3 c = currentScene->cameraEye;
    Vec3 d{p.x - c.x, p.y - c.y, p.z - c.z};
    // Normalised first, so the far end lies 100 units away however near the picked point is to the
    // camera.
    vec3Normalize(d);
    return {c, {c.x + 100.0f * d.x, c.y + 100.0f * d.y, c.z + 100.0f * d.z}};
}

// The whole line counts, also behind the camera.
int32_t YUB_MSABI testSphereMouseIntersect(ScriptVariable* args, int32_t*, const char*) {
    Vec3 o;
    // An argument that can't be read as a vector counts as a miss.
    if (!scriptReadVec3(args[0], o)) return 0;
    const PickLine line = pickLine();
    return testLineHitsSphere(line.from, line.to, o.x, o.y, o.z, args[1].floatValue) ? 1 : 0;
}

// The nearest clone (squared distance from the camera below 10,000,000) whose bounding sphere the
// picking line meets; the first found keeps a tie; -1 for none.
int32_t YUB_MSABI witchClonePickedMouse(ScriptVariable*, int32_t*, const char*) {
    SceneContext* s = currentScene;
    const PickLine line = pickLine();
    float best = 10000000.0f;
    int32_t result = -1;
    // Bounded by the slot array as well as by the count, so a count above SCENE_CLONE_SLOTS can't
    // run past the end.
    for (int32_t i = 0; i < std::min(s->cloneCount, SCENE_CLONE_SLOTS); ++i) {
        const CloneSlot& c = s->cloneSlots[i];
        // Kinds 0 and 1 take their mesh from the world objects, the others from the added ones.
        // Kinds above 3 are skipped below, as is a clone whose source no longer resolves.
        const bool world = c.sourceKind == 0 || c.sourceKind == 1;
        const MeshObject* o = world ? worldAt(s, c.source) : addedAt(s, c.source);
        if (!o || c.sourceKind > 3) continue;
        const Vec3 p{c.position[0], c.position[1], c.position[2]};
        if (!testLineHitsSphere(line.from, line.to, p.x, p.y, p.z, o->boundingRadius)) continue;
        // Squared distances are enough for comparing and save a square root; the starting limit of
        // 10,000,000 corresponds to about 3162 units.
        const float d2 = vec3LengthSq({line.from.x - p.x, line.from.y - p.y, line.from.z - p.z});
        if (d2 < best) {
            best = d2;
            result = i;
        }
    }
    return result;
}

// The integer part as the processor's truncating conversion gives it: the lowest int for values
// that have none (NaN, infinities, out of range).
int32_t truncatedPixel(float v) {
    // The range is tested before the cast because converting an unrepresentable float to int is
    // undefined in C++. NaN fails both comparisons and takes the fallback. The lower limit itself
    // also fails the strict test but gets the same INT32_MIN. In range, 12.9 gives 12 and -3.7
    // gives -3.
    return v > -2147483648.0f && v < 2147483648.0f ? int32_t(v) : INT32_MIN;
}

// (x, y, z, 1) times m, divided by w.
Vec3 projectStep(const Vec3& p, const Mat4& m) {
    // The point is a row vector, so the translation sits in elements 12 to 14. A w of zero yields
    // infinities or NaN, which truncatedPixel later maps to the lowest int.
    const float* e = m.m;
    const float w = p.x * e[3] + p.y * e[7] + p.z * e[11] + e[15];
    return {(p.x * e[0] + p.y * e[4] + p.z * e[8] + e[12]) / w, (p.x * e[1] + p.y * e[5] + p.z * e[9] + e[13]) / w,
            (p.x * e[2] + p.y * e[6] + p.z * e[10] + e[14]) / w};
}

// The added object's screen rectangle: its vertices in world coordinates (by its own matrix when it
// is placed by one), projected through the camera's view, projection and viewport; the pointer
// strictly inside.
int32_t YUB_MSABI isMouseOnAdded(ScriptVariable* args, int32_t*, const char*) {
    MeshObject* o = addedAt(currentScene, args[0].intValue);
    if (!o || !o->vertices) return 0;
    // Either branch refreshes the vertices' worldPosition, which the loop below reads; without it
    // the rectangle would follow an earlier placement. The call therefore changes the object's
    // vertex data, not just the answer.
    if (o->transformMode == 512) {
        Mat4 turn;
        mat4CopyNoTranslation(o->worldMatrix, turn);
        meshUpdateWorldCoordsFromMatrix(o, o->worldMatrix, turn);
    } else {
        meshUpdateWorldCoords(o);
    }
    const RenderDevice& d = drawDevice();
    // The minimum starts at the viewport size and the maximum at 0, so the first vertices pull
    // them into place. With no vertices in an 800 wide viewport they stay at 800 and 0, and no
    // pointer lies between them.
    int32_t minX = truncatedPixel(d.viewport.Width), minY = truncatedPixel(d.viewport.Height), maxX = 0, maxY = 0;
    for (int32_t k = 0; k < o->vertexCount; ++k) {
        // View, projection and screen map have to be applied in this order, each to the divided
        // result of the one before.
        const Vec3 s = projectStep(projectStep(projectStep(o->vertices[k].worldPosition, d.cameraView), d.projection), d.screenMap);
        const int32_t x = truncatedPixel(s.x), y = truncatedPixel(s.y);
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    float mx, my;
    // The rectangle is in viewport pixels, so the pointer is scaled to the target first; raw
    // client pixels would be off whenever window and target differ in size.
    runtimePointerInTarget(mx, my);
    return float(minX) < mx && mx < float(maxX) && float(minY) < my && my < float(maxY) ? 1 : 0;
}

// Returns the cell's value as stored, not reduced to 0 or 1 as pad does. keyboardGet reads the
// same cell, and keyboardSet can put any number there.
int32_t YUB_MSABI keyState(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* cell = inputKeyCell(args[0].intValue);
    return cell ? *cell : 0;
}

int32_t YUB_MSABI keyboardGet(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* cell = inputKeyCell(args[0].intValue);
    return cell ? *cell : 0;
}

int32_t YUB_MSABI keyboardSet(ScriptVariable* args, int32_t*, const char*) {
    if (int32_t* cell = inputKeyCell(args[0].intValue)) *cell = args[1].intValue;
    return 0;
}

// Only key cells are cleared. The pending character and the four direction flags remain, so
// isKeyDown may still answer 1 afterwards.
int32_t YUB_MSABI freeKeyboard(ScriptVariable*, int32_t*, const char*) {
    std::memset(inputState.keys, 0, KEYS_FREED * sizeof(inputState.keys[0]));
    return 0;
}

// Reports a pending character rather than a held key. It stays 1 across calls until keyRelease,
// alphaNum, number or unPad takes the character, or the input state changes.
int32_t YUB_MSABI isKeyDown(ScriptVariable*, int32_t*, const char*) { return inputState.charPending ? 1 : 0; }

int32_t YUB_MSABI keyRelease(ScriptVariable*, int32_t*, const char*) {
    inputState.charPending = 0;
    return 0;
}

// Looks at the last character code without checking or clearing the pending mark, so the same
// character can be read repeatedly, even after alphaNum has consumed it.
int32_t YUB_MSABI isKeyEdit(ScriptVariable*, int32_t*, const char*) {
    const uint8_t c = uint8_t(inputState.charCode);
    return isEditable(c) ? c : 0;
}

int32_t YUB_MSABI alphaNum(ScriptVariable*, int32_t*, const char*) {
    if (!inputState.charPending) return -1;
    // The character is used up before it is judged: a pending '?' gives -1 and is gone for the
    // next alphaNum or number call.
    inputState.charPending = 0;
    const int32_t c = inputState.charCode;
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return alnum ? c : -1;
}

int32_t YUB_MSABI number(ScriptVariable*, int32_t*, const char*) {
    if (!inputState.charPending) return -1;
    inputState.charPending = 0;
    // '7' is 55 and gives 7. Other characters are not filtered out, 'A' (65) giving 17, so a
    // script that wants a digit has to check for 0 to 9.
    return inputState.charCode - 48;
}

int32_t YUB_MSABI downChar(ScriptVariable* args, int32_t*, const char*) {
    // Only the low byte counts, read as signed: 321 is taken as 65 and gives 97, while 233 comes
    // back as -23. upChar narrows its argument the same way.
    const int32_t c = int8_t(uint8_t(args[0].intValue));
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

int32_t YUB_MSABI upChar(ScriptVariable* args, int32_t*, const char*) {
    const int32_t c = int8_t(uint8_t(args[0].intValue));
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

int32_t YUB_MSABI pad(ScriptVariable* args, int32_t*, const char*) {
    const int32_t code = args[0].intValue;
    if (code < 0 || code >= PAD_CODE_COUNT) return 0;
    // Any non-zero key value is reported as 1.
    return inputState.keys[PAD_KEYS[code]] ? 1 : 0;
}

int32_t YUB_MSABI unPad(ScriptVariable* args, int32_t*, const char*) {
    const int32_t code = args[0].intValue;
    if (code < 0 || code >= PAD_CODE_COUNT) return 0;
    // The letter flag goes even when the mapped key is up, because gamerPad reads the flag and pad
    // reads the key cell.
    if (int32_t* flag = directionFlag(code)) *flag = 0;
    int32_t& key = inputState.keys[PAD_KEYS[code]];
    if (key) {
        key = 0;
        // Codes 8 to 21 leave the pending character in place, so alphaNum or number can still
        // fetch it after the key is cleared. For the other codes it is dropped, but only when the
        // key was actually set.
        if (code < 8 || code > 21) inputState.charPending = 0;
    }
    return 0;
}

// Covers the four letter flags only; the keys mapped by PAD_KEYS are read through pad.
int32_t YUB_MSABI gamerPad(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* flag = directionFlag(args[0].intValue);
    return flag && *flag ? 1 : 0;
}

int32_t YUB_MSABI joystick(ScriptVariable* args, int32_t*, const char*) {
    const int32_t cell = args[0].intValue;
    // Gives the cell's stored value unchanged; a number outside the array reads 0.
    return cell >= 0 && cell < PAD_BUTTON_CELLS ? inputState.padButtons[cell] : 0;
}

int32_t YUB_MSABI hasGamePad(ScriptVariable*, int32_t*, const char*) { return inputState.padUsed; }

// Some handlers appear under two spellings, such as pad and Pad, so a change to one of them
// reaches both script names.
const RuntimeIntRow inputIntRows[] = {
    {"int xMouse()", xMouse},
    {"int yMouse()", yMouse},
    {"int mouseButton(int n)", mouseButton},
    {"int MouseButton(int n)", mouseButton},
    {"int mouseOff(int n)", mouseOff},
    {"int MouseOff(int n)", mouseOff},
    {"int mouseWheel()", mouseWheel},
    {"int mouseCursor(int onoff)", mouseCursor},
    {"int testMouse(int x,int y,int R)", testMouse},
    {"int mouseButtonDoubleClic()", mouseButtonDoubleClic},
    {"int mouseCenter()", mouseCenter},
    {"int fixMouse(int x,int y)", fixMouse},
    {"int testSphereMouseIntersect(vector O,float R)", testSphereMouseIntersect},
    {"int isMouseOnAdded(int n)", isMouseOnAdded},
    {"int witchClonePickedMouse()", witchClonePickedMouse},
    {"int keyState(int num)", keyState},
    {"int keyboardGet(int key)", keyboardGet},
    {"int keyboardSet(int key,int value)", keyboardSet},
    {"int freeKeyboard()", freeKeyboard},
    {"int isKeyDown()", isKeyDown},
    {"int keyRelease()", keyRelease},
    {"int isKeyEdit()", isKeyEdit},
    {"int alphaNum()", alphaNum},
    {"int number()", number},
    {"int downChar(int c)", downChar},
    {"int upChar(int c)", upChar},
    {"int pad(int key)", pad},
    {"int Pad(int key)", pad},
    {"int unPad(int key)", unPad},
    {"int gamerPad(int key)", gamerPad},
    {"int joystick(int btn)", joystick},
    {"int hasGamePad()", hasGamePad},
};

}  // namespace

// Points at the static table; the receiver gets its length in rows and no float rows.
RuntimeRowList inputBuiltinRows() { return {inputIntRows, int32_t(std::size(inputIntRows)), nullptr, 0}; }
