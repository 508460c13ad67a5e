#pragma once

// The scripts' open files: 16 slots by handle, one table for the whole process (a reload or a
// restart keeps it). A slot reads a disk file through its stream or, for a file the current scene
// carries, a copy of its bytes taken at open, so the slot never outlives its data. The readers
// serve both kinds alike.

#include "audio/stream_source.h"

#include <cstdint>
#include <string>

// An open script file is a byte source: a stream (file set, size its length, 0 when written), or
// memory (data over the slot's own copy, offset the read position).
using ScriptFileSlot = StreamSource;

inline constexpr int32_t SCRIPT_FILE_SLOTS = 16;
inline constexpr int32_t FILE_LINE_LIMIT = 511;       // characters of a line or token
inline constexpr int32_t FILE_STRING_LIMIT = 65536;   // bytes of a string, its zero included
inline constexpr int32_t SCRIPT_TEMPORARY_FOLDER_SIZE = 1024;

// The open modes, as the built-in table's READ and WRITE cells hold them.
int32_t fileModeRead();
int32_t fileModeWrite();

// Opens for `rw`: WRITE creates or truncates path ("wb"); READ takes the current scene's embedded
// file whose base name is embeddedKey, else path when it is a regular file. The handle (the first
// free entry after the one given last, wrapping from 15 to 0), or -1 with nothing opened.
int32_t fileSlotOpen(const char* path, const char* embeddedKey, int32_t rw);
// The open slot of a handle; null for a handle that names none.
ScriptFileSlot* fileSlotAt(int32_t handle);
// The path an open handle was opened with ("" for none).
const char* fileSlotName(int32_t handle);
// Closes the handle's own entry; false when it names no open slot.
bool fileSlotClose(int32_t handle);
// Closes every slot and gives handles from 0 again, as in a fresh process.
void fileSlotsCloseAll();

// The script temporary folder fileTemporary sets (empty until then).
extern char scriptTemporaryFolder[SCRIPT_TEMPORARY_FOLDER_SIZE];

// Bytes still to read: memory up to its size, a stream up to the length taken at open.
int64_t fileSlotRemaining(ScriptFileSlot* slot);
// Reads up to n bytes into out; the bytes that arrived (a read at the end stops there, and the
// rest of out is left as it was).
int64_t fileSlotRead(ScriptFileSlot* slot, void* out, int64_t n);
// Reads exactly n bytes when that many remain; false, nothing read, otherwise.
bool fileSlotTake(ScriptFileSlot* slot, void* out, int64_t n);
// Moves past n bytes when that many remain; false, nothing moved, otherwise.
bool fileSlotSkip(ScriptFileSlot* slot, int64_t n);
// Writes to the stream; a memory slot writes nothing.
void fileSlotWrite(ScriptFileSlot* slot, const void* bytes, int64_t n);
// From the start: a stream seeks there, memory moves its position (kept inside the data).
void fileSlotSeek(ScriptFileSlot* slot, int32_t pos);

// A line: up to the first CR or LF (the run of breaks after it consumed); the first 511 characters
// are kept, the rest consumed.
std::string fileSlotReadLine(ScriptFileSlot* slot);
// A token: the same with space, tab, CR and LF.
std::string fileSlotReadToken(ScriptFileSlot* slot);
// Bytes up to and including the first zero, at most FILE_STRING_LIMIT; the zero is not returned.
std::string fileSlotReadString(ScriptFileSlot* slot);
