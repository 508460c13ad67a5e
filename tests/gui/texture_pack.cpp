// texture_pack OUTPUT SCRIPT
// Writes a scene pack whose program is SCRIPT and whose texture slots 3 and 4 hold a PNG and a
// JPEG 2000 copy of two 64 x 64 pictures (each a solid centre over a varied border), encoded by the
// player's own writers. Prints, one line each, the RGBA texel at the centre of slot 3, of slot 4 and
// of the environment image, all decoded by the player's readers from the same bytes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gui/images/environment_image.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/png_codec.h"
#include "gui/images/tiled_j2k.h"
#include "scene/pack/scene_pack_writer.h"
#include "tool_args.h"

namespace {

constexpr int32_t SIDE = 64;

std::vector<uint8_t> picture(uint8_t r, uint8_t g, uint8_t b)
{
    std::vector<uint8_t> px(size_t(SIDE) * SIDE * 4);
    for (int32_t y = 0; y < SIDE; ++y)
        for (int32_t x = 0; x < SIDE; ++x) {
            uint8_t* p = &px[(size_t(y) * SIDE + x) * 4];
            const bool centre = x >= 16 && x < 48 && y >= 16 && y < 48;
            p[0] = centre ? r : uint8_t(x * 4);
            p[1] = centre ? g : uint8_t(y * 4);
            p[2] = centre ? b : uint8_t((x ^ y) * 4);
            p[3] = 255;
        }
    return px;
}

void printCentre(const ImageRecord& image)
{
    if (image.pixels == nullptr || image.isGrey) {
        std::printf("none\n");
        return;
    }
    const uint8_t* p = image.pixels + (size_t(image.height / 2) * image.width + image.width / 2) * 4;
    std::printf("%d %d %d %d\n", p[0], p[1], p[2], p[3]);
}

}  // namespace

int main(int argc, char** argv)
{
    ToolArgs args("texture_pack", "usage: texture_pack OUTPUT SCRIPT\nWrites a pack of the script with a PNG and a JPEG 2000 texture; prints the centres of the pictures.\n", {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string script;
    if (!toolReadText(args, args.file(1), &script)) return TOOL_REFUSED;
    ScenePackRecord record = scenePackProgramRecord(script);

    std::vector<uint8_t> warm = picture(230, 120, 40), cool = picture(30, 160, 210);
    ImageRecord a{warm.data(), SIDE, SIDE, 1, 0}, b{cool.data(), SIDE, SIDE, 1, 0};
    std::vector<uint8_t> png(pngRgbaStreamBound(SIDE, SIDE));
    int32_t pngSize = 0;
    imgEncodePngRgbaMemory(a, 0, png.data(), png.size(), &pngSize);
    png.resize(size_t(pngSize));
    std::vector<uint8_t> jp2;
    b.hasAlpha = 0;
    if (pngSize == 0 || !j2kEncode(b, 40, jp2))
        return 1;

    PackTexture t3;
    t3.slot = 3;
    t3.alphaPercent = 100;
    t3.form = PackImageForm::Png;
    t3.data = png;
    PackTexture t4 = t3;
    t4.slot = 4;
    t4.form = PackImageForm::J2k;
    t4.data = jp2;
    record.textures = {t3, t4};
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::string error;
    if (!scenePackWriteRecord(record, args.file(0), options, &error)) {
        std::fprintf(stderr, "texture_pack: %s\n", error.c_str());
        return 1;
    }
    ImageRecord back3, back4, sky;
    imgDecodePngAlpha(png.data(), png.size(), &back3, 0, 255);
    imgDecodeTiledJ2k(jp2.data(), jp2.size(), &back4, 0);
    imgDecodeTiledJ2k(environmentImage, environmentImageSize, &sky, 0);
    printCentre(back3);
    printCentre(back4);
    printCentre(sky);
    std::free(back3.pixels);
    std::free(back4.pixels);
    std::free(sky.pixels);
    return 0;
}
