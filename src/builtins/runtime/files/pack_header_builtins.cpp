// Scene pack headers read for browsing: the description text and the preview image of a pack,
// taken from the current scene's embedded files first, else from disk. The header goes into a
// record of the call's own, so the loaded scene's header copy (which its renderers and the pack
// writer read) stays as it was.

#include "builtins/runtime/files/pack_header_reader.h"

#include "builtins/runtime/runtime_args.h"
#include "builtins/runtime/runtime_handlers.h"

#include "builtins/scene/textures/image_slots.h"
#include "gui/images/png_codec.h"
#include "player/data_folders.h"
#include "scene/pack/embedded_files.h"
#include "scene/pack/scene_pack_header.h"
#include "scene/scene_context.h"
#include "script/script_records.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Args = ScriptVariable*;

// Bytes from memory or from a file, with what is left known before each read.
class HeaderSource {
public:
    HeaderSource(const uint8_t* data, int64_t size) : data_(data), left_(size) {}
    explicit HeaderSource(std::FILE* file) : file_(file) {
        if (std::fseek(file, 0, SEEK_END) == 0) left_ = std::ftell(file);
        if (left_ < 0) left_ = 0;
        std::rewind(file);
    }
    ~HeaderSource() {
        if (file_) std::fclose(file_);
    }
    HeaderSource(const HeaderSource&) = delete;
    HeaderSource& operator=(const HeaderSource&) = delete;

    int64_t left() const { return left_; }
    // Up to n bytes; the bytes read (a read at the end stops there, out beyond is left as it was).
    int64_t read(void* out, int64_t n) {
        if (n > left_) n = left_;
        if (n <= 0) return 0;
        if (file_) {
            n = int64_t(std::fread(out, 1, size_t(n), file_));
        } else {
            std::memcpy(out, data_, size_t(n));
            data_ += n;
        }
        left_ -= n;
        return n;
    }

private:
    const uint8_t* data_ = nullptr;
    std::FILE* file_ = nullptr;
    int64_t left_ = 0;
};

void readContent(HeaderSource& source, PackHeaderContent* out) {
    ScenePackHeader header{};
    source.read(&header, SCENE_PACK_HEADER_SIZE);
    if (header.hasSceneText) {
        std::vector<char> text(SCENE_TEXT_SIZE, 0);
        source.read(text.data(), SCENE_TEXT_SIZE);
        out->text.assign(text.data(), strnlen(text.data(), text.size()));
    }
    if (header.hasImage) {
        int32_t length = 0;
        if (source.read(&length, 4) == 4 && length > 0 && length <= source.left()) {
            std::vector<uint8_t> png(static_cast<size_t>(length));
            if (source.read(png.data(), length) == length) imgDecodePng(png.data(), png.size(), &out->image, 0);
        }
    }
    if (!out->image.pixels) {
        out->image = ImageRecord{};
        out->image.pixels = static_cast<uint8_t*>(std::calloc(1024, 1));
        out->image.width = out->image.height = 16;
    }
}

int32_t loadHeader(Args a, bool fullPath) {
    const RuntimeText nameText = runtimeText(&a[0]);
    const RuntimeText svar = runtimeNamedText(a[2]);
    ImageRecord* slot = imageSlotAt(a[1].intValue);
    if (!nameText.readable() || !svar.writable || !slot) return 0;
    const std::string name(nameText.text, size_t(nameText.length()));
    const std::string path = fullPath ? name : std::string(dataFolders.dataFolder) + name;
    PackHeaderContent content;
    if (!packHeaderRead(name.c_str(), path.c_str(), &content)) return 0;
    runtimeTextPut(svar, 0, content.text.data(), int64_t(content.text.size()));
    imageRecordFree(*slot);
    *slot = content.image;
    return 1;
}

int32_t YUB_MSABI yubLoadHeader(Args a, int32_t*, const char*) { return loadHeader(a, false); }
int32_t YUB_MSABI yubLoadHeaderFullPath(Args a, int32_t*, const char*) { return loadHeader(a, true); }

const RuntimeIntRow packHeaderIntRows[] = {
    {"int yubLoadHeader(char *filename,int img,char *svar)", yubLoadHeader},
    {"int yubLoadHeaderFullPath(char *filename,int img,char *svar)", yubLoadHeaderFullPath},
};

}  // namespace

bool packHeaderRead(const char* name, const char* path, PackHeaderContent* out) {
    if (const EmbeddedFile* file = currentScene ? sceneFindEmbeddedFile(currentScene, name) : nullptr) {
        HeaderSource source(file->data, file->size);
        readContent(source, out);
        return true;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    HeaderSource source(file);
    readContent(source, out);
    return true;
}

RuntimeRowList packHeaderBuiltinRows() {
    return {packHeaderIntRows, int32_t(std::size(packHeaderIntRows)), nullptr, 0};
}
