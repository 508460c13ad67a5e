// Checks what save_list_run/script.txt left in the project's data folder with readers of its own:
// libpng for grad.png, the bytes of grad.tga, zlib for block.bin, and the folder listed again.
//   save_list_check DATA_FOLDER "packed N listed M"
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tool_args.h"

namespace {

// Returns an empty string when the file cannot be opened, because the two stream iterators then
// compare equal at once; a missing file therefore shows up in the callers as a wrong size.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts mismatches instead of stopping at the first, so one run reports them all; main turns the
// count into the exit status.
int failures = 0;
void check(bool ok, const std::string& what) {
    if (!ok) {
        std::printf("FAILED: %s\n", what.c_str());
        ++failures;
    }
}

// The script's gradient: R = 4x, G = 8y, B = 200, A = 255 - x.
std::vector<uint8_t> gradient() {
    std::vector<uint8_t> rgba;
    // Rows run from the top down, the order libpng returns them in. With x up to 63 and y up to 31
    // the largest products are 252 and 248, so no cast wraps; the pixel at x = 1, y = 2 is 4, 16,
    // 200, 254.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) rgba.insert(rgba.end(), {uint8_t(x * 4), uint8_t(y * 8), 200, uint8_t(255 - x)});
    return rgba;
}

}  // namespace

int main(int argc, char** argv) {
    ToolArgs args("save_list_check",
                  "usage: save_list_check FOLDER \"packed P listed L\"\n"
                  "Checks the pictures and lists the save-list project wrote into FOLDER against its log line.\n",
                  {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    const std::filesystem::path folder = args.file(0);
    // A number the log line does not supply stays -1, which no file size or list length can equal,
    // so the checks that use it fail too.
    int packed = -1, listed = -1;
    check(std::sscanf(args.file(1), "packed %d listed %d", &packed, &listed) == 2, "the log line");
    const std::vector<uint8_t> expected = gradient();

    png_image image{};
    // libpng's simplified reader needs the version set and the other fields zero before it opens
    // the file.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, (folder / "grad.png").c_str())) {
        check(image.width == 64 && image.height == 32, "grad.png is 64 x 32");
        check((image.format & PNG_FORMAT_FLAG_ALPHA) != 0, "grad.png has alpha");
        // Asks for four bytes a pixel whatever the file stores. This has to come after the alpha
        // test, which looks at the file's own format, and before PNG_IMAGE_SIZE, which computes
        // the buffer from it: 64 x 32 x 4 = 8192 bytes.
        image.format = PNG_FORMAT_RGBA;
        std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
        check(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) && pixels == expected,
              "grad.png holds the gradient");
    } else {
        check(false, "libpng opens grad.png");
    }

    const std::string tga = readAll(folder / "grad.tga");
    check(tga.size() == 18 + 64 * 32 * 4, "grad.tga is 18 + 64 x 32 x 4 bytes");
    if (tga.size() == 18 + 64 * 32 * 4) {
        bool same = true;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x) {
                // Picture row y sits at file row 31 - y, so the top row starts at 18 + 31 x 64 x 4
                // = 7954.
                const uint8_t* p = reinterpret_cast<const uint8_t*>(tga.data()) + 18 + ((31 - y) * 64 + x) * 4;
                const uint8_t* e = expected.data() + (y * 64 + x) * 4;
                same = same && p[0] == e[2] && p[1] == e[1] && p[2] == e[0] && p[3] == e[3];
            }
        check(same, "grad.tga holds the gradient bottom row first in B, G, R, A");
    }

    const std::string block = readAll(folder / "block.bin");
    check(int(block.size()) == packed, "block.bin holds the Compress length the script logged");
    std::vector<uint8_t> text(1760);
    // Capacity on the way in, bytes produced on the way out. Longer data makes uncompress fail for
    // lack of room, and shorter data is caught by the comparison with 1760.
    uLongf size = text.size();
    const bool inflated = uncompress(text.data(), &size, reinterpret_cast<const Bytef*>(block.data()), uLong(block.size())) == Z_OK;
    bool sameText = inflated && size == 1760;
    // Each letter stands three times, from 'a' (97): bytes 0 to 2 are 'a', byte 3 is 'b', and byte
    // 78 starts at 'a' again.
    for (int k = 0; sameText && k < 1760; ++k) sameText = text[size_t(k)] == 97 + (k / 3) % 26;
    check(sameText, "zlib inflates block.bin to the script's text");

    std::vector<std::string> mine, theirs;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "listed")) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](char c) { return char(std::toupper(c)); });
        if (entry.is_regular_file() && ext == ".TXT") mine.push_back(entry.path().filename().string());
    }
    const std::string names = readAll(folder / "names.bin");
    // Names lie in records of 64 bytes, and c_str() cuts each at its first zero. A names.bin too
    // short for the logged count ends the loop early, and the comparison below then fails.
    for (int k = 0; k < listed && size_t(k + 1) * 64 <= names.size(); ++k) theirs.push_back(names.substr(size_t(k) * 64).c_str());
    // Directory iteration has no fixed order, so both lists are sorted before they are compared.
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    check(int(mine.size()) == listed && mine == theirs, "listdirString names the folder's TXT files");
    std::printf("%s\n", failures == 0 ? "every file as expected" : "some files differ");
    return failures == 0 ? 0 : 1;
}
