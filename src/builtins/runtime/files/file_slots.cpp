/*
 * Keeps script files in a fixed table whose indexes are the handles. fileSlotOpen fills an entry,
 * fileSlotAt turns a handle into the slot that the transfer functions work on, and fileSlotClose
 * empties it. Those functions do not test the slot for null, so a handle must pass through
 * fileSlotAt first. They branch on whether a stream is set: it keeps its own position, while
 * memory uses offset. The table, the last handle and the temporary folder are shared without a
 * lock.
 */
#include "builtins/runtime/files/file_slots.h"

#include "host/builtin_constant_rows.h"
#include "host/builtin_table.h"
#include "scene/pack/embedded_files.h"
#include "scene/scene_context.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

char scriptTemporaryFolder[SCRIPT_TEMPORARY_FOLDER_SIZE] = {};

namespace {

// For a memory slot, slot.data points into copy, so copy must not change while the entry is open.
struct SlotEntry {
    bool open = false;
    ScriptFileSlot slot{};
    std::vector<uint8_t> copy;  // a memory slot's bytes
    std::string name;           // the path it was opened with, for notes
};

SlotEntry slotTable[SCRIPT_FILE_SLOTS];
// The search starts after this handle, so one just closed is not reused at once. With -1 the first
// handle is 0.
int32_t lastGiven = -1;

int32_t cellValue(int32_t row, int32_t fallback) {
    const int32_t* cell = builtinIntCell(row);
    return cell ? *cell : fallback;
}

bool fileSlotsRegularFile(const char* path) {
    std::error_code error;
    return path && std::filesystem::is_regular_file(path, error);
}

// The next byte, or -1 at the end. One script thread uses the table at a time, so the stream's
// own lock is not taken per byte.
int nextByte(ScriptFileSlot* slot) {
    if (slot->file) return getc_unlocked(slot->file);
    if (!slot->data || slot->offset >= slot->size) return -1;
    // Bytes come out as 0 to 255, so a 0xFF byte is not mistaken for the end.
    return slot->data[slot->offset++];
}

// A stream takes the byte back in its buffer (a seek back one byte would drop the buffer each line).
void giveBack(ScriptFileSlot* slot, int c) {
    if (slot->file) {
        // The C library guarantees one byte of push-back, which is all readUntil needs.
        std::ungetc(c, slot->file);
    } else if (slot->offset > 0) {
        --slot->offset;
    }
}

// Returns the text before the first break and leaves the position after the whole run of breaks.
// From "ab\r\n\r\ncd" a line read returns "ab" and stops at offset 6, on the "c". A break at the
// very start gives an empty text.
template <typename IsBreak>
std::string readUntil(ScriptFileSlot* slot, IsBreak isBreak) {
    std::string out;
    if (!slot->file) {
        // Memory: the same rule over the data at once; stopping before the first other byte is
        // giving it back.
        if (!slot->data || slot->offset >= slot->size) return out;
        const uint8_t* const start = slot->data + slot->offset;
        const uint8_t* const end = slot->data + slot->size;
        const uint8_t* p = start;
        while (p < end && !isBreak(*p)) ++p;
        // Only the copy is cut: a line of 600 characters returns 511, and p has still passed all
        // 600.
        out.assign(reinterpret_cast<const char*>(start), size_t(std::min<int64_t>(p - start, FILE_LINE_LIMIT)));
        while (p < end && isBreak(*p)) ++p;
        slot->offset = int32_t(p - slot->data);
        return out;
    }
    char kept[FILE_LINE_LIMIT];
    int32_t n = 0;
    int c;
    while ((c = nextByte(slot)) >= 0 && !isBreak(c))
        if (n < FILE_LINE_LIMIT) kept[n++] = char(c);
    out.assign(kept, size_t(n));
    // The end came before a break, so there is no run to skip.
    if (c < 0) return out;
    while ((c = nextByte(slot)) >= 0 && isBreak(c)) {
    }
    // This byte ended the run and is the first of the next line or token.
    if (c >= 0) giveBack(slot, c);
    return out;
}

}  // namespace

// The cell is looked up on each call; the fallback serves when the table has none.
int32_t fileModeRead() { return cellValue(BUILTIN_CONST_READ, 2); }
int32_t fileModeWrite() { return cellValue(BUILTIN_CONST_WRITE, 1); }

