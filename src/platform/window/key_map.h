#pragma once

// Key identities of SDL (scancodes and keycodes, passed as ints) to virtual-key codes and PC
// scan codes, and typed text to the 8-bit characters a character message carries.

#include <cstddef>
#include <cstdint>

struct KeyCodes {
    int virtualKey;  // 0 when the key has none
    int scanCode;    // set-1 scan code (bits 16 to 23 of a key message's lParam); 0 when unknown
    bool extended;   // right-hand Ctrl and Alt, the navigation block, keypad Enter and Divide
};

// Letters follow the layout (the keycode), other keys their position (the scancode), as
// virtual-key codes do; the keypad digits need NumLock.
KeyCodes keyCodesFromSdl(int scancode, int keycode, bool numLock);

// Decodes one UTF-8 character at text[0..length); returns the bytes used (0 at the end).
// A malformed sequence gives U+FFFD and uses one byte.
size_t utf8Decode(const char* text, size_t length, uint32_t* codePoint);

// The Windows-1252 character for a code point: ASCII and Latin-1 as they are, the 1252 extras
// (euro sign, quotes, dashes ...) by table, '?' for anything else.
uint8_t charFromCodePoint(uint32_t codePoint);
