// Pack headers read for browsing, files added to the scene for the next saved pack, and script
// pixel buffers saved as PNG and TGA files (read back by libpng and by byte comparison).

#include "../file_slot_fixture.h"

#include "builtins/scene/textures/image_slots.h"
#include "gui/images/png_codec.h"
#include "scene/pack/scene_pack_header.h"

#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Pack bytes are built here in memory, written to the data folder or embedded, loaded by a script
// run through load(), and judged by the global `d` and the target image slot.
class PackHeaders : public ScriptFiles {
protected:
    // The image slots are shared by the whole process, so pictures loaded by one test are dropped
    // before the next one looks at a slot.
    void TearDown() override {
        imageSlotsReset();
        ScriptFiles::TearDown();
    }
    // A header with the given flags, then the text and the image block as given.
    static std::string pack(bool hasText, bool hasImage, const std::string& text, const std::string& image) {
        // Value initialisation zeroes the header fields that are not set below, so the bytes are
        // the same on each run.
        ScenePackHeader header{};
        std::memcpy(header.headerTag, SCENE_PACK_TAG, 4);
        header.hasSceneText = hasText;
        header.hasImage = hasImage;
        std::string bytes(reinterpret_cast<const char*>(&header), SCENE_PACK_HEADER_SIZE);
        if (hasText) {
            // The text block has a fixed size and is padded with zeros. The text must fit in
            // SCENE_TEXT_SIZE, because a longer one would make the block grow and shift the image
            // behind it.
            std::string block(SCENE_TEXT_SIZE, '\0');
            block.replace(0, text.size(), text);
            bytes += block;
        }
        return bytes + image;
    }
    // The announced length is separate from the PNG's real size, so that a case can state a length
    // that is one too large or negative. Its four bytes are in the host's byte order.
    static std::string pngBlock(int32_t announced, const std::string& png) {
        return std::string(reinterpret_cast<const char*>(&announced), 4) + png;
    }
    // A 2 x 1 PNG: opaque red, then half-transparent blue.
    static std::string twoPixelPng() {
        uint8_t pixels[] = {255, 0, 0, 255, 0, 0, 255, 128};
        ImageRecord record;
        record.pixels = pixels;
        record.width = 2;
        record.height = 1;
        record.hasAlpha = 1;
        // The buffer is sized by the encoder's upper bound. The real length comes back in `size`,
        // and only that many bytes are returned.
        std::vector<uint8_t> out(pngRgbaStreamBound(2, 1));
        int32_t size = 0;
        imgEncodePngRgbaMemory(record, 0, out.data(), out.size(), &size);
        return std::string(reinterpret_cast<const char*>(out.data()), size_t(size));
    }
    // Runs the row from a script; the description lands in the global `d` (16 bytes).
    int32_t load(const std::string& name, int32_t img, bool fullPath = false, const char* svar = "d") {
        // The declarations go in again with each call, and `svar` is passed as a name in quotes,
        // not as a variable. Passing "n" therefore names an int where a text is needed.
        runOpen("char d[16];\nint n;\nint r;\n", "",
                std::string("    r = ") + (fullPath ? "yubLoadHeaderFullPath" : "yubLoadHeader") + "(\"" + name + "\", " +
                    std::to_string(img) + ", \"" + svar + "\");\n");
        return globalInt("r");
    }
    // Grey pictures take one byte a pixel and the others four. A slot without pixels gives an
    // empty vector, which differs from a picture made of zeros.
    static std::vector<uint8_t> pixelsOf(int32_t slot) {
        const ImageRecord& r = imageSlots[slot];
        const size_t n = size_t(r.width) * size_t(r.height) * (r.isGrey ? 1 : 4);
        return r.pixels ? std::vector<uint8_t>(r.pixels, r.pixels + n) : std::vector<uint8_t>{};
    }
};

