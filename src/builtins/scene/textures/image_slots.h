#pragma once

// What the image, texture and bump-map built-ins share: the program-wide table of 64 decoded images,
// script char arrays found by name or passed directly, image paths under the data folder, decoding
// by a type name, and the byte counts a script may move (sides 1 .. 8192, counted in 64 bits).

#include "player/image_record.h"

#include <cstddef>
#include <cstdint>

struct ScriptVariable;

inline constexpr int32_t IMAGE_SLOTS = 64;
inline constexpr int32_t SCRIPT_IMAGE_SIDE_MAX = 8192;

// Owned pixels (malloc); a slot without pixels is empty.
extern ImageRecord imageSlots[IMAGE_SLOTS];

// Null outside 0 .. 63.
ImageRecord* imageSlotAt(int32_t n);
void imageRecordFree(ImageRecord& record);
// Every slot emptied (run start and teardown).
void imageSlotsReset();

// A script char array: its bytes and how many it holds. Absent when the argument is no char array
// with data.
struct ScriptBytes {
    uint8_t* data = nullptr;
    int64_t size = 0;
    bool present() const { return data != nullptr && size > 0; }
};
// A char* argument that is itself the array.
ScriptBytes scriptBytesOf(const ScriptVariable& arg);
// A char* argument's text: null when it is no char array with data or holds no terminator.
const char* scriptTextOf(const ScriptVariable& arg);
// The main program's variable that a char* argument names (locals of its running function, globals,
// parameters); null when it names none.
ScriptVariable* scriptVariableNamed(const ScriptVariable& nameArg);
// The variable as a char array; absent for another kind or one without data.
ScriptBytes scriptBytesOfVariable(const ScriptVariable* variable);

// Copies count bytes from source (holding sourceSize) to target (holding targetSize): at most what
// both hold; a short source gives zeros for the rest of what the target takes.
void copyBoundedBytes(uint8_t* target, int64_t targetSize, const uint8_t* source, int64_t sourceSize, int64_t count);

// A side a script gives: 1 .. 8192.
bool scriptSideValid(int32_t side);

// The path of an image a script names: as given when its second character is ':' or it starts with
// '/', else under the data folder. False when it does not fit.
bool imagePath(const char* name, char* out, size_t capacity);

// The image types a name's upper-cased extension, or a Mem row's type, stands for.
enum ImageType : int32_t { IMAGE_TYPE_NONE = -1, IMAGE_TYPE_PNG = 0, IMAGE_TYPE_J2K = 1, IMAGE_TYPE_TGA = 2 };
ImageType imageTypeOf(const char* type);
// Decodes the bytes by type into record (emptied first); false, record empty, when nothing decoded.
bool imageDecode(ImageType type, const uint8_t* data, size_t length, ImageRecord& record);
// The one-time note of an image file `builtin` could not take, with the reason the reader gave on
// this thread (gui/images/image_file.h).
void imageNoteRefused(const char* builtin, const char* name);


// The image library's texel of the current scene's texture slot at the wrapped coordinates into out;
// false, out untouched, when the slot holds no image. Fills the diffuse cards' sampling hook.
bool imageSlotTexel(float out[4], int32_t slot, float u, float v);
