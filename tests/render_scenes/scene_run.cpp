/*
 * Runs the pack writer and then a renderer as shell commands inside a fresh folder, reads the PPM
 * capture back into a Frame and removes the folder. Both kinds of run report through *log, and its
 * emptiness also decides whether the frame is returned, so the caller must hand in an empty
 * string. Separately, a frame can be saved as a PNG whose chunks are put together here, with zlib
 * supplying compression and checksums.
 */
#include "scene_run.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Frame readPpm(const fs::path& p) {
    Frame f;
    std::ifstream in(p, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    // A file that does not exist fails the first extraction, so it ends in the same empty Frame as
    // a wrong header.
    if (!(in >> magic >> f.width >> f.height >> maxValue) || magic != "P6" || maxValue != 255) return Frame{};
    // Extraction stops right after 255; the one whitespace byte that follows must go, or the image
    // would shift by a byte.
    in.get();
    f.rgb.resize(size_t(f.width) * f.height * 3);
    if (!in.read(reinterpret_cast<char*>(f.rgb.data()), std::streamsize(f.rgb.size()))) return Frame{};
    return f;
}

// Most significant byte first, as PNG wants: 1024 becomes 00 00 04 00.
void putBig(std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char(v >> (8 * i)));
}

// The length counts the body alone, while the checksum covers the four type letters and the body.
void chunk(std::ofstream& out, const char* type, const std::string& body) {
    std::string c(type, 4);
    c += body;
    std::string len;
    putBig(len, uint32_t(body.size()));
    std::string crc;
    putBig(crc, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(c.data()), uInt(c.size()))));
    out << len << c << crc;
}

}  // namespace

namespace {

// A fresh folder for one run; empty when none could be made.
fs::path runFolder(std::string* log) {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/render_scene_XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        *log = "no temporary folder";
        return {};
    }
    return pattern;
}

}  // namespace

Frame renderDemoScene(const std::string& options, const std::string& arguments, std::string* log) {
    const fs::path dir = runFolder(log);
    if (dir.empty()) return Frame{};
    const std::string quoted = "'" + dir.string() + "'";
    const std::string pack = std::string(YUB_SCENE_MATRIX_PACK) + " " + quoted + "/main.yub " + options + " > " + quoted +
                             "/pack.txt 2>&1";
    Frame f;
    if (std::system(pack.c_str()) != 0) {
        *log = "the pack was not written: " + readText(dir / "pack.txt");
    } else {
        const std::string draw = "cd " + quoted + " && LP_NUM_THREADS=0 TMPDIR=" + quoted + " timeout 120 " +
                                 YUB_RENDER_DEMO + " main.yub --size 1024x768 --capture frame.ppm " + arguments +
                                 " > out.txt 2>&1";
        // This is the raw wait status, not the exit code: when timeout stops the program it exits
        // with 124, which Linux reports here as 124 * 256 = 31744.
        const int status = std::system(draw.c_str());
        f = readPpm(dir / "frame.ppm");
        if (status != 0 || f.empty()) *log = "render_demo ended with " + std::to_string(status) + ": " + readText(dir / "out.txt");
    }
    // Both text files were read into *log before this point. The error_code overload keeps a
    // failed removal from throwing and losing the result.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return log->empty() ? f : Frame{};
}

Frame playScene(const std::string& options, std::string* log, const std::string& player) {
    const fs::path dir = runFolder(log);
    if (dir.empty()) return Frame{};
    fs::create_directories(dir / "data");
    fs::create_directories(dir / "game");
    // The unnamed stream is closed at the end of the statement, so the file is complete before the
    // player starts.
    std::ofstream(dir / "data" / "player.conf") << "game/main.yub\n\nwindow\n";
    const std::string quoted = "'" + dir.string() + "'";
    const std::string pack = std::string(YUB_SCENE_MATRIX_PACK) + " " + quoted + "/game/main.yub " + options + " > " +
                             quoted + "/pack.txt 2>&1";
    Frame f;
    if (std::system(pack.c_str()) != 0) {
        *log = "the pack was not written: " + readText(dir / "pack.txt");
    } else {
        const std::string play = "cd " + quoted + " && SDL_VIDEODRIVER=dummy XDG_DATA_HOME=" + quoted + " TMPDIR=" +
                                 quoted + " timeout 120 " + player + " --capture-frame 10 frame.ppm --quit-after 10 > out.txt 2>&1";
        const int status = std::system(play.c_str());
        f = readPpm(dir / "frame.ppm");
        if (status != 0 || f.empty())
            *log = "the player ended with " + std::to_string(status) + ": " + readText(dir / "out.txt");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return log->empty() ? f : Frame{};
}

void keepFrame(const Frame& frame, const std::string& name) {
    const char* folder = std::getenv("SCENE_FRAMES");
    if (folder == nullptr || frame.empty()) return;
    std::string raw;
    for (int y = 0; y < frame.height; ++y) {
        // Each PNG row starts with its filter type; 0 leaves the bytes as they are. A 1024 x 768
        // frame gives 768 * (1 + 3072) = 2360064 bytes.
        raw.push_back(0);
        raw.append(reinterpret_cast<const char*>(frame.at(0, y)), size_t(frame.width) * 3);
    }
    // size goes in as the room available and comes back as the bytes used, hence the resize after
    // compress.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()));
    packed.resize(size);
    std::string header;
    putBig(header, uint32_t(frame.width));
    putBig(header, uint32_t(frame.height));
    // 8 bits a channel, colour type 2 (RGB), then three zeros. The length 5 is needed because the
    // string would otherwise end at the first zero.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::ofstream out(fs::path(folder) / (name + ".png"), std::ios::binary);
    out << "\x89PNG\r\n\x1a\n";
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
}