TEST_F(PackHeaders, TextsImagesAndTheirDefaults) {
    const std::string png = twoPixelPng();
    // 1024 zero bytes are a 16 x 16 picture at 4 bytes a pixel, the default that stands in when no
    // image can be read.
    const std::vector<uint8_t> zeros(1024, 0), twoPixels = {255, 0, 0, 255, 0, 0, 255, 128};
    // Damaged packs still answer 1 and fall back part by part. The long text is cut to 15
    // characters and a terminator for `d[16]`, and a file ending 3 bytes into its text block gives
    // "sho".
    const struct {
        const char* what;
        std::string bytes;
        std::string text;
        int32_t width;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"neither text nor image", pack(false, false, "", ""), "", 16, zeros},
        {"text and image", pack(true, true, "A lake at dawn, long text", pngBlock(int32_t(png.size()), png)),
         "A lake at dawn,", 2, twoPixels},
        {"image without text", pack(false, true, "", pngBlock(int32_t(png.size()), png)), "", 2, twoPixels},
        {"a length past the bytes left", pack(true, true, "t", pngBlock(int32_t(png.size()) + 1, png)), "t", 16, zeros},
        {"a negative length", pack(false, true, "", pngBlock(-5, png)), "", 16, zeros},
        {"a cut text", pack(true, false, "short", "").substr(0, SCENE_PACK_HEADER_SIZE + 3), "sho", 16, zeros},
        {"a short header", pack(true, true, "", "").substr(0, 100), "", 16, zeros},
    };
    for (const auto& c : cases) {
        writeData("p.yub", c.bytes);
        // Slot 3 starts each case holding a 1 x 1 picture, so a width of 2 or 16 proves that the
        // row replaced it. The pixels come from malloc because the row releases them.
        imageRecordFree(imageSlots[3]);
        imageSlots[3].pixels = static_cast<uint8_t*>(std::malloc(4));  // the row frees these
        imageSlots[3].width = imageSlots[3].height = 1;
        EXPECT_EQ(load("p.yub", 3), 1) << c.what;
        EXPECT_EQ(globalText("d"), c.text) << c.what;
        EXPECT_EQ(imageSlots[3].width, c.width) << c.what;
        EXPECT_EQ(pixelsOf(3), c.pixels) << c.what;
        EXPECT_EQ(imageSlots[3].isGrey, 0) << c.what;
    }
}

TEST_F(PackHeaders, SourcesAndRefusals) {
    writeData("disk.yub", pack(true, false, "on disk", ""));
    embed("packs/disk.yub", pack(true, false, "embedded", ""));
    // The pack embedded as "packs/disk.yub" answers to the bare name "disk.yub" and wins over the
    // file of that name in the data folder.
    EXPECT_EQ(load("disk.yub", 0), 1);
    EXPECT_EQ(globalText("d"), "embedded");
    // The complete path does not match the embedded entry, so this load reaches the file on disk.
    EXPECT_EQ(load(data("disk.yub").string(), 1, true), 1);
    EXPECT_EQ(globalText("d"), "on disk");
    EXPECT_EQ(load("disk.yub", 1, true), 1) << "the embedded file comes first for the full-path row too";

    // Refusals answer 0 and leave no default picture, unlike a damaged pack that could be opened.
    // Slot 2 is not loaded anywhere in this test, so its pixels must stay null throughout.
    const struct {
        const char* what;
        std::string name;
        int32_t img;
        bool fullPath;
        const char* svar;
    } refusals[] = {
        {"a file that is neither embedded nor on disk", "none.yub", 2, false, "d"},
        {"the data folder is not prefixed to a full path", "other.yub", 2, true, "d"},
        {"a folder", ".", 2, false, "d"},
        {"a name naming no text", "disk.yub", 2, false, "n"},
        {"slot 64", "disk.yub", 64, false, "d"},
        {"slot -1", "disk.yub", -1, false, "d"},
    };
    // This file does exist in the data folder, so the refusal of "other.yub" can only come from
    // the full-path row not looking there.
    writeData("other.yub", pack(true, false, "x", ""));
    for (const auto& r : refusals) {
        EXPECT_EQ(load(r.name, r.img, r.fullPath, r.svar), 0) << r.what;
        EXPECT_EQ(globalText("d"), "") << r.what;
        EXPECT_EQ(imageSlots[2].pixels, nullptr) << r.what;
    }
}

