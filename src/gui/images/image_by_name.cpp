/*
 * Finds an image by trying a name with three extensions in turn and hands the first path that
 * opens to the PNG or JPEG 2000 loader, along with the record.
 */
#include "gui/images/image_by_name.h"

#include <cstdio>
#include <cstring>

#include "gui/images/j2k_codec.h"
#include "gui/images/png_codec.h"

bool imageLoadByBaseNameTry(const char* name, ImageRecord* record, int32_t alphaMode)
{
    if (name == nullptr)
        return false;
    // The longest variant (name, ".png" and the terminating zero) must fit the path buffer.
    const size_t length = std::strlen(name);
    if (length > size_t(IMAGE_NAME_BUFFER) - 5)
        return false;
    char base[IMAGE_NAME_BUFFER];
    std::memcpy(base, name, length + 1);
    // The scan stops at index 1, so a leading dot does not start an extension: "a.b.png" becomes
    // "a.b", while ".png" stays whole and ".png.png" is tried.
    for (size_t i = length; i-- > 1;)
        if (base[i] == '.') {
            base[i] = '\0';
            break;
        }
    static const char* const extensions[3] = {"png", "jp2", "j2k"};
    for (const char* extension : extensions) {
        // "<base>.<ext>": at most 507 + 1 + 3 characters and the zero.
        char path[IMAGE_NAME_BUFFER];
        const size_t baseLength = std::strlen(base);
        std::memcpy(path, base, baseLength);
        path[baseLength] = '.';
        // Four bytes take in the terminating zero.
        std::memcpy(path + baseLength + 1, extension, 4);
        std::FILE* file = std::fopen(path, "rb");
        if (file == nullptr)
            continue;
        std::fclose(file);
        // Comparing pointers is enough, as extension is copied from this very array.
        if (extension == extensions[0])
            imgLoadPngFile(path, record, alphaMode);
        else
            imgLoadJ2kFile(path, record, alphaMode);
        return true;
    }
    return false;
}

void imageLoadByBaseName(const char* name, ImageRecord* record, int32_t alphaMode)
{
    imageLoadByBaseNameTry(name, record, alphaMode);
}