int32_t fileSlotOpen(const char* path, const char* embeddedKey, int32_t rw) {
    int32_t handle = -1;
    // Visits each entry once, the last given one at the end: after handle 14 it tries 15, then 0,
    // up to 14.
    for (int32_t k = 1; k <= SCRIPT_FILE_SLOTS && handle < 0; ++k) {
        const int32_t at = (lastGiven + k) % SCRIPT_FILE_SLOTS;
        if (!slotTable[at].open) handle = at;
    }
    if (handle < 0 || !path) return -1;
    SlotEntry& e = slotTable[handle];
    // The entry is reset while still marked closed, so each failing return below leaves it free.
    e.slot = ScriptFileSlot{};
    e.copy.clear();
    if (rw == fileModeWrite()) {
        e.slot.file = std::fopen(path, "wb");
        if (!e.slot.file) return -1;
    } else if (rw == fileModeRead()) {
        const EmbeddedFile* packed =
            embeddedKey && currentScene ? sceneFindEmbeddedFile(currentScene, embeddedKey) : nullptr;
        if (packed) {
            const int32_t size = packed->data ? std::max(packed->size, 0) : 0;
            e.copy.assign(packed->data, packed->data + size);
            // The copy must be filled first, as the slot keeps a pointer to its bytes.
            e.slot = sndStreamFromMemory(e.copy.data(), size);
        } else if (!fileSlotsRegularFile(path) || !sndStreamOpenFile(&e.slot, path)) {
            return -1;
        }
    } else {
        return -1;
    }
    e.open = true;
    e.name = path;
    // Set on success only, so a failed open does not use up a handle.
    lastGiven = handle;
    return handle;
}

const char* fileSlotName(int32_t handle) {
    return fileSlotAt(handle) ? slotTable[handle].name.c_str() : "";
}

// Checks the range before indexing. The pointer stays a valid address after a close, but then
// refers to an emptied or reused slot, so fetch it anew for each call.
ScriptFileSlot* fileSlotAt(int32_t handle) {
    if (handle < 0 || handle >= SCRIPT_FILE_SLOTS || !slotTable[handle].open) return nullptr;
    return &slotTable[handle].slot;
}

bool fileSlotClose(int32_t handle) {
    ScriptFileSlot* slot = fileSlotAt(handle);
    if (!slot) return false;
    // Must come before the reset, which drops the file pointer and the copied bytes.
    sndStreamClose(slot);
    SlotEntry& e = slotTable[handle];
    e = SlotEntry{};
    return true;
}

void fileSlotsCloseAll() {
    // Entries that are not open are passed over, since fileSlotClose returns false for them.
    for (int32_t h = 0; h < SCRIPT_FILE_SLOTS; ++h) fileSlotClose(h);
    lastGiven = -1;
    scriptTemporaryFolder[0] = '\0';
}

int64_t fileSlotRemaining(ScriptFileSlot* slot) {
    if (slot->file) {
        const long at = std::ftell(slot->file);
        // A position that cannot be told counts as nothing left, as does one past the recorded
        // size.
        return at < 0 ? 0 : std::max<int64_t>(int64_t(slot->size) - at, 0);
    }
    return std::max<int64_t>(int64_t(slot->size) - slot->offset, 0);
}

int64_t fileSlotRead(ScriptFileSlot* slot, void* out, int64_t n) {
    if (n <= 0) return 0;
    if (slot->file) return int64_t(std::fread(out, 1, size_t(n), slot->file));
    // With 10 bytes, offset 8 and n of 4, this gives 2.
    const int64_t got = std::min(n, fileSlotRemaining(slot));
    if (got > 0) std::copy_n(slot->data + slot->offset, size_t(got), static_cast<uint8_t*>(out));
    slot->offset += int32_t(got);
    return got;
}

bool fileSlotTake(ScriptFileSlot* slot, void* out, int64_t n) {
    // Checked before reading, so a short remainder leaves the position where it was.
    if (n < 0 || n > fileSlotRemaining(slot)) return false;
    return fileSlotRead(slot, out, n) == n;
}

bool fileSlotSkip(ScriptFileSlot* slot, int64_t n) {
    // A stream seek beyond the end can succeed, so the remaining length must be tested here.
    if (n < 0 || n > fileSlotRemaining(slot)) return false;
    if (slot->file) return std::fseek(slot->file, long(n), SEEK_CUR) == 0;
    slot->offset += int32_t(n);
    return true;
}

void fileSlotWrite(ScriptFileSlot* slot, const void* bytes, int64_t n) {
    if (slot->file && n > 0) std::fwrite(bytes, 1, size_t(n), slot->file);
}

void fileSlotSeek(ScriptFileSlot* slot, int32_t pos) {
    if (slot->file) {
        std::fseek(slot->file, pos, SEEK_SET);
    } else {
        // For a size of 10, a position of 25 becomes 10 and -3 becomes 0.
        slot->offset = std::clamp(pos, 0, slot->size);
    }
}

std::string fileSlotReadLine(ScriptFileSlot* slot) {
    return readUntil(slot, [](int c) { return c == '\r' || c == '\n'; });
}

// A leading space ends an empty token: " a" gives "" first, then "a".
std::string fileSlotReadToken(ScriptFileSlot* slot) {
    return readUntil(slot, [](int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

std::string fileSlotReadString(ScriptFileSlot* slot) {
    std::string out;
    for (int32_t k = 0; k < FILE_STRING_LIMIT; ++k) {
        const int c = nextByte(slot);
        // Stops both at a zero, which is consumed, and at the end. A string that reaches the limit
        // leaves its rest for the next read.
        if (c <= 0) break;
        out.push_back(char(c));
    }
    return out;
}