TEST_F(PackHeaders, InsideAddFileUnderTheBaseName) {
    std::filesystem::create_directories(folder / "data" / "x");
    writeData("x/a.png", "new bytes");
    writeData("x/b.png", "b bytes");
    embed("y/a.png", "old");
    const auto add = [](const std::string& path) {
        // The buffer length counts the terminator, and the buffer has to live until the call
        // returns because the arguments point into it.
        TextBuffer name(path, path.size() + 1);
        BuiltinArgs args;
        args.text(0, name.data(), name.size());
        return callRuntimeInt("int insideAddFile(char * filename)", args);
    };
    // "a.png" matches the embedded "y/a.png" by base name and replaces it, so the list still has
    // one entry and "b.png" then answers 1.
    EXPECT_EQ(add(data("x/a.png").string()), 0);
    EXPECT_EQ(add(data("x/b.png").string()), 1);
    EXPECT_EQ(mainScene.embeddedFiles.cursorIndex, -1);
    EXPECT_EQ(add(data("x/none.png").string()), -1);
    EXPECT_EQ(add(data("x").string()), -1);
    // Adding "b.png" again answers 0 although it is the last of two entries, so the answer is not
    // the entry's position. The count stays 2 because the old entry is replaced.
    EXPECT_EQ(add(data("x/b.png").string()), 0);
    EXPECT_EQ(mainScene.embeddedFiles.count, 2);
    const EmbeddedFile* b = mainScene.embeddedFiles.last->value;
    EXPECT_STREQ(b->path, "b.png");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b->data), size_t(b->size)), "b bytes");
}

class ImageSaving : public ScriptFiles {
protected:
    // The buffer's byte count travels with its pointer. The refusals in PathsAndRefusals depend on
    // it, since the row can only compare w and h with the size given here.
    int32_t save(const char* row, const std::string& name, std::vector<uint8_t>& buffer, int32_t w, int32_t h) {
        TextBuffer path(name, name.size() + 1);
        BuiltinArgs args;
        args.text(0, path.data(), path.size())
            .text(1, reinterpret_cast<char*>(buffer.data()), int32_t(buffer.size()))
            .i(2, w)
            .i(3, h);
        return callRuntimeInt(row, args);
    }
};

// libpng, not the player's reader, reads the file back.
TEST_F(ImageSaving, SavePngReadBackByLibpng) {
    std::vector<uint8_t> buffer = {255, 0, 0, 255, 0, 0, 255, 128};
    EXPECT_EQ(save("int savePNG(char * filename,char *buffer,int w,int h)", "two.png", buffer, 2, 1), 0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, data("two.png").c_str()));
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.height, 1u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
    // The format must be set before PNG_IMAGE_SIZE, which computes from it: 2 x 1 x 4 gives 8
    // bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
    EXPECT_EQ(back, buffer);
}

