/*
 * Turns an SDL key into a virtual-key code, a set-1 scan code and an extended flag, and turns
 * typed UTF-8 into Windows-1252 bytes. Key lookup tries arithmetic on contiguous scancode ranges
 * (letters, digits, function keys), then scans two tables, and ends in an all-zero result for an
 * unknown key. Text takes two steps: utf8Decode gives a code point and the bytes to advance by,
 * and charFromCodePoint narrows that code point to one byte. The tables are constant and no
 * function keeps state, so calls may come in any order.
 */
#include "platform/window/key_map.h"

#include "platform/window/win_types.h"

#include <SDL.h>

namespace {

// Set-1 scan codes of the letters a..z.
constexpr uint8_t LETTER_SCAN[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                     0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                     0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// A key whose codes depend on where it sits alone; the layout's keycode plays no part in its
// lookup.
struct PositionKey {
    SDL_Scancode scancode;
    int virtualKey;
    int scanCode;
    // Tells apart keys that share a scan code: Enter and keypad Enter are both 0x1C, and just this
    // flag differs.
    bool extended;
};

// Left and right Shift, Ctrl and Alt give the same virtual-key code here; the caller has to look
// at the scancode to know the side. F11 and F12 are listed because their scan codes 0x57 and 0x58
// do not continue the run of F1 to F10, which ends at 0x44.
constexpr PositionKey POSITION_KEYS[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN, 0x1C, false},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE, 0x01, false},
    {SDL_SCANCODE_BACKSPACE, VK_BACK, 0x0E, false},
    {SDL_SCANCODE_TAB, VK_TAB, 0x0F, false},
    {SDL_SCANCODE_SPACE, VK_SPACE, 0x39, false},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS, 0x0C, false},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS, 0x0D, false},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4, 0x1A, false},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6, 0x1B, false},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5, 0x2B, false},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1, 0x27, false},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7, 0x28, false},
    {SDL_SCANCODE_GRAVE, VK_OEM_3, 0x29, false},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA, 0x33, false},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD, 0x34, false},
    {SDL_SCANCODE_SLASH, VK_OEM_2, 0x35, false},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102, 0x56, false},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL, 0x3A, false},
    {SDL_SCANCODE_F11, VK_F1 + 10, 0x57, false},
    {SDL_SCANCODE_F12, VK_F12, 0x58, false},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT, 0x37, true},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL, 0x46, false},
    {SDL_SCANCODE_PAUSE, VK_PAUSE, 0x45, false},
    {SDL_SCANCODE_INSERT, VK_INSERT, 0x52, true},
    {SDL_SCANCODE_HOME, VK_HOME, 0x47, true},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR, 0x49, true},
    {SDL_SCANCODE_DELETE, VK_DELETE, 0x53, true},
    {SDL_SCANCODE_END, VK_END, 0x4F, true},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT, 0x51, true},
    {SDL_SCANCODE_RIGHT, VK_RIGHT, 0x4D, true},
    {SDL_SCANCODE_LEFT, VK_LEFT, 0x4B, true},
    {SDL_SCANCODE_DOWN, VK_DOWN, 0x50, true},
    {SDL_SCANCODE_UP, VK_UP, 0x48, true},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE, 0x35, true},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY, 0x37, false},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT, 0x4A, false},
    {SDL_SCANCODE_KP_PLUS, VK_ADD, 0x4E, false},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN, 0x1C, true},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR, 0x7E, false},
    {SDL_SCANCODE_APPLICATION, VK_APPS, 0x5D, true},
    {SDL_SCANCODE_LCTRL, VK_CONTROL, 0x1D, false},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT, 0x2A, false},
    {SDL_SCANCODE_LALT, VK_MENU, 0x38, false},
    {SDL_SCANCODE_LGUI, VK_LWIN, 0x5B, true},
    {SDL_SCANCODE_RCTRL, VK_CONTROL, 0x1D, true},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT, 0x36, false},
    {SDL_SCANCODE_RALT, VK_MENU, 0x38, true},
    {SDL_SCANCODE_RGUI, VK_RWIN, 0x5C, true},
};

// Keypad keys 1..9, 0 and the decimal point: the digit with NumLock, the navigation key without.
struct KeypadKey {
    SDL_Scancode scancode;
    int numberKey;
    int navigationKey;
    // Shared with the navigation block where it has the same key: keypad 7 and Home are both 0x47,
    // but Home is extended.
    int scanCode;
};

