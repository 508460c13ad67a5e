/*
 * Reads and writes whole files, and holds the reason for the last refused decode as text that the
 * readers set or clear.
 */
#include "gui/images/image_file.h"

#include <cstdio>

#include "foundation/memory_budget.h"

namespace {
// One text per thread, so decoders running at once do not overwrite each other's reason.
thread_local std::string lastRefusal;
}

bool imageFileRead(const char* path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    // Read in blocks to the end rather than trusting a size from seeking (a folder or a pipe has none).
    uint8_t block[65536];
    size_t n = 0;
    while ((n = std::fread(block, 1, sizeof block, file)) > 0)
        bytes.insert(bytes.end(), block, block + n);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    if (!ok)
        bytes.clear();
    return ok;
}

bool imageFileWrite(const char* path, const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const bool ok = std::fwrite(data, 1, size, file) == size;
    // fclose comes first so the file is closed after a short write too; its result counts, because
    // buffered bytes may fail only at that point.
    return std::fclose(file) == 0 && ok;
}

const std::string& imageRefusal() { return lastRefusal; }

void imageRefuse(std::string why) { lastRefusal = std::move(why); }

void imageRefusalClear() { lastRefusal.clear(); }

std::string imageBudgetRefusal(uint64_t bytes)
{
    return "needs " + std::to_string(bytes) + " bytes, past the memory budget of " +
           std::to_string(scenePackMemoryBudget()) + " bytes (YUB_PACK_MEMORY_MB sets it)";
}
