#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/images/image_by_name.h"
#include "gui/images/png_codec.h"
#include "j2k_fixtures.h"

namespace {

// Writes a 2 x 1 image whose first red byte tells the file apart.
void writeImage(const std::string& path, uint8_t mark)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Bytes px = {mark, 0, 0, 255, 1, 2, 3, 255};
    const ImageRecord r = viewOf(px, 2, 1);
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        imgSavePng(path.c_str(), r, 2);
    } else {
        ASSERT_TRUE(writeFile(path, encodeJp2(r, 100)));
    }
}

TEST(ImageByBaseName, FindsTheFirstVariantOfTheStrippedName)
{
    const std::string root = tempPath("by_name");
    struct Case {
        const char* name;             // what the caller asks for
        std::vector<std::string> files;  // written first, each with its own mark
        int expected;                 // index of the file loaded, -1 none
    };
    const Case cases[] = {
        {"/a/pic.jpg", {"/a/pic.png", "/a/pic.j2k"}, 0},
        {"/b/pic", {"/b/pic.j2k"}, 0},
        {"/c/pic.x", {"/c/pic.jp2", "/c/pic.j2k"}, 0},
        {"/d.dir/pic", {"/d.png", "/d.dir/pic.png"}, 0},
        {"/e/.hidden", {"/e/.png", "/e/.hidden.png"}, 0},
        {"/f/none.png", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < c.files.size(); ++i)
            writeImage(root + c.files[i], uint8_t(100 + i));
        OwnedImage out;
        const bool found = imageLoadByBaseNameTry((root + c.name).c_str(), &out.r, 0);
        EXPECT_EQ(found, c.expected >= 0);
        if (c.expected < 0) {
            EXPECT_EQ(out.r.pixels, nullptr);
            continue;
        }
        ASSERT_NE(out.r.pixels, nullptr);
        EXPECT_EQ(out.r.width, 2);
        EXPECT_EQ(out.r.pixels[0], 100 + c.expected);
    }
}

TEST(ImageByBaseName, ALeadingDotIsNotCutAndLongNamesFindNothing)
{
    // Relative to the working folder: ".x" keeps its dot, so ".x.png" is looked for.
    const auto saved = std::filesystem::current_path();
    std::filesystem::create_directories(tempPath("lead"));
    std::filesystem::current_path(tempPath("lead"));
    writeImage(tempPath("lead") + "/.x.png", 7);
    OwnedImage out;
    EXPECT_TRUE(imageLoadByBaseNameTry(".x", &out.r, 0));
    ASSERT_NE(out.r.pixels, nullptr);
    EXPECT_EQ(out.r.pixels[0], 7);
    std::filesystem::current_path(saved);

    // Folders of 100 characters keep each part of the path within the file system's limit.
    std::string dir = tempPath("long");
    while (dir.size() < 380)
        dir += "/" + std::string(100, 'd');
    const std::string name = dir + "/" + std::string(507 - dir.size() - 1, 'n');
    ASSERT_EQ(name.size(), 507u);
    writeImage(name + ".png", 9);
    OwnedImage kept;
    kept.r.width = 3;
    EXPECT_TRUE(imageLoadByBaseNameTry(name.c_str(), &kept.r, 0));  // 507 characters fit
    kept.reset();
    kept.r.width = 3;
    const std::string longer = name + "n";
    writeImage(longer + ".png", 9);
    imageLoadByBaseName(longer.c_str(), &kept.r, 0);
    EXPECT_EQ(kept.r.width, 3);  // untouched
    EXPECT_FALSE(imageLoadByBaseNameTry(longer.c_str(), &kept.r, 0));
}

}  // namespace