// The IDAT stream inflated: each of the 2 rows is a filter byte 0 then 3 grey bytes.
TEST_F(ImageSaving, SaveGrayPngRowsStartWithFilterZero) {
    std::vector<uint8_t> buffer = {10, 20, 30, 40, 50, 60};
    save("int saveGrayPNG(char * filename,char *buffer,int w,int h)", "grey.png", buffer, 3, 2);
    const std::string file = readData("grey.png");
    // The signature takes 8 bytes and the whole IHDR chunk 25, so 33 bytes come before any pixel
    // data.
    ASSERT_GT(file.size(), 33u);
    // IHDR data starts at byte 16; width and height take 8 bytes and the bit depth 1, which puts
    // the colour type at byte 25. Zero means greyscale.
    EXPECT_EQ(uint8_t(file[16 + 8 + 1]), 0) << "colour type";
    const size_t idat = file.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The chunk length is big-endian and sits just before the type letters. Each char goes through
    // uint8_t first, because a signed char above 127 would spread its sign over the upper bits.
    const uint32_t length = (uint32_t(uint8_t(file[idat - 4])) << 24) | (uint32_t(uint8_t(file[idat - 3])) << 16) |
                            (uint32_t(uint8_t(file[idat - 2])) << 8) | uint8_t(file[idat - 1]);
    std::vector<uint8_t> rows(8);
    uLongf size = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &size, reinterpret_cast<const Bytef*>(file.data() + idat + 4), length), Z_OK);
    EXPECT_EQ(rows, (std::vector<uint8_t>{0, 10, 20, 30, 0, 40, 50, 60}));
}

TEST_F(ImageSaving, SaveTgaBottomRowFirstInBgra) {
    // 2 x 2: top row red, green; bottom row blue, white half transparent.
    std::vector<uint8_t> buffer = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    save("int saveTGA(char * filename,char *buffer,int w,int h)", "four.tga", buffer, 2, 2);
    const std::string file = readData("four.tga");
    ASSERT_EQ(file.size(), 18u + 2 * 2 * 4);
    const std::string pixels = file.substr(18);
    // The explicit length of 16 keeps the zero bytes, at which a plain literal would end. Blue, 0
    // 0 255 255 in RGBA, becomes ff 00 00 ff, and the white pixel's alpha of 128 becomes 80.
    EXPECT_EQ(pixels, std::string("\xff\x00\x00\xff" "\xff\xff\xff\x80" "\x00\x00\xff\xff" "\x00\xff\x00\xff", 16));
}

TEST_F(ImageSaving, PathsAndRefusals) {
    std::vector<uint8_t> buffer(16, 7);
    const std::string absolute = (folder / "user" / "abs.tga").string();
    save("int saveTGA(char * filename,char *buffer,int w,int h)", absolute, buffer, 2, 2);
    EXPECT_TRUE(std::filesystem::exists(absolute));
    // The buffer has 16 bytes, while 3 x 2 RGBA needs 24 and 5 x 4 grey needs 20. For -2 x -2 the
    // product is again 16, and 65536 x 65536 x 4 wraps to 0 in 32 bits, so comparing a plain
    // product would let both through.
    const struct {
        const char* row;
        const char* name;
        int32_t w, h;
    } refusals[] = {
        {"int savePNG(char * filename,char *buffer,int w,int h)", "big.png", 3, 2},
        {"int saveTGA(char * filename,char *buffer,int w,int h)", "zero.tga", 0, 2},
        {"int saveTGA(char * filename,char *buffer,int w,int h)", "negative.tga", -2, -2},
        {"int saveGrayPNG(char * filename,char *buffer,int w,int h)", "grey.png", 5, 4},
        {"int savePNG(char * filename,char *buffer,int w,int h)", "huge.png", 65536, 65536},
    };
    for (const auto& r : refusals) {
        // The answer is 0 for a refusal as well as for a saved file, so only the missing file
        // shows that nothing was written.
        EXPECT_EQ(save(r.row, r.name, buffer, r.w, r.h), 0) << r.name;
        EXPECT_FALSE(std::filesystem::exists(data(r.name))) << r.name;
    }
    // 4 x 4 grey needs exactly the 16 bytes there are. The name is the one refused above, so the
    // file can only come from this call.
    EXPECT_EQ(save("int saveGrayPNG(char * filename,char *buffer,int w,int h)", "grey.png", buffer, 4, 4), 0);
    EXPECT_TRUE(std::filesystem::exists(data("grey.png")));
}

}  // namespace
