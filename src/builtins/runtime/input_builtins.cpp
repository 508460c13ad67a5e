// Keyboard, mouse and pad readers over the input state. Every key, button and cell index a script
// passes is checked: outside its table it reads 0 and writes nothing. Until the device exists the
// render target is the window's client area, so pointer positions need no scaling.

#include "builtins/runtime/runtime_handlers.h"

#include "player/input_state.h"
#include "player/window_proc.h"
#include "script/script_records.h"

#include <cmath>
#include <cstring>
#include <iterator>

namespace {

// A count of cells, not bytes. It must not exceed the length of inputState.keys, because
// freeKeyboard clears this many without another check.
constexpr int32_t KEYS_FREED = 512;
constexpr int32_t PAD_CODE_COUNT = 34;
// Indexed by pad code, so the order is part of what scripts see. Each entry is a cell number in
// inputState.keys; the largest is 165, below KEYS_FREED, so freeKeyboard releases every key that
// pad can read.
constexpr int32_t PAD_KEYS[PAD_CODE_COUNT] = {37, 39, 38, 40, 32, 13, 160, 161, 49, 50, 51, 52,
                                              53, 54, 55, 56, 57, 48, 112, 113, 114, 115, 162, 163,
                                              45, 8, 36, 46, 35, 34, 33, 9, 27, 165};
// Taken from the array itself, so the bound in joystick follows any change to its size.
constexpr int32_t PAD_BUTTON_CELLS = int32_t(std::size(InputState{}.padButtons));

// Direction code 0 A, 1 D, 2 W, 3 S.
int32_t* directionFlag(int32_t code) {
    // Returns the address rather than the value so that unPad can clear the same flag that
    // gamerPad reads.
    switch (code) {
    case 0: return &inputState.keyA;
    case 1: return &inputState.keyD;
    case 2: return &inputState.keyW;
    case 3: return &inputState.keyS;
    default: return nullptr;
    }
}

// Judges one byte at a time: a listed accent byte passes by itself, whatever byte came before it.
bool isEditable(uint8_t c) {
    static const char symbols[] = " _$[](){}=@%+-\"'^#/*|&<>.,;:\\!?";
    static const uint8_t accentBytes[] = {0xC3, 0xA9, 0xA0, 0xA7, 0xA8, 0xB9, 0xAF, 0xBC, 0xAA, 0xAE, 0xB4, 0xA2, 0xB6, 0xA4};
    if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    // The length leaves out the string's terminating zero, so a zero byte never counts as a
    // symbol.
    if (c != 0 && std::memchr(symbols, c, sizeof(symbols) - 1)) return true;
    return std::memchr(accentBytes, c, sizeof(accentBytes)) != nullptr;
}

// The sum is made in float and then cut towards zero: 10 with a virtual offset of 0.75 still reads
// 10.
int32_t YUB_MSABI xMouse(ScriptVariable*, int32_t*, const char*) {
    return int32_t(float(inputState.mouseX) + inputState.virtualMouseX);
}

int32_t YUB_MSABI yMouse(ScriptVariable*, int32_t*, const char*) {
    return int32_t(float(inputState.mouseY) + inputState.virtualMouseY);
}

int32_t YUB_MSABI mouseButton(ScriptVariable* args, int32_t*, const char*) {
    switch (args[0].intValue) {
    case 0: return inputState.leftButton;
    case 1: return inputState.rightButton;
    case -1: return inputState.scroll;
    default: return 0;
    }
}

// Clears the stored state that mouseButton reads. Any n other than 0 or 1 changes nothing, so the
// scroll value cannot be reset here.
int32_t YUB_MSABI mouseOff(ScriptVariable* args, int32_t*, const char*) {
    if (args[0].intValue == 0) inputState.leftButton = 0;
    else if (args[0].intValue == 1) inputState.rightButton = 0;
    return 0;
}

// The same value as mouseButton(-1); reading it does not reset it.
int32_t YUB_MSABI mouseWheel(ScriptVariable*, int32_t*, const char*) { return inputState.scroll; }

int32_t YUB_MSABI mouseCursor(ScriptVariable* args, int32_t*, const char*) {
    cursorShow(args[0].intValue);
    return 0;
}

// A strict circle test: with the pointer 3 across and 4 down from the point, d is 5, so R = 5
// gives 0 and R = 6 gives 1. It uses mouseX and mouseY without the virtual offset that xMouse and
// yMouse add.
int32_t YUB_MSABI testMouse(ScriptVariable* args, int32_t*, const char*) {
    const float dx = float(args[0].intValue) - float(inputState.mouseX);
    const float dy = float(args[1].intValue) - float(inputState.mouseY);
    const int32_t d = int32_t(std::sqrt(dx * dx + dy * dy));
    return d < args[2].intValue ? 1 : 0;
}

int32_t YUB_MSABI keyState(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* cell = inputKeyCell(args[0].intValue);
    return cell ? *cell : 0;
}

int32_t YUB_MSABI keyboardGet(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* cell = inputKeyCell(args[0].intValue);
    return cell ? *cell : 0;
}

// The value is stored as given. pad treats any nonzero value as pressed, while keyState and
// keyboardGet return the number itself.
int32_t YUB_MSABI keyboardSet(ScriptVariable* args, int32_t*, const char*) {
    if (int32_t* cell = inputKeyCell(args[0].intValue)) *cell = args[1].intValue;
    return 0;
}

// Clears key cells only. The direction flags behind gamerPad and a pending character stay as they
// were.
int32_t YUB_MSABI freeKeyboard(ScriptVariable*, int32_t*, const char*) {
    std::memset(inputState.keys, 0, KEYS_FREED * sizeof(inputState.keys[0]));
    return 0;
}

// Reports a character waiting to be read, not a held key. It stays 1 until keyRelease, alphaNum,
// number or a matching unPad clears charPending.
int32_t YUB_MSABI isKeyDown(ScriptVariable*, int32_t*, const char*) { return inputState.charPending ? 1 : 0; }

int32_t YUB_MSABI keyRelease(ScriptVariable*, int32_t*, const char*) {
    inputState.charPending = 0;
    return 0;
}

// Neither checks nor clears charPending, so repeated calls can return the same character.
int32_t YUB_MSABI isKeyEdit(ScriptVariable*, int32_t*, const char*) {
    const uint8_t c = uint8_t(inputState.charCode);
    return isEditable(c) ? c : 0;
}

int32_t YUB_MSABI alphaNum(ScriptVariable*, int32_t*, const char*) {
    if (!inputState.charPending) return -1;
    // The character is used up before it is tested, so a rejected one is gone too and a following
    // number() returns -1.
    inputState.charPending = 0;
    const int32_t c = inputState.charCode;
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return alnum ? c : -1;
}

int32_t YUB_MSABI number(ScriptVariable*, int32_t*, const char*) {
    if (!inputState.charPending) return -1;
    inputState.charPending = 0;
    // Only the offset of '0' is removed, with no digit check: '7' (55) gives 7 and 'A' (65) gives
    // 17.
    return inputState.charCode - 48;
}

int32_t YUB_MSABI downChar(ScriptVariable* args, int32_t*, const char*) {
    // Keeps the low byte and reads it as signed, so 200 comes back as -56. Only A to Z are
    // shifted: 65 becomes 97.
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
    return inputState.keys[PAD_KEYS[code]] ? 1 : 0;
}

// Releases both records of a code: the direction flag, which only codes 0 to 3 have, and the key
// cell.
int32_t YUB_MSABI unPad(ScriptVariable* args, int32_t*, const char*) {
    const int32_t code = args[0].intValue;
    if (code < 0 || code >= PAD_CODE_COUNT) return 0;
    if (int32_t* flag = directionFlag(code)) *flag = 0;
    int32_t& key = inputState.keys[PAD_KEYS[code]];
    if (key) {
        key = 0;
        // Runs only when the key was down. Codes 8 to 21 leave the pending character in place, so
        // alphaNum or number can still read it.
        if (code < 8 || code > 21) inputState.charPending = 0;
    }
    return 0;
}

int32_t YUB_MSABI gamerPad(ScriptVariable* args, int32_t*, const char*) {
    const int32_t* flag = directionFlag(args[0].intValue);
    return flag && *flag ? 1 : 0;
}

int32_t YUB_MSABI joystick(ScriptVariable* args, int32_t*, const char*) {
    const int32_t cell = args[0].intValue;
    // The range test must come first, since the script's number indexes the array directly.
    return cell >= 0 && cell < PAD_BUTTON_CELLS ? inputState.padButtons[cell] : 0;
}

int32_t YUB_MSABI hasGamePad(ScriptVariable*, int32_t*, const char*) { return inputState.padUsed; }

// The declaration fixes the order in which a handler indexes its arguments: testMouse finds x, y
// and R at 0, 1 and 2. Two spellings of a name may share one handler.
const RuntimeIntRow intRows[] = {
    {"int xMouse()", xMouse},
    {"int yMouse()", yMouse},
    {"int mouseButton(int n)", mouseButton},
    {"int MouseButton(int n)", mouseButton},
    {"int mouseOff(int n)", mouseOff},
    {"int MouseOff(int n)", mouseOff},
    {"int mouseWheel()", mouseWheel},
    {"int mouseCursor(int onoff)", mouseCursor},
    {"int testMouse(int x,int y,int R)", testMouse},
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

RuntimeRowList inputBuiltinRows() { return {intRows, int32_t(std::size(intRows)), nullptr, 0}; }
