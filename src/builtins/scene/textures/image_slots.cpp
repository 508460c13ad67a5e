/*
 * Holds the program-wide image slots and the helpers that image built-ins use to reach script
 * text, script variables and files. Script arguments pass through bounded views first: a text or
 * byte range is given out only with a known size, and copies are cut to both sides. Decoding goes
 * through imageDecode, which empties the record, runs the decoder for the type and leaves either a
 * complete picture or an empty record with a reason. That reason is shared state, so
 * imageNoteRefused has to run before another decode clears it.
 */
#include "builtins/scene/textures/image_slots.h"

#include "foundation/streams/file_note.h"
#include "gui/images/image_file.h"
#include "gui/images/png_codec.h"
#include "gui/images/tga_codec.h"
#include "gui/images/tiled_j2k.h"
#include "host/builtin_text.h"
#include "host/main_program.h"
#include "player/data_folders.h"
#include "script/compile/name_lookups.h"
#include "script/current_function.h"
#include "script/script_program.h"
#include "script/script_records.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

ImageRecord imageSlots[IMAGE_SLOTS];

ImageRecord* imageSlotAt(int32_t n) { return n >= 0 && n < IMAGE_SLOTS ? &imageSlots[n] : nullptr; }

// Resetting the whole record drops the freed pointer along with the size, so freeing the same slot
// again does not release the buffer twice.
void imageRecordFree(ImageRecord& record) {
    std::free(record.pixels);
    record = ImageRecord{};
}

void imageSlotsReset() {
    for (ImageRecord& r : imageSlots) imageRecordFree(r);
}

ScriptBytes scriptBytesOf(const ScriptVariable& arg) {
    if (arg.kind != VAR_TEXT || arg.text == nullptr) return {};
    const int32_t capacity = runtimeTextCapacity(&arg);
    if (capacity <= 0) return {};
    return {reinterpret_cast<uint8_t*>(arg.text), capacity};
}

// Gives the text only when a terminating 0 lies within its buffer, so callers can use string
// functions on it without running past the end.
const char* scriptTextOf(const ScriptVariable& arg) {
    const ScriptBytes b = scriptBytesOf(arg);
    if (!b.present() || std::memchr(b.data, 0, size_t(b.size)) == nullptr) return nullptr;
    return arg.text;
}

ScriptVariable* scriptVariableNamed(const ScriptVariable& nameArg) {
    ScriptProgram* program = mainProgram;
    if (program == nullptr || nameArg.kind != VAR_TEXT || nameArg.text == nullptr) return nullptr;
    // Only the name's own bytes: a name is read up to its end inside its buffer.
    const int32_t capacity = runtimeTextCapacity(&nameArg);
    if (capacity > 0 && std::memchr(nameArg.text, 0, size_t(capacity)) == nullptr) return nullptr;
    CompiledFunction* running = currentFunction();
    // A running function of another program cannot resolve this program's names, so the main
    // program's own running function is used instead.
    if (running == nullptr || running->program != program)
        running = std::atomic_ref<CompiledFunction*>(program->runningFn).load(std::memory_order_relaxed);
    if (running != nullptr) return findScriptVariable(running, nameArg.text);
    // With nothing running, only globals can be found. The first function that exists decides the
    // result; the later ones are not searched when it lacks the name.
    for (CompiledFunction* f : {program->functions, program->loopFn, program->openFn, program->closeFn}) {
        if (f == nullptr) continue;
        const int32_t global = findGlobalIndex(f, nameArg.text);
        return global >= 0 ? &f->globals[global] : nullptr;
    }
    return nullptr;
}

// Here the size is the variable's element count, while scriptBytesOf asks for the capacity of an
// argument's text.
ScriptBytes scriptBytesOfVariable(const ScriptVariable* v) {
    if (v == nullptr || v->kind != VAR_TEXT || v->text == nullptr || v->count <= 0) return {};
    return {reinterpret_cast<uint8_t*>(v->text), v->count};
}

// Writes min(count, targetSize) bytes and fills with 0 what the source cannot supply. With count
// 400, target 300 and source 100, it copies 100 bytes and clears 200. The copy is a memmove, so
// the two ranges may overlap.
void copyBoundedBytes(uint8_t* target, int64_t targetSize, const uint8_t* source, int64_t sourceSize, int64_t count) {
    if (target == nullptr || count <= 0) return;
    const int64_t into = std::min(count, targetSize);
    const int64_t from = source != nullptr ? std::min(into, sourceSize) : 0;
    if (from > 0) std::memmove(target, source, size_t(from));
    if (into > from) std::memset(target + from, 0, size_t(into - from));
}

bool scriptSideValid(int32_t side) { return side >= 1 && side <= SCRIPT_IMAGE_SIDE_MAX; }

bool imagePath(const char* name, char* out, size_t capacity) {
    if (name == nullptr || name[0] == 0) return false;
    // A leading slash or a colon in second place marks a full path. Other names are joined
    // directly to the data folder, with no separator added.
    const bool asGiven = name[0] == '/' || name[1] == ':';
    const int written = asGiven ? std::snprintf(out, capacity, "%s", name)
                                : std::snprintf(out, capacity, "%s%s", dataFolders.dataFolder, name);
    // snprintf returns the length it needed, so a path that would have been cut off is refused
    // rather than used.
    return written >= 0 && size_t(written) < capacity;
}

// The comparison is exact: "PNG" matches, while "png" or ".PNG" gives IMAGE_TYPE_NONE.
ImageType imageTypeOf(const char* type) {
    if (type == nullptr) return IMAGE_TYPE_NONE;
    if (std::strcmp(type, "PNG") == 0) return IMAGE_TYPE_PNG;
    if (std::strcmp(type, "JP2") == 0 || std::strcmp(type, "J2K") == 0) return IMAGE_TYPE_J2K;
    if (std::strcmp(type, "TGA") == 0) return IMAGE_TYPE_TGA;
    return IMAGE_TYPE_NONE;
}

bool imageDecode(ImageType type, const uint8_t* data, size_t length, ImageRecord& record) {
    imageRecordFree(record);
    // Clears the reason of an earlier decode, so the test for an empty reason further down
    // concerns this one only.
    imageRefusalClear();
    if (data == nullptr || length == 0) {
        imageRefuse("is empty");
        return false;
    }
    bool ok = false;
    switch (type) {
    case IMAGE_TYPE_PNG:
        // A stream without image data leaves a stand-in picture: that is no image here.
        ok = pngDecodeMemory(data, length, &record, 0, 255);
        break;
    case IMAGE_TYPE_J2K:
        imgDecodeTiledJ2k(data, length, &record, 0);
        ok = true;
        break;
    case IMAGE_TYPE_TGA:
        imgDecodeTgaMemory(data, length, &record, 0);
        ok = true;
        break;
    case IMAGE_TYPE_NONE:
        imageRefuse("is not named as a PNG, JP2, J2K or TGA image");
        break;
    }
    // The J2K and TGA branches set ok without a result from their decoder, so the record itself
    // decides whether a picture came out.
    if (!ok || record.pixels == nullptr || record.width <= 0 || record.height <= 0) {
        imageRecordFree(record);
        // A reason the decoder has already given is more precise and is kept; the general one only
        // fills the gap.
        if (imageRefusal().empty()) imageRefuse("gives no image");
        return false;
    }
    return true;
}

void imageNoteRefused(const char* builtin, const char* name) { noteUnreadableFile(builtin, name, imageRefusal()); }