constexpr KeypadKey KEYPAD_KEYS[] = {
    {SDL_SCANCODE_KP_1, VK_NUMPAD0 + 1, VK_END, 0x4F},
    {SDL_SCANCODE_KP_2, VK_NUMPAD0 + 2, VK_DOWN, 0x50},
    {SDL_SCANCODE_KP_3, VK_NUMPAD0 + 3, VK_NEXT, 0x51},
    {SDL_SCANCODE_KP_4, VK_NUMPAD0 + 4, VK_LEFT, 0x4B},
    {SDL_SCANCODE_KP_5, VK_NUMPAD0 + 5, VK_CLEAR, 0x4C},
    {SDL_SCANCODE_KP_6, VK_NUMPAD0 + 6, VK_RIGHT, 0x4D},
    {SDL_SCANCODE_KP_7, VK_NUMPAD0 + 7, VK_HOME, 0x47},
    {SDL_SCANCODE_KP_8, VK_NUMPAD0 + 8, VK_UP, 0x48},
    {SDL_SCANCODE_KP_9, VK_NUMPAD0 + 9, VK_PRIOR, 0x49},
    {SDL_SCANCODE_KP_0, VK_NUMPAD0, VK_INSERT, 0x52},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL, VK_DELETE, 0x53},
};

// Windows-1252 characters 0x80..0x9F by code point; 0 marks the five unused positions.
constexpr uint16_t CP1252_EXTRAS[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

}  // namespace

KeyCodes keyCodesFromSdl(int scancode, int keycode, bool numLock) {
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        const int position = scancode - SDL_SCANCODE_A;
        // The virtual key follows the layout while the scan code keeps the position: where the Q
        // position types 'a', the result is 'A' with scan code 0x10. A keycode outside a..z, as on
        // a Cyrillic layout, falls back to the letter of the position.
        const int letter = keycode >= 'a' && keycode <= 'z' ? keycode - 'a' : position;
        return {'A' + letter, LETTER_SCAN[position], false};
    }
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
        // Digit scan codes run in the same order as SDL's scancodes, so one index serves both: key
        // 0 has index 9 and gives '0' with 0x02 + 9 = 0x0B.
        const int index = scancode - SDL_SCANCODE_1;  // 1..9 then 0
        return {index == 9 ? '0' : '1' + index, 0x02 + index, false};
    }
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return {VK_F1 + (scancode - SDL_SCANCODE_F1), 0x3B + (scancode - SDL_SCANCODE_F1), false};
    // SDL numbers F13 to F24 as a second run, apart from F1 to F12, so the virtual key counts on
    // from VK_F1 + 12: F24 gives 0x7C + 11 = 0x87, which is VK_F24.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return {VK_F1 + 12 + (scancode - SDL_SCANCODE_F13), 0x64 + (scancode - SDL_SCANCODE_F13),
                false};
    for (const KeypadKey& key : KEYPAD_KEYS) {
        if (key.scancode == scancode)
            return {numLock ? key.numberKey : key.navigationKey, key.scanCode, false};
    }
    for (const PositionKey& key : POSITION_KEYS) {
        if (key.scancode == scancode) return {key.virtualKey, key.scanCode, key.extended};
    }
    // translateKey drops an event whose virtual key is 0.
    return {0, 0, false};
}

// The result is 0 just for an empty input, which leaves *codePoint untouched. Otherwise at least
// one byte is used, so a loop that advances by the result comes to an end.
size_t utf8Decode(const char* text, size_t length, uint32_t* codePoint) {
    if (length == 0) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    const unsigned char lead = bytes[0];
    size_t count = 0;
    uint32_t value = 0;
    // The lowest code point that needs a sequence of this length; a smaller decoded value is an
    // overlong form.
    uint32_t smallest = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        count = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        count = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        count = 4, value = lead & 0x07, smallest = 0x10000;
    }
    // count is still 0 for a stray continuation byte (0x80..0xBF) and for a lead of 0xF8 or above.
    // A sequence cut off by the end of the text is treated the same way.
    if (count == 0 || count > length) {
        *codePoint = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i < count; ++i) {
        if ((bytes[i] & 0xC0) != 0x80) {
            *codePoint = 0xFFFD;
            return 1;
        }
        // Each continuation byte adds six bits. The euro sign E2 82 AC goes 0x02, 0x82, 0x20AC.
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    *codePoint = value < smallest || value > 0x10FFFF ? 0xFFFD : value;
    return count;
}

uint8_t charFromCodePoint(uint32_t codePoint) {
    // 0x80..0x9F is left out because Latin-1 has control codes there and 1252 has printable
    // characters: byte 0x85 is the ellipsis, U+2026, not U+0085.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) return uint8_t(codePoint);
    for (int i = 0; i < 32; ++i) {
        // The index is the offset from 0x80: U+2122 stands at index 25 and gives 0x99.
        if (CP1252_EXTRAS[i] != 0 && CP1252_EXTRAS[i] == codePoint) return uint8_t(0x80 + i);
    }
    // U+FFFD from utf8Decode ends here too, so malformed text shows as question marks.
    return '?';
}
