// frame_pack OUTPUT SCRIPT
// Writes a scene pack whose program is SCRIPT, whose texture slots 3, 4 and 5 hold 64 x 64 black
// pictures, and which embeds rgb.gif (three 8 x 8 frames: solid red, green, blue, written by giflib's
// encoder) and grey.vid (a frame video of two 8 x 8 frames, solid grey 64 and 192, encoded by the
// player's own writer). Prints the RGB each slot's quad should show at its centre: frame 1 of the GIF,
// frame 1 of the video, and the video's two frames blended half way. It also embeds rgb.vid: three
// 64 x 64 frames, red, green and blue, each solid on its left half and on its right half black with a
// 2 x 2 dot of the colour at (3, 3) of every 8 x 8 block, which a minified draw shows bright from
// level 0 and dim from a mip chain.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "gif_fixtures.h"
#include "gui/images/j2k_codec.h"
#include "gui/images/png_codec.h"
#include "scene/pack/scene_pack_writer.h"
#include "tool_args.h"

namespace {

std::vector<uint8_t> solid(int32_t side, uint8_t v)
{
    std::vector<uint8_t> px(size_t(side) * size_t(side) * 4, v);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    return px;
}

bool appendBlock(std::vector<uint8_t>& file, std::vector<uint8_t>& px, int32_t side)
{
    std::vector<uint8_t> block;
    ImageRecord r{px.data(), side, side, 1, 0};
    if (!j2kEncode(r, 100, block))
        return false;
    for (int k = 0; k < 4; ++k)
        file.push_back(uint8_t(block.size() >> (8 * k)));
    file.insert(file.end(), block.begin(), block.end());
    return true;
}

bool appendFrame(std::vector<uint8_t>& file, uint8_t grey)
{
    std::vector<uint8_t> px = solid(8, grey);
    return appendBlock(file, px, 8);
}

bool appendDotFrame(std::vector<uint8_t>& file, const uint8_t rgb[3])
{
    std::vector<uint8_t> px = solid(64, 0);
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x) {
            const bool dot = (x % 8 == 3 || x % 8 == 4) && (y % 8 == 3 || y % 8 == 4);
            if (x < 32 || dot)
                std::copy(rgb, rgb + 3, &px[size_t(y * 64 + x) * 4]);
        }
    return appendBlock(file, px, 64);
}

}  // namespace

int main(int argc, char** argv)
{
    ToolArgs args("frame_pack", "usage: frame_pack OUTPUT SCRIPT\nWrites a pack of the script with three black pictures and the frames and videos it plays.\n", {});
    if (!args.read(argc, argv, 2, 2)) return args.status();
    std::string script;
    if (!toolReadText(args, args.file(1), &script)) return TOOL_REFUSED;
    ScenePackRecord record = scenePackProgramRecord(script);

    std::vector<uint8_t> black = solid(64, 0);
    ImageRecord picture{black.data(), 64, 64, 1, 0};
    std::vector<uint8_t> png(pngRgbaStreamBound(64, 64));
    int32_t pngSize = 0;
    imgEncodePngRgbaMemory(picture, 0, png.data(), png.size(), &pngSize);
    if (pngSize == 0)
        return 1;
    png.resize(size_t(pngSize));
    for (int32_t slot : {3, 4, 5}) {
        PackTexture t;
        t.slot = slot;
        t.alphaPercent = 100;
        t.form = PackImageForm::Png;
        t.data = png;
        record.textures.push_back(t);
    }
    std::vector<uint8_t> video = {'V', 'I', 'D', 'E', 'O', 2, 0, 0, 0};
    if (!appendFrame(video, 64) || !appendFrame(video, 192))
        return 1;
    std::vector<uint8_t> rgb = {'V', 'I', 'D', 'E', 'O', 3, 0, 0, 0};
    const uint8_t colours[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const uint8_t* c : colours)
        if (!appendDotFrame(rgb, c))
            return 1;
    const Bytes gif = makeGif(8, 8, {solidFrame(0, 0, 8, 8, 1, 10), solidFrame(0, 0, 8, 8, 2, 10),
                                     solidFrame(0, 0, 8, 8, 3, 10)});
    if (gif.empty())
        return 1;
    record.embeddedFiles.push_back({"rgb.gif", gif});
    record.embeddedFiles.push_back({"grey.vid", video});
    record.embeddedFiles.push_back({"rgb.vid", rgb});
    ScenePackSaveOptions options;
    options.flags = SCENE_PACK_PROGRAM_FLAGS;
    std::string error;
    if (!scenePackWriteRecord(record, args.file(0), options, &error)) {
        std::fprintf(stderr, "frame_pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("0 255 0\n192 192 192\n128 128 128\n");
    return 0;
}
